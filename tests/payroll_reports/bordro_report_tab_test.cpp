/*
 * Runs the report tab inside a fake payroll window and checks its controls, the items it enables
 * and what a print produces. The fake window keeps the restriction, the current row and the pop-up
 * actions in public fields, so a test sets state there, clicks, and reads the result back. The
 * fixture empties the shared part list, registers the parts, applies them to the window and then
 * replaces the tab's sources and preview, so a print lands in `docs` as a rendered document. A
 * test without the fixture has to repeat the clear, register and apply steps in that order.
 */
#include "payroll_reports/bordro_report_tab.h"
#include "payroll_reports/payroll_reports_fixture.h"

#include "reporting/report.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::payroll_reports;

namespace {

// The payroll window as the tab sees it: the month, the restrictions, five tab pages, the grid's
// current row and its pop-up items.
class TabFakeWindow : public payroll::BordroWindowAccess {
public:
    explicit TabFakeWindow(QSqlDatabase db) : m_db(std::move(db))
    {
        // `tabPage()` uses the tab value as an index into these pages, so a value of 5 or more
        // would give a null widget. The tab widget owns the pages and whatever is placed on them.
        for (int i = 0; i < 5; ++i)
            m_tabs.addTab(new QWidget, QString::number(i));
    }
    QSqlDatabase db() const override { return m_db; }
    WorkingPeriod month() const override { return WorkingPeriod(2025, 1); }
    payroll::BordroRestriction restriction() const override { return m_restriction; }
    void setRestriction(const payroll::BordroRestriction& r) override { m_restriction = r; ++restrictionSets; }
    std::optional<Row> currentRow() const override { return current; }
    void reopenRows() override { ++reopened; }
    QList<payroll::BordroGridColumn> gridColumns() const override { return {}; }
    QWidget* tabPage(payroll::BordroTab tab) override { return m_tabs.widget(int(tab)); }
    QWidget* window() override { return &m_tabs; }
    // Call order is kept, so tests address the pop-up items by index: 0 is the payslip and 1 the
    // single-person payroll.
    void addGridAction(QAction* action, bool onDoubleClick) override { actions.append({action, onDoubleClick}); }

    QTabWidget m_tabs;
    QSqlDatabase m_db;
    payroll::BordroRestriction m_restriction;
    std::optional<Row> current;
    int reopened = 0, restrictionSets = 0;
    QList<QPair<QAction*, bool>> actions;
};

struct TabFixture {
    // Must stay above `window`: members are initialised in declaration order and the window takes
    // `month.db`.
    test::PrintMonth month;
    TabFakeWindow window{month.db};
    BordroReportTab* tab = nullptr;
    QStringList previewed;   // template titles... and the first page's texts
    // One entry per preview call, oldest first; it stays empty when a print stops before the
    // preview.
    std::vector<reporting::RenderedDocument> docs;

