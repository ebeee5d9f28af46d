#pragma once
#include <QString>
#include <optional>

namespace velmora::payroll {

// The `bordro` fields one row's computation reads, as the payroll run filled them (the column
// of each member is listed once, in payroll/bordro_schema.cpp). Empty
// numeric fields are 0. Where the table reuses a field for a result (`ozel_indirim`, `kes1`,
// `agi_gelir_vergisi` ...) this holds what the run put in; BordroResult holds what is stored.
struct BordroInput {
    // Days and earnings.
    double calis_gun = 0;              // paid days of the month
    std::optional<int> isgunu;         // working days; empty: `calis_gun`
    int yillik_izinli_gun = 0;         // annual-leave days
    int ucretsizizin = 0;              // missing days (the sheet's): paid days are then not a month worked whole
    double brut_ucreti = 0;            // monthly gross wage (30 days)
    double brut_hakedis = 0;           // gross earned for the paid days
    double yevmiye = 0;                // daily gross wage; kept when there is nothing to derive it from
    double mesai_tutari = 0;           // overtime
    double izinodemesi = 0;            // leave pay
    double ikramiye = 0;               // bonus: always liable to SGK, income tax and stamp tax
    // Allowances.
    double aile_yardimi = 0, is_riski = 0, yol_parasi = 0, yakacak_parasi = 0, cocuk_yardimi = 0;
    double kes3 = 0;                   // education aid
    double bos_tutar3 = 0;             // meal allowance
    double ilave_ucret = 0;            // extra wage
    int cocuk_sayisi = 0;              // children counted for the child allowance
    int bos_tutar2 = 0;                // of them, children up to six
    // Insurance and tax status.
    int tehlike_derecesi = 0;          // hazard class 0..12, 99 = no SGK premiums
    QString SSKbelgeturu;              // SGK document type, two digits
    QString emekli;                    // "E" retired
    int sakat = 0;                     // disability degree 0..3
    int bos_integ3 = 0;                // tax status: 1 income tax exempt, 2 none, 3 income and stamp tax exempt,
                                       // 4 no minimum-wage exemption, 0 not set
    // Union dues.
    double sendika_aidati = 0;
    QString sendika_yap;               // "0": dues lower the tax base, "1": they do not, empty: no dues
    // Earlier months of the year (and an earlier employer).
    double onceki_aylarGVmatrahi = 0;  // cumulative income-tax base, exemption bases included
    double onceki_aylarNETtoplami = 0; // cumulative minimum-wage exemption bases
    double ozel_indirim = 0;           // exemption base already used at an earlier employer this month
    // AGİ (years before 2022), as the run set it.
    double agi_oran = 0;
    double agi_gelir_vergisi = 0;
    double asgari_gecim_indirimi = 0;
    double asgari_gecim_onceki_ay = 0; // exemption tax as the run left it (0); read before 2022
    // Net wage and deductions.
    QString ucret_bruttenmi;           // "H" (or older "A"): agreed net wage; else gross
    double sicil_net_ucret = 0;        // the agreed net wage
    double kes1 = 0;                   // 1: a quarter of the net is garnished
    double kes2 = 0;                   // fixed garnishment
    double bes_oran = 0;               // private-pension rate
    double bes_sabit_tutar = 0;        // fixed private-pension amount; wins over the rate

    bool isRetired() const { return emekli == QLatin1String("E") || SSKbelgeturu == QLatin1String("02"); }
    bool isNetRegistered() const { return ucret_bruttenmi == QLatin1String("H") || ucret_bruttenmi == QLatin1String("A"); }
    friend bool operator==(const BordroInput&, const BordroInput&) = default;
};

// What the run brings to one row's computation besides the row itself.
struct RowContext {
    double privateInsurance = 0;       // the person's private insurance premiums of the month
    double advances = 0;               // advances of the month
    // An earlier employer's exemption (`ozel_indirim`) is honoured; the single-person run turns it
    // off on the rows of other people.
    bool previousEmployerApplies = true;
    std::optional<double> shortfall2017; // the person's earlier shortfall of 2017 (November and December)
};

// Workings of one row, kept for checks and payslips; not stored.
struct RowWorkings {
    int monthLength = 0;
    int sgkDays = 0;
    double totalGross = 0;
    double sgkExempt = 0;
    double taxExempt = 0;
    double stampExempt = 0;
    double floorTopUp = 0;
    double taxBase = 0;                // income-tax base after the status overrides, before the exemption
    double exemptionGross = 0;         // the gross whose stamp tax the minimum-wage exemption covers
    double bracketTax = 0;
    double privateInsurance = 0;       // the part deducted from the tax base
    double unionDues = 0;
    double net = 0;                    // total gross less the statutory deductions, before union dues
    friend bool operator==(const RowWorkings&, const RowWorkings&) = default;
};

// The row's computed fields as they are stored (each rounded as it is written).
struct BordroResult {
    double brut_ucreti = 0;
    double brut_hakedis = 0;
    double toplam_brut_ucret = 0;
    int ssk_gun = 0;
    double ssk_matrahi = 0;
    double ssk_isci = 0, ssk_isveren = 0, issiz_isci = 0, issiz_isveren = 0;
    double ssk_isci_toplami = 0;
    double sos_guv_dest_prim = 0, sos_guv_dest_isveren = 0;
    double ssk_toplami = 0;
    double ucretliizin = 0;
    double sakatlik_indirimi = 0;
    double ozel_indirim = 0;           // the minimum-wage exemption base of the month
    double asgari_gecim_onceki_ay = 0; // income tax on the exemption base
    double gv_matrahi = 0;
    double gelir_vergisi = 0;
    double agi_gelir_vergisi = 0;
    double asgari_gecim_indirimi = 0;
    double net_gelir_vergisi = 0;
    double damga_vergisi = 0;
    double kesinti_toplami = 0;
    double net_hakedis = 0;
    double net_ucret = 0;
    double avans_kesintisi = 0;
    double kes1 = 0;                   // the quarter garnishment amount
    double bes_tutar = 0;
    double odenecek = 0;
    double yevmiye = 0;
    bool belowMinimumWage = false;     // belongs on the below-minimum-wage list
    RowWorkings w;
    friend bool operator==(const BordroResult&, const BordroResult&) = default;
};

} // namespace velmora::payroll
