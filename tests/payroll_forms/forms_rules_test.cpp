/*
 * Checks the row selection and the arithmetic behind the Ek forms directly, without a window or a
 * printed page. Persons and payroll rows are put in the test database, the form functions read
 * them back for a month and a restriction, and the results are compared. Amounts and percentages
 * are both compared as whole hundredths, so a rate of 2.25 appears as 225. Tests that need exact
 * control of the rows skip the payroll run and add their own.
 */
#include "forms_fixture.h"

#include "payroll_forms/ek_lists.h"
#include "payroll_forms/missing_days.h"
#include "payroll_forms/premium_document.h"

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::payroll_forms;
using velmora::test::kurus;

namespace {

// A function that returns a value cannot use a fatal gtest assertion, so missing rates are
// reported as a failure and default rates are returned to let the test go on.
PremiumRates rates2025()
{
    const auto r = statutoryPremiumRates(WorkingPeriod(2025, 1));
    EXPECT_TRUE(r.has_value());
    return r ? *r : PremiumRates{};
}

// Changes persons that already exist; the fixture has P001 to P004 even when the payroll run is
// skipped. An invalid QVariant is bound as NULL, which is how a person who has not left is stored.
void setPersonDates(test::FormsMonth& m, const QString& code, const QVariant& hired, const QVariant& left, const QString& reason = {})
{
    exec(m.db, QStringLiteral("UPDATE pers SET giris_tarihi = ?, cikis_tarihi = ?, istencikisnedeni = ? WHERE pkod = ?"),
         {hired, left, reason, code});
}

// Reduces the rows to one field and keeps their order, so a comparison checks the selection and
// the sorting together.
QStringList codes(const std::vector<Row>& rows, const QString& field)
{
    QStringList out;
    for (const Row& r : rows)
        out << r.text(field);
    return out;
}

} // namespace

// ---- Ek-1, Ek-2

struct ExitReasonCase {
    // Becomes the last part of the test name, so it must be unique within the suite and made of
    // letters, digits and underscores.
    const char* name;
    const char* sgk;
    const char* ministry;
};
class ExitReason : public ::testing::TestWithParam<ExitReasonCase> {};

TEST_P(ExitReason, MinistryCode)
{
    EXPECT_EQ(exitReasonCode(QString::fromLatin1(GetParam().sgk)), QString::fromLatin1(GetParam().ministry)) << GetParam().name;
}

// The code is matched as two-character text, not as a number: "01" gives "21", while "1" gives
// nothing. A code without a counterpart, such as "23", also gives an empty text rather than an
// error.
INSTANTIATE_TEST_SUITE_P(Codes, ExitReason,
                         ::testing::Values(ExitReasonCase{"resignation_04", "04", "02"}, ExitReasonCase{"code_22", "22", "25"},
                                           ExitReasonCase{"code_01", "01", "21"}, ExitReasonCase{"code_15", "15", "01"},
                                           ExitReasonCase{"one_digit", "1", ""}, ExitReasonCase{"code_23", "23", ""}),
                         [](const auto& i) { return std::string(i.param.name); });

// The dates sit on the edges of a leap-year February: the 29th still counts, 1 March does not, and
// leaving on the 1st does. P003 was hired and left within the month and so belongs to both lists.
// The list function takes no restriction at all, so the window's filters cannot narrow it.
TEST(EkLists, HiresAndLeaversOfTheMonthWhateverTheRestrictions)
{
    test::FormsMonth m(false);
    setPersonDates(m, QStringLiteral("P001"), QDate(2024, 2, 29), QVariant());
    setPersonDates(m, QStringLiteral("P002"), QDate(2024, 3, 1), QVariant());
    setPersonDates(m, QStringLiteral("P003"), QDate(2024, 2, 5), QDate(2024, 2, 20), QStringLiteral("04"));
    setPersonDates(m, QStringLiteral("P004"), QDate(2020, 1, 1), QDate(2024, 2, 1), QStringLiteral("1"));
    const WorkingPeriod feb(2024, 2);
    const auto hires = ekListPersons(m.db, EkListKind::Hires, feb);
    EXPECT_EQ(codes(hires, QStringLiteral("pkod")), (QStringList{QStringLiteral("P001"), QStringLiteral("P003")}));
    const auto leavers = ekListPersons(m.db, EkListKind::Leavers, feb);
    EXPECT_EQ(codes(leavers, QStringLiteral("pkod")), (QStringList{QStringLiteral("P003"), QStringLiteral("P004")}));
    // The ministry code is added to the row under this name. P004 stays on the list although its
    // one-digit reason "1" has no counterpart; only the code is left empty.
    EXPECT_EQ(codes(leavers, QStringLiteral("cikisnedenikodu")), (QStringList{QStringLiteral("02"), QString()}));
    // P002, hired on 1 March, is the one hire of that month.
    EXPECT_EQ(ekListPersons(m.db, EkListKind::Hires, WorkingPeriod(2024, 3)).size(), 1u);
    EXPECT_TRUE(ekListPersons(m.db, EkListKind::Leavers, WorkingPeriod(2024, 3)).empty());
}

