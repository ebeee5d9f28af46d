#pragma once
#include "common/row_store.h"

namespace velmora {

// One `pers` row from the card to the file: the row layer's Row (dates as QDate, amounts as
// double, whole numbers as qint64, texts and flags as QString), with the person's key and code
// at hand. The same form is loaded, edited, checked and stored; every writer of `pers` hands
// it to PersonnelSaver.
class PersonRow : public Row {
public:
    PersonRow() = default;
    PersonRow(const Row& row) : Row(row) {}

    int pid() const { return int(integer(QStringLiteral("pid"))); }
    QString pkod() const { return text(QStringLiteral("pkod")); }
};

} // namespace velmora
