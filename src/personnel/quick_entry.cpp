/*
 * Shows persons in an editable grid, one row each plus an empty row for a new person, and writes a
 * changed row when the user moves off it. load() fills the cells and keeps each person's row as
 * read; a cell change marks its row in m_dirty; leaving the row, or postPending(), sends it
 * through postRow(), which checks the texts, converts them and posts them. Cells are matched to
 * fields by position in quickEntryColumns(). The code's own cell writes run under m_loading or a
 * signal blocker, so they don't count as typing.
 */
#include "personnel/quick_entry.h"
#include "common/amount_text.h"
#include "common/code_cell.h"
#include "common/enter_moves.h"

#include "common/combo_fill.h"
#include "common/date_text.h"
#include "common/frozen_columns.h"
#include "common/number_text.h"
#include "common/prompter.h"
#include "common/widget_helpers.h"
#include "personnel/personnel_lists.h"
#include "personnel/typing.h"
#include "shell/relabel.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velmora {

namespace {

// A cell's text as the grid last took it (what a refused profession cell goes back to).
constexpr int kTakenRole = Qt::UserRole + 1;

const QString kDateShown = QStringLiteral("dd.MM.yyyy");

// Titles are matched by position to quickEntryColumns(), so a column added, moved or removed there
// needs the same change here. Some fields hold something other than their name says: "Meslek Kodu"
// stands over `bosnot1` and "İşkur Meslek Adı" over `banka_subesi`.
const QStringList kQuickCaptions{
    QStringLiteral("Per. No:"), QStringLiteral("Per.Kodu"), QStringLiteral("Adı"), QStringLiteral("Soyadı"),
    QStringLiteral("Giriş Tarihi"), QStringLiteral("Çıkış Tarihi"), QStringLiteral("Brüt Ücreti"),
    QStringLiteral("Net Ücreti"), QStringLiteral("Ücret Brüttenmi"), QStringLiteral("Vergi Muafmı"),
    QStringLiteral("Normal Mesai"), QStringLiteral("Pazar Mesai"), QStringLiteral("Emekli mi"),
    QStringLiteral("İlave Ücreti"), QStringLiteral("C"), QStringLiteral("İşyeri"), QStringLiteral("Çalıştığı Bölüm"),
    QStringLiteral("Görevi"), QStringLiteral("T.D."), QStringLiteral("TC Kimlik No"), QStringLiteral("SSK No:"),
    QStringLiteral("SSK Bel.Tür."), QStringLiteral("SSK Kanun"), QStringLiteral("Teşvik Kanun"),
    QStringLiteral("Doğum Tarihi"), QStringLiteral("Doğum Yeri"), QStringLiteral("Adres"), QStringLiteral("Adres İlçe"),
    QStringLiteral("Adres İl"), QStringLiteral("Ev Telefonu"), QStringLiteral("Cep telefonu"),
    QStringLiteral("Meslek Kodu"), QStringLiteral("İşkur Meslek Adı")};

bool isDateColumn(const QString& c)
{
    return c == QLatin1String("giris_tarihi") || c == QLatin1String("cikis_tarihi") || c == QLatin1String("dogum_tarihi");
}
// The prefix takes in both the gross and the net wage, `aldigi_ucret_brut` and `aldigi_ucret_net`.
bool isMoneyColumn(const QString& c) { return c.startsWith(QLatin1String("aldigi_ucret")) || c == QLatin1String("ilavenetucret"); }
bool isMultiplierColumn(const QString& c) { return c.startsWith(QLatin1String("mesai_katsay")); }

QStringList valuesOf(const Choices& choices)
{
    QStringList out;
    for (const auto& c : choices)
        out << c.first;
    return out;
}

// Runs a combo filler on a combo box that is never shown and copies out its items, so the grid
// needs no queries of its own for these names. With a database that is not open the list stays
// empty, and setPickLists() then leaves the column to free typing.
QStringList namesIn(bool (*fill)(QComboBox*, const QSqlDatabase&, bool), const QSqlDatabase& db)
{
    QComboBox box;
    if (db.isValid() && db.isOpen())
        fill(&box, db, false);
    QStringList out;
    for (int k = 0; k < box.count(); ++k)
        out << box.itemText(k);
    return out;
}

} // namespace

