#include "personnel/Tozluk.h"

#include "common/checked_entry.h"
#include "common/widget_helpers.h"
#include "common/combo_fill.h"
#include "common/database.h"
#include "common/edited_record.h"
#include "common/prompter.h"
#include "common/record_edit.h"
#include "common/row_store.h"
#include "common/session.h"
#include "common/unsaved_work.h"
#include "personnel/TcocukF.h"
#include "personnel/TmeslekanaF.h"
#include "personnel/TozlukraporF.h"
#include "personnel/card_children_tab.h"
#include "personnel/card_documents_tab.h"
#include "personnel/card_photo.h"
#include "personnel/card_fields.h"
#include "personnel/card_head.h"
#include "personnel/card_list_panel.h"
#include "personnel/card_tabs.h"
#include "personnel/children.h"
#include "personnel/incentive_dates.h"
#include "personnel/extras_shell.h"
#include "personnel/pers_schema.h"
#include "personnel/personnel_copy.h"
#include "personnel/pictures.h"
#include "personnel/person_rules.h"
#include "personnel/quick_entry.h"
#include "personnel/typing.h"
#include "personnel/wage_derivation.h"
#include "personnel/workplace.h"
#include "shell/TyardimF.h"
#include "shell/hooks.h"
#include "shell/settings_file.h"
#include "shell/windows.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QImageReader>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

namespace velmora {

namespace {
const char* kMsgCikmadan = "Yaptığınız değişiklikleri kayıt etmeden çıkmak istiyormusunuz.\n\rDevam edilsinmi?";
const char* kMsgVazgec = "Yapılan işlemler iptal edilecek.\n\rDevam edilsinmi?";
const char* kMsgSil = "Bu kayıt silinecek.\n\rDevam edilsinmi?";

// The combos of the definitions store the name itself as the value.
void namesAsValues(QComboBox* combo)
{
    for (int k = 0; k < combo->count(); ++k)
        combo->setItemData(k, combo->itemText(k));
}
} // namespace

Tozluk::Tozluk(QSqlDatabase db, QWidget* parent)
    : QWidget(parent), m_db(std::move(db)), m_loader(&workingMonthParams)
{
    asksAboutOwnWork(this); // its close asks about its boxes too
    setObjectName(QStringLiteral("ozluk"));
    setWindowTitle(QStringLiteral("Velmora - Sicil İşlemleri"));
    choosePicture = [this] {
        QStringList patterns;
        for (const QByteArray& f : QImageReader::supportedImageFormats())
            patterns << QStringLiteral("*.") + QString::fromLatin1(f);
        return QFileDialog::getOpenFileName(this, QStringLiteral("Velmora"), QString(),
                                            QStringLiteral("Resim Dosyaları (") + patterns.join(u' ') + u')');
    };
    m_fields = new CardFields(this);
    m_fields->setCapitals([this] { return m_capitals && m_capitals->isChecked(); });
    connect(m_fields, &CardFields::edited, this, &Tozluk::editorChanged);
    auto* layout = new QVBoxLayout(this);
    m_pages = new QStackedWidget(this);
    layout->addWidget(m_pages);
    m_pages->addWidget(buildCardPage());
    // The card opens as large as the screen lets it (fitted to it when shown): the wage fields, the
    // tabs and the photo in sight without scrolling sideways.
    resize(1366, 768);
    m_quick = new QuickEntryPage([this] { return saver(); }, this);
    m_pages->addWidget(m_quick);
    connect(m_quick->detail, &QPushButton::clicked, this, [this] { showPage(Page::Card); });
    connect(m_quick->close, &QPushButton::clicked, this, &Tozluk::closeClicked);
    connect(m_pages, &QStackedWidget::currentChanged, this, &Tozluk::pageChanged);
    connectFieldRules();
    m_childDialog = new TcocukF(this);
    m_childDialog->setWindowFlag(Qt::Window);
    connect(m_childDialog, &TcocukF::saveRequested, this, [this] {
        ChildRow c = m_childDialog->child();
        c.perkod = m_row.pkod();
        if (ChildrenStore(m_db).saveChild(c) > 0) {
            m_childDialog->recordNumber = c.aileid;
            recountChildren();
        }
    });
    connect(m_childDialog, &TcocukF::recountRequested, this, &Tozluk::recountChildren);
    m_record = new EditedRecord(this, m_db,
                                {pers::table, QStringLiteral("JvXPButton27"),
                                 [this] { return m_new ? QVariant() : QVariant(m_row.pid()); },
                                 [this](const QVariant& pid) { showPerson(pid.toInt()); }, [this] { forgetRecord(); }});
    fillEditors();
}

void Tozluk::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // A window that sent the user here to pick a person takes them back.
    shell::Hooks::run(shell::hook::PersonnelCardHidden);
}

