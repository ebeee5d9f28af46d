#pragma once
#include "accounts/payments.h"

#include <QDate>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QWidget>
#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;
class QTableWidget;
class QVBoxLayout;

namespace velmora {
class AmountEdit;
class EditedRecord;
class TozlukraporF;
} // namespace velmora

namespace velmora::accounts {

// A column of a payment grid: title and field; money and dates are formatted.
struct PaymentColumn {
    const char* title;
    QString field;
    enum Kind { Text, Money, Date, Whole } kind = Text;
};

// What tells the three payment windows apart.
struct PaymentWindowSpec {
    const char* instance;   // objectName
    const char* caption;
    const char* monthTitle; // "AVANSIN YILI VE AY'I"
    QString pickMode;       // the personnel picker's route
    const char* addPerson;  // pop-up item of the person grid
    const char* helpFile;
    std::vector<PaymentColumn> columns;
    // Button captions and names: save, new, correct, delete, close.
    const char* saveCaption;
    const char* saveName;
    const char* newCaption;
    const char* newName;
    const char* correctName;
    const char* deleteName;
    const char* closeName;
    // Captions of the entry-date and payment-date pickers.
    const char* hiredCaption = "Giriş Tarihi";
    const char* dateCaption = "Tarihi";
};

// The frame the advance, insurance and leave-pay windows share: the month of the whole
// program with its combo, the person panel on the shared personnel list, the entry edits,
// the month's grid with its pop-up menu, the lock test before every change, save and delete.
// A window adds its own edits and says how a row fills its edits and back.
class PaymentWindow : public QWidget {
    Q_OBJECT
public:
    PaymentWindow(QSqlDatabase db, std::unique_ptr<PaymentStore> store, PaymentWindowSpec spec, QWidget* parent = nullptr);
    ~PaymentWindow() override;

    // The shared personnel list window (its list and picker); may come after the window.
    void setPersonList(TozlukraporF* list);
    PaymentStore& store() { return *m_store; }

    // The task-bar item: the person list by name (or surname), the month, today's date, the
    // totals; then shown.
    virtual void prepare();
    // The month's rows again (after a save, a delete, a month change).
    void refresh();
    // Lets go of the rows shown and the record in the edits (the table is about to be emptied).
    void release();
    // "Yeni": lock test, empty edits, the personnel list to pick from.
    void Yeni();
    // Double-click on a person edit: lock test, the list, nothing cleared.
    void pickFromList();
    // A pick from the person grid (or its pop-up item).
    void pickPerson();
    // "Düzelt": the current grid row into the edits.
    void Duzelt();
    // "Sakla": the edits into a new or corrected row. True when something was stored.
    bool Sakla();
    // "Sil": the current grid row after a question.
    void Sil();
    // The person list's leaver and order boxes.
    void rebuildPersonList();

    // The grid's current row (nullopt when none).
    std::optional<Row> currentRow() const;
    int currentIndex() const;
    void setCurrentIndex(int row);
    const std::vector<Row>& shownRows() const { return m_rows; }
    WorkingPeriod period() const;

signals:
    void saved(qint64 key);

protected:
    // The window's own parts.
    virtual void clearEdits();
    virtual void personToEdits(const QSqlRecord& person);
    virtual void rowToEdits(const Row& row);
    virtual Row editsToRow() const;
    virtual PaymentForm form() const;
    virtual void afterSave() {}
    virtual void monthChanged() {}
    // The payment date of a new entry: a day of the working month (today when it lies in it).
    void showEntryDay();
    // Shows the totals (windows with totals).
    virtual void showTotals() {}

    bool eventFilter(QObject* watched, QEvent* event) override;

    // Builders for a window's own controls, on the entry form.
    QLineEdit* addEdit(const char* label, const char* name, bool readOnly = false);
    QLabel* addRow(const char* label, QWidget* w);
    QPushButton* addButton(const char* caption, const char* name);
    QMenu* gridMenu() const { return m_gridMenu; }
    QHBoxLayout* buttonRow() const { return m_buttons; }
    QGridLayout* formLayout() { return m_form; }
    QVBoxLayout* rightColumn() const { return m_right; }
    void clearCommonEdits();

    QSqlDatabase m_db;
    std::unique_ptr<PaymentStore> m_store;
    EditedRecord* m_record = nullptr;
    PaymentWindowSpec m_spec;
    TozlukraporF* m_personnel = nullptr;

    QLabel* m_monthLabel = nullptr;
    QComboBox* m_months = nullptr;
    QLineEdit* m_code = nullptr;
    QLineEdit* m_firstName = nullptr;
    QLineEdit* m_surname = nullptr;
    QLineEdit* m_wage = nullptr;
    QLabel* m_wageCaption = nullptr; // Label6
    QDateEdit* m_hired = nullptr;
    QDateEdit* m_date = nullptr;
    AmountEdit* m_amount = nullptr;
    QLineEdit* m_description = nullptr;
    QLineEdit* m_recordNo = nullptr;
    QTableWidget* m_grid = nullptr;
    QLineEdit* m_search = nullptr;
    QTableView* m_people = nullptr;
    QCheckBox* m_bySurname = nullptr;
    QCheckBox* m_hideLeavers = nullptr;

private:
    QWidget* buildPersonPanel();
    void fillMonths();
    void monthPicked(int index);
    void showRows();
    bool lockPasses(const QString& personCode = {}); // the month lock test, on the person acted on when known
    void findByName();

    QGridLayout* m_form = nullptr;
    QHBoxLayout* m_buttons = nullptr;
    QVBoxLayout* m_right = nullptr;
    QMenu* m_gridMenu = nullptr;
    int m_formRow = 0;
    bool m_fillingMonths = false;
    std::vector<Row> m_rows;
};

} // namespace velmora::accounts
