/*
 * Checks the working settings kept in an INI file, the captions renamed from them, and the
 * settings window that joins the two. The first tests write keys or plain values and look at what
 * WorkingSettings makes of them: the fields read back, the save message and the attendance period.
 * The relabelling tests drive RelabelService, which takes its starting state from the file, so the
 * keys have to be written before instance() is called. The window tests click and type in
 * TayarlarF, then compare its controls, the recorded messages and the stored file.
 */
#include "common/ini_file.h"
#include "common/paths.h"
#include "common/prompter.h"
#include "shell/TayarlarF.h"
#include "shell/relabel.h"
#include "shell/settings_file.h"
#include "shell/windows.h"
#include "test_support.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::shell;

namespace {

const QString kSection = QStringLiteral("BORDRO");

// Values are decoded as UTF-8 because they may hold Turkish letters, while the keys are plain
// ASCII. ASSERT_TRUE returns from this helper only: a failed save marks the test as failed, but
// the calling test goes on.
void writeApr(const QList<QPair<const char*, const char*>>& keys)
{
    IniFile ini(WorkingSettings::path());
    for (const auto& [k, v] : keys)
        ini.writeString(kSection, QString::fromLatin1(k), QString::fromUtf8(v));
    ASSERT_TRUE(ini.save());
}

class SettingsTest : public ::testing::Test {
protected:
    // The file goes first, so whatever is loaded later in the test starts from no stored keys. The
    // relabel service and the window registry outlive a single test and are emptied here as well
    // as in TearDown, which covers state left by tests outside this fixture.
    void SetUp() override
    {
        QFile::remove(WorkingSettings::path());
        RelabelService::resetForTests();
        WindowRegistry::clear();
    }
    // The settings file itself is left behind; the next SetUp removes it.
    void TearDown() override
    {
        WindowRegistry::clear();
        RelabelService::resetForTests();
    }
};

// ---- reading gbayar.apr ----

struct ReadCase : velmora::test::NamedCase {
    QList<QPair<const char*, const char*>> keys;
    int option;
    // The text expected in the loaded settings, which can differ from the text in the file: a gun
    // of 15 with gunvar H is expected back as 0.
    const char* day;
    bool dayApplies;
    const char* extraWage;
};

class SettingsRead : public SettingsTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(SettingsRead, KeysReadBackByTheirRules)
{
    const ReadCase& c = GetParam();
    writeApr(c.keys);
    const WorkingSettings s = WorkingSettings::load();
    EXPECT_EQ(s.option, c.option) << c.name;
    EXPECT_EQ(s.dayText, QString::fromLatin1(c.day)) << c.name;
    EXPECT_EQ(s.dayApplies, c.dayApplies) << c.name;
    EXPECT_EQ(s.extraWageName, QString::fromUtf8(c.extraWage)) << c.name;
}

// The rows fix the reading rules. A secenek of 1 or 2 is kept and 7 falls back to 0; gun counts
// only when gunvar is E; a name of one character is passed over, so X leaves the default İlave
// while Prim is taken.
INSTANTIATE_TEST_SUITE_P(
    Keys, SettingsRead,
    ::testing::Values(
        ReadCase{"Empty", {}, 0, "0", false, "İlave"},
        ReadCase{"SecondOptionWithDay", {{"secenek", "1"}, {"gun", "15"}, {"gunvar", "E"}}, 1, "15", true, "İlave"},
        ReadCase{"DayIgnoredWithoutGunvar", {{"secenek", "1"}, {"gun", "15"}, {"gunvar", "H"}}, 1, "0", false, "İlave"},
        ReadCase{"ThirdOption", {{"secenek", "2"}}, 2, "0", false, "İlave"},
        ReadCase{"OtherOptionIsFirst", {{"secenek", "7"}}, 0, "0", false, "İlave"},
        ReadCase{"OneCharacterNameIgnored", {{"ilaveucret", "X"}}, 0, "0", false, "İlave"},
        ReadCase{"LongerNameTaken", {{"ilaveucret", "Prim"}}, 0, "0", false, "Prim"}),
    velmora::test::CaseName{});

TEST_F(SettingsTest, FileKeysInTheirOrderWithEH)
{
    WorkingSettings s;
    s.option = 1;
    s.dayText = QStringLiteral("20");
    s.dayApplies = true;
    s.extraWageApplies = true;
    ASSERT_TRUE(s.save());
    const IniFile ini(WorkingSettings::path());
    // The list is compared with its order, so a key that save() moves, adds or drops fails here.
    // Every key is expected in the file, also for settings left at their defaults above.
    EXPECT_EQ(ini.keys(kSection),
              (QStringList{"secenek", "gun", "gunvar", "ekyrd", "ilaveucret", "ilavechek", "isriski", "isriskichek",
                           "nafakaDiger", "nafakaDigerchek"}));
    // Ticks are stored as letters: the day's tick set above gives E, and ekyrd, which was not set,
    // gives H.
    EXPECT_EQ(ini.readString(kSection, QStringLiteral("gunvar")), QStringLiteral("E"));
    EXPECT_EQ(ini.readString(kSection, QStringLiteral("ekyrd")), QStringLiteral("H"));
    const WorkingSettings back = WorkingSettings::load();
    EXPECT_EQ(back.option, s.option);
    EXPECT_EQ(back.dayText, s.dayText);
    EXPECT_EQ(back.extraWageName, s.extraWageName);
    EXPECT_EQ(back.garnishmentName, s.garnishmentName);
    // Equality of the whole object covers the fields not compared one by one. The checks before it
    // only make it easier to see which field was lost on the way through the file.
    EXPECT_EQ(back, s);
}

struct MessageCase : velmora::test::NamedCase {
    int option;
    const char* day;
    const char* message;
    // True by default, so only the row about the unticked box has to give it.
    bool dayApplies = true;
};

// Needs none of the SettingsTest cleaning, because the message is asked of a value built in the
// test and the test itself touches no file.
class SaveMessage : public ::testing::TestWithParam<MessageCase> {};

TEST_P(SaveMessage, ByTheChosenItem)
{
    WorkingSettings s;
    s.option = GetParam().option;
    s.dayText = QString::fromLatin1(GetParam().day);
    s.dayApplies = GetParam().dayApplies;
    EXPECT_EQ(s.saveMessage(), QString::fromUtf8(GetParam().message));
}

// The month_end and piece_rate rows leave dayApplies true, so the option alone has to pick their
// text. With option 1 the tick decides: ticked, the message names day 15; unticked, it says that
// the month end is used.
INSTANTIATE_TEST_SUITE_P(
    Options, SaveMessage,
    ::testing::Values(
        MessageCase{"month_end", 0, "0", "Bordro Normal Bordro Olarak Ay Sonları Esas Alınarak Hesaplanacaktır."},
        MessageCase{"day_15", 1, "15", "Bordro Her Ayın 15.nci Günü Esas Alınarak Hesaplanacaktır."},
        // The day option with the day's box not ticked: the file gives back no day.
        MessageCase{"day_not_applied", 1, "0",
                    "\"Ayın Hesaplama Günü Uygula\" işaretli olmadığından bordro ay sonları esas alınarak "
                    "hesaplanacaktır.",
                    false},
        MessageCase{"piece_rate", 2, "0", "Saat Ücret Uygulaması Kaldırılıp Parça Başı Ücret Uygulanacaktır."}),
    velmora::test::CaseName{});

// Both dates belong to the period, so first is the day after the period before it ended.
struct AttendancePeriodCase : velmora::test::NamedCase {
    bool dayApplies;
    const char* day;
    int year, month;
    QDate first, last;
};

class AttendancePeriod : public ::testing::TestWithParam<AttendancePeriodCase> {};

TEST_P(AttendancePeriod, MonthRunsFromTheDayAfterNToN)
{
    const AttendancePeriodCase& c = GetParam();
    WorkingSettings s;
    s.dayApplies = c.dayApplies;
    s.dayText = QString::fromLatin1(c.day);
    const auto [first, last] = s.attendancePeriod(c.year, c.month);
    EXPECT_EQ(first, c.first) << c.name;
    EXPECT_EQ(last, c.last) << c.name;
}

// With day N the period runs from the day after the previous month's N up to this month's N, each
// N cut to the length of its month. Day 15 in March 2024 gives 16 February to 15 March. Day 31 in
// March finds February cut to 29, so it starts on 1 March. Day 30 in February 2023 starts on 31
// January and ends on the 28th. An unticked day or day 0 gives the calendar month.
INSTANTIATE_TEST_SUITE_P(
    Days, AttendancePeriod,
    ::testing::Values(
        AttendancePeriodCase{"CalendarMonth", false, "15", 2024, 2, QDate(2024, 2, 1), QDate(2024, 2, 29)},
        AttendancePeriodCase{"Day15", true, "15", 2024, 3, QDate(2024, 2, 16), QDate(2024, 3, 15)},
        AttendancePeriodCase{"Day31InMarchChainsAfterFebruary", true, "31", 2024, 3, QDate(2024, 3, 1), QDate(2024, 3, 31)},
        AttendancePeriodCase{"Day30InFebruaryEndsOnItsLastDay", true, "30", 2023, 2, QDate(2023, 1, 31), QDate(2023, 2, 28)},
        AttendancePeriodCase{"JanuaryStartsInDecember", true, "25", 2024, 1, QDate(2023, 12, 26), QDate(2024, 1, 25)},
        AttendancePeriodCase{"DayZeroIsTheCalendarMonth", true, "0", 2024, 4, QDate(2024, 4, 1), QDate(2024, 4, 30)}),
    velmora::test::CaseName{});

// ---- relabelling ----

TEST_F(SettingsTest, WindowBuiltLaterRelabelsItselfWhenCreated)
{
    // Has to be in the file before instance() is called below, since the service takes the
    // municipal names from it at that point.
    writeApr({{"ekyrd", "E"}});
    RelabelService& r = RelabelService::instance(); // reads the file: municipal names on
    EXPECT_EQ(r.text(QStringLiteral("BordroFor.hizligir:aile_yardimi")), QStringLiteral("A.H.Z"));
    EXPECT_EQ(r.text(QStringLiteral("aylikpunajF.StringGrid1:27,1")), QStringLiteral("İaş.Tut."));
    // text() alone could not tell a cell renamed to nothing from a cell without an entry, so has()
    // is asked as well.
    EXPECT_TRUE(r.has(QStringLiteral("aylikpunajF.StringGrid1:27,0"))); // set, and empty
    EXPECT_FALSE(r.has(QStringLiteral("BordroFor.ilaveucretCheck")));   // names wait for a save

    // Built after the service already has its texts, like a window that is opened late and missed
    // the earlier relabelling.
    QWidget later;
    later.setObjectName(QStringLiteral("BordroFor"));
    auto* risk = new QCheckBox(&later);
    risk->setObjectName(QStringLiteral("isriskiCheck"));
    RelabelService::Texts seen;
    // The function is called during subscribe() itself with the texts in force, which is why seen
    // is already filled on the next line, before anything has changed.
    r.subscribe(&later, [&](const RelabelService::Texts& t) { seen = t; });
    EXPECT_EQ(seen.value(QStringLiteral("bordroTable:is_riski")), QStringLiteral("Lojman"));
    // Controls are matched by objectName, here isriskiCheck within BordroFor. Without the two
    // names set above, the tick box would keep its old text.
    r.subscribeByName(&later);
    // Each name comes with its own switch. Only the work risk switch is on here, and the checks
    // that follow look at work risk captions only.
    r.ilaveAyarla(QStringLiteral("Prim"), false, QStringLiteral("Tehlike"), true);
    EXPECT_EQ(risk->text(), QStringLiteral("Tehlike Ücreti Dahil Et"));
    // The lookup takes the template's caption with its line breaks and replaces just the item's
    // name: İŞ RİSKİ becomes Tehlike, while AVANS and +BES stay where they were.
    EXPECT_EQ(r.templateCaption(QStringLiteral("İŞ RİSKİ/\nAVANS\n+BES")), QStringLiteral("Tehlike/\nAVANS\n+BES"));
}

TEST_F(SettingsTest, RestoringExtraWageLeavesWorkRiskCaptions)
{
    RelabelService& r = RelabelService::instance();
    // Both switches are on, so both names are in force before one of them is taken back.
    r.ilaveAyarla(QStringLiteral("Prim"), true, QStringLiteral("Tehlike"), true);
    EXPECT_EQ(r.text(QStringLiteral("ozluk.Label80")), QStringLiteral("Prim Günlük Ücrettenmi (E/H)"));
    EXPECT_EQ(r.postingChoices().mid(0, 3), (QStringList{"Prim", "Tehlike", "Ücret Tutarını"}));
    // ilaveCheck off, isriskiCheck on: an "Uygula" click restores only the extra wage.
    r.ilaveGeriAyarla(false, true);
    EXPECT_EQ(r.text(QStringLiteral("ozluk.Label80")), QStringLiteral("İlave Ücret Günlük Ücrettenmi (E/H)"));
    // A null string means that there is no replacement, which differs from a replacement with
    // empty text.
    EXPECT_TRUE(r.templateCaption(QStringLiteral("İLAVE ÜCR.")).isNull()); // the template's own caption
    // The work risk captions have to survive the restore, in windows as well as in templates.
    EXPECT_EQ(r.text(QStringLiteral("ozluk.Label70")), QStringLiteral("Tehlike"));
    EXPECT_EQ(r.templateCaption(QStringLiteral("İŞ RİSKİ")), QStringLiteral("Tehlike"));
    EXPECT_EQ(r.postingChoices().size(), 9);
    // The posting choices behave differently from the captions: after the restore the second
    // choice reads İş Riski Tutarını again, although the work risk caption is still Tehlike.
    EXPECT_EQ(r.postingChoices().mid(0, 2), (QStringList{"İlave Ücreti", "İş Riski Tutarını"}));
}

// ---- the window ----

// A radio button takes a click on its indicator.
void clickRadio(QRadioButton* r)
{
    // Without a position QTest clicks the middle of the widget, which on a wide button can lie
    // beyond its text. The point given is 8 pixels from the left edge and at half the height.
    QTest::mouseClick(r, Qt::LeftButton, {}, QPoint(8, r->height() / 2));
}

TEST_F(SettingsTest, StartingWithMunicipalNamesRelabelsEarlierWindows)
{
    // The X is too short to count as a name, so the extra wage keeps its default, while Tehlike is
    // long enough and has its switch on.
    writeApr({{"ekyrd", "E"}, {"ilaveucret", "X"}, {"isriski", "Tehlike"}, {"isriskichek", "E"}});
    WindowRegistry::add(5, QStringLiteral("genelbilf"), [] {
        auto* w = new QWidget;
        for (const char* n : {"Label37", "Label84", "Label108"}) {
            // Every label starts as a question mark, so one that still shows it later has not been
            // written to.
            auto* l = new QLabel(QStringLiteral("?"), w);
            l->setObjectName(QString::fromLatin1(n));
        }
        return w;
    });
    // Comes after genelbilf both in its number and in the order of registration, so that the rates
    // window is the earlier of the two.
    WindowRegistry::add(28, QStringLiteral("ayarlarF"), [] { return new TayarlarF; });
    WindowRegistry::createAll();
    QWidget* rates = WindowRegistry::find(QStringLiteral("genelbilf"));
    // Reads the caption afresh on each call. The name has to be one of the three made above,
    // because the pointer from findChild is used without a check.
    auto label = [rates](const char* n) { return rates->findChild<QLabel*>(QString::fromLatin1(n))->text(); };
    EXPECT_EQ(label("Label37"), QStringLiteral("A.H.Z"));
    // Lojman comes from the municipal names switched on by ekyrd. Tehlike is already in the file
    // but is not applied at the start.
    EXPECT_EQ(label("Label84"), QStringLiteral("Lojman")); // the names wait for a save
    EXPECT_EQ(label("Label108"), QStringLiteral("?"));

    auto* w = WindowRegistry::get<TayarlarF>(QStringLiteral("ayarlarF"));
    EXPECT_EQ(w->findChild<QLineEdit*>(QStringLiteral("ilaveadEdit"))->text(), QStringLiteral("İlave"));
    EXPECT_TRUE(w->findChild<QCheckBox*>(QStringLiteral("ekyardimBox"))->isChecked());

    // Has to be in place before the click, since the save ends in a message that the test reads
    // back.
    ScopedScriptedPrompter p;
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("JvXPButton1")), Qt::LeftButton);
    // The controls still hold what was loaded, so there is nothing to write. The click applies the
    // names to the other windows all the same, which moves Label84 from Lojman to Tehlike.
    EXPECT_EQ(p->lastText(), kMsgCalendarMonth + QStringLiteral("\n\rDeğişen ayar olmadığından dosyaya bir şey yazılmadı."));
    EXPECT_EQ(label("Label84"), QStringLiteral("Tehlike"));
    // The extra wage is not ticked, so the question mark gives way to the default caption and not
    // to a name from the file.
    EXPECT_EQ(label("Label108"), QStringLiteral("İlave Ücret"));

    // Works on the click itself, without a save: taking the tick off turns A.H.Z back into Aile
    // Yardımı.
    w->findChild<QCheckBox*>(QStringLiteral("ekyardimBox"))->click();
    EXPECT_EQ(label("Label37"), QStringLiteral("Aile Yardımı"));
    // A picture of the window for looking at; no check depends on it.
    w->grab().save(Paths::data(QStringLiteral("TayarlarF.png")));
}

