/*
 * Turns the yearly files of legal rates into `vergi` rows and brings a rates database up to date
 * with them. A file's year values are overlaid with each period's own, checked against the
 * editor's rules and the periods already read, and come out as rows sorted by start date.
 * prepareRatesFile creates a missing database from these rows or passes an existing one to
 * refreshRatesTable, which fills a table that never held rows, or else corrects old values first
 * and then appends later periods.
 */
#include "rates/shipped_rates.h"

#include "common/database.h"
#include "common/rounding.h"
#include "common/shipped_data.h"
#include "rates/rates_store.h"
#include "rates/vergi_schema.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QSet>
#include <cmath>

namespace velmora::rates {

using shipped::DataFileError;

namespace {

// The same key holds the year's figures at the top of a file and a period's own figures inside
// that period.
const QString kValues = QStringLiteral("values");

// The fields a shipped period gives: every field but the key and the period's own dates.
bool isPeriodField(const ColumnDef& f) { return !f.primaryKey && f.type != ColumnType::Date; }

// Reads a JSON value strictly by the column's type, so a number written as text, such as "22.5",
// is refused instead of being read as 0.
QVariant fieldValue(const QString& file, const ColumnDef& f, const QJsonValue& v, const QString& where)
{
    switch (f.type) {
    case ColumnType::Money:
    case ColumnType::Real:
        if (v.isDouble())
            return v.toDouble();
        throw DataFileError(file, shipped::wrongType(f.name, QStringLiteral("bir sayı"), where));
    case ColumnType::Integer:
        // JSON has a single number type, so a whole number is recognised by being equal to its
        // floor: 30 and 30.0 pass, 30.5 is refused.
        if (v.isDouble() && v.toDouble() == std::floor(v.toDouble()))
            return v.toInt();
        throw DataFileError(file, shipped::wrongType(f.name, QStringLiteral("bir tam sayı"), where));
    case ColumnType::Flag:
        if (v.toString() == QLatin1String("E") || v.toString() == QLatin1String("H"))
            return v.toString();
        throw DataFileError(file, shipped::wrongType(f.name, QStringLiteral("\"E\" ya da \"H\""), where));
    case ColumnType::Text:
        if (v.isString())
            return v.toString();
        throw DataFileError(file, shipped::wrongType(f.name, QStringLiteral("bir metin"), where));
    case ColumnType::Date:
    case ColumnType::DateTime:
    case ColumnType::Blob: break;
    }
    throw DataFileError(file, shipped::wrongType(f.name, QStringLiteral("dönemin dışında"), where));
}

QDate dateOf(const QString& file, const QJsonObject& period, const QString& name, const QString& where)
{
    // A value that is not a string becomes an empty text here, which parses to an invalid date and
    // is refused like a misspelt one.
    const QDate d = QDate::fromString(shipped::member(file, period, name, where).toString(), Qt::ISODate);
    if (!d.isValid())
        throw DataFileError(file, shipped::wrongType(name, QStringLiteral("yyyy-aa-gg biçiminde bir tarih"), where));
    return d;
}

// Documented values of an object of field -> {"value", "ref"}; unknown fields are refused.
QVariantMap valuesOf(const QString& file, const QJsonValue& values, const QString& where)
{
    if (!values.isObject())
        throw DataFileError(file, shipped::wrongType(kValues, QStringLiteral("alan adlarından oluşan bir nesne"), where));
    QVariantMap out;
    const QJsonObject o = values.toObject();
    for (auto it = o.begin(); it != o.end(); ++it) {
        const ColumnDef* f = vergiColumn(it.key());
        // vergiColumn ignores case, so the spelling is compared again: "DV" finds the column `dv`
        // but is still refused. The key and the date columns are refused too.
        if (!f || !isPeriodField(*f) || f->name != it.key())
            throw DataFileError(file, QStringLiteral("\"%1\" diye bir oran alanı yok%2.")
                                          .arg(it.key(), where.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(where)));
        out.insert(f->name, fieldValue(file, *f, shipped::documentedValue(file, f->name, it.value()), where));
    }
    return out;
}

// Compares at four decimals, because a sum of doubles can miss its decimal value by a tiny amount:
// 0.1 + 0.2 and 0.3 both become 3000.
bool sameAmount(double a, double b) { return std::llround(a * 10000) == std::llround(b * 10000); }

// A shipped row keeps the rules the rates editor keeps on every row it stores, so that the
// window shows it as the payroll reads it.
void checkEditorRules(const QString& file, const RatesRow& row, const QString& where)
{
    // Bracket 1 has none before it to derive a start from, so the check begins at 2. Where
    // nextBracketStart gives a start, the row must hold that amount; where it gives none and the
    // bracket has no rate, start and end must both be empty.
    for (int k = 2; k <= kBrackets; ++k) {
        if (const auto start = nextBracketStart(row, k)) {
            if (!sameAmount(numberOf(row, bracketStart(k)), *start))
                throw DataFileError(file, shipped::wrongType(bracketStart(k), QString::number(*start, 'f', 2), where));
        } else if (isEmptyField(row, bracketRate(k)) &&
                   (!isEmptyField(row, bracketStart(k)) || !isEmptyField(row, bracketEnd(k)))) {
            throw DataFileError(file, shipped::wrongType(bracketStart(k), QStringLiteral("boş (dilimin oranı yok)"), where));
        }
    }
    if (!sameAmount(numberOf(row, kEmployeeTotal), employeeShareTotal(row)))
        throw DataFileError(file, shipped::wrongType(kEmployeeTotal, QString::number(employeeShareTotal(row)), where));
    if (!sameAmount(numberOf(row, kEmployerTotal), employerShareTotal(row)))
        throw DataFileError(file, shipped::wrongType(kEmployerTotal, QString::number(employerShareTotal(row)), where));
}

// Builds one complete row per period. A field takes the period's value, else the year's; with
// neither it must be listed under `empty`, or the file is refused. If the year gives sskgun 30 and
// the second period gives 31, the first row holds 30 and the second 31.
QList<RatesRow> rowsOfFile(const QString& file)
{
    const QJsonObject doc = shipped::readObject(file);
    const QVariantMap yearValues = valuesOf(file, shipped::member(file, doc, kValues), {});
    QSet<QString> empty;
    for (const QJsonValue& e : shipped::member(file, doc, QStringLiteral("empty")).toArray()) {
        const ColumnDef* f = vergiColumn(e.toString());
        if (!f || !isPeriodField(*f) || f->name != e.toString())
            throw DataFileError(file, QStringLiteral("\"%1\" diye bir oran alanı yok (empty).").arg(e.toString()));
        // The merge below looks at values before `empty`, so a field named in both would silently
        // keep its value. A period may still give a value to a field listed as empty.
        if (yearValues.contains(f->name))
            throw DataFileError(file, QStringLiteral("\"%1\" alanı hem değerli hem boş yazılmış.").arg(f->name));
        empty.insert(f->name);
    }
    const QJsonValue periods = shipped::member(file, doc, QStringLiteral("periods"));
    if (!periods.isArray() || periods.toArray().isEmpty())
        throw DataFileError(file, shipped::wrongType(QStringLiteral("periods"), QStringLiteral("dönemlerin listesi")));

    QList<RatesRow> out;
    int n = 0;
    for (const QJsonValue& pv : periods.toArray()) {
        const QJsonObject period = pv.toObject();
        const QString where = QStringLiteral("%1. dönem").arg(++n);
        const QDate start = dateOf(file, period, QStringLiteral("start"), where);
        const QDate end = dateOf(file, period, QStringLiteral("end"), where);
        // Equal dates pass: a period may last a single day.
        if (end < start)
            throw DataFileError(file, QStringLiteral("Dönemin bitişi başlangıcından önce (%1).").arg(where));
        // A fresh copy for each period, so that one period's own values do not carry over into the
        // next.
        QVariantMap values = yearValues;
        if (period.contains(kValues)) {
            const QVariantMap own = valuesOf(file, period.value(kValues), where);
            for (auto it = own.begin(); it != own.end(); ++it)
                values.insert(it.key(), it.value());
        }
        RatesRow row;
        row.insert(kStart, start);
        row.insert(kEnd, end);
        // Walks the table's columns and not the file's fields, so a column added to vergiTable()
        // is reported as missing until the files carry it.
        for (const ColumnDef& f : vergiTable().columns) {
            if (!isPeriodField(f))
                continue;
            if (values.contains(f.name))
                row.insert(f.name, values.value(f.name));
            else if (empty.contains(f.name))
                row.insert(f.name, QVariant());
            else
                throw DataFileError(file, shipped::missingField(f.name, where));
        }
        // Checked after the merge, because a total may come from the year and one of its parts
        // from the period.
        checkEditorRules(file, row, where);
        out << row;
    }
    return out;
}

RatesPeriod periodOf(const RatesRow& row) { return RatesPeriod{0, row.value(kStart).toDate(), row.value(kEnd).toDate()}; }

} // namespace

QString shippedRatesFolder() { return shipped::dataFolder(QStringLiteral("rates")); }

// `seen` spans all files of the folder, so a period is also compared with those of other years.
// Since overlaps are refused, no two rows share a start date and the sort gives one fixed order.
QList<RatesRow> shippedRatesFrom(const QString& folder)
{
    QList<RatesRow> all;
    QList<RatesPeriod> seen;
    for (const QString& file : shipped::filesIn(folder)) {
        for (const RatesRow& row : rowsOfFile(file)) {
            const RatesPeriod p = periodOf(row);
            // Two shipped rows covering one day would leave that month without rates.
            if (!overlappingPeriods(seen, p).isEmpty())
                throw DataFileError(file, QStringLiteral("%1 - %2 dönemi başka bir dönemle çakışıyor.")
                                              .arg(p.start.toString(QStringLiteral("dd.MM.yyyy")),
                                                   p.end.toString(QStringLiteral("dd.MM.yyyy"))));
            seen << p;
            all << row;
        }
    }
    std::sort(all.begin(), all.end(), [](const RatesRow& a, const RatesRow& b) {
        return a.value(kStart).toDate() < b.value(kStart).toDate();
    });
    return all;
}

// Holds the rows of the program's own folder; refreshRatesTable and prepareRatesFile read the
// folder they are given on each call instead.
QList<RatesRow> shippedRates()
{
    // The program folder does not change while the program runs: read its files once. A file
    // that cannot be used throws and is read again at the next call.
    static const QList<RatesRow> rows = shippedRatesFrom(shippedRatesFolder());
    return rows;
}

// Compares with the latest day claimed by any stored period. With rows stored up to 31.12.2025, a
// shipped period starting 01.01.2026 is taken and one starting 01.07.2025 is not, even if that
// part of the year is uncovered.
QList<RatesRow> newShippedPeriods(const QList<RatesPeriod>& stored, const QList<RatesRow>& shipped)
{
    QDate lastClaimed;
    for (const RatesPeriod& p : stored)
        if (const auto days = claimedDays(p); days && (!lastClaimed.isValid() || days->second > lastClaimed))
            lastClaimed = days->second;
    QList<RatesRow> out;
    // A table the user emptied on purpose stays empty.
    if (!lastClaimed.isValid())
        return out;
    for (const RatesRow& row : shipped)
        if (row.value(kStart).toDate() > lastClaimed)
            out << row;
    return out;
}

int mendRetiredEmployerShare(QSqlDatabase db)
{
    static const QString field = QStringLiteral("sgdpisveren");
    RatesStore store(db);
    int changed = 0;
    Transaction t(db);
    for (const RatesPeriod& p : store.periods()) {
        if (p.start.year() != 2025 || !p.end.isValid() || p.end.year() != 2025)
            continue;
        RatesRow row = store.row(p.key);
        // 22.75 is what the program shipped for 2025 before; the law's share is 22.5 in every year.
        if (isEmptyField(row, field) || std::llround(numberOf(row, field) * 100) != 2275)
            continue;
        row.insert(field, 22.5);
        store.update(p.key, row);
        ++changed;
    }
    t.commit();
    return changed;
}

// Works in two passes: the first reads all rows and gives up at the first points found, before
// anything is written; the second updates the matching rows in one transaction.
int fillIncentivePoints(QSqlDatabase db, const QList<RatesRow>& shipped)
{
    static const QStringList fields{QStringLiteral("tesvikpuan"), QStringLiteral("tesvikpuanimalat")};
    RatesStore store(db);
    QList<std::pair<qint64, RatesRow>> rows;
    for (const RatesPeriod& p : store.periods()) {
        RatesRow row = store.row(p.key);
        for (const QString& f : fields)
            if (!isEmptyField(row, f))
                return 0;
        rows.append({p.key, row});
    }
    int changed = 0;
    Transaction t(db);
    for (auto& [key, row] : rows) {
        for (const RatesRow& s : shipped) {
            // Both dates must match exactly, so a period whose bounds the user changed keeps its
            // empty points. Shipped periods do not overlap, so the first match is the only one.
            if (s.value(kStart).toDate() != row.value(kStart).toDate() || s.value(kEnd).toDate() != row.value(kEnd).toDate())
                continue;
            for (const QString& f : fields)
                row.insert(f, s.value(f));
            store.update(key, row);
            ++changed;
            break;
        }
    }
    t.commit();
    return changed;
}

int refreshRatesTable(QSqlDatabase db, const QSqlDatabase& shared, const QString& shippedFolder)
{
    RatesStore store(db);
    if (store.neverFilled()) {
        // The names are compared so that the shared table is not filled from itself. Without a
        // usable shared connection the shipped files are the source.
        if (shared.isValid() && shared.isOpen() && shared.connectionName() != db.connectionName())
            return fillNewRatesTable(db, shared);
        const QList<RatesRow> rows = shippedRatesFrom(shippedFolder);
        store.insertAll(rows);
        return int(rows.size());
    }
    mendRetiredEmployerShare(db);
    const QList<RatesRow> shipped = shippedRatesFrom(shippedFolder);
    // Has to run before the new periods are inserted: once a row with points is in the table,
    // fillIncentivePoints leaves the older rows alone.
    fillIncentivePoints(db, shipped);
    const QList<RatesRow> rows = newShippedPeriods(store.periods(), shipped);
    store.insertAll(rows);
    return int(rows.size());
}

void prepareRatesFile(const QString& path, const QString& shippedFolder)
{
    if (!QFileInfo::exists(path)) {
        // Read first: a shipped file that cannot be used must not leave a half-made rates file.
        const QList<RatesRow> rows = shippedRatesFrom(shippedFolder);
        ScopedDatabase file(path, DbKind::Vergi, OpenMode::CreateIfMissing);
        RatesStore(file.db()).insertAll(rows);
        return;
    }
    // The invalid QSqlDatabase says there is no shared source, so a shared file that never held a
    // row is filled from the shipped files.
    ScopedDatabase file(path, DbKind::Vergi, OpenMode::MustExist);
    refreshRatesTable(file.db(), QSqlDatabase(), shippedFolder);
}

} // namespace velmora::rates
