/*
 * Writes every kind of export workbook, lets a headless LibreOffice convert them all to CSV in one
 * run, and compares the cells it shows with the expected values. The conversion uses a throwaway
 * profile that forces recalculation, and a probe workbook with a deliberately wrong stored sum
 * proves that this setting took effect. After the fixed expectations, a loop compares the formulas
 * in each workbook's last row with the numbers stored beside them. Without LibreOffice the whole
 * suite is skipped.
 */
#include "payroll_exports/bank_lists.h"
#include "payroll_exports/incentive_sheet.h"
#include "payroll_exports/payroll_sheets.h"

#include "exports_fixture.h"
#include "test_support.h"

#include <QProcess>
#include <QStandardPaths>

using namespace velmora;

namespace {

// Every workbook opens in LibreOffice: a headless conversion to CSV shows the values written.
class WorkbooksInLibreOffice : public ::testing::Test, public test::ExportsMonth {
protected:
    void SetUp() override
    {
        // Searches the PATH and gives an empty string when nothing is found. The skip below leaves
        // SetUp at once, so the payroll run is not paid for in vain.
        office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
        if (office.isEmpty())
            GTEST_SKIP() << "LibreOffice is not installed";
        run();
    }

    // The sheets as LibreOffice reads them: file name -> lines of cells.
    QHash<QString, QList<QStringList>> convert(const QHash<QString, XlsxWriter>& books)
    {
        // The workbooks, the profile and the CSV files all live in this directory, which is
        // deleted when the function returns. Everything needed must be read into memory before
        // that.
        QTemporaryDir out;
        QStringList files;
        for (auto it = books.cbegin(); it != books.cend(); ++it) {
            const QString path = out.filePath(it.key() + QStringLiteral(".xlsx"));
            QString error;
            // EXPECT rather than ASSERT throughout this function, because the fatal macros return
            // without a value and do not compile in a function that returns one.
            EXPECT_TRUE(it.value().save(path, &error)) << error.toStdString();
            files << path;
        }
        // A profile of its own, so a LibreOffice the user has open is not disturbed, set to
        // compute every formula on loading instead of showing the values stored with them.
        QDir().mkpath(out.filePath(QStringLiteral("profile/user")));
        // The directory given to UserInstallation below is the parent of user, so this path and
        // that argument have to agree or the setting is not found.
        QFile settings(out.filePath(QStringLiteral("profile/user/registrymodifications.xcu")));
        EXPECT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<item oor:path="/org.openoffice.Office.Calc/Formula/Load"><prop oor:name="OOXMLRecalcMode" oor:op="fuse"><value>0</value></prop></item>
</oor:items>
)");
        // Closing writes the buffered settings to disk before LibreOffice starts and reads them.
        settings.close();
        QProcess p;
        // The numbers after the filter name have to fit the reading code: parseCsvLine expects
        // commas between cells and double quotes around them, and the lines are decoded as UTF-8.
        // All workbooks go into one call, so the program starts once.
        p.start(office, QStringList{QStringLiteral("-env:UserInstallation=file://") + out.filePath(QStringLiteral("profile")),
                                    QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                                    QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76"), QStringLiteral("--outdir"),
                                    out.path()} + files);
        // Waits up to three minutes for the whole batch; a timeout is recorded as a failure and
        // the files are still looked for.
        EXPECT_TRUE(p.waitForFinished(180000));
        QHash<QString, QList<QStringList>> sheets;
        for (auto it = books.cbegin(); it != books.cend(); ++it) {
            QFile f(out.filePath(it.key() + QStringLiteral(".csv")));
            if (!f.open(QIODevice::ReadOnly)) {
                // A missing result is reported and left out, so the returned hash is smaller than
                // the input and the caller's size check stops the test. Reading the error output
                // empties it, so the first missing file carries the text.
                ADD_FAILURE() << "not converted: " << it.key().toStdString() << " " << p.readAllStandardError().toStdString();
                continue;
            }
            QList<QStringList> lines;
            // Lines are split before quotes are looked at, so a cell in these sheets must not
            // contain a line break. The newline at the end of the file leaves one last line with a
            // single empty cell.
            for (const QByteArray& line : f.readAll().split('\n'))
                lines << parseCsvLine(QString::fromUtf8(line).remove(u'\r'));
            sheets.insert(it.key(), lines);
        }
        return sheets;
    }

