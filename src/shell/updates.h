#pragma once
#include <QString>
#include <QStringList>
#include <functional>

namespace velmora::shell::updates {

// ---- messages ----
inline const QString kMsgNoInternet = QStringLiteral("Internet bağlantınız yok! Bağlantı Yaptıktan sonra tekrar deneyiniz.");
inline const QString kMsgNoFileHead = QStringLiteral("Güncelleme dosyası mevcut değil.\n\r\n\rDaha sonra tekrar deneyin veya \n\r\n\r");
inline const QString kMsgNoFileTail = QStringLiteral(" telefon numarası ile irtibata geçin!");
// The service did not answer (followed by its address).
inline const QString kMsgServiceUnreachable = QStringLiteral(
    "Güncelleme servisine ulaşılamadı. İnternet bağlantınızı kontrol edip daha sonra tekrar deneyiniz.\n\r\n\rServis adresi: ");
// No address of the service is set: there is nothing to reach.
inline const QString kMsgNoServiceAddress = QStringLiteral(
    "Güncelleme servisine ulaşılamadı: indirme adresi ayarlanmamış (Velmora.ini, [Guncelleme] bölümü).\n\r"
    "Adresi yapımcınızdan öğrenip ayarladıktan sonra tekrar deneyiniz.");
inline const QString kMsgNotVerified = QStringLiteral("Güncelleme dosyası doğrulanamadı. Güncelleme yapılmayacaktır.");
inline const QString kMsgArchiveMissing = QStringLiteral("Guncelleme dosyanız mevcut değil. Guncelleme yapılmayacaktır.");
inline const QString kMsgDone = QStringLiteral("Güncelleme Yapıldı");
inline const QString kMsgFinished = QStringLiteral("Guncelleme bitti.");
inline const QString kMsgRestartForCodes = QStringLiteral(
    "Güncelleme Yapıldı. Güncellemenin etkin olabilmesi için programı kapatıp açmanız gereklidir!");
inline const QString kMsgNoSelfUpdate = QStringLiteral(
    "Programın kendisi buradan güncellenmez; yeni sürümü kurulum yönergesine göre kurunuz.");
inline const QString kMsgSwapFailed = QStringLiteral("Güncelleme dosyaları yerine konamadı. Eski dosyalar olduğu gibi duruyor.\n\r");
inline const QString kAskRates = QStringLiteral("Bu işlem vergi ve sgk oranlarını güncelleyecektir!\n\rDevam etmek istiyormusunuz?");
inline const QString kAskProfessions = QStringLiteral("Bu işlem SGK/İşkur meslek kodlarını güncelleyecektir!\n\rDevam etmek istiyormusunuz?");
inline const QString kAskCodes = QStringLiteral("Bu işlem muhtasar kodlarını güncelleyecektir!\n\rDevam etmek istiyormusunuz?");
// "Programı Güncelle": the program itself is never replaced from here, and the question says so.
inline const QString kAskAll = QStringLiteral(
    "Programın kendisi buradan güncellenmez; yeni sürümü kurulum yönergesine göre kurunuz.\n\r"
    "Bu işlem meslek kodlarını, vergi ve sgk oranlarını ve puantaj seçeneklerini güncelleyecektir!\n\r"
    "Devam etmek istiyormusunuz?");

// ---- settings: section [Guncelleme] of Velmora.ini ----
struct Settings {
    QString service;     // `Adres`: the update service, archive paths are appended to it
    QString rates2;      // `VergiAdres`: rates archive, second form
    QString options2;    // `PuantajAdres`: payroll options archive, second form
    QString professions; // `MeslekAdres`: profession codes archive
    QString program;     // `ProgramAdres`: program archive (never installed, see kMsgNoSelfUpdate)
    QString password;    // `ArsivSifresi`: update archive password, empty unless the service sets one
    static Settings load();

    QString ratesUrl() const;   // service + "download/Vergi.zip"
    QString optionsUrl() const; // service + "download/guncelleme/Puantaj.zip"
    QString codesUrl() const;   // service + "download/MuhtasarKodu2.zip"
};

// Is there a connection? Where the platform's network information reports reachability it
// answers; otherwise a connection to the service's host is tried.
bool online(const Settings& s);
// Tests decide the answer (empty: the real check).
void setOnlineCheckForTests(std::function<bool()> check);

// Outcome of one archive's update.
enum class Result {
    Updated,
    NoConnection,
    DownloadFailed, // the service answered without the archive or its signature
    Unreachable,    // the service did not answer
    NoAddress,      // no address of the service is set
    NotVerified,    // bad signature, damaged archive, unexpected entry or content that fails its check
    SwapFailed,
};

// The steps without questions or messages (the actions below add them).
// Rates (second form with options when `withOptions`): Vergi.db replaced, the user's own
// periods carried over, the old file kept as AnaData/Vergi.onceki.db; Puantaj.pua replaced.
Result updateRates(const QString& ratesUrl, const QString& savedAs, const QString& optionsUrl,
                   const QString& optionsSavedAs, const QString& password, QString* detail = nullptr);
Result updateProfessions(const QString& url, const QString& password, QString* detail = nullptr);
Result updateCodeLists(const QString& url, QString* detail = nullptr);
Result updateOptions(const QString& url, const QString& password, QString* detail = nullptr);

// The actions of the task bars and windows, with their questions and messages.
void VergiSGKGuncelle(bool ask = true);
void MeslekKoduGuncelle(bool ask);
void MuhtasarVerileriGuncelle();
void ProgramArsiviGuncelle();
void ProgramiGuncelle();

// Adds the update hooks.
void registerUpdates();

} // namespace velmora::shell::updates