TEST_F(SettingsTest, DayOptionEnablesTheDayAndSavesIt)
{
    TayarlarF w;
    auto* box = w.findChild<QCheckBox*>(QStringLiteral("gunBox"));
    auto* day = w.findChild<QLineEdit*>(QStringLiteral("gunEdit"));
    // With no file the window opens on the first option, where neither the tick nor the day can be
    // changed.
    EXPECT_FALSE(box->isEnabled());
    EXPECT_FALSE(day->isEnabled());
    w.show();
    clickRadio(w.findChild<QRadioButton*>(QStringLiteral("yazayar1")));
    // Choosing the second option both sets the tick and opens the day for typing.
    EXPECT_TRUE(box->isChecked());
    EXPECT_TRUE(day->isEnabled());
    // A letter is kept as typed and refused by the box's name: nothing is saved, and the
    // program goes on with the day it had.
    ScopedScriptedPrompter p;
    // Selecting first makes the typed keys replace the old day; otherwise they would be added to
    // it.
    day->selectAll();
    QTest::keyClicks(day, QStringLiteral("1x5"));
    EXPECT_EQ(day->text(), QStringLiteral("1x5"));
    // The letter must not simply be dropped, which would turn 1x5 into a valid 15.
    EXPECT_NE(workingSettings().periodStartDay(), 15);
    w.JvXPButton1Click();
    EXPECT_TRUE(p->lastText().contains(QStringLiteral("\"Ayın Hesaplama Günü\""))) << p->lastText().toStdString();
    // An empty answer means that the key was not written, so the refused save left no day behind.
    EXPECT_TRUE(IniFile(WorkingSettings::path()).readString(kSection, QStringLiteral("gun")).isEmpty());

    day->selectAll();
    QTest::keyClicks(day, QStringLiteral("15"));
    EXPECT_EQ(day->text(), QStringLiteral("15"));
    EXPECT_EQ(workingSettings().periodStartDay(), 15); // the program follows the controls
    w.JvXPButton1Click();
    // The message has two parts: the sentence for the chosen option and, after the line break, the
    // settings that changed with their new values. Three are listed here because the option, the
    // day and the tick all differ from the defaults the window opened with.
    EXPECT_EQ(p->lastText(), QStringLiteral("Bordro Her Ayın 15.nci Günü Esas Alınarak Hesaplanacaktır.\n\rSaklanan ayarlar: "
                                            "Bordro Hesaplama Seçenekleri: \"Ayın Aşağıdaki Gününde Aylık Hesapla\"; "
                                            "Ayın Hesaplama Günü: \"15\"; Ayın Hesaplama Günü Uygula: işaretli."));
    const IniFile ini(WorkingSettings::path());
    EXPECT_EQ(ini.readString(kSection, QStringLiteral("secenek")), QStringLiteral("1"));
    EXPECT_EQ(ini.readString(kSection, QStringLiteral("gun")), QStringLiteral("15"));

    // The first item turns the day off again.
    clickRadio(w.findChild<QRadioButton*>(QStringLiteral("yazayar0")));
    EXPECT_EQ(day->text(), QStringLiteral("0"));
    EXPECT_FALSE(box->isChecked());
    // No save has taken place since the click, so this shows the running settings following the
    // controls while the file still holds day 15.
    EXPECT_FALSE(workingSettings().periodStartDay());
}

