#pragma once
#include <QString>
#include <optional>

namespace velmora::shell {

class UserStore;

inline const QString kAskFirstUserCode = QStringLiteral("İlk kullanım: programın ilk kullanıcısının kodunu girin:");
inline const QString kAskFirstUserPassword = QStringLiteral("İlk kullanıcının şifresini girin:");
inline const QString kAskMasterPassword = QStringLiteral("Kullanıcı ve oran ayarlarını koruyacak Master şifreyi girin:");
inline const QString kAskPasswordAgain = QStringLiteral("Şifreyi tekrar girin:");
inline const QString kMsgPasswordsDiffer = QStringLiteral("Girilen şifreler aynı değil!");
inline const QString kMsgFirstRunCancelled = QStringLiteral("İlk kullanıcı ve Master şifre belirlenmeden program kullanılamaz.");

// Asks a new password twice; refuses an empty one and two different ones, asking again.
// Empty optional when the user cancels.
std::optional<QString> askNewPassword(const QString& label);

// First start: the program has no built-in password, so it asks for the first user and
// the master password. True when both are stored (or were there already).
bool runFirstRunSetup(UserStore& users);

} // namespace velmora::shell
