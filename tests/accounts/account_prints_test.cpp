/*
 * Renders the account prints and looks for the expected texts on the first page. Movements are
 * written to the test database, read back by the same queries the windows use, and passed with
 * their totals and the company heading to a report function; the prepared document must carry no
 * warnings. The texts are compared as whole items, so an amount has to stand in a memo of its own,
 * in Turkish format, to be found.
 */
#include "accounts/account_prints.h"

#include "accounts_fixture.h"
#include "test_support.h"

using namespace velmora;
using namespace velmora::accounts;
using test::at;

namespace {

using Prints = test::AccountsFixture;
const PrintHeading kPrintHeading{u"Deneme Tekstil A.Ş."_qs, u"Atatürk Cad. No: 5"_qs, u"İzmir"_qs, u"Konak"_qs};

// The rendered PDF goes to $VELMORA_GRAB_DIR when set, for looking at by eye.
void keep(const reporting::Report& r, const char* name)
{
    if (!qEnvironmentVariableIsEmpty("VELMORA_GRAB_DIR"))
        r.exportPdf(qEnvironmentVariable("VELMORA_GRAB_DIR") + u'/' + QString::fromLatin1(name) + u".pdf"_qs);
}

// Puts the warnings themselves into the failure message, so a failing run names what the report
// complained of.
void expectClean(const reporting::RenderedDocument& doc)
{
    EXPECT_TRUE(doc.warnings.isEmpty()) << doc.warnings.join(u"; "_qs).toStdString();
}

// The running balance goes 100, then 100 - 300 = -200, then -200 + 50 = -150. Debits total 150 and
// credits 300, so -150,00 is both the last running balance and the overall one.
TEST_F(Prints, MovementPrintCarriesTheRunningBalance)
{
    person(u"P1"_qs, u"Ali"_qs, u"Veli"_qs, u"Merkez"_qs, u"Satış"_qs);
    movement(u"P1"_qs, at(2017, 3, 5), 100, 0, u"201703"_qs, u"Avans"_qs);
    movement(u"P1"_qs, at(2017, 3, 10), 0, 300, u"201703"_qs, u"Net Ücreti"_qs);
    movement(u"P1"_qs, at(2017, 3, 20), 50, 0, u"201703"_qs, u"Avans"_qs);
    const auto list = movementList(db, {.person = u"P1"_qs, .byDate = true});
    auto report = movementReport(list, u"Ali Veli (Merkez, Satış, )"_qs, movementTotals(list), kPrintHeading);
    // Stops the test here when no report was made, since the next line uses the pointer.
    ASSERT_NE(report, nullptr);
    const auto doc = report->prepare();
    expectClean(doc);
    const QStringList texts = doc.pageTexts(0);
    for (const char* t : {"100,00", "-200,00", "-150,00", "150,00", "300,00", "(BAKİYE)", "TOPLAM", "Deneme Tekstil A.Ş.", "05.03.2017"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(t))) << t;
    keep(*report, "TperscariF_frReport1");
}

// Debits 1250.50 less credits 300 leave 950,50 as the overall balance; 1.250,50 also shows the
// thousands point.
TEST_F(Prints, BalancePrintWithTitleAndTotals)
{
    person(u"P1"_qs, u"Ali"_qs, u"Veli"_qs, u"Merkez"_qs, u"Satış"_qs);
    person(u"P2"_qs, u"Ayşe"_qs, u"Kaya"_qs, u"Şube"_qs, u"Üretim"_qs);
    movement(u"P1"_qs, at(2017, 3, 5), 1250.5, 0, u"201703"_qs);
    movement(u"P2"_qs, at(2017, 3, 5), 0, 300, u"201703"_qs);
    const auto rows = balanceList(db, {});
    auto report = balanceReport(rows, u"PERSONEL HESAP BAKİYELERİ"_qs, balanceTotals(rows), kPrintHeading);
    ASSERT_NE(report, nullptr);
    const auto doc = report->prepare();
    expectClean(doc);
    const QStringList texts = doc.pageTexts(0);
    for (const char* t : {"PERSONEL HESAP BAKİYELERİ", "Ali Veli", "1.250,50", "950,50", "TOPLAM"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(t))) << t;
    keep(*report, "TperscariF_frReport4");
}

TEST_F(Prints, BulkPrintTotalsInTheirMemos)
{
    movement(u"P1"_qs, at(2017, 3, 5), 100, 0, u"201703"_qs);
    movement(u"P2"_qs, at(2017, 3, 6), 0, 30, u"201703"_qs);
    // The name and the description are written straight into both rows, because the movements
    // above were made without them.
    exec(db, u"UPDATE perscari SET personel_adi_soyadi = 'Ali Veli', aciklama = 'Mart avansı'"_qs);
    const auto rows = bulkView(db, {});
    auto report = bulkReport(rows, bulkTotals(rows), kPrintHeading);
    ASSERT_NE(report, nullptr);
    const auto doc = report->prepare();
    expectClean(doc);
    const QStringList texts = doc.pageTexts(0);
    // 70,00 is the balance of the totals, 100 - 30.
    for (const char* t : {"100,00", "30,00", "70,00", "(BAKİYE)", "Mart avansı"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(t))) << t;
    keep(*report, "TcaritumuF_frReport1");
}

} // namespace
