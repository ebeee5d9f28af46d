/*
 * Builds a throwaway company file for the ending document tests and reads back what the items
 * leave behind. A test makes an EndingFile, adds a person and payroll rows, passes the row from
 * addPerson to input(), and hands the result to an item. The input carries the fixture's own
 * database, so stored() sees what the item wrote, while memoText reads what it would print. The
 * prompter member has to be given its answers before an item that asks is run.
 */
#pragma once
// A company file with one leaving person and the documents tab's input for the ending
// documents (severance, notice, release, termination letters).
#include "attendance/aypuantaj_schema.h"
#include "common/database.h"
#include "common/prompter.h"
#include "common/row_store.h"
#include "documents/ending_documents.h"
#include "payroll/bordro_schema.h"
#include "personnel/definitions_schema.h"
#include "personnel/pers_schema.h"
#include "rates/payroll_params.h"
#include "reporting/report.h"

#include <QTemporaryDir>
#include <memory>

namespace velmora::test {

// Member order matters, because destruction runs backwards: the database handle and the file go
// before the temporary directory that holds them.
struct EndingFile {
    QTemporaryDir dir;
    std::unique_ptr<ScopedDatabase> file;
    QSqlDatabase db;
    ScopedScriptedPrompter prompts;

    EndingFile()
    {
        // The tables are registered before the file is opened, as the insert right after opening
        // needs its table to be there.
        registerPersonnelTables();
        registerPersonnelDefinitionTables();
        attendance::registerAttendanceTables();
        payroll::registerBordroTable();
        file = std::make_unique<ScopedDatabase>(dir.filePath(QStringLiteral("F1.db")), DbKind::Company, OpenMode::CreateIfMissing);
        db = file->db();
        // The name matches the isyeri field of the plain card. The number and address differ from
        // those in company(), so a test can tell which of the two was printed.
        RowStore(db, QStringLiteral("isyeri"))
            .insert(Row{{QStringLiteral("anaisyeri"), QStringLiteral("Şube")},
                        {QStringLiteral("altisyeri1"), QStringLiteral("2 1234 01 01 1234567 034 01")},
                        {QStringLiteral("altisyeri2"), QStringLiteral("Sanayi Cad. 5")},
                        {QStringLiteral("altisyeri3"), QStringLiteral("Kartal / İstanbul")},
                        {QStringLiteral("aciklama"), QStringLiteral("55-000")}});
    }

    // A person with the given fields on top of a plain card; returns the stored row.
    Row addPerson(const QString& pkod, std::initializer_list<std::pair<QString, QVariant>> extra)
    {
        Row r{{QStringLiteral("pkod"), pkod},
              {QStringLiteral("adi"), QStringLiteral("Ayşe")},
              {QStringLiteral("soyadi"), QStringLiteral("Yılmaz")},
              {QStringLiteral("tckimlik"), QStringLiteral("12345678901")},
              {QStringLiteral("isyeri"), QStringLiteral("Şube")},
              {QStringLiteral("bosnot3"), QStringLiteral("H")}};
        // The extras are set last, so they win over the plain card: a test that passes "D" for
        // bosnot3 replaces the "H".
        for (const auto& [k, v] : extra)
            r.set(k, v);
        RowStore store(db, pers::table);
        const qint64 pid = store.insert(r);
        // The row is read back rather than returned as built, so it carries the pid that stored()
        // needs.
        return *store.load(pid);
    }

    // The month is text of year and month, such as "202406"; its first four characters give the
    // year 2024.
    void addPayroll(const QString& pkod, const QString& month, std::initializer_list<std::pair<QString, QVariant>> extra)
    {
        Row r{{QStringLiteral("personel_kodu"), pkod}, {QStringLiteral("bordro_ay"), month},
              {QStringLiteral("bordroyil"), month.left(4).toInt()}};
        for (const auto& [k, v] : extra)
            r.set(k, v);
        RowStore(db, QStringLiteral("bordro")).insert(r);
    }

    static Row company()
    {
        return Row{{QStringLiteral("firmaadi"), QStringLiteral("Deneme Tekstil A.Ş.")},
                   {QStringLiteral("adres"), QStringLiteral("Atatürk Cad. 1")},
                   {QStringLiteral("ilce"), QStringLiteral("Çankaya")},
                   {QStringLiteral("il"), QStringLiteral("Ankara")},
                   {QStringLiteral("vergino"), QStringLiteral("1234567890")},
                   {QStringLiteral("mail"), QStringLiteral("0123456789000015")},
                   {QStringLiteral("sskM"), QStringLiteral("2")},
                   {QStringLiteral("sskISKOLU"), QStringLiteral("1234")},
                   {QStringLiteral("sskUNITEY"), QStringLiteral("01")},
                   {QStringLiteral("sskUNITEE"), QStringLiteral("01")},
                   {QStringLiteral("sskISYERISIRA"), QStringLiteral("1234567")},
                   {QStringLiteral("sskILKODU"), QStringLiteral("006")},
                   {QStringLiteral("sskILCE"), QStringLiteral("01")},
                   {QStringLiteral("sskKONTROL"), QStringLiteral("55")},
                   {QStringLiteral("sskARACI"), QStringLiteral("000")}};
    }

    // The tab's input for a person; rates from the shipped files, else a row whose ceiling
    // stands above every wage of the tests.
    documents::EndingDocumentInput input(const Row& person, const QDate& documentDate = QDate(2025, 1, 31)) const
    {
        documents::EndingDocumentInput in;
        in.db = db;
        in.person = person;
        in.company = company();
        in.documentDate = documentDate;
        // A test can put its own function here, for example one that returns a failure instead of
        // rates.
        in.rates = [](const WorkingPeriod& m) -> rates::MonthParams {
            if (auto p = PayrollParams::statutory(m))
                return *p;
            PayrollParams p;
            p.period = m;
            p.kidemtavan = 1'000'000;
            // Rates are per thousand: 14,000 × 7.59 / 1000 = 106.26.
            p.ktdv = 7.59;
            p.dv = 7.59;
            return p;
        };
        return in;
    }

    // Reads the file afresh by pid, so changes made only to a row in memory do not show. The row
    // passed in must come from addPerson.
    Row stored(const Row& person) const { return *RowStore(db, pers::table).load(person.integer(QStringLiteral("pid"))); }
};

// The printed text of a named memo on the first page; "<none>" when it is not there.
inline QString memoText(const reporting::Report& report, const QString& name)
{
    const auto doc = report.prepare();
    for (const auto& band : doc.pages.at(0).bands)
        for (const auto& item : band.items)
            if (item.name == name)
                return item.text;
    return QStringLiteral("<none>");
}

} // namespace velmora::test
