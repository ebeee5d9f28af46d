// On a real X display with a window manager: a window that another window opens or fills comes
// to the front and takes the focus, also when it was already open behind (the card behind the
// maximised SGK window, the SGK window behind the card, the declaration editor behind the payroll
// window), and a window restored after a change of the working month shows that month.
#include "app/program.h"
#include "common/paths.h"
#include "common/program_look.h"
#include "common/session.h"
#include "personnel/Tozluk.h"
#include "second_process.h"
#include "sgk/sgk_page.h"
#include "shell/TfrmMain.h"
#include "shell/company_files.h"
#include "shell/login.h"
#include "shell/task_bars.h"
#include "shell/windows.h"

#include "assembled_program.h"
#include "full_company.h"
#include "x_display.h"
#include <QApplication>
#include <QPointer>
#include <QSet>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace velmora::test {
namespace front_windows {

void fault(const QString& what)
{
    std::printf("FAULT %s\n", qPrintable(what));
    std::fflush(stdout);
}

QString nameOf(const QWidget* w) { return w ? w->objectName() : QStringLiteral("none"); }

// The window is shown, not minimised, and has the focus (the window manager raises the window
// it activates); waits for the manager.
void expectInFront(const QString& step, QWidget* w)
{
    std::printf("STEP %s\n", qPrintable(step));
    std::fflush(stdout);
    if (!w) {
        fault(step + QStringLiteral(": the window is not there"));
        return;
    }
    if (!QTest::qWaitFor([w] { return w->isVisible() && !w->isMinimized() && w->isActiveWindow(); }, 5000))
        fault(step + QStringLiteral(": %1 is not in front; %2 has the focus").arg(nameOf(w), nameOf(QApplication::activeWindow())));
}

// A button pressed with the mouse (on a page not in sight, clicked).
void press(QWidget* window, const char* name)
{
    auto* b = window ? window->findChild<QPushButton*>(QString::fromLatin1(name)) : nullptr;
    if (!b) {
        fault(QStringLiteral("no button %1 on %2").arg(QString::fromLatin1(name), nameOf(window)));
        return;
    }
    if (b->isVisible())
        QTest::mouseClick(b, Qt::LeftButton);
    else
        b->click();
    QCoreApplication::processEvents();
}

void pressTaskItem(TfrmMain* main, const QString& caption)
{
    for (shell::XpBar* bar : main->taskBars()->bars())
        for (QPushButton* item : bar->items())
            if (item->text() == caption) {
                item->click();
                QCoreApplication::processEvents();
                return;
            }
    fault(QStringLiteral("no task-bar item ") + caption);
}

// What a task bar of the desktop does when the clerk clicks a minimised window's entry: asks the
// window manager to activate that window (_NET_ACTIVE_WINDOW, from a pager), which restores it.
void clickOnTheSystemTaskBar(QWidget* w)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11) {
        fault(QStringLiteral("no X11 connection"));
        return;
    }
    xcb_connection_t* c = x11->connection();
    const char* name = "_NET_ACTIVE_WINDOW";
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    if (!atom) {
        fault(QStringLiteral("no _NET_ACTIVE_WINDOW atom"));
        return;
    }
    xcb_client_message_event_t ev{};
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = xcb_window_t(w->winId());
    ev.type = atom->atom;
    ev.data.data32[0] = 2; // the request comes from a pager or task bar
    ev.data.data32[1] = XCB_CURRENT_TIME;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&ev));
    xcb_flush(c);
    std::free(atom);
}

// Whether the card's list shows the person of this code.
bool cardLists(Tozluk* card, const QString& code)
{
    auto* grid = card->findChild<QTableView*>(QStringLiteral("ozlukizle"));
    const QAbstractItemModel* m = grid ? grid->model() : nullptr;
    for (int r = 0; m && r < m->rowCount(); ++r)
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->index(r, c).data().toString() == code)
                return true;
    return false;
}

