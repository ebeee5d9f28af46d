/*
 * Turns the month's payroll rows into what the grid shows: a fixed table of columns, the rows read
 * from `bordro`, four figures computed on request and a read-only Qt model on top. A displayed
 * cell goes from the model's data to the row list's display, which asks value for the raw figure
 * and then shapes the text by column type. The model holds a reference to the row list and no
 * copy, so the list must outlive it, and reload has to follow whenever the list is read again or
 * closed. A column's position in the table is also its model column number, and the column groups
 * are tested by that number.
 */
#include "payroll/bordro_grid.h"

#include "common/number_text.h"
#include "payroll/bordro_schema.h"

#include <QBrush>
#include <QColor>
#include <QHash>

namespace velmora::payroll {

namespace {

// The field is plain ASCII and read as Latin-1, while the title carries Turkish letters and has to
// be converted as UTF-8.
struct GridColumnText {
    const char* field;
    const char* title;
    bool visible;
};

// The grid's columns: the field's display label unless the grid gives its own title.
const GridColumnText kGridColumns[] = {
        {"personel_kodu", "Kodu", false},
        {"personel_adi", "Adı", true},
        {"personel_soyadi", "Soyadı", true},
        {"giris_tarihi", "Giriş Tarihi", true},
        {"yevmiye", "Yevmiye", true},
        {"calis_gun", "Gün", true},
        {"brut_ucreti", "Aylık Maaşı", true},
        {"ssk_gun", "SGK G.", true},
        {"yillik_izinli_gun", "İzin", false},
        {"ucretsizizin", "E. Gün", true},
        {"brut_hakedis", "Maaş Hakedişi", true},
        {"ikramiye", "İkramiye", true},
        {"mesai_tutari", "Mesai", true},
        {"is_riski", "İş Riski", false},
        {"ilave_ucret", "İlave Ücret", false},
        {"aile_yardimi", "Aile Yardımı", false},
        {"yol_parasi", "Yol Parası", false},
        {"bos_tutar3", "Yemek Yardımı", false},
        {"kes3", "Eğitim Yardımı", false},
        {"yakacak_parasi", "Yakacak Parası", false},
        {"cocuk_yardimi", "Çocuk Yard.", false},
        {"toplam_brut_ucret", "Toplam Hakediş", true},
        {"tehlike_derecesi", "T.D.", true},
        {"ssk_matrahi", "SGK Matrahı", true},
        {"ssk_isci", "SGK İşçi", true},
        {"ssk_isveren", "SGK İşveren", true},
        {"issiz_isci", "İşs.İşçi", true},
        {"issiz_isveren", "İşs.İşv.", true},
        {"sos_guv_dest_prim", "SGDP İşçi", true},
        {"sos_guv_dest_isveren", "SGDP İşveren", true},
        {"ssk_isci_toplami", "SGK İşçi Top.", true},
        {"ssk_toplami", "SGK Toplamı", true},
        {"sakatlik_indirimi", "Sakatlık İnd.", false},
        {"sendika_aidati", "Sendika", false},
        {"ozel_indirim", "Asgari Ücret İndirim", true},
        {"onceki_aylarNETtoplami", "Asgari Üc.İnd.Önceki Top", false},
        {"Asgari_Istisna_Kumulatif", "Asg.Ücret İst.Kümülatif", true},
        {"asgari_gecim_onceki_ay", "Asgari İstisna GV", true},
        {"gv_matrahi", "GV Matrahı", true},
        {"ToplamGVMatrah", "Yıllık GV Matr.", true},
        {"gelir_vergisi", "Gelir Vergisi", true},
        {"net_gelir_vergisi", "Net GV", false},
        {"damga_vergisi", "D.V.", true},
        {"kesinti_toplami", "Kesinti Toplamı", true},
        {"net_hakedis", "Net Toplamı", true},
        {"cocuk_sayisi", "Ç.S.", true},
        {"agi_oran", "AGİ Oran", false},
        {"agi_gelir_vergisi", "AGİ", false},
        {"net_ve_agi_toplami", "Net+AGİ", false},
        {"avans_kesintisi", "Avans", true},
        {"bes_oran", "BES Oran", true},
        {"bes_tutar", "BES Kesintisi", true},
        {"kes2", "Sabit İcra Kes.", true},
        {"kes1", "1/4 İcra Kes.", true},
        {"netagidahil", "Ödenecek+AGİ", false},
        {"odenecek", "Ödenecek", true},
        {"asgari_gecim_indirimi", "Asg.Geç.İndirimi", false},
        {"kidem_tazminati", "Kıdem Tazminatı", true},
        {"kidem_tazminati_dv", "Kıdem Tazminatı DV", true},
        {"ihbar_tazminati", "İhbar Tazminatı", true},
        {"ihbar_tazminati_gv", "İhbar Tazminatı GV", true},
        {"ihbar_tazminati_dv", "İhbar Tazminatı DV", true},
        {"tc_kimlik_no", "TC Kimlik", true},
        {"ssk_sicil_no", "SGK No", true},
        {"vergi_kimlik", "Vergi No", false},
        {"izinodemesi", "İzin Ödemesi", true},
        {"banka_adi", "Banka Adı", false},
        {"banka_sube_kodu", "Banka Şube Kodu", false},
        {"banka_hesap_no", "Banka Hesap No", false},
        {"bos_tutar2", "6 Yaş Çocuk", true},
        {"muh_kodu", "Meslek Kodu", true},
        {"banka_subesi", "İşkur Meslek Adı", false},
        {"isyeri", "İşyeri", true},
        {"calis_bolum", "Bölüm", true},
        {"cinsiyeti", "C", true},
        {"SSKkanunno", "SSK Kanun No", true},
        {"tesvik_kanun", "Teşvik Kanunu", true},
        {"tesvik_vergi", "Teşvik Vergi", true},
        {"tesvik_DV", "Teşvik DV", true},
        {"tesvik_SGK", "Teşvik SGK", true},
};

// Looks up a stored column's type by field name. The table is built from the schema on the first
// call and kept; callers pass Text as the fallback, so a field the schema lacks is shown as plain
// text.
const QHash<QString, ColumnType>& columnTypes()
{
    static const QHash<QString, ColumnType> types = [] {
        QHash<QString, ColumnType> t;
        for (const BordroColumn& c : bordroColumns())
            t.insert(c.column.name, c.column.type);
        return t;
    }();
    return types;
}

double num(const Row& r, const char* field) { return r.number(QString::fromLatin1(field)); }

} // namespace

// Built once and kept for the program's life, so references into the list, such as the field name
// data() holds, stay valid.
const QList<BordroGridColumn>& bordroGridColumns()
{
    static const QList<BordroGridColumn> columns = [] {
        QList<BordroGridColumn> out;
        for (const GridColumnText& c : kGridColumns)
            out.append(BordroGridColumn{QString::fromLatin1(c.field), QString::fromUtf8(c.title), c.visible});
        return out;
    }();
    return columns;
}

// A linear search with exact case: "yevmiye" gives 4, "Yevmiye" gives -1.
int bordroGridColumn(const QString& field)
{
    const QList<BordroGridColumn>& all = bordroGridColumns();
    for (int i = 0; i < all.size(); ++i)
        if (all[i].field == field)
            return i;
    return -1;
}

namespace bordrogrid {
// Counted from 0 in kGridColumns: 13 is is_riski and 20 is cocuk_yardimi. Inserting or moving a
// column before the end of a group shifts its members, so these bounds must change with the table.
bool isAllowance(int column) { return column >= 13 && column <= 20; }
// The first range runs from ssk_matrahi (23) to damga_vergisi (42), the second from
// avans_kesintisi (49) to kes1 (53). The totals and net figures between them, 43 to 48, belong to
// neither.
bool isDeduction(int column) { return (column >= 23 && column <= 42) || (column >= 49 && column <= 53); }
} // namespace bordrogrid

// value, display and the cell alignment all ask this first, so a new computed field needs its name
// here as well as a formula in computedField. With the formula missing it would show as zero.
bool isComputedField(const QString& field)
{
    return field == QLatin1String("net_ve_agi_toplami") || field == QLatin1String("netagidahil")
        || field == QLatin1String("ToplamGVMatrah") || field == QLatin1String("Asgari_Istisna_Kumulatif");
}

double computedField(const Row& r, const QString& field)
{
    if (field == QLatin1String("net_ve_agi_toplami"))
        return num(r, "net_hakedis") + num(r, "agi_gelir_vergisi");
    // With net_hakedis 20000, agi_gelir_vergisi 500, avans_kesintisi 1000, kes1 0, kes2 300 and
    // bes_tutar 200 the result is 20500 - 1500 = 19000.
    if (field == QLatin1String("netagidahil"))
        return num(r, "net_hakedis") + num(r, "agi_gelir_vergisi")
            - (num(r, "avans_kesintisi") + num(r, "kes1") + num(r, "kes2") + num(r, "bes_tutar"));
    // onceki_aylarGVmatrahi is not a grid column, yet the rows must carry it for this sum: 100000
    // + 25000 + 17000 gives 142000.
    if (field == QLatin1String("ToplamGVMatrah"))
        return num(r, "onceki_aylarGVmatrahi") + num(r, "gv_matrahi") + num(r, "ozel_indirim");
    if (field == QLatin1String("Asgari_Istisna_Kumulatif"))
        return num(r, "ozel_indirim") + num(r, "onceki_aylarNETtoplami");
    return 0;
}

// Stores the month, restriction and order before reading, because reopen takes its whole query
// from these members.
void BordroMonthRows::open(const WorkingPeriod& month, const BordroRestriction& restriction, bool byName)
{
    m_month = month;
    m_restriction = restriction;
    m_byName = byName;
    m_open = true;
    reopen();
}

void BordroMonthRows::reopen()
{
    // Cleared before the check, so an invalid month or a closed list leaves no rows of an earlier
    // month behind.
    m_rows.clear();
    if (!m_open || !m_month.isValid())
        return;
    // The month sorts first; the name or code orders the people within it. People sharing a first
    // name have no further sort key.
    const std::vector<Order> order{Order{QStringLiteral("bordro_ay")},
                                   Order{m_byName ? QStringLiteral("personel_adi") : QStringLiteral("personel_kodu")}};
    m_rows = RowStore(m_db, QStringLiteral("bordro")).list(m_restriction.where(m_month), order);
}

void BordroMonthRows::close()
{
    // The month, restriction and order are kept, but reopen yields no rows until open is called
    // again.
    m_open = false;
    m_rows.clear();
}

QVariant BordroMonthRows::value(int row, const QString& field) const
{
    // A row outside the list gives an invalid QVariant, which lets callers ask without checking,
    // for example when nothing is loaded.
    if (row < 0 || row >= size())
        return {};
    const Row& r = m_rows[size_t(row)];
    // Tested before the stored columns, so a computed name gets its formula even if the row had a
    // value under it.
    if (isComputedField(field))
        return computedField(r, field);
    return r.value(field);
}

QString BordroMonthRows::display(int row, const QString& field) const
{
    const QVariant v = value(row, field);
    // Handled before the empty test, so a computed cell shows a formatted zero where a stored
    // column without a value stays blank.
    if (isComputedField(field))
        return formatMoney(v.toDouble());
    // Without this test a null amount or count would convert to 0 and look like an entered zero.
    if (v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty()))
        return {};
    switch (columnTypes().value(field, ColumnType::Text)) {
    case ColumnType::Money:
        return formatMoney(v.toDouble());
    case ColumnType::Real:
        return numberText(v);
    case ColumnType::Integer:
        return QString::number(v.toLongLong());
    case ColumnType::Date:
        return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    default:
        return v.toString();
    }
}

