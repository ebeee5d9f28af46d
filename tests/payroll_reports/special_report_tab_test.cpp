/*
 * Drives the two report tabs of the payroll window as a user would, by choosing an item and
 * clicking print, and inspects the documents that result. SpecialFakeWindow supplies the pages,
 * the month and the restriction, and SpecialFixture lets the registered parts build their controls
 * on those pages. The fixture replaces the preview of both tabs, so a print ends up in docs and no
 * preview opens. The restriction lives in the window and is shared by both tabs, so what one print
 * clears stays cleared for the next.
 */
#include "payroll_reports/bordro_report_tab.h"
#include "payroll_reports/group_prints.h"
#include "payroll_reports/payroll_reports_fixture.h"
#include "payroll_reports/special_report_tab.h"

#include "reporting/report.h"

#include <QAction>
#include <QHBoxLayout>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::payroll_reports;

namespace {

class SpecialFakeWindow : public payroll::BordroWindowAccess {
public:
    explicit SpecialFakeWindow(QSqlDatabase db) : m_db(std::move(db))
    {
        // The pages are found by the number of their BordroTab value, so there must be one for
        // each tab the parts ask for. Page 4 is the special report page.
        for (int i = 0; i < 5; ++i)
            m_tabs.addTab(new QWidget, QString::number(i));
        // The bank-list controls of the exports already on the special page.
        auto* layout = new QHBoxLayout(m_tabs.widget(4));
        // It is put there before the parts run, so that a test can see whether the special tab
        // leaves controls it did not create in place.
        auto* bank = new QGroupBox(QStringLiteral("Bordro Özel Banka Raporlama"));
        bank->setObjectName(QStringLiteral("JvRadioGroup1"));
        layout->addWidget(bank);
    }
    QSqlDatabase db() const override { return m_db; }
    WorkingPeriod month() const override { return WorkingPeriod(2025, 1); }
    payroll::BordroRestriction restriction() const override { return m_restriction; }
    void setRestriction(const payroll::BordroRestriction& r) override { m_restriction = r; }
    std::optional<Row> currentRow() const override { return current; }
    // Nothing is shown in a grid here, so a changed restriction has no rows to load again.
    void reopenRows() override {}
    QList<payroll::BordroGridColumn> gridColumns() const override { return {}; }
    QWidget* tabPage(payroll::BordroTab tab) override { return m_tabs.widget(int(tab)); }
    QWidget* window() override { return &m_tabs; }
    // Actions are kept in the order they are added, and a test picks one by its index.
    void addGridAction(QAction* action, bool onDoubleClick) override { actions.append({action, onDoubleClick}); }

    QTabWidget m_tabs;
    QSqlDatabase m_db;
    payroll::BordroRestriction m_restriction;
    std::optional<Row> current;
    QList<QPair<QAction*, bool>> actions;
};

struct SpecialFixture {
    // Declared before window, which is initialised from its db. Members are destroyed in reverse
    // order, so the window goes first.
    test::PrintMonth month;
    SpecialFakeWindow window{month.db};
    // Both tabs belong to their pages in the window; these pointers only observe them.
    BordroReportTab* reportTab = nullptr;
    SpecialReportTab* tab = nullptr;
    std::vector<reporting::RenderedDocument> docs;
    std::vector<double> summaryHeights; // `ReportSummary1` of each preview

