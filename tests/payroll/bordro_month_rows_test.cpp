/*
 * Runs a payroll month for four people, adds two rows by hand, and reads the month back as the
 * grid does: BordroMonthRows loads, restricts and orders the rows, and BordroGridModel presents
 * them. The restriction cases compare lists of personnel codes, so they check the order as well as
 * the choice of rows. The model test relies on code order, in which P000 is row 0 and P002 is row
 * 2.
 */
#include "common/rounding.h"
#include "four_person_month.h"
#include "payroll/bordro_grid.h"

#include <gtest/gtest.h>

namespace velmora::test {
namespace {

using payroll::BordroMonthRows;
using payroll::BordroRestriction;

// The payroll run has to finish before anything is read, since it writes the rows of P001 to P004.
// A fatal failure in SetUp makes the test body be skipped, so no case is judged on a half-filled
// table.
struct MonthRowsFixture : ::testing::Test, FourPersonMonth {
    void SetUp() override
    {
        ASSERT_EQ(run().status, payroll::RunOutcome::Status::Done);
        // A row of an older run without the retired flag.
        RowStore(db, QStringLiteral("bordro"))
            .insert(Row{{QStringLiteral("bordroyil"), 2025}, {QStringLiteral("bordro_ay"), QStringLiteral("202501")},
                        {QStringLiteral("personel_kodu"), QStringLiteral("P000")}, {QStringLiteral("personel_adi"), QStringLiteral("Şükrü")},
                        {QStringLiteral("isyeri"), QStringLiteral("Şube")}});
        // Another month's row never shows.
        RowStore(db, QStringLiteral("bordro"))
            .insert(Row{{QStringLiteral("bordroyil"), 2025}, {QStringLiteral("bordro_ay"), QStringLiteral("202502")},
                        {QStringLiteral("personel_kodu"), QStringLiteral("P009")}, {QStringLiteral("isyeri"), QStringLiteral("Şube")}});
    }
    // Opens January 2025 afresh for each call and returns the codes in the order the rows arrive,
    // without sorting them.
    QStringList codes(const BordroRestriction& r, bool byName = false)
    {
        BordroMonthRows rows(db);
        rows.open(WorkingPeriod(2025, 1), r, byName);
        QStringList out;
        for (const Row& row : rows.rows())
            out << row.text(QStringLiteral("personel_kodu"));
        return out;
    }
};

struct MonthRowsCase {
    const char* name;
    BordroRestriction restriction;
    QStringList expected;
};

// Each text comes with its own check flag, so a case can fill in a text and leave its box off.
BordroRestriction monthRowsRestriction(const char* workplace, bool wpOn, const char* department, bool depOn,
                                       const char* retired, bool retOn)
{
    BordroRestriction r;
    r.workplace = QString::fromUtf8(workplace);
    r.workplaceChecked = wpOn;
    r.department = QString::fromUtf8(department);
    r.departmentChecked = depOn;
    r.retired = QString::fromUtf8(retired);
    r.retiredChecked = retOn;
    return r;
}

class MonthRowsRestricted : public MonthRowsFixture, public ::testing::WithParamInterface<MonthRowsCase> {};

TEST_P(MonthRowsRestricted, ShowsThePassingRowsOfTheMonth)
{
    const auto& c = GetParam();
    EXPECT_EQ(codes(c.restriction), c.expected) << c.name;
}

// The retired filter needs a flag to compare with: "Normal" gives P001 to P003 and "Emekli" gives
// P004, so P000, which has none, is in neither list. A single letter there is no filter at all,
// and all five rows stay. Workplace compares letter case, so "şube" finds nothing, and a text
// beside an unticked box is ignored. Ticked filters combine: Merkez and Yönetim together leave
// only P002.
INSTANTIATE_TEST_SUITE_P(
    January2025, MonthRowsRestricted,
    ::testing::Values(
        MonthRowsCase{"none", {}, {"P000", "P001", "P002", "P003", "P004"}},
        MonthRowsCase{"workplace_sube", monthRowsRestriction("Şube", true, "", false, "", false), {"P000", "P003", "P004"}},
        MonthRowsCase{"workplace_other_case_shows_none", monthRowsRestriction("şube", true, "", false, "", false), {}},
        MonthRowsCase{"workplace_unchecked_ignored", monthRowsRestriction("Şube", false, "", false, "", false),
                      {"P000", "P001", "P002", "P003", "P004"}},
        MonthRowsCase{"retired_normal_hides_retired_and_empty", monthRowsRestriction("", false, "", false, "Normal", true),
                      {"P001", "P002", "P003"}},
        MonthRowsCase{"retired_emekli", monthRowsRestriction("", false, "", false, "Emekli", true), {"P004"}},
        MonthRowsCase{"retired_one_letter_ignored", monthRowsRestriction("", false, "", false, "E", true),
                      {"P000", "P001", "P002", "P003", "P004"}},
        MonthRowsCase{"retired_with_department_unchecked", monthRowsRestriction("", false, "Satış", false, "Normal", true),
                      {"P001", "P002", "P003"}},
        MonthRowsCase{"department_and_workplace", monthRowsRestriction("Merkez", true, "Yönetim", true, "", false), {"P002"}}),
    [](const auto& info) { return std::string(info.param.name); });

// By code P000 comes first; by name it moves to the end, which shows that the box changes the
// order.
TEST_F(MonthRowsFixture, FirstNameOrderWithTheBox)
{
    // "Şükrü" sorts after "AdP00x" by the Turkish alphabet.
    EXPECT_EQ(codes({}, true), (QStringList{"P001", "P002", "P003", "P004", "P000"}));
}

TEST_F(MonthRowsFixture, ModelShowsAmountsAndComputedFields)
{
    // The model is built on rows, so rows is declared first and is destroyed after it.
    BordroMonthRows rows(db);
    rows.open(WorkingPeriod(2025, 1), {}, false);
    payroll::BordroGridModel model(rows);
    ASSERT_EQ(model.rowCount(), 5);
    const int brut = payroll::bordroGridColumn(QStringLiteral("brut_ucreti"));
    // The default role gives text in Turkish form, with a point for thousands and a comma for
    // decimals. Dates are shown as day, month, year.
    EXPECT_EQ(model.index(2, brut).data().toString(), QStringLiteral("45.000,00"));
    const int hire = payroll::bordroGridColumn(QStringLiteral("giris_tarihi"));
    EXPECT_EQ(model.index(1, hire).data().toString(), QStringLiteral("01.01.2020"));
    const int paid = payroll::bordroGridColumn(QStringLiteral("netagidahil"));
    const Row& p002 = rows.rows()[2];
    // The edit role gives the bare number of the computed field. The expected value takes off only
    // bes_tutar, so the field's other terms have to come to zero for P002 in this month.
    EXPECT_EQ(toKurus(model.index(2, paid).data(Qt::EditRole).toDouble()),
              toKurus(p002.number(QStringLiteral("net_hakedis")) - p002.number(QStringLiteral("bes_tutar"))));
    EXPECT_EQ(model.index(0, 1).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(255, 255, 192));
    EXPECT_EQ(model.index(1, 1).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(Qt::white));
    EXPECT_FALSE(model.flags(model.index(0, 1)) & Qt::ItemIsEditable);
    // The header's edit role returns the field name, where the column list has the title "Adı".
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::EditRole).toString(), QStringLiteral("personel_adi"));
}

} // namespace
} // namespace velmora::test
