// Typed work in the monthly sheet and the time clock, on a company full of data, driven by the
// mouse and the keys as a clerk works: no control of the sheet builds or loads it anew over typed
// cells without asking (found by what each control does, not by a list of them); the time
// clock's editor keeps its person when the day changes and asks before typed times go; "Eksik
// Gün Gir" over the whole month leaves every row as the save takes it; the bulk boxes take and
// show what their domain allows. The time clock and the shifts window after their own writes
// (name update, fill, delete) show and compare what the file holds; a time box takes a time
// typed after a click anywhere in it or refuses the key; the hourly sheet refuses a typed text
// that is no figure naming the person and the day.
#include "attendance/TaylikpunajF.h"
#include "attendance/sheet_store.h"
#include "common/number_text.h"
#include "common/program_look.h"
#include "common/session.h"
#include "personnel/TozlukraporF.h"
#include "shell/login.h"
#include "shell/windows.h"
#include "timekeeping/TGelisGidisF.h"
#include "timekeeping/TsaatPuantajF.h"
#include "timekeeping/clock_time.h"
#include "timekeeping/hourly_store.h"

#include "assembled_program.h"
#include "full_company.h"
#include "grid_clicks.h"
#include "monthly_sheet.h"
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLayout>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <iostream>

namespace velmora::test {
namespace {

namespace col = attendance::col;

class TypedWork : public ProgramWalk {
protected:
    // For a fixture's SetUp: the program on a fresh data root holding A, then `open`.
    void startAndOpen(int year, const WorkingPeriod& filled)
    {
        startWalk({QStringLiteral("A")});
        if (HasFatalFailure())
            return;
        open(year, filled);
    }
    // The company full of data in `year`, logged into afresh, on January; two workplaces and two
    // departments, P001–P003 at "Merkez"/"Üretim" and the others at "Şube"/"Satış".
    void open(int year, const WorkingPeriod& filled)
    {
        logInto(QStringLiteral("A"), year);
        shell::Login::changeMonth(WorkingPeriod(year, 1));
        fillCompanyWithPersons(filled);
        QSqlDatabase db = connections().db(Conn::Company);
        for (const char* wp : {"Merkez", "Şube"})
            RowStore(db, QStringLiteral("isyeri")).insert(Row{{QStringLiteral("anaisyeri"), QString::fromUtf8(wp)}});
        for (const char* dep : {"Üretim", "Satış"})
            RowStore(db, QStringLiteral("bolum")).insert(Row{{QStringLiteral("anabolum"), QString::fromUtf8(dep)}});
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QString::fromUtf8("UPDATE pers SET isyeri = CASE WHEN pkod <= 'P003' THEN 'Merkez' ELSE 'Şube' END, "
                                             "calistigi_bolum = CASE WHEN pkod <= 'P003' THEN 'Üretim' ELSE 'Satış' END")));
        logInto(QStringLiteral("A"), year);
        shell::Login::changeMonth(WorkingPeriod(year, 1));
    }
    void openSheet()
    {
        sheet = openMonthlySheet(*prompts);
        ASSERT_TRUE(sheet);
    }
    template <class T> T* child(const char* name)
    {
        auto* w = sheet->findChild<T*>(QString::fromLatin1(name));
        EXPECT_TRUE(w) << name;
        return w;
    }
    // A click on the person's cell and the keys, as a clerk types into the sheet.
    void typeIntoSheet(const QString& pkod, int column, const QString& keys)
    {
        if (!sheet->isVisible())
            sheet->show();
        makeActive(sheet);
        const int row = sheet->grid().findRow(pkod);
        ASSERT_GE(row, 0) << pkod.toStdString();
        clickCell(sheet->view(), row, column);
        ASSERT_EQ(sheet->grid().currentRow(), row);
        ASSERT_EQ(sheet->grid().currentColumn(), column);
        QTest::keyClicks(sheet->view(), keys);
        ASSERT_TRUE(sheet->unsaved());
    }
    // The figure the sheet shows for the person (nullopt when the person is not on it).
    std::optional<double> shown(const QString& pkod, int column) const
    {
        const int row = sheet->grid().findRow(pkod);
        if (row < 0)
            return std::nullopt;
        try {
            return StrToMoney(sheet->grid().text(row, column));
        } catch (const ConversionError&) {
            return std::nullopt;
        }
    }
    std::optional<double> savedBonus(const QString& pkod) const
    {
        const auto row = attendance::SheetStore(connections().db(Conn::Company)).person(session().period(), pkod);
        return row ? std::optional<double>(row->ikramiye) : std::nullopt;
    }
    // Every question the step asks is answered `answer` (Cancel: the clerk stays where he is).
    void answerEveryQuestion(Answer answer)
    {
        prompts->clear();
        for (int k = 0; k < 30; ++k) {
            prompts->queueAnswer(answer);
            prompts->queueText(std::nullopt);
            prompts->queueSavePath(std::nullopt);
        }
    }
    // The windows a step opened beside the sheet go away; the sheet is shown again.
    void backToTheSheet()
    {
        QCoreApplication::processEvents();
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top != sheet && top->isVisible() && !shell::WindowRegistry::isProgramWindow(top->objectName()))
                top->hide();
        if (!sheet->isVisible())
            sheet->show();
        makeActive(sheet);
    }
    // The sheet without typed cells (thrown away after its question), before a step that sets
    // a control up.
    void clean()
    {
        if (!sheet->unsaved())
            return;
        answerEveryQuestion(Answer::No);
        ASSERT_TRUE(sheet->mayClose());
    }

    attendance::TaylikpunajF* sheet = nullptr;
};

