/*
 * Checks how the rows of a spreadsheet become persons. A sheet is a list of text rows handed to
 * the import as a function that answers for a cell, so no real workbook is needed. The fixture's
 * `import` runs it with a saver on the temporary company file, and the tests then compare the
 * outcome with what the table holds. Three results are kept apart: a row taken, a row skipped
 * while the run goes on, and a stop that leaves the table as it was.
 */
#include "personnel/personnel_import.h"

#include "common/row_store.h"
#include "common/rounding.h"
#include "personnel_fixture.h"
#include "test_support.h"

using namespace velmora;

namespace {

using Sheet = std::vector<QStringList>;

// Rows and columns count from 1, as in a spreadsheet: row 2, column 4 is `sheet[1].at(3)`. The
// function keeps its own copy of the sheet, so it may outlive the argument.
PersonnelImport::CellText cellsOf(const Sheet& sheet)
{
    return [sheet](int r, int c) {
        // Rows may be shorter than others or wholly empty; a cell outside them reads as empty text
        // instead of failing.
        if (r < 1 || r > int(sheet.size()) || c < 1 || c > sheet[size_t(r - 1)].size())
            return QString();
        return sheet[size_t(r - 1)].at(c - 1);
    };
}

// Fills sheet row 1, so the first person is row 2 and the second row 3 in the outcomes below.
const QStringList kHeads{QStringLiteral("Adı"), QStringLiteral("Soyadı"), QStringLiteral("TC"), QStringLiteral("Brüt"),
                         QStringLiteral("Giriş")};

struct ImportFixture : velmora::test::PersonnelFixture {
    ImportOutcome import(const Sheet& sheet, ImportOptions o = ImportOptions::defaults())
    {
        PersonnelSaver s = saver();
        PersonnelImport imp(db, s);
        // Set here from the sheet, so a test's own `lastRow` is overwritten. Heads and one person
        // give 3, and nothing past the person may be counted.
        o.lastRow = int(sheet.size()) + 1;
        return imp.run(cellsOf(sheet), o);
    }
    std::vector<Row> people()
    {
        // Ordered by pid, so index 0 is the person stored first.
        return RowStore(db, pers::table).list({}, {{QStringLiteral("pid")}});
    }
};

// ------------------------------------------------------------ rows as they become persons

struct RowCase : ::velmora::test::NamedCase {
    QStringList row;   // columns 1 to 5 with the defaults
    bool together;     // "Adı ve Soyadı Sadece Bu Sütünda"
    // 1 if the row becomes a person, 0 if it is skipped; the test expects the skipped count to be
    // 1 minus this.
    int taken;
    const char* adi;
    const char* soyadi;
    // In whole kuruş, so "17.002,50" is expected as 1700250.
    qint64 grossKurus;
    QDate entry;
};

class ImportRows : public ImportFixture, public ::testing::WithParamInterface<RowCase> {};

TEST_P(ImportRows, BecomePersonsOrAreSkipped)
{
    const RowCase& c = GetParam();
    // Starts from the default columns and changes just the name option, so the cases test the
    // import as it is first offered.
    ImportOptions o = ImportOptions::defaults();
    o.nameAndSurnameTogether = c.together;
    const ImportOutcome out = import({kHeads, c.row}, o);
    ASSERT_TRUE(out.completed) << c.name << " " << out.error.toStdString();
    EXPECT_EQ(out.taken, c.taken) << c.name;
    EXPECT_EQ(int(out.skipped.size()), 1 - c.taken) << c.name;
    const auto rows = people();
    // Stops here on a wrong count, because `rows[0]` below would not exist.
    ASSERT_EQ(int(rows.size()), c.taken) << c.name;
    if (c.taken == 0)
        return;
    EXPECT_EQ(rows[0].text(QStringLiteral("adi")).toStdString(), std::string(c.adi)) << c.name;
    EXPECT_EQ(rows[0].text(QStringLiteral("soyadi")).toStdString(), std::string(c.soyadi)) << c.name;
    EXPECT_EQ(toKurus(rows[0].number(pers::brut)), c.grossKurus) << c.name;
    EXPECT_EQ(rows[0].date(QStringLiteral("giris_tarihi")), c.entry) << c.name;
}

// The dot groups thousands and the comma starts the decimals, so "17.002,50" and "17002,5" are the
// same amount. Dates are read day first: "1.2.2024" is 1 February. With the names together, outer
// blanks go and the first inner blank splits, giving "Ali" and "Rıza Yılmaz"; a single word leaves
// `adi` empty, and the row is skipped.
INSTANTIATE_TEST_SUITE_P(Defaults, ImportRows, ::testing::Values(
    RowCase{"typed_amount_and_date", {"Ayşe", "Kaya", "10000000146", "17.002,50", "01.02.2024"}, false, 1, "Ayşe", "Kaya", 1700250, QDate(2024, 2, 1)},
    RowCase{"reader_texts", {"Ayşe", "Kaya", "10000000146", "17002,5", "01.02.2024"}, false, 1, "Ayşe", "Kaya", 1700250, QDate(2024, 2, 1)},
    RowCase{"one_digit_day_and_month", {"Ayşe", "Kaya", "", "17002,5", "1.2.2024"}, false, 1, "Ayşe", "Kaya", 1700250, QDate(2024, 2, 1)},
    RowCase{"empty_entry_gets_fixed_date", {"Ayşe", "Kaya", "", "17002,5", ""}, false, 1, "Ayşe", "Kaya", 1700250, QDate(2009, 12, 31)},
    RowCase{"gross_zero_skipped", {"Ayşe", "Kaya", "", "0", "01.02.2024"}, false, 0, "", "", 0, {}},
    RowCase{"no_name_skipped", {"", "Kaya", "", "17002,5", "01.02.2024"}, false, 0, "", "", 0, {}},
    RowCase{"no_surname_skipped", {"Ayşe", "", "", "17002,5", "01.02.2024"}, false, 0, "", "", 0, {}},
    RowCase{"name_split_at_first_blank", {" Ali Rıza Yılmaz ", "", "", "17002,5", "01.02.2024"}, true, 1, "Ali", "Rıza Yılmaz", 1700250, QDate(2024, 2, 1)},
    RowCase{"single_word_name_has_no_adi", {"Yılmaz", "", "", "17002,5", "01.02.2024"}, true, 0, "", "", 0, {}}),
    velmora::test::CaseName{});

TEST_F(ImportFixture, NewPersonGetsTheNextNumberAndItsCode)
{
    // The number 7 leaves a gap below it, so the expected 8 shows that numbering goes on from the
    // highest number and does not fill gaps.
    stored(person(QStringLiteral("Eski"), QStringLiteral("Kişi"), 7));
    const ImportOutcome out = import({kHeads, {"Ayşe", "Kaya", "10000000146", "17002,5", "01.02.2024"}});
    ASSERT_TRUE(out.completed);
    const auto row = RowStore(db, pers::table).first(Where(QStringLiteral("adi"), QStringLiteral("Ayşe")));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->integer(QStringLiteral("perno")), 8);
    EXPECT_EQ(row->text(QStringLiteral("pkod")), QStringLiteral("P008"));
    EXPECT_EQ(row->text(QStringLiteral("tckimlik")), QStringLiteral("10000000146"));
}

