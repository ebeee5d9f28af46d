// Small frictions of the program as start-up assembles it, met by real keys and mouse: the monthly
// sheet keeps its cursor row through Ctrl+S and "%50 Ücret Ayarla"; the card's list keeps the
// card's person highlighted after the Excel import; the card tells an emptied hire date and a
// count that is no number when the box is left, in the words of a count.
#include "app/program.h"
#include "attendance/TaylikpunajF.h"
#include "attendance/attendance_fixture.h"
#include "attendance/sheet_store.h"
#include "common/amount_text.h"
#include "common/checked_entry.h"
#include "common/connections.h"
#include "common/paths.h"
#include "common/prompter.h"
#include "common/row_store.h"
#include "common/session.h"
#include "common/xlsx_writer.h"
#include "personnel/TaktarF.h"
#include "personnel/Tozluk.h"
#include "personnel/TozlukraporF.h"
#include "personnel/personnel_saver.h"
#include "shell/TfrmMain.h"
#include "shell/hooks.h"
#include "shell/task_bars.h"
#include "shell/windows.h"
#include "shell/working_year.h"

#include "assembled_program.h"
#include "full_company.h"
#include "grid_clicks.h"
#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace velmora::test {
namespace {

namespace col = attendance::col;

// ---- the monthly sheet's cursor ----

struct SheetCursor : ::testing::Test {
    // Members are destroyed in reverse order, so this folder, declared first, goes last. The
    // databases and the program's home lie in it.
    QTemporaryDir home;
    // Held by pointer so that SetUp and TearDown decide how long it lives: made before the program
    // is assembled, dropped after it is taken apart.
    std::unique_ptr<ScopedScriptedPrompter> prompts;
    // Borrowed from the window registry, as is `sheet`; the fixture deletes neither. Stays null
    // when SetUp stops early, which TearDown relies on.
    TfrmMain* main = nullptr;
    attendance::TaylikpunajF* sheet = nullptr;

    // The order counts: the home folder is named before the data folders are made, and login,
    // databases, months and persons are there before the windows are created and the sheet is
    // opened.
    void SetUp() override
    {
        qputenv("VELMORA_HOME", home.path().toLocal8Bit());
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        ASSERT_TRUE(Paths::ensureDataFolders());
        prompts = std::make_unique<ScopedScriptedPrompter>();
        assembleProgram();
        // session() is shared by the whole process, so what an earlier test left in it is cleared
        // before the login.
        session().resetForTests();
        session().beginLogin(CompanyInfo{QStringLiteral("F1"), QStringLiteral("Deneme"), {}, false}, QStringLiteral("1"), 2024);
        session().setPeriod(WorkingPeriod(2024, 3));
        connections().open(Conn::Company, home.filePath(QStringLiteral("F1.db")), OpenMode::CreateIfMissing);
        connections().open(Conn::Leave, home.filePath(QStringLiteral("PTakipF1.db")), OpenMode::CreateIfMissing);
        const QSqlDatabase db = connections().db(Conn::Company);
        shell::WorkingYear(db).addMissingMonths(2024);
        addPersons(db, {"Ali", "Buse", "Cem", "Deniz"});
        shell::WindowRegistry::createAll();
        main = shell::WindowRegistry::get<TfrmMain>(QStringLiteral("frmMain"));
        ASSERT_TRUE(main);
        main->show();
        sheet = shell::WindowRegistry::get<attendance::TaylikpunajF>(QStringLiteral("aylikpunajF"));
        ASSERT_TRUE(sheet);
        // Set before the hook below opens the sheet, so the sheet works with the same plain rates
        // whatever the period.
        sheet->setRatesSource([](const WorkingPeriod&) { return attendance::RatesOutcome{plainRates(), {}}; });
        ASSERT_EQ(shell::Hooks::run(shell::hook::AttendanceSheet), 1);
        // Rows count from 0, so P4 on row 3 shows that the four persons are loaded. The test picks
        // rows 2 and 3 by number and depends on this.
        ASSERT_EQ(sheet->grid().findRow(QStringLiteral("P4")), 3);
        (*prompts)->clear();
    }
    // Runs even when an ASSERT in SetUp failed, hence the null check. The prompter is dropped
    // last, so that a question asked while the program is taken apart still finds it.
    void TearDown() override
    {
        if (main)
            main->closeWithoutAsking = true;
        takeProgramApart();
        session().resetForTests();
        prompts.reset();
    }
    QTableView* view() const { return sheet->view(); }
    QPoint cellCenter(int row, int column) const
    {
        // Scrolled first, because visualRect gives the cell's place in the viewport as it is
        // scrolled now. The intersection keeps the point on the visible part: a cell over x 950 to
        // 1149 in a viewport 1000 wide has its own centre at 1049, outside, but its visible part
        // 950 to 999 gives 974.
        const QModelIndex i = view()->model()->index(row, column);
        view()->scrollTo(i);
        return (view()->visualRect(i) & view()->viewport()->rect()).center();
    }
    void clickCell(int row, int column)
    {
        shell::showWindow(sheet);
        QApplication::setActiveWindow(sheet);
        // Lets the shown window finish its layout before cellCenter measures the cell.
        QApplication::processEvents();
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, cellCenter(row, column));
        ASSERT_EQ(sheet->grid().currentRow(), row);
    }
    // The sheet's pop-up opened by the right button on the cell, and its item clicked.
    void popupItem(int row, int column, const QString& caption)
    {
        ASSERT_TRUE(popupItemOnCell(view(), row, column, caption)) << caption.toStdString();
    }
};

