#include "common/program_look.h"

#include "common/event_target.h"
#include "common/pasted_text.h"

#include "common/busy_wait_dialog.h"
#include "common/date_box.h"
#include "common/qt_translations.h"
#include "common/unsaved_work.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QDateTimeEdit>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QBoxLayout>
#include <QLabel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QProxyStyle>
#include <QValidator>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <algorithm>

namespace velmora {

QFont programFont()
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSize(9);
    return f;
}

int listRowHeight(const QFontMetrics& metrics)
{
    // The capitals' marks as drawn: above the ascent and below the baseline, in whole pixels.
    const QRect marks = metrics.tightBoundingRect(QStringLiteral("İÖÜĞŞÇ"));
    const int above = std::max(0, -marks.top() - metrics.ascent());
    const int below = std::max(0, marks.bottom() + 1 - metrics.descent());
    // Centred text needs the overshoot on both sides, and a pixel of air above and below.
    return metrics.height() + 2 * std::max(above, below) + 2;
}

void useTurkishLocale() { QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey)); }

namespace {

// The box a wheel turn over `o` would change: a combo or number/date box, or the editor inside one.
QWidget* wheelBoxOf(QObject* o)
{
    for (QWidget* p = widgetOf(o); p; p = p->parentWidget()) {
        if (qobject_cast<QComboBox*>(p) || qobject_cast<QAbstractSpinBox*>(p))
            return p;
        if (p != o) // only the box itself or its own editor
            break;
    }
    return nullptr;
}

// A combo or number box turns with the wheel only while it has the focus; over any other box the
// wheel scrolls the form it lies in, so scrolling a card never changes a value.
class WheelGuard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* ev) override
    {
        if (ev->type() == QEvent::Polish) {
            // The wheel no longer gives these boxes the focus; a click or Tab does.
            if (auto* w = wheelBoxOf(o); w == o && w->focusPolicy() == Qt::WheelFocus)
                w->setFocusPolicy(Qt::StrongFocus);
            return false;
        }
        if (ev->type() != QEvent::Wheel)
            return false;
        QWidget* box = wheelBoxOf(o);
        if (!box || box->hasFocus() || box->isAncestorOf(QApplication::focusWidget()))
            return false;
        // The form around the box scrolls instead.
        for (QWidget* p = box->parentWidget(); p; p = p->parentWidget())
            if (auto* area = qobject_cast<QAbstractScrollArea*>(p)) {
                QApplication::sendEvent(area->viewport(), ev);
                break;
            }
        return true;
    }
};

// The frame the window manager drew around the last window it framed.
QMargins& lastFrame()
{
    static QMargins m;
    return m;
}

QMargins knownFrame(const QWidget& w)
{
    const QRect frame = w.frameGeometry();
    const QRect inner = w.geometry();
    return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
            frame.bottom() - inner.bottom()};
}

// Fits every window to its screen when it is shown.
class WindowFitting : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* ev) override
    {
        const QEvent::Type type = ev->type();
        QWidget* w = type == QEvent::Show || type == QEvent::Hide ? widgetOf(o) : nullptr;
        if (!w)
            return false;
        const Qt::WindowType kind = w->windowType();
        if (!w->isWindow() || kind == Qt::Popup || kind == Qt::ToolTip || kind == Qt::SplashScreen || !w->screen()
            || w->isMaximized() || w->isFullScreen())
            return false;
        if (type == QEvent::Hide)
            windowFrame(*w); // the frame it had is the one the next window will get
        else
            fit(*w);
        return false;
    }

private:
    static void fit(QWidget& w)
    {
        const QMargins margins = windowFrame(w);
        const QRect inner = w.geometry();
        const QRect fitted = fittedToScreen(inner, margins, w.screen()->availableGeometry());
        // A window nobody placed is placed after this by its dialog (centred on its parent) or by
        // the window manager: only its size is fitted then.
        if (!w.testAttribute(Qt::WA_Moved)) {
            if (fitted.size() != inner.size())
                w.resize(fitted.size());
            return;
        }
        if (fitted != inner)
            w.setGeometry(fitted); // the inner rectangle, whether the frame is known yet or not
    }
};

