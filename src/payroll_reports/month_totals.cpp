/*
 * Works out the month's payroll figures with SQL aggregates over the company's `bordro` table.
 * Lists of column descriptions drive the statement text, the reading of the result by position and
 * the columns of the tables given to the reports, so one entry carries a figure all the way
 * through. BordroRestriction::sql() supplies each condition and appends its bind values, which
 * must therefore stand in the list in the order of the placeholders in the statement. Ungrouped
 * totals come back as plain structs, grouped ones as sorted in-memory tables. Beside these stand
 * small helpers for hire dates, for the calculated fields of a payroll row and for the company's
 * manufacturing flag.
 */
#include "payroll_reports/month_totals.h"

#include "common/database.h"
#include "common/schema.h"
#include "payroll/bordro_schema.h"
#include "reporting/row_source.h"
#include "shell/company_registry.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>

namespace velmora::payroll_reports {

namespace {

// How a total is formed from its `bordro` columns: a plain sum of their sum per row, a sum that
// takes a row's value only when positive, or the count of rows with a value.
enum class Agg { Sum, Positive, Count };

// Ties a report column name to a MonthTotals member and to the `bordro` columns it is formed from.
// The member pointer lets the same list fill the struct, look a value up by name and build the
// report row.
struct TotalColumn {
    const char* name;
    double MonthTotals::*member;
    Agg agg;
    std::vector<const char*> fields;
};

// Makes the report name and the member from one word, so they cannot drift apart; the remaining
// arguments are the source columns. VELMORA_TOTAL(sskprim, Sum, "ssk_isci", "ssk_isveren") fills
// MonthTotals::sskprim with the sum of both columns.
#define VELMORA_TOTAL(n, agg, ...) TotalColumn{#n, &MonthTotals::n, Agg::agg, {__VA_ARGS__}}

// The order here is the order of the SELECT list, of names() and of the values in table(). A new
// total needs an entry here and a double member of the same name in MonthTotals.
const std::vector<TotalColumn>& totalColumns()
{
    static const std::vector<TotalColumn> c{
        VELMORA_TOTAL(brutto, Sum, "brut_ucreti"),
        VELMORA_TOTAL(gunto, Sum, "calis_gun"),
        VELMORA_TOTAL(bruthakto, Sum, "brut_hakedis"),
        VELMORA_TOTAL(mesaitop, Positive, "mesai_tutari"),
        VELMORA_TOTAL(tbrutto, Sum, "toplam_brut_ucret"),
        VELMORA_TOTAL(sskmatto, Sum, "ssk_matrahi"),
        VELMORA_TOTAL(sskiscto, Sum, "ssk_isci"),
        VELMORA_TOTAL(sskisvto, Sum, "ssk_isveren"),
        VELMORA_TOTAL(gvmatrto, Sum, "gv_matrahi"),
        VELMORA_TOTAL(gvto, Sum, "gelir_vergisi"),
        VELMORA_TOTAL(dvto, Sum, "damga_vergisi"),
        VELMORA_TOTAL(kesto, Sum, "kesinti_toplami"),
        VELMORA_TOTAL(netto, Sum, "net_ucret"),
        VELMORA_TOTAL(avansto, Sum, "avans_kesintisi"),
        VELMORA_TOTAL(odenecekto, Sum, "odenecek"),
        VELMORA_TOTAL(aileyardimito, Sum, "aile_yardimi"),
        VELMORA_TOTAL(isriskito, Sum, "is_riski"),
        VELMORA_TOTAL(yolparasito, Sum, "yol_parasi"),
        VELMORA_TOTAL(yakacakparasito, Sum, "yakacak_parasi"),
        VELMORA_TOTAL(cocuksayisito, Sum, "cocuk_sayisi"),
        VELMORA_TOTAL(cocukyardimito, Sum, "cocuk_yardimi"),
        VELMORA_TOTAL(sendikaaidatito, Sum, "sendika_aidati"),
        VELMORA_TOTAL(yemektop, Sum, "bos_tutar3"),
        VELMORA_TOTAL(isgunutop, Sum, "isgunu"),
        VELMORA_TOTAL(asgarigecimindirimito, Sum, "asgari_gecim_indirimi"),
        VELMORA_TOTAL(agigelirvergisito, Sum, "agi_gelir_vergisi"),
        VELMORA_TOTAL(sskprim, Sum, "ssk_isci", "ssk_isveren"),
        VELMORA_TOTAL(issizprim, Sum, "issiz_isci", "issiz_isveren"),
        VELMORA_TOTAL(sosyalprim, Sum, "sos_guv_dest_prim", "sos_guv_dest_isveren"),
        VELMORA_TOTAL(issiziscto, Sum, "issiz_isci"),
        VELMORA_TOTAL(issizisvto, Sum, "issiz_isveren"),
        VELMORA_TOTAL(sosguviscto, Sum, "sos_guv_dest_prim"),
        VELMORA_TOTAL(sosguvisvto, Sum, "sos_guv_dest_isveren"),
        VELMORA_TOTAL(ssktop, Sum, "ssk_toplami"),
        VELMORA_TOTAL(sskgunto, Sum, "ssk_gun"),
        VELMORA_TOTAL(sayitop, Count, "brut_ucreti"),
        VELMORA_TOTAL(gentop, Sum, "brut_hakedis", "ssk_isveren", "issiz_isveren"),
        VELMORA_TOTAL(ilaveto, Sum, "ilave_ucret"),
        VELMORA_TOTAL(egitimto, Sum, "kes3"),
        VELMORA_TOTAL(icrato, Sum, "kes1"),
        VELMORA_TOTAL(icrato2, Sum, "kes2"),
        VELMORA_TOTAL(BEStop, Sum, "bes_tutar"),
        VELMORA_TOTAL(ikramiyeto, Sum, "ikramiye"),
        VELMORA_TOTAL(Kidem_Tazminati, Sum, "kidem_tazminati"),
        VELMORA_TOTAL(Kidem_Tazminati_DV, Sum, "kidem_tazminati_dv"),
        VELMORA_TOTAL(Ihbar_Tazminati, Sum, "ihbar_tazminati"),
        VELMORA_TOTAL(Ihbar_Tazminati_DV, Sum, "ihbar_tazminati_dv"),
        VELMORA_TOTAL(Ihbar_Tazminati_GV, Sum, "ihbar_tazminati_gv"),
        VELMORA_TOTAL(Tesvik_Vergi_TO, Positive, "tesvik_vergi"),
        VELMORA_TOTAL(Tesvik_DV_TO, Sum, "tesvik_DV"),
        VELMORA_TOTAL(Tesvik_SGK_TO, Sum, "tesvik_SGK"),
        VELMORA_TOTAL(Asgari_Ucret_istisna_TO, Sum, "ozel_indirim"),
        VELMORA_TOTAL(Asgari_Vergi_istisna_TOP, Sum, "asgari_gecim_onceki_ay"),
    };
    return c;
}

#undef VELMORA_TOTAL

// A `bordro` column as SQL with an empty value read as 0; names come only from the declaration.
QString column(const char* name, const QString& prefix = QStringLiteral("b."))
{
    // Without the COALESCE one empty column would empty a whole row's sum: 100 plus NULL is NULL
    // in SQL, while 100 plus 0 keeps the 100. Column names cannot be bound as parameters, so they
    // are written into the text through the declaration.
    return QStringLiteral("COALESCE(%1%2, 0)").arg(prefix, declaredColumn(DbKind::Company, QStringLiteral("bordro"), QString::fromLatin1(name)));
}

// Turns one description into its SELECT term. The alias `b` must be the one bordroFrom() gives the
// table.
QString aggregateSql(const TotalColumn& t)
{
    // COUNT skips NULL, so the column is used without COALESCE, which would make every row count.
    // A stored 0 is a value and counts: 5, 0 and NULL give 2. Only the first column of the entry
    // is looked at.
    if (t.agg == Agg::Count)
        return QStringLiteral("COUNT(b.%1)").arg(declaredColumn(DbKind::Company, QStringLiteral("bordro"), QString::fromLatin1(t.fields.front())));
    QStringList terms;
    for (const char* f : t.fields)
        terms << column(f);
    const QString sum = terms.join(QStringLiteral(" + "));
    // The test is made on each row's sum, not on the total: rows of 100, -30 and 50 give 150,
    // where a plain sum gives 120.
    if (t.agg == Agg::Positive)
        return QStringLiteral("SUM(CASE WHEN %1 > 0 THEN %1 ELSE 0 END)").arg(sum);
    return QStringLiteral("SUM(%1)").arg(sum);
}

// Ends with an open WHERE, so the caller has to append a condition.
QString bordroFrom() { return QStringLiteral(" FROM %1 b WHERE ").arg(declaredTable(DbKind::Company, QStringLiteral("bordro"))); }

// SUM over no rows is NULL in SQL; reading it as 0 lets a month without payroll print zeros.
double numberAt(const QSqlQuery& q, int i) { return q.value(i).isNull() ? 0.0 : q.value(i).toDouble(); }

} // namespace

// Gives the names in list order, the order in which table() adds its values.
QStringList MonthTotals::names()
{
    QStringList out;
    for (const TotalColumn& t : totalColumns())
        out << QString::fromLatin1(t.name);
    return out;
}

// The name is compared without regard to case. An unknown name gives 0, which the caller cannot
// tell from a total that is really 0.
double MonthTotals::value(const QString& name) const
{
    for (const TotalColumn& t : totalColumns())
        if (name.compare(QLatin1String(t.name), Qt::CaseInsensitive) == 0)
            return this->*t.member;
    return 0;
}

// Gives the reports the totals as a dataset of exactly one row, one column for each description.
std::shared_ptr<reporting::MemoryTable> MonthTotals::table() const
{
    auto rows = std::make_shared<reporting::MemoryTable>(names());
    std::vector<QVariant> values;
    for (const TotalColumn& t : totalColumns())
        values.emplace_back(this->*t.member);
    rows->addRow(std::move(values));
    return rows;
}

// Reads all the totals with a single statement, so they describe the same rows at the same moment.
MonthTotals monthTotals(const QSqlDatabase& db, const WorkingPeriod& month, const payroll::BordroRestriction& restriction)
{
    QStringList parts;
    for (const TotalColumn& t : totalColumns())
        parts << aggregateSql(t);
    QVariantList values;
    // The SELECT list has no placeholders, so the restriction's values are the only ones bound.
    const QString where = restriction.sql(month, values, QStringLiteral("b."));
    QSqlQuery q = exec(db, QStringLiteral("SELECT ") + parts.join(QStringLiteral(", ")) + bordroFrom() + where, values);
    MonthTotals totals;
    // Without GROUP BY the statement gives one row even when no payroll row matches; its empty
    // sums then become 0.
    if (q.next()) {
        // The index walks the same list that built the SELECT, so each value lands in the member
        // its term was made for.
        int i = 0;
        for (const TotalColumn& t : totalColumns())
            totals.*t.member = numberAt(q, i++);
    }
    return totals;
}

// Sums the SGK base by groups of law codes, once for all rows and once for manufacturing alone,
// and for the 6486 codes also the SGK days. It takes one pass over the table, with a CASE for each
// figure.
IncentiveBases incentiveBases(const QSqlDatabase& db, const WorkingPeriod& month, const payroll::BordroRestriction& restriction,
                              bool companyManufacturing)
{
    IncentiveBases out;
    out.companyManufacturing = companyManufacturing;
    // Left without COALESCE: an empty law code makes the comparison neither true nor false, and
    // the CASE then falls to 0.
    const QString law = QStringLiteral("b.") + declaredColumn(DbKind::Company, QStringLiteral("bordro"), QStringLiteral("SSKkanunno"));
    const QString base = column("ssk_matrahi");
    const QString days = column("ssk_gun");
    // The workplace's own choice, else the company's ("E" manufacturing).
    const QString manufacturing =
        QStringLiteral("COALESCE(NULLIF((SELECT i.%1 FROM %2 i WHERE i.%3 = b.%4 LIMIT 1), ''), ?) = 'E'")
            .arg(declaredColumn(DbKind::Company, QStringLiteral("isyeri"), QStringLiteral("imalat")),
                 declaredTable(DbKind::Company, QStringLiteral("isyeri")),
                 declaredColumn(DbKind::Company, QStringLiteral("isyeri"), QStringLiteral("anaisyeri")),
                 declaredColumn(DbKind::Company, QStringLiteral("bordro"), QStringLiteral("isyeri")));
    const QString inLaws5510 = law + QStringLiteral(" IN (?, ?, ?)");
    const QString inLaw6111 = law + QStringLiteral(" = ?");
    const QString inLaws6486 = law + QStringLiteral(" IN (?, ?, ?)");
    // A repeated marker repeats its placeholders. %1 holds three and stands twice, %2 holds one
    // and stands twice, %3 holds three and stands twice, and %5 holds one and stands twice, which
    // makes 16 values before the WHERE.
    const QString sql = QStringLiteral(
                            "SELECT SUM(CASE WHEN %1 THEN %4 ELSE 0 END), SUM(CASE WHEN %1 AND %5 THEN %4 ELSE 0 END), "
                            "SUM(CASE WHEN %2 THEN %4 ELSE 0 END), SUM(CASE WHEN %2 AND %5 THEN %4 ELSE 0 END), "
                            "SUM(CASE WHEN %3 THEN %4 ELSE 0 END), SUM(CASE WHEN %3 THEN %6 ELSE 0 END)")
                            .arg(inLaws5510, inLaw6111, inLaws6486, base, manufacturing, days);
    // Stands in where the workplace row is absent or its choice is empty. With "E" here, a
    // workplace left empty counts as manufacturing and one marked "H" does not.
    const QString company = companyManufacturing ? QStringLiteral("E") : QStringLiteral("H");
    // The codes are bound as texts, so the leading zero of "05510" is part of the comparison.
    const QVariantList laws5510{QStringLiteral("05510"), QStringLiteral("14857"), QStringLiteral("15510")};
    const QVariantList laws6486{QStringLiteral("66486"), QStringLiteral("56486"), QStringLiteral("46486")};
    QVariantList values;
    // Appending a list adds its elements one by one. The order follows the six sums from left to
    // right: codes, codes and company, code, code and company, then the last codes twice.
    values << laws5510 << laws5510 << company << QStringLiteral("06111") << QStringLiteral("06111") << company << laws6486
           << laws6486;
    // Must come after the values above, because the restriction appends its own and the WHERE
    // stands behind the SELECT list.
    const QString where = restriction.sql(month, values, QStringLiteral("b."));
    QSqlQuery q = exec(db, sql + bordroFrom() + where, values);
    // Read by position, so these lines have to keep the order of the sums in the statement.
    if (q.next()) {
        out.ssk5510matto = numberAt(q, 0);
        out.ssk5510mattoImalat = numberAt(q, 1);
        out.ssk6111matto = numberAt(q, 2);
        out.ssk6111mattoImalat = numberAt(q, 3);
        out.ssk66486matto = numberAt(q, 4);
        out.ssk66486sskguntop = numberAt(q, 5);
    }
    return out;
}

// Adds up both allowance columns over the given month and the two before it, as one pair of sums:
// for March that is January to March together.
AllowanceTotals allowanceTotals(const QSqlDatabase& db, const WorkingPeriod& month, const payroll::BordroRestriction& restriction)
{
    // The restrictions apply to each of the three months alike.
    QVariantList values;
    QStringList months;
    // Each month's condition keeps its own brackets, so the OR between the months cannot mix with
    // the terms inside. The values collect in the same loop, in the order of the conditions.
    for (const WorkingPeriod& m : {month, month.previous(), month.previous().previous()})
        months << QLatin1Char('(') + restriction.sql(m, values, QStringLiteral("b.")) + QLatin1Char(')');
    QSqlQuery q = exec(db,
                       QStringLiteral("SELECT SUM(%1), SUM(%2)").arg(column("asgari_gecim_indirimi"), column("agi_gelir_vergisi"))
                           + bordroFrom() + months.join(QStringLiteral(" OR ")),
                       values);
    AllowanceTotals out;
    if (q.next()) {
        out.asgarigecimindirimito = numberAt(q, 0);
        out.agigelirvergisito = numberAt(q, 1);
    }
    return out;
}

// Both ends of the month belong to it: a hire on the first or the last day is returned. An invalid
// date gives nothing, like a date outside the month.
std::optional<QDate> hireDateInMonth(const QDate& hired, const WorkingPeriod& month)
{
    if (hired.isValid() && hired >= month.firstDay() && hired <= month.lastDay())
        return hired;
    return std::nullopt;
}

// Counts entries, not different dates: two people hired on the same day make 2, and invalid dates
// add nothing.
int hiresInMonth(const std::vector<QDate>& dates, const WorkingPeriod& month)
{
    int n = 0;
    for (const QDate& d : dates)
        if (hireDateInMonth(d, month))
            ++n;
    return n;
}

// Zero prints as an empty text instead of "0"; other counts use the Turkish digit grouping, so
// 1234 becomes "1.234".
QString hireCountText(int count)
{
    return count == 0 ? QString() : QLocale(QLocale::Turkish, QLocale::Turkey).toString(count);
}

// Adds the calculated fields the report templates read to the row itself, so a caller that needs
// its row unchanged passes a copy.
void addHistoryFields(Row& row)
{
    const double netAgi = row.number(QStringLiteral("net_hakedis")) + row.number(QStringLiteral("agi_gelir_vergisi"));
    // With a net_hakedis of 1000 and an allowance of 50 this is 1050. If advance, kes1, kes2 and
    // bes_tutar come to 250 together, the next field, netagidahil, is 800.
    row.set(QStringLiteral("net_ve_agi_toplami"), netAgi);
    row.set(QStringLiteral("netagidahil"),
            netAgi - (row.number(QStringLiteral("avans_kesintisi")) + row.number(QStringLiteral("kes1"))
                      + row.number(QStringLiteral("kes2")) + row.number(QStringLiteral("bes_tutar"))));
    row.set(QStringLiteral("ToplamGVMatrah"), row.number(QStringLiteral("gv_matrahi")) + row.number(QStringLiteral("onceki_aylarGVmatrahi")));
    // The name is cut to 30 characters after joining, so a long name loses its end first, where
    // the maiden surname stands.
    row.set(QStringLiteral("adsoyad"), (row.text(QStringLiteral("personel_adi")) + QLatin1Char(' ') + row.text(QStringLiteral("personel_soyadi"))
                                        + QLatin1Char(' ') + row.text(QStringLiteral("personel_kiz_soyad")))
                                           .left(30));
    row.set(QStringLiteral("KumuleAsUcretMatrah"),
            row.number(QStringLiteral("onceki_aylarNETtoplami")) + row.number(QStringLiteral("ozel_indirim")));
}

namespace {

// Like TotalColumn but without a member, since a grouped figure goes straight into a table column
// of this name.
struct GroupColumn {
    const char* name;
    Agg agg;
    std::vector<const char*> fields;
};

// aggregateSql() reads only the kind and the columns, so the empty member pointer is never
// followed.
QString groupAggregate(const GroupColumn& c)
{
    return aggregateSql(TotalColumn{c.name, nullptr, c.agg, c.fields});
}

// The report columns of one department's totals. A name shared with totalColumns() need not mean
// the same sum: `gentop` here also takes in sos_guv_dest_isveren. workplaceColumns() is derived
// from this list, so a column added here appears there too.
const std::vector<GroupColumn>& departmentColumns()
{
    static const std::vector<GroupColumn> c{
        {"AIToplam", Agg::Count, {"brut_ucreti"}},
        {"AToplam", Agg::Sum, {"brut_ucreti"}},
        {"ABrutHakTop", Agg::Sum, {"brut_hakedis"}},
        {"AGVMatTop", Agg::Sum, {"gv_matrahi"}},
        {"AGVTop", Agg::Sum, {"gelir_vergisi"}},
        {"ADVTop", Agg::Sum, {"damga_vergisi"}},
        {"ASSKTop", Agg::Sum, {"ssk_toplami"}},
        {"ANETTop", Agg::Sum, {"net_ucret"}},
        {"AAvansTop", Agg::Sum, {"avans_kesintisi"}},
        {"AgunTop", Agg::Sum, {"calis_gun"}},
        {"ASSKisciTop", Agg::Sum, {"ssk_isci", "sos_guv_dest_prim"}},
        {"AKesTop", Agg::Sum, {"kesinti_toplami"}},
        {"AodenecekTop", Agg::Sum, {"odenecek"}},
        {"gentop", Agg::Sum, {"brut_hakedis", "ssk_isveren", "issiz_isveren", "sos_guv_dest_isveren"}},
        {"yakacakT", Agg::Sum, {"yakacak_parasi"}},
        {"cocukyT", Agg::Sum, {"cocuk_yardimi"}},
        {"mesaiT", Agg::Positive, {"mesai_tutari"}},
        {"issizisciT", Agg::Sum, {"issiz_isci"}},
        {"issizisverenT", Agg::Sum, {"issiz_isveren"}},
        {"sgkisverenT", Agg::Sum, {"ssk_isveren", "sos_guv_dest_isveren"}},
        {"cocuksayiT", Agg::Sum, {"cocuk_sayisi"}},
        {"sendikaT", Agg::Sum, {"sendika_aidati"}},
        {"aileyT", Agg::Sum, {"aile_yardimi"}},
        {"isriskiT", Agg::Sum, {"is_riski"}},
        {"yolparasiT", Agg::Sum, {"yol_parasi"}},
        {"BESTop", Agg::Sum, {"bes_tutar"}},
        {"Asgari_Ucret_istisna_TO", Agg::Sum, {"ozel_indirim"}},
        {"Asgari_Vergi_istisna_TOP", Agg::Sum, {"asgari_gecim_onceki_ay"}},
        {"AGITop", Agg::Sum, {"agi_gelir_vergisi"}},
        {"ToplamHakedis", Agg::Sum, {"toplam_brut_ucret"}},
        {"ASSKisciToplamiT", Agg::Sum, {"ssk_isci_toplami"}},
    };
    return c;
}

// Derives the workplace list from the department list, dropping the two exemption columns and
// changing how overtime is summed.
std::vector<GroupColumn> workplaceColumns()
{
    std::vector<GroupColumn> out;
    // Taken by value, because the kind may be changed below and the shared department list has to
    // stay as it is.
    for (GroupColumn c : departmentColumns()) {
        // Wrapped so that the comparison is between the characters; comparing the bare pointers
        // would only compare addresses.
        const QLatin1String n(c.name);
        if (n == QLatin1String("Asgari_Ucret_istisna_TO") || n == QLatin1String("Asgari_Vergi_istisna_TOP"))
            continue;
        // A workplace's overtime takes negative corrections as they are.
        if (n == QLatin1String("mesaiT"))
            c.agg = Agg::Sum;
        out.push_back(c);
    }
    return out;
}

// The columns of one line of the SGK summary. The two grouping keys are not listed, as
// groupedTotals() puts them in front. Several columns appear twice, once summed and once counted,
// to give both an amount and a number of rows.
const std::vector<GroupColumn>& sgkSummaryColumns()
{
    static const std::vector<GroupColumn> c{
        {"sskmatto", Agg::Sum, {"ssk_matrahi"}},
        {"sskiscto", Agg::Sum, {"ssk_isci"}},
        {"sskisvto", Agg::Sum, {"ssk_isveren"}},
        {"sskprim", Agg::Sum, {"ssk_isci", "ssk_isveren"}},
        {"issizprim", Agg::Sum, {"issiz_isci", "issiz_isveren"}},
        {"sosyalprim", Agg::Sum, {"sos_guv_dest_prim", "sos_guv_dest_isveren"}},
        {"izintut", Agg::Sum, {"ucretliizin"}},
        {"issiziscto", Agg::Sum, {"issiz_isci"}},
        {"issizisvto", Agg::Sum, {"issiz_isveren"}},
        {"sosguviscto", Agg::Sum, {"sos_guv_dest_prim"}},
        {"sosguvisvto", Agg::Sum, {"sos_guv_dest_isveren"}},
        {"isegirtop", Agg::Count, {"giris_tarihi"}},
        {"isciktop", Agg::Count, {"cikis_tarihi"}},
        {"ucizinguntop", Agg::Sum, {"yillik_izinli_gun"}},
        {"uciziniscisay", Agg::Count, {"yillik_izinli_gun"}},
        {"ucretsizguntop", Agg::Sum, {"ucretsizizin"}},
        {"ucretsizsayi", Agg::Count, {"ucretsizizin"}},
        {"ucizinucrettop", Agg::Sum, {"izinodemesi"}},
        {"ssktop", Agg::Sum, {"ssk_toplami"}},
        {"sskgunto", Agg::Sum, {"ssk_gun"}},
        {"sayitop", Agg::Count, {"brut_ucreti"}},
    };
    return c;
}

// Decides for a key how it is selected, read and sorted; groupedTotals() asks it at all three
// places, so they stay in agreement.
bool numericKey(const char* key) { return QLatin1String(key) == QLatin1String("tehlike_derecesi"); }

// One aggregate statement grouped by `keys` (declared `bordro` columns, an empty value read as
// the empty text); the rows sorted by the keys in Turkish alphabetical order.
std::shared_ptr<reporting::MemoryTable> groupedTotals(const QSqlDatabase& db, const QString& where, const QVariantList& values,
                                                      const std::vector<const char*>& keys, const std::vector<GroupColumn>& columns)
{
    // The three lists grow together: `fields` names the result columns, `select` holds their terms
    // in the same order, and `group` holds the positions of the keys.
    QStringList fields, select, group;
    for (const char* k : keys) {
        const QString col = declaredColumn(DbKind::Company, QStringLiteral("bordro"), QString::fromLatin1(k));
        fields << QString::fromLatin1(k);
        // The hazard class is a number (an empty one counts as class 0); the others are texts.
        if (numericKey(k))
            select << QStringLiteral("COALESCE(b.%1, 0)").arg(col);
        else
            select << QStringLiteral("COALESCE(CAST(b.%1 AS TEXT), '')").arg(col);
        // Groups by position in the SELECT list, so the first key is "1" and the second "2"; the
        // keys must therefore stay in front of the figures. Grouping on the selected term puts
        // NULL and empty text into one group.
        group << QString::number(group.size() + 1);
    }
    for (const GroupColumn& c : columns) {
        fields << QString::fromLatin1(c.name);
        select << groupAggregate(c);
    }
    // Only the restriction brings placeholders, so `values` is passed on as the caller filled it.
    // A month without matching rows gives no groups and so a table with columns but no rows.
    QSqlQuery q = exec(db, QStringLiteral("SELECT ") + select.join(QStringLiteral(", ")) + bordroFrom() + where
                               + QStringLiteral(" GROUP BY ") + group.join(QStringLiteral(", ")),
                       values);
    std::vector<std::vector<QVariant>> rows;
    while (q.next()) {
        std::vector<QVariant> r;
        // Keys come first and keep their own type, which the sorting below relies on; the figures
        // follow from index keys.size() on.
        for (int i = 0; i < int(keys.size()); ++i)
            r.emplace_back(numericKey(keys[size_t(i)]) ? QVariant(q.value(i).toLongLong()) : QVariant(q.value(i).toString()));
        for (int i = int(keys.size()); i < fields.size(); ++i)
            r.emplace_back(numberAt(q, i));
        rows.push_back(std::move(r));
    }
    // The statement has no ORDER BY; the order of the printed groups is decided here, by the rules
    // of the Turkish alphabet.
    QCollator turkish(QLocale(QLocale::Turkish, QLocale::Turkey));
    // Compares key by key and moves on only when two are equal. Numbers compare as numbers, so
    // class 10 comes after class 2, which it would not as text.
    std::stable_sort(rows.begin(), rows.end(), [&](const auto& a, const auto& b) {
        for (size_t i = 0; i < keys.size(); ++i) {
            if (numericKey(keys[i])) {
                if (a[i].toLongLong() != b[i].toLongLong())
                    return a[i].toLongLong() < b[i].toLongLong();
                continue;
            }
            const int c = turkish.compare(a[i].toString(), b[i].toString());
            if (c != 0)
                return c < 0;
        }
        // Rows equal in every key must answer false both ways, as std::stable_sort requires; they
        // then keep the order they were read in.
        return false;
    });
    auto out = std::make_shared<reporting::MemoryTable>(fields);
    // The rows are moved into the table, so `rows` holds nothing usable afterwards.
    for (auto& r : rows)
        out->addRow(std::move(r));
    return out;
}

} // namespace

std::shared_ptr<reporting::MemoryTable> departmentTotals(const QSqlDatabase& db, const WorkingPeriod& month)
{
    QVariantList values;
    // A default-made restriction leaves the month as the given limit; the caller's own boxes do
    // not reach this table.
    const QString where = payroll::BordroRestriction{}.sql(month, values, QStringLiteral("b."));
    return groupedTotals(db, where, values, {"calis_bolum"}, departmentColumns());
}

// Groups like departmentTotals(), but by workplace and with the derived column list.
std::shared_ptr<reporting::MemoryTable> workplaceTotals(const QSqlDatabase& db, const WorkingPeriod& month)
{
    QVariantList values;
    const QString where = payroll::BordroRestriction{}.sql(month, values, QStringLiteral("b."));
    return groupedTotals(db, where, values, {"isyeri"}, workplaceColumns());
}

std::shared_ptr<reporting::MemoryTable> sgkSummary(const QSqlDatabase& db, const WorkingPeriod& month,
                                                   const payroll::BordroRestriction& restriction)
{
    // The retired pair is the grouping itself, so only workplace and department restrict.
    payroll::BordroRestriction r = restriction;
    // Changed in a copy. Left on, the retired box would limit the rows to one of the groups the
    // summary is meant to set side by side.
    r.retiredChecked = false;
    r.missingChecked = false;
    QVariantList values;
    const QString where = r.sql(month, values, QStringLiteral("b."));
    // One line for each pair that occurs, sorted by `emekli` first and by hazard class inside it:
    // two values of the first and three classes give at most six lines.
    return groupedTotals(db, where, values, {"emekli", "tehlike_derecesi"}, sgkSummaryColumns());
}

// Answers from the first row of the company registry in this database. No row, another value than
// "E" and a standard exception while reading all give false, so a print goes on with the company
// outside manufacturing.
bool companyManufacturing(const QSqlDatabase& companyDb)
{
    try {
        if (const auto row = shell::CompanyTable(companyDb).first())
            return row->text(QStringLiteral("imalat")) == QLatin1String("E");
    } catch (const std::exception&) {
        // A file without its registry copy counts as outside manufacturing.
    }
    return false;
}

} // namespace velmora::payroll_reports