bool isQuickAmountColumn(const QString& column) { return isMoneyColumn(column) || isMultiplierColumn(column); }

QStringList quickPickList(const QString& column)
{
    if (column == QLatin1String("ucret_bruttenmi"))
        return {QStringLiteral("E"), QStringLiteral("H"), QStringLiteral("A"), QStringLiteral("B")};
    if (column == QLatin1String("emekli"))
        return {QStringLiteral("H"), QStringLiteral("E")};
    if (column == QLatin1String("cinsiyeti"))
        return {QStringLiteral("E"), QStringLiteral("K")};
    if (column == QLatin1String("tehlike_derecesi")) {
        // Gives "1" to "12" and then "99", thirteen entries in all.
        QStringList out;
        for (int k = 1; k <= 12; ++k)
            out << QString::number(k);
        return out << QStringLiteral("99");
    }
    if (column == QLatin1String("SSKbelgeturu"))
        return valuesOf(documentTypeChoices());
    if (column == QLatin1String("SSKkanunno"))
        return valuesOf(lawChoices());
    if (column == QLatin1String("tesvik_kanun"))
        return {QStringLiteral("Yok"), QStringLiteral("04447")};
    if (isMultiplierColumn(column))
        return {QStringLiteral("1"), QStringLiteral("1,5"), QStringLiteral("2"), QStringLiteral("2,5"),
                QStringLiteral("3"), QStringLiteral("3,5"), QStringLiteral("4")};
    return {};
}

const QStringList& quickEntryColumns()
{
    // The position here is the grid's column number. Other code counts on `perno` being 0 (hidden,
    // holds the pid that postRow() reads) and `pkod` being 1 (locked until unlockCodes()), and on
    // the columns up to `soyadi` being the frozen ones.
    static const QStringList columns{
        QStringLiteral("perno"), QStringLiteral("pkod"), QStringLiteral("adi"), QStringLiteral("soyadi"),
        QStringLiteral("giris_tarihi"), QStringLiteral("cikis_tarihi"), QStringLiteral("aldigi_ucret_brut"),
        QStringLiteral("aldigi_ucret_net"), QStringLiteral("ucret_bruttenmi"), QStringLiteral("bosnot3"),
        QStringLiteral("mesai_katsay_plan"), QStringLiteral("mesai_katsay_pazar"), QStringLiteral("emekli"),
        QStringLiteral("ilavenetucret"), QStringLiteral("cinsiyeti"), QStringLiteral("isyeri"),
        QStringLiteral("calistigi_bolum"), QStringLiteral("gorevi"), QStringLiteral("tehlike_derecesi"),
        QStringLiteral("tckimlik"), QStringLiteral("sskno"), QStringLiteral("SSKbelgeturu"), QStringLiteral("SSKkanunno"),
        QStringLiteral("tesvik_kanun"), QStringLiteral("dogum_tarihi"), QStringLiteral("dogum_yeri"),
        QStringLiteral("adres_genel"), QStringLiteral("adres_ilce"), QStringLiteral("adres_il"),
        QStringLiteral("ev_telefon"), QStringLiteral("cep_tel"), QStringLiteral("bosnot1"), QStringLiteral("banka_subesi")};
    return columns;
}

QString quickCellText(const PersonRow& row, const QString& column)
{
    // Tested before the formats, so an unset date or amount shows as an empty cell.
    if (row.isEmpty(column))
        return {};
    if (isDateColumn(column))
        return row.date(column).toString(kDateShown);
    if (isMoneyColumn(column))
        return formatMoney(row.number(column));
    // The pattern allows two decimals at most and drops trailing zeros, so a multiplier of two
    // shows as "2", the form the pick list offers.
    if (isMultiplierColumn(column))
        return formatNumber(row.number(column), QStringLiteral("0.##"));
    return row.text(column);
}

