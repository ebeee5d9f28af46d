#pragma once
#include "shell/company_list.h"

#include <QWidget>

class QCheckBox;
class QLineEdit;
class QSqlQueryModel;
class QTableView;

namespace velmora {

namespace shell {
class BackupPanel;
class PanelStatusBar;
} // namespace shell

// The registered companies and the one company picker of the program: the company to log
// into, the target of copying personnel, the payroll window's other company.
class TgirisRF : public QWidget {
    Q_OBJECT
public:
    explicit TgirisRF(QWidget* parent = nullptr);

    // What the next pick is for; back to Login after every pick.
    shell::CompanyPickerMode pickerMode() const { return m_pickerMode; }
    // Set by every opener; until then the passive box does nothing.
    bool listReady() const { return m_listReady; }

    // An opener: sets the mode, rebuilds the list, shows the window. The login openers move
    // the list to the code given.
    static void openPicker(shell::CompanyPickerMode mode, const QString& currentCode = {});

    // "Listeyi Yenile" and every opener: the list by name, passive companies as the box says.
    void Raporla();
    // "Firmayı Seç", "Seç", a double click on a row.
    void JvXPButton3Click();
    // "Seçili Firmayı Sil".
    void JvXPButton2Click();
    // "Ara": the next company whose title holds the text of `BulEdit`.
    void JvXPButton12Click();
    // A click on a column title.
    void titleClick(int column);
    // "Pasif Firmaları Göster".
    void CheckBox3Click();

    // The list's cursor moved to a code (false when it is not listed).
    bool moveTo(const QString& code);
    // The row of the list's cursor, and the code there.
    int currentRow() const;
    QString currentCode() const;
    QTableView* grid() const { return m_grid; }
    QSqlQueryModel* model() const { return m_model; }
    shell::PanelStatusBar* statusBar() const { return m_status; }
    shell::BackupPanel* backupPanel() const { return m_backup; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void runQuery(const shell::CompanyListQuery& q);
    int currentFid() const;
    void setCurrentRow(int row);

    QSqlQueryModel* m_model;
    QTableView* m_grid;
    QLineEdit* m_find;
    QCheckBox* m_passive;
    shell::PanelStatusBar* m_status;
    shell::BackupPanel* m_backup;
    shell::CompanyListQuery m_query; // keeps the direction of the last title click
    shell::CompanyPickerMode m_pickerMode = shell::CompanyPickerMode::Login;
    bool m_listReady = false;
};

} // namespace velmora