// The platform's style, with list rows tall enough for the Turkish capitals (an editable drop-down
// list, for one, otherwise makes its rows as tall as the font and cuts the dots of "İzin").
class ProgramStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override
    {
        QSize s = QProxyStyle::sizeFromContents(type, option, size, widget);
        if (type == CT_ItemViewItem && option)
            s.setHeight(std::max(s.height(), listRowHeight(option->fontMetrics)));
        return s;
    }
};

} // namespace

QMargins windowFrame(const QWidget& w)
{
    if (const QMargins known = knownFrame(w); !known.isNull()) {
        lastFrame() = known;
        return known;
    }
    // A maximised window's frame lacks the borders of the others.
    for (const QWidget* other : QApplication::topLevelWidgets())
        if (other->isVisible() && other != &w && !other->isMaximized() && !other->isFullScreen())
            if (const QMargins known = knownFrame(*other); !known.isNull())
                lastFrame() = known;
    if (!lastFrame().isNull())
        return lastFrame();
    // Platforms without a window manager draw no frame at all.
    if (const QString platform = QGuiApplication::platformName();
        platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return {};
    // No window framed yet: room for a title bar of two lines of text and thin borders, rather
    // too much than a bottom edge off the screen.
    const int border = std::max(2, w.style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, &w));
    const int title = std::max(w.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &w), 2 * w.fontMetrics().height());
    return {border, title + border, border, border};
}

QRect fittedToScreen(const QRect& window, const QMargins& frame, const QRect& available)
{
    const QRect room = available.marginsRemoved(frame);
    QRect r(window.topLeft(), window.size().boundedTo(room.size()));
    if (r.right() > room.right())
        r.moveRight(room.right());
    if (r.bottom() > room.bottom())
        r.moveBottom(room.bottom());
    if (r.left() < room.left())
        r.moveLeft(room.left());
    if (r.top() < room.top())
        r.moveTop(room.top());
    return r;
}

namespace {
// Each filter once per application, however often it is asked for.
template <class Filter> void installOnce(QApplication& app, const char* mark)
{
    if (app.property(mark).toBool())
        return;
    app.setProperty(mark, true);
    app.installEventFilter(new Filter(&app));
}
} // namespace

void installWindowFitting(QApplication& app) { installOnce<WindowFitting>(app, "velmoraWindowFitting"); }

void installDateTyping(QApplication& app) { installDateBoxes(app); }

void installWheelGuard(QApplication& app) { installOnce<WheelGuard>(app, "velmoraWheelGuard"); }

void installProgramStyle(QApplication& app)
{
    if (dynamic_cast<ProgramStyle*>(QApplication::style()))
        return;
    // Over the style in use (the platform's, or one asked for at start), by its name.
    app.setStyle(new ProgramStyle(QStyleFactory::create(QApplication::style()->name())));
}

void applyProgramLook(QApplication& app)
{
    useTurkishLocale();
    QApplication::setFont(programFont());
    installProgramStyle(app);
    installDateTyping(app);
    installWheelGuard(app);
    installWindowFitting(app);
    installPasteRule(app);
    // A window closed with a box holding a text it refused asks before that text goes.
    installRefusedBoxCloseQuestion(app);
}

void prepareApplication(QApplication& app)
{
    // Window captions are the program's own ("Velmora - Ana Menü"), without a suffix.
    app.setApplicationDisplayName(QString());
    // Qt's own dialogs (files, print) in Turkish, when Qt's translations are installed.
    installQtTurkish(app);
    // Turkish dates and the program's font whatever the system's settings are.
    applyProgramLook(app);
    // A wait for another instance's write shows a dialog instead of freezing the windows.
    installBusyWaitDialog();
}

} // namespace velmora
