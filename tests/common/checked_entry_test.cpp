#include "common/checked_entry.h"
#include "common/prompter.h"

#include "test_support.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace velmora;

namespace {

struct DigitsCase : ::velmora::test::NamedCase {
    const char* text;
    int max;
    const char* also;
    bool taken;
};

class DigitsText : public ::testing::TestWithParam<DigitsCase> {};

TEST_P(DigitsText, TakenOrNot)
{
    const auto& c = GetParam();
    EXPECT_EQ(isDigitsText(QString::fromUtf8(c.text), c.max, QString::fromUtf8(c.also)), c.taken);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, DigitsText,
    ::testing::Values(DigitsCase{"empty", "", 11, "", true}, DigitsCase{"eleven", "10000000146", 11, "", true},
                      DigitsCase{"twelve", "100000001467", 11, "", false}, DigitsCase{"letter", "12a4", 11, "", false},
                      DigitsCase{"tax_eleven_of_ten", "10000000146", 10, "", false},
                      DigitsCase{"telephone_written", "(212) 555 12 34", 10, " ()", true},
                      DigitsCase{"telephone_letter", "(212) 5a5 12 34", 10, " ()", false},
                      DigitsCase{"blank_not_taken", "12 4", 4, "", false}, DigitsCase{"any_length", "1234567890123", 0, "", true},
                      DigitsCase{"other_script", "\u0661\u0662", 4, "", false}),
    ::velmora::test::CaseName{});

struct FieldCase : ::velmora::test::NamedCase {
    const char* text;
    int max;
    bool labelOnly;
    bool taken;
};

class FieldText : public ::testing::TestWithParam<FieldCase> {};

TEST_P(FieldText, TakenOrNot)
{
    const auto& c = GetParam();
    EXPECT_EQ(isFieldText(QString::fromUtf8(c.text), c.max, c.labelOnly ? labelCharacters() : QString()), c.taken);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, FieldText,
    ::testing::Values(FieldCase{"empty", "", 15, false, true}, FieldCase{"as_wide_as_the_field", "Gece Vardiyası1", 15, false, true},
                      FieldCase{"one_more", "Gece Vardiyası12", 15, false, false}, FieldCase{"label", "Zam 2024 Ocak Şubat", 30, true, true},
                      FieldCase{"label_punctuation", "Zam %10", 30, true, false}, FieldCase{"label_dotless_i", "Artış", 30, true, false},
                      FieldCase{"free_text_punctuation", "Zam %10, Ocak", 30, false, true}),
    ::velmora::test::CaseName{});

// A text longer than its field is kept as typed and refused by the box's name, never cut.
TEST(CheckedEntry, ATextBoxKeepsALongerTextAndRefusesItByName)
{
    ScopedScriptedPrompter prompts;
    QWidget window;
    auto* box = new QLineEdit(&window);
    box->setMaxLength(15);
    markTextEntry(box, QStringLiteral("Vardiya Adı"), 15);
    new QPushButton(QStringLiteral("Sakla"), &window);
    window.show();
    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("Gece Vardiyasi 12"));
    EXPECT_EQ(box->text(), QStringLiteral("Gece Vardiyasi 12"));
    emit box->editingFinished();
    emit box->editingFinished();
    // Left (twice): said once, and not as a save refused, for none was being made.
    ASSERT_EQ(prompts->texts().size(), 1);
    EXPECT_TRUE(prompts->texts().front().contains(QStringLiteral("\"Vardiya Adı\""))) << prompts->texts().front().toStdString();
    EXPECT_FALSE(prompts->texts().front().contains(QStringLiteral("Kayıt yapılmadı")))
        << prompts->texts().front().toStdString();
    // The save says it again, with what it did not do.
    EXPECT_FALSE(checkedEntriesReadable({box}));
    ASSERT_EQ(prompts->texts().size(), 2);
    EXPECT_TRUE(prompts->texts().back().contains(QStringLiteral("\"Vardiya Adı\"")));
    EXPECT_TRUE(prompts->texts().back().endsWith(QString::fromUtf8(kNothingSavedEnding)))
        << prompts->texts().back().toStdString();
    box->setText(QStringLiteral("Gece Vardiyasi 1234")); // a stored name is not refused
    EXPECT_TRUE(checkedEntryPasses(box));
}

