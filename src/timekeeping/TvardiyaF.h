#pragma once
#include "timekeeping/shift_rules.h"

#include <QSqlDatabase>
#include <QWidget>
#include <functional>

class QComboBox;
class QLineEdit;
class QTableWidget;

namespace velmora {
class EditedRecord;
}

namespace velmora::shell {
class PanelStatusBar;
}

namespace velmora::timekeeping {

// Fills the shift lists: the time clock's shift filter and the card's shift combo (items and
// values) with the shift names of the file, or "Standart" alone.
void fillShiftLists(const QSqlDatabase& clockDb, QComboBox* clockFilter, QComboBox* cardCombo);

// The shift window `vardiyaF`: the shifts of the open company and year, their editor, and the
// copy buffer that carries up to five shifts into another company or year.
class TvardiyaF : public QWidget {
    Q_OBJECT
public:
    explicit TvardiyaF(std::function<QSqlDatabase()> clockDb, QWidget* parent = nullptr);

    // The shift lists of the time clock and the card (windows found by their instance names).
    void VardiyaAyarla();
    bool shiftsLoaded() const { return m_loaded; }

    void saatibul();     // "Saat Bul"
    void sakla();        // "Sakla"
    void Yukle();        // pop-up "Değşitir": the grid's current row into the editor
    void Sil();          // pop-up "Sil"
    void copyShifts();   // "Kayıtları Başka Firma/Yıla Eklemek İçin Panoya Kopyala"
    void pasteShifts();  // "Başka Firma/Yıldaki Panoya Kopyalanmış Kayıtları Ekle"
    void Bosalt();
    void refreshGrid();
    shell::PanelStatusBar* statusBar() const { return m_status; }

private:
    ShiftEditor editor() const;
    void showEditor(const ShiftEditor& e);
    qint64 currentKey() const;

    std::function<QSqlDatabase()> m_db;
    bool m_loaded = false;
    EditedRecord* m_record = nullptr;
    QLineEdit *m_name, *m_start, *m_end, *m_meal, *m_worked, *m_decimal;
    QLineEdit *m_halfStart, *m_halfEnd, *m_halfWorked, *m_halfDecimal, *m_key;
    QComboBox *m_rest1, *m_rest2, *m_half;
    QTableWidget* m_grid;
    shell::PanelStatusBar* m_status;
};

} // namespace velmora::timekeeping
