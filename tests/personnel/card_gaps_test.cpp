/*
 * Drives the personnel card, its quick-entry grid and its list through their widgets, then checks
 * the stored rows, the prompts shown and the state of the boxes. A typical test stores people or
 * starts a new one, prepares the card, types into named boxes and saves, and reads the result back
 * from the database. Working settings, hooks and registered windows are shared by the whole
 * process, so a test that changes them puts them back before it ends. The last test also brings in
 * a second process that writes to the same company file.
 */
#include "card_fixture.h"
#include "held_write.h"

#include "common/loaded_rows.h"

#include "common/rounding.h"
#include "common/session.h"
#include "personnel/children.h"
#include "personnel/quick_entry.h"
#include "personnel/typing.h"
#include "shell/TyardimF.h"
#include "shell/hooks.h"
#include "shell/settings_file.h"
#include "shell/windows.h"
#include "test_support.h"

#include "window_fit.h"
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSqlQueryModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

using namespace velmora;
using velmora::test::Card;

// ---- amounts typed on the card ----

struct AmountCase : ::velmora::test::NamedCase { const char* typed; bool passes; };
class AmountText : public ::testing::TestWithParam<AmountCase> {};
// A point may only separate groups of three digits and a comma starts the decimals, so "35.000,50"
// passes while "35.00" and "3500.000" fail. Empty text and blanks around a figure pass; anything
// after the figure, such as " TL", does not.
TEST_P(AmountText, TurkishFormOnly)
{
    EXPECT_EQ(isMoneyText(QString::fromUtf8(GetParam().typed)), GetParam().passes);
}
INSTANTIATE_TEST_SUITE_P(Card, AmountText, ::testing::Values(
    AmountCase{"empty", "", true}, AmountCase{"digits", "35000", true}, AmountCase{"comma", "35000,50", true},
    AmountCase{"grouped", "35.000,50", true}, AmountCase{"millions", "1.234.567", true},
    AmountCase{"blanks_around", " 7,5 ", true}, AmountCase{"negative", "-12,30", true},
    AmountCase{"point_as_decimal", "35000.50", false}, AmountCase{"words", "otuz bin", false},
    AmountCase{"two_commas", "1,2,3", false}, AmountCase{"group_of_two", "35.00", false},
    AmountCase{"group_too_long", "3500.000", false}, AmountCase{"letters_after", "35.000 TL", false},
    AmountCase{"minus_inside", "12-5", false}), ::velmora::test::CaseName{});

namespace {
struct Wrong : ::velmora::test::NamedCase { const char* typed; };
} // namespace
class CardAmounts : public Card, public ::testing::WithParamInterface<Wrong> {};
// A figure in the wrong form must survive as typed, be refused on save with a message naming the
// box and the text, and leave the table empty. The same open entry can then be corrected and
// saved, without starting again.
TEST_P(CardAmounts, WrongFormIsRefusedAndNothingSaved)
{
    // This button starts a new person, so the boxes typed into next belong to a row that is not in
    // the table yet.
    QTest::mouseClick(child<QPushButton>("JvXPButton26"), Qt::LeftButton);
    type("adi", u"Ece"_qs);
    type("soyadi", u"Su"_qs);
    type("giris_tarihi", u"02.05.2023"_qs);
    choose("ucret_bruttenmi", u"E"_qs);
    type("aldigi_ucret_brut", QString::fromUtf8(GetParam().typed));
    choose("emekli", u"H"_qs); // another edit refills the boxes: the typed text stays
    EXPECT_EQ(child<QLineEdit>("aldigi_ucret_brut")->text(), QString::fromUtf8(GetParam().typed));
    EXPECT_EQ(card->save(), SaveResult::Refused);
    EXPECT_EQ(prompts->lastText(), moneyTextMessage(u"Brüt Ücreti"_qs, QString::fromUtf8(GetParam().typed)));
    EXPECT_EQ(count(u"SELECT count(*) FROM pers"_qs), 0);
    // Typed again in the Turkish form, it is stored to the kuruş.
    type("aldigi_ucret_brut", u"35.000,50"_qs);
    EXPECT_EQ(card->save(), SaveResult::Saved) << prompts->lastText().toStdString();
    // Compared in whole kuruş, so a binary fraction in the stored double cannot upset the check:
    // 35.000,50 becomes 3500050.
    EXPECT_EQ(toKurus(scalar(db, u"SELECT aldigi_ucret_brut FROM pers"_qs).toDouble()), 3500050);
}
INSTANTIATE_TEST_SUITE_P(Typed, CardAmounts, ::testing::Values(
    Wrong{"point_as_decimal", "35000.50"}, Wrong{"words", "otuz bin"}), ::velmora::test::CaseName{});

