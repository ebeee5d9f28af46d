/*
 * Drives the monthly sheet window and its correction window through their own controls and checks
 * the grid, the messages and the rows in the file. Every test starts with January 2024 built for
 * two people, P1 in row 0 and P2 in row 1, and nothing saved. Typed keys stay in the current cell
 * until the cursor leaves it, which is when they are checked and calculated. Questions are
 * answered from a queue that must be filled before the click that asks them. The later tests save
 * the month first and work on P1's stored row, where the session's month also matters.
 */
#include "accounts/perscari_table.h"
#include "attendance/TaylikpunajF.h"
#include "attendance/TpuantajmanF.h"
#include "attendance_fixture.h"
#include "common/frozen_columns.h"
#include "common/session.h"
#include "common/amount_text.h"
#include "common/edited_record.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QLabel>
#include <QTableWidget>
#include <QTest>

namespace velmora::attendance {
namespace {

// The window is made directly on the fixture's database, without registry or hooks. The two people
// sit in different departments so that a restriction to one of them shows in the row count.
struct AttwinFixture : test::AttendanceFixture {
    std::unique_ptr<TaylikpunajF> w;
    const WorkingPeriod jan{2024, 1};

    void SetUp() override
    {
        accounts::registerAccountTables();
        AttendanceFixture::SetUp();
        shell::WorkingYear(db).addMissingMonths(2024);
        addPerson(QStringLiteral("P1"), Row{{QStringLiteral("adi"), QStringLiteral("İsmail")}, {QStringLiteral("calistigi_bolum"), QStringLiteral("Üretim")}});
        addPerson(QStringLiteral("P2"), Row{{QStringLiteral("calistigi_bolum"), QStringLiteral("Satış")}});
        QSqlQuery q(db);
        q.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS bolum (bid INTEGER PRIMARY KEY, anabolum TEXT)"));
        q.exec(QStringLiteral("INSERT INTO bolum (anabolum) VALUES ('Üretim')"));
        q.exec(QStringLiteral("INSERT INTO bolum (anabolum) VALUES ('Satış')"));
        // The leave database is an invalid handle, so these tests run without leave records; the
        // filter lets every person in.
        w = std::make_unique<TaylikpunajF>(db, QSqlDatabase(), test::shippedCalendar(),
                                           [](const Row&, const SheetRates&) { return true; });
        // Has to come before openMonth, which builds the grid with whatever rates the source
        // returns.
        w->setRatesSource([](const WorkingPeriod&) { return RatesOutcome{test::plainRates(), {}}; });
        w->openMonth(jan);
    }
    // Gives null for a name or type that does not match, and most callers use the result
    // unchecked: renaming a control in the window crashes these tests instead of failing them.
    template <class T> T* child(const char* name) { return w->findChild<T*>(QString::fromLatin1(name)); }
    // Sends the keys straight to the view, so the window needs neither focus nor to be shown. The
    // key code is 0 and only the text carries the character. The keys go to the current cell, so
    // call goTo first.
    void type(const QString& keys)
    {
        for (QChar k : keys) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(k));
            QApplication::sendEvent(w->view(), &press);
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(k));
            QApplication::sendEvent(w->view(), &release);
        }
    }
    // Counts the whole table, whatever the month; this works because the tests save January only.
    int savedRows() { return RowStore(db, aypuantajTable()).count(); }
};

TEST_F(AttwinFixture, OpensTheWorkingMonthBuilt)
{
    EXPECT_EQ(w->grid().dataRows(), 2);
    EXPECT_EQ(w->grid().text(0, col::Kod), QStringLiteral("P1"));
    EXPECT_EQ(child<QLabel>("JvNavPanelHeader1")->text(), QStringLiteral("AYLIK PUANTAJ İŞLEMLERİ 2024  Ocak"));
    // Two people and the total row.
    EXPECT_EQ(w->view()->model()->rowCount(), 3);
    const auto* frozen = w->view()->findChild<FrozenColumns*>();
    ASSERT_NE(frozen, nullptr);
    EXPECT_EQ(frozen->count(), 3) << "number, code and name stay while scrolling";
}

