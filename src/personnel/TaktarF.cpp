/*
 * Loads the first sheet of a workbook into a grid and hands its cells to PersonnelImport, which is
 * told by number which column holds which field. loadFile() fills the grid and sets the last row;
 * sicilaktarButClick() checks the number boxes, gathers them with options(), asks for consent and
 * runs the import. The grid is the only link between the two steps, so what is transferred is the
 * text in the grid, not the file. Sheet rows and columns count from 1 in the boxes and from 0 in
 * the grid.
 */
#include "personnel/TaktarF.h"

#include "common/checked_entry.h"
#include "common/prompter.h"
#include "common/spreadsheet_reader.h"
#include "common/widget_helpers.h"
#include "shell/relabel.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velmora {

namespace {

// Asked when the identity check is off: it announces that each row becomes a new record. The other
// text announces that persons found by identity number only have their wages, workplace,
// department and duty updated.
const char* const kAskPlain =
    "Girmiş olduğunuz değerlere göre excelden aktarım yapılacaktır!\n\rPersonel kayıtları yeni kayıt olarak işlenecektir. "
    "\n\rHerbir personele \"P\" ile başlayan personel numaraları verilecektir.\n\rİşleme devam etmek istiyormusunuz?";
const char* const kAskIdentity =
    "Girmiş olduğunuz değerlere göre excelden aktarım yapılacaktır!\n\rAktarım işlemi kayıtlı personelerden TC kimlik "
    "numaraları tutanların sadece \n\rbrüt ücret, ilave ücreti, işyeri, bölümü ve görevi kayıtlarda düzeltilecek; \n\rTC "
    "kimlik numarasından bulunamayanlar yeni personel kaydı olarak yapılacaktır.\n\rİşleme devam etmek istiyormusunuz?";

// The boxes of the previous employer sit in their own group.
bool previousEmployerBox(const char* box)
{
    // The names are plain C strings, so qstrcmp() compares their text; == would compare addresses.
    return qstrcmp(box, "kumlevmEdit") == 0 || qstrcmp(box, "KVMYiliEdit") == 0 || qstrcmp(box, "asgarikumEdit") == 0;
}

// An empty or unreadable box gives 0. As a column, 0 matches no cell, and the cell reader of
// sicilaktarButClick() returns an empty text for it.
int wholeNumber(const QLineEdit* e) { return e->text().toInt(); }

} // namespace

