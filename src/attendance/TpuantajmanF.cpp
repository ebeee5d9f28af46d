#include "attendance/TpuantajmanF.h"

#include "common/amount_text.h"
#include "common/edited_record.h"
#include "common/enter_moves.h"
#include "common/hours_minutes.h"
#include "common/number_text.h"
#include "common/prompter.h"
#include "common/row_fields.h"
#include "common/session.h"
#include "common/unsaved_work.h"
#include "common/working_period.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace velmora::attendance {

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// The edits (caption, field) in the window's order.
const std::pair<const char*, const char*> kEdits[] = {
    {"Genel Gün", "gun"}, {"Normal Gün", "normal_gun"}, {"Tatil Gün", "tatil_gun"}, {"Resmi Tatil", "ntoplam"},
    {"Dini Bayram", "htoplam"}, {"İzinli Gün", "ucizinli"}, {"Eksik Gün", "ucretsizizin"},
    {"E. Gün Ned.", "eksikgunnedeni"}, {"Toplam Gün", "toplam_gun"}, {"Yevmiye", "gucret"},
    {"Saat Ücreti", "saatucreti"}, {"Normal Ücr.", "normal_ucret"}, {"N.M.Saati", "normal_mesai_saat"},
    {"N.M.Ücreti", "nmucret"}, {"T.M.Saati", "tatil_mesai_saat"}, {"T.M.Ücreti", "hmucret"},
    {"Top.M.Ücr.", "tmucret"}, {"Top. Ücret", "toplam_ucret"}, {"İkramiye", "ikramiye"},
    {"İlave Ücreti", "ilaveucret"}, {"İş Riski", "isriski"}, {"Aile Yrd.", "aileyardimi"},
    {"Yol Parası", "yolparasi"}, {"Yakacak Par.", "yakacakparasi"}, {"Yemek Par.", "yemekparasi"},
    {"N.Ç.", "ncarpan"}, {"T.Ç.", "hcarpan"}};

// The list's columns (title, field).
const std::pair<const char*, const char*> kListColumns[] = {
    {"Kodu", "personel_kodu"}, {"Adı Soyadı", "aciklama"}, {"G. Gün", "gun"}, {"N. Gün", "normal_gun"},
    {"T. Gün", "tatil_gun"}, {"R.Tatil", "ntoplam"}, {"D. Bayr.", "htoplam"}, {"Ücr.İzin", "ucizinli"},
    {"Eks. Gün", "ucretsizizin"}, {"Eksik Gün Nedeni", "eksikgunnedeni"}, {"T. Gün", "toplam_gun"},
    {"Yevmiye", "gucret"}, {"Saat Ücreti", "saatucreti"}, {"N.Ücreti", "normal_ucret"},
    {"N.M.S.", "normal_mesai_saat"}, {"N.M.Ücret", "nmucret"}, {"T.M.S.", "tatil_mesai_saat"},
    {"Tat.M.Ücr", "hmucret"}, {"T.M.Ücret", "tmucret"}, {"Top.Ücreti", "toplam_ucret"}, {"İkramiye", "ikramiye"},
    {"İlave Ücret", "ilaveucret"}, {"İş Riski", "isriski"}, {"Aile Yardımı", "aileyardimi"},
    {"Yol Parası", "yolparasi"}, {"Yakacak Parası", "yakacakparasi"}, {"Yemek Parası", "yemekparasi"}};

bool isTextField(const QString& field)
{
    return field == QLatin1String("eksikgunnedeni") || field == QLatin1String("personel_kodu") || field == QLatin1String("aciklama");
}

// The day counts: whole numbers, never a fraction.
bool isDayField(const QString& field)
{
    static const QStringList days{QStringLiteral("gun"),     QStringLiteral("normal_gun"), QStringLiteral("tatil_gun"),
                                  QStringLiteral("ntoplam"), QStringLiteral("htoplam"),    QStringLiteral("ucizinli"),
                                  QStringLiteral("ucretsizizin"), QStringLiteral("toplam_gun")};
    return days.contains(field);
}

