/*
 * Builds the payroll window's declaration page and starts the jobs behind its buttons. Most click
 * handlers take a snapshot with setup(), add the month's wage figures with loadParams() and stop
 * if those are missing, then pass the snapshot to the code that writes a file or fills the
 * declaration editor. Month, database and report restriction come from the payroll window through
 * m_window, and the workplace chosen here is copied to that window's own list. Database errors in
 * the file and prefill jobs are caught in the handler and shown as a message.
 */
#include "declarations/declaration_tab.h"

#include "common/database.h"
#include "common/number_text.h"
#include "common/paths.h"
#include "common/prompter.h"
#include "common/session.h"
#include "common/shipped_data.h"
#include "common/widget_helpers.h"
#include "declarations/TMuhtasarF.h"
#include "declarations/TMuhtasarKodlarF.h"
#include "declarations/declaration_lists.h"
#include "declarations/sgk_premium_xml.h"
#include "declarations/workforce_chart.h"
#include "reporting/report.h"
#include "payroll_reports/bordro_report_tab.h"
#include "payroll_reports/report_header.h"
#include "shell/hooks.h"
#include "shell/windows.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace velmora::declarations {

namespace {

const QString kSaveTitle = QStringLiteral("Velmora SSK XML Dosyası Hazırlama");

QPushButton* button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// The hourglass and a disabled window while a declaration is built; both come back however
// the run ends.
class BusyWindow {
public:
    explicit BusyWindow(QWidget* w) : m_w(w)
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The window may be null; the wait cursor is then the sole sign of work.
        if (m_w)
            m_w->setEnabled(false);
    }
    ~BusyWindow()
    {
        if (m_w)
            m_w->setEnabled(true);
        QApplication::restoreOverrideCursor();
    }
    // Qt keeps override cursors on a stack, so a copy of this object would restore the cursor once
    // too often.
    BusyWindow(const BusyWindow&) = delete;
    BusyWindow& operator=(const BusyWindow&) = delete;

private:
    QWidget* m_w;
};

// The SGK window's hook of a login button of the tab.
QString sgkHook(const char* button)
{
    // Wrapped in a QByteArray so that == compares the text; comparing the bare pointers would
    // compare addresses.
    const QByteArray b(button);
    if (b == "ebeyangonder")
        return shell::hook::PayrollSendDeclaration;
    if (b == "isyeriebeyanButton")
        return shell::hook::PayrollWorkplaceSendDeclaration;
    if (b == "eBildirgeV2Button")
        return shell::hook::PayrollEBildirgeV2;
    if (b == "eBildirgeV2isyeriButton")
        return shell::hook::PayrollWorkplaceEBildirgeV2;
    // An empty name tells the constructor that the button has no hook.
    return {};
}

} // namespace

QStringList declarationLawNumbers()
{
    QStringList out;
    // A data file that cannot be used ends in a DataFileError, which the tab's constructor
    // catches.
    for (const QStringList& r : shipped::codeList(QStringLiteral("sgk_law_numbers"), {QStringLiteral("law")}))
        out << r[0];
    return out;
}

QStringList declarationDocumentTypes()
{
    QStringList out;
    for (const QStringList& r : shipped::codeList(QStringLiteral("sgk_document_types"), {QStringLiteral("code"), QStringLiteral("description")}))
        out << r[0] + QLatin1Char('-') + r[1];
    return out;
}

