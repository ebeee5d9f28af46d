/*
 * Downloads signed update archives, proves their contents and puts them in place of the live rate,
 * profession, code list and payroll option files. An action asks its question, loads the settings,
 * checks for a connection and calls one or more of the update steps. Each step runs fetch(), which
 * leaves the extracted files in a staging folder, then checks the content and swaps the files in,
 * closing the database connection around the swap where one may be open. Nothing live is replaced
 * until the content checks of that step have passed. The steps return a Result and a detail text
 * and show nothing themselves; report() turns the two into a message.
 */
#include "shell/updates.h"

#include "common/code_lists.h"
#include "common/connections.h"
#include "common/database.h"
#include "common/download.h"
#include "common/file_swap.h"
#include "common/ini_file.h"
#include "common/paths.h"
#include "common/prompter.h"
#include "common/row_store.h"
#include "common/signature.h"
#include "common/zip_archive.h"
#include "rates/payroll_options.h"
#include "rates/rate_rules.h"
#include "rates/vergi_schema.h"
#include "shell/TForm6.h"
#include "shell/hooks.h"
#include "shell/shell_settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkInformation>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUrl>
#include <memory>

namespace velmora::shell::updates {

namespace {
// Empty unless setOnlineCheckForTests() filled it; when set, online() returns its answer before
// looking at the network or the settings.
std::function<bool()> g_onlineCheck;

const QString kSection = QStringLiteral("Guncelleme");
// These names serve both as the filter for archive entries and as the file names looked up in
// staging. The comparison is exact, case included: an entry called "vergi.db" does not match
// "Vergi.db", and the step ends as NotVerified.
const QString kVergiDb = QStringLiteral("Vergi.db");
const QString kMeslekDb = QStringLiteral("MeslekAna.db");
const QString kOptionsFile = QStringLiteral("Puantaj.pua");

QString anaData(const QString& name) { return Paths::data(QStringLiteral("AnaData/") + name); }

// Callers may pass a null detail, as the steps do by default, so the text is written through here
// and not directly.
void setDetail(QString* detail, const QString& text)
{
    if (detail)
        *detail = text;
}

// A downloaded archive whose signature was checked, extracted into a staging folder under the
// data root (the same file system as the live files, so they are put in place by renames).
struct Fetched {
    // Null until fetch() has got past the signature check, so path() may be called only after
    // fetch() returned Updated. The Fetched object owns the folder and has to outlive the swap
    // that takes files out of it.
    std::unique_ptr<StagingFolder> staging;
    QStringList files;
    QString path(const QString& name) const { return staging->filePath(name); }
};

// Downloads an archive and its signature, verifies the pair and extracts the archive into out.
// Updated here means only that the files are ready in staging; the caller still has to check their
// content and swap them in. The detail is the address after a failed download, and the reader's
// own text after a failed extraction.
Result fetch(const QString& url, const QString& savedAs, const archive::NameFilter& allowed, const QString& password,
             Fetched& out, QString* detail)
{
    const QString sig = savedAs + QStringLiteral(".sig");
    // Leftovers of an earlier run go first, even when there is no address to download from, so an
    // old archive or signature cannot be paired with a new one.
    QFile::remove(savedAs);
    QFile::remove(sig);
    if (url.trimmed().isEmpty())
        return Result::NoAddress;
    DownloadOutcome got = downloadFile(url, savedAs);
    // The signature is fetched only once the archive has arrived. Both outcomes share one
    // variable, so a missing signature counts as a failed download just like a missing archive.
    if (got == DownloadOutcome::Done)
        got = downloadFile(url + QStringLiteral(".sig"), sig);
    // A half-finished pair is removed. Only an unreachable service is told apart; each other
    // outcome becomes DownloadFailed, which leads to a different message.
    if (got != DownloadOutcome::Done) {
        QFile::remove(savedAs);
        QFile::remove(sig);
        setDetail(detail, url);
        return got == DownloadOutcome::Unreachable ? Result::Unreachable : Result::DownloadFailed;
    }
    // Checked before any connection is closed or file touched; the password protects nothing.
    if (!verifyFileSignature(savedAs, sig, updatePublicKeyPath())) {
        setDetail(detail, QStringLiteral("imza"));
        return Result::NotVerified;
    }
    out.staging = std::make_unique<StagingFolder>(Paths::dataRoot());
    if (!out.staging->isValid())
        return Result::NotVerified;
    const archive::ReadResult r = archive::extractToStaging(savedAs, out.staging->path(), allowed, password);
    if (!r.ok()) {
        setDetail(detail, r.detail);
        return Result::NotVerified;
    }
    out.files = r.files;
    return Result::Updated;
}

// The database opens, passes its integrity check and holds rows in the table.
bool holdsRows(const QString& path, const QString& table)
{
    // The integrity check comes before the query, so a damaged file is turned down without being
    // counted. A query that fails, for instance because the table is missing, also ends as false
    // and not as an exception.
    if (!databaseIntact(path))
        return false;
    try {
        ScopedDatabase db(path);
        // A table name cannot be bound as a query value, so it is put into the text as a quoted
        // identifier; the callers pass fixed names.
        return scalar(db.db(), QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(table)).toInt() > 0;
    } catch (const DbError&) {
        return false;
    }
}

// Text here means not empty and without a zero byte. That turns away binary files, and also UTF-16
// text, where a plain letter such as "A" is stored with a zero byte beside it.
bool isTextFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = f.readAll();
    return !bytes.isEmpty() && !bytes.contains('\0');
}

// Plain text is not enough: at least one section must be found, so an error page or a note saved
// under the right name is refused unless it has one.
bool readsAsIni(const QString& path)
{
    return isTextFile(path) && !IniFile(path).sectionNames().isEmpty();
}

// Periods of the old rates file that no period of the new one overlaps were entered by the
// user: they go into the new file before it replaces the old one.
void carryOwnPeriods(const QString& oldFile, const QString& newFile)
{
    // With no old file, as on a first installation, there is nothing to carry over, and the new
    // file is used as it came.
    if (!QFileInfo(oldFile).isFile())
        return;
    const TableDef& def = rates::vergiTable();
    std::vector<Row> oldRows;
    {
        // The inner block ends the use of the old file as soon as its rows are copied, before the
        // new one is opened for writing.
        ScopedDatabase old(oldFile);
        oldRows = RowStore(old.db(), def).list();
    }
    ScopedDatabase fresh(newFile, DbKind::Vergi);
    RowStore store(fresh.db(), def);
    const std::vector<Row> newRows = store.list();
    // Gives a period as first and last day. A row without a valid end gets the default end for its
    // start, so open periods can be compared like the others.
    const auto span = [](const Row& r) {
        const QDate start = r.date(rates::kStart);
        const QDate end = r.date(rates::kEnd);
        return std::pair{start, end.isValid() ? end : rates::defaultPeriodEnd(start)};
    };
    Transaction t(fresh.db());
    // The loop compares with newRows, read before the first insert, so carried periods are
    // measured against the delivered ones and not against each other.
    for (Row r : oldRows) {
        const auto [s, e] = span(r);
        bool overlaps = false;
        for (const Row& n : newRows) {
            const auto [ns, ne] = span(n);
            // Both ends count as part of the period. An old period from 30 June to 31 December
            // overlaps a new one from 1 January to 30 June, because they share 30 June, and is
            // left out; one starting on 1 July is carried over.
            if (s <= ne && ns <= e)
                overlaps = true;
        }
        if (overlaps || !s.isValid())
            continue;
        // The key from the old file may already be taken in the new one, so it is dropped before
        // the row is inserted.
        r.drop(rates::kKey);
        store.insert(r);
    }
    t.commit();
}

// Closes the connection on the file, swaps the proven files in and opens it again.
Result swapWithConnection(Conn c, const QList<FileReplacement>& swaps, const QList<FileReplacement>& keep, QString* detail)
{
    const bool wasOpen = connections().isOpen(c);
    // The path has to be read while the connection is still open, since it is needed to open the
    // same file again after the swap.
    const QString path = wasOpen ? connections().filePath(c) : QString();
    if (wasOpen)
        connections().close(c);
    QString error;
    const bool ok = swapFiles(swaps, &error, keep);
    // The connection is opened again after a failed swap too, so the rest of the program does not
    // lose its database. One that was closed before stays closed.
    if (wasOpen) {
        try {
            connections().open(c, path, OpenMode::MustExist);
        } catch (const DbError& e) {
            error = e.text();
            setDetail(detail, error);
            return Result::SwapFailed;
        }
    }
    setDetail(detail, error);
    return ok ? Result::Updated : Result::SwapFailed;
}

QString supportPhone() { return MakerInfo::load().phone; }

// Shows the message for a failure; Updated shows nothing, as the actions word their own success.
// The detail is used in two cases only: an address for Unreachable, of which just the host is
// shown if it has one, and the error text for SwapFailed.
void report(Result r, const QString& detail)
{
    switch (r) {
    case Result::NoConnection: prompter().info(kMsgNoInternet); break;
    case Result::DownloadFailed: prompter().error(kMsgNoFileHead + supportPhone() + kMsgNoFileTail); break;
    case Result::Unreachable: {
        const QUrl address(detail);
        prompter().error(kMsgServiceUnreachable + (address.host().isEmpty() ? detail : address.host()));
        break;
    }
    case Result::NoAddress: prompter().error(kMsgNoServiceAddress); break;
    case Result::NotVerified: prompter().error(kMsgNotVerified); break;
    case Result::SwapFailed: prompter().error(kMsgSwapFailed + detail); break;
    case Result::Updated: break;
    }
}

bool asked(const QString& question) { return prompter().yesNo(question) == Answer::Yes; }

QString orDefault(const QString& setting, const QString& fallback) { return setting.isEmpty() ? fallback : setting; }
} // namespace

