/*
 * Checks writing zip archives and unpacking them into a staging folder. Archives come either from
 * writeArchive or from writeRaw, which uses libzip directly to build entries that extraction must
 * refuse. The fixture gives each test its own temporary folder with a staging folder inside, so a
 * test can see both what was unpacked and what landed elsewhere. A failed read must leave staging
 * empty, and a failed write must leave the earlier archive as it was.
 */
#include "common/zip_archive.h"

#include "common/file_io.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sys/stat.h>
#include <zip.h>

using namespace velmora;
using namespace velmora::archive;

namespace {

void put(const QString& path, const QByteArray& bytes)
{
    ASSERT_TRUE(writeFileAtomically(path, bytes));
}

// An archive written straight through the library, with names and attributes the program
// would never write itself.
struct RawEntry {
    QByteArray name;
    QByteArray body;
    bool link = false;
};
void writeRaw(const QString& path, const std::vector<RawEntry>& entries, zip_uint16_t method = ZIP_EM_NONE,
              const char* password = nullptr)
{
    int err = 0;
    zip_t* za = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(za, nullptr);
    for (const RawEntry& e : entries) {
        // The last argument of 0 leaves the bytes with the caller, and libzip reads them only in
        // zip_close. The entries must therefore stay alive until then, which the reference
        // parameter ensures.
        zip_source_t* src = zip_source_buffer(za, e.body.constData(), static_cast<zip_uint64_t>(e.body.size()), 0);
        const zip_int64_t idx = zip_file_add(za, e.name.constData(), src, ZIP_FL_ENC_UTF_8);
        ASSERT_GE(idx, 0) << e.name.constData();
        // Unix file modes sit in the upper 16 bits of the external attributes. Marked this way,
        // the entry is a symbolic link and its body is the link's target.
        if (e.link)
            zip_file_set_external_attributes(za, static_cast<zip_uint64_t>(idx), 0, ZIP_OPSYS_UNIX,
                                             static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
        if (method != ZIP_EM_NONE)
            zip_file_set_encryption(za, static_cast<zip_uint64_t>(idx), method, password);
    }
    // Nothing reaches the disk before this call, so errors in reading the sources or encrypting
    // show up here.
    ASSERT_EQ(zip_close(za), 0);
}

bool anyDb(const QString& n) { return n.endsWith(QLatin1String(".db")); }

class ZipArchiveTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const QString& rel) const { return dir.filePath(rel); }
    // May be called repeatedly: mkpath accepts an existing folder, and files from an earlier
    // extraction stay in it.
    QString staging()
    {
        const QString s = dir.filePath(QStringLiteral("staging"));
        QDir().mkpath(s);
        return s;
    }
    QStringList outsideStaging() const
    {
        QStringList all = QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
        all.removeAll(QStringLiteral("staging"));
        return all;
    }
};

TEST_F(ZipArchiveTest, WrittenArchiveReadsBackEntryForEntry)
{
    put(path("a.db"), "birinci dosya");
    put(path("b.db"), QByteArray(200000, 'x'));
    QString error;
    ASSERT_TRUE(writeArchive(path("out.zip"), {{"a.db", path("a.db")}, {"b.db", path("b.db")}}, {}, &error)) << error.toStdString();
    const ReadResult r = extractToStaging(path("out.zip"), staging(), anyDb);
    ASSERT_TRUE(r.ok()) << r.detail.toStdString();
    EXPECT_EQ(r.files, QStringList({"a.db", "b.db"}));
    EXPECT_EQ(readWholeFile(staging() + "/b.db").value(), QByteArray(200000, 'x'));
    // Nothing but the archive is left beside it (the temporary file was renamed).
    EXPECT_EQ(QDir(dir.path()).entryList({"out.zip*"}, QDir::Files), QStringList({"out.zip"}));
}

TEST_F(ZipArchiveTest, PasswordArchiveIsAes256AndNeedsThePassword)
{
    put(path("a.db"), "gizli");
    ASSERT_TRUE(writeArchive(path("p.ydk"), {{"a.db", path("a.db")}}, "doğru şifre"));
    int err = 0;
    zip_t* za = zip_open(QFile::encodeName(path("p.ydk")).constData(), ZIP_RDONLY, &err);
    zip_stat_t st;
    // The methods are read from the archive's own directory through libzip, which needs no
    // password, so the check does not depend on the program's reader.
    zip_stat_index(za, 0, 0, &st);
    EXPECT_EQ(st.encryption_method, ZIP_EM_AES_256);
    EXPECT_EQ(st.comp_method, ZIP_CM_DEFLATE);
    // Closes the archive without writing anything back.
    zip_discard(za);

    // The failing reads come first, so the empty staging folder proves that they left nothing; the
    // successful read then fills it.
    EXPECT_EQ(extractToStaging(path("p.ydk"), staging(), anyDb).status, ReadStatus::WrongPassword);
    EXPECT_EQ(extractToStaging(path("p.ydk"), staging(), anyDb, "yanlış").status, ReadStatus::WrongPassword);
    EXPECT_TRUE(QDir(staging()).isEmpty());
    EXPECT_TRUE(extractToStaging(path("p.ydk"), staging(), anyDb, "doğru şifre").ok());
}

TEST_F(ZipArchiveTest, TraditionalEncryptionIsRead)
{
    // writeArchive is checked above to produce AES, so an archive with the older encryption has to
    // be made through the library.
    writeRaw(path("t.ydk"), {{"a.db", "eski usul"}}, ZIP_EM_TRAD_PKWARE, "eski");
    EXPECT_EQ(extractToStaging(path("t.ydk"), staging(), anyDb, "başka").status, ReadStatus::WrongPassword);
    ASSERT_TRUE(extractToStaging(path("t.ydk"), staging(), anyDb, "eski").ok());
    EXPECT_EQ(readWholeFile(staging() + "/a.db").value(), QByteArray("eski usul"));
}

