// A digits box of the company window, the settings window and the backup panel holding a text it
// refuses, beside a valid change: Tab says the refusal (no save was made, so not that nothing was
// saved); the window's save says it again, that nothing was saved, and writes nothing; the close
// asks, and the answer that keeps the window keeps both texts.
#include "common/checked_entry.h"
#include "shell/TayarlarF.h"
#include "shell/TgirisF.h"
#include "shell/TgirisRF.h"
#include "shell/backup_panel.h"
#include "data_root_files.h"
#include "shell_fixture.h"

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace velmora;
using namespace velmora::shell;

namespace {

struct RefusedBoxCase {
    const char* name;
    const char* window;
    const char* before; // a button pressed first (a choice that opens the box), or empty
    const char* valid;  // a box given a text it takes
    const char* validText;
    const char* refused; // a digits box given "12a4"
    const char* caption; // its caption, as the messages name it
    const char* save;
    const char* close;
    Answer keep; // the answer to the close's question that keeps the window
};
void PrintTo(const RefusedBoxCase& c, std::ostream* os) { *os << c.name; }


class RefusedBoxSave : public test::ShellFixture, public ::testing::WithParamInterface<RefusedBoxCase> {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        registerCompany(QStringLiteral("A"), QStringLiteral("A Ticaret"));
        addStubMainWindow();
        WindowRegistry::add(2, QStringLiteral("girisF"), [] { return new TgirisF; });
        WindowRegistry::add(10, QStringLiteral("girisRF"), [] { return new TgirisRF; });
        WindowRegistry::add(28, QStringLiteral("ayarlarF"), [] { return new TayarlarF; });
        WindowRegistry::createAll();
    }

    static void typeInto(QWidget* w, QLineEdit* box, const QString& text)
    {
        QApplication::setActiveWindow(w);
        box->setFocus();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
};

TEST_P(RefusedBoxSave, TheSaveSaysWhatItDidNotWriteAndTheCloseAsks)
{
    const RefusedBoxCase& c = GetParam();
    QWidget* w = WindowRegistry::find(QString::fromLatin1(c.window));
    ASSERT_TRUE(w);
    if (auto* company = qobject_cast<TgirisF*>(w)) {
        ASSERT_TRUE(company->loadCompany(CompanyTable(genel()).byCode(QStringLiteral("A"))->fid));
    }
    w->show();
    if (*c.before)
        w->findChild<QAbstractButton*>(QString::fromLatin1(c.before))->click();
    auto* valid = w->findChild<QLineEdit*>(QString::fromLatin1(c.valid));
    auto* refused = w->findChild<QLineEdit*>(QString::fromLatin1(c.refused));
    ASSERT_TRUE(valid && refused);
    const QString named = u'"' + QString::fromUtf8(c.caption) + u'"';
    const QString nothingSaved = QString::fromUtf8(kNothingSavedEnding);
    const QMap<QString, QByteArray> before = test::dataRootFiles();

    ScopedScriptedPrompter p;
    typeInto(w, valid, QString::fromUtf8(c.validText));
    EXPECT_TRUE(p->records().empty()) << p->texts().join(u' ').toStdString();
    typeInto(w, refused, QStringLiteral("12a4"));
    ASSERT_EQ(p->texts().size(), 1);
    EXPECT_TRUE(p->lastText().contains(named)) << p->lastText().toStdString();
    EXPECT_FALSE(p->lastText().contains(nothingSaved)) << "Tab made no save: " << p->lastText().toStdString();

    p->clear();
    for (int k = 0; k < 3; ++k)
        p->queueAnswer(Answer::Yes);
    QTest::mouseClick(w->findChild<QPushButton*>(QString::fromLatin1(c.save)), Qt::LeftButton);
    ASSERT_EQ(p->texts().size(), 1) << p->texts().join(u' ').toStdString();
    EXPECT_TRUE(p->lastText().contains(named) && p->lastText().endsWith(nothingSaved)) << p->lastText().toStdString();
    EXPECT_EQ(test::dataRootFiles(), before) << "the refused save wrote";

    p->clear();
    p->queueAnswer(c.keep);
    QTest::mouseClick(w->findChild<QPushButton*>(QString::fromLatin1(c.close)), Qt::LeftButton);
    EXPECT_EQ(p->records().size(), 1u) << "the close asked nothing";
    EXPECT_TRUE(p->allAnswersUsed());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(valid->text(), QString::fromUtf8(c.validText));
    EXPECT_EQ(refused->text(), QStringLiteral("12a4"));
    // Closed by the title bar, the window asks as well.
    p->clear();
    p->queueAnswer(c.keep);
    w->close();
    EXPECT_EQ(p->records().size(), 1u);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(test::dataRootFiles(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, RefusedBoxSave,
    ::testing::Values(RefusedBoxCase{"Company", "girisF", "", "firmaadi", "A Ticaret ve Sanayi", "vergino", "Vergi No",
                                     "JvXPButton1", "JvXPButton3", Answer::No},
                      RefusedBoxCase{"Settings", "ayarlarF", "yazayar1", "isriskiadEdit", "Tehlike", "gunEdit",
                                     "Ayın Hesaplama Günü", "JvXPButton1", "JvXPButton2", Answer::Cancel},
                      RefusedBoxCase{"BackupPanel", "girisRF", "", "Edit1", "/tmp/yedekler/", "yedekgunEdit",
                                     "Yedek Günde Bir Alınsın", "OtoYedAyarSaklaBtn", "JvXPButton4", Answer::Cancel}),
    [](const auto& info) { return std::string(info.param.name); });

// The settings and the backup panel: Hayır at the close drops what was typed and shows the file's
// settings again; Evet saves the valid change once the refused text is mended.
TEST_F(RefusedBoxSave, TheCloseDropsOrSavesAsAnswered)
{
    auto* settings = WindowRegistry::get<TayarlarF>(QStringLiteral("ayarlarF"));
    settings->show();
    auto* name = settings->findChild<QLineEdit*>(QStringLiteral("isriskiadEdit"));
    const QString stored = name->text();
    ScopedScriptedPrompter p;
    typeInto(settings, name, QStringLiteral("Tehlike"));
    p->queueAnswer(Answer::No);
    settings->findChild<QPushButton*>(QStringLiteral("JvXPButton2"))->click();
    EXPECT_FALSE(settings->isVisible());
    EXPECT_EQ(name->text(), stored);

    auto* list = WindowRegistry::get<TgirisRF>(QStringLiteral("girisRF"));
    list->show();
    auto* folder = list->findChild<QLineEdit*>(QStringLiteral("Edit1"));
    typeInto(list, folder, QStringLiteral("/tmp/yedekler/"));
    p->queueAnswer(Answer::Yes);
    list->findChild<QPushButton*>(QStringLiteral("JvXPButton4"))->click();
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(backup::readSettings().autoFolder, QStringLiteral("/tmp/yedekler/"));
    EXPECT_TRUE(p->allAnswersUsed());
}

} // namespace