void Tozluk::showLoaded(const PersonRow& row)
{
    m_row = m_loaded = row;
    // The person on the card is the one the other windows work on (the SGK pages).
    if (row.pid() > 0 && !row.pkod().isEmpty())
        session().choosePerson(row.pkod());
}

void Tozluk::forgetRecord()
{
    hideCodeEdit();
    m_fields->forgetTyped();
    showLoaded(PersonRow{});
    m_new = m_dirty = false;
    m_pids.clear();
    m_quick->clear();
    m_childDialog->hide();
    m_childDialog->startNew();
    m_documents->forget();
    fillEditors();
}

PersonnelSaver Tozluk::saver() const
{
    return PersonnelSaver(m_db, m_loader);
}

SaveOptions Tozluk::options() const
{
    return SaveOptions{m_duplicateCheck->isChecked(), m_tcValidity->isChecked(), m_tcDuplicate->isChecked()};
}

// ---- layout ----

QWidget* Tozluk::buildCardPage()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("kartSayfasi"));
    auto* outer = new QVBoxLayout(page);
    auto* split = new QSplitter(page);
    outer->addWidget(split, 1);
    m_listPanel = new CardListPanel(split);
    split->addWidget(m_listPanel);
    connect(m_listPanel, &CardListPanel::orderBoxClicked, this, &Tozluk::rebuildList);
    connect(m_listPanel, &CardListPanel::titleClicked, this, &Tozluk::toggleListOrder);
    // A person picked in the list is shown; when the edit on the card is kept, the list goes
    // back to the card's person.
    connect(m_listPanel, &CardListPanel::personPicked, this, [this](int pid) {
        if (pid == m_row.pid() && !m_new)
            return;
        if (!showPerson(pid))
            highlightInList();
    });

    auto* card = new QWidget(split);
    auto* cardLayout = new QVBoxLayout(card);
    auto* head = new CardHead(*m_fields, card);
    cardLayout->addWidget(head);
    m_code = head->code;
    m_codeEdit = head->codeEdit;
    m_fixCode = head->fixCode;
    connect(m_codeEdit, &QLineEdit::textEdited, this, &Tozluk::codeTyped);
    connect(m_fixCode, &QPushButton::clicked, this, &Tozluk::fixCode);
    m_fields->widget(QStringLiteral("adi"))->installEventFilter(this); // a double click shows the list window
    connect(head->clearExit, &QPushButton::clicked, this, [this] {
        clearExit(m_row);
        // An exit date typed and refused is cleared too, not kept on screen to refuse every save.
        m_fields->forgetTyped(QStringLiteral("cikis_tarihi"));
        m_fields->forgetTyped(QStringLiteral("istencikisnedeni"));
        m_dirty = true;
        fillEditors();
    });
    connect(head->newPerson, &QPushButton::clicked, this, &Tozluk::newPerson);
    connect(head->save, &QPushButton::clicked, this, [this] { save(); });
    connect(head->fromExcel, &QPushButton::clicked, this, [] { shell::Hooks::run(shell::hook::ImportFromExcel); });
    connect(head->copyRecord, &QPushButton::clicked, this, &Tozluk::copyRecord);
    connect(head->close, &QPushButton::clicked, this, &Tozluk::closeClicked);
    connect(head->help, &QPushButton::clicked, this, [] { showHelpFile(QStringLiteral("ysicil")); });
    serviceButton(head->sgk, shell::hook::CardSgkEntryExit);
    serviceButton(head->workplaceSgk, shell::hook::CardWorkplaceSgkEntryExit);

    m_tabs = new QTabWidget(card);
    m_tabs->setObjectName(QStringLiteral("detaySekmeleri"));
    auto* wage = new WageTab(*m_fields, m_tabs);
    connect(wage->findProfession, &QPushButton::clicked, this, &Tozluk::findProfession);
    connect(wage->loadPhoto, &QPushButton::clicked, this, &Tozluk::loadPhoto);
    m_photos << wage->photo;
    m_tabs->addTab(wage, QStringLiteral("Ücret ve SGK"));
    auto* otherPay = new OtherPayTab(*m_fields, m_tabs);
    serviceButton(otherPay->payrollHistory, shell::hook::CardPayrollHistory);
    connect(otherPay->holdForOther, &QPushButton::clicked, this, &Tozluk::holdForOtherCompany);
    connect(otherPay->addHeld, &QPushButton::clicked, this, &Tozluk::addHeldRecord);
    m_tabs->addTab(otherPay, QStringLiteral("Diğer Ayar/Ücret"));
    m_tabs->addTab(new DeductionsTab(*m_fields, m_tabs), QStringLiteral("BES/İcra/Teşvik"));
    m_childrenTab = new ChildrenTab(*m_fields, m_tabs);
    m_tabs->addTab(m_childrenTab, QStringLiteral("Eş ve Çocuk"));
    m_tabs->addTab(new ContactTab(*m_fields, m_tabs), QStringLiteral("İletişim ve Geçmiş"));
    m_reportsPage = new QWidget(m_tabs);
    m_reportsPage->setObjectName(QStringLiteral("RaporS"));
    m_tabs->addTab(m_reportsPage, QStringLiteral("Rapor ve Yazdırma"));
    auto* identity = new IdentityTab(*m_fields, m_tabs);
    m_photos << identity->photo;
    m_tabs->addTab(identity, QStringLiteral("Nüfus Cüzdan"));
    m_tabs->addTab(new BankTab(*m_fields, m_tabs), QStringLiteral("Banka"));
    m_documents = new DocumentsTab(m_db, m_tabs);
    m_tabs->addTab(m_documents, QStringLiteral("Özlük Dosyası"));
    connect(m_documents, &DocumentsTab::titleClicked, this, &Tozluk::toggleListOrder);
    connect(m_documents, &DocumentsTab::gridDoubleClicked, m_listPanel, &CardListPanel::pickCurrent);
    connect(m_documents, &DocumentsTab::keyTyped, this,
            [this](const QString& text, bool* used) { *used = m_listPanel->typeLetter(text); });
    for (PhotoBox* box : m_photos) {
        connect(box, &PhotoBox::loadRequested, this, &Tozluk::loadPhoto);
        connect(box, &PhotoBox::clearRequested, this, &Tozluk::clearPhoto);
    }
    cardLayout->addWidget(m_tabs, 1);
    // On a small screen the card's fields scroll; the record bar below stays in sight.
    split->addWidget(scrollingArea(card, split));
    split->setStretchFactor(1, 1);
    split->setSizes({300, 1066});
    connect(m_childrenTab->add, &QPushButton::clicked, this, &Tozluk::addChild);
    connect(m_childrenTab->change, &QPushButton::clicked, this, &Tozluk::changeChild);
    connect(m_childrenTab->remove, &QPushButton::clicked, this, &Tozluk::removeChild);
    connect(m_childrenTab->recount, &QPushButton::clicked, this, &Tozluk::recountChildren);

    auto* bar = new CardBar(page);
    outer->addWidget(bar);
    connectBar(bar);
    return page;
}

