// The SGK web window against a local server that imitates the SGK login pages: what it types,
// where, and what it never does (submit a form, type into another host, show a password).
#include "common/database.h"
#include "common/prompter.h"
#include "personnel/definitions_schema.h"
#include "personnel/workplace.h"
#include "sgk/sgk_fill_plans.h"
#include "sgk/TebeyannameF.h"
#include "sgk/sgk_page.h"
#include "sgk/sgk_shell.h"
#include "documents/sgk_handover.h"
#include "shell/hooks.h"
#include "shell/windows.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QTcpServer>
#include <QTcpSocket>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {
// The browser needs these before the application object exists.
const bool kSgkBrowserReady = [] {
    // The file has no main of its own, so the lambda runs through the initialisation of a
    // namespace-scope constant. The value true serves just to have something to initialise.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // Chromium does not start as root with its sandbox on, and a test machine may have no usable
    // graphics card. The tests at the end of the file change both variables for a while and put
    // them back.
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --no-sandbox");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    return true;
}();
} // namespace

namespace velmora::test {
namespace {

using sgk::TebeyannameF;

// A tiny HTTP server with the fixture's pages; it records every request.
class SgkFixtureServer : public QObject {
public:
    // One request as serve() read it: the path is without its query, and the cookie is empty when
    // the browser sent none.
    struct Request {
        QString method, path, cookie;
    };
    std::vector<Request> requests;
    bool redirectLogin = false;

    SgkFixtureServer()
    {
        m_server.listen(QHostAddress::AnyIPv4);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            // One newConnection signal can stand for several waiting connections, so the loop
            // takes them until none is left.
            while (QTcpSocket* s = m_server.nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, this, [this, s] { serve(s); });
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }
    quint16 port() const { return m_server.serverPort(); }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(port()); }
    // The fixture's login forms use method post, so a submitted one shows here as a request that
    // is not a GET.
    bool posted() const
    {
        for (const auto& r : requests)
            if (r.method != QLatin1String("GET"))
                return true;
        return false;
    }
    // Looks at the first request for the path. A page asked for without a cookie gives an empty
    // text and a page not asked for gives "<not asked>", so tests can poll on this and still check
    // that no cookie was sent.
    QString cookieOf(const QString& path) const
    {
        for (const auto& r : requests)
            if (r.path == path)
                return r.cookie;
        return QStringLiteral("<not asked>");
    }

private:
    // Two forms with the same four names, the decoy first. Code that looked up a field by name in
    // the whole document would hit form 0, so values found in form 1 show that the form was chosen
    // by its index.
    static QByteArray loginForms(const char* names[4])
    {
        QByteArray decoy = "<form id='decoy' action='/decoy' method='post'>";
        QByteArray real = "<form id='real' action='/login' method='post'>";
        for (int i = 0; i < 4; ++i) {
            decoy += QByteArray("<input name='") + names[i] + "'>";
            real += QByteArray("<input name='") + names[i] + "'>";
        }
        return decoy + "</form>" + real + "</form>";
    }

    // Chooses the body by path; an unknown path gets a plain paragraph. What is put into
    // extraHeaders has to end in a line break, because serve() appends the next header directly
    // behind it.
    QByteArray page(const QString& path, QByteArray* extraHeaders)
    {
        static const char* ldap[4] = {"j_username", "isyeri_kod", "j_password", "isyeri_sifre"};
        if (path == QLatin1String("/WPEB/amp/loginldap")) {
            if (redirectLogin && !m_otherHost) {
                *extraHeaders = "Location: http://127.0.0.2:" + QByteArray::number(port()) + "/WPEB/amp/loginldap\r\n";
                return {};
            }
            *extraHeaders = "Set-Cookie: sid=fixture; Path=/\r\n";
            // The select stands behind both forms, so it is not among their elements and a login
            // form still reports four values.
            return loginForms(ldap) + "<select id='sigtur'><option value='8'>8 - Sosyal Güvenlik Destek Primi</option></select>";
        }
        if (path == QLatin1String("/vizite/kullanici_login.do"))
            return "<form action='/v' method='post'><input name='kullaniciAdi'><input name='isyeriKodu'><input name='isyeriSifresi'></form>";
        if (path == QLatin1String("/txpage"))
            return "<form><input name='other'></form><form><input id='TxUserPsw' name='txuserpsw'></form>";
        // Here the field has the name but no id, and both fields start with a value, so any typing
        // into them would show.
        if (path == QLatin1String("/nopsw"))
            return "<form><input name='other' value='a'></form><form><input name='txuserpsw' value='b'></form>";
        // The first form has a field of the same name without an id, and the second spells its ids
        // in another case. The option's value "8" differs from its text, which shows that the
        // choice was made by text.
        if (path == QLatin1String("/SigortaliTescil/entry"))
            return "<form><input name='tckno'></form><form><input id='TCKNO' name='tckno'><input id='tx_TekIsGirTarGG' name='tx_TekIsGirTarGG'>"
                   "<select id='SigTur'><option value='0'>0 - Tüm Sigorta Kolları (zorunlu)</option>"
                   "<option value='8'>8 - Sosyal Güvenlik Destek Primi</option></select></form>";
        if (path == QLatin1String("/popup"))
            return "<a id='closer' href='javascript:window.close()'>kapat</a>";
        return "<p>bos</p>";
    }

