/*
 * Keeps two login values, the company code and the working year, as separate keys of one section
 * in Firma.ini. Each read or write opens the file anew, so no value is cached here, and a write
 * counts as done only when save() succeeds.
 */
#include "shell/firma_ini.h"

#include "common/ini_file.h"
#include "common/paths.h"

namespace velmora::shell {

QString firmaIniPath()
{
    return Paths::data(QStringLiteral("Firma.ini"));
}

QString readLastCompany()
{
    const IniFile ini(firmaIniPath());
    if (!ini.existed())
        return QStringLiteral("Deneme");
    return ini.readString(QStringLiteral("Firma2"), QStringLiteral("FirmaNe"));
}

bool writeLastCompany(const QString& code, QString* error)
{
    IniFile ini(firmaIniPath());
    ini.writeString(QStringLiteral("Firma2"), QStringLiteral("FirmaNe"), code);
    QString why;
    if (ini.save(&why))
        return true;
    // The text tells the user what the failure costs, followed by the cause from save(); a caller
    // that passes no pointer gets only the false.
    if (error)
        *error = QStringLiteral("Son girilen firma kodu saklanamadı; bir sonraki açılışta yeniden yazmanız gerekecek.\n\r") + why;
    return false;
}

int readLastYear()
{
    return IniFile(firmaIniPath()).readInteger(QStringLiteral("Firma2"), QStringLiteral("Yil"), 0);
}

bool writeLastYear(int year, QString* error)
{
    IniFile ini(firmaIniPath());
    ini.writeInteger(QStringLiteral("Firma2"), QStringLiteral("Yil"), year);
    QString why;
    if (ini.save(&why))
        return true;
    if (error)
        *error = QStringLiteral("Son çalışma yılı saklanamadı; bir sonraki açılışta yılı yeniden seçmeniz gerekecek.\n\r") + why;
    return false;
}

} // namespace velmora::shell
