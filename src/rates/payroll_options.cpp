#include "rates/payroll_options.h"

#include "common/ini_file.h"
#include "common/number_text.h"
#include "common/paths.h"
#include "common/rounding.h"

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

struct AmountKey {
    const char* section;
    const char* key;
    double PayrollOptions::*member;
};

const AmountKey kAmounts[] = {
    {"FBeyanMuhDV", "BeyanMuhDV", &PayrollOptions::beyanMuhDV},
    {"FBeyanSGKDV", "BeyanSGKDV", &PayrollOptions::beyanSGKDV},
    {"FBeyanSGKMuhDV", "BeyanSGKMuhDV", &PayrollOptions::beyanSGKMuhDV},
    {"FBESOran", "BESOran", &PayrollOptions::besOran},
    {"CocukYardimi", "AltiYas", &PayrollOptions::cocukIstisna6},
    {"CocukYardimi", "DigerYas", &PayrollOptions::cocukIstisnaDiger},
};

struct SwitchKey {
    const char* section;
    const char* key;
    bool PayrollOptions::*member;
    bool unlessFalse; // on unless the file says "FALSE"
};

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
    return (rate == 0 || rate > 50) ? 3.0 : rate;
}

double pensionRateOnLeaving(double rate)
{
    const double r = R2(rate);
    return r > 50 ? 3.0 : r;
}

QString storedAmount(double amount)
{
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
    const double hours = numberFromText(ini.readString(QStringLiteral("FYillikMesSaat"), QStringLiteral("YillikMesSaat")));
    o.yillikMesSaat = QString::number(hours, 'f', hours == static_cast<qint64>(hours) ? 0 : 2);
    for (const auto& a : kAmounts)
        o.*a.member = amountFromStored(ini.readString(QString::fromLatin1(a.section), QString::fromLatin1(a.key)));
    for (const auto& s : kSwitches)
        o.*s.member = ini.readBool(QString::fromLatin1(s.section), QString::fromLatin1(s.key), s.unlessFalse);
    o.besOran = checkedPensionRate(o.besOran);
    return o;
}

bool writePayrollOptions(const PayrollOptions& options, const QString& path, QString* error)
{
    IniFile ini(path);
    ini.writeString(QStringLiteral("FYillikMesSaat"), QStringLiteral("YillikMesSaat"), options.yillikMesSaat);
    for (const auto& a : kAmounts)
        ini.writeString(QString::fromLatin1(a.section), QString::fromLatin1(a.key), storedAmount(options.*a.member));
    for (const auto& s : kSwitches)
        ini.writeBool(QString::fromLatin1(s.section), QString::fromLatin1(s.key), options.*s.member);
    return ini.save(error);
}

} // namespace velmora::rates
