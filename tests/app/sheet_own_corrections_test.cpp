// The monthly sheet and its own correction window ("Manuel Puantajını Değiştir", opened by a
// double click on a row), on the assembled program, driven by clicks and keys: whatever the
// correction window writes (SAKLA, KAPAT after a typed figure, "Genel Gün", "BU PERSONELİN
// PUANTAJINI SİL"), the sheet's next "Sakla" is neither refused as another user's change nor
// told "başarıyla" over a file that holds something else than the sheet shows.
#include "attendance/TaylikpunajF.h"
#include "attendance/TpuantajmanF.h"
#include "attendance/sheet_store.h"
#include "common/loaded_rows.h"
#include "common/session.h"
#include "payroll/TBordroFor.h"
#include "shell/login.h"
#include "shell/windows.h"

#include "assembled_program.h"
#include "full_company.h"
#include "grid_clicks.h"
#include "monthly_sheet.h"
#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace velmora::test {
namespace {

namespace col = attendance::col;

struct CorrectionStep {
    const char* name;
    const char* pkod;  // the row double-clicked
    const char* field; // the edit typed into (none: the row is deleted)
    const char* typed;
    const char* button; // the correction window's button pressed after the typing
    // Then typed into the sheet before its "Sakla".
    const char* sheetPkod;
    int sheetColumn;
    const char* sheetKeys;
};

class SheetAndItsCorrection : public ProgramWalk, public ::testing::WithParamInterface<CorrectionStep> {
protected:
    // January 2025 of the company full of data (filled in December 2024): four persons paid by
    // the month, no saved sheet.
    void SetUp() override
    {
        startLoggedInto(QStringLiteral("A"), 2025);
        shell::Login::changeMonth(WorkingPeriod(2025, 1));
        fillCompanyWithPersons(WorkingPeriod(2024, 12));
        logInto(QStringLiteral("A"), 2025);
        shell::Login::changeMonth(WorkingPeriod(2025, 1));
        sheet = openMonthlySheet(*prompts);
        ASSERT_TRUE(sheet);
        ASSERT_EQ(sheet->grid().dataRows(), 4);
    }
    void answerYes()
    {
        prompts->clear();
        for (int k = 0; k < 10; ++k)
            prompts->queueAnswer(Answer::Yes);
    }
    void typeIntoSheet(const char* pkod, int column, const char* keys)
    {
        makeActive(sheet);
        const int row = sheet->grid().findRow(QString::fromLatin1(pkod));
        ASSERT_GE(row, 0) << pkod;
        clickCell(sheet->view(), row, column);
        ASSERT_EQ(sheet->grid().currentRow(), row);
        QTest::keyClicks(sheet->view(), QString::fromLatin1(keys));
    }
    void pressSheetSave()
    {
        answerYes();
        QTest::mouseClick(sheet->findChild<QPushButton*>(QStringLiteral("sakla")), Qt::LeftButton);
    }
    attendance::TpuantajmanF* openCorrection(const char* pkod)
    {
        const int row = sheet->grid().findRow(QString::fromLatin1(pkod));
        EXPECT_GE(row, 0) << pkod;
        doubleClickCell(sheet->view(), row, col::Prim);
        attendance::TpuantajmanF* c = sheet->correctionWindow();
        EXPECT_TRUE(c && c->isVisible());
        EXPECT_TRUE(c && c->row().personel_kodu == QString::fromLatin1(pkod));
        return c;
    }
    static void press(QWidget* window, const char* button)
    {
        auto* b = window->findChild<QPushButton*>(QString::fromLatin1(button));
        ASSERT_TRUE(b) << button;
        makeActive(b);
        QTest::mouseClick(b, Qt::LeftButton);
    }
    std::optional<attendance::SheetRow> stored(const char* pkod) const
    {
        return attendance::SheetStore(connections().db(Conn::Company)).person(WorkingPeriod(2025, 1), QString::fromLatin1(pkod));
    }
    // Every person the sheet shows, as its save would write him, against the file's row.
    QStringList differencesFromTheFile() const
    {
        QStringList out;
        const auto rows = attendance::savedRows(sheet->grid(), WorkingPeriod(2025, 1));
        if (!rows)
            return {QStringLiteral("the sheet holds no row a save takes")};
        for (const attendance::SheetRow& shown : *rows) {
            const std::optional<attendance::SheetRow> file = stored(qPrintable(shown.personel_kodu));
            if (!file) {
                out << shown.personel_kodu + QStringLiteral(": no row in the file");
                continue;
            }
            const QStringList fields = changedColumns(attendance::sheetTable(), toRow(*file, attendance::savedFields()),
                                                      toRow(shown, attendance::savedFields()));
            if (!fields.isEmpty())
                out << shown.personel_kodu + QStringLiteral(": ") + fields.join(u',');
        }
        return out;
    }