// The day option with day 25 typed and "Ayın Hesaplama Günü Uygula" unticked: the file gives back
// no day, and the save says and the box shows just that, never the day typed as saved.
TEST_F(SettingsTest, ADayNotAppliedIsSaidAndShownAsTheFileGivesItBack)
{
    TayarlarF w;
    w.show();
    clickRadio(w.findChild<QRadioButton*>(QStringLiteral("yazayar1")));
    auto* box = w.findChild<QCheckBox*>(QStringLiteral("gunBox"));
    auto* day = w.findChild<QLineEdit*>(QStringLiteral("gunEdit"));
    // The second option has just set the tick, so this click takes it off again.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    // An assertion that stops the test, because the rest means nothing while the day still
    // applies.
    ASSERT_FALSE(box->isChecked());
    day->setFocus();
    day->selectAll();
    QTest::keyClicks(day, QStringLiteral("25"));
    ScopedScriptedPrompter p;
    w.JvXPButton1Click();
    // Loaded afresh from the file, so the checks compare the window with what was stored and not
    // with itself.
    const WorkingSettings stored = WorkingSettings::load();
    EXPECT_TRUE(p->lastText().startsWith(QStringLiteral("\"Ayın Hesaplama Günü Uygula\" işaretli olmadığından")))
        << p->lastText().toStdString();
    EXPECT_FALSE(p->lastText().contains(QStringLiteral("\"25\""))) << p->lastText().toStdString();
    // The box goes from the typed 25 to the 0 that loading gives whenever the tick is off.
    EXPECT_EQ(day->text(), stored.dayText);
    EXPECT_FALSE(stored.periodStartDay());
    EXPECT_EQ(stored.option, WorkingSettings::DayOfMonth);
}

