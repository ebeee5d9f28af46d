/*
 * Works the personnel card through clicks and typing and checks the outcome in its widgets, in the
 * list it shares with the list window and in the `pers` table. A person comes in either by the
 * button JvXPButton26, which begins a new card, or by stored() followed by card->prepare();
 * JvXPButton27 saves. Answers to questions are queued before the click that raises them, because
 * the click returns only after its handler has run. Messages collect in `prompts`, so tests that
 * judge exact messages clear them first. The last test builds the windows through the registry,
 * without the fixture.
 */
#include "card_fixture.h"
#include "second_process.h"
#include "test_support.h"

#include "common/session.h"
#include "personnel/TmeslekanaF.h"
#include "personnel/Tozluk.h"
#include "personnel/TozlukraporF.h"
#include "personnel/definitions_schema.h"
#include "personnel/definitions_shell.h"
#include "personnel/personnel_shell.h"
#include "shell/hooks.h"
#include "shell/windows.h"
#include "personnel/incentive_dates.h"
#include "personnel/typing.h"
#include "personnel/quick_entry.h"
#include "common/frozen_columns.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QSqlQueryModel>
#include <QHeaderView>
#include <QTableView>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

using namespace velmora;
using velmora::test::PersonnelFixture;
using velmora::test::Card;

struct TypedCase : velmora::test::NamedCase { const char* typed; const char* shown; };
class Capitals : public ::testing::TestWithParam<TypedCase> {};
// Turkish has two letters i, and each keeps its dot or lack of it as a capital: "ismail ılgaz"
// gives "İsmail Ilgaz". The locale-free QString::toUpper() would turn both into a plain "I", so it
// cannot stand in for this rule.
TEST_P(Capitals, WordStartsBecomeTurkishCapitals)
{
    EXPECT_EQ(capitalizeWords(QString::fromUtf8(GetParam().typed)), QString::fromUtf8(GetParam().shown));
}
INSTANTIATE_TEST_SUITE_P(Typing, Capitals, ::testing::Values(
    TypedCase{"caliskan", "çalışkan", "Çalışkan"}, TypedCase{"ali_veli", "ali veli", "Ali Veli"},
    TypedCase{"dotted_i", "ismail ılgaz", "İsmail Ilgaz"}), ::velmora::test::CaseName{});

// Only the first letter of a word is replaced: "Çağ" becomes "Cağ", with its ğ kept.
TEST(CodeTyping, WordStartsLoseTurkishLetters)
{
    EXPECT_EQ(latinWordStarts(QStringLiteral("Şube Çağ")), QStringLiteral("Sube Cağ"));
}


TEST_F(Card, EnterSaveFindAndDeleteAPerson)
{
    EXPECT_EQ(card->objectName(), QStringLiteral("ozluk"));
    QTest::mouseClick(child<QPushButton>("JvXPButton26"), Qt::LeftButton);
    // On an empty table the automatic code starts at P001; it is shown as soon as the card is
    // begun, before anything is saved.
    EXPECT_EQ(child<QLineEdit>("pkod")->text(), QStringLiteral("P001"));
    type("adi", QStringLiteral("çalışkan"));
    EXPECT_EQ(child<QLineEdit>("adi")->text(), QStringLiteral("Çalışkan"));
    type("soyadi", QStringLiteral("ali veli"));
    EXPECT_EQ(child<QLineEdit>("soyadi")->text(), QStringLiteral("Ali Veli"));
    type("giris_tarihi", QStringLiteral("02.05.2023"));
    type("tckimlik", QStringLiteral("10000000146"));
    choose("ucret_bruttenmi", QStringLiteral("E"));
    // Amounts are typed the Turkish way, with a dot between thousands and a comma before the
    // decimals, so "25.000,00" must reach the table as the number 25000. The second person's
    // "30.000" is likewise thirty thousand.
    type("aldigi_ucret_brut", QStringLiteral("25.000,00"));
    choose("SSKbelgeturu", QStringLiteral("01"));
    choose("emekli", QStringLiteral("E")); // a retired person moves to document type "02"
    EXPECT_EQ(child<QComboBox>("SSKbelgeturu")->currentData().toString(), QStringLiteral("02"));
    prompts->queueAnswer(Answer::Yes);             // law question of "02": set "00000"
    QTest::mouseClick(child<QPushButton>("JvXPButton27"), Qt::LeftButton);
    // A refused save leaves the card in editing, so this tells success from refusal; the last
    // message is printed as the reason.
    EXPECT_FALSE(card->isEditing()) << prompts->lastText().toStdString();
    // One query covers four effects together: the capital written while typing, the document type
    // moved by the retirement choice, the law number set by the answer Yes, and the amount read as
    // a number.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM pers WHERE adi = 'Çalışkan' AND SSKbelgeturu = '02' "
                                   "AND SSKkanunno = '00000' AND aldigi_ucret_brut = 25000")), 1);
    EXPECT_EQ(child<QComboBox>("SSKbelgeturu")->currentData().toString(), QStringLiteral("02"));

    // A second person, then find the first by name in the list.
    QTest::mouseClick(child<QPushButton>("JvXPButton26"), Qt::LeftButton);
    EXPECT_EQ(child<QLineEdit>("pkod")->text(), QStringLiteral("P002"));
    type("adi", QStringLiteral("Zeynep"));
    type("soyadi", QStringLiteral("Kaya"));
    type("giris_tarihi", QStringLiteral("01.02.2024"));
    type("aldigi_ucret_brut", QStringLiteral("30.000"));
    QTest::mouseClick(child<QPushButton>("JvXPButton27"), Qt::LeftButton);
    EXPECT_EQ(list().rowCount(), 2);

    // The search text is in small letters and stands at the end of the surname "Ali Veli", so the
    // hit shows that neither case nor position in the name stops a match.
    type("araEdit", QStringLiteral("veli"));
    QTest::mouseClick(child<QPushButton>("araBtn"), Qt::LeftButton);
    auto* grid = child<QTableView>("ozlukizle");
    const int found = grid->currentIndex().row();
    // An invalid index has row -1, and `found` is used as a row number below, so the test must
    // stop here when nothing was found.
    ASSERT_GE(found, 0);
    EXPECT_EQ(list().currentRow(), found); // the card's grid moves the one shared list
    EXPECT_EQ(listed(found, "pkod"), QStringLiteral("P001"));
    emit grid->doubleClicked(grid->currentIndex()); // the offscreen platform delivers no double click
    EXPECT_EQ(child<QLineEdit>("adi")->text(), QStringLiteral("Çalışkan"));

    if (!qEnvironmentVariableIsEmpty("VELMORA_GRAB_DIR"))
        card->grab().save(qEnvironmentVariable("VELMORA_GRAB_DIR") + u"/ozluk.png"_qs);

    // Delete after the question.
    prompts->queueAnswer(Answer::Yes);
    QTest::mouseClick(child<QPushButton>("silBtn"), Qt::LeftButton);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM pers")), 1);
    EXPECT_EQ(list().rowCount(), 1);
    // With P001 gone the card is not left empty: it moves to the person who remains.
    EXPECT_EQ(child<QLineEdit>("pkod")->text(), QStringLiteral("P002"));
    // Two answers were queued in this test, one for the law question and one for the deletion.
    // Both being used proves that both questions were really asked.
    EXPECT_TRUE(prompts->allAnswersUsed());
}