// An empty text gives a null value, which is how clearing a cell clears the field. A date or
// amount that can't be read gives null too, so postRow() checks the texts first; otherwise a
// mistyped wage would be stored as an empty one.
QVariant quickCellValue(const QString& column, const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QVariant();
    if (isDateColumn(column)) {
        const std::optional<QDate> d = dateOf(t);
        return d ? QVariant(*d) : QVariant();
    }
    if (isQuickAmountColumn(column)) {
        const std::optional<double> v = amountFor(t, unsignedRule()); // a wage, an allowance, a multiplier
        return v ? QVariant(*v) : QVariant();
    }
    return t;
}

QuickEntryPage::QuickEntryPage(std::function<PersonnelSaver()> saver, QWidget* parent)
    : QWidget(parent), m_saver(std::move(saver))
{
    setObjectName(QStringLiteral("hizliGirisSayfasi"));
    auto* v = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    detail = namedButton(QStringLiteral("Detaylı Giriş"), QStringLiteral("detayliGirisBtn"), this);
    auto* code = namedButton(QStringLiteral("Kodu Değiştir"), QStringLiteral("koduDegistirBtn"), this);
    close = namedButton(QStringLiteral("Kapat"), QStringLiteral("kapat2Btn"), this);
    for (auto* b : {detail, code, close})
        top->addWidget(b);
    top->addStretch();
    v->addLayout(top);
    // The strip names the person of the grid's current row.
    auto* strip = new QHBoxLayout;
    struct Shown { const char* caption; const char* column; const char* name; };
    for (const Shown& s : {Shown{"Adı    :", "adi", "hizliAdi"}, Shown{"Soyadı  :", "soyadi", "hizliSoyadi"},
                           Shown{"Giriş Tarihi :", "giris_tarihi", "hizliGiris"},
                           Shown{"Çıkış Tarihi :", "cikis_tarihi", "hizliCikis"}}) {
        auto* caption = new QLabel(QString::fromUtf8(s.caption), this);
        caption->setStyleSheet(QStringLiteral("font-family: monospace;"));
        auto* value = new QLabel(this);
        value->setObjectName(QString::fromLatin1(s.name));
        value->setMinimumWidth(120);
        value->setStyleSheet(QStringLiteral("font-weight: bold; color: #1c3f94;"));
        strip->addWidget(caption);
        strip->addWidget(value);
        strip->addSpacing(16);
        // showStrip() later finds each label's text through the column name kept beside it.
        m_strip.append({QString::fromLatin1(s.column), value});
    }
    strip->addStretch();
    v->addLayout(strip);
    m_grid = new QTableWidget(this);
    m_grid->setObjectName(QStringLiteral("hizligir"));
    m_grid->setAlternatingRowColors(true);
    m_grid->setStyleSheet(QStringLiteral("QTableView { alternate-background-color: rgb(255,255,192); }"));
    v->addWidget(m_grid, 1);
    // The number, code, name and surname stay in place while the row scrolls, and are typed
    // into where they stand.
    m_frozen = new FrozenColumns(m_grid);
    m_frozen->setTypedInto(true);
    enterMovesInGrid(m_grid);
    connect(code, &QPushButton::clicked, this, &QuickEntryPage::unlockCodes);
    // The grid's own menu offers "Kodu Değiştir" too.
    m_grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* codeAction = new QAction(QStringLiteral("Kodu Değiştir"), m_grid);
    codeAction->setObjectName(QStringLiteral("koduDegistirAction"));
    m_grid->addAction(codeAction);
    connect(codeAction, &QAction::triggered, this, &QuickEntryPage::unlockCodes);
    // cellChanged fires for writes by code as well as for typing, hence the m_loading tests. The
    // row is marked before professionTyped() runs, because that method blocks the grid's signals
    // while it fills the partner cell. m_dirty holds row numbers, which stay right because rows
    // are only added at the end between loads.
    connect(m_grid, &QTableWidget::cellChanged, this, [this](int r, int c) {
        if (!m_loading && !m_dirty.contains(r))
            m_dirty << r;
        if (!m_loading)
            professionTyped(r, c);
        if (r == m_grid->currentRow())
            showStrip(r);
    });
    // Moving between cells of one row posts nothing; only a change of row does. With no earlier
    // current cell Qt passes -1, which postRow() takes as nothing to do. A refused row stays in
    // m_dirty and is tried again when it is next left.
    connect(m_grid, &QTableWidget::currentCellChanged, this, [this](int row, int, int previous, int) {
        if (previous != row)
            postRow(previous);
        m_row = row;
        showStrip(row);
    });
    // The extra wage's column carries the user's name for it, as the card's labels do.
    connect(&shell::RelabelService::instance(), &shell::RelabelService::changed, this, [this] {
        if (m_grid->columnCount() > 0)
            m_grid->setHorizontalHeaderLabels(titles());
    });
}

