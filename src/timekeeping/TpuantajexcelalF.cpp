/*
 * Takes attendance figures from an Excel workbook into the monthly attendance sheet, using a form
 * where the user gives the column of each figure and the rows to read. `readWorkbook` puts the
 * workbook into `m_sheet`, and `fillGrid` shows it under numbered headings so the column numbers
 * can be read off. `hafizadanoku` fills the form from the settings file and notes the result in
 * `m_shown`. `transfer` checks the boxes, saves what differs from `m_shown`, then hands sheet and
 * settings to `transferToSheet`.
 */
#include "timekeeping/TpuantajexcelalF.h"

#include "common/amount_text.h"
#include "common/enter_moves.h"
#include "common/prompter.h"
#include "common/spreadsheet_reader.h"
#include "common/widget_helpers.h"

#include <QButtonGroup>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velmora::timekeeping {

namespace {
QString u(const char* s) { return QString::fromUtf8(s); }

// The largest column or row number of a box: the last row a worksheet has.
constexpr double kLastAttendanceSheetNumber = 1048576;

// `name` is the key in `m_edits` and in `ImportSettings::edits`, so it must stay unique. `label`
// is the text beside the box and in its messages.
struct EditSpec {
    const char* name;
    const char* label;
};
// The order sets the place on the form and the order in which `transfer` checks the boxes.
// "bitsatirE" and "calismasaatiE" are also looked up by name in the code below, so a renaming must
// reach those places too.
const EditSpec kEdits[] = {
    {"koduEdit", "Personel Kodu"},          {"adsoyadE", "Adı Soyadı"},
    {"normalgunE", "Normal Günü"},          {"tatilgunE", "Tatil Günü"},
    {"RtatilgunuE", "Resmi Tatil Günü"},    {"bayramgunuE", "Bayram Günü"},
    {"ucretliizingunuE", "Ücretli İzin Günü"}, {"normalsaatE", "Normal Saati"},
    {"tatilsaatE", "Tatil Saati"},          {"RtatilsaatiE", "Resmi Tatil Saati"},
    {"bayramsaatiE", "Bayram Saati"},       {"ucretliizinsaatiE", "Ücretli İzin Saati"},
    {"normalfazlamesaiE", "N. Fazla Mesai"}, {"tatilfazlamesaiE", "Tatil Fazla Mesai"},
    {"EksikGunEdit", "Eksik Gün"},          {"EksikGunEditNed", "Eksik Gün Ned."},
    {"EksikSaatEdit", "Eksik Saati"},       {"bassatirE", "Başlama Satırı"},
    {"bitsatirE", "Bitiş Satırı"},          {"calismasaatiE", "Günlük Çalışma Saati"}};
} // namespace

