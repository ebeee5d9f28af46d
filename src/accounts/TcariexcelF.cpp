/*
 * Loads the first worksheet of an Excel file into a grid and posts its rows to the current
 * accounts. The boxes say which sheet column holds which value and which rows to take; kBoxes ties
 * a box to its ImportSettings field, and the code that builds, fills, reads and checks the boxes
 * loops over it. loadFile fills the grid and the last row, sicilaktarButClick checks the boxes,
 * saves the map and asks, and CariAktarSakla hands the grid to MovementImport. The constructor
 * leaves the boxes empty, so hafizadanoku has to run before the saved map shows.
 */
#include "accounts/TcariexcelF.h"

#include "common/date_box.h"
#include "accounts/kinds.h"
#include "common/amount_text.h"
#include "common/enter_moves.h"
#include "common/prompter.h"
#include "common/session.h"
#include "common/spreadsheet_reader.h"
#include "common/widget_helpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velmora::accounts {

namespace {

// The item role marking a cell whose formula has no kept result.
constexpr int kFormulaWithoutResult = Qt::UserRole + 1;
// The largest column or row number of a box: the last row a worksheet has.
constexpr double kLastMovementSheetNumber = 1048576;

// Ties one edit to its setting. The object name is also the key into m_boxes, and text is a
// pointer to member, so s.*b.text reaches the matching field of whichever ImportSettings is at
// hand.
struct Box {
    const char* name;
    const char* label;
    QString ImportSettings::*text;
};
// A row added here gets its edit, loading, saving and number check from the loops below. The
// pointers found in m_boxes are used without a null test, so names must match: loadFile looks up
// bitsatirE by its literal name.
const Box kBoxes[] = {
    {"koduEdit", "Personel Kodu", &ImportSettings::code},     {"borcE", "Borç Tutarı", &ImportSettings::debit},
    {"alacakE", "Alacak Tutarı", &ImportSettings::credit},    {"aciklamaE", "Açıklama", &ImportSettings::description},
    {"tarihEdit", "Tarih", &ImportSettings::date},            {"yiliayiEdit", "Yılı/Ayı", &ImportSettings::month},
    {"turuEdit", "Türü", &ImportSettings::kind},              {"bassatirE", "Başlama Satırı", &ImportSettings::firstRow},
    {"bitsatirE", "Bitiş Satırı", &ImportSettings::lastRow},
};

} // namespace

TcariexcelF::TcariexcelF(QSqlDatabase db, QWidget* parent) : QWidget(parent), m_db(std::move(db))
{
    setObjectName(QStringLiteral("cariexcelF"));
    setWindowTitle(QStringLiteral("Velmora - Excelden Cari Hesaba Aktarım"));
    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    outer->addLayout(top);

    auto* columns = new QGroupBox(QStringLiteral("SÜTUN NO"), this);
    auto* colForm = new QFormLayout(columns);
    auto* rows = new QGroupBox(QStringLiteral("SATIR NO"), this);
    auto* rowForm = new QFormLayout(rows);
    for (const Box& b : kBoxes) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(b.name));
        // A column or row number: every key is taken as typed ("1.5" is no column 15, "-5" no
        // column 5) and a text that is no such number is refused by name.
        markAmountEntry(e, QString::fromUtf8(b.label), countRule(kLastMovementSheetNumber));
        e->setMaximumWidth(70);
        m_boxes.insert(QString::fromLatin1(b.name), e);
        // Comparing the member pointers sends the first and last row to the row group; the other
        // boxes are sheet columns.
        const bool isRow = b.text == &ImportSettings::firstRow || b.text == &ImportSettings::lastRow;
        (isRow ? rowForm : colForm)->addRow(QString::fromUtf8(b.label), e);
    }
    m_duplicate = new QCheckBox(QStringLiteral("Mükerrer Kayıt Kontrolü Yap (*)"), this);
    m_duplicate->setObjectName(QStringLiteral("mukerrerCheck"));
    rowForm->addRow(m_duplicate);
    top->addWidget(columns);
    top->addWidget(rows);

    auto* defaults = new QGroupBox(QStringLiteral("TÜRÜ/DÖNEMİ/TARİHİ AYARLARI"), this);
    auto* defForm = new QFormLayout(defaults);
    m_kind = new QComboBox(this);
    m_kind->setObjectName(QStringLiteral("ComboBox1"));
    m_currency = new QComboBox(this);
    m_currency->setObjectName(QStringLiteral("dovizBox"));
    m_currency->addItems({QStringLiteral("TL"), QStringLiteral("USD"), QStringLiteral("EURO")});
    m_date = new DateBox(QDate::currentDate(), this);
    m_date->setObjectName(QStringLiteral("DateTimePicker1"));
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    m_month = new QComboBox(this);
    m_month->setObjectName(QStringLiteral("ComboBox2"));
    defForm->addRow(QStringLiteral("Türü"), m_kind);
    defForm->addRow(QStringLiteral("PB"), m_currency);
    defForm->addRow(QStringLiteral("Tarih"), m_date);
    defForm->addRow(QStringLiteral("Yılı/Ayı"), m_month);
    top->addWidget(defaults);

    auto* buttons = new QVBoxLayout;
    auto* load = namedButton(QStringLiteral("Excel'den Veri Al"), QStringLiteral("excelBut"), this);
    auto* post = namedButton(QStringLiteral("Cari Hesaba Aktar"), QStringLiteral("sicilaktarBut"), this);
    buttons->addWidget(load);
    buttons->addWidget(post);
    buttons->addStretch();
    top->addLayout(buttons);
    connect(load, &QPushButton::clicked, this, &TcariexcelF::excelButClick);
    connect(post, &QPushButton::clicked, this, &TcariexcelF::sicilaktarButClick);

    auto* note1 = new QLabel(QString::fromUtf8(kMsgWorkbookNote), this);
    note1->setStyleSheet(QStringLiteral("color: #B00000; font-weight: bold;"));
    auto* note2 = new QLabel(QStringLiteral("(*) Aynı ay (Yılı/Ayı) içerisinde aynı türe (Türü) ait iki adet işleme izin vermez"), this);
    outer->addWidget(note1);
    outer->addWidget(note2);

    m_grid = new QTableWidget(this);
    m_grid->setObjectName(QStringLiteral("StringGrid1"));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->setDefaultSectionSize(20);
    m_grid->horizontalHeader()->setDefaultSectionSize(90);
    outer->addWidget(m_grid, 1);
    resetGrid(3, 3);

    setKinds(KindList::load());
    // The signal covers later year changes; a year already open is filled in directly, since a
    // connection made now does not replay it. With no working year yet, the month box stays empty.
    connect(&session(), &Session::yearChanged, this, &TcariexcelF::fillMonths);
    if (session().workingYear() > 0)
        fillMonths(session().workingYear());
    resize(1000, 640);
    // Enter in any edit or box moves to the next control (Shift+Enter to the previous one).
    enterMovesOn(this);
}

