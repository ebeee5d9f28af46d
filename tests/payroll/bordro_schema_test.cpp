#include "payroll/bordro_schema.h"

#include "test_support.h"

using namespace velmora;

TEST(BordroSchema, ColumnsInTheirFixedOrder)
{
    const TableDef t = payroll::bordroTable();
    ASSERT_EQ(t.columns.size(), 108u);
    // The payroll history's union of total rows addresses columns by position.
    const std::pair<int, const char*> positions[] = {
        {1, "bid"}, {3, "bordro_ay"}, {13, "brut_ucreti"}, {31, "ozel_indirim"}, {43, "net_ucret"},
        {58, "not"}, {63, "kes1"}, {79, "net_hakedis"}, {90, "bos_integ3"}, {108, "tesvik_DV"}};
    for (const auto& [position, name] : positions)
        EXPECT_EQ(t.columns[position - 1].name, QString::fromLatin1(name)) << position;
    EXPECT_TRUE(t.columns[0].primaryKey && t.columns[0].autoIncrement);
    EXPECT_EQ(t.column(QStringLiteral("bordro_ay"))->width, 10);
    EXPECT_EQ(t.column(QStringLiteral("net_hakedis"))->type, ColumnType::Money);
    EXPECT_EQ(t.column(QStringLiteral("giris_tarihi"))->type, ColumnType::Date);
}

TEST(BordroSchema, RegisteredForCompanyFiles)
{
    payroll::registerBordroTable();
    const TableDef* t = SchemaRegistry::instance().find(DbKind::Company, QStringLiteral("bordro"));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->columns.size(), 108u);
}
