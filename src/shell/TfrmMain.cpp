#include "shell/TfrmMain.h"

#include "common/checked_entry.h"
#include "common/company_code.h"
#include "common/enter_moves.h"
#include "common/program_look.h"
#include "common/connections.h"
#include "common/export_open.h"
#include "common/maintenance.h"
#include "common/paths.h"
#include "common/prompter.h"
#include "shell/TsifreF.h"
#include "shell/TyardimF.h"
#include "shell/desktop.h"
#include "shell/firma_ini.h"
#include "shell/hooks.h"
#include "shell/login.h"
#include "shell/main_boxes.h"
#include "shell/shell_settings.h"
#include "shell/status_bar.h"
#include "shell/task_bars.h"
#include "shell/users.h"
#include "shell/windows.h"
#include "shell/working_year.h"
#include "shell/xp_button.h"
#include "shell/year_box.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

namespace velmora {

using shell::Hooks;
using shell::TaskItem;

namespace {
// The caption of the login's year box, as the messages of its rules name it.
const QString kYearCaption = QStringLiteral("Çalışma Yılı");
const QString kCloseQuestion = QStringLiteral("Programı kapatmak istediğinize eminmisiniz?");
// The backups are made from the company list, which only the login panel shows.
const QString kBackupsLogOutQuestion = QStringLiteral(
    "Yedekleme işlemleri için çalışılan firmadan çıkılıp firma listesi açılacaktır.\n\rDevam edilsinmi?");
const QString kTransferQuestion = QStringLiteral(
    "Bütün personel kayıtları çıkacak ekranda seçeceğiniz firmaya aktarılacaktır.\n\rBu aktarımın geri dönüşü olmayacaktır. Devam edilsinmi?");

// "Evraklar": the two law texts open a PDF placed in docs/ and otherwise say where the official
// text is; the six forms are printed blank through the report layer; the guide is a PDF.
enum class DocumentKind { LawText, BlankForm, Guide };
struct Document {
    const char* caption;
    const char* file;  // the PDF under docs/; for a form its base name is the form's template
    DocumentKind kind;
    const char* lawNumber = nullptr;
    const char* lawName = nullptr;
};
const Document kDocuments[] = {
    {"5510 SGK Tüm Kanun Metni", "5510kanun.pdf", DocumentKind::LawText, "5510",
     "Sosyal Sigortalar ve Genel Sağlık Sigortası Kanunu"},
    {"4857 İş Kanunu Tüm Metni", "4857SayiliIsKanunu.pdf", DocumentKind::LawText, "4857", "İş Kanunu"},
    {"Belirli Süreli İş Sözleşmesi", "BelirliIsSozlesme.pdf", DocumentKind::BlankForm},
    {"Belirsiz Süreli İş Sözleşmesi", "BelirsizIsSozlesme.pdf", DocumentKind::BlankForm},
    {"İşçiye Fesih Bildirimi", "FesihBildirimi.pdf", DocumentKind::BlankForm},
    {"Yıllık İzin Talep Formu", "YillikIzinTalepFormu.pdf", DocumentKind::BlankForm},
    {"İşçiye Verilen Hizmet Belgesi", "HizmetBelgesi.pdf", DocumentKind::BlankForm},
    {"İşe Başvuru Formu", "BasvuruFormu.pdf", DocumentKind::BlankForm},
    {"Program Kullanım Kılavuzu", "PersonelYardim.pdf", DocumentKind::Guide},
};

QLabel* valueLabel(QWidget* parent, const QString& name)
{
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setStyleSheet(QStringLiteral("font-weight: bold; color: #1c3f94;"));
    return l;
}

QString u8(const char* s) { return QString::fromUtf8(s); }
} // namespace

TfrmMain::TfrmMain(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Velmora - Ana Menü"));
    setFont(programFont());
    resize(1100, 720);

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("spltMain"));
    splitter->setHandleWidth(4);
    setCentralWidget(splitter);

    m_barsContainer = new QWidget(splitter);
    m_barsContainer->setObjectName(QStringLiteral("cntWinXPBar"));
    m_barsContainer->setFixedWidth(257);
    auto* barsLayout = new QVBoxLayout(m_barsContainer);
    barsLayout->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(m_barsContainer);
    scroll->setWidgetResizable(true);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: #7fa4e0; border: none; }"));
    m_bars = new shell::TaskBarPanel;
    m_bars->setStyleSheet(QStringLiteral("#JvXPContainer1 { background: #8eaee6; }"));
    scroll->setWidget(m_bars);
    barsLayout->addWidget(scroll);
    buildTaskBars();
    // Nothing on the task bars can be used before a company is opened.
    m_barsContainer->setEnabled(false);

    auto* details = new QWidget(splitter);
    details->setObjectName(QStringLiteral("cntDetails"));
    details->setStyleSheet(QStringLiteral("#cntDetails { background: #f3f6fb; }"));
    auto* dl = new QVBoxLayout(details);
    dl->setContentsMargins(24, 16, 24, 8);

