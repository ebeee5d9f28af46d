#include "accounts/account_store.h"

#include "common/database.h"
#include "common/number_text.h"
#include "common/record_edit.h"
#include "personnel/pers_schema.h"

namespace velmora::accounts {

AccountStore::AccountStore(const QSqlDatabase& db) : m_rows(db, perscariTable()) {}

void AccountStore::completeYear(Row& row)
{
    const QString month = row.text(cari::month);
    if (month.size() != 6 || !row.isEmpty(cari::year))
        return;
    try {
        row.set(cari::year, StrToMoney(month.left(4)));
    } catch (const ConversionError&) {
        // A month text that is no number leaves the year empty, as an unreadable one always has.
    }
}

qint64 AccountStore::insert(Row row)
{
    row.drop(cari::bid);
    completeYear(row);
    return m_rows.insert(row);
}

bool AccountStore::update(const Row& changes)
{
    const auto stored = m_rows.load(changes.integer(cari::bid));
    return stored && update(changes, *stored);
}

bool AccountStore::update(const Row& changes, const Row& stored)
{
    // Only a change of the month or the year can call for the year rule.
    if (!changes.has(cari::month) && !changes.has(cari::year))
        return m_rows.update(changes);
    Row merged = stored;
    changes.forEach([&merged](const QString& name, const QVariant& v) { merged.set(name, v); });
    Row write = changes;
    if (merged.isEmpty(cari::year)) {
        completeYear(merged);
        if (!merged.isEmpty(cari::year))
            write.set(cari::year, merged.value(cari::year));
    }
    return m_rows.update(write);
}

bool AccountStore::remove(qint64 bid)
{
    return m_rows.remove(bid);
}

int AccountStore::removeShown(const std::vector<Row>& shown, DeleteMode mode, std::vector<ChangedMovement>* changed)
{
    Transaction tx(db());
    std::vector<qint64> take;
    std::vector<ChangedMovement> meanwhile;
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
        if (!(mode == DeleteMode::All || (mode == DeleteMode::Debits && it->number(cari::debit) > 0) ||
              (mode == DeleteMode::Credits && it->number(cari::credit) > 0)))
            continue;
        const auto now = m_rows.load(it->integer(cari::bid));
        if (!now)
            continue; // deleted meanwhile: gone as the clerk wanted
        // Another copy's change of a movement is never deleted unseen.
        if (const QStringList cols = changedColumns(perscariTable(), *it, *now); !cols.isEmpty()) {
            meanwhile.push_back({*it, cols});
            continue;
        }
        take.push_back(it->integer(cari::bid));
    }
    if (!meanwhile.empty()) {
        if (changed)
            *changed = std::move(meanwhile);
        return -1;
    }
    int n = 0;
    for (const qint64 bid : take)
        if (m_rows.remove(bid))
            ++n;
    tx.commit();
    return n;
}

int AccountStore::fillMissingMonths(const std::vector<Row>& shown, const QString& monthChoice)
{
    const bool fromDate = monthChoice == QLatin1String("Hepsi");
    if (!fromDate && monthChoice.size() != 6)
        return 0;
    Transaction tx(db());
    int n = 0;
    for (const Row& shownRow : shown) {
        // The movement as the file holds it now: a year another copy gave it meanwhile stays.
        const auto now = m_rows.load(shownRow.integer(cari::bid));
        if (!now)
            continue;
        const Row& r = *now;
        if (!r.isEmpty(cari::year))
            continue;
        Row w{{cari::bid, r.integer(cari::bid)}};
        if (fromDate) {
            const QDate d = r.date(cari::date);
            if (!d.isValid())
                continue; // no date, no month to take: never a year 0
            w.set(cari::year, d.year());
            w.set(cari::month, QStringLiteral("%1%2").arg(d.year()).arg(d.month(), 2, 10, QLatin1Char('0')));
        } else {
            try {
                w.set(cari::year, StrToMoney(monthChoice.left(4)));
            } catch (const ConversionError&) {
                continue;
            }
            w.set(cari::month, monthChoice);
        }
        if (m_rows.update(w))
            ++n;
    }
    tx.commit();
    return n;
}

int AccountStore::fillMissingKinds(const std::vector<Row>& shown, const QString& kind)
{
    if (kind.isEmpty())
        return 0;
    Transaction tx(db());
    int n = 0;
    for (const Row& r : shown) {
        // A kind another copy gave the movement meanwhile stays.
        const auto now = m_rows.load(r.integer(cari::bid));
        if (now && now->isEmpty(cari::kind) && m_rows.update(Row{{cari::bid, r.integer(cari::bid)}, {cari::kind, kind}}))
            ++n;
    }
    tx.commit();
    return n;
}

int AccountStore::refreshPlaces(const std::vector<Row>& movements)
{
    // The cards are read inside the write: a card another copy changed or deleted meanwhile
    // is taken as it now stands.
    Transaction tx(db());
    RowStore persons(db(), pers::table);
    QHash<QString, Row> byCode;
    for (const Row& p : persons.list())
        byCode.insert(p.text(QStringLiteral("pkod")), p);
    int n = 0;
    for (const Row& m : movements) {
        const auto it = byCode.constFind(m.text(cari::code));
        if (it == byCode.constEnd())
            continue;
        const QString dept = it->text(QStringLiteral("calistigi_bolum"));
        const QString duty = it->text(QStringLiteral("gorevi"));
        const QString place = it->text(QStringLiteral("isyeri"));
        if (m.text(cari::department) == dept && m.text(cari::duty) == duty && m.text(cari::workplace) == place)
            continue;
        if (m_rows.update(Row{{cari::bid, m.integer(cari::bid)}, {cari::department, dept}, {cari::duty, duty},
                              {cari::workplace, place}}))
            ++n;
    }
    tx.commit();
    return n;
}

} // namespace velmora::accounts
