// What the SGK window types into the registration and service-record pages, worked out
// without a browser.
#include "sgk/sgk_fill_plans.h"

#include <gtest/gtest.h>

namespace velmora::test {
namespace {

using sgk::FillPlan;
using sgk::FillStep;

// The value a plan gives a page element, or "<untouched>".
QString planValue(const FillPlan& plan, const QString& name)
{
    // The first step with the name decides, so a plan that names an element twice is judged by its
    // earlier value. A step with an empty value returns "", which a test can tell from
    // "<untouched>".
    for (const FillStep& s : plan)
        if (s.name == name)
            return s.value;
    return QStringLiteral("<untouched>");
}

// Builds the person the tests vary: entry on 15 January 2024, exit on 10 February 2024. The pairs
// in extra are set after these defaults, so a test replaces "tckimlik" or adds "adres_il" just by
// naming it.
Row planPerson(std::initializer_list<std::pair<QString, QVariant>> extra)
{
    Row p{{QStringLiteral("pkod"), QStringLiteral("P1")},
          {QStringLiteral("adi"), QStringLiteral("Ayşe")},
          {QStringLiteral("soyadi"), QStringLiteral("Kaya")},
          {QStringLiteral("tckimlik"), QStringLiteral("10000000146")},
          {QStringLiteral("giris_tarihi"), QDate(2024, 1, 15)},
          {QStringLiteral("cikis_tarihi"), QDate(2024, 2, 10)}};
    for (const auto& [k, v] : extra)
        p.set(k, v);
    return p;
}

// The exit on 10 February makes 202402 the exit period and 202401 the one before. The entry on 15
// January falls in the earlier month, so entryPlace is "1" and the date goes to the elements
// ending in 1.
TEST(SgkFillPlans, EntryInTheMonthBeforeTheExit)
{
    const Row p = planPerson({});
    const sgk::EntryExitDates d = sgk::entryExitDates(p);
    EXPECT_EQ(d.entryPlace, QStringLiteral("1"));
    EXPECT_EQ(d.previousPeriod, QStringLiteral("202401"));
    EXPECT_EQ(d.exitPeriod, QStringLiteral("202402"));
    // This row is passed as the month before the exit, and the exit month gets nullopt. 12345.5
    // has to come out with a decimal comma, and the document type "02" without its leading zero.
    const Row jan{{QStringLiteral("ssk_matrahi"), 12345.5}, {QStringLiteral("SSKbelgeturu"), QStringLiteral("02")},
                  {QStringLiteral("ssk_gun"), 17}, {QStringLiteral("ucretsizizin"), 0}, {QStringLiteral("eksikgunnedeni"), QString()}};
    const FillPlan plan = sgk::entryExitPlan(p, {}, jan, std::nullopt);
    EXPECT_EQ(planValue(plan, QStringLiteral("isegirisgun1")), QStringLiteral("15"));
    EXPECT_EQ(planValue(plan, QStringLiteral("isegirisay1")), QStringLiteral("01"));
    EXPECT_EQ(planValue(plan, QStringLiteral("isegirisgun2")), QStringLiteral("<untouched>"));
    EXPECT_EQ(planValue(plan, QStringLiteral("heu1")), QStringLiteral("12345,5"));
    EXPECT_EQ(planValue(plan, QStringLiteral("belgetur1")), QStringLiteral("2"));
    EXPECT_EQ(planValue(plan, QStringLiteral("gun1")), QStringLiteral("17"));
    EXPECT_EQ(planValue(plan, QStringLiteral("heu2")), QStringLiteral("<untouched>")); // no row of the exit month
    EXPECT_EQ(planValue(plan, QStringLiteral("tx_TekIsCikTarGG")), QStringLiteral("10"));
}

// The month before January lies in the year before: an exit on 9 January 2025 gives 202412, and
// the entry on 2 December 2024 falls in it.
TEST(SgkFillPlans, ExitInJanuaryLooksAtDecember)
{
    const sgk::EntryExitDates d = sgk::entryExitDates(planPerson({{QStringLiteral("giris_tarihi"), QDate(2024, 12, 2)},
                                                                  {QStringLiteral("cikis_tarihi"), QDate(2025, 1, 9)}}));
    EXPECT_EQ(d.previousPeriod, QStringLiteral("202412"));
    EXPECT_EQ(d.entryPlace, QStringLiteral("1"));
    // Entry and exit share January 2025, so the entry belongs to the exit month and takes place
    // "2".
    const sgk::EntryExitDates same = sgk::entryExitDates(planPerson({{QStringLiteral("giris_tarihi"), QDate(2025, 1, 3)},
                                                                     {QStringLiteral("cikis_tarihi"), QDate(2025, 1, 9)}}));
    EXPECT_EQ(same.entryPlace, QStringLiteral("2"));
}

// One code of SSKbelgeturu with the option text expected for it. The name becomes part of the
// test's name, so it has to be unique and hold just letters, digits and underscores.
struct PlanKindCase {
    const char* name;
    const char* type;
    const char* choice;
};
class SgkInsuranceKind : public ::testing::TestWithParam<PlanKindCase> {};
TEST_P(SgkInsuranceKind, ChoosesTheOptionText)
{
    // Neither month has a row here, so the choice can come from the person's own code alone.
    const FillPlan plan = sgk::entryExitPlan(planPerson({{QStringLiteral("SSKbelgeturu"), QString::fromUtf8(GetParam().type)}}), {},
                                             std::nullopt, std::nullopt);
    EXPECT_EQ(planValue(plan, QStringLiteral("sigtur")), QString::fromUtf8(GetParam().choice));
}
INSTANTIATE_TEST_SUITE_P(Sgk, SgkInsuranceKind,
                         ::testing::Values(PlanKindCase{"support_premium", "02", "8 - Sosyal Güvenlik Destek Primi"},
                                           PlanKindCase{"all_branches", "01", "0 - Tüm Sigorta Kolları (zorunlu)"},
                                           PlanKindCase{"empty", "", "0 - Tüm Sigorta Kolları (zorunlu)"},
                                           PlanKindCase{"apprentice", "07", "7 - Çırak"}),
                         [](const auto& i) { return std::string(i.param.name); });

// The text splits into a year and a school: "1998-Lise" gives 1998, with a hyphen as good as a
// space. A year that is not accepted leaves mezuniyetYil alone, while the rest, "Lise", is still
// typed.
TEST(SgkFillPlans, GraduationYearAndAddress)
{
    FillPlan plan = sgk::entryExitPlan(planPerson({{QStringLiteral("ensonokuladi"), QStringLiteral("1977 Lise")},
                                                   {QStringLiteral("adres_il"), QStringLiteral(" istanbul ")},
                                                   {QStringLiteral("adres_ilce"), QStringLiteral("ılgaz")}}),
                                       {}, std::nullopt, std::nullopt);
    EXPECT_EQ(planValue(plan, QStringLiteral("mezuniyetYil")), QStringLiteral("<untouched>"));
    EXPECT_EQ(planValue(plan, QStringLiteral("tx_MezuniyetBlm")), QStringLiteral("Lise"));
    // Upper case follows Turkish rules after trimming: i becomes İ and ı becomes I. Plain
    // upper-casing would turn " istanbul " into "ISTANBUL".
    EXPECT_EQ(planValue(plan, QStringLiteral("adresIlId")), QStringLiteral("İSTANBUL"));
    EXPECT_EQ(planValue(plan, QStringLiteral("adresIlceId")), QStringLiteral("ILGAZ"));
    plan = sgk::entryExitPlan(planPerson({{QStringLiteral("ensonokuladi"), QStringLiteral("1998-Lise")}}), {}, std::nullopt, std::nullopt);
    EXPECT_EQ(planValue(plan, QStringLiteral("mezuniyetYil")), QStringLiteral("1998"));
    plan = sgk::entryExitPlan(planPerson({{QStringLiteral("ensonokuladi"), QStringLiteral("2025 Lise")}}), {}, std::nullopt, std::nullopt);
    EXPECT_EQ(planValue(plan, QStringLiteral("mezuniyetYil")), QStringLiteral("<untouched>")); // after the entry year
}

// The identity number here has ten digits, one fewer than planPerson's. It is left out of the
// plan, yet the other elements are still filled.
TEST(SgkFillPlans, ServiceQueryLeavesAShortIdentityAlone)
{
    const FillPlan plan = sgk::serviceQueryPlan(planPerson({{QStringLiteral("tckimlik"), QStringLiteral("1234567890")},
                                                            {QStringLiteral("NUFil"), QStringLiteral("ANKARA")},
                                                            {QStringLiteral("dogum_tarihi"), QDate(1980, 5, 1)}}));
    EXPECT_EQ(planValue(plan, QStringLiteral("KimlikSorgulamaT_tcKimlikNo")), QStringLiteral("<untouched>"));
    EXPECT_EQ(planValue(plan, QStringLiteral("KimlikSorgulamaT_ilDeger")), QStringLiteral("ANKARA"));
    EXPECT_EQ(planValue(plan, QStringLiteral("KimlikSorgulamaT_dogumYil")), QStringLiteral("1980"));
}

TEST(SgkFillPlans, LoginFieldsAndTheMaskedPassword)
{
    // The order is user, workplace code, system password, workplace password. The NoWork page has
    // no element for the third, hence three steps.
    const sgk::LoginCredentials c{QStringLiteral("u"), QStringLiteral("k"), QStringLiteral("s"), QStringLiteral("p\"w")};
    const FillPlan plan = sgk::loginPlan(sgk::Service::NoWork, c);
    // An assertion that ends the test, because the lines below index plan[2].
    ASSERT_EQ(plan.size(), 3);
    EXPECT_EQ(plan[2].name, QStringLiteral("isyeriSifresi"));
    EXPECT_EQ(plan[2].form, 0);
    EXPECT_TRUE(plan[2].secret);
    EXPECT_EQ(sgk::loginPlan(sgk::Service::Declaration, c)[0].form, 1);
    // Four characters, the quote among them, give four stars.
    EXPECT_EQ(sgk::passwordLine(QStringLiteral("ab\"c")), QStringLiteral("İşyeri Şifresi: ****"));
}

} // namespace
} // namespace velmora::test
