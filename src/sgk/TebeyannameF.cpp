/*
 * Opens SGK pages in a browser window and types stored credentials or a person's data into them.
 * An operation loads an address, waits in a nested event loop until loading ends, then hands a
 * list of fill steps to runPlan, which checks the address of the page now shown before its script
 * runs. The m_loading flag ties these steps together: it is raised before a load is requested and
 * lowered by the page's signal or the time limit. The return flag and the workplace password live
 * in function statics, so a window and its pop-ups share them.
 */
#include "sgk/TebeyannameF.h"

#include "common/connections.h"
#include "common/database.h"
#include "common/prompter.h"
#include "common/session.h"
#include "common/row_store.h"
#include "personnel/pers_schema.h"
#include "personnel/workplace.h"
#include "sgk/sgk_page.h"
#include "shell/company_registry.h"
#include "shell/hooks.h"
#include "shell/windows.h"

#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineScript>
#include <QWebEngineView>
#include <memory>

namespace velmora::sgk {

namespace {

// Returned by reference, so the setter assigns straight through it; the one static string serves
// all windows and starts empty.
QString& flag()
{
    static QString f;
    return f;
}

// The workplace password of the last declaration login, kept only to be typed again.
QString& passwordOnHand()
{
    static QString p;
    return p;
}

const QUrl kBlank(QStringLiteral("about:blank"));

// The members are filled by position, so this order has to follow the field order of
// LoginCredentials, as in workplaceLoginOf.
LoginCredentials fromCompany(const shell::CompanyCredentials& c)
{
    return {c.userName, c.workplaceCode, c.systemPassword, c.workplacePassword};
}

} // namespace

std::optional<LoginCredentials> workplaceLoginOf(const QSqlDatabase& db, const QString& name)
{
    // The name must match the stored one exactly, letter case included.
    const auto row = RowStore(db, QStringLiteral("isyeri")).first(Where(QStringLiteral("anaisyeri"), name), {Order{QStringLiteral("bid")}});
    // QString comparison counts letter case, so a row found for "ABC" when "Abc" was asked for
    // ends as no login, whatever the database itself treats as equal.
    if (!row || row->text(QStringLiteral("anaisyeri")) != name)
        return std::nullopt;
    const auto c = WorkplaceStore(db).credentials(name);
    if (!c)
        return std::nullopt;
    return LoginCredentials{c->userCode, c->workplaceCode, c->systemPassword, c->workplacePassword};
}

QString TebeyannameF::returnFlag() { return flag(); }
void TebeyannameF::setReturnFlag(const QString& f) { flag() = f; }
// Empty stands for none: a login that used an empty workplace password also leaves this false.
bool TebeyannameF::hasPasswordOnHand() { return !passwordOnHand().isEmpty(); }
void TebeyannameF::clearPasswordOnHand() { passwordOnHand().clear(); }

// Builds the header, buttons and menu, but no browser; page() adds that to m_layout later. The
// data sources get defaults that read the company file, and a caller may replace them after
// construction, as makePopup does.
TebeyannameF::TebeyannameF(bool popup, QWidget* parent) : QWidget(parent), m_popup(popup)
{
    setObjectName(popup ? QStringLiteral("ebeyannameFPopup") : QStringLiteral("ebeyannameF"));
    setWindowTitle(QStringLiteral("Velmora - e Beyanname Gönderme"));

    companyCredentials = []() -> std::optional<LoginCredentials> {
        if (const auto c = shell::openCompanyCredentials())
            return fromCompany(*c);
        return std::nullopt;
    };
    workplaceCredentials = [](const QString& name) -> std::optional<LoginCredentials> {
        // Tested on each call and not once in the constructor, because the company file can be
        // opened or closed during the window's life.
        if (!connections().isOpen(Conn::Company))
            return std::nullopt;
        return workplaceLoginOf(connections().db(Conn::Company), name);
    };
    // The person the session has chosen (on the card, or the first of the card's order at the
    // login), as the file holds it: whether or not a card window is open.
    currentPerson = []() -> std::optional<Row> {
        const QString pkod = session().chosenPerson();
        if (pkod.isEmpty() || !connections().isOpen(Conn::Company))
            return std::nullopt;
        return RowStore(connections().db(Conn::Company), pers::table).first(Where(QStringLiteral("pkod"), pkod));
    };
    payrollRow = [](const QString& pkod, const QString& period) -> std::optional<Row> {
        if (!connections().isOpen(Conn::Company))
            return std::nullopt;
        // Person code and period together pick the payroll row; Button2Click asks for two periods
        // of the same person.
        return RowStore(connections().db(Conn::Company), QStringLiteral("bordro"))
            .first(Where(QStringLiteral("personel_kodu"), pkod).and_(QStringLiteral("bordro_ay"), period));
    };
    companyBranch = []() -> QString {
        if (!connections().isOpen(Conn::Company))
            return {};
        const auto row = shell::CompanyTable(connections().db(Conn::Company)).first();
        return row ? row->text(QStringLiteral("bostext1")) : QString();
    };

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_header = new QWidget(this);
    m_header->setObjectName(QStringLiteral("JvXPContainer2"));
    auto* rows = new QVBoxLayout(m_header);
    rows->setContentsMargins(6, 2, 6, 2);
    rows->setSpacing(2);
    auto* head = new QHBoxLayout;
    auto* lines = new QHBoxLayout;
    rows->addLayout(head);
    rows->addLayout(lines);
    m_company = new QLabel(m_header);
    m_company->setObjectName(QStringLiteral("DBText2"));
    auto* sskLabel = new QLabel(QStringLiteral("SGK No:"), m_header);
    sskLabel->setObjectName(QStringLiteral("Label1"));
    m_sskNo = new QLabel(m_header);
    m_sskNo->setObjectName(QStringLiteral("DBText1"));
    m_edit1 = new QLineEdit(m_header);
    m_edit1->setObjectName(QStringLiteral("Edit1"));
    m_edit1->setReadOnly(true);
    m_edit2 = new QLineEdit(m_header);
    m_edit2->setObjectName(QStringLiteral("Edit2"));
    m_edit2->setReadOnly(true);
    auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, m_header);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    m_button2 = button("Button2", QStringLiteral("Personel Bilgilerini Ekrandaki Forma Gir"));
    m_button3 = button("Button3", QStringLiteral("Bordroya Bak"));
    m_button4 = button("Button4", QStringLiteral("İşyeri Şifre Gir"));
    QPushButton* closeButton = button("JvXPButton3", QStringLiteral("Kapat"));
    m_button1 = button("Button1", QStringLiteral("Personel Seç"));
    for (QWidget* w : std::initializer_list<QWidget*>{m_company, sskLabel, m_sskNo})
        head->addWidget(w);
    head->addStretch();
    for (QWidget* w : std::initializer_list<QWidget*>{m_button2, m_button3, m_button4, m_button1, closeButton})
        head->addWidget(w);
    lines->addWidget(m_edit1);
    lines->addWidget(m_edit2, 1);
    layout->addWidget(m_header);