TEST_F(AttwinFixture, ThePostingDateIsTheEndOfTheMonthShownUntilAnotherMonthIsOpened)
{
    session().resetForTests();
    EXPECT_EQ(child<QDateEdit>("DateTimePicker1")->date(), QDate(2024, 1, 31));
    // The working month moved elsewhere: the sheet still shows January, and posts January.
    session().setPeriod(WorkingPeriod(2024, 2));
    // A date read from the session at this point would give 29 February and post January's sheet
    // into the wrong month.
    EXPECT_EQ(child<QDateEdit>("DateTimePicker1")->date(), QDate(2024, 1, 31));
    w->openMonth(WorkingPeriod(2024, 2));
    EXPECT_EQ(child<QDateEdit>("DateTimePicker1")->date(), QDate(2024, 2, 29));
    w->openMonth(WorkingPeriod(2025, 1));
    EXPECT_EQ(child<QDateEdit>("DateTimePicker1")->date(), QDate(2025, 1, 31));
    // The session is global, and the February set above would otherwise reach the next test.
    session().resetForTests();
}

TEST_F(AttwinFixture, MissingDaysTypedThenMovingOnRecalculates)
{
    SheetGrid& g = w->grid();
    const double normal = g.number(0, col::NormalGun);
    w->view()->goTo(0, col::EksikGun);
    type(QStringLiteral("2"));
    // Leaving the cell is what takes the typed 2 over and recalculates the row.
    w->view()->goTo(0, col::EksikNeden);
    EXPECT_EQ(g.text(0, col::EksikGun), QStringLiteral("2"));
    // The missing days do not lower the days of the month: 30 stays, and the total becomes 30 - 2
    // = 28. January's 31st day is not counted either.
    EXPECT_EQ(g.number(0, col::AydakiGun), 30);
    EXPECT_EQ(g.number(0, col::ToplamGun), 28);
    EXPECT_EQ(g.number(0, col::NormalGun), normal - 2); // 30-day month: 30 counted, 2 missing
}

// A letter or a minus dropped would keep another figure than the one typed ("-5" as 5): the
// keys are kept as typed and the text refused by the person and the column when the cell is left.
TEST_F(AttwinFixture, KeysOutsideTheFigureAreKeptAndTheTextRefusedByName)
{
    for (const char* typed : {"1a,3x0", "-5"}) {
        w->view()->goTo(0, col::NormalMesai);
        type(QString::fromLatin1(typed));
        EXPECT_EQ(w->grid().text(0, col::NormalMesai), QString::fromLatin1(typed));
        // Emptied so that the text read below can only come from the attempt to leave the cell.
        prompts->clear();
        w->view()->goTo(0, col::NormalMesai + 1);
        EXPECT_EQ(w->grid().currentColumn(), col::NormalMesai) << "the cursor stays on the refused cell";
        EXPECT_EQ(prompts->lastText(), cellFigureMessage(w->grid(), 0, col::NormalMesai, true));
        EXPECT_TRUE(prompts->lastText().contains(u"\"%1\""_qs.arg(QString::fromLatin1(typed)))) << prompts->lastText().toStdString();
        // Gives the refused text up; otherwise the cursor would still be held here when the next
        // text is tried.
        QTest::keyClick(w->view(), Qt::Key_Escape);
    }
}

