/*
 * Runs the update downloads from end to end against a small web server inside the test. The
 * fixture fills the rates database with known periods, points the program's addresses at that
 * server and its public key at the test's own key. Each test then decides which signed archives
 * are served, starts an update through a function, a hook or a window item, and checks the
 * messages, the database rows and the files left on disk. Failures matter as much as successes
 * here: a refused archive must leave the old rates in place and their connection open.
 */
#include "shell/updates.h"

#include "common/code_lists.h"
#include "common/file_io.h"
#include "common/ini_file.h"
#include "common/row_store.h"
#include "common/signature.h"
#include "common/zip_archive.h"
#include "rates/Tgenelbilf.h"
#include "rates/payroll_options.h"
#include "rates/rates_store.h"
#include "rates/rates_window.h"
#include "rates/vergi_schema.h"
#include "shell/TfrmMain.h"
#include "shell/hooks.h"
#include "shell/task_bars.h"
#include "shell/shell_settings.h"
#include "shell_fixture.h"
#include "test_support.h"

#include <QPushButton>
#include <QTableWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <sodium.h>

using namespace velmora;
using namespace velmora::shell;
using namespace velmora::shell::updates;

namespace {

// Answers GET requests from a map of paths to bodies; anything else is a 404.
class FileServer : public QObject {
public:
    // The keys are full request paths with the leading slash, such as /v2/Vergi.zip. A test can
    // change the map at any time, since it is read anew for each request.
    QHash<QByteArray, QByteArray> files;
    FileServer()
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            // One newConnection signal may stand for several waiting sockets, so they are taken
            // until none is left.
            while (QTcpSocket* s = m_server.nextPendingConnection()) {
                s->setParent(this);
                connect(s, &QTcpSocket::readyRead, this, [this, s] { serve(s); });
            }
        });
        // Port 0 lets the system pick a free port, which base() reads back, so the tests do not
        // collide with anything already listening.
        m_server.listen(QHostAddress::LocalHost, 0);
    }
    // Ends in a slash, so paths are added to it without a leading one.
    QString base() const { return QStringLiteral("http://127.0.0.1:%1/").arg(m_server.serverPort()); }

private:
    void serve(QTcpSocket* s)
    {
        // A request can arrive in several pieces, so its bytes are gathered for each socket until
        // the blank line that ends the headers. A GET has no body to wait for after that.
        QByteArray& req = m_requests[s];
        req += s->readAll();
        if (!req.contains("\r\n\r\n"))
            return;
        // The second word of the request line: from GET /v2/Vergi.zip HTTP/1.1 it takes
        // /v2/Vergi.zip. A line without a second word gives an empty path and ends as a 404.
        const QByteArray path = req.split(' ').value(1);
        const bool found = files.contains(path);
        const QByteArray body = found ? files.value(path) : QByteArray("yok");
        s->write("HTTP/1.1 " + QByteArray(found ? "200 OK" : "404 Not Found") + "\r\nContent-Length: "
                 + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        // Closes only after the bytes still waiting have been written, so the answer is not cut
        // short.
        s->disconnectFromHost();
    }
    QTcpServer m_server;
    QHash<QTcpSocket*, QByteArray> m_requests;
};

// The test's own key pair; the maker's private key is never in the repository.
struct Signer {
    QByteArray pub = QByteArray(crypto_sign_PUBLICKEYBYTES, 0);
    QByteArray sec = QByteArray(crypto_sign_SECRETKEYBYTES, 0);
    Signer()
    {
        // sodium_init() returns 0 the first time and 1 when the library is already set up, so a
        // second Signer in the same run passes too; a negative value is a failure.
        EXPECT_GE(sodium_init(), 0);
        crypto_sign_keypair(reinterpret_cast<unsigned char*>(pub.data()), reinterpret_cast<unsigned char*>(sec.data()));
    }
    // Makes a detached signature, which holds the signature bytes alone and not the signed body.
    // That is why it can be served as a file of its own beside the archive.
    QByteArray sign(const QByteArray& body) const
    {
        QByteArray sig(crypto_sign_BYTES, 0);
        crypto_sign_detached(reinterpret_cast<unsigned char*>(sig.data()), nullptr,
                             reinterpret_cast<const unsigned char*>(body.constData()), body.size(),
                             reinterpret_cast<const unsigned char*>(sec.constData()));
        return sig;
    }
};

