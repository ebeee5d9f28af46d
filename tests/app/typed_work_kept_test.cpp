// Typed work is never dropped unasked, on the program as start-up assembles it and driven by the
// mouse and the keys: every way out of a window holding typed work (its "Kapat", its title bar's
// close, the program's close) asks Kaydet/Kaydetme/Vazgeç or keeps the work; a typed "Toplam
// Ücret" is taken as typed however its cell is left; "Veri Al" answered Hayır leaves no typed
// figure on the screen counted as saved; the correction window's refused "Genel Gün" is asked
// about at KAPAT, not refused for ever, and Escape gives the earlier figure back.
#include "attendance/TaylikpunajF.h"
#include "attendance/TpuantajmanF.h"
#include "attendance/attendance_fixture.h"
#include "attendance/sheet_store.h"
#include "common/number_text.h"
#include "common/rounding.h"
#include "declarations/TMuhtasarF.h"
#include "personnel/Tozluk.h"
#include "shell/TfrmMain.h"
#include "shell/working_year.h"

#include "assembled_program.h"
#include "grid_clicks.h"
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace velmora::test {
namespace {

namespace col = attendance::col;

class TypedWorkKept : public ProgramWalk {
protected:
    void SetUp() override
    {
        main = startWithTwoPersons(QStringLiteral("F1"));
        ASSERT_TRUE(main);
        month = session().period();
        answerEvery(Answer::Yes);
        ASSERT_EQ(shell::Hooks::run(shell::hook::AttendanceSheet), 1);
        sheet = shell::WindowRegistry::getExisting<attendance::TaylikpunajF>(QStringLiteral("aylikpunajF"));
        ASSERT_TRUE(sheet);
        sheet->setRatesSource([](const WorkingPeriod&) { return attendance::RatesOutcome{plainRates(), {}}; });
        sheet->PersonelVerileriniAl();
        ASSERT_EQ(sheet->grid().findRow(QStringLiteral("P2")), 1);
        prompts->clear();
    }
    void TearDown() override
    {
        if (main)
            main->closeWithoutAsking = true;
        ProgramWalk::TearDown();
    }

    void answerEvery(Answer answer, int count = 20)
    {
        prompts->clear();
        for (int k = 0; k < count; ++k)
            prompts->queueAnswer(answer);
    }
    QStringList questions()
    {
        QStringList out;
        for (const ScriptedPrompter::Record& r : prompts->records())
            if (r.kind == QLatin1String("yesNoCancel"))
                out << r.text;
        return out;
    }
    template <class T> static T* child(QWidget* window, const char* name)
    {
        auto* w = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_TRUE(w) << name;
        return w;
    }

    // The sheet in front, a click on the person's cell and the keys, as a clerk types.
    void typeIntoSheet(const QString& pkod, int column, const QString& keys)
    {
        if (!sheet->isVisible())
            shell::showWindow(sheet);
        makeActive(sheet);
        const int row = sheet->grid().findRow(pkod);
        ASSERT_GE(row, 0) << pkod.toStdString();
        clickCell(sheet->view(), row, column);
        ASSERT_EQ(sheet->grid().currentRow(), row);
        ASSERT_EQ(sheet->grid().currentColumn(), column);
        QTest::keyClicks(sheet->view(), keys);
    }
    QString sheetText(const QString& pkod, int column) const
    {
        const int row = sheet->grid().findRow(pkod);
        return row < 0 ? QString() : sheet->grid().text(row, column);
    }
    // The figure of a cell as the sheet reads it ("777" and "777,00" alike).
    double shownFigure(const QString& pkod, int column) const { return attendance::cellNumber(sheetText(pkod, column)); }
    std::optional<attendance::SheetRow> savedRow(const QString& pkod) const
    {
        return attendance::SheetStore(connections().db(Conn::Company)).person(month, pkod);
    }
    // A box clicked, its text selected with the keys and typed over.
    static void typeIntoBox(QLineEdit* box, const QString& keys)
    {
        makeActive(box);
        for (QWidget* w = box; w; w = w->parentWidget())
            if (auto* tabs = qobject_cast<QTabWidget*>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr))
                tabs->setCurrentWidget(w);
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, keys);
    }
    double storedWage(const QString& pkod) const
    {
        const auto card = RowStore(connections().db(Conn::Company), QStringLiteral("pers")).first(Where(QStringLiteral("pkod"), pkod));
        return card ? card->number(QStringLiteral("aldigi_ucret_brut")) : -1;
    }
    Tozluk* openCard()
    {
        answerEvery(Answer::Yes);
        EXPECT_GE(shell::Hooks::run(shell::hook::PersonnelCard), 1);
        auto* card = shell::WindowRegistry::getExisting<Tozluk>(QStringLiteral("ozluk"));
        EXPECT_TRUE(card);
        if (card && card->row().pkod() != QLatin1String("P1"))
            card->showPerson(card->listedPids().value(0));
        prompts->clear();
        return card;
    }
    declarations::TMuhtasarF* openDeclaration()
    {
        auto* editor = shell::WindowRegistry::get<declarations::TMuhtasarF>(QStringLiteral("MuhtasarF"));
        EXPECT_TRUE(editor);
        if (!editor)
            return nullptr;
        shell::bringToFront(editor, shell::Shown::Normal);
        answerEvery(Answer::Yes);
        QTest::mouseClick(child<QPushButton>(editor, "acButton"), Qt::LeftButton);
        prompts->clear();
        return editor;
    }

    TfrmMain* main = nullptr;
    attendance::TaylikpunajF* sheet = nullptr;
    WorkingPeriod month;
};