// A box whose empty text is refused (a name at least two characters long): the box emptied by keys
// and left is named at once, and its save names it too when the box was not left; a letter alone
// likewise, a name of two is taken.
TEST(CheckedEntry, AnEmptiedBoxThatTakesNoEmptyTextIsRefusedByName)
{
    ScopedScriptedPrompter prompts;
    QWidget window;
    auto* box = new QLineEdit(QStringLiteral("İlave"), &window);
    markTextEntry(box, QStringLiteral("İlave Ücret Yeni Adı"), 15, {}, 2);
    window.show();
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    EXPECT_FALSE(checkedEntriesReadable({box}));
    ASSERT_EQ(prompts->texts().size(), 1);
    EXPECT_TRUE(prompts->texts().front().contains(QStringLiteral("\"İlave Ücret Yeni Adı\""))) << prompts->texts().front().toStdString();
    EXPECT_TRUE(prompts->texts().front().contains(QStringLiteral("en az 2"))) << prompts->texts().front().toStdString();
    prompts->clear();
    emit box->editingFinished();
    EXPECT_EQ(prompts->texts().size(), 1) << "left emptied";
    QTest::keyClicks(box, QStringLiteral("E"));
    EXPECT_FALSE(checkedEntryPasses(box));
    QTest::keyClicks(box, QStringLiteral("k"));
    EXPECT_TRUE(checkedEntryPasses(box));
}


// A box that rewrites what is typed (a capital at a word's start) through rewriteTyped keeps the
// text a typed one: refused when it does not pass, never taken for a text the program put there.
// A text the program puts in (a stored value) is not refused.
TEST(CheckedEntry, ATextRewrittenAsTypedIsRefusedAsTyped)
{
    ScopedScriptedPrompter prompts;
    QWidget window;
    auto* box = new QLineEdit(&window);
    markPatternEntry(box, QStringLiteral("Hesap No / İBAN"), QStringLiteral("TR[0-9]{24}"), QStringLiteral("İBAN"), 50);
    QObject::connect(box, &QLineEdit::textEdited, box, [box](const QString& t) { rewriteTyped(box, t.toUpper()); });
    window.show();
    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("TR33 0006 1005 x"));
    EXPECT_EQ(box->text(), QStringLiteral("TR33 0006 1005 X"));
    EXPECT_FALSE(checkedEntryPasses(box));
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("tr33 0006 1005 1978 6457 8413 26"));
    EXPECT_TRUE(checkedEntryPasses(box)) << "an IBAN in any letter case";
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("TR33 0006") + QString(40, u' ') + QStringLiteral("1005 1978 6457 8413 26"));
    EXPECT_FALSE(checkedEntryPasses(box)) << "longer than its field";
    box->setText(QStringLiteral("TR33 0006 1005 X")); // stored so
    EXPECT_TRUE(checkedEntryPasses(box));
}

// One telephone rule: a leading 0 and ten digits, blanks and brackets between them, within the
// field's width.
TEST(CheckedEntry, ATelephoneTakesBlanksAndALeadingZero)
{
    ScopedScriptedPrompter prompts;
    QWidget window;
    auto* box = new QLineEdit(&window);
    markTelephoneEntry(box, QStringLiteral("Cep Telefonu"), 16);
    window.show();
    box->setFocus();
    for (const auto& [typed, taken] : {std::pair{"0532 123 45 67", true}, std::pair{"(0212) 555 12 34", true}, std::pair{"05321234567", true},
                                       std::pair{"0532 123 45 678", false}, std::pair{"0532 123 45 6a", false},
                                       std::pair{"0 5 3 2 1 2 3 4 5 6 7", false}}) {
        box->selectAll();
        QTest::keyClicks(box, QString::fromLatin1(typed));
        EXPECT_EQ(checkedEntryPasses(box), taken) << typed;
        if (!taken) {
            EXPECT_TRUE(checkedEntryMessage(box).contains(QStringLiteral("\"Cep Telefonu\""))) << typed;
        }
    }
}

