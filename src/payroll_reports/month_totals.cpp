#include "payroll_reports/month_totals.h"

#include "common/database.h"
#include "common/schema.h"
#include "payroll/bordro_schema.h"
#include "reporting/row_source.h"
#include "shell/company_registry.h"

#include <QLocale>

namespace velmora::payroll_reports {

namespace {

// How a total is formed from its `bordro` columns: a plain sum of their sum per row, a sum that
// takes a row's value only when positive, or the count of rows with a value.
enum class Agg { Sum, Positive, Count };

struct TotalColumn {
    const char* name;
    double MonthTotals::*member;
    Agg agg;
    std::vector<const char*> fields;
};

#define VELMORA_TOTAL(n, agg, ...) TotalColumn{#n, &MonthTotals::n, Agg::agg, {__VA_ARGS__}}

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
    return QStringLiteral("COALESCE(%1%2, 0)").arg(prefix, declaredColumn(DbKind::Company, QStringLiteral("bordro"), QString::fromLatin1(name)));
}

QString aggregateSql(const TotalColumn& t)
{
    if (t.agg == Agg::Count)
        return QStringLiteral("COUNT(b.%1)").arg(declaredColumn(DbKind::Company, QStringLiteral("bordro"), QString::fromLatin1(t.fields.front())));
    QStringList terms;
    for (const char* f : t.fields)
        terms << column(f);
    const QString sum = terms.join(QStringLiteral(" + "));
    if (t.agg == Agg::Positive)
        return QStringLiteral("SUM(CASE WHEN %1 > 0 THEN %1 ELSE 0 END)").arg(sum);
    return QStringLiteral("SUM(%1)").arg(sum);
}

QString bordroFrom() { return QStringLiteral(" FROM %1 b WHERE ").arg(declaredTable(DbKind::Company, QStringLiteral("bordro"))); }

double numberAt(const QSqlQuery& q, int i) { return q.value(i).isNull() ? 0.0 : q.value(i).toDouble(); }

} // namespace

QStringList MonthTotals::names()
{
    QStringList out;
    for (const TotalColumn& t : totalColumns())
        out << QString::fromLatin1(t.name);
    return out;
}

double MonthTotals::value(const QString& name) const
{
    for (const TotalColumn& t : totalColumns())
        if (name.compare(QLatin1String(t.name), Qt::CaseInsensitive) == 0)
            return this->*t.member;
    return 0;
}

std::shared_ptr<reporting::MemoryTable> MonthTotals::table() const
{
    auto rows = std::make_shared<reporting::MemoryTable>(names());
    std::vector<QVariant> values;
    for (const TotalColumn& t : totalColumns())
        values.emplace_back(this->*t.member);
    rows->addRow(std::move(values));
    return rows;
}

MonthTotals monthTotals(const QSqlDatabase& db, const WorkingPeriod& month, const payroll::BordroRestriction& restriction)
{
    QStringList parts;
    for (const TotalColumn& t : totalColumns())
        parts << aggregateSql(t);
    QVariantList values;
    const QString where = restriction.sql(month, values, QStringLiteral("b."));
    QSqlQuery q = exec(db, QStringLiteral("SELECT ") + parts.join(QStringLiteral(", ")) + bordroFrom() + where, values);
    MonthTotals totals;
    if (q.next()) {
        int i = 0;
        for (const TotalColumn& t : totalColumns())
            totals.*t.member = numberAt(q, i++);
    }
    return totals;
}

IncentiveBases incentiveBases(const QSqlDatabase& db, const WorkingPeriod& month, const payroll::BordroRestriction& restriction,
                              bool companyManufacturing)
{
    IncentiveBases out;
    out.companyManufacturing = companyManufacturing;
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
    const QString sql = QStringLiteral(
                            "SELECT SUM(CASE WHEN %1 THEN %4 ELSE 0 END), SUM(CASE WHEN %1 AND %5 THEN %4 ELSE 0 END), "
                            "SUM(CASE WHEN %2 THEN %4 ELSE 0 END), SUM(CASE WHEN %2 AND %5 THEN %4 ELSE 0 END), "
                            "SUM(CASE WHEN %3 THEN %4 ELSE 0 END), SUM(CASE WHEN %3 THEN %6 ELSE 0 END)")
                            .arg(inLaws5510, inLaw6111, inLaws6486, base, manufacturing, days);
    const QString company = companyManufacturing ? QStringLiteral("E") : QStringLiteral("H");
    const QVariantList laws5510{QStringLiteral("05510"), QStringLiteral("14857"), QStringLiteral("15510")};
    const QVariantList laws6486{QStringLiteral("66486"), QStringLiteral("56486"), QStringLiteral("46486")};
    QVariantList values;
    values << laws5510 << laws5510 << company << QStringLiteral("06111") << QStringLiteral("06111") << company << laws6486
           << laws6486;
    const QString where = restriction.sql(month, values, QStringLiteral("b."));
    QSqlQuery q = exec(db, sql + bordroFrom() + where, values);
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

AllowanceTotals allowanceTotals(const QSqlDatabase& db, const WorkingPeriod& month, const payroll::BordroRestriction& restriction)
{
    // The restrictions apply to each of the three months alike.
    QVariantList values;
    QStringList months;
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

std::optional<QDate> hireDateInMonth(const QDate& hired, const WorkingPeriod& month)
{
    if (hired.isValid() && hired >= month.firstDay() && hired <= month.lastDay())
        return hired;
    return std::nullopt;
}

int hiresInMonth(const std::vector<QDate>& dates, const WorkingPeriod& month)
{
    int n = 0;
    for (const QDate& d : dates)
        if (hireDateInMonth(d, month))
            ++n;
    return n;
}

QString hireCountText(int count)
{
    return count == 0 ? QString() : QLocale(QLocale::Turkish, QLocale::Turkey).toString(count);
}

void addHistoryFields(Row& row)
{
    const double netAgi = row.number(QStringLiteral("net_hakedis")) + row.number(QStringLiteral("agi_gelir_vergisi"));
    row.set(QStringLiteral("net_ve_agi_toplami"), netAgi);
    row.set(QStringLiteral("netagidahil"),
            netAgi - (row.number(QStringLiteral("avans_kesintisi")) + row.number(QStringLiteral("kes1"))
                      + row.number(QStringLiteral("kes2")) + row.number(QStringLiteral("bes_tutar"))));
    row.set(QStringLiteral("ToplamGVMatrah"), row.number(QStringLiteral("gv_matrahi")) + row.number(QStringLiteral("onceki_aylarGVmatrahi")));
    row.set(QStringLiteral("adsoyad"), (row.text(QStringLiteral("personel_adi")) + QLatin1Char(' ') + row.text(QStringLiteral("personel_soyadi"))
                                        + QLatin1Char(' ') + row.text(QStringLiteral("personel_kiz_soyad")))
                                           .left(30));
    row.set(QStringLiteral("KumuleAsUcretMatrah"),
            row.number(QStringLiteral("onceki_aylarNETtoplami")) + row.number(QStringLiteral("ozel_indirim")));
}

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
