/*
 * Checks how a working month decides three dated rules: the minimum wage exemption, whether AGİ is
 * paid, and which AGİ completion applies. The first test runs a table of months through the
 * month-based functions. The second writes its own JSON, turns it into periods with
 * agiCompletionPeriodsFrom and looks months up with agiCompletionIn, so its figures are
 * independent of the shipped ones.
 */
#include "rates/legal_periods.h"

#include "common/shipped_data.h"
#include "test_support.h"

#include <QFile>
#include <QTemporaryDir>

using namespace velmora;

// The name belongs to the base and is the first initialiser. completion is the expected kind of
// rule, target its amount in lira, 0 where there is no fixed amount.
struct ReformCase : ::velmora::test::NamedCase { WorkingPeriod month; bool exempt; bool agi; AgiCompletion::Target completion; double target; };
class ReformDates : public ::testing::TestWithParam<ReformCase> {};

TEST_P(ReformDates, ExemptionAllowanceAndCompletion)
{
    const auto& c = GetParam();
    EXPECT_EQ(minimumWageExempt(c.month), c.exempt) << c.name;
    EXPECT_EQ(agiPaid(c.month), c.agi) << c.name;
    const AgiCompletion rule = agiCompletion(c.month);
    EXPECT_EQ(rule.target, c.completion) << c.name;
    // Comparing whole kuruş keeps binary fractions out of the test: 1300.99 becomes 130099 on both
    // sides.
    EXPECT_EQ(std::llround(rule.amount * 100), std::llround(c.target * 100)) << c.name;
    // Derived from the row instead of listed in it: of the two Fixed rows, November 2017 expects
    // true and October 2016 false.
    EXPECT_EQ(rule.addsEarlierShortfall, c.month.year() == 2017 && c.completion == AgiCompletion::Target::Fixed) << c.name;
}

using T = AgiCompletion::Target;
INSTANTIATE_TEST_SUITE_P(Table, ReformDates, ::testing::Values(
    ReformCase{"september_2016", WorkingPeriod(2016, 9), false, true, T::None, 0},
    ReformCase{"october_2016", WorkingPeriod(2016, 10), false, true, T::Fixed, 1300.99},
    ReformCase{"october_2017", WorkingPeriod(2017, 10), false, true, T::None, 0},
    ReformCase{"november_2017", WorkingPeriod(2017, 11), false, true, T::Fixed, 1404.06},
    ReformCase{"january_2018", WorkingPeriod(2018, 1), false, true, T::NetMinimumWage, 0},
    ReformCase{"december_2021", WorkingPeriod(2021, 12), false, true, T::NetMinimumWage, 0},
    ReformCase{"january_2022", WorkingPeriod(2022, 1), true, false, T::None, 0},
    ReformCase{"june_2026", WorkingPeriod(2026, 6), true, false, T::None, 0},
    ReformCase{"no month", WorkingPeriod(), false, false, T::None, 0}), ::velmora::test::CaseName());

// The completion targets are dated legal data: a file of periods, read by the shipped-data reader.
TEST(AgiCompletionFile, TargetsComeFromTheDatedFile)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("agi_completion.json"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // 1111.11 differs on purpose from the 1300.99 expected above, so a match shows the file was
    // read. The periods also leave 2017 uncovered.
    f.write(R"({"ref": "test", "periods": [
        {"start": "2016-10-01", "end": "2016-12-31", "target": {"value": 1111.11, "ref": "a"}, "addsEarlierShortfall": {"value": false, "ref": "b"}},
        {"start": "2018-01-01", "end": "2021-12-31", "target": {"value": "net asgari ücret", "ref": "c"}, "addsEarlierShortfall": {"value": true, "ref": "d"}}]})");
    f.close();
    const auto periods = agiCompletionPeriodsFrom(file);
    ASSERT_EQ(periods.size(), 2);
    EXPECT_EQ(std::llround(agiCompletionIn(periods, WorkingPeriod(2016, 11)).amount * 100), 111111);
    // November 2017 falls in the gap, so the answer is None and not the neighbouring period's
    // rule.
    EXPECT_EQ(agiCompletionIn(periods, WorkingPeriod(2017, 11)).target, AgiCompletion::Target::None);
    EXPECT_EQ(agiCompletionIn(periods, WorkingPeriod(2019, 3)).target, AgiCompletion::Target::NetMinimumWage);
    EXPECT_TRUE(agiCompletionIn(periods, WorkingPeriod(2019, 3)).addsEarlierShortfall);
    EXPECT_EQ(agiCompletionIn(periods, WorkingPeriod(2022, 1)).target, AgiCompletion::Target::None) << "no AGİ from 2022";

    // A figure without its reference is refused with a message naming the file.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Here target is a bare number instead of a value with its ref; the other field is well
    // formed, so only target can cause the refusal.
    f.write(R"({"ref": "test", "periods": [{"start": "2016-10-01", "end": "2016-12-31", "target": 1300.99, "addsEarlierShortfall": {"value": false, "ref": "b"}}]})");
    f.close();
    EXPECT_THROW(agiCompletionPeriodsFrom(file), shipped::DataFileError);
}
