// The last step of every Excel export: the save dialog, the remembered folder, the amounts
// as written into the file.
#include "common/desktop.h"
#include "common/export_open.h"
#include "common/paths.h"
#include "common/prompter.h"
#include "common/rounding.h"
#include "common/xlsx_writer.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <bit>
#include <vector>
#include <gtest/gtest.h>
#include <zip.h>

namespace velmora::test {
namespace {

// The worksheet part of an .xlsx as written.
QByteArray sheetXml(const QString& path)
{
    int error = 0;
    // An .xlsx is a zip archive, so the sheet is read out of it with libzip. An archive that does
    // not open and one without this part both give an empty array, which a caller must check
    // before it trusts that some text is absent.
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!z)
        return {};
    QByteArray out;
    if (zip_file_t* f = zip_fopen(z, "xl/worksheets/sheet1.xml", 0)) {
        char buffer[4096];
        zip_int64_t n = 0;
        // zip_fread gives 0 at the end of the part and -1 on an error, and either one ends the
        // loop.
        while ((n = zip_fread(f, buffer, sizeof buffer)) > 0)
            out.append(buffer, int(n));
        zip_fclose(f);
    }
    zip_close(z);
    return out;
}

// Gives each test a fresh temporary folder and an opener that only notes the URL, so a finished
// export starts no program on the machine running the tests.
class ExcelExport : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QList<QUrl> opened;
    void SetUp() override
    {
        // Without this, a folder remembered by an earlier test would be proposed in place of the
        // documents folder.
        QFile::remove(Paths::data(QStringLiteral("ExcelAktar.ini")));
        // The lambda holds the fixture's own pointer, so TearDown has to replace it before the
        // fixture is destroyed.
        setDesktopOpener([this](const QUrl& u) {
            opened << u;
            return true;
        });
    }
    void TearDown() override { setDesktopOpener({}); }
};

TEST_F(ExcelExport, SaveDialogStartsInTheDocumentsFolderThenInTheLastFolderUsed)
{
    XlsxWriter book;
    book.setText(0, 0, QStringLiteral("Personel"));
    ScopedScriptedPrompter p;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    ASSERT_FALSE(documents.isEmpty());
    // The name has no suffix on purpose: "Ocak/liste" has to come out as "Ocak/liste.xlsx". Its
    // folder is made beforehand because an export does not create it.
    const QString chosen = dir.filePath(QStringLiteral("Ocak/liste"));
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("Ocak"))));
    // The answer must be queued before openWorkbook, which asks for the path during the call.
    p->queueSavePath(chosen);
    const QString written = openWorkbook(book, QStringLiteral("Personel Listesi"));
    ASSERT_EQ(p->records().front().kind, QStringLiteral("saveFile"));
    EXPECT_EQ(p->records().front().text, QDir(documents).filePath(QStringLiteral("Personel Listesi.xlsx")));
    EXPECT_EQ(written, chosen + QStringLiteral(".xlsx"));
    EXPECT_TRUE(QFile::exists(written));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.front().toLocalFile(), written); // opened as before
    EXPECT_EQ(p->lastText(), QString::fromUtf8(kMsgReportDone));

    // The next export starts where the last one was written; a cancelled dialog writes nothing.
    p->clear();
    // An empty optional stands for the user cancelling the dialog.
    p->queueSavePath(std::nullopt);
    EXPECT_TRUE(openWorkbook(book, QStringLiteral("Bordro/Ocak")).isEmpty());
    // The slash in the title becomes a dash, so "Bordro/Ocak" is one file name and not a file in a
    // subfolder. The folder Ocak in this path comes from the previous save.
    EXPECT_EQ(p->records().front().text, dir.filePath(QStringLiteral("Ocak/Bordro-Ocak.xlsx")));
    // The single record is the dialog itself, so no message follows a cancel. The one opened URL
    // checked next is still that of the first export.
    EXPECT_EQ(p->records().size(), 1u);
    EXPECT_EQ(opened.size(), 1);
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("Ocak"))).entryList(QDir::Files).size(), 1);
}

