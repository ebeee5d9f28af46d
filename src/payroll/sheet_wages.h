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

// The monthly wage the sheet reads from the card, as the sheet builds it: a daily wage of a card
// paid by the day times the month's days W, the month's minimum wage of a minimum-wage card, the
// net of a card paid net, else the gross.
double sheetWageOfCard(const CardWage& card, double minimumWage, int W);

// Whether a saved sheet row's daily wage (kept to four decimals) was built from another monthly
// wage than `cardWage`. A row without a daily wage is never taken as different.
bool sheetWageDiffers(double sheetDaily, double cardWage, int W);

// The sheet row's daily wage as a monthly wage.
double sheetMonthlyWage(double sheetDaily, int W);

// A person whose saved sheet was built from another wage than the card now holds.
struct SheetWageDifference {
    QString code, name;
    double sheet = 0, card = 0;
    bool operator==(const SheetWageDifference&) const = default;
};

// The question of a run over such a sheet: every person with both figures; Yes computes from the
// sheet as saved, any other answer stops before anything is written.
QString sheetWageQuestion(const QString& monthName, const std::vector<SheetWageDifference>& differences);

} // namespace velmora::payroll