    auto* top = new QHBoxLayout;
    auto* buttons = new QVBoxLayout;
    auto* guide = new QPushButton(QStringLiteral("Program Kullanım Kılavuzu"), details);
    guide->setObjectName(QStringLiteral("JvXPButton6"));
    guide->setEnabled(QFile::exists(documentPath(QStringLiteral("PersonelYardim.pdf"))));
    connect(guide, &QPushButton::clicked, this, [] { openDocument(QStringLiteral("PersonelYardim.pdf")); });
    auto* change = new QPushButton(QStringLiteral("Firmayı Değiştir"), details);
    change->setObjectName(QStringLiteral("JvXPButton7"));
    connect(change, &QPushButton::clicked, this, &TfrmMain::DBText2DblClick);
    auto* reg = new QPushButton(QStringLiteral("Yeni Firma veya Güncelle"), details);
    reg->setObjectName(QStringLiteral("JvXPButton8"));
    connect(reg, &QPushButton::clicked, this, &TfrmMain::newCompanyRegistration);
    for (QPushButton* b : {guide, change, reg})
        buttons->addWidget(b);
    auto* helpRow = new QHBoxLayout;
    TtfXPButton* help = makeHelpButton(details, QStringLiteral("tfXPButton1"));
    connect(help, &TtfXPButton::clicked, this, [] { showHelpFile(QStringLiteral("ygiris")); });
    helpRow->addWidget(help);
    helpRow->addWidget(new QLabel(QStringLiteral("Yardım"), details));
    helpRow->addStretch(1);
    buttons->addLayout(helpRow);
    buttons->addStretch(1);
    top->addLayout(buttons);
    top->addStretch(1);

    auto* centre = new QVBoxLayout;
    auto* logo = new QLabel(QStringLiteral("Velmora"), details);
    logo->setObjectName(QStringLiteral("Image1"));
    logo->setStyleSheet(QStringLiteral("font-size: 40px; font-weight: bold; color: #2f5fb3;"));
    centre->addWidget(logo, 0, Qt::AlignHCenter);
    auto* makerName = new QLabel(shell::MakerInfo::load().name, details);
    makerName->setObjectName(QStringLiteral("Label240"));
    centre->addWidget(makerName, 0, Qt::AlignHCenter);
    centre->addSpacing(16);
    m_login = buildLoginPanel();
    m_company = buildCompanyPanel();
    m_masterBox = buildMasterBox();
    centre->addWidget(m_login, 0, Qt::AlignHCenter);
    centre->addWidget(m_company, 0, Qt::AlignHCenter);
    centre->addWidget(m_masterBox, 0, Qt::AlignHCenter);
    centre->addStretch(1);
    top->addLayout(centre);
    top->addStretch(2);
    dl->addLayout(top, 1);

    m_periodEdit = new QLineEdit(details);
    m_periodEdit->setObjectName(QStringLiteral("JvDotNetDBEdit1"));
    m_periodEdit->setReadOnly(true);
    m_periodEdit->hide();
    dl->addWidget(buildContactArea());

    splitter->addWidget(m_barsContainer);
    splitter->addWidget(details);
    splitter->setStretchFactor(1, 1);

    m_status = new shell::PanelStatusBar(this);
    setStatusBar(m_status);
    m_status->showProgramLines();

    auto* popup = new QMenu(this);
    popup->setObjectName(QStringLiteral("PopupMenu1"));
    auto* usersAction = popup->addAction(QStringLiteral("Program Şifre/Kullanıcı Ayarlama"));
    usersAction->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_A));
    usersAction->setShortcutContext(Qt::WindowShortcut);
    addAction(usersAction);
    connect(usersAction, &QAction::triggered, this, &TfrmMain::dxWinXPBar2Items1Click);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this, popup](const QPoint& pos) { popup->popup(mapToGlobal(pos)); });

    hafizadanoku();
    // The year of the last login is proposed; the current year the first time.
    const int lastYear = shell::readLastYear();
    m_year->setText(QString::number(lastYear >= 1950 && lastYear < 2060 ? lastYear : QDate::currentDate().year()));
    focusLoginBox();
    installMainBoxes();

    Session& s = session();
    connect(&s, &Session::companyChanged, this, &TfrmMain::showCompany);
    connect(&s, &Session::userChanged, this, [this](const QString& u) { m_user->setText(u); });
    connect(&s, &Session::yearChanged, this, [this](int y) { m_yearLabel->setText(QString::number(y)); });
    connect(&s, &Session::periodChanged, this, &TfrmMain::showPeriod);
    connect(&s, &Session::loggedIn, this, &TfrmMain::showCompanyPanel);
    connect(&s, &Session::loggedOut, this, &TfrmMain::showLoginPanel);
    m_focusWatch = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // The master box hides when the focus moves elsewhere in this window.
        if (m_masterBox->isVisible() && now && now->window() == this && !m_masterBox->isAncestorOf(now))
            m_masterBox->hide();
    });
}

