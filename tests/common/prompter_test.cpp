#include "common/prompter.h"

#include "common/paths.h"
#include "second_process.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

using namespace velmora;

TEST(Prompter, ScriptedAnswersAndRecords)
{
    ScopedScriptedPrompter p;
    p->queueAnswer(Answer::No);
    EXPECT_EQ(prompter().yesNo(QStringLiteral("Devam edilsinmi?")), Answer::No);
    prompter().info(QStringLiteral("Bitti"));
    ASSERT_EQ(p->records().size(), 2u);
    EXPECT_EQ(p->records()[0].kind, QStringLiteral("yesNo"));
    EXPECT_EQ(p->lastText(), QStringLiteral("Bitti"));
    // A question nobody scripted fails the test instead of waiting for a click.
    EXPECT_THROW(prompter().yesNo(QStringLiteral("?")), std::logic_error);
}

TEST(Prompter, LineBreakPairShownAsOneBreak)
{
    EXPECT_EQ(Prompter::displayText(QStringLiteral("a \n\r\n\rb")), QStringLiteral("a \n\nb"));
    EXPECT_EQ(Prompter::defaultTitle(), QStringLiteral("Velmora"));
}

TEST(Prompter, BoxesOpenOverTheWindowThatAsks)
{
    QWidget asking;
    asking.show();
    QApplication::setActiveWindow(&asking);
    EXPECT_EQ(dialogParent(nullptr), &asking);
    QWidget fixed;
    EXPECT_EQ(dialogParent(&fixed), &fixed);
}

namespace {
// Notes, for every call, whether a progress box of the program could be seen at that moment.
class ProgressSeeingPrompter : public ScriptedPrompter {
public:
    std::vector<bool> seen;
    std::function<void()> duringCall;
    void info(const QString& text, const QString& title = {}) override { look(); ScriptedPrompter::info(text, title); }
    void warning(const QString& text, const QString& title = {}) override { look(); ScriptedPrompter::warning(text, title); }
    void error(const QString& text, const QString& title = {}) override { look(); ScriptedPrompter::error(text, title); }
    Answer yesNo(const QString& text, Icon icon = Icon::Question, const QString& title = {}) override
    {
        look();
        return ScriptedPrompter::yesNo(text, icon, title);
    }
    Answer yesNoCancel(const QString& text, Icon icon = Icon::Question, const QString& title = {}) override
    {
        look();
        return ScriptedPrompter::yesNoCancel(text, icon, title);
    }
    std::optional<QString> askText(const QString& label, bool password = false, const QString& initial = {},
                                   const QString& title = {}) override
    {
        look();
        return ScriptedPrompter::askText(label, password, initial, title);
    }
    std::optional<QString> saveFileName(const QString& proposed, const QString& filter, const QString& title = {}) override
    {
        look();
        return ScriptedPrompter::saveFileName(proposed, filter, title);
    }

private:
    void look()
    {
        bool visible = false;
        for (QWidget* w : QApplication::topLevelWidgets())
            visible = visible || (qobject_cast<QProgressDialog*>(w) && w->isVisible());
        seen.push_back(visible);
        if (duringCall)
            duringCall();
    }
};
} // namespace

// Whatever window asks, no progress box stands over a message or question: the ones shown are
// hidden while it is up and shown again after, unless the work closed them meanwhile.
TEST(Prompter, ProgressBoxesStandAsideWhileAMessageOrQuestionIsUp)
{
    QWidget window;
    window.show();
    QProgressDialog working(QStringLiteral("Çalışıyor..."), QString(), 0, 10, &window);
    working.show();
    auto* watching = new ProgressSeeingPrompter;
    std::unique_ptr<Prompter> previous = setPrompter(std::unique_ptr<Prompter>(watching));
    watching->queueAnswer(Answer::Yes);
    watching->queueAnswer(Answer::No);
    watching->queueText(QStringLiteral("şifre"));
    prompter().info(QStringLiteral("bilgi"));
    prompter().warning(QStringLiteral("uyarı"));
    prompter().error(QStringLiteral("hata"));
    EXPECT_EQ(prompter().yesNo(QStringLiteral("soru")), Answer::Yes);
    EXPECT_EQ(prompter().yesNoCancel(QStringLiteral("soru")), Answer::No);
    EXPECT_EQ(prompter().askText(QStringLiteral("Şifre"), true), QStringLiteral("şifre"));
    prompter().saveFileName(QStringLiteral("/tmp/a.xlsx"), QStringLiteral("Excel (*.xlsx)"));
    const bool visibleAfter = working.isVisible();
    // A box the work closed while the message was up stays closed.
    auto* closing = new QProgressDialog(QStringLiteral("Bitiyor..."), QString(), 0, 10, &window);
    closing->show();
    watching->duringCall = [&] { delete closing; closing = nullptr; };
    prompter().info(QStringLiteral("son"));
    const std::vector<bool> seen = watching->seen;
    setPrompter(std::move(previous));
    EXPECT_EQ(seen, std::vector<bool>(8, false));
    EXPECT_TRUE(visibleAfter) << "the work goes on under its box";
    EXPECT_EQ(closing, nullptr);
    // A box never opens on a progress box: on the window under it.
    QApplication::setActiveWindow(&working);
    EXPECT_EQ(dialogParent(nullptr), &window);
}

