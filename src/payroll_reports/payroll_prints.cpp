/*
 * Turns an item number of the report tab, or one payroll row, into a filled report ready for
 * preview. A fixed table maps each item to its template, row source and memo names, and the small
 * lookups and the preparation read that same table. Preparing an item fetches rows first, then
 * opens the template, binds rows and totals, and writes the premium block, the header and the
 * payslip memos. The single payslip skips the table, the row query and the totals. Nothing is kept
 * between prints except the table and the caption hook.
 */
#include "payroll_reports/payroll_prints.h"

#include "common/prompter.h"
#include "payroll_reports/month_totals.h"
#include "payroll_reports/payslip_query.h"
#include "payroll_reports/report_header.h"
#include "reporting/display_format.h"
#include "reporting/report.h"
#include "reporting/row_source.h"
#include "shell/relabel.h"

#include <map>

namespace velmora::payroll_reports {

// Installs a process-wide hook. The lambda captures nothing and asks the service again for each
// caption, so it stays valid after this call returns.
void followRelabelledCaptions()
{
    reporting::Report::setTemplateCaptions(
        [](const QString& caption) { return shell::RelabelService::instance().templateCaption(caption); });
}

namespace {

// The memos of a list's premium block that the print writes.
struct BlockMemos {
    const char* fivePoint;
    const char* netPremium;
    const char* payablePremium;
    const char* otherIncentives;
    const char* sgkDuty;
    const char* muhtasarDuty;
    const char* payableMuhtasar;
};

// Decides the row query, the dataset name the rows are bound under and the field behind the
// unpaid-leave memo; the three must agree or the template's expressions find no data.
enum class Source { Table, Query };

// Filled by position in `items()`, with trailing fields left at their defaults. Several neighbours
// share the type `const char*`, so a changed field order can still compile and send text to the
// wrong memo.
struct ItemDef {
    const char* templateName;
    Source source;
    // Must never be null: the preparation reads its first character, and an empty string means no
    // heading.
    const char* heading; // list heading words; payslips have none
    HeaderMemos header;
    std::optional<BlockMemos> block;
    const char* captionMemo = nullptr; // payslip deduction caption
    bool unpaidLeaveMemo = false;      // `Memo39`
    bool severance = false;
};

// One set of memo names serves all payslip items and the single payslip, so those templates must
// keep these names in the same roles.
HeaderMemos payslipHeader()
{
    HeaderMemos h;
    h.address = QStringLiteral("Memo7");
    h.sgk = QStringLiteral("Memo3");
    h.date = QStringLiteral("Memo4");
    h.title.clear();
    h.payslip = true;
    return h;
}

// Built once, on first use, and constant afterwards. A number without an entry (1, 3, 5, 15)
// counts as not available, so adding an item here is enough for the lookups and the preparation to
// accept it.
const std::map<int, ItemDef>& items()
{
    static const std::map<int, ItemDef> all = [] {
        const HeaderMemos h0 = headerMemos({QStringLiteral("Memo60"), QStringLiteral("Memo62"), QStringLiteral("Memo4"), QStringLiteral("Memo5")},
                                          "Memo61", "Memo18", {QStringLiteral("Memo19"), QStringLiteral("Memo22")}, "Memo57");
        // The same memo name can play another part in another template: `Memo19` and `Memo4` have
        // swapped places here compared with `h0`. Names can't be copied from one item to the next
        // without checking the template.
        HeaderMemos h4 = headerMemos({QStringLiteral("Memo73"), QStringLiteral("Memo75"), QStringLiteral("Memo76"), QStringLiteral("Memo77")},
                                    "Memo74", "Memo18", {QStringLiteral("Memo4"), QStringLiteral("Memo22")}, "Memo19");
        h4.workplaceAddressOnly = true;
        const HeaderMemos h6 = headerMemos({}, "Memo61", "Memo18", {QStringLiteral("Memo19"), QStringLiteral("Memo22")}, "Memo57");
        // Values follow the field order of `BlockMemos`: for `b0` the SGK duty goes to `Memo93`
        // and the payable muhtasar to `Memo79`.
        const BlockMemos b0{"Memo63", "Memo65", "Memo69", "Memo101", "Memo93", "Memo95", "Memo79"};
        const BlockMemos b2{"Memo63", "Memo65", "Memo69", "Memo94", "Memo96", "Memo98", "Memo79"};
        const BlockMemos b4{"Memo63", "Memo65", "Memo69", "Memo103", "Memo95", "Memo97", "Memo81"};
        const BlockMemos b6{"Memo65", "Memo67", "Memo71", "Memo124", "Memo112", "Memo114", "Memo84"};
        const HeaderMemos slip = payslipHeader();
        std::map<int, ItemDef> m;
        m[0] = ItemDef{"frReport2", Source::Table, "AYLIK BORDRO RAPORU ", h0, b0};
        m[2] = ItemDef{"frReport34", Source::Table, "AYLIK TOPLAM MALİYET BORDRO RAPORU ", h0, b2};
        m[4] = ItemDef{"puantajbordroReport", Source::Query, "PUANTAJ MESAİLİ AYLIK BORDRO RAPORU ", h4, b4};
        m[6] = ItemDef{"frReport44", Source::Table, "AYLIK BORDRO RAPORU ", h6, b6};
        m[7] = ItemDef{"frReport29", Source::Table, "", slip, std::nullopt, "Memo165", true};
        m[8] = ItemDef{"pusulaReport", Source::Query, "", slip, std::nullopt, "Memo165", true};
        m[9] = ItemDef{"frReport11", Source::Table, "", slip, std::nullopt, "Memo140"};
        m[10] = ItemDef{"pusula2Report", Source::Query, "", slip, std::nullopt, "Memo140"};
        m[11] = ItemDef{"frReport38", Source::Table, "", slip, std::nullopt, "Memo140"};
        m[12] = ItemDef{"pusula2surekliReport", Source::Query, "", slip, std::nullopt, "Memo140"};
        m[13] = ItemDef{"frReport30", Source::Table, "", slip, std::nullopt, "Memo140"};
        m[14] = ItemDef{"frReport32", Source::Table, "AYLIK BORDRO RAPORU ", h6, b6};
        m[16] = ItemDef{"frReport43", Source::Table, "AYLIK BORDRO RAPORU ", h6, b6};
        m[17] = ItemDef{"kidemliReport", Source::Table, "AYLIK BORDRO RAPORU ", h0, b0, nullptr, false, true};
        return m;
    }();
    return all;
}

// `FivePointLabel` is written by that fixed name, so every template with a block shares it. The
// last memo receives an expression for the report to evaluate, not a finished figure like the
// others; the severance flag, set only for item 17, shapes it.
void writeBlock(reporting::Report& report, const BlockMemos& memos, const PremiumSummary& s, bool severance)
{
    report.setMemoText(QStringLiteral("FivePointLabel"), s.fivePointCaption);
    report.setMemoText(QString::fromLatin1(memos.fivePoint), blockAmount(s.fivePoint));
    report.setMemoText(QString::fromLatin1(memos.netPremium), blockAmount(s.netPremiumShown));
    report.setMemoText(QString::fromLatin1(memos.payablePremium), blockAmount(s.payablePremiumShown));
    report.setMemoText(QString::fromLatin1(memos.otherIncentives), blockAmount(s.otherIncentives));
    report.setMemoText(QString::fromLatin1(memos.sgkDuty), blockAmount(s.sgkStampDuty));
    report.setMemoText(QString::fromLatin1(memos.muhtasarDuty), blockAmount(s.muhtasarStampDuty));
    report.setMemoExpressionText(QString::fromLatin1(memos.payableMuhtasar), payableMuhtasarExpression(s.muhtasarStampDuty, severance));
}

HeaderInput headerInput(const PrintSettings& s)
{
    return HeaderInput{s.db, s.companyCode, s.month, s.restriction, s.reportDate, s.showPreparer};
}

} // namespace

// An empty `text` is kept when `applies` is true; the default words return only when it is false.
QString deductionCaption(bool applies, const QString& text) { return applies ? text : kDefaultDeductionCaption; }

bool payrollItemAvailable(int item) { return items().count(item) > 0; }

QString payrollItemTemplate(int item)
{
    const auto it = items().find(item);
    return it == items().end() ? QString() : QString::fromLatin1(it->second.templateName);
}

// Empty both for an unknown item and for a payslip, so it can't serve as an availability test. The
// words are decoded as UTF-8 because some hold Turkish letters ("MALİYET").
QString payrollItemHeadingWords(int item)
{
    const auto it = items().find(item);
    return it == items().end() ? QString() : QString::fromUtf8(it->second.heading);
}

// The report evaluates the result while printing, per row. With `minusOne`, 3 days print 2, and 1
// or 0 print 0; without it, 3 stays 3 and a negative value prints 0.
QString unpaidLeaveExpression(const QString& dataset, const QString& field, bool minusOne)
{
    const QString v = QStringLiteral("%1.\"%2\"").arg(dataset, field);
    // One day less when asked, but never a negative count.
    if (minusOne)
        return QStringLiteral("[IIF(%1 > 1, %1 - 1, 0)] Gün").arg(v);
    return QStringLiteral("[IIF(%1 > 0, %1, 0)] Gün").arg(v);
}

QString blockAmount(double amount) { return reporting::formatValue(reporting::Value::number(amount), QStringLiteral("#,###.00")); }

// Callers must test `report`: it is null with a message when there are no rows, and null without
// one when the item is unknown or the template doesn't open.
PreparedPrint preparePayrollItem(int item, const PrintSettings& s)
{
    PreparedPrint out;
    const auto it = items().find(item);
    if (it == items().end())
        return out;
    const ItemDef& def = it->second;

    std::shared_ptr<reporting::MemoryTable> rows;
    if (def.source == Source::Query) {
        rows = payslipRows(s.db, s.month, s.restriction, s.byName);
        if (rows->rowCount() == 0) {
            out.message = kMsgComputeFirst;
            return out;
        }
    } else {
        rows = bordroRows(s.db, s.month, s.restriction, s.byName);
        // A month with nothing computed is said so, never previewed empty.
        if (rows->rowCount() == 0) {
            out.message = kMsgComputeFirst;
            return out;
        }
    }
    auto report = reporting::Report::open(kReportWindow, QString::fromLatin1(def.templateName));
    if (!report)
        return out;
    report->bindDataset(def.source == Source::Query ? kPayslipDataset : kBordroDataset, rows);

    // Uses the same month and restriction as the rows, so the totals describe the same selection.
    // Bound for payslips as well as lists.
    const MonthTotals totals = monthTotals(s.db, s.month, s.restriction);
    report->bindDataset(kTotalsDataset, totals.table());
    if (def.block) {
        // The company's own sector is passed in as the fallback for rows whose workplace has made
        // no choice.
        const IncentiveBases bases = incentiveBases(s.db, s.month, s.restriction, companyManufacturing(s.db));
        out.premium = premiumSummary(totals, bases, s.points, s.minimumWage, s.muhtasarDV, s.sgkDV);
        writeBlock(*report, *def.block, out.premium, def.severance);
    }
    const QString heading = def.heading[0] ? reportHeading(QString::fromUtf8(def.heading), s.month, s.restriction) : QString();
    applyHeader(*report, def.header, headerInput(s), heading);
    if (def.captionMemo)
        report->setMemoText(QString::fromLatin1(def.captionMemo), s.deductionCaption);
    // The expression names the dataset bound above, and the day count has a different field name
    // in each source: `ucretsizizinH` in the payslip query, `ucretsizizin` in the payroll rows.
    if (def.unpaidLeaveMemo)
        report->setMemoExpressionText(QStringLiteral("Memo39"),
                                      def.source == Source::Query ? unpaidLeaveExpression(kPayslipDataset, QStringLiteral("ucretsizizinH"), s.payslipMinusOne)
                                                                  : unpaidLeaveExpression(kBordroDataset, QStringLiteral("ucretsizizin"), s.payslipMinusOne));
    out.report = std::move(report);
    return out;
}

// Prints the row as handed over, without reading it again. A row without a `personel_kodu`, or a
// template that doesn't open, gives an empty result with no message.
PreparedPrint prepareSinglePayslip(const Row& row, const PrintSettings& s)
{
    PreparedPrint out;
    if (row.text(QStringLiteral("personel_kodu")).isEmpty())
        return out;
    auto report = reporting::Report::open(kReportWindow, QStringLiteral("frReport28"));
    if (!report)
        return out;
    report->bindDataset(kBordroDataset, bordroRowTable(row));
    // The single payslip prints the company's own address and number, whatever the restrictions.
    PrintSettings plain = s;
    // Cleared on a copy, before `headerInput` picks the restriction up, so the caller's settings
    // stay as they were.
    plain.restriction = {};
    // The result sets the width of the company name: both rectangles end at 160, starting at 30
    // beside a logo and at 0 without one.
    const bool logo = applyHeader(*report, payslipHeader(), headerInput(plain), {});
    // The company name sits beside the logo, or across the head without one.
    report->setObjectRect(QStringLiteral("Memo19"), logo ? QRectF(30, 0, 130, 5) : QRectF(0, 0, 160, 5));
    report->setMemoText(QStringLiteral("Memo140"), s.deductionCaption);
    report->setMemoExpressionText(QStringLiteral("Memo39"), unpaidLeaveExpression(kBordroDataset, QStringLiteral("ucretsizizin"), s.payslipMinusOne));
    out.report = std::move(report);
    return out;
}

} // namespace velmora::payroll_reports