    TabFixture()
    {
        // The part list outlives a single test, so parts left over from an earlier one would
        // otherwise be applied to this window too.
        payroll::clearBordroWindowParts();
        registerPayrollReportParts();
        for (const auto& part : payroll::bordroWindowParts())
            part(window);
        // The window starts with bare pages and the tab appears on one of them when the parts run,
        // so a lookup before the loop would find nothing.
        tab = window.tabPage(payroll::ReportTab)->findChild<BordroReportTab*>();
        tab->setParamsSource([](const WorkingPeriod& m) { return rates::MonthParams(test::statutoryParams(m.year(), m.month())); });
        tab->setOptionsSource([] { return rates::PayrollOptions{}; });
        tab->setDeductionCaptionSource([] { return QString(kDefaultDeductionCaption); });
        tab->setCompanyCodeSource([] { return QStringLiteral("F1"); });
        // The report arrives by reference, so it is rendered inside the callback and just the
        // resulting document is kept.
        tab->setPreview([this](const reporting::Report& r) { docs.push_back(r.prepare()); });
    }
    ~TabFixture() { payroll::clearBordroWindowParts(); }
    // Searches the report page at any depth and gives null when the name or the widget type does
    // not match, so a test has to assert on the result before relying on it.
    template <class W> W* child(const char* name) { return window.tabPage(payroll::ReportTab)->findChild<W*>(QString::fromLatin1(name)); }
};

TEST(BordroReportTabControls, NamedControlsOnTheReportTab)
{
    TabFixture f;
    ASSERT_TRUE(f.tab);
    ASSERT_TRUE(f.child<QGroupBox>("yazayar"));
    EXPECT_EQ(f.child<QGroupBox>("yazayar")->title(), QStringLiteral("Bordro Raporlama Seçenekleri"));
    // The count includes the disabled buttons, `yazayar_0` to `yazayar_34`.
    EXPECT_EQ(f.child<QGroupBox>("yazayar")->findChildren<QRadioButton*>().size(), 35);
    EXPECT_EQ(f.child<QPushButton>("yazdir")->text(), QStringLiteral("Yazdır"));
    EXPECT_TRUE(f.child<QDateEdit>("DateTimePicker1"));
    EXPECT_EQ(f.child<QCheckBox>("CheckBox3")->text(), QStringLiteral("Bordroyu Düzenleyen ve Onaylayanı Yazdır"));
    EXPECT_EQ(f.child<QCheckBox>("pusula1eksiltCheck")->text(), QStringLiteral("Pusulada eksik günü 1 eksilt"));
    // Items of other subsystems stay off.
    EXPECT_TRUE(f.child<QRadioButton>("yazayar_0")->isEnabled());
    EXPECT_FALSE(f.child<QRadioButton>("yazayar_1")->isEnabled());
    EXPECT_FALSE(f.child<QRadioButton>("yazayar_34")->isEnabled());
    // The option file reads and writes the chosen item as a property.
    EXPECT_EQ(f.child<QGroupBox>("yazayar")->property("itemIndex").toInt(), 0);
    // `setProperty` returns true for a declared property; for an unknown name Qt would add a
    // dynamic one and return false. The next check shows that the value reaches the tab as well.
    EXPECT_TRUE(f.child<QGroupBox>("yazayar")->setProperty("itemIndex", 7));
    EXPECT_EQ(f.tab->chosenItem(), 7);
    // The single payslip in the grid's pop-up, also on a double click.
    ASSERT_EQ(f.window.actions.size(), 2);
    EXPECT_EQ(f.window.actions[1].first->text(), QStringLiteral("Tek Kişi Bordro (Tek Personel)"));
    EXPECT_EQ(f.window.actions[1].first->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_T));
    EXPECT_FALSE(f.window.actions[1].second);
    EXPECT_EQ(f.window.actions[0].first->text(), QStringLiteral("Ücret Pusulası (Tek Personel)"));
    EXPECT_EQ(f.window.actions[0].first->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Y));
    EXPECT_TRUE(f.window.actions[0].second);
    f.tab->resize(1100, 320);
    // With the variable unset or empty, no picture is written.
    if (!qEnvironmentVariableIsEmpty("VELMORA_KEEP_PDF"))
        f.tab->grab().save(QDir(qEnvironmentVariable("VELMORA_KEEP_PDF")).filePath(QStringLiteral("report_tab.png")));
}

TEST(BordroReportTabControls, ItemsOfOtherSubsystemsAreOfferedAndRun)
{
    payroll::clearBordroWindowParts();
    int ran = 0;
    // Added before the parts run, which is the order this test relies on. The callback refers to
    // the local `ran`, so it must not run after the test returns.
    payroll::addBordroTabItem(payroll::ReportTab, 23, [&ran](payroll::BordroWindowAccess&) { ++ran; });
    test::PrintMonth month;
    TabFakeWindow window{month.db};
    registerPayrollReportParts();
    for (const auto& part : payroll::bordroWindowParts())
        part(window);
    auto* tab = window.tabPage(payroll::ReportTab)->findChild<BordroReportTab*>();
    ASSERT_TRUE(tab);
    EXPECT_TRUE(window.tabPage(payroll::ReportTab)->findChild<QRadioButton*>(QStringLiteral("yazayar_23"))->isEnabled());
    EXPECT_FALSE(window.tabPage(payroll::ReportTab)->findChild<QRadioButton*>(QStringLiteral("yazayar_1"))->isEnabled());
    tab->chooseItem(23);
    tab->yazdirClick();
    EXPECT_EQ(ran, 1);
    payroll::clearBordroWindowParts();
}

// The parameter is the item's index, which also names the case, such as `item_6`.
class BordroReportTabItems : public ::testing::TestWithParam<int> {};

