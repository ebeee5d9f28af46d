#include "common/program_look.h"
#include "common/pasted_text.h"

#include "common/date_text.h"
#include "common/prompter.h"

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

QDateTimeEdit* dateBoxOf(QObject* o)
{
    if (auto* d = qobject_cast<QDateTimeEdit*>(o))
        return d;
    if (auto* e = qobject_cast<QLineEdit*>(o))
        return qobject_cast<QDateTimeEdit*>(e->parent());
    return nullptr;
}

// Selects the first section or the one at the cursor, unless the user has selected a part
// of the text himself.
void selectSection(QDateTimeEdit* box, bool first)
{
    if (!box->hasFocus())
        return;
    const QLineEdit* edit = box->findChild<QLineEdit*>();
    if (edit && edit->hasSelectedText() && edit->selectedText() != edit->text())
        return;
    box->setSelectedSection(first ? box->sectionAt(0) : box->currentSection());
}

// A box showing only a date (no time): the boxes the whole-date typing below applies to.
bool showsDateOnly(const QDateTimeEdit* box)
{
    return box && (box->displayedSections() & QDateTimeEdit::TimeSections_Mask) == 0
        && (box->displayedSections() & QDateTimeEdit::DaySection);
}

// A box the clerk types a date into: a date box that is not read-only and does not show its
// special text in place of a date ("Alınmadı").
bool takesTypedDate(const QDateTimeEdit* box)
{
    if (!showsDateOnly(box) || box->isReadOnly())
        return false;
    const QLineEdit* edit = box->findChild<QLineEdit*>();
    return !(edit && !box->specialValueText().isEmpty() && edit->text() == box->specialValueText());
}

// The caption a message names a date box by: its own mark, its label in a form, or its name.
QString dateBoxCaption(QDateTimeEdit* box)
{
    const QVariant marked = box->property(kDateEntryProperty);
    if (marked.isValid())
        return marked.toString();
    if (auto* form = box->parentWidget() ? qobject_cast<QFormLayout*>(box->parentWidget()->layout()) : nullptr)
        if (auto* label = qobject_cast<QLabel*>(form->labelForField(box)))
            return label->text().remove(u'&').remove(u':').trimmed();
    for (QLabel* label : box->window()->findChildren<QLabel*>())
        if (label->buddy() == box)
            return label->text().remove(u'&').remove(u':').trimmed();
    // The label just before the box in its row.
    if (QLayout* layout = box->parentWidget() ? box->parentWidget()->layout() : nullptr) {
        QList<QLayout*> pending{layout};
        while (!pending.isEmpty()) {
            QLayout* l = pending.takeFirst();
            const int at = l->indexOf(box);
            if (at < 0) {
                for (int i = 0; i < l->count(); ++i)
                    if (QLayout* inner = l->itemAt(i)->layout())
                        pending << inner;
                continue;
            }
            QLayoutItem* before = nullptr;
            if (auto* grid = qobject_cast<QGridLayout*>(l)) {
                int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
                grid->getItemPosition(at, &row, &column, &rowSpan, &columnSpan);
                before = column > 0 ? grid->itemAtPosition(row, column - 1) : nullptr;
            } else if (qobject_cast<QBoxLayout*>(l) && at > 0) {
                before = l->itemAt(at - 1);
            }
            if (auto* label = before ? qobject_cast<QLabel*>(before->widget()) : nullptr)
                return label->text().remove(u'&').remove(u':').simplified();
            break;
        }
    }
    return box->objectName();
}

