/*
 * Enters one current-account movement by hand or corrects a stored one. The text of the locked
 * "Kayıt" edit tells the two apart: Yeni empties it, showMovement and a successful Sakla put the
 * stored number there, and Sakla passes it on, with 0 for empty. The person comes from the picker,
 * from setPerson or from a typed code; workplace and department have no control of their own and
 * travel in two fields beside the code. EditedRecord stands between the window and the stored
 * movement and is asked before a save.
 */
#include "accounts/TcarihareketF.h"

#include "common/checked_entry.h"
#include "common/date_box.h"
#include <QHash>

#include "accounts/kinds.h"
#include "common/amount_text.h"
#include "common/amount_edit.h"
#include "common/edited_record.h"
#include "common/session.h"
#include "common/widget_helpers.h"
#include "personnel/TozlukraporF.h"
#include "personnel/picker.h"
#include "shell/windows.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace velmora::accounts {

TcarihareketF::TcarihareketF(QSqlDatabase db, QWidget* parent) : QWidget(parent), m_db(std::move(db))
{
    setObjectName(QStringLiteral("carihareketF"));
    setWindowTitle(QStringLiteral("Velmora - Cari Hareket ve Ödeme"));
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("Cari Hareket ve Ödeme"), this);
    title->setObjectName(QStringLiteral("TitleLabel"));
    title->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 14pt;"));
    layout->addWidget(title);
    auto* form = new QFormLayout;
    auto edit = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    m_bid = edit("kayitEdit");
    // Disabled for the user but still read by Sakla as the key of the movement.
    m_bid->setEnabled(false);
    m_code = edit("kisinoedit");
    // A line edit has no double-click signal; eventFilter catches the event and opens the person
    // list.
    m_code->installEventFilter(this);
    auto* pick = namedButton(QStringLiteral("CARİ GETİR"), QStringLiteral("JvXPButton1"), this);
    auto* codeRow = new QHBoxLayout;
    codeRow->addWidget(m_code, 1);
    codeRow->addWidget(pick);
    m_name = edit("AdiSoyadiEdit");
    m_name->setReadOnly(true);
    m_date = new DateBox(QDate::currentDate(), this);
    m_date->setObjectName(QStringLiteral("DateTimePicker1"));
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    m_description = edit("AciklamaEdit");
    // The field holds 50 characters: a longer text is refused by the caption, never cut.
    markTextEntry(m_description, QStringLiteral("Açıklama"), 50);
    // Editable, so a stored kind outside the built-in list can still be shown and saved.
    m_kind = new QComboBox(this);
    m_kind->setObjectName(QStringLiteral("ComboBox1"));
    m_kind->setEditable(true);
    // This window keeps its own built-in kinds; the kinds list does not refill it.
    m_kind->addItems(KindList::builtIn());
    m_month = new QComboBox(this);
    m_month->setObjectName(QStringLiteral("ComboBox2"));
    m_debit = new AmountEdit(this, QStringLiteral("Borç"));
    m_debit->setObjectName(QStringLiteral("borcTutariEdit"));
    m_debit->setFormatOnFocus(true);
    m_credit = new AmountEdit(this, QStringLiteral("Alacak"));
    m_credit->setObjectName(QStringLiteral("alacakTutariEdit"));
    m_credit->setFormatOnFocus(true);
    m_currency = new QComboBox(this);
    m_currency->setObjectName(QStringLiteral("dovizBox"));
    m_currency->addItems({QStringLiteral("TL"), QStringLiteral("USD"), QStringLiteral("EURO")});
    form->addRow(QStringLiteral("Kayıt"), m_bid);
    form->addRow(QStringLiteral("Kodu"), codeRow);
    form->addRow(QStringLiteral("Adı Soyadı"), m_name);
    form->addRow(QStringLiteral("Tarihi"), m_date);
    form->addRow(QStringLiteral("Açıklama"), m_description);
    form->addRow(QStringLiteral("Türü"), m_kind);
    form->addRow(QStringLiteral("Yılı/Ayı"), m_month);
    form->addRow(QStringLiteral("Borç"), m_debit);
    form->addRow(QStringLiteral("Alacak"), m_credit);
    form->addRow(QStringLiteral("Para Birimi"), m_currency);
    layout->addLayout(form);
    layout->addStretch();
    auto* buttons = new QHBoxLayout;
    auto* save = namedButton(QStringLiteral("Sakla"), QStringLiteral("KaydetBut"), this);
    auto* fresh = namedButton(QStringLiteral("Yeni Hareket"), QStringLiteral("YeniButton"), this);
    auto* close = namedButton(QStringLiteral("KAPAT"), QStringLiteral("kapatBut"), this);
    buttons->addWidget(save);
    buttons->addWidget(fresh);
    buttons->addStretch();
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(save, &QPushButton::clicked, this, [this] { Sakla(); });
    connect(fresh, &QPushButton::clicked, this, &TcarihareketF::Yeni);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(pick, &QPushButton::clicked, this, &TcarihareketF::pickPerson);
    // textEdited fires for typing but not for setText, so setPerson and showMovement can fill the
    // code without codeTyped replacing the name, workplace and department they set.
    connect(m_code, &QLineEdit::textEdited, this, &TcarihareketF::codeTyped);
    connect(&session(), &Session::yearChanged, this, &TcarihareketF::fillMonths);
    // The record gets three callbacks: one gives its key from "Kayıt", one loads the movement with
    // a given key and shows it, and one empties the window. The second reads the database again,
    // and a movement no longer stored leaves the controls unchanged.
    m_record = new EditedRecord(this, m_db,
                              {cari::table, QStringLiteral("KaydetBut"),
                               [this] { return QVariant(m_bid->text()); },
                               [this](const QVariant& key) {
                                   if (const auto stored = AccountStore(m_db).load(key.toLongLong()))
                                       showMovement(*stored);
                               },
                               [this] { forget(); }});
    // Turns a database field into the control that shows it, so that a message can name the field
    // by its caption. A new control that saves a field belongs in this map too; without it the
    // lookup gives a null control.
    m_record->setCaptions([this](const QString& field) {
        const QHash<QString, QWidget*> edits{{cari::code, m_code},         {cari::name, m_name},
                                             {cari::date, m_date},         {cari::description, m_description},
                                             {cari::kind, m_kind},         {cari::month, m_month},
                                             {cari::debit, m_debit},       {cari::credit, m_credit},
                                             {cari::currency, m_currency}};
        return EditedRecord::captionOf(edits.value(field));
    });
    if (session().workingYear() > 0)
        fillMonths(session().workingYear());
    resize(480, 420);
}

