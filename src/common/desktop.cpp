/*
 * Hands a URL to a replaceable opener kept in one function-local static, or to QDesktopServices
 * while that opener is empty.
 */
#include "common/desktop.h"

#include <QDesktopServices>

namespace velmora {

namespace {
std::function<bool(const QUrl&)>& opener()
{
    static std::function<bool(const QUrl&)> f;
    return f;
}
} // namespace

bool openWithDesktop(const QUrl& url)
{
    if (opener())
        return opener()(url);
    return QDesktopServices::openUrl(url);
}

void setDesktopOpener(std::function<bool(const QUrl&)> f) { opener() = std::move(f); }

} // namespace velmora