// What the clerk has typed into a date box since he reached it (a click, Tab, Ctrl+A or any key
// that is not part of a date ends it), and the box's date before that.
const char kTypedProperty[] = "velmoraDateTyped";
const char kBeforeProperty[] = "velmoraDateBefore";
// The box's date when the clerk reached it, or when his last entry in it was taken: the date a
// far year reached by the arrows, the wheel or the box's buttons goes back to.
const char kEnteredProperty[] = "velmoraDateEntered";
// A whole date put into the box (typed or set as text) that is no date, such as "31.02.2025":
// the box would quietly make another day of it.
const char kUnreadProperty[] = "velmoraDateUnread";
// The clerk took the box's whole text away (a text without a digit put in, the text deleted):
// the box would quietly show its date again.
const char kEmptiedProperty[] = "velmoraDateEmptied";

void startTyping(QDateTimeEdit* box)
{
    box->setProperty(kTypedProperty, QVariant());
    box->setProperty(kBeforeProperty, QVariant());
    box->setProperty(kUnreadProperty, QVariant());
    box->setProperty(kEmptiedProperty, QVariant());
}

bool holdsDigit(const QString& text)
{
    static const QRegularExpression digit(QStringLiteral("[0-9]"));
    return text.contains(digit);
}

// Day, month and a four-digit year, or eight digits: meant as a whole date.
bool looksLikeWholeDate(const QString& text)
{
    static const QRegularExpression whole(QStringLiteral("^\\s*([0-9]{1,2}[./ -][0-9]{1,2}[./ -][0-9]{4}|[0-9]{8})\\s*$"));
    return whole.match(text).hasMatch();
}

void noteUnreadable(QDateTimeEdit* box, const QString& text)
{
    if (looksLikeWholeDate(text) && !isDateText(text)) {
        if (!box->property(kBeforeProperty).isValid())
            box->setProperty(kBeforeProperty, box->date());
        box->setProperty(kUnreadProperty, text.trimmed());
    }
}

bool isDateKey(QChar c) { return c.isDigit() || c == u'.' || c == u'/' || c == u'-' || c == u' '; }

// The text in the box read by the program's one date reading, at the end of an entry (Enter, the
// box left). A readable date the box did not take by itself becomes its date; a text that is no
// date brings the date from before the entry back and the message, so the box never holds a date
// other than the one it shows. False when the text was refused.
bool finishEntry(QDateTimeEdit* box)
{
    const QLineEdit* edit = box->findChild<QLineEdit*>();
    if (!edit || !takesTypedDate(box))
        return true;
    // The date the entry started from; one of a far year (noted after a step of the box's buttons
    // or the wheel) gives way to the date the box had when the clerk reached it.
    QVariant before = box->property(kBeforeProperty);
    if ((!before.isValid() || !withinDateYears(before.toDate())) && box->property(kEnteredProperty).isValid())
        before = box->property(kEnteredProperty);
    const QString unread = box->property(kUnreadProperty).toString();
    QString text = unread.isEmpty() ? edit->text() : unread;
    // A box emptied holds no date: it is refused as empty, whatever it shows again by itself.
    if (box->property(kEmptiedProperty).toBool() || !holdsDigit(text))
        text.clear();
    startTyping(box);
    // The box's own date as it shows it: taken, unless it has got a year the program does not
    // keep since the clerk reached it ("9999" typed over the year alone, or stepped to).
    if (unread.isEmpty() && text == box->date().toString(box->displayFormat())
        && (withinDateYears(box->date()) || !before.isValid() || before.toDate() == box->date())) {
        box->setProperty(kEnteredProperty, box->date());
        return true;
    }
    const std::optional<QDate> d = dateOf(text);
    if (d && d->isValid()) {
        box->setDate(*d);
        box->setProperty(kEnteredProperty, *d);
        return true;
    }
    if (before.isValid())
        box->setDate(before.toDate());
    else
        box->setDate(box->date()); // shows the date the box holds again
    prompter().warning(dateTextMessage(dateBoxCaption(box), text));
    return false;
}

