#include "shell/backup.h"
#include "shell/backup_actions.h"
#include "shell/backup_panel.h"
#include "shell/TgirisRF.h"

#include "common/file_io.h"
#include "common/ini_file.h"
#include "shell_fixture.h"
#include "test_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QSqlRecord>
#include <zip.h>

using namespace velmora;
using namespace velmora::shell;
using namespace velmora::shell::backup;

namespace {

// Every row of every table of a database file, in one text, to compare a file before and after.
QString contents(const QString& path)
{
    ScopedDatabase db(path);
    QString out;
    QSqlQuery tables = exec(db.db(), "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
    while (tables.next()) {
        const QString t = tables.value(0).toString();
        out += t + ':';
        QSqlQuery rows = exec(db.db(), QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(t));
        while (rows.next()) {
            for (int i = 0; i < rows.record().count(); ++i)
                out += rows.value(i).toString() + '|';
            out += ';';
        }
        out += '\n';
    }
    return out;
}

void addMarker(const QString& path, const QString& marker)
{
    ScopedDatabase db(path, std::nullopt, OpenMode::CreateIfMissing);
    exec(db.db(), "CREATE TABLE IF NOT EXISTS isaret (metin TEXT)");
    exec(db.db(), "INSERT INTO isaret VALUES (?)", {marker});
}

class BackupTest : public test::ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        for (const char* f : {"Yedekler.dan", "Yedek.ini"})
            QFile::remove(Paths::data(QString::fromLatin1(f)));
        QDir(Paths::data("Yedek")).removeRecursively();
        QDir(Paths::data("Arsiv")).removeRecursively();
        QDir().mkpath(Paths::data("Arsiv"));
        setTodayForTests(QDate(2024, 3, 5));
        setFileChooser([this](const FileChoice& c) {
            asked.append(c);
            return chosen.isEmpty() ? QString() : chosen.takeFirst();
        });
    }
    void TearDown() override
    {
        setFileChooser({});
        setTodayForTests({});
        ShellFixture::TearDown();
    }

    // A company with its three kinds of file, each holding a row of its own.
    void makeCompany(const QString& code)
    {
        registerCompany(code, code + " A.Ş.");
        addMarker(companyDbPath(code), code + " firma");
        addMarker(leaveDbPath(code), code + " izin");
        addMarker(timeClockDbPath(code, 2024), code + " puantaj 2024");
        addMarker(timeClockDbPath(code, 2023), code + " puantaj 2023");
    }
    static QStringList liveFiles() { return QDir(Paths::data("Data")).entryList(QDir::Files, QDir::Name); }
    QMap<QString, QString> snapshot() const
    {
        QMap<QString, QString> m;
        for (const QString& f : liveFiles())
            m[f] = contents(Paths::data("Data/" + f));
        m["Genel.db"] = readWholeFile(sharedDbPath(DbKind::Genel)).value_or("").toHex().left(0) + contents(sharedDbPath(DbKind::Genel));
        return m;
    }
    static QString arsiv(const QString& name) { return Paths::data("Arsiv/" + name); }

    QStringList chosen;
    QList<FileChoice> asked;
};

TEST(BackupNames, AsTheDialogsProposeThem)
{
    EXPECT_EQ(oneCompanyName("DENEME", QDate(2024, 3, 5)), "DENEME_2024_03_05.ydk");
    EXPECT_EQ(allCompaniesName(QDate(2024, 3, 5)), "TenbulTumu_2024_03_05.zip");
    EXPECT_EQ(periodicName(QDate(2024, 12, 31)), "TenbulPersonel_2024_12_31.zip");
    EXPECT_EQ(genPart("/y/TenbulTumu_2024_03_05.zip"), "/y/TenbulTumu_2024_03_05.zipGen");
}

