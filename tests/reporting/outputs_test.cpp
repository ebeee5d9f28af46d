/*
 * Checks what leaves the report layer: plain text, CSV, PDF, page images, printing and the preview
 * window. Most tests build the sample report, export it or call prepare(), and compare the result
 * with values worked out from the row number in people(). Exports go to the raporlar folder under
 * the data path and are read back from disk; PDF files are turned into page texts by
 * pdfPageTexts(). Tests that expect a message put a ScopedScriptedPrompter in place before the
 * call that raises it, then look at its records.
 */
#include "common/file_io.h"
#include "common/paths.h"
#include "common/prompter.h"
#include "pdf_text.h"
#include "report_fixture.h"
#include "reporting/page_painter.h"
#include "reporting/report_preview.h"
#include "reporting/text_export.h"
#include "small_disk.h"
#include "test_support.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <iostream>

using namespace velmora;
using namespace velmora::reporting;
using namespace velmora::reporting::test;

namespace {

// Creates the folder before returning the path, so the export tests do not depend on an earlier
// test having made it.
QString outPath(const QString& name)
{
    QDir().mkpath(Paths::data(QStringLiteral("raporlar")));
    return Paths::data(QStringLiteral("raporlar/") + name);
}

// Gives an empty array when the file cannot be opened, so a missing export shows up as a failed
// content check in the caller.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(TextOutput, OneGridPerPageSeparatedByFormFeeds)
{
    auto r = sampleReport(120);
    ASSERT_TRUE(r->exportText(outPath(QStringLiteral("liste.txt"))));
    const QString text = QString::fromUtf8(readAll(outPath(QStringLiteral("liste.txt"))));
    const QStringList pages = text.split(u'\f');
    // Exactly three pieces also means that no form feed follows the last page; a trailing one
    // would give a fourth, empty piece.
    ASSERT_EQ(pages.size(), 3);
    for (int p = 0; p < 3; ++p) {
        EXPECT_EQ(pages[p].count(QStringLiteral("Sayfa %1 / 3").arg(p + 1)), 1) << p;
        EXPECT_TRUE(pages[p].contains(QStringLiteral("ADI SOYADI")));
    }
    EXPECT_TRUE(pages[0].contains(QStringLiteral("001 - Çağlar Örnek Ltd. Şti. - 2024")));
    EXPECT_TRUE(pages[2].contains(QStringLiteral("TOPLAM")));
    EXPECT_TRUE(pages[2].contains(QStringLiteral("120 Kişi")));
    // One text line per printed row: every code appears once, on its own line.
    const QStringList lines = text.split(u'\n');
    // filter() matches parts of a line. The codes are zero-padded to four digits, so P0001 cannot
    // also match the row of another person, as an unpadded P1 would match P12.
    for (const QString& code : {QStringLiteral("P0001"), QStringLiteral("P0050"), QStringLiteral("P0120")})
        EXPECT_EQ(lines.filter(code).size(), 1) << code.toStdString();
    const QString row1 = lines.filter(QStringLiteral("P0001")).value(0);
    EXPECT_TRUE(row1.contains(QStringLiteral("Şükrü1 Işık"))) << row1.toStdString();
    EXPECT_TRUE(row1.contains(QStringLiteral("1.000,00"))) << row1.toStdString();
    // The columns keep their order from left to right: the code stands before the gross pay.
    EXPECT_TRUE(row1.indexOf(QStringLiteral("P0001")) < row1.indexOf(QStringLiteral("1.000,00")));
}

TEST(TextOutput, WrapsAndAlignsInsideTheMemo)
{
    // The document is built by hand, so the expected columns follow from these rectangles alone,
    // without a template.
    RenderedDocument doc;
    RenderedPage page;
    RenderedBand band;
    RenderedItem a;
    a.rect = QRectF(0, 0, 16, 8);  // nine columns and a blank one, two lines
    a.text = QStringLiteral("bir iki üç dört");
    a.wordWrap = true;
    RenderedItem b;
    b.rect = QRectF(16, 0, 16, 4);
    b.text = QStringLiteral("42");
    b.align = Qt::AlignRight;
    band.items = {a, b};
    page.bands = {band};
    doc.pages = {page};
    // "bir iki üç" needs ten characters and only nine fit, so the line breaks after "iki". The
    // second memo covers the nine columns after the first ten, and "42" is pushed to its right
    // edge, ending in column 19: seven characters, ten blanks, two digits.
    EXPECT_EQ(toPlainText(doc), QStringLiteral("bir iki          42\nüç dört\n"));
}

TEST(CsvOutput, OneLinePerRowAndTheTotalLine)
{
    auto r = sampleReport(120);
    ASSERT_TRUE(r->exportCsv(outPath(QStringLiteral("liste.csv"))));
    const QByteArray bytes = readAll(outPath(QStringLiteral("liste.csv")));
    // The file starts with the UTF-8 byte order mark; the three bytes are cut off below so that
    // the first caption compares equal.
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    const QString csv = QString::fromUtf8(bytes.mid(3));
    QStringList lines = csv.split(QStringLiteral("\r\n"));
    // The last record ends with a line break too, so split() leaves an empty last piece. It is
    // taken off before counting 122 lines: the captions, 120 rows and the total.
    ASSERT_EQ(lines.takeLast(), QString());
    ASSERT_EQ(lines.size(), 122);
    // The column captions once, not on every page; identity numbers as plain digits.
    EXPECT_EQ(lines[0], QStringLiteral("SN;KODU;ADI SOYADI;GİRİŞ TARİHİ;TC KİMLİK NO;BRÜT ÜC.;NET ÜC."));
    EXPECT_EQ(lines[1], QStringLiteral("1;P0001;Şükrü1 Işık ;02.01.2020;12345678901;1.000,00;800,50"));
    // Each third person has a null net pay, so the line ends with its separator and an empty
    // field.
    EXPECT_EQ(lines[3], QStringLiteral("3;P0003;Şükrü3 Işık ;04.01.2020;12345678903;3.000,00;"));
    // The row numbers 1 to 120 add up to 7260, which gives a gross total of 7260 * 1000. The
    // multiples of three have no net pay and add up to 2460, leaving 4800 * 800.5 = 3842400.
    EXPECT_EQ(lines[121], QStringLiteral("TOPLAM;120 Kişi;;;7.260.000,00;3.842.400,00"));
    EXPECT_EQ(lines.filter(QStringLiteral("KODU")).size(), 1);
}

TEST(CsvOutput, EmptyListGivesTheHeaderAndTheTotalLine)
{
    auto r = sampleReport(0);
    // toCsv() returns the text without the byte order mark, which appears only in the exported
    // file.
    EXPECT_EQ(toCsv(r->prepare()), QStringLiteral("SN;KODU;ADI SOYADI;GİRİŞ TARİHİ;TC KİMLİK NO;BRÜT ÜC.;NET ÜC.\r\n"
                                                  "TOPLAM;0 Kişi;;;0,00;0,00\r\n"));
}

TEST(CsvOutput, QuotesSeparatorsQuotesAndLineBreaks)
{
    auto r = sampleReport(1);
    auto t = people(1);
    t->setValue(0, QStringLiteral("adi"), QStringLiteral("A;\"B\""));
    r->bindDataset(QStringLiteral("liste"), t);
    const QString line = toCsv(r->prepare()).split(QStringLiteral("\r\n")).value(1);
    // The separator puts the whole field in quotes, and each quote inside it is doubled: A;"B"
    // becomes "A;""B"" and so on to the closing quote.
    EXPECT_TRUE(line.startsWith(QStringLiteral("1;P0001;\"A;\"\"B\"\" Işık \";"))) << line.toStdString();
}

// A field a spreadsheet would run as a formula is written as text; numbers stay numbers.
TEST(CsvOutput, FormulaLikeTextsAreWrittenAsText)
{
    struct Case { const char* in; const char* out; };
    // A leading =, +, -, @, tab or carriage return brings in an apostrophe and quotes, unless the
    // whole field reads as a number. So -2+3 is marked but -1.234,50, +12 and -7 are not, and a=b
    // stays as it is because the sign is not in front. An empty field stays empty.
    for (const Case& c : {Case{"=cmd|' /C calc'!A0", "\"'=cmd|' /C calc'!A0\""}, Case{"+SUM(A1:A9)", "\"'+SUM(A1:A9)\""},
                          Case{"@SUM(1,2)", "\"'@SUM(1,2)\""}, Case{"-2+3", "\"'-2+3\""},
                          Case{"\tx", "\"'\tx\""}, Case{"\rx", "\"'\rx\""},
                          Case{"-1.234,50", "-1.234,50"}, Case{"+12", "+12"}, Case{"-7", "-7"}, Case{"12,5%", "12,5%"},
                          Case{"Ali", "Ali"}, Case{"a=b", "a=b"}, Case{"", ""}})
        EXPECT_EQ(csvField(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(CsvOutput, ANameStartingWithAFormulaIsWrittenAsText)
{
    auto r = sampleReport(1);
    auto t = people(1);
    t->setValue(0, QStringLiteral("adi"), QStringLiteral("=cmd|' /C calc'!A0"));
    r->bindDataset(QStringLiteral("liste"), t);
    // Runs the same rule through the whole report, to show that toCsv() applies it to values from
    // a dataset. Only the start is compared, since the surname follows in the same field.
    const QString line = toCsv(r->prepare()).split(QStringLiteral("\r\n")).value(1);
    EXPECT_TRUE(line.startsWith(QStringLiteral("1;P0001;\"'=cmd|' /C calc'!A0"))) << line.toStdString();
}

TEST(PdfOutput, ThreePagesNumberedInThePdf)
{
    auto r = sampleReport(120);
    const QString path = outPath(QStringLiteral("liste.pdf"));
    ASSERT_TRUE(r->exportPdf(path));
    const QStringList pages = pdfPageTexts(readAll(path));
    ASSERT_EQ(pages.size(), 3);
    for (int p = 0; p < 3; ++p) {
        EXPECT_TRUE(pages[p].contains(QStringLiteral("Sayfa %1 / 3").arg(p + 1))) << pages[p].right(300).toStdString();
        // Compares in both directions: the company line must be on the first page and must be
        // absent from the other two.
        EXPECT_EQ(pages[p].contains(QStringLiteral("001 - Çağlar Örnek Ltd. Şti. - 2024")), p == 0);
    }
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Şükrü1 Işık")));
    EXPECT_TRUE(pages[2].contains(QStringLiteral("Şükrü120 Işık")));
    EXPECT_TRUE(pages[2].contains(QStringLiteral("TOPLAM")));
}

TEST(PdfOutput, EmptyListIsOnePage)
{
    auto r = sampleReport(0);
    const QString path = outPath(QStringLiteral("bos.pdf"));
    ASSERT_TRUE(r->exportPdf(path));
    const QStringList pages = pdfPageTexts(readAll(path));
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("TOPLAM")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("ADI SOYADI")));
}

// An export into a folder that is not there, or that cannot be written, names the file and
// says to choose another folder; it never advises restoring a backup (that would throw away
// the company's recent work).
TEST(ReportExports, AnUnwritableFolderAsksForAnotherFolder)
{
    QTemporaryDir outside;
    // A file where a folder of the path should be: the folder cannot be there, even for the super-user.
    ASSERT_TRUE(writeFileAtomically(outside.filePath(QStringLiteral("dosya")), "x"));
    // The path goes through the plain file written above, so no directory can exist there.
    QStringList folders{outside.filePath(QStringLiteral("dosya/olmayan-klasor"))};
    // A read-only disk can only be tried where one can be mounted. Elsewhere the reason is printed
    // and the test goes on with the first folder alone.
    velmora::test::SmallDisk readOnly("1m", velmora::test::SmallDisk::Access::ReadOnly);
    if (readOnly.mounted())
        folders << readOnly.path();
    else
        std::cout << "read-only folder not tried: " << readOnly.whyNot() << '\n';
    using Export = bool (Report::*)(const QString&) const;
    // The three exports share one signature, so a table of member pointers runs each of them
    // against each folder.
    const struct {
        const char* name;
        Export write;
    } kinds[] = {{"x.pdf", &Report::exportPdf}, {"x.txt", &Report::exportText}, {"x.csv", &Report::exportCsv}};
    for (const auto& kind : kinds) {
        for (const QString& folder : std::as_const(folders)) {
            // A new prompter for each combination, so the count of one message below belongs to
            // this export alone.
            ScopedScriptedPrompter prompts;
            const QString path = QDir(folder).filePath(QString::fromLatin1(kind.name));
            auto r = sampleReport(1);
            // unique_ptr has no ->* operator, hence get() before the member pointer is applied.
            EXPECT_FALSE((r.get()->*kind.write)(path)) << path.toStdString();
            // An assertion, not an expectation, because the next line reads the first record.
            ASSERT_EQ(prompts->records().size(), 1u);
            EXPECT_EQ(prompts->records()[0].kind, QStringLiteral("error"));
            const QString said = prompts->lastText();
            // The message shows the path with the separators of the platform, so the expected text
            // is converted in the same way.
            EXPECT_TRUE(said.contains(QDir::toNativeSeparators(path))) << said.toStdString();
            EXPECT_TRUE(said.contains(QStringLiteral("başka bir klasör seçin"))) << said.toStdString();
            EXPECT_FALSE(said.contains(QStringLiteral("yedek"), Qt::CaseInsensitive)) << said.toStdString();
            EXPECT_FALSE(QFileInfo::exists(path));
        }
    }
}

TEST(PageImage, OddLinesAreGreyEvenLinesWhite)
{
    auto r = sampleReport(6);
    const RenderedDocument doc = r->prepare();
    const double dpi = 100;
    const QImage img = renderPageImage(doc, 0, dpi);
    std::vector<QRectF> rows;
    for (const auto& b : doc.pages[0].bands)
        if (b.type == BandType::MasterData)
            rows.push_back(b.rect);
    ASSERT_EQ(rows.size(), 6u);
    // A point inside the empty right part of the name column, away from text and frames.
    const double nameRight = 10 + 9 + 16 + 55 - 2;
    for (size_t i = 0; i < rows.size(); ++i) {
        // Page positions are in millimetres, so they are divided by 25.4 and multiplied by the
        // resolution: x is 88 mm, which gives pixel 346 at 100 dpi. The point lies 1 mm below the
        // top of the row.
        const QPoint px(int(nameRight / 25.4 * dpi), int((rows[i].top() + 1.0) / 25.4 * dpi));
        const QColor c = img.pixelColor(px);
        // The index starts at 0 and the printed line at 1, so an even index is an odd, grey line.
        if (i % 2 == 0)
            EXPECT_EQ(c, QColor(0xD9, 0xD9, 0xD9)) << "line " << i + 1;
        else
            EXPECT_EQ(c, QColor(Qt::white)) << "line " << i + 1;
    }
}

TEST(Printing, PrintsThePrinterRange)
{
    auto r = sampleReport(120);
    const RenderedDocument doc = r->prepare();
    QPrinter printer(QPrinter::HighResolution);
    // Printing to a PDF needs no real printer and lets the test read back what was printed.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(outPath(QStringLiteral("yazici.pdf")));
    printer.setFullPage(true);
    printer.setPageLayout(QPageLayout(QPageSize(doc.page.size), doc.page.orientation, QMarginsF()));
    // The printer counts pages from 1, so this asks for the last two of the three pages.
    printer.setFromTo(2, 3);
    ASSERT_TRUE(printDocument(doc, printer));
    const QStringList pages = pdfPageTexts(readAll(outPath(QStringLiteral("yazici.pdf"))));
    ASSERT_EQ(pages.size(), 2);
    // The first printed page keeps its number in the document: the range picks pages and does not
    // renumber them.
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Sayfa 2 / 3")));
}

TEST(Preview, TitledAndNavigable)
{
    auto r = sampleReport(120);
    ReportPreview preview(r->prepare());
    EXPECT_TRUE(preview.windowTitle().startsWith(QStringLiteral("Tenbul Rapor Önizleme")));
    EXPECT_EQ(preview.windowTitle(), QStringLiteral("Tenbul Rapor Önizleme - Personel Raporu"));
    // The controls are found by object name, so renaming one in the window breaks this test even
    // if the window still works.
    auto* next = preview.findChild<QToolButton*>(QStringLiteral("nextPageButton"));
    auto* last = preview.findChild<QToolButton*>(QStringLiteral("lastPageButton"));
    auto* spin = preview.findChild<QSpinBox*>(QStringLiteral("pageSpin"));
    auto* view = preview.findChild<QLabel*>(QStringLiteral("pageView"));
    ASSERT_TRUE(next && last && spin && view);
    for (const char* name : {"printButton", "exportButton", "closeButton", "firstPageButton", "previousPageButton"})
        EXPECT_TRUE(preview.findChild<QToolButton*>(QLatin1String(name))) << name;
    // currentPage() counts from 0 while the spin box shows numbers from 1: page 1 here is 2 in the
    // box.
    EXPECT_EQ(preview.currentPage(), 0);
    next->click();
    EXPECT_EQ(preview.currentPage(), 1);
    EXPECT_EQ(spin->value(), 2);
    last->click();
    // Pressing next on the last page must leave the preview there.
    next->click();
    EXPECT_EQ(preview.currentPage(), 2);
    spin->setValue(1);
    EXPECT_EQ(preview.currentPage(), 0);
    const int width100 = view->pixmap().width();
    preview.setZoom(2.0);
    // The pixmap width is a whole number of pixels, so the ratio may differ a little from 2.
    EXPECT_NEAR(view->pixmap().width() / double(width100), 2.0, 0.01);
    auto* zoom = preview.findChild<QComboBox*>(QStringLiteral("zoomCombo"));
    ASSERT_TRUE(zoom);
    EXPECT_EQ(zoom->itemText(zoom->count() - 1), QStringLiteral("Tüm Sayfa"));
}

TEST(Preview, FindsTheNextPageWithTheText)
{
    auto r = sampleReport(120);
    ReportPreview preview(r->prepare());
    // The search ignores case. The first page holds 49 rows and the second 50, so person 60 is on
    // the second page, index 1.
    EXPECT_TRUE(preview.findNext(QStringLiteral("şükrü60 ")));
    EXPECT_EQ(preview.currentPage(), 1);
    // From page 2 on, wrapping: "Personel" is on every page, so the search moves on.
    EXPECT_TRUE(preview.findNext(QStringLiteral("PERSONEL")));
    EXPECT_EQ(preview.currentPage(), 2);
    EXPECT_TRUE(preview.findNext(QStringLiteral("PERSONEL")));
    EXPECT_EQ(preview.currentPage(), 0);
    ScopedScriptedPrompter prompts;
    // A search without a hit leaves the page where it was and tells the user in a single message.
    EXPECT_FALSE(preview.findNext(QStringLiteral("Yok Böyle Biri")));
    EXPECT_EQ(preview.currentPage(), 0);
    ASSERT_EQ(prompts->records().size(), 1u);
    EXPECT_EQ(prompts->records()[0].kind, QStringLiteral("info"));
}

} // namespace
