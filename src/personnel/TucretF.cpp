/*
 * Builds the wage raise window and passes its inputs to WageRuns, which does the work on the
 * wages. The table shows the runs held in m_list, row for row, so the current row number is also
 * the index of the run that undo, delete, report and Excel act on. A raise goes from the readable
 * check of the boxes through the label check and the question to the run, then the list is reread
 * and the outcome told. The owner can hook in through beforeRun and afterChange and can replace
 * the two sources of payroll parameters; without them the working month's parameters are used.
 */
#include "personnel/TucretF.h"

#include "common/checked_entry.h"
#include "common/date_box.h"
#include "common/amount_text.h"
#include "common/enter_moves.h"
#include "common/export_open.h"
#include "common/number_text.h"
#include "common/prompter.h"
#include "common/session.h"
#include "common/spreadsheet_reader.h"
#include "common/widget_helpers.h"
#include "shell/TyardimF.h"
#include "shell/help_topics.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velmora {

namespace {

const QString kNl = QStringLiteral("\n\r");
const QString kQuote = QStringLiteral("\"");

// The starting date is today. The name becomes the object name by which the box can be found, and
// the parent owns the box.
QDateEdit* datePicker(const QString& name, QWidget* parent)
{
    auto* d = new DateBox(QDate::currentDate(), parent);
    d->setObjectName(name);
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    return d;
}

} // namespace

