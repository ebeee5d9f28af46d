/*
 * Checks the searches that move a list's current row to the next match, by name or by first
 * letter, and the helpers they rest on. A search takes the current row, walks forward, wraps at
 * the end and looks at the starting row last; the row changes only on a match. Small in-memory
 * models cover the matching rules, and a SQLite table covers models that load their rows in
 * batches. The last tests use models that go on promising more rows, to show that loading stops
 * once a fetch brings nothing.
 */
#include "common/list_search.h"
#include "common/fetch_rows.h"

#include "test_support.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QStandardItemModel>

using namespace velmora;

namespace {

// Rows of (first name, surname, code).
QStandardItemModel* people(QObject* parent, const QList<QStringList>& rows)
{
    // The parent owns the model, so the tests declare a QObject first and never delete the model
    // themselves. The header names also let columns be looked up by field.
    auto* model = new QStandardItemModel(0, 3, parent);
    model->setHorizontalHeaderLabels({u"adi"_qs, u"soyadi"_qs, u"pkod"_qs});
    for (const QStringList& row : rows) {
        QList<QStandardItem*> items;
        for (const QString& cell : row)
            items.append(new QStandardItem(cell));
        model->appendRow(items);
    }
    return model;
}

const QList<int> kNameColumns{0, 1, 2};

} // namespace

TEST(FindNextByName, TheWorkedExample)
{
    QObject owner;
    auto* model = people(&owner, {{u"Veli"_qs, u"Kaya"_qs, u"1"_qs},
                                  {u"Ali"_qs, u"Can"_qs, u"2"_qs},
                                  {u"Ayşe"_qs, u"Ali"_qs, u"3"_qs}});
    // row is both input and output: each call continues from the match of the call before, which
    // is how pressing search again steps through the matches.
    int row = 0;
    ASSERT_TRUE(findNextByName(*model, row, kNameColumns, u"ali"_qs));
    EXPECT_EQ(row, 1);  // Ali Can
    ASSERT_TRUE(findNextByName(*model, row, kNameColumns, u"ali"_qs));
    EXPECT_EQ(row, 2);  // Ayşe Ali
    ASSERT_TRUE(findNextByName(*model, row, kNameColumns, u"ali"_qs));
    EXPECT_EQ(row, 1);  // wrapped round to Ali Can
}

// start is the row the search begins from and end the row expected afterwards, which equals start
// when nothing is found.
struct NameCase : velmora::test::NamedCase {
    int start;
    const char* text;
    bool found;
    int end;
};
class FindNextByNameTable : public ::testing::TestWithParam<NameCase> {};

TEST_P(FindNextByNameTable, Walk)
{
    const auto& c = GetParam();
    QObject owner;
    auto* model = people(&owner, {{u"IŞIK"_qs, u"Demir"_qs, u"P01"_qs},
                                  {u"İsmail"_qs, u"Öztürk"_qs, u"P02"_qs},
                                  {u"Zeynep"_qs, u"Şahin"_qs, u"P03"_qs},
                                  {u"Can"_qs, u"Ali"_qs, u"P04"_qs}});
    int row = c.start;
    EXPECT_EQ(findNextByName(*model, row, kNameColumns, QString::fromUtf8(c.text)), c.found) << c.name;
    EXPECT_EQ(row, c.end) << c.name;
}

// The fields of a row are joined with blanks and searched as one lowercase text, so "zeynep şahin
// p03" matches across three columns and "ismail öz" ends inside the surname. Lowercasing is
// Turkish: IŞIK becomes ışık and İsmail becomes ismail. A start of -1 means no current row, so the
// walk begins at row 0.
INSTANTIATE_TEST_SUITE_P(Table, FindNextByNameTable, ::testing::Values(
    NameCase{"starts after the current row", 0, "ışık", true, 0},          // only row 0 matches: found last
    NameCase{"Turkish capitals", 2, "işmail", false, 2},
    NameCase{"dotted capital", 0, "ismail öz", true, 1},
    NameCase{"across the fields", 0, "zeynep şahin p03", true, 2},
    NameCase{"code field", 0, "p04", true, 3},
    NameCase{"searched text trimmed and lowered", 0, "  ŞAHİN ", true, 2},
    NameCase{"no match walks round to the start", 1, "xyz", false, 1},
    NameCase{"no match from the last row", 3, "xyz", false, 3},
    NameCase{"empty text never matches", 0, "", false, 0},
    NameCase{"blank text never matches", 2, "   ", false, 2},
    NameCase{"no current row starts at the first", -1, "demir", true, 0},
    NameCase{"last row found on the way", 0, "can ali", true, 3},
    NameCase{"from the last row wraps", 3, "ali", true, 3}), ::velmora::test::CaseName());