void TcariexcelF::fillMonths(int year)
{
    m_month->clear();
    for (int m = 1; m <= 12; ++m)
        m_month->addItem(WorkingPeriod(year, m).text());
    m_month->setCurrentIndex(0);
}

// An empty list leaves no kind selected (-1), so choices() then returns an empty kind.
void TcariexcelF::setKinds(const QStringList& kinds)
{
    m_kind->clear();
    m_kind->addItems(kinds);
    m_kind->setCurrentIndex(kinds.isEmpty() ? -1 : 0);
}

// Drops the items and renumbers the margins. The sizes include row and column 0, so resetGrid(3,
// 3) gives an empty 2 by 2 sheet and gridRows() returns 2.
void TcariexcelF::resetGrid(int rows, int cols)
{
    // Sheet cell (r, c) sits in grid row r, column c: grid row and column 0 number them.
    m_grid->clear();
    m_grid->setRowCount(rows);
    m_grid->setColumnCount(cols);
    m_grid->horizontalHeader()->hide();
    m_grid->verticalHeader()->hide();
    for (int r = 1; r < rows; ++r)
        m_grid->setItem(r, 0, new QTableWidgetItem(QString::number(r)));
    for (int c = 1; c < cols; ++c)
        m_grid->setItem(0, c, new QTableWidgetItem(QString::number(c)));
}

int TcariexcelF::gridRows() const { return m_grid->rowCount() - 1; }

void TcariexcelF::hafizadanoku()
{
    const ImportSettings s = ImportSettings::read();
    for (const Box& b : kBoxes)
        m_boxes.value(QString::fromLatin1(b.name))->setText(s.*b.text);
    m_duplicate->setChecked(s.duplicateCheck);
    // Taken back from the controls, so that hafizayayaz later compares like with like: both sides
    // have passed through the same edits.
    m_shown = settings();
}

ImportSettings TcariexcelF::settings() const
{
    ImportSettings s;
    for (const Box& b : kBoxes)
        s.*b.text = m_boxes.value(QString::fromLatin1(b.name))->text();
    s.duplicateCheck = m_duplicate->isChecked();
    return s;
}