    m_layout = layout;

    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("PopupMenu1"));
    auto item = [this](const char* name, const QString& caption, void (TebeyannameF::*slot)()) {
        QAction* a = m_menu->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    // Hiding is enough here: for the main window hideEvent clears the profile and starts the blank
    // page.
    item("Kapat1", QStringLiteral("Kapat"), &QWidget::hide);
    item("BilgileriGir1", QStringLiteral("Personel Bilgilerini Ekrandaki Forma Otomatik Gir"), &TebeyannameF::Button2Click);
    item("GiriiinPersonelSe1", QStringLiteral("Giriş için Personel Seç"), &TebeyannameF::Button1Click);
    item("BordroyaBak1", QStringLiteral("Bordroya Bak"), &TebeyannameF::BordroyaBak1Click);
    m_header->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_header, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) { m_menu->popup(m_header->mapToGlobal(p)); });

    connect(m_button1, &QPushButton::clicked, this, &TebeyannameF::Button1Click);
    connect(m_button2, &QPushButton::clicked, this, &TebeyannameF::Button2Click);
    connect(m_button3, &QPushButton::clicked, this, &TebeyannameF::BordroyaBak1Click);
    connect(m_button4, &QPushButton::clicked, this, &TebeyannameF::isyerisifre);
    connect(closeButton, &QPushButton::clicked, this, &TebeyannameF::JvXPButton3Click);

    // The design layout: person header, both lines hidden, every button shown.
    m_header->setFixedHeight(86);
    m_edit1->hide();
    m_edit2->hide();
    resize(1000, 700);
}

