/*
 * Maintains the workplaces of the open company: a form for one row of the table isyeri above a
 * list of all. showRow() loads a row into the form and makes it current in m_bid, where 0 means a
 * new or no workplace. Edits raise a flag in m_record, Sakla() writes them through m_store, and
 * refresh() reads the list again and returns to the current row. Controls are found by column name
 * in m_editors, which ties the form to the fields of WorkplaceStore. The SGK buttons only run
 * hooks that other windows register.
 */
#include "personnel/TisyeriF.h"

#include "common/checked_entry.h"
#include "common/database.h"
#include "common/stored_choice.h"
#include "common/edited_record.h"
#include "common/enter_moves.h"
#include "common/prompter.h"
#include "personnel/definitions_schema.h"
#include "personnel/definitions_window.h"
#include "personnel/personnel_list_grid.h"
#include "shell/hooks.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QTableView>
#include <QVBoxLayout>

namespace velmora {

// The order is shared by position with the button captions and menu texts in buildUi() and with
// m_sgkButtons in showEvent(); a hook added or moved here must be matched in those lists. The list
// is built once, on the first call.
const QStringList& TisyeriF::sgkLoginHooks()
{
    static const QStringList h{shell::hook::WorkplaceEBildirge, shell::hook::WorkplaceEBildirgeV2,
                               shell::hook::WorkplaceNoDebt, shell::hook::WorkplaceEntryExit,
                               shell::hook::WorkplaceNoWorkNotice};
    return h;
}

TisyeriF::TisyeriF(QSqlDatabase db, QWidget* parent) : QWidget(parent), m_store(db), m_db(db)
{
    setObjectName(QStringLiteral("isyeriF"));
    setWindowTitle(QStringLiteral("Velmora - İşyerleri"));
    // Another company or year: the workplace and its edits (its e-declaration logins among
    // them) are forgotten, so they never reach a row of the other file.
    m_record = new EditedRecord(this, m_db,
                              {workplaceTable().name, QStringLiteral("saklaBtn"), [this] { return QVariant(m_bid); },
                               [this](const QVariant& key) { showRow(key.toInt()); },
                               [this] {
                                   // Clears the form and m_bid first, so that refresh() cannot
                                   // look for a bid of the former file. A hidden window only drops
                                   // its list, as showEvent() reads it again.
                                   showRow(0);
                                   if (isVisible())
                                       refresh();
                                   else
                                       m_model->clear();
                               }});
    buildUi();
    // Enter in any edit or box moves to the next control.
    enterMovesOn(this);
    // The editor is looked up when a caption is needed, so fields are named by what stands beside
    // them on the form.
    m_record->setCaptions([this](const QString& field) { return EditedRecord::captionOf(m_editors.value(field)); });
    // The e-declaration passwords are kept enciphered: compared and kept as the window reads them.
    m_record->setReader([this](const QVariant& key) { return m_store.load(key.toInt()); });
}

bool TisyeriF::isEditing() const { return m_record->isEdited(); }

// Each field's control bears the name of its column and is filed under it in m_editors; setValue()
// and editedRow() rely on that match.
void TisyeriF::buildUi()
{
    auto* outer = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("İŞYERLERİ"), this);
    QFont f = title->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 4);
    title->setFont(f);
    outer->addWidget(title);

    // A field of the file's width: a longer text typed is refused by the caption, never cut.
    const auto line = [this](const QString& field, int width = 0, const QString& caption = {}) {
        auto* e = new QLineEdit(this);
        e->setObjectName(field);
        // Without a width no check is set here. Digit fields are made that way, and the caller
        // adds their own check and puts them in m_checkedBoxes.
        if (width > 0) {
            markTextEntry(e, caption, width);
            m_checkedBoxes << e;
        }
        // Only typing emits textEdited, and m_loading additionally keeps showRow()'s filling from
        // counting as an edit.
        connect(e, &QLineEdit::textEdited, this, [this] {
            if (!m_loading)
                m_record->markEdited();
        });
        m_editors.insert(field, e);
        return e;
    };
    const auto combo = [this](const QString& field, const QList<QPair<QString, QString>>& items) {
        auto* c = new QComboBox(this);
        c->setObjectName(field);
        // The item shows one text and carries the stored one as its data, which is what
        // editedRow() reads.
        for (const auto& [shown, stored] : items)
            c->addItem(shown, stored);
        // Adding items selects the first one; -1 undoes that, so no value appears chosen before a
        // row is loaded.
        c->setCurrentIndex(-1);
        // activated comes only from the user's choice, never from setting the index in code, so no
        // loading guard is needed.
        connect(c, &QComboBox::activated, this, [this] { m_record->markEdited(); });
        m_editors.insert(field, c);
        return c;
    };
    const auto same = [](const QStringList& values) {
        QList<QPair<QString, QString>> out;
        for (const QString& v : values)
            out.append({v, v});
        return out;
    };

    auto* top = new QHBoxLayout;
    auto* left = new QFormLayout;
    left->addRow(QStringLiteral("İşyeri Adı"), line(QStringLiteral("anaisyeri"), 20, QStringLiteral("İşyeri Adı")));
    left->addRow(QStringLiteral("İşyeri Türü"), combo(QStringLiteral("altisyeri3"), same(kWorkplaceKinds)));
    // The column kullanici holds the hazard class, as its list title in refresh() also says; the
    // user code of the declarations is eBeyanKullaniciKodu.
    left->addRow(QStringLiteral("Tehlike Derecesi"), combo(QStringLiteral("kullanici"), same(hazardClasses())));
    left->addRow(QStringLiteral("Adresi"), line(QStringLiteral("Adres"), 120, QStringLiteral("Adresi")));
    left->addRow(QStringLiteral("İlçe/İl"), line(QStringLiteral("Adres2"), 120, QStringLiteral("İlçe/İl")));
    auto* addressNo = line(QStringLiteral("Isyeri_Adres_No"));
    markDigitsEntry(addressNo, QStringLiteral("Adres No"), 20);
    // Sakla() refuses to write while a box in this list is unreadable, so a field with a check
    // must be added to it.
    m_checkedBoxes << addressNo;
    left->addRow(QStringLiteral("Adres No"), addressNo);
    left->addRow(QStringLiteral("Mülkiyeti"), combo(QStringLiteral("Mulkiyet_Durumu"), same(kOwnershipKinds)));
    // The five-point incentive's sector of the workplace; "Firma Gibi" follows the company.
    left->addRow(QStringLiteral("İmalat Sektörü"),
                 combo(QStringLiteral("imalat"), {{QStringLiteral("Firma Gibi"), QString()},
                                                  {QStringLiteral("Evet"), QStringLiteral("E")},
                                                  {QStringLiteral("Hayır"), QStringLiteral("H")}}));
    auto* right = new QFormLayout;
    right->addRow(QStringLiteral("İşyeri Şube Kodu"), line(QStringLiteral("MuhIsyeriSubeKodu"), 10, QStringLiteral("İşyeri Şube Kodu")));
    right->addRow(QStringLiteral("Tic. Sic. No"), line(QStringLiteral("Ticaret_Sicil_No"), 10, QStringLiteral("Tic. Sic. No")));
    QList<QPair<QString, QString>> offices;
    // The office's caption is shown, its code is stored.
    for (const auto& o : tradeRegistryOffices())
        offices.append({tradeRegistryCaption(o), o.code});
    right->addRow(QStringLiteral("Tic.Sic.Müd."), combo(QStringLiteral("Ticaret_Sicil_Mudurlugu"), offices));
    right->addRow(QStringLiteral("Nace Kodu"), line(QStringLiteral("NACE_Faaliyet_Kodu"), 20, QStringLiteral("Nace Kodu")));
    right->addRow(QStringLiteral("Kullanıcı"), line(QStringLiteral("eBeyanKullaniciKodu")));
    right->addRow(QStringLiteral("İşy. Kod"), line(QStringLiteral("eBeyanIsyeriKod")));
    // The two passwords are never shown in clear.
    for (const char* secret : {"eBeyanSistemSifresi", "eBeyanIsyeriSifre"}) {
        QLineEdit* e = line(QString::fromLatin1(secret));
        e->setEchoMode(QLineEdit::Password);
        // The QByteArray makes this a comparison of text; two plain C strings would be compared by
        // address.
        right->addRow(QString::fromUtf8(secret == QByteArray("eBeyanSistemSifresi") ? "Sistem Şifresi" : "İşyeri Şifresi"), e);
    }
    top->addLayout(left, 1);
    top->addLayout(right, 1);
    outer->addLayout(top);

    // The registration number parts side by side.
    auto* sgk = new QGroupBox(QStringLiteral("SGK İŞYERİ SİCİL NO"), this);
    auto* sgkGrid = new QGridLayout(sgk);
    // One caption for each entry of sgkParts(), in its order. A line break splits the heading over
    // two lines, and simplified() turns it into a space for the message: "ÜNİTE KODU Yeni".
    const char* captions[] = {"M", "İŞ KOLU KODU", "ÜNİTE KODU\nYeni", "ÜNİTE KODU\nEski", "İŞYERİ SIRA NUMARASI",
                              "İL KODU", "İLÇE KODU", "KONTROL NUMARASI", "ARACI KODU"};
    for (int k = 0; k < sgkParts().size(); ++k) {
        const SgkPart& p = sgkParts()[k];
        QLineEdit* e = line(p.field);
        // A part of the number has its width in the file: a letter or a digit more is refused by
        // the part's name.
        // A full part keeps the focus: a digit typed past its width stays in it, to be refused by
        // the part's name when it is left, never handed to the next part or lost behind the last.
        markDigitsEntry(e, QString::fromUtf8(captions[k]).simplified(), p.width);
        m_checkedBoxes << e;
        // Room for the digits plus a margin: a part of 4 digits gets 16 + 44 = 60 pixels.
        e->setFixedWidth(16 + 11 * p.width);
        sgkGrid->addWidget(new QLabel(QString::fromUtf8(captions[k]), sgk), 0, k);
        sgkGrid->addWidget(e, 1, k);
    }
    outer->addWidget(sgk);

    auto* buttons = new QHBoxLayout;
    // Captures the variable buttons by reference. Once it points to the second layout further
    // down, the same helper fills the second row.
    const auto add = [&](const QString& text, const QString& name) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        buttons->addWidget(b);
        return b;
    };
    connect(add(QStringLiteral("Yeni Ekle"), QStringLiteral("yeniBtn")), &QPushButton::clicked, this, &TisyeriF::YeniEkle);
    connect(add(QStringLiteral("Sakla"), QStringLiteral("saklaBtn")), &QPushButton::clicked, this, &TisyeriF::Sakla);
    connect(add(QStringLiteral("Vazgeç"), QStringLiteral("vazgecBtn")), &QPushButton::clicked, this, &TisyeriF::Vazgec);
    connect(add(QStringLiteral("İşyeri Sil"), QStringLiteral("silBtn")), &QPushButton::clicked, this, &TisyeriF::IsyeriSil);
    buttons->addStretch();
    auto* closeBtn = add(QStringLiteral("Kapat"), QStringLiteral("kapatBtn"));
    connect(closeBtn, &QPushButton::clicked, this, &QWidget::close);
    outer->addLayout(buttons);
    // The SGK buttons on a row of their own: in one row with the others they would not fit a
    // 1280 pixel screen.
    buttons = new QHBoxLayout;
    const char* sgkCaptions[] = {"e Bildirge", "e Bildirge V2", "e Borcu Yok", "e İşe Giriş Çıkış",
                                 "Çalışılmadığına Dair Bildirim"};
    for (int k = 0; k < sgkLoginHooks().size(); ++k) {
        QPushButton* b = add(QString::fromUtf8(sgkCaptions[k]), sgkLoginHooks()[k] + QStringLiteral("Btn"));
        // Copied for the lambda, which outlives the loop; the workplace name, by contrast, is read
        // at the moment of the click.
        const QString hookName = sgkLoginHooks()[k];
        connect(b, &QPushButton::clicked, this, [this, hookName] { shell::Hooks::run(hookName, currentName()); });
        m_sgkButtons << b;
    }
    m_copy = add(QStringLiteral("Personel'lerini Başka Firmaya Kopyala"), QStringLiteral("kopyalaBtn"));
    connect(m_copy, &QPushButton::clicked, this, &TisyeriF::PersonelKopyala);
    buttons->addStretch();
    outer->addLayout(buttons);

    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("bolumgrid"));
    m_model = new QSqlQueryModel(this);
    m_grid->setModel(m_model);
    setupListGrid(m_grid);
    // The menu's delete item takes the same path as the button, question included.
    connect(addRowActions(m_grid).remove, &QAction::triggered, this, &TisyeriF::IsyeriSil);
    // The SGK pages of the current workplace from the grid menu too ("e Bildirge V2" has no item).
    const char* sgkItems[] = {"İşyeri Bazında e Bildirge", nullptr, "İşyeri Bazında e Borcu Yok",
                              "İşyeri Bazında e İşe Giriş Çıkış", "Çalışılmadığına Dair Bildirim"};
    for (int k = 0; k < m_sgkButtons.size(); ++k) {
        if (!sgkItems[k])
            continue;
        auto* item = new QAction(QString::fromUtf8(sgkItems[k]), m_grid);
        // Goes through the button rather than the hook: click() does nothing on a disabled button,
        // so an item is without effect while its hook is not registered.
        connect(item, &QAction::triggered, m_sgkButtons[k], &QPushButton::click);
        m_grid->addAction(item);
    }
    // The bid is taken from column 0 of the clicked row, which the list hides.
    connect(m_grid, &QTableView::clicked, this, [this](const QModelIndex& i) {
        showRow(m_model->index(i.row(), 0).data().toInt());
    });
    outer->addWidget(m_grid, 1);
    resize(1000, 640);
}