// Every decimal the card shows is in the Turkish form and reads back to the same kuruş.
TEST_F(Card, EveryDecimalRoundTripsThroughShowAndSave)
{
    const QStringList amounts{u"aldigi_ucret_brut"_qs, u"aldigi_ucret_net"_qs, u"bostutar1"_qs, u"ilavenetucret"_qs,
                              u"is_riski"_qs, u"yol_parasi_tutar"_qs, u"bes_tutar"_qs, u"diger_tutar"_qs,
                              u"toplam_icra_1"_qs, u"toplam_icra_2"_qs, u"oncekiisyeribrut"_qs, u"bostutar3"_qs,
                              u"bostutar2"_qs, u"gunluk_ucret"_qs, u"bes_oran"_qs};
    // A rate is a percentage of at most 100.
    const auto held = [&amounts](int k) { return amounts[k] == u"bes_oran"_qs ? 7.35 : 22104.7 + k; };
    // Each column gets a figure of its own, so two swapped columns would show up. The gross, at
    // index 0, holds 22104.7; the daily wage, at index 13, holds 22117.7; the rate holds 7.35.
    PersonRow p = person();
    for (int k = 0; k < amounts.size(); ++k)
        p.set(amounts[k], held(k));
    const int pid = stored(p);
    card->prepare();
    ASSERT_EQ(card->row().pid(), pid);
    // The two boxes write decimals differently: the gross is grouped with two decimals, the daily
    // wage has neither grouping nor a padded zero. Both forms have to read back to the same
    // amount.
    EXPECT_EQ(child<QLineEdit>("aldigi_ucret_brut")->text(), u"22.104,70"_qs);
    EXPECT_EQ(child<QLineEdit>("gunluk_ucret")->text(), u"22117,7"_qs);
    for (const QString& column : amounts) {
        auto* e = card->findChild<QLineEdit*>(column);
        ASSERT_NE(e, nullptr) << column.toStdString();
        // Filling a box from code raises no textEdited, so the signal is sent by hand to make the
        // card parse its own text again. Without it the save would not test the reading of what is
        // shown.
        emit e->textEdited(e->text()); // shown text read back as if typed
    }
    ASSERT_EQ(card->save(), SaveResult::Saved) << prompts->lastText().toStdString();
    const PersonRow back = saver().load(pid);
    for (int k = 0; k < amounts.size(); ++k)
        EXPECT_EQ(toKurus(back.number(amounts[k])), toKurus(held(k))) << amounts[k].toStdString();
}

// ---- the card after another company was logged into ----

