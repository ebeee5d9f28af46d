#pragma once
#include "leave/holiday_calendar.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QSpinBox;
class QStandardItemModel;
class QTableView;

namespace velmora::leave {

inline constexpr const char* kMsgYearTaken = "%1 yılı tatil takviminde zaten kayıtlı.";
inline constexpr const char* kMsgDeleteHoliday = "Kaydı silmek istediğinize eminmisiniz?";

// The holiday calendar window `tatiltakvimiF`: one year's rows of `tatil_takvimi` with add,
// change and delete, and "Yıl Ekle" for the fixed holidays of a new year. Stored leaves keep
// their counts; only later splits see a change.
class TtatiltakvimiF : public QWidget {
    Q_OBJECT
public:
    explicit TtatiltakvimiF(HolidayCalendar* calendar, QWidget* parent = nullptr);

    void showYear(int year);
    void addRow();      // "Ekle"
    void changeRow();   // "Değiştir"
    void deleteRow();   // "Sil"
    void addYear();     // "Yıl Ekle"

private:
    Row editorRow() const;
    void loadCurrent();
    qint64 currentId() const;

    HolidayCalendar* m_calendar;
    QSpinBox* m_year = nullptr;
    QTableView* m_grid = nullptr;
    QStandardItemModel* m_rows = nullptr;
    QDateEdit* m_date = nullptr;
    QComboBox* m_kind = nullptr;
    QCheckBox* m_half = nullptr;
    QLineEdit* m_text = nullptr;
};

} // namespace velmora::leave
