#include "shell/users.h"

#include "common/database.h"
#include "common/schema.h"
#include "common/secrets.h"

#include <algorithm>

namespace velmora::shell {

void UserStore::registerTables()
{
    auto& reg = SchemaRegistry::instance();
    // `sifre` and `mids` hold hash texts, longer than the plain passwords they replace.
    reg.add(DbKind::Genel,
            TableDef{QStringLiteral("sifreli"),
                     {col::autoKey(QStringLiteral("sid")), col::text(QStringLiteral("kullanici"), 30),
                      col::text(QStringLiteral("sifre")), col::text(QStringLiteral("adi"), 30),
                      col::text(QStringLiteral("soyadi"), 30), col::text(QStringLiteral("firmaadi"), 50),
                      col::text(QStringLiteral("firmaadres"), 100), col::text(QStringLiteral("firmatel"), 20),
                      col::text(QStringLiteral("firmafax"), 20)},
                     {},
                     {}});
    reg.add(DbKind::Genel,
            TableDef{QStringLiteral("mast"), {col::autoKey(QStringLiteral("mid")), col::text(QStringLiteral("mids"))}, {}, {}});
}

QList<UserRow> UserStore::users() const
{
    QSqlQuery q = exec(m_db, QStringLiteral("SELECT sid, kullanici, adi, soyadi FROM sifreli ORDER BY sid"));
    QList<UserRow> out;
    while (q.next())
        out << UserRow{q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()};
    return out;
}

bool UserStore::hasUsers() const
{
    return scalar(m_db, QStringLiteral("SELECT COUNT(*) FROM sifreli")).toInt() > 0;
}

bool UserStore::addUser(const QString& code, const QString& password, const QString& firstName,
                        const QString& lastName, int* id)
{
    if (password.isEmpty())
        return false;
    QSqlQuery q = exec(m_db, QStringLiteral("INSERT INTO sifreli (kullanici, sifre, adi, soyadi) VALUES (?, ?, ?, ?)"),
                       {code, hashPassword(password), firstName, lastName});
    if (id)
        *id = q.lastInsertId().toInt();
    return true;
}

bool UserStore::updateUser(int id, const QString& code, const QString& firstName, const QString& lastName,
                           const std::optional<QString>& password)
{
    if (password && password->isEmpty())
        return false;
    Transaction tx(m_db);
    exec(m_db, QStringLiteral("UPDATE sifreli SET kullanici = ?, adi = ?, soyadi = ? WHERE sid = ?"),
         {code, firstName, lastName, id});
    if (password)
        exec(m_db, QStringLiteral("UPDATE sifreli SET sifre = ? WHERE sid = ?"), {hashPassword(*password), id});
    tx.commit();
    return true;
}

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
    exec(m_db, QStringLiteral("DELETE FROM sifreli WHERE sid = ?"), {id});
    return UserRemoval::Removed;
}

std::optional<UserRow> UserStore::findByPassword(const QString& password) const
{
    if (password.isEmpty())
        return std::nullopt;
    QSqlQuery q = exec(m_db, QStringLiteral("SELECT sid, kullanici, adi, soyadi, sifre FROM sifreli ORDER BY sid"));
    while (q.next())
        if (verifyPassword(password, q.value(4).toString()))
            return UserRow{q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()};
    return std::nullopt;
}

bool UserStore::hasMaster() const
{
    return !scalar(m_db, QStringLiteral("SELECT mids FROM mast ORDER BY mid LIMIT 1")).toString().isEmpty();
}

bool UserStore::setMaster(const QString& password)
{
    if (password.isEmpty())
        return false;
    const QString hash = hashPassword(password);
    Transaction tx(m_db);
    // `mast` keeps a single row.
    exec(m_db, QStringLiteral("DELETE FROM mast"));
    exec(m_db, QStringLiteral("INSERT INTO mast (mids) VALUES (?)"), {hash});
    tx.commit();
    return true;
}

bool UserStore::masterMatches(const QString& password) const
{
    if (password.isEmpty())
        return false;
    const QString stored = scalar(m_db, QStringLiteral("SELECT mids FROM mast ORDER BY mid LIMIT 1")).toString();
    return !stored.isEmpty() && verifyPassword(password, stored);
}

} // namespace velmora::shell
