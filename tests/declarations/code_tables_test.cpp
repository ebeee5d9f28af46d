/*
 * Reads the code tables from both their sources, the lists built into the program and the files on
 * disk, and searches their rows. For a file table codeTablePath picks the file and
 * readCodeTableFile turns it into rows, or into no value when the file does not exist.
 */
#include "common/code_lists.h"
#include "common/cp1254.h"
#include "common/file_io.h"
#include "common/paths.h"
#include "declarations/code_tables.h"

#include "declarations_fixture.h"

#include <QFile>

using namespace velmora;
using namespace velmora::declarations;

namespace {

TEST(CodeTables, BuiltInListsComeFromShippedData)
{
    const auto types = builtInCodeTable(CodeTable::IncomeTypes);
    ASSERT_EQ(types.size(), 8);
    EXPECT_EQ(types[0], (QStringList{u"021"_qs, u"Serbest Meslek"_qs, u"18 inci Madde Kapsamına Giren Ödemeler (GVK Md. 94/2-a)"_qs}));
    EXPECT_EQ(builtInCodeTable(CodeTable::DocumentKinds).size(), 6);
    EXPECT_EQ(builtInCodeTable(CodeTable::VatWithholding)[3][0], u"3"_qs);
}

TEST(CodeTables, ShippedFilesReadAndUpdatedCopyFirst)
{
    const auto offices = readCodeTableFile(codeTablePath(CodeTable::RegistryOffices));
    ASSERT_TRUE(offices.has_value());
    // The flag collects over the rows, so the position of code 9999 in the shipped file does not
    // matter.
    bool other = false;
    for (const auto& r : *offices)
        other = other || r.value(0) == u"9999";
    EXPECT_TRUE(other);

    const QString updated = updatedCodeListFolder() + u'/' + kUlkeKodlariFile;
    ASSERT_TRUE(writeFileAtomically(updated, toCp1254(u"999,\"Yeni Ülke\"\r\n"_qs)));
    const auto countries = readCodeTableFile(codeTablePath(CodeTable::Countries));
    // The updated copy is removed before the assertions, since a failed ASSERT leaves the test at
    // once and the copy would then stand in for the shipped list in later tests.
    QFile::remove(updated);
    ASSERT_TRUE(countries.has_value());
    EXPECT_EQ(*countries, QList<QStringList>{(QStringList{u"999"_qs, u"Yeni Ülke"_qs})});
    EXPECT_FALSE(readCodeTableFile(Paths::data(u"Kodlar/none.txt"_qs)).has_value());
}

TEST(CodeTables, TurkishCaseSearchWrapsAround)
{
    const QList<QStringList> rows{{u"Kadıköy"_qs}, {u"ISPARTA"_qs}, {u"İzmir Konak"_qs}, {u"Kızılbey"_qs}};
    EXPECT_EQ(searchCodeRows(rows, 0, -1, u"KIZILBEY"_qs), 3);
    EXPECT_EQ(searchCodeRows(rows, 0, -1, u"ıspa"_qs), 1);
    EXPECT_EQ(searchCodeRows(rows, 0, -1, u"izmir"_qs), 2);
    // The search begins after row 0, so Kadıköy itself is passed over and "İzmir Konak" in row 2
    // is the next row with a K.
    EXPECT_EQ(searchCodeRows(rows, 0, 0, u"K"_qs), 2);  // the next match after the current row
    EXPECT_EQ(searchCodeRows(rows, 0, 3, u"k"_qs), 0);  // wraps from the last row
    EXPECT_EQ(searchCodeRows(rows, 0, 0, u"  "_qs), -1);
    EXPECT_EQ(searchCodeRows(rows, 0, 0, u"yok"_qs), -1);
}

} // namespace
