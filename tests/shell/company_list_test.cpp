/*
 * Tests sorting, filtering, searching and picking in the company list, first through
 * CompanyListQuery alone and then through the window TgirisRF. The query holds the sort field, the
 * direction and the passive switch, and turns them into SQL that runs on the shared database.
 * Window tests call makeList first and then openPicker, which sets what a pick is for and makes
 * the list ready. A pick sends the code on by that mode, to the main window's edit or to a hook.
 * The passive choice is kept in Yedekler.dan, so each list test starts without that file.
 */
#include "common/ini_file.h"
#include "shell/TgirisF.h"
#include "shell/TgirisRF.h"
#include "shell/company_list.h"
#include "shell/company_registry.h"
#include "shell_fixture.h"
#include "test_support.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

using namespace velmora;
using namespace velmora::shell;

namespace {

// ---- the title click ----

struct ClickCase : velmora::test::NamedCase {
    QStringList clicks;
    const char* field;
    const char* direction;
};

class TitleClick : public ::testing::TestWithParam<ClickCase> {};

TEST_P(TitleClick, DirectionFollowsTheLastClick)
{
    const ClickCase& c = GetParam();
    CompanyListQuery q;
    for (const QString& f : c.clicks)
        q.clickTitle(f);
    EXPECT_EQ(q.orderField, QString::fromLatin1(c.field)) << c.name;
    EXPECT_EQ(q.direction, QString::fromLatin1(c.direction)) << c.name;
}

// Every click on a listed field flips one direction that all columns share, starting from ASC. In
// DirectionIsSharedByColumns firmaadi gives DESC, then kodu gives ASC although it was never
// clicked before. In UnlistedFieldIgnored kodu gives DESC and the second text changes neither
// field nor direction; had it flipped the direction, ASC would come out.
INSTANTIATE_TEST_SUITE_P(
    Clicks, TitleClick,
    ::testing::Values(ClickCase{"NoneIsAscendingByName", {}, "firmaadi", "ASC"},
                      ClickCase{"FirstIsDescending", {"firmaadi"}, "firmaadi", "DESC"},
                      ClickCase{"SecondAscending", {"firmaadi", "firmaadi"}, "firmaadi", "ASC"},
                      ClickCase{"ThirdDescending", {"firmaadi", "firmaadi", "firmaadi"}, "firmaadi", "DESC"},
                      ClickCase{"DirectionIsSharedByColumns", {"firmaadi", "kodu"}, "kodu", "ASC"},
                      ClickCase{"UnlistedFieldIgnored", {"kodu", "sorumlu2; DROP TABLE firmalar"}, "kodu", "DESC"}),
    velmora::test::CaseName{});

// ---- the list ----

class CompanyListTest : public test::ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        registerCompanyTables();
        connections().refreshSchemas();
        // A stored "Pasifler" value would decide whether passive companies are listed; without the
        // file they are shown at the start.
        QFile::remove(Paths::data(QStringLiteral("Yedekler.dan")));
        // The statuses cover two active companies, one passive, one NULL and one empty string. The
        // rows go in out of name order, so a sorted result cannot come from the insert order.
        for (const auto& [code, name, status] :
             {std::tuple{"IST", "İSTANBUL TEKSTİL", QVariant(QStringLiteral("Aktif"))},
              std::tuple{"ANK", "ANKARA GIDA", QVariant()},
              std::tuple{"IZM", "İZMİR BOYA", QVariant(QStringLiteral("Pasif"))},
              std::tuple{"CNK", "ÇANAKKALE BALIK", QVariant(QString())},
              std::tuple{"BRS", "BURSA OTOMOTİV", QVariant(QStringLiteral("Aktif"))}})
            exec(genel(), QStringLiteral("INSERT INTO firmalar (kodu, firmaadi, bostext2) VALUES (?, ?, ?)"),
                 {QString::fromLatin1(code), QString::fromUtf8(name), status});
    }

    static QStringList names(const CompanyListQuery& q)
    {
        QSqlQuery r = exec(genel(), q.sql());
        QStringList out;
        while (r.next())
            out << r.value(QStringLiteral("firmaadi")).toString();
        return out;
    }

    static QStringList listed(const TgirisRF& w)
    {
        QStringList out;
        for (int r = 0; r < w.model()->rowCount(); ++r)
            out << w.model()->record(r).value(QStringLiteral("firmaadi")).toString();
        return out;
    }

    // The window has to be registered before createAll, which makes the registered windows; only
    // then can get return it.
    static TgirisRF* makeList()
    {
        addStubMainWindow();
        WindowRegistry::add(10, QStringLiteral("girisRF"), [] { return new TgirisRF; });
        WindowRegistry::createAll();
        return WindowRegistry::get<TgirisRF>(QStringLiteral("girisRF"));
    }
};

