// Amounts of the declaration grids: the money text of whole kuruş is formatNumber's text.
#include "common/number_text.h"
#include "declarations/amounts.h"

#include <gtest/gtest.h>

#include <vector>

namespace velmora::test {
namespace {

TEST(DeclarationAmounts, MoneyTextOfKurusIsTheNumberFormatsText)
{
    // Amounts of both signs stand where the text changes shape: a single digit of kuruş, the first
    // whole lira at 100, the first thousands separator at 100000 (1.000,00), and both sides of
    // 100000000000.
    std::vector<std::int64_t> kurus{0, 1, -1, 5, -5, 99, -99, 100, -100, 101, 99999, 100000, -100000, 123456789, -123456789,
                                    100000000000 - 1, -(100000000000 - 1), 100000000000, 123456789012345};
    quint64 seed = 4242;
    for (int i = 0; i < 20000; ++i) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        // The remainder stays below 100000000000. On one pass in three the division by 100000
        // brings it under 1000000, so short amounts are drawn as well as long ones.
        const auto v = std::int64_t((seed >> 17) % 100000000000ULL) / (i % 3 == 0 ? 100000 : 1);
        kurus.push_back(seed & 1 ? -v : v);
    }
    for (const QString& pattern : {QStringLiteral("#,###.00"), QStringLiteral("#,##0.00")})
        for (const std::int64_t k : kurus)
            EXPECT_EQ(declarations::formatKurus(k, pattern), formatNumber(double(k) / 100.0, pattern)) << k << " " << pattern.toStdString();
    EXPECT_EQ(declarations::formatKurus(123456, QStringLiteral("#,###.00")), QStringLiteral("1.234,56"));
    // "#,###.00" writes no digit before the comma for zero, while "#,##0.00" below keeps one.
    EXPECT_EQ(declarations::formatKurus(0, QStringLiteral("#,###.00")), QStringLiteral(",00"));
    EXPECT_EQ(declarations::formatKurus(-5, QStringLiteral("#,##0.00")), QStringLiteral("-0,05"));
}

} // namespace
} // namespace velmora::test
