// Every way into every window of the assembled program, each as the window's first opening after
// a fresh login and again after a change of company: the task-bar items, and every button and
// menu item of every window they open that opens another window, found by pressing them. A
// window opened by any way shows what its own task-bar item shows (the rows of its lists, a
// person where that shows one, its pick lists filled), and a search typed into any of its lists
// or boxes ends within a second. A step that hangs ends the run with its name.
#include "common/connections.h"
#include "common/desktop.h"
#include "common/prompter.h"
#include "common/row_store.h"
#include "common/session.h"
#include "sgk/sgk_page.h"
#include "shell/TfrmMain.h"
#include "shell/company_files.h"
#include "shell/hooks.h"
#include "shell/login.h"
#include "shell/task_bars.h"
#include "shell/windows.h"

#include "assembled_program.h"
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <map>
#include <mutex>
#include <thread>

namespace velmora::test {
namespace ways_in {

// A step that does not end within its limit ends the test program, naming the step: a loop that
// never returns fails the run instead of holding it.
class Watchdog {
public:
    Watchdog() : m_thread([this] { watch(); }) {}
    ~Watchdog()
    {
        m_stop = true;
        m_thread.join();
    }
    void arm(const QString& step, int seconds)
    {
        std::lock_guard lock(m_mutex);
        m_step = step.toStdString();
        m_deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        m_armed = true;
    }
    void disarm() { m_armed = false; }

private:
    void watch()
    {
        while (!m_stop) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            std::lock_guard lock(m_mutex);
            if (m_armed && std::chrono::steady_clock::now() > m_deadline) {
                std::fprintf(stderr, "\nFAILED: \"%s\" did not end: the program hangs there\n", m_step.c_str());
                std::fflush(stderr);
                std::_Exit(1);
            }
        }
    }
    std::mutex m_mutex;
    std::string m_step;
    std::chrono::steady_clock::time_point m_deadline;
    std::atomic<bool> m_armed{false};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// A widget's place in its window: the object names up to the window, and which of the widgets
// of that place it is (windows made the same way number them alike).
QString placeOf(QWidget* window, QWidget* w, std::map<QString, int>& seen)
{
    QStringList names;
    for (QWidget* p = w; p && p != window; p = p->parentWidget())
        names.prepend(p->objectName());
    const QString place = QString::fromLatin1(w->metaObject()->className()) + u':' + names.join(u'/');
    return place + u'#' + QString::number(seen[place]++);
}

bool insideView(QWidget* window, QWidget* w)
{
    for (QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (qobject_cast<QAbstractItemView*>(p) || qobject_cast<QComboBox*>(p))
            return true;
    return false;
}

// What a window shows of its files: the rows of each list it shows (in any order: a rebuild
// may turn the order round), the number of entries of each pick list, and which boxes show text
// (a person on a card, a month on a sheet).
struct Look {
    std::map<QString, QStringList> rows;
    std::map<QString, int> choices;
    std::map<QString, bool> filled;
};

Look lookOf(QWidget* window)
{
    Look look;
    std::map<QString, int> seen;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->window() != window)
            continue;
        if (auto* view = qobject_cast<QAbstractItemView*>(w); view && view->model()) {
            const QAbstractItemModel* m = view->model();
            QStringList rows;
            for (int r = 0; r < std::min(m->rowCount(), 300); ++r) {
                QStringList cells;
                for (int c = 0; c < m->columnCount(); ++c)
                    cells << m->index(r, c).data().toString();
                rows << cells.join(u'|');
            }
            rows.sort();
            look.rows[placeOf(window, w, seen)] = rows;
        } else if (auto* box = qobject_cast<QComboBox*>(w)) {
            look.choices[placeOf(window, w, seen)] = box->count();
        } else if (auto* edit = qobject_cast<QLineEdit*>(w); edit && !insideView(window, w)) {
            look.filled[placeOf(window, w, seen)] = !edit->text().trimmed().isEmpty();
        }
    }
    return look;
}

// How `got` differs from `want`, on what both show.
QStringList differences(const Look& want, const Look& got)
{
    QStringList out;
    for (const auto& [place, rows] : got.rows)
        if (auto it = want.rows.find(place); it != want.rows.end() && it->second != rows)
            out << place + QStringLiteral(": %1 rows instead of %2").arg(rows.size()).arg(it->second.size())
                       + (rows.size() == it->second.size() ? QStringLiteral(" (other rows)") : QString());
    for (const auto& [place, count] : got.choices)
        if (auto it = want.choices.find(place); it != want.choices.end() && it->second != count)
            out << place + QStringLiteral(": %1 entries instead of %2").arg(count).arg(it->second);
    for (const auto& [place, filled] : got.filled)
        if (auto it = want.filled.find(place); it != want.filled.end() && it->second != filled)
            out << place + (filled ? QStringLiteral(": shows text where its own item shows none")
                                   : QStringLiteral(": empty where its own item shows text"));
    return out;
}

// A control that opens: a button, or an action of a menu of the window.
struct Control {
    QString place;
    QPointer<QObject> object;
    QString caption;
};

QList<Control> controlsOf(QWidget* window)
{
    QList<Control> out;
    std::map<QString, int> seen;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (auto* b = qobject_cast<QAbstractButton*>(w); b && b->isVisible() && b->isEnabled() && !insideView(window, w))
            out << Control{placeOf(window, w, seen), b, b->text()};
        if (auto* menu = qobject_cast<QMenu*>(w)) {
            const QString place = placeOf(window, w, seen);
            int k = 0;
            for (QAction* a : menu->actions()) {
                ++k;
                if (!a->isSeparator() && a->isEnabled() && a->isVisible() && !a->menu())
                    out << Control{place + u'>' + QString::number(k), a, a->text()};
            }
        }
    }
    return out;
}

