// Two copies of the program on one company file, each with the month's sheet open: the other
// copy is a real second process whose "Sakla" (Ctrl+S typed into its grid) is held exactly
// between its checks and its write by the company file's write lock, which this process holds
// in a transaction that saves its own figure, computes the month or deletes a person. The
// second copy tells, through the busy-wait observer, that its save is waiting on the lock.
#include "accounts/perscari_table.h"
#include "attendance/TaylikpunajF.h"
#include "attendance/TpuantajmanF.h"
#include "attendance_fixture.h"
#include "common/loaded_rows.h"
#include "common/rounding.h"
#include "common/session.h"
#include "second_process.h"
#include "test_support.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

namespace velmora::attendance {
namespace {

using test::SecondProcess;

struct TwoCopiesOfTheSheet : test::AttendanceFixture {
    std::unique_ptr<TaylikpunajF> w;
    const WorkingPeriod jan{2024, 1};

    void SetUp() override
    {
        accounts::registerAccountTables();
        AttendanceFixture::SetUp();
        session().setPeriod(jan);
        if (SecondProcess::isChild()) {
            // The first copy's company file.
            companyFile = std::make_unique<ScopedDatabase>(qEnvironmentVariable("VELMORA_CHILD_DB"), DbKind::Company);
            db = companyFile->db();
            return;
        }
        shell::WorkingYear(db).addMissingMonths(2024);
        addPerson(QStringLiteral("P010"), Row{{QStringLiteral("adi"), QStringLiteral("Ali")}, {QStringLiteral("soyadi"), QStringLiteral("Veli")}});
        addPerson(QStringLiteral("P020"), Row{{QStringLiteral("adi"), QStringLiteral("Ayşe")}, {QStringLiteral("soyadi"), QStringLiteral("Kara")}});
        addPerson(QStringLiteral("P030"), Row{{QStringLiteral("adi"), QStringLiteral("Cem")}, {QStringLiteral("soyadi"), QStringLiteral("Ak")}});
    }
    void TearDown() override
    {
        w.reset();
        session().resetForTests();
    }
    QString path() const { return dir.filePath(QStringLiteral("F1.db")); }

    // The sheet of January as the task bar opens it, shown and active.
    void openSheet()
    {
        w = std::make_unique<TaylikpunajF>(db, QSqlDatabase(), test::shippedCalendar(),
                                           [](const Row&, const SheetRates&) { return true; });
        w->setRatesSource([](const WorkingPeriod&) { return RatesOutcome{test::plainRates(), {}}; });
        w->openMonth(jan);
        w->resize(1366, 700);
        w->show();
        QApplication::setActiveWindow(w.get());
        w->activateWindow();
        QApplication::processEvents();
    }
    // A click on the person's bonus cell, the figure typed as a clerk types it.
    void typeBonus(const QString& pkod, const QString& figure)
    {
        SheetView* view = w->view();
        const QModelIndex i = view->model()->index(w->grid().findRow(pkod), col::Prim);
        view->scrollTo(i);
        QApplication::processEvents();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(i).center());
        QTest::keyClicks(QApplication::focusWidget(), figure);
    }
    void ctrlS()
    {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        QApplication::processEvents();
    }
    // A double click on the person's bonus cell, as a clerk opens his row's correction.
    void doubleClickRow(const QString& pkod)
    {
        SheetView* view = w->view();
        const QModelIndex i = view->model()->index(w->grid().findRow(pkod), col::Prim);
        view->scrollTo(i);
        QApplication::processEvents();
        const QPoint p = view->visualRect(i).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, p);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, p);
        QApplication::processEvents();
    }
    static void press(QWidget* window, const char* button)
    {
        auto* b = window->findChild<QPushButton*>(QString::fromLatin1(button));
        ASSERT_TRUE(b) << button;
        QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
    }
    std::optional<SheetRow> stored(const char* pkod) { return SheetStore(db).person(jan, QString::fromLatin1(pkod)); }
    qint64 bonus(const char* pkod)
    {
        const std::optional<SheetRow> r = stored(pkod);
        return r ? toKurus(r->ikramiye) : -1;
    }
    int savedRows() { return RowStore(db, aypuantajTable()).count(); }

    // The other copy: opens the sheet, types `figure` as `pkod`'s bonus and presses Ctrl+S,
    // answering the computed month's question with `answer`.
    QProcessEnvironment otherCopy(const char* pkod, const char* figure, const char* answer = "")
    {
        QProcessEnvironment env;
        env.insert(QStringLiteral("VELMORA_CHILD_DB"), path());
        env.insert(QStringLiteral("VELMORA_CHILD_PERSON"), QString::fromLatin1(pkod));
        env.insert(QStringLiteral("VELMORA_CHILD_FIGURE"), QString::fromUtf8(figure));
        env.insert(QStringLiteral("VELMORA_CHILD_ANSWER"), QString::fromLatin1(answer));
        return env;
    }
    // What the other copy's grid showed as `row`'s bonus after its save ("TOPLAM": the total).
    static QString shows(const SecondProcess& other, const QString& row)
    {
        const QByteArray marker = "VELMORA_CHILD shows " + row.toUtf8() + '=';
        for (const QByteArray& line : other.output().split('\n'))
            if (line.startsWith(marker))
                return QString::fromUtf8(line.mid(marker.size())).trimmed();
        return QStringLiteral("(not shown)");
    }
    // What the other copy was told, in the order it was told.
    static QString told(const SecondProcess& other)
    {
        QStringList out;
        for (const QByteArray& line : other.output().split('\n'))
            if (line.startsWith("VELMORA_CHILD said "))
                out << QString::fromUtf8(line.mid(19));
        return out.join(QStringLiteral(" || "));
    }
};

