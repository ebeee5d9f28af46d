#pragma once
#include <QModelIndex>

class QAbstractItemModel;

namespace velmora {

// Fetches every row a model can still bring under `parent` (an SQL query model brings its rows
// in batches). Stops as soon as a fetch adds no row: a model that keeps saying it can fetch
// more while bringing nothing (an SQL model whose query never ran, or failed) ends the loop
// instead of holding the program in it. Every loop that pulls the rest of a model's rows goes
// through here. Returns the row count reached.
int fetchAllRows(QAbstractItemModel& model, const QModelIndex& parent = QModelIndex());

} // namespace velmora