class WaysIntoWindows : public ::testing::Test {
protected:
    // A control of window `from` at `place` that brings window `to` on show.
    struct Opening {
        int item; // the task-bar item that opens `from`
        QString from, place, caption, to;
    };

    void SetUp() override
    {
        startAssembledProgram(home.path());
        if (HasFatalFailure())
            return;
        // The SGK pages fail at once: no network in a test.
        sgk::SgkSites nowhere;
        nowhere.declarations = QUrl(QStringLiteral("http://127.0.0.1:1"));
        nowhere.applications = QUrl(QStringLiteral("http://127.0.0.1:1"));
        sgk::setSgkSitesForTests(nowhere);
        walkable.start();
        main = shell::WindowRegistry::get<TfrmMain>(QStringLiteral("frmMain"));
        ASSERT_TRUE(main);
        for (const QString& code : {QStringLiteral("A"), QStringLiteral("B")}) {
            shell::CompanyFiles::create(code, 2024);
            ASSERT_TRUE(logIntoCompany(*prompts, code, 2024));
            fillCompany(code);
        }
    }
    void TearDown() override
    {
        walkable.stop();
        sgk::setSgkSitesForTests(std::nullopt);
        takeProgramApart();
        session().resetForTests();
    }

    // A few people, workplaces, departments and duties, every person with the same fields filled.
    static void fillCompany(const QString& code)
    {
        const QSqlDatabase db = connections().db(Conn::Company);
        for (const char* place : {"Merkez", "Fabrika"})
            RowStore(db, QStringLiteral("isyeri")).insert(Row{{QStringLiteral("anaisyeri"), QString::fromLatin1(place)}});
        for (const char* dept : {"Muhasebe", "Üretim"})
            RowStore(db, QStringLiteral("bolum")).insert(Row{{QStringLiteral("anabolum"), QString::fromUtf8(dept)}});
        for (const char* duty : {"Usta", "Memur"})
            RowStore(db, QStringLiteral("gorev")).insert(Row{{QStringLiteral("gorev"), QString::fromLatin1(duty)}});
        const char* names[][2] = {{"Ali", "Kaya"}, {"Şule", "Demir"}, {"Can", "Öztürk"}, {"Ayşe", "Yıldız"}};
        int k = 0;
        for (const auto& [first, last] : names) {
            ++k;
            RowStore(db, QStringLiteral("pers"))
                .insert(Row{{QStringLiteral("pkod"), code + QString::number(k)},
                            {QStringLiteral("perno"), k},
                            {QStringLiteral("adi"), QString::fromUtf8(first) + code},
                            {QStringLiteral("soyadi"), QString::fromUtf8(last)},
                            {QStringLiteral("tckimlik"), QStringLiteral("1000000000%1").arg(k)},
                            {QStringLiteral("giris_tarihi"), QDate(2020, k, 1)},
                            {QStringLiteral("isyeri"), QStringLiteral("Merkez")},
                            {QStringLiteral("calistigi_bolum"), QStringLiteral("Muhasebe")},
                            {QStringLiteral("gorevi"), QStringLiteral("Usta")},
                            {QStringLiteral("adres_genel"), QStringLiteral("Cadde %1").arg(k)},
                            {QStringLiteral("adres_ilce"), QStringLiteral("Merkez")},
                            {QStringLiteral("adres_il"), QStringLiteral("Ankara")},
                            {QStringLiteral("ucret_bruttenmi"), QStringLiteral("E")},
                            {QStringLiteral("aldigi_ucret_brut"), 25000.0 + k}});
        }
    }