// Line breaks of a message on one marker line.
QString oneLine(QString text) { return text.replace(QStringLiteral("\n\r"), QStringLiteral(" ")).replace(u'\n', u' '); }

} // namespace

TEST_F(TwoCopiesOfTheSheet, OtherCopy)
{
    if (!SecondProcess::isChild())
        GTEST_SKIP() << "runs only as the second copy of the two-copies tests";
    openSheet();
    typeBonus(qEnvironmentVariable("VELMORA_CHILD_PERSON"), qEnvironmentVariable("VELMORA_CHILD_FIGURE"));
    const QString answer = qEnvironmentVariable("VELMORA_CHILD_ANSWER");
    if (answer == QLatin1String("Yes"))
        prompts->queueAnswer(Answer::Yes);
    else if (answer == QLatin1String("No"))
        prompts->queueAnswer(Answer::No);
    // The save's wait on the first copy's lock is told at once.
    const BusyWait before = busyWait();
    setBusyWait(BusyWait{0, 60000});
    bool said = false;
    const BusyWaitObserver previous = setBusyWaitObserver([&said](qint64, int) {
        if (!said)
            SecondProcess::say("waiting");
        said = true;
        return true;
    });
    ctrlS();
    setBusyWaitObserver(previous);
    setBusyWait(before);
    for (const QString& t : prompts->texts())
        std::printf("VELMORA_CHILD said %s\n", qPrintable(oneLine(t)));
    // What its grid shows after the save: each row's bonus, and the total.
    const SheetGrid& g = w->grid();
    for (int r = 0; r <= g.dataRows(); ++r)
        std::printf("VELMORA_CHILD shows %s=%s\n", qPrintable(g.isTotal(r) ? kTotalCaption : g.text(r, col::Kod)),
                    qPrintable(g.text(r, col::Prim)));
    std::fflush(stdout);
    SecondProcess::say("done");
}

