/*
 * Drives the monthly payroll window as a clerk would, through its named buttons, boxes, menu
 * actions and keys, and checks both the grid and the bordro table behind it. The fixture prepares
 * a four-person company and a clean session, then opens the window for January 2025. Questions are
 * answered from a queue, so each answer has to be queued before the click that asks. Session,
 * options file and registered window parts outlive a window and are reset around each test. The
 * last fixture opens the window through the shell's registry and hooks instead.
 */
#include "four_person_month.h"
#include "../frozen_rows.h"
#include "attendance/TpuantajmanF.h"
#include "attendance/sheet_store.h"
#include "common/column_chooser.h"
#include "common/frozen_columns.h"
#include "common/rounding.h"
#include "common/session.h"
#include "payroll/TBordroFor.h"
#include "payroll/bordro_options.h"
#include "payroll/payroll_shell.h"
#include "common/connections.h"
#include "shell/hooks.h"
#include "shell/windows.h"

#include <QScreen>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace velmora::test {
namespace {

using payroll::TBordroFor;

struct BordroWinFixture : ::testing::Test, FourPersonMonth {
    std::unique_ptr<TBordroFor> w;

    void SetUp() override
    {
        // Boxes are restored from this file, so one left by an earlier test would change the
        // starting state.
        QFile::remove(payroll::bordroIniPath());
        // Registered parts are kept outside the window and would be built into the next one as
        // well.
        payroll::clearBordroWindowParts();
        session().resetForTests();
        // The period has to be set before the window is made, because the window opens on the
        // session's month.
        session().setPeriod(WorkingPeriod(2025, 1));
        // Two workplaces and three departments fill the lists of the combo boxes; the people
        // themselves come from the shared fixture.
        RowStore(db, QStringLiteral("isyeri")).insert(Row{{QStringLiteral("anaisyeri"), QStringLiteral("Merkez")}});
        RowStore(db, QStringLiteral("isyeri")).insert(Row{{QStringLiteral("anaisyeri"), QStringLiteral("Şube")}});
        for (const char* d : {"Üretim", "Yönetim", "Satış"})
            RowStore(db, QStringLiteral("bolum")).insert(Row{{QStringLiteral("anabolum"), QString::fromUtf8(d)}});
        // A first name with a Turkish initial.
        RowStore(db, pers::table).updateWhere(Where(QStringLiteral("pkod"), QStringLiteral("P003")), Row{{QStringLiteral("adi"), QStringLiteral("Şeyma")}});
        w = makeWindow();
    }
    void TearDown() override
    {
        // The window goes first, while the session and the parts it was built from are still in
        // place.
        w.reset();
        payroll::clearBordroWindowParts();
        session().resetForTests();
    }
    // Assigning the result to w builds and opens the new window before the old one is destroyed.
    // Whatever the new window should find in the options file must therefore have been written
    // earlier, for example by hiding the old one.
    std::unique_ptr<TBordroFor> makeWindow()
    {
        auto win = std::make_unique<TBordroFor>(db);
        // Runs started from the button get the fixture's parameters, so they compute with the same
        // figures as a direct run().
        win->setRunAdjust([this](payroll::RunSetup& s) { s.params = setup().params; });
        win->openFromTaskBar();
        return win;
    }
    // Finds a widget by its object name. A wrong name or type gives null, and most callers use the
    // pointer at once, so a renamed widget ends the test program rather than failing one check.
    template <class T> T* child(const char* name) { return w->findChild<T*>(QString::fromLatin1(name)); }
    void click(const char* button) { child<QPushButton>(button)->click(); }
    // The codes in the order the window holds them, after its restrictions; monthRows() below
    // counts the table instead and ignores what the window shows.
    QStringList shownCodes()
    {
        QStringList out;
        for (const Row& r : w->rows().rows())
            out << r.text(QStringLiteral("personel_kodu"));
        return out;
    }
    int monthRows(int month = 1)
    {
        return RowStore(db, QStringLiteral("bordro")).count(Where(QStringLiteral("bordro_ay"), WorkingPeriod(2025, month).text()));
    }
    bool locked(int month) { return shell::WorkingYear(db).isClosed(WorkingPeriod(2025, month)); }
    void computeFromWindow()
    {
        // The question is asked and answered inside the click, so the answer has to be waiting
        // already.
        prompts->queueAnswer(Answer::Yes);
        click("yukle");
    }
    void restrict(const char* combo, const char* box, const char* text)
    {
        // The text comes before the box, because a box ticked beside a text that is too short
        // unticks itself again.
        child<QComboBox>(combo)->setCurrentText(QString::fromUtf8(text));
        child<QCheckBox>(box)->click();
    }
    void key(int k, const QString& text, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // The event goes straight to the grid with its text, so a letter like ş arrives whatever
        // keyboard layout the machine has. sendEvent returns after the event was handled, which is
        // why it may live on the stack.
        QKeyEvent press(QEvent::KeyPress, k, mods, text);
        QApplication::sendEvent(w->grid(), &press);
    }
};

TEST_F(BordroWinFixture, OpensWithFiveTabsAndTheEightyColumns)
{
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Velmora - Aylık Bordro"));
    auto* tabs = child<QTabWidget>("PageControl1");
    ASSERT_EQ(tabs->count(), 5);
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("Bordro Raporlama İşlemleri"));
    EXPECT_EQ(tabs->currentIndex(), 0);
    const QList<payroll::BordroGridColumn> cols = w->gridColumns();
    // An ASSERT, since the checks below index up to column 66.
    ASSERT_EQ(cols.size(), 80);
    EXPECT_EQ(cols[0].field, QStringLiteral("personel_kodu"));
    EXPECT_FALSE(cols[0].visible);
    EXPECT_EQ(cols[3].title, QStringLiteral("Giriş Tarihi"));
    EXPECT_FALSE(cols[13].visible); // allowances hidden: "Ek Yardımları Gösterme" is checked at design
    EXPECT_TRUE(cols[23].visible);
    EXPECT_TRUE(cols[32].visible);  // the deduction group shows whole while its box is unchecked
    EXPECT_FALSE(cols[54].visible);
    EXPECT_FALSE(cols[66].visible);
}

