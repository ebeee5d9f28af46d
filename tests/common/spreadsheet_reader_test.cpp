/*
 * Reads workbooks through readFirstWorksheet and compares the resulting grid of cell texts, its
 * extent and its error with fixed expectations. Good input comes from the fixtures and from
 * XlsxWriter; bad input is made by cutting, repacking or randomly damaging those same files. The
 * number and date formatting is also tested on its own, from values to Turkish-style texts. The
 * last test builds an oversized workbook and has a second process of this program read it, because
 * memory growth can only be measured in a process that has done little else.
 */
#include "common/spreadsheet_reader.h"
#include "common/xlsx_writer.h"

#include "second_process.h"
#include "test_support.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <random>
#include <sys/resource.h>
#include <zip.h>

using namespace velmora;

namespace {

// COMMON_TEST_DIR has to be a string literal, since it is joined to the rest at compile time.
QString fixture(const char* name) { return QStringLiteral(COMMON_TEST_DIR "/fixtures/") + QString::fromUtf8(name); }

// Returns a value, so it can only use EXPECT: a file that fails to open is reported and gives
// empty bytes.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

// The file object is destroyed on return, which flushes and closes it before the caller reads the
// path.
QString writeBytes(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

// ------------------------------------------------------------ cell texts of the fixtures

struct CellCase : ::velmora::test::NamedCase {
    // Row and column count from zero, so 4, 5 is cell F5.
    const char* file;
    int row;
    int col;
    const char* text;
};

class FixtureCells : public ::testing::TestWithParam<CellCase> {};

TEST_P(FixtureCells, ReadAsTurkishExcelGivesThem)
{
    const CellCase& c = GetParam();
    const SheetReadResult r = readFirstWorksheet(fixture(c.file));
    // Ends the case with the reader's own message before the grid is looked at.
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.grid.cell(c.row, c.col).toStdString(), std::string(c.text)) << c.name;
}

// hand.xlsx: the first sheet in workbook order is the second part (its relationship is listed
// second with an absolute target); shared, rich and inline strings, merged A3:B3, an empty row 4.
INSTANTIATE_TEST_SUITE_P(Workbooks, FixtureCells, ::testing::Values(
    CellCase{"shared_string", "hand.xlsx", 0, 0, "Adı"},
    CellCase{"rich_text_without_phonetic_run", "hand.xlsx", 0, 1, "Soyadı"},
    CellCase{"inline_string", "hand.xlsx", 0, 2, "TC Kimlik No"},
    CellCase{"inline_rich_text", "hand.xlsx", 0, 3, "Brüt"},
    CellCase{"identity_number_whole", "hand.xlsx", 1, 2, "12345678901"},
    CellCase{"decimal_comma", "hand.xlsx", 1, 3, "17002,5"},
    CellCase{"date_serial_45323", "hand.xlsx", 1, 4, "01.02.2024"},
    CellCase{"merged_first_cell", "hand.xlsx", 2, 0, "Birleşik & ortak"},
    CellCase{"merged_other_cell_empty", "hand.xlsx", 2, 1, ""},
    CellCase{"formula_cached_number", "hand.xlsx", 2, 2, "34005"},
    CellCase{"formula_cached_text", "hand.xlsx", 2, 3, "metin"},
    CellCase{"date_with_time", "hand.xlsx", 2, 4, "01.02.2024 12:00:00"},
    CellCase{"quoted_d_is_no_date", "hand.xlsx", 2, 5, "1234,5"},
    CellCase{"empty_row", "hand.xlsx", 3, 0, ""},
    CellCase{"fifteen_digits", "hand.xlsx", 4, 0, "0,3"},
    CellCase{"exponent_from_1e15", "hand.xlsx", 4, 1, "1E+15"},
    CellCase{"negative", "hand.xlsx", 4, 2, "-3,25"},
    CellCase{"last_used_cell", "hand.xlsx", 4, 5, "son"},
    CellCase{"date_1904", "hand1904.xlsx", 1, 4, "01.02.2024"},
    CellCase{"date_time_1904", "hand1904.xlsx", 2, 4, "01.02.2024 12:00:00"},
    CellCase{"xls_text", "hand.xls", 0, 0, "Adı"},
    CellCase{"xls_rich_text", "hand.xls", 0, 1, "Soyadı"},
    CellCase{"xls_identity_number", "hand.xls", 1, 2, "12345678901"},
    CellCase{"xls_decimal_comma", "hand.xls", 1, 3, "17002,5"},
    CellCase{"xls_date", "hand.xls", 1, 4, "01.02.2024"},
    CellCase{"xls_merged_first_cell", "hand.xls", 2, 0, "Birleşik & ortak"},
    // FreeXL gives no result for a formula record of a BIFF file: such a cell reads empty.
    CellCase{"xls_formula_gives_no_result", "hand.xls", 2, 2, ""},
    CellCase{"xls_date_with_time", "hand.xls", 2, 4, "01.02.2024 12:00:00"},
    CellCase{"xls_fifteen_digits", "hand.xls", 4, 0, "0,3"},
    CellCase{"xls_last_used_cell", "hand.xls", 4, 5, "son"}),
    velmora::test::CaseName{});

TEST(SpreadsheetReader, UsedExtentEndsAtTheLastCellHoldingAValue)
{
    for (const char* file : {"hand.xlsx", "hand.xls"}) {
        const SheetReadResult r = readFirstWorksheet(fixture(file));
        ASSERT_TRUE(r.ok()) << file << r.error.toStdString();
        // The last value stands in F5, hence five rows and six columns. The empty fourth row lies
        // inside the extent and is counted.
        EXPECT_EQ(r.grid.rowCount(), 5) << file;
        EXPECT_EQ(r.grid.columnCount(), 6) << file;
        EXPECT_EQ(r.grid.rowsLeftOut, 0) << file;
        EXPECT_TRUE(r.grid.cutWarning().isEmpty()) << file;
    }
}

// ------------------------------------------------------------ the program's own workbooks

TEST(SpreadsheetReader, ReadsWhatXlsxWriterWrote)
{
    QTemporaryDir dir;
    XlsxWriter w;
    w.setText(0, 0, QStringLiteral("Çağrı Işık"));
    // The money format leaves no trace in the text read back: it is 17002,5, without grouping or a
    // second decimal.
    w.setNumber(0, 1, 17002.5, {false, 0, kXlsxMoneyFormat});
    w.setDate(0, 2, QDate(2024, 2, 1));
    // The formula is stored together with its result, and that result is what the reader gives as
    // the cell's text.
    w.setFormula(2, 1, QStringLiteral("=SUM(B1:B1)"), 17002.5);
    w.setNumber(2, 3, 12345678901.0);
    const QString path = dir.filePath(QStringLiteral("w.xlsx"));
    ASSERT_TRUE(w.save(path));
    const SheetReadResult r = readFirstWorksheet(path);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.grid.cell(0, 0), QStringLiteral("Çağrı Işık"));
    EXPECT_EQ(r.grid.cell(0, 1), QStringLiteral("17002,5"));
    EXPECT_EQ(r.grid.cell(0, 2), QStringLiteral("01.02.2024"));
    EXPECT_EQ(r.grid.cell(2, 1), QStringLiteral("17002,5"));
    EXPECT_EQ(r.grid.cell(2, 3), QStringLiteral("12345678901"));
    // Nothing was written to the second row, but the extent runs to the last used cell, D3.
    EXPECT_EQ(r.grid.rowCount(), 3);
    EXPECT_EQ(r.grid.columnCount(), 4);
}

