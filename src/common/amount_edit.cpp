#include "common/amount_edit.h"

#include "common/amount_text.h"
#include "common/number_text.h"

#include <QKeyEvent>

namespace velmora {

namespace {

// The shortest plain form of the number a text holds ("1.234" -> "1234").
QString plainNumber(const QString& text)
{
    double v = 0;
    try {
        v = StrToMoney(text);
    } catch (const ConversionError&) {
        v = 0;
    }
    return QString::number(v, 'f', 0);
}

AmountKeyResult applied(QString text, int selStart, int selLength, QChar key)
{
    AmountKeyResult r{true, false, {}, 0};
    if (key == kAmountBackspace) {
        if (selLength > 0) {
            text.remove(selStart, selLength);
            r.caret = selStart;
        } else if (selStart > 0) {
            text.remove(selStart - 1, 1);
            r.caret = selStart - 1;
        } else {
            r.caret = 0;
        }
    } else {
        text.replace(selStart, selLength, key);
        r.caret = selStart + 1;
    }
    r.text = text;
    return r;
}

} // namespace

AmountKeyResult amountKey(const QString& text, int selStart, int selLength, QChar key, QChar decimalSep)
{
    const int caretEnd = std::clamp(selStart, 0, int(text.size()));
    selLength = std::clamp(selLength, 0, int(text.size()) - caretEnd);
    selStart = caretEnd;
    const AmountKeyResult dropped{false, false, text, selStart + selLength};
    if (key == kAmountEnter)
        return AmountKeyResult{false, true, text, selStart + selLength};
    const bool digit = key >= u'0' && key <= u'9';
    const bool allowed = digit || key == kAmountBackspace || key == decimalSep;
    // A minus or a point means something in a figure: dropped, "-5" would be taken as 5 and "1.5"
    // as 15. Both are taken as typed, and so is a letter ("12a" dropped to 12 is another figure
    // than the one typed), and every key after them while the text is no figure the rule groups
    // (the box's domain rule then refuses it, naming the box, or reads the points as thousands
    // points: "1.500" typed key by key is 1.500).
    const QChar group = decimalSep == u',' ? u'.' : u',';
    if (key == u'-' || key == group || !allowed)
        return applied(text, selStart, selLength, key);
    const bool ruled = text.isEmpty() || (text == text.trimmed() && !text.startsWith(u'-') && isMoneyText(text));
    if (allowed && !ruled)
        return applied(text, selStart, selLength, key);
    // Backspace over a selection removes it, as in any box (all selected and Backspace empties
    // the box); the rest of the lira is grouped again.
    if (selLength > 0 && key == kAmountBackspace) {
        QString rest = text;
        rest.remove(selStart, selLength);
        const qsizetype comma = rest.indexOf(decimalSep);
        const QString lira = comma < 0 ? rest : rest.left(comma);
        const QString plain = lira.isEmpty() ? QString() : plainNumber(lira);
        QString grouped;
        for (int i = 0; i < plain.size(); ++i) {
            if (i > 0 && (plain.size() - i) % 3 == 0)
                grouped += decimalSep == u',' ? u'.' : u',';
            grouped += plain.at(i);
        }
        const QString result = grouped + (comma < 0 ? QString() : rest.mid(comma));
        const int after = int(text.size()) - selStart - selLength;
        return AmountKeyResult{true, false, result, std::max(0, int(result.size()) - after)};
    }
    if (allowed && text.isEmpty())
        return applied(text, selStart, selLength, key);
    // A digit or the comma typed over a selection replaces it, as in every other box: the
    // selection is taken away first (as Backspace does) and the key typed where it stood.
    // Kept, it would be joined to the old figure (all of "2.500" selected and 3 typed: 25.003).
    if (selLength > 0 && key != kAmountBackspace && allowed) {
        const AmountKeyResult rest = amountKey(text, selStart, selLength, kAmountBackspace, decimalSep);
        const AmountKeyResult typed = amountKey(rest.text, rest.caret, 0, key, decimalSep);
        return typed.accepted ? typed : dropped;
    }
    if (!allowed)
        return dropped;
    if (const qsizetype comma = text.indexOf(decimalSep); comma >= 0) {
        if (key != kAmountBackspace && text.size() - comma - 1 >= 2)
            return dropped;
        if (key == decimalSep)
            return dropped;
        return applied(text, selStart, selLength, key);
    }
    if (key == decimalSep)
        return applied(text, selStart, selLength, key);
    // The key lands among the digits where the caret stands and the figure is grouped again;
    // the caret keeps its distance from the end. (Typed at the end this is the grouping made
    // before the key lands as if the text were one digit longer; typed amid the digits, a
    // grouping made before the key would leave the points out of their places: "195.67".)
    const QString plain = plainNumber(text);
    int digitsAfter = 0;
    for (int i = selStart + selLength; i < text.size(); ++i)
        if (text.at(i).isDigit())
            ++digitsAfter;
    const int at = std::clamp(int(plain.size()) - digitsAfter, 0, int(plain.size()));
    QString digits = plain;
    if (digit)
        digits.insert(at, key);
    else if (at > 0)
        digits.remove(at - 1, 1);
    else
        return dropped; // Backspace before the first digit
    QString grouped;
    for (int i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += group;
        grouped += digits.at(i);
    }
    int caret = int(grouped.size());
    for (int seen = 0; caret > 0 && seen < digitsAfter; --caret)
        if (grouped.at(caret - 1).isDigit())
            ++seen;
    while (digitsAfter > 0 && caret > 0 && grouped.at(caret - 1) == group)
        --caret; // right after the digit typed, not after the point that follows it
    return AmountKeyResult{true, false, grouped, caret};
}

AmountEdit::AmountEdit(QWidget* parent, const QString& caption) : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight);
    markAmountEntry(this, caption);
}

double AmountEdit::amount() const { return moneyOf(text()).value_or(0); }

void AmountEdit::setAmount(double value)
{
    setText(value > 0 ? formatNumber(value, QStringLiteral("#,###.00")) : QString());
}

void AmountEdit::formatAsLeft()
{
    // A text that is no amount stays as typed, for its message.
    if (!isMoneyText(text()))
        return;
    const double v = amount();
    if (v > 0)
        setText(formatNumber(v, QStringLiteral("#,###.00")));
}

void AmountEdit::keyPressEvent(QKeyEvent* e)
{
    QChar key;
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        key = kAmountEnter;
    else if (e->key() == Qt::Key_Backspace)
        key = kAmountBackspace;
    else if (e->text().size() == 1 && e->text().at(0).isPrint()
             && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        key = e->text().at(0);
    else {
        QLineEdit::keyPressEvent(e); // caret movement, Delete, copy and paste
        return;
    }
    const int start = hasSelectedText() ? selectionStart() : cursorPosition();
    const int length = hasSelectedText() ? int(selectedText().size()) : 0;
    const AmountKeyResult r = amountKey(text(), start, length, key);
    e->accept();
    if (r.moveFocus) {
        focusNextChild();
        return;
    }
    if (!r.accepted)
        return;
    setText(r.text);
    setCursorPosition(r.caret);
    emit textEdited(r.text);
}

void AmountEdit::focusInEvent(QFocusEvent* e)
{
    if (m_formatOnFocus && isMoneyText(text())) {
        const double v = amount();
        setText(v != 0 ? formatNumber(v, QStringLiteral("0.##")) : QString());
    }
    QLineEdit::focusInEvent(e);
}

void AmountEdit::focusOutEvent(QFocusEvent* e)
{
    if (m_formatOnFocus)
        formatAsLeft();
    QLineEdit::focusOutEvent(e);
}

} // namespace velmora
