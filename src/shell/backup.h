#pragma once
#include "common/ini_file.h"
#include "common/zip_archive.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace velmora {
struct SwapRecovery;
}

namespace velmora::shell::backup {

// ---- messages ----
inline const QString kDialogTitle = QStringLiteral("Tenbul Personel Yedek");
inline const QString kFilterYdk = QStringLiteral("Yedek (*.ydk)");
inline const QString kFilterZip = QStringLiteral("Yedek (*.zip)");
inline const QString kMsgOneDoneTail = QStringLiteral(" kodlu firmanın yedekleme işlemi\n\rbaşarılı bir şekilde gerçekleştirildi.");
inline const QString kMsgAllDone = QStringLiteral("Tüm firmaların yedekleme işlemi\n\rbaşarılı bir şekilde gerçekleştirildi.");
inline const QString kMsgAutoFolderMissing = QStringLiteral(
    "Otomatik yedekleme klasörü bulunamadığından\n\rotomatik yedekleme işlemi başarısız oldu!\n\rOtomatik yedekleme adresini kontrol edin.");
inline const QString kMsgRestoreQuestion = QStringLiteral(
    "Yedekten yükleme sonucu halihazırda mevcut bilgiler silinecek ve\n\ryedek alınan bilgiler yüklenecektir. Hali hazırda bilgilere bir daha\n\rulaşmanız mümkün olmayacaktır! İşleme devam edecekmisiniz?");
inline const QString kMsgBackupFailed = QStringLiteral("Yedekleme işlemi başarısız oldu!");
inline const QString kMsgFolderNotKept = QStringLiteral("Yedeğin klasörü bir sonraki yedek için saklanamadı.\n\r");
inline const QString kMsgPeriodicDateNotKept = QStringLiteral("Yedek alındı; ancak son yedekleme tarihi Yedekler.dan dosyasına yazılamadı, otomatik yedek erken hatırlatılabilir.");
inline const QString kMsgRestoreDone = QStringLiteral("Yedekten geri yükleme işlemi\n\rbaşarılı bir şekilde gerçekleştirildi.");
inline const QString kMsgRestoreFailed = QStringLiteral("Yedekten geri yükleme yapılamadı! Hiçbir dosya değiştirilmedi.\n\r");
inline const QString kMsgPasswordNew = QStringLiteral("Tek firma yedekleri için bir şifre belirleyin:");
inline const QString kMsgPasswordAgain = QStringLiteral("Şifreyi tekrar yazın:");
inline const QString kMsgPasswordsDiffer = QStringLiteral("Yazdığınız şifreler aynı değil! Yedek alınmadı.");
inline const QString kMsgPasswordAsk = QStringLiteral("Bu yedek kayıtlı şifre ile açılamadı. Yedeğin şifresini yazın:");

// ---- names ----
// "DENEME_2024_03_05.ydk"
QString oneCompanyName(const QString& code, const QDate& day);
// "TenbulTumu_2024_03_05.zip"
QString allCompaniesName(const QDate& day);
// "TenbulPersonel_2024_03_05.zip", written into the automatic folder.
QString periodicName(const QDate& day);
// The shared part of an all-companies archive: X.zip -> X.zipGen.
QString genPart(const QString& archive);
// `Yedek/OtoYedek<slot>.zip` under the data root.
QString dailySlotPath(int slot);
// The data root's `Yedek/`, with its separator.
QString backupFolder();

// ---- which files ----
// The company's files that exist: Data/<kod>.db, Data/PTakip<kod>.db, every Data/GTakip<kod><yyyy>.db.
QStringList companyFiles(const QString& code);
// Every company, leave and time-clock file of Data.
QStringList allDataFiles();
// A plain name of a company's file: `<kod>.db`, `PTakip<kod>.db`, `GTakip<kod><yyyy>.db` with a
// well-formed code; gives the code (empty when the name is none of these).
QString companyOfEntry(const QString& name);
// The code of the company a one-company backup holds (the one whose `<kod>.db` is in it), read
// from the archive's entry names; empty when the file holds none.
QString archiveCompany(const QString& archive);
// The restore question of a one-company backup, naming the company it puts back (its code and,
// when registered, its name); the plain question when the archive names none.
QString restoreQuestion(const QString& code, const QString& name);
// Why an archive chosen for a restore of all companies cannot be one (missing, not a zip archive,
// its "Gen" part likewise when `withGen`), told before anything is asked; empty when it may be.
QString archiveRefusal(const QString& archivePath, bool withGen);

// ---- settings (`Yedekler.dan` and `Yedek.ini` in the data root) ----
struct Settings {
    QString lastOne;     // SonTekYedek
    QString lastAll;     // SonTumYedek
    QString autoFolder;  // SonOtoYedek
    QString days = QStringLiteral("1"); // YedekGun, as typed
    bool periodic = false;   // YedekAl "1"
    bool showPassive = true; // Pasifler not "2"
    bool daily = false;      // OtoGunluk "1"
    QDate lastPeriodic = QDate(2012, 1, 1); // TarihOtoGun/Ay/Yil when they form a date
};
QString settingsPath(); // Yedekler.dan
Settings readSettings();
Settings readSettings(const IniFile& ini);
// "Oto.Yed.Ayarlarını Sakla": SonOtoYedek, YedekGun, YedekAl, Pasifler, OtoGunluk.
bool savePanelSettings(const Settings& s, QString* error = nullptr); // *error names `Yedekler.dan` and why
// The same through `file`, the copy of `Yedekler.dan` the panel read its settings `loaded` from:
// only the settings that differ from `loaded` are written, so another instance's settings stay;
// one both changed refuses the save (file.changedMeanwhile(), *error naming it by `caption`).
bool savePanelSettings(IniFile& file, const Settings& loaded, const Settings& s, QString* error,
                       const std::function<QString(const QString& key)>& caption);
bool saveDailyFlag(bool on, QString* error = nullptr);
// "SonTekYedek" / "SonTumYedek"; false with the Turkish failure naming `Yedekler.dan` in *error.
bool saveLastFolder(const QString& key, const QString& folder, QString* error = nullptr);
bool savePeriodicDate(const QDate& day, QString* error = nullptr);
// The number typed in the days box (digits only; none gives 0).
int intervalDays(const QString& text);
// The periodic backup is due when the last date plus the days is not later than today, and when
// the last date is later than today (the clock was set back).
bool periodicDue(const Settings& s, const QDate& today);

QString dailyStatePath(); // Yedek.ini
struct DailyState {
    QDate last = QDate(2016, 1, 1);
    int slot = 1;
};
DailyState readDailyState(); // creates the file with its defaults when missing
int nextSlot(int slot);      // 1 after 5, else slot + 1

// The one-company archive password, kept enciphered by the secret store (empty when none yet).
QString storedPassword();
// False with a Turkish *error naming `Yedekler.dan` when it cannot be written (the old file stays).
bool storePassword(const QString& password, QString* error = nullptr);

// ---- work ----
struct Outcome {
    bool ok = false;
    QString error;       // Turkish reason on failure
    QStringList targets; // the archives the work was to write: on failure none of them was written
    // The archives written although the work failed afterwards (its date could not be kept): the
    // failure is then of that file alone, `unkept` names it and `error` says why.
    QStringList written;
    QString unkept;
};
// What a backup whose archives were written but whose date could not be kept says: the archives
// written, the file not written and why, and what the next close does.
QString backupDateNotKeptText(const Outcome& out);
// The one text of a backup that did not succeed: backupDateNotKeptText when its archives were
// written, else backupFailedText.
QString backupOutcomeText(const Outcome& out);
// What a failed backup says: the heading, then whether an earlier backup of that name stays (and
// which) or there was none, then the reason.
QString backupFailedText(const Outcome& out);
// Progress of long work: files done of total.
using Progress = std::function<void(int done, int total)>;

// Copies each database consistently into a private staging folder, then writes them into
// the archive (names without folders). A failure keeps an earlier archive of that name.
Outcome writeDatabases(const QString& target, const QStringList& files, const QString& password = {},
                       const Progress& progress = {});
// The two archives of an all-companies backup: Data into `target`, Genel.db into target + "Gen";
// both are written beside their names first and put in place together.
Outcome writeAllCompanies(const QString& target, const Progress& progress = {});
// The periodic backup at close, into the automatic folder; stores today's date when written.
Outcome periodicBackup(const Settings& s, const QDate& today);
// The daily rotation at close: once a day, the next slot.
Outcome dailyBackup(const QDate& today, bool* written = nullptr);

// Asked for a password when the stored one does not open the archive; nullopt: cancelled.
using PasswordAsker = std::function<std::optional<QString>()>;

// The journal of a restore's renames, under the data root.
QString restoreJournalPath();
// Start-up, before any login: a restore killed between its renames is undone (every file of
// the company old again), set-aside copies of a finished one removed, and what killed backups
// left (staging folders, half-written archives) removed. Gives a line per thing done, for the log;
// *clerkNotice gets what the clerk is told of a restore cut short (undone or completed, naming
// the files), empty when there was none.
QStringList recoverAtStart(QString* clerkNotice = nullptr);
// What the clerk is told of a restore cut short that recoverSwap undid (or could not undo);
// empty when it found none.
QString undoneRestoreNotice(const SwapRecovery& r);
// The set-aside copies (`<file>.eski-*`) of a company's files in Data.
QStringList leftAsideFiles(const QString& code);
// When the company's file is missing but a set-aside copy of it is there, the message saying so
// (naming the copy); no empty company may then be made in its place.
std::optional<QString> leftAsideWarning(const QString& code);

enum class RestoreStatus { Restored, Cancelled, Failed };
struct RestoreOutcome {
    RestoreStatus status = RestoreStatus::Failed;
    QString error;
    QStringList replaced; // the live files written
    bool connectionsClosed = false; // the company connections were closed for the swap
};
// Asked when files of a restored company are not in the archive (they would stay as they are,
// beside the restored ones): true to go on. Without one such a restore is refused.
using StayingAsker = std::function<bool(const QStringList& staying)>;
// What a restore says of such files (naming each), and the question asked about them.
QString stayingText(const QStringList& staying);
QString stayingQuestion(const QStringList& staying);

// A one-company archive: every entry must belong to one company whose `<kod>.db` it holds;
// each database must pass the integrity check and open as this program's own file of its kind
// and of a version it reads (as the login opens it). The company's files the archive lacks are
// asked about (`staying`). Then the company's connections are closed and the files swapped in
// by renames (all or none), the working files kept aside until the restored ones open.
RestoreOutcome restoreCompany(const QString& archive, const QString& password, const PasswordAsker& ask,
                              const StayingAsker& staying = {});
// An all-companies archive (and, with `withGen`, its "Gen" part holding Genel.db): both are
// extracted and checked as above before anything is replaced; any failure leaves every file as
// it was.
RestoreOutcome restoreAll(const QString& archive, bool withGen, const StayingAsker& staying = {});
// For tests: runs right after a restore's files were put in place, before they are opened there.
void setAfterRestoreSwapForTests(std::function<void()> hook);

} // namespace velmora::shell::backup
