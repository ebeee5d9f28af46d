// Typed work not saved, in the program as start-up assembles it and logged into as the login
// panel logs in: leaving the company (for the login panel, by any of the main window's items
// that go there) or the working month asks the question the window's own close asks; Cancel
// keeps the company, the month and the cells, Yes saves them first. Opening a sheet again from
// the task bar shows its typed cells as they stand.
#include "attendance/TaylikpunajF.h"
#include "attendance/attendance_fixture.h"
#include "attendance/sheet_store.h"
#include "common/number_text.h"
#include "shell/TfrmMain.h"
#include "shell/TgirisRF.h"
#include "shell/backup_actions.h"
#include "shell/company_editor.h"
#include "shell/task_bars.h"
#include "timekeeping/TsaatPuantajF.h"

#include "assembled_program.h"
#include <QComboBox>
#include <QPushButton>
#include <QSqlDatabase>
#include <QTableView>
#include <QTest>

namespace velmora::test {
namespace {

namespace col = attendance::col;

class LeavingWithUnsaved : public ProgramWalk {
protected:
    void SetUp() override
    {
        main = startWithTwoPersons(QStringLiteral("F1"));
        ASSERT_TRUE(main);
        month = session().period();
        // The sheet with rates of its own, opened by its task-bar item.
        answerYesToAll();
        clickItem(shell::hook::AttendanceSheet);
        sheet = shell::WindowRegistry::getExisting<attendance::TaylikpunajF>(QStringLiteral("aylikpunajF"));
        ASSERT_TRUE(sheet);
        sheet->setRatesSource([](const WorkingPeriod&) { return attendance::RatesOutcome{plainRates(), {}}; });
        clickItem(shell::hook::AttendanceSheet);
        ASSERT_EQ(sheet->grid().findRow(QStringLiteral("P2")), 1);
        prompts->clear();
    }
    void TearDown() override
    {
        shell::backup::setFileChooser({});
        if (main)
            main->closeWithoutAsking = true;
        ProgramWalk::TearDown();
    }
    void answerYesToAll()
    {
        prompts->clear();
        for (int k = 0; k < 8; ++k)
            prompts->queueAnswer(Answer::Yes);
    }

    // A task-bar item of the main window clicked with the mouse, its bar opened first.
    void clickItem(const QString& objectName)
    {
        QPushButton* item = main->taskBars()->item(objectName);
        ASSERT_TRUE(item) << objectName.toStdString();
        for (shell::XpBar* bar : main->taskBars()->bars())
            if (bar->isAncestorOf(item))
                bar->setCollapsed(false);
        shell::showWindow(main);
        QApplication::setActiveWindow(main);
        QApplication::processEvents();
        ASSERT_TRUE(item->isVisible() && item->isEnabled()) << objectName.toStdString();
        QTest::mouseClick(item, Qt::LeftButton, {}, item->rect().center());
        QApplication::processEvents();
    }
    // A click on the cell and the keys, as a clerk types them into the sheet.
    void typeIntoSheet(int row, int column, const QString& keys)
    {
        shell::showWindow(sheet);
        QApplication::setActiveWindow(sheet);
        QApplication::processEvents();
        QTableView* view = sheet->view();
        const QModelIndex i = view->model()->index(row, column);
        view->scrollTo(i);
        QApplication::processEvents();
        const QRect cell = view->visualRect(i) & view->viewport()->rect();
        ASSERT_FALSE(cell.isEmpty());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
        ASSERT_EQ(sheet->grid().currentRow(), row);
        ASSERT_EQ(sheet->grid().currentColumn(), column);
        QTest::keyClicks(view, keys);
        ASSERT_TRUE(sheet->unsaved());
    }
    // The bonus of `pkod` saved for `m`, read from the company's file as it is on the disk.
    static std::optional<double> savedBonus(const WorkingPeriod& m, const QString& pkod)
    {
        std::optional<double> bonus;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("leaving-check"));
            db.setDatabaseName(companyDbPath(QStringLiteral("F1")));
            if (db.open())
                if (const auto row = attendance::SheetStore(db).person(m, pkod))
                    bonus = row->ikramiye;
        }
        QSqlDatabase::removeDatabase(QStringLiteral("leaving-check"));
        return bonus;
    }
    // A month box moved one month on with the arrow key (the main window's when none is named).
    void nextMonthByKey(QComboBox* box = nullptr)
    {
        if (!box)
            box = main->findChild<QComboBox*>(QStringLiteral("JvDBLookupCombo1"));
        ASSERT_TRUE(box && box->isVisible());
        shell::showWindow(box->window());
        QApplication::setActiveWindow(box->window());
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Down);
        QApplication::processEvents();
    }

    TfrmMain* main = nullptr;
    attendance::TaylikpunajF* sheet = nullptr;
    WorkingPeriod month;
};

