/*
 * Types, pastes and clicks in the company window girisF and the list girisRF, then compares the
 * boxes with the editor's row, the registry, the company's own database and the files on disk. The
 * main window is a stub that supplies the working year and receives the saved code. An entry goes
 * from a box into the editor's row and reaches the databases only through the save, which checks
 * it, asks once and then writes both records. Each test queues its answers before the action that
 * asks for them, and leftover or missing answers show which questions were raised.
 */
#include "common/company_code.h"
#include "shell/TgirisF.h"
#include "shell/TgirisRF.h"
#include "shell/company_files.h"
#include "shell/company_registry.h"
#include "shell_fixture.h"

#include <QApplication>
#include <QClipboard>
#include <QCheckBox>
#include <QSqlQueryModel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace velmora;
using namespace velmora::shell;

namespace {

// Typed key by key, Turkish letters included (they have no key code of their own).
void typeText(QWidget* w, const QString& text)
{
    // Below 128 the key code is the upper-case character: 'a' goes out as 65, which is Qt::Key_A,
    // with the text "a". 'ş' is 351, so it goes out as Key_unknown and only its text tells the box
    // what was typed.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, w, c.unicode() < 128 ? Qt::Key(QChar(c).toUpper().unicode()) : Qt::Key_unknown,
                            QString(c), Qt::NoModifier);
}

class CompanyWindowTest : public test::ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        registerCompanyTables();
        // The company tables are registered only after the base SetUp(), so the schemas are
        // refreshed before any window works with them.
        connections().refreshSchemas();
        addStubMainWindow();
        WindowRegistry::add(2, QStringLiteral("girisF"), [] { return new TgirisF; });
        WindowRegistry::add(10, QStringLiteral("girisRF"), [] { return new TgirisRF; });
        WindowRegistry::createAll();
        w = WindowRegistry::get<TgirisF>(QStringLiteral("girisF"));
        // The save reads the year from this box; it ends up in the time-clock file's name, as in
        // GTakipABC2024.db.
        mainEdit(QStringLiteral("yiliedit"))->setText(QStringLiteral("2024"));
    }

    static QLineEdit* mainEdit(const QString& name)
    {
        return WindowRegistry::find(QStringLiteral("frmMain"))->findChild<QLineEdit*>(name);
    }
    template <class T> T* child(const char* name) { return w->findChild<T*>(QString::fromLatin1(name)); }

    // Leaves the new record unsaved. Code and name must be plain ASCII, because QTest::keyClicks
    // turns each character into a Latin-1 one; text with Turkish letters goes through typeText().
    void typeNewCompany(const QString& code, const QString& name)
    {
        QTest::mouseClick(child<QPushButton>("yeniB"), Qt::LeftButton);
        QTest::keyClicks(child<QLineEdit>("JvDotNetDBEdit1"), code);
        QTest::keyClicks(child<QLineEdit>("firmaadi"), name);
    }

    TgirisF* w = nullptr;
};

TEST_F(CompanyWindowTest, CodeEditRefusesSpaceDotAndTurkishLetters)
{
    w->show();
    QTest::mouseClick(child<QPushButton>("yeniB"), Qt::LeftButton);
    auto* code = child<QLineEdit>("JvDotNetDBEdit1");
    // Each refused key is dropped alone and typing goes on: A, B, 1 and z stay, while the space,
    // the dot and Ç, ş, ğ, İ vanish. The small z keeps its case, and the row follows the box
    // without a Tab.
    typeText(code, QStringLiteral("A B.Çş1ğİz"));
    EXPECT_EQ(code->text(), QStringLiteral("AB1z"));
    EXPECT_EQ(w->editor().row().code(), QStringLiteral("AB1z"));
}

// The five-point incentive's sector: off for a new company, "E" when ticked.
TEST_F(CompanyWindowTest, ManufacturingBoxSetsTheSector)
{
    w->show();
    typeNewCompany(QStringLiteral("IML"), QStringLiteral("Imalat AS"));
    auto* box = child<QCheckBox>("imalat");
    EXPECT_FALSE(box->isChecked());
    box->click();
    // The row changes at the click, before any save, and unticking writes "H" rather than emptying
    // the field.
    EXPECT_EQ(w->editor().row().text(QStringLiteral("imalat")), QStringLiteral("E"));
    box->click();
    EXPECT_EQ(w->editor().row().text(QStringLiteral("imalat")), QStringLiteral("H"));
}

