#include "shell/backup.h"

#include "common/company_code.h"
#include "common/connections.h"
#include "common/database.h"
#include "common/failure_text.h"
#include "common/file_io.h"
#include "common/file_swap.h"
#include "common/ini_file.h"
#include "common/maintenance.h"
#include "common/paths.h"
#include "common/prompter.h"
#include "common/secrets.h"
#include "common/zip_archive.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace velmora::shell::backup {

namespace {
const QString kSecOne = QStringLiteral("TekYedekler");
const QString kSecAll = QStringLiteral("TumYedekler");
const QString kSecAuto = QStringLiteral("OtoYedekler");
const QString kGenel = QStringLiteral("Genel.db");
// Every entry of a folder, whatever it is.
constexpr QDir::Filters kEveryEntry = QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot;

QString stamp(const QDate& d) { return d.toString(QStringLiteral("yyyy_MM_dd")); }

// Staging lies under the data root, on the same file system as Data and AnaData, so the
// proven files are put in place by renames.
// When it cannot be made, *error is the failure of `what`, naming the data root and why.
std::unique_ptr<StagingFolder> newStaging(const QString& what, QString* error)
{
    auto dir = std::make_unique<StagingFolder>(Paths::dataRoot());
    if (dir->isValid())
        return dir;
    const QStorageInfo disk(Paths::dataRoot());
    FailureCause cause = FailureCause::Other;
    if (disk.isValid() && disk.bytesAvailable() < 64 * 1024)
        cause = FailureCause::DiskFull;
    else if (disk.isReadOnly() || !QFileInfo(Paths::dataRoot()).isWritable())
        cause = FailureCause::ReadOnly;
    *error = failureMessage(what + QStringLiteral(": geçici klasör oluşturulamadı"), Paths::dataRoot(), cause,
                            dir->errorString());
    return nullptr;
}

// A journal SQLite left beside a live file (a program killed during a write) would be played
// into the restored file that takes its place; it is rolled back into the old file first.
QString settleLiveJournals(const QList<FileReplacement>& swaps)
{
    for (const FileReplacement& s : swaps) {
        const QString journal = s.target + QStringLiteral("-journal");
        if (!QFileInfo::exists(journal))
            continue;
        databaseIntact(s.target);
        if (QFileInfo::exists(journal) && QFileInfo(journal).size() > 0)
            return QStringLiteral("Yarım kalmış bir yazmanın kaydı geri alınamadı: %1")
                .arg(QDir::toNativeSeparators(journal));
        QFile::remove(journal);
    }
    return {};
}

// A live file another program (a second instance) has open is not replaced: it would go on
// writing into the replaced file, its work lost.
QString openInAnotherProgram(const QList<FileReplacement>& swaps)
{
    for (const FileReplacement& s : swaps)
        if (openByAnotherProgram(s.target))
            return failureMessage(QStringLiteral("Geri yükleme yapılamadı"), s.target, FailureCause::Busy,
                                  kOpenInAnotherProgram);
    return {};
}

// `StrToDigits`: the digits of a text as a number (none: 0).
int digitsOf(const QString& text)
{
    QString digits;
    for (const QChar c : text)
        if (c.isDigit() && c.unicode() < 128)
            digits += c;
    return digits.left(9).toInt();
}

// Why an archive could not be read, naming it; the data root when extracting into it failed.
QString readingError(const archive::ReadResult& r, const QString& archivePath)
{
    const QString shown = QDir::toNativeSeparators(archivePath);
    switch (r.status) {
    case archive::ReadStatus::Missing: return QStringLiteral("Yedek dosyası bulunamadı: %1").arg(shown);
    case archive::ReadStatus::Damaged:
        return QStringLiteral("Yedek dosyası bozuk: %1. Başka bir yedek seçin.").arg(shown)
               + (r.detail.isEmpty() ? QString() : QStringLiteral("\n") + r.detail);
    case archive::ReadStatus::WrongPassword: return QStringLiteral("Yedek dosyasının şifresi uymuyor: %1").arg(shown);
    case archive::ReadStatus::Refused:
        return QStringLiteral("Yedek dosyasında (%1) beklenmeyen bir dosya var: %2").arg(shown, r.detail);
    case archive::ReadStatus::NoSpace:
        return failureMessage(QStringLiteral("Yedek dosyası (%1) açılamadı").arg(shown), Paths::dataRoot(),
                              FailureCause::DiskFull);
    case archive::ReadStatus::WriteFailed:
    {
        // The staging copy is the program's own: the user is told about the data root's disk.
        const QStorageInfo disk(Paths::dataRoot());
        const bool full = disk.isValid() && disk.bytesAvailable() < 64 * 1024;
        return failureMessage(QStringLiteral("Yedek dosyası (%1) açılamadı").arg(shown), Paths::dataRoot(),
                              full ? FailureCause::DiskFull : FailureCause::Other);
    }
    case archive::ReadStatus::Ok: break;
    }
    return {};
}

// Every extracted database must open and pass the integrity check.
QString checkDatabases(const QString& folder, const QStringList& files)
{
    for (const QString& f : files)
        if (!databaseIntact(QDir(folder).filePath(f)))
            return QStringLiteral("Yedekteki veritabanı bozuk: %1").arg(f);
    return {};
}

// The kind of file a name of an archive stands for: the shared registry, or a company's
// database, leave database or time-clock database.
DbKind kindOfEntry(const QString& name)
{
    if (name == kGenel)
        return DbKind::Genel;
    const QString code = companyOfEntry(name);
    if (name == code + QStringLiteral(".db"))
        return DbKind::Company;
    if (name == QStringLiteral("PTakip") + code + QStringLiteral(".db"))
        return DbKind::Leave;
    return DbKind::TimeClock;
}

// Every file must open as this program's own file of its kind and of a version it reads, as
// the login opens it (the database layer's open refuses another program's file, a file a newer
// version wrote and a file whose tables are not of the kind). `shown` names the file in the
// message (the archive's name of it, or the live file).
QString refusedByTheProgram(const QString& path, const QString& entry, const QString& shown)
{
    try {
        ScopedDatabase db(path, kindOfEntry(entry), OpenMode::MustExist);
    } catch (const DbError& e) {
        QString why = e.text();
        why.replace(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()), shown);
        why.replace(QDir::toNativeSeparators(path), shown);
        // The open's own advice (put the right file in place, restore a backup) is not for a restore.
        if (const qsizetype cut = why.indexOf(QStringLiteral(" Dosya açılmadı")); cut > 0)
            why.truncate(cut);
        return why;
    }
    return {};
}

