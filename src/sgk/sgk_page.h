#pragma once
#include "sgk/sgk_fill_plans.h"

#include <QUrl>
#include <QWebEnginePage>
#include <functional>
#include <optional>

class QWebEngineProfile;

namespace velmora::sgk {

// The program's own off-the-record browser profile, shared by the SGK window and its pop-ups:
// the clean-up clears its cookies, HTTP cache and visited links and nothing outside it.
QWebEngineProfile* sgkProfile();
// Clears that profile's stored data.
void clearSgkProfile();

// The two SGK sites, settings of the installation (section [SGK] of the settings file).
struct SgkSites {
    QUrl declarations = QUrl(QStringLiteral("https://ebildirge.sgk.gov.tr"));
    QUrl applications = QUrl(QStringLiteral("https://uyg.sgk.gov.tr"));
    QUrl base(Site s) const { return s == Site::Declarations ? declarations : applications; }
    QUrl address(Site s, const QString& path) const;
};
SgkSites sgkSites();
// Tests point the window at a local server.
void setSgkSitesForTests(const std::optional<SgkSites>& sites);

// Credentials and person data are typed only into a page served over https from the site's
// configured host (a loopback host configured with http may use http).
bool mayTypeInto(const QUrl& page, const QUrl& site);

// The fixed page routines, run in the program's own script world: the values of a plan reach
// them as one JSON argument.
QString fillScript(const FillPlan& plan);

// A page of the SGK window: a navigation to a script close address sends the browser home,
// a new window asked by the page opens in a pop-up made by the window.
class SgkPage : public QWebEnginePage {
    Q_OBJECT
public:
    explicit SgkPage(QObject* parent = nullptr);
    std::function<QWebEnginePage*()> popupFactory;

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int, const QString&) override {}
};

} // namespace velmora::sgk
