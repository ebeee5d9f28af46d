#include "shell/windows.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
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
}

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
}

void centreOnScreen(QWidget* w)
{
    if (const QScreen* s = w->screen() ? w->screen() : QGuiApplication::primaryScreen()) {
        const QRect area = s->availableGeometry();
        QRect g = w->frameGeometry();
        g.moveCenter(area.center());
        w->move(g.topLeft());
    }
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
    centreOnScreen(w);
    w->show();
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