    // Collects a request until its headers are whole, records it, writes one answer and closes. A
    // request body is not waited for, since the pages are fetched with GET and a POST needs only
    // to be noticed.
    void serve(QTcpSocket* s)
    {
        // readyRead can come with part of a request, so the bytes are gathered per socket until
        // the blank line that ends the headers. Until then the method returns and the next
        // readyRead carries on.
        m_buffer[s] += s->readAll();
        const QByteArray& b = m_buffer[s];
        const int end = b.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QList<QByteArray> lines = b.left(end).split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        // The query is cut off, so "/popup?x=1" would be recorded as "/popup". value() gives an
        // empty entry for a missing part, where indexing would fail on a malformed line.
        Request r{QString::fromLatin1(first.value(0)), QString::fromLatin1(first.value(1)).section(QLatin1Char('?'), 0, 0), {}};
        QByteArray host;
        for (const QByteArray& l : lines) {
            // Header names may come in any case, hence the lower-cased comparison. mid(7) and
            // mid(5) skip "cookie:" and "host:", and the values keep their own case.
            if (l.toLower().startsWith("cookie:"))
                r.cookie = QString::fromLatin1(l.mid(7).trimmed());
            if (l.toLower().startsWith("host:"))
                host = l.mid(5).trimmed();
        }
        // Has to be set before page() is called below, which reads it to decide about the
        // redirect.
        m_otherHost = host.startsWith("127.0.0.2");
        requests.push_back(r);
        // b refers to this entry of the hash and must not be used after the removal. lines and
        // first hold copies of their own.
        m_buffer.remove(s);
        QByteArray headers;
        const QByteArray body = "<!DOCTYPE html><html><head><meta charset='utf-8'></head><body>" + page(r.path, &headers) + "</body></html>";
        const bool redirect = headers.startsWith("Location");
        // body.size() counts the bytes of the UTF-8 text, as Content-Length requires; counting
        // characters would cut a page with Turkish letters short.
        s->write((redirect ? "HTTP/1.1 302 Found\r\n" : "HTTP/1.1 200 OK\r\n") + headers
                 + "Content-Type: text/html; charset=utf-8\r\nContent-Length: " + QByteArray::number(body.size())
                 + "\r\nConnection: close\r\n\r\n" + body);
        // Closes after the waiting bytes are written. The disconnected signal then deletes the
        // socket.
        s->disconnectFromHost();
    }