TEST_F(CompanyListTest, PassiveCompaniesHiddenUnlessAskedEmptyStatusCountsAsActive)
{
    CompanyListQuery q;
    // ANKARA GIDA has a NULL status and ÇANAKKALE BALIK an empty one. A plain comparison with
    // 'Pasif' would lose the NULL row, since in SQL a comparison with NULL is not true.
    EXPECT_EQ(names(q), (QStringList{QStringLiteral("ANKARA GIDA"), QStringLiteral("BURSA OTOMOTİV"),
                                     QStringLiteral("ÇANAKKALE BALIK"), QStringLiteral("İSTANBUL TEKSTİL")}));
    q.showPassive = true;
    EXPECT_EQ(names(q).size(), 5);
    EXPECT_TRUE(names(q).contains(QStringLiteral("İZMİR BOYA")));
}

TEST_F(CompanyListTest, ListNeverCarriesTheSecrets)
{
    // The result's record lists its columns even before a row is read, and indexOf gives -1 for an
    // absent one. A SELECT * on firmalar would bring both columns back.
    QSqlQuery r = exec(genel(), CompanyListQuery{}.sql());
    EXPECT_EQ(r.record().indexOf(QStringLiteral("sorumlu2")), -1);
    EXPECT_EQ(r.record().indexOf(QStringLiteral("aciklama")), -1);
}

TEST_F(CompanyListTest, TwoClicksOnTheTitleSortDescendingThenAscending)
{
    TgirisRF* w = makeList();
    TgirisRF::openPicker(CompanyPickerMode::Login);
    w->resize(700, 400);
    QHeaderView* header = w->grid()->horizontalHeader();
    const int col = 2; // "Firma Adı / Ünvanı"
    ASSERT_EQ(w->model()->headerData(col, Qt::Horizontal).toString(), QStringLiteral("Firma Adı / Ünvanı"));
    // Ten pixels into the section keeps the click off its edge, where a header takes the mouse for
    // resizing. The position is relative to the viewport, which is also the widget that receives
    // the clicks.
    const QPoint at(header->sectionViewportPosition(col) + 10, header->height() / 2);

    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    // The list starts ascending by name, so the first click already turns it to descending. İZMİR
    // comes before İSTANBUL there because Z sorts after S.
    EXPECT_EQ(listed(*w).first(), QStringLiteral("İZMİR BOYA")); // passive shown at start
    EXPECT_EQ(listed(*w).last(), QStringLiteral("ANKARA GIDA"));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(listed(*w), (QStringList{QStringLiteral("ANKARA GIDA"), QStringLiteral("BURSA OTOMOTİV"),
                                       QStringLiteral("ÇANAKKALE BALIK"), QStringLiteral("İSTANBUL TEKSTİL"),
                                       QStringLiteral("İZMİR BOYA")}));
    w->grab().save(Paths::data(QStringLiteral("TgirisRF.png")));
}

