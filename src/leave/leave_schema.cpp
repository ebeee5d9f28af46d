/*
 * Describes the holiday table and the leave register column by column and hands both descriptions
 * to the shared SchemaRegistry. Each table has a function that builds its TableDef afresh, and
 * registerLeaveTables() is the one step that makes them known. The column names are the contract
 * with the register code, which reads and writes the same names as plain strings, so a column
 * renamed here has to be renamed there as well.
 */
#include "leave/leave_schema.h"

namespace velmora::leave {

using namespace col;

// A holiday needs its date and its type; the half-day flag and the description are not marked as
// required.
TableDef holidayTableDef()
{
    return TableDef{kHolidayTable,
                    {autoKey(QStringLiteral("tid")), date(QStringLiteral("tarih")).required(),
                     text(QStringLiteral("tatil_turu"), 10).required(), flag(QStringLiteral("yarim_gun"), QStringLiteral("H")),
                     text(QStringLiteral("aciklama"), 100)},
                    {{QStringLiteral("tarih")}}};
}

TableDef registerTableDef()
{
    // The person's columns, such as pkod, adi and gorevi, are a copy that save() takes from the
    // person's row. A later change of the person's data does not reach a stored leave until that
    // leave is saved again.
    std::vector<ColumnDef> c{
        autoKey(QStringLiteral("izid")),
        integer(QStringLiteral("perno")),
        text(QStringLiteral("pkod"), 30),
        text(QStringLiteral("adi"), 20),
        text(QStringLiteral("soyadi"), 20),
        text(QStringLiteral("kizlik_soyadi"), 20),
        text(QStringLiteral("cinsiyeti"), 6),
        text(QStringLiteral("ev_telefon"), 16),
        text(QStringLiteral("cep_tel"), 16),
        date(QStringLiteral("giris_tarihi")),
        date(QStringLiteral("cikis_tarihi")),
        text(QStringLiteral("izin_nedeni"), 50),
        date(QStringLiteral("izin_cikis_tarihi")),
        dateTime(QStringLiteral("izin_cikis_saati")),
        date(QStringLiteral("izin_donus_tarihi")),
        dateTime(QStringLiteral("izin_donus_saati")),
        date(QStringLiteral("izin_basvuru_tarihi")),
        text(QStringLiteral("calistigi_bolum"), 20),
        text(QStringLiteral("gorevi"), 20),
        text(QStringLiteral("tckimlik"), 20),
        text(QStringLiteral("sskno"), 20),
        text(QStringLiteral("izin_adres_genel"), 70),
        text(QStringLiteral("izin_adres_mahalle"), 50),
        text(QStringLiteral("izin_adres_bulvar"), 50),
        text(QStringLiteral("izin_adres_cadde"), 50),
        text(QStringLiteral("izin_adres_sokak"), 50),
        text(QStringLiteral("izin_adres_dis_kapı"), 50), // the field name ends in a dotless ı
        text(QStringLiteral("izin_adres_ic_kapi"), 50),
        text(QStringLiteral("izin_adres_ilce"), 30),
        text(QStringLiteral("izin_adres_il"), 30),
        text(QStringLiteral("izin_adres_postakodu"), 10),
        date(QStringLiteral("islemtarihi")),
        text(QStringLiteral("kullanici"), 30),
        text(QStringLiteral("isyeri"), 50),
    };
    // arg(k) gives yenibostext1 to yenibostext5. With the two loops after it this adds fifteen
    // numbered columns, placed between the list above and the one below.
    for (int k = 1; k <= 5; ++k)
        c.push_back(text(QStringLiteral("yenibostext%1").arg(k), 50));
    for (int k = 1; k <= 5; ++k)
        c.push_back(real(QStringLiteral("yenibosfloat%1").arg(k)));
    for (int k = 1; k <= 5; ++k)
        c.push_back(integer(QStringLiteral("yenibosint%1").arg(k)));
    // izin_saat is a real number because the reports sum it, whereas izin_saat_sure holds a time
    // of day made by storedTime(). The day counts are whole numbers, and save() refuses one that
    // its field cannot hold.
    for (ColumnDef d : {text(QStringLiteral("izinde_ulasilacak_telefon"), 50),
                        integer(QStringLiteral("izin_gun")),
                        real(QStringLiteral("izin_saat")),
                        flag(QStringLiteral("ucretten_dusulecek")),
                        integer(QStringLiteral("ucretten_dusulecek_gun")),
                        real(QStringLiteral("ucretten_dusulecek_saat")),
                        money(QStringLiteral("brut_ucreti")),
                        money(QStringLiteral("net_ucreti")),
                        money(QStringLiteral("dusulecek_ucret")),
                        dateTime(QStringLiteral("izin_saat_sure")),
                        text(QStringLiteral("aciklama"), 200),
                        text(QStringLiteral("ucret_bruttenmi"), 1),
                        integer(QStringLiteral("izin_isgunu")),
                        integer(QStringLiteral("izin_hafta_tatili")),
                        integer(QStringLiteral("izin_bayram_gunu")),
                        integer(QStringLiteral("izin_resmi_tatil")),
                        integer(QStringLiteral("gelis_gidis_id")),
                        date(QStringLiteral("izin_isbasi_tarihi")),
                        text(QStringLiteral("bordro_ay"), 10),
                        integer(QStringLiteral("bordro_dusulen")),
                        integer(QStringLiteral("bordro_son_dusulen")),
                        text(QStringLiteral("sgk_eksik_gun"), 50)})
        c.push_back(d);
    // The columns are moved into the table here, so c must be complete before this line; a column
    // pushed to it later would not reach the table.
    TableDef t{kRegisterTable, std::move(c)};
    // The per-person sums and the month hand-over look rows up by code and first day.
    t.indexes.push_back(IndexDef{{QStringLiteral("pkod")}});
    t.indexes.push_back(IndexDef{{QStringLiteral("izin_cikis_tarihi")}});
    return t;
}

// The two tables go to different kinds of database. The register therefore does not join the
// holidays in its queries: sheetLeave() is given them as a HolidayCalendar.
void registerLeaveTables()
{
    SchemaRegistry::instance().add(DbKind::Genel, holidayTableDef());
    SchemaRegistry::instance().add(DbKind::Leave, registerTableDef());
}

} // namespace velmora::leave
