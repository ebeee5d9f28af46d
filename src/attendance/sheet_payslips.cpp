/*
 * Reads the saved sheet rows of a month together with what the accounts hold for each person, and
 * lays them out as payslips. payslipRows fills one PayslipRow per row its query gives;
 * payslipReport later turns those rows into a memory table and binds it to the chosen layout. The
 * totals are not stored: extras feeds totalToPay, which feeds net, and the report calls them while
 * it fills the table. The database is touched in payslipRows alone, so the report shows the
 * figures as they stood at that read.
 */
#include "attendance/sheet_payslips.h"

#include "accounts/posting.h"
#include "common/database.h"
#include "common/prompter.h"
#include "common/rounding.h"
#include "common/row_fields.h"

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace velmora::attendance {

using reporting::MemoryTable;

double PayslipRow::extras() const
{
    // The plain sum, left as it is; totalToPay and the report's "ektoplam" column each pass it
    // through R2 themselves.
    return sheet.yemekparasi + sheet.yolparasi + sheet.yakacakparasi + sheet.ikramiye + sheet.aileyardimi;
}

// The allowance credited to the person (agi) counts as something owed to him. With a toplam_ucret
// of 10000, extras of 500 and agi of 200 the total is 10700.
double PayslipRow::totalToPay() const { return R2(sheet.toplam_ucret + extras() + agi); }

// What has been paid already comes off the total: from 10700, a bank payment of 8000, an allowance
// payment of 200 and advances of 1000 leave 1500. Nothing holds it at zero, so payments above the
// total give a negative net.
double PayslipRow::net() const { return R2(totalToPay() - bankaOdeme - agiOdeme - avansOdeme); }

std::vector<PayslipRow> payslipRows(const QSqlDatabase& db, const WorkingPeriod& month)
{
    // Every saved row gives one payslip; the account sums come from their own subqueries, so
    // a person without movements still gets one and differing names on movements never split it.
    const QString sum = QStringLiteral("COALESCE((SELECT SUM(c.%1) FROM perscari c WHERE c.personel_kodu = a.personel_kodu "
                                       "AND c.bordro_ay = :m%2 AND c.bordroid = :k%2), 0)");
    // Each use of `sum` fills %1 with the column and %2 with a number, so the first subquery adds
    // up c.borc under :m1 and :k1. The left join keeps a saved row whose person is not in `pers`;
    // his workplace and department then come out empty.
    const QString sql = QStringLiteral("SELECT a.*, p.isyeri AS pers_isyeri, p.calistigi_bolum AS pers_bolum, ") +
                        sum.arg(QStringLiteral("borc")).arg(1) + QStringLiteral(" AS BankaOdeme, ") +
                        sum.arg(QStringLiteral("borc")).arg(2) + QStringLiteral(" AS AgiOdeme, ") +
                        sum.arg(QStringLiteral("alacak")).arg(3) + QStringLiteral(" AS AGI, ") +
                        sum.arg(QStringLiteral("borc")).arg(4) + QStringLiteral(" AS AvansOdeme ") +
                        QStringLiteral("FROM aypuantaj a LEFT JOIN pers p ON p.pkod = a.personel_kodu "
                                       "WHERE a.bordro_ay = :m ORDER BY a.pid");
    QSqlQuery q(db);
    if (!q.prepare(sql))
        throw DbError(QStringLiteral("Pusula sorgusu hazırlanamadı"), q.lastError().text());
    const QString m = month.text();
    // The order is that of the subqueries above: markers[0] is bound to :k1 (BankaOdeme) and
    // markers[3] to :k4 (AvansOdeme). Moving one without the other would put a sum under the wrong
    // name.
    const qint64 markers[] = {accounts::marker::BankPayment, 98791198, 98798798, accounts::marker::Advance};
    for (int i = 0; i < 4; ++i) {
        q.bindValue(QStringLiteral(":m%1").arg(i + 1), m);
        q.bindValue(QStringLiteral(":k%1").arg(i + 1), markers[i]);
    }
    q.bindValue(QStringLiteral(":m"), m);
    if (!q.exec())
        throw DbError(QStringLiteral("Pusula sorgusu okunamadı"), q.lastError().text());
    std::vector<PayslipRow> rows;
    while (q.next()) {
        const QSqlRecord rec = q.record();
        Row r;
        // Only the sheet's own fields are copied, by column name; the joined and summed columns
        // are read from the record separately below.
        for (const auto& f : sheetFields())
            r.set(f.column, rec.value(f.column));
        PayslipRow p;
        p.sheet = fromRow<SheetRow>(r, sheetFields());
        p.isyeri = rec.value(QStringLiteral("pers_isyeri")).toString();
        p.bolumu = rec.value(QStringLiteral("pers_bolum")).toString();
        p.bankaOdeme = R4(rec.value(QStringLiteral("BankaOdeme")).toDouble());
        p.agiOdeme = R4(rec.value(QStringLiteral("AgiOdeme")).toDouble());
        p.agi = R4(rec.value(QStringLiteral("AGI")).toDouble());
        p.avansOdeme = R4(rec.value(QStringLiteral("AvansOdeme")).toDouble());
        rows.push_back(std::move(p));
    }
    return rows;
}

std::unique_ptr<reporting::Report> payslipReport(const std::vector<PayslipRow>& rows, bool second, const WorkingPeriod& month,
                                                 const QString& logoFile)
{
    // Nullptr has two causes: no saved rows, which is told here, and a layout that does not open,
    // which gets no message from this function.
    if (rows.empty()) {
        prompter().info(QString::fromUtf8(kMsgPayslipSaveFirst));
        return nullptr;
    }
    auto report = reporting::Report::open(QStringLiteral("TaylikpunajF"),
                                          second ? QStringLiteral("pusula2surekliReport2") : QStringLiteral("pusula2surekliReport"));
    if (!report)
        return nullptr;
    // addRow below gives its values by position, so a column added, removed or moved here needs
    // the same change there.
    auto data = std::make_shared<MemoryTable>(QStringList{
        QStringLiteral("byili"), QStringLiteral("bayi"), QStringLiteral("adi"), QStringLiteral("isyeri"), QStringLiteral("bolumu"),
        QStringLiteral("brut"), QStringLiteral("normal_gun"), QStringLiteral("isgunu_ucret"), QStringLiteral("tatil_gun"),
        QStringLiteral("tatil_ucret"), QStringLiteral("ntoplam"), QStringLiteral("resmi_ucret"), QStringLiteral("htoplam"),
        QStringLiteral("bayram_ucret"), QStringLiteral("ucretsizizin"), QStringLiteral("devamsiz_kesinti"),
        QStringLiteral("kesinti_saat"), QStringLiteral("kesinti_tutar"), QStringLiteral("toplam_gun"),
        QStringLiteral("normal_ucret"), QStringLiteral("nms"), QStringLiteral("nmucret"), QStringLiteral("tms"),
        QStringLiteral("hmucret"), QStringLiteral("tmucret"), QStringLiteral("toplam_ucret"), QStringLiteral("yemekparasi"),
        QStringLiteral("yolparasi"), QStringLiteral("yakacakparasi"), QStringLiteral("ikramiye"), QStringLiteral("aileyardimi"),
        QStringLiteral("ektoplam"), QStringLiteral("AGI"), QStringLiteral("AgiOdeme"), QStringLiteral("AvansOdeme"),
        QStringLiteral("BankaOdeme"), QStringLiteral("toplam_odenecek"), QStringLiteral("net")});
    for (const PayslipRow& p : rows) {
        const SheetRow& s = p.sheet;
        // The second layout shows the bank payment alone; the first adds the allowance payment.
        const double bank = second ? p.bankaOdeme : p.bankaOdeme + p.agiOdeme;
        // "brut" is the daily wage times a fixed 30, whatever the days worked: a daily wage of 450
        // gives 13500, while 26 normal days give 11700 beside it. Overtime is saved as
        // hours,minutes times 100, so 130 becomes 1.30, meaning one hour thirty minutes and not a
        // decimal hour. The choice of layout changes only `bank`; net() takes off both payments in
        // either.
        data->addRow({month.year(), month.monthName(), s.aciklama, p.isyeri, p.bolumu, R2(30 * s.gucret), s.normal_gun,
                      R2(s.normal_gun * s.gucret), s.tatil_gun, R2(s.tatil_gun * s.gucret), s.ntoplam, R2(s.ntoplam * s.gucret),
                      s.htoplam, R2(s.htoplam * s.gucret), s.ucretsizizin, R2(s.ucretsizizin * s.gucret),
                      s.ucretten_kesinti_saat, s.ucretten_kesinti_tutar, s.toplam_gun, s.normal_ucret,
                      s.normal_mesai_saat / 100.0, s.nmucret, s.tatil_mesai_saat / 100.0, s.hmucret, s.tmucret, s.toplam_ucret,
                      s.yemekparasi, s.yolparasi, s.yakacakparasi, s.ikramiye, s.aileyardimi, R2(p.extras()), p.agi,
                      p.agiOdeme, p.avansOdeme, bank, p.totalToPay(), p.net()});
    }
    report->bindDataset(QStringLiteral("pusulaQuery"), data);
    // Without a logo file the layout's picture is left untouched.
    if (!logoFile.isEmpty())
        report->loadPicture(QStringLiteral("Picture1"), logoFile);
    return report;
}

} // namespace velmora::attendance
