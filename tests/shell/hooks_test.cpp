#include "shell/hooks.h"
#include "shell/windows.h"

#include <QWidget>
#include <gtest/gtest.h>

using namespace velmora::shell;

namespace {

class HooksTest : public ::testing::Test {
protected:
    void SetUp() override { Hooks::clear(); }
    void TearDown() override
    {
        Hooks::clear();
        WindowRegistry::clear();
    }
};

TEST_F(HooksTest, ACallWithoutHandlerDoesNothing)
{
    EXPECT_FALSE(Hooks::has(QStringLiteral("BordroHesap")));
    EXPECT_EQ(Hooks::run(QStringLiteral("BordroHesap")), 0);
}

TEST_F(HooksTest, HandlersRunInOrderWithTheArgument)
{
    QStringList calls;
    Hooks::add(hook::NewCompany, [&](const QString& code) { calls << QStringLiteral("a:") + code; });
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
    Hooks::add(QStringLiteral("x"), [&] {
        ++runs;
        Hooks::add(QStringLiteral("x"), [&] { ++runs; });
    });
    EXPECT_EQ(Hooks::run(QStringLiteral("x")), 1);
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
                EXPECT_NE(WindowRegistry::find(QStringLiteral("frmMain")), nullptr);
            }
            return new QWidget;
        };
    };
    WindowRegistry::add(20, QStringLiteral("yardimF"), factory("yardimF"));
    WindowRegistry::add(1, QStringLiteral("frmMain"), factory("frmMain"));
    WindowRegistry::add(5, QStringLiteral("genelbilf"), factory("genelbilf"));
    WindowRegistry::createAll();
    WindowRegistry::createAll();
    EXPECT_EQ(made, (QStringList{QStringLiteral("frmMain"), QStringLiteral("genelbilf"), QStringLiteral("yardimF")}));
    EXPECT_EQ(WindowRegistry::find(QStringLiteral("genelbilf"))->objectName(), QStringLiteral("genelbilf"));
    EXPECT_EQ(WindowRegistry::find(QStringLiteral("ozluk")), nullptr);
}

} // namespace