// Each enabled item previews its template.
TEST_P(BordroReportTabItems, PreviewsItsTemplate)
{
    const int item = GetParam();
    TabFixture f;
    RowStore(f.month.db, QStringLiteral("aypuantaj"))
        .insert(Row{{QStringLiteral("personel_kodu"), QStringLiteral("P001")}, {QStringLiteral("bordro_ay"), QStringLiteral("202501")}});
    f.tab->chooseItem(item);
    f.child<QPushButton>("yazdir")->click();
    ASSERT_EQ(f.docs.size(), 1u) << item;
    EXPECT_TRUE(f.docs[0].title.startsWith(QStringLiteral("Tenbul Rapor Önizleme"))) << item;
    EXPECT_TRUE(f.docs[0].warnings.isEmpty()) << item;
    // Items 6, 14 and 16 make the window reopen its rows once; for the other listed items the
    // counter must stay at 0.
    EXPECT_EQ(f.window.reopened, (item == 6 || item == 14 || item == 16) ? 1 : 0) << item;
}

// The list skips 1, 3, 5, 23, 29, 33 and 34. An item enabled later has to be added here to be
// covered.
INSTANTIATE_TEST_SUITE_P(Items, BordroReportTabItems, ::testing::Values(0, 2, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 24, 25, 26,
                                                                         27, 28, 30, 31, 32),
                         [](const auto& info) { return "item_" + std::to_string(info.param); });

TEST(BordroReportTabPrint, PreparerLinesFollowCheckBox3)
{
    TabFixture f;
    // Looks at the newest document, so it needs at least one print before it is called, and the
    // second call judges the second print.
    const auto preparerShown = [&f] {
        const auto& doc = f.docs.back();
        for (const auto& page : doc.pages)
            for (const auto& band : page.bands)
                for (const auto& it : band.items)
                    if (it.name == QLatin1String("Memo19"))
                        return true;
        return false;
    };
    f.child<QPushButton>("yazdir")->click();
    EXPECT_FALSE(preparerShown());
    f.child<QCheckBox>("CheckBox3")->setChecked(true);
    f.child<QPushButton>("yazdir")->click();
    EXPECT_TRUE(preparerShown());
}

TEST(BordroReportTabPrint, EmptyMonthStopsTheQueryFormsWithTheMessage)
{
    TabFixture f;
    // With the month's rows gone, item 8 must stop before the preview, which leaves `docs` empty
    // and the message as the last prompt.
    exec(f.month.db, QStringLiteral("DELETE FROM bordro"));
    f.tab->chooseItem(8);
    f.child<QPushButton>("yazdir")->click();
    EXPECT_TRUE(f.docs.empty());
    EXPECT_EQ(f.month.prompts->lastText(), kMsgComputeFirst);
}

TEST(BordroReportTabPrint, ShortWorkplaceTextSwitchesItsBoxOff)
{
    TabFixture f;
    // The computation tab's restriction boxes are switched off by every print.
    auto* computeBox = new QCheckBox(f.window.tabPage(payroll::ComputationTab));
    computeBox->setObjectName(QStringLiteral("isyerihesapCheck"));
    computeBox->setChecked(true);
    // The restriction is on but its text is just one character long. The print goes ahead without
    // it, so one document is still expected.
    f.window.m_restriction.workplaceChecked = true;
    f.window.m_restriction.workplace = QStringLiteral("M");
    f.child<QPushButton>("yazdir")->click();
    EXPECT_FALSE(f.window.m_restriction.workplaceChecked);
    EXPECT_FALSE(computeBox->isChecked());
    ASSERT_EQ(f.docs.size(), 1u);
}

TEST(BordroReportTabPrint, SinglePayslipOfTheCurrentRowOnly)
{
    TabFixture f;
    f.window.actions[0].first->trigger();
    EXPECT_TRUE(f.docs.empty()); // no current row: nothing happens
    f.window.current = RowStore(f.month.db, QStringLiteral("bordro")).first(Where(QStringLiteral("personel_kodu"), QStringLiteral("P003")));
    f.window.actions[0].first->trigger();
    ASSERT_EQ(f.docs.size(), 1u);
    // One page for a month of four persons shows that the other three were left out.
    EXPECT_EQ(f.docs[0].pages.size(), 1u);
    EXPECT_GE(f.docs[0].findPage(QStringLiteral("P003"), 0), 0);
}

} // namespace
