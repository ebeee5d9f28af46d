#pragma once
#include <QLineEdit>
#include <QString>

namespace velmora {

// The typing rule of the money edits (movements, advances, private insurance, leave pay):
// digits are grouped by thousands while typed, at most two decimals after the comma; a minus or a
// point or a letter is taken as typed (with the keys after it), for the box's domain rule to refuse or read;
// a digit or the comma typed over a selection replaces it.
struct AmountKeyResult {
    bool accepted = false; // false: the key was dropped and the text stays
    bool moveFocus = false; // Enter: swallowed, the focus goes to the next control
    QString text;
    int caret = 0;
};

// Special keys of amountKey.
inline constexpr QChar kAmountBackspace = u'\b';
inline constexpr QChar kAmountEnter = u'\r';

// What one key press does to an amount edit holding `text` with the selection
// [selStart, selStart + selLength) (the caret at selStart + selLength when nothing is
// selected). Pure: the widget below only applies the result.
AmountKeyResult amountKey(const QString& text, int selStart, int selLength, QChar key, QChar decimalSep = u',');

// A line edit with the amount typing rule. With `formatOnFocus` entering shows the number
// plainly ("#.##", 0 as empty) and leaving shows a number above 0 as "#,###.00".
class AmountEdit : public QLineEdit {
    Q_OBJECT
public:
    // An amount entry (markAmountEntry) named `caption`: a pasted text that is not a
    // well-formed amount is refused with the one message and stays as it is.
    explicit AmountEdit(QWidget* parent = nullptr, const QString& caption = {});
    void setFormatOnFocus(bool on) { m_formatOnFocus = on; }
    // The amount typed; 0 for a text that is not a well-formed amount (check it first with
    // amountEntriesReadable before writing anything from it).
    double amount() const;
    // The amount as leaving the edit shows it.
    void setAmount(double value);
    void formatAsLeft();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    bool m_formatOnFocus = false;
};

} // namespace velmora
