#pragma once
#include "common/session.h"
#include "common/working_period.h"

#include <QString>
#include <functional>
#include <optional>

namespace velmora::shell {

// Messages of the login.
inline const QString kMsgUnknownCompany = QStringLiteral("Firma kodunu hatalı girdiniz!\n\rYeni firma oluşturmak istermisiniz?");
inline const QString kMsgCompanyFilesMissing = QStringLiteral("Firma dosyaları bulunamadı. Bilgilerinizi kontrol edip kayıt edin!");
inline const QString kMsgEnterCompany = QStringLiteral("Firma adını girmelisiniz veya listeden seçmelisiniz!");
inline const QString kMsgNoWorkingYear = QStringLiteral("Girdiğiniz döneme ait çalışma yılı yok!\n\rBu döneme ait çalışma yılı açmak istermisiniz?");

// The registry row of a company code (`firmalar` of the general database), when registered.
std::optional<CompanyInfo> findRegisteredCompany(const QString& code);
// True when the company's database file exists.
bool companyFilesExist(const QString& code);

enum class CodeCheck {
    Known,        // registered and its database file is there
    Unknown,      // not in the registry (the new-company question was asked)
    FilesMissing, // registered without a database file (reported, its row shown for saving)
};

enum class LoginResult {
    LoggedIn,
    UnknownCompany,
    FilesMissing,
    WrongPassword,
    NoCompanyCode,
    YearDeclined, // the user did not want the new working year
};

// The login to a company, a working year and a month. Questions and messages go through
// the prompter; what the shell calls into other subsystems goes through the hooks. The
// outcome lands in the session.
class Login {
public:
    // Leaving the company-code box: is the code registered, with its files? A short year text
    // becomes the current year. Asks the new-company question for an unknown code.
    static CodeCheck checkCompany(const QString& code, QString& yearText);

    // "Tamam": the code check, the password check, then the company opening.
    static LoginResult login(const QString& code, QString& yearText, const QString& password);

    // Opens the company for the year as the given user (no password check): connections,
    // the working year's months (after a question when the year is not complete), the first
    // open month, the session. False when the user declined the working year or the code was empty.
    static bool openCompany(const QString& code, int year, const QString& user);

    // The user picked another month of the working year. A window holding work typed for the
    // month and not saved asks first; false when the answer keeps the month as it is.
    static bool changeMonth(const WorkingPeriod& period);

    // Back at the login panel (change company): the session logs out and the company's files
    // are let go (the company, time-clock and leave connections and those to another company
    // closed), so another copy may compact or restore them.
    static void logOut();
    // Leaves the company as leaveCompany does, its files kept open for `work` (the maintenance
    // compacts them), then let go. False, nothing done, when the answer keeps things as they are.
    static bool leaveCompanyFor(const std::function<void()>& work);
    // The user leaves the company for the login panel: every window holding typed work not
    // saved asks first (as at the program's close); false, still logged in, when the answer
    // keeps things as they are.
    static bool leaveCompany();
    // The question of leaveCompany alone: true when nothing typed is lost (or not logged in).
    static bool mayLeaveCompany();

    // Whether the first login of the run wrote the status texts.
    static bool statusTextsWritten();
    // Tests: forget that the status texts were written in this run.
    static void resetRunState();
};

} // namespace velmora::shell