TEST_F(SettingsTest, PieceRateSavesWithItsMessageAndBadDayIsRefused)
{
    TayarlarF w;
    w.show();
    clickRadio(w.findChild<QRadioButton*>(QStringLiteral("yazayar1")));
    auto* day = w.findChild<QLineEdit*>(QStringLiteral("gunEdit"));
    // setText() puts the number in without any key events, so it is left to the save to refuse 45
    // as a day.
    day->setText(QStringLiteral("45"));
    ScopedScriptedPrompter p;
    w.JvXPButton1Click();
    EXPECT_EQ(p->lastText(), kMsgBadDay);
    // SetUp removed the file, so its absence shows that the day is checked before anything is
    // written.
    EXPECT_FALSE(QFile::exists(WorkingSettings::path()));

    day->setText(QStringLiteral("10"));
    clickRadio(w.findChild<QRadioButton*>(QStringLiteral("yazayar2")));
    EXPECT_TRUE(day->isEnabled()); // the third item changes no other control
    w.JvXPButton1Click();
    // Only the start is compared, because other changed settings may follow the option in the
    // list.
    EXPECT_TRUE(p->lastText().startsWith(kMsgPieceRate + QStringLiteral("\n\rSaklanan ayarlar: Bordro Hesaplama Seçenekleri: "
                                                                        "\"Parça Başı Ücret Uygula\"")))
        << p->lastText().toStdString();
}

