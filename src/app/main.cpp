#include "app/program.h"
#include "common/connections.h"
#include "common/error_handler.h"
#include "common/heap_reuse.h"
#include "common/paths.h"
#include "common/program_look.h"
#include "common/prompter.h"
#include "rates/rates_window.h"
#include "shell/TacilisF.h"
#include "shell/TfrmMain.h"
#include "shell/backup.h"
#include "shell/backup_panel.h"
#include "shell/company_editor.h"
#include "shell/shell_start.h"
#include "shell/updates.h"
#include "shell/windows.h"

#include <QApplication>
#include <QPrinterInfo>

int main(int argc, char** argv)
{
    using namespace velmora;
    keepFreedHeapForReuse();
#ifdef VELMORA_SGK_WINDOW
    // The SGK window's browser shares the application's graphics contexts.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
#endif
    velmora::Application app(argc, argv);
    // Captions, Qt's Turkish, the look, the paste rule and the date typing: as the tests start it.
    prepareApplication(app);
    auto* splash = new TacilisF;
    shell::centreOnScreen(splash);
    splash->show();
    app.processEvents();

    // Before any file is opened: a restore, backup or maintenance a killed run left half done.
    if (!prepareDataRoot()) {
        delete splash;
        prompter().error(QStringLiteral("Veri klasörü oluşturulamadı: %1").arg(Paths::dataRoot()));
        return 1;
    }
    TfrmMain* main = nullptr;
    bool ready = false;
    try {
        rates::prepareSharedRatesFile();
        // A company save a killed run left between its two records is put together again.
        if (const QString mended = openProgramFiles(); !mended.isEmpty())
            prompter().warning(mended);

        // Only the program windows now; a company window is made when first asked for after the
        // login, and dropped at the next change of company or year.
        shell::WindowRegistry::createProgramWindows([&app](const QString&) { app.processEvents(); });
        delete splash;
        splash = nullptr;

        main = shell::WindowRegistry::get<TfrmMain>(QStringLiteral("frmMain"));
        // Once per start, before the main window shows; the program goes on after it.
        shell::warnWhenNoDefaultPrinter(QPrinterInfo::defaultPrinterName());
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
