/*
 * Holds the one list of `bordro` columns and derives from it the table definition, the loading of
 * a row and the storing of a result. On the way in, bordroInput follows the columns that name an
 * input member; after the computation, storeResult follows those that name a result member. Both
 * go through field lists that are built from the column list on first use and then kept, so a new
 * computed field needs its member and its entry here and no further mapping code.
 */
#include "payroll/bordro_schema.h"

namespace velmora::payroll {

// An entry without members, such as `perno`, belongs to the table but is neither loaded nor stored
// by the computation; `{}` in second place marks a column that is only stored. Columns with both
// members are overwritten by their result, so a stored row is not a fresh input. With `kes1` = 1
// and 2000 garnishable, 500 is stored; read back, 500 is no longer the 1 that computeRow tests
// for, and the garnishment would come out as 0. The row must hold the run's own inputs again
// before it is computed anew.
const std::vector<BordroColumn>& bordroColumns()
{
    using namespace col;
    // In table order; money is lira, real holds days and percentages. The second and third
    // entries are the members the computation reads and the ones it stores.
    static const std::vector<BordroColumn> columns{
        {autoKey(QStringLiteral("bid"))},
        {integer(QStringLiteral("bordroyil"))},
        {text(QStringLiteral("bordro_ay"), 10)},
        {text(QStringLiteral("personel_kodu"), 20)},
        {text(QStringLiteral("calis_bolum"), 20)},
        {text(QStringLiteral("personel_adi"), 20)},
        {text(QStringLiteral("personel_soyadi"), 20)},
        {text(QStringLiteral("personel_kiz_soyad"), 20)},
        {text(QStringLiteral("cinsiyeti"), 1)},
        {text(QStringLiteral("tc_kimlik_no"), 16)},
        {text(QStringLiteral("ssk_sicil_no"), 16)},
        {text(QStringLiteral("vergi_kimlik"), 16)},
        {money(QStringLiteral("brut_ucreti")), &BordroInput::brut_ucreti, &BordroResult::brut_ucreti},
        {real(QStringLiteral("calis_gun")), &BordroInput::calis_gun},
        {integer(QStringLiteral("ssk_gun")), {}, &BordroResult::ssk_gun},
        {integer(QStringLiteral("yillik_izinli_gun")), &BordroInput::yillik_izinli_gun},
        {money(QStringLiteral("mesai_tutari")), &BordroInput::mesai_tutari},
        {money(QStringLiteral("brut_hakedis")), &BordroInput::brut_hakedis, &BordroResult::brut_hakedis},
        {money(QStringLiteral("toplam_brut_ucret")), {}, &BordroResult::toplam_brut_ucret},
        {integer(QStringLiteral("tehlike_derecesi")), &BordroInput::tehlike_derecesi},
        {money(QStringLiteral("ssk_matrahi")), {}, &BordroResult::ssk_matrahi},
        {money(QStringLiteral("ssk_isci")), {}, &BordroResult::ssk_isci},
        {money(QStringLiteral("ssk_isveren")), {}, &BordroResult::ssk_isveren},
        {money(QStringLiteral("issiz_isci")), {}, &BordroResult::issiz_isci},
        {money(QStringLiteral("issiz_isveren")), {}, &BordroResult::issiz_isveren},
        {money(QStringLiteral("ssk_isci_toplami")), {}, &BordroResult::ssk_isci_toplami},
        {money(QStringLiteral("sos_guv_dest_prim")), {}, &BordroResult::sos_guv_dest_prim},
        {money(QStringLiteral("sos_guv_dest_isveren")), {}, &BordroResult::sos_guv_dest_isveren},
        {money(QStringLiteral("ssk_toplami")), {}, &BordroResult::ssk_toplami},
        {money(QStringLiteral("sakatlik_indirimi")), {}, &BordroResult::sakatlik_indirimi},
        {money(QStringLiteral("ozel_indirim")), &BordroInput::ozel_indirim, &BordroResult::ozel_indirim},
        {real(QStringLiteral("agi_oran")), &BordroInput::agi_oran},
        {money(QStringLiteral("asgari_gecim_indirimi")), &BordroInput::asgari_gecim_indirimi, &BordroResult::asgari_gecim_indirimi},
        {money(QStringLiteral("asgari_gecim_onceki_ay")), &BordroInput::asgari_gecim_onceki_ay, &BordroResult::asgari_gecim_onceki_ay},
        {money(QStringLiteral("gv_matrahi")), {}, &BordroResult::gv_matrahi},
        {money(QStringLiteral("onceki_aylarGVmatrahi")), &BordroInput::onceki_aylarGVmatrahi},
        {money(QStringLiteral("onceki_aylarNETtoplami")), &BordroInput::onceki_aylarNETtoplami},
        {money(QStringLiteral("gelir_vergisi")), {}, &BordroResult::gelir_vergisi},
        {money(QStringLiteral("agi_gelir_vergisi")), &BordroInput::agi_gelir_vergisi, &BordroResult::agi_gelir_vergisi},
        {money(QStringLiteral("net_gelir_vergisi")), {}, &BordroResult::net_gelir_vergisi},
        {money(QStringLiteral("damga_vergisi")), {}, &BordroResult::damga_vergisi},
        {money(QStringLiteral("kesinti_toplami")), {}, &BordroResult::kesinti_toplami},
        {money(QStringLiteral("net_ucret")), {}, &BordroResult::net_ucret},
        {money(QStringLiteral("sicil_net_ucret")), &BordroInput::sicil_net_ucret},
        {text(QStringLiteral("ucret_bruttenmi"), 1), &BordroInput::ucret_bruttenmi},
        {money(QStringLiteral("avans_kesintisi")), {}, &BordroResult::avans_kesintisi},
        {money(QStringLiteral("odenecek")), {}, &BordroResult::odenecek},
        {integer(QStringLiteral("perno"))},
        {date(QStringLiteral("giris_tarihi"))},
        {date(QStringLiteral("cikis_tarihi"))},
        {integer(QStringLiteral("sakat")), &BordroInput::sakat},
        {text(QStringLiteral("emekli"), 50), &BordroInput::emekli},
        {money(QStringLiteral("ucretliizin")), {}, &BordroResult::ucretliizin},
        {money(QStringLiteral("izinodemesi")), &BordroInput::izinodemesi},
        {integer(QStringLiteral("izinodemegun"))},
        {integer(QStringLiteral("ucretsizizin")), &BordroInput::ucretsizizin},
        {text(QStringLiteral("muh_kodu"), 16)},
        {text(QStringLiteral("not"), 16)},
        {text(QStringLiteral("SSKbelgeturu"), 3), &BordroInput::SSKbelgeturu},
        {text(QStringLiteral("SSKkanunno"), 6)},
        {text(QStringLiteral("eksikgunnedeni"), 3)},
        {text(QStringLiteral("istencikisnedeni"), 3)},
        {money(QStringLiteral("kes1")), &BordroInput::kes1, &BordroResult::kes1},
        {money(QStringLiteral("kes2")), &BordroInput::kes2},
        {money(QStringLiteral("kes3")), &BordroInput::kes3},
        {money(QStringLiteral("yevmiye")), &BordroInput::yevmiye, &BordroResult::yevmiye},
        {money(QStringLiteral("aile_yardimi")), &BordroInput::aile_yardimi},
        {money(QStringLiteral("is_riski")), &BordroInput::is_riski},
        {money(QStringLiteral("yol_parasi")), &BordroInput::yol_parasi},
        {money(QStringLiteral("yakacak_parasi")), &BordroInput::yakacak_parasi},
        {integer(QStringLiteral("cocuk_sayisi")), &BordroInput::cocuk_sayisi},
        {money(QStringLiteral("cocuk_yardimi")), &BordroInput::cocuk_yardimi},
        {money(QStringLiteral("sendika_aidati")), &BordroInput::sendika_aidati},
        {text(QStringLiteral("sendika_yap"), 1), &BordroInput::sendika_yap},
        {money(QStringLiteral("ilave_ucret")), &BordroInput::ilave_ucret},
        {integer(QStringLiteral("isgunu")), &BordroInput::isgunu},
        {integer(QStringLiteral("haftasonu"))},
        {integer(QStringLiteral("mesaisaat"))},
        {money(QStringLiteral("net_hakedis")), {}, &BordroResult::net_hakedis},
        {text(QStringLiteral("isyeri"), 50)},
        {text(QStringLiteral("banka_adi"), 50)},
        {text(QStringLiteral("banka_subesi"), 50)},
        {text(QStringLiteral("banka_sube_kodu"), 20)},
        {text(QStringLiteral("banka_hesap_no"), 50)},
        {money(QStringLiteral("bos_tutar1"))},
        {money(QStringLiteral("bos_tutar2")), &BordroInput::bos_tutar2},
        {money(QStringLiteral("bos_tutar3")), &BordroInput::bos_tutar3},
        {integer(QStringLiteral("bos_integ1"))},
        {integer(QStringLiteral("bos_integ2"))},
        {integer(QStringLiteral("bos_integ3")), &BordroInput::bos_integ3},
        {money(QStringLiteral("ikramiye")), &BordroInput::ikramiye},
        {money(QStringLiteral("kidem_tazminati"))},
        {money(QStringLiteral("kidem_tazminati_dv"))},
        {money(QStringLiteral("ihbar_tazminati"))},
        {money(QStringLiteral("ihbar_tazminati_dv"))},
        {money(QStringLiteral("ihbar_tazminati_gv"))},
        {money(QStringLiteral("sgk_kalan_prim_ikramiye"))},
        {real(QStringLiteral("ucretten_kesinti_saat"))},
        {money(QStringLiteral("ucretten_kesinti_tutar"))},
        {real(QStringLiteral("bes_oran")), &BordroInput::bes_oran},
        {money(QStringLiteral("bes_tutar")), {}, &BordroResult::bes_tutar},
        {money(QStringLiteral("toplam_icra_1"))},
        {money(QStringLiteral("toplam_icra_2"))},
        {money(QStringLiteral("bes_sabit_tutar")), &BordroInput::bes_sabit_tutar},
        {text(QStringLiteral("tesvik_kanun"), 20)},
        {money(QStringLiteral("tesvik_vergi"))},
        {money(QStringLiteral("tesvik_SGK"))},
        {money(QStringLiteral("tesvik_DV"))},
    };
    return columns;
}

namespace {

// Collects the columns for which `pick` yields a member, in table order. `pick` returns one of the
// two optionals of a BordroColumn, and an empty one leaves the column out: `bid` enters neither
// list, `calis_gun` only the input's, `brut_ucreti` both.
template <class T, class Pick>
std::vector<Field<T>> fieldsOf(Pick pick)
{
    std::vector<Field<T>> out;
    // The column name comes from the declaration itself, so loading and storing use the same
    // spelling as the table.
    for (const BordroColumn& c : bordroColumns())
        if (const auto& member = pick(c))
            out.emplace_back(c.column.name, *member);
    return out;
}

} // namespace

// Built once, at the first call; the reference stays valid until the program ends, so callers may
// keep it.
const std::vector<Field<BordroInput>>& bordroInputFields()
{
    // The trailing `const auto&` makes the lambda hand out the optional inside the column list; a
    // plain `auto` return would copy it for each column.
    static const auto fields = fieldsOf<BordroInput>([](const BordroColumn& c) -> const auto& { return c.input; });
    return fields;
}

// `belowMinimumWage` and the workings `w` have no column, so they are absent here and live only in
// the BordroResult that computeRow returns.
const std::vector<Field<BordroResult>>& bordroResultFields()
{
    static const auto fields = fieldsOf<BordroResult>([](const BordroColumn& c) -> const auto& { return c.result; });
    return fields;
}

// Fields such as `ozel_indirim` and `yevmiye` are read from the same columns the result goes to,
// so this has to run before storeResult touches the row.
BordroInput bordroInput(const Row& row) { return fromRow<BordroInput>(row, bordroInputFields()); }

// Changes only the row in memory, since no connection is passed; saving it is the caller's step.
// The input values in shared columns are lost here, so a caller that still needs them keeps its
// BordroInput.
void storeResult(const BordroResult& result, Row& row) { writeFields(result, row, bordroResultFields()); }

// Returns a new definition on each call, so a caller may alter its copy without touching the
// shared column list.
TableDef bordroTable()
{
    TableDef t;
    // IsyeriBolumGorevAktar opens its RowStore by this same name, so a rename must reach both
    // places.
    t.name = QStringLiteral("bordro");
    t.columns.reserve(bordroColumns().size());
    // Only the declarations are copied, in list order, which fixes the position of each column in
    // the table; the member pointers stay behind.
    for (const BordroColumn& c : bordroColumns())
        t.columns.push_back(c.column);
    // The month's rows are read in person order, and the run finds a person's row of a month.
    t.indexes.push_back(IndexDef{{QStringLiteral("bordro_ay"), QStringLiteral("personel_kodu")}, false, {}});
    // Serves a search by year, month and person number together, which the index above could
    // narrow by month only.
    t.indexes.push_back(IndexDef{{QStringLiteral("bordroyil"), QStringLiteral("bordro_ay"), QStringLiteral("perno")}, false, {}});
    return t;
}

// The first call also builds the column list, since bordroTable reads it.
void registerBordroTable()
{
    SchemaRegistry::instance().add(DbKind::Company, bordroTable());
}

} // namespace velmora::payroll