TEST_F(SheetCursor, CtrlSAndTheHalfWageKeepTheCursorRow)
{
    clickCell(2, col::Prim);
    // No Enter follows the digits: Ctrl+S comes while the cell has just been typed into, as a
    // clerk would press it.
    QTest::keyClicks(view(), QStringLiteral("55"));
    QTest::keyClick(view(), Qt::Key_S, Qt::ControlModifier);
    // Shows that the save really ran; without it an unmoved cursor would prove nothing.
    EXPECT_EQ((*prompts)->lastText(), attendance::kMsgSheetSaved);
    EXPECT_EQ(sheet->grid().currentRow(), 2) << "after Ctrl+S";
    EXPECT_EQ(sheet->grid().currentColumn(), int(col::Prim)) << "after Ctrl+S";
    // The grid's own cursor and the view's current index are asked separately, since what the
    // clerk sees is the view's.
    EXPECT_EQ(view()->currentIndex().row(), 2) << "after Ctrl+S";

    // Another row than before, so a cursor that fell back to row 2 would be noticed.
    clickCell(3, col::Prim);
    // Read before the pop-up, to prove by the changed text that the item acted on this row.
    const QString wage = sheet->grid().text(3, col::Gucret);
    popupItem(3, col::Prim, QStringLiteral("%50 Ücret Ayarla"));
    EXPECT_NE(sheet->grid().text(3, col::Gucret), wage) << "the half wage was set on the row";
    EXPECT_EQ(sheet->grid().currentRow(), 3) << "after %50 Ücret Ayarla";
    EXPECT_EQ(view()->currentIndex().row(), 3) << "after %50 Ücret Ayarla";
}

// ---- the personnel card on a company full of data ----

class CardFrictions : public ProgramWalk {
protected:
    void SetUp() override
    {
        startOnFullCompany();
        // A fatal failure inside a called function ends only that function; this check ends SetUp
        // as well.
        ASSERT_FALSE(HasFatalFailure());
        main = shell::WindowRegistry::get<TfrmMain>(QStringLiteral("frmMain"));
        ASSERT_TRUE(main);
        main->showMaximized();
    }

