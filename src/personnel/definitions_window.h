#pragma once
#include "personnel/department.h"

#include <QSqlDatabase>
#include <QWidget>

class QLabel;
class QLineEdit;
class QSqlQueryModel;
class QTableView;

namespace velmora {

class EditedRecord;

// The window of a plain name list (departments, duties): a name and a description box, the
// hidden key of the row being corrected, and the list below.
class NameListWindow : public QWidget {
    Q_OBJECT
public:
    NameListWindow(QSqlDatabase db, const NameListKind& kind, const QString& nameLabel, const QString& gridName,
                   QWidget* parent = nullptr);

    // The list's title above the boxes ("BÖLÜMLER").
    void setHeading(const QString& text);
    QString heading() const;

    // Opens (refreshes) the list.
    void refresh();
    // "Düzelt", "Yeni Ekle", "Sakla", "Satır Sil".
    void Duzelt();
    void YeniEkle();
    void Sakla();
    void SatirSil();
    QTableView* grid() const { return m_grid; }
    // The row of a key shown for correcting, as "Düzelt" on it does.
    void openRow(int key);

private:
    NameListStore m_store;
    QSqlDatabase m_db;
    QLabel* m_heading = nullptr;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_description = nullptr;
    QLineEdit* m_key = nullptr;
    QTableView* m_grid = nullptr;
    QSqlQueryModel* m_model = nullptr;
    EditedRecord* m_record = nullptr;
};

inline constexpr const char* kMsgDeleteRow =
    "Satırı silmek istediğinizden eminmisiniz?\n\rBu veriye tekrar ulaşmanız mümkün olmayacaktır!";

} // namespace velmora
