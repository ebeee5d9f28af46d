#pragma once
// A month of generated payroll rows: the benchmark month and the check that every row's
// stored taxes agree. Wages from the minimum wage up past the ceiling, part months, overtime,
// meal allowances, retired staff, income-tax-exempt staff and earlier months in every bracket.
#include "payroll/bordro_row.h"

namespace velmora::test {

inline payroll::BordroInput generatedRow(int i)
{
    payroll::BordroInput r;
    r.calis_gun = i % 7 == 0 ? 20 : 30;
    r.brut_ucreti = 20002.50 + (i % 500) * 311.17;
    r.brut_hakedis = r.brut_ucreti / 30 * r.calis_gun;
    r.mesai_tutari = (i % 3) * 1250.40;
    r.bos_tutar3 = i % 4 == 0 ? 2200 : 0;
    r.emekli = i % 11 == 0 ? QStringLiteral("E") : QString();
    r.bos_integ3 = i % 13 == 0 ? 1 : 0;
    r.onceki_aylarGVmatrahi = (i % 9) * 25000.0;
    r.onceki_aylarNETtoplami = (i % 9) * 17002.12;
    r.ucret_bruttenmi = QStringLiteral("E");
    return r;
}

inline constexpr int kGeneratedRows = 10000;

} // namespace velmora::test