// The other copy kept open through several saves: each line the first copy sends ("P020 2.012")
// is typed as that person's bonus and saved with Ctrl+S; what it was told and what its grid
// shows after the n-th save are printed as "said<n>" and "shows<n>" lines, then "saved<n>".
// An empty line ends it.
TEST_F(TwoCopiesOfTheSheet, OtherCopySavingInTurns)
{
    if (!SecondProcess::isChild())
        GTEST_SKIP() << "runs only as the second copy of the two-copies tests";
    openSheet();
    SecondProcess::say("open");
    for (int turn = 1;; ++turn) {
        const QString line = SecondProcess::hear();
        if (line.isEmpty())
            break;
        prompts->clear();
        typeBonus(line.section(u' ', 0, 0), line.section(u' ', 1));
        ctrlS();
        for (const QString& t : prompts->texts())
            std::printf("VELMORA_CHILD said%d %s\n", turn, qPrintable(oneLine(t)));
        const SheetGrid& g = w->grid();
        for (int r = 0; r < g.dataRows(); ++r)
            std::printf("VELMORA_CHILD shows%d %s=%s\n", turn, qPrintable(g.text(r, col::Kod)), qPrintable(g.text(r, col::Prim)));
        std::fflush(stdout);
        SecondProcess::say(qPrintable(QStringLiteral("saved%1").arg(turn)));
    }
}

// A types 1.010 for P010 and saves while B, opened before, has 2.020 typed for P020 and saves
// right after: each keeps the other's figure; A saving again unchanged takes nothing back.
TEST_F(TwoCopiesOfTheSheet, NeitherCopyWritesOverTheOthersFigure)
{
    openSheet(); // A
    {
        Transaction hold(db);
        SecondProcess b("TwoCopiesOfTheSheet.OtherCopy", otherCopy("P020", "2.020"));
        ASSERT_TRUE(b.waitFor(QStringLiteral("waiting"))) << b.output().toStdString();
        typeBonus(QStringLiteral("P010"), QStringLiteral("1.010"));
        ctrlS();
        EXPECT_EQ(prompts->lastText(), kMsgSheetSaved);
        hold.commit();
        ASSERT_TRUE(b.finishedWell()) << b.output().toStdString();
        EXPECT_EQ(told(b).toStdString(), oneLine(sheetSavedMessage({QStringLiteral("P010 Ali Veli")})).toStdString());
    }
    EXPECT_EQ(bonus("P010"), 101000);
    EXPECT_EQ(bonus("P020"), 202000);
    EXPECT_EQ(savedRows(), 3);

    prompts->clear();
    ctrlS(); // A again, nothing typed
    EXPECT_EQ(prompts->lastText().toStdString(), sheetSavedMessage({QStringLiteral("P020 Ayşe Kara")}).toStdString());
    EXPECT_EQ(bonus("P010"), 101000);
    EXPECT_EQ(bonus("P020"), 202000);
}

namespace {
class TwoCopiesAfterTheSave : public TwoCopiesOfTheSheet, public ::testing::WithParamInterface<bool> {};
} // namespace

// A saves P010's 1.010 while B, loaded before (the month saved before or not), waits at its
// write with 2.020 typed for P020: B's save says it saved and names P010, and B's grid shows
// P010's figure as the file holds it, in the total too; A saving again shows B's figure.
TEST_P(TwoCopiesAfterTheSave, TheGridShowsTheFileAndNamesWhomTheOtherCopyChanged)
{
    openSheet(); // A
    if (GetParam()) {
        ctrlS();
        ASSERT_EQ(prompts->lastText(), kMsgSheetSaved);
        ASSERT_EQ(savedRows(), 3);
    }
    {
        Transaction hold(db);
        SecondProcess b("TwoCopiesOfTheSheet.OtherCopy", otherCopy("P020", "2.020"));
        ASSERT_TRUE(b.waitFor(QStringLiteral("waiting"))) << b.output().toStdString();
        typeBonus(QStringLiteral("P010"), QStringLiteral("1.010"));
        ctrlS();
        ASSERT_EQ(prompts->lastText(), kMsgSheetSaved);
        hold.commit();
        ASSERT_TRUE(b.finishedWell()) << b.output().toStdString();
        EXPECT_EQ(told(b).toStdString(), oneLine(sheetSavedMessage({QStringLiteral("P010 Ali Veli")})).toStdString());
        EXPECT_EQ(shows(b, QStringLiteral("P010")).toStdString(), "1.010,00");
        EXPECT_EQ(shows(b, QStringLiteral("P020")).toStdString(), "2.020,00");
        EXPECT_EQ(shows(b, kTotalCaption).toStdString(), "3.030,00");
    }
    prompts->clear();
    ctrlS(); // A again
    EXPECT_EQ(prompts->lastText().toStdString(), sheetSavedMessage({QStringLiteral("P020 Ayşe Kara")}).toStdString());
    const SheetGrid& g = w->grid();
    EXPECT_EQ(g.text(g.findRow(QStringLiteral("P020")), col::Prim).toStdString(), "2.020,00");
    EXPECT_EQ(g.text(g.totalRow(), col::Prim).toStdString(), "3.030,00");
    EXPECT_EQ(bonus("P010"), 101000);
    EXPECT_EQ(bonus("P020"), 202000);
    // Nothing changed meanwhile: said as ever.
    prompts->clear();
    ctrlS();
    EXPECT_EQ(prompts->lastText(), kMsgSheetSaved);
}