// ---- Ek-3, Ek-9

TEST(HazardClass, OnlyEOrOneToTwelve)
{
    // "E" sets a flag instead of a number, so callers have to look at `retired` before they use
    // `hazardClass`.
    EXPECT_TRUE(parseHazardClass(QStringLiteral("E"))->retired);
    EXPECT_EQ(parseHazardClass(QStringLiteral("1"))->hazardClass, 1);
    EXPECT_EQ(parseHazardClass(QStringLiteral("12"))->hazardClass, 12);
    EXPECT_FALSE(parseHazardClass(QStringLiteral("13")));
    EXPECT_FALSE(parseHazardClass(QStringLiteral("0")));
    EXPECT_FALSE(parseHazardClass(QStringLiteral("x")));
    EXPECT_FALSE(parseHazardClass(QString()));
    EXPECT_TRUE(hazardClassMessage(QStringLiteral("x")).contains(QStringLiteral("tehlike derecesi")));
}

// Three of the four persons are not retired and share a base of 108.054,80. Each line is rounded
// by itself: 2.431,23 + 21.610,96 + 13.506,85 + 3.241,64 is 40.790,68. The grand total is taken
// from the base in one step, 108.054,80 at 37.75 %, which is 40.790,687 and rounds to 40.790,69.
// Adding up the lines instead would break the printed total.
TEST(PremiumDocument, NonRetiredHazardOneFigures)
{
    test::FormsMonth m;
    const auto d = premiumDocument(m.db, WorkingPeriod(2025, 1), {}, HazardChoice{false, 1}, rates2025());
    EXPECT_EQ(d.rows.size(), 3u);
    EXPECT_EQ(kurus(d.sgkBase), kurus(108054.80));
    EXPECT_EQ(kurus(d.shortTerm9.rate), 225);
    EXPECT_EQ(kurus(d.shortTerm9.premium), kurus(2431.23));
    EXPECT_EQ(kurus(d.disability9.rate), 2000);
    EXPECT_EQ(kurus(d.disability9.premium), kurus(21610.96));
    EXPECT_EQ(kurus(d.health9.rate), 1250);
    EXPECT_EQ(kurus(d.health9.premium), kurus(13506.85));
    EXPECT_EQ(kurus(d.unemployment9.rate), 300);
    EXPECT_EQ(kurus(d.unemployment9.premium), kurus(3241.64));
    EXPECT_EQ(kurus(d.grand9.rate), 3775);
    // The form's own total: the base at 37.75 %, a kuruş above the sum of its rounded lines.
    EXPECT_EQ(kurus(d.grand9.premium), kurus(40790.69));
    EXPECT_FALSE(d.support9.filled);
    EXPECT_FALSE(d.support.filled);
    EXPECT_TRUE(d.maternity.filled);
}

// For the retired person the support premium of 30 % and the short-term 2.25 % make up 32.25 %,
// and the health and maternity lines stay unfilled. The total must equal the premiums stored on
// the payroll row, employee and employer shares together.
TEST(PremiumDocument, RetiredTotalEqualsTheRowsPremiums)
{
    test::FormsMonth m;
    const auto d = premiumDocument(m.db, WorkingPeriod(2025, 1), {}, HazardChoice{true, 0}, rates2025());
    ASSERT_EQ(d.rows.size(), 1u);
    double rowsPremiums = 0;
    for (const Row& r : d.rows)
        for (const char* f : {"ssk_isci", "ssk_isveren", "issiz_isci", "issiz_isveren", "sos_guv_dest_prim", "sos_guv_dest_isveren"})
            rowsPremiums += r.number(QString::fromLatin1(f));
    // The sum above is built from doubles, so it is compared in kuruş, where tiny binary
    // differences disappear.
    EXPECT_EQ(kurus(d.support9.rate), 3000);
    EXPECT_EQ(kurus(d.shortTerm9.rate), 225);
    EXPECT_EQ(kurus(d.grand9.premium), kurus(rowsPremiums));
    EXPECT_EQ(kurus(d.grand.premium), kurus(rowsPremiums));
    EXPECT_EQ(kurus(d.grand9.rate), 3225);
    EXPECT_FALSE(d.health9.filled);
    EXPECT_FALSE(d.maternity.filled);
}

// Paid leave of 1.000 lowers the accident base from 50.000 to 49.000. The premium follows the
// lowered base on both forms: 49.000 at 2.25 % is 1.102,50, where the full base would give
// 1.125,00. So the base shown on Ek-9 times its rate is deliberately not the premium beside it.
TEST(PremiumDocument, PaidLeaveComesOffTheAccidentBase)
{
    test::FormsMonth m(false);
    m.addBordro(QStringLiteral("202501"), QStringLiteral("P001"),
                {{QStringLiteral("ssk_matrahi"), 50000.0}, {QStringLiteral("ucretliizin"), 1000.0}, {QStringLiteral("brut_ucreti"), 50000.0},
                 {QStringLiteral("giris_tarihi"), QDate(2025, 1, 10)}, {QStringLiteral("tehlike_derecesi"), 3}});
    const auto d = premiumDocument(m.db, WorkingPeriod(2025, 1), {}, HazardChoice{false, 3}, rates2025());
    EXPECT_EQ(kurus(d.accident.base), kurus(49000));    // Ek-3 prints the accident base
    EXPECT_EQ(kurus(d.shortTerm9.base), kurus(50000));  // Ek-9 prints the SGK base
    EXPECT_EQ(kurus(d.shortTerm9.premium), kurus(1102.50));
    // The hire count comes from the hire date on the payroll row, 10 January, which lies within
    // the month.
    EXPECT_EQ(d.hires, 1);
}

