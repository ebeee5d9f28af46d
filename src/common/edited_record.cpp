/*
 * Keeps a correction of a stored record from landing in the wrong month, on a vanished record or
 * over another instance's change. begin() or follow() takes a snapshot of the stored row in
 * m_loaded. Before a save, mayWrite() checks the month and that the record still exists, and
 * othersChangesRefusal() then compares three rows: the snapshot, the row about to be written and
 * the row now in the file. ShownMonth holds the month a window shows and compares it with the
 * session's period at each check. A list of the live EditedRecord objects backs all() and of(),
 * and the session's recordsInvalidated signal makes each of them drop what it holds.
 */
#include "common/edited_record.h"

#include "common/database.h"
#include "common/prompter.h"
#include "common/record_edit.h"
#include "common/row_store.h"
#include "common/session.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QWidget>

namespace velmora {

namespace {

// Holds plain pointers and owns none: the constructor adds an object and the destructor takes it
// out. Being a local static, the list is created on first use, whatever the order in which other
// statics are initialised.
QList<EditedRecord*>& registry()
{
    static QList<EditedRecord*> all;
    return all;
}

// Compares as text, so a numeric 0, "0" and " 0 " all count as new, and so does a blank string. A
// key of "00" would count as a stored one.
bool isNewKey(const QVariant& key)
{
    if (!key.isValid() || key.isNull())
        return true;
    const QString text = key.toString().trimmed();
    return text.isEmpty() || text == QLatin1String("0");
}

} // namespace

// The window is both the QObject parent, which deletes this object, and the source of the Show
// events that eventFilter() waits for.
ShownMonth::ShownMonth(QWidget* window) : QObject(window)
{
    if (window)
        window->installEventFilter(this);
}

// Also ends a hold(), so from here on each opening of the window takes the working month afresh.
void ShownMonth::remember()
{
    m_month = session().period();
    m_held = false;
    emit remembered(m_month);
}

void ShownMonth::hold(const WorkingPeriod& month)
{
    m_month = month;
    m_held = true;
    emit remembered(m_month);
}

bool ShownMonth::eventFilter(QObject* watched, QEvent* event)
{
    // Opened by the program (not a window manager's restore of a minimised one): the window
    // now shows the working month, or the month of what it holds.
    if (watched == parent() && event->type() == QEvent::Show && !event->spontaneous()) {
        // A held month stays as it is, but the signal still goes out, so that listeners can redraw
        // for it on every opening.
        if (m_held)
            emit remembered(m_month);
        else
            remember();
    }
    // The Show event is only observed; the window still receives it.
    return QObject::eventFilter(watched, event);
}

QString ShownMonth::name(const WorkingPeriod& month) { return month.monthName() + u' ' + QString::number(month.year()); }

QString ShownMonth::movedMessage(const QString& shown, const WorkingPeriod& working)
{
    return QString::fromUtf8(kMsgMonthMoved).arg(shown, name(working));
}

bool ShownMonth::mayWrite() const
{
    // The period is read from the session at each call, so a month moved in another window counts
    // at once. With January shown and February working the save is refused; with no valid month
    // shown yet it passes.
    const WorkingPeriod working = session().period();
    if (!m_month.isValid() || m_month == working)
        return true;
    prompter().warning(movedMessage(name(m_month), working));
    return false;
}

bool ShownMonth::mayAct() const
{
    const WorkingPeriod working = session().period();
    if (!m_month.isValid() || m_month == working)
        return true;
    prompter().warning(QString::fromUtf8(kMsgMonthMovedAction).arg(name(m_month), name(working)));
    return false;
}

std::function<void()> ShownMonth::guarded(std::function<void()> action)
{
    // The QPointer turns null when this object is destroyed, so a callback that lives longer never
    // reaches a dead object; the action then runs without the month check.
    return [shown = QPointer<ShownMonth>(this), action = std::move(action)] {
        if (shown && !shown->mayAct())
            return;
        action();
    };
}

// Wraps the handle in a function, so the rest of the class gets its connection in one way, through
// db().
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

// Without this, all() and of() would hand out a pointer to a destroyed object.
EditedRecord::~EditedRecord() { registry().removeAll(this); }

QWidget* EditedRecord::window() const { return qobject_cast<QWidget*>(parent()); }

QString EditedRecord::keyColumn() const { return RowStore(db(), m_declaration.table).keyColumn().name; }

// Turns every form of "new" (invalid, blank, 0) into a null QVariant, so callers need to test only
// isNull().
QVariant EditedRecord::key() const
{
    const QVariant k = m_declaration.key ? m_declaration.key() : QVariant();
    return isNewKey(k) ? QVariant() : k;
}

void EditedRecord::bindToMonth(const QString& monthColumn)
{
    m_monthColumn = monthColumn;
    // A second call changes the column but keeps the existing ShownMonth and the month it
    // remembers.
    if (!m_shownMonth)
        m_shownMonth = new ShownMonth(window());
}

void EditedRecord::showWorkingMonth()
{
    if (m_shownMonth)
        m_shownMonth->remember();
}

void EditedRecord::begin()
{
    if (m_shownMonth)
        m_shownMonth->remember();
    // The old snapshot goes before anything is read, so a closed file, a missing row or a DbError
    // leaves none rather than that of the previous record.
    m_loaded.reset();
    m_personGoneAtLoad = false;
    const QVariant k = key();
    if (k.isNull())
        return;
    try {
        if (const QSqlDatabase file = db(); file.isOpen()) {
            RowStore store(file, m_declaration.table);
            if (m_reader) {
                QVariantMap read = m_reader(k);
                if (!read.isEmpty()) {
                    // The reader need not return the key, yet follow() and othersChangesRefusal()
                    // recognise the snapshot's record by it.
                    read.insert(store.keyColumn().name, k);
                    m_loaded = read;
                }
            } else if (const std::optional<Row> stored = store.first(Where(store.keyColumn().name, k))) {
                m_loaded = stored->toMap();
            }
            // Noted now so that a record whose person was already gone can still be corrected;
            // only a card that disappears later blocks the save.
            if (m_loaded)
                m_personGoneAtLoad = !personRefusal(Row::fromMap(*m_loaded)).isEmpty();
        }
    } catch (const DbError&) {
        // A file without the table: nothing loaded, the save finds the record gone.
    }
}

// With record 5 begun, a call for 5 keeps the snapshot, and with it the base for finding the
// user's changes, while a call for 7 begins anew. Reading again for 5 would make another
// instance's later change look like the loaded state.
void EditedRecord::follow()
{
    const QVariant k = key();
    if (k.isNull()) {
        // A new record has nothing to compare with. The shown month is left alone here, unlike in
        // begin().
        m_loaded.reset();
        return;
    }
    if (m_loaded) {
        try {
            const QString keyName = keyColumn();
            // Compared as text, since the key may come as a number from one side and as a string
            // from the other.
            if (m_loaded->value(keyName).toString() == k.toString())
                return;
        } catch (const DbError&) {
        }
    }
    begin();
}

bool EditedRecord::keepOthersChanges(QVariantMap& row) const
{
    Row r = Row::fromMap(row);
    if (!keepOthersChanges(r))
        return false;
    // Only columns the map already has are refreshed; none is added. On a refusal the map is left
    // untouched.
    for (auto it = row.begin(); it != row.end(); ++it)
        if (r.has(it.key()))
            it.value() = r.value(it.key());
    return true;
}

bool EditedRecord::keepOthersChanges(Row& row) const
{
    const QString refusal = othersChangesRefusal(row);
    if (refusal.isEmpty())
        return true;
    prompter().warning(refusal);
    return false;
}

// The transaction opens before the check, so the row compared is still the row in the file when
// `write` runs. If the file is not open, `write` is called without a transaction.
bool EditedRecord::writeKeepingOthersChanges(Row& row, const std::function<bool(Row&)>& write)
{
    QString refusal;
    {
        const QSqlDatabase file = db();
        std::optional<Transaction> tx;
        if (file.isOpen())
            tx.emplace(file);
        refusal = othersChangesRefusal(row);
        if (refusal.isEmpty()) {
            // Leaves without a commit and without a message; telling the user why is up to
            // `write`.
            if (!write(row))
                return false;
            if (tx)
                tx->commit();
            return true;
        }
    }
    // Shown after the block has ended the transaction, so the file is not kept busy while the
    // message waits for an answer.
    prompter().warning(refusal);
    return false;
}

bool EditedRecord::writeKeepingOthersChanges(QVariantMap& row, const std::function<bool(QVariantMap&)>& write)
{
    Row r = Row::fromMap(row);
    return writeKeepingOthersChanges(r, [&](Row& checked) {
        // The check may have put newer file values into the Row, and `write` sees only the map, so
        // they are copied over first.
        for (auto it = row.begin(); it != row.end(); ++it)
            if (checked.has(it.key()))
                it.value() = checked.value(it.key());
        return write(row);
    });
}

// An empty result means no objection, which is also the answer when the file is closed or its kind
// or the table is unknown.
QString EditedRecord::personRefusal(const Row& row) const
{
    const QSqlDatabase file = db();
    if (!file.isOpen() || m_declaration.table.compare(QStringLiteral("pers"), Qt::CaseInsensitive) == 0)
        return {};
    const std::optional<DbKind> kind = databaseKind(file);
    const TableDef* table = kind ? SchemaRegistry::instance().find(*kind, m_declaration.table) : nullptr;
    if (!table)
        return {};
    // The row may carry only some columns, so a missing one is taken from the snapshot, and is
    // empty if there is none.
    const auto held = [&](const QString& column) {
        return row.has(column) ? row.text(column) : m_loaded ? m_loaded->value(column).toString() : QString();
    };
    for (const QString& column : personCodeColumns()) {
        if (!table->column(column))
            continue;
        const QString code = held(column).trimmed();
        // The first person code column the table declares decides. When it is blank the record
        // names no person, and later code columns are not tried.
        if (code.isEmpty())
            return {};
        QStringList name;
        for (const char* part : {"personel_adi", "adi", "personel_soyadi", "soyadi"})
            if (table->column(QString::fromLatin1(part)))
                name << held(QString::fromLatin1(part));
        return personGoneRefusal(file, code, name.join(u' ').simplified());
    }
    return {};
}

// Alters `row` only when it may be written. Without a matching snapshot, or when the record is
// gone from the file, the row passes unchanged.
QString EditedRecord::othersChangesRefusal(Row& row) const
{
    // The person's card, read inside the writer's transaction: a card another copy deleted
    // since the record was loaded (or the person picked) refuses the save.
    if (const QString gone = personRefusal(row); !gone.isEmpty()) {
        const bool sameHeldPerson = m_loaded && !key().isNull() && m_personGoneAtLoad;
        if (!sameHeldPerson)
            return gone;
    }
    const QVariant k = key();
    if (!m_loaded || k.isNull())
        return {};
    const QSqlDatabase file = db();
    if (!file.isOpen())
        return {};
    RowStore store(file, m_declaration.table);
    const QString keyName = store.keyColumn().name;
    // The snapshot is of another record than the one held now: nothing to compare with.
    if (m_loaded->value(keyName).toString() != k.toString())
        return {};
    std::optional<Row> stored;
    if (m_reader) {
        if (const QVariantMap read = m_reader(k); !read.isEmpty())
            stored = Row::fromMap(read);
    } else {
        stored = store.first(Where(keyName, k));
    }
    if (!stored)
        return {}; // mayWrite() tells that the record is gone
    const Row loaded = Row::fromMap(*m_loaded);
    const QStringList changed = changedColumns(store.table(), loaded, row);
    // A field the file now holds as this window writes it (the window's own bulk write, or another
    // copy's save of the same value) undoes nothing: it is no one else's change.
    const QStringList meanwhile = changedSince(store.table(), row, *stored, changedSince(store.table(), loaded, *stored, changed));
    if (!meanwhile.isEmpty()) {
        QStringList names;
        for (const QString& c : meanwhile) {
            const QString caption = m_caption ? m_caption(c) : QString();
            names << (caption.isEmpty() ? c : caption);
        }
        return changedMeanwhileMessage(names);
    }
    // Say A=1, B=2 were loaded, the user set A to 5 and the file now holds A=1, B=9: A stays 5 and
    // B becomes 9, so the other save survives. Had the file held A=7, the save would have been
    // refused above. The primary key is never overwritten, and columns missing from the row are
    // not added.
    for (const ColumnDef& c : store.table().columns)
        if (!c.primaryKey && row.has(c.name) && !changed.contains(c.name))
            row.set(c.name, stored->value(c.name));
    return {};
}

QString EditedRecord::captionOf(const QWidget* field)
{
    if (!field)
        return {};
    QString text;
    const QWidget* window = field->window();
    // A buddy label is an explicit link, so it is looked for first and in the whole window; the
    // layouts are searched only if it gives no text.
    for (const QLabel* l : window->findChildren<QLabel*>())
        if (l->buddy() == field)
            text = l->text();
    if (text.isEmpty() && field->parentWidget()) {
        // This finds nested layouts too, so each one is asked whether it holds the field. A form
        // names its label itself; in a grid or box the label must stand directly before the field.
        for (QLayout* layout : field->parentWidget()->findChildren<QLayout*>()) {
            if (auto* form = qobject_cast<QFormLayout*>(layout)) {
                if (auto* l = qobject_cast<QLabel*>(form->labelForField(const_cast<QWidget*>(field))))
                    text = l->text();
            } else if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
                const int i = grid->indexOf(field);
                if (i < 0)
                    continue;
                int row = 0, col = 0, rs = 0, cs = 0;
                grid->getItemPosition(i, &row, &col, &rs, &cs);
                // A field in column 0 has nothing to its left. In column 1 its label is expected
                // in column 0 of the same row.
                if (col > 0)
                    if (QLayoutItem* item = grid->itemAtPosition(row, col - 1))
                        if (auto* l = qobject_cast<QLabel*>(item->widget()))
                            text = l->text();
            } else if (auto* box = qobject_cast<QBoxLayout*>(layout)) {
                const int i = box->indexOf(field);
                if (i > 0)
                    if (auto* l = qobject_cast<QLabel*>(box->itemAt(i - 1)->widget()))
                        text = l->text();
            }
            if (!text.isEmpty())
                break;
        }
    }
    // The ampersand marks the shortcut letter. Trimming comes both before and after the colon is
    // cut: "&Tarih : " becomes "Tarih :", then "Tarih ", then "Tarih".
    text.remove(QLatin1Char('&'));
    text = text.trimmed();
    if (text.endsWith(QLatin1Char(':')))
        text.chop(1);
    return text.trimmed();
}

bool EditedRecord::mayWrite() const
{
    if (m_shownMonth && !m_shownMonth->mayWrite())
        return false;
    const QVariant k = key();
    // A new record has no stored row to look for, so the month check above is its only hurdle.
    if (k.isNull())
        return true;
    std::optional<Row> stored;
    try {
        // A file that is not open leaves `stored` empty, so the save is refused as if the record
        // were gone.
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
        // The month comes from the row as stored now, not from the snapshot or the window's
        // fields. A text that is no month is shown in the message as it stands.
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

// Returns a copy of the list, so records created or destroyed during a walk do not disturb the
// loop; it does not keep the objects alive.
QList<EditedRecord*> EditedRecord::all() { return registry(); }

QList<EditedRecord*> EditedRecord::of(const QObject* window)
{
    QList<EditedRecord*> out;
    // Matches the direct parent only; a record made for a child widget of the window is not
    // listed.
    for (EditedRecord* h : registry())
        if (h->parent() == window)
            out << h;
    return out;
}

} // namespace velmora