    attendance::TaylikpunajF* sheet = nullptr;
};

// The month saved with 10 missing days for P004; a correction of a row; then a figure typed
// into the sheet (into what the correction wrote, where it wrote a figure) and "Sakla": saved,
// with what was typed, and the file holds every row as the sheet shows it.
TEST_P(SheetAndItsCorrection, TheSheetsNextSaveKeepsWhatItShowsAndWhatTheCorrectionWrote)
{
    const CorrectionStep& step = GetParam();
    typeIntoSheet("P004", col::EksikGun, "10");
    pressSheetSave();
    ASSERT_EQ(prompts->lastText(), attendance::kMsgSheetSaved) << prompts->texts().join(u'\n').toStdString();
    ASSERT_EQ(stored("P004")->ucretsizizin, 10);

    attendance::TpuantajmanF* c = openCorrection(step.pkod);
    ASSERT_TRUE(c && c->isVisible());
    answerYes();
    if (step.field) {
        QLineEdit* e = c->edit(QString::fromLatin1(step.field));
        ASSERT_TRUE(e);
        makeActive(e);
        QTest::mouseClick(e, Qt::LeftButton);
        QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(e, QString::fromLatin1(step.typed));
        QTest::keyClick(e, Qt::Key_Return);
    }
    press(c, step.button);
    if (c->isVisible())
        press(c, "JvXPButton1"); // KAPAT
    ASSERT_FALSE(c->isVisible()) << prompts->texts().join(u'\n').toStdString();
    const std::optional<attendance::SheetRow> corrected = stored(step.pkod);
    ASSERT_EQ(corrected.has_value(), step.field != nullptr) << "the correction wrote";

    typeIntoSheet(step.sheetPkod, step.sheetColumn, step.sheetKeys);
    pressSheetSave();
    EXPECT_EQ(prompts->lastText().toStdString(), attendance::kMsgSheetSaved.toStdString());
    EXPECT_FALSE(sheet->unsaved());
    EXPECT_EQ(differencesFromTheFile().join(u'\n').toStdString(), "") << "the sheet shows what the file holds";
    const int row = sheet->grid().findRow(QString::fromLatin1(step.sheetPkod));
    ASSERT_TRUE(stored(step.sheetPkod));
    EXPECT_EQ(sheet->grid().number(row, step.sheetColumn), QString::fromLatin1(step.sheetKeys).toDouble()) << "the typed figure";
    if (step.field && QByteArray(step.field) == "normal_ucret") {
        ASSERT_TRUE(stored(step.pkod));
        EXPECT_EQ(stored(step.pkod)->normal_ucret, 31000) << "the clerk's typed wage stays";
    }
}

// The same correction opened from the payroll window's "Manuel Puantajını Değiştir" while the
// sheet shows the month: a bonus typed there and KAPAT, then another bonus typed for the same
// person in the sheet and "Sakla": saved, never refused as another user's change.
TEST_F(SheetAndItsCorrection, ACorrectionFromThePayrollWindowIsWhatTheSheetComparesAgainst)
{
    pressSheetSave();
    ASSERT_EQ(prompts->lastText(), attendance::kMsgSheetSaved) << prompts->texts().join(u'\n').toStdString();
    answerYes();
    ASSERT_EQ(shell::Hooks::run(shell::hook::PayrollRun), 1);
    auto* payroll = shell::WindowRegistry::getExisting<payroll::TBordroFor>(QStringLiteral("BordroFor"));
    ASSERT_TRUE(payroll);
    payroll->showNormal();
    press(payroll, "yukle"); // BORDRO HESAPLA
    auto* rows = payroll->findChild<QTableView*>(QStringLiteral("hizligir"));
    ASSERT_TRUE(rows);
    const int row = rowOf(rows, QStringLiteral("P002"));
    ASSERT_GE(row, 0) << prompts->texts().join(u'\n').toStdString();
    clickCell(rows, row, firstShownColumn(rows));
    answerYes();
    payroll->findChild<QAction*>(QStringLiteral("PuantajnDeitir1"))->trigger();
    attendance::TpuantajmanF* c = payroll->correctionWindow();
    ASSERT_TRUE(c && c->isVisible());
    ASSERT_EQ(c->row().personel_kodu, QStringLiteral("P002"));
    QLineEdit* e = c->edit(QStringLiteral("ikramiye"));
    makeActive(e);
    QTest::mouseClick(e, Qt::LeftButton);
    QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(e, QStringLiteral("750"));
    press(c, "JvXPButton1"); // KAPAT
    ASSERT_FALSE(c->isVisible());
    ASSERT_EQ(stored("P002")->ikramiye, 750);
    payroll->hide();

    typeIntoSheet("P002", col::Prim, "900");
    pressSheetSave();
    EXPECT_EQ(prompts->lastText().toStdString(), attendance::kMsgSheetSaved.toStdString());
    EXPECT_EQ(stored("P002")->ikramiye, 900);
    EXPECT_EQ(differencesFromTheFile().join(u'\n').toStdString(), "") << "the sheet shows what the file holds";
}

INSTANTIATE_TEST_SUITE_P(
    Writes, SheetAndItsCorrection,
    ::testing::Values(CorrectionStep{"SaklaATypedWage", "P002", "normal_ucret", "31000", "sakla", "P003", col::Prim, "50"},
                      CorrectionStep{"KapatATypedBonus", "P002", "ikramiye", "750", "JvXPButton1", "P002", col::Prim, "900"},
                      CorrectionStep{"GenelGun", "P001", "gun", "20", "JvXPButton1", "P001", col::EksikGun, "2"},
                      CorrectionStep{"Sil", "P004", nullptr, nullptr, "silBut", "P003", col::Prim, "50"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace velmora::test