// A card begun here before another instance saved new persons: its automatic number and code
// were taken meanwhile, and "Sakla" gives it the next free ones instead of failing every time.
TEST_F(Card, ANewCardBegunBeforeAnotherInstanceSavedIsSavedUnderTheNextFreeCode)
{
    QTest::mouseClick(child<QPushButton>("JvXPButton26"), Qt::LeftButton);
    ASSERT_EQ(child<QLineEdit>("pkod")->text(), QStringLiteral("P001"));
    // Only a precondition: the renumbering below is checked with this box ticked, as a new card
    // has it.
    ASSERT_TRUE(child<QCheckBox>("mukerrerCheck")->isChecked());
    type("adi", QStringLiteral("Zeynep"));
    type("soyadi", QStringLiteral("Kaya"));
    type("giris_tarihi", QStringLiteral("01.02.2024"));
    type("aldigi_ucret_brut", QStringLiteral("30.000"));

    // The second process works on the same company file while the card here still shows the
    // unsaved P001. It has ended before "Sakla" is pressed, so the result does not hang on timing.
    QProcessEnvironment env;
    env.insert(QStringLiteral("VELMORA_CHILD_DB"), dir.filePath(QStringLiteral("F1.db")));
    env.insert(QStringLiteral("VELMORA_CHILD_ROLE"), QStringLiteral("import"));
    env.insert(QStringLiteral("VELMORA_CHILD_HOLD_MS"), QStringLiteral("0"));
    velmora::test::SecondProcess other("TwoInstancesOnACompany.SecondInstance", env);
    ASSERT_TRUE(other.finishedWell()) << other.output().toStdString();

    prompts->clear();
    QTest::mouseClick(child<QPushButton>("JvXPButton27"), Qt::LeftButton);
    EXPECT_FALSE(card->isEditing()) << prompts->texts().join(u'|').toStdString();
    EXPECT_FALSE(prompts->texts().contains(QString::fromUtf8(persmsg::KayitBasarisiz)));
    // The other process is expected to have saved three persons, which takes the codes P001 to
    // P003. The card gives up the P001 it showed at the start and takes P004 with number 4, and
    // the four distinct codes show that nobody was overwritten.
    EXPECT_EQ(child<QLineEdit>("pkod")->text(), QStringLiteral("P004"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM pers WHERE adi = 'Zeynep' AND pkod = 'P004' AND perno = 4")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT count(DISTINCT pkod) FROM pers")), 4);
    // SQLite answers "ok" when it finds the file's structure undamaged, here after two processes
    // have written to it.
    EXPECT_EQ(scalar(db, QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
}

// Yes to the question means leaving without saving. After No the card keeps both the person and
// the typed "Alican"; after Yes it moves on to P002 and no row has the name "Alican".
TEST_F(Card, NavigationDuringAnEditAsksAndNoKeepsTheEdit)
{
    stored(person(QStringLiteral("Ali"), QStringLiteral("Veli"), 1));
    stored(person(QStringLiteral("Ece"), QStringLiteral("Su"), 2));
    // The rows were stored behind the card's back, so it has to be prepared before its navigation
    // buttons can find them.
    card->prepare();
    QTest::mouseClick(child<QPushButton>("ilkBtn"), Qt::LeftButton);
    type("adi", QStringLiteral("Alican"));
    prompts->queueAnswer(Answer::No);
    QTest::mouseClick(child<QPushButton>("sonrakiBtn"), Qt::LeftButton);
    EXPECT_EQ(child<QLineEdit>("adi")->text(), QStringLiteral("Alican"));
    EXPECT_TRUE(card->isEditing());
    prompts->queueAnswer(Answer::Yes);
    QTest::mouseClick(child<QPushButton>("sonrakiBtn"), Qt::LeftButton);
    EXPECT_EQ(child<QLineEdit>("pkod")->text(), QStringLiteral("P002"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM pers WHERE adi = 'Alican'")), 0);
}

TEST_F(Card, SortBoxesExcludeEachOtherWithOneMessage)
{
    auto* surname = child<QCheckBox>("soyadaGoreCheck");
    auto* code = child<QCheckBox>("kodaGoreCheck");
    // Clicked near the left end, where the box itself is drawn: QCheckBox takes clicks on its
    // indicator and caption, and the middle of a wide one may lie beyond both.
    QTest::mouseClick(surname, Qt::LeftButton, {}, QPoint(6, surname->height() / 2));
    prompts->clear();
    QTest::mouseClick(code, Qt::LeftButton, {}, QPoint(6, code->height() / 2));
    EXPECT_TRUE(code->isChecked());
    EXPECT_FALSE(surname->isChecked());
    // The whole list of messages is compared, so a second message from the surname box being
    // unticked would fail the test.
    EXPECT_EQ(prompts->texts(), QStringList{QStringLiteral("Kayıtlı personel listesi koduna göre sıralanacaktır!")});
}

TEST_F(Card, IncentiveMonthsOnTheCard)
{
    QTest::mouseClick(child<QPushButton>("JvXPButton26"), Qt::LeftButton);
    type("tesvik_basla_yilay", QStringLiteral("202001"));
    // The rule runs when the box is left, so that signal is sent by hand after the text is in
    // place.
    emit child<QLineEdit>("tesvik_basla_yilay")->editingFinished();
    type("tesvik_toplam_ay", QStringLiteral("24"));
    emit child<QLineEdit>("tesvik_toplam_ay")->editingFinished();
    // The starting month counts as the first one: 202001 to 202012 are 12 months, 202101 to 202112
    // the other 12, so 24 months end in 202112 and not in 202201.
    EXPECT_EQ(child<QLineEdit>("tesvik_bitis_yilay")->text(), QStringLiteral("202112"));
    // Month 13 does not exist. The refusal empties the start and also the end computed from the
    // earlier start, so no end month stays behind without its start.
    type("tesvik_basla_yilay", QStringLiteral("202013"));
    emit child<QLineEdit>("tesvik_basla_yilay")->editingFinished();
    // The rule's message names the box and the month typed.
    EXPECT_TRUE(prompts->lastText().contains(QString::fromUtf8(kMsgTesvikAy))) << prompts->lastText().toStdString();
    EXPECT_TRUE(prompts->lastText().contains(QStringLiteral("\"Teşvik Başlama Yıl+Ay\" alanına girilen \"202013\""))) << prompts->lastText().toStdString();
    EXPECT_TRUE(child<QLineEdit>("tesvik_basla_yilay")->text().isEmpty());
    EXPECT_TRUE(child<QLineEdit>("tesvik_bitis_yilay")->text().isEmpty());
}

// Leaving the incentive's law on the card: law 4447 is refused, with its message, for a person hired
// before 2018 or without a hiring date; "Yok" is never refused.
struct LawExitCase : velmora::test::NamedCase { const char* hired; const char* law; bool kept; };
class CardIncentiveLaw : public Card, public ::testing::WithParamInterface<LawExitCase> {};
// The hiring date must be in the card's row before the law is chosen, because the choice is judged
// against it at once. A refused law has to leave both the row and the box without it, otherwise
// the card would show something other than what it saves.
TEST_P(CardIncentiveLaw, LawExit)
{
    const LawExitCase& c = GetParam();
    QTest::mouseClick(child<QPushButton>("JvXPButton26"), Qt::LeftButton);
    type("giris_tarihi", QString::fromLatin1(c.hired));
    emit child<QLineEdit>("giris_tarihi")->textEdited(QString::fromLatin1(c.hired));
    // For the case without a hiring date both sides are null dates, so this also proves that no
    // date was left in the row.
    ASSERT_EQ(card->row().date(u"giris_tarihi"_qs), QDate::fromString(QString::fromLatin1(c.hired), u"dd.MM.yyyy"_qs));
    prompts->clear();
    choose("tesvik_kanun", QString::fromLatin1(c.law));
    if (c.kept) {
        EXPECT_TRUE(prompts->texts().isEmpty());
        EXPECT_EQ(card->row().text(u"tesvik_kanun"_qs), QString::fromLatin1(c.law));
    } else {
        EXPECT_EQ(prompts->texts(), QStringList{QString::fromUtf8(kMsgTesvik2018)});
        EXPECT_TRUE(card->row().text(u"tesvik_kanun"_qs).isEmpty());
        // Says only that the box has left the refused law, not which entry it shows instead.
        EXPECT_NE(child<QComboBox>("tesvik_kanun")->currentData().toString(), u"04447"_qs);
    }
}
// The first two cases stand on either side of the limit: 31.12.2017 is refused and the next day is
// accepted. The last uses the refused date again with "Yok", so the outcome there depends on the
// law and not on the date alone.
INSTANTIATE_TEST_SUITE_P(Hiring, CardIncentiveLaw, ::testing::Values(
    LawExitCase{"hired_31_12_2017", "31.12.2017", "04447", false},
    LawExitCase{"hired_1_1_2018", "01.01.2018", "04447", true},
    LawExitCase{"no_hiring_date", "", "04447", false},
    LawExitCase{"none_claimed_2017", "31.12.2017", "Yok", true}), ::velmora::test::CaseName{});

TEST_F(Card, ListTitleTurnsOnlyTheCardsOwnOrder)
{
    stored(person(u"Ece"_qs, u"Su"_qs));
    stored(person(u"Zeki"_qs, u"Ak"_qs));
    stored(person(u"Ali"_qs, u"Veli"_qs));
    card->prepare();
    EXPECT_EQ(listed(0, "adi"), u"Ali"_qs);
    QHeaderView* titles = child<QTableView>("ozlukizle")->horizontalHeader();
    // The three clicks go to three different titles and the first row reads Ali, Zeki, Ali. The
    // first click leaves the names rising, the second turns them round and the third turns them
    // back, whichever title was hit.
    emit titles->sectionClicked(list().column(u"pkod"_qs)); // any title orders by name
    EXPECT_EQ(listed(0, "adi"), u"Ali"_qs);
    emit titles->sectionClicked(list().column(u"giris_tarihi"_qs));
    EXPECT_EQ(listed(0, "adi"), u"Zeki"_qs);
    emit titles->sectionClicked(list().column(u"adsoyad"_qs));
    EXPECT_EQ(listed(0, "adi"), u"Ali"_qs);
    // The list window's own order is untouched.
    EXPECT_TRUE(list().sortField().isEmpty());
    EXPECT_FALSE(list().descending());
}

TEST_F(Card, LeaversBeforeTheWorkingMonthAreHiddenInListAndCard)
{
    // Set before prepare(), since the list leaves out persons by comparing their leaving date with
    // the working month: 31.01.2024 is before February and hidden, 01.02.2024 is not.
    session().setPeriod(WorkingPeriod(2024, 2));
    PersonRow a = person(u"Ali"_qs, u"Veli"_qs, 1);
    PersonRow b = person(u"Banu"_qs, u"Kaya"_qs, 2);
    b.set(u"cikis_tarihi"_qs, QDate(2024, 1, 31));
    b.set(u"istencikisnedeni"_qs, u"03"_qs);
    PersonRow c = person(u"Cem"_qs, u"Er"_qs, 3);
    c.set(u"cikis_tarihi"_qs, QDate(2024, 2, 1)); // left on the month's first day: still shown
    c.set(u"istencikisnedeni"_qs, u"03"_qs);
    for (const auto& p : {a, b, c})
        stored(p);
    card->prepare();
    ASSERT_EQ(list().rowCount(), 2);
    EXPECT_EQ(listed(0, "adi"), u"Ali"_qs);
    EXPECT_EQ(listed(1, "adi"), u"Cem"_qs);
    // The card's own buttons follow the same filter: from Ali the next person is P003, and the
    // hidden P002 is passed over.
    QTest::mouseClick(child<QPushButton>("ilkBtn"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>("sonrakiBtn"), Qt::LeftButton);
    EXPECT_EQ(child<QLineEdit>("pkod")->text(), u"P003"_qs);

    // Unticked on the card: everybody, and the list window's leaver box follows.
    auto* hide = child<QCheckBox>("CheckBox4");
    QTest::mouseClick(hide, Qt::LeftButton, {}, QPoint(6, hide->height() / 2));
    EXPECT_EQ(list().rowCount(), 3);
    EXPECT_FALSE(lists->findChild<QCheckBox*>(u"CheckBox1"_qs)->isChecked());
    // Unticking keeps the card on P003, so one step back now lands on P002, the person who was
    // skipped before.
    QTest::mouseClick(child<QPushButton>("oncekiBtn"), Qt::LeftButton);
    EXPECT_EQ(child<QLineEdit>("pkod")->text(), u"P002"_qs);
}

TEST_F(Card, ListDatesShowDayMonthYear)
{
    stored(person());
    card->prepare();
    auto* grid = child<QTableView>("ozlukizle");
    // The model is asked for its raw value and the column's delegate for the text, because the
    // day-month-year form is made by the delegate when the cell is drawn.
    const QModelIndex hired = list().model()->index(0, list().column(u"giris_tarihi"_qs));
    auto* cell = qobject_cast<QStyledItemDelegate*>(grid->itemDelegateForIndex(hired));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->displayText(hired.data(), QLocale()), u"02.05.2023"_qs);
    EXPECT_FALSE(grid->isColumnHidden(hired.column()));
    EXPECT_TRUE(grid->isColumnHidden(list().column(u"soyadi"_qs)));
}

TEST_F(Card, ProfessionPickWritesCodeAndNameIntoThePerson)
{
    // No person on the card: the pick is refused and nothing is written.
    QTest::mouseClick(child<QPushButton>("meslekBulBtn"), Qt::LeftButton);
    // The window opens even without a person on the card; the refusal comes only when a profession
    // is picked.
    EXPECT_TRUE(professions->isVisible());
    professions->SEC();
    EXPECT_EQ(prompts->lastText(), QString::fromUtf8(kMsgCardNeedsPerson));
    EXPECT_FALSE(card->isEditing());

    stored(person());
    card->prepare();
    QTest::mouseClick(child<QPushButton>("meslekBulBtn"), Qt::LeftButton);
    professions->grid()->selectRow(1); // by code: 2411.01, 7212.05
    professions->SEC();
    EXPECT_FALSE(professions->isVisible());
    // The code is kept in the field `bosnot1` and the name in `banka_subesi`, whatever those names
    // suggest. Queries and widget lookups in the tests below rely on the same pair.
    EXPECT_EQ(child<QLineEdit>("bosnot1")->text(), u"7212.05"_qs);
    EXPECT_EQ(child<QLineEdit>("banka_subesi")->text(), u"Kaynak Ustası"_qs);
    // Picking only starts an edit on the card. The table changes with the save further down.
    EXPECT_TRUE(card->isEditing());
    if (!qEnvironmentVariableIsEmpty("VELMORA_GRAB_DIR")) {
        child<QScrollArea>("ucretSgkSekmesi")->ensureWidgetVisible(child<QPushButton>("meslekBulBtn"));
        card->grab().save(qEnvironmentVariable("VELMORA_GRAB_DIR") + u"/ozluk_meslek.png"_qs);
    }
    QTest::mouseClick(child<QPushButton>("JvXPButton27"), Qt::LeftButton);
    EXPECT_EQ(count(u"SELECT count(*) FROM pers WHERE bosnot1 = '7212.05' AND banka_subesi = 'Kaynak Ustası'"_qs), 1);
    // Opened again, the window stands on the person's code.
    QTest::mouseClick(child<QPushButton>("meslekBulBtn"), Qt::LeftButton);
    EXPECT_EQ(professions->grid()->currentIndex().row(), 1);
}

// The profession's code and name, typed apart on the card or in the quick-entry grid, name one
// profession of the list: a listed code fills the name, a listed name fills the code, a pair
// naming two professions is refused and the edit goes back, a profession missing from the list
// is taken as typed.
namespace {
struct PairStep {
    bool grid;           // typed into the quick-entry grid's row, else into the card
    const char* column;  // `bosnot1` or `banka_subesi`
    const char* typed;
    const char* code;    // both shown after the edit is left
    const char* name;
    const char* refusal; // the start of the message, empty when none
};

} // namespace

TEST_F(Card, ProfessionCodeAndNameTypedApartNameOneProfession)
{
    // A name two professions carry.
    exec(meslek->db(), u"INSERT INTO meslekler (meslek_kodu, meslek_adi) VALUES ('7212.09', 'Kaynak Ustası')"_qs);
    // The id is kept because the pair is later read back from the table for this very person, once
    // after the card's steps and once after the grid's.
    const int pid = stored(person(u"Ali"_qs, u"Veli"_qs, 1));
    stored(person(u"Banu"_qs, u"Kaya"_qs, 2));
    card->prepare();
    ASSERT_TRUE(card->showPerson(pid));
    // Keyboard focus needs an active window; without it the focus check in the loop below would
    // stop the test.
    QApplication::setActiveWindow(card.get());
    // The steps build on each other, so their order matters: a refusal must restore the pair left
    // by the step before. Here "9999.99" goes back to 2411.01 because "Muhasebeci" had just
    // brought that code. An unlisted code or name is refused while its partner names a listed
    // profession, which is why the code is emptied before "Aşçı Yardımcısı" is typed; 5120.99 is
    // then accepted beside that unlisted name.
    const PairStep onCard[] = {
        {false, "bosnot1", "2411.01", "2411.01", "Muhasebeci", ""},
        {false, "bosnot1", "7212.05", "7212.05", "Kaynak Ustası", ""},
        {false, "banka_subesi", "Muhasebeci", "2411.01", "Muhasebeci", ""},
        {false, "bosnot1", "9999.99", "2411.01", "Muhasebeci", "İşkur (SGK) Meslek Kodu \"9999.99\" meslek listesinde yok"},
        {false, "banka_subesi", "Aşçı", "2411.01", "Muhasebeci", "İşkur (SGK) Meslek Adı \"Aşçı\" meslek listesinde yok"},
        {false, "banka_subesi", "Kaynak Ustası", "2411.01", "Muhasebeci", "İşkur (SGK) Meslek Adı \"Kaynak Ustası\" adını birden çok"},
        // A profession the list lacks: its code emptied, then both typed.
        {false, "bosnot1", "", "", "Muhasebeci", ""},
        {false, "banka_subesi", "Aşçı Yardımcısı", "", "Aşçı Yardımcısı", ""},
        {false, "bosnot1", "5120.99", "5120.99", "Aşçı Yardımcısı", ""},
    };
    // Starts from the pair the card saved, 5120.99 and "Aşçı Yardımcısı". "Kaynak Ustası" alone is
    // refused because two codes carry it, yet typing the code 7212.09 is clear and fills in that
    // same name.
    const PairStep inGrid[] = {
        {true, "banka_subesi", "Kaynak Ustası", "5120.99", "Aşçı Yardımcısı", "İşkur (SGK) Meslek Adı \"Kaynak Ustası\""},
        {true, "bosnot1", "7212.09", "7212.09", "Kaynak Ustası", ""},
        {true, "banka_subesi", "Muhasebeci", "2411.01", "Muhasebeci", ""},
        {true, "bosnot1", "9999.99", "2411.01", "Muhasebeci", "İşkur (SGK) Meslek Kodu \"9999.99\""},
    };
    // Key by key; Turkish letters have no key code of their own.
    const auto keys = [](QWidget* w, const char* text) {
        // sendEvent() delivers at once, so the events can live on the stack, and the edit sees
        // each letter as typed by a user.
        for (const QChar ch : QString::fromUtf8(text)) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(w, &press);
            QApplication::sendEvent(w, &release);
        }
    };
    // Guards against asking for a last message when none was recorded; no message then reads as an
    // empty text.
    const auto said = [this] { return prompts->records().empty() ? QString() : prompts->lastText(); };
    // An empty `refusal` demands silence, any other only that the message starts with it. Code and
    // name are joined into one text so that a failure shows both halves of the pair at once.
    const auto check = [&](const PairStep& s, const QString& code, const QString& name) {
        const QString message = said();
        if (*s.refusal)
            EXPECT_TRUE(message.startsWith(QString::fromUtf8(s.refusal))) << s.column << " \"" << s.typed << "\": " << message.toStdString();
        else
            EXPECT_TRUE(message.isEmpty()) << s.column << " \"" << s.typed << "\": " << message.toStdString();
        EXPECT_EQ(code + u'|' + name, QString::fromUtf8(s.code) + u'|' + QString::fromUtf8(s.name)) << s.column << " \"" << s.typed << "\"";
    };

    for (const PairStep& s : onCard) {
        auto* e = child<QLineEdit>(s.column);
        // A mouse click needs a visible target. Each tab widget that holds the edit is turned to
        // the right page, which also covers tabs nested in tabs, and then the scroll area brings
        // the edit into view.
        for (QTabWidget* tabs : card->findChildren<QTabWidget*>())
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->widget(i)->isAncestorOf(e))
                    tabs->setCurrentIndex(i);
        child<QScrollArea>("ucretSgkSekmesi")->ensureWidgetVisible(e);
        QTest::mouseClick(e, Qt::LeftButton);
        ASSERT_EQ(QApplication::focusWidget(), e) << s.column;
        // The old text is removed by keys too, so that an emptied code is the result of user
        // editing like the rest.
        QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(e, Qt::Key_Delete);
        keys(e, s.typed);
        // Cleared just before Tab, so the message judged next can only come from leaving the edit.
        prompts->clear();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); // leaves the edit
        check(s, child<QLineEdit>("bosnot1")->text(), child<QLineEdit>("banka_subesi")->text());
    }
    prompts->clear();
    QTest::mouseClick(child<QPushButton>("JvXPButton27"), Qt::LeftButton); // "Sakla"
    EXPECT_FALSE(card->isEditing()) << prompts->lastText().toStdString();
    // Read back from the table: an unlisted profession is stored as typed, in the state the last
    // card step left.
    EXPECT_EQ(saver().load(pid).text(u"bosnot1"_qs) + u'|' + saver().load(pid).text(u"banka_subesi"_qs), u"5120.99|Aşçı Yardımcısı"_qs);

    card->showPage(Tozluk::Page::QuickEntry);
    auto* grid = child<QTableWidget>("hizligir");
    const int row = 0;
    // Column 0 carries the person's id as user data. The steps below assume that row 0 is the
    // person just edited on the card.
    ASSERT_EQ(grid->item(row, 0)->data(Qt::UserRole).toInt(), pid);
    // Finds the column by field name and fetches the item anew on each call, so the checks read
    // what the grid holds after the edit.
    const auto cell = [&](const char* column) { return grid->item(row, quickEntryColumns().indexOf(QString::fromLatin1(column))); };
    for (const PairStep& s : inGrid) {
        QTableWidgetItem* item = cell(s.column);
        grid->scrollToItem(item);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(item).center());
        ASSERT_EQ(grid->currentItem(), item) << s.column;
        QTest::keyClick(grid->viewport(), Qt::Key_F2); // the cell's editor, on its text
        // While a cell is being edited the focus sits on its editor. If it were still on the
        // viewport, the keys that follow would go to the grid instead.
        ASSERT_NE(QApplication::focusWidget(), grid->viewport()) << "an editor is open";
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
        keys(QApplication::focusWidget(), s.typed);
        prompts->clear();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); // leaves the cell
        QCoreApplication::processEvents(); // a refusal is told once the cell's editor has closed
        check(s, cell("bosnot1")->text(), cell("banka_subesi")->text());
    }
    // Leaving the row posts the pair the grid shows.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(1, quickEntryColumns().indexOf(u"bosnot1"_qs))).center());
    // The refused 9999.99 must not reach the table: what is posted is the restored pair, 2411.01
    // with "Muhasebeci".
    EXPECT_EQ(saver().load(pid).text(u"bosnot1"_qs) + u'|' + saver().load(pid).text(u"banka_subesi"_qs), u"2411.01|Muhasebeci"_qs);
}

