/*
 * Declares the three personnel tables of a company file: persons, their children and their
 * documents. Each builder fills a TableDef column by column, and registerPersonnelTables hands the
 * results to the shared SchemaRegistry under DbKind::Company. declaredColumns reads the names back
 * from that registry, so it finds them only after registration. The column names are shared with
 * queries and row rules elsewhere in the personnel code, which use them as plain text, so a
 * renamed column has to be renamed there as well.
 */
#include "personnel/pers_schema.h"

#include "common/schema.h"

namespace velmora {

namespace {

// Builds the person table. PersonRow::pid reads the automatic key declared here, while payroll
// rows, sheets and documents refer to a person by code.
TableDef persTable()
{
    using namespace col;
    // Two instances on one file must never give two persons one code or one number.
    TableDef t{pers::table, {}, {{QStringLiteral("pkod")}, {QStringLiteral("perno")}}, {}};
    // The order of the calls below is the order in which declaredColumns lists the names.
    auto& c = t.columns;
    // Key and identity.
    c.push_back(autoKey(QStringLiteral("pid")));
    // A person has a number besides the code; the two are separate columns, each with its own
    // entry in the key lists above.
    c.push_back(integer(QStringLiteral("perno")));
    c.push_back(text(QStringLiteral("pkod"), 30));
    // Identity and personal data.
    for (const char* n : {"adi", "soyadi", "kizlik_soyadi"})
        c.push_back(text(QString::fromLatin1(n), 20));
    c.push_back(text(QStringLiteral("cinsiyeti"), 6));
    // The picture lies in the row itself, so a query that names only the columns it needs avoids
    // loading it.
    c.push_back(blob(QStringLiteral("foto")));
    // Kept as text because it is compared character by character and a leading 0 must survive. The
    // work-record search looks for exactly this text in each company's file.
    c.push_back(text(QStringLiteral("tckimlik"), 20));
    c.push_back(text(QStringLiteral("vergino"), 16));
    c.push_back(text(QStringLiteral("sskno"), 20));
    c.push_back(text(QStringLiteral("uyrugu"), 15));
    c.push_back(text(QStringLiteral("NUFil"), 15));
    c.push_back(text(QStringLiteral("NUFilce"), 16));
    c.push_back(text(QStringLiteral("NUFmahkoy"), 15));
    for (const char* n : {"NUFcilt", "NUFailesira", "NUFsirano", "NUFsayfano"})
        c.push_back(text(QString::fromLatin1(n), 10));
    c.push_back(text(QStringLiteral("baba_adi"), 20));
    c.push_back(text(QStringLiteral("anne_adi"), 20));
    c.push_back(date(QStringLiteral("dogum_tarihi")));
    c.push_back(text(QStringLiteral("dogum_yeri"), 20));
    c.push_back(text(QStringLiteral("medeni_hali"), 10));
    c.push_back(text(QStringLiteral("kangrubu"), 30));
    c.push_back(text(QStringLiteral("es_adi"), 20));
    // The name does not tell the content, so code that handles children must not take this column
    // for a child's name.
    c.push_back(text(QStringLiteral("cocuk2_adi"), 20)); // spouse's identity number
    c.push_back(text(QStringLiteral("escalisiyor"), 1));
    // Contact and history.
    c.push_back(text(QStringLiteral("ev_telefon"), 16));
    c.push_back(text(QStringLiteral("cep_tel"), 16));
    c.push_back(text(QStringLiteral("adres_genel"), 70));
    c.push_back(text(QStringLiteral("adres_ilce"), 30));
    c.push_back(text(QStringLiteral("adres_il"), 30));
    c.push_back(text(QStringLiteral("adres_postakodu"), 10));
    c.push_back(text(QStringLiteral("ogrenim"), 30));
    c.push_back(text(QStringLiteral("ensonokuladi"), 50));
    c.push_back(money(QStringLiteral("oncekiisyeribrut")));
    c.push_back(integer(QStringLiteral("oncekiisyeriyil")));
    c.push_back(money(QStringLiteral("bostutar3")));
    c.push_back(money(QStringLiteral("bostutar2")));
    // Like cocuk2_adi, this holds something other than a child; the children have their own table.
    c.push_back(text(QStringLiteral("cocuk1_adi"), 20)); // previous employer's name
    c.push_back(integer(QStringLiteral("onceki_yillik_izin")));
    for (const char* n : {"odenen_ihbar_tutari", "ihbar_tazminati_gv", "ihbar_tazminati_dv",
                          "odenen_kidem_tazminati", "kidem_tazminati_dv"})
        c.push_back(money(QString::fromLatin1(n)));
    // Employment.
    c.push_back(date(QStringLiteral("giris_tarihi")));
    // An empty exit date means the person has not left: the work-record message then shows nothing
    // after the dash.
    c.push_back(date(QStringLiteral("cikis_tarihi")));
    // clearExit empties this together with the exit date, so a reason does not outlive its date.
    c.push_back(text(QStringLiteral("istencikisnedeni"), 30));
    c.push_back(text(QStringLiteral("isyeri"), 50));
    c.push_back(text(QStringLiteral("calistigi_bolum"), 20));
    c.push_back(text(QStringLiteral("gorevi"), 20));
    c.push_back(text(QStringLiteral("stajyer"), 1));
    c.push_back(text(QStringLiteral("bosnot1"), 50));
    c.push_back(text(QStringLiteral("banka_subesi"), 50));
    // Wage. The daily wage keeps five decimals, so it is a plain real.
    c.push_back(money(QStringLiteral("aldigi_ucret_brut")));
    // The net for a whole month; a row with fewer paid days is compared with this amount divided
    // by 30 or by the days of the calendar month.
    c.push_back(money(QStringLiteral("aldigi_ucret_net")));
    c.push_back(text(QStringLiteral("ucret_bruttenmi"), 1));
    c.push_back(real(QStringLiteral("gunluk_ucret")));
    // "E" marks a person paid by the day, whose payroll rows are left out of the comparison with
    // the card.
    c.push_back(text(QStringLiteral("gunluk_ucrettenmi"), 3));
    // The hourly wage, used in code as pers::saatlik. An amount above 0 is itself the mark of a
    // person paid by the hour; no separate flag is consulted for it in the later-month checks.
    c.push_back(money(QStringLiteral("bostutar1")));
    c.push_back(integer(QStringLiteral("bosint3")));
    c.push_back(integer(QStringLiteral("aldigi_ikramiye_say")));
    c.push_back(money(QStringLiteral("ilavenetucret")));
    c.push_back(text(QStringLiteral("ilevenetgunlukmu"), 3));
    c.push_back(money(QStringLiteral("is_riski")));
    c.push_back(real(QStringLiteral("mesai_katsay_plan")));
    c.push_back(real(QStringLiteral("mesai_katsay_pazar")));
    c.push_back(text(QStringLiteral("bosnot3"), 50));
    // SGK.
    c.push_back(text(QStringLiteral("tehlike_derecesi"), 3));
    // "E" or "H", and tied to the document type below: applyRetirement makes it "E" exactly when
    // that type is "02". Writing one without the other leaves a row that the rule will change.
    c.push_back(text(QStringLiteral("emekli"), 1));
    // A code and not a number: the rules compare it with "01" and "02", so the leading 0 has to be
    // kept.
    c.push_back(text(QStringLiteral("SSKbelgeturu"), 3));
    // Text for the same reason; the law numbers are compared as "05510" and "04447".
    c.push_back(text(QStringLiteral("SSKkanunno"), 6));
    c.push_back(integer(QStringLiteral("sakatlik_derecesi")));
    c.push_back(text(QStringLiteral("teror_magduru"), 1));
    c.push_back(text(QStringLiteral("eski_hukumlu"), 1));
    // Allowances: a flag and its monthly amount.
    const struct { const char* flag; int width; } allowances[] = {
        {"aile_yardimi", 3}, {"yol_parasi", 3}, {"yakacak_parasi", 30},
        {"yemek_yardimi", 3}, {"egitim_yardimi", 3}, {"cocuk_yardimi", 3}};
    for (const auto& a : allowances) {
        c.push_back(text(QString::fromLatin1(a.flag), a.width));
        // For example, yol_parasi gets yol_parasi_tutar. A renamed flag therefore renames its
        // amount column too.
        c.push_back(money(QString::fromLatin1(a.flag) + QStringLiteral("_tutar")));
    }
    c.push_back(text(QStringLiteral("bosnot2"), 50));
    // Children counts (written by the recount).
    c.push_back(integer(QStringLiteral("cocuksayisi")));
    c.push_back(text(QStringLiteral("cocuk3_adi"), 20));
    c.push_back(integer(QStringLiteral("bosint1")));
    // Deductions.
    c.push_back(text(QStringLiteral("diger"), 3));
    c.push_back(real(QStringLiteral("bes_oran")));
    c.push_back(money(QStringLiteral("bes_tutar")));
    c.push_back(text(QStringLiteral("kullanici"), 30));
    c.push_back(money(QStringLiteral("diger_tutar")));
    c.push_back(money(QStringLiteral("toplam_icra_1")));
    c.push_back(integer(QStringLiteral("bosint2")));
    c.push_back(money(QStringLiteral("toplam_icra_2")));
    c.push_back(text(QStringLiteral("aciklama"), 30));
    // Incentive.
    c.push_back(text(QStringLiteral("tesvik_kanun"), 20));
    // Six characters, year then month, as checkIncentiveStart expects them.
    c.push_back(text(QStringLiteral("tesvik_basla_yilay"), 6));
    c.push_back(real(QStringLiteral("tesvik_toplam_ay")));
    // Derivable from the two columns above by incentiveEndMonth: 202001 and 24 months give 202112.
    // A change to either of them makes the stored value stale until it is derived again.
    c.push_back(text(QStringLiteral("tesvik_bitis_yilay"), 6));
    // Rest days and shift.
    c.push_back(text(QStringLiteral("izinlioldugugun"), 30));
    c.push_back(text(QStringLiteral("izinlioldugugunyarim"), 50));
    c.push_back(text(QStringLiteral("izinlioldugugun2"), 50));
    // Bank.
    c.push_back(text(QStringLiteral("banka_adi"), 50));
    c.push_back(text(QStringLiteral("banka_sube_kodu"), 30));
    c.push_back(text(QStringLiteral("banka_hesap_no"), 50));
    // Kept and copied, not used here.
    c.push_back(date(QStringLiteral("islemtarihi")));
    for (const char* n : {"ise_giris_verildi", "isten_cikis_verildi", "asgari_ucretli", "kapici"})
        c.push_back(text(QString::fromLatin1(n), 1));

    // Look-ups by code and number; not unique, since older files and imports may hold
    // clashes that the save's own checks report instead.
    t.indexes.push_back(IndexDef{{QStringLiteral("pkod")}, false, {}});
    t.indexes.push_back(IndexDef{{QStringLiteral("perno")}, false, {}});
    // It also serves the work-record search, which filters on this column alone.
    t.indexes.push_back(IndexDef{{QStringLiteral("tckimlik")}, false, {}}); // the duplicate check of every save
    return t;
}

// Builds the children table. A child is tied to a person by the code in perkod, not by pid.
TableDef cocukTable()
{
    using namespace col;
    TableDef t{pers::children, {}, {}, {}};
    auto& c = t.columns;
    c.push_back(autoKey(QStringLiteral("aileid")));
    c.push_back(text(QStringLiteral("perkod"), 15));
    c.push_back(text(QStringLiteral("cocuk_adi"), 20));
    c.push_back(text(QStringLiteral("cinsiyeti"), 1));
    c.push_back(date(QStringLiteral("dogumtarihi")));
    c.push_back(text(QStringLiteral("okuyormu"), 1));
    c.push_back(text(QStringLiteral("okul_adi"), 30));
    c.push_back(text(QStringLiteral("okulturu"), 30));
    c.push_back(text(QStringLiteral("evlimi"), 1));
    c.push_back(text(QStringLiteral("calisiyormu"), 1));
    c.push_back(text(QStringLiteral("tckimlikno"), 15));
    c.push_back(text(QStringLiteral("uyrugu"), 15));
    c.push_back(text(QStringLiteral("dogumyeri"), 15));
    c.push_back(text(QStringLiteral("diger"), 30));
    // Lets the children of one person be found without reading the whole table.
    t.indexes.push_back(IndexDef{{QStringLiteral("perkod")}, false, {}});
    return t;
}

// Builds the document table, several rows to a person being possible since pkod is only indexed
// here and not unique.
TableDef evraklarTable()
{
    using namespace col;
    TableDef t{pers::documents, {}, {}, {}};
    auto& c = t.columns;
    c.push_back(autoKey(QStringLiteral("kid")));
    c.push_back(text(QStringLiteral("pkod"), 30));
    c.push_back(text(QStringLiteral("evrak_adi"), 30));
    c.push_back(text(QStringLiteral("aciklama"), 100));
    // The document's content is stored in the company file itself, so it travels with that file
    // and adds to its size.
    c.push_back(blob(QStringLiteral("dosya")));
    t.indexes.push_back(IndexDef{{QStringLiteral("pkod")}, false, {}});
    return t;
}

} // namespace

void registerPersonnelTables()
{
    auto& reg = SchemaRegistry::instance();
    reg.add(DbKind::Company, persTable());
    reg.add(DbKind::Company, cocukTable());
    reg.add(DbKind::Company, evraklarTable());
}

// An undeclared table, or a call before registration, gives an empty list and no error.
QStringList declaredColumns(const QString& table)
{
    QStringList out;
    if (const TableDef* t = SchemaRegistry::instance().find(DbKind::Company, table))
        for (const auto& c : t->columns)
            out << c.name;
    return out;
}

} // namespace velmora
