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

bool writeLastCompany(const QString& code)
{
    IniFile ini(firmaIniPath());
    ini.writeString(QStringLiteral("Firma2"), QStringLiteral("FirmaNe"), code);
    return ini.save();
}

int readLastYear()
{
    return IniFile(firmaIniPath()).readInteger(QStringLiteral("Firma2"), QStringLiteral("Yil"), 0);
}

bool writeLastYear(int year)
{
    IniFile ini(firmaIniPath());
    ini.writeInteger(QStringLiteral("Firma2"), QStringLiteral("Yil"), year);
    return ini.save();
}

} // namespace velmora::shell