struct EntryCase : ::velmora::test::NamedCase {
    const char* entry;
    const char* company;
};
class EntryNames : public ::testing::TestWithParam<EntryCase> {};
TEST_P(EntryNames, CompanyOfEntry)
{
    EXPECT_EQ(companyOfEntry(QString::fromUtf8(GetParam().entry)), QString::fromUtf8(GetParam().company));
}
INSTANTIATE_TEST_SUITE_P(
    Backup, EntryNames,
    ::testing::Values(EntryCase{"company", "DENEME.db", "DENEME"}, EntryCase{"leave", "PTakipDENEME.db", "DENEME"},
                      EntryCase{"time_clock", "GTakipDENEME2024.db", "DENEME"},
                      EntryCase{"time_clock_without_year", "GTakipDENEME.db", ""},
                      EntryCase{"parent", "../DENEME.db", ""}, EntryCase{"other_kind", "DENEME.exe", ""},
                      EntryCase{"shared", "Genel_x.db", ""}, EntryCase{"dotted", "DEN.EME.db", ""}),
    ::velmora::test::CaseName());

struct DueCase : ::velmora::test::NamedCase {
    bool periodic;
    QDate last;
    const char* days;
    QDate today;
    bool due;
};
class PeriodicDue : public ::testing::TestWithParam<DueCase> {};
TEST_P(PeriodicDue, LastDatePlusDaysNotLaterThanToday)
{
    Settings s;
    s.periodic = GetParam().periodic;
    s.lastPeriodic = GetParam().last;
    s.days = QString::fromLatin1(GetParam().days);
    EXPECT_EQ(periodicDue(s, GetParam().today), GetParam().due);
}
INSTANTIATE_TEST_SUITE_P(
    Backup, PeriodicDue,
    ::testing::Values(DueCase{"seventh_not_yet", true, QDate(2024, 3, 1), "7", QDate(2024, 3, 7), false},
                      DueCase{"eighth_due", true, QDate(2024, 3, 1), "7", QDate(2024, 3, 8), true},
                      DueCase{"never_stored", true, QDate(2012, 1, 1), "1", QDate(2024, 3, 8), true},
                      DueCase{"switched_off", false, QDate(2012, 1, 1), "1", QDate(2024, 3, 8), false},
                      DueCase{"last_date_after_today_clock_set_back", true, QDate(2025, 3, 5), "30",
                              QDate(2024, 3, 6), true},
                      DueCase{"last_date_tomorrow", true, QDate(2024, 3, 9), "1", QDate(2024, 3, 8), true},
                      DueCase{"last_date_after_today_switched_off", false, QDate(2025, 3, 5), "30",
                              QDate(2024, 3, 6), false}),
    ::velmora::test::CaseName());

TEST_F(BackupTest, StoredDateShownOnlyWhenItFormsADate)
{
    IniFile ini(settingsPath());
    ini.writeString("OtoYedekler", "TarihOtoGun", "31");
    ini.writeString("OtoYedekler", "TarihOtoAy", "2");
    ini.writeString("OtoYedekler", "TarihOtoYil", "2024");
    ASSERT_TRUE(ini.save());
    EXPECT_EQ(readSettings().lastPeriodic, QDate(2012, 1, 1));
    ASSERT_TRUE(savePeriodicDate(QDate(2024, 3, 1)));
    EXPECT_EQ(readSettings().lastPeriodic, QDate(2024, 3, 1));
    EXPECT_EQ(IniFile(settingsPath()).readString("OtoYedekler", "TarihOtoAy"), "3");
}

TEST_F(BackupTest, NoCompanyYetWritesNothingAtClose)
{
    ScopedScriptedPrompter p;
    Settings s = readSettings();
    s.daily = true;
    s.periodic = true;
    s.autoFolder = Paths::data("Arsiv/");
    Actions::atClose(s);
    EXPECT_TRUE(p->records().empty());
    EXPECT_FALSE(QFile::exists(dailySlotPath(2)));
    EXPECT_EQ(readDailyState().last, QDate(2016, 1, 1));
    chosen << arsiv("T.zip");
    EXPECT_FALSE(Actions::backupAll());
    EXPECT_TRUE(p->lastText().startsWith(kMsgBackupFailed));
}

