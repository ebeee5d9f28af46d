/*
 * Finds where a person has worked by looking up the identity number in the file of each registered
 * company, and shows the periods in one message. PersonelBul runs the chain: registry list,
 * search, text, prompt. Companies that cannot be read are collected apart from the records.
 */
#include "personnel/person_search.h"

#include "common/database.h"
#include "common/prompter.h"

#include <QFileInfo>
#include <QLocale>
#include <QSqlQuery>

namespace velmora {

QList<RegisteredCompany> registeredCompanies(const QSqlDatabase& genel)
{
    QSqlQuery q = exec(genel, QStringLiteral("SELECT kodu, firmaadi FROM firmalar ORDER BY kodu"));
    QList<RegisteredCompany> out;
    while (q.next())
        out.push_back({q.value(0).toString(), q.value(1).toString()});
    return out;
}

WorkRecordSearch searchWorkRecords(const QString& identityNumber, const QList<RegisteredCompany>& companies)
{
    WorkRecordSearch out;
    // A text this short is taken as no number, so no company file is opened for it.
    if (identityNumber.size() <= 5)
        return out;
    for (const auto& company : companies) {
        // Caught inside the loop, so a file that fails costs only its own company and the search
        // goes on.
        try {
            // companyDbPath refuses a malformed code, so no registry text can point elsewhere.
            const QString path = companyDbPath(company.code);
            if (!QFileInfo(path).isFile()) {
                out.skippedCompanies << company.code;
                continue;
            }
            // Opened for one turn of the loop, so the companies' files are not all held open
            // together.
            ScopedDatabase file(path);
            QSqlQuery q = exec(file.db(),
                               QStringLiteral("SELECT giris_tarihi, cikis_tarihi FROM pers WHERE tckimlik = ? ORDER BY pid"),
                               {identityNumber});
            while (q.next())
                out.records.push_back({company.code, company.name, dateFrom(q.value(0)), dateFrom(q.value(1))});
        } catch (const DbError&) {
            // Records read before the failure stay in the result, so a company can be in both
            // lists.
            out.skippedCompanies << company.code;
        }
    }
    return out;
}

QString workRecordMessage(const QString& identityNumber, const QList<WorkRecord>& records)
{
    QString result;
    const QString format = QLocale(QLocale::Turkish).dateFormat(QLocale::ShortFormat);
    for (const auto& r : records)
        result += r.companyCode + QLatin1Char('-') + r.companyName + QStringLiteral("'de ") + r.hired.toString(format) +
                  QStringLiteral(" - ") + (r.left.isValid() ? r.left.toString(format) : QString()) +
                  QStringLiteral(",\n");
    // The fixed text of one record is already longer than this, so only an empty list of records
    // gives no message.
    if (result.size() <= 5)
        return {};
    return identityNumber + QStringLiteral(" TC Numaralı Personel,\n\n") + result + QStringLiteral("\nArası çalışmıştır.");
}

void PersonelBul(const QString& identityNumber, const QSqlDatabase& genel)
{
    // Checked here as well, so the registry is not read in vain.
    if (identityNumber.size() <= 5)
        return;
    const auto found = searchWorkRecords(identityNumber, registeredCompanies(genel));
    const QString text = workRecordMessage(identityNumber, found.records);
    if (!text.isEmpty())
        prompter().info(text);
}

} // namespace velmora