TebeyannameF::~TebeyannameF() = default;

// Goes through page() first, because m_view stays null until the page has been made.
QWebEngineView* TebeyannameF::browser()
{
    page();
    return m_view;
}

// The browser is made when first needed, so the program starts no browser for a user who never
// opens an SGK page.
SgkPage* TebeyannameF::page()
{
    // m_view and m_page are created together, so this one test covers both.
    if (m_page)
        return m_page;
    m_view = new QWebEngineView(this);
    m_view->setObjectName(QStringLiteral("WebBrowser2"));
    m_page = new SgkPage(m_view);
    m_page->popupFactory = [this] { return makePopup(); };
    m_view->setPage(m_page);
    m_layout->addWidget(m_view, 1);
    // The flag follows every load of the page, also those the user starts by a link or a form, so
    // a later operation waits for them too.
    connect(m_page, &QWebEnginePage::loadStarted, this, [this] { m_loading = true; });
    connect(m_page, &QWebEnginePage::loadFinished, this, [this] { m_loading = false; });
    // A page that closes itself ends a pop-up for good, while the main window is blanked and
    // hidden so that it can be shown again.
    connect(m_page, &QWebEnginePage::windowCloseRequested, this, [this] {
        if (m_popup) {
            close(); // a closed pop-up is freed
            return;
        }
        loadAndWait(kBlank);
        hide();
    });

    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_view, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) { m_menu->popup(m_view->mapToGlobal(p)); });
    return m_page;
}

// Person shows the taller header with the lines and buttons 1 and 2; Password shows button 4;
// Plain shows none of these. The last two also clear and hide both lines, so showPasswordLine has
// to come after this call, or its text is lost.
void TebeyannameF::setHeader(Header h)
{
    const CompanyInfo company = session().company();
    m_company->setText(company.name);
    if (connections().isOpen(Conn::Company)) {
        try {
            if (const auto row = shell::CompanyTable(connections().db(Conn::Company)).first())
                m_sskNo->setText(row->text(QStringLiteral("sskno")));
        } catch (const DbError&) {
            // A file without its registry copy shows no number.
        }
    }
    m_header->setFixedHeight(h == Header::Person ? 86 : 56);
    const bool person = h == Header::Person;
    m_edit2->setVisible(person);
    m_button1->setVisible(person);
    m_button2->setVisible(person);
    // These two menu entries do the same as buttons 1 and 2, so they appear and vanish with them.
    for (QAction* a : m_menu->actions())
        if (a->objectName() == QLatin1String("BilgileriGir1") || a->objectName() == QLatin1String("GiriiinPersonelSe1"))
            a->setVisible(person);
    m_button4->setVisible(h == Header::Password);
    if (person) {
        m_edit1->setFixedWidth(521);
        m_edit1->show();
    } else {
        m_edit1->clear();
        m_edit2->clear();
        m_edit1->hide();
    }
}

void TebeyannameF::setPersonLines(const QString& address, const QString& person)
{
    m_edit1->setText(address);
    m_edit2->setText(person);
}

// The mask has one star per character, so a password of four characters gives "****"; with none on
// hand just the label is left.
void TebeyannameF::showPasswordLine()
{
    m_edit1->setFixedWidth(329);
    m_edit1->setText(passwordLine(passwordOnHand()));
    m_edit1->show();
}

// Returns true at once when no load is running. Otherwise it blocks the caller but keeps handling
// events, so the window can be used, hidden or given another load meanwhile.
bool TebeyannameF::waitLoaded()
{
    if (!m_loading)
        return true;
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(page(), &QWebEnginePage::loadFinished, &loop, &QEventLoop::quit);
    limit.start(pageWaitMs);
    // The flag decides, not the reason the loop ended: if another load has begun by then, the loop
    // is entered again for what remains of the same time limit.
    while (m_loading && limit.isActive())
        loop.exec();
    if (m_loading) {
        page()->triggerAction(QWebEnginePage::Stop);
        // Lowered by hand so that the next operation is not held up by a load that was given up.
        m_loading = false;
        prompter().warning(kMsgPageNotOpened);
        return false;
    }
    return true;
}

