/*
 * Compares what the automatic writers posted into the accounts with other figures, and words the
 * result for the clerk. Movements are read through the ownership condition of AccountPoster or by
 * marker and month, then summed per person code in whole kuruş, so that comparisons are exact;
 * amounts go back to lira only for output. Nothing here writes to the database. The text functions
 * return empty text when there is nothing to tell.
 */
#include "accounts/posting_notes.h"

#include "accounts/perscari_table.h"
#include "common/maintenance.h"
#include "common/number_text.h"
#include "common/rounding.h"
#include "common/row_store.h"
#include "common/schema.h"

#include <QHash>
#include <QSet>

namespace velmora::accounts {

namespace {
const QString kLineBreak = QStringLiteral("\n\r");

// The amount is read from the side the source fills, so the other field of the movement does not
// enter the sums. For Both the two fields are added, not netted: debit 30 and credit 20 give 50.
double amountOn(const PostingSource& source, const Row& movement)
{
    switch (source.side) {
    case Side::Debit: return movement.number(cari::debit);
    case Side::Credit: return movement.number(cari::credit);
    case Side::Both: return movement.number(cari::debit) + movement.number(cari::credit);
    }
    return 0;
}
} // namespace

void findStalePostings(const QSqlDatabase& db, const PostingSource& source, const QString& month, const QString& kind,
                       const std::function<std::vector<PostedFigure>()>& figures, std::vector<StalePosting>& out)
{
    // A file without the movement table has nothing posted, so it must be left before the list
    // below queries that table.
    if (!presentTables(db).contains(perscariTable().name, Qt::CaseInsensitive))
        return;
    QHash<QString, qint64> posted; // kuruş by person
    QHash<QString, QString> postedName;
    for (const Row& m : RowStore(db, perscariTable()).list(AccountPoster::ownedBy(source, month))) {
        // Several movements of one person add up before the comparison: 100,00 and 50,10 become
        // 15010 kuruş, and a figure of 150,10 then counts as unchanged.
        posted[m.text(cari::code)] += toKurus(amountOn(source, m));
        postedName.insert(m.text(cari::code), m.text(cari::name));
    }
    if (posted.isEmpty())
        return; // the kind was not posted for the month
    QSet<QString> seen;
    for (const PostedFigure& f : figures()) {
        // The first figure of a code counts; a repeated one is passed over, so a person gets at
        // most one line.
        if (seen.contains(f.code))
            continue;
        seen.insert(f.code);
        const qint64 now = toKurus(f.amount);
        // A person without a posting is kept apart from one posted with 0: the empty optional
        // makes the line read "yok" instead of an amount.
        if (const auto p = posted.constFind(f.code); p == posted.constEnd()) {
            if (now != 0)
                out.push_back({kind, f.name, std::nullopt, double(now) / 100});
        } else if (*p != now) {
            out.push_back({kind, f.name, double(*p) / 100, double(now) / 100});
        }
    }
    // What remains are persons posted but absent from the figures, reported as now 0. Movements
    // that sum to 0 already agree with that. The hash gives these entries no fixed order.
    for (auto p = posted.cbegin(); p != posted.cend(); ++p)
        if (!seen.contains(p.key()) && p.value() != 0)
            out.push_back({kind, postedName.value(p.key()), double(p.value()) / 100, 0});
}

QString stalePostingLines(const std::vector<StalePosting>& stale, const QString& where)
{
    QStringList lines;
    for (const StalePosting& s : stale)
        lines << s.kind + QStringLiteral(": ") + s.person + QStringLiteral(" (aktarılan ")
                     + (s.posted ? formatMoney(*s.posted) : QStringLiteral("yok")) + QStringLiteral(", ") + where
                     + QLatin1Char(' ') + formatMoney(s.now) + u')';
    return lines.join(kLineBreak);
}

QStringList removedPostingLines(const std::vector<AccountPoster::Removed>& removed)
{
    QStringList lines;
    // Each entry must carry its source, which supplies both the label and the amount side. A
    // movement without a name is shown by its code.
    for (const AccountPoster::Removed& r : removed)
        lines << r.source->label + QStringLiteral(": ")
                     + (r.movement.text(cari::name).isEmpty() ? r.movement.text(cari::code) : r.movement.text(cari::name))
                     + QLatin1Char(' ') + formatMoney(amountOn(*r.source, r.movement));
    return lines;
}

QString removedPostingsText(const std::vector<AccountPoster::Removed>& removed)
{
    return removedPostingsNote(removedPostingLines(removed));
}

QHash<QString, WindowAdvance> advancesPostedFromWindow(const QSqlDatabase& db, const QString& month)
{
    QHash<QString, WindowAdvance> out;
    const PostingSource* source = postingSource(QStringLiteral("avans"), marker::Advance);
    if (!source || !presentTables(db).contains(perscariTable().name, Qt::CaseInsensitive))
        return out;
    for (const Row& mv : RowStore(db, perscariTable()).list(AccountPoster::ownedBy(*source, month))) {
        // The subscript creates a zero entry at a person's first movement; later ones add to the
        // sum, and the name of the last one read stays.
        WindowAdvance& a = out[mv.text(cari::code)];
        a.kurus += toKurus(mv.number(cari::debit));
        a.name = mv.text(cari::name);
    }
    return out;
}

QString advancesPostedTwiceText(const QSqlDatabase& db, const WorkingPeriod& month)
{
    const QHash<QString, WindowAdvance> here = advancesPostedFromWindow(db, month.text());
    // This also covers a file without the movement table, so the query below needs no check of its
    // own.
    if (here.isEmpty())
        return {};
    QHash<QString, qint64> payroll;
    for (const Row& m : RowStore(db, perscariTable()).list(Where(cari::marker, marker::PayrollAdvance).and_(cari::month, month.text())))
        payroll[m.text(cari::code)] += toKurus(m.number(cari::debit));
    QStringList codes;
    // Both sums must be above 0: a window advance of 500,00 with no payroll debit, or one that
    // nets to 0, is not named.
    for (auto it = here.cbegin(); it != here.cend(); ++it)
        if (it->kurus > 0 && payroll.value(it.key()) > 0)
            codes << it.key();
    if (codes.isEmpty())
        return {};
    // Hash order varies, so sorting by code text keeps the message the same from run to run.
    codes.sort();
    const QString nl = QStringLiteral("\n\r");
    QString t = month.monthName() + QStringLiteral(" ayının avansı bordronun \"Ödemeleri Cari Hesaba Aktar\" aktarımıyla da cari "
                                                   "hesaba borç yazılmış olan personel (avans iki kez borçlanmış görünüyor):");
    for (const QString& code : std::as_const(codes))
        t += nl + code + u' ' + here.value(code).name.trimmed() + QStringLiteral(": avans penceresinden ")
             + formatMoney(double(here.value(code).kurus) / 100) + QStringLiteral(", bordrodan ") + formatMoney(double(payroll.value(code)) / 100);
    return t + nl + nl
           + QStringLiteral("Bordro penceresinin \"Cari Hesaba Aktarma\" bölümünde \"Ödemeleri Cari Hesaba Aktar\" aktarımını yeniden yapın: "
                            "bordronun avans kaydı, avans penceresinden aktarılan tutar düşülerek düzeltilir.");
}

} // namespace velmora::accounts
