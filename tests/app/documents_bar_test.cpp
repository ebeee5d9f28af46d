// The assembled program's "Evraklar" bar and the personnel card's notes, as a clerk meets them:
// each form opens the report layer's preview with its title and the company as employer, a law
// text without its PDF says where the official text is, the card explains the incentive months.
#include "app/program.h"
#include "common/connections.h"
#include "common/database.h"
#include "common/paths.h"
#include "common/prompter.h"
#include "common/secrets.h"
#include "common/session.h"
#include "personnel/Tozluk.h"
#include "reporting/report_preview.h"
#include "shell/TfrmMain.h"
#include "shell/login.h"
#include "shell/task_bars.h"
#include "shell/users.h"
#include "shell/windows.h"

#include "assembled_program.h"
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <optional>

namespace velmora::test {
namespace {

// Each test gets its own temporary home folder, a freshly assembled program with the registered
// windows made, and a visible main window, but no login. A test that needs a company calls logIn()
// itself.
class AssembledProgram : public ::testing::Test {
protected:
    QTemporaryDir home;
    ScopedScriptedPrompter prompts;
    // Not owned here: SetUp looks it up in the window registry, and it stays null until then.
    TfrmMain* main = nullptr;

    void SetUp() override
    {
        startAssembledProgram(home.path());
        // A fatal assertion inside a called function returns from that function only, so SetUp has
        // to check for it and stop by itself.
        if (HasFatalFailure())
            return;
        shell::WindowRegistry::createAll();
        main = shell::WindowRegistry::get<TfrmMain>(QStringLiteral("frmMain"));
        ASSERT_TRUE(main);
        main->show();
    }

    void TearDown() override
    {
        main->closeWithoutAsking = true;
        takeProgramApart();
        // The session outlives the fixture object, so a login left in it would reach the next
        // test.
        session().resetForTests();
    }

    // Searches the whole widget tree below the main window. The result is null unless both the
    // object name and the type W match.
    template <class W> W* mainChild(const char* name) { return main->findChild<W*>(QString::fromLatin1(name)); }

    // A registered company with its address, logged in for 2025.
    void logIn()
    {
        shell::UserStore(connections().db(Conn::Genel)).addUser(QStringLiteral("ali"), QStringLiteral("gizli"));
        const QString code = QStringLiteral("ABC");
        const QString name = QStringLiteral("Çorlu Örme Tekstil Ltd. Şti.");
        exec(connections().db(Conn::Genel), QStringLiteral("INSERT INTO firmalar (kodu, firmaadi, vergiozel) VALUES (?, ?, 'H')"),
             {code, name});
        // The company stands in two places: its code and name in the shared registry, and its own
        // file, which also holds the address. Both are written before the login is tried.
        createDatabaseFile(companyDbPath(code), DbKind::Company);
        {
            // The inner block ends this connection's life before the login below opens the
            // company.
            ScopedDatabase db(companyDbPath(code));
            exec(db.db(),
                 QStringLiteral("INSERT INTO firmalar (kodu, firmaadi, adres, ilce, il, vergiozel) VALUES (?, ?, ?, ?, ?, 'H')"),
                 {code, name, QStringLiteral("Şehitler Cad. 14"), QStringLiteral("Çorlu"), QStringLiteral("Tekirdağ")});
        }
        mainChild<QLineEdit>("firmaedit")->setText(code);
        mainChild<QLineEdit>("yiliedit")->setText(QStringLiteral("2025"));
        mainChild<QLineEdit>("Password")->setText(QStringLiteral("gizli"));
        // The answer has to be queued before the click, because the question comes up while the
        // click is still being handled.
        prompts->queueAnswer(Answer::Yes); // the working year's months are made on the first login
        QTest::mouseClick(mainChild<QPushButton>("OKBtn"), Qt::LeftButton);
        // Drops the messages and any unused answer of the login, so that the tests see only what
        // their own clicks said.
        prompts->clear();
        ASSERT_TRUE(session().isLoggedIn());
    }

