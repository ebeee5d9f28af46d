/*
 * Keeps a list of periods, one current row and an edit state in step with the rates table. Typed
 * values and the rules run on leaving a field go into m_row and open an edit; save completes and
 * checks that row, then inserts it or writes the changes against the m_loaded snapshot. Refreshing
 * reloads the current row only in Browse, so methods that end an edit set that state before they
 * refresh.
 */
#include "rates/rates_editor.h"

#include "common/edited_record.h"
#include "common/prompter.h"
#include "common/record_edit.h"
#include "rates/vergi_schema.h"

namespace velmora::rates {

namespace {
const QString kTitle = QStringLiteral("Velmora");
}

RatesEditor::RatesEditor(QSqlDatabase db) : m_db(std::move(db))
{
    refresh();
}

void RatesEditor::setDatabase(QSqlDatabase db)
{
    m_db = std::move(db);
    // Any pending edit is dropped unasked. The index is cleared as well, so refresh does not look
    // for a key of the old table in the new one.
    m_state = State::Browse;
    m_index = -1;
    refresh();
}

void RatesEditor::filterTo(const QDate& first, const QDate& last)
{
    m_all = false;
    m_first = first;
    m_last = last;
    m_index = -1;
    refresh();
}

void RatesEditor::showAll()
{
    m_all = true;
    m_index = -1;
    refresh();
    this->last();
}

void RatesEditor::refresh()
{
    // The key is taken before the list is cleared, because positions may shift; when it is gone
    // from the view the first row becomes current.
    const qint64 key = (m_index >= 0 && m_index < m_rows.size()) ? m_rows[m_index].key : 0;
    m_rows.clear();
    if (hasDatabase()) {
        const QList<RatesPeriod> all = RatesStore(m_db).periods();
        for (const auto& p : all)
            if (m_all || (p.start.isValid() && p.end.isValid() && p.start <= m_first && p.end >= m_last))
                m_rows << p;
    }
    m_index = m_rows.isEmpty() ? -1 : 0;
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].key == key)
            m_index = i;
    if (m_state == State::Browse)
        load();
}

void RatesEditor::load()
{
    m_row = (m_index >= 0 && hasDatabase()) ? RatesStore(m_db).row(m_rows[m_index].key) : RatesRow();
    m_loaded = m_row;
}

void RatesEditor::setCurrentIndex(int index)
{
    if (index == m_index && m_state == State::Browse)
        return;
    // Only a refusal stops the move: the index and the open edit then stay as they are.
    if (isEditing() && save() == SaveResult::Refused)
        return;
    if (index >= 0 && index < m_rows.size())
        m_index = index;
    load();
}

void RatesEditor::last()
{
    setCurrentIndex(int(m_rows.size()) - 1);
}

void RatesEditor::beginEdit()
{
    if (m_state != State::Browse)
        return;
    if (m_index < 0)
        append();
    else
        m_state = State::Edit;
}

void RatesEditor::setValue(const QString& field, const QVariant& value)
{
    if (field == kKey)
        return;
    if (m_row.contains(field) && m_row.value(field) == value && m_row.value(field).isNull() == value.isNull())
        return;
    // Must come before the insert: with an empty view beginEdit calls append, which clears m_row
    // and would lose the value.
    beginEdit();
    m_row.insert(field, value);
}

bool RatesEditor::leave(const QString& field)
{
    // The rules work on a copy, so leaving a field that changes nothing does not open an edit.
    RatesRow next = m_row;
    bool changed = applyBracketRules(next, field);
    changed |= applyPremiumTotalRules(next, field);
    if (changed) {
        beginEdit();
        m_row = next;
    }
    return changed;
}

QList<RatesPeriod> RatesEditor::conflicts() const
{
    if (!hasDatabase())
        return {};
    // The whole table is searched, not just the rows in view, so a clash outside the filtered
    // month is found too.
    const RatesPeriod edited{m_row.value(kKey).toLongLong(), m_row.value(kStart).toDate(), m_row.value(kEnd).toDate()};
    return overlappingPeriods(RatesStore(m_db).periods(), edited);
}

