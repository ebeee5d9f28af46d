#pragma once
#include <QString>

namespace velmora::shell {

// `Firma.ini` in the data root keeps the company code last shown at login.
QString firmaIniPath();
// The remembered code: "Deneme" when the file does not exist, empty when the key is missing.
QString readLastCompany();
// Writes the code whatever it holds; false when the file could not be written, and then
// *error is the Turkish failure naming the file and the cause.
bool writeLastCompany(const QString& code, QString* error = nullptr);
// The working year of the last login, which the year box proposes at start; 0 when none was kept.
int readLastYear();
bool writeLastYear(int year, QString* error = nullptr);

} // namespace velmora::shell
