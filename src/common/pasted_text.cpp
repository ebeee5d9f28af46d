#include "common/pasted_text.h"

#include "common/event_target.h"

#include "common/amount_text.h"
#include "common/date_text.h"
#include "common/turkish_text.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QBoxLayout>
#include <QClipboard>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDropEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>

#include <algorithm>
#include <functional>

#include <cmath>

namespace velmora {

namespace {

QString labelCaption(const QLabel* label) { return label->text().remove(u'&').remove(u':').simplified(); }

// The label of `box` in the layouts of its parent: a form's label, or the label just before it.
QString layoutCaption(QWidget* box)
{
    QWidget* parent = box->parentWidget();
    if (!parent || !parent->layout())
        return {};
    QList<QLayout*> pending{parent->layout()};
    while (!pending.isEmpty()) {
        QLayout* l = pending.takeFirst();
        const int at = l->indexOf(box);
        if (at < 0) {
            for (int i = 0; i < l->count(); ++i)
                if (QLayout* inner = l->itemAt(i)->layout())
                    pending << inner;
            continue;
        }
        if (auto* form = qobject_cast<QFormLayout*>(l))
            if (auto* label = qobject_cast<QLabel*>(form->labelForField(box)))
                return labelCaption(label);
        QLayoutItem* before = nullptr;
        if (auto* grid = qobject_cast<QGridLayout*>(l)) {
            int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
            grid->getItemPosition(at, &row, &column, &rowSpan, &columnSpan);
            before = column > 0 ? grid->itemAtPosition(row, column - 1) : nullptr;
            // A caption above the box (the parts of a registration number).
            if (!(before && qobject_cast<QLabel*>(before->widget())) && row > 0)
                before = grid->itemAtPosition(row - 1, column);
        } else if (qobject_cast<QBoxLayout*>(l) && at > 0) {
            before = l->itemAt(at - 1);
        }
        if (auto* label = before ? qobject_cast<QLabel*>(before->widget()) : nullptr)
            return labelCaption(label);
        return {};
    }
    return {};
}

// A box without a label of its own, by what stands around it in any layout of its window (a row
// laid out in another widget's layout too): the label just before it, the button just after it
// (the "Ara" a search box is typed for), or the group box it stands in.
QString surroundingCaption(QWidget* box)
{
    for (QLayout* l : box->window()->findChildren<QLayout*>()) {
        const int at = l->indexOf(box);
        if (at < 0)
            continue;
        if (QLayoutItem* before = at > 0 ? l->itemAt(at - 1) : nullptr)
            if (auto* label = qobject_cast<QLabel*>(before->widget()); label && !labelCaption(label).isEmpty())
                return labelCaption(label);
        if (QLayoutItem* after = l->itemAt(at + 1))
            if (auto* b = qobject_cast<QAbstractButton*>(after->widget());
                b && !b->isCheckable() && !b->text().isEmpty())
                return b->text().remove(u'&').simplified();
    }
    for (QWidget* p = box->parentWidget(); p && p != box->window(); p = p->parentWidget())
        if (auto* group = qobject_cast<QGroupBox*>(p); group && !group->title().isEmpty())
            return group->title().remove(u'&').simplified();
    return {};
}

// The box a key reaches: the line of a combo or a number box, or a line edit itself; none for
// a date box (its own rule reads what is put into it).
QLineEdit* lineOf(QObject* o)
{
    if (qobject_cast<QDateTimeEdit*>(o))
        return nullptr;
    if (auto* e = qobject_cast<QLineEdit*>(o))
        return qobject_cast<QDateTimeEdit*>(e->parentWidget()) ? nullptr : e;
    if (auto* c = qobject_cast<QComboBox*>(o))
        return c->isEditable() ? c->lineEdit() : nullptr;
    if (auto* s = qobject_cast<QAbstractSpinBox*>(o))
        return s->findChild<QLineEdit*>();
    return nullptr;
}

// The widget that stands for the line in its window: the combo or number box around it.
QWidget* boxAround(QLineEdit* line)
{
    QWidget* p = line->parentWidget();
    if (p && (qobject_cast<QComboBox*>(p) || qobject_cast<QAbstractSpinBox*>(p)))
        return p;
    return line;
}

// The characters of a masked box's text that the clerk typed: its literals and blanks left out.
QString maskedContent(const QString& text, const QString& mask)
{
    static const QString meta = QStringLiteral("AaNnXx90Dd#HhBb><!\\[]{}");
    const QString format = mask.section(u';', 0, 0);
    const QString blank = mask.section(u';', 1);
    QString literals;
    for (const QChar c : format)
        if (!meta.contains(c))
            literals += c;
    QString out;
    for (const QChar c : text)
        if (!literals.contains(c) && !c.isSpace() && !(blank.size() == 1 && c == blank.at(0)))
            out += c;
    return out;
}

// Whether the box keeps what was pasted: the text as put in, the same in other letter case
// (the capitals of names), the same figure grouped otherwise, or the same characters in a mask.
bool keptAsPasted(const QLineEdit* e, const QString& expected, const QString& now, bool whole, const QString& pasted)
{
    if (now == expected || TrUpperCase(now) == TrUpperCase(expected))
        return true;
    const auto a = moneyOf(expected), b = moneyOf(now);
    if (a && b && std::llround(*a * 100) == std::llround(*b * 100) && !expected.trimmed().isEmpty())
        return true;
    if (!e->inputMask().isEmpty()) {
        // Only a paste over the whole box is known to fill the mask from its start.
        if (!whole)
            return true;
        return maskedContent(now, e->inputMask()) == maskedContent(pasted, e->inputMask());
    }
    return false;
}

// Puts `pasted` over [start, start + length) of `line` by `put` (the way in doing what it always
// does), then keeps it or takes it back: the box shows what it held, and the refusal names it.
void putByRule(QLineEdit* line, const QString& given, int start, int length, const std::function<void()>& put)
{
    const QString pasted = pastedPart(given);
    // A copied empty cell: nothing to put in.
    if (pasted.isEmpty() && !given.isEmpty())
        return;
    if (holdsControlCharacter(pasted)) {
        // Nothing of it is put in: the box keeps what it held.
        tellAfterCellEdit(controlCharacterMessage(boxCaption(boxAround(line)), pasted, true));
        return;
    }
    const QString before = line->text();
    const int caret = line->cursorPosition();
    // Over the whole box: an empty box, or all of it selected (a masked box selects its
    // literals and blanks too).
    const bool masked = !line->inputMask().isEmpty();
    const bool whole = (masked ? maskedContent(before, line->inputMask()).isEmpty() : before.isEmpty())
        || (start == 0 && length >= (masked ? line->displayText().size() : before.size()));
    QString expected = before;
    expected.replace(start, length, pasted);
    const QPointer<QLineEdit> guard(line);
    if (pasted == given) {
        put();
    } else {
        // The box's own way of putting a text in, with the text less its line break.
        if (length > 0)
            line->setSelection(start, length);
        else {
            line->deselect();
            line->setCursorPosition(start);
        }
        line->insert(pasted);
    }
    if (!guard)
        return;
    const QString now = guard->text();
    if (keptAsPasted(guard, expected, now, whole, pasted))
        return;
    // Taken back: the box shows what it held, and what reads the box as typed hears it too.
    if (auto* combo = qobject_cast<QComboBox*>(guard->parentWidget()))
        combo->setEditText(before);
    else
        guard->setText(before);
    guard->setCursorPosition(caret);
    emit guard->textEdited(before);
    const bool secret = guard->echoMode() != QLineEdit::Normal;
    tellAfterCellEdit(pastedTextMessage(boxCaption(boxAround(guard)), secret ? QString() : pasted, secret ? QString() : now));
}

// The line whose own menu (the one its right click opens) `menu` is.
QLineEdit* menuOwner(const QWidget* menu)
{
    return qobject_cast<const QMenu*>(menu) ? qobject_cast<QLineEdit*>(menu->parentWidget()) : nullptr;
}

class PasteRule : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* event) override
    {
        if (m_inside)
            return false;
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::InputMethod:
        case QEvent::Drop:
        case QEvent::MouseButtonRelease:
        case QEvent::Show:
        case QEvent::FocusIn:
        case QEvent::FocusOut: break;
        default: return false;
        }
        QWidget* w = widgetOf(o);
        if (!w)
            return false;
        switch (event->type()) {
        case QEvent::KeyPress: return keyPressed(w, static_cast<QKeyEvent*>(event));
        case QEvent::InputMethod: return composed(w, static_cast<QInputMethodEvent*>(event));
        case QEvent::Drop: return dropped(w, static_cast<QDropEvent*>(event));
        case QEvent::MouseButtonRelease: return middleClicked(w, static_cast<QMouseEvent*>(event));
        case QEvent::Show:
            if (QLineEdit* line = menuOwner(w))
                pasteOfMenuAsKeys(static_cast<QMenu*>(w), line);
            return false;
        default: return menuFocus(w, static_cast<QFocusEvent*>(event));
        }
    }