void Tozluk::connectBar(CardBar* bar)
{
    const QList<QPair<QPushButton*, Move>> moves{
        {bar->first, Move::First}, {bar->previous, Move::Previous}, {bar->next, Move::Next}, {bar->last, Move::Last}};
    for (const auto& [button, where] : moves)
        connect(button, &QPushButton::clicked, this, [this, m = where] { move(m); });
    connect(bar->remove, &QPushButton::clicked, this, [this] {
        if (m_row.pid() > 0 && prompter().yesNoCancel(QString::fromUtf8(kMsgSil)) == Answer::Yes)
            deletePerson();
    });
    connect(bar->cancel, &QPushButton::clicked, this, [this] {
        if (prompter().yesNoCancel(QString::fromUtf8(kMsgVazgec)) == Answer::Yes)
            cancelEdit();
    });
    connect(bar->quickEntry, &QPushButton::clicked, this, [this] { showPage(Page::QuickEntry); });
    connect(bar->report, &QPushButton::clicked, this, &Tozluk::showListWindow);
    m_capitals = bar->capitals;
    m_duplicateCheck = bar->duplicateCheck;
    m_hideLeavers = bar->hideLeavers;
    m_tcValidity = bar->tcValidity;
    m_tcDuplicate = bar->tcDuplicate;
    // The list window sets this box too; the card's own order follows it either way, the
    // list is rebuilt (and the list window's leaver boxes follow) only for a click here.
    connect(m_hideLeavers, &QCheckBox::toggled, this, &Tozluk::loadCardOrder);
    connect(m_hideLeavers, &QCheckBox::clicked, this, [this](bool on) {
        if (m_ozlukraporF)
            m_ozlukraporF->setLeaverFilter(on, false);
        rebuildList();
    });
}

void Tozluk::serviceButton(QPushButton* button, const QString& hook)
{
    m_hookButtons.append({button, hook});
    connect(button, &QPushButton::clicked, this, [this, hook] { shell::Hooks::run(hook, m_row.pkod()); });
}

void Tozluk::addServiceButton(QPushButton* button, const QString& hook)
{
    serviceButton(button, hook);
    button->setEnabled(shell::Hooks::has(hook));
}

void Tozluk::enableHookButtons()
{
    // Their subsystems add the handlers when they are built; until then the buttons rest.
    for (const auto& [button, hook] : m_hookButtons)
        button->setEnabled(shell::Hooks::has(hook));
}