// Every item of the main window that returns to the login panel: Cancel stays in the company
// with the cells as typed; Yes saves them and goes on to the login panel (the bulk deletions
// after their own questions, deleting what was saved with the rest).
TEST_F(LeavingWithUnsaved, LeavingTheCompanyAsksAboutTypedCells)
{
    // The payroll deletion keeps the persons; the deletion of every record goes last.
    const QStringList deletions{QStringLiteral("BordroPuantajSilClick"), QStringLiteral("TumKayitlariSilClick")};
    for (const QString& item : QStringList{QStringLiteral("DBText2DblClick"), QStringLiteral("BakimYapClick"),
                                           shell::hook::CompanyRegistration} + deletions) {
        SCOPED_TRACE(item.toStdString());
        if (!session().isLoggedIn()) {
            logInto(QStringLiteral("F1"));
            clickItem(shell::hook::AttendanceSheet);
            sheet = shell::WindowRegistry::getExisting<attendance::TaylikpunajF>(QStringLiteral("aylikpunajF"));
            ASSERT_TRUE(sheet);
            sheet->setRatesSource([](const WorkingPeriod&) { return attendance::RatesOutcome{plainRates(), {}}; });
            clickItem(shell::hook::AttendanceSheet);
        }
        const QString figure = QString::number(100 + 50 * item.size());
        typeIntoSheet(1, col::Prim, figure);
        prompts->clear();
        prompts->queueAnswer(Answer::Cancel);
        clickItem(item);
        EXPECT_EQ(prompts->texts(), QStringList{attendance::kMsgSheetNotSaved});
        EXPECT_TRUE(session().isLoggedIn());
        EXPECT_EQ(session().companyCode(), QStringLiteral("F1"));
        ASSERT_EQ(shell::WindowRegistry::existing(QStringLiteral("aylikpunajF")), sheet);
        EXPECT_TRUE(sheet->isVisible());
        EXPECT_EQ(StrToMoney(sheet->grid().text(1, col::Prim)), figure.toDouble());
        EXPECT_NE(savedBonus(month, QStringLiteral("P2")), figure.toDouble());

        prompts->clear();
        prompts->queueAnswer(Answer::Yes);
        if (deletions.contains(item)) {
            prompts->queueAnswer(Answer::Yes);
            prompts->queueAnswer(Answer::No); // the last warning: only No goes on
        }
        for (int k = 0; k < 4; ++k)
            prompts->queueAnswer(Answer::Yes);
        clickItem(item);
        EXPECT_EQ(prompts->texts().mid(0, 2), (QStringList{attendance::kMsgSheetNotSaved, attendance::kMsgSheetSaved}));
        EXPECT_FALSE(session().isLoggedIn());
        if (!deletions.contains(item)) {
            EXPECT_EQ(savedBonus(month, QStringLiteral("P2")), figure.toDouble());
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != main && w->isVisible() && !shell::WindowRegistry::isProgramWindow(w->objectName()))
                w->hide();
    }
}

// Every month box of the program (the main window's, the payroll window's, the advances
// window's): Cancel keeps the month (and the box on it) with the cells, No throws them away and
// moves the month; the sheet opened again from the task bar is then built for the new month
// without a question.
TEST_F(LeavingWithUnsaved, ChangingTheMonthAsksAboutTypedCells)
{
    const std::pair<QString, QString> boxes[] = {{{}, QStringLiteral("frmMain")},
                                                 {shell::hook::PayrollRun, QStringLiteral("BordroFor")},
                                                 {shell::hook::Advances, QStringLiteral("avansF")}};
    for (const auto& [item, window] : boxes) {
        SCOPED_TRACE(window.toStdString());
        const WorkingPeriod before = session().period();
        typeIntoSheet(1, col::Prim, QStringLiteral("250"));
        if (!item.isEmpty()) {
            answerYesToAll();
            clickItem(item);
        }
        QWidget* w = shell::WindowRegistry::existing(window);
        ASSERT_TRUE(w && w->isVisible());
        auto* box = w->findChild<QComboBox*>(QStringLiteral("JvDBLookupCombo1"));
        ASSERT_TRUE(box && box->isVisible());
        prompts->clear();
        prompts->queueAnswer(Answer::Cancel);
        nextMonthByKey(box);
        EXPECT_EQ(prompts->texts(), QStringList{attendance::kMsgSheetNotSaved});
        EXPECT_EQ(session().period(), before);
        EXPECT_EQ(box->currentData().toInt(), before.number());
        EXPECT_EQ(StrToMoney(sheet->grid().text(1, col::Prim)), 250.0);
        EXPECT_TRUE(sheet->unsaved());

        prompts->clear();
        prompts->queueAnswer(Answer::No);
        nextMonthByKey(box);
        EXPECT_EQ(prompts->texts(), QStringList{attendance::kMsgSheetNotSaved});
        EXPECT_NE(session().period(), before);
        EXPECT_FALSE(savedBonus(before, QStringLiteral("P2")));
        if (w != main)
            w->hide();
    }

    answerYesToAll();
    clickItem(shell::hook::AttendanceSheet);
    EXPECT_EQ(prompts->texts(), QStringList{});
    EXPECT_EQ(sheet->month(), session().period());
    EXPECT_NE(StrToMoney(sheet->grid().text(1, col::Prim)), 250.0);
}

