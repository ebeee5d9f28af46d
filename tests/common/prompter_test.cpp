#include "common/prompter.h"

#include <QApplication>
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