bool TcariexcelF::hafizayayaz()
{
    // Only the columns changed here since they were shown are written: another instance's
    // stay, and one both changed is not kept, naming it.
    const auto caption = [this](const QString& key) {
        // The key is matched, ignoring case, as the start of an object name: "tarih" would find
        // tarihEdit and give "Tarih". The first match wins, and an unknown key comes back as it
        // is.
        for (const Box& b : kBoxes)
            if (QString::fromLatin1(b.name).startsWith(key, Qt::CaseInsensitive))
                return QString::fromUtf8(b.label);
        return key == m_duplicate->objectName() ? m_duplicate->text() : key;
    };
    const ImportSettings now = settings();
    QString error;
    bool meanwhile = false;
    // On success the baseline moves to what was just written, so the next save compares against
    // that. On failure it stays, and the same changes are tried again next time.
    if (now.saveChanges(m_shown, caption, &error, &meanwhile)) {
        m_shown = now;
        return true;
    }
    if (meanwhile) {
        // The import goes on with the columns shown; they are not kept over the other's.
        prompter().warning(error);
        return false;
    }
    // The import goes on; only the columns are not kept for the next one.
    prompter().warning(QStringLiteral("Aktarım ayarları bir sonraki aktarım için saklanamadı.\n\r") + error);
    return false;
}

ImportChoices TcariexcelF::choices() const
{
    return ImportChoices{m_kind->currentText(), m_currency->currentText(), m_date->date(), m_month->currentText()};
}

void TcariexcelF::excelButClick()
{
    resetGrid(3, 3);
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Velmora"), QString(),
                                                      QStringLiteral("Excel Dosayaları (*.xls *.xlsx)"));
    if (!path.isEmpty())
        loadFile(path);
}

bool TcariexcelF::loadFile(const QString& path)
{
    // Emptied before the read, so a refused file leaves no rows of the previous one to be posted.
    resetGrid(3, 3);
    const SheetReadResult read = readFirstWorksheet(path);
    if (!read.ok()) {
        prompter().error(read.error);
        return false;
    }
    const SheetGrid& g = read.grid;
    m_grid->setUpdatesEnabled(false);
    // One more row and column than the sheet, for the number margins: 10 rows by 4 columns make an
    // 11 by 5 grid. Sheet indexes count from 0 and are shifted by 1 when stored.
    resetGrid(g.rowCount() + 1, g.columnCount() + 1);
    // Empty cells get no item; CariAktarSakla reads a missing item as empty text.
    for (int r = 0; r < g.rowCount(); ++r)
        for (int c = 0; c < g.columnCount(); ++c)
            if (!g.rows[size_t(r)].at(c).isEmpty())
                m_grid->setItem(r + 1, c + 1, new QTableWidgetItem(g.rows[size_t(r)].at(c)));
    // A formula without a kept result shows empty, but the import tells it from an empty cell.
    for (const auto& [r, c] : g.formulasWithoutResult) {
        auto* item = new QTableWidgetItem;
        item->setData(kFormulaWithoutResult, true);
        m_grid->setItem(r + 1, c + 1, item);
    }
    m_grid->setUpdatesEnabled(true);
    // The import range ends at the last row of the sheet unless the user changes it. Loading
    // replaces whatever hafizadanoku put in this box.
    m_boxes.value(QStringLiteral("bitsatirE"))->setText(QString::number(g.rowCount()));
    if (!g.cutWarning().isEmpty())
        prompter().warning(g.cutWarning());
    return true;
}

void TcariexcelF::sicilaktarButClick()
{
    // Nothing is imported, nor kept for the next import, from a column or row that is no number.
    for (const Box& b : kBoxes)
        if (const QLineEdit* e = m_boxes.value(QString::fromLatin1(b.name)); !amountEntryPasses(e)) {
            prompter().warning(amountEntryMessage(e));
            return;
        }
    // A failed save does not stop the import, which takes its map from the boxes. The map is also
    // kept when the question below is answered with no.
    hafizayayaz();
    if (prompter().yesNo(QStringLiteral("Tablodaki veriler cari hesaba aktarılacak\n\rDevam etmek istediğinizden eminmisiniz?")) !=
        Answer::Yes)
        return;
    // A settings problem is told first, as information; completed is looked at after it, so an
    // unfinished import shows as an error only when there was no settings problem.
    const MovementImportOutcome out = CariAktarSakla();
    if (!out.settingsError.isEmpty())
        prompter().info(out.settingsError);
    else if (!out.completed)
        prompter().error(out.failureMessage());
    else
        prompter().info(out.completionMessage());
}

MovementImportOutcome TcariexcelF::CariAktarSakla()
{
    // Row and column are grid positions, the same numbers the user types: sheet cell B3 is row 3,
    // column 2.
    const auto cell = [this](int r, int c) {
        const QTableWidgetItem* item = m_grid->item(r, c);
        return item ? item->text() : QString();
    };
    // Such a cell has an item with empty text, which cell() alone would return like a blank one.
    // The flag lets the import tell them apart.
    const auto unresolved = [this](int r, int c) {
        const QTableWidgetItem* item = m_grid->item(r, c);
        return item && item->data(kFormulaWithoutResult).toBool();
    };
    return MovementImport(m_db).run(cell, gridRows(), settings(), choices(), unresolved);
}

} // namespace velmora::accounts
