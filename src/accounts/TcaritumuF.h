#pragma once
#include "accounts/account_queries.h"
#include "common/loaded_rows.h"

#include <QSqlDatabase>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTableWidget;

namespace velmora {
class EditedRecord;
}

namespace velmora::accounts {

// The bulk window `caritumuF`: the movements of every person or of one, corrected in the
// grid, completed, deleted, printed and exported.
class TcaritumuF : public QWidget {
    Q_OBJECT
public:
    explicit TcaritumuF(QSqlDatabase db, QWidget* parent = nullptr);

    // "Toplu Değiştir/Sil/Yazdır" of the accounts window: every person, every kind, month and year.
    void openAll();
    // The pop-up of the movement list: this person's movements, on this movement.
    void openOnPerson(const QString& code, qint64 bid);
    // "İşyeri/Bölüm/Görev Ayarla": the working month's movements (the bulk filter stays there).
    std::vector<Row> showMonth(const QString& month, int year);

    // "Göster": the filter from the boxes, the view and its totals again.
    void Goster();
    // "Kayıt Sil" over the shown movements by the chosen radio button.
    void KayitSil();
    // "Eksik Olan Ay ve Yılları Tamamla" / "Eksik Olan Türleri Tamamla".
    void AyYilTamamla();
    void TurTamamla();
    void Yazdir();
    void ExceleAktar();
    // Double-click and "Bu Personelin Hareketlerine Bak": only the current person.
    void personOnly();

    // The kind lists (TurAyarla): the filter combo with "Hepsi", the fill combo and the grid's pick list without.
    void setKinds(const QStringList& kinds);
    void fillYearAndMonths(int year);

    const std::vector<Row>& shown() const { return m_rows; }
    QTableWidget* grid() const { return m_grid; }
    const AccountFilter& filter() const { return m_filter; }

signals:
    // Hidden after a cell was edited: the accounts window refreshes.
    void editedAndHidden();

protected:
    void hideEvent(QHideEvent* e) override;

private:
    void reload();
    void ToplamAl();
    void cellEdited(int row, int column);
    void guarded(const std::function<void()>& step);
    // The grid's caption of a movement column (its name when the grid does not show it).
    QString captionOf(const QString& column) const;

    QSqlDatabase m_db;
    AccountFilter m_filter;
    EditedRecord* m_record = nullptr;
    std::vector<Row> m_rows;
    // What the file held for each shown movement at the load (and after each save of it).
    LoadedRows m_loaded{perscariTable()};
    QStringList m_kinds;
    bool m_edited = false;
    bool m_filling = false;
    QCheckBox* m_allPersons;
    QCheckBox* m_dates;
    QDateEdit* m_first;
    QDateEdit* m_last;
    QComboBox* m_year;
    QComboBox* m_kindFilter;
    QComboBox* m_monthFilter;
    QRadioButton* m_deleteAll;
    QRadioButton* m_deleteDebits;
    QRadioButton* m_deleteCredits;
    QComboBox* m_fillMonth;
    QComboBox* m_fillKind;
    QLabel* m_name;
    QLineEdit* m_debit;
    QLineEdit* m_credit;
    QLineEdit* m_balance;
    QTableWidget* m_grid;
};

} // namespace velmora::accounts
