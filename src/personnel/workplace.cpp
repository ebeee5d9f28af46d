#include "personnel/workplace.h"

#include "common/database.h"
#include "common/edited_record.h"
#include "common/prompter.h"
#include "common/row_store.h"
#include "common/secrets.h"
#include "common/shipped_data.h"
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
    // The official code list ships as data; a file that cannot be used throws its message and
    // is read again at the next call.
    static const QList<RegistryOffice> offices = [] {
        QList<RegistryOffice> out;
        for (const QStringList& row : shipped::codeList(QStringLiteral("trade_registry_offices"),
                                                         {QStringLiteral("place"), QStringLiteral("code")}))
            out.push_back({row[0], row[1]});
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
                           QStringLiteral("Mulkiyet_Durumu"), QStringLiteral("imalat")};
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
    QVariantMap out = r->toMap();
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
    const int bid = row.value(QStringLiteral("bid")).toInt();
    RowStore store(m_db, workplaceTable());
    if (bid <= 0)
        return int(store.insert(r));
    r.set(QStringLiteral("bid"), bid);
    if (store.update(r))
        return bid;
    // The workplace corrected is no longer in the open file: never a new row instead.
    prompter().warning(QString::fromUtf8(kMsgRecordGone));
    return 0;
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
