/*
 * Tests the holiday table in the database and the calendar object that reads it. The fixture
 * provides a database already filled from the shipped file; the cases check those rows, then add,
 * change and delete rows through HolidayCalendar and ask it for the class of a day. Two rules run
 * through them: a date has at most one row, and rows the user has removed are not brought back.
 * The last case checks the error for a malformed file.
 */
#include "leave/holiday_calendar.h"

#include "common/row_store.h"
#include "leave/leave_schema.h"
#include "leave_fixture.h"

#include <QFile>

using namespace velmora;
using namespace velmora::leave;

namespace {

struct Calendar : test::LeaveFixture {
    int rows() { return RowStore(genel, kHolidayTable).count(); }
    std::optional<Row> at(const QDate& d) { return RowStore(genel, kHolidayTable).first(Where(QStringLiteral("tarih"), d)); }
};

TEST_F(Calendar, FreshFileHoldsTheShippedRows)
{
    EXPECT_EQ(rows(), readHolidayFile(shippedHolidayFile()).rows.size());
    // each feast day stored once, in the class the issue gives
    struct Expect { QDate d; const char* kind; bool half; };
    // 30 August 2011 and 23 April 2023 are national holidays that fell within a religious feast,
    // and the feast decides their class. 28 October is normally a half day, as in 2024, but in
    // 2012 it is stored as a whole feast day.
    for (const Expect& e : {Expect{{2011, 8, 30}, "Bayram", false}, Expect{{2023, 4, 23}, "Bayram", false},
                            Expect{{2027, 5, 19}, "Bayram", false}, Expect{{2012, 10, 28}, "Bayram", false},
                            Expect{{2022, 5, 1}, "Resmi", false}, Expect{{2024, 10, 28}, "Resmi", true},
                            Expect{{2019, 6, 3}, "Bayram", true}, Expect{{2019, 6, 4}, "Bayram", false},
                            Expect{{2026, 5, 26}, "Bayram", true}, Expect{{2017, 7, 15}, "Resmi", false}}) {
        const auto r = at(e.d);
        ASSERT_TRUE(r.has_value()) << e.d.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(r->text(QStringLiteral("tatil_turu")), QString::fromUtf8(e.kind)) << e.d.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(r->flag(QStringLiteral("yarim_gun")), e.half) << e.d.toString(Qt::ISODate).toStdString();
    }
    // 15 July has no row for 2016; its holiday starts with 2017.
    for (const QDate& none : {QDate(2019, 6, 7), QDate(2016, 7, 15), QDate(2024, 6, 20)})
        EXPECT_FALSE(at(none).has_value()) << none.toString(Qt::ISODate).toStdString();
}

TEST_F(Calendar, EveryShippedYearHasItsFixedHolidays)
{
    const HolidayFile f = readHolidayFile(shippedHolidayFile());
    // Checks just that a row exists, because a feast on the same date may have given it another
    // class.
    for (int y = 2010; y <= 2027; ++y)
        for (const HolidayRow& h : fixedHolidayRows(y, f.fixed))
            EXPECT_TRUE(at(h.date).has_value()) << h.date.toString(Qt::ISODate).toStdString();
}

TEST_F(Calendar, EmptiedTableIsNotRefilled)
{
    exec(genel, QStringLiteral("DELETE FROM tatil_takvimi"));
    // An empty table is not taken for a new one, so a user who deletes the rows does not get them
    // back.
    EXPECT_EQ(fillNewHolidayTable(genel), 0);
    EXPECT_EQ(rows(), 0);
}

TEST_F(Calendar, AddYearWritesTheEightFixedRowsOnce)
{
    HolidayCalendar cal(genel);
    const HolidayFile f = readHolidayFile(shippedHolidayFile());
    EXPECT_EQ(cal.addYear(2028, f.fixed), 8);
    const auto year = cal.yearRows(2028);
    ASSERT_EQ(year.size(), 8u);
    // The rows come in date order, so index 6 is the seventh of the eight, followed by 29 October.
    EXPECT_EQ(year[6].date(QStringLiteral("tarih")), QDate(2028, 10, 28));
    EXPECT_TRUE(year[6].flag(QStringLiteral("yarim_gun")));
    EXPECT_TRUE(cal.hasYear(2028));
    // The same object sees the rows it has just added, without being built again.
    EXPECT_EQ(cal.day(QDate(2028, 7, 15)).cls, DayClass::Official);
    EXPECT_EQ(cal.addYear(2028, f.fixed), 0); // a year already in the table is left alone
    EXPECT_EQ(cal.addYear(2024, f.fixed), 0);
}

TEST_F(Calendar, SecondRowForADateIsRefused)
{
    HolidayCalendar cal(genel);
    Row r{{QStringLiteral("tarih"), QDate(2028, 2, 5)}, {QStringLiteral("tatil_turu"), kReligious}};
    EXPECT_TRUE(cal.save(r));
    EXPECT_EQ(cal.day(QDate(2028, 2, 5)).cls, DayClass::Religious); // reloaded after the edit
    Row again{{QStringLiteral("tarih"), QDate(2028, 2, 5)}, {QStringLiteral("tatil_turu"), kOfficial}};
    // The date alone decides; another holiday class does not make the row acceptable.
    EXPECT_FALSE(cal.save(again));
    EXPECT_EQ(prompts->lastText(), QString::fromUtf8(kMsgDateTaken));
    // changing the row itself is not a second row
    r.set(QStringLiteral("aciklama"), QStringLiteral("Ek gün"));
    // The first save left the row's tid in r, so this one updates that row, and the remove below
    // can use the same id.
    EXPECT_TRUE(cal.save(r));
    EXPECT_TRUE(cal.remove(r.integer(QStringLiteral("tid"))));
    EXPECT_EQ(cal.day(QDate(2028, 2, 5)).cls, DayClass::Ordinary);
}

TEST_F(Calendar, SyntaxErrorNamesTheFile)
{
    const QString path = dir.filePath(QStringLiteral("bozuk_takvim.json"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("{\"tatiller\": [ {\"tarih\": \"2024-01-01\" ]}");
    // Closing flushes the buffered text to disk before the file is read.
    f.close();
    try {
        readHolidayFile(path);
        FAIL() << "no error";
    } catch (const HolidayFileError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("bozuk_takvim.json"))) << e.what();
        EXPECT_TRUE(e.message().contains(QStringLiteral("1. satırda yazım hatası"))) << e.what();
    }
}

} // namespace
