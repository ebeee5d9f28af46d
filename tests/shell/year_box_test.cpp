/*
 * Checks the rules for typing a working year: which keys are taken, which refusals are reported,
 * what a text becomes when the box is left, and how a short year is completed at login. These are
 * plain functions of the current text and a key or default year, so no widget is needed.
 */
#include "shell/year_box.h"
#include "test_support.h"

#include <gtest/gtest.h>

using namespace velmora::shell;

namespace {

// Feeds keys one by one through the filter, as the box would take them.
QString typeKeys(const QString& keys)
{
    QString text;
    for (QChar k : keys) {
        // The filter sees the text as it stands before the key, so its answer can change with each
        // key. For "19\b\b2025" the two backspaces empty the text, and only then is the 2 judged
        // as a first digit.
        if (!yearKeyAccepted(text, k))
            continue;
        if (k == kBackspace)
            text.chop(1);
        else if (k != kEnter && text.size() < 4)
            text += k;
    }
    return text;
}

struct KeyCase : velmora::test::NamedCase {
    const char* keys;
    const char* result;
};

class YearKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(YearKeys, Typed)
{
    const KeyCase& c = GetParam();
    EXPECT_EQ(typeKeys(QString::fromLatin1(c.keys)), QString::fromLatin1(c.result)) << c.name;
}

// After a first 1 only 9 passes, so "10123458" loses every later key and stays "1", while "19089"
// gets past the 9, takes 0 and 8, and stops at four digits.
INSTANTIATE_TEST_SUITE_P(
    Filter, YearKeys,
    ::testing::Values(KeyCase{"1999", "1999", "1999"}, KeyCase{"2024", "2024", "2024"},
                      KeyCase{"after a first 1 only 9", "10123458", "1"},
                      KeyCase{"after 1 then 9 anything", "19089", "1908"},
                      KeyCase{"a first 3 is dropped", "3", ""},
                      KeyCase{"letters never", "2a0b2c4", "2024"},
                      KeyCase{"backspace corrects", "19\b\b2025", "2025"},
                      KeyCase{"enter while empty is dropped", "\r2", "2"},
                      KeyCase{"a fifth digit is not taken", "202456", "2024"}),
    velmora::test::CaseName());

// Every printable key the box does not take is told; Backspace and Enter never are.
TEST(YearKeys, ARefusedKeyIsTold)
{
    struct Told {
        const char* current;
        char key;
        bool told;
    };
    // The same key can go either way: 4 after "202" completes a year and is not told, while 5
    // after "2024" is one digit too many and is.
    for (const Told& t : {Told{"", '3', true}, Told{"", 'a', true}, Told{"1", '0', true}, Told{"2024", '5', true}, Told{"20", 'x', true},
                          Told{"", '\b', false}, Told{"", '\r', false}, Told{"", '2', false}, Told{"202", '4', false}})
        EXPECT_EQ(yearKeyTold(QString::fromLatin1(t.current), QChar(t.key)), t.told) << t.current << " " << t.key;
    EXPECT_TRUE(yearKeyRefusal(QStringLiteral("Çalışma Yılı"), u'a', QStringLiteral("20")).startsWith(QStringLiteral("\"Çalışma Yılı\"")));
    EXPECT_TRUE(yearLeaveMessage(QStringLiteral("Çalışma Yılı"), QStringLiteral("191"), 2026).contains(QStringLiteral("\"191\"")));
}

TEST(YearKeys, EnterPassesOnceTyped)
{
    EXPECT_FALSE(yearKeyAccepted(QString(), kEnter));
    EXPECT_TRUE(yearKeyAccepted(QStringLiteral("20"), kEnter));
    // A lone 1 is not enough for Enter, while "20" is, as login completes it to the default year.
    EXPECT_FALSE(yearKeyAccepted(QStringLiteral("1"), kEnter));
}

struct LeaveCase : velmora::test::NamedCase {
    const char* text;
    int result;
};

class YearLeave : public ::testing::TestWithParam<LeaveCase> {};

TEST_P(YearLeave, Kept)
{
    const LeaveCase& c = GetParam();
    EXPECT_EQ(yearOnLeave(QString::fromLatin1(c.text), 2026), c.result) << c.name;
}

// Years from 1950 to 2059 are kept, both ends included; outside them, or with no text, the default
// 2026 is returned.
INSTANTIATE_TEST_SUITE_P(Bounds, YearLeave,
                         ::testing::Values(LeaveCase{"1949 below", "1949", 2026}, LeaveCase{"1950 kept", "1950", 1950},
                                           LeaveCase{"2059 kept", "2059", 2059}, LeaveCase{"2060 replaced", "2060", 2026},
                                           LeaveCase{"1999", "1999", 1999}, LeaveCase{"empty", "", 2026}),
                         velmora::test::CaseName());

TEST(YearBox, ShortYearAtLogin)
{
    EXPECT_EQ(yearForLogin(QStringLiteral("20"), 2026), QStringLiteral("2026"));
    EXPECT_EQ(yearForLogin(QStringLiteral("2024"), 2026), QStringLiteral("2024"));
}

} // namespace
