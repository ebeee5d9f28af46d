#pragma once
#include "common/row_store.h"

#include <QSqlDatabase>
#include <QString>

namespace velmora::documents {

// What became of the offer to store a computed amount on the person.
enum class StoreOutcome {
    NotAsked, // the person has no exit date
    Stored,
    Declined, // No: the form is still printed
    Cancelled, // Cancel: nothing is stored and nothing printed
    NotFound, // the person's row is no longer in the file: nothing written, told to the user
};

// Shows the computed amounts and asks under them (Yes/No/Cancel, through the prompter) whether
// they go onto the person with key `pid`, and on Yes writes only those fields of that one row in
// one bound update; the card's
// other fields, saved or pending, are not touched. `stored` receives the written values, for
// the card to show them.
StoreOutcome offerSeveranceStore(const QSqlDatabase& db, qint64 pid, bool hasExit, double amount, double stampTax,
                                 Row* stored = nullptr);
StoreOutcome offerNoticeStore(const QSqlDatabase& db, qint64 pid, bool hasExit, double amount, double stampTax,
                              double incomeTax, Row* stored = nullptr);

inline const QString kSeveranceStoreQuestion =
    QStringLiteral("Hesaplanan kıdem tazminatı personel hesabına kayıt edilsinmi?");
inline const QString kNoticeStoreQuestion =
    QStringLiteral("Hesaplanan ihbar tazminatı personel hesabına kayıt edilsinmi?");
// The whole question: the amounts computed (amount, taxes, net, as the form prints them), then
// the question itself, so the clerk sees what would be stored before answering.
QString severanceStoreQuestion(double amount, double stampTax);
QString noticeStoreQuestion(double amount, double incomeTax, double stampTax);
inline const QString kEndingPersonMissing =
    QStringLiteral("Personel kaydı bulunamadı, hesaplanan tutar kayıt edilmedi!");

// The missing days of the person with code `pkod`: the unpaid days of all the person's payroll
// rows (company file), and the leave days of all the person's daily-leave rows (leave file).
// The code is bound; no rows give 0.
double missingDaysFromPayroll(const QSqlDatabase& companyDb, const QString& pkod);
double missingDaysFromDailyLeave(const QSqlDatabase& leaveDb, const QString& pkod);

} // namespace velmora::documents
