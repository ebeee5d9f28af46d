// The payroll window's declaration tab on a stand-in window: its controls, the workplace
// mirror, and its buttons over the computed four-person month.
#include "common/paths.h"
#include "common/prompter.h"
#include "declarations/TMuhtasarF.h"
#include "declarations/TMuhtasarKodlarF.h"
#include "declarations/declaration_tab.h"
#include "declarations/sgk_premium_xml.h"
#include "declarations/workforce_chart.h"
#include "reporting/report.h"
#include "payroll/four_person_month.h"
#include "shell/company_registry.h"

#include <QApplication>
#include <QCheckBox>
#include <QTest>
#include <QDir>
#include <QLineEdit>
#include <QTableWidget>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace velmora::test {
namespace {

using declarations::DeclarationTab;
using declarations::TMuhtasarF;

// Takes the place of the payroll window behind BordroWindowAccess. It hands out a database, a
// fixed month and tab pages, and keeps the restriction it is given. Its widgets and restriction
// are public so that the tests can set them beforehand and read them after a click.
class DtStandInWindow : public payroll::BordroWindowAccess {
public:
    explicit DtStandInWindow(QSqlDatabase db) : m_db(std::move(db))
    {
        // tabPage uses the tab's enum value as an index, and QTabWidget gives null for an index
        // without a page, so the pages must exist before a DeclarationTab is built.
        for (int i = 0; i < 5; ++i) {
            auto* page = new QWidget;
            new QVBoxLayout(page);
            m_tabs.addTab(page, QString::number(i));
        }
        // Page 1 is the parent and deletes the combo. The two names must equal the workplaces that
        // SetUp stores in the database.
        m_isyeri = new QComboBox(m_tabs.widget(1));
        m_isyeri->setObjectName(QStringLiteral("isyeriCombo"));
        m_isyeri->addItems({QStringLiteral("Merkez"), QStringLiteral("Şube")});
        m_tabs.resize(760, 560);
    }
    QSqlDatabase db() const override { return m_db; }
    // The expected texts "Ocak" and "Ocak/2025" rest on this month.
    WorkingPeriod month() const override { return WorkingPeriod(2025, 1); }
    payroll::BordroRestriction restriction() const override { return m_restriction; }
    // Only stored: no rows are filtered here, so a test sees exactly what the tab asked for.
    void setRestriction(const payroll::BordroRestriction& r) override { m_restriction = r; }
    std::optional<Row> currentRow() const override { return std::nullopt; }
    void reopenRows() override {}
    QList<payroll::BordroGridColumn> gridColumns() const override { return {}; }
    QWidget* tabPage(payroll::BordroTab tab) override { return m_tabs.widget(int(tab)); }
    QWidget* window() override { return &m_tabs; }
    void addGridAction(QAction*, bool) override {}