// ---- settings ----
Settings Settings::load()
{
    const IniFile ini(makerSettingsPath());
    Settings s;
    s.service = ini.readString(kSection, QStringLiteral("Adres"));
    s.rates2 = ini.readString(kSection, QStringLiteral("VergiAdres"));
    s.options2 = ini.readString(kSection, QStringLiteral("PuantajAdres"));
    s.professions = ini.readString(kSection, QStringLiteral("MeslekAdres"));
    s.program = ini.readString(kSection, QStringLiteral("ProgramAdres"));
    s.password = ini.readString(kSection, QStringLiteral("ArsivSifresi"));
    return s;
}

// Adds the one slash that is needed: a service ending in "/" and one without it give the same
// address. An empty service gives an empty address, which fetch() answers with NoAddress instead
// of trying a bare path.
static QString underService(const QString& service, const char* path)
{
    if (service.isEmpty())
        return {};
    return (service.endsWith(u'/') ? service : service + u'/') + QString::fromLatin1(path);
}
QString Settings::ratesUrl() const { return underService(service, "download/Vergi.zip"); }
QString Settings::optionsUrl() const { return underService(service, "download/guncelleme/Puantaj.zip"); }
QString Settings::codesUrl() const { return underService(service, "download/MuhtasarKodu2.zip"); }

