/*
 * Checks the row sources that feed reports: a finished SQL query, an item model and a table built
 * in memory. All are read through the same calls, by row number and by field name or index, so a
 * report need not know where its rows come from. The SqlRows fixture gives its tests a small
 * SQLite table, and one test carries such a query through parsing and rendering to the printed
 * texts.
 */
#include "reporting/report_renderer.h"
#include "reporting/row_source.h"
#include "test_support.h"

#include <QSqlQueryModel>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardItemModel>

using namespace velmora::reporting;

namespace {

// Opens a fresh in-memory database for each test. Queries and models in a test body are locals, so
// they are gone before TearDown removes the connection.
class SqlRows : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A named connection leaves the default one alone; queries must therefore be given db
        // explicitly.
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("rapor_test"));
        db.setDatabaseName(QStringLiteral(":memory:"));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE pers (pkod TEXT, adi TEXT, aldigi_ucret_brut REAL)")));
        // The second row is chosen for its edge cases: a NULL wage, and square brackets, which
        // mark expressions in template text.
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO pers VALUES ('P1', 'Ayşe', 1500.5), ('P2', 'Ömer [Can]', NULL)")));
    }
    void TearDown() override
    {
        db.close();
        // The member is itself a handle on the connection. It has to be dropped before
        // removeDatabase, or Qt warns that the connection is still in use.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("rapor_test"));
    }
    QSqlDatabase db;
};

TEST_F(SqlRows, ForwardOnlyQueryIsCopied)
{
    QSqlQuery q(db);
    // A forward-only query cannot be stepped back, and SQLite does not report its size, so the
    // rows must be copied to be counted and read in any order.
    q.setForwardOnly(true);
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT pkod, adi, aldigi_ucret_brut FROM pers ORDER BY pkod")));
    SqlQueryRows rows(q);
    ASSERT_EQ(rows.rowCount(), 2);
    EXPECT_EQ(rows.fieldNames(), (QStringList{"pkod", "adi", "aldigi_ucret_brut"}));
    // Reads the last row before the first, and finds "adi" as "ADI".
    EXPECT_EQ(rows.value(1, QStringLiteral("ADI")).toString(), QStringLiteral("Ömer [Can]"));
    EXPECT_DOUBLE_EQ(rows.value(0, QStringLiteral("aldigi_ucret_brut")).toDouble(), 1500.5);
    EXPECT_TRUE(rows.value(1, QStringLiteral("aldigi_ucret_brut")).isNull());
    // An unknown field or a row past the end gives an invalid QVariant, unlike the database NULL
    // above, which is a value that isNull.
    EXPECT_FALSE(rows.value(0, QStringLiteral("yok")).isValid());
    EXPECT_FALSE(rows.value(5, 0).isValid());
}

TEST_F(SqlRows, QueryModelReadsRecordNamesAndRawValues)
{
    QSqlQueryModel model;
    model.setQuery(QStringLiteral("SELECT pkod, aldigi_ucret_brut FROM pers ORDER BY pkod"), db);
    model.setHeaderData(1, Qt::Horizontal, QStringLiteral("Brüt Ücret"));  // a view's caption
    ItemModelRows rows(&model);
    ASSERT_EQ(rows.rowCount(), 2);
    // The caption set above changes the header text but not the record's field name, so the lookup
    // must go by the record.
    EXPECT_EQ(rows.fieldIndex(QStringLiteral("aldigi_ucret_brut")), 1);
    EXPECT_DOUBLE_EQ(rows.value(0, 1).toDouble(), 1500.5);
}

TEST(ItemModelRowsTest, HeaderTextsNameTheFields)
{
    QStandardItemModel model(2, 2);
    // A plain item model has no SQL record, so its header labels serve as field names.
    model.setHorizontalHeaderLabels({QStringLiteral("kod"), QStringLiteral("tutar")});
    model.setData(model.index(0, 0), QStringLiteral("A"));
    model.setData(model.index(1, 1), 12.5);
    ItemModelRows rows(&model);
    EXPECT_EQ(rows.rowCount(), 2);
    EXPECT_EQ(rows.value(0, QStringLiteral("KOD")).toString(), QStringLiteral("A"));
    EXPECT_DOUBLE_EQ(rows.value(1, QStringLiteral("tutar")).toDouble(), 12.5);
}

TEST(MemoryTableTest, SetValueAddsColumns)
{
    MemoryTable t({QStringLiteral("a")});
    t.addRow({1});
    // Column "b" does not exist yet; setting it appends the column after "a".
    t.setValue(0, QStringLiteral("b"), 2);
    EXPECT_EQ(t.fieldNames(), (QStringList{"a", "b"}));
    EXPECT_EQ(t.value(0, QStringLiteral("B")).toInt(), 2);
}

TEST_F(SqlRows, ReportReadsAQueryDataset)
{
    QString error;
    auto tpl = parseTemplate(R"({"list": {"dataset": "pers", "columns": [
        {"name": "Adi", "caption": "ADI", "field": "adi", "total": "TOPLAM"},
        {"name": "Brut", "caption": "BRÜT", "field": "aldigi_ucret_brut", "format": "#,##0.00", "sum": true}]}})", &error);
    ASSERT_TRUE(tpl) << error.toStdString();
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT * FROM pers ORDER BY pkod")));
    ReportData data;
    // The key must equal the "dataset" name in the template, which is how the renderer finds the
    // rows.
    data.datasets.insert(QStringLiteral("pers"), std::make_shared<SqlQueryRows>(q));
    const RenderedDocument doc = renderReport(*tpl, data);
    // The texts come in print order: captions, rows, total. The NULL wage prints as an empty text
    // and adds nothing, so the total stays 1500.5, written "1.500,50". The brackets in "Ömer
    // [Can]" come from data and are printed as they are, not evaluated.
    EXPECT_EQ(doc.pageTexts(0), (QStringList{"ADI", "BRÜT", "Ayşe", "1.500,50", "Ömer [Can]", "", "TOPLAM", "1.500,50"}));
}

} // namespace

TEST(ItemModelRowsTest, ModelWithoutQueryGivesNoRows)
{
    // A list that was never opened must print empty, not freeze the program.
    QSqlQueryModel model;
    ItemModelRows rows(&model);
    EXPECT_EQ(rows.rowCount(), 0);
}
