/*
 * Builds a window of code lists, one hidden-tab page per code table, from which the user picks a
 * row that is handed to the `onPick` callback. A table of page descriptions drives the
 * construction: each entry yields a page, its list and, where described, a search bar. Three lists
 * are filled at construction, the other four only when `VergiDaireTurKodlariAC` runs. `showPage`
 * sets the current table, and picking, searching and typing then act on that table's list. Keys
 * typed into the list build up a code prefix that `showPage` clears when another page is opened or
 * the window was hidden.
 */
#include "declarations/TMuhtasarKodlarF.h"

#include "common/code_cell.h"
#include "common/shipped_data.h"
#include "common/turkish_text.h"
#include "common/prompter.h"
#include "common/widget_helpers.h"
#include "shell/windows.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velmora::declarations {

namespace {

// The title while no page has been chosen; `hideEvent` puts it back and `showPage` replaces it
// with the page's own caption.
const QString kRestCaption = QStringLiteral("Velmora - Muhtasar Kodları");

struct PageInfo {
    CodeTable table;
    // `page`, `list`, `searchEdit` and `searchButton` become Qt object names, so changing one
    // breaks any lookup by that name.
    const char* page;
    // Although the tab bar is hidden, this text still reaches the user: `typed` names the list by
    // it when no caption was given.
    const char* tab;
    const char* list;
    const char* caption;
    QList<int> widths;
    const char* searchLabel;  // empty: no search bar
    const char* searchEdit;
    const char* searchButton;
};

// The order matters: the constructor adds tabs in this order and `pageIndex` returns a position
// here as the tab index. The list is built once and lives as long as the program, so the
// references `pageOf` returns stay valid.
const QList<PageInfo>& pages()
{
    static const QList<PageInfo> p{
        {CodeTable::IncomeTypes, "TabSheet1", "Tür Kodu", "turkoduGrid", "Velmora - Muhtasar Tür Kodu", {54, 130, 720}, "", "", ""},
        {CodeTable::DocumentKinds, "TabSheet2", "Belge Türü", "belgeturuGrid", "Velmora - Muhtasar Belgenin Türü", {150}, "", "", ""},
        {CodeTable::VatWithholding, "TabSheet3", "KDV Tevkifatı", "kdvtevkifatiGrid", "Velmora - Muhtasar KDV Tevkifatı", {54, 560}, "", "", ""},
        {CodeTable::IncomeTypesFull, "TabSheet4", "Tür Kodu Full", "turkoduGridFULL", "Velmora - Muhtasar Full Tür Kodu", {54, 130, 720}, "", "", ""},
        {CodeTable::TaxOffices, "TabSheet5", "Vergi Daireleri", "vergidaireleriGrid", "Velmora - Muhtasar Vergi Daireleri", {240, 100, 100},
         "Vergi Dairesi", "AraEdit", "AramaYap"},
        {CodeTable::RegistryOffices, "TabSheet6", "Ticaret Sicil Md.", "ticaretsicilGrid", "Velmora - Ticaret Sicil Müdürlükleri", {60, 240},
         "Ticaret Sicil Müdürlüğü", "ticaretsicilAraEdit", "ticaretsicilAraButton"},
        {CodeTable::Countries, "TabSheet7", "Ülke Kodları", "ulkeadiGrid", "Velmora - Ülke Kodları", {60, 240}, "Ülke Adı",
         "ulkeadiAraEdit", "ulkeadiAraButton"},
    };
    return p;
}

// A table without an entry falls back to the first page, so a new code table needs its entry here
// to be shown.
int pageIndex(CodeTable t)
{
    for (int i = 0; i < pages().size(); ++i)
        if (pages()[i].table == t)
            return i;
    return 0;
}

const PageInfo& pageOf(CodeTable t) { return pages()[pageIndex(t)]; }

// The searched column: the name (tax offices' first, the others' second).
int searchColumn(CodeTable t) { return t == CodeTable::TaxOffices ? 0 : 1; }
// The code column, searched too: a clerk may know the office by its code (tax offices' third,
// the others' first).
int codeColumn(CodeTable t) { return t == CodeTable::TaxOffices ? 2 : 0; }

} // namespace

