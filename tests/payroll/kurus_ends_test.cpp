/*
 * Runs payroll::KusuratAyarla over rows written to the bordro table, then reads them back by bid
 * and compares them in whole kuruş. One January pass has to move some rows by a kuruş, leave the
 * others and February alone, and find nothing on a second pass.
 */
#include "four_person_month.h"
#include "common/rounding.h"
#include "payroll/kurus_ends.h"

#include <gtest/gtest.h>

namespace velmora::test {
namespace {

struct KurusEndsFixture : ::testing::Test, FourPersonMonth {
    RowStore bordro{db, QStringLiteral("bordro")};

    // The payable and gross amounts start at offsets from the net, so a pass that copied the
    // rounded net into them, instead of shifting each by the same kuruş, would fail.
    qint64 addRow(const char* registered, double net, int month = 1)
    {
        return bordro.insert(Row{{QStringLiteral("bordroyil"), 2025},
                                 {QStringLiteral("bordro_ay"), WorkingPeriod(2025, month).text()},
                                 {QStringLiteral("ucret_bruttenmi"), QString::fromLatin1(registered)},
                                 {QStringLiteral("net_hakedis"), net},
                                 {QStringLiteral("net_ucret"), net},
                                 {QStringLiteral("odenecek"), net - 100},
                                 {QStringLiteral("brut_hakedis"), net + 1000},
                                 {QStringLiteral("toplam_brut_ucret"), net + 1000}});
    }
    Row row(qint64 bid) const { return bordro.first(Where(QStringLiteral("bid"), bid)).value_or(Row{}); }
    static std::int64_t k(const Row& r, const char* c) { return toKurus(r.number(QString::fromLatin1(c))); }
};

TEST_F(KurusEndsFixture, NetsEndingIn99Or01MoveToTheLiraAndTheRestStays)
{
    struct Case {
        const char* registered;
        double net;
        std::int64_t expectedNet; // kuruş
    };
    // In 1099.00 and 1201.00 the 99 and 01 are lira digits, so those nets stay; the E rows stay
    // despite their kuruş ending.
    const Case cases[] = {
        {"H", 4999.99, 500000}, {"H", 4500.01, 450000}, {"H", 1099.00, 109900},
        {"H", 1201.00, 120100}, {"H", 4999.90, 499990}, {"E", 4999.99, 499999}, {"E", 4500.01, 450001},
    };
    std::vector<qint64> bids;
    for (const Case& c : cases)
        bids.push_back(addRow(c.registered, c.net));
    const qint64 otherMonth = addRow("H", 4999.99, 2);

    EXPECT_EQ(payroll::KusuratAyarla(db, WorkingPeriod(2025, 1)), 2);
    for (size_t i = 0; i < bids.size(); ++i) {
        SCOPED_TRACE(i);
        const Row r = row(bids[i]);
        // Signed shift in kuruş: 500000 - 499999 = +1 for 4999.99, 450000 - 450001 = -1 for
        // 4500.01, and 0 for a row that stays.
        const std::int64_t moved = cases[i].expectedNet - toKurus(cases[i].net);
        EXPECT_EQ(k(r, "net_hakedis"), cases[i].expectedNet);
        EXPECT_EQ(k(r, "net_ucret"), cases[i].expectedNet);
        EXPECT_EQ(k(r, "odenecek"), toKurus(cases[i].net - 100) + moved);
        EXPECT_EQ(k(r, "brut_hakedis"), toKurus(cases[i].net + 1000) + moved);
        EXPECT_EQ(k(r, "toplam_brut_ucret"), toKurus(cases[i].net + 1000)); // not part of the rounding
    }
    EXPECT_EQ(k(row(otherMonth), "net_hakedis"), 499999);

    // A second run finds nothing left to round.
    EXPECT_EQ(payroll::KusuratAyarla(db, WorkingPeriod(2025, 1)), 0);
    EXPECT_EQ(k(row(bids[0]), "net_hakedis"), 500000);
}

} // namespace
} // namespace velmora::test