// The names typed by keys: a name the file would not read back (one letter, none) or one longer
// than its box takes is kept in the box and refused by its name, nothing of it written; a name
// taken is stored as typed, shown again as the file reads it, and the message names every
// setting the save changed.
TEST_F(SettingsTest, ItemNamesAreStoredAsTypedOrRefusedByNameAndTheSaveNamesWhatItChanged)
{
    TayarlarF w;
    w.show();
    struct Case {
        const char* box;
        // The caption under which the message is expected to name the box.
        const char* caption;
        const char* typed;
        // Tells whether the save should store the typed name or refuse it.
        bool taken;
    };
    // The rows run in turn on the same window. Counted in characters, the extra wage name is
    // refused at 16, the work risk name is refused at 24 and taken at 15, and the garnishment name
    // is refused at 21 and taken at 19. Ek shows that two letters are enough.
    const Case cases[] = {{"ilaveadEdit", "İlave Ücret Yeni Adı", "E", false},
                          {"ilaveadEdit", "İlave Ücret Yeni Adı", "", false},
                          {"ilaveadEdit", "İlave Ücret Yeni Adı", "Yol Ücreti Farkı", false},
                          {"isriskiadEdit", "İş Riski Ücr. Yeni Adı", "123456789012345678901234", false},
                          {"NafakaDigerEdit", "Nafaka/İcra Kesintisi Yeni Adı", "Nafaka İcra Kesintisi", false},
                          {"ilaveadEdit", "İlave Ücret Yeni Adı", "Ek", true},
                          {"isriskiadEdit", "İş Riski Ücr. Yeni Adı", "Yol Ücreti Fark", true},
                          {"NafakaDigerEdit", "Nafaka/İcra Kesintisi Yeni Adı", "Nafaka İcra Kesinti", true}};
    ScopedScriptedPrompter p;
    for (const Case& c : cases) {
        auto* box = w.findChild<QLineEdit*>(QString::fromLatin1(c.box));
        ASSERT_TRUE(box) << c.box;
        const QString typed = QString::fromUtf8(c.typed);
        const QString before = box->text();
        // A snapshot of the stored settings, compared again after a refusal to show that not even
        // part of a refused save was written.
        const QByteArray fileBefore = IniFile(WorkingSettings::path()).toBytes();
        box->setFocus();
        box->selectAll();
        // Needed for the row that types nothing: without it the selected old name would stay in
        // the box and be saved as valid.
        QTest::keyClick(box, Qt::Key_Delete);
        for (const QChar ch : typed) { // a letter beyond ASCII as the key that writes it
            // The letter travels as the event's text while the key code stays unknown, so İ or ı
            // does not depend on a keyboard layout.
            QTest::sendKeyEvent(QTest::Press, box, Qt::Key_unknown, QString(ch), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, box, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        }
        EXPECT_EQ(box->text(), typed) << c.typed;
        p->clear();
        w.JvXPButton1Click();
        // Joining every text since clear() keeps the checks independent of how many messages one
        // save shows.
        const QString said = p->texts().join(u' ');
        if (!c.taken) {
            EXPECT_TRUE(said.contains(u'"' + QString::fromUtf8(c.caption) + u'"')) << c.typed << ": " << said.toStdString();
            EXPECT_EQ(IniFile(WorkingSettings::path()).toBytes(), fileBefore) << c.typed;
            EXPECT_EQ(box->text(), typed) << c.typed << ": kept for mending";
            // Puts the last good name back; a refused one left in its box would make the saves of
            // the following rows fail too.
            box->setText(before);
            continue;
        }
        EXPECT_EQ(box->text(), typed) << c.typed << ": shown again as the file reads it";
        const WorkingSettings stored = WorkingSettings::load();
        // The row does not say which field its box fills, so a match in one of the three is
        // enough.
        EXPECT_TRUE(stored.extraWageName == typed || stored.workRiskName == typed || stored.garnishmentName == typed) << c.typed;
        EXPECT_TRUE(said.contains(QString::fromUtf8(c.caption) + QStringLiteral(": \"") + typed + u'"')) << said.toStdString();
    }
    // The "Uygula" boxes are named with their state.
    w.findChild<QCheckBox*>(QStringLiteral("ilaveCheck"))->click();
    p->clear();
    w.JvXPButton1Click();
    // The names from the loop are already in the file, so the tick is the only setting left that
    // differs.
    EXPECT_EQ(p->lastText(), kMsgCalendarMonth + QStringLiteral("\n\rSaklanan ayarlar: İlave Ücret Uygula: işaretli."));
    EXPECT_TRUE(WorkingSettings::load().extraWageApplies);
}

} // namespace
