#include "forms_fixture.h"

#include "payroll_forms/forms_items.h"
#include "payroll_reports/bordro_report_tab.h"
#include "reporting/report.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>
#include <QTabWidget>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::payroll_forms;

namespace {

// Holds bare tab pages, the fixture's database and a restriction that can be written and read
// back, which is all the items need here. The month is fixed at January 2025 and has to match the
// month the fixture fills. The grid members answer with nothing selected and no columns.
class FormsFakeWindow : public payroll::BordroWindowAccess {
public:
    explicit FormsFakeWindow(QSqlDatabase db) : m_db(std::move(db))
    {
        // The page of a tab is found by the enum value used as an index, so five pages serve
        // values 0 to 4. QTabWidget::widget gives null for an index outside that range.
        for (int i = 0; i < 5; ++i)
            m_tabs.addTab(new QWidget, QString::number(i));
    }
    QSqlDatabase db() const override { return m_db; }
    WorkingPeriod month() const override { return WorkingPeriod(2025, 1); }
    payroll::BordroRestriction restriction() const override { return m_restriction; }
    // Kept rather than ignored, because one test checks that an item has reset the restriction
    // through this call.
    void setRestriction(const payroll::BordroRestriction& r) override { m_restriction = r; }
    std::optional<Row> currentRow() const override { return std::nullopt; }
    void reopenRows() override {}
    QList<payroll::BordroGridColumn> gridColumns() const override { return {}; }
    QWidget* tabPage(payroll::BordroTab tab) override { return m_tabs.widget(int(tab)); }
    QWidget* window() override { return &m_tabs; }
    void addGridAction(QAction*, bool) override {}

    QTabWidget m_tabs;
    QSqlDatabase m_db;
    payroll::BordroRestriction m_restriction;
};

// Ties the database, the window and the captured previews together for one test. The order of the
// members matters: `window` is built from `month.db`, so `month` has to be declared first.
struct ItemsFixture {
    test::FormsMonth month;
    FormsFakeWindow window{month.db};
    QStringList previewed; // template titles of the previews, with the first page's texts
    std::vector<reporting::RenderedDocument> docs;

    ItemsFixture()
    {
        // Parts left over from another test would be applied to this window too, so the registry
        // is emptied before the items register themselves. The pages start out as plain widgets;
        // the controls the tests look up on them come from the parts run in the loop below.
        payroll::clearBordroWindowParts();
        registerPayrollFormItems();
        for (const auto& part : payroll::bordroWindowParts())
            part(window);
        auto& e = formsEnvironment();
        // The report is prepared at once and stored, so `docs` follows the order of the runs. The
        // lambda holds `this`, which is why the environment must be reset before the fixture is
        // gone.
        e.preview = [this](const reporting::Report& r, QWidget*) { docs.push_back(r.prepare()); };
        // An empty path stands for a cancelled file dialog, so no transfer file is written unless
        // a test puts its own chooser here.
        e.choosePath = [](const QString&, const QString&, const QString&, const QString&) { return QString(); };
        e.companyCode = [] { return QStringLiteral("DEMO"); };
        e.params = [](const WorkingPeriod& m) { return rates::MonthParams(test::statutoryParams(m.year(), m.month())); };
        e.rates = [](const WorkingPeriod& m) { return statutoryPremiumRates(m); };
        // Drops whatever the set-up has asked, so that index 0 of the records is the first prompt
        // of the test's own run.
        month.prompts->clear();
    }
    ~ItemsFixture()
    {
        // Both resets undo process-wide state. Without them the next test would find this window's
        // parts and a preview function that points to a destroyed fixture.
        payroll::clearBordroWindowParts();
        resetFormsEnvironment();
    }
    // A failed assertion here leaves only this helper, not the calling test. The caller then
    // notices it through the number of documents or the prompts.
    void run(payroll::BordroTab tab, int item)
    {
        const auto action = payroll::bordroTabItem(tab, item);
        ASSERT_TRUE(bool(action)) << item;
        action(window);
    }
};

} // namespace

