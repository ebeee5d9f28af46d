#include "common/row_store.h"

#include "common/database.h"

#include <QSqlError>

#include <algorithm>
#include <QSqlRecord>

namespace velmora {

// ---- Row ----

Row::Row(std::initializer_list<std::pair<QString, QVariant>> init)
{
    for (const auto& [k, v] : init)
        values.insert(k, v);
}

bool Row::isEmpty(const QString& column) const
{
    const QVariant v = values.value(column);
    return v.isNull() || !v.isValid() || (v.typeId() == QMetaType::QString && v.toString().isEmpty());
}

QDate Row::date(const QString& column) const
{
    const QVariant v = values.value(column);
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    return dateFrom(v);
}

QDateTime Row::dateTime(const QString& column) const
{
    const QVariant v = values.value(column);
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.typeId() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    return dateTimeFrom(v);
}

bool Row::flag(const QString& column) const
{
    const QVariant v = values.value(column);
    return v.typeId() == QMetaType::Bool ? v.toBool() : flagFrom(v);
}

// ---- Where ----

Where& Where::and_(const QString& column, Cmp cmp, const QVariant& value)
{
    m_conditions.push_back(Condition{column, cmp, value});
    return *this;
}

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

bool emptyValue(const QVariant& v)
{
    return v.isNull() || !v.isValid() || (v.typeId() == QMetaType::QString && v.toString().isEmpty());
}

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

QVariant RowStore::toStored(const ColumnDef& c, const QVariant& v)
{
    if (emptyValue(v)) {
        // A text column declared with the empty text as its default keeps '' rather than NULL.
        const QVariant& d = c.defaultValue;
        const bool emptyTextDefault = c.type == ColumnType::Text && !d.isNull() &&
                                      d.typeId() == QMetaType::QString && d.toString().isEmpty();
        return emptyTextDefault ? QVariant(QString(QLatin1String(""))) : QVariant();
    }
    switch (c.type) {
    case ColumnType::Text: return v.toString();
    case ColumnType::Integer: return v.toLongLong();
    case ColumnType::Money: return moneyValue(v.toDouble());
    case ColumnType::Real: return v.toDouble();
    case ColumnType::Date: return dateValue(asDate(v));
    case ColumnType::DateTime: return dateTimeValue(asDateTime(v));
    case ColumnType::Flag: {
        if (v.typeId() == QMetaType::Bool)
            return flagValue(v.toBool());
        const QString s = v.toString().trimmed();
        return s.isEmpty() ? QVariant() : QVariant(s.left(1).toUpper());
    }
    case ColumnType::Blob: return v.toByteArray();
    }
    return QVariant();
}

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

const TableDef& declaredFor(const QSqlDatabase& db, const QString& table)
{
    const auto kind = databaseKind(db);
    const TableDef* t = kind ? SchemaRegistry::instance().find(*kind, table) : nullptr;
    if (!t)
        throw DbError(QStringLiteral("Tanımlı olmayan tablo: %1").arg(table));
    return *t;
}

} // namespace

RowStore::RowStore(const QSqlDatabase& db, const TableDef& table) : m_db(db), m_table(table)
{
    for (int i = 0; i < int(m_table.columns.size()); ++i) {
        m_exact.insert(m_table.columns[size_t(i)].name, i);
        m_index.insert(m_table.columns[size_t(i)].name.toLower(), i);
    }
}

RowStore::RowStore(const QSqlDatabase& db, const QString& table) : RowStore(db, declaredFor(db, table)) {}

const ColumnDef& RowStore::declared(const QString& column) const
{
    if (const auto exact = m_exact.constFind(column); exact != m_exact.cend())
        return m_table.columns[size_t(*exact)];
    // Names compare without letter case, as SQLite's do.
    const auto it = m_index.constFind(column.toLower());
    if (it == m_index.cend())
        throw DbError(QStringLiteral("Tanımlı olmayan alan: %1.%2").arg(m_table.name, column));
    return m_table.columns[size_t(*it)];
}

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
            parts << name + QString::fromLatin1(cmpSql(cmp));
            values << cond.value.toString();
            break;
        default:
            parts << name + QString::fromLatin1(cmpSql(cmp));
            values << toStored(c, cond.value);
        }
    }
    return parts.isEmpty() ? QString() : QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));
}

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

QSqlQuery& RowStore::prepared(const QString& sql) const
{
    // The connection was closed and opened again since (another company or year, a restore):
    // the statements kept from before are dead.
    const quint64 opening = databaseOpening(m_db);
    if (opening != m_opening) {
        m_statements.clear();
        m_opening = opening;
    }
    auto it = m_statements.find(sql);
    if (it == m_statements.end()) {
        QSqlQuery q(m_db);
        q.setForwardOnly(true); // rows are only ever read in order: Qt keeps no copy of them
        if (!q.prepare(sql))
            throw DbError(QStringLiteral("Veritabanı komutu hazırlanamadı."), q.lastError().text());
        it = m_statements.insert(sql, q);
    }
    it->finish();
    return *it;
}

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
    Row r;
    int i = 0;
    for (const auto& c : m_table.columns)
        r.values.insert(c.name, fromStored(c, q.value(i++)));
    return r;
}

namespace {

QSqlQuery& run(QSqlQuery& q, const QVariantList& values)
{
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values.at(i));
    exec(q);
    return q;
}

} // namespace

std::optional<Row> RowStore::load(const QVariant& key) const
{
    return first(Where(keyColumn().name, key));
}