// Sets up the boxes, the options, the buttons and the empty table only. No runs are read here: the
// table stays empty until prepare or reloadRuns is called.
TucretF::TucretF(QSqlDatabase db, QWidget* parent) : QWidget(parent), m_db(std::move(db))
{
    setObjectName(QStringLiteral("ucretF"));
    setWindowTitle(QStringLiteral("Velmora - Ücret Artışları Takibi"));
    auto* outer = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("ÜCRET ARTIŞ TAKİP "), this);
    heading->setObjectName(QStringLiteral("Label1"));
    QFont hf = heading->font();
    hf.setBold(true);
    hf.setPointSizeF(hf.pointSizeF() * 1.4);
    heading->setFont(hf);
    outer->addWidget(heading);

    auto* top = new QHBoxLayout;
    auto* form = new QFormLayout;
    m_rate = new QLineEdit(this);
    m_rate->setObjectName(QStringLiteral("oranE"));
    m_start = datePicker(QStringLiteral("DateTimePicker1"), this);
    m_end = datePicker(QStringLiteral("DateTimePicker2"), this);
    m_label = new QLineEdit(this);
    m_label->setObjectName(QStringLiteral("aciklamaE"));
    // The label names the raise in the kept wages: a letter it does not take or a 31st
    // character is refused by the box's name, never dropped.
    markTextEntry(m_label, QStringLiteral("Açıklama"), 30, labelCharacters());
    // The rounding step and the fixed raise start as 0, while the rate starts empty.
    m_round = new QLineEdit(QStringLiteral("0"), this);
    m_round->setObjectName(QStringLiteral("yuvarlaE"));
    m_fixed = new QLineEdit(QStringLiteral("0"), this);
    m_fixed->setObjectName(QStringLiteral("sabitE"));
    // Every key of the three figures kept as typed ("1.5" dropped to 15 would be another figure):
    // a text outside a box's rule is refused by its caption. A raise is never below 0; the rounding step goes from kuruş (0) to whole ten thousands (6).
    markAmountEntry(m_rate, QStringLiteral("Artış Oranı"), unsignedRule(1000));
    markAmountEntry(m_round, QStringLiteral("Yuvarla"), countRule(6));
    markAmountEntry(m_fixed, QStringLiteral("Sabit Artış"), unsignedRule());
    form->addRow(QStringLiteral("Artış Oranı"), m_rate);
    form->addRow(QStringLiteral("Baş.Tar."), m_start);
    form->addRow(QStringLiteral("Bit.Tar."), m_end);
    form->addRow(QStringLiteral("Açıklama"), m_label);
    form->addRow(QStringLiteral("Yuvarla"), m_round);
    form->addRow(QStringLiteral("Sabit Artış"), m_fixed);
    top->addLayout(form);

    auto* boxes = new QVBoxLayout;
    m_fixedGross = new QCheckBox(QStringLiteral("Brüt Ücreti Sabit Artır"), this);
    m_fixedGross->setObjectName(QStringLiteral("brutsabitCheck"));
    m_fixedNet = new QCheckBox(QStringLiteral("Net Ücreti Sabit Artır"), this);
    m_fixedNet->setObjectName(QStringLiteral("netsabitCheck"));
    m_minimum = new QCheckBox(QStringLiteral("Asgari Ücrete Tamamla"), this);
    m_minimum->setObjectName(QStringLiteral("asgariCheck"));
    // Completing to the minimum wage and passing over leavers are on from the start; the two fixed
    // raise options start off, as new check boxes do.
    m_minimum->setChecked(true);
    m_skipLeavers = new QCheckBox(QStringLiteral("İşten Çıkanlara Artış Yapma"), this);
    m_skipLeavers->setObjectName(QStringLiteral("cikanCheck"));
    m_skipLeavers->setChecked(true);
    for (QCheckBox* c : {m_fixedGross, m_fixedNet, m_minimum, m_skipLeavers})
        boxes->addWidget(c);
    boxes->addStretch();
    top->addLayout(boxes);

    auto* buttons = new QVBoxLayout;
    // One row per button: caption, object name and the method it runs. A new button of this kind
    // needs only a new row here. The captions go through fromUtf8 because they hold Turkish
    // letters, while the object names are plain Latin.
    const struct {
        const char* caption;
        const char* name;
        void (TucretF::*slot)();
    } defs[] = {{"Artışı Yap ve Sakla", "artisBut", &TucretF::artisButClick},
                {"Artış Öncesine Geri Yükle", "geriyukleBut", &TucretF::geriyukleButClick},
                {"Kaydı Sil", "silBut", &TucretF::silButClick},
                {"Rapor", "raporBut", &TucretF::raporButClick},
                {"Excel", "excelBut", &TucretF::excelButClick}};
    for (const auto& d : defs) {
        auto* b = namedButton(QString::fromUtf8(d.caption), QString::fromLatin1(d.name), this);
        connect(b, &QPushButton::clicked, this, d.slot);
        buttons->addWidget(b);
    }
    auto* help = namedButton(QStringLiteral("Yardım"), QStringLiteral("yardimBut"), this);
    // The help topic is looked up at each click, and without its file the button does nothing.
    connect(help, &QPushButton::clicked, this, [] {
        if (QFileInfo::exists(shell::helpFilePath(QStringLiteral("yartis"))))
            showHelpFile(QStringLiteral("yartis"));
    });
    buttons->addWidget(help);
    buttons->addStretch();
    top->addLayout(buttons);
    top->addStretch();
    outer->addLayout(top);

    // The order of the six columns is repeated by the cells array in reloadRuns; change both
    // together.
    m_runs = new QTableWidget(0, 6, this);
    m_runs->setObjectName(QStringLiteral("DBGrid1"));
    m_runs->setHorizontalHeaderLabels({QStringLiteral("Açıklama"), QStringLiteral("Baş. Tarihi"), QStringLiteral("Bit. Tarihi"),
                                       QStringLiteral("Artış%"), QStringLiteral("Sabit"), QStringLiteral("Asg.")});
    m_runs->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Whole rows, one at a time: the actions below work on a single run taken from the current
    // row.
    m_runs->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_runs->setSelectionMode(QAbstractItemView::SingleSelection);
    m_runs->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_runs->setAlternatingRowColors(true);
    outer->addWidget(m_runs, 1);
    // Enter in any edit or box moves to the next control (Shift+Enter to the previous one).
    enterMovesOn(this);
}

// Made anew for each action, so a loader given later through setParamsLoader counts from the next
// action on. Without a loader the working month's parameters are read, and only when the saver
// asks for them.
PersonnelSaver TucretF::saver() const
{
    return PersonnelSaver(m_db, m_loader ? m_loader : PersonnelSaver::ParamsLoader([] { return workingMonthParams(); }));
}

// Only the end date is set to today; the start date and the other inputs keep what was last
// entered.
void TucretF::prepare()
{
    reloadRuns();
    m_end->setDate(QDate::currentDate());
}

