/*
 * Moves one person's annual leave from company F1 to F2 by pressing the usage window's transfer
 * button, and counts what arrives in F2's leave file. The target company and person are marked
 * beforehand through a static call, and two questions must be answered before anything is written.
 * The tests cover a transfer that completes, one that breaks off midway and one that the target's
 * own entitlements prevent.
 */
#include "leave/TyillikizinF.h"
#include "leave/TyillikizinkullanimF.h"
#include "leave/annual_leave_schema.h"
#include "leave/annual_transfer.h"
#include "leave/holiday_calendar.h"
#include "leave/leave_schema.h"

#include "personnel/definitions_schema.h"
#include "personnel/pers_schema.h"
#include "shell/shell_fixture.h"

#include <QLineEdit>
#include <QPushButton>

using namespace velmora;
using namespace velmora::leave;

namespace {

// Logged into F1 (the source) with F2 registered beside it and its leave file present.
class TransferWindow : public test::ShellFixture {
protected:
    void SetUp() override
    {
        // Declared before the shared files open, so Genel gains the holiday table.
        registerPersonnelTables();
        registerPersonnelDefinitionTables();
        registerLeaveTables();
        registerAnnualLeaveTables();
        ShellFixture::SetUp();
        for (const char* code : {"F1", "F2"}) {
            shell::CompanyRow row = shell::CompanyRow::fresh(QString::fromLatin1(code));
            row.set(QStringLiteral("firmaadi"), QStringLiteral("Firma %1").arg(QString::fromLatin1(code)));
            shell::CompanyTable(genel()).insert(row);
            createDatabaseFile(companyDbPath(QString::fromLatin1(code)), DbKind::Company);
        }
        createDatabaseFile(leaveDbPath(QStringLiteral("F2")), DbKind::Leave);
        connections().openCompany(QStringLiteral("F1"), 2024);
        session().beginLogin(CompanyInfo{QStringLiteral("F1"), QStringLiteral("Firma F1"), {}, false}, QStringLiteral("1"), 2024);
        calendar = std::make_unique<HolidayCalendar>(genel());
        // The source person P1 gets one entitlement and one usage row, so a completed transfer
        // must bring exactly one row to each table of F2.
        AnnualLeaveStore source(connections().db(Conn::Leave));
        AnnualRow e;
        e.perno = 1;
        e.pkod = QStringLiteral("P1");
        e.adi = QStringLiteral("Ayşe");
        e.izin_yili = 2023;
        e.izin_suresi = 14;
        e.izin_isgunu = 3;
        source.insertEntitlement(e);
        AnnualRow u = e;
        u.izin_cikis_tarihi = QDate(2023, 8, 1);
        source.insertUsage(u);
        w = std::make_unique<TyillikizinF>(connections().db(Conn::Company), connections().db(Conn::Leave),
                                           [] { return BracketsOrMessage(LeaveBrackets{{5, 9, 50, 0}, {14, 20, 26, 0}}); });
        // The usage window takes the entitlement window as its owner, and that window is told of
        // it in turn, so both must exist before open.
        usage = std::make_unique<TyillikizinkullanimF>(w.get(), *calendar);
        w->setUsageWindow(usage.get());
        ASSERT_TRUE(usage->open(Row{{QStringLiteral("pkod"), QStringLiteral("P1")}, {QStringLiteral("perno"), 1}}));
        // The mark is static and not part of a window. It names person T9 with number 9 in F2, and
        // the boxes show it.
        TyillikizinkullanimF::markTransfer({QStringLiteral("F2"), QStringLiteral("T9"), 9});
    }
    void TearDown() override
    {
        // The usage window goes before the window it was built on. The static mark is then
        // emptied, or the next test would start with this target.
        usage.reset();
        w.reset();
        TyillikizinkullanimF::markTransfer({});
        connections().close(Conn::OtherCompanyLeave);
        ShellFixture::TearDown();
    }
    QString box(const char* name) { return usage->findChild<QLineEdit*>(QString::fromLatin1(name))->text(); }
    void transfer() { usage->findChild<QPushButton*>(QStringLiteral("DigerFirmaAktarBut"))->click(); }
    int targetRows(const QString& table)
    {
        // Opens F2's file on a connection of its own for the count and closes it on return, so the
        // figures come from the file and not from the window's state.
        ScopedDatabase target(leaveDbPath(QStringLiteral("F2")), DbKind::Leave);
        return RowStore(target.db(), table).count();
    }

    ScopedScriptedPrompter prompts;
    std::unique_ptr<HolidayCalendar> calendar;
    std::unique_ptr<TyillikizinF> w;
    std::unique_ptr<TyillikizinkullanimF> usage;
};

TEST_F(TransferWindow, CompletedTransferEmptiesTheBoxes)
{
    EXPECT_EQ(box("DigerFirmaKoduEdit"), QStringLiteral("F2"));
    prompts->queueAnswer(Answer::Yes); // the target company, named
    prompts->queueAnswer(Answer::Yes); // the second question
    transfer();
    EXPECT_EQ(prompts->lastText(), QString::fromUtf8(kMsgTransferDone));
    EXPECT_EQ(targetRows(kEntitlementTable), 1);
    EXPECT_EQ(targetRows(kUsageTable), 1);
    EXPECT_TRUE(box("DigerFirmaKoduEdit").isEmpty());
    EXPECT_TRUE(box("DigerFirmaPersonelNoEdit").isEmpty());
}

TEST_F(TransferWindow, FailedTransferWritesNothingAndKeepsTheBoxes)
{
    {
        ScopedDatabase target(leaveDbPath(QStringLiteral("F2")), DbKind::Leave);
        // Only inserts into the usage table fail, so the entitlement can be written first. Its
        // count of 0 below shows that the transfer is undone as a whole.
        exec(target.db(), QStringLiteral("CREATE TRIGGER bozuk BEFORE INSERT ON yillik_izin_kullanim "
                                         "BEGIN SELECT RAISE(ABORT, 'disk dolu'); END"));
    }
    prompts->queueAnswer(Answer::Yes);
    prompts->queueAnswer(Answer::Yes);
    transfer();
    EXPECT_TRUE(prompts->lastText().startsWith(QString::fromUtf8(kMsgTransferFailed))) << prompts->lastText().toStdString();
    // The database's own error text is passed on to the clerk after the fixed message.
    EXPECT_TRUE(prompts->lastText().contains(QStringLiteral("disk dolu")));
    EXPECT_EQ(targetRows(kEntitlementTable), 0);
    EXPECT_EQ(box("DigerFirmaKoduEdit"), QStringLiteral("F2"));
    EXPECT_EQ(box("DigerFirmaPersonelKoduEdit"), QStringLiteral("T9"));
}

TEST_F(TransferWindow, TargetPersonWithEntitlementsStops)
{
    {
        ScopedDatabase target(leaveDbPath(QStringLiteral("F2")), DbKind::Leave);
        AnnualRow own;
        own.perno = 9;
        own.pkod = QStringLiteral("T9");
        own.izin_yili = 2024;
        own.izin_suresi = 14;
        AnnualLeaveStore(target.db()).insertEntitlement(own);
    }
    prompts->queueAnswer(Answer::Yes);
    prompts->queueAnswer(Answer::Yes);
    transfer();
    EXPECT_EQ(prompts->lastText(), QString::fromUtf8(kMsgTransferTargetHasLeave));
    // The one row is the target's own from above; nothing was added beside it, and no usage row
    // was written.
    EXPECT_EQ(targetRows(kEntitlementTable), 1);
    EXPECT_EQ(targetRows(kUsageTable), 0);
}

} // namespace
