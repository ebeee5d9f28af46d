/*
 * Feeds report rows from three origins through one interface: a lookup by name resolves to a
 * column index, and the read itself is by row and index. The in-memory table and the model adapter
 * each keep a hash of lower-cased names beside their field list, and the two must change together.
 * Query results are copied into the table at construction, while model values are read at the time
 * of each call.
 */
#include "reporting/row_source.h"

#include "common/fetch_rows.h"

#include <QAbstractItemModel>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>

namespace velmora::reporting {

int RowSource::fieldIndex(const QString& name) const
{
    const QStringList names = fieldNames();
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant RowSource::value(int row, const QString& field) const
{
    // Dispatches to the override of the derived class, so the scan above serves just sources
    // without an index of their own.
    const int f = fieldIndex(field);
    return f < 0 ? QVariant() : value(row, f);
}

MemoryTable::MemoryTable(QStringList fields) : m_fields(std::move(fields))
{
    for (int i = 0; i < m_fields.size(); ++i)
        m_index.insert(m_fields[i].toLower(), i);
}

void MemoryTable::addRow(std::vector<QVariant> values)
{
    // Pads a short row with empty variants and cuts a long one. value() checks the column against
    // m_fields alone, so each row must have exactly that many cells.
    values.resize(size_t(m_fields.size()));
    m_rows.push_back(std::move(values));
}

void MemoryTable::setValue(int row, const QString& field, const QVariant& value)
{
    int f = fieldIndex(field);
    if (f < 0) {
        f = int(m_fields.size());
        m_fields << field;
        m_index.insert(field.toLower(), f);
        // Existing rows get the new column as well, which keeps their width equal to m_fields.
        for (auto& r : m_rows)
            r.resize(size_t(m_fields.size()));
    }
    if (row >= 0 && row < rowCount())
        m_rows[size_t(row)][size_t(f)] = value;
}

int MemoryTable::fieldIndex(const QString& name) const
{
    return m_index.value(name.toLower(), -1);
}

QVariant MemoryTable::value(int row, int field) const
{
    if (row < 0 || row >= rowCount() || field < 0 || field >= m_fields.size())
        return {};
    return m_rows[size_t(row)][size_t(field)];
}

namespace {
QStringList recordFields(const QSqlRecord& r)
{
    QStringList out;
    for (int i = 0; i < r.count(); ++i)
        out << r.fieldName(i);
    return out;
}
} // namespace

SqlQueryRows::SqlQueryRows(QSqlQuery& query) : MemoryTable(recordFields(query.record()))
{
    const int n = query.record().count();
    // A partly read query is rewound so that the copy starts at its first row. A forward-only
    // query cannot go back and yields the rows still ahead of it.
    if (query.at() != QSql::BeforeFirstRow && !query.isForwardOnly())
        query.seek(QSql::BeforeFirstRow);
    while (query.next()) {
        std::vector<QVariant> row(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            row[size_t(i)] = query.value(i);
        addRow(std::move(row));
    }
}

ItemModelRows::ItemModelRows(const QAbstractItemModel* model) : m_model(model)
{
    // An SQL model may load its result in batches and count just the loaded rows, hence the full
    // fetch, which alters the model and needs the const_cast. The model is not owned and must
    // outlive this adapter.
    if (auto* sql = qobject_cast<const QSqlQueryModel*>(model)) {
        auto* writable = const_cast<QSqlQueryModel*>(sql);
        fetchAllRows(*writable);
        m_fields = recordFields(sql->record());
    } else if (model) {
        for (int c = 0; c < model->columnCount(); ++c)
            m_fields << model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    }
    for (int i = 0; i < m_fields.size(); ++i)
        m_index.insert(m_fields[i].toLower(), i);
}

int ItemModelRows::rowCount() const
{
    return m_model ? m_model->rowCount() : 0;
}

int ItemModelRows::fieldIndex(const QString& name) const
{
    return m_index.value(name.toLower(), -1);
}

QVariant ItemModelRows::value(int row, int field) const
{
    if (!m_model || row < 0 || row >= rowCount() || field < 0 || field >= m_fields.size())
        return {};
    return m_model->data(m_model->index(row, field), Qt::EditRole);
}

} // namespace velmora::reporting