Row period(const QDate& start, const QDate& end, double minimumWage)
{
    return Row{{rates::kStart, start}, {rates::kEnd, end}, {QStringLiteral("asgariucret"), minimumWage}};
}

// Counts through the connection it is given, so a test sees what the program sees after an update
// and not just what lies on disk.
int ratesRows(const QSqlDatabase& db) { return RowStore(db, rates::vergiTable()).count(); }

class UpdatesTest : public test::ShellFixture {
protected:
    QTemporaryDir work;
    FileServer server;
    // Its public half is written to key.pub in SetUp, so archives signed with it are the ones the
    // program accepts.
    Signer signer;

    void SetUp() override
    {
        ShellFixture::SetUp();
        rates::registerRatesTables();
        // The shared databases were already opened by ShellFixture::SetUp(), so the rates tables
        // registered just now have to be brought into them before vergi is used.
        connections().refreshSchemas();
        // Clears whatever rows the new database came with. The tests then count on exactly five:
        // two half-years each for 2024 and 2025, and the user's period of 2027.
        exec(connections().db(Conn::Vergi), "DELETE FROM vergi");
        RowStore store(connections().db(Conn::Vergi), rates::vergiTable());
        for (int y : {2024, 2025}) {
            store.insert(period(QDate(y, 1, 1), QDate(y, 6, 30), 100));
            store.insert(period(QDate(y, 7, 1), QDate(y, 12, 31), 100));
        }
        // A period the user typed in, which no download knows.
        store.insert(period(QDate(2027, 1, 1), QDate(2027, 6, 30), 777));
        // Later checks ask whether these files exist or where a code list is read from, so nothing
        // from an earlier test may remain.
        QFile::remove(Paths::data("AnaData/Vergi.onceki.db"));
        QFile::remove(rates::payrollOptionsPath());
        QDir(updatedCodeListFolder()).removeRecursively();
        ASSERT_TRUE(writeFileAtomically(work.filePath("key.pub"), signer.pub));
        setUpdatePublicKeyPath(work.filePath("key.pub"));
        // Keeps the result independent of the computer's real connection;
        // NoConnectionDownloadsNothing puts in the opposite answer.
        setOnlineCheckForTests([] { return true; });
        IniFile ini(makerSettingsPath());
        ini.writeString("Guncelleme", "Adres", server.base());
        ini.writeString("Guncelleme", "VergiAdres", server.base() + "v2/Vergi.zip");
        ini.writeString("Guncelleme", "PuantajAdres", server.base() + "v2/Puantaj.zip");
        ini.writeString("Guncelleme", "MeslekAdres", server.base() + "v2/MeslekAna.zip");
        ASSERT_TRUE(ini.save());
    }
    void TearDown() override
    {
        // The key path and the online check are set through free functions and would outlast the
        // fixture, so both are emptied before the base class takes down the rest.
        setUpdatePublicKeyPath({});
        setOnlineCheckForTests({});
        ShellFixture::TearDown();
    }

