#pragma once
#include <QSqlDatabase>

namespace velmora::payroll {

// "Personel Bilgileri Güncelle": every month's `bordro` rows take the department, workplace,
// first name, surname and maiden name of their person's card. A row is changed only when a
// card has exactly the row's person code and the row's person number; all rows or none (one
// transaction). Returns how many rows changed.
int IsyeriBolumGorevAktar(const QSqlDatabase& db);

// The question before it and the message after it.
QString personnelUpdateQuestion();
QString personnelUpdateDone();

} // namespace velmora::payroll
