/*
 * Reads the payroll rows of a month or quarter for the declaration and derives amounts and texts
 * from them. One table pairs columns with row members and drives the constructor, the column list
 * and the select, so the three stay in step. Declaration rows are selected month by month with the
 * same filter, then joined in the requested order. The bonus split and the stamp tax exemption
 * compare amounts in whole kurus, which keeps their differences exact.
 */
#include "declarations/payroll_declaration_rows.h"

#include "common/database.h"
#include "common/rounding.h"
#include "common/row_fields.h"
#include "payroll/income_tax.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <iterator>
#include <type_traits>
#include <variant>

namespace velmora::declarations {

std::vector<WorkingPeriod> declarationMonths(const WorkingPeriod& month, bool quarterly)
{
    if (!quarterly)
        return {month};
    // Oldest first, with the given month as the last of the three: March gives January, February,
    // March.
    return {month.previous().previous(), month.previous(), month};
}

namespace {

// The declaration's columns and the members they are read into, in the order of the file's reading.
const Field<DeclarationRow> kDeclarationFields[] = {
    {"bordro_ay", &DeclarationRow::bordro_ay},
    {"personel_kodu", &DeclarationRow::personel_kodu},
    {"SSKbelgeturu", &DeclarationRow::SSKbelgeturu},
    {"SSKkanunno", &DeclarationRow::SSKkanunno},
    {"ssk_sicil_no", &DeclarationRow::ssk_sicil_no},
    {"tc_kimlik_no", &DeclarationRow::tc_kimlik_no},
    {"personel_adi", &DeclarationRow::personel_adi},
    {"personel_soyadi", &DeclarationRow::personel_soyadi},
    {"personel_kiz_soyad", &DeclarationRow::personel_kiz_soyad},
    {"ssk_matrahi", &DeclarationRow::ssk_matrahi},
    {"ssk_gun", &DeclarationRow::ssk_gun},
    {"giris_tarihi", &DeclarationRow::giris_tarihi},
    {"cikis_tarihi", &DeclarationRow::cikis_tarihi},
    {"yillik_izinli_gun", &DeclarationRow::yillik_izinli_gun},
    {"eksikgunnedeni", &DeclarationRow::eksikgunnedeni},
    {"ucretsizizin", &DeclarationRow::ucretsizizin},
    {"istencikisnedeni", &DeclarationRow::istencikisnedeni},
    {"muh_kodu", &DeclarationRow::muh_kodu},
    {"ikramiye", &DeclarationRow::ikramiye},
    {"toplam_brut_ucret", &DeclarationRow::toplam_brut_ucret},
    {"ucretliizin", &DeclarationRow::ucretliizin},
    {"tehlike_derecesi", &DeclarationRow::tehlike_derecesi},
    {"emekli", &DeclarationRow::emekli},
    {"isyeri", &DeclarationRow::isyeri},
    {"bos_integ3", &DeclarationRow::bos_integ3},
    {"gv_matrahi", &DeclarationRow::gv_matrahi},
    {"ozel_indirim", &DeclarationRow::ozel_indirim},
    {"sakat", &DeclarationRow::sakat},
    {"gelir_vergisi", &DeclarationRow::gelir_vergisi},
    {"asgari_gecim_onceki_ay", &DeclarationRow::asgari_gecim_onceki_ay},
    {"damga_vergisi", &DeclarationRow::damga_vergisi},
    {"yevmiye", &DeclarationRow::yevmiye},
};

} // namespace

DeclarationRow::DeclarationRow(const Row& row)
{
    readFields(row, *this, kDeclarationFields);
}

const QStringList& declarationColumns()
{
    // Built once on the first call from the field table, so the names keep the table's order.
    static const QStringList c = [] {
        QStringList out;
        for (const Field<DeclarationRow>& f : kDeclarationFields)
            out << f.column;
        return out;
    }();
    return c;
}

std::vector<DeclarationRow> selectDeclarationRows(const QSqlDatabase& db, const Where& where, const std::vector<Order>& order,
                                                  const QStringList& wanted)
{
    // Only the columns the declaration uses, read straight from the statement into typed rows.
    std::vector<const Field<DeclarationRow>*> fields;
    // `names` and `fields` are filled together, so the reader's column i belongs to fields[i]. An
    // empty `wanted` means every column; a member left out keeps its default value.
    QStringList names;
    for (const Field<DeclarationRow>& f : kDeclarationFields) {
        if (!wanted.isEmpty() && !wanted.contains(f.column))
            continue;
        fields.push_back(&f);
        names << f.column;
    }
    const RowStore store(db, QStringLiteral("bordro"));
    std::vector<DeclarationRow> out;
    out.reserve(size_t(store.count(where))); // one block for the month, not one per doubling
    store.read(names, where, order, [&](const ColumnReader& r) {
        DeclarationRow& row = out.emplace_back();
        // Taken after the new row is in place, because growing the vector could move its rows and
        // leave an earlier pointer dangling.
        const DeclarationRow* before = out.size() > 1 ? &out[out.size() - 2] : nullptr;
        for (int i = 0; i < int(fields.size()); ++i)
            std::visit([&](auto member) {
                using V = std::remove_reference_t<decltype(row.*member)>;
                // The members differ in type, so the visit picks the reading that fits each one.
                V value = detail::fieldReading<V>(r, i);
                // A text the row before has too (the month, the document type, the law, the
                // workplace) is held once for both.
                if constexpr (std::is_same_v<V, QString>)
                    if (before && !value.isEmpty() && value == before->*member) {
                        // QString shares its data on copying, so taking the earlier row's text
                        // lets the freshly read duplicate go.
                        row.*member = before->*member;
                        // Leaves only the visit of this field; the loop goes on with the row's
                        // next column.
                        return;
                    }
                row.*member = std::move(value);
            }, fields[size_t(i)]->member);
        return true;
    });
    return out;
}

bool isHazard99(const DeclarationRow& row) { return row.tehlike_derecesi == 99; }

std::vector<DeclarationRow> declarationRows(const QSqlDatabase& db, const std::vector<WorkingPeriod>& months,
                                            const DeclarationFilter& filter, bool withHazard99, RowOrder order)
{
    std::vector<Order> sort;
    if (order == RowOrder::ByDocumentAndLaw)
        sort = {Order{QStringLiteral("SSKbelgeturu")}, Order{QStringLiteral("SSKkanunno")}};
    // The personnel code comes last, so it orders rows within the same document type and law, or
    // is the only key.
    sort.push_back(Order{QStringLiteral("personel_kodu")});

    std::vector<DeclarationRow> out;
    for (const WorkingPeriod& m : months) {
        Where w(QStringLiteral("bordro_ay"), m.text());
        // Only the first two characters of the chosen document are compared with the column.
        if (filter.documentOn)
            w.and_(QStringLiteral("SSKbelgeturu"), filter.document.left(2));
        if (filter.hazardOn) {
            // "E" is not a hazard class but selects by the `emekli` column; other values are
            // compared as numbers.
            if (filter.hazard == QLatin1String("E"))
                w.and_(QStringLiteral("emekli"), QStringLiteral("E"));
            else
                w.and_(QStringLiteral("tehlike_derecesi"), filter.hazard.toLongLong());
        }
        // An empty law sets no condition even when the law filter is on, whereas an empty
        // workplace is still compared.
        if (filter.lawOn && !filter.law.isEmpty())
            w.and_(QStringLiteral("SSKkanunno"), filter.law);
        if (filter.workplaceOn)
            w.and_(QStringLiteral("isyeri"), filter.workplace);
        // Hazard 99 is left out here, not in SQL, so a row without a hazard class is never lost.
        std::vector<DeclarationRow> rows = selectDeclarationRows(db, w, sort);
        if (!withHazard99)
            std::erase_if(rows, [](const DeclarationRow& r) { return isHazard99(r); });
        if (out.empty())
            out = std::move(rows);
        else
            out.insert(out.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    }
    // Each month arrives sorted, but joining them breaks the order by document and law. The stable
    // sort restores it and keeps equal rows in month order, then by personnel code. A single month
    // needs no second sort.
    if (order == RowOrder::ByDocumentAndLaw && months.size() > 1)
        std::stable_sort(out.begin(), out.end(), [](const DeclarationRow& a, const DeclarationRow& b) {
            return std::pair(a.SSKbelgeturu, a.SSKkanunno) < std::pair(b.SSKbelgeturu, b.SSKkanunno);
        });
    return out;
}

BonusSplit splitBonus(double gross, double bonus, double base, double ceiling)
{
    // Every result adds up to the base. With the gross within the ceiling, the bonus is taken out
    // whole: base 8,000 and bonus 2,000 give 6,000 and 2,000.
    const std::int64_t g = toKurus(gross), b = toKurus(bonus), m = toKurus(base), c = toKurus(ceiling);
    if (b <= 0)
        return {m, 0};
    if (g <= c)
        return {m - b, b};
    // Above the ceiling, ordinary pay fills the base first and the bonus gets only what is left.
    // Gross 12,000, bonus 3,000 and base 10,000 leave 9,000 of ordinary pay, so the split is 9,000
    // and 1,000. With gross 15,000 the ordinary 12,000 already covers the base and the bonus part
    // is 0.
    const std::int64_t d = g - b;
    if (m > d)
        return {d, m - d};
    return {m, 0};
}

double stampExemption(const DeclarationRow& row, double dv, double asgariucret)
{
    // Without a special discount on the row there is no stamp tax exemption either.
    if (row.ozel_indirim <= 0)
        return 0;
    // The payroll exempts the stamp tax of the minimum wage of the SGK days (a whole month
    // from 30 days on), as the income-tax exemption on the same line.
    const int days = row.ssk_gun.value_or(30);
    // A missing day count is treated as a full month. For 15 days and a minimum wage of 30,000 the
    // share is 15,000; 31 days still give 30,000.
    const double grossOfDays = days < 30 ? R2(asgariucret * days / 30) : asgariucret;
    std::int64_t exempt = payroll::stampTaxKurus(grossOfDays, dv);
    // A row left with no stamp tax was exempted no more than its own stamp tax.
    if (toKurus(row.damga_vergisi) == 0)
        exempt = std::min(exempt, payroll::stampTaxKurus(row.toplam_brut_ucret, dv));
    return static_cast<double>(exempt) / 100;
}

QString dayMonthIn(const QDate& date, const WorkingPeriod& month)
{
    // The year is compared too, so the same month of another year gives an empty text. 7 March
    // 2024 gives "0703" for March 2024.
    if (!date.isValid() || date.year() != month.year() || date.month() != month.month())
        return {};
    return date.toString(QStringLiteral("ddMM"));
}

QString fileNamePart(const QString& text)
{
    // Control characters and those Windows forbids in file names are dropped, not replaced: "A/B:
    // C" becomes "AB C". A text made only of such characters comes back empty.
    QString out;
    for (const QChar c : text)
        if (c.unicode() >= 32 && !QStringLiteral("\\/:*?\"<>|").contains(c))
            out += c;
    return out;
}

} // namespace velmora::declarations
