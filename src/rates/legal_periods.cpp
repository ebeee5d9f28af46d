/*
 * Answers, for a working month, whether the minimum wage exemption or AGI applies, and which
 * completion rule goes with an AGI month. The year 2022 divides the two regimes. The completion
 * rules come from a JSON list of dated periods, which is checked in full before any lookup, so one
 * bad period rejects the whole file. A lookup tests the regime first and then searches the periods
 * by date.
 */
#include "rates/legal_periods.h"

#include "common/shipped_data.h"

#include <QDir>
#include <QJsonArray>

namespace velmora {

namespace {
constexpr int kExemptionYear = 2022;

// A fixed net is a number; the text names the month's net minimum wage of the rates.
const QString kNetMinimumWage = QStringLiteral("net asgari ücret");

QDate dateOf(const QString& file, const QJsonObject& period, const QString& name, const QString& where)
{
    // A value that is not a string turns into an empty string here, which gives an invalid date
    // and so ends in the same error as a malformed date.
    const QDate d = QDate::fromString(shipped::member(file, period, name, where).toString(), Qt::ISODate);
    if (!d.isValid())
        throw shipped::DataFileError(file, shipped::wrongType(name, QStringLiteral("yyyy-aa-gg biçiminde bir tarih"), where));
    return d;
}
} // namespace

bool minimumWageExempt(const WorkingPeriod& month) { return month.isValid() && month.year() >= kExemptionYear; }

// Not the plain opposite of minimumWageExempt: an invalid month gets false from both. December
// 2021 is true here, January 2022 is true there.
bool agiPaid(const WorkingPeriod& month) { return month.isValid() && month.year() < kExemptionYear; }

QList<AgiCompletionPeriod> agiCompletionPeriodsFrom(const QString& file)
{
    const QJsonObject doc = shipped::readObject(file);
    const QJsonValue periods = shipped::member(file, doc, QStringLiteral("periods"));
    if (!periods.isArray())
        throw shipped::DataFileError(file, shipped::wrongType(QStringLiteral("periods"), QStringLiteral("dönemlerin listesi")));
    QList<AgiCompletionPeriod> out;
    int n = 0;
    for (const QJsonValue& pv : periods.toArray()) {
        const QJsonObject period = pv.toObject();
        const QString where = QStringLiteral("%1. dönem").arg(++n);
        AgiCompletionPeriod p;
        p.start = dateOf(file, period, QStringLiteral("start"), where);
        p.end = dateOf(file, period, QStringLiteral("end"), where);
        // Equal dates pass, giving a period of one day.
        if (p.end < p.start)
            throw shipped::DataFileError(file, QStringLiteral("Dönemin bitişi başlangıcından önce (%1).").arg(where));
        const QJsonValue target = shipped::documentedValue(file, QStringLiteral("target"),
                                                           shipped::member(file, period, QStringLiteral("target"), where));
        // A number that is zero or negative fails here, then reads as an empty string in the next
        // test, and so ends in the error. The false in both rules only holds the place until
        // addsEarlierShortfall is read below.
        if (target.isDouble() && target.toDouble() > 0)
            p.rule = AgiCompletion{AgiCompletion::Target::Fixed, target.toDouble(), false};
        else if (target.toString() == kNetMinimumWage)
            p.rule = AgiCompletion{AgiCompletion::Target::NetMinimumWage, 0, false};
        else
            throw shipped::DataFileError(file, shipped::wrongType(QStringLiteral("target"),
                                                                  QStringLiteral("bir tutar ya da \"%1\"").arg(kNetMinimumWage), where));
        const QJsonValue adds = shipped::documentedValue(file, QStringLiteral("addsEarlierShortfall"),
                                                         shipped::member(file, period, QStringLiteral("addsEarlierShortfall"), where));
        if (!adds.isBool())
            throw shipped::DataFileError(file, shipped::wrongType(QStringLiteral("addsEarlierShortfall"), QStringLiteral("true ya da false"), where));
        p.rule.addsEarlierShortfall = adds.toBool();
        out << p;
    }
    return out;
}

// Only the first day of the month is compared, with both ends inclusive: a period starting on 15
// March does not cover March, but one ending on 1 March does. Where periods overlap, the earlier
// one in the list wins. A month outside them gets a default AgiCompletion.
AgiCompletion agiCompletionIn(const QList<AgiCompletionPeriod>& periods, const WorkingPeriod& month)
{
    if (!agiPaid(month))
        return {};
    const QDate day = month.firstDay();
    for (const AgiCompletionPeriod& p : periods)
        if (p.start <= day && day <= p.end)
            return p.rule;
    return {};
}

AgiCompletion agiCompletion(const WorkingPeriod& month)
{
    // Tested before the static below, so months from 2022 on never need the file. If reading
    // throws, the static stays uninitialised and the next call tries again.
    if (!agiPaid(month))
        return {};
    // The program folder does not change while the program runs: the file is read once.
    static const QList<AgiCompletionPeriod> periods =
        agiCompletionPeriodsFrom(QDir(shipped::dataFolder(QStringLiteral("legal"))).filePath(QStringLiteral("agi_completion.json")));
    return agiCompletionIn(periods, month);
}

} // namespace velmora