// Both functions are only stored here and called in `transfer`. The form starts with the default
// settings; the settings file is read by `hafizadanoku`.
TpuantajexcelalF::TpuantajexcelalF(std::function<attendance::SheetGrid*()> target, std::function<void()> written, QWidget* parent)
    : QWidget(parent), m_target(std::move(target)), m_written(std::move(written))
{
    setObjectName(QStringLiteral("puantajexcelalF"));
    setWindowTitle(u("Velmora - Excelden Puantaja Aktarım"));
    m_grid = new QTableWidget(this);
    m_grid->setObjectName(QStringLiteral("StringGrid1"));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* form = new QGridLayout;
    int i = 0;
    for (const EditSpec& e : kEdits) {
        const bool dailyHours = QLatin1String(e.name) == QLatin1String("calismasaatiE");
        auto* edit = namedEdit(e.name, this, dailyHours);
        // Every key is taken as typed ("1.5" is no column 15, "-5" no column 5); a text that is
        // no column or row number, or no day's hours, is refused by name.
        markAmountEntry(edit, u(e.label), dailyHours ? unsignedRule(24) : countRule(kLastAttendanceSheetNumber));
        m_edits.insert(QString::fromLatin1(e.name), edit);
        // Two label and edit pairs share a form row: entry 5 goes to row 2, its label in column 2
        // and its edit in column 3.
        form->addWidget(new QLabel(u(e.label), this), i / 2, (i % 2) * 2);
        form->addWidget(edit, i / 2, (i % 2) * 2 + 1);
        ++i;
    }
    auto* dh = new QGroupBox(this);
    dh->setObjectName(QStringLiteral("RadioGroup1"));
    auto* cn = new QGroupBox(this);
    cn->setObjectName(QStringLiteral("RadioGroup2"));
    m_daysOrHours = new QButtonGroup(this);
    m_codeOrName = new QButtonGroup(this);
    auto* dhLay = new QVBoxLayout(dh);
    auto* cnLay = new QVBoxLayout(cn);
    const char* dhItems[] = {"Günlerden Aktar", "Saatlerden Aktar"};
    const char* cnItems[] = {"Personel Kodundan", "Adı Soyadından"};
    // The index becomes the button id, and `showSettings` and `settings` rely on it: id 1 means by
    // hours in the first group and by name in the second.
    for (int k = 0; k < 2; ++k) {
        auto* a = new QRadioButton(u(dhItems[k]), dh);
        m_daysOrHours->addButton(a, k);
        dhLay->addWidget(a);
        auto* b = new QRadioButton(u(cnItems[k]), cn);
        m_codeOrName->addButton(b, k);
        cnLay->addWidget(b);
    }
    m_onlyOvertime = namedCheck("Sadece fazla mesailer alınacak", "SadeceFazlaMesaiCheck", false, this);
    m_onlyMissing = namedCheck("Sadece eksik günler alınacak", "SadeceEksikGunCheck", false, this);
    auto* read = namedButton(u("Excel'den Veri Al"), QStringLiteral("excelBut"), this);
    auto* go = namedButton(u("Puantaja Aktar"), QStringLiteral("sicilaktarBut"), this);
    auto* side = new QVBoxLayout;
    side->addWidget(new QLabel(QString::fromUtf8(kMsgWorkbookNote), this));
    side->addLayout(form);
    side->addWidget(dh);
    side->addWidget(cn);
    side->addWidget(m_onlyOvertime);
    side->addWidget(m_onlyMissing);
    side->addWidget(read);
    side->addWidget(go);
    side->addStretch();
    auto* lay = new QHBoxLayout(this);
    lay->addWidget(m_grid, 1);
    lay->addLayout(side);
    // Needs the edits and radio buttons above to exist, as it writes to them directly.
    showSettings(ImportSettings::defaults());

    connect(read, &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Velmora"), {}, u("Excel Dosayaları (*.xls *.xlsx)"));
        // Cancelling the file dialog drops the workbook loaded before, whereas a file that cannot
        // be read leaves it in place.
        if (path.isEmpty()) {
            m_sheet = {};
            fillGrid();
            return;
        }
        readWorkbook(path);
    });
    connect(go, &QPushButton::clicked, this, &TpuantajexcelalF::transfer);
    // Enter in any edit or box moves to the next control (Shift+Enter to the previous one).
    enterMovesOn(this);
}

// A box whose key is missing from `s.edits` becomes empty. The two check boxes are not set from
// `s`, and `m_shown` is left to the caller.
void TpuantajexcelalF::showSettings(const ImportSettings& s)
{
    for (auto it = m_edits.begin(); it != m_edits.end(); ++it)
        it.value()->setText(s.edits.value(it.key()));
    m_daysOrHours->button(s.byHours ? 1 : 0)->setChecked(true);
    m_codeOrName->button(s.byName ? 1 : 0)->setChecked(true);
}

// The texts are returned as typed, without a check; `transfer` tests the boxes before it calls
// this.
ImportSettings TpuantajexcelalF::settings() const
{
    ImportSettings s;
    for (auto it = m_edits.begin(); it != m_edits.end(); ++it)
        s.edits.insert(it.key(), it.value()->text());
    s.byHours = m_daysOrHours->checkedId() == 1;
    s.byName = m_codeOrName->checkedId() == 1;
    s.onlyOvertime = m_onlyOvertime->isChecked();
    s.onlyMissing = m_onlyMissing->isChecked();
    return s;
}

