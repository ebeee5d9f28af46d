/*
 * Checks that a file, or a set of files, is either replaced completely or left as it was. The
 * tests write into temporary folders, read the bytes back and look for temporary files left
 * behind. Failures come from real obstacles, such as a full tmpfs, or from failFileWritesForTests,
 * which is armed for a file name and must be cleared with an empty one before other writes to that
 * name. For sets, a journal lists the pending renames: a later read finishes a valid journal, and
 * a malformed one blocks both reading and writing.
 */
#include "common/file_io.h"

#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <sys/mount.h>

using namespace velmora;

TEST(FileIo, WritesAndReadsBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.bin"));
    // The length is given because the text has a zero byte inside: 3 letters, CR LF, 3 letters,
    // the zero and 5 letters make 14. Without it the array would end at "two". The CR LF shows
    // that line ends are not translated.
    const QByteArray bytes("one\r\ntwo\0three", 14);
    QString error;
    ASSERT_TRUE(writeFileAtomically(path, bytes, &error)) << error.toStdString();
    const auto read = readWholeFile(path);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, bytes);
}

TEST(FileIo, CreatesTheFolder)
{
    QTemporaryDir dir;
    // Neither x nor x/y exists yet, so more than one level has to be made.
    const QString path = dir.filePath(QStringLiteral("x/y/z.ini"));
    ASSERT_TRUE(writeFileAtomically(path, "abc"));
    EXPECT_EQ(readWholeFile(path).value_or(QByteArray()), QByteArray("abc"));
}

TEST(FileIo, ReplacesAndLeavesNoTemporaryFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("f.txt"));
    // The first text is the longer one, so a file overwritten in place without being cut would
    // still show its tail.
    ASSERT_TRUE(writeFileAtomically(path, "first, longer text"));
    ASSERT_TRUE(writeFileAtomically(path, "second"));
    EXPECT_EQ(readWholeFile(path).value_or(QByteArray()), QByteArray("second"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("f.txt")});
}

TEST(FileIo, EmptyContentMakesAnEmptyFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("empty"));
    ASSERT_TRUE(writeFileAtomically(path, QByteArray()));
    const auto read = readWholeFile(path);
    // An empty file reads as an empty array, not as the missing value that stands for a file that
    // cannot be read.
    ASSERT_TRUE(read.has_value());
    EXPECT_TRUE(read->isEmpty());
}

