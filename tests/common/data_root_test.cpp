// The data root holds salaries and identity numbers: its owner's only.
#include "common/database.h"
#include "common/file_io.h"
#include "common/paths.h"
#include "test_support.h"

#include <QDir>
#include <QTemporaryDir>

#include <sys/stat.h>

using namespace velmora;

namespace {

// Returns the permission bits without the file type. lstat looks at the path itself and does not
// follow a symbolic link. A path that cannot be read leaves st zeroed, and 0 equals none of the
// modes expected below.
int modeOf(const QString& path)
{
    struct stat st {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return static_cast<int>(st.st_mode & 07777);
}

// A Qt message handler is a plain function pointer and cannot capture, so collect writes to a list
// at namespace scope.
QStringList g_logged;
void collect(QtMsgType, const QMessageLogContext&, const QString& text) { g_logged << text; }

class DataRoot : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_previousHome = qgetenv("VELMORA_HOME");
        // Under mask 0022 a plainly created folder would be 0755 and a file 0644, so the 0700 and
        // 0600 expected below cannot come from the mask.
        m_previousMask = ::umask(0022);
        m_root = m_parent.filePath(QStringLiteral("velmora"));
        qputenv("VELMORA_HOME", m_root.toLocal8Bit());
    }
    void TearDown() override
    {
        qputenv("VELMORA_HOME", m_previousHome);
        ::umask(m_previousMask);
    }
    QTemporaryDir m_parent;
    QString m_root;

private:
    QByteArray m_previousHome;
    mode_t m_previousMask = 0;
};

TEST_F(DataRoot, ANewRootAndEveryFileWrittenThereAreTheOwnersOnly)
{
    ASSERT_TRUE(Paths::ensureDataFolders());
    EXPECT_EQ(modeOf(m_root), 0700);
    EXPECT_EQ(modeOf(Paths::data(QStringLiteral("Data"))), 0700);
    ASSERT_TRUE(writeFileAtomically(Paths::data(QStringLiteral("Yedekler.dan")), "[OtoYedekler]\r\n"));
    EXPECT_EQ(modeOf(Paths::data(QStringLiteral("Yedekler.dan"))), 0600);
    ASSERT_TRUE(writeFileAtomically(Paths::data(QStringLiteral("Muhtasar/ABC/202403OdABC.csm")), "x"));
    EXPECT_EQ(modeOf(Paths::data(QStringLiteral("Muhtasar/ABC"))), 0700);
    createDatabaseFile(Paths::data(QStringLiteral("Data/ABC.db")), DbKind::Leave);
    EXPECT_EQ(modeOf(Paths::data(QStringLiteral("Data/ABC.db"))), 0600);
}

TEST_F(DataRoot, AnExistingOpenRootIsTightenedAtStartAndSaidOnce)
{
    ASSERT_TRUE(QDir().mkpath(m_root + QStringLiteral("/Data")));
    ::chmod(QFile::encodeName(m_root).constData(), 0755);
    ::chmod(QFile::encodeName(m_root + QStringLiteral("/Data")).constData(), 0755);
    // Written first and opened up afterwards, since the writer leaves its files at 0600 and
    // nothing would remain to tighten.
    ASSERT_TRUE(writeFileAtomically(m_root + QStringLiteral("/Data/ABC.db"), "veri"));
    ::chmod(QFile::encodeName(m_root + QStringLiteral("/Data/ABC.db")).constData(), 0644);

    g_logged.clear();
    const QtMessageHandler previous = qInstallMessageHandler(collect);
    const bool first = Paths::ensureDataFolders();
    const bool second = Paths::ensureDataFolders();
    // Put back before the first ASSERT, which returns from the test when it fails and would leave
    // collect installed.
    qInstallMessageHandler(previous);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(modeOf(m_root), 0700);
    EXPECT_EQ(modeOf(m_root + QStringLiteral("/Data")), 0700);
    EXPECT_EQ(modeOf(m_root + QStringLiteral("/Data/ABC.db")), 0600);
    // Three loosened entries and two calls give one message, so neither the entries nor the second
    // call add their own.
    ASSERT_EQ(g_logged.size(), 1) << g_logged.join(u'\n').toStdString();
    EXPECT_TRUE(g_logged.first().contains(QDir::toNativeSeparators(m_root)));
}

} // namespace
