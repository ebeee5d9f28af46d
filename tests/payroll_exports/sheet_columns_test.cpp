// The layout of the payroll workbooks over the month's rows read straight from the file.
#include "payroll_exports/payroll_sheets.h"
#include "payroll_exports/sheet_columns.h"

#include "exports_fixture.h"

using namespace velmora;
using namespace velmora::payroll_exports;

namespace {

class SheetColumns : public ::testing::Test, public test::ExportsMonth {
protected:
    void SetUp() override { run(); }
};

// A column that reads a second column only for some rows (the first reading does not hold it):
// the sheet is read again with every column, each cell and sum as from whole rows.
TEST_F(SheetColumns, AColumnReadOnlyForSomeRowsIsReadAllTheSame)
{
    const auto sometimes = [](const SheetRow& r) {
        return r.text(QStringLiteral("personel_kodu")) == QLatin1String("P002") ? r.text(QStringLiteral("isyeri")) : QStringLiteral("-");
    };
    const std::vector<SheetColumn> columns{seqColumn("SN"), textColumn("Kodu", "personel_kodu"), textColumn("İşyeri", sometimes),
                                           amountColumn("Brüt", {"toplam_brut_ucret"}), textColumn("Yok", "no_such_column")};
    XlsxWriter read, whole;
    const int total = writeTable(read, 2, columns, monthReading(month));
    EXPECT_EQ(writeTable(whole, 2, columns, monthRows(month)), total);
    EXPECT_EQ(total, 8);
    for (int row = 2; row <= total; ++row)
        for (int col = 0; col < 5; ++col)
            EXPECT_EQ(read.textAt(row, col), whole.textAt(row, col)) << row << " " << col;
    EXPECT_EQ(read.textAt(4, 2), QStringLiteral("Merkez"));
    EXPECT_EQ(read.textAt(5, 2), QStringLiteral("-"));
    EXPECT_EQ(read.cell(total, 3)->number, whole.cell(total, 3)->number) << "the sum is counted once";
    EXPECT_EQ(read.cell(3, 4), nullptr) << "a name the table does not have reads empty";
}

} // namespace
