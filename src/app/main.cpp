#include "accounts/accounts_shell.h"
#include "attendance/attendance_shell.h"
#include "timekeeping/hourly_shell.h"
#include "common/connections.h"
#include "common/error_handler.h"
#include "common/paths.h"
#include "common/prompter.h"
#include "common/qt_translations.h"
#include "payroll/bordro_schema.h"
#include "documents/documents_shell.h"
#include "payroll/payroll_shell.h"
#include "payroll_exports/payroll_export_parts.h"
#include "payroll_reports/bordro_report_tab.h"
#include "payroll_forms/forms_items.h"
#include "leave/leave_shell.h"
#include "management_reports/management_reports_shell.h"
#include "personnel/definitions_shell.h"
#include "personnel/extras_shell.h"
#include "personnel/personnel_shell.h"
#include "rates/rates_window.h"
#include "shell/TacilisF.h"
#include "shell/TfrmMain.h"
#include "shell/backup_panel.h"
#include "shell/company_registry.h"
#include "shell/company_start.h"
#include "shell/settings_start.h"
#include "shell/shell_start.h"
#include "shell/updates.h"
#include "shell/windows.h"
#include "declarations/declarations_shell.h"
#ifdef VELMORA_SGK_WINDOW
#include "sgk/sgk_shell.h"
#endif
#include "timekeeping/timekeeping_shell.h"

#include <QApplication>

int main(int argc, char** argv)
{
    using namespace velmora;
#ifdef VELMORA_SGK_WINDOW
    // The SGK window's browser shares the application's graphics contexts.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
#endif
    velmora::Application app(argc, argv);
    // Window captions are the program's own ("Velmora - Ana Menü"), without a suffix.
    app.setApplicationDisplayName(QString());
    // Qt's own dialogs (files, print) in Turkish, when Qt's translations are installed.
    installQtTurkish(app);
    auto* splash = new TacilisF;
    shell::centreOnScreen(splash);
    splash->show();
    app.processEvents();

    if (!Paths::ensureDataFolders()) {
        delete splash;
        prompter().error(QStringLiteral("Veri klasörü oluşturulamadı: %1").arg(Paths::dataRoot()));
        return 1;
    }
    TfrmMain* main = nullptr;
    bool ready = false;
    try {
        shell::registerShellTables();
        shell::registerCompanyTables();
        // The payroll table has no window yet, but company files carry it from the start.
        payroll::registerBordroTable();
        rates::prepareSharedRatesFile();
        // Each subsystem declares its tables and adds its windows at their places in the
        // start-up order before any file is opened.
        shell::registerShellWindows();
        shell::registerCompanyWindows();
        registerPersonnelWindows();
        registerPersonnelExtraWindows();
        rates::registerRatesWindow();
        registerPersonnelDefinitionWindows();
        leave::registerLeaveWindows();
        accounts::registerAccountWindows();
        attendance::registerAttendanceWindows();
        timekeeping::registerHourlyWindows();
        documents::registerDocumentWindows();
        payroll::registerPayrollWindow();
        declarations::registerDeclarationWindows();
#ifdef VELMORA_SGK_WINDOW
        sgk::registerSgkWindow();
#endif
        timekeeping::registerTimekeepingWindows();
        // The payroll window's postings tab, bank lists and incentive sheet.
        payroll_exports::registerPayrollExportParts();
        management::registerManagementReportWindows();
        // The payroll window's report tab, added when that window is built.
        payroll_reports::registerPayrollReportParts();
        payroll_forms::registerPayrollFormItems();
        shell::registerSettingsWindow();
        // The automatic backups at close and the downloads, before any window asks for them.
        shell::registerBackups();
        shell::updates::registerUpdates();
        // The shared databases are opened before any window is made: every window may read them.
        connections().openShared();

        shell::WindowRegistry::createAll([&app](const QString&) { app.processEvents(); });
        delete splash;
        splash = nullptr;

        main = shell::WindowRegistry::get<TfrmMain>(QStringLiteral("frmMain"));
        main->showMaximized();
        app.processEvents();
        ready = shell::firstStartSetup();
    } catch (const std::exception& e) {
        // A database that cannot be opened or made: the program does not start.
        delete splash;
        reportUnhandledError(e);
        shell::WindowRegistry::destroyAll();
        connections().closeAll();
        return 1;
    }
    if (!ready) {
        main->closeWithoutAsking = true;
        main->close();
        shell::WindowRegistry::destroyAll();
        return 0;
    }
    // The run lasts as long as the main window; the other windows only hide.
    app.setQuitOnLastWindowClosed(false);
    QObject::connect(main, &TfrmMain::programClosed, &app, &QApplication::quit, Qt::QueuedConnection);
    const int rc = app.exec();
    shell::WindowRegistry::destroyAll();
    return rc;
}
