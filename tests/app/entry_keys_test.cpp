// Enter in the grids of the assembled program, found by pressing it in every grid of every
// window: where the program's lists say so it walks the columns and is not passed on to the
// window; the list windows carry their titles; the day's grid of the time clock keeps its rows
// on a low screen.
#include "common/prompter.h"
#include "personnel/definitions_window.h"
#include "shell/company_files.h"

#include "assembled_program.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace velmora::test {
namespace {

// Sees whether a key reached the window the grid lies in.
class KeySpy : public QObject {
public:
    // Goes up and is not lowered again, so each grid needs a spy of its own.
    bool reached = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return)
            reached = true;
        // False lets the event travel on, so watching does not change what the window does with
        // the key.
        return false;
    }
};

// Counts the columns a user can reach. Only a QTableView is asked about hidden columns; another
// view counts all of its model's columns, and a grid without a model gives 0.
int visibleColumns(const QAbstractItemView& grid)
{
    const auto* table = qobject_cast<const QTableView*>(&grid);
    int n = 0;
    for (int c = 0; grid.model() && c < grid.model()->columnCount(); ++c)
        n += !table || !table->isColumnHidden(c);
    return n;
}

struct EntryKeys : ::testing::Test {
    QTemporaryDir home;
    ScopedScriptedPrompter prompts;
    void SetUp() override
    {
        startAssembledProgram(home.path());
        // A fatal failure inside the helper only returns from the helper, so it has to be asked
        // for here to stop the setup.
        ASSERT_FALSE(HasFatalFailure());
        shell::CompanyFiles::create(u"A"_qs, 2024);
        shell::WindowRegistry::createProgramWindows();
        ASSERT_TRUE(logIntoCompany(*prompts, u"A"_qs, 2024));
        shell::WindowRegistry::createAll();
    }
    void TearDown() override
    {
        // TearDown runs before the fixture's members are destroyed, so the program is taken apart
        // while its folder and the scripted prompter still exist.
        takeProgramApart();
        session().resetForTests();
    }
};

TEST_F(EntryKeys, EnterWalksTheColumnsOfTheListsAndEntryGridsAndStaysInThem)
{
    QStringList walking, passing;
    for (const auto& [name, w] : everyWindowMade()) {
        for (QAbstractItemView* grid : w->findChildren<QAbstractItemView*>()) {
            // The fixed columns' overlay of a grid is the grid's own part.
            if (grid->window() != w || qobject_cast<QAbstractItemView*>(grid->parentWidget()) || !grid->model())
                continue;
            const QString where = w->objectName() + u'.' + grid->objectName();
            const QAbstractItemModel& m = *grid->model();
            int firstShown = 0;
            if (auto* t = qobject_cast<QTableView*>(grid))
                while (firstShown < m.columnCount() && t->isColumnHidden(firstShown))
                    ++firstShown;
            // Starts on a visible cell. With columns 0 and 1 hidden the walk begins at column 2; a
            // grid without rows keeps whatever current index it has.
            if (m.rowCount() > 0 && firstShown < m.columnCount())
                grid->setCurrentIndex(m.index(0, firstShown));
            const QModelIndex before = grid->currentIndex();
            KeySpy spy;
            // A key press that a widget ignores is passed to its parent, so a filter on the window
            // sees Return only if neither the grid nor a widget between them took it.
            w->installEventFilter(&spy);
            QTest::keyClick(grid, Qt::Key_Return);
            // Removed before Shift+Return, which has the same key code and would otherwise count
            // as a Return that reached the window.
            w->removeEventFilter(&spy);
            // One row with one visible column leaves Enter nowhere to go, and so does an empty
            // grid; staying put is then no failure. One row with two visible columns must move.
            const bool canMove = m.rowCount() > 1 || (m.rowCount() == 1 && visibleColumns(*grid) > 1);
            const bool moved = grid->currentIndex() != before;
            bool back = true;
            if (moved) {
                QTest::keyClick(grid, Qt::Key_Return, Qt::ShiftModifier);
                back = grid->currentIndex() == before;
            }
            // A grid that cannot move still counts as walking if it kept the key from the window.
            // One that moved must also have come back to its starting cell with Shift+Return.
            if (!spy.reached && (moved || !canMove) && back)
                walking << where;
            else
                passing << where;
        }
    }
    // Only these grids are required to walk; the others appear in the failure message but do not
    // fail the test.
    for (const char* grid : {"ozluk.ozlukizle", "ozluk.hizligir", "sendikaF.ozlukizle", "sendikaF.DBGrid1",
                             "perscariF.DBGrid2", "izintakipF.ozlukizle", "puantajmanF.hizligir"})
        EXPECT_TRUE(walking.contains(QString::fromLatin1(grid)))
            << grid << "\nwalking: " << walking.join(u' ').toStdString() << "\npassing: " << passing.join(u' ').toStdString();
}

