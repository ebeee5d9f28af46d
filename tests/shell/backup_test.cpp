/*
 * Checks how company databases are backed up and restored: the archive names, when a backup at
 * close is due, and what stays on disk when a step succeeds, is declined or fails. BackupTest
 * supplies real database files, a set date and a queue of file choices, while a scripted prompter
 * answers the questions. A typical test adds marker rows, writes an archive, changes the files and
 * compares contents() or snapshot() before and after. The date and the file chooser are held
 * outside the fixture, so they must be reset after each test.
 */
#include "shell/backup.h"
#include "shell/backup_actions.h"
#include "shell/backup_panel.h"
#include "shell/TgirisRF.h"

#include "common/file_io.h"
#include "common/file_swap.h"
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
#include <sqlite3.h>
#include <zip.h>

using namespace velmora;
using namespace velmora::shell;
using namespace velmora::shell::backup;

namespace {

// Every row of every table of a database file, in one text, to compare a file before and after.
QString contents(const QString& path)
{
    // Compares by rows, not by bytes, because two SQLite files with the same data can differ in
    // their page layout. Tables are ordered by name and rows by rowid, so equal data give equal
    // text.
    ScopedDatabase db(path);
    QString out;
    QSqlQuery tables = exec(db.db(), "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
    while (tables.next()) {
        const QString t = tables.value(0).toString();
        out += t + ':';
        QSqlQuery rows = exec(db.db(), QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(t));
        // A row reads as its values, each followed by a bar, then a semicolon: a marker table
        // gives "isaret:DENEME firma|;". NULL and an empty text look the same in it.
        while (rows.next()) {
            for (int i = 0; i < rows.record().count(); ++i)
                out += rows.value(i).toString() + '|';
            out += ';';
        }
        out += '\n';
    }
    return out;
}

// Adds a row and makes the table at its first use. Calls add up, so a later "sonradan" row makes a
// file differ from its backup, and its absence after a restore shows that the file was replaced.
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
        // The base fixture comes first here and last in TearDown, so the data root is there for
        // all that this class does in it.
        ShellFixture::SetUp();
        // Settings, daily state and archives of an earlier test would change what is due and which
        // slot is next. Arsiv is made again empty, since several tests check that nothing was
        // written into it.
        for (const char* f : {"Yedekler.dan", "Yedek.ini"})
            QFile::remove(Paths::data(QString::fromLatin1(f)));
        QDir(Paths::data("Yedek")).removeRecursively();
        QDir(Paths::data("Arsiv")).removeRecursively();
        QDir().mkpath(Paths::data("Arsiv"));
        setTodayForTests(QDate(2024, 3, 5));
        // Each request is recorded in asked and answered with the next path of chosen. When the
        // queue is empty the answer is an empty path, which stands for a cancelled dialog.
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
        // Two years of time clock give the company four files in all, so two companies make the
        // eight files that later tests count. Each marker names its company and kind, so files put
        // in each other's place would show.
        registerCompany(code, code + " A.Ş.");
        createDatabaseFile(leaveDbPath(code), DbKind::Leave);
        createDatabaseFile(timeClockDbPath(code, 2024), DbKind::TimeClock);
        createDatabaseFile(timeClockDbPath(code, 2023), DbKind::TimeClock);
        addMarker(companyDbPath(code), code + " firma");
        addMarker(leaveDbPath(code), code + " izin");
        addMarker(timeClockDbPath(code, 2024), code + " puantaj 2024");
        addMarker(timeClockDbPath(code, 2023), code + " puantaj 2023");
    }
    // The login panel of the company "DENEME", with its backup settings, beside a main window.
    TgirisRF* loginPanel()
    {
        // The company and both windows are registered before createAll, so the login window is
        // built with everything it may look up.
        makeCompany("DENEME");
        addStubMainWindow();
        WindowRegistry::add(10, QStringLiteral("girisRF"), [] { return new TgirisRF; });
        WindowRegistry::createAll();
        return WindowRegistry::get<TgirisRF>(QStringLiteral("girisRF"));
    }
    // Hidden files are not listed here. Tests that look for leftovers with a hidden name ask for
    // QDir::Hidden themselves.
    static QStringList liveFiles() { return QDir(Paths::data("Data")).entryList(QDir::Files, QDir::Name); }
    QMap<QString, QString> snapshot() const
    {
        // Maps each file name to its rows, so a file that is missing or new makes two snapshots
        // differ just as a changed row does.
        QMap<QString, QString> m;
        for (const QString& f : liveFiles())
            m[f] = contents(Paths::data("Data/" + f));
        // The shared registry is not in the Data folder and gets a key of its own. left(0) keeps
        // none of the hex text, so it too is compared by its rows.
        m["Genel.db"] = readWholeFile(sharedDbPath(DbKind::Genel)).value_or("").toHex().left(0) + contents(sharedDbPath(DbKind::Genel));
        return m;
    }
    static QString arsiv(const QString& name) { return Paths::data("Arsiv/" + name); }

    // Paths for the file dialogs, used up from the front; leaving it empty cancels the next
    // dialog.
    QStringList chosen;
    QList<FileChoice> asked;
};

// Month and day have two digits, so 5 March gives 2024_03_05 and names of one kind sort by date.
// The Gen part's name is the archive's whole name with "Gen" behind it, which keeps the two side
// by side.
TEST(BackupNames, AsTheDialogsProposeThem)
{
    EXPECT_EQ(oneCompanyName("DENEME", QDate(2024, 3, 5)), "DENEME_2024_03_05.ydk");
    EXPECT_EQ(allCompaniesName(QDate(2024, 3, 5)), "TenbulTumu_2024_03_05.zip");
    EXPECT_EQ(periodicName(QDate(2024, 12, 31)), "TenbulPersonel_2024_12_31.zip");
    EXPECT_EQ(genPart("/y/TenbulTumu_2024_03_05.zip"), "/y/TenbulTumu_2024_03_05.zipGen");
}