    QTcpServer m_server;
    bool m_otherHost = false;
    QHash<QTcpSocket*, QByteArray> m_buffer;
};

// Qt's messages of the run, every category on, to prove no credential is ever printed.
QStringList& sgkLog()
{
    // A message handler is a plain function and can capture nothing, so the lines are kept here.
    // The local static is built at its first use.
    static QStringList log;
    return log;
}
void sgkLogHandler(QtMsgType, const QMessageLogContext&, const QString& msg) { sgkLog() << msg; }

// Holds a double quote, an apostrophe, a backslash and a closing script tag. A value put into a
// script without escaping would break at one of them, so finding it whole in a field shows that it
// was passed correctly.
const QString kSecret = QStringLiteral("p\"w'\\</script>x");

// Gives each test its own server, prompter and window, with made-up credentials that stand in for
// the stored ones. The site addresses and the password on hand live outside the window, so they
// are set or cleared for each test.
class SgkWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both addresses lead to the local server before the window is made, so the pages it opens
        // come from the fixture.
        sgk::SgkSites sites;
        sites.declarations = QUrl(server.base());
        sites.applications = QUrl(server.base());
        sgk::setSgkSitesForTests(sites);
        // The password on hand is static and outlives a window. One left by an earlier test would
        // upset the checks that a refused login keeps none.
        TebeyannameF::clearPasswordOnHand();
        w = std::make_unique<TebeyannameF>();
        // An upper limit of 15 seconds for a page. The test with the silent server lowers it so as
        // not to wait that long.
        w->pageWaitMs = 15000;
        w->companyCredentials = [] {
            return std::optional<sgk::LoginCredentials>({QStringLiteral("kullanici1"), QStringLiteral("kod22"), QStringLiteral("sistem33"), kSecret});
        };
        // Just the exact spelling "Merkez" is known here; any other name, "MERKEZ" included, gives
        // no credentials.
        w->workplaceCredentials = [](const QString& name) -> std::optional<sgk::LoginCredentials> {
            if (name != QLatin1String("Merkez"))
                return std::nullopt;
            return sgk::LoginCredentials{QStringLiteral("iu"), QStringLiteral("ik"), QStringLiteral("is"), QStringLiteral("ip")};
        };
        w->resize(900, 600);
        w->show();
    }
    void TearDown() override { sgk::setSgkSitesForTests(std::nullopt); }

    // A script's result in the page's own world.
    QVariant eval(QWebEnginePage* page, const QString& js)
    {
        // runJavaScript answers later through its callback, so the loop lets the event loop run
        // for up to 1000 times 10 ms. Without an answer an invalid QVariant comes back, which
        // reads as an empty list or false.
        QVariant out;
        bool done = false;
        page->runJavaScript(js, [&](const QVariant& v) { out = v; done = true; });
        for (int i = 0; i < 1000 && !done; ++i)
            QTest::qWait(10);
        return out;
    }
    // The values come in document order, with a select giving the value of its chosen option. The
    // result is compared as a whole, so an extra or misplaced value fails too.
    QStringList formValues(int form) { return eval(w->browser()->page(), QStringLiteral("[...document.forms[%1].elements].map(e => e.value)").arg(form)).toStringList(); }
    void go(const QString& path)
    {
        // The spy has to exist before the address is set, or a quick loadFinished could be missed.
        // A failed assertion leaves this helper but does not end the calling test.
        QSignalSpy loaded(w->browser()->page(), &QWebEnginePage::loadFinished);
        w->browser()->page()->setUrl(QUrl(server.base() + path));
        ASSERT_TRUE(loaded.wait(15000));
    }

    // Members are destroyed in reverse order, so the window goes first while the server and the
    // prompter are still there.
    SgkFixtureServer server;
    ScopedScriptedPrompter prompts;
    std::unique_ptr<TebeyannameF> w;
};

TEST_F(SgkWindow, DeclarationLoginTypesIntoTheSecondFormOnlyAndNeverSubmits)
{
    // Every debug and info category is switched on for the login alone. The earlier handler and
    // the default rules come back before the checks, so later tests log as usual.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=true\n*.info=true"));
    const QtMessageHandler previous = qInstallMessageHandler(sgkLogHandler);
    w->sifregir();
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());

    ASSERT_FALSE(prompts->records().empty());
    EXPECT_EQ(prompts->records().front().text, sgk::kMsgDeclarationLogin);
    EXPECT_EQ(formValues(0), QStringList(4, QString()));
    EXPECT_EQ(formValues(1), (QStringList{QStringLiteral("kullanici1"), QStringLiteral("kod22"), QStringLiteral("sistem33"), kSecret}));
    EXPECT_FALSE(server.posted());
    w->showPasswordLine();
    // The line shows as many stars as the password has characters, 15 for kSecret, and none of its
    // letters.
    EXPECT_EQ(w->findChild<QLineEdit*>(QStringLiteral("Edit1"))->text(), QStringLiteral("İşyeri Şifresi: ") + QString(kSecret.size(), QLatin1Char('*')));
    for (const QString& line : sgkLog())
        for (const QString& secret : {kSecret, QStringLiteral("sistem33"), QStringLiteral("kullanici1")})
            EXPECT_FALSE(line.contains(secret)) << line.toStdString();

    // "İşyeri Şifre Gir" finds the field by an id in another case.
    go(QStringLiteral("/txpage"));
    w->isyerisifre();
    EXPECT_EQ(formValues(1), QStringList{kSecret});
    EXPECT_EQ(formValues(0), QStringList{QString()});
    go(QStringLiteral("/nopsw"));
    w->isyerisifre();
    EXPECT_EQ(formValues(0), QStringList{QStringLiteral("a")});
    EXPECT_EQ(formValues(1), QStringList{QStringLiteral("b")});
    EXPECT_FALSE(server.posted());
}