TEST_F(Card, WorkplaceBringsItsHazardClass)
{
    // The workplace's hazard class is read from the column `kullanici`: "4" for Merkez and none
    // for Şube.
    exec(db, u"INSERT INTO isyeri (anaisyeri, kullanici) VALUES ('Merkez', '4'), ('Şube', NULL)"_qs);
    exec(db, u"INSERT INTO bolum (anabolum) VALUES ('Üretim')"_qs);
    exec(db, u"INSERT INTO gorev (gorev) VALUES ('Usta'), ('Kalfa')"_qs);
    PersonRow p = person();
    // A class different from the workplace's, so that the change from 2 to 4 can be seen.
    p.set(u"tehlike_derecesi"_qs, u"2"_qs);
    stored(p);
    card->prepare();
    EXPECT_EQ(child<QComboBox>("gorevi")->count(), 2);
    choose("isyeri", u"Merkez"_qs);
    EXPECT_EQ(child<QComboBox>("tehlike_derecesi")->currentData().toString(), u"4"_qs);
    // What stays is the class on the card at that moment, the 4 that Merkez brought, and not the 2
    // stored at first.
    choose("isyeri", u"Şube"_qs); // no hazard class: the person's stays
    choose("calistigi_bolum", u"Üretim"_qs);
    choose("gorevi", u"Kalfa"_qs);
    EXPECT_EQ(child<QComboBox>("tehlike_derecesi")->currentData().toString(), u"4"_qs);
    QTest::mouseClick(child<QPushButton>("JvXPButton27"), Qt::LeftButton);
    EXPECT_EQ(count(u"SELECT count(*) FROM pers WHERE isyeri = 'Şube' AND tehlike_derecesi = '4' "
                    "AND calistigi_bolum = 'Üretim' AND gorevi = 'Kalfa'"_qs), 1);
}

