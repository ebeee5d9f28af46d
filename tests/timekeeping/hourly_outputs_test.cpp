/*
 * Turns a filled hourly sheet into its two outputs, the printed report and the workbook, and reads
 * their texts back. The report needs the month's saved rows beside the sheet and can be narrowed
 * by workplace, while the workbook is made from the sheet alone. Both tests start from the same
 * small setup, so expected totals can be worked out by hand.
 */
#include "common/prompter.h"
#include "timekeeping/hourly_outputs.h"
#include "timekeeping/hourly_sheet.h"
#include "test_support.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace velmora::test {
namespace {

using timekeeping::HourlySheet;

// April 2026 (30 days) with two paid persons and their saved rows.
struct HourlyPrintSetup {
    // The sheet is filled and recalculated before its rows are taken, because the saved rows carry
    // the sheet's figures at that moment.
    HourlySheet sheet{WorkingPeriod(2026, 4)};
    std::vector<Row> saved;
    HourlyPrintSetup()
    {
        std::vector<timekeeping::HourlyPerson> persons(2);
        persons[0].pkod = QStringLiteral("P1");
        persons[0].name = QStringLiteral("Ali Veli");
        persons[0].wage = 10;
        persons[1].pkod = QStringLiteral("P2");
        persons[1].name = QStringLiteral("Can Er");
        persons[1].wage = 20;
        sheet.build(persons);
        sheet.setText(2, sheet.dayColumn(1), QStringLiteral("7,30"));
        sheet.setText(4, sheet.dayColumn(1), QStringLiteral("7,45"));
        sheet.setText(5, sheet.dayColumn(2), QStringLiteral("1,30"));
        sheet.recalcAll();
        saved = sheet.rowsToSave(30, 7.5);
        // P2's row gets no workplace, so a restriction to Merkez has one row to keep and one to
        // drop.
        saved[0].set(QStringLiteral("isyeri"), QStringLiteral("Merkez"));
    }
};

TEST(HourlyOutputs, PrintNeedsASavedMonthAndFillsTheSummary)
{
    HourlyPrintSetup s;
    ScopedScriptedPrompter prompts;
    // With no saved rows there is no report: the caller gets null and the user one message, so
    // callers must test the pointer.
    EXPECT_EQ(timekeeping::hourlyReport(s.sheet, {}, {}, {}), nullptr);
    ASSERT_EQ(prompts->records().size(), 1u);
    EXPECT_EQ(prompts->records()[0].text, QString::fromUtf8(timekeeping::kMsgHourlyPrintSaveFirst));

    auto report = timekeeping::hourlyReport(s.sheet, s.saved, {}, {QStringLiteral("Demo Ltd"), {}, {}, {}});
    ASSERT_NE(report, nullptr);
    const auto doc = report->prepare();
    EXPECT_TRUE(doc.warnings.isEmpty()) << doc.warnings.join(QLatin1Char('\n')).toStdString();
    const QStringList texts = doc.pageTexts(0);
    EXPECT_TRUE(texts.contains(QString::fromUtf8("GÜNLÜK ÇALIŞMA SAATLERİ RAPORU - 2026  Nisan")));
    // 7,30 and 7,45 are hours and minutes, so they add up to 15,15; a decimal sum would give
    // 14,75.
    EXPECT_TRUE(texts.contains(QStringLiteral("15,15"))) << "day 1 of both persons in minutes";
    EXPECT_TRUE(texts.contains(QStringLiteral("7,30")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Can Er")));

    // A restriction keeps its rows only.
    auto merkez = timekeeping::hourlyReport(s.sheet, s.saved, {QStringLiteral("Merkez"), {}}, {});
    const QStringList only = merkez->prepare().pageTexts(0);
    EXPECT_TRUE(only.contains(QStringLiteral("Ali Veli")));
    EXPECT_FALSE(only.contains(QStringLiteral("Can Er")));
    EXPECT_TRUE(only.contains(QString::fromUtf8("Merkez GÜNLÜK ÇALIŞMA SAATLERİ RAPORU - 2026  Nisan")));
}

TEST(HourlyOutputs, WorkbookRowsFollowTheGrid)
{
    HourlyPrintSetup s;
    const XlsxWriter book = timekeeping::hourlyWorkbook(s.sheet, QStringLiteral("Demo Ltd"), {});
    const int n = 2;
    EXPECT_EQ(book.textAt(0, 0), QStringLiteral("Demo Ltd"));
    EXPECT_EQ(book.textAt(1, 0), QString::fromUtf8("2026 Yılı Nisan Ayına Ait Günlük Saat Puantaj Girişleri"));
    EXPECT_EQ(book.textAt(3, 1), QStringLiteral("Kodu")) << "headings in sheet rows 3 and 4";
    EXPECT_EQ(book.textAt(4, 1), QStringLiteral("P1")) << "persons from row 5";
    // Positions count from 0, so 2n + 3 = 7 is sheet row 8. That is P2's second row, which means
    // the code is repeated on the overtime row.
    EXPECT_EQ(book.textAt(2 * n + 3, 1), QStringLiteral("P2")) << "the last person row is 2n + 4";
    EXPECT_EQ(book.textAt(2 * n + 4, 4), QStringLiteral("TOPLAM")) << "total rows 2n + 5 and 2n + 6";
    EXPECT_EQ(book.textAt(2 * n + 5, 5), QStringLiteral("Fazla"));
    // Column 7 is day 1, with P1's 7,30 as a real number that can be summed. Column 8 is day 2,
    // where nothing was typed and no cell is written at all.
    ASSERT_NE(book.cell(4, 7), nullptr);
    EXPECT_EQ(book.cell(4, 7)->kind, XlsxWriter::Cell::Kind::Number);
    EXPECT_EQ(book.cell(4, 8), nullptr) << "empty day cells stay empty";
}

} // namespace
} // namespace velmora::test