TEST_F(ImportFixture, SuppliedCodeBetweenBlanksUpdatesThatPerson)
{
    const int pid = stored(person(QStringLiteral("Eski"), QStringLiteral("Kişi"), 7));
    ImportOptions o = ImportOptions::defaults();
    // The code is read from column 6. Its blanks have to go before the lookup, or " P007 " would
    // match nobody and a second person would be added.
    o.columns[QStringLiteral("koduEdit")] = 6;
    const ImportOutcome out = import({kHeads, {"Yeni", "Ad", "", "25000", "01.02.2024", " P007 "}}, o);
    ASSERT_TRUE(out.completed) << out.error.toStdString();
    ASSERT_EQ(count(QStringLiteral("SELECT count(*) FROM pers")), 1);
    const auto row = RowStore(db, pers::table).load(pid);
    // A person found by code takes the name from the sheet, unlike one found by identity number
    // further down.
    EXPECT_EQ(row->text(QStringLiteral("adi")), QStringLiteral("Yeni"));
    EXPECT_EQ(toKurus(row->number(pers::brut)), 2500000);
}

TEST_F(ImportFixture, UnknownSuppliedCodeBecomesANewPersonWithThatCode)
{
    ImportOptions o = ImportOptions::defaults();
    o.columns[QStringLiteral("koduEdit")] = 6;
    ASSERT_TRUE(import({kHeads, {"Yeni", "Ad", "", "25000", "01.02.2024", "X12"}}, o).completed);
    // The supplied code is kept as it is, while the number is still the next free one, so the two
    // need not agree as 8 and "P008" do.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM pers WHERE pkod = 'X12' AND perno = 1")), 1);
}

