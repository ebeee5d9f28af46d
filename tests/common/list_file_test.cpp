/*
 * Checks plain list files that hold one entry per line in the Turkish code page. Whole lists are
 * written and read back, and raw bytes with other line ends are given to the reader alone.
 */
#include "common/list_file.h"

#include "common/file_io.h"
#include "test_support.h"

#include <QTemporaryDir>

using namespace velmora;

TEST(ListFile, WritesCp1254WithCrlfAndReadsBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("izinSekli.ods"));
    const QStringList items{u"Yıllık İzin"_qs, u"Ücretsiz İzin"_qs, u""_qs, u"Doğum"_qs};
    ASSERT_TRUE(writeListFile(path, items));
    // The empty third entry must survive as a blank line. The literal is split after DC because c
    // is a hex digit.
    EXPECT_EQ(readWholeFile(path).value_or(QByteArray()),
              QByteArray("Y\xFDll\xFDk \xDDzin\r\n\xDC" "cretsiz \xDDzin\r\n\r\nDo\xF0um\r\n"));
    EXPECT_EQ(readListFile(path), items);
}

struct SplitCase : velmora::test::NamedCase { const char* bytes; QStringList expected; };
class ListFileLines : public ::testing::TestWithParam<SplitCase> {};

TEST_P(ListFileLines, AnyLineEnd)
{
    const auto& c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("l.pbr"));
    ASSERT_TRUE(writeFileAtomically(path, QByteArray(c.bytes)));
    EXPECT_EQ(readListFile(path), c.expected) << c.name;
}

// A break ends a line and does not start another: a final one adds no entry, a lone one gives one
// empty entry, and an empty file gives none.
INSTANTIATE_TEST_SUITE_P(Table, ListFileLines, ::testing::Values(
    SplitCase{"crlf", "a\r\nb\r\n", {"a", "b"}},
    SplitCase{"no final break", "a\r\nb", {"a", "b"}},
    SplitCase{"lf", "a\nb\n", {"a", "b"}},
    SplitCase{"cr", "a\rb\r", {"a", "b"}},
    SplitCase{"blank line inside", "a\r\n\r\nb\r\n", {"a", "", "b"}},
    SplitCase{"only a break", "\r\n", {""}},
    SplitCase{"empty file", "", {}},
    SplitCase{"blanks kept", " a \r\n", {" a "}}), ::velmora::test::CaseName());

TEST(ListFile, MissingFileIsEmpty)
{
    QTemporaryDir dir;
    EXPECT_TRUE(readListFile(dir.filePath(QStringLiteral("none"))).isEmpty());
}

TEST(ListFile, EmptyListIsAnEmptyFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("e.pbr"));
    ASSERT_TRUE(writeListFile(path, {}));
    // The fallback x keeps an unreadable file from passing as an empty one.
    EXPECT_EQ(readWholeFile(path).value_or(QByteArray("x")), QByteArray());
}