    // The card opened by "Detaylı Giriş" of the list window on the person clicked there.
    Tozluk* openCardOn(const QString& pkod)
    {
        // Found by its caption, so renaming the menu item leaves this null and the helper fails
        // here.
        QPushButton* report = nullptr;
        for (shell::XpBar* bar : main->taskBars()->bars())
            for (QPushButton* item : bar->items())
                if (item->text() == QStringLiteral("Personel Raporu"))
                    report = item;
        // ASSERT cannot be used in a function that returns a value, so a failure is recorded with
        // EXPECT and null is returned; callers must check for it.
        EXPECT_TRUE(report);
        if (!report)
            return nullptr;
        report->click();
        QCoreApplication::processEvents();
        auto* list = shell::WindowRegistry::getExisting<TozlukraporF>(QStringLiteral("ozlukraporF"));
        auto* grid = list ? list->findChild<QTableView*>(QStringLiteral("ozlukizle")) : nullptr;
        EXPECT_TRUE(grid);
        if (!grid)
            return nullptr;
        // The click comes before the button, which opens the card on the list's current person.
        // The pkod check below confirms it was the one asked for.
        velmora::test::clickCell(grid, rowOf(grid, pkod), columnOf(grid, QStringLiteral("adi")));
        QTest::mouseClick(list->findChild<QPushButton*>(QStringLiteral("JvXPButton4")), Qt::LeftButton);
        auto* card = shell::WindowRegistry::getExisting<Tozluk>(QStringLiteral("ozluk"));
        EXPECT_TRUE(card && card->isVisible());
        if (card) {
            EXPECT_EQ(card->row().pkod(), pkod);
        }
        return card;
    }
    // Empty when the list window does not exist or has no current row, so a comparison with a pkod
    // fails instead of crashing.
    static QString highlighted()
    {
        auto* list = shell::WindowRegistry::getExisting<TozlukraporF>(QStringLiteral("ozlukraporF"));
        return list && list->list().currentRow() >= 0 ? list->list().currentValue(QStringLiteral("pkod")).toString() : QString();
    }
    // The box of the card made current on its tab (a click on the tab), then focused by a click.
    static QLineEdit* focusBox(Tozluk* card, const char* column)
    {
        auto* box = card->findChild<QLineEdit*>(QString::fromLatin1(column));
        EXPECT_TRUE(box) << column;
        if (!box)
            return nullptr;
        // Climbs from the box to the page that holds it. QTabWidget keeps its pages in an inner
        // stack, so the tab widget is the page's grandparent, and indexOf is 0 or more only for
        // the page itself. A page already current is not clicked.
        for (QWidget* w = box; w; w = w->parentWidget())
            if (auto* tabs = qobject_cast<QTabWidget*>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr);
                tabs && tabs->indexOf(w) >= 0 && tabs->currentWidget() != w) {
                QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(tabs->indexOf(w)).center());
                break;
            }
        // A box gets the keyboard focus only in the active window, so hasFocus below depends on
        // this.
        QApplication::setActiveWindow(card->window());
        QCoreApplication::processEvents();
        EXPECT_TRUE(box->isVisible()) << column;
        QTest::mouseClick(box, Qt::LeftButton);
        box->setFocus();
        EXPECT_TRUE(box->hasFocus()) << column;
        return box;
    }

    TfrmMain* main = nullptr;
};

