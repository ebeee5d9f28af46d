#include "personnel/workplace.h"

#include "common/database.h"
#include "common/secrets.h"
#include "common/shipped_data.h"
#include "personnel/definitions_schema.h"

#include <QSqlQuery>
#include <QSqlRecord>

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
    QSqlQuery q = exec(m_db, QStringLiteral("SELECT * FROM isyeri WHERE bid = ?"), {bid});
    QVariantMap out;
    if (!q.next())
        return out;
    const QSqlRecord r = q.record();
    for (int k = 0; k < r.count(); ++k)
        out.insert(r.fieldName(k), r.value(k));
    for (const QString& f : credentialFields())
        out.insert(f, readCredential(out.value(f)));
    return out;
}

int WorkplaceStore::save(QVariantMap row) const
{
    row.insert(QStringLiteral("sskno"), sgkRegistrationNumber(row));
    for (const QString& f : credentialFields())
        row.insert(f, encryptSecret(row.value(f).toString()));
    QStringList fields = editedFields();
    fields << QStringLiteral("sskno");
    QVariantList values;
    for (const QString& f : fields)
        values << row.value(f, QString());
    const int bid = row.value(QStringLiteral("bid")).toInt();
    const bool exists = bid > 0 && scalar(m_db, QStringLiteral("SELECT COUNT(*) FROM isyeri WHERE bid = ?"), {bid}).toInt() > 0;
    QStringList names;
    for (const QString& f : fields)
        names << declaredColumn(DbKind::Company, defs::workplaces, f);
    if (exists) {
        QStringList sets;
        for (const QString& n : names)
            sets << n + QStringLiteral(" = ?");
        exec(m_db, QStringLiteral("UPDATE isyeri SET %1 WHERE bid = ?").arg(sets.join(QStringLiteral(", "))),
             values << bid);
        return bid;
    }
    QStringList marks;
    for (int k = 0; k < names.size(); ++k)
        marks << QStringLiteral("?");
    QSqlQuery q = exec(m_db, QStringLiteral("INSERT INTO isyeri (%1) VALUES (%2)")
                                 .arg(names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                       values);
    return q.lastInsertId().toInt();
}

void WorkplaceStore::remove(int bid) const
{
    exec(m_db, QStringLiteral("DELETE FROM isyeri WHERE bid = ?"), {bid});
}

std::optional<WorkplaceCredentials> WorkplaceStore::credentials(const QString& name) const
{
    QSqlQuery q = exec(m_db,
                       QStringLiteral("SELECT eBeyanKullaniciKodu, eBeyanIsyeriKod, eBeyanSistemSifresi, "
                                      "eBeyanIsyeriSifre FROM isyeri WHERE anaisyeri = ? ORDER BY bid LIMIT 1"),
                       {name});
    if (!q.next())
        return std::nullopt;
    return WorkplaceCredentials{readCredential(q.value(0)), readCredential(q.value(1)), readCredential(q.value(2)),
                                readCredential(q.value(3))};
}

QString WorkplaceStore::hazardClass(const QString& name) const
{
    if (name.isEmpty() || !m_db.isOpen())
        return {};
    return scalar(m_db, QStringLiteral("SELECT kullanici FROM isyeri WHERE anaisyeri = ? ORDER BY bid LIMIT 1"), {name})
        .toString()
        .trimmed();
}

} // namespace velmora
