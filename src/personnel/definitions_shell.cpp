/*
 * Wires the personnel definition windows into the shell at start-up. It declares the tables, adds
 * a factory for each window, attaches steps that refresh some of them before they are shown, and
 * adds the handlers that open them on request. The instance name ties these parts together:
 * factory, preparing step and handler must use the same string. The list window ozlukraporF is
 * shared, as the union window works with it and the login and logout handlers refill and close it.
 */
#include "personnel/definitions_shell.h"

#include "common/connections.h"
#include "common/session.h"
#include "personnel/TTransferF.h"
#include "personnel/Tozluk.h"
#include "personnel/TbolumF.h"
#include "personnel/TgorevF.h"
#include "personnel/TisyeriF.h"
#include "personnel/TmeslekanaF.h"
#include "personnel/TozlukraporF.h"
#include "personnel/TsendikaF.h"
#include "personnel/definitions_schema.h"
#include "personnel/pers_schema.h"
#include "personnel/person_search.h"
#include "shell/hooks.h"
#include "shell/windows.h"

namespace velmora {

namespace {

template <class T> T* window(const char* instance)
{
    return shell::WindowRegistry::get<T>(QString::fromLatin1(instance));
}

// Called inside the factories, so the connection is looked up when a window is made and not at
// registration, when the company file need not be open yet.
QSqlDatabase companyDb() { return connections().db(Conn::Company); }

// The card on one person, on its full-entry page.
void openCardOn(const QSqlRecord& person)
{
    auto* card = window<Tozluk>("ozluk");
    if (!card)
        return;
    // Person and page are set before the window is shown. A record without a pid field gives 0
    // here, as QSqlRecord::value returns an invalid QVariant for an unknown field.
    card->showPerson(person.value(QStringLiteral("pid")).toInt());
    card->showPage(Tozluk::Page::Card);
    shell::showWindow(card);
}

// "list by name" of the task bars: every person by first name, the search boxes refilled.
void listByName()
{
    if (auto* w = window<TozlukraporF>("ozlukraporF")) {
        w->list().showOrdered(QStringLiteral("adi"));
        w->ComboDoldur();
    }
}

} // namespace

void registerPersonnelDefinitionWindows()
{
    registerPersonnelTables();
    registerPersonnelDefinitionTables();

    // The number is the window's place in the start-up order; places 13 and 23, which fall between
    // those here, are taken in registerPersonnelExtraWindows.
    shell::WindowRegistry::add(7, QStringLiteral("bolumF"), [] { return new TbolumF(companyDb()); });
    shell::WindowRegistry::add(8, QStringLiteral("gorevF"), [] { return new TgorevF(companyDb()); });
    shell::WindowRegistry::add(9, QStringLiteral("ozlukraporF"), [] {
        auto* w = new TozlukraporF(companyDb());
        // Set inside the factory, so the route to the card is in place before anyone receives the
        // window.
        w->picker().setDefaultRoute(openCardOn);
        return w;
    });
    shell::WindowRegistry::add(18, QStringLiteral("sendikaF"), [] {
        // The union window is given the shared list window, fetched from the registry by name, and
        // does not build a second list.
        return new TsendikaF(companyDb(), window<TozlukraporF>("ozlukraporF"));
    });
    shell::WindowRegistry::add(21, QStringLiteral("isyeriF"), [] { return new TisyeriF(companyDb()); });
    shell::WindowRegistry::add(29, QStringLiteral("meslekanaF"), [] {
        return new TmeslekanaF(connections().db(Conn::Meslek));
    });
    shell::WindowRegistry::add(51, QStringLiteral("TransferF"), [] { return new TTransferF; });

    using shell::Hooks;
    using shell::WindowRegistry;
    WindowRegistry::prepareWith(QStringLiteral("ozlukraporF"), [](QWidget* made) {
        // The step receives a plain QWidget; qobject_cast gives null for another class and the
        // step then does nothing.
        if (auto* w = qobject_cast<TozlukraporF*>(made)) {
            w->YenidenRaporla();
            w->ComboDoldur();
        }
    });
    WindowRegistry::prepareWith(QStringLiteral("bolumF"), [](QWidget* made) {
        if (auto* w = qobject_cast<TbolumF*>(made))
            w->refresh();
    });
    WindowRegistry::prepareWith(QStringLiteral("gorevF"), [](QWidget* made) {
        if (auto* w = qobject_cast<TgorevF*>(made))
            w->refresh();
    });
    WindowRegistry::prepareWith(QStringLiteral("sendikaF"), [](QWidget* made) {
        listByName();
        if (auto* w = qobject_cast<TsendikaF*>(made))
            w->refresh();
    });
    WindowRegistry::prepareWith(QStringLiteral("TransferF"), [](QWidget* made) {
        // Read each time the step runs, so the range follows the current working month: February
        // 2024 gives 1 to 29 February. Without a valid period the window keeps the range it has.
        const WorkingPeriod p = session().period();
        if (auto* w = qobject_cast<TTransferF*>(made); w && p.isValid())
            w->setRange(p.firstDay(), p.lastDay());
    });
    Hooks::add(shell::hook::PersonnelReport, std::function<void()>([] {
        if (auto* w = WindowRegistry::getPrepared<TozlukraporF>(QStringLiteral("ozlukraporF")))
            shell::bringToFront(w, shell::Shown::Maximised);
    }));
    Hooks::add(shell::hook::Workplaces, std::function<void()>([] {
        if (auto* w = WindowRegistry::getPrepared<TisyeriF>(QStringLiteral("isyeriF")))
            shell::restoreAndCentre(w);
    }));
    Hooks::add(shell::hook::Departments, std::function<void()>([] {
        if (auto* w = WindowRegistry::getPrepared<TbolumF>(QStringLiteral("bolumF")))
            shell::restoreAndCentre(w);
    }));
    Hooks::add(shell::hook::Duties, std::function<void()>([] {
        if (auto* w = WindowRegistry::getPrepared<TgorevF>(QStringLiteral("gorevF")))
            shell::restoreAndCentre(w);
    }));
    Hooks::add(shell::hook::Unions, std::function<void()>([] {
        if (auto* w = WindowRegistry::getPrepared<TsendikaF>(QStringLiteral("sendikaF")))
            shell::bringToFront(w, shell::Shown::Maximised);
    }));
    Hooks::add(shell::hook::ProfessionCodes, std::function<void()>([] {
        // No preparing step is added here for meslekanaF, so the window is fetched directly and
        // does its own opening.
        if (auto* w = window<TmeslekanaF>("meslekanaF"))
            w->openFromMainWindow();
    }));
    Hooks::add(shell::hook::ReceivePersonnelTransfer, std::function<void()>([] {
        if (auto* w = WindowRegistry::getPrepared<TTransferF>(QStringLiteral("TransferF")))
            shell::bringToFront(w, shell::Shown::Maximised);
    }));
    // Login: the list window's search boxes and filter lists; a list made later fills them
    // when it is made.
    Hooks::add(shell::hook::PersonnelListColumns, std::function<void()>([] {
        if (auto* w = shell::WindowRegistry::getExisting<TozlukraporF>(QStringLiteral("ozlukraporF")))
            w->ComboDoldur();
    }));
    shell::WindowRegistry::whenMade(QStringLiteral("ozlukraporF"), [](QWidget* made) {
        // A list made before login finds no open company file and is left unfilled; the
        // PersonnelListColumns handler above fills it later.
        if (auto* w = qobject_cast<TozlukraporF*>(made); w && connections().isOpen(Conn::Company))
            w->ComboDoldur();
    });
    // Shutdown and logout: the list lets go of the company file.
    Hooks::add(shell::hook::ReleaseDatasets, std::function<void()>([] {
        // Asks only for an existing window: making one now would hand it the company file that is
        // being released.
        if (auto* w = shell::WindowRegistry::getExisting<TozlukraporF>(QStringLiteral("ozlukraporF")))
            w->list().close();
    }));
    // The work-record search of the documents page (argument: the identity number).
    Hooks::add(shell::hook::SearchWorkRecord, [](const QString& tc) { PersonelBul(tc, connections().db(Conn::Genel)); });
}

} // namespace velmora
