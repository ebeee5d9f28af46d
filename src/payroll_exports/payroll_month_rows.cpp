/*
 * Reads one payroll month in two ways: collected as rows for the postings, or handed on one row at
 * a time for the sheets. Both build the same filter from the restriction and the month and sort by
 * `personel_kodu`, so a posting and a sheet agree on the persons and their order. Computed figures
 * are worked out from a row's stored columns on request, and fields of the personnel card come
 * from a separate map keyed by code.
 */
#include "payroll_exports/payroll_month_rows.h"

#include "common/database.h"
#include "payroll_exports/sheet_columns.h"
#include "personnel/pers_schema.h"
#include "shell/working_year.h"

namespace velmora::payroll_exports {

namespace {
const QString kBordro = QStringLiteral("bordro");
double n(const SheetRow& r, const char* f) { return r.number(QString::fromLatin1(f)); }
} // namespace

QString PayrollMonth::storedMonthName(const QSqlDatabase& db, const WorkingPeriod& month)
{
    try {
        // A row with an empty name is treated like a missing row: both fall through to the
        // calendar name.
        if (const auto row = shell::WorkingYear(db).month(month); row && !row->name.isEmpty())
            return row->name;
    } catch (const DbError&) {
        // A file without the working-year table: the calendar name.
    }
    return month.monthName();
}

std::vector<Row> monthRows(const PayrollMonth& m)
{
    return RowStore(m.db, kBordro).list(m.restriction.where(m.month), {Order{QStringLiteral("personel_kodu")}});
}

void readMonthRows(const PayrollMonth& m, const QStringList& columns, const std::function<void(const SheetRow&)>& onRow)
{
    const RowStore store(m.db, kBordro);
    const RowColumns& table = *store.columns();
    const Where where = m.restriction.where(m.month);
    const std::vector<Order> order{Order{QStringLiteral("personel_kodu")}};
    if (columns.isEmpty()) { // every column in the table's order, so a sheet may name any
        QStringList names;
        for (const QString& name : table.names())
            names << name;
        store.read(names, where, order, [&](const ColumnReader& r) {
            // No place map is needed here: the columns are read in the table's own order.
            onRow(SheetRow(r, table, nullptr));
            return true;
        });
        return;
    }
    QHash<QString, int> places;
    QStringList read;
    // Places count only the columns really read. Asked for `net_ucret`, an unknown name and
    // `kes1`, the loop reads two columns and maps `net_ucret` to 0 and `kes1` to 1.
    for (const QString& name : columns) {
        if (table.find(name) < 0) // not a column of the table: reads as empty
            continue;
        places.insert(name, int(read.size()));
        read << name;
    }
    // A sheet of no stored column still has its rows.
    if (read.isEmpty())
        read << QStringLiteral("personel_kodu");
    store.read(read, where, order, [&](const ColumnReader& r) {
        onRow(SheetRow(r, table, &places));
        return true;
    });
}

bool isComputedField(const QString& field)
{
    static const QStringList names{QStringLiteral("net_ve_agi_toplami"), QStringLiteral("netagidahil"),
                                   QStringLiteral("ToplamGVMatrah"), QStringLiteral("Asgari_Istisna_Kumulatif")};
    return names.contains(field);
}

double computedField(const SheetRow& r, const QString& field)
{
    // Example: net 20000, `agi_gelir_vergisi` 500, advance 3000, `bes_tutar` 600 and no
    // enforcement give 20500 here, and 20500 - 3600 = 16900 for `netagidahil` below.
    if (field == QLatin1String("net_ve_agi_toplami"))
        return n(r, "net_hakedis") + n(r, "agi_gelir_vergisi");
    if (field == QLatin1String("netagidahil"))
        return n(r, "net_hakedis") + n(r, "agi_gelir_vergisi") -
               (n(r, "avans_kesintisi") + n(r, "kes1") + n(r, "kes2") + n(r, "bes_tutar"));
    if (field == QLatin1String("ToplamGVMatrah"))
        return n(r, "onceki_aylarGVmatrahi") + n(r, "gv_matrahi") + n(r, "ozel_indirim");
    if (field == QLatin1String("Asgari_Istisna_Kumulatif"))
        return n(r, "ozel_indirim") + n(r, "onceki_aylarNETtoplami");
    // A name outside the four gives 0 without an error, so callers ask isComputedField first; a
    // name added there needs its formula here.
    return 0;
}

double fieldNumber(const SheetRow& row, const QString& field)
{
    // The computed names are tested first, so they never reach the lookup of a stored column.
    return isComputedField(field) ? computedField(row, field) : row.number(field);
}

QHash<QString, CardFields> cardFields(const QSqlDatabase& db)
{
    QHash<QString, CardFields> out;
    // Fixed names only; nothing from outside reaches the text.
    QSqlQuery q = exec(db, QStringLiteral("SELECT pkod, kullanici, aciklama, giris_tarihi, cikis_tarihi FROM %1")
                               .arg(tableName(db, pers::table)));
    while (q.next()) {
        const QString code = q.value(0).toString();
        if (out.contains(code))
            continue; // the first card of a code, as a search by code finds it
        out.insert(code, CardFields{q.value(1).toString(), q.value(2).toString(), dateFrom(q.value(3)), dateFrom(q.value(4))});
    }
    return out;
}

QString periodCaption(const PayrollMonth& m)
{
    return m.monthName + u'/' + QString::number(m.month.year());
}

} // namespace velmora::payroll_exports