TEST_F(Card, CompanySwitchDropsTheHeldPersonAndWritesNothingOverTheOther)
{
    // The card holds an unsaved edit of Ali when the company changes. If it kept that row, a save
    // would write by key into the new company's file, where the same key belongs to Zeynep.
    PersonRow ali = person(u"Ali"_qs, u"Veli"_qs, 1);
    const int pid = stored(ali);
    card->prepare();
    ASSERT_EQ(card->row().pid(), pid);
    type("adi", u"Alican"_qs);
    ASSERT_TRUE(card->isEditing());

    // The company connection now stands on another company's file, whose first person has
    // the same key.
    openDatabase(db.connectionName(), dir.filePath(u"F2.db"_qs), DbKind::Company);
    ensureSchema(db, DbKind::Company);
    // The equal key is what gives the test its force: with different keys, a stray update of the
    // old person would match no row and go unnoticed.
    ASSERT_EQ(stored(person(u"Zeynep"_qs, u"Kaya"_qs, 1)), pid);
    // The login is what makes the card let go of its person; row and edit state are checked right
    // after it, before any prepare.
    session().beginLogin(CompanyInfo{u"F2"_qs, u"İkinci"_qs, {}, false}, u"ADMIN"_qs, 2024);

    EXPECT_EQ(card->row().pid(), 0);
    EXPECT_FALSE(card->isEditing());
    // This is the save button. With no person held, pressing it must neither rename Zeynep nor add
    // Alican.
    QTest::mouseClick(child<QPushButton>("JvXPButton27"), Qt::LeftButton);
    EXPECT_EQ(count(u"SELECT count(*) FROM pers WHERE adi = 'Alican'"_qs), 0);
    EXPECT_EQ(count(u"SELECT count(*) FROM pers WHERE adi = 'Zeynep' AND soyadi = 'Kaya'"_qs), 1);
    card->prepare();
    EXPECT_EQ(child<QLineEdit>("adi")->text(), u"Zeynep"_qs);
}

// ---- a month without rates ----

TEST_F(Card, MonthWithoutRatesShowsTheMessageOnceAndSavesNothing)
{
    const rates::RatesFailure missing{rates::RatesFailure::Kind::NoPeriod, WorkingPeriod(2026, 7), {}};
    // Replaces the fixture's loader with one that fails every time, so any step that needs the
    // month's rates meets the same failure.
    card->setParamsLoader([missing]() -> rates::MonthParams { return missing; });
    // "H" is a net wage and needs rates as soon as it is chosen, to derive the gross; "B" needs
    // none until the save. So the message is expected once before saving for "H" and not at all
    // for "B", while the save itself shows it once for both.
    for (const char* wage : {"H", "B"}) {
        prompts->clear();
        QTest::mouseClick(child<QPushButton>("JvXPButton26"), Qt::LeftButton);
        type("adi", u"Ece"_qs);
        type("soyadi", u"Su"_qs);
        type("giris_tarihi", u"01.07.2026"_qs);
        type("aldigi_ucret_net", u"30.000,00"_qs);
        choose("ucret_bruttenmi", QString::fromLatin1(wage)); // a net wage asks for the gross at once
        // Leaving the net box is a second occasion to derive the gross. For "H" the message count
        // must still be 1, so the same failure is not reported again.
        emit child<QLineEdit>("aldigi_ucret_net")->editingFinished();
        EXPECT_TRUE(child<QLineEdit>("aldigi_ucret_brut")->text().isEmpty()) << wage;
        EXPECT_EQ(prompts->texts().count(missing.message()), QString::fromLatin1(wage) == u"H"_qs ? 1 : 0) << wage;
        prompts->clear();
        EXPECT_EQ(card->save(), SaveResult::Refused) << wage;
        EXPECT_EQ(prompts->texts(), QStringList{missing.message()}) << wage;
        EXPECT_TRUE(missing.message().contains(u"2026"_qs));
        EXPECT_EQ(count(u"SELECT count(*) FROM pers"_qs), 0) << wage;
        // The answer is queued before the call, ready for a question about dropping the edit.
        // Cancelling lets the next pass start a new person from a clean state.
        prompts->queueAnswer(Answer::Yes);
        card->cancelEdit();
    }
}

// ---- wages ----

TEST_F(Card, ChoosingNetWageAfterTheNetDerivesTheGrossAtOnce)
{
    // The net is typed while the wage is marked gross ("E"), so leaving the box derives nothing.
    // Switching to "H" must then use the net already there, without it being typed again, and the
    // gross cannot come out below the net of 17002.12.
    QTest::mouseClick(child<QPushButton>("JvXPButton26"), Qt::LeftButton);
    choose("ucret_bruttenmi", u"E"_qs);
    type("aldigi_ucret_net", u"17.002,12"_qs);
    emit child<QLineEdit>("aldigi_ucret_net")->editingFinished(); // a gross wage: nothing derived
    EXPECT_TRUE(child<QLineEdit>("aldigi_ucret_brut")->text().isEmpty());
    choose("ucret_bruttenmi", u"H"_qs);
    EXPECT_FALSE(child<QLineEdit>("aldigi_ucret_brut")->text().isEmpty());
    EXPECT_GE(card->row().number(u"aldigi_ucret_brut"_qs), 17002.12);
}

