/*
 * Turns conditions, orders and rows into SQL for declared tables and turns result columns back
 * into typed values. A read goes from a Where through whereSql and an order clause to a cached
 * statement, and each result column is converted by its declared type into a Row or handed to a
 * callback through a ColumnReader; a write goes the other way through toStored. Statements run on
 * the SQLite handle beneath the Qt connection when there is one, and through QSqlQuery otherwise.
 * Stores and rows of one table share a column index, and the quick paths recognise a row of the
 * table by that index's address. Statements prepared on a handle are also listed process-wide
 * under a mutex, so releaseRowStatements can finalize them, which has to happen while the
 * connection is still open.
 */
#include "common/row_store.h"

#include "common/database.h"
#include "common/loaded_rows.h"
#include "common/rounding.h"
#include "common/turkish_text.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>

#include <algorithm>
#include <mutex>
#include <string>
#include <sqlite3.h>
#include <unordered_map>
#include <utility>

namespace velmora {

// ---- RowColumns ----

RowColumns::RowColumns(const TableDef& table)
{
    m_names.reserve(table.columns.size());
    for (const ColumnDef& c : table.columns) {
        // Taken before the name is added, so a column's number is its position in table.columns;
        // reading and writing by place depend on the two staying equal.
        const int i = int(m_names.size());
        m_names.push_back(c.name);
        m_exact.insert(c.name, i);
        // Names that differ only in case share one entry here and the later column takes it; the
        // exact index still tells them apart.
        m_lower.insert(c.name.toLower(), i);
        if (c.type == ColumnType::Text || c.type == ColumnType::Flag)
            ++m_texts;
    }
}

// Tries the name as written first, so the lower-case copy is made only for a name that misses.
// Gives -1 when neither index has it, which Row takes as a column outside the table and
// RowStore::declared as an error.
int RowColumns::find(const QString& name) const
{
    if (const auto it = m_exact.constFind(name); it != m_exact.cend())
        return *it;
    const auto it = m_lower.constFind(name.toLower());
    return it == m_lower.cend() ? -1 : *it;
}

// ---- Row ----

namespace {

// The text is not trimmed, so one made of blanks counts as content. The type is tested before
// constData is read as a QString, since that read converts nothing.
bool emptyValue(const QVariant& v)
{
    return nullValue(v) || (typeOf(v) == QMetaType::QString && static_cast<const QString*>(v.constData())->isEmpty());
}

} // namespace

// Goes through set, so a name given twice keeps its last value.
Row::Row(std::initializer_list<std::pair<QString, QVariant>> init)
{
    for (const auto& [k, v] : init)
        set(k, v);
}

// Each place starts as Unheld, which is not the same as Null: an update leaves an unheld column
// out and writes a null one as NULL. The sizes are read from m_columns because the parameter has
// already been moved from, so m_columns has to be declared before the two lists.
Row::Row(std::shared_ptr<const RowColumns> columns)
    : m_columns(std::move(columns)), m_kinds(size_t(m_columns ? m_columns->size() : 0), quint8(Unheld)),
      m_cells(size_t(m_columns ? m_columns->size() : 0))
{
}

// Appends without looking for an earlier entry, as set would: the keys of a map are unique. The
// row knows no table, so its names are resolved only when a store writes it.
Row Row::fromMap(const QVariantMap& values)
{
    Row r;
    r.m_extra.reserve(size_t(values.size()));
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        r.m_extra.emplace_back(it.key(), it.value());
    return r;
}

// The kind tells how to read the cell: a number, a whole number or a Julian day lies in the cell
// itself, while a text or another value lies in a list and the cell holds its index. Unheld and
// Null both give an empty variant, so hasAt is needed to tell them apart.
QVariant Row::at(int i) const
{
    const Cell& c = m_cells[size_t(i)];
    switch (m_kinds[size_t(i)]) {
    case Unheld:
    case Null: return QVariant();
    case Number: return QVariant(c.number);
    case Whole: return QVariant(c.whole);
    case Text: return QVariant(m_texts[c.index]);
    case Day: return QVariant(QDate::fromJulianDay(c.whole));
    default: return m_values[c.index];
    }
}

// A place that already holds a text reuses its slot in m_texts; any other kind is let go first and
// the text is appended as a new slot.
void Row::setTextAt(int i, QString v)
{
    quint8& kind = m_kinds[size_t(i)];
    Cell& c = m_cells[size_t(i)];
    if (kind == Text) {
        m_texts[c.index] = std::move(v);
        return;
    }
    // Has to come before the kind and the index change, because letGo finds what to release from
    // the old ones.
    letGo(i);
    if (m_texts.empty() && m_columns)
        m_texts.reserve(size_t(m_columns->textColumns()));
    kind = Text;
    c.index = quint32(m_texts.size());
    m_texts.push_back(std::move(v));
}

// Empties the slot but leaves it in the list, since other cells hold indices into it: with texts
// in slots 0, 1 and 2, erasing slot 1 would leave the cell that points at 2 past the end. The kind
// is not touched, so the caller sets the new one afterwards.
void Row::letGo(int i)
{
    const Cell& c = m_cells[size_t(i)];
    if (m_kinds[size_t(i)] == Text)
        m_texts[c.index] = QString();
    else if (m_kinds[size_t(i)] == Other)
        m_values[c.index] = QVariant();
}

// Sorts a variant into the cell's kinds. A double, a qint64, a text and a valid date are held
// directly; anything else, such as an int, a bool or a null that still has a type, goes to
// m_values with its type kept, which lets flagOf recognise a bool later.
void Row::setAt(int i, const QVariant& v)
{
    quint8& kind = m_kinds[size_t(i)];
    Cell& c = m_cells[size_t(i)];
    const QVariant::Private& d = v.data_ptr();
    if (!d.typeInterface()) { // a null variant of no type: an empty column
        letGo(i);
        kind = Null;
        return;
    }
    if (!d.is_null) {
        switch (d.typeId()) {
        case QMetaType::Double:
            letGo(i);
            kind = Number;
            c.number = *static_cast<const double*>(v.constData());
            return;
        case QMetaType::LongLong:
            letGo(i);
            kind = Whole;
            c.whole = *static_cast<const qint64*>(v.constData());
            return;
        case QMetaType::QString: setTextAt(i, *static_cast<const QString*>(v.constData())); return;
        case QMetaType::QDate:
            // Only a valid date has a Julian day to keep; an invalid one falls through and is held
            // as the variant it came in.
            if (const QDate& day = *static_cast<const QDate*>(v.constData()); day.isValid()) {
                letGo(i);
                kind = Day;
                c.whole = day.toJulianDay();
                return;
            }
            break;
        default: break;
        }
    }
    // Any other value is kept as it was given.
    if (kind == Other) {
        m_values[c.index] = v;
        return;
    }
    letGo(i);
    kind = Other;
    c.index = quint32(m_values.size());
    m_values.push_back(v);
}

// The cells keep their old indices, which no longer lead anywhere once the lists are cleared. That
// works because no reading looks at a cell whose kind is Unheld, so the kinds and the lists must
// be reset together.
void Row::dropAll()
{
    std::fill(m_kinds.begin(), m_kinds.end(), quint8(Unheld));
    m_texts.clear();
    m_values.clear();
    m_extra.clear();
}

QDate Row::dateAt(int i) const
{
    if (m_kinds[size_t(i)] == Day)
        return QDate::fromJulianDay(m_cells[size_t(i)].whole);
    if (m_kinds[size_t(i)] == Unheld)
        return QDate();
    const QVariant v = at(i);
    return dateOf(&v);
}

QDateTime Row::dateTimeAt(int i) const
{
    if (m_kinds[size_t(i)] == Unheld)
        return QDateTime();
    const QVariant v = at(i);
    return dateTimeOf(&v);
}

bool Row::flagAt(int i) const
{
    if (m_kinds[size_t(i)] == Text)
        return flagFrom(QVariant(m_texts[m_cells[size_t(i)].index]));
    if (m_kinds[size_t(i)] == Unheld)
        return false;
    const QVariant v = at(i);
    return flagOf(&v);
}

// Compares names exactly, unlike RowColumns::find, so among columns outside the table two
// spellings are two entries. The pointer leads into m_extra and lasts only until that list
// changes.
const QVariant* Row::extra(const QString& column) const
{
    for (const auto& [name, v] : m_extra)
        if (name == column)
            return &v;
    return nullptr;
}

bool Row::has(const QString& column) const
{
    const int i = place(column);
    return i >= 0 ? hasAt(i) : extra(column) != nullptr;
}

// A column that is not held and one held as null both give an empty variant; has tells them apart.
QVariant Row::value(const QString& column) const
{
    if (const int i = place(column); i >= 0)
        return at(i);
    const QVariant* v = extra(column);
    return v ? *v : QVariant();
}

// A column of the table goes to its place; any other name is kept in m_extra, where an earlier
// entry is overwritten so that a name is held there once.
void Row::set(const QString& column, const QVariant& v)
{
    if (const int i = place(column); i >= 0) {
        setAt(i, v);
        return;
    }
    for (auto& [name, held] : m_extra)
        if (name == column) {
            held = v;
            return;
        }
    m_extra.emplace_back(column, v);
}

void Row::drop(const QString& column)
{
    if (const int i = place(column); i >= 0) {
        setAt(i, QVariant()); // lets go of a text or value held there
        dropAt(i);
        return;
    }
    m_extra.erase(std::remove_if(m_extra.begin(), m_extra.end(), [&](const auto& e) { return e.first == column; }),
                  m_extra.end());
}

bool Row::emptyOther(const QVariant& v) { return emptyValue(v); }

QDate Row::dateOf(const QVariant* v)
{
    if (!v)
        return {};
    if (v->typeId() == QMetaType::QDate)
        return v->toDate();
    if (v->typeId() == QMetaType::QDateTime)
        return v->toDateTime().date();
    return dateFrom(*v);
}

// A plain date becomes midnight of that day; a value that is neither a date nor a date-time is
// left to dateTimeFrom.
QDateTime Row::dateTimeOf(const QVariant* v)
{
    if (!v)
        return {};
    if (v->typeId() == QMetaType::QDateTime)
        return v->toDateTime();
    if (v->typeId() == QMetaType::QDate)
        return QDateTime(v->toDate(), QTime(0, 0));
    return dateTimeFrom(*v);
}

bool Row::flagOf(const QVariant* v)
{
    if (!v)
        return false;
    return v->typeId() == QMetaType::Bool ? v->toBool() : flagFrom(*v);
}

// Pairs the two readings of one type: by place for a column of the table, by value for a name kept
// in m_extra. A name the row does not have reaches ofValue as nullptr, so a missing column reads
// as the type's empty value and does not fail.
template <class T>
T Row::byName(const QString& column, T (Row::*atPlace)(int) const, T (*ofValue)(const QVariant*)) const
{
    const int i = place(column);
    return i >= 0 ? (this->*atPlace)(i) : ofValue(extra(column));
}

bool Row::isEmpty(const QString& column) const { return byName(column, &Row::isEmptyAt, &Row::emptyOf); }
QString Row::text(const QString& column) const { return byName(column, &Row::textAt, &Row::textOf); }
double Row::number(const QString& column) const { return byName(column, &Row::numberAt, &Row::numberOf); }
qint64 Row::integer(const QString& column) const { return byName(column, &Row::integerAt, &Row::integerOf); }
QDate Row::date(const QString& column) const { return byName(column, &Row::dateAt, &Row::dateOf); }
QDateTime Row::dateTime(const QString& column) const { return byName(column, &Row::dateTimeAt, &Row::dateTimeOf); }
bool Row::flag(const QString& column) const { return byName(column, &Row::flagAt, &Row::flagOf); }

// Counts held places, null ones included, and adds the names kept outside the table.
int Row::count() const
{
    return int(std::count_if(m_kinds.begin(), m_kinds.end(), [](quint8 k) { return k != Unheld; })) + int(m_extra.size());
}

QStringList Row::names() const
{
    QStringList out;
    forEach([&](const QString& name, const QVariant&) { out << name; });
    return out;
}

QVariantMap Row::toMap() const
{
    QVariantMap out;
    forEach([&](const QString& name, const QVariant& v) { out.insert(name, v); });
    return out;
}

// ---- Where ----

Where& Where::and_(const QString& column, Cmp cmp, const QVariant& value)
{
    // Conditions stay in the order they were added; whereSql writes its marks and appends its
    // values in that same order.
    m_conditions.push_back(Condition{column, cmp, value});
    return *this;
}

// An invalid first or last leaves that side open, and with both invalid no condition is added. For
// a last day of 31 January the test is less than 1 February, so a value of 31 January 15:00 still
// matches, which a test of at most 31 January would miss.
Where& Where::between(const QString& column, const QDate& first, const QDate& last)
{
    // Stored dates are ISO text: everything before the day after `last` is on or before it,
    // whatever its time of day.
    if (first.isValid())
        and_(column, Cmp::Ge, first);
    if (last.isValid())
        and_(column, Cmp::Lt, last.addDays(1));
    return *this;
}

// ---- values ----

namespace {

// Used for what goes into a date column: a date-time gives up its time of day, and anything else
// goes through dateFrom.
QDate asDate(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    return dateFrom(v);
}

QDateTime asDateTime(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.typeId() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    return dateTimeFrom(v);
}

// Each text begins with a space because it is put straight after the quoted name. The two null
// tests take no value and are written by whereSql itself, so they give nothing here.
const char* cmpSql(Cmp c)
{
    switch (c) {
    case Cmp::Eq: return " = ?";
    case Cmp::Ne: return " <> ?";
    case Cmp::Lt: return " < ?";
    case Cmp::Le: return " <= ?";
    case Cmp::Gt: return " > ?";
    case Cmp::Ge: return " >= ?";
    case Cmp::Like: return " LIKE ?";
    case Cmp::IsNull:
    case Cmp::NotNull: break;
    }
    return "";
}

} // namespace

namespace {
// A number column takes numbers; a text that is no number is refused with the column's name
// rather than written as 0.
const QVariant& checkedNumber(const ColumnDef& c, const QVariant& v)
{
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        bool ok = s.isEmpty();
        if (!ok)
            s.toDouble(&ok);
        if (!ok)
            throw DbError(QStringLiteral("%1 alanına sayı girilmelidir: \"%2\"").arg(c.name, s));
    }
    return v;
}
} // namespace

