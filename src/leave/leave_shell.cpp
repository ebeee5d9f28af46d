/*
 * Connects the leave windows to the shell: the tables are declared first, then window factories,
 * steps tied to the making or preparing of a window, and hook handlers are handed over as lambdas.
 * The windows find each other mainly by instance name through the registry, so a name must be
 * spelt the same in its factory and in its lookups. The register, the usage window and the
 * calendar window work on the one object that programCalendar makes at its first call.
 */
#include "leave/leave_shell.h"

#include "common/connections.h"
#include "common/prompter.h"
#include "leave/TizinnedenleriF.h"
#include "leave/TizintakipF.h"
#include "leave/TtatiltakvimiF.h"
#include "leave/TyillikizinF.h"
#include "leave/TyillikizinkullanimF.h"
#include "leave/annual_leave_schema.h"
#include "leave/holiday_calendar.h"
#include "leave/leave_schema.h"
#include "personnel/TozlukraporF.h"
#include "shell/hooks.h"
#include "shell/windows.h"

#include <memory>

namespace velmora::leave {

namespace {

TizinnedenleriF* reasonsWindow()
{
    return shell::WindowRegistry::get<TizinnedenleriF>(QStringLiteral("izinnedenleriF"));
}

TyillikizinF* annualWindow() { return shell::WindowRegistry::get<TyillikizinF>(QStringLiteral("yillikizinF")); }

// Looks up a window that may not have been made yet. Callers test for null, so passing something
// on to a window does not have to open it first.
template <class T> T* madeWindow(const char* instance)
{
    return shell::WindowRegistry::getExisting<T>(QString::fromLatin1(instance));
}

} // namespace

// The calendar is made at the first call and kept in a function static, so later calls return the
// same object. Filling comes before construction and is skipped when the database is not open; the
// calendar is made either way. An error other than HolidayFileError leaves the pointer empty, so
// the next call starts again.
HolidayCalendar& programCalendar()
{
    static std::unique_ptr<HolidayCalendar> calendar;
    if (!calendar) {
        const QSqlDatabase genel = connections().db(Conn::Genel);
        try {
            if (genel.isOpen())
                fillNewHolidayTable(genel);
        } catch (const HolidayFileError& e) {
            // Without the shipped rows every split warns for its years; the program goes on.
            prompter().error(e.message());
        }
        calendar = std::make_unique<HolidayCalendar>(genel);
    }
    return *calendar;
}

void registerLeaveWindows()
{
    registerLeaveTables();
    registerAnnualLeaveTables();
    shell::WindowRegistry::add(34, QStringLiteral("izintakipF"), [] {
        auto* w = new TizintakipF(connections().db(Conn::Leave),
                                  shell::WindowRegistry::get<TozlukraporF>(QStringLiteral("ozlukraporF")),
                                  &programCalendar());
        w->setReasonsAction([] {
            if (auto* reasons = reasonsWindow())
                shell::restoreAndCentre(reasons);
        });
        return w;
    });
    shell::WindowRegistry::add(35, QStringLiteral("izinnedenleriF"), [] {
        // The register is looked up at each call instead of being captured, so the reasons window
        // can exist without it. With no register made the list goes nowhere; the whenMade step
        // below runs izinSekliAyarla again once there is one.
        auto* w = new TizinnedenleriF([](const QStringList& reasons) {
            if (auto* r = madeWindow<TizintakipF>("izintakipF"))
                r->setReasons(reasons);
        });
        w->izinSekliAyarla();
        return w;
    });
    // The register shows the reasons of the reasons window from the start.
    shell::WindowRegistry::whenMade(QStringLiteral("izintakipF"), [](QWidget*) {
        if (auto* reasons = reasonsWindow())
            reasons->izinSekliAyarla();
    });
    shell::WindowRegistry::add(39, QStringLiteral("yillikizinF"), [] {
        return new TyillikizinF(connections().db(Conn::Company), connections().db(Conn::Leave),
                                [] { return workingMonthBrackets(); });
    });
    shell::WindowRegistry::add(40, QStringLiteral("yillikizinkullanimF"), [] {
        // The annual window comes first because the usage window is built on it; setUsageWindow
        // then gives the link in the other direction.
        auto* owner = annualWindow();
        auto* w = new TyillikizinkullanimF(owner, programCalendar());
        owner->setUsageWindow(w);
        return w;
    });
    // The annual leave window works with its usage window from the start.
    shell::WindowRegistry::whenMade(QStringLiteral("yillikizinF"),
                                    [](QWidget*) { shell::WindowRegistry::find(QStringLiteral("yillikizinkullanimF")); });
    shell::WindowRegistry::add(53, QStringLiteral("tatiltakvimiF"), [] { return new TtatiltakvimiF(&programCalendar()); });

    shell::WindowRegistry::prepareWith(QStringLiteral("izintakipF"), [](QWidget* made) {
        if (auto* reasons = reasonsWindow())
            reasons->izinSekliAyarla();
        if (auto* w = qobject_cast<TizintakipF*>(made))
            w->prepare();
    });
    shell::WindowRegistry::prepareWith(QStringLiteral("yillikizinF"), [](QWidget* made) {
        if (auto* w = qobject_cast<TyillikizinF*>(made))
            w->prepare();
    });
    shell::WindowRegistry::prepareWith(QStringLiteral("tatiltakvimiF"), [](QWidget* made) {
        if (auto* w = qobject_cast<TtatiltakvimiF*>(made))
            w->showYear(QDate::currentDate().year());
    });
    shell::Hooks::add(shell::hook::DailyLeave, std::function<void()>([] {
        auto* w = shell::WindowRegistry::getPrepared<TizintakipF>(QStringLiteral("izintakipF"));
        if (!w)
            return;
        shell::bringToFront(w, shell::Shown::Maximised);
    }));
    shell::Hooks::add(shell::hook::AnnualLeave, std::function<void()>([] {
        // A minimised annual window is only brought back, without asking for a prepared one, so
        // its prepare step is not requested again. In any other state it goes through getPrepared.
        if (auto* made = madeWindow<TyillikizinF>("yillikizinF"); made && made->isMinimized()) {
            shell::bringToFront(made, shell::Shown::Maximised);
            return;
        }
        auto* w = shell::WindowRegistry::getPrepared<TyillikizinF>(QStringLiteral("yillikizinF"));
        if (!w)
            return;
        shell::bringToFront(w, shell::Shown::Maximised);
    }));
    shell::Hooks::add(shell::hook::HolidayCalendar, std::function<void()>([] {
        if (auto* w = shell::WindowRegistry::getPrepared<TtatiltakvimiF>(QStringLiteral("tatiltakvimiF")))
            shell::restoreAndCentre(w);
    }));
    // Names are compared without regard to case, and only windows already made are told, so
    // closing a table does not create a window. Either of the two annual tables leads to the same
    // closeTables call.
    shell::Hooks::add(shell::hook::CloseTable, [](const QString& table) {
        if (table.compare(kRegisterTable, Qt::CaseInsensitive) == 0)
            if (auto* w = madeWindow<TizintakipF>("izintakipF"))
                w->closeTable();
        if (table.compare(kEntitlementTable, Qt::CaseInsensitive) == 0 ||
            table.compare(kUsageTable, Qt::CaseInsensitive) == 0)
            if (auto* w = madeWindow<TyillikizinF>("yillikizinF"))
                w->closeTables();
    });
}

} // namespace velmora::leave