class SheetTypedWork : public TypedWork {
protected:
    void SetUp() override
    {
        startAndOpen(2024, WorkingPeriod(2024, 1));
        if (HasFatalFailure())
            return;
        openSheet();
    }
};

// The issue's own steps: "Personeli Adına Göre Sırala" and "Veri Al" → "Puantajı Tekrar
// Yükle" over a typed bonus. Cancel keeps the figure and the control; No drops it and goes on;
// Yes saves it first, and the sheet built anew shows it from the file.
TEST_F(SheetTypedWork, ReorderingAndReloadingAskAboutTypedCells)
{
    auto* byName = child<QCheckBox>("adagoreCheck");
    ASSERT_TRUE(byName);
    typeIntoSheet(QStringLiteral("P003"), col::Prim, QStringLiteral("55"));
    answerEveryQuestion(Answer::Cancel);
    QTest::mouseClick(byName, Qt::LeftButton, {}, QPoint(6, byName->height() / 2));
    EXPECT_EQ(prompts->texts(), QStringList{attendance::kMsgSheetRebuildNotSaved});
    EXPECT_FALSE(byName->isChecked());
    EXPECT_EQ(shown(QStringLiteral("P003"), col::Prim), 55.0);
    EXPECT_TRUE(sheet->unsaved());

    answerEveryQuestion(Answer::No);
    QTest::mouseClick(byName, Qt::LeftButton, {}, QPoint(6, byName->height() / 2));
    EXPECT_EQ(prompts->texts(), QStringList{attendance::kMsgSheetRebuildNotSaved});
    EXPECT_TRUE(byName->isChecked());
    EXPECT_NE(shown(QStringLiteral("P003"), col::Prim), 55.0);
    EXPECT_FALSE(sheet->unsaved());

    auto* sources = child<QComboBox>("yazayar");
    ASSERT_TRUE(sources);
    typeIntoSheet(QStringLiteral("P003"), col::Prim, QStringLiteral("66"));
    sources->setFocus();
    QTest::keyClick(sources, Qt::Key_Home);
    QTest::keyClick(sources, Qt::Key_Down);
    ASSERT_EQ(sources->currentText(), QStringLiteral("Puantajı Tekrar Yükle"));
    answerEveryQuestion(Answer::Cancel);
    QTest::mouseClick(child<QPushButton>("verialButton"), Qt::LeftButton);
    EXPECT_EQ(prompts->texts(), QStringList{attendance::kMsgSheetRebuildNotSaved});
    EXPECT_EQ(shown(QStringLiteral("P003"), col::Prim), 66.0);
    EXPECT_TRUE(sheet->unsaved());

    // Yes saves first. The company's saved rows leave a person whom the save refuses: the sheet
    // then stays as it is, the figure with it.
    answerEveryQuestion(Answer::Yes);
    QTest::mouseClick(child<QPushButton>("verialButton"), Qt::LeftButton);
    ASSERT_GE(prompts->texts().size(), 2);
    EXPECT_EQ(prompts->texts()[0], attendance::kMsgSheetRebuildNotSaved);
    // The saved rows of the filled company hold a figure below 0 and a reason that is no code of the
    // list; their wages, saved before the rows kept where a wage came from, are asked about first.
    EXPECT_TRUE(prompts->texts().back().endsWith(QString::fromUtf8(attendance::kMsgNegative).section(u')', -1))
                || prompts->texts().back().contains(QStringLiteral("\"Eksik Gün Nedeni\"")))
        << prompts->texts().join(QStringLiteral("\n---\n")).toStdString();
    EXPECT_EQ(shown(QStringLiteral("P003"), col::Prim), 66.0);
    EXPECT_TRUE(sheet->unsaved());
}

// The push buttons that stand in the same row of the window as `w`.
QList<QPushButton*> buttonsBeside(QWidget* window, QWidget* w)
{
    QList<QPushButton*> out;
    for (QLayout* layout : window->findChildren<QLayout*>())
        if (layout->indexOf(w) >= 0)
            for (int i = 0; i < layout->count(); ++i)
                if (auto* b = qobject_cast<QPushButton*>(layout->itemAt(i)->widget()); b && b->isVisible() && b->isEnabled())
                    out << b;
    return out;
}