    // Counts from 0: in the tests below 0 and 1 are the law texts and 2 to 7 the forms.
    QPushButton* barItem(int n) { return main->taskBars()->item(QStringLiteral("JvXPBar3Items%1").arg(n)); }
};

// Copied out of the preview because the window is closed before the test looks at it. The texts
// are those of the first page only, while the page count covers the whole document.
struct SeenPreview {
    QString title;
    QStringList texts;
    int pages = 0;
};

// Clicks the item and catches the report layer's preview it opens (a modal window), closing it.
std::optional<SeenPreview> previewOfClick(QPushButton* item)
{
    // Stays empty when the click opens no preview, which is the result the law text test expects.
    std::optional<SeenPreview> seen;
    QTimer poll;
    poll.setInterval(10);
    // A modal window keeps click() from returning, but its own event loop still fires this timer,
    // so the preview can be read and closed from here.
    QObject::connect(&poll, &QTimer::timeout, [&seen] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<reporting::ReportPreview*>(w); p && p->isVisible()) {
                // Everything needed is read before reject(), which ends the modal loop and lets
                // click() return.
                seen = SeenPreview{p->windowTitle(), p->document().pageTexts(0), int(p->document().pages.size())};
                p->reject();
            }
    });
    poll.start();
    item->click();
    poll.stop();
    return seen;
}

TEST_F(AssembledProgram, EachEvraklarFormOpensThePreviewWithItsTitleAndTheCompany)
{
    logIn();
    // The caption is checked twice, as the button's text and as the end of the preview's title.
    // The heading is looked for on the page.
    struct Form { int item; const char* caption; const char* heading; };
    const Form forms[] = {{2, "Belirli Süreli İş Sözleşmesi", "BELİRLİ SÜRELİ İŞ SÖZLEŞMESİ"},
                          {3, "Belirsiz Süreli İş Sözleşmesi", "BELİRSİZ SÜRELİ İŞ SÖZLEŞMESİ"},
                          {4, "İşçiye Fesih Bildirimi", "İŞ SÖZLEŞMESİNİN FESHİ BİLDİRİMİ"},
                          {5, "Yıllık İzin Talep Formu", "YILLIK ÜCRETLİ İZİN TALEP FORMU"},
                          {6, "İşçiye Verilen Hizmet Belgesi", "HİZMET BELGESİ"},
                          {7, "İşe Başvuru Formu", "İŞE BAŞVURU FORMU"}};
    for (const Form& f : forms) {
        const QString caption = QString::fromUtf8(f.caption);
        QPushButton* item = barItem(f.item);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->text(), caption);
        // A click on a disabled button does nothing, so without this check the failure would be
        // reported as a missing preview.
        ASSERT_TRUE(item->isEnabled()) << f.caption;
        const auto preview = previewOfClick(item);
        ASSERT_TRUE(preview) << f.caption << ": no preview; said " << prompts->texts().join(u'|').toStdString();
        EXPECT_EQ(preview->title, QStringLiteral("Rapor Önizleme - ") + caption);
        EXPECT_EQ(preview->pages, 1) << f.caption;
        // The match is against whole entries of the list: a heading that is only part of a longer
        // text does not count.
        EXPECT_TRUE(preview->texts.contains(QString::fromUtf8(f.heading))) << f.caption;
        EXPECT_TRUE(preview->texts.contains(QStringLiteral("Çorlu Örme Tekstil Ltd. Şti."))) << f.caption;
    }
    EXPECT_TRUE(prompts->texts().isEmpty()) << prompts->texts().join(u'|').toStdString();
}

TEST_F(AssembledProgram, ALawTextWithoutItsPdfSaysWhereTheOfficialTextIs)
{
    QTemporaryDir program; // a program folder whose docs/ holds no law text
    logIn();
    // Set only after the login, so start-up and login do not run against the empty folder.
    qputenv("VELMORA_PROGRAM", program.path().toLocal8Bit());
    for (int n : {0, 1}) {
        // Cleared for each item, so the count of one below covers this click's message alone.
        prompts->clear();
        QPushButton* item = barItem(n);
        ASSERT_TRUE(item && item->isEnabled()) << n;
        // Should a preview open after all, the helper closes it and the test fails here instead of
        // hanging in the modal window.
        EXPECT_FALSE(previewOfClick(item)) << n;
        ASSERT_EQ(prompts->texts().size(), 1) << n;
        const QString said = prompts->lastText();
        EXPECT_TRUE(said.startsWith(n == 0 ? QStringLiteral("5510 sayılı ") : QStringLiteral("4857 sayılı "))) << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("mevzuat.gov.tr"))) << said.toStdString();
    }
    // The variable belongs to the whole process and names a folder that is deleted when this test
    // ends.
    qunsetenv("VELMORA_PROGRAM");
    EXPECT_EQ(barItem(0)->text(), QStringLiteral("5510 SGK Tüm Kanun Metni"));
    EXPECT_EQ(barItem(1)->text(), QStringLiteral("4857 İş Kanunu Tüm Metni"));
}

