/*
 * Drives the daily leave window and its companions, the reasons list and the holiday calendar,
 * through their boxes and buttons, and compares what is shown with the rows in the leave file. A
 * usual run picks a person in the shared personnel list, sets the dates, has the days found and
 * saves; the scripted prompts supply the answers and record each refusal. The session's working
 * month sets the dates the window starts with, so it must be set before the window is built. Later
 * tests cover typed dates and day counts, start-up wiring and the SGK code that follows a leave
 * reason.
 */
#include "leave/TizinnedenleriF.h"
#include "leave/TizintakipF.h"
#include "leave/TtatiltakvimiF.h"
#include "leave/day_split.h"
#include "leave/leave_reasons.h"
#include "leave/leave_schema.h"
#include "leave/leave_shell.h"

#include "common/amount_text.h"
#include "common/connections.h"
#include "common/date_text.h"
#include "common/program_look.h"
#include "common/session.h"
#include "personnel/TozlukraporF.h"
#include "personnel/definitions_schema.h"
#include "personnel/personnel_fixture.h"
#include "shell/hooks.h"
#include "shell/windows.h"

#include <QApplication>
#include <QClipboard>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>
#include <tuple>

using namespace velmora;
using namespace velmora::leave;

namespace {

// Members are destroyed in reverse order, so the window w goes first, then the list and calendar
// it points to, then the files beneath them. A new member that w uses must be declared before it.
struct LeaveWindows : test::PersonnelFixture {
    std::unique_ptr<ScopedDatabase> genelFile, leaveFile;
    std::unique_ptr<HolidayCalendar> calendar;
    std::unique_ptr<TozlukraporF> list;
    std::unique_ptr<TizintakipF> w;

    void SetUp() override
    {
        PersonnelFixture::SetUp();
        registerPersonnelDefinitionTables();
        registerLeaveTables();
        ensureSchema(db, DbKind::Company);
        genelFile = std::make_unique<ScopedDatabase>(dir.filePath(u"Genel.db"_qs), DbKind::Genel, OpenMode::CreateIfMissing);
        leaveFile = std::make_unique<ScopedDatabase>(dir.filePath(u"PTakipF1.db"_qs), DbKind::Leave,
                                                     OpenMode::CreateIfMissing);
        // The calendar below reads the holidays of this table; the split of 14 to 20 June depends
        // on the feast days in it.
        fillNewHolidayTable(genelFile->db());
        calendar = std::make_unique<HolidayCalendar>(genelFile->db());
        // The session is shared by the whole process. It is reset here and in TearDown so that a
        // working month set by one test does not reach another.
        session().resetForTests();
        session().setPeriod(WorkingPeriod(2024, 6));
        list = std::make_unique<TozlukraporF>(db);
        w = std::make_unique<TizintakipF>(leaveFile->db(), list.get(), calendar.get());
    }
    void TearDown() override { session().resetForTests(); }