struct RefusedCase : ::velmora::test::NamedCase {
    std::vector<RawEntry> entries;
};
class RefusedEntries : public ZipArchiveTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedEntries, WholeArchiveRefusedAndNothingWritten)
{
    // One bad entry condemns the whole archive: in the "parent" case "ok.db" is harmless and comes
    // first, yet it must not be left in staging either.
    writeRaw(path("bad.zip"), GetParam().entries);
    const ReadResult r = extractToStaging(path("bad.zip"), staging(), anyDb);
    EXPECT_EQ(r.status, ReadStatus::Refused) << GetParam().name;
    EXPECT_TRUE(QDir(staging()).isEmpty());
    EXPECT_EQ(outsideStaging(), QStringList({"bad.zip"}));
    // A file of that name could already be in the shared folder for other reasons, so it counts
    // only if it holds the entry's body.
    EXPECT_FALSE(QFile::exists("/tmp/x.db") && readWholeFile("/tmp/x.db") == QByteArray("kötü"));
}

// The names cover the ways out of the staging folder: parent steps, absolute paths, sub-folders,
// backslashes and drive letters. "x.db" and "X.db" count as duplicates because they would be one
// file where case is ignored. The link entry has an acceptable name, so only its attributes give
// it away, and "x.exe" is turned down by the anyDb filter.
INSTANTIATE_TEST_SUITE_P(
    ZipSlip, RefusedEntries,
    ::testing::Values(RefusedCase{"parent", {{"ok.db", "iyi"}, {"../x.db", "kötü"}}},
                      RefusedCase{"absolute", {{"/tmp/x.db", "kötü"}}},
                      RefusedCase{"sub_folder", {{"sub/x.db", "kötü"}}},
                      RefusedCase{"backslash", {{"..\\x.db", "kötü"}}},
                      RefusedCase{"drive", {{"C:x.db", "kötü"}}},
                      RefusedCase{"link", {{"x.db", "/etc/passwd", true}}},
                      RefusedCase{"duplicate", {{"x.db", "bir"}, {"X.db", "iki"}}},
                      RefusedCase{"folder_entry", {{"x/", ""}}},
                      RefusedCase{"not_allowed", {{"x.exe", "kötü"}}}),
    ::velmora::test::CaseName());

TEST_F(ZipArchiveTest, CutOffOrAlteredArchiveIsDamaged)
{
    put(path("a.db"), QByteArray(50000, 'a') + "son");
    ASSERT_TRUE(writeArchive(path("ok.zip"), {{"a.db", path("a.db")}}));
    const QByteArray whole = readWholeFile(path("ok.zip")).value();
    // A zip keeps its directory at the end, so the first half of the file has none.
    put(path("cut.zip"), whole.left(whole.size() / 2));
    EXPECT_EQ(extractToStaging(path("cut.zip"), staging(), anyDb).status, ReadStatus::Damaged);

    // A stored entry with one byte changed: only the CRC tells.
    writeRaw(path("plain.zip"), {{"a.db", QByteArray(3000, 'q')}});
    {
        int err = 0;
        zip_t* za = zip_open(QFile::encodeName(path("plain.zip")).constData(), 0, &err);
        // Without compression the body lies in the file byte for byte, which lets the test find
        // and change it. zip_close rewrites the archive with that setting.
        zip_set_file_compression(za, 0, ZIP_CM_STORE, 0);
        zip_close(za);
    }
    QByteArray bytes = readWholeFile(path("plain.zip")).value();
    // A run of 100 equal letters can only be the stored body, and headers come before it, so a
    // position above 0 is certain if it is found.
    const qsizetype at = bytes.indexOf(QByteArray(100, 'q'));
    ASSERT_GT(at, 0);
    // Well inside the run, so the sizes and headers stay valid and only the checksum disagrees.
    bytes[at + 50] = 'r';
    put(path("plain.zip"), bytes);
    EXPECT_EQ(extractToStaging(path("plain.zip"), staging(), anyDb).status, ReadStatus::Damaged);
    EXPECT_TRUE(QDir(staging()).isEmpty());
    EXPECT_EQ(extractToStaging(path("yok.zip"), staging(), anyDb).status, ReadStatus::Missing);
}

TEST_F(ZipArchiveTest, FailedWriteKeepsTheEarlierArchive)
{
    put(path("a.db"), "ilk");
    ASSERT_TRUE(writeArchive(path("keep.zip"), {{"a.db", path("a.db")}}));
    const QByteArray before = readWholeFile(path("keep.zip")).value();
    QString error;
    // The second source does not exist, so the write fails although the first entry is fine.
    EXPECT_FALSE(writeArchive(path("keep.zip"), {{"a.db", path("a.db")}, {"b.db", path("yok.db")}}, {}, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(readWholeFile(path("keep.zip")).value(), before);
    // The pattern would also catch a leftover temporary file whose name starts with that of the
    // archive.
    EXPECT_EQ(QDir(dir.path()).entryList({"keep.zip*"}, QDir::Files), QStringList({"keep.zip"}));
}

TEST(ZipEntryNames, PlainNames)
{
    EXPECT_TRUE(isPlainName("DENEME.db"));
    // Refused are the empty name, the two dot names, and names with either slash or a drive colon,
    // since each could point somewhere other than a file directly in the folder.
    for (const char* bad : {"", ".", "..", "a/b", "a\\b", "C:a", "/a"})
        EXPECT_FALSE(isPlainName(QString::fromUtf8(bad))) << bad;
}

} // namespace
