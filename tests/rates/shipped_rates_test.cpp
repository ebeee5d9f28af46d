/*
 * Checks the shipped rates against figures written out here, and the ways they enter a rates
 * table. A new database is filled by prepareRatesFile and compared field by field with rows built
 * from kYears, while damaged copies of the shipped folder must stop that call before a database
 * exists. Tables that already hold rows go through refreshRatesTable, which may add a later
 * period, mend one share and fill in the incentive points, but must leave alone what the user
 * typed or removed. The last cases cover the choice between a company's own rates and the shared
 * ones.
 */
#include "common/rounding.h"
#include "common/shipped_data.h"
#include "rates/month_params.h"
#include "rates/shipped_rates.h"
#include "rates_fixture.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <cmath>

using namespace velmora;
using namespace velmora::rates;
using velmora::rates::test::d;

namespace {

// ---- the figures the program shipped as C++ before they became data, and 2026 ----

struct YearFigures {
    int year;
    // Half-years shipped for the year, counted from January. 2026 has one, so its second severance
    // figure is never read.
    int halves;
    double minimumWage, ceiling;
    // Upper ends of brackets one to four; the fifth has none.
    double limits[4];
    double accident;     // employer short-term share and every hazard class
    double longTermEmployer;
    double disability[3];
    double severance[2]; // first and second half
};

// These figures are typed here and not read from the JSON files, so a wrong edit of the data makes
// the comparison fail. A new shipped period needs its figures added here too, or the row counts
// differ.
const YearFigures kYears[] = {
    {2024, 2, 20002.50, 150018.90, {110000, 230000, 870000, 3000000}, 2, 11, {6900, 4000, 1700}, {35058.58, 41828.42}},
    {2025, 2, 26005.50, 195041.40, {158000, 330000, 1200000, 4300000}, 2.25, 11, {9900, 5700, 2400},
     {46655.43, 53919.68}},
    {2026, 1, 33030.00, 297270.00, {190000, 400000, 1500000, 5300000}, 2.25, 12, {12000, 7000, 3000}, {64948.77, 0}},
};

// Builds the whole row that one half-year should hold. Each column starts out blank and the known
// ones are then set, so a shipped value in a column not set here fails the comparison as well.
// half is 0 for January to June and 1 for July to December; it sets the dates and picks the
// severance figure.
RatesRow expectedRow(const YearFigures& y, int half)
{
    RatesRow r;
    for (const ColumnDef& f : vergiTable().columns)
        r.insert(f.name, QVariant());
    // The key is given by the database on insert, so it is no part of the expected values.
    r.remove(kKey);
    const QString E = QStringLiteral("E"), H = QStringLiteral("H");
    r[kStart] = half == 0 ? QDate(y.year, 1, 1) : QDate(y.year, 7, 1);
    r[kEnd] = half == 0 ? QDate(y.year, 6, 30) : QDate(y.year, 12, 31);
    const int rates[5] = {15, 20, 27, 35, 40};
    r[bracketStart(1)] = 0.0;
    // Five rates but four limits: the last bracket gets a rate and a start and its end stays
    // blank. For 2024 the second bracket runs from 110000.01 to 230000, and the fifth starts at
    // 3000000.01.
    for (int k = 1; k <= 5; ++k) {
        r[bracketRate(k)] = rates[k - 1];
        if (k <= 4)
            r[bracketEnd(k)] = y.limits[k - 1];
        if (k >= 2)
            r[bracketStart(k)] = y.limits[k - 2] + 0.01;
    }
    r[QStringLiteral("asgariucret")] = y.minimumWage;
    // The employer's pension-share reduction: five points until 2024; from 2025 four outside
    // manufacturing, from 2026 two; five in manufacturing throughout.
    r[QStringLiteral("tesvikpuan")] = y.year <= 2024 ? 5.0 : y.year == 2025 ? 4.0 : 2.0;
    r[QStringLiteral("tesvikpuanimalat")] = 5.0;
    r[QStringLiteral("ssktaban")] = y.minimumWage;
    r[QStringLiteral("ssktavan")] = y.ceiling;
    r[QStringLiteral("sskyasliisci")] = 9.0;
    r[QStringLiteral("sskyasliisv")] = y.longTermEmployer;
    r[QStringLiteral("sskhastaisci")] = 5.0;
    r[QStringLiteral("sskhastaisv")] = 7.5;
    r[QStringLiteral("sskiskazaisci")] = 0.0;
    r[QStringLiteral("sskiskazaisv")] = y.accident;
    for (int k = 1; k <= 12; ++k)
        r[QStringLiteral("ssktehlike%1").arg(k)] = y.accident;
    r[QStringLiteral("sskanaisci")] = 0.0;
    r[QStringLiteral("sskanaisv")] = 0.0;
    r[kEmployeeTotal] = 14.0;
    // For 2026 this is 12 + 7.5 + 2.25 = 21.75, the value that the broken total case further down
    // replaces.
    r[kEmployerTotal] = y.longTermEmployer + 7.5 + y.accident;
    r[QStringLiteral("issiziscipr")] = 1.0;
    r[QStringLiteral("issizisverenpr")] = 2.0;
    r[QStringLiteral("sgdpisci")] = 7.5;
    r[QStringLiteral("sgdpisveren")] = 22.5; // the law's share in every year (2025 shipped 22.75 before)
    r[QStringLiteral("dv")] = 7.59;
    r[QStringLiteral("ktdv")] = 7.59;
    r[QStringLiteral("kidemtavan")] = y.severance[half];
    for (int k = 1; k <= 3; ++k)
        r[QStringLiteral("sakat%1").arg(k)] = y.disability[k - 1];
    r[QStringLiteral("asgarigecimind")] = H;
    // Each pair fills one yil and one gun field: {5, 14} puts 5 in yillik_izin1yil and 14 in
    // yillik_izin1gun.
    const int leave[3][2] = {{5, 14}, {9, 20}, {50, 26}};
    for (int k = 1; k <= 3; ++k) {
        r[QStringLiteral("yillik_izin%1yil").arg(k)] = leave[k - 1][0];
        r[QStringLiteral("yillik_izin%1gun").arg(k)] = leave[k - 1][1];
    }
    r[QStringLiteral("gunluk_calisma_saati")] = 7.5;
    r[QStringLiteral("aylik_calisma_saati")] = 225.0;
    // Five prefixes with three endings each make fifteen flags, such as yol_parasi_vergi.
    for (const char* a : {"aile_yardimi", "yol_parasi", "yakacak_parasi", "cocuk_parasi", "diger_yardim"})
        for (const char* s : {"_ssk", "_vergi", "_gunluk"})
            r[QString::fromLatin1(a) + QString::fromLatin1(s)] = H;
    r[QStringLiteral("is_riski_ssk")] = H;
    r[QStringLiteral("is_riski_vergi")] = H;
    for (const char* f : {"iskaza_SGK_dusme", "sendika_yap", "aydakigunuygula", "aile_yardimi_asgari",
                          "diger_yardim_asgari", "cocuk_parasi_asgari", "yemek_yardimi_ssk", "yemek_yardimi_vergi",
                          "yemek_yardimi_gunluk"})
        r[QString::fromLatin1(f)] = E;
    return r;
}

// Lists the years in kYears order with the first half before the second, which gives 2 + 2 + 1 = 5
// rows by start date. The comparison pairs them with the stored rows by index, so this order has
// to match that of periods().
QList<RatesRow> expectedRows()
{
    QList<RatesRow> out;
    for (const YearFigures& y : kYears)
        for (int half = 0; half < y.halves; ++half)
            out << expectedRow(y, half);
    return out;
}

// Every field of two rows alike: dates, numbers to the ten-thousandth, flags and texts as
// they are, empty as empty.
void expectSameFields(const RatesRow& stored, const RatesRow& expected, const std::string& where)
{
    // Goes by the schema and not by the fields present in either row, so a field that is absent
    // from one of them is still compared.
    for (const ColumnDef& f : vergiTable().columns) {
        if (f.primaryKey)
            continue;
        SCOPED_TRACE(where + " " + f.name.toStdString());
        const QVariant want = expected.value(f.name);
        // A blank must stay blank. A stored 0 would pass for a real figure, so it is not accepted
        // in place of an empty field.
        if (isEmptyField(expected, f.name)) {
            EXPECT_TRUE(isEmptyField(stored, f.name)) << stored.value(f.name).toString().toStdString();
            continue;
        }
        // ASSERT returns from this function only: the remaining fields of this row are skipped,
        // and the caller goes on with the next row.
        ASSERT_FALSE(isEmptyField(stored, f.name));
        switch (f.type) {
        case ColumnType::Date: EXPECT_EQ(dateFrom(stored.value(f.name)), want.toDate()); break;
        case ColumnType::Money:
        case ColumnType::Real:
        case ColumnType::Integer:
            // Scaled and rounded to whole numbers, so 2.25 is compared as 22500 and tiny binary
            // differences do not count.
            EXPECT_EQ(std::llround(numberOf(stored, f.name) * 10000), std::llround(want.toDouble() * 10000));
            break;
        default: EXPECT_EQ(stored.value(f.name).toString(), want.toString()); break;
        }
    }
}

// Unlike RatesFile, this fixture only names a database path and opens nothing. The tests need the
// file to be absent at first, so that they can see whether prepareRatesFile creates it.
class ShippedRatesFile : public ::testing::Test {
protected:
    void SetUp() override { registerRatesTables(); }
    QString ratesPath() const { return dir.filePath(QStringLiteral("Vergi.db")); }

