/*
 * Builds the column layouts of three payment tables, each on the first call of its accessor, and
 * enters them in the schema registry as tables of company files. Each accessor fills a
 * function-local static from a lambda that lists the columns and then adds the shared index, and
 * returns a reference that stays valid until the program ends. The registration step goes through
 * the same accessors, so the registry and direct callers work from one definition.
 */
#include "accounts/payment_tables.h"

namespace velmora::accounts {

namespace {
// Every row is read by person and month (the payroll's lookups).
void personMonthIndex(TableDef& d)
{
    // The month comes first, so a lookup by month alone can use the index as well as one by month
    // and person.
    d.indexes.push_back(IndexDef{{pay::month, pay::code}, false, {}});
}
} // namespace

const TableDef& avansTable()
{
    static const TableDef t = [] {
        using namespace pay;
        // `not` holds the default description "<month> Ayı Avans Ödemesi" (25 characters in
        // August), so it is wider than the 16 the old dataset declared.
        TableDef d{advances,
                   {col::autoKey(bid), col::integer(year), col::text(month, 30), col::text(code, 20),
                    col::text(firstName, 20), col::text(surname, 20), col::money(wage), col::money(advance),
                    col::dateTime(hired), col::dateTime(advanceDate), col::text(kind, 16), col::text(note, 50)}};
        personMonthIndex(d);
        return d;
    }();
    return t;
}

const TableDef& biremekTable()
{
    static const TableDef t = [] {
        using namespace pay;
        // Month and note are narrower here than in the advance table (10 and 16 against 30 and
        // 50), so a text that fits there need not fit here.
        TableDef d{insurance,
                   {col::autoKey(bid), col::integer(year), col::text(month, 10), col::text(code, 20),
                    col::text(firstName, 20), col::text(surname, 20), col::text(pensionFirm, 30),
                    col::text(receiptText, 50), col::dateTime(paidOn), col::money(wage), col::money(pension),
                    col::text(insuranceFirm, 30), col::money(insuranceAmount), col::dateTime(hired),
                    col::text(kind, 16), col::text(note, 16)}};
        personMonthIndex(d);
        return d;
    }();
    return t;
}

const TableDef& izinucretiTable()
{
    static const TableDef t = [] {
        using namespace pay;
        // The last five columns have no constant in the pay namespace, so renaming one means
        // changing its literal by hand wherever it is repeated.
        TableDef d{leavePay,
                   {col::autoKey(leaveId), col::integer(year), col::text(month, 10), col::money(wage),
                    col::integer(days), col::money(leaveAmount), col::dateTime(hired), col::dateTime(leaveDate),
                    col::text(kind, 16), col::text(note, 50), col::text(code, 20), col::text(firstName, 20),
                    col::text(surname, 20), col::integer(QStringLiteral("topcalyil")),
                    col::integer(QStringLiteral("toplamizinhakedis")), col::integer(QStringLiteral("kullanizintop")),
                    col::integer(QStringLiteral("kalanizin")), col::integer(QStringLiteral("buyilaaitizin"))}};
        personMonthIndex(d);
        return d;
    }();
    return t;
}

void registerPaymentTables()
{
    auto& reg = SchemaRegistry::instance();
    reg.add(DbKind::Company, avansTable());
    reg.add(DbKind::Company, biremekTable());
    reg.add(DbKind::Company, izinucretiTable());
}

} // namespace velmora::accounts