INSTANTIATE_TEST_SUITE_P(Month, TwoCopiesAfterTheSave, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "SavedBefore" : "NeverSaved"); });

// The sheet saved, then another connection to the company file writes P020's bonus and commits
// while this sheet stays open: the next save, nothing typed, finds it, names P020 and shows the
// file's figure; then the other connection writes P010's bonus while the clerk types another
// one for P010: that save holds his row back naming the person and the field, and the file keeps
// the other's figure. The sheet's own saves leave it knowing what the file holds; a commit of
// anybody else's makes it look at the file again.
TEST_F(TwoCopiesOfTheSheet, ASaveAfterAnotherConnectionCommittedFindsItsChanges)
{
    openSheet();
    ctrlS();
    ASSERT_EQ(prompts->lastText(), kMsgSheetSaved);
    ScopedDatabase other(path(), DbKind::Company);
    exec(other.db(), QStringLiteral("UPDATE aypuantaj SET ikramiye = 303 WHERE personel_kodu = 'P020'"));

    prompts->clear();
    ctrlS();
    EXPECT_EQ(prompts->lastText().toStdString(), sheetSavedMessage({QStringLiteral("P020 Ayşe Kara")}).toStdString());
    const SheetGrid& g = w->grid();
    EXPECT_EQ(g.text(g.findRow(QStringLiteral("P020")), col::Prim).toStdString(), "303,00");
    EXPECT_EQ(bonus("P020"), 30300);

    exec(other.db(), QStringLiteral("UPDATE aypuantaj SET ikramiye = 404 WHERE personel_kodu = 'P010'"));
    typeBonus(QStringLiteral("P010"), QStringLiteral("1.010"));
    prompts->clear();
    ctrlS();
    const QString said = prompts->lastText();
    EXPECT_TRUE(said.contains(QStringLiteral("P010 Ali Veli: Prim-İkramiye Tutarı"))) << said.toStdString();
    EXPECT_EQ(bonus("P010"), 40400);
    EXPECT_EQ(bonus("P020"), 30300);
}

// One figure changed by another copy and by this clerk: only that person's row waits, named with
// both figures; every other figure of the save is written. His figure stays typed (the sheet still
// holds unsaved work), and no later save is refused: the next one writes it over the other's.
TEST_F(TwoCopiesOfTheSheet, AFigureBothChangedWaitsAloneAndTheRestIsSaved)
{
    openSheet();
    ctrlS();
    ASSERT_EQ(prompts->lastText(), kMsgSheetSaved);
    ScopedDatabase other(path(), DbKind::Company);
    exec(other.db(), QStringLiteral("UPDATE aypuantaj SET ikramiye = 404 WHERE personel_kodu = 'P010'"));
    typeBonus(QStringLiteral("P010"), QStringLiteral("1.010"));
    typeBonus(QStringLiteral("P020"), QStringLiteral("2.020"));
    prompts->clear();
    ctrlS();
    const QString said = prompts->lastText();
    EXPECT_TRUE(said.startsWith(kMsgSheetSaved)) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("P010 Ali Veli: Prim-İkramiye Tutarı (sizin 1.010,00, dosyada 404,00)")))
        << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("P020"))) << said.toStdString();
    EXPECT_EQ(bonus("P010"), 40400);
    EXPECT_EQ(bonus("P020"), 202000);
    const SheetGrid& g = w->grid();
    EXPECT_EQ(g.number(g.findRow(QStringLiteral("P010")), col::Prim), 1010) << "the clerk's figure is kept typed";
    EXPECT_TRUE(w->unsaved());

    typeBonus(QStringLiteral("P030"), QStringLiteral("303"));
    prompts->clear();
    ctrlS();
    EXPECT_EQ(prompts->lastText().toStdString(), kMsgSheetSaved.toStdString());
    EXPECT_EQ(bonus("P030"), 30300);
    EXPECT_EQ(bonus("P010"), 101000) << "saved again, the clerk's figure goes over the other copy's";
    EXPECT_EQ(bonus("P020"), 202000);
    EXPECT_FALSE(w->unsaved());
}

