#include "accounts/posting.h"

#include "common/database.h"

#include <QHash>
#include <QSqlQuery>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace velmora::accounts {

namespace {


const QStringList kPayrollKey{cari::month, cari::code, cari::marker};
const QStringList kBankKey{cari::marker, cari::month, cari::code};

PostingSource src(const char* flag, qint64 m, Side side, QStringList key, const char* kind = "", const char* label = "")
{
    PostingSource s;
    s.flag = QString::fromUtf8(flag);
    s.marker = m;
    s.side = side;
    s.key = std::move(key);
    s.kind = QString::fromUtf8(kind);
    s.label = *label ? QString::fromUtf8(label) : s.kind;
    return s;
}

std::vector<PostingSource> makeSources()
{
    std::vector<PostingSource> s{
        src("bordro", marker::NetPay, Side::Credit, kPayrollKey, "Net Ücreti", "Net Ücret Tahakkuku"),
        src("banka", marker::BankPayment, Side::Debit, kBankKey, "Banka Ödemesi"),
        src("banka", marker::PayrollAdvance, Side::Debit, kBankKey, "Avans"),
        src("banka", marker::Pension, Side::Debit, kBankKey, "BES Kesintisi"),
        src("banka", marker::Enforcement1, Side::Debit, kBankKey, "İcra Kesintisi"),
        src("banka", marker::Enforcement2, Side::Debit, kBankKey, "İcra Kesintisi"),
        src("saat", marker::Hourly, Side::Credit, {cari::code, cari::month, cari::marker}, "S.PUANTAJ", "Saatlik Puantaj Tahakkuku"),
        src("avans", marker::Advance, Side::Debit, {cari::code, cari::advanceId}, "", "Avans Ödemesi"),
        src("excelveri", marker::Import, Side::Both, {cari::month, cari::code, cari::marker, cari::kind}, "", "Excel Aktarımı"),
    };
    // The attendance sheet's accrual (credit) and payment (debit) pairs.
    // Each pair is named by the sheet's item it posts.
    const struct { const char* accrual; qint64 a; const char* payment; qint64 p; const char* item; } pairs[] = {
        {"puantajilave", 98989898, "ilaveodeme", 96969697, "İlave Ücret"},
        {"puantajisriski", 95959591, "isriskiodeme", 99919199, "İş Riski"},
        {"puantajucret", 93949596, "ucretodeme", 99444194, "Tüm Ücret"},
        {"sadeucrettahakkuk", 95969197, "sadeucretodeme", 95969697, "Ücret"},
        {"mesaitahakkuk", 95969144, "mesaiodeme", 95969155, "Mesai"},
        {"yemektahakkuk", 95969848, "yemekodeme", 95969757, "Yemek Ücreti"},
        {"primtahakkuk", 94439748, "primodeme", 94477748, "Prim/İkramiye"},
        {"yolpara", 90431248, "yolparaodeme", 90998877, "Yol Parası"},
        {"aileyardimi", 90567798, "aileyardimiodeme", 97865432, "Aile Yardımı"},
    };
    for (const auto& p : pairs) {
        const QString item = QStringLiteral("Puantaj ") + QString::fromUtf8(p.item);
        s.push_back(src(p.accrual, p.a, Side::Credit, kPayrollKey));
        s.back().label = item + QStringLiteral(" Tahakkuku");
        s.push_back(src(p.payment, p.p, Side::Debit, kPayrollKey));
        s.back().label = item + QStringLiteral(" Ödemesi");
    }
    // The living allowance pair: the readers sum it, nothing posts it.
    PostingSource agi = src("bordroagi", 98798798, Side::Credit, kPayrollKey);
    agi.reserved = true;
    PostingSource agiPay = src("bordroagiodeme", 98791198, Side::Debit, kPayrollKey);
    agiPay.reserved = true;
    s.push_back(agi);
    s.push_back(agiPay);
    s[7].byAdvance = true;
    return s;
}

} // namespace

const std::vector<PostingSource>& postingSources()
{
    static const std::vector<PostingSource> s = makeSources();
    return s;
}

const PostingSource* postingSource(const QString& flag, qint64 m)
{
    for (const auto& s : postingSources())
        if (s.flag == flag && (m == 0 || s.marker == m))
            return &s;
    return nullptr;
}

