/*
 * Keeps the daily register of arrivals and exits: it lists the persons employed on a day from the
 * company database, pairs them with their entries in the time clock database, and saves, fills in
 * or deletes those entries. For one person, openPerson loads the editor and save recomputes it
 * with computeDay before writing. The methods that change entries open a BesideCompanyWrite over
 * both databases and commit it as their last step before returning the result. The bulk methods
 * check all lines first and write nothing when one is refused.
 */
#include "timekeeping/day_register.h"

#include "attendance/sheet_store.h"
#include "common/combo_fill.h"
#include "common/loaded_rows.h"
#include "common/database.h"
#include "common/number_text.h"
#include "timekeeping/timeclock_schema.h"

namespace velmora::timekeeping {

QString dayOfAnotherYear(const QDate& day, int fileYear)
{
    // An unknown file year (0 or less) or an invalid day is not checked; the empty text means
    // there is no objection.
    if (fileYear <= 0 || !day.isValid() || day.year() == fileYear)
        return {};
    return kMsgDayOfAnotherYear.arg(day.toString(QStringLiteral("dd.MM.yyyy")), QString::number(day.year()),
                                    QString::number(fileYear));
}

namespace {
QString s(const char* c) { return QString::fromLatin1(c); }

bool isAll(const QString& text) { return text == QLatin1String(kAllItemsText); }

// A box without a time clears the column instead of storing midnight. boxFromStored shows such a
// field as "00:00" again, so the editor looks the same after reloading. A box holding no valid
// clock time throws ClockTimeError with the given caption.
void setTimeBox(Row& row, const char* column, const QString& box, const QString& cap)
{
    if (holdsTime(box))
        row.set(s(column), storedTime(minutesOfBox(box, cap)));
    else
        row.clear(s(column));
}

void setNumberBox(Row& row, const char* column, const QString& box)
{
    double v = 0;
    try {
        v = StrToMoney(box);
    } catch (const ConversionError&) {
        v = 0;
    }
    // Just positive values are stored: zero, negative and unreadable texts all clear the column.
    if (v > 0)
        row.set(s(column), v);
    else
        row.clear(s(column));
}

// The entry's key when it exists.
qint64 existingKey(const RowStore& entries, qint64 izid)
{
    return izid > 0 && entries.load(izid) ? izid : 0;
}
} // namespace

// A filter counts when it is switched on, has a text and is not the "all" item; otherwise the
// queries leave its column out.
bool DayFilter::byWorkplace() const { return workplaceOn && !workplace.isEmpty() && !isAll(workplace); }
bool DayFilter::byDepartment() const { return departmentOn && !department.isEmpty() && !isAll(department); }

QString dayHeader(const DayFilter& f)
{
    QString h = QStringLiteral("Geliş/Gidiş Takip");
    if (f.byWorkplace())
        h += QStringLiteral(" - ") + f.workplace;
    if (f.byDepartment())
        h += QStringLiteral(" - ") + f.department;
    if (f.byShift())
        h += QStringLiteral(" - ") + f.shift;
    return h;
}

// Copies the texts of a computation into the editor; the entry's key, person and department stay
// as they are. Check the refusal first, since a refused result has no valid texts.
void applyResult(DayEditor& e, const DayResult& r)
{
    e.boxes = r.boxes;
    e.worked = r.worked;
    e.workedDecimal = r.workedDecimal;
    e.overtime = r.overtime;
    e.overtimeDecimal = r.overtimeDecimal;
    e.arrivalDiff = r.arrivalDiff;
    e.exitDiff = r.exitDiff;
    e.mealDiff = r.mealDiff;
    e.workedDiff = r.workedDiff;
}

// Of these texts, shiftWorked is for display; computeDay and save take the shift's hours from
// shiftDecimal.
void setShiftColumn(DayEditor& e, const ShiftDay& d)
{
    e.boxes.shiftStart = boxText(d.start);
    e.boxes.shiftMeal = boxText(d.meal);
    e.boxes.shiftEnd = boxText(d.end);
    e.boxes.shiftWorked = boxText(d.worked);
    e.boxes.shiftDecimal = decimalText(d.hours);
}

void clearDayEditor(DayEditor& e)
{
    const DayEditor empty;
    e = empty;
    e.boxes.meal = QStringLiteral("01:00");
    setShiftColumn(e, standardDay());
}

// Persons come from the company database, entries and shifts from the time clock database; this is
// why a write has to span both.
DayRegister::DayRegister(const QSqlDatabase& company, const QSqlDatabase& timeClock)
    : m_company(company), m_persons(company, s("pers")), m_entries(timeClock, registerTableDef()), m_shifts(timeClock)
{
}

std::vector<Row> DayRegister::personsOfDay(const QDate& day, const DayFilter& f) const
{
    Where w(s("giris_tarihi"), Cmp::Le, day);
    if (f.byWorkplace())
        w.and_(s("isyeri"), f.workplace);
    if (f.byDepartment())
        w.and_(s("calistigi_bolum"), f.department);
    if (f.byShift())
        w.and_(s("izinlioldugugun2"), f.shift);
    std::vector<Row> out;
    for (Row& p : m_persons.list(w, {{s("pkod")}})) {
        // Employed on the day: no exit, or an exit on the day or after it.
        const QDate left = p.date(s("cikis_tarihi"));
        // An exit on the 15th still lists the person on the 15th, but no longer on the 16th.
        if (!left.isValid() || left >= day)
            out.push_back(std::move(p));
    }
    return out;
}

// The shift filter is not applied here, since it is a condition on the person's card; loadDay
// drops entries whose person is not listed.
std::vector<Row> DayRegister::entriesOfDay(const QDate& day, const DayFilter& f) const
{
    Where w(s("ise_gelis_tarihi"), day);
    if (f.byWorkplace())
        w.and_(s("isyeri"), f.workplace);
    if (f.byDepartment())
        w.and_(s("calistigi_bolum"), f.department);
    return m_entries.list(w, {{s("perno")}, {s("izid")}});
}

std::vector<DayLine> DayRegister::loadDay(const QDate& day, const DayFilter& f) const
{
    std::vector<DayLine> lines;
    for (Row& p : personsOfDay(day, f))
        lines.push_back(DayLine{std::move(p), std::nullopt});
    // Each match overwrites the one before, so if a person has two entries on the day, the last in
    // the izid order of entriesOfDay is the one shown. Entries without a listed person are left
    // out.
    for (const Row& entry : entriesOfDay(day, f))
        for (DayLine& l : lines)
            if (l.person.integer(s("perno")) == entry.integer(s("perno")))
                l.entry = entry;
    return lines;
}

std::optional<Row> DayRegister::person(int perno) const
{
    return m_persons.first(Where(s("perno"), perno));
}

// Fills the editor in layers: first an empty day with the shift's times, then the stored entry
// over it. With keepShiftTimes, the department and shift times come from the card and its shift
// even if the entry holds others. A person not listed for the day and filter gives nullopt and
// leaves the editor untouched.
std::optional<Row> DayRegister::openPerson(DayEditor& e, int perno, const QDate& day, const DayFilter& f,
                                           bool keepShiftTimes) const
{
    std::optional<Row> p;
    for (Row& r : personsOfDay(day, f))
        if (r.integer(s("perno")) == perno)
            p = std::move(r);
    if (!p)
        return std::nullopt;
    e.izid = 0;
    e.perno = perno;
    e.department = p->text(s("calistigi_bolum"));
    // The previous person's times must go first, because without an entry the boxes are computed
    // just as they stand.
    for (QString* box : {&e.boxes.arrival, &e.boxes.exit, &e.worked, &e.workedDecimal, &e.boxes.overtimeStart,
                         &e.boxes.overtimeEnd, &e.overtime, &e.overtimeDecimal})
        box->clear();
    e.boxes.meal = QStringLiteral("01:00");
    setShiftColumn(e, m_shifts.timesOfDay(p->text(s("izinlioldugugun2")), day));
    const std::optional<Row> entry =
        m_entries.first(Where(s("perno"), perno).and_(s("ise_gelis_tarihi"), day), {{s("izid")}});
    if (!entry) {
        // With no entry, the computation turns the blank boxes into "00:00" and sets the
        // differences against the shift.
        applyResult(e, computeDay(e.boxes));
        return p;
    }
    e.izid = entry->integer(s("izid"));
    if (!keepShiftTimes && !entry->text(s("calistigi_bolum")).isEmpty())
        e.department = entry->text(s("calistigi_bolum"));
    e.boxes.arrival = boxFromStored(entry->value(s("ise_gelis_saati")));
    e.boxes.meal = boxFromStored(entry->value(s("yemek_saat_sure")));
    e.boxes.exit = boxFromStored(entry->value(s("isten_cikis_saati")));
    e.worked = boxFromStored(entry->value(s("gunluk_calis_saat")));
    e.workedDecimal = decimalText(entry->number(s("gunluk_calis_saat_number")));
    e.boxes.overtimeStart = boxFromStored(entry->value(s("fazla_mesai_bas_saat")));
    e.boxes.overtimeEnd = boxFromStored(entry->value(s("fazla_mesai_bit_saat")));
    e.overtime = boxFromStored(entry->value(s("fazla_mesai_saat")));
    e.overtimeDecimal = decimalText(entry->number(s("fazla_mesai_saat_number")));
    // The entry's own normal times win over today's shift plan, so an old day keeps the shift it
    // was saved with. Fields empty in the entry keep the value set from the shift above.
    if (!keepShiftTimes) {
        if (!entry->isEmpty(s("nor_ise_gelis_saati")))
            e.boxes.shiftStart = boxFromStored(entry->value(s("nor_ise_gelis_saati")));
        if (!entry->isEmpty(s("nor_isten_cikis_saati")))
            e.boxes.shiftEnd = boxFromStored(entry->value(s("nor_isten_cikis_saati")));
        if (!entry->isEmpty(s("gunluk_calisma_saati")))
            e.boxes.shiftDecimal = decimalText(entry->number(s("gunluk_calisma_saati")));
    }
    return p;
}

// Copies the person's card into an entry. With fromCard (autoFill), an empty duty, workplace or
// department is not set, so what the entry has there is not replaced. Without it (save), duty and
// workplace are copied even when empty, and the department is left to the caller, who takes it
// from the editor.
void DayRegister::writePerson(Row& entry, const Row& p, const QDate& day, bool fromCard) const
{
    for (const char* c : {"perno", "pkod", "adi", "soyadi", "tckimlik", "kizlik_soyadi"})
        entry.set(s(c), p.value(s(c)));
    for (const char* c : {"giris_tarihi", "cikis_tarihi"}) {
        if (p.isEmpty(s(c)))
            entry.clear(s(c));
        else
            entry.set(s(c), p.date(s(c)));
    }
    for (const char* c : {"gorevi", "isyeri"})
        if (!fromCard || !p.isEmpty(s(c)))
            entry.set(s(c), p.value(s(c)));
    if (fromCard && !p.isEmpty(s("calistigi_bolum")))
        entry.set(s("calistigi_bolum"), p.value(s("calistigi_bolum")));
    // The card's wages only when it has them; an entry keeps what it had otherwise.
    if (!p.isEmpty(s("aldigi_ucret_brut")))
        entry.set(s("brut_ucreti"), p.number(s("aldigi_ucret_brut")));
    if (!p.isEmpty(s("aldigi_ucret_net")))
        entry.set(s("net_ucreti"), p.number(s("aldigi_ucret_net")));
    entry.set(s("ucret_brutten_mi"), p.text(s("ucret_bruttenmi")).left(1));
    // The payroll month and day number are derived from the register's day: 5 March 2024 gives
    // "202403" and 5.
    entry.set(s("bordro_ay"), day.toString(QStringLiteral("yyyyMM")));
    entry.set(s("yenibosint1"), day.day());
    entry.set(s("ise_gelis_tarihi"), day);
    // The exit date is the register's day even for a night shift; workedSpan adds the day when the
    // exit is not later than the arrival.
    entry.set(s("isten_cikis_tarihi"), day);
}

// Returns an empty text on success, otherwise the reason for refusing. A bad box throws
// ClockTimeError from computeDay before the editor is changed or a write is opened. The worked and
// overtime texts are recomputed here, so what is stored follows from the boxes and not from older
// results in the editor.
QString DayRegister::save(DayEditor& e, const QDate& day, const DayFilter& f, const std::function<QString(Row&)>& beforeWrite)
{
    const DayResult r = computeDay(e.boxes);
    if (!r.refusal.isEmpty())
        return r.refusal;
    applyResult(e, r);
    // An entry needs an arrival or an overtime start; "00:00" counts as neither.
    if (!holdsTime(e.boxes.arrival) && !holdsTime(e.boxes.overtimeStart))
        return kMsgNoArrival;
    if (e.perno <= 0)
        return kMsgNoPerson;
    // The card is read inside a write of the company file, held until this entry is written:
    // a card deleted by another copy meanwhile is seen, and none is deleted under the write.
    BesideCompanyWrite write(m_entries.db(), m_company);
    std::optional<Row> p;
    for (Row& row : personsOfDay(day, f))
        if (row.integer(s("perno")) == e.perno)
            p = std::move(row);
    // Two cases look alike here: the card exists but is outside the day or filter, or it is gone.
    // The lookup by number tells them apart for the message.
    if (!p)
        return m_persons.exists(Where(s("perno"), e.perno)) ? kMsgNotListed
                                                            : changedMeanwhileRowsMessage({changedMeanwhileRowLine(
                                                                  QStringLiteral("%1 numaralı personel").arg(e.perno), {QString::fromUtf8(attendance::kMsgPersonDeleted)})});
    Row entry;
    // A key whose entry has been deleted becomes 0, so the search by person and day below decides
    // between updating and adding.
    qint64 key = existingKey(m_entries, e.izid);
    if (key == 0) {
        // One entry per person and day, also when the editor lost the entry's number.
        if (auto same = m_entries.first(Where(s("perno"), e.perno).and_(s("ise_gelis_tarihi"), day), {{s("izid")}}))
            key = same->integer(s("izid"));
    }
    if (key > 0)
        entry.set(s("izid"), key);
    writePerson(entry, *p, day, false);
    // An empty department in the editor sets nothing.
    if (!e.department.isEmpty())
        entry.set(s("calistigi_bolum"), e.department);
    const DayBoxes& b = e.boxes;
    setTimeBox(entry, "ise_gelis_saati", b.arrival, caption::Arrival);
    // Goes through setNumberBox, so a positive difference is stored and a late arrival such as
    // -0,25 clears the column.
    setNumberBox(entry, "ise_gelis_fark_number", e.arrivalDiff);
    setTimeBox(entry, "isten_cikis_saati", b.exit, caption::Exit);
    setNumberBox(entry, "isten_cikis_fark_number", e.exitDiff);
    setTimeBox(entry, "gunluk_calis_saat", e.worked, caption::Worked);
    setNumberBox(entry, "gunluk_calis_saat_number", e.workedDecimal);
    setTimeBox(entry, "yemek_saat_sure", b.meal, caption::Meal);
    setTimeBox(entry, "nor_ise_gelis_saati", b.shiftStart, caption::Arrival);
    setTimeBox(entry, "nor_isten_cikis_saati", b.shiftEnd, caption::Exit);
    setNumberBox(entry, "gunluk_calisma_saati", b.shiftDecimal);
    setTimeBox(entry, "fazla_mesai_bas_saat", b.overtimeStart, caption::OvertimeStart);
    setTimeBox(entry, "fazla_mesai_bit_saat", b.overtimeEnd, caption::OvertimeEnd);
    setTimeBox(entry, "fazla_mesai_saat", e.overtime, caption::Overtime);
    setNumberBox(entry, "fazla_mesai_saat_number", e.overtimeDecimal);
    // The callback gets the complete row by reference and may still change it. A non-empty answer
    // stops the save before the entry is written or committed.
    if (beforeWrite)
        if (const QString refusal = beforeWrite(entry); !refusal.isEmpty())
            return refusal;
    // The editor takes over the key, so saving it again finds this entry.
    e.izid = m_entries.upsert(entry);
    write.commit();
    return {};
}

bool DayRegister::remove(qint64 izid)
{
    // A key of 0 is an editor without a stored entry, so there is nothing to delete.
    if (izid <= 0)
        return false;
    BesideCompanyWrite write(m_entries.db(), m_company);
    const bool removed = m_entries.remove(izid);
    write.commit();
    return removed;
}

namespace {
QString lineName(const Row& person)
{
    return person.text(s("pkod")) + QLatin1Char(' ') + person.text(s("adi")) + QLatin1Char(' ') + person.text(s("soyadi"));
}

// A field of an entry by the caption the clerk knows it by.
QString entryCaption(const QString& column)
{
    static const QHash<QString, QString> captions{
        {s("ise_gelis_saati"), caption::Arrival}, {s("isten_cikis_saati"), caption::Exit},
        {s("yemek_saat_sure"), caption::Meal}, {s("gunluk_calis_saat"), caption::Worked},
        {s("gunluk_calis_saat_number"), caption::Worked}, {s("fazla_mesai_bas_saat"), caption::OvertimeStart},
        {s("fazla_mesai_bit_saat"), caption::OvertimeEnd}, {s("fazla_mesai_saat"), caption::Overtime},
        {s("fazla_mesai_saat_number"), caption::Overtime}, {s("calistigi_bolum"), QStringLiteral("Bölümü")}};
    // A column without a caption is shown by its own name.
    return captions.value(column, column);
}

// A time and its decimal twin share one caption, so duplicates are dropped: a change in both
// columns names the field once, in the order first met.
QStringList entryCaptions(const QStringList& columns)
{
    QStringList out;
    for (const QString& c : columns)
        if (const QString caption = entryCaption(c); !out.contains(caption))
            out << caption;
    return out;
}

void refuse(QString* refusal, const QStringList& lines)
{
    if (refusal)
        *refusal = changedMeanwhileRowsMessage(lines);
}
} // namespace

// Writes the shift's times as the actual times of every listed person, with optional overtime
// directly after the shift. The first loop compares each line with the stored state and collects a
// plan; the second writes it. One refused line is enough to write nothing, return 0 and name all
// refused lines in the refusal.
int DayRegister::autoFill(const QDate& day, const std::vector<DayLine>& lines, int hours, int minutes, QString* refusal)
{
    // The cards are read inside a write of the company file, held until the entries are
    // written: a card deleted by another copy meanwhile is seen, and none is deleted under it.
    BesideCompanyWrite write(m_entries.db(), m_company);
    // The entries as the day's list showed them: only what the fill changes in them is written,
    // never over what another copy changed since.
    LoadedRows loaded(m_entries.table());
    std::vector<LoadedRows::Merge> plan;
    QStringList refused;
    for (const DayLine& line : lines) {
        const int perno = int(line.person.integer(s("perno")));
        if (perno <= 0)
            continue;
        const std::optional<Row> p = person(perno);
        if (!p) {
            refused << changedMeanwhileRowLine(lineName(line.person), {QString::fromUtf8(attendance::kMsgPersonDeleted)});
            continue;
        }
        std::optional<Row> now;
        if (line.entry) {
            now = m_entries.load(line.entry->integer(s("izid")));
            // An entry that now belongs to another day is treated like one that no longer exists.
            if (now && now->date(s("ise_gelis_tarihi")) != day)
                now.reset();
        } else if (m_entries.exists(Where(s("perno"), perno).and_(s("ise_gelis_tarihi"), day))) {
            // One entry per person and day: an entry the list does not show (made under another
            // workplace or department, or by another copy since) is the person's entry of the
            // day, and no second one is added.
            continue;
        }
        Row entry;
        writePerson(entry, *p, day, true);
        // The shift comes from the card just read, not from the line in the list, which may be
        // older.
        const ShiftDay d = m_shifts.timesOfDay(p->text(s("izinlioldugugun2")), day);
        entry.set(s("ise_gelis_saati"), storedTime(d.start));
        entry.set(s("nor_ise_gelis_saati"), storedTime(d.start));
        entry.set(s("isten_cikis_saati"), storedTime(d.end));
        entry.set(s("nor_isten_cikis_saati"), storedTime(d.end));
        entry.set(s("yemek_saat_sure"), storedTime(d.meal));
        entry.set(s("gunluk_calis_saat"), storedTime(d.worked));
        entry.set(s("gunluk_calis_saat_number"), d.hours);
        entry.set(s("gunluk_calisma_saati"), d.hours);
        // Actual and normal times are equal, so there is no exit difference.
        entry.set(s("isten_cikis_fark_number"), 0.0);
        if (hours <= 0 && minutes <= 0) {
            // Clearing these columns, rather than leaving them unset, makes the fill remove
            // overtime an entry already had.
            for (const char* c : {"fazla_mesai_bas_saat", "fazla_mesai_bit_saat", "fazla_mesai_saat", "fazla_mesai_saat_number"})
                entry.clear(s(c));
        } else {
            // Overtime begins at the shift's end and may run past midnight: an end of 23:40 plus 1
            // hour 30 gives 24 and 70, then 25 and 10, then 01:10.
            int h = d.end / 60 + hours;
            int m = d.end % 60 + minutes;
            if (m > 59) {
                h += 1;
                m -= 60;
            }
            if (h >= 24)
                h -= 24;
            entry.set(s("fazla_mesai_bas_saat"), storedTime(d.end));
            entry.set(s("fazla_mesai_bit_saat"), storedTime(h * 60 + m));
            entry.set(s("fazla_mesai_saat"), storedTime(hours * 60 + minutes));
            // Not rounded, unlike decimalHours: 2 hours 20 minutes are stored as 2.333...
            entry.set(s("fazla_mesai_saat_number"), hours + minutes / 60.0);
        }
        // The person number serves as the key, because a line without an entry has no izid yet.
        const QString key = QString::number(perno);
        if (line.entry)
            loaded.remember(key, *line.entry, *line.entry);
        // The merge gets three states: the entry as shown (if there was one), the filled row, and
        // what is stored now.
        LoadedRows::Merge merge = loaded.merge(key, entry, now);
        if (merge.kind == LoadedRows::Merge::Kind::Conflict) {
            refused << changedMeanwhileRowLine(lineName(line.person), entryCaptions(merge.conflicts), merge.deleted);
            continue;
        }
        plan.push_back(std::move(merge));
    }
    if (!refused.isEmpty()) {
        refuse(refusal, refused);
        return 0;
    }
    // A merge that is neither an insert nor an update writes nothing, but still counts in the
    // returned number.
    for (const LoadedRows::Merge& m : plan) {
        if (m.kind == LoadedRows::Merge::Kind::Insert)
            m_entries.insert(m.values);
        else if (m.kind == LoadedRows::Merge::Kind::Update)
            m_entries.update(m.values);
    }
    write.commit();
    return int(plan.size());
}

// Deletes the entries shown in the list, not whatever the day holds: an entry missing from the
// lines stays. As in autoFill, all lines are checked before the first deletion, and one refusal
// keeps them all.
int DayRegister::deleteDay(const QDate& day, const std::vector<DayLine>& lines, QString* refusal)
{
    BesideCompanyWrite tx(m_entries.db(), m_company);
    std::vector<qint64> gone;
    QStringList refused;
    for (const DayLine& line : lines) {
        if (!line.entry)
            continue;
        const qint64 key = line.entry->integer(s("izid"));
        const std::optional<Row> stored = key > 0 ? m_entries.load(key) : std::nullopt;
        // An entry already deleted or moved to another day is passed over without a refusal.
        if (!stored || stored->date(s("ise_gelis_tarihi")) != day)
            continue;
        // An entry another copy changed since the list was shown is not deleted unseen.
        if (const QStringList changed = changedColumns(m_entries.table(), *line.entry, *stored); !changed.isEmpty()) {
            refused << changedMeanwhileRowLine(lineName(line.person), entryCaptions(changed));
            continue;
        }
        gone.push_back(key);
    }
    if (!refused.isEmpty()) {
        refuse(refusal, refused);
        return 0;
    }
    int removed = 0;
    // Counts the rows that were really removed.
    for (qint64 key : gone)
        if (m_entries.remove(key))
            ++removed;
    tx.commit();
    return removed;
}

// Entries hold their own copy of the name, so a renamed person has to be updated in the entries of
// all days, found by code. The result is the number of entries changed.
int DayRegister::updateNames(const QString& code, const QString& adi, const QString& soyadi)
{
    // An empty code identifies nobody and must not be used to select entries.
    if (code.isEmpty())
        return 0;
    BesideCompanyWrite tx(m_entries.db(), m_company);
    const int n = m_entries.updateWhere(Where(s("pkod"), code), Row{{s("adi"), adi}, {s("soyadi"), soyadi}});
    tx.commit();
    return n;
}

} // namespace velmora::timekeeping