// ---- children ----

TEST_F(Card, ChildrenRecountUsesTheAttendancePeriodDay)
{
    session().setPeriod(WorkingPeriod(2024, 3));
    const int pid = stored(person());
    ChildRow child;
    // Children are tied to a person by the personnel code, not by pid, so the code is read back
    // from the stored row.
    child.perkod = saver().load(pid).pkod();
    child.cocuk_adi = u"Can"_qs;
    child.dogumtarihi = QDate(2024, 3, 20);
    ChildrenStore(db).saveChild(child);
    card->prepare();

    // With day 15 applied, the birth on 20 March counts as 4 April, past the end of the March
    // period, and the box stays empty. With the day switched off the same child falls inside the
    // month and the count is 1.
    shell::workingSettings().dayApplies = true;
    shell::workingSettings().dayText = u"15"_qs;
    QTest::mouseClick(this->child<QPushButton>("cocukHesaplaBtn"), Qt::LeftButton);
    // Moved 15 days on, the child is born in April: after the month, not counted.
    EXPECT_TRUE(this->child<QLineEdit>("cocuksayisi")->text().isEmpty());
    shell::workingSettings().dayApplies = false;
    QTest::mouseClick(this->child<QPushButton>("cocukHesaplaBtn"), Qt::LeftButton);
    EXPECT_EQ(this->child<QLineEdit>("cocuksayisi")->text(), u"1"_qs);
    // The working settings outlive the card, so they are dropped here to keep the day from
    // reaching later tests.
    shell::forgetWorkingSettings();
}

// ---- keys, code, lists, buttons ----