std::vector<const PostingSource*> postingSourcesOf(const QStringList& flags)
{
    std::vector<const PostingSource*> out;
    for (const auto& s : postingSources())
        if (flags.contains(s.flag) && !s.reserved)
            out.push_back(&s);
    return out;
}

AccountPoster::AccountPoster(const QSqlDatabase& target) : m_store(target) {}

int AccountPoster::removeFor(const std::vector<const PostingSource*>& sources, const QString& m, const QStringList& codes,
                             std::vector<Removed>* gone)
{
    int removed = 0;
    Transaction tx(m_store.db());
    for (const PostingSource* source : sources)
        for (const QString& code : codes) {
            Where w = ownedBy(*source, m);
            w.and_(cari::code, code);
            if (gone)
                for (Row& movement : m_store.rows().list(w, {Order{cari::bid}}))
                    gone->push_back(Removed{source, std::move(movement)});
            removed += m_store.rows().removeWhere(w);
        }
    tx.commit();
    return removed;
}

int AccountPoster::removeOwned(const PostingSource& source, const Where& which, std::vector<Removed>* gone)
{
    Where w = which;
    w.and_(cari::marker, source.marker);
    Transaction tx(m_store.db());
    if (gone)
        for (Row& movement : m_store.rows().list(w, {Order{cari::bid}}))
            gone->push_back(Removed{&source, std::move(movement)});
    const int removed = m_store.rows().removeWhere(w);
    tx.commit();
    return removed;
}

int AccountPoster::removeForRowsOf(const std::vector<const PostingSource*>& sources, const QString& table,
                                   std::vector<Removed>* gone)
{
    const QSqlDatabase db = m_store.db();
    if (!presentTables(db).contains(cari::table, Qt::CaseInsensitive) || !presentTables(db).contains(table, Qt::CaseInsensitive))
        return 0;
    std::map<QString, QStringList> codesByMonth;
    QSqlQuery q = exec(db, QStringLiteral("SELECT DISTINCT bordro_ay, personel_kodu FROM %1").arg(quoteIdent(table)));
    while (q.next())
        codesByMonth[q.value(0).toString()] << q.value(1).toString();
    int removed = 0;
    Transaction tx(db);
    for (const auto& [month, codes] : codesByMonth)
        removed += removeFor(sources, month, codes, gone);
    tx.commit();
    return removed;
}

Where AccountPoster::ownedBy(const PostingSource& source, const QString& m)
{
    Where w;
    if (source.byAdvance)
        w.and_(cari::advanceId, Cmp::Gt, 0);
    else
        w.and_(cari::marker, source.marker);
    w.and_(cari::month, m);
    return w;
}

namespace {

// A row given to the run as a row of `perscari` (values by place in the table's columns), with
// each name found once per run: the writers build their rows from the same few names.
class Placer {
public:
    explicit Placer(const RowStore& store) : m_store(store) {}

    Row place(const Row& given)
    {
        if (given.columns() == m_store.columns().get())
            return given;
        Row out = m_store.newRow();
        given.forEach([&](const QString& name, const QVariant& v) {
            const int i = placeOf(name);
            if (i >= 0)
                out.setAt(i, v);
            else
                out.set(name, v); // not a column: the write names it in its refusal
        });
        return out;
    }

private:
    int placeOf(const QString& name)
    {
        for (const auto& [known, i] : m_seen)
            if (known.constData() == name.constData() && known.size() == name.size())
                return i;
        const int i = m_store.columns()->find(name);
        if (m_seen.size() < 64)
            m_seen.emplace_back(name, i);
        return i;
    }

    const RowStore& m_store;
    std::vector<std::pair<QString, int>> m_seen;
};

// A movement of the source as the run knows it: the values of the read columns (a date-time
// from the file kept as its stored text until a comparison needs more) and any other names a
// written row held. A movement this run appended is its row until a later row of its key
// comes (`appended`), which seldom happens.
struct Cell {
    QVariant value;
    bool stored = false; // `value` is the file's stored text of a date-time column
};
struct Known {
    qint64 bid = 0;
    size_t first = 0; // its cells in the run's one list of cells
    std::vector<std::pair<QString, QVariant>> others;
    const Row* appended = nullptr;
};

// Whether writing `value` over a known cell changes the movement: equal values, or values
// equal in the stored form (a kuruş, a date-time's text), are no change.
bool differs(const ColumnDef& c, const QVariant& value, const Cell& cell)
{
    if (cell.stored) {
        const QVariant stored = RowStore::toStored(c, value);
        if (!stored.isNull() && stored == cell.value)
            return false;
        const QVariant before = RowStore::fromStored(c, cell.value);
        return value != before && stored != RowStore::toStored(c, before);
    }
    return value != cell.value && RowStore::toStored(c, value) != RowStore::toStored(c, cell.value);
}

} // namespace