// Five runs must give five documents in the same order. Only item 5 offers a transfer file, and
// the queued No is for that question. The hazard consistency question is counted twice, so exactly
// two of the five runs ask it. The 40.790,69 on item 33 is the same grand total that the premium
// document rules test computes for hazard class 1.
TEST(FormsItems, EachItemPreviewsItsForm)
{
    ItemsFixture f;
    f.month.prompts->queueAnswer(Answer::No); // no transfer file
    f.run(payroll::ReportTab, 5);
    f.run(payroll::ReportTab, 33);
    f.run(payroll::ReportTab, 34);
    f.run(payroll::SpecialReportTab, 4);
    f.run(payroll::SpecialReportTab, 12);
    ASSERT_EQ(f.docs.size(), 5u);
    EXPECT_EQ(f.docs[0].title, QStringLiteral("Tenbul Rapor Önizleme - Aylık Muhtasar Raporu"));
    EXPECT_TRUE(f.docs[1].pageTexts(0).contains(QStringLiteral("40.790,69")));
    EXPECT_TRUE(f.docs[2].pageTexts(0).join(u'\n').contains(QStringLiteral("SİGORTALILARIN EKSİK GÜN BİLDİRİM FORMU")));
    EXPECT_TRUE(f.docs[3].pageTexts(0).contains(QStringLiteral("EK 3")));
    EXPECT_TRUE(f.docs[4].pageTexts(0).contains(QStringLiteral("ÜÇ AYLIK MUHTASAR RAPORU")));
    const QStringList asked = f.month.prompts->texts();
    EXPECT_EQ(asked.count(kMsgHazardConsistency), 2);
    EXPECT_TRUE(asked.contains(kMsgTransferQuestion));
}

// The list of prompts is compared as a whole, so one message per run and no further question is
// allowed. The workplace set beforehand must be unchecked afterwards, even though neither item
// found anything to print.
TEST(FormsItems, EkListsWithoutHiresGiveTheMessageAndClearTheRestrictions)
{
    ItemsFixture f;
    payroll::BordroRestriction r;
    r.workplaceChecked = true;
    r.workplace = QStringLiteral("Merkez");
    f.window.setRestriction(r);
    f.run(payroll::SpecialReportTab, 5);
    f.run(payroll::SpecialReportTab, 6);
    EXPECT_TRUE(f.docs.empty());
    EXPECT_EQ(f.month.prompts->texts(), (QStringList{kMsgNoHires, kMsgNoLeavers}));
    EXPECT_FALSE(f.window.restriction().workplaceChecked);
}

// Item 5 and its transfer file are made of one set of rows: under a workplace restriction the
// severance and notice of the other workplace stay out of both, and the question names the rows.
TEST(FormsItems, WithholdingReportAndTransferFileShareTheirRows)
{
    ItemsFixture f;
    f.month.addBordro(QStringLiteral("202501"), QStringLiteral("P901"),
                      {{QStringLiteral("isyeri"), QStringLiteral("Merkez")}, {QStringLiteral("yevmiye"), 1000.0},
                       {QStringLiteral("kidem_tazminati"), 5000.0}, {QStringLiteral("kidem_tazminati_dv"), 37.95}});
    f.month.addBordro(QStringLiteral("202501"), QStringLiteral("P902"),
                      {{QStringLiteral("isyeri"), QStringLiteral("Şube")}, {QStringLiteral("yevmiye"), 1000.0},
                       {QStringLiteral("ihbar_tazminati"), 2000.0}, {QStringLiteral("ihbar_tazminati_dv"), 15.18},
                       {QStringLiteral("ihbar_tazminati_gv"), 300.0}});
    QTemporaryDir out;
    QString written;
    formsEnvironment().choosePath = [&](const QString&, const QString&, const QString&, const QString&) {
        // The name carries the number of previews so far, so the second run writes to a new file
        // and does not meet the overwrite question.
        written = out.filePath(QStringLiteral("muhtasar%1.txt").arg(f.docs.size()));
        return written;
    };
    const auto fileLines = [&] {
        QFile file(written);
        // An unreadable file gives a visible marker instead of an empty list, so the failure
        // output shows what happened. Skipping empty parts drops the piece after the last line
        // end.
        return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)
                                              : QStringList{QStringLiteral("<missing>")};
    };
    // Returns the text of the first item with that name, searching pages and bands in order. An
    // empty result means that no such item was printed, which differs from a printed zero, ",00".
    const auto printed = [](const reporting::RenderedDocument& d, const QString& memo) {
        for (const auto& p : d.pages)
            for (const auto& b : p.bands)
                for (const auto& i : b.items)
                    if (i.name == memo)
                        return i.text;
        return QString();
    };

    payroll::BordroRestriction r;
    r.workplaceChecked = true;
    r.workplace = QStringLiteral("Merkez");
    f.window.setRestriction(r);
    f.month.prompts->queueAnswer(Answer::Yes);
    f.run(payroll::ReportTab, 5);
    ASSERT_EQ(f.docs.size(), 1u);
    EXPECT_TRUE(printed(f.docs[0], QStringLiteral("Memo1")).contains(QStringLiteral("Merkez")));
    EXPECT_EQ(printed(f.docs[0], QStringLiteral("Memo84")), QStringLiteral("5.000,00")); // severance of Merkez
    EXPECT_EQ(printed(f.docs[0], QStringLiteral("Memo92")), QStringLiteral(",00"));     // no notice at Merkez
    EXPECT_EQ(f.month.prompts->records()[0].text, transferQuestion(QStringLiteral("İşyeri: Merkez")));
    QStringList lines = fileLines();
    EXPECT_TRUE(lines.contains(QStringLiteral("013\t5000,00\t0,00"))) << lines.join(u'|').toStdString();
    EXPECT_FALSE(lines.join(u'|').contains(QStringLiteral("015"))) << lines.join(u'|').toStdString();

    // Without a restriction: the company's rows, both workplaces' severance and notice.
    f.window.setRestriction({});
    // The records are read by index again below, so those of the restricted run have to go first.
    f.month.prompts->clear();
    f.month.prompts->queueAnswer(Answer::Yes);
    f.run(payroll::ReportTab, 5);
    ASSERT_EQ(f.docs.size(), 2u);
    EXPECT_EQ(printed(f.docs[1], QStringLiteral("Memo84")), QStringLiteral("5.000,00"));
    EXPECT_EQ(printed(f.docs[1], QStringLiteral("Memo92")), QStringLiteral("2.000,00"));
    EXPECT_EQ(f.month.prompts->records()[0].text, kMsgTransferQuestion);
    lines = fileLines();
    EXPECT_TRUE(lines.contains(QStringLiteral("013\t5000,00\t0,00"))) << lines.join(u'|').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("015\t2000,00\t300,00"))) << lines.join(u'|').toStdString();
}

