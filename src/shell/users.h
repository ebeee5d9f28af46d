#pragma once
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace velmora::shell {

// A row of `sifreli`. The password is never held here, only its stored hash.
struct UserRow {
    int id = 0;        // `sid`
    QString code;      // `kullanici`
    QString firstName; // `adi`
    QString lastName;  // `soyadi`
};

// Messages of the password rules.
inline const QString kMsgEmptyPassword = QStringLiteral("Şifre boş olamaz!");
inline const QString kMsgEmptyMaster = QStringLiteral("\"Master Şifre\" alanı boş olamaz! Master şifre değiştirilmedi.");
inline const QString kMsgWrongPassword = QStringLiteral("Şifreyi yalnış girdiniz!");
inline const QString kMsgLastUser = QStringLiteral("Programın son kullanıcısı silinemez!");
inline const QString kMsgLoggedInUser = QStringLiteral("Oturumu açık olan kullanıcı silinemez!");

// What became of a deletion: the program keeps at least one user, and never the one logged in.
enum class UserRemoval { Removed, LastUser, LoggedIn, Missing };

// Users (`sifreli`) and the master password (`mast`) in the general database. Passwords are
// kept as salted slow hashes; every check compares a typed text with the stored hash.
class UserStore {
public:
    // Declares `sifreli` and `mast` for the general database.
    static void registerTables();

    explicit UserStore(QSqlDatabase db) : m_db(std::move(db)) {}

    QList<UserRow> users() const;
    bool hasUsers() const;
    // Adds a user; an empty password is refused (false). Returns the new row's id in `id`.
    bool addUser(const QString& code, const QString& password, const QString& firstName = {},
                 const QString& lastName = {}, int* id = nullptr);
    // Changes name fields; the password only when `password` is given (empty is refused).
    bool updateUser(int id, const QString& code, const QString& firstName, const QString& lastName,
                    const std::optional<QString>& password = std::nullopt);
    // Deletes a user, unless it is the last one or the one logged in (`loggedInCode`).
    UserRemoval removeUser(int id, const QString& loggedInCode);
    // The first user in table order whose password is the typed one.
    std::optional<UserRow> findByPassword(const QString& password) const;

    bool hasMaster() const;
    // Sets (or replaces) the master password; an empty one is refused (false).
    bool setMaster(const QString& password);
    bool masterMatches(const QString& password) const;

    // True while the program has no user or no master password (the first start).
    bool needsFirstRunSetup() const { return !hasUsers() || !hasMaster(); }

private:
    QSqlDatabase m_db;
};

} // namespace velmora::shell
