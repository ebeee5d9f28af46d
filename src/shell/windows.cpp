#include "shell/windows.h"

#include "common/program_look.h"
#include "common/session.h"
#include "common/unsaved_work.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QLayout>
#include <QScreen>
#include <QSet>
#include <QWindowStateChangeEvent>
#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace velmora::shell {

namespace {
struct Entry {
    QString instance;
    WindowRegistry::Factory create;
    WindowKind kind = WindowKind::Company;
    QPointer<QWidget> window;
    bool making = false; // its factory is running: the window is not there yet
    bool prepared = false; // its preparation ran since it was made
    int preparedFor = 0;   // the working month of its last preparation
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
std::vector<std::function<void(const QString&, QWidget*)>>& everyMadeSteps()
{
    static std::vector<std::function<void(const QString&, QWidget*)>> v;
    return v;
}
std::multimap<QString, std::function<void(QWidget*)>>& madeSteps()
{
    static std::multimap<QString, std::function<void(QWidget*)>> m;
    return m;
}
std::multimap<QString, std::function<void(QWidget*)>>& preparationSteps()
{
    static std::multimap<QString, std::function<void(QWidget*)>> m;
    return m;
}

// The steps of the instance, copied: a step may add others.
std::vector<std::function<void(QWidget*)>> stepsOf(const std::multimap<QString, std::function<void(QWidget*)>>& steps,
                                                   const QString& instance)
{
    std::vector<std::function<void(QWidget*)>> out;
    const auto [from, to] = steps.equal_range(instance);
    for (auto it = from; it != to; ++it)
        out.push_back(it->second);
    return out;
}

// Runs the preparation of a made window. Marked first: a step that asks for its own window
// (or for another that asks for it) gets it as it is, without preparing it again.
void prepare(Entry& e)
{
    if (!e.window)
        return;
    e.prepared = true;
    e.preparedFor = session().period().number();
    for (const auto& step : stepsOf(preparationSteps(), e.instance))
        if (e.window)
            step(e.window);
}

Entry* entryOf(const QString& instance)
{
    for (auto& [order, e] : entries())
        if (e.instance == instance)
            return &e;
    return nullptr;
}

// Another company or year, or the login panel again: no window keeps what it showed. Connected
// once, before any window is made, so that it runs before the windows' own handlers of the
// change (a dropped window is cut from the session and never runs them in the new files).
void followSession()
{
    static bool connected = false;
    if (connected)
        return;
    connected = true;
    QObject::connect(&session(), &Session::recordsInvalidated, [] { WindowRegistry::dropCompanyWindows(); });
    QObject::connect(&session(), &Session::loggedOut, [] { WindowRegistry::dropCompanyWindows(); });
    // A window made while the login was opening the files is prepared once it is complete.
    QObject::connect(&session(), &Session::loggedIn, [] {
        for (auto& [order, e] : entries())
            if (e.window && !e.prepared && e.kind == WindowKind::Company)
                prepare(e);
    });
}

// A company window brought back from minimised after a change of the working month is
// prepared again before it is seen: whatever restores it (the program's task bar, the
// system's, the window manager) sends the same change of state.
class RestoreWatcher : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::WindowStateChange)
            return false;
        auto* w = qobject_cast<QWidget*>(watched);
        const auto* change = static_cast<QWindowStateChangeEvent*>(event);
        if (!w || !(change->oldState() & Qt::WindowMinimized) || w->isMinimized() || !session().isLoggedIn())
            return false;
        for (auto& [order, e] : entries())
            if (e.window == w && e.kind == WindowKind::Company && e.prepared
                && e.preparedFor != session().period().number()) {
                prepare(e);
                break;
            }
        return false;
    }
};
RestoreWatcher& restoreWatcher()
{
    static RestoreWatcher* w = new RestoreWatcher; // lives as long as the windows it watches
    return *w;
}

void make(int order, Entry& e)
{
    if (e.window || e.making || !e.create)
        return;
    e.making = true;
    QWidget* w = e.create();
    e.making = false;
    if (!w)
        return;
    if (w->objectName().isEmpty())
        w->setObjectName(e.instance);
    e.window = w;
    e.prepared = false;
    createdOrder().push_back(order);
    if (e.kind == WindowKind::Company)
        w->installEventFilter(&restoreWatcher());
    for (const auto& step : everyMadeSteps())
        step(e.instance, w);
    for (const auto& step : stepsOf(madeSteps(), e.instance))
        if (e.window)
            step(e.window);
    // Whatever asked for it, the window is prepared as its task-bar item prepares it.
    if (session().isLoggedIn() && e.kind == WindowKind::Company)
        prepare(e);
}

// A window that stays at a change: a program window, or a menu, tool tip or running dialog of
// one (the dialog's own loop is on the call stack).
bool keptWith(QWidget* w, const QSet<QWidget*>& programWindows)
{
    bool underProgramWindow = false;
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (programWindows.contains(p))
            underProgramWindow = true;
    if (!underProgramWindow)
        return false;
    const Qt::WindowType type = w->windowType();
    return type == Qt::Popup || type == Qt::ToolTip || (w->isModal() && w->isVisible());
}

