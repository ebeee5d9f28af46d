#pragma once
#include "accounts/account_queries.h"

#include <QSqlDatabase>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTableWidget;

namespace velmora::accounts {

class TcarihareketF;
class TcaritumuF;
class TturuF;

// The accounts window `perscariF`: the balance list or the per-kind pivot on the left, the
// selected person's months and movements on the right.
class TperscariF : public QWidget {
    Q_OBJECT
public:
    explicit TperscariF(QSqlDatabase db, QWidget* parent = nullptr);

    // The windows it opens (made after it at start-up).
    void attach(TcarihareketF* movement, TcaritumuF* bulk, TturuF* kinds);

    // The refresh of the view ticked ("Yenile", the view buttons, the task-bar item).
    void refresh();
    void Genel();
    void IslemTurlu();
    // The movement panel for the list's current person.
    void rebuildMovements();
    // "Ara": the next person whose name holds the text of the search box.
    void Ara();

    // Movement actions.
    void BorcAlacakEkle();
    void IslemiDuzelt();
    void SatirSil();
    void TopluDegistir();            // every person
    void TopluDegistirKisi();        // the movement list's person
    void IsyeriBolumGorevAyarla();
    // Double-click on a monthly row: that month's movements.
    void showMonth(int monthlyRow);

    // Prints and workbooks.
    void BakiyeYazdir();
    void HareketYazdir();
    void ListeExcel();
    void HareketExcel();

    // Kind filter (TurAyarla), year and month lists (login).
    void setKinds(const QStringList& kinds);
    void fillYearAndMonths(int year);

    QTableWidget* listGrid() const { return m_list; }
    QTableWidget* monthGrid() const { return m_months; }
    QTableWidget* movementGrid() const { return m_moves; }
    const std::vector<BalanceRow>& balances() const { return m_balances; }
    const std::vector<Movement>& movements() const { return m_movements; }
    QString balanceTitle() const { return m_balanceTitle; }
    QString currentCode() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    AccountFilter listFilter() const;
    AccountFilter movementFilter() const;
    // The months the movements shown are of, as their files are named.
    QString movementPeriod() const;
    // The period of the balances or totals shown, as their files are named.
    QString listPeriod() const;
    void fillList(const QStringList& titles, const std::vector<QStringList>& rows, const QList<int>& amountColumns);
    void showTotals(const Totals& t, QLineEdit* d, QLineEdit* c, QLineEdit* b);
    QString headerText() const;

    QSqlDatabase m_db;
    TcarihareketF* m_movementWindow = nullptr;
    TcaritumuF* m_bulk = nullptr;
    TturuF* m_kinds = nullptr;
    std::vector<BalanceRow> m_balances;
    Pivot m_pivot;
    std::vector<MonthTotal> m_monthTotals;
    std::vector<Movement> m_movements;
    QString m_balanceTitle = QStringLiteral("PERSONEL HESAP BAKİYELERİ");
    QString m_listPeriod; // the period of the list shown (filterPeriodText)

    QLabel* m_header;
    QRadioButton* m_general;
    QRadioButton* m_perKind;
    QComboBox* m_month;
    QComboBox* m_year;
    QLineEdit* m_search;
    QLineEdit* m_debit;
    QLineEdit* m_credit;
    QLineEdit* m_balance;
    QCheckBox* m_restrictWorkplace;
    QComboBox* m_workplace;
    QCheckBox* m_restrictDepartment;
    QComboBox* m_department;
    QCheckBox* m_hideZero;
    QCheckBox* m_byCode;
    QTableWidget* m_list;
    QCheckBox* m_restrictDates;
    QDateEdit* m_first;
    QDateEdit* m_last;
    QComboBox* m_kind;
    QComboBox* m_moveMonth;
    QCheckBox* m_byDate;
    QLabel* m_person;
    QTableWidget* m_months;
    QTableWidget* m_moves;
    QLineEdit* m_moveDebit;
    QLineEdit* m_moveCredit;
    QLineEdit* m_moveBalance;
};

} // namespace velmora::accounts
