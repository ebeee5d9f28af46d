/*
 * Relabels live windows from the settings window and reads the captions back from the widgets
 * themselves. The fixture builds the card, the rates window and the settings window through the
 * window registry; the tests then tick boxes in the settings window and expect the other two to
 * change without another call. The relabelling service and the registry outlive a single test, so
 * both are reset before and after each one, and the settings file is removed before the card is
 * built. One test writes that file first and expects windows built afterwards to start with the
 * new names.
 */
#include "card_fixture.h"

#include "common/ini_file.h"
#include "personnel/quick_entry.h"
#include "rates/Tgenelbilf.h"
#include "rates/vergi_schema.h"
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
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

using namespace velmora;

// The working settings relabel the real rates window and the real personnel card: the allowance
// names of municipal enterprises and back, and the user's names for the extra wage and work risk.
class RelabelRealWindows : public test::Card {
protected:
    // Declared before `rates`, so it is destroyed after it: the database object goes before the
    // directory that holds Vergi.db is removed.
    QTemporaryDir ratesDir;
    std::unique_ptr<ScopedDatabase> rates;
    // Borrowed from the registry, which owns the windows; the three pointers hold only until the
    // registry is cleared.
    Tgenelbilf* genelbilf = nullptr;
    Tozluk* ozluk = nullptr;
    TayarlarF* settings = nullptr;

    void SetUp() override
    {
        // A fresh relabelling before the card is made: the card listens to the one service.
        QFile::remove(shell::WorkingSettings::path());
        shell::RelabelService::resetForTests();
        Card::SetUp();
        shell::WindowRegistry::clear();
        rates::registerRatesTables();
        rates = std::make_unique<ScopedDatabase>(ratesDir.filePath(u"Vergi.db"_qs), DbKind::Vergi,
                                                 OpenMode::CreateIfMissing);
        // The start-up order: the card and the rates window are made before the settings window.
        Tozluk* real = card.release();
        // Hands over the card the base fixture has built instead of making a second one. `card` is
        // empty from release() on, so a test that wants the base's helpers must lend it the
        // pointer for a while.
        shell::WindowRegistry::add(3, u"ozluk"_qs, [real] { return real; });
        QSqlDatabase ratesDb = rates->db();
        shell::WindowRegistry::add(5, u"genelbilf"_qs, [ratesDb] { return new Tgenelbilf(ratesDb); });
        shell::WindowRegistry::add(28, u"ayarlarF"_qs, [] { return new TayarlarF; });
        shell::WindowRegistry::createAll();
        ozluk = shell::WindowRegistry::get<Tozluk>(u"ozluk"_qs);
        genelbilf = shell::WindowRegistry::get<Tgenelbilf>(u"genelbilf"_qs);
        settings = shell::WindowRegistry::get<TayarlarF>(u"ayarlarF"_qs);
        // A fatal failure here makes GoogleTest skip the test body, so the helpers below use the
        // pointers without checking them.
        ASSERT_TRUE(ozluk && genelbilf && settings);
    }
    void TearDown() override
    {
        shell::WindowRegistry::clear(); // frees the card and the rates window
        shell::RelabelService::resetForTests();
        Card::TearDown();
    }

    // EXPECT rather than ASSERT, because ASSERT returns without a value and does not compile in a
    // function returning QString. A missing label yields an empty text and a recorded failure.
    QString rateText(const char* name)
    {
        auto* l = genelbilf->findChild<QLabel*>(QString::fromLatin1(name));
        EXPECT_NE(l, nullptr) << name;
        return l ? l->text() : QString();
    }
    // The captions read here sit on labels and on check boxes, so both are tried. qobject_cast
    // passes null through, which lets a missing widget end in the same empty text as a widget of
    // another type.
    QString cardText(const char* name)
    {
        QWidget* w = ozluk->findChild<QWidget*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        if (auto* l = qobject_cast<QLabel*>(w))
            return l->text();
        if (auto* b = qobject_cast<QCheckBox*>(w))
            return b->text();
        return {};
    }
    // click() flips the box, so the same call switches a setting on and, the next time, off.
    void clickSetting(const char* box)
    {
        settings->findChild<QCheckBox*>(QString::fromLatin1(box))->click();
    }
};

