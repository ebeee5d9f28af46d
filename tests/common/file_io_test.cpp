#include "common/file_io.h"

#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace velmora;

TEST(FileIo, WritesAndReadsBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.bin"));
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
    const QString path = dir.filePath(QStringLiteral("x/y/z.ini"));
    ASSERT_TRUE(writeFileAtomically(path, "abc"));
    EXPECT_EQ(readWholeFile(path).value_or(QByteArray()), QByteArray("abc"));
}

TEST(FileIo, ReplacesAndLeavesNoTemporaryFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("f.txt"));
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
    EXPECT_FALSE(writeFileAtomically(QString(), "x"));
}

TEST(FileIo, MissingFileReadsAsNothing)
{
    QTemporaryDir dir;
    EXPECT_FALSE(readWholeFile(dir.filePath(QStringLiteral("none"))).has_value());
    EXPECT_FALSE(readWholeFile(dir.path()).has_value());  // a folder is no file
}