// A file name inside an archive with the company code read from it. An empty code means that the
// name belongs to no company and is not accepted.
struct EntryCase : ::velmora::test::NamedCase {
    const char* entry;
    const char* company;
};
class EntryNames : public ::testing::TestWithParam<EntryCase> {};
TEST_P(EntryNames, CompanyOfEntry)
{
    EXPECT_EQ(companyOfEntry(QString::fromUtf8(GetParam().entry)), QString::fromUtf8(GetParam().company));
}
// The prefix tells the kind, and for the time clock the year is cut off too: "GTakipDENEME2024.db"
// gives "DENEME". Without a year the name is refused and not read as a company called
// "GTakipDENEME". Names with a path, another extension or a further dot give no company either.
INSTANTIATE_TEST_SUITE_P(
    Backup, EntryNames,
    ::testing::Values(EntryCase{"company", "DENEME.db", "DENEME"}, EntryCase{"leave", "PTakipDENEME.db", "DENEME"},
                      EntryCase{"time_clock", "GTakipDENEME2024.db", "DENEME"},
                      EntryCase{"time_clock_without_year", "GTakipDENEME.db", ""},
                      EntryCase{"parent", "../DENEME.db", ""}, EntryCase{"other_kind", "DENEME.exe", ""},
                      EntryCase{"shared", "Genel_x.db", ""}, EntryCase{"dotted", "DEN.EME.db", ""}),
    ::velmora::test::CaseName());

// The days are text, as the settings keep them; the last date and today are passed in, so no case
// depends on the real clock.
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
// From 1 March, 7 days lead to 8 March: the 7th is too early and the 8th is due. A last date after
// today counts as due at once, for otherwise 5 March 2025 would hold the backup back for a year.
// With the periodic backup switched off, no date makes it due.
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
    // Day, month and year are three separate entries, so they can form a date that does not exist,
    // here 31 February. Such a date is read as 1 January 2012, the same as when none is stored.
    ini.writeString("OtoYedekler", "TarihOtoGun", "31");
    ini.writeString("OtoYedekler", "TarihOtoAy", "2");
    ini.writeString("OtoYedekler", "TarihOtoYil", "2024");
    ASSERT_TRUE(ini.save());
    EXPECT_EQ(readSettings().lastPeriodic, QDate(2012, 1, 1));
    ASSERT_TRUE(savePeriodicDate(QDate(2024, 3, 1)));
    EXPECT_EQ(readSettings().lastPeriodic, QDate(2024, 3, 1));
    // The month is stored without a leading zero.
    EXPECT_EQ(IniFile(settingsPath()).readString("OtoYedekler", "TarihOtoAy"), "3");
}

// At close an installation without companies stays silent: no message, no slot and no new date,
// though both kinds are switched on.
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
    // A backup the user asks for is different: with nothing to save, it fails with a message.
    chosen << arsiv("T.zip");
    EXPECT_FALSE(Actions::backupAll());
    EXPECT_TRUE(p->lastText().startsWith(kMsgBackupFailed));
}

// The first backup goes to slot 2, then 3, 4 and 5, and after 5 comes 1. At most one backup is
// written per day.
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
    // The second call on the same day succeeds without writing, so ok and written have to be
    // looked at separately.
    ASSERT_TRUE(dailyBackup(QDate(2024, 3, 5), &written).ok);
    EXPECT_FALSE(written);
    EXPECT_EQ(readDailyState().slot, 2);
    // The 6th, 7th and 8th fill slots 3, 4 and 5, and the 9th goes to slot 1. Slot 2 still holds
    // the bytes of the 5th.
    for (int d = 6; d <= 8; ++d)
        ASSERT_TRUE(dailyBackup(QDate(2024, 3, d)).ok);
    EXPECT_EQ(readDailyState().slot, 5);
    ASSERT_TRUE(dailyBackup(QDate(2024, 3, 9)).ok);
    EXPECT_EQ(readDailyState().slot, 1);
    EXPECT_EQ(readDailyState().last, QDate(2024, 3, 9));
    EXPECT_EQ(readWholeFile(dailySlotPath(2)).value(), first);
    // The callback accepts every entry name. Arsiv was empty until now, so the count of four is
    // exactly the company's four files.
    EXPECT_TRUE(archive::extractToStaging(dailySlotPath(1), Paths::data("Arsiv"), [](const QString&) { return true; }).ok());
    EXPECT_EQ(QDir(Paths::data("Arsiv")).entryList(QDir::Files).size(), 4);
}

TEST_F(BackupTest, FailedWriteKeepsTheEarlierSlotAndDateAndSaysSo)
{
    makeCompany("DENEME");
    connections().closeAll();
    // Six days go round the slots once and end at slot 2, so the next turn is slot 3, which
    // already holds the backup of 5 March. That gives the failing backup an earlier archive it
    // could damage.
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
    // A day after the last backup, so the daily backup is due and really tries to write.
    setTodayForTests(QDate(2024, 3, 10));
    Actions::atClose(s);
    EXPECT_TRUE(p->lastText().startsWith(kMsgBackupFailed));
    EXPECT_EQ(readWholeFile(dailySlotPath(3)).value(), slot3);
    // State and slot stay as they were, so slot 3 is still the next in turn.
    EXPECT_EQ(readDailyState().last, QDate(2024, 3, 9));
    EXPECT_EQ(readDailyState().slot, 2);

    // The same for the periodic backup: earlier archives stay, the date is not moved.
    s.daily = false;
    s.periodic = true;
    s.autoFolder = Paths::data("Arsiv/");
    // Takes the very name that the periodic backup of 10 March would use. The failed attempt must
    // leave these bytes alone and not replace them with half an archive.
    ASSERT_TRUE(writeFileAtomically(arsiv("TenbulPersonel_2024_03_10.zip"), "önceki"));
    p->clear();
    Actions::atClose(s);
    EXPECT_TRUE(p->lastText().startsWith(kMsgBackupFailed));
    EXPECT_EQ(readWholeFile(arsiv("TenbulPersonel_2024_03_10.zip")).value(), QByteArray("önceki"));
    // No date was ever stored, so the default is still read. Storing one here would postpone the
    // next attempt though no archive was made.
    EXPECT_EQ(readSettings().lastPeriodic, QDate(2012, 1, 1));
}