void QuickEntryPage::showStrip(int row)
{
    // The texts come from the grid and not from the file, so the strip follows typing that is not
    // yet posted. With row -1, or a cell that has no item, the label is emptied.
    for (const auto& [column, label] : m_strip) {
        const int c = quickEntryColumns().indexOf(column);
        const QTableWidgetItem* cell = row >= 0 && c >= 0 ? m_grid->item(row, c) : nullptr;
        label->setText(cell ? cell->text() : QString());
    }
}

QStringList QuickEntryPage::titles() const
{
    // Works on a copy, so the default title comes back when the user's name for the column is
    // removed.
    QStringList out = kQuickCaptions;
    const QString key = QStringLiteral("ozluk.DBGrid1:ilavenetucret");
    const shell::RelabelService& relabel = shell::RelabelService::instance();
    if (relabel.has(key))
        out[quickEntryColumns().indexOf(QStringLiteral("ilavenetucret"))] = relabel.text(key);
    return out;
}

void QuickEntryPage::clear()
{
    // Emptying m_dirty and resetting m_row before the load means no old row can be posted
    // afterwards. load() with no pids still leaves the one empty row for a new person.
    m_dirty.clear();
    m_row = -1;
    load({});
}

void QuickEntryPage::unlockCodes()
{
    postPending();
    // Cells get their read-only flag while load() builds them, so the same persons are loaded
    // again to apply the change. The flag is not reset by clear() or load(), so the codes stay
    // editable in later loads.
    m_codesUnlocked = true;
    load(m_pids);
}

void QuickEntryPage::setPickLists(const QSqlDatabase& db)
{
    const QStringList& columns = quickEntryColumns();
    for (int c = 0; c < columns.size(); ++c) {
        QStringList items = quickPickList(columns[c]);
        if (columns[c] == QLatin1String("isyeri"))
            items = namesIn(&fillWorkplaceCombo, db);
        else if (columns[c] == QLatin1String("calistigi_bolum"))
            items = namesIn(&fillDepartmentCombo, db);
        else if (columns[c] == QLatin1String("gorevi"))
            items = namesIn(&fillDutyCombo, db);
        // The view does not own a column's delegate, so without this each load would leave another
        // set behind as children of the grid. deleteLater waits for the event loop, in case the
        // old delegate is still in use by an open editor.
        if (QAbstractItemDelegate* old = m_grid->itemDelegateForColumn(c))
            old->deleteLater();
        // A null delegate returns the column to the grid's default editor, that is, to free
        // typing.
        m_grid->setItemDelegateForColumn(c, items.isEmpty() ? nullptr : new CodeCellDelegate(items, m_grid));
    }
}

void QuickEntryPage::load(const QList<int>& pids, const QSqlDatabase& db)
{
    m_pids = pids;
    // A call without a database keeps the one given earlier; clear() and unlockCodes() rely on
    // this for their pick lists.
    if (db.isValid())
        m_db = db;
    const QStringList& columns = quickEntryColumns();
    // Without this flag each setItem below would mark its row as changed, and rows nobody touched
    // would be posted.
    m_loading = true;
    // Emptied before the grid is rebuilt: the row numbers are about to mean other persons, and a
    // change of current cell during the rebuild then finds nothing to post.
    m_dirty.clear();
    // Clears the header texts along with the cells, so the titles are set again below.
    m_grid->clear();
    m_grid->setColumnCount(columns.size());
    m_grid->setHorizontalHeaderLabels(titles());
    m_grid->setColumnHidden(0, true);
    setPickLists(m_db);
    // One row more than there are persons: with three pids, rows 0 to 2 are persons and row 3 is
    // the empty one.
    m_grid->setRowCount(pids.size() + 1);
    const PersonnelSaver saver = m_saver();
    m_loadedRows.clear();
    for (int r = 0; r <= pids.size(); ++r) {
        const PersonRow p = r < pids.size() ? saver.load(pids[r]) : PersonRow{}; // the last row: a new person
        // What the file held for the row: a post writes only the cells changed since.
        if (p.pid() > 0)
            m_loadedRows.insert(p.pid(), p);
        for (int c = 0; c < columns.size(); ++c) {
            auto* item = new QTableWidgetItem(quickCellText(p, columns[c]));
            // postRow() tells a new person from an existing one by this pid: zero or less means
            // new.
            item->setData(Qt::UserRole, p.pid());
            item->setData(kTakenRole, item->text());
            if (c == 1 && !m_codesUnlocked)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            m_grid->setItem(r, c, item);
        }
    }
    m_loading = false;
    // `soyadi` is column 3, so four columns are frozen, the hidden first one included.
    m_frozen->setCount(quickEntryColumns().indexOf(QStringLiteral("soyadi")) + 1);
    showStrip(m_grid->currentRow());
}

