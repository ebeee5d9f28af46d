#include "rates/vergi_schema.h"

namespace velmora::rates {

namespace {

std::vector<VergiField> buildFields()
{
    std::vector<VergiField> f;
    auto add = [&f](const QString& name, FieldKind kind) { f.push_back({name, kind}); };
    auto addAll = [&add](std::initializer_list<const char*> names, FieldKind kind) {
        for (const char* n : names)
            add(QString::fromLatin1(n), kind);
    };
    add(kKey, FieldKind::Key);
    add(kStart, FieldKind::Date);
    add(kEnd, FieldKind::Date);
    for (int k = 1; k <= kBrackets; ++k) {
        add(bracketRate(k), FieldKind::Count);
        add(bracketStart(k), FieldKind::Amount);
        add(bracketEnd(k), FieldKind::Amount);
    }
    add(QStringLiteral("aciklama"), FieldKind::Text);
    addAll({"sskiskazaisci", "sskiskazaisv", "sskhastaisci", "sskhastaisv", "sskanaisci", "sskanaisv",
            "sskyasliisci", "sskyasliisv", "sskisci", "sskisverentoplam", "issiziscipr", "issizisverenpr"},
           FieldKind::Rate);
    for (int k = 1; k <= 7; ++k)
        add(QStringLiteral("ssktehlike%1").arg(k), FieldKind::Rate);
    addAll({"ssktaban", "ssktavan"}, FieldKind::Amount);
    add(QStringLiteral("sskgun"), FieldKind::Count);
    add(QStringLiteral("kidemtavan"), FieldKind::Amount);
    addAll({"dv", "ktdv", "sgdpisci", "sgdpisveren"}, FieldKind::Rate);
    addAll({"sakat1", "sakat2", "sakat3", "ozelindirim", "asgariucret", "yemekgunluk"}, FieldKind::Amount);
    add(QStringLiteral("yemekgun"), FieldKind::Count);
    add(QStringLiteral("digergunluk"), FieldKind::Amount);
    add(QStringLiteral("digergun"), FieldKind::Count);
    add(QStringLiteral("asgarigecimind"), FieldKind::Flag);
    addAll({"agimukkendisi", "agiesi", "agicocuk1"}, FieldKind::Rate);
    add(QStringLiteral("agicocuk1say"), FieldKind::Count);
    add(QStringLiteral("agicocuk2"), FieldKind::Rate);
    add(QStringLiteral("agicocuk2say"), FieldKind::Count);
    add(QStringLiteral("agidiger"), FieldKind::Rate);
    add(QStringLiteral("agimax"), FieldKind::Amount);
    add(QStringLiteral("agibos"), FieldKind::Rate);
    for (const char* a : {"aile_yardimi", "yol_parasi", "yakacak_parasi", "cocuk_parasi", "diger_yardim"}) {
        add(QString::fromLatin1(a), FieldKind::Amount);
        add(QString::fromLatin1(a) + QStringLiteral("_ssk"), FieldKind::Flag);
        add(QString::fromLatin1(a) + QStringLiteral("_vergi"), FieldKind::Flag);
    }
    addAll({"gunluk_calisma_saati", "cumartesi_cal_saati", "aylik_calisma_saati"}, FieldKind::Rate);
    addAll({"aile_yardimi_gunluk", "yol_parasi_gunluk", "yakacak_parasi_gunluk", "cocuk_parasi_gunluk",
            "diger_yardim_gunluk", "is_riski_ssk", "is_riski_vergi", "sgk_var", "gv_var", "aydakigunuygula",
            "sendika_yap", "iskaza_SGK_dusme"},
           FieldKind::Flag);
    add(QStringLiteral("yemek_yardimi"), FieldKind::Amount);
    addAll({"yemek_yardimi_ssk", "yemek_yardimi_vergi", "yemek_yardimi_gunluk", "aile_yardimi_asgari",
            "cocuk_parasi_asgari", "diger_yardim_asgari"},
           FieldKind::Flag);
    add(QStringLiteral("cocuk_yard_cocuk_say"), FieldKind::Count);
    for (int k = 1; k <= 4; ++k) {
        add(QStringLiteral("yillik_izin%1yil").arg(k), FieldKind::Count);
        add(QStringLiteral("yillik_izin%1gun").arg(k), FieldKind::Count);
    }
    add(QStringLiteral("aydakigun"), FieldKind::Count);
    for (int k = 8; k <= 12; ++k)
        add(QStringLiteral("ssktehlike%1").arg(k), FieldKind::Rate);
    return f;
}

ColumnDef columnOf(const VergiField& f)
{
    switch (f.kind) {
    case FieldKind::Key: return col::autoKey(f.name);
    case FieldKind::Date: return col::date(f.name);
    case FieldKind::Amount: return col::money(f.name);
    case FieldKind::Rate: return col::real(f.name);
    case FieldKind::Count: return col::integer(f.name);
    case FieldKind::Flag: return col::flag(f.name);
    case FieldKind::Text: return col::text(f.name, 50);
    }
    return col::text(f.name);
}

} // namespace

const std::vector<VergiField>& vergiFields()
{
    static const std::vector<VergiField> fields = buildFields();
    return fields;
}

const VergiField* vergiField(const QString& name)
{
    for (const auto& f : vergiFields())
        if (f.name.compare(name, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

TableDef vergiTableDef()
{
    TableDef t{kVergiTable, {}};
    for (const auto& f : vergiFields())
        t.columns.push_back(columnOf(f));
    t.indexes.push_back(IndexDef{{kStart, kEnd}});
    return t;
}

void registerRatesTables()
{
    SchemaRegistry::instance().add(DbKind::Vergi, vergiTableDef());
    SchemaRegistry::instance().add(DbKind::Company, vergiTableDef());
}

QString bracketRate(int k) { return QStringLiteral("%1oran").arg(k); }
QString bracketStart(int k) { return QStringLiteral("%1oranbas").arg(k); }
QString bracketEnd(int k) { return QStringLiteral("%1oranbit").arg(k); }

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