// The form a value has in the file. whereSql sends its comparison values through here as well as
// the writes, so a condition compares like with like. An empty value is settled before the type is
// looked at, and an empty result variant stands for NULL.
QVariant RowStore::toStored(const ColumnDef& c, const QVariant& v)
{
    if (emptyValue(v)) {
        // A text column declared with the empty text as its default keeps '' rather than NULL.
        const QVariant& d = c.defaultValue;
        const bool emptyTextDefault = c.type == ColumnType::Text && !d.isNull() &&
                                      d.typeId() == QMetaType::QString && d.toString().isEmpty();
        // Made from a literal so that the text is empty but not null; bindStored would bind a null
        // QString as NULL.
        return emptyTextDefault ? QVariant(QString(QLatin1String(""))) : QVariant();
    }
    switch (c.type) {
    case ColumnType::Text: return v.toString();
    case ColumnType::Integer: return checkedNumber(c, v).toLongLong();
    case ColumnType::Money: return moneyValue(checkedNumber(c, v).toDouble());
    case ColumnType::Real: return checkedNumber(c, v).toDouble();
    case ColumnType::Date: return dateValue(asDate(v));
    case ColumnType::DateTime: return dateTimeValue(asDateTime(v));
    case ColumnType::Flag: {
        if (v.typeId() == QMetaType::Bool)
            return flagValue(v.toBool());
        // A flag given as text keeps its first letter in capitals: " evet " is stored as "E".
        const QString s = v.toString().trimmed();
        return s.isEmpty() ? QVariant() : QVariant(s.left(1).toUpper());
    }
    case ColumnType::Blob: return v.toByteArray();
    }
    return QVariant();
}

// SQLite lets a column hold a value of another type than the declared one, so the value is
// converted to the declared type here whatever the file gave.
QVariant RowStore::fromStored(const ColumnDef& c, const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return QVariant();
    switch (c.type) {
    case ColumnType::Text:
    case ColumnType::Flag: return v.toString();
    case ColumnType::Integer: return v.toLongLong();
    case ColumnType::Money:
    case ColumnType::Real: return v.toDouble();
    case ColumnType::Date: {
        // A stored text that gives no valid date loads as an empty variant and not as an invalid
        // QDate, so such a column reads as empty in the row.
        const QDate d = dateFrom(v);
        return d.isValid() ? QVariant(d) : QVariant();
    }
    case ColumnType::DateTime: {
        const QDateTime d = dateTimeFrom(v);
        return d.isValid() ? QVariant(d) : QVariant();
    }
    case ColumnType::Blob: return v.toByteArray();
    }
    return v;
}

// ---- RowStore ----