QString notThisProgramsFiles(const QString& folder, const QStringList& files)
{
    for (const QString& f : files)
        if (const QString why = refusedByTheProgram(QDir(folder).filePath(f), f, f); !why.isEmpty())
            return QStringLiteral("Yedekteki %1 dosyası geri yüklenemez: %2").arg(f, why);
    return {};
}

// The live files of the companies the archive's files belong to that the archive does not
// hold: a restore would leave them as they are, beside files of another day.
QStringList filesThatWouldStay(const QStringList& archived)
{
    QStringList codes;
    for (const QString& f : archived)
        if (const QString code = companyOfEntry(f); !code.isEmpty() && !codes.contains(code))
            codes << code;
    QStringList out;
    for (const QString& code : std::as_const(codes))
        for (const QString& live : companyFiles(code))
            if (!archived.contains(QFileInfo(live).fileName()))
                out << live;
    return out;
}

std::function<void()>& afterRestoreSwap()
{
    static std::function<void()> hook;
    return hook;
}

// The files are put in place with the working ones kept aside under this name until the
// restored ones open (a name the start-up's clean-up of set-aside copies leaves alone, so the
// old data stay even when the program ends in between; recoverAtStart settles them).
QString keptAsideName(const QString& target) { return target + QStringLiteral(".geri-yukleme-oncesi"); }

// The list of the files a restore puts in place, beside its journal.
QString restoreListPath() { return Paths::data(QStringLiteral(".geri-yukleme-dosyalari")); }

// The swap of a restore: the working files kept aside, the restored ones in, then each opened as
// the login opens it; one that does not open puts every working file back.
bool swapAndOpen(const QList<FileReplacement>& swaps, QString* error)
{
    QList<FileReplacement> keep;
    for (const FileReplacement& s : swaps)
        if (QFileInfo::exists(s.target))
            keep.append({s.target, keptAsideName(s.target)});
    // Every file the restore puts in place, those that had no working file too, so that a start
    // after a kill names them all; gone once the restore ends either way.
    // Each line: "+" for a file that had a working file (kept aside), "-" for one that had none.
    QStringList targets;
    for (const FileReplacement& s : swaps)
        targets << QString(QFileInfo::exists(s.target) ? QLatin1Char('+') : QLatin1Char('-')) + QFileInfo(s.target).absoluteFilePath();
    writeFileAtomically(restoreListPath(), targets.join(u'\n').toUtf8());
    struct ListGoes {
        ~ListGoes() { QFile::remove(restoreListPath()); }
    } listGoes;
    if (!swapFiles(swaps, error, keep, restoreJournalPath()))
        return false;
    if (afterRestoreSwap())
        afterRestoreSwap()();
    QString refused;
    for (const FileReplacement& s : swaps)
        if (refused.isEmpty())
            if (const QString why = refusedByTheProgram(s.target, QFileInfo(s.target).fileName(),
                                                        QDir::toNativeSeparators(s.target));
                !why.isEmpty())
                refused = QStringLiteral("Geri yüklenen dosya açılamadı: %1").arg(why);
    if (refused.isEmpty()) {
        for (const FileReplacement& k : std::as_const(keep))
            QFile::remove(k.target);
        return true;
    }
    // Back as before: the working files in again, the restored ones that had none removed.
    QList<FileReplacement> back;
    for (const FileReplacement& k : std::as_const(keep))
        back.append({k.target, k.newFile});
    QString why;
    if (!back.isEmpty() && !swapFiles(back, &why)) {
        QStringList kept;
        for (const FileReplacement& k : std::as_const(keep))
            kept << QDir::toNativeSeparators(k.target);
        *error = refused + QStringLiteral("\n\rÇalışılan dosyalar yerine geri konamadı (%1); şu adlarla duruyorlar: %2")
                               .arg(why, kept.join(QStringLiteral(", ")));
        return false;
    }
    for (const FileReplacement& s : swaps)
        if (std::none_of(keep.cbegin(), keep.cend(), [&](const FileReplacement& k) { return k.newFile == s.target; }))
            QFile::remove(s.target);
    *error = refused + QStringLiteral("\n\rÇalışılan dosyalar yerlerinde bırakıldı.");
    return false;
}

void closeCompanyConnections()
{
    for (Conn c : {Conn::Company, Conn::TimeClock, Conn::Leave, Conn::OtherCompany, Conn::OtherCompanyLeave})
        connections().close(c);
}
} // namespace

