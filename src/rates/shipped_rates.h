#pragma once
#include "rates/rate_rules.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace velmora::rates {

// The legal periods shipped with the program live in `data/rates/<year>.json` of the program
// folder: per year the values of every `vergi` field, each with the law or circular it comes
// from, the fields left empty, and the periods (a value given for a period wins over the
// year's). shippedRates() (rates_store.h) reads them from there.

// The folder of the shipped rates files.
QString shippedRatesFolder();

// The periods of every file in `folder`, one `vergi` row each, in date order. Throws
// shipped::DataFileError naming the file when a file is not JSON, misses a field, holds a
// field of the wrong kind or without its reference, breaks a rule the rates editor keeps
// (bracket starts, premium totals) or overlaps another shipped period.
QList<RatesRow> shippedRatesFrom(const QString& folder);

// The shipped periods that begin after every day a stored period claims: a new year of law
// reaches a table that already holds rows, while a period the user removed or replaced stays
// as the user left it. None when nothing is stored (a table the user emptied stays empty).
QList<RatesRow> newShippedPeriods(const QList<RatesPeriod>& stored, const QList<RatesRow>& shipped);

// A 2025 period still holding the retired staff's support premium shipped before (employer
// 22.75 %) gets the legal 22.5 %; any other value is the user's and is kept. Returns the rows changed.
int mendRetiredEmployerShare(QSqlDatabase db);

// The two points fields of the five-point incentive, added to a table that already held rows,
// are empty on every row: each row whose period is a shipped period gets that period's points.
// Once any row holds points (the user's or the shipped ones) nothing is changed. Returns the
// rows changed.
int fillIncentivePoints(QSqlDatabase db, const QList<RatesRow>& shipped);

// What a rates table gets each time its file opens: the shipped periods when it never held a
// row (a company's own table: the shared rows), the new shipped periods when it holds rows,
// and the support-premium mend. Never removes a row. Returns the rows written.
// Throws shipped::DataFileError when the shipped files are needed and cannot be used.
int refreshRatesTable(QSqlDatabase db, const QSqlDatabase& shared = QSqlDatabase(),
                      const QString& shippedFolder = shippedRatesFolder());

// The shared rates file at `path`, made and filled when missing, refreshed otherwise. The
// shipped files are read before the file is made, so a file that cannot be used leaves
// nothing written (shipped::DataFileError). Throws DbError on database failures.
void prepareRatesFile(const QString& path, const QString& shippedFolder = shippedRatesFolder());

} // namespace velmora::rates