namespace {

// The declaration depends on the kind of database as well as the name; an unknown kind and an
// unknown table both end in the same DbError.
const TableDef& declaredFor(const QSqlDatabase& db, const QString& table)
{
    const auto kind = databaseKind(db);
    const TableDef* t = kind ? SchemaRegistry::instance().find(*kind, table) : nullptr;
    if (!t)
        throw DbError(QStringLiteral("Tanımlı olmayan tablo: %1").arg(table));
    return *t;
}

// One column index per table, shared by the stores and rows of that table (a store of a
// different declaration under the same name gets its own).
std::shared_ptr<const RowColumns> sharedColumns(const TableDef& table)
{
    // The map holds weak pointers, so an index goes away with the last store or row that uses it.
    // Sharing matters beyond memory: insert and boundValues compare index addresses to see that a
    // row's places are this store's own.
    static std::mutex mutex;
    static QHash<QString, std::weak_ptr<const RowColumns>> known;
    const std::lock_guard lock(mutex);
    std::weak_ptr<const RowColumns>& slot = known[table.name];
    if (auto held = slot.lock()) {
        // Names are compared in order, since a place means nothing if the order differs. When they
        // do not match, the slot takes the new index while earlier stores and rows keep the one
        // they hold.
        bool same = held->size() == int(table.columns.size());
        for (int i = 0; same && i < held->size(); ++i)
            same = held->name(i) == table.columns[size_t(i)].name;
        if (same)
            return held;
    }
    auto made = std::make_shared<const RowColumns>(table);
    slot = made;
    return made;
}

// The variable only has to exist; its content is not read. The constructor asks once and keeps the
// answer in m_qtOnly, so a later change affects only stores made after it.
bool qtSqlAsked() { return qEnvironmentVariableIsSet("VELMORA_ROW_STORE_QT_SQL"); }

// Gives nullptr for a closed connection or a driver other than SQLite, which the callers take as
// the sign to use QSqlQuery. The type name is checked before the cast because each driver puts its
// own pointer type into the variant. Runs ask for the handle anew, since a reopened connection may
// have another one.
sqlite3* sqliteHandle(const QSqlDatabase& db)
{
    const QSqlDriver* driver = db.driver();
    if (!driver || !db.isOpen())
        return nullptr;
    const QVariant h = driver->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(h.constData());
}

} // namespace

RowStore::RowStore(const QSqlDatabase& db, const TableDef& table)
    : m_db(db), m_table(table), m_columns(sharedColumns(m_table)), m_qtOnly(qtSqlAsked())
{
}

RowStore::RowStore(const QSqlDatabase& db, const QString& table) : RowStore(db, declaredFor(db, table)) {}

// Column names pass through here before they enter an SQL text, and the declared spelling is what
// gets quoted, not the caller's. An unknown name throws, so it stops a statement before it is
// built.
const ColumnDef& RowStore::declared(const QString& column) const
{
    const int i = m_columns->find(column);
    if (i < 0)
        throw DbError(QStringLiteral("Tanımlı olmayan alan: %1.%2").arg(m_table.name, column));
    return m_table.columns[size_t(i)];
}

// The distance from the start of m_table.columns is the position, because declared returns a
// reference into that same list.
int RowStore::column(const QString& name) const { return int(&declared(name) - m_table.columns.data()); }

bool RowStore::direct() const { return !m_qtOnly && sqliteHandle(m_db) != nullptr; }

// Walks on after the first key to notice a second one, and throws for two as well as for none.
// load, update, upsert and remove need a single key; insert, list and the Where forms do not call
// this and work on other tables too.
const ColumnDef& RowStore::keyColumn() const
{
    const ColumnDef* key = nullptr;
    for (const auto& c : m_table.columns)
        if (c.primaryKey) {
            if (key)
                throw DbError(QStringLiteral("%1 tablosunun tek bir anahtarı yok").arg(m_table.name));
            key = &c;
        }
    if (!key)
        throw DbError(QStringLiteral("%1 tablosunun anahtarı yok").arg(m_table.name));
    return *key;
}

QString RowStore::columnSql(const QString& column) const { return quoteIdent(declared(column).name); }

QVariant RowStore::bound(const QString& column, const QVariant& value) const
{
    return toStored(declared(column), value);
}

// Appends to values and does not clear it: updateWhere passes a list that already holds the values
// of its SET part, and the condition's marks come after those in the text. Without conditions the
// result is empty and the statement covers the whole table.
QString RowStore::whereSql(const Where& where, QVariantList& values) const
{
    QStringList parts;
    for (const auto& cond : where.conditions()) {
        const ColumnDef& c = declared(cond.column);
        const QString name = quoteIdent(c.name);
        // Equal to an empty value is "is empty": a bound NULL would match nothing.
        Cmp cmp = cond.cmp;
        if ((cmp == Cmp::Eq || cmp == Cmp::Ne) && emptyValue(cond.value))
            cmp = cmp == Cmp::Eq ? Cmp::IsNull : Cmp::NotNull;
        switch (cmp) {
        case Cmp::IsNull:
            // A text column may hold NULL or the empty text for no value, depending on its
            // declared default, so both count as empty here and neither counts in the opposite
            // test below.
            parts << (c.type == ColumnType::Text || c.type == ColumnType::Flag
                          ? QStringLiteral("(%1 IS NULL OR %1 = '')").arg(name)
                          : QStringLiteral("%1 IS NULL").arg(name));
            break;
        case Cmp::NotNull:
            parts << (c.type == ColumnType::Text || c.type == ColumnType::Flag
                          ? QStringLiteral("(%1 IS NOT NULL AND %1 <> '')").arg(name)
                          : QStringLiteral("%1 IS NOT NULL").arg(name));
            break;
        case Cmp::Like:
            // The pattern is bound as text without toStored, which would refuse a pattern such as
            // "12%" on a number column.
            parts << name + QString::fromLatin1(cmpSql(cmp));
            values << cond.value.toString();
            break;
        default:
            // With Ne, a row whose column is NULL is not matched, because SQL gives NULL and not
            // true for that comparison; a caller who wants those rows too has to ask for them
            // separately.
            parts << name + QString::fromLatin1(cmpSql(cmp));
            values << toStored(c, cond.value);
        }
    }
    return parts.isEmpty() ? QString() : QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));
}

// Text columns are sorted by the Turkish collation, so the connection needs it registered; other
// types use SQLite's own order, where NULL comes first when ascending.
QString RowStore::orderSql(const std::vector<Order>& order) const
{
    QStringList parts;
    for (const auto& o : order) {
        const ColumnDef& c = declared(o.column);
        QString s = quoteIdent(c.name);
        if (c.type == ColumnType::Text)
            s += QStringLiteral(" COLLATE ") + QString::fromLatin1(kTurkishCollation);
        if (o.descending)
            s += QStringLiteral(" DESC");
        parts << s;
    }
    return parts.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + parts.join(QStringLiteral(", "));
}

// ---- statements through SQLite itself ----

// A statement prepared on one SQLite handle. The handles' live statements are listed, so the
// database layer can finalize them before it closes the connection.
struct RowStore::Statement {
    // Both go back to null when releaseRowStatements finalizes the statement. Whoever runs one
    // therefore checks the handle and the statement first and prepares again if either no longer
    // fits.
    sqlite3* handle = nullptr;
    sqlite3_stmt* stmt = nullptr;
    ~Statement();
};

namespace {

std::mutex& statementsMutex()
{
    static std::mutex m;
    return m;
}

// Weak pointers, so being listed does not keep a statement alive after its store is gone. Read and
// changed only with statementsMutex held.
std::unordered_map<sqlite3*, std::vector<std::weak_ptr<RowStore::Statement>>>& liveStatements()
{
    static std::unordered_map<sqlite3*, std::vector<std::weak_ptr<RowStore::Statement>>> m;
    return m;
}

// What the user reads when a statement fails; SQLite's own message goes beside it.
const QString kReadFailed = QStringLiteral("Veritabanından okunamadı.");
const QString kWriteFailed = QStringLiteral("Veritabanına yazılamadı.");
const QString kNotPrepared = QStringLiteral("Veritabanı komutu hazırlanamadı.");

// SQLite's own message and code, for DbError's driver text beside the program's own text.
QString sqliteText(sqlite3* handle, int code)
{
    return QStringLiteral("%1 (%2)").arg(QString::fromUtf8(sqlite3_errmsg(handle))).arg(code);
}

// A failure of a statement on the handle: the program's own text, SQLite's message and code
// beside it, SQLite's primary result code and the file it ran on (for the user's message).
DbError sqliteFailure(const QString& text, sqlite3* handle, int code)
{
    // The file name is read from the handle, so the error names the file the statement really ran
    // on. Extended codes carry the primary one in their low byte: 517 & 0xff is 5, SQLITE_BUSY.
    QString file;
    if (const char* name = sqlite3_db_filename(handle, "main"))
        file = QString::fromUtf8(name);
    return DbError(text, sqliteText(handle, code), code & 0xff, file);
}

// The same for a statement of the plain Qt SQL path.
DbError qtFailure(const QString& text, const QSqlQuery& q, const QString& file)
{
    // The driver gives its code as text; one that is not a number leaves 0 as the code.
    bool ok = false;
    const int code = q.lastError().nativeErrorCode().toInt(&ok);
    return DbError(text, q.lastError().text(), ok ? (code & 0xff) : 0, file);
}

} // namespace

// A statement already finalized by releaseRowStatements has a null stmt and is not finalized a
// second time. The lock keeps the two from meeting in the middle.
RowStore::Statement::~Statement()
{
    const std::lock_guard lock(statementsMutex());
    if (stmt)
        sqlite3_finalize(stmt);
}

