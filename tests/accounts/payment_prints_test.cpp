/*
 * Checks the printed payment forms by their words: rows are stored in a scratch company database,
 * read back, turned into a report and exported as text, which is searched for the expected Turkish
 * sentences and figures. The company heading is read from the same database, so each test writes
 * the company row before it builds a report.
 */
#include "accounts/payment_prints.h"

#include "payments_fixture.h"
#include "test_support.h"

#include <QFile>

using namespace velmora;
using namespace velmora::accounts;

namespace {

struct PaymentPrints : test::PaymentsFixture {
    // Every call writes the same print.txt, so the text is returned as a string. The checks are
    // EXPECT because gtest's ASSERT macros need a void function; if the file can't be opened, the
    // result is an empty text and the searches after it fail too.
    QString textOf(const reporting::Report& r)
    {
        const QString path = dir.filePath(u"print.txt"_qs);
        EXPECT_TRUE(r.exportText(path));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QString::fromUtf8(f.readAll());
    }
};

} // namespace

TEST_F(PaymentPrints, ReceiptsCarryTheCompanyAndTheirSentences)
{
    companyRow();
    const ReceiptCompany c = ReceiptCompany::fromCompanyFile(db);
    EXPECT_EQ(c.sgkNumber, u"4-1234-01-02-1234567-006-01-12-000"_qs);
    EXPECT_EQ(c.addressLine, u"Cumhuriyet Cad. 5 Çankaya Ankara Tel: 312 000 00 00"_qs);

    // Half a kuruş on purpose: 3500.025 must print as 3.500,02, rounded to the even kuruş, not
    // 3.500,03.
    const qint64 a = advance(u"P1"_qs, 3500.025);
    const auto advanceText = textOf(*advanceReceipt(*AdvanceStore(db).load(a), c));
    EXPECT_TRUE(advanceText.contains(u"AVANS ÖDEME MAKBUZU"_qs));
    EXPECT_TRUE(advanceText.contains(u"SGK NO: 4-1234-01-02-1234567-006-01-12-000"_qs));
    EXPECT_TRUE(advanceText.contains(u"V.N.: 1234567890"_qs));
    EXPECT_TRUE(advanceText.contains(
        u"Yukarıda yazılı tutarı maaşımdan mahsup edilmek üzere 3.500,02 TL maaş avansını eksiksiz olarak nakten aldım."_qs))
        << advanceText.toStdString();

    // Inserted as a plain row, not by a payment save that is handed a period, so the month is set
    // here as yyyymm text.
    RowStore leave(db, izinucretiTable());
    const qint64 l = leave.insert(Row{{pay::month, u"202403"_qs}, {pay::code, u"P1"_qs}, {pay::firstName, u"Ali"_qs},
                                      {pay::surname, u"Veli"_qs}, {pay::days, 10}, {pay::leaveAmount, 3000.0}});
    const auto leaveText = textOf(*leavePayReceipt(*leave.load(l), c));
    EXPECT_TRUE(leaveText.contains(u"YILLIK İZİN ÜCRETİ ÖDEME MAKBUZU"_qs));
    // The text export writes runs of blanks as one.
    EXPECT_TRUE(leaveText.contains(u"10 YILLIK İZİN GÜN KARŞILIĞINDA 3.000,00 TL ÜCRET OLARAK EKSİKSİZ NAKTEN ALDIM."_qs))
        << leaveText.toStdString();
}

TEST_F(PaymentPrints, ListsCarryTheirTotals)
{
    companyRow();
    advance(u"P1"_qs, 100.10);
    advance(u"P2"_qs, 200.20);
    AdvanceStore store(db);
    // Rows and totals are asked for the same month; the two advances, 100.10 and 200.20, must add
    // up to the 300,30 looked for below.
    const auto list = advanceListReport(store.monthRows(u"202403"_qs), store.totals(u"202403"_qs),
                                        ReceiptCompany::fromCompanyFile(db), march, u"ADMIN"_qs);
    const QString t = textOf(*list);
    EXPECT_TRUE(t.contains(u"AYLIK AVANS RAPORU"_qs));
    EXPECT_TRUE(t.contains(u"F1 - Deneme Ltd. - 2024"_qs));
    EXPECT_TRUE(t.contains(u"300,30"_qs));
    EXPECT_TRUE(t.contains(u"40.000,00"_qs));
    EXPECT_TRUE(t.contains(u"ADMIN"_qs));
}
