/*
 * Keeps the program-wide payroll options as keys of an ini file and turns them back into
 * PayrollOptions. Two tables tie a section and key to a member, so reading, writing and comparing
 * walk the same entries; the yearly overtime hours are text and are handled beside them.
 * writePayrollOptions puts down every key, while writeChangedPayrollOptions compares the options
 * as loaded, as wanted and as now in the file, and writes just the differences. That comparison
 * pairs the lists of storedOptions by index, so their order must be the same for each set of
 * options.
 */
#include "rates/payroll_options.h"

#include "common/ini_file.h"
#include "common/number_text.h"
#include "common/paths.h"
#include "common/rounding.h"

#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QLockFile>

namespace velmora::rates {

namespace {

// Number from text that never throws: a key spoiled by hand reads as 0.
double numberFromText(const QString& text)
{
    try {
        return StrToMoney(text);
    } catch (const ConversionError&) {
        return 0;
    }
}

// The pointer to member lets one loop reach the right field through o.*a.member, so a new amount
// needs a table row and no further code for reading, writing and comparing.
struct AmountKey {
    const char* section;
    const char* key;
    double PayrollOptions::*member;
    const char* control; // the rates window's edit
};

const AmountKey kAmounts[] = {
    {"FBeyanMuhDV", "BeyanMuhDV", &PayrollOptions::beyanMuhDV, "MuhbeyanDVEdit"},
    {"FBeyanSGKDV", "BeyanSGKDV", &PayrollOptions::beyanSGKDV, "SGKbeyanDVEdit"},
    {"FBeyanSGKMuhDV", "BeyanSGKMuhDV", &PayrollOptions::beyanSGKMuhDV, "SGKMuhtsararDVBeyanEdit"},
    {"FBESOran", "BESOran", &PayrollOptions::besOran, "BESOranEdit"},
    {"CocukYardimi", "AltiYas", &PayrollOptions::cocukIstisna6, "yas6GVistisnaEdit"},
    {"CocukYardimi", "DigerYas", &PayrollOptions::cocukIstisnaDiger, "digeryasGVistisnaEdit"},
};

// unlessFalse is the default handed to readBool for a missing key. It equals the member's initial
// value in PayrollOptions; keep the two alike, or a missing key and a default-built object would
// differ.
struct SwitchKey {
    const char* section;
    const char* key;
    bool PayrollOptions::*member;
    bool unlessFalse; // on unless the file says "FALSE"
};

// The control of a switch is named by the key without "_Checked".
const SwitchKey kSwitches[] = {
    {"FMesSa", "CheckBox2_Checked", &PayrollOptions::mesaiAylikSaattenAl, false},
    {"FMesSa", "CheckBox1_Checked", &PayrollOptions::icraAgiDahil, false},
    {"EkUcret", "CheckBox3_Checked", &PayrollOptions::ilaveUcretSgk, false},
    {"EkUcret", "CheckBox4_Checked", &PayrollOptions::ilaveUcretVergi, false},
    {"IsRiskiDV", "CheckBox6_Checked", &PayrollOptions::isRiskiDv, false},
    {"IlaveDV", "CheckBox7_Checked", &PayrollOptions::ilaveUcretDv, true},
    {"Agi2016", "CheckBox5_Checked", &PayrollOptions::agiTamamla, true},
    {"icraBES", "icraBESharicCheck_Checked", &PayrollOptions::icraBesHaric, false},
    {"CocukPara", "CocukParaAlCheck_Checked", &PayrollOptions::cocukParaAl, false},
};

// Outside the tables because this option is held as text and stored as it stands, not as an amount
// times 100.
const char* const kHoursSection = "FYillikMesSaat";
const char* const kHoursKey = "YillikMesSaat";
const char* const kHoursControl = "mesaisaatEdit";

// One option as the file keeps it, with its key and the control that shows it.
struct StoredOption {
    QString section;
    QString key;
    QString control;
    QString text;
};

// The order is fixed: the hours, six amounts, nine switches, sixteen entries whatever their
// values.
QList<StoredOption> storedOptions(const PayrollOptions& o)
{
    QList<StoredOption> out;
    out << StoredOption{QString::fromLatin1(kHoursSection), QString::fromLatin1(kHoursKey), QString::fromLatin1(kHoursControl),
                        o.yillikMesSaat};
    for (const auto& a : kAmounts)
        out << StoredOption{QString::fromLatin1(a.section), QString::fromLatin1(a.key), QString::fromLatin1(a.control),
                            storedAmount(o.*a.member)};
    for (const auto& s : kSwitches) {
        QString control = QString::fromLatin1(s.key);
        // Cuts the last eight characters whatever they are, so each key of the table has to end in
        // the suffix: CheckBox2_Checked gives CheckBox2.
        control.chop(int(qstrlen("_Checked")));
        out << StoredOption{QString::fromLatin1(s.section), QString::fromLatin1(s.key), control,
                            (o.*s.member) ? QStringLiteral("TRUE") : QStringLiteral("FALSE")};
    }
    return out;
}

// Two stored texts of one option mean the same (the hours compared as numbers).
bool sameOption(const StoredOption& option, const QString& a, const QString& b)
{
    // The hours are free text, so different spellings can mean one number: an empty text equals
    // "0". The other options are generated in a single form and can be compared as text.
    if (option.control == QLatin1String(kHoursControl))
        return roundTo(numberFromText(a), 2) == roundTo(numberFromText(b), 2);
    return a == b;
}

} // namespace

double PayrollOptions::yillikMesSaatValue() const
{
    return numberFromText(yillikMesSaat);
}

QString payrollOptionsPath()
{
    return Paths::data(QStringLiteral("Puantaj.pua"));
}

double checkedPensionRate(double rate)
{
    // A missing key reads as 0, which is how a first start arrives at 3. The bound itself is
    // accepted: 50 stays 50, while 50.01 becomes 3.
    return (rate == 0 || rate > kMaxPensionRate) ? 3.0 : rate;
}

AmountRule payrollOptionDomain(const QString& control)
{
    // The bound is 366 * 24 = 8784, so the hours of a leap year fit.
    if (control == QLatin1String(kHoursControl))
        return unsignedRule(366 * 24, true);
    if (control == QLatin1String("BESOranEdit"))
        return unsignedRule(kMaxPensionRate);
    return unsignedRule();
}

QString storedAmount(double amount)
{
    // The second rounding is needed before the cast, which only cuts: 0.29 * 100 comes out just
    // below 29 in binary and would be stored as 28.
    return QString::number(static_cast<qint64>(roundTo(R2(amount) * 100, 0)));
}

double amountFromStored(const QString& text)
{
    return numberFromText(text) / 100;
}

PayrollOptions readPayrollOptions(const QString& path)
{
    const IniFile ini(path);
    PayrollOptions o;
    const double hours = numberFromText(ini.readString(QString::fromLatin1(kHoursSection), QString::fromLatin1(kHoursKey)));
    // Whole hours are shown without decimals, others with two: 270 gives "270" and 270.5 gives
    // "270.50". A missing key gives "0".
    o.yillikMesSaat = QString::number(hours, 'f', hours == static_cast<qint64>(hours) ? 0 : 2);
    for (const auto& a : kAmounts)
        o.*a.member = amountFromStored(ini.readString(QString::fromLatin1(a.section), QString::fromLatin1(a.key)));
    for (const auto& s : kSwitches)
        o.*s.member = ini.readBool(QString::fromLatin1(s.section), QString::fromLatin1(s.key), s.unlessFalse);
    // Must come after the loop, which has by now replaced the member's initial 3 with 0 if the key
    // is missing.
    o.besOran = checkedPensionRate(o.besOran);
    return o;
}

bool writePayrollOptions(const PayrollOptions& options, const QString& path, QString* error)
{
    IniFile ini(path);
    ini.writeString(QString::fromLatin1(kHoursSection), QString::fromLatin1(kHoursKey), options.yillikMesSaat);
    for (const auto& a : kAmounts)
        ini.writeString(QString::fromLatin1(a.section), QString::fromLatin1(a.key), storedAmount(options.*a.member));
    for (const auto& s : kSwitches)
        ini.writeBool(QString::fromLatin1(s.section), QString::fromLatin1(s.key), options.*s.member);
    return ini.save(error);
}

OptionsSave writeChangedPayrollOptions(const PayrollOptions& loaded, const PayrollOptions& current, const QString& path)
{
    OptionsSave out;
    // The other instance reads and writes the file under the same lock: nothing it writes
    // falls between this read and this write.
    const IniFileLock lock(path, 30000);
    if (!lock.held()) {
        out.outcome = OptionsSave::Outcome::Failed;
        out.error = QStringLiteral("%1 dosyası başka bir program tarafından kullanılıyor; seçenekler kaydedilmedi.")
                        .arg(QDir::toNativeSeparators(path));
        return out;
    }
    const PayrollOptions now = readPayrollOptions(path);
    // Set before any decision, so a save that is refused, finds nothing to change or fails in
    // writing still returns the file as it was found.
    out.stored = now;
    const QList<StoredOption> before = storedOptions(loaded);
    const QList<StoredOption> mine = storedOptions(current);
    const QList<StoredOption> file = storedOptions(now);
    QList<int> changed;
    for (int i = 0; i < mine.size(); ++i) {
        // An option the user left alone is not written, so a value another instance stored for it
        // stays.
        if (sameOption(mine[i], before[i].text, mine[i].text))
            continue;
        changed << i;
        // A conflict needs the file to differ both from what was loaded and from what is wanted.
        // With a rate loaded as 3 and wanted as 5, a file now at 4 is a conflict, while a file at
        // 3 or already at 5 is not.
        if (!sameOption(file[i], before[i].text, file[i].text) && !sameOption(file[i], file[i].text, mine[i].text))
            out.fields << mine[i].control;
    }
    // Tested after the loop so that fields names every conflicting option and no part of the save
    // is written.
    if (!out.fields.isEmpty()) {
        out.outcome = OptionsSave::Outcome::ChangedMeanwhile;
        return out;
    }
    if (changed.isEmpty())
        return out; // Unchanged
    IniFile ini(path);
    for (int i : changed)
        ini.writeString(mine[i].section, mine[i].key, mine[i].text);
    if (!ini.save(&out.error)) {
        out.outcome = OptionsSave::Outcome::Failed;
        return out;
    }
    out.outcome = OptionsSave::Outcome::Written;
    // Read back instead of copied from current, because the untouched options may hold another
    // instance's values and reading also reformats the hours and checks the pension rate. The lock
    // is held until the return.
    out.stored = readPayrollOptions(path);
    return out;
}

} // namespace velmora::rates