private:
    // Ctrl+V (or Shift+Insert): the box pastes the clipboard's text as it always does.
    bool keyPressed(QObject* o, QKeyEvent* key)
    {
        if (!key->matches(QKeySequence::Paste))
            return typedControl(o, key);
        QLineEdit* line = lineOf(o);
        if (!line)
            return pastedAsKeys(o);
        if (line->isReadOnly() || !line->isEnabled())
            return false;
        const QString pasted = QGuiApplication::clipboard()->text();
        if (pasted.isEmpty())
            return false;
        putByRule(line, pasted, selectionOrCaret(line), selectedLength(line), [this, o, key] { inside(o, key); });
        return true;
    }

    // Ctrl+V into a widget typed without a line: the pasted text goes in as its keys put it,
    // or is refused by name where they would keep another text.
    static bool pastedAsKeys(QObject* o)
    {
        auto* typed = qobject_cast<KeyTypedText*>(o);
        auto* w = qobject_cast<QWidget*>(o);
        if (!typed || !w || !w->isEnabled() || !typed->takesTypedText())
            return false;
        // A copied spreadsheet cell's closing line break is no part of its figure.
        const QString pasted = pastedPart(QGuiApplication::clipboard()->text());
        if (pasted.isEmpty())
            return false;
        if (holdsControlCharacter(pasted)) {
            tellAfterCellEdit(controlCharacterMessage(typed->typedTextCaption(), pasted, true));
            return true;
        }
        const QString kept = typed->keptOfTyped(pasted);
        const auto a = moneyOf(pasted), b = moneyOf(kept);
        if (kept != pasted && !(a && b && std::llround(*a * 100) == std::llround(*b * 100))) {
            tellAfterCellEdit(pastedTextMessage(typed->typedTextCaption(), pasted, kept));
            return true;
        }
        typed->putTyped(pasted);
        return true;
    }

    // A key whose text the box would take (as a line edit takes a key's text: a printable first
    // character without Ctrl, or an invisible mark) and that holds a control character is
    // refused by name; Tab, Backspace and the Ctrl keys are no text and go on as ever.
    static bool typedControl(QObject* o, const QKeyEvent* key)
    {
        const QString text = key->text();
        if (text.isEmpty() || !holdsControlCharacter(text))
            return false;
        const QChar first = text.at(0);
        const bool ctrl = key->modifiers() == Qt::ControlModifier || key->modifiers() == (Qt::ShiftModifier | Qt::ControlModifier);
        const bool written = first.category() == QChar::Other_Format
            || (!ctrl && (first.isPrint() || first.category() == QChar::Other_PrivateUse || first.isHighSurrogate()));
        return written && refuseTyped(o, text);
    }

    // What an input method hands over is typed too.
    static bool composed(QObject* o, const QInputMethodEvent* event)
    {
        return holdsControlCharacter(event->commitString()) && refuseTyped(o, event->commitString());
    }

    static bool refuseTyped(QObject* o, const QString& text)
    {
        QLineEdit* line = lineOf(o);
        if (!line || line->isReadOnly() || !line->isEnabled())
            return false;
        tellAfterCellEdit(controlCharacterMessage(boxCaption(boxAround(line)), text, false));
        return true;
    }

    // A text dragged in from elsewhere and dropped where the box takes one: put in at the point
    // it was dropped, as the box always puts it. A part of the box's own text moved within it
    // brings nothing in; the box's rule reads the result as it reads keys.
    bool dropped(QObject* o, QDropEvent* drop)
    {
        QLineEdit* line = qobject_cast<QLineEdit*>(o) ? lineOf(o) : nullptr;
        if (!line || line->isReadOnly() || !line->isEnabled() || drop->source() == line || !drop->mimeData()->hasText())
            return false;
        const QString pasted = drop->mimeData()->text();
        if (pasted.isEmpty())
            return false;
        putByRule(line, pasted, line->cursorPositionAt(drop->position().toPoint()), 0, [this, o, drop] { inside(o, drop); });
        return true;
    }

    // The X11 selection put in by the middle button: at the caret, what was selected in the box
    // left as it is.
    bool middleClicked(QObject* o, QMouseEvent* mouse)
    {
        if (mouse->button() != Qt::MiddleButton || !QGuiApplication::clipboard()->supportsSelection())
            return false;
        QLineEdit* line = qobject_cast<QLineEdit*>(o) ? lineOf(o) : nullptr;
        if (!line || line->isReadOnly() || !line->isEnabled())
            return false;
        const QString pasted = QGuiApplication::clipboard()->text(QClipboard::Selection);
        if (pasted.isEmpty())
            return false;
        putByRule(line, pasted, line->cursorPosition(), 0, [this, o, mouse] { inside(o, mouse); });
        return true;
    }

    // The menu's "Yapıştır" does what Ctrl+V does in the box: the box's own reading of a paste
    // (a date box's), and the rule above.
    static void pasteOfMenuAsKeys(QMenu* menu, QLineEdit* line)
    {
        // The command is known by the keys its caption shows beside it, in any language.
        const QString keys = QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
        for (QAction* action : menu->actions()) {
            if (action->text().section(u'\t', 1) != keys || action->property("velmoraPasteAsKeys").toBool())
                continue;
            action->setProperty("velmoraPasteAsKeys", true);
            QObject::disconnect(action, &QAction::triggered, line, nullptr);
            const QPointer<QLineEdit> guard(line);
            QObject::connect(action, &QAction::triggered, line, [guard] {
                if (!guard)
                    return;
                QWidget* box = boxAround(guard);
                QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
                QCoreApplication::sendEvent(box, &press);
                if (guard) {
                    QKeyEvent release(QEvent::KeyRelease, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
                    QCoreApplication::sendEvent(boxAround(guard), &release);
                }
            });
        }
    }

    // A box's own menu is part of the box: opening it does not leave the box (no formatting
    // for leaving, the selection stays for the menu's commands), and closing it does not enter it
    // again. (Where the platform makes the menu an active window of its own, its coming and going
    // is no leaving either.)
    bool menuFocus(QWidget* w, QFocusEvent* focus)
    {
        if (focus->reason() != Qt::PopupFocusReason && focus->reason() != Qt::ActiveWindowFocusReason) {
            m_menuOpenOn = nullptr;
            return false;
        }
        if (focus->type() == QEvent::FocusOut) {
            const QLineEdit* owner = menuOwner(QApplication::activePopupWidget());
            if (!owner && focus->reason() == Qt::ActiveWindowFocusReason)
                owner = menuOwner(QApplication::activeWindow());
            if (owner && (owner == w || w->isAncestorOf(owner))) {
                m_menuOpenOn = w;
                return true;
            }
            return false;
        }
        if (m_menuOpenOn && m_menuOpenOn == w && !QApplication::activePopupWidget()) {
            m_menuOpenOn = nullptr;
            return true;
        }
        return false;
    }

    void inside(QObject* o, QEvent* event)
    {
        m_inside = true;
        QCoreApplication::sendEvent(o, event);
        m_inside = false;
    }
    static int selectionOrCaret(const QLineEdit* line) { return line->hasSelectedText() ? line->selectionStart() : line->cursorPosition(); }
    static int selectedLength(const QLineEdit* line) { return line->hasSelectedText() ? int(line->selectedText().size()) : 0; }

    bool m_inside = false;
    QPointer<QWidget> m_menuOpenOn;
};

} // namespace