// With the second document kind chosen, the run itself switches the class box to "E" and prints
// the retired figures: 32.25 % of 30.000,00 is 9.675,00. The kind is then set back so that the
// class typed next is not replaced by "E". The document count staying at 1 shows that a refused
// class stops before the preview.
TEST(FormsItems, SupportDocumentForcesTheRetiredVariantAndABadClassStops)
{
    ItemsFixture f;
    auto* page = f.window.tabPage(payroll::DeclarationTab);
    auto* hazard = page->findChild<QComboBox*>(QStringLiteral("ComboBox1"));
    auto* kind = page->findChild<QComboBox*>(QStringLiteral("ComboBox3"));
    ASSERT_TRUE(hazard && kind);
    kind->setCurrentIndex(1);
    f.run(payroll::ReportTab, 33);
    EXPECT_EQ(hazard->currentText(), QStringLiteral("E"));
    ASSERT_EQ(f.docs.size(), 1u);
    EXPECT_TRUE(f.docs[0].pageTexts(0).contains(QStringLiteral("9.675,00")));
    kind->setCurrentIndex(0);
    hazard->setCurrentText(QStringLiteral("13"));
    f.run(payroll::SpecialReportTab, 4);
    EXPECT_EQ(f.docs.size(), 1u);
    EXPECT_EQ(f.month.prompts->records().back().kind, QStringLiteral("error"));
    EXPECT_EQ(f.month.prompts->lastText(), hazardClassMessage(QStringLiteral("13")));
    // Typed by keys, a class of no entry of the list is refused naming the box; nothing is printed.
    hazard->lineEdit()->selectAll();
    // The old text is selected, so the keys replace it; otherwise the box would hold "1314".
    QTest::keyClicks(hazard->lineEdit(), QStringLiteral("14"));
    EXPECT_EQ(hazard->currentText(), QStringLiteral("14"));
    f.month.prompts->clear();
    f.run(payroll::SpecialReportTab, 4);
    EXPECT_EQ(f.docs.size(), 1u);
    EXPECT_TRUE(f.month.prompts->lastText().contains(QStringLiteral("\"Tehlike Derecesi\""))) << f.month.prompts->lastText().toStdString();
}

// Needs the report parts as well as the form items, since the buttons are looked up on the report
// tab by name, such as "yazayar_33". It therefore sets up and clears the registry itself instead
// of using the fixture.
TEST(FormsItems, ReportTabOffersTheItems)
{
    payroll::clearBordroWindowParts();
    registerPayrollFormItems();
    payroll_reports::registerPayrollReportParts();
    test::FormsMonth month;
    FormsFakeWindow window{month.db};
    for (const auto& part : payroll::bordroWindowParts())
        part(window);
    for (int item : {5, 33, 34}) {
        auto* b = window.tabPage(payroll::ReportTab)->findChild<QAbstractButton*>(QStringLiteral("yazayar_%1").arg(item));
        ASSERT_TRUE(b) << item;
        EXPECT_TRUE(b->isEnabled()) << item;
    }
    payroll::clearBordroWindowParts();
}