PostingReport AccountPoster::post(const PostingSource& source, const QString& m, const std::vector<Row>& rows,
                                  const PostingOptions& options)
{
    if (source.reserved)
        throw DbError(QStringLiteral("%1 kaynağı cari hesaba aktarılmaz").arg(source.flag));
    QStringList key = source.key;
    key.removeAll(cari::marker); // part of what the source owns
    if (options.keyWithKind && !key.contains(cari::kind))
        key << cari::kind;
    RowStore& store = m_store.rows();
    const TableDef& table = store.table();
    const int width = int(table.columns.size());
    const int bidAt = store.column(cari::bid), markerAt = store.column(cari::marker);
    const int monthAt = store.column(cari::month), yearAt = store.column(cari::year), codeAt = store.column(cari::code);
    const int debitAt = store.column(cari::debit), creditAt = store.column(cari::credit);
    std::vector<int> keyAt;
    for (const QString& f : key)
        keyAt.push_back(store.column(f));
    // The key as the file stores it, so a lookup matches exactly what an equality in SQL would.
    const auto keyOf = [&](auto valueAt) {
        QString k;
        k.reserve(48);
        for (size_t j = 0; j < keyAt.size(); ++j) {
            const QVariant v = RowStore::toStored(table.columns[size_t(keyAt[j])], valueAt(keyAt[j]));
            k += v.isNull() ? QStringLiteral("\x01") : v.toString();
            k += QChar(0x1f);
        }
        return k;
    };
    const auto amountOf = [&](const Row& r) {
        switch (source.side) {
        case Side::Debit: return r.numberAt(debitAt);
        case Side::Credit: return r.numberAt(creditAt);
        case Side::Both: return std::max(0.0, r.numberAt(debitAt)) + std::max(0.0, r.numberAt(creditAt));
        }
        return 0.0;
    };

    // The rows to write, by place, with the routine's marker and without a key of their own.
    std::vector<Row> placed;
    placed.reserve(rows.size());
    std::vector<quint8> used(size_t(width), 0); // the columns any row holds
    Placer placer(store);
    for (const Row& given : rows) {
        Row row = placer.place(given);
        row.setAt(markerAt, source.marker);
        row.dropAt(bidAt);
        for (int i = 0; i < width; ++i)
            used[size_t(i)] |= quint8(row.hasAt(i));
        placed.push_back(std::move(row));
    }

    PostingReport report;
    Transaction tx(m_store.db());
    // The movements this source owns in the month, read once with the columns the run compares;
    // the first of a key is the one a search finds, and a movement appended by this run is
    // found by a later row of it.
    std::vector<int> readAt;      // table place of each read column (the key first)
    std::vector<int> cellOf(size_t(width), -1);
    std::vector<Known> known;
    std::vector<Cell> cells;           // the read columns of each known movement, one after the other
    QHash<QString, qsizetype> owned; // key -> place in `known`
    if (!options.appendOnly) {
        used[size_t(monthAt)] = used[size_t(yearAt)] = used[size_t(codeAt)] = 1; // the year rule, the persons
        for (int i : keyAt)
            used[size_t(i)] = 1;
        used[size_t(bidAt)] = 0;
        QStringList names{table.columns[size_t(bidAt)].name};
        for (int i = 0; i < width; ++i)
            if (used[size_t(i)]) {
                cellOf[size_t(i)] = int(readAt.size());
                readAt.push_back(i);
                names << table.columns[size_t(i)].name;
            }
        known.reserve(rows.size());
        cells.reserve(rows.size() * readAt.size());
        owned.reserve(qsizetype(rows.size()));
        std::vector<qint64> gone;
        store.read(names, ownedBy(source, m), {Order{cari::bid}}, [&](const ColumnReader& r) {
            Known k;
            k.bid = r.integer(0);
            k.first = cells.size();
            for (size_t j = 0; j < readAt.size(); ++j) {
                const int at = int(j) + 1;
                if (table.columns[size_t(readAt[j])].type != ColumnType::DateTime)
                    cells.push_back(Cell{r.value(at), false});
                else if (QString stored = r.storedText(at); stored.isEmpty())
                    cells.push_back(Cell{});
                else
                    cells.push_back(Cell{std::move(stored), true});
            }
            const Cell* read = &cells[k.first];
            // A movement of a person whose row is gone goes with it.
            if (options.persons && !options.persons->contains(read[cellOf[size_t(codeAt)]].value.toString())) {
                gone.push_back(k.bid);
                cells.resize(k.first);
                return true;
            }
            const QString kk = keyOf([&](int i) { return read[cellOf[size_t(i)]].value; });
            if (owned.contains(kk)) {
                cells.resize(k.first);
                return true;
            }
            owned.insert(kk, qsizetype(known.size()));
            known.push_back(std::move(k));
            return true;
        });
        for (qint64 bid : gone)
            if (m_store.remove(bid))
                ++report.removed;
    }
    const auto valueOf = [](const Row& r, int i) { return r.at(i); };
    // The place of the row being written: a failed write names it.
    int writing = -1;
    try {
        for (Row& row : placed) {
            ++writing;
            const bool hasAmount = options.postZero || amountOf(row) > 0;
            if (!hasAmount && !options.removeFallenToZero) {
                ++report.skipped;
                continue;
            }
            const QString k = options.appendOnly ? QString() : keyOf([&](int i) { return valueOf(row, i); });
            const auto earlier = options.appendOnly ? owned.end() : owned.find(k);
            if (!hasAmount) {
                if (earlier != owned.end() && m_store.remove(known[size_t(*earlier)].bid)) {
                    ++report.removed;
                    owned.erase(earlier);
                } else {
                    ++report.skipped;
                }
                continue;
            }
            if (earlier != owned.end()) {
                Known& movement = known[size_t(*earlier)];
                if (movement.appended) {
                    movement.first = cells.size();
                    for (int i : readAt)
                        cells.push_back(Cell{valueOf(*movement.appended, i), false});
                    movement.others = movement.appended->others();
                    movement.appended = nullptr;
                }
                const qint64 bid = movement.bid;
                // Field by field: only what differs from the stored movement is written.
                Row changes = store.newRow();
                changes.setAt(bidAt, bid);
                bool changed = false;
                for (int i = 0; i < width; ++i) {
                    if (!row.hasAt(i))
                        continue;
                    const QVariant value = row.at(i);
                    Cell& cell = cells[movement.first + size_t(cellOf[size_t(i)])];
                    if (differs(table.columns[size_t(i)], value, cell)) {
                        changes.setAt(i, value);
                        cell = Cell{value, false};
                        changed = true;
                    }
                }
                for (const auto& [name, value] : row.others()) {
                    auto before = std::find_if(movement.others.begin(), movement.others.end(),
                                               [&](const auto& o) { return o.first == name; });
                    if (value == (before == movement.others.end() ? QVariant() : before->second))
                        continue;
                    changes.set(name, value);
                    if (before == movement.others.end())
                        movement.others.emplace_back(name, value);
                    else
                        before->second = value;
                    changed = true;
                }
                if (changed) {
                    // The year rule looks at the movement's month and year after the changes.
                    Row stored = store.newRow();
                    stored.setAt(monthAt, cells[movement.first + size_t(cellOf[size_t(monthAt)])].value);
                    stored.setAt(yearAt, cells[movement.first + size_t(cellOf[size_t(yearAt)])].value);
                    m_store.update(changes, stored);
                }
                ++report.updated;
                report.bids.push_back(bid);
            } else {
                const qint64 bid = m_store.insert(row);
                report.bids.push_back(bid);
                ++report.appended;
                if (!options.appendOnly) {
                    Known movement;
                    movement.bid = bid;
                    movement.appended = &row;
                    owned.insert(k, qsizetype(known.size()));
                    known.push_back(std::move(movement));
                }
            }
        }
    } catch (const DbError& e) {
        throw PostingError(e, writing);
    }
    tx.commit();
    return report;
}

} // namespace velmora::accounts
