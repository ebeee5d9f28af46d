/*
 * Runs spreadsheet imports of personnel debits and credits against a real temporary database and
 * checks what is stored, skipped or undone. A Sheet holds the cell texts, the column map says
 * which column means what, and the fixture's choices supply values the cells leave out.
 * Import::run joins these, and its outcome is compared with the movements that stored() reads
 * back. The failure tests install SQLite triggers that refuse a chosen write, so the undoing of a
 * half-posted sheet can be seen.
 */
#include "accounts/movement_import.h"

#include "accounts/posting.h"
#include "accounts_fixture.h"
#include "common/cp1254.h"
#include "common/rounding.h"
#include "test_support.h"

#include <QDir>
#include <QFile>

using namespace velmora;
using namespace velmora::accounts;

namespace {

// A sheet of texts; rows and columns from 1.
struct Sheet {
    std::vector<QStringList> rows;
    MovementImport::CellText cell() const
    {
        // The function keeps a pointer to this Sheet, so the Sheet must outlive it; a temporary
        // passed to run lives long enough. Cells outside the sheet read as empty text, which lets
        // test rows be shorter than the map expects.
        return [this](int r, int c) {
            if (r < 1 || r > int(rows.size()) || c < 1 || c > rows[size_t(r - 1)].size())
                return QString();
            return rows[size_t(r - 1)].at(c - 1);
        };
    }
    int count() const { return int(rows.size()); }
};

struct Import : test::AccountsFixture {
    ImportSettings map;
    // In order: kind, currency, date and month. Tests that map no column for one of these, or give
    // an unusable cell, expect these values in the stored movement.
    ImportChoices choices{u"Prim İkramiye"_qs, u"TL"_qs, QDate(2017, 3, 20), u"201701"_qs};

    void SetUp() override
    {
        // Has to run first: the lines below need the open database.
        AccountsFixture::SetUp();
        map = ImportSettings::read(dir.filePath(u"none.ini"_qs));
        // The default first row is 3, which would pass over the first two rows of the short sheets
        // used here.
        map.firstRow = u"1"_qs;
        person(u"P1"_qs, u"Ali"_qs, u"Kaya"_qs, u"Merkez"_qs, u"Üretim"_qs);
        person(u"P2"_qs, u"Ayşe"_qs, u"Demir"_qs);
    }
    MovementImportOutcome run(const Sheet& s) { return MovementImport(db).run(s.cell(), s.count(), map, choices); }
    // Sorted by bid so that tests can address movements by index in the order they were stored.
    std::vector<Row> stored() { return AccountStore(db).rows().list({}, {Order{cari::bid}}); }
};

} // namespace

TEST_F(Import, MissingIniGivesTheDefaultMap)
{
    const ImportSettings s = ImportSettings::read(dir.filePath(u"none.ini"_qs));
    EXPECT_EQ(s.code, u"1"_qs);
    EXPECT_EQ(s.debit, u"2"_qs);
    EXPECT_EQ(s.credit, u"3"_qs);
    EXPECT_EQ(s.firstRow, u"3"_qs);
    EXPECT_EQ(s.lastRow, u"999"_qs);
    EXPECT_TRUE(s.description.isEmpty() && s.date.isEmpty() && s.month.isEmpty() && s.kind.isEmpty());
    EXPECT_FALSE(s.duplicateCheck);
}

TEST_F(Import, IniIsWrittenAndReadBackInWindows1254)
{
    ImportSettings s = ImportSettings::read(dir.filePath(u"none.ini"_qs));
    s.description = u"4"_qs;
    s.kind = u"7"_qs;
    s.duplicateCheck = true;
    const QString path = dir.filePath(u"ExcelCariAyar.ini"_qs);
    ASSERT_TRUE(s.write(path));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The raw bytes are checked as well as the values read back, since a write and a read that
    // shared the same mistake would still agree with each other.
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.contains("[ExcelAyar]\r\n"));
    EXPECT_TRUE(bytes.contains("mukerrerCheck=1"));
    EXPECT_TRUE(bytes.contains("bitsatirE=999"));
    const ImportSettings back = ImportSettings::read(path);
    EXPECT_EQ(back.description, u"4"_qs);
    EXPECT_EQ(back.kind, u"7"_qs);
    EXPECT_TRUE(back.duplicateCheck);
    // A zero first row falls back to its default.
    s.firstRow = u"0"_qs;
    s.duplicateCheck = false;
    ASSERT_TRUE(s.write(path));
    EXPECT_EQ(ImportSettings::read(path).firstRow, u"3"_qs);
    EXPECT_FALSE(ImportSettings::read(path).duplicateCheck);
}