// A backup at close whose archive is written but whose date cannot be kept (a folder stands where
// its settings file is written) says so: the archive written and the file not written, by name,
// never that the backup failed.
TEST_F(BackupTest, AnArchiveWrittenWhoseDateCannotBeKeptIsToldAsWritten)
{
    // unkept is the settings or state file that a folder will block, and archives are the files
    // that must exist all the same.
    struct Case {
        const char* name;
        bool daily;
        QString unkept;
        QStringList archives;
    };
    makeCompany("DENEME");
    connections().closeAll();
    // No daily state is stored yet, so the daily archive goes to slot 2. The periodic backup
    // writes two files, the archive and its Gen part, and the message has to name both.
    const Case cases[] = {{"daily", true, dailyStatePath(), {dailySlotPath(2)}},
                          {"periodic", false, settingsPath(),
                           {arsiv("TenbulPersonel_2024_03_08.zip"), arsiv("TenbulPersonel_2024_03_08.zipGen")}}};
    for (const Case& c : cases) {
        // Read before the settings file is removed below. From here on atClose works with this
        // copy in memory.
        Settings s = readSettings();
        s.daily = c.daily;
        s.periodic = !c.daily;
        // 1 March and 7 days make 8 March, the date set below, so the periodic case is just due.
        s.days = "7";
        s.lastPeriodic = QDate(2024, 3, 1);
        s.autoFolder = Paths::data("Arsiv/");
        // The file has to go before a folder can take its name. A folder in its place stops the
        // write even for root, whom missing permissions would not stop.
        QFile::remove(c.unkept);
        ASSERT_TRUE(QDir().mkpath(c.unkept)) << c.name;
        ScopedScriptedPrompter p;
        setTodayForTests(QDate(2024, 3, 8));
        Actions::atClose(s);
        const QString said = p->texts().join(u'|');
        for (const QString& a : c.archives) {
            EXPECT_TRUE(QFile::exists(a)) << c.name << " " << a.toStdString();
            EXPECT_TRUE(said.contains(QDir::toNativeSeparators(a))) << c.name << ": " << said.toStdString();
        }
        EXPECT_FALSE(said.contains(QStringLiteral("başarısız"))) << c.name << ": " << said.toStdString();
        EXPECT_TRUE(said.contains(QDir::toNativeSeparators(c.unkept))) << c.name << ": " << said.toStdString();
        // The written archive and the date that was not kept are told in one message, not in two.
        EXPECT_EQ(p->records().size(), 1u) << c.name << ": " << said.toStdString();
        // Frees the name again, so that the next case can store its own state.
        ASSERT_TRUE(QDir(c.unkept).removeRecursively()) << c.name;
    }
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
    // This folder is never made. The backup must report that and not create the folder itself.
    s.autoFolder = Paths::data("YokKlasor/");
    setTodayForTests(QDate(2024, 3, 8));
    Actions::atClose(s);
    EXPECT_EQ(p->lastText(), kMsgAutoFolderMissing);
    // s.lastPeriodic lives in memory alone. The settings file has no date, so reading it gives the
    // default.
    EXPECT_EQ(readSettings().lastPeriodic, QDate(2012, 1, 1));

    // On the 7th nothing is written; on the 8th both archives and the date.
    p->clear();
    s.autoFolder = Paths::data("Arsiv/");
    setTodayForTests(QDate(2024, 3, 7));
    Actions::atClose(s);
    // The last date is 1 March and the interval 7 days, so nothing is due on the 7th and no file
    // appears.
    EXPECT_TRUE(QDir(Paths::data("Arsiv")).isEmpty());
    setTodayForTests(QDate(2024, 3, 8));
    Actions::atClose(s);
    EXPECT_TRUE(p->records().empty()) << p->lastText().toStdString();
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
    // Here the settings come from the file, since no panel is open when the hook runs. The date is
    // written by a separate call after the save, and both have to end up in the same file.
    ini.writeString("OtoYedekler", "SonOtoYedek", Paths::data("Arsiv/"));
    ini.writeString("OtoYedekler", "YedekGun", "30");
    ini.writeString("OtoYedekler", "YedekAl", "1");
    ASSERT_TRUE(ini.save());
    ASSERT_TRUE(savePeriodicDate(QDate(2025, 3, 5)));
    registerBackups();
    connections().closeAll();
    ScopedScriptedPrompter p;
    // A year less a day before the stored date. Counting 30 days on from 5 March 2025 would make
    // this close skip the backup.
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
    // A bystander: its files are changed after the backup and must keep that change through the
    // restore of DENEME.
    makeCompany("BASKA");
    const auto before = snapshot();
    ScopedScriptedPrompter p;
    // No password is stored yet, so the backup asks for one and has it repeated. Both answers must
    // be queued before the call.
    p->queueText(QString("gizli söz"));
    p->queueText(QString("gizli söz"));
    chosen << arsiv("DENEME_2024_03_05.ydk");
    ASSERT_TRUE(Actions::backupCompany("DENEME"));
    EXPECT_EQ(asked.last().proposedName, "DENEME_2024_03_05.ydk");
    EXPECT_EQ(p->lastText(), "\"DENEME\"" + kMsgOneDoneTail);
    EXPECT_EQ(readSettings().lastOne, Paths::data("Arsiv/"));
    // The password is kept enciphered, never as typed.
    EXPECT_FALSE(readWholeFile(settingsPath()).value().contains("gizli"));

    // Three of the four files get a later row. The 2023 file stays as it was and is compared all
    // the same.
    for (const QString& f : {companyDbPath("DENEME"), leaveDbPath("DENEME"), timeClockDbPath("DENEME", 2024)})
        addMarker(f, "sonradan");
    addMarker(companyDbPath("BASKA"), "başka firmada sonradan");
    const auto changed = snapshot();

    p->clear();
    // Just the restore's question needs an answer: the password stored by the backup opens the
    // archive without asking.
    p->queueAnswer(Answer::Yes);
    chosen << arsiv("DENEME_2024_03_05.ydk");
    ASSERT_TRUE(Actions::restoreCompany());
    // The question names the company the chosen backup puts back.
    EXPECT_EQ(p->records().front().text, restoreQuestion("DENEME", "DENEME A.Ş."));
    EXPECT_TRUE(p->records().front().text.contains("\"DENEME\" DENEME A.Ş.")) << p->records().front().text.toStdString();
    EXPECT_TRUE(p->records().front().text.endsWith(kMsgRestoreQuestion));
    EXPECT_EQ(p->lastText(), kMsgRestoreDone);
    // DENEME's files are compared with the state before the backup, but BASKA's with the state
    // after its change. A restore that touched all companies would pass the first check and fail
    // the second.
    auto after = snapshot();
    for (const char* f : {"DENEME.db", "PTakipDENEME.db", "GTakipDENEME2024.db", "GTakipDENEME2023.db"})
        EXPECT_EQ(after[f], before[f]) << f;
    EXPECT_EQ(after["BASKA.db"], changed["BASKA.db"]);
    // The company's file was replaced, so the restore leaves no connection to it open.
    EXPECT_FALSE(connections().isOpen(Conn::Company));
}