void TcarihareketF::fillMonths(int year)
{
    // Refilling selects January again, whatever month was chosen before.
    m_month->clear();
    for (int m = 1; m <= 12; ++m)
        m_month->addItem(WorkingPeriod(year, m).text());
    m_month->setCurrentIndex(0);
}

// Code, name, kind, month and currency stay, so several movements of one person can be entered in
// a row. Clearing "Kayıt" is what separates the next Sakla from a correction of the movement shown
// before.
void TcarihareketF::Yeni()
{
    m_date->setDate(QDate::currentDate());
    m_debit->clear();
    m_credit->clear();
    m_description->clear();
    m_bid->clear();
}

// Goes further than Yeni: the person goes too, along with the hidden workplace and department,
// which would otherwise be saved with the next movement.
void TcarihareketF::forget()
{
    Yeni();
    m_code->clear();
    m_name->clear();
    m_workplace.clear();
    m_department.clear();
}

void TcarihareketF::setPerson(const PersonPick& p)
{
    m_code->setText(p.code);
    m_name->setText(p.name);
    m_workplace = p.workplace;
    m_department = p.department;
}

// Runs on each keystroke. Typing 123 looks up 1, 12 and 123 in turn, and a code without a person
// empties the name and the hidden fields, so a half-typed code does not keep the data of another
// person.
void TcarihareketF::codeTyped(const QString& code)
{
    // The name and the carry-over follow the code typed, never the person picked last.
    if (const auto p = ManualMovements(m_db).person(code)) {
        m_name->setText(p->name);
        m_workplace = p->workplace;
        m_department = p->department;
    } else {
        m_name->clear();
        m_workplace.clear();
        m_department.clear();
    }
}

