/*
 * Merges a window's edited rows with what the database holds at the moment of saving. remember
 * keeps each row as it was loaded, merge compares that base with the window's row and the current
 * one, and the result is an insert, an update of single columns, a conflict or nothing to write.
 * After a save, wrote and forget bring the kept rows up to date. The remaining functions word the
 * refusals for the user.
 */
#include "common/loaded_rows.h"

namespace velmora {

void LoadedRows::remember(const QString& key, const std::optional<Row>& stored, const Row& shown)
{
    // A row not yet in the file takes the shown values as its base, and the flag records that it
    // was not stored.
    m_rows.insert(key, Loaded{stored ? *stored : shown, stored.has_value(), std::nullopt});
}

void LoadedRows::wrote(const QString& key, const Row& values)
{
    m_mark = {};
    const auto it = m_rows.find(key);
    if (it == m_rows.end())
        return;
    // Moving the base on to the written values keeps the next merge from taking this window's own
    // save for another user's change.
    values.forEach([&it](const QString& name, const QVariant& v) { it->base.set(name, v); });
}

void LoadedRows::forget(const QString& key)
{
    m_mark = {};
    m_rows.remove(key);
}

// Example with base a=1, b=2 and mine a=5, b=2: if the file now holds a=1, b=7, only a=5 is
// written and b stays 7. If it holds a=9, column a is a conflict.
LoadedRows::Merge LoadedRows::merge(const QString& key, const Row& mine, const std::optional<Row>& now) const
{
    Merge m;
    const auto it = m_rows.constFind(key);
    if (!now) {
        if (it != m_rows.constEnd() && it->stored) {
            // Deleted by another copy since the load: kept deleted unless this window changed it.
            if (!changedColumns(*m_table, it->shown ? *it->shown : it->base, mine).isEmpty()) {
                m.kind = Merge::Kind::Conflict;
                m.deleted = true;
            }
            return m;
        }
        // Reached for a key never remembered or one that was not stored at load, so its absence is
        // no deletion and the full row goes in.
        m.kind = Merge::Kind::Insert;
        m.values = mine;
        return m;
    }
    // A row the file holds that this window never saw is compared with nothing: every field
    // the two hold apart is a conflict.
    const Row& base = it != m_rows.constEnd() ? it->base : *now;
    // The clerk's changes: since the row was shown, where the window showed a row of the file.
    const Row& shown = it != m_rows.constEnd() && it->stored && it->shown ? *it->shown : base;
    const QStringList mineChanged = it != m_rows.constEnd() ? changedColumns(*m_table, shown, mine)
                                                            : changedColumns(*m_table, *now, mine);
    const QStringList theirs = it != m_rows.constEnd() ? changedSince(*m_table, base, *now, mineChanged) : mineChanged;
    QStringList write;
    for (const QString& c : mineChanged) {
        // Tested before the conflict check, so two users who entered the same value do not
        // collide.
        if (changedSince(*m_table, mine, *now, {c}).isEmpty())
            continue; // the file holds this value already
        if (theirs.contains(c))
            m.conflicts << c;
        else
            write << c;
    }
    // One conflicting column holds back the whole row, including columns that could have been
    // written.
    if (!m.conflicts.isEmpty()) {
        m.kind = Merge::Kind::Conflict;
        return m;
    }
    if (write.isEmpty())
        return m;
    // The key columns come from the current row to identify it; columns left out of the values
    // keep what others stored.
    for (const ColumnDef& c : m_table->columns)
        if (c.primaryKey)
            m.values.set(c.name, now->value(c.name));
    for (const QString& c : write)
        m.values.set(c, mine.value(c));
    m.kind = Merge::Kind::Update;
    return m;
}

QString LoadedRows::Merge::line(const QString& rowName, const std::function<QString(const QString&)>& caption) const
{
    QStringList captions;
    for (const QString& c : conflicts)
        captions << caption(c);
    return changedMeanwhileRowLine(rowName, captions, deleted);
}

// Gives "Ali: Adres, Telefon" for changed fields; for a deleted row the field names are ignored.
QString changedMeanwhileRowLine(const QString& rowName, const QStringList& fieldNames, bool deleted)
{
    return rowName + QStringLiteral(": ")
        + (deleted ? QStringLiteral("satır silinmiş") : fieldNames.join(QStringLiteral(", ")));
}

// The text says that nothing was saved, so it fits only a save that gave up all its rows.
QString changedMeanwhileRowsMessage(const QStringList& lines)
{
    return QStringLiteral("Siz pencereyi açtıktan sonra başka bir kullanıcı/program şu kayıtları değiştirdi:\n\r%1\n\r"
                          "Hiçbir değişiklik kaydedilmedi. Pencereyi yeniden açıp değişikliklerinizi tekrar yapın.")
        .arg(lines.join(QStringLiteral("\n\r")));
}

} // namespace velmora

namespace velmora {
QString personDeletedMeanwhileMessage(const QString& personName)
{
    return QStringLiteral("%1 personeli siz pencereyi açtıktan sonra başka bir kullanıcı/program tarafından silinmiş.\n\r"
                          "Hiçbir değişiklik kaydedilmedi.")
        .arg(personName);
}
} // namespace velmora