void TisyeriF::refresh()
{
    if (!m_db.isOpen())
        return;
    // bid must stay the first column, since the search, the click and the hiding all use column 0.
    // The seven titles follow the order of this SELECT.
    m_model->setQuery(exec(m_db, QStringLiteral("SELECT bid, anaisyeri, sskno, Adres, Adres2, MuhIsyeriSubeKodu, "
                                                "kullanici FROM isyeri ORDER BY bid")));
    const char* titles[] = {"", "İşyeri Adı", "SGK Sicil No", "Adresi", "İlçe/İl", "İşyeri Şube Kodu", "Teh.Der."};
    for (int k = 0; k < 7; ++k)
        m_model->setHeaderData(k, Qt::Horizontal, QString::fromUtf8(titles[k]));
    m_grid->setColumnHidden(0, true);
    // Falls back to the first row when m_bid is not listed. With bids 3, 5 and 9, an m_bid of 5
    // selects row 1, while 0 or a deleted bid selects row 0 and shows workplace 3.
    int row = 0;
    for (int r = 0; r < m_model->rowCount(); ++r)
        if (m_model->index(r, 0).data().toInt() == m_bid)
            row = r;
    if (m_model->rowCount() > 0) {
        m_grid->selectRow(row);
        // selectRow() does not emit clicked, so the form has to be loaded explicitly.
        showRow(m_model->index(row, 0).data().toInt());
    } else
        showRow(0);
}