TEST_F(Card, EnterMovesToTheNextBox)
{
    // A widget reports focus only while its window is the active one, so without this the hasFocus
    // checks would fail whatever the card does.
    QApplication::setActiveWindow(card.get());
    auto* name = child<QLineEdit>("adi");
    name->setFocus();
    ASSERT_TRUE(name->hasFocus());
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_TRUE(child<QLineEdit>("soyadi")->hasFocus());
    // Return and the keypad's Enter are different key codes in Qt, so each is pressed once to show
    // that both move on.
    QTest::keyClick(child<QLineEdit>("soyadi"), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(child<QLineEdit>("kizlik_soyadi")->hasFocus());
}

// The code box appears only for a new person and only after duzeltBtn is pressed; the button then
// hides, and the box hides again once the person is saved.
TEST_F(Card, DuzeltOpensTheCodeOfANewPersonWithLatinWordStarts)
{
    auto* fix = child<QPushButton>("duzeltBtn");
    EXPECT_TRUE(fix->isHidden());
    QTest::mouseClick(child<QPushButton>("JvXPButton26"), Qt::LeftButton);
    ASSERT_FALSE(fix->isHidden());
    QTest::mouseClick(fix, Qt::LeftButton);
    EXPECT_TRUE(fix->isHidden());
    auto* code = child<QLineEdit>("kodEdit");
    ASSERT_FALSE(code->isHidden());
    type("kodEdit", u"Şube Çağ"_qs);
    // Only the letter that starts a word is turned into its Latin form: Ş and Ç become S and C,
    // while the ğ inside "Çağ" stays. The row is later looked up by exactly this text.
    EXPECT_EQ(code->text(), u"Sube Cağ"_qs);
    type("adi", u"Ece"_qs);
    type("soyadi", u"Su"_qs);
    type("giris_tarihi", u"02.05.2023"_qs);
    choose("ucret_bruttenmi", u"B"_qs);
    ASSERT_EQ(card->save(), SaveResult::Saved) << prompts->lastText().toStdString();
    EXPECT_EQ(count(u"SELECT count(*) FROM pers WHERE pkod = 'Sube Cağ'"_qs), 1);
    EXPECT_TRUE(code->isHidden());
}

// Covers three ways an edit can end. After a save or a cancel the list must still stand on the
// person being edited, even though the list may have been refreshed in between.
TEST_F(Card, ListHighlightsTheCardsPersonAfterSaveDeleteAndCancel)
{
    stored(person(u"Ali"_qs, u"Veli"_qs, 1));
    const int ece = stored(person(u"Ece"_qs, u"Su"_qs, 2));
    const int zeki = stored(person(u"Zeki"_qs, u"Ak"_qs, 3));
    card->prepare();
    const auto highlighted = [this] { return list().currentValue(u"pid"_qs).toInt(); };

    card->showPerson(ece);
    type("soyadi", u"Suna"_qs);
    ASSERT_EQ(card->save(), SaveResult::Saved);
    EXPECT_EQ(highlighted(), ece);

    card->showPerson(zeki);
    type("adi", u"Zekai"_qs);
    card->cancelEdit();
    EXPECT_EQ(highlighted(), zeki);

    card->showPerson(ece);
    // The deleted person can no longer be highlighted, so the card moves to one of the two left.
    // The test does not fix which one, only that the card and the list agree and that it is a real
    // person.
    ASSERT_TRUE(card->deletePerson());
    EXPECT_EQ(highlighted(), card->row().pid());
    EXPECT_GT(card->row().pid(), 0);
}

TEST_F(Card, ServiceButtonsWaitForTheirSubsystems)
{
    // Starts with no handlers at all, whatever an earlier test registered, so all three buttons
    // must be disabled.
    shell::Hooks::clear();
    card->prepare();
    for (const char* name : {"sgkGirisCikisBtn", "isyeriSgkBtn", "bordrolarBtn"})
        EXPECT_FALSE(child<QPushButton>(name)->isEnabled()) << name;
    QString asked;
    shell::Hooks::add(shell::hook::CardSgkEntryExit, shell::Hooks::Handler([&asked](const QString& code) { asked = code; }));
    stored(person());
    // The buttons are checked after a new prepare, once a handler is registered and a person is on
    // file. Only the button with a handler becomes enabled; bordrolarBtn still has none.
    card->prepare();
    ASSERT_TRUE(child<QPushButton>("sgkGirisCikisBtn")->isEnabled());
    EXPECT_FALSE(child<QPushButton>("bordrolarBtn")->isEnabled());
    QTest::mouseClick(child<QPushButton>("sgkGirisCikisBtn"), Qt::LeftButton);
    EXPECT_EQ(asked, u"P001"_qs);
    // The handler captures the local string by reference, so it must not stay registered once the
    // test returns.
    shell::Hooks::clear();
}

TEST_F(Card, HelpButtonLoadsTheCardsHelp)
{
    shell::WindowRegistry::add(20, u"yardimF"_qs, [] { return new TyardimF; });
    // The button can only find the help window if it has been registered and created first. At the
    // end the windows are destroyed before their registrations are cleared.
    shell::WindowRegistry::createAll();
    QTest::mouseClick(child<QPushButton>("yardimBtn"), Qt::LeftButton);
    auto* help = shell::WindowRegistry::get<TyardimF>(u"yardimF"_qs);
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->text().startsWith(u"PERSONEL SİCİL"_qs));
    shell::WindowRegistry::destroyAll();
    shell::WindowRegistry::clear();
}

TEST_F(Card, PersonnelReportButtonAndNameDoubleClickShowTheListWindow)
{
    stored(person());
    card->prepare();
    QTest::mouseClick(child<QPushButton>("personelRaporuBtn"), Qt::LeftButton);
    EXPECT_TRUE(lists->isVisible());
    // Hidden again so that the second check proves the double click on the name opens the list,
    // not the earlier button press.
    lists->hide();
    QTest::mouseDClick(child<QLineEdit>("adi"), Qt::LeftButton);
    EXPECT_TRUE(lists->isVisible());
    EXPECT_EQ(list().rowCount(), 1);
}