    // Looks in the leave window unless another window is given. A name not found is recorded as a
    // failure with that name, which makes the cause readable.
    template <class T> T* child(const char* name, QWidget* in = nullptr)
    {
        T* c = (in ? in : w.get())->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    QString text(const char* name) { return child<QLineEdit>(name)->text(); }
    void click(const char* name, QWidget* in = nullptr) { child<QPushButton>(name, in)->click(); }
    void setDate(const char* name, QDate d) { child<QDateEdit>(name)->setDate(d); }
    // Counts through a fresh register on the file's connection, so the result does not depend on
    // what the window lists.
    int rowsStored() { return LeaveRegister(leaveFile->db()).store().count(); }
    int gridRows() { return child<QTableView>("DBGrid1")->model()->rowCount(); }
    // Picking works on the current row of the shared list, so that row is set first and pickPerson
    // then reads it. A name that is not listed leaves the current row as it was.
    void pick(const QString& adi)
    {
        for (int r = 0; r < list->list().rowCount(); ++r)
            if (list->list().record(r).value(u"adi"_qs).toString() == adi)
                list->list().setCurrentRow(r);
        w->pickPerson();
    }
    void showJune()
    {
        setDate("ilktarihDate", QDate(2024, 6, 1));
        setDate("sontarihDate", QDate(2024, 6, 30));
    }
    static void grab(QWidget& win, const char* name)
    {
        // Pictures are written only when VELMORA_GRAB_DIR is set; an ordinary run leaves no files
        // behind.
        if (!qEnvironmentVariableIsEmpty("VELMORA_GRAB_DIR")) {
            win.resize(1280, 760);
            win.grab().save(qEnvironmentVariable("VELMORA_GRAB_DIR") + u'/' + QString::fromLatin1(name) + u".png"_qs);
        }
    }
};

TEST_F(LeaveWindows, PickFindDaysSaveLoadAndDelete)
{
    stored(person(u"Ayşe"_qs, u"Kaya"_qs));
    stored(person(u"Mehmet"_qs, u"Demir"_qs));
    w->prepare();
    w->show();
    EXPECT_EQ(child<QComboBox>("bordroayCombo")->currentText(), u"Haziran"_qs) << "starts at the working month";
    EXPECT_EQ(child<QComboBox>("sgknedenCombo")->count(), 27);
    EXPECT_EQ(child<QComboBox>("sgknedenCombo")->itemText(20), u"23 Yarım Çalışma Ödeneği "_qs);
    pick(u"Ayşe"_qs);
    EXPECT_EQ(text("AdiEdit"), u"Ayşe"_qs);
    EXPECT_EQ(child<QLabel>("Label6")->text(), u"Brüt Ücreti"_qs);
    EXPECT_EQ(text("brutEdit"), u"20.002,50"_qs);

    setDate("baslamaDate", QDate(2024, 6, 14));
    setDate("bitisDate", QDate(2024, 6, 20));
    click("gunbulBut");
    // Of 14 to 20 June 2024, the 14th, 15th and 20th are workdays, Sunday the 16th is the rest day
    // and the 17th to 19th belong to the feast: 3 + 1 + 0 + 3 = 7. The Sunday falls inside the
    // feast too but counts once, as rest.
    EXPECT_EQ(text("izingunEdit"), u"3"_qs);
    EXPECT_EQ(text("haftatatiliEdit"), u"1"_qs);
    EXPECT_EQ(text("resmitatilEdit"), u"0"_qs);
    EXPECT_EQ(text("bayramtatiliEdit"), u"3"_qs);
    EXPECT_EQ(text("toplamgunEdit"), u"7"_qs);

    // End before start: the boxes and the total stay as they were.
    setDate("bitisDate", QDate(2024, 6, 10));
    click("gunbulBut");
    EXPECT_EQ(text("izingunEdit"), u"3"_qs);
    EXPECT_EQ(text("toplamgunEdit"), u"7"_qs);
    setDate("bitisDate", QDate(2024, 6, 20));
    child<QLineEdit>("izingunEdit")->setText(u"4"_qs);
    // 4 + 1 + 0 + 3. The total follows the text of the boxes without the days being found again.
    EXPECT_EQ(text("toplamgunEdit"), u"8"_qs) << "typing a day changes the total at once";
    child<QLineEdit>("izingunEdit")->setText(u"3"_qs);

    showJune();
    click("saklaBut");
    // After the first save the window holds the id of the stored leave, so the second press
    // corrects that row instead of adding one.
    click("saklaBut");
    EXPECT_EQ(rowsStored(), 1);
    EXPECT_EQ(gridRows(), 1);
    EXPECT_EQ(text("izin_gun_top"), u"7"_qs);

    // Another person appends.
    pick(u"Mehmet"_qs);
    child<QLineEdit>("BasSaatiEdit")->setText(u"22:00"_qs);
    child<QLineEdit>("BitSaatiEdit")->setText(u"02:00"_qs);
    click("saatbulBut");
    EXPECT_EQ(text("izinsaatEdit"), u"04:00"_qs);
    EXPECT_EQ(text("izinsaatdEdit"), u"4,00"_qs);
    click("saklaBut");
    EXPECT_EQ(rowsStored(), 2);
    EXPECT_EQ(gridRows(), 2);
    grab(*w, "TizintakipF");

    click("yeniBut");
    EXPECT_EQ(text("AdiEdit"), u"Mehmet"_qs) << "a new leave of the person chosen";
    EXPECT_TRUE(text("kayitnoEdit").isEmpty());
    // A new leave was begun above, so this correction loads the row from the grid. Row 0 is Ayşe's
    // leave, and both her name and her 3 feast days must return to the boxes.
    child<QTableView>("DBGrid1")->setCurrentIndex(child<QTableView>("DBGrid1")->model()->index(0, 0));
    click("duzeltBut");
    EXPECT_EQ(text("AdiEdit"), u"Ayşe"_qs);
    EXPECT_EQ(text("bayramtatiliEdit"), u"3"_qs);

    // Deleting asks first, so the answer has to be waiting before the button is pressed.
    prompts->queueAnswer(Answer::Yes);
    click("tabloyusilBut");
    EXPECT_EQ(prompts->lastText(), QString::fromUtf8(kMsgDeleteLeave));
    EXPECT_EQ(rowsStored(), 1);
    EXPECT_EQ(gridRows(), 1);
}

// A leave starting after its last day or its return is refused and nothing is stored;
// "31.02.2025" typed into "Baş. Tarihi" over its selected day is refused at once with the message
// naming the box, which keeps its date, and "Sakla" then stores the leave with the dates shown.
TEST_F(LeaveWindows, ADayTheMonthHasNotAndAStartAfterTheReturnAreRefused)
{
    // The filter that checks typed dates is installed on the application, as it works on key
    // events and not on the setDate calls used elsewhere.
    installDateTyping(*qApp);
    stored(person(u"Ayşe"_qs, u"Kaya"_qs));
    w->prepare();
    w->show();
    // Key presses and focus changes need an active window.
    QApplication::setActiveWindow(w.get());
    pick(u"Ayşe"_qs);
    // Workdays are filled in so that the leave has days and the refusal below can only be about
    // its dates.
    child<QLineEdit>("izingunEdit")->setText(u"3"_qs);
    // In turn: a return before the start, an end before the start, and a return before the start
    // once more in the first days of the month. All three give the same single message.
    for (const auto& [first, last, back] : {std::tuple{QDate(2025, 2, 10), QDate(2025, 2, 12), QDate(2025, 2, 6)},
                                            std::tuple{QDate(2025, 2, 10), QDate(2025, 2, 5), QDate(2025, 2, 13)},
                                            std::tuple{QDate(2025, 2, 3), QDate(2025, 2, 5), QDate(2025, 2, 1)}}) {
        setDate("baslamaDate", first);
        setDate("bitisDate", last);
        setDate("donusisebaslamaDate", back);
        prompts->clear();
        click("saklaBut");
        EXPECT_EQ(prompts->texts(), QStringList{QString::fromUtf8(kMsgStartAfterEnd)}) << first.toString().toStdString();
        EXPECT_EQ(rowsStored(), 0) << first.toString().toStdString();
    }
    setDate("baslamaDate", QDate(2025, 2, 3));
    setDate("bitisDate", QDate(2025, 2, 5));
    setDate("donusisebaslamaDate", QDate(2025, 2, 6));
    auto* start = child<QDateEdit>("baslamaDate");
    auto* save = child<QPushButton>("saklaBut");
    // A day February does not have, typed with and without dots, and 29 February in 2025, which is
    // no leap year.
    for (const char* typed : {"31.02.2025", "31022025", "29.02.2025"}) {
        start->setFocus(Qt::TabFocusReason);
        QApplication::processEvents(); // the day is selected on entering
        prompts->clear();
        QTest::keyClicks(start, QString::fromLatin1(typed));
        // The refusal comes with the last key, before the box is left. The same list is checked
        // again after the save, so leaving the box must not report it a second time.
        EXPECT_EQ(prompts->texts(), QStringList{dateTextMessage(u"Baş. Tarihi"_qs, QString::fromLatin1(typed))}) << typed;
        QTest::mouseClick(save, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(start->date(), QDate(2025, 2, 3)) << typed;
        EXPECT_EQ(start->findChild<QLineEdit*>()->text(), u"03.02.2025"_qs) << typed;
        EXPECT_EQ(prompts->texts(), QStringList{dateTextMessage(u"Baş. Tarihi"_qs, QString::fromLatin1(typed))}) << typed;
        // The first round stores the leave and the later rounds correct it, so one row is right in
        // all three.
        ASSERT_EQ(rowsStored(), 1) << typed << " " << prompts->texts().join(u'|').toStdString();
        // Read directly from the table: first day, last day and return, in this order, must be the
        // dates the boxes show.
        QSqlQuery q(leaveFile->db());
        ASSERT_TRUE(q.exec(u"SELECT izin_cikis_tarihi, izin_donus_tarihi, izin_isbasi_tarihi FROM gunluk_izin_takip"_qs) && q.next());
        EXPECT_EQ(q.value(0).toDate(), QDate(2025, 2, 3)) << typed;
        EXPECT_EQ(q.value(1).toDate(), QDate(2025, 2, 5)) << typed;
        EXPECT_EQ(q.value(2).toDate(), QDate(2025, 2, 6)) << typed;
    }
}

// "İşe Başlama" left as the window set it is the day after "Bitiş Tarihi", so a leave given its
// start and end is stored with a return after it; a return the clerk set stays his, and one
// before the start is refused.
TEST_F(LeaveWindows, TheReturnFollowsTheEndUntilTheClerkSetsIt)
{
    stored(person(u"Ayşe"_qs, u"Kaya"_qs));
    w->prepare();
    w->show();
    pick(u"Ayşe"_qs);
    setDate("baslamaDate", QDate(2024, 6, 14));
    setDate("bitisDate", QDate(2024, 6, 20));
    // Only start and end were set; the return moved by itself from 1 June to the day after the
    // end.
    EXPECT_EQ(child<QDateEdit>("donusisebaslamaDate")->date(), QDate(2024, 6, 21));
    click("gunbulBut");
    prompts->clear();
    click("saklaBut");
    ASSERT_EQ(rowsStored(), 1) << prompts->texts().join(u'|').toStdString();
    QSqlQuery q(leaveFile->db());
    ASSERT_TRUE(q.exec(u"SELECT izin_isbasi_tarihi FROM gunluk_izin_takip"_qs) && q.next());
    EXPECT_EQ(q.value(0).toDate(), QDate(2024, 6, 21));

    // A new leave: the clerk's return stays when the end moves, and before the start it is refused.
    click("yeniBut");
    pick(u"Ayşe"_qs);
    setDate("baslamaDate", QDate(2024, 6, 24));
    setDate("bitisDate", QDate(2024, 6, 25));
    EXPECT_EQ(child<QDateEdit>("donusisebaslamaDate")->date(), QDate(2024, 6, 26));
    // Setting the return by hand ends its following. The 22nd is chosen before the start on the
    // 24th, so the later save must refuse it.
    setDate("donusisebaslamaDate", QDate(2024, 6, 22));
    // The end moves on by a day. A return still following it would now read 27 June.
    setDate("bitisDate", QDate(2024, 6, 26));
    EXPECT_EQ(child<QDateEdit>("donusisebaslamaDate")->date(), QDate(2024, 6, 22));
    click("gunbulBut");
    prompts->clear();
    click("saklaBut");
    EXPECT_EQ(prompts->texts(), QStringList{QString::fromUtf8(kMsgStartAfterEnd)});
    EXPECT_EQ(rowsStored(), 1);
    setDate("donusisebaslamaDate", QDate(2024, 6, 27));
    click("saklaBut");
    EXPECT_EQ(rowsStored(), 2) << prompts->texts().join(u'|').toStdString();
}

// A stored leave corrected by typing into its boxes: a later end takes the return on the day
// after it along, and a stored return it passes; a far year or an emptied box is refused naming
// the box (the leave keeps its days), and a return the clerk puts before the end is refused at
// "Sakla".
TEST_F(LeaveWindows, ACorrectedEndTakesTheReturnAlongAndAFarYearOrAnEmptyBoxIsRefused)
{
    installDateTyping(*qApp);
    stored(person(u"Ayşe"_qs, u"Kaya"_qs));
    w->prepare();
    w->show();
    QApplication::setActiveWindow(w.get());
    pick(u"Ayşe"_qs);
    setDate("baslamaDate", QDate(2024, 6, 10));
    setDate("bitisDate", QDate(2024, 6, 14));
    click("gunbulBut");
    click("saklaBut");
    ASSERT_EQ(rowsStored(), 1) << prompts->texts().join(u'|').toStdString();
    // The stored end, return and total of days. It reads the first row, which is enough because
    // this test keeps a single leave.
    const auto storedLeave = [this] {
        QSqlQuery q(leaveFile->db());
        EXPECT_TRUE(q.exec(u"SELECT izin_donus_tarihi, izin_isbasi_tarihi, izin_gun FROM gunluk_izin_takip"_qs)
                    && q.next());
        return std::tuple{q.value(0).toDate(), q.value(1).toDate(), q.value(2).toInt()};
    };
    EXPECT_EQ(storedLeave(), std::tuple(QDate(2024, 6, 14), QDate(2024, 6, 15), 5));
    // The leave loaded again, as the clerk corrects it.
    click("yeniBut");
    auto* grid = child<QTableView>("DBGrid1");
    // A real click on the first row's second column selects the leave, and the correction button
    // then loads the selected row.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, 1)).center());
    QTest::mouseClick(child<QPushButton>("duzeltBut"), Qt::LeftButton);
    auto* end = child<QDateEdit>("bitisDate");
    auto* back = child<QDateEdit>("donusisebaslamaDate");
    ASSERT_EQ(end->date(), QDate(2024, 6, 14));
    // Puts text into a date box as a clerk would and finishes with Return. Text with digits is
    // typed over the selected content; anything else is pasted over it through the clipboard,
    // because blanks and an empty text stand for a box that was cleared.
    const auto typeInto = [](QDateEdit* box, const QString& text) {
        box->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        // An emptied box: its text taken away (cut, or blanks pasted over it).
        if (!text.contains(QRegularExpression(u"[0-9]"_qs))) {
            QApplication::clipboard()->setText(text);
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        } else {
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(box, text);
        }
        QTest::keyClick(box, Qt::Key_Return);
        QApplication::processEvents();
    };
    typeInto(end, u"20.06.2024"_qs);
    EXPECT_EQ(back->date(), QDate(2024, 6, 21)) << "the return follows the end it was the day after";
    click("gunbulBut");
    prompts->clear();
    QTest::mouseClick(child<QPushButton>("saklaBut"), Qt::LeftButton);
    // 10 to 20 June is 11 days with both ends, whatever kind of day they are.
    EXPECT_EQ(storedLeave(), std::tuple(QDate(2024, 6, 20), QDate(2024, 6, 21), 11))
        << prompts->texts().join(u'|').toStdString();

    // A far year, or nothing, is refused at once; the leave keeps its end and its days.
    for (const QString& typed : {u"31.12.9999"_qs, u"31129999"_qs, u"01.01.1800"_qs, QString(), u"  .  .    "_qs}) {
        prompts->clear();
        typeInto(end, typed);
        // The message quotes what was typed, but a box without any digit is quoted as empty.
        const QString shown = typed.contains(QRegularExpression(u"[0-9]"_qs)) ? typed : QString();
        EXPECT_EQ(prompts->texts(), QStringList{dateTextMessage(u"Bitiş Tarihi"_qs, shown)}) << typed.toStdString();
        EXPECT_EQ(end->date(), QDate(2024, 6, 20)) << typed.toStdString();
        EXPECT_EQ(end->findChild<QLineEdit*>()->text(), u"20.06.2024"_qs) << typed.toStdString();
        EXPECT_EQ(back->date(), QDate(2024, 6, 21)) << typed.toStdString();
        click("gunbulBut");
        click("saklaBut");
        EXPECT_EQ(storedLeave(), std::tuple(QDate(2024, 6, 20), QDate(2024, 6, 21), 11)) << typed.toStdString();
    }

    // A return put before the end by the clerk is his, and refused at "Sakla".
    typeInto(back, u"18.06.2024"_qs);
    prompts->clear();
    QTest::mouseClick(child<QPushButton>("saklaBut"), Qt::LeftButton);
    EXPECT_EQ(prompts->texts(), QStringList{QString::fromUtf8(kMsgReturnBeforeEnd)});
    EXPECT_EQ(storedLeave(), std::tuple(QDate(2024, 6, 20), QDate(2024, 6, 21), 11));

    // A stored return on another day than the one after the end (Monday after a Thursday) moves
    // after the end when a correction takes the end past it.
    typeInto(back, u"24.06.2024"_qs);
    QTest::mouseClick(child<QPushButton>("saklaBut"), Qt::LeftButton);
    ASSERT_EQ(storedLeave(), std::tuple(QDate(2024, 6, 20), QDate(2024, 6, 24), 11));
    click("yeniBut");
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, 1)).center());
    QTest::mouseClick(child<QPushButton>("duzeltBut"), Qt::LeftButton);
    ASSERT_EQ(back->date(), QDate(2024, 6, 24));
    typeInto(end, u"21.06.2024"_qs);
    EXPECT_EQ(back->date(), QDate(2024, 6, 24)) << "the return still after the end stays";
    // The end now passes the stored return of 24 June, so the return moves to the 27th, the day
    // after. The leave then runs from the 10th to the 26th, which is 17 days.
    typeInto(end, u"26.06.2024"_qs);
    EXPECT_EQ(back->date(), QDate(2024, 6, 27));
    click("gunbulBut");
    prompts->clear();
    QTest::mouseClick(child<QPushButton>("saklaBut"), Qt::LeftButton);
    EXPECT_EQ(storedLeave(), std::tuple(QDate(2024, 6, 26), QDate(2024, 6, 27), 17)) << prompts->texts().join(u'|').toStdString();
}

