// The payroll window as the program builds it: every subsystem's part on its tab.
#include "common/session.h"
#include "payroll/TBordroFor.h"
#include "payroll/bordro_options.h"
#include "payroll/bordro_window_parts.h"
#include "payroll/four_person_month.h"
#include "payroll_exports/payroll_export_parts.h"
#include "payroll_forms/forms_items.h"
#include "payroll_reports/bordro_report_tab.h"

#include <QApplication>
#include <QDir>
#include <QRadioButton>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace velmora::test {
namespace {

struct AssembledWindow : ::testing::Test, FourPersonMonth {
    std::unique_ptr<payroll::TBordroFor> w;
    void SetUp() override
    {
        QFile::remove(payroll::bordroIniPath());
        payroll::clearBordroWindowParts();
        session().resetForTests();
        session().setPeriod(WorkingPeriod(2025, 1));
        payroll_reports::registerPayrollReportParts();
        payroll_exports::registerPayrollExportParts();
        payroll_forms::registerPayrollFormItems();
        w = std::make_unique<payroll::TBordroFor>(db);
    }
    void TearDown() override
    {
        w.reset();
        payroll::clearBordroWindowParts();
        session().resetForTests();
    }
};

TEST_F(AssembledWindow, EveryPartOnItsTabAndTheExcelItemsOffered)
{
    auto* tabs = w->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    ASSERT_TRUE(tabs);
    ASSERT_EQ(tabs->count(), 5);
    EXPECT_TRUE(tabs->widget(1)->findChild<QWidget*>(QStringLiteral("yazayar")));
    EXPECT_TRUE(tabs->widget(1)->findChild<QWidget*>(QStringLiteral("isyeriCombo")));
    EXPECT_TRUE(tabs->widget(3)->findChild<QWidget*>(QStringLiteral("digerfirmaEdit")));
    EXPECT_TRUE(tabs->widget(4)->findChild<QWidget*>(QStringLiteral("JvRadioGroup1")));
    for (int item = 0; item < 35; ++item)
        EXPECT_TRUE(tabs->widget(1)->findChild<QRadioButton*>(QStringLiteral("yazayar_%1").arg(item))->isEnabled()) << item;
    for (int item = 0; item < 13; ++item)
        EXPECT_TRUE(tabs->widget(4)->findChild<QRadioButton*>(QStringLiteral("yazayar2_%1").arg(item))->isEnabled()) << item;
    w->resize(1280, 800);
    w->show();
    QApplication::processEvents();
    if (const QString dir = qEnvironmentVariable("VELMORA_GRAB_DIR"); !dir.isEmpty())
        for (int t = 0; t < 5; ++t) {
            tabs->setCurrentIndex(t);
            QApplication::processEvents();
            w->grab().save(QDir(dir).filePath(QStringLiteral("assembled_tab%1.png").arg(t)));
        }
}

} // namespace
} // namespace velmora::test
