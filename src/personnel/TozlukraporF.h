#pragma once
#include "personnel/personnel_list.h"
#include "personnel/picker.h"

#include <QSqlDatabase>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace velmora {

// The personnel list window `ozlukraporF`: holds the one shared personnel list, searches and
// filters it, and hands a picked person to the window that asked for one.
class TozlukraporF : public QWidget {
    Q_OBJECT
public:
    explicit TozlukraporF(QSqlDatabase db, QWidget* parent = nullptr);

    PersonnelList& list() { return m_list; }
    PersonnelPicker& picker() { return m_picker; }

    // A window that needs a person: it names itself and says where the pick goes; the list
    // is rebuilt (or left as it is) and this window shown.
    void askForPerson(const QString& mode, PersonnelPicker::Route route, bool rebuild = true);

    // The filter boxes as they stand.
    ListFilters filters() const;
    void YenidenRaporla();
    void ComboDoldur();
    // "Ara" and "Yeni".
    void Ara();
    void Yeni();
    // "Seç" (or a double click): the current person to the waiting window.
    void Sec();
    // "Detaylı Giriş" and "Hızlı Giriş": the card on its full-entry or quick-entry page.
    void openCard(bool quickEntry);
    // The leaver boxes ("İşten Çıkanları Gösterme", "Sadece İşten Çıkanları Göster") set from
    // the card; the list is not rebuilt here.
    void setLeaverFilter(bool hideLeavers, bool onlyLeavers);
    // Unticks the workplace and department "Kısıtla" boxes; the list is not rebuilt here.
    void clearRestrictions();

protected:
    void hideEvent(QHideEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildUi();
    void applyColumns();
    void showCurrent();
    void leaverBoxClicked();

    PersonnelList m_list;
    PersonnelPicker m_picker;
    QSqlDatabase m_db;
    QTableView* m_grid = nullptr;
    QComboBox* m_columns[3] = {};
    QLineEdit* m_words[3] = {};
    QComboBox* m_fieldNames = nullptr;
    QCheckBox* m_hideLeavers = nullptr;
    QCheckBox* m_onlyLeavers = nullptr;
    QCheckBox* m_lockNames = nullptr;
    QCheckBox* m_restrictWorkplace = nullptr;
    QCheckBox* m_restrictDepartment = nullptr;
    QComboBox* m_workplace = nullptr;
    QComboBox* m_department = nullptr;
    QLabel* m_name = nullptr;
    QLabel* m_surname = nullptr;
    QLabel* m_hired = nullptr;
    QLabel* m_left = nullptr;
    QLabel* m_photo = nullptr;
    QList<bool> m_shown;
};

// A key typed into a search word: a letter at the start of the box or after a blank becomes
// its Turkish capital (i -> İ, ı -> I); anything else is kept.
QString searchKeyText(const QString& key, const QString& textBeforeCaret);

} // namespace velmora