TEST_F(Import, AmountsOnlyAboveZeroAndSkippedRowsNamed)
{
    // Row 1 loses its negative debit but keeps the credit of 100, and row 2 loses its zero credit.
    // Row 3 has no amount above zero, row 5 no code, and row 6 a person who is not registered, so
    // these three are skipped. Rows 1, 2 and 4 remain, which makes 3 posted.
    const Sheet s{{{u"P1"_qs, u"-50"_qs, u"100"_qs},
                   {u"P1"_qs, u"100"_qs, u"0"_qs},
                   {u"P1"_qs, u"-100"_qs, u""_qs},
                   {u"P2"_qs, u"10,5"_qs, u"20,25"_qs},
                   {u""_qs, u"10"_qs, u""_qs},
                   {u"P9"_qs, u"10"_qs, u""_qs}}};
    const MovementImportOutcome out = run(s);
    ASSERT_TRUE(out.completed) << out.failureMessage().toStdString();
    EXPECT_EQ(out.posted, 3);
    const auto rows = stored();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_TRUE(rows[0].isEmpty(cari::debit));
    // Amounts are compared as whole hundredths to avoid floating-point equality: 100 becomes
    // 10000, and "10,5", with its decimal comma, becomes 1050.
    EXPECT_EQ(toKurus(rows[0].number(cari::credit)), 10000);
    EXPECT_EQ(toKurus(rows[1].number(cari::debit)), 10000);
    EXPECT_TRUE(rows[1].isEmpty(cari::credit));
    EXPECT_EQ(toKurus(rows[2].number(cari::debit)), 1050);
    EXPECT_EQ(toKurus(rows[2].number(cari::credit)), 2025);
    EXPECT_EQ(rows[0].integer(cari::marker), marker::Import);
    EXPECT_EQ(rows[0].text(cari::name), u"Ali Kaya"_qs);
    EXPECT_EQ(rows[0].text(cari::workplace), u"Merkez"_qs);
    EXPECT_EQ(rows[0].text(cari::month), u"201701"_qs);
    EXPECT_EQ(rows[0].integer(cari::year), 2017);
    EXPECT_EQ(rows[0].text(cari::kind), u"Prim İkramiye"_qs);
    EXPECT_EQ(rows[0].text(cari::currency), u"TL"_qs);
    EXPECT_TRUE(rows[0].isEmpty(cari::description));
    ASSERT_EQ(out.skipped.size(), 3u);
    // Skipped rows carry the row number of the sheet, counted from 1, not an index into the data.
    EXPECT_EQ(out.skipped[0].sheetRow, 3);
    EXPECT_EQ(out.skipped[1].sheetRow, 5);
    EXPECT_EQ(out.skipped[2].sheetRow, 6);
    const QString message = out.completionMessage();
    EXPECT_TRUE(message.startsWith(u"Tablodaki verilerin personel cari hesaplarına aktarma işlemi tamamlandı."_qs));
    EXPECT_TRUE(message.contains(u"Aktarılan satır sayısı: 3"_qs));
    EXPECT_TRUE(message.contains(u"6. satır: P9 kodlu personel kayıtlı değil"_qs)) << message.toStdString();
}

namespace {
struct MonthCase : ::velmora::test::NamedCase {
    const char* cell;
    const char* month;
    // True where the fallback to the chosen month must also leave one note in the outcome.
    bool noted;
};
// Has to stay in the namespace of MonthCase, because GoogleTest finds it by argument-dependent
// lookup; without it a failing case is printed as raw bytes.
void PrintTo(const MonthCase& c, std::ostream* os) { *os << c.name; }
class MonthCell : public Import, public ::testing::WithParamInterface<MonthCase> {};
} // namespace

