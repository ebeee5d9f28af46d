/*
 * Turns an hourly sheet into its two outputs, a printed report and an Excel workbook. The report
 * mixes two sources: its detail lines come from the saved rows, narrowed by the restriction, while
 * the day heads and summary figures are read from the sheet's cells. The workbook takes its
 * figures from the sheet alone, and there the restriction only adds words to the title. Both read
 * the sheet as it stands and recalculate nothing, so its totals must be current before either is
 * called.
 */
#include "timekeeping/hourly_outputs.h"

#include "common/number_text.h"
#include "common/prompter.h"
#include "timekeeping/saatpuantaj_schema.h"

namespace velmora::timekeeping {

using reporting::MemoryTable;
using reporting::Report;

QString HourlyRestriction::title(const QString& what, const WorkingPeriod& month) const
{
    // With just one name set, joining both texts gives that name, since the other is empty. With
    // neither set the title starts at `what`.
    QString head;
    if (!workplace.isEmpty() && !department.isEmpty())
        head = workplace + QLatin1Char(' ') + department + QLatin1Char(' ');
    else if (!workplace.isEmpty() || !department.isEmpty())
        head = workplace + department + QLatin1Char(' ');
    return head + what + QStringLiteral(" - ") + QString::number(month.year()) + QStringLiteral("  ") + month.monthName();
}

// Returns nullptr in two cases: nothing is saved, which shows the message, or the report cannot be
// opened. The restriction is applied after the empty check, so one that matches nobody still gives
// a report, without detail lines.
std::unique_ptr<Report> hourlyReport(const HourlySheet& sheet, const std::vector<Row>& saved, const HourlyRestriction& restriction,
                                     const accounts::PrintHeading& heading)
{
    if (saved.empty()) {
        prompter().info(QString::fromUtf8(kMsgHourlyPrintSaveFirst));
        return nullptr;
    }
    auto report = Report::open(QStringLiteral("TsaatPuantajF"), QStringLiteral("frReport23"));
    if (!report)
        return nullptr;
    QStringList fields;
    for (const ColumnDef& c : saatpuantajTable().columns)
        fields << c.name;
    auto data = std::make_shared<MemoryTable>(fields);
    for (const Row& r : saved) {
        if (!restriction.workplace.isEmpty() && r.text(QStringLiteral("isyeri")) != restriction.workplace)
            continue;
        if (!restriction.department.isEmpty() && r.text(QStringLiteral("bolumu")) != restriction.department)
            continue;
        // Collected in the order of `fields`, because addRow receives the values without their
        // names.
        std::vector<QVariant> values;
        for (const QString& f : fields)
            values.push_back(r.value(f));
        data->addRow(std::move(values));
    }
    auto firma = std::make_shared<MemoryTable>(
        QStringList{QStringLiteral("firmaadi"), QStringLiteral("adres"), QStringLiteral("il"), QStringLiteral("ilce")});
    firma->addRow({heading.name, heading.address, heading.city, heading.district});
    report->bindDataset(QStringLiteral("firma"), firma);
    report->bindDataset(QStringLiteral("ffQuery1"), data);
    const WorkingPeriod& month = sheet.month();
    report->setMemoText(QStringLiteral("Memo1"), restriction.title(QString::fromUtf8("GÜNLÜK ÇALIŞMA SAATLERİ RAPORU"), month));
    report->setMemoText(QStringLiteral("AyMem"), month.monthName());
    // Row t totals the Normal rows and t + 1 the overtime rows. The restriction is not applied to
    // them, so they agree with the detail lines only when the sheet holds the same persons.
    const int t = sheet.firstTotalRow();
    // Runs to 31 in every month so that the memos of days the month lacks are emptied: in a 30-day
    // month the three memos of day 31 get an empty text and the sheet is not asked for that
    // column.
    for (int d = 1; d <= 31; ++d) {
        const bool in = d <= sheet.days();
        const QString n = QString::number(d);
        report->setMemoText(n + QStringLiteral("Mem"), in ? sheet.text(t, sheet.dayColumn(d)) : QString());
        report->setMemoText(n + QStringLiteral("MemF"), in ? sheet.text(t + 1, sheet.dayColumn(d)) : QString());
        report->setMemoText(n + QStringLiteral("gMem"), in ? sheet.text(0, sheet.dayColumn(d)) : QString());
    }
    for (int k = 0; k < 2; ++k) {
        const QString suffix = k == 0 ? QString() : QStringLiteral("F");
        const double amounts = sheet.number(t + k, sheet.colOtherAmount()) + sheet.number(t + k, sheet.colRestAmount());
        report->setMemoText(QStringLiteral("nortMem") + suffix, formatNumber(amounts, QStringLiteral("#,##0")));
        report->setMemoText(QStringLiteral("tumtMem") + suffix, sheet.text(t + k, sheet.colAllTotal()));
    }
    // A person's total stands in his Normal row with the overtime amounts already in it, so the
    // first total row alone gives the whole sum.
    report->setMemoText(QStringLiteral("paztMem"), formatNumber(sheet.number(t, sheet.colPersonTotal()), QStringLiteral("#,##0.0")));
    return report;
}

XlsxWriter hourlyWorkbook(const HourlySheet& sheet, const QString& companyName, const HourlyRestriction& restriction)
{
    XlsxWriter book;
    XlsxStyle money;
    money.numberFormat = kXlsxMoneyFormat;
    XlsxStyle wage;
    wage.numberFormat = QStringLiteral("#,##0.0000");
    XlsxStyle bold;
    bold.bold = true;
    const int totalRows[] = {sheet.firstTotalRow(), sheet.firstTotalRow() + 1};
    // Book rows 0 and 1 are kept for the titles, so grid row r goes to book row r + 2, in the same
    // column.
    for (int r = 0; r < sheet.rowCount(); ++r) {
        const bool heading = r < 2;
        const bool boldRow = heading || r == totalRows[0] || r == totalRows[1];
        for (int c = 0; c < sheet.columnCount(); ++c) {
            const QString& text = sheet.text(r, c);
            XlsxStyle style = c == 6 ? wage : money;
            style.bold = boldRow;
            // Headings and the first six columns go out as text. Past them a cell is written as a
            // number, and only when above zero, so zeros stay blank. Hours keep their
            // hours,minutes form: 7,30 becomes the number 7.3, not 7.5.
            if (c <= 5 || heading) {
                if (!text.isEmpty())
                    book.setText(r + 2, c, text, XlsxStyle{boldRow, 0, {}});
            } else if (sheet.number(r, c) > 0) {
                book.setNumber(r + 2, c, sheet.number(r, c), style);
            }
        }
    }
    QString a1 = companyName;
    if (!restriction.workplace.isEmpty())
        a1 += QStringLiteral(" - ") + restriction.workplace;
    if (!restriction.department.isEmpty())
        a1 += QStringLiteral(" - ") + restriction.department;
    const XlsxStyle titleStyle{true, 14, {}};
    book.setText(0, 0, a1, titleStyle);
    book.setText(1, 0, QString::number(sheet.month().year()) + QString::fromUtf8(" Yılı ") + sheet.month().monthName()
                           + QString::fromUtf8(" Ayına Ait Günlük Saat Puantaj Girişleri"), titleStyle);
    book.fitColumns();
    return book;
}

} // namespace velmora::timekeeping
