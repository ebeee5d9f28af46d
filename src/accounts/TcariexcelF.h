#pragma once
#include "accounts/movement_import.h"

#include <QHash>
#include <QSqlDatabase>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QTableWidget;

namespace velmora::accounts {

// The movement import window `cariexcelF`: a worksheet into the grid, the column map kept in
// `ExcelCariAyar.ini`, and the rows posted to the current accounts.
class TcariexcelF : public QWidget {
    Q_OBJECT
public:
    explicit TcariexcelF(QSqlDatabase db, QWidget* parent = nullptr);

    // The map from and into `ExcelCariAyar.ini`.
    void hafizadanoku();
    bool hafizayayaz();
    ImportSettings settings() const;
    ImportChoices choices() const;

    // "Excel'den Veri Al": a file asked for and loaded.
    void excelButClick();
    // The sheet of a file into the grid (the reader's warnings and refusals shown).
    bool loadFile(const QString& path);
    // "Cari Hesaba Aktar": the map saved, a question, the import and its message.
    void sicilaktarButClick();
    // The import itself.
    MovementImportOutcome CariAktarSakla();

    void setKinds(const QStringList& kinds);
    int gridRows() const;

protected:

private:
    void resetGrid(int rows, int cols);
    void fillMonths(int year);

    QSqlDatabase m_db;
    QHash<QString, QLineEdit*> m_boxes;
    QCheckBox* m_duplicate = nullptr;
    QComboBox* m_kind = nullptr;
    QComboBox* m_currency = nullptr;
    QDateEdit* m_date = nullptr;
    QComboBox* m_month = nullptr;
    QTableWidget* m_grid = nullptr;
    ImportSettings m_shown; // the columns as the file held them when shown, or as last saved
};

} // namespace velmora::accounts