// The popup has to send the cookie that the login page set, which shows that both windows use one
// browser profile. After the popup is gone, a new page operation must begin without that cookie.
TEST_F(SgkWindow, PopupSharesTheCookiesAndIsFreedWhenClosed)
{
    w->sifregir();
    // The trailing 1 makes the script's result a plain number instead of the window object that
    // window.open returns.
    eval(w->browser()->page(), QStringLiteral("window.open('/popup'); 1"));
    for (int i = 0; i < 1500 && server.cookieOf(QStringLiteral("/popup")) == QLatin1String("<not asked>"); ++i)
        QTest::qWait(10);
    EXPECT_EQ(server.cookieOf(QStringLiteral("/popup")), QStringLiteral("sid=fixture"));
    ASSERT_EQ(w->popups().size(), 1);
    // A QPointer turns null when its object is deleted, which is how the test sees that the popup
    // was freed and not just hidden.
    QPointer<TebeyannameF> popup = w->popups().front();
    ASSERT_TRUE(popup);
    // The server has seen the request by now, but the document may still be loading. Clicking
    // before the link exists would make the script fail.
    for (int i = 0; i < 1500 && !eval(popup->browser()->page(), QStringLiteral("!!document.getElementById('closer')")).toBool(); ++i)
        QTest::qWait(10);
    eval(popup->browser()->page(), QStringLiteral("document.getElementById('closer').click(); 1"));
    for (int i = 0; i < 1000 && popup; ++i)
        QTest::qWait(10);
    EXPECT_TRUE(popup.isNull());

    // The next page operation starts without the fixture's cookie.
    w->calisilmadigi();
    // The login page set its cookie for the path "/", so it would be sent here too if it were
    // still kept. An empty text, not "<not asked>", also shows that the page was requested.
    EXPECT_EQ(server.cookieOf(QStringLiteral("/vizite/kullanici_login.do")), QString());
    EXPECT_EQ(formValues(0), (QStringList{QStringLiteral("kullanici1"), QStringLiteral("kod22"), kSecret}));
}

// "MERKEZ" is not "Merkez". The declaration login opens its page but reports the missing
// workplace, types nothing and keeps no password.
TEST_F(SgkWindow, WorkplaceNamesMatchExactly)
{
    w->workplaceName = QStringLiteral("MERKEZ");
    w->sifregirisyeri();
    EXPECT_EQ(prompts->lastText(), sgk::kMsgWorkplaceNotFound);
    EXPECT_EQ(formValues(1), QStringList(4, QString()));
    EXPECT_FALSE(TebeyannameF::hasPasswordOnHand());

    prompts->clear();
    w->calisilmadigiisyeri();
    EXPECT_EQ(prompts->texts(), QStringList{sgk::kMsgNoWorkLogin}); // no not-found message
    EXPECT_EQ(formValues(0), QStringList(3, QString()));
}

// The page reached under the other host holds the same two forms, so the fields are empty because
// the window held back and not because there was nothing to fill.
TEST_F(SgkWindow, PageRedirectedToAnotherHostGetsNothing)
{
    server.redirectLogin = true;
    w->sifregir();
    EXPECT_EQ(prompts->lastText(), sgk::kMsgWrongHost);
    EXPECT_EQ(formValues(1), QStringList(4, QString()));
    EXPECT_FALSE(TebeyannameF::hasPasswordOnHand());
}

TEST_F(SgkWindow, EntryExitFillFindsIdsInAnyCaseAndChoosesByOptionText)
{
    // The row has no dates and no name, so the entry day stays empty while the identity number is
    // typed. The type "02" stands for the option whose text begins with 8.
    w->currentPerson = [] {
        return std::optional<Row>(Row{{QStringLiteral("pkod"), QStringLiteral("P1")},
                                      {QStringLiteral("tckimlik"), QStringLiteral("10000000146")},
                                      {QStringLiteral("SSKbelgeturu"), QStringLiteral("02")}});
    };
    go(QStringLiteral("/SigortaliTescil/entry"));
    w->Button2Click();
    EXPECT_EQ(formValues(0), QStringList{QString()});
    // An untouched select would report "0", its first option, so "8" shows that the choice was
    // really made.
    EXPECT_EQ(formValues(1), (QStringList{QStringLiteral("10000000146"), QString(), QStringLiteral("8")}));
    EXPECT_FALSE(server.posted());
}