QString oneCompanyName(const QString& code, const QDate& day) { return code + u'_' + stamp(day) + QStringLiteral(".ydk"); }
QString allCompaniesName(const QDate& day) { return QStringLiteral("TenbulTumu_") + stamp(day) + QStringLiteral(".zip"); }
QString periodicName(const QDate& day) { return QStringLiteral("TenbulPersonel_") + stamp(day) + QStringLiteral(".zip"); }
QString genPart(const QString& archive) { return archive + QStringLiteral("Gen"); }
QString dailySlotPath(int slot) { return Paths::data(QStringLiteral("Yedek/OtoYedek%1.zip").arg(slot)); }
QString backupFolder() { return Paths::data(QStringLiteral("Yedek/")); }

QString archiveRefusal(const QString& archivePath, bool withGen)
{
    QStringList paths{archivePath};
    if (withGen)
        paths << genPart(archivePath);
    for (const QString& p : std::as_const(paths)) {
        archive::ReadResult r;
        if (!QFileInfo(p).isFile())
            r.status = archive::ReadStatus::Missing;
        else if (archive::entryNames(p).isEmpty())
            r.status = archive::ReadStatus::Damaged;
        else
            continue;
        return readingError(r, p);
    }
    return {};
}

QString archiveCompany(const QString& archive)
{
    for (const QString& f : archive::entryNames(archive))
        if (const QString code = companyOfEntry(f); !code.isEmpty() && f == code + QStringLiteral(".db"))
            return code;
    return {};
}

QString restoreQuestion(const QString& code, const QString& name)
{
    if (code.isEmpty())
        return kMsgRestoreQuestion;
    const QString company = name.trimmed().isEmpty() ? u'"' + code + u'"' : u'"' + code + QStringLiteral("\" ") + name.trimmed();
    return QStringLiteral("Yedekten geri yüklenecek firma: ") + company + QStringLiteral("\n\r\n\r") + kMsgRestoreQuestion;
}

QString companyOfEntry(const QString& name)
{
    static const QRegularExpression re(QStringLiteral("^(PTakip|GTakip)?([A-Za-z0-9]+)\\.db$"));
    const QRegularExpressionMatch m = re.match(name);
    if (!m.hasMatch())
        return {};
    QString code = m.captured(2);
    const QString prefix = m.captured(1);
    if (prefix == QLatin1String("GTakip")) {
        if (code.size() < 5 || !code.right(4).front().isDigit())
            return {};
        for (const QChar c : code.right(4))
            if (!c.isDigit())
                return {};
        code.chop(4);
    }
    if (!isWellFormedCompanyCode(code) || code.startsWith(QLatin1String("PTakip")) || code.startsWith(QLatin1String("GTakip")))
        return {};
    return code;
}

QStringList companyFiles(const QString& code)
{
    QStringList out;
    if (!isWellFormedCompanyCode(code))
        return out;
    const QDir data(Paths::data(QStringLiteral("Data")));
    // Whatever lies under a file's name (a folder, a link, an empty file) is listed, so that a
    // backup tells why it cannot take it instead of leaving it out without a word.
    for (const QString& f : {companyDbPath(code), leaveDbPath(code)})
        if (QFileInfo::exists(f) || QFileInfo(f).isSymLink())
            out << f;
    for (const QString& f : data.entryList({QStringLiteral("GTakip") + code + QStringLiteral("????.db")}, kEveryEntry, QDir::Name))
        if (companyOfEntry(f) == code)
            out << data.filePath(f);
    return out;
}

QStringList allDataFiles()
{
    QStringList out;
    const QDir data(Paths::data(QStringLiteral("Data")));
    for (const QString& f : data.entryList({QStringLiteral("*.db")}, kEveryEntry, QDir::Name))
        if (!companyOfEntry(f).isEmpty())
            out << data.filePath(f);
    return out;
}

// ---- settings ----
QString settingsPath() { return Paths::data(QStringLiteral("Yedekler.dan")); }

Settings readSettings() { return readSettings(IniFile(settingsPath())); }

Settings readSettings(const IniFile& ini)
{
    Settings s;
    s.lastOne = ini.readString(kSecOne, QStringLiteral("SonTekYedek"));
    s.lastAll = ini.readString(kSecAll, QStringLiteral("SonTumYedek"));
    s.autoFolder = ini.readString(kSecAuto, QStringLiteral("SonOtoYedek"), backupFolder());
    s.days = ini.readString(kSecAuto, QStringLiteral("YedekGun"), QStringLiteral("1"));
    s.periodic = ini.readString(kSecAuto, QStringLiteral("YedekAl")) == QLatin1String("1");
    s.showPassive = ini.readString(kSecAuto, QStringLiteral("Pasifler")) != QLatin1String("2");
    s.daily = ini.readString(kSecAuto, QStringLiteral("OtoGunluk")) == QLatin1String("1");
    const int d = digitsOf(ini.readString(kSecAuto, QStringLiteral("TarihOtoGun")));
    const int m = digitsOf(ini.readString(kSecAuto, QStringLiteral("TarihOtoAy")));
    const int y = digitsOf(ini.readString(kSecAuto, QStringLiteral("TarihOtoYil")));
    if (d >= 1 && d <= 31 && m >= 1 && m <= 12 && y >= 1971 && y <= 2049 && QDate(y, m, d).isValid())
        s.lastPeriodic = QDate(y, m, d);
    return s;
}

