/*
 * Builds small workbooks, reads them back through readImportSheet and lets transferToSheet copy
 * their numbers into a one-person monthly grid, whose cells are then compared as text. An empty
 * string from transferToSheet means the transfer was done; otherwise the string is the refusal
 * shown to the user. The workbooks lie in a temporary folder of the test that makes them, so the
 * tests share no files. The settings start from ImportSettings::defaults() and change only the
 * edits a test is about, so a changed default can move several expectations at once. The last test
 * covers the settings file, without any grid.
 */
#include "common/xlsx_writer.h"
#include "attendance/sheet_recalc.h"
#include "timekeeping/attendance_import.h"
#include "test_support.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace velmora::test {
namespace {

using attendance::SheetGrid;
using timekeeping::ImportSettings;
using timekeeping::ImportSheet;
namespace acol = attendance::col;

// A workbook of person rows: code, name, then the numbers of columns 3 .. given.
QString importBook(const QTemporaryDir& dir, const std::vector<std::pair<QStringList, std::vector<double>>>& rows, const char* name = "in.xlsx")
{
    // Writer rows and columns count from 0, so the first number lands in index 2, the third column
    // of the workbook. A name list shorter than two entries is allowed: QStringList::value gives
    // an empty string for a missing index.
    XlsxWriter w;
    for (int r = 0; r < int(rows.size()); ++r) {
        w.setText(r, 0, rows[size_t(r)].first.value(0));
        w.setText(r, 1, rows[size_t(r)].first.value(1));
        for (int c = 0; c < int(rows[size_t(r)].second.size()); ++c)
            w.setNumber(r, 2 + c, rows[size_t(r)].second[size_t(c)]);
    }
    const QString path = dir.filePath(QString::fromLatin1(name));
    // EXPECT and not ASSERT, because a fatal GoogleTest assertion can only stand in a function
    // returning void. After a failed save the caller still gets the path and goes on.
    EXPECT_TRUE(w.save(path));
    return path;
}

// Reads a workbook that has to be readable. An error fails the test with its text, yet the sheet
// is returned all the same, so later expectations may fail as a consequence; look at the first
// failure.
ImportSheet readSheet(const QString& path)
{
    QString error;
    ImportSheet s = timekeeping::readImportSheet(path, &error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    return s;
}

// The monthly sheet with one person of a 31-day month: 31 paid days so far.
SheetGrid monthlyOf(const char* code, const char* name, int total = 31, int missing = 0)
{
    // The code and the name must match the workbook row, since the transfer finds the person by
    // one of them. A missing count of 0 is stored as an empty cell and not as "0", which is also
    // what the tests expect of a full month.
    SheetGrid g;
    g.reset(1);
    g.calendarDays = 31;
    g.setText(0, acol::Kod, QString::fromUtf8(code));
    g.setText(0, acol::Ad, QString::fromUtf8(name));
    g.setText(0, acol::AylikGun, QStringLiteral("31N"));
    g.setText(0, acol::ToplamGun, QString::number(total));
    g.setText(0, acol::EksikGun, missing ? QString::number(missing) : QString());
    // A marker value: a transfer that has no business with this column must leave the 3 standing.
    g.setText(0, acol::NormalMesai, QStringLiteral("3"));
    return g;
}

// Limits the transfer to the workbook rows up to `last`, counted from 1; the first row stays at
// its default. Without the limit the default of 999 applies.
ImportSettings rowsOneToLast(int last)
{
    ImportSettings s = ImportSettings::defaults();
    s.edits[QStringLiteral("bitsatirE")] = QString::number(last);
    return s;
}

TEST(AttendanceImport, UsedRangeAndTheRowCut)
{
    QTemporaryDir dir;
    XlsxWriter w;
    w.setText(249, 9, QStringLiteral("x")); // J250
    ASSERT_TRUE(w.save(dir.filePath(QStringLiteral("j250.xlsx"))));
    const ImportSheet s = readSheet(dir.filePath(QStringLiteral("j250.xlsx")));
    // The used range is larger than the data: with J250 as the only cell, the grid has 250 + 3
    // rows and 10 + 2 columns, and the proposed last row is 250 + 1.
    EXPECT_EQ(s.gridRows(), 253);
    EXPECT_EQ(s.gridColumns(), 12);
    EXPECT_EQ(s.lastRow(), 251);

    // 10000 filled rows lie well past the cut, so the last row stops at 6500 instead of following
    // the data.
    XlsxWriter big;
    for (int r = 0; r < 10000; ++r)
        big.setNumber(r, 0, r);
    ASSERT_TRUE(big.save(dir.filePath(QStringLiteral("big.xlsx"))));
    EXPECT_EQ(readSheet(dir.filePath(QStringLiteral("big.xlsx"))).lastRow(), 6500);
}

TEST(AttendanceImport, ByDaysWithAndWithoutMissingDays)
{
    QTemporaryDir dir;
    const ImportSheet s = readSheet(importBook(dir, {{{QStringLiteral("P1"), QStringLiteral("Ali Veli")}, {18, 8, 1, 0, 0}}}));
    SheetGrid g = monthlyOf("P1", "Ali Veli");
    EXPECT_TRUE(timekeeping::transferToSheet(s, rowsOneToLast(1), g).isEmpty());
    // 27 days listed of a month of 31 leave 4 missing; a whole month paid monthly pays 30 less them.
    EXPECT_EQ(g.text(0, acol::ToplamGun), QStringLiteral("26"));
    // The missing days also bring a reason code, although the grid had none before the transfer.
    EXPECT_EQ(g.text(0, acol::EksikGun), QStringLiteral("4"));
    EXPECT_EQ(g.text(0, acol::EksikNeden), QStringLiteral("07"));
    EXPECT_EQ(g.text(0, acol::AydakiGun), QStringLiteral("30"));
    // The sheet's own recalculation runs over the imported cells and must reach the same 26 days;
    // otherwise the pay would change as soon as somebody edits the row.
    attendance::recalcSheet(g);
    EXPECT_EQ(g.text(0, acol::ToplamGun), QStringLiteral("26")) << "the sheet pays other days than the import";
    EXPECT_EQ(g.text(0, acol::NormalMesai), QStringLiteral("3")) << "a column the mode does not name keeps its text";

    const ImportSheet full = readSheet(importBook(dir, {{{QStringLiteral("P1"), QStringLiteral("Ali Veli")}, {20, 8, 1, 0, 1}}}, "full.xlsx"));
    SheetGrid h = monthlyOf("P1", "Ali Veli", 30);
    // A reason left from an earlier state has to go when no day is missing any more, so the grid
    // starts with one to prove that it is cleared.
    h.setText(0, acol::EksikNeden, QStringLiteral("01"));
    timekeeping::transferToSheet(full, rowsOneToLast(1), h);
    EXPECT_EQ(h.text(0, acol::ToplamGun), QStringLiteral("30"));
    EXPECT_TRUE(h.text(0, acol::EksikGun).isEmpty());
    EXPECT_TRUE(h.text(0, acol::EksikNeden).isEmpty());
}

TEST(AttendanceImport, ByHoursAtTheDailyHoursHalvesToEven)
{
    QTemporaryDir dir;
    const ImportSheet s = readSheet(importBook(dir, {{{QStringLiteral("P1"), QStringLiteral("Ali Veli")}, {150, 33.75, 0, 0, 0, 2.3, 0}}}));
    ImportSettings settings = rowsOneToLast(1);
    settings.byHours = true;
    SheetGrid g = monthlyOf("P1", "Ali Veli", 30);
    g.calendarDays = 30;
    g.setText(0, acol::AylikGun, QStringLiteral("30N"));
    EXPECT_TRUE(timekeeping::transferToSheet(s, settings, g).isEmpty());
    EXPECT_EQ(g.text(0, acol::NormalGun), QStringLiteral("20"));
    EXPECT_EQ(g.text(0, acol::TatilGun), QStringLiteral("4"));
    EXPECT_EQ(g.text(0, acol::NormalMesai), QStringLiteral("2,3"));
    EXPECT_TRUE(g.text(0, acol::TatilMesai).isEmpty());

    // Without daily hours there is nothing to divide by, so the transfer is refused before it
    // writes a day count into the grid.
    settings.edits[QStringLiteral("calismasaatiE")] = QString();
    SheetGrid untouched = monthlyOf("P1", "Ali Veli");
    EXPECT_EQ(timekeeping::transferToSheet(s, settings, untouched), QString::fromUtf8(timekeeping::kMsgImportNoDailyHours));
    EXPECT_EQ(untouched.text(0, acol::NormalGun), QString());
}

TEST(AttendanceImport, ExactNamesOnlyAndOnlyOvertime)
{
    QTemporaryDir dir;
    const ImportSheet s = readSheet(importBook(dir, {{{QStringLiteral("X"), QStringLiteral("ali veli")}, {10, 0, 0, 0, 0, 1, 2}},
                                                     {{QStringLiteral("X"), QStringLiteral("Ali  Veli")}, {10, 0, 0, 0, 0, 1, 2}},
                                                     {{QStringLiteral("X"), QStringLiteral("Ali Veli")}, {10, 0, 0, 0, 0, 1.3, 2}}}));
    // The third row would match exactly, but the limit of 2 keeps it out. The two rows left differ
    // from the grid's name only in case or in a doubled blank.
    ImportSettings settings = rowsOneToLast(2);
    settings.byName = true;
    SheetGrid g = monthlyOf("P1", "Ali Veli");
    timekeeping::transferToSheet(s, settings, g);
    EXPECT_TRUE(g.text(0, acol::NormalGun).isEmpty()) << "case and blanks differ: nobody matches";

    // Now the exact row is within the limit. Its 10 days must still not arrive, as only the two
    // overtime columns are taken, and the total keeps the 31 it started with.
    settings = rowsOneToLast(3);
    settings.byName = true;
    settings.onlyOvertime = true;
    timekeeping::transferToSheet(s, settings, g);
    EXPECT_EQ(g.text(0, acol::NormalMesai), QStringLiteral("1,3"));
    EXPECT_EQ(g.text(0, acol::TatilMesai), QStringLiteral("2"));
    EXPECT_TRUE(g.text(0, acol::NormalGun).isEmpty());
    EXPECT_EQ(g.text(0, acol::ToplamGun), QStringLiteral("31"));
}

TEST(AttendanceImport, RefusalsAndAnUnreadableWorkbook)
{
    ImportSettings s = ImportSettings::defaults();
    // An empty edit and a "0" both count as no column, so neither the code nor the name is left to
    // find a person by.
    s.edits[QStringLiteral("koduEdit")] = QString();
    s.edits[QStringLiteral("adsoyadE")] = QStringLiteral("0");
    SheetGrid g = monthlyOf("P1", "Ali Veli");
    EXPECT_EQ(timekeeping::transferToSheet({}, s, g), QString::fromUtf8(timekeeping::kMsgImportNoKeyColumn));
    s = ImportSettings::defaults();
    // Fresh defaults bring the key columns back, so this refusal can only come from the empty
    // first row.
    s.edits[QStringLiteral("bassatirE")] = QString();
    EXPECT_EQ(timekeeping::transferToSheet({}, s, g), QString::fromUtf8(timekeeping::kMsgImportNoRows));

    QTemporaryDir dir;
    QFile bad(dir.filePath(QStringLiteral("bad.xlsx")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a workbook");
    bad.close();
    QString error;
    timekeeping::readImportSheet(bad.fileName(), &error);
    // The message names the file without its folder; only its beginning is compared, so what
    // follows may vary.
    EXPECT_TRUE(error.startsWith(QString::fromUtf8("Excel dosyası okunamadı: bad.xlsx"))) << error.toStdString();
}

TEST(AttendanceImport, SettingsComeBackFromTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ExcelPuantajAyar.ini"));
    // The file does not exist yet, and reading it gives the defaults instead of failing.
    EXPECT_EQ(timekeeping::readImportSettings(path).edits.value(QStringLiteral("bitsatirE")), QStringLiteral("999"));
    ImportSettings s = ImportSettings::defaults();
    s.edits[QStringLiteral("koduEdit")] = QStringLiteral("4");
    s.edits[QStringLiteral("calismasaatiE")] = QStringLiteral("8");
    // This edit is changed like the two above, but it must come back as its default 10: a value
    // typed there does not outlive the round trip.
    s.edits[QStringLiteral("EksikGunEdit")] = QStringLiteral("20");
    s.byHours = true;
    ASSERT_TRUE(timekeeping::writeImportSettings(s, path));
    const ImportSettings back = timekeeping::readImportSettings(path);
    EXPECT_EQ(back.edits.value(QStringLiteral("koduEdit")), QStringLiteral("4"));
    EXPECT_EQ(back.edits.value(QStringLiteral("calismasaatiE")), QStringLiteral("8"));
    EXPECT_EQ(back.edits.value(QStringLiteral("EksikGunEdit")), QStringLiteral("10")) << "not kept";
    EXPECT_TRUE(back.byHours);
    EXPECT_FALSE(back.byName);
}

} // namespace
} // namespace velmora::test
