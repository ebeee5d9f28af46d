#pragma once
// The ways a clerk puts a text copied elsewhere into the box he is in, besides Ctrl+V: the box's
// own right-click menu and its "Yapıştır", and a text dragged in and dropped on the box.
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include "app/grid_clicks.h"

namespace velmora::test {

// The line the keys of the focus widget go to: a line edit, or the line of a combo, a number or a
// date box.
inline QLineEdit* lineInFocus()
{
    QWidget* f = QApplication::focusWidget();
    if (!f)
        return nullptr;
    if (auto* e = qobject_cast<QLineEdit*>(f))
        return e;
    return f->findChild<QLineEdit*>();
}

// The point of `line` a mouse button goes to: its middle, where its text is.
inline QPoint middleOf(const QWidget* line) { return QPoint(line->width() / 2, line->height() / 2); }

// The menu's paste command, by its caption (Qt's own, or the Turkish one).
inline bool isPasteCommand(const QAction* a)
{
    const QString caption = a->text().section(u'\t', 0, 0).remove(u'&');
    return caption == u"Paste" || caption == QStringLiteral("Yapıştır");
}

// The window of the box active again once its menu has gone, as a real display keeps it (the
// offscreen platform makes a menu an active window of its own and leaves it so).
inline void backFromMenu(const QPointer<QLineEdit>& line)
{
    if (line && line->isVisible() && !QApplication::activePopupWidget())
        makeActive(line);
    QCoreApplication::processEvents();
}

// The right-click menu of the line in focus opened and closed again by Escape. False when no menu
// opened.
inline bool openAndCloseMenu()
{
    const QPointer<QLineEdit> line = lineInFocus();
    if (!line)
        return false;
    bool opened = false;
    QTimer poll;
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        poll.stop();
        opened = true;
        QTest::keyClick(menu, Qt::Key_Escape);
    });
    poll.start();
    const QPoint at = middleOf(line);
    QTest::mousePress(line, Qt::RightButton, {}, at);
    if (line) {
        QContextMenuEvent menu(QContextMenuEvent::Mouse, at, line->mapToGlobal(at));
        QApplication::sendEvent(line, &menu);
    }
    if (line)
        QTest::mouseRelease(line, Qt::RightButton, {}, at);
    for (int k = 0; k < 3 && poll.isActive(); ++k)
        QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    backFromMenu(line);
    return opened;
}

// `text` put on the clipboard, the line in focus right-clicked and its menu's paste command
// clicked, as the clerk does. False when no menu opened or it offered no paste.
inline bool pasteByMenu(const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
    const QPointer<QLineEdit> line = lineInFocus();
    if (!line)
        return false;
    bool clicked = false;
    // The menu may run a loop of its own (a number or a date box's): its command is clicked from
    // inside it, as soon as it is up. A line's menu is kept until the platform is done with it
    // (a message told meanwhile may delete what waits to be deleted).
    QPointer<QMenu> kept;
    QTimer poll;
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        poll.stop();
        if (menu->testAttribute(Qt::WA_DeleteOnClose)) {
            menu->setAttribute(Qt::WA_DeleteOnClose, false);
            kept = menu;
        }
        for (QAction* a : menu->actions())
            if (isPasteCommand(a) && a->isVisible() && a->isEnabled()) {
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
                clicked = true;
                return;
            }
        menu->close();
    });
    poll.start();
    const QPoint at = middleOf(line);
    QTest::mousePress(line, Qt::RightButton, {}, at);
    if (line) {
        QContextMenuEvent menu(QContextMenuEvent::Mouse, at, line->mapToGlobal(at));
        QApplication::sendEvent(line, &menu);
    }
    if (line)
        QTest::mouseRelease(line, Qt::RightButton, {}, at);
    for (int k = 0; k < 3 && poll.isActive(); ++k)
        QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    backFromMenu(line);
    if (kept)
        kept->deleteLater();
    return clicked;
}

// `text` dragged in from another program and dropped on the line in focus, at its start, where the
// line or the box it is the line of takes drops. False when nothing there takes it.
inline bool dropOnFocus(const QString& text)
{
    QLineEdit* line = lineInFocus();
    if (!line)
        return false;
    // The line, or the number, date or list box around it; never a grid the editor lies in.
    QWidget* to = line;
    if (!to->acceptDrops() && line->parentWidget() && line->parentWidget() == QApplication::focusWidget())
        to = line->parentWidget();
    if (!to->acceptDrops())
        return false;
    const QPoint at = to->mapFrom(line, QPoint(2, line->height() / 2));
    QMimeData mime;
    mime.setText(text);
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(to, &enter);
    if (!enter.isAccepted())
        return false;
    QDragMoveEvent move(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(to, &move);
    if (!move.isAccepted())
        return false;
    const QPointer<QWidget> guard(to);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(to, &drop);
    QCoreApplication::processEvents();
    return true;
}

} // namespace velmora::test