// An entry of the box not finished yet: keys typed, a whole date noted, or a text that is not
// the box's date as it shows it (an emptied box among them).
bool entryPending(QDateTimeEdit* box)
{
    const QLineEdit* edit = box->findChild<QLineEdit*>();
    return edit && takesTypedDate(box)
        && (!box->property(kTypedProperty).toString().isEmpty() || !box->property(kUnreadProperty).toString().isEmpty()
            || box->property(kEmptiedProperty).toBool() || edit->text() != box->date().toString(box->displayFormat()));
}

// Sees each text of a date box's editor before the box's own check corrects it ("31.02.2025"
// would quietly become 28.02.2025), then lets that check decide as before.
class UnreadWatch : public QValidator {
public:
    UnreadWatch(const QValidator* inner, QDateTimeEdit* box) : QValidator(box), m_inner(inner), m_box(box) {}
    // While a key is typed the typed keys are read instead: the box's own steps between
    // sections ("01.0.2026") are no date put in.
    static inline bool typing = false;
    State validate(QString& input, int& pos) const override
    {
        // The whole text taken away by the clerk (the box would show its date again by itself).
        if (!typing && takesTypedDate(m_box) && m_box->hasFocus() && !holdsDigit(input)
            && (m_box->specialValueText().isEmpty() || input != m_box->specialValueText())) {
            if (!m_box->property(kBeforeProperty).isValid())
                m_box->setProperty(kBeforeProperty, m_box->date());
            m_box->setProperty(kEmptiedProperty, true);
        }
        if (!typing && showsDateOnly(m_box) && looksLikeWholeDate(input)) {
            // A whole date put in another form ("1.2.2025", "01022025") is the box's date in its
            // own form; one that is no date is noted for the message.
            if (const std::optional<QDate> d = dateOf(input); d && d->isValid()) {
                input = QLocale().toString(*d, m_box->displayFormat());
                pos = int(input.size());
            } else {
                noteUnreadable(m_box, input);
            }
        }
        return m_inner ? m_inner->validate(input, pos) : Acceptable;
    }
    void fixup(QString& input) const override
    {
        if (m_inner)
            m_inner->fixup(input);
    }

private:
    QPointer<const QValidator> m_inner;
    QDateTimeEdit* m_box;
};

class DateTyping : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* ev) override
    {
        QDateTimeEdit* box = nullptr;
        switch (ev->type()) {
        case QEvent::Polish:
            // Every text the box's editor gets, typed or set, is seen before the box corrects it.
            if ((box = qobject_cast<QDateTimeEdit*>(o)))
                if (QLineEdit* edit = box->findChild<QLineEdit*>();
                    edit && edit->validator() && !dynamic_cast<const UnreadWatch*>(edit->validator()))
                    edit->setValidator(new UnreadWatch(edit->validator(), box));
            break;
        case QEvent::FocusIn:
            // After the focus change is done (a click has placed the cursor by then).
            if ((box = qobject_cast<QDateTimeEdit*>(o))) {
                startTyping(box);
                box->setProperty(kEnteredProperty, box->date());
                const bool first = static_cast<QFocusEvent*>(ev)->reason() != Qt::MouseFocusReason;
                QMetaObject::invokeMethod(box, [box, first] { selectSection(box, first); }, Qt::QueuedConnection);
            }
            break;
        case QEvent::FocusOut:
            // Not when the calendar opens or another window comes forward: the clerk comes back.
            if ((box = qobject_cast<QDateTimeEdit*>(o)) && static_cast<QFocusEvent*>(ev)->reason() != Qt::PopupFocusReason
                && static_cast<QFocusEvent*>(ev)->reason() != Qt::ActiveWindowFocusReason)
                finishEntry(box);
            break;
        case QEvent::MouseButtonPress:
            if ((box = dateBoxOf(o))) {
                startTyping(box);
            } else if (QDateTimeEdit* typing = dateBoxOf(QApplication::focusWidget());
                       typing && o->isWidgetType() && !typing->isAncestorOf(static_cast<QWidget*>(o))
                       && static_cast<QWidget*>(o)->window() == typing->window()) {
                // A click on a button that takes no focus (a tool button, "Sakla") reads the box:
                // the entry typed so far is finished first, as leaving the box would.
                // A date refused takes the click with it: nothing is saved from the box.
                if (entryPending(typing) && !finishEntry(typing))
                    return true;
            }
            break;
        case QEvent::MouseButtonRelease:
            if (!qobject_cast<QDateTimeEdit*>(o) && (box = dateBoxOf(o)))
                QMetaObject::invokeMethod(box, [box] { selectSection(box, false); }, Qt::QueuedConnection);
            break;
        case QEvent::KeyPress:
            if ((box = qobject_cast<QDateTimeEdit*>(o)))
                return typed(box, static_cast<QKeyEvent*>(ev));
            break;
        default:
            break;
        }
        return false;
    }

