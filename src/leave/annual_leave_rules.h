#pragma once
#include <QDate>
#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace velmora::leave {

// The day on which a year's right to leave is earned: the same day and month a year later;
// 29 February goes to 28 February.
QDate oneYearLater(const QDate& d);

// The seniority brackets of the month's rates (`yillik_izin1yil`..`4yil`, `yillik_izin1gun`..`4gun`).
struct LeaveBrackets {
    std::array<int, 4> years{};
    std::array<int, 4> days{};
    // The days of the n-th service year. Beyond the last bracket the last bracket that has days
    // applies; nullopt only when no bracket has days.
    std::optional<int> daysFor(int seniority) const;
};

// Complete years from birth to a date: less one while the date's month and day come before
// the birthday's.
int completeYears(const QDate& birth, const QDate& at);

// The labour law's minimum of 20 days for workers aged 18 and younger or 50 and older.
inline constexpr int kMinimumDaysForAge = 20;
enum class AgeNotice { None, NoBirthDate, FiftyOrOlder, EighteenOrYounger };
struct AgeFloor {
    int days = 0;
    AgeNotice notice = AgeNotice::None; // a raise (or a missing birth date) to tell the user about
};
AgeFloor applyAgeFloor(int days, const QDate& birth, const QDate& entitlementDate);

inline constexpr const char* kMsgNoBirthDate =
    "Personelin doğum tarihi girilmediğinden 18 yaş altı ve 50 yaş üstü\n\rpersoneller için 4857 sayılı iş "
    "kanununun 53. maddesi gereği\n\ren az yıllık izin gün sayısı kontrolü yapılamamıştır!";
inline constexpr const char* kMsgFifty = "Personelin yaşı 50 veya daha büyük olduğu için \n\r4857 sayılı iş kanununun "
                                         "53. maddesi gereği\n\ren az izin süresi 20 gün olarak uygulanmıştır!";
inline constexpr const char* kMsgEighteen = "Personelin yaşı 18 veya daha küçük olduğu için \n\r4857 sayılı iş "
                                            "kanununun 53. maddesi gereği\n\ren az izin süresi 20 gün olarak uygulanmıştır!";

// Days of the daily register that did not count as service, by reason.
struct MissingDays {
    int illness = 0;    // "Hastalık"
    int military = 0;   // "Askerlik"
    int compelling = 0; // "Zorunluluk Hali"
    int absence = 0;    // "Devamsızlık"
    int breaks = 0;     // "Hizmete Ara Verme"
    int other = 0;      // every other reason ("Diğer")
    int total() const { return illness + military + compelling + absence + breaks + other; }
};

// The register's days per reason of the leaves whose first day lies from `from` up to the day
// before `before`.
struct ReasonDays {
    QString reason;
    int days = 0;
};
using RegisterDays = std::function<std::vector<ReasonDays>(const QDate& from, const QDate& before)>;

struct MissingWindow {
    MissingDays days;
    QDate entitlementDate;
};
// Grows the year after `base` by the register's days inside it until no further register day
// falls in the grown window; every reason pushes the date.
MissingWindow missingDayWindow(const QDate& base, const RegisterDays& registerDays);
// The entitlement date after `base` pushed by `missing` days.
QDate pushedEntitlementDate(const QDate& base, int missing);

// A date box of the annual leave windows: "dd.mm.yyyy" read by position; a box holds a date
// when its digits read as a number above 1950.
QString dateBoxText(const QDate& d);
QDate dateFromBox(const QString& text);

} // namespace velmora::leave
