/*
 * Writes lists of fields as one comma-separated line and reads them back, with chosen cases first
 * and random text after them. joinCommaText and splitCommaText must undo each other, apart from
 * the list of one empty field, whose line is empty and reads back as no fields.
 */
#include "declarations/comma_text.h"
#include "test_support.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace velmora::declarations;

namespace {

struct CommaCase {
    const char* name;
    QStringList fields;
    const char* line;
};

class CommaRoundTrip : public ::testing::TestWithParam<CommaCase> {};

// Both directions are compared with literals, so an error made alike in writing and reading cannot
// cancel itself out.
TEST_P(CommaRoundTrip, WritesTheLineAndReadsTheFieldsBack)
{
    const auto& c = GetParam();
    EXPECT_EQ(joinCommaText(c.fields), QString::fromUtf8(c.line));
    EXPECT_EQ(splitCommaText(QString::fromUtf8(c.line)), c.fields);
}

// A blank, comma, quote or tab puts the field in quotes, and a quote inside is doubled. Amounts
// therefore need quotes for their decimal comma.
INSTANTIATE_TEST_SUITE_P(
    Fields, CommaRoundTrip,
    ::testing::Values(
        CommaCase{"plain", {u"011"_qs, u"Ücret"_qs}, "011,Ücret"},
        CommaCase{"blank_comma_and_quote", {u"Öz, \"Demir\" Ltd"_qs, u"x"_qs}, "\"Öz, \"\"Demir\"\" Ltd\",x"},
        CommaCase{"empty_fields", {u""_qs, u"a"_qs, u""_qs, u""_qs}, ",a,,"},
        CommaCase{"amount_with_grouping", {u"1.234,50"_qs, u",00"_qs}, "\"1.234,50\",\",00\""},
        CommaCase{"tab_is_quoted", {u"a\tb"_qs}, "\"a\tb\""}),
    velmora::test::CaseName());

TEST(CommaRead, AnUnquotedBlankEndsAField)
{
    EXPECT_EQ(splitCommaText(u"Kadıköy İstanbul,034252"_qs), (QStringList{u"Kadıköy"_qs, u"İstanbul"_qs, u"034252"_qs}));
    // Blanks around the comma vanish and add no empty fields.
    EXPECT_EQ(splitCommaText(u"  a ,  b"_qs), (QStringList{u"a"_qs, u"b"_qs}));
    EXPECT_TRUE(splitCommaText(QString()).isEmpty());
}

TEST(CommaRead, MalformedLinesGiveFieldsAndNoCrash)
{
    EXPECT_EQ(splitCommaText(u"\"open,never closed"_qs), QStringList{u"open,never closed"_qs});
    // Text following a closing quote is joined to the same field, up to the next comma.
    EXPECT_EQ(splitCommaText(u"\"a\"b,c"_qs), (QStringList{u"ab"_qs, u"c"_qs}));
    const QString longLine = QString(200000, u'x') + u',' + QString(100000, u'"');
    EXPECT_EQ(splitCommaText(longLine).size(), 2);
}

// Random bytes, as a damaged code-list or work file may hold: the reader returns, and every
// field list it writes reads back the same.
TEST(CommaFuzz, RandomLinesNeverCrashAndRoundTrip)
{
    // The fixed seed makes a failure repeatable, and the pass number printed with it tells which
    // line failed.
    QRandomGenerator rng(20240315);
    const QString alphabet = u"ab ,\"\t\r\nşİ\u2019\x01"_qs;
    for (int i = 0; i < 20000; ++i) {
        const int len = static_cast<int>(rng.bounded(60));
        QString line;
        for (int k = 0; k < len; ++k)
            line += (rng.bounded(4) == 0) ? QChar(static_cast<char16_t>(rng.bounded(0x10000)))
                                          : alphabet[static_cast<int>(rng.bounded(alphabet.size()))];
        const QStringList fields = splitCommaText(line);
        if (fields == QStringList{QString()})
            continue; // a single empty field is written as an empty line
        ASSERT_EQ(splitCommaText(joinCommaText(fields)), fields) << i;
        QStringList random;
        // The bound is drawn anew on each pass. The first pass is certain, because 0 is below 1
        // plus anything drawn, and the list ends with one to five pieces.
        for (int k = 0; k < 1 + static_cast<int>(rng.bounded(5)); ++k)
            random << line.mid(static_cast<int>(rng.bounded(len + 1)), static_cast<int>(rng.bounded(10)));
        if (random.size() == 1 && random[0].isEmpty())
            continue; // a single empty field is an empty line
        ASSERT_EQ(splitCommaText(joinCommaText(random)), random) << i;
    }
}

} // namespace