TEST_F(Card, IbanOnlyTakesAnIbanAsTypedAndBanksAreOffered)
{
    auto* bank = child<QComboBox>("banka_adi");
    EXPECT_EQ(bank->count(), 30);
    EXPECT_TRUE(bank->isEditable());
    auto* account = child<QLineEdit>("banka_hesap_no");
    child<QCheckBox>("ibanCheck")->setChecked(true);
    EXPECT_TRUE(account->inputMask().isEmpty());
    account->setText(u"TR120006200000000001234567"_qs);
    // setText clears the modified flag and raises no textEdited, so both are supplied by hand to
    // make the text count as typed.
    account->setModified(true);
    emit account->textEdited(account->text());
    // The row must hold the full 26 characters, with no blanks or mask characters added. The mask
    // stays empty whether the box is ticked or not.
    EXPECT_EQ(card->row().text(u"banka_hesap_no"_qs), u"TR120006200000000001234567"_qs);
    child<QCheckBox>("ibanCheck")->setChecked(false);
    EXPECT_TRUE(account->inputMask().isEmpty());
}

TEST_F(Card, NotesExplainHazardClass99AndSpouseA)
{
    QStringList notes;
    // Looks through labels at any depth of the card, so the notes may move to another panel, but
    // their wording must match exactly.
    for (auto* l : card->findChildren<QLabel*>())
        notes << l->text();
    EXPECT_TRUE(notes.contains(u"* Tehlike Derecesi \"99\" seçilirse \"HUZUR HAKKI\" olarak SGK hesaplanmayacaktır."_qs));
    EXPECT_TRUE(notes.contains(u"* Eşi Çalışıyormu \"A\" olarak seçilirse Asgari Geçim İndirimi hesaplanmayacaktır."_qs));
}

TEST_F(Card, EveryButtonOfTheCardFitsA1280By800Screen)
{
    card->showNormal();
    card->resize(1280, 760); // the screen less the task bar
    QApplication::processEvents();
    // A layout does not let its window shrink below the minimum size hint, so on a smaller screen
    // the card would run off the edge. The hint is checked as well as the buttons, since resize
    // alone could be overruled.
    EXPECT_LE(card->minimumSizeHint().width(), 1280);
    EXPECT_LE(card->minimumSizeHint().height(), 760);
    const QRect shown = card->rect();
    for (auto* b : card->findChildren<QPushButton*>()) {
        if (!b->isVisibleTo(card.get()) || velmora::test::insideScrollArea(b, card.get()))
            continue; // hidden, or inside a scrolling part of the card (reached by scrolling)
        // A button's own position is relative to its parent, so it is mapped into the card's
        // coordinates before being compared with the card's rectangle.
        const QRect at(b->mapTo(card.get(), QPoint(0, 0)), b->size());
        EXPECT_TRUE(shown.contains(at)) << b->objectName().toStdString();
    }
}

// ---- the quick-entry grid ----

TEST_F(Card, QuickEntryAddsAPersonThroughTheSaverAndOffersPickLists)
{
    stored(person(u"Ali"_qs, u"Veli"_qs, 1));
    card->prepare();
    card->showPage(Tozluk::Page::QuickEntry);
    auto* grid = child<QTableWidget>("hizligir");
    // One stored person plus the blank row at the end, where a new person is typed. After the new
    // person is saved the grid has 3 rows, again with a blank one last.
    ASSERT_EQ(grid->rowCount(), 2);
    const int emekli = quickEntryColumns().indexOf(u"emekli"_qs);
    EXPECT_NE(grid->itemDelegateForColumn(emekli), nullptr);
    EXPECT_EQ(quickPickList(u"ucret_bruttenmi"_qs), (QStringList{u"E"_qs, u"H"_qs, u"A"_qs, u"B"_qs}));
    const auto cell = [&](const char* column, const QString& text) {
        // The cell is made current before its text is set, so the grid is on row 1 and the later
        // move to row 0 counts as leaving that row, which is what posts it.
        grid->setCurrentCell(1, quickEntryColumns().indexOf(QString::fromLatin1(column)));
        grid->item(1, quickEntryColumns().indexOf(QString::fromLatin1(column)))->setText(text);
    };
    cell("adi", u"Ece"_qs);
    cell("soyadi", u"Su"_qs);
    cell("giris_tarihi", u"01.02.2024"_qs);
    cell("aldigi_ucret_brut", u"30000.50"_qs); // not an amount in the Turkish form
    // Leaving the row tries to post it. The amount 30000.50 is refused, so the table still has one
    // person, but the other cells keep their text and only the amount is corrected below.
    grid->setCurrentCell(0, 2);
    EXPECT_EQ(prompts->lastText(), moneyTextMessage(u"Brüt Ücreti"_qs, u"30000.50"_qs));
    EXPECT_EQ(count(u"SELECT count(*) FROM pers"_qs), 1);
    cell("aldigi_ucret_brut", u"30.000,50"_qs);
    grid->setCurrentCell(0, 2);
    // Neither the code P002 nor the overtime factor 1.5 was typed; they show that the new row was
    // completed on its way to the table, not just copied from the cells.
    EXPECT_EQ(count(u"SELECT count(*) FROM pers WHERE adi = 'Ece' AND pkod = 'P002' AND aldigi_ucret_brut = 30000.5 "
                    "AND mesai_katsay_plan = 1.5"_qs), 1);
    EXPECT_EQ(grid->rowCount(), 3);
}

