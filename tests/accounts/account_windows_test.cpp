/*
 * Drives the account windows as a user does, on a company file made for each test. The windows
 * come from start-up registration and are opened through shell hooks and menu actions; the tests
 * then type, click or call a handler and compare the grids, the prompts and the stored rows.
 * Answers to questions are queued before the step that asks. Several tests write to the same file
 * from a second connection or process, to check that a save does not go over a change made after
 * the grid was read. A refusal in a grid cell is told after the cell's edit has returned, so those
 * tests process events first.
 */
#include "accounts/TcarihareketF.h"
#include "accounts/TcaritumuF.h"
#include "common/edited_record.h"
#include "common/record_edit.h"
#include "accounts/TperscariF.h"
#include "accounts/TturuF.h"
#include "accounts/accounts_shell.h"
#include "accounts/kinds.h"
#include "common/amount_edit.h"
#include "common/amount_text.h"
#include "common/connections.h"
#include "common/desktop.h"
#include "common/session.h"
#include "shell/hooks.h"
#include "shell/windows.h"

#include "accounts_fixture.h"
#include "common/loaded_rows.h"
#include "held_write.h"
#include "test_support.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QUrl>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

using namespace velmora;
using namespace velmora::accounts;
using test::at;

namespace {

// The four account windows made by start-up on a company file, logged into 2017.
struct AccountWindows : test::AccountsFixture {
    // The order matters: the base makes the company file that is opened here with MustExist, and
    // the session has its company, year and period before the windows are made. Old hooks are
    // cleared first, so each hook runs one handler.
    void SetUp() override
    {
        AccountsFixture::SetUp();
        // Without a saved file the kinds are the built-in ones; a list left by an earlier run
        // would change the combos and counts.
        QFile::remove(KindList::path());
        session().resetForTests();
        session().beginLogin(CompanyInfo{u"F1"_qs, u"Deneme"_qs, {}, false}, u"1"_qs, 2017);
        session().setPeriod(WorkingPeriod(2017, 3));
        connections().open(Conn::Company, dir.filePath(u"F1.db"_qs), OpenMode::MustExist);
        shell::Hooks::clear();
        registerAccountWindows();
        shell::WindowRegistry::createAll();
        person(u"P1"_qs, u"Ali"_qs, u"Veli"_qs, u"Merkez"_qs, u"Satış"_qs, u"Şef"_qs);
        person(u"P2"_qs, u"Zeynep"_qs, u"Kaya"_qs, u"Şube"_qs, u"Üretim"_qs);
        // P1 has a debit of 100 and a credit of 300 in March, P2 a credit of 250 in February. The
        // tests count on these three rows and on the overall balance of -450.
        movement(u"P1"_qs, at(2017, 3, 5), 100, 0, u"201703"_qs, u"Avans"_qs);
        movement(u"P1"_qs, at(2017, 3, 10), 0, 300, u"201703"_qs, u"Net Ücreti"_qs);
        movement(u"P2"_qs, at(2017, 2, 10), 0, 250, u"201702"_qs, u"Net Ücreti"_qs);
        // The name is stored in P1's movements as well, because the messages about changed rows
        // name a movement by its code and stored name, "P1 Ali Veli".
        exec(db, u"UPDATE perscari SET personel_adi_soyadi = 'Ali Veli' WHERE personel_kodu = 'P1'"_qs);
    }
    // Undone in reverse: the windows go while the company connection is still open, then the
    // hooks, the connection and the session. The kinds file is removed so the next test finds
    // none.
    void TearDown() override
    {
        shell::WindowRegistry::destroyAll();
        shell::WindowRegistry::clear();
        shell::Hooks::clear();
        connections().close(Conn::Company);
        session().resetForTests();
        QFile::remove(KindList::path());
    }
    template <class T> T* window(const char* name) { return shell::WindowRegistry::get<T>(QString::fromLatin1(name)); }
    TperscariF* accounts() { return window<TperscariF>("perscariF"); }
    TcarihareketF* entry() { return window<TcarihareketF>("carihareketF"); }
    TcaritumuF* bulk() { return window<TcaritumuF>("caritumuF"); }
    QAction* action(QWidget* w, const char* name) { return w->findChild<QAction*>(QString::fromLatin1(name)); }
    int rows() { return count(u"SELECT count(*) FROM perscari"_qs); }
    // Saves a picture for looking at by eye, and does nothing unless VELMORA_GRAB_DIR is set.
    static void grab(QWidget* w, const char* name, QSize size = {1280, 760})
    {
        if (!qEnvironmentVariableIsEmpty("VELMORA_GRAB_DIR")) {
            w->resize(size);
            w->grab().save(qEnvironmentVariable("VELMORA_GRAB_DIR") + u'/' + QString::fromLatin1(name) + u".png"_qs);
        }
    }
    // Opens the window by its task-bar hook, as the shell does; run returns the number of handlers
    // called, so a second registration would fail here. It returns void because the ASSERT macros
    // leave a function without a value.
    void openAccounts()
    {
        ASSERT_EQ(shell::Hooks::run(shell::hook::PersonnelAccounts), 1);
        ASSERT_TRUE(accounts()->isVisible());
    }
    // The bulk correction grid opened from the accounts window, active, on the person's movements.
    TcaritumuF* openBulk()
    {
        // The window must be the active one: key presses in these tests go to
        // QApplication::focusWidget, which needs an active window.
        openAccounts();
        action(accounts(), "TopluDegistir1")->trigger();
        TcaritumuF* w = bulk();
        QApplication::setActiveWindow(w);
        return w;
    }
};

TEST_F(AccountWindows, ItemOpensTheWindowAndAClickShowsThePersonsAccount)
{
    openAccounts();
    auto* list = accounts()->listGrid();
    ASSERT_EQ(list->rowCount(), 2);
    EXPECT_EQ(list->item(0, 1)->text(), u"Ali Veli"_qs);
    // No person is chosen yet, so this is the balance of the whole list: 100 - 300 - 250 = -450.
    EXPECT_EQ(accounts()->findChild<QLineEdit*>(u"bakiyeTL"_qs)->text(), u"-450,00"_qs);
    // The click goes to the viewport, the part of an item view that takes mouse events, at the
    // centre of row 1, the person P2.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1, 0)).center());
    EXPECT_EQ(accounts()->currentCode(), u"P2"_qs);
    EXPECT_EQ(accounts()->monthGrid()->rowCount(), 1);
    EXPECT_EQ(accounts()->movementGrid()->rowCount(), 1);
    EXPECT_EQ(accounts()->findChild<QLineEdit*>(u"alacakFTL"_qs)->text(), u"250,00"_qs);
    grab(accounts(), "TperscariF");
    accounts()->findChild<QRadioButton*>(u"RadioButton2"_qs)->click();
    // The second radio button turns the list into the pivot, with one column for each kind that
    // has movements, here Avans and Net Ücreti.
    EXPECT_EQ(list->columnCount(), 2 + 2 + 3) << "Kodu, Adı Soyadı, two kinds, KALAN BAKİYE, Bölümü, İşyeri";
    grab(accounts(), "TperscariF_IslemTurlu");
}

// Covers the three ways to move about: the search box, a letter typed on the list and a row of the
// monthly grid.
TEST_F(AccountWindows, SearchLetterKeysAndMonthDoubleClick)
{
    openAccounts();
    auto* list = accounts()->listGrid();
    // The search takes the surname and ignores the case of the letters.
    accounts()->findChild<QLineEdit*>(u"araEdit"_qs)->setText(u"KAYA"_qs);
    accounts()->Ara();
    EXPECT_EQ(accounts()->currentCode(), u"P2"_qs);
    list->setFocus();
    // P2 is the last row, so the search for a first name with A goes on from the top and lands on
    // Ali.
    QTest::keyClick(list, Qt::Key_A);
    EXPECT_EQ(accounts()->currentCode(), u"P1"_qs) << "a letter finds the next first name";
    // The monthly row of March lists only March and sets the month box.
    movement(u"P1"_qs, at(2017, 4, 2), 10, 0, u"201704"_qs);
    // The movement above went straight into the table, so the grids are read again: three
    // movements in two months.
    accounts()->rebuildMovements();
    ASSERT_EQ(accounts()->monthGrid()->rowCount(), 2);
    EXPECT_EQ(accounts()->movementGrid()->rowCount(), 3);
    // Row 0 is March; its two movements stay and the one of April drops out.
    accounts()->showMonth(0);
    EXPECT_EQ(accounts()->findChild<QComboBox*>(u"ComboBox4"_qs)->currentText(), u"201703"_qs);
    EXPECT_EQ(accounts()->movementGrid()->rowCount(), 2);
}

TEST_F(AccountWindows, MovementExcelOpensANewWorkbookThroughTheDesktop)
{
    QList<QUrl> opened;
    // Stands in for the desktop, so no spreadsheet program starts; returning true reports the file
    // as opened.
    setDesktopOpener([&](const QUrl& u) {
        opened << u;
        return true;
    });
    openAccounts();
    accounts()->findChild<QPushButton*>(u"HareketExcelBut"_qs)->click();
    // Reset before the first ASSERT: the opener refers to the local list, and a failed ASSERT
    // would leave the test with it still set.
    setDesktopOpener({});
    ASSERT_EQ(opened.size(), 1);
    const QString path = opened.front().toLocalFile();
    EXPECT_TRUE(path.endsWith(u".xlsx"_qs));
    EXPECT_TRUE(QFile::exists(path));
    QFile::remove(path);
}

TEST_F(AccountWindows, ZeroBalancesHiddenOnlyWhenAsked)
{
    // Brings P2 to 250 - 250 = 0. The person stays listed until the box is checked and the list is
    // read again.
    movement(u"P2"_qs, at(2017, 2, 11), 250, 0, u"201702"_qs);
    openAccounts();
    EXPECT_EQ(accounts()->listGrid()->rowCount(), 2);
    accounts()->findChild<QCheckBox*>(u"bakiyesizlerCheck"_qs)->setChecked(true);
    accounts()->refresh();
    EXPECT_EQ(accounts()->listGrid()->rowCount(), 1);
}

// The selected movement is the first one of P1. Cancel leaves all three rows, Yes removes that one
// and the grid follows.
TEST_F(AccountWindows, RowDeleteAsksAndOnlyYesDeletes)
{
    openAccounts();
    ASSERT_EQ(accounts()->movementGrid()->rowCount(), 2);
    prompts->queueAnswer(Answer::Cancel);
    action(accounts(), "SatirSil1")->trigger();
    EXPECT_EQ(rows(), 3);
    // A credit of 0 is written as nothing, which leaves the two spaces before "alacak".
    EXPECT_TRUE(prompts->lastText().startsWith(u"05.03.2017 tarihli, 100 borç,  alacak tutarlı kayıt"_qs)) << prompts->lastText().toStdString();
    prompts->queueAnswer(Answer::Yes);
    action(accounts(), "SatirSil1")->trigger();
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(accounts()->movementGrid()->rowCount(), 1);
}

// Each refusal has its own message and writes no row. After them the same window saves a correct
// movement, which shows that a refusal leaves it usable.
TEST_F(AccountWindows, MovementWindowRefusalsLeaveTheTableUnchanged)
{
    openAccounts();
    action(accounts(), "OdemeTahsilatEkle1")->trigger();
    auto* w = entry();
    ASSERT_TRUE(w->isVisible());
    auto* code = w->findChild<QLineEdit*>(u"kisinoedit"_qs);
    auto* name = w->findChild<QLineEdit*>(u"AdiSoyadiEdit"_qs);
    auto* debit = w->findChild<AmountEdit*>(u"borcTutariEdit"_qs);
    auto* credit = w->findChild<AmountEdit*>(u"alacakTutariEdit"_qs);
    EXPECT_EQ(code->text(), u"P1"_qs);
    EXPECT_EQ(w->carriedWorkplace(), u"Merkez"_qs);
    struct Refusal { const char* code; const char* debit; const char* credit; const char* message; };
    // The cases run one after another on the same window, so each starts from the fields the last
    // one left.
    const Refusal refusals[] = {{"P", "10", "", kMsgNameMissing},
                                {"P1", "", "", kMsgAmountMissing},
                                {"P1", "10", "5", kMsgOnlyOneAmount},
                                {"P7", "10", "", kMsgNoSuchPerson}};
    for (const auto& r : refusals) {
        code->setText(QString::fromLatin1(r.code));
        // setText does not emit textEdited, the signal that stands for typing, so it is sent by
        // hand to make the window look up the person.
        emit code->textEdited(code->text());
        debit->setText(QString::fromLatin1(r.debit));
        credit->setText(QString::fromLatin1(r.credit));
        EXPECT_FALSE(w->Sakla().has_value()) << r.code;
        EXPECT_EQ(prompts->lastText(), QString::fromUtf8(r.message)) << r.code;
        EXPECT_EQ(rows(), 3);
    }
    // A code typed by hand brings its own person's name and places.
    code->setText(u"P2"_qs);
    emit code->textEdited(code->text());
    EXPECT_EQ(name->text(), u"Zeynep Kaya"_qs);
    debit->setText(u"75"_qs);
    credit->clear();
    // Sakla asks before it saves; without a queued Yes the question would have no agreed answer.
    prompts->queueAnswer(Answer::Yes);
    const auto bid = w->Sakla();
    ASSERT_TRUE(bid.has_value());
    const Row saved = *AccountStore(db).load(*bid);
    // The window was opened for P1, so name and workplace from P2 show that they came with the
    // typed code and were not kept from before.
    EXPECT_EQ(saved.text(cari::name), u"Zeynep Kaya"_qs);
    EXPECT_EQ(saved.text(cari::workplace), u"Şube"_qs);
    EXPECT_EQ(saved.number(cari::year), 2017.0);
    // An amount left empty is stored as empty and not as 0.
    EXPECT_TRUE(saved.isEmpty(cari::credit));
    grab(w, "TcarihareketF", {480, 440});
}

// A pasted or typed text that is no well-formed amount is refused with the one message: the
// movement window writes nothing and keeps the text; the bulk grid leaves the stored amount.
TEST_F(AccountWindows, AmountsThatAreNoAmountsAreRefusedAndNothingIsWritten)
{
    openAccounts();
    action(accounts(), "OdemeTahsilatEkle1")->trigger();
    auto* w = entry();
    auto* debit = w->findChild<AmountEdit*>(u"borcTutariEdit"_qs);
    auto* credit = w->findChild<AmountEdit*>(u"alacakTutariEdit"_qs);
    struct Bad { const char* debit; const char* credit; const char* caption; const char* shown; };
    // Letters and exponents are refused, and so is 35000.50: in Turkish writing the comma marks
    // the decimals and the point groups thousands. The caption tells which of the two fields the
    // message must name.
    const Bad bad[] = {{"12a", "", "Borç", "12a"}, {"1e5", "", "Borç", "1e5"}, {"", "35000.50", "Alacak", "35000.50"},
                       {"otuz bin", "", "Borç", "otuz bin"}};
    for (const auto& b : bad) {
        debit->setText(QString::fromUtf8(b.debit));
        credit->setText(QString::fromUtf8(b.credit));
        // Cleared each round, so that lastText cannot be a message of the round before.
        prompts->clear();
        EXPECT_FALSE(w->Sakla().has_value()) << b.shown;
        EXPECT_EQ(prompts->lastText(), moneyTextMessage(QString::fromUtf8(b.caption), QString::fromUtf8(b.shown))) << b.shown;
        EXPECT_EQ(rows(), 3) << b.shown;
        // The refused text stays in its field, where the user can correct it.
        EXPECT_TRUE(debit->text() == QString::fromUtf8(b.shown) || credit->text() == QString::fromUtf8(b.shown));
    }

    action(accounts(), "TopluDegistir1")->trigger();
    auto* grid = bulk()->grid();
    // Read from the file and not from the grid, because the stored amount is what must not change.
    const double before = scalar(db, u"SELECT borc FROM perscari WHERE muh_kodu = 'Avans'"_qs).toDouble();
    for (const char* text : {"yüz lira", "35000.50", "1,2,3"}) {
        prompts->clear();
        // Column 6 is the debit. Setting the item's text changes the cell as a finished edit does,
        // so the grid checks it and tries to save.
        grid->item(0, 6)->setText(QString::fromUtf8(text));
        QCoreApplication::processEvents(); // the refusal is told once the cell's edit has returned
        EXPECT_EQ(scalar(db, u"SELECT borc FROM perscari WHERE muh_kodu = 'Avans'"_qs).toDouble(), before) << text;
        EXPECT_EQ(prompts->lastText(), moneyTextMessage(u"Borç"_qs, QString::fromUtf8(text))) << text;
    }
}

// Another instance corrected the debit the grid shows: a cell edit of it is refused naming the
// column and the other's amount stays; a field nobody else changed is still written.
TEST_F(AccountWindows, BulkGridNeverWritesOverAFieldAnotherInstanceChanged)
{
    openAccounts();
    action(accounts(), "TopluDegistir1")->trigger();
    auto* grid = bulk()->grid();
    {
        // A second connection to the same file, closed at the end of the block, so that no lock is
        // left when the grid saves.
        ScopedDatabase other(dir.filePath(u"F1.db"_qs), DbKind::Company);
        exec(other.db(), u"UPDATE perscari SET borc = 175 WHERE muh_kodu = 'Avans'"_qs);
    }
    prompts->clear();
    // The grid still holds the 100 it read, while the file has 175. The save compares the two,
    // finds the field changed by another and writes nothing.
    grid->item(0, 6)->setText(u"150"_qs);
    EXPECT_EQ(scalar(db, u"SELECT borc FROM perscari WHERE muh_kodu = 'Avans'"_qs).toDouble(), 175.0);
    QCoreApplication::processEvents(); // told once the cell's edit has returned; the grid read again from the file
    EXPECT_EQ(prompts->lastText(), changedMeanwhileRowsMessage({changedMeanwhileRowLine(u"P1 Ali Veli"_qs, {u"Borç"_qs})}));
    prompts->clear();
    // The grid now holds 175, the same as the file, so this edit goes through without a prompt.
    grid->item(0, 6)->setText(u"160"_qs);
    EXPECT_EQ(scalar(db, u"SELECT borc FROM perscari WHERE muh_kodu = 'Avans'"_qs).toDouble(), 160.0);
    EXPECT_TRUE(prompts->records().empty()) << prompts->lastText().toStdString();
    // SQLite checks the whole file and answers "ok" when it finds it sound after the writes from
    // both connections.
    EXPECT_EQ(scalar(db, u"PRAGMA integrity_check"_qs).toString(), u"ok"_qs);
}

// Defines the test that runs in the second process. HeldWrite starts it by the name given as child
// below, so the two must be changed together.
VELMORA_HELD_WRITE_CHILD(BulkGridOtherCopy)

namespace {
// A cell of the bulk grid typed as a clerk does: clicked, F2, the text replaced, Tab.
void typeInto(QTableWidget* grid, int row, int column, const QString& text)
{
    // Clicking makes the cell current, which F2 needs to open an editor on it.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(row, column)).center());
    QTest::keyClick(grid->viewport(), Qt::Key_F2);
    QWidget* editor = QApplication::focusWidget();
    // The editor takes the focus when it opens. Were the focus still on the viewport, the keys
    // would go to the grid itself and the test would say nothing about editing.
    ASSERT_TRUE(editor && editor != grid->viewport() && grid->isAncestorOf(editor)) << "an editor is open";
    // Selects the old text, so that what is typed replaces it instead of being added to it.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Tab); // leaves the cell
}
} // namespace

// Another copy of the program writes the movements the bulk grid shows, its write landing
// inside this grid's save (the other process holds the file until this one waits for it):
// - a debit both typed is refused naming the person and the column; the other's stays;
// - a field only the other copy changed stays after this grid's save of another field;
// - a kind the other copy gave a movement stays through "Eksik Olan Türleri Tamamla";
// - "Kayıt Sil" over a movement the other copy changed is refused, naming it; nothing deleted.
TEST_F(AccountWindows, BulkGridSavesNeverGoOverAnotherCopysChange)
{
    TcaritumuF* w = openBulk();
    auto* grid = w->grid();
    ASSERT_EQ(grid->rowCount(), 2);
    const QString path = dir.filePath(u"F1.db"_qs);
    const char* child = "BulkGridOtherCopy.HeldWriteChild";
    // Reads a column of the Avans movement from the file, past anything the grid shows.
    const auto avans = [&](const char* column) {
        return scalar(db, u"SELECT %1 FROM perscari WHERE muh_kodu = 'Avans'"_qs.arg(QString::fromLatin1(column)));
    };

    {
        test::HeldWrite other(child, path, {u"UPDATE perscari SET borc = 175 WHERE muh_kodu = 'Avans'"_qs});
        // The other process must hold the file before anything is typed; otherwise its write would
        // not land inside this grid's save.
        ASSERT_TRUE(other.holding()) << other.output().toStdString();
        prompts->clear();
        typeInto(grid, 0, 6, u"150"_qs);
        EXPECT_TRUE(other.finishedWell()) << other.output().toStdString();
        // Proves that the two writes overlapped. With no wait the test would pass without having
        // tried the case.
        EXPECT_GT(other.waits(), 0) << "the save met the other copy's write";
        EXPECT_EQ(avans("borc").toDouble(), 175.0);
        QCoreApplication::processEvents(); // told once the cell's edit has returned; the grid read again from the file
        EXPECT_EQ(prompts->lastText(), changedMeanwhileRowsMessage({changedMeanwhileRowLine(u"P1 Ali Veli"_qs, {u"Borç"_qs})}));
    }
    // The refused 150 is gone and the cell shows the other copy's amount, which the next edit then
    // starts from.
    EXPECT_EQ(grid->item(0, 6)->text(), u"175,00"_qs);

    {
        test::HeldWrite other(child, path, {u"UPDATE perscari SET aciklama = 'İkinci kopya' WHERE muh_kodu = 'Avans'"_qs});
        ASSERT_TRUE(other.holding()) << other.output().toStdString();
        prompts->clear();
        typeInto(grid, 0, 6, u"160"_qs);
        EXPECT_TRUE(other.finishedWell()) << other.output().toStdString();
        EXPECT_TRUE(prompts->records().empty()) << prompts->lastText().toStdString();
        EXPECT_EQ(avans("borc").toDouble(), 160.0);
        // Both changes are in the row: the save writes the debit and does not put back the
        // description it had read earlier.
        EXPECT_EQ(avans("aciklama").toString(), u"İkinci kopya"_qs);
    }

    // A movement without a kind, shown; the other copy gives it one inside the fill.
    const qint64 bare = movement(u"P1"_qs, at(2017, 3, 20), 40, 0, u"201703"_qs);
    // The new movement went straight into the table and the grid gets it by reading again, still
    // without a kind.
    QTest::mouseClick(w->findChild<QPushButton*>(u"BitBtn3"_qs), Qt::LeftButton); // "Göster"
    ASSERT_EQ(grid->rowCount(), 3);
    {
        test::HeldWrite other(child, path, {u"UPDATE perscari SET muh_kodu = 'Prim' WHERE bid = %1"_qs.arg(bare)});
        ASSERT_TRUE(other.holding()) << other.output().toStdString();
        auto* kind = w->findChild<QComboBox*>(u"ComboBox5"_qs);
        ASSERT_GT(kind->count(), 0);
        // Index 0 is a real kind, the one the fill would have written had the movement still been
        // without one.
        kind->setCurrentIndex(0);
        QTest::mouseClick(w->findChild<QPushButton*>(u"BitBtn2"_qs), Qt::LeftButton);
        EXPECT_TRUE(other.finishedWell()) << other.output().toStdString();
        // The fill looks at the kind again when it writes, so a movement that has been given one
        // meanwhile is passed over.
        EXPECT_EQ(scalar(db, u"SELECT muh_kodu FROM perscari WHERE bid = ?"_qs, {bare}).toString(), u"Prim"_qs);
    }

    {
        test::HeldWrite other(child, path, {u"UPDATE perscari SET alacak = 333 WHERE muh_kodu = 'Net Ücreti' AND personel_kodu = 'P1'"_qs});
        ASSERT_TRUE(other.holding()) << other.output().toStdString();
        prompts->clear();
        prompts->queueAnswer(Answer::Yes);
        QTest::mouseClick(w->findChild<QPushButton*>(u"BitBtn4"_qs), Qt::LeftButton); // "Kayıt Sil", every row
        EXPECT_TRUE(other.finishedWell()) << other.output().toStdString();
        EXPECT_EQ(prompts->lastText(), changedMeanwhileRowsMessage({changedMeanwhileRowLine(u"P1 Ali Veli"_qs, {u"Alacak"_qs})}));
        // One changed row stops the whole deletion: all three movements of P1 remain, among them
        // the two that nobody else touched.
        EXPECT_EQ(count(u"SELECT count(*) FROM perscari WHERE personel_kodu = 'P1'"_qs), 3);
        EXPECT_EQ(count(u"SELECT count(*) FROM perscari WHERE alacak = 333"_qs), 1);
    }
}

// A movement another copy deleted, typed into as the clerk does: the grid's check tells it once
// the cell's editor has closed (a message box inside the editor's commit can take the editor
// away under it), writes nothing, and shows the file's rows again.
TEST_F(AccountWindows, BulkGridTellsAMovementGoneOnceTheCellsEditorHasClosed)
{
    TcaritumuF* w = openBulk();
    auto* grid = w->grid();
    ASSERT_EQ(grid->rowCount(), 2);
    {
        // The movement is deleted while the grid still shows it, so the edit below is of a row
        // that no longer exists.
        ScopedDatabase other(dir.filePath(u"F1.db"_qs), DbKind::Company);
        exec(other.db(), u"DELETE FROM perscari WHERE muh_kodu = 'Avans'"_qs);
    }
    prompts->clear();
    typeInto(grid, 0, 6, u"150"_qs);
    // The editor has closed by now, yet nothing has been told: the message waits for the event
    // loop.
    EXPECT_TRUE(prompts->records().empty()) << "told inside the commit: " << prompts->lastText().toStdString();
    QCoreApplication::processEvents();
    EXPECT_EQ(prompts->lastText(), QString::fromUtf8(velmora::kMsgRecordGone));
    // Two of the three movements of the start are left; the edit did not bring the deleted one
    // back.
    EXPECT_EQ(rows(), 2); // nothing written for the movement gone
    EXPECT_EQ(grid->rowCount(), 1);
}

// A text refused in an amount cell, ended with Enter as the clerk does: the cursor stays on the
// refused cell, which shows what it held, so the next text typed lands there too (it had moved
// on to the description: "12a" typed again replaced "Avans" written there).
TEST_F(AccountWindows, BulkGridKeepsTheCursorOnARefusedCell)
{
    TcaritumuF* w = openBulk();
    auto* grid = w->grid();
    ASSERT_EQ(grid->rowCount(), 2);
    // Found by its kind in column 4, so the test does not rely on the order of the rows.
    int row = -1;
    for (int r = 0; r < grid->rowCount(); ++r)
        if (grid->item(r, 4)->text() == u"Avans"_qs)
            row = r;
    ASSERT_GE(row, 0);
    exec(db, u"UPDATE perscari SET aciklama = 'Mart Ayı Avans Ödemesi' WHERE muh_kodu = 'Avans'"_qs);
    // The description was written behind the grid, so the grid reads it now; its rows then match
    // the file when the cells are saved.
    QTest::mouseClick(w->findChild<QPushButton*>(u"BitBtn3"_qs), Qt::LeftButton); // "Göster"
    // Sends every character to the widget that has the focus at that moment. The first key opens
    // the editor and the focus moves into it, so the widget must be asked for again each time.
    const auto typed = [](const char* text) {
        for (const char* c = text; *c; ++c)
            QTest::keyClick(QApplication::focusWidget(), *c);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    };
    for (const int column : {6, 7}) { // Borç, Alacak
        SCOPED_TRACE(column);
        const QString before = grid->item(row, column)->text();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(row, column)).center());
        prompts->clear();
        typed("12a");
        // One refused text gives one message, not a second one when the editor closes.
        EXPECT_EQ(prompts->records().size(), 1u) << prompts->texts().join(u' ').toStdString();
        EXPECT_EQ(grid->currentRow(), row);
        EXPECT_EQ(grid->currentColumn(), column);
        EXPECT_EQ(grid->item(row, column)->text(), before);
        // Typed again without a click: it must land in the same cell and be refused there. The
        // prompts were not cleared, so the count goes to 2.
        typed("12a");
        EXPECT_EQ(prompts->records().size(), 2u) << prompts->texts().join(u' ').toStdString();
        EXPECT_EQ(grid->currentColumn(), column);
        EXPECT_EQ(scalar(db, u"SELECT aciklama FROM perscari WHERE muh_kodu = 'Avans'"_qs).toString(), u"Mart Ayı Avans Ödemesi"_qs);
        // A proper amount goes into the same cell, again without a click, so the refusals have not
        // blocked the cell.
        typed("75");
        EXPECT_EQ(scalar(db, u"SELECT %1 FROM perscari WHERE muh_kodu = 'Avans'"_qs.arg(column == 6 ? u"borc"_qs : u"alacak"_qs)).toDouble(), 75.0);
    }
    EXPECT_EQ(scalar(db, u"SELECT aciklama FROM perscari WHERE muh_kodu = 'Avans'"_qs).toString(), u"Mart Ayı Avans Ödemesi"_qs);
}

