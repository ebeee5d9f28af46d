#pragma once
#include "personnel/personnel_saver.h"
#include "personnel/profession.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;
class QTableWidget;

namespace velmora {
class FrozenColumns;
}

namespace velmora {

// The card's second page "Personel Hızlı Giriş": the editable grid `hizligir` over the persons
// of the card's order. Leaving a changed row posts it through PersonnelSaver, so the
// before-post rules run for every row changed here.
class QuickEntryPage : public QWidget {
    Q_OBJECT
public:
    QuickEntryPage(std::function<PersonnelSaver()> saver, QWidget* parent);

    // Shows the persons, in this order, and a last empty row where a new person is typed
    // (posted as a new person through PersonnelSaver, numbered and coded like the card's).
    // The pick lists of the workplace, department and duty columns are read from `db`.
    void load(const QList<int>& pids, const QSqlDatabase& db = {});
    // Posts the row last changed (leaving the page). False when its post was refused.
    bool postPending();
    // Drops the rows and their pending changes unposted (another company was opened).
    void clear();
    // "Kodu Değiştir": the code column becomes editable.
    void unlockCodes();
    // The professions a typed profession code or name is looked up in.
    void setProfessions(std::function<QList<Profession>()> professions) { m_professions = std::move(professions); }

    QPushButton* detail = nullptr; // "Detaylı Giriş"
    QPushButton* close = nullptr;  // "Kapat"

    // Emitted after a new person was posted from the grid.
signals:
    void personAdded(int pid);

private:
    bool postRow(int gridRow);
    // The strip's name, surname, hiring and exit date of the grid's row.
    void showStrip(int row);
    void setPickLists(const QSqlDatabase& db);
    // A profession code or name typed into a cell: the row's two name one profession.
    void professionTyped(int row, int column);

    // The column titles as the working settings name them (the extra wage's user name).
    QStringList titles() const;

    std::function<PersonnelSaver()> m_saver;
    std::function<QList<Profession>()> m_professions;
    QTableWidget* m_grid = nullptr;
    FrozenColumns* m_frozen = nullptr;
    QList<int> m_pids;
    // Each person's row as the grid loaded it (and as each post left it), by pid.
    QHash<int, Row> m_loadedRows;
    QSqlDatabase m_db;
    QList<int> m_dirty;
    int m_row = -1;
    bool m_loading = false;
    bool m_codesUnlocked = false;
    QList<std::pair<QString, QLabel*>> m_strip;  // column, label
};

// The grid's columns, in order, and how a cell shows and reads a value. Amount cells must
// hold an amount in the Turkish form (isMoneyText); quickCellValue reads it by StrToMoney.
const QStringList& quickEntryColumns();
QString quickCellText(const PersonRow& row, const QString& column);
QVariant quickCellValue(const QString& column, const QString& text);
bool isQuickAmountColumn(const QString& column);
// The fixed pick list of a column (the stored values); empty for a free column.
QStringList quickPickList(const QString& column);

} // namespace velmora
