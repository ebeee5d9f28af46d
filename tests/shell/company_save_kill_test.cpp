// A company save ended by a kill after each of its writes: a child process (this test program
// again, running the disabled case below) saves and is killed at the chosen step; the next start
// leaves the registry's row and the company file's own copy both old or both new.
#include "shell/company_editor.h"
#include "shell/company_files.h"
#include "shell_fixture.h"
#include "small_disk.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QProcess>
#include <csignal>

using namespace velmora;
using namespace velmora::shell;

namespace {

const QString kOldTaxNo = QStringLiteral("1234567890");
const QString kNewTaxNo = QStringLiteral("9876543210");

struct KillCase {
    const char* name;
    bool newCompany;  // "Yeni Firma Aç" B, or a new Vergi No for the registered A
    const char* step; // the write after which the save is killed
    bool mended;      // the next start puts the pair together and says so
};
void PrintTo(const KillCase& c, std::ostream* os) { *os << c.name; }

class CompanySaveKilled : public test::ShellFixture, public ::testing::WithParamInterface<KillCase> {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        registerCompany(QStringLiteral("A"), QStringLiteral("A Ticaret"));
        exec(genel(), QStringLiteral("UPDATE firmalar SET vergino = ?"), {kOldTaxNo});
        ScopedDatabase own(companyDbPath(QStringLiteral("A")));
        exec(own.db(), QStringLiteral("UPDATE firmalar SET vergino = ?"), {kOldTaxNo});
    }

    static QProcess::ExitStatus runChild(const KillCase& c)
    {
        QProcess child;
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("VELMORA_TEST_HOME"), Paths::dataRoot());
        e.insert(QStringLiteral("VELMORA_TEST_KILL_STEP"), QString::fromLatin1(c.step));
        e.insert(QStringLiteral("VELMORA_TEST_NEW_COMPANY"), c.newCompany ? QStringLiteral("1") : QString());
        child.setProcessEnvironment(e);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=CompanySaveChild.DISABLED_Save"),
                     QStringLiteral("--gtest_also_run_disabled_tests")});
        EXPECT_TRUE(child.waitForFinished(60000));
        if (child.exitStatus() == QProcess::NormalExit)
            ADD_FAILURE() << "the child was not killed: " << child.readAll().toStdString();
        return child.exitStatus();
    }

    // The Vergi No of the registry's row and of the company file's copy ("-" when missing).
    static std::pair<QString, QString> taxNumbers(const QString& code)
    {
        const auto row = CompanyTable(genel()).byCode(code);
        QString copy = QStringLiteral("-");
        if (QFileInfo::exists(companyDbPath(code))) {
            ScopedDatabase own(companyDbPath(code), DbKind::Company, OpenMode::MustExist);
            if (const auto c = CompanyTable(own.db()).first())
                copy = c->text(QStringLiteral("vergino"));
        }
        return {row ? row->text(QStringLiteral("vergino")) : QStringLiteral("-"), copy};
    }
};

TEST_P(CompanySaveKilled, TheNextStartLeavesBothRecordsOldOrBothNew)
{
    const KillCase& c = GetParam();
    const QString code = c.newCompany ? QStringLiteral("B") : QStringLiteral("A");
    ASSERT_EQ(runChild(c), QProcess::CrashExit);

    ScopedScriptedPrompter prompts;
    const QString told = mendCutShortCompanySaves(genel());
    const auto [registry, copy] = taxNumbers(code);
    EXPECT_EQ(registry, copy) << "registry and copy apart";
    if (c.newCompany) {
        // Both old: no row and no file of the company; both new: the row, its copy and its files.
        EXPECT_TRUE(registry == u"-" || registry == kNewTaxNo) << registry.toStdString();
        EXPECT_EQ(CompanyFiles::existing(code).size(), registry == u"-" ? 0 : 3)
            << CompanyFiles::existing(code).join(u' ').toStdString();
    } else {
        EXPECT_TRUE(registry == kOldTaxNo || registry == kNewTaxNo) << registry.toStdString();
    }
    if (c.mended)
        EXPECT_TRUE(told.contains(u'"' + code + u'"') && told.contains(QStringLiteral("yarıda kesilen")))
            << told.toStdString();
    else
        EXPECT_TRUE(told.isEmpty()) << told.toStdString();
    // Nothing is left to put right at the start after.
    EXPECT_TRUE(mendCutShortCompanySaves(genel()).isEmpty());
    QStringList left;
    for (QDirIterator it(Paths::data(QStringLiteral("Data")), QDir::Files | QDir::Hidden); it.hasNext();)
        if (const QString f = it.next(); !f.endsWith(QStringLiteral(".db")))
            left << f;
    EXPECT_TRUE(left.isEmpty()) << left.join(u' ').toStdString();
    EXPECT_TRUE(prompts->records().empty());
}