    // Opens the database at path for this call alone and reads each period's full row, in the
    // order periods() gives.
    QList<RatesRow> storedRows(const QString& path)
    {
        ScopedDatabase file(path, DbKind::Vergi);
        RatesStore store(file.db());
        QList<RatesRow> out;
        for (const RatesPeriod& p : store.periods())
            out << store.row(p.key);
        return out;
    }

    // A copy of the shipped folder whose file `name` is changed by `edit`.
    QString brokenFolder(const QString& name, const std::function<QString(QString)>& edit)
    {
        const QString folder = dir.filePath(QStringLiteral("rates"));
        QDir().mkpath(folder);
        // The unchanged files are copied too. The overlap case needs them: the altered 2026.json
        // collides with a period from 2025.json.
        for (const QString& f : QDir(shippedRatesFolder()).entryList({QStringLiteral("*.json")}, QDir::Files)) {
            QFile in(QDir(shippedRatesFolder()).filePath(f));
            EXPECT_TRUE(in.open(QIODevice::ReadOnly));
            QString text = QString::fromUtf8(in.readAll());
            // If an edit no longer finds its pattern, the text stays as it was and the copy is
            // intact. The test then ends at its FAIL line, a sign that the pattern has to follow
            // the data file.
            if (f == name)
                text = edit(text);
            QFile out(QDir(folder).filePath(f));
            EXPECT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(text.toUtf8());
        }
        return folder;
    }