bool TebeyannameF::loadAndWait(const QUrl& url)
{
    // Raised before setUrl, because loadStarted may arrive later; without it waitLoaded would see
    // no load and return before the page came.
    m_loading = true;
    page()->setUrl(url);
    return waitLoaded();
}

bool TebeyannameF::waitForPage() { return waitLoaded(); }

// Run before each login and before SSKsicil, so both start from a cleared profile and a blank
// page. The result of the blank load is not used: the load that follows has its own wait.
void TebeyannameF::cleanUp()
{
    page()->triggerAction(QWebEnginePage::Unselect);
    clearSgkProfile();
    loadAndWait(kBlank);
}

// Returns true just when the script answered in time and reported no error text. The caller's
// header flag is written in that case alone, so it must be initialised beforehand.
bool TebeyannameF::runPlan(const FillPlan& plan, Site site, bool* header)
{
    // Judged by the address the page has now, not the one requested, so after a redirect the place
    // where it ended counts. Nothing is typed when the check fails.
    if (!mayTypeInto(page()->url(), sgkSites().base(site))) {
        prompter().warning(kMsgWrongHost);
        return false;
    }
    // The page answers when it answers: a reply that comes after the wait was given up (a page
    // slow to run the script) finds its state still there and no loop to end, never this
    // function's stack, which is gone by then.
    struct Reply {
        QVariantMap result;
        bool done = false;
        QPointer<QEventLoop> loop;
    };
    const auto reply = std::make_shared<Reply>();
    QEventLoop loop;
    reply->loop = &loop;
    QPointer<TebeyannameF> self(this);
    // ApplicationWorld shares the page's elements but not its JavaScript variables, so the script
    // and the page's own code do not meet through globals.
    page()->runJavaScript(fillScript(plan), QWebEngineScript::ApplicationWorld, [reply](const QVariant& v) {
        reply->result = v.toMap();
        reply->done = true;
        if (reply->loop)
            reply->loop->quit();
    });
    QTimer::singleShot(pageWaitMs, &loop, &QEventLoop::quit);
    // If the answer is already there, its quit() had no running loop to end, and exec() would then
    // last until the timer.
    if (!reply->done)
        loop.exec();
    // The window may have been deleted while the loop ran, for example a pop-up that was closed;
    // from then on no member may be touched.
    if (!self || !reply->done)
        return false;
    const QVariantMap& result = reply->result;
    if (const QString error = result.value(QStringLiteral("error")).toString(); !error.isEmpty()) {
        prompter().error(error);
        return false;
    }
    if (header)
        *header = result.value(QStringLiteral("header")).toBool();
    return true;
}

// The order matters: clear the old session, load, wait, read the credentials, then type. For the
// two declaration services the password on hand is dropped at the start and set again after the
// plan has run, so a failed login leaves none behind.
void TebeyannameF::login(Service s, bool workplace)
{
    const ServiceInfo& info = serviceInfo(s);
    const bool declaration = s == Service::Declaration || s == Service::EBildirgeV2;
    cleanUp();
    if (declaration)
        passwordOnHand().clear();
    m_loading = true;
    page()->setUrl(sgkSites().address(info.site, info.path));
    // Shown while the page is still loading; if the load ends meanwhile, waitLoaded returns at
    // once.
    if (info.messageBeforeLoad)
        prompter().info(info.message);
    if (!waitLoaded())
        return;
    if (!info.messageBeforeLoad && !info.message.isEmpty())
        prompter().info(info.message);

    // The workplace variant relies on workplaceName, which the caller has to set before the login.
    std::optional<LoginCredentials> c = workplace ? workplaceCredentials(workplaceName) : companyCredentials();
    if (!c) {
        // Without credentials the window still opens on the loaded page. The warning is for a
        // workplace login; a company login and the NoWork service stay silent.
        if (workplace && s != Service::NoWork)
            prompter().warning(kMsgWorkplaceNotFound);
        shell::bringToFront(this, shell::Shown::Maximised);
        return;
    }
    if (runPlan(loginPlan(s, *c), info.site) && declaration)
        passwordOnHand() = c->workplacePassword;
    shell::bringToFront(this, shell::Shown::Maximised);
}

