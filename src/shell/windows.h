#pragma once
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

namespace velmora::shell {

// What a window may hold. A company window shows or edits the files of the company and working
// year logged into; a program window holds nothing of any company (the main, login, company,
// password, help, about, report memo and settings windows) and lives for the whole run.
enum class WindowKind { Company, Program };

// The program's windows by their instance names. Start-up makes only the program windows; a
// company window is made when it is first asked for and dropped at the next change of company
// or working year and at every return to the login panel, with every window it opened, so that
// nothing shown in one company's files is kept into another's. A window is a company window
// unless it is added as a program window.
class WindowRegistry {
public:
    using Factory = std::function<QWidget*()>;

    // The order is the order of the start-up and of createAll; a factory may ask for any
    // other window, which is then made first.
    static void add(int order, const QString& instance, Factory create, WindowKind kind = WindowKind::Company);
    // Start-up: makes the program windows in order (each once); calls `progress` after each.
    static void createProgramWindows(const std::function<void(const QString&)>& progress = {});
    // Makes every registered window not made yet, in order.
    static void createAll(const std::function<void(const QString&)>& progress = {});
    // The window of the instance, made now when it is not there yet; null for an unknown name
    // (and, while that window is being made, for the window itself).
    static QWidget* find(const QString& instance);
    template <class T> static T* get(const QString& instance) { return qobject_cast<T*>(find(instance)); }
    // The window only when it was made already: for what refreshes a window, which a window
    // made later does by itself.
    static QWidget* existing(const QString& instance);
    template <class T> static T* getExisting(const QString& instance) { return qobject_cast<T*>(existing(instance)); }
    // Every registered instance name, in order.
    static QStringList registered();
    // The windows made now, in the order they were made.
    static QStringList created();
    static bool isProgramWindow(const QString& instance);
    // A step run on every window right after it is made (with its instance name).
    static void afterEachMade(std::function<void(const QString&, QWidget*)> step);
    // A step run right after the window of `instance` is made.
    static void whenMade(const QString& instance, std::function<void(QWidget*)> step);
    // The preparation of the window of `instance`: what it needs before it is shown in a login
    // (its tables open, its pick lists filled, the working month taken, the shared personnel
    // list rebuilt, its person chosen). The registry runs it when the window is made while
    // logged in, after the steps of whenMade (a window made before the login is prepared at
    // the login), so that every way in (a task-bar item, another window's button or menu item,
    // a hook) meets the window prepared; `prepared` runs it again at each later opening. Steps
    // of one window run in the order added. A step only prepares: it never shows the window.
    // A window minimised before a change of the working month is prepared again when it is
    // restored (from the task bar or the system's), so it never shows the month before.
    static void prepareWith(const QString& instance, std::function<void(QWidget*)> step);
    // The window of the instance prepared for an opening: made now (and so prepared), or
    // prepared again when it was there; null for an unknown name. What a task-bar item opens.
    static QWidget* prepared(const QString& instance);
    template <class T> static T* getPrepared(const QString& instance) { return qobject_cast<T*>(prepared(instance)); }
    // Every company window and every other window that is not a program window (nor a menu or
    // pop-up of one) is hidden, cut from the session and deleted once control returns to the
    // event loop (its own handler may be running). Run at a change of company or working year
    // and at the return to the login panel.
    static void dropCompanyWindows();
    // What is left: the program or the company's files (another company or working year, the
    // login panel), where every window's typed work is lost; or the working month, where only
    // the work typed for the month is.
    enum class Leaving { Files, Month };
    // The question a window holding typed work not saved asks before the program closes:
    // `ask` returns false to keep the program open (it asked, and the answer was to stay or the
    // save was refused). Added by the window's subsystem, as its other steps. `ofTheMonth`:
    // the work is of the working month, and is asked about at a change of month too.
    static void askBeforeClosing(const QString& instance, std::function<bool(QWidget*)> ask, bool ofTheMonth = false);
    // Before the program closes or the files or month are left: every window made whose work
    // is lost by it asks its question, the last made first; false at the first that keeps
    // things as they are, which is then shown and brought forward.
    static bool mayCloseAll(Leaving leaving = Leaving::Files);
    // Shutdown and tests: frees every window, last created first.
    static void destroyAll();
    static void clear();
};

// How a window is shown when it is brought to the front.
enum class Shown {
    AsItIs,    // a hidden window is shown as it was left; a minimised one comes back maximised
    Maximised, // maximised, whatever it was
    Normal,    // a minimised window comes back at its normal size
};
// The one way a window is opened, or shown after another window filled it: shown (as `how`
// says), raised above the program's other windows and given the focus, also when it was
// already open behind another window. Every task-bar item, button, menu item and hand-over
// that opens or fills a window ends here.
void bringToFront(QWidget* w, Shown how = Shown::AsItIs);

// Preparation steps of the task-bar items; each ends with bringToFront.
void showWindow(QWidget* w);          // show; a minimised window is maximised
void restoreAndCentre(QWidget* w);    // a minimised window gets its normal size; centred; shown
void maximiseAndCentre(QWidget* w);   // a minimised window is maximised; centred; shown
void centreOnScreen(QWidget* w);

} // namespace velmora::shell