// The order matters in places: the month labels exist before showMonth writes to them, and the
// workplace list is created empty, connected, and filled last.
DeclarationTab::DeclarationTab(payroll::BordroWindowAccess& window, QWidget* parent) : QWidget(parent), m_window(window)
{
    setObjectName(QStringLiteral("DeclarationTab"));
    // The handlers go through params, editor and chooseSavePath instead of calling the services
    // directly, so assigning another callable changes the source for each handler that uses it.
    params = [](const WorkingPeriod& m) { return rates::loadPayrollParams(m); };
    editor = [] { return shell::WindowRegistry::get<TMuhtasarF>(QStringLiteral("MuhtasarF")); };
    // The save dialog starts in the data root's declaration folder.
    chooseSavePath = [](const QString& proposed) {
        // A dialog closed without a file gives an empty path, which writeList takes as a cancel.
        return prompter()
            .saveFileName(QDir(Paths::data(QStringLiteral("Muhtasar"))).filePath(proposed + QStringLiteral(".xml")),
                          QStringLiteral("XML (*.xml)"), kSaveTitle)
            .value_or(QString());
    };

    auto* layout = new QVBoxLayout(this);
    auto* head = new QHBoxLayout;
    QFont big = font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    m_year = new QLabel(this);
    m_year->setObjectName(QStringLiteral("byili"));
    m_month = new QLabel(this);
    m_month->setObjectName(QStringLiteral("bayi"));
    for (QLabel* l : {m_year, m_month}) {
        l->setFont(big);
        head->addWidget(l);
    }
    head->addStretch();
    layout->addLayout(head);
    showMonth();
    // The payroll window follows the working month (its own month list changes it too).
    connect(&session(), &Session::periodChanged, this, &DeclarationTab::showMonth);

    auto* box = new QGroupBox(QStringLiteral("Hazırlanacak Beyanname Ayarları"), this);
    auto* grid = new QGridLayout(box);
    auto combo = [box](const char* name, const QStringList& items) {
        auto* c = new QComboBox(box);
        c->setObjectName(QString::fromLatin1(name));
        c->addItems(items);
        return c;
    };
    auto check = [box](const char* name, const QString& caption) {
        auto* c = new QCheckBox(caption, box);
        c->setObjectName(QString::fromLatin1(name));
        return c;
    };
    QStringList laws, documents;
    // If a file cannot be used, the message appears and the tab is still built, with whatever was
    // read before the failure. Laws are read first, so a failure in the document types leaves the
    // law list filled.
    try {
        laws = declarationLawNumbers();
        documents = declarationDocumentTypes();
    } catch (const shipped::DataFileError& e) {
        prompter().error(e.message());
    }
    m_law = combo("ComboBox7", laws);
    // Preselects this law when the list has it. In a list that cannot be edited, setCurrentText
    // changes nothing if the text is not found, so an empty list stays empty.
    m_law->setCurrentText(QStringLiteral("05510"));
    m_lawCheck = check("CheckBox10", QStringLiteral("Kanun No Kısıtla"));
    m_document = combo("ComboBox3", documents);
    m_documentCheck = check("CheckBox1", QStringLiteral("BelgeTürü"));
    m_nature = combo("ComboBox2", {QStringLiteral("Asıl"), QStringLiteral("Ek"), QStringLiteral("İptal")});
    QStringList hazards;
    // Gives the choices 1 to 12, followed by E.
    for (int i = 1; i <= 12; ++i)
        hazards << QString::number(i);
    hazards << QStringLiteral("E");
    m_hazard = combo("ComboBox1", hazards);
    m_hazardCheck = check("CheckBox2", QStringLiteral("Teh.Derec."));
    m_workplace = combo("eisyeriCombo", {});
    m_quarterly = check("UcAylikCheck", QStringLiteral("Üç Aylık Muhtasar"));

    int r = 0;
    // The last widget placed in a grid row advances r, so a new widget has to go before the r++ of
    // its row.
    grid->addWidget(new QLabel(QStringLiteral("Kanun"), box), r, 0);
    grid->addWidget(m_law, r, 1);
    grid->addWidget(m_lawCheck, r++, 2);
    grid->addWidget(m_document, r, 1);
    grid->addWidget(m_documentCheck, r++, 2);
    grid->addWidget(m_nature, r++, 1);
    grid->addWidget(m_hazard, r, 1);
    grid->addWidget(m_hazardCheck, r++, 2);
    grid->addWidget(new QLabel(QStringLiteral("İşyeri"), box), r, 0);
    grid->addWidget(m_workplace, r++, 1);
    grid->addWidget(m_quarterly, r++, 1);
    layout->addWidget(box);

    auto* buttons = new QGridLayout;
    // A null click means the button has no method of its own: it is then matched to a hook by its
    // name, or closes the window.
    struct B { const char* name; const char* caption; void (DeclarationTab::*click)(); };
    const B list[] = {
        {"ebeyan", "SGK Beyanname Hazırla", &DeclarationTab::ebeyanClick},
        {"JvXPButton12", "İşyeri SGK Beyan. Hazırla", &DeclarationTab::JvXPButton12Click},
        {"ebeyangonder", "SGK Beyanname Gönder", nullptr},
        {"isyeriebeyanButton", "İşyeri SGK Beyan. Gönder", nullptr},
        {"eBildirgeV2Button", "e Bildirge V2", nullptr},
        {"eBildirgeV2isyeriButton", "e Bildirge V2 İşyeri", nullptr},
        {"emuhtasarButton", "SGK/Muhtasar Hazırla", &DeclarationTab::emuhtasarButtonClick},
        {"emuhtasarIsyeriButton", "İşyeri SGK/Muhtasar", &DeclarationTab::emuhtasarIsyeriButtonClick},
        {"muhtasarButton", "Muhtasar Hazırla", &DeclarationTab::muhtasarButtonClick},
        {"sgkmuhButton", "Muhtasar'a SGK Hazırla", &DeclarationTab::sgkmuhButtonClick},
        {"sgkmuhIsyeriButton", "İşyeri Muhtasar'a SGK", &DeclarationTab::sgkmuhIsyeriButtonClick},
        {"isgucuButton", "İşgücü Çizelgesi", &DeclarationTab::isgucuButtonClick},
        {"JvXPButton3", "Kapat", nullptr},
    };
    int i = 0;
    for (const B& b : list) {
        QPushButton* p = button(this, b.name, QString::fromUtf8(b.caption));
        if (b.click)
            connect(p, &QPushButton::clicked, this, b.click);
        else if (const QString hook = sgkHook(b.name); !hook.isEmpty()) {
            // The SGK web window answers these when it is part of the program.
            p->setEnabled(shell::Hooks::has(hook));
            // The match is case-sensitive and finds isyeriebeyanButton and
            // eBildirgeV2isyeriButton. Their hooks get the workplace selected at the moment of the
            // click; the other two get an empty text.
            const bool workplace = QByteArray(b.name).contains("isyeri");
            connect(p, &QPushButton::clicked, this, [this, hook, workplace] {
                shell::Hooks::run(hook, workplace ? m_workplace->currentText() : QString());
            });
        } else if (QString::fromLatin1(b.name) == QLatin1String("JvXPButton3"))
            connect(p, &QPushButton::clicked, this, [this] {
                if (QWidget* w = m_window.window())
                    w->close();
            });
        // Fills two columns from left to right: i = 5 lands in row 2, column 1, and the thirteenth
        // button stands alone in row 6.
        buttons->addWidget(p, i / 2, i % 2);
        ++i;
    }
    layout->addLayout(buttons);
    layout->addStretch();

    // Connected before the list is filled; refillWorkplaces blocks the signals, so filling it does
    // not touch the payroll window's own workplace list.
    connect(m_workplace, &QComboBox::currentIndexChanged, this, &DeclarationTab::eisyeriComboChange);
    const WorkingPeriod m = m_window.month();
    m_year->setText(m.isValid() ? QString::number(m.year()) : QString());
    m_month->setText(m.monthName());
    refillWorkplaces();
}