    QTemporaryDir dir;
};

} // namespace

TEST_F(ShippedRatesFile, AFreshDataRootHoldsEveryShippedPeriodFieldByField)
{
    prepareRatesFile(ratesPath());
    const QList<RatesRow> stored = storedRows(ratesPath());
    const QList<RatesRow> expected = expectedRows();
    ASSERT_EQ(stored.size(), expected.size());
    ASSERT_EQ(stored.size(), 5); // 2024 H1 … 2026 H1
    for (int i = 0; i < stored.size(); ++i)
        expectSameFields(stored[i], expected[i], expected[i].value(kStart).toDate().toString(Qt::ISODate).toStdString());
}

TEST_F(ShippedRatesFile, RetiredEmployerShareIsTheLawsInEveryYear)
{
    // Reads the shipped rows without a database. The share is compared in hundredths, so 22.5 is
    // 2250.
    for (const RatesRow& row : shippedRates())
        EXPECT_EQ(std::llround(numberOf(row, QStringLiteral("sgdpisveren")) * 100), 2250)
            << row.value(kStart).toDate().toString(Qt::ISODate).toStdString();
}

// One way to damage a shipped file. file names both the copy to alter and the name that the error
// has to carry.
struct BrokenCase : ::velmora::test::NamedCase {
    const char* file;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    QString (*edit)(QString);
    const char* problem; // part of the message
};
// WithParamInterface adds just the parameter. TestWithParam would bring in a second
// ::testing::Test base next to the fixture's own.
class BrokenShippedFile : public ShippedRatesFile, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenShippedFile, StopsTheFirstStartNamingTheFileAndWritesNothing)
{
    const auto& c = GetParam();
    const QString folder = brokenFolder(QString::fromLatin1(c.file), c.edit);
    try {
        prepareRatesFile(ratesPath(), folder);
        FAIL() << c.name << ": the broken file was taken";
    } catch (const shipped::DataFileError& e) {
        EXPECT_TRUE(e.file().endsWith(QString::fromLatin1(c.file))) << e.file().toStdString();
        EXPECT_TRUE(e.message().contains(QString::fromLatin1(c.file))) << e.message().toStdString();
        EXPECT_TRUE(e.problem().contains(QString::fromUtf8(c.problem))) << e.problem().toStdString();
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Programla gelen veri dosyası"))) << c.name;
    }
    // Even an empty database would fail here: a refused folder must leave no file at the path.
    EXPECT_FALSE(QFile::exists(ratesPath())) << c.name;
}