TEST_F(CompanyWindowTest, SaveButtonRegistersTheCompanyWithTheMainWindowYear)
{
    w->show();
    typeNewCompany(QStringLiteral("ABC"), QStringLiteral("ABC Tekstil"));
    QTest::keyClicks(child<QLineEdit>("sorumlu3"), QStringLiteral("gizli"));
    EXPECT_EQ(child<QLineEdit>("sorumlu3")->echoMode(), QLineEdit::Password);
    ScopedScriptedPrompter p;
    p->queueAnswer(Answer::Yes);
    QTest::mouseClick(child<QPushButton>("JvXPButton1"), Qt::LeftButton);
    EXPECT_TRUE(p->allAnswersUsed());
    // One save makes three files: the company's own, the time-clock file that carries code and
    // year, and PTakip with the code alone.
    for (const char* f : {"Data/ABC.db", "Data/GTakipABC2024.db", "Data/PTakipABC.db"})
        EXPECT_TRUE(QFile::exists(Paths::data(QString::fromLatin1(f)))) << f;
    EXPECT_EQ(mainEdit(QStringLiteral("firmaedit"))->text(), QStringLiteral("ABC"));
    EXPECT_TRUE(child<QLineEdit>("JvDotNetDBEdit1")->isReadOnly()); // fixed once stored
    w->grab().save(Paths::data(QStringLiteral("TgirisF.png")));
}

// The tax office the withholding declaration takes, kept in the registry and the company's own copy.
TEST_F(CompanyWindowTest, TaxOfficeIsKeptForTheDeclaration)
{
    w->show();
    typeNewCompany(QStringLiteral("VDA"), QStringLiteral("Vergi AS"));
    auto* office = child<QLineEdit>("vergidairesi");
    ASSERT_NE(office, nullptr);
    QTest::keyClicks(office, QStringLiteral("Corlu"));
    ScopedScriptedPrompter p;
    p->queueAnswer(Answer::Yes);
    QTest::mouseClick(child<QPushButton>("JvXPButton1"), Qt::LeftButton);
    EXPECT_EQ(scalar(genel(), QStringLiteral("SELECT vergidairesi FROM firmalar WHERE kodu = 'VDA'")).toString(),
              QStringLiteral("Corlu"));
    // Opened only after the save has made the file. The query needs no code, since this table is
    // the company's own copy and not the registry.
    ScopedDatabase own(companyDbPath(QStringLiteral("VDA")));
    EXPECT_EQ(scalar(own.db(), QStringLiteral("SELECT vergidairesi FROM firmalar")).toString(), QStringLiteral("Corlu"));
}

