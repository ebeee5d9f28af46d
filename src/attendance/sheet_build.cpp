#include "attendance/sheet_build.h"

#include "attendance/aypuantaj_schema.h"
#include "attendance/sheet_recalc.h"
#include "common/number_text.h"
#include "common/rounding.h"
#include "leave/day_split.h"
#include "personnel/later_months.h"
#include "personnel/pers_schema.h"
#include "personnel/personnel_saver.h"
#include "rates/month_params.h"
#include "rates/rates_store.h"
#include "shell/settings_file.h"

#include <algorithm>
#include <cstring>

namespace velmora::attendance {

namespace {
// The columns of `pers` a row of the sheet is built from, read for every person of the month
// (the wide card is read whole only for a minimum-wage card that is updated).
const QStringList& builtColumns()
{
    static const QStringList columns = [] {
        QStringList c;
        for (const char* n : {"pid", "pkod", "adi", "soyadi", "isyeri", "giris_tarihi", "cikis_tarihi",
                              "mesai_katsay_plan", "mesai_katsay_pazar", "bosint3", "izinlioldugugunyarim",
                              "ilavenetucret", "ilevenetgunlukmu", "is_riski", "yemek_yardimi", "yemek_yardimi_tutar",
                              "aile_yardimi", "aile_yardimi_tutar", "yol_parasi", "yol_parasi_tutar", "yakacak_parasi",
                              "yakacak_parasi_tutar"})
            c << QString::fromLatin1(n);
        c << pers::bruttenmi << pers::brut << pers::gunluktenmi << pers::net << pers::gunluk;
        return c;
    }();
    return columns;
}

// The whole card of a person whose row holds only some of its columns.
Row wholeCard(const QSqlDatabase& db, const Row& person)
{
    if (!person.columns() || person.count() >= person.columns()->size())
        return person;
    RowStore store(db, pers::table);
    return store.load(person.value(store.keyColumn().name)).value_or(person);
}

// A multiplier's text (numberText); the cards of a month share a few multipliers, so the text
// of the last one of each column is kept and given again for the same stored number.
QString multiplierText(const QVariant& v, int column)
{
    if (v.typeId() != QMetaType::Double)
        return numberText(v);
    struct Last {
        double value = 0;
        QString text;
    };
    thread_local Last last[kColumnCount];
    Last& l = last[column];
    const double d = v.toDouble();
    if (l.text.isNull() || std::memcmp(&l.value, &d, sizeof d) != 0)
        l = Last{d, numberText(v)};
    return l.text;
}

double num(const QVariantMap& row, const char* field)
{
    const QVariant v = row.value(QString::fromLatin1(field));
    return v.isNull() || v.toString().isEmpty() ? 0.0 : v.toDouble();
}
} // namespace

RatesOutcome loadSheetRates(const QSqlDatabase& ratesDb, const WorkingPeriod& month, const rates::PayrollOptions& options)
{
    RatesOutcome out;
    const rates::MonthParams params = rates::loadPayrollParams(ratesDb, month, options);
    if (!params.ok()) {
        out.refusal = params.failure().message();
        return out;
    }
    // The fields the payroll parameters do not carry come from the same covering row.
    rates::RatesStore store(ratesDb);
    const QList<rates::RatesPeriod> covering = store.periodsCovering(month.firstDay(), month.lastDay());
    const rates::RatesRow row = covering.size() == 1 ? store.row(covering.front().key) : rates::RatesRow();
    const PayrollParams& p = params.params();
    SheetRates r;
    r.yemek_yardimi = p.yemek_yardimi;
    r.aile_yardimi = p.aile_yardimi;
    r.yol_parasi = p.yol_parasi;
    r.yakacak_parasi = p.yakacak_parasi;
    r.aile_yardimi_gunluk = p.aile_yardimi_gunluk;
    r.yol_parasi_gunluk = p.yol_parasi_gunluk;
    r.yakacak_parasi_gunluk = p.yakacak_parasi_gunluk;
    r.yemekgun = p.yemekgun;
    r.asgariucret = p.asgariucret;
    r.cumartesi_cal_saati = num(row, "cumartesi_cal_saati");
    r.aylik_calisma_saati = num(row, "aylik_calisma_saati");
    r.gunluk_calisma_saati = num(row, "gunluk_calisma_saati");
    r.aydakigunuygula = row.value(QStringLiteral("aydakigunuygula")).toString().trimmed();
    r.mesaiAylikSaattenAl = options.mesaiAylikSaattenAl;
    r.params = p;
    out.rates = r;
    return out;
}

RatesOutcome loadSheetRates(const WorkingPeriod& month)
{
    return loadSheetRates(rates::ratesDatabase(), month, rates::livePayrollOptions());
}

int monthLengthFromRates(const SheetRates& rates, int calendarDays, int current)
{
    if (rates.aydakigunuygula.isEmpty())
        return current;
    return rates.aydakigunuygula == QLatin1String("E") ? 30 : calendarDays;
}

double dailyHoursFromRates(const SheetRates& rates)
{
    return rates.gunluk_calisma_saati > 0 ? rates.gunluk_calisma_saati : 7.5;
}

int periodLength(const QDate& first, const QDate& last, int calendarDays)
{
    const int days = int(first.daysTo(last)) + 1;
    return std::clamp(days, 0, calendarDays);
}

SheetPeriod sheetPeriod(const WorkingPeriod& month, const shell::WorkingSettings& settings)
{
    SheetPeriod p;
    p.month = month;
    const auto [first, last] = settings.attendancePeriod(month.year(), month.month());
    p.first = first;
    p.last = last;
    p.length = periodLength(first, last, month.firstDay().daysInMonth());
    p.periodDay = settings.periodStartDay().value_or(0);
    return p;
}

QString periodNotice(int periodDay)
{
    return QStringLiteral("Bordro hesaplaması ayın \"") + QString::number(periodDay)
        + QStringLiteral("\" olarak ayarlandığından hesaplama bu tarihe göre yapılacaktır.");
}

Employment employment(const SheetPeriod& period, const QDate& hire, const QDate& exit, int monthLength)
{
    Employment e;
    const int P = period.length;
    e.days = P;
    const bool hireIn = hire.isValid() && hire >= period.first && hire <= period.last;
    const bool exitIn = exit.isValid() && exit >= period.first && exit <= period.last;
    if (hireIn) {
        e.firstDay = int(period.first.daysTo(hire)) + 1;
        e.days = P - e.firstDay + 1;
        // A hire on the period's first day is a whole month only where every month counts 30 days.
        e.partMonth = e.days < 30 && !(e.days == P && monthLength == 30);
    }
    if (exitIn) {
        const int last = int(period.first.daysTo(exit)) + 1;
        if (hireIn) {
            e.days = last - e.firstDay + 1;
            e.partMonth = true;
        } else if (last < P) {
            e.days = last;
        }
    }
    e.days = std::max(e.days, 0);
    return e;
}

// A single-person sheet unticks the workplace and department boxes first.
bool BuildFilter::workplaceApplies() const
{
    return !singleApplies() && workplaceOn && !workplace.isEmpty() && workplace != kAll;
}
bool BuildFilter::departmentApplies() const
{
    return !singleApplies() && departmentOn && !department.isEmpty() && department != kAll;
}

SheetBuilder::SheetBuilder(QSqlDatabase company, const leave::HolidayCalendar& calendar, CardUpdate cardUpdate)
    : m_db(std::move(company)), m_calendar(calendar), m_cardUpdate(std::move(cardUpdate))
{
    if (!m_cardUpdate) {
        m_cardUpdate = [db = m_db](const Row& person, const SheetRates& rates) {
            // A later month computed or saved for the person set the card: an earlier sheet leaves it.
            if (rates.params && rates.params->period.isValid()
                && laterMonthHolds(db, rates.params->period, person.text(QStringLiteral("pkod"))))
                return true;
            PersonRow card;
            person.forEach([&card](const QString& name, const QVariant& v) { card.set(name, v); });
            card.set(pers::brut, rates.asgariucret);
            // The saver checks the card against the same month's parameters the sheet uses.
            PersonnelSaver saver(db, [&rates]() -> rates::MonthParams {
                if (rates.params)
                    return *rates.params;
                return rates::RatesFailure{rates::RatesFailure::Kind::NoPeriod, WorkingPeriod(), {}};
            });
            return saver.post(card, false);
        };
    }
}

std::vector<Row> SheetBuilder::persons(const SheetPeriod& period, const BuildFilter& filter) const
{
    return employedPersons(m_db, period.first, period.last, filter);
}

std::vector<Row> employedPersons(const QSqlDatabase& company, const QDate& first, const QDate& last, const BuildFilter& filter,
                                 const QStringList& columns)
{
    RowStore store(company, pers::table);
    Where w(QStringLiteral("giris_tarihi"), Cmp::Le, last);
    if (filter.workplaceApplies())
        w.and_(QStringLiteral("isyeri"), filter.workplace);
    if (filter.departmentApplies())
        w.and_(QStringLiteral("calistigi_bolum"), filter.department);
    if (filter.singleApplies())
        w.and_(QStringLiteral("perno"), filter.singlePerno);
    const std::vector<Order> order{Order{filter.byName ? QStringLiteral("adi") : QStringLiteral("pkod")}};
    QStringList read = columns;
    if (!read.isEmpty() && !read.contains(QStringLiteral("cikis_tarihi")))
        read << QStringLiteral("cikis_tarihi");
    std::vector<Row> rows = read.isEmpty() ? store.list(w, order) : store.listColumns(read, w, order);
    // Still employed on the period's first day (no exit date, or one on or after it).
    std::erase_if(rows, [&](const Row& r) {
        const QDate exit = r.date(QStringLiteral("cikis_tarihi"));
        return exit.isValid() && exit < first;
    });
    return rows;
}

void SheetBuilder::build(SheetGrid& grid, const SheetPeriod& period, const BuildFilter& filter, const SheetRates& rates) const
{
    fill(grid, employedPersons(m_db, period.first, period.last, filter, builtColumns()), period, filter, rates);
}

void SheetBuilder::fill(SheetGrid& grid, const std::vector<Row>& people, const SheetPeriod& period, const BuildFilter& filter,
                        const SheetRates& rates) const
{
    grid.reset(int(people.size()));
    grid.calendarDays = period.month.firstDay().daysInMonth();
    // The month's full counts of a Sunday-rest month over the period's own dates.
    const leave::DaySplit month = leave::splitDays(m_calendar, period.first, period.length, leave::RestMode::One, {1, 7});
    grid.counters = {month.rest, month.religious, month.official};
    for (int r = 0; r < int(people.size()); ++r)
        fillRow(grid, r, people[size_t(r)], period, rates);
    for (int r = int(people.size()); r < grid.dataRows(); ++r)
        grid.setText(r, col::Sira, QString::number(r + 1));
    grid.workplaceRestricted = filter.workplaceApplies();
    grid.departmentRestricted = filter.departmentApplies();
    grid.singlePersonRestricted = filter.singleApplies();
}

void SheetBuilder::fillRow(SheetGrid& g, int r, const Row& p, const SheetPeriod& period, const SheetRates& rates) const
{
    auto set = [&](int c, const QString& t) { g.setText(r, c, t); };
    auto setNum = [&](int c, double v) { g.setText(r, c, plainNumber(v), v); };
    const int P = period.length;
    const int C = g.monthLength < 7 ? P : g.monthLength;
    const double L = g.monthLength, h = g.dailyHours;

    const Employment e = employment(period, p.date(QStringLiteral("giris_tarihi")),
                                    p.date(QStringLiteral("cikis_tarihi")), C);
    set(col::Kod, p.text(QStringLiteral("pkod")));
    set(col::Ad, p.text(QStringLiteral("adi")) + QLatin1Char(' ') + p.text(QStringLiteral("soyadi")));
    set(col::NormalCarpan, multiplierText(p.value(QStringLiteral("mesai_katsay_plan")), col::NormalCarpan));
    set(col::TatilCarpan, multiplierText(p.value(QStringLiteral("mesai_katsay_pazar")), col::TatilCarpan));

    // The gross base; a minimum-wage card follows the month's minimum wage (never an empty one).
    const QString kind = p.text(pers::bruttenmi);
    double base = p.number(pers::brut);
    if (kind == QLatin1String("B") && rates.asgariucret > 0) {
        if (toKurus(base) != toKurus(rates.asgariucret))
            m_cardUpdate(wholeCard(m_db, p), rates);
        base = rates.asgariucret;
    }
    const bool byDay = p.text(pers::gunluktenmi) == QLatin1String("E");
    const QString marker = byDay ? QStringLiteral("G") : QStringLiteral("N");
    const double net = p.number(pers::net);
    const bool netPerson = kind != QLatin1String("E") && kind != QLatin1String("B") && net > 0;
    double daily = 0, hourly = 0;
    bool wage = true;
    if (byDay && !p.isEmpty(pers::gunluk)) {
        daily = p.number(pers::gunluk);
        hourly = h > 0 ? daily / h : 0;
    } else if (rates.mesaiAylikSaattenAl) {
        const double m = netPerson ? net : base;
        wage = netPerson || base > 0;
        hourly = rates.aylik_calisma_saati > 0 ? m / rates.aylik_calisma_saati : 0;
        daily = L > 0 ? m / L : 0;
    } else {
        const double m = netPerson ? net : base;
        wage = netPerson || base > 0;
        daily = L > 0 ? m / L : 0;
        hourly = L > 0 && h > 0 ? m / L / h : 0;
    }
    if (wage) {
        setGivenWage(g.record(r), col::SaatUcreti, hourly);
        setGivenWage(g.record(r), col::Gucret, daily);
    }

    const int partTime = int(p.integer(QStringLiteral("bosint3")));
    const bool isPartTime = partTime >= 1 && partTime <= 31;
    if (isPartTime) {
        // The days not worked come off the row's month as every reader counts it: the sheet's
        // month for a whole month paid monthly, the employed days for a part month.
        const int own = !e.fullMonth(period) ? e.days : byDay ? P : C;
        setNum(col::EksikGun, std::max(0, own - partTime));
        set(col::EksikNeden, QString::fromLatin1(kPartTimeReason));
    }

    // Columns 4 to 7 from the one day split over the employed days; a holiday on a rest day
    // is a rest day, as the leave register counts it.
    const bool saturdayOff = rates.cumartesi_cal_saati < 1
        || p.text(QStringLiteral("izinlioldugugunyarim")) == QLatin1String("Cumartesi Tam");
    const leave::RestMode mode = saturdayOff ? leave::RestMode::Two : leave::RestMode::One;
    const QDate from = period.first.addDays(e.firstDay - 1);
    const leave::DaySplit s = leave::splitDays(m_calendar, from, e.days, mode, {1, 7});
    const int offDays = s.rest + s.official + s.religious;
    int allowanceDays = 0;
    setNum(col::TatilGun, s.rest);
    setNum(col::ResmiTatil, s.official);
    setNum(col::DiniBayram, s.religious);
    if (e.fullMonth(period)) {
        if (byDay) {
            setNum(col::ToplamGun, P);
            setNum(col::NormalGun, P - offDays);
            setNum(col::AydakiGun, P);
        } else {
            setNum(col::NormalGun, C - offDays);
            setNum(col::ToplamGun, C);
            setNum(col::AydakiGun, C);
        }
        set(col::AylikGun, QString::number(P) + marker);
        allowanceDays = C;
    } else {
        setNum(col::NormalGun, s.workdays);
        setNum(col::ToplamGun, e.days);
        setNum(col::AydakiGun, e.days);
        set(col::AylikGun, QString::number(e.days) + marker);
        allowanceDays = e.days;
    }
    g.build(r) = RowBuild{};
    g.build(r).rest = s.rest;
    g.build(r).official = s.official;
    g.build(r).religious = s.religious;
    g.build(r).isyeri = p.text(QStringLiteral("isyeri"));
    g.build(r).wageKind = netPerson ? QStringLiteral("H") : QStringLiteral("E");
    if (wage) {
        // The card's wage as the cells show it, with the card's figure and kind it came from.
        RowBuild::CardWage& cw = g.build(r).card;
        cw.held = true;
        cw.daily = g.number(r, col::Gucret);
        cw.hourly = g.number(r, col::SaatUcreti);
        cw.kind = g.build(r).wageKind;
        const bool daily = byDay && !p.isEmpty(pers::gunluk);
        cw.cardKind = daily ? kCardPaidByDay : cw.kind;
        cw.figure = daily ? p.number(pers::gunluk) : netPerson ? net : base;
    }
    set(col::Sira, QString::number(r + 1) + marker);
    if (isPartTime) {
        allowanceDays = partTime;
        setNum(col::NormalGun, partTime);
        set(col::TatilGun, QStringLiteral("0"));
        g.build(r).rest = 0;
    }

    if (!p.isEmpty(QStringLiteral("ilavenetucret"))) {
        const double extra = p.number(QStringLiteral("ilavenetucret"));
        // A daily extra wage is its month's worth; the share of the days paid is the one rule's.
        const bool daily = p.text(QStringLiteral("ilevenetgunlukmu")) == QLatin1String("E");
        setGivenFigure(g.record(r), col::IlaveAylik, daily ? extra * C : extra);
    }
    if (!p.isEmpty(QStringLiteral("is_riski")))
        setGivenFigure(g.record(r), col::RiskAylik, p.number(QStringLiteral("is_riski")));
    const int capped = std::min(rates.yemekgun, allowanceDays);
    struct Allowance {
        const char* flag;
        int column;
        double amount;
        bool daily;
    };
    const Allowance allowances[] = {
        {"yemek_yardimi", col::Yemek, rates.yemek_yardimi, true},
        {"aile_yardimi", col::Aile, rates.aile_yardimi, rates.aile_yardimi_gunluk},
        {"yol_parasi", col::Yol, rates.yol_parasi, rates.yol_parasi_gunluk},
        {"yakacak_parasi", col::Yakacak, rates.yakacak_parasi, rates.yakacak_parasi_gunluk},
    };
    for (const Allowance& a : allowances) {
        const QString flag = QString::fromLatin1(a.flag);
        if (p.text(flag) != QLatin1String("E"))
            continue;
        const double baseAmount = a.daily ? a.amount * capped : (C > 0 ? a.amount / C * allowanceDays : 0);
        const double pct = p.number(flag + QStringLiteral("_tutar"));
        setGivenFigure(g.record(r), a.column, pct > 0 ? pct * baseAmount / 100.0 : baseAmount);
    }
    // The wage of the days, the extras' shares and the totals of the row as built, by the one
    // rule; the row is made whole by the recalculation that follows the month's feeds.
    makeRowWhole(g.record(r), g.facts(), kBySetFigures, false);
}

} // namespace velmora::attendance