// A day count typed into a box of the leave, found for its dates, or their total, that its field
// cannot hold is refused at "Sakla" with the one message of the boxes' domain, naming the box, for a
// new leave and for a correction; the stored leave keeps its days. The most a field holds is stored
// as typed.
TEST_F(LeaveWindows, ADayCountItsFieldCannotHoldIsRefusedNamingTheBox)
{
    stored(person(u"Ayşe"_qs, u"Kaya"_qs));
    w->prepare();
    w->show();
    QApplication::setActiveWindow(w.get());
    pick(u"Ayşe"_qs);
    setDate("baslamaDate", QDate(2024, 6, 10));
    setDate("bitisDate", QDate(2024, 6, 14));
    // Replaces the whole text of a box by mouse and keyboard. Typing nothing over a selection
    // would leave it in place, so an empty text is entered with Delete.
    const auto typeInto = [this](const char* box, const QString& text) {
        auto* e = child<QLineEdit>(box);
        QTest::mouseClick(e, Qt::LeftButton);
        QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        if (text.isEmpty())
            QTest::keyClick(e, Qt::Key_Delete);
        else
            QTest::keyClicks(e, text);
    };
    // Clears the earlier messages first, so that the texts compared afterwards belong to this save
    // alone.
    const auto save = [this] {
        prompts->clear();
        QTest::mouseClick(child<QPushButton>("saklaBut"), Qt::LeftButton);
        QApplication::processEvents();
    };
    const auto storedDays = [this] {
        QSqlQuery q(leaveFile->db());
        EXPECT_TRUE(q.exec(u"SELECT izin_isgunu, izin_hafta_tatili, izin_gun FROM gunluk_izin_takip"_qs) && q.next());
        return std::tuple{q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt()};
    };
    // workdays, rest days typed; the box named and the figure it holds
    const std::tuple<const char*, const char*, const char*, const char*> cases[] = {
        {"40000", "", "İşgünü", "40000"},
        {"99999999999", "", "İşgünü", "99999999999"},
        {"4294967299", "1", "İşgünü", "4294967299"}, // wrapped round it would read 3
        {"3", "32768", "Hafta Tatili", "32768"},
        {"20000", "20000", "Toplam İzinli Gün", "40000"},
    };
    // The message is built from the same rule that allows at most 32767, with the box's caption
    // and the figure as typed. A figure beyond 32 bits must therefore appear in full.
    const auto refusedAs = [](const char* caption, const QString& figure) {
        return QStringList{amountRuleMessage(QString::fromUtf8(caption), figure, countRule(32767))};
    };
    // 40000 and 32768 are too large by themselves, whereas 20000 and 20000 both fit and only their
    // total of 40000 does not, so there the total box is named. 4294967299 is 2 to the power 32
    // plus 3, which is why a wrapped value would pass as 3.
    for (const auto& [workdays, rest, caption, figure] : cases) {
        typeInto("izingunEdit", QString::fromLatin1(workdays));
        typeInto("haftatatiliEdit", QString::fromLatin1(rest));
        save();
        EXPECT_EQ(prompts->texts(), refusedAs(caption, QString::fromLatin1(figure))) << workdays << " " << rest;
        EXPECT_EQ(rowsStored(), 0) << workdays << " " << rest;
    }
    // Dates over more than a century: the days found for them are refused too.
    setDate("baslamaDate", QDate(1925, 1, 1));
    setDate("bitisDate", QDate(2035, 12, 31));
    QTest::mouseClick(child<QPushButton>("gunbulBut"), Qt::LeftButton);
    ASSERT_GT(text("izingunEdit").toInt(), 32767);
    save();
    EXPECT_EQ(prompts->texts(), refusedAs("İşgünü", text("izingunEdit"))) << text("izingunEdit").toStdString();
    EXPECT_EQ(rowsStored(), 0);

    // The most a field holds is stored as typed.
    setDate("baslamaDate", QDate(2024, 6, 10));
    setDate("bitisDate", QDate(2024, 6, 14));
    // The other day boxes are emptied below, because the total has the same limit and one more day
    // would already exceed it.
    typeInto("izingunEdit", u"32767"_qs);
    for (const char* box : {"haftatatiliEdit", "resmitatilEdit", "bayramtatiliEdit"})
        typeInto(box, QString());
    save();
    ASSERT_EQ(rowsStored(), 1) << prompts->texts().join(u'|').toStdString();
    EXPECT_EQ(storedDays(), std::tuple(32767, 0, 32767));
    // The same leave is corrected to 5, so a later refusal can be told apart from the stored
    // figures.
    typeInto("izingunEdit", u"5"_qs);
    save();
    ASSERT_EQ(storedDays(), std::tuple(5, 0, 5)) << prompts->texts().join(u'|').toStdString();

    // The stored leave loaded again for a correction keeps its days when the count typed is refused.
    click("yeniBut");
    auto* grid = child<QTableView>("DBGrid1");
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, 1)).center());
    QTest::mouseClick(child<QPushButton>("duzeltBut"), Qt::LeftButton);
    ASSERT_EQ(text("izingunEdit"), u"5"_qs);
    // The workdays of 5 are in order and only the rest days are too many. The box named must be
    // theirs, and the stored 5 days must remain.
    typeInto("haftatatiliEdit", u"99999"_qs);
    save();
    EXPECT_EQ(prompts->texts(), refusedAs("Hafta Tatili", u"99999"_qs));
    EXPECT_EQ(rowsStored(), 1);
    EXPECT_EQ(storedDays(), std::tuple(5, 0, 5));
}