TEST_F(ImportFixture, SameSheetTwiceWithoutCodesMakesEveryPersonTwice)
{
    // The TC cell is empty and no code column is set, so nothing links the second run to the
    // first; an equal name is not taken as the same person.
    const Sheet sheet{kHeads, {"Ayşe", "Kaya", "", "17002,5", "01.02.2024"}};
    ASSERT_TRUE(import(sheet).completed);
    ASSERT_TRUE(import(sheet).completed);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM pers WHERE adi = 'Ayşe'")), 2);
}

// ------------------------------------------------------------ the identity-number rule

TEST_F(ImportFixture, IdentityRuleSkipsTenCharacterNumbers)
{
    ImportOptions o = ImportOptions::defaults();
    o.byIdentity = true;
    // Ten characters are one short of a full identity number. The row is skipped and the run still
    // completes, so this is not treated as a conversion error.
    const ImportOutcome out = import({kHeads, {"Ayşe", "Kaya", "1000000014", "17002,5", "01.02.2024"}}, o);
    ASSERT_TRUE(out.completed);
    EXPECT_EQ(out.taken, 0);
    ASSERT_EQ(out.skipped.size(), 1u);
    EXPECT_EQ(out.skipped[0].sheetRow, 2);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM pers")), 0);
}

TEST_F(ImportFixture, IdentityRuleUpdatesOnlyItsFieldsAndKeepsWagesOfEmptyCells)
{
    PersonRow p = person(QStringLiteral("Eski"), QStringLiteral("Kişi"), 7);
    // The key the sheet row is matched by; its TC cell holds the same number.
    p.set(QStringLiteral("tckimlik"), QStringLiteral("10000000146"));
    p.set(pers::net, 15000.0);
    const int pid = stored(p);
    ImportOptions o = ImportOptions::defaults();
    o.byIdentity = true;
    // The cell for net is empty, as is the default gross cell, while the workplace cell is filled.
    // One row thus shows both a field that is updated and wages that are kept.
    o.columns[QStringLiteral("netE")] = 6;
    o.columns[QStringLiteral("isyeriEdit")] = 7;
    const ImportOutcome out = import({kHeads, {"Yeni", "Ad", "10000000146", "", "01.02.2024", "", "Merkez"}}, o);
    ASSERT_TRUE(out.completed) << out.error.toStdString();
    EXPECT_EQ(out.taken, 1);
    const auto row = RowStore(db, pers::table).load(pid);
    // The sheet says "Yeni", but matching by identity number leaves the name alone.
    EXPECT_EQ(row->text(QStringLiteral("adi")), QStringLiteral("Eski"));
    EXPECT_EQ(row->text(QStringLiteral("isyeri")), QStringLiteral("Merkez"));
    EXPECT_EQ(toKurus(row->number(pers::brut)), 2000250);
    EXPECT_EQ(toKurus(row->number(pers::net)), 1500000);
}

TEST_F(ImportFixture, PersonFoundByCodeKeepsItsWageWithoutAGrossColumn)
{
    const int pid = stored(person(QStringLiteral("Eski"), QStringLiteral("Kişi"), 7));
    ImportOptions o = ImportOptions::defaults();
    // Column 0 means the sheet has no such column. The stored gross of 20002.50 must then stay,
    // and not be replaced by an empty or zero wage.
    o.columns[QStringLiteral("brutE")] = 0;
    o.columns[QStringLiteral("koduEdit")] = 6;
    ASSERT_TRUE(import({kHeads, {"Yeni", "Ad", "", "", "01.02.2024", "P007"}}, o).completed);
    EXPECT_EQ(toKurus(RowStore(db, pers::table).load(pid)->number(pers::brut)), 2000250);
}

// ------------------------------------------------------------ stops leave `pers` as it was

struct StopCase : ::velmora::test::NamedCase {
    QStringList badRow;
    // Sheet column of the birth date, or 0 where the case has none.
    int birthColumn;
};

class ImportStops : public ImportFixture, public ::testing::WithParamInterface<StopCase> {};

