#pragma once
#include "personnel/personnel_saver.h"

#include <QList>
#include <QWidget>
#include <functional>

class QPushButton;
class QTableWidget;

namespace velmora {

// The card's second page "Personel Hızlı Giriş": the editable grid `hizligir` over the persons
// of the card's order. Leaving a changed row posts it through PersonnelSaver, so the
// before-post rules run for every row changed here.
class QuickEntryPage : public QWidget {
    Q_OBJECT
public:
    QuickEntryPage(std::function<PersonnelSaver()> saver, QWidget* parent);

    // Shows the persons, in this order.
    void load(const QList<int>& pids);
    // Posts the row last changed (leaving the page). False when its post was refused.
    bool postPending();
    // "Kodu Değiştir": the code column becomes editable.
    void unlockCodes();

    QPushButton* detail = nullptr; // "Detaylı Giriş"
    QPushButton* close = nullptr;  // "Kapat"

private:
    bool postRow(int gridRow);

    std::function<PersonnelSaver()> m_saver;
    QTableWidget* m_grid = nullptr;
    QList<int> m_pids;
    QList<int> m_dirty;
    int m_row = -1;
    bool m_loading = false;
    bool m_codesUnlocked = false;
};

// The grid's columns, in order, and how a cell shows and reads a value.
const QStringList& quickEntryColumns();
QString quickCellText(const PersonRow& row, const QString& column);
QVariant quickCellValue(const QString& column, const QString& text);

} // namespace velmora