// The window's own parts go first, and hiding the active window then moves the focus: the
// application's focus signal must no longer reach this window by then.
TfrmMain::~TfrmMain() { disconnect(m_focusWatch); }

void TfrmMain::installMainBoxes()
{
    // The company windows fill and read the login boxes through these; guarded, since the
    // accessors outlive a main window freed at shutdown.
    const QPointer<QLineEdit> code = m_firma;
    const QPointer<QLineEdit> year = m_year;
    shell::MainBoxes::install({
        [code] { return code ? code->text() : QString(); },
        [code](const QString& text) {
            if (code)
                code->setText(text);
        },
        [year] { return year ? year->text() : QString(); },
    });
}

QWidget* TfrmMain::buildLoginPanel()
{
    auto* box = new QGroupBox(QStringLiteral("Giriş"), this);
    box->setObjectName(QStringLiteral("JvXPContainer2"));
    auto* form = new QFormLayout(box);
    m_firma = new QLineEdit(box);
    m_firma->setObjectName(QStringLiteral("firmaedit"));
    // A code longer than any company's is refused by name when the box is left, never cut.
    markTextEntry(m_firma, QStringLiteral("Firma Kodu"), kCompanyCodeMaxLength);
    m_year = new QLineEdit(box);
    m_year->setObjectName(QStringLiteral("yiliedit"));
    m_password = new QLineEdit(box);
    m_password->setObjectName(QStringLiteral("Password"));
    m_password->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("Firma Kodu"), m_firma);
    form->addRow(kYearCaption, m_year);
    form->addRow(QStringLiteral("Şifre"), m_password);
    auto* row = new QHBoxLayout;
    m_ok = new QPushButton(QStringLiteral("Tamam"), box);
    m_ok->setObjectName(QStringLiteral("OKBtn"));
    m_newCompany = new QPushButton(QStringLiteral("Yeni Firma"), box);
    m_newCompany->setObjectName(QStringLiteral("JvXPButton3"));
    row->addWidget(m_ok);
    row->addWidget(m_newCompany);
    form->addRow(row);
    box->setMinimumWidth(320);
    // Enter moves to the next control, Shift+Enter to the previous one (after the year's own key
    // rule and the password's login by Enter, installed below).
    for (QWidget* w : {static_cast<QWidget*>(m_firma), static_cast<QWidget*>(m_year), static_cast<QWidget*>(m_password),
                       static_cast<QWidget*>(m_ok)})
        enterMovesOn(w);
    for (QWidget* w : {static_cast<QWidget*>(m_firma), static_cast<QWidget*>(m_year),
                       static_cast<QWidget*>(m_password), static_cast<QWidget*>(m_ok)})
        w->installEventFilter(this);
    connect(m_ok, &QPushButton::clicked, this, &TfrmMain::OKBtnClick);
    connect(m_newCompany, &QPushButton::clicked, this, &TfrmMain::JvXPButton3Click);
    return box;
}

QWidget* TfrmMain::buildCompanyPanel()
{
    auto* box = new QGroupBox(QStringLiteral("Çalışılan Firma"), this);
    box->setObjectName(QStringLiteral("JvXPContainer3"));
    auto* form = new QFormLayout(box);
    m_code = valueLabel(box, QStringLiteral("DBText2"));
    m_code->setToolTip(QStringLiteral("Firma değiştirmek için çift tıklayın"));
    m_code->installEventFilter(this);
    m_name = valueLabel(box, QStringLiteral("DBText3"));
    m_name->setWordWrap(true);
    m_phone = valueLabel(box, QStringLiteral("DBText4"));
    m_user = valueLabel(box, QStringLiteral("DBText5"));
    m_yearLabel = valueLabel(box, QStringLiteral("DBText1"));
    m_months = new QComboBox(box);
    m_months->setObjectName(QStringLiteral("JvDBLookupCombo1"));
    m_months->setMaxVisibleItems(12);
    form->addRow(QStringLiteral("Firma Kodu"), m_code);
    form->addRow(QStringLiteral("Firma Adı"), m_name);
    form->addRow(QStringLiteral("Firma Tel"), m_phone);
    form->addRow(QStringLiteral("Kullanıcı"), m_user);
    form->addRow(QStringLiteral("Çalışma Yılı"), m_yearLabel);
    form->addRow(QStringLiteral("Çalışma Ay'ı"), m_months);
    box->setMinimumWidth(320);
    box->hide();
    connect(m_months, &QComboBox::currentIndexChanged, this, &TfrmMain::JvDBLookupCombo1Change);
    return box;
}

