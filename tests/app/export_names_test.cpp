// An export is named after what it holds: the months of its rows (one month, a year, a range),
// with the company's code, not the working month when its content is of other months.
#include "accounts/perscari_table.h"
#include "common/connections.h"
#include "common/file_io.h"
#include "common/paths.h"
#include "common/prompter.h"
#include "common/row_store.h"
#include "common/session.h"
#include "management_reports/TbordroraporF.h"
#include "reporting/report.h"
#include "reporting/report_preview.h"
#include "shell/windows.h"

#include "assembled_program.h"
#include <QApplication>
#include <QComboBox>
#include <QRadioButton>
#include <QDir>
#include <QTemporaryDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cerrno>
#include <gtest/gtest.h>

namespace velmora::test {
namespace {

class ExportNames : public ProgramWalk {
protected:
    void SetUp() override
    {
        startLoggedInto(QStringLiteral("A"));
        session().setPeriod(WorkingPeriod(2024, 2)); // the working month: February
        RowStore(connections().db(Conn::Company), QStringLiteral("pers"))
            .insert(Row{{QStringLiteral("pkod"), QStringLiteral("P1")}, {QStringLiteral("perno"), 1},
                        {QStringLiteral("adi"), QStringLiteral("Ali")}, {QStringLiteral("soyadi"), QStringLiteral("Veli")},
                        {QStringLiteral("giris_tarihi"), QDate(2020, 1, 1)}});
    }
    void payrollRow(const QString& month)
    {
        RowStore(connections().db(Conn::Company), QStringLiteral("bordro"))
            .insert(Row{{QStringLiteral("bordroyil"), month.left(4).toInt()}, {QStringLiteral("bordro_ay"), month},
                        {QStringLiteral("personel_kodu"), QStringLiteral("P1")}, {QStringLiteral("personel_adi"), QStringLiteral("Ali")},
                        {QStringLiteral("personel_soyadi"), QStringLiteral("Veli")}, {QStringLiteral("brut_ucreti"), 30000.0}});
    }
    void movement(const QString& month)
    {
        RowStore(connections().db(Conn::Company), accounts::perscariTable())
            .insert(Row{{accounts::cari::code, QStringLiteral("P1")}, {accounts::cari::name, QStringLiteral("Ali Veli")},
                        {accounts::cari::month, month}, {accounts::cari::year, month.left(4).toInt()},
                        {accounts::cari::date, QDateTime(QDate(month.left(4).toInt(), month.mid(4).toInt(), 10), QTime(0, 0))},
                        {accounts::cari::debit, 100.0}, {accounts::cari::description, QStringLiteral("Avans")}});
    }
    // The name the save dialog of the press proposes (the dialog cancelled).
    QString proposedBy(QWidget* w, const char* button)
    {
        prompts->clear();
        prompts->queueSavePath(std::nullopt);
        auto* b = w->findChild<QPushButton*>(QString::fromLatin1(button));
        EXPECT_NE(b, nullptr) << button;
        if (!b)
            return {};
        QTest::mouseClick(b, Qt::LeftButton);
        for (const auto& r : prompts->records())
            if (r.kind == u"saveFile")
                return QFileInfo(r.text).fileName();
        return {};
    }
};

TEST_F(ExportNames, APayrollReportOfAYearIsNamedAfterTheYear)
{
    payrollRow(QStringLiteral("202401"));
    payrollRow(QStringLiteral("202412"));
    // Opened as its task-bar item opens it: the working year from January to December.
    auto* w = shell::WindowRegistry::getPrepared<management::TbordroraporF>(QStringLiteral("bordroraporF"));
    ASSERT_NE(w, nullptr);
    w->openForEveryone();
    ASSERT_EQ(w->rows().size(), 1u + 2u) << "the person with the two months";
    EXPECT_EQ(proposedBy(w, "JvXPButton2"), QStringLiteral("Personel Bordro Raporu A 2024.xlsx"));
}

TEST_F(ExportNames, AccountMovementsAreNamedAfterTheirMonths)
{
    QWidget* w = shell::WindowRegistry::prepared(QStringLiteral("caritumuF"));
    ASSERT_NE(w, nullptr);
    w->show();
    // One movement of January: the month it is of.
    movement(QStringLiteral("202401"));
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("BitBtn3")), Qt::LeftButton); // "Göster"
    EXPECT_EQ(proposedBy(w, "BitBtn5"), QStringLiteral("Cari Hareketler A 2024-01.xlsx"));
    // January and March: the range.
    movement(QStringLiteral("202403"));
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("BitBtn3")), Qt::LeftButton);
    EXPECT_EQ(proposedBy(w, "BitBtn5"), QStringLiteral("Cari Hareketler A 2024-01_2024-03.xlsx"));
}