// The overtime hours, stored as hours,minutes x 100: typed and shown as the sheet's grid types and
// shows them ("2" is two hours, "1,30" one hour thirty minutes; 130 is shown "1,3").
bool isHoursField(const QString& field)
{
    return field == QLatin1String("normal_mesai_saat") || field == QLatin1String("tatil_mesai_saat");
}

AmountRule hoursRule() { return unsignedRule(kMaxOvertimeHundredths / 100.0); }

// The stored figure a box's text (one that passes its rule) stands for.
double boxFigure(const QString& field, const QString& text)
{
    const double v = moneyOf(text).value_or(0);
    return isHoursField(field) ? double(hmToHundredths(v)) : v;
}

bool holdsWholeNumber(const QString& text)
{
    const std::optional<double> v = moneyOf(text);
    return v && *v == std::round(*v);
}

// A stored value as an edit shows it: the decimal comma, no grouping, read back exactly.
QString editText(const QString& field, const QVariant& v)
{
    if (isTextField(field))
        return v.toString();
    if (isHoursField(field))
        return numberText(hundredthsToHm(int(qRound64(v.toDouble()))));
    return isDayField(field) ? QString::number(qRound64(v.toDouble())) : numberText(v.toDouble());
}

// A stored value as the list shows it: days whole, wages as the sheet shows them, amounts
// with thousands points and kuruş, multipliers and hours plainly.
QString listText(const QString& field, const QVariant& v)
{
    if (isTextField(field))
        return v.toString();
    const double d = v.toDouble();
    if (isDayField(field))
        return QString::number(qRound64(d));
    if (field == QLatin1String("gucret"))
        return formatNumber(d, QStringLiteral("#,##0.0000"));
    if (field == QLatin1String("saatucreti"))
        return formatNumber(d, QStringLiteral("#,##0.000"));
    if (isHoursField(field))
        return editText(field, v);
    return formatMoney(d);
}

} // namespace

