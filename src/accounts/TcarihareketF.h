#pragma once
#include "accounts/manual_movement.h"

#include <QSqlDatabase>
#include <QWidget>

class QComboBox;
class QDateEdit;
class QLineEdit;

namespace velmora {
class AmountEdit;
class EditedRecord;
class TozlukraporF;
} // namespace velmora

namespace velmora::accounts {

// The movement window `carihareketF`: one manual movement entered or corrected by hand.
class TcarihareketF : public QWidget {
    Q_OBJECT
public:
    explicit TcarihareketF(QSqlDatabase db, QWidget* parent = nullptr);

    // The personnel list window whose picker "CARİ GETİR" uses.
    void setPersonList(TozlukraporF* list) { m_personList = list; }

    // "Yeni Hareket": today's date, both amounts, the description and the movement number cleared.
    void Yeni();
    // A person picked (the picker, or the accounts window's current person): code, name and
    // the account pick carry-over.
    void setPerson(const PersonPick& p);
    // "İşlemi Düzelt": every control from a stored movement.
    void showMovement(const Row& movement);
    // "Sakla"; the saved movement's number stays in "Kayıt". Returns it, nullopt when nothing was written.
    std::optional<qint64> Sakla();
    // "CARİ GETİR": the personnel list by first name, waiting for a pick.
    void pickPerson();
    // The twelve months of the working year.
    void fillMonths(int year);

    QString carriedWorkplace() const { return m_workplace; }
    QString carriedDepartment() const { return m_department; }

signals:
    void saved(qint64 bid);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void codeTyped(const QString& code);
    // Another company or year: the movement and the person are forgotten.
    void forget();

    QSqlDatabase m_db;
    TozlukraporF* m_personList = nullptr;
    QLineEdit* m_bid;
    QLineEdit* m_code;
    QLineEdit* m_name;
    QDateEdit* m_date;
    QLineEdit* m_description;
    QComboBox* m_kind;
    QComboBox* m_month;
    AmountEdit* m_debit;
    AmountEdit* m_credit;
    QComboBox* m_currency;
    QString m_workplace;
    QString m_department;
    EditedRecord* m_record = nullptr;
};

} // namespace velmora::accounts