TaktarF::TaktarF(QSqlDatabase db, QWidget* parent) : QWidget(parent), m_db(std::move(db))
{
    setObjectName(QStringLiteral("aktarF"));
    setWindowTitle(QStringLiteral("Velmora - Excelden Personel Listesi Aktarımı"));
    auto* outer = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    auto* fields = new QGridLayout;
    auto* previous = new QGroupBox(QStringLiteral("Önceki İşyeri Bilgileri"), this);
    previous->setObjectName(QStringLiteral("GroupBox1"));
    auto* previousLayout = new QGridLayout(previous);
    // Separate counters: k places the fields of the main grid, p those of the previous employer's
    // group. A field of that group leaves k alone, so the main grid gets no gap.
    int k = 0, p = 0;
    constexpr int kPerColumn = 10;
    for (const ImportField& f : importFields()) {
        auto* label = new QLabel(QString::fromUtf8(f.label), this);
        // The extra wage's caption follows the working settings' name for it.
        label->setObjectName(qstrcmp(f.box, "ilaveE") == 0 ? QStringLiteral("Label3") : QStringLiteral("L_") + QString::fromLatin1(f.box));
        // A field without a positive default column starts with an empty box.
        auto* edit = new QLineEdit(f.defaultColumn > 0 ? QString::number(f.defaultColumn) : QString(), this);
        edit->setObjectName(QString::fromLatin1(f.box));
        // A column number: a letter or a fifth digit is refused by the caption beside it.
        markDigitsEntry(edit, label->text(), 4);
        edit->setMaximumWidth(48);
        // The box name is the key under which options() passes the column number on, so it must
        // stay the name the import knows.
        m_boxes.insert(edit->objectName(), edit);
        if (previousEmployerBox(f.box)) {
            previousLayout->addWidget(label, p, 0);
            previousLayout->addWidget(edit, p, 1);
            ++p;
            continue;
        }
        // Columns of ten fields, each taking two grid columns for caption and box: k = 13 lands in
        // row 3, caption in grid column 2 and box in 3.
        fields->addWidget(label, k % kPerColumn, 2 * (k / kPerColumn));
        fields->addWidget(edit, k % kPerColumn, 2 * (k / kPerColumn) + 1);
        ++k;
    }
    top->addLayout(fields);

    auto* side = new QVBoxLayout;
    side->addWidget(previous);
    auto* rows = new QGridLayout;
    m_firstRow = new QLineEdit(QStringLiteral("2"), this);
    m_firstRow->setObjectName(QStringLiteral("bassatirE"));
    m_lastRow = new QLineEdit(QStringLiteral("999"), this);
    m_lastRow->setObjectName(QStringLiteral("bitsatirE"));
    for (QLineEdit* e : {m_firstRow, m_lastRow})
        e->setMaximumWidth(64);
    markDigitsEntry(m_firstRow, QStringLiteral("Başlama Satırı"), 7);
    markDigitsEntry(m_lastRow, QStringLiteral("Bitiş Satırı"), 7);
    rows->addWidget(new QLabel(QStringLiteral("Başlama Satırı"), this), 0, 0);
    rows->addWidget(m_firstRow, 0, 1);
    rows->addWidget(new QLabel(QStringLiteral("Bitiş Satırı"), this), 1, 0);
    rows->addWidget(m_lastRow, 1, 1);
    side->addLayout(rows);
    m_together = new QCheckBox(QStringLiteral("Adı ve Soyadı Sadece Bu Sütünda"), this);
    m_together->setObjectName(QStringLiteral("adsoyadCheck"));
    m_net = new QCheckBox(QStringLiteral("Net Ücretten mi?"), this);
    m_net->setObjectName(QStringLiteral("nettenmiCheck"));
    m_identity = new QCheckBox(QStringLiteral("TC Kimlikten Kontrollü Giriş Yap"), this);
    m_identity->setObjectName(QStringLiteral("TCCheck"));
    for (QCheckBox* c : {m_together, m_net, m_identity})
        side->addWidget(c);
    auto* load = namedButton(QStringLiteral("Excel'den Veri Al"), QStringLiteral("excelBut"), this);
    auto* transfer = namedButton(QStringLiteral("Kayıtlara Aktar"), QStringLiteral("sicilaktarBut"), this);
    connect(load, &QPushButton::clicked, this, &TaktarF::excelButClick);
    connect(transfer, &QPushButton::clicked, this, &TaktarF::sicilaktarButClick);
    side->addWidget(load);
    side->addWidget(transfer);
    side->addStretch();
    top->addLayout(side);
    top->addStretch();
    outer->addLayout(top);

    auto* note1 = new QLabel(QStringLiteral("Tablonun ÜST satırında yer alan SÜTUN numaraları yazılacak."), this);
    auto* note2 = new QLabel(QString::fromUtf8(kMsgWorkbookNote), this);
    for (QLabel* l : {note1, note2}) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        outer->addWidget(l);
    }

    m_grid = new QTableWidget(this);
    m_grid->setObjectName(QStringLiteral("StringGrid1"));
    outer->addWidget(m_grid, 1);
    resetGrid(2, 2);

    shell::RelabelService::instance().subscribeByName(this);
}

// Empties the grid and numbers both headers from 1, so the number read above a column is the one
// to type in a field's box.
void TaktarF::resetGrid(int dataRows, int columns)
{
    // clear() removes the header texts along with the cells but keeps the size, so size and
    // headers are set again below.
    m_grid->clear();
    m_grid->setRowCount(dataRows);
    m_grid->setColumnCount(columns);
    QStringList rowHeads, colHeads;
    for (int r = 1; r <= dataRows; ++r)
        rowHeads << QString::number(r);
    for (int c = 1; c <= columns; ++c)
        colHeads << QString::number(c);
    m_grid->setVerticalHeaderLabels(rowHeads);
    m_grid->setHorizontalHeaderLabels(colHeads);
}

