/*
 * Keeps the program's users and its master password in two tables of the general database.
 * Passwords are hashed on the way in, and later a typed text is only verified against the stored
 * hash. registerTables() declares the same table definitions that the queries use. Reading goes
 * through the field list that links UserRow to its columns; the hash is not in that list and is
 * handled separately.
 */
#include "shell/users.h"

#include "common/database.h"
#include "common/row_fields.h"
#include "common/secrets.h"

#include <algorithm>

namespace velmora::shell {

namespace {

// `sifre` and `mids` hold hash texts, longer than the plain passwords they replace.
const TableDef& sifreliTable()
{
    using namespace col;
    // Built on the first call and shared afterwards, so registration and queries work from one
    // definition.
    static const TableDef t{QStringLiteral("sifreli"),
                            {autoKey(QStringLiteral("sid")), text(QStringLiteral("kullanici"), 30),
                             text(QStringLiteral("sifre")), text(QStringLiteral("adi"), 30),
                             text(QStringLiteral("soyadi"), 30), text(QStringLiteral("firmaadi"), 50),
                             text(QStringLiteral("firmaadres"), 100), text(QStringLiteral("firmatel"), 20),
                             text(QStringLiteral("firmafax"), 20)},
                            {},
                            {}};
    return t;
}

const TableDef& mastTable()
{
    static const TableDef t{QStringLiteral("mast"), {col::autoKey(QStringLiteral("mid")), col::text(QStringLiteral("mids"))}, {}, {}};
    return t;
}

const QString kSid = QStringLiteral("sid");
const QString kHash = QStringLiteral("sifre");
const QString kMasterHash = QStringLiteral("mids");

// The hash column is left out on purpose: a UserRow cannot carry it out of the store, and a row
// built from this list changes the password only if the caller sets the hash as well.
const Field<UserRow> kUserFields[] = {{"sid", &UserRow::id},
                                       {"kullanici", &UserRow::code},
                                       {"adi", &UserRow::firstName},
                                       {"soyadi", &UserRow::lastName}};

UserRow userFrom(const Row& r) { return fromRow<UserRow>(r, kUserFields); }

// `mast` keeps a single row.
QString masterHash(const QSqlDatabase& db)
{
    const std::optional<Row> r = RowStore(db, mastTable()).first({}, {Order{QStringLiteral("mid")}});
    return r ? r->text(kMasterHash) : QString();
}

} // namespace

void UserStore::registerTables()
{
    auto& reg = SchemaRegistry::instance();
    reg.add(DbKind::Genel, sifreliTable());
    reg.add(DbKind::Genel, mastTable());
}

QList<UserRow> UserStore::users() const
{
    QList<UserRow> out;
    for (const Row& r : RowStore(m_db, sifreliTable()).list({}, {Order{kSid}}))
        out << userFrom(r);
    return out;
}

bool UserStore::hasUsers() const { return RowStore(m_db, sifreliTable()).count() > 0; }

bool UserStore::addUser(const QString& code, const QString& password, const QString& firstName,
                        const QString& lastName, int* id)
{
    if (password.isEmpty())
        return false;
    Row r = toRow(UserRow{0, code, firstName, lastName}, kUserFields);
    r.set(kHash, hashPassword(password));
    const qint64 sid = RowStore(m_db, sifreliTable()).insert(r);
    if (id)
        *id = int(sid);
    return true;
}

bool UserStore::updateUser(int id, const QString& code, const QString& firstName, const QString& lastName,
                           const std::optional<QString>& password)
{
    if (password && password->isEmpty())
        return false;
    Row r = toRow(UserRow{id, code, firstName, lastName}, kUserFields);
    // Without a password the row holds no hash value at all, which is different from an empty one;
    // an empty password was already refused above.
    if (password)
        r.set(kHash, hashPassword(*password));
    RowStore(m_db, sifreliTable()).update(r);
    return true;
}

// The order of the checks decides the answer: an unknown id is Missing even when one user is left,
// and a sole user who is also logged in gives LastUser, not LoggedIn. An empty loggedInCode skips
// the last check.
UserRemoval UserStore::removeUser(int id, const QString& loggedInCode)
{
    const QList<UserRow> all = users();
    const auto it = std::find_if(all.begin(), all.end(), [id](const UserRow& u) { return u.id == id; });
    if (it == all.end())
        return UserRemoval::Missing;
    if (all.size() == 1)
        return UserRemoval::LastUser;
    if (!loggedInCode.isEmpty() && it->code == loggedInCode)
        return UserRemoval::LoggedIn;
    RowStore(m_db, sifreliTable()).remove(id);
    return UserRemoval::Removed;
}

// Salted hashes cannot be searched for, so each row is verified in turn until one fits. If the
// users with sid 3 and 7 share a password, 3 is returned. The hash is slow by design, so the time
// grows with the number of users.
std::optional<UserRow> UserStore::findByPassword(const QString& password) const
{
    if (password.isEmpty())
        return std::nullopt;
    for (const Row& r : RowStore(m_db, sifreliTable()).list({}, {Order{kSid}}))
        if (verifyPassword(password, r.text(kHash)))
            return userFrom(r);
    return std::nullopt;
}

bool UserStore::hasMaster() const { return !masterHash(m_db).isEmpty(); }

bool UserStore::setMaster(const QString& password)
{
    if (password.isEmpty())
        return false;
    // Hashed before the transaction starts, so the slow work does not keep it open.
    const QString hash = hashPassword(password);
    Transaction tx(m_db);
    RowStore store(m_db, mastTable());
    // The old row is removed and the new one inserted in one transaction, which keeps the table at
    // a single row and avoids a committed state without a master password.
    store.removeWhere({});
    store.insert(Row{{kMasterHash, hash}});
    tx.commit();
    return true;
}

bool UserStore::masterMatches(const QString& password) const
{
    if (password.isEmpty())
        return false;
    const QString stored = masterHash(m_db);
    // With no master password set, nothing matches; the typed text is not even verified.
    return !stored.isEmpty() && verifyPassword(password, stored);
}

} // namespace velmora::shell