std::optional<Row> RowStore::first(const Where& where, const std::vector<Order>& order) const
{
    QVariantList values;
    const QString sql = selectSql() + whereSql(where, values) + orderSql(order) + QStringLiteral(" LIMIT 1");
    QSqlQuery& q = run(prepared(sql), values);
    std::optional<Row> out;
    if (q.next())
        out = rowFrom(q);
    q.finish();
    return out;
}

std::vector<Row> RowStore::list(const Where& where, const std::vector<Order>& order) const
{
    QVariantList values;
    const QString sql = selectSql() + whereSql(where, values) + orderSql(order);
    QSqlQuery& q = run(prepared(sql), values);
    std::vector<Row> out;
    while (q.next())
        out.push_back(rowFrom(q));
    q.finish();
    return out;
}

int RowStore::count(const Where& where) const
{
    QVariantList values;
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM %1").arg(tableSql()) + whereSql(where, values);
    QSqlQuery& q = run(prepared(sql), values);
    const int n = q.next() ? q.value(0).toInt() : 0;
    q.finish();
    return n;
}

QVariantList RowStore::boundValues(const Row& row, std::vector<int>& columns, QByteArray& signature, bool forInsert) const
{
    // Checked whole before anything is bound, so an unknown name never reaches the file.
    std::vector<std::pair<int, QVariant>> held;
    held.reserve(size_t(row.values.size()));
    for (auto it = row.values.cbegin(); it != row.values.cend(); ++it) {
        const ColumnDef& c = declared(it.key());
        const bool skip = forInsert ? (c.autoIncrement && (it.value().isNull() || it.value().toLongLong() == 0)) : c.primaryKey;
        if (!skip)
            held.emplace_back(int(&c - m_table.columns.data()), it.value());
    }
    std::sort(held.begin(), held.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QVariantList values;
    values.reserve(qsizetype(held.size()));
    signature.reserve(qsizetype(held.size()) * 2);
    for (const auto& [i, v] : held) {
        const ColumnDef& c = m_table.columns[size_t(i)];
        QVariant stored = toStored(c, v);
        // A new row's empty column without a default is NULL whether it is named or not:
        // leaving it out binds fewer values (rows of the wide tables are mostly empty).
        if (forInsert && stored.isNull() && c.defaultValue.isNull())
            continue;
        columns.push_back(i);
        signature.append(char(i & 0xff)).append(char(i >> 8));
        values << std::move(stored);
    }
    return values;
}

QString RowStore::columnList(const std::vector<int>& columns, const QString& separator, const QString& suffix) const
{
    QStringList out;
    for (int i : columns)
        out << quoteIdent(m_table.columns[size_t(i)].name) + suffix;
    return out.join(separator);
}

qint64 RowStore::insert(const Row& row)
{
    const Row& r = row;
    std::vector<int> cols;
    QByteArray signature("I");
    const QVariantList values = boundValues(r, cols, signature, true);
    QString& sql = m_writeSql[signature];
    if (sql.isEmpty()) {
        if (cols.empty()) {
            sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(tableSql());
        } else {
            QStringList marks;
            for (size_t i = 0; i < cols.size(); ++i)
                marks << QStringLiteral("?");
            sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(tableSql(), columnList(cols, QStringLiteral(", "), {}), marks.join(QStringLiteral(", ")));
        }
    }
    QSqlQuery& q = run(prepared(sql), values);
    qint64 key = q.lastInsertId().toLongLong();
    q.finish();
    for (const auto& c : m_table.columns)
        if (c.primaryKey && !c.autoIncrement && r.has(c.name) && c.type == ColumnType::Integer)
            key = r.integer(c.name);
    return key;
}

bool RowStore::update(const Row& row)
{
    const ColumnDef& key = keyColumn();
    if (row.isEmpty(key.name))
        throw DbError(QStringLiteral("%1: anahtarı olmayan satır güncellenemez").arg(m_table.name));
    std::vector<int> cols;
    QByteArray signature("U");
    QVariantList values = boundValues(row, cols, signature, false);
    if (cols.empty())
        return exists(Where(key.name, row.value(key.name)));
    values << toStored(key, row.value(key.name));
    QString& sql = m_writeSql[signature];
    if (sql.isEmpty())
        sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                  .arg(tableSql(), columnList(cols, QStringLiteral(", "), QStringLiteral(" = ?")), quoteIdent(key.name));
    QSqlQuery& q = run(prepared(sql), values);
    const int changed = q.numRowsAffected();
    q.finish();
    return changed > 0;
}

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
    if (key.type == ColumnType::Integer)
        row.set(key.name, id);
    return id;
}

int RowStore::updateWhere(const Where& where, const Row& values)
{
    std::vector<int> cols;
    QByteArray signature;
    QVariantList bound = boundValues(values, cols, signature, false);
    if (cols.empty())
        return 0;
    const QString sql = QStringLiteral("UPDATE %1 SET %2").arg(tableSql(), columnList(cols, QStringLiteral(", "), QStringLiteral(" = ?"))) +
                        whereSql(where, bound);
    QSqlQuery& q = run(prepared(sql), bound);
    const int changed = q.numRowsAffected();
    q.finish();
    return changed;
}

bool RowStore::remove(const QVariant& key) { return removeWhere(Where(keyColumn().name, key)) > 0; }

int RowStore::removeWhere(const Where& where)
{
    QVariantList values;
    const QString sql = QStringLiteral("DELETE FROM %1").arg(tableSql()) + whereSql(where, values);
    QSqlQuery& q = run(prepared(sql), values);
    const int changed = q.numRowsAffected();
    q.finish();
    return changed;
}

} // namespace velmora