void DeclarationTab::refillWorkplaces()
{
    // Holds until the method returns. Without it, the first added item would move the index from
    // -1 to 0 and run eisyeriComboChange while the list is half filled.
    const QSignalBlocker block(m_workplace);
    // Emptied before the test for an open database, so a closed one leaves an empty list and not
    // the previous company's workplaces.
    m_workplace->clear();
    // Before a login (the window is made at start-up) there is no company file yet.
    if (!m_window.db().isOpen())
        return;
    try {
        // The order by bid fixes the index of each workplace, which eisyeriComboChange uses when
        // it sets the other list.
        for (const Row& w : RowStore(m_window.db(), QStringLiteral("isyeri")).list({}, {Order{QStringLiteral("bid")}}))
            m_workplace->addItem(w.text(QStringLiteral("anaisyeri")));
    } catch (const std::exception&) {
        // A file without workplaces offers none.
    }
}

// An invalid month empties both labels, so no earlier month stays on display.
void DeclarationTab::showMonth()
{
    const WorkingPeriod month = m_window.month();
    m_year->setText(month.isValid() ? QString::number(month.year()) : QString());
    m_month->setText(month.isValid() ? month.monthName() : QString());
}

void DeclarationTab::showEvent(QShowEvent* e)
{
    // Reads the month again when the tab appears, which also covers a change that came without
    // periodChanged.
    showMonth();
    QWidget::showEvent(e);
}

