/*
 * Computes the month's premium declaration for one kind of staff, retired or not. The entered
 * hazard class is parsed into a choice, the rates come from the shipped table or from the
 * company's rates database, and both go into one function that queries the payroll rows, sums them
 * by hazard class and derives the premium lines from the first group's figures. The results are
 * laid out twice, the second time in the fields ending in 9. A month that no rates period covers
 * yields no rates at all, not zeros.
 */
#include "payroll_forms/premium_document.h"

#include "rates/month_params.h"
#include "rates/rates_store.h"
#include "rates/vergi_schema.h"

#include <map>

namespace velmora::payroll_forms {

PremiumRates premiumRatesFromRow(const rates::RatesRow& row)
{
    PremiumRates r;
    const auto n = [&row](const char* f) { return rates::numberOf(row, QString::fromLatin1(f)); };
    // Columns count from 1 and the array from 0: ssktehlike1 lands at index 0 and ssktehlike12 at
    // index 11. premiumDocument subtracts 1 again when it looks a class up.
    for (int i = 0; i < 12; ++i)
        r.ssktehlike[size_t(i)] = rates::numberOf(row, QStringLiteral("ssktehlike%1").arg(i + 1));
    r.sskiskazaisv = n("sskiskazaisv");
    r.sskanaisci = n("sskanaisci");
    r.sskanaisv = n("sskanaisv");
    r.sskhastaisci = n("sskhastaisci");
    r.sskhastaisv = n("sskhastaisv");
    r.sskyasliisci = n("sskyasliisci");
    r.sskyasliisv = n("sskyasliisv");
    r.issiziscipr = n("issiziscipr");
    r.issizisverenpr = n("issizisverenpr");
    r.sgdpisci = n("sgdpisci");
    r.sgdpisveren = n("sgdpisveren");
    return r;
}

std::optional<PremiumRates> statutoryPremiumRates(const WorkingPeriod& month)
{
    // A period has to contain the whole month, so one that starts on the 15th does not match. If
    // several match, the first in the list wins.
    for (const rates::RatesRow& row : rates::shippedRates())
        if (row.value(rates::kStart).toDate() <= month.firstDay() && row.value(rates::kEnd).toDate() >= month.lastDay())
            return premiumRatesFromRow(row);
    return std::nullopt;
}

std::optional<PremiumRates> companyPremiumRates(const WorkingPeriod& month)
{
    const QSqlDatabase db = rates::ratesDatabase();
    if (!db.isValid() || !db.isOpen())
        return std::nullopt;
    rates::RatesStore store(db);
    const auto covering = store.periodsCovering(month.firstDay(), month.lastDay());
    // Exactly one covering period is accepted. With two overlapping ones the result is none, since
    // nothing here could tell which of them applies.
    if (covering.size() != 1)
        return std::nullopt;
    return premiumRatesFromRow(store.row(covering.front().key));
}

std::optional<HazardChoice> parseHazardClass(const QString& text)
{
    // " 7 " gives class 7 and "E" the retired choice with class 0. A small "e", "0", "13" and an
    // empty text all give none.
    const QString t = text.trimmed();
    if (t == QLatin1String("E"))
        return HazardChoice{true, 0};
    bool ok = false;
    const int n = t.toInt(&ok);
    if (!ok || n < 1 || n > 12)
        return std::nullopt;
    return HazardChoice{false, n};
}

QString hazardClassMessage(const QString& text)
{
    return QStringLiteral("\"%1\" geçerli bir tehlike derecesi değil.\n\rTehlike derecesi 1 ile 12 arasında bir sayı ya da "
                          "emekliler için \"E\" olmalıdır.")
        .arg(text);
}

QVariant hireDateInMonthValue(const Row& row, const WorkingPeriod& month)
{
    // The first and last day of the month both count as inside. Any other date, or a missing one,
    // gives an invalid QVariant, which premiumDocument relies on when it counts hires.
    const QDate d = row.date(QStringLiteral("giris_tarihi"));
    return d.isValid() && d >= month.firstDay() && d <= month.lastDay() ? QVariant(d) : QVariant();
}

// Works in steps that build on each other: select the rows, sum them per class, then derive the
// lines from the base and leave of the totals. The rates arrive as a plain reference, so a month
// without rates has to be dealt with before the call.
PremiumDocument premiumDocument(const QSqlDatabase& db, const WorkingPeriod& month, const payroll::BordroRestriction& restriction,
                                const HazardChoice& hazard, const PremiumRates& rates)
{
    PremiumDocument d;
    d.hazard = hazard;
    // The document's own kind of rows (retired or not); the retired restriction is not used.
    Where w(QStringLiteral("bordro_ay"), month.text());
    w.and_(QStringLiteral("emekli"), hazard.retired ? QStringLiteral("E") : QStringLiteral("H"));
    if (restriction.workplaceOn())
        w.and_(QStringLiteral("isyeri"), restriction.workplace);
    if (restriction.departmentOn())
        w.and_(QStringLiteral("calis_bolum"), restriction.department);
    d.rows = RowStore(db, QStringLiteral("bordro")).list(w, {Order{QStringLiteral("personel_kodu")}});

    // Groups ordered by hazard class, so "the first group" is always the same one.
    std::map<int, PremiumGroup> groups;
    for (const Row& r : d.rows) {
        if (hireDateInMonthValue(r, month).isValid())
            ++d.hires;
        const int cls = int(r.integer(QStringLiteral("tehlike_derecesi")));
        PremiumGroup& g = groups[cls];
        g.hazardClass = cls;
        g.sskmatto += r.number(QStringLiteral("ssk_matrahi"));
        g.izintut += r.number(QStringLiteral("ucretliizin"));
        g.ucizinucrettop += r.number(QStringLiteral("izinodemesi"));
        g.ssktop += r.number(QStringLiteral("ssk_toplami"));
        g.sskgunto += int(r.integer(QStringLiteral("ssk_gun")));
        // A gross wage of 0 still counts the person; only a null one does not.
        g.sayitop += r.value(QStringLiteral("brut_ucreti")).isNull() ? 0 : 1;
        g.isciktop += r.date(QStringLiteral("cikis_tarihi")).isValid() ? 1 : 0;
        const int paidLeave = int(r.integer(QStringLiteral("yillik_izinli_gun")));
        const int unpaid = int(r.integer(QStringLiteral("ucretsizizin")));
        g.ucizinguntop += paidLeave;
        g.ucretsizguntop += unpaid;
        // Persons who took leave: rows with leave days, not every row that has the field.
        g.uciziniscisay += paidLeave > 0 ? 1 : 0;
        g.ucretsizsayi += unpaid > 0 ? 1 : 0;
    }
    for (auto& [cls, g] : groups)
        d.groups.push_back(g);
    if (!d.groups.empty())
        d.totals = d.groups.front();

    // A negative sum is treated as 0.
    const double base = d.totals.sskmatto > 0 ? d.totals.sskmatto : 0;
    const double leave = d.totals.izintut;
    d.sgkBase = base;
    // The rate is a percentage: a base of 10000 at 14 gives 14 * 10000 / 100 = 1400. Nothing is
    // rounded here, so sums of lines carry the full fractions.
    const auto line = [](double b, double rate, double premiumBase) { return PremiumLine{true, b, rate, rate * premiumBase / 100}; };
    if (!hazard.retired) {
        // Class 3 reads index 2. The range test keeps a class outside 1 to 12 from reading beyond
        // the array and gives 0 instead.
        double hazardRate = hazard.hazardClass >= 1 && hazard.hazardClass <= 12 ? rates.ssktehlike[size_t(hazard.hazardClass - 1)] : 0;
        // A class without a rate of its own, or out of range, uses the general accident rate.
        if (hazardRate == 0)
            hazardRate = rates.sskiskazaisv;
        // Leave reduces the accident line only: with a base of 10000 and izintut of 2000 it is
        // worked out from 8000, while the lines below keep 10000.
        d.accidentBase = leave > 0 ? base - leave : base;
        d.accident = line(d.accidentBase, hazardRate, d.accidentBase);
        // Here and in the next three lines two shares are added into one rate, so 5 and 6 would be
        // charged as 11 percent of the full base.
        d.maternity = line(base, rates.sskanaisci + rates.sskanaisv, base);
        d.health = line(base, rates.sskhastaisci + rates.sskhastaisv, base);
        d.disability = line(base, rates.sskyasliisci + rates.sskyasliisv, base);
        d.unemployment = line(base, rates.issiziscipr + rates.issizisverenpr, base);
        const double grand = d.accident.premium + d.maternity.premium + d.health.premium + d.disability.premium + d.unemployment.premium;
        d.grand = PremiumLine{true, base, 0, grand};
        d.shortTerm9 = PremiumLine{true, base, hazardRate, d.accident.premium};
        d.disability9 = d.disability;
        d.health9 = d.health;
        d.unemployment9 = d.unemployment;
        d.grand9 = PremiumLine{true, base, hazardRate + d.health.rate + d.disability.rate + d.unemployment.rate, grand};
    } else {
        // Retired staff: the support premium (both shares) and the work-accident premium, which
        // together are what their payroll rows carry.
        d.accidentBase = base;
        // The retired branch uses the general accident rate, not the table by class, and subtracts
        // no leave.
        d.accident = line(base, rates.sskiskazaisv, base);
        d.support = line(base, rates.sgdpisci + rates.sgdpisveren, base);
        // Both lines share one base, so the added rates and the added premiums agree: 2 and 30
        // percent of 10000 are 200 and 3000, together 3200, which is 32 percent.
        d.grand = PremiumLine{true, base, d.support.rate + d.accident.rate, d.accident.premium + d.support.premium};
        d.shortTerm9 = d.accident;
        d.support9 = d.support;
        d.grand9 = d.grand;
    }
    return d;
}

} // namespace velmora::payroll_forms
