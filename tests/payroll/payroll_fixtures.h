#pragma once
#include "common/rounding.h"
#include "payroll/gross_to_net.h"
#include "rates/month_params.h"
#include "rates/payroll_params.h"
#include "rates/rates_store.h"
#include "rates/vergi_schema.h"

#include <gtest/gtest.h>
#include <vector>

namespace velmora::test {

// The parameters of a month as the program loads them from the shipped rates (2024, 2025)
// with the options of a new installation.
inline PayrollParams params(int year, int month)
{
    const WorkingPeriod period(year, month);
    for (const rates::RatesRow& row : rates::shippedRates())
        if (row.value(rates::kStart).toDate() <= period.firstDay() && row.value(rates::kEnd).toDate() >= period.lastDay())
            return rates::paramsFromRow(row, period, rates::PayrollOptions{});
    ADD_FAILURE() << "no shipped rates for " << year << "-" << month;
    return PayrollParams{};
}

// A gross-registered person with a whole month's wage and nothing else.
inline payroll::BordroInput grossRow(double gross, double days = 30)
{
    payroll::BordroInput row;
    row.calis_gun = days;
    row.brut_ucreti = gross;
    row.brut_hakedis = days >= 30 ? gross : R2(gross / 30 * days);
    row.ucret_bruttenmi = QStringLiteral("E");
    return row;
}

// Gross, deductions and net of a stored row add up to the kuruş.
inline void expectAddsUp(const payroll::BordroResult& r)
{
    EXPECT_EQ(toKurus(r.toplam_brut_ucret) - toKurus(r.kesinti_toplami), toKurus(r.w.net));
    EXPECT_EQ(toKurus(r.w.net) - toKurus(r.w.unionDues), toKurus(r.net_hakedis));
}

// The same row computed for every month of a year, each month carrying the earlier months'
// bases as the payroll run adds them up.
inline std::vector<payroll::BordroResult> wholeYear(int year, payroll::BordroInput row)
{
    std::vector<payroll::BordroResult> months;
    double taxBases = 0, exemptionBases = 0;
    for (int m = 1; m <= 12; ++m) {
        row.onceki_aylarGVmatrahi = R2(taxBases);
        row.onceki_aylarNETtoplami = R2(exemptionBases);
        const auto r = payroll::grossToNet(row, params(year, m));
        taxBases += r.gv_matrahi + r.ozel_indirim;
        exemptionBases += r.ozel_indirim;
        months.push_back(r);
    }
    return months;
}

} // namespace velmora::test