void Tozluk::showListWindow()
{
    if (!m_ozlukraporF)
        return;
    shell::bringToFront(m_ozlukraporF);
    m_ozlukraporF->YenidenRaporla();
}

void Tozluk::fixCode()
{
    m_fixCode->hide();
    m_codeEdit->setText(m_row.pkod());
    m_codeEdit->show();
    m_codeEdit->setFocus();
}

void Tozluk::codeTyped(const QString& text)
{
    // A Turkish letter starting a word of the code becomes its plain Latin letter.
    const QString code = latinWordStarts(text);
    rewriteTyped(m_codeEdit, code);
    m_row.set(QStringLiteral("pkod"), code.trimmed());
    m_code->setText(code.trimmed());
    m_dirty = true;
}

void Tozluk::hideCodeEdit()
{
    m_codeEdit->hide();
    m_fixCode->hide();
}

void Tozluk::highlightInList()
{
    // A person the list does not hold (a leaver it hides, one being entered) highlights nobody:
    // the list never shows another person as the one on the card.
    if (m_ozlukraporF && (m_row.pid() <= 0 || !m_ozlukraporF->list().locate(m_row.pid())))
        m_ozlukraporF->list().setCurrentRow(-1);
}

void Tozluk::connectFieldRules()
{
    connect(m_fields->as<QComboBox>(QStringLiteral("isyeri")), &QComboBox::activated, this, &Tozluk::workplaceChosen);
    connect(m_fields->as<QLineEdit>(pers::net), &QLineEdit::editingFinished, this, &Tozluk::netExit);
    connect(m_fields->as<QLineEdit>(QStringLiteral("tesvik_basla_yilay")), &QLineEdit::editingFinished, this,
            &Tozluk::incentiveStartExit);
    connect(m_fields->as<QLineEdit>(QStringLiteral("tesvik_toplam_ay")), &QLineEdit::editingFinished, this,
            &Tozluk::incentiveEndRecompute);
    connect(m_fields->as<QComboBox>(QStringLiteral("tesvik_kanun")), &QComboBox::activated, this, &Tozluk::incentiveLawExit);
    // An emptied hire date is told when its box is left, as "Sakla" would refuse it; once for
    // one emptying, and not when the box is left for a button of the card (the button says it).
    auto* hired = m_fields->as<QLineEdit>(QStringLiteral("giris_tarihi"));
    connect(hired, &QLineEdit::textChanged, this, [hired](const QString& text) {
        if (!text.trimmed().isEmpty())
            hired->setProperty("velmoraHireEmptyTold", QVariant());
    });
    connect(hired, &QLineEdit::editingFinished, this, [this, hired] {
        if (!hired->text().trimmed().isEmpty() || hired->property("velmoraHireEmptyTold").toBool() || !isVisible())
            return;
        if (auto* b = qobject_cast<QAbstractButton*>(QApplication::focusWidget()); b && !b->isCheckable() && b->window() == window())
            return;
        hired->setProperty("velmoraHireEmptyTold", true);
        prompter().warning(QString::fromUtf8(persmsg::GirisBos));
    });
    // A double click on the profession code finds it too.
    QWidget* code = m_fields->widget(QStringLiteral("bosnot1"));
    code->installEventFilter(this);
    for (const QString& column : {QStringLiteral("bosnot1"), QStringLiteral("banka_subesi")}) {
        auto* e = m_fields->as<QLineEdit>(column);
        connect(e, &QLineEdit::editingFinished, this, [this, e] { professionExit(e); });
    }
}

// ---- data ----

void Tozluk::fillEditors()
{
    // The list's current row follows the person on the card.
    highlightInList();
    m_code->setText(m_row.pkod());
    m_fields->fill(m_row);
    rememberProfession();
    for (PhotoBox* box : m_photos)
        box->showPicture(m_row.value(QStringLiteral("foto")).toByteArray());
    m_documents->setPerson(m_row.pid() > 0 ? m_row.pkod() : QString());
    reloadChildren();
}

void Tozluk::takeStored(const Row& values)
{
    const bool dirty = m_dirty;
    values.forEach([this](const QString& name, const QVariant& v) { m_row.set(name, v); });
    m_fields->fill(m_row);
    rememberProfession();
    m_dirty = dirty;
}

void Tozluk::editorChanged(const QString& column)
{
    m_row.set(column, m_fields->read(column));
    m_dirty = true;
    // The retired flag and the document type stay consistent on screen, so the save keeps both
    // as they are shown: the flag moves the document type, a chosen document type the flag.
    // A document type that no retired person has (an apprentice's "07") keeps the flag at "H".
    if (column == pers::emekli) {
        bool changed = retiredDocumentType(m_row) || notRetiredDocumentType(m_row);
        changed = retirementFromDocumentType(m_row) || changed;
        if (changed)
            fillEditors();
    }
    if (column == pers::belgeTuru && retirementFromDocumentType(m_row))
        fillEditors();
    // Choosing a net wage after the net was typed derives the gross at once.
    if (column == pers::bruttenmi && isNetWage(m_row))
        netExit();
}

