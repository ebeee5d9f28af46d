#pragma once
#include "common/row_store.h"

#include <QSqlDatabase>
#include <vector>

namespace velmora {

// The scanned documents of `evraklar`: one picture per row, owned by a person's code.
class DocumentStore {
public:
    explicit DocumentStore(QSqlDatabase db);

    // The person's documents in the order they were added.
    std::vector<Row> documentsOf(const QString& pkod) const;
    // Posts a document of the person (its `pkod` is set first); returns its `kid`.
    qint64 save(Row& document, const QString& pkod);
    bool remove(qint64 kid);

private:
    RowStore m_store;
};

} // namespace velmora