// Each message, question and password request of a backup or restore notes whether the progress
// box was still there under it.
class ProgressWatchingPrompter : public ScriptedPrompter {
public:
    // The texts that appeared while a progress box still existed; the test expects it to stay
    // empty.
    QStringList shownOverProgress;
    void info(const QString& text, const QString& title = {}) override
    {
        // Noted before the scripted reply, at the moment when a real message box would appear. The
        // other overrides follow the same order.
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
        // The box is known by its type and its object name. Visibility is not checked, so a box
        // that is hidden but not yet deleted counts as well.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QProgressDialog*>(w) && w->objectName() == QLatin1String("YedekIlerleme"))
                shownOverProgress << text;
    }
};

TEST_F(BackupTest, ProgressBoxIsGoneBeforeEveryMessageAndQuestionOfABackupOrARestore)
{
    makeCompany("DENEME");
    // setPrompter takes ownership, so the plain pointer is kept to queue answers and read the
    // records. It is valid until the earlier prompter is put back.
    auto* watching = new ProgressWatchingPrompter;
    std::unique_ptr<Prompter> previous = setPrompter(std::unique_ptr<Prompter>(watching));
    watching->queueText(QString("gizli söz"));
    watching->queueText(QString("gizli söz"));
    chosen << arsiv("DENEME_2024_03_05.ydk");
    EXPECT_TRUE(Actions::backupCompany("DENEME"));
    watching->queueAnswer(Answer::Yes);
    chosen << arsiv("DENEME_2024_03_05.ydk");
    EXPECT_TRUE(Actions::restoreCompany());
    // This archive does not exist, so the message of a failed restore is checked too.
    watching->queueAnswer(Answer::Yes);
    chosen << arsiv("YOK.ydk");
    EXPECT_FALSE(Actions::restoreCompany());
    // A backup of another installation: its password is asked while the restore runs, first a
    // wrong one (asked again), then the right one.
    ASSERT_TRUE(writeDatabases(arsiv("baska.ydk"), companyFiles("DENEME"), "öteki kurulum").ok);
    // The password stored by the first backup does not open this archive, so the restore asks, and
    // asks again after the wrong answer. That makes the two password requests counted below.
    watching->queueAnswer(Answer::Yes);
    watching->queueText(QString("yanlış"));
    watching->queueText(QString("öteki kurulum"));
    chosen << arsiv("baska.ydk");
    EXPECT_TRUE(Actions::restoreCompany());
    // Copied out because putting the earlier prompter back destroys the watching one together with
    // its records.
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
    // Differs from the archive's password, so the stored one cannot open it and the user has to be
    // asked.
    ASSERT_TRUE(storePassword("bu kurulum"));
    addMarker(companyDbPath("DENEME"), "sonradan");
    const auto live = snapshot();

    ScopedScriptedPrompter p;
    p->queueAnswer(Answer::Yes);
    // The wrong password leads to a second request, and nullopt then cancels that one. Nothing may
    // have been replaced by this point.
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
    // The row added after the backup is gone, so the snapshot has to differ from the one taken
    // with it.
    EXPECT_NE(snapshot(), live);
}

