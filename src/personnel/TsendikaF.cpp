/*
 * Edits the unions with their deduction rules and assigns a union to a person. refresh reads both
 * tables into the grids and showUnion puts one union row into the editors, with m_sid as its key;
 * a save goes through m_record to m_store and ends in another refresh. A member is put together in
 * read-only boxes from two sources, the person from the shared personnel list and the rule from a
 * double-clicked union, and UyeKaydet stores the result. m_showing marks filling by code,
 * m_editing marks input not yet saved, and SendikaSil depends on the latter.
 */
#include "personnel/TsendikaF.h"

#include "common/checked_entry.h"
#include "common/amount_text.h"
#include "common/stored_choice.h"
#include "common/enter_moves.h"
#include "common/widget_helpers.h"

#include "common/database.h"
#include "common/edited_record.h"
#include "common/list_search.h"
#include "common/number_text.h"
#include "common/prompter.h"
#include "personnel/TozlukraporF.h"
#include "personnel/definitions_schema.h"
#include "personnel/personnel_list_grid.h"
#include "personnel/union_reports.h"
#include "shell/TyardimF.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <QVBoxLayout>

namespace velmora {

namespace {

// Field name and grid title, in query order. refresh passes the row counts 8 and 10 as plain
// numbers, so a row added to either table needs its count changed there too. Some names differ
// between the two: kesinti_orani for a union is kesinti_oran for a member.
const char* const kUnionColumns[][2] = {
    {"sendika_kodu", "S.Kodu"},         {"sendika_adi", "Sendika Adı"},      {"kesinti_tutari", "Kesinti Tutarı"},
    {"kesinti_orani", "Kesinti Oranı"}, {"kesinti_saat", "Kesinti Saat"},    {"kesinti_cal_saati", "Günlük Ç. Saati"},
    {"kesinti_sekli", "Kesinti Şekli"}, {"vergi_muaf", "Vergi Muaf"}};
const char* const kMemberColumns[][2] = {
    {"sadi", "Adı"},           {"ssoyadi", "Soyadı"},           {"sendika_kodu", "Sendika Kodu"},
    {"skesinti_sekli", "Kesinti Şekli"}, {"sendika_adi", "Sendika Adı"}, {"kesinti_tutari", "Kesinti Tutarı"},
    {"kesinti_oran", "Kesinti Oran"},    {"kesinti_saat", "Kesinti Saat"}, {"kesinti_yap_saat", "Çalışma Saati"},
    {"vergi_muaf", "Vergi Muaf"}};
// The member boxes: object name, caption, and the union field whose value a union pick copies.
const char* const kMemberBoxes[][3] = {
    {"koduEdit", "Kodu", ""},
    {"adiEdit", "Adı", ""},
    {"soyadiEdit", "Soyadı", ""},
    {"sendikakoduEdit", "Sendika Kodu", "sendika_kodu"},
    {"sendikaadiEdit", "Sendika Adı", "sendika_adi"},
    {"kesintioraniEdit", "Kesinti Oranı", "kesinti_orani"},
    {"kesintitutariEdit", "Kesinti Tutarı", "kesinti_tutari"},
    {"kesintisaatEdit", "Kesinti Saat", "kesinti_saat"},
    {"gunlukcalsaatEdit", "Günlük Çalışma Saati", "kesinti_cal_saati"},
    {"kessekliEdit", "Kesinti Şekli", "kesinti_sekli"},
    {"vergimuafiyetiEdit", "Vergi Muafiyeti Var", "vergi_muaf"}};

// Tells which union fields are shown and read as numbers: kesinti_saat is one, kesinti_sekli is a
// choice kept as text, and vergi_muaf lacks the prefix.
bool isUnionAmount(const QString& field)
{
    return field.startsWith(QLatin1String("kesinti_")) && field != QLatin1String("kesinti_sekli");
}

// The array's length is lost in the pointer, so n must not exceed its number of rows.
QString columnsOf(const char* const (*cols)[2], int n)
{
    QStringList out;
    for (int k = 0; k < n; ++k)
        out << QString::fromLatin1(cols[k][0]);
    return out.join(QStringLiteral(", "));
}

} // namespace

TsendikaF::TsendikaF(QSqlDatabase db, TozlukraporF* personnelList, QWidget* parent)
    : QWidget(parent), m_store(db), m_db(db), m_personnel(personnelList)
{
    setObjectName(QStringLiteral("sendikaF"));
    setWindowTitle(QStringLiteral("Velmora - Sendika İşlemleri"));
    buildUi();
    // The key is read through a lambda, so the record sees m_sid as it is at each call. The last
    // callback empties the window, with showUnion(-1) setting m_sid back to 0. A hidden window is
    // not refilled, since showEvent refreshes it anyway.
    m_record = new EditedRecord(this, m_db,
                                {unionTable().name, QStringLiteral("sendikaKaydetBtn"), [this] { return QVariant(m_sid); },
                                 [this](const QVariant& key) { openUnion(key.toInt()); },
                                 [this] {
                                     clearMemberBoxes();
                                     m_unions->clear();
                                     m_members->clear();
                                     showUnion(-1);
                                     if (isVisible())
                                         refresh();
                                 }});
    m_record->setCaptions([this](const QString& field) { return EditedRecord::captionOf(m_unionEditors.value(field)); });
}

// refresh comes first, so a union stored since the last read can be found; if sid is not among the
// rows, the row that refresh showed stays. setCurrentIndex emits no clicked signal, so the editors
// have to be filled by an explicit showUnion. Column 1 is used because column 0, the sid, is
// hidden.
void TsendikaF::openUnion(int sid)
{
    refresh();
    for (int r = 0; r < m_unions->rowCount(); ++r)
        if (m_unions->record(r).value(QStringLiteral("sid")).toInt() == sid) {
            m_unionGrid->setCurrentIndex(m_unions->index(r, 1));
            showUnion(r);
        }
}

void TsendikaF::buildUi()
{
    auto* outer = new QHBoxLayout(this);

    // The shared personnel list, by full name only.
    m_people = new QTableView(this);
    m_people->setObjectName(QStringLiteral("ozlukizle"));
    // This grid is a second view of the list that the personnel window owns, so the current row is
    // shared between them.
    bindFullNameGrid(m_personnel->list(), m_people);
    m_people->setMaximumWidth(240);
    enterMovesInGrid(m_people);
    m_people->installEventFilter(this);
    // A double click starts the member afresh: the copied union rule is cleared too, whereas a
    // mere change of row keeps it.
    connect(m_people, &QTableView::doubleClicked, this, [this] {
        clearMemberBoxes();
        fillPerson(m_personnel->list().currentRecord());
    });
    // The member being prepared is the person highlighted: a click or a key that moves the
    // list (Down, Enter, a letter) puts that person into the member boxes, so "Kaydet" never
    // stores the union of one person under another's code. The union chosen stays.
    m_personnel->list().onPicked(m_people, [this](int row) { fillPerson(m_personnel->list().record(row)); });
    outer->addWidget(m_people);
    // Enter in the window's boxes moves to the next control.
    enterMovesOn(this);

    auto* right = new QVBoxLayout;
    outer->addLayout(right, 1);

    // Unions.
    auto* unionBox = new QGroupBox(QStringLiteral("SENDİKA LİSTESİ"), this);
    auto* ub = new QVBoxLayout(unionBox);
    auto* edits = new QGridLayout;
    const char* const unionEdits[][2] = {{"sendika_kodu", "Sendika Kodu"},       {"sendika_adi", "Sendika Adı"},
                                         {"kesinti_tutari", "Kesinti Tutarı"},   {"kesinti_orani", "Kesinti Oranı"},
                                         {"kesinti_saat", "Kesinti Saat"},       {"kesinti_cal_saati", "Günlük Çalışma Saati"}};
    int i = 0;
    for (const auto& e : unionEdits) {
        auto* edit = new QLineEdit(unionBox);
        edit->setObjectName(QString::fromLatin1(e[0]));
        m_unionEditors.insert(QString::fromLatin1(e[0]), edit);
        // For the text fields, QByteArray makes the name test compare characters; two plain char
        // pointers would compare addresses.
        if (isUnionAmount(edit->objectName()))
            markAmountEntry(edit, QString::fromUtf8(e[1]), unsignedRule()); // a due is never below 0
        else // the code and the name hold 30 and 50 characters: a longer text is refused, never cut
            markTextEntry(edit, QString::fromUtf8(e[1]), e[0] == QByteArray("sendika_adi") ? 50 : 30);
        // textEdited is raised by typing but not by setText, so filling the editors from a row
        // does not mark them as edited.
        connect(edit, &QLineEdit::textEdited, this, [this] { m_editing = true; });
        // Four label and editor pairs go on a row: i = 5 gives row 1, columns 2 and 3. The six
        // editors end there, which is why the two combo boxes below are placed by hand in row 1
        // from column 4.
        edits->addWidget(new QLabel(QString::fromUtf8(e[1]), unionBox), i / 4, (i % 4) * 2);
        edits->addWidget(edit, i / 4, (i % 4) * 2 + 1);
        ++i;
    }
    auto* form = new QComboBox(unionBox);
    form->setObjectName(QStringLiteral("kesinti_sekli"));
    form->addItems({kDueAmount, kDueRate, kDueHours});
    auto* exempt = new QComboBox(unionBox);
    exempt->setObjectName(QStringLiteral("vergi_muaf"));
    exempt->addItems({QStringLiteral("E"), QStringLiteral("H")});
    m_unionEditors.insert(QStringLiteral("kesinti_sekli"), form);
    m_unionEditors.insert(QStringLiteral("vergi_muaf"), exempt);
    // Unlike textEdited, currentIndexChanged also fires when code sets the index, so m_showing has
    // to filter out the changes made by showUnion. The connection is made after addItems, which
    // already changes the index of an empty box.
    for (QComboBox* box : {form, exempt})
        connect(box, &QComboBox::currentIndexChanged, this, [this] {
            if (!m_showing)
                m_editing = true;
        });
    edits->addWidget(new QLabel(QStringLiteral("Kesinti Şekli"), unionBox), 1, 4);
    edits->addWidget(form, 1, 5);
    edits->addWidget(new QLabel(QStringLiteral("Vergi Muafiyeti Var"), unionBox), 1, 6);
    edits->addWidget(exempt, 1, 7);
    ub->addLayout(edits);
    auto* ubuttons = new QHBoxLayout;
    auto* uNew = namedButton(QStringLiteral("Yeni Ekle"), QStringLiteral("sendikaYeniBtn"), unionBox);
    auto* uSave = namedButton(QStringLiteral("Kaydet"), QStringLiteral("sendikaKaydetBtn"), unionBox);
    auto* uPrint = namedButton(QStringLiteral("Yazdır"), QStringLiteral("sendikaYazdirBtn"), unionBox);
    auto* uDelete = namedButton(QStringLiteral("Sil / Vazgeç"), QStringLiteral("sendikaSilBtn"), unionBox);
    auto* helpBtn = namedButton(QStringLiteral("Yardım"), QStringLiteral("yardimBtn"), unionBox);
    auto* closeBtn = namedButton(QStringLiteral("Kapat"), QStringLiteral("kapatBtn"), unionBox);
    connect(uPrint, &QPushButton::clicked, this, [this] { printUnionList(m_db, this); });
    for (auto* b : {uNew, uSave, uPrint, uDelete})
        ubuttons->addWidget(b);
    ubuttons->addStretch();
    ubuttons->addWidget(helpBtn);
    ubuttons->addWidget(closeBtn);
    ub->addLayout(ubuttons);
    connect(uNew, &QPushButton::clicked, this, &TsendikaF::SendikaYeni);
    connect(uSave, &QPushButton::clicked, this, &TsendikaF::SendikaKaydet);
    connect(uDelete, &QPushButton::clicked, this, &TsendikaF::SendikaSil);
    connect(helpBtn, &QPushButton::clicked, this, [] { showHelpFile(QStringLiteral("ysendika")); });
    connect(closeBtn, &QPushButton::clicked, this, &QWidget::close);
    m_unionGrid = new QTableView(unionBox);
    m_unionGrid->setObjectName(QStringLiteral("JvDBGrid2"));
    m_unions = new QSqlQueryModel(this);
    m_unionGrid->setModel(m_unions);
    setupListGrid(m_unionGrid);
    enterMovesInGrid(m_unionGrid);
    connect(m_unionGrid, &QTableView::clicked, this, [this](const QModelIndex& ix) { showUnion(ix.row()); });
    connect(m_unionGrid, &QTableView::doubleClicked, this, &TsendikaF::copyUnionRule);
    ub->addWidget(m_unionGrid, 1);
    right->addWidget(unionBox, 1);

    // Members.
    auto* memberBox = new QGroupBox(QStringLiteral("SENDİKA ÜYESİ PERSONEL LİSTESİ  VE ÜYE OLUNAN SENDİKALAR"), this);
    auto* mb = new QVBoxLayout(memberBox);
    auto* boxes = new QGridLayout;
    i = 0;
    for (const auto& b : kMemberBoxes) {
        auto* e = new QLineEdit(memberBox);
        e->setObjectName(QString::fromLatin1(b[0]));
        e->setReadOnly(true);
        m_memberBoxes.insert(QString::fromLatin1(b[0]), e);
        boxes->addWidget(new QLabel(QString::fromUtf8(b[1]), memberBox), i / 4, (i % 4) * 2);
        boxes->addWidget(e, i / 4, (i % 4) * 2 + 1);
        ++i;
    }
    mb->addLayout(boxes);
    auto* mbuttons = new QHBoxLayout;
    auto* mNew = namedButton(QStringLiteral("Yeni Ekle"), QStringLiteral("uyeYeniBtn"), memberBox);
    auto* mSave = namedButton(QStringLiteral("Kaydet"), QStringLiteral("uyeKaydetBtn"), memberBox);
    auto* mPrint = namedButton(QStringLiteral("Yazdır"), QStringLiteral("uyeYazdirBtn"), memberBox);
    connect(mPrint, &QPushButton::clicked, this, [this] { printUnionMembers(m_db, this); });
    for (auto* b : {mNew, mSave, mPrint})
        mbuttons->addWidget(b);
    mbuttons->addStretch();
    mb->addLayout(mbuttons);
    connect(mNew, &QPushButton::clicked, this, &TsendikaF::UyeYeni);
    connect(mSave, &QPushButton::clicked, this, &TsendikaF::UyeKaydet);
    m_memberGrid = new QTableView(memberBox);
    m_memberGrid->setObjectName(QStringLiteral("DBGrid1"));
    m_members = new QSqlQueryModel(this);
    m_memberGrid->setModel(m_members);
    setupListGrid(m_memberGrid);
    enterMovesInGrid(m_memberGrid);
    const RowActions memberActions = addRowActions(m_memberGrid);
    connect(memberActions.remove, &QAction::triggered, this, &TsendikaF::UyeSil);
    connect(memberActions.fix, &QAction::triggered, this, &TsendikaF::UyeYeni);
    mb->addWidget(m_memberGrid, 1);
    right->addWidget(memberBox, 1);
}

// The titles are set after the query, because setHeaderData refuses a column the model does not
// have. They start at k + 1, as column 0 holds the key, which is hidden again after each reset.
// The method ends in showUnion, so the union editors are reloaded and unsaved input in them is
// replaced.
void TsendikaF::refresh()
{
    if (!m_db.isOpen())
        return;
    m_unions->setQuery(exec(m_db, QStringLiteral("SELECT sid, %1 FROM sendika ORDER BY sid").arg(columnsOf(kUnionColumns, 8))));
    for (int k = 0; k < 8; ++k)
        m_unions->setHeaderData(k + 1, Qt::Horizontal, QString::fromUtf8(kUnionColumns[k][1]));
    m_unionGrid->setColumnHidden(0, true);
    m_members->setQuery(
        exec(m_db, QStringLiteral("SELECT ssid, %1 FROM sendikalilar ORDER BY ssid").arg(columnsOf(kMemberColumns, 10))));
    for (int k = 0; k < 10; ++k)
        m_members->setHeaderData(k + 1, Qt::Horizontal, QString::fromUtf8(kMemberColumns[k][1]));
    m_memberGrid->setColumnHidden(0, true);
    // What the file held for each member row shown: a member's save writes only what changed here.
    m_store.rememberMembers(m_loadedMembers);
    // With no current row the first one is shown; in an empty table showUnion finds no row 0 and
    // blanks the editors.
    showUnion(m_unionGrid->currentIndex().isValid() ? m_unionGrid->currentIndex().row() : 0);
}

// A row outside the model, such as -1, gives an empty record: the line editors go blank and m_sid
// becomes 0, meaning no stored union. begin() comes last, when the key and the editors already
// belong to the new row.
void TsendikaF::showUnion(int row)
{
    const QSqlRecord r = (row >= 0 && row < m_unions->rowCount()) ? m_unions->record(row) : QSqlRecord();
    m_sid = r.value(QStringLiteral("sid")).toInt();
    m_showing = true;
    for (auto it = m_unionEditors.begin(); it != m_unionEditors.end(); ++it) {
        // Amounts in the Turkish form that the save reads back ("7,5", never "7.5").
        const QString v = isUnionAmount(it.key()) ? numberText(r.value(it.key())) : r.value(it.key()).toString();
        if (auto* e = qobject_cast<QLineEdit*>(it.value()))
            e->setText(v);
        else if (auto* c = qobject_cast<QComboBox*>(it.value()))
            showStoredText(c, v);
    }
    m_showing = false;
    m_editing = false;
    if (m_record)
        m_record->begin();
}

// m_editing is set after showUnion, which resets it. clearSelection leaves the grid's current
// index in place, so cancelling the new row with "Sil / Vazgeç" can return to the union that was
// current before.
void TsendikaF::SendikaYeni()
{
    m_unionGrid->clearSelection();
    showUnion(-1);
    m_editing = true;
    m_unionEditors.value(QStringLiteral("sendika_kodu"))->setFocus();
}

// Every check runs before the row is built, and the first one that fails ends the save with the
// typed text still in the editors. A new union is sent with sid 0.
void TsendikaF::SendikaKaydet()
{
    if (!m_record->mayWrite())
        return;
    // Members copy these rules into the payroll's deductions: a figure is read only by the one rule.
    for (const char* field : {"kesinti_tutari", "kesinti_orani", "kesinti_saat", "kesinti_cal_saati"})
        if (!amountEntriesReadable({qobject_cast<QLineEdit*>(m_unionEditors.value(QString::fromLatin1(field)))}))
            return;
    if (!checkedEntriesReadable({m_unionEditors.value(QStringLiteral("sendika_kodu")), m_unionEditors.value(QStringLiteral("sendika_adi"))}))
        return;
    if (const auto* code = qobject_cast<QLineEdit*>(m_unionEditors.value(QStringLiteral("sendika_kodu"))); code && code->text().isEmpty()) {
        prompter().warning(QString::fromUtf8(kMsgUnionNoCode));
        return;
    }
    QVariantMap row{{QStringLiteral("sid"), m_sid}};
    for (auto it = m_unionEditors.begin(); it != m_unionEditors.end(); ++it) {
        if (auto* e = qobject_cast<QLineEdit*>(it.value())) {
            // A blank amount is stored as null and not as 0, while "7,5" becomes the number 7.5.
            // The fallback to 0 does not stand in for unreadable text, since the amount checks
            // above have already returned.
            const bool amount = isUnionAmount(it.key());
            const double v = amount ? amountFor(e->text(), amountRuleOf(e)).value_or(0) : 0;
            row.insert(it.key(), amount ? (e->text().trimmed().isEmpty() ? QVariant() : QVariant(v)) : QVariant(e->text()));
        } else if (auto* c = qobject_cast<QComboBox*>(it.value()))
            row.insert(it.key(), c->currentText());
    }
    // Only the fields changed here: another instance's save of the others stays.
    int sid = -1;
    // Refused with its message: the typed row stays.
    if (!m_record->writeKeepingOthersChanges(row, [&](QVariantMap& checked) { return (sid = m_store.saveUnion(checked)) >= 0; }))
        return;
    m_sid = sid;
    refresh();
}

// One button both cancels and deletes, and the question comes first in either case. Cancelling
// reloads the row from the model, which drops the typed values. With m_sid 0 there is no stored
// union and nothing is removed.
void TsendikaF::SendikaSil()
{
    if (prompter().yesNo(QString::fromUtf8(kMsgDeleteRecord)) != Answer::Yes)
        return;
    if (m_editing) { // Yes on a row being typed cancels the typing and deletes nothing
        const QModelIndex current = m_unionGrid->currentIndex();
        showUnion(current.isValid() ? current.row() : 0);
        return;
    }
    if (m_sid > 0)
        m_store.removeUnion(m_sid);
    m_sid = 0;
    refresh();
}

void TsendikaF::clearMemberBoxes()
{
    for (QLineEdit* e : m_memberBoxes)
        e->clear();
}

// The boxes are emptied before the request, so they stay empty if the personnel window is hidden
// without a pick. Otherwise its Sec runs this route before hiding itself. The request also
// rebuilds the shared list with that window's filters.
void TsendikaF::UyeYeni()
{
    clearMemberBoxes();
    m_personnel->askForPerson(pickmode::Union, [this](const QSqlRecord& p) {
        fillPerson(p);
        show();
        raise();
    });
}

// Sets the three person boxes only, so a union rule already copied stays. An empty record blanks
// them.
void TsendikaF::fillPerson(const QSqlRecord& person)
{
    m_memberBoxes.value(QStringLiteral("koduEdit"))->setText(person.value(QStringLiteral("pkod")).toString());
    m_memberBoxes.value(QStringLiteral("adiEdit"))->setText(person.value(QStringLiteral("adi")).toString());
    m_memberBoxes.value(QStringLiteral("soyadiEdit"))->setText(person.value(QStringLiteral("soyadi")).toString());
}

// Copies from the model's row and not from the editors, so values typed but not saved do not reach
// a member. Boxes with an empty third entry, the three for the person, are skipped. Amounts are
// written in the same form as showUnion uses.
void TsendikaF::copyUnionRule()
{
    const int row = m_unionGrid->currentIndex().row();
    if (row < 0)
        return;
    const QSqlRecord r = m_unions->record(row);
    for (const auto& b : kMemberBoxes)
        if (*b[2])
            m_memberBoxes.value(QString::fromLatin1(b[0]))
                ->setText(isUnionAmount(QString::fromLatin1(b[2])) ? numberText(r.value(QString::fromLatin1(b[2])))
                                                                  : r.value(QString::fromLatin1(b[2])).toString());
}

// The texts are passed by position and are all of one type, so the compiler would not notice two
// that were swapped; the order here differs from kMemberBoxes. Each name given to box must exist
// in that table, because value() returns a null pointer for an unknown one.
void TsendikaF::UyeKaydet()
{
    const auto box = [this](const char* name) { return m_memberBoxes.value(QString::fromLatin1(name))->text(); };
    MemberInput in{box("koduEdit"),     box("adiEdit"),          box("soyadiEdit"),      box("sendikakoduEdit"),
                   box("sendikaadiEdit"), box("kessekliEdit"),   box("vergimuafiyetiEdit"), box("kesintioraniEdit"),
                   box("kesintitutariEdit"), box("kesintisaatEdit"), box("gunlukcalsaatEdit")};
    // Turns a column name into its grid title, for example kesinti_yap_saat into "Çalışma Saati";
    // a name not in the table is returned unchanged.
    const auto caption = [](const QString& column) {
        for (const auto& c : kMemberColumns)
            if (column == QLatin1String(c[0]))
                return QString::fromUtf8(c[1]);
        return column;
    };
    if (m_store.saveMember(in, &m_loadedMembers, caption) > 0)
        refresh();
}

// The row is read before the question, and its key comes from column 0, which is hidden in the
// grid but still present in the model.
void TsendikaF::UyeSil()
{
    const int row = m_memberGrid->currentIndex().row();
    if (row < 0)
        return;
    if (prompter().yesNo(QString::fromUtf8(kMsgDeleteRecord)) != Answer::Yes)
        return;
    m_store.removeMember(m_members->index(row, 0).data().toInt());
    refresh();
}

// The tables are read again at each show, so changes made while the window was hidden appear.
void TsendikaF::showEvent(QShowEvent* e)
{
    refresh();
    QWidget::showEvent(e);
}

bool TsendikaF::eventFilter(QObject* watched, QEvent* event)
{
    // A letter typed in the personnel grid moves to the next person whose name starts with it.
    if (watched == m_people && event->type() == QEvent::KeyPress) {
        const QString t = static_cast<QKeyEvent*>(event)->text();
        // Arrows, Enter and other keys that give no single letter go on to the normal handling. A
        // letter is swallowed even when no name matches, so the table's own keyboard search does
        // not run as well.
        if (t.size() == 1 && t[0].isLetter()) {
            int row = m_personnel->list().currentRow();
            // row starts at the current person and is changed by the search; the shared list moves
            // only if a match was found.
            if (findNextByInitial(*m_personnel->list().model(), row, m_personnel->list().column(QStringLiteral("adi")), t))
                m_personnel->list().setCurrentRow(row);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace velmora
