#include "accounts/accounts_shell.h"

#include "accounts/TavansF.h"
#include "accounts/TbireyselF.h"
#include "accounts/TcariexcelF.h"
#include "accounts/TcarihareketF.h"
#include "accounts/TcaritumuF.h"
#include "accounts/TperscariF.h"
#include "accounts/TizinucretF.h"
#include "accounts/TturuF.h"
#include "accounts/kinds.h"
#include "accounts/perscari_table.h"
#include "common/connections.h"
#include "personnel/TozlukraporF.h"
#include "shell/hooks.h"
#include "shell/windows.h"

namespace velmora::accounts {

namespace {

template <class T> T* window(const char* instance)
{
    return shell::WindowRegistry::get<T>(QString::fromLatin1(instance));
}

// A window only when it is open in this login: a refresh leaves the others, made fresh later.
template <class T> T* madeWindow(const char* instance)
{
    return shell::WindowRegistry::getExisting<T>(QString::fromLatin1(instance));
}

QSqlDatabase companyDb() { return connections().db(Conn::Company); }

// The windows a window works with, taken up when it is made (they are made with it).
void attachWhenMade()
{
    using shell::WindowRegistry;
    WindowRegistry::whenMade(QStringLiteral("perscariF"), [](QWidget* made) {
        auto* w = qobject_cast<TperscariF*>(made);
        if (!w)
            return;
        w->attach(window<TcarihareketF>("carihareketF"), window<TcaritumuF>("caritumuF"), window<TturuF>("turuF"));
        w->setKinds(KindList::load());
    });
    WindowRegistry::whenMade(QStringLiteral("carihareketF"), [](QWidget* made) {
        if (auto* m = qobject_cast<TcarihareketF*>(made))
            m->setPersonList(window<TozlukraporF>("ozlukraporF"));
    });
    for (const char* name : {"avansF", "bireyselF", "izinucretF"})
        WindowRegistry::whenMade(QString::fromLatin1(name), [](QWidget* made) {
            if (auto* w = qobject_cast<PaymentWindow*>(made))
                w->setPersonList(window<TozlukraporF>("ozlukraporF"));
        });
    WindowRegistry::whenMade(QStringLiteral("caritumuF"), [](QWidget* made) {
        if (auto* w = qobject_cast<TcaritumuF*>(made))
            w->setKinds(KindList::load());
    });
    WindowRegistry::whenMade(QStringLiteral("cariexcelF"), [](QWidget* made) {
        if (auto* w = qobject_cast<TcariexcelF*>(made))
            w->setKinds(KindList::load());
    });
}

// What each window needs before it is shown, whoever opens it.
void prepareWhenOpened()
{
    using shell::WindowRegistry;
    WindowRegistry::prepareWith(QStringLiteral("perscariF"), [](QWidget* made) {
        if (auto* w = qobject_cast<TperscariF*>(made))
            w->refresh();
    });
    for (const char* name : {"avansF", "bireyselF", "izinucretF"})
        WindowRegistry::prepareWith(QString::fromLatin1(name), [](QWidget* made) {
            if (auto* w = qobject_cast<PaymentWindow*>(made))
                w->prepare();
        });
    WindowRegistry::prepareWith(QStringLiteral("cariexcelF"), [](QWidget* made) {
        if (auto* w = qobject_cast<TcariexcelF*>(made))
            w->hafizadanoku();
    });
}

// A payment window's task-bar item: prepared, then shown (maximised when minimised).
void showPayments(const char* name)
{
    shell::showWindow(shell::WindowRegistry::prepared(QString::fromLatin1(name)));
}

} // namespace

void refillAccountKinds()
{
    const QStringList kinds = KindList::load();
    if (auto* w = madeWindow<TperscariF>("perscariF"))
        w->setKinds(kinds);
    if (auto* w = madeWindow<TcaritumuF>("caritumuF"))
        w->setKinds(kinds);
    if (auto* w = madeWindow<TcariexcelF>("cariexcelF"))
        w->setKinds(kinds);
    if (auto* w = madeWindow<TturuF>("turuF"))
        w->reload();
}

void registerAccountWindows()
{
    registerAccountTables();
    shell::WindowRegistry::add(14, QStringLiteral("avansF"), [] { return new TavansF(companyDb()); });
    shell::WindowRegistry::add(16, QStringLiteral("izinucretF"), [] { return new TizinucretF(companyDb()); });
    shell::WindowRegistry::add(24, QStringLiteral("bireyselF"), [] { return new TbireyselF(companyDb()); });
    shell::WindowRegistry::add(25, QStringLiteral("perscariF"), [] { return new TperscariF(companyDb()); });
    shell::WindowRegistry::add(26, QStringLiteral("caritumuF"), [] { return new TcaritumuF(companyDb()); });
    shell::WindowRegistry::add(45, QStringLiteral("carihareketF"), [] { return new TcarihareketF(companyDb()); });
    shell::WindowRegistry::add(46, QStringLiteral("cariexcelF"), [] { return new TcariexcelF(companyDb()); });
    shell::WindowRegistry::add(47, QStringLiteral("turuF"), [] { return new TturuF; });
    attachWhenMade();
    prepareWhenOpened();
    using shell::Hooks;
    Hooks::add(shell::hook::RefillKinds, std::function<void()>(refillAccountKinds));
    Hooks::add(shell::hook::PersonnelAccounts, std::function<void()>([] {
        auto* w = shell::WindowRegistry::getPrepared<TperscariF>(QStringLiteral("perscariF"));
        if (!w)
            return;
        shell::bringToFront(w, shell::Shown::Maximised);
    }));
    // A bulk delete is about to empty a payment table: its window lets go of the rows it shows.
    Hooks::add(shell::hook::CloseTable, Hooks::Handler([](const QString& table) {
        const std::pair<const char*, const char*> windows[] = {{"avans", "avansF"}, {"biremek", "bireyselF"}, {"izinucreti", "izinucretF"}};
        for (const auto& [name, instance] : windows)
            if (table == QLatin1String(name))
                if (auto* w = madeWindow<PaymentWindow>(instance))
                    w->release();
    }));
    Hooks::add(shell::hook::Advances, std::function<void()>([] { showPayments("avansF"); }));
    Hooks::add(shell::hook::LeavePayments, std::function<void()>([] { showPayments("izinucretF"); }));
    Hooks::add(shell::hook::PrivatePensionPayments, std::function<void()>([] { showPayments("bireyselF"); }));
    Hooks::add(shell::hook::ImportAccountMovements, std::function<void()>([] {
        if (auto* w = shell::WindowRegistry::getPrepared<TcariexcelF>(QStringLiteral("cariexcelF"))) {
            shell::showWindow(w);
        }
    }));
    Hooks::add(shell::hook::AccrualPaymentKinds, std::function<void()>([] {
        if (auto* w = window<TturuF>("turuF"))
            shell::bringToFront(w, shell::Shown::Normal);
    }));
}

} // namespace velmora::accounts
