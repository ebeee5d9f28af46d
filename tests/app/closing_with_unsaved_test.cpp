// The program's exit with typed work not saved, in the program as start-up assembles it: the
// main window's close asks each window holding such work as that window's own close does, and
// an answer to stay (or a save refused) keeps the program open with nothing lost.
#include "app/program.h"
#include "attendance/TaylikpunajF.h"
#include "attendance/attendance_fixture.h"
#include "attendance/sheet_store.h"
#include "common/connections.h"
#include "common/paths.h"
#include "common/prompter.h"
#include "common/row_store.h"
#include "common/session.h"
#include "common/unsaved_work.h"
#include "personnel/Tozluk.h"
#include "shell/TfrmMain.h"
#include "shell/hooks.h"
#include "shell/windows.h"
#include "shell/working_year.h"
#include "timekeeping/TsaatPuantajF.h"
#include "timekeeping/hourly_store.h"

#include "assembled_program.h"
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace velmora::test {
namespace {

namespace col = attendance::col;
const QString kProgramQuestion = QStringLiteral("Programı kapatmak istediğinize eminmisiniz?");
const QString kCardQuestion = unsavedWorkQuestion(QStringLiteral("Personel kartında (P1 Ali Yılmaz)"));

struct ClosingWithUnsaved : ::testing::Test {
    QTemporaryDir home;
    std::unique_ptr<ScopedScriptedPrompter> prompts;
    TfrmMain* main = nullptr;
    attendance::TaylikpunajF* sheet = nullptr;
    const WorkingPeriod march{2024, 3};

    void SetUp() override
    {
        qputenv("VELMORA_HOME", home.path().toLocal8Bit());
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        ASSERT_TRUE(Paths::ensureDataFolders());
        prompts = std::make_unique<ScopedScriptedPrompter>();
        assembleProgram();
        session().resetForTests();
        session().beginLogin(CompanyInfo{QStringLiteral("F1"), QStringLiteral("Deneme"), {}, false}, QStringLiteral("1"), 2024);
        session().setPeriod(march);
        connections().open(Conn::Company, companyFile(), OpenMode::CreateIfMissing);
        connections().open(Conn::Leave, home.filePath(QStringLiteral("PTakipF1.db")), OpenMode::CreateIfMissing);
        const QSqlDatabase db = connections().db(Conn::Company);
        shell::WorkingYear(db).addMissingMonths(2024);
        addTwoPersons(db);
        shell::WindowRegistry::createAll();
        main = shell::WindowRegistry::get<TfrmMain>(QStringLiteral("frmMain"));
        ASSERT_TRUE(main);
        main->show();
        sheet = shell::WindowRegistry::get<attendance::TaylikpunajF>(QStringLiteral("aylikpunajF"));
        ASSERT_TRUE(sheet);
        sheet->setRatesSource([](const WorkingPeriod&) { return attendance::RatesOutcome{plainRates(), {}}; });
        ASSERT_EQ(shell::Hooks::run(shell::hook::AttendanceSheet), 1);
        ASSERT_EQ(sheet->grid().findRow(QStringLiteral("P2")), 1);
        (*prompts)->clear();
    }
    void TearDown() override
    {
        if (main)
            main->closeWithoutAsking = true;
        takeProgramApart();
        session().resetForTests();
        prompts.reset();
    }

    QString companyFile() const { return home.filePath(QStringLiteral("F1.db")); }
    // The bonus of `pkod` saved in March, read from the company's file as it is on the disk.
    std::optional<double> savedBonus(const QString& pkod) const
    {
        std::optional<double> bonus;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("closing-check"));
            db.setDatabaseName(companyFile());
            if (db.open())
                if (const auto row = attendance::SheetStore(db).person(march, pkod))
                    bonus = row->ikramiye;
        }
        QSqlDatabase::removeDatabase(QStringLiteral("closing-check"));
        return bonus;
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
        ASSERT_TRUE(view->hasFocus());
        ASSERT_EQ(sheet->grid().currentRow(), row);
        ASSERT_EQ(sheet->grid().currentColumn(), column);
        QTest::keyClicks(view, keys);
    }
    // The main window closed as its title bar's X closes it: true when it closed.
    bool closeProgram() { return main->close(); }
};

