/*
 * Checks the rules beneath the entitlement editor: days by seniority, the date a year later, the
 * age floor, the splitting of the usage text and the window of missing days. The first four are
 * plain calculations, tested with tables of named cases that sit on both sides of a limit. The
 * window tests need the fixture, because the due date and the register days depend on each other
 * and are worked out in turns against real rows.
 */
#include "annual_fixture.h"
#include "leave/annual_leave_rules.h"
#include "rates/rates_store.h"
#include "rates/vergi_schema.h"
#include "test_support.h"

using namespace velmora;
using namespace velmora::leave;

namespace {

struct BracketCase : ::velmora::test::NamedCase {
    int seniority;
    int days;
};
class SeniorityBrackets : public ::testing::TestWithParam<BracketCase> {};
TEST_P(SeniorityBrackets, DaysOfTheServiceYear)
{
    // The lengths add up: 5, then 5 + 9 = 14, then 14 + 50 = 64. Year 14 is therefore the last
    // with 20 days and year 15 the first with 26.
    const LeaveBrackets shipped{{5, 9, 50, 0}, {14, 20, 26, 0}};
    EXPECT_EQ(shipped.daysFor(GetParam().seniority), GetParam().days) << GetParam().name;
}
// Year 70 lies past the 64 years covered and keeps the 26 days of the last bracket that has a
// length, not the zero of the fourth.
INSTANTIATE_TEST_SUITE_P(Shipped, SeniorityBrackets,
                         ::testing::Values(BracketCase{"first_year", 1, 14}, BracketCase{"fifth_year", 5, 14},
                                           BracketCase{"sixth_year", 6, 20}, BracketCase{"fourteenth_year", 14, 20},
                                           BracketCase{"fifteenth_year", 15, 26}, BracketCase{"last_bracket_end", 64, 26},
                                           BracketCase{"beyond_every_bracket", 70, 26}),
                         [](const auto& i) { return std::string(i.param.name); });

// Without brackets the result is empty rather than a number of days, so a caller has to test it
// before use.
TEST(SeniorityBracketsEmpty, NoDaysWithoutBrackets) { EXPECT_FALSE(LeaveBrackets{}.daysFor(1)); }

struct YearCase : ::velmora::test::NamedCase {
    QDate base, due;
};
class OneYearLater : public ::testing::TestWithParam<YearCase> {};
TEST_P(OneYearLater, SameDayNextYear) { EXPECT_EQ(oneYearLater(GetParam().base), GetParam().due) << GetParam().name; }
// A calendar year, not 365 days: from 01.03.2023 the span crosses 29.02.2024, and 365 days would
// end on that day instead of 01.03.2024.
INSTANTIATE_TEST_SUITE_P(Dates, OneYearLater,
                         ::testing::Values(YearCase{"leap_day", QDate(2024, 2, 29), QDate(2025, 2, 28)},
                                           YearCase{"new_years_eve", QDate(2024, 12, 31), QDate(2025, 12, 31)},
                                           YearCase{"march", QDate(2022, 3, 15), QDate(2023, 3, 15)},
                                           YearCase{"before_leap_day", QDate(2023, 3, 1), QDate(2024, 3, 1)}),
                         [](const auto& i) { return std::string(i.param.name); });

// days is what the brackets gave, floored what remains after the age rule; they are equal where
// the rule changes nothing.
struct AgeCase : ::velmora::test::NamedCase {
    QDate birth, due;
    int days;
    int floored;
    AgeNotice notice;
};
class AgeFloorRule : public ::testing::TestWithParam<AgeCase> {};
TEST_P(AgeFloorRule, TwentyDaysAtEighteenOrFifty)
{
    const auto& c = GetParam();
    // The age is taken on the due date, and the birthday itself already counts as the new age.
    const AgeFloor f = applyAgeFloor(c.days, c.birth, c.due);
    EXPECT_EQ(f.days, c.floored) << c.name;
    EXPECT_EQ(f.notice, c.notice) << c.name;
}
// The floor only raises: 26 days at fifty stay 26, and with nothing changed there is no notice
// either. At the young end, exactly 18 on the due date still gets 20 days, while exactly 19 keeps
// 14.
INSTANTIATE_TEST_SUITE_P(
    Ages, AgeFloorRule,
    ::testing::Values(AgeCase{"forty_nine", QDate(1975, 6, 20), QDate(2025, 6, 19), 14, 14, AgeNotice::None},
                      AgeCase{"fifty_on_the_day", QDate(1975, 6, 20), QDate(2025, 6, 20), 14, 20, AgeNotice::FiftyOrOlder},
                      AgeCase{"fifty_with_more_days", QDate(1975, 6, 20), QDate(2025, 6, 20), 26, 26, AgeNotice::None},
                      AgeCase{"turning_eighteen", QDate(2007, 6, 20), QDate(2025, 6, 20), 14, 20,
                              AgeNotice::EighteenOrYounger},
                      AgeCase{"seventeen", QDate(2007, 6, 21), QDate(2025, 6, 20), 14, 20, AgeNotice::EighteenOrYounger},
                      AgeCase{"nineteen", QDate(2006, 6, 20), QDate(2025, 6, 20), 14, 14, AgeNotice::None},
                      AgeCase{"no_birth_date", QDate(), QDate(2025, 6, 20), 14, 14, AgeNotice::NoBirthDate}),
    [](const auto& i) { return std::string(i.param.name); });

struct TextCase : ::velmora::test::NamedCase {
    int length;
    int piece1, piece2, piece3, piece4;
};
class UsageTextPieces : public ::testing::TestWithParam<TextCase> {};
TEST_P(UsageTextPieces, FiftyCharactersAPiece)
{
    const auto& c = GetParam();
    QString text;
    // Cycling through the alphabet makes neighbouring characters differ, so a piece cut one place
    // off shows up when the text is joined again.
    for (int k = 0; k < c.length; ++k)
        text += QChar(u'a' + k % 26);
    AnnualRow r;
    // A leftover from an earlier, longer text. Setting a shorter one must clear the pieces it does
    // not reach, or the old ending would reappear in usageText.
    r.yenibostext4 = QStringLiteral("old");
    r.setUsageText(text);
    EXPECT_EQ(r.yenibostext1.size(), c.piece1) << c.name;
    EXPECT_EQ(r.yenibostext2.size(), c.piece2) << c.name;
    EXPECT_EQ(r.yenibostext3.size(), c.piece3) << c.name;
    EXPECT_EQ(r.yenibostext4.size(), c.piece4) << c.name;
    // Four pieces of 50 hold 200 characters; of the 230 in the longest case the last 30 are
    // dropped.
    EXPECT_EQ(r.usageText(), text.left(200)) << c.name;
    if (c.length == 51) {
        EXPECT_EQ(r.yenibostext2, text.right(1));
    }
}
INSTANTIATE_TEST_SUITE_P(Lengths, UsageTextPieces,
                         ::testing::Values(TextCase{"chars_49", 49, 49, 0, 0, 0}, TextCase{"chars_50", 50, 50, 0, 0, 0},
                                           TextCase{"chars_51", 51, 50, 1, 0, 0},
                                           TextCase{"chars_230", 230, 50, 50, 50, 50}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(UsageEntry, DatesSlashWorkdaysGun)
{
    // The 10 is printed as passed in, not counted from the dates: 3 to 14 July spans 12 calendar
    // days.
    EXPECT_EQ(usageEntry(QDate(2023, 7, 3), QDate(2023, 7, 14), 10), QStringLiteral("03.07.2023-14.07.2023/10Gün"));
}

struct WindowCase : test::AnnualFixture {};

TEST_F(WindowCase, RegisterDaysPushTheDateUntilNoMoreFall)
{
    // Sums the register days of person 1 between two dates. missingDayWindow calls it again
    // whenever the due date has moved, until the sum stops growing.
    const auto days = [this](const QDate& f, const QDate& b) { return store->registerDays(1, f, b); };
    MissingWindow w = missingDayWindow(QDate(2022, 3, 15), days);
    EXPECT_EQ(w.entitlementDate, QDate(2023, 3, 15)) << "empty register";
    EXPECT_EQ(w.days.total(), 0);

    // The first round finds 10 days up to 15.03.2023 and moves the date to 25.03. That takes in
    // the leave of 20.03, and 13 days in all give 28.03.2023, where nothing more falls in.
    registerLeave(1, "Hastalık", QDate(2023, 2, 1), 10);
    registerLeave(1, "Ücretsiz İzin", QDate(2023, 3, 20), 3);
    registerLeave(2, "Hastalık", QDate(2023, 2, 1), 40); // another person
    w = missingDayWindow(QDate(2022, 3, 15), days);
    EXPECT_EQ(w.entitlementDate, QDate(2023, 3, 28));
    EXPECT_EQ(w.days.illness, 10);
    EXPECT_EQ(w.days.other, 3);
    EXPECT_EQ(w.days.total(), 13);
}

TEST_F(WindowCase, LeaveStartingOnTheCandidateDateStaysOut)
{
    // The end of the window is exclusive. Counting this leave would move the date to 20.03.2023,
    // although it begins on the day the year is already complete.
    registerLeave(1, "Askerlik", QDate(2023, 3, 15), 5);
    const MissingWindow w =
        missingDayWindow(QDate(2022, 3, 15), [this](const QDate& f, const QDate& b) { return store->registerDays(1, f, b); });
    EXPECT_EQ(w.entitlementDate, QDate(2023, 3, 15));
    EXPECT_EQ(w.days.military, 0);
}

TEST_F(WindowCase, BracketsOfTheWorkingMonthOrTheLoadersMessage)
{
    rates::registerRatesTables();
    ScopedDatabase vergi(dir.filePath(QStringLiteral("Vergi.db")), DbKind::Vergi, OpenMode::CreateIfMissing);
    rates::fillNewRatesTable(vergi.db());
    const BracketsOrMessage june = loadLeaveBrackets(vergi.db(), WorkingPeriod(2024, 6));
    // Must stay an ASSERT: std::get on the wrong alternative throws, so the test has to stop here
    // if a message came back.
    ASSERT_TRUE(std::holds_alternative<LeaveBrackets>(june));
    EXPECT_EQ(std::get<LeaveBrackets>(june).daysFor(6), 20);
    // The filled table has no row for this month, so the loader returns a text for the user in
    // place of brackets.
    const BracketsOrMessage none = loadLeaveBrackets(vergi.db(), WorkingPeriod(2030, 1));
    ASSERT_TRUE(std::holds_alternative<QString>(none));
    EXPECT_TRUE(std::get<QString>(none).contains(QStringLiteral("bulunamadı")));
}

} // namespace
