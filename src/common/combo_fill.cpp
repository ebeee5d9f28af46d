/*
 * Fills combo boxes from one column of a database table. The public functions differ only in the
 * table and column names they hand to a shared helper. It reads first, then rebuilds the combo
 * even when the read failed, so old items never remain.
 */
#include "common/combo_fill.h"

#include <QComboBox>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>

namespace velmora {

namespace {

// The column's values in table order; nothing when the table cannot be read.
bool readColumn(const QSqlDatabase& db, const QString& table, const QString& column, QStringList* out)
{
    if (!db.isOpen())
        return false;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // Identifiers cannot be bound as query parameters, so they go into the text; the callers here
    // pass only literals.
    if (!query.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(column, table)))
        return false;
    while (query.next())
        out->append(query.value(0).toString());
    return true;
}

bool fill(QComboBox* combo, const QSqlDatabase& db, bool withAll, const QString& table, const QString& column)
{
    if (!combo)
        return false;
    QStringList names;
    const bool read = readColumn(db, table, column, &names);
    combo->clear();
    if (withAll)
        combo->addItem(QString::fromUtf8(kAllItemsText));
    combo->addItems(names);
    // Adding items to an empty combo selects the first one, so -1 is needed to clear that.
    combo->setCurrentIndex(withAll ? 0 : -1);
    return read;
}

} // namespace

bool fillWorkplaceCombo(QComboBox* combo, const QSqlDatabase& db, bool withAll)
{
    return fill(combo, db, withAll, QStringLiteral("isyeri"), QStringLiteral("anaisyeri"));
}

bool fillDepartmentCombo(QComboBox* combo, const QSqlDatabase& db, bool withAll)
{
    return fill(combo, db, withAll, QStringLiteral("bolum"), QStringLiteral("anabolum"));
}

bool fillDutyCombo(QComboBox* combo, const QSqlDatabase& db, bool withAll)
{
    return fill(combo, db, withAll, QStringLiteral("gorev"), QStringLiteral("gorev"));
}

} // namespace velmora
