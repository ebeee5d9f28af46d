/*
 * Checks the rules that keep a rates row consistent while it is edited and saved, and the rules
 * for its dates. applyBracketRules and applyPremiumTotalRules take the name of the field just left
 * and update dependent fields in the row, while applySaveRules tidies the brackets on saving. The
 * period functions work on plain dates: a default end, the stored periods a new one collides with,
 * and whether a period covers a month. Field values are QVariants, so an empty field and a zero
 * are different inputs throughout.
 */
#include "common/rounding.h"
#include "rates/rate_rules.h"
#include "rates/vergi_schema.h"
#include "test_support.h"

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::rates;

namespace {

QDate d(const char* iso) { return QDate::fromString(QString::fromLatin1(iso), Qt::ISODate); }

// ---- next bracket start ----

struct BracketCase : velmora::test::NamedCase {
    const char* left;       // the edit left
    // QVariant() is an empty field and 0 a stored zero; the table has a row for each.
    QVariant rate2;         // `2oran`
    QVariant rate3;         // `3oran`
    double start2;          // expected `2oranbas` (-1: stays empty)
    double start3;          // expected `3oranbas` (-1: stays empty)
};

class NextBracketStart : public ::testing::TestWithParam<BracketCase> {};

TEST_P(NextBracketStart, FollowsThePreviousEnd)
{
    const auto& c = GetParam();
    // Both ends are filled and both starts left out, so a start found afterwards was written by
    // the rule.
    RatesRow row;
    row[bracketEnd(1)] = 110000.0;
    row[bracketEnd(2)] = 230000.0;
    row[bracketRate(2)] = c.rate2;
    row[bracketRate(3)] = c.rate3;
    applyBracketRules(row, QString::fromLatin1(c.left));
    // Empty maps to -1 so that it can't be confused with a start of 0. A filled start is compared
    // in kuruş: 110000.01 is 11000001.
    auto kurus = [&row](const QString& f) { return isEmptyField(row, f) ? -1 : toKurus(numberOf(row, f)); };
    EXPECT_EQ(kurus(bracketStart(2)), c.start2 < 0 ? -1 : toKurus(c.start2)) << c.name;
    EXPECT_EQ(kurus(bracketStart(3)), c.start3 < 0 ? -1 : toKurus(c.start3)) << c.name;
}

// A start is the previous end plus one kuruş: 110000 gives 110000.01. An edit refreshes one
// bracket only, so leaving 1oranbit keeps the third start empty although its rate is 35. An empty
// or zero rate leaves the start empty.
INSTANTIATE_TEST_SUITE_P(
    Rules, NextBracketStart,
    ::testing::Values(BracketCase{"end1 with rate2", "1oranbit", 27, 35, 110000.01, -1},
                      BracketCase{"start2 itself", "2oranbas", 27, QVariant(), 110000.01, -1},
                      BracketCase{"rate2 empty", "1oranbit", QVariant(), 35, -1, -1},
                      BracketCase{"rate2 zero", "1oranbit", 0, 35, -1, -1},
                      BracketCase{"end2 with rate3", "2oranbit", 27, 35, -1, 230000.01},
                      BracketCase{"minimum wage refreshes bracket 3", "asgariucret", 27, 35, -1, 230000.01},
                      BracketCase{"meal amount refreshes bracket 3", "yemek_yardimi", 27, 35, -1, 230000.01},
                      BracketCase{"unrelated edit", "dv", 27, 35, -1, -1}),
    velmora::test::CaseName{});

TEST(Brackets, SaveClearsBracketsWithoutRate)
{
    RatesRow row;
    // Each bracket gets a start and an end, such as 2000 and 2999 for the second, so an empty
    // field after saving was cleared by the rule.
    for (int k = 1; k <= kBrackets; ++k) {
        row[bracketStart(k)] = 1000.0 * k;
        row[bracketEnd(k)] = 1000.0 * k + 999;
    }
    row[bracketRate(1)] = 15;
    row[bracketRate(2)] = 20;
    row[bracketRate(4)] = 0; // a zero rate is a rate: only an empty one clears the bracket
    // Brackets 3 and 6 have no rate and lose their limits; bracket 4 keeps them. Zero therefore
    // counts as a rate here, while the start rule tested above treats it like an empty one.
    applySaveRules(row);
    EXPECT_FALSE(isEmptyField(row, bracketStart(2)));
    EXPECT_TRUE(isEmptyField(row, bracketStart(3)));
    EXPECT_TRUE(isEmptyField(row, bracketEnd(3)));
    EXPECT_FALSE(isEmptyField(row, bracketEnd(4)));
    EXPECT_TRUE(isEmptyField(row, bracketStart(6)));
    EXPECT_EQ(numberOf(row, bracketStart(1)), 1000.0); // the first bracket is never cleared
}

// ---- premium totals ----

TEST(PremiumTotals, AreTheSumsOfTheFourParts)
{
    // The totals start out wrong, 99 and 1, so a recalculation is visible. The parts give 0 + 5 +
    // 9 = 14, the empty one counting as zero, and 2.25 + 7.5 + 0 + 11 = 20.75.
    RatesRow row{{"sskiskazaisci", 0.0}, {"sskhastaisci", 5.0}, {"sskanaisci", QVariant()}, {"sskyasliisci", 9.0},
                 {"sskiskazaisv", 2.25}, {"sskhastaisv", 7.5}, {"sskanaisv", 0.0}, {"sskyasliisv", 11.0},
                 {"sskisci", 99.0}, {"sskisverentoplam", 1.0}};
    // The result tells whether the row was changed, not whether the field belongs to a total.
    EXPECT_TRUE(applyPremiumTotalRules(row, QStringLiteral("sskhastaisci")));
    EXPECT_EQ(numberOf(row, kEmployeeTotal), 14.0);
    EXPECT_EQ(numberOf(row, kEmployerTotal), 1.0); // an employee edit leaves the employer total
    EXPECT_TRUE(applyPremiumTotalRules(row, QStringLiteral("ssktehlike9")));
    EXPECT_EQ(numberOf(row, kEmployerTotal), 20.75);
    EXPECT_FALSE(applyPremiumTotalRules(row, QStringLiteral("sgdpisveren"))); // already right
    EXPECT_FALSE(applyPremiumTotalRules(row, QStringLiteral("dv")));
}

// ---- periods ----

TEST(Periods, EmptyEndBecomesStartPlus365Days)
{
    EXPECT_EQ(defaultPeriodEnd(d("2024-01-01")), d("2024-12-31")); // leap year
    // In a common year 365 days lead to 1 January of the next year. A following period starting
    // that day would share it and be refused.
    EXPECT_EQ(defaultPeriodEnd(d("2025-01-01")), d("2026-01-01"));
}

// key is the row being checked: 0 matches no stored row, 1 is the first one being edited.
struct OverlapCase : velmora::test::NamedCase {
    const char* start;
    const char* end;
    qint64 key;
    int overlaps;
};

class PeriodOverlap : public ::testing::TestWithParam<OverlapCase> {};

TEST_P(PeriodOverlap, AnySharedDayIsRefused)
{
    const QList<RatesPeriod> stored{{1, d("2024-01-01"), d("2024-06-30")}, {2, d("2024-07-01"), d("2024-12-31")}};
    const auto& c = GetParam();
    EXPECT_EQ(overlappingPeriods(stored, {c.key, d(c.start), d(c.end)}).size(), c.overlaps) << c.name;
}

// Both ends belong to the period, so 30 June alone already collides with the first half. A row
// never collides with itself: with key 1, an end of 29 June finds nothing, while 1 July finds the
// second row.
INSTANTIATE_TEST_SUITE_P(
    Rules, PeriodOverlap,
    ::testing::Values(OverlapCase{"next year", "2025-01-01", "2025-06-30", 0, 0},
                      OverlapCase{"partial over the first half", "2024-03-01", "2024-05-31", 0, 1},
                      OverlapCase{"partial over the second end", "2024-12-01", "2025-05-31", 0, 1},
                      OverlapCase{"across both halves", "2024-06-01", "2024-07-31", 0, 2},
                      OverlapCase{"containing both", "2023-12-01", "2025-01-31", 0, 2},
                      OverlapCase{"one shared boundary day", "2024-06-30", "2024-06-30", 0, 1},
                      OverlapCase{"a row edited in place", "2024-01-01", "2024-06-29", 1, 0},
                      OverlapCase{"a row widened onto the next", "2024-01-01", "2024-07-01", 1, 1}),
    velmora::test::CaseName{});

struct CoverCase : velmora::test::NamedCase {
    const char* start;
    const char* end; // "" for an empty end
    int month;       // of 2024
    bool covers;
};

class MonthCover : public ::testing::TestWithParam<CoverCase> {};

TEST_P(MonthCover, OnlyTheWholeMonth)
{
    const auto& c = GetParam();
    // *c.end looks at the first character, so "" becomes a null QDate, the form an open end has in
    // RatesPeriod.
    const RatesPeriod p{1, d(c.start), *c.end ? d(c.end) : QDate()};
    EXPECT_EQ(coversMonth(p, WorkingPeriod(2024, c.month)), c.covers) << c.name;
}

// The month's first and last day must both lie inside the period. An end of 30 June still covers
// June, and a missing end covers nothing, not even a month after the start.
INSTANTIATE_TEST_SUITE_P(Rules, MonthCover,
                         ::testing::Values(CoverCase{"whole year", "2024-01-01", "2024-12-31", 2, true},
                                           CoverCase{"February without the 29th", "2024-02-01", "2024-02-28", 2, false},
                                           CoverCase{"first half, June", "2024-01-01", "2024-06-30", 6, true},
                                           CoverCase{"first half, July", "2024-01-01", "2024-06-30", 7, false},
                                           CoverCase{"no end", "2024-01-01", "", 2, false}),
                         velmora::test::CaseName{});

TEST(Periods, OverlapMessageNamesTheStoredPeriod)
{
    // The text is compared character for character, including the line feed before the carriage
    // return, so changing the line ends in the message breaks this test.
    EXPECT_EQ(overlapMessage({1, d("2024-01-01"), d("2024-06-30")}),
              QStringLiteral("01.01.2024 ve 30.06.2024 tarihleri arası kayıtlarınız var.\n\r"
                             "Giriş yaptığınız tarihler arasına giriş yapamazsınız!\n\r"
                             "Bu tarihler arasına giriş yapmak istiyorsanız, ilk önce\n\r"
                             "ilgili tarihleri buna göre değiştiriniz!"));
}

} // namespace