// ---- the personnel list ----

TEST_F(Card, ListGridShowsAmountsWithTheMoneyPattern)
{
    PersonRow p = person();
    p.set(u"aldigi_ucret_brut"_qs, 22104.7);
    stored(p);
    card->prepare();
    // The card's own grid and the list window's grid are separate views with their own delegates,
    // so the pattern is checked in both. The model still holds the plain number 22104.7; only the
    // delegate writes it as 22.104,70.
    for (QTableView* grid : {child<QTableView>("ozlukizle"), lists->findChild<QTableView*>()}) {
        ASSERT_NE(grid, nullptr);
        const QModelIndex gross = list().model()->index(0, list().column(u"aldigi_ucret_brut"_qs));
        auto* cell = qobject_cast<QStyledItemDelegate*>(grid->itemDelegateForIndex(gross));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->displayText(gross.data(), QLocale()), u"22.104,70"_qs);
    }
}

TEST_F(Card, KoduDegistirMakesTheCodeTypableAndCarriesItAlong)
{
    const int pid = stored(person(u"Ali"_qs, u"Veli"_qs, 1));
    ChildRow kid;
    kid.perkod = u"P001"_qs;
    kid.cocuk_adi = u"Can"_qs;
    kid.dogumtarihi = QDate(2020, 1, 1);
    ChildrenStore(db).saveChild(kid);
    card->prepare();
    card->showPage(Tozluk::Page::QuickEntry);
    auto* grid = child<QTableWidget>("hizligir");
    // Column 1 holds the personnel code. It is locked until the action is triggered, because
    // children refer to the person by this code.
    EXPECT_FALSE(grid->item(0, 1)->flags() & Qt::ItemIsEditable);
    auto* action = grid->findChild<QAction*>(u"koduDegistirAction"_qs);
    ASSERT_NE(action, nullptr);
    action->trigger();
    ASSERT_TRUE(grid->item(0, 1)->flags() & Qt::ItemIsEditable);
    grid->setCurrentCell(0, 1);
    grid->item(0, 1)->setText(u"A-01"_qs);
    // Moving to the blank row posts the change. The person keeps the same pid under the new code,
    // and the child's perkod has to follow or the child would lose its parent.
    grid->setCurrentCell(1, 2);
    EXPECT_EQ(saver().load(pid).pkod(), u"A-01"_qs);
    EXPECT_EQ(count(u"SELECT count(*) FROM cocuk WHERE perkod = 'A-01'"_qs), 1);
}

// Defines the test that the second process runs. The name given to HeldWrite below has to match
// it, or no write would be held.
VELMORA_HELD_WRITE_CHILD(QuickEntryOtherCopy)

