#pragma once
#include <QSqlDatabase>
#include <QString>

namespace velmora::leave {

// Messages of moving a person's annual leave history into another company.
inline constexpr const char* kMsgTransferTargetPerson = "Diğer firmadaki personel kodunu boş bırakamazsınız!";
inline constexpr const char* kMsgTransferTargetCompany = "Diğer firmadaki adını boş bırakamazsınız!";
inline constexpr const char* kMsgTransferTargetHasLeave = "Personelin diğer firmada izin durumu olmamalıdır.";
inline constexpr const char* kMsgTransferSecondQuestion =
    "Personel izin bilgileri diğer firmaya aktarılacaktır, devam edilsinmi?";
inline constexpr const char* kMsgTransferDone = "Personel izin bilgileri diğer firmaya aktarma işlemi tamamlandı.";
inline constexpr const char* kMsgTransferFailed = "Aktarım tamamlanamadı, diğer firmaya kayıt yazılmadı.";
inline constexpr const char* kMsgTransferPicked =
    "İzinlerin alınacağı firmayı seçip alınacak personelin izin kullanımına girin ve transfer tuşuna tıklayın.";

// The question of marking the target person (in the target company).
QString transferMarkQuestion(const QString& companyCode, const QString& pkod, const QString& adi,
                             const QString& soyadi);
// The question before writing into the target company (in the source company).
QString transferQuestion(const QString& sourceCode, const QString& targetCode);

// Where the history goes: the target person's code and number in the target's leave file.
struct TransferTarget {
    QString pkod;
    int perno = 0;
};

struct TransferOutcome {
    enum class Result { Done, TargetHasEntitlements, Failed };
    Result result = Result::Done;
    int entitlements = 0, usages = 0; // rows written
    QString error;                    // the reason of a failure
};

// Copies every entitlement and usage of the source person into the target's leave file, under
// the target person's code and number. Fields are copied by name, so a target file whose table
// lists its fields in another order receives each value in its own field. Usages link to the
// first copied entitlement of their year (none: left empty). Everything is written in one
// transaction on the target: a failure leaves the target as it was.
TransferOutcome transferAnnualLeave(const QSqlDatabase& source, const QString& sourcePkod,
                                    const QSqlDatabase& target, const TransferTarget& to);

} // namespace velmora::leave