// The card's tab "BES/İcra/Teşvik" asks the incentive question and shows how the months are
// written; the card's other explanatory notes stand where the user fills the fields.
TEST_F(AssembledProgram, TheCardShowsTheIncentiveHeadingAndItsNotes)
{
    // No login is made here: the card, its tabs and its labels are there once the windows are
    // created.
    auto* card = shell::WindowRegistry::get<Tozluk>(QStringLiteral("ozluk"));
    ASSERT_TRUE(card);
    auto* tabs = card->findChild<QTabWidget*>(QStringLiteral("detaySekmeleri"));
    ASSERT_TRUE(tabs);
    QWidget* incentiveTab = nullptr;
    QWidget* otherTab = nullptr;
    for (int i = 0; i < tabs->count(); ++i) {
        // The pages are found by caption, so the order of the tabs does not matter. A caption not
        // found leaves its pointer null for the assertion below.
        if (tabs->tabText(i) == QStringLiteral("BES/İcra/Teşvik"))
            incentiveTab = tabs->widget(i);
        if (tabs->tabText(i) == QStringLiteral("Diğer Ayar/Ücret"))
            otherTab = tabs->widget(i);
    }
    ASSERT_TRUE(incentiveTab && otherTab);
    const auto textOf = [](QWidget* tab, const char* name) {
        auto* l = tab->findChild<QLabel*>(QString::fromLatin1(name));
        // A missing label gives a text that matches no expectation, so it shows as an ordinary
        // mismatch, not a null access.
        return l ? l->text() : QStringLiteral("<none>");
    };
    EXPECT_EQ(textOf(incentiveTab, "tesvikBaslik"), QStringLiteral("Personel Teşvik Kanunundan Faydalanıyormu?"));
    EXPECT_EQ(textOf(incentiveTab, "tesvikBaslaNot"),
              QStringLiteral("Örnek: 2020 yılı için, Ocak ayı \"202001\", Aralık ayı \"202012\" olarak yazılacak"));
    EXPECT_EQ(textOf(incentiveTab, "tesvikAyNot"), QStringLiteral("Örnek: 12 ay ise \"12\", 18 ay ise \"18\" yazılacak"));
    EXPECT_EQ(textOf(otherTab, "mesaiCarpaniBaslik"), QStringLiteral("Fazla Mesai Çarpanı"));

    // Each note stands under the field it explains, the heading above the incentive's law.
    const auto y = [card](QWidget* w) { return w->mapTo(card, QPoint(0, 0)).y(); };
    // Positions mean something only after layout, so the card is shown, the tab made current and
    // the pending events handled before measuring.
    card->show();
    tabs->setCurrentWidget(incentiveTab);
    QApplication::processEvents();
    QWidget* law = incentiveTab->findChild<QWidget*>(QStringLiteral("tesvik_kanun"));
    QWidget* start = incentiveTab->findChild<QWidget*>(QStringLiteral("tesvik_basla_yilay"));
    QWidget* months = incentiveTab->findChild<QWidget*>(QStringLiteral("tesvik_toplam_ay"));
    ASSERT_TRUE(law && start && months);
    // From top to bottom the checks require the heading above the law field, and then the start
    // month, its note, the number of months and its note.
    EXPECT_LT(y(incentiveTab->findChild<QLabel*>(QStringLiteral("tesvikBaslik"))), y(law));
    EXPECT_GT(y(incentiveTab->findChild<QLabel*>(QStringLiteral("tesvikBaslaNot"))), y(start));
    EXPECT_LT(y(incentiveTab->findChild<QLabel*>(QStringLiteral("tesvikBaslaNot"))), y(months));
    EXPECT_GT(y(incentiveTab->findChild<QLabel*>(QStringLiteral("tesvikAyNot"))), y(months));
    card->hide();

    // The quick-entry strip's captions.
    QStringList captions;
    // Takes the labels at every depth of the card, whichever tab they are on.
    for (auto* l : card->findChildren<QLabel*>())
        captions << l->text();
    // The spaces before the colons are part of the captions, as the comparison is exact.
    for (const char* c : {"Adı    :", "Soyadı  :", "Giriş Tarihi :", "Çıkış Tarihi :"})
        EXPECT_TRUE(captions.contains(QString::fromUtf8(c))) << c;
}

} // namespace
} // namespace velmora::test
