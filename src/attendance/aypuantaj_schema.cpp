/*
 * Builds the company file's two attendance tables and the field lists that move a SheetRow in and
 * out of one of them. A single static list pairs each column definition with the row member it
 * fills; the full field list, the shorter list used for saving and the table definition are all
 * derived from it, so they cannot drift apart. The second table, for deleted rows, is written out
 * by hand. Registration hands both definitions to the schema registry and then adds the rules for
 * deletes.
 */
#include "attendance/aypuantaj_schema.h"
#include "attendance/sheet_postings.h"
#include "personnel/personnel_saver.h"

namespace velmora::attendance {

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference. A new column needs its member in SheetRow and one entry here; it then reaches the
// table, the loading and also the save, unless savedFields names it as left out.
const std::vector<SheetColumn>& sheetColumns()
{
    using namespace velmora::col;
    using R = SheetRow;
    // Column names go through Latin-1, so they must stay free of Turkish letters outside that set,
    // such as ş or ğ.
    auto s = [](const char* n) { return QString::fromLatin1(n); };
    static const std::vector<SheetColumn> columns{
        {autoKey(s("pid")), &R::pid},
        {text(s("bordro_ay"), 10), &R::bordro_ay},
        {text(s("personel_kodu"), 20), &R::personel_kodu},
        {integer(s("perno")), &R::perno},
        {integer(s("gun")), &R::gun},
        {money(s("ncarpan")), &R::ncarpan},
        {money(s("hcarpan")), &R::hcarpan},
        {money(s("ntoplam")), &R::ntoplam},
        {money(s("htoplam")), &R::htoplam},
        {money(s("gtoplam")), &R::gtoplam},
        {text(s("aciklama"), 30), &R::aciklama},
        {money(s("gucret")), &R::gucret},
        {money(s("nmucret")), &R::nmucret},
        {money(s("hmucret")), &R::hmucret},
        {money(s("tmucret")), &R::tmucret},
        {integer(s("aydakigun")), &R::aydakigun},
        {money(s("calismasaati")), &R::calismasaati},
        {money(s("aydakimaasi")), &R::aydakimaasi},
        {integer(s("ucizinli")), &R::ucizinli},
        {integer(s("ucretsizizin")), &R::ucretsizizin},
        {text(s("eksikgunnedeni"), 3), &R::eksikgunnedeni},
        {integer(s("normal_gun")), &R::normal_gun},
        {money(s("normal_ucret")), &R::normal_ucret},
        {integer(s("tatil_gun")), &R::tatil_gun},
        {money(s("tatil_ucret")), &R::tatil_ucret},
        {integer(s("toplam_gun")), &R::toplam_gun},
        {money(s("toplam_ucret")), &R::toplam_ucret},
        {integer(s("sgk_gun")), &R::sgk_gun},
        {money(s("ikramiye")), &R::ikramiye},
        {money(s("ilaveucret")), &R::ilaveucret},
        {money(s("isriski")), &R::isriski},
        {money(s("aileyardimi")), &R::aileyardimi},
        {money(s("yolparasi")), &R::yolparasi},
        {money(s("yakacakparasi")), &R::yakacakparasi},
        {money(s("cocukyardimi")), &R::cocukyardimi},
        {money(s("yemekparasi")), &R::yemekparasi},
        {money(s("saatucreti")), &R::saatucreti},
        {integer(s("normal_mesai_saat")), &R::normal_mesai_saat},
        {integer(s("tatil_mesai_saat")), &R::tatil_mesai_saat},
        {real(s("kidem_tazminati")), &R::kidem_tazminati},
        {real(s("ihbar_tazminati")), &R::ihbar_tazminati},
        {real(s("ucretten_kesinti_saat")), &R::ucretten_kesinti_saat},
        {real(s("ucretten_kesinti_tutar")), &R::ucretten_kesinti_tutar},
        {text(s("ucret_bruttenmi"), 1), &R::ucret_bruttenmi},
        {text(s("ucret_kaynagi"), 4), &R::ucret_kaynagi},
        {money(s("kart_ucreti")), &R::kart_ucreti},
        {text(s("kart_ucret_turu"), 1), &R::kart_ucret_turu},
        {text(s("kaynak_gunleri"), 120), &R::kaynak_gunleri},
        {text(s("saatlik_puantaj"), 250), &R::saatlik_puantaj},
    };
    return columns;
}

const std::vector<Field<SheetRow>>& sheetFields()
{
    // Built once from sheetColumns and in its order; a later call only returns the reference.
    static const std::vector<Field<SheetRow>> fields = [] {
        std::vector<Field<SheetRow>> out;
        for (const SheetColumn& c : sheetColumns())
            out.emplace_back(c.column.name, c.member);
        return out;
    }();
    return fields;
}

const std::vector<Field<SheetRow>>& savedFields()
{
    static const std::vector<Field<SheetRow>> fields = [] {
        // Names are compared exactly, case included: one misspelt here matches no column, and that
        // column would be saved. With 49 columns and these 11 left out, 38 are written. Code that
        // compares rows through savedFields does not see a change in a column named here.
        static const QStringList untouched{
            QStringLiteral("pid"), QStringLiteral("perno"), QStringLiteral("gtoplam"), QStringLiteral("aydakigun"),
            QStringLiteral("calismasaati"), QStringLiteral("aydakimaasi"), QStringLiteral("tatil_ucret"),
            QStringLiteral("sgk_gun"), QStringLiteral("cocukyardimi"), QStringLiteral("kidem_tazminati"),
            QStringLiteral("ihbar_tazminati")};
        std::vector<Field<SheetRow>> out;
        for (const SheetColumn& c : sheetColumns())
            if (!untouched.contains(c.column.name))
                out.emplace_back(c.column.name, c.member);
        return out;
    }();
    return fields;
}

// The definition is made anew on each call and returned by value, so a caller changing its copy
// does not touch the shared column list.
TableDef aypuantajTable()
{
    TableDef t;
    t.name = kTable;
    for (const SheetColumn& c : sheetColumns())
        t.columns.push_back(c.column);
    // The save finds a person's row of a month by this pair; a second row would be paid twice.
    t.uniques.push_back({QStringLiteral("bordro_ay"), QStringLiteral("personel_kodu")});
    return t;
}

TableDef deletedSheetRowsTable()
{
    TableDef t;
    t.name = kDeletedRowsTable;
    // The person code and month have the same widths as in the sheet's table, so a pair that fits
    // there fits here too.
    t.columns = {velmora::col::autoKey(QStringLiteral("sid")), velmora::col::text(QStringLiteral("bordro_ay"), 10),
                 velmora::col::text(QStringLiteral("personel_kodu"), 20), velmora::col::text(QStringLiteral("aciklama"), 30)};
    // One mark per person and month: deleting the same row again must find the mark already there
    // instead of adding a second.
    t.uniques.push_back({QStringLiteral("bordro_ay"), QStringLiteral("personel_kodu")});
    return t;
}

void registerAttendanceTables()
{
    SchemaRegistry::instance().add(DbKind::Company, aypuantajTable());
    SchemaRegistry::instance().add(DbKind::Company, deletedSheetRowsTable());
    // A mark of a deleted row is a note about the person: it goes with his card.
    registerRowsGoingWithCard(kDeletedRowsTable, QStringLiteral("personel_kodu"));
    registerSheetDeleteFollowers();
}

} // namespace velmora::attendance