// The missing-day reason keeps every key too: a text that is no code of the pick list is
// refused by the person and the column, the cell given back by Escape; a code passes.
TEST_F(AttwinFixture, AReasonThatIsNoCodeIsKeptAsTypedAndRefusedByName)
{
    // Being a whole number is not enough: 7 is refused here while 15 passes below. The codes are
    // the first two characters of the pick list's entries.
    for (const char* typed : {"-5", "abc", "1.5", "7"}) {
        w->view()->goTo(0, col::EksikNeden);
        const QString before = w->grid().text(0, col::EksikNeden);
        type(QString::fromLatin1(typed));
        EXPECT_EQ(w->grid().text(0, col::EksikNeden), QString::fromLatin1(typed));
        prompts->clear();
        w->view()->goTo(0, col::EksikNeden + 1);
        EXPECT_EQ(w->grid().currentColumn(), col::EksikNeden) << typed << ": the cursor stays on the refused cell";
        EXPECT_TRUE(prompts->lastText().contains(u"Eksik Gün Nedeni"_qs)) << prompts->lastText().toStdString();
        EXPECT_TRUE(prompts->lastText().contains(u"\"%1\""_qs.arg(QString::fromLatin1(typed)))) << prompts->lastText().toStdString();
        QTest::keyClick(w->view(), Qt::Key_Escape);
        // Escape brings back what the cell held before typing, not merely an empty cell.
        EXPECT_EQ(w->grid().text(0, col::EksikNeden), before);
    }
    w->view()->goTo(0, col::EksikNeden);
    type(QStringLiteral("15"));
    prompts->clear();
    w->view()->goTo(0, col::EksikNeden + 1);
    EXPECT_EQ(w->grid().currentColumn(), col::EksikNeden + 1);
    EXPECT_TRUE(prompts->records().empty());
    EXPECT_EQ(w->grid().text(0, col::EksikNeden), QStringLiteral("15"));
}

// The box keeps what is typed (a text outside its domain is refused by the button, see
// sheet_mouse_keys_test); what the question names is the number typed.
TEST_F(AttwinFixture, TheBulkMissingDaysQuestionNamesTheNumberTyped)
{
    auto* days = child<QLineEdit>("JvDotNetEdit3");
    ASSERT_NE(days, nullptr);
    days->clear();
    QTest::keyClicks(days, QStringLiteral("12"));
    EXPECT_EQ(days->text(), QStringLiteral("12"));
    // Queued before the click because the question is asked and answered while click() runs.
    prompts->queueAnswer(Answer::No);
    child<QPushButton>("eksikgunButton")->click();
    EXPECT_TRUE(prompts->lastText().startsWith(QStringLiteral("Bu işlem her personele 12 gün"))) << prompts->lastText().toStdString();
}

TEST_F(AttwinFixture, SearchFindsTheTotalRow)
{
    child<QLineEdit>("AraEdit")->setText(QStringLiteral("top"));
    w->search();
    // A part of a word in small letters is enough to find the total row.
    EXPECT_EQ(w->grid().currentRow(), w->grid().totalRow());
    // The cursor now stands on the total row, below both people, so the search has to come back up
    // to row 0. "İSMAİL" must match "İsmail", which needs the Turkish dotted İ to pair with i.
    child<QLineEdit>("AraEdit")->setText(QStringLiteral("İSMAİL"));
    w->search();
    EXPECT_EQ(w->grid().currentRow(), 0);
}

TEST_F(AttwinFixture, ReasonPickNeedsMissingDays)
{
    auto* reasons = child<QListWidget>("JvPlaylist1");
    reasons->setCurrentRow(2);
    w->view()->goTo(0, col::EksikGun);
    w->pickReasonClicked();
    // With no missing days in the row the pick does nothing, although an entry is selected.
    EXPECT_TRUE(w->grid().text(0, col::EksikNeden).isEmpty());
    type(QStringLiteral("3"));
    // The 3 has been typed but the cell not left, and it must count all the same.
    w->pickReasonClicked();
    EXPECT_EQ(w->grid().text(0, col::EksikNeden), reasons->item(2)->text().left(2));
}