    QTabWidget m_tabs;
    // Not owned: the combo goes with its page in m_tabs.
    QComboBox* m_isyeri = nullptr;
    payroll::BordroRestriction m_restriction;

private:
    QSqlDatabase m_db;
};

// Runs the tab over a computed four-person month. The members build the database and the window,
// then SetUp adds the workplaces, computes the payroll and makes the tab last. The rates and the
// save path come from functions set here, so no dialog opens and the output goes to a temporary
// folder.
class DeclarationTabTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The workplaces go in before the payroll runs. They carry the parts of a registration but
        // no sskno.
        for (const char* name : {"Merkez", "Şube"}) {
            Row w{{QStringLiteral("anaisyeri"), QString::fromUtf8(name)},
                  {QStringLiteral("sskUNITEY"), QStringLiteral("01")},
                  {QStringLiteral("sskUNITEE"), QStringLiteral("02")},
                  {QStringLiteral("sskISYERISIRA"), QStringLiteral("1234567")},
                  {QStringLiteral("sskILKODU"), QStringLiteral("034")},
                  {QStringLiteral("sskARACI"), QStringLiteral("000")}};
            RowStore(f.db, QStringLiteral("isyeri")).insert(w);
        }
        f.run();
        // Drops what the payroll run said, so that the prompts read in a test come from the tab
        // alone.
        f.prompts->clear();
        tab = std::make_unique<DeclarationTab>(window);
        // The statutory rates of the month asked for; the dereference needs that month to have
        // some.
        tab->params = [](const WorkingPeriod& m) -> rates::MonthParams { return *PayrollParams::statutory(m); };
        // Stands in for the save dialog: it notes the name the tab proposes and always answers
        // with out.xml in the temporary folder.
        tab->chooseSavePath = [this](const QString& proposed) {
            proposedName = proposed;
            return out.filePath(QStringLiteral("out.xml"));
        };
    }
    // Finds a control of the tab by object name and type, or gives nullptr, so a renamed control
    // shows up as a null pointer in the test.
    template <class T> T* child(const char* name) { return tab->findChild<T*>(QString::fromLatin1(name)); }

    // The company file carries its registry copy (telephone, tax office), as a login makes it.
    bool companyTableDeclared = (shell::registerCompanyTables(), true);
    // Members are initialised in the order they are declared: the company tables are registered
    // above before this one makes its database, and the window below takes that database.
    FourPersonMonth f;
    DtStandInWindow window{f.db};
    // Declared after the window it works on, so it is destroyed before it.
    std::unique_ptr<DeclarationTab> tab;
    QTemporaryDir out;
    QString proposedName;
};

TEST_F(DeclarationTabTest, OffersTheShippedListsAndMirrorsTheWorkplace)
{
    auto* law = child<QComboBox>("ComboBox7");
    ASSERT_NE(law, nullptr);
    // The lengths pin the lists: with 46 document types the last index is 45, which is read below.
    EXPECT_EQ(law->count(), 35);
    EXPECT_EQ(law->currentText(), QStringLiteral("05510"));
    auto* doc = child<QComboBox>("ComboBox3");
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->count(), 46);
    EXPECT_EQ(doc->currentText(), QStringLiteral("01-TÜM SİG.KOLLARI/YABNC UYR"));
    EXPECT_EQ(doc->itemText(45), QStringLiteral("99-FARK İŞCİLİK"));
    EXPECT_EQ(child<QComboBox>("ComboBox1")->count(), 13);
    // These object names are how the tests reach the buttons, so renaming one breaks its click as
    // well as this check.
    for (const char* b : {"ebeyan", "JvXPButton12", "emuhtasarButton", "emuhtasarIsyeriButton", "muhtasarButton", "sgkmuhButton",
                          "sgkmuhIsyeriButton", "isgucuButton", "JvXPButton3"})
        EXPECT_NE(child<QPushButton>(b), nullptr) << b;

    auto* mine = child<QComboBox>("eisyeriCombo");
    ASSERT_EQ(mine->count(), 2);
    // The window's combo starts on Merkez, its first item, so finding Şube there shows that the
    // tab's choice was carried over.
    mine->setCurrentIndex(1);
    EXPECT_EQ(window.m_isyeri->currentText(), QStringLiteral("Şube"));
}

TEST_F(DeclarationTabTest, CompanyDeclarationShowsTheWholeMonthAndChecksTheEmployer)
{
    // Set beforehand so that the test can see the restriction lifted: the company's declaration
    // covers all workplaces, not just Merkez.
    window.m_restriction.workplaceChecked = true;
    window.m_restriction.workplace = QStringLiteral("Merkez");
    child<QPushButton>("ebeyan")->click();
    EXPECT_FALSE(window.m_restriction.workplaceChecked);
    // The company file has no registration yet.
    EXPECT_EQ(f.prompts->lastText(), declarations::kMsgSskNo);
    // The refusal must leave the tab usable for the next try.
    EXPECT_TRUE(tab->isEnabled());
}

