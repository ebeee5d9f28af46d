// The person a clerk picks, by a click or by the keys, in any window that shows the shared
// personnel list, is the one the form of that window holds and the one the next window shows:
// the card opened by "Detaylı Giriş", the SGK pages of the main window's task bar. Driven by
// real mouse and key events on a company full of data, after a fresh login.
#include "common/session.h"
#include "leave/leave_schema.h"
#include "personnel/Tozluk.h"
#include "sgk/sgk_page.h"
#include "shell/TfrmMain.h"
#include "shell/login.h"
#include "shell/task_bars.h"
#include "shell/windows.h"

#include "assembled_program.h"
#include "full_company.h"
#include "grid_clicks.h"
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace velmora::test {
namespace {

class PickedPerson : public ProgramWalk {
protected:
    void SetUp() override
    {
        startWalk({QStringLiteral("A")});
        if (HasFatalFailure())
            return;
        // The SGK pages fail at once: no network in a test.
        sgk::SgkSites nowhere;
        nowhere.declarations = QUrl(QStringLiteral("http://127.0.0.1:1"));
        nowhere.applications = QUrl(QStringLiteral("http://127.0.0.1:1"));
        sgk::setSgkSitesForTests(nowhere);
        logInto(QStringLiteral("A"));
        shell::Login::changeMonth(WorkingPeriod(2024, 1));
        fillCompanyWithPersons(session().period());
        // Logged in again: every window of this test is made fresh, on the full files.
        logInto(QStringLiteral("A"));
        shell::Login::changeMonth(WorkingPeriod(2024, 1));
        main = shell::WindowRegistry::get<TfrmMain>(QStringLiteral("frmMain"));
        ASSERT_TRUE(main);
        main->showMaximized();
    }
    void TearDown() override
    {
        sgk::setSgkSitesForTests(std::nullopt);
        ProgramWalk::TearDown();
    }

    // Presses the item of the main window's task bars with this caption; the window of
    // `instance` it opens.
    QWidget* openFromTaskBar(const QString& caption, const char* instance)
    {
        for (shell::XpBar* bar : main->taskBars()->bars())
            for (QPushButton* item : bar->items())
                if (item->text() == caption) {
                    item->click();
                    QCoreApplication::processEvents();
                    QWidget* w = shell::WindowRegistry::existing(QString::fromLatin1(instance));
                    EXPECT_TRUE(w && w->isVisible()) << caption.toStdString();
                    return w;
                }
        ADD_FAILURE() << "no task-bar item " << caption.toStdString();
        return nullptr;
    }

    static QTableView* personList(QWidget* window)
    {
        auto* grid = window ? window->findChild<QTableView*>(QStringLiteral("ozlukizle")) : nullptr;
        EXPECT_NE(grid, nullptr) << (window ? window->objectName().toStdString() : "no window");
        return grid;
    }
    // The code of the person the list highlights.
    static QString highlighted(QTableView* grid)
    {
        const QModelIndex at = grid->currentIndex();
        return at.sibling(at.row(), columnOf(grid, QStringLiteral("pkod"))).data().toString();
    }
    static QString box(QWidget* window, const char* name)
    {
        auto* e = window->findChild<QLineEdit*>(QString::fromLatin1(name));
        EXPECT_NE(e, nullptr) << name;
        return e ? e->text() : QString();
    }

    TfrmMain* main = nullptr;
};

TEST_F(PickedPerson, DetailedEntryOfTheListWindowOpensTheCardOnThePersonClicked)
{
    QWidget* list = openFromTaskBar(QStringLiteral("Personel Raporu"), "ozlukraporF");
    ASSERT_TRUE(list);
    QTableView* grid = personList(list);
    ASSERT_TRUE(grid);
    for (const char* field : {"adi", "soyadi", "tckimlik"}) {
        clickCell(grid, rowOf(grid, QStringLiteral("P002")), columnOf(grid, QString::fromLatin1(field)));
        ASSERT_EQ(highlighted(grid), QStringLiteral("P002")) << field;
        QTest::mouseClick(list->findChild<QPushButton*>(QStringLiteral("JvXPButton4")), Qt::LeftButton);
        auto* card = shell::WindowRegistry::getExisting<Tozluk>(QStringLiteral("ozluk"));
        ASSERT_TRUE(card);
        EXPECT_TRUE(card->isVisible());
        EXPECT_EQ(card->row().pkod(), QStringLiteral("P002")) << "after a click on " << field;
        EXPECT_EQ(box(card, "adi"), QStringLiteral("Elif")) << field;
        // Back to the list for the next column, the card on someone else.
        card->showPerson(card->listedPids().first());
        card->hide();
        list = openFromTaskBar(QStringLiteral("Personel Raporu"), "ozlukraporF");
        grid = personList(list);
        ASSERT_TRUE(grid);
    }
}

// A key that moves the list of the leave window or of the unions window moves the person of its
// form with it; so does a click.
struct KeyCase {
    const char* name;
    QList<int> keys; // pressed one after the other on the grid that has the focus
};

class PickedByKeys : public PickedPerson, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(PickedByKeys, TheLeaveFormAndTheUnionMemberFollowTheHighlightedPerson)
{
    const KeyCase& c = GetParam();
    for (const auto& [item, instance] : {std::pair{"Personel Günlük İzin Takip", "izintakipF"}, std::pair{"Sendika İşlemleri", "sendikaF"}}) {
        const char* codeBox = "koduEdit";
        QWidget* w = openFromTaskBar(QString::fromUtf8(item), instance);
        ASSERT_TRUE(w);
        QTableView* grid = personList(w);
        ASSERT_TRUE(grid);
        clickCell(grid, rowOf(grid, QStringLiteral("P002")), firstShownColumn(grid));
        ASSERT_EQ(box(w, codeBox), QStringLiteral("P002")) << item << ": a click on Elif";
        for (int key : c.keys) {
            QWidget* focus = QApplication::focusWidget();
            ASSERT_TRUE(focus && (focus == grid || grid->isAncestorOf(focus))) << item;
            QTest::keyClick(focus, Qt::Key(key));
            EXPECT_EQ(box(w, codeBox), highlighted(grid)) << item << ", " << c.name;
        }
        EXPECT_NE(highlighted(grid), QStringLiteral("P002")) << item << ", " << c.name;
        w->hide();
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, PickedByKeys,
                         ::testing::Values(KeyCase{"Down", {Qt::Key_Down}}, KeyCase{"Enter", {Qt::Key_Return}},
                                           KeyCase{"PageDown", {Qt::Key_PageDown}},
                                           KeyCase{"DownDownUp", {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up}},
                                           KeyCase{"Letter", {Qt::Key_M}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PickedPerson, TheLeaveSavedAfterAKeyGoesToTheHighlightedPerson)
{
    QWidget* w = openFromTaskBar(QStringLiteral("Personel Günlük İzin Takip"), "izintakipF");
    ASSERT_TRUE(w);
    QTableView* grid = personList(w);
    ASSERT_TRUE(grid);
    clickCell(grid, rowOf(grid, QStringLiteral("P002")), firstShownColumn(grid));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    ASSERT_EQ(highlighted(grid), QStringLiteral("P003"));
    auto* days = w->findChild<QLineEdit*>(QStringLiteral("izingunEdit"));
    ASSERT_TRUE(days);
    days->setFocus();
    QTest::keyClicks(days, QStringLiteral("1"));
    const int before = scalar(connections().db(Conn::Leave), QStringLiteral("SELECT max(izid) FROM gunluk_izin_takip")).toInt();
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("saklaBut")), Qt::LeftButton);
    const QString saved = scalar(connections().db(Conn::Leave), QStringLiteral("SELECT pkod FROM gunluk_izin_takip WHERE izid > ?"), {before})
                              .toString();
    EXPECT_EQ(saved, QStringLiteral("P003")) << prompts->texts().join(u'|').toStdString();
}

// A person clicked in any window that shows the shared list, without the card, is the person
// of the SGK pages the main window opens next.
TEST_F(PickedPerson, APersonClickedInAnyListReachesTheSgkPages)
{
    const struct {
        const char* item;
        const char* instance;
        const char* code;
    } cases[] = {{"Personel Raporu", "ozlukraporF", "P003"}, {"Personel Günlük İzin Takip", "izintakipF", "P004"},
                 {"Sendika İşlemleri", "sendikaF", "P002"}, {"Personel Kayıt İşlemleri", "ozluk", "P003"}};
    for (const auto& c : cases) {
        for (const char* page : {"SGK Hizmet Sorgulama", "Giriş Çıkış Bildirimi"}) {
            QWidget* w = openFromTaskBar(QString::fromUtf8(c.item), c.instance);
            ASSERT_TRUE(w);
            QTableView* grid = personList(w);
            ASSERT_TRUE(grid);
            const int row = rowOf(grid, QString::fromLatin1(c.code));
            ASSERT_GE(row, 0) << c.item;
            clickCell(grid, row, firstShownColumn(grid));
            w->hide();
            QWidget* sgk = openFromTaskBar(QString::fromUtf8(page), "ebeyannameF");
            ASSERT_TRUE(sgk);
            auto* line = sgk->findChild<QLineEdit*>(QStringLiteral("Edit2"));
            ASSERT_TRUE(line);
            const FixturePerson& p = fixturePersons()[QString::fromLatin1(c.code).mid(1).toInt() - 1];
            EXPECT_TRUE(line->text().contains(p.fullName())) << c.item << " -> " << page << ": " << line->text().toStdString();
            sgk->hide();
        }
    }
}

} // namespace
} // namespace velmora::test