TEST_F(AttwinFixture, SaveThenDeleteOnlyOnYes)
{
    child<QPushButton>("sakla")->click();
    EXPECT_EQ(savedRows(), 2);
    EXPECT_EQ(prompts->lastText(), attendance::kMsgSheetSaved); // the clerk sees that it was saved
    // Only Yes deletes; Cancel has to behave like No.
    for (Answer a : {Answer::No, Answer::Cancel}) {
        prompts->queueAnswer(a);
        child<QPushButton>("silBut")->click();
        EXPECT_EQ(savedRows(), 2);
    }
    prompts->queueAnswer(Answer::Yes);
    child<QPushButton>("silBut")->click();
    EXPECT_EQ(savedRows(), 0);
    // The file is empty but the window is not: it shows a freshly built sheet for both people.
    EXPECT_EQ(w->grid().dataRows(), 2); // built again
    // The fresh sheet the clerk's own "Sil" built is his to save.
    child<QPushButton>("sakla")->click();
    EXPECT_EQ(savedRows(), 2) << prompts->lastText().toStdString();
    // Once the month is saved anew, no row of it may still be reported as deleted.
    EXPECT_TRUE(deletedSheetRows(db, jan).isEmpty());
}

TEST_F(AttwinFixture, SaveInALockedMonthAsksFirst)
{
    QSqlQuery q(db);
    // The text 'tamam' in the month's row is what makes it locked; the key is year times 100 plus
    // month, so January 2024 is 202401.
    ASSERT_TRUE(q.exec(QStringLiteral("UPDATE bordroay SET aciklama = 'tamam' WHERE byiliayi = 202401")));
    prompts->queueAnswer(Answer::No);
    child<QPushButton>("sakla")->click();
    EXPECT_EQ(savedRows(), 0);
    // After No the clerk must not be told that the sheet was saved.
    EXPECT_NE(prompts->lastText(), attendance::kMsgSheetSaved);
    prompts->queueAnswer(Answer::Yes);
    child<QPushButton>("sakla")->click();
    EXPECT_EQ(savedRows(), 2);
}

TEST_F(AttwinFixture, UntickingTheDepartmentRebuildsForAll)
{
    // The department is chosen before the tick, because ticking the box builds at once with the
    // current choice.
    child<QComboBox>("bolumCombo")->setCurrentText(QStringLiteral("Satış"));
    child<QCheckBox>("bolumCheck")->setChecked(true);
    EXPECT_EQ(w->grid().dataRows(), 1);
    EXPECT_EQ(w->grid().text(0, col::Kod), QStringLiteral("P2"));
    child<QCheckBox>("bolumCheck")->setChecked(false);
    EXPECT_EQ(w->grid().dataRows(), 2);
    // With "Hepsi" chosen the box only clears itself.
    child<QComboBox>("bolumCombo")->setCurrentIndex(0);
    child<QCheckBox>("bolumCheck")->setChecked(true);
    EXPECT_FALSE(child<QCheckBox>("bolumCheck")->isChecked());
}

TEST_F(AttwinFixture, OpeningAgainKeepsARestrictionButNotOneOnHepsi)
{
    child<QComboBox>("bolumCombo")->setCurrentText(QStringLiteral("Satış"));
    child<QCheckBox>("bolumCheck")->setChecked(true);
    // Opening the same month builds it again, so the single row shows that the tick was applied
    // and not just left on screen.
    w->openMonth(WorkingPeriod(2024, 1));
    EXPECT_TRUE(child<QCheckBox>("bolumCheck")->isChecked());
    EXPECT_EQ(w->grid().dataRows(), 1);
    // "Hepsi" chosen while the box stays ticked: the next opening shows the box unticked.
    child<QComboBox>("bolumCombo")->setCurrentIndex(0);
    w->openMonth(WorkingPeriod(2024, 1));
    EXPECT_FALSE(child<QCheckBox>("bolumCheck")->isChecked());
    EXPECT_EQ(w->grid().dataRows(), 2);
}

TEST_F(AttwinFixture, OvertimeColumnsCannotBeSelectedPastTheTotals)
{
    w->view()->goTo(0, col::Prim);
    w->view()->goTo(0, col::HakedisToplami);
    // The move is refused outright: the cursor stays on Prim and does not land on some column
    // nearby.
    EXPECT_EQ(w->grid().currentColumn(), col::Prim);
}