    // Serves an archive of the given files and, unless told otherwise, its signature.
    void serve(const QByteArray& path, const QList<archive::Entry>& entries, bool signedRight = true)
    {
        // Turns /v2/Vergi.zip into v2_Vergi.zip, so archives with the same file name under
        // different paths do not overwrite each other in the work folder.
        const QString zip = work.filePath(QString::fromLatin1(path.mid(1)).replace('/', '_'));
        ASSERT_TRUE(archive::writeArchive(zip, entries));
        serveBytes(path, readWholeFile(zip).value(), signedRight);
    }
    void serveBytes(const QByteArray& path, const QByteArray& body, bool signedRight = true)
    {
        server.files[path] = body;
        // A new Signer has a key pair of its own, so the wrong signature is well formed and fails
        // only because it does not belong to the key in key.pub.
        server.files[path + ".sig"] = signedRight ? signer.sign(body) : Signer().sign(body);
    }
    QString newRatesFile(bool withRows = true)
    {
        // Both variants keep the name Vergi.db, and the one without rows gets a folder of its own,
        // so neither replaces the other.
        const QString f = work.filePath(withRows ? "Vergi.db" : "bos/Vergi.db");
        QDir().mkpath(QFileInfo(f).absolutePath());
        // Without this a second call would open the earlier file and insert the same periods
        // again.
        QFile::remove(f);
        ScopedDatabase db(f, DbKind::Vergi, OpenMode::CreateIfMissing);
        if (withRows) {
            RowStore store(db.db(), rates::vergiTable());
            // The first period starts on the same day as one already stored but carries 200 in
            // place of 100; the second is new. Together they show both replacing and adding.
            store.insert(period(QDate(2025, 1, 1), QDate(2025, 6, 30), 200));
            store.insert(period(QDate(2026, 1, 1), QDate(2026, 6, 30), 300));
        }
        return f;
    }
    QString optionsFile()
    {
        const QString f = work.filePath("Puantaj.pua");
        IniFile ini(f);
        ini.writeString("Puantaj", "MesaiSaat", "270");
        EXPECT_TRUE(ini.save());
        return f;
    }
};

TEST_F(UpdatesTest, SignedRatesArchiveReplacesTheFileKeepsUserPeriodsAndShowsAtOnce)
{
    rates::registerRatesWindow();
    registerUpdates();
    WindowRegistry::createAll();
    Tgenelbilf* w = genelbilf();
    ASSERT_NE(w, nullptr);
    // No stored period covers March 2026, so the grid is empty until the download brings January
    // to June of that year.
    session().setPeriod(WorkingPeriod(2026, 3));
    w->FormHide();
    auto* grid = w->findChild<QTableWidget*>("DBGrid1");
    EXPECT_EQ(grid->rowCount(), 0);
    // Taken before the update, to be compared with the copy of the old file that the update keeps.
    const QByteArray oldBytes = readWholeFile(sharedDbPath(DbKind::Vergi)).value();

    serve("/v2/Vergi.zip", {{"Vergi.db", newRatesFile()}});
    serve("/v2/Puantaj.zip", {{"Puantaj.pua", optionsFile()}});
    ScopedScriptedPrompter p;
    // Queued before the click, because the question is asked while the click is still being
    // handled.
    p->queueAnswer(Answer::Yes);
    w->JvXPButton7Click();
    EXPECT_EQ(p->records().front().text, kAskRates);
    EXPECT_EQ(p->lastText(), kMsgDone);

    ASSERT_TRUE(connections().isOpen(Conn::Vergi));
    EXPECT_EQ(grid->rowCount(), 1); // the new March 2026 period, without reopening the window
    // New 2025/1 and 2026/1; carried: 2024/1, 2024/2, 2025/2 and the user's 2027/1.
    EXPECT_EQ(ratesRows(connections().db(Conn::Vergi)), 6);
    const auto mine = RowStore(connections().db(Conn::Vergi), rates::vergiTable())
                          .first(Where(rates::kStart, QDate(2027, 1, 1)));
    ASSERT_TRUE(mine.has_value());
    // Rounding to whole hundredths avoids comparing doubles directly: 777 becomes 77700.
    EXPECT_EQ(qRound64(mine->number("asgariucret") * 100), 77700);
    const auto replaced = RowStore(connections().db(Conn::Vergi), rates::vergiTable())
                              .first(Where(rates::kStart, QDate(2025, 1, 1)));
    // Where both files have a period with the same start, the downloaded one wins, so 200 replaces
    // the old 100.
    EXPECT_EQ(qRound64(replaced->number("asgariucret") * 100), 20000);
    EXPECT_EQ(readWholeFile(Paths::data("AnaData/Vergi.onceki.db")).value(), oldBytes);
    EXPECT_EQ(IniFile(rates::payrollOptionsPath()).readString("Puantaj", "MesaiSaat"), "270");
}