TEST(FindNextByName, LastRowIsCheckedAgainAtTheEnd)
{
    QObject owner;
    auto* model = people(&owner, {{u"A"_qs, u""_qs, u""_qs}, {u"B"_qs, u""_qs, u""_qs}});
    // From row 0: step to 1 (B), step at the end re-checks 1, then wraps to 0: three steps.
    int row = 0;
    // The starting row is itself the only match, so the search must go all the way round before it
    // gives up.
    EXPECT_TRUE(findNextByName(*model, row, kNameColumns, u"a"_qs));
    EXPECT_EQ(row, 0);
}

TEST(FindNextByName, EmptyModel)
{
    QObject owner;
    auto* model = people(&owner, {});
    int row = 0;
    // With no rows there is nothing to step to, so the search has to return at once and leave row
    // alone.
    EXPECT_FALSE(findNextByName(*model, row, kNameColumns, u"a"_qs));
    EXPECT_EQ(row, 0);
}

struct InitialCase : velmora::test::NamedCase { int start; const char* letter; bool found; int end; };
class FindNextByInitialTable : public ::testing::TestWithParam<InitialCase> {};

TEST_P(FindNextByInitialTable, FirstLetter)
{
    const auto& c = GetParam();
    QObject owner;
    auto* model = people(&owner, {{u"Veli"_qs, u"Kaya"_qs, u"1"_qs},
                                  {u"Ali"_qs, u"Şahin"_qs, u"2"_qs},
                                  {u"Ayşe"_qs, u"ışık"_qs, u"3"_qs},
                                  {u"Ömer"_qs, u"İnce"_qs, u"4"_qs}});
    int row = c.start;
    // Column 1 is the surname, so the first names Ali and Ayşe do not count for the letter a.
    EXPECT_EQ(findNextByInitial(*model, row, 1, QString::fromUtf8(c.letter)), c.found) << c.name;
    EXPECT_EQ(row, c.end) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, FindNextByInitialTable, ::testing::Values(
    InitialCase{"s cedilla finds Şahin", 0, "ş", true, 1},
    InitialCase{"capital letter", 0, "Ş", true, 1},
    InitialCase{"I is dotless", 0, "I", true, 2},
    InitialCase{"dotted capital", 0, "i", true, 3},
    InitialCase{"i is not ı", 3, "ı", true, 2},
    InitialCase{"only the first letter", 0, "a", false, 0},
    InitialCase{"two letters never match", 0, "şa", false, 0},
    InitialCase{"empty never matches", 0, "", false, 0},
    InitialCase{"wraps round", 2, "k", true, 0}), ::velmora::test::CaseName());

