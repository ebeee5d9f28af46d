#include "rates/rates_store.h"
#include "rates/vergi_schema.h"

namespace velmora::rates {

namespace {

struct YearRates {
    int year;
    double minimumWage, ceiling;
    double limits[4];
    double accident;           // employer work-accident share and every hazard class
    double supportEmployer;    // social-security support premium, employer
    double employerTotal;
    double disability[3];
    double severance[2];       // severance ceiling of the first and the second half
};

// The legal figures of each year: brackets of the income-tax law, SGK floor and ceiling
// from the minimum wage, the severance ceiling as announced for each half-year.
const YearRates kYears[] = {
    {2024, 20002.50, 150018.90, {110000, 230000, 870000, 3000000}, 2, 22.5, 20.5, {6900, 4000, 1700},
     {35058.58, 41828.42}},
    {2025, 26005.50, 195041.40, {158000, 330000, 1200000, 4300000}, 2.25, 22.75, 20.75, {9900, 5700, 2400},
     {46655.43, 53919.68}},
};

RatesRow halfYear(const YearRates& y, int half)
{
    RatesRow r;
    const QString E = QStringLiteral("E"), H = QStringLiteral("H");
    r[kStart] = half == 0 ? QDate(y.year, 1, 1) : QDate(y.year, 7, 1);
    r[kEnd] = half == 0 ? QDate(y.year, 6, 30) : QDate(y.year, 12, 31);
    const int rates[5] = {15, 20, 27, 35, 40};
    r[bracketStart(1)] = 0.0;
    for (int k = 1; k <= 5; ++k) {
        r[bracketRate(k)] = rates[k - 1];
        if (k <= 4)
            r[bracketEnd(k)] = y.limits[k - 1];
    }
    for (int k = 2; k <= 5; ++k)
        r[bracketStart(k)] = *nextBracketStart(r, k);

    r[QStringLiteral("asgariucret")] = y.minimumWage;
    r[QStringLiteral("ssktaban")] = y.minimumWage;
    r[QStringLiteral("ssktavan")] = y.ceiling;
    r[QStringLiteral("sskyasliisci")] = 9.0;
    r[QStringLiteral("sskyasliisv")] = 11.0;
    r[QStringLiteral("sskhastaisci")] = 5.0;
    r[QStringLiteral("sskhastaisv")] = 7.5;
    r[QStringLiteral("sskiskazaisci")] = 0.0;
    r[QStringLiteral("sskiskazaisv")] = y.accident;
    for (int k = 1; k <= 12; ++k)
        r[QStringLiteral("ssktehlike%1").arg(k)] = y.accident;
    r[QStringLiteral("sskanaisci")] = 0.0;
    r[QStringLiteral("sskanaisv")] = 0.0;
    r[kEmployeeTotal] = 14.0;
    r[kEmployerTotal] = y.employerTotal;
    r[QStringLiteral("issiziscipr")] = 1.0;
    r[QStringLiteral("issizisverenpr")] = 2.0;
    r[QStringLiteral("sgdpisci")] = 7.5;
    r[QStringLiteral("sgdpisveren")] = y.supportEmployer;
    r[QStringLiteral("dv")] = 7.59;
    r[QStringLiteral("ktdv")] = 7.59;
    r[QStringLiteral("kidemtavan")] = y.severance[half];
    for (int k = 1; k <= 3; ++k)
        r[QStringLiteral("sakat%1").arg(k)] = y.disability[k - 1];
    r[QStringLiteral("asgarigecimind")] = H;
    const int leave[3][2] = {{5, 14}, {9, 20}, {50, 26}};
    for (int k = 1; k <= 3; ++k) {
        r[QStringLiteral("yillik_izin%1yil").arg(k)] = leave[k - 1][0];
        r[QStringLiteral("yillik_izin%1gun").arg(k)] = leave[k - 1][1];
    }
    r[QStringLiteral("gunluk_calisma_saati")] = 7.5;
    r[QStringLiteral("aylik_calisma_saati")] = 225.0;

    // The flags are stored with the values a computation takes for an empty flag, so that the
    // window shows what the payroll will do.
    for (const char* a : {"aile_yardimi", "yol_parasi", "yakacak_parasi", "cocuk_parasi", "diger_yardim"})
        for (const char* s : {"_ssk", "_vergi", "_gunluk"})
            r[QString::fromLatin1(a) + QString::fromLatin1(s)] = H;
    r[QStringLiteral("is_riski_ssk")] = H;
    r[QStringLiteral("is_riski_vergi")] = H;
    for (const char* f : {"iskaza_SGK_dusme", "sendika_yap", "aydakigunuygula", "aile_yardimi_asgari",
                          "diger_yardim_asgari", "cocuk_parasi_asgari", "yemek_yardimi_ssk", "yemek_yardimi_vergi",
                          "yemek_yardimi_gunluk"})
        r[QString::fromLatin1(f)] = E;
    return r;
}

} // namespace

QList<RatesRow> shippedRates()
{
    QList<RatesRow> rows;
    for (const auto& y : kYears)
        for (int half = 0; half < 2; ++half)
            rows << halfYear(y, half);
    return rows;
}

} // namespace velmora::rates
