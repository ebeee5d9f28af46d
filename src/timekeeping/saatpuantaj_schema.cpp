/*
 * Defines the table of the hourly sheet, with one row per person and month, and registers it for
 * the company database together with the code that depends on it. The definition is built once and
 * shared by the registration and the store's queries, so column names used elsewhere must match
 * the ones given here.
 */
#include "timekeeping/saatpuantaj_schema.h"
#include "timekeeping/hourly_store.h"
#include "timekeeping/sheet_feeds.h"

namespace velmora::timekeeping {

// Built on the first call and kept for the rest of the program, so callers may hold the reference.
const TableDef& saatpuantajTable()
{
    static const TableDef t = [] {
        using namespace velmora::col;
        const auto s = [](const char* n) { return QString::fromLatin1(n); };
        TableDef d;
        d.name = kHourlyTable;
        d.columns = {autoKey(s("pid")), text(s("bordro_ay"), 10), text(s("personel_kodu"), 30), integer(s("perno")),
                     text(s("ad_soyad"), 50), text(s("bolumu"), 30), text(s("gorevi"), 30), text(s("isyeri"), 30),
                     integer(s("gun"))};
        // The table has 31 columns for normal hours, g1 to g31, and then 31 for overtime, g1ns to
        // g31ns, whatever the length of the month. In a month of 30 days, g31 and g31ns have no
        // day to hold.
        for (int day = 1; day <= 31; ++day)
            d.columns.push_back(real(QStringLiteral("g%1").arg(day)));
        for (int day = 1; day <= 31; ++day)
            d.columns.push_back(real(QStringLiteral("g%1ns").arg(day)));
        for (const char* n : {"ncarpan", "hcarpan", "ntoplam", "htoplam", "gtoplam", "fncarpan", "fhcarpan", "fntoplam",
                              "fhtoplam", "fgtoplam", "mtoplam", "fmtoplam"})
            d.columns.push_back(real(s(n)));
        d.columns.push_back(text(s("aciklama"), 30));
        for (const char* n : {"sucret", "nmucret", "hmucret", "mucret", "fnmucret", "fhmucret", "fmucret", "tmucret"})
            d.columns.push_back(money(s(n)));
        d.columns.push_back(integer(s("aydakigun")));
        d.columns.push_back(real(s("calismasaati")));
        d.columns.push_back(money(s("aydakimaasi")));
        d.columns.push_back(integer(s("cariid")));
        d.columns.push_back(integer(s("bordroid")));
        d.columns.push_back(text(s("paracinsi"), 10));
        // The save finds a person's row of a month by this pair.
        d.uniques.push_back({s("bordro_ay"), s("personel_kodu")});
        return d;
    }();
    return t;
}

// Adds the definition, then the handler that removes postings on a bulk delete and the reader of
// the hourly figures, so one call at start-up sets up the whole table.
void registerHourlySheetTable()
{
    SchemaRegistry::instance().add(DbKind::Company, saatpuantajTable());
    registerHourlyDeleteFollowers();
    registerHourlyFiguresReader();
}

} // namespace velmora::timekeeping
