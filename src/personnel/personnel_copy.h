#pragma once
#include "personnel/person_row.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>

namespace velmora {

// Messages of copying personnel, each shown from one place.
namespace copymsg {
inline constexpr const char* FinishFirst = "Bu işlem öncesi kayıt işlemini tamamlayınız!";
inline constexpr const char* Completed =
    "Kopyalama işlemi tamamlandı.\n\rGiriş tarihinin düzeltilmesi gerekmektedir.\n\rGerekli değişiklikleri yaptıktan "
    "sonra kayıt ediniz.\n\r\n\rPersonelin çocuk bilgilerini ayrıca girmeniz gerekmektedir!";
inline constexpr const char* TransferDone = "Aktarma işlemi tamamlandı.";
// A copy that found nobody to copy (after the codes already there were reported one by one).
inline constexpr const char* NobodyCopied = "Aktarılacak personel bulunamadı; \"%1\" kodlu firmaya hiçbir kayıt aktarılmadı.";
// The same for one workplace's personnel.
inline constexpr const char* NobodyOfWorkplace =
    "\"%1\" işyerinde aktarılacak personel bulunamadı; \"%2\" kodlu firmaya hiçbir kayıt aktarılmadı.";
// After the code in double quotes.
inline constexpr const char* CodeExists = " kodu ile kayıtlı personel mevcut. Bu kayıt aktarılmayacak!!!";
// A database error stops the copy; the other company's file is left as it was.
inline constexpr const char* TransferFailed =
    "Aktarım sırasında hata oluştu, diğer firmaya hiçbir kayıt yazılmadı.\n\rSistem Mesajı: %1";
} // namespace copymsg

// Columns emptied on a person copied within the company or through the held record: the
// exit and what was paid at the exit belong to the old employment, the children are entered anew.
const QStringList& copyClearedColumns();

// A new person of the same company made from `source`: `fresh` is the numbered new row
// (PersonnelSaver::newRow) whose `pid`, `perno` and `pkod` are kept; every other field comes
// from `source`, then the cleared columns are emptied. Nothing is written.
PersonRow copiedPerson(const PersonRow& source, PersonRow fresh);

// The person held for another company: in memory for the run only, so it survives logging
// into another company and is gone after a restart.
class HeldPerson {
public:
    static void hold(const PersonRow& row);
    static std::optional<PersonRow> held();
    static void drop();
};

// The workplace whose personnel the next copy to another company takes; empty for all. The
// workplace window sets it, the main window's item clears it.
void setCopyWorkplace(const QString& workplace);
QString copyWorkplace();

// "Aktarma işlemi": the question naming both companies.
QString transferQuestion(const QString& ownCode, const QString& otherCode);

struct TransferOutcome {
    bool ok = false;
    int copied = 0;
    int childrenCopied = 0;
    QStringList skipped; // codes already in the other company, in the order met
    QString error;       // the database's reason when !ok
};

// Copies the personnel of `source` (all, or those whose `isyeri` is `workplace`) with their
// children into `target`: children first, every field by column name but the keys, `perno`
// set to the new `pid`. A code already in the target (exact match) is skipped with its
// children and reported through `skippedMessage` (one message per person). Runs in one
// transaction on the target: a failure leaves the target as it was.
TransferOutcome copyPersonnelToCompany(const QSqlDatabase& source, const QSqlDatabase& target, const QString& workplace);

} // namespace velmora
