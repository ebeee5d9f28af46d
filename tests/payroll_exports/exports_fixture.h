/*
 * Builds the shared data for the payroll export tests on top of FourPersonMonth. Constructing
 * ExportsMonth fills in the personal cards, stores one advance and sets up the PayrollMonth that
 * the sheets, lists and postings take as input. The test fixtures derive from it, call run() in
 * their SetUp and then adjust single payroll rows through setBordro. The remaining helpers read
 * posted movements back in a fixed order and turn amounts into whole kuruş for exact comparison.
 */
#pragma once
// The four-person January 2025 month with what the postings and lists read besides the
// payroll: identity numbers, bank accounts and an advance of 5,000 for P002.
#include "payroll/four_person_month.h"
#include "payroll_exports/payroll_month_rows.h"

#include "common/rounding.h"

namespace velmora::test {

struct ExportsMonth : FourPersonMonth {
    payroll_exports::PayrollMonth month;

    ExportsMonth()
    {
        const struct {
            const char* code;
            const char* identity;
            const char* branch;
            const char* account;
        } cards[] = {
            {"P001", "10000000146", "0123", "12345678901234"},
            {"P002", "20000000282", "0456", "TR330006100519786457841326"},
            {"P003", "30000000318", "0789", "1234"},
            {"P004", "40000000454", "0012", "98765432109876"},
        };
        // Updates by pkod, so the four persons must already be in pers when this constructor body
        // runs; the base class is constructed before it.
        RowStore pers(db, QStringLiteral("pers"));
        for (const auto& c : cards)
            pers.updateWhere(Where(QStringLiteral("pkod"), QString::fromLatin1(c.code)),
                             Row{{QStringLiteral("tckimlik"), QString::fromLatin1(c.identity)},
                                 {QStringLiteral("banka_adi"), QStringLiteral("Ziraat")},
                                 {QStringLiteral("banka_sube_kodu"), QString::fromLatin1(c.branch)},
                                 {QStringLiteral("banka_hesap_no"), QString::fromLatin1(c.account)},
                                 {QStringLiteral("kizlik_soyadi"), QStringLiteral("İlk")}});
        setAdvance(QStringLiteral("P002"), 5000.0);
        month.db = db;
        month.month = WorkingPeriod(2025, 1);
        // Reads through db for the month set one line above, so the two assignments cannot be
        // swapped.
        month.monthName = payroll_exports::PayrollMonth::storedMonthName(db, month.month);
        month.companyName = QStringLiteral("Deneme Tekstil A.Ş.");
    }

    // The person's advance of January (none when 0).
    void setAdvance(const QString& code, double amount)
    {
        // Deletes by person without looking at the month, so a second call replaces the earlier
        // advance instead of adding to it.
        RowStore advances(db, QStringLiteral("avans"));
        advances.removeWhere(Where(QStringLiteral("personel_kodu"), code));
        if (amount > 0)
            advances.insert(Row{{QStringLiteral("personel_kodu"), code},
                                {QStringLiteral("bordro_ay"), QStringLiteral("202501")},
                                {QStringLiteral("bordroyil"), 2025.0},
                                {QStringLiteral("verilen_avans"), amount}});
    }

    // Sets fields of a person's January payroll row.
    void setBordro(const QString& code, const Row& values)
    {
        // An update, not an insert: the January row has to exist already, which is why the
        // fixtures call run() before this.
        RowStore(db, QStringLiteral("bordro"))
            .updateWhere(Where(QStringLiteral("personel_kodu"), code).and_(QStringLiteral("bordro_ay"), QStringLiteral("202501")),
                         values);
    }

    // Sorted by person code, so with one row per person index 0 is P001 and index 1 is P002. The
    // database is a parameter so that another company's file can be read the same way.
    std::vector<Row> cari(const QSqlDatabase& file, qint64 marker) const
    {
        return RowStore(file, QStringLiteral("perscari"))
            .list(Where(QStringLiteral("bordroid"), marker), {Order{QStringLiteral("personel_kodu")}});
    }
};

inline qint64 kurusOf(const Row& r, const char* field) { return toKurus(r.number(QString::fromLatin1(field))); }

} // namespace velmora::test
