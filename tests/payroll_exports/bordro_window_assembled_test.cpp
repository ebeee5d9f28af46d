// The payroll window as the program builds it: every subsystem's part on its tab.
#include "attendance/sheet_store.h"
#include "common/number_text.h"
#include "common/rounding.h"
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
#include <QPushButton>
#include <QTest>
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

// January computed, its net accrual and payments posted, a bonus added to P001 in the saved
// sheet and January computed again: the clerk is told which postings still hold the earlier
// figures, naming the person and both amounts; posted again, a further run says nothing of them.
TEST_F(AssembledWindow, ARecomputeNamesThePostingsMadeFromTheEarlierFigures)
{
    w->setRunAdjust([this](payroll::RunSetup& s) { s.params = setup().params; });
    w->openFromTaskBar();
    w->show();
    const auto press = [this](const char* button) {
        auto* b = w->findChild<QPushButton*>(QString::fromLatin1(button));
        ASSERT_TRUE(b) << button;
        prompts->clear();
        prompts->queueAnswer(Answer::Yes); // after the sheet of P001 alone: the others, paid from their cards
        prompts->queueAnswer(Answer::Yes);
        QTest::mouseClick(b, Qt::LeftButton);
    };
    const auto net = [this](const char* code) {
        return toKurus(RowStore(db, QStringLiteral("bordro"))
                           .first(Where(QStringLiteral("bordro_ay"), QStringLiteral("202501")).and_(QStringLiteral("personel_kodu"), QString::fromLatin1(code)))
                           ->number(QStringLiteral("net_hakedis")));
    };
    const auto told = [this] { return prompts->texts().join(QStringLiteral(" | ")); };
    press("yukle");
    const qint64 before = net("P001");
    press("JvXPButton7");  // "Net Ücreti Cari Hesaba Aktar"
    press("JvXPButton11"); // "Ödemeleri Cari Hesaba Aktar"
    ASSERT_EQ(scalar(db, QStringLiteral("SELECT count(*) FROM perscari WHERE bordroid = 91919191")).toInt(), 4);

    // A bonus of 10.000 for P001 in the saved sheet.
    attendance::SheetRow bonus = sheetRowOf(QStringLiteral("P001"), 30, 26005.50);
    bonus.ikramiye = 10000;
    std::vector<attendance::SheetRow> sheet{bonus};
    attendance::SheetStore(db).write(sheet);
    press("yukle");
    const qint64 after = net("P001");
    ASSERT_GT(after, before);
    const QString text = told();
    EXPECT_TRUE(text.contains(QStringLiteral("tamamlandı"))) << text.toStdString();
    for (const QString& kind : {QStringLiteral("Net Ücret Tahakkuku"), QStringLiteral("Banka Ödemesi")})
        EXPECT_TRUE(text.contains(kind + QStringLiteral(": AdP001 Soyad (aktarılan ") + formatMoney(double(before) / 100)
                                  + QStringLiteral(", bordroda ") + formatMoney(double(after) / 100) + u')'))
            << kind.toStdString() << " not named: " << text.toStdString();
    for (const char* code : {"AdP002", "AdP003", "AdP004"})
        EXPECT_FALSE(text.contains(QStringLiteral(": ") + QString::fromLatin1(code) + QStringLiteral(" Soyad (aktarılan")))
            << "an unchanged person was named: " << text.toStdString();

    // Posted again from the new figures: the next run names nothing.
    press("JvXPButton7");
    press("JvXPButton11");
    press("yukle");
    EXPECT_FALSE(told().contains(QStringLiteral("aktarılan"))) << told().toStdString();
}

} // namespace
} // namespace velmora::test