TEST(FileIo, FailureKeepsTheOldFileAndSaysWhy)
{
    QTemporaryDir dir;
    // The folder part is a file, so nothing can be written below it.
    const QString blocker = dir.filePath(QStringLiteral("blocker"));
    ASSERT_TRUE(writeFileAtomically(blocker, "old"));
    QString error;
    EXPECT_FALSE(writeFileAtomically(blocker + QStringLiteral("/inner.txt"), "new", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(readWholeFile(blocker).value_or(QByteArray()), QByteArray("old"));
    // An empty path is refused too, here without the optional error text.
    EXPECT_FALSE(writeFileAtomically(QString(), "x"));
}

TEST(FileIo, MissingFileReadsAsNothing)
{
    QTemporaryDir dir;
    EXPECT_FALSE(readWholeFile(dir.filePath(QStringLiteral("none"))).has_value());
    EXPECT_FALSE(readWholeFile(dir.path()).has_value());  // a folder is no file
}

namespace {

QStringList leftovers(const QString& folder)
{
    // A temporary file is named after its target plus ".yaziliyor-" and a suffix. Hidden files are
    // listed as well, because the one of a dot file such as ".kaydediliyor" would otherwise be
    // passed over.
    return QDir(folder).entryList({QStringLiteral("*.yaziliyor-*")}, QDir::Files | QDir::Hidden);
}

struct StepCase {
    const char* name;
    WriteStep step;
    int errorNumber;
    // The part of the Turkish message that has to follow from errorNumber.
    const char* reason;
};

class FileIoFailure : public ::testing::TestWithParam<StepCase> {};

// Every write, the flush to disk and the rename are checked: a failure at any of them keeps
// the old file, leaves no temporary file and names the file in Turkish.
TEST_P(FileIoFailure, KeepsTheOldFileAndNamesIt)
{
    const StepCase& c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Yedekler.dan"));
    const QByteArray old(3992, 'x');
    ASSERT_TRUE(writeFileAtomically(path, old));
    // Armed only after the old file is written, since that write has the same name and would fail
    // as well.
    failFileWritesForTests(QStringLiteral("Yedekler.dan"), c.step, c.errorNumber);
    QString error;
    // Length and letter both differ from the old content, so a partly replaced file could not pass
    // for the old one.
    const bool ok = writeFileAtomically(path, QByteArray(5000, 'y'), &error);
    // Cleared before any check, so that the setting does not reach the cases that run after this
    // one.
    failFileWritesForTests({});
    EXPECT_FALSE(ok);
    EXPECT_EQ(readWholeFile(path).value_or(QByteArray()), old);
    EXPECT_TRUE(leftovers(dir.path()).isEmpty()) << leftovers(dir.path()).join(u' ').toStdString();
    EXPECT_TRUE(error.contains(QDir::toNativeSeparators(path))) << error.toStdString();
    EXPECT_TRUE(error.contains(QString::fromUtf8(c.reason))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("önceki hali olduğu gibi duruyor"))) << error.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Steps, FileIoFailure,
    ::testing::Values(StepCase{"write on a full disk", WriteStep::Write, ENOSPC, "Diskte yeterli yer yok"},
                      StepCase{"flush to disk", WriteStep::Sync, EIO, "Disk okuma/yazma hatası"},
                      StepCase{"rename", WriteStep::Rename, EACCES, "yazma izniniz yok"}),
    velmora::test::CaseName());

// A real full file system: a small tmpfs mounted for the test (the tests run as root on CI).
TEST(FileIo, AFullFileSystemKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString mountPoint = dir.filePath(QStringLiteral("dolu"));
    ASSERT_TRUE(QDir().mkpath(mountPoint));
    // Mounting needs rights that a developer's machine may not grant, so the test is skipped there
    // and does not fail.
    if (::mount("tmpfs", QFile::encodeName(mountPoint).constData(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "a small tmpfs cannot be mounted here (needs root and mount rights): "
                     << std::strerror(errno);
    // Declared after dir and therefore destroyed before it: the tmpfs is gone when QTemporaryDir
    // removes the folder. It also runs when an ASSERT leaves the test early. MNT_DETACH lets the
    // unmount succeed even if something still holds a file open.
    struct Unmount {
        QByteArray at;
        ~Unmount() { ::umount2(at.constData(), MNT_DETACH); }
    } unmount{QFile::encodeName(mountPoint)};

    const QString path = mountPoint + QStringLiteral("/12024VTABC.csm");
    const QByteArray old(3992, 'o');
    // This has to come before the filling, while there is still room for the old file.
    ASSERT_TRUE(writeFileAtomically(path, old));
    // Fill what is left.
    {
        QFile filler(mountPoint + QStringLiteral("/dolgu"));
        // Unbuffered, so that each write reaches the file system and reports the lack of space at
        // once. With a buffer, QFile would accept the block and the loop would learn of it late.
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'f');
        // Ends at the first short or failed write. The 64 KiB hold sixteen blocks of 4096 bytes,
        // one of them taken by the old file, so there are few rounds.
        while (filler.write(block) == block.size()) {
        }
    }
    QString error;
    // The 8000 new bytes would need two more blocks. The old file survives because the new content
    // goes to a temporary file first.
    EXPECT_FALSE(writeFileAtomically(path, QByteArray(8000, 'n'), &error));
    EXPECT_EQ(readWholeFile(path).value_or(QByteArray()), old);
    EXPECT_TRUE(leftovers(mountPoint).isEmpty());
    EXPECT_TRUE(error.contains(QStringLiteral("Diskte yeterli yer yok"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QDir::toNativeSeparators(path)));
}

TEST(FileIo, AFileSetIsReplacedWholeOrNotAtAll)
{
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.csm"));
    const QString b = dir.filePath(QStringLiteral("b.csm"));
    const QString journal = dir.filePath(QStringLiteral(".kaydediliyor"));
    ASSERT_TRUE(writeFileSet({{a, "a1"}, {b, "b1"}}, journal));
    // The second file fails, so the test shows that a, whose own write had no fault, is not left
    // with the new content.
    failFileWritesForTests(QStringLiteral("b.csm"));
    QString error, failed;
    EXPECT_FALSE(writeFileSet({{a, "a2"}, {b, "b2"}}, journal, &error, &failed));
    failFileWritesForTests({});
    EXPECT_EQ(failed, b);
    EXPECT_EQ(readWholeFile(a).value_or(QByteArray()), QByteArray("a1"));
    EXPECT_EQ(readWholeFile(b).value_or(QByteArray()), QByteArray("b1"));
    // After a clean failure there is nothing left to finish. A journal that stayed would be taken
    // up by the next read of the set.
    EXPECT_FALSE(QFileInfo::exists(journal));
    EXPECT_TRUE(leftovers(dir.path()).isEmpty());
}

// A set's journal that names anything but files of its own folder, or does not parse, is
// refused: nothing is renamed, it stays where it is, and the message names it. `%1` is a
// folder outside the journal's, `%2` the journal's own.
struct JournalCase {
    const char* name;
    // A journal is a header line followed by one line for each file: the temporary file, a tab,
    // and the target it is to be renamed to.
    const char* lines;
};

class RefusedSetJournal : public ::testing::TestWithParam<JournalCase> {};

TEST_P(RefusedSetJournal, RenamesNothingAndStays)
{
    QTemporaryDir root;
    const QString outside = root.filePath(QStringLiteral("disari"));
    const QString own = root.filePath(QStringLiteral("Muhtasar"));
    ASSERT_TRUE(QDir().mkpath(outside));
    ASSERT_TRUE(QDir().mkpath(own));
    const QString victim = outside + QStringLiteral("/kurban.db");
    const QString ownFile = own + QStringLiteral("/a.csm");
    ASSERT_TRUE(writeFileAtomically(victim, "kurban"));
    ASSERT_TRUE(writeFileAtomically(ownFile, "a"));
    const QString journal = own + QStringLiteral("/.kaydediliyor");
    // Both folders are filled in by one call, so a percent sign in the first path cannot be
    // mistaken for the second placeholder.
    const QByteArray bytes = QString::fromUtf8(GetParam().lines).arg(outside, own).toUtf8();
    ASSERT_TRUE(writeFileAtomically(journal, bytes));

    QString refusal;
    // The callback does nothing, because only the handling of the journal before the reading
    // matters here.
    readFileSet(journal, [] {}, &refusal);
    EXPECT_TRUE(refusal.contains(QDir::toNativeSeparators(journal))) << refusal.toStdString();
    QString error, failed;
    // Writing a new set must stop as well: going on would replace the refused journal with its
    // own. The file reported as failed is therefore the journal and not a.csm.
    EXPECT_FALSE(writeFileSet({{ownFile, "yeni"}}, journal, &error, &failed));
    EXPECT_EQ(failed, journal);
    EXPECT_TRUE(error.contains(QDir::toNativeSeparators(journal))) << error.toStdString();

    EXPECT_EQ(readWholeFile(victim).value_or(QByteArray()), QByteArray("kurban"));
    EXPECT_EQ(readWholeFile(ownFile).value_or(QByteArray()), QByteArray("a"));
    // The journals that lead outside name "hedef" as their target, so its absence shows that no
    // rename took place.
    EXPECT_FALSE(QFileInfo::exists(outside + QStringLiteral("/hedef")));
    EXPECT_EQ(readWholeFile(journal).value_or(QByteArray()), bytes);
}

// "x/../../disari" resolves to "../disari", which a check for a leading ".." alone would let
// through. "a.csm" to "b.csm" stays inside the folder, but its source is not a temporary file of
// its target. The last case has no tab and so no target.
INSTANTIATE_TEST_SUITE_P(
    Journals, RefusedSetJournal,
    ::testing::Values(JournalCase{"absolute paths outside", "velmora-dosya-seti 1\n%1/kurban.db\t%1/hedef\n"},
                      JournalCase{"climbs out", "velmora-dosya-seti 1\n../disari/kurban.db\t../disari/hedef\n"},
                      JournalCase{"climbs out below", "velmora-dosya-seti 1\nx/../../disari/kurban.db\tx/../../disari/hedef\n"},
                      JournalCase{"own file over another", "velmora-dosya-seti 1\na.csm\tb.csm\n"},
                      JournalCase{"does not parse", "bir şey\n"},
                      JournalCase{"a line without its target", "velmora-dosya-seti 1\na.csm.yaziliyor-1\n"}),
    velmora::test::CaseName());

// A journal left by a killed save of this version (or, with whole paths inside its folder, of
// the one before) is finished as before.
TEST(FileSetJournal, AJournalOfTheProgramIsFinished)
{
    QTemporaryDir root;
    const QString own = root.filePath(QStringLiteral("Muhtasar"));
    ASSERT_TRUE(QDir().mkpath(own + QStringLiteral("/ABC")));
    const QString journal = own + QStringLiteral("/.kaydediliyor");
    // First with names relative to the journal's folder, then with whole paths.
    for (const bool whole : {false, true}) {
        const QString target = own + QStringLiteral("/ABC/202403OdABC.csm");
        // Both files are written again in each round, because the first one has renamed the
        // temporary file over the target.
        ASSERT_TRUE(writeFileAtomically(target, "eski"));
        ASSERT_TRUE(writeFileAtomically(target + QStringLiteral(".yaziliyor-abc123"), "yeni"));
        const QString prefix = whole ? own + u'/' : QString();
        ASSERT_TRUE(writeFileAtomically(journal, (QStringLiteral("velmora-dosya-seti 1\n%1ABC/202403OdABC.csm.yaziliyor-abc123\t%1ABC/202403OdABC.csm\n")
                                                      .arg(prefix))
                                                     .toUtf8()));
        QString refusal;
        // The pending rename is carried out before the callback runs, so a reader sees "yeni", and
        // the journal is then removed.
        readFileSet(journal, [] {}, &refusal);
        EXPECT_TRUE(refusal.isEmpty()) << refusal.toStdString();
        EXPECT_EQ(readWholeFile(target).value_or(QByteArray()), QByteArray("yeni"));
        EXPECT_FALSE(QFileInfo::exists(journal));
    }
}

} // namespace