void setOnlineCheckForTests(std::function<bool()> check) { g_onlineCheck = std::move(check); }

// Asks three sources in turn: the test's answer, the platform's reachability, then a trial
// connection. An Unknown reachability counts as no answer and falls through to the trial.
bool online(const Settings& s)
{
    if (g_onlineCheck)
        return g_onlineCheck();
    if (QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability)) {
        if (QNetworkInformation* info = QNetworkInformation::instance())
            if (info->reachability() != QNetworkInformation::Reachability::Unknown)
                return info->reachability() == QNetworkInformation::Reachability::Online
                       || info->reachability() == QNetworkInformation::Reachability::Site;
    }
    // No backend that knows: try the service's host.
    const QUrl url(orDefault(s.service, s.rates2));
    if (url.host().isEmpty())
        return true; // nothing to try; the download reports the failure
    QTcpSocket socket;
    // An address without a port is tried on 443 for https and on 80 for anything else. The wait
    // blocks the caller for up to five seconds.
    socket.connectToHost(url.host(), static_cast<quint16>(url.port(url.scheme() == QLatin1String("https") ? 443 : 80)));
    return socket.waitForConnected(5000);
}

// ---- steps ----
Result updateRates(const QString& ratesUrl, const QString& savedAs, const QString& optionsUrl,
                   const QString& optionsSavedAs, const QString& password, QString* detail)
{
    Fetched options;
    if (!optionsUrl.isEmpty()) {
        const Result r = fetch(optionsUrl, optionsSavedAs, [](const QString& n) { return n == kOptionsFile; }, password,
                               options, detail);
        if (r != Result::Updated)
            return r;
        if (!options.files.contains(kOptionsFile) || !readsAsIni(options.path(kOptionsFile)))
            return Result::NotVerified;
    }
    Fetched rates;
    if (const Result r = fetch(ratesUrl, savedAs, [](const QString& n) { return n == kVergiDb; }, password, rates, detail);
        r != Result::Updated)
        return r;
    const QString fresh = rates.path(kVergiDb);
    // A well-formed but empty rates database is refused as well, since it would leave the program
    // without rates.
    if (!rates.files.contains(kVergiDb) || !holdsRows(fresh, rates::kVergiTable))
        return Result::NotVerified;
    const QString live = sharedDbPath(DbKind::Vergi);
    try {
        // The periods are written into the staged copy, so an error here leaves the live file
        // unchanged and the update stops before the swap.
        carryOwnPeriods(live, fresh);
    } catch (const DbError& e) {
        setDetail(detail, e.text());
        return Result::NotVerified;
    }
    // Both files go into a single swap call, so that rates and options are handed over together
    // and share one result.
    QList<FileReplacement> swaps{{fresh, live}};
    if (!optionsUrl.isEmpty())
        swaps.append({options.path(kOptionsFile), rates::payrollOptionsPath()});
    // The replaced file may hold periods the user entered: it is kept once beside the new one.
    const Result r = swapWithConnection(Conn::Vergi, swaps, {{live, anaData(QStringLiteral("Vergi.onceki.db"))}}, detail);
    // The hooks run only now, when the new files are in place and a connection that was open has
    // been opened again, so that handlers read the new data.
    if (r == Result::Updated) {
        Hooks::run(hook::RatesReplaced);
        if (!optionsUrl.isEmpty())
            Hooks::run(hook::OptionsReplaced);
    }
    return r;
}