TEST_F(CardFrictions, TheCardsListKeepsItsPersonAfterTheExcelImport)
{
    Tozluk* card = openCardOn(QStringLiteral("P004"));
    ASSERT_TRUE(card);
    ASSERT_EQ(highlighted(), QStringLiteral("P004"));
    XlsxWriter book;
    // Headings first, then one person. Every cell is written as text, so the import gets the
    // amount with its decimal comma and the date as strings.
    const std::vector<QStringList> rows{{"Adı", "Soyadı", "TC", "Brüt", "Giriş"}, {"Ayşe", "Aksoy", "10000000146", "17002,5", "01.01.2024"}};
    for (int r = 0; r < int(rows.size()); ++r)
        for (int c = 0; c < rows[size_t(r)].size(); ++c)
            book.setText(r, c, rows[size_t(r)].at(c));
    const QString file = home.filePath(QStringLiteral("liste.xlsx"));
    ASSERT_TRUE(book.save(file));
    ASSERT_EQ(shell::Hooks::run(shell::hook::ImportFromExcel), 1);
    auto* import = shell::WindowRegistry::getExisting<TaktarF>(QStringLiteral("aktarF"));
    ASSERT_TRUE(import && import->isVisible());
    import->loadFile(file);
    // Cleared before the answer is queued, so lastText below can only come from the import.
    prompts->clear();
    prompts->queueAnswer(Answer::Yes);
    QTest::mouseClick(import->findChild<QPushButton*>(QStringLiteral("sicilaktarBut")), Qt::LeftButton);
    // Only the opening sentence is compared; the message may go on after it.
    ASSERT_TRUE(prompts->lastText().startsWith(QStringLiteral("Excelden aktarma işlemi tamamlandı."))) << prompts->lastText().toStdString();
    EXPECT_EQ(card->row().pkod(), QStringLiteral("P004"));
    EXPECT_EQ(highlighted(), QStringLiteral("P004")) << "after the transfer";
    import->hide();
    // Checked a second time because closing the window is a separate moment at which the list
    // could lose its row.
    EXPECT_EQ(card->row().pkod(), QStringLiteral("P004"));
    EXPECT_EQ(highlighted(), QStringLiteral("P004")) << "after the import window was closed";
}

TEST_F(CardFrictions, AnEmptiedHireDateIsToldWhenItsBoxIsLeft)
{
    Tozluk* card = openCardOn(QStringLiteral("P002"));
    ASSERT_TRUE(card);
    QLineEdit* hired = focusBox(card, "giris_tarihi");
    ASSERT_TRUE(hired);
    // A date must be there at first, or emptying the box would change nothing.
    ASSERT_FALSE(hired->text().isEmpty());
    prompts->clear();
    QTest::keyClick(hired, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(hired, Qt::Key_Delete);
    ASSERT_TRUE(hired->text().isEmpty());
    QTest::keyClick(hired, Qt::Key_Tab);
    EXPECT_EQ(prompts->lastText(), QString::fromUtf8(persmsg::GirisBos));
    // Left again with the box still empty: said once.
    const auto said = prompts->records().size();
    // Nothing is typed this time, so the number of records must stay as it was after the first
    // message.
    hired->setFocus();
    QTest::keyClick(hired, Qt::Key_Tab);
    EXPECT_EQ(prompts->records().size(), said);
}

TEST_F(CardFrictions, ABonusCountThatIsNoNumberIsToldAsACount)
{
    Tozluk* card = openCardOn(QStringLiteral("P002"));
    ASSERT_TRUE(card);
    QLineEdit* count = focusBox(card, "aldigi_ikramiye_say");
    ASSERT_TRUE(count);
    prompts->clear();
    // Selects the old count, so that "iki" replaces it and is not added to its digits.
    QTest::keyClick(count, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(count, QStringLiteral("iki"));
    QTest::keyClick(count, Qt::Key_Tab);
    const QString said = prompts->lastText();
    // Left by Tab: no save was made, so the refusal does not say one was refused.
    EXPECT_EQ(said, leftBoxRefusal(countTextMessage(QStringLiteral("Yıllık İkramiye Sayısı"), QStringLiteral("iki"))));
    // The words of a money amount must not appear in a message about a count. "tutar" is sought in
    // either case, as it could open a sentence.
    EXPECT_FALSE(said.contains(QStringLiteral("kuruş"))) << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("tutar"), Qt::CaseInsensitive)) << said.toStdString();
}

} // namespace
} // namespace velmora::test