QWidget* TfrmMain::buildMasterBox()
{
    auto* box = new QGroupBox(this);
    box->setObjectName(QStringLiteral("JvXPContainer4"));
    auto* layout = new QVBoxLayout(box);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Master Şifre"), box));
    m_masst = new QLineEdit(box);
    m_masst->setObjectName(QStringLiteral("masst"));
    m_masst->setEchoMode(QLineEdit::Password);
    row->addWidget(m_masst);
    auto* ok = new QPushButton(QStringLiteral("Tamam"), box);
    ok->setObjectName(QStringLiteral("JvXPButton1"));
    row->addWidget(ok);
    layout->addLayout(row);
    // The hint names no password: the master password is the one chosen at the first start.
    auto* hint = new QLabel(QStringLiteral("İlk kullanımda belirlediğiniz Master şifreyi girin."), box);
    hint->setObjectName(QStringLiteral("MasterHint"));
    layout->addWidget(hint);
    box->hide();
    connect(ok, &QPushButton::clicked, this, &TfrmMain::JvXPButton1Click);
    connect(m_masst, &QLineEdit::returnPressed, this, &TfrmMain::JvXPButton1Click);
    return box;
}

QWidget* TfrmMain::buildContactArea()
{
    const shell::MakerInfo maker = shell::MakerInfo::load();
    auto* area = new QFrame(this);
    area->setObjectName(QStringLiteral("JvXPContainer5"));
    area->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(area);
    layout->addWidget(new QLabel(QStringLiteral("%1 - %2 %3").arg(shell::kProgramTitle, maker.name, maker.years), area));
    auto* line = new QLabel(QStringLiteral("%1   <a href=\"%2\">%2</a>   <a href=\"%3\">%3</a>   <a href=\"mailto:%4\">%4</a>")
                                .arg(maker.phoneLine().toHtmlEscaped(), maker.web.toHtmlEscaped(),
                                     maker.web2.toHtmlEscaped(), maker.mail.toHtmlEscaped()),
                            area);
    line->setObjectName(QStringLiteral("ContactLinks"));
    line->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    connect(line, &QLabel::linkActivated, this, [](const QString& link) { openAddressOrSay(QUrl(link)); });
    layout->addWidget(line);
    return area;
}

