#pragma once
#include <QSqlDatabase>
#include <QString>

namespace velmora {

// Departments (`bolum`) and duties (`gorev`) are two plain name lists kept the same way.
struct NameListKind {
    QString table;
    QString keyField;
    QString nameField;
    QString emptyNameMessage;
    QString duplicateMessage;
};
const NameListKind& departmentList();
const NameListKind& dutyList();

enum class NameSave { Saved, EmptyName, Duplicate, Gone };

class NameListStore {
public:
    NameListStore(QSqlDatabase db, const NameListKind& kind) : m_db(std::move(db)), m_kind(kind) {}
    const NameListKind& kind() const { return m_kind; }

    // "Sakla": with a key that row is corrected (to any name), refused when the open file no
    // longer has it; without one a new row, refused when the name is already there. An empty
    // name saves nothing.
    // The refusal's message is shown here.
    NameSave save(const QString& keyText, const QString& name, const QString& description) const;
    void remove(int key) const;

private:
    QSqlDatabase m_db;
    NameListKind m_kind;
};

} // namespace velmora