void DeclarationTab::eisyeriComboChange()
{
    QWidget* w = m_window.window();
    if (!w)
        return;
    if (auto* other = w->findChild<QComboBox*>(QStringLiteral("isyeriCombo"))) {
        // The index goes first and the text second: where the two lists are ordered differently,
        // the matching text decides, and where a list that cannot be edited lacks the text, the
        // index stands.
        other->setCurrentIndex(m_workplace->currentIndex());
        other->setCurrentText(m_workplace->currentText());
    }
}

// The texts are copied even when their box is not ticked, so whoever reads the filter has to check
// lawOn, documentOn and hazardOn first.
DeclarationFilter DeclarationTab::filter() const
{
    DeclarationFilter f;
    f.lawOn = m_lawCheck->isChecked();
    f.law = m_law->currentText();
    f.documentOn = m_documentCheck->isChecked();
    f.document = m_document->currentText();
    f.hazardOn = m_hazardCheck->isChecked();
    f.hazard = m_hazard->currentText();
    return f;
}

// Takes the state of the tab and the window at this moment; later clicks do not change the result.
// The wage figures are not filled in here, so loadParams has to follow before they are used.
PayrollDeclarationSetup DeclarationTab::setup() const
{
    PayrollDeclarationSetup s;
    s.db = m_window.db();
    s.month = m_window.month();
    s.quarterly = m_quarterly->isChecked();
    s.filter = filter();
    s.natureText = m_nature->currentText();
    s.reportRestriction = m_window.restriction();
    s.company = payroll_reports::companyRow(s.db);
    return s;
}

// Fills ceiling, asgariucret and dv for the month in s. When the figures are missing it shows the
// reason, leaves s unchanged and returns false, and the callers then stop.
bool DeclarationTab::loadParams(PayrollDeclarationSetup& s) const
{
    const rates::MonthParams p = params(s.month);
    if (!p.ok()) {
        prompter().warning(p.failure().message());
        return false;
    }
    s.ceiling = p->ssktavan;
    s.asgariucret = p->asgariucret;
    s.dv = p->dv;
    return true;
}

OutputContext DeclarationTab::outputContext() const
{
    // The file names carry the code the company was logged into, as the editor's do.
    const Row company = payroll_reports::companyRow(m_window.db());
    QString code = session().companyCode();
    // Without a code in the session, the one in the company's own record is used.
    if (code.isEmpty())
        code = company.text(QStringLiteral("kodu"));
    return {code, company.text(QStringLiteral("firmaadi")), m_window.month().text()};
}

void DeclarationTab::offReportRestrictions(bool copyWorkplace)
{
    // The copy comes before the restriction is read, so if selecting the workplace changes the
    // restriction, the new state is the one written back below.
    if (copyWorkplace)
        eisyeriComboChange();
    payroll::BordroRestriction r = m_window.restriction();
    // Written back just when one of the three boxes was on, which spares the window a needless
    // change. The rest of the restriction is passed back as it was read.
    if (r.workplaceChecked || r.departmentChecked || r.retiredChecked) {
        r.workplaceChecked = r.departmentChecked = r.retiredChecked = false;
        m_window.setRestriction(r); // the grid shows the whole month again
    }
}

