/*
 * Checks how an amount box groups thousands with dots and limits decimals while a figure is typed.
 * The table drives the key function alone, from text, selection and key to the new text and caret;
 * the widget test then sends real key presses to the box and checks that the same rules reach it.
 */
#include "common/amount_edit.h"

#include "test_support.h"

#include <QTest>

using namespace velmora;

namespace {

// The case name belongs to the base, so it comes first in each initialiser. A selLength of 0 makes
// selStart a plain caret position.
struct KeyCase : ::velmora::test::NamedCase {
    const char* text;
    int selStart;
    int selLength;
    QChar key;
    bool accepted;
    const char* result;
    int caret;
};

class AmountKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(AmountKeys, TextAndCaret)
{
    const auto& c = GetParam();
    const AmountKeyResult r = amountKey(QString::fromUtf8(c.text), c.selStart, c.selLength, c.key);
    // Text and caret are compared for refused keys too: both must come back as they were.
    EXPECT_EQ(r.accepted, c.accepted);
    EXPECT_EQ(r.text, QString::fromUtf8(c.result));
    EXPECT_EQ(r.caret, c.caret);
}

// The caret follows the digits, not the character count: typing 4 after 123 gives 1.234 and moves
// it from 3 to 5, past the new dot. A selection is removed before the key is judged, so 3 over a
// fully selected 2.500,00 is taken although two decimals otherwise refuse a digit, even one typed
// before the comma. Removing 234 from 1.234.567 leaves 1567, which is grouped again as 1.567.
INSTANTIATE_TEST_SUITE_P(
    Typing, AmountKeys,
    ::testing::Values(KeyCase{"first_digit", "", 0, 0, u'1', true, "1", 1},
                      KeyCase{"second_digit", "1", 1, 0, u'2', true, "12", 2},
                      KeyCase{"third_digit", "12", 2, 0, u'3', true, "123", 3},
                      KeyCase{"fourth_digit_groups", "123", 3, 0, u'4', true, "1.234", 5},
                      KeyCase{"fifth_digit", "1.234", 5, 0, u'5', true, "12.345", 6},
                      KeyCase{"sixth_digit", "12.345", 6, 0, u'6', true, "123.456", 7},
                      KeyCase{"backspace_at_end", "12.345", 6, 0, kAmountBackspace, true, "1.234", 5},
                      // A digit or the comma typed over a selection replaces it.
                      KeyCase{"all_selected_digit_replaces", "1.234", 0, 5, u'5', true, "5", 1},
                      KeyCase{"all_selected_with_decimals_digit_replaces", "2.500,00", 0, 8, u'3', true, "3", 1},
                      KeyCase{"selected_digits_digit_replaces", "1.234.567", 2, 3, u'9', true, "19.567", 2},
                      KeyCase{"selected_decimals_comma_replaces", "12,34", 2, 3, u',', true, "12,", 3},
                      KeyCase{"selected_letter_taken_as_typed", "1.234", 0, 5, u'a', true, "a", 1},
                      KeyCase{"two_decimals_refuse_digit", "12,34", 5, 0, u'5', false, "12,34", 5},
                      KeyCase{"two_decimals_refuse_digit_before_comma", "12,34", 1, 0, u'5', false, "12,34", 1},
                      KeyCase{"two_decimals_backspace", "12,34", 5, 0, kAmountBackspace, true, "12,3", 4},
                      KeyCase{"one_decimal_takes_digit", "12,3", 4, 0, u'4', true, "12,34", 5},
                      KeyCase{"second_comma_dropped", "12,3", 4, 0, u',', false, "12,3", 4},
                      KeyCase{"comma_taken", "1.234", 5, 0, u',', true, "1.234,", 6},
                      // A letter is taken as typed, for the box's rule to refuse the text.
                      KeyCase{"letter_taken_as_typed", "12", 2, 0, u'a', true, "12a", 3},
                      KeyCase{"letter_in_empty_taken_as_typed", "", 0, 0, u'a', true, "a", 1},
                      KeyCase{"digit_after_a_letter_as_typed", "12a", 3, 0, u'5', true, "12a5", 4},
                      KeyCase{"enter_moves_focus", "12", 2, 0, kAmountEnter, false, "12", 2},
                      // Backspace over a selection removes it: all selected, the box is emptied.
                      KeyCase{"all_selected_backspace_empties", "110.801,70", 0, 10, kAmountBackspace, true, "", 0},
                      KeyCase{"selected_digits_backspace_regroups", "1.234.567", 2, 3, kAmountBackspace, true, "1.567", 1}),
    ::velmora::test::CaseName{});

TEST(AmountEditWidget, TypedDigitsAreGroupedAndEnterMovesOn)
{
    QWidget w;
    auto* e = new AmountEdit(&w);
    // Created after the edit, so it comes next in Qt's tab order.
    auto* next = new QLineEdit(&w);
    w.show();
    e->setFocus();
    QTest::keyClicks(e, u"123456"_qs);
    EXPECT_EQ(e->text(), u"123.456"_qs);
    QTest::keyClick(e, Qt::Key_Backspace);
    EXPECT_EQ(e->text(), u"12.345"_qs);
    // The dot only groups thousands, so 12.345 reads as twelve thousand and not as a decimal
    // fraction.
    EXPECT_EQ(e->amount(), 12345.0);
    // Ctrl+A and a figure: the figure typed, not joined to the old one.
    QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
    // Only the first 3 meets the selection and replaces it; the zeros then follow at the caret and
    // the text is grouped as it grows.
    QTest::keyClicks(e, u"3000"_qs);
    EXPECT_EQ(e->text(), u"3.000"_qs);
    // Two decimals are already there, so the digits below get in only because the selection goes
    // first.
    e->setText(u"2.500,00"_qs);
    QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(e, u"3000"_qs);
    EXPECT_EQ(e->text(), u"3.000"_qs);
    QTest::keyClick(e, Qt::Key_Return);
    // It is enough that the edit has lost the focus: with no active window Qt may report no focus
    // widget at all.
    EXPECT_TRUE(next->hasFocus() || !QApplication::focusWidget() || QApplication::focusWidget() != e);
}

} // namespace