struct BadCase : ::velmora::test::NamedCase {
    int kind; // 0 bad signature, 1 cut off, 2 unexpected entry, 3 no vergi rows, 4 no signature, 5 not found
};
class BadRatesArchive : public UpdatesTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadRatesArchive, NothingChangesAndTheConnectionStaysOpen)
{
    // This archive is a good one, so a missing options file at the end shows that a failed rates
    // download keeps the options from being stored too.
    serve("/v2/Puantaj.zip", {{"Puantaj.pua", optionsFile()}});
    switch (GetParam().kind) {
    case 0: serve("/v2/Vergi.zip", {{"Vergi.db", newRatesFile()}}, false); break;
    case 1: {
        serve("/v2/Vergi.zip", {{"Vergi.db", newRatesFile()}});
        // The archive loses its last 200 bytes and is then signed again as it is. The signature
        // therefore matches, and the damage has to be noticed in the archive itself.
        const QByteArray cut = server.files["/v2/Vergi.zip"].chopped(200);
        serveBytes("/v2/Vergi.zip", cut);
        break;
    }
    // Signed correctly, so it is the extra entry beside Vergi.db that has to cause the refusal.
    case 2: serve("/v2/Vergi.zip", {{"Vergi.db", newRatesFile()}, {"Zazezuzu2.exe", optionsFile()}}); break;
    case 3: serve("/v2/Vergi.zip", {{"Vergi.db", newRatesFile(false)}}); break;
    // An archive without its signature is reported in the same words as an archive that is not
    // there.
    case 4:
        serve("/v2/Vergi.zip", {{"Vergi.db", newRatesFile()}});
        server.files.remove("/v2/Vergi.zip.sig");
        break;
    case 5: break;
    }
    const QByteArray before = readWholeFile(sharedDbPath(DbKind::Vergi)).value();
    ScopedScriptedPrompter p;
    // With false the update starts without its question, so no answer is queued.
    VergiSGKGuncelle(false);
    const QString expected = GetParam().kind == 5 || GetParam().kind == 4
                                 ? kMsgNoFileHead + MakerInfo::load().phone + kMsgNoFileTail
                                 : kMsgNotVerified;
    EXPECT_EQ(p->lastText(), expected);
    EXPECT_TRUE(connections().isOpen(Conn::Vergi));
    EXPECT_EQ(ratesRows(connections().db(Conn::Vergi)), 5);
    // Compared byte by byte, since a file replaced and then put back with the same row count would
    // pass the count alone.
    EXPECT_EQ(readWholeFile(sharedDbPath(DbKind::Vergi)).value(), before);
    EXPECT_FALSE(QFile::exists(rates::payrollOptionsPath()));
    EXPECT_FALSE(QFile::exists(Paths::data("AnaData/Vergi.onceki.db")));
}
INSTANTIATE_TEST_SUITE_P(Updates, BadRatesArchive,
                         ::testing::Values(BadCase{"bad_signature", 0}, BadCase{"cut_off", 1},
                                           BadCase{"unexpected_entry", 2}, BadCase{"no_vergi_rows", 3},
                                           BadCase{"no_signature", 4}, BadCase{"not_found", 5}),
                         ::velmora::test::CaseName());

TEST_F(UpdatesTest, NoConnectionDownloadsNothing)
{
    setOnlineCheckForTests([] { return false; });
    ScopedScriptedPrompter p;
    VergiSGKGuncelle(false);
    MeslekKoduGuncelle(false);
    EXPECT_EQ(p->texts(), QStringList({kMsgNoInternet, kMsgNoInternet}));
    EXPECT_FALSE(QFile::exists(Paths::data("AnaData/Vergi2.ykl")));
}

