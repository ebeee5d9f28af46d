/*
 * Tests copying one person's annual leave, entitlements and usages, from one leave database into
 * another under a different person key. The fixture opens a second database beside the source; a
 * test fills the source as person P1, calls transferAnnualLeave for person T9 with number 9, then
 * reads the target back through its stores. The cases check that usages are linked to the target's
 * own entitlements by leave year, that the column order of the target tables does not matter, and
 * that a refused or failed transfer adds no rows.
 */
#include "annual_fixture.h"
#include "leave/annual_transfer.h"

#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QSqlRecord>

using namespace velmora;
using namespace velmora::leave;

namespace {

struct TransferFixture : test::AnnualFixture {
    std::unique_ptr<ScopedDatabase> targetFile;
    // Declared after targetFile, so this handle is destroyed before the ScopedDatabase it came
    // from.
    QSqlDatabase target;

    void SetUp() override
    {
        // gtest runs just the most derived SetUp, so the base one has to be called by hand.
        AnnualFixture::SetUp();
        targetFile = std::make_unique<ScopedDatabase>(dir.filePath(QStringLiteral("PTakipF2.db")), DbKind::Leave,
                                                      OpenMode::CreateIfMissing);
        target = targetFile->db();
    }
    qint64 usage(int perno, int year, const QDate& first, int days, const QString& note = {})
    {
        AnnualRow r;
        r.perno = perno;
        // Person number 1 gives the key P1, which the tests pass as the source person.
        r.pkod = QStringLiteral("P%1").arg(perno);
        r.adi = QStringLiteral("Ali");
        r.soyadi = QStringLiteral("Veli");
        r.izin_yili = year;
        r.izin_cikis_tarihi = first;
        r.izin_isgunu = days;
        r.aciklama = note;
        return store->insertUsage(r);
    }
    // Recreates a table of the target with its fields in the opposite order.
    void reverseColumns(const QString& table)
    {
        // In a table_info row, field 1 is the column name, 2 its type and 5 its place in the
        // primary key. NOT NULL and default clauses are not carried over. The drop below also
        // takes the table's rows and triggers with it, so call this before adding either.
        QSqlQuery info = exec(target, QStringLiteral("PRAGMA table_info(\"%1\")").arg(table));
        QStringList cols;
        while (info.next()) {
            QString c = u'"' + info.value(1).toString() + QStringLiteral("\" ") + info.value(2).toString();
            // Without the key clause the new table would not generate ids, and inserted rows would
            // keep a null id.
            if (info.value(5).toInt() == 1)
                c += QStringLiteral(" PRIMARY KEY AUTOINCREMENT");
            cols.prepend(c);
        }
        exec(target, QStringLiteral("DROP TABLE \"%1\"").arg(table));
        exec(target, QStringLiteral("CREATE TABLE \"%1\" (%2)").arg(table, cols.join(QStringLiteral(", "))));
    }
    std::vector<AnnualRow> targetEntitlements() { return AnnualLeaveStore(target).entitlements(QStringLiteral("T9")); }
    // Sorted by start date, so that tests can address a usage by its index.
    std::vector<Row> targetUsages()
    {
        return RowStore(target, usageTableDef())
            .list(Where(QStringLiteral("pkod"), QStringLiteral("T9")), {Order{QStringLiteral("izin_cikis_tarihi")}});
    }
    // Counts the rows of all persons, so a row written under a wrong key shows up too.
    int targetRows(const QString& table) { return RowStore(target, table).count(); }
};

// Three years of entitlements and two usages of the middle year, the source person's history.
void sourceHistory(TransferFixture& f)
{
    f.entitlement(1, QDate(2021, 5, 1), 14);
    // The 7 used days equal the two usages of 2022 below, 4 + 3.
    f.entitlement(1, QDate(2022, 5, 1), 14, 7);
    f.entitlement(1, QDate(2023, 5, 1), 14);
    f.usage(1, 2022, QDate(2022, 8, 1), 4);
    f.usage(1, 2022, QDate(2022, 9, 5), 3);
}

struct TransferCase {
    const char* name;
    bool reversedTarget;
};

class AnnualTransfer : public TransferFixture, public ::testing::WithParamInterface<TransferCase> {};

TEST_P(AnnualTransfer, CopiesEveryRowUnderTheTargetPersonLinkedByYear)
{
    if (GetParam().reversedTarget) {
        reverseColumns(kEntitlementTable);
        reverseColumns(kUsageTable);
    }
    sourceHistory(*this);
    const auto out = transferAnnualLeave(leaveDb, QStringLiteral("P1"), target, {QStringLiteral("T9"), 9});
    ASSERT_EQ(out.result, TransferOutcome::Result::Done) << out.error.toStdString();
    EXPECT_EQ(out.entitlements, 3);
    EXPECT_EQ(out.usages, 2);

    const auto ents = targetEntitlements();
    ASSERT_EQ(ents.size(), 3u);
    EXPECT_EQ(ents[1].izin_yili, 2022);
    EXPECT_EQ(ents[1].perno, 9);
    EXPECT_EQ(ents[1].adi, QStringLiteral("Ali"));
    EXPECT_EQ(ents[1].izin_suresi, 14);
    // A missing value becomes -1, which cannot be mistaken for a real count of 0 used days.
    EXPECT_EQ(ents[1].izin_isgunu.value_or(-1), 7);
    EXPECT_EQ(ents[1].izin_kazandigi_tarih, QDate(2022, 5, 1));

    const auto uses = targetUsages();
    ASSERT_EQ(uses.size(), 2u);
    for (const Row& u : uses) {
        // Both usages are of 2022, so both must carry the id that the 2022 entitlement has in the
        // target.
        EXPECT_EQ(u.integer(QStringLiteral("yitakipid")), ents[1].izid);
        EXPECT_EQ(u.integer(QStringLiteral("perno")), 9);
    }
    EXPECT_EQ(uses[0].integer(QStringLiteral("izin_isgunu")), 4);
    EXPECT_EQ(uses[1].date(QStringLiteral("izin_cikis_tarihi")), QDate(2022, 9, 5));
    // The source stays as it was.
    EXPECT_EQ(store->entitlements(QStringLiteral("P1")).size(), 3u);
}

// The case name becomes part of the test name, where gtest accepts letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Targets, AnnualTransfer,
                         ::testing::Values(TransferCase{"same_field_order", false},
                                           TransferCase{"reversed_field_order", true}),
                         [](const auto& i) { return std::string(i.param.name); });

