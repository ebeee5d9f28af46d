#pragma once
#include "attendance/sheet_correction.h"

#include <QHash>
#include <QWidget>

class QLabel;
class QLineEdit;
class QTableWidget;

namespace velmora::attendance {

// "Velmora - Manuel Puantaj Değiştirme ve Düzeltme": one saved row of the working month,
// field by field, over the correction rules.
// The head's word after the row shown was deleted here, and what SAKLA and the delete then say.
inline constexpr const char* kRowGoneHead = "  (puantajı silindi)";
inline constexpr const char* kMsgCorrectionRowGone =
    "%1 adlı personelin puantajı bu pencereden silindi; düzeltilecek bir satır kalmadı.\n\r"
    "Başka bir personeli düzeltmek için listeden seçin.";

class TpuantajmanF : public QWidget {
    Q_OBJECT
public:
    explicit TpuantajmanF(SheetStore& store, QWidget* parent = nullptr);
    ~TpuantajmanF() override;

    // Opened on a person's saved row; `grid` (the sheet's) gets the row back, or nullptr. A row
    // shown with typed figures is first left as KAPAT leaves it; false (the window stays on it)
    // when a typed text is no figure.
    bool open(const SheetRow& row, const CorrectionContext& ctx, SheetGrid* grid);
    const SheetRow& row() const { return m_edited; }
    QLineEdit* edit(const QString& field) const { return m_edits.value(field); }

    void saveClicked();
    void closeClicked();
    void deleteClicked();

signals:
    // The sheet's grid changed through a save or a close.
    void gridChanged();
    // The window is about to write the person's row (as it loaded it) and to copy it into the sheet.
    void aboutToWrite(const velmora::attendance::SheetRow& row);
    // The window wrote the person's row: `before` as it had it, `after` as it wrote it.
    void rowWritten(const velmora::attendance::SheetRow& before, const velmora::attendance::SheetRow& after);
    // The window deleted the person's row.
    void rowDeleted(const velmora::attendance::SheetRow& row);

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    // "Genel Gün" changed: the row's month days and the days they decide are stored at once.
    void storeGeneralDays();
    // KAPAT; false when a text that is no figure keeps the window open.
    bool closeRow();
    // The row shown is left as KAPAT leaves it (its typed figures written), the window staying;
    // false when a text that is no figure keeps it.
    bool leaveRow();
    // False after the message when an edit holds no well-formed figure (a day count no whole
    // number); without `say`, no message.
    bool editsReadable(bool say = true) const;
    // Whether the day counts the edits hold agree with the day rule (followDays); false after
    // its message when `say`.
    bool daysAgree(bool say);
    // The row shown was deleted here (`gone`): the edits are emptied and take nothing until a
    // row is chosen in the list or the window is opened on one.
    void showGone(bool gone);
    // With no row shown: the message saying so, and true.
    bool rowGoneSaid() const;
    // The edits show the row as stored again: what was typed is given up.
    void dropTyped();
    // Whether the row may be written into its month: the shown month is still the working
    // month (the computed month's question is the write's own, see saveCorrected).
    bool monthWritable() const;
    // m_edited: the stored row with what the clerk typed over it (a box's text other than the
    // window showed there).
    void readEdits();
    void showRow();
    // Every box the clerk did not type into shows what KAPAT would make of the typed ones
    // (correctionShown); the typed boxes are left as typed.
    void showRule();
    void fillList();

    // A copy of the opener's store: the window may outlive the opener's members while both go.
    SheetStore m_store;
    SheetRow m_edited, m_stored;
    CorrectionContext m_ctx;
    SheetGrid* m_grid = nullptr;
    bool m_rowGone = false; // the row shown was deleted by this window
    QLabel* m_head;
    QHash<QString, QLineEdit*> m_edits;
    QHash<QString, QString> m_shownTexts; // what showRow put into each edit
    QTableWidget* m_list;
    std::vector<SheetRow> m_month;
};

} // namespace velmora::attendance
