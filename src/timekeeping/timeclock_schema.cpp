/*
 * Describes the two tables of the time-clock file, the shifts and the daily register, as lists of
 * typed columns with their indexes. Each definition starts from a fixed list, adds numbered series
 * through addNumbered and then a tail of further columns, and moves the finished list into a
 * TableDef before the indexes are set. registerTimekeepingTables hands both definitions to the
 * schema registry. ShiftStore builds its row store from the same shiftTableDef, so a column
 * changed there reaches the registered table and the store alike.
 */
#include "timekeeping/timeclock_schema.h"

namespace velmora::timekeeping {

using namespace col;

namespace {
// Read as Latin-1, so column names must keep to that set; Turkish letters such as "ş" or "ı" are
// outside it.
QString n(const char* name) { return QString::fromLatin1(name); }

// Appends one column per number, both ends included: stem "yenibostarih" from 1 to 3 gives
// yenibostarih1, yenibostarih2 and yenibostarih3. `make` is a plain function pointer taking the
// name alone, so a type that needs a length has to be wrapped first.
void addNumbered(std::vector<ColumnDef>& c, const char* stem, int from, int to, ColumnDef (*make)(const QString&))
{
    for (int k = from; k <= to; ++k)
        c.push_back(make(QString::fromLatin1(stem) + QString::number(k)));
}
// Fixes the length at 50, which gives the one-argument form addNumbered asks for.
ColumnDef text50(const QString& name) { return text(name, 50); }
} // namespace

TableDef shiftTableDef()
{
    // Worked time is kept twice, as a clock time and as decimal hours: `gunluk_cal_saat_tarih`
    // holds 08:00 where `gunluk_cal_saat` holds 8. ShiftStore::save fills both, and the half-day
    // pair likewise, so a change to one type or name has to be followed there.
    std::vector<ColumnDef> c{
        autoKey(n("izid")),
        text(n("vardiya_adi"), 50),
        dateTime(n("gunluk_ise_gelis_saati")),
        dateTime(n("gunluk_isten_cikis_saati")),
        dateTime(n("yemek_saat_sure")),
        dateTime(n("gunluk_cal_saat_tarih")),
        real(n("gunluk_cal_saat")),
        dateTime(n("yarim_gun_ise_gelis")),
        dateTime(n("yarim_gun_isten_cikis")),
        dateTime(n("yarim_gun_cal_saat_tarih")),
        real(n("yarim_gun_cal_saat")),
        text(n("tatil_gun1"), 50),
        text(n("tatil_gun2"), 50),
        text(n("tatil_gun_yarim"), 50),
        // Columns of the empty time-clock file that no window fills; a copy carries them.
        integer(n("perno")),
        text(n("pkod"), 30),
        text(n("adi"), 20),
        text(n("soyadi"), 20),
        dateTime(n("giris_tarihi")),
        dateTime(n("cikis_tarihi")),
        money(n("brut_ucreti")),
        money(n("net_ucreti")),
        text(n("ucret_brutten_mi"), 1),
        money(n("gunluk_ucret")),
        money(n("saat_ucret")),
        money(n("hakedilen_ucret")),
        text(n("tatil_gun3"), 50),
    };
    // The series run one after the other: the seven arrival columns come first, then the seven
    // exit columns, not in pairs.
    addNumbered(c, "ise_gelis_saati", 1, 7, dateTime);
    addNumbered(c, "isten_cikis_saati", 1, 7, dateTime);
    // The list's elements are constant, so the loop takes each by value and pushes the copy.
    for (ColumnDef d : {integer(n("calis_gun")), real(n("calis_saat")), text(n("ucretten_dusulecek"), 1),
                        integer(n("ucretten_dusulecek_gun")), real(n("ucretten_dusulecek_saat")),
                        text(n("calistigi_bolum"), 20), text(n("gorevi"), 20), text(n("tckimlik"), 20),
                        text(n("sskno"), 20), text(n("aciklama"), 200), dateTime(n("islemtarihi")),
                        text(n("kullanici"), 30), text(n("isyeri"), 50)})
        c.push_back(d);
    addNumbered(c, "yenibostext", 1, 5, text50);
    addNumbered(c, "yenibosfloat", 1, 5, real);
    addNumbered(c, "yenibosint", 1, 5, integer);
    addNumbered(c, "yenibostarih", 1, 3, dateTime);
    addNumbered(c, "yenibossaat", 1, 3, dateTime);
    for (ColumnDef d : {dateTime(n("yemek_saat_bas")), dateTime(n("yemek_saat_bit")), real(n("yemek_saat_sure_number")),
                        dateTime(n("mola_bas_saat1")), dateTime(n("mola_bit_saat1")), dateTime(n("mola_sure_saat1")),
                        real(n("mola_sure_saat_number1")), dateTime(n("mola_bas_saat2")), dateTime(n("mola_bit_saat2")),
                        dateTime(n("mola_sure_saat2")), real(n("mola_sure_saat_number2"))})
        c.push_back(d);
    // The column list is moved away here; columns have to be added above this line.
    TableDef t{kShiftTable, std::move(c)};
    // Serves the lookups by name: ShiftStore::byName, the check for a taken name in save, and the
    // one paste makes for each buffered shift. The index is not declared unique here; save and
    // paste do the checking themselves.
    t.indexes.push_back(IndexDef{{n("vardiya_adi")}});
    return t;
}

TableDef registerTableDef()
{
    // Days and clock times are separate columns: `ise_gelis_tarihi` is a date, `ise_gelis_saati` a
    // dateTime. Durations appear as a dateTime with a real beside it, as `gunluk_calis_saat` and
    // `gunluk_calis_saat_number`.
    std::vector<ColumnDef> c{
        autoKey(n("izid")),
        integer(n("perno")),
        text(n("pkod"), 30),
        text(n("adi"), 20),
        text(n("soyadi"), 20),
        text(n("kizlik_soyadi"), 20),
        text(n("tckimlik"), 20),
        date(n("giris_tarihi")),
        date(n("cikis_tarihi")),
        money(n("brut_ucreti")),
        money(n("net_ucreti")),
        text(n("ucret_brutten_mi"), 1),
        text(n("isyeri"), 50),
        text(n("calistigi_bolum"), 20),
        text(n("gorevi"), 20),
        text(n("bordro_ay"), 10),
        date(n("ise_gelis_tarihi")),
        date(n("isten_cikis_tarihi")),
        dateTime(n("ise_gelis_saati")),
        dateTime(n("yemek_saat_sure")),
        dateTime(n("isten_cikis_saati")),
        dateTime(n("gunluk_calis_saat")),
        real(n("gunluk_calis_saat_number")),
        dateTime(n("nor_ise_gelis_saati")),
        dateTime(n("nor_isten_cikis_saati")),
        real(n("gunluk_calisma_saati")),
        real(n("ise_gelis_fark_number")),
        real(n("isten_cikis_fark_number")),
        dateTime(n("fazla_mesai_bas_saat")),
        dateTime(n("fazla_mesai_bit_saat")),
        dateTime(n("fazla_mesai_saat")),
        real(n("fazla_mesai_saat_number")),
        // Columns of the empty time-clock file that no window writes; they stay empty.
        money(n("gunluk_ucret")),
        money(n("saat_ucret")),
        money(n("hakedilen_ucret")),
        dateTime(n("ise_gelis_fark_saat")),
        dateTime(n("isten_cikis_fark_saat")),
        integer(n("calis_gun")),
        real(n("fazla_mesai_carpan")),
        money(n("fazla_mesai_tutar")),
        text(n("ucretten_dusulecek"), 1),
        integer(n("ucretten_dusulecek_gun")),
        real(n("ucretten_dusulecek_saat")),
        text(n("izinli"), 1),
        real(n("izinli_saat")),
        integer(n("gunluk_izin_id")),
        integer(n("yillik_izin_id")),
        text(n("sskno"), 20),
        text(n("aciklama"), 200),
        dateTime(n("islemtarihi")),
        text(n("kullanici"), 30),
    };
    // The same spare series as in the shift table, with the same lengths and counts.
    addNumbered(c, "yenibostext", 1, 5, text50);
    addNumbered(c, "yenibosfloat", 1, 5, real);
    addNumbered(c, "yenibosint", 1, 5, integer); // yenibosint1 holds the day of the month
    addNumbered(c, "yenibostarih", 1, 3, dateTime);
    addNumbered(c, "yenibossaat", 1, 3, dateTime);
    // Meal and break columns are spelled differently from those of the shift table:
    // `yemek_saati_bas` and `mola_saat_bas1` here, `yemek_saat_bas` and `mola_bas_saat1` there. A
    // name taken from one table does not fit the other.
    for (ColumnDef d : {text(n("sgk_eksik_gun"), 50), dateTime(n("yemek_saati_bas")), dateTime(n("yemek_ssati_bitis")),
                        real(n("yemek_saat_sure_number")), dateTime(n("mola_saat_bas1")), dateTime(n("mola_saat_bit1")),
                        dateTime(n("mola_saat_bas2")), dateTime(n("mola_saat_bit2")), text(n("vardiya"), 50)})
        c.push_back(d);
    TableDef t{kRegisterTable, std::move(c)};
    // The day's list, the reports' ranges and the hourly sheet look rows up by day and code.
    t.indexes.push_back(IndexDef{{n("ise_gelis_tarihi")}});
    // Code and number get an index each, so a search by either one alone can use its own.
    t.indexes.push_back(IndexDef{{n("pkod")}});
    t.indexes.push_back(IndexDef{{n("perno")}});
    return t;
}

// Both tables go under DbKind::TimeClock, which sets them apart from the tables of the company
// file.
void registerTimekeepingTables()
{
    SchemaRegistry::instance().add(DbKind::TimeClock, shiftTableDef());
    SchemaRegistry::instance().add(DbKind::TimeClock, registerTableDef());
}

} // namespace velmora::timekeeping
