#pragma once
#include "accounts/payments.h"
#include "accounts_fixture.h"
#include "shell/company_registry.h"
#include "shell/working_year.h"

namespace velmora::test {

// The accounts fixture with the working year 2024 (March the working month) and the
// payment tables.
struct PaymentsFixture : AccountsFixture {
    WorkingPeriod march{2024, 3};

    void SetUp() override
    {
        shell::WorkingYear::registerTables();
        shell::registerCompanyTables();
        AccountsFixture::SetUp();
        shell::WorkingYear(db).addMissingMonths(2024);
    }
    // The company file's own registry row, as the receipts print it.
    void companyRow()
    {
        shell::CompanyRow c;
        const std::pair<const char*, const char*> fields[] = {
            {"kodu", "F1"}, {"firmaadi", "Deneme Ltd."}, {"adres", "Cumhuriyet Cad. 5"}, {"ilce", "Çankaya"}, {"il", "Ankara"},
            {"tel1", "312 000 00 00"}, {"vergino", "1234567890"}, {"mail", "0123456789012345"}, {"sskM", "4"},
            {"sskISKOLU", "1234"}, {"sskUNITEY", "01"}, {"sskUNITEE", "02"}, {"sskISYERISIRA", "1234567"},
            {"sskILKODU", "006"}, {"sskILCE", "01"}, {"sskKONTROL", "12"}, {"sskARACI", "000"}};
        for (const auto& [k, v] : fields)
            c.set(QString::fromLatin1(k), QString::fromUtf8(v));
        shell::CompanyTable(db).insert(c);
    }
    void lock(const WorkingPeriod& p) { shell::WorkingYear(db).setClosed(p, true); }

    // The person's card, when the file has none: a payment is saved only for a person on file.
    void onFile(const QString& code)
    {
        if (!RowStore(db, pers::table).exists(Where(QStringLiteral("pkod"), code)))
            person(code, code + QStringLiteral(" Ad"), QStringLiteral("Soyad"));
    }
    // An advance of March as the window saves it.
    qint64 advance(const QString& code, double amount, qint64 recordNo = 0)
    {
        onFile(code);
        Row r{{accounts::pay::code, code}, {accounts::pay::firstName, code + QStringLiteral(" Ad")},
              {accounts::pay::surname, QStringLiteral("Soyad")}, {accounts::pay::wage, 20000.0},
              {accounts::pay::advance, amount}, {accounts::pay::advanceDate, QDateTime(QDate(2024, 3, 10), QTime(0, 0))},
              {accounts::pay::note, QStringLiteral("Mart Ayı Avans Ödemesi")}};
        return accounts::AdvanceStore(db).save(r, recordNo, march).key;
    }
    int movements() { return count(QStringLiteral("SELECT count(*) FROM perscari")); }
};

} // namespace velmora::test