// A backup holding the company's database alone (as older backups did): the company's other
// files would stay as they are now, beside a company file of another day. The clerk is asked
// first, each such file named; "Hayır" changes nothing, "Evet" restores the company file alone.
TEST_F(BackupTest, ArchiveOfTheCompanyFileAloneAsksNamingTheFilesThatWouldStay)
{
    makeCompany("DENEME");
    makeCompany("BASKA");
    // Taken before any later row is added, so it is what the restored company file must match at
    // the end.
    const QString before = contents(companyDbPath("DENEME"));
    ASSERT_TRUE(writeDatabases(arsiv("yalniz.ydk"), {companyDbPath("DENEME")}, "s").ok);
    ASSERT_TRUE(storePassword("s"));
    // Every file of the company gets the later row. After the restore, a file with the row has
    // stayed and a file without it came from the archive.
    for (const QString& f : companyFiles("DENEME"))
        addMarker(f, "sonradan");
    const auto live = snapshot();
    // The files the archive lacks, in the order the question lists them: the leave file, then the
    // time clock years in ascending order.
    const QStringList staying{leaveDbPath("DENEME"), timeClockDbPath("DENEME", 2023), timeClockDbPath("DENEME", 2024)};

    ScopedScriptedPrompter p;
    p->queueAnswer(Answer::Yes); // the restore's question
    p->queueAnswer(Answer::No);  // the files that would stay
    chosen << arsiv("yalniz.ydk");
    EXPECT_FALSE(Actions::restoreCompany());
    // Exactly two questions: the restore's own and the one about the files that would stay.
    ASSERT_EQ(p->records().size(), 2u) << p->texts().join(u'|').toStdString();
    const QString question = p->records().back().text;
    EXPECT_EQ(question, stayingQuestion(staying));
    for (const QString& f : staying)
        EXPECT_TRUE(question.contains(QDir::toNativeSeparators(f))) << question.toStdString();
    // The file that the archive does hold must not be listed, nor anything of the other company.
    EXPECT_FALSE(question.contains(QDir::toNativeSeparators(companyDbPath("DENEME"))) || question.contains("BASKA"))
        << question.toStdString();
    EXPECT_EQ(snapshot(), live);

    // Without anyone to ask, the core refuses and says why.
    const RestoreOutcome refused = restoreCompany(arsiv("yalniz.ydk"), "s", {});
    EXPECT_EQ(refused.status, RestoreStatus::Failed);
    EXPECT_EQ(refused.error, stayingText(staying));
    EXPECT_EQ(snapshot(), live);

    p->clear();
    p->queueAnswer(Answer::Yes);
    p->queueAnswer(Answer::Yes);
    chosen << arsiv("yalniz.ydk");
    EXPECT_TRUE(Actions::restoreCompany());
    EXPECT_EQ(p->lastText(), kMsgRestoreDone);
    const auto after = snapshot();
    EXPECT_EQ(contents(companyDbPath("DENEME")), before);
    for (const char* f : {"PTakipDENEME.db", "GTakipDENEME2023.db", "GTakipDENEME2024.db", "BASKA.db"})
        EXPECT_EQ(after[f], live[f]) << f;
    // Two companies with four files each: the restore neither lost a file nor left an extra one in
    // Data.
    EXPECT_EQ(liveFiles().size(), 8);
}

// The same for all companies: a company of the archive whose leave file is not in it.
TEST_F(BackupTest, AllCompaniesArchiveLackingACompanysFileAsksNamingIt)
{
    makeCompany("DENEME");
    makeCompany("BASKA");
    // Takes all files of both companies and leaves out one, so DENEME is in the archive but not
    // complete, while BASKA is.
    QStringList files = allDataFiles();
    files.removeAll(leaveDbPath("DENEME"));
    ASSERT_TRUE(writeDatabases(arsiv("T.zip"), files).ok);
    // The Gen part has to be there, or the restore would fail for that reason and not reach the
    // question tested here.
    ASSERT_TRUE(writeDatabases(arsiv("T.zipGen"), {sharedDbPath(DbKind::Genel)}).ok);
    addMarker(companyDbPath("DENEME"), "sonradan");
    const auto live = snapshot();
    ScopedScriptedPrompter p;
    p->queueAnswer(Answer::Yes);
    p->queueAnswer(Answer::No);
    chosen << arsiv("T.zip");
    EXPECT_FALSE(Actions::restoreAll());
    EXPECT_EQ(p->lastText(), stayingQuestion({leaveDbPath("DENEME")}));
    EXPECT_EQ(snapshot(), live);
    // Declining must leave the program able to work on, with the shared registry still open.
    EXPECT_TRUE(connections().isOpen(Conn::Genel));
}

// An archive whose files this program cannot open as its own, of a version it reads (a newer
// version's file, another program's SQLite file), of one company or of all: nothing is replaced,
// the message names the file and the cause, and the company still opens at the login.
struct UnopenableCase : ::velmora::test::NamedCase {
    bool all;          // the all-companies restore (else one company)
    const char* entry; // the file of the archive made unopenable
    // Written with version into the file's SQLite header. The program's own id with version 99
    // makes a file of a newer version, and id 7 with version 1 a file of another program. cause is
    // the part of the message that must tell the two apart.
    qint64 appId;
    int version;
    const char* cause;
};
class UnopenableArchive : public BackupTest, public ::testing::WithParamInterface<UnopenableCase> {};

