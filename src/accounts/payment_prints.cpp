/*
 * Builds the printed list and the single receipt for advances and for leave pay. The public
 * functions only pick the window, the fields and the memo, then hand over to two shared builders
 * that open a layout, fill in-memory tables and bind them by dataset name. Both builders return
 * null when the layout cannot be opened, so a caller tests the result before passing it to
 * `showOrExport`, which takes a reference. The company block is read beforehand and passed in,
 * with the session supplying a missing code or name.
 */
#include "accounts/payment_prints.h"
#include "common/prompter.h"

#include "common/number_text.h"
#include "common/session.h"
#include "shell/company_registry.h"

namespace velmora::accounts {

using reporting::MemoryTable;
using reporting::Report;

namespace {

QString money(double v) { return formatNumber(v, QStringLiteral("#,##0.00")); }

// Binds a one-row table whose values follow the column list by position. Code "001", name "ABC"
// and a month in 2024 give the title "001 - ABC - 2024". The receipts bind another table under the
// same name `firma`, with different columns, so a report gets one of the two and not both.
void bindCompany(Report& r, const ReceiptCompany& c, const WorkingPeriod& month, const QString& user)
{
    auto firma = std::make_shared<MemoryTable>(QStringList{QStringLiteral("baslik"), QStringLiteral("ayi"),
                                                           QStringLiteral("kullanici")});
    firma->addRow({c.code + QStringLiteral(" - ") + c.name + QStringLiteral(" - ") + QString::number(month.year()),
                   QString::number(month.year()) + u' ' + month.monthName(), user});
    r.bindDataset(QStringLiteral("firma"), firma);
}

void bindReceiptCompany(Report& r, const ReceiptCompany& c)
{
    auto firma = std::make_shared<MemoryTable>(QStringList{QStringLiteral("firmaadi"), QStringLiteral("adres"),
                                                           QStringLiteral("sgkno"), QStringLiteral("vergino"),
                                                           QStringLiteral("mersis")});
    firma->addRow({c.name, c.addressLine, c.sgkNumber, c.taxNumber, c.mersis});
    r.bindDataset(QStringLiteral("firma"), firma);
}

// `listReport` adds its values in exactly this order; a field inserted here needs its value at the
// same place there.
const QStringList kListFields{QStringLiteral("personel_kodu"), QStringLiteral("adisoyadi"), QStringLiteral("giris_tarihi"),
                              QStringLiteral("brut_ucreti"),   QStringLiteral("tarihi"),    QStringLiteral("aciklama"),
                              QStringLiteral("gun"),           QStringLiteral("tutari")};

// The date and amount fields decide which payment the list shows, while the columns the layout
// sees stay `tarihi` and `tutari`. That lets one builder serve both lists.
std::unique_ptr<Report> listReport(const QString& window, const std::vector<Row>& rows, const PaymentTotals& totals,
                                   const ReceiptCompany& company, const WorkingPeriod& month, const QString& user,
                                   const QString& dateField, const QString& amountField, const char* paidMemo)
{
    auto report = Report::open(window, QStringLiteral("frReport5"));
    if (!report)
        return nullptr;
    auto data = std::make_shared<MemoryTable>(kListFields);
    for (const Row& r : rows)
        data->addRow({r.text(pay::code), r.text(pay::firstName) + u' ' + r.text(pay::surname), r.value(pay::hired),
                      r.value(pay::wage), r.value(dateField), r.text(pay::note), r.value(pay::days), r.value(amountField)});
    bindCompany(*report, company, month, user);
    report->bindDataset(QStringLiteral("liste"), data);
    // The totals are taken as given and not summed from `rows`, so the caller has to pass totals
    // of the same selection.
    report->setMemoText(QStringLiteral("Memo43"), money(totals.wage));
    // The memo for the paid total has a different name in each window's layout, hence the
    // parameter.
    report->setMemoText(QString::fromLatin1(paidMemo), money(totals.paid));
    report->setFilePeriod(contentPeriodText({month}));
    return report;
}

// `key` names the field printed as the receipt number, since advances and leave payments are
// numbered by different fields.
std::unique_ptr<Report> receipt(const QString& window, const Row& row, const ReceiptCompany& company,
                                const QString& key, const QString& dateField, const QString& amountField)
{
    auto report = Report::open(window, QStringLiteral("AvansOdemeReport"));
    if (!report)
        return nullptr;
    auto data = std::make_shared<MemoryTable>(QStringList{QStringLiteral("makbuzno"), QStringLiteral("tarihi"),
                                                          QStringLiteral("adisoyadi"), QStringLiteral("bordro_ay"),
                                                          QStringLiteral("brut_ucreti"), QStringLiteral("gun"),
                                                          QStringLiteral("tutari"), QStringLiteral("tutartext"),
                                                          QStringLiteral("aciklama")});
    // The amount goes in twice: as a raw value for `tutari` and as text with two decimals for
    // `tutartext`. The nine values match the nine columns above by position.
    data->addRow({row.integer(key), row.value(dateField), row.text(pay::firstName) + u' ' + row.text(pay::surname),
                  row.text(pay::month), row.value(pay::wage), row.value(pay::days), row.value(amountField),
                  money(row.number(amountField)), row.text(pay::note)});
    bindReceiptCompany(*report, company);
    report->bindDataset(QStringLiteral("makbuz"), data);
    // The month the payment is of.
    if (const std::optional<WorkingPeriod> m = WorkingPeriod::fromText(row.text(pay::month).trimmed()))
        report->setFilePeriod(contentPeriodText({*m}));
    // A month text that cannot be parsed only leaves the file period unset; the receipt is still
    // returned.
    return report;
}

} // namespace

// A missing row, a blank field and a failed read all end in the fallbacks at the bottom, so a
// standard exception from the registry does not stop the print. Fields filled before such a
// failure keep their values.
ReceiptCompany ReceiptCompany::fromCompanyFile(const QSqlDatabase& db)
{
    ReceiptCompany c;
    try {
        if (const auto row = shell::CompanyTable(db).first()) {
            const auto t = [&](const char* f) { return row->text(QString::fromLatin1(f)).trimmed(); };
            c.code = t("kodu");
            c.name = row->name();
            // Empty address parts are left out before joining, so a company without a postcode
            // gets no double space.
            QStringList place;
            for (const char* f : {"adres", "posta", "ilce", "il"})
                if (!t(f).isEmpty())
                    place << t(f);
            c.addressLine = place.join(u' ');
            if (!t("tel1").isEmpty())
                c.addressLine += QStringLiteral(" Tel: ") + t("tel1");
            // The nine parts of the workplace's SGK number, as the receipt prints them.
            QStringList parts;
            // Unlike the address, empty parts are kept here: the number always has nine places and
            // eight hyphens, and each part stays in its position.
            for (const char* f : {"sskM", "sskISKOLU", "sskUNITEY", "sskUNITEE", "sskISYERISIRA", "sskILKODU", "sskILCE",
                                  "sskKONTROL", "sskARACI"})
                parts << t(f);
            c.sgkNumber = parts.join(u'-');
            c.taxNumber = t("vergino");
            c.mersis = t("mail");
        }
    } catch (const std::exception&) {
        // A file without its registry copy prints without the rest of the company block.
    }
    // Stands outside the try block so that it also runs after a caught exception. Only code and
    // name have a substitute; the other fields stay empty.
    if (c.code.isEmpty())
        c.code = session().companyCode();
    if (c.name.isEmpty())
        c.name = session().companyName();
    return c;
}

std::unique_ptr<Report> advanceListReport(const std::vector<Row>& rows, const PaymentTotals& totals,
                                          const ReceiptCompany& company, const WorkingPeriod& month, const QString& user)
{
    return listReport(QStringLiteral("TavansF"), rows, totals, company, month, user, pay::advanceDate, pay::advance, "Memo45");
}

std::unique_ptr<Report> leavePayListReport(const std::vector<Row>& rows, const PaymentTotals& totals,
                                           const ReceiptCompany& company, const WorkingPeriod& month, const QString& user)
{
    return listReport(QStringLiteral("TizinucretF"), rows, totals, company, month, user, pay::leaveDate, pay::leaveAmount,
                      "Memo34");
}

std::unique_ptr<Report> advanceReceipt(const Row& advance, const ReceiptCompany& company)
{
    return receipt(QStringLiteral("TavansF"), advance, company, pay::bid, pay::advanceDate, pay::advance);
}

std::unique_ptr<Report> leavePayReceipt(const Row& payment, const ReceiptCompany& company)
{
    // Leave payments are numbered by `leaveId`, where the advance receipt uses `bid`.
    return receipt(QStringLiteral("TizinucretF"), payment, company, pay::leaveId, pay::leaveDate, pay::leaveAmount);
}

void showOrExport(const Report& report, QWidget* parent, const QString& pdf)
{
    // An empty path means preview; `parent` is used only in that case.
    if (pdf.isEmpty())
        report.showPreview(parent);
    else
        report.exportPdf(pdf);
}

} // namespace velmora::accounts
