#include "common/date_box.h"
#include "common/pasted_text.h"

#include "common/event_target.h"

#include "common/date_text.h"
#include "common/prompter.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCalendarWidget>
#include <QClipboard>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QItemEditorFactory>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QDropEvent>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QSignalBlocker>

namespace velmora {

namespace {

// Day, month and a four-digit year, or eight digits: meant as a whole date.
bool looksLikeWholeDate(const QString& text)
{
    static const QRegularExpression whole(
        QStringLiteral("^\\s*([0-9]{1,2}[./ -][0-9]{1,2}[./ -][0-9]{4}|[0-9]{8})\\s*$"));
    return whole.match(text).hasMatch();
}

QString withoutMarks(QString text) { return text.remove(u'&').remove(u':').simplified(); }

// The label the window shows just before `box` in the layout that holds it.
QLabel* labelBefore(const QWidget* box)
{
    QLayout* layout = box->parentWidget() ? box->parentWidget()->layout() : nullptr;
    QList<QLayout*> pending;
    if (layout)
        pending << layout;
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
        if (auto* form = qobject_cast<QFormLayout*>(l)) {
            return qobject_cast<QLabel*>(form->labelForField(const_cast<QWidget*>(box)));
        } else if (auto* grid = qobject_cast<QGridLayout*>(l)) {
            int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
            grid->getItemPosition(at, &row, &column, &rowSpan, &columnSpan);
            before = column > 0 ? grid->itemAtPosition(row, column - 1) : nullptr;
        } else if (qobject_cast<QBoxLayout*>(l) && at > 0) {
            before = l->itemAt(at - 1);
        }
        return before ? qobject_cast<QLabel*>(before->widget()) : nullptr;
    }
    return nullptr;
}

// A key of an entry given to the box's text as to a plain line edit: the stock box would select a
// section at each move of the cursor, and the key typed next would replace it.
void typeIntoText(QLineEdit* text, QKeyEvent* e)
{
    const QSignalBlocker quiet(text);
    text->event(e);
}

// The one message of a date that exists but lies outside the dates the box takes.
QString dateRangeMessage(const QString& caption, const QString& text, const QDate& first, const QDate& last)
{
    return QStringLiteral("\"%1\" alanına girilen \"%2\" bu alana yazılamaz!\n\r"
                          "Tarih %3 ile %4 arasında olmalıdır.")
        .arg(caption, text.trimmed(), dateShown(first), dateShown(last));
}

} // namespace

DateBox::DateBox(QWidget* parent) : DateBox(QDate::currentDate(), parent) {}

DateBox::DateBox(const QDate& date, QWidget* parent) : QDateEdit(date, parent)
{
    setCalendarPopup(true);
    setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    m_held = date;
    // A day picked from the calendar is the clerk's: the window's rule reads it as it reads a
    // typed one. Connected first, so the window's own handlers see the date the box holds.
    connect(this, &QDateEdit::dateChanged, this, [this](const QDate& d) {
        if (m_checkingPick)
            return;
        const QDate before = std::exchange(m_held, d);
        // Looked up, never made: calendarWidget() would build the pop-up's calendar (and its
        // buttons) in every box whose date changes.
        auto* calendar = findChild<QCalendarWidget*>();
        if (!m_rule || !calendar || !calendar->isVisible() || !d.isValid())
            return;
        const QString message = m_rule(d, dateShown(d));
        if (message.isEmpty())
            return;
        {
            const QScopedValueRollback checking(m_checkingPick, true);
            setDate(before);
        }
        m_held = before;
        prompter().warning(message);
    });
    // A text dropped on the box, or the X11 selection put in by the middle button, is pasted.
    lineEdit()->installEventFilter(this);
}

bool DateBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != lineEdit() || isReadOnly() || !isEnabled())
        return QDateEdit::eventFilter(watched, event);
    if (event->type() == QEvent::Drop) {
        auto* drop = static_cast<QDropEvent*>(event);
        if (drop->source() != lineEdit() && drop->mimeData()->hasText()) {
            drop->acceptProposedAction();
            takePasted(drop->mimeData()->text());
            return true;
        }
    }
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton
        && QApplication::clipboard()->supportsSelection()) {
        takePasted(QApplication::clipboard()->text(QClipboard::Selection));
        return true;
    }
    return QDateEdit::eventFilter(watched, event);
}

void DateBox::setComputed(const QString& why)
{
    m_computedWhy = why;
    setReadOnly(true);
    setToolTip(why);
}