TpuantajmanF::TpuantajmanF(SheetStore& store, QWidget* parent) : QWidget(parent), m_store(store)
{
    asksAboutOwnWork(this); // its close asks about its boxes too
    setObjectName(QStringLiteral("puantajmanF"));
    setWindowTitle(u("Velmora - Manuel Puantaj Değiştirme ve Düzeltme"));
    m_head = new QLabel(this);
    QFont f = m_head->font();
    f.setBold(true);
    m_head->setFont(f);
    auto* fields = new QGridLayout;
    int i = 0;
    for (const auto& [caption, field] : kEdits) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(field));
        enterMovesOn(e);
        // A month's days are whole and at most 31; the overtime hours no more than the sheet saves
        // (300 hours).
        if (isDayField(e->objectName()))
            markAmountEntry(e, u(caption), countRule(31));
        else if (isHoursField(e->objectName()))
            markAmountEntry(e, u(caption), hoursRule());
        else if (!isTextField(e->objectName()))
            markAmountEntry(e, u(caption));
        m_edits.insert(QString::fromLatin1(field), e);
        fields->addWidget(new QLabel(u(caption), this), i % 9, (i / 9) * 2);
        fields->addWidget(e, i % 9, (i / 9) * 2 + 1);
        ++i;
    }
    // The two totals are computed from their amounts at SAKLA and KAPAT, as the sheet computes
    // them, and the payroll pays the amounts: typed, they would be kept but never paid.
    const std::pair<const char*, const char*> totals[] = {
        {"tmucret", "Top.M.Ücr.: N.M.Ücreti ile T.M.Ücreti toplamıdır; bu iki tutardan hesaplanır ve bordroda bu iki tutar ödenir."},
        {"toplam_ucret", "Top. Ücret: Normal Ücr., N.M.Ücreti ve T.M.Ücreti toplamıdır; bu tutarlardan hesaplanır. "
                         "Ücreti değiştirmek için Normal Ücr. ya da Yevmiye yazın."}};
    for (const auto& [field, why] : totals) {
        QLineEdit* e = m_edits.value(QString::fromLatin1(field));
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        e->setToolTip(u(why));
    }
    auto* general = m_edits.value(QStringLiteral("gun"));
    // A text that is no figure was just refused by the entry itself: nothing is read from it.
    // "Genel Gün" is stored as soon as it is changed, with the days it decides (not only by
    // SAKLA or KAPAT: a window closed otherwise keeps it too).
    connect(general, &QLineEdit::editingFinished, this, [this, general] {
        // Only a changed "Genel Gün" decides the days: passing through it changes nothing.
        if (!m_rowGone && amountEntryPasses(general) && general->text() != m_shownTexts.value(QStringLiteral("gun"))) {
            readEdits();
            storeGeneralDays();
        }
        showRule();
    });
    // Every other figure left shows at once what SAKLA and KAPAT would make of the typed figures.
    for (auto it = m_edits.cbegin(); it != m_edits.cend(); ++it)
        if (it.value() != general && !isTextField(it.key()))
            connect(it.value(), &QLineEdit::editingFinished, this, &TpuantajmanF::showRule);
    m_list = new QTableWidget(this);
    m_list->setObjectName(QStringLiteral("hizligir"));
    // Enter walks the row's columns and comes back to its first; in the edits it moves on.
    enterMovesInGrid(m_list, GridWrap::SameRow);
    m_list->setColumnCount(int(std::size(kListColumns)));
    QStringList titles;
    for (const auto& c : kListColumns)
        titles << u(c.first);
    m_list->setHorizontalHeaderLabels(titles);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setAlternatingRowColors(true);
    m_list->setStyleSheet(QStringLiteral("QTableWidget { alternate-background-color: white; background: rgb(255,255,192); }"));
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_list, &QTableWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(m_list);
        menu.addAction(u("Personelin Puantajını Sil"), this, &TpuantajmanF::deleteClicked);
        menu.exec(m_list->viewport()->mapToGlobal(at));
    });
    connect(m_list, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (row >= 0 && row < int(m_month.size()) && (m_rowGone || m_month[size_t(row)].pid != m_edited.pid)) {
            m_stored = m_edited = m_month[size_t(row)];
            showGone(false);
            showRow();
        }
    });
    auto* save = new QPushButton(u("BU PERSONELİN PUANTAJINI SAKLA"), this);
    save->setObjectName(QStringLiteral("sakla"));
    auto* close = new QPushButton(u("KAPAT"), this);
    close->setObjectName(QStringLiteral("JvXPButton1"));
    auto* del = new QPushButton(u("BU PERSONELİN PUANTAJINI SİL"), this);
    del->setObjectName(QStringLiteral("silBut"));
    connect(save, &QPushButton::clicked, this, &TpuantajmanF::saveClicked);
    connect(close, &QPushButton::clicked, this, &TpuantajmanF::closeClicked);
    connect(del, &QPushButton::clicked, this, &TpuantajmanF::deleteClicked);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(save);
    buttons->addWidget(del);
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_head);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    layout->addWidget(m_list, 1);
    resize(1000, 600);
}

TpuantajmanF::~TpuantajmanF()
{
    // A focused edit loses its focus while the window's children go, after these members:
    // its handlers must not run on them then.
    // (no message either: a refused text is not asked about while the window goes).
    for (QLineEdit* e : std::as_const(m_edits)) {
        disconnect(e, nullptr, this, nullptr);
        e->blockSignals(true);
    }
    m_edits.clear();
}

bool TpuantajmanF::open(const SheetRow& row, const CorrectionContext& ctx, SheetGrid* grid)
{
    // Another row opened while this one is shown: what was typed into it is not dropped.
    if (isVisible() && !leaveRow())
        return false;
    m_stored = m_edited = row;
    m_ctx = ctx;
    m_grid = grid;
    showGone(false);
    fillList();
    showRow();
    return true;
}