// The edits work on the JSON as text, so they depend on its exact spacing and number format. In
// the overlap case the 2026 period is moved to start on 1 December 2025, inside the one that ends
// on 31 December. In the total case 20.75 is written where the shares add up to 21.75.
INSTANTIATE_TEST_SUITE_P(Table, BrokenShippedFile, ::testing::Values(
    BrokenCase{"syntax error", "2025.json",
               [](QString t) { return t.replace(QStringLiteral("\"periods\": ["), QStringLiteral("\"periods\" [")); },
               "yazım hatası"},
    BrokenCase{"missing field", "2024.json",
               [](QString t) { return t.remove(QRegularExpression(QStringLiteral("\\n\\s*\"sakat2\"[^\\n]*"))); },
               "\"sakat2\" alanı eksik"},
    BrokenCase{"value without its source", "2026.json",
               [](QString t) {
                   // Group 1 holds the field name and its value. Putting back only that group
                   // drops the ref behind it and leaves the number untouched.
                   return t.replace(QRegularExpression(QStringLiteral("(\"asgariucret\": \\{\"value\": 33030\\.0), \"ref\": \"[^\"]*\"")),
                                    QStringLiteral("\\1"));
               },
               "\"asgariucret\" alanının kaynağı"},
    BrokenCase{"text for a number", "2025.json",
               [](QString t) { return t.replace(QStringLiteral("\"value\": 26005.5,"), QStringLiteral("\"value\": \"26005,50\",")); },
               "sayı olmalı"},
    BrokenCase{"unknown field", "2025.json",
               [](QString t) { return t.replace(QStringLiteral("\"sakat3\":"), QStringLiteral("\"sakat4\":")); },
               "\"sakat4\" diye bir oran alanı yok"},
    BrokenCase{"total not the sum of its shares", "2026.json",
               [](QString t) { return t.replace(QStringLiteral("\"value\": 21.75"), QStringLiteral("\"value\": 20.75")); },
               "\"sskisverentoplam\" alanı 21.75 olmalı"},
    BrokenCase{"periods overlap", "2026.json",
               [](QString t) { return t.replace(QStringLiteral("\"start\": \"2026-01-01\""), QStringLiteral("\"start\": \"2025-12-01\"")); },
               "çakışıyor"}), velmora::test::CaseName());

// ---- a table that already holds rows ----

class ExistingTable : public velmora::rates::test::RatesFile {
protected:
    // The periods a table filled before 2026 shipped holds.
    void storeUpTo2025()
    {
        // Ends up with four rows, the two halves of 2024 and of 2025, which leaves 2026 as the one
        // shipped period still to come.
        QList<RatesRow> rows;
        for (const RatesRow& r : shippedRates())
            if (r.value(kStart).toDate().year() < 2026)
                rows << r;
        RatesStore(db).insertAll(rows);
    }
    QList<QDate> starts() const
    {
        QList<QDate> out;
        for (const RatesPeriod& p : RatesStore(db).periods())
            out << p.start;
        return out;
    }
};

