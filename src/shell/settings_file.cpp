/*
 * Reads payroll working settings from one INI section, writes them back, words the messages shown
 * after a save and turns the chosen day into the date range of a payroll month. The static readers
 * build a settings object that falls back to defaults, and the writers turn it into key and text
 * pairs again. A partial save compares the object with the copy loaded earlier, and the same list
 * of differences can feed the message. One lazily loaded instance is shared by the program until
 * it is dropped.
 */
#include "shell/settings_file.h"

#include "common/ini_file.h"
#include "common/paths.h"

#include <memory>

namespace velmora::shell {

namespace {
const QString kSection = QStringLiteral("BORDRO");

// The stored form of a check box. The comparison in read() accepts exactly this "E" as on, so the
// two must change together.
QString flag(bool on) { return on ? QStringLiteral("E") : QStringLiteral("H"); }

// A stored name replaces the default only when it is longer than one character.
void readName(const IniFile& ini, const char* key, QString& name)
{
    const QString v = ini.readString(kSection, QString::fromLatin1(key));
    // An empty or one-character value leaves `name` untouched, so the caller must pass it already
    // holding the default.
    if (v.size() > 1)
        name = v;
}

std::unique_ptr<WorkingSettings>& live()
{
    // Built on first use and empty until workingSettings() fills it. An empty pointer is the sign
    // that the file must be read.
    static std::unique_ptr<WorkingSettings> s;
    return s;
}
} // namespace

QString WorkingSettings::path() { return Paths::data(QStringLiteral("gbayar.apr")); }

WorkingSettings WorkingSettings::read(const IniFile& ini)
{
    WorkingSettings s;
    // The match is exact and case-sensitive: a missing key, "H" or "e" all read as off.
    auto isE = [&ini](const char* key) { return ini.readString(kSection, QString::fromLatin1(key)) == QLatin1String("E"); };
    readName(ini, "ilaveucret", s.extraWageName);
    s.extraWageApplies = isE("ilavechek");
    readName(ini, "isriski", s.workRiskName);
    s.workRiskApplies = isE("isriskichek");
    readName(ini, "nafakaDiger", s.garnishmentName);
    s.garnishmentApplies = isE("nafakaDigerchek");
    const QString option = ini.readString(kSection, QStringLiteral("secenek"));
    // Any text other than "1" or "2", including an empty one, falls back to the calendar month, so
    // `option` is always a valid enum value after a read.
    s.option = option == QLatin1String("1") ? DayOfMonth : option == QLatin1String("2") ? PieceRate : CalendarMonth;
    s.dayApplies = isE("gunvar");
    // With the box off the stored day is not looked at and becomes "0". With it on, two characters
    // at most are kept, so "155" reads as "15"; the range is checked later by dayIsValid().
    s.dayText = s.dayApplies ? ini.readString(kSection, QStringLiteral("gun")).left(2) : QStringLiteral("0");
    s.municipalNames = isE("ekyrd");
    return s;
}

WorkingSettings WorkingSettings::load() { return read(IniFile(path())); }

void WorkingSettings::write(IniFile& ini) const
{
    // Writes all ten keys whatever their state. After a load with the day box off, `dayText` is
    // "0", so this replaces a day still stored in the file, whereas writeChanges() leaves it alone
    // because both copies hold "0".
    ini.writeString(kSection, QStringLiteral("secenek"), QString::number(option));
    ini.writeString(kSection, QStringLiteral("gun"), dayText);
    ini.writeString(kSection, QStringLiteral("gunvar"), flag(dayApplies));
    ini.writeString(kSection, QStringLiteral("ekyrd"), flag(municipalNames));
    ini.writeString(kSection, QStringLiteral("ilaveucret"), extraWageName);
    ini.writeString(kSection, QStringLiteral("ilavechek"), flag(extraWageApplies));
    ini.writeString(kSection, QStringLiteral("isriski"), workRiskName);
    ini.writeString(kSection, QStringLiteral("isriskichek"), flag(workRiskApplies));
    ini.writeString(kSection, QStringLiteral("nafakaDiger"), garnishmentName);
    ini.writeString(kSection, QStringLiteral("nafakaDigerchek"), flag(garnishmentApplies));
}

QList<std::pair<QString, QString>> WorkingSettings::changes(const WorkingSettings& loaded) const
{
    QList<std::pair<QString, QString>> out;
    // Keys and text forms here must match those in write() and read(); a new setting has to be
    // added in all three, or a partial save will miss it.
    const auto put = [&out](bool changed, const char* key, const QString& value) {
        if (changed)
            out.append({QString::fromLatin1(key), value});
    };
    put(option != loaded.option, "secenek", QString::number(option));
    put(dayText != loaded.dayText, "gun", dayText);
    put(dayApplies != loaded.dayApplies, "gunvar", flag(dayApplies));
    put(municipalNames != loaded.municipalNames, "ekyrd", flag(municipalNames));
    put(extraWageName != loaded.extraWageName, "ilaveucret", extraWageName);
    put(extraWageApplies != loaded.extraWageApplies, "ilavechek", flag(extraWageApplies));
    put(workRiskName != loaded.workRiskName, "isriski", workRiskName);
    put(workRiskApplies != loaded.workRiskApplies, "isriskichek", flag(workRiskApplies));
    put(garnishmentName != loaded.garnishmentName, "nafakaDiger", garnishmentName);
    put(garnishmentApplies != loaded.garnishmentApplies, "nafakaDigerchek", flag(garnishmentApplies));
    return out;
}

void WorkingSettings::writeChanges(IniFile& ini, const WorkingSettings& loaded) const
{
    // Nothing is written when both copies are equal. The caller still has to save `ini` itself, as
    // this only sets values in it.
    for (const auto& [key, value] : changes(loaded))
        ini.writeString(kSection, key, value);
}

bool WorkingSettings::save(QString* error) const
{
    IniFile ini(path());
    write(ini);
    return ini.save(error);
}

QString WorkingSettings::saveMessage() const
{
    switch (option) {
    case DayOfMonth:
        // What the file gives back and the payroll follows: a day not applied is no day.
        if (!dayApplies)
            return kMsgDayNotApplied;
        return QStringLiteral("Bordro Her Ayın ") + dayText + QStringLiteral(".nci Günü Esas Alınarak Hesaplanacaktır.");
    case PieceRate: return kMsgPieceRate;
    default: return kMsgCalendarMonth;
    }
}

QString WorkingSettings::savedMessage(const QList<std::pair<QString, QString>>& written,
                                     const std::function<QString(const QString& key)>& caption) const
{
    QStringList saved;
    // Expects the pairs in the form changes() gives them, since the kind of each value is
    // recognised from its key alone. A new check box whose key does not end in "chek" must be
    // named here too.
    for (const auto& [key, value] : written) {
        // The check boxes' keys hold "E"/"H"; the option its item's number; the rest a text.
        const bool box = key == u"gunvar" || key == u"ekyrd" || key.endsWith(u"chek");
        // The option's number is an index into the list of item names: "2" shows the third one. A
        // number outside the list gives an empty name, as value() does not fail on a bad index.
        QString shown = u'"' + (key == u"secenek" ? kOptionNames.value(value.toInt()) : value) + u'"';
        if (box)
            shown = value == u"E" ? QStringLiteral("işaretli") : QStringLiteral("işaretsiz");
        // Both texts go into one arg() call, so a "%1" typed inside an item name is shown as it is
        // and not replaced.
        saved << QStringLiteral("%1: %2").arg(caption ? caption(key) : key, shown);
    }
    if (saved.isEmpty())
        return saveMessage() + QStringLiteral("\n\rDeğişen ayar olmadığından dosyaya bir şey yazılmadı.");
    return saveMessage() + QStringLiteral("\n\rSaklanan ayarlar: ") + saved.join(QStringLiteral("; ")) + u'.';
}

bool WorkingSettings::dayIsValid() const
{
    if (!dayApplies)
        return true;
    // Empty or non-numeric text leaves `ok` false and is refused. Blanks around the number are
    // allowed, so " 5" passes, while "0" and "32" do not.
    bool ok = false;
    const int d = dayText.trimmed().toInt(&ok);
    return ok && d >= 1 && d <= 31;
}

std::optional<int> WorkingSettings::periodStartDay() const
{
    // An invalid day counts as no day, so callers get either a number from 1 to 31 or the calendar
    // month. The check box decides this alone; `option` is not consulted.
    if (!dayApplies || !dayIsValid())
        return std::nullopt;
    return dayText.trimmed().toInt();
}

std::pair<QDate, QDate> WorkingSettings::attendancePeriod(int year, int month) const
{
    const QDate first(year, month, 1);
    const QDate last(year, month, first.daysInMonth());
    const std::optional<int> n = periodStartDay();
    if (!n)
        return {first, last};
    // A day beyond a short month ends that month on its last day, so the periods still chain.
    const QDate prev = first.addMonths(-1);
    // The period starts the day after the previous one ended, with both ends clamped to their
    // month's length. Day 15 for March 2023 gives 16 February to 15 March. Day 30 gives 1 to 30
    // March, because February ends on the 28th, and April then runs from 31 March to 30 April. For
    // January the previous month is December of the year before.
    const QDate prevEnd(prev.year(), prev.month(), std::min(*n, prev.daysInMonth()));
    const QDate end(year, month, std::min(*n, first.daysInMonth()));
    return {prevEnd.addDays(1), end};
}

WorkingSettings& workingSettings()
{
    // The file is read once; later calls return the same object, so a change made through the
    // reference is seen by every caller.
    if (!live())
        live() = std::make_unique<WorkingSettings>(WorkingSettings::load());
    return *live();
}

// References obtained earlier from workingSettings() dangle after this and must be fetched again.
void forgetWorkingSettings() { live().reset(); }

} // namespace velmora::shell