struct Caption : ::velmora::test::NamedCase {
    bool rates; // the rates window, else the card
    const char* widget;
    const char* municipal;
    const char* standard;
};

class MunicipalNames : public RelabelRealWindows, public ::testing::WithParamInterface<Caption> {};

TEST_P(MunicipalNames, ShowAndGoBack)
{
    const Caption& c = GetParam();
    auto text = [&] { return c.rates ? rateText(c.widget) : cardText(c.widget); };
    clickSetting("ekyardimBox");
    EXPECT_EQ(text(), QString::fromUtf8(c.municipal));
    clickSetting("ekyardimBox");
    EXPECT_EQ(text(), QString::fromUtf8(c.standard));
}

// For card_work_risk the name after going back is "İş Riski", while a card not yet relabelled
// shows "İş Riski Ücreti" on the same label, as the next test checks. The last column is therefore
// the name after the switch back, which can differ from the first caption.
INSTANTIATE_TEST_SUITE_P(Widgets, MunicipalNames, ::testing::Values(
    Caption{"rates_family", true, "Label37", "A.H.Z", "Aile Yardımı"},
    Caption{"rates_meal", true, "Label100", "İaş.Tut.", "Yemek Yardımı"},
    Caption{"rates_travel", true, "Label70", "Serv.Tut.", "Yol Parası"},
    Caption{"rates_fuel", true, "Label71", "B.S.Y.Z", "Yakacak Parası"},
    Caption{"rates_work_risk", true, "Label84", "Lojman", "İş Riski"},
    Caption{"card_family", false, "DBCheckBox9", "A.H.Z", "Aile Yardımı"},
    Caption{"card_meal", false, "DBCheckBox5", "İaş.Tut.", "Yemek Yardımı"},
    Caption{"card_travel", false, "DBCheckBox1", "Serv.Tut.", "Yol Parası"},
    Caption{"card_fuel", false, "DBCheckBox3", "B.S.Y.Z", "Yakacak Parası"},
    Caption{"card_work_risk", false, "Label70", "Lojman", "İş Riski"}), ::velmora::test::CaseName{});

TEST_F(RelabelRealWindows, CardBoxesShowTheirOwnCaptionAndStillBindTheirColumn)
{
    auto* family = ozluk->findChild<QCheckBox*>(u"DBCheckBox9"_qs);
    ASSERT_NE(family, nullptr);
    EXPECT_EQ(family->text(), u"Aile Yardımı"_qs);
    EXPECT_EQ(cardText("Label70"), u"İş Riski Ücreti"_qs);
    EXPECT_EQ(cardText("Label79"), u"İlave Ücret"_qs);
    EXPECT_EQ(rateText("Label108"), u"İlave Ücret"_qs);

    // Renamed, the box still stands for the family allowance of the person saved.
    clickSetting("ekyardimBox");
    // `card` and the registry both own the window from here until release(). The save result is
    // kept in a variable so that the ASSERT, which returns at once on failure, comes only after
    // release(); otherwise the card would be freed twice.
    card.reset(ozluk);
    QTest::mouseClick(child<QPushButton>("JvXPButton26"), Qt::LeftButton);
    type("adi", u"Ece"_qs);
    type("soyadi", u"Su"_qs);
    type("giris_tarihi", u"02.05.2023"_qs);
    choose("ucret_bruttenmi", u"E"_qs);
    type("aldigi_ucret_brut", u"20.002,50"_qs);
    family->click();
    const SaveResult saved = ozluk->save();
    (void)card.release(); // the registry frees the card
    ASSERT_EQ(saved, SaveResult::Saved) << prompts->lastText().toStdString();
    EXPECT_EQ(scalar(db, u"SELECT aile_yardimi FROM pers"_qs).toString(), u"E"_qs);
    EXPECT_EQ(family->text(), u"A.H.Z"_qs);
}

