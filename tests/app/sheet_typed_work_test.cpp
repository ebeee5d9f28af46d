// Typed work in the monthly sheet and the time clock, on a company full of data, driven by the
// mouse and the keys as a clerk works: no control of the sheet builds or loads it anew over typed
// cells without asking (found by what each control does, not by a list of them); the time
// clock's editor keeps its person when the day changes and asks before typed times go; "Eksik
// Gün Gir" over the whole month leaves every row as the save takes it; the bulk boxes take and
// show what their domain allows.
#include "attendance/TaylikpunajF.h"
#include "attendance/sheet_store.h"
#include "common/number_text.h"
#include "common/program_look.h"
#include "common/session.h"
#include "personnel/TozlukraporF.h"
#include "shell/login.h"
#include "shell/windows.h"
#include "timekeeping/TGelisGidisF.h"

#include "assembled_program.h"
#include "full_company.h"
#include "grid_clicks.h"
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLayout>
#include <QLineEdit>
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
        prompts->clear();
        for (int k = 0; k < 6; ++k)
            prompts->queueAnswer(Answer::Yes);
        ASSERT_EQ(shell::Hooks::run(shell::hook::AttendanceSheet), 1);
        sheet = shell::WindowRegistry::getExisting<attendance::TaylikpunajF>(QStringLiteral("aylikpunajF"));
        ASSERT_TRUE(sheet);
        sheet->showNormal();
        sheet->resize(1366, 768);
        makeActive(sheet);
        prompts->clear();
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
        startWalk({QStringLiteral("A")});
        if (HasFatalFailure())
            return;
        open(2024, WorkingPeriod(2024, 1));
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
    EXPECT_TRUE(prompts->texts()[1].endsWith(QString::fromUtf8(attendance::kMsgNegative))) << prompts->texts()[1].toStdString();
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
        startWalk({QStringLiteral("A")});
        if (HasFatalFailure())
            return;
        open(2025, WorkingPeriod(2024, 12));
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

} // namespace
} // namespace velmora::test
