/*
 * Works out the dependent fields of a rates row and tests its period against other periods,
 * keeping no state between calls. The rules for leaving a field pick their targets from its name,
 * change the row in place and report whether anything differs; the save rules run whatever was
 * edited. On the period side, the claimed days feed the overlap test, whose list the message
 * builder turns into text.
 */
#include "rates/rate_rules.h"

#include "common/rounding.h"
#include "rates/vergi_schema.h"

namespace velmora::rates {

bool isEmptyField(const RatesRow& row, const QString& field)
{
    // A field absent from the map comes back as an invalid variant, so absent, null and blank text
    // all count as empty; a stored 0 does not.
    const QVariant v = row.value(field);
    return v.isNull() || !v.isValid() || (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty());
}

double numberOf(const RatesRow& row, const QString& field)
{
    return isEmptyField(row, field) ? 0.0 : row.value(field).toDouble();
}

// ---- brackets ----

std::optional<double> nextBracketStart(const RatesRow& row, int k)
{
    if (k < 2 || k > kBrackets || numberOf(row, bracketRate(k)) <= 0)
        return std::nullopt;
    // With bracket k-1 ending at 110000 the start is 110000.01. The same inputs give the same
    // double, which lets applyBracketRules compare with !=.
    return R2(numberOf(row, bracketEnd(k - 1)) + 0.01);
}

QList<int> bracketRulesOnLeaving(const QString& field)
{
    QList<int> out;
    // Leaving the end of bracket 2 or the start of bracket 3 both yield 3, so a start typed by
    // hand is recomputed too.
    for (int k = 2; k <= kBrackets; ++k)
        if (field == bracketStart(k) || field == bracketEnd(k - 1))
            out << k;
    // The third bracket's start is also refreshed from the edits around the minimum wage and
    // the allowances, as the rates window always did.
    static const QStringList third{QStringLiteral("asgariucret"), QStringLiteral("aile_yardimi"),
                                   QStringLiteral("yol_parasi"), QStringLiteral("yakacak_parasi"),
                                   QStringLiteral("cocuk_parasi"), QStringLiteral("diger_yardim"),
                                   QStringLiteral("yemek_yardimi"), QStringLiteral("gunluk_calisma_saati"),
                                   QStringLiteral("cumartesi_cal_saati"), QStringLiteral("aylik_calisma_saati"),
                                   QStringLiteral("cocuk_yard_cocuk_say")};
    if (third.contains(field) && !out.contains(3))
        out << 3;
    if (field == QStringLiteral("agimax") && !out.contains(4))
        out << 4;
    return out;
}

bool applyBracketRules(RatesRow& row, const QString& field)
{
    bool changed = false;
    // Each rule reads a rate and the previous end but writes only a start, so the order of the
    // brackets does not matter.
    for (int k : bracketRulesOnLeaving(field)) {
        const std::optional<double> start = nextBracketStart(row, k);
        if (!start)
            continue;
        if (isEmptyField(row, bracketStart(k)) || numberOf(row, bracketStart(k)) != *start) {
            row.insert(bracketStart(k), *start);
            changed = true;
        }
    }
    return changed;
}

void clearUnusedBrackets(RatesRow& row)
{
    for (int k = 2; k <= kBrackets; ++k)
        if (isEmptyField(row, bracketRate(k))) {
            // A null is stored instead of removing the key, so the field stays in the row as an
            // empty one.
            row.insert(bracketStart(k), QVariant());
            row.insert(bracketEnd(k), QVariant());
        }
}

// ---- premium totals ----

namespace {
double sumOf(const RatesRow& row, const QStringList& fields)
{
    double s = 0;
    for (const auto& f : fields)
        s += numberOf(row, f);
    return R4(s);
}

bool setNumber(RatesRow& row, const QString& field, double v)
{
    // Empty reads as 0 through numberOf, so it is tested apart: an empty total whose sum is 0
    // becomes a stored 0 and counts as a change.
    if (!isEmptyField(row, field) && numberOf(row, field) == v)
        return false;
    row.insert(field, v);
    return true;
}
} // namespace

double employeeShareTotal(const RatesRow& row) { return sumOf(row, employeeShareFields()); }
double employerShareTotal(const RatesRow& row) { return sumOf(row, employerShareFields()); }

bool refreshesEmployeeTotal(const QString& field)
{
    // The total itself is included, so a figure typed over it is replaced by the sum on leaving.
    return field == kEmployeeTotal || employeeShareFields().contains(field);
}

bool refreshesEmployerTotal(const QString& field)
{
    if (field == kEmployerTotal || employerShareFields().contains(field) || field == QStringLiteral("sgdpisci") ||
        field == QStringLiteral("sgdpisveren"))
        return true;
    for (int k = 1; k <= 12; ++k)
        if (field == QStringLiteral("ssktehlike%1").arg(k))
            return true;
    return false;
}

bool applyPremiumTotalRules(RatesRow& row, const QString& field)
{
    bool changed = false;
    if (refreshesEmployeeTotal(field))
        changed |= setNumber(row, kEmployeeTotal, employeeShareTotal(row));
    if (refreshesEmployerTotal(field))
        changed |= setNumber(row, kEmployerTotal, employerShareTotal(row));
    return changed;
}

void applySaveRules(RatesRow& row)
{
    setNumber(row, kEmployeeTotal, employeeShareTotal(row));
    setNumber(row, kEmployerTotal, employerShareTotal(row));
    clearUnusedBrackets(row);
}

// ---- periods ----

QDate defaultPeriodEnd(const QDate& start)
{
    // Counts 365 days, not a calendar year: 1 January 2024 gives 31 December 2024, 1 January 2025
    // gives 1 January 2026.
    return start.addDays(365);
}

std::optional<std::pair<QDate, QDate>> claimedDays(const RatesPeriod& p)
{
    if (!p.start.isValid())
        return std::nullopt;
    return std::make_pair(p.start, p.end.isValid() ? p.end : defaultPeriodEnd(p.start));
}

QList<RatesPeriod> overlappingPeriods(const QList<RatesPeriod>& stored, const RatesPeriod& edited)
{
    QList<RatesPeriod> out;
    // An incomplete period yields an empty list, the same as no overlap, so callers check the
    // dates first.
    if (!edited.start.isValid() || !edited.end.isValid())
        return out;
    for (const auto& p : stored) {
        // A stored row would otherwise clash with its own saved dates; key 0 marks a new row,
        // compared with all of them.
        if (edited.key != 0 && p.key == edited.key)
            continue;
        const auto days = claimedDays(p);
        // Both ends are inclusive: against a stored 1 January to 30 June, a start on 30 June
        // overlaps and one on 1 July does not.
        if (days && days->first <= edited.end && days->second >= edited.start)
            out << p;
    }
    return out;
}

QString overlapMessage(const RatesPeriod& other) { return overlapMessage(QList<RatesPeriod>{other}); }

QString overlapMessage(const QList<RatesPeriod>& others, const QString& caption)
{
    const QString fmt = QStringLiteral("dd.MM.yyyy");
    QString out;
    if (!caption.isEmpty())
        out += QStringLiteral("\"%1\" alanına girilen tarih kabul edilemez.").arg(caption) + QStringLiteral("\n\r");
    for (const auto& p : others)
        out += p.start.toString(fmt) + QStringLiteral(" ve ") + p.end.toString(fmt) +
               QStringLiteral(" tarihleri arası kayıtlarınız var.") + QStringLiteral("\n\r");
    return out + QStringLiteral("Giriş yaptığınız tarihler arasına giriş yapamazsınız!") + QStringLiteral("\n\r") +
           QStringLiteral("Bu tarihler arasına giriş yapmak istiyorsanız, ilk önce") + QStringLiteral("\n\r") +
           QStringLiteral("ilgili tarihleri buna göre değiştiriniz!");
}

QString endBeforeStartMessage()
{
    return QStringLiteral("Bitiş tarihi başlangıç tarihinden önce olamaz!");
}

bool coversMonth(const RatesPeriod& p, const WorkingPeriod& month)
{
    // A row without an end never covers a month here, although claimedDays gives it a default
    // year.
    return month.isValid() && p.start.isValid() && p.end.isValid() && p.start <= month.firstDay() &&
           p.end >= month.lastDay();
}

} // namespace velmora::rates