// Row numbers from 10 and 100 up are shown whole beside the rows ("12", not "1"), and the
// fixed columns move right with the wider numbers.
TEST_F(BordroWinFixture, RowNumbersAreShownWhole)
{
    // 116 people join the four of the fixture, which makes 120 rows. The codes are padded to three
    // digits (P005 to P120) so that they sort like numbers.
    for (int k = 5; k <= 120; ++k)
        addPerson(QStringLiteral("P%1").arg(k, 3, 10, QLatin1Char('0')), QStringLiteral("Merkez"), QStringLiteral("Üretim"),
                  {{QStringLiteral("aldigi_ucret_brut"), 30000.0}});
    computeFromWindow();
    w->resize(1366, 768);
    w->show();
    QApplication::processEvents();
    QTableView* grid = w->grid();
    ASSERT_EQ(grid->model()->rowCount(), 120);
    QHeaderView* numbers = grid->verticalHeader();
    ASSERT_TRUE(numbers->isVisible());
    const QFontMetrics fm(numbers->font());
    // The last rows have to be in view, because the three-digit numbers stand there.
    grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
    QApplication::processEvents();
    EXPECT_GE(numbers->width(), fm.horizontalAdvance(QStringLiteral("120")) + 2) << "the numbers of 100 and up";
    // The fixed names lie right of the numbers, beside their own rows.
    EXPECT_EQ(w->frozen()->overlay()->x(), grid->viewport()->x());
    EXPECT_EQ(frozenRowsApart(*w->frozen()), QString());
}

TEST_F(BordroWinFixture, NameSurnameAndHireDateStayWhileScrollingRight)
{
    computeFromWindow();
    w->resize(1280, 800);
    w->show();
    QApplication::processEvents();
    QTableView* over = w->frozen()->overlay();
    ASSERT_TRUE(over->isVisible());
    w->grid()->horizontalScrollBar()->setValue(w->grid()->horizontalScrollBar()->maximum());
    QApplication::processEvents();
    // Scrolled fully right, the grid's own first name column lies left of the visible area, while
    // the overlay still shows its copy at 0.
    EXPECT_LT(w->grid()->columnViewportPosition(1), 0);
    EXPECT_EQ(over->columnViewportPosition(1), 0);
    // Columns 1 to 3 are the first name, the surname and the hire date; column 4 is the first one
    // that scrolls away.
    for (int c : {1, 2, 3})
        EXPECT_FALSE(over->isColumnHidden(c)) << c;
    EXPECT_TRUE(over->isColumnHidden(4));
    EXPECT_EQ(over->model()->index(0, 1).data().toString(), QStringLiteral("AdP001"));
    // "Adı/Soyadı/Giriş Kilitle" unchecked by the user: nothing stays.
    child<QCheckBox>("CheckBox7")->click();
    EXPECT_FALSE(over->isVisible());
}

TEST_F(BordroWinFixture, ComputeYesShowsFourRowsAndNoChangesNothing)
{
    // The No comes first, on an empty month, so any row or lock found afterwards would come from a
    // run that went on regardless.
    prompts->queueAnswer(Answer::No);
    click("yukle");
    EXPECT_EQ(monthRows(), 0);
    EXPECT_FALSE(locked(1));
    computeFromWindow();
    EXPECT_EQ(shownCodes(), (QStringList{"P001", "P002", "P003", "P004"}));
    EXPECT_TRUE(locked(1));
    // Both answers were used up, so each of the two clicks asked its question.
    EXPECT_TRUE(prompts->allAnswersUsed());
}

TEST_F(BordroWinFixture, ProgressShowsDuringTheRunAndTheWindowWaits)
{
    bool shown = false, disabled = false;
    // This replaces the adjustment set in makeWindow(), so the parameters have to be given again.
    // The callback refers to local variables of the test; no run may start on this window after
    // the test body ends.
    w->setRunAdjust([&](payroll::RunSetup& s) {
        s.params = setup().params;
        // The window's own progress function is copied and called first, so the dialog has been
        // updated by the time it is looked at.
        auto inner = s.progress;
        s.progress = [&, inner](int done, int total) {
            inner(done, total);
            // The flags collect over all steps, because one step with the dialog visible is enough
            // and it is hidden again once the run ends.
            shown = shown || w->progressDialog()->isVisible();
            disabled = disabled || !w->isEnabled();
        };
    });
    computeFromWindow();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(disabled);
    EXPECT_FALSE(w->progressDialog()->isVisible());
    EXPECT_TRUE(w->isEnabled());
}

TEST_F(BordroWinFixture, MonthDeletionOfOneWorkplaceKeepsTheLockWhileRowsRemain)
{
    computeFromWindow();
    // Ticking the workplace on the run tab carries over to the report tab and narrows the list to
    // the two people of Merkez.
    child<QComboBox>("isyerihesapComboBox")->setCurrentText(QStringLiteral("Merkez"));
    child<QCheckBox>("isyerihesapCheck")->click();
    EXPECT_TRUE(child<QCheckBox>("isyeriCheck")->isChecked());
    EXPECT_EQ(shownCodes(), (QStringList{"P001", "P002"}));
    // The deletion puts the run's restriction back on the report tab.
    child<QCheckBox>("isyeriCheck")->setChecked(false);
    // Texts of the computation are dropped, so the search below sees the deletion's question and
    // message alone.
    prompts->clear();
    prompts->queueAnswer(Answer::Yes);
    click("tabloyusil");
    EXPECT_TRUE(child<QCheckBox>("isyeriCheck")->isChecked());
    EXPECT_TRUE(shownCodes().isEmpty());
    EXPECT_TRUE(prompts->texts().join(QLatin1Char('|')).contains(QStringLiteral("\"Merkez\" İŞYERİ ")));
    // Read from the table, because the window is still restricted to Merkez and shows nothing.
    const auto left = RowStore(db, QStringLiteral("bordro")).list({}, {Order{QStringLiteral("personel_kodu")}});
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0].text(QStringLiteral("personel_kodu")), QStringLiteral("P003"));
    EXPECT_EQ(left[1].text(QStringLiteral("personel_kodu")), QStringLiteral("P004"));
    // The other workplace's rows keep the month computed, and the clerk is told so.
    EXPECT_TRUE(locked(1));
    EXPECT_TRUE(prompts->lastText().contains(QStringLiteral("Ocak ayında 2 personelin bordrosu duruyor"))) << prompts->lastText().toStdString();
}