TMuhtasarKodlarF::TMuhtasarKodlarF(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("MuhtasarKodlarF"));
    setWindowTitle(kRestCaption);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(
        QStringLiteral("İşlem kodları girişi için Fare ile sağ tıklayın veya kod üzerinde çift tıklama yapın."), this));
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    m_pages->tabBar()->hide(); // only the page the editor chose is seen
    layout->addWidget(m_pages, 1);
    // Every list is created before the filling loop below, because `fill` uses the stored list
    // pointer without a null check.
    for (const auto& p : pages()) {
        auto* page = new QWidget(m_pages);
        page->setObjectName(QString::fromLatin1(p.page));
        auto* v = new QVBoxLayout(page);
        if (*p.searchLabel) {
            auto* bar = new QHBoxLayout;
            bar->addWidget(new QLabel(QString::fromUtf8(p.searchLabel), page));
            auto* edit = namedEdit(p.searchEdit, page);
            bar->addWidget(edit, 1);
            auto* button = namedButton(QStringLiteral("Ara"), QString::fromLatin1(p.searchButton), page);
            bar->addWidget(button);
            v->addLayout(bar);
            // Only pages with a search bar get an entry, so for the others `search` finds no edit
            // and returns at once.
            m_searchEdits.insert(static_cast<int>(p.table), edit);
            connect(button, &QPushButton::clicked, this, &TMuhtasarKodlarF::search);
            connect(edit, &QLineEdit::returnPressed, this, &TMuhtasarKodlarF::search);
        }
        QTableWidget* list = makeList(p.table, p.list, p.widths);
        list->setParent(page);
        v->addWidget(list, 1);
        m_pages->addTab(page, QString::fromUtf8(p.tab));
    }
    // The try block sits inside the loop so that one unreadable table is reported and leaves its
    // list empty while the remaining ones are still filled.
    for (CodeTable t : {CodeTable::IncomeTypes, CodeTable::DocumentKinds, CodeTable::VatWithholding}) {
        try {
            fill(t, builtInCodeTable(t));
        } catch (const shipped::DataFileError& e) {
            prompter().error(e.message());
        }
    }
    resize(960, 520);
}

QTableWidget* TMuhtasarKodlarF::makeList(CodeTable t, const char* name, const QList<int>& widths)
{
    const QStringList headers = codeTableHeaders(t);
    auto* list = new QTableWidget(0, static_cast<int>(headers.size()), this);
    list->setObjectName(QString::fromLatin1(name));
    list->setHorizontalHeaderLabels(headers);
    list->verticalHeader()->hide();
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setAlternatingRowColors(true);
    if (t == CodeTable::TaxOffices || t == CodeTable::RegistryOffices || t == CodeTable::Countries)
        list->setSelectionBehavior(QAbstractItemView::SelectRows);
    for (int c = 0; c < widths.size(); ++c)
        list->setColumnWidth(c, widths[c]);
    // With this policy a right click shows the list's own actions, so adding `choose` to the list
    // is enough to make the menu.
    list->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* choose = new QAction(QStringLiteral("Seç"), list);
    choose->setObjectName(QString::fromLatin1(name) + QStringLiteral("Sec"));
    list->addAction(choose);
    connect(choose, &QAction::triggered, this, &TMuhtasarKodlarF::pick);
    connect(list, &QTableWidget::cellDoubleClicked, this, &TMuhtasarKodlarF::pick);
    // Key presses reach the window's `eventFilter` before the table handles them, which is what
    // lets typed characters look for a code.
    list->installEventFilter(this);
    m_lists.insert(static_cast<int>(t), list);
    return list;
}

// Replaces the whole content of one list. The last row decides the column count: if it has two
// cells, a third cell in an earlier row is dropped, while shorter rows are padded with empty text.
// With no rows the columns stay as they were and the list becomes empty.
void TMuhtasarKodlarF::fill(CodeTable t, const QList<QStringList>& rows)
{
    QTableWidget* list = m_lists.value(static_cast<int>(t));
    int columns = list->columnCount();
    if (!rows.isEmpty())
        columns = std::max(1, static_cast<int>(rows.last().size()));
    list->setColumnCount(columns);
    // Set again after the column count, since columns just added have no header text of their own.
    list->setHorizontalHeaderLabels(codeTableHeaders(t));
    list->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < columns; ++c)
            list->setItem(r, c, new QTableWidgetItem(rows[r].value(c)));
}

QList<QStringList> TMuhtasarKodlarF::rows(CodeTable t) const
{
    QList<QStringList> out;
    const QTableWidget* list = m_lists.value(static_cast<int>(t));
    if (!list)
        return out;
    for (int r = 0; r < list->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < list->columnCount(); ++c)
            row << (list->item(r, c) ? list->item(r, c)->text() : QString());
        out << row;
    }
    return out;
}

// Each table is read separately, and one that gives no result keeps the rows its list already has.
void TMuhtasarKodlarF::VergiDaireTurKodlariAC()
{
    for (CodeTable t : {CodeTable::IncomeTypesFull, CodeTable::TaxOffices, CodeTable::RegistryOffices, CodeTable::Countries})
        if (const auto rows = readCodeTableFile(codeTablePath(t)))
            fill(t, *rows);
}