// Every control of the sheet, found by what it is (each button, box and radio clicked; each item
// of each list chosen by the keys, then the buttons beside it pressed), acted on over a typed bonus
// with every question answered Cancel: the figure stays on the screen and is either still to be
// saved or saved; never dropped without a word. Then with each box ticked (as the sheet is
// built under it), every list moved by a key and the box unticked again, the same.
TEST_F(SheetTypedWork, NoControlBuildsTheSheetAnewOverTypedCellsWithoutAsking)
{
    int figure = 100;
    QStringList walked, dropped;
    const auto step = [&](const QString& what, const std::function<void()>& act) {
        ++figure;
        typeIntoSheet(QStringLiteral("P003"), col::Prim, QString::number(figure));
        if (::testing::Test::HasFatalFailure())
            return;
        answerEveryQuestion(Answer::Cancel);
        act();
        backToTheSheet();
        walked << what;
        const bool kept = shown(QStringLiteral("P003"), col::Prim) == double(figure)
                          && (sheet->unsaved() || savedBonus(QStringLiteral("P003")) == double(figure));
        if (!kept)
            dropped << what + QStringLiteral(" (asked: ") + prompts->texts().join(QStringLiteral(" | ")) + u')';
    };
    const auto click = [](QAbstractButton* b) {
        if (auto* box = qobject_cast<QCheckBox*>(b))
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
        else
            QTest::mouseClick(b, Qt::LeftButton);
    };
    const auto shownControls = [this]<class T>(T*) {
        QList<QPointer<T>> out;
        for (T* w : sheet->findChildren<T*>())
            if (w->isVisible() && w->isEnabled() && w->window() == sheet)
                out << w;
        return out;
    };

    for (const QPointer<QAbstractButton>& b : shownControls(static_cast<QAbstractButton*>(nullptr)))
        if (b)
            step(QStringLiteral("button ") + b->objectName() + QStringLiteral(" \"") + b->text() + u'"', [&] { click(b); });
    for (const QPointer<QComboBox>& combo : shownControls(static_cast<QComboBox*>(nullptr)))
        for (int i = 0; combo && i < combo->count(); ++i) {
            const QString what = QStringLiteral("list %1, item \"%2\"").arg(combo->objectName(), combo->itemText(i));
            step(what, [&] {
                combo->setFocus();
                QTest::keyClick(combo, Qt::Key_Home);
                for (int k = 0; k < i; ++k)
                    QTest::keyClick(combo, Qt::Key_Down);
            });
            for (QPushButton* b : buttonsBeside(sheet, combo))
                step(what + QStringLiteral(", then \"") + b->text() + u'"', [&] {
                    combo->setFocus();
                    QTest::keyClick(combo, Qt::Key_Home);
                    for (int k = 0; k < i; ++k)
                        QTest::keyClick(combo, Qt::Key_Down);
                    QTest::mouseClick(b, Qt::LeftButton);
                });
        }

    // Each box ticked on a sheet without typed cells, the lists on a workplace and a department
    // that keep P003 on the sheet.
    for (const QPointer<QCheckBox>& box : shownControls(static_cast<QCheckBox*>(nullptr))) {
        if (!box)
            continue;
        clean();
        for (const QPointer<QComboBox>& combo : shownControls(static_cast<QComboBox*>(nullptr)))
            for (const char* name : {"Merkez", "Üretim"})
                if (combo && combo->findText(QString::fromUtf8(name)) >= 0) {
                    combo->setFocus();
                    QTest::keyClick(combo, Qt::Key_Home);
                    while (combo->currentText() != QString::fromUtf8(name) && combo->currentIndex() + 1 < combo->count())
                        QTest::keyClick(combo, Qt::Key_Down);
                }
        answerEveryQuestion(Answer::Yes);
        click(box);
        backToTheSheet();
        if (!box || !box->isChecked() || sheet->grid().findRow(QStringLiteral("P003")) < 0)
            continue;
        const QString ticked = QStringLiteral("with \"") + box->text() + QStringLiteral("\" (") + box->objectName() + QStringLiteral(") ticked: ");
        for (const QPointer<QComboBox>& combo : shownControls(static_cast<QComboBox*>(nullptr)))
            for (const int key : {int(Qt::Key_Down), int(Qt::Key_Up)})
                if (combo)
                    step(ticked + QStringLiteral("list %1 moved by a key").arg(combo->objectName()), [&] {
                        combo->setFocus();
                        QTest::keyClick(combo, Qt::Key(key));
                    });
        step(ticked + QStringLiteral("unticked"), [&] { click(box); });
        clean();
        answerEveryQuestion(Answer::Yes);
        if (box && box->isChecked())
            click(box);
        backToTheSheet();
    }

    std::cout << "Steps over the sheet's controls: " << walked.size() << std::endl;
    EXPECT_GT(walked.size(), 60);
    EXPECT_TRUE(dropped.isEmpty()) << dropped.join(u'\n').toStdString();
}

// A single-person sheet: the box opens the personnel list, and the person double-clicked there
// would build the sheet for him alone. Cancel keeps the sheet, the typed figure and nobody picked;
// No builds it for him.
TEST_F(SheetTypedWork, APersonPickedForASingleSheetAsksFirst)
{
    auto* single = child<QCheckBox>("tekpersonelCheck");
    ASSERT_TRUE(single && !single->isChecked());
    for (const Answer answer : {Answer::Cancel, Answer::No}) {
        typeIntoSheet(QStringLiteral("P003"), col::Prim, QStringLiteral("77"));
        answerEveryQuestion(answer);
        QTest::mouseClick(single, Qt::LeftButton, {}, QPoint(6, single->height() / 2));
        auto* list = shell::WindowRegistry::getExisting<TozlukraporF>(QStringLiteral("ozlukraporF"));
        ASSERT_TRUE(list && list->isVisible());
        auto* grid = list->findChild<QTableView*>(QStringLiteral("ozlukizle"));
        ASSERT_TRUE(grid);
        doubleClickCell(grid, rowOf(grid, QStringLiteral("P001")), columnOf(grid, QStringLiteral("adi")));
        EXPECT_EQ(prompts->texts().value(0), attendance::kMsgSheetRebuildNotSaved);
        backToTheSheet();
        if (answer == Answer::Cancel) {
            EXPECT_FALSE(single->isChecked());
            EXPECT_EQ(shown(QStringLiteral("P003"), col::Prim), 77.0);
            EXPECT_TRUE(sheet->unsaved());
        } else {
            EXPECT_TRUE(single->isChecked());
            EXPECT_EQ(sheet->grid().dataRows(), 1);
            EXPECT_GE(sheet->grid().findRow(QStringLiteral("P001")), 0);
            EXPECT_FALSE(sheet->unsaved());
        }
    }
}

