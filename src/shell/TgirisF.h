#pragma once
#include "shell/company_editor.h"

#include <QHash>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace velmora {

namespace shell { class PanelStatusBar; }

// The company window: registers a new company with its files, edits a company's details,
// deletes a company with its files. The rules live in shell::CompanyEditor.
class TgirisF : public QWidget {
    Q_OBJECT
public:
    explicit TgirisF(QWidget* parent = nullptr);

    shell::CompanyEditor& editor() { return m_editor; }
    shell::PanelStatusBar* statusBar() const { return m_status; }

    // Buttons.
    void yeniBClick();
    shell::CompanyEditor::Result JvXPButton1Click(); // "Sakla"
    void JvXPButton2Click();                         // "Vazgeç"
    void JvXPButton3Click();                         // "Kapat"
    shell::CompanyEditor::Result JvXPButton4Click(); // "Firma Sil"
    void raporClick();                               // the company list in login mode

    // Other windows: a new row with the typed code; a stored row for editing (with
    // `markChanged`, a save makes its missing files).
    void showNew(const QString& code);
    void showCompany(int fid, bool markChanged = false);
    // Shows the stored row (the list's delete works on it).
    bool loadCompany(int fid);
    // The row on screen again, after the editor changed it.
    void refresh();

protected:
    void closeEvent(QCloseEvent* e) override;
    // Opened with nothing typed, the window shows the row as it is stored now (another
    // instance may have changed it since).
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* lineEdit(const QString& field, int maxLength, QWidget* parent);
    QLineEdit* digitsEdit(const QString& field, const QString& caption, int maxDigits, QWidget* parent);
    void fieldEdited(const QString& field, const QString& text);

    shell::CompanyEditor m_editor;
    QHash<QString, QLineEdit*> m_edits;
    QHash<QLineEdit*, int> m_textWidths;   // text boxes and their field's width, marked once captioned
    QList<const QWidget*> m_checkedBoxes;  // what the save asks before writing
    QLineEdit* m_code = nullptr;
    QPlainTextEdit* m_address = nullptr;
    QComboBox* m_branch = nullptr;
    QCheckBox* m_ownRates = nullptr;
    QCheckBox* m_passive = nullptr;
    QCheckBox* m_manufacturing = nullptr;
    shell::PanelStatusBar* m_status = nullptr;
    bool m_filling = false;
};

} // namespace velmora
