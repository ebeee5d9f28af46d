/*
 * Sums the payroll rows of a range of months by department, by wage class and as a whole.
 * departmentSummary() does it in one grouped query; rangeTotals() adds up month totals;
 * withholdingSummary() sorts rows by the minimum wage of their own month and leaves the class
 * below it to be derived by subtraction from the range totals. Results travel as a SummaryTable,
 * where names and the values of a line match by position and keys name the lines. Row counts are
 * divided by the number of months to give average head counts.
 */
#include "management_reports/period_summaries.h"

#include "common/database.h"
#include "common/number_text.h"
#include "common/rounding.h"
#include "common/schema.h"
#include "payroll/bordro_restriction.h"
#include "payroll/minimum_wage_class.h"
#include "payroll_reports/month_totals.h"
#include "rates/month_params.h"
#include "reporting/row_source.h"

#include <QSqlQuery>
#include <optional>

namespace velmora::management {

namespace {

// How a department column is formed: the row count, a sum of its fields per row, or a sum that
// takes a row's value only when positive (overtime).
enum class Agg { Count, Sum, Positive };

struct DepartmentColumn {
    const char* name;
    Agg agg;
    std::vector<const char*> fields;
    const char* caption; // grid title; the name when null
};

// The order is shared: departmentSummary() builds names and SQL from it, departmentGrid() titles
// values by it, and the head count must stay first because departmentSummary() divides that
// position by the months.
const std::vector<DepartmentColumn>& departmentColumns()
{
    static const std::vector<DepartmentColumn> c{
        {"AIToplam", Agg::Count, {"brut_ucreti"}, "Ort.Çal.Say."},
        {"AToplam", Agg::Sum, {"brut_ucreti"}, "Brüt Ücret"},
        {"ABrutHakTop", Agg::Sum, {"brut_hakedis"}, "Brüt Hakediş"},
        {"AGVMatTop", Agg::Sum, {"gv_matrahi"}, "GV Matrahı"},
        {"AGVTop", Agg::Sum, {"gelir_vergisi"}, "GV"},
        {"ADVTop", Agg::Sum, {"damga_vergisi"}, "DV"},
        {"ASSKTop", Agg::Sum, {"ssk_toplami"}, "SSK Toplamı"},
        {"ANETTop", Agg::Sum, {"net_ucret"}, "Net Ücret"},
        {"AAvansTop", Agg::Sum, {"avans_kesintisi"}, "Avans"},
        {"AgunTop", Agg::Sum, {"calis_gun"}, "Çal.Gün"},
        {"ASSKisciTop", Agg::Sum, {"ssk_isci"}, "SSK İşçi"},
        {"AKesTop", Agg::Sum, {"kesinti_toplami"}, "Kesinti Top."},
        {"AodenecekTop", Agg::Sum, {"odenecek"}, "Ödenecek"},
        {"gentop", Agg::Sum, {"brut_hakedis", "ssk_isveren", "issiz_isveren"}, "Genel Toplam"},
        {"yakacakT", Agg::Sum, {"yakacak_parasi"}, nullptr},
        {"cocukyT", Agg::Sum, {"cocuk_yardimi"}, nullptr},
        {"mesaiT", Agg::Positive, {"mesai_tutari"}, nullptr},
        {"issizisciT", Agg::Sum, {"issiz_isci"}, nullptr},
        {"sgkisverenT", Agg::Sum, {"ssk_isveren", "sos_guv_dest_isveren"}, nullptr},
        {"issizisverenT", Agg::Sum, {"issiz_isveren"}, nullptr},
        {"cocuksayiT", Agg::Sum, {"cocuk_sayisi"}, nullptr},
        {"sendikaT", Agg::Sum, {"sendika_aidati"}, nullptr},
        {"aileyT", Agg::Sum, {"aile_yardimi"}, nullptr},
        {"isriskiT", Agg::Sum, {"is_riski"}, nullptr},
        {"yolparasiT", Agg::Sum, {"yol_parasi"}, nullptr},
        {"BESTop", Agg::Sum, {"bes_tutar"}, nullptr},
        {"Asgari_Ucret_istisna_TO", Agg::Sum, {"ozel_indirim"}, nullptr},
        {"Asgari_Vergi_istisna_TOP", Agg::Sum, {"asgari_gecim_onceki_ay"}, nullptr},
        {"AGITop", Agg::Sum, {"agi_gelir_vergisi"}, nullptr},
        {"ToplamHakedis", Agg::Sum, {"toplam_brut_ucret"}, nullptr},
    };
    return c;
}

const QString kBordro = QStringLiteral("bordro");

// A `bordro` column name, only from the declaration.
QString col(const char* name) { return QStringLiteral("b.") + declaredColumn(DbKind::Company, kBordro, QString::fromLatin1(name)); }

QString aggregateSql(const DepartmentColumn& c)
{
    // COUNT passes over rows whose gross wage is empty, so such rows do not add to the head count.
    if (c.agg == Agg::Count)
        return QStringLiteral("COUNT(%1)").arg(col(c.fields.front()));
    QStringList terms;
    // Each field is defaulted separately, since in SQL one NULL addend would make the row's whole
    // sum NULL. For gentop, 30000, 6000 and an empty third field still add up to 36000.
    for (const char* f : c.fields)
        terms << QStringLiteral("COALESCE(%1, 0)").arg(col(f));
    const QString sum = terms.join(QStringLiteral(" + "));
    // Of overtime values 200 and -50 this adds 200 only.
    if (c.agg == Agg::Positive)
        return QStringLiteral("SUM(CASE WHEN %1 > 0 THEN %1 ELSE 0 END)").arg(sum);
    return QStringLiteral("SUM(%1)").arg(sum);
}

// The rows of the range: `bordro_ay` between S and E as six-digit text, both bound.
QString rangeWhere(const SummaryMonths& m, QVariantList& values)
{
    values << m.first.text() << m.last.text();
    return QStringLiteral(" FROM %1 b WHERE %2 >= ? AND %2 <= ?").arg(declaredTable(DbKind::Company, kBordro), col("bordro_ay"));
}

double numberAt(const QSqlQuery& q, int i) { return q.value(i).isNull() ? 0.0 : q.value(i).toDouble(); }

// Adds one payroll row to a class. The sex, disability, untaxed and exempt counts take the row
// even when its gross wage is empty, so men plus women can differ from rows.
void addTo(WageGroup& g, const QSqlQuery& q)
{
    // Columns: cinsiyeti, sakat, tehlike_derecesi, gv_matrahi, brut_ucreti, toplam_brut_ucret,
    // gelir_vergisi, damga_vergisi (yevmiye was read by the caller).
    const QString sex = q.value(0).toString();
    const bool man = sex == QLatin1String("E"), woman = sex == QLatin1String("K");
    const bool disabled = q.value(1).toInt() > 0;
    const bool exempt = !q.value(2).isNull() && q.value(2).toInt() == 99;
    // An empty base is not "no base" (an SQL comparison with an empty value fails).
    const bool untaxed = !q.value(3).isNull() && q.value(3).toDouble() < 0.01;
    // Persons are counted as the totals count them: rows with a gross wage.
    if (!q.value(4).isNull())
        ++g.rows;
    g.men += man;
    g.women += woman;
    g.disabled += disabled;
    if (untaxed) {
        g.untaxedMen += man;
        g.untaxedWomen += woman;
        g.untaxedDisabled += disabled;
    }
    if (exempt) {
        g.exemptMen += man;
        g.exemptWomen += woman;
        g.exemptDisabled += disabled;
    }
    // Amounts are converted row by row and added as whole kuruş, so long sums gather no
    // floating-point error; groupTable() and belowLine() divide by 100 at the end.
    g.gvMatrah += toKurus(numberAt(q, 3));
    g.brut += toKurus(numberAt(q, 4));
    g.brutHak += toKurus(numberAt(q, 5));
    g.gv += toKurus(numberAt(q, 6));
    g.dv += toKurus(numberAt(q, 7));
}

// The fifteen names and the fifteen values below match by position, so a change to one list needs
// the same change to the other. The prefix keeps the two classes apart: A gives AIToplam for the
// average head count, B gives BIToplam.
SummaryTable groupTable(const WithholdingSummary& s, const WageGroup& g, QChar p)
{
    const QString x(p);
    SummaryTable t;
    t.names = QStringList{x + QStringLiteral("IToplam"),     x + QStringLiteral("Toplam"),       x + QStringLiteral("IEToplam"),
                          x + QStringLiteral("IKToplam"),    x + QStringLiteral("ISToplam"),     x + QStringLiteral("IVMEToplam"),
                          x + QStringLiteral("IVMKToplam"),  x + QStringLiteral("IVMSToplam"),   x + QStringLiteral("ISMEToplam"),
                          x + QStringLiteral("ISMKToplam"),  x + QStringLiteral("ISMSToplam"),   x + QStringLiteral("BrutHakTop"),
                          x + QStringLiteral("GVMatTop"),    x + QStringLiteral("GVTop"),        x + QStringLiteral("DVTop")};
    auto lira = [](std::int64_t k) { return double(k) / 100.0; };
    t.lines.push_back({s.average(g.rows), lira(g.brut), s.average(g.men), s.average(g.women), s.average(g.disabled),
                       s.average(g.untaxedMen), s.average(g.untaxedWomen), s.average(g.untaxedDisabled), s.average(g.exemptMen),
                       s.average(g.exemptWomen), s.average(g.exemptDisabled), lira(g.brutHak), lira(g.gvMatrah), lira(g.gv),
                       lira(g.dv)});
    t.keys.emplace_back();
    return t;
}

} // namespace

// Both ends are included. An invalid first month, or a last month before the first, gives an empty
// list.
std::vector<WorkingPeriod> SummaryMonths::months() const
{
    std::vector<WorkingPeriod> out;
    for (WorkingPeriod p = first; p.isValid() && p <= last; p = p.next())
        out.push_back(p);
    return out;
}

// The count includes both end months: November 2024 to February 2025 is 2 + 12 - 11 + 1 = 4. A
// reversed range gets 1, so dividing by it for an average never divides by zero, while months()
// then gives nothing.
SummaryMonths summaryMonths(const QDate& start, const QDate& end)
{
    SummaryMonths m;
    m.first = WorkingPeriod::fromDate(start);
    m.last = WorkingPeriod::fromDate(end);
    if (end.year() == start.year() && end.month() >= start.month())
        m.count = end.month() - start.month() + 1;
    else if (end.year() > start.year())
        m.count = end.month() + 12 * (end.year() - start.year()) - start.month() + 1;
    else
        m.count = 1;
    return m;
}

QString summaryPeriodText(const SummaryMonths& m)
{
    return m.first.monthName() + QLatin1Char('/') + QString::number(m.first.year()) + QStringLiteral(" - ") + m.last.monthName()
           + QLatin1Char('/') + QString::number(m.last.year()) + QStringLiteral(" dönemleri arası ");
}

// An unknown name or a line out of range reads as 0, so a misspelt field shows up as a zero and
// not as an error.
double SummaryTable::value(int line, const QString& name) const
{
    const int i = names.indexOf(name);
    if (i < 0 || line < 0 || line >= int(lines.size()))
        return 0;
    return lines[size_t(line)][size_t(i)];
}

// With a key field, the key becomes the first field and the first value of each row; a line
// without a key gets empty text. With an empty field name the keys are left out.
std::shared_ptr<reporting::MemoryTable> SummaryTable::table(const QString& keyField) const
{
    QStringList fields = names;
    if (!keyField.isEmpty())
        fields.prepend(keyField);
    auto t = std::make_shared<reporting::MemoryTable>(fields);
    for (size_t k = 0; k < lines.size(); ++k) {
        std::vector<QVariant> row;
        if (!keyField.isEmpty())
            row.emplace_back(k < keys.size() ? keys[k] : QString());
        for (double v : lines[k])
            row.emplace_back(v);
        t->addRow(std::move(row));
    }
    return t;
}

SummaryTable departmentSummary(const QSqlDatabase& db, const SummaryMonths& m)
{
    SummaryTable t;
    QStringList parts;
    for (const DepartmentColumn& c : departmentColumns()) {
        t.names << QString::fromLatin1(c.name);
        parts << aggregateSql(c);
    }
    QVariantList values;
    const QString from = rangeWhere(m, values);
    QSqlQuery q = exec(db,
                       QStringLiteral("SELECT %1, %2").arg(col("calis_bolum"), parts.join(QStringLiteral(", "))) + from
                           + QStringLiteral(" GROUP BY %1 ORDER BY %1").arg(col("calis_bolum")),
                       values);
    while (q.next()) {
        t.keys.push_back(q.value(0).toString());
        std::vector<double> line;
        for (int i = 0; i < int(t.names.size()); ++i)
            line.push_back(numberAt(q, i + 1));
        // 36 rows over 3 months give 12 persons.
        line[0] /= m.count; // the average head count over the months
        t.lines.push_back(std::move(line));
    }
    return t;
}

// Takes a table made by departmentSummary(): values are placed by position under the titles of
// departmentColumns(), and each line is expected to have its key.
RaporGrid departmentGrid(const SummaryTable& departments)
{
    RaporGrid g;
    g.fields.push_back({QStringLiteral("calis_bolum"), QStringLiteral("Çal.Bölüm"), 110});
    // The head count uses the Money kind like the amounts, as an average can have a fraction.
    for (const DepartmentColumn& c : departmentColumns())
        g.fields.push_back({QString::fromLatin1(c.name), c.caption ? QString::fromUtf8(c.caption) : QString::fromLatin1(c.name), 80,
                            qstrcmp(c.name, "AgunTop") == 0 ? RaporGrid::Kind::Integer : RaporGrid::Kind::Money});
    for (size_t k = 0; k < departments.lines.size(); ++k) {
        QVariantList row{departments.keys[k]};
        for (double v : departments.lines[k])
            row << v;
        g.rows.push_back(row);
    }
    return g;
}

// Adds the departments' averages, which departmentSummary() already divided by the months, and
// rounds after adding: 12 and 3.333 give 15.33.
QString departmentHeadcountText(const SummaryTable& departments)
{
    double sum = 0;
    for (size_t k = 0; k < departments.lines.size(); ++k)
        sum += departments.value(int(k), QStringLiteral("AIToplam"));
    return formatNumber(R2(sum), QStringLiteral("0.##"));
}

// Takes the month totals once per month without restriction and adds them field by field. The
// result has one line even when the range holds no month, and that line is then all zeros.
SummaryTable rangeTotals(const QSqlDatabase& db, const SummaryMonths& m, bool averageCount)
{
    SummaryTable t;
    t.names = payroll_reports::MonthTotals::names();
    std::vector<double> sums(size_t(t.names.size()), 0.0);
    const payroll::BordroRestriction none;
    for (const WorkingPeriod& month : m.months()) {
        const payroll_reports::MonthTotals mt = payroll_reports::monthTotals(db, month, none);
        for (int i = 0; i < int(t.names.size()); ++i)
            sums[size_t(i)] += mt.value(t.names[i]);
    }
    // Without averaging, a person present in three months counts three times; with it, 10, 12 and
    // 14 persons give 36 / 3 = 12. The name sayitop must be in the list, as a failed lookup is not
    // caught.
    if (averageCount)
        sums[size_t(t.names.indexOf(QStringLiteral("sayitop")))] /= m.count;
    t.lines.push_back(std::move(sums));
    t.keys.emplace_back();
    return t;
}

SummaryTable WithholdingSummary::minimumTable() const { return groupTable(*this, minimum, u'A'); }
SummaryTable WithholdingSummary::aboveTable() const { return groupTable(*this, above, u'B'); }

QStringList WithholdingSummary::belowMemos()
{
    return {QStringLiteral("Memo38"), QStringLiteral("Memo41"), QStringLiteral("Memo46"),
            QStringLiteral("Memo47"), QStringLiteral("Memo48"), QStringLiteral("Memo49")};
}

// withholdingSummary() does not collect the rows below the minimum wage, so their figures are what
// is left of the totals: 100000 gross less 60000 above and 25000 at the minimum leaves 15000. The
// head counts on both sides are averages already. R2 clears the small remainders of the
// floating-point subtraction.
std::vector<double> WithholdingSummary::belowLine() const
{
    auto total = [this](const char* n) { return totals.value(0, QString::fromLatin1(n)); };
    auto lira = [](std::int64_t a, std::int64_t b) { return double(a + b) / 100.0; };
    return {R2(total("sayitop") - (average(above.rows) + average(minimum.rows))),
            R2(total("brutto") - lira(above.brut, minimum.brut)),
            R2(total("tbrutto") - lira(above.brutHak, minimum.brutHak)),
            R2(total("gvmatrto") - lira(above.gvMatrah, minimum.gvMatrah)),
            R2(total("gvto") - lira(above.gv, minimum.gv)),
            R2(total("dvto") - lira(above.dv, minimum.dv))};
}

// Returns either the summary or the message of the first month whose rates could not be loaded; in
// that case what was added so far is dropped.
std::variant<WithholdingSummary, QString> withholdingSummary(const QSqlDatabase& db, const QSqlDatabase& ratesDb,
                                                             const SummaryMonths& m, const rates::PayrollOptions& options)
{
    WithholdingSummary s;
    s.months = m;
    // The selected columns are read by position: addTo() takes 0 to 7, and the loop below takes
    // the daily wage from 8.
    const QString sql = QStringLiteral("SELECT %1, %2, %3, %4, %5, %6, %7, %8, %9 FROM %10 b WHERE %11 = ?")
                            .arg(col("cinsiyeti"), col("sakat"), col("tehlike_derecesi"), col("gv_matrahi"), col("brut_ucreti"),
                                 col("toplam_brut_ucret"), col("gelir_vergisi"), col("damga_vergisi"), col("yevmiye"))
                            .arg(declaredTable(DbKind::Company, kBordro), col("bordro_ay"));
    for (const WorkingPeriod& month : m.months()) {
        QSqlQuery q = exec(db, sql, {month.text()});
        std::optional<std::int64_t> key;
        while (q.next()) {
            // Rates are looked up at the first row of a month, so a month without payroll rows
            // needs none and cannot fail. The key starts empty for each month because the minimum
            // wage can change between months.
            if (!key) {
                // The month's own minimum wage, loaded as a value; the working month stays.
                const rates::MonthParams params = rates::loadPayrollParams(ratesDb, month, options);
                if (!params)
                    return params.failure().message();
                key = payroll::minimumDailyWageKey(params->asgariucret);
            }
            // An empty daily wage is below the minimum whatever the key.
            const auto cls = q.value(8).isNull() ? payroll::MinimumWageClass::Below
                                                 : payroll::minimumWageClass(q.value(8).toDouble(), *key);
            if (cls == payroll::MinimumWageClass::Minimum)
                addTo(s.minimum, q);
            else if (cls == payroll::MinimumWageClass::Above)
                addTo(s.above, q);
        }
    }
    // Averaged, because belowLine() subtracts averaged counts from sayitop.
    s.totals = rangeTotals(db, m, true);
    return s;
}

} // namespace velmora::management
