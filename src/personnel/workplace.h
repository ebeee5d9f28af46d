#pragma once
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

namespace velmora {

// One part of the SGK workplace registration number: its field and its number of digits.
struct SgkPart {
    QString field = {};
    int width = 0;
};
// The nine parts in the order they stand under "SGK İŞYERİ SİCİL NO": M, iş kolu, ünite yeni,
// ünite eski, sıra, il, ilçe, kontrol, aracı.
const QList<SgkPart>& sgkParts();
// `sskno`: M, iş kolu, ünite yeni, ünite eski, sıra, il and ilçe joined as they are, an empty
// part skipped (21 characters when all are full). Check number and subcontractor code stay out.
QString sgkRegistrationNumber(const QVariantMap& workplace);

// The trade-registry offices with the four-digit codes of the withholding-tax declaration.
struct RegistryOffice {
    QString place = {};
    QString code = {};
};
const QList<RegistryOffice>& tradeRegistryOffices();
// How the office box shows an entry: "ADANA TİCARET SİCİLİ MÜDÜRLÜĞÜ\t", "DİĞER\t".
QString tradeRegistryCaption(const RegistryOffice& office);

inline const QStringList kWorkplaceKinds{QStringLiteral("Merkez"), QStringLiteral("Mükellefiyetsiz Şube")};
inline const QStringList kOwnershipKinds{QStringLiteral("Kira"), QStringLiteral("Mal Sahibi"), QStringLiteral("Diğer")};
// SGK hazard classes "1" to "12" and "99".
QStringList hazardClasses();

// The four e-declaration logins of a workplace, in clear.
struct WorkplaceCredentials {
    QString userCode = {};       // `eBeyanKullaniciKodu`
    QString workplaceCode = {};  // `eBeyanIsyeriKod`
    QString systemPassword = {}; // `eBeyanSistemSifresi`
    QString workplacePassword = {}; // `eBeyanIsyeriSifre`
};
// The credential fields, stored enciphered (common/secrets.h).
const QStringList& credentialFields();

// The table `isyeri`. Rows travel as field -> value maps; the credentials are in clear in a
// loaded row and enciphered only in the file.
class WorkplaceStore {
public:
    explicit WorkplaceStore(QSqlDatabase db) : m_db(std::move(db)) {}

    // The fields the workplaces window edits (the others are kept as they are).
    static const QStringList& editedFields();

    QVariantMap load(int bid) const; // empty when no such row
    // Saves a row (new when `bid` is missing or 0): `sskno` from the parts, the credentials
    // enciphered. Returns the row's `bid`; 0 (after the message) when the row of `bid` is no
    // longer in the file. Throws DbError / SecretError.
    int save(QVariantMap row) const;
    void remove(int bid) const;
    // The first workplace of that name (lowest `bid`), for the SGK logins only.
    std::optional<WorkplaceCredentials> credentials(const QString& name) const;
    // The SGK hazard class (`kullanici`) of the first workplace of that name; empty when there
    // is none (or the file is not open).
    QString hazardClass(const QString& name) const;

private:
    QSqlDatabase m_db;
};

} // namespace velmora