TEST_F(EntryKeys, DepartmentAndDutyWindowsCarryTheirTitles)
{
    for (const auto& [window, title] : {std::pair{"bolumF", "BÖLÜMLER"}, std::pair{"gorevF", "GÖREVLER"}}) {
        QWidget* w = shell::WindowRegistry::find(QString::fromLatin1(window));
        ASSERT_NE(w, nullptr) << window;
        QStringList shown;
        // isVisibleTo asks whether the label would show along with the window, so the window
        // itself need not be on screen.
        for (const QLabel* l : w->findChildren<QLabel*>())
            if (l->isVisibleTo(w))
                shown << l->text();
        EXPECT_TRUE(shown.contains(QString::fromUtf8(title))) << window << ": " << shown.join(u'|').toStdString();
    }
}

TEST_F(EntryKeys, TheTimeClocksDayGridKeepsItsRowsOnALowScreen)
{
    QWidget* w = shell::WindowRegistry::find(u"GelisGidisF"_qs);
    ASSERT_NE(w, nullptr);
    auto* grid = w->findChild<QTableView*>(u"StringGrid1"_qs);
    ASSERT_NE(grid, nullptr);
    // 1280x800 less the desktop's task bar and the window's title bar.
    w->showNormal();
    w->resize(1280, 800 - 40 - 28);
    // Lets the pending layout work run, so that the viewport measured below has the size given by
    // the resize.
    QApplication::processEvents();
    const int rowHeight = grid->verticalHeader()->defaultSectionSize();
    // Integer division counts whole rows only: with rows of 24 px, a viewport of 240 px gives 10
    // and passes, while 239 px gives 9 and fails.
    EXPECT_GE(grid->viewport()->height() / rowHeight, 10)
        << "viewport " << grid->viewport()->height() << " px, rows of " << rowHeight << " px; window needs "
        << w->minimumSizeHint().height() << " px";
    w->hide();
}

// The leave register opened from the task bar: one click on a name picks the person, and a new
// leave keeps the person picked.
TEST_F(EntryKeys, OneClickInTheLeaveRegistersListPicksThePersonAndANewLeaveKeepsThem)
{
    QSqlQuery q(connections().db(Conn::Company));
    for (const char* values : {"('P001', 'Ayşe', 'Kaya', '2020-01-01')", "('P002', 'Mehmet', 'Demir', '2021-01-01')"})
        ASSERT_TRUE(q.exec(u"INSERT INTO pers (pkod, adi, soyadi, giris_tarihi) VALUES "_qs + QString::fromUtf8(values)))
            << q.lastError().text().toStdString();
    ASSERT_EQ(shell::Hooks::run(shell::hook::DailyLeave), 1);
    QWidget* w = shell::WindowRegistry::find(u"izintakipF"_qs);
    ASSERT_NE(w, nullptr);
    w->showNormal();
    w->resize(1280, 760);
    QApplication::processEvents();
    auto* people = w->findChild<QTableView*>(u"ozlukizle"_qs);
    ASSERT_NE(people, nullptr);
    ASSERT_EQ(people->model()->rowCount(), 2);
    // The first visible column is needed because a hidden one has no area to click in.
    int shown = 0;
    while (people->isColumnHidden(shown))
        ++shown;
    auto* name = w->findChild<QLineEdit*>(u"AdiEdit"_qs);
    ASSERT_NE(name, nullptr);
    // The second row is clicked first, so that a selection already standing on the first row
    // cannot pass for the effect of a click.
    for (int row : {1, 0}) {
        const QModelIndex at = people->model()->index(row, shown);
        // visualRect is in viewport coordinates, so the click goes to the viewport and not to the
        // table around it.
        QTest::mouseClick(people->viewport(), Qt::LeftButton, {}, people->visualRect(at).center());
        QApplication::processEvents();
        // Needed beside the next check, since every string starts with an empty one and a blank
        // name box would pass there.
        EXPECT_FALSE(name->text().isEmpty()) << "row " << row;
        EXPECT_TRUE(at.data().toString().startsWith(name->text())) << at.data().toString().toStdString();
    }
    // The loop ended on row 0, so this is the first row's person, whom the new leave must keep.
    const QString picked = name->text();
    w->findChild<QPushButton*>(u"yeniBut"_qs)->click();
    EXPECT_EQ(name->text(), picked);
    w->hide();
}

} // namespace
} // namespace velmora::test
