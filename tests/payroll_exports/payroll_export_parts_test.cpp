#include "payroll_exports/payroll_export_parts.h"

#include "payroll_exports/payroll_export_actions.h"
#include "payroll_exports/payroll_sheets.h"

#include "exports_fixture.h"
#include "shell/shell_fixture.h"
#include "test_support.h"

#include "accounts/posting.h"
#include "common/desktop.h"
#include "common/spreadsheet_reader.h"
#include "shell/TgirisRF.h"

#include <QAction>
#include <QDateEdit>
#include <QGroupBox>
#include <QRadioButton>
#include <QTabWidget>

using namespace velmora;

namespace {

// The payroll window as the parts see it: five tab pages over the month's file.
class StandInBordroWindow : public payroll::BordroWindowAccess {
public:
    explicit StandInBordroWindow(QSqlDatabase db) : m_db(std::move(db))
    {
        // The order of the titles matters: tabPage turns the BordroTab value straight into a page
        // index, so each page must stand at the position of its enum value.
        for (const char* title : {"Bordro Hesaplama İşlemleri", "Bordro Raporlama İşlemleri", "SGK Bildirgeleri",
                                  "Cari Hesaba Aktarma İşlemleri", "Özel Hazırlanan Raporlar"}) {
            auto* page = new QWidget;
            // Constructing the layout with the page installs it there and makes the page its
            // owner; addTab then hands the page to the tab widget.
            new QVBoxLayout(page);
            m_tabs.addTab(page, QString::fromUtf8(title));
        }
        m_tabs.resize(760, 560);
    }
    QSqlDatabase db() const override { return m_db; }
    WorkingPeriod month() const override { return WorkingPeriod(2025, 1); }
    payroll::BordroRestriction restriction() const override { return m_restriction; }
    // Only stores the value, so a test can set a restriction and later read back what an export
    // changed in it.
    void setRestriction(const payroll::BordroRestriction& r) override { m_restriction = r; }
    std::optional<Row> currentRow() const override { return std::nullopt; }
    // There is no grid behind this window, so reopening does nothing and the exports have to work
    // from the month and the restriction alone.
    void reopenRows() override {}
    QList<payroll::BordroGridColumn> gridColumns() const override { return m_columns; }
    QWidget* tabPage(payroll::BordroTab tab) override { return m_tabs.widget(int(tab)); }
    QWidget* window() override { return &m_tabs; }
    void addGridAction(QAction*, bool) override {}