void TisyeriF::setValue(const QString& field, const QVariant& v)
{
    // A field without a control gives a null pointer, both casts fail and nothing is set.
    QWidget* w = m_editors.value(field);
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(v.toString());
    else if (auto* c = qobject_cast<QComboBox*>(w))
        showStoredChoice(c, v.toString(), v.toString());
}

// Makes the given workplace current and drops whatever was typed. A bid of 0, or one whose row is
// no longer found, empties the form and leaves m_bid at 0, so a later save does not aim at a
// vanished row.
void TisyeriF::showRow(int bid)
{
    const QVariantMap row = bid > 0 ? m_store.load(bid) : QVariantMap();
    m_loading = true;
    m_bid = row.isEmpty() ? 0 : bid;
    for (const QString& f : WorkplaceStore::editedFields())
        setValue(f, row.value(f));
    m_loading = false;
    // Only after the fields and m_bid are in place: the form now equals the loaded row, and
    // begin() starts from that state.
    m_record->markEdited(false);
    m_record->begin();
}

// Collects the form as a row under the column names, with bid 0 for a new workplace. A box without
// a selection has no data and gives an empty text.
QVariantMap TisyeriF::editedRow() const
{
    QVariantMap row;
    row.insert(QStringLiteral("bid"), m_bid);
    for (const QString& f : WorkplaceStore::editedFields()) {
        QWidget* w = m_editors.value(f);
        if (auto* e = qobject_cast<QLineEdit*>(w))
            row.insert(f, e->text());
        else if (auto* c = qobject_cast<QComboBox*>(w))
            row.insert(f, c->currentData().toString());
    }
    return row;
}

