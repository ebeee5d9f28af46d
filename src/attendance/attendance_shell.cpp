#include "attendance/attendance_shell.h"

#include "attendance/TaylikpunajF.h"
#include "attendance/aypuantaj_schema.h"
#include "common/connections.h"
#include "common/session.h"
#include "leave/leave_shell.h"
#include "personnel/TozlukraporF.h"
#include "personnel/picker.h"
#include "shell/hooks.h"
#include "shell/relabel.h"
#include "shell/windows.h"

#include <QSqlRecord>

namespace velmora::attendance {

namespace {

// The sheet asks the shared personnel list for the one person of a single-person sheet.
void askSinglePerson(TaylikpunajF* w)
{
    auto* list = shell::WindowRegistry::get<TozlukraporF>(QStringLiteral("ozlukraporF"));
    if (!list)
        return;
    list->show();
    list->picker().ask(pickmode::SingleSheet, [w, list](const QSqlRecord& p) {
        w->takeSinglePerson(p.value(QStringLiteral("pkod")).toString(), p.value(QStringLiteral("perno")).toInt(),
                            p.value(QStringLiteral("adsoyad")).toString());
        shell::showWindow(w);
        list->hide();
    });
}

} // namespace

void registerAttendanceWindows()
{
    registerAttendanceTables();
    shell::WindowRegistry::add(22, QStringLiteral("aylikpunajF"), [] {
        auto* w = new TaylikpunajF(connections().db(Conn::Company), connections().db(Conn::Leave), leave::programCalendar());
        QObject::connect(w, &TaylikpunajF::pickPersonRequested, w, [w] { askSinglePerson(w); });
        shell::RelabelService::instance().subscribe(
            w, [w](const shell::RelabelService::Texts&) {
                const auto& service = shell::RelabelService::instance();
                w->relabel(service.textsOf(QStringLiteral("aylikpunajF")));
                w->setPostingChoices(service.postingChoices());
            });
        return w;
    });
    // The program's close asks the sheet's own question about cells not saved.
    // The cells are of the sheet's month: a change of month asks it too.
    shell::WindowRegistry::askBeforeClosing(
        QStringLiteral("aylikpunajF"),
        [](QWidget* w) {
            auto* sheet = qobject_cast<TaylikpunajF*>(w);
            return !sheet || sheet->mayClose();
        },
        true);
    // Whoever opens the sheet finds the working month built in it. Cells typed and not saved
    // are kept as they stand: of the working month, the sheet is only shown again; of another
    // month, its question is asked first and an answer that keeps them shows them unbuilt.
    shell::WindowRegistry::prepareWith(QStringLiteral("aylikpunajF"), [](QWidget* made) {
        auto* w = qobject_cast<TaylikpunajF*>(made);
        if (!w || (w->unsaved() && (w->month() == session().period() || !w->mayClose())))
            return;
        w->openMonth(session().period());
    });
    using shell::Hooks;
    Hooks::add(shell::hook::AttendanceSheet, std::function<void()>([] {
        if (auto* w = shell::WindowRegistry::getPrepared<TaylikpunajF>(QStringLiteral("aylikpunajF"))) {
            shell::showWindow(w);
            w->showMaximized();
        }
    }));
    Hooks::add(shell::hook::ResetSheetRestrictions, std::function<void()>([] {
        if (auto* w = shell::WindowRegistry::getExisting<TaylikpunajF>(QStringLiteral("aylikpunajF")))
            w->resetRestrictions();
    }));
}

} // namespace velmora::attendance
