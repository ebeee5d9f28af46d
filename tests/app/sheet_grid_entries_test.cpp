// The monthly sheet's grid and its correction window on the assembled program, driven by keys and
// clicks: a text pasted into a cell is taken (or refused) exactly as the same keys typed; a figure
// the clerk did not change is written back exactly as the file holds it and a typed one with the
// column's decimals; and the correction window reads and shows a figure typed into any of its
// boxes as the grid reads and shows it.
#include "attendance/TaylikpunajF.h"
#include "attendance/TpuantajmanF.h"
#include "attendance/sheet_recalc.h"
#include "attendance/sheet_store.h"
#include "common/connections.h"
#include "common/pasted_text.h"
#include "common/rounding.h"
#include "common/row_store.h"
#include "common/session.h"
#include "payroll/TBordroFor.h"
#include "shell/login.h"
#include "shell/windows.h"

#include "assembled_program.h"
#include "full_company.h"
#include "grid_clicks.h"
#include "monthly_sheet.h"
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <bit>
#include <cmath>
#include <gtest/gtest.h>

namespace velmora::test {
namespace {

namespace col = attendance::col;

const WorkingPeriod kEntriesMonth{2025, 1};

class SheetGridEntries : public ProgramWalk {
protected:
    // January 2025 of the company full of data: four persons paid by the month, the rule of
    // pasted text of the program's start-up.
    void SetUp() override
    {
        startLoggedInto(QStringLiteral("A"), 2025);
        shell::Login::changeMonth(kEntriesMonth);
        fillCompanyWithPersons(WorkingPeriod(2024, 12));
        logInto(QStringLiteral("A"), 2025);
        shell::Login::changeMonth(kEntriesMonth);
        installPasteRule(*qApp);
        sheet = openMonthlySheet(*prompts);
        ASSERT_TRUE(sheet);
        ASSERT_EQ(sheet->grid().dataRows(), 4);
    }
    void answerYes()
    {
        prompts->clear();
        for (int k = 0; k < 10; ++k)
            prompts->queueAnswer(Answer::Yes);
    }
    static void press(QWidget* window, const char* button)
    {
        auto* b = window->findChild<QPushButton*>(QString::fromLatin1(button));
        ASSERT_TRUE(b) << button;
        makeActive(b);
        QTest::mouseClick(b, Qt::LeftButton);
    }
    void pressSheetSave()
    {
        answerYes();
        press(sheet, "sakla");
        QCoreApplication::processEvents();
    }
    int rowOf(const char* pkod) const { return sheet->grid().findRow(QString::fromLatin1(pkod)); }
    // Clicks the cell; false when the grid did not make it current (a column never selected).
    bool clickTo(int row, int column)
    {
        makeActive(sheet);
        clickCell(sheet->view(), row, column);
        return sheet->grid().currentRow() == row && sheet->grid().currentColumn() == column;
    }
    // Every cell of the grid and its current cell.
    QStringList gridTexts() const
    {
        QStringList out;
        const attendance::SheetGrid& g = sheet->grid();
        for (int r = 0; r < g.rowCount(); ++r)
            for (int c = 0; c < attendance::kColumnCount; ++c)
                out << g.text(r, c);
        out << QStringLiteral("current %1,%2").arg(g.currentRow()).arg(g.currentColumn());
        return out;
    }
    // The grid put back as it stood (for the next way in to start from the same cells).
    void putBack(const attendance::SheetGrid& cells)
    {
        sheet->grid().takeRows(cells);
        sheet->feedDone(false);
    }
    static QHash<QString, QVariantMap> monthInTheFile()
    {
        QHash<QString, QVariantMap> out;
        for (const Row& r : RowStore(connections().db(Conn::Company), QStringLiteral("aypuantaj"))
                                .list(Where(QStringLiteral("bordro_ay"), kEntriesMonth.text())))
            out.insert(r.text(QStringLiteral("personel_kodu")), r.toMap());
        return out;
    }
    static QVariant stored(const char* pkod, const QString& field)
    {
        return monthInTheFile().value(QString::fromLatin1(pkod)).value(field);
    }
    // "P002.saatucreti: 222.2222 -> 222.222" for every stored column that is not the same value.
    static QStringList differences(const QHash<QString, QVariantMap>& was, const QHash<QString, QVariantMap>& now)
    {
        QStringList out;
        for (auto row = was.cbegin(); row != was.cend(); ++row)
            for (auto it = row->cbegin(); it != row->cend(); ++it) {
                const QVariant after = now.value(row.key()).value(it.key());
                const bool same = it.value().typeId() == QMetaType::Double && after.typeId() == QMetaType::Double
                    ? std::bit_cast<quint64>(it.value().toDouble()) == std::bit_cast<quint64>(after.toDouble())
                    : it.value() == after;
                if (!same)
                    out << row.key() + u'.' + it.key() + QStringLiteral(": ")
                            + QString::number(it.value().toDouble(), 'g', 17) + QStringLiteral(" -> ")
                            + QString::number(after.toDouble(), 'g', 17);
            }
        return out;
    }
    // The sheet closed by "Kapat" and opened again from its task bar item.
    void reopenSheet()
    {
        answerYes();
        press(sheet, "JvXPButton3");
        sheet = openMonthlySheet(*prompts);
        ASSERT_TRUE(sheet);
    }

