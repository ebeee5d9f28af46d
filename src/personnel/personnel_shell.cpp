#include "personnel/personnel_shell.h"

#include "common/connections.h"
#include "common/database.h"
#include "common/session.h"
#include "personnel/TmeslekanaF.h"
#include "personnel/Tozluk.h"
#include "personnel/TozlukraporF.h"
#include "personnel/pers_schema.h"
#include "personnel/personnel_list.h"
#include "shell/hooks.h"
#include "shell/windows.h"

namespace velmora {

namespace {

// The card works with the list window and the profession window: taken up when the card is
// made (they are made with it), and again at each preparation.
void attachCard(Tozluk* c)
{
    if (c)
        c->attach(shell::WindowRegistry::get<TozlukraporF>(QStringLiteral("ozlukraporF")),
                  shell::WindowRegistry::get<TmeslekanaF>(QStringLiteral("meslekanaF")));
}

// At the login the person worked on is the one the card opens on: the first of its order by
// code, leavers before the working month left out.
void chooseFirstPerson()
{
    if (!session().chosenPerson().isEmpty() || !connections().isOpen(Conn::Company))
        return;
    try {
        const SqlText s = listOrderedSql(QStringLiteral("pkod"), false, leaverCutoff(session().period()));
        QSqlQuery q = exec(connections().db(Conn::Company), s.sql, s.values);
        if (q.next())
            session().choosePerson(q.value(QStringLiteral("pkod")).toString());
    } catch (const DbError&) {
        // an unreadable file: nobody is chosen, the card says why when it is opened
    }
}

} // namespace

void registerPersonnelWindows()
{
    static bool following = false;
    if (!following) {
        following = true;
        QObject::connect(&session(), &Session::loggedIn, [] { chooseFirstPerson(); });
    }
    registerPersonnelTables();
    shell::WindowRegistry::add(3, QStringLiteral("ozluk"), [] {
        // The named company connection stays defined across logins, so the card keeps its handle.
        return new Tozluk(connections().db(Conn::Company));
    });
    shell::WindowRegistry::whenMade(QStringLiteral("ozluk"), [](QWidget* w) { attachCard(qobject_cast<Tozluk*>(w)); });
    shell::WindowRegistry::askBeforeClosing(QStringLiteral("ozluk"), [](QWidget* w) {
        auto* card = qobject_cast<Tozluk*>(w);
        return !card || card->mayClose();
    });
    // Whoever opens the card (the task bar, the list window, the SGK window) finds it prepared:
    // its pick lists filled, its list rebuilt in its order, a person on it.
    shell::WindowRegistry::prepareWith(QStringLiteral("ozluk"), [](QWidget* w) {
        if (auto* c = qobject_cast<Tozluk*>(w)) {
            attachCard(c);
            c->prepare();
        }
    });
    shell::Hooks::add(shell::hook::PersonnelCard, std::function<void()>([] {
        if (auto* made = shell::WindowRegistry::getExisting<Tozluk>(QStringLiteral("ozluk")); made && made->isMinimized()) {
            shell::bringToFront(made, shell::Shown::Maximised);
            return;
        }
        if (auto* c = shell::WindowRegistry::getPrepared<Tozluk>(QStringLiteral("ozluk")))
            shell::maximiseAndCentre(c);
    }));
}

} // namespace velmora