TEST_F(CompanyWindowTest, DeclarationLoginBoxesRunInOrderAndMaskOnlyPasswords)
{
    w->show();
    auto* user = child<QLineEdit>("aciklama");
    QStringList order{user->objectName()};
    // The focus chain is a ring, so coming back to the first box ends the walk if fewer than four
    // are found. Labels, buttons and boxes that take no focus are passed over, leaving only the
    // order of the text boxes.
    for (QWidget* next = user->nextInFocusChain(); order.size() < 4 && next != user; next = next->nextInFocusChain())
        if (qobject_cast<QLineEdit*>(next) && next->focusPolicy() != Qt::NoFocus)
            order << next->objectName();
    EXPECT_EQ(order, (QStringList{"aciklama", "sorumlu1", "sorumlu2", "sorumlu3"}));
    EXPECT_EQ(user->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(child<QLineEdit>("sorumlu1")->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(child<QLineEdit>("sorumlu2")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(child<QLineEdit>("sorumlu3")->echoMode(), QLineEdit::Password);
}

TEST_F(CompanyWindowTest, ClosingWithUnsavedEntriesAsksAndNoKeepsThem)
{
    w->show();
    typeNewCompany(QStringLiteral("NEW"), QStringLiteral("Yeni"));
    ScopedScriptedPrompter p;
    p->queueAnswer(Answer::No);
    QTest::mouseClick(child<QPushButton>("JvXPButton3"), Qt::LeftButton);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(child<QLineEdit>("JvDotNetDBEdit1")->text(), QStringLiteral("NEW"));
    // The first click used up the No, so this Yes can only go to the question raised by the second
    // click.
    p->queueAnswer(Answer::Yes);
    QTest::mouseClick(child<QPushButton>("JvXPButton3"), Qt::LeftButton);
    EXPECT_FALSE(w->isVisible());
}

// Every box of the window typed into by keys, or pasted into by Ctrl+V, over all it held, and
// left by Tab; "Sakla" pressed with every question answered Yes. The registry then holds what the
// box showed and took, or the text is refused by a message naming the box and nothing of it is
// stored, the save asking nothing: never a tax number with a letter, never a number or a name cut
// to the field's width.
TEST_F(CompanyWindowTest, EveryBoxStoresWhatItShowsOrRefusesItByName)
{
    w->show();
    typeNewCompany(QStringLiteral("KUT"), QStringLiteral("Kutu AS"));
    {
        // The company is stored before the cases run, so each of them changes an existing row and
        // stored() has one to read. The block ends this prompter before the cases make their own.
        ScopedScriptedPrompter p;
        p->queueAnswer(Answer::Yes);
        w->JvXPButton1Click();
        ASSERT_TRUE(p->allAnswersUsed());
    }
    // The box's object name is also the name of its column: stored() and the query on the
    // company's copy both use it, so a box whose name differs from its column cannot be listed
    // here.
    struct Case {
        const char* box;
        const char* caption; // empty: taken
        QString typed;
        bool pasted = false;
    };
    // Refused and accepted texts sit on both sides of a limit: 121 letters of firmaadi are refused
    // and 120 are stored, five digits of sskISKOLU are refused and four are stored. Pasting is
    // tried apart from typing because it hands over the whole text at once, where a length limit
    // on the box would cut it silently.
    const Case cases[] = {
        {"vergino", "Vergi No", QStringLiteral("12345a7890")},
        {"vergino", "Vergi No", QStringLiteral("123456789012")},
        {"vergino", "Vergi No", QStringLiteral("123456789012"), true},
        {"vergino", "", QStringLiteral("1234567890")},
        {"TCKimlik_no", "TC Kimlik No.", QStringLiteral("1234567890123")},
        {"TCKimlik_no", "TC Kimlik No.", QStringLiteral("1234567890123"), true},
        {"TCKimlik_no", "", QStringLiteral("10000000146")},
        {"sskILKODU", "İL KODU", QStringLiteral("3a4")},
        {"sskILKODU", "", QStringLiteral("034")},
        {"sskISKOLU", "İŞ KOLU KODU", QStringLiteral("12345")},
        {"sskISKOLU", "İŞ KOLU KODU", QStringLiteral("12345"), true},
        {"sskISKOLU", "", QStringLiteral("1234")},
        {"sskM", "M", QStringLiteral("x")},
        {"sskARACI", "ARACI KODU", QStringLiteral("7777")},
        {"firmaadi", "Adı", QString(121, u'k')},
        {"firmaadi", "Adı", QString(121, u'k'), true},
        {"firmaadi", "", QString(120, u'k')},
        {"tel1", "Telefon", QStringLiteral("0212 555 12 34 dahili 9")},
        {"web", "Bordroyu Onaylayan", QStringLiteral("Ayşe Yılmaz Karaosmanoğlu Demir")},
        {"sorumlu2", "Sistem Şifresi", QString(51, u's')},
        {"sorumlu1", "", QStringLiteral("İŞY-7")},
    };
    // A column name cannot be bound as a parameter, so it is put into the SQL text; it comes only
    // from the fixed names in this test.
    const auto stored = [](const char* field) {
        return scalar(genel(), QStringLiteral("SELECT %1 FROM firmalar WHERE kodu = 'KUT'").arg(QString::fromLatin1(field))).toString();
    };
    for (const Case& c : cases) {
        auto* box = child<QLineEdit>(c.box);
        ASSERT_NE(box, nullptr) << c.box;
        const QString where = QStringLiteral("%1 %2 \"%3\"").arg(QString::fromLatin1(c.box), c.pasted ? u"pasted"_qs : u"typed"_qs, c.typed.left(20));
        const QString before = stored(c.box);
        ScopedScriptedPrompter p;
        // More answers than a save needs: a question that should not come is then answered Yes,
        // and the save it lets through shows up in the checks below. For that reason unused
        // answers are not counted here.
        for (int k = 0; k < 4; ++k)
            p->queueAnswer(Answer::Yes);
        box->setFocus();
        // Selecting everything first makes the new text replace the old value instead of joining
        // it.
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        if (c.pasted) {
            QGuiApplication::clipboard()->setText(c.typed);
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        } else {
            typeText(box, c.typed);
        }
        EXPECT_EQ(box->text().toStdString(), c.typed.toStdString()) << where.toStdString() << ": the box shows what was put in";
        QTest::keyClick(box, Qt::Key_Tab);
        QTest::mouseClick(child<QPushButton>("JvXPButton1"), Qt::LeftButton);
        // Read after both the Tab and the save button, so a refusal counts whichever of the two
        // steps raised it.
        const QStringList said = p->texts();
        if (*c.caption) {
            const QString named = u'"' + QString::fromUtf8(c.caption) + u'"';
            EXPECT_TRUE(std::any_of(said.cbegin(), said.cend(), [&named](const QString& m) { return m.contains(named); }))
                << where.toStdString() << ": " << said.join(u' ').toStdString();
            EXPECT_FALSE(said.contains(kMsgSaveQuestion)) << where.toStdString() << ": the save went on asking";
            EXPECT_EQ(stored(c.box).toStdString(), before.toStdString()) << where.toStdString();
            EXPECT_EQ(box->text().toStdString(), c.typed.toStdString()) << where.toStdString() << ": the refused text stays for mending";
            if (box->echoMode() != QLineEdit::Normal) {
                EXPECT_FALSE(said.join(u' ').contains(c.typed)) << where.toStdString() << ": a password shown in a message";
            }
            // Cancelling drops the refused text; otherwise it would still be in the record and the
            // next case's save would be refused for it.
            QTest::mouseClick(child<QPushButton>("JvXPButton2"), Qt::LeftButton); // "Vazgeç"
        } else {
            // The whole list is compared, so an accepted text may raise the save question once and
            // no other message.
            EXPECT_EQ(said, QStringList{kMsgSaveQuestion}) << where.toStdString();
            EXPECT_EQ(stored(c.box).toStdString(), c.typed.toStdString()) << where.toStdString();
            ScopedDatabase own(companyDbPath(QStringLiteral("KUT")));
            EXPECT_EQ(scalar(own.db(), QStringLiteral("SELECT %1 FROM firmalar").arg(QString::fromLatin1(c.box))).toString().toStdString(), c.typed.toStdString())
                << where.toStdString() << ": the company's own copy";
        }
    }
    // The address, many lines in one box: longer than its field, refused by its caption.
    auto* address = child<QPlainTextEdit>("adres");
    ScopedScriptedPrompter p;
    p->queueAnswer(Answer::Yes);
    address->setFocus();
    QTest::keyClicks(address, QString(121, u'a'));
    QTest::mouseClick(child<QPushButton>("JvXPButton1"), Qt::LeftButton);
    EXPECT_TRUE(p->lastText().contains(u"\"Adresi\""_qs)) << p->lastText().toStdString();
    EXPECT_NE(stored("adres").size(), 121);
}

// A code that can name no file, handed over by the login as typed there, is refused before the
// save asks to confirm it; nothing is made.
TEST_F(CompanyWindowTest, ACodeThatNamesNoFileIsRefusedBeforeTheQuestion)
{
    for (const QString& code : {QStringLiteral("Fα1"), QStringLiteral("A.B"), QStringLiteral("GTakip1")}) {
        // showNew() hands the code over without the code box, whose key filter would have dropped
        // the dot of "A.B". "GTakip1" has only ordinary characters, but its file Data/GTakip1.db
        // would begin like the time-clock files.
        w->showNew(code);
        QTest::keyClicks(child<QLineEdit>("firmaadi"), QStringLiteral("Firma"));
        ScopedScriptedPrompter p;
        // This answer must stay unused: if the question were asked, Yes would let the save go on,
        // and the text, row and folder checks would fail.
        p->queueAnswer(Answer::Yes);
        QTest::mouseClick(child<QPushButton>("JvXPButton1"), Qt::LeftButton);
        EXPECT_EQ(p->texts(), QStringList{companyCodeMessage(checkCompanyCode(code))}) << code.toStdString();
        EXPECT_EQ(CompanyTable(genel()).count(), 0) << code.toStdString();
        EXPECT_TRUE(QDir(Paths::data(QStringLiteral("Data"))).isEmpty()) << code.toStdString();
        QTest::mouseClick(child<QPushButton>("JvXPButton2"), Qt::LeftButton); // "Vazgeç"
    }
}

TEST_F(CompanyWindowTest, ListDeleteOfTheOpenCompanyReturnsToTheLoginPanel)
{
    w->show();
    typeNewCompany(QStringLiteral("ABC"), QStringLiteral("ABC Tekstil"));
    ScopedScriptedPrompter p;
    p->queueAnswer(Answer::Yes); // save
    w->JvXPButton1Click();
    p->queueAnswer(Answer::Yes); // the working year
    ASSERT_TRUE(Login::openCompany(QStringLiteral("ABC"), 2024, QStringLiteral("ali")));
    // Set up after the company is opened, so it counts only the log-outs that the delete causes.
    QSignalSpy loggedOut(&session(), &Session::loggedOut);

    auto* list = WindowRegistry::get<TgirisRF>(QStringLiteral("girisRF"));
    TgirisRF::openPicker(CompanyPickerMode::Login);
    ASSERT_TRUE(list->moveTo(QStringLiteral("ABC")));
    p->queueAnswer(Answer::Yes); // the list's question
    p->queueAnswer(Answer::Yes); // the company window's question
    // The list asks first and the company window then asks its own two questions, so the three
    // answers must stay in this order.
    p->queueAnswer(Answer::No);  // do not stop
    QTest::mouseClick(list->findChild<QPushButton*>(QStringLiteral("JvXPButton2")), Qt::LeftButton);
    EXPECT_TRUE(p->allAnswersUsed());
    EXPECT_EQ(loggedOut.count(), 1);
    EXPECT_TRUE(CompanyFiles::existing(QStringLiteral("ABC")).isEmpty());
    EXPECT_EQ(list->model()->rowCount(), 0);
}

} // namespace
