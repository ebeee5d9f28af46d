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

// A card's wage as a saved sheet row records it beside its own (`aypuantaj.kart_ucreti`,
// `kart_ucret_turu`): the figure the sheet builds from (the daily wage of a card paid by the day,
// else the monthly net or gross, the month's minimum wage on a minimum-wage card) and its kind,
// "G" by the day, "H" net, "E" gross; a card that gives no wage: 0 and no kind.
struct CardRecord {
    double figure = 0;
    QString kind;
};
CardRecord cardRecordOf(const CardWage& card, double minimumWage);

// The wage of a saved sheet row as the run judges it.
struct SavedSheetWage {
    double daily = 0;      // `gucret`
    QString kind;          // `ucret_bruttenmi`
    QString origin;        // `ucret_kaynagi`: "KART" built from the card, "ELLE" chosen by the clerk, else not kept
    CardRecord card;       // `kart_ucreti`, `kart_ucret_turu`
    int paidDays = 0;      // `toplam_gun`
    int restDays = 0;      // `tatil_gun`
};

// The kind of the row's wage as the row holds it: by the day where it was built beside a card
// paid by the day, else its gross or net; none where the row holds no kind it can be paid in.
std::optional<WageKind> savedWageKind(const SavedSheetWage& saved);

// Whether the run pays the row's wage only after the clerk's Yes: a wage of 0 on a row with paid
// days; a wage whose card (built from it, or beside which the clerk chose it) has changed since,
// in figure or kind; on a row that does not say where its wage came from, any wage that is not
// exactly the card's of now in the row's own kind, and any wage of no kind.
bool sheetWageAsked(const SavedSheetWage& saved, const CardWage& card, double minimumWage, const SheetMonthDays& days);

// Whether the row's daily wage is the one "Saatlik Puantaj Veri Al" set from the person's saved
// hourly sheet, whose pay of the hours is `hourlyPay` (`saatpuantaj.mucret`): that pay over the
// row's paid days, or (the rest days paid automatically) that pay and the rest days at the daily
// wage of the card the row was saved beside. A row changed since (a wage or days typed) is not.
bool wageFromHourlySheet(const SavedSheetWage& saved, double hourlyPay, const SheetMonthDays& days);

// The sheet row's daily wage as the month pays it: times the days the month pays a person paid
// by the day, else times the month length.
double sheetMonthlyWage(double sheetDaily, WageKind kind, const SheetMonthDays& days);

// A person whose saved sheet row the run pays only on the clerk's Yes. The sheet's figure is the
// one Yes pays, in the kind Yes pays it in: the month's (the day's for a wage by the day); a row
// that does not keep its kind (`kindKept` false) is paid in the kind the sheet now builds from
// the card, and `daily` is its daily wage as the row holds it. The card's figure is the month's
// (the day's by the day), 0 where it gives none.
struct SheetWageDifference {
    QString code, name;
    double sheet = 0, card = 0;
    WageKind sheetKind = WageKind::Gross;
    WageKind cardKind = WageKind::Gross;
    bool kindKept = true;
    double daily = 0;
    bool operator==(const SheetWageDifference&) const = default;
};

// The kind a saved row's wage is paid in: its own, or where it keeps none, the kind the sheet now
// builds from the card ("H" net, "E" gross).
QString paidSheetKind(const QString& sheetKind, const CardWage& card);

// The question of a run over such a sheet: every person with both figures and their kinds; Yes
// computes from the sheet as saved, any other answer stops before anything is written.
QString sheetWageQuestion(const QString& monthName, const std::vector<SheetWageDifference>& differences);

// A person whose saved sheet row was fed from the hourly sheet, which holds other figures now
// than the row was saved beside (`aypuantaj.saatlik_puantaj`): both as the sheet names them.
struct HourlySheetChange {
    QString code, name;
    QString then, now;
    bool operator==(const HourlySheetChange&) const = default;
};
// The question of a run over such rows, asked as a changed card's: Yes computes from the sheet as
// saved (and the row is taken as saved beside the figures of now), any other answer stops before
// anything is written.
QString hourlySheetQuestion(const QString& monthName, const std::vector<HourlySheetChange>& changes);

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
