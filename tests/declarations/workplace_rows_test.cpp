/*
 * Checks how workplace records become rows of the declaration's workplace table and how those rows
 * get their totals. fillWorkplaceRows places the accepted records from row 2 on, and
 * sumWorkplaceRows then adds up the SGK rows carrying the same sequence number, so filling has to
 * come first. The last test reads the records from a real company database instead of building
 * them by hand.
 */
#include "common/database.h"
#include "declarations/workplace_rows.h"
#include "personnel/definitions_schema.h"
#include "personnel/workplace.h"

#include "declarations_fixture.h"

#include <QTemporaryDir>

using namespace velmora;
using namespace velmora::declarations;

namespace {

// Builds a record with everything a row needs; a test then removes or blanks one field to see its
// effect.
QVariantMap registered(const char* name, const char* seq, const char* ilce = "01")
{
    return {{u"anaisyeri"_qs, QString::fromUtf8(name)}, {u"altisyeri3"_qs, u"Merkez"_qs},
            {u"sskUNITEY"_qs, u"01"_qs}, {u"sskUNITEE"_qs, u"02"_qs}, {u"sskISYERISIRA"_qs, QString::fromLatin1(seq)},
            {u"sskILKODU"_qs, u"034"_qs}, {u"sskILCE"_qs, QString::fromLatin1(ilce)},
            {u"Ticaret_Sicil_Mudurlugu"_qs, u"9999 DİĞER"_qs}, {u"Mulkiyet_Durumu"_qs, u"Kira"_qs}};
}

TEST(WorkplaceRows, OnlyRegisteredWorkplacesTakeRows)
{
    Declaration d;
    QVariantMap noProvince = registered("İl yok", "7654321");
    noProvince.remove(u"sskILKODU"_qs);
    // The record without a province is skipped and leaves no gap, so the third one takes row 3. A
    // missing district does not exclude a record; it only leaves the joined code in column 11
    // blank instead of a bare 034.
    fillWorkplaceRows(d, {registered("Merkez", "1234567"), noProvince, registered("Şube", "2222222", "")});
    EXPECT_EQ(d.workplaces.rowCount(), 6);
    EXPECT_EQ(d.workplaces.cell(2, 5), u"Merkez"_qs);
    // Only the number in front of "9999 DİĞER" is kept.
    EXPECT_EQ(d.workplaces.cell(2, 3), u"9999"_qs);
    EXPECT_EQ(d.workplaces.cell(2, 11), u"03401"_qs);
    EXPECT_EQ(d.workplaces.cell(3, 5), u"Şube"_qs); // the one without a province moved out
    EXPECT_EQ(d.workplaces.cell(3, 11), QString());
    EXPECT_EQ(d.workplaces.cell(0, 0), u"İşyeri"_qs);
}

TEST(WorkplaceRows, SumsFromTheSgkRowsOfTheSequenceNumber)
{
    Declaration d;
    fillWorkplaceRows(d, {registered("Merkez", "1234567"), registered("Şube", "2222222")});
    // Column 6 is the key matched to a workplace; columns 30, 34 and 36 feed the workplace columns
    // 13, 14 and 15.
    const auto sgk = [&](int r, const char* seq, const char* base, const char* tax, const char* stamp) {
        d.sgk.setCell(r, 6, QString::fromLatin1(seq));
        d.sgk.setCell(r, 30, QString::fromUtf8(base));
        d.sgk.setCell(r, 34, QString::fromUtf8(tax));
        d.sgk.setCell(r, 36, QString::fromUtf8(stamp));
    };
    sgk(2, "1234567", "10.000,10", "1.500,01", "75,90");
    sgk(3, "1234567", "0", "0,20", "0,10");
    // No workplace has this number, so its amounts must not appear in any row.
    sgk(4, "9999999", "5,00", "1,00", "1,00");
    sumWorkplaceRows(d);
    EXPECT_EQ(d.workplaces.cell(2, 13), u"10.000,10"_qs);
    // 1.500,01 + 0,20 = 1.500,21, and for the next column 75,90 + 0,10 = 76,00.
    EXPECT_EQ(d.workplaces.cell(2, 14), u"1.500,21"_qs);
    EXPECT_EQ(d.workplaces.cell(2, 15), u"76,00"_qs);
    // Two SGK rows match but the cell says 1, so it is not a plain count of matching rows. A
    // workplace with no match leaves it blank, although its sum is written as ",00".
    EXPECT_EQ(d.workplaces.cell(2, 16), u"1"_qs);
    EXPECT_EQ(d.workplaces.cell(3, 13), u",00"_qs);
    EXPECT_EQ(d.workplaces.cell(3, 16), QString());
}

TEST(WorkplaceRows, ReadFromTheWorkplaceTableInItsOrder)
{
    ScopedScriptedPrompter prompts;
    QTemporaryDir dir;
    registerPersonnelDefinitionTables();
    ScopedDatabase file(dir.filePath(u"F1.db"_qs), DbKind::Company, OpenMode::CreateIfMissing);
    WorkplaceStore store(file.db());
    // Saved in the reverse of alphabetical order, so a read sorted by name would fail the check on
    // the first row.
    store.save(registered("B-ikinci", "2222222"));
    store.save(registered("A-birinci", "1111111"));
    const auto rows = readWorkplaces(file.db());
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].value(u"anaisyeri"_qs).toString(), u"B-ikinci"_qs);
    Declaration d;
    fillWorkplaceRows(d, rows);
    EXPECT_EQ(d.workplaces.cell(3, 10), u"1111111"_qs);
}

} // namespace