    // Goes through the line once, with a flag for being inside quotes. For example "138,054.80",5
    // gives the two cells 138,054.80 and 5, since a comma inside quotes belongs to the cell.
    static QStringList parseCsvLine(const QString& line)
    {
        QStringList cells;
        QString cell;
        bool quoted = false;
        for (int i = 0; i < line.size(); ++i) {
            const QChar c = line[i];
            if (quoted) {
                // Two quotes in a row inside a quoted cell stand for one quote character. The
                // second is skipped here, otherwise it would be taken as the end of the cell.
                if (c == u'"' && i + 1 < line.size() && line[i + 1] == u'"')
                    cell += u'"', ++i;
                else if (c == u'"')
                    quoted = false;
                else
                    cell += c;
            } else if (c == u'"') {
                quoted = true;
            } else if (c == u',') {
                cells << cell;
                cell.clear();
            } else {
                cell += c;
            }
        }
        // The last cell has no comma after it and is added here; an empty line therefore gives one
        // empty cell, not none.
        cells << cell;
        return cells;
    }

    // A position outside the sheet reads as empty text, so a sheet that came out too short fails a
    // comparison instead of reading past the list.
    static QString at(const QList<QStringList>& sheet, int row, int col)
    {
        return row < sheet.size() && col < sheet[row].size() ? sheet[row][col] : QString();
    }

    QString office;
};