// A correction that keeps the person must also keep what the movement stored about that person,
// even where the person's record says otherwise today. Here the stored name and workplace differ
// from P1's record, and both have to come through the save, as does the marker.
TEST_F(AccountWindows, CorrectionOfTheSamePersonKeepsTheStoredNameAndMarker)
{
    const qint64 bid = movement(u"P1"_qs, at(2017, 3, 31), 0, 500, u"201703"_qs, u"Net Ücreti"_qs, 91919191);
    exec(db, u"UPDATE perscari SET personel_adi_soyadi = 'Ali Veli (eski)', isyeri = 'Eski' WHERE bid = ?"_qs, {bid});
    auto* w = entry();
    w->showMovement(*AccountStore(db).load(bid));
    EXPECT_EQ(w->findChild<AmountEdit*>(u"borcTutariEdit"_qs)->text(), QString()) << "a debit of 0 shows empty";
    w->findChild<AmountEdit*>(u"alacakTutariEdit"_qs)->setText(u"450"_qs);
    prompts->queueAnswer(Answer::Yes);
    // The same bid comes back, so the movement was updated and no new one was inserted.
    ASSERT_EQ(w->Sakla(), bid);
    const Row r = *AccountStore(db).load(bid);
    EXPECT_EQ(r.text(cari::name), u"Ali Veli (eski)"_qs);
    EXPECT_EQ(r.text(cari::workplace), u"Eski"_qs);
    EXPECT_EQ(r.integer(cari::marker), 91919191);
    EXPECT_EQ(r.number(cari::credit), 450.0);
}