TEST(FrontWindowsDisplayChild, OpenedAndFilledWindowsComeToTheFront)
{
    if (!SecondProcess::isChild())
        GTEST_SKIP() << "runs as the second process of FrontWindowsOnADisplay";
    QTemporaryDir home;
    startAssembledProgram(home.path());
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    applyProgramLook(*qApp);
    sgk::SgkSites nowhere;
    nowhere.declarations = QUrl(QStringLiteral("http://127.0.0.1:1"));
    nowhere.applications = QUrl(QStringLiteral("http://127.0.0.1:1"));
    sgk::setSgkSitesForTests(nowhere);
    ScopedScriptedPrompter prompts;
    WalkableProgram walkable;
    walkable.start();
    ASSERT_TRUE(logIntoFullCompany(*prompts));
    auto* main = shell::WindowRegistry::get<TfrmMain>(QStringLiteral("frmMain"));
    ASSERT_TRUE(main);
    main->showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    const auto window = [](const char* instance) { return shell::WindowRegistry::existing(QString::fromLatin1(instance)); };

    // The card, then the maximised SGK window over it; "Personel Seç" brings the card forward.
    pressTaskItem(main, QStringLiteral("Personel Kayıt İşlemleri"));
    expectInFront(QStringLiteral("the card from the task bar"), window("ozluk"));
    pressTaskItem(main, QStringLiteral("Giriş Çıkış Bildirimi"));
    expectInFront(QStringLiteral("the SGK window from the task bar"), window("ebeyannameF"));
    press(window("ebeyannameF"), "Button1");
    expectInFront(QStringLiteral("\"Personel Seç\" with the card open behind the SGK window"), window("ozluk"));
    // The card hands its person over to the SGK window open behind it.
    window("ozluk")->raise(); // as a click on its title bar
    window("ozluk")->activateWindow();
    expectInFront(QStringLiteral("the card clicked on"), window("ozluk"));
    press(window("ozluk"), "sgkGirisCikisBtn");
    expectInFront(QStringLiteral("the card's hand-over to the SGK window open behind it"), window("ebeyannameF"));
    window("ebeyannameF")->hide();
    window("ozluk")->hide();

    // "SGK/Muhtasar Hazırla" twice: the second refills the editor, which comes forward again.
    pressTaskItem(main, QStringLiteral("Bordro Hesaplama"));
    expectInFront(QStringLiteral("the payroll window from the task bar"), window("BordroFor"));
    press(window("BordroFor"), "emuhtasarButton");
    expectInFront(QStringLiteral("the first \"SGK/Muhtasar Hazırla\""), window("MuhtasarF"));
    window("BordroFor")->raise(); // as a click on its title bar
    window("BordroFor")->activateWindow();
    expectInFront(QStringLiteral("the payroll window clicked on again"), window("BordroFor"));
    press(window("BordroFor"), "emuhtasarButton");
    expectInFront(QStringLiteral("a second \"SGK/Muhtasar Hazırla\" with the editor open behind"), window("MuhtasarF"));
    window("MuhtasarF")->hide();
    window("BordroFor")->hide();

    // A card minimised in January, restored in February by the system's task bar (which asks the
    // window manager to activate it) and by the program's: the person who left on 15.01 is gone.
    for (const char* way : {"the system's task bar", "the program's task bar"}) {
        shell::Login::changeMonth(WorkingPeriod(2024, 1));
        pressTaskItem(main, QStringLiteral("Personel Kayıt İşlemleri"));
        auto* card = qobject_cast<Tozluk*>(window("ozluk"));
        ASSERT_TRUE(card);
        expectInFront(QStringLiteral("the card in January"), card);
        if (!cardLists(card, QStringLiteral("P005")))
            fault(QStringLiteral("the card in January does not list the person who left on 15.01"));
        card->showMinimized();
        // Until the window manager has iconified it (as long as a clerk takes to look elsewhere).
        (void)QTest::qWaitFor([card] { return !card->windowHandle()->isExposed(); }, 3000);
        QTest::qWait(300);
        shell::Login::changeMonth(WorkingPeriod(2024, 2));
        if (QLatin1String(way) == QLatin1String("the system's task bar"))
            clickOnTheSystemTaskBar(card);
        else
            pressTaskItem(main, QStringLiteral("Personel Kayıt İşlemleri"));
        expectInFront(QStringLiteral("the card restored by ") + QString::fromLatin1(way), card);
        if (cardLists(card, QStringLiteral("P005")))
            fault(QStringLiteral("the card restored by %1 in February still lists the person who left on 15.01")
                      .arg(QString::fromLatin1(way)));
    }

    // Found by effect: every item of the task bars that shows a window shows it in front, with
    // the focus, and again when the window was left open behind the main window.
    for (shell::XpBar* bar : main->taskBars()->bars())
        for (QPointer<QPushButton> item : bar->items()) {
            if (!item || !item->isEnabled())
                continue;
            const QString caption = item->text();
            for (const QString& name : shell::WindowRegistry::registered())
                if (QWidget* w = shell::WindowRegistry::existing(name); w && w != main)
                    w->hide();
            QList<QWidget*> shown;
            for (const bool behind : {false, true}) {
                main->raise();
                main->activateWindow();
                (void)QTest::qWaitFor([main] { return main->isActiveWindow(); }, 3000);
                prompts->clear();
                for (int k = 0; k < 20; ++k) {
                    prompts->queueAnswer(Answer::No);
                    prompts->queueText(std::nullopt);
                    prompts->queueSavePath(std::nullopt);
                }
                QSet<QWidget*> before;
                for (const QString& name : shell::WindowRegistry::registered())
                    if (QWidget* w = shell::WindowRegistry::existing(name); w && w->isVisible())
                        before.insert(w);
                if (!item)
                    break;
                item->click();
                QCoreApplication::processEvents();
                if (!behind)
                    for (const QString& name : shell::WindowRegistry::registered())
                        if (QWidget* w = shell::WindowRegistry::existing(name); w && w->isVisible() && !before.contains(w))
                            shown << w;
                if (shown.isEmpty())
                    break; // the item shows no window of its own (a dialog, a link, a download)
                const QString step = QStringLiteral("the task-bar item \"%1\"%2")
                                         .arg(caption, behind ? QStringLiteral(" with its window open behind the main window")
                                                              : QString());
                std::printf("STEP %s\n", qPrintable(step));
                std::fflush(stdout);
                if (!QTest::qWaitFor([&shown] { return shown.contains(QApplication::activeWindow()); }, 5000))
                    fault(step + QStringLiteral(": %1 is not in front; %2 has the focus")
                                     .arg(nameOf(shown.last()), nameOf(QApplication::activeWindow())));
                // An item that leaves the company (back to the login panel) is pressed once; the
                // walk logs in again for the items after it.
                if (!session().isLoggedIn()) {
                    for (QWidget* w : QApplication::topLevelWidgets())
                        if (w != main)
                            w->hide();
                    if (!logIntoCompany(*prompts, QStringLiteral("A"), 2024))
                        fault(QStringLiteral("no login after \"%1\"").arg(caption));
                    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                    shell::Login::changeMonth(WorkingPeriod(2024, 1));
                    break;
                }
            }
        }

    walkable.stop();
    sgk::setSgkSitesForTests(std::nullopt);
    takeProgramApart();
    session().resetForTests();
    SecondProcess::say("done");
}

TEST(FrontWindowsOnADisplay, OpenedAndFilledWindowsComeToTheFrontUnderAWindowManager)
{
    XDisplay x(QSize(1366, 768));
    if (!x.whyNot().isEmpty())
        GTEST_SKIP() << x.whyNot().toStdString();
    // The SGK pages draw without the graphics card, so no graphics driver of the web engine
    // is left for the leak check at the child's end.
    QProcessEnvironment env;
    env.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"), QStringLiteral("--disable-gpu"));
    const DisplayChild child = runChildOnDisplay(x, "FrontWindowsDisplayChild.OpenedAndFilledWindowsComeToTheFront", 600000, env);
    ASSERT_TRUE(child.done) << child.out.toStdString();
    const QStringList faults = child.lines(QStringLiteral("FAULT")), steps = child.lines(QStringLiteral("STEP"));
    std::printf("Windows brought to the front: %d\n", int(steps.size()));
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    EXPECT_GT(steps.size(), 13 + 2 * 30) << child.out.toStdString();
    EXPECT_TRUE(child.finishedWell) << child.out.toStdString();
}

} // namespace front_windows
} // namespace velmora::test