TEST_F(WorkbooksInLibreOffice, ShowTheSameValues)
{
    // Gives the incentive sheet exactly one data row, which puts its totals in row 5 in the check
    // further down.
    setBordro(QStringLiteral("P001"), Row{{QStringLiteral("SSKkanunno"), QStringLiteral("06111")}});
    const QString description = payroll_exports::paymentDescription(month, {});
    // A sum whose stored value is wrong: LibreOffice shows its own result, so the sums below
    // are LibreOffice's, not the values written beside the formulas.
    XlsxWriter probe;
    probe.setNumber(0, 0, 1);
    probe.setNumber(1, 0, 2);
    // The stored result is 0 although 1 and 2 make 3, so a 3 in the CSV can come only from a
    // recalculation.
    probe.setFormula(2, 0, QStringLiteral("=SUM(A1:A2)"), 0);
    const QHash<QString, XlsxWriter> books{
        {QStringLiteral("probe"), probe},
        {QStringLiteral("bordro"), payroll_exports::payrollSheet(month)},
        {QStringLiteral("detay"), payroll_exports::payrollDetailSheet(month)},
        {QStringLiteral("tablo"),
         payroll_exports::payrollGridSheet(month, {{QStringLiteral("personel_adi"), QStringLiteral("Adı"), true},
                                                    {QStringLiteral("net_hakedis"), QStringLiteral("Net Toplamı"), true}})},
        {QStringLiteral("banka"), payroll_exports::bankUploadList(month, payroll_exports::UploadAmount::Total, description)},
        {QStringLiteral("iban"), payroll_exports::ibanList(month, description)},
        {QStringLiteral("bankadetay"), payroll_exports::bankDetailList(month, payroll_exports::detailedListCaption(month))},
        {QStringLiteral("tesvik"), payroll_exports::incentiveSheet(month)},
    };
    const auto sheets = convert(books);
    // Fatal, because a missing sheet would make all the cell checks below fail for the same
    // reason.
    ASSERT_EQ(sheets.size(), books.size());

    EXPECT_EQ(at(sheets[QStringLiteral("probe")], 2, 0), QStringLiteral("3"));

    // The hash is const, so the lookup returns a copy and inserts nothing; binding it to a const
    // reference keeps the copy alive to the end of the test.
    const auto& bordro = sheets[QStringLiteral("bordro")];
    EXPECT_EQ(at(bordro, 1, 0), QStringLiteral("2025 Yılı Ocak Ayına ait Bordro"));
    EXPECT_EQ(at(bordro, 3, 4), QStringLiteral("10000000146")) << "identity number as written, no exponent";
    EXPECT_EQ(at(bordro, 3, 2), QStringLiteral("06111"));
    EXPECT_EQ(at(bordro, 8, 3), QStringLiteral("TOPLAM TUTARLAR"));
    // The CSV holds amounts as displayed, with thousands separators, so the expected texts carry
    // the comma too.
    EXPECT_EQ(at(bordro, 8, 5), QStringLiteral("138,054.80"));
    EXPECT_EQ(at(bordro, 8, 23), QStringLiteral("170,062.27"));

    const auto& detay = sheets[QStringLiteral("detay")];
    EXPECT_EQ(at(detay, 3, 3), QStringLiteral("01.01.2020"));
    EXPECT_EQ(at(detay, 8, 1), QStringLiteral("TOPLAM TUTARLAR"));

    const auto& tablo = sheets[QStringLiteral("tablo")];
    EXPECT_EQ(at(tablo, 8, 1), QStringLiteral("114,661.58"));

    const auto& banka = sheets[QStringLiteral("banka")];
    EXPECT_EQ(at(banka, 2, 0), QStringLiteral("Bordro Dönemi :Ocak/2025 Banka Ödeme Dökümü (Ücret+AGİ)"));
    EXPECT_EQ(at(banka, 5, 1), QStringLiteral("0123"));
    // The fourteen digits of P001's account, 12345678901234, are split: the first ten are in this
    // column and the last four in the next one.
    EXPECT_EQ(at(banka, 5, 2), QStringLiteral("1234567890"));
    EXPECT_EQ(at(banka, 5, 3), QStringLiteral("1234"));
    EXPECT_EQ(at(banka, 5, 7), QStringLiteral("2025-01 MAAŞ ÖDEMESİ"));
    // P002's net pay of 35,684.03 less the advance of 5,000 from the fixture.
    EXPECT_EQ(at(banka, 6, 4), QStringLiteral("30,684.03"));
    EXPECT_EQ(at(banka, 10, 2), QStringLiteral("TOPLAM"));

    const auto& iban = sheets[QStringLiteral("iban")];
    // P002 is the second person, hence row 6 after P001 in row 5, and is the one whose account in
    // the fixture is written as an IBAN.
    EXPECT_EQ(at(iban, 6, 0), QStringLiteral("TR330006100519786457841326"));
    EXPECT_EQ(at(iban, 10, 0), QStringLiteral("TOPLAM"));

    const auto& detail = sheets[QStringLiteral("bankadetay")];
    EXPECT_EQ(at(detail, 5, 1), QStringLiteral("10000000146"));
    EXPECT_EQ(at(detail, 10, 2), QStringLiteral("TOPLAM TUTARLAR"));

    const auto& tesvik = sheets[QStringLiteral("tesvik")];
    EXPECT_EQ(at(tesvik, 3, 10), QStringLiteral("06111"));
    EXPECT_EQ(at(tesvik, 5, 3), QStringLiteral("TOPLAM TUTARLAR"));

    // The sums as LibreOffice computes them agree with the values written beside them.
    for (auto it = books.cbegin(); it != books.cend(); ++it) {
        // The probe's stored value is wrong on purpose and would fail this comparison.
        if (it.key() == QLatin1String("probe"))
            continue;
        const XlsxWriter& book = it.value();
        const auto& sheet = sheets[it.key()];
        // The totals are in the last row written, so this finds them whatever number of data rows
        // a sheet has. Cells there that are not formulas, such as the caption, are passed over.
        const int last = book.lastRow();
        for (int col = 0; col < 40; ++col) {
            const XlsxWriter::Cell* c = book.cell(last, col);
            if (!c || c->kind != XlsxWriter::Cell::Kind::Formula)
                continue;
            QString shown = at(sheet, last, col);
            shown.remove(u',');
            EXPECT_EQ(toKurus(shown.toDouble()), toKurus(c->number)) << it.key().toStdString() << " " << col;
        }
    }
}

} // namespace
