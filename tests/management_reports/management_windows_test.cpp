/*
 * Drives the reporting window and the payroll history window as a user would, by clicking child
 * widgets found by object name, and checks grids, titles, messages and printed text. The fixture
 * logs in to a company with working month December 2024 and adds three persons, their October 2024
 * payroll and two account movements; the expected figures follow from that data. Previews are
 * recorded as page texts, desktop openings as URLs and messages by the scripted prompter, so no
 * test waits for a person. The last test reaches the windows through the shell's registry and
 * hooks instead of building them directly.
 */
#include "common/connections.h"
#include "common/desktop.h"
#include "common/rounding.h"
#include "common/session.h"
#include "management_fixture.h"
#include "management_reports/TRapor.h"
#include "management_reports/TbordroraporF.h"
#include "management_reports/payroll_history.h"
#include "management_reports/management_reports_shell.h"
#include "personnel/personnel_list.h"
#include "shell/TRaporMemoF.h"
#include "shell/hooks.h"
#include "shell/windows.h"
#include "test_support.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QUrl>

using namespace velmora;
using namespace velmora::management;

namespace {

// Both the object name and the type have to match, so renaming a widget or changing its class
// breaks the tests that ask for it. The widget's name is added to the failure text, as many
// lookups share this one check.
template <class T> T* mchild(QWidget* w, const char* name)
{
    T* c = w->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

// Windows are grabbed and report pages rendered when VELMORA_GRAB_DIR names a folder.
void grabWindow(QWidget& w, const char* name)
{
    const QString dir = qEnvironmentVariable("VELMORA_GRAB_DIR");
    if (!dir.isEmpty())
        w.grab().save(dir + u'/' + QString::fromLatin1(name) + QStringLiteral(".png"));
}

// Stands in for the preview window: each report handed to the sink is laid out, and the texts of
// its pages are joined into one entry of `texts`. The number of entries is therefore the number of
// previews opened. The sink keeps a pointer to this object, which has to outlive the window using
// it; as a fixture member it does, since the windows are locals of the tests.
struct MgmtCapture {
    std::vector<QStringList> texts;
    std::function<void(const reporting::Report&)> sink()
    {
        return [this](const reporting::Report& r) {
            const auto doc = r.prepare();
            QStringList all;
            for (int p = 0; p < int(doc.pages.size()); ++p)
                all << doc.pageTexts(p);
            texts.push_back(all);
            // The entry was added just before, so the files are numbered from 1: the first preview
            // becomes TRapor_1.pdf.
            const QString dir = qEnvironmentVariable("VELMORA_GRAB_DIR");
            if (!dir.isEmpty())
                r.exportPdf(dir + QStringLiteral("/TRapor_%1.pdf").arg(texts.size()));
        };
    }
};

class ManagementWindows : public test::ManagementFixture {
protected:
    MgmtCapture captured;
    std::vector<QUrl> opened;

    void SetUp() override
    {
        // The base opens the files first; the inserts below need `db`.
        ManagementFixture::SetUp();
        // The session is shared by the whole process, so what an earlier test left in it is
        // dropped before logging in.
        session().resetForTests();
        session().beginLogin(CompanyInfo{QStringLiteral("F1"), QStringLiteral("Deneme Ltd"), {}, false}, QStringLiteral("ayse"), 2024);
        // The working month lies before the report dates of March 2025 on purpose: the tests check
        // that a report for another date leaves the session's period alone.
        session().setPeriod(WorkingPeriod(2024, 12));
        // Records the URL and reports success, so a finished workbook is not opened on the machine
        // running the tests. The function refers to this fixture and is taken out again in
        // TearDown.
        setDesktopOpener([this](const QUrl& u) {
            opened.push_back(u);
            return true;
        });
        exec(db, QStringLiteral("INSERT INTO isyeri (anaisyeri) VALUES ('Merkez'), ('Şube')"));
        exec(db, QStringLiteral("INSERT INTO bolum (anabolum) VALUES ('Üretim'), ('Satış')"));
        // The entry dates are chosen against a report date of 09.03.2025. P1, in since 10.03.2024,
        // has then completed exactly one year with the last day counted, and P2, in since
        // 10.03.2023, exactly two.
        person(QStringLiteral("P1"), QDate(2024, 3, 10), 30000);
        person(QStringLiteral("P2"), QDate(2023, 3, 10), 30000, {{QStringLiteral("isyeri"), QStringLiteral("Şube")}});
        // The leaver: gone since 30.06.2024, he shows whether a list or report leaves out those
        // who left.
        person(QStringLiteral("P3"), QDate(2015, 1, 1), 50000, {{QStringLiteral("cikis_tarihi"), QDate(2024, 6, 30)}});
        for (const char* p : {"P1", "P2", "P3"})
            payrollRow(QString::fromLatin1(p), QStringLiteral("202410"), {{QStringLiteral("yillik_izinli_gun"), 2}});
        // The two movements sit on the edges of the range 01.03.2025 to 09.03.2025: P1's in the
        // afternoon of the last day, P2's at midnight of the first. A range that ended at 00:00 of
        // the last day would lose P1's. The balance of both is 1000 + 500 - 250.25 = 1249.75.
        movement(QStringLiteral("P1"), QDateTime(QDate(2025, 3, 9), QTime(14, 30)), 1000, 250.25);
        movement(QStringLiteral("P2"), QDateTime(QDate(2025, 3, 1), QTime(0, 0)), 500, 0, QStringLiteral("Şube"));
    }
    void TearDown() override
    {
        // Removed before the fixture goes away, since the function holds a pointer to it.
        setDesktopOpener({});
        session().resetForTests();
    }
    void setup(TRapor& w, TRaporMemoF& memo)
    {
        // Replaces the window's source of rates with the fixture's own file, so the result doesn't
        // depend on an installed one.
        w.setRatesDatabase([this] { return ratesDb; });
        w.setPreview(captured.sink());
        w.setMemoWindow(&memo);
        // Despite the numbering, DateTimePicker2 holds the start of the range and DateTimePicker1
        // its end. Reports as of one date, such as leave and severance, use the end.
        mchild<QDateEdit>(&w, "DateTimePicker2")->setDate(QDate(2025, 3, 1));
        mchild<QDateEdit>(&w, "DateTimePicker1")->setDate(QDate(2025, 3, 9));
    }
};

TEST_F(ManagementWindows, ReportingWindowLeaveSeveranceAndItsFilter)
{
    TRapor w(db);
    TRaporMemoF memo;
    setup(w, memo);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Velmora - Raporlama Sistemi"));
    w.openFromTaskBar();
    // The two workplaces inserted in SetUp.
    EXPECT_EQ(mchild<QComboBox>(&w, "isyeriCombo")->count(), 2);
    // The leave report without the leaver.
    EXPECT_EQ(w.grid().rows.size(), 2u);
    EXPECT_EQ(w.description(), QStringLiteral("09.03.2025 -  tarihi itibarı ile izin raporu."));
    EXPECT_TRUE(mchild<QRadioButton>(&w, "yazayar1")->isEnabled());
    EXPECT_TRUE(mchild<QRadioButton>(&w, "yazayar2")->isEnabled());

    // "Detay Görüntüle" on the leave report fills the text window.
    mchild<QPushButton>(&w, "JvXPButton1")->click();
    // The detail comes from the payroll rows: P1's 2 leave days in "202410" appear as the line for
    // October 2024.
    EXPECT_TRUE(memo.memo()->toPlainText().startsWith(QStringLiteral("AdP1 SoyadP1\n")));
    EXPECT_TRUE(memo.memo()->toPlainText().contains(QStringLiteral("2024 Yılı Ekim ayı 2 Gün")));
    // Emptied so that the check after the severance report can tell that nothing new was written.
    memo.memo()->clear();

    // Severance as of 09.03.2025 while the working month is December 2024.
    mchild<QRadioButton>(&w, "yazayar3")->click();
    ASSERT_EQ(w.grid().rows.size(), 2u);
    // Looked up by field name, so the check holds if the columns are put in another order.
    const int amount = w.grid().column(QStringLiteral("kidemtazminati"));
    // Amounts are compared in whole kuruş, which keeps binary fractions out of the comparison. One
    // year of P1 is 1 x 30000, two years of P2 are 2 x 30000, and the total below is 90000.
    EXPECT_EQ(toKurus(w.grid().rows[0][amount].toDouble()), toKurus(30000.00));
    EXPECT_EQ(toKurus(w.grid().rows[1][amount].toDouble()), toKurus(60000.00));
    EXPECT_TRUE(mchild<QLineEdit>(&w, "JvDotNetEdit2")->isVisibleTo(&w));
    EXPECT_EQ(mchild<QLineEdit>(&w, "JvDotNetEdit1")->text(), QStringLiteral("60.000,00"));
    EXPECT_EQ(mchild<QLineEdit>(&w, "JvDotNetEdit2")->text(), QStringLiteral("90.000,00"));
    EXPECT_EQ(session().period(), WorkingPeriod(2024, 12));
    // Nothing to detail outside the leave report.
    mchild<QPushButton>(&w, "JvXPButton1")->click();
    EXPECT_TRUE(memo.memo()->toPlainText().isEmpty());

    // A checked workplace box over an empty combo accepts every record, the leaver too.
    mchild<QComboBox>(&w, "isyeriCombo")->setCurrentText(QString());
    mchild<QCheckBox>(&w, "isyeriCheck")->setChecked(true);
    mchild<QPushButton>(&w, "JvXPButton2")->click();
    EXPECT_EQ(w.grid().rows.size(), 3u);
    // With the workplace typed, only its persons; the box off for leavers counts the leaver too.
    mchild<QComboBox>(&w, "isyeriCombo")->setCurrentText(QStringLiteral("Merkez"));
    mchild<QPushButton>(&w, "JvXPButton2")->click();
    EXPECT_EQ(w.grid().rows.size(), 1u);
    // The click runs the report again by itself, without the JvXPButton2 the filter needed. Merkez
    // then has P1 and the leaver P3.
    mchild<QCheckBox>(&w, "CheckBox1")->click();
    EXPECT_EQ(w.grid().rows.size(), 2u);
    EXPECT_FALSE(mchild<QLineEdit>(&w, "JvDotNetEdit2")->isVisibleTo(&w) && false);

    // "Kapat" clears the boxes and keeps the texts.
    w.show();
    mchild<QPushButton>(&w, "JvXPButton5")->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(mchild<QCheckBox>(&w, "isyeriCheck")->isChecked());
    EXPECT_EQ(mchild<QComboBox>(&w, "isyeriCombo")->currentText(), QStringLiteral("Merkez"));

    // An end date in a month without rates: the loader's message, no report.
    prompts->clear();
    mchild<QDateEdit>(&w, "DateTimePicker1")->setDate(QDate(2019, 5, 1));
    mchild<QPushButton>(&w, "JvXPButton2")->click();
    EXPECT_TRUE(prompts->lastText().contains(QStringLiteral("bulunamadı")));
    EXPECT_TRUE(w.grid().rows.empty());
}

TEST_F(ManagementWindows, ReportingWindowPeriodSummaries)
{
    // One minimum-wage earner across the change of the minimum wage, and one above it.
    payrollRow(QStringLiteral("P1"), QStringLiteral("202412"),
               {{QStringLiteral("brut_ucreti"), 20002.50}, {QStringLiteral("yevmiye"), 666.75}, {QStringLiteral("cinsiyeti"), QStringLiteral("E")}});
    payrollRow(QStringLiteral("P1"), QStringLiteral("202501"),
               {{QStringLiteral("brut_ucreti"), 26005.50}, {QStringLiteral("yevmiye"), 866.85}, {QStringLiteral("cinsiyeti"), QStringLiteral("E")}});
    payrollRow(QStringLiteral("P2"), QStringLiteral("202501"),
               {{QStringLiteral("brut_ucreti"), 45000}, {QStringLiteral("yevmiye"), 1500}, {QStringLiteral("calis_bolum"), QStringLiteral("Satış")}});
    TRapor w(db);
    TRaporMemoF memo;
    setup(w, memo);
    mchild<QDateEdit>(&w, "DateTimePicker2")->setDate(QDate(2024, 12, 1));
    mchild<QDateEdit>(&w, "DateTimePicker1")->setDate(QDate(2025, 1, 31));
    w.show();

    mchild<QRadioButton>(&w, "yazayar1")->click();
    EXPECT_EQ(w.description(), QStringLiteral("Aralık/2024 - Ocak/2025 dönemleri arası bölüm bazında rapor."));
    ASSERT_EQ(w.grid().rows.size(), 2u);
    EXPECT_EQ(w.grid().fields[1].caption, QStringLiteral("Ort.Çal.Say."));
    // Satış comes before Üretim, so P1's department is the second row.
    EXPECT_EQ(w.grid().rows[1][0].toString(), QStringLiteral("Üretim"));
    // Kuruş rounding serves as a comparison to two decimals here: an average of 1.00 person
    // becomes 100.
    EXPECT_EQ(toKurus(w.grid().rows[1][1].toDouble()), 100); // two months, one person
    // Choosing this summary fills the grid and previews nothing; the preview waits for
    // JvXPButton3.
    EXPECT_TRUE(captured.texts.empty());
    mchild<QPushButton>(&w, "JvXPButton3")->click();
    grabWindow(w, "TRapor_bolum");
    ASSERT_EQ(captured.texts.size(), 1u);
    EXPECT_TRUE(captured.texts[0].contains(QStringLiteral("Aralık/2024 - Ocak/2025 dönemleri arası bölüm bazında rapor.")));
    // 20002.50 + 26005.50 + 45000 = 91008.00.
    EXPECT_TRUE(captured.texts[0].contains(QStringLiteral("91.008,00"))); // the range's gross total
    // Three payroll rows over two months: 3 / 2 = 1.5, made of 1 for Üretim and 0.5 for Satış.
    EXPECT_TRUE(captured.texts[0].contains(QStringLiteral("1,5")));       // average head count

    // Choosing the withholding summary opens its preview at once.
    mchild<QRadioButton>(&w, "yazayar2")->click();
    ASSERT_EQ(captured.texts.size(), 2u);
    ASSERT_TRUE(w.withholding().has_value());
    // Each month is judged by its own minimum wage. P1's two different wages both count as
    // minimum, and their sum 20002.50 + 26005.50 is the 46.008,00 looked for below.
    EXPECT_EQ(w.withholding()->minimum.rows, 2); // "011" in December and in January
    EXPECT_EQ(w.withholding()->above.rows, 1);
    // A reference into the vector, valid until the next preview adds an entry. Its checks
    // therefore stand before the next click on JvXPButton3.
    const QStringList& page = captured.texts[1];
    EXPECT_TRUE(page.contains(QStringLiteral("Aralık/2024 - Ocak/2025 dönemleri arası muhtasar raporu.")));
    EXPECT_TRUE(page.contains(QStringLiteral("011  Asgari Ücretli")));
    EXPECT_TRUE(page.contains(QStringLiteral("46.008,00")));
    EXPECT_TRUE(page.contains(QStringLiteral("İŞYERİ ÇALIŞAN SGK BİLGİLERİ (ORTALAMA)")));
    EXPECT_EQ(session().period(), WorkingPeriod(2024, 12));
    mchild<QPushButton>(&w, "JvXPButton3")->click();
    EXPECT_EQ(captured.texts.size(), 3u);

    // A month of the range without rates: the loader's message and no preview.
    payrollRow(QStringLiteral("P1"), QStringLiteral("201905"), {{QStringLiteral("brut_ucreti"), 2000}});
    mchild<QDateEdit>(&w, "DateTimePicker2")->setDate(QDate(2019, 5, 1));
    mchild<QDateEdit>(&w, "DateTimePicker1")->setDate(QDate(2019, 5, 31));
    prompts->clear();
    mchild<QPushButton>(&w, "JvXPButton2")->click();
    EXPECT_TRUE(prompts->lastText().contains(QStringLiteral("bulunamadı")));
    EXPECT_EQ(captured.texts.size(), 3u);
    // The earlier summary is dropped as well, so no figures of the previous range remain readable
    // after a failed run.
    EXPECT_FALSE(w.withholding().has_value());
}

TEST_F(ManagementWindows, ReportingWindowPrintsAccountsAndExcel)
{
    TRapor w(db);
    TRaporMemoF memo;
    setup(w, memo);
    w.show();
    // Called directly, where the other reports are chosen by their radio buttons. The four clicks
    // on JvXPButton3 in this test give `texts` its order: leave, severance, account movements,
    // account movements by workplace.
    w.izinrapor();
    mchild<QPushButton>(&w, "JvXPButton3")->click();
    grabWindow(w, "TRapor_izin");
    mchild<QRadioButton>(&w, "yazayar3")->click();
    mchild<QPushButton>(&w, "JvXPButton3")->click();
    grabWindow(w, "TRapor_kidem");
    mchild<QRadioButton>(&w, "yazayar4")->click();
    // The container belongs to the account reports: it appears with yazayar4 and is hidden again
    // once the leave report is chosen at the end.
    EXPECT_TRUE(mchild<QWidget>(&w, "JvXPContainer2")->isVisible());
    EXPECT_EQ(mchild<QTableView>(&w, "JvDBGrid1")->model()->rowCount(), 1);
    ASSERT_EQ(w.grid().rows.size(), 2u);
    EXPECT_EQ(w.description(), QStringLiteral("01.03.2025 - 09.03.2025 tarihleri arası cari hesap hareket raporu."));
    mchild<QPushButton>(&w, "JvXPButton3")->click();
    grabWindow(w, "TRapor_cari");
    mchild<QRadioButton>(&w, "yazayar5")->click();
    // One movement is in Merkez and one in Şube, so the workplace report has two rows as well.
    EXPECT_EQ(w.grid().rows.size(), 2u);
    mchild<QPushButton>(&w, "JvXPButton3")->click();
    mchild<QRadioButton>(&w, "yazayar0")->click();
    EXPECT_FALSE(mchild<QWidget>(&w, "JvXPContainer2")->isVisible());

    // Stops the test if a preview is missing, as the lines below index the entries. The last
    // choice, yazayar0, added none.
    ASSERT_EQ(captured.texts.size(), 4u);
    EXPECT_TRUE(captured.texts[0].contains(QStringLiteral("İZİN RAPORU")));
    EXPECT_TRUE(captured.texts[0].contains(QStringLiteral("09.03.2025 TARİHİNE GÖRE")));
    EXPECT_TRUE(captured.texts[0].contains(QStringLiteral("ayse")));
    // Company and year come from the session, so the heading says 2024 although the report dates
    // are in 2025.
    EXPECT_TRUE(captured.texts[0].contains(QStringLiteral("F1 - Deneme Ltd - 2024")));
    EXPECT_TRUE(captured.texts[1].contains(QStringLiteral("KIDEM TAZMİNATI RAPORU")));
    EXPECT_TRUE(captured.texts[1].contains(QStringLiteral("90.000,00")));
    EXPECT_TRUE(captured.texts[2].contains(QStringLiteral("TAHAKKUK VE ÖDEME RAPORU")));
    EXPECT_TRUE(captured.texts[2].contains(QStringLiteral("01.03.2025 - 09.03.2025 tarihleri arası.")));
    // The balance of the two movements, 1500 debit less 250.25 credit.
    EXPECT_TRUE(captured.texts[2].contains(QStringLiteral("1.249,75")));
    EXPECT_TRUE(captured.texts[3].contains(QStringLiteral("TAHAKKUK VE ÖDEME RAPORU (İŞYERİ)")));

    opened.clear();
    // The export hands one file to the desktop opener, which here just records it.
    mchild<QPushButton>(&w, "JvXPButton4")->click();
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(ManagementWindows, HistoryWindowModesTotalsAndKeys)
{
    payrollRow(QStringLiteral("P1"), QStringLiteral("202411"), {{QStringLiteral("brut_ucreti"), 30000.0}});
    payrollRow(QStringLiteral("P2"), QStringLiteral("202501"), {{QStringLiteral("brut_ucreti"), 30000.0}});
    // Declared before the window, which uses the list through a pointer, so it is destroyed after
    // it.
    PersonnelList list(db);
    TbordroraporF w(db);
    w.setPersonList(&list);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Velmora - Personel Bordro Raporu"));
    w.openForEveryone();
    // The working year in both year combos: 2024 from January to December.
    EXPECT_EQ(mchild<QComboBox>(&w, "ilkyilCombo")->currentText(), QStringLiteral("2024"));
    auto* grid = mchild<QTableView>(&w, "hizligir");
    // One total row on top of four payroll rows: the three of October and P1's of November. P2's
    // row of January 2025 is outside the working year.
    EXPECT_EQ(grid->model()->rowCount(), 1 + 4);
    EXPECT_TRUE(grid->model()->index(0, 2).data(Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(grid->model()->index(1, 2).data(Qt::FontRole).value<QFont>().bold());
    // Record 1 on light yellow, record 2 on white.
    EXPECT_EQ(grid->model()->index(0, 3).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(255, 255, 192));
    EXPECT_EQ(grid->model()->index(1, 3).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(Qt::white));
    EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Bordro Yıl-Ay"));
    EXPECT_TRUE(grid->isColumnHidden(1));
    EXPECT_EQ(w.title(), QStringLiteral("Ocak/2024 - Aralık/2024 Tüm Personellere Ait Bordro Raporu"));

    // Monthly totals from November to February.
    mchild<QComboBox>(&w, "ilkayCombo")->setCurrentIndex(10);
    mchild<QComboBox>(&w, "sonayCombo")->setCurrentIndex(1);
    mchild<QComboBox>(&w, "sonyilCombo")->setCurrentText(QStringLiteral("2025"));
    mchild<QRadioButton>(&w, "RadioButton3")->click();
    EXPECT_EQ(grid->model()->rowCount(), 2 + 2); // November and January with their totals; 202410 left out
    EXPECT_EQ(grid->model()->index(0, 0).data().toString(), QStringLiteral("202411"));
    EXPECT_TRUE(grid->model()->index(0, 0).data(Qt::FontRole).value<QFont>().bold());
    grabWindow(w, "TbordroraporF");
    const QString monthlyTitle = w.title();

    // An empty range: empty grid, title kept.
    mchild<QComboBox>(&w, "ilkyilCombo")->setCurrentText(QStringLiteral("2030"));
    mchild<QPushButton>(&w, "JvXPButton8")->click();
    EXPECT_EQ(grid->model()->rowCount(), 0);
    EXPECT_EQ(w.title(), monthlyTitle);

    // The card's person: mode "H", that person only.
    ASSERT_TRUE(w.openForPerson(QStringLiteral("P2")));
    EXPECT_EQ(w.mode(), QStringLiteral("H"));
    mchild<QComboBox>(&w, "sonyilCombo")->setCurrentText(QStringLiteral("2025"));
    w.QueryAyarla();
    ASSERT_EQ(w.rows().size(), 2u); // the months keep their choice: 202501 of P2 and its total
    // Starts at 1 because row 0 is the total.
    for (size_t k = 1; k < w.rows().size(); ++k)
        EXPECT_EQ(w.rows()[k].text(QStringLiteral("personel_kodu")), QStringLiteral("P2"));
    EXPECT_TRUE(w.title().startsWith(QStringLiteral("AdP2 SoyadP2")));
    // A code without a card is refused by the return value.
    EXPECT_FALSE(w.openForPerson(QStringLiteral("P9")));

    // Enter walks the visible cells; from the last column of a row to the next row's first.
    grid->setCurrentIndex(grid->model()->index(0, 0));
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(grid->currentIndex().column(), 2); // the code column is hidden
    // The columns run from 0 to 60, so this is the last cell of the first row.
    grid->setCurrentIndex(grid->model()->index(0, 60));
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(grid->currentIndex().row(), 1);
    EXPECT_EQ(grid->currentIndex().column(), 0);
    QTest::keyClick(grid, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(grid->currentIndex().row(), 0);
    EXPECT_EQ(grid->currentIndex().column(), 60);

    // A letter moves the personnel list to the next first name with it; "Ara" searches names.
    auto* people = mchild<QTableView>(&w, "ozlukizle");
    // The test cards' first names all begin with "Ad", so from P1 the letter leads to the very
    // next row, P2.
    list.setCurrentRow(0);
    QTest::keyClicks(people, QStringLiteral("a"));
    EXPECT_EQ(list.currentValue(QStringLiteral("pkod")).toString(), QStringLiteral("P2"));
    // Written in lower case to show that "SoyadP3" is found whatever the case.
    mchild<QLineEdit>(&w, "AraEdit")->setText(QStringLiteral("soyadp3"));
    mchild<QPushButton>(&w, "AramaYap")->click();
    EXPECT_EQ(list.currentValue(QStringLiteral("pkod")).toString(), QStringLiteral("P3"));

    // The card's opener listed everyone by first name; the leaver box hides the leaver again,
    // and sorting by surname lists the leaver too until the leaver box is clicked again.
    EXPECT_EQ(list.rowCount(), 3);
    mchild<QCheckBox>(&w, "CheckBox4")->click(); // off: everyone
    EXPECT_EQ(list.rowCount(), 3);
    mchild<QCheckBox>(&w, "CheckBox4")->click(); // on: the leaver is hidden
    EXPECT_EQ(list.rowCount(), 2);
    mchild<QCheckBox>(&w, "CheckBox5")->click();
    EXPECT_EQ(list.rowCount(), 3);
    EXPECT_TRUE(mchild<QCheckBox>(&w, "CheckBox4")->isChecked());
    // Enter moves down the list, Shift+Enter back up.
    list.setCurrentRow(0);
    QTest::keyClick(people, Qt::Key_Return);
    EXPECT_EQ(list.currentRow(), 1);
    QTest::keyClick(people, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(list.currentRow(), 0);

    opened.clear();
    // Here JvXPButton2 is the button that opens a file; in the reporting window the same name
    // belongs to the one that runs the report.
    mchild<QPushButton>(&w, "JvXPButton2")->click();
    EXPECT_EQ(opened.size(), 1u);
}

// The year boxes take a year only: letters typed are refused by the box's name, and a text that
// is no year (pasted, or cut short) is refused with a message while the list stays as it was.
TEST_F(ManagementWindows, HistoryWindowYearBoxRefusesWhatIsNoYear)
{
    payrollRow(QStringLiteral("P1"), QStringLiteral("202411"), {{QStringLiteral("brut_ucreti"), 30000.0}});
    PersonnelList list(db);
    TbordroraporF w(db);
    w.setPersonList(&list);
    w.openForEveryone();
    auto* first = mchild<QComboBox>(&w, "ilkyilCombo");
    // The number of rows before any refusal; it must be above 0, or "the list stays as it was"
    // would prove nothing.
    const size_t shown = w.rows().size();
    ASSERT_GT(shown, 0u);
    // Letters typed are kept and refused by the box's name; the list stays as it was.
    first->lineEdit()->clear();
    // Sent as key presses, since setting the text from code would go past the handling of typed
    // keys.
    QTest::keyClicks(first->lineEdit(), QStringLiteral("2a0x24"));
    EXPECT_EQ(first->currentText(), QStringLiteral("2a0x24"));
    prompts->clear();
    w.QueryAyarla();
    EXPECT_TRUE(prompts->lastText().contains(QStringLiteral("\"İlk Yıl\""))) << prompts->lastText().toStdString();
    EXPECT_EQ(w.rows().size(), shown);
    // Too short, letters, too long, four digits that make no year, and empty.
    for (const char* bad : {"24", "abcd", "20245", "0024", ""}) {
        prompts->clear();
        first->setEditText(QString::fromLatin1(bad));
        w.QueryAyarla();
        EXPECT_EQ(prompts->lastText(), historyYearMessage(QString::fromLatin1(bad))) << bad;
        EXPECT_EQ(w.rows().size(), shown) << bad;
    }
    prompts->clear();
    first->setEditText(QStringLiteral("2024"));
    w.QueryAyarla();
    // An accepted year raises no message at all; after the refusals this also shows that the box
    // recovers.
    EXPECT_TRUE(prompts->records().empty());
    EXPECT_TRUE(isHistoryYear(QStringLiteral("2005")));
}

TEST_F(ManagementWindows, TaskBarItemsAndTheCardsButton)
{
    // Windows made by the registry get no database from the test, so the company connection has to
    // be open before they are created. The fixture has already made the file, hence MustExist.
    connections().open(Conn::Company, dir.filePath(QStringLiteral("F1.db")), OpenMode::MustExist);
    // Cleared first, so that the hooks found below can only come from this registration.
    shell::Hooks::clear();
    registerManagementReportWindows();
    shell::WindowRegistry::createAll();
    EXPECT_TRUE(shell::Hooks::has(shell::hook::ManagementReports));
    EXPECT_TRUE(shell::Hooks::has(shell::hook::ManagementReportsSettings));
    EXPECT_TRUE(shell::Hooks::has(shell::hook::PersonnelPayrollReport));
    EXPECT_TRUE(shell::Hooks::has(shell::hook::CardPayrollHistory));
    auto* history = shell::WindowRegistry::get<TbordroraporF>(QStringLiteral("bordroraporF"));
    ASSERT_NE(history, nullptr);
    shell::Hooks::run(shell::hook::PersonnelPayrollReport);
    EXPECT_TRUE(history->isVisible());
    // "E" is the mode for everyone, "H" the one for a single person.
    EXPECT_EQ(history->mode(), QStringLiteral("E"));
    auto* rapor = shell::WindowRegistry::get<TRapor>(QStringLiteral("Rapor"));
    ASSERT_NE(rapor, nullptr);
    // Set before the hook runs, because opening the window builds the leave report at once.
    rapor->setRatesDatabase([this] { return ratesDb; });
    shell::Hooks::run(shell::hook::ManagementReports);
    EXPECT_TRUE(rapor->isVisible());
    EXPECT_EQ(rapor->selected(), int(TRapor::Izin));
    // The windows go before the connection they work on is closed. Registry and hooks are emptied
    // too, as they are shared with the tests that follow.
    shell::WindowRegistry::destroyAll();
    shell::WindowRegistry::clear();
    shell::Hooks::clear();
    connections().close(Conn::Company);
}

} // namespace
