#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

class QAbstractItemModel;
class QSqlQuery;

namespace velmora::reporting {

// The rows a report reads from one named dataset: a count and values by field name.
// Field names match without regard to case; an unknown field reads as null.
class RowSource {
public:
    virtual ~RowSource() = default;
    virtual int rowCount() const = 0;
    virtual QStringList fieldNames() const = 0;
    // -1 when the source has no such field.
    virtual int fieldIndex(const QString& name) const;
    virtual QVariant value(int row, int field) const = 0;
    QVariant value(int row, const QString& field) const;
};

// Rows held in memory: the simple table of tests and of windows that compute their lists.
class MemoryTable : public RowSource {
public:
    explicit MemoryTable(QStringList fields = {});
    void addRow(std::vector<QVariant> values);
    // Sets one value; the row must exist, an unknown field is added as a new column.
    void setValue(int row, const QString& field, const QVariant& value);

    int rowCount() const override { return int(m_rows.size()); }
    QStringList fieldNames() const override { return m_fields; }
    int fieldIndex(const QString& name) const override;
    QVariant value(int row, int field) const override;
    using RowSource::value;

private:
    QStringList m_fields;
    QHash<QString, int> m_index;
    std::vector<std::vector<QVariant>> m_rows;
};

// A snapshot of a query's result, taken when the adapter is made: the query may be forward
// only, and the report reads rows in any order and more than once.
class SqlQueryRows : public MemoryTable {
public:
    explicit SqlQueryRows(QSqlQuery& query);
};

// Rows of an item model (a QSqlQueryModel, a window's list model). Fields are the record's
// field names for an SQL model, else the horizontal header texts; values come from the
// edit role, so a display formatting of the view does not reach the report. An SQL model
// is made to fetch all its rows first.
class ItemModelRows : public RowSource {
public:
    explicit ItemModelRows(const QAbstractItemModel* model);
    int rowCount() const override;
    QStringList fieldNames() const override { return m_fields; }
    int fieldIndex(const QString& name) const override;
    QVariant value(int row, int field) const override;
    using RowSource::value;

private:
    const QAbstractItemModel* m_model;
    QStringList m_fields;
    QHash<QString, int> m_index;
};

} // namespace velmora::reporting