void TpuantajmanF::fillList()
{
    const int y = m_edited.bordro_ay.left(4).toInt(), m = m_edited.bordro_ay.mid(4, 2).toInt();
    m_month = m_store.month(WorkingPeriod(y, m));
    m_list->blockSignals(true);
    m_list->setRowCount(int(m_month.size()));
    for (size_t r = 0; r < m_month.size(); ++r) {
        const Row values = toRow(m_month[r], sheetFields());
        for (int c = 0; c < int(std::size(kListColumns)); ++c)
        {
            const QString field = QString::fromLatin1(kListColumns[c].second);
            auto* item = new QTableWidgetItem(listText(field, values.value(field)));
            if (!isTextField(field))
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_list->setItem(int(r), c, item);
        }
        if (m_month[r].pid == m_edited.pid)
            m_list->setCurrentCell(int(r), 0);
    }
    m_list->blockSignals(false);
}

void TpuantajmanF::showRow()
{
    const int y = m_edited.bordro_ay.left(4).toInt(), m = m_edited.bordro_ay.mid(4, 2).toInt();
    m_head->setText(QStringLiteral("%1  %2  -  %3").arg(y).arg(WorkingPeriod::monthName(m), m_edited.aciklama));
    const Row values = toRow(m_edited, sheetFields());
    m_shownTexts.clear();
    for (auto it = m_edits.cbegin(); it != m_edits.cend(); ++it) {
        const QString t = editText(it.key(), values.value(it.key()));
        m_shownTexts.insert(it.key(), t);
        it.value()->setText(t);
    }
}

void TpuantajmanF::showRule()
{
    if (m_rowGone || !editsReadable(false))
        return;
    readEdits();
    // Days that disagree are refused by SAKLA and KAPAT: the boxes then show the typed counts
    // beside the stored row.
    SheetRow shown = m_edited;
    if (!correctionShown(shown, m_stored, m_ctx).isEmpty())
        shown = m_edited;
    const Row values = toRow(shown, sheetFields());
    for (auto it = m_edits.cbegin(); it != m_edits.cend(); ++it) {
        const QString t = editText(it.key(), values.value(it.key()));
        // A typed box stays typed; it shows the rules' figure only where they changed it (a
        // "Genel Gün" above the month's days).
        if (it.value()->text() != m_shownTexts.value(it.key())) {
            if (isTextField(it.key()) || boxFigure(it.key(), it.value()->text()) == values.value(it.key()).toDouble())
                continue;
        } else {
            m_shownTexts.insert(it.key(), t);
        }
        if (it.value()->text() != t)
            it.value()->setText(t);
    }
}

bool TpuantajmanF::editsReadable(bool say) const
{
    for (const auto& [caption, field] : kEdits) {
        const QLineEdit* e = m_edits.value(QString::fromLatin1(field));
        if (!e || isTextField(e->objectName()))
            continue;
        if (!amountEntryPasses(e)) {
            if (say)
                amountEntriesReadable({e});
            return false;
        }
        // A day count is whole: "1,5" days would be stored as 1.
        if (isDayField(e->objectName()) && !holdsWholeNumber(e->text())) {
            if (say)
                prompter().warning(moneyTextMessage(u(caption), e->text()));
            return false;
        }
        // Minutes of 60 and more carry into the hours: "299,75" is more than the 300 hours kept.
        if (isHoursField(e->objectName()) && boxFigure(e->objectName(), e->text()) > kMaxOvertimeHundredths) {
            if (say)
                prompter().warning(amountRuleMessage(u(caption), e->text(), hoursRule()));
            return false;
        }
    }
    return true;
}

void TpuantajmanF::dropTyped()
{
    m_edited = m_stored;
    showRow();
}