TEST_F(BackupTest, DailyRotationSlotTwoFirstOnceADayAfterFiveComesOne)
{
    makeCompany("DENEME");
    connections().closeAll();
    bool written = false;
    ASSERT_TRUE(dailyBackup(QDate(2024, 3, 5), &written).ok);
    EXPECT_TRUE(written);
    EXPECT_TRUE(QFile::exists(dailySlotPath(2)));
    EXPECT_FALSE(QFile::exists(dailySlotPath(1)));
    const QByteArray first = readWholeFile(dailySlotPath(2)).value();
    ASSERT_TRUE(dailyBackup(QDate(2024, 3, 5), &written).ok);
    EXPECT_FALSE(written);
    EXPECT_EQ(readDailyState().slot, 2);
    for (int d = 6; d <= 8; ++d)
        ASSERT_TRUE(dailyBackup(QDate(2024, 3, d)).ok);
    EXPECT_EQ(readDailyState().slot, 5);
    ASSERT_TRUE(dailyBackup(QDate(2024, 3, 9)).ok);
    EXPECT_EQ(readDailyState().slot, 1);
    EXPECT_EQ(readDailyState().last, QDate(2024, 3, 9));
    EXPECT_EQ(readWholeFile(dailySlotPath(2)).value(), first);
    EXPECT_TRUE(archive::extractToStaging(dailySlotPath(1), Paths::data("Arsiv"), [](const QString&) { return true; }).ok());
    EXPECT_EQ(QDir(Paths::data("Arsiv")).entryList(QDir::Files).size(), 4);
}

TEST_F(BackupTest, FailedWriteKeepsTheEarlierSlotAndDateAndSaysSo)
{
    makeCompany("DENEME");
    connections().closeAll();
    ASSERT_TRUE(dailyBackup(QDate(2024, 3, 4)).ok);
    ASSERT_TRUE(dailyBackup(QDate(2024, 3, 5)).ok); // slot 3
    ASSERT_TRUE(dailyBackup(QDate(2024, 3, 6)).ok); // slot 4
    ASSERT_TRUE(dailyBackup(QDate(2024, 3, 7)).ok); // slot 5
    ASSERT_TRUE(dailyBackup(QDate(2024, 3, 8)).ok); // slot 1
    ASSERT_TRUE(dailyBackup(QDate(2024, 3, 9)).ok); // slot 2 again
    const QByteArray slot3 = readWholeFile(dailySlotPath(3)).value();
    // A file in Data that is no database: its copy fails, so the backup does.
    ASSERT_TRUE(writeFileAtomically(Paths::data("Data/BOZUK.db"), QByteArray(4096, 'z')));
    ScopedScriptedPrompter p;
    Settings s = readSettings();
    s.daily = true;
    setTodayForTests(QDate(2024, 3, 10));
    Actions::atClose(s);
    EXPECT_TRUE(p->lastText().startsWith(kMsgBackupFailed));
    EXPECT_EQ(readWholeFile(dailySlotPath(3)).value(), slot3);
    EXPECT_EQ(readDailyState().last, QDate(2024, 3, 9));
    EXPECT_EQ(readDailyState().slot, 2);

    // The same for the periodic backup: earlier archives stay, the date is not moved.
    s.daily = false;
    s.periodic = true;
    s.autoFolder = Paths::data("Arsiv/");
    ASSERT_TRUE(writeFileAtomically(arsiv("TenbulPersonel_2024_03_10.zip"), "önceki"));
    p->clear();
    Actions::atClose(s);
    EXPECT_TRUE(p->lastText().startsWith(kMsgBackupFailed));
    EXPECT_EQ(readWholeFile(arsiv("TenbulPersonel_2024_03_10.zip")).value(), QByteArray("önceki"));
    EXPECT_EQ(readSettings().lastPeriodic, QDate(2012, 1, 1));
}

