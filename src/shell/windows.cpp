#include "shell/windows.h"

#include "common/program_look.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <algorithm>
#include <map>
#include <vector>

namespace velmora::shell {

namespace {
struct Entry {
    QString instance;
    WindowRegistry::Factory create;
    QPointer<QWidget> window;
};
std::map<int, Entry>& entries()
{
    static std::map<int, Entry> e;
    return e;
}
std::vector<int>& createdOrder()
{
    static std::vector<int> v;
    return v;
}
std::vector<std::function<void()>>& afterSteps()
{
    static std::vector<std::function<void()>> v;
    return v;
}
} // namespace

void WindowRegistry::add(int order, const QString& instance, Factory create)
{
    entries()[order] = Entry{instance, std::move(create), nullptr};
}

void WindowRegistry::createAll(const std::function<void(const QString&)>& progress)
{
    for (auto& [order, e] : entries()) {
        if (e.window || !e.create)
            continue;
        e.window = e.create();
        if (e.window && e.window->objectName().isEmpty())
            e.window->setObjectName(e.instance);
        createdOrder().push_back(order);
        if (progress)
            progress(e.instance);
    }
    for (const auto& step : afterSteps())
        step();
}

void WindowRegistry::afterAll(std::function<void()> step) { afterSteps().push_back(std::move(step)); }

QWidget* WindowRegistry::find(const QString& instance)
{
    for (auto& [order, e] : entries())
        if (e.instance == instance)
            return e.window;
    return nullptr;
}

QStringList WindowRegistry::created()
{
    QStringList out;
    for (int order : createdOrder())
        out << entries()[order].instance;
    return out;
}

void WindowRegistry::destroyAll()
{
    for (auto it = createdOrder().rbegin(); it != createdOrder().rend(); ++it) {
        Entry& e = entries()[*it];
        delete e.window.data();
        e.window = nullptr;
    }
    createdOrder().clear();
}

void WindowRegistry::clear()
{
    destroyAll();
    entries().clear();
    afterSteps().clear();
}

void centreOnScreen(QWidget* w)
{
    const QScreen* s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    if (!s)
        return;
    const QRect area = s->availableGeometry();
    // Centred with its frame, then fitted into the free area (less its task bar) as far as its
    // layout allows, never above or left of it: the title bar is where the window is moved by.
    const QMargins frame = windowFrame(*w);
    QRect outer = QRect(QPoint(), w->size()).marginsAdded(frame);
    outer.moveCenter(area.center());
    w->setGeometry(fittedToScreen(outer.marginsRemoved(frame), frame, area));
}

void showWindow(QWidget* w)
{
    if (!w)
        return;
    if (w->isMinimized())
        w->showMaximized();
    else
        w->show();
    w->raise();
    w->activateWindow();
}

void restoreAndCentre(QWidget* w)
{
    if (!w)
        return;
    if (w->isMinimized())
        w->showNormal();
    // Shown first: the window's frame is known only then, and it counts in fitting the screen.
    w->show();
    centreOnScreen(w);
    w->raise();
}

void maximiseAndCentre(QWidget* w)
{
    if (!w)
        return;
    centreOnScreen(w);
    if (w->isMinimized())
        w->showMaximized();
    else
        w->show();
    w->raise();
}

} // namespace velmora::shell
