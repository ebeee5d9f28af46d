#pragma once
#include "common/session.h"

#include <QMainWindow>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace velmora {

class TtfXPButton;
namespace shell {
class PanelStatusBar;
class TaskBarPanel;
} // namespace shell

// The main window: login panel, company panel, the task bars that open every other
// window, the master-password box and the close of the program.
class TfrmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmMain(QWidget* parent = nullptr);
    ~TfrmMain() override;

    // The close skips its question (the program update and a refused first start end the
    // program so).
    bool closeWithoutAsking = false;

    // What the master-password box opens once the password was given.
    enum class MasterGate { None, Users, Rates };

    // Login panel and company code box.
    void OKBtnClick();
    void firmaeditExit();
    void yilieditExit();
    void JvXPButton3Click();
    // Change company ("Firma Değiştir", "Firmayı Değiştir", double-clicks, "Yedekler").
    void DBText2DblClick();
    // The month picked in the company panel.
    void JvDBLookupCombo1Change(int index);

    // The master-password gate: "Program Şifre/Kullanıcı" opens the users window, "Vergi ve
    // SGK Oranları" the rates window.
    void dxWinXPBar2Items1Click();
    void VergiSSK();
    void JvXPButton1Click();
    MasterGate masterGate() const { return m_gate; }

    // "Evraklar": opens a document of the program when it is there.
    static bool openDocument(const QString& file);
    // A law text not shipped with the program: where its official text is, and where to put
    // its PDF (`file`) so that the item opens it.
    static QString lawTextWhereMessage(const QString& number, const QString& name, const QString& file);
    static QString documentPath(const QString& file);

    // Firma.ini.
    void hafizadanoku();
    bool hafizayayaz();

    shell::TaskBarPanel* taskBars() const { return m_bars; }
    shell::PanelStatusBar* statusPanels() const { return m_status; }
    // Re-checks which task-bar items have their window.
    void refreshTaskBars();

signals:
    // The close was confirmed and the data released: the program ends.
    void programClosed();

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* e) override;

private:
    // The application-wide focus watch of the master box, ended before the window comes apart.
    QMetaObject::Connection m_focusWatch;
    QWidget* buildLoginPanel();
    void installMainBoxes();
    QWidget* buildCompanyPanel();
    QWidget* buildMasterBox();
    QWidget* buildContactArea();
    void buildTaskBars();
    void showLoginPanel();
    void focusLoginBox();
    void showCompanyPanel();
    void fillMonths();
    void showPeriod(const WorkingPeriod& p);
    void showCompany(const CompanyInfo& c);
    void askMasterPassword(MasterGate gate);
    void newCompanyRegistration();
    void FormClose();

    shell::TaskBarPanel* m_bars = nullptr;
    QWidget* m_barsContainer = nullptr; // cntWinXPBar
    QWidget* m_login = nullptr;         // JvXPContainer2
    QWidget* m_company = nullptr;       // JvXPContainer3
    QWidget* m_masterBox = nullptr;     // JvXPContainer4
    QLineEdit* m_firma = nullptr;
    QLineEdit* m_year = nullptr;
    QLineEdit* m_password = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_newCompany = nullptr;
    QLabel* m_code = nullptr;
    QLabel* m_name = nullptr;
    QLabel* m_phone = nullptr;
    QLabel* m_user = nullptr;
    QLabel* m_yearLabel = nullptr;
    QComboBox* m_months = nullptr;
    QLineEdit* m_periodEdit = nullptr;  // JvDotNetDBEdit1
    QLineEdit* m_masst = nullptr;
    shell::PanelStatusBar* m_status = nullptr;
    MasterGate m_gate = MasterGate::None;
    bool m_checkingCode = false;
    bool m_fillingMonths = false;
};

} // namespace velmora