TEST_P(ImportStops, ConversionErrorInOneRowLeavesPersUnchanged)
{
    const StopCase& c = GetParam();
    // A person from before the import, so the final count of 1 proves both that the good row was
    // undone and that older data survived.
    stored(person(QStringLiteral("Eski"), QStringLiteral("Kişi"), 7));
    ImportOptions o = ImportOptions::defaults();
    o.columns[QStringLiteral("dogumtarihiE")] = c.birthColumn;
    const ImportOutcome out = import({kHeads, {"Ayşe", "Kaya", "", "17002,5", "01.02.2024"}, c.badRow}, o);
    EXPECT_FALSE(out.completed) << c.name;
    EXPECT_EQ(out.failedRow, 3) << c.name;
    // Row 2 was fine, yet it is not reported as taken, because the stop at row 3 undoes it.
    EXPECT_EQ(out.taken, 0) << c.name;
    EXPECT_TRUE(out.failureMessage().startsWith(QStringLiteral("Excel sayfasının 3. satırında aktarım durdu"))) << c.name;
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM pers")), 1) << c.name;
}

// Text that cannot be read stops the run, while an empty entry date gets a fixed date.
// "O1.02.2024" begins with a letter, 31 February does not exist, and "1,2,3" has more than one
// decimal comma.
INSTANTIATE_TEST_SUITE_P(Cells, ImportStops, ::testing::Values(
    StopCase{"letters_in_entry_date", {"Ali", "Can", "", "17002,5", "O1.02.2024"}, 0},
    StopCase{"impossible_entry_date", {"Ali", "Can", "", "17002,5", "31.02.2020"}, 0},
    StopCase{"money_that_is_a_sign", {"Ali", "Can", "", "-", "01.02.2024"}, 0},
    StopCase{"two_commas", {"Ali", "Can", "", "1,2,3", "01.02.2024"}, 0},
    StopCase{"birth_date_no_date", {"Ali", "Can", "", "17002,5", "01.02.2024", "yok"}, 6}),
    velmora::test::CaseName{});

TEST_F(ImportFixture, RefusedRowStopsAndLeavesPersUnchanged)
{
    // The second row's entry year is outside the years the card accepts.
    const ImportOutcome out = import({kHeads, {"Ayşe", "Kaya", "", "17002,5", "01.02.2024"},
                                      {"Ali", "Can", "", "17002,5", "01.02.1970"}});
    EXPECT_FALSE(out.completed);
    EXPECT_EQ(out.failedRow, 3);
    // The refusal comes with the message the saver's own entry-date rule shows, so the import is
    // held to the same rules as a person typed on the card.
    EXPECT_EQ(prompts->lastText(), QString::fromUtf8(persmsg::GirisHatali));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM pers")), 0);
}

TEST_F(ImportFixture, BirthDateOfOneDigitDayIsTaken)
{
    ImportOptions o = ImportOptions::defaults();
    o.columns[QStringLiteral("dogumtarihiE")] = 6;
    ASSERT_TRUE(import({kHeads, {"Ayşe", "Kaya", "", "17002,5", "01.02.2024", "5.3.1990"}}, o).completed);
    // Day first again: "5.3.1990" is 5 March, not 3 May.
    EXPECT_EQ(people()[0].date(QStringLiteral("dogum_tarihi")), QDate(1990, 3, 5));
}

TEST_F(ImportFixture, CompletionMessageCountsTakenAndNamesSkippedRows)
{
    // Sheet row 2 is taken, row 3 has a gross of 0, row 4 is wholly empty and row 5 has no name.
    // The empty row is neither counted as skipped nor ends the reading, which gives 1 taken and 2
    // skipped, with the numbers 3 and 5 in the message.
    const ImportOutcome out = import({kHeads, {"Ayşe", "Kaya", "", "17002,5", "01.02.2024"},
                                      {"Ali", "Can", "", "0", "01.02.2024"}, {}, {"", "Boş", "", "1", ""}});
    ASSERT_TRUE(out.completed);
    EXPECT_EQ(out.completionMessage(),
              QStringLiteral("Excelden aktarma işlemi tamamlandı.\n\rAktarılan satır sayısı: 1\n\rAtlanan satır sayısı: 2"
                             "\n\r3. satır: brüt ücreti 0\n\r5. satır: adı boş"));
}

} // namespace