// Has to run before the connection is closed, since a closed one gives no handle and nothing would
// be found. Stores that still hold their Statement keep the object, see the null stmt on their
// next run and prepare anew.
void releaseRowStatements(const QSqlDatabase& db)
{
    const std::lock_guard lock(statementsMutex());
    sqlite3* handle = sqliteHandle(db);
    if (!handle)
        return;
    const auto it = liveStatements().find(handle);
    if (it == liveStatements().end())
        return;
    for (const auto& weak : it->second)
        if (const auto st = weak.lock(); st && st->stmt) {
            sqlite3_finalize(st->stmt);
            st->stmt = nullptr;
            st->handle = nullptr;
        }
    // The whole entry goes, because a connection opened later may get the same address and must
    // not inherit this list.
    liveStatements().erase(it);
}

namespace {

std::shared_ptr<RowStore::Statement> prepareOn(sqlite3* handle, const QString& sql)
{
    auto st = std::make_shared<RowStore::Statement>();
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    const int rc = sqlite3_prepare_v3(handle, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        // The failure is built before sqlite3_finalize, as a later call on the handle may replace
        // the message sqlite3_errmsg gives.
        const DbError failure = sqliteFailure(kNotPrepared, handle, rc);
        sqlite3_finalize(stmt);
        throw failure;
    }
    const std::lock_guard lock(statementsMutex());
    st->handle = handle;
    st->stmt = stmt;
    // The sweep below runs only when the size is a power of two from 64 up, so a growing list is
    // searched at 64, 128, 256 entries and not on each prepare.
    auto& list = liveStatements()[handle];
    // Statements of stores that are gone leave empty places: drop them now and then.
    if (list.size() >= 64 && (list.size() & (list.size() - 1)) == 0)
        list.erase(std::remove_if(list.begin(), list.end(), [](const auto& w) { return w.expired(); }), list.end());
    list.push_back(st);
    return st;
}

// A value in its stored form (RowStore::toStored) bound to its place; a text is bound in
// place (the values outlive the statement's run).
void bindStored(sqlite3_stmt* stmt, int place, const QVariant& v)
{
    if (nullValue(v)) {
        sqlite3_bind_null(stmt, place);
        return;
    }
    switch (typeOf(v)) {
    case QMetaType::Double:
        sqlite3_bind_double(stmt, place, *static_cast<const double*>(v.constData()));
        return;
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::Short:
        sqlite3_bind_int64(stmt, place, v.toLongLong());
        return;
    case QMetaType::Bool:
        sqlite3_bind_int64(stmt, place, v.toBool() ? 1 : 0);
        return;
    case QMetaType::QString: {
        // SQLite wants the length in bytes, two for each UTF-16 unit. SQLITE_STATIC makes no copy,
        // so the variant has to stay unchanged until the bindings are cleared or replaced.
        const QString& s = *static_cast<const QString*>(v.constData());
        // A null text is NULL, as the Qt SQL driver binds it; an empty one the empty text.
        if (s.isNull())
            sqlite3_bind_null(stmt, place);
        else
            sqlite3_bind_text16(stmt, place, s.utf16(), int(s.size() * 2), SQLITE_STATIC);
        return;
    }
    case QMetaType::QByteArray: {
        const QByteArray& b = *static_cast<const QByteArray*>(v.constData());
        if (b.isNull())
            sqlite3_bind_null(stmt, place);
        else
            sqlite3_bind_blob(stmt, place, b.constData(), int(b.size()), SQLITE_STATIC);
        return;
    }
    default: {
        // This text is local and gone on return, so SQLite is told to copy it with
        // SQLITE_TRANSIENT, unlike the cases above.
        const QByteArray text = v.toString().toUtf8();
        sqlite3_bind_text(stmt, place, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        return;
    }
    }
}

// The value the Qt SQL driver hands over for a result column.
QVariant driverValue(sqlite3_stmt* stmt, int i)
{
    switch (sqlite3_column_type(stmt, i)) {
    case SQLITE_INTEGER: return QVariant(qint64(sqlite3_column_int64(stmt, i)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(stmt, i));
    case SQLITE_BLOB: {
        const void* p = sqlite3_column_blob(stmt, i);
        return QVariant(QByteArray(static_cast<const char*>(p), sqlite3_column_bytes(stmt, i)));
    }
    case SQLITE_TEXT: {
        // The text is fetched before its length, so that sqlite3_column_bytes counts the UTF-8
        // form just produced.
        const char* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
        return QVariant(QString::fromUtf8(p, sqlite3_column_bytes(stmt, i)));
    }
    default: return QVariant();
    }
}

int digit(const unsigned char c) { return c >= '0' && c <= '9' ? c - '0' : -1; }

// An ISO date "yyyy-MM-dd" at the start of a stored text (the common case, read without a
// format parser); nullopt for any other text, which then goes the general way.
std::optional<QDate> isoDate(const unsigned char* p, int n)
{
    // The length is tested before positions 4 and 7 are read. Whatever follows the tenth character
    // is ignored, so a text with a time after the date still gives its day.
    if (n < 10 || p[4] != '-' || p[7] != '-')
        return std::nullopt;
    int y = 0, m = 0, d = 0;
    for (int k : {0, 1, 2, 3}) {
        const int x = digit(p[k]);
        if (x < 0)
            return std::nullopt;
        y = y * 10 + x;
    }
    for (int k : {5, 6}) {
        const int x = digit(p[k]);
        if (x < 0)
            return std::nullopt;
        m = m * 10 + x;
    }
    for (int k : {8, 9}) {
        const int x = digit(p[k]);
        if (x < 0)
            return std::nullopt;
        d = d * 10 + x;
    }
    // Ten well-formed characters that name no real day, such as month 13, give an invalid QDate
    // and not nullopt; the callers turn that into an empty value without trying the general
    // parser.
    return QDate(y, m, d);
}

// A result column in the program's form of its declared type: the same as
// RowStore::fromStored of the driver's value, with the common stored forms read directly.
QVariant readColumn(sqlite3_stmt* stmt, int i, const ColumnDef& c)
{
    // The quick branches need the stored type to fit the declared one. A mismatch, for example a
    // number in a text column, breaks out of the switch and is converted by fromStored.
    const int type = sqlite3_column_type(stmt, i);
    if (type == SQLITE_NULL)
        return QVariant();
    switch (c.type) {
    case ColumnType::Money:
    case ColumnType::Real:
        if (type == SQLITE_FLOAT || type == SQLITE_INTEGER)
            return QVariant(sqlite3_column_double(stmt, i));
        break;
    case ColumnType::Integer:
        if (type == SQLITE_INTEGER)
            return QVariant(qint64(sqlite3_column_int64(stmt, i)));
        break;
    case ColumnType::Text:
    case ColumnType::Flag:
        if (type == SQLITE_TEXT)
            return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)),
                                              sqlite3_column_bytes(stmt, i)));
        break;
    case ColumnType::Date:
        if (type == SQLITE_TEXT) {
            if (const auto d = isoDate(sqlite3_column_text(stmt, i), sqlite3_column_bytes(stmt, i)))
                return d->isValid() ? QVariant(*d) : QVariant();
        }
        break;
    case ColumnType::DateTime:
    case ColumnType::Blob: break;
    }
    return RowStore::fromStored(c, driverValue(stmt, i));
}

// The same result column into a row's place, the common kinds held straight (no variant).
void readCell(sqlite3_stmt* stmt, int i, const ColumnDef& c, Row& row, int place)
{
    // The cell's value taken once and read in place (a connection serves one thread at a time).
    sqlite3_value* v = sqlite3_column_value(stmt, i);
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        // A place that holds nothing yet (a row being read) takes the empty value as it is.
        if (!row.hasAt(place))
            row.clearAt(place);
        else
            row.setAt(place, QVariant());
        return;
    case SQLITE_FLOAT:
    case SQLITE_INTEGER:
        if (c.type == ColumnType::Money || c.type == ColumnType::Real) {
            row.setNumberAt(place, sqlite3_value_double(v));
            return;
        }
        // A stored real in an Integer column does not qualify: it leaves the switch and goes
        // through readColumn, which converts it by the declared type.
        if (c.type == ColumnType::Integer && sqlite3_value_type(v) == SQLITE_INTEGER) {
            row.setWholeAt(place, sqlite3_value_int64(v));
            return;
        }
        break;
    case SQLITE_TEXT:
        if (c.type == ColumnType::Text || c.type == ColumnType::Flag) {
            const char* text = reinterpret_cast<const char*>(sqlite3_value_text(v));
            row.setTextAt(place, QString::fromUtf8(text, sqlite3_value_bytes(v)));
            return;
        }
        break;
    default: break;
    }
    row.setAt(place, readColumn(stmt, i, c));
}