// The print preview's PDF file, through its print dialog or its export, is proposed by the rule
// of every save dialog: the report's name with the company and the month, in the folder save
// dialogs open on, never in the home folder under the preview's own title.
TEST_F(ExportNames, ThePrintPreviewsPdfIsNamedAfterTheReportTheCompanyAndTheMonth)
{
    auto report = reporting::Report::open(QStringLiteral("TBordroFor"), QStringLiteral("frReport2"));
    ASSERT_TRUE(report);
    reporting::ReportPreview preview(report->prepare());
    ASSERT_EQ(preview.windowTitle(), QStringLiteral("Tenbul Rapor Önizleme - Aylık Bordro Raporu"));
    const QString expected = QStringLiteral("Aylık Bordro Raporu A 2024-02.pdf");
    const QString folder = QFileInfo(saveDialogStart(QStringLiteral("x"))).absolutePath();
    ASSERT_NE(QDir::cleanPath(folder), QDir::cleanPath(QDir::homePath()));

    // "Dışa Aktar" > "PDF Dosyası".
    prompts->clear();
    prompts->queueSavePath(std::nullopt);
    auto* exportButton = preview.findChild<QToolButton*>(QStringLiteral("exportButton"));
    ASSERT_NE(exportButton, nullptr);
    ASSERT_NE(exportButton->menu(), nullptr);
    for (QAction* a : exportButton->menu()->actions())
        if (a->text() == u"PDF Dosyası")
            a->trigger();
    QString exported;
    for (const auto& r : prompts->records())
        if (r.kind == u"saveFile")
            exported = r.text;
    EXPECT_EQ(QFileInfo(exported).fileName(), expected);
    EXPECT_EQ(QFileInfo(exported).absolutePath(), folder);

    // "Yazdır": without a printer its PDF file is the output, proposed the same way.
    if (!QPrinterInfo::availablePrinters().isEmpty())
        GTEST_SKIP() << "a printer is set up here: the dialog proposes the printer";
    prompts->queueSavePath(std::nullopt);
    QTest::mouseClick(preview.findChild<QToolButton*>(QStringLiteral("printButton")), Qt::LeftButton);
    QString proposed;
    for (const auto& r : prompts->records())
        if (r.kind == u"saveFile")
            proposed = r.text;
    EXPECT_EQ(QFileInfo(proposed).fileName(), expected) << proposed.toStdString();
    EXPECT_EQ(QFileInfo(proposed).absolutePath(), folder) << proposed.toStdString();
}

