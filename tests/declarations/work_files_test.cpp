/*
 * Drives the save and reload of a declaration's work files through WorkFiles, and the line merge
 * behind it, against real files on disk. Most tests save a Declaration, damage or replace some of
 * the files, reload into a fresh one and compare cells, bytes and messages. The set of seven files
 * is treated as one unit: a failed save leaves the earlier set, and an interrupted one is finished
 * from its journal at the next reload. Failures are injected through failFileWritesForTests, whose
 * setting outlives the call and has to be cleared with an empty pattern.
 */
#include "common/cp1254.h"
#include "common/file_io.h"
#include "common/prompter.h"
#include "declarations/work_files.h"

#include "declarations_fixture.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace velmora;
using namespace velmora::declarations;

namespace {

using WorkFilesTest = velmora::test::DeclarationTest;

// A source of workplace rows for reload, in the shape of the workplace table. The province code
// 034 and the district 01 end up joined as 03401 in one cell.
QList<QVariantMap> oneWorkplace()
{
    return {QVariantMap{{u"anaisyeri"_qs, u"Merkez"_qs}, {u"altisyeri3"_qs, u"Merkez"_qs}, {u"sskUNITEY"_qs, u"01"_qs},
                        {u"sskUNITEE"_qs, u"02"_qs}, {u"sskISYERISIRA"_qs, u"1234567"_qs}, {u"sskILKODU"_qs, u"034"_qs},
                        {u"sskILCE"_qs, u"01"_qs}}};
}

TEST_F(WorkFilesTest, SaveAndReloadRestoreEveryPart)
{
    // The clean declaration is altered in each part, so a part that save or reload skips shows up
    // as a differing cell.
    Declaration d = velmora::test::cleanDeclaration();
    // The name holds a quote, a comma and a letter outside ASCII: the file must wrap it in quotes,
    // double the inner ones and write Ö as the single byte D6.
    d.vs.soyadi = u"Öz \"Demir\", Ltd"_qs;
    d.filerOther = true;
    d.periodType = u"3 Aylık"_qs;
    d.ogst = u"1.500,00"_qs;
    d.tazminatDv = u"3,00"_qs;
    for (int r = 1; r <= 17; ++r) { // grown by typing past the 15 starting rows
        // Row 0 holds the headings, so row r exists only when r is below rowCount. Because r rises
        // by one, a single append per pass is enough.
        if (r >= d.taxable.rowCount())
            d.taxable.appendRow();
        // The code is r + 20 padded to three digits: row 17 gets 037, which the reload is checked
        // for below.
        d.taxable.setCell(r, 0, QStringLiteral("%1").arg(r + 20, 3, 10, QChar(u'0')));
        d.taxable.setCell(r, 1, u"1.000,00"_qs);
    }
    d.payments.setCell(2, 1, u"Kaya"_qs);
    d.payments.setCell(2, col::PayGross, u"1.234,50"_qs);
    d.sgk.setCell(2, 12, u"Şahin"_qs);
    d.workplaces.setCell(2, 5, u"Şube 1"_qs);

    const WorkFiles files(u"F1"_qs, u"202403"_qs);
    // save returns the files it could not write, so an empty list means the whole set was written.
    EXPECT_TRUE(files.save(d).isEmpty());
    // The check found the payments missing behind the codes, and the save went on.
    ASSERT_EQ(prompts->records().size(), 1u);
    EXPECT_EQ(prompts->records()[0].kind, u"error"_qs);
    // The result is dereferenced unchecked, which holds only because the save above wrote this
    // file.
    const QByteArray od = *readWholeFile(files.periodOd());
    EXPECT_TRUE(od.startsWith("10000000146,,\"\xD6z \"\"Demir\"\", Ltd\",Ali,,,2161234567\r\n"));

    Declaration back;
    // The workplace source returns no rows, so the workplace cell checked below can come only from
    // the saved file.
    files.reload(back, [] { return QList<QVariantMap>{}; });
    EXPECT_EQ(back.vs.soyadi, d.vs.soyadi);
    EXPECT_TRUE(back.filerOther);
    EXPECT_EQ(back.periodType, u"3 Aylık"_qs);
    EXPECT_EQ(back.taxOfficeCode, u"034252"_qs);
    EXPECT_EQ(back.ogst, u"1.500,00"_qs);
    EXPECT_EQ(back.tazminatDv, u"3,00"_qs);
    // The heading row plus 17 data rows; a fresh table has to grow during the reload to hold them.
    EXPECT_EQ(back.taxable.rowCount(), 18);
    EXPECT_EQ(back.taxable.cell(17, 0), u"037"_qs);
    EXPECT_EQ(back.payments.cell(2, 1), u"Kaya"_qs);
    EXPECT_EQ(back.payments.cell(2, col::PayGross), u"1.234,50"_qs);
    EXPECT_EQ(back.sgk.cell(2, 12), u"Şahin"_qs);
    EXPECT_EQ(back.workplaces.cell(2, 5), u"Şube 1"_qs);
    // The headings must survive the reload: data rows must not be laid over row 0, nor over row 1
    // in the SGK table, which has two heading rows.
    EXPECT_EQ(back.payments.cell(0, 1), u"Soyadı"_qs);
    EXPECT_EQ(back.sgk.cell(1, 10), u"(T.C. Kimlik No)"_qs);
    EXPECT_EQ(back.taxable.cell(0, 0), u"Ödemelerin Tür Kodu"_qs);
}

// A cell holding a letter the files' Turkish code page lacks refuses the whole save, naming the
// file, its line and the letter; the files keep the earlier save.
TEST_F(WorkFilesTest, ACellTheCodePageCannotHoldRefusesTheSaveByFileAndLine)
{
    Declaration d = velmora::test::cleanDeclaration();
    d.sgk.setCell(2, 12, u"Şahin"_qs);
    const WorkFiles files(u"F1"_qs, u"202403"_qs);
    // This first save supplies the earlier content that the refused one has to leave alone; Ş is
    // in the code page, so it passes.
    ASSERT_TRUE(files.save(d).isEmpty());
    const QByteArray before = *readWholeFile(files.periodSgk());
    // Without the clear, lastText could still hold a message from the first save.
    prompts->clear();
    d.sgk.setCell(2, 12, u"Jαnsen"_qs);
    EXPECT_FALSE(files.save(d).isEmpty());
    EXPECT_TRUE(prompts->lastText().contains(QFileInfo(files.periodSgk()).fileName())) << prompts->lastText().toStdString();
    EXPECT_TRUE(prompts->lastText().contains(u"\"α\""_qs)) << prompts->lastText().toStdString();
    EXPECT_EQ(*readWholeFile(files.periodSgk()), before);
}

TEST_F(WorkFilesTest, APeriodWithoutItsFileFallsBackToTheCompanyFile)
{
    Declaration d = velmora::test::cleanDeclaration();
    d.payments.setCell(2, 1, u"Önceki"_qs);
    // Only February is saved. March therefore has no period files of its own, and what it reloads
    // comes from the files kept per company.
    ASSERT_TRUE(WorkFiles(u"F1"_qs, u"202402"_qs).save(d).isEmpty());
    Declaration back;
    const WorkFiles march(u"F1"_qs, u"202403"_qs);
    march.reload(back, oneWorkplace);
    EXPECT_EQ(back.payments.cell(2, 1), u"Önceki"_qs);
    EXPECT_EQ(back.vs.tc, u"10000000146"_qs);
    EXPECT_EQ(back.workplaces.cell(2, 10), u"1234567"_qs); // no saved workplaces: filled from the table
    EXPECT_EQ(back.workplaces.cell(2, 11), u"03401"_qs);
}

TEST_F(WorkFilesTest, AShortSgkFileLeavesTheRowsItDoesNotReach)
{
    const WorkFiles files(u"F1"_qs, u"202403"_qs);
    ASSERT_TRUE(writeFileAtomically(files.periodSgk(), toCp1254(QString(u"1,Asıl\r\n"_qs).repeated(10))));
    Declaration d;
    // Every data row is marked first, so a row the reload overwrites can be told from one it
    // leaves: row 11 changes to the file's text and row 12 keeps the mark.
    for (int r = 2; r <= 31; ++r)
        d.sgk.setCell(r, 1, u"Ek"_qs);
    files.reload(d, {});
    EXPECT_EQ(d.sgk.cell(11, 1), u"Asıl"_qs);
    EXPECT_EQ(d.sgk.cell(12, 1), u"Ek"_qs);
    EXPECT_EQ(d.sgk.cell(31, 1), u"Ek"_qs);
    EXPECT_EQ(d.sgk.cell(0, 1), u"Belgenin Mahiyeti"_qs);
}

TEST_F(WorkFilesTest, AHeaderLineMissingAFieldStopsThatFileOnly)
{
    const WorkFiles files(u"F1"_qs, u"202403"_qs);
    // The first line has its seven fields and is taken. The second has two, and not even its first
    // field is used, so bd.tc stays empty rather than becoming 1.
    ASSERT_TRUE(writeFileAtomically(files.periodOd(), toCp1254(u"1,2,3,4,5,6,7\r\n1,2\r\n"_qs)));
    // The other file is complete and must still be read after the first one stops: field 8 of its
    // heading line goes to ucretDv, and the next line to row 1 of the taxable table.
    ASSERT_TRUE(writeFileAtomically(files.periodVt(), toCp1254(u"1,2,3,4,5,6,7,8,9\r\n011,\"5,00\",\"1,00\"\r\n"_qs)));
    Declaration d;
    files.reload(d, {});
    EXPECT_EQ(d.vs.tc, u"1"_qs);
    EXPECT_EQ(d.bd.tc, QString());
    EXPECT_EQ(d.taxable.cell(1, 1), u"5,00"_qs);
    EXPECT_EQ(d.ucretDv, u"8"_qs);
}

TEST_F(WorkFilesTest, ACodeThatCannotNameAFileFailsEverySave)
{
    // The code would lead out of the company's folder, so it is refused as a file name before
    // anything is written.
    const WorkFiles files(u"../x"_qs, u"202403"_qs);
    EXPECT_FALSE(files.usable());
    EXPECT_EQ(files.save(velmora::test::cleanDeclaration()).size(), 7);
    // Here each of the seven files gets its own message, unlike a write that fails midway, which
    // reports only the file that stopped it.
    ASSERT_EQ(prompts->records().size(), 7u);
    EXPECT_TRUE(prompts->records()[0].text.startsWith(kMsgCannotSave));
    EXPECT_FALSE(QFileInfo::exists(Paths::data(u"x"_qs)));
}

TEST_F(WorkFilesTest, AFileThatCannotBeWrittenIsReportedAndNoneIsReplaced)
{
    const WorkFiles files(u"F1"_qs, u"202403"_qs);
    QDir().mkpath(files.periodVt()); // a folder where the file should go
    const QStringList failed = files.save(velmora::test::cleanDeclaration());
    // One path is blocked, yet all seven count as failed, because the set is put in place together
    // or not at all. The single message names the blocked file.
    EXPECT_EQ(failed.size(), 7);
    ASSERT_EQ(prompts->records().size(), 1u);
    EXPECT_TRUE(prompts->lastText().startsWith(kMsgCannotSave + QDir::toNativeSeparators(files.periodVt())));
    EXPECT_FALSE(QFileInfo::exists(files.periodSgk()));
    EXPECT_FALSE(QFileInfo::exists(files.sharedPreparer()));
}

TEST_F(WorkFilesTest, AFullDiskKeepsTheEarlierSaveWholeAndSaysWhichFile)
{
    const WorkFiles files(u"F1"_qs, u"202403"_qs);
    Declaration first = velmora::test::cleanDeclaration();
    first.vs.soyadi = u"Birinci"_qs;
    ASSERT_TRUE(files.save(first).isEmpty());
    QMap<QString, QByteArray> before;
    // A file missing at this point is recorded as "yok", while the comparison below reads a
    // missing file as empty bytes. A file absent both times therefore fails the test instead of
    // matching.
    for (const QString& f : {files.periodOd(), files.periodVt(), files.periodSgk(), files.periodIb(),
                             files.companyPreparer(), files.sharedPreparer(), files.companyOd()})
        before[f] = readWholeFile(f).value_or(QByteArray("yok"));
    prompts->clear();

    Declaration second = first;
    second.vs.soyadi = u"İkinci"_qs;
    failFileWritesForTests(u"/MuhDuzenleyen.csm"_qs); // the fifth file meets a full disk
    const QStringList failed = files.save(second);
    // The injected failure must be lifted before anything else writes, or later tests would fail
    // for no visible reason.
    failFileWritesForTests({});
    EXPECT_EQ(failed.size(), 7);
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        EXPECT_EQ(readWholeFile(it.key()).value_or(QByteArray()), it.value()) << it.key().toStdString();
    const QString shown = prompts->texts().join(u'|');
    EXPECT_TRUE(shown.contains(kMsgCannotSave + QDir::toNativeSeparators(files.companyPreparer()))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(u"Diskte yeterli yer yok"_qs));
    EXPECT_FALSE(shown.contains(u"başarı"_qs));
    // The temporary files written beside the real ones must be gone too; the Hidden filter is
    // needed to see any whose names start with a dot.
    EXPECT_TRUE(QDir(files.folder()).entryList({u"*.yaziliyor-*"_qs}, QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(WorkFilesTest, ASaveStoppedBetweenItsFilesIsFinishedBeforeAnyReading)
{
    const WorkFiles files(u"F1"_qs, u"202403"_qs);
    Declaration first = velmora::test::cleanDeclaration();
    first.vs.soyadi = u"Birinci"_qs;
    first.sgk.setCell(2, 12, u"Eski"_qs);
    ASSERT_TRUE(files.save(first).isEmpty());
    Declaration second = first;
    second.vs.soyadi = u"İkinci"_qs;
    second.sgk.setCell(2, 12, u"Yeni"_qs);
    // The writer stops after the first two files were put in place (as a kill would).
    failFileWritesForTests(u"SGKF1.csm"_qs, WriteStep::Rename);
    // The stop comes at the rename step, after the new contents were written, so what remains to
    // be done is known and can be completed later.
    files.save(second);
    failFileWritesForTests({});
    // Proves the set on disk really is mixed, with the SGK file still old. Otherwise the reload
    // below would pass without having finished anything.
    ASSERT_TRUE(readWholeFile(files.periodSgk()).value_or(QByteArray()).contains("Eski"));

    Declaration back;
    // The reload must complete the pending renames before it reads; reading first would pair the
    // new name with the old SGK row.
    files.reload(back, {});
    EXPECT_EQ(back.vs.soyadi, u"İkinci"_qs);
    EXPECT_EQ(back.sgk.cell(2, 12), u"Yeni"_qs);
    // The journal goes once its renames are done, so the next reload does not repeat them.
    EXPECT_FALSE(QFileInfo::exists(files.journal()));
}

// A `Muhtasar/.kaydediliyor` naming two whole paths outside the data root (as one copied from
// elsewhere may): the reload renames nothing, leaves the journal and names it in its message.
TEST_F(WorkFilesTest, AJournalNamingFilesOutsideTheDataRootMovesNothing)
{
    QTemporaryDir outside;
    const QString first = outside.filePath(u"birinci.txt"_qs);
    const QString second = outside.filePath(u"ikinci.txt"_qs);
    ASSERT_TRUE(writeFileAtomically(first, "birinci"));
    const WorkFiles files(u"F1"_qs, u"202403"_qs);
    // A heading line, then one line per rename: the present path, a tab and the path it should
    // get. Only the first path exists, so a rename that was carried out would show in both checks
    // below.
    const QByteArray journal = "velmora-dosya-seti 1\n" + QFile::encodeName(first) + '\t' + QFile::encodeName(second) + '\n';
    ASSERT_TRUE(writeFileAtomically(files.journal(), journal));

    // Hides the fixture's prompter of the same name, so the count below covers only what this
    // reload reports.
    ScopedScriptedPrompter prompts;
    Declaration back;
    files.reload(back, {});
    EXPECT_EQ(readWholeFile(first).value_or(QByteArray()), QByteArray("birinci"));
    EXPECT_FALSE(QFileInfo::exists(second));
    EXPECT_EQ(readWholeFile(files.journal()).value_or(QByteArray()), journal);
    ASSERT_EQ(prompts->records().size(), 1u);
    EXPECT_EQ(prompts->records()[0].kind, u"error"_qs);
    EXPECT_TRUE(prompts->lastText().contains(QDir::toNativeSeparators(files.journal()))) << prompts->lastText().toStdString();
}

} // namespace

// A file set against what the window loaded, line by line: a line one side added or took away,
// and the row a refusal names.
TEST(WorkFileMergeTest, LinesAddedOrTakenAwayOnEitherSide)
{
    using L = QStringList;
    // The lines both sides started from. Each case changes the window's lines, the file's lines or
    // both, and the merge decides by comparing each side with these.
    const L base{u"1,Kaya,Ayşe"_qs, u"2,Demir,Veli"_qs};
    struct Case {
        const char* what;
        L mine;
        std::optional<L> now;
        L written;
        QString conflict; // part of the refusal, empty when written
    };
    // A change on one side only is taken, including a removal. The merge refuses when both sides
    // touched the same place differently: two different third rows conflict at row 3, and so does
    // an edit to row 2 after the file lost it.
    const Case cases[] = {
        {"the other copy added a row", base, L{base[0], base[1], u"3,Er,Can"_qs}, L{base[0], base[1], u"3,Er,Can"_qs}, {}},
        {"the window added a row", L{base[0], base[1], u"3,Er,Can"_qs}, base, L{base[0], base[1], u"3,Er,Can"_qs}, {}},
        {"both added another row at one place", L{base[0], base[1], u"3,Er,Can"_qs},
         L{base[0], base[1], u"3,Ak,Nur"_qs}, {}, u"SGK Bildirimleri 3. satır"_qs},
        {"the other copy took away a row the window left", base, L{base[0]}, L{base[0]}, {}},
        {"the other copy took away a row the window changed", L{base[0], u"2,Demir,Veli Can"_qs}, L{base[0]}, {},
         u"satır silinmiş"_qs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const WorkFileMerge m = mergeWorkFile(WorkFileKind::Sgk, base, base, c.mine, c.now);
        if (c.conflict.isEmpty()) {
            EXPECT_TRUE(m.conflicts.isEmpty()) << m.conflicts.join(u'|').toStdString();
            EXPECT_EQ(m.lines, c.written);
        } else {
            // Checked with ASSERT because the next line indexes the first conflict; a failure here
            // also ends the remaining cases.
            ASSERT_EQ(m.conflicts.size(), 1);
            EXPECT_TRUE(m.conflicts[0].contains(c.conflict)) << m.conflicts[0].toStdString();
        }
    }
}