TEST_F(BackupTest, PeriodicAtCloseMissingFolderShowsMessageKeepsDate)
{
    makeCompany("DENEME");
    connections().closeAll();
    ScopedScriptedPrompter p;
    Settings s = readSettings();
    s.periodic = true;
    s.days = "7";
    s.lastPeriodic = QDate(2024, 3, 1);
    s.autoFolder = Paths::data("YokKlasor/");
    setTodayForTests(QDate(2024, 3, 8));
    Actions::atClose(s);
    EXPECT_EQ(p->lastText(), kMsgAutoFolderMissing);
    EXPECT_EQ(readSettings().lastPeriodic, QDate(2012, 1, 1));

    // On the 7th nothing is written; on the 8th both archives and the date.
    p->clear();
    s.autoFolder = Paths::data("Arsiv/");
    setTodayForTests(QDate(2024, 3, 7));
    Actions::atClose(s);
    EXPECT_TRUE(QDir(Paths::data("Arsiv")).isEmpty());
    setTodayForTests(QDate(2024, 3, 8));
    Actions::atClose(s);
    EXPECT_TRUE(p->records().empty());
    EXPECT_TRUE(QFile::exists(arsiv("TenbulPersonel_2024_03_08.zip")));
    EXPECT_TRUE(QFile::exists(arsiv("TenbulPersonel_2024_03_08.zipGen")));
    EXPECT_EQ(readSettings().lastPeriodic, QDate(2024, 3, 8));
}

// The clock set back a year after a periodic backup: the next close writes the backup (the last
// date, a year ahead, does not hold it back for the year), and the date stored is today's again.
TEST_F(BackupTest, PeriodicBackupAtCloseAfterTheClockWasSetBack)
{
    makeCompany("DENEME");
    IniFile ini(settingsPath());
    ini.writeString("OtoYedekler", "SonOtoYedek", Paths::data("Arsiv/"));
    ini.writeString("OtoYedekler", "YedekGun", "30");
    ini.writeString("OtoYedekler", "YedekAl", "1");
    ASSERT_TRUE(ini.save());
    ASSERT_TRUE(savePeriodicDate(QDate(2025, 3, 5)));
    registerBackups();
    connections().closeAll();
    ScopedScriptedPrompter p;
    setTodayForTests(QDate(2024, 3, 6));
    Hooks::run(hook::CloseBackups);
    EXPECT_TRUE(QFile::exists(arsiv("TenbulPersonel_2024_03_06.zip")));
    EXPECT_TRUE(QFile::exists(arsiv("TenbulPersonel_2024_03_06.zipGen")));
    EXPECT_EQ(readSettings().lastPeriodic, QDate(2024, 3, 6));
    EXPECT_TRUE(p->records().empty()) << p->texts().join(u'|').toStdString();
    // From then on the interval counts from today's date again.
    setTodayForTests(QDate(2024, 3, 20));
    Hooks::run(hook::CloseBackups);
    EXPECT_FALSE(QFile::exists(arsiv("TenbulPersonel_2024_03_20.zip")));
}

