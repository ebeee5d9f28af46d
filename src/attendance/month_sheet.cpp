#include "attendance/month_sheet.h"

#include "attendance/sheet_feed.h"
#include "attendance/sheet_recalc.h"
#include "common/prompter.h"
#include "leave/leave_register.h"
#include "personnel/pers_schema.h"
#include "personnel/personnel_list.h"

namespace velmora::attendance {

MonthSheet::MonthSheet(QSqlDatabase company, QSqlDatabase leaveDb, const leave::HolidayCalendar& calendar,
                       SheetBuilder::CardUpdate cardUpdate)
    : m_company(company), m_leave(std::move(leaveDb)), m_calendar(calendar),
      m_builder(company, calendar, std::move(cardUpdate)), m_store(company)
{
}

void MonthSheet::applyRates(SheetGrid& grid, const SheetPeriod& period, const SheetRates& rates)
{
    grid.calendarDays = period.month.firstDay().daysInMonth();
    grid.monthLength = monthLengthFromRates(rates, grid.calendarDays, grid.calendarDays);
    grid.dailyHours = dailyHoursFromRates(rates);
}

bool MonthSheet::build(SheetGrid& grid, const SheetPeriod& period, const BuildFilter& filter, const RatesOutcome& rates)
{
    if (!rates.rates) {
        prompter().warning(rates.refusal);
        return false;
    }
    if (period.periodDay > 0)
        prompter().info(periodNotice(period.periodDay));
    m_builder.build(grid, period, filter, *rates.rates);
    feedLeave(grid, period.month);
    // The file's mark before the month is read: a save that finds it unchanged compares with
    // these rows instead of reading the month again.
    const FileMark mark = fileMark(m_company);
    bool asWritten = false;
    const std::vector<SheetRow> saved = m_store.month(period.month, filter.byName, &asWritten);
    mergeSaved(grid, saved);
    rememberLoaded(m_loaded, grid, period.month, saved, asWritten ? mark : FileMark{});
    m_loadedMonth = period.month;
    return true;
}

void MonthSheet::feedLeave(SheetGrid& grid, const WorkingPeriod& month)
{
    if (!m_leave.isValid()) {
        recalcSheet(grid);
        return;
    }
    RowStore persons(m_company, pers::table);
    const leave::RestDaysOf restOf = [&persons](int perno) {
        const std::optional<Row> p = persons.first(Where(QStringLiteral("perno"), perno));
        return p ? leave::restDaysOf(p->text(kRestDayField), p->text(QStringLiteral("izinlioldugugun2"))) : leave::RestDays{};
    };
    leaveFeed(grid, leave::LeaveRegister(m_leave).sheetLeave(month, m_calendar, restOf));
}

bool MonthSheet::loadSaved(SheetGrid& grid, const WorkingPeriod& month, bool byName)
{
    const FileMark mark = fileMark(m_company);
    bool asWritten = false;
    const std::vector<SheetRow> saved = m_store.month(month, byName, &asWritten);
    if (!attendance::loadSaved(grid, saved))
        return false;
    rememberLoaded(m_loaded, grid, month, saved, asWritten ? mark : FileMark{});
    m_loadedMonth = month;
    return true;
}

SaveOutcome MonthSheet::save(SheetGrid& grid, const WorkingPeriod& month, QStringList* changedByOthers)
{
    if (month != m_loadedMonth) {
        // Rows of another month than the one loaded: none of them was seen in the file.
        m_loaded.clear();
        m_loadedMonth = month;
    }
    return saveSheet(m_store, grid, month, m_loaded, changedByOthers);
}

void MonthSheet::corrected(const SheetRow& before, const std::optional<SheetRow>& after)
{
    if (before.bordro_ay != m_loadedMonth.text())
        return;
    if (!after) {
        m_loaded.removed(before.personel_kodu);
        return;
    }
    // The correction wrote every field it changed (a refusal writes nothing), in the file's form.
    const TableDef& table = sheetTable();
    const Row was = toRow(before, savedFields()), now = toRow(*after, savedFields());
    Row values;
    for (const QString& c : changedColumns(table, was, now))
        values.set(c, RowStore::toStored(*table.column(c), now.value(c)));
    m_loaded.wrote(before.personel_kodu, values);
}

bool MonthSheet::remove(SheetGrid& grid, const SheetPeriod& period, const BuildFilter& filter, const RatesOutcome& rates)
{
    const QString workplace = filter.workplaceOn ? filter.workplace : QString();
    if (!deleteSheet(m_store, grid, period.month, workplace))
        return false;
    build(grid, period, filter, rates);
    return true;
}

} // namespace velmora::attendance
