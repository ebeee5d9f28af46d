/*
 * Fills the workplace grid of a declaration and totals the SGK rows per workplace. readWorkplaces
 * supplies the records, fillWorkplaceRows turns them into columns 0 to 12, and sumWorkplaceRows
 * sets columns 13 to 16. The sequence number in column 10 links the two grids, so the sums have to
 * run after the fill, which clears the grid.
 */
#include "declarations/workplace_rows.h"

#include "common/row_store.h"
#include "declarations/amounts.h"
#include "personnel/definitions_schema.h"

namespace velmora::declarations {

QList<QVariantMap> readWorkplaces(const QSqlDatabase& db)
{
    QList<QVariantMap> out;
    RowStore store(db, workplaceTable());
    for (const Row& r : store.list({}, {Order{QStringLiteral("bid")}}))
        out.append(r.toMap());
    return out;
}

void fillWorkplaceRows(Declaration& d, const QList<QVariantMap>& workplaces)
{
    Grid& g = d.workplaces;
    g.clearData();
    g.setRowCount(static_cast<int>(workplaces.size()) + 3);
    g.clearData();
    int row = g.firstDataRow();
    for (const QVariantMap& w : workplaces) {
        const auto f = [&](const char* name) { return w.value(QString::fromLatin1(name)).toString(); };
        // A skipped workplace leaves no gap, as row moves on just after a write: 5 workplaces with
        // 2 incomplete give 3 filled rows followed by blank ones.
        if (f("sskUNITEY").isEmpty() || f("sskUNITEE").isEmpty() || f("sskISYERISIRA").isEmpty()
            || f("sskILKODU").isEmpty())
            continue;
        // The position in the list is the column number. In column 11 province 34 and district 05
        // give 3405; without a district the cell stays empty.
        const QStringList cells{f("altisyeri3"), f("MuhIsyeriSubeKodu"), f("Ticaret_Sicil_No"),
                                f("Ticaret_Sicil_Mudurlugu").left(4), f("NACE_Faaliyet_Kodu"), f("anaisyeri"),
                                f("Isyeri_Adres_No"), f("Mulkiyet_Durumu"), f("sskUNITEY"), f("sskUNITEE"),
                                f("sskISYERISIRA"),
                                f("sskILCE").isEmpty() ? QString() : f("sskILKODU") + f("sskILCE"), f("sskARACI")};
        for (int c = 0; c < cells.size(); ++c)
            g.setCell(row, c, cells[c]);
        ++row;
    }
}

void sumWorkplaceRows(Declaration& d)
{
    Grid& g = d.workplaces;
    const Grid& s = d.sgk;
    const QString pattern = QStringLiteral("#,###.00");
    for (int r = g.firstDataRow(); r < g.rowCount(); ++r) {
        const QString seq = g.cell(r, 10);
        if (seq.isEmpty())
            continue;
        std::int64_t base = 0, tax = 0, stamp = 0;
        int count = 0;
        for (int sr = s.firstDataRow(); sr < s.rowCount(); ++sr) {
            // Sequence numbers match as exact text, so 0012 and 12 are different workplaces.
            if (s.cell(sr, 6) != seq)
                continue;
            const std::int64_t b = kurusOf(s.cell(sr, 30));
            base += b;
            tax += kurusOf(s.cell(sr, 34));
            stamp += kurusOf(s.cell(sr, 36));
            // Bases of 1000.00, 0.00 and 500.00 give a sum of 1500.00 and a count of 2.
            if (b > 0)
                ++count;
        }
        g.setCell(r, 13, formatKurus(base, pattern));
        g.setCell(r, 14, formatKurus(tax, pattern));
        g.setCell(r, 15, formatKurus(stamp, pattern));
        g.setCell(r, 16, count > 0 ? QString::number(count) : QString());
    }
}

} // namespace velmora::declarations
