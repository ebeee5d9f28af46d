/*
 * Prepares the reports of the report tab and the special reports tab, one item number at a time,
 * from static tables that give each item its template, header memos and summary band heights. An
 * item's print opens the template, binds the month's rows and totals under the restriction, writes
 * the header and computed memos, sizes the summary band and hands the report back in a
 * PreparedPrint. Whole-company items clear the restriction on a private copy of the settings
 * first, because rows, totals, premium and heading all read that same copy. An unknown item or a
 * template that does not open gives a PreparedPrint without a report.
 */
#include "payroll_reports/group_prints.h"

#include "common/rounding.h"
#include "payroll_reports/month_totals.h"
#include "payroll_reports/payslip_query.h"
#include "payroll_reports/report_header.h"
#include "reporting/report.h"
#include "reporting/row_source.h"

#include <QLocale>
#include <algorithm>
#include <map>

namespace velmora::payroll_reports {

namespace {

// A second set of the month's payroll rows, bound beside kBordroDataset for items 20, 21, 25 and
// 26.
const QString kBordro2Dataset = QStringLiteral("bordro2Table");

// How an item fills its header: only the date (and the preparer lines), or the whole standard
// header with a heading.
enum class HeaderKind { DateOnly, Standard };

// One line of the item table. The heights are in units of 96 to the inch: tallUnits applies when
// the preparer lines print, shortUnits when they do not. The preparer names in `memos` serve
// twice, for the header and for sizeSummary(), which must know which objects are hidden.
struct GroupItem {
    const char* templateName;
    HeaderKind header;
    const char* heading; // words before the month; Standard only
    HeaderMemos memos;
    double tallUnits = 0, shortUnits = 0; // summary band by `CheckBox3`; 0: as designed
};

// Starts from headerMemos() and then empties the title name, so a DateOnly item has no memo for a
// heading; its callers pass an empty heading to match. `date` may be empty too, as the special
// lists use it.
HeaderMemos dateOnly(QStringList preparer, const char* date)
{
    HeaderMemos h = headerMemos({}, "", "", std::move(preparer), date);
    h.title.clear();
    return h;
}

// The table is built on the first call and shared afterwards. An item number without an entry,
// such as 23 or 29, counts as not printed here both for groupItemAvailable() and for
// prepareGroupItem().
const std::map<int, GroupItem>& groupItems()
{
    static const std::map<int, GroupItem> all = [] {
        // The preparer memo names differ between templates, so each list belongs to the layouts
        // that use those names; a renamed memo in a template has to be followed here.
        const QStringList p4{QStringLiteral("Memo4"), QStringLiteral("Memo22")};
        const QStringList p5{QStringLiteral("Memo5"), QStringLiteral("Memo22")};
        const QStringList p19{QStringLiteral("Memo19"), QStringLiteral("Memo22")};
        std::map<int, GroupItem> m;
        m[15] = GroupItem{"frReport36", HeaderKind::Standard, "AYLIK TOPLAM MALİYET BORDRO RAPORU ",
                          headerMemos({}, "Memo61", "Memo18", p19, "Memo57")};
        // The last two numbers are the band heights: 96 units are 25.4 mm with the preparer lines,
        // 48 units are 12.7 mm without them. Entries that leave them out keep the designed band.
        m[18] = GroupItem{"frReport9", HeaderKind::DateOnly, "", dateOnly(p4, "Memo19"), 96, 48};
        m[19] = GroupItem{"frReport24", HeaderKind::DateOnly, "", dateOnly(p5, "Memo19"), 96, 48};
        m[20] = GroupItem{"frReport17", HeaderKind::DateOnly, "", dateOnly(p4, "Memo19"), 84, 36};
        m[21] = GroupItem{"frReport20", HeaderKind::DateOnly, "", dateOnly(p19, "Memo69"), 84, 36};
        m[22] = GroupItem{"frReport13", HeaderKind::Standard, "AYRINTILI AYLIK BORDRO RAPORU (ASGARİ GEÇİM İNDİRİMİ) ",
                          headerMemos({}, "Memo75", "Memo18", {}, "Memo71")};
        m[24] = GroupItem{"frReport6", HeaderKind::DateOnly, "", dateOnly(p4, "Memo57"), 84, 36};
        m[25] = GroupItem{"frReport18", HeaderKind::DateOnly, "", dateOnly(p5, "Memo71"), 96, 48};
        m[26] = GroupItem{"frReport21", HeaderKind::DateOnly, "", dateOnly(p4, "Memo19"), 96, 48};
        // Both bank lists share the label memos, while their preparer memos differ.
        const QStringList bankLabels{QStringLiteral("Memo11"), QStringLiteral("Memo15"), QStringLiteral("Memo14"), QStringLiteral("Memo22")};
        m[27] = GroupItem{"frReport22", HeaderKind::Standard, "AYLIK BANKA RAPORU ",
                          headerMemos(bankLabels, "Memo12", "", {QStringLiteral("Memo18"), QStringLiteral("Memo23")}, "Memo4"), 84, 36};
        m[28] = GroupItem{"frReport23", HeaderKind::Standard, "AYLIK DETAY BANKA RAPORU ",
                          headerMemos(bankLabels, "Memo12", "", {QStringLiteral("Memo37"), QStringLiteral("Memo38")}, "Memo4"), 84, 36};
        m[30] = GroupItem{"frReport14", HeaderKind::Standard, "ASGARİ GEÇİM İNDİRİMİ ",
                          headerMemos({QStringLiteral("Memo8"), QStringLiteral("Memo54"), QStringLiteral("Memo55"), QStringLiteral("Memo56")},
                                  "Memo53", "", {}, "Memo19")};
        m[31] = GroupItem{"frReport3", HeaderKind::Standard, "AYLIK SGK RAPORU ",
                          headerMemos({QStringLiteral("Memo60"), QStringLiteral("Memo62"), QStringLiteral("Memo54"), QStringLiteral("Memo55")},
                                  "Memo61", "Memo18", p19, "Memo57")};
        m[32] = GroupItem{"frReport4", HeaderKind::Standard, "AYLIK SGK ÖZET RAPORU ",
                          headerMemos({QStringLiteral("Memo60"), QStringLiteral("Memo62"), QStringLiteral("Memo63"), QStringLiteral("Memo64")},
                                  "Memo61", "Memo18", {}, "Memo57")};
        return m;
    }();
    return all;
}

// Callers pass their own copy of the settings, so a cleared restriction reaches the header as well
// as the rows.
HeaderInput headerOf(const PrintSettings& s)
{
    return HeaderInput{s.db, s.companyCode, s.month, s.restriction, s.reportDate, s.showPreparer};
}

// The summary band at the height the preparer box asks for, never cutting the total line.
void sizeSummary(reporting::Report& report, const QString& band, double tallUnits, double shortUnits, const QStringList& preparer,
                 bool show)
{
    // A template without the band, or an item with no tall height, keeps its designed height.
    const reporting::Band* b = report.reportTemplate().band(band);
    if (!b || tallUnits <= 0)
        return;
    // Finds the lowest bottom edge among the objects that will print. Preparer memos are left out
    // while hidden, otherwise they would hold the band at its tall size.
    double needed = 0;
    for (const reporting::ReportObject& o : b->objects)
        if (show || !preparer.contains(o.name, Qt::CaseInsensitive))
            needed = std::max(needed, o.rect.bottom());
    // The requested height is only a minimum: 36 units give 9.525 mm, but an object ending at 11
    // mm raises the band to 11 mm.
    report.setBandHeight(band, std::max(reportUnits(show ? tallUnits : shortUnits), needed));
}

// The bank lists and the allowance list name the restrictions in their heading: the bank lists
// the workplace and department, the allowance list every restriction by its text alone.
QString itemHeading(int item, const QString& words, const PrintSettings& s)
{
    const payroll::BordroRestriction& r = s.restriction;
    if (item == 27 || item == 28) {
        // The retired box is switched off in a copy made for the heading alone; the rows were
        // already read with the restriction in `s`, which stays as it was.
        payroll::BordroRestriction places = r;
        places.retiredChecked = false;
        return reportHeading(words, s.month, places);
    }
    if (item == 30) {
        // Builds the text by hand because the restrictions follow as bare texts: with workplace X
        // and department Y on, the month and year are followed by " - X - Y".
        QString out = words + s.month.monthName() + QLatin1Char('/') + QString::number(s.month.year());
        if (r.workplaceOn())
            out += QStringLiteral(" - ") + r.workplace;
        if (r.departmentOn())
            out += QStringLiteral(" - ") + r.department;
        if (r.retiredOn())
            out += QStringLiteral(" - ") + r.retired;
        return out;
    }
    if (item == 32) {
        // The workplace's name follows the month when it is restricted and found.
        QString out = words + s.month.monthName() + QLatin1Char('/') + QString::number(s.month.year());
        if (restrictedWorkplace(s.db, r))
            out += QLatin1Char(' ') + r.workplace;
        return out;
    }
    return reportHeading(words, s.month, r);
}

// Fills the premium block of a template, whose memo names vary and so come in as arguments.
// `netLess` picks the "Shown" variants of the net and payable premium, and `otherPlus` picks
// otherIncentives instead of incentive6486. The amounts go in as finished text, but the last memo
// receives an expression that the report works out from its bound datasets.
void writePremiumMemos(reporting::Report& report, const PremiumSummary& p, const char* five, const char* net, bool netLess,
                       const char* payable, const char* other, bool otherPlus, const char* sgkDuty, const char* muhDuty,
                       const char* muhtasar, const QString& muhtasarExpression)
{
    report.setMemoText(QString::fromLatin1(five), blockAmount(p.fivePoint));
    report.setMemoText(QString::fromLatin1(net), blockAmount(netLess ? p.netPremiumShown : p.netPremium));
    report.setMemoText(QString::fromLatin1(payable), blockAmount(netLess ? p.payablePremiumShown : p.payablePremium));
    report.setMemoText(QString::fromLatin1(other), blockAmount(otherPlus ? p.otherIncentives : p.incentive6486));
    report.setMemoText(QString::fromLatin1(sgkDuty), blockAmount(p.sgkStampDuty));
    report.setMemoText(QString::fromLatin1(muhDuty), blockAmount(p.muhtasarStampDuty));
    report.setMemoExpressionText(QString::fromLatin1(muhtasar), muhtasarExpression);
}

// `totals` must come from the same month and restriction as `s`, since the incentive bases are
// queried with those and both enter one calculation. The company's manufacturing flag is the
// fallback for workplaces without their own choice.
PremiumSummary premiumOf(const PrintSettings& s, const MonthTotals& totals)
{
    const IncentiveBases bases = incentiveBases(s.db, s.month, s.restriction, companyManufacturing(s.db));
    return premiumSummary(totals, bases, s.points, s.minimumWage, s.muhtasarDV, s.sgkDV);
}

} // namespace

// One inch is 96 units or 25.4 mm, so 84 units become 22.225 mm.
double reportUnits(double units) { return units * 25.4 / 96.0; }

bool groupItemAvailable(int item) { return groupItems().count(item) > 0; }

// The range is continuous and so also answers true for 23, which has no entry in groupItems(); ask
// groupItemAvailable() whether an item prints.
bool itemClearsRestrictions(int item) { return item >= 18 && item <= 26; }

// Works on its by-value argument, so the caller's restriction is untouched. Only the three boxes
// change; the texts and the remaining box, missingChecked, keep their values.
payroll::BordroRestriction clearedRestriction(payroll::BordroRestriction r)
{
    r.workplaceChecked = false;
    r.departmentChecked = false;
    r.retiredChecked = false;
    return r;
}

namespace {
// A fresh copy of a template with the month's rows under the restriction and their totals bound.
std::unique_ptr<reporting::Report> openMonthList(const char* templateName, const PrintSettings& s, MonthTotals& totals)
{
    // A template that does not open ends the work before a query runs, and `totals` stays as the
    // caller made it.
    auto report = reporting::Report::open(kReportWindow, QString::fromLatin1(templateName));
    if (!report)
        return report;
    // Rows and totals take the same month and restriction, so the printed total line belongs to
    // the listed rows. The totals also go back to the caller, who needs them for the premium
    // block.
    report->bindDataset(kBordroDataset, bordroRows(s.db, s.month, s.restriction, s.byName));
    totals = monthTotals(s.db, s.month, s.restriction);
    report->bindDataset(kTotalsDataset, totals.table());
    return report;
}
} // namespace

// Looks the item up, binds the shared datasets and then those only this item uses, and writes the
// memos. The header goes first because items 15 and 32 write further memos after it.
PreparedPrint prepareGroupItem(int item, const PrintSettings& settings)
{
    PreparedPrint out;
    const auto it = groupItems().find(item);
    if (it == groupItems().end())
        return out;
    const GroupItem& def = it->second;
    // The restriction has to be cleared before openMonthList(), as everything below reads it from
    // this copy.
    PrintSettings s = settings;
    if (itemClearsRestrictions(item))
        s.restriction = clearedRestriction(s.restriction);

    MonthTotals totals;
    auto report = openMonthList(def.templateName, s, totals);
    if (!report)
        return out;
    // Department totals take no restriction. These three items lie in 18–26, so the workplace,
    // department and retired boxes are off for their rows as well.
    if (item == 20 || item == 24 || item == 25)
        report->bindDataset(kDepartmentTotalsDataset, departmentTotals(s.db, s.month));
    if (item == 21 || item == 26)
        report->bindDataset(kWorkplaceTotalsDataset, workplaceTotals(s.db, s.month));
    // The second row set is read with an empty restriction and with by-name off, whatever the
    // settings say.
    if (item == 20 || item == 21 || item == 25 || item == 26)
        report->bindDataset(kBordro2Dataset, bordroRows(s.db, s.month, {}, false));
    // Item 32 is outside the whole-company range, so its summary still follows the workplace and
    // department boxes.
    if (item == 32)
        report->bindDataset(kSgkSummaryDataset, sgkSummary(s.db, s.month, s.restriction));

    // The headings hold Turkish letters and are read as UTF-8; the template and memo names are
    // plain ASCII, for which Latin-1 is enough.
    const QString heading = def.header == HeaderKind::Standard ? itemHeading(item, QString::fromUtf8(def.heading), s) : QString();
    applyHeader(*report, def.memos, headerOf(s), heading);
    // Memo61 and Memo18 are also this item's header memos, so this has to follow applyHeader() for
    // the workplace's texts to stand. Without a found workplace the header's own texts remain.
    if (item == 32) {
        // A found workplace prints its own SGK number, given to the report as a value.
        if (const auto w = restrictedWorkplace(s.db, s.restriction)) {
            // The name must match the [IsyeriSgkNo] used in the Memo18 expression below.
            report->setVariable(QStringLiteral("IsyeriSgkNo"), companySgkNumber(*w));
            report->setMemoExpressionText(QStringLiteral("Memo61"),
                                          QStringLiteral("[isyeriF.isyeriTable.\"Adres\"]\n\r[isyeriF.isyeriTable.\"Adres2\"]"));
            report->setMemoExpressionText(QStringLiteral("Memo18"),
                                          QStringLiteral("SGK NO: [IsyeriSgkNo]\rVergi No:[girisF.ffTable1.\"vergino\"]\r"
                                                         "Mersis No:[girisF.ffTable1.\"mail\"]"));
        }
    }
    if (item == 15) {
        // The premium also travels back in the result, beside the report it was written into.
        out.premium = premiumOf(s, totals);
        writePremiumMemos(*report, out.premium, "Memo63", "Memo65", true, "Memo69", "Memo94", true, "Memo96", "Memo98", "Memo79",
                          payableMuhtasarExpression(out.premium.muhtasarStampDuty, false));
        // The caption names the points the amount was computed at, as on the monthly list.
        report->setMemoText(QStringLiteral("FivePointLabel"), out.premium.fivePointCaption);
    }
    // Items without heights in the table, such as 15 and 22, pass through here unchanged.
    sizeSummary(*report, QStringLiteral("ReportSummary1"), def.tallUnits, def.shortUnits, def.memos.preparer, s.showPreparer);
    out.report = std::move(report);
    return out;
}

// Binds one row instead of the month's list. The settings serve the header, and their month and
// database also supply the column names when there is no row.
PreparedPrint prepareOnePersonPayroll(const std::optional<Row>& row, const PrintSettings& s)
{
    PreparedPrint out;
    auto report = reporting::Report::open(kReportWindow, QStringLiteral("frReport33"));
    if (!report)
        return out;
    if (row) {
        // The calculated fields are added to a copy, so the caller's row keeps its own columns.
        Row r = *row;
        addHistoryFields(r);
        report->bindDataset(kBordroDataset, bordroRowTable(r));
    } else {
        // No row: the payroll's columns without a line, so every cell prints empty.
        report->bindDataset(kBordroDataset, std::make_shared<reporting::MemoryTable>(bordroRows(s.db, s.month, {}, false)->fieldNames()));
    }
    HeaderMemos memos = headerMemos({}, "Memo61", "Memo18", {QStringLiteral("Memo19"), QStringLiteral("Memo22")}, "Memo57");
    applyHeader(*report, memos, headerOf(s),
                QStringLiteral("AYLIK TEK KİŞİLİK BORDRO RAPORU ") + s.month.monthName() + QLatin1Char('/') + QString::number(s.month.year()));
    out.report = std::move(report);
    return out;
}

// ---------------------------------------------------------------- special reports tab

const QStringList& specialItemCaptions()
{
    // The position of a caption is its item number, so inserting one in the middle would shift the
    // numbers used in specialItems() and in the tests below. Items 4, 5, 6 and 12 have captions
    // but no entry there.
    static const QStringList c{QStringLiteral("Detay Hızlı Rapor"),        QStringLiteral("Detay Hızlı Rapor 2"),
                               QStringLiteral("Bordro Özel Rapor"),        QStringLiteral("Bordro Özel Rapor 2"),
                               QStringLiteral("Aylık Sig.Bildirimi (Ek3)"), QStringLiteral("Çalışma Bakanlığı (Ek1)"),
                               QStringLiteral("Çalışma Bakanlığı (Ek2)"),  QStringLiteral("Bordro Özel Rapor 3"),
                               QStringLiteral("Bordro Özel Rapor 4"),      QStringLiteral("Bordro Özel Rapor 5"),
                               QStringLiteral("Bordro Uzun Rapor"),        QStringLiteral("Bordro Uzun Rapor 2"),
                               QStringLiteral("Üç Aylık Muhtasar")};
    return c;
}

namespace {

// `premium` chooses between the two ways prepareSpecialItem() finishes a report; the heights are
// read only when it is false and are 0 otherwise.
struct SpecialItem {
    const char* templateName;
    bool premium;
    double tallUnits, shortUnits; // whole-company lists: summary band by `CheckBox3`
};

const std::map<int, SpecialItem>& specialItems()
{
    static const std::map<int, SpecialItem> all{
        {0, {"frReport25", false, 94, 24}}, {1, {"frReport35", false, 94, 24}}, {2, {"frReport27", false, 116, 38}},
        {3, {"frReport39", true, 0, 0}},    {7, {"frReport40", true, 0, 0}},    {8, {"frReport41", true, 0, 0}},
        {9, {"frReport42", true, 0, 0}},    {10, {"frReport31", false, 96, 26}}, {11, {"frReport26", false, 94, 24}}};
    return all;
}

// Writes as many decimals as the value needs, with the Turkish decimal comma: 20.5 becomes "20,5"
// and 14 stays "14".
QString rateText(double rate) { return QLocale(QLocale::Turkish, QLocale::Turkey).toString(rate, 'f', QLocale::FloatingPointShortest); }

} // namespace

bool specialItemAvailable(int item) { return specialItems().count(item) > 0; }

// These are the same five items whose table entry has `premium` false; a new whole-company list
// needs both.
bool specialItemClearsRestrictions(int item) { return item == 0 || item == 1 || item == 2 || item == 10 || item == 11; }

QString specialItemTemplate(int item)
{
    const auto it = specialItems().find(item);
    return it == specialItems().end() ? QString() : QString::fromLatin1(it->second.templateName);
}

// The duty is written into the expression as whole kuruş divided by 100, which keeps a decimal
// sign out of the expression text: 12.34 becomes (1234/100). The other terms are fields of the
// totals dataset, read when the report runs.
QString specialMuhtasarExpression(double muhtasarStampDuty)
{
    return QStringLiteral("[(rapor2Query.\"gvto\"-rapor2Query.\"agigelirvergisito\")+rapor2Query.\"dvto\"+(")
           + QString::number(toKurus(muhtasarStampDuty)) + QStringLiteral("/100)]");
}

// Follows the same path as prepareGroupItem(), then splits: premium items get the premium block
// and a standard header, the others only preparer lines, a band height and, for items 2 and 10,
// extra values from `in`.
PreparedPrint prepareSpecialItem(int item, const PrintSettings& settings, const SpecialInputs& in)
{
    PreparedPrint out;
    const auto it = specialItems().find(item);
    if (it == specialItems().end())
        return out;
    const SpecialItem& def = it->second;
    PrintSettings s = settings;
    if (specialItemClearsRestrictions(item))
        s.restriction = clearedRestriction(s.restriction);
    MonthTotals totals;
    auto report = openMonthList(def.templateName, s, totals);
    if (!report)
        return out;
    const QStringList preparer{QStringLiteral("Memo19"), QStringLiteral("Memo22")};

    if (def.premium) {
        out.premium = premiumOf(s, totals);
        // Item 3 prints the plain net and payable premium and the 6486 incentive alone; the other
        // premium items print the variants with the incentives taken in.
        const bool incentives = item != 3;
        // The template of item 7 has its premium memos under other names; the figures are chosen
        // as for items 8 and 9.
        if (item == 7)
            writePremiumMemos(*report, out.premium, "Memo65", "Memo67", true, "Memo71", "Memo124", true, "Memo112", "Memo114", "Memo84",
                              specialMuhtasarExpression(out.premium.muhtasarStampDuty));
        else
            writePremiumMemos(*report, out.premium, "Memo63", "Memo65", incentives, "Memo69", "Memo101", incentives, "Memo93", "Memo95",
                              "Memo79", specialMuhtasarExpression(out.premium.muhtasarStampDuty));
        applyHeader(*report, headerMemos({}, "Memo61", "Memo18", preparer, "Memo57"), headerOf(s),
                    reportHeading(QStringLiteral("AYLIK BORDRO RAPORU "), s.month, s.restriction));
    } else {
        // The whole-company lists keep their designed header texts.
        applyHeader(*report, dateOnly(preparer, ""), headerOf(s), {});
        sizeSummary(*report, QStringLiteral("ReportSummary1"), def.tallUnits, def.shortUnits, preparer, s.showPreparer);
        // This template has a second band, Band8, that follows the preparer box at the same
        // heights.
        if (item == 10) {
            sizeSummary(*report, QStringLiteral("Band8"), def.tallUnits, def.shortUnits, preparer, s.showPreparer);
            // The hourly wage divides by the month's working hours, given as a value.
            report->setVariable(QStringLiteral("AylikCalismaSaati"), in.monthlyHours);
        }
        if (item == 2) {
            // Two lines in one memo: rates of 20.5 and 2 print as "işver.20,5" above "İşver.2".
            report->setMemoText(QStringLiteral("IsverenOranHeader"), QStringLiteral("işver.") + rateText(in.employerSgkRate)
                                                                         + QLatin1Char('\n') + QStringLiteral("İşver.")
                                                                         + rateText(in.employerUnemploymentRate));
            report->setMemoText(QStringLiteral("IsciOranHeader"), QStringLiteral("İşçi ssk.") + rateText(in.employeeSgkRate)
                                                                      + QLatin1Char('\n') + QStringLiteral("Ssk.Top")
                                                                      + rateText(in.employeeSgkRate));
        }
    }
    out.report = std::move(report);
    return out;
}

} // namespace velmora::payroll_reports