void TpuantajmanF::keyPressEvent(QKeyEvent* e)
{
    // Escape gives back what the box showed before it was typed into, and what any box refused.
    if (e->key() == Qt::Key_Escape) {
        for (auto it = m_edits.cbegin(); it != m_edits.cend(); ++it) {
            QLineEdit* edit = it.value();
            const QString shown = m_shownTexts.value(it.key());
            if (edit->text() != shown && (edit->hasFocus() || !amountEntryPasses(edit)))
                edit->setText(shown);
        }
        showRule();
        return;
    }
    QWidget::keyPressEvent(e);
}

bool TpuantajmanF::monthWritable() const
{
    const auto shown = WorkingPeriod::fromText(m_edited.bordro_ay.left(6));
    const WorkingPeriod working = session().period();
    if (!shown || !(*shown == working)) {
        const auto name = [](const WorkingPeriod& p) { return QString::number(p.year()) + u' ' + p.monthName(); };
        prompter().warning(QString::fromUtf8(kMsgMonthMoved).arg(shown ? name(*shown) : m_edited.bordro_ay, name(working)));
        return false;
    }
    return true; // the computed month's question is asked by the write itself
}

void TpuantajmanF::readEdits()
{
    // Only what the clerk typed is read over the stored row: a box left as the window showed
    // it (the stored figure to its last decimal, or what the rules made of the typed ones)
    // is made again by the same rules, never taken for a figure typed.
    Row values = toRow(m_stored, sheetFields());
    for (auto it = m_edits.cbegin(); it != m_edits.cend(); ++it) {
        const QString t = it.value()->text();
        if (t == m_shownTexts.value(it.key()))
            continue;
        if (isTextField(it.key()))
            values.set(it.key(), t);
        else
            values.set(it.key(), boxFigure(it.key(), t)); // read only after editsReadable
    }
    m_edited = fromRow<SheetRow>(values, sheetFields());
}

void TpuantajmanF::saveClicked()
{
    if (rowGoneSaid() || !editsReadable())
        return;
    readEdits();
    SheetRow clamped = m_edited;
    if (clampGeneralDays(clamped, generalDaysCap(m_ctx, m_stored)))
        leaveGeneralDays(clamped);
    // Nothing to write asks nothing.
    if (!sameSavedValues(clamped, m_stored) && !monthWritable())
        return;
    emit aboutToWrite(m_stored);
    if (saveCorrection(m_store, m_edited, m_stored, m_ctx, m_grid) == CorrectionOutcome::Saved) {
        emit rowWritten(m_stored, m_edited);
        m_stored = m_edited;
        showRow();
        fillList();
        emit gridChanged();
    }
}

void TpuantajmanF::storeGeneralDays()
{
    // Only a saved row is written (a window shown without one has nothing to keep), and never
    // a month of days below zero.
    if (m_rowGone || m_stored.pid <= 0 || m_edited.gun < 0)
        return;
    // The typed day counts over the stored row, made whole as KAPAT makes them (the month clamp,
    // the day rule and the wage of the paid days); counts that disagree are not written, and said so.
    SheetRow days = m_stored;
    for (int SheetRow::*count : {&SheetRow::gun, &SheetRow::normal_gun, &SheetRow::tatil_gun, &SheetRow::ucizinli,
                                 &SheetRow::ucretsizizin, &SheetRow::toplam_gun})
        days.*count = m_edited.*count;
    days.ntoplam = m_edited.ntoplam;
    days.htoplam = m_edited.htoplam;
    if (const QString refusal = correctionShown(days, m_stored, m_ctx); !refusal.isEmpty()) {
        prompter().warning(refusal);
        return;
    }
    if (sameSavedValues(days, m_stored) || !monthWritable())
        return;
    emit aboutToWrite(m_stored);
    if (saveCorrected(m_store, days, m_stored) != SaveOutcome::Saved)
        return;
    // The sheet gets the days before it is told of the write, as after SAKLA and KAPAT.
    if (m_ctx.fromSheet && m_grid)
        copyDaysIntoGrid(*m_grid, days);
    emit rowWritten(m_stored, days);
    // The day counts are stored now; the figures typed beside them stay typed over the row.
    m_stored = days;
    for (const char* count : {"gun", "normal_gun", "tatil_gun", "ntoplam", "htoplam", "ucizinli", "ucretsizizin", "toplam_gun"})
        if (QLineEdit* e = m_edits.value(QString::fromLatin1(count)))
            m_shownTexts.insert(QString::fromLatin1(count), e->text());
    fillList();
    emit gridChanged();
}