void TfrmMain::buildTaskBars()
{
    namespace hook = shell::hook;
    // The item's objectName is its hook id (its click handler's name).
    auto hookItem = [](const QString& hook, const char* caption, const char* hint = "", bool hidden = false) {
        TaskItem t;
        t.objectName = hook;
        t.caption = u8(caption);
        t.hint = u8(hint);
        t.hookName = hook;
        t.hidden = hidden;
        return t;
    };
    auto shellItem = [](const char* name, const char* caption, std::function<void()> action) {
        TaskItem t;
        t.objectName = u8(name);
        t.caption = u8(caption);
        t.action = std::move(action);
        return t;
    };

    shell::XpBar* b1 = m_bars->addBar(QStringLiteral("dxWinXPBar1"), QStringLiteral("İşlemler"), false, false);
    b1->addItem(hookItem(hook::PersonnelCard, "Personel Kayıt İşlemleri", "Yeni personel girişi ve değişiklik"));
    b1->addItem(hookItem(hook::AttendanceSheet, "Puantaj İşlemleri", "Aylık puantaj girişi"));
    b1->addItem(hookItem(hook::PayrollRun, "Bordro Hesaplama", "Bordro hesaplama işlemleri"));
    b1->addItem(hookItem(hook::Advances, "Aylık Avans Ödemeleri", "Avans girişi"));
    {
        TaskItem t = hookItem(hook::RatesWindow, "Vergi ve SGK Oranları", "Vergi ve sgk oranları giriş ve değişiklik");
        t.action = [this] { VergiSSK(); };
        b1->addItem(t);
    }
    b1->addItem(hookItem(hook::PersonnelAccounts, "Personel Cari Hesapları", "Personellerin cari hesapları"));
    b1->addItem(hookItem(hook::ManagementReports, "Yönetim Raporları"));
    b1->addItem(hookItem(hook::PersonnelReport, "Personel Raporu", "Personel raporu"));
    b1->addItem(hookItem(hook::Workplaces, "İşyerleri", "Şirket işyerleri"));
    b1->addItem(hookItem(hook::Departments, "Bölümler", "Şirket bölümleri"));
    b1->addItem(hookItem(hook::Duties, "Görevler", "Şirket görev tanımları"));
    b1->addItem(hookItem(hook::AutomaticRaise, "Otomatik Ücret Artışı", "Personel otomatik ücret artışı"));
    b1->addItem(hookItem(hook::LeavePayments, "İzin Ücret Ödemeleri", "İzin ücret ödeme girişi"));
    b1->addItem(hookItem(hook::PrivatePensionPayments, "Şahis Sigorta Ödemeleri", "Bireysel emeklilik ve şahıs sigorta girişi"));
    b1->addItem(hookItem(hook::Unions, "Sendika İşlemleri", "Sendika işlemleri"));
    b1->addItem(hookItem(hook::PersonnelPayrollReport, "Personel Bordro Raporu"));
    b1->addItem(hookItem(hook::DailyLeave, "Personel Günlük İzin Takip"));
    b1->addItem(hookItem(hook::DailyComingsAndGoings, "Günlük Geliş Gidiş Takip"));
    b1->addItem(hookItem(hook::WorkingHours, "Çalışma Saatleri (Vardiya)"));
    b1->addItem(hookItem(hook::AnnualLeave, "Yıllık Ücretli İzin Takip"));
    b1->addItem(hookItem(hook::HourlyAttendance, "Saatlik Puantaj İşlemleri"));

    shell::XpBar* b2 = m_bars->addBar(QStringLiteral("JvXPBar2"), QStringLiteral("SGK Beyanları"), true, true);
    b2->addItem(hookItem(hook::SendEDeclaration, "e-Beyanname Gönderme"));
    b2->addItem(hookItem(hook::NoWorkNotice, "Çalışılmadığına Dair Bildirim"));
    b2->addItem(hookItem(hook::EntryExitNotice, "Giriş Çıkış Bildirimi"));
    b2->addItem(hookItem(hook::NoDebtCheck, "e Borcu Yok Uygulaması"));
    b2->addItem(hookItem(hook::SgkServiceQuery, "SGK Hizmet Sorgulama", "", true));
    {
        TaskItem t = hookItem(hook::Workplaces, "İşyeri Bazında e Beyan");
        t.objectName = QStringLiteral("IsyeriBazindaEBeyan");
        b2->addItem(t);
    }
    b2->addItem(shellItem("JvXPBar2Items6Click", "İşkur İşgücü Çizelgesi Web", [] {
        openAddressOrSay(QUrl(shell::MakerInfo::load().iskurWeb + QStringLiteral("/")));
    }));
    b2->addItem(hookItem(hook::PastPeriodDeclaration, "Geçmiş Dönem Bildirge"));

    shell::XpBar* b3 = m_bars->addBar(QStringLiteral("dxWinXPBar2"), QStringLiteral("Ayarlar"), true, true);
    b3->addItem(shellItem("DBText2DblClick", "Firma Değiştir", [this] { DBText2DblClick(); }));
    {
        TaskItem t = hookItem(hook::CompanyRegistration, "Yeni Firma Kayıt-Değişiklik");
        t.action = [this] { newCompanyRegistration(); };
        b3->addItem(t);
    }
    b3->addItem(shellItem("dxWinXPBar2Items1Click", "Program Şifre/Kullanıcı", [this] { dxWinXPBar2Items1Click(); }));
    b3->addItem(hookItem(hook::ManagementReportsSettings, "Yönetim Raporları"));
    {
        TaskItem t = hookItem(hook::UpdateProgram, "Programı Güncelle");
        t.objectName = QStringLiteral("dxWinXPBar2Items4");
        b3->addItem(t);
    }
    b3->addItem(hookItem(hook::ImportFromExcel, "Excelden Kayıt Aktar"));
    b3->addItem(hookItem(hook::WorkSettings, "Çalışma Ayarları"));
    b3->addItem(hookItem(hook::ProfessionCodes, "Meslek Kodları"));
    b3->addItem(hookItem(hook::AccrualPaymentKinds, "Tahakkuk/Ödeme Türü"));
    {
        TaskItem t = hookItem(hook::TransferPersonnel, "Başka Firmaya Per.Aktar");
        t.action = [] {
            if (prompter().yesNoCancel(kTransferQuestion) == Answer::Yes)
                Hooks::run(shell::hook::TransferPersonnel);
        };
        b3->addItem(t);
    }
    // The maintenance closes the company's files under every window: back to the login panel.
    b3->addItem(shellItem("BakimYapClick", "Veritabanına Bakım Yap", [this] {
        shell::Login::leaveCompanyFor([this] {
            showLoginPanel();
            BakimYapClick(connections());
        });
    }));
    // A window showing a table that is about to be emptied closes it first.
    const TableCloser closeTable = [](const QString& table) { Hooks::run(shell::hook::CloseTable, table); };
    // Once the rows are gone the company is logged out of; the login asks for the year again.
    const auto leaveCompany = [this] {
        shell::Login::logOut();
        showLoginPanel();
    };
    // Typed work not saved is asked about before the deletion's own questions.
    b3->addItem(shellItem("TumKayitlariSilClick", "Tüm Kayıtları Sil", [closeTable, leaveCompany] {
        if (shell::Login::mayLeaveCompany())
            TumKayitlariSilClick(connections(), closeTable, leaveCompany);
    }));
    b3->addItem(shellItem("BordroPuantajSilClick", "Tüm Bordro/Puantajı Sil", [closeTable, leaveCompany] {
        if (shell::Login::mayLeaveCompany())
            BordroPuantajSilClick(connections(), closeTable, leaveCompany);
    }));
    b3->addItem(hookItem(hook::ReceivePersonnelTransfer, "Personel Transfer Al"));

    shell::XpBar* b4 = m_bars->addBar(QStringLiteral("JvXPBar4"), QStringLiteral("Güncellemeler"), true, true);
    b4->addItem(hookItem(hook::UpdateProgramAndRates, "Program ve Oran Güncelle", "", true));
    b4->addItem(hookItem(hook::UpdateRates, "Vergi ve SGK Güncelle"));
    {
        // The update bar's own item: the program archive alone.
        TaskItem t = hookItem(hook::UpdateProgramArchive, "Programı Güncelle");
        t.objectName = QStringLiteral("JvXPBar4Items2");
        b4->addItem(t);
    }
    b4->addItem(hookItem(hook::UpdateProfessionCodes, "Meslek Kodlarını Güncelle"));
    b4->addItem(hookItem(hook::UpdateDeclarationData, "Muhtasar Verileri Güncelle"));

    shell::XpBar* b5 = m_bars->addBar(QStringLiteral("JvXPBar3"), QStringLiteral("Evraklar"), true, true);
    int n = 0;
    for (const Document& d : kDocuments) {
        const QString file = u8(d.file);
        TaskItem t;
        t.caption = u8(d.caption);
        switch (d.kind) {
        case DocumentKind::LawText: {
            const QString number = u8(d.lawNumber);
            const QString name = u8(d.lawName);
            t.action = [file, number, name] {
                if (QFile::exists(documentPath(file)))
                    openDocument(file);
                else
                    prompter().info(lawTextWhereMessage(number, name, file));
            };
            break;
        }
        case DocumentKind::BlankForm: {
            const QString form = file.chopped(4); // the template is named like the PDF it replaces
            t.hookName = hook::BlankForm;
            t.action = [form] { Hooks::run(hook::BlankForm, form); };
            break;
        }
        case DocumentKind::Guide:
            t.action = [file] { openDocument(file); };
            t.available = [file] { return QFile::exists(documentPath(file)); };
            break;
        }
        t.objectName = QStringLiteral("JvXPBar3Items%1").arg(n++);
        b5->addItem(t);
    }

    shell::XpBar* b6 = m_bars->addBar(QStringLiteral("JvXPBar1"), QStringLiteral("Yedekler"), true, true);
    // The backup settings live on the company list, which changing company shows.
    b6->setHeaderAction([this] {
        if (session().isLoggedIn() && prompter().yesNo(kBackupsLogOutQuestion) != Answer::Yes)
            return;
        DBText2DblClick();
    });

    shell::XpBar* b7 = m_bars->addBar(QStringLiteral("dxWinXPBar3"), QStringLiteral("Yardım"), true, true);
    b7->addItem(shellItem("tfXPButton2Click", "Genel Yardım", [] { showHelpFile(QStringLiteral("ygiris")); }));
    b7->addItem(shellItem("dxWinXPBar3Items2Click", "Hakkında", [] {
        shell::showWindow(shell::WindowRegistry::find(QStringLiteral("hakkindaF")));
    }));
    {
        TaskItem t = hookItem(hook::UpdateProgram, "Programı Güncelle");
        t.objectName = QStringLiteral("dxWinXPBar3Items3");
        b7->addItem(t);
    }
}