    QTabWidget m_tabs;
    // Public so that a test can decide which columns the grid export sees; empty until then.
    QList<payroll::BordroGridColumn> m_columns;

private:
    QSqlDatabase m_db;
    payroll::BordroRestriction m_restriction;
};

class PayrollExportParts : public test::ShellFixture, public test::ExportsMonth {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        registerCompany(QStringLiteral("F1"), QStringLiteral("Deneme Tekstil A.Ş."));
        registerCompany(QStringLiteral("F2"), QStringLiteral("Firma İki"));
        session().beginLogin(CompanyInfo{QStringLiteral("F1"), QStringLiteral("Deneme Tekstil A.Ş."), {}, false},
                             QStringLiteral("1"), 2025);
        run();
        prompts->clear();
        // The list of parts is shared by all tests in the process. Emptying it before registering
        // keeps a part from being run twice and creating its controls twice.
        payroll::clearBordroWindowParts();
        payroll_exports::registerPayrollExportParts();
        window = std::make_unique<StandInBordroWindow>(db);
        for (const auto& part : payroll::bordroWindowParts())
            part(*window);
        // Takes the place of the desktop program: the path is noted and success reported, so
        // nothing is launched during the tests.
        setDesktopOpener([this](const QUrl& url) {
            opened << url.toLocalFile();
            return true;
        });
    }
    void TearDown() override
    {
        // The opener holds a pointer to this fixture, so it is taken out before the fixture goes
        // away.
        setDesktopOpener({});
        for (const QString& f : opened)
            QFile::remove(f);
        // The window goes first, while the parts and the shell that its controls may refer to
        // still exist.
        window.reset();
        payroll::clearBordroWindowParts();
        connections().close(Conn::OtherCompany);
        ShellFixture::TearDown();
    }
    template <class T>
    T* find(const char* name) const
    {
        T* w = window->m_tabs.findChild<T*>(QString::fromLatin1(name));
        // Reports a wrong object name by its text. The check is not fatal, because the function
        // has to return a value.
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    void click(const char* name) { find<QPushButton>(name)->click(); }

    std::unique_ptr<StandInBordroWindow> window;
    QStringList opened;
};

TEST_F(PayrollExportParts, ControlsOnTheirTabs)
{
    // True at any depth below the page, so a control inside a group box counts as being on its
    // tab.
    const auto onPage = [this](QWidget* w, payroll::BordroTab tab) { return w && window->tabPage(tab)->isAncestorOf(w); };
    EXPECT_TRUE(onPage(find<QPushButton>("carisekmeButton"), payroll::ComputationTab));
    EXPECT_TRUE(onPage(find<QPushButton>("TesvikExcelButton"), payroll::ComputationTab));
    EXPECT_TRUE(onPage(find<QPushButton>("JvXPButton7"), payroll::PostingTab));
    EXPECT_TRUE(onPage(find<QGroupBox>("JvRadioGroup1"), payroll::SpecialReportTab));
    EXPECT_EQ(find<QPushButton>("JvXPButton11")->text(), QStringLiteral("Ödemeleri Cari Hesaba Aktar (**) "));
    EXPECT_EQ(find<QComboBox>("dovizBox")->currentText(), QStringLiteral("TL"));
    for (const char* box : {"NetUcretCheck", "AvansCheck", "BESCheck", "IcraKes1Check", "IcraKes2Check"})
        EXPECT_TRUE(find<QCheckBox>(box)->isChecked()) << box;
    EXPECT_FALSE(find<QCheckBox>("digerfirmaCheck")->isChecked());
    // Typing is shut off here; the code arrives through the company list and is removed with the
    // clear button.
    EXPECT_TRUE(find<QLineEdit>("digerfirmaEdit")->isReadOnly());
    EXPECT_EQ(find<QLabel>("bayi")->text(), QStringLiteral("Ocak"));
    EXPECT_EQ(find<QLabel>("byili")->text(), QStringLiteral("2025"));
    EXPECT_TRUE(find<QRadioButton>("JvRadioGroup1Item0")->isChecked());
    EXPECT_EQ(find<QPushButton>("ozelexcleBut")->text(), QStringLiteral("Raporu Excel'e Gönder"));

    click("carisekmeButton");
    EXPECT_EQ(window->m_tabs.currentIndex(), 3);
}

TEST_F(PayrollExportParts, ButtonsAskPostAndSayDone)
{
    // Date and currency are changed from what the controls start with, so the posted rows show
    // that the controls are read at the time of the click.
    find<QDateEdit>("DateTimePicker2")->setDate(QDate(2025, 1, 31));
    find<QComboBox>("dovizBox")->setCurrentText(QStringLiteral("EURO"));
    prompts->queueAnswer(Answer::Yes);
    click("JvXPButton7");
    // The first record is the question and the last the completion message, both compared with the
    // texts the code itself uses.
    EXPECT_EQ(prompts->records().front().text, QString::fromUtf8(payroll_exports::kAskNetAccrual));
    EXPECT_EQ(prompts->lastText(), QString::fromUtf8(payroll_exports::kDoneNetAccrual));
    const auto net = cari(db, accounts::marker::NetPay);
    ASSERT_EQ(net.size(), 4u);
    EXPECT_EQ(net[0].text(QStringLiteral("para_cinsi")), QStringLiteral("EURO"));
    EXPECT_EQ(net[0].dateTime(QStringLiteral("islem_tarihi")).date(), QDate(2025, 1, 31));

    // Empties the records so that the count after the refusal below starts from zero.
    prompts->clear();
    find<QCheckBox>("AvansCheck")->setChecked(false);
    prompts->queueAnswer(Answer::No);
    click("JvXPButton11");
    EXPECT_EQ(prompts->records().size(), 1u) << "No: no completion message";
    EXPECT_TRUE(cari(db, accounts::marker::BankPayment).empty());
    // The same button again with the other answer: the refusal before it must not have blocked or
    // half done the posting.
    prompts->queueAnswer(Answer::Yes);
    click("JvXPButton11");
    EXPECT_EQ(prompts->lastText(), QString::fromUtf8(payroll_exports::kDonePayments));
    // All four persons are paid, P002 included; the advance in the fixture makes the unchecked box
    // matter, since there is something to post for it.
    EXPECT_EQ(cari(db, accounts::marker::BankPayment).size(), 4u);
    EXPECT_TRUE(cari(db, accounts::marker::PayrollAdvance).empty()) << "advance unchecked";
}

TEST_F(PayrollExportParts, CompanyPickerFillsTheTargetCompany)
{
    // The main window stub comes before the registered windows are created, and the list is
    // fetched only after createAll has built it.
    addStubMainWindow();
    shell::WindowRegistry::add(10, QStringLiteral("girisRF"), [] { return new TgirisRF; });
    shell::WindowRegistry::createAll();
    auto* list = shell::WindowRegistry::get<TgirisRF>(QStringLiteral("girisRF"));
    ASSERT_NE(list, nullptr);
    QLineEdit* edit = find<QLineEdit>("digerfirmaEdit");

    click("baskafirmasecButton");
    EXPECT_TRUE(list->isVisible());
    // The list is shared with the login, so its mode decides what choosing a company does. After
    // the choice it must be hidden and back in Login mode, or the next login would fill the
    // payroll edit instead.
    EXPECT_EQ(list->pickerMode(), shell::CompanyPickerMode::PayrollOther);
    ASSERT_TRUE(list->moveTo(QStringLiteral("F2")));
    list->JvXPButton3Click();
    EXPECT_EQ(edit->text(), QStringLiteral("F2"));
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(list->pickerMode(), shell::CompanyPickerMode::Login);

    click("baskafirmasilButton");
    EXPECT_TRUE(edit->text().isEmpty());

    // A double click on the edit opens the list too.
    window->m_tabs.setCurrentIndex(3);
    // The simulated double click needs the edit on a visible page, hence the posting tab is made
    // current and the tabs are shown first.
    window->m_tabs.show();
    QTest::mouseDClick(edit, Qt::LeftButton);
    EXPECT_EQ(list->pickerMode(), shell::CompanyPickerMode::PayrollOther);
    ASSERT_TRUE(list->moveTo(QStringLiteral("F2")));
    list->JvXPButton3Click();
    EXPECT_EQ(edit->text(), QStringLiteral("F2"));

    // Posting there: the seven lines and the name, then the posting's own question.
    find<QCheckBox>("digerfirmaCheck")->setChecked(true);
    prompts->clear();
    // Two answers for two questions; the third record is the completion message, which is why
    // three are expected below.
    prompts->queueAnswer(Answer::Yes);
    prompts->queueAnswer(Answer::Yes);
    click("JvXPButton7");
    ASSERT_EQ(prompts->records().size(), 3u);
    EXPECT_TRUE(prompts->records()[0].text.contains(QStringLiteral("KODLARI VE ADLARI BİREBİR TUTARLI OLMALIDIR!")));
    EXPECT_TRUE(prompts->records()[0].text.contains(QStringLiteral("Firma İki (F2)")));
    // The open company stays empty while F2 receives the four rows, so the checked box really
    // redirects the posting and does not duplicate it.
    EXPECT_TRUE(cari(db, accounts::marker::NetPay).empty());
    ScopedDatabase f2(companyDbPath(QStringLiteral("F2")), DbKind::Company);
    EXPECT_EQ(cari(f2.db(), accounts::marker::NetPay).size(), 4u);
}

struct BankItemCase : test::NamedCase {
    // The number at the end of the radio button's object name, counted from 0.
    int item;
    // Text for the description edit; when empty, the default description is expected where the
    // list shows one.
    const char* typed;
    int row, col;        // a cell of the list written
    const char* text;
};
class PayrollExportBankItems : public PayrollExportParts, public ::testing::WithParamInterface<BankItemCase> {};

TEST_P(PayrollExportBankItems, SendsTheChosenListToTheSpreadsheetProgram)
{
    const BankItemCase& c = GetParam();
    // The temporary byte array lives until the end of the whole statement, so the pointer passed
    // to find stays valid during the search.
    find<QRadioButton>(QStringLiteral("JvRadioGroup1Item%1").arg(c.item).toLatin1().constData())->setChecked(true);
    find<QLineEdit>("Edit1")->setText(QString::fromUtf8(c.typed));
    click("ozelexcleBut");
    // Fatal, since the path of the one opened file is used on the next line.
    ASSERT_EQ(opened.size(), 1);
    const SheetReadResult read = readFirstWorksheet(opened.front());
    ASSERT_TRUE(read.ok()) << read.error.toStdString();
    EXPECT_EQ(read.grid.cell(c.row, c.col), QString::fromUtf8(c.text));
    // The save dialog, then the workbook opens without a message.
    ASSERT_EQ(prompts->records().size(), 1u);
    EXPECT_EQ(prompts->records().front().kind, QStringLiteral("saveFile"));
}

// Data rows begin at row 5. The description is in column 7 of the wage list and column 4 of the
// IBAN list; the wage case types its own text and the IBAN case leaves it empty and gets 2025-01
// MAAŞ ÖDEMESİ.
INSTANTIATE_TEST_SUITE_P(Items, PayrollExportBankItems,
                         ::testing::Values(BankItemCase{"total", 0, "", 2, 0,
                                                        "Bordro Dönemi :Ocak/2025 Banka Ödeme Dökümü (Ücret+AGİ)"},
                                           BankItemCase{"wage", 1, "Ocak maaşları", 5, 7, "Ocak maaşları"},
                                           BankItemCase{"iban", 2, "", 5, 4, "2025-01 MAAŞ ÖDEMESİ"}),
                         test::CaseName{});

TEST_F(PayrollExportParts, IncentiveButtonWritesTheSheet)
{
    // One person under an incentive gives one data row at row 3, an empty row 4 and the totals in
    // row 5.
    setBordro(QStringLiteral("P003"), Row{{QStringLiteral("SSKkanunno"), QStringLiteral("06111")}});
    click("TesvikExcelButton");
    ASSERT_EQ(opened.size(), 1);
    const SheetReadResult read = readFirstWorksheet(opened.front());
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.grid.cell(1, 0), QStringLiteral("2025 Yılı Ocak Ayına Ait Teşvik Raporu"));
    EXPECT_EQ(read.grid.cell(3, 10), QStringLiteral("06111"));
    EXPECT_EQ(read.grid.cell(5, 3), QStringLiteral("TOPLAM TUTARLAR"));
}

