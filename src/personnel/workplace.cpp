#include "personnel/workplace.h"

#include "common/database.h"
#include "common/row_store.h"
#include "common/secrets.h"
#include "personnel/definitions_schema.h"

namespace velmora {

const QList<SgkPart>& sgkParts()
{
    static const QList<SgkPart> parts{
        {QStringLiteral("sskM"), 1},      {QStringLiteral("sskISKOLU"), 4},     {QStringLiteral("sskUNITEY"), 2},
        {QStringLiteral("sskUNITEE"), 2}, {QStringLiteral("sskISYERISIRA"), 7}, {QStringLiteral("sskILKODU"), 3},
        {QStringLiteral("sskILCE"), 2},   {QStringLiteral("sskKONTROL"), 2},    {QStringLiteral("sskARACI"), 3}};
    return parts;
}

QString sgkRegistrationNumber(const QVariantMap& w)
{
    QString out;
    // The first seven parts make the number; check number and subcontractor code are kept apart.
    for (int k = 0; k < 7; ++k)
        out += w.value(sgkParts()[k].field).toString();
    return out;
}

const QList<RegistryOffice>& tradeRegistryOffices()
{
    static const QList<RegistryOffice> offices = [] {
        const char* const table[][2] = {
        {"ACIPAYAM", "2071"},
        {"ADANA", "2000"},
        {"ADIYAMAN", "2003"},
        {"AFŞİN", "2156"},
        {"AFYON", "2004"},
        {"AĞRI", "2010"},
        {"AKÇAKOCA", "2235"},
        {"AKHİSAR", "2148"},
        {"AKSARAY", "2218"},
        {"AKŞEHİR", "2134"},
        {"AKYAZI", "2179"},
        {"ALACA", "2064"},
        {"ALANYA", "2022"},
        {"ALAPLI", "2215"},
        {"ALAŞEHİR", "2149"},
        {"ALİAĞA", "2114"},
        {"AMASYA", "2012"},
        {"ANAMUR", "2100"},
        {"ANKARA", "2016"},
        {"ANTALYA", "2021"},
        {"ARDAHAN", "2226"},
        {"ARDEŞEN", "2177"},
        {"ARHAVİ", "2026"},
        {"ARTVİN", "2025"},
        {"AYDIN", "2029"},
        {"AYVALIK", "2035"},
        {"BABADAĞ", "2067"},
        {"BABAESKİ", "2126"},
        {"BAFRA", "2181"},
        {"BALIKESİR", "2034"},
        {"BANDIRMA", "2036"},
        {"BARTIN", "2225"},
        {"BATMAN", "2222"},
        {"BAYBURT", "2219"},
        {"BAYINDIR", "2107"},
        {"BERGAMA", "2108"},
        {"BEYPAZARI", "2020"},
        {"BEYŞEHİR", "2135"},
        {"BİGA", "2060"},
        {"BİLECİK", "2042"},
        {"BİNGÖL", "2044"},
        {"BİRECİK", "2204"},
        {"BİTLİS", "2045"},
        {"BODRUM", "2162"},
        {"BOĞAZLIYAN", "2212"},
        {"BOLU", "2047"},
        {"BOLVADİN", "2005"},
        {"BOR", "2170"},
        {"BORÇKA", "2027"},
        {"BOYABAT", "2188"},
        {"BOZÜYÜK", "2043"},
        {"BUCAK", "2050"},
        {"BULANCAK", "2086"},
        {"BULDAN", "2068"},
        {"BURDUR", "2049"},
        {"BURHANİYE", "2037"},
        {"BURSA", "2051"},
        {"BÜNYAN", "2121"},
        {"CEYHAN", "2001"},
        {"CİZRE", "2224"},
        {"ÇANAKKALE", "2059"},
        {"ÇANKIRI", "2062"},
        {"ÇARŞAMBA", "2182"},
        {"ÇAY", "2006"},
        {"ÇAYCUMA", "2216"},
        {"ÇAYELİ", "2175"},
        {"ÇERKEZKÖY", "2194"},
        {"ÇORLU", "2191"},
        {"ÇORUM", "2063"},
        {"ÇUMRA", "2136"},
        {"DEMİRCİ", "2150"},
        {"DENİZLİ", "2066"},
        {"DEVELİ", "2122"},
        {"DEVREK", "2214"},
        {"DİDİM", "2033"},
        {"DİĞER", "9999"},
        {"DİNAR", "2007"},
        {"DİYARBAKIR", "2072"},
        {"DOĞANHİSAR", "2137"},
        {"DOĞUBEYAZIT", "2011"},
        {"DÖRTYOL", "2092"},
        {"DÜZCE", "2234"},
        {"EDİRNE", "2073"},
        {"EDREMİT", "2038"},
        {"ELAZIĞ", "2076"},
        {"ELBİSTAN", "2157"},
        {"EMİRDAĞ", "2008"},
        {"ERBAA", "2196"},
        {"ERCİŞ", "2209"},
        {"ERDEK", "2039"},
        {"ERDEMLİ", "2101"},
        {"ERZİN", "2096"},
        {"ERZİNCAN", "2077"},
        {"ERZURUM", "2078"},
        {"ESKİŞEHİR", "2081"},
        {"FATSA", "2172"},
        {"FETHİYE", "2163"},
        {"GAZİANTEP", "2082"},
        {"GEBZE", "2131"},
        {"GEDİZ", "2143"},
        {"GELİBOLU", "2061"},
        {"GEMLİK", "2052"},
        {"GEREDE", "2048"},
        {"GİRESUN", "2085"},
        {"GÖNEN", "2040"},
        {"GÖRDES", "2151"},
        {"GÜMÜŞHACIKÖY", "2013"},
        {"GÜMÜŞHANE", "2087"},
        {"HAKKARİ", "2089"},
        {"HATAY", "2091"},
        {"HAVZA", "2183"},
        {"HAYMANA", "2019"},
        {"HAYRABOLU", "2192"},
        {"HOPA", "2028"},
        {"IĞDIR", "2227"},
        {"ILGIN", "2139"},
        {"ISPARTA", "2097"},
        {"İNEBOLU", "2117"},
        {"İNEGÖL", "2053"},
        {"İSKENDERUN", "2093"},
        {"İSLAHİYE", "2083"},
        {"İSTANBUL", "2105"},
        {"İZMİR", "2106"},
        {"İZNİK", "2058"},
        {"K.MARAŞ", "2155"},
        {"KADİRLİ", "2233"},
        {"KAMAN", "2128"},
        {"KARABÜK", "2229"},
        {"KARACABEY", "2054"},
        {"KARAHALLI", "2207"},
        {"KARAMAN", "2220"},
        {"KARAPINAR", "2140"},
        {"KARS", "2115"},
        {"KASTAMONU", "2116"},
        {"KAYSERİ", "2120"},
        {"KELKİT", "2088"},
        {"KEŞAN", "2074"},
        {"KIRIKHAN", "2094"},
        {"KIRIKKALE", "2221"},
        {"KIRKLARELİ", "2124"},
        {"KIRŞEHİR", "2127"},
        {"KIZILTEPE", "2160"},
        {"KİLİS", "2231"},
        {"KOCAELİ", "2130"},
        {"KON.EREĞLİ", "2138"},
        {"KONYA", "2133"},
        {"KOZAN", "2002"},
        {"KÖRFEZ", "2132"},
        {"KRDZ.EREĞLİ", "2217"},
        {"KUMLUCA", "2024"},
        {"KUŞADASI", "2032"},
        {"KÜTAHYA", "2142"},
        {"LÜLEBURGAZ", "2125"},
        {"M.KEMALPAŞA", "2055"},
        {"MALATYA", "2146"},
        {"MALKARA", "2193"},
        {"MANAVGAT", "2023"},
        {"MANİSA", "2147"},
        {"MARDİN", "2158"},
        {"MARMARİS", "2165"},
        {"MENEMEN", "2109"},
        {"MERSİN(İÇEL)", "2099"},
        {"MERZİFON", "2014"},
        {"MİLAS", "2164"},
        {"MUCUR", "2129"},
        {"MUĞLA", "2161"},
        {"MUŞ", "2166"},
        {"MUT", "2102"},
        {"NAZİLLİ", "2030"},
        {"NEVŞEHİR", "2167"},
        {"NİĞDE", "2169"},
        {"NİKSAR", "2197"},
        {"NİZİP", "2084"},
        {"NUSAYBİN", "2159"},
        {"OF", "2236"},
        {"OLTU", "2080"},
        {"ORDU", "2171"},
        {"ORHANGAZİ", "2056"},
        {"OSMANİYE", "2232"},
        {"ÖDEMİŞ", "2110"},
        {"PASİNLER", "2079"},
        {"PAZAR", "2176"},
        {"POLATLI", "2017"},
        {"REYHANLI", "2095"},
        {"RİZE", "2174"},
        {"SAFRANBOLU", "2230"},
        {"SAKARYA", "2178"},
        {"SALİHLİ", "2152"},
        {"SAMSUN", "2180"},
        {"SANDIKLI", "2009"},
        {"SARAYKÖY", "2069"},
        {"SELÇUK", "2113"},
        {"SEYDİŞEHİR", "2141"},
        {"SİİRT", "2186"},
        {"SİLİFKE", "2103"},
        {"SİMAV", "2144"},
        {"SİNOP", "2187"},
        {"SİVAS", "2189"},
        {"SİVEREK", "2205"},
        {"SOMA", "2153"},
        {"SORGUN", "2237"},
        {"SÖKE", "2031"},
        {"SULUOVA", "2015"},
        {"SUNGURLU", "2065"},
        {"SUSURLUK", "2041"},
        {"Ş.URFA", "2203"},
        {"ŞEFAATLİ", "2238"},
        {"ŞEREFLİKOÇHİSAR", "2018"},
        {"ŞIRNAK", "2223"},
        {"TARSUS", "2104"},
        {"TAŞKÖPRÜ", "2118"},
        {"TATVAN", "2046"},
        {"TAVAS", "2070"},
        {"TAVŞANLI", "2145"},
        {"TEKİRDAĞ", "2190"},
        {"TERME", "2184"},
        {"TİRE", "2111"},
        {"TOKAT", "2195"},
        {"TORBALI", "2112"},
        {"TOSYA", "2119"},
        {"TRABZON", "2201"},
        {"TUNCELİ", "2202"},
        {"TURGUTLU", "2154"},
        {"TURHAL", "2198"},
        {"UŞAK", "2206"},
        {"UZUNKÖPRÜ", "2075"},
        {"ÜNYE", "2173"},
        {"ÜRGÜP", "2168"},
        {"VAN", "2208"},
        {"VEZİRKÖPRÜ", "2185"},
        {"YAHYALI", "2123"},
        {"YALOVA", "2228"},
        {"YALVAÇ", "2098"},
        {"YENİŞEHİR", "2057"},
        {"YERKÖY", "2211"},
        {"YOZGAT", "2210"},
        {"YÜKSEKOVA", "2090"},
        {"ZİLE", "2199"},
        {"ZONGULDAK", "2213"},
        };
        QList<RegistryOffice> out;
        for (const auto& e : table)
            out.push_back({QString::fromUtf8(e[0]), QString::fromLatin1(e[1])});
        return out;
    }();
    return offices;
}

QString tradeRegistryCaption(const RegistryOffice& office)
{
    if (office.code == QLatin1String("9999"))
        return office.place + QLatin1Char('\t');
    return office.place + QStringLiteral(" TİCARET SİCİLİ MÜDÜRLÜĞÜ\t");
}

QStringList hazardClasses()
{
    QStringList out;
    for (int k = 1; k <= 12; ++k)
        out << QString::number(k);
    out << QStringLiteral("99");
    return out;
}

const QStringList& credentialFields()
{
    static const QStringList f{QStringLiteral("eBeyanKullaniciKodu"), QStringLiteral("eBeyanIsyeriKod"),
                               QStringLiteral("eBeyanSistemSifresi"), QStringLiteral("eBeyanIsyeriSifre")};
    return f;
}

const QStringList& WorkplaceStore::editedFields()
{
    static const QStringList f = [] {
        QStringList out{QStringLiteral("anaisyeri"), QStringLiteral("altisyeri3"), QStringLiteral("kullanici")};
        for (const auto& p : sgkParts())
            out << p.field;
        out << credentialFields();
        out << QStringList{QStringLiteral("MuhIsyeriSubeKodu"), QStringLiteral("Adres"), QStringLiteral("Adres2"),
                           QStringLiteral("Ticaret_Sicil_No"), QStringLiteral("Ticaret_Sicil_Mudurlugu"),
                           QStringLiteral("NACE_Faaliyet_Kodu"), QStringLiteral("Isyeri_Adres_No"),
                           QStringLiteral("Mulkiyet_Durumu")};
        return out;
    }();
    return f;
}

namespace {

// A stored credential in clear: enciphered values are opened, values of older files that were
// stored plain are taken as they are; one that cannot be opened (another key) reads as empty.
QString readCredential(const QVariant& stored)
{
    const QString s = stored.toString();
    if (!isEncryptedSecret(s))
        return s;
    return decryptSecret(s).value_or(QString());
}

} // namespace

QVariantMap WorkplaceStore::load(int bid) const
{
    const std::optional<Row> r = RowStore(m_db, workplaceTable()).load(bid);
    if (!r)
        return {};
    QVariantMap out = r->values;
    for (const QString& f : credentialFields())
        out.insert(f, readCredential(out.value(f)));
    return out;
}

int WorkplaceStore::save(QVariantMap row) const
{
    // The edited fields are written whole; the others keep what they hold.
    Row r;
    for (const QString& f : editedFields())
        r.set(f, row.value(f));
    r.set(QStringLiteral("sskno"), sgkRegistrationNumber(row));
    for (const QString& f : credentialFields())
        r.set(f, encryptSecret(row.value(f).toString()));
    r.set(QStringLiteral("bid"), row.value(QStringLiteral("bid")).toInt());
    return int(RowStore(m_db, workplaceTable()).upsert(r));
}

void WorkplaceStore::remove(int bid) const { RowStore(m_db, workplaceTable()).remove(bid); }

namespace {

std::optional<Row> firstNamed(const QSqlDatabase& db, const QString& name)
{
    return RowStore(db, workplaceTable()).first(Where(QStringLiteral("anaisyeri"), name), {Order{QStringLiteral("bid")}});
}

} // namespace

std::optional<WorkplaceCredentials> WorkplaceStore::credentials(const QString& name) const
{
    const std::optional<Row> r = firstNamed(m_db, name);
    if (!r)
        return std::nullopt;
    const auto clear = [&r](const QString& f) { return readCredential(r->value(f)); };
    return WorkplaceCredentials{clear(QStringLiteral("eBeyanKullaniciKodu")), clear(QStringLiteral("eBeyanIsyeriKod")),
                                clear(QStringLiteral("eBeyanSistemSifresi")), clear(QStringLiteral("eBeyanIsyeriSifre"))};
}

QString WorkplaceStore::hazardClass(const QString& name) const
{
    if (name.isEmpty() || !m_db.isOpen())
        return {};
    const std::optional<Row> r = firstNamed(m_db, name);
    return r ? r->text(QStringLiteral("kullanici")).trimmed() : QString();
}

} // namespace velmora
