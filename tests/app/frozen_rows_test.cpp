// Every grid of the assembled program with fixed columns shows each fixed row beside its own
// row, at the small screens' sizes and scrolled to the end: a name never stands beside
// another person's figures or the totals row.
#include "common/frozen_columns.h"
#include "common/prompter.h"
#include "reporting/report.h"
#include "shell/relabel.h"

#include "../frozen_rows.h"
#include "assembled_program.h"
#include "test_support.h"

#include <QApplication>
#include <QScrollBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace velmora::test {
namespace {

TEST(FixedColumnsOfEveryGrid, EachRowBesideItsOwnRowAtBothScreenSizesAndScrolled)
{
    QTemporaryDir home;
    ScopedScriptedPrompter prompts;
    shell::RelabelService::resetForTests();
    startAssembledProgram(home.path());
    ASSERT_FALSE(HasFatalFailure());
    shell::WindowRegistry::createAll();
    QStringList found;
    for (const auto& [name, w] : everyWindowMade()) {
        // The window's own grids; a window it opens is walked on its own.
        QList<FrozenColumns*> grids;
        for (FrozenColumns* frozen : w->findChildren<FrozenColumns*>())
            if (auto* grid = qobject_cast<QWidget*>(frozen->parent()); grid && grid->window() == w)
                grids << frozen;
        if (grids.isEmpty())
            continue;
        for (const QSize size : {QSize(1280, 800), QSize(1366, 768)}) {
            w->showNormal();
            w->resize(size);
            QApplication::processEvents();
            for (FrozenColumns* frozen : grids) {
                auto* grid = qobject_cast<QTableView*>(frozen->parent());
                ASSERT_NE(grid, nullptr);
                const QString where = w->objectName() + u'.' + grid->objectName();
                if (!found.contains(where))
                    found << where;
                for (const bool bottom : {false, true}) {
                    grid->verticalScrollBar()->setValue(bottom ? grid->verticalScrollBar()->maximum() : 0);
                    QApplication::processEvents();
                    EXPECT_EQ(frozenRowsApart(*frozen), QString()) << where.toStdString() << " at " << size.width() << "x" << size.height();
                }
            }
        }
        w->hide();
    }
    for (const char* expected : {"aylikpunajF.StringGrid1", "saatPuantajF.StringGrid1"})
        EXPECT_TRUE(found.contains(QString::fromLatin1(expected))) << expected << "\n" << found.join(u' ').toStdString();
    takeProgramApart();
    reporting::Report::setTemplateCaptions({});
    shell::RelabelService::resetForTests();
}

} // namespace
} // namespace velmora::test