TEST_F(Card, QuickEntryPageChosenFromOutsideLoadsAndPostsItsGrid)
{
    stored(person(u"Ali"_qs, u"Veli"_qs, 1));
    stored(person(u"Ece"_qs, u"Su"_qs, 2));
    card->prepare();
    card->showPage(Tozluk::Page::QuickEntry);
    auto* grid = child<QTableWidget>("hizligir");
    ASSERT_EQ(grid->rowCount(), 3); // the two persons and the empty row of a new one
    // The edited row stays the current one, so no change of row can post it. Only leaving the page
    // is left to write "Ecem" to the table.
    grid->setCurrentCell(1, 2);
    grid->item(1, 2)->setText(u"Ecem"_qs);
    card->showPage(Tozluk::Page::Card);
    EXPECT_EQ(card->page(), Tozluk::Page::Card);
    EXPECT_EQ(count(u"SELECT count(*) FROM pers WHERE adi = 'Ecem'"_qs), 1);
}

// The strip over the quick-entry grid names the person of the current row, as typed.
TEST_F(Card, QuickEntryStripNamesThePersonOfTheCurrentRow)
{
    PersonRow ali = person(u"Ali"_qs, u"Veli"_qs, 1);
    ali.set(u"cikis_tarihi"_qs, QDate(2030, 3, 31)); // leaving later: still listed
    stored(ali);
    stored(person(u"Ece"_qs, u"Su"_qs, 2));
    card->prepare();
    card->showPage(Tozluk::Page::QuickEntry);
    auto* grid = child<QTableWidget>("hizligir");
    // Reads the four labels anew on each call, so the same lambda serves before and after a move
    // or an edit.
    const auto strip = [this] {
        QStringList s;
        for (const char* name : {"hizliAdi", "hizliSoyadi", "hizliGiris", "hizliCikis"})
            s << child<QLabel>(name)->text();
        return s;
    };
    grid->setCurrentCell(0, 2);
    EXPECT_EQ(strip(), (QStringList{u"Ali"_qs, u"Veli"_qs, grid->item(0, 4)->text(), u"31.03.2030"_qs}));
    grid->setCurrentCell(1, 3);
    EXPECT_EQ(strip().mid(0, 2), (QStringList{u"Ece"_qs, u"Su"_qs}));
    // Changes the current row's cell without moving or saving; the strip has to follow the edit
    // itself.
    grid->item(1, 2)->setText(u"Ecem"_qs);
    EXPECT_EQ(strip().first(), u"Ecem"_qs);
    // On this row the strip must be emptied, or it would go on naming the last person while a new
    // one is typed.
    grid->setCurrentCell(2, 2); // the empty row of a new person
    EXPECT_EQ(strip(), (QStringList{QString(), QString(), QString(), QString()}));
}