// Follows the same path as the rates, but the whole database is replaced: no rows are carried
// over, no old copy is asked for and no hook is run.
Result updateProfessions(const QString& url, const QString& password, QString* detail)
{
    Fetched f;
    if (const Result r = fetch(url, anaData(QStringLiteral("MeslekAna2.ykl")),
                               [](const QString& n) { return n == kMeslekDb; }, password, f, detail);
        r != Result::Updated)
        return r;
    if (!f.files.contains(kMeslekDb) || !holdsRows(f.path(kMeslekDb), QStringLiteral("meslekler")))
        return Result::NotVerified;
    return swapWithConnection(Conn::Meslek, {{f.path(kMeslekDb), sharedDbPath(DbKind::Meslek)}}, {}, detail);
}

// This archive may hold several files, and which names are allowed comes from codeListFiles(). It
// is read without a password and needs no connection closed, as the lists are text files.
Result updateCodeLists(const QString& url, QString* detail)
{
    Fetched f;
    if (const Result r = fetch(url, Paths::data(QStringLiteral("MuhtasarKodu2.ykl")),
                               [](const QString& n) { return codeListFiles().contains(n); }, {}, f, detail);
        r != Result::Updated)
        return r;
    QList<FileReplacement> swaps;
    for (const QString& name : std::as_const(f.files)) {
        // Each file is checked before the swap after the loop, so one unreadable or binary list
        // refuses the whole archive.
        if (!isTextFile(f.path(name)))
            return Result::NotVerified;
        swaps.append({f.path(name), updatedCodeListFolder() + u'/' + name});
    }
    QDir().mkpath(updatedCodeListFolder());
    QString error;
    if (!swapFiles(swaps, &error)) {
        setDetail(detail, error);
        return Result::SwapFailed;
    }
    return Result::Updated;
}

// Replaces the payroll options alone. Unlike updateRates() it does not run OptionsReplaced: the
// caller has to do so, as ProgramiGuncelle() does, or the options already read stay in use.
Result updateOptions(const QString& url, const QString& password, QString* detail)
{
    Fetched f;
    if (const Result r = fetch(url, anaData(QStringLiteral("Puantaj.ykl")), [](const QString& n) { return n == kOptionsFile; },
                               password, f, detail);
        r != Result::Updated)
        return r;
    if (!f.files.contains(kOptionsFile) || !readsAsIni(f.path(kOptionsFile)))
        return Result::NotVerified;
    QString error;
    if (!swapFiles({{f.path(kOptionsFile), rates::payrollOptionsPath()}}, &error)) {
        setDetail(detail, error);
        return Result::SwapFailed;
    }
    return Result::Updated;
}