TEST_P(MonthCell, SixDigitsWithARealMonthOrTheCombosMonth)
{
    const MonthCase& c = GetParam();
    map.month = u"4"_qs;
    const MovementImportOutcome out = run(Sheet{{{u"P1"_qs, u"10"_qs, u""_qs, QString::fromUtf8(c.cell)}}});
    ASSERT_TRUE(out.completed);
    EXPECT_EQ(stored().at(0).text(cari::month), QString::fromUtf8(c.month)) << c.name;
    EXPECT_EQ(out.notes.size(), c.noted ? 1u : 0u) << c.name;
}

// "2017-03" gives the six digits 201703 and is taken. "3/2017" has only five digits, so the chosen
// 201701 is used without a note. "201713" has six digits but no real month: 201701 is used again,
// this time with a note.
INSTANTIATE_TEST_SUITE_P(Months, MonthCell,
                         ::testing::Values(MonthCase{"dashed", "2017-03", "201703", false},
                                           MonthCase{"plain", "201711", "201711", false},
                                           MonthCase{"slashed_five_digits", "3/2017", "201701", false},
                                           MonthCase{"month_thirteen", "201713", "201701", true},
                                           MonthCase{"month_zero", "201700", "201701", true},
                                           MonthCase{"empty", "", "201701", false}),
                         ::velmora::test::CaseName{});

namespace {
struct DateCase : ::velmora::test::NamedCase {
    const char* cell;
    QDate stored;
    // True where the fallback to the chosen date must also show one message box.
    bool message;
};
void PrintTo(const DateCase& c, std::ostream* os) { *os << c.name; }
class DateCell : public Import, public ::testing::WithParamInterface<DateCase> {};
} // namespace

TEST_P(DateCell, RealDaysOnlyElseThePickersDate)
{
    const DateCase& c = GetParam();
    map.date = u"4"_qs;
    const MovementImportOutcome out = run(Sheet{{{u"P1"_qs, u"10"_qs, u""_qs, QString::fromUtf8(c.cell)}}});
    ASSERT_TRUE(out.completed);
    EXPECT_EQ(stored().at(0).date(cari::date), c.stored) << c.name;
    EXPECT_EQ(prompts->records().size(), c.message ? 1u : 0u) << c.name;
    if (c.message) {
        // The expected text is cut from the cell by position: two characters for the day, two from
        // index 3 for the month, the rest from index 6 for the year. "31.02.2017" is therefore
        // quoted as "31/02/2017", which works only for cells in the ten-character form.
        EXPECT_EQ(prompts->lastText(), u"1 numaralı satırda tarih girişi "_qs + QString::fromUtf8(c.cell).left(2) + u"/"_qs +
                                           QString::fromUtf8(c.cell).mid(3, 2) + u"/"_qs + QString::fromUtf8(c.cell).mid(6) +
                                           u" hatalıdır. Tarih sütunundaki tarih dikkate alınacaktır."_qs);
    }
}

// All but the first case end on the chosen 20 March 2017. Ten-character dates that are impossible
// or lie before 1980 bring a message, while the eight-character "1.3.2017" is passed over
// silently.
INSTANTIATE_TEST_SUITE_P(Dates, DateCell,
                         ::testing::Values(DateCase{"real_day", "05.03.2017", QDate(2017, 3, 5), false},
                                           DateCase{"thirty_first_of_february", "31.02.2017", QDate(2017, 3, 20), true},
                                           DateCase{"month_thirteen", "15.13.2017", QDate(2017, 3, 20), true},
                                           DateCase{"year_before_1980", "15.03.1975", QDate(2017, 3, 20), true},
                                           DateCase{"eight_characters", "1.3.2017", QDate(2017, 3, 20), false}),
                         ::velmora::test::CaseName{});