    // Every question answered No, no text given, no file chosen: nothing is deleted or written.
    void scriptNo()
    {
        prompts->clear();
        for (int k = 0; k < 40; ++k) {
            prompts->queueAnswer(Answer::No);
            prompts->queueText(std::nullopt);
            prompts->queueSavePath(std::nullopt);
        }
    }

    // A fresh login: into A from the login panel, or, after a change of company, into B from A.
    void freshLogin()
    {
        watchdog.arm(QStringLiteral("the login"), 60);
        if (afterChange) {
            ASSERT_TRUE(logIntoCompany(*prompts, QStringLiteral("A"), 2024));
            ASSERT_TRUE(logIntoCompany(*prompts, QStringLiteral("B"), 2024));
        } else {
            shell::Login::logOut();
            ASSERT_TRUE(logIntoCompany(*prompts, QStringLiteral("A"), 2024));
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        watchdog.disarm();
    }

    // The company windows on show.
    static QSet<QString> shownWindows()
    {
        QSet<QString> out;
        for (const QString& name : shell::WindowRegistry::registered())
            if (QWidget* w = shell::WindowRegistry::existing(name); w && w->isVisible() && !shell::WindowRegistry::isProgramWindow(name))
                out.insert(name);
        return out;
    }

    // Presses a control; the company windows it brought on show.
    QSet<QString> press(QObject* control, const QString& step)
    {
        const QSet<QString> before = shownWindows();
        scriptNo();
        watchdog.arm(step, 60);
        try {
            if (auto* b = qobject_cast<QAbstractButton*>(control))
                b->click();
            else if (auto* a = qobject_cast<QAction*>(control))
                a->trigger();
        } catch (const std::exception& e) {
            ADD_FAILURE() << step.toStdString() << ": " << e.what();
        }
        QCoreApplication::processEvents();
        watchdog.disarm();
        return shownWindows() - before;
    }

    QList<QPushButton*> taskItems() const
    {
        QList<QPushButton*> out;
        for (shell::XpBar* bar : main->taskBars()->bars())
            out << bar->items();
        return out;
    }

    // A letter typed into every list and every box of the window ends within a second.
    void searchEveryFinder(const QString& window, const QString& way)
    {
        QWidget* w = shell::WindowRegistry::existing(window);
        if (!w || !w->isVisible())
            return;
        QList<QPointer<QWidget>> finders;
        for (QWidget* c : w->findChildren<QWidget*>())
            if (c->isVisible() && c->isEnabled() && c->window() == w
                && ((qobject_cast<QAbstractItemView*>(c) && c->focusPolicy() != Qt::NoFocus)
                    || (qobject_cast<QLineEdit*>(c) && !static_cast<QLineEdit*>(c)->isReadOnly() && !insideView(w, c))))
                finders << c;
        for (const QPointer<QWidget>& f : finders) {
            if (!f || !f->isVisible())
                continue;
            const QString step = way + QStringLiteral(": a search typed into ") + window + u'/' + f->objectName();
            scriptNo();
            watchdog.arm(step, 20);
            QElapsedTimer took;
            took.start();
            try {
                QTest::keyClicks(f, QStringLiteral("a"));
                if (f && qobject_cast<QLineEdit*>(f.data()))
                    QTest::keyClick(f, Qt::Key_Return);
            } catch (const std::exception& e) {
                ADD_FAILURE() << step.toStdString() << ": " << e.what();
            }
            watchdog.disarm();
            EXPECT_LT(took.elapsed(), 1000) << step.toStdString();
            ++searches;
        }
    }

    // How a window's look differs from the closest of what its task-bar items show.
    QStringList fromItsItems(const QString& window, const Look& got)
    {
        QStringList best;
        for (const Look& want : references[window]) {
            const QStringList d = differences(want, got);
            if (d.isEmpty())
                return d;
            if (best.isEmpty() || d.size() < best.size())
                best = d;
        }
        return best;
    }

    // The window as each of its task-bar items shows it first after a fresh login.
    void takeReference(const QString& window)
    {
        for (int item : itemsOf[window]) {
            freshLogin();
            const QString way = QStringLiteral("the task-bar item of ") + window;
            if (press(taskItems().value(item), way).contains(window))
                references[window] << lookOf(shell::WindowRegistry::existing(window));
        }
    }

    // Each task-bar item as the first opening after a fresh login: what it shows is the
    // window's reference.
    void openEveryTaskItem()
    {
        references.clear();
        itemsOf.clear();
        const int items = taskItems().size();
        for (int i = 0; i < items; ++i) {
            freshLogin();
            if (HasFatalFailure())
                return;
            QPushButton* item = taskItems().value(i);
            if (!item || !item->isEnabled())
                continue;
            const QString way = QStringLiteral("the task-bar item \"%1\"").arg(item->text());
            for (const QString& window : press(item, way)) {
                references[window] << lookOf(shell::WindowRegistry::existing(window));
                itemsOf[window] << i;
                searchEveryFinder(window, way);
            }
        }
    }

    // The window of each task-bar item shown after a fresh login (an item may show it in a
    // layout of its own): its controls pressed one by one, noting which opens which window.
    void findTheControlsThatOpen()
    {
        opens.clear();
        QSet<QString> found;
        for (const auto& [window, items] : itemsOf)
            for (int item : items) {
                freshLogin();
                if (HasFatalFailure())
                    return;
                press(taskItems().value(item), QStringLiteral("the task-bar item of ") + window);
                QWidget* w = shell::WindowRegistry::existing(window);
                if (!w)
                    continue;
                for (const Control& c : controlsOf(w)) {
                    if (!c.object || !shell::WindowRegistry::existing(window))
                        break;
                    shell::showWindow(w);
                    const QSet<QString> opened = press(c.object, window + QStringLiteral(" / ") + c.place) - QSet<QString>{window};
                    for (const QString& target : opened) {
                        // Each control once, from the first item that shows it.
                        if (!found.contains(window + c.place + target))
                            opens.push_back({item, window, c.place, c.caption, target});
                        found.insert(window + c.place + target);
                        if (QWidget* t = shell::WindowRegistry::existing(target))
                            t->hide();
                    }
                    scriptNo();
                    QCoreApplication::processEvents();
                }
            }
    }

    // The target of a control opened by it as its first opening after a fresh login: the
    // window of the control opened by its task-bar item, the control pressed. False when the
    // target did not come on show.
    bool openBy(const Opening& o)
    {
        freshLogin();
        if (HasFatalFailure())
            return false;
        press(taskItems().value(o.item), QStringLiteral("the task-bar item of ") + o.from);
        QWidget* from = shell::WindowRegistry::existing(o.from);
        if (!from)
            return false;
        shell::showWindow(from);
        for (const Control& c : controlsOf(from))
            if (c.place == o.place && c.object)
                return press(c.object, wayOf(o)).contains(o.to);
        return false;
    }
    static QString wayOf(const Opening& o) { return QStringLiteral("\"%1\" of %2").arg(o.caption, o.from); }

    // Every control found: its target shows what the target's own task-bar item shows, and
    // every search in it ends.
    void openByEveryControl()
    {
        for (const Opening& o : opens) {
            if (!openBy(o))
                continue;
            QStringList d = fromItsItems(o.to, lookOf(shell::WindowRegistry::existing(o.to)));
            if (!d.isEmpty()) {
                // A control pressed before may have changed the files (a row added): the item
                // is taken again in the files as they are now, and the control pressed again.
                takeReference(o.to);
                if (!openBy(o))
                    continue;
                d = fromItsItems(o.to, lookOf(shell::WindowRegistry::existing(o.to)));
            }
            ++compared;
            EXPECT_TRUE(d.isEmpty()) << o.to.toStdString() << " opened by " << wayOf(o).toStdString() << ":\n  "
                                     << d.join(u"\n  "_qs).toStdString();
            searchEveryFinder(o.to, wayOf(o));
        }
    }

    QTemporaryDir home;
    ScopedScriptedPrompter prompts;
    Watchdog watchdog;
    WalkableProgram walkable;
    TfrmMain* main = nullptr;
    bool afterChange = false;
    std::map<QString, QList<Look>> references;
    std::map<QString, QList<int>> itemsOf; // the task-bar items that show each window
    std::vector<Opening> opens;
    int compared = 0;
    int searches = 0;
};

TEST_F(WaysIntoWindows, EveryWayOpensTheWindowAsItsOwnItemAndEverySearchEnds)
{
    QElapsedTimer took;
    took.start();
    for (bool change : {false, true}) {
        afterChange = change;
        openEveryTaskItem();
        if (!change)
            findTheControlsThatOpen();
        openByEveryControl();
        if (HasFatalFailure())
            return;
    }
    std::cout << "Windows opened by the task bar: " << itemsOf.size() << "; other ways in: " << opens.size()
              << "; compared: " << compared << "; searches: " << searches << "; " << took.elapsed() / 1000 << " s" << std::endl;
    for (const Opening& o : opens)
        std::cout << "  " << o.from.toStdString() << " / \"" << o.caption.toStdString() << "\" -> " << o.to.toStdString() << "\n";
    EXPECT_GE(itemsOf.size(), 20u);
    EXPECT_FALSE(opens.empty());
}

} // namespace ways_in
} // namespace velmora::test