TEST_F(BackupTest, OneCompanyRoundTripsItsThreeKindsOfFile)
{
    makeCompany("DENEME");
    makeCompany("BASKA");
    const auto before = snapshot();
    ScopedScriptedPrompter p;
    p->queueText(QString("gizli söz"));
    p->queueText(QString("gizli söz"));
    chosen << arsiv("DENEME_2024_03_05.ydk");
    ASSERT_TRUE(Actions::backupCompany("DENEME"));
    EXPECT_EQ(asked.last().proposedName, "DENEME_2024_03_05.ydk");
    EXPECT_EQ(p->lastText(), "\"DENEME\"" + kMsgOneDoneTail);
    EXPECT_EQ(readSettings().lastOne, Paths::data("Arsiv/"));
    // The password is kept enciphered, never as typed.
    EXPECT_FALSE(readWholeFile(settingsPath()).value().contains("gizli"));

    for (const QString& f : {companyDbPath("DENEME"), leaveDbPath("DENEME"), timeClockDbPath("DENEME", 2024)})
        addMarker(f, "sonradan");
    addMarker(companyDbPath("BASKA"), "başka firmada sonradan");
    const auto changed = snapshot();

    p->clear();
    p->queueAnswer(Answer::Yes);
    chosen << arsiv("DENEME_2024_03_05.ydk");
    ASSERT_TRUE(Actions::restoreCompany());
    // The question names the company the chosen backup puts back.
    EXPECT_EQ(p->records().front().text, restoreQuestion("DENEME", "DENEME A.Ş."));
    EXPECT_TRUE(p->records().front().text.contains("\"DENEME\" DENEME A.Ş.")) << p->records().front().text.toStdString();
    EXPECT_TRUE(p->records().front().text.endsWith(kMsgRestoreQuestion));
    EXPECT_EQ(p->lastText(), kMsgRestoreDone);
    auto after = snapshot();
    for (const char* f : {"DENEME.db", "PTakipDENEME.db", "GTakipDENEME2024.db", "GTakipDENEME2023.db"})
        EXPECT_EQ(after[f], before[f]) << f;
    EXPECT_EQ(after["BASKA.db"], changed["BASKA.db"]);
    EXPECT_FALSE(connections().isOpen(Conn::Company));
}

// Each message, question and password request of a backup or restore notes whether the progress
// box was still there under it.
class ProgressWatchingPrompter : public ScriptedPrompter {
public:
    QStringList shownOverProgress;
    void info(const QString& text, const QString& title = {}) override
    {
        note(text);
        ScriptedPrompter::info(text, title);
    }
    void warning(const QString& text, const QString& title = {}) override
    {
        note(text);
        ScriptedPrompter::warning(text, title);
    }
    void error(const QString& text, const QString& title = {}) override
    {
        note(text);
        ScriptedPrompter::error(text, title);
    }
    Answer yesNo(const QString& text, Icon icon = Icon::Question, const QString& title = {}) override
    {
        note(text);
        return ScriptedPrompter::yesNo(text, icon, title);
    }
    Answer yesNoCancel(const QString& text, Icon icon = Icon::Question, const QString& title = {}) override
    {
        note(text);
        return ScriptedPrompter::yesNoCancel(text, icon, title);
    }
    std::optional<QString> askText(const QString& label, bool password = false, const QString& initial = {},
                                   const QString& title = {}) override
    {
        note(label);
        return ScriptedPrompter::askText(label, password, initial, title);
    }

private:
    void note(const QString& text)
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QProgressDialog*>(w) && w->objectName() == QLatin1String("YedekIlerleme"))
                shownOverProgress << text;
    }
};

TEST_F(BackupTest, ProgressBoxIsGoneBeforeEveryMessageAndQuestionOfABackupOrARestore)
{
    makeCompany("DENEME");
    auto* watching = new ProgressWatchingPrompter;
    std::unique_ptr<Prompter> previous = setPrompter(std::unique_ptr<Prompter>(watching));
    watching->queueText(QString("gizli söz"));
    watching->queueText(QString("gizli söz"));
    chosen << arsiv("DENEME_2024_03_05.ydk");
    EXPECT_TRUE(Actions::backupCompany("DENEME"));
    watching->queueAnswer(Answer::Yes);
    chosen << arsiv("DENEME_2024_03_05.ydk");
    EXPECT_TRUE(Actions::restoreCompany());
    watching->queueAnswer(Answer::Yes);
    chosen << arsiv("YOK.ydk");
    EXPECT_FALSE(Actions::restoreCompany());
    // A backup of another installation: its password is asked while the restore runs, first a
    // wrong one (asked again), then the right one.
    ASSERT_TRUE(writeDatabases(arsiv("baska.ydk"), companyFiles("DENEME"), "öteki kurulum").ok);
    watching->queueAnswer(Answer::Yes);
    watching->queueText(QString("yanlış"));
    watching->queueText(QString("öteki kurulum"));
    chosen << arsiv("baska.ydk");
    EXPECT_TRUE(Actions::restoreCompany());
    const QStringList texts = watching->texts();
    const QStringList over = watching->shownOverProgress;
    setPrompter(std::move(previous));
    EXPECT_TRUE(texts.contains(kMsgRestoreDone));
    EXPECT_EQ(texts.count(kMsgPasswordAsk), 2);
    EXPECT_TRUE(over.isEmpty()) << over.join(u'|').toStdString();
}