// "BU PERSONELİN PUANTAJINI SİL": the row stays deleted while the sheet shows it built from the
// card again and nothing is set for him. A double click on his row then says he has no saved row,
// never opening another person's. Another copy's save of a freshly opened sheet (a bonus of
// someone else) and this sheet's save with nothing typed leave it deleted and marked, and say so.
// A figure typed for him and saved writes his row, and his mark goes.
TEST_F(TwoCopiesOfTheSheet, ADeletedRowStaysDeletedUntilAFigureOfHisIsSaved)
{
    openSheet();
    ctrlS();
    ASSERT_EQ(savedRows(), 3);
    doubleClickRow(QStringLiteral("P030"));
    TpuantajmanF* c = w->correctionWindow();
    ASSERT_TRUE(c && c->isVisible());
    ASSERT_EQ(c->row().personel_kodu, QStringLiteral("P030"));
    prompts->queueAnswer(Answer::Yes);
    press(c, "silBut");
    press(c, "JvXPButton1");
    ASSERT_FALSE(stored("P030")) << prompts->texts().join(u'\n').toStdString();
    const QStringList marked{QStringLiteral("P030")};
    ASSERT_EQ(deletedSheetRows(db, jan).keys(), marked);

    // Closed and opened again: built from the card, and no saved row of his to correct.
    w.reset();
    openSheet();
    ASSERT_GE(w->grid().findRow(QStringLiteral("P030")), 0);
    prompts->clear();
    doubleClickRow(QStringLiteral("P030"));
    EXPECT_FALSE(w->correctionWindow()->isVisible())
        << "opened on " << w->correctionWindow()->row().personel_kodu.toStdString();
    EXPECT_EQ(prompts->lastText().toStdString(),
              (QStringLiteral("P030 Cem Ak\n\r") + QString::fromUtf8(kMsgNoSavedRowOfPerson)).toStdString());
    w->correctionWindow()->hide();

    {
        SecondProcess b("TwoCopiesOfTheSheet.OtherCopy", otherCopy("P010", "100"));
        ASSERT_TRUE(b.finishedWell()) << b.output().toStdString();
        EXPECT_EQ(bonus("P010"), 10000) << told(b).toStdString();
        EXPECT_FALSE(stored("P030")) << "another copy's save wrote the deleted row back: " << told(b).toStdString();
        EXPECT_TRUE(told(b).contains(QStringLiteral("P030 Cem Ak"))) << told(b).toStdString();
    }
    EXPECT_EQ(deletedSheetRows(db, jan).keys(), marked);

    prompts->clear();
    ctrlS();
    const QString said = prompts->lastText();
    EXPECT_FALSE(stored("P030")) << said.toStdString();
    EXPECT_TRUE(said.startsWith(kMsgSheetSaved) && said.contains(QStringLiteral("P030 Cem Ak"))) << said.toStdString();
    EXPECT_EQ(deletedSheetRows(db, jan).keys(), marked);

    typeBonus(QStringLiteral("P030"), QStringLiteral("50"));
    prompts->clear();
    ctrlS();
    EXPECT_EQ(bonus("P030"), 5000) << prompts->lastText().toStdString();
    EXPECT_TRUE(deletedSheetRows(db, jan).isEmpty());
}

