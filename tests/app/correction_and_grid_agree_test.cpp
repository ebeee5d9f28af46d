// The same figures set on a person's saved row in the correction window (typed into its boxes) and
// typed into the monthly sheet's grid give the same stored row: days, wages, overtime, deduction
// and totals. Two persons on the same card; one row corrected, the other typed in the grid, both
// saved, driven through the windows by keys.
#include "attendance/TpuantajmanF.h"
#include "attendance/sheet_grid.h"
#include "common/rounding.h"

#include "grid_clicks.h"
#include "one_person_month.h"
#include <QTest>

namespace velmora::test {
namespace {

namespace col = attendance::col;

// A figure as the clerk types it: into the grid's cell, or into the window's box.
struct Typed {
    int column;
    const char* box;
    const char* keys;
};
struct AgreeCase {
    const char* name;
    std::vector<std::pair<int, const char*>> before; // typed into both rows in the grid and saved first
    std::vector<Typed> set;                          // then set on the saved rows, each its own way
    std::string testName() const { return name; }
};

class CorrectionAndGridAgree : public OnePersonMonth, public ::testing::WithParamInterface<AgreeCase> {
protected:
    void SetUp() override
    {
        startWithCard(Row{{pers::bruttenmi, QStringLiteral("E")},
                          {pers::brut, 45000.0},
                          {pers::gunluktenmi, QStringLiteral("H")}},
                      WorkingPeriod(2024, 3), 2);
    }
    std::optional<attendance::SheetRow> storedOf(const char* pkod) const
    {
        return attendance::SheetStore(db()).person(month, QString::fromLatin1(pkod));
    }
};

TEST_P(CorrectionAndGridAgree, TheSameStoredRow)
{
    const AgreeCase& c = GetParam();
    attendance::TaylikpunajF* sheet = openAndBuild();
    ASSERT_TRUE(sheet);
    // The overtime multipliers of the month, and what the case has on both rows before.
    for (const char* pkod : {"P001", "P002"}) {
        typeIntoSheetRow(sheet, pkod, col::NormalCarpan, "1,5");
        typeIntoSheetRow(sheet, pkod, col::TatilCarpan, "2");
        for (const auto& [column, keys] : c.before)
            typeIntoSheetRow(sheet, pkod, column, keys);
    }
    save(sheet);
    ASSERT_FALSE(HasFatalFailure());

    // P002 in the correction window: SAKLA, then KAPAT.
    const std::optional<attendance::SheetRow> loaded = storedOf("P002");
    ASSERT_TRUE(loaded);
    attendance::TpuantajmanF* w = correctionOf(sheet, "P002");
    ASSERT_TRUE(w);
    ASSERT_EQ(w->row().personel_kodu, u"P002"_qs);
    for (const Typed& t : c.set) {
        typeIntoCorrectionBox(w, t.box, t.keys);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    answerAll();
    pressNamedButton(w, "sakla");
    pressNamedButton(w, "JvXPButton1");
    ASSERT_FALSE(HasFatalFailure());

    // P001 in the grid, then the sheet saved.
    for (const Typed& t : c.set)
        typeIntoSheetRow(sheet, "P001", t.column, t.keys);
    save(sheet);
    ASSERT_FALSE(HasFatalFailure());

    const std::optional<attendance::SheetRow> byGrid = storedOf("P001"), byWindow = storedOf("P002");
    ASSERT_TRUE(byGrid && byWindow);
    EXPECT_FALSE(attendance::sameSavedValues(*loaded, *byWindow)) << "the correction wrote nothing";
    const std::pair<const char*, double attendance::SheetRow::*> amounts[] = {
        {"gucret", &attendance::SheetRow::gucret},
        {"saatucreti", &attendance::SheetRow::saatucreti},
        {"normal_ucret", &attendance::SheetRow::normal_ucret},
        {"nmucret", &attendance::SheetRow::nmucret},
        {"hmucret", &attendance::SheetRow::hmucret},
        {"tmucret", &attendance::SheetRow::tmucret},
        {"toplam_ucret", &attendance::SheetRow::toplam_ucret},
        {"ucretten_kesinti_saat", &attendance::SheetRow::ucretten_kesinti_saat},
        {"ucretten_kesinti_tutar", &attendance::SheetRow::ucretten_kesinti_tutar},
        {"ncarpan", &attendance::SheetRow::ncarpan},
        {"hcarpan", &attendance::SheetRow::hcarpan},
        {"ntoplam", &attendance::SheetRow::ntoplam},
        {"htoplam", &attendance::SheetRow::htoplam}};
    for (const auto& [field, member] : amounts)
        EXPECT_EQ(std::llround((*byGrid).*member * 10000), std::llround((*byWindow).*member * 10000)) << field;
    const std::pair<const char*, int attendance::SheetRow::*> counts[] = {
        {"gun", &attendance::SheetRow::gun},
        {"normal_gun", &attendance::SheetRow::normal_gun},
        {"tatil_gun", &attendance::SheetRow::tatil_gun},
        {"ucizinli", &attendance::SheetRow::ucizinli},
        {"ucretsizizin", &attendance::SheetRow::ucretsizizin},
        {"toplam_gun", &attendance::SheetRow::toplam_gun},
        {"normal_mesai_saat", &attendance::SheetRow::normal_mesai_saat},
        {"tatil_mesai_saat", &attendance::SheetRow::tatil_mesai_saat}};
    for (const auto& [field, member] : counts)
        EXPECT_EQ((*byGrid).*member, (*byWindow).*member) << field;
    EXPECT_EQ(byGrid->eksikgunnedeni, byWindow->eksikgunnedeni);
    EXPECT_EQ(byGrid->ucret_kaynagi, byWindow->ucret_kaynagi);
    // And the row is whole: its total is its parts, its wage of the days its paid days'.
    EXPECT_EQ(toKurus(byWindow->toplam_ucret), toKurus(byWindow->normal_ucret + byWindow->nmucret + byWindow->hmucret));
    EXPECT_EQ(toKurus(byWindow->normal_ucret),
              toKurus(byWindow->gucret * byWindow->toplam_gun - byWindow->ucretten_kesinti_tutar));
    sheet->hide();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CorrectionAndGridAgree,
    ::testing::Values(
        AgreeCase{"wage_of_the_days", {}, {{col::ToplamUcret, "normal_ucret", "46500"}}},
        AgreeCase{"daily_wage", {}, {{col::Gucret, "gucret", "1600"}}},
        AgreeCase{
            "missing_days", {}, {{col::EksikGun, "ucretsizizin", "2"}, {col::EksikNeden, "eksikgunnedeni", "01"}}},
        AgreeCase{"missing_days_and_wage_of_the_days", {},
                  {{col::EksikGun, "ucretsizizin", "3"},
                   {col::EksikNeden, "eksikgunnedeni", "01"},
                   {col::ToplamUcret, "normal_ucret", "40500"}}},
        AgreeCase{"hourly_wage_over_overtime_hours", {{col::NormalMesai, "10,30"}}, {{col::SaatUcreti, "saatucreti", "220"}}},
        AgreeCase{"overtime_hours", {}, {{col::NormalMesai, "normal_mesai_saat", "12,15"}}},
        AgreeCase{"holiday_overtime_hours_and_daily_wage",
                  {},
                  {{col::Gucret, "gucret", "1600"}, {col::TatilMesai, "tatil_mesai_saat", "3,45"}}},
        AgreeCase{"overtime_amount", {{col::NormalMesai, "10,30"}}, {{col::NormalTutar, "nmucret", "3000"}}},
        // The amount is what is paid; the hours stored are what it pays for.
        AgreeCase{"overtime_hours_and_amount",
                  {},
                  {{col::NormalMesai, "normal_mesai_saat", "12"}, {col::NormalTutar, "nmucret", "3000"}}},
        AgreeCase{"deduction_hours_and_wage_of_the_days",
                  {{col::KesintiSaat, "3"}},
                  {{col::ToplamUcret, "normal_ucret", "44000"}}},
        AgreeCase{
            "deduction_hours_and_hourly_wage", {{col::KesintiSaat, "3"}}, {{col::SaatUcreti, "saatucreti", "210"}}}),
    [](const auto& info) { return info.param.testName(); });

} // namespace
} // namespace velmora::test