// Each header layout shows its own buttons and lines. Button1 sets the static return flag to
// "Evet", and JvXPButton3 hides the window and empties the flag.
TEST_F(SgkWindow, HeaderLayoutsAndTheReturnFlag)
{
    w->setHeader(TebeyannameF::Header::Password);
    EXPECT_TRUE(w->findChild<QPushButton*>(QStringLiteral("Button4"))->isVisible());
    EXPECT_FALSE(w->findChild<QPushButton*>(QStringLiteral("Button1"))->isVisible());
    EXPECT_FALSE(w->findChild<QLineEdit*>(QStringLiteral("Edit2"))->isVisible());
    w->setHeader(TebeyannameF::Header::Person);
    w->setPersonLines(QStringLiteral("Adres:x"), QStringLiteral("Adı: y"));
    EXPECT_FALSE(w->findChild<QPushButton*>(QStringLiteral("Button4"))->isVisible());
    EXPECT_TRUE(w->findChild<QLineEdit*>(QStringLiteral("Edit2"))->isVisible());
    EXPECT_EQ(w->findChild<QLineEdit*>(QStringLiteral("Edit1"))->text(), QStringLiteral("Adres:x"));
    w->findChild<QPushButton*>(QStringLiteral("Button1"))->click();
    EXPECT_EQ(TebeyannameF::returnFlag(), QStringLiteral("Evet"));
    w->findChild<QPushButton*>(QStringLiteral("JvXPButton3"))->click();
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(TebeyannameF::returnFlag().isEmpty());
}

TEST_F(SgkWindow, APageThatNeverLoadsEndsTheWaitAndTypesNothing)
{
    QTcpServer silent; // accepts and never answers
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    // Replaces the addresses from SetUp. The connection succeeds but no answer follows, so the
    // wait has to end by its own limit, here 700 ms.
    sgk::SgkSites sites;
    sites.declarations = QUrl(QStringLiteral("http://127.0.0.1:%1").arg(silent.serverPort()));
    sgk::setSgkSitesForTests(sites);
    w->pageWaitMs = 700;
    w->sifregir();
    EXPECT_EQ(prompts->lastText(), sgk::kMsgPageNotOpened);
    EXPECT_FALSE(TebeyannameF::hasPasswordOnHand());
}

// Goes through both directions: a hook opens the window with the person's lines, and a flag set
// beforehand brings it back when the payroll window is hidden.
TEST(SgkHooks, PersonHeaderAndTheWayBackFromThePayroll)
{
    // Windows and hooks are registered for the whole process, so what earlier tests left is
    // cleared before registering and again at the end.
    shell::WindowRegistry::clear();
    shell::Hooks::clear();
    sgk::registerSgkWindow();
    shell::WindowRegistry::createAll();
    auto* w = shell::WindowRegistry::get<TebeyannameF>(QStringLiteral("ebeyannameF"));
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->isVisible());
    // The text is split at the line break: the address goes to Edit1 and the name to Edit2.
    shell::Hooks::run(shell::hook::SgkPersonHeader, QStringLiteral("Adres:Cadde 1\nAdı: Ayşe Kaya"));
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->findChild<QLineEdit*>(QStringLiteral("Edit1"))->text(), QStringLiteral("Adres:Cadde 1"));
    EXPECT_EQ(w->findChild<QLineEdit*>(QStringLiteral("Edit2"))->text(), QStringLiteral("Adı: Ayşe Kaya"));
    w->BordroyaBak1Click();
    EXPECT_EQ(documents::returnFlag(), QStringLiteral("Evet"));
    w->hide();
    EXPECT_TRUE(documents::returnFlag().isEmpty());
    // The flag marks that the payroll window was opened from here. With it set, hiding that window
    // shows this one again.
    TebeyannameF::setReturnFlag(QStringLiteral("Evet"));
    shell::Hooks::run(shell::hook::PayrollWindowHidden);
    EXPECT_TRUE(w->isVisible());
    shell::Hooks::clear();
    shell::WindowRegistry::destroyAll();
    shell::WindowRegistry::clear();
}