void DeclarationTab::ebeyanClick()
{
    // Has to come before setup(), which copies the window's restriction into the snapshot.
    offReportRestrictions(false);
    PayrollDeclarationSetup s = setup();
    if (!loadParams(s))
        return;
    // The nullopt at the end stands where JvXPButton12Click passes a workplace; this run names
    // none.
    SgkDeclarationRun run{s.db, s.month, s.company, s.filter, s.natureText, s.ceiling, std::nullopt};
    try {
        // Declared inside the try block, so a DbError first restores the window and the cursor,
        // and the message then opens over a usable window.
        BusyWindow busy(m_window.window());
        writeSgkDeclaration(run, chooseSavePath);
    } catch (const DbError& e) {
        prompter().error(QString::fromUtf8(e.what()));
    }
}

void DeclarationTab::JvXPButton12Click()
{
    offReportRestrictions(true);
    PayrollDeclarationSetup s = setup();
    if (!loadParams(s))
        return;
    // The workplace is the list's current text. With an empty list that is an empty text, which is
    // still a value and not the nullopt of ebeyanClick.
    SgkDeclarationRun run{s.db, s.month, s.company, s.filter, s.natureText, s.ceiling, m_workplace->currentText()};
    try {
        BusyWindow busy(m_window.window());
        writeSgkDeclaration(run, chooseSavePath);
    } catch (const DbError& e) {
        prompter().error(QString::fromUtf8(e.what()));
    }
}

void DeclarationTab::isgucuButtonClick()
{
    try {
        // Its outcome is not tested, so the attachment below follows even when no file was saved,
        // unless a DbError ends the run.
        writeWorkforceChart(m_window.db(), m_window.month(), m_workplace->currentText(), outputContext(), chooseSavePath);
        // The attachment opens also when there was no one to write.
        if (const auto report = workforceAttachment(m_window.db(), m_window.month(), m_workplace->currentText(),
                                                    payroll_reports::companyRow(m_window.db()))) {
            // A callable set in preview receives the report; otherwise the report opens its own
            // preview over the payroll window.
            if (preview)
                preview(*report);
            else
                report->showPreview(m_window.window());
        }
    } catch (const DbError& e) {
        prompter().error(QString::fromUtf8(e.what()));
    }
}

// Fills the declaration editor from the payroll. The checks come first: missing wage figures, a
// missing editor or a refusal to drop unsaved edits end the run before the editor's declaration is
// changed. After that the order is clear, load, prefill, show, and finally remember the result as
// the loaded state, so that the prefill itself does not count as an unsaved edit.
void DeclarationTab::prefill(int scope)
{
    m_scope = scope;
    PayrollDeclarationSetup s = setup();
    if (!loadParams(s))
        return;
    TMuhtasarF* ed = editor();
    if (!ed || !ed->mayDropEdits(QStringLiteral("Beyanname bordrodan yeniden doldurulmadan önce")))
        return;
    try {
        // Kept in a member because the tax notice refill set further down needs the same counts
        // after this method has returned.
        m_severance = payroll::KidemIhbarBul(s.db, s.month, s.quarterly, s.asgariucret);
        // Refilled behind the payroll window, it would seem to do nothing: it comes in front.
        shell::bringToFront(ed, shell::Shown::Normal);
        // The tax office and income type lists, as the code list files hold them now.
        if (ed->codes())
            ed->codes()->VergiDaireTurKodlariAC();
        Declaration& d = ed->declaration();
        // Of the five grids, this method itself clears taxable and workplaces; the clearing has to
        // stay ahead of prefillDeclaration, or it would remove the new rows.
        d.clearTaxable();
        d.clearWorkplaces();
        ed->VerileriAC2();
        prefillDeclaration(ed->declaration(), s, scope, m_severance);
        // Comes after the fill, so the window is given the finished model.
        ed->showDeclaration();
        ed->OdemeleriAktar();
        // The month's caption and the declaration's kind follow the quarterly box.
        for (QLabel* l : ed->findChildren<QLabel*>()) {
            // Accepts both captions because an earlier prefill may already have changed the label;
            // this way a monthly run after a quarterly one turns it back.
            if (l->text() == QLatin1String("Ay") || l->text() == QLatin1String("Son Ay"))
                l->setText(s.quarterly ? QStringLiteral("Son Ay") : QStringLiteral("Ay"));
            else if (l->objectName() == QLatin1String("beyannameTuruLabel"))
                l->setText(s.quarterly ? QStringLiteral("Üç Aylık Beyanname") : QStringLiteral("Aylık Beyanname"));
        }
        if (auto* pages = ed->findChild<QTabWidget*>(QStringLiteral("PageControl1")))
            pages->setCurrentIndex(0);
        ed->IsyerineBilgiVer();
        // The prefilled declaration is what the window loaded.
        ed->rememberLoaded();
        // "Vergi Bildirim Bilgilerini Getir": the whole company again, with this prefill's severance counts.
        ed->refillTaxNotice = [this, ed, s] {
            // s was copied into the callback, so month, filter and quarterly choice stay those of
            // this prefill even if the tab changes afterwards. m_severance is read when the
            // callback runs and so comes from the latest prefill. The callback holds the tab and
            // the editor by pointer and may run while both exist.
            refillTaxNotice(ed->declaration(), s, m_severance);
            ed->showDeclaration();
        };
    } catch (const DbError& e) {
        prompter().error(QString::fromUtf8(e.what()));
    }
}

