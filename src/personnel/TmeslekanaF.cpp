/*
 * Builds a searchable two-column list of profession codes and names and hands the picked row to a
 * callback when the window was opened from the personnel card. Rows are read from the database
 * into m_all by load(), and searches narrow that copy in memory, so typing costs no query. What
 * the grid shows goes through showRows(), and picks and clipboard copies read it back through
 * current(). m_filtered records whether a search is in force, so a reload or a new sort order
 * keeps it. The two open methods set the mode and the writer that decide whether SEC() may pass a
 * row on.
 */
#include "personnel/TmeslekanaF.h"

#include "common/prompter.h"
#include "personnel/personnel_list_grid.h"
#include "shell/TyardimF.h"
#include "shell/hooks.h"
#include "shell/windows.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace velmora {

// No rows are read here; the grid stays empty until one of the open methods calls load().
TmeslekanaF::TmeslekanaF(QSqlDatabase db, QWidget* parent) : QWidget(parent), m_list(db), m_db(db)
{
    setObjectName(QStringLiteral("meslekanaF"));
    setWindowTitle(QStringLiteral("Velmora - İşkur/SGK Meslek Kodları ve Adları"));
    buildUi();
}

// The default radio button and check box are set before their signals are connected, and nothing
// here triggers a search, because the handlers reach m_model, which is created further down.
void TmeslekanaF::buildUi()
{
    auto* outer = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("ARANACAK MESLEĞİ GİRİN"), this));
    m_word1 = new QLineEdit(this);
    m_word1->setObjectName(QStringLiteral("Edit1"));
    m_word2 = new QLineEdit(this);
    m_word2->setObjectName(QStringLiteral("Edit3"));
    // The second word of the search, named so in messages.
    m_word2->setAccessibleName(QStringLiteral("ARANACAK MESLEĞİ GİRİN (2. kelime)"));
    m_and = new QRadioButton(QStringLiteral("VE"), this);
    m_and->setObjectName(QStringLiteral("VE"));
    m_or = new QRadioButton(QStringLiteral("VEYA"), this);
    m_or->setObjectName(QStringLiteral("VEYA"));
    m_and->setChecked(true);
    m_auto = new QCheckBox(QStringLiteral("Otomatik Ara"), this);
    m_auto->setObjectName(QStringLiteral("otomatikCheck"));
    m_auto->setChecked(true);
    row->addWidget(m_word1, 1);
    row->addWidget(m_and);
    row->addWidget(m_or);
    row->addWidget(m_word2, 1);
    row->addWidget(m_auto);
    // Each call appends to the row, so the order of the calls is the order of the buttons on
    // screen.
    const auto add = [&](const QString& text, const QString& name) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        row->addWidget(b);
        return b;
    };
    connect(add(QStringLiteral("ARA"), QStringLiteral("araBtn")), &QPushButton::clicked, this, &TmeslekanaF::ARA);
    connect(add(QStringLiteral("YENİ ARAMA "), QStringLiteral("yeniBtn")), &QPushButton::clicked, this, &TmeslekanaF::YeniArama);
    connect(add(QStringLiteral("SEÇ"), QStringLiteral("secBtn")), &QPushButton::clicked, this, &TmeslekanaF::SEC);
    connect(add(QStringLiteral("Yardım"), QStringLiteral("yardimBtn")), &QPushButton::clicked, this,
            [] { showHelpFile(QStringLiteral("ymeslek")); });
    auto* update = add(QStringLiteral("İNTERNET'TEN MESLEKLERİ GÜNCELLE"), QStringLiteral("guncelleBtn"));
    connect(add(QStringLiteral("KAPAT"), QStringLiteral("kapatBtn")), &QPushButton::clicked, this, &QWidget::close);
    outer->addLayout(row);
    // The download replaces the list; it belongs to the updates and rests until they are there.
    update->setEnabled(shell::Hooks::has(shell::hook::UpdateProfessionList));
    connect(update, &QPushButton::clicked, this, [this] {
        if (prompter().yesNo(QString::fromUtf8(kMsgUpdateProfessions)) != Answer::Yes)
            return;
        // The hook may have changed the stored list, so m_all is read again afterwards.
        shell::Hooks::run(shell::hook::UpdateProfessionList);
        load();
    });

    // The list follows the words as they are typed.
    for (QLineEdit* e : {m_word1, m_word2})
        connect(e, &QLineEdit::textChanged, this, [this] {
            // The first word is what makes a search: typing only in the second box leaves the list
            // as it is.
            if (m_auto->isChecked() && !m_word1->text().isEmpty())
                ARA();
        });
    for (QRadioButton* r : {m_and, m_or})
        connect(r, &QRadioButton::toggled, this, [this, r](bool on) {
            // Switching VE to VEYA fires toggled twice, once for the button going off and once for
            // the one going on; testing `on` makes the search run once.
            if (on && r->isChecked() && m_filtered)
                ARA();
        });

    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("meslekkoduGrid"));
    // Column 0 is the code and column 1 the name; current(), sortBy() and openForCard() rely on
    // these positions.
    m_model = new QStandardItemModel(0, 2, this);
    m_model->setHorizontalHeaderLabels({QStringLiteral("Meslek Kodu"), QStringLiteral("Meslek Adı")});
    m_grid->setModel(m_model);
    setupListGrid(m_grid);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this, &TmeslekanaF::sortBy);
    connect(m_grid, &QTableView::doubleClicked, this, &TmeslekanaF::SEC);
    m_grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    const auto action = [this](const QString& text, const QKeySequence& keys, std::function<void()> run) {
        auto* a = new QAction(text, m_grid);
        a->setShortcut(keys);
        connect(a, &QAction::triggered, this, std::move(run));
        m_grid->addAction(a);
    };
    const auto copy = [](const QString& t) { QApplication::clipboard()->setText(t); };
    action(QStringLiteral("Personelin Kaydına Meslek Kodunu Aktar"), {}, [this] { SEC(); });
    action(QStringLiteral("Meslek Kodunu Kopyala"), QKeySequence(Qt::CTRL | Qt::Key_C), [this, copy] { copy(current().code); });
    action(QStringLiteral("Meslek Adını Kopyala"), QKeySequence(Qt::CTRL | Qt::Key_B), [this, copy] { copy(current().name); });
    action(QStringLiteral("Meslek Kodu ve Adını Kopyala"), QKeySequence(Qt::CTRL | Qt::Key_T),
           [this, copy] { copy(current().code + QLatin1Char(' ') + current().name); });
    action(QStringLiteral("Ara"), {}, [this] { ARA(); });
    action(QStringLiteral("Tümü"), {}, [this] { YeniArama(); });
    action(QStringLiteral("Meslek Adı ve Kodu Ne?"), QKeySequence(Qt::Key_F1), [this] {
        prompter().info(QStringLiteral("Meslek Kodu:") + current().code + QStringLiteral("\n\rMeslek Adı: ") + current().name);
    });
    outer->addWidget(m_grid, 1);
}