// Both type a bonus for the same person: the second save holds that row back naming the person,
// the field and both figures, and the first one's figure stays.
TEST_F(TwoCopiesOfTheSheet, BothChangingOneFigureRefusesTheLaterSaveNamingPersonAndField)
{
    openSheet();
    {
        Transaction hold(db);
        SecondProcess b("TwoCopiesOfTheSheet.OtherCopy", otherCopy("P010", "2.020"));
        ASSERT_TRUE(b.waitFor(QStringLiteral("waiting"))) << b.output().toStdString();
        typeBonus(QStringLiteral("P010"), QStringLiteral("1.010"));
        ctrlS();
        hold.commit();
        ASSERT_TRUE(b.finishedWell()) << b.output().toStdString();
        const QString said = told(b);
        EXPECT_TRUE(said.contains(QStringLiteral("P010 Ali Veli: Prim-İkramiye Tutarı (sizin 2.020,00, dosyada 1.010,00)")))
            << said.toStdString();
    }
    EXPECT_EQ(bonus("P010"), 101000);
}

namespace {
struct LockCase {
    const char* name;
    const char* answer; // to the computed month's question
    qint64 bonus;       // P010's bonus in the file after the other copy's save, -1: no row
};
class TwoCopiesAndTheComputedMonth : public TwoCopiesOfTheSheet, public ::testing::WithParamInterface<LockCase> {};
} // namespace

// The month's payroll is computed (its lock written) while the other copy's save waits on the
// file: the save finds the lock inside its own transaction and asks the question before it
// writes anything; only a Yes writes.
TEST_P(TwoCopiesAndTheComputedMonth, ASaveHeldBehindTheRunAsksBeforeItWrites)
{
    const LockCase& c = GetParam();
    Transaction run(db);
    SecondProcess b("TwoCopiesOfTheSheet.OtherCopy", otherCopy("P010", "1.000", c.answer));
    ASSERT_TRUE(b.waitFor(QStringLiteral("waiting"))) << b.output().toStdString();
    shell::WorkingYear(db).setClosed(jan, true);
    run.commit();
    ASSERT_TRUE(b.finishedWell()) << b.output().toStdString();
    const QString said = told(b);
    EXPECT_TRUE(said.startsWith(oneLine(QStringLiteral("Ocak") + QString::fromUtf8(kMsgLockedMonth)))) << said.toStdString();
    EXPECT_EQ(said.contains(kMsgSheetSaved), c.bonus >= 0) << said.toStdString();
    EXPECT_EQ(bonus("P010"), c.bonus);
}

INSTANTIATE_TEST_SUITE_P(Answers, TwoCopiesAndTheComputedMonth,
                         ::testing::Values(LockCase{"No", "No", -1}, LockCase{"Yes", "Yes", 100000}),
                         [](const auto& info) { return std::string(info.param.name); });

// Another copy deletes a person while this sheet holds a bonus typed for him: his row is not
// written, he is named, and the rows of the others are written.
TEST_F(TwoCopiesOfTheSheet, ARowForAPersonDeletedMeanwhileIsRefusedNamingHim)
{
    Transaction deletion(db);
    SecondProcess b("TwoCopiesOfTheSheet.OtherCopy", otherCopy("P030", "500"));
    ASSERT_TRUE(b.waitFor(QStringLiteral("waiting"))) << b.output().toStdString();
    RowStore(db, QStringLiteral("pers")).removeWhere(Where(QStringLiteral("pkod"), QStringLiteral("P030")));
    deletion.commit();
    ASSERT_TRUE(b.finishedWell()) << b.output().toStdString();
    const QString said = told(b);
    EXPECT_TRUE(said.contains(QStringLiteral("P030 Cem Ak: ") + QString::fromUtf8(kMsgPersonDeleted))) << said.toStdString();
    EXPECT_FALSE(stored("P030"));
    EXPECT_EQ(savedRows(), 2);
}

namespace {
// What the other copy printed as `what` ("said", "shows") after its n-th save, one line each.
QStringList turnLines(const SecondProcess& other, const char* what, int turn)
{
    const QByteArray marker = QByteArray("VELMORA_CHILD ") + what + QByteArray::number(turn) + ' ';
    QStringList out;
    for (const QByteArray& line : other.output().split('\n'))
        if (line.startsWith(marker))
            out << QString::fromUtf8(line.mid(marker.size())).trimmed();
    return out;
}
} // namespace

