#pragma once
#include "common/row_store.h"
#include "sgk/sgk_fill_plans.h"

#include <QPointer>
#include <QSqlDatabase>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QWebEnginePage;
class QWebEngineView;

namespace velmora::sgk {

class SgkPage;

// The SGK web window `ebeyannameF`: a header with the company, the password or person lines and
// its buttons over the program's browser. Its page operations open an SGK application, wait for
// the page and type the stored credentials or the person's data into it; it never submits a form.
class TebeyannameF : public QWidget {
    Q_OBJECT
public:
    explicit TebeyannameF(bool popup = false, QWidget* parent = nullptr);
    ~TebeyannameF() override;

    enum class Header { Password, Person, Plain };
    void setHeader(Header h);
    // The person header's two lines (`Edit1` the address, `Edit2` the person).
    void setPersonLines(const QString& address, const QString& person);

    // Page operations.
    void login(Service s, bool workplace);
    void sifregir() { login(Service::Declaration, false); }
    void sifregirisyeri() { login(Service::Declaration, true); }
    void eBildirgeV2() { login(Service::EBildirgeV2, false); }
    void eBildirgeV2isyeri() { login(Service::EBildirgeV2, true); }
    void giriscikis() { login(Service::EntryExit, false); }
    void giriscikisisyeri() { login(Service::EntryExit, true); }
    void calisilmadigi() { login(Service::NoWork, false); }
    void calisilmadigiisyeri() { login(Service::NoWork, true); }
    void eborcuyok() { login(Service::NoDebt, false); }
    void eborcuyokisyeri() { login(Service::NoDebt, true); }
    void isyerisifre();
    void SSKsicil();
    void Button2Click();
    void Button1Click();
    void BordroyaBak1Click();
    void JvXPButton3Click();
    // The password header's line: "İşyeri Şifresi: " and the password on hand, masked.
    void showPasswordLine();

    // The browser, made on first use.
    QWebEngineView* browser();
    bool isPopup() const { return m_popup; }

    // `e-declaration workplace name`: the workplace whose credentials the workplace logins type.
    QString workplaceName;

    // `e-declaration return flag` and `workplace password on hand`: one of each for the program.
    static QString returnFlag();
    static void setReturnFlag(const QString& flag);
    static bool hasPasswordOnHand();
    static void clearPasswordOnHand();

    // Where the data comes from; the company file unless set (tests answer directly).
    std::function<std::optional<LoginCredentials>()> companyCredentials;
    std::function<std::optional<LoginCredentials>(const QString& workplace)> workplaceCredentials;
    std::function<std::optional<Row>()> currentPerson;
    std::function<std::optional<Row>(const QString& pkod, const QString& period)> payrollRow;
    std::function<QString()> companyBranch;
    // How long a page may take before the operation gives up.
    int pageWaitMs = 60000;

    // The pop-ups this window opened that are still alive.
    QList<QPointer<TebeyannameF>> popups() const { return m_popups; }

protected:
    void hideEvent(QHideEvent* e) override;

private:
    void cleanUp();
    bool loadAndWait(const QUrl& url);
    bool waitForPage();
    bool waitLoaded();
    // Runs a plan on the page when it comes from the site; the header flag and false when not.
    bool runPlan(const FillPlan& plan, Site site, bool* header = nullptr);
    QWebEnginePage* makePopup();
    SgkPage* page();

    bool m_popup = false;
    bool m_loading = false;
    class QVBoxLayout* m_layout = nullptr;
    QWidget* m_header = nullptr;
    QLabel* m_company = nullptr;
    QLabel* m_sskNo = nullptr;
    QLineEdit* m_edit1 = nullptr;
    QLineEdit* m_edit2 = nullptr;
    QPushButton* m_button1 = nullptr;
    QPushButton* m_button2 = nullptr;
    QPushButton* m_button3 = nullptr;
    QPushButton* m_button4 = nullptr;
    QMenu* m_menu = nullptr;
    QWebEngineView* m_view = nullptr;
    SgkPage* m_page = nullptr;
    QList<QPointer<TebeyannameF>> m_popups;
};

// The e-declaration login of the workplace named exactly so (letter case counting), read from
// the company file and deciphered for typing; none when no workplace has that name.
std::optional<LoginCredentials> workplaceLoginOf(const QSqlDatabase& db, const QString& name);

inline const QString kMsgPageNotOpened = QStringLiteral("SGK sayfası açılamadı, bağlantınızı kontrol edin.");
inline const QString kMsgWrongHost =
    QStringLiteral("Açılan sayfa ayarlardaki SGK adresinden güvenli bağlantıyla gelmedi; bilgiler sayfaya yazılmadı.");

} // namespace velmora::sgk
