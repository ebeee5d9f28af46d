/*
 * Saves an edited record without overwriting what others wrote after it was loaded.
 * saveLoadedRecord finds the edited columns by comparing the loaded and the current row, checks
 * those columns against the row now in the file, and writes them in one transaction. Both
 * comparisons rest on same(), which compares stored forms and first tries a shortcut without
 * conversion. BesideCompanyWrite holds a write to one file together with a transaction on the
 * company's file, where it can check that a person's card is still there.
 */
#include "common/record_edit.h"

#include "common/connections.h"
#include "common/database.h"

#include <QDate>
#include <cmath>
#include <cstring>

namespace velmora {

namespace {
// An empty text and a null both become a null value, so clearing a field that was null does not
// count as a change.
QVariant comparable(const ColumnDef& column, const QVariant& value)
{
    const QVariant v = RowStore::toStored(column, value);
    if (v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty()))
        return QVariant();
    return v;
}

// Whether two values are held alike in the column's own kind: of one type and equal (a number
// bit for bit), or both empty. Their stored forms are then alike too (toStored takes them alike,
// and refuses neither), so same() need not convert them.
bool heldAlike(const ColumnDef& column, const QVariant& a, const QVariant& b)
{
    // False here means only "not settled": an int 5 and a 64-bit 5 differ in type and go on to the
    // converted comparison in same().
    if (a.metaType() != b.metaType() || a.isNull() != b.isNull())
        return false;
    if (a.isNull())
        return true;
    const bool number = column.type == ColumnType::Integer || column.type == ColumnType::Money || column.type == ColumnType::Real;
    switch (a.typeId()) {
    case QMetaType::Double:
        // 0.0 and -0.0 differ in their bits, and a NaN is refused even with equal bits; both cases
        // are left to the conversion.
        return number && std::memcmp(a.constData(), b.constData(), sizeof(double)) == 0
            && !std::isnan(*static_cast<const double*>(a.constData()));
    case QMetaType::LongLong:
        return number && *static_cast<const qint64*>(a.constData()) == *static_cast<const qint64*>(b.constData());
    case QMetaType::Int:
        return number && *static_cast<const int*>(a.constData()) == *static_cast<const int*>(b.constData());
    case QMetaType::QString:
        return (column.type == ColumnType::Text || column.type == ColumnType::Flag)
            && *static_cast<const QString*>(a.constData()) == *static_cast<const QString*>(b.constData());
    case QMetaType::QDate:
        return column.type == ColumnType::Date
            && *static_cast<const QDate*>(a.constData()) == *static_cast<const QDate*>(b.constData());
    default:
        return false;
    }
}

bool same(const ColumnDef& column, const QVariant& a, const QVariant& b)
{
    if (heldAlike(column, a, b))
        return true;
    const QVariant x = comparable(column, a);
    const QVariant y = comparable(column, b);
    // An empty value equals only another empty one.
    if (x.isNull() || y.isNull())
        return x.isNull() && y.isNull();
    return x == y;
}
} // namespace

namespace {
// Whether a value held in a row is of the column's own kind, where two such values held alike
// are the same in the file (heldAlike's kinds).
bool alikeKind(const ColumnDef& column, const QVariant& v)
{
    // A kind not listed, such as a plain int, is not lost: changedColumns then asks same().
    switch (typeOf(v)) {
    case QMetaType::UnknownType: return true; // both empty
    case QMetaType::Double:
        return (column.type == ColumnType::Integer || column.type == ColumnType::Money || column.type == ColumnType::Real)
            && !std::isnan(*static_cast<const double*>(v.constData()));
    case QMetaType::LongLong: return column.type == ColumnType::Integer || column.type == ColumnType::Money || column.type == ColumnType::Real;
    case QMetaType::QString: return column.type == ColumnType::Text || column.type == ColumnType::Flag;
    case QMetaType::QDate: return column.type == ColumnType::Date;
    default: return false;
    }
}

// Whether a row's columns are the table's, in its order: its column i is the table's column i.
bool placedAs(const TableDef& table, const RowColumns* columns)
{
    // The size is compared first, so the loop can take names by place without running past either
    // list.
    if (!columns || columns->size() != int(table.columns.size()))
        return false;
    for (int i = 0; i < columns->size(); ++i)
        if (columns->name(i) != table.columns[size_t(i)].name)
            return false;
    return true;
}
} // namespace

QStringList changedColumns(const TableDef& table, const Row& loaded, const Row& current)
{
    QStringList out;
    // Two rows of the table's own columns (as a store reads and makes them) are compared by place.
    if (loaded.others().empty() && current.others().empty() && placedAs(table, loaded.columns())
        && (current.columns() == loaded.columns() || placedAs(table, current.columns()))) {
        for (int i = 0; i < int(table.columns.size()); ++i) {
            const ColumnDef& c = table.columns[size_t(i)];
            // The key names the record and is not an edit. A column the current row does not carry
            // counts as untouched, not as cleared.
            if (c.primaryKey || !current.hasAt(i))
                continue;
            const QVariant was = loaded.at(i);
            // Held alike in the column's own kind (a number, a whole number, a text, a date): the same.
            if (current.holdsAt(i, was) && alikeKind(c, was))
                continue;
            if (!same(c, was, current.at(i)))
                out << c.name;
        }
        return out;
    }
    // The same rules by name, for rows with further columns or another order.
    for (const ColumnDef& c : table.columns) {
        if (c.primaryKey || !current.has(c.name))
            continue;
        if (!same(c, loaded.value(c.name), current.value(c.name)))
            out << c.name;
    }
    return out;
}