// Opened again from the task bar: typed cells of the working month are shown as they stand;
// typed for a month left since, the sheet asks first (Cancel shows them, Yes saves them to
// their month and builds the working one).
TEST_F(LeavingWithUnsaved, OpeningTheSheetAgainKeepsTypedCells)
{
    typeIntoSheet(1, col::Prim, QStringLiteral("250"));
    clickItem(shell::hook::AttendanceSheet);
    EXPECT_EQ(prompts->texts(), QStringList{});
    EXPECT_EQ(StrToMoney(sheet->grid().text(1, col::Prim)), 250.0);
    EXPECT_TRUE(sheet->unsaved());

    // The month moved with the cells thrown away; cells typed again into the sheet still shown.
    prompts->queueAnswer(Answer::No);
    nextMonthByKey();
    ASSERT_NE(session().period(), month);
    typeIntoSheet(0, col::Prim, QStringLiteral("75"));
    prompts->clear();
    prompts->queueAnswer(Answer::Cancel);
    clickItem(shell::hook::AttendanceSheet);
    EXPECT_EQ(prompts->texts(), QStringList{attendance::kMsgSheetNotSaved});
    EXPECT_EQ(sheet->month(), month);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(StrToMoney(sheet->grid().text(0, col::Prim)), 75.0);

    answerYesToAll();
    clickItem(shell::hook::AttendanceSheet);
    EXPECT_EQ(prompts->texts().mid(0, 2), (QStringList{attendance::kMsgSheetNotSaved, attendance::kMsgSheetSaved}));
    EXPECT_EQ(savedBonus(month, QStringLiteral("P1")), 75.0);
    EXPECT_EQ(sheet->month(), session().period());
}

// A company backup put back from the company list while logged in leaves the company: the
// typed cells are asked about before anything is restored.
TEST_F(LeavingWithUnsaved, RestoringABackupAsksAboutTypedCellsFirst)
{
    const QString archive = home.filePath(QStringLiteral("F1.ydk"));
    shell::backup::setFileChooser([&](const shell::backup::FileChoice&) { return archive; });
    prompts->clear();
    prompts->queueText(QStringLiteral("yedek"));
    prompts->queueText(QStringLiteral("yedek"));
    ASSERT_TRUE(shell::backup::Actions::backupCompany(QStringLiteral("F1")));
    typeIntoSheet(1, col::Prim, QStringLiteral("250"));

    TgirisRF::openPicker(shell::CompanyPickerMode::PayrollOther);
    auto* list = shell::WindowRegistry::getExisting<TgirisRF>(QStringLiteral("girisRF"));
    ASSERT_TRUE(list && list->isVisible());
    auto* restore = list->findChild<QPushButton*>(QStringLiteral("TekFirmaGeriYukleBtn"));
    ASSERT_TRUE(restore && restore->isVisible() && restore->isEnabled());
    prompts->clear();
    prompts->queueAnswer(Answer::Yes); // the restore's own question
    prompts->queueAnswer(Answer::Cancel);
    QTest::mouseClick(restore, Qt::LeftButton, {}, restore->rect().center());
    ASSERT_EQ(prompts->texts().size(), 2) << prompts->texts().join(u'|').toStdString();
    EXPECT_EQ(prompts->texts().last(), attendance::kMsgSheetNotSaved);
    EXPECT_TRUE(session().isLoggedIn());
    ASSERT_EQ(shell::WindowRegistry::existing(QStringLiteral("aylikpunajF")), sheet);
    EXPECT_EQ(StrToMoney(sheet->grid().text(1, col::Prim)), 250.0);

    prompts->clear();
    prompts->queueAnswer(Answer::Yes);
    prompts->queueAnswer(Answer::Yes);
    prompts->queueText(QStringLiteral("yedek"));
    QTest::mouseClick(restore, Qt::LeftButton, {}, restore->rect().center());
    EXPECT_EQ(prompts->texts().mid(1, 2), (QStringList{attendance::kMsgSheetNotSaved, attendance::kMsgSheetSaved}))
        << prompts->texts().join(u'|').toStdString();
    EXPECT_FALSE(session().isLoggedIn());
}

