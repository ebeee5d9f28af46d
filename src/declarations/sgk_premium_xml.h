#pragma once
#include "common/row_store.h"
#include "common/working_period.h"
#include "declarations/outputs.h"
#include "declarations/payroll_declaration_rows.h"

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace velmora::declarations {

// The employer block of the SGK monthly premium declaration.
struct SgkEmployer {
    QString sskno, kontrol, araci, unvan, adres, vergino;
};
// From the company row (`firmalar`): registration of the company.
SgkEmployer companyEmployer(const Row& company);
// The company's title and tax number with the registration and address of the workplace named
// exactly so (`anaisyeri`); a workplace not found leaves its parts empty.
SgkEmployer workplaceEmployer(const QSqlDatabase& db, const Row& company, const QString& workplace);

// "A" principal, "E" additional, "T" cancelling, from the nature combo's text.
QString declarationNature(const QString& comboText);

inline const QString kMsgNoEmployee = QStringLiteral("e-Beyanname Hazırlamak İçin En Az 1 çalışan olmalıdır.");
inline const QString kMsgSskNo = QStringLiteral("İşyeri Sicil Numarası 21 Hane Girilmelidir.");
inline const QString kMsgAddress = QStringLiteral("İşyeri Adres Bilgisi Girilmelidir.");
inline const QString kMsgTaxNoEmpty = QStringLiteral("İşyeri Vergi Numarası Boş Geçilemez.");
inline const QString kMsgTaxNoShort = QStringLiteral("İşyeri Vergi Numarası 10 Haneden Küçük Olamaz.");
inline const QString kMsgControlNo = QStringLiteral("Kontrol No 01 ile 99 Arasında Bir Değer Olmalıdır.");
inline const QString kMsgAraci = QStringLiteral("İşyeri Aracı No 000 ile 999 Arasında Bir Değer Olmalıdır.");
inline const QString kMsgSicil = QStringLiteral("Sigorta Sicil Numarası Boş Geçilemez ve 13 Haneden Büyük olamaz.");
inline const QString kMsgTc = QStringLiteral("TC Kimlik Numarası 11 Hane olmalıdır.");
inline const QString kMsgName = QStringLiteral("Personelin Adı veya Soyadı Boş geçilemez.");
inline const QString kMsgDocumentLaw = QStringLiteral(
    "Belge Türü (2 hane) ve Kanun Numarası (5 hane) Boş Geçilemez. Personel kartında seçip bordroyu yeniden hesaplayın.");
// %1: the workplaces, separated by commas.
inline const QString kMsgWorkplacesApart = QStringLiteral(
    "Firma geneli SGK bildirgesi hazırlanmadı! Şu işyerlerinin kendi SGK işyeri sicil numarası var: %1.\n\r"
    "Bu işyerlerinde çalışanlar firmanın sicil numarasıyla bildirilemez; her işyeri için "
    "\"İşyeri SGK Beyan. Hazırla\" ile ayrı bildirge hazırlayın.");

// A workplace row (`isyeri`) registered with SGK under a number of its own, not the company's.
bool registeredApart(const Row& workplace, const Row& company);

// The workplaces of the rows (`isyeri`) registered under another SGK number than the
// company's, in Turkish alphabetical order: a whole-company declaration cannot hold their
// staff. A workplace without a registration of its own counts as the company's.
QStringList workplacesOfOtherRegistration(const QSqlDatabase& db, const Row& company, const std::vector<DeclarationRow>& rows);

// The declaration file built in memory: the bytes when every check passed, else the refusal
// (no partial file). A subcontractor number that is not three digits gives a warning, and the
// run goes on. Short declarations name persons with fewer than 30 days and no reason for it.
struct SgkXmlResult {
    QString refusal;
    QString warning;
    QByteArray bytes;
    QString shortNames;
    bool ok() const { return refusal.isEmpty(); }
};
SgkXmlResult buildSgkXml(const SgkEmployer& employer, const std::vector<DeclarationRow>& rows, const WorkingPeriod& month,
                         const QString& nature, double ceiling);

// The message after the save listing the short declarations; empty when there are none.
QString shortDeclarationMessage(const QString& shortNames);

// A whole run of the tab's button: rows, checks, the save dialog and the messages. The
// workplace variant when `workplace` is set. True when a file was written.
struct SgkDeclarationRun {
    QSqlDatabase db;
    WorkingPeriod month;
    Row company;
    DeclarationFilter filter;
    QString natureText = QStringLiteral("Asıl");
    double ceiling = 0;
    std::optional<QString> workplace;
};
QString proposedSgkName(const SgkDeclarationRun& run);
bool writeSgkDeclaration(const SgkDeclarationRun& run, const SavePathChooser& choose);

} // namespace velmora::declarations
