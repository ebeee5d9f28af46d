#pragma once
#include <QSpinBox>
#include <QString>

namespace velmora {

// A box of a whole number within a range, with arrows (a year). What is typed or pasted stays as
// it is while the box is typed into, and is read when the box is left (Tab, Enter, a click
// elsewhere): a text that is no whole number of the range is then refused with the one message
// naming the box, and the box shows the number it held again. Never a number made of the keys
// the box would have dropped ("1.5" as 15, "-5" as 5). Marked as an amount entry by its caption
// (kAmountEntryProperty), as the typed boxes are.
class WholeNumberBox : public QSpinBox {
    Q_OBJECT
public:
    WholeNumberBox(const QString& caption, int minimum, int maximum, QWidget* parent = nullptr);
    // Whether `text` is a number the box takes.
    bool takes(const QString& text) const;

protected:
    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    // The typed text read: true when taken, else the number held shown again and the refusal told.
    bool readTyped();
    QString m_caption;
};

} // namespace velmora