TEST(SgkWorkplaceLogin, TheStoredNameMustMatchLetterForLetter)
{
    // The tables are registered before the file is made, since the store below writes into them.
    registerPersonnelDefinitionTables();
    QTemporaryDir dir;
    ScopedDatabase file(dir.filePath(QStringLiteral("F1.db")), DbKind::Company, OpenMode::CreateIfMissing);
    WorkplaceStore(file.db()).save({{QStringLiteral("anaisyeri"), QStringLiteral("Merkez")},
                                    {QStringLiteral("eBeyanKullaniciKodu"), QStringLiteral("u")},
                                    {QStringLiteral("eBeyanIsyeriKod"), QStringLiteral("k")},
                                    {QStringLiteral("eBeyanSistemSifresi"), QStringLiteral("s")},
                                    {QStringLiteral("eBeyanIsyeriSifre"), QStringLiteral("gizli")}});
    const auto found = sgk::workplaceLoginOf(file.db(), QStringLiteral("Merkez"));
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->workplacePassword, QStringLiteral("gizli"));
    // The first differs from the stored name in a single letter's case. Both have to give no
    // value, not a login with empty fields.
    EXPECT_FALSE(sgk::workplaceLoginOf(file.db(), QStringLiteral("merkez")).has_value());
    EXPECT_FALSE(sgk::workplaceLoginOf(file.db(), QStringLiteral("MERKEZ")).has_value());
}

} // namespace
} // namespace velmora::test

namespace velmora::test {
namespace {

// Restores an environment variable as it was.
class ScopedEnv {
public:
    // A null value removes the variable, while an empty but not null one would set it to "". The
    // old state is read in the initialiser list, before the body changes anything. The name is
    // kept as a pointer, so pass a literal.
    ScopedEnv(const char* name, const QByteArray& value) : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~ScopedEnv()
    {
        // m_had tells a variable that was set to nothing from one that was not set; m_old is empty
        // in both cases.
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

TEST(SgkBrowserAsRoot, RefusedUnlessTheSandboxWasTurnedOffByWhoeverStartedTheProgram)
{
    struct Case {
        bool root;
        QByteArray disable, flags;
        bool refused;
    };
    // {} gives a null QByteArray, so ScopedEnv removes that variable. Root is refused when neither
    // variable turns the sandbox off; "--disable-gpu" alone does not help, while "1" or
    // "--no-sandbox" does.
    for (const Case& c : {Case{false, {}, {}, false}, Case{true, {}, {}, true}, Case{true, {}, "--disable-gpu", true},
                          Case{true, "1", {}, false}, Case{true, {}, "--disable-gpu --no-sandbox", false}}) {
        // Takes away what the start of this file set for the process. Each round puts the
        // variables back before the next one begins.
        ScopedEnv disable("QTWEBENGINE_DISABLE_SANDBOX", c.disable);
        ScopedEnv flags("QTWEBENGINE_CHROMIUM_FLAGS", c.flags);
        EXPECT_EQ(!sgk::browserRefusal(c.root).isEmpty(), c.refused) << c.root << c.disable.data() << c.flags.data();
    }
}

TEST(SgkBrowserAsRoot, EveryPageOpenerSaysWhyAndTheProgramGoesOn)
{
    // The hooks take no argument that says who is running, unlike browserRefusal above, so the
    // refusal can be seen here just when the process really is root.
    if (::geteuid() != 0)
        GTEST_SKIP() << "runs only as root, where the browser's sandbox refuses to start";
    shell::WindowRegistry::clear();
    shell::Hooks::clear();
    sgk::registerSgkWindow();
    ScopedEnv disable("QTWEBENGINE_DISABLE_SANDBOX", QByteArray());
    ScopedEnv flags("QTWEBENGINE_CHROMIUM_FLAGS", QByteArray());
    ScopedScriptedPrompter prompts;
    // Every hook the SGK window answers: each either refuses with the reason or does nothing.
    int said = 0;
    // The hooks were cleared before registerSgkWindow, so the names listed are the ones it added.
    // A new hook is covered without changing this test.
    for (const QString& id : shell::Hooks::names()) {
        prompts->clear();
        shell::Hooks::run(id, QStringLiteral("Merkez"));
        for (const auto& r : prompts->records()) {
            EXPECT_EQ(r.text, QString::fromUtf8(sgk::kMsgBrowserAsRoot)) << id.toStdString();
            ++said;
        }
        // createAll was not called, so there may be no window at all. Both no window and a hidden
        // one count as not opened.
        auto* w = qobject_cast<TebeyannameF*>(shell::WindowRegistry::find(QStringLiteral("ebeyannameF")));
        EXPECT_TRUE(!w || !w->isVisible()) << id.toStdString();
    }
    // Keeps the loop from passing because no hook said anything.
    EXPECT_GT(said, 10);
    shell::Hooks::clear();
    shell::WindowRegistry::destroyAll();
    shell::WindowRegistry::clear();
}

} // namespace
} // namespace velmora::test