// The usage is of 2020 and the one entitlement of 2023. The usage is still copied, with no link,
// and the transfer counts as done.
TEST_F(TransferFixture, UsageWithoutItsYearKeepsAnEmptyLink)
{
    entitlement(1, QDate(2023, 5, 1), 14);
    usage(1, 2020, QDate(2020, 8, 1), 2);
    const auto out = transferAnnualLeave(leaveDb, QStringLiteral("P1"), target, {QStringLiteral("T9"), 9});
    ASSERT_EQ(out.result, TransferOutcome::Result::Done);
    const auto uses = targetUsages();
    ASSERT_EQ(uses.size(), 1u);
    EXPECT_TRUE(uses[0].isEmpty(QStringLiteral("yitakipid")));
}

TEST_F(TransferFixture, TwoEntitlementsOfOneYearLinkUsagesToTheFirst)
{
    entitlement(1, QDate(2022, 5, 1), 14);
    entitlement(1, QDate(2022, 6, 1), 10);
    usage(1, 2022, QDate(2022, 8, 1), 2);
    usage(1, 2022, QDate(2022, 9, 1), 1);
    ASSERT_EQ(transferAnnualLeave(leaveDb, QStringLiteral("P1"), target, {QStringLiteral("T9"), 9}).result,
              TransferOutcome::Result::Done);
    const auto ents = targetEntitlements();
    ASSERT_EQ(ents.size(), 2u);
    // The first is the one with the lower id. Taking the minimum keeps the check independent of
    // the order in which the entitlements are listed.
    const qint64 first = std::min(ents[0].izid, ents[1].izid);
    for (const Row& u : targetUsages())
        EXPECT_EQ(u.integer(QStringLiteral("yitakipid")), first);
}

// T9 already holds an entitlement of 2024, a year the source does not have. Any existing
// entitlement is enough to refuse, even without a clash of years.
TEST_F(TransferFixture, TargetPersonWithEntitlementsGetsNothing)
{
    sourceHistory(*this);
    AnnualRow own;
    own.perno = 9;
    own.pkod = QStringLiteral("T9");
    own.izin_yili = 2024;
    own.izin_suresi = 14;
    AnnualLeaveStore(target).insertEntitlement(own);
    const auto out = transferAnnualLeave(leaveDb, QStringLiteral("P1"), target, {QStringLiteral("T9"), 9});
    EXPECT_EQ(out.result, TransferOutcome::Result::TargetHasEntitlements);
    EXPECT_EQ(targetRows(kEntitlementTable), 1);
    EXPECT_EQ(targetRows(kUsageTable), 0);
}

TEST_F(TransferFixture, FailureOnTheLastRowWritesNothing)
{
    reverseColumns(kUsageTable);
    sourceHistory(*this);
    usage(1, 2023, QDate(2023, 9, 1), 1, QStringLiteral("son"));
    // Created after reverseColumns, because dropping a table drops its triggers. It fires on the
    // note 'son' alone, so the other rows go in normally; finding both tables empty afterwards
    // shows that the transfer is all or nothing.
    exec(target, QStringLiteral("CREATE TRIGGER bozuk BEFORE INSERT ON yillik_izin_kullanim WHEN NEW.aciklama = 'son' "
                                "BEGIN SELECT RAISE(ABORT, 'disk dolu'); END"));
    const auto out = transferAnnualLeave(leaveDb, QStringLiteral("P1"), target, {QStringLiteral("T9"), 9});
    EXPECT_EQ(out.result, TransferOutcome::Result::Failed);
    EXPECT_TRUE(out.error.contains(QStringLiteral("disk dolu"))) << out.error.toStdString();
    EXPECT_EQ(targetRows(kEntitlementTable), 0);
    EXPECT_EQ(targetRows(kUsageTable), 0);
}

} // namespace
