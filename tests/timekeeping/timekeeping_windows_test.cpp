/*
 * Drives the timekeeping windows as a user would and checks both what they show and what reaches
 * the time-clock file. The fixture opens the files on the application's connections, logs in to
 * June 2024 and creates the windows; tests then run the task bar's hooks, fill boxes and click
 * buttons found by object name. Answers to prompts are queued before the click that asks, since
 * the click returns after the prompt is done. Reports go to a handler that keeps their texts
 * instead of showing them. Session, connections, hooks and window registry are shared by the whole
 * process, so each test sets them up and takes them down.
 */
#include "timekeeping/TGelisGidisF.h"
#include "timekeeping/TGelisGidisRaporF.h"
#include "timekeeping/TGelisGidisRaporTekF.h"
#include "timekeeping/TvardiyaF.h"
#include "timekeeping/clock_box.h"
#include "timekeeping/timekeeping_shell.h"

#include "common/connections.h"
#include "common/frozen_columns.h"
#include "common/session.h"
#include "shell/hooks.h"
#include "shell/status_bar.h"
#include "shell/windows.h"
#include "timekeeping_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>

using namespace velmora;
using namespace velmora::timekeeping;

namespace {

// A Wednesday inside the logged-in period and in the year of the fixture's clock file.
const QDate kClockDay(2024, 6, 12);

// A stand-in for the personnel card: only its shift combo matters here.
QWidget* fakeCard()
{
    // The combo's object name is what counts: cardCombo() looks it up by that name.
    auto* w = new QWidget;
    auto* c = new QComboBox(w);
    c->setObjectName(QStringLiteral("JvDBComboBox20"));
    return w;
}

struct TkwinFixture : test::TimekeepingFixture {
    // One entry for each report previewed, holding the texts of all its pages.
    std::vector<QStringList> printed;