// The name as it stands in the box, even when the change has not been saved.
QString TisyeriF::currentName() const
{
    return static_cast<QLineEdit*>(m_editors.value(QStringLiteral("anaisyeri")))->text();
}

void TisyeriF::YeniEkle()
{
    showRow(0);
    // Must follow showRow(), which clears the flag. Being marked as edited from the start, a new
    // workplace passes the first test in Sakla().
    m_record->markEdited();
    m_editors.value(QStringLiteral("anaisyeri"))->setFocus();
}

// Nothing happens without edits; then the entries are checked, then the permission to write. Every
// refusal returns with the typed values still in the form.
void TisyeriF::Sakla()
{
    if (!m_record->isEdited() || !checkedEntriesReadable(m_checkedBoxes) || !m_record->mayWrite())
        return;
    // Only the fields changed here: another instance's save of the others stays.
    QVariantMap row = editedRow();
    // Filled in by the lambda with the number save() returns, where only a value above 0 counts as
    // saved. After a failure m_bid and the edited flag stay as they were.
    int bid = 0;
    if (!m_record->writeKeepingOthersChanges(row, [&](QVariantMap& checked) { return (bid = m_store.save(checked)) > 0; }))
        return;
    // Set before refresh(), so that a newly added workplace is found in the list and stays
    // selected.
    m_bid = bid;
    m_record->markEdited(false);
    refresh();
}

