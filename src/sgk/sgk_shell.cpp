#include "sgk/sgk_shell.h"

#include "common/prompter.h"
#include "common/session.h"
#include "documents/sgk_handover.h"
#include "sgk/TebeyannameF.h"
#include "shell/hooks.h"
#include "shell/windows.h"

#include <unistd.h>

namespace velmora::sgk {

QString browserRefusal(bool runningAsRoot)
{
    if (!runningAsRoot)
        return {};
    const bool sandboxOff = !qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX")
        || qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS").split(QLatin1Char(' ')).contains(QStringLiteral("--no-sandbox"));
    return sandboxOff ? QString() : QString::fromUtf8(kMsgBrowserAsRoot);
}

namespace {

// The window of every SGK page; none, after saying why, where the browser cannot run.
TebeyannameF* window()
{
    if (const QString why = browserRefusal(::geteuid() == 0); !why.isEmpty()) {
        prompter().warning(why);
        return nullptr;
    }
    return shell::WindowRegistry::get<TebeyannameF>(QStringLiteral("ebeyannameF"));
}
// The window only when it is open in this login: hiding another window never makes it.
TebeyannameF* madeWindow() { return shell::WindowRegistry::getExisting<TebeyannameF>(QStringLiteral("ebeyannameF")); }

// The person header with the person the session has chosen (none: the lines stay empty).
void showChosenPerson(TebeyannameF& w)
{
    w.setHeader(TebeyannameF::Header::Person);
    if (const auto p = w.currentPerson())
        w.setPersonLines(addressLine(*p), personLine(*p));
}

// An opener: the header, the window shown (a minimised one maximised), then the page.
void open(TebeyannameF::Header header, const std::function<void(TebeyannameF&)>& page, bool passwordLine = false)
{
    TebeyannameF* w = window();
    if (!w)
        return;
    if (header == TebeyannameF::Header::Person)
        showChosenPerson(*w);
    else
        w->setHeader(header);
    shell::showWindow(w);
    page(*w);
    if (passwordLine)
        w->showPasswordLine();
}

void addLogin(const QString& id, TebeyannameF::Header header, void (TebeyannameF::*login)(), bool passwordLine = false)
{
    shell::Hooks::add(id, [=] { open(header, [login](TebeyannameF& w) { (w.*login)(); }, passwordLine); });
}

void addWorkplaceLogin(const QString& id, TebeyannameF::Header header, void (TebeyannameF::*login)(), bool passwordLine = false)
{
    shell::Hooks::add(id, [=](const QString& workplace) {
        open(header, [=](TebeyannameF& w) {
            w.workplaceName = workplace;
            (w.*login)();
        }, passwordLine);
    });
}

} // namespace

void registerSgkWindow()
{
    shell::WindowRegistry::add(73, QStringLiteral("ebeyannameF"), [] {
        auto* w = new TebeyannameF;
        w->hide();
        return w;
    });
    using H = TebeyannameF::Header;
    namespace hk = shell::hook;
    addLogin(hk::SendEDeclaration, H::Password, &TebeyannameF::sifregir, true);
    addLogin(hk::PayrollSendDeclaration, H::Password, &TebeyannameF::sifregir, true);
    addLogin(hk::PastPeriodDeclaration, H::Password, &TebeyannameF::eBildirgeV2, true);
    addLogin(hk::PayrollEBildirgeV2, H::Password, &TebeyannameF::eBildirgeV2, true);
    addLogin(hk::NoWorkNotice, H::Person, &TebeyannameF::calisilmadigi);
    addLogin(hk::EntryExitNotice, H::Person, &TebeyannameF::giriscikis);
    addLogin(hk::NoDebtCheck, H::Plain, &TebeyannameF::eborcuyok);
    addWorkplaceLogin(hk::WorkplaceEBildirge, H::Password, &TebeyannameF::sifregirisyeri, true);
    addWorkplaceLogin(hk::PayrollWorkplaceSendDeclaration, H::Password, &TebeyannameF::sifregirisyeri, true);
    addWorkplaceLogin(hk::WorkplaceEBildirgeV2, H::Password, &TebeyannameF::eBildirgeV2isyeri, true);
    addWorkplaceLogin(hk::PayrollWorkplaceEBildirgeV2, H::Password, &TebeyannameF::eBildirgeV2isyeri, true);
    addWorkplaceLogin(hk::WorkplaceNoDebt, H::Plain, &TebeyannameF::eborcuyokisyeri);
    addWorkplaceLogin(hk::WorkplaceEntryExit, H::Person, &TebeyannameF::giriscikisisyeri);
    addWorkplaceLogin(hk::WorkplaceNoWorkNotice, H::Person, &TebeyannameF::calisilmadigiisyeri);

    // The main window's service query: the chosen person in the header; a returning user
    // keeps the page on which they work.
    shell::Hooks::add(hk::SgkServiceQuery, [] {
        TebeyannameF* w = window();
        if (!w)
            return;
        showChosenPerson(*w);
        shell::showWindow(w);
        if (TebeyannameF::returnFlag() != QLatin1String("Evet"))
            w->SSKsicil();
    });
    // The personnel card's hand-over: the header, then the page it names.
    shell::Hooks::add(hk::SgkPersonHeader, [](const QString& lines) {
        TebeyannameF* w = window();
        if (!w)
            return;
        w->setHeader(H::Person);
        w->setPersonLines(lines.section(QLatin1Char('\n'), 0, 0), lines.section(QLatin1Char('\n'), 1));
        shell::bringToFront(w, shell::Shown::Maximised);
    });
    shell::Hooks::add(hk::SgkEntryExitPage, [] {
        if (TebeyannameF* w = window())
            w->giriscikis();
    });
    shell::Hooks::add(hk::SgkServiceRecordPage, [] {
        if (TebeyannameF* w = window())
            w->SSKsicil();
    });
    shell::Hooks::add(hk::SgkWorkplaceEntryExitPage, [](const QString& workplace) {
        if (TebeyannameF* w = window()) {
            w->workplaceName = workplace;
            w->giriscikisisyeri();
        }
    });
    // "Personel Seç" sent the user to the card: hiding it brings them back with its person.
    shell::Hooks::add(hk::PersonnelCardHidden, [] {
        TebeyannameF* w = madeWindow();
        if (!w || TebeyannameF::returnFlag() != QLatin1String("Evet"))
            return;
        showChosenPerson(*w);
        shell::bringToFront(w, shell::Shown::Maximised);
    });
    shell::Hooks::add(hk::PayrollWindowHidden, [] {
        if (TebeyannameF* w = madeWindow(); w && TebeyannameF::returnFlag() == QLatin1String("Evet"))
            shell::bringToFront(w, shell::Shown::Maximised);
    });
    documents::setReturnFlagReader([] { return TebeyannameF::returnFlag(); });
    // The workplace password on hand never outlives the login it came from.
    QObject::connect(&session(), &Session::loggedOut, [] { TebeyannameF::clearPasswordOnHand(); });
    QObject::connect(&session(), &Session::companyChanged, [] { TebeyannameF::clearPasswordOnHand(); });
}

} // namespace velmora::sgk