// March computed again under an April whose one workplace was deleted: the other workplace's
// April rows were built on March's figures, so the run is refused and March stays as it was;
// once April has no row left, March computes again.
TEST_F(BordroWinFixture, AMonthWithRowsLeftRefusesTheMonthBefore)
{
    // The months are computed in order, because a computed later month blocks the one before it
    // and each month builds on the totals of the earlier ones.
    for (int m = 1; m <= 4; ++m)
        ASSERT_EQ(run(m).status, payroll::RunOutcome::Status::Done);
    // Reads P004's tax base of the earlier months from the April row, afresh at each call and in
    // whole kurus, so that before and after can be compared exactly.
    const auto aprilBase = [this] {
        return toKurus(RowStore(db, QStringLiteral("bordro"))
                           .first(Where(QStringLiteral("bordro_ay"), QStringLiteral("202504")).and_(QStringLiteral("personel_kodu"), QStringLiteral("P004")))
                           ->number(QStringLiteral("onceki_aylarGVmatrahi")));
    };
    const qint64 aprilBefore = aprilBase();
    // March: five unpaid days for P004 in the saved sheet.
    attendance::SheetRow unpaid = sheetRowOf(QStringLiteral("P004"), 25, 25000, 3);
    // 25 paid and 5 unpaid days fill a month of 30. The sheet is saved after March was computed,
    // so the stored rows do not know of it, and a new run of March would be visible in the
    // figures.
    unpaid.ucretsizizin = 5;
    std::vector<attendance::SheetRow> sheet{unpaid};
    attendance::SheetStore(db).write(sheet);
    const std::vector<Row> marchBefore = RowStore(db, QStringLiteral("bordro")).list(Where(QStringLiteral("bordro_ay"), QStringLiteral("202503")), {Order{QStringLiteral("bid")}});

    // April, "BORDRO SİL" restricted to "Merkez" by the run tab's boxes.
    session().setPeriod(WorkingPeriod(2025, 4));
    // A new window is made after each change of the period, so that it opens on that month.
    w = makeWindow();
    w->show();
    child<QComboBox>("isyerihesapComboBox")->setCurrentText(QStringLiteral("Merkez"));
    QTest::mouseClick(child<QCheckBox>("isyerihesapCheck"), Qt::LeftButton);
    ASSERT_TRUE(child<QCheckBox>("isyerihesapCheck")->isChecked());
    prompts->queueAnswer(Answer::Yes);
    QTest::mouseClick(child<QPushButton>("tabloyusil"), Qt::LeftButton);
    // The two rows left belong to the people of the other workplace, P004 among them.
    EXPECT_EQ(monthRows(4), 2);
    EXPECT_TRUE(locked(4)) << "April was opened while the other workplace's rows remain";

    // March: "BORDRO HESAPLA" is refused, naming April.
    session().setPeriod(WorkingPeriod(2025, 3));
    w = makeWindow();
    w->show();
    prompts->clear();
    // A Yes is queued although a refusal is expected. If the run asked its question instead, it
    // would go on, and the comparison of the March rows would show it.
    prompts->queueAnswer(Answer::Yes);
    QTest::mouseClick(child<QPushButton>("yukle"), Qt::LeftButton);
    EXPECT_TRUE(prompts->texts().contains(QStringLiteral("Nisan Ay'ı bordrosu hesaplanmış!\n\rİşleme devam etmeden önce Nisan ayının kayıtlarını silin!")))
        << prompts->texts().join(QLatin1Char('|')).toStdString();
    const std::vector<Row> marchAfter = RowStore(db, QStringLiteral("bordro")).list(Where(QStringLiteral("bordro_ay"), QStringLiteral("202503")), {Order{QStringLiteral("bid")}});
    ASSERT_EQ(marchAfter.size(), marchBefore.size());
    // Whole rows are compared, the id included, so rows deleted and written again with equal
    // figures would be noticed too.
    for (size_t i = 0; i < marchAfter.size(); ++i)
        EXPECT_EQ(marchAfter[i].toMap(), marchBefore[i].toMap()) << i;
    EXPECT_EQ(aprilBase(), aprilBefore);
    // The single-row deletion of March is refused too.
    prompts->clear();
    prompts->queueAnswer(Answer::Yes);
    // The answer queued above is a Yes here as well, so the four rows are not kept by a missing
    // confirmation.
    w->findChild<QAction*>(QStringLiteral("BuKiininBordrosunuSil1"))->trigger();
    EXPECT_EQ(monthRows(3), 4);

    // April's other workplace deleted: April opens, and March computes with the unpaid days.
    session().setPeriod(WorkingPeriod(2025, 4));
    w = makeWindow();
    w->show();
    // The new window opens without the Merkez restriction, so this deletion takes the remaining
    // two April rows and the month can open.
    prompts->queueAnswer(Answer::Yes);
    QTest::mouseClick(child<QPushButton>("tabloyusil"), Qt::LeftButton);
    EXPECT_EQ(monthRows(4), 0);
    EXPECT_FALSE(locked(4));
    session().setPeriod(WorkingPeriod(2025, 3));
    w = makeWindow();
    w->show();
    prompts->queueAnswer(Answer::Yes);
    QTest::mouseClick(child<QPushButton>("yukle"), Qt::LeftButton);
    // The 25 days come from the sheet saved earlier, which shows that March was really computed
    // again and not just left as it was.
    EXPECT_EQ(RowStore(db, QStringLiteral("bordro"))
                  .first(Where(QStringLiteral("bordro_ay"), QStringLiteral("202503")).and_(QStringLiteral("personel_kodu"), QStringLiteral("P004")))
                  ->number(QStringLiteral("calis_gun")),
              25);
}

