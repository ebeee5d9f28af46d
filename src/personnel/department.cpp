/*
 * Describes the department and duty lists and saves or removes their rows through RowStore. save
 * takes a key above 0 as a correction of that row and anything else as a new name; each refusal
 * shows its message here and comes back as a NameSave value.
 */
#include "personnel/department.h"

#include "common/database.h"
#include "common/edited_record.h"
#include "common/number_text.h"
#include "common/prompter.h"
#include "common/row_store.h"
#include "common/turkish_text.h"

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

// Text that cannot be read as a number ends as 0, which save takes as no key, so the entry is
// treated as a new row.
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
    RowStore store(m_db, m_kind.table);
    Row row{{m_kind.nameField, name}, {QStringLiteral("aciklama"), description}};
    const int id = keyFrom(keyText);
    if (id > 0) {
        row.set(m_kind.keyField, id);
        if (store.update(row))
            return NameSave::Saved;
        // The row corrected is no longer in the open file: never a new row instead.
        prompter().warning(QString::fromUtf8(kMsgRecordGone));
        return NameSave::Gone;
    }
    // A new name is refused when a row has it in any letter case ("ÜRETİM" is "Üretim").
    const QString folded = TrUpperCase(name.trimmed());
    // Only new names get this far, so a correction may take a name another row has. Trimming
    // applies to the comparison alone; the name is stored as passed in.
    for (const Row& other : store.list())
        if (TrUpperCase(other.text(m_kind.nameField).trimmed()) == folded) {
            prompter().info(m_kind.duplicateMessage);
            return NameSave::Duplicate;
        }
    // row has no key field on this path, so the database numbers it.
    store.insert(row);
    return NameSave::Saved;
}

void NameListStore::remove(int key) const { RowStore(m_db, m_kind.table).remove(key); }

} // namespace velmora
