#pragma once
#include <QString>
#include <optional>
#include <vector>

namespace velmora::payroll {

// The wage columns of a card the month's sheet builds its daily wage from.
struct CardWage {
    QString kind;        // `ucret_bruttenmi`
    double gross = 0;    // `aldigi_ucret_brut`
    double net = 0;      // `aldigi_ucret_net`
    bool byDay = false;  // `gunluk_ucrettenmi` "E"
    std::optional<double> daily; // `gunluk_ucret`, when filled
};

// How the sheet and the payroll read a card: by the day, on an agreed net, or on a gross
// (the minimum wage included).
enum class WageKind { Gross, Net, Daily };
WageKind wageKindOfCard(const CardWage& card);
// The kind a saved sheet row's wage was built in (`aypuantaj.ucret_bruttenmi`: "E" gross, "H"
// net), where it is not the kind the sheet now builds from the card: gross or net; none where
// the row does not say or where the two agree.
std::optional<WageKind> sheetWageKind(const QString& sheetKind, const CardWage& card);
// "brüt", "net" or "günlük", as the clerk reads the kind beside a figure.
QString wageKindWord(WageKind kind);

// The days of the month a sheet and its run count: `monthLength` the month length of the sheet
// (30 under `aydakigunuygula`, else the calendar days) that a monthly wage is divided by, and
// `paidDays` the days a whole month pays a person paid by the day (the calendar or period days).
struct SheetMonthDays {
    int monthLength = 30;
    int paidDays = 30;
};

// The monthly wage the sheet reads from the card, as the sheet builds it: the month's minimum
// wage of a minimum-wage card, the net of a card paid net, else the gross; a card paid by the day
// gives its daily wage times the days the month pays.
double sheetWageOfCard(const CardWage& card, double minimumWage, const SheetMonthDays& days);

// The daily wages (the sheet's "Günlük Ücreti", kept to four decimals) that the sheet's own
// sources build from the card: the build from the card, and half of it ("%50 Ücret (Kısa
// Çalışma)" on the rows of short-time work, "%50 Ücret Ayarla" on any row).
std::vector<double> sheetDailiesOfCard(const CardWage& card, double minimumWage, const SheetMonthDays& days);

// Whether a saved sheet row's daily wage is none of the daily wages its sources build from the
// card, compared at the four decimals the sheet keeps. A row without a daily wage is never taken
// as different.
bool sheetWageDiffers(double sheetDaily, const std::vector<double>& builtFromCard);

// The sheet row's daily wage as the month pays it: times the days the month pays a person paid
// by the day, else times the month length.
double sheetMonthlyWage(double sheetDaily, WageKind kind, const SheetMonthDays& days);

// A person whose saved sheet was built from another wage than the card now holds.
struct SheetWageDifference {
    QString code, name;
    double sheet = 0, card = 0;
    WageKind sheetKind = WageKind::Gross, cardKind = WageKind::Gross;
    bool operator==(const SheetWageDifference&) const = default;
};

// The question of a run over such a sheet: every person with both figures and their kinds; Yes
// computes from the sheet as saved, any other answer stops before anything is written.
QString sheetWageQuestion(const QString& monthName, const std::vector<SheetWageDifference>& differences);

// A person the run would compute without a saved sheet row, though the month has a saved sheet.
struct PersonWithoutSheet {
    QString code, name;
    bool operator==(const PersonWithoutSheet&) const = default;
};

// The question before such persons are computed from their cards alone; Yes computes them so,
// any other answer stops before anything is written.
QString missingSheetQuestion(const QString& monthName, const std::vector<PersonWithoutSheet>& persons);
// The question of a run over a month whose saved sheet this copy saw and another copy deleted,
// every row of it: the rows named (code and the name the sheet held).
QString deletedSheetQuestion(const QString& monthName, const std::vector<PersonWithoutSheet>& rows);

} // namespace velmora::payroll
