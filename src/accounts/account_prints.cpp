/*
 * Fills the print templates of the account windows. The three report builders each open a template
 * by form and report name, copy the rows into a MemoryTable, bind that and the company block as
 * datasets, set the text memos and hand the report to the caller. The dataset, column and memo
 * names are the link to the template, so a change here needs the same change there. Totals come
 * from the caller and are only formatted here; they have to belong to the same rows.
 */
#include "accounts/account_prints.h"

#include "accounts/perscari_table.h"
#include "common/rounding.h"
#include "shell/company_registry.h"

namespace velmora::accounts {

using reporting::MemoryTable;
using reporting::Report;

namespace {

void bindCompany(Report& r, const PrintHeading& h)
{
    // The values of addRow go by position, so il takes the city and ilce the district.
    auto firma = std::make_shared<MemoryTable>(
        QStringList{QStringLiteral("firmaadi"), QStringLiteral("adres"), QStringLiteral("il"), QStringLiteral("ilce")});
    firma->addRow({h.name, h.address, h.city, h.district});
    r.bindDataset(QStringLiteral("firma"), firma);
}

} // namespace

PrintHeading PrintHeading::fromCompanyFile(const QSqlDatabase& db)
{
    PrintHeading h;
    try {
        // The block stays empty when the table has no row. After an exception the fields set
        // before it are kept and the rest stay empty.
        if (const auto row = shell::CompanyTable(db).first()) {
            h.name = row->name();
            h.address = row->text(QStringLiteral("adres"));
            h.city = row->text(QStringLiteral("il"));
            h.district = row->text(QStringLiteral("ilce"));
        }
    } catch (const std::exception&) {
        // A file without its registry copy prints without the company block.
    }
    return h;
}

std::unique_ptr<Report> balanceReport(const std::vector<BalanceRow>& rows, const QString& title, const Totals& totals,
                                      const PrintHeading& heading)
{
    // Opened first: without a template no table is built, and the caller has to test for nullptr
    // before using the report.
    auto report = Report::open(QStringLiteral("TperscariF"), QStringLiteral("frReport4"));
    if (!report)
        return nullptr;
    auto data = std::make_shared<MemoryTable>(QStringList{QStringLiteral("personel_kodu"), QStringLiteral("personel_adi_soyadi"),
                                                          QStringLiteral("SUMborc"), QStringLiteral("SUMalacak"), QStringLiteral("bakiye"),
                                                          QStringLiteral("isyeri"), QStringLiteral("calistigi_bolum")});
    for (const auto& r : rows)
        data->addRow({r.code, r.name(), r.debit, r.credit, r.balance(), r.workplace, r.department});
    bindCompany(*report, heading);
    report->bindDataset(QStringLiteral("frDBDataSet7"), data);
    report->setMemoText(QStringLiteral("Memo1"), title);
    report->setMemoText(QStringLiteral("BorcToplam"), totalText(totals.debit));
    report->setMemoText(QStringLiteral("AlacakToplam"), totalText(totals.credit));
    report->setMemoText(QStringLiteral("BakiyeToplam"), totalText(totals.balance()));
    return report;
}

// Expects the movements of one person, because the first row alone gives the name and the
// brackets. Empty fields keep their commas, and an empty list gives an empty title.
QString movementPrintTitle(const std::vector<Movement>& movements)
{
    if (movements.empty())
        return {};
    const Row& r = movements.front().row;
    return r.text(cari::name) + QStringLiteral(" (") + r.text(cari::workplace) + QStringLiteral(", ") + r.text(cari::department) +
           QStringLiteral(", ") + r.text(cari::duty) + u')';
}

std::unique_ptr<Report> movementReport(const std::vector<Movement>& movements, const QString& personTitle, const Totals& totals,
                                       const PrintHeading& heading)
{
    auto report = Report::open(QStringLiteral("TperscariF"), QStringLiteral("frReport1"));
    if (!report)
        return nullptr;
    auto data = std::make_shared<MemoryTable>(QStringList{QStringLiteral("islem_tarihi"), QStringLiteral("Borc"), QStringLiteral("Alacak"),
                                                          QStringLiteral("Bakiye"), QStringLiteral("aciklama")});
    // The running balance of the printed rows, from the first row of the print.
    qint64 running = 0;
    for (const auto& m : movements) {
        // Summed in whole kuruş and divided only for the cell, so rounding errors do not pile up:
        // debit 100.00, credit 30.00 and credit 80.00 print 100.00, 70.00 and -10.00.
        running += toKurus(m.row.number(cari::debit)) - toKurus(m.row.number(cari::credit));
        data->addRow({m.row.value(cari::date), m.row.value(cari::debit), m.row.value(cari::credit), double(running) / 100.0,
                      m.row.text(cari::description)});
    }
    bindCompany(*report, heading);
    report->bindDataset(QStringLiteral("frDBDataSet1"), data);
    report->setMemoText(QStringLiteral("KisiMemo"), personTitle);
    report->setMemoText(QStringLiteral("BorcToplam"), totalText(totals.debit));
    report->setMemoText(QStringLiteral("AlacakToplam"), totalText(totals.credit));
    report->setMemoText(QStringLiteral("BakiyeToplam"), totalText(totals.balance()));
    return report;
}

// frReport1 is also the name of the movement print; the form name in front tells the two templates
// apart. The rows can mix persons, so the name is a column here and no running balance is printed.
std::unique_ptr<Report> bulkReport(const std::vector<Row>& rows, const Totals& totals, const PrintHeading& heading)
{
    auto report = Report::open(QStringLiteral("TcaritumuF"), QStringLiteral("frReport1"));
    if (!report)
        return nullptr;
    auto data = std::make_shared<MemoryTable>(QStringList{QStringLiteral("islem_tarihi"), QStringLiteral("personel_adi_soyadi"),
                                                          QStringLiteral("aciklama"), QStringLiteral("borc"), QStringLiteral("alacak")});
    for (const auto& r : rows)
        data->addRow({r.value(cari::date), r.text(cari::name), r.text(cari::description), r.value(cari::debit), r.value(cari::credit)});
    bindCompany(*report, heading);
    report->bindDataset(QStringLiteral("caritumu"), data);
    report->setMemoText(QStringLiteral("Memo14"), totalText(totals.debit));
    report->setMemoText(QStringLiteral("Memo19"), totalText(totals.credit));
    report->setMemoText(QStringLiteral("Memo10"), totalText(totals.balance()));
    return report;
}

} // namespace velmora::accounts