TEST_F(DeclarationTabTest, PrefillFillsTheEditorFromTheMonth)
{
    TMuhtasarF editor;
    // The tab gets its editor from this function, so the test can read what the button filled in.
    // The editor is local and has to outlive the clicks.
    tab->editor = [&editor] { return &editor; };
    child<QPushButton>("emuhtasarButton")->click();
    EXPECT_EQ(tab->scopeFlag(), 1);
    const declarations::Declaration& d = editor.declaration();
    int rows = 0;
    // Counts the rows with something in column 11, from the first data row on, so headings and
    // blank rows do not add to the four persons.
    for (int r = d.sgk.firstDataRow(); r < d.sgk.rowCount(); ++r)
        rows += d.sgk.cell(r, 11).isEmpty() ? 0 : 1;
    EXPECT_EQ(rows, 4);
    // Each of the four falls under one of the two wage counts, so together they give the
    // headcount.
    EXPECT_EQ(d.minimumWageCount + d.otherWageCount, 4);
    EXPECT_EQ(d.month, QStringLiteral("Ocak"));
    EXPECT_FALSE(d.taxable.cell(1, 0).isEmpty());
    ASSERT_TRUE(bool(editor.refillTaxNotice));

    // Ticked before the second click, so this prefill is a quarterly one. The label and periodType
    // both have to say so, and the scope flag goes from 1 for the company to 2 for the workplace.
    child<QCheckBox>("UcAylikCheck")->setChecked(true);
    child<QPushButton>("emuhtasarIsyeriButton")->click();
    EXPECT_EQ(tab->scopeFlag(), 2);
    EXPECT_EQ(editor.findChild<QLabel*>(QStringLiteral("beyannameTuruLabel"))->text(), QStringLiteral("Üç Aylık Beyanname"));
    EXPECT_EQ(editor.declaration().periodType, QStringLiteral("3 Aylık"));
}

TEST_F(DeclarationTabTest, PrefillTakesTheCompanysTelephoneAndTaxOffice)
{
    // Leaves a single company row, so the telephone and tax office below are the ones the prefill
    // finds.
    exec(f.db, QStringLiteral("DELETE FROM firmalar"));
    exec(f.db, QStringLiteral("INSERT INTO firmalar (kodu, tel1, vergidairesi) VALUES (?, ?, ?)"),
         {QStringLiteral("F1"), QStringLiteral("02826540000"), QStringLiteral("kadıköy")});
    TMuhtasarF editor;
    tab->editor = [&editor] { return &editor; };
    child<QPushButton>("emuhtasarButton")->click();
    const declarations::Declaration& d = editor.declaration();
    // The trunk 0 is dropped on the way in: 02826540000 arrives as 2826540000 in both parts of the
    // declaration and in the edit.
    EXPECT_EQ(d.vs.telefon, QStringLiteral("2826540000"));
    EXPECT_EQ(d.bdvs.telefon, QStringLiteral("2826540000"));
    EXPECT_EQ(editor.findChild<QLineEdit*>(QStringLiteral("VS_telefonEdit"))->text(), QStringLiteral("2826540000"));
    // The company row holds only "kadıköy" in small letters. The spelling, the code and the
    // province come from the office list.
    EXPECT_EQ(d.taxOfficeName, QStringLiteral("Kadıköy"));
    EXPECT_EQ(d.taxOfficeCode, QStringLiteral("034252"));
    EXPECT_EQ(d.taxOfficeProvince, QStringLiteral("İstanbul"));
    EXPECT_GT(editor.codes()->list(declarations::CodeTable::TaxOffices)->rowCount(), 0) << "the lists are loaded";
}