// The code and the name stay at the quick-entry grid's left edge while its row scrolls, and are
// typed into where they stand.
TEST_F(Card, QuickEntryKeepsTheCodeAndNameInPlaceAndTypedInto)
{
    stored(person(u"Ali"_qs, u"Veli"_qs, 1));
    card->prepare();
    card->resize(900, 600);
    card->show();
    // Keys reach the focused widget of the active window only.
    card->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(card.get()));
    card->showPage(Tozluk::Page::QuickEntry);
    QApplication::processEvents();
    auto* grid = child<QTableWidget>("hizligir");
    auto* frozen = grid->findChild<FrozenColumns*>();
    ASSERT_NE(frozen, nullptr);
    const int name = quickEntryColumns().indexOf(u"adi"_qs);
    const int surname = quickEntryColumns().indexOf(u"soyadi"_qs);
    // The count must exceed the surname's index, so that the frozen part reaches at least up to
    // the surname.
    EXPECT_GT(frozen->count(), surname);
    EXPECT_TRUE(frozen->overlay()->isVisible());
    // Scrolled to the far right, the name is still shown on the left.
    grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
    QApplication::processEvents();
    // A position of zero or more means the name does not begin left of the visible part, although
    // the grid is scrolled as far right as it goes.
    EXPECT_GE(frozen->overlay()->columnViewportPosition(name), 0);
    EXPECT_FALSE(frozen->overlay()->isColumnHidden(name));
    // A letter typed on the name of the new person's row opens its editor over the grid.
    grid->setFocus();
    // One person is stored, so row 0 is Ali and row 1 the empty row for a new person.
    grid->setCurrentCell(1, name);
    // The first letter both opens the editor and lands in it. Only "eynep" is typed afterwards,
    // and the cell must still read "Zeynep".
    QTest::keyClicks(grid, u"Z"_qs);
    QApplication::processEvents();
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(frozen->overlay()->isAncestorOf(editor)) << "typed where it is seen";
    QTest::keyClicks(editor, u"eynep"_qs);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(grid->item(1, name)->text(), u"Zeynep"_qs);
    EXPECT_EQ(grid->currentColumn(), surname) << "Enter moved on to the surname";
    card->hide();
}