TEST_F(ExistingTable, GetsTheNewPeriodAndKeepsEveryRow)
{
    storeUpTo2025();
    // Index 1 is the second half of 2024, a period that is also shipped, so a refresh that rewrote
    // stored rows would be caught by the changed wage.
    const qint64 key = RatesStore(db).periods().at(1).key;
    RatesRow mine = RatesStore(db).row(key);
    mine[QStringLiteral("asgariucret")] = 12345.67; // the user's own figure
    RatesStore(db).update(key, mine);

    EXPECT_EQ(refreshRatesTable(db), 1);
    EXPECT_EQ(starts(), (QList<QDate>{d("2024-01-01"), d("2024-07-01"), d("2025-01-01"), d("2025-07-01"), d("2026-01-01")}));
    EXPECT_EQ(toKurus(numberOf(RatesStore(db).row(key), QStringLiteral("asgariucret"))), toKurus(12345.67));
    EXPECT_EQ(refreshRatesTable(db), 0); // once
}

// added is both the count the refresh should return and the number of rows the table should gain.
struct UserPeriodCase : ::velmora::test::NamedCase { const char* start; const char* end; int added; };
class ExistingTableWithAUserPeriod : public ExistingTable, public ::testing::WithParamInterface<UserPeriodCase> {};

TEST_P(ExistingTableWithAUserPeriod, NoShippedPeriodOverAStoredOne)
{
    const auto& c = GetParam();
    storeUpTo2025();
    addPeriod(c.start, c.end);
    // Counted after the user's period is in, so the difference below comes from the refresh alone.
    const int before = int(RatesStore(db).periods().size());
    EXPECT_EQ(refreshRatesTable(db), c.added) << c.name;
    EXPECT_EQ(int(RatesStore(db).periods().size()), before + c.added) << c.name;
    // No month is ever covered twice.
    for (int m = 1; m <= 12; ++m) {
        // A month may well fail to load for another reason: with only the first quarter stored,
        // April 2026 has no period. Just SeveralPeriods is ruled out. ok() is asked first, so
        // failure() is read only when the load did fail.
        const MonthParams params = loadPayrollParams(db, WorkingPeriod(2026, m), PayrollOptions{});
        EXPECT_TRUE(params.ok() || params.failure().kind != RatesFailure::Kind::SeveralPeriods) << c.name << " " << m;
    }
}

// The shipped 2026 period runs from 1 January to 30 June. Three shared months are enough to keep
// it out entirely; it is not shortened to fit. A period without an end blocks it as well, although
// such a period never covers a month in a lookup. The 2023 period shares no day with it, so 2026
// is added.
INSTANTIATE_TEST_SUITE_P(Table, ExistingTableWithAUserPeriod, ::testing::Values(
    UserPeriodCase{"the whole of 2026 typed", "2026-01-01", "2026-12-31", 0},
    UserPeriodCase{"the first quarter of 2026 typed", "2026-01-01", "2026-03-31", 0},
    UserPeriodCase{"a period without an end from mid-December 2025", "2025-12-15", "", 0},
    UserPeriodCase{"an older year typed", "2023-01-01", "2023-12-31", 1}), velmora::test::CaseName());

TEST_F(ExistingTable, ARemovedPeriodIsNotBroughtBack)
{
    storeUpTo2025();
    RatesStore(db).remove(RatesStore(db).periods().front().key); // 2024 H1, removed on purpose
    // One and not two: 2026 is added, but the first half of 2024 stays out although no stored row
    // overlaps it. Lack of overlap alone is therefore not enough for a shipped period to be
    // inserted.
    EXPECT_EQ(refreshRatesTable(db), 1);
    EXPECT_EQ(starts().front(), d("2024-07-01"));
    EXPECT_EQ(starts().back(), d("2026-01-01"));
}

TEST_F(ExistingTable, AnEmptiedTableStaysEmpty)
{
    storeUpTo2025();
    for (const RatesPeriod& p : RatesStore(db).periods())
        RatesStore(db).remove(p.key);
    // Not even 2026 is added, though this table never held it.
    EXPECT_EQ(refreshRatesTable(db), 0);
    EXPECT_TRUE(RatesStore(db).periods().isEmpty());
}

// stored is the share before the refresh and after the one expected behind it; where they are
// equal, the refresh must not touch the value.
struct MendCase : ::velmora::test::NamedCase { const char* start; const char* end; double stored; double after; };
class RetiredShareMend : public ExistingTable, public ::testing::WithParamInterface<MendCase> {};

