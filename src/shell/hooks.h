#pragma once
#include <QString>
#include <QStringList>
#include <functional>

namespace velmora::shell {

// Named calls from the shell into subsystems built later. A subsystem adds its handler
// under the name the shell calls; until then the call does nothing. Several handlers may
// share a name (every window that refreshes at login); they run in the order added.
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
};

// The names the shell calls. Task-bar items use their click handler's name as the hook
// name (`YeniPersonel`, `BordroHesap`, ...); an item is enabled only when a handler exists.
namespace hook {
// Login, after the company's files are open: open the shared datasets of other windows.
inline const QString OpenCompanyDatasets = QStringLiteral("SirketVerileriniAc");
// Login and "Firma Değiştir": close the payroll window's report datasets.
inline const QString ClosePayrollReports = QStringLiteral("BordroRaporlariniKapat");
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
// The year box was left (argument: the year kept): report filters follow the year.
inline const QString YearBoxLeft = QStringLiteral("yilieditExit");
// First login of the run: windows write the maker and version lines into their status bars
// (PanelStatusBar::showProgramLines).
inline const QString StatusTexts = QStringLiteral("BilgiAyarla");
// Shutdown: every window releases its datasets before the connections are closed.
inline const QString ReleaseDatasets = QStringLiteral("VerileriBirak");
// Task-bar item "Puantaj İşlemleri": the attendance sheet of the working month, built.
inline const QString AttendanceItem = QStringLiteral("aylikPuantaj");
// The attendance sheet's time-keeping data sources of "Veri Al" (argument: the source's index 3..6).
inline const QString SheetTimekeepingSource = QStringLiteral("PuantajZamanVeriAl");
// The attendance sheet's "Excel'den Veri Al".
inline const QString SheetExcelImport = QStringLiteral("PuantajExceldenVeriAl");
// The attendance sheet's pop-up item "%50 Ücret Ayarla".
inline const QString SheetHalfWage = QStringLiteral("PuantajYuzdeElliUcret");
// The attendance sheet's pop-up item "Tam Ücreti Tekrar Ayarla".
inline const QString SheetFullWage = QStringLiteral("PuantajTamUcret");
} // namespace hook

} // namespace velmora::shell
