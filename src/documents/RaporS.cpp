/*
 * Shows the document tab of the personnel card and starts the chosen document for the person shown
 * there. The constructor builds the choices and options; a click on the print button gathers them
 * through context and options, DocumentDispatcher turns them into a plan, and yazButClick acts on
 * it with a preview, another window, a handover or an ending computation. Person data is read from
 * the card at the moment of the click, so this tab keeps no copy. Windows and preview come in as
 * replaceable functions, and an unset window function ends the action quietly.
 */
#include "documents/RaporS.h"

#include "common/date_box.h"
#include "common/connections.h"
#include "common/enter_moves.h"
#include "common/program_look.h"
#include "common/widget_helpers.h"
#include "documents/TekbilgiF.h"
#include "documents/document_printing.h"
#include "documents/extra_info.h"
#include "leave/TyillikizinF.h"
#include "documents/ending_documents.h"
#include "documents/severance_settings.h"
#include "personnel/Tozluk.h"
#include "shell/hooks.h"
#include "shell/windows.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTime>

namespace velmora::documents {

RaporS::RaporS(Tozluk* card, QSqlDatabase db, QWidget* page) : QWidget(page), m_card(card), m_db(std::move(db))
{
    setObjectName(QStringLiteral("raporSekmesi"));
    auto* outer = new QHBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(this);
    auto* h = new QHBoxLayout(this);

    auto* group = new QGroupBox(QStringLiteral("RAPOR SEÇENEKLERİ"), this);
    group->setObjectName(QStringLiteral("yazayar"));
    auto* grid = new QGridLayout(group);
    grid->setVerticalSpacing(1);
    m_items = new QButtonGroup(group);
    const auto& items = DocumentDispatcher::items();
    // Rounded up so that the first column takes the odd item: 7 items would give 4 on the left and
    // 3 on the right.
    const int perColumn = (DocumentDispatcher::kItemCount + 1) / 2;
    for (int i = 0; i < DocumentDispatcher::kItemCount; ++i) {
        auto* b = new QRadioButton(QString::fromUtf8(items[std::size_t(i)].text), group);
        b->setObjectName(QStringLiteral("yazayarItem%1").arg(i));
        b->setEnabled(items[std::size_t(i)].build != nullptr);
        // The id is the index into DocumentDispatcher::items(), and item() hands it back to the
        // dispatcher, so the order of that table decides what a button starts.
        m_items->addButton(b, i);
        grid->addWidget(b, i % perColumn, i / perColumn);
    }
    m_items->button(0)->setChecked(true);
    h->addWidget(group, 3);

    auto* side = new QVBoxLayout;
    side->addWidget(new QLabel(QStringLiteral("Rapor Tarihi"), this));
    m_date = new DateBox(QDate::currentDate(), this);
    m_date->setObjectName(QStringLiteral("DateTimePicker1"));
    m_date->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    m_date->setCalendarPopup(true);
    side->addWidget(m_date);
    m_documentDate = new QCheckBox(QStringLiteral("Belge Tarihi"), this);
    m_documentDate->setObjectName(QStringLiteral("CheckBox6"));
    m_documentDate->setChecked(true);
    m_noDate = new QCheckBox(QStringLiteral("Belge Tarihini Yazdırma"), this);
    m_noDate->setObjectName(QStringLiteral("CheckBox7"));
    m_byWorkplace = new QCheckBox(QStringLiteral("İşyeri Bazında Rapor Al"), this);
    m_byWorkplace->setObjectName(QStringLiteral("isyeriCheck"));
    for (auto* c : {m_documentDate, m_noDate, m_byWorkplace})
        side->addWidget(c);
    side->addWidget(new QLabel(QStringLiteral("Rapor Yazı"), this));
    m_font = new QComboBox(this);
    m_font->setObjectName(QStringLiteral("FontName"));
    QStringList families = QFontDatabase::families();
    families.sort(Qt::CaseInsensitive);
    m_font->addItems(families);
    // The documents' own serif face where the system has it, else the program's serif face.
    int serif = m_font->findText(QStringLiteral("Times New Roman Tur"));
    if (serif < 0)
        serif = m_font->findText(QStringLiteral("DejaVu Serif"));
    if (serif < 0)
        serif = m_font->findText(programFont().family());
    // When none of the three faces is found, serif is still -1 and the first family of the sorted
    // list is taken.
    m_font->setCurrentIndex(std::max(0, serif));
    side->addWidget(m_font);
    auto* print = namedButton(QStringLiteral("Raporu Yazdır"), QStringLiteral("yazBut"), this);
    auto* form2All = namedButton(QStringLiteral("Kimlik Bildirimi Tüm Personeller"), QStringLiteral("JvXPButton41"), this);
    auto* allCompanies =
        namedButton(QStringLiteral("Çalışma kaydı ve süreleri (Tüm Firmalar)"), QStringLiteral("baskafirmalarBut"), this);
    // The person's computed payrolls, as from the card's "Diğer Ayar/Ücret" tab.
    auto* payrolls = namedButton(QStringLiteral("Hesaplanmış Bordrolarına Bak"), QStringLiteral("raporBordrolarBtn"), this);
    for (auto* b : {print, form2All, allCompanies, payrolls})
        side->addWidget(b);
    // This button gets its action from the card; the other three are connected to slots of this
    // tab further down.
    if (m_card)
        m_card->addServiceButton(payrolls, shell::hook::CardPayrollHistory);
    m_severance = new SeveranceSettingsBox(this);
    m_severance->setDatabases(m_db, QSqlDatabase());
    // The finders read the person the card shows and the company's leave file as it is open now.
    m_severance->setSources(
        [this] {
            const PersonRow& person = m_card->row();
            return person.pid() > 0 ? person.pkod() : QString();
        },
        [] { return connections().db(Conn::Leave); });
    side->addWidget(m_severance);
    side->addStretch(1);
    h->addLayout(side, 1);
    connect(print, &QPushButton::clicked, this, &RaporS::yazButClick);
    connect(form2All, &QPushButton::clicked, this, &RaporS::JvXPButton41Click);
    connect(allCompanies, &QPushButton::clicked, this, &RaporS::baskafirmalarButClick);
    // Enter in its boxes moves to the next control, as everywhere on the card.
    enterMovesOn(this);
}

void RaporS::setItem(int index)
{
    // An index without a button leaves the current choice as it is.
    if (auto* b = m_items->button(index))
        b->setChecked(true);
}

int RaporS::item() const { return m_items->checkedId(); }

DocumentOptions RaporS::options() const
{
    DocumentOptions o;
    o.documentDate = m_date->date();
    o.printDocumentDate = m_documentDate->isChecked();
    o.printNoDate = m_noDate->isChecked();
    o.byWorkplace = m_byWorkplace->isChecked();
    // Taken at each call, so a tab left open past midnight reports the new day, whereas m_date
    // keeps the date it was given.
    o.today = QDate::currentDate();
    return o;
}

DocumentContext RaporS::context() const
{
    const PersonRow& person = m_card->row();
    int chosen = -1;
    // The card's widgets are found by object name; if one is renamed there, the lookup fails
    // without a message and the child stays -1 or the reason empty. An empty grid also gives -1,
    // while a grid with rows but no current one gives 0, the first child.
    if (auto* kids = m_card->findChild<QTableWidget*>(QStringLiteral("cocukGrid")))
        chosen = kids->rowCount() > 0 ? std::max(0, kids->currentRow()) : -1;
    QString reason;
    if (auto* box = m_card->findChild<QComboBox*>(QStringLiteral("JvDBComboBox11")))
        reason = box->currentText();
    return DocumentSource(m_db).context(person, chosen, reason);
}

void RaporS::prepareExtraInfo(const DocumentPlan& plan, const DocumentContext& ctx, const std::vector<Row>* listed)
{
    TekbilgiF* window = extraInfoWindow ? extraInfoWindow() : nullptr;
    if (!window)
        return;
    // Opened before the window is given anything, so a template that fails to open leaves its
    // contents as they were.
    auto report = openDocument(plan.templateName, plan.writes, ctx, listed);
    if (!report)
        return;
    const DocumentOptions o = options();
    const QString pkod = ctx.person.pkod();
    std::vector<PayrollMonth> months;
    // The months stay empty for Form2, whose grid is built without them, and for a person without
    // a code.
    if (plan.grid != GridLayout::Form2 && !pkod.isEmpty())
        months = payrollMonthsOf(m_db, pkod);
    FormGrid grid;
    switch (plan.grid) {
    case GridLayout::Vizite: prepareVizite(grid, o.documentDate, o.today, QTime::currentTime(), months); break;
    case GridLayout::Spouse: prepareSpouse(grid, ctx.person, o.today, months); break;
    case GridLayout::Child: prepareChild(grid, ctx.person, ctx.chosenChild, o.today, months); break;
    case GridLayout::Iab: prepareIab(grid, ctx.person, ctx.exitReasonText, o.documentDate, months); break;
    case GridLayout::Form2: prepareForm2(grid, ctx.company.value(QStringLiteral("firmaadi")).toString()); break;
    case GridLayout::None: return;
    }
    // Ownership of the report passes to the window here, so it must not be used afterwards.
    // Form2Yukle follows once the window has its grid.
    window->present(grid, plan.kind, std::move(report), o.documentDate);
    if (plan.grid == GridLayout::Form2)
        window->Form2Yukle();
}

void RaporS::yazButClick()
{
    // One snapshot serves both the plan and the document, so the two cannot differ about the
    // person.
    const DocumentContext ctx = context();
    const DocumentPlan plan = DocumentDispatcher::plan(item(), ctx, options());
    switch (plan.action) {
    case DocumentAction::None:
    case DocumentAction::Disabled: return;
    case DocumentAction::Preview: {
        const auto report = openDocument(plan.templateName, plan.writes, ctx);
        if (!report)
            return;
        // A set preview function takes the place of the report's own preview window.
        if (preview)
            preview(*report);
        else
            report->showPreview(window());
        return;
    }
    case DocumentAction::ExtraInfo: prepareExtraInfo(plan, ctx, nullptr); return;
    case DocumentAction::AnnualLeave:
        if (auto* w = annualLeaveWindow ? annualLeaveWindow() : nullptr)
            showAnnualLeave(*w, ctx.person.pid());
        return;
    case DocumentAction::SgkEntryExit: handOver(HandoverEntry::EntryExitDocument); return;
    case DocumentAction::SgkServiceQuery: handOver(HandoverEntry::ServiceQueryDocument); return;
    case DocumentAction::Ending: runEndingItem(plan.item); return;
    }
}

void RaporS::runEndingItem(int index)
{
    // An index without an ending document gives no function, and the click ends before the
    // settings are looked at.
    const EndingItem run = endingItem(index);
    if (!run)
        return;
    // The severance settings reach the computation only as figures they show.
    if (!m_severance->readable())
        return;
    const DocumentContext ctx = context();
    const DocumentOptions o = options();
    EndingDocumentInput in;
    in.db = m_db;
    in.person = ctx.person;
    in.company = Row{};
    // The context holds maps and the input takes rows, so the fields are copied one by one; the
    // workplace stays unset when the context has none.
    for (auto it = ctx.company.cbegin(); it != ctx.company.cend(); ++it)
        in.company.set(it.key(), it.value());
    if (ctx.workplace) {
        Row w;
        for (auto it = ctx.workplace->cbegin(); it != ctx.workplace->cend(); ++it)
            w.set(it.key(), it.value());
        in.workplace = w;
    }
    in.documentDate = o.documentDate;
    in.printDocumentDate = o.printDocumentDate;
    in.printNoDate = o.printNoDate;
    in.workplaceBased = o.byWorkplace;
    in.exitReasonText = ctx.exitReasonText;
    in.settings = m_severance->settings();
    // Without a source, rates keeps the default of EndingDocumentInput.
    if (ratesSource)
        in.rates = ratesSource;
    EndingDocumentResult result = run(in);
    // Done before the report is looked at, so the values reach the card even when the computation
    // returns no report.
    if (result.storedValues.count() > 0)
        m_card->takeStored(result.storedValues);
    if (!result.report)
        return;
    if (preview)
        preview(*result.report);
    else
        result.report->showPreview(window());
}

void RaporS::JvXPButton41Click()
{
    const DocumentContext ctx = context();
    // The vector has to outlive the call below, as its address is passed on. The person shown
    // still supplies the context, and the item selected in the group plays no part.
    const std::vector<Row> listed = DocumentSource(m_db).persons(m_card->listedPids());
    prepareExtraInfo(DocumentDispatcher::form2AllPlan(options()), ctx, &listed);
}

void RaporS::baskafirmalarButClick()
{
    const QString tc = m_card->row().text(QStringLiteral("tckimlik"));
    if (workRecordSearchable(tc))
        shell::Hooks::run(shell::hook::SearchWorkRecord, tc);
}

void RaporS::handOver(HandoverEntry entry)
{
    runHandover(planHandover(m_card->row(), entry, returnFlag()));
}

bool showAnnualLeave(leave::TyillikizinF& window, int pid)
{
    window.prepare(); // the person list and the entitlement table read afresh
    shell::bringToFront(&window, shell::Shown::Maximised);
    // The window is already in front at this point, so with no person, or one it cannot locate, it
    // stays open and nothing is computed. IzinHesapla has to follow locate so that the figures
    // belong to that person.
    if (pid <= 0 || !window.locate(pid))
        return false;
    window.IzinHesapla();
    return true;
}

// Length alone decides: 12345 is refused and 123456 passes, and blanks count as characters. A
// refused number ends the button's click without a message.
bool workRecordSearchable(const QString& identityNumber) { return identityNumber.size() > 5; }

} // namespace velmora::documents
