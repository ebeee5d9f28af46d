#pragma once
#include <QAbstractButton>
#include <QApplication>
#include <QScrollArea>
#include <QStringList>
#include <QTabWidget>
#include <QWidget>

namespace velmora::test {

// Buttons inside a scrolling area are reached by scrolling.
inline bool insideScrollArea(const QWidget* w, const QWidget* top)
{
    for (const QWidget* p = w->parentWidget(); p && p != top; p = p->parentWidget())
        if (qobject_cast<const QScrollArea*>(p))
            return true;
    return false;
}

// The buttons of `window` that cannot be reached when it is shown at `size` (a screen less its
// task bar): a button lying outside the window or cut by its parents. Every page of every tab
// is looked at. Empty when all fit; the window's minimum size counts as a button that does not.
inline QStringList buttonsOutOfReach(QWidget& window, QSize size)
{
    QStringList out;
    window.showNormal();
    window.resize(size);
    QApplication::processEvents();
    if (window.minimumSizeHint().width() > size.width() || window.minimumSizeHint().height() > size.height()
        || window.width() > size.width() || window.height() > size.height())
        out << QStringLiteral("minimum size %1x%2").arg(window.minimumSizeHint().width()).arg(window.minimumSizeHint().height());
    const auto look = [&] {
        for (QAbstractButton* b : window.findChildren<QAbstractButton*>()) {
            if (!b->isVisibleTo(&window) || insideScrollArea(b, &window) || b->objectName().isEmpty())
                continue;
            const QRect at(b->mapTo(&window, QPoint(0, 0)), b->size());
            if (!window.rect().contains(at) || b->visibleRegion().boundingRect() != b->rect())
                out << b->objectName();
        }
    };
    look();
    for (QTabWidget* tabs : window.findChildren<QTabWidget*>()) {
        const int was = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            QApplication::processEvents();
            look();
        }
        tabs->setCurrentIndex(was);
    }
    out.removeDuplicates();
    return out;
}

} // namespace velmora::test
