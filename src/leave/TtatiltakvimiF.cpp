/*
 * Shows one year of public holidays in a grid and lets the user add, change and delete them
 * through the editor below it. The year box drives the grid: a new year in the box refills the
 * rows from the calendar. A click copies a grid row into the editor, and the buttons hand the
 * editor's content back to the calendar. The row id travels hidden in the first cell, which is how
 * a change or a deletion finds its record. After a write the year is read again, so the grid shows
 * what is stored and not what was typed.
 */
#include "leave/TtatiltakvimiF.h"

#include "common/checked_entry.h"
#include "common/date_box.h"
#include "common/prompter.h"
#include "common/widget_helpers.h"
#include "common/whole_number_box.h"
#include "leave/leave_schema.h"
#include "personnel/personnel_list_grid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace velmora::leave {

// The calendar is kept as a plain pointer and used by the button handlers, so it has to outlive
// this window.
TtatiltakvimiF::TtatiltakvimiF(HolidayCalendar* calendar, QWidget* parent) : QWidget(parent), m_calendar(calendar)
{
    setObjectName(QStringLiteral("tatiltakvimiF"));
    setWindowTitle(QStringLiteral("Velmora - Resmi ve Dini Tatil Takvimi"));
    auto* v = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Yıl"), this));
    m_year = new WholeNumberBox(QStringLiteral("Yıl"), 2000, 2099, this);
    m_year->setObjectName(QStringLiteral("yilEdit"));
    m_year->setValue(QDate::currentDate().year());
    top->addWidget(m_year);
    auto* addYear = namedButton(QStringLiteral("Yıl Ekle"), QStringLiteral("yilEkleBut"), this);
    top->addWidget(addYear);
    top->addStretch(1);
    v->addLayout(top);

    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_rows = new QStandardItemModel(0, 4, m_grid);
    m_rows->setHorizontalHeaderLabels(
        {QStringLiteral("Tarih"), QStringLiteral("Tatil Türü"), QStringLiteral("Yarım Gün"), QStringLiteral("Açıklama")});
    m_grid->setModel(m_rows);
    setupListGrid(m_grid);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    v->addWidget(m_grid, 1);

    auto* editor = new QGridLayout;
    m_date = new DateBox(QDate::currentDate(), this);
    m_date->setObjectName(QStringLiteral("tarihDate"));
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    m_kind = new QComboBox(this);
    m_kind->setObjectName(QStringLiteral("tatilturuCombo"));
    // loadCurrent() picks an entry here by its text, so the stored tatil_turu has to match one of
    // these two strings to be selected.
    m_kind->addItems({kOfficial, kReligious});
    m_half = new QCheckBox(QStringLiteral("Yarım Gün (öğleden sonra)"), this);
    m_half->setObjectName(QStringLiteral("yarimgunCheck"));
    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("aciklamaEdit"));
    // The field holds 100 characters: a longer text is refused by the caption, never cut.
    markTextEntry(m_text, QStringLiteral("Açıklama"), 100);
    editor->addWidget(new QLabel(QStringLiteral("Tarih"), this), 0, 0);
    editor->addWidget(m_date, 0, 1);
    editor->addWidget(new QLabel(QStringLiteral("Tatil Türü"), this), 0, 2);
    editor->addWidget(m_kind, 0, 3);
    editor->addWidget(m_half, 0, 4);
    editor->addWidget(new QLabel(QStringLiteral("Açıklama"), this), 1, 0);
    editor->addWidget(m_text, 1, 1, 1, 4);
    editor->setColumnStretch(5, 1); // the boxes keep their size; the free room goes right
    v->addLayout(editor);

    auto* buttons = new QHBoxLayout;
    auto* add = namedButton(QStringLiteral("Ekle"), QStringLiteral("ekleBut"), this);
    auto* change = namedButton(QStringLiteral("Değiştir"), QStringLiteral("degistirBut"), this);
    auto* del = namedButton(QStringLiteral("Sil"), QStringLiteral("silBut"), this);
    auto* close = namedButton(QStringLiteral("Kapat"), QStringLiteral("kapatBut"), this);
    for (QPushButton* b : {add, change, del, close})
        buttons->addWidget(b);
    for (QPushButton* b : {addYear, add, change})
        markSaveAction(b);
    buttons->addStretch(1);
    v->addLayout(buttons);

    // Connected only after the box has its first value and the grid model exists. The first fill
    // therefore comes from the explicit showYear() at the end of the constructor.
    connect(m_year, &QSpinBox::valueChanged, this, &TtatiltakvimiF::showYear);
    connect(addYear, &QPushButton::clicked, this, &TtatiltakvimiF::addYear);
    connect(add, &QPushButton::clicked, this, &TtatiltakvimiF::addRow);
    connect(change, &QPushButton::clicked, this, &TtatiltakvimiF::changeRow);
    connect(del, &QPushButton::clicked, this, &TtatiltakvimiF::deleteRow);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(m_grid, &QTableView::clicked, this, &TtatiltakvimiF::loadCurrent);
    resize(640, 520);
    showYear(m_year->value());
}

