#include "shell/login.h"

#include "shell/captions.h"

#include "common/connections.h"
#include "common/database.h"
#include "common/prompter.h"
#include "common/file_swap.h"
#include "shell/backup.h"
#include "shell/hooks.h"
#include "shell/users.h"
#include "shell/windows.h"
#include "shell/working_year.h"
#include "shell/year_box.h"

#include <QDate>
#include <QFileInfo>

namespace velmora::shell {

namespace {
bool g_statusTextsWritten = false;

int currentYear() { return QDate::currentDate().year(); }

std::optional<CompanyInfo> companyRow(const QSqlDatabase& db, DbKind kind, const QString& code)
{
    // The registry is declared by the company subsystem; until it exists no code is known.
    const TableDef* t = SchemaRegistry::instance().find(kind, QStringLiteral("firmalar"));
    if (!t || !db.isOpen())
        return std::nullopt;
    const bool hasPhone = t->column(QStringLiteral("tel1")) != nullptr;
    const bool hasOwnRates = t->column(QStringLiteral("vergiozel")) != nullptr;
    QSqlQuery q = exec(db,
                       QStringLiteral("SELECT kodu, firmaadi, %1, %2 FROM firmalar WHERE kodu = ? COLLATE NOCASE ORDER BY fid")
                           .arg(hasPhone ? QStringLiteral("tel1") : QStringLiteral("''"),
                                hasOwnRates ? QStringLiteral("vergiozel") : QStringLiteral("'H'")),
                       {code});
    if (!q.next())
        return std::nullopt;
    CompanyInfo c;
    c.code = q.value(0).toString();
    c.name = q.value(1).toString();
    c.phone = q.value(2).toString();
    c.ownRates = q.value(3).toString().trimmed() == QLatin1String("E");
    return c;
}

void askNewCompany(const QString& code)
{
    if (prompter().yesNoCancel(kMsgUnknownCompany) == Answer::Yes)
        Hooks::run(hook::NewCompany, code);
}
} // namespace

std::optional<CompanyInfo> findRegisteredCompany(const QString& code)
{
    if (code.isEmpty())
        return std::nullopt;
    return companyRow(connections().db(Conn::Genel), DbKind::Genel, code);
}

bool companyFilesExist(const QString& code)
{
    try {
        return QFileInfo::exists(companyDbPath(code));
    } catch (const DbError&) {
        return false; // a code that cannot name a file has no files
    }
}

CodeCheck Login::checkCompany(const QString& typed, QString& yearText)
{
    // A restore another program run left half done is undone before any company is opened, and
    // the clerk is told.
    if (const QString undone = backup::undoneRestoreNotice(recoverSwap(backup::restoreJournalPath())); !undone.isEmpty())
        prompter().warning(undone);
    // Codes are registered whatever their letter case; the files carry the registered form.
    const std::optional<CompanyInfo> registered = findRegisteredCompany(typed);
    if (!registered) {
        askNewCompany(typed);
        return CodeCheck::Unknown;
    }
    const QString code = registered->code;
    yearText = yearForLogin(yearText, currentYear());
    if (!companyFilesExist(code)) {
        if (const std::optional<QString> aside = backup::leftAsideWarning(code)) {
            prompter().error(*aside);
            return CodeCheck::FilesMissing;
        }
        prompter().info(kMsgCompanyFilesMissing);
        Hooks::run(hook::CompanyFilesMissing, code);
        return CodeCheck::FilesMissing;
    }
    return CodeCheck::Known;
}

LoginResult Login::login(const QString& typed, QString& yearText, const QString& password)
{
    const std::optional<CompanyInfo> registered = findRegisteredCompany(typed);
    const QString code = registered ? registered->code : typed;
    switch (checkCompany(code, yearText)) {
    case CodeCheck::Unknown: return LoginResult::UnknownCompany;
    case CodeCheck::FilesMissing: return LoginResult::FilesMissing;
    case CodeCheck::Known: break;
    }
    if (!g_statusTextsWritten) {
        g_statusTextsWritten = true;
        Hooks::run(hook::StatusTexts);
    }
    const UserStore users(connections().db(Conn::Genel));
    const std::optional<UserRow> user = users.findByPassword(password);
    if (!user) {
        // The message never tells a password.
        prompter().info(kMsgWrongPassword);
        return LoginResult::WrongPassword;
    }
    const int year = yearOnLeave(yearText, currentYear());
    yearText = QString::number(year);
    if (code.isEmpty())
        return LoginResult::NoCompanyCode;
    if (!openCompany(code, year, user->code))
        return LoginResult::YearDeclined;
    Hooks::run(hook::RefillKinds);
    return LoginResult::LoggedIn;
}

bool Login::openCompany(const QString& code, int year, const QString& user)
{
    if (code.isEmpty()) {
        prompter().info(kMsgEnterCompany);
        return false;
    }
    Connections& cons = connections();
    // The same company and year keep their open connections.
    if (cons.companyCode() != code || cons.year() != year || !cons.isOpen(Conn::Company)) {
        // Told at the opening, before a sheet is typed that could never be saved.
        if (const QString refusal = Connections::readOnlyCompanyFileRefusal(code, year); !refusal.isEmpty()) {
            prompter().error(refusal);
            return false;
        }
        cons.openCompany(code, year);
        // A file that holds a person's code or number twice opens, and says so.
        for (const QString& note : schemaNotes(cons.db(Conn::Company)))
            prompter().warning(note);
    }

    WorkingYear months(cons.db(Conn::Company));
    if (!months.isComplete(year)) {
        if (prompter().yesNo(kMsgNoWorkingYear) != Answer::Yes)
            return false;
        months.addMissingMonths(year);
    }

    // The company's own copy of its registry row names it on every window.
    std::optional<CompanyInfo> company = companyRow(cons.db(Conn::Company), DbKind::Company, code);
    const std::optional<CompanyInfo> registered = findRegisteredCompany(code);
    if (!company)
        company = registered ? *registered : CompanyInfo{code, {}, {}, false};
    if (registered)
        company->ownRates = registered->ownRates;

    Session& s = session();
    s.beginLogin(*company, user, year);
    setCompanyCaptions(company->name);
    Hooks::run(hook::RatesSource);
    Hooks::run(hook::PersonnelListColumns);
    s.setPeriod(months.firstOpenMonth(year).value_or(WorkingPeriod(year, 1)));
    s.finishLogin();
    return true;
}

bool Login::changeMonth(const WorkingPeriod& period)
{
    if (period != session().period() && !WindowRegistry::mayCloseAll(WindowRegistry::Leaving::Month))
        return false;
    session().setPeriod(period);
    return true;
}

namespace {
// Nothing of the company stays open once it is left: a file held by a copy at its login panel
// would keep another copy's maintenance and restores out.
void releaseCompanyFiles()
{
    Connections& cons = connections();
    cons.closeCompany();
    cons.close(Conn::OtherCompany);
    cons.close(Conn::OtherCompanyLeave);
}
} // namespace

void Login::logOut()
{
    session().logOut();
    releaseCompanyFiles();
}

bool Login::leaveCompanyFor(const std::function<void()>& work)
{
    if (!mayLeaveCompany())
        return false;
    session().logOut();
    work();
    releaseCompanyFiles();
    return true;
}

bool Login::mayLeaveCompany()
{
    return !session().isLoggedIn() || WindowRegistry::mayCloseAll();
}

bool Login::leaveCompany()
{
    if (!mayLeaveCompany())
        return false;
    logOut();
    return true;
}

bool Login::statusTextsWritten() { return g_statusTextsWritten; }

void Login::resetRunState() { g_statusTextsWritten = false; }

} // namespace velmora::shell
