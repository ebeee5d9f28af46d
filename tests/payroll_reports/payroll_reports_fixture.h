/*
 * Builds a company database on top of FourPersonMonth, ready for a payroll print to be made from
 * it. The constructor writes the law numbers, the company row and the two workplaces first and
 * runs the payroll last. monthPrintSettings then turns a built month into the settings a print
 * takes, with the minimum wage and the incentive points both read from statutoryParams for the
 * same month. The two manufacturing setters change the stored sector of a month that is already
 * built.
 */
#pragma once
// The four-person January 2025 month with what the prints read besides the payroll rows: the
// company's row, the two workplaces and P001–P003 under law "05510".
#include "payroll/four_person_month.h"
#include "payroll_reports/month_totals.h"
#include "payroll_reports/payroll_prints.h"
#include "personnel/definitions_schema.h"
#include "rates/payroll_params.h"
#include "shell/company_registry.h"

namespace velmora::test {

struct PrintMonth : FourPersonMonth {
    // With run false the month is left without payroll rows, which is what the print of an empty
    // month starts from.
    explicit PrintMonth(bool run = true, int month = 1)
    {
        // The tables are registered before ensureSchema, and both come before the insert into
        // firmalar.
        shell::registerCompanyTables();
        ensureSchema(db, DbKind::Company);
        RowStore(db, pers::table).updateWhere(Where(QStringLiteral("pkod"), Cmp::Ne, QStringLiteral("P004")),
                                              Row{{pers::kanunNo, QStringLiteral("05510")}});
        RowStore(db, QStringLiteral("firmalar"))
            .insert(Row{{QStringLiteral("kodu"), QStringLiteral("F1")},
                        {QStringLiteral("firmaadi"), QStringLiteral("Örnek Tekstil A.Ş.")},
                        {QStringLiteral("adres"), QStringLiteral("Atatürk Cad. 5")},
                        {QStringLiteral("ilce"), QStringLiteral("Osmangazi")},
                        {QStringLiteral("il"), QStringLiteral("Bursa")},
                        {QStringLiteral("vergino"), QStringLiteral("1234567890")},
                        {QStringLiteral("mail"), QStringLiteral("0123456789000015")},
                        {QStringLiteral("sskM"), QStringLiteral("2")},
                        {QStringLiteral("sskISKOLU"), QStringLiteral("1392")},
                        {QStringLiteral("veriyolu"), QStringLiteral("Hazırlayan Kişi")},
                        {QStringLiteral("web"), QStringLiteral("Onaylayan Kişi")},
                        {QStringLiteral("imalat"), QStringLiteral("H")}});
        addWorkplace(QStringLiteral("Merkez"), QStringLiteral("Sanayi Sok. 1"), QStringLiteral("Nilüfer / Bursa"),
                     QStringLiteral("21392010101234561601099"));
        addWorkplace(QStringLiteral("Şube"), QStringLiteral("Çarşı Cad. 9"), QStringLiteral("Yıldırım / Bursa"),
                     QStringLiteral("21392010105555561601099"));
        // The parameter hides the inherited function of the same name, so the call needs this->.
        if (run)
            this->run(month);
    }

    void addWorkplace(const QString& name, const QString& address, const QString& address2, const QString& sskno,
                      const QString& manufacturing = {})
    {
        RowStore(db, defs::workplaces)
            .insert(Row{{QStringLiteral("anaisyeri"), name},
                        {QStringLiteral("Adres"), address},
                        {QStringLiteral("Adres2"), address2},
                        {QStringLiteral("sskno"), sskno},
                        {QStringLiteral("imalat"), manufacturing}});
    }
    void setCompanyManufacturing(bool on)
    {
        // There is no WHERE: every company row changes, and the fixture inserts one.
        exec(db, QStringLiteral("UPDATE firmalar SET imalat = ?"), {on ? QStringLiteral("E") : QStringLiteral("H")});
    }
    void setWorkplaceManufacturing(const QString& name, const QString& choice)
    {
        // A name that matches no workplace updates no row and raises no SQL error, so it must be
        // spelled as it was given to addWorkplace.
        exec(db, QStringLiteral("UPDATE isyeri SET imalat = ? WHERE anaisyeri = ?"), {choice, name});
    }
};

inline PayrollParams statutoryParams(int year, int month)
{
    // ASSERT_ macros cannot be used in a function that returns a value. A month without parameters
    // therefore records a failure and goes on with default ones, rather than dereferencing an
    // empty optional.
    auto p = PayrollParams::statutory(WorkingPeriod(year, month));
    EXPECT_TRUE(p.has_value());
    return p ? *p : PayrollParams{};
}

// The print settings of a month of the fixture, as the report tab gives them.
inline payroll_reports::PrintSettings monthPrintSettings(const PrintMonth& m, const WorkingPeriod& month = WorkingPeriod(2025, 1))
{
    payroll_reports::PrintSettings s;
    s.db = m.db;
    // Must equal the kodu of the company row inserted by the constructor.
    s.companyCode = QStringLiteral("F1");
    s.month = month;
    // Fixed, so that a printed date does not depend on the day the tests run.
    s.reportDate = QDate(2025, 2, 3);
    const PayrollParams p = statutoryParams(month.year(), month.month());
    s.minimumWage = p.asgariucret;
    s.points = payroll_reports::incentivePoints(p);
    return s;
}

} // namespace velmora::test
