#pragma once
#include <QDate>
#include <QString>

namespace velmora::documents {

// The working period of a release document, from the entry day through the end day, both
// counted: "1 Yıl 11 Ay 11 Gün " (with the blank at the end), the days fewer than a month
// (01.03.2022–31.10.2024 is "2 Yıl 8 Ay 0 Gün "). Empty without both dates or with the end
// before the entry.
QString releaseWorkingPeriod(const QDate& entry, const QDate& end);

// The release statement of the plain release: the person's dates and the company's name.
QString releaseStatement(const QDate& entry, const QString& companyName, const QString& endText);

// The employer's notice letter: the person, the entry day, the exit day when there is one,
// the notice days and the document date.
QString noticeLetterText(const QString& name, const QString& surname, const QDate& entry, const QString& companyName,
                         const QDate& exit, int noticeDays, const QDate& documentDate);

// The fixed texts of the dismissal and the resignation, with the template's field
// expressions; the exit day's expression stands in the blank when the person has one.
QString dismissalExpression(bool hasExit);
QString resignationExpression(bool hasExit);

// The notice-date line of the dismissal: the document date, or the date of printing.
QString noticeDateExpression(const QDate& documentDate, bool printDocumentDate);

// The date line of a letter: the document date, or the date of printing; nothing when no date
// is to be printed.
QString letterDateExpression(const QDate& documentDate, bool printDocumentDate, bool printNoDate);

inline const QString kEndingNeedsExitDate = QStringLiteral("Bu rapor için çıkış tarihi girilmiş olmalıdır.");

} // namespace velmora::documents