TEST_F(BackupTest, WrongPasswordAsksAgainAndCancelChangesNothing)
{
    makeCompany("DENEME");
    ASSERT_TRUE(writeDatabases(arsiv("x.ydk"), companyFiles("DENEME"), "öteki kurulum").ok);
    ASSERT_TRUE(storePassword("bu kurulum"));
    addMarker(companyDbPath("DENEME"), "sonradan");
    const auto live = snapshot();

    ScopedScriptedPrompter p;
    p->queueAnswer(Answer::Yes);
    p->queueText(QString("yanlış"));
    p->queueText(std::nullopt);
    chosen << arsiv("x.ydk");
    EXPECT_FALSE(Actions::restoreCompany());
    EXPECT_EQ(p->texts().count(kMsgPasswordAsk), 2);
    EXPECT_EQ(snapshot(), live);

    p->clear();
    p->queueAnswer(Answer::Yes);
    p->queueText(QString("öteki kurulum"));
    chosen << arsiv("x.ydk");
    EXPECT_TRUE(Actions::restoreCompany());
    EXPECT_NE(snapshot(), live);
}

TEST_F(BackupTest, ArchiveOfTheCompanyFileAloneStillRestores)
{
    makeCompany("DENEME");
    const QString before = contents(companyDbPath("DENEME"));
    ASSERT_TRUE(writeDatabases(arsiv("yalniz.ydk"), {companyDbPath("DENEME")}, "s").ok);
    addMarker(companyDbPath("DENEME"), "sonradan");
    const RestoreOutcome r = restoreCompany(arsiv("yalniz.ydk"), "s", {});
    ASSERT_EQ(r.status, RestoreStatus::Restored) << r.error.toStdString();
    EXPECT_EQ(contents(companyDbPath("DENEME")), before);
    EXPECT_EQ(r.replaced, QStringList({companyDbPath("DENEME")}));
}

TEST_F(BackupTest, RefusedArchivesLeaveEveryLiveFile)
{
    makeCompany("DENEME");
    makeCompany("BASKA");
    const auto live = snapshot();
    // Another company's file beside DENEME's.
    ASSERT_TRUE(writeDatabases(arsiv("iki.ydk"), {companyDbPath("DENEME"), leaveDbPath("BASKA")}, "s").ok);
    // A database that fails the integrity check.
    const QString broken = Paths::data("Arsiv/DENEME.db");
    ASSERT_TRUE(writeFileAtomically(broken, QByteArray("SQLite format 3") + QByteArray(9000, '\x05')));
    ASSERT_TRUE(archive::writeArchive(arsiv("bozuk.ydk"), {{"DENEME.db", broken}}, "s"));
    // A cut-off archive.
    ASSERT_TRUE(writeDatabases(arsiv("tam.ydk"), companyFiles("DENEME"), "s").ok);
    const QByteArray whole = readWholeFile(arsiv("tam.ydk")).value();
    ASSERT_TRUE(writeFileAtomically(arsiv("kesik.ydk"), whole.left(whole.size() - 100)));

    ASSERT_TRUE(storePassword("s"));
    ScopedScriptedPrompter p;
    for (const char* a : {"iki.ydk", "bozuk.ydk", "kesik.ydk"}) {
        p->clear();
        p->queueAnswer(Answer::Yes);
        chosen << arsiv(a);
        EXPECT_FALSE(Actions::restoreCompany()) << a;
        EXPECT_TRUE(p->lastText().startsWith(kMsgRestoreFailed)) << a;
        EXPECT_EQ(snapshot(), live) << a;
    }
    EXPECT_EQ(liveFiles().size(), 8);
    // Nothing left behind in the data root's staging folders.
    EXPECT_TRUE(QDir(Paths::dataRoot()).entryList({".gecici-*"}, QDir::Dirs | QDir::Hidden).isEmpty());
}

