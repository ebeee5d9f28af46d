/*
 * Describes the two annual leave tables and ties their columns to the members of AnnualRow. One
 * function builds the columns for both tables, and registerAnnualLeaveTables puts the results into
 * the shared schema registry under the leave file. The field lists are what the store uses to turn
 * rows into AnnualRow and back, so they must agree with the columns and with the struct. The rest
 * formats the usage text and cuts it into the four text columns that hold it.
 */
#include "leave/annual_leave_schema.h"

namespace velmora::leave {

using namespace col;

namespace {

// Builds the columns in order: the key, then yitakipid for usages only, then the shared ones. A
// column added to the shared part therefore reaches both tables.
std::vector<ColumnDef> commonColumns(bool usage)
{
    std::vector<ColumnDef> c{autoKey(QStringLiteral("izid"))};
    if (usage)
        c.push_back(integer(QStringLiteral("yitakipid")));
    const auto add = [&c](std::initializer_list<ColumnDef> cols) {
        for (const ColumnDef& d : cols)
            c.push_back(d);
    };
    add({integer(QStringLiteral("perno")), text(QStringLiteral("pkod"), 30), text(QStringLiteral("adi"), 20),
         text(QStringLiteral("soyadi"), 20), text(QStringLiteral("kizlik_soyadi"), 20),
         text(QStringLiteral("cinsiyeti"), 6), text(QStringLiteral("ev_telefon"), 16),
         text(QStringLiteral("cep_tel"), 16), date(QStringLiteral("giris_tarihi")),
         date(QStringLiteral("cikis_tarihi")), integer(QStringLiteral("izin_yili")),
         date(QStringLiteral("bir_onceki_izin_kazan_tarih")), integer(QStringLiteral("eksik_hastalik")),
         integer(QStringLiteral("eksik_askerlik")), integer(QStringLiteral("eksik_zorunluluk")),
         integer(QStringLiteral("eksik_devamsizlik")), integer(QStringLiteral("eksik_ara_verme")),
         integer(QStringLiteral("eksik_diger_neden")), integer(QStringLiteral("eksik_alinmayan_gun_top")),
         date(QStringLiteral("izin_kazandigi_tarih")), integer(QStringLiteral("isyeri_kidemi")),
         integer(QStringLiteral("izin_suresi")), integer(QStringLiteral("izin_isgunu")),
         integer(QStringLiteral("izin_hafta_tatili")), integer(QStringLiteral("izin_bayram_tatili")),
         integer(QStringLiteral("izin_resmi_tatil")), integer(QStringLiteral("yol_izni")),
         date(QStringLiteral("izin_cikis_tarihi")), dateTime(QStringLiteral("izin_cikis_saati")),
         date(QStringLiteral("izin_bitis_tarihi")), dateTime(QStringLiteral("izin_bitis_saati")),
         date(QStringLiteral("izin_ise_baslama_tarihi")), integer(QStringLiteral("gun_sayisi")),
         date(QStringLiteral("izin_basvuru_tarihi")), text(QStringLiteral("calistigi_bolum"), 20),
         text(QStringLiteral("gorevi"), 20), text(QStringLiteral("tckimlik"), 20), text(QStringLiteral("sskno"), 20),
         text(QStringLiteral("izin_adres_genel"), 70), text(QStringLiteral("izin_adres_mahalle"), 50),
         text(QStringLiteral("izin_adres_bulvar"), 50), text(QStringLiteral("izin_adres_cadde"), 50),
         text(QStringLiteral("izin_adres_sokak"), 50),
         text(QStringLiteral("izin_adres_dis_kapı"), 50), // the field name ends in a dotless ı
         text(QStringLiteral("izin_adres_ic_kapi"), 50), text(QStringLiteral("izin_adres_ilce"), 30),
         text(QStringLiteral("izin_adres_il"), 30), text(QStringLiteral("izin_adres_postakodu"), 10),
         text(QStringLiteral("aciklama"), 200), date(QStringLiteral("islemtarihi")),
         text(QStringLiteral("kullanici"), 30), text(QStringLiteral("isyeri"), 50),
         text(QStringLiteral("kangrubu"), 30), integer(QStringLiteral("onceki_yillik_izin"))});
    // The numbered names run from 1 to 5 for each type. The first four texts hold the usage text,
    // so their width of 50 has to equal the piece length in usageTextPieces.
    for (int k = 1; k <= 5; ++k)
        c.push_back(text(QStringLiteral("yenibostext%1").arg(k), 50));
    for (int k = 1; k <= 5; ++k)
        c.push_back(real(QStringLiteral("yenibosfloat%1").arg(k)));
    for (int k = 1; k <= 5; ++k)
        c.push_back(integer(QStringLiteral("yenibosint%1").arg(k)));
    return c;
}

using F = Field<AnnualRow>;
// The column name and the member come from the same word: AF(izid) becomes F("izid",
// &AnnualRow::izid). A member must therefore be spelled exactly like its column.
#define AF(name) F(#name, &AnnualRow::name)
// The entitlement fields, without yitakipid because that table has no such column. Columns of the
// table that are not listed, such as tckimlik or the single address parts, do not pass through
// AnnualRow at all.
const F kCommon[] = {
    AF(izid), AF(perno), AF(pkod), AF(adi), AF(soyadi), AF(kizlik_soyadi), AF(cinsiyeti), AF(ev_telefon),
    AF(cep_tel), AF(giris_tarihi), AF(cikis_tarihi), AF(izin_yili), AF(bir_onceki_izin_kazan_tarih),
    AF(eksik_hastalik), AF(eksik_askerlik), AF(eksik_zorunluluk), AF(eksik_devamsizlik), AF(eksik_ara_verme),
    AF(eksik_diger_neden), AF(eksik_alinmayan_gun_top), AF(izin_kazandigi_tarih), AF(isyeri_kidemi),
    AF(izin_suresi), AF(izin_isgunu), AF(izin_hafta_tatili), AF(izin_bayram_tatili), AF(izin_resmi_tatil),
    AF(yol_izni), AF(izin_cikis_tarihi), AF(izin_bitis_tarihi), AF(izin_ise_baslama_tarihi), AF(gun_sayisi),
    AF(izin_basvuru_tarihi), AF(calistigi_bolum), AF(gorevi), AF(izin_adres_genel), AF(aciklama),
    AF(islemtarihi), AF(isyeri), AF(onceki_yillik_izin), AF(yenibostext1), AF(yenibostext2), AF(yenibostext3),
    AF(yenibostext4)};
// The same fields as in kCommon plus yitakipid. A member added to AnnualRow has to be entered in
// both lists if both tables are to load and save it; one left out keeps its default value after a
// load.
const F kUsage[] = {
    AF(izid), AF(yitakipid), AF(perno), AF(pkod), AF(adi), AF(soyadi), AF(kizlik_soyadi), AF(cinsiyeti),
    AF(ev_telefon), AF(cep_tel), AF(giris_tarihi), AF(cikis_tarihi), AF(izin_yili),
    AF(bir_onceki_izin_kazan_tarih), AF(eksik_hastalik), AF(eksik_askerlik), AF(eksik_zorunluluk),
    AF(eksik_devamsizlik), AF(eksik_ara_verme), AF(eksik_diger_neden), AF(eksik_alinmayan_gun_top),
    AF(izin_kazandigi_tarih), AF(isyeri_kidemi), AF(izin_suresi), AF(izin_isgunu), AF(izin_hafta_tatili),
    AF(izin_bayram_tatili), AF(izin_resmi_tatil), AF(yol_izni), AF(izin_cikis_tarihi), AF(izin_bitis_tarihi),
    AF(izin_ise_baslama_tarihi), AF(gun_sayisi), AF(izin_basvuru_tarihi), AF(calistigi_bolum), AF(gorevi),
    AF(izin_adres_genel), AF(aciklama), AF(islemtarihi), AF(isyeri), AF(onceki_yillik_izin), AF(yenibostext1),
    AF(yenibostext2), AF(yenibostext3), AF(yenibostext4)};
#undef AF

} // namespace

TableDef entitlementTableDef()
{
    TableDef t{kEntitlementTable, commonColumns(false)};
    // A person's entitlements are always read by code and year.
    t.indexes.push_back(IndexDef{{QStringLiteral("pkod"), QStringLiteral("izin_yili")}});
    return t;
}

TableDef usageTableDef()
{
    TableDef t{kUsageTable, commonColumns(true)};
    // AnnualLeaveStore::usages filters on exactly these two columns.
    t.indexes.push_back(IndexDef{{QStringLiteral("pkod"), QStringLiteral("izin_yili")}});
    return t;
}

void registerAnnualLeaveTables()
{
    // Each table is looked up by itself, so a second call adds nothing, and if only one of them is
    // registered the other is still added.
    auto& reg = SchemaRegistry::instance();
    if (!reg.find(DbKind::Leave, kEntitlementTable))
        reg.add(DbKind::Leave, entitlementTableDef());
    if (!reg.find(DbKind::Leave, kUsageTable))
        reg.add(DbKind::Leave, usageTableDef());
}

FieldList<AnnualRow> entitlementFields() { return kCommon; }
FieldList<AnnualRow> usageFields() { return kUsage; }

// Joined with nothing in between, since a piece may end in the middle of an entry. The separators
// between entries are already part of the text.
QString AnnualRow::usageText() const { return yenibostext1 + yenibostext2 + yenibostext3 + yenibostext4; }

void AnnualRow::setUsageText(const QString& text)
{
    // All four pieces are set each time, so a shorter text also empties the pieces that a longer
    // one had filled before.
    const auto p = usageTextPieces(text);
    yenibostext1 = p[0];
    yenibostext2 = p[1];
    yenibostext3 = p[2];
    yenibostext4 = p[3];
}

QString usageEntry(const QDate& first, const QDate& last, int workdays)
{
    // 01.07.2024 to 12.07.2024 with 10 workdays gives "01.07.2024-12.07.2024/10Gün", 27
    // characters. Six such entries with their separators take 177 of the 200 characters that can
    // be stored.
    return first.toString(QStringLiteral("dd.MM.yyyy")) + QLatin1Char('-') + last.toString(QStringLiteral("dd.MM.yyyy")) +
           QLatin1Char('/') + QString::number(workdays) + QStringLiteral("Gün");
}

std::array<QString, 4> usageTextPieces(const QString& text)
{
    std::array<QString, 4> out;
    // A text of 120 characters gives pieces of 50, 50, 20 and 0. The cut goes by position alone
    // and takes no notice of where an entry ends.
    for (int k = 0; k < 4; ++k)
        out[k] = text.mid(50 * k, 50); // empty beyond the end of the text
    return out;
}

} // namespace velmora::leave