TEST_F(RelabelRealWindows, UserNamesOfExtraWageAndWorkRisk)
{
    auto* extra = settings->findChild<QLineEdit*>(u"ilaveadEdit"_qs);
    auto* risk = settings->findChild<QLineEdit*>(u"isriskiadEdit"_qs);
    extra->setText(u"Prim"_qs);
    risk->setText(u"Tehlike"_qs);
    clickSetting("ilaveCheck"); // "Uygula" on the extra wage
    EXPECT_EQ(cardText("Label79"), u"Prim"_qs);
    // A composed caption: the user's name is followed by a fixed ending.
    EXPECT_EQ(cardText("Label80"), u"Prim Günlük Ücrettenmi (E/H)"_qs);
    EXPECT_EQ(rateText("Label108"), u"Prim"_qs);
    ozluk->showPage(Tozluk::Page::QuickEntry);
    auto* grid = ozluk->findChild<QTableWidget*>(u"hizligir"_qs);
    const int column = quickEntryColumns().indexOf(u"ilavenetucret"_qs);
    ASSERT_NE(grid->horizontalHeaderItem(column), nullptr);
    EXPECT_EQ(grid->horizontalHeaderItem(column)->text(), u"Prim"_qs);
    EXPECT_EQ(cardText("Label70"), u"İş Riski Ücreti"_qs); // work risk not applied: standard
    EXPECT_EQ(rateText("Label84"), u"İş Riski"_qs);

    // The standard captions differ between the windows ("İş Riski Ücreti" and "İş Riski"), but the
    // user's name replaces the whole text in both.
    clickSetting("isriskiCheck");
    EXPECT_EQ(cardText("Label70"), u"Tehlike"_qs);
    EXPECT_EQ(rateText("Label84"), u"Tehlike"_qs);

    // Extra wage off, work risk on: the extra wage goes back, the work risk stays.
    clickSetting("ilaveCheck");
    EXPECT_EQ(cardText("Label79"), u"İlave Ücret"_qs);
    EXPECT_EQ(rateText("Label108"), u"İlave Ücret"_qs);
    EXPECT_EQ(grid->horizontalHeaderItem(column)->text(), u"İlave Ücret"_qs);
    EXPECT_EQ(cardText("Label70"), u"Tehlike"_qs);
}

TEST_F(RelabelRealWindows, StartingWithMunicipalNamesShowsThemAtOnce)
{
    // The windows from SetUp go first, then the service, so that nothing built before the file is
    // written takes part in the check.
    shell::WindowRegistry::clear();
    shell::RelabelService::resetForTests();
    {
        IniFile ini(shell::WorkingSettings::path());
        ini.writeString(u"BORDRO"_qs, u"ekyrd"_qs, u"E"_qs);
        ASSERT_TRUE(ini.save());
    }
    Tozluk* again = new Tozluk(db);
    shell::WindowRegistry::add(3, u"ozluk"_qs, [again] { return again; });
    QSqlDatabase ratesDb = rates->db();
    shell::WindowRegistry::add(5, u"genelbilf"_qs, [ratesDb] { return new Tgenelbilf(ratesDb); });
    shell::WindowRegistry::add(28, u"ayarlarF"_qs, [] { return new TayarlarF; });
    shell::WindowRegistry::createAll();
    // The old pointers ended with the clear() above. `settings` is not fetched again, so
    // clickSetting() must not be used from here on.
    ozluk = again;
    genelbilf = shell::WindowRegistry::get<Tgenelbilf>(u"genelbilf"_qs);
    EXPECT_EQ(cardText("DBCheckBox9"), u"A.H.Z"_qs);
    EXPECT_EQ(rateText("Label37"), u"A.H.Z"_qs);
    EXPECT_EQ(rateText("Label84"), u"Lojman"_qs);
    // Offscreen pictures of both, for looking at them by eye.
    if (!qEnvironmentVariableIsEmpty("VELMORA_GRAB_DIR")) {
        const QString dir = qEnvironmentVariable("VELMORA_GRAB_DIR");
        ozluk->findChild<QTabWidget*>(u"detaySekmeleri"_qs)->setCurrentIndex(1);
        ozluk->resize(1280, 760);
        ozluk->grab().save(dir + u"/ozluk-municipal.png"_qs);
        genelbilf->findChild<QTabWidget*>(u"PageControl1"_qs)->setCurrentIndex(2);
        genelbilf->resize(1280, 760);
        genelbilf->grab().save(dir + u"/genelbilf-municipal.png"_qs);
    }
}
