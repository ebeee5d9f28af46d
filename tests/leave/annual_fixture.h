/*
 * Gives the leave tests real database files in the test's directory and ready-made editors over
 * them. SetUp registers the tables, opens the files, fills the holidays and then builds the
 * calendar and the store on the open connections. The helpers write leave and entitlements
 * straight to the tables, past the editors' checks, so a test can start from any state. Persons
 * are tied together by number: perno 1 has the code "P1" throughout.
 */
#pragma once
#include "common/database.h"
#include "leave/annual_entitlements.h"
#include "leave/annual_leave_schema.h"
#include "leave/annual_usage.h"
#include "leave/leave_register.h"
#include "leave/holiday_calendar.h"
#include "leave/leave_schema.h"
#include "personnel/personnel_fixture.h"

#include <memory>

namespace velmora::test {

// A company file, a leave file with the annual leave tables, the shipped holidays, the shipped
// brackets 5/14, 9/20, 50/26 and "today" fixed at 1 December 2024.
struct AnnualFixture : PersonnelFixture {
    // Members are destroyed in reverse order, so the files must stay declared before the calendar,
    // the store and leaveDb, which use their connections.
    std::unique_ptr<ScopedDatabase> genelFile, leaveFile;
    QSqlDatabase leaveDb;
    std::unique_ptr<leave::HolidayCalendar> calendar;
    std::unique_ptr<leave::AnnualLeaveStore> store;
    // The first list holds the length of each bracket in years of service, the second its days:
    // years 1 to 5 give 14, 6 to 14 give 20, 15 to 64 give 26. The fourth bracket has no length.
    leave::LeaveBrackets brackets{{5, 9, 50, 0}, {14, 20, 26, 0}};
    QDateTime now{QDate(2024, 12, 1), QTime(10, 0)};

    void SetUp() override
    {
        PersonnelFixture::SetUp();
        leave::registerLeaveTables();
        leave::registerAnnualLeaveTables();
        genelFile = std::make_unique<ScopedDatabase>(dir.filePath(QStringLiteral("Genel.db")), DbKind::Genel,
                                                     OpenMode::CreateIfMissing);
        leaveFile = std::make_unique<ScopedDatabase>(dir.filePath(QStringLiteral("PTakipF1.db")), DbKind::Leave,
                                                     OpenMode::CreateIfMissing);
        leave::fillNewHolidayTable(genelFile->db());
        calendar = std::make_unique<leave::HolidayCalendar>(genelFile->db());
        leaveDb = leaveFile->db();
        store = std::make_unique<leave::AnnualLeaveStore>(leaveDb);
    }

    leave::EntitlementEditor editor()
    {
        // The loader captures the fixture and reads brackets when it is called, so a test may
        // change them after creating the editor. The editor must not outlive the fixture.
        leave::EntitlementEditor e(*store, [this] { return leave::BracketsOrMessage(brackets); });
        e.now = now;
        return e;
    }
    leave::UsageEditor usageEditor()
    {
        leave::UsageEditor u(*store, *calendar);
        u.now = now;
        return u;
    }
    // A person of the list as the windows read it.
    static Row listed(int perno, const QDate& hired, const QDate& born = {}, const QDate& left = {})
    {
        // The birth and exit dates are added below only when valid; otherwise the row lacks the
        // column altogether instead of holding an invalid date.
        Row r{{QStringLiteral("perno"), perno},
              {QStringLiteral("pkod"), QStringLiteral("P%1").arg(perno)},
              {QStringLiteral("adi"), QStringLiteral("Ali")},
              {QStringLiteral("soyadi"), QStringLiteral("Veli")},
              {QStringLiteral("giris_tarihi"), hired}};
        if (born.isValid())
            r.set(QStringLiteral("dogum_tarihi"), born);
        if (left.isValid())
            r.set(QStringLiteral("cikis_tarihi"), left);
        return r;
    }
    // Takes the first day and the number of days; no end date is stored. The reason text decides
    // which kind of missing day the leave counts as.
    void registerLeave(int perno, const char* reason, const QDate& first, int days)
    {
        RowStore(leaveDb, leave::kRegisterTable)
            .insert(Row{{QStringLiteral("perno"), perno},
                        {QStringLiteral("pkod"), QStringLiteral("P%1").arg(perno)},
                        {QStringLiteral("izin_nedeni"), QString::fromUtf8(reason)},
                        {QStringLiteral("izin_cikis_tarihi"), first},
                        {QStringLiteral("izin_gun"), days}});
    }
    // An entitlement row stored directly.
    qint64 entitlement(int perno, const QDate& due, int days, int used = 0)
    {
        leave::AnnualRow r;
        r.perno = perno;
        r.pkod = QStringLiteral("P%1").arg(perno);
        r.adi = QStringLiteral("Ali");
        r.soyadi = QStringLiteral("Veli");
        // The leave year is the year of the due date, so the two cannot disagree in a test.
        r.izin_yili = due.year();
        r.izin_kazandigi_tarih = due;
        r.izin_suresi = days;
        // Zero leaves the used days unset, the state of an entitlement nobody has drawn on. The
        // previous entitlement date is not filled here either, so a test that needs it sets it
        // itself.
        if (used > 0)
            r.izin_isgunu = used;
        return store->insertEntitlement(r);
    }
};

} // namespace velmora::test
