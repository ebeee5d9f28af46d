#include "payroll/gross_to_net.h"

#include "common/month_days.h"
#include "common/rounding.h"
#include "payroll/income_tax.h"
#include "payroll/net_to_gross.h"
#include "rates/legal_periods.h"
#include "rates/payroll_params.h"

#include <QDate>
#include <algorithm>
#include <cmath>

namespace velmora::payroll {

PayrollError::PayrollError(const QString& message)
    : std::runtime_error(message.toStdString()), m_message(message)
{
}

QString hazardClassMessage(int hazardClass)
{
    return QStringLiteral("Tehlike derecesi %1 için SGK oranı yok. Tehlike derecesi 0 ile 12 arasında, "
                          "SGK'sız çalışanlar için 99 olmalıdır.")
        .arg(hazardClass);
}

namespace {

bool is(const QString& text, const char* value) { return text == QLatin1String(value); }

int calendarLength(const PayrollParams& p)
{
    return p.period.isValid() ? QDate(p.period.year(), p.period.month(), 1).daysInMonth() : 30;
}

// Extra employer points of the SGK document types that carry a higher long-term premium.
double documentPoints(const QString& type)
{
    if (is(type, "29") || is(type, "30"))
        return 1;
    if (is(type, "32") || is(type, "33"))
        return 1.5;
    if (is(type, "35") || is(type, "36"))
        return 3;
    return 0;
}

double disabilityAllowance(const PayrollParams& p, int degree)
{
    switch (degree) {
    case 1: return p.sakat1;
    case 2: return p.sakat2;
    case 3: return p.sakat3;
    default: return 0;
    }
}

double nonNegative(double v) { return v < 0 ? 0.0 : v; }

} // namespace

int sgkDays(const PayrollParams& p, const BordroInput& row)
{
    return sgkDaysOf(row.calis_gun, row.ucretsizizin, calendarLength(p));
}

AgiSettlement settleAgi(double gelirVergisi, double agiIn, double agiBaseIn, double storedTaxBase, double net,
                        std::optional<double> completionTarget)
{
    AgiSettlement s{0, agiIn, agiBaseIn};
    // The AGİ is a credit against the income tax: it never exceeds the tax of the month.
    if (toKurus(gelirVergisi - agiIn) > 0) {
        s.net_gelir_vergisi = R2(gelirVergisi - agiIn);
    } else {
        s.agi_gelir_vergisi = R2(gelirVergisi);
        s.asgari_gecim_indirimi = R2(storedTaxBase);
    }
    if (!completionTarget)
        return s;
    const double have = R2(net) + agiIn;
    if (toKurus(have) < toKurus(*completionTarget) && toKurus(s.net_gelir_vergisi) > 0) {
        const double shortfall = *completionTarget - have;
        if (toKurus(s.net_gelir_vergisi) <= toKurus(shortfall)) {
            s.agi_gelir_vergisi = R2(gelirVergisi);
            s.net_gelir_vergisi = 0;
        } else {
            s.agi_gelir_vergisi = R2(*completionTarget - R2(net));
            s.net_gelir_vergisi = R2(gelirVergisi - s.agi_gelir_vergisi);
        }
    }
    return s;
}

std::optional<double> netCompletionTarget(const PayrollParams& p, const BordroInput& row, double totalGross,
                                          const RowContext& ctx)
{
    const int days = static_cast<int>(roundTo(row.calis_gun, 0));
    if (!p.agiTamamla || row.agi_oran <= 0 || (days != 30 && days != 31) || row.calis_gun != days)
        return std::nullopt;
    const AgiCompletion rule = agiCompletion(p.period);
    switch (rule.target) {
    case AgiCompletion::Target::None: return std::nullopt;
    case AgiCompletion::Target::Fixed: {
        const double earlier = rule.addsEarlierShortfall && ctx.shortfall2017 ? R2(*ctx.shortfall2017) : 0.0;
        return earlier > 0 ? earlier + rule.amount : rule.amount;
    }
    case AgiCompletion::Target::NetMinimumWage:
        if (p.asgariucretnet > 0 && toKurus(totalGross) >= toKurus(p.asgariucret))
            return p.asgariucretnet;
        return std::nullopt;
    }
    return std::nullopt;
}

namespace {

// What stage 1 finds besides the workings it records.
struct DaysOfRow {
    int mealDays = 0;
};

// Stage 1: month length, SGK days, working and meal days, total gross.
DaysOfRow daysAndGross(const BordroInput& in, const PayrollParams& p, RowWorkings& w)
{
    const int calendar = calendarLength(p);
    w.monthLength = p.aydakigunuygula ? 30 : calendar;
    const int days = static_cast<int>(roundTo(in.calis_gun, 0));
    w.sgkDays = sgkDays(p, in);
    const int workDays = std::min(in.isgunu ? *in.isgunu : days, days);
    w.totalGross = R4(in.brut_hakedis + in.aile_yardimi + in.is_riski + in.yol_parasi + in.yakacak_parasi +
                      in.cocuk_yardimi + in.kes3 + in.ikramiye + in.bos_tutar3 + in.ilave_ucret + in.mesai_tutari +
                      in.izinodemesi);
    return DaysOfRow{std::min(p.yemekgun, workDays)};
}

// Stage 2: the parts of the allowances outside the SGK, income-tax and stamp-tax bases. The
// stamp-exempt part is completed by the minimum-wage exemption in stage 4.
void exemptParts(const BordroInput& in, const PayrollParams& p, int mealDays, RowWorkings& w)
{
    const double familyCap = R2(p.asgariucret / 10 / 30) * in.calis_gun;
    const double mealCap = R2(p.asgariucret / 30 * 2365 / 10000) * mealDays;
    const double childSgkCap = p.asgariucret / 50 * std::min(in.cocuk_sayisi, 2);
    const bool childAllowance = in.cocuk_yardimi > 0 && in.cocuk_sayisi > 0;

    double sgkExempt = 0;
    if (in.aile_yardimi > 0)
        sgkExempt += p.aile_yardimi_asgari ? std::min(in.aile_yardimi, familyCap) : (p.aile_yardimi_ssk ? 0 : in.aile_yardimi);
    if (in.bos_tutar3 > 0)
        sgkExempt += p.yemek_yardimi_gunluk ? std::min(in.bos_tutar3, mealCap) : (p.yemek_yardimi_ssk ? 0 : in.bos_tutar3);
    if (!p.yol_parasi_ssk)
        sgkExempt += in.yol_parasi;
    if (!p.yakacak_parasi_ssk)
        sgkExempt += in.yakacak_parasi;
    if (childAllowance && !p.cocuk_parasi_ssk)
        sgkExempt += p.cocuk_parasi_asgari ? std::min(in.cocuk_yardimi, childSgkCap) : in.cocuk_yardimi;
    if (!p.is_riski_ssk)
        sgkExempt += in.is_riski;
    if (!p.ilaveucretsgk)
        sgkExempt += in.ilave_ucret;
    if (in.kes3 > 0 && !p.diger_yardim_ssk)
        sgkExempt += in.kes3;
    w.sgkExempt = sgkExempt;

    double taxExempt = 0;
    if (!p.aile_yardimi_vergi)
        taxExempt += in.aile_yardimi;
    if (!p.yol_parasi_vergi)
        taxExempt += in.yol_parasi;
    if (!p.yakacak_parasi_vergi)
        taxExempt += in.yakacak_parasi;
    if (!p.is_riski_vergi)
        taxExempt += in.is_riski;
    if (!p.ilaveucretvergi)
        taxExempt += in.ilave_ucret;
    if (!p.diger_yardim_vergi)
        taxExempt += in.kes3;
    if (!p.yemek_yardimi_vergi)
        taxExempt += in.bos_tutar3;
    if (childAllowance && !p.cocuk_parasi_vergi) {
        const double childTaxCap =
            in.bos_tutar2 * p.cocukistisna6 + (in.cocuk_sayisi - in.bos_tutar2) * p.cocukistisnadiger;
        taxExempt += p.cocuk_parasi_asgari ? std::min(in.cocuk_yardimi, childTaxCap) : in.cocuk_yardimi;
    }
    w.taxExempt = taxExempt;

    double stampExempt = 0;
    if (!p.isriskidv)
        stampExempt += in.is_riski;
    if (!p.ilaveucretdv)
        stampExempt += in.ilave_ucret;
    if (!p.yemek_yardimi_vergi)
        stampExempt += in.bos_tutar3;
    w.stampExempt = stampExempt;
}

// What stage 3 hands to the later stages.
struct Premiums {
    double base = 0;          // SGK base after floor and ceiling
    double employeeTotal = 0; // employee SGK + unemployment, or the employee support premium
    double sgkTotal = 0;
};

// Stage 3: SGK base between the floor and the ceiling of the days, and the premiums.
Premiums sgkPremiums(const BordroInput& in, const PayrollParams& p, BordroResult& out)
{
    RowWorkings& w = out.w;
    const int h = in.tehlike_derecesi;
    const double x = w.totalGross - w.sgkExempt;
    double floor = p.ssktaban;
    double ceiling = p.ssktavan;
    // A month of fewer than 30 SGK days has the floor and ceiling of its days (28 days of
    // February beside 2 missing ones too: only a month worked whole counts 30).
    if (w.sgkDays < 30) {
        floor = p.ssktaban / 30 * w.sgkDays;
        ceiling = p.ssktavan / 30 * w.sgkDays;
    }
    double base = x;
    double topUp = 0;
    if (x >= ceiling) {
        base = ceiling;
    } else if (x <= floor) {
        base = floor;
        topUp = floor - x;
    }

    double employerRate = 0;
    double retiredEmployerRate = 0;
    if (h == 99) {
        base = 0;
        topUp = 0;
    } else {
        employerRate = h == 0 ? p.sskisverentoplam : p.sskisverentoplam - p.sskiskazaisv + p.hazardRate(h);
        // The support premium and, on top of it, the short-term premium of the class.
        retiredEmployerRate = p.sgdpisveren + p.retiredAccidentRate(h);
    }
    employerRate += documentPoints(in.SSKbelgeturu);
    w.floorTopUp = topUp;

    Premiums r;
    r.base = base;
    if (!in.isRetired()) {
        double leaveRelief = 0;
        const int leaveDays = p.iskaza_SGK_dusme ? 0 : in.yillik_izinli_gun;
        if (leaveDays >= 1 && leaveDays <= in.calis_gun && w.sgkDays > 0) {
            // The work-accident premium is not due for the annual-leave days.
            leaveRelief = (employerRate - (p.sskisverentoplam - p.sskiskazaisv)) * base / w.sgkDays * leaveDays / 100;
            out.ucretliizin = R2plus(base / w.sgkDays * leaveDays);
        }
        out.ssk_isci = nonNegative(R2plus((base - topUp) * p.sskisci / 100));
        // The employer bears the employee's share of the part of the base the floor added.
        const double floorShare = topUp > 0 ? R2plus(topUp * p.sskisci / 100) : 0.0;
        out.ssk_isveren = nonNegative(R2plus(base * employerRate / 100 - leaveRelief) + floorShare);
        out.issiz_isci = nonNegative(R2plus((base - topUp) * p.issiziscipr / 100));
        out.issiz_isveren = nonNegative(R2plus(base * p.issizisverenpr / 100) +
                                        (topUp > 0 ? R2plus(topUp * p.issiziscipr / 100) : 0.0));
        r.employeeTotal = out.ssk_isci + out.issiz_isci;
        r.sgkTotal = out.ssk_isci + out.ssk_isveren + out.issiz_isci + out.issiz_isveren;
    } else {
        out.sos_guv_dest_prim = R2plus((base - topUp) * p.sgdpisci / 100);
        out.sos_guv_dest_isveren = R2plus(base * retiredEmployerRate / 100) +
                                   (topUp > 0 ? R2plus(topUp * p.sgdpisci / 100) : 0.0);
        r.employeeTotal = out.sos_guv_dest_prim;
        r.sgkTotal = out.sos_guv_dest_prim + out.sos_guv_dest_isveren;
    }
    return r;
}

// What stage 4 hands to stage 5.
struct Taxes {
    double disability = 0;
    double exemption = 0;     // the minimum-wage exemption base
    double exemptionTax = 0;
    double incomeTax = 0;
    double stamp = 0;
    double storedTaxBase = 0; // the tax base less the exemption base
};

// Stage 4: income-tax base, minimum-wage exemption, income tax and stamp tax.
Taxes incomeAndStampTax(const BordroInput& in, const PayrollParams& p, const RowContext& ctx,
                        const Premiums& premiums, RowWorkings& w)
{
    const bool exemptionYears = minimumWageExempt(p.period);
    const int status = in.bos_integ3;
    const double employeeTotal = premiums.employeeTotal;
    Taxes t;
    t.disability = disabilityAllowance(p, in.sakat);
    w.unionDues = in.sendika_yap.isEmpty() ? 0.0 : R2(in.sendika_aidati);
    double taxBase = w.totalGross - (employeeTotal + t.disability + w.taxExempt);
    if (is(in.sendika_yap, "0"))
        taxBase -= w.unionDues;

    double insurance = ctx.privateInsurance;
    if (insurance > 0) {
        if (insurance > taxBase)
            insurance = R2(taxBase);
        if (insurance > p.asgariucret)
            insurance = p.asgariucret;
        if (insurance > 0)
            taxBase -= insurance;
    }
    w.privateInsurance = std::max(insurance, 0.0);

    // The exemption covers the minimum wage of the days worked: in a part month it is the tax
    // base of the minimum wage of those days, its premiums computed as on a payslip.
    const bool partMonth = w.sgkDays < 30;
    const double grossOfDays = partMonth ? R2(p.asgariucret * w.sgkDays / 30) : p.asgariucret;
    const double baseOfDays = p.asgarimatrah <= 0 ? 0.0 : partMonth ? p.taxBaseOfWage(grossOfDays) : p.asgarimatrah;
    const bool noExemption = status == 4 || status == 1 || status == 3;

    double exemption = 0;
    double exemptionGross = grossOfDays;
    if (exemptionYears && status != 4)
        exemption = std::min(baseOfDays, taxBase);
    if (in.ozel_indirim > 0) {
        // An earlier employer of the same month used part of the month's exemption; the stamp
        // exemption then follows the gross of what is left.
        if (ctx.previousEmployerApplies)
            exemption = std::min(baseOfDays, p.asgarimatrah - in.ozel_indirim);
        const double k = in.isRetired() ? 1 - p.sgdpisci / 100 : 1 - (p.sskisci + p.issiziscipr) / 100;
        exemptionGross = k > 0 ? exemption / k : exemption;
        if (exemption + employeeTotal < exemptionGross)
            exemptionGross = exemption + employeeTotal;
        exemptionGross = std::min(exemptionGross, grossOfDays);
    }
    exemption = noExemption ? 0.0 : nonNegative(std::min(exemption, taxBase));
    t.exemption = exemption;

    // The taxes are kept in kuruş: the tax of each bracket's part and the exemption tax are
    // each rounded, then subtracted, so the stored figures always agree.
    std::int64_t exemptionTax = toKurus(in.asgari_gecim_onceki_ay); // before the exemption the field is the run's
    if (exemptionYears)
        exemptionTax = (noExemption || exemption <= 0) ? 0 : exemptionTaxKurus(p, in.onceki_aylarNETtoplami, exemption);
    t.exemptionTax = static_cast<double>(exemptionTax) / 100;

    taxBase = nonNegative(taxBase);
    if (status == 1 || status == 3 || (is(in.SSKbelgeturu, "04") && status == 0))
        taxBase = 0;
    w.taxBase = taxBase;
    const std::int64_t bracketTax = bracketTaxKurus(p, in.onceki_aylarGVmatrahi, taxBase);
    w.bracketTax = static_cast<double>(bracketTax) / 100;
    t.incomeTax = static_cast<double>(std::max<std::int64_t>(bracketTax - exemptionTax, 0)) / 100;

    // Stamp tax of the liable gross less the stamp tax of the exempt minimum wage of the days.
    const double liable = std::max(w.totalGross - w.stampExempt, 0.0);
    const bool stampExemption = exemptionYears && status != 4 && status != 1;
    w.exemptionGross = exemptionYears ? nonNegative(exemptionGross) : 0.0;
    w.stampExempt = std::min(w.stampExempt + (stampExemption ? w.exemptionGross : 0.0), w.totalGross);
    std::int64_t stamp = stampTaxKurus(liable, p.dv);
    if (stampExemption)
        stamp -= std::min(stampTaxKurus(w.exemptionGross, p.dv), stamp);
    t.stamp = status == 3 ? 0.0 : static_cast<double>(stamp) / 100;

    t.storedTaxBase = nonNegative(taxBase - exemption);
    return t;
}

// Stage 5: net, AGİ, deductions and the stored results.
void netAndResults(const BordroInput& in, const PayrollParams& p, const RowContext& ctx, const Premiums& premiums,
                   const Taxes& t, BordroResult& out)
{
    RowWorkings& w = out.w;
    const int status = in.bos_integ3;
    const double deductions = t.incomeTax + t.stamp + premiums.employeeTotal;
    w.net = R2(w.totalGross - deductions);
    double payable = w.net - ctx.advances - w.unionDues;

    out.brut_hakedis = in.brut_hakedis;
    out.brut_ucreti = in.brut_ucreti;
    out.toplam_brut_ucret = R2(w.totalGross);
    out.ssk_matrahi = R2(premiums.base);
    out.ssk_isci_toplami = R2(premiums.employeeTotal);
    out.ssk_toplami = R2(premiums.sgkTotal);
    out.gv_matrahi = R2(t.storedTaxBase);
    out.gelir_vergisi = R2(t.incomeTax);
    out.asgari_gecim_onceki_ay = R2(t.exemptionTax);

    const AgiSettlement agi = settleAgi(out.gelir_vergisi, in.agi_gelir_vergisi, in.asgari_gecim_indirimi,
                                        t.storedTaxBase, w.net, netCompletionTarget(p, in, w.totalGross, ctx));
    out.net_gelir_vergisi = agi.net_gelir_vergisi;
    out.agi_gelir_vergisi = agi.agi_gelir_vergisi;
    out.asgari_gecim_indirimi = agi.asgari_gecim_indirimi;

    out.damga_vergisi = R2(t.stamp);
    out.kesinti_toplami = R2(deductions);

    double garnishable = (p.icraAgiDahil ? w.net + out.agi_gelir_vergisi : w.net) - in.kes2;
    out.bes_tutar = 0;
    if (in.bes_oran > 0) {
        // Whole lira of the rate on the premium base; R4 first so 29.9999999 is not cut to 29.
        out.bes_tutar = nonNegative(std::trunc(R4((out.ssk_matrahi - w.floorTopUp) * in.bes_oran / 100)));
    }
    if (in.bes_sabit_tutar > 0)
        out.bes_tutar = in.bes_sabit_tutar;
    if (p.icrabesharic)
        garnishable -= out.bes_tutar;
    garnishable = nonNegative(garnishable);
    out.kes1 = in.kes1 == 1 ? R2(garnishable / 4) : 0.0;
    payable -= out.kes1 + in.kes2 + out.bes_tutar;

    out.avans_kesintisi = R2(ctx.advances);
    out.odenecek = R2(payable);
    out.sakatlik_indirimi = R2(t.disability);
    out.ozel_indirim = R2(t.exemption);
    out.ssk_gun = w.sgkDays;
    out.net_hakedis = R2(w.net - w.unionDues);
    out.net_ucret = out.net_hakedis;

    out.yevmiye = in.yevmiye;
    if (w.sgkDays > 0 && in.brut_hakedis > 0) {
        // The daily wage with the four decimals the sheet keeps it with: a gross row's own daily
        // wage where it pays the gross earned of the paid days, else the gross earned over them.
        const bool ownWagePaid =
            !in.isNetRegistered() && in.yevmiye > 0 && toKurus(in.yevmiye * in.calis_gun) == toKurus(in.brut_hakedis);
        out.yevmiye = ownWagePaid ? R4(in.yevmiye) : R4(in.brut_hakedis / in.calis_gun);
        if (in.isNetRegistered())
            out.brut_ucreti = R2(in.brut_hakedis / w.sgkDays * 30);
    }

    out.belowMinimumWage = toKurus(out.brut_ucreti) < toKurus(p.asgariucret) && status != 4 && status != 3 &&
                           in.tehlike_derecesi != 99;
}

} // namespace

BordroResult computeRow(const BordroInput& in, const PayrollParams& p, const RowContext& ctx)
{
    const int h = in.tehlike_derecesi;
    if (!((h >= 0 && h <= 12) || h == 99))
        throw PayrollError(hazardClassMessage(h));

    BordroResult out;
    const DaysOfRow days = daysAndGross(in, p, out.w);
    exemptParts(in, p, days.mealDays, out.w);
    const Premiums premiums = sgkPremiums(in, p, out);
    const Taxes taxes = incomeAndStampTax(in, p, ctx, premiums, out.w);
    netAndResults(in, p, ctx, premiums, taxes, out);
    return out;
}

BordroResult grossToNet(const BordroInput& row, const PayrollParams& p, const RowContext& ctx)
{
    BordroResult r = computeRow(row, p, ctx);
    if (!row.isNetRegistered())
        return r;
    // An agreed net missed by one kuruş: take the gross that reaches it and compute again, so
    // the stored gross, deductions and net still add up.
    const auto miss = toKurus(row.sicil_net_ucret) - toKurus(r.w.net);
    if (miss != 1 && miss != -1)
        return r;
    const double gross = settleGross(row, p, ctx, &BordroInput::brut_hakedis, row.sicil_net_ucret,
                                     row.brut_hakedis + miss * 0.01);
    if (toKurus(gross) == toKurus(row.brut_hakedis))
        return r;
    BordroInput moved = row;
    moved.brut_ucreti = R2(row.brut_ucreti + (gross - row.brut_hakedis));
    moved.brut_hakedis = gross;
    return computeRow(moved, p, ctx);
}

} // namespace velmora::payroll