// A window holding typed work: how the clerk types into it, what it shows of the work, and its
// "Kapat".
struct TypedWindow {
    QString name;
    QPointer<QWidget> window;
    std::function<void()> type;
    std::function<bool()> workShown;
    QString closeButton;
};

// Every way out of every window holding typed work, each question answered "Vazgeç" (for the
// program's close: Yes to closing, then Vazgeç): a question about the work was asked, and the
// window stays in sight with the work as typed.
TEST_F(TypedWorkKept, EveryWayOutOfAWindowWithTypedWorkAsksFirst)
{
    Tozluk* card = openCard();
    ASSERT_TRUE(card);
    auto* wage = child<QLineEdit>(card, "aldigi_ucret_brut");
    ASSERT_TRUE(wage);
    card->hide();
    declarations::TMuhtasarF* editor = openDeclaration();
    ASSERT_TRUE(editor);
    auto* branch = child<QLineEdit>(editor, "subeEdit");
    ASSERT_TRUE(branch);
    editor->hide();

    const QList<TypedWindow> windows{
        {QStringLiteral("the monthly sheet"), sheet, [this] { typeIntoSheet(QStringLiteral("P1"), col::Prim, QStringLiteral("777")); },
         [this] { return shownFigure(QStringLiteral("P1"), col::Prim) == 777.0; }, QStringLiteral("JvXPButton3")},
        {QStringLiteral("the personnel card"), card, [&] {
             shell::bringToFront(card);
             typeIntoBox(wage, QStringLiteral("24000"));
         },
         [&] { return wage->text().remove(u'.').startsWith(QLatin1String("24000")); }, QStringLiteral("kapatBtn")},
        {QStringLiteral("the declaration editor"), editor, [&] {
             shell::bringToFront(editor, shell::Shown::Normal);
             typeIntoBox(branch, QStringLiteral("7"));
         },
         [&] { return branch->text() == QLatin1String("7"); }, QStringLiteral("kapatButton")},
    };
    struct WayOut {
        QString name;
        std::function<void(QWidget*, const QString&)> leave;
        bool program;
    };
    const QList<WayOut> ways{
        {QStringLiteral("its Kapat"), [](QWidget* w, const QString& button) {
             auto* b = child<QPushButton>(w, button.toLatin1().constData());
             if (b)
                 QTest::mouseClick(b, Qt::LeftButton);
         }, false},
        {QStringLiteral("its title bar's close"), [](QWidget* w, const QString&) { w->close(); }, false},
        {QStringLiteral("the program's close"), [this](QWidget*, const QString&) { main->close(); }, true},
    };
    QStringList faults;
    int cases = 0;
    for (const TypedWindow& w : windows)
        for (const WayOut& way : ways) {
            ASSERT_TRUE(w.window) << w.name.toStdString();
            w.type();
            ASSERT_FALSE(HasFatalFailure());
            ASSERT_TRUE(w.workShown()) << w.name.toStdString();
            prompts->clear();
            if (way.program)
                prompts->queueAnswer(Answer::Yes);
            for (int k = 0; k < 5; ++k)
                prompts->queueAnswer(Answer::Cancel);
            way.leave(w.window, w.closeButton);
            QCoreApplication::processEvents();
            ++cases;
            const QString what = w.name + QStringLiteral(" left by ") + way.name;
            if (questions().isEmpty())
                faults << what + QStringLiteral(": nothing asked (") + prompts->texts().join(QStringLiteral(" | ")) + u')';
            else if (!w.window->isVisible() || !w.workShown())
                faults << what + QStringLiteral(": the work is gone after Vazgeç");
            if (!main->isVisible())
                main->show();
            w.window->show();
        }
    EXPECT_EQ(cases, 9);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

// "Toplam Ücret" typed and its cell left by every way a clerk leaves it, then "Sakla": the sheet
// shows and saves the typed figure, with the daily wage it gives over the person's 30 days.
TEST_F(TypedWorkKept, ATypedTotalWageIsTakenHoweverItsCellIsLeft)
{
    struct Way {
        const char* name;
        std::function<void()> leave;
    };
    const int row = sheet->grid().findRow(QStringLiteral("P1"));
    ASSERT_EQ(sheet->grid().number(row, col::ToplamGun), 30);
    const QList<Way> ways{
        {"Enter", [this] { QTest::keyClick(sheet->view(), Qt::Key_Return); }},
        {"the down arrow", [this] { QTest::keyClick(sheet->view(), Qt::Key_Down); }},
        {"a click on another cell", [this, row] { clickCell(sheet->view(), row + 1, col::Prim); }},
        {"Sakla straight away", [] {}},
    };
    int figure = 1200;
    for (const Way& way : ways) {
        figure += 300;
        typeIntoSheet(QStringLiteral("P1"), col::ToplamUcret, QString::number(figure));
        ASSERT_FALSE(HasFatalFailure());
        way.leave();
        const qint64 daily = toKurus(figure / 30.0) * 100; // the daily wage to four decimals
        EXPECT_EQ(toKurus(StrToMoney(sheetText(QStringLiteral("P1"), col::ToplamUcret))), qint64(figure) * 100) << way.name;
        answerEvery(Answer::Yes);
        QTest::mouseClick(child<QPushButton>(sheet, "sakla"), Qt::LeftButton);
        EXPECT_EQ(prompts->records().empty() ? QString() : prompts->records().front().text.left(20),
                  attendance::kMsgSheetSaved.left(20))
            << way.name;
        EXPECT_EQ(toKurus(StrToMoney(sheetText(QStringLiteral("P1"), col::ToplamUcret))), qint64(figure) * 100) << way.name;
        EXPECT_EQ(qRound64(StrToMoney(sheetText(QStringLiteral("P1"), col::Gucret)) * 10000), daily) << way.name;
        const auto saved = savedRow(QStringLiteral("P1"));
        ASSERT_TRUE(saved) << way.name;
        EXPECT_EQ(toKurus(saved->normal_ucret), qint64(figure) * 100) << way.name;
        EXPECT_EQ(qRound64(saved->gucret * 10000), daily) << way.name;
    }
}

// "Toplam Ücret" typed on a row of no paid day, its cell then left by Enter or by "Sakla": the
// figure is refused naming the person and "Toplam Gün", never shown or saved as 0 without a word.
TEST_F(TypedWorkKept, ATotalWageTypedOnARowOfNoPaidDayIsRefusedByName)
{
    typeIntoSheet(QStringLiteral("P1"), col::ToplamGun, QStringLiteral("0"));
    ASSERT_FALSE(HasFatalFailure());
    QTest::keyClick(sheet->view(), Qt::Key_Return);
    ASSERT_EQ(StrToMoney(sheetText(QStringLiteral("P1"), col::ToplamGun)), 0.0);
    const QString name = sheetText(QStringLiteral("P1"), col::Ad);
    for (const char* way : {"Enter", "Sakla"}) {
        typeIntoSheet(QStringLiteral("P1"), col::ToplamUcret, QStringLiteral("1500"));
        ASSERT_FALSE(HasFatalFailure());
        answerEvery(Answer::Yes);
        if (QLatin1String(way) == QLatin1String("Enter"))
            QTest::keyClick(sheet->view(), Qt::Key_Return);
        else
            QTest::mouseClick(child<QPushButton>(sheet, "sakla"), Qt::LeftButton);
        const QString told = prompts->texts().join(u" / "_qs);
        EXPECT_TRUE(told.contains(name) && told.contains(QStringLiteral("\"Toplam Gün\" 0 iken"))) << way << ": " << told.toStdString();
        EXPECT_FALSE(told.contains(QStringLiteral("başarıyla"))) << way << ": " << told.toStdString();
        EXPECT_NE(toKurus(StrToMoney(sheetText(QStringLiteral("P1"), col::ToplamUcret))), 0) << way << ": the typed figure became 0";
        const auto saved = savedRow(QStringLiteral("P1"));
        EXPECT_FALSE(saved && toKurus(saved->normal_ucret) == 150000) << way;
        // The clerk takes the figure back.
        for (int k = 0; k < 4; ++k)
            QTest::keyClick(sheet->view(), Qt::Key_Backspace);
        QTest::keyClicks(sheet->view(), QStringLiteral("0"));
        QTest::keyClick(sheet->view(), Qt::Key_Return);
    }
}

// A typed bonus, then each source of "Veri Al" answered Hayır: the bonus leaves the screen, or
// the sheet still counts it as typed and its "Kapat" asks about it.
TEST_F(TypedWorkKept, NoTypedFigureStaysOnTheScreenCountedAsSaved)
{
    auto* sources = child<QComboBox>(sheet, "yazayar");
    ASSERT_TRUE(sources);
    QStringList faults;
    for (int i = 0; i < sources->count(); ++i) {
        if (sheet->unsaved()) {
            answerEvery(Answer::No);
            ASSERT_TRUE(sheet->mayClose());
        }
        shell::showWindow(sheet);
        const QString item = sources->itemText(i);
        typeIntoSheet(QStringLiteral("P1"), col::Prim, QStringLiteral("777"));
        ASSERT_FALSE(HasFatalFailure());
        sources->setFocus();
        QTest::keyClick(sources, Qt::Key_Home);
        for (int k = 0; k < i; ++k)
            QTest::keyClick(sources, Qt::Key_Down);
        ASSERT_EQ(sources->currentIndex(), i);
        answerEvery(Answer::No);
        QTest::mouseClick(child<QPushButton>(sheet, "verialButton"), Qt::LeftButton);
        QCoreApplication::processEvents();
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top != sheet && top != main && top->isVisible())
                top->hide();
        if (!sheet->isVisible())
            shell::showWindow(sheet);
        if (shownFigure(QStringLiteral("P1"), col::Prim) != 777.0)
            continue;
        if (!sheet->unsaved())
            faults << item + QStringLiteral(": 777 shown, the sheet counted as saved");
        answerEvery(Answer::Cancel);
        QTest::mouseClick(child<QPushButton>(sheet, "JvXPButton3"), Qt::LeftButton);
        if (questions() != QStringList{attendance::kMsgSheetNotSaved} || !sheet->isVisible())
            faults << item + QStringLiteral(": Kapat asked ") + prompts->texts().join(QStringLiteral(" | "));
    }
    EXPECT_GE(sources->count(), 3);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

// The card's "Kapat" with a typed wage: Vazgeç keeps it typed, Hayır gives it up (the card shows
// the stored wage), Evet stores it.
TEST_F(TypedWorkKept, TheCardsKapatAsksAboutATypedWage)
{
    Tozluk* card = openCard();
    ASSERT_TRUE(card);
    auto* wage = child<QLineEdit>(card, "aldigi_ucret_brut");
    auto* close = child<QPushButton>(card, "kapatBtn");
    ASSERT_TRUE(wage && close);
    const double stored = storedWage(QStringLiteral("P1"));
    const auto typed = [&] { return wage->text().remove(u'.').startsWith(QLatin1String("24000")); };

    typeIntoBox(wage, QStringLiteral("24000"));
    answerEvery(Answer::Cancel);
    QTest::mouseClick(close, Qt::LeftButton);
    ASSERT_EQ(questions().size(), 1);
    EXPECT_TRUE(questions().front().startsWith(QStringLiteral("Personel kartında (P1 Ali Yılmaz) kayıt edilmemiş"))) << questions().front().toStdString();
    EXPECT_TRUE(card->isVisible());
    EXPECT_TRUE(typed());

    answerEvery(Answer::No);
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_FALSE(card->isVisible());
    EXPECT_FALSE(card->isEditing());
    EXPECT_FALSE(typed());
    EXPECT_EQ(storedWage(QStringLiteral("P1")), stored);

    shell::bringToFront(card);
    typeIntoBox(wage, QStringLiteral("24000"));
    answerEvery(Answer::Yes);
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_FALSE(card->isVisible()) << prompts->texts().join(u'\n').toStdString();
    EXPECT_EQ(storedWage(QStringLiteral("P1")), 24000.0);
}

// The declaration editor's "Kapat" with an edit not saved: Vazgeç keeps it, Evet writes it into
// the month's work files (read back by "Kayıt'tan Aç"), and once saved it closes unasked.
TEST_F(TypedWorkKept, TheDeclarationEditorsKapatAsksAboutAnEdit)
{
    declarations::TMuhtasarF* editor = openDeclaration();
    ASSERT_TRUE(editor);
    auto* branch = child<QLineEdit>(editor, "subeEdit");
    auto* close = child<QPushButton>(editor, "kapatButton");
    ASSERT_TRUE(branch && close);
    typeIntoBox(branch, QStringLiteral("7"));

    answerEvery(Answer::Cancel);
    QTest::mouseClick(close, Qt::LeftButton);
    ASSERT_EQ(questions().size(), 1);
    EXPECT_TRUE(questions().front().startsWith(QStringLiteral("Beyannamede ("))) << questions().front().toStdString();
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(branch->text(), QStringLiteral("7"));

    answerEvery(Answer::Yes);
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_FALSE(editor->isVisible());
    editor->show();
    typeIntoBox(branch, QStringLiteral("3"));
    answerEvery(Answer::Yes);
    QTest::mouseClick(child<QPushButton>(editor, "acButton"), Qt::LeftButton);
    EXPECT_EQ(branch->text(), QStringLiteral("7"));
    prompts->clear();
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_TRUE(prompts->records().empty()) << prompts->texts().join(u'\n').toStdString();
    EXPECT_FALSE(editor->isVisible());
}

// The correction window on P1's saved row: "Genel Gün" 40 is refused once; Escape gives the
// earlier figure back; typed again, KAPAT asks instead of refusing again (Vazgeç stays with it,
// Hayır closes with the row as stored).
TEST_F(TypedWorkKept, TheCorrectionWindowNeitherTrapsNorKeepsARefusedGeneralDays)
{
    answerEvery(Answer::Yes);
    QTest::mouseClick(child<QPushButton>(sheet, "sakla"), Qt::LeftButton);
    ASSERT_TRUE(savedRow(QStringLiteral("P1")));
    const int storedDays = savedRow(QStringLiteral("P1"))->gun;
    makeActive(sheet);
    doubleClickCell(sheet->view(), 0, col::Ad);
    QWidget* correction = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (qobject_cast<attendance::TpuantajmanF*>(top))
            correction = top;
    ASSERT_TRUE(correction && correction->isVisible());
    auto* days = child<QLineEdit>(correction, "gun");
    auto* close = child<QPushButton>(correction, "JvXPButton1");
    ASSERT_TRUE(days && close);
    const QString earlier = days->text();

    typeIntoBox(days, QStringLiteral("40"));
    answerEvery(Answer::Cancel);
    QTest::keyClick(days, Qt::Key_Tab);
    EXPECT_EQ(prompts->records().size(), 1u);
    days->setFocus();
    QTest::keyClick(days, Qt::Key_Escape);
    EXPECT_EQ(days->text(), earlier);

    typeIntoBox(days, QStringLiteral("40"));
    QTest::keyClick(days, Qt::Key_Tab);
    answerEvery(Answer::Cancel);
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_EQ(prompts->records().size(), 1u) << prompts->texts().join(u'\n').toStdString();
    EXPECT_EQ(questions().size(), 1);
    EXPECT_TRUE(correction->isVisible());
    EXPECT_EQ(days->text(), QStringLiteral("40"));

    answerEvery(Answer::No);
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_FALSE(correction->isVisible());
    EXPECT_EQ(savedRow(QStringLiteral("P1"))->gun, storedDays);
}

} // namespace
} // namespace velmora::test