TEST_F(BackupTest, AllCompaniesRestoreTogetherWithTheGenPart)
{
    makeCompany("DENEME");
    makeCompany("BASKA");
    const auto before = snapshot();
    ScopedScriptedPrompter p;
    chosen << arsiv("TenbulTumu_2024_03_05.zip");
    ASSERT_TRUE(Actions::backupAll());
    EXPECT_EQ(asked.last().proposedName, "TenbulTumu_2024_03_05.zip");
    EXPECT_EQ(p->lastText(), kMsgAllDone);
    ASSERT_TRUE(QFile::exists(arsiv("TenbulTumu_2024_03_05.zipGen")));

    for (const char* c : {"DENEME", "BASKA"})
        addMarker(companyDbPath(c), "sonradan");
    registerCompany("YENI", "YENİ", false);
    const auto changed = snapshot();

    // Without its Gen part nothing is replaced.
    QFile::rename(arsiv("TenbulTumu_2024_03_05.zipGen"), arsiv("kenarda"));
    p->clear();
    p->queueAnswer(Answer::Yes);
    chosen << arsiv("TenbulTumu_2024_03_05.zip");
    EXPECT_FALSE(Actions::restoreAll());
    EXPECT_TRUE(p->lastText().startsWith(kMsgRestoreFailed));
    EXPECT_EQ(snapshot(), changed);

    QFile::rename(arsiv("kenarda"), arsiv("TenbulTumu_2024_03_05.zipGen"));
    p->clear();
    p->queueAnswer(Answer::Yes);
    chosen << arsiv("TenbulTumu_2024_03_05.zip");
    ASSERT_TRUE(Actions::restoreAll());
    EXPECT_EQ(p->lastText(), kMsgRestoreDone);
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(connections().isOpen(Conn::Genel));
}

TEST_F(BackupTest, DeclinedQuestionOrCancelledDialogWritesOrRestoresNothing)
{
    makeCompany("DENEME");
    ScopedScriptedPrompter p;
    ASSERT_TRUE(storePassword("s"));
    EXPECT_FALSE(Actions::backupCompany("DENEME"));
    EXPECT_FALSE(Actions::backupAll());
    EXPECT_TRUE(QDir(Paths::data("Arsiv")).isEmpty());
    p->queueAnswer(Answer::No);
    EXPECT_FALSE(Actions::restoreAll());
    EXPECT_EQ(asked.size(), 2); // the declined question opened no dialog
    EXPECT_FALSE(Actions::restoreCompany());
    EXPECT_EQ(p->records().size(), 1) << "no backup chosen: nothing asked";
    EXPECT_TRUE(connections().isOpen(Conn::Genel));
}