// Resets a statement after its run, also when the run throws, so it holds no lock and no value.
struct StatementRun {
    sqlite3_stmt* stmt;
    ~StatementRun()
    {
        // The reset comes first, as bindings can only be changed on a statement that is not
        // running. They are cleared because texts and blobs are bound in place, and the list they
        // point into goes away after the run.
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
};

} // namespace

RowStore::Outcome RowStore::run(const QString& sql, const QVariantList& values, const std::function<bool(Row&&)>& onRow,
                                const std::vector<int>& places) const
{
    // Settled before m_direct is touched, since indexing it would leave an empty entry for each
    // text that runs through Qt.
    if (m_qtOnly || !sqliteHandle(m_db)) {
        std::shared_ptr<Statement> none;
        return run(sql, none, values, onRow, places);
    }
    return run(sql, m_direct[sql], values, onRow, places);
}

RowStore::Outcome RowStore::run(const QString& sql, std::shared_ptr<Statement>& st, const QVariantList& values,
                                const std::function<bool(Row&&)>& onRow, const std::vector<int>& places) const
{
    // With onRow, each result row is handed over until the callback returns false, and the outcome
    // keeps its starting values. Without it the change count and the last row id are filled in.
    // Empty places mean the result columns are the table's in order; otherwise places[i] is the
    // table position of result column i.
    Outcome out;
    sqlite3* handle = m_qtOnly ? nullptr : sqliteHandle(m_db);
    if (!handle) {
        // The plain Qt SQL path: another driver, or asked for.
        QSqlQuery& q = prepared(sql);
        for (int i = 0; i < values.size(); ++i)
            q.bindValue(i, values.at(i));
        if (!q.exec())
            throw qtFailure(onRow || q.isSelect() ? kReadFailed : kWriteFailed, q, databasePath(m_db));
        if (onRow) {
            while (q.next()) {
                Row r(m_columns);
                if (places.empty())
                    r = rowFrom(q);
                else
                    for (int i = 0; i < int(places.size()); ++i)
                        r.setAt(places[size_t(i)], fromStored(m_table.columns[size_t(places[size_t(i)])], q.value(i)));
                if (!onRow(std::move(r)))
                    break;
            }
        } else {
            out.changes = q.numRowsAffected();
            out.lastId = q.lastInsertId().toLongLong();
        }
        // Ends the query even when the callback stopped early, so that an unfinished select does
        // not stay active on the connection.
        q.finish();
        return out;
    }
    if (!st || st->handle != handle || !st->stmt)
        st = prepareOn(handle, sql);
    sqlite3_stmt* stmt = st->stmt;
    const StatementRun guard{stmt};
    // SQLite counts parameters from 1, Qt from 0, hence the shift that the Qt branch does not
    // have.
    for (int i = 0; i < values.size(); ++i)
        bindStored(stmt, i + 1, values.at(i));
    const int width = sqlite3_column_count(stmt);
    for (;;) {
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_ROW) {
            // The program's own text for the user, SQLite's message and code beside it.
            throw sqliteFailure(onRow || width > 0 ? kReadFailed : kWriteFailed, handle, sqlite3_extended_errcode(handle));
        }
        // Rows nobody asked for are stepped over until SQLITE_DONE, so a statement run without a
        // callback is carried to its end.
        if (!onRow)
            continue;
        Row r(m_columns);
        if (places.empty()) {
            const int n = std::min(width, int(m_table.columns.size()));
            for (int i = 0; i < n; ++i)
                readCell(stmt, i, m_table.columns[size_t(i)], r, i);
        } else {
            for (int i = 0; i < int(places.size()); ++i)
                readCell(stmt, i, m_table.columns[size_t(places[size_t(i)])], r, places[size_t(i)]);
        }
        if (!onRow(std::move(r)))
            break;
    }
    if (!onRow) {
        // Both figures belong to the connection and not to the statement, so they are read before
        // anything else runs on the handle.
        out.changes = sqlite3_changes(handle);
        out.lastId = sqlite3_last_insert_rowid(handle);
    }
    return out;
}

// Gives the first column of the first row, or 0 when there is no row.
qint64 RowStore::countOf(const QString& sql, const QVariantList& values) const
{
    sqlite3* handle = m_qtOnly ? nullptr : sqliteHandle(m_db);
    if (!handle) {
        QSqlQuery& q = prepared(sql);
        for (int i = 0; i < values.size(); ++i)
            q.bindValue(i, values.at(i));
        if (!q.exec())
            throw qtFailure(kReadFailed, q, databasePath(m_db));
        const qint64 n = q.next() ? q.value(0).toLongLong() : 0;
        q.finish();
        return n;
    }
    std::shared_ptr<Statement>& st = m_direct[sql];
    if (!st || st->handle != handle || !st->stmt)
        st = prepareOn(handle, sql);
    const StatementRun guard{st->stmt};
    for (int i = 0; i < values.size(); ++i)
        bindStored(st->stmt, i + 1, values.at(i));
    const int rc = sqlite3_step(st->stmt);
    if (rc == SQLITE_ROW)
        return sqlite3_column_int64(st->stmt, 0);
    if (rc == SQLITE_DONE)
        return 0;
    throw sqliteFailure(kReadFailed, handle, sqlite3_extended_errcode(handle));
}

// The query stays with the store and is handed out again for the same text, so a caller has to be
// done with its rows before asking for that text again. A query enters the map only once its
// prepare has succeeded.
QSqlQuery& RowStore::prepared(const QString& sql) const
{
    auto it = m_statements.find(sql);
    // The connection was closed and opened again since (another company or year, a restore):
    // a statement prepared before went with the old file.
    const quint64 opening = databaseOpening(m_db);
    if (it != m_statements.end() && it->opening != opening) {
        m_statements.erase(it);
        it = m_statements.end();
    }
    if (it == m_statements.end()) {
        auto q = std::make_shared<QSqlQuery>(m_db);
        q->setForwardOnly(true); // rows are only ever read in order: Qt keeps no copy of them
        if (!q->prepare(sql))
            throw qtFailure(kNotPrepared, *q, databasePath(m_db));
        it = m_statements.insert(sql, QtStatement{std::move(q), opening});
    }
    // Ends a run that was left active, so new values can be bound.
    it->query->finish();
    return *it->query;
}

// Names the columns in declared order and does not use a star: run and rowFrom take result column
// i as table column i, even if the file keeps its columns in another order. The text is built once
// per store.
QString RowStore::selectSql() const
{
    if (m_selectSql.isEmpty()) {
        QStringList cols;
        for (const auto& c : m_table.columns)
            cols << quoteIdent(c.name);
        m_selectSql = QStringLiteral("SELECT %1 FROM %2").arg(cols.join(QStringLiteral(", ")), tableSql());
    }
    return m_selectSql;
}

Row RowStore::rowFrom(const QSqlQuery& q) const
{
    Row r(m_columns);
    for (int i = 0; i < int(m_table.columns.size()); ++i)
        r.setAt(i, fromStored(m_table.columns[size_t(i)], q.value(i)));
    return r;
}

// Avoids the Turkish collation when plain byte order gives the same sequence. It reads the
// matching keys once in byte order and compares neighbours: "A", "B", "C" pass, while "D" followed
// by "Ç" does not, because Turkish order puts Ç before D. The price is one extra read of the key
// column, which is why an Order has to ask for it through byBytesWhenSame.
QString RowStore::readOrderSql(const Where& where, const std::vector<Order>& order) const
{
    if (order.size() != 1 || !order.front().byBytesWhenSame || order.front().descending)
        return orderSql(order);
    const ColumnDef& c = declared(order.front().column);
    sqlite3* handle = m_qtOnly ? nullptr : sqliteHandle(m_db);
    if (c.type != ColumnType::Text || !handle)
        return orderSql(order);
    const QString byBytes = QStringLiteral(" ORDER BY ") + quoteIdent(c.name);
    // A list of its own for the trial read; the caller's list is already filled for the real
    // statement and would end up with too many values.
    QVariantList values;
    const QString sql = QStringLiteral("SELECT %1 FROM %2").arg(quoteIdent(c.name), tableSql()) + whereSql(where, values) + byBytes;
    // Each key a text, each one after the last in Turkish order too (a tie, a NULL or a number
    // leaves the order to the collation, as it would be without this).
    std::string previous;
    bool first = true, same = true;
    stepRows(handle, sql, values, [&](sqlite3_stmt* stmt) {
        // The assignment is also the return value: it records that the orders may differ and stops
        // stepRows at once.
        if (sqlite3_column_type(stmt, 0) != SQLITE_TEXT)
            return same = false;
        const std::string_view key(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), size_t(sqlite3_column_bytes(stmt, 0)));
        if (!first && turkishCompareUtf8(previous, key) >= 0)
            return same = false;
        // Copied, because key points into SQLite's memory, which is only good until the next step.
        previous.assign(key);
        first = false;
        return true;
    });
    if (!same)
        return orderSql(order);
    return byBytes;
}