// ---- actions ----
void VergiSGKGuncelle(bool ask)
{
    if (ask && !asked(kAskRates))
        return;
    const Settings s = Settings::load();
    if (!online(s))
        return report(Result::NoConnection, {});
    QString detail;
    // An address set for an archive wins over the one built from the service. If neither gives an
    // options address, updateRates() leaves the options out and updates the rates alone.
    const Result r = updateRates(orDefault(s.rates2, s.ratesUrl()), anaData(QStringLiteral("Vergi2.ykl")),
                                 orDefault(s.options2, s.optionsUrl()), anaData(QStringLiteral("Puantaj2.ykl")),
                                 s.password, &detail);
    if (r != Result::Updated)
        return report(r, detail);
    prompter().info(kMsgDone);
}

void MeslekKoduGuncelle(bool ask)
{
    if (ask && !asked(kAskProfessions))
        return;
    const Settings s = Settings::load();
    if (!online(s))
        return report(Result::NoConnection, {});
    QString detail;
    const Result r = updateProfessions(s.professions, s.password, &detail);
    if (r != Result::Updated)
        return report(r, detail);
    prompter().info(kMsgFinished);
    prompter().info(kMsgDone);
}

void MuhtasarVerileriGuncelle()
{
    if (!asked(kAskCodes))
        return;
    const Settings s = Settings::load();
    if (!online(s))
        return report(Result::NoConnection, {});
    QString detail;
    const Result r = updateCodeLists(s.codesUrl(), &detail);
    if (r != Result::Updated)
        return report(r, detail);
    prompter().info(kMsgFinished);
    prompter().info(kMsgRestartForCodes);
}

void ProgramArsiviGuncelle()
{
    // The program is built and installed from source: nothing downloaded is ever run, so
    // nothing is asked that could not be done.
    prompter().info(kMsgNoSelfUpdate);
}

// Runs the profession, rates and options updates one after the other. A failed step does not stop
// the next ones, so some files may be new even when a failure is reported at the end.
void ProgramiGuncelle()
{
    if (!asked(kAskAll))
        return;
    const Settings s = Settings::load();
    if (!online(s))
        return report(Result::NoConnection, {});
    TForm6 form;
    form.step(1);
    // The first failure is told as the single updates tell theirs; the rest goes on.
    Result failed = Result::Updated;
    QString failedDetail;
    // Keeps the first failure only: if the professions end in NoAddress and the rates then in
    // SwapFailed, NoAddress is reported. The detail is taken by reference on purpose, because the
    // update fills it while the arguments are being evaluated; a copy could be made before that.
    const auto note = [&](Result r, const QString& detail) {
        if (r != Result::Updated && failed == Result::Updated) {
            failed = r;
            failedDetail = detail;
        }
    };
    QString detail;
    note(updateProfessions(s.professions, s.password, &detail), detail);
    // The empty options address makes updateRates() skip the options and their hook here; they
    // follow as a step of their own below.
    note(updateRates(s.ratesUrl(), anaData(QStringLiteral("Vergi.ykl")), {}, {}, {}, &detail), detail);
    form.step(2);
    note(updateOptions(s.optionsUrl(), {}, &detail), detail);
    // The options are read again whether or not the download succeeded.
    Hooks::run(hook::OptionsReplaced);
    form.step(3);
    form.step(4);
    // Hidden before the closing message, so the progress form does not stay on screen behind it.
    form.hide();
    if (failed != Result::Updated)
        return report(failed, failedDetail);
    prompter().info(kMsgDone);
}

void registerUpdates()
{
    Hooks::add(hook::UpdateRates, [] { VergiSGKGuncelle(true); });
    Hooks::add(hook::UpdateProfessionCodes, [] { MeslekKoduGuncelle(true); });
    // The profession window asked its question already.
    Hooks::add(hook::UpdateProfessionList, [] { MeslekKoduGuncelle(false); });
    Hooks::add(hook::UpdateDeclarationData, [] { MuhtasarVerileriGuncelle(); });
    Hooks::add(hook::UpdateProgram, [] { ProgramiGuncelle(); });
    Hooks::add(hook::UpdateProgramAndRates, [] { ProgramiGuncelle(); });
    Hooks::add(hook::UpdateProgramArchive, [] { ProgramArsiviGuncelle(); });
}

} // namespace velmora::shell::updates
