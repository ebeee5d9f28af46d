#pragma once
#include <QString>
#include <QUrl>
#include <functional>

namespace velmora {

// Opens a document, web page or mail link with the desktop's default application.
// Returns false when the desktop could not open it.
bool openWithDesktop(const QUrl& url);

// Tests replace the opener to see what would be opened; an empty function restores the desktop.
void setDesktopOpener(std::function<bool(const QUrl&)> opener);

} // namespace velmora
