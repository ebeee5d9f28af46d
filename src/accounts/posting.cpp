#include "accounts/posting.h"

#include "common/database.h"

#include <QHash>

#include <algorithm>

namespace velmora::accounts {

namespace {


const QStringList kPayrollKey{cari::month, cari::code, cari::marker};
const QStringList kBankKey{cari::marker, cari::month, cari::code};

PostingSource src(const char* flag, qint64 m, Side side, QStringList key, const char* kind = "")
{
    return PostingSource{QString::fromUtf8(flag), m, side, std::move(key), QString::fromUtf8(kind)};
}

std::vector<PostingSource> makeSources()
{
    std::vector<PostingSource> s{
        src("bordro", marker::NetPay, Side::Credit, kPayrollKey, "Net Ücreti"),
        src("banka", marker::BankPayment, Side::Debit, kBankKey, "Banka Ödemesi"),
        src("banka", marker::PayrollAdvance, Side::Debit, kBankKey, "Avans"),
        src("banka", marker::Pension, Side::Debit, kBankKey, "BES Kesintisi"),
        src("banka", marker::Enforcement1, Side::Debit, kBankKey, "İcra Kesintisi"),
        src("banka", marker::Enforcement2, Side::Debit, kBankKey, "İcra Kesintisi"),
        src("saat", marker::Hourly, Side::Credit, {cari::code, cari::month, cari::marker}, "S.PUANTAJ"),
        src("avans", marker::Advance, Side::Debit, {cari::code, cari::advanceId}),
        src("excelveri", marker::Import, Side::Both, {cari::month, cari::code, cari::marker, cari::kind}),
    };
    // The attendance sheet's accrual (credit) and payment (debit) pairs.
    const struct { const char* accrual; qint64 a; const char* payment; qint64 p; } pairs[] = {
        {"puantajilave", 98989898, "ilaveodeme", 96969697},
        {"puantajisriski", 95959591, "isriskiodeme", 99919199},
        {"puantajucret", 93949596, "ucretodeme", 99444194},
        {"sadeucrettahakkuk", 95969197, "sadeucretodeme", 95969697},
        {"mesaitahakkuk", 95969144, "mesaiodeme", 95969155},
        {"yemektahakkuk", 95969848, "yemekodeme", 95969757},
        {"primtahakkuk", 94439748, "primodeme", 94477748},
        {"yolpara", 90431248, "yolparaodeme", 90998877},
        {"aileyardimi", 90567798, "aileyardimiodeme", 97865432},
    };
    for (const auto& p : pairs) {
        s.push_back(src(p.accrual, p.a, Side::Credit, kPayrollKey));
        s.push_back(src(p.payment, p.p, Side::Debit, kPayrollKey));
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

double amountOf(const Row& r, Side side)
{
    switch (side) {
    case Side::Debit: return r.number(cari::debit);
    case Side::Credit: return r.number(cari::credit);
    case Side::Both: return std::max(0.0, r.number(cari::debit)) + std::max(0.0, r.number(cari::credit));
    }
    return 0;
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

int AccountPoster::removeFor(const std::vector<const PostingSource*>& sources, const QString& m, const QStringList& codes)
{
    int removed = 0;
    Transaction tx(m_store.db());
    for (const PostingSource* source : sources)
        for (const QString& code : codes) {
            Where w = ownedBy(*source, m);
            w.and_(cari::code, code);
            removed += m_store.rows().removeWhere(w);
        }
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

PostingReport AccountPoster::post(const PostingSource& source, const QString& m, const std::vector<Row>& rows,
                                  const PostingOptions& options)
{
    if (source.reserved)
        throw DbError(QStringLiteral("%1 kaynağı cari hesaba aktarılmaz").arg(source.flag));
    QStringList key = source.key;
    key.removeAll(cari::marker); // part of what the source owns
    if (options.keyWithKind && !key.contains(cari::kind))
        key << cari::kind;
    const TableDef& table = perscariTable();
    // The key as the file stores it, so a lookup matches exactly what an equality in SQL would.
    const auto keyOf = [&](const Row& r) {
        QString k;
        for (const QString& f : key) {
            const QVariant v = RowStore::toStored(*table.column(f), r.value(f));
            k += v.isNull() ? QStringLiteral("\x01") : v.toString();
            k += QChar(0x1f);
        }
        return k;
    };
    PostingReport report;
    Transaction tx(m_store.db());
    // The movements this source owns in the month, read once; the first of a key is the one
    // a search finds, and a movement appended by this run is found by a later row of it.
    QHash<QString, Row> owned;
    if (!options.appendOnly)
        for (Row& r : m_store.rows().list(ownedBy(source, m), {Order{cari::bid}})) {
            // A movement of a person whose row is gone goes with it.
            if (options.persons && !options.persons->contains(r.text(cari::code))) {
                if (m_store.remove(r.integer(cari::bid)))
                    ++report.removed;
                continue;
            }
            const QString k = keyOf(r);
            if (!owned.contains(k))
                owned.insert(k, std::move(r));
        }
    for (const Row& given : rows) {
        Row row = given;
        row.set(cari::marker, source.marker);
        row.drop(cari::bid);
        const bool hasAmount = options.postZero || amountOf(row, source.side) > 0;
        if (!hasAmount && !options.removeFallenToZero) {
            ++report.skipped;
            continue;
        }
        const QString k = options.appendOnly ? QString() : keyOf(row);
        const auto earlier = options.appendOnly ? owned.end() : owned.find(k);
        if (!hasAmount) {
            if (earlier != owned.end() && m_store.remove(earlier->integer(cari::bid))) {
                ++report.removed;
                owned.erase(earlier);
            } else {
                ++report.skipped;
            }
            continue;
        }
        if (earlier != owned.end()) {
            const qint64 bid = earlier->integer(cari::bid);
            // Field by field: only what differs from the stored movement is written.
            Row changes{{cari::bid, bid}};
            row.forEach([&](const QString& name, const QVariant& value) {
                const QVariant before = earlier->value(name);
                if (value == before)
                    return;
                const ColumnDef* col = table.column(name);
                if (!col || RowStore::toStored(*col, value) != RowStore::toStored(*col, before)) {
                    changes.set(name, value);
                    earlier->set(name, value);
                }
            });
            if (changes.count() > 1)
                m_store.update(changes, *earlier);
            ++report.updated;
            report.bids.push_back(bid);
        } else {
            const qint64 bid = m_store.insert(row);
            report.bids.push_back(bid);
            ++report.appended;
            if (!options.appendOnly) {
                row.set(cari::bid, bid);
                owned.insert(k, row);
            }
        }
    }
    tx.commit();
    return report;
}

} // namespace velmora::accounts