BordroGridModel::BordroGridModel(BordroMonthRows& rows, QObject* parent) : QAbstractTableModel(parent), m_rows(rows) {}

void BordroGridModel::reload()
{
    // The rows have already changed by now; the reset makes attached views drop their old indexes
    // and ask for row count and cells again.
    beginResetModel();
    endResetModel();
}

void BordroGridModel::setTitles(const QHash<QString, QString>& byField)
{
    // Replaces the whole set: a field missing from the new map falls back to its built-in title,
    // even if an earlier call had named it.
    m_titles = byField;
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

QString BordroGridModel::title(int column) const
{
    const BordroGridColumn& c = bordroGridColumns().at(column);
    return m_titles.value(c.field, c.title);
}

// A valid parent means a cell, and cells of a flat table have no children, so both counts are 0
// there.
int BordroGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_rows.size(); }
int BordroGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(bordroGridColumns().size()); }

QVariant BordroGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const QString& field = bordroGridColumns().at(index.column()).field;
    switch (role) {
    case Qt::DisplayRole:
        return m_rows.display(index.row(), field);
    case Qt::EditRole:
        return m_rows.value(index.row(), field);
    case Qt::BackgroundRole:
        // Record numbers count from 1: the first, third ... rows are the odd ones.
        return QBrush(index.row() % 2 == 0 ? QColor(255, 255, 192) : QColor(Qt::white));
    case Qt::TextAlignmentRole: {
        // Computed fields are treated as money directly, without relying on the schema to list
        // them.
        const ColumnType t = isComputedField(field) ? ColumnType::Money : columnTypes().value(field, ColumnType::Text);
        // Checked ahead of the type tests, so this column is centred whatever its type.
        if (field == QLatin1String("SSKkanunno"))
            return int(Qt::AlignCenter);
        if (t == ColumnType::Money || t == ColumnType::Real || t == ColumnType::Integer)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    }
    default:
        return {};
    }
}

