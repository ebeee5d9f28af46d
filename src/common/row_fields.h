#pragma once
#include "common/row_store.h"

#include <QDate>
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
// The member's value from a loaded row, in the member's own type; an empty column gives the
// type's empty value (0, "", invalid date, false, nullopt).
template <class V>
V fieldValue(const Row& row, const QString& column)
{
    if constexpr (std::is_same_v<V, QString>)
        return row.text(column);
    else if constexpr (std::is_same_v<V, int>)
        return int(row.integer(column));
    else if constexpr (std::is_same_v<V, qint64>)
        return row.integer(column);
    else if constexpr (std::is_same_v<V, double>)
        return row.number(column);
    else if constexpr (std::is_same_v<V, bool>)
        return row.flag(column);
    else if constexpr (std::is_same_v<V, QDate>)
        return row.date(column);
    else if constexpr (std::is_same_v<V, std::optional<int>>)
        return row.isEmpty(column) ? std::nullopt : std::optional<int>(int(row.integer(column)));
}

template <class V>
QVariant fieldVariant(const V& v)
{
    if constexpr (std::is_same_v<V, std::optional<int>>)
        return v ? QVariant(*v) : QVariant();
    else
        return QVariant::fromValue(v);
}
} // namespace detail

// Sets every listed member of `out` from the row (members not listed keep their value).
template <class T>
void readFields(const Row& row, T& out, FieldList<T> fields)
{
    for (const Field<T>& f : fields)
        std::visit([&](auto member) {
            using V = std::remove_reference_t<decltype(out.*member)>;
            out.*member = detail::fieldValue<V>(row, f.column);
        }, f.member);
}

template <class T>
T fromRow(const Row& row, FieldList<T> fields)
{
    T out{};
    readFields(row, out, fields);
    return out;
}

// Adds every listed member to `out` under its column (a row for RowStore::insert/update).
template <class T>
void writeFields(const T& in, Row& out, FieldList<T> fields)
{
    for (const Field<T>& f : fields)
        std::visit([&](auto member) { out.set(f.column, detail::fieldVariant(in.*member)); }, f.member);
}

template <class T>
Row toRow(const T& in, FieldList<T> fields)
{
    Row out;
    writeFields(in, out, fields);
    return out;
}

} // namespace velmora
