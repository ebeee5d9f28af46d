/*
 * Defines the `vergi` table once, as a list of typed columns, and derives the limits of its
 * figures from it. The table is built on first use and then shared by column lookup, by the input
 * limits and by registration for both database kinds. Numbered fields get their names from small
 * builders or patterns, and the limits recognise some of them by the same beginnings and endings,
 * so a renamed field has to be changed in both places.
 */
#include "rates/vergi_schema.h"

namespace velmora::rates {

namespace {

TableDef buildTable()
{
    using namespace col;
    TableDef t{kVergiTable, {}};
    auto& c = t.columns;
    // Takes a plain function pointer, so a column maker must accept just the name; the captureless
    // lambda `flagCol` gives flag() that shape.
    auto addAll = [&c](std::initializer_list<const char*> names, ColumnDef (*make)(const QString&)) {
        for (const char* n : names)
            c.push_back(make(QString::fromLatin1(n)));
    };
    auto flagCol = [](const QString& n) { return flag(n); };
    c.push_back(autoKey(kKey));
    c.push_back(date(kStart));
    c.push_back(date(kEnd));
    // Gives three columns per bracket, from `1oran`, `1oranbas`, `1oranbit` up to `6oranbit`. The
    // rate is an integer column, so shipped files and the editor accept no decimals in it.
    for (int k = 1; k <= kBrackets; ++k) {
        c.push_back(integer(bracketRate(k)));
        c.push_back(money(bracketStart(k)));
        c.push_back(money(bracketEnd(k)));
    }
    c.push_back(text(QStringLiteral("aciklama"), 50));
    addAll({"sskiskazaisci", "sskiskazaisv", "sskhastaisci", "sskhastaisv", "sskanaisci", "sskanaisv",
            "sskyasliisci", "sskyasliisv", "sskisci", "sskisverentoplam", "issiziscipr", "issizisverenpr"},
           real);
    // Only 1 to 7 stand here; 8 to 12 follow near the end of the table. Code that needs all twelve
    // should go by name, not by neighbouring position.
    for (int k = 1; k <= 7; ++k)
        c.push_back(real(QStringLiteral("ssktehlike%1").arg(k)));
    addAll({"ssktaban", "ssktavan"}, money);
    c.push_back(integer(QStringLiteral("sskgun")));
    c.push_back(money(QStringLiteral("kidemtavan")));
    addAll({"dv", "ktdv", "sgdpisci", "sgdpisveren"}, real);
    addAll({"sakat1", "sakat2", "sakat3", "ozelindirim", "asgariucret", "yemekgunluk"}, money);
    c.push_back(integer(QStringLiteral("yemekgun")));
    c.push_back(money(QStringLiteral("digergunluk")));
    c.push_back(integer(QStringLiteral("digergun")));
    c.push_back(flag(QStringLiteral("asgarigecimind")));
    addAll({"agimukkendisi", "agiesi", "agicocuk1"}, real);
    c.push_back(integer(QStringLiteral("agicocuk1say")));
    c.push_back(real(QStringLiteral("agicocuk2")));
    c.push_back(integer(QStringLiteral("agicocuk2say")));
    c.push_back(real(QStringLiteral("agidiger")));
    c.push_back(money(QStringLiteral("agimax")));
    c.push_back(real(QStringLiteral("agibos")));
    // Each allowance gives an amount and two flags, for example `yol_parasi`, `yol_parasi_ssk` and
    // `yol_parasi_vergi`. The matching `_gunluk` flags are added further down.
    for (const char* a : {"aile_yardimi", "yol_parasi", "yakacak_parasi", "cocuk_parasi", "diger_yardim"}) {
        c.push_back(money(QString::fromLatin1(a)));
        c.push_back(flag(QString::fromLatin1(a) + QStringLiteral("_ssk")));
        c.push_back(flag(QString::fromLatin1(a) + QStringLiteral("_vergi")));
    }
    addAll({"gunluk_calisma_saati", "cumartesi_cal_saati", "aylik_calisma_saati"}, real);
    addAll({"aile_yardimi_gunluk", "yol_parasi_gunluk", "yakacak_parasi_gunluk", "cocuk_parasi_gunluk",
            "diger_yardim_gunluk", "is_riski_ssk", "is_riski_vergi", "sgk_var", "gv_var", "aydakigunuygula",
            "sendika_yap", "iskaza_SGK_dusme"},
           flagCol);
    c.push_back(money(QStringLiteral("yemek_yardimi")));
    addAll({"yemek_yardimi_ssk", "yemek_yardimi_vergi", "yemek_yardimi_gunluk", "aile_yardimi_asgari",
            "cocuk_parasi_asgari", "diger_yardim_asgari"},
           flagCol);
    c.push_back(integer(QStringLiteral("cocuk_yard_cocuk_say")));
    // Gives pairs such as `yillik_izin1yil` and `yillik_izin1gun`; vergiFieldDomain tells the two
    // apart by their endings.
    for (int k = 1; k <= 4; ++k) {
        c.push_back(integer(QStringLiteral("yillik_izin%1yil").arg(k)));
        c.push_back(integer(QStringLiteral("yillik_izin%1gun").arg(k)));
    }
    c.push_back(integer(QStringLiteral("aydakigun")));
    for (int k = 8; k <= 12; ++k)
        c.push_back(real(QStringLiteral("ssktehlike%1").arg(k)));
    // Points of the employer's pension-share reduction (Law 5510 art. 81/ı) outside and inside
    // manufacturing; empty reads as 5.
    addAll({"tesvikpuan", "tesvikpuanimalat"}, real);
    t.indexes.push_back(IndexDef{{kStart, kEnd}});
    return t;
}

} // namespace

// The static is built at the first call and lives until the program ends, so the reference may be
// kept.
const TableDef& vergiTable()
{
    static const TableDef t = buildTable();
    return t;
}

const ColumnDef* vergiColumn(const QString& name) { return vergiTable().column(name); }

// Goes from named fields to general types, and the order matters: `dv` and the hour fields are
// Real columns and would get the limit of 100 if the type were tested first. For example,
// `yillik_izin2gun` gets 365, `2oran` gets 100, and a money field such as `asgariucret` gets no
// maximum.
AmountRule vergiFieldDomain(const QString& name)
{
    const ColumnDef* f = vergiColumn(name);
    const bool whole = f && f->type == ColumnType::Integer;
    // The names and endings below are written in lower case, so the name is lowered to match the
    // lookup, which ignores case as well.
    const QString n = name.toLower();
    auto in = [&n](std::initializer_list<const char*> names) {
        for (const char* x : names)
            if (n == QLatin1String(x))
                return true;
        return false;
    };
    // Stays empty when no case applies, which leaves the figure without an upper limit.
    std::optional<double> maximum;
    if (in({"dv", "ktdv"}))
        maximum = 1000; // per mille
    else if (in({"sskgun", "yemekgun", "digergun", "aydakigun"}))
        maximum = 31;
    else if (in({"gunluk_calisma_saati", "cumartesi_cal_saati"}))
        maximum = 24;
    else if (n == QLatin1String("aylik_calisma_saati"))
        maximum = 31 * 24;
    else if (in({"agicocuk1say", "agicocuk2say", "cocuk_yard_cocuk_say"}) || (n.startsWith(QLatin1String("yillik_izin")) && n.endsWith(QLatin1String("yil"))))
        maximum = 99;
    else if (n.startsWith(QLatin1String("yillik_izin")) && n.endsWith(QLatin1String("gun")))
        maximum = 365;
    else if (f && (f->type == ColumnType::Real || (whole && n.endsWith(QLatin1String("oran")))))
        maximum = 100; // a premium share, a hazard rate, an AGİ rate, a bracket's rate, reduction points
    return unsignedRule(maximum, whole);
}

// Both kinds of database share one definition, so a column added in buildTable reaches the shared
// file and the company file alike.
void registerRatesTables()
{
    SchemaRegistry::instance().add(DbKind::Vergi, vergiTable());
    SchemaRegistry::instance().add(DbKind::Company, vergiTable());
}

// The number comes first, so these names begin with a digit and must be quoted when written into
// SQL. k runs from 1 to kBrackets and is not checked here.
QString bracketRate(int k) { return QStringLiteral("%1oran").arg(k); }
QString bracketStart(int k) { return QStringLiteral("%1oranbas").arg(k); }
QString bracketEnd(int k) { return QStringLiteral("%1oranbit").arg(k); }

// Lists the parts in the same order as employerShareFields(), so equal positions name the two
// sides of one premium: `sskanaisci` here and `sskanaisv` there are both third.
const QStringList& employeeShareFields()
{
    static const QStringList l{QStringLiteral("sskiskazaisci"), QStringLiteral("sskhastaisci"),
                               QStringLiteral("sskanaisci"), QStringLiteral("sskyasliisci")};
    return l;
}

const QStringList& employerShareFields()
{
    static const QStringList l{QStringLiteral("sskiskazaisv"), QStringLiteral("sskhastaisv"),
                               QStringLiteral("sskanaisv"), QStringLiteral("sskyasliisv")};
    return l;
}

} // namespace velmora::rates