TEST_F(ClosingWithUnsaved, NothingTypedAsksOnlyWhetherToClose)
{
    (*prompts)->queueAnswer(Answer::Yes);
    EXPECT_TRUE(closeProgram());
    EXPECT_EQ((*prompts)->texts(), QStringList{kProgramQuestion});
}

// Typed cells of the monthly sheet: Cancel keeps the program open with the cells as typed,
// Yes with a text the save refuses keeps it open too, Yes with figures saves and closes.
TEST_F(ClosingWithUnsaved, TheMonthlySheetAsksAsItsCloseDoes)
{
    typeIntoSheet(1, col::Prim, QStringLiteral("250"));
    ASSERT_TRUE(sheet->unsaved());

    (*prompts)->queueAnswer(Answer::Yes);
    (*prompts)->queueAnswer(Answer::Cancel);
    EXPECT_FALSE(closeProgram());
    EXPECT_EQ((*prompts)->texts(), (QStringList{kProgramQuestion, attendance::kMsgSheetNotSaved}));
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->grid().text(1, col::Prim), QStringLiteral("250"));
    EXPECT_FALSE(savedBonus(QStringLiteral("P2")));

    // A text that is no figure: the save refuses it, and the program stays with it.
    typeIntoSheet(0, col::Prim, QStringLiteral("1.5"));
    (*prompts)->clear();
    (*prompts)->queueAnswer(Answer::Yes);
    (*prompts)->queueAnswer(Answer::Yes);
    EXPECT_FALSE(closeProgram());
    ASSERT_EQ((*prompts)->texts().size(), 3);
    EXPECT_EQ((*prompts)->texts().at(1), attendance::kMsgSheetNotSaved);
    EXPECT_TRUE((*prompts)->texts().at(2).contains(QStringLiteral("1.5"))) << (*prompts)->texts().at(2).toStdString();
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(sheet->grid().text(0, col::Prim), QStringLiteral("1.5"));
    EXPECT_FALSE(savedBonus(QStringLiteral("P2")));

    // Mended, then Yes saves and the program closes.
    typeIntoSheet(0, col::Prim, QStringLiteral("100"));
    (*prompts)->clear();
    (*prompts)->queueAnswer(Answer::Yes);
    (*prompts)->queueAnswer(Answer::Yes);
    EXPECT_TRUE(closeProgram());
    EXPECT_EQ((*prompts)->texts().mid(0, 3), (QStringList{kProgramQuestion, attendance::kMsgSheetNotSaved, attendance::kMsgSheetSaved}));
    EXPECT_EQ(savedBonus(QStringLiteral("P2")), 250.0);
    EXPECT_EQ(savedBonus(QStringLiteral("P1")), 100.0);
}