TEST_F(LeaveWindows, DatesAndListStartInTheWorkingMonthSoASavedLeaveStaysListed)
{
    // The working month (June 2024) is not the calendar month of today.
    EXPECT_EQ(child<QDateEdit>("ilktarihDate")->date(), QDate(2024, 6, 1));
    EXPECT_EQ(child<QDateEdit>("sontarihDate")->date(), QDate(2024, 6, 30));
    for (const char* box : {"islemDate", "baslamaDate", "bitisDate", "donusisebaslamaDate"})
        EXPECT_EQ(child<QDateEdit>(box)->date(), QDate(2024, 6, 1)) << box;

    stored(person(u"Ayşe"_qs, u"Kaya"_qs));
    w->prepare();
    w->show();
    // prepare must not put today's date in place of the working month's first day.
    EXPECT_EQ(child<QDateEdit>("islemDate")->date(), QDate(2024, 6, 1));
    pick(u"Ayşe"_qs);
    // With the start left on 1 June the leave lies in the list's range of 1 to 30 June, so it
    // shows without the range being touched.
    setDate("bitisDate", QDate(2024, 6, 3));
    child<QLineEdit>("izingunEdit")->setText(u"3"_qs);
    click("saklaBut");
    EXPECT_EQ(rowsStored(), 1);
    EXPECT_EQ(gridRows(), 1) << "the leave just saved is in the list";

    // Another working month moves the dates and the list with it.
    session().setPeriod(WorkingPeriod(2025, 1));
    EXPECT_EQ(child<QDateEdit>("ilktarihDate")->date(), QDate(2025, 1, 1));
    EXPECT_EQ(child<QDateEdit>("sontarihDate")->date(), QDate(2025, 1, 31));
    EXPECT_EQ(child<QDateEdit>("baslamaDate")->date(), QDate(2025, 1, 1));
}

