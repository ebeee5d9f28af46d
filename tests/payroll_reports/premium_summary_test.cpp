/*
 * Checks the amounts premiumSummary derives from a month's totals and incentive bases: the
 * five-point reduction, the payable premium and the two declaration stamp duties. The sector tests
 * take a whole PrintMonth through monthTotals and incentiveBases first, while the 2026 and stamp
 * duty tests fill those structs by hand and need no database. Amounts are compared in whole kuruş
 * through toKurus, which keeps floating-point noise out of the equality. The last test covers the
 * report expression that carries the payable muhtasar as text.
 */
#include "payroll_reports/payroll_reports_fixture.h"
#include "payroll_reports/premium_summary.h"

#include "common/rounding.h"

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::payroll_reports;

namespace {

struct PremiumSectorCase {
    const char* name;
    const char* company;   // firmalar.imalat
    const char* merkez;    // isyeri.imalat of "Merkez"
    const char* sube;      // isyeri.imalat of "Şube"
    // Expected amounts in kuruş: 432219 stands for 4322.19.
    std::int64_t fivePoint, netPremium, payablePremium;
    const char* caption;
};

// January 2025: four points outside manufacturing, five inside; the sector of a row is its
// workplace's choice, else the company's.
class PremiumSector : public ::testing::TestWithParam<PremiumSectorCase> {};

TEST_P(PremiumSector, FivePointReductionFollowsTheSector)
{
    const auto& c = GetParam();
    test::PrintMonth m;
    // The payroll has already run in the constructor. The sector is read when the bases are
    // gathered, so the choices written here still count without a second run.
    m.setCompanyManufacturing(QLatin1String(c.company) == QLatin1String("E"));
    m.setWorkplaceManufacturing(QStringLiteral("Merkez"), QString::fromLatin1(c.merkez));
    m.setWorkplaceManufacturing(QStringLiteral("Şube"), QString::fromLatin1(c.sube));
    const WorkingPeriod month(2025, 1);
    const MonthTotals t = monthTotals(m.db, month, {});
    const IncentiveBases b = incentiveBases(m.db, month, {}, companyManufacturing(m.db));
    const PayrollParams p = test::statutoryParams(2025, 1);
    // The two closing zeros are the declaration stamp duties, left out so that the expected
    // amounts hold nothing but premiums and taxes.
    const PremiumSummary s = premiumSummary(t, b, incentivePoints(p), p.asgariucret, 0, 0);
    EXPECT_EQ(toKurus(s.fivePoint), c.fivePoint);
    EXPECT_EQ(toKurus(s.netPremiumShown), c.netPremium);
    EXPECT_EQ(toKurus(s.payablePremiumShown), c.payablePremium);
    EXPECT_EQ(s.fivePointCaption, QString::fromUtf8(c.caption));
    // The sector moves the premiums only: the payable muhtasar is 4935.00 in all four cases.
    EXPECT_EQ(toKurus(s.payableMuhtasar), 493500);
}

// The fifth point is worth 5402.74 - 4322.19 = 1080.55 in this month. Both premiums fall by
// exactly that: the net one from 42901.85 to 41821.30, the payable one from 46143.50 to 45062.95.
// In the last two cases the workplaces contradict the company, and the workplaces win.
INSTANTIATE_TEST_SUITE_P(
    January2025, PremiumSector,
    ::testing::Values(
        PremiumSectorCase{"outside_manufacturing", "H", "", "", 432219, 4290185, 4614350, "5510/6111 İNDİRİM %4"},
        PremiumSectorCase{"company_in_manufacturing", "E", "", "", 540274, 4182130, 4506295, "5510/6111 İNDİRİM %5"},
        PremiumSectorCase{"every_workplace_says_yes", "H", "E", "E", 540274, 4182130, 4506295, "5510/6111 İNDİRİM %5"},
        PremiumSectorCase{"workplaces_say_no", "E", "H", "H", 432219, 4290185, 4614350, "5510/6111 İNDİRİM %4"}),
    [](const auto& info) { return std::string(info.param.name); });

// Merkez (P001, P002) in manufacturing, Şube (P003) outside: each base at its own points, each
// class's part rounded apart, and the caption shows both.
TEST(PremiumSectorMixed, EachClassRoundedApart)
{
    test::PrintMonth m;
    // Şube keeps the choice it was created with, so the company's answer, the false passed to
    // incentiveBases below, decides for it.
    m.setWorkplaceManufacturing(QStringLiteral("Merkez"), QStringLiteral("E"));
    const WorkingPeriod month(2025, 1);
    const IncentiveBases b = incentiveBases(m.db, month, {}, false);
    // The row found is dereferenced unchecked, so the person must have a payroll row in the month.
    const auto sskBase = [&](const char* person) {
        return RowStore(m.db, QStringLiteral("bordro"))
            .first(Where(QStringLiteral("personel_kodu"), QString::fromLatin1(person)))
            ->number(QStringLiteral("ssk_matrahi"));
    };
    // The manufacturing base is a part of ssk5510matto and not a second amount beside it. P001 and
    // P002 are counted in both fields, and the base outside manufacturing is the difference, here
    // P003's.
    EXPECT_EQ(toKurus(b.ssk5510mattoImalat), toKurus(sskBase("P001") + sskBase("P002")));
    EXPECT_EQ(toKurus(b.ssk5510matto), toKurus(sskBase("P001") + sskBase("P002") + sskBase("P003")));
    const PremiumSummary s = premiumSummary(monthTotals(m.db, month, {}), b, {4, 5}, 0, 0, 0);
    // Rounding each part before adding can differ by a kuruş from rounding the sum: 10.004 and
    // 10.004 give 20.00 apart but 20.01 together.
    EXPECT_EQ(toKurus(s.fivePoint), toKurus(R2(sskBase("P003") * 4 / 100) + R2((sskBase("P001") + sskBase("P002")) * 5 / 100)));
    EXPECT_EQ(s.fivePointCaption, QStringLiteral("5510/6111 İNDİRİM %4/%5"));
}

struct PointsCase {
    const char* name;
    int year, month;
    double outside, manufacturing;
};

// The shipped periods carry the law of their month.
class ShippedPoints : public ::testing::TestWithParam<PointsCase> {};

TEST_P(ShippedPoints, FollowTheLawOfTheMonth)
{
    const auto& c = GetParam();
    const IncentivePoints pts = incentivePoints(test::statutoryParams(c.year, c.month));
    // Exact comparison of doubles holds here because the points are small whole numbers.
    EXPECT_EQ(pts.outside, c.outside);
    EXPECT_EQ(pts.manufacturing, c.manufacturing);
}

// The periods stand on both sides of each change: outside manufacturing the points go from 5 in
// December 2024 to 4 in January 2025 and to 2 in January 2026, while manufacturing stays at 5.
INSTANTIATE_TEST_SUITE_P(Periods, ShippedPoints,
                         ::testing::Values(PointsCase{"december_2024", 2024, 12, 5, 5}, PointsCase{"january_2025", 2025, 1, 4, 5},
                                           PointsCase{"july_2025", 2025, 7, 4, 5}, PointsCase{"january_2026", 2026, 1, 2, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

// A base under 2026's two points outside manufacturing, from the shipped period and from a
// period entered with 2 and 5 points alike.
TEST(ShippedPoints2026, TwoPointsOutsideManufacturing)
{
    // No manufacturing part is filled in, so both bases take the two outside points: 660.60 and
    // 900.01, together 1560.61.
    IncentiveBases b;
    b.ssk5510matto = 33030.00;
    b.ssk6111matto = 45000.55;
    MonthTotals t;
    const PremiumSummary shipped = premiumSummary(t, b, incentivePoints(test::statutoryParams(2026, 1)), 0, 0, 0);
    const PremiumSummary entered = premiumSummary(t, b, IncentivePoints{2, 5}, 0, 0, 0);
    EXPECT_EQ(toKurus(shipped.fivePoint), toKurus(R2(33030.00 * 2 / 100) + R2(45000.55 * 2 / 100)));
    EXPECT_EQ(toKurus(entered.fivePoint), toKurus(shipped.fivePoint));
    // With nothing in manufacturing the caption names one rate, not the pair a mixed month shows.
    EXPECT_EQ(shipped.fivePointCaption, QStringLiteral("5510/6111 İNDİRİM %2"));
}

struct StampDutyCase {
    const char* name;
    double premiums; // all six premium totals together
    double taxes;    // income plus stamp tax
    std::int64_t sgkDuty, muhtasarDuty, payablePremium;
};

// The declaration stamp duties count only in a month that has what they are declared for.
class DeclarationStampDuty : public ::testing::TestWithParam<StampDutyCase> {};

TEST_P(DeclarationStampDuty, ZeroWithoutPremiumsOrTaxes)
{
    const auto& c = GetParam();
    MonthTotals t;
    // One total carries the whole premium amount and the other five stay zero.
    t.issiziscto = c.premiums;
    t.gvto = c.taxes;
    // The muhtasar duty, 443.70, goes before the SGK duty, 615.40. Both are plain numbers, so
    // swapping them would still compile.
    const PremiumSummary s = premiumSummary(t, {}, {}, 0, 443.70, 615.40);
    EXPECT_EQ(toKurus(s.sgkStampDuty), c.sgkDuty);
    EXPECT_EQ(toKurus(s.muhtasarStampDuty), c.muhtasarDuty);
    EXPECT_EQ(toKurus(s.payablePremium), c.payablePremium);
    EXPECT_EQ(toKurus(s.payableMuhtasar), toKurus(c.taxes) + c.muhtasarDuty);
}

// Premiums of 100.00 and the duty of 615.40 make 715.40 payable. Without premiums that duty falls
// away, while the muhtasar duty still follows the taxes. Negative amounts bring no duty but keep
// their sign: -10 stays -1000 kuruş.
INSTANTIATE_TEST_SUITE_P(Months, DeclarationStampDuty,
                         ::testing::Values(StampDutyCase{"premiums_and_taxes", 100, 50, 61540, 44370, 71540},
                                           StampDutyCase{"no_premiums", 0, 50, 0, 44370, 0},
                                           StampDutyCase{"no_taxes", 100, 0, 61540, 0, 71540},
                                           StampDutyCase{"negative_premiums", -10, -1, 0, 0, -1000}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PayableMuhtasarExpression, CarriesTheDutyInKurus)
{
    // The duty of 443.7 is written as 44370/100, so the expression text holds no decimal
    // separator.
    EXPECT_EQ(payableMuhtasarExpression(443.7, false),
              QStringLiteral("[(rapor2Query.\"gvto\"-(rapor2Query.\"agigelirvergisito\"+rapor2Query.\"Tesvik_Vergi_TO\"))"
                             "+(rapor2Query.\"dvto\"-rapor2Query.\"Tesvik_DV_TO\")+(44370/100)]"));
    // The flag brings in Ihbar_Tazminati_GV, which is absent from the expression above.
    EXPECT_TRUE(payableMuhtasarExpression(0, true).contains(QStringLiteral("Ihbar_Tazminati_GV")));
}

} // namespace
