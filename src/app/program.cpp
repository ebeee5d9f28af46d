#include "app/program.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QStorageInfo>
#include <unistd.h>

#include "accounts/accounts_shell.h"
#include "attendance/attendance_shell.h"
#include "timekeeping/hourly_shell.h"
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
#include "common/ini_file.h"
#include "common/paths.h"
#include "common/prompter.h"
#include "common/connections.h"
#include "shell/backup.h"
#include "shell/backup_panel.h"
#include "shell/company_editor.h"
#include "shell/company_registry.h"
#include "shell/company_start.h"
#include "shell/settings_start.h"
#include "shell/shell_start.h"
#include "shell/updates.h"
#include "declarations/declarations_shell.h"
#ifdef VELMORA_SGK_WINDOW
#include "sgk/sgk_shell.h"
#endif
#include "timekeeping/timekeeping_shell.h"

namespace velmora {

QString openProgramFiles()
{
    registerProgram();
    // The shared databases are opened before any window is made: every window may read them.
    connections().openShared();
    return shell::mendCutShortCompanySaves(connections().db(Conn::Genel));
}

void registerProgram()
{
    shell::registerShellTables();
    shell::registerCompanyTables();
    payroll::registerBordroTable();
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
}

QString readOnlyDataRootText()
{
    const QString root = Paths::dataRoot();
    const QStorageInfo disk(root);
    const bool readOnlyDisk = disk.isValid() && disk.isReadOnly();
    if (!readOnlyDisk && ::access(QFile::encodeName(root).constData(), W_OK) == 0)
        return {};
    return QStringLiteral("Veri klasörü %1 %2: program açılıyor, ancak hiçbir kayıt, yedek ya da ayar saklanamaz. %3 "
                          "programı yeniden başlatın.")
        .arg(QDir::toNativeSeparators(root),
             readOnlyDisk ? QStringLiteral("salt okunur bir diskte") : QStringLiteral("bu kullanıcı için yazılamıyor (yazma izni yok)"),
             readOnlyDisk ? QStringLiteral("Diski yazılabilir olarak bağlayıp") : QStringLiteral("Klasörün yazma iznini düzeltip"));
}

bool prepareDataRoot()
{
    if (!Paths::ensureDataFolders())
        return false;
    // A data root nothing can be written to: said at the start, before any work is typed.
    if (const QString refusal = readOnlyDataRootText(); !refusal.isEmpty())
        prompter().warning(refusal);
    // A restore, a backup or a maintenance a killed run left half done.
    QString restoreCutShort;
    for (const QString& line : shell::backup::recoverAtStart(&restoreCutShort))
        qInfo().noquote() << line;
    // The clerk who ran it learns whether it was undone or completed.
    if (!restoreCutShort.isEmpty())
        prompter().warning(restoreCutShort);
    // Settings files that read as nothing: said once, at the start, instead of every value
    // silently falling back to its default.
    if (const QStringList unreadable = unreadableSettingsFiles(Paths::dataRoot()); !unreadable.isEmpty())
        prompter().warning(unreadableSettingsText(unreadable));
    return true;
}

} // namespace velmora
