#pragma once
#include <QString>
#include <QStringList>
#include <functional>

namespace velmora::shell {

// Named calls between subsystems: a subsystem adds its handler under an id of `hook` below
// and the caller runs it by that id; until a handler is there the call does nothing. Several
// handlers may share an id (every window that refreshes at login); they run in the order added.
// An id not declared below is refused: nothing is added or run, and a warning of the category
// "velmora.hooks" names the id (never the argument), which the tests turn into a failure.
class Hooks {
public:
    // A handler gets the call's one text argument (a company code, a help file), often empty.
    using Handler = std::function<void(const QString& arg)>;

    static void add(const QString& name, Handler handler);
    static void add(const QString& name, std::function<void()> handler);
    static bool has(const QString& name);
    // Runs every handler under the name; returns how many ran.
    static int run(const QString& name, const QString& arg = {});
    static void remove(const QString& name);
    static QStringList names();
    // Tests start from an empty registry.
    static void clear();
    // Every id declared in `hook`, and whether a name is one of them.
    static const QStringList& knownIds();
    static bool isKnown(const QString& name);
};

// Every hook id of the program. Hooks::knownIds (hooks.cpp) lists them all; an id missing
// there is refused like a typo.
namespace hook {
// Login: fill the personnel list's search columns.
inline const QString PersonnelListColumns = QStringLiteral("ComboDoldur");
// Login and after a change of the kinds list: refill the accrual and payment kind lists.
inline const QString RefillKinds = QStringLiteral("TurAyarla");
// Login: the rates source follows the company's own-rates flag (Session::company().ownRates).
inline const QString RatesSource = QStringLiteral("OranKaynagi");
// "Firma Değiştir": the attendance sheet drops its restrictions.
inline const QString ResetSheetRestrictions = QStringLiteral("PuantajKisitlariniKaldir");
// Change company: show the company list with the backup settings.
inline const QString ShowCompanyList = QStringLiteral("FirmaListesiGoster");
// Login with an unknown code, or "Yeni Firma": show the company window with a new row
// (argument: the typed code, may be empty).
inline const QString NewCompany = QStringLiteral("YeniFirma");
// Login with a registered company whose database file is missing: show its row for saving
// (argument: the code).
inline const QString CompanyFilesMissing = QStringLiteral("FirmaDosyasiEksik");
// Shutdown, after every connection is released: the automatic backups that are due.
inline const QString CloseBackups = QStringLiteral("KapanisYedekleri");
// A bulk delete is about to empty a table (argument: the table name): its window closes it.
inline const QString CloseTable = QStringLiteral("TabloKapat");
// The company list picked the other company of the payroll window's account transfer
// (argument: its code).
inline const QString PayrollOtherCompany = QStringLiteral("DigerFirmaSecildi");
// First login of the run: windows write the maker and version lines into their status bars
// (PanelStatusBar::showProgramLines).
inline const QString StatusTexts = QStringLiteral("BilgiAyarla");
// Shutdown: every window releases its datasets before the connections are closed.
inline const QString ReleaseDatasets = QStringLiteral("VerileriBirak");
// A company was saved or deleted, or the files restored: the company list rebuilds its rows.
inline const QString RefreshCompanyList = QStringLiteral("FirmaListesiYenile");
// The company list picked the target company of copying personnel (argument: its code).
inline const QString CopyPersonnelToCompany = QStringLiteral("PersonelleriBaskaFirmayaKopyala");
// The workplaces window copies a workplace's personnel to another company (argument: the
// workplace name).
inline const QString CopyWorkplacePersonnel = QStringLiteral("IsyeriPersonelKopyala");
// The workplaces window's SGK logins for one workplace (argument: the workplace name).
inline const QString WorkplaceEBildirge = QStringLiteral("sifregirisyeri");
inline const QString WorkplaceEBildirgeV2 = QStringLiteral("eBildirgeV2isyeri");
inline const QString WorkplaceNoDebt = QStringLiteral("eborcuyokisyeri");
inline const QString WorkplaceEntryExit = QStringLiteral("giriscikisisyeri");
inline const QString WorkplaceNoWorkNotice = QStringLiteral("calisilmadigiisyeri");
// The profession list's "İNTERNET'TEN MESLEKLERİ GÜNCELLE": replaces the profession database.
inline const QString UpdateProfessionList = QStringLiteral("MeslekKoduGuncelle");
// The personnel card's work-record search over every company (argument: the identity number).
inline const QString SearchWorkRecord = QStringLiteral("PersonelBul");

// The task-bar items of the main window. Each runs the hook named like its click handler,
// which is also its objectName; an item is enabled only while a handler exists.
// "İşlemler":
inline const QString PersonnelCard = QStringLiteral("YeniPersonel");
inline const QString AttendanceSheet = QStringLiteral("aylikPuantaj");
inline const QString PayrollRun = QStringLiteral("BordroHesap");
inline const QString Advances = QStringLiteral("AvanslarGit");
// "Vergi ve SGK Oranları", run once the master password was given.
inline const QString RatesWindow = QStringLiteral("VergiSSK");
inline const QString PersonnelAccounts = QStringLiteral("PersonelCariRapor");
inline const QString ManagementReports = QStringLiteral("YonetimRaporlari");
inline const QString PersonnelReport = QStringLiteral("PersonelRaporGit");
// "İşyerleri", also "İşyeri Bazında e Beyan" of "SGK Beyanları".
inline const QString Workplaces = QStringLiteral("IsyerleriGir");
inline const QString Departments = QStringLiteral("BolumlerGit");
inline const QString Duties = QStringLiteral("GorevlerGit");
inline const QString AutomaticRaise = QStringLiteral("OtomatikUcretArtisi");
inline const QString LeavePayments = QStringLiteral("IzinUcretOdemeleri");
inline const QString PrivatePensionPayments = QStringLiteral("BireyselEmeklilikOdeme");
inline const QString Unions = QStringLiteral("SendikaIslemleri");
// "Personel Bordro Raporu".
inline const QString PersonnelPayrollReport = QStringLiteral("dxWinXPBar1Items18Click");
inline const QString DailyLeave = QStringLiteral("GunlukizinTakip");
inline const QString DailyComingsAndGoings = QStringLiteral("GunlukGelisGidisTakip");
// "Çalışma Saatleri (Vardiya)".
inline const QString WorkingHours = QStringLiteral("dxWinXPBar1Items19Click");
inline const QString AnnualLeave = QStringLiteral("YillikIzinTakip");
inline const QString HourlyAttendance = QStringLiteral("SaatUcretPuantajlama");
// "SGK Beyanları":
inline const QString SendEDeclaration = QStringLiteral("EBeyannameGonderme");
inline const QString NoWorkNotice = QStringLiteral("CalisilmadiginaDairBildirim");
inline const QString EntryExitNotice = QStringLiteral("GirisCikisBildirim");
inline const QString NoDebtCheck = QStringLiteral("EBorcuYokUygulamasi");
inline const QString SgkServiceQuery = QStringLiteral("SGKHizmetSorgulama");
// "Geçmiş Dönem Bildirge".
inline const QString PastPeriodDeclaration = QStringLiteral("JvXPBar2Items7Click");
// "Ayarlar":
// "Yeni Firma Kayıt-Değişiklik": the company window.
inline const QString CompanyRegistration = QStringLiteral("dxWinXPBar2Items0Click");
// "Yönetim Raporları" of "Ayarlar".
inline const QString ManagementReportsSettings = QStringLiteral("dxWinXPBar2Items3Click");
// "Programı Güncelle" (in "Ayarlar", "Güncellemeler" and "Yardım").
inline const QString UpdateProgram = QStringLiteral("ProgramiGuncelle");
// "Excelden Kayıt Aktar".
inline const QString ImportFromExcel = QStringLiteral("dxWinXPBar2Items5Click");
inline const QString WorkSettings = QStringLiteral("CalismaAyarlariClick");
inline const QString ProfessionCodes = QStringLiteral("MeslekKodlariClick");
inline const QString AccrualPaymentKinds = QStringLiteral("TahakkukOdemeTuru");
// "Başka Firmaya Per.Aktar", run once its question was answered Yes.
inline const QString TransferPersonnel = QStringLiteral("PersonelAktarClick");
// "Personel Transfer Al".
inline const QString ReceivePersonnelTransfer = QStringLiteral("dxWinXPBar2Items13Click");
// "Evraklar": the blank form of that name (argument: its template name, "BelirliIsSozlesme"),
// previewed for printing.
inline const QString BlankForm = QStringLiteral("BosEvrakYazdir");
// "Güncellemeler":
inline const QString UpdateProgramAndRates = QStringLiteral("ProgramVeOranGuncelle");
inline const QString UpdateRates = QStringLiteral("VergiSGKGuncelle");
inline const QString UpdateProfessionCodes = QStringLiteral("MeslekKodlariGuncelle");
inline const QString UpdateDeclarationData = QStringLiteral("MuhtasarVerileriGuncelle");
// "Programı Güncelle" of the "Güncellemeler" bar: the program archive alone.
inline const QString UpdateProgramArchive = QStringLiteral("ProgramArsiviGuncelle");
// A download replaced the rates file: the rates window shows the new rows.
inline const QString RatesReplaced = QStringLiteral("OranlarYenilendi");
// A download replaced `Puantaj.pua`: the rates window reads its options again.
inline const QString OptionsReplaced = QStringLiteral("SeceneklerYenilendi");
// "Tatil Takvimi" of the leave windows: shows the holiday calendar.
inline const QString HolidayCalendar = QStringLiteral("TatilTakvimi");
// "Excel'den Veri Al" of the accounts window: shows the movement import with its saved column map.
inline const QString ImportAccountMovements = QStringLiteral("CariExcelVeriAl");
// The card's "SGK'ya Giriş Çıkışını Gönder" (argument: the person's code).
inline const QString CardSgkEntryExit = QStringLiteral("SGKGirisCikisGonder");
// The card's "İşyeri SGK'ya Giriş/Çıkış Gönder", through the workplace's login (argument: the code).
inline const QString CardWorkplaceSgkEntryExit = QStringLiteral("IsyeriSGKGirisCikisGonder");
// The card's "Hesaplanmış Bordrolarına Bak": the person's payroll history (argument: the code).
inline const QString CardPayrollHistory = QStringLiteral("HesaplanmisBordrolarinaBak");
// The attendance sheet's time-keeping data sources of "Veri Al" (argument: the source's key in
// the sheet's one table of sources, attendance/sheet_sources.h).
inline const QString SheetTimekeepingSource = QStringLiteral("PuantajZamanVeriAl");
// The attendance sheet's "Excel'den Veri Al".
inline const QString SheetExcelImport = QStringLiteral("PuantajExceldenVeriAl");
// The attendance sheet's pop-up item "%50 Ücret Ayarla".
inline const QString SheetHalfWage = QStringLiteral("PuantajYuzdeElliUcret");
// The attendance sheet's pop-up item "Tam Ücreti Tekrar Ayarla".
inline const QString SheetFullWage = QStringLiteral("PuantajTamUcret");
// The SGK web window's person header from the personnel card (argument: the address line and
// the person line joined by a line feed): the person layout, both lines, maximised and shown.
inline const QString SgkPersonHeader = QStringLiteral("SGKPersonelBaslik");
// The SGK web window's entry/exit page with the company's login (`giriscikis`), header kept.
inline const QString SgkEntryExitPage = QStringLiteral("SGKGirisCikisSayfasi");
// The SGK web window's insured service-record query (`SSKsicil`), header kept.
inline const QString SgkServiceRecordPage = QStringLiteral("SGKHizmetSorgulamaSayfasi");
// The SGK web window's entry/exit page with a workplace's login (argument: the workplace name),
// header kept.
inline const QString SgkWorkplaceEntryExitPage = QStringLiteral("SGKIsyeriGirisCikisSayfasi");
// The payroll window was hidden or closed: the e-declaration window shows again when it opened it.
inline const QString PayrollWindowHidden = QStringLiteral("BordroForGizlendi");
// The personnel card was hidden: a window that sent the user to pick a person there (the
// e-declaration window's "Personel Seç") takes the card's person and shows again.
inline const QString PersonnelCardHidden = QStringLiteral("ozlukGizlendi");
// The e-declaration window's "Bordroya Bak": the payroll window with the month's rows read and
// its workplace and department lists filled, shown.
inline const QString PayrollLook = QStringLiteral("BordroyaBak");
// The payroll declaration tab's "SGK Beyanname Gönder": the SGK window's declaration login.
inline const QString PayrollSendDeclaration = QStringLiteral("ebeyangonderClick");
// The tab's "İşyeri SGK Beyan. Gönder" (argument: the workplace name).
inline const QString PayrollWorkplaceSendDeclaration = QStringLiteral("isyeriebeyanButtonClick");
// The tab's "e Bildirge V2": the SGK window's e-Bildirge V2 login.
inline const QString PayrollEBildirgeV2 = QStringLiteral("eBildirgeV2ButtonClick");
// The tab's "e Bildirge V2 İşyeri" (argument: the workplace name).
inline const QString PayrollWorkplaceEBildirgeV2 = QStringLiteral("eBildirgeV2isyeriButtonClick");
} // namespace hook

} // namespace velmora::shell