// Hours typed into the hourly sheet: the program's close asks as the sheet's "Kapat" now does.
TEST_F(ClosingWithUnsaved, TheHourlySheetAsksAsItsCloseDoes)
{
    auto* hourly = shell::WindowRegistry::get<timekeeping::TsaatPuantajF>(QStringLiteral("saatPuantajF"));
    ASSERT_TRUE(hourly);
    hourly->setRatesSource([](const WorkingPeriod&) { return attendance::RatesOutcome{plainRates(), {}}; });
    ASSERT_EQ(shell::Hooks::run(shell::hook::HourlyAttendance), 1);
    ASSERT_EQ(hourly->sheet().persons(), 2);
    ASSERT_FALSE(hourly->unsaved());
    QApplication::setActiveWindow(hourly);
    QApplication::processEvents();
    QTableView* view = hourly->view();
    const QModelIndex day2 = view->model()->index(0, hourly->sheet().dayColumn(2));
    view->scrollTo(day2);
    QApplication::processEvents();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, (view->visualRect(day2) & view->viewport()->rect()).center());
    ASSERT_EQ(view->currentIndex(), day2);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("7"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents(); // the editor's Enter commits on the next turn of the loop
    ASSERT_EQ(hourly->sheet().text(2, hourly->sheet().dayColumn(2)), QStringLiteral("7"));
    ASSERT_TRUE(hourly->unsaved());
    (*prompts)->clear();

    // "Kapat" asks; Cancel stays.
    (*prompts)->queueAnswer(Answer::Cancel);
    hourly->findChild<QPushButton*>(QStringLiteral("JvXPButton4"))->click();
    EXPECT_TRUE(hourly->isVisible());
    EXPECT_EQ((*prompts)->texts(), QStringList{attendance::kMsgSheetNotSaved});

    (*prompts)->clear();
    (*prompts)->queueAnswer(Answer::Yes);
    (*prompts)->queueAnswer(Answer::Cancel);
    EXPECT_FALSE(closeProgram());
    EXPECT_EQ((*prompts)->texts(), (QStringList{kProgramQuestion, attendance::kMsgSheetNotSaved}));
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(hourly->sheet().text(2, hourly->sheet().dayColumn(2)), QStringLiteral("7"));
    EXPECT_FALSE(timekeeping::HourlyStore(connections().db(Conn::Company)).hasSaved(march));

    (*prompts)->clear();
    (*prompts)->queueAnswer(Answer::Yes);
    (*prompts)->queueAnswer(Answer::Yes);
    EXPECT_TRUE(closeProgram());
    EXPECT_EQ((*prompts)->texts(), (QStringList{kProgramQuestion, attendance::kMsgSheetNotSaved}));
    bool saved = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("closing-hourly"));
        db.setDatabaseName(companyFile());
        saved = db.open() && timekeeping::HourlyStore(db).hasSaved(march);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("closing-hourly"));
    EXPECT_TRUE(saved);
}

// The personnel card with an edit not saved, hidden: the program's close asks the card's
// question; Cancel keeps the program open and shows the card, No gives the edit up and closes.
TEST_F(ClosingWithUnsaved, TheCardWithAnEditAsksAsLeavingItDoes)
{
    ASSERT_GE(shell::Hooks::run(shell::hook::PersonnelCard), 1);
    auto* card = shell::WindowRegistry::get<Tozluk>(QStringLiteral("ozluk"));
    ASSERT_TRUE(card);
    QApplication::setActiveWindow(card);
    auto* name = card->findChild<QLineEdit*>(QStringLiteral("adi"));
    ASSERT_TRUE(name);
    for (QWidget* w = name; w; w = w->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr))
            tabs->setCurrentWidget(w);
    name->setFocus();
    QTest::keyClick(name, Qt::Key_End);
    QTest::keyClicks(name, QStringLiteral("can"));
    ASSERT_TRUE(card->isEditing());
    card->hide();
    (*prompts)->clear();

    (*prompts)->queueAnswer(Answer::Yes);
    (*prompts)->queueAnswer(Answer::Cancel);
    EXPECT_FALSE(closeProgram());
    EXPECT_EQ((*prompts)->texts(), (QStringList{kProgramQuestion, kCardQuestion}));
    EXPECT_TRUE(card->isVisible());
    EXPECT_TRUE(card->isEditing());
    EXPECT_TRUE(name->text().endsWith(QStringLiteral("can")));

    (*prompts)->clear();
    (*prompts)->queueAnswer(Answer::Yes);
    (*prompts)->queueAnswer(Answer::No);
    EXPECT_TRUE(closeProgram());
    EXPECT_EQ((*prompts)->texts(), (QStringList{kProgramQuestion, kCardQuestion}));
    EXPECT_FALSE(card->isEditing());
}

} // namespace
} // namespace velmora::test
