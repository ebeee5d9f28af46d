#include "common/error_handler.h"

#include "common/database.h"
#include "common/failure_text.h"
#include "common/prompter.h"

namespace velmora {

void reportUnhandledError(const std::exception& e)
{
    // The driver's English text reaches the user only as the detail of a Turkish message.
    prompter().error(caughtFailureText(QStringLiteral("İşlem tamamlanamadı"), e));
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