TEST_F(AttwinFixture, DoubleClickOpensTheCorrectionAndSavingCopiesTheRow)
{
    session().setPeriod(jan);
    w->view()->goTo(0, col::NormalMesai);
    type(QStringLiteral("2"));
    child<QPushButton>("sakla")->click();
    const QString before = w->grid().text(0, col::NormalTutar);
    // Makes sure there is an amount to lose; were the cell empty already, the checks for an empty
    // one below would prove nothing.
    ASSERT_FALSE(before.isEmpty());
    w->openCorrectionAt(0);
    TpuantajmanF* c = w->correctionWindow();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->row().personel_kodu, QStringLiteral("P1"));
    // Closing after the overtime amount went to 0 shows the row as the file now holds it.
    c->edit(QStringLiteral("nmucret"))->setText(QStringLiteral("0"));
    c->closeClicked();
    EXPECT_TRUE(w->grid().text(0, col::NormalTutar).isEmpty());
    // Saving the same change empties it.
    w->openCorrectionAt(0);
    c->edit(QStringLiteral("nmucret"))->setText(QStringLiteral("0"));
    // The edit ikramiye ends up in the Prim column of the sheet, as the last check shows, while
    // the overtime amount of 0 appears as an empty cell.
    c->edit(QStringLiteral("ikramiye"))->setText(QStringLiteral("500"));
    c->saveClicked();
    EXPECT_TRUE(w->grid().text(0, col::NormalTutar).isEmpty());
    EXPECT_EQ(w->grid().number(0, col::Prim), 500);
}

TEST_F(AttwinFixture, PrintNeedsASavedMonthAndTakesTheFootersFromTheGrid)
{
    // Nothing is saved yet, so no report comes back and the clerk is told to save first.
    EXPECT_EQ(w->printReport(0), nullptr);
    EXPECT_EQ(prompts->lastText(), QStringLiteral("Bu işlem öncesi puantaj bilgilerini kayıt etmelisiniz!"));
    w->view()->goTo(0, col::NormalMesai);
    // Overtime is typed as hours,minutes: 1 hour 30 minutes, which the footer prints as "1,3".
    type(QStringLiteral("1,30"));
    w->view()->goTo(0, col::Prim);
    child<QPushButton>("sakla")->click();
    // A change after the save shows in the footers only.
    w->view()->goTo(0, col::Prim);
    type(QStringLiteral("250"));
    // Leaving the row takes the 250 over into the totals. The file still has no such bonus, so
    // "250,00" on the page can only come from the grid.
    w->view()->goTo(1, col::Prim);
    for (int layout : {0, 1}) {
        auto report = w->printReport(layout);
        ASSERT_NE(report, nullptr);
        const QStringList texts = report->prepare().pageTexts(0);
        EXPECT_TRUE(texts.contains(QStringLiteral("250,00"))) << layout;
        // The overtime total is printed in layout 0 only, whereas the bonus and the heading must
        // appear in both.
        EXPECT_EQ(texts.contains(QStringLiteral("1,3")), layout == 0) << layout;
        EXPECT_TRUE(texts.contains(QStringLiteral("AYLIK PUANTAJ RAPORU  Ocak/2024"))) << layout;
    }
}

TEST_F(AttwinFixture, SinglePersonPickRebuildsWhenTicked)
{
    int asked = 0;
    QObject::connect(w.get(), &TaylikpunajF::pickPersonRequested, [&asked] { ++asked; });
    // With nobody picked the tick only asks for a person and leaves both rows in place; the sheet
    // shrinks to one row when takeSinglePerson delivers P2.
    child<QCheckBox>("tekpersonelCheck")->setChecked(true);
    EXPECT_EQ(asked, 1); // no person picked yet: the personnel list is asked
    EXPECT_EQ(w->grid().dataRows(), 2);
    w->takeSinglePerson(QStringLiteral("P2"), 2, QStringLiteral("AdP2 Soyad"));
    EXPECT_EQ(child<QLabel>("Label18")->text(), QStringLiteral("AdP2 Soyad"));
    ASSERT_EQ(w->grid().dataRows(), 1);
    EXPECT_EQ(w->grid().text(0, col::Kod), QStringLiteral("P2"));
    w->resetRestrictions();
    EXPECT_EQ(child<QLabel>("Label18")->text(), QStringLiteral("Tek Personel Puantaj Hesapla"));
    EXPECT_FALSE(child<QCheckBox>("tekpersonelCheck")->isChecked());
}

