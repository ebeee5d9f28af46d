#pragma once
#include "common/working_period.h"

#include <array>
#include <optional>

namespace velmora {

// The legal parameters of one payroll month: the `vergi` row whose period covers the month,
// the program-wide payroll options kept in `Puantaj.pua`, and two values derived from them.
// Every wage computation reads them from here. Amounts are TL, rates percent unless noted;
// a flag is true for "E". Members keep the names of their `vergi` fields; the brackets are
// arrays because a name cannot start with a digit (`oran[0]` is `1oran`, `oranbit[5]` is `6oranbit`).
struct PayrollParams {
    WorkingPeriod period; // the month these parameters were loaded for

    // Income-tax brackets on the cumulative yearly base. A bracket with rate 0 takes no part.
    std::array<double, 6> oranbas{}; // `1oranbas`..`6oranbas`: start of the bracket
    std::array<double, 6> oranbit{}; // `1oranbit`..`6oranbit`: end of the bracket
    std::array<double, 6> oran{};    // `1oran`..`6oran`: rate, percent

    // SGK premiums.
    double sskisci = 0;          // employee SGK share
    double sskisverentoplam = 0; // employer SGK share in total, general work-accident share included
    double sskiskazaisv = 0;     // general work-accident share of the employer
    std::array<double, 12> ssktehlike{}; // `ssktehlike1`..`ssktehlike12`: work-accident rate of hazard class 1..12
    double issiziscipr = 0;      // unemployment, employee
    double issizisverenpr = 0;   // unemployment, employer
    double sgdpisci = 0;         // social-security support premium of retired staff, employee
    double sgdpisveren = 0;      // the same, employer
    double ssktaban = 0;         // monthly SGK base floor for 30 days
    double ssktavan = 0;         // monthly SGK base ceiling for 30 days

    // Taxes, minimum wage, severance.
    double dv = 0;               // stamp tax on wages, per mille
    double asgariucret = 0;      // gross monthly minimum wage
    double sakat1 = 0, sakat2 = 0, sakat3 = 0; // monthly disability allowance of degrees 1..3
    double kidemtavan = 0;       // severance ceiling
    double ktdv = 0;             // stamp tax on severance, per mille

    // Minimum living allowance (AGİ), paid up to 2021 (see agiPaid()).
    bool asgarigecimind = false; // the allowance applies (always false from 2022)
    double agimax = 0;
    double agimukkendisi = 0, agiesi = 0, agicocuk1 = 0, agicocuk2 = 0;
    int agicocuk1say = 0, agicocuk2say = 0;

    // Allowances: amount, part of the SGK base (`_ssk`), part of the income-tax base (`_vergi`),
    // a daily amount (`_gunluk`), exempt within the legal limits (`_asgari`).
    double aile_yardimi = 0, yol_parasi = 0, yakacak_parasi = 0, cocuk_parasi = 0, diger_yardim = 0;
    bool aile_yardimi_ssk = false, yol_parasi_ssk = false, yakacak_parasi_ssk = false,
         cocuk_parasi_ssk = false, diger_yardim_ssk = false, is_riski_ssk = false;
    bool aile_yardimi_vergi = false, yol_parasi_vergi = false, yakacak_parasi_vergi = false,
         cocuk_parasi_vergi = false, diger_yardim_vergi = false, is_riski_vergi = false;
    bool aile_yardimi_gunluk = false, yol_parasi_gunluk = false, yakacak_parasi_gunluk = false,
         cocuk_parasi_gunluk = false, diger_yardim_gunluk = false;
    bool aile_yardimi_asgari = true, cocuk_parasi_asgari = true, diger_yardim_asgari = true;
    int cocuk_yard_cocuk_say = 0;
    double yemek_yardimi = 0;    // meal amount a day
    int yemekgun = 0;            // meal days a month
    double yemekgunluk = 0, digergunluk = 0;
    int digergun = 0;
    bool yemek_yardimi_ssk = true, yemek_yardimi_vergi = true;
    bool yemek_yardimi_gunluk = true; // the meal allowance is exempt within the legal limit

    bool iskaza_SGK_dusme = true;  // false: annual-leave days are taken out of the work-accident premium
    bool sendika_yap = true;       // union dues are taken
    bool aydakigunuygula = true;   // every month counts 30 days
    // Points of the employer's pension-share reduction (five-point incentive), outside and
    // inside manufacturing; an empty field reads as 5.
    double tesvikpuan = 5, tesvikpuanimalat = 5;

    // Program-wide payroll options (rates window, `Puantaj.pua`).
    bool ilaveucretsgk = false;  // extra wage in the SGK base
    bool ilaveucretvergi = false; // extra wage in the income-tax base
    bool isriskidv = false;      // work-risk pay in the stamp-tax base
    bool ilaveucretdv = true;    // extra wage in the stamp-tax base
    bool icrabesharic = false;   // the private pension is taken out of the garnishable net
    bool cocukparaal = false;    // child allowance exemption from the amounts below
    bool agiTamamla = true;      // raise the AGİ where the net falls below the net minimum wage (2016-2021)
    bool icraAgiDahil = false;   // the AGİ paid counts in the garnishable net
    double besoran = 3;          // standard private-pension rate
    double cocukistisna6 = 0;    // income-tax-exempt child allowance per child up to six
    double cocukistisnadiger = 0; // the same per older child

    // Derived by derive().
    double asgarimatrah = 0;     // minimum-wage tax base (from 2022, else 0)
    double asgariucretnet = 0;   // net minimum wage

    // Fills `asgarimatrah` and `asgariucretnet` from the members above; the loader calls it last.
    void derive();

    // The work-accident rate of hazard class 1..12 (0 for any other class).
    double hazardRate(int hazardClass) const;
    // The short-term (work-accident) rate a retired person's employer pays on top of the
    // support premium: the class's rate, and the general rate for class 0 or none.
    double retiredAccidentRate(int hazardClass) const;

    // The income-tax base of a wage as a payslip has it: the wage less the employee SGK and
    // unemployment premiums, each rounded as a premium is.
    double taxBaseOfWage(double wage) const;

    // The parameters of a month from the shipped rates files (data/rates) with the options of
    // a new installation; none when no shipped period covers the month. Throws
    // shipped::DataFileError when the shipped files cannot be used.
    static std::optional<PayrollParams> statutory(const WorkingPeriod& period);
};

} // namespace velmora