// Scope 1 comes from the plain button and scope 2 from the workplace button; the value goes
// unchanged to prefillDeclaration.
void DeclarationTab::emuhtasarButtonClick() { prefill(1); }
void DeclarationTab::emuhtasarIsyeriButtonClick() { prefill(2); }

void DeclarationTab::muhtasarButtonClick()
{
    // The monthly withholding report is the report tab's "Muhtasar Raporu".
    QWidget* w = m_window.window();
    // The report tab is looked up inside the payroll window at click time; with no window or no
    // such tab the click does nothing.
    auto* reports = w ? w->findChild<payroll_reports::BordroReportTab*>() : nullptr;
    if (!reports)
        return;
    // Selects the report before yazdirClick runs. The 5 is tied to that tab's numbering and has to
    // change with it.
    reports->chooseItem(5);
    reports->yazdirClick();
}

void DeclarationTab::sgkmuhButtonClick()
{
    PayrollDeclarationSetup s = setup();
    if (!loadParams(s))
        return;
    try {
        // The lines are built before writeList starts, so a database error there shows its message
        // without a save dialog having opened.
        writeList(payrollSgkListLines(s, false), ListKind::Sgk, outputContext(), chooseSavePath);
    } catch (const DbError& e) {
        prompter().error(QString::fromUtf8(e.what()));
    }
}

void DeclarationTab::sgkmuhIsyeriButtonClick()
{
    PayrollDeclarationSetup s = setup();
    if (!loadParams(s))
        return;
    try {
        // The true is the one difference from sgkmuhButtonClick. The workplace is not passed by
        // name: the snapshot holds the window's restriction, not the text of this tab's list.
        writeList(payrollSgkListLines(s, true), ListKind::Sgk, outputContext(), chooseSavePath);
    } catch (const DbError& e) {
        prompter().error(QString::fromUtf8(e.what()));
    }
}

void registerDeclarationTab()
{
    // This just registers the builder; the tab is created when the builder is called with a
    // payroll window. A window without a declaration page gets no tab.
    payroll::addBordroWindowPart([](payroll::BordroWindowAccess& window) {
        QWidget* page = window.tabPage(payroll::DeclarationTab);
        if (!page)
            return;
        // A widget can have one layout, so an existing one is reused.
        if (!page->layout())
            new QVBoxLayout(page);
        // The page is the tab's parent, so it deletes the tab along with itself.
        page->layout()->addWidget(new DeclarationTab(window, page));
    });
}

} // namespace velmora::declarations