// Types the password kept by the last declaration login again, into the field txuserpsw. The
// masked line is shown first, so it appears even when the page does not finish loading.
void TebeyannameF::isyerisifre()
{
    showPasswordLine();
    if (!waitLoaded())
        return;
    FillStep step{FillStep::Kind::Type, 1, QStringLiteral("txuserpsw"), passwordOnHand(), {QStringLiteral("txuserpsw")}};
    step.secret = true;
    runPlan({step}, Site::Declarations);
}

// Needs no login. With no person chosen the query page is still opened, just left unfilled.
void TebeyannameF::SSKsicil()
{
    cleanUp();
    if (!loadAndWait(sgkSites().address(Site::Applications, QStringLiteral("/SGKHizmetDokumuDogrulamaWEB/"))))
        return;
    if (const auto person = currentPerson())
        runPlan(serviceQueryPlan(*person), Site::Applications);
}

void TebeyannameF::Button2Click()
{
    const auto person = currentPerson();
    if (!person)
        return;
    const EntryExitDates d = entryExitDates(*person);
    std::optional<Row> previous, exit;
    // Payroll rows matter just for an exit: with an exit date in March the February and March rows
    // are read. They are read before anything is typed, so a database error leaves the form
    // untouched.
    if (!d.exitPeriod.isEmpty()) {
        try {
            previous = payrollRow(person->text(QStringLiteral("pkod")), d.previousPeriod);
            exit = payrollRow(person->text(QStringLiteral("pkod")), d.exitPeriod);
        } catch (const DbError& e) {
            prompter().error(QString::fromUtf8(e.what()));
            return;
        }
    }
    if (!waitLoaded())
        return;
    bool header = false;
    // The two lines change when the script both succeeded and reported the header; otherwise the
    // previous text stays.
    if (runPlan(entryExitPlan(*person, companyBranch(), previous, exit), Site::Applications, &header) && header)
        setPersonLines(addressLine(*person), personLine(*person));
}

// With no card window open, setting the flag is all that happens. The flag lasts until a window of
// this class is hidden, as hideEvent empties it.
void TebeyannameF::Button1Click()
{
    setReturnFlag(QStringLiteral("Evet"));
    // The card comes in front of this window, also when it was open behind it already.
    if (QWidget* card = shell::WindowRegistry::find(QStringLiteral("ozluk")))
        shell::bringToFront(card);
}

void TebeyannameF::BordroyaBak1Click()
{
    setReturnFlag(QStringLiteral("Evet"));
    // The payroll window shows the month's rows, not whatever it held before.
    shell::Hooks::run(shell::hook::PayrollLook);
}

void TebeyannameF::JvXPButton3Click()
{
    clearSgkProfile();
    // Waits for the blank page before hiding, whereas hideEvent merely starts such a load.
    loadAndWait(kBlank);
    hide();
}

void TebeyannameF::hideEvent(QHideEvent* e)
{
    QWidget::hideEvent(e);
    setReturnFlag({});
    if (m_popup)
        return; // the pop-up's session is the main window's: only the main window clears it
    // Tests the member and does not call page(), which would create a browser just to blank it.
    if (!m_page)
        return;
    clearSgkProfile();
    // Raised because this load is not waited for; an operation started right afterwards then sees
    // that a load is under way.
    m_loading = true;
    m_page->setUrl(kBlank);
}

// The new window has no parent and frees itself on close; m_popups holds QPointers, so its entry
// turns null then. The data sources, time limit and workplace name are copied as they are now, and
// later changes in this window do not reach the pop-up.
QWebEnginePage* TebeyannameF::makePopup()
{
    auto* w = new TebeyannameF(true);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->companyCredentials = companyCredentials;
    w->workplaceCredentials = workplaceCredentials;
    w->currentPerson = currentPerson;
    w->payrollRow = payrollRow;
    w->companyBranch = companyBranch;
    w->pageWaitMs = pageWaitMs;
    w->workplaceName = workplaceName;
    m_popups.append(w);
    shell::bringToFront(w, shell::Shown::Maximised);
    // Calling page() creates the pop-up's browser, whose page is handed back for the new content.
    return w->page();
}

} // namespace velmora::sgk