// After "Sakla" the list beside the card follows the person up and down, not sideways.
TEST_F(Card, TheCardsListStaysWhereItWasScrolledSidewaysWhenThePersonMoves)
{
    for (int i = 1; i <= 3; ++i)
        stored(person(u"Kişi%1"_qs.arg(i), u"Soyad"_qs, i));
    card->prepare();
    card->resize(900, 600);
    card->show();
    QApplication::processEvents();
    auto* grid = child<QTableView>("ozlukizle");
    QScrollBar* bar = grid->horizontalScrollBar();
    // Without room to scroll the bar would stand at 0 whatever happened, and the checks below
    // would prove nothing.
    ASSERT_GT(bar->maximum(), 0) << "the list is wider than its panel";
    bar->setValue(0);
    child<QLineEdit>("adi")->setFocus();
    // Moves the shared list and not the view: the view follows the new current row, and it may
    // scroll down for that but not to the side.
    list().setCurrentRow(2);
    QApplication::processEvents();
    EXPECT_EQ(bar->value(), 0);
    type("adi", u"Yeni"_qs);
    QTest::mouseClick(child<QPushButton>("JvXPButton27"), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(bar->value(), 0) << "Sakla kept the columns the clerk was looking at";
    card->hide();
}

// A stored choice the card's lists no longer offer (a workplace renamed since, a bank typed
// once) is shown as stored, and a save of another field keeps it.
TEST_F(Card, AStoredChoiceTheListsDoNotOfferIsShownAndKept)
{
    PersonRow p = person(u"Ali"_qs, u"Veli"_qs, 1);
    p.set(u"isyeri"_qs, u"Eski Şube"_qs);
    p.set(u"calistigi_bolum"_qs, u"Eski Bölüm"_qs);
    p.set(u"banka_adi"_qs, u"Eski Banka"_qs);
    const int pid = stored(p);
    card->prepare();
    EXPECT_EQ(child<QComboBox>("isyeri")->currentText(), u"Eski Şube"_qs);
    EXPECT_EQ(child<QComboBox>("calistigi_bolum")->currentText(), u"Eski Bölüm"_qs);
    EXPECT_EQ(child<QComboBox>("banka_adi")->currentText(), u"Eski Banka"_qs);
    type("soyadi", u"Kaya"_qs);
    QTest::mouseClick(child<QPushButton>("JvXPButton27"), Qt::LeftButton);
    // The order matters: after the pid, these values fill the query's placeholders one by one,
    // first the edited surname and then the three old choices.
    const QVariantList kept = {u"Kaya"_qs, u"Eski Şube"_qs, u"Eski Bölüm"_qs, u"Eski Banka"_qs};
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM pers WHERE pid = ? AND soyadi = ? AND isyeri = ? AND calistigi_bolum = ? "
                    "AND banka_adi = ?"_qs, QVariantList{pid} + kept), 1) << prompts->lastText().toStdString();
    // The next person's lists no longer offer the first one's choice.
    stored(person(u"Ece"_qs, u"Su"_qs, 2));
    card->prepare();
    // prepare() has taken in the second person, so one step forward reaches Ece.
    child<QPushButton>("sonrakiBtn")->click();
    ASSERT_EQ(child<QLineEdit>("adi")->text(), u"Ece"_qs);
    EXPECT_EQ(child<QComboBox>("isyeri")->currentText(), QString());
    // findText() gives -1 for a text that is not in the box. The extra entry thus belongs only to
    // the person who has it stored, and cannot be chosen for another by mistake.
    EXPECT_EQ(child<QComboBox>("isyeri")->findText(u"Eski Şube"_qs), -1);
}

TEST(Wiring, TaskBarItemHasItsHandlerAndTheCardItsPlace)
{
    // Both groups are registered before createAll(), so that the card and the list window it
    // shares a model with are made in one go.
    registerPersonnelWindows();
    registerPersonnelDefinitionWindows();
    EXPECT_TRUE(shell::Hooks::has(shell::hook::PersonnelCard));
    shell::WindowRegistry::createAll();
    auto* card = shell::WindowRegistry::get<Tozluk>(QStringLiteral("ozluk"));
    ASSERT_NE(card, nullptr);
    // The card's list panel shows the shared list.
    auto* lists = shell::WindowRegistry::get<TozlukraporF>(QStringLiteral("ozlukraporF"));
    // Compares the model's address and not its contents: two separate lists with equal rows would
    // not move together.
    EXPECT_EQ(card->findChild<QTableView*>(QStringLiteral("ozlukizle"))->model(), lists->list().model());
    // The registry and the hooks belong to the whole process. They are emptied here so that a
    // later test does not find these windows or handlers still registered.
    shell::WindowRegistry::destroyAll();
    shell::WindowRegistry::clear();
    shell::Hooks::clear();
}
