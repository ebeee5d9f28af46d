#pragma once
#include "common/row_store.h"

#include <QDate>
#include <memory>
#include <vector>
#include <QString>
#include <optional>
#include <type_traits>
#include <utility>
#include <span>
#include <variant>

namespace velmora {

// One member of a typed row and the column it is stored in. A typed row (a struct with one
// member per column it uses) is declared once as a list of these; loading, storing and the
// column order all follow from that list:
//     const Field<ChildRow> kChildFields[] = {{"aileid", &ChildRow::aileid}, ...};
//     ChildRow c = fromRow<ChildRow>(row, kChildFields);
//     Row r = toRow(c, kChildFields);
template <class T>
struct Field {
    using Member = std::variant<QString T::*, int T::*, qint64 T::*, double T::*, bool T::*, QDate T::*,
                                std::optional<int> T::*>;
    Field(const char* name, Member m) : column(QString::fromLatin1(name)), member(m) {}
    Field(QString name, Member m) : column(std::move(name)), member(m) {}

    QString column;
    Member member;
};

// A field list; never deduced, so a plain array of fields converts to it.
template <class T>
using FieldList = std::type_identity_t<std::span<const Field<T>>>;

namespace detail {
// The member's value from a held value (nullptr: not held), in the member's own type; an
// empty column gives the type's empty value (0, "", invalid date, false, nullopt).
template <class V>
V fieldValue(const QVariant* v)
{
    if constexpr (std::is_same_v<V, QString>)
        return Row::textOf(v);
    else if constexpr (std::is_same_v<V, int>)
        return int(Row::integerOf(v));
    else if constexpr (std::is_same_v<V, qint64>)
        return Row::integerOf(v);
    else if constexpr (std::is_same_v<V, double>)
        return Row::numberOf(v);
    else if constexpr (std::is_same_v<V, bool>)
        return Row::flagOf(v);
    else if constexpr (std::is_same_v<V, QDate>)
        return Row::dateOf(v);
    else if constexpr (std::is_same_v<V, std::optional<int>>)
        return Row::emptyOf(v) ? std::nullopt : std::optional<int>(int(Row::integerOf(v)));
}

// The same read straight from a result column (each reading agrees with the loaded row's).
template <class V>
V fieldReading(const ColumnReader& r, int i)
{
    if constexpr (std::is_same_v<V, QString>)
        return r.text(i);
    else if constexpr (std::is_same_v<V, int>)
        return int(r.integer(i));
    else if constexpr (std::is_same_v<V, qint64>)
        return r.integer(i);
    else if constexpr (std::is_same_v<V, double>)
        return r.number(i);
    else if constexpr (std::is_same_v<V, bool>)
        return r.flag(i);
    else if constexpr (std::is_same_v<V, QDate>)
        return r.date(i);
    else if constexpr (std::is_same_v<V, std::optional<int>>)
        return r.isEmpty(i) ? std::nullopt : std::optional<int>(int(r.integer(i)));
}

template <class V>
QVariant fieldVariant(const V& v)
{
    if constexpr (std::is_same_v<V, std::optional<int>>)
        return v ? QVariant(*v) : QVariant();
    else
        return QVariant::fromValue(v);
}

// The positions of a field list's columns in the rows of one table (-1: not a column of it),
// found once per list and table and kept for the thread: a run over many rows then reads and
// writes each member by position, without looking a name up.
template <class T>
const std::vector<int>& fieldPlaces(std::span<const Field<T>> fields, const std::shared_ptr<const RowColumns>& columns)
{
    struct Known {
        const Field<T>* data;
        std::vector<QString> names; // the list's names, so another list at the same address is told apart
        std::weak_ptr<const RowColumns> columns;
        const RowColumns* table;
        std::vector<int> places;
    };
    thread_local std::vector<Known> known;
    for (const Known& k : known) {
        if (k.data != fields.data() || k.table != columns.get() || k.names.size() != fields.size() || k.columns.expired())
            continue;
        bool same = true;
        for (size_t i = 0; same && i < fields.size(); ++i) // a kept copy shares its text: no compare then
            same = k.names[i].constData() == fields[i].column.constData() || k.names[i] == fields[i].column;
        if (same)
            return k.places;
    }
    Known k{fields.data(), {}, columns, columns.get(), {}};
    for (const Field<T>& f : fields) {
        k.names.push_back(f.column);
        k.places.push_back(columns->find(f.column));
    }
    std::erase_if(known, [](const Known& x) { return x.columns.expired(); });
    if (known.size() >= 16)
        known.erase(known.begin());
    known.push_back(std::move(k));
    return known.back().places;
}
} // namespace detail

namespace detail {
// The same reading of a row's column by position (each agrees with fieldValue of the value held).
template <class V>
V fieldAt(const Row& row, int at)
{
    if constexpr (std::is_same_v<V, QString>)
        return row.textAt(at);
    else if constexpr (std::is_same_v<V, int>)
        return int(row.integerAt(at));
    else if constexpr (std::is_same_v<V, qint64>)
        return row.integerAt(at);
    else if constexpr (std::is_same_v<V, double>)
        return row.numberAt(at);
    else if constexpr (std::is_same_v<V, bool>)
        return row.flagAt(at);
    else if constexpr (std::is_same_v<V, QDate>)
        return row.dateAt(at);
    else if constexpr (std::is_same_v<V, std::optional<int>>)
        return row.isEmptyAt(at) ? std::nullopt : std::optional<int>(int(row.integerAt(at)));
}
} // namespace detail

// Sets every listed member of `out` from the row (members not listed keep their value).
template <class T>
void readFields(const Row& row, T& out, FieldList<T> fields)
{
    const std::vector<int>* places = row.columns() ? &detail::fieldPlaces<T>(fields, row.sharedColumns()) : nullptr;
    for (size_t i = 0; i < fields.size(); ++i) {
        const Field<T>& f = fields[i];
        const int at = places ? (*places)[i] : -1;
        std::visit([&](auto member) {
            using V = std::remove_reference_t<decltype(out.*member)>;
            if (at >= 0) {
                out.*member = detail::fieldAt<V>(row, at);
            } else {
                const bool held = row.has(f.column);
                const QVariant v = row.value(f.column);
                out.*member = detail::fieldValue<V>(held ? &v : nullptr);
            }
        }, f.member);
    }
}

template <class T>
T fromRow(const Row& row, FieldList<T> fields)
{
    T out{};
    readFields(row, out, fields);
    return out;
}

// The rows that match, each read straight from the statement into a T: only the listed members'
// columns are asked for, and each member gets what fromRow gives from the loaded row (a member
// whose column the table does not have gets its empty value). No row and no map per row.
template <class T>
std::vector<T> readRows(const RowStore& store, FieldList<T> fields, const Where& where = {}, const std::vector<Order>& order = {})
{
    QStringList columns;
    std::vector<int> asked; // per field: its place in the request, -1 when the table has no such column
    asked.reserve(fields.size());
    for (const Field<T>& f : fields) {
        if (store.columns()->find(f.column) >= 0) {
            asked.push_back(int(columns.size()));
            columns << f.column;
        } else {
            asked.push_back(-1);
        }
    }
    std::vector<T> out;
    if (columns.isEmpty()) { // nothing to ask: a row per match all the same
        for (const Row& r : store.list(where, order))
            out.push_back(fromRow<T>(r, fields));
        return out;
    }
    store.read(columns, where, order, [&](const ColumnReader& reader) {
        T t{};
        for (size_t i = 0; i < fields.size(); ++i) {
            const int at = asked[i];
            std::visit([&](auto member) {
                using V = std::remove_reference_t<decltype(t.*member)>;
                t.*member = at >= 0 ? detail::fieldReading<V>(reader, at) : V{}; // the empty value, as fromRow gives it
            }, fields[i].member);
        }
        out.push_back(std::move(t));
        return true;
    });
    return out;
}

// Adds every listed member to `out` under its column (a row for RowStore::insert/update).
template <class T>
void writeFields(const T& in, Row& out, FieldList<T> fields)
{
    const std::vector<int>* places = out.columns() ? &detail::fieldPlaces<T>(fields, out.sharedColumns()) : nullptr;
    for (size_t i = 0; i < fields.size(); ++i) {
        const Field<T>& f = fields[i];
        const int at = places ? (*places)[i] : -1;
        std::visit([&](auto member) {
            if (at >= 0)
                out.setAt(at, detail::fieldVariant(in.*member));
            else
                out.set(f.column, detail::fieldVariant(in.*member));
        }, f.member);
    }
}

template <class T>
Row toRow(const T& in, FieldList<T> fields)
{
    Row out;
    writeFields(in, out, fields);
    return out;
}

// The same into a row of a table (as RowStore::newRow gives): written by position.
template <class T>
Row toRow(const T& in, FieldList<T> fields, const RowStore& store)
{
    Row out = store.newRow();
    writeFields(in, out, fields);
    return out;
}

} // namespace velmora
