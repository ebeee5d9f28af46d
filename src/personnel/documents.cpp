/*
 * Reads, saves and deletes document rows through one RowStore, each saved row tied to a person by
 * pkod.
 */
#include "personnel/documents.h"

#include "personnel/pers_schema.h"

namespace velmora {

DocumentStore::DocumentStore(QSqlDatabase db) : m_store(db, pers::documents) {}

std::vector<Row> DocumentStore::documentsOf(const QString& pkod) const
{
    // An empty code gives an empty list without asking the table.
    if (pkod.isEmpty())
        return {};
    return m_store.list(Where{QStringLiteral("pkod"), pkod}, {{QStringLiteral("kid")}});
}

qint64 DocumentStore::save(Row& document, const QString& pkod)
{
    document.set(QStringLiteral("pkod"), pkod);
    return m_store.upsert(document);
}

bool DocumentStore::remove(qint64 kid)
{
    return m_store.remove(kid);
}

} // namespace velmora