TEST(ListSearch, SqlQueryModelByFieldName)
{
    {
        // The inner block ends the life of the database handle, the query and the model before
        // removeDatabase() is called. Qt warns that the connection is still in use if any of them
        // is left.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("list_search_test"));
        db.setDatabaseName(QStringLiteral(":memory:"));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE pers (pkod TEXT, adi TEXT, soyadi TEXT)")));
        ASSERT_TRUE(db.transaction());
        // More rows than a query model fetches at once, the match at the very end.
        for (int i = 0; i < 600; ++i) {
            q.prepare(QStringLiteral("INSERT INTO pers VALUES (?, ?, ?)"));
            q.addBindValue(QString::number(i));
            // Only row 599 differs, so a search that looked at just the first batch would report
            // no match.
            q.addBindValue(i == 599 ? u"Gülşen"_qs : u"Ahmet"_qs);
            q.addBindValue(u"Yılmaz"_qs);
            ASSERT_TRUE(q.exec());
        }
        ASSERT_TRUE(db.commit());

        QSqlQueryModel model;
        // The SQLite driver does not report the size of a result, so the model loads its rows in
        // batches as they are asked for.
        model.setQuery(QStringLiteral("SELECT pkod, adi, soyadi FROM pers ORDER BY rowid"), db);
        // The header now differs from the field name, and a column must be found by either: adi
        // from the query's record and Adı from the header.
        model.setHeaderData(1, Qt::Horizontal, u"Adı"_qs);
        EXPECT_EQ(fieldColumn(model, u"adi"_qs), 1);
        EXPECT_EQ(fieldColumn(model, u"soyadi"_qs), 2);
        EXPECT_EQ(fieldColumn(model, u"Adı"_qs), 1);
        EXPECT_EQ(fieldColumn(model, u"yok"_qs), -1);

        int row = 0;
        EXPECT_TRUE(findNextByName(model, row, {fieldColumn(model, u"adi"_qs), fieldColumn(model, u"soyadi"_qs)},
                                   u"GÜLŞEN YILMAZ"_qs));
        EXPECT_EQ(row, 599);
        // From the last row the search wraps to row 0, whose first name is Ahmet.
        EXPECT_TRUE(findNextByInitial(model, row, fieldColumn(model, u"adi"_qs), u"a"_qs));
        EXPECT_EQ(row, 0);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("list_search_test"));
}

TEST(ListSearch, FieldColumnOfAPlainModelUsesTheHeader)
{
    QObject owner;
    auto* model = people(&owner, {});
    // A standard item model has no SQL record, so the header text is the only name to go by. No
    // rows are needed for that.
    EXPECT_EQ(fieldColumn(*model, u"soyadi"_qs), 1);
    EXPECT_EQ(fieldColumn(*model, u"none"_qs), -1);
}

namespace {

// A query model that was never given a query: it keeps saying it can fetch more while it
// brings nothing. The calls are counted and cut off at a bound, so that a loop that waits on it
// fails here instead of holding the test.
class NeverLoadedModel : public QSqlQueryModel {
public:
    bool canFetchMore(const QModelIndex& parent = QModelIndex()) const override
    {
        ++asked;
        // The count is tested first, so from the 1000th call on the answer is false whatever the
        // base class says. The counter is mutable because canFetchMore() is const.
        return asked < 1000 && QSqlQueryModel::canFetchMore(parent);
    }
    mutable int asked = 0;
};

// A model that brings `batch` rows at each fetch up to `total`, then stays able to fetch.
class BatchedModel : public QStandardItemModel {
public:
    BatchedModel(int total, int batch) : QStandardItemModel(0, 1), m_total(total), m_batch(batch) {}
    // Answers true even after all rows are in, so a caller can notice the end only by the row
    // count standing still.
    bool canFetchMore(const QModelIndex&) const override { return ++asked < 1000; }
    void fetchMore(const QModelIndex&) override
    {
        // The last batch may be short: with 25 rows in tens the fetches add 10, 10, 5 and then 0.
        for (int k = 0; k < m_batch && rowCount() < m_total; ++k)
            appendRow(new QStandardItem(QString::number(rowCount())));
    }
    mutable int asked = 0;

private:
    int m_total, m_batch;
};

} // namespace

TEST(FetchAllRows, StopsWhenAFetchAddsNoRow)
{
    BatchedModel model(25, 10);
    // The short batch of 5 must not end the loading; only a fetch without new rows does.
    EXPECT_EQ(fetchAllRows(model), 25);
    EXPECT_EQ(model.asked, 4); // 10, 20, 25, then a fetch that adds nothing
}

TEST(FetchAllRows, ASearchOverAModelNeverLoadedEndsAtOnce)
{
    NeverLoadedModel model;
    // Confirms that the model really claims to have more rows, since the test would prove nothing
    // otherwise.
    ASSERT_TRUE(model.canFetchMore()); // what made the searches wait for ever
    // Leaves the call above out of the count.
    model.asked = 0;
    int row = 0;
    EXPECT_FALSE(findNextByName(model, row, {0}, u"a"_qs));
    EXPECT_FALSE(findNextByInitial(model, row, 0, u"a"_qs));
    // Two searches ran, so the bound allows one question for each; a loop that kept asking would
    // reach the cut-off instead.
    EXPECT_LE(model.asked, 2);
}