TEST_F(AccountWindows, BulkWindowOpensOnTheSelectedPersonAndItsEditRefreshesTheList)
{
    openAccounts();
    action(accounts(), "TopluDegistir1")->trigger();
    ASSERT_TRUE(bulk()->isVisible());
    EXPECT_EQ(bulk()->filter().person, u"P1"_qs);
    // The two movements of P1, the person selected in the accounts window; P2's is not among them.
    EXPECT_EQ(bulk()->shown().size(), 2u);
    grab(bulk(), "TcaritumuF");
    // A debit corrected in the grid, then the window hidden: the accounts list follows.
    auto* grid = bulk()->grid();
    grid->item(0, 6)->setText(u"150"_qs);
    EXPECT_EQ(scalar(db, u"SELECT borc FROM perscari WHERE muh_kodu = 'Avans'"_qs).toDouble(), 150.0);
    // Hiding the bulk window is what makes the accounts window read its list again. The corrected
    // movement is the one debit in the table, so the total reads 150,00.
    bulk()->hide();
    EXPECT_EQ(accounts()->findChild<QLineEdit*>(u"borcTL"_qs)->text(), u"150,00"_qs);
}

TEST_F(AccountWindows, KindsWindowRefusesADuplicateAndRefillsTheFilters)
{
    auto* kinds = window<TturuF>("turuF");
    ASSERT_EQ(shell::Hooks::run(shell::hook::AccrualPaymentKinds), 1);
    // The same kind in small letters counts as a duplicate, Turkish letters included.
    kinds->edit()->setText(u"net ücreti"_qs);
    kinds->Ekle();
    EXPECT_EQ(prompts->lastText(), QString::fromUtf8(kMsgKindExists));
    // A refused kind saves nothing, so the file that SetUp removed has not been made again.
    EXPECT_FALSE(QFile::exists(KindList::path()));
    kinds->list()->setCurrentRow(1); // "BES Kesintisi"
    prompts->queueAnswer(Answer::Yes);
    kinds->KaydiSil();
    EXPECT_EQ(kinds->list()->item(0)->text(), u"Net Ücreti"_qs);
    // The built-in list has eleven kinds, and one was deleted.
    EXPECT_EQ(kinds->list()->count(), 10);
    auto* filter = accounts()->findChild<QComboBox*>(u"ComboBox5"_qs);
    // In a filter the first entry is "Hepsi", which stands for all kinds.
    EXPECT_EQ(filter->itemText(0), u"Hepsi"_qs);
    EXPECT_EQ(filter->findText(u"BES Kesintisi"_qs), -1);
    EXPECT_EQ(bulk()->findChild<QComboBox*>(u"ComboBox1"_qs)->findText(u"BES Kesintisi"_qs), -1);
    // This combo gives the kind to be written into movements, so it has no "Hepsi" and starts with
    // a real kind.
    EXPECT_EQ(bulk()->findChild<QComboBox*>(u"ComboBox5"_qs)->itemText(0), u"Net Ücreti"_qs);
    EXPECT_NE(entry()->findChild<QComboBox*>(u"ComboBox1"_qs)->findText(u"BES Kesintisi"_qs), -1) << "the movement window keeps its own";
    grab(kinds, "TturuF", {360, 420});
}

// Runs for the session's period, March 2017. Both March movements belong to P1 and take the duty
// "Şef"; P2's movement is of February, so the department "Üretim" must not appear in it.
TEST_F(AccountWindows, PlacesFollowThePersonsForTheWorkingMonth)
{
    openAccounts();
    prompts->queueAnswer(Answer::Yes);
    accounts()->IsyeriBolumGorevAyarla();
    EXPECT_EQ(count(u"SELECT count(*) FROM perscari WHERE gorevi = 'Şef'"_qs), 2);
    EXPECT_EQ(count(u"SELECT count(*) FROM perscari WHERE bolumu = 'Üretim'"_qs), 0) << "February keeps its places";
}

} // namespace
