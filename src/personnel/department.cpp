#include "personnel/department.h"

#include "common/database.h"
#include "common/number_text.h"
#include "common/prompter.h"
#include "common/schema.h"

namespace velmora {

const NameListKind& departmentList()
{
    static const NameListKind k{QStringLiteral("bolum"), QStringLiteral("bid"), QStringLiteral("anabolum"),
                                QStringLiteral("Bölüm Adını Boş geçemezsiniz!"),
                                QStringLiteral("Bu isimle kayıtlı bölüm mevcut!")};
    return k;
}

const NameListKind& dutyList()
{
    static const NameListKind k{QStringLiteral("gorev"), QStringLiteral("gid"), QStringLiteral("gorev"),
                                QStringLiteral("Görev Adını Boş geçemezsiniz!"),
                                QStringLiteral("Bu isimle kayıtlı görev mevcut!")};
    return k;
}

namespace {

int keyFrom(const QString& text)
{
    try {
        return static_cast<int>(StrToMoney(text));
    } catch (const ConversionError&) {
        return 0;
    }
}

} // namespace

NameSave NameListStore::save(const QString& keyText, const QString& name, const QString& description) const
{
    if (name.isEmpty()) {
        prompter().info(m_kind.emptyNameMessage);
        return NameSave::EmptyName;
    }
    const QString table = declaredTable(DbKind::Company, m_kind.table);
    const QString key = declaredColumn(DbKind::Company, m_kind.table, m_kind.keyField);
    const QString nameCol = declaredColumn(DbKind::Company, m_kind.table, m_kind.nameField);
    const int id = keyFrom(keyText);
    if (id > 0 && scalar(m_db, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(table, key), {id}).toInt() > 0) {
        exec(m_db, QStringLiteral("UPDATE %1 SET %2 = ?, aciklama = ? WHERE %3 = ?").arg(table, nameCol, key),
             {name, description, id});
        return NameSave::Saved;
    }
    if (scalar(m_db, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(table, nameCol), {name}).toInt() > 0) {
        prompter().info(m_kind.duplicateMessage);
        return NameSave::Duplicate;
    }
    exec(m_db, QStringLiteral("INSERT INTO %1 (%2, aciklama) VALUES (?, ?)").arg(table, nameCol), {name, description});
    return NameSave::Saved;
}

void NameListStore::remove(int key) const
{
    exec(m_db, QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                   .arg(declaredTable(DbKind::Company, m_kind.table),
                        declaredColumn(DbKind::Company, m_kind.table, m_kind.keyField)),
         {key});
}

} // namespace velmora