std::optional<QDate> Tozluk::hideLeaversBefore() const
{
    if (!m_hideLeavers->isChecked())
        return std::nullopt;
    return leaverCutoff(session().period());
}

void Tozluk::loadCardOrder()
{
    m_pids.clear();
    // The same selection as the shared list's, by code: one rule for who has left.
    const SqlText s = listOrderedSql(QStringLiteral("pkod"), false, hideLeaversBefore());
    QSqlQuery q = exec(m_db, s.sql, s.values);
    while (q.next())
        m_pids << q.value(QStringLiteral("pid")).toInt();
}

void Tozluk::showList(const QString& orderField, bool descending)
{
    if (!m_ozlukraporF)
        return;
    m_ozlukraporF->list().showOrdered(orderField, descending, hideLeaversBefore());
    // The rows came anew (an import, a wage run, another order): the card's person stays the highlighted one.
    highlightInList();
}

void Tozluk::rebuildList()
{
    if (m_listPanel->bySurname())
        showList(QStringLiteral("soyadi"), false);
    else if (m_listPanel->byCode())
        showList(QStringLiteral("pkod"), false);
    else
        showList(QStringLiteral("adi"), false);
}

void Tozluk::toggleListOrder()
{
    // The card's own direction; the list window's order stays as it was. By surname or by
    // name whatever title was clicked.
    m_sortDirection = m_sortDirection == QLatin1String("ASC") ? QStringLiteral("DESC") : QStringLiteral("ASC");
    showList(m_listPanel->bySurname() ? QStringLiteral("soyadi") : QStringLiteral("adi"),
             m_sortDirection == QLatin1String("DESC"));
}

void Tozluk::attach(TozlukraporF* ozlukraporF, TmeslekanaF* meslekanaF)
{
    m_meslekanaF = meslekanaF;
    m_quick->setProfessions([this] { return m_meslekanaF ? m_meslekanaF->professions() : QList<Profession>(); });
    if (ozlukraporF == m_ozlukraporF)
        return;
    m_ozlukraporF = ozlukraporF;
    m_listPanel->attach(m_ozlukraporF ? &m_ozlukraporF->list() : nullptr);
}

void Tozluk::fillDefinitionCombos()
{
    auto* workplace = m_fields->as<QComboBox>(QStringLiteral("isyeri"));
    auto* department = m_fields->as<QComboBox>(QStringLiteral("calistigi_bolum"));
    auto* duty = m_fields->as<QComboBox>(QStringLiteral("gorevi"));
    fillWorkplaceCombo(workplace, m_db, false);
    fillDepartmentCombo(department, m_db, false);
    fillDutyCombo(duty, m_db, false);
    for (QComboBox* c : {workplace, department, duty})
        namesAsValues(c);
}

void Tozluk::workplaceChosen()
{
    if (copyWorkplaceHazard(m_row, WorkplaceStore(m_db).hazardClass(m_row.text(QStringLiteral("isyeri"))))) {
        m_dirty = true;
        fillEditors();
    }
}

void Tozluk::findProfession()
{
    if (!m_meslekanaF)
        return;
    m_meslekanaF->openForCard(m_row.text(QStringLiteral("bosnot1")), [this](const QString& code, const QString& name) {
        if (m_row.pid() <= 0 && !m_new)
            return false;
        m_row.set(QStringLiteral("bosnot1"), code);
        m_row.set(QStringLiteral("banka_subesi"), name);
        m_dirty = true;
        fillEditors();
        return true;
    });
}

void Tozluk::rememberProfession()
{
    m_professionShown = {m_fields->as<QLineEdit>(QStringLiteral("bosnot1"))->text(),
                         m_fields->as<QLineEdit>(QStringLiteral("banka_subesi"))->text()};
}

void Tozluk::professionExit(QLineEdit* edit)
{
    auto* code = m_fields->as<QLineEdit>(QStringLiteral("bosnot1"));
    auto* name = m_fields->as<QLineEdit>(QStringLiteral("banka_subesi"));
    const bool codeLeft = edit == code;
    const QString earlier = codeLeft ? m_professionShown.first : m_professionShown.second;
    if (!m_meslekanaF || edit->text() == earlier)
        return;
    const CodeNameLeave r = leaveProfession(m_meslekanaF->professions(), codeLeft, code->text(), name->text());
    if (!r.message.isEmpty()) {
        edit->setText(earlier);
        editorChanged(edit->objectName());
        prompter().error(r.message);
    } else if (r.entry) {
        code->setText(r.entry->code);
        name->setText(r.entry->name);
        editorChanged(code->objectName());
        editorChanged(name->objectName());
    }
    rememberProfession();
}

