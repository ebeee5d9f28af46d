/*
 * Keeps one table for the whole program that maps a hook id to its handlers in the order they were
 * added, and calls them on request. Adding, asking and running first check the id against the list
 * of known ids, while removing and clearing skip that check. Both forms of add() end in the same
 * list, so a handler without an argument keeps its place among those with one. The table has no
 * lock, so its callers must not use it from several threads at once.
 */
#include "shell/hooks.h"

#include <QLoggingCategory>
#include <QSet>

#include <map>
#include <vector>

namespace velmora::shell {

namespace {
Q_LOGGING_CATEGORY(lcHooks, "velmora.hooks")

std::map<QString, std::vector<Hooks::Handler>>& table()
{
    // Being a function static, the table is built on first use, so it is ready even for a handler
    // added while other files' globals are still being set up.
    static std::map<QString, std::vector<Hooks::Handler>> t;
    return t;
}

// A misspelt id would otherwise do nothing without a trace. Only the id is named: an
// argument may be an identity number.
bool accepted(const QString& name, const char* what)
{
    if (Hooks::isKnown(name))
        return true;
    qCWarning(lcHooks, "%s refused an unknown hook id: %s", what, qUtf8Printable(name));
    return false;
}
} // namespace

const QStringList& Hooks::knownIds()
{
    // A new id needs its constant in the header and its entry here. The order has no effect on the
    // check, and names() does not follow it either.
    static const QStringList ids{hook::PersonnelListColumns,
                                 hook::RefillKinds,
                                 hook::RatesSource,
                                 hook::ResetSheetRestrictions,
                                 hook::ShowCompanyList,
                                 hook::NewCompany,
                                 hook::CompanyFilesMissing,
                                 hook::CloseBackups,
                                 hook::CloseTable,
                                 hook::PayrollOtherCompany,
                                 hook::StatusTexts,
                                 hook::ReleaseDatasets,
                                 hook::RefreshCompanyList,
                                 hook::CopyPersonnelToCompany,
                                 hook::CopyWorkplacePersonnel,
                                 hook::WorkplaceEBildirge,
                                 hook::WorkplaceEBildirgeV2,
                                 hook::WorkplaceNoDebt,
                                 hook::WorkplaceEntryExit,
                                 hook::WorkplaceNoWorkNotice,
                                 hook::UpdateProfessionList,
                                 hook::SearchWorkRecord,
                                 hook::PersonnelCard,
                                 hook::AttendanceSheet,
                                 hook::PayrollRun,
                                 hook::Advances,
                                 hook::RatesWindow,
                                 hook::PersonnelAccounts,
                                 hook::ManagementReports,
                                 hook::PersonnelReport,
                                 hook::Workplaces,
                                 hook::Departments,
                                 hook::Duties,
                                 hook::AutomaticRaise,
                                 hook::LeavePayments,
                                 hook::PrivatePensionPayments,
                                 hook::Unions,
                                 hook::PersonnelPayrollReport,
                                 hook::DailyLeave,
                                 hook::DailyComingsAndGoings,
                                 hook::WorkingHours,
                                 hook::AnnualLeave,
                                 hook::HourlyAttendance,
                                 hook::SendEDeclaration,
                                 hook::NoWorkNotice,
                                 hook::EntryExitNotice,
                                 hook::NoDebtCheck,
                                 hook::SgkServiceQuery,
                                 hook::PastPeriodDeclaration,
                                 hook::CompanyRegistration,
                                 hook::ManagementReportsSettings,
                                 hook::UpdateProgram,
                                 hook::ImportFromExcel,
                                 hook::WorkSettings,
                                 hook::ProfessionCodes,
                                 hook::AccrualPaymentKinds,
                                 hook::TransferPersonnel,
                                 hook::ReceivePersonnelTransfer,
                                 hook::UpdateProgramAndRates,
                                 hook::UpdateRates,
                                 hook::UpdateProfessionCodes,
                                 hook::UpdateDeclarationData,
                                 hook::UpdateProgramArchive,
                                 hook::RatesReplaced,
                                 hook::OptionsReplaced,
                                 hook::HolidayCalendar,
                                 hook::ImportAccountMovements,
                                 hook::CardSgkEntryExit,
                                 hook::CardWorkplaceSgkEntryExit,
                                 hook::CardPayrollHistory,
                                 hook::SheetTimekeepingSource,
                                 hook::SheetExcelImport,
                                 hook::SheetHalfWage,
                                 hook::SheetFullWage,
                                 hook::SgkPersonHeader,
                                 hook::SgkEntryExitPage,
                                 hook::SgkServiceRecordPage,
                                 hook::SgkWorkplaceEntryExitPage,

                                 hook::PayrollWindowHidden,
                                 hook::PersonnelCardHidden,
                                 hook::PayrollLook,
                                 hook::PayrollSendDeclaration,
                                 hook::PayrollWorkplaceSendDeclaration,
                                 hook::PayrollEBildirgeV2,
                                 hook::PayrollWorkplaceEBildirgeV2,
                                 hook::BlankForm};
    return ids;
}

bool Hooks::isKnown(const QString& name)
{
    // Built once from the list. knownIds() returns a reference to one static list, so begin() and
    // end() belong to the same container; returned by value they would come from two different
    // copies.
    static const QSet<QString> known(knownIds().begin(), knownIds().end());
    return known.contains(name);
}

void Hooks::add(const QString& name, Handler handler)
{
    // The empty test comes first, so an empty handler is dropped without a warning even under an
    // unknown id. Adding the same handler twice keeps both, and each run then calls it twice.
    if (handler && accepted(name, "Hooks::add"))
        table()[name].push_back(std::move(handler));
}

void Hooks::add(const QString& name, std::function<void()> handler)
{
    // The test must come before the wrapping: the lambda around an empty function would itself
    // count as a filled handler, and running it would throw std::bad_function_call.
    if (handler)
        add(name, Handler([h = std::move(handler)](const QString&) { h(); }));
}

bool Hooks::has(const QString& name)
{
    // An unknown id gives false like a known id without handlers, but it also leaves a warning in
    // the log.
    if (!accepted(name, "Hooks::has"))
        return false;
    // find() is used because operator[] would insert an empty entry for each id that is merely
    // asked about.
    const auto it = table().find(name);
    return it != table().end() && !it->second.empty();
}

int Hooks::run(const QString& name, const QString& arg)
{
    if (!accepted(name, "Hooks::run"))
        return 0;
    const auto it = table().find(name);
    if (it == table().end())
        return 0;
    // A handler may add handlers; run the ones present when the call began.
    const std::vector<Handler> handlers = it->second;
    // The copy also keeps the loop valid when a handler calls remove() or clear(): the handlers
    // copied at the start still run. Since the copies are what is called, a value that a handler
    // captured and changes inside itself is back to its old state at the next run. An exception
    // from a handler leaves this loop, and the handlers after it are not called.
    for (const Handler& h : handlers)
        h(arg);
    // Counts the copied handlers: with two present and the first adding a third, this call returns
    // 2 and the next one runs 3.
    return int(handlers.size());
}

// Drops all handlers of the id, including those that other windows added; there is no way to take
// out a single one. An id without an entry is ignored silently.
void Hooks::remove(const QString& name) { table().erase(name); }

QStringList Hooks::names()
{
    QStringList out;
    // The map is sorted by key, so the ids come out in string order and not in the order they were
    // added.
    for (const auto& [name, handlers] : table())
        if (!handlers.empty())
            out << name;
    return out;
}

// Only the handlers go; the ids stay known, so add() works again right away.
void Hooks::clear() { table().clear(); }

} // namespace velmora::shell
