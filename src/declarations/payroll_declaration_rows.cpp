#include "declarations/payroll_declaration_rows.h"

#include "common/database.h"
#include "common/rounding.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace velmora::declarations {

std::vector<WorkingPeriod> declarationMonths(const WorkingPeriod& month, bool quarterly)
{
    if (!quarterly)
        return {month};
    return {month.previous().previous(), month.previous(), month};
}

const QStringList& declarationColumns()
{
    static const QStringList c{
        QStringLiteral("bordro_ay"), QStringLiteral("personel_kodu"), QStringLiteral("SSKbelgeturu"), QStringLiteral("SSKkanunno"),
        QStringLiteral("ssk_sicil_no"), QStringLiteral("tc_kimlik_no"), QStringLiteral("personel_adi"), QStringLiteral("personel_soyadi"),
        QStringLiteral("personel_kiz_soyad"), QStringLiteral("ssk_matrahi"), QStringLiteral("ssk_gun"), QStringLiteral("giris_tarihi"),
        QStringLiteral("cikis_tarihi"), QStringLiteral("yillik_izinli_gun"), QStringLiteral("eksikgunnedeni"), QStringLiteral("ucretsizizin"),
        QStringLiteral("istencikisnedeni"), QStringLiteral("muh_kodu"), QStringLiteral("ikramiye"), QStringLiteral("toplam_brut_ucret"),
        QStringLiteral("ucretliizin"), QStringLiteral("tehlike_derecesi"), QStringLiteral("emekli"), QStringLiteral("isyeri"),
        QStringLiteral("bos_integ3"), QStringLiteral("gv_matrahi"), QStringLiteral("ozel_indirim"), QStringLiteral("sakat"),
        QStringLiteral("gelir_vergisi"), QStringLiteral("asgari_gecim_onceki_ay"), QStringLiteral("damga_vergisi"), QStringLiteral("yevmiye")};
    return c;
}

std::vector<Row> selectDeclarationRows(const QSqlDatabase& db, const Where& where, const std::vector<Order>& order,
                                      const QStringList& wanted)
{
    // Only the columns the declaration uses, read straight into rows of the table.
    return RowStore(db, QStringLiteral("bordro")).listColumns(wanted.isEmpty() ? declarationColumns() : wanted, where, order);
}

bool isHazard99(const Row& row) { return !row.isEmpty(QStringLiteral("tehlike_derecesi")) && row.integer(QStringLiteral("tehlike_derecesi")) == 99; }

std::vector<Row> declarationRows(const QSqlDatabase& db, const std::vector<WorkingPeriod>& months,
                                 const DeclarationFilter& filter, bool withHazard99, RowOrder order)
{
    std::vector<Order> sort;
    if (order == RowOrder::ByDocumentAndLaw)
        sort = {Order{QStringLiteral("SSKbelgeturu")}, Order{QStringLiteral("SSKkanunno")}};
    sort.push_back(Order{QStringLiteral("personel_kodu")});

    std::vector<Row> out;
    for (const WorkingPeriod& m : months) {
        Where w(QStringLiteral("bordro_ay"), m.text());
        if (filter.documentOn)
            w.and_(QStringLiteral("SSKbelgeturu"), filter.document.left(2));
        if (filter.hazardOn) {
            if (filter.hazard == QLatin1String("E"))
                w.and_(QStringLiteral("emekli"), QStringLiteral("E"));
            else
                w.and_(QStringLiteral("tehlike_derecesi"), filter.hazard.toLongLong());
        }
        if (filter.lawOn && !filter.law.isEmpty())
            w.and_(QStringLiteral("SSKkanunno"), filter.law);
        if (filter.workplaceOn)
            w.and_(QStringLiteral("isyeri"), filter.workplace);
        // Hazard 99 is left out here, not in SQL, so a row without a hazard class is never lost.
        for (Row& r : selectDeclarationRows(db, w, sort))
            if (withHazard99 || !isHazard99(r))
                out.push_back(std::move(r));
    }
    if (order == RowOrder::ByDocumentAndLaw && months.size() > 1)
        std::stable_sort(out.begin(), out.end(), [](const Row& a, const Row& b) {
            const auto ka = std::pair(a.text(QStringLiteral("SSKbelgeturu")), a.text(QStringLiteral("SSKkanunno")));
            const auto kb = std::pair(b.text(QStringLiteral("SSKbelgeturu")), b.text(QStringLiteral("SSKkanunno")));
            return ka < kb;
        });
    return out;
}

BonusSplit splitBonus(double gross, double bonus, double base, double ceiling)
{
    const std::int64_t g = toKurus(gross), b = toKurus(bonus), m = toKurus(base), c = toKurus(ceiling);
    if (b <= 0)
        return {m, 0};
    if (g <= c)
        return {m - b, b};
    const std::int64_t d = g - b;
    if (m > d)
        return {d, m - d};
    return {m, 0};
}

double stampExemption(const Row& row, double dv, double asgariucret)
{
    if (row.number(QStringLiteral("ozel_indirim")) <= 0)
        return 0;
    return R2(dv * std::min(row.number(QStringLiteral("toplam_brut_ucret")), asgariucret) / 1000.0);
}

QString dayMonthIn(const QDate& date, const WorkingPeriod& month)
{
    if (!date.isValid() || date.year() != month.year() || date.month() != month.month())
        return {};
    return date.toString(QStringLiteral("ddMM"));
}

QString fileNamePart(const QString& text)
{
    QString out;
    for (const QChar c : text)
        if (c.unicode() >= 32 && !QStringLiteral("\\/:*?\"<>|").contains(c))
            out += c;
    return out;
}

} // namespace velmora::declarations