TEST(SpreadsheetReader, RowsPastTheLimitAreCountedAndReported)
{
    QTemporaryDir dir;
    XlsxWriter w;
    // Each value is its row index plus one, so the last row kept, index 6499, must read 6500.
    for (int r = 0; r < 6503; ++r)
        w.setNumber(r, 0, r + 1);
    const QString path = dir.filePath(QStringLiteral("long.xlsx"));
    ASSERT_TRUE(w.save(path));
    const SheetReadResult r = readFirstWorksheet(path);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.grid.rowCount(), 6500);
    // The rows of the sheet before the cut: 6503 used less 6500 kept leaves 3 out. Being cut is a
    // warning, and the read itself still succeeds.
    EXPECT_EQ(r.grid.usedRows, 6503);
    EXPECT_EQ(r.grid.rowsLeftOut, 3);
    EXPECT_EQ(r.grid.cell(6499, 0), QStringLiteral("6500"));
    EXPECT_EQ(r.grid.cutWarning(), QStringLiteral("Sayfada 6500 satırdan fazla veri var; yalnızca ilk 6500 satır alındı."));
}

// ------------------------------------------------------------ files that are no workbook

QByteArray zipOf(const std::vector<std::pair<std::string, QByteArray>>& parts, const QString& path)
{
    int err = 0;
    // Truncating discards an archive left at the same path, so only the given parts end up in it.
    zip_t* z = zip_open(path.toLocal8Bit().constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    EXPECT_NE(z, nullptr);
    for (const auto& [name, data] : parts) {
        // The last argument 0 leaves the bytes with the caller. libzip reads them when the archive
        // is closed, so the parts must stay alive and unchanged until then.
        zip_source_t* s = zip_source_buffer(z, data.constData(), zip_uint64_t(data.size()), 0);
        zip_file_add(z, name.c_str(), s, ZIP_FL_OVERWRITE);
    }
    // The archive is written only at this point, so write errors show here and the file can be
    // read back only afterwards.
    EXPECT_EQ(zip_close(z), 0);
    return bytesOf(path);
}

TEST(SpreadsheetReader, UnreadableFilesGiveAMessage)
{
    QTemporaryDir dir;
    // A ZIP archive keeps its directory at the end, so half of the file has lost it.
    const QByteArray good = bytesOf(fixture("hand.xlsx"));
    // Only the file on disk is wanted; the returned bytes are ignored.
    zipOf({{"notlar.txt", "bir metin"}}, dir.filePath(QStringLiteral("other.zip")));
    const struct {
        const char* name;
        QString path;
    } cases[] = {
        {"zip_without_workbook", dir.filePath(QStringLiteral("other.zip"))},
        {"cut_off_xlsx", writeBytes(dir, QStringLiteral("cut.xlsx"), good.left(good.size() / 2))},
        {"cut_off_xls", writeBytes(dir, QStringLiteral("cut.xls"), bytesOf(fixture("hand.xls")).left(3000))},
        {"plain_text", writeBytes(dir, QStringLiteral("a.xlsx"), "Adı;Soyadı\n")},
        {"empty_file", writeBytes(dir, QStringLiteral("e.xls"), QByteArray())},
        {"missing_file", dir.filePath(QStringLiteral("yok.xlsx"))},
    };
    for (const auto& c : cases) {
        const SheetReadResult r = readFirstWorksheet(c.path);
        EXPECT_FALSE(r.ok()) << c.name;
        // A failed read must not hand over rows it had gathered before the error.
        EXPECT_EQ(r.grid.rowCount(), 0) << c.name;
    }
}

TEST(SpreadsheetReader, DocumentTypeDeclarationIsRefused)
{
    const SheetReadResult r = readFirstWorksheet(fixture("dtd.xlsx"));
    // The exact message is compared, so a refusal for some other reason does not pass.
    EXPECT_EQ(r.error, QStringLiteral("Çalışma kitabında DTD ya da varlık tanımı var; güvenlik gereği okunmadı."));
}

TEST(SpreadsheetReader, PartsAndFilesOverTheirLimitsAreRefused)
{
    // Each limit is lowered in an object of its own, the others staying at their defaults, so a
    // refusal can only come from that limit.
    SheetLimits small;
    small.maxPartBytes = 1000; // the sheet part unpacks to more
    EXPECT_FALSE(readFirstWorksheet(fixture("hand.xlsx"), small).ok());
    SheetLimits tiny;
    tiny.maxFileBytes = 100;
    EXPECT_FALSE(readFirstWorksheet(fixture("hand.xls"), tiny).ok());
    SheetLimits narrow;
    // Five columns reach from A to E, and column F has index 5. The sheet is refused as a whole,
    // not cut as surplus rows are.
    narrow.maxColumns = 5; // F5 holds a value
    EXPECT_FALSE(readFirstWorksheet(fixture("hand.xlsx"), narrow).ok());
    // The same workbook reads well with the default limits, so the refusals above are not the
    // fixture's doing.
    EXPECT_TRUE(readFirstWorksheet(fixture("hand.xlsx")).ok());
}

TEST(SpreadsheetReader, ExternalFirstSheetIsNotFollowed)
{
    QTemporaryDir dir;
    // The package of hand.xlsx with its workbook relationships pointing outside.
    int err = 0;
    zip_t* src = zip_open(fixture("hand.xlsx").toLocal8Bit().constData(), ZIP_RDONLY, &err);
    ASSERT_NE(src, nullptr);
    std::vector<std::pair<std::string, QByteArray>> parts;
    for (zip_int64_t i = 0; i < zip_get_num_entries(src, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(src, zip_uint64_t(i), 0, &st);
        // The buffer takes the unpacked size from the archive's directory, since zip_fread fills
        // memory the caller provides.
        QByteArray data(qsizetype(st.size), '\0');
        zip_file_t* f = zip_fopen_index(src, zip_uint64_t(i), 0);
        zip_fread(f, data.data(), st.size);
        zip_fclose(f);
        // Only this part is changed. If the target text in the fixture ever differs, the
        // replacement does nothing, the sheet is read normally and the message check below fails,
        // so the test cannot pass by accident.
        if (std::string(st.name) == "xl/_rels/workbook.xml.rels")
            data.replace("Target=\"/xl/worksheets/sheet1.xml\"", "Target=\"file:///etc/passwd\" TargetMode=\"External\"");
        parts.emplace_back(st.name, data);
    }
    // The archive was only read, so it is closed without writing anything. The names and bytes
    // were already copied into parts.
    zip_discard(src);
    const QString path = dir.filePath(QStringLiteral("ext.xlsx"));
    zipOf(parts, path);
    const SheetReadResult r = readFirstWorksheet(path);
    EXPECT_EQ(r.error, QStringLiteral("Çalışma kitabının ilk sayfası dış bir bağlantıya işaret ediyor; bağlantı izlenmedi."));
}

// ------------------------------------------------------------ number and date texts

struct NumberCase : ::velmora::test::NamedCase {
    double value;
    const char* text;
};

class NumberTexts : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberTexts, AsExcelShowsThem)
{
    EXPECT_EQ(excelNumberText(GetParam().value).toStdString(), std::string(GetParam().text)) << GetParam().name;
}

// The sum of 0.1 and 0.2 is stored as 0.30000000000000004; rounded to fifteen significant digits
// it reads 0,3. Whole numbers keep all their digits up to 999999999999999, and from 1e15 on the
// exponent form takes over. Negative zero loses its sign.
INSTANTIATE_TEST_SUITE_P(General, NumberTexts, ::testing::Values(
    NumberCase{"decimal", 17002.5, "17002,5"},
    NumberCase{"identity", 12345678901.0, "12345678901"},
    NumberCase{"fifteen_significant", 0.1 + 0.2, "0,3"},
    NumberCase{"below_1e15_whole", 999999999999999.0, "999999999999999"},
    NumberCase{"from_1e15_exponent", 1e15, "1E+15"},
    NumberCase{"zero", 0.0, "0"},
    NumberCase{"negative_zero", -0.0, "0"},
    NumberCase{"negative", -3.25, "-3,25"}),
    velmora::test::CaseName{});

struct DateCase : ::velmora::test::NamedCase {
    // Whole days since the start of the date system; the fraction is the time of day, so .5 is
    // noon.
    double serial;
    bool date1904;
    bool withTime;
    const char* text;
};

class DateTexts : public ::testing::TestWithParam<DateCase> {};

TEST_P(DateTexts, FromSerials)
{
    const DateCase& c = GetParam();
    EXPECT_EQ(excelDateText(c.serial, c.date1904, true, c.withTime).toStdString(), std::string(c.text)) << c.name;
}

// The 1900 system counts a 29 February 1900 that never existed, so serial 60 needs a text no real
// date can give, and 61 is 1 March. The 1904 system starts at 0 and runs 1462 days behind: 45323
// and 43861 are the same day. A fraction of .999999999 is 86399.9999 seconds, which rounds to a
// full day and must carry into the date.
INSTANTIATE_TEST_SUITE_P(Systems, DateTexts, ::testing::Values(
    DateCase{"first_day_1900", 1, false, false, "01.01.1900"},
    DateCase{"before_false_leap_day", 59, false, false, "28.02.1900"},
    DateCase{"false_leap_day", 60, false, false, "29.02.1900"},
    DateCase{"after_false_leap_day", 61, false, false, "01.03.1900"},
    DateCase{"february_2024", 45323, false, false, "01.02.2024"},
    DateCase{"noon", 45323.5, false, true, "01.02.2024 12:00:00"},
    DateCase{"second_rounds_to_next_day", 45323.999999999, false, true, "02.02.2024 00:00:00"},
    DateCase{"first_day_1904", 0, true, false, "01.01.1904"},
    DateCase{"february_2024_1904", 43861, true, false, "01.02.2024"}),
    velmora::test::CaseName{});

// ------------------------------------------------------------ mutated workbooks

// Flips, cuts and repeats bytes of every fixture, both of the file and of each unpacked
// part (packed again so the damage reaches the XML reader); reading must never crash.
TEST(SpreadsheetReaderFuzz, MutatedFixturesNeverCrash)
{
    QTemporaryDir dir;
    // A fixed seed repeats the same damage on each run, so a failure can be reproduced.
    std::mt19937 rng(20240201);
    auto mutate = [&rng](QByteArray data) {
        // With no bytes, the remainders below would divide by zero.
        if (data.isEmpty())
            return data;
        const int kind = int(rng() % 4);
        const int at = int(rng() % data.size());
        if (kind == 0) {
            // The limit is drawn again for each round, which gives between one and eight
            // overwritten bytes.
            for (int k = 0; k < 1 + int(rng() % 8); ++k)
                data[int(rng() % data.size())] = char(rng() % 256);
        } else if (kind == 1) {
            // The cut lies before the last byte at the latest, so something is lost each time and
            // the result may be empty.
            data.truncate(at);
        } else if (kind == 2) {
            // Copies up to 63 bytes from one place to another; mid() stops at the end of the data
            // by itself.
            data.insert(at, data.mid(int(rng() % data.size()), int(rng() % 64)));
        } else {
            // Fragments aimed at the XML reader: broken markup, a row one past Excel's last, an
            // index far beyond the shared strings, a document type, an undeclared entity and a
            // negative style.
            const char* tokens[] = {"<", ">", "\"", "r=\"XFD1048577\"", "t=\"s\"", "<v>99999</v>", "<!DOCTYPE x>", "&x;", "s=\"-1\""};
            data.insert(at, tokens[rng() % std::size(tokens)]);
        }
        return data;
    };
    int reads = 0;
    for (const char* name : {"hand.xlsx", "hand1904.xlsx", "hand.xls", "dtd.xlsx"}) {
        const QByteArray original = bytesOf(fixture(name));
        // Damaged copies keep their extension, so each is offered under the name of its own
        // format.
        const QString ext = QString::fromUtf8(name).section(QLatin1Char('.'), -1);
        for (int i = 0; i < 150; ++i) {
            // Damages the packed file as a whole. In an .xlsx this often breaks the archive
            // itself, which is why the parts are damaged separately further down.
            const QString path = writeBytes(dir, QStringLiteral("m%1.%2").arg(i).arg(ext), mutate(original));
            (void)readFirstWorksheet(path);
            ++reads;
        }
        // An .xls file is not a ZIP archive and has no parts to unpack.
        if (ext != QLatin1String("xlsx"))
            continue;
        int err = 0;
        zip_t* src = zip_open(fixture(name).toLocal8Bit().constData(), ZIP_RDONLY, &err);
        ASSERT_NE(src, nullptr);
        std::vector<std::pair<std::string, QByteArray>> parts;
        for (zip_int64_t i = 0; i < zip_get_num_entries(src, 0); ++i) {
            zip_stat_t st;
            zip_stat_index(src, zip_uint64_t(i), 0, &st);
            QByteArray data(qsizetype(st.size), '\0');
            zip_file_t* f = zip_fopen_index(src, zip_uint64_t(i), 0);
            zip_fread(f, data.data(), st.size);
            zip_fclose(f);
            parts.emplace_back(st.name, data);
        }
        zip_discard(src);
        for (int i = 0; i < 300; ++i) {
            // Starts from the intact parts each time, so damage does not pile up and the other
            // parts stay readable around the one that is changed.
            auto damaged = parts;
            auto& part = damaged[rng() % damaged.size()];
            part.second = mutate(part.second);
            const QString path = dir.filePath(QStringLiteral("p%1.xlsx").arg(i));
            zipOf(damaged, path);
            (void)readFirstWorksheet(path);
            ++reads;
        }
    }
    // Four fixtures read 150 times and three read 300 times more make 1500. The check notices when
    // a loop has stopped doing its work.
    EXPECT_GT(reads, 1000);
}

} // namespace