// The bulk boxes: the missing days keep every key typed (a letter or a minus dropped would leave
// another count; the box's rule refuses it by its caption); the bonus is shown plainly while
// typed into and as an amount once left.
TEST_F(SheetTypedWork, BulkBoxesTakeAndShowWhatTheirDomainAllows)
{
    auto* days = child<QLineEdit>("JvDotNetEdit3");
    ASSERT_TRUE(days);
    for (const auto& [typed, kept] : {std::pair{"a5", "a5"}, std::pair{"-3x", "-3x"}, std::pair{"12,3a", "12,3a"}, std::pair{"12", "12"}}) {
        QTest::mouseClick(days, Qt::LeftButton);
        QTest::keyClick(days, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(days, Qt::Key_Delete);
        QTest::keyClicks(days, QString::fromLatin1(typed));
        EXPECT_EQ(days->text(), QString::fromLatin1(kept)) << typed;
    }

    auto* bonus = child<QLineEdit>("JvDotNetEdit4");
    ASSERT_TRUE(bonus);
    QTest::mouseClick(bonus, Qt::LeftButton);
    QTest::keyClicks(bonus, QStringLiteral("1234,5"));
    EXPECT_EQ(bonus->text(), QStringLiteral("1.234,5"));
    QTest::keyClick(bonus, Qt::Key_Tab);
    EXPECT_FALSE(bonus->hasFocus());
    EXPECT_EQ(bonus->text(), QStringLiteral("1.234,50")) << "left";
    QTest::mouseClick(bonus, Qt::LeftButton);
    EXPECT_EQ(bonus->text(), QStringLiteral("1234,5")) << "entered again";
}

// "Eksik Gün Gir" with the whole month: every person of January 2025 (four paid by the month;
// 1 January a public holiday) is left as the save takes him, and "Sakla" saves.
class WholeMonthMissing : public TypedWork {
protected:
    void SetUp() override
    {
        startAndOpen(2025, WorkingPeriod(2024, 12));
        if (HasFatalFailure())
            return;
        openSheet();
    }
};

TEST_F(WholeMonthMissing, EveryRowIsLeftAsTheSaveTakesIt)
{
    ASSERT_EQ(sheet->grid().dataRows(), 4);
    // The cursor on the first person, as the sheet opens.
    clickCell(sheet->view(), 0, col::NormalGun);
    auto* days = child<QLineEdit>("JvDotNetEdit3");
    QTest::mouseClick(days, Qt::LeftButton);
    QTest::keyClick(days, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(days, QStringLiteral("31"));
    answerEveryQuestion(Answer::Yes);
    QTest::mouseClick(child<QPushButton>("eksikgunButton"), Qt::LeftButton);
    ASSERT_EQ(prompts->records().size(), 1u) << prompts->texts().join(u'\n').toStdString();
    EXPECT_EQ(prompts->records()[0].kind, QStringLiteral("yesNo"));
    for (int r = 0; r < 4; ++r) {
        SCOPED_TRACE(sheet->grid().text(r, col::Kod).toStdString());
        EXPECT_EQ(sheet->grid().text(r, col::EksikGun), QStringLiteral("31"));
        EXPECT_EQ(sheet->grid().number(r, col::ResmiTatil), 0);
        EXPECT_EQ(sheet->grid().number(r, col::AydakiGun), 31);
        EXPECT_EQ(sheet->grid().number(r, col::ToplamGun), 0);
    }
    answerEveryQuestion(Answer::Yes);
    QTest::mouseClick(child<QPushButton>("sakla"), Qt::LeftButton);
    EXPECT_EQ(prompts->lastText(), attendance::kMsgSheetSaved) << prompts->texts().join(u'\n').toStdString();
    EXPECT_FALSE(sheet->unsaved());
}

// The time clock: the person being edited stays his own when the day changes.
class TimeClockDay : public TypedWork {
protected:
    void SetUp() override
    {
        startWalk({QStringLiteral("A")});
        if (HasFatalFailure())
            return;
        // Dates are typed as the program takes them.
        installDateTyping(*qApp);
        open(2024, WorkingPeriod(2024, 1));
        if (HasFatalFailure())
            return;
        ASSERT_EQ(shell::Hooks::run(shell::hook::DailyComingsAndGoings), 1);
        clock = shell::WindowRegistry::getExisting<timekeeping::TGelisGidisF>(QStringLiteral("GelisGidisF"));
        ASSERT_TRUE(clock);
        clock->showNormal();
        clock->resize(1366, 768);
        makeActive(clock);
    }
    QLineEdit* box(const char* name) const { return clock->findChild<QLineEdit*>(QString::fromLatin1(name)); }
    // The day typed into the day box over what it shows, then Enter.
    void typeDay(const QString& day)
    {
        auto* date = clock->findChild<QDateEdit*>(QStringLiteral("puantajgunuDate"));
        ASSERT_TRUE(date);
        QTest::mouseClick(date, Qt::LeftButton, {}, QPoint(8, date->height() / 2));
        QTest::keyClick(date, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(date, day);
        QTest::keyClick(date, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    int rowOfPerson(const QString& pkod) const
    {
        auto* grid = clock->findChild<QTableWidget*>(QStringLiteral("StringGrid1"));
        for (int r = 0; grid && r < grid->rowCount(); ++r)
            if (grid->item(r, 2) && grid->item(r, 2)->text() == pkod)
                return r;
        return -1;
    }
    void openPerson(const QString& pkod)
    {
        auto* grid = clock->findChild<QTableWidget*>(QStringLiteral("StringGrid1"));
        ASSERT_TRUE(grid);
        const int row = rowOfPerson(pkod);
        ASSERT_GE(row, 0) << pkod.toStdString();
        doubleClickCell(grid, row, 3);
        ASSERT_EQ(box("koduEdit")->text(), pkod);
    }
    void typeArrival(const QString& keys)
    {
        QLineEdit* arrival = box("GelisSaatiEdit");
        ASSERT_TRUE(arrival);
        QTest::mouseClick(arrival, Qt::LeftButton);
        QTest::keyClick(arrival, Qt::Key_Home);
        QTest::keyClicks(arrival, keys);
    }

    timekeeping::TGelisGidisF* clock = nullptr;
};

TEST_F(TimeClockDay, TheEditorKeepsItsPersonAndAsksBeforeTypedTimesGo)
{
    prompts->clear();
    typeDay(QStringLiteral("15.01.2024"));
    ASSERT_EQ(clock->registerDay(), QDate(2024, 1, 15));
    openPerson(QStringLiteral("P005")); // leaves that day
    typeArrival(QStringLiteral("0745"));
    ASSERT_EQ(box("GelisSaatiEdit")->text(), QStringLiteral("07:45"));

    // No: the day and the typed time stay.
    answerEveryQuestion(Answer::No);
    typeDay(QStringLiteral("16.01.2024"));
    ASSERT_EQ(prompts->records().size(), 1u) << "no question before the typed time went";
    EXPECT_TRUE(prompts->lastText().contains(QStringLiteral("P005")));
    EXPECT_EQ(clock->registerDay(), QDate(2024, 1, 15));
    EXPECT_EQ(clock->findChild<QDateEdit*>(QStringLiteral("puantajgunuDate"))->date(), QDate(2024, 1, 15));
    EXPECT_EQ(box("koduEdit")->text(), QStringLiteral("P005"));
    EXPECT_EQ(box("GelisSaatiEdit")->text(), QStringLiteral("07:45"));

    // Yes: the new day, on which P005 is gone: the editor holds nobody, never the next person.
    answerEveryQuestion(Answer::Yes);
    typeDay(QStringLiteral("16.01.2024"));
    EXPECT_EQ(clock->registerDay(), QDate(2024, 1, 16));
    EXPECT_EQ(rowOfPerson(QStringLiteral("P005")), -1);
    EXPECT_TRUE(box("koduEdit")->text().isEmpty()) << box("koduEdit")->text().toStdString();
    EXPECT_TRUE(box("pernoEdit") == nullptr || box("pernoEdit")->text().isEmpty());
    EXPECT_EQ(clock->editor().perno, 0);

    // A person employed on both days stays in the editor, on his own line, without a question
    // when nothing was typed.
    openPerson(QStringLiteral("P002"));
    prompts->clear();
    typeDay(QStringLiteral("15.01.2024"));
    EXPECT_TRUE(prompts->records().empty()) << prompts->lastText().toStdString();
    EXPECT_EQ(box("koduEdit")->text(), QStringLiteral("P002"));
    EXPECT_EQ(clock->editor().perno, 2);
    auto* grid = clock->findChild<QTableWidget*>(QStringLiteral("StringGrid1"));
    EXPECT_EQ(grid->currentRow(), rowOfPerson(QStringLiteral("P002")));
}

// The time clock after its own writes: the name update and the delete of the day are this
// window's work, never another user's change, and the editor shows what the file holds after them.
class TimeClockOwnWrites : public TimeClockDay {
protected:
    void typeInto(const char* name, const QString& keys)
    {
        QLineEdit* b = box(name);
        ASSERT_TRUE(b) << name;
        QTest::mouseClick(b, Qt::LeftButton);
        QTest::keyClick(b, Qt::Key_Home);
        QTest::keyClicks(b, keys);
        QTest::keyClick(b, Qt::Key_Tab);
    }
    void press(const char* name)
    {
        auto* b = clock->findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_TRUE(b) << name;
        QTest::mouseClick(b, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    std::optional<Row> entryOf(int perno, const QDate& day) const
    {
        return RowStore(connections().db(Conn::TimeClock), QStringLiteral("gelis_gidis_takip"))
            .first(Where(QStringLiteral("perno"), perno).and_(QStringLiteral("ise_gelis_tarihi"), day));
    }
    // P002's entry of the 10th typed and saved: 08:00 to 17:00.
    void saveP002()
    {
        typeDay(QStringLiteral("10.01.2024"));
        openPerson(QStringLiteral("P002"));
        typeInto("GelisSaatiEdit", QStringLiteral("0800"));
        typeInto("CikisSaatiEdit", QStringLiteral("1700"));
        prompts->clear();
        press("sakla");
        ASSERT_TRUE(prompts->records().empty()) << prompts->texts().join(u'\n').toStdString();
        ASSERT_TRUE(entryOf(2, QDate(2024, 1, 10)));
    }
    static QString othersWords() { return QStringLiteral("başka bir kullanıcı"); }
};

TEST_F(TimeClockOwnWrites, AnExitCorrectedAfterTheWindowsOwnNameUpdateIsSaved)
{
    saveP002();
    // The card renamed meanwhile (a marriage); the clerk opens the person again and brings the
    // time clock's entries up to the card's name.
    QSqlQuery rename(connections().db(Conn::Company));
    ASSERT_TRUE(rename.exec(QStringLiteral("UPDATE pers SET soyadi = 'Demirci' WHERE pkod = 'P002'")));
    openPerson(QStringLiteral("P002"));
    ASSERT_EQ(box("soyadiEdit")->text(), QStringLiteral("Demirci"));
    answerEveryQuestion(Answer::Yes);
    press("adsoyadguncelleBut");
    EXPECT_EQ(prompts->lastText(), timekeeping::kMsgUpdateDone);
    ASSERT_EQ(entryOf(2, QDate(2024, 1, 10))->text(QStringLiteral("soyadi")), QStringLiteral("Demirci"));

    typeInto("CikisSaatiEdit", QStringLiteral("1730"));
    prompts->clear();
    press("sakla");
    EXPECT_TRUE(prompts->records().empty()) << prompts->texts().join(u'\n').toStdString();
    const std::optional<Row> stored = entryOf(2, QDate(2024, 1, 10));
    ASSERT_TRUE(stored);
    EXPECT_EQ(timekeeping::minutesFromStored(stored->value(QStringLiteral("isten_cikis_saati"))), 17 * 60 + 30);
    EXPECT_EQ(stored->text(QStringLiteral("soyadi")), QStringLiteral("Demirci"));

    // The day's delete after the name update deletes: the update is no other copy's change.
    answerEveryQuestion(Answer::Yes);
    press("JvXPButton9");
    for (const QString& t : prompts->texts())
        EXPECT_FALSE(t.contains(othersWords())) << t.toStdString();
    EXPECT_FALSE(entryOf(2, QDate(2024, 1, 10)));
}

TEST_F(TimeClockOwnWrites, AfterTheDaysDeleteTheEditorHoldsNoDeletedEntryAndItsSaveAddsOne)
{
    saveP002();
    answerEveryQuestion(Answer::Yes);
    press("JvXPButton9");
    ASSERT_FALSE(entryOf(2, QDate(2024, 1, 10)));
    // The editor keeps its person, without the entry deleted.
    EXPECT_EQ(box("koduEdit")->text(), QStringLiteral("P002"));
    EXPECT_EQ(clock->editor().izid, 0);
    EXPECT_FALSE(timekeeping::holdsTime(clock->editor().boxes.exit)) << clock->editor().boxes.exit.toStdString();

    typeInto("GelisSaatiEdit", QStringLiteral("0900"));
    typeInto("CikisSaatiEdit", QStringLiteral("1800"));
    prompts->clear();
    press("sakla");
    EXPECT_TRUE(prompts->records().empty()) << prompts->texts().join(u'\n').toStdString();
    const std::optional<Row> stored = entryOf(2, QDate(2024, 1, 10));
    ASSERT_TRUE(stored);
    EXPECT_EQ(timekeeping::minutesFromStored(stored->value(QStringLiteral("ise_gelis_saati"))), 9 * 60);
    EXPECT_EQ(timekeeping::minutesFromStored(stored->value(QStringLiteral("isten_cikis_saati"))), 18 * 60);
}

TEST_F(TimeClockOwnWrites, TheEditorShowsWhatTheDaysFillWroteAndCorrectsIt)
{
    saveP002();
    answerEveryQuestion(Answer::Yes);
    press("TumuOtomatikBut");
    const std::optional<Row> filled = entryOf(2, QDate(2024, 1, 10));
    ASSERT_TRUE(filled);
    // The standard day: the editor shows the entry as filled.
    EXPECT_EQ(clock->editor().boxes.arrival, timekeeping::boxFromStored(filled->value(QStringLiteral("ise_gelis_saati"))));
    EXPECT_EQ(clock->editor().boxes.exit, timekeeping::boxFromStored(filled->value(QStringLiteral("isten_cikis_saati"))));

    typeInto("CikisSaatiEdit", QStringLiteral("1945"));
    prompts->clear();
    press("sakla");
    EXPECT_TRUE(prompts->records().empty()) << prompts->texts().join(u'\n').toStdString();
    EXPECT_EQ(timekeeping::minutesFromStored(entryOf(2, QDate(2024, 1, 10))->value(QStringLiteral("isten_cikis_saati"))),
              19 * 60 + 45);
}

// The time box takes a time typed after a click anywhere in it, or says why a key was not taken.
TEST_F(TimeClockDay, ATimeTypedAfterAClickInTheBoxIsTakenOrRefused)
{
    struct Case {
        const char* name;
        const char* before; // typed first from the box's start ("" leaves it as opened)
        double clickAt;     // where the box is clicked, as a share of its width
        const char* keys;
        const char* shown;  // the box once left
        bool refused;
    };
    const Case cases[] = {
        {"middle of a box without a time", "", 0.5, "0745", "07:45", false},
        {"end of a box without a time", "", 0.95, "0745", "07:45", false},
        {"a point as the separator", "", 0.5, "7.45", "07:45", false},
        {"a fifth digit", "", 0.95, "07451", "07:45", true},
        {"a minus", "", 0.05, "-", "00:00", true},
        {"a letter", "", 0.05, "a", "00:00", true},
    };
    typeDay(QStringLiteral("10.01.2024"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openPerson(QStringLiteral("P003"));
        QLineEdit* arrival = box("GelisSaatiEdit");
        ASSERT_FALSE(timekeeping::holdsTime(arrival->text()));
        if (*c.before)
            typeArrival(QString::fromLatin1(c.before));
        prompts->clear();
        QTest::mouseClick(arrival, Qt::LeftButton, {}, QPoint(int(arrival->width() * c.clickAt), arrival->height() / 2));
        QCoreApplication::processEvents();
        QTest::keyClicks(arrival, QString::fromLatin1(c.keys));
        QTest::keyClick(arrival, Qt::Key_Tab);
        QCoreApplication::processEvents();
        EXPECT_EQ(arrival->text(), QString::fromLatin1(c.shown));
        if (c.refused) {
            ASSERT_EQ(prompts->records().size(), 1u) << prompts->texts().join(u'\n').toStdString();
            EXPECT_TRUE(prompts->lastText().contains(timekeeping::caption::Arrival)) << prompts->lastText().toStdString();
        } else {
            EXPECT_TRUE(prompts->records().empty()) << prompts->texts().join(u'\n').toStdString();
        }
        // What was typed is thrown away before the next case opens the person again.
        answerEveryQuestion(Answer::Yes);
        typeDay(QStringLiteral("11.01.2024"));
        typeDay(QStringLiteral("10.01.2024"));
    }
}

// The hourly sheet's cell editor: a figure typed key by key is kept as typed, or refused naming
// the person and the column, the cell keeping what it held and the cursor staying on it.
class HourlyTyping : public TypedWork {
protected:
    void SetUp() override
    {
        startAndOpen(2024, WorkingPeriod(2024, 1));
        if (HasFatalFailure())
            return;
        QSqlQuery q(connections().db(Conn::Company));
        ASSERT_TRUE(q.exec(QStringLiteral("DELETE FROM saatpuantaj")));
        answerEveryQuestion(Answer::Yes);
        ASSERT_EQ(shell::Hooks::run(shell::hook::HourlyAttendance), 1);
        hourly = shell::WindowRegistry::getExisting<timekeeping::TsaatPuantajF>(QStringLiteral("saatPuantajF"));
        ASSERT_TRUE(hourly);
        hourly->showNormal();
        hourly->resize(1366, 768);
        makeActive(hourly);
        ASSERT_GE(rowOf(QStringLiteral("P002")), 0);
        prompts->clear();
    }
    // The model row of a person's "Normal" row.
    int rowOf(const QString& pkod) const
    {
        const timekeeping::HourlySheet& s = hourly->sheet();
        for (int r = 2; r < s.rowCount(); ++r)
            if (s.isNormalRow(r) && s.text(r, 1) == pkod)
                return r - 2;
        return -1;
    }
    // A click on the cell, the keys into the editor it opens, Enter.
    void typeCell(const QString& pkod, int day, const QString& keys)
    {
        const int row = rowOf(pkod), column = hourly->sheet().dayColumn(day);
        ASSERT_GE(row, 0);
        clickCell(hourly->view(), row, column);
        ASSERT_EQ(hourly->view()->currentIndex(), hourly->view()->model()->index(row, column));
        QTest::keyClick(hourly->view(), keys.at(0).toLatin1());
        QWidget* editor = QApplication::focusWidget();
        ASSERT_TRUE(qobject_cast<timekeeping::HourlyCellEdit*>(editor)) << (editor ? editor->metaObject()->className() : "none");
        QTest::keyClicks(editor, keys.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
        for (int k = 0; k < 3; ++k)
            QCoreApplication::processEvents();
    }
    QString cell(const QString& pkod, int day) const
    {
        return hourly->sheet().text(rowOf(pkod) + 2, hourly->sheet().dayColumn(day));
    }
    std::optional<Row> saved(const QString& pkod) const
    {
        for (const Row& r : timekeeping::HourlyStore(connections().db(Conn::Company)).saved(WorkingPeriod(2024, 1)))
            if (r.text(QStringLiteral("personel_kodu")) == pkod)
                return r;
        return std::nullopt;
    }
    timekeeping::TsaatPuantajF* hourly = nullptr;
};

TEST_F(HourlyTyping, APointAMinusOrALetterIsRefusedNamingThePersonAndTheDay)
{
    struct Case {
        const char* pkod;
        const char* keys;
        const char* words; // in the refusal besides the person's code and the day
    };
    const Case cases[] = {{"P001", "1.5", "1.5"}, {"P002", "-5", "eksi olamaz"}, {"P003", "abc", "abc"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        const QString pkod = QString::fromLatin1(c.pkod);
        const QString before = cell(pkod, 3);
        prompts->clear();
        typeCell(pkod, 3, QString::fromLatin1(c.keys));
        ASSERT_EQ(prompts->records().size(), 1u) << prompts->texts().join(u'\n').toStdString();
        const QString told = prompts->lastText();
        EXPECT_TRUE(told.contains(pkod)) << told.toStdString();
        EXPECT_TRUE(told.contains(QStringLiteral(" 3\""))) << told.toStdString();
        EXPECT_TRUE(told.contains(QString::fromUtf8(c.words))) << told.toStdString();
        EXPECT_EQ(cell(pkod, 3), before);
        // The cursor stays on the refused cell: the next keys land there.
        EXPECT_EQ(hourly->view()->currentIndex(), hourly->view()->model()->index(rowOf(pkod), hourly->sheet().dayColumn(3)));
    }
    // A figure typed as the sheet takes it is kept, and the save stores it and nothing refused.
    typeCell(QStringLiteral("P001"), 3, QStringLiteral("7,30"));
    EXPECT_EQ(cell(QStringLiteral("P001"), 3), QStringLiteral("7,30"));
    answerEveryQuestion(Answer::Yes);
    QTest::mouseClick(hourly->findChild<QPushButton*>(QStringLiteral("sakla")), Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_TRUE(saved(QStringLiteral("P001")));
    EXPECT_DOUBLE_EQ(saved(QStringLiteral("P001"))->number(QStringLiteral("g3")), 7.30);
    for (const char* pkod : {"P002", "P003"}) {
        if (const auto row = saved(QString::fromLatin1(pkod))) {
            EXPECT_TRUE(row->isEmpty(QStringLiteral("g3"))) << pkod << " " << row->text(QStringLiteral("g3")).toStdString();
        }
    }
}

// The shifts window: a shift deleted from its list is no longer held by the editor, whose
// save would otherwise be told that the record it holds is gone.
class ShiftsOwnDelete : public TypedWork {
protected:
    void SetUp() override
    {
        startAndOpen(2024, WorkingPeriod(2024, 1));
        if (HasFatalFailure())
            return;
        ASSERT_EQ(shell::Hooks::run(shell::hook::WorkingHours), 1);
        shifts = shell::WindowRegistry::existing(QStringLiteral("vardiyaF"));
        ASSERT_TRUE(shifts);
        shifts->show();
        makeActive(shifts);
        prompts->clear();
    }
    QLineEdit* box(const char* name) const { return shifts->findChild<QLineEdit*>(QString::fromLatin1(name)); }
    void typeInto(const char* name, const QString& keys)
    {
        QLineEdit* b = box(name);
        ASSERT_TRUE(b) << name;
        QTest::mouseClick(b, Qt::LeftButton);
        QTest::keyClick(b, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(b, keys);
        QTest::keyClick(b, Qt::Key_Tab);
    }
    QTableWidget* list() const { return shifts->findChild<QTableWidget*>(QStringLiteral("gorevgrid")); }
    int rowOf(const QString& name) const
    {
        for (int r = 0; r < list()->rowCount(); ++r)
            for (int c = 0; c < list()->columnCount(); ++c)
                if (list()->item(r, c) && list()->item(r, c)->text() == name)
                    return r;
        return -1;
    }
    // The item `action` of the list's pop-up menu on the shift's row, clicked with the mouse.
    void menuOnRow(const QString& name, const char* action)
    {
        QTableWidget* grid = list();
        ASSERT_TRUE(grid);
        const int row = rowOf(name);
        ASSERT_GE(row, 0) << name.toStdString();
        QPoint at;
        QWidget* target = widgetOnCell(grid, row, 0, &at);
        QTest::mouseClick(target, Qt::LeftButton, {}, at);
        QContextMenuEvent right(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
        QApplication::sendEvent(target, &right);
        QCoreApplication::processEvents();
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_TRUE(menu);
        QAction* item = nullptr;
        for (QAction* a : menu->actions())
            if (a->objectName() == QLatin1String(action))
                item = a;
        ASSERT_TRUE(item) << action;
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        QCoreApplication::processEvents();
    }
    QWidget* shifts = nullptr;
};

TEST_F(ShiftsOwnDelete, TheEditorLetsGoOfTheShiftDeletedFromTheList)
{
    typeInto("vardiyaadiEdit", QStringLiteral("Gece"));
    typeInto("GelisSaatiEdit", QStringLiteral("2200"));
    typeInto("CikisSaatiEdit", QStringLiteral("0600"));
    QTest::mouseClick(shifts->findChild<QPushButton*>(QStringLiteral("sakla")), Qt::LeftButton);
    ASSERT_TRUE(prompts->records().empty()) << prompts->texts().join(u'\n').toStdString();
    menuOnRow(QStringLiteral("Gece"), "Deitir1");
    ASSERT_EQ(box("vardiyaadiEdit")->text(), QStringLiteral("Gece"));
    ASSERT_FALSE(box("kayitnoEdit")->text().isEmpty());

    answerEveryQuestion(Answer::Yes);
    menuOnRow(QStringLiteral("Gece"), "Sil1");
    ASSERT_EQ(rowOf(QStringLiteral("Gece")), -1);
    EXPECT_TRUE(box("kayitnoEdit")->text().isEmpty());
    EXPECT_TRUE(box("vardiyaadiEdit")->text().isEmpty());

    // A new shift typed now is added, never refused as the deleted one.
    typeInto("vardiyaadiEdit", QStringLiteral("Sabah"));
    typeInto("GelisSaatiEdit", QStringLiteral("0600"));
    typeInto("CikisSaatiEdit", QStringLiteral("1400"));
    prompts->clear();
    QTest::mouseClick(shifts->findChild<QPushButton*>(QStringLiteral("sakla")), Qt::LeftButton);
    EXPECT_TRUE(prompts->records().empty()) << prompts->texts().join(u'\n').toStdString();
    EXPECT_GE(rowOf(QStringLiteral("Sabah")), 0);
}

} // namespace
} // namespace velmora::test