private:
    // A key pressed in a date box; true when it has been dealt with here.
    static bool typed(QDateTimeEdit* box, QKeyEvent* key)
    {
        QLineEdit* edit = box->findChild<QLineEdit*>();
        if (!edit || !showsDateOnly(box))
            return false;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            finishEntry(box);
            return false;
        }
        const QString text = key->text();
        if (text.size() != 1 || !isDateKey(text[0]) || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            // A step up or down keeps the date the steps started from, for a far year reached.
            const QVariant before = box->property(kBeforeProperty);
            startTyping(box); // arrows, Backspace, Ctrl+A: a new entry begins
            if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down || key->key() == Qt::Key_PageUp
                || key->key() == Qt::Key_PageDown)
                box->setProperty(kBeforeProperty, before.isValid() ? before : QVariant(box->date()));
            return false;
        }
        const QChar c = text[0];
        QString typedSoFar = box->property(kTypedProperty).toString();
        if (typedSoFar.isEmpty()) {
            box->setProperty(kBeforeProperty, box->date());
            // The whole text selected (Ctrl+A): a date typed now starts with its day.
            if (edit->hasSelectedText() && edit->selectedText() == edit->text())
                box->setSelectedSection(box->sectionAt(0));
        }
        typedSoFar += c;
        box->setProperty(kTypedProperty, typedSoFar);
        box->setProperty(kEmptiedProperty, QVariant()); // a date is being typed into it again
        noteUnreadable(box, typedSoFar);
        // The box types section by section; a separator typed right after a section was filled
        // (the box has already moved on by itself) is not taken as a second move.
        bool swallow = false;
        if (!c.isDigit()) {
            const int at = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
            swallow = at > 0 && at <= edit->text().size() && !edit->text()[at - 1].isDigit();
        }
        if (!swallow) {
            UnreadWatch::typing = true;
            static_cast<QObject*>(box)->event(key);
            UnreadWatch::typing = false;
        }
        // Wherever the cursor stood, a whole date typed is the date of the box.
        if (const std::optional<QDate> d = dateOf(typedSoFar); d && d->isValid() && box->date() != *d)
            box->setDate(*d);
        // A whole date typed that is no date ("31.02.2025") is refused at once: the box never
        // holds the day it would have made of it, whatever is pressed next.
        else if (!box->property(kUnreadProperty).toString().isEmpty() && looksLikeWholeDate(typedSoFar))
            finishEntry(box);
        return true;
    }
};

// The box a wheel turn over `o` would change: a combo or number/date box, or the editor inside one.
QWidget* wheelBoxOf(QObject* o)
{
    for (QObject* p = o; p; p = p->parent()) {
        if (qobject_cast<QComboBox*>(p) || qobject_cast<QAbstractSpinBox*>(p))
            return static_cast<QWidget*>(p);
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
        if ((type != QEvent::Show && type != QEvent::Hide) || !o->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(o);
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

void installDateTyping(QApplication& app) { installOnce<DateTyping>(app, "velmoraDateTyping"); }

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
}

} // namespace velmora
