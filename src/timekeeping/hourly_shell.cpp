/*
 * Registers the hourly attendance window and the sheet import window with the shell, and feeds the
 * open monthly sheet from time-keeping data. registerHourlyWindows sets up the table, both
 * windows, their preparation and the hooks; the remaining work runs later, when a hook fires. The
 * handlers that change the monthly sheet look up its window at that moment and pass it to
 * timekeepingSource or cardWage, which edit its grid in place and finish with feedDone. A refusal
 * or a declined question ends the run before feedDone.
 */
#include "timekeeping/hourly_shell.h"

#include "attendance/TaylikpunajF.h"
#include "common/connections.h"
#include "common/prompter.h"
#include "common/row_store.h"
#include "common/session.h"
#include "personnel/pers_schema.h"
#include "shell/hooks.h"
#include "shell/windows.h"
#include "timekeeping/TpuantajexcelalF.h"
#include "timekeeping/TsaatPuantajF.h"
#include "timekeeping/saatpuantaj_schema.h"
#include "timekeeping/sheet_feeds.h"

namespace velmora::timekeeping {

namespace {

// The result can be null, so callers test it before use. They look the window up on each call
// instead of holding a pointer that could outlive it.
attendance::TaylikpunajF* monthlySheet() { return shell::WindowRegistry::get<attendance::TaylikpunajF>(QStringLiteral("aylikpunajF")); }

} // namespace

void cardWage(attendance::TaylikpunajF* w, const QSqlDatabase& db, const std::vector<int>& rows, double factor)
{
    const attendance::RatesOutcome rates = w->monthRates();
    // The monthly hours come from the rates, so without them no wage can be worked out and the
    // grid is left untouched.
    if (!rates.rates) {
        prompter().warning(rates.refusal);
        return;
    }
    attendance::SheetGrid& grid = w->grid();
    const FeedHours hours{double(grid.monthLength), grid.dailyHours, rates.rates->aylik_calisma_saati};
    RowStore cards(db, pers::table);
    for (int r : rows) {
        const auto card = cards.first(Where(QStringLiteral("pkod"), grid.text(r, attendance::col::Kod)));
        // A row whose code has no personnel card keeps its cells, and the loop goes on with the
        // next row.
        if (!card)
            continue;
        QString refusal;
        applyCardWage(grid, r, *card, factor, hours, rates.rates->mesaiAylikSaattenAl, &refusal);
        // The first refusal ends the run, so the clerk gets one message instead of one per row.
        if (!refusal.isEmpty()) {
            prompter().warning(refusal);
            return;
        }
    }
    // The rows are recalculated as after a daily wage typed in its own column: wherever the
    // cursor stood (on the wage of the days, the daily wage would be computed back from it),
    // the wage of the days follows the daily wage set.
    grid.setCurrent(grid.currentRow(), attendance::col::Gucret);
    w->feedDone();
}

void timekeepingSource(attendance::TaylikpunajF* w, const QSqlDatabase& db, attendance::SheetSource source)
{
    using attendance::SheetSource;
    attendance::SheetGrid& grid = w->grid();
    switch (source) {
    case SheetSource::Hourly: {
        // An answer other than Yes leaves before the grid or the rates are read.
        if (prompter().yesNo(QString::fromUtf8("Saat mesai kayıtlardan mesai saatlerini\nalmak istediğinizden eminmisiniz?")) != Answer::Yes)
            return;
        const attendance::RatesOutcome rates = w->monthRates();
        const QString apply = rates.rates ? rates.rates->aydakigunuygula : QString();
        // An empty text from hourlyToMonthly means it succeeded; other text is the reason shown to
        // the clerk, and the recalculation is then skipped.
        if (const QString refusal = hourlyToMonthly(grid, HourlyStore(db).saved(w->month()), apply, w->restDaysPaid()); !refusal.isEmpty()) {
            prompter().warning(refusal);
            return;
        }
        w->feedDone();
        break;
    }
    case SheetSource::PreviousOvertime:
    case SheetSource::PreviousExtras:
        // Both sources share one feed and differ in the mode alone: PreviousOvertime selects
        // Overtime, and PreviousExtras selects ExtraPayments.
        previousMonthFeed(grid, db, w->month(),
                          source == SheetSource::PreviousOvertime ? PreviousMonthMode::Overtime : PreviousMonthMode::ExtraPayments);
        w->feedDone();
        break;
    case SheetSource::ShortTime:
        // There is no feedDone here because cardWage calls it itself once its rows are set.
        cardWage(w, db, shortTimeRows(grid), 0.5);
        break;
    default:
        break;
    }
}

void registerHourlyWindows()
{
    registerHourlySheetTable();
    shell::WindowRegistry::add(54, QStringLiteral("saatPuantajF"), [] {
        auto* w = new TsaatPuantajF(connections().db(Conn::Company));
        // The connection is fetched inside the lambda, at each request for clock data, so the
        // window does not hold on to the one that was current when it was made.
        w->setClockSource([](const WorkingPeriod& month) { return clockDaysOfMonth(connections().db(Conn::TimeClock), month); });
        return w;
    });
    shell::WindowRegistry::add(55, QStringLiteral("puantajexcelalF"), [] {
        return new TpuantajexcelalF(
            [] {
                // The import window receives functions, not the grid itself: the monthly sheet may
                // be closed or reopened while the import window exists, and a null result tells it
                // there is no sheet.
                auto* w = monthlySheet();
                return w ? &w->grid() : nullptr;
            },
            [] {
                // The grid shows the rows as the save will store them.
                if (auto* w = monthlySheet())
                    w->feedDone();
            });
    });
    // The cells are of the sheet's month: a change of month asks it too.
    shell::WindowRegistry::askBeforeClosing(
        QStringLiteral("saatPuantajF"),
        [](QWidget* w) {
            auto* sheet = qobject_cast<TsaatPuantajF*>(w);
            return !sheet || sheet->mayClose();
        },
        true);
    // Cells typed and not saved are kept as they stand: of the working month, the sheet is
    // only shown again; of another month, its question is asked first and an answer that keeps
    // them shows them unbuilt.
    shell::WindowRegistry::prepareWith(QStringLiteral("saatPuantajF"), [](QWidget* made) {
        auto* w = qobject_cast<TsaatPuantajF*>(made);
        // The order of the tests decides whether a question appears. With unsaved March cells and
        // March as the working month, mayClose is not called and the cells stay. With April as the
        // working month mayClose asks: false keeps March on show, true goes on to open April.
        // Without unsaved cells the month is opened again directly.
        if (!w || (w->unsaved() && (w->month() == session().period() || !w->mayClose())))
            return;
        w->openMonth(session().period());
    });
    shell::WindowRegistry::prepareWith(QStringLiteral("puantajexcelalF"), [](QWidget* made) {
        if (auto* w = qobject_cast<TpuantajexcelalF*>(made))
            w->hafizadanoku();
    });
    using shell::Hooks;
    Hooks::add(shell::hook::HourlyAttendance, std::function<void()>([] {
        if (auto* w = shell::WindowRegistry::getPrepared<TsaatPuantajF>(QStringLiteral("saatPuantajF"))) {
            shell::bringToFront(w, shell::Shown::Maximised);
        }
    }));
    Hooks::add(shell::hook::SheetTimekeepingSource, Hooks::Handler([](const QString& key) {
        const std::optional<attendance::SheetSource> source = attendance::sheetSourceOfKey(key);
        // A key that names no source, or a closed monthly sheet, makes the hook do nothing.
        if (auto* w = monthlySheet(); w && source)
            timekeepingSource(w, connections().db(Conn::Company), *source);
    }));
    Hooks::add(shell::hook::SheetExcelImport, std::function<void()>([] {
        if (auto* w = shell::WindowRegistry::getPrepared<TpuantajexcelalF>(QStringLiteral("puantajexcelalF"))) {
            shell::bringToFront(w, shell::Shown::Maximised);
        }
    }));
    // Builds one handler per factor. The factor is captured by value because the handler runs long
    // after this call has returned.
    const auto onCurrentRow = [](double factor) {
        return std::function<void()>([factor] {
            // Rows from dataRows() onwards are not person rows, so a cursor standing there changes
            // nothing.
            if (auto* w = monthlySheet(); w && w->grid().currentRow() < w->grid().dataRows())
                cardWage(w, connections().db(Conn::Company), {w->grid().currentRow()}, factor);
        });
    };
    Hooks::add(shell::hook::SheetHalfWage, onCurrentRow(0.5));
    Hooks::add(shell::hook::SheetFullWage, onCurrentRow(1));
}

} // namespace velmora::timekeeping