QVariant BordroGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Row headers and sections out of range go to Qt's default, which numbers the rows from 1.
    if (orientation != Qt::Horizontal || section < 0 || section >= bordroGridColumns().size())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return title(section);
    if (role == Qt::EditRole)
        return bordroGridColumns().at(section).field;
    return {};
}

Qt::ItemFlags BordroGridModel::flags(const QModelIndex& index) const
{
    // Leaving out ItemIsEditable is what keeps the cells read-only, although data() answers the
    // edit role.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

GridCell enterMove(GridCell at, int rowCount, const QList<int>& shown, bool shift)
{
    if (shown.isEmpty() || rowCount <= 0)
        return at;
    // The position among the shown columns, or -1 when the current column is hidden. From a hidden
    // column Enter goes to the next row's first shown column, Shift+Enter to the previous row's
    // last.
    const qsizetype i = shown.indexOf(at.column);
    if (!shift) {
        if (i >= 0 && i + 1 < shown.size())
            return {at.row, shown[i + 1]};
        // With columns 1, 2 and 5 shown and 3 rows, {0, 5} moves to {1, 1}, and {2, 5} to {2, 1}
        // because the row is capped at 2.
        return {std::min(at.row + 1, rowCount - 1), shown.first()};
    }
    if (i > 0)
        return {at.row, shown[i - 1]};
    // The row stops at 0, so Shift+Enter on the first shown column of the top row lands on that
    // row's last one.
    return {std::max(at.row - 1, 0), shown.last()};
}

bool isJumpLetter(const QString& text)
{
    // Keys that produce no text, and pasted or composed text of several characters, are no jump.
    if (text.size() != 1)
        return false;
    const QChar c = text.at(0);
    if ((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z')))
        return true;
    // The Turkish letters lie outside the ASCII ranges above and are listed in both cases; other
    // accented letters do not match.
    return QStringLiteral("ÇĞÖÜİŞçğöüış").contains(c);
}

} // namespace velmora::payroll