namespace {

// Answers `text` with "Hayır" where it shows: the whole box and every button of it lie on the
// screen the box opens on, and every one of `names` is in it. Empty when all holds, else what failed.
QStringList answeredOnTheScreen(const QString& text, const QStringList& names)
{
    QWidget window;
    window.show();
    QApplication::setActiveWindow(&window);
    const QRect screen = window.screen()->availableGeometry();
    QStringList failed;
    bool clicked = false;
    int ticks = 0;
    std::function<void()> look = [&] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box) {
            if (++ticks < 1000)
                QTimer::singleShot(0, look);
            return;
        }
        if (!screen.contains(box->frameGeometry()))
            failed << QStringLiteral("the box %1x%2 on a screen of %3x%4")
                          .arg(box->width()).arg(box->height()).arg(screen.width()).arg(screen.height());
        QString shownText;
        for (const QLabel* l : box->findChildren<QLabel*>())
            shownText += l->text() + QLatin1Char('\n');
        for (const QPlainTextEdit* e : box->findChildren<QPlainTextEdit*>())
            shownText += e->toPlainText() + QLatin1Char('\n');
        for (const QString& n : names)
            if (!shownText.contains(n))
                failed << QStringLiteral("not shown: ") + n;
        QPushButton* no = nullptr;
        for (QPushButton* b : box->findChildren<QPushButton*>()) {
            if (!b->isVisibleTo(box))
                continue;
            const QRect onScreen(b->mapToGlobal(QPoint(0, 0)), b->size());
            if (!screen.contains(onScreen))
                failed << b->text() + QStringLiteral(" off the screen");
            if (b->text() == QStringLiteral("Hayır"))
                no = b;
        }
        if (no) {
            QTest::mouseClick(no, Qt::LeftButton);
            clicked = true;
        } else {
            box->close();
        }
    };
    QTimer::singleShot(0, look);
    if (DialogPrompter(&window).yesNoCancel(text) != Answer::No)
        failed << QStringLiteral("not answered Hayır");
    if (!clicked)
        failed << QStringLiteral("Hayır not found");
    return failed;
}

// The names of a list of persons, one line each, `extra` making each line longer.
QStringList personLines(int persons, const QString& extra)
{
    QStringList names;
    for (int k = 1; k <= persons; ++k)
        names << QStringLiteral("Personel %1 Yılmaz (P%2): %3").arg(k).arg(k, 3, 10, QLatin1Char('0')).arg(extra);
    return names;
}

struct AskedList {
    const char* name;
    int persons;
};
class LongQuestions : public ::testing::TestWithParam<AskedList> {};

// A question naming many persons (one line each) is answered on the screen it opens on: the whole
// box lies on the screen, every name is in it and its "Hayır" is clicked where it shows.
TEST_P(LongQuestions, TheBoxAndItsButtonsStayOnTheScreen)
{
    const AskedList c = GetParam();
    const QStringList names = personLines(c.persons, QStringLiteral("puantajda brüt 45.000,00, kartta brüt 49.500,00"));
    const QString text = QStringLiteral("DİKKAT! Aşağıdaki personel:\n\r\n\r") + names.join(QStringLiteral("\n\r"))
                         + QStringLiteral("\n\r\n\rDevam edilsinmi?");
    const QStringList failed = answeredOnTheScreen(text, names);
    EXPECT_TRUE(failed.isEmpty()) << c.name << ": " << failed.join(QStringLiteral("; ")).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Persons, LongQuestions,
                         ::testing::Values(AskedList{"three", 3}, AskedList{"forty_five", 45}, AskedList{"two_hundred", 200}),
                         [](const auto& info) { return std::string(info.param.name); });

