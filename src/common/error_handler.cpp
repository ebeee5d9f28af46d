#include "common/error_handler.h"

#include "common/prompter.h"

namespace velmora {

void reportUnhandledError(const std::exception& e)
{
    prompter().error(QString::fromUtf8(e.what()));
}

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Velmora"));
    setApplicationDisplayName(QStringLiteral("Velmora"));
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        reportUnhandledError(e);
    }
    return false;
}

} // namespace velmora