bool DateBox::refusedByRule(const QDate& date, const QString& typed)
{
    if (!m_rule)
        return false;
    const QString message = m_rule(date, typed.trimmed());
    if (message.isEmpty())
        return false;
    prompter().warning(message);
    return true;
}

void DateBox::takePasted(const QString& text)
{
    beginEntry();
    showTyped(text.trimmed());
    finishIfWhole();
}

QString DateBox::caption() const
{
    if (!m_caption.isEmpty())
        return m_caption;
    if (QLabel* label = labelBefore(this); label && !withoutMarks(label->text()).isEmpty())
        return withoutMarks(label->text());
    for (QLabel* label : window()->findChildren<QLabel*>())
        if (label->buddy() == this)
            return withoutMarks(label->text());
    // Never the object name, which the clerk never sees.
    return boxCaption(const_cast<DateBox*>(this));
}

void DateBox::beginEntry() const
{
    if (m_entry)
        return;
    m_entry = true;
    m_before = date();
}

void DateBox::showTyped(const QString& text)
{
    const QSignalBlocker quiet(lineEdit());
    lineEdit()->setText(text);
    lineEdit()->setCursorPosition(int(text.size()));
}

void DateBox::showHeld()
{
    const QString shown = textFromDateTime(dateTime());
    if (lineEdit()->text() != shown)
        lineEdit()->setText(shown);
}

void DateBox::finishIfWhole()
{
    if (m_entry && looksLikeWholeDate(lineEdit()->text()))
        finishEntry();
}

bool DateBox::finishEntry()
{
    if (!m_entry)
        return true;
    // Only blanks and separators left (the mask's "  .  .    " pasted): an emptied box.
    static const QRegularExpression blank(QStringLiteral("^[\\s./-]*$"));
    QString text = lineEdit()->text();
    if (blank.match(text).hasMatch())
        text.clear();
    m_entry = false;
    // A box showing its special text in place of a date ("no backup yet") takes an emptied box
    // as that text.
    if (text.trimmed().isEmpty() && !specialValueText().isEmpty()) {
        setDate(minimumDate());
        showHeld();
        return true;
    }
    const std::optional<QDate> d = dateOf(text);
    if (d && d->isValid() && *d >= minimumDate() && *d <= maximumDate()) {
        // The window's own rule refuses a date before it is taken, never moves it afterwards.
        if (*d != m_before && refusedByRule(*d, text)) {
            setDate(m_before);
            showHeld();
            return false;
        }
        setDate(*d);
        showHeld();
        return true;
    }
    const QString message = d && d->isValid() ? dateRangeMessage(caption(), text, minimumDate(), maximumDate())
                                              : dateTextMessage(caption(), text);
    setDate(m_before);
    showHeld();
    prompter().warning(message);
    return false;
}

void DateBox::keyPressEvent(QKeyEvent* e)
{
    if (isReadOnly()) {
        // A box the window computes says why a key typed into it changes nothing.
        const bool typing = (e->text().size() == 1 && e->text()[0].isPrint()
                             && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
            || e->matches(QKeySequence::Paste) || e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Delete;
        if (typing && !m_computedWhy.isEmpty()) {
            if (!std::exchange(m_whyShown, true))
                prompter().info(m_computedWhy);
            e->accept();
            return;
        }
        QDateEdit::keyPressEvent(e);
        return;
    }
    const int key = e->key();
    const bool command = e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (!finishEntry()) {
            e->accept(); // a refused date is no Enter for the window: nothing is saved from it
            return;
        }
        QDateEdit::keyPressEvent(e);
        return;
    }
    if (key == Qt::Key_Escape && m_entry) {
        m_entry = false;
        setDate(m_before);
        showHeld();
        e->accept();
        return;
    }
    if (e->matches(QKeySequence::SelectAll)) {
        lineEdit()->selectAll();
        e->accept();
        return;
    }
    if (e->matches(QKeySequence::Paste)) {
        takePasted(QApplication::clipboard()->text());
        e->accept();
        return;
    }
    const QString text = e->text();
    if (!command && text.size() == 1 && text[0].isPrint()) {
        // The first key of an entry replaces the date shown, wherever the cursor stands.
        if (!m_entry) {
            beginEntry();
            showTyped(text);
        } else {
            typeIntoText(lineEdit(), e);
        }
        finishIfWhole();
        e->accept();
        return;
    }
    if (key == Qt::Key_Backspace || key == Qt::Key_Delete || e->matches(QKeySequence::Cut)) {
        beginEntry();
        typeIntoText(lineEdit(), e);
        e->accept();
        return;
    }
    if (m_entry) {
        // Within an entry the keys move in the text typed; a step, the calendar or any other
        // command reads the entry first.
        if (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Home || key == Qt::Key_End) {
            typeIntoText(lineEdit(), e);
            e->accept();
            return;
        }
        if (!finishEntry()) {
            e->accept();
            return;
        }
    }
    QDateEdit::keyPressEvent(e);
}

