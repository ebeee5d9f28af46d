#include "common/pasted_text.h"

#include "common/amount_text.h"
#include "common/date_text.h"
#include "common/turkish_text.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QBoxLayout>
#include <QClipboard>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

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

class PasteRule : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* event) override
    {
        if (m_inside || event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (!key->matches(QKeySequence::Paste))
            return false;
        QLineEdit* line = lineOf(o);
        if (!line || line->isReadOnly() || !line->isEnabled())
            return false;
        const QString pasted = QGuiApplication::clipboard()->text();
        if (pasted.isEmpty())
            return false;
        const QString before = line->text();
        const int caret = line->cursorPosition();
        const int start = line->hasSelectedText() ? line->selectionStart() : caret;
        const int length = line->hasSelectedText() ? int(line->selectedText().size()) : 0;
        // Over the whole box: an empty box, or all of it selected (a masked box selects its
        // literals and blanks too).
        const bool masked = !line->inputMask().isEmpty();
        const bool whole = (masked ? maskedContent(before, line->inputMask()).isEmpty() : before.isEmpty())
            || (start == 0 && length >= (masked ? line->displayText().size() : before.size()));
        QString expected = before;
        expected.replace(start, length, pasted);
        const QPointer<QLineEdit> guard(line);
        m_inside = true;
        QCoreApplication::sendEvent(o, event); // the box pastes as it always does
        m_inside = false;
        if (!guard)
            return true;
        const QString now = guard->text();
        if (keptAsPasted(guard, expected, now, whole, pasted))
            return true;
        // Taken back: the box shows what it held, and what reads the box as typed hears it too.
        if (auto* combo = qobject_cast<QComboBox*>(guard->parentWidget()))
            combo->setEditText(before);
        else
            guard->setText(before);
        guard->setCursorPosition(caret);
        emit guard->textEdited(before);
        const bool secret = guard->echoMode() != QLineEdit::Normal;
        tellAfterCellEdit(pastedTextMessage(boxCaption(boxAround(guard)), secret ? QString() : pasted,
                                            secret ? QString() : now));
        return true;
    }

private:
    bool m_inside = false;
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
    return box->objectName();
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