INSTANTIATE_TEST_SUITE_P(Steps, CompanySaveKilled,
                         ::testing::Values(KillCase{"EditAfterNote", false, "note", false},
                                           KillCase{"EditAfterRegistry", false, "registry", true},
                                           KillCase{"EditAfterCopy", false, "copy", false},
                                           KillCase{"NewAfterNote", true, "note", false},
                                           KillCase{"NewAfterFiles", true, "files", true},
                                           KillCase{"NewAfterCopy", true, "copy", true},
                                           KillCase{"NewAfterRegistry", true, "registry", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A save on a full disk names, in Turkish, what was not saved, the file and the cause; never
// SQLite's English text or a bare "Veritabanına yazılamadı.".
class CompanySaveOnAFullDisk : public test::ShellFixture {
protected:
    void SetUp() override
    {
        if (!disk.mounted())
            GTEST_SKIP() << disk.whyNot();
        previousHome = qgetenv("VELMORA_HOME");
        qputenv("VELMORA_HOME", disk.path().toLocal8Bit());
        ASSERT_TRUE(Paths::ensureDataFolders());
        ShellFixture::SetUp();
    }
    void TearDown() override
    {
        if (!disk.mounted())
            return;
        ShellFixture::TearDown();
        qputenv("VELMORA_HOME", previousHome);
    }
    test::SmallDisk disk{"4m"};
    QByteArray previousHome;
};

TEST_F(CompanySaveOnAFullDisk, TheSaveSaysWhichFileAndWhy)
{
    registerCompany(QStringLiteral("A"), QStringLiteral("A Ticaret"));
    // With a page left free, the save's first small write gets through and a database write fails.
    for (const int pagesLeft : {0, 1}) {
        SCOPED_TRACE(pagesLeft);
        const QString reserve = disk.filePath(QStringLiteral("ayrilan"));
        {
            QFile f(reserve);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(4096 * pagesLeft, 'x'));
        }
        disk.fill();
        QFile::remove(reserve);
        CompanyEditor editor(genel());
        ASSERT_TRUE(editor.loadCode(QStringLiteral("A")));
        editor.setField(QStringLiteral("adres"), QString(100, u'x'));
        ScopedScriptedPrompter prompts;
        prompts->queueAnswer(Answer::Yes);
        EXPECT_EQ(editor.save(2024), CompanyEditor::Result::Failed);
        ASSERT_FALSE(prompts->records().empty());
        const QString said = prompts->lastText();
        EXPECT_TRUE(said.startsWith(QStringLiteral("Firma bilgileri saklanamadı"))) << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("Diskte yeterli yer yok"))) << said.toStdString();
        EXPECT_TRUE(said.contains(QDir::toNativeSeparators(Paths::dataRoot()))) << said.toStdString();
        EXPECT_FALSE(said.contains(QStringLiteral("disk is full"))) << said.toStdString();
        // Nothing of the change is stored, in either record, and nothing is left to put right.
        QFile::remove(disk.filePath(QStringLiteral("dolgu")));
        EXPECT_EQ(CompanyTable(genel()).byCode(QStringLiteral("A"))->text(QStringLiteral("adres")), QString());
        EXPECT_TRUE(mendCutShortCompanySaves(genel()).isEmpty());
    }
}

// ---- the child process ----

TEST(CompanySaveChild, DISABLED_Save)
{
    const QByteArray home = qgetenv("VELMORA_TEST_HOME");
    if (home.isEmpty())
        GTEST_SKIP() << "runs only as the child of CompanySaveKilled";
    qputenv("VELMORA_HOME", home);
    registerShellTables();
    registerCompanyTables();
    connections().openShared();
    const QByteArray step = qgetenv("VELMORA_TEST_KILL_STEP");
    setAfterCompanySaveWriteForTests([step](const char* done) {
        if (step == done)
            ::raise(SIGKILL);
    });
    ScopedScriptedPrompter prompts;
    for (int k = 0; k < 5; ++k)
        prompts->queueAnswer(Answer::Yes);
    CompanyEditor editor(connections().db(Conn::Genel));
    if (qEnvironmentVariableIsSet("VELMORA_TEST_NEW_COMPANY")
        && !qEnvironmentVariableIsEmpty("VELMORA_TEST_NEW_COMPANY")) {
        editor.append(QStringLiteral("B"));
        editor.setField(QStringLiteral("firmaadi"), QStringLiteral("B Sanayi"));
    } else {
        ASSERT_TRUE(editor.loadCode(QStringLiteral("A")));
    }
    editor.setField(QStringLiteral("vergino"), kNewTaxNo);
    const CompanyEditor::Result r = editor.save(2024);
    FAIL() << "not killed; the save ended with " << int(r) << ": " << prompts->texts().join(u' ').toStdString();
}

} // namespace