void TcarihareketF::showMovement(const Row& r)
{
    m_bid->setText(QString::number(r.integer(cari::bid)));
    m_code->setText(r.text(cari::code));
    m_name->setText(r.text(cari::name));
    if (r.date(cari::date).isValid())
        m_date->setDate(r.date(cari::date));
    m_description->setText(r.text(cari::description));
    m_kind->setCurrentText(r.text(cari::kind));
    m_month->setCurrentText(r.text(cari::month));
    // An amount below a kuruş shows as an empty edit.
    m_debit->setAmount(r.number(cari::debit) >= 0.01 ? r.number(cari::debit) : 0);
    // The limit is inclusive: 0.01 shows, 0.004 becomes 0.
    m_credit->setAmount(r.number(cari::credit) >= 0.01 ? r.number(cari::credit) : 0);
    m_currency->setCurrentText(r.text(cari::currency));
    m_workplace = r.text(cari::workplace);
    m_department = r.text(cari::department);
    // Comes last, when the controls and the key in "Kayıt" already hold the stored movement.
    m_record->begin();
}

std::optional<qint64> TcarihareketF::Sakla()
{
    // The first failing check ends the save: the record's permission to write, then the two
    // amounts, then the description.
    if (!m_record->mayWrite() || !amountEntriesReadable({m_debit, m_credit}) || !checkedEntriesReadable({m_description}))
        return std::nullopt;
    MovementForm f;
    // Empty text reads as 0, which is what a movement not stored yet passes on.
    f.bid = m_bid->text().toLongLong();
    f.code = m_code->text();
    f.name = m_name->text();
    f.date = QDateTime(m_date->date(), QTime(0, 0));
    f.description = m_description->text();
    f.kind = m_kind->currentText();
    f.month = m_month->currentText();
    f.debitText = m_debit->text();
    f.creditText = m_credit->text();
    f.currency = m_currency->currentText();
    f.workplace = m_workplace;
    f.department = m_department;
    // A correction writes only the fields changed here: another instance's save of the others stays.
    const auto bid = ManualMovements(m_db).save(f, [this](Row& row) { return m_record->othersChangesRefusal(row); });
    if (bid) {
        // Keeping the number here makes a second press of "Sakla" refer to the same movement. The
        // name is then read back, so the edit shows what was stored.
        m_bid->setText(QString::number(*bid));
        if (const auto stored = AccountStore(m_db).load(*bid))
            m_name->setText(stored->text(cari::name));
        emit saved(*bid);
    }
    return bid;
}

// Returns without waiting; the pick arrives later in the callback, which fills in the person,
// brings this window back and hides the list. Until setPersonList has supplied a list window,
// nothing happens.
void TcarihareketF::pickPerson()
{
    if (!m_personList)
        return;
    shell::bringToFront(m_personList);
    m_personList->list().showOrdered(QStringLiteral("adi"));
    m_personList->picker().ask(pickmode::ManualMovement, [this](const QSqlRecord& p) {
        setPerson(PersonPick{p.value(QStringLiteral("pkod")).toString(),
                             p.value(QStringLiteral("adi")).toString() + u' ' + p.value(QStringLiteral("soyadi")).toString(),
                             p.value(QStringLiteral("isyeri")).toString(), p.value(QStringLiteral("calistigi_bolum")).toString()});
        shell::bringToFront(this, shell::Shown::Normal);
        if (m_personList)
            m_personList->hide();
    });
}

bool TcarihareketF::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_code && event->type() == QEvent::MouseButtonDblClick)
        pickPerson();
    // The event is passed on after the list has been asked for, so the edit still handles its own
    // double click.
    return QWidget::eventFilter(watched, event);
}

} // namespace velmora::accounts