void TfrmMain::refreshTaskBars()
{
    m_bars->refreshItems();
    m_newCompany->setEnabled(Hooks::has(shell::hook::NewCompany));
}

void TfrmMain::showEvent(QShowEvent* e)
{
    refreshTaskBars();
    QMainWindow::showEvent(e);
}

QString TfrmMain::documentPath(const QString& file)
{
    return Paths::shipped(QStringLiteral("docs/") + file);
}

QString TfrmMain::lawTextWhereMessage(const QString& number, const QString& name, const QString& file)
{
    return QStringLiteral("%1 sayılı %2 metni programla birlikte verilmez.\n\n"
                          "Kanunun resmî ve güncel metni Mevzuat Bilgi Sistemi'ndedir: https://www.mevzuat.gov.tr "
                          "(arama kutusuna kanun numarası olarak %1 yazınız).\n\n"
                          "Metni PDF olarak indirip \"%3\" adıyla \"%4\" klasörüne koyarsanız bu düğme onu açar.")
        .arg(number, name, file, QDir::toNativeSeparators(documentPath(QString())));
}

bool TfrmMain::openDocument(const QString& file)
{
    const QString path = documentPath(file);
    if (!QFile::exists(path))
        return false;
    return openOrSayWhere(path);
}

void TfrmMain::hafizadanoku()
{
    m_firma->setText(shell::readLastCompany());
}