void TpuantajmanF::closeEvent(QCloseEvent* e)
{
    // The title bar's X closes as KAPAT does; a text that is no figure keeps the window open.
    if (isVisible() && !closeRow()) {
        e->ignore();
        return;
    }
    QWidget::closeEvent(e);
}

void TpuantajmanF::closeClicked() { closeRow(); }

bool TpuantajmanF::closeRow()
{
    // A text that is no figure, or days that disagree, cannot be written: the clerk chooses to
    // mend them (Yes says why they cannot be saved, Cancel stays) or to give up what he typed
    // (No), never the refusal alone.
    if (!m_rowGone && (!editsReadable(false) || !daysAgree(false))) {
        const QString where = QStringLiteral("Manuel puantaj düzeltmesinde (%1 %2)").arg(m_edited.personel_kodu, m_edited.aciklama);
        if (!askAboutUnsavedWork(unsavedWorkQuestion(where.simplified()),
                                 [this] { return editsReadable() && daysAgree(true); }, [this] { dropTyped(); }))
            return false;
    }
    if (!leaveRow())
        return false;
    m_grid = nullptr; // the opener word is cleared when the window hides
    hide();
    return true;
}

bool TpuantajmanF::leaveRow()
{
    // The row deleted here: nothing is left to write.
    if (m_rowGone)
        return true;
    if (!editsReadable() || !daysAgree(true))
        return false;
    readEdits();
    SheetRow clamped = m_edited;
    if (clampGeneralDays(clamped, generalDaysCap(m_ctx, m_stored)))
        leaveGeneralDays(clamped);
    // A row that may not be written into its month is left as stored; the window still closes.
    if (!sameSavedValues(clamped, m_stored) && !monthWritable())
        m_edited = m_stored;
    emit aboutToWrite(m_stored);
    // A row refused or declined is left as the file holds it; the window still closes.
    if (closeCorrection(m_store, m_edited, m_stored, m_ctx, m_grid) == CorrectionOutcome::Saved) {
        emit rowWritten(m_stored, m_edited);
        emit gridChanged();
    } else
        m_edited = m_stored;
    m_stored = m_edited;
    return true;
}

bool TpuantajmanF::daysAgree(bool say)
{
    readEdits();
    SheetRow row = m_edited;
    const QString refusal = correctionShown(row, m_stored, m_ctx);
    if (!refusal.isEmpty() && say)
        prompter().warning(refusal);
    return refusal.isEmpty();
}

void TpuantajmanF::showGone(bool gone)
{
    m_rowGone = gone;
    for (QLineEdit* e : std::as_const(m_edits)) {
        e->setEnabled(!gone);
        if (gone)
            e->clear();
    }
    if (gone) {
        m_shownTexts.clear();
        m_head->setText(m_head->text() + QString::fromUtf8(kRowGoneHead));
    }
}

bool TpuantajmanF::rowGoneSaid() const
{
    if (!m_rowGone)
        return false;
    prompter().info(QString::fromUtf8(kMsgCorrectionRowGone).arg((m_edited.personel_kodu + u' ' + m_edited.aciklama).simplified()));
    return true;
}

void TpuantajmanF::deleteClicked()
{
    if (rowGoneSaid())
        return;
    if (deleteCorrection(m_store, m_edited)) {
        emit rowDeleted(m_edited);
        fillList();
        // The form shows no row: what is typed next has no row to go into.
        showGone(true);
    }
}

} // namespace velmora::attendance
