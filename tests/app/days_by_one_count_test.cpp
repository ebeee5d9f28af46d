// A row's paid days and SGK days as a payroll office counts them, whichever way its missing days
// were set (typed into the grid, the correction window, the bulk entry), in months of 28, 29, 30
// and 31 days, for a person paid by the month and one paid by the day, from no missing day to
// the whole month: the sheet stores the count, the run pays it on those SGK days, and the sheet
// opened again and saved with nothing typed writes nothing. Driven through the windows.
#include "attendance/TpuantajmanF.h"
#include "attendance/sheet_grid.h"
#include "common/rounding.h"

#include "grid_clicks.h"
#include "one_person_month.h"
#include <QLineEdit>
#include <QTest>

namespace velmora::test {
namespace {

namespace col = attendance::col;

enum class DayWay { Grid, Correction, Bulk };
enum class DayKind { Monthly, ByDay, Net };

struct DaysCase {
    const char* name;
    int year, month;
    DayKind kind;
    DayWay way;
    int missing; // -1: all but one day of the calendar month; -2: every day of it
    // Figures of the payroll office's own computation (0: not checked).
    double net = 0, incomeTax = 0, gross = 0;
    std::string testName() const { return name; }
};

// A payroll office's count, written out: a month paid monthly is 30 days less the missing ones, a
// day worked is paid, a month missing whole pays nothing; a row paid by the day counts the days
// worked. SGK days: 30 for a month worked whole, else the paid days.
struct Count {
    int paid, sgk;
};
Count officeCount(DayKind kind, int calendar, int missing)
{
    if (missing >= calendar)
        return {0, 0};
    if (kind == DayKind::ByDay)
        return missing == 0 ? Count{calendar, 30} : Count{calendar - missing, std::min(calendar - missing, 30)};
    const int paid = std::max(30 - missing, 1);
    return {paid, paid};
}

class DaysByOneCount : public OnePersonMonth, public ::testing::WithParamInterface<DaysCase> {
protected:
    void SetUp() override
    {
        const DaysCase& c = GetParam();
        const bool byDay = c.kind == DayKind::ByDay, net = c.kind == DayKind::Net;
        startWithCard(Row{{pers::bruttenmi, net ? QStringLiteral("H") : QStringLiteral("E")},
                          {pers::brut, net ? 30000.0 : 45000.0},
                          {pers::net, net ? QVariant(30000.0) : QVariant()},
                          {pers::gunluktenmi, byDay ? QStringLiteral("E") : QStringLiteral("H")},
                          {pers::gunluk, byDay ? QVariant(1500.0) : QVariant()}},
                      WorkingPeriod(c.year, c.month), 2);
    }
    std::vector<std::string> sheetTexts() const
    {
        std::vector<std::string> out;
        for (const Row& r : RowStore(db(), attendance::kTable).list(Where(QStringLiteral("bordro_ay"), month.text()))) {
            const QVariantMap values = r.toMap();
            for (auto it = values.cbegin(); it != values.cend(); ++it)
                out.push_back(it.key().toStdString() + "=" + it.value().toString().toStdString());
        }
        return out;
    }
};

TEST_P(DaysByOneCount, StoredPaidAndKept)
{
    const DaysCase& c = GetParam();
    const int calendar = QDate(c.year, c.month, 1).daysInMonth();
    const int missing = c.missing == -1 ? calendar - 1 : c.missing == -2 ? calendar : c.missing;
    const QByteArray typed = QByteArray::number(missing);
    attendance::TaylikpunajF* sheet = openAndBuild();
    ASSERT_TRUE(sheet);
    switch (c.way) {
    case DayWay::Grid:
        typeIntoSheetRow(sheet, "P001", col::EksikGun, typed.constData());
        typeIntoSheetRow(sheet, "P001", col::EksikNeden, "01");
        break;
    case DayWay::Correction: correctMissingDays(sheet, typed); break;
    case DayWay::Bulk: bulkMissingDays(sheet, typed); break;
    }
    ASSERT_FALSE(HasFatalFailure());
    save(sheet);
    ASSERT_FALSE(HasFatalFailure());
    const std::optional<attendance::SheetRow> row = stored();
    ASSERT_TRUE(row.has_value());
    const Count want = officeCount(c.kind, calendar, missing);
    EXPECT_EQ(row->ucretsizizin, missing) << told().toStdString();
    EXPECT_EQ(row->toplam_gun, want.paid) << "paid days stored; " << told().toStdString();
    EXPECT_EQ(row->normal_gun + row->tatil_gun + int(row->ntoplam) + int(row->htoplam) + row->ucizinli, row->toplam_gun)
        << "the day counts do not add up to the paid days";
    EXPECT_EQ(toKurus(row->normal_ucret), toKurus(row->gucret * row->toplam_gun)) << "the wage is not the paid days'";

    // The sheet opened again and saved with nothing typed writes nothing.
    const std::vector<std::string> before = sheetTexts();
    sheet->hide();
    sheet = openAndBuild();
    ASSERT_TRUE(sheet);
    save(sheet);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(sheetTexts(), before) << told().toStdString();
    sheet->hide();

    // The run pays the row on the SGK days of the count.
    const Row paid = computedRow();
    EXPECT_EQ(paid.number(QStringLiteral("calis_gun")), want.paid) << told().toStdString();
    EXPECT_EQ(paid.integer(QStringLiteral("ssk_gun")), want.sgk) << told().toStdString();
    if (c.kind != DayKind::Net) {
        EXPECT_EQ(toKurus(paid.number(QStringLiteral("brut_hakedis"))), toKurus(row->normal_ucret));
    }
    if (c.net > 0) {
        EXPECT_EQ(toKurus(paid.number(QStringLiteral("net_ucret"))), toKurus(c.net));
    }
    if (c.incomeTax > 0) {
        EXPECT_EQ(toKurus(paid.number(QStringLiteral("net_gelir_vergisi"))), toKurus(c.incomeTax));
    }
    if (c.gross > 0) {
        EXPECT_EQ(toKurus(paid.number(QStringLiteral("brut_hakedis"))), toKurus(c.gross));
    }
}

std::vector<DaysCase> daysCases()
{
    static std::vector<std::string> names;
    struct M {
        int year, month;
        const char* name;
    };
    const M months[] = {{2025, 2, "February_2025"}, {2024, 2, "February_2024"}, {2024, 4, "April"}, {2024, 3, "March"}};
    const std::pair<DayWay, const char*> ways[] = {{DayWay::Grid, "grid"}, {DayWay::Correction, "correction"}, {DayWay::Bulk, "bulk"}};
    const std::pair<DayKind, const char*> kinds[] = {{DayKind::Monthly, "monthly"}, {DayKind::ByDay, "by_day"}};
    const std::pair<int, const char*> missings[] = {{0, "none"}, {2, "two"}, {-1, "all_but_one"}, {-2, "whole"}};
    std::vector<DaysCase> out;
    names.reserve(200);
    for (const M& m : months)
        for (const auto& [way, wayName] : ways)
            for (const auto& [kind, kindName] : kinds)
                for (const auto& [missing, missingName] : missings) {
                    if (way == DayWay::Bulk && missing == 0)
                        continue; // the bulk entry takes a count of at least one
                    names.push_back(std::string(m.name) + "_" + wayName + "_" + kindName + "_" + missingName);
                    out.push_back({nullptr, m.year, m.month, kind, way, missing});
                }
    // February 2025, 2 unpaid days on 28 SGK days: a gross card of 45.000 and a net one of 30.000.
    names.push_back("February_2025_gross_card_paid_on_28_SGK_days");
    out.push_back({nullptr, 2025, 2, DayKind::Monthly, DayWay::Grid, 2, 33305.09, 2260.35, 0});
    names.push_back("February_2025_net_card_grossed_up_on_28_SGK_days");
    out.push_back({nullptr, 2025, 2, DayKind::Net, DayWay::Grid, 2, 0, 0, 34579.36});
    for (size_t k = 0; k < out.size(); ++k)
        out[k].name = names[k].c_str();
    return out;
}

INSTANTIATE_TEST_SUITE_P(Walk, DaysByOneCount, ::testing::ValuesIn(daysCases()),
                         [](const auto& info) { return info.param.testName(); });

} // namespace
} // namespace velmora::test