// Uses SQLite directly, so the file is changed without the program's own opening rules getting in
// the way. The open flags do not include creation, so a wrong path is an error and not a new file.
// A failed assertion ends this helper, not the test that called it.
void setPragmas(const QString& path, qint64 appId, int version)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    const QByteArray sql = QStringLiteral("PRAGMA application_id = %1; PRAGMA user_version = %2;").arg(appId).arg(version).toLatin1();
    EXPECT_EQ(sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

TEST_P(UnopenableArchive, ReplacesNothingAndNamesTheFileAndTheCause)
{
    const UnopenableCase& c = GetParam();
    makeCompany("DENEME");
    makeCompany("BASKA");
    addUser("ali", "gizli");
    // The archive as a backup writes it, then one of its files made another program's or a newer one's.
    const QString source = Paths::data("Kaynak");
    // The archive is built from copies in this folder, so the damage is done to the copies and the
    // working files stay good.
    QDir(source).removeRecursively();
    QDir().mkpath(source);
    QList<archive::Entry> entries;
    QStringList files = c.all ? allDataFiles() : companyFiles("DENEME");
    for (const QString& f : files) {
        const QString copy = QDir(source).filePath(QFileInfo(f).fileName());
        ASSERT_TRUE(snapshotDatabase(f, copy));
        entries.append({QFileInfo(f).fileName(), copy});
    }
    const QString genCopy = QDir(source).filePath("Genel.db");
    ASSERT_TRUE(snapshotDatabase(sharedDbPath(DbKind::Genel), genCopy));
    // Has to come before the archives are written. The entry may also be Genel.db, in which case
    // the change ends up in the Gen part.
    setPragmas(QDir(source).filePath(QString::fromLatin1(c.entry)), c.appId, c.version);
    const QString archivePath = arsiv(c.all ? "T.zip" : "D.ydk");
    // The all-companies archive has no password, while the one-company archive has the password
    // that is stored below, so no password question comes in between.
    ASSERT_TRUE(archive::writeArchive(archivePath, entries, c.all ? QString() : QStringLiteral("s")));
    ASSERT_TRUE(archive::writeArchive(genPart(archivePath), {{"Genel.db", genCopy}}));
    ASSERT_TRUE(storePassword("s"));
    // Makes every working file differ from the archive, so even one replaced file would change the
    // snapshot.
    for (const QString& f : allDataFiles())
        addMarker(f, "sonradan");
    const auto live = snapshot();

    ScopedScriptedPrompter p;
    p->queueAnswer(Answer::Yes);
    chosen << archivePath;
    EXPECT_FALSE(c.all ? Actions::restoreAll() : Actions::restoreCompany());
    const QString said = p->lastText();
    EXPECT_TRUE(said.startsWith(kMsgRestoreFailed)) << said.toStdString();
    EXPECT_FALSE(said.contains("başarılı")) << said.toStdString();
    EXPECT_TRUE(said.contains(QString::fromLatin1(c.entry))) << said.toStdString();
    EXPECT_TRUE(said.contains(QString::fromUtf8(c.cause))) << said.toStdString();
    EXPECT_FALSE(said.contains(".gecici-")) << "the file is named as the archive names it: " << said.toStdString();
    EXPECT_EQ(snapshot(), live);
    // The names under which a restore keeps working files aside. Such names may be hidden, hence
    // the extra flag; none may be left after a refusal.
    EXPECT_TRUE(QDir(Paths::data("Data")).entryList({"*.geri-yukleme-oncesi", "*.eski-*"}, QDir::Files | QDir::Hidden).isEmpty());

    // The working data are still the company's: the login opens it.
    QString year = "2024";
    p->clear();
    p->queueAnswer(Answer::Yes);
    EXPECT_EQ(Login::login("DENEME", year, "gizli"), LoginResult::LoggedIn) << p->texts().join(u'|').toStdString();
}

// Covers each kind of file for one company and, for all companies, also the shared registry, which
// comes from the Gen part and not from the archive itself.
INSTANTIATE_TEST_SUITE_P(
    Backup, UnopenableArchive,
    ::testing::Values(
        UnopenableCase{"one_company_newer_company_file", false, "DENEME.db", kApplicationId, 99,
                       "daha yeni bir sürümüyle yazılmış"},
        UnopenableCase{"one_company_other_programs_file", false, "DENEME.db", 7, 1,
                       "bu programın bir veritabanı dosyası değil"},
        UnopenableCase{"one_company_newer_leave_file", false, "PTakipDENEME.db", kApplicationId, 99,
                       "daha yeni bir sürümüyle yazılmış"},
        UnopenableCase{"one_company_other_programs_time_clock_file", false, "GTakipDENEME2024.db", 7, 1,
                       "bu programın bir veritabanı dosyası değil"},
        UnopenableCase{"all_companies_newer_company_file", true, "BASKA.db", kApplicationId, 99,
                       "daha yeni bir sürümüyle yazılmış"},
        UnopenableCase{"all_companies_other_programs_company_file", true, "DENEME.db", 7, 1,
                       "bu programın bir veritabanı dosyası değil"},
        UnopenableCase{"all_companies_newer_shared_registry", true, "Genel.db", kApplicationId, 99,
                       "daha yeni bir sürümüyle yazılmış"}),
    ::velmora::test::CaseName());

// A program ended between putting the restored files in place and opening them: at the next
// start a restored file that opens stays (its kept copy removed), one that does not gets the
// working file back.
TEST_F(BackupTest, StartAfterARestoreCutShortKeepsTheFilesThatOpen)
{
    makeCompany("DENEME");
    connections().closeAll();
    const QString company = companyDbPath("DENEME");
    const QString leave = leaveDbPath("DENEME");
    // Builds the state such an end leaves: the files in place count as the restored ones, and the
    // copies beside them as the working files kept aside. The extra row in the copies tells the
    // two apart.
    for (const QString& f : {company, leave}) {
        ASSERT_TRUE(QFile::copy(f, f + ".geri-yukleme-oncesi"));
        addMarker(f + ".geri-yukleme-oncesi", "önceki");
    }
    const QString oldLeave = contents(leave + ".geri-yukleme-oncesi");
    const QString restoredCompany = contents(company);
    // Makes the leave file one that the program does not open, while the company file stays good.
    // The two files then have to be treated differently.
    setPragmas(leave, kApplicationId, 99);
    const QString log = recoverAtStart().join(u'|');
    EXPECT_EQ(contents(company), restoredCompany) << log.toStdString();
    EXPECT_EQ(contents(leave), oldLeave) << log.toStdString();
    EXPECT_TRUE(QDir(Paths::data("Data")).entryList({"*.geri-yukleme-oncesi"}, QDir::Files).isEmpty()) << log.toStdString();
    // The log must name the file that was put back.
    EXPECT_TRUE(log.contains(QDir::toNativeSeparators(leave))) << log.toStdString();
}

// The working files are kept aside until the restored ones open where they are put: one that
// no longer opens there puts every working file back.
TEST_F(BackupTest, RestoredFileThatDoesNotOpenInPlacePutsTheWorkingFilesBack)
{
    makeCompany("DENEME");
    ASSERT_TRUE(writeDatabases(arsiv("D.ydk"), companyFiles("DENEME"), "s").ok);
    // The archive still holds the 2023 file, so restoring adds a file that has no working copy to
    // put back. Undoing the restore has to delete it, which is checked near the end.
    ASSERT_TRUE(QFile::remove(timeClockDbPath("DENEME", 2023))); // one file new to the company
    for (const QString& f : companyFiles("DENEME"))
        addMarker(f, "sonradan");
    const auto live = snapshot();
    // Runs once the restored files are in place and before they are opened there. It spoils the
    // leave file, which had passed the checks made on the archive.
    setAfterRestoreSwapForTests([] { setPragmas(leaveDbPath("DENEME"), kApplicationId, 99); });
    const RestoreOutcome r = restoreCompany(arsiv("D.ydk"), "s", {});
    // The callback is held outside the fixture and would otherwise run in later restores too.
    setAfterRestoreSwapForTests({});
    EXPECT_EQ(r.status, RestoreStatus::Failed);
    EXPECT_TRUE(r.error.contains(QDir::toNativeSeparators(leaveDbPath("DENEME")))) << r.error.toStdString();
    EXPECT_TRUE(r.error.contains("daha yeni bir sürümüyle yazılmış")) << r.error.toStdString();
    // All files are back, not just the one that failed: a mix of restored and working files would
    // not belong to the same day.
    EXPECT_EQ(snapshot(), live);
    EXPECT_FALSE(QFileInfo::exists(timeClockDbPath("DENEME", 2023)));
    EXPECT_TRUE(QDir(Paths::data("Data")).entryList({"*.geri-yukleme-oncesi", "*.eski-*"}, QDir::Files | QDir::Hidden).isEmpty());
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
    // A zip archive keeps its directory at the end, so losing the last 100 bytes makes it
    // unreadable as a whole.
    ASSERT_TRUE(writeFileAtomically(arsiv("kesik.ydk"), whole.left(whole.size() - 100)));

    ASSERT_TRUE(storePassword("s"));
    ScopedScriptedPrompter p;
    for (const char* a : {"iki.ydk", "bozuk.ydk", "kesik.ydk"}) {
        p->clear();
        p->queueAnswer(Answer::Yes);
        chosen << arsiv(a);
        EXPECT_FALSE(Actions::restoreCompany()) << a;
        // The three archives fail for different reasons but begin with the same message, and after
        // each one the snapshot is still the first.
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
    // Registered after the backup, so the shared registry differs as well. The match with before
    // at the end shows that it was restored together with the companies.
    registerCompany("YENI", "YENİ", false);
    const auto changed = snapshot();

    // Without its Gen part nothing is replaced.
    QFile::rename(arsiv("TenbulTumu_2024_03_05.zipGen"), arsiv("kenarda"));
    p->clear();
    p->queueAnswer(Answer::Yes);
    chosen << arsiv("TenbulTumu_2024_03_05.zip");
    EXPECT_FALSE(Actions::restoreAll());
    EXPECT_TRUE(p->lastText().startsWith(kMsgRestoreFailed));
    // The company files in the archive are good, yet none may be replaced alone, because they
    // would no longer agree with the registry.
    EXPECT_EQ(snapshot(), changed);

    QFile::rename(arsiv("kenarda"), arsiv("TenbulTumu_2024_03_05.zipGen"));
    p->clear();
    p->queueAnswer(Answer::Yes);
    chosen << arsiv("TenbulTumu_2024_03_05.zip");
    ASSERT_TRUE(Actions::restoreAll());
    EXPECT_EQ(p->lastText(), kMsgRestoreDone);
    EXPECT_EQ(snapshot(), before);
    // The registry's file was replaced, so its connection had to be closed on the way; afterwards
    // it must be open again.
    EXPECT_TRUE(connections().isOpen(Conn::Genel));
}

TEST_F(BackupTest, DeclinedQuestionOrCancelledDialogWritesOrRestoresNothing)
{
    makeCompany("DENEME");
    ScopedScriptedPrompter p;
    // With a password already stored, the backup has no reason to ask for one, so the count of
    // records below stays at zero.
    ASSERT_TRUE(storePassword("s"));
    EXPECT_FALSE(Actions::backupCompany("DENEME"));
    EXPECT_FALSE(Actions::backupAll());
    EXPECT_TRUE(QDir(Paths::data("Arsiv")).isEmpty());
    // The backup is chosen before anything is asked: a cancelled dialog asks nothing.
    EXPECT_FALSE(Actions::restoreAll());
    // One dialog each for backupCompany, backupAll and this restore. All three were cancelled,
    // since chosen is empty.
    EXPECT_EQ(asked.size(), 3);
    EXPECT_FALSE(Actions::restoreCompany());
    EXPECT_EQ(p->records().size(), 0) << "no backup chosen: nothing asked";
    // A backup chosen and the question declined: nothing restored.
    ASSERT_TRUE(writeDatabases(arsiv("T.zip"), allDataFiles()).ok);
    ASSERT_TRUE(writeDatabases(arsiv("T.zipGen"), {sharedDbPath(DbKind::Genel)}).ok);
    p->queueAnswer(Answer::No);
    chosen << arsiv("T.zip");
    EXPECT_FALSE(Actions::restoreAll());
    EXPECT_EQ(p->records().size(), 1);
    // The question is declined before anything is closed or replaced, so the registry is still
    // open.
    EXPECT_TRUE(connections().isOpen(Conn::Genel));
}

// The days box keeps every key typed: a letter or a fourth digit is refused by the box's name
// at the save, which writes nothing of it; a number of days is saved as typed.
TEST_F(BackupTest, PanelDaysKeepWhatIsTypedAndARefusedTextIsNotSaved)
{
    auto* w = loginPanel();
    ASSERT_NE(w, nullptr);
    w->show();
    auto* days = w->findChild<QLineEdit*>("yedekgunEdit");
    auto* save = w->findChild<QPushButton*>("OtoYedAyarSaklaBtn");
    // Stops the test if a name does not match, before either pointer is used.
    ASSERT_TRUE(days && save);
    ScopedScriptedPrompter p;
    for (const char* typed : {"1a", "1000"}) {
        // The keys go through the box as from a keyboard, so anything that filtered them would
        // show. Calling setText would bypass an input check.
        days->setFocus();
        days->selectAll();
        QTest::keyClicks(days, QString::fromLatin1(typed));
        EXPECT_EQ(days->text(), QString::fromLatin1(typed));
        p->clear();
        save->click();
        EXPECT_TRUE(p->lastText().contains(QStringLiteral("\"Yedek Günde Bir Alınsın\""))) << typed << ": " << p->lastText().toStdString();
        EXPECT_NE(IniFile(settingsPath()).readString("OtoYedekler", "YedekGun"), QString::fromLatin1(typed)) << typed;
        // The refused text must not reach the settings, so the default of 1 day is still read.
        EXPECT_EQ(readSettings().days, QStringLiteral("1")) << typed;
    }
    days->selectAll();
    QTest::keyClicks(days, QStringLiteral("12"));
    p->clear();
    save->click();
    EXPECT_TRUE(p->records().empty()) << p->lastText().toStdString();
    EXPECT_EQ(IniFile(settingsPath()).readString("OtoYedekler", "YedekGun"), QStringLiteral("12"));
}

TEST_F(BackupTest, PanelButtonsAndSettings)
{
    auto* w = loginPanel();
    ASSERT_NE(w, nullptr);
    // The list is filled before moveTo can find the company in it. The one-company button below
    // then works on the selected row.
    w->Raporla();
    ASSERT_TRUE(w->moveTo("DENEME"));
    w->resize(820, 640);
    w->show();
    // A picture for people to look at; nothing checks it. VELMORA_PANEL_PNG gives another place
    // for it.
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
    // The dialog gives the folder without a final slash and the panel adds one. The settings store
    // it in that form.
    EXPECT_EQ(folder->text(), Paths::data("Arsiv/"));
    days->setText("7");
    w->findChild<QCheckBox*>("CheckBox1")->setChecked(true);
    w->findChild<QCheckBox*>("OtomatikGunlukCheck")->setChecked(true);
    w->findChild<QPushButton*>("OtoYedAyarSaklaBtn")->click();
    const IniFile ini(settingsPath());
    // Read from the file and not from the boxes, which shows that the save button wrote them. The
    // check boxes are stored as "1".
    EXPECT_EQ(ini.readString("OtoYedekler", "SonOtoYedek"), Paths::data("Arsiv/"));
    EXPECT_EQ(ini.readString("OtoYedekler", "YedekGun"), "7");
    EXPECT_EQ(ini.readString("OtoYedekler", "YedekAl"), "1");
    EXPECT_EQ(ini.readString("OtoYedekler", "OtoGunluk"), "1");

    ScopedScriptedPrompter p;
    // The password and its repetition, as no password has been stored in this test.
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
    // A backup of all companies taken by hand moves the stored date as well, so the interval of 7
    // days now counts from 5 March and ends on 12 March, the date used below.
    EXPECT_EQ(readSettings().lastPeriodic, QDate(2024, 3, 5));

    // The close hook takes the panel's settings as shown: periodic due (7 days later).
    setTodayForTests(QDate(2024, 3, 12));
    registerBackups();
    connections().closeAll();
    Hooks::run(hook::CloseBackups);
    EXPECT_TRUE(QFile::exists(arsiv("TenbulPersonel_2024_03_12.zip")));
    // The first daily backup of this installation, hence slot 2. The two taken by hand did not use
    // up a slot.
    EXPECT_TRUE(QFile::exists(dailySlotPath(2)));

    // Just the presence of the restore buttons is checked, since a click would start a restore.
    // The other tests call the same actions directly.
    for (const char* b : {"TekFirmaGeriYukleBtn", "TumFirmaGeriYukleBtn", "OtoYedekGeriYukleBtn"})
        EXPECT_NE(w->findChild<QPushButton*>(b), nullptr) << b;
    QStringList items;
    // More than one menu can have this name, so the entries of all of them are gathered before
    // looking for the four texts.
    for (QMenu* m : w->findChildren<QMenu*>("PopupMenu1"))
        for (QAction* a : m->actions())
            items << a->text();
    for (const char* item : {"Firmanın Yedeğini Al", "Tüm Firmaların Yedeğini Al", "Tek Firma Yedekten Geri Yükle",
                             "Tüm Firmaları Yedekten Geri Yükle"})
        EXPECT_TRUE(items.contains(QString::fromUtf8(item))) << item;
}

} // namespace