// The class 4 row is inserted first and the class 2 row second, so the expected order cannot come
// from the insertion order alone. The chosen class decides which group supplies the totals and the
// base, while `rows` still holds the rows of both groups.
TEST(PremiumDocument, GroupsOrderedByHazardClassAndRestricted)
{
    test::FormsMonth m(false);
    m.addBordro(QStringLiteral("202501"), QStringLiteral("P001"),
                {{QStringLiteral("ssk_matrahi"), 30000.0}, {QStringLiteral("tehlike_derecesi"), 4}, {QStringLiteral("isyeri"), QStringLiteral("Merkez")}});
    m.addBordro(QStringLiteral("202501"), QStringLiteral("P002"),
                {{QStringLiteral("ssk_matrahi"), 20000.0}, {QStringLiteral("tehlike_derecesi"), 2}, {QStringLiteral("isyeri"), QStringLiteral("Şube")}});
    auto d = premiumDocument(m.db, WorkingPeriod(2025, 1), {}, HazardChoice{false, 2}, rates2025());
    ASSERT_EQ(d.groups.size(), 2u);
    EXPECT_EQ(d.totals.hazardClass, 2);
    EXPECT_EQ(kurus(d.sgkBase), kurus(20000));
    EXPECT_EQ(d.rows.size(), 2u);
    payroll::BordroRestriction r;
    r.workplaceChecked = true;
    r.workplace = QStringLiteral("Merkez");
    // With the workplace restriction only the Merkez row is left, so class 4 now has a base of
    // 30.000 and one row in all.
    d = premiumDocument(m.db, WorkingPeriod(2025, 1), r, HazardChoice{false, 4}, rates2025());
    EXPECT_EQ(d.rows.size(), 1u);
    EXPECT_EQ(kurus(d.sgkBase), kurus(30000));
}

// ---- Ek-10

TEST(MissingDays, DailyBaseAndSelection)
{
    // The daily base is the premium base divided by the premium days: 15.000 over 25 days is 600.
    // P002 has no premium days, so dividing is impossible and the stored daily wage of 866,85 is
    // used. P003 has 30 premium days and no reason code, and is not selected despite its two days
    // of unpaid leave.
    test::FormsMonth m(false);
    m.addBordro(QStringLiteral("202501"), QStringLiteral("P001"),
                {{QStringLiteral("ssk_matrahi"), 15000.0}, {QStringLiteral("ssk_gun"), 25}, {QStringLiteral("ucretsizizin"), 5},
                 {QStringLiteral("eksikgunnedeni"), QStringLiteral("01")}});
    m.addBordro(QStringLiteral("202501"), QStringLiteral("P002"),
                {{QStringLiteral("ssk_matrahi"), 0.0}, {QStringLiteral("ssk_gun"), 0}, {QStringLiteral("ucretsizizin"), 30},
                 {QStringLiteral("yevmiye"), 866.85}, {QStringLiteral("eksikgunnedeni"), QStringLiteral("03")}, {QStringLiteral("emekli"), QStringLiteral("E")}});
    m.addBordro(QStringLiteral("202501"), QStringLiteral("P003"),
                {{QStringLiteral("ssk_gun"), 30}, {QStringLiteral("ucretsizizin"), 2}});
    auto rows = missingDayRows(m.db, WorkingPeriod(2025, 1), {});
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(kurus(missingDayDailyBase(rows[0])), kurus(600));
    EXPECT_EQ(kurus(missingDayDailyBase(rows[1])), kurus(866.85));
    payroll::BordroRestriction r;
    r.retiredChecked = true;
    // "Hepsi" is a checked filter that keeps every row, whereas "Normal" drops the retired P002.
    r.retired = QStringLiteral("Hepsi");
    EXPECT_EQ(missingDayRows(m.db, WorkingPeriod(2025, 1), r).size(), 2u);
    r.retired = QStringLiteral("Normal");
    EXPECT_EQ(missingDayRows(m.db, WorkingPeriod(2025, 1), r).size(), 1u);
    // Starts from a blank restriction, since the retired filter still set to "Normal" would hide
    // the very row expected next.
    r = {};
    r.missingChecked = true;
    // The restriction holds the code together with its description, while the row stores only
    // "03"; the two still have to match.
    r.missing = QStringLiteral("03 Disiplin Cezası");
    rows = missingDayRows(m.db, WorkingPeriod(2025, 1), r);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].text(QStringLiteral("personel_kodu")), QStringLiteral("P002"));
}