void QuickEntryPage::professionTyped(int row, int column)
{
    const int codeColumn = quickEntryColumns().indexOf(QStringLiteral("bosnot1"));
    const int nameColumn = quickEntryColumns().indexOf(QStringLiteral("banka_subesi"));
    QTableWidgetItem* code = m_grid->item(row, codeColumn);
    QTableWidgetItem* name = m_grid->item(row, nameColumn);
    // Leaves quietly for other columns, and when no profession source was set through
    // setProfessions().
    if ((column != codeColumn && column != nameColumn) || !code || !name || !m_professions)
        return;
    QTableWidgetItem* left = column == codeColumn ? code : name;
    // Compared with the text last accepted, so a change that ends on the same text starts no
    // lookup and can raise no message.
    const QString earlier = left->data(kTakenRole).toString();
    if (left->text() == earlier)
        return;
    const CodeNameLeave r = leaveProfession(m_professions(), left == code, code->text(), name->text());
    // setText and setData would each raise cellChanged and enter this method again. Only the
    // grid's own signals are blocked; its model still tells the view to repaint.
    const QSignalBlocker block(m_grid);
    if (!r.message.isEmpty()) {
        left->setText(earlier);
        tellAfterCellEdit(r.message, true); // typed into a cell: told once its editor has closed
    } else if (r.entry) {
        code->setText(r.entry->code);
        name->setText(r.entry->name);
    }
    // Whatever the outcome, the texts now shown become the ones a later refusal goes back to. Both
    // cells are recorded, since a match may have rewritten both.
    code->setData(kTakenRole, code->text());
    name->setData(kTakenRole, name->text());
}

bool QuickEntryPage::postPending() { return postRow(m_row); }