// Two copies saving in turns, each its own person's bonus: A saves P010's, B (open since
// before) saves P020's and is shown A's; A changes P010's again, and B's next save of P020 is
// still its own alone. A figure another copy's save showed is this copy's to change from then
// on; only a figure both changed since either saw the other's is held back.
TEST_F(TwoCopiesOfTheSheet, ASaveAnswersOnlyForWhatItsOwnClerkTyped)
{
    openSheet(); // A
    QProcessEnvironment env;
    env.insert(QStringLiteral("VELMORA_CHILD_DB"), path());
    SecondProcess b("TwoCopiesOfTheSheet.OtherCopySavingInTurns", env);
    ASSERT_TRUE(b.waitFor(QStringLiteral("open"))) << b.output().toStdString();
    const auto bSaves = [&b](int turn, const QString& what) {
        b.tell(what);
        return b.waitFor(QStringLiteral("saved%1").arg(turn));
    };
    const QString aliVeli = QStringLiteral("P010 Ali Veli");

    typeBonus(QStringLiteral("P010"), QStringLiteral("2011"));
    ctrlS();
    EXPECT_EQ(prompts->lastText(), kMsgSheetSaved);

    ASSERT_TRUE(bSaves(1, QStringLiteral("P020 2012"))) << b.output().toStdString();
    EXPECT_EQ(turnLines(b, "said", 1), QStringList{oneLine(sheetSavedMessage({aliVeli}))}) << b.output().toStdString();
    EXPECT_TRUE(turnLines(b, "shows", 1).contains(QStringLiteral("P010=2.011,00"))) << b.output().toStdString();

    prompts->clear();
    typeBonus(QStringLiteral("P010"), QStringLiteral("2021"));
    ctrlS();
    EXPECT_EQ(prompts->lastText().toStdString(), sheetSavedMessage({QStringLiteral("P020 Ayşe Kara")}).toStdString());

    // B never typed P010: its save of P020 is written, and A's new figure is shown to it.
    ASSERT_TRUE(bSaves(2, QStringLiteral("P020 2022"))) << b.output().toStdString();
    EXPECT_EQ(turnLines(b, "said", 2), QStringList{oneLine(sheetSavedMessage({aliVeli}))}) << b.output().toStdString();
    EXPECT_TRUE(turnLines(b, "shows", 2).contains(QStringLiteral("P010=2.021,00"))) << b.output().toStdString();
    EXPECT_EQ(bonus("P010"), 202100);
    EXPECT_EQ(bonus("P020"), 202200);

    // B, shown A's 2.021, changes it: its own change, written.
    ASSERT_TRUE(bSaves(3, QStringLiteral("P010 3033"))) << b.output().toStdString();
    EXPECT_EQ(turnLines(b, "said", 3), QStringList{oneLine(kMsgSheetSaved)}) << b.output().toStdString();
    EXPECT_EQ(bonus("P010"), 303300);

    // A, which has not seen B's 3.033, changes P010 too: held back naming P010 alone.
    prompts->clear();
    typeBonus(QStringLiteral("P010"), QStringLiteral("4044"));
    ctrlS();
    // The save names B's P020 it had not seen (shown from now on) and holds back P010 alone.
    const QString said = prompts->lastText();
    SheetWriteNotes held;
    held.heldBack << aliVeli + QStringLiteral(": Prim-İkramiye Tutarı (sizin 4.044,00, dosyada 3.033,00)");
    EXPECT_EQ(said.toStdString(), sheetSavedMessage({QStringLiteral("P020 Ayşe Kara")}, {}, {}, {}, held).toStdString());
    EXPECT_EQ(bonus("P010"), 303300);
    EXPECT_EQ(bonus("P020"), 202200);

    b.tell(QString());
    EXPECT_TRUE(b.finishedWell()) << b.output().toStdString();
}

} // namespace velmora::attendance
