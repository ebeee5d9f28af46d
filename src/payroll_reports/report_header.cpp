/*
 * Prepares the standard header of payroll reports: company, workplace and month datasets, logo,
 * address and number memos, preparer lines, title and date. applyHeader drives the work, reading
 * the company row and the restricted workplace from the database and wrapping each in a one-row
 * table the template can address by field name. HeaderMemos tells it which memos the template has,
 * so one routine serves differing layouts. Datasets are bound before the memo expressions that
 * name them are written.
 */
#include "payroll_reports/report_header.h"

#include "personnel/definitions_schema.h"
#include "reporting/logo_lookup.h"
#include "reporting/report.h"
#include "reporting/row_source.h"
#include "shell/company_registry.h"

namespace velmora::payroll_reports {

namespace {

// Fields and values are both taken from the row's own keys, so they always match. An empty row
// gives one record without fields.
std::shared_ptr<reporting::MemoryTable> oneRow(const Row& row)
{
    QStringList fields = row.toMap().keys();
    auto table = std::make_shared<reporting::MemoryTable>(fields);
    std::vector<QVariant> values;
    for (const QString& f : fields)
        values.push_back(row.value(f));
    table->addRow(std::move(values));
    return table;
}

} // namespace

// Nothing is put between `words` and the month name, so the caller's text has to end with its own
// space.
QString reportHeading(const QString& words, const WorkingPeriod& month, const payroll::BordroRestriction& r)
{
    QString out = words + month.monthName() + QLatin1Char('/') + QString::number(month.year());
    if (r.workplaceOn())
        out += QStringLiteral(" - ") + r.workplace + QStringLiteral(" İşyeri");
    if (r.departmentOn())
        out += QStringLiteral(" - ") + r.department + QStringLiteral(" Bölümü");
    if (r.retiredOn())
        out += QStringLiteral(" - ") + r.retired;
    return out;
}

// Empty parts are kept, so the result always has eight dashes and each part holds its position.
QString companySgkNumber(const Row& company)
{
    QStringList parts;
    for (const char* f : {"sskM", "sskISKOLU", "sskUNITEY", "sskUNITEE", "sskISYERISIRA", "sskILKODU", "sskILCE", "sskKONTROL",
                          "sskARACI"})
        parts << company.text(QString::fromLatin1(f));
    return parts.join(QLatin1Char('-'));
}

// A table without a row and a failed read both end as an empty row, so the header is still built.
Row companyRow(const QSqlDatabase& db)
{
    Row out;
    try {
        if (const auto row = shell::CompanyTable(db).first())
            for (auto it = row->values().cbegin(); it != row->values().cend(); ++it)
                out.set(it.key(), it.value());
    } catch (const std::exception&) {
        // A file without its registry copy prints without the company block.
    }
    return out;
}

// Gives nothing both when the restriction is off and when the name is unknown; applyHeader then
// stays with the company's address.
std::optional<Row> restrictedWorkplace(const QSqlDatabase& db, const payroll::BordroRestriction& restriction)
{
    if (!restriction.workplaceOn())
        return std::nullopt;
    return RowStore(db, defs::workplaces).first(Where(QStringLiteral("anaisyeri"), restriction.workplace));
}

void bindMonth(reporting::Report& report, const WorkingPeriod& month)
{
    report.bindDataset(kMonthDataset, oneRow(Row{{QStringLiteral("byiliayi"), month.number()},
                                                 {QStringLiteral("byili"), month.year()},
                                                 {QStringLiteral("bayi"), month.monthName()}}));
}

bool applyHeader(reporting::Report& report, const HeaderMemos& memos, const HeaderInput& in, const QString& heading)
{
    const Row company = companyRow(in.db);
    report.bindDataset(kCompanyDataset, oneRow(company));
    bindMonth(report, in.month);

    // 1. The logo from the data root or the program folder, else the employer labels.
    const QString logo = reporting::findLogo(in.companyCode);
    // A file that is found but cannot be loaded counts as no logo, which brings the employer
    // labels back.
    const bool hasLogo = !logo.isEmpty() && report.loadPicture(QStringLiteral("Picture1"), logo);
    report.setVisible(QStringLiteral("Picture1"), hasLogo);
    // Payslips skip this step: their label memos keep the visibility the template gave them.
    if (!memos.payslip)
        for (const QString& m : memos.logoLabels)
            report.setVisible(m, !hasLogo);

    // 2, 3. Company address and SGK number; the number's parts go in as a value, never as text
    // the engine reads.
    report.setVariable(QStringLiteral("FirmaSgkNo"), companySgkNumber(company));
    const QString sgkWord = memos.payslip ? QStringLiteral("SGK:") : QStringLiteral("SGK NO: ");
    // The bracketed names are expressions the report engine resolves. Tax and Mersis numbers come
    // from the company row even when a workplace supplies the address.
    const QString taxLines = QStringLiteral("\rVergi No:[girisF.ffTable1.\"vergino\"]\rMersis No:[girisF.ffTable1.\"mail\"]");
    QString address = QStringLiteral("[girisF.ffTable1.\"adres\"]\r[girisF.ffTable1.\"ilce\"] / [girisF.ffTable1.\"il\"]");
    QString sgk = sgkWord + QStringLiteral("[FirmaSgkNo]") + taxLines;

    // 4. The restricted workplace's address and number when it is found.
    if (const auto workplace = restrictedWorkplace(in.db, in.restriction)) {
        report.bindDataset(kWorkplaceDataset, oneRow(*workplace));
        address = memos.workplaceAddressOnly
                      ? QStringLiteral("[isyeriF.isyeriTable.\"altisyeri2\"] [isyeriF.isyeriTable.\"altisyeri3\"]")
                      : QStringLiteral("[isyeriF.isyeriTable.\"Adres\"]\r[isyeriF.isyeriTable.\"Adres2\"]");
        // Replaces the company number and its prefix, so a payslip under a workplace restriction
        // prints "SGK NO: " instead of "SGK:".
        sgk = QStringLiteral("SGK NO: [isyeriF.isyeriTable.\"sskno\"]") + taxLines;
    } else {
        // Clears a workplace row that an earlier call may have bound to the same report.
        report.unbindDataset(kWorkplaceDataset);
    }
    // Expression text is acceptable here because both strings are built from fixed words and field
    // names, with no database value in them.
    if (!memos.address.isEmpty())
        report.setMemoExpressionText(memos.address, address);
    if (!memos.sgk.isEmpty())
        report.setMemoExpressionText(memos.sgk, sgk);

    // 6. Preparer and approver lines.
    for (const QString& m : memos.preparer)
        report.setVisible(m, in.showPreparer);

    // 7. Title (a literal: it carries names typed by users) and date.
    if (!memos.title.isEmpty() && !heading.isEmpty())
        report.setMemoText(memos.title, heading);
    // Written as literal text, like the title, so the engine has nothing to evaluate.
    if (!memos.date.isEmpty())
        report.setMemoText(memos.date, in.reportDate.toString(QStringLiteral("dd.MM.yyyy")));
    return hasLogo;
}

// Title, `payslip` and `workplaceAddressOnly` keep their defaults, and a report that differs sets
// them on the result. The char names are read as Latin-1, so a UTF-8 name with other letters would
// not match its memo; a null pointer gives an empty name, meaning no such memo.
HeaderMemos headerMemos(QStringList logoLabels, const char* address, const char* sgk, QStringList preparer, const char* date)
{
    HeaderMemos h;
    h.logoLabels = std::move(logoLabels);
    h.address = QString::fromLatin1(address);
    h.sgk = QString::fromLatin1(sgk);
    h.preparer = std::move(preparer);
    h.date = QString::fromLatin1(date);
    return h;
}

} // namespace velmora::payroll_reports