// ------------------------------------------------------------ a hostile workbook

// Run as the second process: reads the workbook it is given and says how far its memory grew.
TEST(HostileWorkbookChild, ReadsAndTellsItsMemory)
{
    // In a normal run this test steps aside. The figure below is a peak that never falls, so
    // memory used by earlier tests would hide the growth.
    if (!velmora::test::SecondProcess::isChild())
        GTEST_SKIP() << "runs only as the second process of the hostile workbook test";
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    const SheetReadResult r = readFirstWorksheet(qEnvironmentVariable("VELMORA_CHILD_WORKBOOK"));
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    // The parent finds this line by its leading words and reads the number up to the line end, so
    // the wording must match on both sides. On Linux ru_maxrss is in kilobytes, and dividing by
    // 1024 gives megabytes.
    std::printf("VELMORA_CHILD grew %ld\n", long((after.ru_maxrss - before.ru_maxrss) / 1024));
    std::printf("VELMORA_CHILD %s\n", r.ok() ? "read" : "refused");
    std::fflush(stdout);
}

// A small file whose sheet part unpacks to hundreds of megabytes is refused without the
// reader's memory growing past what any workbook may take.
TEST(SpreadsheetReader, AHostileWorkbookIsRefusedWithinItsMemory)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bomba.xlsx"));
    // Starts from a good workbook, so that the one replaced part is all that is wrong with it.
    ASSERT_TRUE(QFile::copy(fixture("hand.xlsx"), path));
    {
        // Spaces are legal between XML elements and pack extremely well. The buffer must outlive
        // zip_close, which reads it, and the block frees it before the second process starts.
        const QByteArray blanks(300 * 1024 * 1024, ' ');
        int err = 0;
        zip_t* z = zip_open(path.toLocal8Bit().constData(), 0, &err);
        ASSERT_NE(z, nullptr);
        zip_source_t* s = zip_source_buffer(z, blanks.constData(), zip_uint64_t(blanks.size()), 0);
        // Replaces the part that holds the first sheet in workbook order; any other part might
        // never be unpacked.
        ASSERT_GE(zip_file_add(z, "xl/worksheets/sheet1.xml", s, ZIP_FL_OVERWRITE), 0);
        ASSERT_EQ(zip_close(z), 0);
    }
    // Makes sure the file really is small on disk although one part unpacks to 300 megabytes.
    ASSERT_LT(QFileInfo(path).size(), 2 * 1024 * 1024);
    QProcessEnvironment env;
    env.insert(QStringLiteral("VELMORA_CHILD_WORKBOOK"), path);
    // Suite and test name must match the child test above exactly, or the second process would not
    // run it.
    velmora::test::SecondProcess child("HostileWorkbookChild.ReadsAndTellsItsMemory", env);
    ASSERT_TRUE(child.finishedWell(120000)) << child.output().toStdString();
    const QByteArray out = child.output();
    EXPECT_TRUE(out.contains("VELMORA_CHILD refused")) << out.toStdString();
    const int at = out.indexOf("VELMORA_CHILD grew ");
    ASSERT_GE(at, 0) << out.toStdString();
    // 19 is the length of the marker text including its last space, so the slice holds just the
    // number.
    const long grewMb = out.mid(at + 19, out.indexOf('\n', at) - at - 19).trimmed().toLong();
    // Half of the 300 megabytes in the sheet part: a reader that unpacked it completely before
    // refusing would exceed this.
    EXPECT_LT(grewMb, 150) << "megabytes taken while reading a hostile workbook";
}
