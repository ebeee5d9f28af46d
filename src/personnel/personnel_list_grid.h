#pragma once
#include <QList>
#include <QString>

class QTableView;

namespace velmora {

// The look of the program's read-only lists: whole rows, light yellow every other row,
// rows 20 pixels high, and the column chooser behind the top-left corner.
void setupListGrid(QTableView* grid);

inline constexpr const char* kColumnChooserTitle = "Gösterilecek Kolonları Seç";
inline constexpr const char* kMsgOneColumnAtLeast = "En az bir kolon seçilmelidir";

// Shows column k when shown[k]; refuses (warning, nothing changed) when no column is left.
bool applyColumnChoice(QTableView* grid, const QList<bool>& shown);
// The chooser dialog over the grid's columns.
void chooseColumns(QTableView* grid);

} // namespace velmora
