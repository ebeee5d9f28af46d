#pragma once
#include <QList>
#include <QString>

class QAction;
class QTableView;

namespace velmora {

class PersonnelList;

// The look of the program's read-only lists: whole rows, light yellow every other row,
// rows 20 pixels high, and the column chooser behind the top-left corner.
void setupListGrid(QTableView* grid);
// A grid on the shared personnel list (the card's list panel, the list window): the list look,
// and its date columns, stored as ISO text, shown the Turkish way (dd.MM.yyyy).
void setupPersonnelListGrid(QTableView* grid);
// A side grid on the shared personnel list showing the full name only (`adsoyad`), also
// after every reload of the list.
void bindFullNameGrid(PersonnelList& list, QTableView* grid);

// The right-click menu of an editable list: "Satır Sil" (Shift+Del) and "Düzelt" (Shift+Ins),
// for the window to connect.
struct RowActions {
    QAction* remove = nullptr;
    QAction* fix = nullptr;
};
RowActions addRowActions(QTableView* grid);

inline constexpr const char* kColumnChooserTitle = "Gösterilecek Kolonları Seç";
inline constexpr const char* kMsgOneColumnAtLeast = "En az bir kolon seçilmelidir";

// Shows column k when shown[k]; refuses (warning, nothing changed) when no column is left.
bool applyColumnChoice(QTableView* grid, const QList<bool>& shown);
// The chooser dialog over the grid's columns.
void chooseColumns(QTableView* grid);

} // namespace velmora
