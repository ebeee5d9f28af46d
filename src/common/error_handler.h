#pragma once
#include <QApplication>
#include <exception>

namespace velmora {

// The default handler for an error nobody caught (a failed database command, a file that
// could not be written): its text is shown through the prompter and the program goes on.
void reportUnhandledError(const std::exception& e);

// The program's application object: routes uncaught exceptions of event handlers to the
// default handler instead of ending the program.
class Application : public QApplication {
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace velmora
