/*
 * Builds a year-to-date attendance list per person and puts it out as a printed report or a
 * workbook. yearlyTotals reads the monthly records, adds them up per person and closes the list
 * with a grand total row. Both outputs take that finished list and turn each row into cells
 * through the same helper, so they show the same figures in the same column order. Overtime stays
 * in whole minutes until it is written as text.
 */
#include "attendance/yearly_totals.h"

#include "common/database.h"
#include "shell/company_registry.h"

#include <QMap>
#include <QSqlError>
#include <QSqlQuery>

namespace velmora::attendance {

namespace {

// A stored hours,minutes value x 100 (130 = 1 hour 30) in minutes.
int minutesOf(int stored) { return (stored / 100) * 60 + stored % 100; }

// In the order of the cells from cellsOf, since yearlyWorkbook pairs the two by position; a column
// added or moved here must change there and in the field list of yearlyReport too.
const char* const kCaptions[] = {"Kodu", "Adı Soyadı", "Normal Gün", "Tatil Gün", "Resmi Tatil Gün", "Bayram Günü",
                                 "Yıllık İzin", "Eksik Gün", "Toplam Gün", "Normal Mesai Saat", "Tatil Mesai Saat",
                                 "Mesai Saat Toplamı"};

QVariantList cellsOf(const YearlyRow& r)
{
    // The day counts go in as int and the overtime as text; yearlyWorkbook picks number or text
    // cells by that type.
    return {r.code, r.adsoyad, r.normalGun, r.tatilGun, r.resmiTatil, r.bayramGunu, r.izinGun, r.eksikGun, r.toplamGun,
            hoursMinutesText(r.normalMinutes), hoursMinutesText(r.tatilMinutes), hoursMinutesText(r.totalMinutes())};
}

} // namespace

QString hoursMinutesText(int minutes)
{
    // The sign is taken before the value is made positive, because the division alone would lose
    // it under an hour: -30 gives "-0,30". The minutes are padded to two digits, so 65 gives
    // "1,05".
    const QString sign = minutes < 0 ? QStringLiteral("-") : QString();
    minutes = std::abs(minutes);
    return sign + QStringLiteral("%1,%2").arg(minutes / 60).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

std::vector<YearlyRow> yearlyTotals(const QSqlDatabase& db, const WorkingPeriod& month)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral(
        "SELECT a.personel_kodu, p.adi, p.soyadi, a.tatil_gun, a.normal_gun, a.toplam_gun, a.normal_mesai_saat, "
        "a.tatil_mesai_saat, a.ntoplam, a.htoplam, a.ucizinli, a.ucretsizizin FROM aypuantaj a "
        "JOIN pers p ON p.pkod = a.personel_kodu WHERE a.bordro_ay >= :from AND a.bordro_ay <= :to "
        "ORDER BY a.personel_kodu"));
    // Both ends are included, so January and the month itself count.
    q.bindValue(QStringLiteral(":from"), WorkingPeriod(month.year(), 1).text());
    q.bindValue(QStringLiteral(":to"), month.text());
    if (!q.exec())
        throw DbError(QStringLiteral("Puantaj toplamları okunamadı"), q.lastError().text());
    std::vector<YearlyRow> rows;
    YearlyRow sum;
    sum.adsoyad = QStringLiteral(" TOPLAMLAR");
    sum.total = true;
    while (q.next()) {
        const QString code = q.value(0).toString();
        // The query sorts by code, so a person's months arrive together and a changed code starts
        // a new row. Without that order one person could get several rows.
        if (rows.empty() || rows.back().code != code) {
            rows.push_back({});
            rows.back().code = code;
            rows.back().adsoyad = q.value(1).toString() + QLatin1Char(' ') + q.value(2).toString();
        }
        // Each record is added to the person and to the grand total in one pass. The pointer to
        // the last row is taken after the push_back, which may move the rows.
        for (YearlyRow* r : {&rows.back(), &sum}) {
            // Columns are read by their position in the SELECT, where tatil_gun comes before
            // normal_gun.
            r->tatilGun += q.value(3).toInt();
            r->normalGun += q.value(4).toInt();
            r->toplamGun += q.value(5).toInt();
            r->normalMinutes += minutesOf(q.value(6).toInt());
            r->tatilMinutes += minutesOf(q.value(7).toInt());
            r->resmiTatil += q.value(8).toInt();
            r->bayramGunu += q.value(9).toInt();
            r->izinGun += q.value(10).toInt();
            r->eksikGun += q.value(11).toInt();
        }
    }
    // Added even when no record was found, so the list then holds just a total row of zeros.
    rows.push_back(sum);
    return rows;
}