// Gives nullopt when no row has the key. An empty key is turned by whereSql into a test for an
// empty column and is not refused here.
std::optional<Row> RowStore::load(const QVariant& key) const
{
    return first(Where(keyColumn().name, key));
}

std::optional<Row> RowStore::first(const Where& where, const std::vector<Order>& order) const
{
    QVariantList values;
    // Uses orderSql directly; readOrderSql could read each matching key first, for a single row.
    const QString sql = selectSql() + whereSql(where, values) + orderSql(order) + QStringLiteral(" LIMIT 1");
    std::optional<Row> out;
    run(sql, values, [&](Row&& r) {
        out = std::move(r);
        return false;
    });
    return out;
}

std::vector<Row> RowStore::list(const Where& where, const std::vector<Order>& order) const
{
    QVariantList values;
    const QString sql = selectSql() + whereSql(where, values) + readOrderSql(where, order);
    std::vector<Row> out;
    run(sql, values, [&](Row&& r) {
        out.push_back(std::move(r));
        return true;
    });
    return out;
}

// Columns that were not asked for stay unheld in the rows, so has is false for them and an update
// with such a row leaves them alone. An empty request gives whole rows.
std::vector<Row> RowStore::listColumns(const QStringList& columns, const Where& where, const std::vector<Order>& order) const
{
    std::vector<int> places;
    QStringList names;
    for (const QString& name : columns) {
        const int i = column(name);
        // Compared by position, so the same column asked for in two spellings is read once.
        if (std::find(places.begin(), places.end(), i) != places.end())
            continue;
        places.push_back(i);
        names << quoteIdent(m_table.columns[size_t(i)].name);
    }
    if (places.empty())
        return list(where, order);
    QVariantList values;
    const QString sql = QStringLiteral("SELECT %1 FROM %2").arg(names.join(QStringLiteral(", ")), tableSql()) +
                        whereSql(where, values) + readOrderSql(where, order);
    std::vector<Row> out;
    run(sql, values, [&](Row&& r) {
        out.push_back(std::move(r));
        return true;
    }, places);
    return out;
}

// ---- ColumnReader ----

// The readings straight from the statement where the stored form gives the loaded row's reading
// as it stands (by the column's declared type); every other case goes through the loaded value,
// so each reading agrees with the loaded row's.

QString ColumnReader::storedText(int i) const
{
    // The text as the file holds it, without regard to the declared type; a null column gives a
    // null QString.
    if (m_stmt) {
        if (sqlite3_column_type(m_stmt, i) == SQLITE_NULL)
            return QString();
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, i)), sqlite3_column_bytes(m_stmt, i));
    }
    const QVariant v = m_query->value(i);
    return v.isNull() ? QString() : v.toString();
}

// Goes by the type of the stored value, so a number kept in a text column counts and a numeric
// text does not.
bool ColumnReader::holdsNumber(int i) const
{
    if (m_stmt) {
        const int type = sqlite3_column_type(m_stmt, i);
        return type == SQLITE_INTEGER || type == SQLITE_FLOAT;
    }
    switch (m_query->value(i).typeId()) {
    case QMetaType::Double:
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::ULongLong:
    case QMetaType::UInt: return true;
    default: return false;
    }
}

bool ColumnReader::isEmpty(int i) const
{
    if (m_stmt) {
        const int type = sqlite3_column_type(m_stmt, i);
        if (type == SQLITE_NULL)
            return true;
        switch ((*m_defs)[size_t(i)]->type) {
        case ColumnType::Text:
        case ColumnType::Flag:
        case ColumnType::Date:
        case ColumnType::DateTime:
            // An empty text loads as an empty text or no date.
            if (type == SQLITE_TEXT && sqlite3_column_bytes(m_stmt, i) == 0)
                return true;
            break;
        case ColumnType::Money:
        case ColumnType::Real:
        case ColumnType::Integer:
            // Zero is a value: a stored number in a number column is not empty, whatever its size.
            if (type == SQLITE_FLOAT || type == SQLITE_INTEGER)
                return false;
            break;
        case ColumnType::Blob: break;
        }
        // What is left is judged by its loaded form: a date column with a text that gives no date
        // loads as nothing and so is empty.
        return emptyValue(value(i));
    }
    return emptyValue(value(i));
}

void ColumnReader::into(int i, Row& row, int place) const
{
    if (m_stmt)
        readCell(m_stmt, i, *(*m_defs)[size_t(i)], row, place);
    else
        row.setAt(place, value(i));
}

QVariant ColumnReader::value(int i) const
{
    // i counts the columns that were asked for, not the table's; m_defs holds their declarations
    // in the same order.
    const ColumnDef& c = *(*m_defs)[size_t(i)];
    return m_stmt ? readColumn(m_stmt, i, c) : RowStore::fromStored(c, m_query->value(i));
}

double ColumnReader::number(int i) const
{
    if (m_stmt) {
        sqlite3_value* v = sqlite3_column_value(m_stmt, i); // read in place, as readCell does
        // The type is asked before the value, since it is no longer defined once SQLite has
        // converted the value to another form.
        const int type = sqlite3_value_type(v);
        if (type == SQLITE_NULL)
            return 0.0;
        const ColumnType declared = (*m_defs)[size_t(i)]->type;
        if ((declared == ColumnType::Money || declared == ColumnType::Real) && (type == SQLITE_FLOAT || type == SQLITE_INTEGER))
            return sqlite3_value_double(v);
        if (declared == ColumnType::Integer && type == SQLITE_INTEGER)
            return double(qint64(sqlite3_value_int64(v)));
    }
    const QVariant v = value(i);
    return Row::numberOf(&v);
}

qint64 ColumnReader::integer(int i) const
{
    if (m_stmt) {
        sqlite3_value* v = sqlite3_column_value(m_stmt, i); // read in place, as readCell does
        const int type = sqlite3_value_type(v);
        if (type == SQLITE_NULL)
            return 0;
        if ((*m_defs)[size_t(i)]->type == ColumnType::Integer && type == SQLITE_INTEGER)
            return sqlite3_value_int64(v);
    }
    const QVariant v = value(i);
    return Row::integerOf(&v);
}

QString ColumnReader::text(int i) const
{
    if (m_stmt) {
        sqlite3_value* v = sqlite3_column_value(m_stmt, i); // read in place, as readCell does
        const int type = sqlite3_value_type(v);
        if (type == SQLITE_NULL)
            return QString();
        // Only a stored text in a text or flag column is taken straight. A money column goes
        // through the loaded value, so its text is the one Row::textOf makes and not SQLite's own
        // rendering of the number.
        const ColumnType declared = (*m_defs)[size_t(i)]->type;
        if ((declared == ColumnType::Text || declared == ColumnType::Flag) && type == SQLITE_TEXT) {
            const char* text = reinterpret_cast<const char*>(sqlite3_value_text(v));
            return QString::fromUtf8(text, sqlite3_value_bytes(v));
        }
    }
    const QVariant v = value(i);
    return Row::textOf(&v);
}

QDate ColumnReader::date(int i) const
{
    if (m_stmt) {
        const int type = sqlite3_column_type(m_stmt, i);
        if (type == SQLITE_NULL)
            return QDate();
        // A text isoDate does not recognise falls through to the general reading below, while a
        // recognised but impossible day is answered here with no date.
        if ((*m_defs)[size_t(i)]->type == ColumnType::Date && type == SQLITE_TEXT)
            if (const auto d = isoDate(sqlite3_column_text(m_stmt, i), sqlite3_column_bytes(m_stmt, i)))
                return d->isValid() ? *d : QDate();
    }
    const QVariant v = value(i);
    return Row::dateOf(&v);
}

bool ColumnReader::flag(int i) const
{
    const QVariant v = value(i);
    return Row::flagOf(&v);
}

// Hands each row to onRow without building a Row, until it returns false. The reader points at the
// current row of the statement and at a local list, so it must not be kept after the callback.
// Repeated names are not merged, unlike in listColumns, because the callback counts columns by
// their place in the request.
void RowStore::read(const QStringList& columns, const Where& where, const std::vector<Order>& order,
                    const std::function<bool(const ColumnReader&)>& onRow) const
{
    std::vector<const ColumnDef*> defs;
    QStringList names;
    for (const QString& name : columns) {
        const ColumnDef& c = declared(name);
        defs.push_back(&c);
        names << quoteIdent(c.name);
    }
    // With nothing asked for, onRow is not called at all, however many rows match; readRows treats
    // that case itself for this reason.
    if (defs.empty())
        return;
    QVariantList values;
    const QString sql = QStringLiteral("SELECT %1 FROM %2").arg(names.join(QStringLiteral(", ")), tableSql()) +
                        whereSql(where, values) + readOrderSql(where, order);
    ColumnReader reader;
    reader.m_defs = &defs;
    sqlite3* handle = m_qtOnly ? nullptr : sqliteHandle(m_db);
    if (!handle) {
        QSqlQuery& q = prepared(sql);
        for (int i = 0; i < values.size(); ++i)
            q.bindValue(i, values.at(i));
        if (!q.exec())
            throw qtFailure(kReadFailed, q, databasePath(m_db));
        reader.m_query = &q;
        while (q.next())
            if (!onRow(reader))
                break;
        q.finish();
        return;
    }
    stepRows(handle, sql, values, [&](sqlite3_stmt* stmt) {
        reader.m_stmt = stmt;
        return onRow(reader);
    });
}

