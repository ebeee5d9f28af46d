/*
 * Compares what later payroll months and hourly sheets hold for a person with what the card holds
 * now. One query answers whether a later month exists at all; the other two list the months or
 * sheets whose wage differs from the card's. They only read the company file, and a table that is
 * absent counts as holding nothing.
 */
#include "personnel/later_months.h"

#include "common/database.h"
#include "common/rounding.h"

#include <QHash>
#include <QSqlQuery>
#include <algorithm>
#include <cmath>

namespace velmora {

namespace {
// The month-keyed tables a later month writes for a person, each when the file has it.
QStringList laterMonthTables(const QSqlDatabase& db)
{
    // The file is asked for its tables on every call, since a query on an absent one would fail.
    QStringList out;
    const QStringList present = db.tables();
    for (const char* t : {"bordro", "aypuantaj"})
        if (present.contains(QString::fromLatin1(t), Qt::CaseInsensitive))
            out << QString::fromLatin1(t);
    return out;
}
} // namespace

bool laterMonthHolds(const QSqlDatabase& db, const WorkingPeriod& month, const QString& personCode)
{
    for (const QString& t : laterMonthTables(db)) {
        // Only the table name is put into the text, and it comes from the fixed list above; the
        // code and month are bound. The month itself is excluded by the strict comparison.
        QSqlQuery q = exec(db, QStringLiteral("SELECT 1 FROM %1 WHERE personel_kodu = ? AND bordro_ay > ? LIMIT 1").arg(t),
                           {personCode, month.text()});
        if (q.next())
            return true;
    }
    return false;
}

std::vector<ComputedMonth> monthsNotMatchingCards(const QSqlDatabase& db, const QStringList& codes, const WorkingPeriod& from)
{
    std::vector<ComputedMonth> out;
    if (codes.isEmpty() || !db.tables().contains(QStringLiteral("bordro"), Qt::CaseInsensitive))
        return out;
    struct CardWage {
        // byDay marks a card paid by the day or by the hour; its rows are passed over below.
        double gross = 0, net = 0;
        bool byDay = false;
    };
    QHash<QString, CardWage> cards;
    const QSet<QString> wanted(codes.begin(), codes.end());
    // All cards are read and filtered in memory, so the number of codes never lengthens the query.
    QSqlQuery c = exec(db, QStringLiteral("SELECT pkod, aldigi_ucret_brut, aldigi_ucret_net, gunluk_ucrettenmi, bostutar1 FROM pers"));
    while (c.next())
        if (wanted.contains(c.value(0).toString()))
            cards.insert(c.value(0).toString(), {c.value(1).toDouble(), c.value(2).toDouble(),
                                                 c.value(3).toString() == QLatin1String("E") || c.value(4).toDouble() > 0});
    // A set for each month, so a person with several differing rows in one month is counted once.
    QHash<QString, QSet<QString>> byMonth; // month text -> codes
    QSqlQuery q = exec(db, QStringLiteral("SELECT bordro_ay, personel_kodu, ucret_bruttenmi, brut_ucreti, sicil_net_ucret, calis_gun "
                                          "FROM bordro WHERE bordro_ay >= ?"),
                       {from.text()});
    while (q.next()) {
        const auto card = cards.constFind(q.value(1).toString());
        const auto month = WorkingPeriod::fromText(q.value(0).toString());
        // Also passes over rows of persons outside the requested codes, whose cards were never put
        // in the hash, and rows whose month text cannot be read.
        if (card == cards.constEnd() || card->byDay || !month)
            continue;
        const QString kind = q.value(2).toString();
        bool differs;
        if (kind == QLatin1String("H") || kind == QLatin1String("A")) {
            // The row's net is the net of its paid days: a whole month's against the card's net,
            // another's by the day against the card's daily net of a 30-day or a calendar month.
            const double net = q.value(4).toDouble();
            const double days = q.value(5).toDouble();
            const int calendar = month->firstDay().daysInMonth();
            // A row without paid days is compared as a whole month too, which also keeps the
            // division below away from zero.
            if (days <= 0 || days == 30 || days == calendar)
                differs = toKurus(net) != toKurus(card->net);
            else
                differs = std::abs(net / days - card->net / 30) > 0.01 && std::abs(net / days - card->net / calendar) > 0.01;
        } else {
            differs = toKurus(q.value(3).toDouble()) != toKurus(card->gross);
        }
        if (differs)
            byMonth[q.value(0).toString()].insert(q.value(1).toString());
    }
    for (auto it = byMonth.cbegin(); it != byMonth.cend(); ++it)
        if (const auto m = WorkingPeriod::fromText(it.key()))
            out.push_back({*m, int(it.value().size())});
    // The hash gives its months in no fixed order, so the promised month order is made here.
    std::sort(out.begin(), out.end(), [](const ComputedMonth& a, const ComputedMonth& b) { return a.month < b.month; });
    return out;
}

std::vector<HourlySheetWage> hourlySheetsNotMatchingCards(const QSqlDatabase& db, const QStringList& codes,
                                                          const WorkingPeriod& from)
{
    std::vector<HourlySheetWage> out;
    if (codes.isEmpty() || !db.tables().contains(QStringLiteral("saatpuantaj"), Qt::CaseInsensitive))
        return out;
    const QSet<QString> wanted(codes.begin(), codes.end());
    // The join drops sheet rows without a card and supplies the name. An hourly wage above 0 on
    // the card is what marks a person as paid by the hour.
    QSqlQuery q = exec(db, QStringLiteral("SELECT s.bordro_ay, s.personel_kodu, p.adi, p.soyadi, s.sucret, p.bostutar1 "
                                          "FROM saatpuantaj s JOIN pers p ON p.pkod = s.personel_kodu "
                                          "WHERE s.bordro_ay >= ? AND p.bostutar1 > 0 ORDER BY s.bordro_ay, s.personel_kodu"),
                       {from.text()});
    while (q.next()) {
        const auto month = WorkingPeriod::fromText(q.value(0).toString());
        // Both wages go through toKurus, so they are compared as amounts and not as raw doubles.
        if (!month || !wanted.contains(q.value(1).toString()) || toKurus(q.value(4).toDouble()) == toKurus(q.value(5).toDouble()))
            continue;
        out.push_back({*month, q.value(1).toString(), q.value(2).toString() + QLatin1Char(' ') + q.value(3).toString(),
                       q.value(4).toDouble(), q.value(5).toDouble()});
    }
    return out;
}

} // namespace velmora