bool overYearlyLimit(const YearlyRow& row, double limitHours)
{
    // The limit is in hours and the row in minutes: with 270, the mark starts above 16200 minutes,
    // not at it.
    return limitHours > 0 && !row.total && row.totalMinutes() > limitHours * 60;
}

QString yearlyTitle(const WorkingPeriod& month)
{
    return QStringLiteral("%1 / Ocak-%2 Ayları Puantaj Toplamları Raporu").arg(month.year()).arg(month.monthName());
}

std::unique_ptr<reporting::Report> yearlyReport(const std::vector<YearlyRow>& rows, const QString& title,
                                                const QSqlDatabase& company)
{
    // The result is null when the report can't be opened, so callers must check it.
    auto report = reporting::Report::open(QStringLiteral("TaylikpunajRF"), QStringLiteral("frReport23"));
    if (!report)
        return nullptr;
    const QStringList fields{QStringLiteral("personel_kodu"), QStringLiteral("adsoyad"),     QStringLiteral("NormalGun"),
                             QStringLiteral("TatilGun"),      QStringLiteral("ResmiTatil"),  QStringLiteral("BayramGunu"),
                             QStringLiteral("IzinGun"),       QStringLiteral("EksikGun"),    QStringLiteral("ToplamGun"),
                             QStringLiteral("NormalMesaiSaat"), QStringLiteral("TatilMesaiSaat"), QStringLiteral("toplammesaisaat")};
    auto data = std::make_shared<reporting::MemoryTable>(fields);
    for (const YearlyRow& r : rows) {
        const QVariantList cells = cellsOf(r);
        data->addRow(std::vector<QVariant>(cells.begin(), cells.end()));
    }
    QStringList companyFields{QStringLiteral("firmaadi"), QStringLiteral("adres"), QStringLiteral("ilce"), QStringLiteral("il"),
                              QStringLiteral("sskno"),    QStringLiteral("vergino"), QStringLiteral("mail"),
                              QStringLiteral("veriyolu"), QStringLiteral("web")};
    auto firma = std::make_shared<reporting::MemoryTable>(companyFields);
    // One empty value per field; these stay when there is no company row.
    std::vector<QVariant> values(size_t(companyFields.size()));
    try {
        if (const auto row = shell::CompanyTable(company).first()) {
            for (int i = 0; i < companyFields.size(); ++i)
                values[size_t(i)] = row->text(companyFields[i]);
            QString ssk;
            for (const char* part : {"sskM", "sskISKOLU", "sskUNITEY", "sskUNITEE", "sskISYERISIRA", "sskILKODU", "sskILCE",
                                     "sskKONTROL", "sskARACI"})
                ssk += row->text(QString::fromLatin1(part)) + QLatin1Char(' ');
            // Position 4 is sskno: the number joined from its parts, separated by spaces, replaces
            // the value read in the loop above.
            values[4] = ssk.trimmed();
        }
    } catch (const std::exception&) {
        // A file without its registry copy prints without the company block.
    }
    firma->addRow(std::move(values));
    report->bindDataset(QStringLiteral("firma"), firma);
    report->bindDataset(QStringLiteral("bordroraporQuery"), data);
    report->setMemoText(QStringLiteral("Memo1"), title);
    return report;
}

XlsxWriter yearlyWorkbook(const std::vector<YearlyRow>& rows, const QString& title, const QString& companyName)
{
    XlsxWriter book;
    const XlsxStyle head{true, 14, {}};
    const XlsxStyle bold{true, 0, {}};
    book.setText(0, 0, companyName, head);
    book.setText(1, 0, title, head);
    for (int c = 0; c < int(std::size(kCaptions)); ++c)
        book.setText(2, c, QString::fromUtf8(kCaptions[c]), bold);
    // Rows 0 to 2 hold the company, the title and the captions.
    int r = 3;
    for (const YearlyRow& row : rows) {
        const QVariantList cells = cellsOf(row);
        const XlsxStyle style{row.total, 0, QStringLiteral("#,##0")};
        for (int c = 0; c < cells.size(); ++c) {
            // Names are text cells; the overtime columns show hours,minutes as text.
            if (cells[c].typeId() == QMetaType::Int)
                book.setNumber(r, c, cells[c].toInt(), style);
            else
                book.setText(r, c, cells[c].toString(), XlsxStyle{row.total, 0, {}});
        }
        ++r;
    }
    book.fitColumns();
    return book;
}

} // namespace velmora::attendance