TEST_F(Import, DuplicateCheckOverwritesAndWithoutItDoubles)
{
    map.kind = u"4"_qs;
    const Sheet first{{{u"P1"_qs, u"10"_qs, u""_qs, u"Yol Parası"_qs}, {u"P2"_qs, u""_qs, u"20"_qs, u"Yol Parası"_qs}}};
    // Same people and kind as the first sheet but other amounts, so a match cannot depend on the
    // amount.
    const Sheet second{{{u"P1"_qs, u"15"_qs, u""_qs, u"Yol Parası"_qs}, {u"P2"_qs, u""_qs, u"25"_qs, u"Yol Parası"_qs}}};
    map.duplicateCheck = true;
    run(first);
    run(second);
    auto rows = stored();
    // Still two movements, now holding the second sheet's 15 and 25.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(toKurus(rows[0].number(cari::debit)), 1500);
    EXPECT_EQ(toKurus(rows[1].number(cari::credit)), 2500);
    // Another kind is another movement.
    run(Sheet{{{u"P1"_qs, u"5"_qs, u""_qs, u"Yemek Ücreti"_qs}}});
    EXPECT_EQ(stored().size(), 3u);

    map.duplicateCheck = false;
    run(second);
    // With the check off nothing is matched: the three movements present plus two new ones make
    // five.
    EXPECT_EQ(stored().size(), 5u);
}

TEST_F(Import, AnUnreadableAmountStopsWithTheRowAndWritesNothing)
{
    movement(u"P1"_qs, test::at(2017, 1, 2), 1, 0, u"201701"_qs);
    // Two commas make "1,2,3" unreadable. Row 1 is valid, yet it must not be stored either, so
    // only the movement entered beforehand is left.
    const MovementImportOutcome out = run(Sheet{{{u"P1"_qs, u"10"_qs, u""_qs}, {u"P2"_qs, u"1,2,3"_qs, u""_qs}}});
    EXPECT_FALSE(out.completed);
    EXPECT_EQ(out.failedRow, 2);
    EXPECT_TRUE(out.failureMessage().contains(u"2. satırında"_qs));
    EXPECT_EQ(stored().size(), 1u);
}

TEST_F(Import, ADatabaseFailureLeavesTheAccountsAsTheyWere)
{
    movement(u"P1"_qs, test::at(2017, 1, 2), 1, 0, u"201701"_qs);
    // The second month's posting fails: the first month's rows must not stay.
    map.month = u"4"_qs;
    // RAISE(ABORT) takes back only the failing statement and leaves earlier ones in the
    // transaction standing. The rows of 201702 therefore disappear only if the import itself
    // undoes them.
    exec(db, u"CREATE TRIGGER stop BEFORE INSERT ON perscari WHEN NEW.bordro_ay = '201705' BEGIN SELECT RAISE(ABORT, 'dur'); END"_qs);
    const MovementImportOutcome out =
        run(Sheet{{{u"P1"_qs, u"10"_qs, u""_qs, u"201702"_qs}, {u"P2"_qs, u"10"_qs, u""_qs, u"201705"_qs}}});
    EXPECT_FALSE(out.completed);
    EXPECT_EQ(stored().size(), 1u);
}

namespace {
struct StopCase : ::velmora::test::NamedCase {
    bool duplicateCheck; // with it the stopping row overwrites an earlier import, without it it is appended
    const char* trigger;
};
void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }
class FailedWrite : public Import, public ::testing::WithParamInterface<StopCase> {};
} // namespace