void Tozluk::showPage(Page page)
{
    m_pages->setCurrentIndex(page == Page::QuickEntry ? 1 : 0);
}

void Tozluk::setHideLeavers(bool hide)
{
    m_hideLeavers->setChecked(hide);
}

Tozluk::Page Tozluk::page() const
{
    return m_pages->currentIndex() == 1 ? Page::QuickEntry : Page::Card;
}

void Tozluk::pageChanged(int index)
{
    // Whoever switches the page (the card's buttons or the list window), the quick-entry
    // grid is loaded on the way in and its last changed row posted on the way out.
    const int from = m_shownPage;
    m_shownPage = index;
    if (from == index)
        return;
    if (index == 1) {
        m_quick->load(m_pids, m_db);
        return;
    }
    m_quick->postPending();
    loadCardOrder();
    rebuildList();
    if (m_row.pid() > 0)
        showPerson(m_row.pid());
}

bool Tozluk::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_fields->widget(QStringLiteral("bosnot1")) && event->type() == QEvent::MouseButtonDblClick) {
        findProfession();
        return true;
    }
    if (watched == m_fields->widget(QStringLiteral("adi")) && event->type() == QEvent::MouseButtonDblClick) {
        showListWindow();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void Tozluk::prepare()
{
    enableHookButtons();
    fillDefinitionCombos();
    loadCardOrder();
    rebuildList();
    // The card opens on the person last picked in any window showing the shared list (or
    // its own person), as the file holds it now; one that is gone gives way to the first.
    if (!isEditing()) {
        const QString chosen = session().chosenPerson();
        int pid = m_row.pid();
        if (!chosen.isEmpty() && chosen != m_row.pkod())
            pid = scalar(m_db, QStringLiteral("SELECT pid FROM pers WHERE pkod = ? ORDER BY pid"), {chosen}).toInt();
        if (pid > 0)
            showLoaded(saver().load(pid));
        if (m_row.pid() <= 0 && !m_pids.isEmpty())
            showLoaded(saver().load(m_pids.first()));
    }
    fillEditors();
}

bool Tozluk::mayClose()
{
    if (!isEditing())
        return true;
    const QString who = m_new ? QStringLiteral("yeni personel")
                              : QStringLiteral("%1 %2 %3").arg(m_loaded.pkod(), m_loaded.text(QStringLiteral("adi")),
                                                               m_loaded.text(QStringLiteral("soyadi")));
    return askAboutUnsavedWork(unsavedWorkQuestion(QStringLiteral("Personel kartında (%1)").arg(who.simplified())),
                               [this] { return save() == SaveResult::Saved; }, [this] { cancelEdit(); });
}

void Tozluk::closeClicked()
{
    if (mayClose())
        hide();
}

void Tozluk::closeEvent(QCloseEvent* event)
{
    // The title bar's close asks as "Kapat" does.
    if (isVisible() && !mayClose()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

bool Tozluk::confirmLeave()
{
    if (!isEditing())
        return true;
    if (prompter().yesNoCancel(QString::fromUtf8(kMsgCikmadan)) != Answer::Yes)
        return false;
    m_new = m_dirty = false;
    return true;
}

bool Tozluk::showPerson(int pid)
{
    if (!confirmLeave())
        return false;
    showLoaded(saver().load(pid));
    m_new = m_dirty = false;
    m_ratesWarned = false;
    hideCodeEdit();
    m_fields->forgetTyped();
    fillEditors();
    return true;
}

void Tozluk::move(Move where)
{
    if (m_pids.isEmpty())
        loadCardOrder();
    if (m_pids.isEmpty())
        return;
    int at = m_pids.indexOf(m_row.pid());
    switch (where) {
    case Move::First: at = 0; break;
    case Move::Previous: at = std::max(0, at - 1); break;
    case Move::Next: at = std::min<int>(m_pids.size() - 1, at + 1); break;
    case Move::Last: at = m_pids.size() - 1; break;
    }
    showPerson(m_pids[at]);
}

void Tozluk::newPerson()
{
    m_tabs->setCurrentIndex(0);
    if (!confirmLeave())
        return;
    m_row = saver().newRow(false);
    m_new = true;
    m_ratesWarned = false;
    m_dirty = false;
    m_codeEdit->hide();
    m_fixCode->show(); // the automatic code may be typed over
    m_fields->forgetTyped();
    fillEditors();
}

SaveResult Tozluk::save()
{
    // The card of a person another copy deleted is refused naming him (the saver reads it again
    // inside its write).
    if (!m_new && m_row.pid() > 0 && m_db.isOpen() && !RowStore(m_db, pers::table).load(m_row.pid())) {
        prompter().warning(personGoneMessage(m_loaded.pkod(), m_loaded.text(QStringLiteral("adi")) + u' ' + m_loaded.text(QStringLiteral("soyadi"))));
        return SaveResult::Refused;
    }
    if (!m_record->mayWrite())
        return SaveResult::Refused;
    // An amount or a date typed in a form that cannot be read is refused before anything is
    // computed or written; the box keeps what was typed.
    if (const QString wrong = m_fields->invalidEntry(); !wrong.isEmpty()) {
        prompter().warning(wrong);
        return SaveResult::Refused;
    }
    PersonnelSaver s = saver();
    s.fieldCaption = [this](const QString& column) { return m_fields->caption(column); };
    const QString lawBefore = m_row.text(pers::kanunNo);
    const SaveResult r = s.save(m_row, m_new, m_dirty, options(), m_new ? nullptr : &m_loaded);
    if (r != SaveResult::Saved && m_row.text(pers::kanunNo) != lawBefore)
        m_dirty = true; // the law number the question changed waits for the next "Sakla"
    if (r == SaveResult::Saved) {
        // The card shows the person as the file now holds it, another instance's changes included.
        if (m_row.pid() > 0)
            showLoaded(s.load(m_row.pid()));
        m_new = m_dirty = false;
        hideCodeEdit();
        loadCardOrder();
        rebuildList();
        highlightInList();
    }
    fillEditors(); // the rules may have changed values (document type, wages, number)
    return r;
}

bool Tozluk::deletePerson()
{
    const int pid = m_row.pid();
    if (pid <= 0 || !saver().remove(pid))
        return false;
    const int at = m_pids.indexOf(pid);
    loadCardOrder();
    rebuildList();
    m_new = m_dirty = false;
    showLoaded(m_pids.isEmpty() ? PersonRow{} : saver().load(m_pids[std::clamp<int>(at, 0, m_pids.size() - 1)]));
    m_fields->forgetTyped();
    fillEditors();
    highlightInList();
    return true;
}

void Tozluk::cancelEdit()
{
    const int pid = m_row.pid();
    m_new = m_dirty = false;
    showLoaded(pid > 0 ? saver().load(pid) : (m_pids.isEmpty() ? PersonRow{} : saver().load(m_pids.first())));
    hideCodeEdit();
    m_fields->forgetTyped();
    fillEditors();
    highlightInList();
}

// ---- children ----

void Tozluk::reloadChildren()
{
    m_childrenTab->showChildren(m_row.pkod().isEmpty() || m_row.pid() <= 0 ? std::vector<ChildRow>{}
                                                                            : ChildrenStore(m_db).childrenOf(m_row.pkod()));
}

void Tozluk::addChild()
{
    if (m_row.pid() <= 0) {
        prompter().info(QString::fromUtf8(kMsgPersonelOnceKayit));
        return;
    }
    m_childDialog->startNew();
    m_childDialog->show();
}

void Tozluk::changeChild()
{
    if (m_row.pid() <= 0) {
        prompter().info(QString::fromUtf8(kMsgPersonelOnceKayit));
        return;
    }
    const auto kids = ChildrenStore(m_db).childrenOf(m_row.pkod());
    const int r = m_childrenTab->chosen(int(kids.size()));
    if (r < 0)
        return;
    m_childDialog->startNew();
    m_childDialog->fill(kids[r]);
    m_childDialog->show();
}

void Tozluk::removeChild()
{
    const auto kids = ChildrenStore(m_db).childrenOf(m_row.pkod());
    const int r = m_childrenTab->chosen(int(kids.size()));
    if (r >= 0) {
        const ChildRow& c = kids[r];
        const QString nl = QStringLiteral("\n\r");
        if (prompter().yesNoCancel(QLatin1Char('"') + c.cocuk_adi + QStringLiteral("\" isimli çocuğun kaydı silinecektir!") + nl
                                   + QStringLiteral("Bu kayda tekrar ulaşmanız mümkün olmayacaktır") + nl
                                   + QStringLiteral("Devam edilsinmi?"))
            == Answer::Yes)
            ChildrenStore(m_db).deleteChild(c.aileid);
    }
    recountChildren();
}

void Tozluk::recountChildren()
{
    if (m_row.pid() <= 0)
        return;
    const WorkingPeriod month = session().period().isValid() ? session().period() : WorkingPeriod::fromDate(QDate::currentDate());
    // The attendance period day of the working settings, as the payroll run counts.
    const ChildCounts c =
        ChildrenStore(m_db).recountPerson(m_row.pkod(), month, shell::workingSettings().periodStartDay().value_or(0));
    m_row.set(QStringLiteral("cocuksayisi"), c.children > 0 ? QVariant(c.children) : QVariant());
    m_row.set(QStringLiteral("cocuk3_adi"), c.underSix > 0 ? QVariant(QString::number(c.underSix)) : QVariant());
    m_row.set(QStringLiteral("bosint1"), c.educationAid > 0 ? QVariant(c.educationAid) : QVariant());
    fillEditors();
}

// ---- wages and incentives ----

void Tozluk::netExit()
{
    // Only a net-wage person with a net and no gross yet has a gross to derive.
    if (!isEditing() || m_row.number(pers::brut) >= 1 || !isNetWage(m_row) || m_row.number(pers::net) <= 0)
        return;
    if (!m_loader)
        return;
    const rates::MonthParams month = m_loader();
    if (!month.ok()) {
        // Without the month's rates nothing is derived; the message is shown once per person.
        if (!m_ratesWarned)
            prompter().warning(month.failure().message());
        m_ratesWarned = true;
        return;
    }
    const PayrollParams* params = &month.params();
    const auto gross = netExitGross(m_row, *params);
    if (!gross)
        return;
    const QString question = wageLevelQuestion(wageLevel(*gross, *params));
    if (!question.isEmpty() && prompter().yesNoCancel(question) != Answer::Yes)
        return;
    m_row.set(pers::brut, *gross);
    fillEditors();
}

void Tozluk::incentiveStartExit()
{
    const QString typed = m_row.text(QStringLiteral("tesvik_basla_yilay"));
    if (const auto refusal = checkIncentiveStart(typed)) {
        // The rule's own text, with the box it refers to and what became of the month typed.
        prompter().info(QStringLiteral("\"%1\" alanına girilen \"%2\": %3\n\rAlan boşaltıldı.")
                            .arg(m_fields->caption(QStringLiteral("tesvik_basla_yilay")), typed, *refusal));
        m_row.clear(QStringLiteral("tesvik_basla_yilay"));
        m_dirty = true;
    }
    incentiveEndRecompute();
}

void Tozluk::incentiveEndRecompute()
{
    const QString end = incentiveEndMonth(m_row.text(QStringLiteral("tesvik_basla_yilay")),
                                          m_row.number(QStringLiteral("tesvik_toplam_ay")));
    if (end != m_row.text(QStringLiteral("tesvik_bitis_yilay"))) {
        m_row.set(QStringLiteral("tesvik_bitis_yilay"), end.isEmpty() ? QVariant() : QVariant(end));
        m_dirty = true;
    }
    fillEditors();
}

void Tozluk::incentiveLawExit()
{
    if (!incentiveLawAllowed(m_row.text(QStringLiteral("tesvik_kanun")), m_row.date(QStringLiteral("giris_tarihi")))) {
        prompter().info(QString::fromUtf8(kMsgTesvik2018));
        m_row.clear(QStringLiteral("tesvik_kanun"));
        fillEditors();
    }
}

// ---- copies ----

void Tozluk::startCopy(const PersonRow& source)
{
    m_row = copiedPerson(source, saver().newRow(false));
    m_new = true;
    m_dirty = false;
    m_ratesWarned = false;
    m_codeEdit->hide();
    m_fixCode->show(); // the automatic code may be typed over, as for any new person
    m_fields->forgetTyped();
    fillEditors();
    prompter().info(QString::fromUtf8(copymsg::Completed));
}

void Tozluk::copyRecord()
{
    m_tabs->setCurrentIndex(0);
    if (isEditing()) {
        prompter().info(QString::fromUtf8(copymsg::FinishFirst));
        return;
    }
    if (m_row.pid() <= 0)
        return;
    startCopy(m_row);
}

void Tozluk::holdForOtherCompany()
{
    m_tabs->setCurrentIndex(1);
    if (isEditing() || m_row.pid() <= 0)
        return;
    HeldPerson::hold(m_row);
}

void Tozluk::addHeldRecord()
{
    m_tabs->setCurrentIndex(1);
    const auto held = HeldPerson::held();
    if (!held)
        return;
    if (isEditing()) {
        prompter().info(QString::fromUtf8(copymsg::FinishFirst));
        return;
    }
    startCopy(*held);
    HeldPerson::drop();
}

// ---- photo ----

void Tozluk::loadPhoto()
{
    // Only a person on the card (saved or being entered) can take a photo.
    if (m_row.pid() <= 0 && !m_new)
        return;
    const QString path = choosePicture ? choosePicture() : QString();
    if (path.isEmpty())
        return;
    QString refusal;
    const auto bytes = readPictureFile(path, kPhotoLimitBytes, &refusal);
    if (!bytes) {
        prompter().info(refusal);
        return;
    }
    m_row.set(QStringLiteral("foto"), *bytes);
    m_dirty = true;
    fillEditors();
}

void Tozluk::clearPhoto()
{
    if (m_row.pid() <= 0 && !m_new)
        return;
    m_row.clear(QStringLiteral("foto"));
    m_dirty = true;
    fillEditors();
}

} // namespace velmora