TEST_F(PayrollExportParts, ReportItemsWriteTheirSheets)
{
    payroll::BordroRestriction merkez;
    merkez.workplaceChecked = true;
    merkez.workplace = QStringLiteral("Merkez");
    // A second condition beside the workplace; it does not appear in the titles but is kept or
    // cleared together with the workplace.
    merkez.retiredChecked = true;
    merkez.retired = QStringLiteral("Normal");
    window->setRestriction(merkez);
    window->m_columns = {{QStringLiteral("personel_kodu"), QStringLiteral("Kodu"), false},
                         {QStringLiteral("odenecek"), QStringLiteral("Ödenecek"), true}};
    // Each export function returns the path of the file it wrote, and this reads the saved
    // workbook back, so the checks go through the real file.
    const auto sheet = [this](const QString& file) {
        const SheetReadResult read = readFirstWorksheet(file);
        EXPECT_TRUE(read.ok()) << read.error.toStdString();
        return read.grid;
    };

    // 1 and 3 keep the restriction and name it.
    auto grid = sheet(payroll_exports::excelPayrollReport(*window));
    EXPECT_EQ(grid.cell(1, 0), QStringLiteral("2025 Yılı Ocak Ayına ait Bordro - İşyeri:Merkez"));
    // The restriction leaves two persons: they take rows 3 and 4, row 5 is empty and the totals
    // are in row 6. For all four persons they would be in row 8.
    EXPECT_EQ(grid.cell(6, 3), QStringLiteral("TOPLAM TUTARLAR"));
    grid = sheet(payroll_exports::excelDetailReport(*window));
    EXPECT_EQ(grid.cell(6, 1), QStringLiteral("TOPLAM TUTARLAR"));
    // 29 names it in the period line.
    grid = sheet(payroll_exports::excelBankDetail(*window));
    EXPECT_EQ(grid.cell(2, 0), QStringLiteral("Bordro Dönemi :Ocak/2025 - Merkez İşyeri Banka Ödeme Dökümü"));
    // Data begins at row 5 in this list, so two persons put the totals in row 8 instead of row 10.
    EXPECT_EQ(grid.cell(8, 2), QStringLiteral("TOPLAM TUTARLAR"));
    EXPECT_TRUE(window->restriction().workplaceChecked);
    // 23 unchecks the boxes first: the whole company, in the grid's columns.
    grid = sheet(payroll_exports::excelGridTransfer(*window));
    // The export changes the window's own restriction, not a copy, so it has to run after the
    // three that need the restriction in place.
    EXPECT_FALSE(window->restriction().workplaceChecked);
    EXPECT_FALSE(window->restriction().retiredChecked);
    EXPECT_EQ(window->restriction().workplace, QStringLiteral("Merkez")) << "the combo keeps its text";
    EXPECT_EQ(grid.cell(2, 0), QStringLiteral("Kodu"));
    // The fourth person in row 6 shows that nobody is filtered out any more.
    EXPECT_EQ(grid.cell(6, 0), QStringLiteral("P004"));
    EXPECT_EQ(grid.cell(8, 2), QString()) << "no third column";
    // One opened file for each of the four exports.
    EXPECT_EQ(opened.size(), 4);
}

TEST_F(PayrollExportParts, TabsAsTheyLook)
{
    // Pictures for a look by eye, written only when asked for.
    const QString dir = qEnvironmentVariable("VELMORA_GRAB_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "VELMORA_GRAB_DIR not set";
    window->m_tabs.show();
    // The three pages on which the parts place controls.
    for (int tab : {0, 3, 4}) {
        window->m_tabs.setCurrentIndex(tab);
        // Lets the layout and painting of the newly selected page finish before the picture is
        // taken.
        QApplication::processEvents();
        EXPECT_TRUE(window->m_tabs.grab().save(QDir(dir).filePath(QStringLiteral("tab%1.png").arg(tab))));
    }
    EXPECT_TRUE(payroll_exports::payrollSheet(month).save(QDir(dir).filePath(QStringLiteral("bordro.xlsx"))));
}

} // namespace
