#include "payroll/bordro_schema.h"

namespace velmora::payroll {

namespace {

enum class Kind { AutoNumber, Integer, Text, Money, Real, Date };

struct Column {
    const char* name;
    Kind kind;
    int width; // text columns only
};

// In table order; money is lira, real holds days and percentages.
constexpr Column kColumns[] = {
    {"bid", Kind::AutoNumber, 0},
    {"bordroyil", Kind::Integer, 0},
    {"bordro_ay", Kind::Text, 10},
    {"personel_kodu", Kind::Text, 20},
    {"calis_bolum", Kind::Text, 20},
    {"personel_adi", Kind::Text, 20},
    {"personel_soyadi", Kind::Text, 20},
    {"personel_kiz_soyad", Kind::Text, 20},
    {"cinsiyeti", Kind::Text, 1},
    {"tc_kimlik_no", Kind::Text, 16},
    {"ssk_sicil_no", Kind::Text, 16},
    {"vergi_kimlik", Kind::Text, 16},
    {"brut_ucreti", Kind::Money, 0},
    {"calis_gun", Kind::Real, 0},
    {"ssk_gun", Kind::Integer, 0},
    {"yillik_izinli_gun", Kind::Integer, 0},
    {"mesai_tutari", Kind::Money, 0},
    {"brut_hakedis", Kind::Money, 0},
    {"toplam_brut_ucret", Kind::Money, 0},
    {"tehlike_derecesi", Kind::Integer, 0},
    {"ssk_matrahi", Kind::Money, 0},
    {"ssk_isci", Kind::Money, 0},
    {"ssk_isveren", Kind::Money, 0},
    {"issiz_isci", Kind::Money, 0},
    {"issiz_isveren", Kind::Money, 0},
    {"ssk_isci_toplami", Kind::Money, 0},
    {"sos_guv_dest_prim", Kind::Money, 0},
    {"sos_guv_dest_isveren", Kind::Money, 0},
    {"ssk_toplami", Kind::Money, 0},
    {"sakatlik_indirimi", Kind::Money, 0},
    {"ozel_indirim", Kind::Money, 0},
    {"agi_oran", Kind::Real, 0},
    {"asgari_gecim_indirimi", Kind::Money, 0},
    {"asgari_gecim_onceki_ay", Kind::Money, 0},
    {"gv_matrahi", Kind::Money, 0},
    {"onceki_aylarGVmatrahi", Kind::Money, 0},
    {"onceki_aylarNETtoplami", Kind::Money, 0},
    {"gelir_vergisi", Kind::Money, 0},
    {"agi_gelir_vergisi", Kind::Money, 0},
    {"net_gelir_vergisi", Kind::Money, 0},
    {"damga_vergisi", Kind::Money, 0},
    {"kesinti_toplami", Kind::Money, 0},
    {"net_ucret", Kind::Money, 0},
    {"sicil_net_ucret", Kind::Money, 0},
    {"ucret_bruttenmi", Kind::Text, 1},
    {"avans_kesintisi", Kind::Money, 0},
    {"odenecek", Kind::Money, 0},
    {"perno", Kind::Integer, 0},
    {"giris_tarihi", Kind::Date, 0},
    {"cikis_tarihi", Kind::Date, 0},
    {"sakat", Kind::Integer, 0},
    {"emekli", Kind::Text, 50},
    {"ucretliizin", Kind::Money, 0},
    {"izinodemesi", Kind::Money, 0},
    {"izinodemegun", Kind::Integer, 0},
    {"ucretsizizin", Kind::Integer, 0},
    {"muh_kodu", Kind::Text, 16},
    {"not", Kind::Text, 16},
    {"SSKbelgeturu", Kind::Text, 3},
    {"SSKkanunno", Kind::Text, 6},
    {"eksikgunnedeni", Kind::Text, 3},
    {"istencikisnedeni", Kind::Text, 3},
    {"kes1", Kind::Money, 0},
    {"kes2", Kind::Money, 0},
    {"kes3", Kind::Money, 0},
    {"yevmiye", Kind::Money, 0},
    {"aile_yardimi", Kind::Money, 0},
    {"is_riski", Kind::Money, 0},
    {"yol_parasi", Kind::Money, 0},
    {"yakacak_parasi", Kind::Money, 0},
    {"cocuk_sayisi", Kind::Integer, 0},
    {"cocuk_yardimi", Kind::Money, 0},
    {"sendika_aidati", Kind::Money, 0},
    {"sendika_yap", Kind::Text, 1},
    {"ilave_ucret", Kind::Money, 0},
    {"isgunu", Kind::Integer, 0},
    {"haftasonu", Kind::Integer, 0},
    {"mesaisaat", Kind::Integer, 0},
    {"net_hakedis", Kind::Money, 0},
    {"isyeri", Kind::Text, 50},
    {"banka_adi", Kind::Text, 50},
    {"banka_subesi", Kind::Text, 50},
    {"banka_sube_kodu", Kind::Text, 20},
    {"banka_hesap_no", Kind::Text, 50},
    {"bos_tutar1", Kind::Money, 0},
    {"bos_tutar2", Kind::Money, 0},
    {"bos_tutar3", Kind::Money, 0},
    {"bos_integ1", Kind::Integer, 0},
    {"bos_integ2", Kind::Integer, 0},
    {"bos_integ3", Kind::Integer, 0},
    {"ikramiye", Kind::Money, 0},
    {"kidem_tazminati", Kind::Money, 0},
    {"kidem_tazminati_dv", Kind::Money, 0},
    {"ihbar_tazminati", Kind::Money, 0},
    {"ihbar_tazminati_dv", Kind::Money, 0},
    {"ihbar_tazminati_gv", Kind::Money, 0},
    {"sgk_kalan_prim_ikramiye", Kind::Money, 0},
    {"ucretten_kesinti_saat", Kind::Real, 0},
    {"ucretten_kesinti_tutar", Kind::Money, 0},
    {"bes_oran", Kind::Real, 0},
    {"bes_tutar", Kind::Money, 0},
    {"toplam_icra_1", Kind::Money, 0},
    {"toplam_icra_2", Kind::Money, 0},
    {"bes_sabit_tutar", Kind::Money, 0},
    {"tesvik_kanun", Kind::Text, 20},
    {"tesvik_vergi", Kind::Money, 0},
    {"tesvik_SGK", Kind::Money, 0},
    {"tesvik_DV", Kind::Money, 0},
};
static_assert(std::size(kColumns) == 108, "bordro has 108 columns");

ColumnDef columnDef(const Column& c)
{
    const QString name = QString::fromLatin1(c.name);
    switch (c.kind) {
    case Kind::AutoNumber: return col::autoKey(name);
    case Kind::Integer: return col::integer(name);
    case Kind::Text: return col::text(name, c.width);
    case Kind::Money: return col::money(name);
    case Kind::Real: return col::real(name);
    case Kind::Date: return col::date(name);
    }
    return col::text(name);
}

} // namespace

TableDef bordroTable()
{
    TableDef t;
    t.name = QStringLiteral("bordro");
    t.columns.reserve(std::size(kColumns));
    for (const Column& c : kColumns)
        t.columns.push_back(columnDef(c));
    // The month's rows are read in person order, and the run finds a person's row of a month.
    t.indexes.push_back(IndexDef{{QStringLiteral("bordro_ay"), QStringLiteral("personel_kodu")}, false, {}});
    t.indexes.push_back(IndexDef{{QStringLiteral("bordroyil"), QStringLiteral("bordro_ay"), QStringLiteral("perno")}, false, {}});
    return t;
}

void registerBordroTable()
{
    SchemaRegistry::instance().add(DbKind::Company, bordroTable());
}

} // namespace velmora::payroll
