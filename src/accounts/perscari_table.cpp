/*
 * Declares the current-account table perscari, built once on first use, and registers it for
 * company files together with the payment tables.
 */
#include "accounts/perscari_table.h"

#include "accounts/payment_tables.h"

namespace velmora::accounts {

const TableDef& perscariTable()
{
    static const TableDef t = [] {
        using namespace cari;
        TableDef d{table,
                   {col::autoKey(bid), col::text(code, 30), col::text(name, 30), col::text(workplace, 30),
                    col::text(department, 30), col::text(duty, 30), col::text(month, 30), col::real(year),
                    col::dateTime(date), col::money(debit), col::money(credit), col::text(currency, 10),
                    col::text(kind, 30), col::text(description, 50), col::integer(marker), col::integer(advanceId),
                    col::integer(hourlyId), col::integer(reservedId), col::text(note, 50)}};
        d.indexes.push_back(IndexDef{{code}, false, {}});
        // The month leads because AccountPoster reads and deletes a source's movements month by
        // month, adding the person when it deletes by code.
        d.indexes.push_back(IndexDef{{month, code, marker}, false, {}});
        // Correcting or deleting an advance looks up its movement by advance id whatever the
        // month, which the index above cannot serve.
        d.indexes.push_back(IndexDef{{advanceId}, false, {}});
        return d;
    }();
    return t;
}

void registerAccountTables()
{
    SchemaRegistry::instance().add(DbKind::Company, perscariTable());
    // The payments the payroll reads live beside the accounts.
    registerPaymentTables();
}

} // namespace velmora::accounts
