/*
 * Raises the wages of the personnel as one labelled run, undoes such a run and reports on it. For
 * each person, run first keeps the old wages in the run table under the label, then posts the
 * raised card through PersonnelSaver; undo takes the kept rows back to the cards the same way, and
 * forget drops them. Run and undo each hold one transaction over all persons and commit only at
 * the end, so a refused card stops the whole of it. Wages are compared and summed in whole kuruş.
 * The report rows, the workbook and the totals set the kept gross against the gross the card has
 * now.
 */
#include "personnel/wage_runs.h"

#include "common/database.h"
#include "common/number_text.h"
#include "common/rounding.h"
#include "common/row_store.h"
#include "common/schema.h"
#include "personnel/later_months.h"
#include "personnel/pers_schema.h"

#include <QDateTime>
#include <QSqlQuery>

namespace velmora {

namespace {

// `pid` is the row's own key and `ppid` the key of the person. The wage columns carry the names
// they have on the card, so run and undo copy them name to name. The index serves the lookups by
// label.
TableDef ucretTable()
{
    using namespace col;
    return TableDef{wagerun::table,
                    {autoKey(QStringLiteral("pid")), integer(QStringLiteral("ppid")), integer(QStringLiteral("perno")),
                     text(QStringLiteral("pkod"), 30), date(QStringLiteral("bas_tarihi")), date(QStringLiteral("bit_tarihi")),
                     money(pers::net), money(pers::brut), text(pers::bruttenmi, 1),
                     real(pers::gunluk), money(pers::saatlik),
                     dateTime(QStringLiteral("kayit_tarihi")), real(QStringLiteral("artis_orani")),
                     money(QStringLiteral("sabit")), text(QStringLiteral("aciklama"), 30), flag(QStringLiteral("asgariucret"))},
                    {},
                    {IndexDef{{QStringLiteral("aciklama")}}}};
}

const QString kLabel = QStringLiteral("aciklama");
const QString kBr = QStringLiteral("\n\r");

// "Ali Kaya (P001)"
QString personText(const Row& p)
{
    return p.text(QStringLiteral("adi")) + QLatin1Char(' ') + p.text(QStringLiteral("soyadi")) + QStringLiteral(" (")
           + p.text(QStringLiteral("pkod")) + QLatin1Char(')');
}

// A minimum-wage card follows the month's minimum wage: no run raises it and no undo sets it back.
QString minimumWageLeftOut(const Row& p, double wage)
{
    return personText(p) + QStringLiteral(": asgari ücretli; ücreti asgari ücret (") + formatMoney(wage)
           + QStringLiteral(") olarak kaldı.");
}

// Both tests can hold for one card, which then has two paid figures. The daily wage needs its flag
// as well as an amount; the hourly wage needs only the amount.
bool paidByTheDay(const Row& p) { return p.text(pers::gunluktenmi) == QLatin1String("E") && p.number(pers::gunluk) > 0; }
bool paidByTheHour(const Row& p) { return p.number(pers::saatlik) > 0; }

// The figures the person is paid by: the hourly and the daily wage where the card has them
// (its monthly gross and net are then not paid), else the monthly gross and net.
QStringList paidFigures(const Row& p)
{
    QStringList f;
    if (paidByTheHour(p))
        f << pers::saatlik;
    if (paidByTheDay(p))
        f << pers::gunluk;
    if (f.isEmpty())
        f << pers::brut << pers::net;
    return f;
}

// Whether a wage the person is paid by differs between the card before and after.
bool wageDiffers(const Row& after, const Row& before)
{
    // The figures of both states are compared, so a card that moves from a monthly to an hourly
    // wage is seen as well. A figure listed twice does no harm. Comparing kuruş keeps tiny
    // differences between doubles from counting as a change.
    for (const QString& f : paidFigures(before) + paidFigures(after))
        if (toKurus(after.number(f)) != toKurus(before.number(f)))
            return true;
    return false;
}

QString figureName(const QString& f)
{
    if (f == pers::saatlik)
        return QStringLiteral("saat ücreti");
    if (f == pers::gunluk)
        return QStringLiteral("günlük ücreti");
    if (f == pers::net)
        return QStringLiteral("net ücreti");
    // Any other column name ends up here, so a new paid figure needs its own case above.
    return QStringLiteral("brüt ücreti");
}

// Why a card a run went over is named as not raised: a paid figure the run lowered (a monthly
// wage rounded to a step larger than its raise), or no paid figure raised; empty when raised.
QString notRaisedReason(const Row& after, const Row& before)
{
    QStringList lowered;
    bool rose = false;
    for (const QString& f : paidFigures(before)) {
        // A card without a net has nothing to raise there, so its 0 is not looked at.
        if (f == pers::net && before.number(f) <= 0)
            continue;
        const qint64 was = toKurus(before.number(f)), is = toKurus(after.number(f));
        // Rounding can take more than the raise gave: 100.40 raised to 100.45 and rounded to whole
        // lira ends at 100.
        if (is < was)
            lowered << QStringLiteral("%1 %2 iken %3 oldu").arg(figureName(f), formatMoney(before.number(f)), formatMoney(after.number(f)));
        rose = rose || is > was;
    }
    if (!lowered.isEmpty())
        return QStringLiteral("yuvarlama ücreti düşürdü (") + lowered.join(QStringLiteral(", ")) + QStringLiteral(").");
    // One risen figure is enough when none went down; a card with both a risen and a lowered
    // figure was already named above.
    return rose ? QString() : QStringLiteral("ücreti artmadı.");
}

// Decides whether a card's fixed amount is the net or the gross one when its daily or hourly wage
// is raised.
bool isNetKind(const Row& p)
{
    const QString k = p.text(pers::bruttenmi);
    return k == QLatin1String("H") || k == QLatin1String("A");
}

} // namespace

void registerWageRunTable() { SchemaRegistry::instance().add(DbKind::Company, ucretTable()); }

WageRuns::WageRuns(QSqlDatabase db, PersonnelSaver& saver) : m_db(std::move(db)), m_saver(saver) {}

// `yuvarla` is the number of digits given up, counted from the kuruş: 0 keeps two decimals, 2
// rounds to whole lira. 1000.40 raised by 10 percent plus 50 is 1150.44, which becomes 1150 with
// `yuvarla` 2.
double WageRuns::raised(double amount, double ratePercent, double fixed, int yuvarla)
{
    return roundTo(amount * (1 + ratePercent / 100) + fixed, 2 - yuvarla);
}

// For daily and hourly wages, where a coarse rounding could swallow the raise: the rounded figure
// is taken only when it is not below the exact one. With 5 percent and `yuvarla` 2, 112 gives
// 117.60 and becomes 118, while 104 gives 109.20 and stays so instead of falling to 109.
double WageRuns::raisedRate(double amount, double ratePercent, double fixed, int yuvarla)
{
    const double asked = roundTo(amount * (1 + ratePercent / 100) + fixed, 2);
    const double rounded = raised(amount, ratePercent, fixed, yuvarla);
    return toKurus(rounded) >= toKurus(asked) ? rounded : asked;
}

// An empty text means the label can be used. Run asks twice, before its preparations and again
// inside the transaction.
QString WageRuns::labelRefusal(const QString& label) const
{
    if (label.isEmpty())
        return QString::fromUtf8(wagerun::LabelEmpty);
    if (RowStore(m_db, wagerun::table).exists(Where(kLabel, label)))
        return QString::fromUtf8(wagerun::LabelUsed);
    return {};
}

WageRunResult WageRuns::run(const WageRunInput& in, const MonthParamsSource& monthParams)
{
    WageRunResult out;
    out.message = labelRefusal(in.label);
    if (!out.message.isEmpty())
        return out;
    // The minimum wage of the month is needed before anything is written.
    double minimum = 0;
    if (in.completeToMinimum) {
        // Without a source a failed MonthParams stands in, so both cases leave through the same
        // message.
        const rates::MonthParams params = monthParams ? monthParams() : rates::MonthParams(rates::RatesFailure{});
        if (!params.ok()) {
            out.message = params.failure().message();
            return out;
        }
        minimum = params->asgariucret;
    }
    // The fixed amount goes to the gross, the net, both or neither, as the two switches say. The
    // run table keeps the amount as entered in either case.
    const double fixedGross = in.fixedOnGross ? in.fixed : 0;
    const double fixedNet = in.fixedOnNet ? in.fixed : 0;
    RowStore persons(m_db, pers::table);
    RowStore kept(m_db, wagerun::table);
    Transaction tx(m_db);
    // The label again inside the write: a run another copy saved under it meanwhile is never
    // made a second time over the wages it raised.
    out.message = labelRefusal(in.label);
    if (!out.message.isEmpty())
        return out;
    // Taken once, so that all rows of the run carry the same time.
    const QDateTime now = QDateTime::currentDateTime();
    for (const Row& p : persons.list({}, {{QStringLiteral("pid")}})) {
        const QDate exit = p.date(QStringLiteral("cikis_tarihi"));
        // An exit on the start day itself already counts as left; one a day later still gets the
        // raise. The skip comes before the old wages are kept, so undo does not touch a leaver's
        // card either.
        if (in.skipLeavers && exit.isValid() && exit <= in.start) {
            out.leftOut << personText(p) + QStringLiteral(": ") + exit.toString(QStringLiteral("dd.MM.yyyy"))
                               + QStringLiteral(" tarihinde işten çıkmış; artış yapılmadı.");
            continue;
        }
        Row u;
        u.set(QStringLiteral("ppid"), p.integer(QStringLiteral("pid")));
        u.set(QStringLiteral("perno"), p.value(QStringLiteral("perno")));
        u.set(QStringLiteral("pkod"), p.text(QStringLiteral("pkod")));
        u.set(QStringLiteral("bas_tarihi"), in.start);
        u.set(QStringLiteral("bit_tarihi"), in.end);
        u.set(pers::net, p.number(pers::net));
        u.set(pers::brut, p.number(pers::brut));
        u.set(pers::bruttenmi, p.text(pers::bruttenmi));
        // Copied as values, not as numbers, so that an empty daily or hourly wage stays empty.
        // Undo tests for that and would otherwise write a 0 to the card.
        u.set(pers::gunluk, p.value(pers::gunluk));
        u.set(pers::saatlik, p.value(pers::saatlik));
        u.set(QStringLiteral("sabit"), in.fixed);
        u.set(QStringLiteral("kayit_tarihi"), now);
        u.set(kLabel, in.label);
        u.set(QStringLiteral("artis_orani"), in.rate);
        u.set(QStringLiteral("asgariucret"), in.completeToMinimum ? QStringLiteral("E") : QStringLiteral("H"));
        // These are the figures of `p`, from before the raise, and undo has no other source for
        // them. The insert shares the transaction with the posts, so kept rows and raised cards
        // appear together or not at all.
        kept.insert(u);

        // The person as just read, handed to the saver column by column.
        PersonRow row;
        p.forEach([&row](const QString& name, const QVariant& v) { row.set(name, v); });
        // A net of 0 is left alone; otherwise a fixed amount of 500 would give a net of 500 to a
        // card that had none.
        if (row.number(pers::net) > 0)
            row.set(pers::net, raised(row.number(pers::net), in.rate, fixedNet, in.yuvarla));
        double gross = raised(row.number(pers::brut), in.rate, fixedGross, in.yuvarla);
        // The minimum applies after the raise and the rounding: with a minimum of 20000, 19500
        // becomes 20000 and 21000 stays. The minimum itself is not rounded by `yuvarla`.
        if (in.completeToMinimum && gross < minimum)
            gross = minimum;
        row.set(pers::brut, gross);
        // A card paid by the day or the hour is paid by that rate, raised by the same rule; the
        // fixed amount is a month's, so a day takes its 30th (the card's month is the daily x 30).
        if (paidByTheDay(p))
            row.set(pers::gunluk, raisedRate(p.number(pers::gunluk), in.rate, (isNetKind(p) ? fixedNet : fixedGross) / 30, in.yuvarla));
        if (paidByTheHour(p)) {
            row.set(pers::saatlik, raisedRate(p.number(pers::saatlik), in.rate, 0, in.yuvarla));
            // An hourly wage takes the percentage only, so the person is listed for the outcome
            // text when a fixed amount would have applied to that kind of card.
            if ((isNetKind(p) ? fixedNet : fixedGross) != 0)
                out.rateOnly << personText(p);
        }
        if (!m_saver.post(row, p)) {
            // The rule's message was shown; the guard rolls every row back.
            out.message = QStringLiteral("%1 kodlu personelde artış durdu; hiçbir ücret değiştirilmedi.").arg(row.pkod());
            return out;
        }
        // Counts the cards posted, raised or not; the outcome text takes its numbers from the code
        // lists instead.
        ++out.raised;
        // Judged on `row` after the post, so a figure the saver puts there itself is taken into
        // account.
        const QString notRaised = notRaisedReason(row, p);
        if (row.text(pers::bruttenmi) == QLatin1String("B"))
            out.leftOut << minimumWageLeftOut(p, row.number(pers::brut));
        else if (!notRaised.isEmpty())
            out.leftOut << personText(p) + QStringLiteral(": ") + notRaised;
        // A lowered wage belongs here too, because outcomeText uses this list to look for payrolls
        // computed at other wages. The raised codes are kept apart, as they give the number of
        // persons raised.
        if (wageDiffers(row, p))
            out.changed << p.text(QStringLiteral("pkod"));
        if (notRaised.isEmpty())
            out.raisedCodes << p.text(QStringLiteral("pkod"));
    }
    // Reached only when no card was refused; until here `ok` stays false and the earlier returns
    // leave a message instead.
    tx.commit();
    out.ok = true;
    return out;
}

// Writes the kept figures as they are, so wages edited after the run are overwritten too. The kept
// rows stay until forget is called. A label without rows ends as ok with nothing restored.
WageRunResult WageRuns::undo(const QString& label)
{
    WageRunResult out;
    RowStore kept(m_db, wagerun::table);
    Transaction tx(m_db);
    for (const Row& u : kept.list(Where(kLabel, label), {{QStringLiteral("pid")}})) {
        // Found by the person's key, not the code, so a card whose code has changed since the run
        // is still reached.
        PersonRow row = m_saver.load(int(u.integer(QStringLiteral("ppid"))));
        if (row.pid() <= 0) {
            // Deleted since the run.
            out.leftOut << u.text(QStringLiteral("pkod")) + QStringLiteral(": personelin kaydı silinmiş; geri yüklenmedi.");
            continue;
        }
        // A copy taken before the changes, for the comparison after the post.
        const Row before = row;
        row.set(pers::net, u.number(pers::net));
        row.set(pers::brut, u.number(pers::brut));
        row.set(pers::bruttenmi, u.text(pers::bruttenmi));
        // A run kept the daily and hourly wage it raised; one made before it kept them has none.
        if (!u.isEmpty(pers::gunluk))
            row.set(pers::gunluk, u.number(pers::gunluk));
        if (!u.isEmpty(pers::saatlik))
            row.set(pers::saatlik, u.number(pers::saatlik));
        if (!m_saver.post(row, false)) {
            out.message = QStringLiteral("%1 kodlu personelde geri yükleme durdu; hiçbir ücret değiştirilmedi.").arg(row.pkod());
            return out;
        }
        ++out.raised;
        // The gross was set to the kept one just above, so a difference now means the post left
        // another figure on a minimum-wage card; the person is then named as not restored.
        if (row.text(pers::bruttenmi) == QLatin1String("B") && toKurus(row.number(pers::brut)) != toKurus(u.number(pers::brut)))
            out.leftOut << minimumWageLeftOut(row, row.number(pers::brut));
        if (wageDiffers(row, before))
            out.changed << row.pkod();
    }
    tx.commit();
    out.ok = true;
    return out;
}

// Drops only the kept wages; the cards stay as they are. Afterwards the run cannot be undone and
// its label is free for another one. Returns the number of rows removed.
int WageRuns::forget(const QString& label)
{
    Transaction tx(m_db);
    const int n = RowStore(m_db, wagerun::table).removeWhere(Where(kLabel, label));
    tx.commit();
    return n;
}

// An undo counts the changed wages, a run only the raised ones. The sections after the first
// sentence appear only when they have something to list.
QString WageRuns::outcomeText(const WageRunResult& r, bool undo, const WorkingPeriod& from) const
{
    QString t = undo ? QStringLiteral("Ücretler artış öncesine geri yüklendi: %1 personelin ücreti değişti.").arg(r.changed.size())
                     : QStringLiteral("Ücret artışı yapıldı: %1 personelin ücreti arttı.").arg(r.raisedCodes.size());
    if (!r.leftOut.isEmpty())
        t += kBr + kBr + (undo ? QStringLiteral("Geri yüklenmeyen personel:") : QStringLiteral("Artış yapılmayan personel:")) + kBr
             + r.leftOut.join(kBr);
    if (!r.rateOnly.isEmpty())
        t += kBr + kBr + QStringLiteral("Saat ücretine yalnız oran artışı yapılan personel (sabit artış aylık bir tutardır):") + kBr
             + r.rateOnly.join(kBr);
    // Only persons whose paid wage moved are passed on, here and for the hourly sheets below.
    const std::vector<ComputedMonth> months = monthsNotMatchingCards(m_db, r.changed, from);
    if (!months.empty()) {
        t += kBr + kBr
             + QStringLiteral("Aşağıdaki hesaplanmış ayların bordroları kartlardaki ücretlerle uyuşmuyor (başka ücretlerle hesaplandı);"
                              " bu ayların puantajını yeniden yükleyip bordrosunu yeniden hesaplayın:");
        for (const ComputedMonth& m : months)
            t += kBr + m.month.monthName() + QLatin1Char(' ') + QString::number(m.month.year()) + QStringLiteral(" (")
                 + QString::number(m.persons) + QStringLiteral(" personel)");
    }
    // The hourly sheets saved at a wage the card no longer holds: feeding them pays that wage.
    const std::vector<HourlySheetWage> sheets = hourlySheetsNotMatchingCards(m_db, r.changed, from);
    if (!sheets.empty()) {
        t += kBr + kBr
             + QStringLiteral("Aşağıdaki kayıtlı saat puantajları kartlardakinden başka bir saat ücretiyle kayıtlı; bu ayların "
                              "saat puantajında \"Ücretleri Yenile\" ile yenileyip saklayın, sonra puantaja yeniden aktarıp "
                              "bordroyu yeniden hesaplayın:");
        for (const HourlySheetWage& h : sheets)
            t += kBr + h.month.monthName() + QLatin1Char(' ') + QString::number(h.month.year()) + QStringLiteral(": ") + h.name
                 + QStringLiteral(" (") + h.code + QStringLiteral(") saat ücreti ") + formatMoney(h.sheet) + QStringLiteral(", kartında ")
                 + formatMoney(h.card);
    }
    return t;
}

std::vector<WageRunSummary> WageRuns::runs() const
{
    std::vector<WageRunSummary> out;
    // A run has one row per person, and DISTINCT folds them into one line because these columns
    // are the same throughout a run. A column that differs by person would list the run many
    // times. The values below are read by position, in the order of this SELECT.
    QSqlQuery q = exec(m_db, QStringLiteral("SELECT DISTINCT aciklama, bas_tarihi, bit_tarihi, artis_orani, sabit, asgariucret "
                                            "FROM ucret ORDER BY bit_tarihi"));
    while (q.next())
        out.push_back({q.value(0).toString(), dateFrom(q.value(1)), dateFrom(q.value(2)), q.value(3).toDouble(),
                       q.value(4).toDouble(), q.value(5).toString()});
    return out;
}

std::shared_ptr<reporting::MemoryTable> WageRuns::reportRows(const QString& label) const
{
    auto rows = std::make_shared<reporting::MemoryTable>(
        QStringList{QStringLiteral("pid"), QStringLiteral("ppid"), QStringLiteral("adi"), QStringLiteral("soyadi"),
                    QStringLiteral("aldigi_ucret_brut"), QStringLiteral("BBrut"), QStringLiteral("Fark"),
                    QStringLiteral("Artis")});
    // The inner join drops persons deleted since the run. `BBrut` is the gross on the card at the
    // time of the query, so a change made after the run shows up in the difference.
    QSqlQuery q = exec(m_db,
                       QStringLiteral("SELECT DISTINCT p.pid, u.ppid, p.adi, p.soyadi, u.aldigi_ucret_brut, "
                                      "p.aldigi_ucret_brut AS BBrut FROM ucret u JOIN pers p ON p.pid = u.ppid "
                                      "WHERE u.aciklama = ? ORDER BY u.ppid"),
                       {label});
    while (q.next()) {
        // Subtracting whole kuruş keeps the difference exact: 20000 kept and 22000 now give a
        // `Fark` of 2000 and an `Artis` of 10.
        const qint64 keptK = toKurus(q.value(4).toDouble());
        const qint64 currentK = toKurus(q.value(5).toDouble());
        const double diff = double(currentK - keptK) / 100;
        // No percent of a wage that was 0.
        const QVariant percent = keptK == 0 ? QVariant() : QVariant(double(currentK - keptK) / double(keptK) * 100);
        // The values follow the order of the column names given to the table above.
        rows->addRow({q.value(0), q.value(1), q.value(2), q.value(3), double(keptK) / 100, double(currentK) / 100, diff, percent});
    }
    return rows;
}

// Adds up kuruş as whole numbers, so a long list gathers no rounding error; callers divide by 100
// to get lira.
WageRunTotals WageRuns::totals(const reporting::RowSource& rows)
{
    WageRunTotals t;
    for (int r = 0; r < rows.rowCount(); ++r) {
        t.kept += toKurus(rows.value(r, QStringLiteral("aldigi_ucret_brut")).toDouble());
        t.current += toKurus(rows.value(r, QStringLiteral("BBrut")).toDouble());
        t.difference += toKurus(rows.value(r, QStringLiteral("Fark")).toDouble());
    }
    return t;
}

XlsxWriter WageRuns::excel(const reporting::RowSource& rows, const QString& companyName, int year,
                           const QString& monthName, const QString& label)
{
    XlsxWriter w;
    const XlsxStyle bold{true, 0, {}};
    const XlsxStyle title{true, 14, {}};
    const XlsxStyle money{false, 0, kXlsxMoneyFormat};
    const char* heads[] = {"ADI", "SOYADI", "ESKİ BRÜT ÜCRETİ", "YENİ BRÜT ÜCRETİ", "ARTIŞ", "ARTIŞ %"};
    // Row 2, counted from 0, holds the heads, below the two title lines, and the persons start at
    // row 3. The six heads match the six columns written for each person.
    for (int c = 0; c < 6; ++c)
        w.setText(2, c, QString::fromUtf8(heads[c]), bold);
    const int n = rows.rowCount();
    for (int r = 0; r < n; ++r) {
        w.setValue(3 + r, 0, rows.value(r, QStringLiteral("adi")));
        w.setValue(3 + r, 1, rows.value(r, QStringLiteral("soyadi")));
        w.setNumber(3 + r, 2, rows.value(r, QStringLiteral("aldigi_ucret_brut")).toDouble(), money);
        w.setNumber(3 + r, 3, rows.value(r, QStringLiteral("BBrut")).toDouble(), money);
        w.setNumber(3 + r, 4, rows.value(r, QStringLiteral("Fark")).toDouble(), money);
        // An empty percent where the kept gross was 0.
        w.setValue(3 + r, 5, rows.value(r, QStringLiteral("Artis")), money);
    }
    // The widths are fitted before the titles are written, so those long lines in the first column
    // take no part in it.
    w.fitColumns();
    w.setText(0, 0, companyName, title);
    w.setText(1, 0,
              QString::number(year) + QStringLiteral(" Yılı ") + monthName + QStringLiteral(" Ayı ") + label
                  + QStringLiteral(" açıklama ile kayıtlı ücret artışları"),
              title);
    // Sums in row n + 5 over rows 1 to n + 3, as the workbook always had them.
    const WageRunTotals t = totals(rows);
    const qint64 sums[] = {t.kept, t.current, t.difference};
    for (int k = 0; k < 3; ++k) {
        const QString col = XlsxWriter::columnName(2 + k);
        // Cell rows count from 0 here but from 1 inside the formula. With 10 persons the data
        // fills sheet rows 4 to 13 and row 15 gets =SUM(C1:C13) for the first sum; the texts above
        // the data add nothing to a SUM. The total worked out here is passed along with the
        // formula.
        w.setFormula(n + 4, 2 + k, QStringLiteral("=SUM(%1%2:%1%3)").arg(col).arg(1).arg(n + 3), double(sums[k]) / 100, money);
    }
    return w;
}

} // namespace velmora

namespace velmora {

std::unique_ptr<reporting::Report> wageRunReport(std::shared_ptr<const reporting::RowSource> rows,
                                                 const ReportHeading& heading, const QString& monthName)
{
    auto report = reporting::Report::open(QStringLiteral("TucretF"), QStringLiteral("frReport4"));
    if (!report)
        return nullptr;
    applyReportHeading(*report, heading);
    report->setMemoText(QStringLiteral("AyMemo"), monthName);
    // Without rows the three total memos keep the text of the template.
    if (rows->rowCount() > 0) {
        const WageRunTotals t = WageRuns::totals(*rows);
        report->setMemoText(QStringLiteral("Memo50"), formatMoney(double(t.kept) / 100));
        report->setMemoText(QStringLiteral("Memo17"), formatMoney(double(t.current) / 100));
        report->setMemoText(QStringLiteral("Memo24"), formatMoney(double(t.difference) / 100));
    }
    // Comes last because the move empties `rows`, which the totals above still read.
    report->bindDataset(QStringLiteral("ffQuery2"), std::move(rows));
    return report;
}

} // namespace velmora
