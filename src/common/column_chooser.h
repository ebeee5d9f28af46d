#pragma once
#include <QDialog>

class QListWidget;
class QTableView;

namespace velmora {

// The column chooser of a grid ("Gösterilecek Kolonları Seç"): one tick per column, by its
// title, ticked when shown. "&Tamam" shows the ticked columns and hides the others; with no
// column ticked it says "En az bir kolon seçilmelidir" and stays open.
class ColumnChooser : public QDialog {
    Q_OBJECT
public:
    explicit ColumnChooser(QTableView* grid, QWidget* parent = nullptr);

    QListWidget* list() const { return m_list; }
    // "&Tamam": true when the columns were applied and the dialog closed.
    bool apply();

private:
    QTableView* m_grid;
    QListWidget* m_list;
};

} // namespace velmora