// Looks only at the columns given; a name the table does not have is skipped.
QStringList changedSince(const TableDef& table, const Row& loaded, const Row& stored, const QStringList& columns)
{
    QStringList out;
    for (const QString& name : columns) {
        const ColumnDef* c = table.column(name);
        if (c && !same(*c, loaded.value(c->name), stored.value(c->name)))
            out << c->name;
    }
    return out;
}

LoadedSave saveLoadedRecord(RowStore& store, const Row& loaded, const Row& current,
                            const std::function<void(const Row& stored)>& beforeWrite)
{
    const TableDef& table = store.table();
    const QString key = store.keyColumn().name;
    LoadedSave result;
    Transaction tx(store.db()); // a writer from the start: the row read stays true until commit
    const std::optional<Row> stored = store.load(current.value(key));
    // This and the other returns before commit() leave the transaction uncommitted.
    if (!stored) {
        result.outcome = LoadedSave::Outcome::NotFound;
        return result;
    }
    const QStringList changed = changedColumns(table, loaded, current);
    if (changed.isEmpty())
        return result; // Unchanged
    // Only the user's own columns are checked. If the user changed the phone and someone else the
    // address, the save goes on; if both changed the phone, it stops here.
    if (const QStringList meanwhile = changedSince(table, loaded, *stored, changed); !meanwhile.isEmpty()) {
        result.outcome = LoadedSave::Outcome::ChangedMeanwhile;
        result.columns = meanwhile;
        return result;
    }
    // Runs after all checks and inside the transaction, with the row as it stands before the
    // update. If it throws, nothing is committed.
    if (beforeWrite)
        beforeWrite(*stored);
    // Only the key and the changed columns are handed to the update, so values others wrote in the
    // remaining columns are not replaced by older ones.
    Row values{{key, current.value(key)}};
    for (const QString& c : changed)
        values.set(c, current.value(c));
    if (!store.update(values)) {
        result.outcome = LoadedSave::Outcome::NotFound;
        return result;
    }
    tx.commit();
    // Set after commit(), so Written is not reported when the commit throws.
    result.outcome = LoadedSave::Outcome::Written;
    result.columns = changed;
    return result;
}

QString changedMeanwhileMessage(const QStringList& fieldNames)
{
    return QStringLiteral("Siz kaydı açtıktan sonra başka bir kullanıcı/program şu alanları değiştirdi: %1.\n\r"
                          "Değişiklikleriniz kaydedilmedi. Kaydı yeniden açıp değişikliklerinizi tekrar yapın.")
        .arg(fieldNames.join(QStringLiteral(", ")));
}

QString personGoneMessage(const QString& code, const QString& name)
{
    // Code "12" and name " A " give "12 A"; a blank name leaves the code alone, without a trailing
    // space.
    const QString who = name.trimmed().isEmpty() ? code : code + QLatin1Char(' ') + name.trimmed();
    return QStringLiteral("%1 kodlu personelin kartı artık dosyada yok (başka bir kullanıcı/program silmiş); "
                          "kayıt yapılmadı.").arg(who);
}

// An empty result means no refusal. That is also the result for a blank code and for a database
// whose kind is unknown or has no "pers" table, as nothing can be looked up there.
QString personGoneRefusal(const QSqlDatabase& db, const QString& code, const QString& name)
{
    if (code.trimmed().isEmpty())
        return {};
    const std::optional<DbKind> kind = databaseKind(db);
    if (!kind || !SchemaRegistry::instance().find(*kind, QStringLiteral("pers")))
        return {};
    if (RowStore(db, QStringLiteral("pers")).exists(Where(QStringLiteral("pkod"), code)))
        return {};
    return personGoneMessage(code, name);
}

namespace {
QSqlDatabase openOrNone(const QSqlDatabase& db) { return db.isValid() && db.isOpen() ? db : QSqlDatabase(); }
} // namespace

// An open company database given by the caller is used; otherwise the one belonging to the file is
// looked for, and there may be none.
BesideCompanyWrite::BesideCompanyWrite(const QSqlDatabase& file, const QSqlDatabase& company)
    : m_company(openOrNone(company).isValid() ? company : companyOf(file))
{
    // The company's transaction begins first and is held to the end, so a card found by personGone
    // stays true while the file is written.
    if (m_company.isValid())
        m_companyWrite = std::make_unique<Transaction>(m_company);
    m_write = std::make_unique<Transaction>(file);
}

BesideCompanyWrite::~BesideCompanyWrite()
{
    // The file's transaction ends before the company's, the reverse of how they began.
    m_write.reset();
    m_companyWrite.reset();
}

QString BesideCompanyWrite::personGone(const QString& code, const QString& name) const
{
    return m_company.isValid() ? personGoneRefusal(m_company, code, name) : QString();
}

void BesideCompanyWrite::commit()
{
    // The file goes first: if its commit throws, the company's is not committed either.
    m_write->commit();
    if (m_companyWrite)
        m_companyWrite->commit();
}

// The file is known by its connection name. Only the Leave and TimeClock connections lead to the
// company's database, and only while that is open; otherwise the result is an invalid database.
QSqlDatabase BesideCompanyWrite::companyOf(const QSqlDatabase& file)
{
    for (Conn c : {Conn::Leave, Conn::TimeClock})
        if (file.connectionName() == connectionName(c) && connections().isOpen(Conn::Company))
            return connections().db(Conn::Company);
    return {};
}

} // namespace velmora
