/*
 * Checks how a month's saved sheet rows and the account movements of the same persons are combined
 * into payslips, and which logo file a company code leads to. The fixture saves two persons for
 * March 2024, and a test then adds movements whose markers decide the sum they count towards.
 * payslipRows joins both sources, and payslipReport turns the result into printable pages or into
 * a message when there is nothing to print. Amounts are compared in kuruş, so no test depends on
 * floating point equality.
 */
#include "accounts/account_store.h"
#include "accounts/perscari_table.h"
#include "accounts/posting.h"
#include "attendance/sheet_payslips.h"
#include "attendance/sheet_store.h"
#include "attendance_fixture.h"
#include "common/paths.h"
#include "common/rounding.h"
#include "reporting/logo_lookup.h"

#include <QDir>
#include <QFile>

namespace velmora::attendance {
namespace {

using namespace accounts;

struct PayslipFixture : test::AttendanceFixture {
    const WorkingPeriod march{2024, 3};

    void SetUp() override
    {
        accounts::registerAccountTables();
        AttendanceFixture::SetUp();
        addPerson(QStringLiteral("P1"), Row{{QStringLiteral("calistigi_bolum"), QStringLiteral("Üretim")}});
        addPerson(QStringLiteral("P2"));
        // P1 gets a wage and meal money, P2 a bare wage, so a sum credited to the wrong person
        // shows up at once.
        std::vector<SheetRow> rows(2);
        rows[0].bordro_ay = rows[1].bordro_ay = march.text();
        rows[0].personel_kodu = QStringLiteral("P1");
        rows[0].aciklama = QStringLiteral("Ali Veli");
        rows[0].toplam_ucret = 30000;
        rows[0].yemekparasi = 1000;
        rows[1].personel_kodu = QStringLiteral("P2");
        rows[1].aciklama = QStringLiteral("Ayşe Fatma");
        rows[1].toplam_ucret = 20000;
        SheetStore(db).write(rows);
    }
    // Writes one movement straight into the account table. The month defaults to March, so a test
    // names it only when the row must fall outside the payslip's period.
    void movement(const char* code, const char* name, const char* workplace, qint64 marker, double debit, double credit,
                  const QString& month = QStringLiteral("202403"))
    {
        AccountStore(db).insert(Row{{cari::code, QString::fromLatin1(code)},
                                    {cari::name, QString::fromUtf8(name)},
                                    {cari::workplace, QString::fromUtf8(workplace)},
                                    {cari::month, month},
                                    {cari::marker, marker},
                                    {cari::debit, debit},
                                    {cari::credit, credit}});
    }
};

TEST_F(PayslipFixture, EverySavedRowGetsOnePayslipWithAllItsSums)
{
    // P1's movements carry two names and workplaces; P2 has none.
    movement("P1", "Ali Veli", "Merkez", marker::BankPayment, 20000, 0);
    movement("P1", "A. Veli", "Şube", marker::BankPayment, 5000, 0);
    movement("P1", "Ali Veli", "Merkez", marker::Advance, 1000, 0);
    movement("P1", "Ali Veli", "Merkez", 98798798, 0, 300);
    movement("P1", "Ali Veli", "Merkez", 98791198, 200, 0);
    // A February payment: if the month were ignored, the bank sum would be 34.999 instead of
    // 25.000.
    movement("P1", "Ali Veli", "Merkez", marker::BankPayment, 9999, 0, QStringLiteral("202402"));
    const auto rows = payslipRows(db, march);
    ASSERT_EQ(rows.size(), 2u);
    const PayslipRow& p1 = rows[0];
    EXPECT_EQ(p1.sheet.aciklama, QStringLiteral("Ali Veli"));
    // Two names and workplaces must not split P1 into two payslips; the single row shows Merkez
    // although one payment was booked under Şube.
    EXPECT_EQ(p1.isyeri, QStringLiteral("Merkez"));
    EXPECT_EQ(p1.bolumu, QStringLiteral("Üretim"));
    EXPECT_EQ(toKurus(p1.bankaOdeme), 2500000);
    EXPECT_EQ(toKurus(p1.avansOdeme), 100000);
    EXPECT_EQ(toKurus(p1.agi), 30000);
    EXPECT_EQ(toKurus(p1.agiOdeme), 20000);
    // 30.000 wage + 1.000 meal money + 300 allowance = 31.300, or 3130000 kuruş. Taking off 25.000
    // bank, 1.000 advance and 200 paid allowance leaves a net of 5.100.
    EXPECT_EQ(toKurus(p1.totalToPay()), 3130000);
    EXPECT_EQ(toKurus(p1.net()), 3130000 - 2500000 - 100000 - 20000);
    // Without bank, advance or allowance rows the net is the total to pay.
    EXPECT_EQ(toKurus(rows[1].net()), toKurus(rows[1].totalToPay()));
    EXPECT_EQ(toKurus(rows[1].net()), 2000000);
}

TEST_F(PayslipFixture, AMonthWithoutSavedRowsShowsTheMessage)
{
    EXPECT_TRUE(payslipRows(db, WorkingPeriod(2024, 4)).empty());
    EXPECT_EQ(payslipReport({}, false, WorkingPeriod(2024, 4), {}), nullptr);
    EXPECT_EQ(prompts->lastText(), QStringLiteral("Bu işlem öncesi puantaj kayıt edilmelidir!"));
    const auto report = payslipReport(payslipRows(db, march), true, march, {});
    ASSERT_NE(report, nullptr);
    // Both payslips share the first page, hence two headings on page 0.
    EXPECT_EQ(report->prepare().pageTexts(0).count(QStringLiteral("ÜCRET PUSULASI")), 2);
}

TEST(AttwinLogo, TheCompanysLogoStandsOverTheGenericOne)
{
    const QDir root(Paths::dataRoot());
    QDir().mkpath(root.path());
    const QString generic = root.filePath(QStringLiteral("Logo.bmp"));
    const QString own = root.filePath(QStringLiteral("F1.bmp"));
    // Files left by an earlier run would spoil the first expectation, so both are removed before
    // and after.
    for (const QString& f : {generic, own})
        QFile::remove(f);
    EXPECT_TRUE(reporting::findLogo(QStringLiteral("F1")).isEmpty());
    // Opening for writing creates an empty file, and the temporary QFile closes it at the end of
    // the statement; the lookup needs no more than that the file exists.
    QFile(generic).open(QIODevice::WriteOnly);
    EXPECT_EQ(reporting::findLogo(QStringLiteral("F1")), generic);
    QFile(own).open(QIODevice::WriteOnly);
    EXPECT_EQ(reporting::findLogo(QStringLiteral("F1")), own);
    // A code that is no company code never reaches a path.
    EXPECT_EQ(reporting::findLogo(QStringLiteral("../F1")), generic);
    for (const QString& f : {generic, own})
        QFile::remove(f);
}

} // namespace
} // namespace velmora::attendance
