#pragma once
#include <QDate>
#include <QString>
#include <optional>

namespace velmora {

// A payroll month: year * 100 + month, passed around as six-digit text ("202402").
class WorkingPeriod {
public:
    WorkingPeriod() = default;
    WorkingPeriod(int year, int month);

    static std::optional<WorkingPeriod> fromText(const QString& sixDigits);
    static std::optional<WorkingPeriod> fromNumber(int yyyymm);
    static WorkingPeriod fromDate(const QDate& date);

    bool isValid() const { return m_year > 0 && m_month >= 1 && m_month <= 12; }
    int year() const { return m_year; }
    int month() const { return m_month; }
    int number() const { return m_year * 100 + m_month; }
    QString text() const;               // "202402"
    QDate firstDay() const;             // 2024-02-01
    QDate lastDay() const;              // 2024-02-29
    QDate dayBefore() const;            // 2024-01-31: the day before the month
    // The day an entry of the month is dated by default: `today` when it lies in the month, else
    // the month's last day (a month worked on later or earlier keeps its dates inside it).
    QDate entryDay(const QDate& today) const;
    QString monthName() const { return monthName(m_month); }
    WorkingPeriod next() const;
    WorkingPeriod previous() const;

    static QString monthName(int month); // "Ocak".."Aralık", empty outside 1..12

    friend bool operator==(const WorkingPeriod&, const WorkingPeriod&) = default;
    friend auto operator<=>(const WorkingPeriod& a, const WorkingPeriod& b) { return a.number() <=> b.number(); }

private:
    int m_year = 0;
    int m_month = 0;
};

} // namespace velmora