void TaktarF::excelButClick()
{
    // Emptied before the dialog opens: cancelling it also discards a sheet loaded earlier.
    resetGrid(2, 2);
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Velmora"), QString(),
                                                      QStringLiteral("Excel Dosayaları (*.xls *.xlsx)"));
    if (path.isEmpty()) {
        // With no sheet, the last row goes to 1, ahead of the first row's initial 2.
        m_lastRow->setText(QStringLiteral("1"));
        return;
    }
    loadFile(path);
}

void TaktarF::loadFile(const QString& path)
{
    // Repeated here because loadFile() can be called without the button; a failed read then leaves
    // the empty grid and a last row of 1.
    resetGrid(2, 2);
    m_lastRow->setText(QStringLiteral("1"));
    const SheetReadResult read = readFirstWorksheet(path);
    if (!read.ok()) {
        prompter().error(read.error);
        return;
    }
    const SheetGrid& g = read.grid;
    // The block read reaches one row and one column past the last used cell, at most the limit.
    const int rows = std::min(g.usedRows + 1, g.rowLimit);
    // With 40 used rows under a higher limit, rows is 41, the grid gets 42 rows and the last row
    // box shows 41. The extra column stays empty.
    const int cols = g.columnCount() + 1;
    // Repainting is off while the cells are filled, and must be turned on again before the warning
    // below.
    m_grid->setUpdatesEnabled(false);
    resetGrid(rows + 1, cols);
    for (int r = 0; r < g.rowCount(); ++r)
        for (int c = 0; c < g.columnCount(); ++c)
            if (!g.rows[size_t(r)].at(c).isEmpty())
                m_grid->setItem(r, c, new QTableWidgetItem(g.rows[size_t(r)].at(c)));
    m_grid->setUpdatesEnabled(true);
    m_lastRow->setText(QString::number(rows));
    if (!g.cutWarning().isEmpty())
        prompter().warning(g.cutWarning());
}

ImportOptions TaktarF::options() const
{
    ImportOptions o;
    // Every box is passed on, an empty one as column 0.
    for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it)
        o.columns.insert(it.key(), wholeNumber(it.value()));
    o.nameAndSurnameTogether = m_together->isChecked();
    o.netWages = m_net->isChecked();
    o.byIdentity = m_identity->isChecked();
    o.firstRow = wholeNumber(m_firstRow);
    // The grid holds one row past the sheet's block; no row beyond it is read.
    o.lastRow = std::min(wholeNumber(m_lastRow), m_grid->rowCount());
    return o;
}

void TaktarF::sicilaktarButClick()
{
    // A column or row number not taken is not read as another one ("12a" as column 12).
    QList<const QWidget*> boxes{m_firstRow, m_lastRow};
    for (const QLineEdit* e : std::as_const(m_boxes))
        boxes << e;
    if (!checkedEntriesReadable(boxes))
        return;
    // Read after the check and before the question, so the import uses the very values the
    // question was chosen by.
    const ImportOptions o = options();
    if (prompter().yesNo(QString::fromUtf8(o.byIdentity ? kAskIdentity : kAskPlain)) != Answer::Yes)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The explicit ParamsLoader gives both branches of the choice one type. Without a loader set
    // from outside, the working month's parameters are used.
    PersonnelSaver saver(m_db, m_loader ? m_loader : PersonnelSaver::ParamsLoader([] { return workingMonthParams(); }));
    PersonnelImport import(m_db, saver);
    const QTableWidget* grid = m_grid;
    // The import asks for cells by sheet numbers: row 2, column 3 is grid item (1, 2). Blank cells
    // were given no item when loading, and positions outside the grid have none either; both come
    // back as an empty text.
    const ImportOutcome out = import.run(
        [grid](int r, int c) {
            const QTableWidgetItem* item = grid->item(r - 1, c - 1);
            return item ? item->text() : QString();
        },
        o);
    // Restored before any message, so that the prompts do not appear under the wait cursor.
    QApplication::restoreOverrideCursor();
    if (!out.completed) {
        prompter().error(out.failureMessage());
        return;
    }
    // Only a completed import gets here, and the refresh runs before the completion message is
    // shown.
    if (afterTransfer)
        afterTransfer();
    prompter().info(out.completionMessage());
}

void TaktarF::hideEvent(QHideEvent* e)
{
    // Override cursors are a stack shared by the whole application; the loop empties it, including
    // those set elsewhere.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    if (whenHidden)
        whenHidden();
    QWidget::hideEvent(e);
}

} // namespace velmora
