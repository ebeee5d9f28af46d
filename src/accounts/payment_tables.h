/*
 * Gives the payment tables and the code that reads their rows one set of table and field names,
 * and declares the accessors of the table layouts. Layouts and row lookups both go through these
 * constants, so a field renamed here changes in both at once.
 */
#pragma once
#include "common/schema.h"

#include <QString>

namespace velmora::accounts {

// Field names of the three payment tables the payroll reads.
namespace pay {
// An inline variable is one object for the whole program, however many source files include this
// header.
inline const QString advances = QStringLiteral("avans");
inline const QString insurance = QStringLiteral("biremek");
inline const QString leavePay = QStringLiteral("izinucreti");

// Key of avans and biremek; izinucreti has its own key field, izucid.
inline const QString bid = QStringLiteral("bid");
inline const QString leaveId = QStringLiteral("izucid");
inline const QString year = QStringLiteral("bordroyil");
// Kept as text, 30 wide in avans and 10 in the other two tables.
inline const QString month = QStringLiteral("bordro_ay");
inline const QString code = QStringLiteral("personel_kodu");
inline const QString firstName = QStringLiteral("personel_adi");
inline const QString surname = QStringLiteral("personel_soyadi");
inline const QString wage = QStringLiteral("brut_ucreti");
inline const QString hired = QStringLiteral("giris_tarihi");
inline const QString kind = QStringLiteral("muh_kodu");
inline const QString note = QStringLiteral("not");
// avans
inline const QString advance = QStringLiteral("verilen_avans");
inline const QString advanceDate = QStringLiteral("avans_tarihi");
// biremek
inline const QString pensionFirm = QStringLiteral("bireysel_emek_firma");
inline const QString receiptText = QStringLiteral("odeme_dekontu_acikla");
inline const QString paidOn = QStringLiteral("odeme_tarihi");
inline const QString pension = QStringLiteral("bireysel_odeme_tutari");
inline const QString insuranceFirm = QStringLiteral("sahis_sigorta_firma");
inline const QString insuranceAmount = QStringLiteral("sahis_sig_odeme_tutari");
// izinucreti
inline const QString days = QStringLiteral("izingun");
inline const QString leaveAmount = QStringLiteral("ucretli_izin_tutari");
inline const QString leaveDate = QStringLiteral("uciz_tarihi");
} // namespace pay

// The references point to static objects, so a caller may keep them.
const TableDef& avansTable();
const TableDef& biremekTable();
const TableDef& izinucretiTable();

// Declares the three payment tables for company files (start-up and tests).
void registerPaymentTables();

} // namespace velmora::accounts