void TpuantajexcelalF::hafizadanoku()
{
    // The missing-day columns and the two boxes are not kept: they stay as they are.
    ImportSettings current = settings();
    showSettings(readImportSettings(importSettingsPath(), current));
    // Read back from the widgets, so that `transfer` later compares two results of `settings` and
    // sees only what changed on the form.
    m_shown = settings();
}

void TpuantajexcelalF::fillGrid()
{
    // Row 0 and column 0 hold the numbers, so grid positions equal the sheet's own, counted from
    // 1. With no data the minimum of 3 still shows headings 1 and 2.
    const int rows = std::max(3, m_sheet.gridRows()), columns = std::max(3, m_sheet.gridColumns());
    m_grid->clear();
    m_grid->setRowCount(rows);
    m_grid->setColumnCount(columns);
    for (int c = 1; c < columns; ++c)
        m_grid->setItem(0, c, new QTableWidgetItem(QString::number(c)));
    for (int r = 1; r < rows; ++r) {
        m_grid->setItem(r, 0, new QTableWidgetItem(QString::number(r)));
        for (int c = 1; c < columns; ++c)
            if (const QString t = m_sheet.cell(r, c); !t.isEmpty())
                m_grid->setItem(r, c, new QTableWidgetItem(t));
    }
    // Each fill replaces the end row, even one typed or loaded from the settings file. `m_shown`
    // is not touched, so `transfer` may see this box as changed.
    m_edits.value(QStringLiteral("bitsatirE"))->setText(QString::number(std::max(1, m_sheet.lastRow())));
}

bool TpuantajexcelalF::readWorkbook(const QString& path)
{
    QString error;
    // Read into a local first, so a failure leaves `m_sheet`, the grid and the end row untouched.
    ImportSheet read = readImportSheet(path, &error);
    if (!error.isEmpty()) {
        // The grid keeps the workbook read before.
        prompter().warning(error);
        return false;
    }
    m_sheet = std::move(read);
    fillGrid();
    return true;
}

void TpuantajexcelalF::transfer()
{
    // Nothing is imported, nor kept for the next import, from a column or row that is no number.
    for (const EditSpec& e : kEdits)
        if (const QLineEdit* edit = m_edits.value(QString::fromLatin1(e.name)); !amountEntryPasses(edit)) {
            prompter().warning(amountEntryMessage(edit));
            return;
        }
    const ImportSettings s = settings();
    // Only the columns changed here since they were shown are written: another instance's
    // stay, and one both changed is not kept, naming it.
    const auto caption = [this](const QString& key) {
        // Only the part before the first dot names the box: "bassatirE.x" gives "bassatirE",
        // captioned "Başlama Satırı".
        const QString edit = key.section(u'.', 0, 0);
        for (const EditSpec& e : kEdits)
            if (edit == QString::fromLatin1(e.name))
                return u(e.label);
        if (key == u"gunsaatsec")
            return m_daysOrHours->button(0)->text() + u'/' + m_daysOrHours->button(1)->text();
        if (key == u"kodadsec")
            return m_codeOrName->button(0)->text() + u'/' + m_codeOrName->button(1)->text();
        return key;
    };
    QString error;
    // `m_shown` moves on only after a successful save, so after a failure the next transfer
    // compares with the old values again.
    if (saveChangedImportSettings(m_shown, s, caption, &error))
        m_shown = s;
    else
        prompter().warning(error); // the transfer goes on with the columns shown
    // Asked for at each transfer, since the open sheet can change. Without one the transfer ends
    // silently, though the settings have already been saved.
    attendance::SheetGrid* grid = m_target ? m_target() : nullptr;
    if (!grid)
        return;
    // A returned text means refusal: it is shown and `m_written` is not called.
    if (const QString refusal = transferToSheet(m_sheet, s, *grid); !refusal.isEmpty()) {
        prompter().info(refusal);
        return;
    }
    if (m_written)
        m_written();
}

} // namespace velmora::timekeeping
