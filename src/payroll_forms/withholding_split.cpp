/*
 * Splits payroll rows at the minimum daily wage and adds each group up in whole kuruş for the
 * withholding reports. Rows are read under the restriction, classed by daily wage against one key,
 * and summed. The group below the minimum is a remainder in both splits: the monthly one subtracts
 * from the month totals, the three-month one from its own running sum. The other functions shape
 * headings, report rows and printed figures.
 */
#include "payroll_forms/withholding_split.h"

#include "common/rounding.h"
#include "payroll/bordro_schema.h"
#include "payroll/minimum_wage_class.h"
#include "reporting/display_format.h"

#include <cmath>

namespace velmora::payroll_forms {

namespace {

std::int64_t kurusOf(const Row& row, const char* field) { return toKurus(row.number(QString::fromLatin1(field))); }

// One pass picks out one class, so callers repeat it over the same rows. They must pass the same
// key each time, or a row could land in two groups or in none.
WageGroupSums rowsSplit(const std::vector<Row>& rows, std::int64_t key, payroll::MinimumWageClass which)
{
    WageGroupSums s;
    for (const Row& r : rows)
        if (payroll::minimumWageClass(r.number(QStringLiteral("yevmiye")), key) == which)
            s.add(r);
    return s;
}

std::vector<Row> monthRows(const QSqlDatabase& db, const WorkingPeriod& month, const payroll::BordroRestriction& restriction)
{
    return RowStore(db, QStringLiteral("bordro")).list(restriction.where(month), {Order{QStringLiteral("personel_kodu")}});
}

// Nothing holds the result at zero: where the groups exceed the total, the remainder comes out
// negative. Worker counts are doubles here, hence the rounding: 10 in all less 4 and 5 leaves 1.
WithholdingLine minus(const WithholdingLine& all, const WageGroupSums& a, const WageGroupSums& b)
{
    WithholdingLine l;
    l.workers = std::nearbyint(all.workers - (a.count + b.count));
    l.gross = all.gross - (a.gross + b.gross);
    l.earned = all.earned - (a.earned + b.earned);
    l.taxBase = all.taxBase - (a.taxBase + b.taxBase);
    l.incomeTax = all.incomeTax - (a.incomeTax + b.incomeTax);
    l.stampTax = all.stampTax - (a.stampTax + b.stampTax);
    return l;
}

} // namespace

// A row without a gross wage adds nothing at all, neither count nor money; a gross of zero still
// counts.
void WageGroupSums::add(const Row& r)
{
    // Counted as a row with a gross wage, as the declaration counts workers paid.
    if (r.value(QStringLiteral("brut_ucreti")).isNull())
        return;
    ++count;
    const QString sex = r.text(QStringLiteral("cinsiyeti"));
    // Any other text counts as neither, so men and women together can be fewer than the count.
    const bool man = sex == QLatin1String("E"), woman = sex == QLatin1String("K");
    const bool isDisabled = r.integer(QStringLiteral("sakat")) > 0;
    men += man;
    women += woman;
    disabled += isDisabled;
    if (r.number(QStringLiteral("gv_matrahi")) < 0.01) {
        taxExemptMen += man;
        taxExemptWomen += woman;
        taxExemptDisabled += isDisabled;
    }
    if (r.integer(QStringLiteral("tehlike_derecesi")) == 99) {
        sgkExemptMen += man;
        sgkExemptWomen += woman;
        sgkExemptDisabled += isDisabled;
    }
    gross += kurusOf(r, "brut_ucreti");
    earned += kurusOf(r, "toplam_brut_ucret");
    taxBase += kurusOf(r, "gv_matrahi");
    incomeTax += kurusOf(r, "gelir_vergisi");
    stampTax += kurusOf(r, "damga_vergisi");
}

// Every counter and amount has to be listed here, since a field left out would be missing from the
// three-month sums with no error.
WageGroupSums& WageGroupSums::operator+=(const WageGroupSums& o)
{
    count += o.count;
    men += o.men;
    women += o.women;
    disabled += o.disabled;
    taxExemptMen += o.taxExemptMen;
    taxExemptWomen += o.taxExemptWomen;
    taxExemptDisabled += o.taxExemptDisabled;
    sgkExemptMen += o.sgkExemptMen;
    sgkExemptWomen += o.sgkExemptWomen;
    sgkExemptDisabled += o.sgkExemptDisabled;
    gross += o.gross;
    earned += o.earned;
    taxBase += o.taxBase;
    incomeTax += o.incomeTax;
    stampTax += o.stampTax;
    return *this;
}

// The values are filled in by position, so their order follows the declaration of WithholdingLine.
// The cast is needed because a brace list refuses an int variable for a double.
WithholdingLine lineOf(const WageGroupSums& s)
{
    return WithholdingLine{double(s.count), s.gross, s.earned, s.taxBase, s.incomeTax, s.stampTax};
}

MonthlySplit grupRAP(const QSqlDatabase& db, const WorkingPeriod& month, const payroll::BordroRestriction& restriction,
                     double asgariucret)
{
    MonthlySplit s;
    s.month = month;
    s.key = payroll::minimumDailyWageKey(asgariucret);
    const std::vector<Row> rows = monthRows(db, month, restriction);
    s.minimum = rowsSplit(rows, s.key, payroll::MinimumWageClass::Minimum);
    s.above = rowsSplit(rows, s.key, payroll::MinimumWageClass::Above);
    s.totals = payroll_reports::monthTotals(db, month, restriction);
    const auto& t = s.totals;
    const WithholdingLine all{t.sayitop, toKurus(t.brutto), toKurus(t.tbrutto), toKurus(t.gvmatrto), toKurus(t.gvto), toKurus(t.dvto)};
    s.below = minus(all, s.minimum, s.above);
    return s;
}

// Unlike grupRAP, this classes the rows below the minimum directly and needs no month totals. The
// caller hands in the key so that several months can be split at one wage.
MonthGroups monthGroups(const QSqlDatabase& db, const WorkingPeriod& month, const payroll::BordroRestriction& restriction,
                        std::int64_t key)
{
    MonthGroups g;
    g.month = month;
    const std::vector<Row> rows = monthRows(db, month, restriction);
    g.minimum = rowsSplit(rows, key, payroll::MinimumWageClass::Minimum);
    g.above = rowsSplit(rows, key, payroll::MinimumWageClass::Above);
    g.below = rowsSplit(rows, key, payroll::MinimumWageClass::Below);
    return g;
}

std::array<WorkingPeriod, 3> declarationMonths(const WorkingPeriod& month)
{
    return {month.previous().previous(), month.previous(), month};
}

// Comparing the oldest month is enough, as three months touch two years at most. January and
// February 2025 both give "2024 ve 2025 yılları"; March, whose first month is January, gives "2025
// yılı".
QString declarationYearsText(const WorkingPeriod& month)
{
    const auto m = declarationMonths(month);
    if (m[0].year() != month.year())
        return QStringLiteral("%1 ve %2 yılları").arg(m[0].year()).arg(month.year());
    return QStringLiteral("%1 yılı").arg(month.year());
}

QString declarationMonthsText(const WorkingPeriod& month)
{
    const auto m = declarationMonths(month);
    return QStringLiteral("%1-%2-%3 Aylarına ait").arg(m[0].monthName(), m[1].monthName(), m[2].monthName());
}

QString declarationPlaceLine(const payroll::BordroRestriction& r)
{
    if (!r.workplaceChecked && !r.departmentChecked && !r.retiredChecked)
        return {};
    // The general text stands until something that is on replaces it. If the workplace box is
    // ticked but not on, it stays as the prefix: with department "Depo" on, the line reads "TÜM
    // İŞYERİ VE BÖLÜMLER - Depo".
    QString place = QStringLiteral("TÜM İŞYERİ VE BÖLÜMLER");
    if (r.workplaceOn())
        place = r.workplace;
    if (r.departmentOn())
        place = r.workplaceChecked ? place + QStringLiteral(" - ") + r.department : r.department;
    // The retired text stands alone only when the other two boxes are unticked; otherwise it is
    // appended.
    if (r.retiredChecked && !r.retired.isEmpty())
        place = (!r.workplaceChecked && !r.departmentChecked) ? r.retired : place + QStringLiteral(" - ") + r.retired;
    return place;
}

ThreeMonthSplit grupRAP3(const QSqlDatabase& db, const WorkingPeriod& month, const payroll::BordroRestriction& restriction,
                         double asgariucret)
{
    ThreeMonthSplit s;
    s.key = payroll::minimumDailyWageKey(asgariucret);
    const auto months = declarationMonths(month);
    // This sum takes all three groups, so taking A and B back off leaves exactly the months' rows
    // below the minimum.
    WageGroupSums running;
    for (size_t i = 0; i < 3; ++i) {
        s.months[i] = monthGroups(db, months[i], restriction, s.key);
        s.minimum += s.months[i].minimum;
        s.above += s.months[i].above;
        running += s.months[i].minimum;
        running += s.months[i].above;
        running += s.months[i].below;
    }
    s.total = lineOf(running);
    s.below = minus(s.total, s.minimum, s.above);
    return s;
}

MonthlyReportRows monthlyReportRows(const payroll_reports::MonthTotals& t, const payroll::SeveranceNoticeMonth& m)
{
    MonthlyReportRows r;
    const std::int64_t severance = toKurus(m.severance), severanceStamp = toKurus(m.severanceStamp);
    const std::int64_t notice = toKurus(m.notice), noticeStamp = toKurus(m.noticeStamp), noticeTax = toKurus(m.noticeIncomeTax);
    r.severance = WithholdingLine{double(m.severanceCount), 0, severance, 0, 0, severanceStamp};
    r.notice = WithholdingLine{double(m.noticeCount), 0, notice, notice, noticeTax, noticeStamp};
    const double workers = t.sayitop + m.noticeCount + m.severanceCount;
    const std::int64_t earned = toKurus(t.tbrutto) + notice + severance;
    const std::int64_t stamp = toKurus(t.dvto) + noticeStamp + severanceStamp;
    r.payments = WithholdingLine{workers, 0, earned, 0, 0, stamp};
    // With a wage base of 1000, notice pay of 200 and severance of 500, earned rises by 700 while
    // the tax base goes to 1200.
    r.total = WithholdingLine{workers, toKurus(t.brutto), earned, toKurus(t.gvmatrto) + notice, toKurus(t.gvto) + noticeTax, stamp};
    return r;
}

QString formsAmount(std::int64_t kurus)
{
    return reporting::formatValue(reporting::Value::number(double(kurus) / 100.0), QStringLiteral("#,##0.00"));
}

QString formsCount(double count)
{
    return reporting::formatValue(reporting::Value::number(std::nearbyint(count)), QStringLiteral("#,##0"));
}

} // namespace velmora::payroll_forms
