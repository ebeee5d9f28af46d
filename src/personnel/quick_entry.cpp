#include "personnel/quick_entry.h"

#include "common/number_text.h"
#include "common/widget_helpers.h"

#include <QHBoxLayout>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velmora {

namespace {

const QString kDateShown = QStringLiteral("dd.MM.yyyy");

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
bool isMoneyColumn(const QString& c) { return c.startsWith(QLatin1String("aldigi_ucret")) || c == QLatin1String("ilavenetucret"); }

} // namespace

const QStringList& quickEntryColumns()
{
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
    if (row.isEmpty(column))
        return {};
    if (isDateColumn(column))
        return row.date(column).toString(kDateShown);
    if (isMoneyColumn(column))
        return formatMoney(row.number(column));
    return row.text(column);
}

QVariant quickCellValue(const QString& column, const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QVariant();
    if (isDateColumn(column)) {
        const QDate d = QDate::fromString(t, kDateShown);
        return d.isValid() ? QVariant(d) : QVariant();
    }
    if (isMoneyColumn(column) || column.startsWith(QLatin1String("mesai_katsay"))) {
        try {
            return StrToMoney(column.startsWith(QLatin1String("mesai")) ? QString(t).replace(QLatin1Char('.'), QLatin1Char(',')) : t);
        } catch (const ConversionError&) {
            return QVariant();
        }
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
    m_grid = new QTableWidget(this);
    m_grid->setObjectName(QStringLiteral("hizligir"));
    m_grid->setAlternatingRowColors(true);
    m_grid->setStyleSheet(QStringLiteral("QTableView { alternate-background-color: rgb(255,255,192); }"));
    v->addWidget(m_grid, 1);
    connect(code, &QPushButton::clicked, this, &QuickEntryPage::unlockCodes);
    connect(m_grid, &QTableWidget::cellChanged, this, [this](int r, int) {
        if (!m_loading && !m_dirty.contains(r))
            m_dirty << r;
    });
    connect(m_grid, &QTableWidget::currentCellChanged, this, [this](int row, int, int previous, int) {
        if (previous != row)
            postRow(previous);
        m_row = row;
    });
}

void QuickEntryPage::unlockCodes()
{
    m_codesUnlocked = true;
    load(m_pids);
}

void QuickEntryPage::load(const QList<int>& pids)
{
    m_pids = pids;
    const QStringList& columns = quickEntryColumns();
    m_loading = true;
    m_dirty.clear();
    m_grid->clear();
    m_grid->setColumnCount(columns.size());
    m_grid->setHorizontalHeaderLabels(kQuickCaptions);
    m_grid->setColumnHidden(0, true);
    m_grid->setRowCount(pids.size());
    const PersonnelSaver saver = m_saver();
    for (int r = 0; r < pids.size(); ++r) {
        const PersonRow p = saver.load(pids[r]);
        for (int c = 0; c < columns.size(); ++c) {
            auto* item = new QTableWidgetItem(quickCellText(p, columns[c]));
            item->setData(Qt::UserRole, p.pid());
            if (c == 1 && !m_codesUnlocked)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            m_grid->setItem(r, c, item);
        }
    }
    m_loading = false;
}

bool QuickEntryPage::postPending() { return postRow(m_row); }

bool QuickEntryPage::postRow(int gridRow)
{
    if (gridRow < 0 || !m_dirty.contains(gridRow))
        return true;
    m_dirty.removeAll(gridRow);
    const QStringList& columns = quickEntryColumns();
    const int pid = m_grid->item(gridRow, 0)->data(Qt::UserRole).toInt();
    PersonnelSaver saver = m_saver();
    PersonRow p = saver.load(pid);
    for (int c = 1; c < columns.size(); ++c)
        p.set(columns[c], quickCellValue(columns[c], m_grid->item(gridRow, c)->text()));
    return saver.post(p, false);
}

} // namespace velmora
