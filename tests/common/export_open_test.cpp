// The last step of every Excel export: the save dialog, the remembered folder, the amounts
// as written into the file.
#include "common/desktop.h"
#include "common/export_open.h"
#include "common/paths.h"
#include "common/prompter.h"
#include "common/xlsx_writer.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>
#include <zip.h>

namespace velmora::test {
namespace {

// The worksheet part of an .xlsx as written.
QByteArray sheetXml(const QString& path)
{
    int error = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!z)
        return {};
    QByteArray out;
    if (zip_file_t* f = zip_fopen(z, "xl/worksheets/sheet1.xml", 0)) {
        char buffer[4096];
        zip_int64_t n = 0;
        while ((n = zip_fread(f, buffer, sizeof buffer)) > 0)
            out.append(buffer, int(n));
        zip_fclose(f);
    }
    zip_close(z);
    return out;
}

class ExcelExport : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QList<QUrl> opened;
    void SetUp() override
    {
        QFile::remove(Paths::data(QStringLiteral("ExcelAktar.ini")));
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
    const QString chosen = dir.filePath(QStringLiteral("Ocak/liste"));
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("Ocak"))));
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
    p->queueSavePath(std::nullopt);
    EXPECT_TRUE(openWorkbook(book, QStringLiteral("Bordro/Ocak")).isEmpty());
    EXPECT_EQ(p->records().front().text, dir.filePath(QStringLiteral("Ocak/Bordro-Ocak.xlsx")));
    EXPECT_EQ(p->records().size(), 1u);
    EXPECT_EQ(opened.size(), 1);
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("Ocak"))).entryList(QDir::Files).size(), 1);
}

TEST_F(ExcelExport, AmountsAreWrittenRoundedToTheirDecimals)
{
    XlsxWriter book;
    book.setNumber(0, 0, 5186.900000000001, XlsxStyle{false, 0, kXlsxMoneyFormat});
    book.setNumber(1, 0, 846.8000000000001);
    book.setNumber(2, 0, 0.18500000000000003, XlsxStyle{false, 0, QStringLiteral("0.00%")});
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
    EXPECT_EQ(XlsxWriter::writtenNumber(12.3456, QString()), 12.3456);
}

} // namespace
} // namespace velmora::test