// The shapes of long questions the program asks: many short lines, lines that the box wraps
// (a computed month's save question naming 30 persons), and one long paragraph.
struct LongShape {
    const char* name;
    QString text;
    QStringList names;
};
std::vector<LongShape> longShapes()
{
    std::vector<LongShape> out;
    const QStringList shortLines = personLines(200, QStringLiteral("brüt"));
    out.push_back({"many_short_lines", QStringLiteral("Aşağıdaki personel:\n\r\n\r") + shortLines.join(QStringLiteral("\n\r"))
                                           + QStringLiteral("\n\r\n\rDevam edilsinmi?"),
                   shortLines});
    const QStringList wrapped = personLines(30, QStringLiteral("bordroda ödenen brüt 42.400,00, puantajda brüt 45.000,00 "
                                                                 "(ücreti bordro hesaplandıktan sonra değişmiş)"));
    out.push_back({"wrapped_lines",
                   QStringLiteral("DİKKAT! Aşağıdaki personelin puantajdaki ücreti bu ayın hesaplanmış bordrosunda ödenen ücretten "
                                  "farklı (ücreti bordro hesaplandıktan sonra değişmiş):\n\r")
                       + wrapped.join(QStringLiteral("\n\r"))
                       + QStringLiteral("\n\rKayıt edilirse bordro yeniden hesaplandığında bu ücretlerle ödenir; ödenen ücretleri korumak "
                                        "için Hayır deyip \"Kayıtlı Puantajı Yükle\" ile kayıtlı puantajı yükleyin.\n\r\n\rOcak Ay'ı "
                                        "bordrosu hesaplanmış!\n\rBu işlem sonrası tekrar bordro hesaplaması yapmanız gerekmektedir!\n\r"
                                        "Puantajı kayıt etmeye devam etmek istiyormusunuz?"),
                   wrapped});
    QStringList words;
    for (int k = 1; k <= 700; ++k)
        words << QStringLiteral("kelime%1").arg(k);
    out.push_back({"one_paragraph", words.join(u' ') + QStringLiteral(" Devam edilsinmi?"), {QStringLiteral("kelime700")}});
    return out;
}

// The program on a screen of 1280x800, as clerks have it: the test program started again on
// such a screen asks every shape of long question, and each box with all its buttons lies on it.
TEST(LongQuestionsOnALaptopScreen, EveryButtonOfEveryShapeOnTheScreen)
{
    if (test::SecondProcess::isChild())
        GTEST_SKIP();
    QTemporaryDir dir;
    QFile config(dir.filePath(QStringLiteral("screen.json")));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    config.write(R"({"screens": [{"name": "laptop", "x": 0, "y": 0, "width": 1280, "height": 800,
                      "logicalDpi": 96, "logicalBpi": 96, "dpr": 1}]})");
    config.close();
    QProcessEnvironment env;
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config.fileName());
    test::SecondProcess child("LongQuestionsOnALaptopScreenChild.AsksEveryShape", env);
    EXPECT_TRUE(child.finishedWell(120000)) << child.output().toStdString();
    EXPECT_TRUE(child.output().contains("VELMORA_CHILD asked")) << child.output().toStdString();
}

TEST(LongQuestionsOnALaptopScreenChild, AsksEveryShape)
{
    if (!test::SecondProcess::isChild())
        GTEST_SKIP();
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry().size(), QSize(1280, 800));
    for (const LongShape& c : longShapes()) {
        const QStringList failed = answeredOnTheScreen(c.text, c.names);
        EXPECT_TRUE(failed.isEmpty()) << c.name << ": " << failed.join(QStringLiteral("; ")).toStdString();
    }
    test::SecondProcess::say("asked");
}

// Every save dialog opens in a folder of the data root for its kind of file, else in the user's
// documents folder: never in the program's folder or the process's working folder.
TEST(SaveDialogStart, DataFoldersKeptProgramAndWorkingFoldersAndBareNamesGoToDocuments)
{
    QTemporaryDir home;
    qputenv("VELMORA_HOME", home.path().toLocal8Bit());
    ASSERT_TRUE(Paths::ensureDataFolders());
    // The documents folder, made when the desktop has not made it yet.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    ASSERT_FALSE(documents.isEmpty());
    const QString muhtasar = QDir(Paths::data(QStringLiteral("Muhtasar"))).filePath(QStringLiteral("bildirge.xml"));
    EXPECT_EQ(saveDialogStart(muhtasar), muhtasar);
    // A folder of the data root not made yet is made, not passed over.
    const QString later = QDir(Paths::data(QStringLiteral("Muhtasar/2025"))).filePath(QStringLiteral("bildirge.xml"));
    EXPECT_EQ(saveDialogStart(later), later);
    EXPECT_TRUE(QFileInfo(Paths::data(QStringLiteral("Muhtasar/2025"))).isDir());
    const struct {
        const char* name;
        QString proposed;
    } elsewhere[] = {
        {"bare name", QStringLiteral("Rapor.pdf")},
        {"relative path", QStringLiteral("alt/Rapor.pdf")},
        {"working folder", QDir::current().filePath(QStringLiteral("Rapor.pdf"))},
        {"program folder", QDir(Paths::programFolder()).filePath(QStringLiteral("Rapor.pdf"))},
        {"missing folder", QDir::temp().filePath(QStringLiteral("velmora-yok/Rapor.pdf"))},
    };
    for (const auto& c : elsewhere)
        EXPECT_EQ(saveDialogStart(c.proposed), QDir(documents).filePath(QStringLiteral("Rapor.pdf"))) << c.name;
    // Through the prompter, whatever the caller proposed.
    ScopedScriptedPrompter prompts;
    prompter().saveFileName(QStringLiteral("Rapor.pdf"), QStringLiteral("PDF (*.pdf)"));
    EXPECT_EQ(prompts->lastText(), QDir(documents).filePath(QStringLiteral("Rapor.pdf")));
    EXPECT_TRUE(QFileInfo(documents).isDir());
}

} // namespace