// Reads the runs again and fills the table from them. m_list and the table must change together,
// since selectedLabel and the click methods use the row number as an index into m_list.
void TucretF::reloadRuns()
{
    PersonnelSaver s = saver();
    m_list = WageRuns(m_db, s).runs();
    // Setting the row count first drops surplus rows and makes room for new ones; setItem below
    // then replaces the old cells and the table owns the new ones.
    m_runs->setRowCount(int(m_list.size()));
    for (int r = 0; r < int(m_list.size()); ++r) {
        const WageRunSummary& w = m_list[size_t(r)];
        const QString cells[] = {w.label, w.start.toString(QStringLiteral("dd.MM.yyyy")), w.end.toString(QStringLiteral("dd.MM.yyyy")),
                                 excelNumberText(w.rate), excelNumberText(w.fixed), w.completed};
        for (int c = 0; c < 6; ++c)
            m_runs->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    // The last run of the list is chosen after every reread, so an earlier choice by the user is
    // not kept. With an empty list there is no current row and the actions on a run do nothing.
    if (!m_list.empty())
        m_runs->selectRow(int(m_list.size()) - 1);
}

// An empty text means that no run is chosen; runReport and excelButClick stop on it.
QString TucretF::selectedLabel() const
{
    const int r = m_runs->currentRow();
    return r >= 0 && r < int(m_list.size()) ? m_list[size_t(r)].label : QString();
}

// Runs the raise. Everything that can refuse it comes before the question, and nothing is handed
// to run until the user has said Yes.
void TucretF::artisButClick()
{
    WageRunInput in;
    // Must come before the values are read: value_or(0) below would turn an unreadable figure into
    // a raise of 0 instead of stopping.
    if (!amountEntriesReadable({m_rate, m_round, m_fixed}) || !checkedEntriesReadable({m_label}))
        return;
    // Each figure is read by the same rule its box was marked with in the constructor, so the
    // check and the reading agree on what is valid.
    in.fixed = amountFor(m_fixed->text(), amountRuleOf(m_fixed)).value_or(0);
    in.rate = amountFor(m_rate->text(), amountRuleOf(m_rate)).value_or(0);
    in.label = m_label->text();
    in.yuvarla = int(amountFor(m_round->text(), amountRuleOf(m_round)).value_or(0));
    in.start = m_start->date();
    in.end = m_end->date();
    in.fixedOnGross = m_fixedGross->isChecked();
    in.fixedOnNet = m_fixedNet->isChecked();
    in.completeToMinimum = m_minimum->isChecked();
    in.skipLeavers = m_skipLeavers->isChecked();
    PersonnelSaver s = saver();
    WageRuns runs(m_db, s);
    // Asked before the question, so that the user does not confirm a run whose label would then be
    // turned down.
    const QString refusal = runs.labelRefusal(in.label);
    if (!refusal.isEmpty()) {
        prompter().warning(refusal);
        return;
    }
    // The figures appear as typed in the boxes, not as parsed. With rate 10, fixed raise 0 and
    // label Ocak the question names "Ocak", "0" and " %10 ".
    const QString question = QStringLiteral("Tüm ücretlere ") + kQuote + in.label + kQuote
                             + QStringLiteral(" açıklamasıyla eski ücretler kayıt edilerek, ") + kQuote + m_fixed->text() + kQuote
                             + QStringLiteral(" sabit artışla,") + kNl + kQuote + QStringLiteral(" %") + m_rate->text()
                             + QStringLiteral(" ") + kQuote + QStringLiteral(" oranında artış yapılacaktır. Devam edilsinmi?");
    // No and Cancel are treated alike: both leave without a change.
    if (prompter().yesNoCancel(question) != Answer::Yes)
        return;
    // Called only once the run is confirmed and before any wage is touched, so a refused or
    // cancelled raise has no effect on the owner.
    if (beforeRun)
        beforeRun();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The source set by setMonthParamsSource comes first; otherwise the rates are loaded for the
    // session's period at the time run asks for them.
    const WageRunResult r = runs.run(in, m_monthParams ? m_monthParams : WageRuns::MonthParamsSource([] {
        return rates::loadPayrollParams(session().period());
    }));
    // Taken off before any message opens, so the user does not answer a box under the wait cursor.
    QApplication::restoreOverrideCursor();
    // A failed run ends here, with its message if it has one; the list is not reread and
    // afterChange is not called.
    if (!r.ok) {
        if (!r.message.isEmpty())
            prompter().warning(r.message);
        return;
    }
    reloadRuns();
    // Which cards the run left out and why, and which computed months from its start on the new
    // wages left behind (the months before it paid the wages before it, as they should).
    prompter().info(runs.outcomeText(r, false, WorkingPeriod::fromDate(in.start)));
    // Comes last, after the user has closed the outcome message, and only for a run that
    // succeeded.
    if (afterChange)
        afterChange();
}

// Brings back the wages kept under the chosen run's label. The inputs at the top of the window
// play no part: label, rate and start all come from the list.
void TucretF::geriyukleButClick()
{
    const int row = m_runs->currentRow();
    if (row < 0 || row >= int(m_list.size()))
        return;
    // A copy, not a reference into m_list, so the run named in the question is the one undone even
    // if the list is refilled meanwhile.
    const WageRunSummary run = m_list[size_t(row)];
    const QString question = QStringLiteral("Tüm ücretler ") + kQuote + run.label + kQuote + QStringLiteral(" açıklamalı, ") + kNl
                             + kQuote + QStringLiteral(" %") + excelNumberText(run.rate) + QStringLiteral(" ") + kQuote
                             + QStringLiteral(" artış yapılan eski ücretler, geri yüklenecektir. Devam edilsinmi?");
    if (prompter().yesNoCancel(question) != Answer::Yes)
        return;
    PersonnelSaver s = saver();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    WageRuns runs(m_db, s);
    const WageRunResult r = runs.undo(run.label);
    QApplication::restoreOverrideCursor();
    if (!r.ok && !r.message.isEmpty())
        prompter().warning(r.message);
    // The true marks this outcome as that of an undo, where artisButClick passes false. The month
    // is that of the run's own start, not of the date box.
    if (r.ok)
        prompter().info(runs.outcomeText(r, true, WorkingPeriod::fromDate(run.start)));
    if (r.ok && afterChange)
        afterChange();
}

// Deletes the wages kept for the chosen run, after a question. afterChange is not called here;
// only the list of runs is read again.
void TucretF::silButClick()
{
    const int row = m_runs->currentRow();
    if (row < 0 || row >= int(m_list.size()))
        return;
    const WageRunSummary run = m_list[size_t(row)];
    const QString question = QStringLiteral("Artış öncesi saklanan ") + kQuote + run.label + kQuote + QStringLiteral(" açıklamalı, ")
                             + kNl + kQuote + QStringLiteral(" %") + excelNumberText(run.rate) + QStringLiteral(" ") + kQuote
                             + QStringLiteral(" artış yapılan eski ücretler, tamamen silinecektir. Devam edilsinmi?");
    if (prompter().yesNoCancel(question) != Answer::Yes)
        return;
    PersonnelSaver s = saver();
    WageRuns(m_db, s).forget(run.label);
    // Needed so that the deleted run leaves the table and m_list together; the last remaining run
    // becomes the chosen one.
    reloadRuns();
}

// Builds the report from the rows kept under the chosen label. The heading and the month name come
// from the session, so they follow the working month and not the dates of the run.
std::unique_ptr<reporting::Report> TucretF::runReport() const
{
    const QString label = selectedLabel();
    if (label.isEmpty())
        return nullptr;
    PersonnelSaver s = saver();
    return wageRunReport(WageRuns(m_db, s).reportRows(label), ReportHeading::fromSession(), session().monthName());
}

// Without a chosen run runReport gives nullptr and the click passes silently.
void TucretF::raporButClick()
{
    if (auto report = runReport())
        report->showPreview(this);
}

// Takes the same rows as the report, by the same label, and writes them to a workbook headed with
// the session's company, year and month.
void TucretF::excelButClick()
{
    const QString label = selectedLabel();
    if (label.isEmpty())
        return;
    PersonnelSaver s = saver();
    const auto rows = WageRuns(m_db, s).reportRows(label);
    const Session& ses = session();
    const XlsxWriter book = WageRuns::excel(*rows, ses.companyName(), ses.workingYear(), ses.monthName(), label);
    openWorkbook(book, QStringLiteral("Ucret Artis"), this, false);
}

} // namespace velmora
