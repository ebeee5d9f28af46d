/*
 * Derives the wage figures of a personnel card from one another and places a gross against the two
 * legal limits. A daily wage becomes a month of 30 days; for a net wage the path goes on through
 * BrutBul to grossFromNet, where netExitGross ends too. The functions change only the row they are
 * given, so storing it is left to the caller.
 */
#include "personnel/wage_derivation.h"

#include "common/rounding.h"
#include "payroll/net_to_gross.h"
#include "personnel/pers_schema.h"

namespace velmora {

namespace {

// The payroll's tax status of a `bosnot3` exemption kind.
int taxStatus(const QString& exemption)
{
    if (exemption == QLatin1String("E"))
        return 1;
    if (exemption == QLatin1String("D"))
        return 3;
    if (exemption == QLatin1String("Y"))
        return 4;
    if (exemption == QLatin1String("H"))
        return 2;
    return 0;
}

} // namespace

double grossFromNet(const PayrollParams& p, double net, const PersonRow& row)
{
    if (net <= 0)
        return 0;
    // A whole month of the person as the payroll run would compute it.
    payroll::BordroInput in;
    in.calis_gun = 30;
    bool ok = false;
    // Hazard text that is empty or not a number counts as 0.
    const int hazard = row.text(QStringLiteral("tehlike_derecesi")).trimmed().toInt(&ok);
    in.tehlike_derecesi = ok ? hazard : 0;
    in.SSKbelgeturu = row.text(pers::belgeTuru);
    in.emekli = row.text(pers::emekli);
    in.sakat = static_cast<int>(row.number(QStringLiteral("sakatlik_derecesi")));
    in.bos_integ3 = taxStatus(row.text(QStringLiteral("bosnot3")));
    // Fixed to net whatever the card's own kind says, because the figure being converted is a net
    // one.
    in.ucret_bruttenmi = QStringLiteral("H");
    in.sicil_net_ucret = net;
    return R2(payroll::netToGross(in, p, payroll::RowContext{}, net));
}

WageLevel wageLevel(double gross, const PayrollParams& p)
{
    // Both comparisons are strict, so a gross equal to a limit passes. With a floor of 20000 and a
    // minimum wage of 22000, 21000 is BelowMinimum and 22000 is Ok.
    const bool belowFloor = gross < p.ssktaban;
    const bool belowMinimum = gross < p.asgariucret;
    if (belowFloor && belowMinimum)
        return WageLevel::BelowBoth;
    if (belowFloor)
        return WageLevel::BelowFloor;
    if (belowMinimum)
        return WageLevel::BelowMinimum;
    return WageLevel::Ok;
}

QString wageLevelQuestion(WageLevel level)
{
    switch (level) {
    case WageLevel::BelowFloor:
        return QStringLiteral("Brüt ücret SSK Taban ücretten düşüktür.\n\rDevam edilsinmi?");
    case WageLevel::BelowMinimum:
        return QStringLiteral("Brüt ücret asgari ücretten düşüktür.\n\rDevam edilsinmi?");
    case WageLevel::BelowBoth:
        return QStringLiteral("Brüt ücret asgari ücret ve SSK Taban ücretten düşüktür.\n\rDevam edilsinmi?");
    case WageLevel::Ok:
        break;
    }
    return {};
}

bool isNetWage(const PersonRow& row)
{
    const QString k = row.text(pers::bruttenmi);
    return k == QLatin1String("H") || k == QLatin1String("A");
}

std::optional<double> netExitGross(const PersonRow& row, const PayrollParams& p)
{
    if (row.number(pers::brut) >= 1 || row.isEmpty(pers::net) || !isNetWage(row) || row.number(pers::net) <= 0)
        return std::nullopt;
    return grossFromNet(p, row.number(pers::net), row);
}

bool BrutBul(PersonRow& row, const PayrollParams& p)
{
    if (row.isEmpty(pers::net) || row.number(pers::net) <= 0)
        return false;
    // Only kind "E" protects a gross already on the card. For the other kinds the gross is worked
    // out again, so a changed net carries through.
    if (row.text(pers::bruttenmi) == QLatin1String("E") && row.number(pers::brut) > 0)
        return false;
    row.set(pers::brut, grossFromNet(p, row.number(pers::net), row));
    return true;
}

bool GunlukBul(PersonRow& row, const PayrollParams& p)
{
    const double daily = row.number(pers::gunluk);
    if (daily == 0 || row.text(pers::gunluktenmi) != QLatin1String("E"))
        return false;
    const QString k = row.text(pers::bruttenmi);
    // Kinds "E" and "B" take the daily wage as gross: 1000 a day sets the gross to 30000 and
    // leaves the net alone. For other kinds 30000 becomes the net, and BrutBul then replaces the
    // gross, even one already filled, since its exception for "E" cannot apply here.
    if (k != QLatin1String("E") && k != QLatin1String("B")) {
        row.set(pers::net, R2(daily * 30));
        BrutBul(row, p);
    } else {
        row.set(pers::brut, R2(daily * 30));
    }
    return true;
}

} // namespace velmora