TEST_F(BackupTest, PanelButtonsAndSettings)
{
    makeCompany("DENEME");
    addStubMainWindow();
    WindowRegistry::add(10, QStringLiteral("girisRF"), [] { return new TgirisRF; });
    WindowRegistry::createAll();
    auto* w = WindowRegistry::get<TgirisRF>(QStringLiteral("girisRF"));
    ASSERT_NE(w, nullptr);
    w->Raporla();
    ASSERT_TRUE(w->moveTo("DENEME"));
    w->resize(820, 640);
    w->show();
    w->grab().save(QString::fromUtf8(qgetenv("VELMORA_PANEL_PNG").isEmpty() ? QByteArray("/tmp/velmora_backup_panel.png")
                                                                             : qgetenv("VELMORA_PANEL_PNG")));
    auto* panel = w->findChild<BackupPanel*>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->title(), "OTOMATİK YEDEK ALMA AYARLARI");
    auto* days = w->findChild<QLineEdit*>("yedekgunEdit");
    auto* folder = w->findChild<QLineEdit*>("Edit1");
    EXPECT_EQ(days->text(), "1");
    EXPECT_EQ(folder->text(), backupFolder());
    // No backup of all companies yet: the box says so instead of showing a date of long ago.
    auto* last = w->findChild<QDateEdit*>("DateTimePicker1");
    EXPECT_EQ(last->text(), kNoAllBackupText);

    chosen << Paths::data("Arsiv");
    w->findChild<QPushButton*>("OtoYedekAdresBulBtn")->click();
    EXPECT_EQ(folder->text(), Paths::data("Arsiv/"));
    days->setText("7");
    w->findChild<QCheckBox*>("CheckBox1")->setChecked(true);
    w->findChild<QCheckBox*>("OtomatikGunlukCheck")->setChecked(true);
    w->findChild<QPushButton*>("OtoYedAyarSaklaBtn")->click();
    const IniFile ini(settingsPath());
    EXPECT_EQ(ini.readString("OtoYedekler", "SonOtoYedek"), Paths::data("Arsiv/"));
    EXPECT_EQ(ini.readString("OtoYedekler", "YedekGun"), "7");
    EXPECT_EQ(ini.readString("OtoYedekler", "YedekAl"), "1");
    EXPECT_EQ(ini.readString("OtoYedekler", "OtoGunluk"), "1");

    ScopedScriptedPrompter p;
    p->queueText(QString("s"));
    p->queueText(QString("s"));
    chosen << arsiv("DENEME_2024_03_05.ydk");
    w->findChild<QPushButton*>("TekFirmaYedekBtn")->click();
    EXPECT_TRUE(QFile::exists(arsiv("DENEME_2024_03_05.ydk")));
    chosen << arsiv("T.zip");
    // The box tells what it counts: a backup of all companies is not yet taken, which stays
    // true after a one-company backup (never "not taken" alone).
    EXPECT_EQ(last->text(), kNoAllBackupText) << "one company's backup is not the backup of all";
    w->findChild<QPushButton*>("TumFirmaYedekBtn")->click();
    EXPECT_TRUE(QFile::exists(arsiv("T.zipGen")));
    // Every company is in it: the box shows its day, and the automatic one is due from it.
    EXPECT_EQ(last->date(), QDate(2024, 3, 5));
    EXPECT_EQ(readSettings().lastPeriodic, QDate(2024, 3, 5));

    // The close hook takes the panel's settings as shown: periodic due (7 days later).
    setTodayForTests(QDate(2024, 3, 12));
    registerBackups();
    connections().closeAll();
    Hooks::run(hook::CloseBackups);
    EXPECT_TRUE(QFile::exists(arsiv("TenbulPersonel_2024_03_12.zip")));
    EXPECT_TRUE(QFile::exists(dailySlotPath(2)));

    for (const char* b : {"TekFirmaGeriYukleBtn", "TumFirmaGeriYukleBtn", "OtoYedekGeriYukleBtn"})
        EXPECT_NE(w->findChild<QPushButton*>(b), nullptr) << b;
    QStringList items;
    for (QMenu* m : w->findChildren<QMenu*>("PopupMenu1"))
        for (QAction* a : m->actions())
            items << a->text();
    for (const char* item : {"Firmanın Yedeğini Al", "Tüm Firmaların Yedeğini Al", "Tek Firma Yedekten Geri Yükle",
                             "Tüm Firmaları Yedekten Geri Yükle"})
        EXPECT_TRUE(items.contains(QString::fromUtf8(item))) << item;
}

} // namespace
