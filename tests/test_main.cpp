#include "common/program_look.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
QtMessageHandler g_previousHandler = nullptr;

// A hook id the registry refuses is a typo in the program, and a character a file of the Turkish
// code page was given but stored as '?' a writer that did not refuse it: the test that made the
// call fails.
void failOnRefusedHooks(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if ((type == QtWarningMsg || type == QtCriticalMsg) && context.category
        && (qstrcmp(context.category, "velmora.hooks") == 0 || qstrcmp(context.category, "velmora.cp1254") == 0))
        ADD_FAILURE() << qPrintable(message);
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}
} // namespace

// Every test program runs with its own empty data root, so tests never touch a user's files.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("VELMORA_HOME", home.path().toLocal8Bit());
    // The user's documents folder (where the save dialogs of the exports start) lies in the
    // temporary folder too, so an export accepted as proposed never writes into a real one.
    const QString config = home.filePath(QStringLiteral("config"));
    QDir().mkpath(config);
    QDir().mkpath(home.filePath(QStringLiteral("Belgeler")));
    QFile dirs(config + QStringLiteral("/user-dirs.dirs"));
    if (dirs.open(QIODevice::WriteOnly))
        dirs.write("XDG_DOCUMENTS_DIR=\"" + home.filePath(QStringLiteral("Belgeler")).toUtf8() + "\"\n");
    dirs.close();
    qputenv("XDG_CONFIG_HOME", config.toLocal8Bit());
    QApplication app(argc, argv);
    // The application as the program's own main prepares it: every test runs with the paste
    // rule, the date typing, the font and the style the clerk has.
    velmora::prepareApplication(app);
    ::testing::InitGoogleTest(&argc, argv);
    g_previousHandler = qInstallMessageHandler(failOnRefusedHooks);
    return RUN_ALL_TESTS();
}