bool TfrmMain::hafizayayaz()
{
    QString error;
    if (shell::writeLastCompany(m_firma->text(), &error))
        return true;
    prompter().warning(error);
    return false;
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == m_code || watched == m_firma) && event->type() == QEvent::MouseButtonDblClick) {
        DBText2DblClick();
        return true;
    }
    if (event->type() == QEvent::FocusOut && watched == m_firma) {
        // Moving on to the year or the password checks the code; "Tamam" and "Yeni Firma" do
        // their own check, and another window taking the focus checks nothing.
        QWidget* next = QApplication::focusWidget();
        if (next && m_login->isVisible() && m_login->isAncestorOf(next) && next != m_ok && next != m_newCompany)
            firmaeditExit();
    }
    if (event->type() == QEvent::FocusIn && watched == m_year) {
        // The year is selected on entering, so a typed year replaces it (also after a click,
        // which places the cursor after the focus arrived).
        QTimer::singleShot(0, m_year, [year = m_year] {
            if (year->hasFocus())
                year->selectAll();
        });
    }
    if (event->type() == QEvent::FocusOut && watched == m_year) {
        auto* fe = static_cast<QFocusEvent*>(event);
        if (fe->reason() != Qt::ActiveWindowFocusReason && fe->reason() != Qt::PopupFocusReason)
            yilieditExit();
    }
    if (event->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(event);
        const bool enter = ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter;
        if (watched == m_year) {
            // Shortcuts (Ctrl+A, a paste) are the box's own, not keys of the year.
            if (ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
                return false;
            QChar key;
            if (enter)
                key = shell::kEnter;
            else if (ke->key() == Qt::Key_Backspace)
                key = shell::kBackspace;
            else if (!ke->text().isEmpty() && ke->text().at(0).isPrint())
                key = ke->text().at(0);
            else
                return false; // arrows, Tab (whose text is a tab) and the like move as usual
            // A typed key replaces the selected text: the rule looks at what is left of the year.
            // Enter replaces nothing: the year selected on entry is taken as it stands.
            QString before = m_year->text();
            if (m_year->hasSelectedText() && !enter)
                before.remove(m_year->selectionStart(), m_year->selectedText().size());
            // A key the box does not take is refused with a word naming it, never dropped unsaid.
            if (shell::yearKeyTold(before, key)) {
                prompter().warning(shell::yearKeyRefusal(kYearCaption, key, before));
                return true;
            }
            return !shell::yearKeyAccepted(before, key);
        }
        if (enter && !(ke->modifiers() & Qt::ShiftModifier) && watched == m_password) { // Enter in the password logs in
            OKBtnClick();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TfrmMain::firmaeditExit()
{
    // A text no code can be is refused by the box's name as it is left; no registry is asked.
    if (m_checkingCode || !checkedEntryPasses(m_firma))
        return;
    m_checkingCode = true;
    QString year = m_year->text();
    const shell::CodeCheck r = shell::Login::checkCompany(m_firma->text(), year);
    m_year->setText(year);
    m_checkingCode = false;
    // A code missing from the registry keeps the focus in the box.
    if (r == shell::CodeCheck::Unknown)
        m_firma->setFocus();
}

void TfrmMain::yilieditExit()
{
    const QString typed = m_year->text();
    const int year = shell::yearOnLeave(typed, QDate::currentDate().year());
    // Nothing else follows the box: the working year is the session's, taken at the login.
    m_year->setText(QString::number(year));
    // A text that is no working year gives way to this year, said naming the box.
    if (typed.trimmed() != QString::number(year))
        prompter().warning(shell::yearLeaveMessage(kYearCaption, typed, year));
}

void TfrmMain::OKBtnClick()
{
    if (!checkedEntriesReadable({m_firma})) {
        m_firma->setFocus();
        return;
    }
    m_checkingCode = true;
    QString year = m_year->text();
    const shell::LoginResult r = shell::Login::login(m_firma->text(), year, m_password->text());
    m_year->setText(year);
    m_checkingCode = false;
    switch (r) {
    case shell::LoginResult::UnknownCompany:
    case shell::LoginResult::FilesMissing:
    case shell::LoginResult::NoCompanyCode:
        m_firma->setFocus();
        break;
    case shell::LoginResult::WrongPassword:
        m_password->clear();
        m_password->setFocus();
        break;
    case shell::LoginResult::YearDeclined:
        break;
    case shell::LoginResult::LoggedIn:
        m_password->clear();
        // The company and the year are kept at once, so a start after the program was killed
        // proposes them as a clean exit does. One not kept is only chosen again; the user is told so.
        if (QString error; !shell::writeLastCompany(session().companyCode(), &error))
            prompter().warning(error);
        if (QString error; !shell::writeLastYear(session().workingYear(), &error))
            prompter().warning(error);
        break;
    }
}

void TfrmMain::showCompany(const CompanyInfo& c)
{
    m_code->setText(c.code);
    m_name->setText(c.name);
    m_phone->setText(c.phone);
}

void TfrmMain::fillMonths()
{
    m_fillingMonths = true;
    m_months->clear();
    const Connections& cons = connections();
    if (cons.isOpen(Conn::Company)) {
        const shell::WorkingYear wy(cons.db(Conn::Company));
        for (const shell::MonthRow& r : wy.months(session().workingYear()))
            m_months->addItem(r.name, r.period);
    }
    m_fillingMonths = false;
}

void TfrmMain::showPeriod(const WorkingPeriod& p)
{
    m_periodEdit->setText(p.isValid() ? p.text() : QString());
    if (m_months->findData(p.number()) < 0)
        fillMonths();
    m_fillingMonths = true;
    m_months->setCurrentIndex(m_months->findData(p.number()));
    m_fillingMonths = false;
}

void TfrmMain::JvDBLookupCombo1Change(int index)
{
    if (m_fillingMonths || index < 0)
        return;
    // A month kept by the answer of a window with typed work stands in the box again.
    if (const auto p = WorkingPeriod::fromNumber(m_months->itemData(index).toInt()); p && !shell::Login::changeMonth(*p))
        showPeriod(session().period());
}

void TfrmMain::showCompanyPanel()
{
    fillMonths();
    showPeriod(session().period());
    m_login->hide();
    m_masterBox->hide();
    m_company->show();
    refreshTaskBars();
    m_barsContainer->setEnabled(true);
}

void TfrmMain::showLoginPanel()
{
    m_company->hide();
    m_login->show();
    m_barsContainer->setEnabled(false);
}

void TfrmMain::focusLoginBox()
{
    // With the last company's code already there, the user types the password first.
    (m_firma->text().isEmpty() ? m_firma : m_password)->setFocus();
}

void TfrmMain::DBText2DblClick()
{
    if (!shell::Login::leaveCompany())
        return;
    showLoginPanel();
    Hooks::run(shell::hook::ShowCompanyList);
    Hooks::run(shell::hook::ResetSheetRestrictions);
}

void TfrmMain::JvXPButton3Click()
{
    if (!shell::Login::mayLeaveCompany())
        return;
    Hooks::run(shell::hook::NewCompany, QString());
    shell::Login::logOut();
    showLoginPanel();
}

void TfrmMain::newCompanyRegistration()
{
    if (!shell::Login::leaveCompany())
        return;
    showLoginPanel();
    Hooks::run(shell::hook::CompanyRegistration);
}

void TfrmMain::askMasterPassword(MasterGate gate)
{
    m_gate = gate;
    m_masterBox->show();
    m_masst->clear();
    m_masst->setFocus();
}

void TfrmMain::dxWinXPBar2Items1Click() { askMasterPassword(MasterGate::Users); }

// The rates window always waits behind the master password: there is no built-in
// master password that would let it open unasked.
void TfrmMain::VergiSSK() { askMasterPassword(MasterGate::Rates); }

void TfrmMain::JvXPButton1Click()
{
    if (m_gate == MasterGate::None)
        return;
    const shell::UserStore users(connections().db(Conn::Genel));
    if (!users.masterMatches(m_masst->text())) {
        prompter().info(shell::kMsgWrongPassword);
        m_masst->clear();
        m_masst->setFocus();
        return;
    }
    const MasterGate gate = m_gate;
    m_gate = MasterGate::None;
    m_masst->clear();
    m_masterBox->hide();
    if (gate == MasterGate::Users) {
        if (auto* w = shell::WindowRegistry::get<TsifreF>(QStringLiteral("sifreF"))) {
            w->reload();
            shell::showWindow(w);
        }
    } else if (gate == MasterGate::Rates) {
        Hooks::run(shell::hook::RatesWindow);
    }
}

void TfrmMain::closeEvent(QCloseEvent* e)
{
    if (!closeWithoutAsking) {
        if (prompter().yesNoCancel(kCloseQuestion) != Answer::Yes) {
            e->ignore();
            return;
        }
        // A window with typed work not saved asks as its own "Kapat" does; it may keep the
        // program open.
        if (!shell::WindowRegistry::mayCloseAll()) {
            e->ignore();
            return;
        }
        // Left by the personnel card's document viewer.
        for (const char* tmp : {"RaporR.jpg", "EvrakR.bmp"})
            QFile::remove(Paths::data(QString::fromLatin1(tmp)));
    }
    FormClose();
    e->accept();
    emit programClosed();
}

void TfrmMain::FormClose()
{
    hafizayayaz();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Windows release their datasets, then every connection is closed, so the backups
    // below find every database file free.
    session().announceClosing();
    Hooks::run(shell::hook::ReleaseDatasets);
    connections().closeAll();
    Hooks::run(shell::hook::CloseBackups);
    QApplication::restoreOverrideCursor();
}

} // namespace velmora