bool insideAny(QWidget* w, const QList<QWidget*>& windows)
{
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (windows.contains(p))
            return true;
    return false;
}

// The windows dropped and not deleted yet: shutdown and tests free them with the others.
QList<QPointer<QWidget>>& droppedWindows()
{
    static QList<QPointer<QWidget>> l;
    return l;
}

// Hidden and cut from the session at once; deleted once control returns to the event loop,
// since its own handler may be on the call stack (a login from within it). A window outside
// the registry is deleted only when it is owned by the program (a parent, or deleted on close):
// one that is nobody's is left hidden and cut off (a hidden one of nobody is left alone).
void drop(QWidget* w, bool owned)
{
    if (droppedWindows().contains(w))
        return;
    const QPointer<QWidget> guarded(w);
    QObject::disconnect(&session(), nullptr, w, nullptr);
    for (QObject* o : w->findChildren<QObject*>())
        QObject::disconnect(&session(), nullptr, o, nullptr);
    w->hide();
    if (!guarded || !owned)
        return;
    droppedWindows() << guarded;
    guarded->deleteLater();
}
} // namespace

void WindowRegistry::add(int order, const QString& instance, Factory create, WindowKind kind)
{
    followSession();
    entries()[order] = Entry{instance, std::move(create), kind, nullptr, false, false, 0};
}

void WindowRegistry::createProgramWindows(const std::function<void(const QString&)>& progress)
{
    for (auto& [order, e] : entries()) {
        if (e.kind != WindowKind::Program || e.window)
            continue;
        make(order, e);
        if (progress)
            progress(e.instance);
    }
}

void WindowRegistry::createAll(const std::function<void(const QString&)>& progress)
{
    for (auto& [order, e] : entries()) {
        if (e.window)
            continue;
        make(order, e);
        if (progress)
            progress(e.instance);
    }
}

QWidget* WindowRegistry::find(const QString& instance)
{
    for (auto& [order, e] : entries())
        if (e.instance == instance) {
            make(order, e);
            return e.window;
        }
    return nullptr;
}

QWidget* WindowRegistry::prepared(const QString& instance)
{
    for (auto& [order, e] : entries())
        if (e.instance == instance) {
            const bool wasThere = bool(e.window);
            make(order, e);
            // Made now: prepared on the way unless the login is not complete yet.
            if (e.window && (wasThere || !e.prepared))
                prepare(e);
            return e.window;
        }
    return nullptr;
}

QWidget* WindowRegistry::existing(const QString& instance)
{
    const Entry* e = entryOf(instance);
    return e ? e->window.data() : nullptr;
}

QStringList WindowRegistry::registered()
{
    QStringList out;
    for (const auto& [order, e] : entries())
        out << e.instance;
    return out;
}

QStringList WindowRegistry::created()
{
    QStringList out;
    for (int order : createdOrder())
        if (entries()[order].window)
            out << entries()[order].instance;
    return out;
}

bool WindowRegistry::isProgramWindow(const QString& instance)
{
    const Entry* e = entryOf(instance);
    return e && e->kind == WindowKind::Program;
}

void WindowRegistry::afterEachMade(std::function<void(const QString&, QWidget*)> step)
{
    everyMadeSteps().push_back(std::move(step));
}

void WindowRegistry::whenMade(const QString& instance, std::function<void(QWidget*)> step)
{
    madeSteps().emplace(instance, std::move(step));
}

void WindowRegistry::prepareWith(const QString& instance, std::function<void(QWidget*)> step)
{
    preparationSteps().emplace(instance, std::move(step));
}

void WindowRegistry::dropCompanyWindows()
{
    QSet<QWidget*> programWindows;
    QList<QWidget*> doomed;
    // Forgotten first: whatever runs while they hide finds no window, or makes a fresh one.
    for (auto& [order, e] : entries()) {
        if (!e.window)
            continue;
        if (e.kind == WindowKind::Program)
            programWindows.insert(e.window);
        else
            doomed << e.window.data();
        if (e.kind == WindowKind::Company)
            e.window = nullptr;
    }
    std::erase_if(createdOrder(), [](int order) { return !entries()[order].window; });
    for (QWidget* w : std::as_const(doomed))
        drop(w, true);
    // Every other window the program shows: the pop-ups windows opened without a parent, and
    // what was opened over a program window for a company.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (programWindows.contains(w) || doomed.contains(w) || w->windowType() == Qt::Desktop)
            continue;
        if (keptWith(w, programWindows))
            continue;
        if (insideAny(w, doomed)) {
            w->hide(); // a window of a dropped window: it goes with it
            continue;
        }
        const bool owned = w->parentWidget() || w->testAttribute(Qt::WA_DeleteOnClose);
        if (owned || w->isVisible())
            drop(w, owned);
    }
}

