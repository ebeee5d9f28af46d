#include "attendance/TpuantajmanF.h"

#include "common/row_fields.h"
#include "common/working_period.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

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

// A stored value as the edit shows it: the decimal comma, no grouping.
QString shown(const QVariant& v)
{
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'f', -1).replace(QLatin1Char('.'), QLatin1Char(','));
    return v.toString();
}

} // namespace

TpuantajmanF::TpuantajmanF(SheetStore& store, QWidget* parent) : QWidget(parent), m_store(store)
{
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
        m_edits.insert(QString::fromLatin1(field), e);
        fields->addWidget(new QLabel(u(caption), this), i % 9, (i / 9) * 2);
        fields->addWidget(e, i % 9, (i / 9) * 2 + 1);
        ++i;
    }
    auto* general = m_edits.value(QStringLiteral("gun"));
    connect(general, &QLineEdit::editingFinished, this, [this] {
        readEdits();
        clampGeneralDays(m_edited, m_ctx.monthDays);
        leaveGeneralDays(m_edited);
        showRow();
    });
    connect(m_edits.value(QStringLiteral("toplam_gun")), &QLineEdit::editingFinished, this, [this] {
        readEdits();
        leaveTotalDays(m_edited);
        showRow();
    });
    m_list = new QTableWidget(this);
    m_list->setObjectName(QStringLiteral("hizligir"));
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
        if (row >= 0 && row < int(m_month.size()) && m_month[size_t(row)].pid != m_edited.pid) {
            m_stored = m_edited = m_month[size_t(row)];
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

void TpuantajmanF::open(const SheetRow& row, const CorrectionContext& ctx, SheetGrid* grid)
{
    m_stored = m_edited = row;
    m_ctx = ctx;
    m_grid = grid;
    fillList();
    showRow();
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
            m_list->setItem(int(r), c, new QTableWidgetItem(shown(values.value(QString::fromLatin1(kListColumns[c].second)))));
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
    for (auto it = m_edits.cbegin(); it != m_edits.cend(); ++it)
        it.value()->setText(shown(values.value(it.key())));
}

void TpuantajmanF::readEdits()
{
    Row values = toRow(m_edited, sheetFields());
    for (auto it = m_edits.cbegin(); it != m_edits.cend(); ++it) {
        const QString t = it.value()->text();
        if (it.key() == QLatin1String("eksikgunnedeni"))
            values.set(it.key(), t);
        else
            values.set(it.key(), cellNumber(t));
    }
    m_edited = fromRow<SheetRow>(values, sheetFields());
}

void TpuantajmanF::saveClicked()
{
    readEdits();
    if (saveCorrection(m_store, m_edited, m_stored, m_ctx, m_grid) == CorrectionOutcome::Saved) {
        m_stored = m_edited;
        showRow();
        fillList();
        emit gridChanged();
    }
}

void TpuantajmanF::closeClicked()
{
    readEdits();
    if (closeCorrection(m_store, m_edited, m_stored, m_ctx, m_grid) == CorrectionOutcome::Saved)
        emit gridChanged();
    m_stored = m_edited;
    m_grid = nullptr; // the opener word is cleared when the window hides
    hide();
}

void TpuantajmanF::deleteClicked()
{
    if (deleteCorrection(m_store, m_edited))
        fillList();
}

} // namespace velmora::attendance