// The PDF of a print without a printer, and the preview's export of one, are proposed in the
// folder the clerk last saved a report into (his company's folder), also after the program was
// started again on the same data; a workbook saved since moves it (one memory for the reports of
// the office), and a folder that cannot be remembered is told as a workbook's is.
TEST_F(ExportNames, APdfIsProposedInTheFolderOfTheLastReportSavedAlsoAfterARestart)
{
    if (!QPrinterInfo::availablePrinters().isEmpty())
        GTEST_SKIP() << "a printer is set up here: the dialog proposes the printer";
    QTemporaryDir clerk;
    const QDir companyA(clerk.filePath(QStringLiteral("Firmalar/A Ltd"))), companyB(clerk.filePath(QStringLiteral("Firmalar/B Ltd")));
    ASSERT_TRUE(QDir().mkpath(companyA.path()) && QDir().mkpath(companyB.path()));
    const QString name = QStringLiteral("Aylık Bordro Raporu A 2024-02.pdf");
    // The file the preview's "Yazdır" or "Dışa Aktar" > "PDF Dosyası" proposes, answered with
    // `chosen` (cancelled when none), and what the prompter said besides.
    QStringList said;
    const auto pdfOfPreview = [&](bool print, const std::optional<QString>& chosen) {
        auto report = reporting::Report::open(QStringLiteral("TBordroFor"), QStringLiteral("frReport2"));
        EXPECT_TRUE(report);
        if (!report)
            return QString();
        reporting::ReportPreview preview(report->prepare());
        prompts->clear();
        prompts->queueSavePath(chosen);
        if (print) {
            QTest::mouseClick(preview.findChild<QToolButton*>(QStringLiteral("printButton")), Qt::LeftButton);
        } else {
            for (QAction* a : preview.findChild<QToolButton*>(QStringLiteral("exportButton"))->menu()->actions())
                if (a->text() == u"PDF Dosyası")
                    a->trigger();
        }
        QString proposed;
        said.clear();
        for (const auto& r : prompts->records()) {
            if (r.kind == u"saveFile")
                proposed = r.text;
            else
                said << r.text;
        }
        return proposed;
    };

    // The first PDF: proposed in the documents folder, saved into the company's folder.
    EXPECT_EQ(QFileInfo(pdfOfPreview(true, companyA.filePath(QStringLiteral("Şubat bordrosu")))).absolutePath().toStdString(),
              QFileInfo(saveDialogStart(QStringLiteral("x"))).absolutePath().toStdString());
    ASSERT_TRUE(QFileInfo::exists(companyA.filePath(QStringLiteral("Şubat bordrosu.pdf"))));
    EXPECT_TRUE(said.isEmpty()) << said.join(u'|').toStdString();

    // The program started again on the same data: the next PDF, printed or exported, is
    // proposed in that folder.
    takeProgramApart();
    session().resetForTests();
    startAssembledProgram(home.path());
    ASSERT_FALSE(HasFatalFailure());
    logInto(QStringLiteral("A"));
    session().setPeriod(WorkingPeriod(2024, 2));
    EXPECT_EQ(pdfOfPreview(true, std::nullopt).toStdString(), companyA.filePath(name).toStdString());
    EXPECT_EQ(pdfOfPreview(false, std::nullopt).toStdString(), companyA.filePath(name).toStdString());

    // A workbook saved into B's folder since: the next PDF is proposed there.
    payrollRow(QStringLiteral("202402"));
    auto* w = shell::WindowRegistry::getPrepared<management::TbordroraporF>(QStringLiteral("bordroraporF"));
    ASSERT_NE(w, nullptr);
    w->openForEveryone();
    prompts->clear();
    prompts->queueSavePath(companyB.filePath(QStringLiteral("bordro")));
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("JvXPButton2")), Qt::LeftButton);
    ASSERT_TRUE(QFileInfo::exists(companyB.filePath(QStringLiteral("bordro.xlsx"))));
    EXPECT_EQ(pdfOfPreview(true, std::nullopt).toStdString(), companyB.filePath(name).toStdString());

    // The folder cannot be remembered (a full disk): the PDF is written, and the clerk is told
    // which file could not keep the folder and why.
    failFileWritesForTests(QStringLiteral("ExcelAktar.ini"), WriteStep::Write, ENOSPC);
    pdfOfPreview(false, companyA.filePath(QStringLiteral("Mart")));
    failFileWritesForTests({});
    EXPECT_TRUE(QFileInfo::exists(companyA.filePath(QStringLiteral("Mart.pdf"))));
    const QString told = said.join(u'\n');
    EXPECT_TRUE(told.startsWith(QStringLiteral("PDF dosyası yazıldı, ama klasörü"))) << told.toStdString();
    EXPECT_TRUE(told.contains(QDir::toNativeSeparators(Paths::data(QStringLiteral("ExcelAktar.ini"))))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("Diskte yeterli yer yok"))) << told.toStdString();
    EXPECT_EQ(pdfOfPreview(true, std::nullopt).toStdString(), companyB.filePath(name).toStdString()) << "the folder kept is the one before";
}