// A service that does not answer (the computer offline, the address wrong) is said to be out of
// reach, not to have no update file.
TEST_F(UpdatesTest, AServiceThatDoesNotAnswerIsSaidToBeOutOfReach)
{
    // Listening for a moment and closing again yields a port on which nothing answers, so the
    // connection is refused and there is no long wait.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const QString nobody = QStringLiteral("http://127.0.0.1:%1/").arg(closed.serverPort());
    closed.close();
    IniFile ini(makerSettingsPath());
    ini.writeString("Guncelleme", "Adres", nobody);
    ini.writeString("Guncelleme", "VergiAdres", nobody + "v2/Vergi.zip");
    ini.writeString("Guncelleme", "PuantajAdres", nobody + "v2/Puantaj.zip");
    ini.writeString("Guncelleme", "MeslekAdres", nobody + "v2/MeslekAna.zip");
    ASSERT_TRUE(ini.save());
    ScopedScriptedPrompter p;
    VergiSGKGuncelle(false);
    MeslekKoduGuncelle(false);
    // The message names the host alone, without the port, and each update gives it just once
    // although rates and options have separate addresses.
    EXPECT_EQ(p->texts(), QStringList({kMsgServiceUnreachable + "127.0.0.1", kMsgServiceUnreachable + "127.0.0.1"}));
    EXPECT_EQ(ratesRows(connections().db(Conn::Vergi)), 5);
}

// Without the address of the service (no setting in Velmora.ini) nothing can be reached, and
// every update says so, the full one too: never that the service has no update file.
TEST_F(UpdatesTest, NoAddressOfTheServiceIsSaidToBeOutOfReach)
{
    IniFile ini(makerSettingsPath());
    ini.eraseSection("Guncelleme");
    ASSERT_TRUE(ini.save());
    registerUpdates();
    ScopedScriptedPrompter p;
    VergiSGKGuncelle(false);
    MeslekKoduGuncelle(false);
    p->queueAnswer(Answer::Yes);
    Hooks::run(hook::UpdateProgramAndRates);
    // The two direct calls ask nothing. The full update puts its question first and, after the
    // Yes, gives a single message for all its parts.
    EXPECT_EQ(p->texts(), QStringList({kMsgNoServiceAddress, kMsgNoServiceAddress, kAskAll, kMsgNoServiceAddress}));
    for (const QString& said : p->texts())
        EXPECT_FALSE(said.contains(QStringLiteral("dosyası mevcut değil"))) << said.toStdString();
    EXPECT_EQ(ratesRows(connections().db(Conn::Vergi)), 5);
}

TEST_F(UpdatesTest, ProfessionAndCodeListDownloadsReportFailureAndSwapOnSuccess)
{
    ScopedScriptedPrompter p;
    p->queueAnswer(Answer::Yes);
    MeslekKoduGuncelle(true);
    // Nothing is served yet, so the server's 404 leads to the message about a missing file.
    EXPECT_EQ(p->lastText(), kMsgNoFileHead + MakerInfo::load().phone + kMsgNoFileTail);
    p->clear();
    p->queueAnswer(Answer::Yes);
    MuhtasarVerileriGuncelle();
    EXPECT_EQ(p->lastText(), kMsgNoFileHead + MakerInfo::load().phone + kMsgNoFileTail);

    const QString meslek = work.filePath("MeslekAna.db");
    {
        // No database kind is passed, so the table is created by hand. The inner block closes the
        // file before it is packed into the archive.
        ScopedDatabase db(meslek, std::nullopt, OpenMode::CreateIfMissing);
        exec(db.db(), "CREATE TABLE meslekler (meslek_kodu TEXT, meslek_adi TEXT)");
        exec(db.db(), "INSERT INTO meslekler VALUES (?, ?)", {"2411.01", "Muhasebeci"});
    }
    serve("/v2/MeslekAna.zip", {{"MeslekAna.db", meslek}});
    p->clear();
    MeslekKoduGuncelle(false);
    EXPECT_EQ(p->texts(), QStringList({kMsgFinished, kMsgDone}));
    ASSERT_TRUE(connections().isOpen(Conn::Meslek));
    EXPECT_EQ(scalar(connections().db(Conn::Meslek), "SELECT meslek_adi FROM meslekler").toString(), "Muhasebeci");

    ASSERT_TRUE(writeFileAtomically(work.filePath("UlkeKodlari.txt"), "052,TURKIYE\r\n"));
    // SetUp sets no separate address for this archive; its path hangs from the general address of
    // the service.
    serve("/download/MuhtasarKodu2.zip", {{"UlkeKodlari.txt", work.filePath("UlkeKodlari.txt")}});
    p->clear();
    p->queueAnswer(Answer::Yes);
    MuhtasarVerileriGuncelle();
    EXPECT_EQ(p->lastText(), kMsgRestartForCodes);
    // Only the list that was in the archive is read from the updated folder. The other one still
    // comes from the shipped files.
    EXPECT_EQ(codeListPath(kUlkeKodlariFile), updatedCodeListFolder() + "/UlkeKodlari.txt");
    EXPECT_EQ(codeListPath(kTurKoduFile), Paths::shipped("Kodlar/TurKodu.txt"));
}