// The direct path's loop for callers that read columns off the statement themselves. Returning
// false stops it early, and the guard resets the statement then as well as after an error.
void RowStore::stepRows(sqlite3* handle, const QString& sql, const QVariantList& values,
                        const std::function<bool(sqlite3_stmt*)>& onRow) const
{
    std::shared_ptr<Statement>& st = m_direct[sql];
    if (!st || st->handle != handle || !st->stmt)
        st = prepareOn(handle, sql);
    const std::shared_ptr<Statement> held = st; // the callback may use this store again
    // Declared after held, so it is destroyed before it: the reset runs while the statement is
    // still kept alive.
    const StatementRun guard{held->stmt};
    for (int i = 0; i < values.size(); ++i)
        bindStored(held->stmt, i + 1, values.at(i));
    for (;;) {
        const int rc = sqlite3_step(held->stmt);
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_ROW)
            throw sqliteFailure(kReadFailed, handle, sqlite3_extended_errcode(handle));
        if (!onRow(held->stmt))
            break;
    }
}

int RowStore::count(const Where& where) const
{
    QVariantList values;
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM %1").arg(tableSql()) + whereSql(where, values);
    return int(countOf(sql, values));
}

// Fills three lists that run side by side: the values returned, the table positions in columns,
// and the signature, which picks the prepared statement. With forInsert the empty auto number is
// left to the file; without it the primary key is left out, since an update names it in its
// condition or not at all.
QVariantList RowStore::boundValues(const Row& row, std::vector<int>& columns, QByteArray& signature, bool forInsert) const
{
    // Checked whole before anything is bound, so an unknown name never reaches the file. The
    // working list keeps its room from row to row (a bulk write makes no allocation per row).
    QVariantList kept;
    kept.reserve(row.columns() == m_columns.get() ? m_columns->size() : row.count());
    const auto take = [&](int i, const QVariant& v) {
        const ColumnDef& c = m_table.columns[size_t(i)];
        if (forInsert ? (c.autoIncrement && (v.isNull() || v.toLongLong() == 0)) : c.primaryKey)
            return;
        // For an update an empty column stays in the list as NULL; leaving it out would keep the
        // old value in the file.
        QVariant stored = toStored(c, v);
        // A new row's empty column without a default is NULL whether it is named or not:
        // leaving it out binds fewer values (rows of the wide tables are mostly empty).
        if (forInsert && stored.isNull() && c.defaultValue.isNull())
            return;
        columns.push_back(i);
        // Two bytes per position, low byte first, so column 300 gives 44 and 1. The fixed width
        // keeps two different column sets from producing the same signature.
        signature.append(char(i & 0xff)).append(char(i >> 8));
        kept.append(std::move(stored));
    };
    if (row.columns() == m_columns.get() && row.others().empty()) {
        // A row of this table: its columns are already in table order.
        for (int i = 0; i < m_columns->size(); ++i)
            if (row.hasAt(i))
                take(i, row.at(i));
        return kept;
    }
    // A row not made for this index is resolved by name and sorted into table order, so the same
    // set of columns gives the same signature and statement whatever order they were set in.
    std::vector<std::pair<int, QVariant>> held;
    row.forEach([&](const QString& name, const QVariant& v) { held.emplace_back(int(&declared(name) - m_table.columns.data()), v); });
    std::stable_sort(held.begin(), held.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [i, v] : held)
        take(i, v);
    return kept;
}

// With the suffix " = ?" this is the SET part of an UPDATE, with none the column list of an
// INSERT.
QString RowStore::columnList(const std::vector<int>& columns, const QString& separator, const QString& suffix) const
{
    QStringList out;
    for (int i : columns)
        out << quoteIdent(m_table.columns[size_t(i)].name) + suffix;
    return out.join(separator);
}

RowStore::Write& RowStore::writeOf(const QByteArray& signature) const
{
    std::shared_ptr<Write>& w = m_writes[signature];
    if (!w)
        w = std::make_shared<Write>();
    return *w;
}

QString RowStore::insertSql(const std::vector<int>& cols) const
{
    // SQL does not accept an empty column list, so a row with nothing to store uses the DEFAULT
    // VALUES form.
    if (cols.empty())
        return QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(tableSql());
    QStringList marks;
    for (size_t i = 0; i < cols.size(); ++i)
        marks << QStringLiteral("?");
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(tableSql(), columnList(cols, QStringLiteral(", "), {}), marks.join(QStringLiteral(", ")));
}

namespace {
// A text's UTF-8 bytes appended to `out`: a plain ASCII text byte by byte, any other through Qt.
void appendUtf8(std::string& out, const QString& text)
{
    // Room is made for one byte per character, which is right for ASCII. At the first other
    // character the attempt is cut back to start and Qt converts the whole text: "Kaya" takes 4
    // bytes, "Çelik" 6, as Ç needs two.
    const char16_t* c = reinterpret_cast<const char16_t*>(text.utf16());
    const qsizetype n = text.size();
    const size_t start = out.size();
    out.resize(start + size_t(n));
    char* to = out.data() + start;
    for (qsizetype i = 0; i < n; ++i) {
        if (c[i] >= 0x80) {
            out.resize(start);
            const QByteArray bytes = text.toUtf8();
            out.append(bytes.constData(), size_t(bytes.size()));
            return;
        }
        to[i] = char(c[i]);
    }
}

// "yyyy-MM-dd" of a date of the years 1000-9999 (the stored form), written in place.
bool isoText(const QDate& d, char (&out)[10])
{
    int y = 0, m = 0, day = 0;
    d.getDate(&y, &m, &day);
    if (y < 1000 || y > 9999)
        return false;
    // Digits by division: for the year 2024, 2024 / 100 % 10 is 20 % 10 = 0 and 2024 / 10 % 10 is
    // 202 % 10 = 2. No closing zero is written, so the text is bound with its length of 10.
    out[0] = char('0' + y / 1000);
    out[1] = char('0' + y / 100 % 10);
    out[2] = char('0' + y / 10 % 10);
    out[3] = char('0' + y % 10);
    out[4] = '-';
    out[5] = char('0' + m / 10);
    out[6] = char('0' + m % 10);
    out[7] = '-';
    out[8] = char('0' + day / 10);
    out[9] = char('0' + day % 10);
    return true;
}
} // namespace

