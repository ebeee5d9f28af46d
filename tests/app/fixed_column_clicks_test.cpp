// Every grid of the assembled program with fixed columns, on a company with two persons in
// every table: a click on a fixed cell of a row other than the current one makes that row the
// grid's current row, and a double click on a figure of that row is the grid's double click
// on that row (the sheet's correction, the payroll's row actions).
#include "common/frozen_columns.h"
#include "common/prompter.h"
#include "common/schema.h"
#include "personnel/Tozluk.h"
#include "shell/login.h"

#include "assembled_program.h"

#include <QApplication>
#include <QHeaderView>
#include <QPointer>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace velmora::test {
namespace {

const WorkingPeriod kClickMonth{2024, 1};

// A row of every declared column of a table for person `pkod` in January 2024 under `key`.
Row rowOfPerson(const TableDef& t, qint64 key, const QString& pkod)
{
    Row r;
    for (const ColumnDef& c : t.columns) {
        const QString name = c.name.toLower();
        if (c.primaryKey) {
            r.set(c.name, key);
        } else if (name == u"pkod" || name == u"personel_kodu" || name == u"perkod") {
            r.set(c.name, pkod);
        } else if (c.type == ColumnType::Text && (name.endsWith(u"_ay") || name == u"ay" || name == u"donem")) {
            r.set(c.name, kClickMonth.text());
        } else if (name == u"cikis_tarihi" || name == u"istencikistarihi") {
            continue; // employed
        } else {
            switch (c.type) {
            case ColumnType::Text: r.set(c.name, pkod + u'-' + c.name); break;
            case ColumnType::Integer: r.set(c.name, key); break;
            case ColumnType::Money:
            case ColumnType::Real: r.set(c.name, 1250.0 * double(key)); break;
            case ColumnType::Date: r.set(c.name, QDate(2023, 6, 1)); break;
            case ColumnType::DateTime: r.set(c.name, QDateTime(QDate(2024, 1, 15), QTime(9, 30))); break;
            case ColumnType::Flag: r.set(c.name, u"H"_qs); break;
            case ColumnType::Blob: break;
            }
        }
    }
    return r;
}

class FixedColumnClicks : public ProgramWalk {
protected:
    void SetUp() override { startWalk({u"A"_qs}); }
};

// The first shown column of `grid` from `from` on (before `to`) whose cells can be clicked.
int shownColumn(const QTableView* grid, int from, int to)
{
    for (int c = from; c < to; ++c)
        if (!grid->isColumnHidden(c) && grid->columnWidth(c) > 0
            && (grid->model()->index(1, c).flags() & Qt::ItemIsEnabled))
            return c;
    return -1;
}

TEST_F(FixedColumnClicks, AFixedCellMakesItsRowCurrentAndAFigureIsTheRowsDoubleClick)
{
    logInto(u"A"_qs);
    shell::Login::changeMonth(kClickMonth);
    fillEveryTable(1, [](const TableDef& t) { return rowOfPerson(t, 1, u"P0001"_qs); });
    fillEveryTable(2, [](const TableDef& t) { return rowOfPerson(t, 2, u"P0002"_qs); });
    QStringList walked;
    for (const QString& name : shell::WindowRegistry::registered()) {
        if (shell::WindowRegistry::isProgramWindow(name) || name == u"ebeyannameF")
            continue;
        prompts->clear();
        for (int k = 0; k < 40; ++k) {
            prompts->queueAnswer(Answer::No);
            prompts->queueText(std::nullopt);
        }
        QPointer<QWidget> w = shell::WindowRegistry::prepared(name);
        if (!w)
            continue;
        QList<FrozenColumns*> fixed;
        for (FrozenColumns* f : w->findChildren<FrozenColumns*>())
            if (auto* g = qobject_cast<QWidget*>(f->parent()); g && g->window() == w)
                fixed << f;
        if (fixed.isEmpty())
            continue;
        // The card's quick entry is a page of its own.
        if (auto* card = qobject_cast<Tozluk*>(w.data()))
            card->showPage(Tozluk::Page::QuickEntry);
        w->showNormal();
        w->resize(1366, 768);
        QApplication::setActiveWindow(w);
        QApplication::processEvents();
        for (FrozenColumns* f : fixed) {
            auto* grid = qobject_cast<QTableView*>(f->parent());
            ASSERT_NE(grid, nullptr);
            const QString where = name + u'.' + grid->objectName();
            if (!grid->isVisible() || !f->overlay()->isVisible() || !grid->model() || grid->model()->rowCount() < 2)
                continue;
            const int fixedColumn = shownColumn(grid, 0, f->count());
            const int figure = shownColumn(grid, f->count(), grid->model()->columnCount());
            if (fixedColumn < 0 || figure < 0)
                continue;
            walked << where;
            // Row 0 current, scrolled to the right end.
            grid->setCurrentIndex(grid->model()->index(0, figure));
            grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
            QApplication::processEvents();
            QTableView* over = f->overlay();
            const QModelIndex target = grid->model()->index(1, fixedColumn);
            const int scrolled = grid->horizontalScrollBar()->value();
            QList<int> clicked;
            const auto clicks = QObject::connect(grid, &QAbstractItemView::clicked, grid,
                                                 [&clicked](const QModelIndex& i) { clicked << i.row(); });
            QTest::mouseClick(over->viewport(), Qt::LeftButton, {}, over->visualRect(target).center());
            QObject::disconnect(clicks);
            // The grid's own click on that row: its row, its "clicked", its keys; the figures
            // it was scrolled to stay in view.
            EXPECT_EQ(grid->currentIndex().row(), 1) << where.toStdString();
            EXPECT_EQ(clicked, QList<int>{1}) << where.toStdString();
            EXPECT_EQ(QApplication::focusWidget(), grid) << where.toStdString();
            EXPECT_EQ(grid->horizontalScrollBar()->value(), scrolled) << where.toStdString();
            // A double click on a figure of row 1, as the window system delivers it.
            QList<int> doubled;
            const auto spy = QObject::connect(grid, &QAbstractItemView::doubleClicked, grid,
                                              [&doubled](const QModelIndex& i) { doubled << i.row(); });
            grid->setCurrentIndex(grid->model()->index(0, figure));
            grid->horizontalScrollBar()->setValue(0); // the figure beside the fixed columns, where it is seen
            QApplication::processEvents();
            const QPoint at = grid->visualRect(grid->model()->index(1, figure)).center();
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
            if (grid) {
                QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
                QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, at);
            }
            QApplication::processEvents();
            QObject::disconnect(spy);
            // A grid typed into opens the cell's editor on that row instead.
            const QWidget* focus = QApplication::focusWidget();
            const bool editing = grid && focus && focus != grid && grid->isAncestorOf(focus) && grid->currentIndex().row() == 1;
            EXPECT_TRUE(doubled == QList<int>{1} || editing) << where.toStdString() << " double clicks " << doubled.size();
            if (!w)
                break;
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top != w && top->isVisible() && !shell::WindowRegistry::isProgramWindow(top->objectName()))
                    top->hide();
            QApplication::setActiveWindow(w);
        }
        if (w)
            w->hide();
    }
    for (const char* expected : {"aylikpunajF.StringGrid1", "BordroFor.hizligir", "ozlukraporF.ozlukizle", "GelisGidisF.StringGrid1", "saatPuantajF.StringGrid1", "ozluk.hizligir"})
        EXPECT_TRUE(walked.contains(QString::fromLatin1(expected))) << expected << "\n" << walked.join(u' ').toStdString();
}

} // namespace
} // namespace velmora::test
