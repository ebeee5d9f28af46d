/*
 * Checks the rates table and its store directly, without the editor: the columns a new file gets,
 * the shipped periods it is filled with, the lookup of periods by month and the values read back
 * after an insert. The table starts without rows in each test, so whatever is read was either
 * inserted by the test or brought in by fillNewRatesTable.
 */
#include "common/rounding.h"
#include "rates_fixture.h"

using namespace velmora;
using namespace velmora::rates;
using velmora::rates::test::d;

namespace {

class RatesStoreTest : public velmora::rates::test::RatesFile {};

TEST_F(RatesStoreTest, EveryFieldIsAColumn)
{
    const QStringList cols = presentColumns(db, kVergiTable);
    // Equal counts catch a defined column that never reached the table; the names below are a
    // sample on top of that.
    EXPECT_EQ(cols.size(), int(vergiTable().columns.size()));
    for (const char* f : {"void", "1oran", "6oranbit", "iskaza_SGK_dusme", "cocuk_yard_cocuk_say", "yillik_izin4gun",
                          "aydakigun", "ssktehlike12", "agibos", "sgk_var"})
        EXPECT_TRUE(cols.contains(QString::fromLatin1(f))) << f;
    EXPECT_EQ(cols.first(), QStringLiteral("void"));
    // The incentive points came after the hazard classes; added columns go at the end.
    EXPECT_EQ(cols.last(), QStringLiteral("tesvikpuanimalat"));
}

TEST_F(RatesStoreTest, ANewFileGetsTheShippedPeriodsOnce)
{
    EXPECT_TRUE(RatesStore(db).neverFilled());
    // Two half-years each for 2024 and 2025 and one for 2026.
    EXPECT_EQ(fillNewRatesTable(db), 5);
    const QList<RatesPeriod> p = RatesStore(db).periods();
    ASSERT_EQ(p.size(), 5);
    EXPECT_EQ(p[0].start, d("2024-01-01"));
    EXPECT_EQ(p[3].end, d("2025-12-31"));
    EXPECT_EQ(fillNewRatesTable(db), 0);

    // A table the user emptied stays empty.
    for (const auto& row : p)
        RatesStore(db).remove(row.key);
    // Having no rows is not the same as never having been filled: the store still tells the two
    // apart after the last row is gone, and the next fill adds nothing.
    EXPECT_FALSE(RatesStore(db).neverFilled());
    EXPECT_EQ(fillNewRatesTable(db), 0);
}

TEST_F(RatesStoreTest, ShippedRowsKeepTheirRules)
{
    fillNewRatesTable(db);
    RatesStore store(db);
    const RatesRow r = store.row(store.periods().at(2).key); // 2025-01-01..06-30
    // The first bracket ends at 158000 and the second starts one kuruş above it.
    EXPECT_EQ(toKurus(numberOf(r, QStringLiteral("2oranbas"))), toKurus(158000.01));
    EXPECT_EQ(toKurus(numberOf(r, QStringLiteral("5oranbas"))), toKurus(4300000.01));
    // The fifth bracket is the last one and has no upper end. It must be blank, because a 0 would
    // read as a limit.
    EXPECT_TRUE(isEmptyField(r, QStringLiteral("5oranbit")));
    EXPECT_TRUE(isEmptyField(r, QStringLiteral("6oran")));
    // The stored totals are compared with sums worked out from the same row, so they cannot drift
    // from their shares.
    EXPECT_EQ(numberOf(r, kEmployeeTotal), employeeShareTotal(r));
    EXPECT_EQ(numberOf(r, kEmployerTotal), employerShareTotal(r));
    EXPECT_EQ(r.value(QStringLiteral("asgarigecimind")).toString(), QStringLiteral("H"));
    EXPECT_EQ(toKurus(numberOf(r, QStringLiteral("kidemtavan"))), toKurus(46655.43));
    // toKurus serves here as a two-decimal comparison of a rate: 2.25 becomes 225.
    EXPECT_EQ(toKurus(numberOf(r, QStringLiteral("ssktehlike12"))), 225);
    EXPECT_EQ(numberOf(r, QStringLiteral("yillik_izin3yil")), 50);
}

TEST_F(RatesStoreTest, TwoHalfYearsEachMatchExactlyTheirOwnMonths)
{
    const qint64 first = addPeriod("2024-01-01", "2024-06-30");
    const qint64 second = addPeriod("2024-07-01", "2024-12-31");
    addPeriod("2024-01-01", ""); // no end: never covers a month
    RatesStore store(db);
    for (int m = 1; m <= 12; ++m) {
        const WorkingPeriod month(2024, m);
        const QList<RatesPeriod> found = store.periodsCovering(month.firstDay(), month.lastDay());
        // The period without an end also starts on 1 January, so if it counted, each month would
        // find two periods.
        ASSERT_EQ(found.size(), 1) << m;
        EXPECT_EQ(found.front().key, m <= 6 ? first : second) << m;
    }
}

TEST_F(RatesStoreTest, ValuesComeBackAsStored)
{
    RatesRow r;
    r[kStart] = d("2030-01-01");
    r[kEnd] = d("2030-12-31");
    r[QStringLiteral("asgariucret")] = 12345.67;
    r[QStringLiteral("1oran")] = 15;
    r[QStringLiteral("sendika_yap")] = QStringLiteral("E");
    // The Turkish letters check that text keeps its non-ASCII characters on the way in and out.
    r[QStringLiteral("aciklama")] = QStringLiteral("Şubat düzeltmesi");
    RatesStore store(db);
    const qint64 key = store.insert(r);
    const RatesRow back = store.row(key);
    EXPECT_EQ(back.value(kKey).toLongLong(), key);
    EXPECT_EQ(back.value(kEnd).toDate(), d("2030-12-31"));
    EXPECT_EQ(toKurus(numberOf(back, QStringLiteral("asgariucret"))), 1234567);
    EXPECT_EQ(back.value(QStringLiteral("1oran")).toInt(), 15);
    EXPECT_EQ(back.value(QStringLiteral("sendika_yap")).toString(), QStringLiteral("E"));
    EXPECT_EQ(back.value(QStringLiteral("aciklama")).toString(), QStringLiteral("Şubat düzeltmesi"));
    // A field missing from the inserted row comes back null and not 0, so "not entered" stays
    // distinct from zero.
    EXPECT_TRUE(back.value(QStringLiteral("dv")).isNull());
}

} // namespace