TEST_F(AttwinFixture, RelabelledHeadsAndPostingChoices)
{
    w->relabel({{QStringLiteral("StringGrid1:25,0"), QStringLiteral("Lojman")}});
    EXPECT_EQ(w->view()->model()->headerData(25, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Lojman\nÜcreti"));
    QStringList captions{QStringLiteral("Ek Ödeme")};
    // The list is filled up to kPostingItems captions, one for each posting choice.
    for (int i = 1; i < kPostingItems; ++i)
        captions << QStringLiteral("K%1").arg(i);
    w->setPostingChoices(captions);
    EXPECT_EQ(child<QRadioButton>("perscariRadio0")->text(), QStringLiteral("Ek Ödeme"));
}


// The correction window on P1's saved row of January, the working month.
struct CorrectionWindowFixture : AttwinFixture {
    // Taken once in SetUp and used after later openCorrectionAt calls, so the tests rely on the
    // sheet reusing one correction window. It goes with the sheet and must not be touched after w
    // is reset.
    TpuantajmanF* c = nullptr;
    void SetUp() override
    {
        AttwinFixture::SetUp();
        // The correction refuses to write when the session's month is not the one shown, so
        // January has to be the working month before any save.
        session().setPeriod(jan);
        child<QPushButton>("sakla")->click();
        ASSERT_EQ(savedRows(), 2);
        w->openCorrectionAt(0);
        c = w->correctionWindow();
        ASSERT_NE(c, nullptr);
        // Drops the message of the save above, so that a test sees only what the correction itself
        // says.
        prompts->clear();
    }
    // Reads the file anew on each call, past both windows, so it shows what was really written. It
    // is empty if P1 has no row; the tests dereference it directly because SetUp has saved one.
    std::optional<SheetRow> stored() { return SheetStore(db).person(jan, QStringLiteral("P1")); }
    void setBonus(const char* text) { c->edit(QStringLiteral("ikramiye"))->setText(QString::fromUtf8(text)); }
};

TEST_F(CorrectionWindowFixture, AFigureThatIsNoAmountIsRefusedWithTheOneMessageAndNothingIsWritten)
{
    const double before = stored()->ikramiye;
    // The dot only groups thousands, so "35000.50" is refused while "35.000,50" passes further
    // down. An exponent, a second comma, a double sign and words are no amounts either.
    for (const char* bad : {"35000.50", "--5", "12,3a", "1e3", "otuz bin", "1,2,3"}) {
        for (const bool close : {false, true}) {
            prompts->clear();
            setBonus(bad);
            // KAPAT asks first; Yes (save) meets the refusal.
            if (close)
                prompts->queueAnswer(Answer::Yes);
            close ? c->closeClicked() : c->saveClicked();
            EXPECT_EQ(prompts->lastText(), moneyTextMessage(QString::fromUtf8("İkramiye"), QString::fromUtf8(bad))) << bad;
            EXPECT_EQ(stored()->ikramiye, before) << bad;
            EXPECT_EQ(c->edit(QStringLiteral("ikramiye"))->text(), QString::fromUtf8(bad)) << "the text stays";
        }
    }
    // A day count is whole and at most 31; the overtime hours (hours,minutes, as the grid takes
    // them) no more than the 300 hours the sheet keeps.
    setBonus("0");
    const struct {
        const char* field;
        const char* caption;
        const char* text;
        AmountRule rule;
    } outside[] = {{"tatil_gun", "Tatil Gün", "4,5", countRule(31)},
                   {"toplam_gun", "Toplam Gün", "1500", countRule(31)},
                   {"normal_mesai_saat", "N.M.Saati", "1234,56", unsignedRule(kMaxOvertimeHundredths / 100.0)}};
    for (const auto& o : outside) {
        // The whole row is compared, not just the field, because a refused save may not write the
        // other figures either.
        const SheetRow was = *stored();
        QLineEdit* e = c->edit(QString::fromLatin1(o.field));
        const QString shown = e->text();
        for (const bool close : {false, true}) {
            prompts->clear();
            e->setText(QString::fromLatin1(o.text));
            if (close)
                prompts->queueAnswer(Answer::Yes);
            close ? c->closeClicked() : c->saveClicked();
            EXPECT_EQ(prompts->lastText(), amountRuleMessage(QString::fromUtf8(o.caption), QString::fromLatin1(o.text), o.rule)) << o.field;
            EXPECT_TRUE(sameSavedValues(*stored(), was)) << o.field;
        }
        // Puts the good text back so that the next round's refusal is about its own field.
        e->setText(shown);
    }
    // The Turkish form is stored to the kuruş.
    setBonus("35.000,50");
    c->saveClicked();
    // Compared in whole kuruş, 35000.50 x 100 = 3500050, to avoid an exact comparison of
    // fractions.
    EXPECT_EQ(qRound64(stored()->ikramiye * 100), 3500050);
    EXPECT_EQ(c->edit(QStringLiteral("ikramiye"))->text(), QStringLiteral("35000,5"));
}

TEST_F(CorrectionWindowFixture, FiguresShowAsTheProgramFormatsThemAndAnUntouchedEditKeepsItsFigure)
{
    SheetRow r = *stored();
    r.normal_ucret = 1500;
    r.saatucreti = 222.222;
    r.gucret = 1666.66667;
    r.ucizinli = 1;
    SheetStore(db).update(r);
    // The row was changed in the file behind the window, so it is opened again to load the new
    // figures.
    w->openCorrectionAt(0);
    EXPECT_EQ(c->edit(QStringLiteral("normal_ucret"))->text(), QStringLiteral("1500"));
    EXPECT_EQ(c->edit(QStringLiteral("saatucreti"))->text(), QStringLiteral("222,222"));
    EXPECT_EQ(c->edit(QStringLiteral("ucizinli"))->text(), QStringLiteral("1"));
    auto* list = c->findChild<QTableWidget*>(QStringLiteral("hizligir"));
    ASSERT_NE(list, nullptr);
    // Looks the column up by its title, so the order of columns does not matter; an unknown title
    // gives an empty text and fails the check.
    const auto cell = [&](const char* title) {
        for (int col = 0; col < list->columnCount(); ++col)
            if (list->horizontalHeaderItem(col)->text() == QString::fromUtf8(title))
                return list->item(0, col)->text();
        return QString();
    };
    EXPECT_EQ(cell("N.Ücreti"), QStringLiteral("1.500,00"));
    EXPECT_EQ(cell("Saat Ücreti"), QStringLiteral("222,222"));
    // The list rounds 1666.66667 to four places and groups the thousands, while the edits above
    // show 1500 without a dot.
    EXPECT_EQ(cell("Yevmiye"), QStringLiteral("1.666,6667"));
    EXPECT_EQ(cell("Ücr.İzin"), QStringLiteral("1"));
    // Closed untouched: nothing is written again.
    const SheetRow before = *stored();
    c->closeClicked();
    // A stored figure can have more places than are shown. If closing read the texts back,
    // 1666.66667 could return as 1666.6667, so untouched fields must keep what was loaded.
    EXPECT_TRUE(sameSavedValues(*stored(), before));
}

TEST_F(CorrectionWindowFixture, AComputedMonthAsksTheSheetsQuestionAndAMovedMonthIsRefused)
{
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec(QStringLiteral("UPDATE bordroay SET aciklama = 'tamam' WHERE byiliayi = 202401")));
    setBonus("700");
    prompts->queueAnswer(Answer::No);
    c->saveClicked();
    EXPECT_EQ(prompts->lastText(), QStringLiteral("Ocak") + QString::fromUtf8(kMsgLockedMonth));
    // After No the typed 700 stays in the edit, which is why the next save needs no new typing.
    EXPECT_EQ(stored()->ikramiye, 0);
    prompts->queueAnswer(Answer::Yes);
    c->saveClicked();
    EXPECT_EQ(stored()->ikramiye, 700);
    // Proves that both queued answers were asked for: a save that skipped the question would leave
    // one over.
    EXPECT_TRUE(prompts->allAnswersUsed());

    // The working month moved to February in another window: January is not written.
    session().setPeriod(WorkingPeriod(2024, 2));
    // No answer is queued for either button, since the moved month is refused before any question
    // is asked.
    for (const bool close : {false, true}) {
        prompts->clear();
        setBonus("900");
        close ? c->closeClicked() : c->saveClicked();
        EXPECT_EQ(prompts->lastText(), QString::fromUtf8(kMsgMonthMoved).arg(QStringLiteral("2024 Ocak"), QStringLiteral("2024 Şubat")));
        EXPECT_EQ(stored()->ikramiye, 700);
    }
}

// Another row double-clicked in the sheet while the correction holds typed figures: they are
// written as KAPAT writes them before the other person's row is shown, and a typed text that is
// no figure keeps the window on its row, named, with nothing written.
TEST_F(CorrectionWindowFixture, AnotherRowDoubleClickedKeepsTheTypedFigures)
{
    // Both windows are shown because this test works with real focus, keys and mouse positions,
    // unlike the tests that call the slots directly.
    w->show();
    c->show();
    const auto typeBonus = [&](const char* text) {
        QApplication::setActiveWindow(c);
        QLineEdit* bonus = c->edit(QStringLiteral("ikramiye"));
        bonus->setFocus();
        bonus->selectAll();
        QTest::keyClicks(bonus, QString::fromUtf8(text));
    };
    const auto doubleClickRow = [&](int row) {
        QApplication::setActiveWindow(w.get());
        QTableView* view = w->view();
        const QModelIndex at = view->model()->index(row, col::Prim);
        // The cell must be scrolled into view first, or its rectangle would lie outside the
        // viewport and the click would miss it.
        view->scrollTo(at);
        const QPoint p = view->visualRect(at).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, p);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, p);
        // Lets anything the double click has posted run before the checks.
        QApplication::processEvents();
    };
    const auto bonusOf = [&](const char* code) { return SheetStore(db).person(jan, QString::fromLatin1(code))->ikramiye; };

    typeBonus("1,5x");
    doubleClickRow(1);
    EXPECT_EQ(prompts->lastText(), moneyTextMessage(QString::fromUtf8("İkramiye"), QStringLiteral("1,5x")));
    EXPECT_EQ(c->row().personel_kodu, QStringLiteral("P1")) << "the window stays on its row";
    EXPECT_EQ(c->edit(QStringLiteral("ikramiye"))->text(), QStringLiteral("1,5x"));

    // Kept to show that the 777 typed for P1 is not written to P2, whose row the window takes over
    // in the same step.
    const double p2 = bonusOf("P2");
    typeBonus("777");
    doubleClickRow(1);
    EXPECT_EQ(bonusOf("P1"), 777.0);
    EXPECT_EQ(bonusOf("P2"), p2);
    EXPECT_EQ(c->row().personel_kodu, QStringLiteral("P2"));
}

// The program's exit takes the sheet down with the correction shown and a day edit focused.
TEST_F(CorrectionWindowFixture, GoesWithTheSheetWhileADayEditHasTheFocus)
{
    w->show();
    c->show();
    QApplication::setActiveWindow(c);
    c->activateWindow();
    QLineEdit* day = c->edit(QStringLiteral("gun"));
    day->setFocus();
    QApplication::processEvents();
    day->setText(QStringLiteral("12"));
    // The case only exists while the edit has the focus; without this check the test could pass
    // without trying it.
    ASSERT_EQ(QApplication::focusWidget(), day);
    // Destroying the sheet takes the correction along, so c and day are dangling from here on. The
    // edit loses its focus with a changed text in it, and that must not bring up a question or a
    // refusal during exit.
    w.reset();
    EXPECT_TRUE(prompts->records().empty());
}

} // namespace
} // namespace velmora::attendance
