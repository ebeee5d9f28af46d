#include "common/edited_record.h"

#include "common/database.h"
#include "common/prompter.h"
#include "common/row_store.h"
#include "common/session.h"

#include <QEvent>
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

ShownMonth::ShownMonth(QWidget* window) : QObject(window)
{
    if (window)
        window->installEventFilter(this);
}

void ShownMonth::remember()
{
    m_month = session().period();
    emit remembered(m_month);
}

bool ShownMonth::eventFilter(QObject* watched, QEvent* event)
{
    // Opened by the program (not a window manager's restore of a minimised one): the window
    // now shows the working month.
    if (watched == parent() && event->type() == QEvent::Show && !event->spontaneous())
        remember();
    return QObject::eventFilter(watched, event);
}

QString ShownMonth::name(const WorkingPeriod& month) { return month.monthName() + u' ' + QString::number(month.year()); }

QString ShownMonth::movedMessage(const QString& shown, const WorkingPeriod& working)
{
    return QString::fromUtf8(kMsgMonthMoved).arg(shown, name(working));
}

bool ShownMonth::mayWrite() const
{
    const WorkingPeriod working = session().period();
    if (!m_month.isValid() || m_month == working)
        return true;
    prompter().warning(movedMessage(name(m_month), working));
    return false;
}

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

void EditedRecord::bindToMonth(const QString& monthColumn)
{
    m_monthColumn = monthColumn;
    if (!m_shownMonth)
        m_shownMonth = new ShownMonth(window());
}

void EditedRecord::begin()
{
    if (m_shownMonth)
        m_shownMonth->remember();
}

bool EditedRecord::mayWrite() const
{
    if (m_shownMonth && !m_shownMonth->mayWrite())
        return false;
    const QVariant k = key();
    if (k.isNull())
        return true;
    std::optional<Row> stored;
    try {
        if (const QSqlDatabase file = db(); file.isOpen()) {
            RowStore store(file, m_declaration.table);
            stored = store.first(Where(store.keyColumn().name, k));
        }
    } catch (const DbError&) {
        stored.reset(); // a file without the table holds no such record either
    }
    if (!stored) {
        prompter().warning(QString::fromUtf8(kMsgRecordGone));
        return false;
    }
    // A record of another month is never moved into the working month by its correction.
    if (m_shownMonth && !m_monthColumn.isEmpty()) {
        const QString month = stored->text(m_monthColumn);
        const WorkingPeriod working = session().period();
        if (month != working.text()) {
            const auto period = WorkingPeriod::fromText(month);
            prompter().warning(ShownMonth::movedMessage(period ? ShownMonth::name(*period) : month, working));
            return false;
        }
    }
    return true;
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