// Another copy of the program writes a person the quick entry grid shows, its write landing
// inside this grid's post of the row (the other process holds the file until this one waits
// for it): the gross only the other copy changed stays beside the birth place typed here; a gross
// both changed is refused naming the person and the column, and nothing of the row is written.
TEST_F(Card, QuickEntryPostKeepsAnotherCopysChangeAndRefusesOverItsOwnCell)
{
    const int pid = stored(person(u"Ali"_qs, u"Veli"_qs, 1));
    // The second person gives the test another row to click, which is how the first row gets
    // posted.
    stored(person(u"Zeynep"_qs, u"Kaya"_qs, 2));
    card->prepare();
    card->showPage(Tozluk::Page::QuickEntry);
    auto* grid = child<QTableWidget>("hizligir");
    ASSERT_EQ(grid->rowCount(), 3);
    ASSERT_EQ(grid->item(0, 0)->data(Qt::UserRole).toInt(), pid);
    // The cell editor is found through the application's focus widget, and there is one only while
    // a window is active.
    QApplication::setActiveWindow(grid->window());
    const auto click = [&](int row, const char* column) {
        QTableWidgetItem* item = grid->item(row, quickEntryColumns().indexOf(QString::fromLatin1(column)));
        grid->scrollToItem(item);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(item).center());
    };
    // Opens the editor with F2, replaces the whole text and leaves with Tab, which stays in row 0,
    // so nothing is posted yet. The ASSERT leaves only this lambda, not the test.
    const auto typeInto = [&](const char* column, const QString& text) {
        click(0, column);
        QTest::keyClick(grid->viewport(), Qt::Key_F2);
        QWidget* editor = QApplication::focusWidget();
        ASSERT_TRUE(editor && grid->isAncestorOf(editor) && editor != grid->viewport()) << "an editor is open";
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Tab); // leaves the cell
    };
    const QString path = dir.filePath(u"F1.db"_qs);
    const char* childTest = "QuickEntryOtherCopy.HeldWriteChild";

    typeInto("dogum_yeri", u"Ankara"_qs);
    {
        test::HeldWrite other(childTest, path, {u"UPDATE pers SET aldigi_ucret_brut = 45000 WHERE pid = %1"_qs.arg(pid)});
        // The other process must already hold the file before the row is left; otherwise the two
        // writes would simply follow each other and the clash would not be tested.
        ASSERT_TRUE(other.holding()) << other.output().toStdString();
        prompts->clear();
        click(1, "dogum_yeri"); // leaving the row posts it
        EXPECT_TRUE(other.finishedWell()) << other.output().toStdString();
        // A wait count above 0 proves that the post really ran into the held write. Without it the
        // test could pass by lucky timing.
        EXPECT_GT(other.waits(), 0) << "the post met the other copy's write";
        EXPECT_TRUE(prompts->records().empty()) << prompts->lastText().toStdString();
    }
    EXPECT_EQ(saver().load(pid).text(u"dogum_yeri"_qs), u"Ankara"_qs);
    // The other copy's 45000 is still there as 4500000 kuruş, so the post wrote the birth place
    // without putting back the gross the grid had shown.
    EXPECT_EQ(toKurus(saver().load(pid).number(u"aldigi_ucret_brut"_qs)), 4500000);

    // Now both sides change the same column: 30.000,00 here and 47000 in the other copy. The other
    // write lands first, so the post is refused and 47000 stays.
    typeInto("aldigi_ucret_brut", u"30.000,00"_qs);
    {
        test::HeldWrite other(childTest, path, {u"UPDATE pers SET aldigi_ucret_brut = 47000 WHERE pid = %1"_qs.arg(pid)});
        ASSERT_TRUE(other.holding()) << other.output().toStdString();
        prompts->clear();
        click(1, "dogum_yeri");
        EXPECT_TRUE(other.finishedWell()) << other.output().toStdString();
        EXPECT_EQ(prompts->lastText(), changedMeanwhileRowsMessage({changedMeanwhileRowLine(u"P001 Ali Veli"_qs, {u"Brüt Ücreti"_qs})}));
    }
    EXPECT_EQ(toKurus(saver().load(pid).number(u"aldigi_ucret_brut"_qs)), 4700000);
}