bool savePanelSettings(const Settings& s, QString* error)
{
    IniFile ini(settingsPath());
    ini.writeString(kSecAuto, QStringLiteral("SonOtoYedek"), s.autoFolder);
    ini.writeString(kSecAuto, QStringLiteral("YedekGun"), s.days);
    ini.writeString(kSecAuto, QStringLiteral("YedekAl"), s.periodic ? QStringLiteral("1") : QStringLiteral("2"));
    ini.writeString(kSecAuto, QStringLiteral("Pasifler"), s.showPassive ? QStringLiteral("1") : QStringLiteral("2"));
    ini.writeString(kSecAuto, QStringLiteral("OtoGunluk"), s.daily ? QStringLiteral("1") : QStringLiteral("2"));
    return ini.save(error);
}

bool savePanelSettings(IniFile& file, const Settings& loaded, const Settings& s, QString* error,
                       const std::function<QString(const QString& key)>& caption)
{
    const auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("2"); };
    const auto put = [&file](bool changed, const char* key, const QString& value) {
        if (changed)
            file.writeString(kSecAuto, QString::fromLatin1(key), value);
    };
    put(s.autoFolder != loaded.autoFolder, "SonOtoYedek", s.autoFolder);
    put(s.days != loaded.days, "YedekGun", s.days);
    put(s.periodic != loaded.periodic, "YedekAl", flag(s.periodic));
    put(s.showPassive != loaded.showPassive, "Pasifler", flag(s.showPassive));
    put(s.daily != loaded.daily, "OtoGunluk", flag(s.daily));
    file.setCaptions([caption](const QString&, const QString& key) { return caption ? caption(key) : key; });
    return file.save(error);
}

bool saveDailyFlag(bool on, QString* error)
{
    IniFile ini(settingsPath());
    ini.writeString(kSecAuto, QStringLiteral("OtoGunluk"), on ? QStringLiteral("1") : QStringLiteral("2"));
    return ini.save(error);
}

bool saveLastFolder(const QString& key, const QString& folder, QString* error)
{
    IniFile ini(settingsPath());
    ini.writeString(key == QLatin1String("SonTekYedek") ? kSecOne : kSecAll, key, folder);
    // The folder is named as the clerk chose it: the folder of the backup just taken.
    ini.setCaptions([](const QString&, const QString& k) {
        return k == u"SonTekYedek" ? QStringLiteral("Tek firma yedeğinin klasörü") : QStringLiteral("Tüm firmalar yedeğinin klasörü");
    });
    return ini.save(error);
}

bool savePeriodicDate(const QDate& day, QString* error)
{
    IniFile ini(settingsPath());
    ini.writeInteger(kSecAuto, QStringLiteral("TarihOtoGun"), day.day());
    ini.writeInteger(kSecAuto, QStringLiteral("TarihOtoAy"), day.month());
    ini.writeInteger(kSecAuto, QStringLiteral("TarihOtoYil"), day.year());
    return ini.save(error);
}

int intervalDays(const QString& text) { return digitsOf(text); }

bool periodicDue(const Settings& s, const QDate& today)
{
    // A last date after today (the clock was set back, or was wrong then) says nothing of when
    // the last backup was taken: it is due, never stopped until that day comes round again.
    return s.periodic && (s.lastPeriodic > today || s.lastPeriodic.addDays(intervalDays(s.days)) <= today);
}

QString dailyStatePath() { return Paths::data(QStringLiteral("Yedek.ini")); }

DailyState readDailyState()
{
    IniFile ini(dailyStatePath());
    if (!ini.existed()) {
        ini.writeInteger(QStringLiteral("Tarih"), QStringLiteral("gun"), 1);
        ini.writeInteger(QStringLiteral("Tarih"), QStringLiteral("ay"), 1);
        ini.writeInteger(QStringLiteral("Tarih"), QStringLiteral("yil"), 2016);
        ini.writeInteger(QStringLiteral("Kacta"), QStringLiteral("kac"), 1);
        ini.save();
    }
    DailyState st;
    st.last = QDate(ini.readInteger(QStringLiteral("Tarih"), QStringLiteral("yil"), 2016),
                    ini.readInteger(QStringLiteral("Tarih"), QStringLiteral("ay"), 1),
                    ini.readInteger(QStringLiteral("Tarih"), QStringLiteral("gun"), 1));
    st.slot = ini.readInteger(QStringLiteral("Kacta"), QStringLiteral("kac"), 1);
    return st;
}

int nextSlot(int slot) { return slot >= 5 || slot < 1 ? 1 : slot + 1; }

QString storedPassword()
{
    const QString stored = IniFile(settingsPath()).readString(kSecOne, QStringLiteral("Sifre"));
    return decryptSecret(stored).value_or(QString());
}

bool storePassword(const QString& password, QString* error)
{
    IniFile ini(settingsPath());
    try {
        ini.writeString(kSecOne, QStringLiteral("Sifre"), encryptSecret(password));
    } catch (const SecretError&) {
        if (error)
            *error = QStringLiteral("Şifre saklanamadı.");
        return false;
    }
    return ini.save(error);
}

// ---- writing ----
QString backupFailedText(const Outcome& out)
{
    QStringList earlier;
    for (const QString& t : out.targets)
        if (QFileInfo(t).isFile())
            earlier << QDir::toNativeSeparators(t);
    QString text = kMsgBackupFailed;
    if (!earlier.isEmpty())
        text += QStringLiteral(" Önceki yedek olduğu gibi duruyor: %1.").arg(earlier.join(QStringLiteral(", ")));
    else if (!out.targets.isEmpty())
        text += QStringLiteral(" Yedek dosyası oluşturulmadı; bu adla önceden alınmış bir yedek de yok.");
    return out.error.isEmpty() ? text : text + QStringLiteral("\n\r") + out.error;
}

