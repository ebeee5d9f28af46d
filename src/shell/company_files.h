#pragma once
#include <QString>
#include <QStringList>

namespace velmora::shell {

// The database files a company owns, all named by its code in the Data folder: the company
// file, the leave file and one time-clock file per working year.
namespace CompanyFiles {

// Every file of the company that exists now (time-clock files of every year included).
QStringList existing(const QString& code);
// Data/GTakip<code><yyyy>.db files of the company, whatever the year.
QStringList timeClockFiles(const QString& code);

// Makes the company file, the year's time-clock file and the leave file with their tables.
// Throws DbError; the files made before the failure are removed again.
void create(const QString& code, int year);

// Removes the company file first (a file that cannot be removed stops it there: false, and
// nothing else is touched), then the leave file and every time-clock file.
bool remove(const QString& code);

} // namespace CompanyFiles

} // namespace velmora::shell