TEST_F(LeaveWindows, LeaverSaveUnticksTheLeaverFiltersOfBothWindows)
{
    // A person who left on 29 March 2024, and so is out of the list until leavers are shown.
    PersonRow left = person(u"Veli"_qs, u"Can"_qs);
    left.set(u"cikis_tarihi"_qs, QDate(2024, 3, 29));
    left.set(u"istencikisnedeni"_qs, u"03"_qs);
    stored(left);
    child<QCheckBox>("CheckBox4")->click(); // show leavers to pick one
    EXPECT_EQ(list->list().rowCount(), 1);
    pick(u"Veli"_qs);
    EXPECT_EQ(text("istencikistarihiEdit"), u"29.03.2024"_qs);
    child<QCheckBox>("CheckBox4")->setChecked(true);
    // Hides the leavers in the shared list again while the leave window still has Veli picked. The
    // save must go through all the same, untick both filters and bring him back into the list.
    list->setLeaverFilter(true, false);
    list->YenidenRaporla();
    EXPECT_EQ(list->list().rowCount(), 0);
    // A day before he left.
    setDate("baslamaDate", QDate(2024, 3, 4));
    setDate("bitisDate", QDate(2024, 3, 4));
    click("gunbulBut");
    click("saklaBut");
    EXPECT_EQ(rowsStored(), 1) << prompts->lastText().toStdString();
    EXPECT_FALSE(child<QCheckBox>("CheckBox4")->isChecked());
    EXPECT_FALSE(list->findChild<QCheckBox*>(u"CheckBox1"_qs)->isChecked());
    EXPECT_EQ(list->list().rowCount(), 1);
}