TEST_F(BordroWinFixture, OnePersonDeletionKeepsTheLock)
{
    computeFromWindow();
    // Rows are in code order, so index 1 is P002.
    w->setCurrentIndex(1);
    prompts->queueAnswer(Answer::Yes);
    w->findChild<QAction*>(QStringLiteral("BuKiininBordrosunuSil1"))->trigger();
    EXPECT_EQ(shownCodes(), (QStringList{"P001", "P003", "P004"}));
    EXPECT_TRUE(locked(1));
}

struct BordroWinRestrictCase {
    // Also used as the suffix of the test's name, where GoogleTest accepts letters, digits and
    // underscores.
    const char* name;
    const char* combo;
    const char* box;
    const char* text;
    QStringList expected;
};
// The fixture already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class BordroWinRestrict : public BordroWinFixture, public ::testing::WithParamInterface<BordroWinRestrictCase> {};
TEST_P(BordroWinRestrict, ShowRestrictionsFiltersTheGrid)
{
    const auto& c = GetParam();
    // Computed before P005 is added by hand, so the run cannot replace or complete that row.
    computeFromWindow();
    // A row of an older run without the retired flag.
    RowStore(db, QStringLiteral("bordro")).insert(Row{{QStringLiteral("bordroyil"), 2025}, {QStringLiteral("bordro_ay"), QStringLiteral("202501")},
                                                      {QStringLiteral("personel_kodu"), QStringLiteral("P005")}, {QStringLiteral("isyeri"), QStringLiteral("Merkez")}});
    restrict(c.combo, c.box, c.text);
    click("JvXPButton6");
    EXPECT_EQ(shownCodes(), c.expected) << c.name;
}
// P005 has no retired status, so Normal leaves it out, while the one-letter workplace restricts
// nothing and lets all five rows through. The lower-case şube finds nothing because the comparison
// is exact.
INSTANTIATE_TEST_SUITE_P(
    January2025, BordroWinRestrict,
    ::testing::Values(BordroWinRestrictCase{"workplace_sube", "isyeriCombo", "isyeriCheck", "Şube", {"P003", "P004"}},
                      BordroWinRestrictCase{"workplace_lower_case_none", "isyeriCombo", "isyeriCheck", "şube", {}},
                      BordroWinRestrictCase{"retired_normal", "emekliCombo", "emekliCheck", "Normal", {"P001", "P002", "P003"}},
                      BordroWinRestrictCase{"one_letter_workplace_ignored", "isyeriCombo", "isyeriCheck", "Ş",
                                            {"P001", "P002", "P003", "P004", "P005"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BordroWinFixture, OneLetterWorkplaceUnchecksItsBox)
{
    auto* box = child<QCheckBox>("isyeriCheck");
    auto* combo = child<QComboBox>("isyeriCombo");
    combo->setCurrentText(QStringLiteral("Şube"));
    box->click();
    EXPECT_TRUE(box->isChecked());
    // Shortening the text under a ticked box unticks it at once, and the click below shows that
    // the box cannot be ticked again while one letter stands there.
    combo->setCurrentText(QStringLiteral("Ş"));
    EXPECT_FALSE(box->isChecked());
    box->click();
    EXPECT_FALSE(box->isChecked());
}

TEST_F(BordroWinFixture, OptionsFileWithTheSectionAloneUnchecksTheDesignBoxes)
{
    QFile f(payroll::bordroIniPath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A section without keys differs from a missing file: with no file the boxes keep their design
    // state, while here each missing key reads as unchecked.
    f.write("[aykesir]\r\n");
    f.close();
    // Built without makeWindow(), which would call openFromTaskBar() and hide the step between
    // reading the boxes and applying them.
    w = std::make_unique<TBordroFor>(db);
    EXPECT_FALSE(child<QCheckBox>("CheckBox6")->isChecked());
    EXPECT_FALSE(child<QCheckBox>("CheckBox7")->isChecked());
    // Reading the boxes does not apply them; opening from the task bar does.
    EXPECT_FALSE(w->gridColumns()[13].visible);
    // The count runs from column 0, so the hidden code column is included beside the three visible
    // ones.
    EXPECT_EQ(w->frozen()->count(), 4);
    w->openFromTaskBar();
    EXPECT_TRUE(w->gridColumns()[13].visible);
    EXPECT_EQ(w->frozen()->count(), 0);
}

TEST_F(BordroWinFixture, EveryBoxAndItemSurvivesHideAndShow)
{
    // A report part's radio group and box.
    payroll::addBordroWindowPart([](payroll::BordroWindowAccess& access) {
        // The part gives its widgets nothing but a place and an object name; it has no code of its
        // own for saving or restoring them.
        auto* group = new QGroupBox(access.tabPage(payroll::ReportTab));
        group->setObjectName(QStringLiteral("yazayar"));
        auto* gl = new QVBoxLayout(group);
        for (int i = 0; i < 3; ++i)
            gl->addWidget(new QRadioButton(QString::number(i), group));
        // The first button starts checked, so choosing the third one later is a real change that
        // has to be restored.
        group->findChildren<QRadioButton*>().first()->setChecked(true);
        auto* box = new QCheckBox(access.tabPage(payroll::ReportTab));
        box->setObjectName(QStringLiteral("CheckBox3"));
        access.tabPage(payroll::ReportTab)->layout()->addWidget(group);
        access.tabPage(payroll::ReportTab)->layout()->addWidget(box);
    });
    // Parts are built while a window is being made, so the window from SetUp does not have these
    // widgets.
    w = makeWindow();
    const char* boxes[] = {"CheckBox3", "ilaveucretCheck", "isriskiCheck", "CheckBox4", "CheckBox5", "CheckBox6", "CheckBox7",
                           "CheckBox12", "CheckBox13", "cocukBox", "TesviklerTarihKontrolCheck", "NetKusuratCheck"};
    // Each click turns a box from its design state: CheckBox6 and CheckBox7 start checked and end
    // unchecked, the others the other way round.
    for (const char* b : boxes)
        child<QCheckBox>(b)->click();
    child<QGroupBox>("yazayar")->findChildren<QRadioButton*>().at(2)->setChecked(true);
    w->show();
    w->hide();
    w->show();
    // The right side is true for the two boxes that started checked, so EXPECT_NE wants those
    // unchecked and the rest checked.
    for (const char* b : boxes)
        EXPECT_NE(child<QCheckBox>(b)->isChecked(), QString::fromLatin1(b) == QLatin1String("CheckBox6") || QString::fromLatin1(b) == QLatin1String("CheckBox7")) << b;
    // The same window could keep its boxes in memory; a new one has to get them from the options
    // file.
    w = makeWindow();
    for (const char* b : boxes)
        EXPECT_NE(child<QCheckBox>(b)->isChecked(), QString::fromLatin1(b) == QLatin1String("CheckBox6") || QString::fromLatin1(b) == QLatin1String("CheckBox7")) << b;
    EXPECT_TRUE(child<QGroupBox>("yazayar")->findChildren<QRadioButton*>().at(2)->isChecked());
}

TEST_F(BordroWinFixture, TypingALetterJumpsToTheNextFirstName)
{
    computeFromWindow();
    w->setCurrentIndex(0);
    // The key code is 0, so the typed text alone decides. From P001 the next first name with Ş is
    // P003's.
    key(0, QStringLiteral("ş"));
    EXPECT_EQ(w->currentRow()->text(QStringLiteral("personel_kodu")), QStringLiteral("P003"));
    // The search goes on from P003 and stops at P004; starting over from the top would have given
    // P001.
    key(0, QStringLiteral("a"));
    EXPECT_EQ(w->currentRow()->text(QStringLiteral("personel_kodu")), QStringLiteral("P004"));
}

TEST_F(BordroWinFixture, EnterOnTheLastCellGoesToTheFirstColumnOfTheLastRow)
{
    computeFromWindow();
    // Row 3 and column 79 are the last cell of four rows and 80 columns. With no row below, Enter
    // stays in row 3 and goes to column 1, since column 0 is hidden.
    w->setCurrentIndex(3, 79);
    key(Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(w->grid()->currentIndex().row(), 3);
    EXPECT_EQ(w->grid()->currentIndex().column(), 1);
    // Shift reverses the direction: from the first visible column it goes to the last column of
    // the row above.
    key(Qt::Key_Return, QStringLiteral("\r"), Qt::ShiftModifier);
    EXPECT_EQ(w->grid()->currentIndex().row(), 2);
    EXPECT_EQ(w->grid()->currentIndex().column(), 79);
}

TEST_F(BordroWinFixture, SearchFindsFromAnyRowAndDropsTheRestrictions)
{
    computeFromWindow();
    restrict("isyeriCombo", "isyeriCheck", "Merkez");
    click("JvXPButton6");
    ASSERT_EQ(w->rows().size(), 2);
    // The first round starts with two rows of Merkez on view, where P003 is missing; the second
    // starts with the full list, as the first search dropped the restriction.
    for (int start : {0, 1}) {
        w->setCurrentIndex(start);
        // Typed in lower case, the code still finds P003, unlike the workplace restriction, which
        // compares exactly.
        child<QLineEdit>("AraEdit")->setText(QStringLiteral("p003"));
        click("AramaYap");
        EXPECT_EQ(w->currentRow()->text(QStringLiteral("personel_kodu")), QStringLiteral("P003")) << start;
        EXPECT_FALSE(child<QCheckBox>("isyeriCheck")->isChecked());
        EXPECT_EQ(w->rows().size(), 4);
        EXPECT_TRUE(child<QCheckBox>("CheckBox4")->isChecked());
    }
    // Index 3 lies below P003, so the search has to go past the end and begin again at the top.
    w->setCurrentIndex(3);
    click("AramaYap");
    EXPECT_EQ(w->currentRow()->text(QStringLiteral("personel_kodu")), QStringLiteral("P003"));
}

TEST_F(BordroWinFixture, ChoosingFebruaryMovesTheWorkingMonth)
{
    // The postings part's date.
    payroll::addBordroWindowPart([](payroll::BordroWindowAccess& access) {
        // The part sets no date itself; the window finds the field by its object name and fills it
        // in.
        auto* d = new QDateEdit(access.tabPage(payroll::PostingTab));
        d->setObjectName(QStringLiteral("DateTimePicker2"));
        access.tabPage(payroll::PostingTab)->layout()->addWidget(d);
    });
    w = makeWindow();
    // Made in a login: the working month's last day, not today.
    EXPECT_EQ(child<QDateEdit>("DateTimePicker2")->date(), session().period().lastDay());
    computeFromWindow();
    // February is computed beside the window, which still shows January and learns of the new rows
    // when the month is chosen.
    run(2);
    restrict("isyeriCombo", "isyeriCheck", "Merkez");
    child<QCheckBox>("isyerihesapCheck")->setChecked(true);
    auto* months = child<QComboBox>("JvDBLookupCombo1");
    const int feb = months->findText(QStringLiteral("Şubat"));
    ASSERT_GE(feb, 0);
    months->setCurrentIndex(feb);
    // Setting the index in code does not emit activated(), which Qt keeps for a choice made by the
    // user, so the test emits it.
    emit months->activated(feb);
    EXPECT_EQ(session().period(), WorkingPeriod(2025, 2));
    EXPECT_EQ(w->month(), WorkingPeriod(2025, 2));
    EXPECT_FALSE(child<QCheckBox>("isyeriCheck")->isChecked());
    EXPECT_FALSE(child<QCheckBox>("isyerihesapCheck")->isChecked());
    // Four rows instead of the two of Merkez show that the list was loaded after the restriction
    // had been dropped.
    ASSERT_EQ(w->rows().size(), 4);
    EXPECT_EQ(w->rows().rows()[0].text(QStringLiteral("bordro_ay")), QStringLiteral("202502"));
    EXPECT_EQ(child<QDateEdit>("DateTimePicker2")->date(), QDate(2025, 2, 28));
}

TEST_F(BordroWinFixture, LockedFebruaryRefusesJanuary)
{
    // February is computed although January has no rows; the later month's lock is enough to
    // refuse the click below.
    run(2);
    prompts->clear();
    click("yukle");
    ASSERT_FALSE(prompts->records().empty());
    EXPECT_EQ(prompts->records().back().text,
              QStringLiteral("Şubat Ay'ı bordrosu hesaplanmış!\n\rİşleme devam etmeden önce Şubat ayının kayıtlarını silin!"));
    EXPECT_EQ(monthRows(1), 0);
    EXPECT_FALSE(locked(1));
}

TEST_F(BordroWinFixture, PersonnelUpdateRewritesEveryMonth)
{
    computeFromWindow();
    run(2);
    // The card changes after both runs, so the two stored rows still carry the old department when
    // the button is pressed.
    RowStore(db, pers::table).updateWhere(Where(QStringLiteral("pkod"), QStringLiteral("P002")),
                                          Row{{QStringLiteral("calistigi_bolum"), QStringLiteral("Muhasebe")}});
    prompts->clear();
    prompts->queueAnswer(Answer::Yes);
    click("isyeribolumButton");
    EXPECT_EQ(prompts->lastText(), QStringLiteral("Güncelleme tamamlandı!"));
    const auto rows = RowStore(db, QStringLiteral("bordro")).list(Where(QStringLiteral("personel_kodu"), QStringLiteral("P002")));
    // The window shows January, yet the February row has to be there and be rewritten too.
    ASSERT_EQ(rows.size(), 2u);
    for (const Row& r : rows)
        EXPECT_EQ(r.text(QStringLiteral("calis_bolum")), QStringLiteral("Muhasebe"));
}

TEST_F(BordroWinFixture, KurusButtonAsksAndRoundsOnlyOnYes)
{
    computeFromWindow();
    const Where p003 = Where(QStringLiteral("personel_kodu"), QStringLiteral("P003"));
    // No computed net is sure to end in 99 kurus, so one is written by hand; one kurus more makes
    // it 30000.00.
    RowStore(db, QStringLiteral("bordro")).updateWhere(p003, Row{{QStringLiteral("net_hakedis"), 29999.99}});
    const auto net = [&] { return toKurus(RowStore(db, QStringLiteral("bordro")).first(p003)->number(QStringLiteral("net_hakedis"))); };
    prompts->clear();
    prompts->queueAnswer(Answer::No);
    click("KusuratButton");
    ASSERT_EQ(prompts->records().size(), 1u);
    EXPECT_EQ(prompts->records()[0].kind, QStringLiteral("yesNo"));
    EXPECT_EQ(prompts->lastText(), QStringLiteral("Bu işlem tüm personelleri net maaşları 99 kuruş ve\n\r01 kuruş bitenlerin maaşlarını "
                                                  "1 kuruş yuvarlayacaktır.\n\r\n\rDevam etmek istediğinize eminmisiniz?"));
    // After a No the amount still stands at 29999.99, that is 2999999 kurus.
    EXPECT_EQ(net(), 2999999);
    prompts->queueAnswer(Answer::Yes);
    click("KusuratButton");
    EXPECT_EQ(net(), 3000000);
    EXPECT_EQ(w->currentIndex(), 0);
    // The row is looked up by its code, and the amount is then read from the window's own list,
    // which shows that the list was loaded again after the rounding.
    const int p003Row = int(shownCodes().indexOf(QStringLiteral("P003")));
    EXPECT_EQ(toKurus(w->rows().rows()[p003Row].number(QStringLiteral("net_hakedis"))), 3000000);
}

TEST_F(BordroWinFixture, ManualEditOfAPersonWithoutASavedRowOpensNothing)
{
    computeFromWindow();
    attendance::SheetRow saved;
    saved.bordro_ay = QStringLiteral("202501");
    saved.personel_kodu = QStringLiteral("P001");
    saved.aciklama = QStringLiteral("AdP001 Soyad");
    saved.gun = saved.toplam_gun = saved.normal_gun = 31;
    std::vector<attendance::SheetRow> sheet{saved};
    attendance::SheetStore(db).write(sheet);
    // The saved sheet holds P001 alone, while index 1 is P002, so the action has no row to open
    // and gives one message instead.
    w->setCurrentIndex(1);
    prompts->clear();
    w->findChild<QAction*>(QStringLiteral("PuantajnDeitir1"))->trigger();
    // Either state is accepted, because the correction window may not have been created yet.
    EXPECT_TRUE(w->correctionWindow() == nullptr || !w->correctionWindow()->isVisible());
    EXPECT_EQ(prompts->records().size(), 1u);
    w->setCurrentIndex(0);
    w->findChild<QAction*>(QStringLiteral("PuantajnDeitir1"))->trigger();
    ASSERT_NE(w->correctionWindow(), nullptr);
    EXPECT_TRUE(w->correctionWindow()->isVisible());
    EXPECT_EQ(w->correctionWindow()->row().personel_kodu, QStringLiteral("P001"));
}

// Opened from the payroll window while the sheet shows another month, the correction divides
// by the month's daily hours (the rates', else the saved row's), never by a fixed 7,5.
TEST_F(BordroWinFixture, ManualEditTakesTheMonthsDailyHours)
{
    computeFromWindow();
    attendance::SheetRow saved;
    saved.bordro_ay = QStringLiteral("202501");
    saved.personel_kodu = QStringLiteral("P001");
    saved.aciklama = QStringLiteral("AdP001 Soyad");
    saved.gun = 31;
    saved.toplam_gun = saved.normal_gun = 30;
    saved.ucretsizizin = 1;
    saved.normal_ucret = 3000;
    saved.gucret = 100;
    // A daily wage of 100 at 12,5 an hour makes 8 hours.
    saved.saatucreti = 12.5; // 8 hours a day
    saved.nmucret = 200;
    saved.ncarpan = 1.5;
    // Written as hours and minutes: 200 / (12,5 x 1,5) = 10,667 hours, or 10 h 40 min. With 7,5
    // hours a day the hourly wage would be 13,33 and the same 200 would give 10 hours flat, so a
    // wrong divisor shows in both numbers.
    saved.normal_mesai_saat = 1040; // 10 h 40 min at 12,5 x 1,5
    std::vector<attendance::SheetRow> sheet{saved};
    attendance::SheetStore(db).write(sheet);
    const auto correctWithHours = [&](std::function<double(const WorkingPeriod&)> hours) {
        w->setSheetDailyHours(std::move(hours));
        w->setCurrentIndex(0);
        w->findChild<QAction*>(QStringLiteral("PuantajnDeitir1"))->trigger();
        // Inside the lambda a failed ASSERT leaves the lambda alone; the test goes on with its
        // next line.
        ASSERT_NE(w->correctionWindow(), nullptr);
        ASSERT_EQ(w->correctionWindow()->row().personel_kodu, QStringLiteral("P001"));
        // The bonus is raised by 10 from its present value, so the second call also has a change
        // to save.
        w->correctionWindow()->edit(QStringLiteral("ikramiye"))->setText(QString::number(int(w->correctionWindow()->row().ikramiye) + 10));
        prompts->queueAnswer(Answer::Yes); // the month was computed: the sheet's own question
        w->correctionWindow()->saveClicked();
    };
    correctWithHours([](const WorkingPeriod&) { return 8.0; }); // the rates of January
    auto stored = attendance::SheetStore(db).person(WorkingPeriod(2025, 1), QStringLiteral("P001"));
    ASSERT_TRUE(stored);
    // Compared as a whole number with five decimals kept: 12,5 x 100000 = 1250000.
    EXPECT_EQ(qRound64(stored->saatucreti * 100000), 1250000);
    EXPECT_EQ(stored->normal_mesai_saat, 1040);
    correctWithHours([](const WorkingPeriod&) { return 0.0; }); // no rates: the saved row's 8 hours
    stored = attendance::SheetStore(db).person(WorkingPeriod(2025, 1), QStringLiteral("P001"));
    EXPECT_EQ(qRound64(stored->saatucreti * 100000), 1250000);
    EXPECT_EQ(stored->normal_mesai_saat, 1040);
}

TEST_F(BordroWinFixture, ManualEditWithoutASavedSheetAsksForTheSheet)
{
    computeFromWindow();
    // The spy has to exist before the action is triggered, because it records signals from its
    // creation on.
    QSignalSpy sheet(w.get(), &TBordroFor::sheetRequested);
    prompts->clear();
    w->findChild<QAction*>(QStringLiteral("PuantajnDeitir1"))->trigger();
    EXPECT_EQ(sheet.count(), 1);
    EXPECT_EQ(prompts->lastText(), QString::fromUtf8(attendance::kMsgSaveFirst));
}

TEST_F(BordroWinFixture, PartsGetTheirTabsAndMenuItems)
{
    bool ran = false;
    payroll::addBordroWindowPart([&](payroll::BordroWindowAccess& access) {
        ran = true;
        auto* b = new QPushButton(QStringLiteral("Bordro Yazdır"), access.tabPage(payroll::ReportTab));
        b->setObjectName(QStringLiteral("yazdir"));
        access.tabPage(payroll::ReportTab)->layout()->addWidget(b);
        auto* a = new QAction(QStringLiteral("Ücret Pusulası (Tek Personel)"), access.window());
        a->setObjectName(QStringLiteral("pusula"));
        // The true marks an action that a double click on the grid runs as well.
        access.addGridAction(a, true);
    });
    w = makeWindow();
    EXPECT_TRUE(ran);
    ASSERT_NE(child<QPushButton>("yazdir"), nullptr);
    // The part's action stands ahead of the window's own two, which makes three in all.
    EXPECT_EQ(w->gridMenu()->actions().first()->objectName(), QStringLiteral("pusula"));
    EXPECT_EQ(w->gridMenu()->actions().size(), 3);
    // The parts see the restriction the tab shows.
    restrict("isyeriCombo", "isyeriCheck", "Şube");
    // The list button was not pressed, so the parts read the boxes as they stand and not the
    // filter last applied to the grid.
    EXPECT_TRUE(w->restriction().workplaceOn());
    EXPECT_EQ(w->restriction().workplace, QStringLiteral("Şube"));
}

TEST_F(BordroWinFixture, ColumnChooserNeedsOneColumn)
{
    ColumnChooser chooser(w->grid());
    for (int i = 0; i < chooser.list()->count(); ++i)
        chooser.list()->item(i)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(chooser.apply());
    EXPECT_EQ(prompts->lastText(), QStringLiteral("En az bir kolon seçilmelidir"));
    // The chooser's items are numbered like the grid's columns, hidden ones included, so item 5 is
    // column 5.
    chooser.list()->item(5)->setCheckState(Qt::Checked);
    EXPECT_TRUE(chooser.apply());
    EXPECT_FALSE(w->grid()->isColumnHidden(5));
    EXPECT_TRUE(w->grid()->isColumnHidden(1));
}

TEST_F(BordroWinFixture, SinglePersonRunNamesThePersonAndClearsTheWorkplace)
{
    QSignalSpy pick(w.get(), &TBordroFor::pickPersonRequested);
    child<QCheckBox>("tekpersonelCheck")->click();
    // Ticking the box merely asks for a person through the signal; the choice comes back through
    // takeSinglePerson().
    EXPECT_EQ(pick.count(), 1);
    w->takeSinglePerson(QStringLiteral("P002"), 2, QStringLiteral("AdP002 Soyad"));
    EXPECT_EQ(child<QLabel>("Label18")->text(), QStringLiteral("AdP002 Soyad"));
    // P002 works in Merkez, so the person and this workplace contradict each other. The person
    // wins: the workplace box is cleared and exactly one row is written.
    child<QComboBox>("isyerihesapComboBox")->setCurrentText(QStringLiteral("Şube"));
    child<QCheckBox>("isyerihesapCheck")->click();
    computeFromWindow();
    ASSERT_FALSE(prompts->records().empty());
    EXPECT_TRUE(prompts->records().front().text.startsWith(QStringLiteral("\"AdP002 Soyad\" ADLI PERSONELİN \n\r\n\rKISITLAMASI İLE")));
    EXPECT_FALSE(child<QCheckBox>("isyerihesapCheck")->isChecked());
    EXPECT_FALSE(child<QCheckBox>("isyeriCheck")->isChecked());
    EXPECT_EQ(monthRows(), 1);
    // Unticking the box forgets the person.
    child<QCheckBox>("tekpersonelCheck")->click();
    EXPECT_EQ(child<QLabel>("Label18")->text(), QStringLiteral("Tek Personel Bordro Hesapla"));
}

TEST_F(BordroWinFixture, HidingEmptiesTheRestrictionsAndTellsTheDeclarations)
{
    QSignalSpy hidden(w.get(), &TBordroFor::windowHidden);
    w->show();
    restrict("isyeriCombo", "isyeriCheck", "Şube");
    // The window is hidden from another tab to show that it comes back to the first one.
    child<QTabWidget>("PageControl1")->setCurrentIndex(2);
    w->hide();
    EXPECT_EQ(hidden.count(), 1);
    EXPECT_FALSE(child<QCheckBox>("isyeriCheck")->isChecked());
    EXPECT_TRUE(child<QComboBox>("isyeriCombo")->currentText().isEmpty());
    EXPECT_EQ(child<QTabWidget>("PageControl1")->currentIndex(), 0);
    EXPECT_TRUE(QFile::exists(payroll::bordroIniPath()));
}

TEST_F(BordroWinFixture, DoubleClickRunsTheItemsThatAskForIt)
{
    computeFromWindow();
    int runs = 0;
    auto* slip = new QAction(QStringLiteral("Ücret Pusulası (Tek Personel)"), w.get());
    // The counter is a local variable, so the action must not be triggered after the test body
    // ends; the window owns the action and destroys it in TearDown.
    QObject::connect(slip, &QAction::triggered, [&] { ++runs; });
    w->addGridAction(slip, true);
    w->addGridAction(new QAction(QStringLiteral("Tek Kişi Bordro (Tek Personel)"), w.get()), false);
    // Emitting the signal stands in for a real double click and needs no visible window or mouse
    // position.
    emit w->grid()->doubleClicked(w->grid()->model()->index(0, 1));
    EXPECT_EQ(runs, 1);
}

struct BordroShellFixture : BordroWinFixture {
    void SetUp() override
    {
        BordroWinFixture::SetUp();
        // The window made by the base fixture is dropped, so that the registry's window is the one
        // under test.
        w.reset();
        // The company file has to be open before createAll() builds the windows, and MustExist
        // keeps a wrong path from quietly making an empty file.
        connections().open(Conn::Company, dir.filePath(QStringLiteral("F1.db")), OpenMode::MustExist);
        shell::Hooks::clear();
        payroll::registerPayrollWindow();
        shell::WindowRegistry::createAll();
    }
    void TearDown() override
    {
        // The reverse order of SetUp: the windows go first, while their connection is still open,
        // and the base fixture cleans up last.
        shell::WindowRegistry::destroyAll();
        shell::WindowRegistry::clear();
        shell::Hooks::clear();
        connections().close(Conn::Company);
        BordroWinFixture::TearDown();
    }
};

TEST_F(BordroShellFixture, TheTaskBarItemOpensTheWindowCleared)
{
    auto* win = shell::WindowRegistry::get<TBordroFor>(QStringLiteral("BordroFor"));
    ASSERT_NE(win, nullptr);
    run(1);
    // A restriction is set before opening, so the cleared box below is the work of the task bar
    // item.
    win->findChild<QCheckBox*>(QStringLiteral("isyeriCheck"))->setChecked(true);
    // SetUp emptied the hooks before registering the window, so the 1 stands for this window's own
    // handler.
    ASSERT_EQ(shell::Hooks::run(shell::hook::PayrollRun), 1);
    EXPECT_TRUE(win->isVisible());
    EXPECT_FALSE(win->findChild<QCheckBox*>(QStringLiteral("isyeriCheck"))->isChecked());
    EXPECT_EQ(win->rows().size(), 4);
    // The run tab's list begins with an entry for all workplaces; the report tab's list holds the
    // two workplaces alone, as its box switches the restriction off.
    EXPECT_EQ(win->findChild<QComboBox*>(QStringLiteral("isyerihesapComboBox"))->itemText(0), QStringLiteral("Hepsi"));
    EXPECT_EQ(win->findChild<QComboBox*>(QStringLiteral("isyeriCombo"))->count(), 2);
}

// Looked at by hand: VELMORA_GRAB_DIR=/tmp/x writes the window as PNG.
TEST_F(BordroWinFixture, GrabbedForLooking)
{
    computeFromWindow();
    w->resize(1280, 800);
    w->show();
    QApplication::processEvents();
    const QString dir = qEnvironmentVariable("VELMORA_GRAB_DIR");
    // Without the variable no picture is written and the test checks the size and place of the
    // window alone.
    if (!dir.isEmpty()) {
        w->grab().save(dir + QStringLiteral("/bordro_window.png"));
        w->grid()->horizontalScrollBar()->setValue(900);
        // Pending events are handled first, so the picture shows the grid after scrolling.
        QApplication::processEvents();
        w->grab().save(dir + QStringLiteral("/bordro_window_scrolled.png"));
        child<QTabWidget>("PageControl1")->setCurrentIndex(1);
        QApplication::processEvents();
        w->grab().save(dir + QStringLiteral("/bordro_window_reports.png"));
    }
    // Larger than the screen, the window is made to fit it (as at every start of the program).
    EXPECT_EQ(w->grab().size(), w->size());
    EXPECT_TRUE(w->screen()->availableGeometry().contains(w->geometry())) << w->geometry().width() << "x" << w->geometry().height();
}

} // namespace
} // namespace velmora::test