// The company logged into deleted from the company list: the typed cells are asked about
// before anything is deleted; Cancel keeps the company, its files and the cells.
TEST_F(LeavingWithUnsaved, DeletingTheCompanyAsksAboutTypedCellsFirst)
{
    exec(connections().db(Conn::Genel), QStringLiteral("INSERT INTO firmalar (kodu, firmaadi, tel1, vergiozel) VALUES ('F1', 'F1 Ltd', '', 'H')"));
    typeIntoSheet(1, col::Prim, QStringLiteral("250"));
    TgirisRF::openPicker(shell::CompanyPickerMode::PayrollOther);
    auto* list = shell::WindowRegistry::getExisting<TgirisRF>(QStringLiteral("girisRF"));
    ASSERT_TRUE(list && list->isVisible());
    auto* grid = list->findChild<QTableView*>(QStringLiteral("FirmalarGrid"));
    ASSERT_TRUE(grid && grid->model()->rowCount() == 1);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, 0)).center());
    auto* remove = list->findChild<QPushButton*>(QStringLiteral("JvXPButton2"));
    ASSERT_TRUE(remove && remove->isVisible() && remove->isEnabled());
    prompts->clear();
    prompts->queueAnswer(Answer::Yes); // the list's question
    prompts->queueAnswer(Answer::Yes); // the company window's
    prompts->queueAnswer(Answer::No);  // its files go too
    prompts->queueAnswer(Answer::Cancel);
    QTest::mouseClick(remove, Qt::LeftButton, {}, remove->rect().center());
    ASSERT_EQ(prompts->texts().size(), 4) << prompts->texts().join(u'|').toStdString();
    EXPECT_EQ(prompts->texts().at(1), shell::kMsgDeleteQuestion);
    EXPECT_EQ(prompts->texts().last(), attendance::kMsgSheetNotSaved);
    EXPECT_TRUE(session().isLoggedIn());
    EXPECT_TRUE(QFileInfo::exists(companyDbPath(QStringLiteral("F1"))));
    EXPECT_TRUE(shell::findRegisteredCompany(QStringLiteral("F1")));
    ASSERT_EQ(shell::WindowRegistry::existing(QStringLiteral("aylikpunajF")), sheet);
    EXPECT_EQ(StrToMoney(sheet->grid().text(1, col::Prim)), 250.0);
}

// The hourly sheet opened again from the task bar keeps the hours typed into it.
TEST_F(LeavingWithUnsaved, OpeningTheHourlySheetAgainKeepsTypedHours)
{
    clickItem(shell::hook::HourlyAttendance);
    auto* hourly = shell::WindowRegistry::getExisting<timekeeping::TsaatPuantajF>(QStringLiteral("saatPuantajF"));
    ASSERT_TRUE(hourly);
    hourly->setRatesSource([](const WorkingPeriod&) { return attendance::RatesOutcome{plainRates(), {}}; });
    clickItem(shell::hook::HourlyAttendance);
    ASSERT_EQ(hourly->sheet().persons(), 2);
    QApplication::setActiveWindow(hourly);
    QApplication::processEvents();
    QTableView* view = hourly->view();
    const int day2 = hourly->sheet().dayColumn(2);
    const QModelIndex at = view->model()->index(0, day2);
    view->scrollTo(at);
    QApplication::processEvents();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, (view->visualRect(at) & view->viewport()->rect()).center());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("7"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_EQ(hourly->sheet().text(2, day2), QStringLiteral("7"));
    prompts->clear();

    clickItem(shell::hook::HourlyAttendance);
    EXPECT_EQ(prompts->texts(), QStringList{});
    EXPECT_EQ(hourly->sheet().text(2, day2), QStringLiteral("7"));
    EXPECT_TRUE(hourly->unsaved());

    // Leaving the company asks the hourly sheet too; Cancel keeps its hours.
    prompts->queueAnswer(Answer::Cancel);
    clickItem(QStringLiteral("DBText2DblClick"));
    EXPECT_EQ(prompts->texts(), QStringList{attendance::kMsgSheetNotSaved});
    EXPECT_TRUE(session().isLoggedIn());
    EXPECT_EQ(hourly->sheet().text(2, day2), QStringLiteral("7"));
}

} // namespace
} // namespace velmora::test
