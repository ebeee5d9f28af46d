#include "common/maintenance.h"

#include "common/failure_text.h"
#include "common/file_io.h"
#include "common/leave_code_change.h"
#include "common/prompter.h"
#include "common/row_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlQuery>
#include <QSqlDatabase>
#include <algorithm>
#include <csignal>
#include <map>
#include <memory>

namespace velmora {

namespace {

// A connection of this program still open on the file would go on writing into the replaced one.
bool openElsewhere(const QString& path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    for (const QString& name : QSqlDatabase::connectionNames()) {
        const QSqlDatabase db = QSqlDatabase::database(name, false);
        if (db.isOpen() && QFileInfo(db.databaseName()).canonicalFilePath() == canonical)
            return true;
    }
    return false;
}

// The file of a connection of the open company: its open file, else (a connection that could
// not be opened again, a damaged file) the company's file of that kind when it is there.
QString companyFileOf(const Connections& cons, Conn c)
{
    if (cons.isOpen(c))
        return cons.filePath(c);
    if (cons.companyCode().isEmpty())
        return {};
    QString path;
    try {
        if (c == Conn::Company)
            path = companyDbPath(cons.companyCode());
        else if (c == Conn::Leave)
            path = leaveDbPath(cons.companyCode());
        else if (c == Conn::TimeClock)
            path = timeClockDbPath(cons.companyCode(), cons.year());
    } catch (const DbError&) {
        return {};
    }
    return !path.isEmpty() && QFileInfo(path).isFile() ? path : QString();
}

int tableCount(const QSqlDatabase& db)
{
    return scalar(db, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table'")).toInt();
}

} // namespace

static bool g_killBeforeRename = false;

void killCompactionBeforeRenameForTests(bool on) { g_killBeforeRename = on; }

static std::function<void(const QString&)> g_beforeSwap;

void beforeCompactionSwapForTests(std::function<void(const QString& path)> hook) { g_beforeSwap = std::move(hook); }

QString compactedCopyOf(const QString& path) { return path + u'x'; }

bool removeLeftoverCompactedCopy(const QString& path)
{
    // A compaction cut short (a kill, a power cut) leaves its copy; the file itself was never
    // touched before the copy was whole and checked, so the copy is only removed, and only
    // while the file it was made from is there.
    const QString copy = compactedCopyOf(path);
    const QFileInfo leftover(copy);
    if (!leftover.exists() && !leftover.isSymLink())
        return false;
    if (!QFileInfo(path).isFile() || leftover.isDir() || openElsewhere(path))
        return false;
    return QFile::remove(copy);
}

QStringList removeLeftoverCompactedCopies(const QString& folder)
{
    QStringList removed;
    const QDir dir(folder);
    for (const QString& name : dir.entryList({QStringLiteral("*.dbx")}, QDir::Files | QDir::Hidden | QDir::System))
        if (removeLeftoverCompactedCopy(dir.filePath(name.chopped(1))))
            removed << name;
    return removed;
}

bool compactDatabase(const QString& path, QString* error)
{
    const QString what = QStringLiteral("Veritabanı bakımı yapılamadı");
    const auto fail = [&](FailureCause cause, const QString& detail = {}) {
        if (error)
            *error = failureMessage(what, path, cause, detail);
        return false;
    };
    if (!QFileInfo(path).isFile())
        return fail(FailureCause::Missing);
    // A connection of this program with the file open would go on writing into the replaced file.
    if (openElsewhere(path))
        return fail(FailureCause::Busy);
    // The compacted copy is the file name with "x" appended; one left over from a compaction
    // cut short goes first.
    removeLeftoverCompactedCopy(path);
    const QString copy = compactedCopyOf(path);
    try {
        int tables = 0;
        // SQLite writes the copy by name: to the atomic writer's temporary file (the file name
        // with "x" appended), which replaces the original in one step once it is checked.
        StagedFile staged(path, copy);
        if (!staged.isValid())
            return fail(failureCauseOfErrno(staged.errorNumber()), staged.errorText());
        // The file is held from the check for other holders to the swap: SQLite's exclusive lock,
        // kept by this connection until it closes after the swap. A second copy that opens the
        // file meanwhile waits for the lock and then finds the new file; none writes into the old.
        ScopedDatabase hold(path);
        try {
            exec(hold.db(), QStringLiteral("PRAGMA locking_mode = EXCLUSIVE"));
            exec(hold.db(), QStringLiteral("BEGIN EXCLUSIVE"));
            exec(hold.db(), QStringLiteral("COMMIT"));
        } catch (const DbError& e) {
            const QString detail = e.driverText().isEmpty() ? e.text() : e.driverText();
            return fail(e.code() != 0 ? failureCauseOfCode(e.code()) : failureCauseOfText(detail), detail);
        }
        // Another program (a second copy) that had the file open before the lock was taken would
        // go on writing into the replaced file.
        if (openByAnotherProgram(path))
            return fail(FailureCause::Busy, kOpenInAnotherProgram);
        tables = tableCount(hold.db());
        try {
            exec(hold.db(), QStringLiteral("VACUUM INTO ?"), {QFile::decodeName(staged.libraryPath())});
        } catch (const DbError& e) {
            // The copy's disk, or the file itself, is at fault: the file is what the user knows.
            const QString detail = e.driverText().isEmpty() ? e.text() : e.driverText();
            return fail(e.code() != 0 ? failureCauseOfCode(e.code()) : failureCauseOfText(detail), detail);
        }
        {
            ScopedDatabase check(copy);
            if (scalar(check.db(), QStringLiteral("PRAGMA integrity_check")).toString() != QStringLiteral("ok") ||
                tableCount(check.db()) != tables)
                return fail(FailureCause::Other, QStringLiteral("Sıkıştırılan kopya doğrulanamadı."));
        }
        if (g_beforeSwap)
            g_beforeSwap(path);
        if (g_killBeforeRename)
            ::raise(SIGKILL);
        // The file is never missing, never half written; on failure `staged` removes the copy.
        if (QString why; !staged.commit(&why))
            return fail(failureCauseOfErrno(staged.errorNumber()), why);
        return true;
    } catch (const DbError& e) {
        if (error)
            *error = failureMessage(what, e);
        return false;
    } catch (const std::exception& e) {
        return fail(failureCauseOfText(QString::fromUtf8(e.what())), QString::fromUtf8(e.what()));
    }
}

bool compactConnection(Connections& cons, Conn c, QString* error)
{
    const QString path = databasePath(cons.db(c));
    if (path.isEmpty())
        return false;
    const bool wasOpen = cons.isOpen(c);
    cons.close(c);
    const bool ok = compactDatabase(path, error);
    if (wasOpen) {
        try {
            cons.open(c, path, OpenMode::MustExist);
        } catch (const DbError& e) {
            // A file that cannot be opened again (a damaged one) is told, not thrown past the
            // other files' maintenance.
            if (error && ok)
                *error = failureMessage(QStringLiteral("Veritabanı bakımından sonra dosya açılamadı"), e);
            return false;
        }
    }
    return ok;
}

QStringList BakimYap(Connections& cons)
{
    QStringList failures;
    if (cons.companyCode().isEmpty())
        return {QStringLiteral("Veritabanı bakımı yapılamadı: açık bir firma yok. Bir firmaya giriş yapıp tekrar deneyin.")};
    // One file after another; a failed compaction leaves its file as it was and goes on.
    for (Conn c : {Conn::Company, Conn::TimeClock, Conn::Leave}) {
        QString why;
        if (cons.isOpen(c)) {
            if (!compactConnection(cons, c, &why))
                failures << why;
            continue;
        }
        // A file of the company whose connection is not open (it could not be opened again) is
        // compacted all the same, never passed over while the maintenance is said to be done.
        const QString path = companyFileOf(cons, c);
        if (path.isEmpty())
            continue;
        if (!compactDatabase(path, &why)) {
            failures << why;
            continue;
        }
        try {
            cons.open(c, path, OpenMode::MustExist);
        } catch (const DbError& e) {
            failures << failureMessage(QStringLiteral("Veritabanı bakımından sonra dosya açılamadı"), e);
        }
    }
    return failures;
}

void BakimYapClick(Connections& cons)
{
    const QStringList failures = BakimYap(cons);
    if (failures.isEmpty())
        prompter().info(QString::fromUtf8(kMsgBakimYapildi));
    else
        prompter().error(failures.join(QStringLiteral("\n\r")));
}

void DeleteADOTable(const QSqlDatabase& db, const QString& table)
{
    RowStore(db, table).removeWhere({});
}

namespace {

struct Step {
    Conn conn;
    const char* table;
};

// The tables emptied whole; the rows of other tables that carry a person (union members,
// private insurance, leave pay, wage runs) go too, while definitions (workplaces,
// departments, duties, unions, shifts) and the registry rows stay.
constexpr Step kAllRecords[] = {
    {Conn::Company, "pers"},          {Conn::Company, "cocuk"},
    {Conn::Company, "evraklar"},      {Conn::Company, "bordro"},
    {Conn::Company, "aypuantaj"},     {Conn::Company, "avans"},
    {Conn::TimeClock, "gelis_gidis_takip"},
    {Conn::Leave, "yillik_izin_takip"}, {Conn::Leave, "gunluk_izin_takip"},
    {Conn::Leave, "yillik_izin_kullanim"},
    {Conn::Company, "perscari"},      {Conn::Company, "saatpuantaj"},
    {Conn::Company, "bordroay"},
};

constexpr Step kPayrollRecords[] = {
    {Conn::Company, "bordro"},
    {Conn::Company, "aypuantaj"},
    {Conn::Company, "saatpuantaj"},
    {Conn::Company, "bordroay"},
};

constexpr const char* kSorTumKayitlar =
    "Bütün personel kayıtları silinecek. Bu işlem sonrası kayıtlara \n\rtekrar ulaşmanız mümkün "
    "olmayacaktır. Devam edilsinmi?";
constexpr const char* kUyariTumKayitlar =
    "DİKKAT!!! SON UYARI!!! \n\r\n\rTÜM KAYITLARI SİLMEK ÜZERESİNİZ!\n\r\n\rİŞLEMİ KESMEK İSTERMİSİNİZ?";
constexpr const char* kSorBordroPuantaj =
    "Bütün BORDRO/PUANTAJ kayıtları silinecek. Bu işlem sonrası kayıtlara \n\rtekrar ulaşmanız mümkün "
    "olmayacaktır. Devam edilsinmi?";
constexpr const char* kUyariBordroPuantaj =
    "DİKKAT!!! SON UYARI!!! \n\r\n\rTÜM BORDRO/PUANTAJ KAYITLARINI SİLMEK ÜZERESİNİZ!\n\r\n\rİŞLEMİ KESMEK "
    "İSTERMİSİNİZ?";

// The followers of each table, registered by the subsystems that post from its rows.
std::map<QString, std::map<QString, RowsFollower>>& followers()
{
    static std::map<QString, std::map<QString, RowsFollower>> f;
    return f;
}

// A file taking part in a bulk delete: the schema it is attached under (main for the first),
// its kind and the connection it is open on (none for a time-clock file of another year).
struct BulkFile {
    QString path;
    DbKind kind;
    std::optional<Conn> conn;
    QString schema;
};

bool tableIn(const QSqlDatabase& db, const QString& schema, const QString& table)
{
    return scalar(db, QStringLiteral("SELECT count(*) FROM %1.sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE")
                          .arg(quoteIdent(schema)),
                  {table})
               .toInt() > 0;
}

QStringList columnsIn(const QSqlDatabase& db, const QString& schema, const QString& table)
{
    QStringList out;
    QSqlQuery q = exec(db, QStringLiteral("PRAGMA %1.table_info(%2)").arg(quoteIdent(schema), quoteIdent(table)));
    while (q.next())
        out << q.value(1).toString();
    return out;
}

// The condition selecting the rows of a table that carry a person (a code or a number), from
// the person columns both declared and present in the file; empty when the table has none.
QString personCondition(const TableDef& t, const QStringList& present)
{
    QStringList tests;
    for (const QString& c : personCodeColumns())
        if (t.column(c) && present.contains(c, Qt::CaseInsensitive))
            tests << QStringLiteral("COALESCE(%1, '') <> ''").arg(quoteIdent(c));
    if (t.column(QStringLiteral("perno")) && present.contains(QStringLiteral("perno"), Qt::CaseInsensitive))
        tests << QStringLiteral("COALESCE(\"perno\", 0) <> 0");
    return tests.join(QStringLiteral(" OR "));
}

template <size_t N>
bool bulkDelete(Connections& cons, const char* question, const char* warning, const Step (&steps)[N],
                const TableCloser& closeTable, bool everyPersonRow, QStringList* maintenanceFailures,
                QStringList* removedPostings)
{
    if (prompter().yesNoCancel(QString::fromUtf8(question), Icon::Question) != Answer::Yes)
        return false;
    // The last warning asks whether to stop: only No goes on.
    if (prompter().yesNo(QString::fromUtf8(warning), Icon::Warning) != Answer::No)
        return false;

    // The files: those of the steps that are open and, when persons go, every year's
    // time-clock file beside the company file (a person's entries of another year would
    // otherwise pass to the next person given the same code).
    std::vector<BulkFile> files;
    const auto add = [&](const QString& path, DbKind kind, std::optional<Conn> conn) {
        const QString absolute = QFileInfo(path).absoluteFilePath();
        for (const BulkFile& f : files)
            if (f.path == absolute)
                return;
        files.push_back({absolute, kind, conn, {}});
    };
    // The company's leave and time-clock files take part even when their connection is not
    // open (one that could not be opened again after a maintenance, a damaged file): they are
    // read and a failure named, never passed over while the rest is said to be deleted.
    const auto pathOf = [&cons](Conn c) { return c == Conn::Company ? cons.filePath(c) : companyFileOf(cons, c); };
    for (const Step& s : steps)
        if (const QString path = pathOf(s.conn); !path.isEmpty())
            add(path, connectionKind(s.conn), s.conn);
    if (everyPersonRow && cons.isOpen(Conn::Company)) {
        if (const QString path = pathOf(Conn::Leave); !path.isEmpty())
            add(path, DbKind::Leave, Conn::Leave);
        if (const QString path = pathOf(Conn::TimeClock); !path.isEmpty())
            add(path, DbKind::TimeClock, Conn::TimeClock);
        for (const QString& clock : timeClockFilesBeside(cons.db(Conn::Company)))
            add(clock, DbKind::TimeClock, std::nullopt);
    }
    if (files.empty())
        return true;
    if (int(files.size()) - 1 > kMaxAttachedFiles)
        throw DbError(QStringLiteral("Kayıtlar silinemedi: firmanın takip dosyalarının sayısı bir işlemde silinebilecek "
                                     "sayıdan fazla. Hiçbir kayıt silinmedi."));

    // All files' deletes in one transaction of one connection with the other files attached:
    // SQLite commits attached files together, so a failure, even at the commit, leaves every
    // file as it was.
    const QSqlDatabase db = cons.db(*files.front().conn);
    // A failure names the file it came from (a damaged time-clock file, not the company file
    // the others are attached to).
    const BulkFile* current = nullptr;
    try {
        // Deleted rows are overwritten in the files themselves, not only left to the maintenance.
        const QVariant secureDelete = scalar(db, QStringLiteral("PRAGMA secure_delete"));
        exec(db, QStringLiteral("PRAGMA secure_delete = ON"));
        struct SecureDeleteBack {
            QSqlDatabase db;
            QVariant was;
            ~SecureDeleteBack()
            {
                try {
                    exec(db, QStringLiteral("PRAGMA secure_delete = %1").arg(was.toInt()));
                } catch (...) {
                }
            }
        } secureDeleteBack{db, secureDelete};
        files.front().schema = QStringLiteral("main");
        std::vector<std::unique_ptr<AttachedFile>> attached;
        for (size_t i = 0; i < files.size(); ++i) {
            current = &files[i];
            if (i > 0) {
                files[i].schema = QStringLiteral("ek%1").arg(i);
                attached.push_back(std::make_unique<AttachedFile>(db, files[i].path, files[i].schema));
            }
            // Each file is read before anything is deleted, so a damaged one is found and named.
            scalar(db, QStringLiteral("SELECT count(*) FROM %1.sqlite_master").arg(quoteIdent(files[i].schema)));
        }
        current = nullptr;
        const auto schemaOf = [&](Conn c) -> const BulkFile* {
            for (const BulkFile& f : files)
                if (f.conn == c)
                    return &f;
            return nullptr;
        };
        {
            Transaction tx(db);
            QStringList removedLines; // what the followers took out of the accounts
            QSet<QString> emptied; // "schema.table" of the steps
            for (const Step& s : steps) {
                const BulkFile* f = schemaOf(s.conn);
                if (!f)
                    continue;
                const QString table = QString::fromLatin1(s.table);
                const TableDef* def = SchemaRegistry::instance().find(f->kind, table);
                current = f;
                if (!def || !tableIn(db, f->schema, def->name))
                    continue;
                emptied.insert(f->schema + u'.' + def->name.toLower());
                if (closeTable)
                    closeTable(table);
                // What the rows posted elsewhere goes with them (the company file is the main one).
                if (f->kind == DbKind::Company && f->schema == QLatin1String("main"))
                    for (const auto& [name, follow] : followers()[def->name.toLower()])
                        removedLines << follow(db);
                exec(db, QStringLiteral("DELETE FROM %1.%2").arg(quoteIdent(f->schema), quoteIdent(def->name)));
            }
            // Every other row that carries a person, in every declared table of every file: no
            // later person given the same code or number inherits a payment, a membership, a
            // leave or a time-clock entry.
            if (everyPersonRow)
                for (const BulkFile& f : files)
                    for (const TableDef* t : SchemaRegistry::instance().tables(f.kind)) {
                        current = &f;
                        if (emptied.contains(f.schema + u'.' + t->name.toLower()) || !tableIn(db, f.schema, t->name))
                            continue;
                        const QString condition = personCondition(*t, columnsIn(db, f.schema, t->name));
                        if (condition.isEmpty())
                            continue;
                        if (closeTable && f.conn)
                            closeTable(t->name);
                        exec(db, QStringLiteral("DELETE FROM %1.%2 WHERE %3").arg(quoteIdent(f.schema), quoteIdent(t->name), condition));
                    }
            current = nullptr;
            tx.commit();
            if (removedPostings)
                *removedPostings = removedLines;
        }
        attached.clear();
    } catch (const DbError& e) {
        if (!current)
            throw;
        throw DbError(e.text(), e.driverText(), e.code(), current->path);
    }

    // The compaction leaves no free page behind; a failure is told (the rows are deleted and
    // overwritten all the same).
    const QStringList failures = BakimYap(cons);
    if (maintenanceFailures)
        *maintenanceFailures = failures;
    return true;
}

} // namespace

void setBulkDeleteFollower(const QString& table, const QString& name, RowsFollower follower)
{
    followers()[table.toLower()][name] = std::move(follower);
}

bool TumKayitlariSil(Connections& cons, const TableCloser& closeTable, QStringList* maintenanceFailures,
                     QStringList* removedPostings)
{
    // Every movement of the accounts goes too, the manual ones with them: "Tüm kayıtlar" says it.
    if (removedPostings)
        removedPostings->clear();
    return bulkDelete(cons, kSorTumKayitlar, kUyariTumKayitlar, kAllRecords, closeTable, true, maintenanceFailures, nullptr);
}

bool BordroPuantajSil(Connections& cons, const TableCloser& closeTable, QStringList* maintenanceFailures,
                      QStringList* removedPostings)
{
    return bulkDelete(cons, kSorBordroPuantaj, kUyariBordroPuantaj, kPayrollRecords, closeTable, false, maintenanceFailures,
                      removedPostings);
}

QString removedPostingsNote(const QStringList& lines)
{
    if (lines.isEmpty())
        return {};
    return QStringLiteral("Silinen kayıtlardan yapılmış şu cari hesap aktarımları da silindi:\n\r") + lines.join(QStringLiteral("\n\r"));
}

void tellBulkDeleteDone(const char* done, const QStringList& maintenanceFailures, const QStringList& removedPostings)
{
    QString text = QString::fromUtf8(done);
    if (const QString removed = removedPostingsNote(removedPostings); !removed.isEmpty())
        text += QStringLiteral("\n\r") + removed;
    if (maintenanceFailures.isEmpty())
        prompter().info(text);
    else
        prompter().warning(text + QStringLiteral("\n\r") + QString::fromUtf8(kMsgBulkDeleteNotCompacted)
                           + QStringLiteral("\n\r") + maintenanceFailures.join(QStringLiteral("\n\r")));
}

void tellBulkDeleteFailed(const DbError& e)
{
    prompter().error(failureMessage(QString::fromUtf8(kMsgBulkDeleteFailed), e));
}

namespace {
// A menu item's run: the delete, what the caller does once the rows are gone, the completion
// message; a failure of the delete is told naming its file.
void bulkDeleteClick(bool (*run)(Connections&, const TableCloser&, QStringList*, QStringList*), const char* done,
                     Connections& cons, const TableCloser& closeTable, const std::function<void()>& whenDeleted)
{
    QStringList failures;
    QStringList removedPostings;
    try {
        if (!run(cons, closeTable, &failures, &removedPostings))
            return;
    } catch (const DbError& e) {
        tellBulkDeleteFailed(e);
        return;
    }
    if (whenDeleted)
        whenDeleted();
    tellBulkDeleteDone(done, failures, removedPostings);
}
} // namespace

void TumKayitlariSilClick(Connections& cons, const TableCloser& closeTable, const std::function<void()>& whenDeleted)
{
    bulkDeleteClick(&TumKayitlariSil, kMsgTumKayitlarSilindi, cons, closeTable, whenDeleted);
}

void BordroPuantajSilClick(Connections& cons, const TableCloser& closeTable, const std::function<void()>& whenDeleted)
{
    bulkDeleteClick(&BordroPuantajSil, kMsgBordroPuantajSilindi, cons, closeTable, whenDeleted);
}

} // namespace velmora
