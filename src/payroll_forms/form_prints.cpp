/*
 * Prepares the withholding, notification, premium and missing-days forms for printing. Each
 * prepare function works out its main figures before opening a named template, then binds
 * datasets, writes single memos by name and hands the report over in a PreparedForm. The result
 * has no report when the template does not open, and carries a message when an input is missing or
 * the list is empty. Withholding amounts travel as whole kuruş and turn into lira only on their
 * way to the page. Memo names belong to a template, so the same name can hold different things on
 * different forms.
 */
#include "payroll_forms/form_prints.h"
#include "common/prompter.h"

#include "common/rounding.h"
#include "payroll_forms/missing_days.h"
#include "payroll_reports/month_totals.h"
#include "payroll_reports/payroll_prints.h"
#include "payroll_reports/report_header.h"
#include "reporting/display_format.h"
#include "reporting/report.h"
#include "reporting/row_source.h"

#include <QLocale>
#include <set>

namespace velmora::payroll_forms {

namespace {

using payroll_reports::HeaderInput;
using payroll_reports::HeaderMemos;

QString money(double v) { return reporting::formatValue(reporting::Value::number(v), QStringLiteral("#,###.00")); }

// Rows as a report dataset; the fields are every field any row has, plus `extra`.
std::shared_ptr<reporting::MemoryTable> rowsTable(const std::vector<Row>& rows, const QStringList& extra = {})
{
    // Rows need not have the same fields, so the names are collected over all of them in the order
    // first met. `seen` keeps a name from becoming two columns. With no rows the table has just
    // the `extra` fields, which therefore exist for the template even then.
    QStringList fields;
    std::set<QString> seen;
    for (const Row& r : rows)
        for (const QString& name : r.toMap().keys())
            if (seen.insert(name).second)
                fields << name;
    for (const QString& e : extra)
        if (seen.insert(e).second)
            fields << e;
    auto t = std::make_shared<reporting::MemoryTable>(fields);
    for (const Row& r : rows) {
        std::vector<QVariant> v;
        // Read through the common field list rather than the row's own map, so each value lands
        // under its field whatever the row holds.
        for (const QString& f : fields)
            v.push_back(r.value(f));
        t->addRow(std::move(v));
    }
    return t;
}

std::shared_ptr<reporting::MemoryTable> oneRow(const std::vector<std::pair<QString, QVariant>>& values)
{
    // Names and values grow together, so the single row always matches its fields.
    QStringList fields;
    std::vector<QVariant> v;
    for (const auto& [k, x] : values) {
        fields << k;
        v.push_back(x);
    }
    auto t = std::make_shared<reporting::MemoryTable>(fields);
    t->addRow(std::move(v));
    return t;
}

// For display at the end of a calculation: 123456 becomes 1234.56. Sums stay in kuruş before this.
double lira(std::int64_t kurus) { return double(kurus) / 100.0; }

// The A or B columns of a group ("AIToplam", "AToplam" ...).
std::shared_ptr<reporting::MemoryTable> groupTable(const QString& p, const WageGroupSums& s)
{
    // The prefix makes the field names, so "A" gives AIToplam and "B" gives BIToplam. The two
    // groups can then share this function while the template reads them from separate datasets.
    // Head counts go in as they are, amounts through lira().
    return oneRow({{p + QStringLiteral("IToplam"), s.count},
                   {p + QStringLiteral("Toplam"), lira(s.gross)},
                   {p + QStringLiteral("IEToplam"), s.men},
                   {p + QStringLiteral("IKToplam"), s.women},
                   {p + QStringLiteral("ISToplam"), s.disabled},
                   {p + QStringLiteral("IVMEToplam"), s.taxExemptMen},
                   {p + QStringLiteral("IVMKToplam"), s.taxExemptWomen},
                   {p + QStringLiteral("IVMSToplam"), s.taxExemptDisabled},
                   {p + QStringLiteral("ISMEToplam"), s.sgkExemptMen},
                   {p + QStringLiteral("ISMKToplam"), s.sgkExemptWomen},
                   {p + QStringLiteral("ISMSToplam"), s.sgkExemptDisabled},
                   {p + QStringLiteral("BrutHakTop"), lira(s.earned)},
                   {p + QStringLiteral("GVMatTop"), lira(s.taxBase)},
                   {p + QStringLiteral("GVTop"), lira(s.incomeTax)},
                   {p + QStringLiteral("DVTop"), lira(s.stampTax)}});
}

// The restriction comes apart from the settings because it is not always theirs: the notification
// lists pass an empty one, and the premium documents a copy with the retired box off.
HeaderInput headerInput(const FormSettings& s, const payroll::BordroRestriction& restriction)
{
    return HeaderInput{s.db, s.companyCode, s.month, restriction, s.reportDate, s.showPreparer};
}

// The six memos have a fixed order: workers, gross, earned, tax base, income tax, stamp tax. A
// caller that lists them in another order prints amounts in the wrong boxes without any failure.
void writeLine(reporting::Report& r, const WithholdingLine& l, const std::array<const char*, 6>& memos)
{
    r.setMemoText(QString::fromLatin1(memos[0]), formsCount(l.workers));
    const std::int64_t amounts[] = {l.gross, l.earned, l.taxBase, l.incomeTax, l.stampTax};
    for (int i = 0; i < 5; ++i)
        r.setMemoText(QString::fromLatin1(memos[size_t(i + 1)]), money(lira(amounts[i])));
}

// The `below` group has no dataset of its own like the A and B groups, so its figures are written
// straight into memos. formsAmount takes the kuruş directly, without lira().
void writeBelow(reporting::Report& r, const WithholdingLine& l)
{
    r.setMemoText(QStringLiteral("Memo38"), formsCount(l.workers));
    const std::pair<const char*, std::int64_t> amounts[] = {
        {"Memo41", l.gross}, {"Memo46", l.earned}, {"Memo47", l.taxBase}, {"Memo48", l.incomeTax}, {"Memo49", l.stampTax}};
    for (const auto& [m, v] : amounts)
        r.setMemoText(QString::fromLatin1(m), formsAmount(v));
}

// The SGK registry memos and address of the forms: the restricted workplace's when it is found,
// else the company's. Values reach the memos only through the bound datasets.
void writeRegistry(reporting::Report& r, const FormSettings& s, const payroll::BordroRestriction& restriction, const QString& addressMemo)
{
    static const char* memos[] = {"Memo98", "Memo100", "Memo120", "Memo121", "Memo123", "Memo125", "Memo127", "Memo129", "Memo131"};
    static const char* fields[] = {"sskM", "sskISKOLU", "sskUNITEY", "sskUNITEE", "sskISYERISIRA", "sskILKODU", "sskILCE", "sskKONTROL", "sskARACI"};
    // The two arrays are read in step: memo i shows field i, so an entry added to one needs its
    // partner in the other, and the loop's 9 has to follow.
    const auto workplace = payroll_reports::restrictedWorkplace(s.db, restriction);
    const QString ds = workplace ? payroll_reports::kWorkplaceDataset : payroll_reports::kCompanyDataset;
    // The memo receives an expression such as [dataset."sskM"], not the value, so the chosen
    // dataset must be bound by the time the report is built. Both callers run bindCompany first.
    for (int i = 0; i < 9; ++i)
        r.setMemoExpressionText(QString::fromLatin1(memos[i]), QStringLiteral("[%1.\"%2\"]").arg(ds, QString::fromLatin1(fields[i])));
    r.setMemoExpressionText(addressMemo, workplace ? QStringLiteral("[isyeriF.isyeriTable.\"Adres\"]\r[isyeriF.isyeriTable.\"Adres2\"]")
                                                   : QStringLiteral("[girisF.ffTable1.\"adres\"]\r[girisF.ffTable1.\"ilce\"] / [girisF.ffTable1.\"il\"]"));
}

void bindCompany(reporting::Report& r, const FormSettings& s, const payroll::BordroRestriction& restriction)
{
    // For forms that write their own headings: the title memo's name is cleared and an empty title
    // passed along.
    HeaderMemos none;
    none.title.clear();
    payroll_reports::applyHeader(r, none, headerInput(s, restriction), {});
}

} // namespace

QString monthlyWithholdingHeading(const WorkingPeriod& month, const payroll::BordroRestriction& r)
{
    // One checked box is enough for a heading, even if its restriction turns out not to be on.
    // Then just the month is shown, without any name after it.
    if (!r.workplaceChecked && !r.departmentChecked && !r.retiredChecked)
        return {};
    // With workplace "Depo" and department "Merkez" on, January 2025 gives "AYLIK MUHTASAR RAPORU
    // Ocak/2025 - Depo - Merkez".
    QString out = QStringLiteral("AYLIK MUHTASAR RAPORU ") + month.monthName() + u'/' + QString::number(month.year());
    if (r.workplaceOn())
        out += QStringLiteral(" - ") + r.workplace;
    if (r.departmentOn())
        out += QStringLiteral(" - ") + r.department;
    // Tested by box and text here, whereas restrictedRowsText asks retiredOn().
    if (r.retiredChecked && !r.retired.isEmpty())
        out += QStringLiteral(" - ") + r.retired;
    return out;
}

QString restrictedRowsText(const payroll::BordroRestriction& r)
{
    // Collecting the parts first puts the separator only between them: workplace "Depo" alone
    // gives "İşyeri: Depo", and no restriction gives an empty text. The retired choice goes in
    // without a label.
    QStringList parts;
    if (r.workplaceOn())
        parts << QStringLiteral("İşyeri: ") + r.workplace;
    if (r.departmentOn())
        parts << QStringLiteral("Bölüm: ") + r.department;
    if (r.retiredOn())
        parts << r.retired;
    return parts.join(QStringLiteral(" - "));
}

PreparedForm prepareMonthlyWithholding(const FormSettings& s, MonthlySplit* splitOut, payroll::SeveranceNoticeMonth* severanceOut)
{
    PreparedForm out;
    out.templateName = QStringLiteral("frReport5");
    const MonthlySplit split = grupRAP(s.db, s.month, s.restriction, s.minimumWage);
    // Severance and notice from the same rows as the wages: the restricted ones, else the company's.
    const auto sn = payroll::KidemIhbarBul(s.db, s.month, false, s.minimumWage, s.restriction).months[0];
    // Filled before the template is opened, so a caller gets the figures even when no report comes
    // back. Either pointer may be null.
    if (splitOut)
        *splitOut = split;
    if (severanceOut)
        *severanceOut = sn;
    auto r = reporting::Report::open(payroll_reports::kReportWindow, out.templateName);
    if (!r)
        return out;
    r->bindDataset(payroll_reports::kTotalsDataset, split.totals.table());
    // The minimum-wage group feeds the A fields and the group above it the B fields. Prefix and
    // dataset name go together: swapping one alone leaves the template's field names unmatched.
    r->bindDataset(QStringLiteral("rapor4Query"), groupTable(QStringLiteral("A"), split.minimum));
    r->bindDataset(QStringLiteral("rapor3Query"), groupTable(QStringLiteral("B"), split.above));
    HeaderMemos memos;
    memos.logoLabels = {QStringLiteral("Memo52"), QStringLiteral("Memo54"), QStringLiteral("Memo55"), QStringLiteral("Memo56")};
    memos.address = QStringLiteral("AdresMemo");
    memos.sgk = QStringLiteral("SgkMemo");
    memos.preparer = {QStringLiteral("PreparerMemo"), QStringLiteral("ApproverMemo")};
    memos.date = QStringLiteral("Memo19");
    payroll_reports::applyHeader(*r, memos, headerInput(s, s.restriction), monthlyWithholdingHeading(s.month, s.restriction));
    writeBelow(*r, split.below);
    // The severance and notice figures are joined with the wage totals here, once, so the four
    // printed lines come from the same numbers.
    const MonthlyReportRows rows = monthlyReportRows(split.totals, sn);
    // The lists follow writeLine's order. In the total line, for instance, Memo40 takes the
    // workers, Memo42 the gross and Memo34 the stamp tax, although 34 is the lowest number.
    writeLine(*r, rows.severance, {"Memo82", "Memo83", "Memo84", "Memo85", "Memo86", "Memo87"});
    writeLine(*r, rows.notice, {"Memo90", "Memo91", "Memo92", "Memo93", "Memo94", "Memo95"});
    writeLine(*r, rows.payments, {"Memo98", "Memo99", "Memo100", "Memo101", "Memo102", "Memo103"});
    writeLine(*r, rows.total, {"Memo40", "Memo42", "Memo43", "Memo44", "Memo45", "Memo34"});
    out.report = std::move(r);
    return out;
}

PreparedForm prepareThreeMonthWithholding(const FormSettings& s)
{
    PreparedForm out;
    out.templateName = QStringLiteral("frReport12");
    // The result holds three months of head counts for the columns of the form, while its amounts
    // are given as sums for the `minimum`, `above`, `below` and `total` parts.
    const ThreeMonthSplit q = grupRAP3(s.db, s.month, s.restriction, s.minimumWage);
    auto r = reporting::Report::open(payroll_reports::kReportWindow, out.templateName);
    if (!r)
        return out;
    r->bindDataset(QStringLiteral("rapor4Query"), groupTable(QStringLiteral("A"), q.minimum));
    r->bindDataset(QStringLiteral("rapor3Query"), groupTable(QStringLiteral("B"), q.above));
    const auto allowance = payroll_reports::allowanceTotals(s.db, s.month, s.restriction);
    r->bindDataset(QStringLiteral("asgariTopQuery"), oneRow({{QStringLiteral("asgarigecimindirimito"), allowance.asgarigecimindirimito},
                                                            {QStringLiteral("agigelirvergisito"), allowance.agigelirvergisito}}));
    HeaderMemos memos;
    memos.logoLabels = {QStringLiteral("Memo64"), QStringLiteral("Memo66"), QStringLiteral("Memo67"), QStringLiteral("Memo68")};
    memos.address = QStringLiteral("AdresMemo");
    memos.sgk = QStringLiteral("SgkMemo");
    memos.preparer = {QStringLiteral("PreparerMemo"), QStringLiteral("ApproverMemo")};
    memos.date = QStringLiteral("Memo19");
    // The form's own line goes into Memo1 below instead of a header title.
    memos.title.clear();
    payroll_reports::applyHeader(*r, memos, headerInput(s, s.restriction), {});
    r->setMemoText(QStringLiteral("Memo1"), declarationPlaceLine(s.restriction));
    r->setMemoText(QStringLiteral("Memo22"), declarationYearsText(s.month));
    r->setMemoText(QStringLiteral("Memo32"), declarationMonthsText(s.month));
    // The quarter's three months.
    r->setFilePeriod(contentPeriodText({q.months[0].month, q.months[2].month}));
    // One memo name per month in each array, first month first. These names follow no pattern,
    // unlike the numbered ones written by `put`.
    const char* captions[] = {"Memo50", "Memo51", "Memo53"};
    const char* aCounts[] = {"Memo9", "Memo54", "Memo58"};
    const char* bCounts[] = {"Memo14", "Memo56", "Memo60"};
    const char* belowCounts[] = {"Memo38", "Memo57", "Memo61"};
    const char* workerTotals[] = {"Memo40", "Memo55", "Memo59"};
    for (size_t i = 0; i < 3; ++i) {
        const MonthGroups& g = q.months[i];
        const QString k = QString::number(i + 1);
        r->setMemoText(QString::fromLatin1(captions[i]), g.month.monthName());
        r->setMemoText(QString::fromLatin1(aCounts[i]), formsCount(g.minimum.count));
        r->setMemoText(QString::fromLatin1(bCounts[i]), formsCount(g.above.count));
        r->setMemoText(QString::fromLatin1(belowCounts[i]), formsCount(g.below.count));
        // The three groups together are the month's workers: 4 at the minimum, 10 above and 1
        // below print as 15.
        r->setMemoText(QString::fromLatin1(workerTotals[i]), formsCount(g.minimum.count + g.above.count + g.below.count));
        // The month's number ends the memo name, so MemoAIET becomes MemoAIET1, MemoAIET2 and
        // MemoAIET3 over the loop.
        const auto put = [&](const QString& name, int v) { r->setMemoText(name + k, formsCount(v)); };
        put(QStringLiteral("MemoAIET"), g.minimum.men);
        put(QStringLiteral("MemoAIKT"), g.minimum.women);
        put(QStringLiteral("MemoAIST"), g.minimum.disabled);
        put(QStringLiteral("MemoBIET"), g.above.men);
        put(QStringLiteral("MemoBIKT"), g.above.women);
        put(QStringLiteral("MemoBIST"), g.above.disabled);
        // Despite the B in the name, the exempt counts from here on cover both groups: 2 exempt
        // men in A and 3 in B print as 5. The `below` group is not part of them.
        put(QStringLiteral("MemoBIVMET"), g.minimum.taxExemptMen + g.above.taxExemptMen);
        put(QStringLiteral("MemoBIVMKT"), g.minimum.taxExemptWomen + g.above.taxExemptWomen);
        put(QStringLiteral("MemoBIVMST"), g.minimum.taxExemptDisabled + g.above.taxExemptDisabled);
        put(QStringLiteral("MemoBISMET"), g.minimum.sgkExemptMen + g.above.sgkExemptMen);
        put(QStringLiteral("MemoBISMKT"), g.minimum.sgkExemptWomen + g.above.sgkExemptWomen);
        put(QStringLiteral("MemoBISMST"), g.minimum.sgkExemptDisabled + g.above.sgkExemptDisabled);
    }
    // Unlike the monthly form, the amounts go through formsAmount, which takes kuruş. Passing them
    // through lira() first would make them a hundred times too small.
    const std::pair<const char*, std::int64_t> total[] = {{"Memo42", q.total.gross},
                                                          {"Memo43", q.total.earned},
                                                          {"Memo44", q.total.taxBase},
                                                          {"Memo45", q.total.incomeTax},
                                                          {"Memo34", q.total.stampTax}};
    for (const auto& [m, v] : total)
        r->setMemoText(QString::fromLatin1(m), formsAmount(v));
    const std::pair<const char*, std::int64_t> below[] = {{"Memo41", q.below.gross},
                                                          {"Memo46", q.below.earned},
                                                          {"Memo47", q.below.taxBase},
                                                          {"Memo48", q.below.incomeTax},
                                                          {"Memo49", q.below.stampTax}};
    for (const auto& [m, v] : below)
        r->setMemoText(QString::fromLatin1(m), formsAmount(v));
    out.report = std::move(r);
    return out;
}

PreparedForm prepareEkList(const FormSettings& s, EkListKind kind)
{
    PreparedForm out;
    out.templateName = kind == EkListKind::Hires ? QStringLiteral("frReport15") : QStringLiteral("frReport16");
    const auto persons = ekListPersons(s.db, kind, s.month);
    // An empty list ends here with a message and without opening a template. `error` is left
    // alone, which sets this apart from the failures in preparePremiumDocument.
    if (persons.empty()) {
        out.message = kind == EkListKind::Hires ? kMsgNoHires : kMsgNoLeavers;
        return out;
    }
    auto r = reporting::Report::open(payroll_reports::kReportWindow, out.templateName);
    if (!r)
        return out;
    r->bindDataset(kEkListDataset, ekListTable(persons));
    // An empty restriction, because the list takes cards from the whole company and its header
    // should not name a single workplace.
    bindCompany(*r, s, {});
    r->setMemoText(QStringLiteral("Memo32"), s.reportDate.toString(QStringLiteral("dd.MM.yyyy")));
    out.report = std::move(r);
    return out;
}

PreparedForm preparePremiumDocument(const FormSettings& s, bool ek9)
{
    PreparedForm out;
    out.templateName = ek9 ? QStringLiteral("ReportEk9") : QStringLiteral("frReport7");
    // Hazard class and rates are both needed for the calculation, so they are checked before any
    // reading of rows. Each failure sets a message and `error` and returns without a report.
    const auto hazard = parseHazardClass(s.hazardText);
    if (!hazard) {
        out.message = hazardClassMessage(s.hazardText);
        out.error = true;
        return out;
    }
    if (!s.rates) {
        out.message = QStringLiteral("Bu ay için prim oranları bulunamadı.");
        out.error = true;
        return out;
    }
    // The documents follow the workplace and department restrictions, not the retired one.
    payroll::BordroRestriction restriction = s.restriction;
    // Changed on a copy, which is then used for the rows, the header and the registry memos alike,
    // so that all three speak of the same selection.
    restriction.retiredChecked = false;
    const PremiumDocument d = premiumDocument(s.db, s.month, restriction, *hazard, *s.rates);
    auto r = reporting::Report::open(payroll_reports::kReportWindow, out.templateName);
    if (!r)
        return out;
    std::vector<Row> rows = d.rows;
    for (Row& row : rows) {
        // The divisor is 30 in every month, whatever its length or the days worked: a gross of
        // 4500 gives 150 a day.
        row.set(QStringLiteral("gunlukucret"), row.number(QStringLiteral("brut_ucreti")) / 30);
        row.set(QStringLiteral("giris_tarihiR"), hireDateInMonthValue(row, s.month));
    }
    // The two added fields are named again so that the dataset has them even when the document has
    // no rows.
    r->bindDataset(QStringLiteral("rapor1Query"), rowsTable(rows, {QStringLiteral("gunlukucret"), QStringLiteral("giris_tarihiR")}));
    const PremiumGroup& g = d.totals;
    r->bindDataset(QStringLiteral("ffQuery5"),
                   oneRow({{QStringLiteral("sskmatto"), g.sskmatto}, {QStringLiteral("izintut"), g.izintut},
                           {QStringLiteral("ucizinucrettop"), g.ucizinucrettop}, {QStringLiteral("ssktop"), g.ssktop},
                           {QStringLiteral("sayitop"), g.sayitop}, {QStringLiteral("sskgunto"), g.sskgunto},
                           {QStringLiteral("isciktop"), g.isciktop}, {QStringLiteral("ucizinguntop"), g.ucizinguntop},
                           {QStringLiteral("uciziniscisay"), g.uciziniscisay}, {QStringLiteral("ucretsizguntop"), g.ucretsizguntop},
                           {QStringLiteral("ucretsizsayi"), g.ucretsizsayi}, {QStringLiteral("tehlike_derecesi"), g.hazardClass}}));
    bindCompany(*r, s, restriction);
    writeRegistry(*r, s, restriction, QStringLiteral("Memo9"));
    r->setMemoText(QStringLiteral("Memo106"), payroll_reports::hireCountText(d.hires));
    // A line that is not filled clears its three memos, so nothing from the template's design
    // shows through. `rateShown` blanks the rate alone and leaves base and premium standing.
    const auto put = [&r](const PremiumLine& l, const char* base, const char* rate, const char* premium, bool rateShown = true) {
        r->setMemoText(QString::fromLatin1(base), l.filled ? money(l.base) : QString());
        r->setMemoText(QString::fromLatin1(rate), l.filled && rateShown ? money(l.rate) : QString());
        r->setMemoText(QString::fromLatin1(premium), l.filled ? money(l.premium) : QString());
    };
    // The two templates use the same memo names for different branches. Memo81 to Memo83 hold
    // support on the Ek-9 and disability on the other form, and Memo39 to Memo41 hold unemployment
    // on the one and support on the other. A line must therefore be changed in its own branch.
    if (ek9) {
        put(d.shortTerm9, "Memo66", "Memo67", "Memo68");
        put(d.disability9, "Memo71", "Memo72", "Memo73");
        put(d.health9, "Memo76", "Memo77", "Memo78");
        put(d.support9, "Memo81", "Memo82", "Memo83");
        put(d.unemployment9, "Memo39", "Memo40", "Memo41");
        put(d.grand9, "Memo113", "Memo114", "Memo115");
    } else {
        put(d.accident, "Memo66", "Memo67", "Memo68");
        put(d.maternity, "Memo71", "Memo72", "Memo73");
        put(d.health, "Memo76", "Memo77", "Memo78");
        put(d.disability, "Memo81", "Memo82", "Memo83");
        put(d.support, "Memo39", "Memo40", "Memo41");
        put(d.unemployment, "Memo86", "Memo87", "Memo88");
        // The non-retired grand total shows no rate.
        put(d.grand, "Memo113", "Memo114", "Memo115", hazard->retired);
    }
    out.report = std::move(r);
    return out;
}

PreparedForm prepareMissingDays(const FormSettings& s)
{
    PreparedForm out;
    const std::vector<Row> rows = missingDayRows(s.db, s.month, s.restriction);
    // Up to the form's number of lines the rows are written into fixed memos; one more switches to
    // the template that prints them from a dataset. A month without rows counts as one page and
    // gives an empty form with totals of 0.
    const bool onePage = int(rows.size()) <= kMissingDayFormRows;
    out.templateName = onePage ? QStringLiteral("frReport19") : QStringLiteral("frReport8");
    auto r = reporting::Report::open(payroll_reports::kReportWindow, out.templateName);
    if (!r)
        return out;
    bindCompany(*r, s, s.restriction);
    writeRegistry(*r, s, s.restriction, QStringLiteral("Memo158"));
    r->setMemoText(QStringLiteral("Memo163"), QString::number(s.month.year()));
    r->setMemoText(QStringLiteral("Memo164"), s.month.monthName());
    r->setMemoText(QStringLiteral("Memo37"), s.reportDate.toString(QStringLiteral("dd.MM.yyyy")));
    // The longer form is finished here: its rows come from the dataset, and the memo table and the
    // sums below are for the one-page form alone.
    if (!onePage) {
        r->bindDataset(QStringLiteral("rapor1Query"), rowsTable(rows));
        out.report = std::move(r);
        return out;
    }
    // One entry per printed line: identity number, name, daily base, days, reason. The numbers
    // have gaps, as in 82, 83, 85 or 118, 132, so they can't be computed from the line. None of
    // them is a registry, address or date memo written above, which is why the clearing below
    // leaves those intact.
    static const std::array<std::array<int, 5>, kMissingDayFormRows> memos{{{12, 13, 14, 15, 21},
                                                                            {40, 41, 42, 43, 44},
                                                                            {47, 48, 49, 50, 51},
                                                                            {54, 55, 56, 57, 58},
                                                                            {61, 62, 63, 64, 65},
                                                                            {68, 69, 70, 71, 72},
                                                                            {75, 76, 77, 78, 79},
                                                                            {82, 83, 85, 86, 87},
                                                                            {90, 91, 92, 93, 94},
                                                                            {103, 104, 105, 106, 107},
                                                                            {110, 111, 112, 113, 114},
                                                                            {117, 118, 132, 133, 134},
                                                                            {137, 138, 139, 140, 141},
                                                                            {144, 145, 146, 147, 148},
                                                                            {152, 153, 154, 166, 167}}};
    const auto memo = [](int n) { return QStringLiteral("Memo%1").arg(n); };
    // Every line is emptied first, so those beyond the last person print blank rather than with
    // the template's own text.
    for (const auto& row : memos)
        for (int n : row)
            r->setMemoText(memo(n), QString());
    std::int64_t baseSum = 0;
    int daySum = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        // In range because this path is taken only when the rows fit the form.
        const auto& m = memos[i];
        const double daily = missingDayDailyBase(row);
        const int days = int(row.integer(QStringLiteral("ucretsizizin")));
        r->setMemoText(memo(m[0]), row.text(QStringLiteral("tc_kimlik_no")));
        r->setMemoText(memo(m[1]), row.text(QStringLiteral("personel_adi")) + u' ' + row.text(QStringLiteral("personel_soyadi")) + u' '
                                       + row.text(QStringLiteral("personel_kiz_soyad")));
        r->setMemoText(memo(m[2]), money(daily));
        r->setMemoText(memo(m[3]), QString::number(days));
        r->setMemoText(memo(m[4]), row.text(QStringLiteral("eksikgunnedeni")));
        // Each daily amount is turned into whole kuruş before it is added, so the total matches
        // the printed lines: three times 33.333 is 3 x 3333 = 9999, shown as 99.99 and not 100.00.
        baseSum += toKurus(R2(daily));
        daySum += days;
    }
    r->setMemoText(QStringLiteral("Memo170"), formsAmount(baseSum));
    r->setMemoText(QStringLiteral("Memo171"), QString::number(daySum));
    out.report = std::move(r);
    return out;
}

} // namespace velmora::payroll_forms
