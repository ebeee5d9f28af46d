#pragma once
#include "common/record_edit.h"
#include "common/row_store.h"
#include "common/session.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <optional>

namespace velmora::shell {

// Declares `firmalar` for the general database (the registry) and for every company file
// (the company's own one-row copy).
void registerCompanyTables();

// The fields of `firmalar` in table order (without the key `fid`).
const QStringList& companyFields();

// The seven parts of the SGK workplace number, in their order inside `sskno`.
const QStringList& sskPartFields();
// Their widths: 1 + 4 + 2 + 2 + 7 + 3 + 2 = 21.
QList<int> sskPartWidths();

// The e-declaration fields kept enciphered at rest (user name and the two passwords).
const QStringList& encryptedCompanyFields();

// The branch list of `bostext1`.
const QStringList& branchList();

// One row of `firmalar`, by field name. Secrets are held in plain text only while the row is in
// memory; the stores encipher them on writing and decipher them on reading.
class CompanyRow {
public:
    int fid = 0; // 0: not stored yet

    QString text(const QString& field) const { return m_values.value(field).toString(); }
    QVariant value(const QString& field) const { return m_values.value(field); }
    void set(const QString& field, const QVariant& v) { m_values.insert(field, v); }
    bool has(const QString& field) const { return m_values.contains(field); }
    const QVariantMap& values() const { return m_values; }

    QString code() const { return text(QStringLiteral("kodu")); }
    QString name() const { return text(QStringLiteral("firmaadi")); }
    bool ownRates() const { return text(QStringLiteral("vergiozel")).trimmed() == QLatin1String("E"); }
    bool passive() const { return text(QStringLiteral("bostext2")) == QLatin1String("Pasif"); }
    CompanyInfo info() const;

    // A new registry row as "Yeni Firma Aç" appends it.
    static CompanyRow fresh(const QString& code = {});

    bool operator==(const CompanyRow& o) const { return fid == o.fid && m_values == o.m_values; }

private:
    QVariantMap m_values;
};

// `sskno` from its parts in layout order, without separators; the control and intermediary
// numbers stay apart.
QString composeSskNo(const CompanyRow& row);
// Sets `sskno` from the parts; an empty `vergiozel` becomes "H", an empty `bostext2` "Aktif".
void completeForSaving(CompanyRow& row);

// The e-declaration login of a company, deciphered for the one step that types it into the SGK
// page. Never logged or shown in clear.
struct CompanyCredentials {
    QString userName;          // `aciklama`
    QString workplaceCode;     // `sorumlu1`
    QString systemPassword;    // `sorumlu2`
    QString workplacePassword; // `sorumlu3`
};

// Rows of `firmalar` on one connection (the registry in Genel.db, or a company file's copy).
class CompanyTable {
public:
    explicit CompanyTable(QSqlDatabase db) : m_db(std::move(db)) {}

    std::optional<CompanyRow> byId(int fid) const;
    std::optional<CompanyRow> byCode(const QString& code) const;
    // The first row (the copy of a company file holds one).
    std::optional<CompanyRow> first() const;
    QList<CompanyRow> all() const; // by `fid`
    QStringList codes() const;
    int count() const;

    // Inserts the row (its `fid` is set) or updates it by `fid`. Secrets are enciphered.
    void insert(CompanyRow& row);
    void update(const CompanyRow& row);
    // Two instances never undo each other's changes: in one transaction, the fields `current`
    // changed since `loaded` are written onto the row as stored now, the rest stays as the other
    // instance left it (`sskno` follows the parts as they then stand). Refused (nothing written)
    // when the file changed a field `current` changed too; *stored is then the row as stored,
    // after a write the row as written.
    LoadedSave updateChanged(const CompanyRow& loaded, const CompanyRow& current, CompanyRow* stored = nullptr);
    void remove(int fid);

    // The company file's copy: the first row is replaced field by field by the registry row
    // (every field but the key), or appended when the table is empty.
    void writeCopy(const CompanyRow& registryRow);

    std::optional<CompanyCredentials> credentials() const;

private:
    RowStore store() const;
    static CompanyRow fromStored(const Row& stored);
    static Row toStored(const CompanyRow& row);
    QSqlDatabase m_db;
};

// The credentials of the open company, from its file's own copy of the registry row.
std::optional<CompanyCredentials> openCompanyCredentials();

} // namespace velmora::shell