QString boxCaption(QWidget* box)
{
    if (!box)
        return {};
    for (const char* property : {kBoxCaptionProperty, kAmountEntryProperty, kDateEntryProperty})
        if (const QVariant v = box->property(property); v.isValid() && !v.toString().isEmpty())
            return v.toString().simplified();
    // A cell's editor: the title of the grid's column.
    for (QWidget* w = box->parentWidget(); w; w = w->parentWidget())
        if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
            if (view->model() && view->currentIndex().isValid()) {
                const QString title =
                    view->model()->headerData(view->currentIndex().column(), Qt::Horizontal).toString().simplified();
                if (!title.isEmpty())
                    return title;
            }
            break;
        }
    for (QLabel* label : box->window()->findChildren<QLabel*>())
        if (label->buddy() == box)
            return labelCaption(label);
    if (const QString c = layoutCaption(box); !c.isEmpty())
        return c;
    if (auto* e = qobject_cast<QLineEdit*>(box); e && !e->placeholderText().isEmpty())
        return e->placeholderText();
    if (!box->accessibleName().isEmpty())
        return box->accessibleName();
    if (const QString c = surroundingCaption(box); !c.isEmpty())
        return c;
    // The window's own part of its title ("Velmora - Günlük Geliş Gidiş" names "Günlük Geliş Gidiş").
    QStringList parts = box->window()->windowTitle().split(QStringLiteral(" - "), Qt::SkipEmptyParts);
    while (!parts.isEmpty() && parts.last().simplified().isEmpty())
        parts.removeLast();
    return parts.isEmpty() ? QString() : parts.last().simplified();
}