// The person is gone from the shared list: the save says so and writes nothing.
TEST_F(LeaveWindows, PersonNoLongerListedIsReported)
{
    stored(person(u"Ayşe"_qs, u"Kaya"_qs));
    w->prepare();
    pick(u"Ayşe"_qs);
    exec(db, u"DELETE FROM pers"_qs);
    // The card was deleted straight from the table, so the list is read again for the person to
    // drop out of it. The window still shows the name picked before.
    w->rebuildPersonnelList();
    child<QLineEdit>("izingunEdit")->setText(u"1"_qs);
    click("saklaBut");
    EXPECT_EQ(prompts->lastText(), QString::fromUtf8(kMsgPersonNotListed));
    EXPECT_EQ(rowsStored(), 0);
}

TEST_F(LeaveWindows, ReasonsWindowFillsTheReasonBox)
{
    bool shown = false;
    w->setReasonsAction([&shown] { shown = true; });
    click("izinnedenEkle");
    EXPECT_TRUE(shown);
    // The reasons window knows nothing of the leave window; it passes its current list to this
    // function whenever the list is set up or changed.
    TizinnedenleriF reasons([this](const QStringList& r) { w->setReasons(r); }, dir.filePath(u"izinSekli.ods"_qs));
    reasons.izinSekliAyarla();
    const int defaults = int(defaultReasons().size());
    EXPECT_EQ(child<QComboBox>("izinnedenBox")->count(), defaults);
    reasons.findChild<QLineEdit*>(u"islemTuruEdit"_qs)->setText(u"Evlilik"_qs);
    reasons.findChild<QPushButton*>(u"Button1"_qs)->click();
    EXPECT_EQ(child<QComboBox>("izinnedenBox")->count(), defaults + 1);
    // Filling the box again after the addition keeps the reason that was chosen.
    EXPECT_EQ(child<QComboBox>("izinnedenBox")->currentText(), u"Hastalık"_qs);
    // Rows count from 0, so the index equal to the number of defaults is the reason just added.
    reasons.findChild<QListWidget*>(u"ListBox1"_qs)->setCurrentRow(defaults);
    prompts->queueAnswer(Answer::Yes);
    reasons.removeSelected();
    EXPECT_EQ(child<QComboBox>("izinnedenBox")->count(), defaults);
    grab(reasons, "TizinnedenleriF");
}

