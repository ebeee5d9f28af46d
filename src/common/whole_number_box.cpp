#include "common/whole_number_box.h"

#include "common/amount_text.h"
#include "common/checked_entry.h"
#include "common/prompter.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace velmora {

WholeNumberBox::WholeNumberBox(const QString& caption, int minimum, int maximum, QWidget* parent)
    : QSpinBox(parent), m_caption(caption)
{
    setRange(minimum, maximum);
    setProperty(kAmountEntryProperty, caption);
}

bool WholeNumberBox::takes(const QString& text) const
{
    QString t = text.trimmed();
    int pos = 0;
    return QSpinBox::validate(t, pos) == QValidator::Acceptable;
}

QValidator::State WholeNumberBox::validate(QString& input, int& pos) const
{
    // Every key stays in the text: what the box does not take is refused when it is left.
    const QValidator::State state = QSpinBox::validate(input, pos);
    return state == QValidator::Invalid ? QValidator::Intermediate : state;
}

void WholeNumberBox::fixup(QString&) const {}

bool WholeNumberBox::readTyped()
{
    const QString typed = lineEdit()->text();
    if (takes(typed) || typed == textFromValue(value()))
        return true;
    const int held = value();
    lineEdit()->setText(textFromValue(held));
    // The text is put back as the box is left: no save was being made.
    prompter().warning(leftBoxRefusal(amountRuleMessage(m_caption, typed, rangeRule(minimum(), maximum()))));
    return false;
}

void WholeNumberBox::focusOutEvent(QFocusEvent* e)
{
    readTyped();
    QSpinBox::focusOutEvent(e);
}

void WholeNumberBox::keyPressEvent(QKeyEvent* e)
{
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !readTyped()) {
        e->accept();
        return;
    }
    QSpinBox::keyPressEvent(e);
}

} // namespace velmora