TEST_P(RetiredShareMend, OnlyThe2025ValueShippedBefore)
{
    const auto& c = GetParam();
    const qint64 key = addPeriod(c.start, c.end);
    RatesRow row = RatesStore(db).row(key);
    row[QStringLiteral("sgdpisveren")] = c.stored;
    RatesStore(db).update(key, row);
    // The returned count is left unchecked, as the refresh can add shipped periods besides mending
    // this share.
    refreshRatesTable(db);
    EXPECT_EQ(std::llround(numberOf(RatesStore(db).row(key), QStringLiteral("sgdpisveren")) * 100),
              std::llround(c.after * 100))
        << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, RetiredShareMend, ::testing::Values(
    MendCase{"2025 first half as shipped before", "2025-01-01", "2025-06-30", 22.75, 22.5},
    MendCase{"2025 second half as shipped before", "2025-07-01", "2025-12-31", 22.75, 22.5},
    MendCase{"2025 with the user's own share", "2025-01-01", "2025-06-30", 23.0, 23.0},
    MendCase{"2024 is not touched", "2024-01-01", "2024-12-31", 22.75, 22.75}), velmora::test::CaseName());

// ---- the five-point incentive's points, added to a table that held rows ----

class IncentivePointsFill : public ExistingTable {
protected:
    void clearPoints()
    {
        // There is no WHERE, so the user's rows are blanked along with the shipped ones. Call this
        // after the rows have been inserted.
        exec(db, QStringLiteral("UPDATE vergi SET tesvikpuan = NULL, tesvikpuanimalat = NULL"));
    }
    double points(qint64 key, const char* field) const { return numberOf(RatesStore(db).row(key), QString::fromLatin1(field)); }
};

TEST_F(IncentivePointsFill, ShippedPeriodsGetTheirPointsOthersStayEmpty)
{
    storeUpTo2025();
    const qint64 own = addPeriod("2023-01-01", "2023-12-31");
    clearPoints(); // as the columns come to an older table
    // Taken before the refresh, which adds 2026 with 2 points. The loop below knows only the 2024
    // and 2025 values and must not meet that row.
    const QList<RatesPeriod> periods = RatesStore(db).periods();
    refreshRatesTable(db);
    // No shipped period has the dates of the 2023 row, so there are no points to give it.
    EXPECT_TRUE(isEmptyField(RatesStore(db).row(own), QStringLiteral("tesvikpuan")));
    for (const RatesPeriod& p : periods) {
        if (p.key == own)
            continue;
        SCOPED_TRACE(p.start.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(std::llround(points(p.key, "tesvikpuan")), p.start.year() == 2024 ? 5 : 4);
        EXPECT_EQ(std::llround(points(p.key, "tesvikpuanimalat")), 5);
    }
}

TEST_F(IncentivePointsFill, PointsTheUserHoldsAreKept)
{
    storeUpTo2025();
    clearPoints();
    const qint64 key = RatesStore(db).periods().at(2).key; // 2025 first half
    RatesRow row = RatesStore(db).row(key);
    row[QStringLiteral("tesvikpuan")] = 3.0;
    RatesStore(db).update(key, row);
    // A single value held by the user keeps the fill away from the whole table: it reports 0 rows,
    // and the first period stays blank although shipped points exist for it.
    EXPECT_EQ(fillIncentivePoints(db, shippedRates()), 0);
    EXPECT_EQ(std::llround(points(key, "tesvikpuan")), 3);
    EXPECT_TRUE(isEmptyField(RatesStore(db).row(RatesStore(db).periods().at(0).key), QStringLiteral("tesvikpuan")));
}

// ---- the own-rates rule ----

struct OwnRatesCase : ::velmora::test::NamedCase { bool registry; bool fileOpen; bool own; };
// The rule takes two flags and needs no database, so there is no fixture, and the table can list
// all four combinations.
class OwnRatesRule : public ::testing::TestWithParam<OwnRatesCase> {};

TEST_P(OwnRatesRule, CompanyFileOnlyWhenMarkedAndOpen)
{
    const auto& c = GetParam();
    EXPECT_EQ(keepsOwnRates(c.registry, c.fileOpen), c.own) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, OwnRatesRule, ::testing::Values(
    OwnRatesCase{"own rates, file open", true, true, true},
    OwnRatesCase{"own rates, file closed", true, false, false},
    OwnRatesCase{"shared rates, file open", false, true, false},
    OwnRatesCase{"shared rates, file closed", false, false, false}), velmora::test::CaseName());