// The tax office's name, province and code typed apart, key by key, in the editor prefilled
// from the computed month: they always name one office of the list. A typed code or name fills
// the other two; a code, name or province that names another office than the other edits is
// refused, naming the edit, and goes back; an office missing from the list is taken as typed.
TEST_F(DeclarationTabTest, TaxOfficeNameProvinceAndCodeTypedApartNameOneOffice)
{
    exec(f.db, QStringLiteral("DELETE FROM firmalar"));
    exec(f.db, QStringLiteral("INSERT INTO firmalar (kodu, tel1, vergidairesi) VALUES (?, ?, ?)"),
         {QStringLiteral("F1"), QStringLiteral("02826540000"), QStringLiteral("kadıköy")});
    TMuhtasarF editor;
    tab->editor = [&editor] { return &editor; };
    child<QPushButton>("emuhtasarButton")->click();
    ASSERT_EQ(editor.declaration().taxOfficeCode, QStringLiteral("034252"));
    ASSERT_GT(editor.declaration().sgk.rowCount(), 2) << "the month's persons are in the declaration";
    // Leaving an edit is a matter of keyboard focus, which needs a shown and active window.
    editor.show();
    QApplication::setActiveWindow(&editor);
    const auto box = [&editor](const char* name) { return editor.findChild<QLineEdit*>(QString::fromLatin1(name)); };
    // The steps run in order on one editor, each starting from what the one before left. A refused
    // step therefore repeats the values of the row above: 035999 goes back to 035250 and Konak,
    // İzmir stays.
    const struct {
        const char* edit;
        const char* typed;
        const char* name;
        const char* province;
        const char* code;
        const char* refusal; // the start of the message, empty when none
    } steps[] = {
        {"vergidairesikoduEdit", "034256", "Beşiktaş", "İstanbul", "034256", ""},
        {"vergidairesiadiEdit", "KONAK", "Konak", "İzmir", "035250", ""},
        {"vergidairesikoduEdit", "035999", "Konak", "İzmir", "035250", "Vergi D. Kodu \"035999\""},
        {"vergidairesiadiEdit", "Kocasinan", "Konak", "İzmir", "035250", "Vergi Dairesi \"Kocasinan\""},
        {"iliEdit", "Ankara", "Konak", "İzmir", "035250", "İli \"Ankara\""},
        {"vergidairesikoduEdit", "006257", "Çankaya", "Ankara", "006257", ""},
        {"iliEdit", "", "Çankaya", "Ankara", "006257", ""},
        // An office the list does not have: its code emptied, then both typed.
        {"vergidairesikoduEdit", "", "Çankaya", "Ankara", "", ""},
        {"vergidairesiadiEdit", "Yeni Daire", "Yeni Daire", "Ankara", "", ""},
        {"vergidairesikoduEdit", "006999", "Yeni Daire", "Ankara", "006999", ""},
    };
    for (const auto& step : steps) {
        QLineEdit* e = box(step.edit);
        QTest::mouseClick(e, Qt::LeftButton);
        // Without the focus the keys below would go to another edit, and the step would test
        // nothing.
        ASSERT_EQ(QApplication::focusWidget(), e) << step.edit;
        // Selects and deletes the old text first, so an empty typed value leaves the edit empty.
        QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(QApplication::focusWidget(), QString::fromUtf8(step.typed));
        // Cleared just before Tab, so whatever is said afterwards comes from leaving the edit.
        f.prompts->clear();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); // leaves the edit
        QApplication::processEvents();
        // A step that is accepted leaves no record, so lastText is asked for only when there is
        // one.
        const QString said = f.prompts->records().empty() ? QString() : f.prompts->lastText();
        if (*step.refusal)
            EXPECT_TRUE(said.startsWith(QString::fromUtf8(step.refusal))) << step.edit << " \"" << step.typed << "\": " << said.toStdString();
        else
            EXPECT_TRUE(said.isEmpty()) << step.edit << " \"" << step.typed << "\": " << said.toStdString();
        // All three edits are compared after each step, because leaving one may rewrite the other
        // two.
        EXPECT_EQ(box("vergidairesiadiEdit")->text(), QString::fromUtf8(step.name)) << step.edit << " " << step.typed;
        EXPECT_EQ(box("iliEdit")->text(), QString::fromUtf8(step.province)) << step.edit << " " << step.typed;
        EXPECT_EQ(box("vergidairesikoduEdit")->text(), QString::fromUtf8(step.code)) << step.edit << " " << step.typed;
        const declarations::Declaration& d = editor.declaration();
        EXPECT_EQ(d.taxOfficeName + u'|' + d.taxOfficeProvince + u'|' + d.taxOfficeCode,
                  QString::fromUtf8(step.name) + u'|' + QString::fromUtf8(step.province) + u'|' + QString::fromUtf8(step.code))
            << "the declaration holds what the edits show";
    }
}