// The rows are posted month by month, not in sheet order: the sheet row named must still be the
// one whose write the database refused, and nothing of the sheet may stay, not even the month
// posted before the failing one.
TEST_P(FailedWrite, NamesTheSheetRowAndWritesNothing)
{
    const StopCase& c = GetParam();
    movement(u"P1"_qs, test::at(2017, 1, 2), 1, 0, u"201701"_qs);
    // Has the person, month and kind that sheet rows 3 and 5 will have, and the import marker.
    // With the duplicate check on, those rows update it instead of being inserted, which the
    // UPDATE trigger needs in order to fire.
    movement(u"P1"_qs, test::at(2017, 2, 3), 7, 0, u"201702"_qs, u"Prim İkramiye"_qs, marker::Import);
    map.month = u"4"_qs;
    map.description = u"5"_qs;
    // Skips the heading and the blank row. The failing row is then the third one read but the
    // fifth of the sheet, and 5 is the number expected.
    map.firstRow = u"3"_qs;
    map.duplicateCheck = c.duplicateCheck;
    exec(db, QString::fromUtf8(c.trigger));
    // Taken after both movements are in place, so it is the exact state the failed import has to
    // leave behind.
    const auto before = stored();
    // Rows 3 and 5 belong to 201702, rows 4 and 6 to 201701. Posting by month thus breaks up the
    // sheet order, and a position in the posting order does not give the sheet row.
    const Sheet s{{{u"Kodu"_qs, u"Borç"_qs, u"Alacak"_qs, u"Ay"_qs, u"Açıklama"_qs},
                   {},
                   {u"P1"_qs, u"10"_qs, u""_qs, u"201702"_qs, u"a"_qs},
                   {u"P2"_qs, u"10"_qs, u""_qs, u"201701"_qs, u"b"_qs},
                   {u"P1"_qs, u"20"_qs, u""_qs, u"201702"_qs, u"dur"_qs},
                   {u"P2"_qs, u"5"_qs, u""_qs, u"201701"_qs, u"c"_qs}}};
    const MovementImportOutcome out = run(s);
    EXPECT_FALSE(out.completed) << c.name;
    EXPECT_EQ(out.failedRow, 5) << c.name;
    const QString message = out.failureMessage();
    EXPECT_TRUE(message.startsWith(u"Excel sayfasının 5. satırında aktarım durdu; hiçbir satır aktarılmadı"_qs))
        << message.toStdString();
    // The program's failure form: the file and what to do.
    EXPECT_TRUE(message.contains(u"Dosya: "_qs + QDir::toNativeSeparators(dir.filePath(u"F1.db"_qs))))
        << message.toStdString();
    EXPECT_TRUE(message.contains(u"Tekrar deneyin"_qs)) << message.toStdString();
    const auto after = stored();
    ASSERT_EQ(after.size(), before.size()) << c.name;
    // Whole movements are compared, because an overwrite that was not undone would leave the count
    // unchanged.
    for (size_t k = 0; k < after.size(); ++k)
        EXPECT_TRUE(after[k] == before[k]) << c.name << " movement " << k;
    EXPECT_EQ(scalar(db, u"PRAGMA integrity_check"_qs).toString(), u"ok"_qs);
}

// Each trigger refuses only the description "dur", which sheet row 5 alone carries. One watches
// INSERT for the appending run, the other UPDATE for the overwriting run.
INSTANTIATE_TEST_SUITE_P(
    Writes, FailedWrite,
    ::testing::Values(StopCase{"appended", false,
                               "CREATE TRIGGER stop BEFORE INSERT ON perscari WHEN NEW.aciklama = 'dur' "
                               "BEGIN SELECT RAISE(ABORT, 'dur'); END"},
                      StopCase{"overwritten", true,
                               "CREATE TRIGGER stop BEFORE UPDATE ON perscari WHEN NEW.aciklama = 'dur' "
                               "BEGIN SELECT RAISE(ABORT, 'dur'); END"}),
    ::velmora::test::CaseName{});

TEST_F(Import, RefusedMapsStopBeforeAnything)
{
    map.debit = u""_qs;
    EXPECT_EQ(run(Sheet{{{u"P1"_qs, u"10"_qs}}}).settingsError,
              u"Personelin kodu, borcu ve alacağı sütunlarını boş geçemezsiniz!"_qs);
    // Put back so that the next run can be refused for its row limits alone; a last row of "0"
    // counts as blank.
    map.debit = u"2"_qs;
    map.lastRow = u"0"_qs;
    EXPECT_EQ(run(Sheet{{{u"P1"_qs, u"10"_qs}}}).settingsError,
              u"Personelin başlangıç ve bitiş satırlarını boş geçemezsiniz!"_qs);
    // P1 with a debit of 10 would be posted under a valid map, so an empty table shows that both
    // runs stopped before writing.
    EXPECT_TRUE(stored().empty());
}
