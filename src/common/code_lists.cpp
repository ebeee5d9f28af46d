/*
 * Resolves a code list's name to a path on each call, so a downloaded copy is used as soon as it
 * exists.
 */
#include "common/code_lists.h"

#include "common/paths.h"

#include <QFileInfo>

namespace velmora {

const QStringList& codeListFiles()
{
    static const QStringList files{kTurKoduFile, kVergiDaireleriFile, kTicaretSicilFile, kUlkeKodlariFile};
    return files;
}

QString updatedCodeListFolder() { return Paths::data(QStringLiteral("Kodlar")); }

QString codeListPath(const QString& file)
{
    const QString updated = updatedCodeListFolder() + u'/' + file;
    if (QFileInfo(updated).isFile())
        return updated;
    // The shipped path is returned without checking that the file exists.
    return Paths::shipped(QStringLiteral("Kodlar/") + file);
}

} // namespace velmora
