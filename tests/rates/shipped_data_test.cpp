// The one reader of shipped data files, on a code list: the rates files are in shipped_rates_test.
#include "common/shipped_data.h"

#include "test_support.h"

#include <QFile>
#include <QTemporaryDir>

using namespace velmora;

namespace {
// The order counts as well as the names: a list with code before place is refused in the "other
// columns" case.
const QStringList kOfficeColumns{QStringLiteral("place"), QStringLiteral("code")};
} // namespace

TEST(CodeList, TradeRegistryOfficesShipAsData)
{
    const auto rows = shipped::codeList(QStringLiteral("trade_registry_offices"), kOfficeColumns);
    // The exact count shows a row lost from or added to the data, while the first and last rows
    // below pin the order.
    ASSERT_EQ(rows.size(), 239);
    EXPECT_EQ(rows.front(), (QStringList{QStringLiteral("ACIPAYAM"), QStringLiteral("2071")}));
    EXPECT_TRUE(rows.contains(QStringList{QStringLiteral("DİĞER"), QStringLiteral("9999")}));
    EXPECT_EQ(rows.back(), (QStringList{QStringLiteral("ZONGULDAK"), QStringLiteral("2213")}));
}

// One malformed list: text is the whole content of the file, and problem is a part of the expected
// message, so the wording around it is free to change.
struct BadListCase : ::velmora::test::NamedCase { const char* text; const char* problem; };
class BadCodeList : public ::testing::TestWithParam<BadListCase> {};

TEST_P(BadCodeList, IsRefusedNamingTheFile)
{
    const auto& c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("offices.json"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(c.text);
    // Closing flushes QFile's buffer, so the whole text is on disk before codeListFile opens the
    // same path.
    f.close();
    try {
        shipped::codeListFile(path, kOfficeColumns);
        // Reached only if nothing was thrown. Without it a list that was wrongly accepted would
        // let the test pass.
        FAIL() << c.name;
    } catch (const shipped::DataFileError& e) {
        EXPECT_EQ(e.file(), path);
        EXPECT_TRUE(e.message().contains(QStringLiteral("offices.json"))) << e.message().toStdString();
        EXPECT_TRUE(e.problem().contains(QString::fromUtf8(c.problem))) << e.problem().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Table, BadCodeList, ::testing::Values(
    BadListCase{"syntax error on line 3", "{\n\"columns\": [\"place\", \"code\"],\n\"rows\": [[\"A\" \"1\"]]}", "3. satırda yazım hatası"},
    BadListCase{"other columns", "{\"columns\": [\"code\", \"place\"], \"rows\": []}", "Kolonlar place, code olmalı"},
    BadListCase{"no rows", "{\"columns\": [\"place\", \"code\"]}", "\"rows\" alanı eksik"},
    BadListCase{"short row", "{\"columns\": [\"place\", \"code\"], \"rows\": [[\"A\", \"1\"], [\"B\"]]}", "2. kayıtta 2 değer olmalı"},
    BadListCase{"not an object", "[1, 2]", "JSON nesnesi"}), ::velmora::test::CaseName());

TEST(CodeList, AMissingFileIsNamed)
{
    try {
        shipped::codeList(QStringLiteral("no_such_list"), kOfficeColumns);
        FAIL();
    } catch (const shipped::DataFileError& e) {
        // codeList is given a bare name; the error carries the path built from it, with the folder
        // and the .json ending.
        EXPECT_TRUE(e.file().endsWith(QStringLiteral("data/codes/no_such_list.json"))) << e.file().toStdString();
        EXPECT_EQ(e.problem(), QStringLiteral("Dosya bulunamadı."));
    }
}