    attendance::TaylikpunajF* sheet = nullptr;
};

// In every cell of a person's row, a text pasted by Ctrl+V and left by Enter leaves the sheet and
// the messages exactly as the same text typed by keys: a figure is taken, a text that is no
// figure is refused when the cell is left, a cell no key goes into takes nothing.
TEST_F(SheetGridEntries, PastedTextIsTakenAsTheSameKeysTyped)
{
    const int row = rowOf("P002"), other = rowOf("P001");
    ASSERT_GE(row, 0);
    ASSERT_GE(other, 0);
    const attendance::SheetGrid start = sheet->grid();
    int taken = 0;
    for (int column = 0; column < attendance::kColumnCount; ++column) {
        for (const char* text : {"3", "1.250,5", "12a"}) {
            SCOPED_TRACE(QStringLiteral("column %1, \"%2\"").arg(column).arg(QString::fromLatin1(text)).toStdString());
            QStringList cells[2], told[2];
            for (int way = 0; way < 2; ++way) {
                // Both ways start from the same cells, come to the cell from the same one.
                putBack(start);
                if (!clickTo(other, col::Gucret) || !clickTo(row, column))
                    break;
                prompts->clear();
                if (way == 0) {
                    QTest::keyClicks(sheet->view(), QString::fromLatin1(text));
                } else {
                    QGuiApplication::clipboard()->setText(QString::fromLatin1(text));
                    QTest::keyClick(sheet->view(), Qt::Key_V, Qt::ControlModifier);
                }
                QTest::keyClick(sheet->view(), Qt::Key_Return);
                QCoreApplication::processEvents();
                cells[way] = gridTexts();
                told[way] = prompts->texts();
                // What stayed typed in a refused cell is given up.
                QTest::keyClick(sheet->view(), Qt::Key_Escape);
            }
            if (cells[0].isEmpty())
                continue;
            EXPECT_EQ(cells[1].size(), cells[0].size());
            for (int k = 0; k < std::min(cells[0].size(), cells[1].size()); ++k)
                EXPECT_EQ(cells[1][k].toStdString(), cells[0][k].toStdString())
                    << "cell " << k / attendance::kColumnCount << "," << k % attendance::kColumnCount;
            EXPECT_EQ(told[1].join(u'\n').toStdString(), told[0].join(u'\n').toStdString());
            if (cells[0] != gridTexts())
                ++taken;
        }
    }
    EXPECT_GT(taken, 0);
}

// A bonus pasted into its cell is saved and paid; a pasted text holding a tab is refused by the
// column's name and leaves the cell as it was.
TEST_F(SheetGridEntries, APastedBonusIsSavedAndPaid)
{
    const int row = rowOf("P002");
    ASSERT_TRUE(clickTo(row, col::Prim));
    const QString before = sheet->grid().text(row, col::Prim);
    prompts->clear();
    QGuiApplication::clipboard()->setText(QStringLiteral("7\t50"));
    QTest::keyClick(sheet->view(), Qt::Key_V, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(sheet->grid().text(row, col::Prim), before);
    EXPECT_TRUE(prompts->lastText().contains(QStringLiteral("Prim-İkramiye Tutarı")))
        << prompts->texts().join(u'\n').toStdString();

    // As a spreadsheet copies a cell: with its line break.
    QGuiApplication::clipboard()->setText(QStringLiteral("750\r\n"));
    QTest::keyClick(sheet->view(), Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(sheet->view(), Qt::Key_Return);
    pressSheetSave();
    EXPECT_EQ(prompts->lastText(), attendance::kMsgSheetSaved) << prompts->texts().join(u'\n').toStdString();
    EXPECT_EQ(stored("P002", QStringLiteral("ikramiye")).toDouble(), 750.0);

    answerYes();
    ASSERT_EQ(shell::Hooks::run(shell::hook::PayrollRun), 1);
    auto* payroll = shell::WindowRegistry::getExisting<payroll::TBordroFor>(QStringLiteral("BordroFor"));
    ASSERT_TRUE(payroll);
    payroll->showNormal();
    press(payroll, "yukle");
    const auto paid = RowStore(connections().db(Conn::Company), QStringLiteral("bordro"))
                          .first(Where(QStringLiteral("bordro_ay"), kEntriesMonth.text())
                                     .and_(QStringLiteral("personel_kodu"), QStringLiteral("P002")));
    ASSERT_TRUE(paid.has_value());
    EXPECT_EQ(toKurus(paid->number(QStringLiteral("ikramiye"))), 75000);
}

// A four-decimal hourly wage in the file is written back exactly as the file holds it, whatever
// cell of the row was clicked, or typed into and given up by Escape; a figure typed is stored with
// the column's four decimals, and no figure of the file carries binary noise.
TEST_F(SheetGridEntries, FiguresNotChangedAreWrittenBackAsTheFileHoldsThem)
{
    // A card of 50.000: a daily wage of 1.666,6667 and an hourly wage of 222,22222 (7,5 hours a
    // day), which the correction window keeps with four decimals and the grid shows 222,222.
    QSqlQuery q(connections().db(Conn::Company));
    ASSERT_TRUE(q.exec(QStringLiteral("UPDATE pers SET aldigi_ucret_brut = 50000 WHERE pkod = 'P002'")));
    reopenSheet();
    pressSheetSave();
    ASSERT_EQ(prompts->lastText(), attendance::kMsgSheetSaved) << prompts->texts().join(u'\n').toStdString();
    // The file holds each figure as its decimal text gives it, whatever wrote it.
    ASSERT_TRUE(q.exec(QStringLiteral("UPDATE aypuantaj SET saatucreti = 222.2222 WHERE personel_kodu = 'P002'")));
    ASSERT_TRUE(q.exec(QStringLiteral("UPDATE aypuantaj SET gucret = round(gucret, 4)")));
    reopenSheet();
    const int row = rowOf("P002"), other = rowOf("P001");
    ASSERT_GE(row, 0);
    ASSERT_GE(other, 0);
    for (const bool typed : {false, true}) {
        SCOPED_TRACE(typed ? "a digit typed and given up" : "clicked");
        const QHash<QString, QVariantMap> before = monthInTheFile();
        for (int column = 0; column < attendance::kColumnCount; ++column) {
            if (!clickTo(row, column))
                continue;
            if (typed) {
                QTest::keyClicks(sheet->view(), QStringLiteral("5"));
                QTest::keyClick(sheet->view(), Qt::Key_Escape);
            }
        }
        ASSERT_TRUE(clickTo(other, col::Gucret));
        pressSheetSave();
        EXPECT_EQ(differences(before, monthInTheFile()).join(u'\n').toStdString(), std::string());
    }

    // Typed: stored with four decimals, as typed.
    typeIntoSheetRow(sheet, "P003", col::SaatUcreti, "222,2222");
    pressSheetSave();
    EXPECT_EQ(std::bit_cast<quint64>(stored("P003", QStringLiteral("saatucreti")).toDouble()),
              std::bit_cast<quint64>(222.2222));
    for (const QVariantMap& r : monthInTheFile())
        for (auto it = r.cbegin(); it != r.cend(); ++it)
            if (it.value().typeId() == QMetaType::Double) {
                const double v = it.value().toDouble();
                EXPECT_EQ(std::bit_cast<quint64>(v), std::bit_cast<quint64>(QString::number(v, 'f', 4).toDouble()))
                    << it.key().toStdString() << " " << QString::number(v, 'g', 17).toStdString();
            }
}

// Every box of the correction window reads a typed figure as the grid reads it in the cell the
// window copies it into, and the grid shows what was typed there: "7" typed into a box and "5"
// into that cell store figures in the ratio 7 to 5 ("N.M.Saati" 7 is seven hours, as in the grid).
TEST_F(SheetGridEntries, TheCorrectionWindowReadsTypedFiguresAsTheGridReadsThem)
{
    pressSheetSave();
    ASSERT_EQ(prompts->lastText(), attendance::kMsgSheetSaved) << prompts->texts().join(u'\n').toStdString();
    const int row = rowOf("P002");
    const auto openCorrection = [&]() -> attendance::TpuantajmanF* {
        answerYes();
        doubleClickCell(sheet->view(), rowOf("P002"), col::Prim);
        attendance::TpuantajmanF* c = sheet->correctionWindow();
        return c && c->isVisible() && c->row().personel_kodu == QLatin1String("P002") ? c : nullptr;
    };
    QStringList boxes;
    {
        attendance::TpuantajmanF* c = openCorrection();
        ASSERT_TRUE(c);
        for (QLineEdit* e : c->findChildren<QLineEdit*>())
            if (e->isVisible() && e->isEnabled() && !e->isReadOnly() && !e->objectName().isEmpty())
                boxes << e->objectName();
        press(c, "JvXPButton1");
    }
    ASSERT_GE(boxes.size(), 20);
    int compared = 0;
    for (const QString& field : boxes) {
        SCOPED_TRACE(field.toStdString());
        attendance::TpuantajmanF* c = openCorrection();
        ASSERT_TRUE(c);
        QLineEdit* e = c->edit(field);
        ASSERT_TRUE(e);
        const QStringList shownBefore = gridTexts();
        const QVariant fileBefore = stored("P002", field);
        if (!fileBefore.isValid() || fileBefore.typeId() == QMetaType::QString) {
            press(c, "JvXPButton1");
            continue; // a box of a text, not of a figure
        }
        makeActive(e);
        QTest::mouseClick(e, Qt::LeftButton);
        QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(e, QStringLiteral("7"));
        QTest::keyClick(e, Qt::Key_Return);
        answerYes();
        press(c, "sakla");
        QCoreApplication::processEvents();
        if (c->isVisible()) {
            // Days that disagree with the others are refused: given up.
            prompts->clear();
            for (int k = 0; k < 5; ++k)
                prompts->queueAnswer(Answer::No);
            press(c, "JvXPButton1");
        }
        const QVariant byWindow = stored("P002", field);
        if (byWindow == fileBefore)
            continue; // refused, or the rules made the typed figure what it was
        // The cell the correction copied the typed figure into: changed, and reading as typed.
        const QStringList shownAfter = gridTexts();
        int column = -1;
        for (int k = 0; k < attendance::kColumnCount && column < 0; ++k) {
            const int at = row * attendance::kColumnCount + k;
            if (shownAfter[at] != shownBefore[at] && attendance::cellNumber(shownAfter[at]) == 7)
                column = k;
        }
        if (column < 0) {
            ADD_FAILURE() << "the grid shows no cell reading the 7 typed into the box, stored as "
                          << byWindow.toString().toStdString();
            continue;
        }
        // The same cell typed into in the grid.
        if (!clickTo(row, column))
            continue;
        QTest::keyClicks(sheet->view(), QStringLiteral("5"));
        if (attendance::cellNumber(sheet->grid().text(row, column)) != 5) {
            QTest::keyClick(sheet->view(), Qt::Key_Escape);
            continue; // a cell no key goes into
        }
        QTest::keyClick(sheet->view(), Qt::Key_Return);
        pressSheetSave();
        ASSERT_EQ(prompts->lastText(), attendance::kMsgSheetSaved) << prompts->texts().join(u'\n').toStdString();
        const QVariant byGrid = stored("P002", field);
        EXPECT_EQ(std::llround(byWindow.toDouble() * 5 * 10000), std::llround(byGrid.toDouble() * 7 * 10000))
            << "column " << column << ": the box stored " << byWindow.toString().toStdString() << " for 7, the grid "
            << byGrid.toString().toStdString() << " for 5";
        ++compared;
    }
    EXPECT_GE(compared, 10);
}

} // namespace
} // namespace velmora::test