TEST_F(ExcelExport, AmountsAreWrittenRoundedToTheirDecimals)
{
    XlsxWriter book;
    book.setNumber(0, 0, 5186.900000000001, XlsxStyle{false, 0, kXlsxMoneyFormat});
    // With no style given, four decimals are kept, which is enough to bring 846.8000000000001 back
    // to 846.8.
    book.setNumber(1, 0, 846.8000000000001);
    // A percent cell holds the fraction: 0.185 shows as 18.50%, so two decimals on screen need
    // four in the value.
    book.setNumber(2, 0, 0.18500000000000003, XlsxStyle{false, 0, QStringLiteral("0.00%")});
    // The result stored beside the formula is rounded like a plain number, here to 6033.7.
    book.setFormula(3, 0, QStringLiteral("=A1+A2"), 6033.700000000001, XlsxStyle{false, 0, kXlsxMoneyFormat});
    const QString path = dir.filePath(QStringLiteral("tutar.xlsx"));
    ASSERT_TRUE(book.save(path));
    const QByteArray xml = sheetXml(path);
    ASSERT_FALSE(xml.isEmpty());
    for (const char* noise : {"5186.900000000001", "846.8000000000001", "0.18500000000000003", "6033.700000000001"})
        EXPECT_FALSE(xml.contains(noise)) << noise;
    for (const char* value : {"<v>5186.9</v>", "<v>846.8</v>", "<v>0.185</v>", "<v>6033.7</v>"})
        EXPECT_TRUE(xml.contains(value)) << value << "\n" << xml.toStdString();
    // Only the binary rest goes: the decimals the format shows stay.
    EXPECT_EQ(XlsxWriter::writtenNumber(1234.561, kXlsxMoneyFormat), 1234.56);
    // Without a format the fourth decimal survives, while the money format above cuts 1234.561 to
    // 1234.56.
    EXPECT_EQ(XlsxWriter::writtenNumber(12.3456, QString()), 12.3456);
}

// The number written for a cell is the double of its rounded decimal text, bit for bit, for
// every number format's decimals, large and small amounts, halves and negative zeros.
TEST(XlsxNumbers, WrittenNumberIsTheDoubleOfItsRoundedText)
{
    // The decimals expected are not always the zeros in the format. "0" and the empty format keep
    // four, a percent format keeps two more than it shows, and a format with a negative section
    // counts the decimals of one section only.
    const struct {
        QString format;
        int decimals;
    } formats[] = {{QStringLiteral("0"), 4},         {QStringLiteral("0.0"), 1},   {kXlsxMoneyFormat, 2},
                   {QStringLiteral("0.000"), 3},     {QString(), 4},               {QStringLiteral("0.00%"), 4},
                   {QStringLiteral("#,##0.00;[Red]-#,##0.00"), 2}, {QStringLiteral("0.000000"), 6}};
    // Halves such as 1.005 and 2.675 have no exact double and lie slightly below the half, so a
    // plain multiply and round can go either way on them.
    std::vector<double> values{0.0, -0.0, 0.005, -0.005, 0.015, 1.005, 2.675, -2.675, 5186.900000000001, 846.8000000000001,
                               0.18500000000000003, 1e-9, -1e-9, 123456789.125, -98765432.105, 999999999.995, 1e11, 4.5e12,
                               -7.25e13, 1e300, 12.3456, 0.1 + 0.2};
    // A fixed seed gives the same values on each run, so a failure can be repeated. The unsigned
    // product wraps at 64 bits, which is well defined.
    quint64 seed = 12345;
    for (int i = 0; i < 20000; ++i) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        // Whole hundredths from 0.00 to 999999.99.
        const double whole = double((seed >> 20) % 100000000) / 100.0;
        // From -1000 to 1000 billionths, so at most a millionth either way: the kind of rest that
        // sums of amounts leave behind.
        const double noise = double(int((seed >> 8) % 2001) - 1000) * 1e-9;
        values.push_back((seed & 1 ? -1 : 1) * (whole + noise));
        // Four-decimal values up to 99999999.9999, which include halves for the two-decimal
        // formats, such as 12.3450.
        values.push_back(double((seed >> 11) % 1000000000000ULL) / 10000.0);
    }
    for (const auto& [format, decimals] : formats) {
        for (const double v : values) {
            const double text = QString::number(roundTo(v, decimals), 'f', decimals).toDouble();
            const double written = XlsxWriter::writtenNumber(v, format);
            // Comparing the bits tells 0.0 from -0.0, which == calls equal. The 17 digits in the
            // message identify the double exactly.
            EXPECT_EQ(std::bit_cast<quint64>(written), std::bit_cast<quint64>(text))
                << format.toStdString() << " " << QString::number(v, 'g', 17).toStdString();
        }
    }
}