// Relies on insert having checked that the row uses this store's index and holds no other names,
// since places are used without a look-up. Works in two passes, first collecting the values, then
// binding and running, and gives the new row's key.
qint64 RowStore::insertDirect(sqlite3* handle, const Row& row)
{
    // Each held column's stored form, found first (a refused value throws before anything is
    // bound): the common kinds of their own column type straight from the row, any other
    // through toStored.
    struct Bound {
        // Tells which member of the union is in use. Text and Stored keep a position and not a
        // pointer, because utf8 and stored may move while they grow.
        enum { Number, Whole, Text, Day, Stored } how;
        union {
            double number;
            qint64 whole;
            struct {
                size_t at; // its UTF-8 bytes' place in `utf8`
                int size;
            } text;
            char day[10];
            size_t stored; // its place in `stored`
        };
    };
    // Kept per thread from call to call so their room is reused; they are emptied below before
    // each row.
    thread_local std::vector<Bound> bound;
    thread_local std::vector<QVariant> stored;
    thread_local std::vector<int> cols;
    // The texts' UTF-8 bytes, one after another (the file's own encoding: bound as they are,
    // where a UTF-16 text is translated by SQLite on each bind).
    thread_local std::string utf8;
    bound.clear();
    stored.clear();
    cols.clear();
    utf8.clear();
    const int width = m_columns->size();
    for (int i = 0; i < width; ++i) {
        const quint8 kind = row.m_kinds[size_t(i)];
        if (kind == Row::Unheld)
            continue;
        const ColumnDef& c = m_table.columns[size_t(i)];
        // An empty column without a default is NULL, as toStored makes it: left out.
        if (kind == Row::Null && c.defaultValue.isNull())
            continue;
        const Row::Cell& cell = row.m_cells[size_t(i)];
        Bound b;
        // An auto number is kept out of the number branches so that it reaches the last one, where
        // an empty or zero value is left to the file. An empty text goes there too, since toStored
        // decides between NULL and the empty text.
        if (!c.autoIncrement && kind == Row::Number && (c.type == ColumnType::Money || c.type == ColumnType::Real)) {
            b.how = Bound::Number;
            // Money is rounded to four decimals on the way in: 12.34567 is bound as 12.3457. A
            // Real column is bound as it stands.
            b.number = c.type == ColumnType::Money ? R4(cell.number) : cell.number;
        } else if (!c.autoIncrement && kind == Row::Whole && c.type == ColumnType::Integer) {
            b.how = Bound::Whole;
            b.whole = cell.whole;
        } else if (kind == Row::Text && c.type == ColumnType::Text && !row.m_texts[cell.index].isEmpty()) {
            b.how = Bound::Text;
            b.text.at = utf8.size();
            appendUtf8(utf8, row.m_texts[cell.index]);
            b.text.size = int(utf8.size() - b.text.at);
        } else if (kind == Row::Day && c.type == ColumnType::Date && isoText(QDate::fromJulianDay(cell.whole), b.day)) {
            b.how = Bound::Day;
        } else {
            const QVariant v = row.at(i);
            if (c.autoIncrement && (v.isNull() || v.toLongLong() == 0))
                continue; // the file gives the number
            QVariant s = toStored(c, v);
            // A new row's empty column without a default is NULL whether it is named or not.
            if (s.isNull() && c.defaultValue.isNull())
                continue;
            b.how = Bound::Stored;
            b.stored = stored.size();
            stored.push_back(std::move(s));
        }
        cols.push_back(i);
        bound.push_back(b);
    }
    // A run of rows with the same columns uses the last statement again and skips both the
    // signature and the look-up; a row with one more or one fewer stored column comes through
    // here.
    if (!m_lastInsert || cols != m_lastInsertColumns) {
        thread_local QByteArray signature;
        signature.resize(qsizetype(1 + 2 * cols.size()));
        char* out = signature.data();
        *out++ = 'I';
        for (int i : cols) {
            *out++ = char(i & 0xff);
            *out++ = char(i >> 8);
        }
        std::shared_ptr<Write>& w = m_writes[signature];
        if (!w)
            w = std::make_shared<Write>(Write{insertSql(cols), {}});
        m_lastInsert = w;
        m_lastInsertColumns = cols;
    }
    std::shared_ptr<Statement>& st = m_lastInsert->statement;
    if (!st || st->handle != handle || !st->stmt)
        st = prepareOn(handle, m_lastInsert->sql);
    sqlite3_stmt* stmt = st->stmt;
    // Every parameter is bound on every run: a reset alone after it.
    struct Reset {
        sqlite3_stmt* stmt;
        ~Reset() { sqlite3_reset(stmt); }
    } const reset{stmt};
    // Binding starts only now that the lists have stopped growing: the texts and days are bound in
    // place, and SQLite reads them during the step.
    for (size_t k = 0; k < bound.size(); ++k) {
        const Bound& b = bound[k];
        const int place = int(k) + 1;
        switch (b.how) {
        case Bound::Number: sqlite3_bind_double(stmt, place, b.number); break;
        case Bound::Whole: sqlite3_bind_int64(stmt, place, b.whole); break;
        case Bound::Text: sqlite3_bind_text(stmt, place, utf8.data() + b.text.at, b.text.size, SQLITE_STATIC); break;
        case Bound::Day: sqlite3_bind_text(stmt, place, b.day, 10, SQLITE_STATIC); break;
        case Bound::Stored: bindStored(stmt, place, stored[b.stored]); break;
        }
    }
    const int rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw sqliteFailure(kWriteFailed, handle, sqlite3_extended_errcode(handle));
    // The row id is the key for an auto number; when the row itself names an integer key, that one
    // is returned in its place.
    qint64 key = sqlite3_last_insert_rowid(handle);
    for (const auto& c : m_table.columns)
        if (c.primaryKey && !c.autoIncrement && c.type == ColumnType::Integer && row.has(c.name))
            key = row.integer(c.name);
    return key;
}

qint64 RowStore::insert(const Row& row)
{
    // The quick way needs a row of this very index, no names outside it and a SQLite handle; any
    // other row goes by name through boundValues.
    if (row.columns() == m_columns.get() && row.others().empty() && !m_qtOnly)
        if (sqlite3* handle = sqliteHandle(m_db))
            return insertDirect(handle, row);
    const Row& r = row;
    thread_local std::vector<int> cols;
    thread_local QByteArray signature;
    cols.clear();
    // Emptied with resize, which keeps the room for the next row, where clear would give it back.
    signature.resize(0);
    signature.append('I');
    const QVariantList values = boundValues(r, cols, signature, true);
    Write& write = writeOf(signature);
    if (write.sql.isEmpty())
        write.sql = insertSql(cols);
    qint64 key = run(write.sql, write.statement, values).lastId;
    for (const auto& c : m_table.columns)
        if (c.primaryKey && !c.autoIncrement && r.has(c.name) && c.type == ColumnType::Integer)
            key = r.integer(c.name);
    return key;
}

// Writes the columns the row holds and leaves the others in the file as they are. False means no
// row has the key; SQLite counts matched rows, so one set to the values it already has still gives
// true. A row without a key throws.
bool RowStore::update(const Row& row)
{
    const ColumnDef& key = keyColumn();
    if (row.isEmpty(key.name))
        throw DbError(QStringLiteral("%1: anahtarı olmayan satır güncellenemez").arg(m_table.name));
    std::vector<int> cols;
    QByteArray signature("U");
    QVariantList values = boundValues(row, cols, signature, false);
    // Only the key is held, so there is nothing to set; the answer is whether the row exists, the
    // same meaning a real update gives.
    if (cols.empty())
        return exists(Where(key.name, row.value(key.name)));
    // Appended last, because the key's mark stands after the SET part.
    values << toStored(key, row.value(key.name));
    Write& write = writeOf(signature);
    if (write.sql.isEmpty())
        write.sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                        .arg(tableSql(), columnList(cols, QStringLiteral(", "), QStringLiteral(" = ?")), quoteIdent(key.name));
    return run(write.sql, write.statement, values).changes > 0;
}

// Tries an update first and inserts when there is no key or no row has it. With an auto number of
// 57 that no row has, the 57 is dropped and the file gives a new number; a key that is not
// automatic is inserted as given. The result is the integer key, or 0 when a row with another kind
// of key was updated.
qint64 RowStore::upsert(Row& row)
{
    const ColumnDef& key = keyColumn();
    const bool noKey = row.isEmpty(key.name) || (key.autoIncrement && row.integer(key.name) == 0);
    if (!noKey && update(row))
        return key.type == ColumnType::Integer ? row.integer(key.name) : 0;
    // A new row's auto number is the file's, even when the row named one no row has.
    if (key.autoIncrement)
        row.drop(key.name);
    const qint64 id = insert(row);
    // Writes the number back into the caller's row, so saving the same row again updates it and
    // does not add a second one.
    if (key.type == ColumnType::Integer)
        row.set(key.name, id);
    return id;
}

// Primary key columns in values are left out, so rows keep their keys. An empty Where changes the
// whole table; with nothing to set, no statement runs and the result is 0.
int RowStore::updateWhere(const Where& where, const Row& values)
{
    std::vector<int> cols;
    QByteArray signature;
    QVariantList bound = boundValues(values, cols, signature, false);
    if (cols.empty())
        return 0;
    const QString sql = QStringLiteral("UPDATE %1 SET %2").arg(tableSql(), columnList(cols, QStringLiteral(", "), QStringLiteral(" = ?"))) +
                        whereSql(where, bound);
    return int(run(sql, bound).changes);
}

bool RowStore::remove(const QVariant& key) { return removeWhere(Where(keyColumn().name, key)) > 0; }

// An empty Where gives a DELETE without a condition, which empties the table, so a caller meaning
// some rows has to give at least one condition.
int RowStore::removeWhere(const Where& where)
{
    QVariantList values;
    const QString sql = QStringLiteral("DELETE FROM %1").arg(tableSql()) + whereSql(where, values);
    return int(run(sql, values).changes);
}

// Two counters that together show whether the file changed between two marks. data_version moves
// when another connection commits to the file but not for this connection's own writes, which
// total_changes counts. The marks have to come from the same open connection, since both counters
// belong to it.
FileMark fileMark(const QSqlDatabase& db)
{
    FileMark m;
    sqlite3* handle = sqliteHandle(db);
    if (!handle)
        return m;
    // SQLite leaves autocommit mode while a transaction is open, so its absence means one is
    // running.
    m.inTransaction = !sqlite3_get_autocommit(handle);
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(handle, "PRAGMA main.data_version", -1, &stmt, nullptr) != SQLITE_OK)
        return m;
    if (sqlite3_step(stmt) == SQLITE_ROW)
        m.others = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    // Filled only when the version was read, so a mark without it does not carry half an answer.
    if (m.others >= 0)
        m.own = sqlite3_total_changes64(handle);
    return m;
}

} // namespace velmora
