#include "accounts/posting.h"

#include "common/database.h"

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

AccountPoster::AccountPoster(const QSqlDatabase& target) : m_store(target) {}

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
    if (options.keyWithKind && !key.contains(cari::kind))
        key << cari::kind;
    PostingReport report;
    Transaction tx(m_store.db());
    for (const Row& given : rows) {
        Row row = given;
        row.set(cari::marker, source.marker);
        row.drop(cari::bid);
        const bool hasAmount = amountOf(row, source.side) > 0;
        if (!hasAmount && !options.removeFallenToZero) {
            ++report.skipped;
            continue;
        }
        std::optional<Row> earlier;
        if (!options.appendOnly) {
            Where w = ownedBy(source, m);
            for (const QString& k : key) {
                if (k == cari::marker)
                    continue; // already part of what the source owns
                if (row.isEmpty(k))
                    w.and_(k, Cmp::IsNull);
                else
                    w.and_(k, row.value(k));
            }
            earlier = m_store.rows().first(w, {Order{cari::bid}});
        }
        if (!hasAmount) {
            if (earlier && m_store.remove(earlier->integer(cari::bid)))
                ++report.removed;
            else
                ++report.skipped;
            continue;
        }
        if (earlier) {
            row.set(cari::bid, earlier->integer(cari::bid));
            m_store.update(row);
            ++report.updated;
            report.bids.push_back(earlier->integer(cari::bid));
        } else {
            report.bids.push_back(m_store.insert(row));
            ++report.appended;
        }
    }
    tx.commit();
    return report;
}

} // namespace velmora::accounts
