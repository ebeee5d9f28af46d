/*
 * Loads the maker's contact details from an INI file in the data root and formats them as display
 * lines. Every load reads the file afresh, so nothing is cached between calls.
 */
#include "shell/shell_settings.h"

#include "common/ini_file.h"
#include "common/paths.h"

namespace velmora::shell {

QString MakerInfo::makerLine() const
{
    // All values are filled in by one call, so a percent sign inside one is not taken as a
    // placeholder.
    return QStringLiteral("   %1 %2  Tel: %3").arg(name, years, phone);
}

QString MakerInfo::phoneLine() const
{
    return QStringLiteral("Tel: %1   Gsm: %2").arg(phone, mobile);
}

QString makerSettingsPath()
{
    return Paths::data(QStringLiteral("Velmora.ini"));
}

MakerInfo MakerInfo::load()
{
    MakerInfo m;
    const IniFile ini(makerSettingsPath());
    const QString s = QStringLiteral("Yapimci");
    // The member's built-in value is passed as the fallback.
    m.name = ini.readString(s, QStringLiteral("Ad"), m.name);
    m.years = ini.readString(s, QStringLiteral("Yillar"), m.years);
    m.phone = ini.readString(s, QStringLiteral("Tel"), m.phone);
    m.mobile = ini.readString(s, QStringLiteral("Gsm"), m.mobile);
    m.web = ini.readString(s, QStringLiteral("Web"), m.web);
    m.web2 = ini.readString(s, QStringLiteral("Web2"), m.web2);
    m.mail = ini.readString(s, QStringLiteral("Mail"), m.mail);
    m.iskurWeb = ini.readString(s, QStringLiteral("IskurWeb"), m.iskurWeb);
    return m;
}

} // namespace velmora::shell