void DateBox::focusOutEvent(QFocusEvent* e)
{
    if (e->reason() != Qt::PopupFocusReason && e->reason() != Qt::ActiveWindowFocusReason)
        m_whyShown = false;
    // Not when the calendar opens or a message comes forward: the clerk comes back.
    if (e->reason() != Qt::PopupFocusReason && e->reason() != Qt::ActiveWindowFocusReason)
        finishEntry();
    QDateEdit::focusOutEvent(e);
}

void DateBox::mousePressEvent(QMouseEvent* e)
{
    // The calendar's button or the box's arrows: the entry typed is read first.
    if (!finishEntry()) {
        e->accept();
        return;
    }
    QDateEdit::mousePressEvent(e);
}

bool DateBox::focusNextPrevChild(bool next)
{
    // Tab leaves the box; the stock box would move between its day, month and year.
    return QAbstractSpinBox::focusNextPrevChild(next);
}

void DateBox::stepBy(int steps)
{
    // The steps stop at the years the program keeps, as they stop at the box's range.
    const QDate before = date();
    QDateEdit::stepBy(steps);
    if (!withinDateYears(date()) && withinDateYears(before)) {
        setDate(before);
        showHeld();
    } else if (date() != before && refusedByRule(date(), dateShown(date()))) {
        setDate(before);
        showHeld();
    }
}

QValidator::State DateBox::validate(QString& input, int& pos) const
{
    // The text of an entry is read once, as a whole, never section by section.
    if (m_entry)
        return QValidator::Intermediate;
    if (input == textFromDateTime(dateTime()) || (!specialValueText().isEmpty() && input == specialValueText()))
        return QDateEdit::validate(input, pos);
    // A text put in (set or pasted into the editor): a date in another form is shown in the box's
    // own; any other text is an entry, read when it is finished.
    if (const std::optional<QDate> d = dateOf(input); d && d->isValid() && *d >= minimumDate() && *d <= maximumDate()) {
        input = textFromDateTime(QDateTime(*d, time()));
        pos = int(input.size());
        return QDateEdit::validate(input, pos);
    }
    beginEntry();
    return QValidator::Intermediate;
}

void DateBox::fixup(QString& input) const
{
    if (!m_entry)
        QDateEdit::fixup(input);
}

DateBox* namedDateEdit(const char* name, QWidget* parent, const QDate& date)
{
    auto* d = new DateBox(date, parent);
    d->setObjectName(QString::fromLatin1(name));
    return d;
}

namespace {

// The date box being typed into, under the focus widget.
DateBox* typingBox()
{
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (auto* box = qobject_cast<DateBox*>(w))
            return box;
    return nullptr;
}

class DateBoxClicks : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* ev) override
    {
        QWidget* clicked = ev->type() == QEvent::MouseButtonPress ? widgetOf(o) : nullptr;
        if (!clicked)
            return false;
        DateBox* box = typingBox();
        if (!box || !box->entryPending() || box == clicked || box->isAncestorOf(clicked) || clicked->window() != box->window())
            return false;
        // A refused date takes the click with it.
        return !box->finishEntry();
    }
};

// The stock editors of item views, with a date box for a date cell.
class DateBoxEditors : public QItemEditorFactory {
public:
    explicit DateBoxEditors(const QItemEditorFactory* stock) : m_stock(stock) {}
    QWidget* createEditor(int userType, QWidget* parent) const override
    {
        if (userType == QMetaType::QDate) {
            auto* box = new DateBox(parent);
            box->setFrame(false);
            return box;
        }
        return m_stock->createEditor(userType, parent);
    }
    QByteArray valuePropertyName(int userType) const override { return m_stock->valuePropertyName(userType); }

private:
    const QItemEditorFactory* m_stock;
};

} // namespace

void installDateBoxes(QApplication& app)
{
    if (app.property("velmoraDateBoxes").toBool())
        return;
    app.setProperty("velmoraDateBoxes", true);
    app.installEventFilter(new DateBoxClicks(&app));
    const QItemEditorFactory* stock = QItemEditorFactory::defaultFactory();
    if (!dynamic_cast<const DateBoxEditors*>(stock))
        QItemEditorFactory::setDefaultFactory(new DateBoxEditors(stock));
}

} // namespace velmora