QString backupDateNotKeptText(const Outcome& out)
{
    QStringList written;
    for (const QString& t : out.written)
        written << QDir::toNativeSeparators(t);
    QString text = QStringLiteral("Yedek alındı: %1.\n\r"
                                  "Ancak yedeğin tarihi %2 dosyasına yazılamadı; program yedeğin alındığını "
                                  "bilmediğinden bir sonraki kapanışta yedeği yeniden alacak.")
                       .arg(written.join(QStringLiteral(", ")), QDir::toNativeSeparators(out.unkept));
    return out.error.isEmpty() ? text : text + QStringLiteral("\n\r") + out.error;
}

QString backupOutcomeText(const Outcome& out)
{
    return out.written.isEmpty() ? backupFailedText(out) : backupDateNotKeptText(out);
}

Outcome writeDatabases(const QString& target, const QStringList& files, const QString& password, const Progress& progress)
{
    Outcome out;
    out.targets = {target};
    if (files.isEmpty()) {
        out.error = QStringLiteral("Yedeklenecek firma dosyası bulunamadı.");
        return out;
    }
    const auto staging = newStaging(QStringLiteral("Yedek alınamadı"), &out.error);
    if (!staging)
        return out;
    QList<archive::Entry> entries;
    for (const QString& f : files)
        entries.append({QFileInfo(f).fileName(), staging->filePath(QFileInfo(f).fileName())});
    // The copies are independent files: a few at once.
    std::atomic<int> next{0};
    std::atomic<bool> failed{false};
    QString firstError;
    std::mutex errorLock;
    const auto work = [&] {
        for (int i = next++; i < files.size() && !failed; i = next++) {
            QString error;
            if (!snapshotDatabase(files[i], entries[i].source, &error)) {
                const std::lock_guard<std::mutex> lock(errorLock);
                if (!failed.exchange(true))
                    firstError = error;
            }
        }
    };
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < std::clamp(std::thread::hardware_concurrency(), 1u, 4u); ++t)
        threads.emplace_back(work);
    for (auto& t : threads)
        t.join();
    if (failed) {
        out.error = firstError;
        return out;
    }
    const int done = static_cast<int>(files.size());
    if (progress)
        progress(done, done + 1);
    if (!archive::writeArchive(target, entries, password, &out.error))
        return out;
    if (progress)
        progress(done + 1, done + 1);
    out.ok = true;
    return out;
}

Outcome writeAllCompanies(const QString& target, const Progress& progress)
{
    const QString fresh = target + QStringLiteral(".yeni");
    const QString freshGen = genPart(target) + QStringLiteral(".yeni");
    Outcome out = writeDatabases(fresh, allDataFiles(), {}, progress);
    if (out.ok)
        out = writeDatabases(freshGen, {sharedDbPath(DbKind::Genel)});
    if (out.ok && !swapFiles({{fresh, target}, {freshGen, genPart(target)}}, &out.error))
        out.ok = false;
    QFile::remove(fresh);
    QFile::remove(freshGen);
    out.targets = {target, genPart(target)};
    return out;
}

Outcome periodicBackup(const Settings& s, const QDate& today)
{
    Outcome out;
    if (s.autoFolder.isEmpty() || !QFileInfo(s.autoFolder).isDir()) {
        out.error = kMsgAutoFolderMissing;
        return out;
    }
    if (allDataFiles().isEmpty())
        return {true, {}, {}, {}, {}};
    QString folder = s.autoFolder;
    if (!folder.endsWith(u'/'))
        folder += u'/';
    out = writeAllCompanies(folder + periodicName(today));
    if (QString why; out.ok && !savePeriodicDate(today, &why)) {
        out.ok = false;
        out.written = out.targets; // the archives are written; their date is not
        out.unkept = settingsPath();
        out.error = why;
    }
    return out;
}

Outcome dailyBackup(const QDate& today, bool* written)
{
    if (written)
        *written = false;
    const DailyState st = readDailyState();
    // Nothing to keep yet (no company): nothing is written and the day is not used up.
    if (st.last == today || allDataFiles().isEmpty())
        return {true, {}, {}, {}, {}};
    const int slot = nextSlot(st.slot);
    Outcome out = writeDatabases(dailySlotPath(slot), allDataFiles());
    if (!out.ok)
        return out; // the slot keeps its earlier archive and the date stays, so the next close tries again
    IniFile ini(dailyStatePath());
    ini.writeInteger(QStringLiteral("Tarih"), QStringLiteral("gun"), today.day());
    ini.writeInteger(QStringLiteral("Tarih"), QStringLiteral("ay"), today.month());
    ini.writeInteger(QStringLiteral("Tarih"), QStringLiteral("yil"), today.year());
    ini.writeInteger(QStringLiteral("Kacta"), QStringLiteral("kac"), slot);
    if (QString why; !ini.save(&why)) {
        // The slot's archive is written; the day and the slot are not kept.
        out.ok = false;
        out.written = out.targets;
        out.unkept = dailyStatePath();
        out.error = why;
        return out;
    }
    if (written)
        *written = true;
    return out;
}

// ---- restoring ----
namespace {
QString shownLines(const QStringList& files)
{
    QStringList shown;
    for (const QString& f : files)
        shown << QDir::toNativeSeparators(f);
    return shown.join(QStringLiteral("\n\r"));
}

QString shownList(const QStringList& files)
{
    QStringList shown;
    for (const QString& f : files)
        shown << QDir::toNativeSeparators(f);
    return shown.join(QStringLiteral(", "));
}
} // namespace

