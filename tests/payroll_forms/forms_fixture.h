#pragma once
// The four-person January 2025 month of the prints, plus hand-made payroll rows for the cases
// the run does not produce (a daily wage a kuruş off the minimum, leave pay, missing days).
#include "common/rounding.h"
#include "payroll_reports/payroll_reports_fixture.h"

namespace velmora::test {

struct FormsMonth : PrintMonth {
    explicit FormsMonth(bool run = true, int month = 1) : PrintMonth(run, month) {}

    // A stored payroll row of `month` for person `code` with the given values.
    void addBordro(const QString& month, const QString& code, std::initializer_list<std::pair<QString, QVariant>> values)
    {
        Row r{{QStringLiteral("bordro_ay"), month},
              {QStringLiteral("personel_kodu"), code},
              {QStringLiteral("personel_adi"), QStringLiteral("Ad") + code},
              {QStringLiteral("personel_soyadi"), QStringLiteral("Soyad")},
              {QStringLiteral("emekli"), QStringLiteral("H")}};
        for (const auto& [k, v] : values)
            r.set(k, v);
        RowStore(db, QStringLiteral("bordro")).insert(r);
    }
};

inline std::int64_t kurus(double v) { return toKurus(v); }

} // namespace velmora::test
