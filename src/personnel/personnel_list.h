#pragma once
#include "common/working_period.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QVariantList>
#include <functional>
#include <optional>

class QAbstractItemView;
class QItemSelectionModel;
class QSqlQueryModel;

namespace velmora {

// A column of the list's grid: the `pers` field, its title and whether it starts hidden.
struct ListColumn {
    QString field = {};
    QString title = {};
    bool hidden = false;
    bool isDate = false;
};
// The grid columns in order. The list's model has these columns first, in this order, then
// the other columns of `pers` (the photo left out: it is read per person) and `adsoyad` last.
const QList<ListColumn>& personnelListColumns();
// The title shown for a field (its own title, else the field's caption); the name itself when unknown.
QString personnelFieldTitle(const QString& field);

// Who counts as a leaver, for every list of the program: a person whose exit date lies before
// the first day of the working month. One who left on its first day still shows.
QDate leaverCutoff(const WorkingPeriod& period);

// The list window's filter boxes.
struct ListFilters {
    bool hideLeavers = true;  // CheckBox1 "İşten Çıkanları Gösterme"
    bool onlyLeavers = false; // CheckBox2 "Sadece İşten Çıkanları Göster"
    bool restrictWorkplace = false;
    QString workplace = {};        // `isyeri` = this when restricted
    bool restrictDepartment = false;
    QString department = {};       // `calistigi_bolum` = this when restricted
};

// One row of the search: a field from the column list and the typed text.
struct SearchRow {
    QString field = {};
    QString text = {};
};

// A statement with its bound values.
struct SqlText {
    QString sql = {};
    QVariantList values = {};
};

// The statements behind the list. Field names are checked against the column list (an unknown
// sort field falls back to `adi`, an unknown search field is skipped); every typed value is bound.
SqlText listRebuildSql(const ListFilters& filters, const QDate& cutoff, const QString& sortField, bool descending);
SqlText listSearchSql(const QList<SearchRow>& rows);
// A caller's own selection: every person (or, with a cutoff, those who had not left before it)
// ordered by one field.
SqlText listOrderedSql(const QString& orderField, bool descending, std::optional<QDate> cutoff);

// The rest-day field, searched by equality and written capitalised.
inline const QString kRestDayField = QStringLiteral("izinlioldugugun");

// The one personnel list of the program (`ozlukraporF.ffQuery1`). Every window that shows
// it binds its grid here, so all of them show the same rows and the same current row.
class PersonnelList : public QObject {
    Q_OBJECT
public:
    explicit PersonnelList(QSqlDatabase db, QObject* parent = nullptr);

    QSqlQueryModel* model() const { return m_model; }
    QItemSelectionModel* selection() const { return m_selection; }
    // Shows the list in a grid: the grid takes the list's model and its current row. A person
    // the clerk picks in the grid (a click, a key) becomes the session's chosen person.
    void bind(QAbstractItemView* view);
    // Runs `step` each time the clerk moves the current row in `view` (a grid bound to this
    // list), by a click or a key; not when the rows are replaced (the first row a rebuild
    // shows is nobody's pick).
    void onPicked(QAbstractItemView* view, std::function<void(int row)> step);
    // The model column of a field; -1 when the list has no such column.
    int column(const QString& field) const;

    // The date before which leavers are hidden; follows the session's working month.
    QDate cutoff() const { return m_cutoff; }
    void setCutoff(const QDate& d) { m_cutoff = d; }

    QString sortField() const { return m_sortField; }
    bool descending() const { return m_descending; }

    // YenidenRaporla: the list again from the filters and the stored order; the order is kept.
    void rebuild(const ListFilters& filters);
    // A title click: the list sorted by that field; the same field again reverses the order.
    void sortBy(const QString& field, const ListFilters& filters);
    // "Ara": the persons matching every filled row; rewrites a rest-day text capitalised in `rows`.
    // Leaves the stored order alone.
    void search(QList<SearchRow>& rows);
    // A window's own selection (the task bars' "by name" lists).
    void showOrdered(const QString& orderField, bool descending = false, std::optional<QDate> cutoff = std::nullopt);
    // Empties the list (the company's datasets are closed).
    void close();
    bool isOpen() const { return m_open; }

    int rowCount() const;
    int currentRow() const;
    void setCurrentRow(int row);
    // Moves to the person with this `pid`; false when the list does not hold it.
    bool locate(int pid);
    QSqlRecord record(int row) const;
    QSqlRecord currentRecord() const { return record(currentRow()); }
    QVariant currentValue(const QString& field) const { return currentRecord().value(field); }
    // The photo of a person, read when it is shown.
    QByteArray photo(int pid) const;

signals:
    // The rows were replaced (rebuild, search, a caller's selection, close).
    void reloaded();
    void currentRowChanged(int row);

private:
    void load(const SqlText& statement);

    QSqlDatabase m_db;
    QSqlQueryModel* m_model;
    QItemSelectionModel* m_selection;
    QDate m_cutoff;
    QString m_sortField;
    bool m_descending = false;
    bool m_open = false;
    bool m_loading = false; // the rows are being replaced
};

} // namespace velmora