TEST_F(DeclarationTabTest, SgkSaveDialogStartsInTheDeclarationFolder)
{
    // The fixture's tab has its save path function replaced; a new one still has the default that
    // is tested here.
    DeclarationTab fresh(window); // the program's own dialog, through the prompter
    ScopedScriptedPrompter p;
    // No path stands for a cancelled dialog, which the tab has to hand on as an empty path.
    p->queueSavePath(std::nullopt);
    EXPECT_TRUE(fresh.chooseSavePath(QStringLiteral("SGKF1202501")).isEmpty());
    ASSERT_EQ(p->records().size(), 1u);
    EXPECT_EQ(p->records().front().kind, QStringLiteral("saveFile"));
    // The dialog opens in the Muhtasar folder, with .xml added to the name that was passed in.
    EXPECT_EQ(p->records().front().text, QDir(Paths::data(QStringLiteral("Muhtasar"))).filePath(QStringLiteral("SGKF1202501.xml")));
}

TEST_F(DeclarationTabTest, MuhsgkFromThePayrollWritesOneLinePerPerson)
{
    // Queued before the click, since click() returns only after the button's work is done.
    f.prompts->queueAnswer(Answer::Yes);
    child<QPushButton>("sgkmuhButton")->click();
    EXPECT_TRUE(proposedName.startsWith(QStringLiteral("MUHSGK ")));
    QFile file(out.filePath(QStringLiteral("out.xml")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Each person's line ends in CR LF, the last one too, so four line ends mean four persons. The
    // file is opened without the Text flag, which would turn the pairs into single line feeds.
    EXPECT_EQ(file.readAll().count("\r\n"), 4);
}

TEST_F(DeclarationTabTest, WorkforceChartWithoutHiresSaysSoAndStillShowsTheAttachment)
{
    // Stays empty unless the preview is called, so the checks on it also prove that the report was
    // shown.
    QString text;
    // Takes the place of the preview window: the report is exported as text into the temporary
    // folder and read back.
    tab->preview = [&](const reporting::Report& r) {
        const QString file = out.filePath(QStringLiteral("ek.txt"));
        ASSERT_TRUE(r.exportText(file));
        // With VELMORA_LOOK set to a path, the report is also written there as a PDF to look at;
        // without it this step is skipped.
        if (!qEnvironmentVariableIsEmpty("VELMORA_LOOK"))
            r.exportPdf(qEnvironmentVariable("VELMORA_LOOK"));
        QFile in(file);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        text = QString::fromUtf8(in.readAll());
    };
    child<QPushButton>("isgucuButton")->click();
    // The message about no hires does not end the work: the attachment is still built, with its
    // title and the list of those employed at the month's end.
    EXPECT_TRUE(f.prompts->texts().contains(declarations::kMsgNoHires));
    EXPECT_TRUE(text.contains(QStringLiteral("AYLIK İŞGÜCÜ ÇİZELGE RAPORU XML DOSYA EKİ (Merkez) Ocak/2025"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("AY SONUNDA ÇALIŞANLARIN DAĞILIMI LİSTESİ")));
}

} // namespace
} // namespace velmora::test
