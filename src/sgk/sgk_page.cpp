/*
 * Holds the browser side of typing a fill plan into an SGK page: one shared profile, the addresses
 * of the two sites, the check of where typing is allowed, and the script that does the typing.
 * sgkSites() gives the configured base addresses, mayTypeInto() compares a page with one of them,
 * and fillScript() turns a plan into a call whose result reports what was done. None of these
 * three calls another, so the caller has to make the check before running the script. SgkPage ties
 * its pages to the shared profile and handles close addresses and pop-ups.
 */
#include "sgk/sgk_page.h"

#include "common/ini_file.h"
#include "shell/shell_settings.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <QWebEngineCookieStore>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

namespace velmora::sgk {

namespace {

// Empty unless setSgkSitesForTests() has put sites here; sgkSites() then returns them without
// reading the settings file.
std::optional<SgkSites>& testSites()
{
    static std::optional<SgkSites> s;
    return s;
}

bool isLoopback(const QString& host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress a(host);
    return !a.isNull() && a.isLoopback();
}

// The page routines. FormByIndex, FindElementById (letter case ignored), SelectOptionByText;
// a plan step types into a form field, chooses a list option or reports the header element.
const char* const kRoutines = R"JS(
(function (plan) {
  function formByIndex(i) { var f = document.forms; return i < f.length ? f[i] : null; }
  function findElementById(id) {
    if (!(document instanceof HTMLDocument)) throw 'Geçersiz internet sayfası!';
    if (!document.body) throw 'Bulunamıyor!';
    var all = document.body.getElementsByTagName('*'), want = String(id).toLowerCase();
    for (var i = 0; i < all.length; ++i)
      if (all[i].id && all[i].id.toLowerCase() === want) return all[i];
    return null;
  }
  function selectOptionByText(list, text) {
    var o = list.options || [];
    for (var i = 0; i < o.length; ++i) if (o[i].text === text) return o[i].value;
    return '';
  }
  var result = { typed: 0, header: false, error: '' };
  try {
    for (var s = 0; s < plan.length; ++s) {
      var step = plan[s], ok = true;
      for (var r = 0; r < step.needs.length; ++r) if (!findElementById(step.needs[r])) ok = false;
      if (!ok) continue;
      if (step.kind === 'type') {
        var form = formByIndex(step.form);
        var el = form ? form.elements.namedItem(step.name) : null;
        if (el && el.length !== undefined && el.tagName !== 'SELECT') el = el[0];
        if (el) { el.value = step.value; ++result.typed; }
      } else if (step.kind === 'choose') {
        var list = findElementById(step.name);
        if (list) { list.value = selectOptionByText(list, step.value); ++result.typed; }
      } else if (step.kind === 'header') {
        result.header = true;
      }
    }
  } catch (e) { result.error = String(e); }
  return result;
})
)JS";

} // namespace

QWebEngineProfile* sgkProfile()
{
    // Made at the first call and kept for the rest of the run. The application object becomes its
    // parent, so that object must exist before the first call.
    static QWebEngineProfile* p = [] {
        auto* profile = new QWebEngineProfile(QCoreApplication::instance()); // no storage name: off the record
        // SGK pages open their applications in pop-ups of their own.
        profile->settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, true);
        // Nothing of the SGK pages is kept, so there is no cache to clear between logins:
        // clearing it while a request of the last page was still under way (its icon) left
        // the next login page unrequested until the wait ran out.
        profile->setHttpCacheType(QWebEngineProfile::NoCache);
        return profile;
    }();
    return p;
}

void clearSgkProfile()
{
    QWebEngineProfile* p = sgkProfile();
    p->cookieStore()->deleteAllCookies();
    p->clearAllVisitedLinks();
}

QUrl SgkSites::address(Site s, const QString& path) const
{
    QUrl u = base(s);
    // setPath() replaces the whole path, so a path in the configured base is dropped: a base
    // ending in /a with the path /b gives /b, not /a/b.
    u.setPath(path);
    return u;
}

SgkSites sgkSites()
{
    if (testSites())
        return *testSites();
    SgkSites s;
    const IniFile ini(shell::makerSettingsPath());
    const QUrl d(ini.readString(QStringLiteral("SGK"), QStringLiteral("eBildirgeAdresi"), s.declarations.toString()));
    const QUrl a(ini.readString(QStringLiteral("SGK"), QStringLiteral("UygulamaAdresi"), s.applications.toString()));
    // An address stored without its scheme parses as a bare path with no host, so it fails this
    // test and the built-in address stays.
    if (d.isValid() && !d.host().isEmpty())
        s.declarations = d;
    if (a.isValid() && !a.host().isEmpty())
        s.applications = a;
    return s;
}

void setSgkSitesForTests(const std::optional<SgkSites>& sites) { testSites() = sites; }

bool mayTypeInto(const QUrl& page, const QUrl& site)
{
    // The ports must match as written. A missing port counts as -1, so a page with an explicit
    // :443 does not match a site configured without a port.
    if (page.host().compare(site.host(), Qt::CaseInsensitive) != 0 || page.port(-1) != site.port(-1))
        return false;
    if (page.scheme() == QLatin1String("https"))
        return true;
    // Plain http needs all three: the page on http, the site configured with http, and a loopback
    // host. A site configured with https is never typed into over http.
    return page.scheme() == QLatin1String("http") && site.scheme() == QLatin1String("http") && isLoopback(site.host());
}

QString fillScript(const FillPlan& plan)
{
    QJsonArray steps;
    for (const FillStep& s : plan) {
        const char* kind = s.kind == FillStep::Kind::Type ? "type" : s.kind == FillStep::Kind::Choose ? "choose" : "header";
        // The secret mark is not passed on, but the value is, so the returned script can hold
        // credentials in clear and must be kept out of logs.
        steps.append(QJsonObject{{QStringLiteral("kind"), QString::fromLatin1(kind)},
                                 {QStringLiteral("form"), s.form},
                                 {QStringLiteral("name"), s.name},
                                 {QStringLiteral("value"), s.value},
                                 {QStringLiteral("needs"), QJsonArray::fromStringList(s.needs)}});
    }
    // The values travel as one JSON argument of the fixed routine, never as script text.
    return QString::fromUtf8(kRoutines).trimmed() + QLatin1Char('(')
           + QString::fromUtf8(QJsonDocument(steps).toJson(QJsonDocument::Compact)) + QStringLiteral(");");
}

SgkPage::SgkPage(QObject* parent) : QWebEnginePage(sgkProfile(), parent) {}

bool SgkPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    const QString target = url.toString();
    for (const char* close : {"javascript:top.window.close()", "javascript:window.close()", "javascript:close()"})
        if (target == QLatin1String(close)) {
            // The address is changed from the event loop, after this request has been answered,
            // not in the middle of it. With the page as context, the call is dropped if the page
            // is destroyed first.
            QTimer::singleShot(0, this, [this] { setUrl(QUrl(QStringLiteral("about:blank"))); });
            break;
        }
    return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
}

QWebEnginePage* SgkPage::createWindow(WebWindowType)
{
    // Without a factory the result is null and the page gets no new window, so the owner must set
    // popupFactory before the page asks for one.
    return popupFactory ? popupFactory() : nullptr;
}

} // namespace velmora::sgk
