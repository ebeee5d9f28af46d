#pragma once
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

namespace velmora::shell {

// Every window of the program is created once at start-up, in a fixed order, and lives for
// the whole run. A subsystem adds its windows with their place in that order; a window may
// use, while it is created, any window created before it.
class WindowRegistry {
public:
    using Factory = std::function<QWidget*()>;

    static void add(int order, const QString& instance, Factory create);
    // Creates the added windows in order (each once); calls `progress` after each.
    static void createAll(const std::function<void(const QString&)>& progress = {});
    static QWidget* find(const QString& instance);
    template <class T> static T* get(const QString& instance) { return qobject_cast<T*>(find(instance)); }
    static QStringList created();
    // The added windows in their order, made or not.
    static QStringList added();
    // A step run once after every window was created (createAll), in the order added.
    static void afterAll(std::function<void()> step);
    // Shutdown and tests: frees every window, last created first.
    static void destroyAll();
    static void clear();
};

// Preparation steps of the task-bar items.
void showWindow(QWidget* w);          // show; a minimised window is maximised
void restoreAndCentre(QWidget* w);    // a minimised window gets its normal size; centred; shown
void maximiseAndCentre(QWidget* w);   // a minimised window is maximised; centred; shown
void centreOnScreen(QWidget* w);

} // namespace velmora::shell
