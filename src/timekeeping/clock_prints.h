#pragma once
#include "accounts/account_prints.h"
#include "reporting/report.h"
#include "timekeeping/day_register.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <memory>
#include <vector>

namespace velmora::timekeeping {

// The company block of the time-clock prints: the one company heading of the prints.
using ClockPrintHeader = accounts::PrintHeading;

// The title of the day's lists: the date, " GÜNLÜK İŞE GELİŞ/GİDİŞ", then " - " and the text of
// each ticked workplace and department filter (also when it reads "Hepsi").
QString dayListTitle(const QDate& day, bool workplaceTicked, const QString& workplace, bool departmentTicked,
                     const QString& department);

// "Boş Liste Al": a ruled sign-in sheet of the persons of the day, in the order given.
std::unique_ptr<reporting::Report> blankSheetReport(const std::vector<Row>& persons, const ClockPrintHeader& h,
                                                    const QString& title);
// "Rapor Al": the day's entries with their times.
std::unique_ptr<reporting::Report> dayEntriesReport(const std::vector<Row>& entries, const ClockPrintHeader& h,
                                                    const QString& title);
// The single-person report's print, with the person's dates and wages.
std::unique_ptr<reporting::Report> personReport(const std::vector<Row>& rows, const Row& person,
                                                const ClockPrintHeader& h, const QString& title);

} // namespace velmora::timekeeping