TEST_F(CompanyListTest, SearchWithTurkishCaseFindsTheDottedCapital)
{
    TgirisRF* w = makeList();
    TgirisRF::openPicker(CompanyPickerMode::Login);
    auto* find = w->findChild<QLineEdit*>(QStringLiteral("BulEdit"));
    // By the general Unicode rules İ does not fold to a plain i, so an ordinary comparison that
    // ignores case would miss İSTANBUL. The match needs Turkish case rules.
    QTest::keyClicks(find, QStringLiteral("istanbul"));
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("JvXPButton12")), Qt::LeftButton);
    EXPECT_EQ(w->currentCode(), QStringLiteral("IST"));

    // Found nowhere: every row is tried once and the list stops where it started.
    const int before = w->currentRow();
    find->setText(QStringLiteral("yok böyle"));
    w->JvXPButton12Click();
    EXPECT_EQ(w->currentRow(), before);
}

TEST_F(CompanyListTest, PickRoutesTheCodeByModeAndGoesBackToLoginMode)
{
    TgirisRF* w = makeList();
    TgirisRF::openPicker(CompanyPickerMode::Login);
    ASSERT_TRUE(w->moveTo(QStringLiteral("ANK")));
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("JvXPButton3")), Qt::LeftButton);
    auto* firma = WindowRegistry::find(QStringLiteral("frmMain"))->findChild<QLineEdit*>(QStringLiteral("firmaedit"));
    EXPECT_EQ(firma->text(), QStringLiteral("ANK"));
    EXPECT_FALSE(w->isVisible());

    QStringList copied;
    // The lambda writes to a local by reference, so the list must be declared before the hook and
    // outlive the pick.
    Hooks::add(hook::CopyPersonnelToCompany, [&](const QString& code) { copied << code; });
    TgirisRF::openPicker(CompanyPickerMode::CopyPersonnel);
    w->moveTo(QStringLiteral("BRS"));
    w->JvXPButton3Click();
    EXPECT_EQ(connections().otherCompanyCode, QStringLiteral("BRS"));
    EXPECT_EQ(copied, QStringList{QStringLiteral("BRS")});
    // A special mode lasts for one pick. If it stayed, the next ordinary login pick would go to
    // the hook and leave the main window's code unchanged.
    EXPECT_EQ(w->pickerMode(), CompanyPickerMode::Login);
    EXPECT_EQ(firma->text(), QStringLiteral("ANK"));

    QStringList payrollOther;
    Hooks::add(hook::PayrollOtherCompany, [&](const QString& code) { payrollOther << code; });
    TgirisRF::openPicker(CompanyPickerMode::PayrollOther);
    w->moveTo(QStringLiteral("BRS"));
    w->JvXPButton3Click();
    EXPECT_EQ(payrollOther, QStringList{QStringLiteral("BRS")});
    EXPECT_EQ(w->pickerMode(), CompanyPickerMode::Login);
    EXPECT_EQ(firma->text(), QStringLiteral("ANK"));
}

TEST_F(CompanyListTest, PassiveBoxIsStoredOnlyOnceTheListIsReady)
{
    TgirisRF* w = makeList();
    auto* box = w->findChild<QCheckBox*>(QStringLiteral("CheckBox3"));
    ASSERT_TRUE(box->isChecked()); // checked unless "Pasifler" is "2"
    // This click comes before openPicker: it unchecks the box but stores nothing. The state still
    // counts, so the opened list has 4 of the 5 companies. The next click checks the box and gives
    // 5, the last one unchecks it, gives 4 and leaves "2" in the file.
    box->click();
    EXPECT_FALSE(QFile::exists(Paths::data(QStringLiteral("Yedekler.dan"))));
    TgirisRF::openPicker(CompanyPickerMode::Login);
    EXPECT_EQ(listed(*w).size(), 4);
    box->click();
    EXPECT_EQ(listed(*w).size(), 5);
    box->click();
    EXPECT_EQ(listed(*w).size(), 4);
    EXPECT_EQ(IniFile(Paths::data(QStringLiteral("Yedekler.dan"))).readString(QStringLiteral("OtoYedekler"),
                                                                               QStringLiteral("Pasifler")),
              QStringLiteral("2"));
    EXPECT_FALSE(readShowPassive());
}

} // namespace
