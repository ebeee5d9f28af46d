#include "shell/windows.h"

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

QStringList WindowRegistry::added()
{
    QStringList out;
    for (const auto& [order, e] : entries())
        out << e.instance;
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
    // A window larger than the screen's free area (less its task bar) is fitted into it, as
    // far as its layout allows, so that its title bar and buttons stay reachable.
    const QSize frame = w->frameGeometry().size() - w->size();
    const QSize room = (area.size() - frame).expandedTo(w->minimumSize());
    if (w->width() > room.width() || w->height() > room.height())
        w->resize(w->size().boundedTo(room));
    QRect g = w->frameGeometry();
    g.moveCenter(area.center());
    // Never above or left of the free area: the title bar is where the window is moved by.
    g.moveTopLeft(QPoint(std::max(g.left(), area.left()), std::max(g.top(), area.top())));
    w->move(g.topLeft());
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
