// Code and digits boxes typed into by keys, on a company full of data, and the window's own save
// pressed: the files get what was typed, or the text is refused naming the box and nothing of it
// is stored.
#include "common/prompter.h"
#include "shell/windows.h"

#include "assembled_program.h"
#include "full_company.h"
#include "grid_clicks.h"
#include "stored_rows.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace velmora::test {
namespace {

// All of the box selected by Ctrl+A after a click, and `text` typed over it.
void typeOver(QWidget* box, const QString& text)
{
    makeActive(box->window());
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
    box->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    typeKeysIntoFocus(text);
}

class CheckedBoxes : public ProgramWalk {
protected:
    void SetUp() override
    {
        startOnFullCompany();
        ASSERT_FALSE(HasFatalFailure());
    }
    QWidget* shown(const char* name)
    {
        shell::WindowRegistry::prepared(QString::fromLatin1(name));
        QWidget* w = shell::WindowRegistry::existing(QString::fromLatin1(name));
        if (w) {
            shell::showWindow(w);
            makeActive(w);
            QCoreApplication::processEvents();
        }
        return w;
    }
    // The save pressed with every question answered Yes; what it wrote.
    QStringList pressSave(QAbstractButton* save)
    {
        const QStringList before = storedNow();
        prompts->clear();
        for (int k = 0; k < 10; ++k)
            prompts->queueAnswer(Answer::Yes);
        makeActive(save->window());
        QTest::mouseClick(save, Qt::LeftButton);
        QCoreApplication::processEvents();
        return writtenValues(before, storedNow());
    }
    static bool named(const QStringList& said, const QString& caption)
    {
        return std::any_of(said.cbegin(), said.cend(), [&caption](const QString& m) { return m.contains(u'"' + caption + u'"'); });
    }
};

// The leave register: the SGK reason and the payroll month are codes of their lists. "99" and
// "Şubatt" are refused by name and nothing is stored; "03" stores the reason it names.
TEST_F(CheckedBoxes, TheLeaveRegisterStoresOnlyCodesOfItsLists)
{
    QWidget* w = shown("izintakipF");
    ASSERT_TRUE(w);
    auto* people = w->findChild<QTableView*>(QStringLiteral("ozlukizle"));
    ASSERT_TRUE(people && people->model()->rowCount() > 0);
    doubleClickCell(people, 0, firstShownColumn(people));
    auto* workdays = w->findChild<QLineEdit*>(QStringLiteral("izingunEdit"));
    auto* save = w->findChild<QAbstractButton*>(QStringLiteral("saklaBut"));
    ASSERT_TRUE(workdays && save);
    typeOver(workdays, QStringLiteral("1"));
    struct Case {
        const char* box;
        const char* caption;
        const char* typed;
        const char* stored; // empty: refused
    };
    const Case cases[] = {{"sgknedenCombo", "SGK Ned.", "99", ""},
                          {"bordroayCombo", "Bordro Ay", "Şubatt", ""},
                          {"sgknedenCombo", "SGK Ned.", "03", "03 Disiplin Cezası"}};
    for (const Case& c : cases) {
        auto* box = w->findChild<QComboBox*>(QString::fromLatin1(c.box));
        ASSERT_TRUE(box) << c.box;
        typeOver(box->lineEdit(), QString::fromUtf8(c.typed));
        EXPECT_EQ(box->currentText(), QString::fromUtf8(c.typed)) << c.box << " shows what was typed";
        const QStringList written = pressSave(save);
        const QStringList said = prompts->texts();
        if (*c.stored) {
            EXPECT_TRUE(std::any_of(written.cbegin(), written.cend(), [&c](const QString& v) { return v == QString::fromUtf8(c.stored); }))
                << c.typed << ": the files got " << written.join(u'|').toStdString();
        } else {
            EXPECT_TRUE(written.isEmpty()) << c.typed << ": the files got " << written.join(u'|').toStdString();
            EXPECT_TRUE(named(said, QString::fromUtf8(c.caption))) << c.typed << ": " << said.join(u' ').toStdString();
            typeOver(box->lineEdit(), box->itemText(1)); // mended for the next case
        }
    }
}

// The card's tax number and the declaration's identity and tax numbers: "12a4", a twelfth digit,
// an eleventh one are kept as typed and refused by name; the save stores nothing of them.
TEST_F(CheckedBoxes, DigitsBoxesKeepWhatIsTypedAndTheirSaveRefusesItByName)
{
    QWidget* card = shown("ozluk");
    ASSERT_TRUE(card);
    pickFirstRows(card);
    auto* tax = card->findChild<QLineEdit*>(QStringLiteral("vergino"));
    QAbstractButton* save = nullptr;
    for (QPushButton* b : card->findChildren<QPushButton*>())
        if (b->text() == u"Sakla" && !save)
            save = b;
    ASSERT_TRUE(tax && save);
    tax->setFocus();
    QTest::keyClick(tax, Qt::Key_A, Qt::ControlModifier);
    typeKeysIntoFocus(QStringLiteral("12a4"));
    EXPECT_EQ(tax->text(), QStringLiteral("12a4"));
    const QStringList written = pressSave(save);
    EXPECT_TRUE(named(prompts->texts(), QStringLiteral("Vergi No"))) << prompts->texts().join(u' ').toStdString();
    EXPECT_FALSE(written.contains(QStringLiteral("124")) || written.contains(QStringLiteral("12a4"))) << written.join(u'|').toStdString();

    QWidget* decl = shown("MuhtasarF");
    ASSERT_TRUE(decl);
    for (const auto& [name, caption, typed] : {std::tuple{"VS_TC_Edit", "TC Kimlik No", "100000001467"},
                                               std::tuple{"VS_Vergi_Edit", "Vergi Kimlik No", "10000000146"},
                                               std::tuple{"VS_TC_Edit", "TC Kimlik No", "1000000014a"}}) {
        auto* e = decl->findChild<QLineEdit*>(QString::fromLatin1(name));
        ASSERT_TRUE(e) << name;
        e->setFocus();
        QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        prompts->clear();
        typeKeysIntoFocus(QString::fromLatin1(typed));
        EXPECT_EQ(e->text(), QString::fromLatin1(typed)) << name;
        QTest::keyClick(e, Qt::Key_Tab);
        QCoreApplication::processEvents();
        EXPECT_TRUE(named(prompts->texts(), QString::fromUtf8(caption))) << name << ": " << prompts->texts().join(u' ').toStdString();
        e->setText(QStringLiteral("10000000146").left(name == std::string_view("VS_Vergi_Edit") ? 10 : 11));
    }
}

// The card's account number with "Sadece İBAN girişi" on, typed key by key or pasted by Ctrl+V:
// every key is kept, its letters shown in capitals, whatever the case typed ("tr" is the "TR" of
// an IBAN). A letter among the digits, a digit too many or too few, a quote, a text longer than
// the field's 50 characters is refused by name on leaving the box, and Sakla writes nothing of
// it; an IBAN is stored as shown. With the box off, any account number of the field's width is
// taken, a longer one refused by name.
TEST_F(CheckedBoxes, TheCardsIbanStoresWhatIsShownAndNothingOfARefusedText)
{
    QWidget* card = shown("ozluk");
    ASSERT_TRUE(card);
    pickFirstRows(card);
    auto* account = card->findChild<QLineEdit*>(QStringLiteral("banka_hesap_no"));
    auto* iban = card->findChild<QAbstractButton*>(QStringLiteral("ibanCheck"));
    QAbstractButton* save = nullptr;
    for (QPushButton* b : card->findChildren<QPushButton*>())
        if (b->text() == u"Sakla" && !save)
            save = b;
    ASSERT_TRUE(account && iban && save);
    for (QWidget* p = account; p; p = p->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(p->parentWidget() ? p->parentWidget()->parentWidget() : nullptr))
            tabs->setCurrentWidget(p);
    QCoreApplication::processEvents();
    makeActive(card);
    // On its box (the check box is as wide as the form).
    QTest::mouseClick(iban, Qt::LeftButton, {}, QPoint(6, iban->height() / 2));
    ASSERT_TRUE(iban->isChecked());
    // 74 characters: an IBAN's 26 with 48 blanks.
    const QString wide = QStringList{QStringLiteral("TR33 0006"), QStringLiteral("1005"), QStringLiteral("1978"), QStringLiteral("6457"),
                                     QStringLiteral("8413"), QStringLiteral("26")}
                             .join(QString(9, u' ')) + QStringLiteral("  ");
    ASSERT_EQ(wide.size(), 74);
    const QString pastedWide = QString(wide).replace(QStringLiteral("TR33"), QStringLiteral("tr33"));
    struct Case {
        bool pasted;
        QString put;
        QString shown;
        bool taken;
    };
    const auto same = [](bool pasted, const char* t, bool taken) { return Case{pasted, QString::fromLatin1(t), QString::fromLatin1(t), taken}; };
    const Case cases[] = {
        Case{false, QStringLiteral("TR12 0006 2000 0000 0001 2345 6a"), QStringLiteral("TR12 0006 2000 0000 0001 2345 6A"), false},
        same(false, "TR12 0006 2000 0000 0001 2345 678", false),
        same(false, "TR12000620000000000123456", false),
        same(false, "12 0006 2000 0000 0001 2345 67", false),
        Case{false, QStringLiteral("TR33 0006 1005 x"), QStringLiteral("TR33 0006 1005 X"), false},
        Case{true, QStringLiteral("TR33 abcd 1005"), QStringLiteral("TR33 ABCD 1005"), false},
        Case{true, QStringLiteral("TR33' OR '1'='1"), QStringLiteral("TR33' OR '1'='1"), false},
        Case{false, wide, wide, false},
        Case{true, pastedWide, wide, false},
        same(false, "TR12 0006 2000 0000 0001 2345 67", true),
        Case{false, QStringLiteral("tr33 0006 1005 1978 6457 8413 26"), QStringLiteral("TR33 0006 1005 1978 6457 8413 26"), true},
        same(true, "TR560006200000000001234568", true)};
    for (const Case& c : cases) {
        const std::string how = (c.pasted ? "pasted " : "typed ") + c.put.toStdString();
        prompts->clear();
        if (c.pasted) {
            QApplication::clipboard()->setText(c.put);
            makeActive(card);
            QTest::mouseClick(account, Qt::LeftButton, {}, QPoint(4, account->height() / 2));
            account->setFocus();
            QTest::keyClick(account, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(account, Qt::Key_V, Qt::ControlModifier);
        } else {
            typeOver(account, c.put);
        }
        EXPECT_EQ(account->text().toStdString(), c.shown.toStdString()) << how;
        QTest::keyClick(account, Qt::Key_Tab);
        QCoreApplication::processEvents();
        EXPECT_EQ(named(prompts->texts(), QStringLiteral("Hesap No / İBAN")), !c.taken) << how << ": " << prompts->texts().join(u' ').toStdString();
        const QStringList written = pressSave(save);
        if (c.taken) {
            EXPECT_TRUE(written.contains(c.shown)) << how << ": " << written.join(u'|').toStdString();
        } else {
            EXPECT_TRUE(written.isEmpty()) << how << ": " << written.join(u'|').toStdString();
            EXPECT_TRUE(named(prompts->texts(), QStringLiteral("Hesap No / İBAN"))) << how << ": " << prompts->texts().join(u' ').toStdString();
        }
    }
    makeActive(card);
    QTest::mouseClick(iban, Qt::LeftButton, {}, QPoint(6, iban->height() / 2));
    ASSERT_FALSE(iban->isChecked());
    prompts->clear();
    typeOver(account, wide);
    QTest::keyClick(account, Qt::Key_Tab);
    EXPECT_TRUE(named(prompts->texts(), QStringLiteral("Hesap No / İBAN"))) << prompts->texts().join(u' ').toStdString();
    EXPECT_TRUE(pressSave(save).isEmpty());
    typeOver(account, QStringLiteral("123-456/7"));
    QTest::keyClick(account, Qt::Key_Tab);
    EXPECT_TRUE(pressSave(save).contains(QStringLiteral("123-456/7")));
}

// A telephone written with blanks ("0532 123 45 67", a leading 0 and ten digits) is taken as it
// is written on the card, in the leave register and in the annual leave usage window, and stored
// so (the usage window stores only for a person picked in the annual leave window, which the walk
// of every box does); a twelfth digit or a letter is refused by the box's name and nothing of it
// is stored.
TEST_F(CheckedBoxes, TelephonesWrittenWithBlanksAreTakenWhereverATelephoneIsTyped)
{
    struct Box {
        const char* window;
        const char* box;
        const char* caption;
        bool stores = true;
    };
    for (const Box& b : {Box{"ozluk", "cep_tel", "Cep Telefonu"}, Box{"izintakipF", "izintelefonEdit", "Telefon"}, Box{"yillikizinkullanimF", "izintelefonEdit", "İzindeki Telefonu", false}}) {
        QWidget* w = shown(b.window);
        ASSERT_TRUE(w) << b.window;
        if (auto* people = w->findChild<QTableView*>(QStringLiteral("ozlukizle")); people && b.window == std::string_view("izintakipF")) {
            ASSERT_TRUE(people->model()->rowCount() > 0);
            doubleClickCell(people, 0, firstShownColumn(people));
            auto* workdays = w->findChild<QLineEdit*>(QStringLiteral("izingunEdit"));
            ASSERT_TRUE(workdays);
            typeOver(workdays, QStringLiteral("1"));
        } else {
            pickFirstRows(w);
        }
        auto* phone = w->findChild<QLineEdit*>(QString::fromLatin1(b.box));
        QAbstractButton* save = w->findChild<QAbstractButton*>(QStringLiteral("saklaBut"));
        for (QPushButton* p : w->findChildren<QPushButton*>())
            if (!save && p->text() == u"Sakla")
                save = p;
        ASSERT_TRUE(phone && save) << b.window;
        for (QWidget* p = phone; p; p = p->parentWidget())
            if (auto* tabs = qobject_cast<QTabWidget*>(p->parentWidget() ? p->parentWidget()->parentWidget() : nullptr))
                tabs->setCurrentWidget(p);
        QCoreApplication::processEvents();
        for (const auto& [typed, taken] : {std::pair{"0532 123 45 678", false}, std::pair{"0532 123 45 6a", false},
                                           std::pair{"0532 123 45 67", true}, std::pair{"(0212) 555 12 34", true}}) {
            const std::string how = std::string(b.window) + "." + b.box + " \"" + typed + "\"";
            prompts->clear();
            typeOver(phone, QString::fromLatin1(typed));
            EXPECT_EQ(phone->text(), QString::fromLatin1(typed)) << how;
            QTest::keyClick(phone, Qt::Key_Tab);
            QCoreApplication::processEvents();
            QStringList said = prompts->texts(); // on leaving the box
            const QStringList written = pressSave(save);
            said << prompts->texts();
            if (taken) {
                EXPECT_TRUE(!b.stores || written.contains(QString::fromLatin1(typed)) || std::any_of(written.cbegin(), written.cend(), [typed](const QString& v) {
                    return v.split(u'|').contains(QString::fromLatin1(typed));
                })) << how << ": " << written.join(u'|').toStdString() << " / " << said.join(u' ').toStdString();
                EXPECT_FALSE(named(said, QString::fromUtf8(b.caption))) << how << ": " << said.join(u' ').toStdString();
            } else {
                EXPECT_TRUE(named(said, QString::fromUtf8(b.caption))) << how << ": " << said.join(u' ').toStdString();
                for (const QString& v : written)
                    EXPECT_FALSE(v.contains(QStringLiteral("0532 123 45 6"))) << how << ": " << v.toStdString();
            }
        }
        w->hide();
    }
}

// The workplace's SGK number parts: a full part keeps the focus, so a digit typed past its width
// stays in its own box ("777" in "İLÇE KODU", "7777" in "ARACI KODU") and is refused by the
// part's name, never handed to the next part nor lost; Sakla stores nothing of it.
TEST_F(CheckedBoxes, AFullWorkplaceNumberPartKeepsEveryDigitTypedOrRefusesItByName)
{
    QWidget* w = shown("isyeriF");
    ASSERT_TRUE(w);
    pickFirstRows(w);
    auto* save = w->findChild<QAbstractButton*>(QStringLiteral("saklaBtn"));
    auto* check = w->findChild<QLineEdit*>(QStringLiteral("sskKONTROL"));
    ASSERT_TRUE(save && check);
    struct Case {
        const char* part;
        const char* caption;
        const char* typed;
        bool taken;
    };
    for (const Case& c : {Case{"sskILCE", "İLÇE KODU", "777", false}, Case{"sskARACI", "ARACI KODU", "7777", false},
                          Case{"sskILCE", "İLÇE KODU", "45", true}, Case{"sskARACI", "ARACI KODU", "123", true}}) {
        auto* part = w->findChild<QLineEdit*>(QString::fromLatin1(c.part));
        ASSERT_TRUE(part) << c.part;
        const QString checkBefore = check->text();
        prompts->clear();
        typeOver(part, QString::fromLatin1(c.typed));
        EXPECT_EQ(part->text(), QString::fromLatin1(c.typed)) << c.part << " " << c.typed;
        EXPECT_EQ(QApplication::focusWidget(), part) << c.part << " " << c.typed;
        EXPECT_EQ(check->text(), checkBefore) << c.part << " " << c.typed;
        QTest::keyClick(part, Qt::Key_Tab);
        QCoreApplication::processEvents();
        QStringList said = prompts->texts(); // on leaving the part
        const QStringList written = pressSave(save);
        said << prompts->texts();
        EXPECT_EQ(named(said, QString::fromUtf8(c.caption)), !c.taken) << c.part << " " << c.typed << ": " << said.join(u' ').toStdString();
        if (c.taken)
            EXPECT_FALSE(written.isEmpty()) << c.part << " " << c.typed;
        else
            EXPECT_TRUE(written.isEmpty()) << c.part << " " << c.typed << ": " << written.join(u'|').toStdString();
        if (!c.taken) // mended for the next case
            typeOver(part, QString::fromLatin1(c.typed).left(2));
    }
}

// The declaration's "Belgenin Türü": a code of its list typed by keys into the cell and Enter
// is the code the cell gets; a text no code starts with is refused naming the column.
TEST_F(CheckedBoxes, TheDocumentKindOfAPaymentIsTakenAsTyped)
{
    QWidget* decl = shown("MuhtasarF");
    ASSERT_TRUE(decl);
    auto* grid = decl->findChild<QTableView*>(QStringLiteral("odemelerGrid"));
    ASSERT_TRUE(grid);
    for (QTabWidget* tabs : decl->findChildren<QTabWidget*>())
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->widget(i)->isAncestorOf(grid))
                tabs->setCurrentIndex(i);
    QCoreApplication::processEvents();
    clickCell(grid, 2, 8);
    prompts->clear();
    typeKeysIntoFocus(QStringLiteral("Fatura"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(grid->model()->index(2, 8).data().toString(), QStringLiteral("Fatura")) << prompts->texts().join(u' ').toStdString();
    EXPECT_TRUE(prompts->texts().isEmpty()) << prompts->texts().join(u' ').toStdString();

    makeActive(decl);
    clickCell(grid, 2, 8);
    prompts->clear();
    typeKeysIntoFocus(QStringLiteral("Q"));
    const QStringList said = prompts->texts();
    EXPECT_TRUE(std::any_of(said.cbegin(), said.cend(), [](const QString& m) { return m.contains(QStringLiteral("Belgenin Türü")); }))
        << said.join(u' ').toStdString();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(grid->model()->index(2, 8).data().toString(), QStringLiteral("Fatura"));
}

// The lists whose entry is posted to the accounts: a text of no entry is refused naming the box
// and nothing is posted; an entry typed by its text passes.
TEST_F(CheckedBoxes, PostedListsTakeOnlyTheirEntries)
{
    struct Case {
        const char* window;
        const char* box;
        const char* caption;
        const char* post;
        const char* entry;
    };
    for (const Case& c : {Case{"avansF", "ComboBox1", "Cari Türü", "CariBut", "MAAŞ"},
                          Case{"saatPuantajF", "dovizBox", "Para Birimi", "JvXPButton7", "USD"}}) {
        QWidget* w = shown(c.window);
        ASSERT_TRUE(w) << c.window;
        auto* box = w->findChild<QComboBox*>(QString::fromLatin1(c.box));
        auto* post = w->findChild<QAbstractButton*>(QString::fromLatin1(c.post));
        ASSERT_TRUE(box && post) << c.window;
        typeOver(box->lineEdit(), QStringLiteral("zz9"));
        EXPECT_EQ(box->currentText(), QStringLiteral("zz9")) << c.window;
        const QStringList written = pressSave(post);
        EXPECT_TRUE(written.isEmpty()) << c.window << ": " << written.join(u'|').toStdString();
        EXPECT_TRUE(named(prompts->texts(), QString::fromUtf8(c.caption))) << c.window << ": " << prompts->texts().join(u' ').toStdString();
        typeOver(box->lineEdit(), QString::fromUtf8(c.entry));
        pressSave(post);
        EXPECT_FALSE(named(prompts->texts(), QString::fromUtf8(c.caption))) << c.window << ": " << prompts->texts().join(u' ').toStdString();
        w->hide();
    }
}

// "Kayıt yapılmadı." says that a save wrote nothing: a box left by Tab with a text it refuses
// never says it (no save was made); the window's save says the refusal again with it, in a
// window that saves; never in an import's column boxes or a report's years.
TEST_F(CheckedBoxes, ARefusalSaysNothingWasSavedOnlyWhereASaveWasRefused)
{
    struct Case {
        const char* window;
        const char* box;
        const char* caption;
        const char* typed;
        bool saves;
    };
    const Case cases[] = {{"cariexcelF", "bassatirE", "Başlama Satırı", "1a", false},
                          {"puantajexcelalF", "bassatirE", "Başlama Satırı", "1a", false},
                          {"aktarF", "bassatirE", "Başlama Satırı", "1a", false},
                          {"bordroraporF", "ilkyilCombo", "İlk Yıl", "20a2", false},
                          {"ozluk", "vergino", "Vergi No", "12a4", true},
                          {"ucretF", "oranE", "Artış Oranı", "1a", true}};
    const QString nothingSaved = QStringLiteral("Kayıt yapılmadı.");
    for (const Case& c : cases) {
        QWidget* w = shown(c.window);
        ASSERT_TRUE(w) << c.window;
        QWidget* box = w->findChild<QWidget*>(QString::fromLatin1(c.box));
        ASSERT_TRUE(box) << c.window << '.' << c.box;
        if (auto* combo = qobject_cast<QComboBox*>(box))
            box = combo->lineEdit();
        prompts->clear();
        typeOver(box, QString::fromLatin1(c.typed));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCoreApplication::processEvents();
        const QStringList said = prompts->texts();
        const auto refusal = std::find_if(said.cbegin(), said.cend(), [&c](const QString& m) {
            return m.contains(u'"' + QString::fromUtf8(c.caption) + u'"') && m.contains(QString::fromLatin1(c.typed));
        });
        ASSERT_NE(refusal, said.cend()) << c.window << '.' << c.box << ": " << said.join(u' ').toStdString();
        EXPECT_FALSE(refusal->contains(nothingSaved))
            << c.window << '.' << c.box << " on Tab: " << refusal->toStdString();
        if (c.saves) {
            QAbstractButton* save = nullptr;
            for (QPushButton* b : w->findChildren<QPushButton*>())
                if (!save && b->isVisible() && b->text().contains(QStringLiteral("Sakla")))
                    save = b;
            ASSERT_TRUE(save) << c.window;
            pressSave(save);
            const QStringList atSave = prompts->texts();
            EXPECT_TRUE(std::any_of(
                atSave.cbegin(), atSave.cend(),
                [&](const QString& m) {
                return m.contains(u'"' + QString::fromUtf8(c.caption) + u'"') && m.endsWith(nothingSaved);
                }))
                << c.window << '.' << c.box << " at the save: " << atSave.join(u' ').toStdString();
        }
        w->hide();
    }
}

} // namespace
} // namespace velmora::test