TEST_F(UpdatesTest, ProgramItemsNeverInstallAProgram)
{
    registerUpdates();
    ScopedScriptedPrompter p;
    // The program archive asks nothing it could not do: it says at once that the program is
    // not updated from here.
    Hooks::run(hook::UpdateProgramArchive);
    EXPECT_EQ(p->texts(), QStringList({kMsgNoSelfUpdate}));

    // The full update: its question says the program itself is not updated; then professions,
    // rates (first form) and options, each failure told, success said when all came.
    EXPECT_TRUE(kAskAll.contains(kMsgNoSelfUpdate.section(u';', 0, 0)));
    // Only the rates are served, and under /download, where the full update looks for them. The
    // professions and options are left out, so their failure has to be told.
    serve("/download/Vergi.zip", {{"Vergi.db", newRatesFile()}});
    p->clear();
    p->queueAnswer(Answer::Yes);
    Hooks::run(hook::UpdateProgramAndRates);
    EXPECT_EQ(p->texts(), QStringList({kAskAll, kMsgNoFileHead + MakerInfo::load().phone + kMsgNoFileTail}))
        << "the professions and options not served were not told";
    // The rates are replaced even though other parts failed: five rows become six, just as when
    // they are updated alone.
    EXPECT_EQ(ratesRows(connections().db(Conn::Vergi)), 6);
    EXPECT_TRUE(QDir(Paths::data("Yedek")).entryList({"Zazezuzu*"}).isEmpty());
}

TEST_F(UpdatesTest, MainWindowItemsRunTheirOwnUpdates)
{
    registerShellWindows();
    registerUpdates();
    WindowRegistry::createAll();
    auto* main = WindowRegistry::get<TfrmMain>(QStringLiteral("frmMain"));
    ASSERT_NE(main, nullptr);
    // No one logs in during this test, so the bar is enabled by hand; a disabled widget would
    // ignore the clicks.
    main->findChild<QWidget*>("cntWinXPBar")->setEnabled(true);
    const auto item = [main](const char* name) { return main->taskBars()->item(QString::fromLatin1(name)); };
    ScopedScriptedPrompter p;
    // The update bar's "Programı Güncelle": the program archive alone, never installed.
    item("JvXPBar4Items2")->click();
    EXPECT_EQ(p->texts(), QStringList({kMsgNoSelfUpdate}));
    // "Programı Güncelle" of "Yardım" and "Ayarlar": the full update's question.
    for (const char* name : {"dxWinXPBar3Items3", "dxWinXPBar2Items4"}) {
        p->clear();
        // A No ends the update at its question, so nothing has to be served and the question is
        // the only text recorded.
        p->queueAnswer(Answer::No);
        item(name)->click();
        EXPECT_EQ(p->texts(), QStringList({kAskAll})) << name;
    }
    // Pairs each item with its own question, so an item wired to a different update fails here.
    for (const auto& [name, question] : {std::pair{"VergiSGKGuncelle", kAskRates}, std::pair{"MeslekKodlariGuncelle", kAskProfessions},
                                         std::pair{"MuhtasarVerileriGuncelle", kAskCodes}}) {
        p->clear();
        p->queueAnswer(Answer::No);
        item(name)->click();
        EXPECT_EQ(p->texts(), QStringList({question})) << name;
    }
    // Set before close(), so the window shuts without a question for which no answer is queued.
    main->closeWithoutAsking = true;
    main->close();
}

} // namespace