TEST_F(LeaveWindows, CalendarWindowAddsARowAndRefusesASecond)
{
    TtatiltakvimiF cal(calendar.get());
    // A year without any stored holiday, so the rows counted below are the ones this test adds.
    cal.showYear(2028);
    auto* grid = cal.findChild<QTableView*>(u"DBGrid1"_qs);
    EXPECT_EQ(grid->model()->rowCount(), 0);
    cal.findChild<QDateEdit*>(u"tarihDate"_qs)->setDate(QDate(2028, 2, 25));
    cal.findChild<QComboBox*>(u"tatilturuCombo"_qs)->setCurrentText(kReligious);
    cal.findChild<QLineEdit*>(u"aciklamaEdit"_qs)->setText(u"Ramazan Bayramı 1. Gün"_qs);
    click("ekleBut", &cal);
    EXPECT_EQ(grid->model()->rowCount(), 1);
    // The boxes still hold the same date, and a date may have one row only: the second press is
    // refused and the grid stays at 1.
    click("ekleBut", &cal);
    EXPECT_EQ(prompts->lastText(), QString::fromUtf8(kMsgDateTaken));
    EXPECT_EQ(grid->model()->rowCount(), 1);
    // The calendar object given to the window knows the new day at once, so days found afterwards
    // count it as a feast day.
    EXPECT_EQ(calendar->day(QDate(2028, 2, 25)).cls, DayClass::Religious);
    cal.showYear(2027);
    // 8 + 4 + 5 is 17, and one feast day of 2027 falls on the fixed holiday of 19 May, which
    // leaves 16.
    EXPECT_EQ(grid->model()->rowCount(), 16); // 8 fixed + 4 and 5 feast rows, 19 May once
    grab(cal, "TtatiltakvimiF");
}

// Start-up wiring: the task-bar item prepares and shows the register.
TEST_F(LeaveWindows, TaskBarItemOpensTheRegister)
{
    shell::WindowRegistry::clear();
    shell::Hooks::clear();
    // The start-up code takes its files from the shared connections and not from the fixture, so
    // the same three files are opened there too.
    connections().open(Conn::Company, dir.filePath(u"F1.db"_qs));
    connections().open(Conn::Genel, dir.filePath(u"Genel.db"_qs));
    connections().open(Conn::Leave, dir.filePath(u"PTakipF1.db"_qs));
    stored(person(u"Ayşe"_qs, u"Kaya"_qs));
    // The personnel list is registered by hand because registerLeaveWindows adds only the leave
    // side, and the register works with that list.
    shell::WindowRegistry::add(9, u"ozlukraporF"_qs, [] { return new TozlukraporF(connections().db(Conn::Company)); });
    registerLeaveWindows();
    shell::WindowRegistry::createAll();
    // One handler answered the task-bar item.
    EXPECT_EQ(shell::Hooks::run(shell::hook::DailyLeave), 1);
    auto* reg = shell::WindowRegistry::get<TizintakipF>(u"izintakipF"_qs);
    ASSERT_NE(reg, nullptr);
    EXPECT_TRUE(reg->isVisible());
    EXPECT_EQ(reg->findChild<QComboBox*>(u"izinnedenBox"_qs)->count(), int(defaultReasons().size()));
    reg->findChild<QPushButton*>(u"tatiltakvimiBut"_qs)->click();
    EXPECT_TRUE(shell::WindowRegistry::find(u"tatiltakvimiF"_qs)->isVisible());
    // A bulk delete about to empty the register closes its list first.
    LeaveRegister(connections().db(Conn::Leave)).store().insert(Row{{u"pkod"_qs, u"P001"_qs}});
    reg->findChild<QCheckBox*>(u"ikitarihCheck"_qs)->click();
    EXPECT_EQ(reg->findChild<QTableView*>(u"DBGrid1"_qs)->model()->rowCount(), 1);
    shell::Hooks::run(shell::hook::CloseTable, u"gunluk_izin_takip"_qs);
    // No row was deleted here. The grid is empty because the list was closed, which frees the
    // table for the deletion.
    EXPECT_EQ(reg->findChild<QTableView*>(u"DBGrid1"_qs)->model()->rowCount(), 0);
    // The windows are destroyed before the connections they use are closed.
    shell::WindowRegistry::destroyAll();
    shell::WindowRegistry::clear();
    shell::Hooks::clear();
    connections().closeAll();
}

} // namespace

