/*
 * Builds the persons of the two notification lists and the dataset their forms print from. The
 * cards are selected by hire or exit date, checked once more in memory, and given the translated
 * exit code. ekListTable then narrows them to a fixed set of fields, so ekListPersons has to run
 * first for the code to be filled.
 */
#include "payroll_forms/ek_lists.h"

#include "personnel/pers_schema.h"
#include "reporting/row_source.h"

#include <map>

namespace velmora::payroll_forms {

QString exitReasonCode(const QString& code)
{
    // The lookup is by exact text, so "4" without its leading zero finds nothing and gives an
    // empty code. Several codes share a target ("01" and "02" both give "21"), so the result can't
    // be turned back into the source code.
    static const std::map<QString, QString> table{
        {QStringLiteral("01"), QStringLiteral("21")}, {QStringLiteral("02"), QStringLiteral("21")},
        {QStringLiteral("03"), QStringLiteral("16")}, {QStringLiteral("04"), QStringLiteral("02")},
        {QStringLiteral("05"), QStringLiteral("17")}, {QStringLiteral("06"), QStringLiteral("15")},
        {QStringLiteral("07"), QStringLiteral("10")}, {QStringLiteral("08"), QStringLiteral("04")},
        {QStringLiteral("09"), QStringLiteral("03")}, {QStringLiteral("10"), QStringLiteral("05")},
        {QStringLiteral("11"), QStringLiteral("05")}, {QStringLiteral("12"), QStringLiteral("06")},
        {QStringLiteral("13"), QStringLiteral("07")}, {QStringLiteral("14"), QStringLiteral("04")},
        {QStringLiteral("15"), QStringLiteral("01")}, {QStringLiteral("16"), QStringLiteral("18")},
        {QStringLiteral("17"), QStringLiteral("19")}, {QStringLiteral("18"), QStringLiteral("17")},
        {QStringLiteral("19"), QStringLiteral("22")}, {QStringLiteral("20"), QStringLiteral("23")},
        {QStringLiteral("21"), QStringLiteral("24")}, {QStringLiteral("22"), QStringLiteral("25")}};
    const auto it = table.find(code);
    return it == table.end() ? QString() : it->second;
}

bool ekListAccepts(EkListKind kind, const Row& row, const WorkingPeriod& month)
{
    const QDate d = row.date(kind == EkListKind::Hires ? QStringLiteral("giris_tarihi") : QStringLiteral("cikis_tarihi"));
    // A card without the date is on neither list.
    return d.isValid() && d >= month.firstDay() && d <= month.lastDay();
}

std::vector<Row> ekListPersons(const QSqlDatabase& db, EkListKind kind, const WorkingPeriod& month)
{
    const QString field = kind == EkListKind::Hires ? QStringLiteral("giris_tarihi") : QStringLiteral("cikis_tarihi");
    std::vector<Row> out;
    for (Row& r : RowStore(db, pers::table).list(Where().between(field, month.firstDay(), month.lastDay()),
                                                 {Order{QStringLiteral("pkod")}})) {
        // The query compares the stored values, this the parsed date, so ekListAccepts has the
        // last word on who is listed.
        if (!ekListAccepts(kind, r, month))
            continue;
        // Set for hires too, where a card without an exit reason gets an empty code. A stored "08"
        // becomes "04".
        r.set(QStringLiteral("cikisnedenikodu"), exitReasonCode(r.text(QStringLiteral("istencikisnedeni"))));
        out.push_back(std::move(r));
    }
    return out;
}

std::shared_ptr<reporting::MemoryTable> ekListTable(const std::vector<Row>& persons)
{
    // The values below are added by position, so they must follow this order.
    static const QStringList fields{QStringLiteral("pkod"),        QStringLiteral("adi"),          QStringLiteral("soyadi"),
                                    QStringLiteral("tckimlik"),    QStringLiteral("baba_adi"),     QStringLiteral("dogum_tarihi"),
                                    QStringLiteral("cinsiyeti"),   QStringLiteral("giris_tarihi"), QStringLiteral("cikis_tarihi"),
                                    QStringLiteral("sskno"),       QStringLiteral("istencikisnedeni"),
                                    QStringLiteral("cikisnedenikodu")};
    auto t = std::make_shared<reporting::MemoryTable>(fields);
    for (const Row& r : persons) {
        std::vector<QVariant> v;
        for (const QString& f : fields)
            v.push_back(r.value(f));
        t->addRow(std::move(v));
    }
    return t;
}

} // namespace velmora::payroll_forms
