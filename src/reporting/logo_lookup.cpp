/*
 * Builds a short list of logo file names and returns the path of the last one that exists in
 * either folder.
 */
#include "reporting/logo_lookup.h"

#include "common/company_code.h"
#include "common/paths.h"

#include <QDir>
#include <QFileInfo>

namespace velmora::reporting {

QString findLogo(const QString& companyCode)
{
    QStringList names{QStringLiteral("Logo.BMP"), QStringLiteral("Logo.bmp")};
    if (isWellFormedCompanyCode(companyCode))
        names << companyCode + QStringLiteral(".BMP") << companyCode + QStringLiteral(".bmp");
    QString found;
    for (const QString& name : names) {
        for (const QString& folder : {Paths::dataRoot(), Paths::programFolder()}) {
            const QString path = QDir(folder).filePath(name);
            if (QFileInfo(path).isFile()) {
                found = path;
                // This leaves only the folder loop: the data root wins for one name, while a later
                // name can still replace the path.
                break;
            }
        }
    }
    return found;
}

} // namespace velmora::reporting
