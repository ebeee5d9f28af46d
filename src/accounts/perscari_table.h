#pragma once
#include "common/schema.h"

#include <QString>

namespace velmora::accounts {

// Field names of the current-account table `perscari`.
namespace cari {
inline const QString table = QStringLiteral("perscari");
inline const QString bid = QStringLiteral("bid");
inline const QString code = QStringLiteral("personel_kodu");
inline const QString name = QStringLiteral("personel_adi_soyadi");
inline const QString workplace = QStringLiteral("isyeri");
inline const QString department = QStringLiteral("bolumu");
inline const QString duty = QStringLiteral("gorevi");
inline const QString month = QStringLiteral("bordro_ay");
inline const QString year = QStringLiteral("bordroyil");
inline const QString date = QStringLiteral("islem_tarihi");
inline const QString debit = QStringLiteral("borc");
inline const QString credit = QStringLiteral("alacak");
inline const QString currency = QStringLiteral("para_cinsi");
inline const QString kind = QStringLiteral("muh_kodu");
inline const QString description = QStringLiteral("aciklama");
inline const QString marker = QStringLiteral("bordroid");
inline const QString advanceId = QStringLiteral("avansid");
inline const QString hourlyId = QStringLiteral("saatid");
inline const QString reservedId = QStringLiteral("borcid");
inline const QString note = QStringLiteral("not");
} // namespace cari

// The declaration of `perscari`, with indexes for the lookups of the postings (by person;
// by month, person and marker; by advance).
const TableDef& perscariTable();

// Declares `perscari` for company files; start-up and tests call it before files are opened.
void registerAccountTables();

} // namespace velmora::accounts
