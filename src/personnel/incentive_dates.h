#pragma once
#include <QDate>
#include <QString>
#include <optional>

namespace velmora {

// The employment incentive of law 4447 on the card: first month (YYYYMM), number of months,
// and the last month derived from them.

inline constexpr const char* kMsgTesvikYil = "Teşvik başlangıc yılı 2010-2050 arasında olmalıdır.";
inline constexpr const char* kMsgTesvikUzunluk = "Teşvik başlangıc yılı 201001-205012 arasında olmalıdır.";
inline constexpr const char* kMsgTesvikAy =
    "Teşvik başlangıc ayı Ocak için \"01\", Şubat için \"02\" şeklinde girilmelidir.";
inline constexpr const char* kMsgTesvik2018 =
    "\"01/01/2018 tarihinden öncesine 4447 sayılı kanun teşviği giremezsiniz!";

// The refusal message for a typed first month, or none when it is acceptable (empty is).
// Year outside 2010..2050, fewer than six characters, or a month of 00 or above 12.
std::optional<QString> checkIncentiveStart(const QString& startMonth);

// The last month: start 202001 with 24 months gives "202112". Empty when the start is not six
// characters or the number of months is not above 0.
QString incentiveEndMonth(const QString& startMonth, double months);

// Law 4447 cannot be claimed for a person hired before 2018 (an unknown hiring date counts
// as before). True when the law may stay.
bool incentiveLawAllowed(const QString& law, const QDate& hiringDate);

} // namespace velmora