// Cells set in any order and set again read back as last set, and the file holds them row by
// row, left to right.
TEST(XlsxCells, AnyOrderAndOverwrites)
{
    QTemporaryDir dir;
    XlsxWriter book;
    // Rows and columns count from zero, so (2, 3) is D3. B3 goes from number to text and A6 from
    // text to number, so both changes of kind are covered.
    book.setText(2, 3, QStringLiteral("D3"));
    book.setNumber(2, 1, 7.5);
    book.setText(0, 0, QStringLiteral("A1"));
    book.setText(2, 1, QStringLiteral("B3"));
    book.setNumber(2, 2, 1.25);
    book.setText(5, 0, QStringLiteral("A6"));
    book.setNumber(5, 0, 3);
    EXPECT_EQ(book.lastRow(), 5);
    EXPECT_EQ(book.textAt(2, 1), QStringLiteral("B3"));
    // textAt shows a number with two decimals, whereas the file checked below holds the bare 3.
    EXPECT_EQ(book.textAt(5, 0), QStringLiteral("3.00"));
    // Null is the answer for a cell never set, be it in an empty row, left of a row's first cell
    // or past the last row.
    EXPECT_EQ(book.cell(1, 0), nullptr);
    EXPECT_EQ(book.cell(2, 0), nullptr);
    EXPECT_EQ(book.cell(9, 9), nullptr);
    // Both ends of the range are included: C3 and D3 turn bold, and B3 just left of them does not.
    book.styleRange(2, 2, 2, 3, XlsxStyle{true, 0, {}});
    EXPECT_FALSE(book.cell(2, 1)->style.bold);
    EXPECT_TRUE(book.cell(2, 2)->style.bold);
    EXPECT_TRUE(book.cell(2, 3)->style.bold);
    const QString path = dir.filePath(QStringLiteral("sira.xlsx"));
    ASSERT_TRUE(book.save(path));
    const QByteArray xml = sheetXml(path);
    const qsizetype a1 = xml.indexOf("r=\"A1\""), b3 = xml.indexOf("r=\"B3\""), c3 = xml.indexOf("r=\"C3\""),
                    d3 = xml.indexOf("r=\"D3\""), a6 = xml.indexOf("r=\"A6\"");
    // indexOf gives -1 for a missing cell. A1 is checked against that, and the rising order rules
    // it out for the others.
    EXPECT_TRUE(a1 >= 0 && a1 < b3 && b3 < c3 && c3 < d3 && d3 < a6) << xml.toStdString();
    EXPECT_TRUE(xml.contains("<c r=\"A6\"><v>3</v></c>")) << xml.toStdString();

    // A cell before A1 has no place in the file: the workbook is refused, as the library refuses it.
    book.setText(-1, 0, QStringLiteral("x"));
    QString error;
    // One bad cell refuses the whole workbook, although the others are valid, and no partial file
    // is left behind.
    EXPECT_FALSE(book.save(dir.filePath(QStringLiteral("disari.xlsx")), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("disari.xlsx"))));
}

} // namespace
} // namespace velmora::test
