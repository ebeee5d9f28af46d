/*
 * Works out each employee's leave balance and severance pay as of an end date. The rates come
 * first: ratesRowOf and LeaveBands::fromRates give the leave bands, loadSeveranceParams the
 * severance figures. The two reports then run one query each and pass every row through plain
 * calculations that need no database. Someone with a leaving date is measured to that date, the
 * others to the end date. leaveDetail explains a single line that leaveReport has already worked
 * out.
 */
#include "management_reports/leave_severance.h"

#include "common/database.h"
#include "common/rounding.h"
#include "common/service_period.h"
#include "rates/month_params.h"
#include "rates/rates_store.h"

#include <QSqlQuery>

namespace velmora::management {

namespace {

// An invalid date becomes an empty text, so someone who has not left shows a blank leaving date.
QString dayText(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString(); }

// Null and empty text both mean no value, which keeps a figure never entered apart from an entered
// 0.
std::optional<int> optionalInt(const QVariant& v)
{
    if (v.isNull() || v.toString().isEmpty())
        return std::nullopt;
    return int(v.toLongLong());
}

std::optional<double> optionalNumber(const QVariant& v)
{
    if (v.isNull() || v.toString().isEmpty())
        return std::nullopt;
    return v.toDouble();
}

QString optionalText(const std::optional<int>& v) { return v ? QString::number(*v) : QString(); }

// A label of the leave detail: 34 characters, then ": " (or "; ") so the values line up in
// the fixed-pitch text window.
QString label(const QString& text, QChar mark = u':') { return text.leftJustified(34, u' ') + mark + u' '; }

// The condition arrives without its keyword, and an empty one means no restriction, so WHERE is
// added only when something follows it.
QString withRestriction(const QString& sql, const QString& condition)
{
    return condition.isEmpty() ? sql : sql + QStringLiteral(" WHERE ") + condition;
}

} // namespace

// Three band lengths in years, then four yearly day counts. The fourth count has no length because
// it applies to all years after the third band. The values are filled by position.
LeaveBands LeaveBands::fromRates(const rates::RatesRow& row)
{
    const auto n = [&row](const char* field) { return int(rates::numberOf(row, QString::fromLatin1(field))); };
    return LeaveBands{n("yillik_izin1yil"), n("yillik_izin2yil"), n("yillik_izin3yil"), n("yillik_izin1gun"),
                      n("yillik_izin2gun"),  n("yillik_izin3gun"), n("yillik_izin4gun")};
}

std::optional<rates::RatesRow> ratesRowOf(const QSqlDatabase& ratesDb, const WorkingPeriod& month)
{
    if (!ratesDb.isValid() || !ratesDb.isOpen() || !month.isValid())
        return std::nullopt;
    rates::RatesStore store(ratesDb);
    const QList<rates::RatesPeriod> covering = store.periodsCovering(month.firstDay(), month.lastDay());
    // Exactly one period must cover the month. With none or several there is no single set of
    // rates to use, so the caller gets nothing.
    if (covering.size() != 1)
        return std::nullopt;
    return store.row(covering.front().key);
}

// Counts full years by anniversary: an entry on 10.03.2020 gives 3 on 09.03.2024 and 4 on
// 10.03.2024. severanceOf counts the last day as worked and so completes a year one day earlier;
// the two are not interchangeable. Missing dates, or a reference before the entry, give 0.
int completedYears(const QDate& entry, const QDate& reference)
{
    if (!entry.isValid() || !reference.isValid() || reference < entry)
        return 0;
    int years = reference.year() - entry.year();
    if (reference.month() < entry.month() || (reference.month() == entry.month() && reference.day() < entry.day()))
        --years;
    return std::max(years, 0);
}

// Adds up the leave of all completed years band by band, and gives the yearly rate of the band
// that t falls in. With 5 years at 14 days and 20 days after that, t = 7 earns (7 - 5) * 20 + 5 *
// 14 = 110 in total and 20 for this year. A year equal to a band's upper limit still belongs to
// that band.
LeaveEntitlement leaveEntitlement(int t, const LeaveBands& b)
{
    // Before the first full year both figures stay empty rather than 0, so the detail shows blanks
    // while the balance counts them as 0.
    if (t <= 0)
        return {};
    if (t <= b.y1)
        return {t * b.d1, b.d1};
    if (t <= b.y1 + b.y2)
        return {(t - b.y1) * b.d2 + b.y1 * b.d1, b.d2};
    if (t <= b.y1 + b.y2 + b.y3)
        return {(t - b.y1 - b.y2) * b.d3 + b.y1 * b.d1 + b.y2 * b.d2, b.d3};
    return {(t - b.y1 - b.y2 - b.y3) * b.d4 + b.y1 * b.d1 + b.y2 * b.d2 + b.y3 * b.d3, b.d4};
}

std::vector<LeaveLine> leaveReport(const QSqlDatabase& db, const RaporRestriction& r, const QDate& endDate,
                                   const LeaveBands& bands)
{
    QVariantList values;
    // Used for both SELECT and GROUP BY, so the two cannot drift apart. These eight columns are
    // read as 0 to 7 and the sums as 8 and 9; a column added here moves the sums. The inner join
    // leaves out employees without a payroll row.
    const QString card = QStringLiteral("p.pkod, p.adi, p.soyadi, p.giris_tarihi, p.cikis_tarihi, p.onceki_yillik_izin, "
                                        "p.calistigi_bolum, p.isyeri");
    const QString sql = withRestriction(QStringLiteral("SELECT %1, SUM(b.yillik_izinli_gun), SUM(b.izinodemegun) "
                                                       "FROM pers p JOIN bordro b ON p.pkod = b.personel_kodu")
                                            .arg(card),
                                        r.sql(values, QStringLiteral("p.")));
    // arg applies only to this last piece of text, so a percent sign in the restriction is not
    // taken for a placeholder.
    QSqlQuery q = exec(db, sql + QStringLiteral(" GROUP BY %1 ORDER BY p.pkod").arg(card), values);
    std::vector<LeaveLine> out;
    while (q.next()) {
        LeaveLine l;
        l.pkod = q.value(0).toString();
        l.adi = q.value(1).toString();
        l.soyadi = q.value(2).toString();
        l.giris = dateFrom(q.value(3));
        l.cikis = dateFrom(q.value(4));
        l.oncekiIzin = optionalInt(q.value(5));
        l.bolum = q.value(6).toString();
        l.isyeri = q.value(7).toString();
        l.uciztop = optionalInt(q.value(8));
        l.odenenizgun = optionalInt(q.value(9));
        l.yilfarki = completedYears(l.giris, l.cikis.isValid() ? l.cikis : endDate);
        l.entitlement = leaveEntitlement(l.yilfarki, bands);
        // Missing figures count as 0 and the result may go below zero: 110 earned less 90 taken, 5
        // paid out and 20 from before gives -5.
        l.kalanizin = l.entitlement.earned.value_or(0) - l.uciztop.value_or(0) - l.odenenizgun.value_or(0) -
                      l.oncekiIzin.value_or(0);
        out.push_back(std::move(l));
    }
    return out;
}

// Builds the text for one employee. The figures at the top are taken from the line as they are;
// only the list of months is read from the database.
QStringList leaveDetail(const QSqlDatabase& db, const LeaveLine& l, const QDate& endDate)
{
    QStringList lines{l.adi + u' ' + l.soyadi,
                      QString(),
                      label(QStringLiteral("İşlem Tarihi")) + dayText(endDate),
                      label(QStringLiteral("Giriş Tarihi")) + dayText(l.giris),
                      label(QStringLiteral("Çıkış Tarihi")) + dayText(l.cikis),
                      label(QStringLiteral("Çalıştığı toplam tam yıl")) + QString::number(l.yilfarki),
                      label(QStringLiteral("Toplam Hakedilen izin (Gün)")) + optionalText(l.entitlement.earned),
                      label(QStringLiteral("Sadece bu yıl hakettiği izin (Gün)")) + optionalText(l.entitlement.thisYear),
                      QString(),
                      label(QStringLiteral("Toplam kalan izin (Gün)")) + QString::number(l.kalanizin),
                      QString(),
                      label(QStringLiteral("Kullandığı izinlerin detayı"), u';'),
                      QString()};
    if (l.oncekiIzin.value_or(0) > 0)
        lines << label(QStringLiteral("Programa kayıt edilmemiş izinler"), u';') + QString::number(*l.oncekiIzin) +
                     QStringLiteral(" Gün");
    QSqlQuery q = exec(db,
                       QStringLiteral("SELECT b.yillik_izinli_gun, b.izinodemegun, b.bordro_ay FROM pers p "
                                      "JOIN bordro b ON p.pkod = b.personel_kodu WHERE (b.yillik_izinli_gun > 0 OR "
                                      "b.izinodemegun > 0) AND p.pkod = ? ORDER BY b.bordro_ay"),
                       {l.pkod});
    bool any = false;
    while (q.next()) {
        any = true;
        // The month is stored as text with the year in the first four characters and the month
        // number in the last two, so sorting by it is also sorting by date.
        const QString month = q.value(2).toString();
        const QString head = month.left(4) + QStringLiteral(" Yılı ") + WorkingPeriod::monthName(month.right(2).toInt()) +
                             QStringLiteral(" ayı ");
        // Days taken and days paid out are separate entries, so one month can give two lines.
        if (const auto days = optionalInt(q.value(0)))
            lines << head + QString::number(*days) + QStringLiteral(" Gün");
        if (const auto paid = optionalInt(q.value(1)))
            lines << head + QString::number(*paid) + QStringLiteral(" Gün ücret ödeme");
    }
    if (!any) {
        lines << QString();
        // Said only when there is neither a payroll month with leave nor an earlier figure;
        // otherwise it would contradict the line added above.
        if (l.oncekiIzin.value_or(0) == 0)
            lines << QStringLiteral("Programa kayıt edilmiş ücretli izin kullanımı yoktur.");
    }
    return lines;
}

// Takes the ceiling and `ktdv` from the month of the end date, and the meal and other allowances
// from the working month. Returns the failure's message instead when the end date's month cannot
// be loaded.
std::variant<SeveranceParams, QString> loadSeveranceParams(const QSqlDatabase& ratesDb, const QDate& endDate,
                                                           const WorkingPeriod& workingMonth,
                                                           const rates::PayrollOptions& options)
{
    // A value of its own: the working month and its parameters stay as they are.
    const rates::MonthParams end = rates::loadPayrollParams(ratesDb, WorkingPeriod::fromDate(endDate), options);
    if (!end)
        return end.failure().message();
    SeveranceParams p;
    p.kidemtavan = end->kidemtavan;
    p.ktdv = end->ktdv;
    const rates::MonthParams working =
        workingMonth == WorkingPeriod::fromDate(endDate) ? end : rates::loadPayrollParams(ratesDb, workingMonth, options);
    // A working month that cannot be loaded is no error: the allowances keep their default values
    // and the report goes on.
    if (working) {
        p.yemekgunluk = working->yemekgunluk;
        p.yemekgun = working->yemekgun;
        p.digergunluk = working->digergunluk;
        p.digergun = working->digergun;
    }
    return p;
}

// Pays one capped monthly base for each full year and a 365th of it for each remaining day. With
// brut 24000, 2 bonuses, no allowances and a ceiling of 30000 the base is 4000 + 24000 = 28000; 2
// years and 73 days give 56000 + 5600 = 61600.
Severance severanceOf(const QDate& entry, const QDate& last, double brut, double bonusesPerYear, const SeveranceParams& p)
{
    // Full years by anniversaries of the day before the entry date, the last day included:
    // 10.03.2024 to 09.03.2025 is one year.
    const ServicePeriod service = servicePeriod(entry, last);
    Severance s;
    if (!service.valid)
        return s;
    s.years = service.years;
    s.days = service.daysAfterYears;
    // Less than a full year earns nothing, and the amount stays empty rather than 0. The days are
    // stored before this return so that the line still carries them.
    if (s.years <= 0)
        return s;
    double base = bonusesPerYear * brut / 12.0 + brut + p.yemekgunluk * p.yemekgun + p.digergunluk * p.digergun;
    // The ceiling is applied after bonuses and allowances are added, so it limits the whole base.
    // With a ceiling of 25000 the example above gives 50000 + 5000 = 55000.
    if (base > p.kidemtavan)
        base = p.kidemtavan;
    // Rounded once, on the full sum, so the parts for years and days do not each bring a rounding
    // difference.
    s.amount = R2(s.years * base + s.days * base / 365.0);
    return s;
}

// Reads `pers` alone, so employees without payroll rows are listed here, unlike in leaveReport.
std::vector<SeveranceLine> severanceReport(const QSqlDatabase& db, const RaporRestriction& r, const QDate& endDate,
                                           const SeveranceParams& p)
{
    QVariantList values;
    const QString sql = withRestriction(QStringLiteral("SELECT pkod, adi, soyadi, giris_tarihi, cikis_tarihi, "
                                                       "aldigi_ucret_brut, odenen_kidem_tazminati, aldigi_ikramiye_say, "
                                                       "calistigi_bolum, isyeri FROM pers"),
                                        r.sql(values));
    QSqlQuery q = exec(db, sql + QStringLiteral(" ORDER BY pkod"), values);
    std::vector<SeveranceLine> out;
    while (q.next()) {
        SeveranceLine l;
        l.pkod = q.value(0).toString();
        l.adi = q.value(1).toString();
        l.soyadi = q.value(2).toString();
        l.giris = dateFrom(q.value(3));
        l.cikis = dateFrom(q.value(4));
        l.brut = q.value(5).toDouble();
        // Kept beside the result for the report; it is not deducted from the calculated amount.
        l.odenenKidem = optionalNumber(q.value(6));
        l.ikramiyeSay = optionalInt(q.value(7));
        l.bolum = q.value(8).toString();
        l.isyeri = q.value(9).toString();
        // An empty bonus count is taken as 0, which leaves the gross pay and the allowances as the
        // base.
        l.severance = severanceOf(l.giris, l.cikis.isValid() ? l.cikis : endDate, l.brut, l.ikramiyeSay.value_or(0), p);
        out.push_back(std::move(l));
    }
    return out;
}

// Adds whole kuruş, so the total equals the sum of the listed amounts to the last kuruş. A line
// without severance still adds its gross pay.
SeveranceTotals severanceTotals(const std::vector<SeveranceLine>& lines)
{
    SeveranceTotals t;
    for (const SeveranceLine& l : lines) {
        t.brutKurus += toKurus(l.brut);
        if (l.severance.amount)
            t.kidemKurus += toKurus(*l.severance.amount);
    }
    return t;
}

QString leaveDescription(const QDate& endDate)
{
    return dayText(endDate) + QStringLiteral(" - ") + QStringLiteral(" tarihi itibarı ile izin raporu.");
}

QString severanceDescription(const QDate& endDate)
{
    return dayText(endDate) + QStringLiteral(" - ") + QStringLiteral(" tarihi itibarı ile kıdem tazminatı raporu.");
}

} // namespace velmora::management
