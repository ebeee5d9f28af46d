#include "common/database.h"
#include "common/export_open.h"
#include "common/failure_text.h"
#include "common/prompter.h"
#include "common/xlsx_writer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

using namespace velmora;

namespace {
struct CauseCase {
    const char* name;
    int sqliteCode;
    const char* english;
    FailureCause cause;
    const char* advice; // a part of the Turkish text that says what to do
};
} // namespace

// Each driver failure the user meets becomes one Turkish line that names the file and says
// what to do; the driver's English text ("Unable to fetch row" after it too) is not shown.
TEST(FailureText, DatabaseFailuresSaidInTurkish)
{
    for (const CauseCase& c : {
             CauseCase{"locked", SQLITE_BUSY, "database is locked", FailureCause::Busy, "diğer programı kapatıp"},
             CauseCase{"full", SQLITE_FULL, "database or disk is full", FailureCause::DiskFull, "Diskte yer açıp"},
             CauseCase{"read-only", SQLITE_READONLY, "attempt to write a readonly database", FailureCause::ReadOnly,
                       "yazma iznini"},
             CauseCase{"damaged", SQLITE_CORRUPT, "database disk image is malformed", FailureCause::Damaged,
                       "son yedekten geri yükleyin"},
             CauseCase{"not a database", SQLITE_NOTADB, "file is not a database", FailureCause::Damaged,
                       "son yedekten geri yükleyin"},
         }) {
        EXPECT_EQ(failureCauseOfCode(c.sqliteCode), c.cause) << c.name;
        EXPECT_EQ(failureCauseOfText(QString::fromUtf8(c.english)), c.cause) << c.name;
        const QString driver = QString::fromUtf8(c.english) + QStringLiteral(" Unable to fetch row");
        const DbError e(driver, driver, c.sqliteCode, QStringLiteral("/veri/Data/ABC.db"));
        const QString text = failureMessage(QStringLiteral("Personel kaydı saklanamadı"), e);
        const QStringList lines = text.split(u'\n');
        ASSERT_EQ(lines.size(), 1) << c.name << ": " << text.toStdString();
        EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Personel kaydı saklanamadı. Dosya: "))) << text.toStdString();
        EXPECT_TRUE(lines[0].contains(QDir::toNativeSeparators(QStringLiteral("/veri/Data/ABC.db")))) << c.name;
        EXPECT_TRUE(lines[0].contains(QString::fromUtf8(c.advice))) << c.name << ": " << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("Unable"))) << c.name;
        EXPECT_FALSE(text.contains(QString::fromUtf8(c.english))) << c.name;
    }
    EXPECT_EQ(failureCauseOfErrno(ENOSPC), FailureCause::DiskFull);
    EXPECT_EQ(failureCauseOfErrno(EACCES), FailureCause::ReadOnly);
    EXPECT_EQ(failureCauseOfErrno(EISDIR), FailureCause::ReadOnly);
}

// A damaged file met by a statement carries its result code and file to the message.
TEST(FailureText, AStatementOnADamagedFileNamesTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("BOZUK.db"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
    f.close();
    try {
        ScopedDatabase db(path);
        scalar(db.db(), QStringLiteral("SELECT count(*) FROM sqlite_master"));
        FAIL() << "a file of garbage was read as a database";
    } catch (const DbError& e) {
        const QString text = failureMessage(QStringLiteral("Firma açılamadı"), e);
        EXPECT_TRUE(text.contains(QStringLiteral("BOZUK.db"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("son yedekten geri yükleyin"))) << text.toStdString();
    }
}

// The workbook writer's failures come in the same Turkish form, never its English text alone.
TEST(FailureText, WorkbookWriterFailuresSaidInTurkish)
{
    QTemporaryDir dir;
    XlsxWriter book;
    book.setText(0, 0, QStringLiteral("Ali"));
    QString error;
    // A folder where the file should be.
    const QString folder = dir.filePath(QStringLiteral("liste.xlsx"));
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_FALSE(book.save(folder, &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Excel dosyası yazılamadı. Dosya: "))) << error.toStdString();
    EXPECT_LE(error.count(u'\n'), 1);
    // A folder that cannot be written.
    if (::geteuid() != 0) {
        const QString locked = dir.filePath(QStringLiteral("kilitli"));
        ASSERT_TRUE(QDir().mkpath(locked));
        QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        EXPECT_FALSE(book.save(locked + QStringLiteral("/liste.xlsx"), &error));
        EXPECT_TRUE(error.contains(QStringLiteral("yazma iznini"))) << error.toStdString();
        QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
}

// Into a folder that is not there, or under a relative name, the workbook is not written at
// all (never in whatever folder is current), and the user is told in Turkish.
TEST(FailureText, AWorkbookIsNotWrittenIntoAnUnusableFolder)
{
    ScopedScriptedPrompter prompts;
    XlsxWriter book;
    book.setText(0, 0, QStringLiteral("Ali"));
    for (const char* folder : {"gecici-klasor-yok", "/gecici/klasor/yok"}) {
        prompts->queueSavePath(QString::fromLatin1(folder) + QStringLiteral("/liste.xlsx"));
        EXPECT_TRUE(openWorkbook(book, QStringLiteral("İzin Raporu"), nullptr, false).isEmpty()) << folder;
        EXPECT_FALSE(QDir(QString::fromLatin1(folder)).exists()) << folder;
        ASSERT_FALSE(prompts->records().empty());
        EXPECT_TRUE(prompts->lastText().contains(QStringLiteral("Excel dosyası yazılamadı"))) << prompts->lastText().toStdString();
    }
}

// A file another program replaced while this connection had it open (a compaction or a restore
// of a second instance): SQLite refuses the write as "readonly"; the message says what happened
// and to log in again, never that the disk or the file is read-only.
TEST(FailureText, AFileReplacedUnderTheConnectionIsNotCalledReadOnly)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("A.db"));
    {
        ScopedDatabase made(path, std::nullopt, OpenMode::CreateIfMissing);
        exec(made.db(), QStringLiteral("CREATE TABLE t (a TEXT)"));
    }
    ScopedDatabase open(path);
    exec(open.db(), QStringLiteral("SELECT count(*) FROM t"));
    // The other program's new file put in place by a rename, as its compaction does.
    const QString fresh = dir.filePath(QStringLiteral("A.dbx"));
    ASSERT_TRUE(QFile::copy(path, fresh));
    ASSERT_EQ(::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(path).constData()), 0);
    try {
        exec(open.db(), QStringLiteral("INSERT INTO t VALUES ('x')"));
        FAIL() << "the write went into the replaced file";
    } catch (const DbError& e) {
        const QString said = failureMessage(QStringLiteral("Kayıt yapılamadı"), e);
        EXPECT_TRUE(said.contains(QDir::toNativeSeparators(path))) << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("yeniden giriş"))) << said.toStdString();
        EXPECT_FALSE(said.contains(QStringLiteral("salt okunur"))) << said.toStdString();
    }
}