void TisyeriF::Vazgec()
{
    // Reads the stored row again over the edits. While a new workplace is being entered m_bid is
    // 0, so the form is emptied instead.
    showRow(m_bid);
}

void TisyeriF::IsyeriSil()
{
    // A new workplace not yet saved has no row to delete.
    if (m_bid <= 0)
        return;
    if (prompter().yesNo(QString::fromUtf8(kMsgDeleteRow)) != Answer::Yes)
        return;
    m_store.remove(m_bid);
    // The deleted bid is forgotten before refresh(), which then moves on to the first remaining
    // row or an empty form.
    m_bid = 0;
    refresh();
}

void TisyeriF::PersonelKopyala()
{
    // Both "no" and "cancel" end here; the hook receives the name in the box, not the bid.
    if (prompter().yesNoCancel(QString::fromUtf8(kMsgCopyWorkplacePersonnel)) != Answer::Yes)
        return;
    shell::Hooks::run(shell::hook::CopyWorkplacePersonnel, currentName());
}

// Registered hooks are looked up at each showing, so a button wakes at the next showing after its
// hook appears. The list is read again too, which replaces the form's content with the stored row.
void TisyeriF::showEvent(QShowEvent* e)
{
    // The SGK pages and the company copy come with their own windows; until then the buttons rest.
    for (int k = 0; k < m_sgkButtons.size(); ++k)
        m_sgkButtons[k]->setEnabled(shell::Hooks::has(sgkLoginHooks()[k]));
    m_copy->setEnabled(shell::Hooks::has(shell::hook::CopyWorkplacePersonnel));
    refresh();
    QWidget::showEvent(e);
}

} // namespace velmora
