/*
 * Turns payroll rows into a declaration's SGK grid, tax-notification grid, taxable-operation rows
 * and general data, and into list lines that carry the same 36 fields. Rows fetched by prefillRows
 * pass through tally, which sums them by wage group, and through sgkLineFields, which lays out the
 * line; the tallies then feed the tax-notification grid. taxableSums reads its own rows under the
 * report restriction, so its sums may cover other people than the tallies do. prefillDeclaration
 * fixes the order of the steps, with the exempt counts last because they replace cells written
 * along with the SGK rows. Amounts are rounded to whole kuruş before they are added and become
 * text at the end.
 */
#include "declarations/payroll_prefill.h"

#include "common/number_text.h"
#include "common/rounding.h"
#include "declarations/amounts.h"
#include "declarations/code_tables.h"
#include "declarations/editing.h"
#include "declarations/sgk_premium_xml.h"
#include "declarations/declaration_lists.h"
#include "payroll/minimum_wage_class.h"

#include <QHash>
#include <QSet>

namespace velmora::declarations {

namespace {

const QString kMoney = QStringLiteral("#,###.00");
const QString kCount = QStringLiteral("#,###");

QString t(const Row& r, const char* f) { return r.text(QString::fromLatin1(f)); }
QString money(std::int64_t kurus) { return formatKurus(kurus, kMoney); }
QString money(double v) { return formatKurus(toKurus(v), kMoney); }
QString count(int c) { return formatNumber(c, kCount); }

// The order by `bid` matters: registrationsApart keeps the first row of a repeated name, so it
// decides whose registration counts.
std::vector<Row> workplaces(const QSqlDatabase& db)
{
    return RowStore(db, QStringLiteral("isyeri")).list({}, {Order{QStringLiteral("bid")}});
}

// Only the class Minimum belongs here; Below and Above share the other group, whereas taxableSums
// keeps Below out of both its groups.
bool minimumGroup(const DeclarationRow& r, std::int64_t key)
{
    return payroll::minimumWageClass(r.yevmiye, key) == payroll::MinimumWageClass::Minimum;
}

// Adds one row to its wage group. Hazard-99 rows are tallied too, amounts included, which is why
// prefillRows asks for them.
void tally(PrefillTallies& t, const DeclarationRow& r, const PayrollDeclarationSetup& s, std::int64_t key)
{
    WageGroupTally& g = minimumGroup(r, key) ? t.minimum : t.other;
    ++g.rows;
    const qint64 cls = r.bos_integ3;
    // A row of class 1 or 3 raises the row and tax-exempt counts but adds nothing to the base, the
    // exemption, the income tax or the stamp tax. sgkLineFields marks the same two classes with
    // "Evet".
    const bool exempt = cls == 1 || cls == 3;
    if (exempt)
        ++g.taxExempt;
    if (isHazard99(r))
        ++g.hazard99;
    if (!exempt) {
        // Each column is rounded on its own before adding: 1000.50 and 200.25 give 100050 + 20025
        // = 120075 kuruş.
        g.taxBase += toKurus(r.gv_matrahi) + toKurus(r.ozel_indirim);
        g.taxExemption += toKurus(r.asgari_gecim_onceki_ay);
        g.incomeTax += toKurus(r.gelir_vergisi);
        g.stampTax += toKurus(r.damga_vergisi);
    }
    // Stands outside the exempt test, so a tax-exempt row with an `ozel_indirim` still adds its
    // stamp exemption.
    if (r.ozel_indirim > 0)
        g.stampExemption += toKurus(stampExemption(r, s.dv, s.asgariucret));
}

void writeGroup(Grid& g, int row, const WageGroupTally& w)
{
    // An empty group leaves its row as it was, so old figures would stay unless the grid is
    // cleared first; fillSgkRows and refillTaxNotice both do that.
    if (w.rows == 0)
        return;
    g.setCell(row, 1, count(w.rows));
    g.setCell(row, 2, count(w.taxExempt));
    g.setCell(row, 3, count(w.hazard99));
    g.setCell(row, 4, money(w.taxBase));
    g.setCell(row, 5, money(w.taxExemption));
    g.setCell(row, 6, money(w.incomeTax));
    g.setCell(row, 7, money(w.stampExemption));
    g.setCell(row, 8, money(w.stampTax));
}

// Grows the grid but never shrinks it, and renumbers only when rows were added.
void ensureRows(Grid& g, int rows)
{
    if (g.rowCount() < rows) {
        g.setRowCount(rows);
        g.numberRows();
    }
}

// The registration parts of the workplaces registered with SGK apart from the company, by
// name (the first workplace of a name counts, as the workplace declaration finds it).
QHash<QString, QStringList> registrationsApart(const PayrollDeclarationSetup& s)
{
    QHash<QString, QStringList> apart;
    QSet<QString> seen;
    for (const Row& w : workplaces(s.db)) {
        const QString name = t(w, "anaisyeri");
        if (seen.contains(name))
            continue;
        // Marked as seen before the registration is tested: when the first workplace of a name
        // shares the company's number, a later one of that name must not bring in another.
        seen.insert(name);
        if (registeredApart(w, s.company))
            apart.insert(name, registrationParts(w));
    }
    return apart;
}

// A person of the whole company goes under his own workplace's registration when it has one
// apart from the company's: its staff must never be declared under the company's number.
QStringList registrationOf(const DeclarationRow& r, const QStringList& company, const QHash<QString, QStringList>& apart)
{
    // An empty or unknown workplace name falls back to the parts passed as `company`. With an
    // empty map everybody gets those parts, which the workplace-by-workplace runs rely on.
    return apart.value(r.isyeri, company);
}

// A quarterly run is ordered by month unless the caller forces the document order; a monthly run
// goes by document and law either way.
std::vector<DeclarationRow> prefillRows(const PayrollDeclarationSetup& s, const DeclarationFilter& f, bool forceDocumentOrder)
{
    const RowOrder order = s.quarterly && !forceDocumentOrder ? RowOrder::ByMonth : RowOrder::ByDocumentAndLaw;
    return declarationRows(s.db, declarationMonths(s.month, s.quarterly), f, true, order);
}

} // namespace

// The order is that of fields 4 to 8 in sgkLineFields, which copies the parts by position, so both
// must change together.
QStringList registrationParts(const Row& r)
{
    return {t(r, "sskUNITEY"), t(r, "sskUNITEE"), t(r, "sskISYERISIRA"), t(r, "sskILKODU"), t(r, "sskARACI")};
}

// Index n holds field n + 1. Index 13 is never set, so field 14 stays empty in a list line. The
// two forms differ in the month they go by and in how they treat missing days.
QStringList sgkLineFields(const DeclarationRow& r, const QStringList& registration, const PayrollDeclarationSetup& s, SgkLineForm form)
{
    QStringList f(36);
    const bool grid = form == SgkLineForm::Grid;
    // A quarter's earlier rows carry the entries and exits of their own month.
    const WorkingPeriod own = grid ? WorkingPeriod::fromText(r.bordro_ay).value_or(s.month) : s.month;
    f[0] = s.natureText;
    f[1] = r.SSKbelgeturu;
    f[2] = r.SSKkanunno;
    // value(i) gives an empty text past the end, so a shorter list leaves fields blank instead of
    // failing.
    for (int i = 0; i < 5; ++i)
        f[3 + i] = registration.value(i);
    f[8] = r.ssk_sicil_no;
    f[9] = r.tc_kimlik_no;
    f[10] = r.personel_adi;
    f[11] = r.personel_soyadi;
    if (r.ssk_gun) // the stored whole number, empty when none is stored
        f[12] = QString::number(*r.ssk_gun);
    const BonusSplit split = splitBonus(r.toplam_brut_ucret, r.ikramiye, r.ssk_matrahi, s.ceiling);
    f[14] = money(split.wage);
    f[15] = money(split.bonus);
    // The "ddmm" text is cut in two: 5 March gives "0503", so "05" and "03". A date outside the
    // month gives an empty text, and both of its fields stay blank.
    const QString in = dayMonthIn(r.giris_tarihi, own);
    const QString out = dayMonthIn(r.cikis_tarihi, own);
    f[16] = in.left(2);
    f[17] = in.mid(2);
    f[18] = out.left(2);
    f[19] = out.mid(2);
    f[20] = r.istencikisnedeni;
    const qint64 missing = r.ucretsizizin.value_or(0);
    const QString& reason = r.eksikgunnedeni;
    if (grid) {
        // The grid names days and reason only when days are missing and fewer than 30 SGK days are
        // stored; an empty day count reads as 0 and passes.
        if (missing > 0 && r.ssk_gun.value_or(0) < 30) {
            f[21] = QString::number(missing);
            f[22] = reason;
        }
        // Tested apart from the SGK days: with 30 SGK days, 2 missing days and reason "01" the
        // flag is set while the two fields above stay blank.
        if (missing > 0 && (reason == QLatin1String("01") || reason == QLatin1String("12")))
            f[24] = QStringLiteral("Evet");
    } else {
        // The list form writes the day count even when it is 0, and one missing day sets the flag
        // whatever the reason.
        f[21] = QString::number(missing);
        f[22] = reason;
        f[24] = missing > 0 ? QStringLiteral("Evet") : QString();
    }
    f[23] = r.muh_kodu;
    f[25] = QStringLiteral("A");
    // The text is year then month: "202403" gives "03" and "2024". In the grid each row keeps its
    // own month, so a quarter shows all three.
    const QString period = grid ? r.bordro_ay : s.month.text();
    f[26] = period.mid(4, 2);
    f[27] = period.left(4);
    const qint64 cls = r.bos_integ3;
    f[28] = (cls == 1 || cls == 3) ? QStringLiteral("Evet") : QStringLiteral("Hayır");
    f[29] = money(toKurus(r.gv_matrahi) + toKurus(r.ozel_indirim));
    switch (r.sakat) {
    case 1: f[30] = QStringLiteral("80"); break;
    case 2: f[30] = QStringLiteral("60"); break;
    case 3: f[30] = QStringLiteral("40"); break;
    // A 0, which is also how an empty column reads, leaves the field blank.
    default: break;
    }
    // The sum of the next two fields: 150.00 income tax and 50.00 exemption give 200.00. Rounding
    // both before adding keeps the three fields in agreement.
    f[31] = money(toKurus(r.gelir_vergisi) + toKurus(r.asgari_gecim_onceki_ay));
    f[32] = money(r.asgari_gecim_onceki_ay);
    f[33] = money(r.gelir_vergisi);
    f[34] = money(stampExemption(r, s.dv, s.asgariucret));
    f[35] = money(r.damga_vergisi);
    return f;
}

// Clears the tax-notification grid but not the SGK grid, so leftover SGK rows have to be removed
// by the caller beforehand.
PrefillTallies fillSgkRows(Declaration& d, const PayrollDeclarationSetup& s, int scope)
{
    d.clearTaxNotice();
    PrefillTallies tallies;
    const std::int64_t key = payroll::minimumDailyWageKey(s.asgariucret);
    // Shared by all calls of `write`, so the rows of one workplace follow directly below those of
    // the one before.
    int next = d.sgk.firstDataRow();
    auto write = [&](const std::vector<DeclarationRow>& rows, const QStringList& parts, const QHash<QString, QStringList>& apart) {
        // Counts every fetched row, hazard-99 ones included, so it is an upper bound. With `next`
        // at 1 and 10 rows it asks for 12, while the last row written is at most index 10.
        ensureRows(d.sgk, static_cast<int>(rows.size()) + next + 1);
        for (const DeclarationRow& r : rows) {
            // Comes before the hazard test: a hazard-99 row must reach the tax-notification
            // tallies though it gets no grid line and is left out of the two wage counts below.
            tally(tallies, r, s, key);
            if (isHazard99(r))
                continue;
            ++(minimumGroup(r, key) ? tallies.minimumWageCount : tallies.otherWageCount);
            const QStringList f = sgkLineFields(r, registrationOf(r, parts, apart), s, SgkLineForm::Grid);
            for (int c = 0; c < f.size(); ++c)
                if (c != 13) // column 14 is not written
                    d.sgk.setCell(next, c + 1, f[c]);
            ++next;
        }
    };
    if (scope == 2) {
        for (const Row& w : workplaces(s.db)) {
            DeclarationFilter f = s.filter;
            f.workplaceOn = true;
            f.workplace = t(w, "anaisyeri");
            // Document order is forced, so a quarterly run does not sort a workplace's rows by
            // month. The empty map keeps everyone under this workplace's registration.
            write(prefillRows(s, f, true), registrationParts(w), {});
        }
    } else {
        DeclarationFilter f = s.filter;
        // The whole company is meant, so a workplace chosen on the tab must not narrow the rows;
        // the tab's other restrictions stay.
        f.workplaceOn = false;
        write(prefillRows(s, f, false), registrationParts(s.company), registrationsApart(s));
    }
    d.minimumWageCount = tallies.minimumWageCount;
    d.otherWageCount = tallies.otherWageCount;
    writeTaxNotice(d, tallies);
    return tallies;
}

void writeTaxNotice(Declaration& d, const PrefillTallies& t)
{
    writeGroup(d.taxNotice, 2, t.minimum);
    writeGroup(d.taxNotice, 3, t.other);
}

// Tallies the same rows as the company scope of fillSgkRows, but leaves the two wage counts of the
// declaration alone. The exempt counts must follow writeTaxNotice, which fills the same column.
PrefillTallies refillTaxNotice(Declaration& d, const PayrollDeclarationSetup& s, const payroll::SeveranceNoticeTotals& severance)
{
    d.clearTaxNotice();
    PrefillTallies tallies;
    const std::int64_t key = payroll::minimumDailyWageKey(s.asgariucret);
    DeclarationFilter f = s.filter;
    f.workplaceOn = false;
    for (const DeclarationRow& r : prefillRows(s, f, false))
        tally(tallies, r, s, key);
    writeTaxNotice(d, tallies);
    writeExemptCounts(d, tallies, severance);
    return tallies;
}

void writeExemptCounts(Declaration& d, const PrefillTallies& t, const payroll::SeveranceNoticeTotals& severance)
{
    const payroll::SeveranceNoticeMonth& m = severance.months[0];
    // The new count replaces the cell rather than adding to it, so a second call changes nothing.
    // Off the minimum, 4 hazard-99 rows, 5 severances with 2 at the minimum and 1 notice with none
    // give 4 + 3 + 1 = 8.
    const int atMinimum = t.minimum.hazard99 + m.severanceAtMinimum + m.noticeAtMinimum;
    const int offMinimum = t.other.hazard99 + (m.severanceCount - m.severanceAtMinimum) + (m.noticeCount - m.noticeAtMinimum);
    if (atMinimum > 0)
        d.taxNotice.setCell(2, 3, count(atMinimum));
    if (offMinimum > 0)
        d.taxNotice.setCell(3, 3, count(offMinimum));
}

TaxableSums taxableSums(const PayrollDeclarationSetup& s)
{
    TaxableSums sum;
    const std::int64_t key = payroll::minimumDailyWageKey(s.asgariucret);
    for (const WorkingPeriod& m : declarationMonths(s.month, s.quarterly)) {
        // Only these columns are read and the others stay empty, so a rule below that needs
        // another column must add it here first.
        static const QStringList sums{QStringLiteral("toplam_brut_ucret"), QStringLiteral("gelir_vergisi"), QStringLiteral("damga_vergisi"),
                                      QStringLiteral("gv_matrahi"), QStringLiteral("ozel_indirim"), QStringLiteral("yevmiye"),
                                      QStringLiteral("tehlike_derecesi")};
        for (const DeclarationRow& r : selectDeclarationRows(s.db, s.reportRestriction.where(m), {}, sums)) {
            const std::int64_t base = toKurus(r.gv_matrahi) + toKurus(r.ozel_indirim);
            const std::int64_t gross = toKurus(r.toplam_brut_ucret), tax = toKurus(r.gelir_vergisi);
            const std::int64_t stamp = toKurus(r.damga_vergisi);
            // The base is in kuruş, so it must exceed 0.01. The row still goes on to the class
            // sums below, which is why fillTaxableRows takes part of these sums out of code 011
            // again.
            if (isHazard99(r) && base > 1) {
                sum.exemptGross += gross;
                sum.exemptTax += tax;
                // 5000 kuruş is a daily wage of 50.00; exactly 50.00 does not count as above.
                if (toKurus(r.yevmiye) > 5000) {
                    sum.exemptAboveGross += gross;
                    sum.exemptAboveTax += tax;
                }
            }
            if (base <= 0)
                continue;
            sum.tbrutto += gross;
            sum.dvto += stamp;
            switch (payroll::minimumWageClass(r.yevmiye, key)) {
            case payroll::MinimumWageClass::Minimum:
                sum.aGross += gross, sum.aTax += tax, sum.aStamp += stamp;
                break;
            case payroll::MinimumWageClass::Above:
                sum.bGross += gross, sum.bTax += tax, sum.bStamp += stamp;
                break;
            // Such a row is in `tbrutto` and `dvto` only, and comes back as the rest in
            // fillTaxableRows.
            case payroll::MinimumWageClass::Below: break;
            }
        }
    }
    return sum;
}

void fillTaxableRows(Declaration& d, const PayrollDeclarationSetup& s, const payroll::SeveranceNoticeTotals& severance)
{
    const TaxableSums sum = taxableSums(s);
    std::int64_t severanceSum = 0, noticeSum = 0, noticeTax = 0, compStamp = 0;
    for (const payroll::SeveranceNoticeMonth& m : severance.months) {
        severanceSum += toKurus(m.severance);
        noticeSum += toKurus(m.notice);
        noticeTax += toKurus(m.noticeIncomeTax);
        compStamp += toKurus(m.severanceStamp) + toKurus(m.noticeStamp);
    }
    // What the two groups leave over, from rows of the class Below: a total of 10000 with groups
    // of 6000 and 3000 leaves 1000.
    const std::int64_t restGross = sum.tbrutto - (sum.aGross + sum.bGross);
    const std::int64_t restStamp = sum.dvto - (sum.aStamp + sum.bStamp);

    Grid& g = d.taxable;
    // Reuses the row that already has the code, so a repeated fill overwrites instead of adding a
    // second one. An amount passed as nullopt leaves its cell untouched.
    auto place = [&g](const QString& code, std::optional<std::int64_t> gross, std::optional<std::int64_t> tax) {
        int row = -1;
        for (int r = g.firstDataRow(); r < g.rowCount() && row < 0; ++r)
            if (g.cell(r, 0) == code)
                row = r;
        // A row whose code is shorter than three characters counts as free. The `row < 0`
        // condition skips this search when the code was found above.
        for (int r = g.firstDataRow(); r < g.rowCount() && row < 0; ++r)
            if (g.cell(r, 0).size() < 3)
                row = r;
        if (row < 0) {
            g.appendRow();
            row = g.rowCount() - 1;
        }
        g.setCell(row, 0, code);
        if (gross)
            g.setCell(row, 1, money(*gross));
        if (tax)
            g.setCell(row, 2, money(*tax));
    };
    // Takes out the exempt sums up to a daily wage of 50.00, which code 014 carries: 100000 less
    // (30000 - 10000) leaves 80000 kuruş.
    if (sum.aGross > 0)
        place(QStringLiteral("011"), sum.aGross - (sum.exemptGross - sum.exemptAboveGross), sum.aTax - (sum.exemptTax - sum.exemptAboveTax));
    if (sum.bGross > 0)
        place(QStringLiteral("012"), sum.bGross, sum.bTax);
    // The tax of 0 is written as an amount, unlike a nullopt.
    if (severanceSum > 0)
        place(QStringLiteral("013"), severanceSum, 0);
    if (sum.exemptGross > 0)
        place(QStringLiteral("014"), sum.exemptGross, sum.exemptTax);
    if (noticeSum > 0)
        place(QStringLiteral("015"), noticeSum, noticeTax);
    const payroll::SeveranceNoticeMonth& now = severance.months[0];
    if (sum.bGross + sum.aGross + restGross + toKurus(now.severance) + toKurus(now.notice) > 0)
        place(QStringLiteral("302"), std::nullopt, std::nullopt); // its amounts come from the totals
    // The three parts add up to `dvto` again, so the stamp tax of the class Below is included.
    d.ucretDv = money(sum.aStamp + sum.bStamp + restStamp);
    d.tazminatDv = money(compStamp);
    d.periodType = kPeriodTypes[s.quarterly ? 1 : 0];
}

// An empty company field leaves the declaration's present value standing; a filled one goes to
// both `vs` and `bdvs`.
void fillGeneral(Declaration& d, const PayrollDeclarationSetup& s)
{
    const QString tc = t(s.company, "TCKimlik_no"), vergi = t(s.company, "vergino"), tel = t(s.company, "tel1");
    if (!tc.isEmpty())
        d.vs.tc = d.bdvs.tc = tc;
    if (!vergi.isEmpty())
        d.vs.vergi = d.bdvs.vergi = vergi;
    // The edit holds the ten digits without the trunk 0 ("02826540000" -> "2826540000").
    if (!tel.isEmpty())
        d.vs.telefon = d.bdvs.telefon = telephoneDigits(tel);
    // The company card's tax office, by its name or code in the tax office list.
    if (const QString office = t(s.company, "vergidairesi"); !office.isEmpty()) {
        const auto offices = readCodeTableFile(codeTablePath(CodeTable::TaxOffices));
        if (const auto found = offices ? findTaxOffice(*offices, office) : std::nullopt) {
            d.taxOfficeName = found->name;
            d.taxOfficeProvince = found->province;
            d.taxOfficeCode = found->code;
        } else {
            // When the list is unavailable or lacks the office, the company's own text serves as
            // the name, and province and code keep what they held.
            d.taxOfficeName = office;
        }
    }
    d.month = s.month.monthName();
    d.year = QString::number(s.month.year());
}

PrefillTallies prefillDeclaration(Declaration& d, const PayrollDeclarationSetup& s, int scope,
                                  const payroll::SeveranceNoticeTotals& severance)
{
    fillGeneral(d, s);
    // Must come before fillSgkRows, which writes from the first data row and would leave longer
    // old content below.
    d.clearSgk();
    const PrefillTallies tallies = fillSgkRows(d, s, scope);
    fillTaxableRows(d, s, severance);
    writeExemptCounts(d, tallies, severance);
    return tallies;
}

// Covers the working month alone, even for a quarterly setup, and changes no declaration.
QStringList payrollSgkListLines(const PayrollDeclarationSetup& s, bool everyWorkplace)
{
    QStringList out;
    auto write = [&](const DeclarationFilter& f, const QStringList& parts, const QHash<QString, QStringList>& apart) {
        for (const DeclarationRow& r : declarationRows(s.db, {s.month}, f, false, RowOrder::ByDocumentAndLaw))
            out << listLine(sgkLineFields(r, registrationOf(r, parts, apart), s, SgkLineForm::List));
    };
    DeclarationFilter f = s.filter;
    if (everyWorkplace) {
        for (const Row& w : workplaces(s.db)) {
            f.workplaceOn = true;
            f.workplace = t(w, "anaisyeri");
            write(f, registrationParts(w), {});
        }
    } else {
        f.workplaceOn = false;
        write(f, registrationParts(s.company), registrationsApart(s));
    }
    return out;
}

} // namespace velmora::declarations