// A list whose content the window's own boxes choose is named after those boxes, not the working
// month: the account balances of the year box (and of the month picked in the month box), the
// attendance totals from January to the month, the reporting system's account movements
// between its two dates.
TEST_F(ExportNames, ListsChosenByTheirBoxesAreNamedAfterTheBoxes)
{
    movement(QStringLiteral("202401"));
    // The file a press proposes: through the prompter, or a preview's print dialog.
    const auto proposed = [this](QWidget* w, const char* button) {
        walkable.proposedFiles.clear();
        QString name = proposedBy(w, button);
        if (name.isEmpty() && !walkable.proposedFiles.isEmpty())
            name = QFileInfo(walkable.proposedFiles.value(0)).fileName();
        walkable.proposedFiles.clear();
        walkable.proposedContents.clear();
        return name;
    };

    QWidget* accounts = shell::WindowRegistry::prepared(QStringLiteral("perscariF"));
    ASSERT_NE(accounts, nullptr);
    accounts->show();
    auto* month = accounts->findChild<QComboBox*>(QStringLiteral("ComboBox3"));
    ASSERT_NE(month, nullptr);
    ASSERT_EQ(month->currentText(), QStringLiteral("Hepsi"));
    EXPECT_EQ(proposed(accounts, "STRG1Yaz"), QStringLiteral("Personel Hesap Bakiyeleri A 2024.pdf"));
    EXPECT_EQ(proposed(accounts, "excelBut"), QStringLiteral("Cari Bakiyeler A 2024.xlsx"));
    // January picked in the month box, as a clerk does with the arrow key.
    month->setFocus();
    QTest::keyClick(month, Qt::Key_Down);
    ASSERT_EQ(month->currentText(), QStringLiteral("202401"));
    EXPECT_EQ(proposed(accounts, "excelBut"), QStringLiteral("Cari Bakiyeler A 2024-01.xlsx"));
    accounts->hide();

    QWidget* sheet = shell::WindowRegistry::prepared(QStringLiteral("aylikpunajF"));
    ASSERT_NE(sheet, nullptr);
    sheet->show();
    QTest::mouseClick(sheet->findChild<QPushButton*>(QStringLiteral("raporBut")), Qt::LeftButton); // "Saat-Gün Toplamları"
    auto* totals = sheet->findChild<QWidget*>(QStringLiteral("aylikpunajRF"));
    ASSERT_NE(totals, nullptr);
    EXPECT_EQ(proposed(totals, "JvXPButton3"), QStringLiteral("PuantajToplam A 2024-01_2024-02.xlsx"));
    totals->hide();
    sheet->hide();

    QWidget* system = shell::WindowRegistry::prepared(QStringLiteral("Rapor"));
    ASSERT_NE(system, nullptr);
    system->show();
    QTest::mouseClick(system->findChild<QRadioButton*>(QStringLiteral("yazayar4")), Qt::LeftButton); // the account movements
    QTest::mouseClick(system->findChild<QPushButton*>(QStringLiteral("JvXPButton2")), Qt::LeftButton); // "Raporu Hazırla"
    const QDate today = QDate::currentDate();
    EXPECT_EQ(proposed(system, "JvXPButton4"),
              QStringLiteral("Raporlama Sistemi A %1_%2.xlsx")
                  .arg(today.addDays(-365).toString(QStringLiteral("yyyy-MM-dd")), today.toString(QStringLiteral("yyyy-MM-dd"))));
    system->hide();
}

// The period a name carries, by the months a file holds.
TEST(ContentPeriod, OneMonthAYearOrARange)
{
    const struct {
        QList<WorkingPeriod> months;
        const char* text;
    } cases[] = {
        {{}, ""},
        {{WorkingPeriod(2024, 6)}, "2024-06"},
        {{WorkingPeriod(2024, 6), WorkingPeriod(2024, 6)}, "2024-06"},
        {{WorkingPeriod(2024, 12), WorkingPeriod(2024, 1), WorkingPeriod(2024, 5)}, "2024"},
        {{WorkingPeriod(2024, 1), WorkingPeriod(2024, 3)}, "2024-01_2024-03"},
        {{WorkingPeriod(2023, 11), WorkingPeriod(2024, 2)}, "2023-11_2024-02"},
        {{WorkingPeriod(2023, 1), WorkingPeriod(2024, 12)}, "2023-01_2024-12"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(contentPeriodText(c.months), QString::fromLatin1(c.text)) << c.text;
}

// The period a name carries, by what a pair of date boxes or year boxes chose.
TEST(ContentPeriod, TheDaysOrTheYearsOfTheBoxes)
{
    const struct {
        QDate first, last;
        const char* text;
    } days[] = {
        {QDate(2024, 3, 1), QDate(2024, 3, 31), "2024-03"},
        {QDate(2024, 1, 1), QDate(2024, 12, 31), "2024"},
        {QDate(2024, 1, 1), QDate(2024, 3, 31), "2024-01_2024-03"},
        {QDate(2024, 3, 5), QDate(2024, 3, 5), "2024-03-05"},
        {QDate(2024, 3, 5), QDate(2024, 4, 4), "2024-03-05_2024-04-04"},
        {QDate(2024, 4, 4), QDate(2024, 3, 5), "2024-03-05_2024-04-04"},
        {QDate(2024, 2, 1), QDate(2024, 2, 29), "2024-02"},
        {QDate(), QDate(2024, 2, 29), ""},
    };
    for (const auto& c : days)
        EXPECT_EQ(dateRangePeriodText(c.first, c.last), QString::fromLatin1(c.text)) << c.text;
    EXPECT_EQ(yearRangePeriodText(2024, 2024), QStringLiteral("2024"));
    EXPECT_EQ(yearRangePeriodText(2011, 2024), QStringLiteral("2011_2024"));
    EXPECT_EQ(yearRangePeriodText(0, 2024), QString());
}

} // namespace
} // namespace velmora::test
