#pragma once
#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <optional>
#include <vector>

namespace velmora::management {

// The range and restriction of the reporting window's account reports over `perscari`.
struct AccountRange {
    QDate first, last; // the pickers' days; a movement on `last` counts at any time of day
    bool workplaceChecked = false;
    QString workplace; // movement's `isyeri`
    bool departmentChecked = false;
    QString department; // movement's `bolumu`

    // A restriction is set when its box is checked and its combo holds text.
    bool workplaceSet() const { return workplaceChecked && !workplace.isEmpty(); }
    bool departmentSet() const { return departmentChecked && !department.isEmpty(); }
};

struct PersonMovements {
    QString code, name, workplace, department; // `personel_kodu`, `personel_adi_soyadi`, `isyeri`, `bolumu`
    double borc = 0, alacak = 0;              // `SUMborc`, `SUMalacak`
    qint64 bakiyeKurus() const;
};
struct WorkplaceMovements {
    QString workplace;
    double borc = 0, alacak = 0;
    qint64 bakiyeKurus() const;
};
// The totals row; both empty when no movement is in the range.
struct MovementTotals {
    std::optional<double> borc, alacak;
    std::optional<qint64> bakiyeKurus() const;
};

// Per person (code, name, department, workplace as written on the movements), by name.
std::vector<PersonMovements> movementsPerPerson(const QSqlDatabase& db, const AccountRange& r);
// Per workplace, by workplace.
std::vector<WorkplaceMovements> movementsPerWorkplace(const QSqlDatabase& db, const AccountRange& r);
MovementTotals movementTotals(const QSqlDatabase& db, const AccountRange& r);

// Texts of the window and the prints.
QString accountDescription(const AccountRange& r, bool perWorkplace);
QString accountTitle(const AccountRange& r, bool perWorkplace); // Memo32
QString accountPeriod(const AccountRange& r);                   // Memo30

} // namespace velmora::management
