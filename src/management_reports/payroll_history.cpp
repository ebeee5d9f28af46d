/*
 * Lists the payroll rows of a range of months together with computed total rows, and turns the
 * result into column values and an Excel sheet. A HistoryRequest gives the month limits as text;
 * historyRows() joins detail and total rows in a single UNION ALL query whose sort puts each total
 * at the head of its group. historyWorkbook() then reads those rows through historyColumns() and
 * historyValue(), which also works out the fields that are made from several columns. The year
 * should pass isHistoryYear() first, because the limits are compared as text.
 */
#include "management_reports/payroll_history.h"

#include "common/database.h"
#include "common/working_period.h"
#include "payroll/bordro_schema.h"

#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>

namespace velmora::management {

namespace {

const QString kBordroAy = QStringLiteral("bordro_ay");
const QString kKodu = QStringLiteral("personel_kodu");

// How each column of a total row is made.
const QSet<QString>& summedColumns()
{
    static const QSet<QString> s{
        "brut_ucreti",       "calis_gun",         "mesai_tutari",         "brut_hakedis",         "toplam_brut_ucret",
        "ssk_matrahi",       "ssk_isci",          "ssk_isveren",          "issiz_isci",           "issiz_isveren",
        "ssk_isci_toplami",  "sos_guv_dest_prim", "sos_guv_dest_isveren", "ssk_toplami",          "sakatlik_indirimi",
        "ozel_indirim",      "asgari_gecim_indirimi", "asgari_gecim_onceki_ay", "gv_matrahi",     "gelir_vergisi",
        "agi_gelir_vergisi", "net_gelir_vergisi", "damga_vergisi",        "kesinti_toplami",      "net_ucret",
        "sicil_net_ucret",   "avans_kesintisi",   "odenecek",             "ucretliizin",          "izinodemesi",
        "kes1",              "kes2",              "kes3",                 "aile_yardimi",         "is_riski",
        "yol_parasi",        "yakacak_parasi",    "cocuk_yardimi",        "sendika_aidati",       "ilave_ucret",
        "net_hakedis",       "bos_tutar1",        "bos_tutar2",           "bos_tutar3",           "ikramiye",
        "kidem_tazminati",   "kidem_tazminati_dv", "ihbar_tazminati",     "bes_tutar",            "tesvik_vergi",
        "tesvik_SGK",        "tesvik_DV"};
    return s;
}
// Unlike a plain SUM, which is NULL when a group has no value at all, these totals become 0,
// because totalExpression() replaces empty values before adding.
const QSet<QString>& countedColumns()
{
    static const QSet<QString> s{"ssk_gun", "yillik_izinli_gun", "izinodemegun", "ucretsizizin", "isgunu", "haftasonu", "mesaisaat"};
    return s;
}
const QSet<QString>& emptyTextColumns()
{
    static const QSet<QString> s{"personel_kiz_soyad", "cinsiyeti",       "tc_kimlik_no",    "ssk_sicil_no",    "vergi_kimlik",
                                 "ucret_bruttenmi",    "muh_kodu",        "not",             "SSKbelgeturu",    "SSKkanunno",
                                 "eksikgunnedeni",     "istencikisnedeni", "sendika_yap",    "isyeri",          "banka_adi",
                                 "banka_subesi",       "banka_sube_kodu", "banka_hesap_no",  "tesvik_kanun"};
    return s;
}

// Gives the SQL that fills one column of a total row. A column gets an expression in every case,
// NULL at the least, since both halves of the UNION ALL need the same number of columns in the
// same order. A period or person column keeps its value only when the rows are grouped by it:
// bordro_ay stays in monthly totals and is NULL in the others.
QString totalExpression(const QString& column, HistoryTotals kind)
{
    const QString c = quoteIdent(column);
    const bool person = kind == HistoryTotals::Person;
    if (column == QLatin1String("bordroyil"))
        return kind == HistoryTotals::Yearly ? c : QStringLiteral("NULL");
    if (column == kBordroAy)
        return kind == HistoryTotals::Monthly ? c : QStringLiteral("NULL");
    if (column == kKodu)
        return person ? c : QStringLiteral("''");
    // The label moves here for per-person totals because personel_adi then holds the person's
    // name; the other kinds carry it in personel_adi.
    if (column == QLatin1String("calis_bolum"))
        return person ? QStringLiteral("'TOPLAMLAR'") : QStringLiteral("''");
    if (column == QLatin1String("personel_adi"))
        return person ? c : QStringLiteral("'TOPLAMLAR'");
    if (column == QLatin1String("personel_soyadi"))
        return person ? c : QStringLiteral("''");
    if (summedColumns().contains(column))
        return QStringLiteral("SUM(%1)").arg(c);
    if (countedColumns().contains(column))
        return QStringLiteral("SUM(COALESCE(%1, 0))").arg(c);
    if (column == QLatin1String("yevmiye"))
        return QStringLiteral("AVG(%1)").arg(c);
    if (emptyTextColumns().contains(column))
        return QStringLiteral("''");
    return QStringLiteral("NULL"); // `bid` (the mark of a total row) and every other column
}

// The GROUP BY belongs to the second SELECT, the one making the totals, while the ORDER BY sorts
// the whole union. Totals come first in their group because the columns that tell them apart are
// NULL or empty text: a monthly total has its month but an empty code, so it precedes that month's
// persons. Where the month is NULL, this relies on the database sorting NULL before values.
QString groupAndOrder(HistoryTotals kind)
{
    switch (kind) {
    case HistoryTotals::Person:
        return QStringLiteral(" GROUP BY personel_kodu, personel_adi, personel_soyadi"
                              " ORDER BY personel_adi COLLATE TR, personel_soyadi COLLATE TR, bordro_ay");
    case HistoryTotals::Monthly:
        return QStringLiteral(" GROUP BY bordro_ay ORDER BY bordro_ay, personel_kodu, personel_adi COLLATE TR, "
                              "personel_soyadi COLLATE TR");
    case HistoryTotals::Yearly:
        return QStringLiteral(" GROUP BY bordroyil ORDER BY bordroyil, bordro_ay, personel_kodu, "
                              "personel_adi COLLATE TR, personel_soyadi COLLATE TR");
    case HistoryTotals::All:
        break;
    }
    // No GROUP BY here: the aggregates run over the whole range and give a single total row.
    return QStringLiteral(" ORDER BY bordro_ay, personel_kodu");
}

double numberOf(const Row& row, const char* field) { return row.number(QString::fromLatin1(field)); }

} // namespace

bool isHistoryYear(const QString& text)
{
    // Trimmed before the test, so spaces around the year pass; 1899, 2100 and 25 do not.
    static const QRegularExpression year(QStringLiteral("^(19|20)[0-9]{2}$"));
    return year.match(text.trimmed()).hasMatch();
}

QString historyYearMessage(const QString& text)
{
    return QStringLiteral("\"%1\" geçerli bir yıl değildir!\n\rYılı dört rakamla giriniz (örnek: 2025).").arg(text.trimmed());
}

// The month is padded to two digits so that text order equals time order: year 2025 and month 3
// give 202503, which sorts before 202510; unpadded, 20253 would sort after it.
QString HistoryRequest::first() const { return firstYear + QStringLiteral("%1").arg(firstMonth, 2, 10, QLatin1Char('0')); }
QString HistoryRequest::last() const { return lastYear + QStringLiteral("%1").arg(lastMonth, 2, 10, QLatin1Char('0')); }

// For 2025 the list runs from 2005 to 2026; a current year before 2004 leaves it empty.
QStringList historyYears(int currentYear)
{
    QStringList out;
    for (int y = 2005; y <= currentYear + 1; ++y)
        out << QString::number(y);
    return out;
}

std::vector<Row> historyRows(const QSqlDatabase& db, const HistoryRequest& r)
{
    QString where = QStringLiteral(" WHERE bordro_ay >= ? AND bordro_ay <= ?");
    QVariantList values{r.first(), r.last()};
    if (r.onePerson) {
        where += QStringLiteral(" AND personel_kodu = ?");
        values << r.personCode;
    }
    // An aggregate without GROUP BY returns a row even when nothing matches, so an empty range has
    // to be caught here; otherwise it would show a lone total row.
    QSqlQuery a = exec(db, QStringLiteral("SELECT COUNT(*) FROM bordro") + where, values);
    if (!a.next() || a.value(0).toLongLong() == 0)
        return {};

    // The rows name their columns in table order, so the total rows unite with them by position
    // whatever order a file's columns were made in.
    const std::vector<payroll::BordroColumn>& columns = payroll::bordroColumns();
    QStringList plain, totals;
    for (const payroll::BordroColumn& c : columns) {
        plain << quoteIdent(c.column.name);
        totals << totalExpression(c.column.name, r.totals);
    }
    // The four texts are filled in by one arg() call, so a percent sign inside a column name or
    // condition is not taken for a placeholder. The condition stands in both halves.
    const QString sql = QStringLiteral("SELECT %1 FROM bordro%2 UNION ALL SELECT %3 FROM bordro%2%4")
                            .arg(plain.join(u','), where, totals.join(u','), groupAndOrder(r.totals));
    // The condition occurs twice, so its values are bound twice: four for everyone, six for one
    // person.
    QSqlQuery b = exec(db, sql, values + values);
    std::vector<Row> out;
    while (b.next()) {
        Row row;
        for (int k = 0; k < int(columns.size()); ++k)
            row.set(columns[size_t(k)].column.name, RowStore::fromStored(columns[size_t(k)].column, b.value(k)));
        out.push_back(std::move(row));
    }
    return out;
}

// With one person the kind of totals is not named in the title, though historyRows() still applies
// it.
QString historyTitle(const HistoryRequest& r, const QString& personName)
{
    const QString range = WorkingPeriod::monthName(r.firstMonth) + u'/' + r.firstYear + QStringLiteral(" - ") +
                          WorkingPeriod::monthName(r.lastMonth) + u'/' + r.lastYear;
    if (r.onePerson)
        return personName + u' ' + range + QStringLiteral(" Bordro Raporu");
    switch (r.totals) {
    case HistoryTotals::Person:
        return range + QStringLiteral(" Tüm Personellere Ait Personel Toplamları Bordro Raporu");
    case HistoryTotals::Monthly:
        return range + QStringLiteral(" Tüm Personellere Ait Aylık Toplamları Bordro Raporu");
    case HistoryTotals::Yearly:
        return range + QStringLiteral(" Tüm Personellere Ait Yıllık Toplamları Bordro Raporu");
    case HistoryTotals::All:
        break;
    }
    return range + QStringLiteral(" Tüm Personellere Ait Bordro Raporu");
}

// Built once and kept. historyWorkbook() receives columns as indexes into this list, so inserting
// or moving an entry changes what a given index means.
const std::vector<HistoryColumn>& historyColumns()
{
    static const std::vector<HistoryColumn> columns = [] {
        // field, title, hidden at start
        const struct {
            const char* field;
            const char* title;
            bool hidden;
        } design[] = {
            {"bordro_ay", "Bordro Yıl-Ay", false},        {"personel_kodu", "Kodu", true},
            {"adsoyad", "Adı Soyadı", false},             {"cinsiyeti", "C", false},
            {"yevmiye", "Yevmiye", false},                {"calis_gun", "Gün", false},
            {"brut_ucreti", "Aylık Maaşı", false},        {"ssk_gun", "SGK G.", false},
            {"yillik_izinli_gun", "İzin", true},          {"ucretsizizin", "E. Gün", false},
            {"brut_hakedis", "Maaş Hakedişi", false},     {"ikramiye", "İkramiye", false},
            {"mesai_tutari", "Mesai", false},             {"is_riski", "İş Riski", true},
            {"ilave_ucret", "İlave Ücret", true},         {"aile_yardimi", "Aile Yardımı", true},
            {"yol_parasi", "Yol Parası", true},           {"bos_tutar3", "Yemek Yardımı", true},
            {"kes3", "Eğitim Yardımı", true},             {"yakacak_parasi", "Yakacak Parası", true},
            {"cocuk_yardimi", "Çocuk Y.", true},          {"toplam_brut_ucret", "Toplam Hakediş", false},
            {"tehlike_derecesi", "T.D.", false},          {"ssk_matrahi", "SGK Matrahı", false},
            {"ssk_isci", "SGK İşçi", false},              {"ssk_isveren", "SGK İşveren", false},
            {"issiz_isci", "İşs.İşçi", false},            {"issiz_isveren", "İşs.İşv.", false},
            {"sos_guv_dest_prim", "SGDP İşçi", false},    {"sos_guv_dest_isveren", "SGDP İşveren", false},
            {"ssk_isci_toplami", "SGK İşçi Top.", false}, {"ssk_toplami", "SGK Toplamı", false},
            {"sakatlik_indirimi", "Sakatlık İnd.", true}, {"sendika_aidati", "Sendika", true},
            {"ozel_indirim", "Asgari Ücret İndirim", false}, {"KumuleAsUcretMatrah", "Asgari Üc.Küm. Mat.", false},
            {"asgari_gecim_onceki_ay", "Asgari İstisna GV", false}, {"gv_matrahi", "GV Matrahı", false},
            {"ToplamGVMatrah", "Yıllık GV Matr.", false}, {"gelir_vergisi", "Gelir Vergisi", false},
            {"damga_vergisi", "D.V.", false},             {"kesinti_toplami", "Kesinti Toplamı", false},
            {"net_hakedis", "Net Toplamı", false},        {"cocuk_sayisi", "Ç.S.", false},
            {"avans_kesintisi", "Avans", false},          {"kes2", "Sabit İcra Kes.", false},
            {"kes1", "1/4 İcra Kes.", false},             {"bes_tutar", "Bes Tutarı", false},
            {"odenecek", "Ödenecek", false},              {"tc_kimlik_no", "TC Kimlik", false},
            {"ssk_sicil_no", "SGK No", false},            {"vergi_kimlik", "Vergi No", true},
            {"izinodemesi", "İzin Ödemesi", false},       {"banka_adi", "Banka Adı", true},
            {"banka_sube_kodu", "Banka Şube Kodu", true}, {"banka_hesap_no", "Banka Hesap No", true},
            {"SSKkanunno", "SSK Kanun No", false},        {"muh_kodu", "Meslek Kodu", false},
            {"banka_subesi", "İşkur Meslek Adı", true},   {"isyeri", "İşyeri", false},
            {"calis_bolum", "Bölümü", false},
        };
        const TableDef table = payroll::bordroTable();
        std::vector<HistoryColumn> out;
        for (const auto& s : design) {
            const QString field = QString::fromLatin1(s.field);
            const ColumnDef* c = table.column(field);
            // An amount is recognised by its declared type in the payroll table. The two
            // cumulative fields are named here because historyValue() computes them instead of
            // reading them from a single column.
            const bool money = (c && c->type == ColumnType::Money) || field == QLatin1String("KumuleAsUcretMatrah") ||
                               field == QLatin1String("ToplamGVMatrah");
            out.push_back({field, QString::fromUtf8(s.title), s.hidden, money});
        }
        return out;
    }();
    return columns;
}

// Fields made from other columns are handled first, the rest are read straight from the row. In a
// total row the earlier months' part of the two cumulative fields comes from columns that
// totalExpression() leaves NULL, so it is not a sum over the range.
QVariant historyValue(const Row& row, const QString& field)
{
    if (field == QLatin1String("adsoyad"))
        return (row.text(QStringLiteral("personel_adi")) + u' ' + row.text(QStringLiteral("personel_soyadi")) + u' ' +
                row.text(QStringLiteral("personel_kiz_soyad")))
            .left(30);
    if (field == QLatin1String("KumuleAsUcretMatrah"))
        return numberOf(row, "onceki_aylarNETtoplami") + numberOf(row, "ozel_indirim");
    // A month's base of 30000 after 60000 in the earlier months gives 90000.
    if (field == QLatin1String("ToplamGVMatrah"))
        return numberOf(row, "gv_matrahi") + numberOf(row, "onceki_aylarGVmatrahi");
    return row.value(field);
}

// Each number in columns must be a valid index into historyColumns(); it is not checked here. Rows
// and columns count from 0, so data row i lands on sheet row 3 + i.
XlsxWriter historyWorkbook(const std::vector<Row>& rows, const QList<int>& columns, const QString& companyName,
                           const QString& title)
{
    XlsxWriter book;
    const XlsxStyle bold{true, 0, {}};
    const XlsxStyle big{true, 14, {}};
    const auto& all = historyColumns();
    for (int c = 0; c < columns.size(); ++c)
        book.setText(2, c, all[size_t(columns[c])].title, bold);
    for (int i = 0; i < int(rows.size()); ++i) {
        const Row& row = rows[size_t(i)];
        // The test reads the first exported column, so the order chosen by the caller decides
        // which rows turn bold. The isEmpty() check keeps columns[0] from being read when no
        // column is exported.
        const bool head = !columns.isEmpty() && historyValue(row, all[size_t(columns[0])].field).toString().isEmpty();
        for (int c = 0; c < columns.size(); ++c) {
            const HistoryColumn& col = all[size_t(columns[c])];
            // The money format follows the amount fields wherever the user moved their columns.
            const XlsxStyle style{head, 0, col.money ? kXlsxMoneyFormat : QString()};
            book.setValue(3 + i, c, historyValue(row, col.field), style);
        }
    }
    book.setText(0, 0, companyName, big);
    book.setText(1, 0, title, big);
    book.fitColumns();
    return book;
}

} // namespace velmora::management
