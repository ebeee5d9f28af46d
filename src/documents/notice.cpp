/*
 * Turns the dates and gross wage of a leaving employee into notice pay after tax.
 * findCumulativeBases reads the payroll table first; its result goes into computeNotice, which
 * needs no database itself. There the length of service picks the paid days, these and the daily
 * gross give the amount, and the cumulative base feeds the income tax on it.
 */
#include "documents/notice.h"

#include "common/number_text.h"
#include "common/rounding.h"
#include "common/row_store.h"
#include "payroll/income_tax.h"
#include "rates/payroll_params.h"

#include <algorithm>
#include <cmath>

namespace velmora::documents {

NoticePeriod noticePeriod(const QDate& firstDay, const QDate& lastDay)
{
    NoticePeriod n;
    n.service = servicePeriod(firstDay, lastDay);
    if (!n.service.valid)
        return n;
    const int months = n.service.totalMonths();
    // Exactly three years still gets 42 days: 36 months and 0 days stays in that band, 36 months
    // and 1 day moves on to 56.
    const bool beyondThreeYears = months > 36 || (months == 36 && n.service.daysAfterMonths > 0);
    if (months < 6)
        n.days = 14;
    else if (months < 18)
        n.days = 28;
    else if (!beyondThreeYears)
        n.days = 42;
    else
        n.days = 56;
    n.note = QStringLiteral("(%1 Günlük Ücret.)").arg(n.days);
    return n;
}

namespace {

std::optional<Row> payrollRow(const RowStore& store, const QString& pkod, const WorkingPeriod& month)
{
    return store.first(Where(QStringLiteral("personel_kodu"), pkod).and_(QStringLiteral("bordro_ay"), month.text()));
}

double cumulative(const Row& row)
{
    return row.number(QStringLiteral("gv_matrahi")) + row.number(QStringLiteral("onceki_aylarGVmatrahi"));
}

} // namespace

CumulativeBases findCumulativeBases(const QSqlDatabase& db, const QString& pkod, const WorkingPeriod& exitMonth)
{
    CumulativeBases b;
    const RowStore store(db, QStringLiteral("bordro"));
    if (const auto row = payrollRow(store, pkod, exitMonth)) {
        b.exitMonthFound = true;
        b.exitMonth = cumulative(*row);
        return b;
    }
    // The cumulative base starts again with the tax year.
    if (exitMonth.month() == 1)
        return b;
    b.previousLooked = true;
    if (const auto row = payrollRow(store, pkod, exitMonth.previous())) {
        b.previousFound = true;
        b.previousMonth = cumulative(*row);
    }
    return b;
}

double cumulativeBaseBefore(const NoticeInput& in, const CumulativeBases& bases, const PayrollParams& p)
{
    if (bases.exitMonthFound && bases.exitMonth != 0)
        return std::max(bases.exitMonth, 0.0);
    const int day = in.end.day();
    const double earned = day * in.gross / 30;
    // Floor and ceiling are scaled to the days worked, like the wage. The inner max keeps the
    // upper bound from falling below the lower one, which std::clamp requires.
    const double premiumBase = std::clamp(earned, day * p.ssktaban / 30, std::max(day * p.ssktaban, day * p.ssktavan) / 30);
    // Premiums round a half kuruş up.
    const double premiums = R2plus((p.sskisci + p.issiziscipr) * premiumBase / 100);
    // With 15 days, a gross of 30000, premiums of 15 percent together and the wage within the
    // bounds, 15000 less 2250 gives 12750, added to the month before.
    return R2(earned) - premiums + bases.previousMonth;
}

NoticeResult computeNotice(const NoticeInput& in, const CumulativeBases& bases, const PayrollParams& p)
{
    NoticeResult r;
    if (!in.entry.isValid())
        return r;
    // A fraction is cut off, so 2.7 missing days move the start by 2 and shorten the service
    // counted.
    r.start = in.entry.addDays(qint64(std::trunc(in.missingDays)));
    r.period = noticePeriod(r.start, in.end);
    // An invalid service has 0 days and so no pay; a gross of 30000 and 28 days give 28000.
    r.amount = R2(in.gross / 30 * r.period.days);
    r.cumulativeBase = cumulativeBaseBefore(in, bases, p);
    const bool noIncomeTax = in.exemption == QLatin1String("E") || in.exemption == QLatin1String("D");
    r.incomeTax = noIncomeTax ? 0.0 : payroll::tariffTax(p, r.cumulativeBase, r.amount);
    r.stampTax = in.exemption == QLatin1String("D") ? 0.0 : double(payroll::stampTaxKurus(r.amount, p.dv)) / 100;
    r.net = R2(r.amount - (r.incomeTax + r.stampTax));
    return r;
}

QString noticeServiceText(const NoticeResult& r, double missingDays)
{
    const ServicePeriod& s = r.period.service;
    const QString base = QStringLiteral("%1 Yıl %2 Ay %3 Gün").arg(s.years).arg(s.months).arg(s.daysAfterMonths);
    if (missingDays > 0)
        return base + QStringLiteral(" (") + numberText(missingDays) + QStringLiteral(" Eksik Günü Hesaba Eklenmiştir.)");
    return base + QStringLiteral(" ");
}

} // namespace velmora::documents