QString restoreJournalPath() { return Paths::data(QStringLiteral(".geri-yukleme")); }

namespace {
// What undoing a restore cut short did to the files, as the clerk and the log are told it.
QString rolledBackFiles(const SwapRecovery& r)
{
    QStringList what;
    if (!r.restored.isEmpty())
        what << QStringLiteral("şu dosyalar geri yüklemeden önceki halinde: %1").arg(shownList(r.restored));
    if (!r.removed.isEmpty())
        what << QStringLiteral("geri yüklemenin eklediği dosyalar kaldırıldı: %1").arg(shownList(r.removed));
    if (what.isEmpty())
        what << QStringLiteral("hiçbir dosya değiştirilmemişti");
    return what.join(QStringLiteral("; "));
}
} // namespace

QString undoneRestoreNotice(const SwapRecovery& r)
{
    if (!r.rolledBack && r.failed.isEmpty())
        return {};
    if (!r.failed.isEmpty())
        return QStringLiteral("Önceki çalışmada yarıda kesilen yedekten geri yükleme geri alınamadı; şu dosyalar eski "
                              "yerlerine konamadı: %1. Programı kapatıp yeniden açın; sorun sürerse yedekten geri "
                              "yüklemeyi yeniden yapın.")
            .arg(shownList(r.failed));
    return QStringLiteral("Önceki çalışmada yarıda kesilen yedekten geri yükleme geri alındı; %1. Veriler geri "
                          "yüklemeden önceki haliyle duruyor; isterseniz yedekten geri yüklemeyi yeniden yapın.")
        .arg(rolledBackFiles(r));
}

