#include "common/edited_record.h"

#include "common/database.h"
#include "common/prompter.h"
#include "common/row_store.h"
#include "common/session.h"

#include <QWidget>

namespace velmora {

namespace {

QList<EditedRecord*>& registry()
{
    static QList<EditedRecord*> all;
    return all;
}

bool isNewKey(const QVariant& key)
{
    if (!key.isValid() || key.isNull())
        return true;
    const QString text = key.toString().trimmed();
    return text.isEmpty() || text == QLatin1String("0");
}

} // namespace

EditedRecord::EditedRecord(QWidget* window, QSqlDatabase db, Declaration declaration)
    : EditedRecord(window, std::function<QSqlDatabase()>([db] { return db; }), std::move(declaration))
{
}

EditedRecord::EditedRecord(QWidget* window, std::function<QSqlDatabase()> db, Declaration declaration)
    : QObject(window), m_db(std::move(db)), m_declaration(std::move(declaration))
{
    registry().append(this);
    connect(&session(), &Session::recordsInvalidated, this, &EditedRecord::invalidate);
}

EditedRecord::~EditedRecord() { registry().removeAll(this); }

QWidget* EditedRecord::window() const { return qobject_cast<QWidget*>(parent()); }

QString EditedRecord::keyColumn() const { return RowStore(db(), m_declaration.table).keyColumn().name; }

QVariant EditedRecord::key() const
{
    const QVariant k = m_declaration.key ? m_declaration.key() : QVariant();
    return isNewKey(k) ? QVariant() : k;
}

bool EditedRecord::mayWrite() const
{
    const QVariant k = key();
    if (k.isNull())
        return true;
    bool present = false;
    try {
        if (const QSqlDatabase file = db(); file.isOpen()) {
            RowStore store(file, m_declaration.table);
            present = store.exists(Where(store.keyColumn().name, k));
        }
    } catch (const DbError&) {
        present = false; // a file without the table holds no such record either
    }
    if (!present)
        prompter().warning(QString::fromUtf8(kMsgRecordGone));
    return present;
}

void EditedRecord::invalidate()
{
    m_edited = false;
    if (m_declaration.drop)
        m_declaration.drop();
}

QList<EditedRecord*> EditedRecord::all() { return registry(); }

QList<EditedRecord*> EditedRecord::of(const QObject* window)
{
    QList<EditedRecord*> out;
    for (EditedRecord* h : registry())
        if (h->parent() == window)
            out << h;
    return out;
}

} // namespace velmora