void TmeslekanaF::load()
{
    // A closed database gives an empty list instead of a query.
    m_all = m_db.isOpen() ? m_list.all(m_orderField, m_descending) : QList<Profession>();
    if (m_filtered)
        ARA();
    else
        showRows(m_all);
}

void TmeslekanaF::showRows(const QList<Profession>& rows)
{
    m_model->removeRows(0, m_model->rowCount());
    for (const auto& p : rows)
        m_model->appendRow({new QStandardItem(p.code), new QStandardItem(p.name)});
    // The first row becomes current, so SEC() and the copy actions have a row to work on without a
    // click.
    if (!rows.isEmpty())
        m_grid->selectRow(0);
}

int TmeslekanaF::rowCount() const
{
    return m_model->rowCount();
}

// Gives an empty Profession when no row is current, as after a search that found nothing; SEC()
// tests for this.
Profession TmeslekanaF::current() const
{
    const int row = m_grid->currentIndex().row();
    if (row < 0)
        return {};
    return {m_model->item(row, 0)->text(), m_model->item(row, 1)->text()};
}

Connective TmeslekanaF::connective() const
{
    return m_or->isChecked() ? Connective::Veya : Connective::Ve;
}

void TmeslekanaF::ARA()
{
    // An empty first word means the whole list, even if the second box holds text.
    m_filtered = !m_word1->text().isEmpty();
    showRows(m_filtered ? ProfessionList::filtered(m_all, m_word1->text(), m_word2->text(), connective()) : m_all);
}

void TmeslekanaF::YeniArama()
{
    m_filtered = false;
    {
        // With signals blocked the clearing does not reach the typing handler; the showRows()
        // below refills the grid once.
        QSignalBlocker b1(m_word1), b2(m_word2);
        m_word1->clear();
        m_word2->clear();
    }
    showRows(m_all);
}

void TmeslekanaF::sortBy(int column)
{
    // This window's own order: a title click here never touches another window's.
    const QString field = column == 1 ? QStringLiteral("meslek_adi") : QStringLiteral("meslek_kodu");
    // Must be worked out before m_orderField changes. From the initial code order ascending, a
    // click on the code title gives descending, a click on the name title then gives names
    // ascending, and a second one names descending.
    m_descending = field == m_orderField ? !m_descending : false;
    m_orderField = field;
    load();
}

void TmeslekanaF::SEC()
{
    if (m_mode != professionmode::Card || !m_writer) {
        prompter().info(QString::fromUtf8(kMsgPickOnlyFromCard));
        return;
    }
    const Profession p = current();
    if (p.code.isEmpty() && p.name.isEmpty())
        return;
    // A false from the writer leaves the window open with the row still selected; it hides only
    // once the pick was taken.
    if (!m_writer(p.code, p.name)) {
        prompter().info(QString::fromUtf8(kMsgCardNeedsPerson));
        return;
    }
    hide();
}

void TmeslekanaF::openForCard(const QString& currentCode, CardWriter writer)
{
    m_mode = professionmode::Card;
    m_writer = std::move(writer);
    // Ends any earlier search before load(), which would otherwise apply it again and could leave
    // the person's code out of the rows.
    YeniArama();
    load();
    // An empty or unlisted code leaves the first row selected by showRows().
    for (int r = 0; !currentCode.isEmpty() && r < m_model->rowCount(); ++r)
        if (m_model->item(r, 0)->text() == currentCode) {
            m_grid->selectRow(r);
            break;
        }
    shell::showWindow(this);
}

// Dropping the writer keeps a pick from reaching the card of an earlier opening. Unlike
// openForCard(), the words and the search stay as they were left.
void TmeslekanaF::openFromMainWindow()
{
    m_mode = professionmode::MainWindow;
    m_writer = nullptr;
    load();
    shell::showWindow(this);
}

} // namespace velmora