bool QuickEntryPage::postRow(int gridRow)
{
    // No such row, or a row without changes, counts as success, so postPending() returns false
    // only when a post was really refused.
    if (gridRow < 0 || gridRow >= m_grid->rowCount() || !m_dirty.contains(gridRow))
        return true;
    const QStringList& columns = quickEntryColumns();
    // An amount typed in another form is refused with its message; nothing is posted.
    for (int c = 1; c < columns.size(); ++c) {
        const QString text = m_grid->item(gridRow, c)->text();
        if (isQuickAmountColumn(columns[c]) && !isAmountFor(text, unsignedRule())) {
            prompter().warning(amountRuleMessage(m_grid->horizontalHeaderItem(c)->text(), text, unsignedRule()));
            return false;
        }
        if (isDateColumn(columns[c]) && !isDateText(text)) {
            prompter().warning(dateTextMessage(m_grid->horizontalHeaderItem(c)->text(), text));
            return false;
        }
    }
    // Taken off before the saver runs, so another call for the same row in the meantime finds
    // nothing to post; a refusal below puts it back.
    m_dirty.removeAll(gridRow);
    const int pid = m_grid->item(gridRow, 0)->data(Qt::UserRole).toInt();
    PersonnelSaver saver = m_saver();
    const bool isNew = pid <= 0;
    const QString typedCode = m_grid->item(gridRow, 1)->text().trimmed();
    // An existing person is written from the row as the grid loaded it: only the cells changed
    // here differ from it, so only they are written, never over another copy's change of them.
    const auto loaded = m_loadedRows.constFind(pid);
    const bool fromLoad = !isNew && loaded != m_loadedRows.constEnd();
    // Three sources: a new person starts from the saver's defaults, told whether a code was typed;
    // a person loaded by the grid starts from the kept copy; one without a copy is read again from
    // the file.
    PersonRow p = isNew ? saver.newRow(!typedCode.isEmpty()) : fromLoad ? PersonRow(*loaded) : saver.load(pid);
    for (int c = 1; c < columns.size(); ++c) {
        // A new person keeps the numbered code and the defaults of every cell left empty.
        if (isNew && m_grid->item(gridRow, c)->text().trimmed().isEmpty())
            continue;
        // For an existing person an empty cell is written too, as a null value: deleting the exit
        // date in the grid removes it from the person.
        p.set(columns[c], quickCellValue(columns[c], m_grid->item(gridRow, c)->text()));
    }
    // Gives the saver the title the user sees for a field, the renamed extra wage included; a
    // field that is not in the grid goes by its column name.
    saver.fieldCaption = [this](const QString& column) {
        const int c = quickEntryColumns().indexOf(column);
        return c >= 0 && m_grid->horizontalHeaderItem(c) ? m_grid->horizontalHeaderItem(c)->text() : column;
    };
    // Built from the loaded row and not from the cells, so a person whose surname was just retyped
    // is still named as before the edit.
    saver.rowName = fromLoad ? (loaded->text(QStringLiteral("pkod")) + u' ' + loaded->text(QStringLiteral("adi")) + u' '
                                + loaded->text(QStringLiteral("soyadi")))
                             : QString();
    // A copy of the row as loaded, passed beside the edited one so that post() can tell which
    // fields changed. Without a loaded row null is passed.
    const Row base = fromLoad ? Row(*loaded) : Row{};
    const bool okPost = saver.post(p, isNew, fromLoad ? &base : nullptr);
    if (!okPost) {
        m_dirty << gridRow;
        return false;
    }
    // The row as the grid shows it is now in the file (another copy's change of a cell left
    // alone stays the base that cell is compared with).
    m_loadedRows.insert(p.pid(), p);
    if (!isNew) {
        // A cell the save's rules changed (a retired person's document type becomes "02") shows
        // what the file holds, not what was picked.
        const QSignalBlocker block(m_grid);
        // Also brings accepted typing into the grid's display form, as an amount typed without its
        // decimals. Cells that already match are left alone.
        for (int c = 1; c < columns.size(); ++c) {
            QTableWidgetItem* item = m_grid->item(gridRow, c);
            const QString stored = quickCellText(p, columns[c]);
            if (item && item->text() != stored) {
                item->setText(stored);
                item->setData(kTakenRole, stored);
            }
        }
        if (gridRow == m_grid->currentRow())
            showStrip(gridRow);
    }
    if (isNew) {
        // Added to the order as well, so a later reload by unlockCodes() still shows the new
        // person.
        m_pids << p.pid();
        emit personAdded(p.pid());
        // The row becomes the person's and a new empty row follows.
        const QSignalBlocker block(m_grid);
        // Until now these cells carried no pid; left so, the next edit of the row would be posted
        // as a second new person. Rewriting the texts also brings in the numbered code and the
        // defaults the saver filled.
        for (int c = 0; c < columns.size(); ++c) {
            m_grid->item(gridRow, c)->setData(Qt::UserRole, p.pid());
            m_grid->item(gridRow, c)->setText(quickCellText(p, columns[c]));
            m_grid->item(gridRow, c)->setData(kTakenRole, m_grid->item(gridRow, c)->text());
        }
        // insertRow creates no items, while postRow() reads the item of each cell, so the new row
        // gets a full set. Adding it last keeps the row numbers in m_dirty right.
        m_grid->insertRow(m_grid->rowCount());
        for (int c = 0; c < columns.size(); ++c) {
            auto* item = new QTableWidgetItem;
            item->setData(Qt::UserRole, 0);
            m_grid->setItem(m_grid->rowCount() - 1, c, item);
        }
    }
    return true;
}

} // namespace velmora
