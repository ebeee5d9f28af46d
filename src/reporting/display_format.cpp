/*
 * Turns report values into text by a display pattern. formatValue is the way in: it sorts the
 * pattern into number, digit mask, date or none, then picks the routine that suits both the
 * pattern and the value's kind. Where the two do not fit, the value is shown in a plain form, and
 * text is left as it came. Dates and decimals follow Turkish habits whatever the system's language
 * is.
 */
#include "reporting/display_format.h"

#include "common/number_text.h"

#include <QDate>
#include <QLocale>
#include <cmath>

namespace velmora::reporting {

namespace {

// Examples: "#,##0.00" is a Number, "(###) ### ## ##" a Mask, "dd.mm.yyyy" a Date.
enum class PatternKind { None, Number, Mask, Date };

// Notes which groups of characters occur and decides from the combination. Quoted text is skipped,
// so letters in a quoted unit do not make a number pattern look like a date.
PatternKind kindOf(const QString& format)
{
    if (format.isEmpty())
        return PatternKind::None;
    bool placeholders = false, separators = false, maskLiterals = false, dateLetters = false;
    bool inQuote = false;
    QChar quote;
    for (QChar c : format) {
        if (inQuote) {
            if (c == quote)
                inQuote = false;
            continue;
        }
        if (c == u'\'' || c == u'"') {
            inQuote = true;
            quote = c;
        } else if (c == u'#' || c == u'0') {
            placeholders = true;
        } else if (c == u'.' || c == u',' || c == u';') {
            separators = true;
        } else if (c == u' ' || c == u'(' || c == u')' || c == u'-' || c == u'/') {
            maskLiterals = true;
        } else {
            const QChar l = c.toLower();
            if (l == u'd' || l == u'm' || l == u'y' || l == u'h' || l == u'n' || l == u's')
                dateLetters = true;
        }
    }
    // A mask needs placeholders and literals but no separator. A point, comma or semicolon makes
    // it a number pattern, and so does the lack of literals, as in "0000". Placeholders are tested
    // before date letters and therefore win when both occur.
    if (placeholders && !separators && maskLiterals)
        return PatternKind::Mask;
    if (placeholders)
        return PatternKind::Number;
    if (dateLetters)
        return PatternKind::Date;
    return PatternKind::None;
}

} // namespace

bool isDigitMask(const QString& format) { return kindOf(format) == PatternKind::Mask; }

namespace {

QString plainNumber(double v)
{
    // The bound keeps the cast within the range of qint64. Other values get 15 significant digits,
    // which hides binary noise: 0.1 + 0.2 gives "0,3".
    if (v == std::trunc(v) && std::fabs(v) < 1e15)
        return QString::number(qint64(v));
    return QString::number(v, 'g', 15).replace(u'.', u',');
}

QString plainDate(const QDateTime& d)
{
    // Midnight is taken to mean that no time was given, so just the date is shown.
    if (d.time().msecsSinceStartOfDay() == 0)
        return d.toString(QStringLiteral("dd.MM.yyyy"));
    return d.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
}

// Dates that reach the report as text (SQLite keeps them so) in ISO or Turkish form.
QDateTime dateFromText(const QString& t)
{
    const QString s = t.trimmed();
    // A form must match the whole text. "2025-03-01 10:00" has no seconds and matches none of
    // them; the invalid result makes formatValue show the text unchanged.
    for (const char* f : {"yyyy-MM-dd", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss.zzz",
                          "dd.MM.yyyy", "dd.MM.yyyy HH:mm:ss"}) {
        const QDateTime d = QDateTime::fromString(s, QLatin1String(f));
        if (d.isValid())
            return d;
    }
    return {};
}

// Fills the placeholders from the right, so a short number leaves the left side empty.
// "5321234567" in "(###) ### ## ##" gives "(532) 123 45 67", and "12345" in "## ##" gives "123
// 45". An unused 0 prints a zero, an unused # prints nothing, and literals are kept in either
// case.
QString applyMask(const QString& digits, const QString& mask)
{
    QString out;
    int next = int(digits.size()) - 1;
    // Found beforehand, because the fill runs right to left and must know which placeholder is the
    // last to take digits.
    int leftmost = -1;
    for (int i = 0; i < mask.size(); ++i)
        if (mask[i] == u'#' || mask[i] == u'0') {
            leftmost = i;
            break;
        }
    for (int i = int(mask.size()) - 1; i >= 0; --i) {
        const QChar c = mask[i];
        if (c == u'#' || c == u'0') {
            if (i == leftmost) {
                // Digits beyond the placeholders all go into the leftmost one.
                QString rest = next >= 0 ? digits.left(next + 1) : QString();
                if (rest.isEmpty() && c == u'0')
                    rest = QStringLiteral("0");
                out.prepend(rest);
                next = -1;
            } else if (next >= 0) {
                out.prepend(digits[next--]);
            } else if (c == u'0') {
                out.prepend(u'0');
            }
        } else {
            out.prepend(c);
        }
    }
    return out;
}

} // namespace

// Matches letters in the lowered pattern but copies literals from the original, so their case is
// kept. The length of a run selects the form: for March, m gives 3, mm 03 and mmmm Mart.
QString formatDate(const QDateTime& value, const QString& pattern)
{
    static const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    const QDate d = value.date();
    const QTime t = value.time();
    QString out;
    // Tells the two meanings of m apart: in "dd.mm.yyyy hh:mm" the first mm is the month and the
    // second, after the hour, the minutes. The letter n means minutes in any position.
    bool afterHour = false;
    const QString lower = pattern.toLower();
    auto run = [&](int i, QChar c) {
        int n = 0;
        while (i + n < lower.size() && lower[i + n] == c)
            ++n;
        return n;
    };
    for (int i = 0; i < lower.size();) {
        const QChar c = lower[i];
        if (c == u'\'' || c == u'"') {
            const int end = int(pattern.indexOf(pattern[i], i + 1));
            // Without a closing quote the rest of the pattern is taken as literal text.
            const int stop = end < 0 ? int(pattern.size()) : end;
            out += pattern.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        // The run holds at least the current character, so the loop moves forward on each pass.
        const int n = run(i, c);
        const auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
        if (c == u'y') {
            out += n >= 3 ? QString::number(d.year()) : two(d.year() % 100);
        } else if (c == u'm' && !afterHour) {
            if (n >= 4)
                out += turkish.monthName(d.month());
            else if (n == 3)
                out += turkish.monthName(d.month(), QLocale::ShortFormat);
            else
                out += n == 2 ? two(d.month()) : QString::number(d.month());
        } else if (c == u'd') {
            if (n >= 4)
                out += turkish.dayName(d.dayOfWeek());
            else
                out += n >= 2 ? two(d.day()) : QString::number(d.day());
        } else if (c == u'h') {
            out += n >= 2 ? two(t.hour()) : QString::number(t.hour());
            afterHour = true;
        } else if (c == u'n' || (c == u'm' && afterHour)) {
            out += n >= 2 ? two(t.minute()) : QString::number(t.minute());
        } else if (c == u's') {
            out += n >= 2 ? two(t.second()) : QString::number(t.second());
        } else {
            out += pattern.mid(i, n);
        }
        i += n;
    }
    return out;
}

QString formatValue(const Value& value, const QString& format)
{
    using K = Value::Kind;
    switch (value.kind()) {
    case K::Null:
    case K::Invalid: return {};
    case K::Bool: return value.boolValue() ? QStringLiteral("True") : QStringLiteral("False");
    default: break;
    }
    const PatternKind kind = kindOf(format);
    // A date under a number or mask pattern, or under none, falls back to the plain date.
    if (value.kind() == K::Date) {
        return kind == PatternKind::Date ? formatDate(value.dateValue(), format) : plainDate(value.dateValue());
    }
    if (value.kind() == K::Text) {
        const QString& t = value.textValue();
        switch (kind) {
        case PatternKind::Date: {
            const QDateTime d = dateFromText(t);
            return d.isValid() ? formatDate(d, format) : t;
        }
        case PatternKind::Mask: {
            // Spaces are dropped so that digits grouped in another way can be regrouped by the
            // mask. If anything but digits remains, the original text is returned with its spaces.
            QString digits = t;
            digits.remove(u' ');
            bool allDigits = !digits.isEmpty();
            for (QChar c : digits)
                allDigits = allDigits && c.isDigit();
            return allDigits ? applyMask(digits, format) : t;
        }
        case PatternKind::Number: {
            bool ok = false;
            const double v = value.toNumber(&ok);
            // Blank text is returned as it is, so an empty field does not turn into a formatted
            // number.
            return ok && !t.trimmed().isEmpty() ? formatNumber(v, format) : t;
        }
        case PatternKind::None: return t;
        }
        return t;
    }
    const double v = value.toNumber();
    switch (kind) {
    case PatternKind::Number: return formatNumber(v, format);
    // A mask has no room for a sign or decimals, so the value is made positive and rounded: -12.6
    // is masked as 13.
    case PatternKind::Mask: return applyMask(QString::number(qint64(std::llround(std::fabs(v)))), format);
    case PatternKind::Date:
        // The whole part counts days from 30.12.1899 and the fraction is the time of day: 45000.5
        // is 15.03.2023 12:00. floor keeps the fraction positive for negative values too, so -0.25
        // is 18:00 on 29.12.1899.
        return formatDate(QDateTime(QDate(1899, 12, 30).addDays(qint64(std::floor(v))), QTime(0, 0))
                              .addMSecs(qint64(std::llround((v - std::floor(v)) * 86400000.0))),
                          format);
    case PatternKind::None: break;
    }
    return plainNumber(v);
}

} // namespace velmora::reporting