void WindowRegistry::destroyAll()
{
    for (const QPointer<QWidget>& w : std::exchange(droppedWindows(), {}))
        delete w.data();
    for (auto it = createdOrder().rbegin(); it != createdOrder().rend(); ++it) {
        Entry& e = entries()[*it];
        delete e.window.data();
        e.window = nullptr;
    }
    createdOrder().clear();
}

namespace {
struct ClosingQuestion {
    std::function<bool(QWidget*)> ask;
    bool ofTheMonth = false;
};
std::multimap<QString, ClosingQuestion>& closingQuestions()
{
    static std::multimap<QString, ClosingQuestion> m;
    return m;
}
} // namespace

void WindowRegistry::askBeforeClosing(const QString& instance, std::function<bool(QWidget*)> ask, bool ofTheMonth)
{
    closingQuestions().emplace(instance, ClosingQuestion{std::move(ask), ofTheMonth});
}

bool WindowRegistry::mayCloseAll(Leaving leaving)
{
    // A question may make or drop windows: the windows are taken as they stand now.
    QList<QPointer<QWidget>> windows;
    QStringList instances;
    for (auto it = createdOrder().rbegin(); it != createdOrder().rend(); ++it)
        if (const Entry& e = entries()[*it]; e.window) {
            windows << e.window;
            instances << e.instance;
        }
    for (qsizetype i = 0; i < windows.size(); ++i) {
        const auto [from, to] = closingQuestions().equal_range(instances[i]);
        // A window of no question of its own asks about a box holding a text it refused.
        if (from == to && leaving == Leaving::Files && windows[i] && windows[i]->isVisible()
            && !mayCloseWithRefusedBoxes(windows[i])) {
            windows[i]->raise();
            windows[i]->activateWindow();
            return false;
        }
        for (auto q = from; q != to; ++q) {
            if (!windows[i])
                break;
            if (leaving == Leaving::Month && !q->second.ofTheMonth)
                continue;
            if (!q->second.ask(windows[i])) {
                if (QWidget* w = windows[i]) {
                    showWindow(w);
                    w->raise();
                    w->activateWindow();
                }
                return false;
            }
        }
    }
    return true;
}

void WindowRegistry::clear()
{
    destroyAll();
    entries().clear();
    everyMadeSteps().clear();
    madeSteps().clear();
    preparationSteps().clear();
    closingQuestions().clear();
}

void centreOnScreen(QWidget* w)
{
    const QScreen* s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    if (!s)
        return;
    const QRect area = s->availableGeometry();
    // A window never shown nor sized yet takes its layout's size when it is first shown: it is
    // given that size now, so that it is centred as it will be seen and not as the blank size it
    // has until then (which left wide windows running off the screen's right edge).
    // A window sized by its maker below what its layout needs grows to that the same way.
    if (!w->isVisible()) {
        if (QLayout* layout = w->layout())
            layout->activate();
        if (!w->testAttribute(Qt::WA_Resized)) {
            w->adjustSize();
            w->setAttribute(Qt::WA_Resized, false);
        }
    }
    // Centred with its frame, then fitted into the free area (less its task bar) as far as its
    // layout allows, never above or left of it: the title bar is where the window is moved by.
    const QMargins frame = windowFrame(*w);
    QRect outer = QRect(QPoint(), w->size()).marginsAdded(frame);
    outer.moveCenter(area.center());
    w->setGeometry(fittedToScreen(outer.marginsRemoved(frame), frame, area));
}

void bringToFront(QWidget* w, Shown how)
{
    if (!w)
        return;
    switch (how) {
    case Shown::Maximised:
        w->showMaximized();
        break;
    case Shown::Normal:
        if (w->isMinimized())
            w->showNormal();
        w->show();
        break;
    case Shown::AsItIs:
        if (w->isMinimized())
            w->showMaximized();
        else
            w->show();
        break;
    }
    // Above the window that opened or filled it, and the keys go to it: a window opened
    // behind another (a maximised one) would seem not to open at all.
    w->raise();
    w->activateWindow();
}

void showWindow(QWidget* w)
{
    bringToFront(w, Shown::AsItIs);
}

void restoreAndCentre(QWidget* w)
{
    if (!w)
        return;
    if (w->isMinimized())
        w->showNormal();
    // Placed before it is shown, with the frame the window manager will draw around it: a window
    // moved while the manager maps it may end where the manager put it instead.
    centreOnScreen(w);
    w->show();
    // Where the frame is known at once (no window manager to wait for), it is fitted with it.
    if (w->frameGeometry() != w->geometry())
        centreOnScreen(w);
    bringToFront(w, Shown::Normal);
}

void maximiseAndCentre(QWidget* w)
{
    if (!w)
        return;
    centreOnScreen(w);
    bringToFront(w, Shown::AsItIs);
}

} // namespace velmora::shell