namespace {

// A leave reason brings its own SGK missing-day reason into the register and so into the sheet
// and the declaration: unpaid leave is no sick leave.
TEST_F(LeaveWindows, ReasonChosenBringsItsSgkMissingDayReason)
{
    stored(person(u"Ayşe"_qs, u"Kaya"_qs));
    w->prepare();
    w->show();
    w->setReasons(defaultReasons());
    auto* reason = child<QComboBox>("izinnedenBox");
    auto* sgk = child<QComboBox>("sgknedenCombo");
    EXPECT_EQ(sgk->currentText(), u"01 İstirahat"_qs);
    pick(u"Ayşe"_qs);
    reason->setCurrentIndex(reason->findText(u"Ücretsiz İzin"_qs));
    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so
    // the signal is sent by hand. The SGK box follows it.
    emit reason->activated(reason->currentIndex());
    EXPECT_EQ(sgk->currentText(), u"21 Diğer Ücretsiz İzin"_qs);
    setDate("baslamaDate", QDate(2024, 6, 3));
    setDate("bitisDate", QDate(2024, 6, 5));
    click("gunbulBut");
    child<QCheckBox>("UcretDusCheck")->setChecked(true);
    click("saklaBut");
    ASSERT_EQ(rowsStored(), 1) << prompts->lastText().toStdString();
    QSqlQuery q = exec(leaveFile->db(), u"SELECT izin_nedeni, sgk_eksik_gun FROM gunluk_izin_takip"_qs);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), u"Ücretsiz İzin"_qs);
    EXPECT_EQ(q.value(1).toString(), u"21 Diğer Ücretsiz İzin"_qs);

    reason->setCurrentIndex(reason->findText(u"Hastalık"_qs));
    emit reason->activated(reason->currentIndex());
    EXPECT_EQ(sgk->currentText(), u"01 İstirahat"_qs);
    // A reason typed in brings its code too; leaving the box untouched changes nothing.
    reason->lineEdit()->setText(u"ücretsiz doğum izni"_qs);
    // setText does not emit textEdited either. Both signals are sent as typing and leaving the box
    // would do, and the lower-case text must still find its code.
    emit reason->lineEdit()->textEdited(reason->lineEdit()->text());
    emit reason->lineEdit()->editingFinished();
    EXPECT_EQ(sgk->currentText(), u"19 Ücretsiz Doğum İzni"_qs);
    // The code is now changed without the reason being edited. Leaving the reason box again must
    // not bring back 19.
    sgk->setCurrentIndex(sgk->findText(u"12 Birden Fazla"_qs));
    emit reason->lineEdit()->editingFinished();
    EXPECT_EQ(sgk->currentText(), u"12 Birden Fazla"_qs) << "the clerk's own choice stays";
}

struct SgkCodeCase {
    const char* reason;
    const char* code;
};
class SgkCodeOfReason : public ::testing::TestWithParam<SgkCodeCase> {};
// Matches a reason's text with the code at the front of the SGK entry; the window tests above rely
// on this when a reason is chosen or typed.
TEST_P(SgkCodeOfReason, ReasonGivesItsCode)
{
    EXPECT_EQ(sgkMissingDayCode(QString::fromUtf8(GetParam().reason)), QString::fromLatin1(GetParam().code)) << GetParam().reason;
}
// Capitals must match with the Turkish İ. The kind of unpaid leave decides before the word for
// unpaid: birth leave gives 19, travel leave 20 and plain unpaid leave 21. Annual leave has no
// code of its own and gets 13, like the other reasons.
INSTANTIATE_TEST_SUITE_P(Reasons, SgkCodeOfReason, ::testing::Values(
    SgkCodeCase{"Ücretsiz İzin", "21"}, SgkCodeCase{"ÜCRETSİZ İZİN", "21"}, SgkCodeCase{"Hastalık", "01"},
    SgkCodeCase{"Sağlık Raporu", "01"}, SgkCodeCase{"Devamsızlık", "15"}, SgkCodeCase{"Disiplin Cezası", "03"},
    SgkCodeCase{"Ücretsiz Doğum İzni", "19"}, SgkCodeCase{"Ücretsiz Yol İzni", "20"}, SgkCodeCase{"Askerlik", "13"},
    SgkCodeCase{"Diğer Nedenler", "13"}, SgkCodeCase{"Yıllık İzin", "13"}));

// A name clicked in the register's personnel list is picked, as a double click picks it.
TEST_F(LeaveWindows, ClickedNameIsPicked)
{
    stored(person(u"Ayşe"_qs, u"Kaya"_qs));
    stored(person(u"Mehmet"_qs, u"Demir"_qs));
    w->prepare();
    w->resize(1280, 760);
    w->show();
    auto* people = child<QTableView>("ozlukizle");
    // A hidden column has no area to click, so the first visible one is looked up.
    int shown = 0;
    while (people->isColumnHidden(shown))
        ++shown;
    ASSERT_EQ(people->model()->rowCount(), 2);
    for (int row = 0; row < people->model()->rowCount(); ++row) {
        const QModelIndex at = people->model()->index(row, shown);
        // The row is brought into view before its rectangle is taken, since the click goes to a
        // place in the viewport.
        people->scrollTo(at);
        QTest::mouseClick(people->viewport(), Qt::LeftButton, {}, people->visualRect(at).center());
        // The name is compared with the same row of the shared list, so the click must pick the
        // row under the mouse and not the one that was current before.
        EXPECT_EQ(text("AdiEdit"), list->list().record(row).value(u"adi"_qs).toString()) << row;
    }
}

} // namespace