// Fills the grid for a year and keeps the year box in step. With the box on 2024, showYear(2025)
// only sets the box; its valueChanged signal calls back with 2025, the values now agree, and the
// rows are read once instead of twice.
void TtatiltakvimiF::showYear(int year)
{
    if (m_year->value() != year) {
        m_year->setValue(year); // shows the year through the box's change
        return;
    }
    // Removing the rows keeps the column headers, which clearing the model would drop.
    m_rows->removeRows(0, m_rows->rowCount());
    for (const Row& r : m_calendar->yearRows(year)) {
        // The texts are also the source for loadCurrent(): the date must keep the format parsed
        // there (23 April 2024 is "23.04.2024"), and "E" is what it takes for a half day.
        QList<QStandardItem*> items{new QStandardItem(r.date(QStringLiteral("tarih")).toString(QStringLiteral("dd.MM.yyyy"))),
                                    new QStandardItem(r.text(QStringLiteral("tatil_turu"))),
                                    new QStandardItem(r.flag(QStringLiteral("yarim_gun")) ? QStringLiteral("E")
                                                                                          : QStringLiteral("H")),
                                    new QStandardItem(r.text(QStringLiteral("aciklama")))};
        // The id sits on column 0 because currentId() looks there, whichever column is current.
        items[0]->setData(r.integer(QStringLiteral("tid")), Qt::UserRole);
        m_rows->appendRow(items);
    }
}

// Returns 0 when no row is current, which callers treat as "no record".
qint64 TtatiltakvimiF::currentId() const
{
    const QModelIndex i = m_grid->currentIndex();
    return i.isValid() ? m_rows->item(i.row(), 0)->data(Qt::UserRole).toLongLong() : 0;
}

// Copies the current row into the editor by parsing the cell texts back; the calendar is not asked
// again.
void TtatiltakvimiF::loadCurrent()
{
    const QModelIndex i = m_grid->currentIndex();
    if (!i.isValid())
        return;
    m_date->setDate(QDate::fromString(m_rows->item(i.row(), 0)->text(), QStringLiteral("dd.MM.yyyy")));
    m_kind->setCurrentText(m_rows->item(i.row(), 1)->text());
    m_half->setChecked(m_rows->item(i.row(), 2)->text() == QStringLiteral("E"));
    m_text->setText(m_rows->item(i.row(), 3)->text());
}

// Carries no tid: addRow() saves it as it is, and changeRow() sets the id to name the record being
// replaced.
Row TtatiltakvimiF::editorRow() const
{
    return Row{{QStringLiteral("tarih"), m_date->date()},
               {QStringLiteral("tatil_turu"), m_kind->currentText()},
               {QStringLiteral("yarim_gun"), m_half->isChecked()},
               {QStringLiteral("aciklama"), m_text->text()}};
}

void TtatiltakvimiF::addRow()
{
    if (!checkedEntriesReadable({m_text}))
        return;
    Row r = editorRow();
    // The view follows the entered date, not the year box: adding 01.01.2025 while 2024 is shown
    // moves the window to 2025. When the save is refused, the grid and the editor stay as they
    // are.
    if (m_calendar->save(r))
        showYear(m_date->date().year());
}

void TtatiltakvimiF::changeRow()
{
    const qint64 id = currentId();
    // Without a current row there is nothing to change, so the entry is added as a new one.
    if (id <= 0) {
        addRow();
        return;
    }
    if (!checkedEntriesReadable({m_text}))
        return;
    Row r = editorRow();
    r.set(QStringLiteral("tid"), id);
    if (m_calendar->save(r))
        showYear(m_date->date().year());
}

void TtatiltakvimiF::deleteRow()
{
    const qint64 id = currentId();
    // The id is tested first, so the question does not appear when no row is current.
    if (id <= 0 || prompter().yesNo(QString::fromUtf8(kMsgDeleteHoliday)) != Answer::Yes)
        return;
    m_calendar->remove(id);
    showYear(m_year->value());
}

// Reads the shipped file before touching the calendar, so a file that cannot be read adds no rows.
// A result of 0 is reported as a year already recorded.
void TtatiltakvimiF::addYear()
{
    const int year = m_year->value();
    try {
        const HolidayFile shipped = readHolidayFile(shippedHolidayFile());
        if (m_calendar->addYear(year, shipped.fixed) == 0)
            prompter().info(QString::fromUtf8(kMsgYearTaken).arg(year));
    } catch (const HolidayFileError& e) {
        prompter().error(e.message());
    }
    // Reached after success, a taken year and a file error alike, so the grid shows the stored
    // rows in every case.
    showYear(year);
}

} // namespace velmora::leave
