#include "common/maintenance.h"

#include "common/file_io.h"
#include "common/prompter.h"
#include "common/row_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <algorithm>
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

int tableCount(const QSqlDatabase& db)
{
    return scalar(db, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table'")).toInt();
}

} // namespace

bool compactDatabase(const QString& path)
{
    // The compacted copy is the file name with "x" appended; one left over from an earlier run
    // is not ours to remove, so it makes the compaction fail.
    const QString copy = path + u'x';
    if (!QFileInfo(path).isFile() || QFileInfo::exists(copy) || openElsewhere(path))
        return false;
    try {
        int tables = 0;
        // SQLite writes the copy by name: to the atomic writer's temporary file (the file name
        // with "x" appended), which replaces the original in one step once it is checked.
        StagedFile staged(path, copy);
        if (!staged.isValid())
            return false;
        {
            ScopedDatabase from(path);
            tables = tableCount(from.db());
            exec(from.db(), QStringLiteral("VACUUM INTO ?"), {QFile::decodeName(staged.libraryPath())});
        }
        {
            ScopedDatabase check(copy);
            if (scalar(check.db(), QStringLiteral("PRAGMA integrity_check")).toString() != QStringLiteral("ok") ||
                tableCount(check.db()) != tables)
                throw DbError(QStringLiteral("Sıkıştırılan kopya doğrulanamadı."));
        }
        // The file is never missing, never half written; on failure `staged` removes the copy.
        return staged.commit();
    } catch (const std::exception&) {
        return false;
    }
}

bool compactConnection(Connections& cons, Conn c)
{
    const QString path = databasePath(cons.db(c));
    if (path.isEmpty())
        return false;
    const bool wasOpen = cons.isOpen(c);
    cons.close(c);
    const bool ok = compactDatabase(path);
    if (wasOpen)
        cons.open(c, path, OpenMode::MustExist);
    return ok;
}

void BakimYap(Connections& cons)
{
    if (cons.companyCode().isEmpty())
        return;
    // One file after another; a failed compaction leaves its file as it was and goes on.
    for (Conn c : {Conn::Company, Conn::TimeClock, Conn::Leave})
        compactConnection(cons, c);
}

void BakimYapClick(Connections& cons)
{
    BakimYap(cons);
    prompter().info(QString::fromUtf8(kMsgBakimYapildi));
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

// Everything a person left behind; definitions (workplaces, departments, duties, unions,
// wage and leave-pay lists, shifts) and the registry rows stay.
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

template <size_t N>
bool bulkDelete(Connections& cons, const char* question, const char* warning, const Step (&steps)[N],
                const TableCloser& closeTable)
{
    if (prompter().yesNoCancel(QString::fromUtf8(question), Icon::Question) != Answer::Yes)
        return false;
    // The last warning asks whether to stop: only No goes on.
    if (prompter().yesNo(QString::fromUtf8(warning), Icon::Warning) != Answer::No)
        return false;

    // All files' deletes in one transaction of one connection with the other files attached:
    // SQLite commits attached files together, so a failure, even at the commit, leaves every
    // file as it was.
    std::vector<Conn> files;
    for (const Step& s : steps)
        if (cons.isOpen(s.conn) && std::find(files.begin(), files.end(), s.conn) == files.end())
            files.push_back(s.conn);
    if (files.empty())
        return true;
    const QSqlDatabase db = cons.db(files.front());
    std::map<Conn, QString> schema{{files.front(), QStringLiteral("main")}};
    const auto detachAll = [&] {
        for (const auto& [c, name] : schema)
            if (c != files.front())
                exec(db, QStringLiteral("DETACH DATABASE %1").arg(name));
    };
    try {
        for (size_t i = 1; i < files.size(); ++i) {
            const QString name = QStringLiteral("ek%1").arg(i);
            exec(db, QStringLiteral("ATTACH DATABASE ? AS %1").arg(name), {databasePath(cons.db(files[i]))});
            schema[files[i]] = name;
        }
        Transaction tx(db);
        for (const Step& s : steps) {
            if (!schema.count(s.conn))
                continue;
            const QSqlDatabase file = cons.db(s.conn);
            const QString table = QString::fromLatin1(s.table);
            const auto kind = databaseKind(file);
            if (!kind || !SchemaRegistry::instance().find(*kind, table) ||
                !presentTables(file).contains(table, Qt::CaseInsensitive))
                continue;
            if (closeTable)
                closeTable(table);
            exec(db, QStringLiteral("DELETE FROM %1.%2").arg(schema[s.conn], tableName(file, table)));
        }
        tx.commit();
    } catch (...) {
        detachAll();
        throw;
    }
    detachAll();

    BakimYap(cons);
    return true;
}

} // namespace

bool TumKayitlariSil(Connections& cons, const TableCloser& closeTable)
{
    return bulkDelete(cons, kSorTumKayitlar, kUyariTumKayitlar, kAllRecords, closeTable);
}

bool BordroPuantajSil(Connections& cons, const TableCloser& closeTable)
{
    return bulkDelete(cons, kSorBordroPuantaj, kUyariBordroPuantaj, kPayrollRecords, closeTable);
}

void TumKayitlariSilClick(Connections& cons, const TableCloser& closeTable)
{
    if (TumKayitlariSil(cons, closeTable))
        prompter().info(QString::fromUtf8(kMsgTumKayitlarSilindi));
}

void BordroPuantajSilClick(Connections& cons, const TableCloser& closeTable)
{
    if (BordroPuantajSil(cons, closeTable))
        prompter().info(QString::fromUtf8(kMsgBordroPuantajSilindi));
}

} // namespace velmora