QList<RatesPeriod> RatesEditor::leaveDate(const QString& field)
{
    const QDate start = m_row.value(kStart).toDate();
    if (field == kStart) {
        if (!start.isValid())
            return {};
        if (!m_row.value(kEnd).toDate().isValid())
            setValue(kEnd, defaultPeriodEnd(start));
    }
    // Dates merely passed through in Browse are not checked.
    if (!start.isValid() || !m_row.value(kEnd).toDate().isValid() || !isEditing())
        return {};
    const QList<RatesPeriod> found = conflicts();
    if (!found.isEmpty()) {
        // One message names the box left and lists every period the dates fall into.
        prompter().info(overlapMessage(found, fieldCaption ? fieldCaption(field) : QString()), kTitle);
        dropEdit();
        refresh();
    }
    return found;
}

void RatesEditor::append()
{
    // m_index keeps pointing at the row shown before, so dropping the new row brings that one
    // back.
    m_row = RatesRow();
    m_state = State::Insert;
}

QString RatesEditor::periodRefusal() const
{
    const QDate start = m_row.value(kStart).toDate();
    const QDate end = m_row.value(kEnd).toDate();
    if (!start.isValid())
        return kMsgNoStart;
    // Relies on save having filled a missing end; a one-day period, with end equal to start,
    // passes.
    if (end < start)
        return endBeforeStartMessage();
    return {};
}

RatesEditor::SaveResult RatesEditor::save()
{
    if (!isEditing() || !hasDatabase())
        return SaveResult::NothingToSave;
    RatesRow row = m_row;
    applySaveRules(row);
    if (row.value(kStart).toDate().isValid() && !row.value(kEnd).toDate().isValid())
        row.insert(kEnd, defaultPeriodEnd(row.value(kStart).toDate()));
    // periodRefusal and conflicts read m_row, so the completed row goes back before they run;
    // after a refusal the edit stays open with the totals and default end filled in.
    m_row = row;
    if (const QString refusal = periodRefusal(); !refusal.isEmpty()) {
        prompter().info(refusal, kTitle);
        return SaveResult::Refused;
    }
    // Any shared day is refused: two rows covering one month would leave the month's rates
    // to chance.
    if (const QList<RatesPeriod> found = conflicts(); !found.isEmpty()) {
        prompter().info(overlapMessage(found.front()), kTitle);
        return SaveResult::Refused;
    }
    RatesStore store(m_db);
    qint64 key = row.value(kKey).toLongLong();
    if (m_state == State::Insert || key == 0) {
        key = store.insert(row);
    } else {
        // Only the fields changed here, and never over another instance's change of them.
        RowStore rows(m_db, vergiTable());
        Row current = Row::fromMap(row);
        current.set(kKey, key);
        Row loaded = Row::fromMap(m_loaded);
        loaded.set(kKey, key);
        const LoadedSave saved = saveLoadedRecord(rows, loaded, current);
        if (saved.outcome == LoadedSave::Outcome::NotFound) {
            prompter().warning(QString::fromUtf8(kMsgRecordGone));
            return SaveResult::Refused;
        }
        if (saved.outcome == LoadedSave::Outcome::ChangedMeanwhile) {
            QStringList names;
            for (const QString& c : saved.columns) {
                const QString caption = fieldCaption ? fieldCaption(c) : QString();
                names << (caption.isEmpty() ? c : caption);
            }
            prompter().warning(changedMeanwhileMessage(names));
            return SaveResult::Refused;
        }
    }
    m_state = State::Browse;
    refresh();
    // After an insert, refresh has stayed on the row shown before, so the new key is looked up; if
    // the filter hides it, the index stays put.
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].key == key)
            m_index = i;
    load();
    return SaveResult::Saved;
}

void RatesEditor::dropEdit()
{
    m_state = State::Browse;
    load();
}

bool RatesEditor::cancel()
{
    if (prompter().yesNoCancel(kAskCancel, Icon::Question, kTitle) != Answer::Yes)
        return false;
    dropEdit();
    refresh();
    return true;
}

bool RatesEditor::remove()
{
    if (prompter().yesNoCancel(kAskDelete, Icon::Question, kTitle) != Answer::Yes)
        return false;
    // A new row has no stored record, and m_index still points at the row shown before, which must
    // not be deleted.
    if (m_state == State::Insert) {
        dropEdit();
        return true;
    }
    if (m_index < 0 || !hasDatabase())
        return false;
    RatesStore(m_db).remove(m_rows[m_index].key);
    // The deleted key is no longer found, so refresh lands on the first row.
    m_state = State::Browse;
    refresh();
    return true;
}

} // namespace velmora::rates
