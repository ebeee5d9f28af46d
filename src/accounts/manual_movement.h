#pragma once
#include <functional>
#include "accounts/account_store.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace velmora::accounts {

inline constexpr const char* kMsgNameMissing = "Personel Adı Girmelisiniz!";
inline constexpr const char* kMsgCodeMissing = "Personel Kodu Girmelisiniz!";
inline constexpr const char* kMsgAmountMissing = "İşlem Tutarı Girmelisiniz!";
inline constexpr const char* kMsgOnlyOneAmount = "Sadece Borç Veya Alacak Tutarı Girmelisiniz!";
inline constexpr const char* kMsgNoSuchPerson = "Girdiğiniz koda ait personel bulunamadı!";

// The person a movement is written for: name and the workplace and department carried over.
struct PersonPick {
    QString code, name, workplace, department;
};

// What the movement window holds when "Sakla" is pressed.
struct MovementForm {
    qint64 bid = 0;            // kayitEdit: the movement corrected, 0 for a new one
    QString code = {};         // kisinoedit
    QString name = {};         // AdiSoyadiEdit
    QDateTime date = {};
    QString description = {};
    QString kind = {};
    QString month = {};        // six digits
    QString debitText = {};    // the two amount edits as typed
    QString creditText = {};
    QString currency = {};
    QString workplace = {};    // the account pick carry-over
    QString department = {};
};

// Manual movements: the rules of the movement window's "Sakla".
class ManualMovements {
public:
    explicit ManualMovements(const QSqlDatabase& db);

    // The person with this code in `pers` (name "adi soyadi"); nullopt when nobody has it.
    std::optional<PersonPick> person(const QString& code) const;

    // Checks the form, asks the question and writes the movement; returns its `bid`, or
    // nullopt when a message refused it or the question was declined (nothing written).
    // The name and the carry-over follow the code: a new code is looked up in `pers` and
    // refused when nobody has it; a correction whose code did not change keeps the stored
    // name, workplace and department. The marker of a corrected movement stays.
    // `beforeWrite`, when given, sees the row of a correction about to be written and may change
    // it or refuse (its text shown, nothing written).
    std::optional<qint64> save(const MovementForm& form, const std::function<QString(Row&)>& beforeWrite = {});

private:
    AccountStore m_store;
};

} // namespace velmora::accounts