QStringList recoverAtStart(QString* clerkNotice)
{
    QStringList done;
    QStringList told;
    const SwapRecovery r = recoverSwap(restoreJournalPath());
    if (r.rolledBack)
        done << QStringLiteral("Yarım kalan geri yükleme geri alındı; %1").arg(rolledBackFiles(r));
    for (const QString& f : r.failed)
        done << QStringLiteral("Yarım kalan geri yüklemeden bir dosya yerine konamadı: %1").arg(f);
    if (const QString undone = undoneRestoreNotice(r); !undone.isEmpty())
        told << undone;
    if (r.refused) {
        done << journalRefusedText(restoreJournalPath());
        prompter().error(done.last());
    }
    const auto tell = [&] {
        if (clerkNotice)
            *clerkNotice = told.join(QStringLiteral("\n\r"));
    };
    if (r.busy || r.refused || !r.failed.isEmpty()) {
        tell();
        return done; // the set-aside files are still needed
    }
    // A restore killed once its files were in place: the restored files stay (the archive was
    // checked before they were put there); what it kept aside of the old ones goes.
    QStringList completed;
    QStringList putBack;
    // Set-aside files of a finished swap whose removal was cut short: the live file is there.
    for (const char* sub : {"Data", "AnaData"}) {
        const QDir dir(Paths::data(QString::fromLatin1(sub)));
        for (const QString& name : dir.entryList({QStringLiteral("*.eski-*")}, QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
            const QString live = dir.filePath(name.left(name.lastIndexOf(QStringLiteral(".eski-"))));
            if (QFileInfo(live).isFile() && QFile::remove(dir.filePath(name))) {
                done << QStringLiteral("Eski kopya silindi: %1").arg(name);
                // In Data only restores swap files; in AnaData the registry is a restore's too.
                if (QLatin1String(sub) == QLatin1String("Data") || QFileInfo(live).fileName() == QLatin1String("Genel.db"))
                    completed << live;
            }
        }
    }
    // Working files a restore kept aside while it opened the restored ones, when the program
    // ended in between: the restored file that opens stays, one that does not gets its old file back.
    for (const char* sub : {"Data", "AnaData"}) {
        const QDir dir(Paths::data(QString::fromLatin1(sub)));
        const QString suffix = keptAsideName(QString());
        for (const QString& name : dir.entryList({QStringLiteral("*") + suffix}, QDir::Files | QDir::NoSymLinks)) {
            const QString live = dir.filePath(name.chopped(suffix.size()));
            const QString kept = dir.filePath(name);
            if (QFileInfo(live).isFile() && refusedByTheProgram(live, QFileInfo(live).fileName(), live).isEmpty()) {
                if (QFile::remove(kept)) {
                    done << QStringLiteral("Geri yüklemeden önceki kopya silindi: %1").arg(QDir::toNativeSeparators(kept));
                    completed << live;
                }
            } else if (QString why; swapFiles({{kept, live}}, &why)) {
                done << QStringLiteral("Geri yüklenen dosya açılmadığından önceki dosya yerine kondu: %1")
                            .arg(QDir::toNativeSeparators(live));
                putBack << live;
            } else {
                done << QStringLiteral("Geri yüklemeden önceki kopya yerine konamadı (%1): %2")
                            .arg(why, QDir::toNativeSeparators(kept));
                told << QStringLiteral("Önceki çalışmada yarıda kesilen yedekten geri yüklemenin sakladığı eski dosya "
                                       "yerine konamadı: %1 (%2). Bu dosyayı silmeyin; yedekten geri yüklemeyi yeniden "
                                       "yapın.")
                            .arg(QDir::toNativeSeparators(kept), why);
            }
        }
    }
    // The restore's own list names every file it put in place, also those that had no working
    // file before (nothing was kept aside for them).
    // The swap was made when a file that had none before is there, or a kept-aside file was found.
    if (const auto listed = readWholeFile(restoreListPath())) {
        QStringList files;
        bool made = !completed.isEmpty() || !putBack.isEmpty();
        for (const QString& line : QString::fromUtf8(*listed).split(u'\n', Qt::SkipEmptyParts)) {
            const QString f = line.mid(1);
            if (QFileInfo(f).isFile()) {
                files << f;
                made = made || line.startsWith(u'-');
            }
        }
        if (made && !r.rolledBack)
            completed << files;
        QFile::remove(restoreListPath());
    }
    for (QString& f : completed)
        f = QFileInfo(f).absoluteFilePath();
    completed.removeDuplicates();
    for (const QString& f : std::as_const(putBack))
        completed.removeAll(QFileInfo(f).absoluteFilePath());
    if (!completed.isEmpty())
        told << QStringLiteral("Önceki çalışmada yarıda kesilen yedekten geri yükleme tamamlandı; geri yüklenen dosyalar "
                               "yerinde: %1.")
                    .arg(shownList(completed));
    if (!putBack.isEmpty())
        told << QStringLiteral("Önceki çalışmada yarıda kesilen yedekten geri yüklemede şu dosyalar açılmadığından "
                               "geri yüklemeden önceki halleri yerine kondu: %1. Yedeği kontrol edip geri yüklemeyi "
                               "yeniden yapın.")
                    .arg(shownList(putBack));
    tell();
    // Compacted copies a maintenance cut short left beside their files.
    for (const char* sub : {"Data", "AnaData"})
        for (const QString& name : removeLeftoverCompactedCopies(Paths::data(QString::fromLatin1(sub))))
            done << QStringLiteral("Yarım kalan veritabanı bakımından kalan kopya silindi: %1")
                        .arg(QDir(Paths::data(QString::fromLatin1(sub))).filePath(name));
    QStringList folders{Paths::dataRoot()};
    for (const char* sub : {"Data", "AnaData", "Yedek", "Muhtasar"})
        folders << Paths::data(QString::fromLatin1(sub));
    // The program's own folders only: a link among them leads elsewhere.
    for (const QString& sub :
         QDir(Paths::data(QStringLiteral("Muhtasar"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks))
        folders << Paths::data(QStringLiteral("Muhtasar/") + sub);
    const Settings s = readSettings();
    for (const QString& f : {s.lastOne, s.lastAll, s.autoFolder})
        if (f.size() >= 2)
            folders << f;
    folders.removeDuplicates();
    for (const QString& f : std::as_const(folders)) {
        const AbandonedWork w = removeAbandonedWork(f);
        for (const QString& name : w.removed)
            done << QStringLiteral("Yarım kalan işten kalan dosya silindi: %1").arg(QDir::toNativeSeparators(QDir(f).filePath(name)));
        for (const QString& name : w.links)
            done << QStringLiteral("Programın geçici dosyası adını taşıyan bağlantı kaldırıldı; gösterdiği yere "
                                   "dokunulmadı: %1")
                        .arg(QDir::toNativeSeparators(QDir(f).filePath(name)));
    }
    return done;
}

QStringList leftAsideFiles(const QString& code)
{
    QStringList out;
    if (!isWellFormedCompanyCode(code))
        return out;
    const QDir data(Paths::data(QStringLiteral("Data")));
    for (const QString& name : data.entryList({QStringLiteral("*.eski-*")}, QDir::Files | QDir::Hidden))
        if (companyOfEntry(name.left(name.lastIndexOf(QStringLiteral(".eski-")))) == code)
            out << data.filePath(name);
    return out;
}

std::optional<QString> leftAsideWarning(const QString& code)
{
    if (!isWellFormedCompanyCode(code) || QFileInfo::exists(companyDbPath(code)))
        return std::nullopt;
    const QStringList aside = leftAsideFiles(code);
    if (aside.isEmpty())
        return std::nullopt;
    QStringList shown;
    for (const QString& f : aside)
        shown << QDir::toNativeSeparators(f);
    return QStringLiteral("\"%1\" kodlu firmanın dosyası (%2) bulunamadı, ama yarım kalmış bir geri yüklemeden "
                          "kalan eski kopyası var:\n\r%3\n\rBoş bir firma oluşturulmadı. Bu kopyayı firma dosyasının "
                          "adıyla yerine koyun ya da firmayı yedekten geri yükleyin.")
        .arg(code, QDir::toNativeSeparators(companyDbPath(code)), shown.join(QStringLiteral("\n\r")));
}

namespace {
// Files of the restored companies the archive does not hold stay only when the clerk says so.
bool mayStay(const QStringList& staying, const StayingAsker& asker, RestoreOutcome& out)
{
    if (staying.isEmpty())
        return true;
    if (!asker) {
        out.error = stayingText(staying);
        return false;
    }
    if (asker(staying))
        return true;
    out.status = RestoreStatus::Cancelled;
    return false;
}
} // namespace

void setAfterRestoreSwapForTests(std::function<void()> hook) { afterRestoreSwap() = std::move(hook); }

QString stayingText(const QStringList& staying)
{
    return QStringLiteral("Seçilen yedekte firmanın şu dosyaları yok:\n\r%1\n\rGeri yüklemeden sonra bunlar şimdiki "
                          "halleriyle kalır ve yedekteki bilgilerle uyuşmayabilir (yedekten sonra girilen izinler, "
                          "giriş-çıkış kayıtları).")
        .arg(shownLines(staying));
}

QString stayingQuestion(const QStringList& staying)
{
    return stayingText(staying) + QStringLiteral("\n\rYine de geri yüklensin mi?");
}

RestoreOutcome restoreCompany(const QString& archivePath, const QString& password, const PasswordAsker& ask,
                              const StayingAsker& staying)
{
    RestoreOutcome out;
    const auto staging = newStaging(QStringLiteral("Geri yükleme yapılamadı"), &out.error);
    if (!staging)
        return out;
    const auto anyCompany = [](const QString& name) { return !companyOfEntry(name).isEmpty(); };
    archive::ReadResult r = archive::extractToStaging(archivePath, staging->path(), anyCompany, password);
    while (r.status == archive::ReadStatus::WrongPassword) {
        const std::optional<QString> typed = ask ? ask() : std::nullopt;
        if (!typed) {
            out.status = RestoreStatus::Cancelled;
            return out;
        }
        r = archive::extractToStaging(archivePath, staging->path(), anyCompany, *typed);
    }
    if (!r.ok()) {
        out.error = readingError(r, archivePath);
        return out;
    }
    // One company only, and its own database among the files.
    QString code;
    for (const QString& f : std::as_const(r.files))
        if (f == companyOfEntry(f) + QStringLiteral(".db"))
            code = companyOfEntry(f);
    for (const QString& f : std::as_const(r.files))
        if (code.isEmpty() || companyOfEntry(f) != code) {
            out.error = QStringLiteral("Yedek dosyasında beklenmeyen bir dosya var: %1").arg(f);
            return out;
        }
    if (const QString bad = checkDatabases(staging->path(), r.files); !bad.isEmpty()) {
        out.error = bad;
        return out;
    }
    if (out.error = notThisProgramsFiles(staging->path(), r.files); !out.error.isEmpty())
        return out;
    if (!mayStay(filesThatWouldStay(r.files), staying, out))
        return out;
    QList<FileReplacement> swaps;
    for (const QString& f : std::as_const(r.files))
        swaps.append({staging->filePath(f), Paths::data(QStringLiteral("Data/") + f)});
    QDir().mkpath(Paths::data(QStringLiteral("Data")));
    closeCompanyConnections();
    out.connectionsClosed = true;
    if (out.error = settleLiveJournals(swaps); !out.error.isEmpty())
        return out;
    if (out.error = openInAnotherProgram(swaps); !out.error.isEmpty())
        return out;
    if (!swapAndOpen(swaps, &out.error))
        return out;
    for (const FileReplacement& s : std::as_const(swaps))
        out.replaced << s.target;
    out.status = RestoreStatus::Restored;
    return out;
}

RestoreOutcome restoreAll(const QString& archivePath, bool withGen, const StayingAsker& staying)
{
    RestoreOutcome out;
    const auto staging = newStaging(QStringLiteral("Geri yükleme yapılamadı"), &out.error);
    if (!staging)
        return out;
    const QString dataStage = staging->filePath(QStringLiteral("Data"));
    const QString genStage = staging->filePath(QStringLiteral("AnaData"));
    QDir().mkpath(dataStage);
    QDir().mkpath(genStage);
    const archive::ReadResult data = archive::extractToStaging(
        archivePath, dataStage, [](const QString& n) { return !companyOfEntry(n).isEmpty(); });
    if (!data.ok()) {
        out.error = readingError(data, archivePath);
        return out;
    }
    archive::ReadResult gen;
    if (withGen) {
        gen = archive::extractToStaging(genPart(archivePath), genStage, [](const QString& n) { return n == kGenel; });
        if (!gen.ok()) {
            out.error = QStringLiteral("Genel bilgiler yedeği: %1").arg(readingError(gen, genPart(archivePath)));
            return out;
        }
    }
    if (QString bad = checkDatabases(dataStage, data.files); !bad.isEmpty()) {
        out.error = bad;
        return out;
    }
    if (QString bad = checkDatabases(genStage, gen.files); !bad.isEmpty()) {
        out.error = bad;
        return out;
    }
    if (out.error = notThisProgramsFiles(dataStage, data.files); !out.error.isEmpty())
        return out;
    if (out.error = notThisProgramsFiles(genStage, gen.files); !out.error.isEmpty())
        return out;
    if (!mayStay(filesThatWouldStay(data.files), staying, out))
        return out;
    QList<FileReplacement> swaps;
    for (const QString& f : data.files)
        swaps.append({QDir(dataStage).filePath(f), Paths::data(QStringLiteral("Data/") + f)});
    for (const QString& f : gen.files)
        swaps.append({QDir(genStage).filePath(f), Paths::data(QStringLiteral("AnaData/") + f)});
    QDir().mkpath(Paths::data(QStringLiteral("Data")));
    closeCompanyConnections();
    out.connectionsClosed = true;
    const bool genelWasOpen = connections().isOpen(Conn::Genel);
    if (withGen)
        connections().close(Conn::Genel);
    out.error = settleLiveJournals(swaps);
    if (out.error.isEmpty())
        out.error = openInAnotherProgram(swaps);
    const bool swapped = out.error.isEmpty() && swapAndOpen(swaps, &out.error);
    if (withGen && genelWasOpen) {
        try {
            connections().open(Conn::Genel, sharedDbPath(DbKind::Genel), OpenMode::MustExist);
        } catch (const DbError& e) {
            if (swapped)
                out.error = e.text();
        }
    }
    if (!swapped)
        return out;
    for (const FileReplacement& s : std::as_const(swaps))
        out.replaced << s.target;
    out.status = RestoreStatus::Restored;
    return out;
}

} // namespace velmora::shell::backup
