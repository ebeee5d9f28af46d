/*
 * Turns stored shift rows into the expected times of a day, and the texts of the shift editor into
 * stored rows and back. A lookup goes from a shift name through byName to its row and on to
 * shiftDayOf, which picks the half or the full day by weekday; without a row it falls back to
 * standardDay. Saving has computeShift check and complete the boxes first, then setTime and
 * setHours make fields of them. Save, remove and paste each write inside a BesideCompanyWrite and
 * commit at their end. Copy and paste carry rows from one file to another through a buffer the
 * caller hands in.
 */
#include "timekeeping/shift_rules.h"

#include "common/database.h"
#include "common/edited_record.h"
#include "common/number_text.h"
#include "common/record_edit.h"
#include "timekeeping/clock_time.h"
#include "timekeeping/timeclock_schema.h"

namespace velmora::timekeeping {

namespace {
// Stored time as minutes of the day. A field without a time gives 0, so a caller cannot tell it
// from midnight.
int minutesOr0(const Row& row, const char* column)
{
    return minutesFromStored(row.value(QString::fromLatin1(column))).value_or(0);
}

// A clock-time box into its field: a value when the box holds a time, else emptied.
void setTime(Row& row, const char* column, const QString& box, const QString& caption)
{
    const QString c = QString::fromLatin1(column);
    // The box is tested first, so that minutesOfBox is reached only with a box that holds a time.
    if (holdsTime(box))
        row.set(c, storedTime(minutesOfBox(box, caption)));
    else
        row.clear(c);
}

// Decimal hours from a box into their field. Text that StrToMoney cannot convert counts as 0, and
// 0 or less empties the field, so a stored figure is above zero.
void setHours(Row& row, const char* column, const QString& box)
{
    const QString c = QString::fromLatin1(column);
    double v = 0;
    try {
        v = StrToMoney(box);
    } catch (const ConversionError&) {
        v = 0;
    }
    if (v > 0)
        row.set(c, v);
    else
        row.clear(c);
}
} // namespace

const QStringList& weekdayNames()
{
    // The order carries the numbering: weekdayNumberOf returns the index plus one, which must
    // agree with weekdayNumber. The names are also the texts compared with `tatil_gun_yarim`, so a
    // changed spelling would no longer match stored shifts.
    static const QStringList n{QStringLiteral("Pazar"),    QStringLiteral("Pazartesi"), QStringLiteral("Salı"),
                               QStringLiteral("Çarşamba"), QStringLiteral("Perşembe"),  QStringLiteral("Cuma"),
                               QStringLiteral("Cumartesi")};
    return n;
}

// Qt counts Monday 1 to Sunday 7; the remainder moves Sunday to the front: 7 % 7 + 1 = 1, Monday 1
// % 7 + 1 = 2, Saturday 6 % 7 + 1 = 7. The day must be a valid date.
int weekdayNumber(const QDate& day) { return day.dayOfWeek() % 7 + 1; }

int weekdayNumberOf(const QString& name)
{
    const int i = weekdayNames().indexOf(name);
    return i < 0 ? 0 : i + 1;
}

// In minutes: 540 to 1080 is 540 long, less the meal of 60 leaves 480, which is the 8.0 hours. The
// three figures have to be changed together.
ShiftDay standardDay() { return ShiftDay{9 * 60, 18 * 60, 60, 8 * 60, 8.0}; }

ShiftDay shiftDayOf(const Row& s, const QDate& day)
{
    // A shift without a half day holds "Yok" here, which gives 0 and so matches no weekday.
    const int half = weekdayNumberOf(s.text(QStringLiteral("tatil_gun_yarim")));
    if (half != 0 && half == weekdayNumber(day))
        return ShiftDay{minutesOr0(s, "yarim_gun_ise_gelis"), minutesOr0(s, "yarim_gun_isten_cikis"), 0,
                        minutesOr0(s, "yarim_gun_cal_saat_tarih"), s.number(QStringLiteral("yarim_gun_cal_saat"))};
    return ShiftDay{minutesOr0(s, "gunluk_ise_gelis_saati"), minutesOr0(s, "gunluk_isten_cikis_saati"),
                    minutesOr0(s, "yemek_saat_sure"), minutesOr0(s, "gunluk_cal_saat_tarih"),
                    s.number(QStringLiteral("gunluk_cal_saat"))};
}

ShiftBuffer& shiftBuffer()
{
    // One buffer for the whole run, made at the first call; callers get a reference to it, so what
    // one copies the next one pastes.
    static ShiftBuffer b;
    return b;
}

ShiftStore::ShiftStore(const QSqlDatabase& db) : m_store(db, shiftTableDef()) {}

QStringList ShiftStore::names() const
{
    QStringList out;
    // GROUP BY makes each name appear once. No order is asked for, so callers should not rely on
    // one.
    QSqlQuery q = exec(m_store.db(), QStringLiteral("SELECT %1 FROM %2 GROUP BY %1")
                                         .arg(m_store.columnSql(QStringLiteral("vardiya_adi")), m_store.tableSql()));
    while (q.next())
        out << q.value(0).toString();
    return out;
}

QStringList ShiftStore::listItems() const
{
    const QStringList n = names();
    // The name offered here need not exist as a row: timesOfDay finds no shift for it and answers
    // with standardDay.
    return n.isEmpty() ? QStringList{kStandardShift} : n;
}

std::optional<Row> ShiftStore::byName(const QString& name) const
{
    if (name.isEmpty())
        return std::nullopt;
    // Ordered by izid, so that where two rows share a name the same one is picked at each lookup.
    return m_store.first(Where(QStringLiteral("vardiya_adi"), name), {{QStringLiteral("izid")}});
}

ShiftDay ShiftStore::timesOfDay(const QString& name, const QDate& day) const
{
    const std::optional<Row> s = byName(name);
    return s ? shiftDayOf(*s, day) : standardDay();
}

QString ShiftStore::save(ShiftEditor& e, const std::function<QString(Row&)>& beforeWrite)
{
    // Runs before the other checks, and its results go into the editor at once: a save refused
    // further down still leaves the completed boxes there.
    const ShiftResult r = computeShift({e.start, e.end, e.meal, e.halfStart, e.halfEnd});
    if (!r.refusal.isEmpty())
        return r.refusal;
    e.start = r.boxes.start;
    e.halfStart = r.boxes.halfStart;
    // Worked times are replaced only when there is an exit time; without one the editor keeps what
    // it held. The half day below follows the same rule.
    if (holdsTime(e.end)) {
        e.worked = r.worked;
        e.decimal = r.workedDecimal;
    }
    if (holdsTime(e.halfEnd)) {
        e.halfWorked = r.halfWorked;
        e.halfDecimal = r.halfDecimal;
    }
    if (e.name.trimmed().isEmpty())
        return kMsgShiftNoName;
    if (!holdsTime(e.start) && !holdsTime(e.end))
        return kMsgShiftNoStart;
    // The name's and the shift's checks are read inside the write (the company file's taken
    // first, as every write of the time-clock file does): a shift of the same name another copy
    // saved meanwhile is seen, never stored twice.
    BesideCompanyWrite tx(m_store.db());
    // The row being corrected is skipped by its izid, so a shift can be saved under its own name.
    // A new shift has izid 0, and a row with that name and another izid refuses it.
    for (const Row& other : m_store.list(Where(QStringLiteral("vardiya_adi"), e.name)))
        if (other.integer(QStringLiteral("izid")) != e.izid)
            return kMsgShiftNameTaken;

    Row row;
    if (e.izid > 0) {
        // The shift corrected is no longer in the open file: never a new shift instead.
        if (!m_store.load(e.izid))
            return QString::fromUtf8(kMsgRecordGone);
        // Only a correction carries the key; a new shift goes to upsert without one.
        row.set(QStringLiteral("izid"), e.izid);
    }
    row.set(QStringLiteral("vardiya_adi"), e.name);
    row.set(QStringLiteral("tatil_gun1"), e.restDay1);
    row.set(QStringLiteral("tatil_gun2"), e.restDay2);
    row.set(QStringLiteral("tatil_gun_yarim"), e.halfDay);
    setTime(row, "gunluk_ise_gelis_saati", e.start, caption::Arrival);
    setTime(row, "gunluk_isten_cikis_saati", e.end, caption::Exit);
    setTime(row, "gunluk_cal_saat_tarih", e.worked, caption::ShiftWorked);
    setTime(row, "yemek_saat_sure", e.meal, caption::Meal);
    setHours(row, "gunluk_cal_saat", e.decimal);
    if (e.halfDay != kNoDay) {
        setTime(row, "yarim_gun_ise_gelis", e.halfStart, caption::HalfStart);
        setTime(row, "yarim_gun_isten_cikis", e.halfEnd, caption::HalfEnd);
        setTime(row, "yarim_gun_cal_saat_tarih", e.halfWorked, caption::HalfWorked);
        setHours(row, "yarim_gun_cal_saat", e.halfDecimal);
    } else {
        // Emptied rather than left out, so that a shift changed to have no half day does not keep
        // its former half-day times.
        for (const char* c : {"yarim_gun_ise_gelis", "yarim_gun_isten_cikis", "yarim_gun_cal_saat_tarih", "yarim_gun_cal_saat"})
            row.clear(QString::fromLatin1(c));
    }
    // Called when the fields are all set and before the upsert, so it sees the final values; a
    // refusal returns ahead of the commit.
    if (beforeWrite)
        if (const QString refusal = beforeWrite(row); !refusal.isEmpty())
            return refusal;
    // The key goes back into the editor, so a second save corrects this row instead of adding
    // another.
    e.izid = m_store.upsert(row);
    tx.commit();
    return {};
}

ShiftEditor ShiftStore::load(qint64 izid) const
{
    ShiftEditor e;
    const std::optional<Row> r = m_store.load(izid);
    // An izid that is not found gives a fresh editor with izid 0, which a later save would treat
    // as a new shift.
    if (!r)
        return e;
    e.izid = izid;
    e.name = r->text(QStringLiteral("vardiya_adi"));
    e.restDay1 = r->text(QStringLiteral("tatil_gun1"));
    e.restDay2 = r->text(QStringLiteral("tatil_gun2"));
    e.halfDay = r->text(QStringLiteral("tatil_gun_yarim"));
    e.start = boxFromStored(r->value(QStringLiteral("gunluk_ise_gelis_saati")));
    e.end = boxFromStored(r->value(QStringLiteral("gunluk_isten_cikis_saati")));
    e.worked = boxFromStored(r->value(QStringLiteral("gunluk_cal_saat_tarih")));
    e.meal = boxFromStored(r->value(QStringLiteral("yemek_saat_sure")));
    e.halfStart = boxFromStored(r->value(QStringLiteral("yarim_gun_ise_gelis")));
    e.halfEnd = boxFromStored(r->value(QStringLiteral("yarim_gun_isten_cikis")));
    e.halfWorked = boxFromStored(r->value(QStringLiteral("yarim_gun_cal_saat_tarih")));
    e.decimal = decimalText(r->number(QStringLiteral("gunluk_cal_saat")));
    e.halfDecimal = decimalText(r->number(QStringLiteral("yarim_gun_cal_saat")));
    return e;
}

bool ShiftStore::remove(qint64 izid)
{
    BesideCompanyWrite tx(m_store.db());
    const bool removed = m_store.remove(izid);
    tx.commit();
    return removed;
}

void clearShiftEditor(ShiftEditor& e)
{
    // With izid 0 the next save adds a shift instead of overwriting the one shown before.
    e.izid = 0;
    e.name.clear();
    e.start.clear();
    e.end.clear();
    e.worked.clear();
    e.decimal.clear();
    e.halfStart.clear();
    e.halfEnd.clear();
    e.halfWorked.clear();
    e.halfDecimal.clear();
    e.meal = QStringLiteral("01:00");
}

void ShiftStore::copy(ShiftBuffer& buffer) const
{
    const std::vector<Row> rows = m_store.list({}, {{QStringLiteral("izid")}});
    if (rows.empty())
        return;
    buffer = ShiftBuffer{};
    // The count is that of the table, not of the rows kept: with 7 shifts it is 7 while only 5
    // rows are held. Readers must stop at both limits, as paste does.
    buffer.count = int(rows.size());
    for (size_t k = 0; k < rows.size() && k < buffer.rows.size(); ++k) {
        buffer.names[k] = rows[k].text(QStringLiteral("vardiya_adi"));
        buffer.rows[k] = rows[k];
    }
}

int ShiftStore::paste(ShiftBuffer& buffer)
{
    int added = 0;
    {
        BesideCompanyWrite tx(m_store.db());
        for (int k = 0; k < int(buffer.rows.size()) && k < buffer.count; ++k) {
            // Looked up inside the transaction after each insert, so a name held twice in the
            // buffer is added once.
            if (buffer.names[size_t(k)].isEmpty() || byName(buffer.names[size_t(k)]))
                continue;
            Row r = buffer.rows[size_t(k)];
            // The key belongs to the file the row was copied from; without it the row gets a new
            // one here and cannot collide with an existing shift.
            r.drop(QStringLiteral("izid"));
            m_store.insert(r);
            ++added;
        }
        tx.commit();
    }
    buffer = ShiftBuffer{};
    return added;
}

} // namespace velmora::timekeeping
