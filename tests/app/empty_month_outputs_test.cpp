// The payroll window's prints and Excel items of a month with nothing computed say so: no empty
// preview opens and no empty workbook is offered for saving.
#include "common/prompter.h"
#include "payroll_exports/payroll_export_actions.h"
#include "payroll_reports/payroll_prints.h"
#include "shell/windows.h"

#include "assembled_program.h"
#include <QAbstractButton>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace velmora::test {
namespace {

// Runs the print and Excel choices of the payroll window's report tab in a month for which nothing
// has been computed. The fixture logs into company A; the one test then picks each listed item,
// presses the print button and reads the result from two places, the scripted prompter's records
// and the base class's list of closed dialogs. Both are shared by the whole loop, so they are
// emptied before each press.
class EmptyMonthOutputs : public ProgramWalk {
protected:
    void SetUp() override
    {
        startLoggedInto(QStringLiteral("A"));
    }
};

TEST_F(EmptyMonthOutputs, PrintsAndExcelItemsOfAMonthWithNothingComputedSaySo)
{
    QWidget* w = shell::WindowRegistry::prepared(QStringLiteral("BordroFor"));
    ASSERT_NE(w, nullptr);
    w->show();
    QWidget* tab = w->findChild<QWidget*>(QStringLiteral("BordroReportTab"));
    ASSERT_NE(tab, nullptr);
    const struct {
        int item;
        const char* what;
        QString said;
    } cases[] = {
        {0, "the monthly payroll", payroll_reports::kMsgComputeFirst},
        {7, "the payslips", payroll_reports::kMsgComputeFirst},
        {9, "the second payslips", payroll_reports::kMsgComputeFirst},
        {8, "the payslips with the sheet", payroll_reports::kMsgComputeFirst},
        {1, "the Excel payroll", QString::fromUtf8(payroll_exports::kMsgNothingComputed)},
        {3, "the Excel detail", QString::fromUtf8(payroll_exports::kMsgNothingComputed)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto* item = tab->findChild<QAbstractButton*>(QStringLiteral("yazayar_%1").arg(c.item));
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(item->isEnabled());
        QTest::mouseClick(item, Qt::LeftButton);
        prompts->clear();
        // A queued nullopt answers a save dialog as cancelled, so a workbook wrongly offered is
        // recorded as a saveFile entry but given no path.
        prompts->queueSavePath(std::nullopt);
        walkable.closedDialogs.clear();
        QTest::mouseClick(tab->findChild<QPushButton*>(QStringLiteral("yazdir")), Qt::LeftButton);
        QCoreApplication::processEvents();
        // The whole list is compared, so silence fails and so does a second message beside the
        // expected one.
        EXPECT_EQ(prompts->texts(), QStringList{c.said});
        for (const auto& r : prompts->records())
            EXPECT_NE(r.kind, u"saveFile") << "an empty workbook was offered: " << r.text.toStdString();
        EXPECT_TRUE(walkable.closedDialogs.isEmpty()) << "an empty preview opened: " << walkable.closedDialogs.join(u' ').toStdString();
    }
}

} // namespace
} // namespace velmora::test