QString pastedPart(const QString& text)
{
    if (text.endsWith(QLatin1String("\r\n")))
        return text.chopped(2);
    if (text.endsWith(u'\n'))
        return text.chopped(1);
    return text;
}

bool isControlCharacter(QChar c)
{
    switch (c.category()) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph: return true;
    default: return false;
    }
}

bool holdsControlCharacter(const QString& text) { return std::any_of(text.cbegin(), text.cend(), isControlCharacter); }

QString controlCharacterMessage(const QString& caption, const QString& text, bool pasted)
{
    QStringList named;
    for (const QChar c : text) {
        if (!isControlCharacter(c))
            continue;
        const QString code = QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
        QString name;
        if (c == u'\0')
            name = QStringLiteral("boş karakter (NUL)");
        else if (c == u'\t')
            name = QStringLiteral("sekme (Tab)");
        else if (c == u'\n' || c == u'\r' || c.category() == QChar::Separator_Line || c.category() == QChar::Separator_Paragraph)
            name = QStringLiteral("satır sonu");
        else if (c.direction() == QChar::DirRLO || c.direction() == QChar::DirLRO || c.direction() == QChar::DirRLE
                 || c.direction() == QChar::DirLRE || c.direction() == QChar::DirPDF || c.direction() == QChar::DirRLI
                 || c.direction() == QChar::DirLRI || c.direction() == QChar::DirFSI || c.direction() == QChar::DirPDI
                 || c.unicode() == 0x200E || c.unicode() == 0x200F || c.unicode() == 0x061C)
            name = QStringLiteral("yazı yönünü değiştiren görünmez işaret (%1)").arg(code);
        else if (c.category() == QChar::Other_Format)
            name = QStringLiteral("görünmez biçim işareti (%1)").arg(code);
        else
            name = QStringLiteral("denetim karakteri (%1)").arg(code);
        if (!named.contains(name))
            named << name;
    }
    return (pasted ? QStringLiteral("\"%1\" alanına yapıştırılan metin, bu alana yazılamayan görünmez karakter içeriyor: %2.\n\r"
                                    "Yapıştırma yapılmadı; alan önceki değerini korur.")
                   : QStringLiteral("\"%1\" alanına yazılamayan görünmez karakter girildi: %2.\n\r"
                                    "Alan önceki değerini korur."))
        .arg(caption.simplified(), named.join(QStringLiteral(", ")));
}

QString pastedTextMessage(const QString& caption, const QString& pasted, const QString& kept)
{
    return QStringLiteral("\"%1\" alanına yapıştırılan \"%2\" bu alana olduğu gibi girilemez (alan onu \"%3\" olarak alırdı).\n\r"
                          "Yapıştırma yapılmadı; alan önceki değerini korur.")
        .arg(caption, pasted.simplified(), kept.simplified());
}

void installPasteRule(QApplication& app)
{
    if (app.property("velmoraPasteRule").toBool())
        return;
    app.setProperty("velmoraPasteRule", true);
    app.installEventFilter(new PasteRule(&app));
}

} // namespace velmora
