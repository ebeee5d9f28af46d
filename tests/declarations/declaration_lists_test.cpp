/*
 * Turns the grids of a declaration into tab-separated lines and writes them to a file chosen
 * through a callback. filled() supplies one complete record per grid, listLines makes the lines,
 * and writeList asks for the path, questions an overwrite and reports the outcome through the
 * prompter. The files are compared byte by byte, because the lines end in "\r\n" and are stored in
 * the Turkish code page.
 */
#include "common/cp1254.h"
#include "declarations/declaration_lists.h"

#include "declarations_fixture.h"

#include <QFile>
#include <QTemporaryDir>

using namespace velmora;
using namespace velmora::declarations;

namespace {

using ListsTest = velmora::test::DeclarationTest;

struct ListCase {
    const char* name;
    ListKind kind;
    // Number of tab-separated fields expected in the line, which can be smaller than the number of
    // grid columns filled.
    int fields;
    const char* prefix;
};

class ListFields : public ::testing::TestWithParam<ListCase> {};

// Column 0 is left unset in the payments and SGK grids, whose lines start with column 1. Grid
// column n is therefore field n - 1 when their lines are split.
Declaration filled()
{
    Declaration d;
    for (int c = 1; c < 15; ++c)
        d.payments.setCell(2, c, QStringLiteral("p%1").arg(c));
    d.payments.setCell(2, 7, u"1234,5"_qs);
    d.payments.setCell(2, 11, QString());
    // This row has nothing but column 2 filled, and the single payment line expected by the tests
    // shows that it is not listed as a record.
    d.payments.setCell(3, 2, u"only a first name"_qs);
    d.taxable.setCell(1, 0, u"011"_qs);
    d.taxable.setCell(1, 1, u"1.234,50"_qs);
    for (int c = 1; c < 37; ++c)
        d.sgk.setCell(2, c, QStringLiteral("s%1").arg(c));
    // A tab or line break typed into a cell would split the record. Each such character becomes
    // one blank, so "\t" gives one and "\r\n" gives two.
    d.sgk.setCell(2, 12, u"Ka\tya\r\n"_qs);
    // Seventeen columns are filled but the workplace line holds eight fields, starting with column
    // 0.
    for (int c = 0; c < 17; ++c)
        d.workplaces.setCell(2, c, QStringLiteral("w%1").arg(c));
    return d;
}

TEST_P(ListFields, OneLinePerRecordWithItsFields)
{
    const auto& c = GetParam();
    const QStringList lines = listLines(filled(), c.kind);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].split(u'\t').size(), c.fields);
    EXPECT_TRUE(lines[0].startsWith(QString::fromUtf8(c.prefix))) << lines[0].toStdString();
    // An empty declaration gives no lines at all, not even blank ones.
    EXPECT_TRUE(listLines(Declaration(), c.kind).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Lists, ListFields,
                         ::testing::Values(ListCase{"muhodeme", ListKind::Payments, 14, "p1\tp2\t"},
                                           ListCase{"muhvergi", ListKind::Taxable, 3, "011\t1.234,50\t,00"},
                                           ListCase{"muhsgk", ListKind::Sgk, 36, "s1\ts2\t"},
                                           ListCase{"muhsgkisyeri", ListKind::Workplaces, 8, "w0\tw1\t"}),
                         velmora::test::CaseName());

TEST(ListFields, AmountsAndTypedBreaks)
{
    const Declaration d = filled();
    const QStringList pay = paymentListLines(d)[0].split(u'\t');
    // Typed as 1234,5 and listed with grouping and two decimals. The empty amount in column 11 is
    // listed as ",00" rather than as an empty field.
    EXPECT_EQ(pay[6], u"1.234,50"_qs);
    EXPECT_EQ(pay[10], u",00"_qs);
    EXPECT_EQ(sgkListLines(d)[0].split(u'\t')[11], u"Ka ya  "_qs);
}

TEST_F(ListsTest, FileDialogQuestionAndMessage)
{
    QTemporaryDir out;
    const OutputContext ctx{u"F1"_qs, u"Deneme A.Ş."_qs, u"202403"_qs};
    const QString path = out.filePath(u"l.txt"_qs);
    QString proposed;
    ASSERT_TRUE(writeList(listLines(filled(), ListKind::Taxable), ListKind::Taxable, ctx,
                          [&](const QString& p) { proposed = p; return path; }));
    EXPECT_EQ(proposed, u"MUHVERGI F1202403"_qs);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("011\t1.234,50\t,00\r\n"));
    f.close();
    EXPECT_EQ(prompts->lastText(), u"Deneme A.Ş. ünvanlı firmanın \n\r2024 yılı ve 03 ayına ait muhtasar vergiye tabi "
                                   "işlemler dosyası \n\r"_qs + QDir::toNativeSeparators(path)
                                       + u"\n\radresine başarıyla kayıt edildi"_qs);

    // The path now holds the file written above, so the overwrite question comes up and needs an
    // answer waiting.
    prompts->queueAnswer(Answer::No);
    EXPECT_FALSE(writeList({}, ListKind::Taxable, ctx, [&](const QString&) { return path; }));
    // Record 0 is the success message of the first write, record 1 the question, and the last one
    // the notice that nothing was saved.
    EXPECT_EQ(prompts->records()[1].text, kMsgListExists);
    EXPECT_EQ(prompts->lastText(), kMsgNotSaved);
    // The first line is still there: 3 + 1 + 8 + 1 + 3 bytes and the two of the line end make 18.
    EXPECT_EQ(QFileInfo(path).size(), 18);

    prompts->queueAnswer(Answer::Yes);
    EXPECT_TRUE(writeList({}, ListKind::Sgk, ctx, [&](const QString&) { return path; }));
    // Agreeing replaces the old content even when there are no lines, which leaves an empty file.
    EXPECT_EQ(QFileInfo(path).size(), 0);

    const QStringList turkish{listLine({u"Şahin"_qs, u"İğdır"_qs})};
    ASSERT_TRUE(writeList(turkish, ListKind::Payments, ctx, [&](const QString&) { return out.filePath(u"t.txt"_qs); }));
    QFile t(out.filePath(u"t.txt"_qs));
    ASSERT_TRUE(t.open(QIODevice::ReadOnly));
    EXPECT_EQ(t.readAll(), toCp1254(u"Şahin\tİğdır\r\n"_qs));
}

// A line holding a letter the list's Turkish code page lacks is refused by its line and letter;
// no file is written.
TEST_F(ListsTest, ALineTheCodePageCannotHoldIsRefusedByItsLine)
{
    QTemporaryDir out;
    const OutputContext ctx{u"F1"_qs, u"Deneme A.Ş."_qs, u"202403"_qs};
    const QString path = out.filePath(u"l.txt"_qs);
    // The Greek letter is in the second line, so the first line could be encoded. The refusal must
    // still come before a file is created.
    const QStringList lines{listLine({u"Şahin"_qs, u"Kaya"_qs}), listLine({u"Ayşe"_qs, u"Jαnsen"_qs})};
    EXPECT_FALSE(writeList(lines, ListKind::Payments, ctx, [&](const QString&) { return path; }));
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(prompts->lastText().contains(u"\"2. satır\""_qs)) << prompts->lastText().toStdString();
    EXPECT_TRUE(prompts->lastText().contains(u"\"α\""_qs)) << prompts->lastText().toStdString();
}

} // namespace