void TMuhtasarKodlarF::showPage(CodeTable t)
{
    // A key typed on in the cell while its list is in sight goes on with the code typed.
    if (!(isVisible() && m_current == t)) {
        m_typed.clear();
        m_typedCaption.clear();
    }
    m_current = t;
    m_pages->setCurrentIndex(pageIndex(t));
    setWindowTitle(QString::fromUtf8(pageOf(t).caption));
    if (isMinimized())
        showNormal();
    // Centres the window on the free area of its screen. With a 1920 by 1040 area at the origin
    // and a 960 by 520 window, (959, 519) minus (479, 259) puts the corner at (480, 260).
    if (const QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
    shell::bringToFront(this, shell::Shown::Normal);
    if (QTableWidget* l = list(t))
        l->setFocus(); // the keys typed on look for the code
}

// Serves the menu action, the double click and Enter alike. Without a current row nothing happens
// and the window stays open.
void TMuhtasarKodlarF::pick()
{
    QTableWidget* l = list(m_current);
    const int row = l ? l->currentRow() : -1;
    if (row < 0)
        return;
    QStringList cells;
    for (int c = 0; c < l->columnCount(); ++c)
        cells << (l->item(row, c) ? l->item(row, c)->text() : QString());
    // The handler runs before the window hides, so a page it opened through `showPage` would be
    // hidden again right after.
    if (onPick)
        onPick(m_current, cells);
    hide();
}

void TMuhtasarKodlarF::search()
{
    QTableWidget* l = list(m_current);
    QLineEdit* edit = m_searchEdits.value(static_cast<int>(m_current));
    if (!l || !edit)
        return;
    QList<QStringList> rows;
    const int column = searchColumn(m_current);
    const int code = codeColumn(m_current);
    const auto cell = [l](int r, int c) { return l->item(r, c) ? l->item(r, c)->text() : QString(); };
    // Name and code are repacked as columns 0 and 1, so the search call is the same for every
    // page: tax offices supply columns 0 and 2, countries 1 and 0. Every row is added in order, so
    // the index found is also the table row.
    for (int r = 0; r < l->rowCount(); ++r)
        rows << QStringList{cell(r, column), cell(r, code)};
    const int found = searchCodeRows(rows, QList<int>{0, 1}, l->currentRow(), edit->text().trimmed());
    if (found < 0) {
        // A blank search that finds nothing ends silently.
        if (!edit->text().trimmed().isEmpty())
            prompter().info(QStringLiteral("\"%1\" adı veya koduyla bir kayıt bulunamadı!").arg(edit->text().trimmed()));
        return;
    }
    l->setCurrentCell(found, column);
    // With the focus on the list, Enter picks the row found.
    l->setFocus();
}

// Extends the typed prefix by `text` and goes to the first row whose code starts with it, ignoring
// case. With "01" typed, a "9" that no code continues brings a warning and leaves the prefix at
// "01", so the next key is tried after "01" again.
void TMuhtasarKodlarF::typed(const QString& text, const QString& caption)
{
    // Kept for later keys, because those typed in the list arrive without a caption.
    if (!caption.isEmpty())
        m_typedCaption = caption;
    QTableWidget* l = list(m_current);
    if (!l || text.isEmpty())
        return;
    const QString wanted = TrUpperCase(m_typed + text);
    const int column = codeColumn(m_current);
    QStringList codes;
    for (int r = 0; r < l->rowCount(); ++r) {
        const QString code = l->item(r, column) ? l->item(r, column)->text().trimmed() : QString();
        codes << code;
        if (TrUpperCase(code).startsWith(wanted)) {
            m_typed += text;
            l->setCurrentCell(r, column);
            return;
        }
    }
    const QString named = m_typedCaption.isEmpty() ? QString::fromUtf8(pageOf(m_current).tab) : m_typedCaption;
    // Reached only when no row matched, so `codes` holds the code of every row by now.
    prompter().warning(codeNotInListMessage(named, m_typed + text, codes));
}

// Handles keys for the current list only; returning true keeps the table from acting on them as
// well. Arrow keys carry no text and Ctrl or Alt combinations are excluded, so these still reach
// the table.
bool TMuhtasarKodlarF::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && watched == list(m_current)) {
        const auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            pick();
            return true;
        }
        if (k->key() == Qt::Key_Backspace) {
            // Shortens the prefix without moving the current row; on an empty prefix it does
            // nothing.
            m_typed.chop(1);
            return true;
        }
        if (!k->text().isEmpty() && k->text().at(0).isPrint() && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            typed(k->text());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TMuhtasarKodlarF::hideEvent(QHideEvent* e)
{
    // Runs however the window is hidden, whether by a pick or by Escape, so no page's caption
    // outlasts its showing.
    setWindowTitle(kRestCaption);
    QWidget::hideEvent(e);
}

void TMuhtasarKodlarF::keyPressEvent(QKeyEvent* e)
{
    // Escape hides the window without calling `onPick`, so nothing is chosen.
    if (e->key() == Qt::Key_Escape) {
        hide();
        return;
    }
    QWidget::keyPressEvent(e);
}

} // namespace velmora::declarations
