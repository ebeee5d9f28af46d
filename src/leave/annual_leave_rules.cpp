/*
 * Works out leave days and entitlement dates purely from the values passed in. LeaveBrackets gives
 * the days of a service year, and the age floor may then raise them. Entitlement dates rest on
 * oneYearLater, which missingDayWindow applies again and again with a growing push until the
 * register adds nothing more. An invalid date is passed on as an invalid QDate, not reported.
 */
#include "leave/annual_leave_rules.h"

#include "common/number_text.h"

namespace velmora::leave {

QDate oneYearLater(const QDate& d)
{
    if (!d.isValid())
        return {};
    if (d.month() == 2 && d.day() == 29)
        return QDate(d.year() + 1, 2, 28);
    return QDate(d.year() + 1, d.month(), d.day());
}

// Bracket lengths add up: with years 5 and 10 and days 14 and 20, year 5 gets 14, year 6 gets 20
// because the limit is now 15, and year 16 falls back to the last 20. A bracket of zero years is
// passed over.
std::optional<int> LeaveBrackets::daysFor(int seniority) const
{
    int upTo = 0;
    std::optional<int> lastWithDays;
    for (int k = 0; k < 4; ++k) {
        upTo += years[k];
        if (days[k] > 0 && years[k] > 0)
            lastWithDays = days[k];
        if (years[k] > 0 && seniority <= upTo)
            return days[k];
    }
    return lastWithDays;
}

int completeYears(const QDate& birth, const QDate& at)
{
    int years = at.year() - birth.year();
    if (at.month() < birth.month() || (at.month() == birth.month() && at.day() < birth.day()))
        --years;
    return years;
}

AgeFloor applyAgeFloor(int days, const QDate& birth, const QDate& entitlementDate)
{
    if (!birth.isValid())
        return {days, AgeNotice::NoBirthDate};
    const int age = completeYears(birth, entitlementDate);
    // Tested before the ages, so a worker who already has 20 days or more gets no notice.
    if (days >= kMinimumDaysForAge)
        return {days, AgeNotice::None};
    if (age >= 50)
        return {kMinimumDaysForAge, AgeNotice::FiftyOrOlder};
    if (age <= 18)
        return {kMinimumDaysForAge, AgeNotice::EighteenOrYounger};
    return {days, AgeNotice::None};
}

QDate pushedEntitlementDate(const QDate& base, int missing) { return oneYearLater(base.addDays(missing)); }

MissingWindow missingDayWindow(const QDate& base, const RegisterDays& registerDays)
{
    MissingWindow out;
    int t = 0;
    // Each pass counts the whole window anew. From 01.01.2023, 10 days move the candidate from
    // 01.01.2024 to 11.01.2024; a 3-day leave starting 05.01.2024 then makes 13, and the pass up
    // to 14.01.2024 finds 13 again and stops.
    for (;;) {
        const QDate candidate = pushedEntitlementDate(base, t);
        MissingDays m;
        int total = 0;
        for (const ReasonDays& r : registerDays(base, candidate)) {
            total += r.days;
            if (r.reason == QStringLiteral("Hastalık"))
                m.illness += r.days;
            else if (r.reason == QStringLiteral("Askerlik"))
                m.military += r.days;
            else if (r.reason == QStringLiteral("Zorunluluk Hali"))
                m.compelling += r.days;
            else if (r.reason == QStringLiteral("Devamsızlık"))
                m.absence += r.days;
            else if (r.reason == QStringLiteral("Hizmete Ara Verme"))
                m.breaks += r.days;
            else
                m.other += r.days;
        }
        out.days = m;
        // The window only grows, so the total never falls and the loop ends.
        if (total <= t)
            break;
        t = total;
    }
    out.entitlementDate = pushedEntitlementDate(base, t);
    return out;
}

QString dateBoxText(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString(); }

QDate dateFromBox(const QString& text)
{
    if (StrToDigits(text) <= 1950)
        return {};
    const int day = int(StrToDigits(text.mid(0, 2)));
    const int month = int(StrToDigits(text.mid(3, 2)));
    const int year = int(StrToDigits(text.mid(6, 4)));
    return QDate(year, month, day);
}

} // namespace velmora::leave
