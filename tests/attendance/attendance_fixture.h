/*
 * Gives the attendance tests a company file and a leave file in a temporary folder of their own,
 * along with fixed rates and the shipped holiday calendar. SetUp registers the tables, opens both
 * files and keeps their handles. Tests then add people and either build a grid directly with
 * buildMonth or open a window on the same data. A fixture that needs further tables registers them
 * before it calls this SetUp.
 */
#pragma once
#include "attendance/aypuantaj_schema.h"
#include "attendance/month_sheet.h"
#include "attendance/sheet_build.h"
#include "attendance/sheet_recalc.h"
#include "common/database.h"
#include "common/prompter.h"
#include "leave/holiday_calendar.h"
#include "leave/holiday_file.h"
#include "leave/leave_schema.h"
#include "personnel/pers_schema.h"
#include "shell/working_year.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace velmora::test {

// The shipped holiday calendar, without a file.
inline const leave::HolidayCalendar& shippedCalendar()
{
    // Read on the first call and kept until the process ends, so windows and builders may hold the
    // reference.
    static const leave::HolidayCalendar cal(leave::readHolidayFile(leave::shippedHolidayFile()).rows);
    return cal;
}

// Rates of a month as the tests need them: Saturdays worked, 7,5 hours a day, no allowances.
inline attendance::SheetRates plainRates()
{
    attendance::SheetRates r;
    r.cumartesi_cal_saati = 7.5;
    r.gunluk_calisma_saati = 7.5;
    // 30 days of 7.5 hours make the 225 hours, in step with the default month length of
    // buildMonth.
    r.aylik_calisma_saati = 225;
    r.yemekgun = 22;
    r.asgariucret = 20002.50;
    r.aydakigunuygula = QStringLiteral("E");
    r.params = PayrollParams::statutory(WorkingPeriod(2024, 1));
    return r;
}

// A company file with `pers`, `bordroay` and `aypuantaj`, a leave file and scripted messages.
struct AttendanceFixture : ::testing::Test {
    // Declared first because members go in reverse order: the handles, then the two databases, and
    // the folder last, when nothing holds its files open.
    QTemporaryDir dir;
    std::unique_ptr<ScopedDatabase> companyFile;
    std::unique_ptr<ScopedDatabase> leaveFile;
    QSqlDatabase db;
    QSqlDatabase leaveDb;
    ScopedScriptedPrompter prompts;
    int nextPerno = 1;

    void SetUp() override
    {
        registerPersonnelTables();
        shell::WorkingYear::registerTables();
        attendance::registerAttendanceTables();
        leave::registerLeaveTables();
        companyFile = std::make_unique<ScopedDatabase>(dir.filePath(QStringLiteral("F1.db")), DbKind::Company,
                                                       OpenMode::CreateIfMissing);
        leaveFile = std::make_unique<ScopedDatabase>(dir.filePath(QStringLiteral("PTakipF1.db")), DbKind::Leave,
                                                     OpenMode::CreateIfMissing);
        db = companyFile->db();
        leaveDb = leaveFile->db();
    }

    // A monthly-paid person on a gross wage, employed since 2020, unless the row says otherwise.
    Row addPerson(const QString& pkod, Row extra = {})
    {
        // Each call takes the next perno, so people of one test differ in number even when the
        // caller gives only a code.
        Row r{{QStringLiteral("pkod"), pkod},
              {QStringLiteral("perno"), nextPerno++},
              {QStringLiteral("adi"), QStringLiteral("Ad") + pkod},
              {QStringLiteral("soyadi"), QStringLiteral("Soyad")},
              {QStringLiteral("giris_tarihi"), QDate(2020, 1, 1)},
              {QStringLiteral("ucret_bruttenmi"), QStringLiteral("E")},
              {QStringLiteral("aldigi_ucret_brut"), 30000.0},
              {QStringLiteral("gunluk_ucrettenmi"), QStringLiteral("H")},
              {QStringLiteral("mesai_katsay_plan"), 1.5},
              {QStringLiteral("mesai_katsay_pazar"), 2.0},
              {QStringLiteral("isyeri"), QStringLiteral("Merkez")}};
        // Fields of extra replace the defaults of the same name: adi given as "İsmail" wins over
        // "AdP1".
        extra.forEach([&r](const QString& name, const QVariant& v) { r.set(name, v); });
        RowStore(db, QStringLiteral("pers")).insert(r);
        return r;
    }

    // The calendar month as the sheet's period.
    static attendance::SheetPeriod calendarMonth(int year, int month)
    {
        // For February 2024 this gives the 1st, the 29th and a length of 29.
        attendance::SheetPeriod p;
        p.month = WorkingPeriod(year, month);
        p.first = p.month.firstDay();
        p.last = p.month.lastDay();
        p.length = p.first.daysInMonth();
        return p;
    }

    // The build alone for a calendar month, with the given month length.
    attendance::SheetGrid buildMonth(int year, int month, const attendance::SheetRates& rates = plainRates(),
                                     int monthLength = 30)
    {
        attendance::SheetGrid g;
        const attendance::SheetPeriod p = calendarMonth(year, month);
        // The two lengths are kept apart: January has 31 calendar days but counts as 30 unless the
        // caller passes another monthLength.
        g.calendarDays = p.length;
        g.monthLength = monthLength;
        g.dailyHours = 7.5;
        attendance::SheetBuilder(db, shippedCalendar(), [](const Row&, const attendance::SheetRates&) { return true; })
            .build(g, p, {}, rates);
        return g;
    }
};

} // namespace velmora::test
