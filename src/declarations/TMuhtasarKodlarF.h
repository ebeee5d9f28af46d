#pragma once
#include "declarations/code_tables.h"

#include <QHash>
#include <QWidget>
#include <functional>

class QTabWidget;
class QTableWidget;
class QLineEdit;

namespace velmora::declarations {

// The code lists window `MuhtasarKodlarF`: seven pick lists on hidden tabs, one shown at a
// time by the declaration editor; a pick hands the row to the editor and hides the window.
class TMuhtasarKodlarF : public QWidget {
    Q_OBJECT
public:
    explicit TMuhtasarKodlarF(QWidget* parent = nullptr);

    // `VergiDaireTurKodlariAC`: reads the four code list files (a missing one leaves its list).
    void VergiDaireTurKodlariAC();
    // Shows the page of a table with its caption, without waiting.
    void showPage(CodeTable t);
    QTableWidget* list(CodeTable t) const { return m_lists.value(static_cast<int>(t)); }
    // The rows a list offers, as texts (empty until its file is read).
    QList<QStringList> rows(CodeTable t) const;
    CodeTable currentTable() const { return m_current; }

    // Picks the list's current row (double click and "Seç" do the same).
    void pick();
    // Runs the search bar of the current page.
    void search();

    // A key typed into a code cell or into the shown list: the list moves to the first code that
    // starts with what has been typed since the page was shown; a text no code starts with is
    // refused naming `caption` (the cell's column, else the page). Enter picks the code found.
    void typed(const QString& text, const QString& caption = {});

    // Where a pick goes: the table and the row's texts.
    std::function<void(CodeTable, const QStringList&)> onPick;

protected:
    void hideEvent(QHideEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTableWidget* makeList(CodeTable t, const char* name, const QList<int>& widths);
    void fill(CodeTable t, const QList<QStringList>& rows);
    QTabWidget* m_pages;
    QHash<int, QTableWidget*> m_lists;
    QHash<int, QLineEdit*> m_searchEdits;
    CodeTable m_current = CodeTable::IncomeTypes;
    QString m_typed, m_typedCaption;
};

} // namespace velmora::declarations