    void SetUp() override
    {
        // Creates both files first, as the connections below are opened with MustExist.
        TimekeepingFixture::SetUp();
        session().resetForTests();
        session().beginLogin(CompanyInfo{u"F1"_qs, u"Deneme"_qs, {}, false}, u"1"_qs, 2024);
        session().setPeriod(WorkingPeriod(2024, 6));
        connections().open(Conn::Company, dir.filePath(u"F1.db"_qs), OpenMode::MustExist);
        connections().open(Conn::TimeClock, dir.filePath(u"GTakipF12024.db"_qs), OpenMode::MustExist);
        shell::Hooks::clear();
        // Registered before createAll(), so that the card's combo exists when the shift lists are
        // filled.
        shell::WindowRegistry::add(3, u"ozluk"_qs, [] { return fakeCard(); });
        registerTimekeepingWindows();
        shell::WindowRegistry::createAll();
        // Comes last, when the connections and the windows that work with the login are in place.
        session().finishLogin();
    }
    void TearDown() override
    {
        // Windows go before the connections they read from; the registry is then emptied so that
        // the next SetUp() can register the same names again.
        shell::WindowRegistry::destroyAll();
        shell::WindowRegistry::clear();
        shell::Hooks::clear();
        connections().close(Conn::TimeClock);
        connections().close(Conn::Company);
        session().resetForTests();
    }
    template <class T> static T* child(QWidget* w, const char* name)
    {
        // EXPECT_NE rather than ASSERT_NE, because gtest's ASSERT macros cannot be used in a
        // function that returns a value. The message names the widget that was not found.
        T* c = w->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    static void click(QWidget* w, const char* name) { child<QPushButton>(w, name)->click(); }
    // setText() raises textChanged but neither textEdited nor editingFinished, so handlers of
    // those two do not run here.
    static void type(QWidget* w, const char* name, const QString& text) { child<QLineEdit>(w, name)->setText(text); }
    static QString text(QWidget* w, const char* name) { return child<QLineEdit>(w, name)->text(); }
    TGelisGidisF* clock() { return shell::WindowRegistry::get<TGelisGidisF>(u"GelisGidisF"_qs); }
    TvardiyaF* shifts() { return shell::WindowRegistry::get<TvardiyaF>(u"vardiyaF"_qs); }
    QComboBox* cardCombo() { return child<QComboBox>(shell::WindowRegistry::find(u"ozluk"_qs), "JvDBComboBox20"); }
    // The handler keeps a pointer to the fixture and adds to printed, so it may serve several
    // reports in one test. With VELMORA_GRAB_DIR set it also writes a PDF named after the test and
    // the report's number, counted from 1 because the texts are stored first.
    std::function<void(const reporting::Report&)> capture()
    {
        return [this](const reporting::Report& r) {
            const auto doc = r.prepare();
            QStringList all;
            for (int p = 0; p < int(doc.pages.size()); ++p)
                all << doc.pageTexts(p);
            printed.push_back(all);
            if (!qEnvironmentVariableIsEmpty("VELMORA_GRAB_DIR"))
                r.exportPdf(qEnvironmentVariable("VELMORA_GRAB_DIR") + QStringLiteral("/%1_%2.pdf").arg(QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name())).arg(printed.size()));
        };
    }
    // Does nothing unless VELMORA_GRAB_DIR is set, so an ordinary run neither resizes the window
    // nor writes a picture.
    static void grab(QWidget* w, const char* name)
    {
        if (!qEnvironmentVariableIsEmpty("VELMORA_GRAB_DIR")) {
            w->resize(1280, 760);
            w->grab().save(qEnvironmentVariable("VELMORA_GRAB_DIR") + u'/' + QString::fromLatin1(name) + u".png"_qs);
        }
    }
};

TEST_F(TkwinFixture, TaskBarOpensTheClockAndTheShiftWindow)
{
    EXPECT_EQ(shell::Hooks::run(shell::hook::DailyComingsAndGoings), 1);
    EXPECT_TRUE(clock()->isVisible());
    // The clock file holds no shift yet, so the list offers the standard one.
    EXPECT_EQ(child<QComboBox>(clock(), "vardiyaCombo")->itemText(0), u"Standart"_qs);
    EXPECT_EQ(child<QComboBox>(clock(), "isyeriCombo")->currentText(), u"Hepsi"_qs);
    EXPECT_EQ(child<QTableWidget>(clock(), "StringGrid1")->columnCount(), 25);
    // Column 1 is there but has no width; it still counts among the 25 columns, and code that
    // addresses cells by number must allow for it.
    EXPECT_EQ(child<QTableWidget>(clock(), "StringGrid1")->columnWidth(1), 0);
    const auto* frozen = child<QTableWidget>(clock(), "StringGrid1")->findChild<FrozenColumns*>();
    ASSERT_NE(frozen, nullptr);
    EXPECT_EQ(frozen->count(), 2) << "the two leading columns stay while scrolling";
    // The day's list asks for room for its titles and at least eight people (a screen of
    // 1280x800 gives it that; the test's screen is smaller).
    const auto* grid = child<QTableWidget>(clock(), "StringGrid1");
    // Ten row heights are the two title rows and eight persons; the first person stands in row 2.
    EXPECT_GE(grid->sizeHint().height(), grid->verticalHeader()->defaultSectionSize() * 10);
    EXPECT_EQ(shell::Hooks::run(shell::hook::WorkingHours), 1);
    EXPECT_TRUE(shifts()->isVisible());
    // The card opened as its task-bar item opens it: prepared.
    ASSERT_TRUE(shell::WindowRegistry::prepared(u"ozluk"_qs));
    EXPECT_EQ(cardCombo()->count(), 1);
    EXPECT_GE(shell::Hooks::run(shell::hook::StatusTexts), 2);
    EXPECT_FALSE(clock()->statusBar()->panelText(2).isEmpty());
    grab(clock(), "clock_empty");
}

TEST_F(TkwinFixture, ShiftSaveFillsTheListsAndAnotherYearBringsItsOwn)
{
    TvardiyaF* w = shifts();
    type(w, "vardiyaadiEdit", u"Sabah"_qs);
    type(w, "GelisSaatiEdit", u"08:00"_qs);
    type(w, "CikisSaatiEdit", u"17:00"_qs);
    // No meal was typed, yet an hour is taken off: 08:00 to 17:00 is 9 hours and the result is
    // 08:00, so the empty editor starts with a meal of one hour.
    click(w, "saatbulBut");
    EXPECT_EQ(text(w, "CalisSureSaatEdit"), u"08:00"_qs);
    EXPECT_EQ(text(w, "calismanumberEdit"), u"8,00"_qs);
    click(w, "sakla");
    EXPECT_TRUE(text(w, "vardiyaadiEdit").isEmpty()) << "the editor is emptied";
    EXPECT_EQ(child<QTableWidget>(w, "gorevgrid")->rowCount(), 1);
    EXPECT_EQ(cardCombo()->itemText(0), u"Sabah"_qs);
    // The item's data carries the shift's name as well as its text.
    EXPECT_EQ(cardCombo()->itemData(0).toString(), u"Sabah"_qs);
    // A stored shift takes the first place, where "Standart" stood while the file had none.
    EXPECT_EQ(child<QComboBox>(clock(), "vardiyaCombo")->itemText(0), u"Sabah"_qs);
    grab(w, "shifts");

    // A login to the next year: that file has no shift.
    ScopedDatabase next(dir.filePath(u"GTakipF12025.db"_qs), DbKind::TimeClock, OpenMode::CreateIfMissing);
    // The clock connection is moved to the new year's file before the login is finished, so that
    // the lists are filled from that file. Otherwise "Sabah" of 2024 would still be found.
    connections().open(Conn::TimeClock, dir.filePath(u"GTakipF12025.db"_qs), OpenMode::MustExist);
    session().beginLogin(CompanyInfo{u"F1"_qs, u"Deneme"_qs, {}, false}, u"1"_qs, 2025);
    session().finishLogin();
    // The card opened in that year (every window is made afresh after the login).
    shell::WindowRegistry::prepared(u"ozluk"_qs);
    ASSERT_EQ(cardCombo()->count(), 1);
    EXPECT_EQ(cardCombo()->itemText(0), u"Standart"_qs);
}

TEST_F(TkwinFixture, ClockSaveDeleteAndRefusals)
{
    const int pid = employ(1, u"Ali"_qs, u"Kaya"_qs, QDate(2024, 1, 1), {}, u"Merkez"_qs);
    TGelisGidisF* w = clock();
    shell::Hooks::run(shell::hook::DailyComingsAndGoings);
    child<QDateEdit>(w, "puantajgunuDate")->setDate(kClockDay);
    auto* grid = child<QTableWidget>(w, "StringGrid1");
    // Two title rows and one person.
    ASSERT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(grid->item(2, 3)->text(), u"Ali Kaya"_qs);
    grid->setCurrentCell(2, 0);
    w->openCurrentPerson();
    EXPECT_EQ(text(w, "koduEdit"), saver().load(pid).pkod());
    // The boxes ending in O show the day expected of the person, here the standard one from 09:00
    // to 18:00 with an hour's meal, as no shift is stored.
    EXPECT_EQ(text(w, "GelisSaatiEditO"), u"09:00"_qs);
    EXPECT_EQ(text(w, "calismasaatEditO"), u"08:00"_qs);
    type(w, "GelisSaatiEdit", u"09:00"_qs);
    // 09:00 to 10:30 is 90 minutes and the meal is 120, so the save is refused and no entry is
    // written.
    type(w, "yemekEdit", u"02:00"_qs);
    type(w, "CikisSaatiEdit", u"10:30"_qs);
    click(w, "sakla");
    EXPECT_EQ(prompts->lastText(), kMsgMealTooLong);
    EXPECT_EQ(entries(), 0);
    type(w, "yemekEdit", u"01:00"_qs);
    type(w, "CikisSaatiEdit", u"18:15"_qs);
    click(w, "sakla");
    // The second save of the same person and day must update the entry and not add another.
    click(w, "sakla");
    EXPECT_EQ(entries(), 1);
    // 09:00 to 18:15 is 9 h 15 min, less the hour's meal.
    EXPECT_EQ(grid->item(2, 12)->text(), u"08:15"_qs);
    EXPECT_EQ(text(w, "gelisfarkEdit"), u"0"_qs);
    grab(w, "clock_saved");

    prompts->queueAnswer(Answer::No);
    click(w, "JvXPButton5");
    EXPECT_EQ(entries(), 1);
    EXPECT_TRUE(text(w, "pernoEdit").isEmpty()) << "No still empties the editor";
    EXPECT_EQ(text(w, "GelisSaatiEditO"), u"09:00"_qs);

    // The print lists: the title carries the ticked workplace.
    w->setPreview(capture());
    // The item is added by hand so that setCurrentText() has a "Merkez" to select.
    child<QComboBox>(w, "isyeriCombo")->addItem(u"Merkez"_qs);
    child<QComboBox>(w, "isyeriCombo")->setCurrentText(u"Merkez"_qs);
    // click() rather than setChecked(), which would not raise the clicked signal.
    child<QCheckBox>(w, "isyeriCheck")->click();
    click(w, "JvXPButton2");
    ASSERT_EQ(printed.size(), 1u);
    // contains() on the list compares whole texts, so the title must match from end to end, date
    // and workplace included.
    EXPECT_TRUE(printed[0].contains(u"12.06.2024 GÜNLÜK İŞE GELİŞ/GİDİŞ - Merkez"_qs)) << printed[0].join(u'|').toStdString();
    EXPECT_TRUE(printed[0].contains(u"Ali Kaya"_qs));
    EXPECT_TRUE(printed[0].contains(u"....../....."_qs));
}

TEST_F(TkwinFixture, DayListOnlyWithEntriesAndBulkButtonsAsk)
{
    employ(1, u"Ali"_qs, u"Kaya"_qs, QDate(2024, 1, 1));
    employ(2, u"Veli"_qs, u"Can"_qs, QDate(2024, 1, 1));
    TGelisGidisF* w = clock();
    shell::Hooks::run(shell::hook::DailyComingsAndGoings);
    child<QDateEdit>(w, "puantajgunuDate")->setDate(kClockDay);
    prompts->queueAnswer(Answer::Yes);
    type(w, "FazlaSaatEkleEdit", u"1"_qs);
    type(w, "FazlaDakikaEkleEdit", u"30"_qs);
    click(w, "TumuOtomatikBut");
    // One confirmation covers the whole list: both persons get an entry. The 1 h 30 min typed
    // above is added to the end of the standard day, 18:00, which gives 19:30.
    EXPECT_EQ(entries(), 2);
    EXPECT_EQ(child<QTableWidget>(w, "StringGrid1")->item(2, 15)->text(), u"19:30"_qs);

    prompts->queueAnswer(Answer::Yes);
    click(w, "JvXPButton9");
    // Deleting the entries of the whole day asks with a warning icon.
    EXPECT_EQ(prompts->records().back().icon, Icon::Warning);
    EXPECT_EQ(entries(), 0);

    // The day report lists only the persons with an entry.
    auto* grid = child<QTableWidget>(w, "StringGrid1");
    // Row 2 is Ali, so the save below gives him an entry and leaves Veli without one.
    grid->setCurrentCell(2, 0);
    w->openCurrentPerson();
    type(w, "GelisSaatiEdit", u"09:00"_qs);
    click(w, "sakla");
    w->setPreview(capture());
    // Set through the property, so the test does not depend on the button's class.
    child<QWidget>(w, "RaporAlRadio")->setProperty("checked", true);
    click(w, "JvXPButton2");
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_TRUE(printed[0].contains(u"Ali Kaya"_qs));
    EXPECT_FALSE(printed[0].contains(u"Veli Can"_qs));
}

TEST_F(TkwinFixture, AutomaticOvertimeOfTenHoursAndMoreKeepsItsHours)
{
    employ(1, u"Ali"_qs, u"Kaya"_qs, QDate(2024, 1, 1));
    TGelisGidisF* w = clock();
    shell::Hooks::run(shell::hook::DailyComingsAndGoings);
    child<QDateEdit>(w, "puantajgunuDate")->setDate(kClockDay);
    type(w, "FazlaSaatEkleEdit", u"10"_qs);
    type(w, "FazlaDakikaEkleEdit", u"15"_qs);
    prompts->queueAnswer(Answer::Yes);
    click(w, "TumuOtomatikBut");
    ASSERT_EQ(entries(), 1);
    // 18:00 and 10 h 15 min make 28:15, which is shown as 04:15 on the clock. With hours of two
    // digits this also shows that the tens are not lost.
    EXPECT_EQ(child<QTableWidget>(w, "StringGrid1")->item(2, 15)->text(), u"04:15"_qs) << "18:00 and 10 h 15 min";
}

TEST_F(TkwinFixture, ReportWindowsFromTheClock)
{
    employ(1, u"Ali"_qs, u"Kaya"_qs, QDate(2024, 1, 1));
    TGelisGidisF* w = clock();
    shell::Hooks::run(shell::hook::DailyComingsAndGoings);
    // The entry is made for the current day because the report windows are opened below without
    // any dates being typed, and each is expected to list it.
    const QDate today = QDate::currentDate();
    child<QDateEdit>(w, "puantajgunuDate")->setDate(today);
    prompts->queueAnswer(Answer::Yes);
    click(w, "TumuOtomatikBut");
    click(w, "JvXPButton6");
    auto* all = shell::WindowRegistry::get<TGelisGidisRaporF>(u"GelisGidisRaporF"_qs);
    EXPECT_TRUE(all->isVisible());
    auto* hg = child<QTableWidget>(all, "hizligir");
    ASSERT_EQ(hg->rowCount(), 1);
    // Column 0 is hidden, so the name the user sees is still addressed as column 2.
    EXPECT_TRUE(hg->isColumnHidden(0));
    EXPECT_EQ(hg->horizontalHeaderItem(2)->text(), u"Adı ve Soyadı"_qs);
    EXPECT_EQ(child<QLabel>(all, "Label5")->text(), u"GÜNLÜK GELİŞ/GİDİŞ RAPORU"_qs);
    // The last day is put one day before the first, whatever dates the window opened with.
    child<QDateEdit>(all, "sontarihiDate")->setDate(child<QDateEdit>(all, "ilktarihDate")->date().addDays(-1));
    click(all, "JvXPButton4");
    EXPECT_EQ(prompts->lastText(), u"Başlangıç tarihi son tarihten büyük olamaz!"_qs);
    grab(all, "report_all");

    auto* grid = child<QTableWidget>(w, "StringGrid1");
    // The button reports on the grid's current person, so a person's row must be selected first.
    grid->setCurrentCell(2, 0);
    click(w, "JvXPButton7");
    auto* one = shell::WindowRegistry::get<TGelisGidisRaporTekF>(u"GelisGidisRaporTekF"_qs);
    EXPECT_TRUE(one->isVisible());
    EXPECT_EQ(child<QLabel>(one, "Label5")->text(), u"Ali Kaya Geliş Gidiş Raporu"_qs);
    EXPECT_EQ(one->rows().size(), 1u);
    one->setPreview(capture());
    click(one, "JvXPButton2");
    ASSERT_EQ(printed.size(), 1u);
    // The pages are joined so that the title is found even as part of a longer text, unlike the
    // whole-text match of a list.
    EXPECT_TRUE(printed[0].join(u'|').contains(u"İşe Geliş Gidiş Raporu"_qs));
    grab(one, "report_one");
}

TEST_F(TkwinFixture, TheSinglePersonReportShowsTheLaunchedPersonsEntryDateAndLabels)
{
    employ(1, u"Ali"_qs, u"Kaya"_qs, QDate(2020, 3, 1), {}, u"Merkez"_qs);
    employ(2, u"Zeynep"_qs, u"Tan"_qs, QDate(2022, 9, 15), {}, u"Şube"_qs);
    auto* one = shell::WindowRegistry::get<TGelisGidisRaporTekF>(u"GelisGidisRaporTekF"_qs);
    // The code selects the person, while the name passed along goes into the title. The label
    // shows the hiring date from the person's record, not from the launch.
    one->launch(PersonnelSaver::codeForNumber(1), u"Ali Kaya"_qs);
    EXPECT_EQ(child<QLabel>(one, "DBText1")->text(), u"01.03.2020"_qs);
    // The list opens on its first person (Ali); the report is Zeynep's, and so are its labels.
    one->launch(PersonnelSaver::codeForNumber(2), u"Zeynep Tan"_qs);
    EXPECT_EQ(child<QLabel>(one, "Label5")->text(), u"Zeynep Tan Geliş Gidiş Raporu"_qs);
    EXPECT_EQ(one->personCode(), PersonnelSaver::codeForNumber(2));
    EXPECT_EQ(child<QLabel>(one, "DBText1")->text(), u"15.09.2022"_qs);
    EXPECT_EQ(child<QLabel>(one, "DBText3")->text(), u"Şube"_qs);
    // A code no person has shows no other person's labels.
    one->launch(u"P9999"_qs, u"Kimse"_qs);
    // The earlier launches filled these labels, so they must be emptied and not merely left alone.
    EXPECT_TRUE(child<QLabel>(one, "DBText1")->text().isEmpty());
    EXPECT_TRUE(child<QLabel>(one, "DBText3")->text().isEmpty());
}

TEST_F(TkwinFixture, SearchInTurkishLowerCaseAndTheAutomaticButton)
{
    employ(1, u"Ali"_qs, u"Kaya"_qs, QDate(2024, 1, 1));
    employ(2, u"İsmail"_qs, u"Işık"_qs, QDate(2024, 1, 1));
    TGelisGidisF* w = clock();
    shell::Hooks::run(shell::hook::DailyComingsAndGoings);
    child<QDateEdit>(w, "puantajgunuDate")->setDate(kClockDay);
    auto* grid = child<QTableWidget>(w, "StringGrid1");
    grid->setCurrentCell(2, 0);
    // In Turkish the small form of "I" is "ı", so "ışı" matches "Işık"; the usual lower-casing
    // would turn "I" into "i" and miss it.
    type(w, "AraEdit", u"ışı"_qs);
    click(w, "AramaYap");
    EXPECT_EQ(grid->currentRow(), 3);
    type(w, "AraEdit", u"yok"_qs);
    click(w, "AramaYap");
    EXPECT_EQ(grid->currentRow(), 3) << "no match: nothing changes";
    QTest::keyClick(grid, Qt::Key_Return);
    // Going back means row 2, past the two title rows.
    EXPECT_EQ(grid->currentRow(), 2) << "Enter on the last person goes back to the first";
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(grid->currentRow(), 3);
    grid->setCurrentCell(3, 0);

    w->openCurrentPerson();
    // Fills the editor with the standard day: 09:00 to 18:00 less an hour's meal is 8 hours, shown
    // both as a time and as a number with a decimal comma.
    click(w, "JvXPButton4");
    EXPECT_EQ(text(w, "GelisSaatiEdit"), u"09:00"_qs);
    EXPECT_EQ(text(w, "CikisSaatiEdit"), u"18:00"_qs);
    EXPECT_EQ(text(w, "calismasaatEdit"), u"08:00"_qs);
    EXPECT_EQ(text(w, "calismanumberEdit"), u"8,00"_qs);
}

} // namespace
