/*
 * Checks two process-wide registries: Hooks, which runs handlers by a declared id, and
 * WindowRegistry, which makes windows in a given order. Hooks::run() returns how many handlers it
 * ran, so 0 stands both for a known id without handlers and for an id that is refused. Most
 * handlers here write into a test's local variables, which the checks then read.
 */
#include "shell/hooks.h"

#include "common/paths.h"
#include "shell/windows.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QWidget>
#include <gtest/gtest.h>

using namespace velmora::shell;

namespace {

class HooksTest : public ::testing::Test {
protected:
    void SetUp() override { Hooks::clear(); }
    // Handlers added by a test hold references to its local variables, which are gone by now, so
    // they must be cleared before anything could run them.
    void TearDown() override
    {
        Hooks::clear();
        WindowRegistry::clear();
    }
};

TEST_F(HooksTest, ACallWithoutHandlerDoesNothing)
{
    EXPECT_FALSE(Hooks::has(hook::PayrollRun));
    EXPECT_EQ(Hooks::run(hook::PayrollRun), 0);
}

// Collects the registry's warnings instead of failing the test on them.
class RefusalLog {
public:
    // The message handler is a plain function without an object, so its data is static. Only one
    // previous handler is remembered, so two logs must not be alive at once, and messages outlives
    // the log until the test clears it.
    RefusalLog() { s_previous = qInstallMessageHandler(&RefusalLog::collect); }
    ~RefusalLog() { qInstallMessageHandler(s_previous); }
    static inline QStringList messages;

private:
    static void collect(QtMsgType, const QMessageLogContext& context, const QString& message)
    {
        if (context.category && qstrcmp(context.category, "velmora.hooks") == 0)
            messages << message;
    }
    static inline QtMessageHandler s_previous = nullptr;
};

TEST_F(HooksTest, AnUnknownIdIsRefusedAndNamedWithoutItsArgument)
{
    RefusalLog::messages.clear();
    int runs = 0;
    {
        RefusalLog log;
        const QString typo = QStringLiteral("BilgiAyarlaa");
        Hooks::add(typo, [&] { ++runs; });
        EXPECT_FALSE(Hooks::has(typo));
        EXPECT_EQ(Hooks::run(typo, QStringLiteral("12345678901")), 0);
    }
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(Hooks::names().isEmpty());
    // One warning each from add(), has() and run(): even asking about an unknown id is reported.
    ASSERT_EQ(RefusalLog::messages.size(), 3);
    for (const QString& m : RefusalLog::messages) {
        EXPECT_TRUE(m.contains(QStringLiteral("BilgiAyarlaa"))) << qPrintable(m);
        EXPECT_FALSE(m.contains(QStringLiteral("12345678901"))) << qPrintable(m);
    }
}

TEST_F(HooksTest, EveryDeclaredIdIsKnownOnce)
{
    const QStringList& ids = Hooks::knownIds();
    EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()).size(), ids.size());
    for (const QString& id : {hook::StatusTexts, hook::CompanyRegistration, hook::RefreshCompanyList,
                              hook::WorkplaceNoWorkNotice, hook::UpdateDeclarationData})
        EXPECT_TRUE(Hooks::isKnown(id)) << qPrintable(id);
    EXPECT_FALSE(Hooks::isKnown(QString()));
}

// An id declared in the header but left out of knownIds would be refused at its first call.
TEST_F(HooksTest, EveryIdOfTheHeaderIsKnown)
{
    QFile header(velmora::Paths::shipped(QStringLiteral("src/shell/hooks.h")));
    ASSERT_TRUE(header.open(QIODevice::ReadOnly | QIODevice::Text)) << qPrintable(header.fileName());
    const QString text = QString::fromUtf8(header.readAll());
    // Captures the quoted id of each declaration written exactly in this form. The "re" delimiter
    // is needed because the pattern itself contains a bracket followed by a quote, which would end
    // a plain raw string.
    static const QRegularExpression declared(QStringLiteral(R"re(inline const QString \w+ = QStringLiteral\("([^"]+)"\))re"));
    int count = 0;
    for (auto it = declared.globalMatch(text); it.hasNext(); ++count) {
        const QString id = it.next().captured(1);
        EXPECT_TRUE(Hooks::isKnown(id)) << qPrintable(id);
    }
    // Catches the opposite gap: a known id without a matching declaration, or a declaration
    // written in another form, makes the two counts differ. It also fails if the pattern matches
    // nothing.
    EXPECT_EQ(count, Hooks::knownIds().size());
}

TEST_F(HooksTest, HandlersRunInOrderWithTheArgument)
{
    QStringList calls;
    Hooks::add(hook::NewCompany, [&](const QString& code) { calls << QStringLiteral("a:") + code; });
    // A handler may leave out the argument; both forms share one list and count alike, hence the 2
    // below.
    Hooks::add(hook::NewCompany, [&] { calls << QStringLiteral("b"); });
    EXPECT_TRUE(Hooks::has(hook::NewCompany));
    EXPECT_EQ(Hooks::run(hook::NewCompany, QStringLiteral("ABC")), 2);
    EXPECT_EQ(calls, (QStringList{QStringLiteral("a:ABC"), QStringLiteral("b")}));
    Hooks::remove(hook::NewCompany);
    EXPECT_FALSE(Hooks::has(hook::NewCompany));
}

TEST_F(HooksTest, AHandlerAddedDuringACallRunsNextTime)
{
    int runs = 0;
    Hooks::add(hook::RefillKinds, [&] {
        ++runs;
        // Added while run() is going through the handlers: were it reached in the same call, both
        // the result and runs would be 2.
        Hooks::add(hook::RefillKinds, [&] { ++runs; });
    });
    EXPECT_EQ(Hooks::run(hook::RefillKinds), 1);
    EXPECT_EQ(runs, 1);
}

TEST_F(HooksTest, WindowsAreCreatedOnceInTheirOrder)
{
    QStringList made;
    auto factory = [&made](const char* name) {
        return [&made, name] {
            made << QString::fromLatin1(name);
            // A later window may use an earlier one while it is made.
            if (made.size() > 1) {
                // The first window has nothing before it; from the second on, frmMain must already
                // be findable, not only after createAll() has ended.
                EXPECT_NE(WindowRegistry::find(QStringLiteral("frmMain")), nullptr);
            }
            return new QWidget;
        };
    };
    // Added as 20, 1, 5 and made as 1, 5, 20: the number decides, not the order of the calls.
    WindowRegistry::add(20, QStringLiteral("yardimF"), factory("yardimF"));
    WindowRegistry::add(1, QStringLiteral("frmMain"), factory("frmMain"));
    WindowRegistry::add(5, QStringLiteral("genelbilf"), factory("genelbilf"));
    WindowRegistry::createAll();
    // A second call must make nothing; otherwise the list below would hold more than three names.
    WindowRegistry::createAll();
    EXPECT_EQ(made, (QStringList{QStringLiteral("frmMain"), QStringLiteral("genelbilf"), QStringLiteral("yardimF")}));
    // The factory sets no object name, so the name found here was given by the registry.
    EXPECT_EQ(WindowRegistry::find(QStringLiteral("genelbilf"))->objectName(), QStringLiteral("genelbilf"));
    EXPECT_EQ(WindowRegistry::find(QStringLiteral("ozluk")), nullptr);
}

} // namespace