struct EntryCase : ::velmora::test::NamedCase {
    const char* text;
    const char* entry; // empty: none
};

class ListedEntry : public ::testing::TestWithParam<EntryCase> {};

TEST_P(ListedEntry, NamedByTextOrCode)
{
    const QStringList items{QStringLiteral("01 İstirahat"), QStringLiteral("03 Disiplin Cezası"), QStringLiteral("Şubat"),
                            QStringLiteral("23 Yarım Çalışma Ödeneği ")};
    EXPECT_EQ(listedEntry(items, QString::fromUtf8(GetParam().text)), QString::fromUtf8(GetParam().entry));
}

INSTANTIATE_TEST_SUITE_P(
    Lists, ListedEntry,
    ::testing::Values(EntryCase{"whole", "01 İstirahat", "01 İstirahat"}, EntryCase{"code", "03", "03 Disiplin Cezası"},
                      EntryCase{"trailing_blank", "23 Yarım Çalışma Ödeneği", "23 Yarım Çalışma Ödeneği "},
                      EntryCase{"other_case", "şubat", "Şubat"}, EntryCase{"unknown_code", "99", ""},
                      EntryCase{"one_letter_more", "Şubatt", ""}, EntryCase{"part_of_code", "0", ""},
                      EntryCase{"empty", "", ""}),
    ::velmora::test::CaseName{});

// Typed by keys: every key stays, and leaving the box with a text it does not take names it.
TEST(CheckedEntry, ADigitsBoxKeepsEveryKeyAndRefusesByName)
{
    ScopedScriptedPrompter prompts;
    QWidget window;
    auto* box = new QLineEdit(&window);
    box->setMaxLength(10);
    markDigitsEntry(box, QStringLiteral("Vergi No"), 10);
    window.show();
    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("10000000146"));
    EXPECT_EQ(box->text(), QStringLiteral("10000000146"));
    emit box->editingFinished();
    ASSERT_EQ(prompts->texts().size(), 1);
    EXPECT_TRUE(prompts->texts().front().contains(QStringLiteral("\"Vergi No\""))) << prompts->texts().front().toStdString();
    EXPECT_FALSE(checkedEntriesReadable({box}));
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_TRUE(checkedEntryPasses(box));
    QTest::keyClicks(box, QStringLiteral("a"));
    EXPECT_EQ(box->text(), QStringLiteral("1000000014a"));
    EXPECT_FALSE(checkedEntryPasses(box));
}

TEST(CheckedEntry, ACodeBoxTakesAnEntryByItsCodeAndRefusesAnotherByName)
{
    ScopedScriptedPrompter prompts;
    QWidget window;
    auto* box = new QComboBox(&window);
    box->setEditable(true);
    box->addItems({QStringLiteral("01 İstirahat"), QStringLiteral("03 Disiplin Cezası")});
    markCodeBox(box, QStringLiteral("SGK Ned."));
    window.show();
    box->setFocus();
    box->lineEdit()->selectAll();
    QTest::keyClicks(box->lineEdit(), QStringLiteral("99"));
    EXPECT_EQ(box->currentText(), QStringLiteral("99"));
    EXPECT_FALSE(checkedEntriesReadable({box}));
    ASSERT_EQ(prompts->texts().size(), 1);
    EXPECT_TRUE(prompts->texts().front().contains(QStringLiteral("\"SGK Ned.\""))) << prompts->texts().front().toStdString();
    box->lineEdit()->selectAll();
    QTest::keyClicks(box->lineEdit(), QStringLiteral("0"));
    EXPECT_EQ(box->currentText(), QStringLiteral("0")); // nothing completed for the clerk
    QTest::keyClicks(box->lineEdit(), QStringLiteral("3"));
    EXPECT_TRUE(checkedEntryPasses(box));
    EXPECT_EQ(codeBoxEntry(box), QStringLiteral("03 Disiplin Cezası"));
}

} // namespace