    explicit SpecialFixture(bool run = true, const std::function<void()>& beforeParts = {}) : month(run)
    {
        // The list of parts is global, so parts left from elsewhere are dropped before this
        // fixture registers its own.
        payroll::clearBordroWindowParts();
        // Runs after the clearing, which could otherwise drop what it registers, and before the
        // tabs are built, so that they can take the extra items into account.
        if (beforeParts)
            beforeParts();
        registerPayrollReportParts();
        // Each part adds its controls to the window here. The findChild calls below would return
        // null before this loop.
        for (const auto& part : payroll::bordroWindowParts())
            part(window);
        reportTab = window.tabPage(payroll::ReportTab)->findChild<BordroReportTab*>();
        tab = window.tabPage(payroll::SpecialReportTab)->findChild<SpecialReportTab*>();
        auto params = [](const WorkingPeriod& m) { return rates::MonthParams(test::statutoryParams(m.year(), m.month())); };
        reportTab->setParamsSource(params);
        reportTab->setOptionsSource([] { return rates::PayrollOptions{}; });
        reportTab->setDeductionCaptionSource([] { return QString(kDefaultDeductionCaption); });
        reportTab->setCompanyCodeSource([] { return QStringLiteral("F1"); });
        // Captures this, so the fixture must stay where it was built. Each call adds one entry to
        // both vectors, which keeps docs[i] and summaryHeights[i] about the same print.
        auto preview = [this](const reporting::Report& r) {
            docs.push_back(r.prepare());
            const auto* band = r.reportTemplate().band(QStringLiteral("ReportSummary1"));
            // -1 marks a template without that band, a height no real band has.
            summaryHeights.push_back(band ? band->height : -1);
        };
        reportTab->setPreview(preview);
        // A missing special tab is passed over here, so that the test can report it with its own
        // assertion rather than crash in the constructor.
        if (tab) {
            tab->setParamsSource(params);
            tab->setMonthlyHoursSource([](const WorkingPeriod&) { return 225.0; });
            tab->setPreview(preview);
        }
    }
    ~SpecialFixture() { payroll::clearBordroWindowParts(); }
    // Finds a control of the special page by object name. The result is null if the name or the
    // widget type does not match.
    template <class W> W* special(const char* name) { return window.tabPage(payroll::SpecialReportTab)->findChild<W*>(QString::fromLatin1(name)); }
    void onWorkplace(const QString& name)
    {
        // Sets the restriction as if the workplace box had been ticked before the print.
        window.m_restriction.workplaceChecked = true;
        window.m_restriction.workplace = name;
    }
};

QStringList specialPrinted(const reporting::RenderedDocument& doc, const QString& name) { return doc.memoTexts(name); }

TEST(SpecialReportTabControls, ItemsButtonsAndLabels)
{
    SpecialFixture f;
    ASSERT_TRUE(f.tab);
    auto* items = f.special<QGroupBox>("yazayar2");
    ASSERT_TRUE(items);
    EXPECT_EQ(items->title(), QStringLiteral("Bordro Özel Raporlama Seçenekleri"));
    EXPECT_EQ(items->findChildren<QRadioButton*>().size(), 13);
    EXPECT_EQ(f.special<QRadioButton>("yazayar2_12")->text(), QStringLiteral("Üç Aylık Muhtasar"));
    // Two columns: item 7 starts the second.
    EXPECT_EQ(f.special<QRadioButton>("yazayar2_7")->y(), f.special<QRadioButton>("yazayar2_0")->y());
    EXPECT_EQ(f.tab->chosenItem(), 0);
    EXPECT_EQ(f.special<QPushButton>("DENEMEJvXPButton")->text(), QStringLiteral("Yazdır"));
    EXPECT_EQ(f.special<QLineEdit>("byili")->text(), QStringLiteral("2025"));
    EXPECT_EQ(f.special<QLineEdit>("bayi")->text(), QStringLiteral("Ocak"));
    EXPECT_TRUE(f.special<QGroupBox>("JvRadioGroup1")); // the bank lists stay
    // Items 4, 5, 6 and 12 are greyed out as long as nothing has registered them. The temporary
    // QByteArray behind constData() lives until the end of the whole expression, long enough for
    // the lookup.
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(f.special<QRadioButton>(QStringLiteral("yazayar2_%1").arg(i).toLatin1().constData())->isEnabled(),
                  !(i == 4 || i == 5 || i == 6 || i == 12))
            << i;
}

// Items registered by the official forms are offered and run.
TEST(SpecialReportTabControls, RegisteredItemsAreOfferedAndRun)
{
    // Declared before the fixture because the registered item keeps a reference to it.
    int runs = 0;
    SpecialFixture f(true, [&runs] {
        payroll::addBordroTabItem(payroll::SpecialReportTab, 5, [&runs](payroll::BordroWindowAccess&) { ++runs; });
    });
    EXPECT_TRUE(f.special<QRadioButton>("yazayar2_5")->isEnabled());
    // Registering item 5 enables that item alone; its neighbour stays off.
    EXPECT_FALSE(f.special<QRadioButton>("yazayar2_6")->isEnabled());
    f.tab->chooseItem(5);
    f.tab->DENEMEJvXPButtonClick();
    EXPECT_EQ(runs, 1);
    // A registered item does its own work, so the click must not preview a template as well.
    EXPECT_TRUE(f.docs.empty());
}

class SpecialReportTabItems : public ::testing::TestWithParam<int> {};

// Each enabled item previews its template.
TEST_P(SpecialReportTabItems, PreviewsItsTemplate)
{
    SpecialFixture f;
    f.tab->chooseItem(GetParam());
    f.tab->DENEMEJvXPButtonClick();
    ASSERT_EQ(f.docs.size(), 1u);
    // The title is the same for all the items. What each run adds is that its own template
    // prepares without a warning.
    EXPECT_EQ(f.docs[0].title, QStringLiteral("Tenbul Rapor Önizleme - Aylık Bordro Raporu"));
    EXPECT_TRUE(f.docs[0].warnings.isEmpty()) << f.docs[0].warnings.join(QLatin1Char(';')).toStdString();
}

// The nine items that are enabled without any registration; 4, 5, 6 and 12 have no template to
// preview here.
INSTANTIATE_TEST_SUITE_P(Items, SpecialReportTabItems, ::testing::Values(0, 1, 2, 3, 7, 8, 9, 10, 11));

struct SpecialRestrictionCase {
    const char* name;
    int item;
    bool keeps;
};

class SpecialReportTabRestriction : public ::testing::TestWithParam<SpecialRestrictionCase> {};

// Item 3 and the other premium summaries keep a workplace restriction; the whole-company lists clear it.
TEST_P(SpecialReportTabRestriction, WorkplaceKeptOrCleared)
{
    const auto& c = GetParam();
    SpecialFixture f;
    f.onWorkplace(QStringLiteral("Şube"));
    f.tab->chooseItem(c.item);
    f.tab->DENEMEJvXPButtonClick();
    ASSERT_EQ(f.docs.size(), 1u);
    // Read after the click: it is the print itself that switches the workplace off in the window.
    EXPECT_EQ(f.window.m_restriction.workplaceChecked, c.keeps);
    // Lines printed: the two-page lists print every row twice.
    int lines = 0;
    // Counts the data lines: the comparison adds 1 for each MasterData band and 0 for headers and
    // summaries.
    for (const auto& page : f.docs[0].pages)
        for (const auto& band : page.bands)
            lines += band.type == reporting::BandType::MasterData;
    // Four people on one page give 4 lines for item 2. The other clearing items print them on two
    // pages, 4 x 2 = 8. A kept restriction to Şube leaves 2.
    EXPECT_EQ(lines, c.keeps ? 2 : (c.item == 2 ? 4 : 8));
}

INSTANTIATE_TEST_SUITE_P(Items, SpecialReportTabRestriction,
                         ::testing::Values(SpecialRestrictionCase{"premium_summary_keeps", 3, true},
                                           SpecialRestrictionCase{"special_3_keeps", 7, true},
                                           SpecialRestrictionCase{"fast_list_clears", 0, false},
                                           SpecialRestrictionCase{"fast_list_2_clears", 1, false},
                                           SpecialRestrictionCase{"special_list_clears", 2, false},
                                           SpecialRestrictionCase{"long_list_clears", 10, false},
                                           SpecialRestrictionCase{"long_list_2_clears", 11, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SpecialBandCase {
    const char* name;
    int item;
    double tall, low; // report units
};

class SpecialReportTabBands : public ::testing::TestWithParam<SpecialBandCase> {};

// `CheckBox3` sizes the summary band of the whole-company lists.
TEST_P(SpecialReportTabBands, PreparerBoxSizesSummary)
{
    const auto& c = GetParam();
    SpecialFixture f;
    f.tab->chooseItem(c.item);
    // The box sits on the ordinary report tab but governs lists printed from the special one.
    auto* box = f.window.tabPage(payroll::ReportTab)->findChild<QCheckBox*>(QStringLiteral("CheckBox3"));
    box->setChecked(true);
    f.tab->DENEMEJvXPButtonClick();
    // Same item, second click: the box is read anew for each print, and a height left over from
    // the first would show in summaryHeights[1].
    box->setChecked(false);
    f.tab->DENEMEJvXPButtonClick();
    ASSERT_EQ(f.summaryHeights.size(), 2u);
    EXPECT_DOUBLE_EQ(f.summaryHeights[0], reportUnits(c.tall));
    EXPECT_DOUBLE_EQ(f.summaryHeights[1], reportUnits(c.low));
    // Memo19 is printed once with the box on and not at all with it off, so the lower band has no
    // text left to cut.
    EXPECT_EQ(specialPrinted(f.docs[0], QStringLiteral("Memo19")).size(), 1);
    EXPECT_TRUE(specialPrinted(f.docs[1], QStringLiteral("Memo19")).isEmpty());
}

// The band shrinks by 70 for items 0, 10 and 11 and by 78 for item 2, so each template needs its
// own pair of heights.
INSTANTIATE_TEST_SUITE_P(Items, SpecialReportTabBands,
                         ::testing::Values(SpecialBandCase{"fast_list", 0, 94, 24}, SpecialBandCase{"special_list", 2, 116, 38},
                                           SpecialBandCase{"long_list", 10, 96, 26}, SpecialBandCase{"long_list_2", 11, 94, 24}),
                         [](const auto& info) { return std::string(info.param.name); });

// Item 18 with the workplace box on switches it off and lists all four; item 0 then prints
// without the workplace.
TEST(SpecialReportTabFromReportTab, ClearingItemLeavesRestrictionOff)
{
    SpecialFixture f;
    f.onWorkplace(QStringLiteral("Merkez"));
    f.reportTab->chooseItem(18);
    f.reportTab->yazdirClick();
    ASSERT_EQ(f.docs.size(), 1u);
    EXPECT_FALSE(f.window.m_restriction.workplaceChecked);
    // All four people are listed although two of them do not work at Merkez's counterpart filter:
    // the restriction is cleared before the rows are read.
    EXPECT_EQ(specialPrinted(f.docs[0], QStringLiteral("Column2Data")).size(), 4);
    f.reportTab->chooseItem(0);
    f.reportTab->yazdirClick();
    ASSERT_EQ(f.docs.size(), 2u);
    // The title carries the month and no workplace name. Nothing ticked the box again between the
    // prints, so this shows the cleared restriction lasting.
    EXPECT_EQ(specialPrinted(f.docs[1], QStringLiteral("Memo1")), QStringList{"AYLIK BORDRO RAPORU Ocak/2025"});
}

// Ctrl+T on a month without rows prints the header and an empty line.
TEST(SpecialReportTabFromReportTab, OnePersonPayrollOfAnEmptyMonth)
{
    // False skips the payroll run: the people exist, but the month has no payroll rows.
    SpecialFixture f(false);
    ASSERT_EQ(f.window.actions.size(), 2);
    // The second action added to the grid is the one-person payroll; the size check above guards
    // the index.
    f.window.actions[1].first->trigger();
    ASSERT_EQ(f.docs.size(), 1u);
    EXPECT_EQ(specialPrinted(f.docs[0], QStringLiteral("Memo1")), QStringList{"AYLIK TEK KİŞİLİK BORDRO RAPORU Ocak/2025"});
    // A list with one empty text, not an empty list: the line is printed once with nothing in it.
    EXPECT_EQ(specialPrinted(f.docs[0], QStringLiteral("Line4")), QStringList{""});
}

} // namespace
