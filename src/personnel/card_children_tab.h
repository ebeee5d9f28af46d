#pragma once
#include "personnel/children.h"

#include <QWidget>
#include <vector>

class QPushButton;
class QTableWidget;

namespace velmora {

class CardFields;

// "Eş ve Çocuk": the spouse, the counters of the children recount and the children's grid
// `cocukGrid` with its buttons. The card answers the buttons.
class ChildrenTab : public QWidget {
    Q_OBJECT
public:
    ChildrenTab(CardFields& fields, QWidget* parent);

    void showChildren(const std::vector<ChildRow>& children);
    // The grid's current row, or the first one; -1 without children.
    int chosen(int count) const;

    QPushButton* add = nullptr;     // "Çocuk Ekle"
    QPushButton* change = nullptr;  // "Kaydı Değiştir"
    QPushButton* remove = nullptr;  // "Kaydı Sil"
    QPushButton* recount = nullptr; // "Hesapla"

private:
    QTableWidget* m_grid = nullptr;
};

} // namespace velmora
