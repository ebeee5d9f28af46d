#pragma once
#include "accounts/perscari_table.h"
#include "common/row_store.h"

#include <QSqlDatabase>
#include <vector>

namespace velmora::accounts {

// The one writer of `perscari` for the windows and the posting routine: every movement is
// stored through it, so the year rule runs on every write and every value is bound.
class AccountStore {
public:
    explicit AccountStore(const QSqlDatabase& db);

    RowStore& rows() { return m_rows; }
    const RowStore& rows() const { return m_rows; }
    QSqlDatabase db() const { return m_rows.db(); }

    // A six-character `bordro_ay` without a year gives `bordroyil` from its first four
    // characters; a year the writer set stays; any other month leaves the year empty.
    static void completeYear(Row& row);

    std::optional<Row> load(qint64 bid) const { return m_rows.load(bid); }
    // Appends the movement (the year rule applied) and returns its `bid`.
    qint64 insert(Row row);
    // Writes the row's fields into the movement of its `bid`; the year rule sees the stored
    // row with the changes. False when there is no such movement.
    bool update(const Row& changes);
    // The same when the caller holds the stored row already (the posting routine).
    bool update(const Row& changes, const Row& stored);
    bool remove(qint64 bid);

    // Bulk window steps over the movements shown (as the window loaded them), each in one
    // transaction: a failure leaves the table as it was and throws DbError. Each step reads
    // the movements inside its transaction, so another copy's change since the load is never
    // undone.
    enum class DeleteMode { All, Debits, Credits };
    // A movement the window would delete that another copy changed since the load.
    struct ChangedMovement {
        Row shown;           // as the window loaded it
        QStringList columns; // the columns the file holds otherwise now
    };
    // Deletes the shown movements of the mode; one deleted meanwhile is passed over. When
    // another copy changed one of them since the load, nothing is deleted, those movements are
    // put into `changed` and -1 is returned.
    int removeShown(const std::vector<Row>& shown, DeleteMode mode, std::vector<ChangedMovement>* changed = nullptr);
    // "Eksik Olan Ay ve Yılları Tamamla": only movements without a year in the file. A
    // six-character month gives that month and its year; "Hepsi" takes them from the
    // movement's date (a movement without a date is left alone); anything else does nothing.
    // Returns how many changed.
    int fillMissingMonths(const std::vector<Row>& shown, const QString& monthChoice);
    // "Eksik Olan Türleri Tamamla": the kind on every shown movement the file holds without one.
    int fillMissingKinds(const std::vector<Row>& shown, const QString& kind);
    // "İşyeri/Bölüm/Görev Ayarla": the workplace, department and duty of each movement from
    // its person's record (`pers`), where they differ. Returns how many changed.
    int refreshPlaces(const std::vector<Row>& movements);

private:
    RowStore m_rows;
};

} // namespace velmora::accounts
