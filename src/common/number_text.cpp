/*
 * Turns typed text into doubles and doubles into text by a display pattern. Reading filters the
 * text down to its sign, digits and commas and converts what is left; short amounts go through a
 * single loop instead and fall back to the filter and convert pair when they are long or
 * malformed. Writing splits the pattern into sections, parses one into literal text and digit
 * counts, and chooses among them by the value after rounding. Nothing is kept between calls.
 */
#include "common/number_text.h"

#include "common/rounding.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace velmora {

namespace {

QString conversionMessage(const QString& text)
{
    return QStringLiteral("'%1' geçerli bir sayı değil").arg(text);
}

} // namespace

// The message is built twice because the base class is initialised before m_message exists.
ConversionError::ConversionError(const QString& text)
    : std::runtime_error(conversionMessage(text).toStdString())
    , m_text(text)
    , m_message(conversionMessage(text))
{
}

namespace {

// Keeps a sign that is the first character, the digits and (when wanted) the decimal commas.
QString keptCharacters(const QString& text, bool keepComma)
{
    QString kept;
    // The sign test uses the position in the raw text, so " -5" with its leading blank keeps only
    // "5".
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (i == 0 && (c == u'+' || c == u'-'))
            kept += c;
        else if (c >= u'0' && c <= u'9')
            kept += c;
        else if (keepComma && c == u',')
            kept += c;
    }
    return kept;
}

// Converts an optional sign, digits and at most one decimal comma with at least one digit.
double convert(const QString& kept, const QString& original)
{
    if (kept.isEmpty())
        return 0.0;
    QString body = kept;
    bool negative = false;
    if (body.front() == u'+' || body.front() == u'-') {
        negative = body.front() == u'-';
        body.remove(0, 1);
    }
    // Must run before front() is called again below: a sign alone has left body empty by now. A
    // lone comma is refused here too.
    const bool hasDigit = std::any_of(body.cbegin(), body.cend(), [](QChar c) { return c.isDigit(); });
    if (!hasDigit || body.count(u',') > 1)
        throw ConversionError(original);
    // ",5" becomes ".5" and then "0.5".
    body.replace(u',', u'.');
    if (body.front() == u'.')
        body.prepend(u'0');
    bool ok = false;
    // A run of digits too large for a double clears ok, so it throws as well.
    const double value = body.toDouble(&ok);  // QString::toDouble is locale-independent
    if (!ok)
        throw ConversionError(original);
    return negative ? -value : value;
}

// One parsed pattern section. "#,##0.0#" gives requiredIntegerDigits 1, requiredDecimals 1,
// decimals 2 and grouping true.
struct Section {
    QString prefix;
    QString suffix;
    int requiredIntegerDigits = 0;
    int requiredDecimals = 0;
    int decimals = 0;
    bool grouping = false;
};

// Splits at ';' outside quotes.
QStringList splitSections(const QString& pattern)
{
    QStringList sections;
    QString current;
    QChar quote;
    for (QChar c : pattern) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u';') {
            sections.append(current);
            current.clear();
            continue;
        }
        // Quote marks stay in the section, because parseSection needs them to tell literals from
        // number characters.
        current += c;
    }
    // Appended even when empty, so the list has at least one section and formatNumber may read the
    // first unchecked.
    sections.append(current);
    return sections;
}

Section parseSection(const QString& text)
{
    // Tokens: number characters ('0', '#', ',', '.') one by one, literal text between them.
    struct Token { bool number; QString text; };
    QList<Token> tokens;
    QChar quote;
    for (QChar c : text) {
        if (!quote.isNull()) {
            // Quoted characters become literal tokens even when they are '0', '#', ',' or '.'.
            if (c == quote)
                quote = QChar();
            else
                tokens.append({false, QString(c)});
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else {
            const bool number = c == u'0' || c == u'#' || c == u',' || c == u'.';
            tokens.append({number, QString(c)});
        }
    }

    Section s;
    qsizetype first = -1;
    qsizetype last = -1;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        if (tokens[i].number) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        if (first < 0 || i < first)
            s.prefix += tokens[i].text;
        else if (i > last)
            s.suffix += tokens[i].text;
    }
    // A section of literals alone, such as "-" for zero, keeps all counts at 0, so formatDigits
    // adds nothing to it for a zero value.
    if (first < 0)
        return s;

    bool afterPoint = false;
    bool seenRequired = false;
    for (qsizetype i = first; i <= last; ++i) {
        if (!tokens[i].number)
            continue;  // literal text inside the number is not supported and left out
        const QChar c = tokens[i].text.front();
        if (c == u'.') {
            afterPoint = true;
        } else if (c == u',') {
            s.grouping = s.grouping || !afterPoint;
        } else if (afterPoint) {
            ++s.decimals;
            // A '0' also makes the '#' places before it required: "0.0#0" requires 3 decimals.
            if (c == u'0')
                s.requiredDecimals = s.decimals;
        } else {
            // From the first '0' on, each integer place counts as required, so "#0#" requires 2
            // digits.
            seenRequired = seenRequired || c == u'0';
            if (seenRequired)
                ++s.requiredIntegerDigits;
        }
    }
    return s;
}

QString groupThousands(const QString& digits)
{
    QString out;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        // A point goes in wherever a multiple of three digits remains: "1234567" gets one before
        // the 2 and one before the 5.
        if (i > 0 && (n - i) % 3 == 0)
            out += u'.';
        out += digits.at(i);
    }
    return out;
}

// The digits of |rounded| by the section, without sign and literals.
QString formatDigits(double rounded, const Section& s)
{
    const QString fixed = QString::number(std::fabs(rounded), 'f', s.decimals);
    const qsizetype point = fixed.indexOf(u'.');
    QString integer = point < 0 ? fixed : fixed.left(point);
    QString decimals = point < 0 ? QString() : fixed.mid(point + 1);

    // A zero integer part is dropped first, so the padding below alone decides: 0.5 is ",50" by
    // "#.00" and "0,50" by "0.00".
    if (integer == QLatin1String("0"))
        integer.clear();
    while (integer.size() < s.requiredIntegerDigits)
        integer.prepend(u'0');
    // By "0.####", 7.5 arrives as "7,5000" and is cut to "7,5"; for 7 no decimals remain and the
    // comma goes too.
    while (decimals.size() > s.requiredDecimals && decimals.endsWith(u'0'))
        decimals.chop(1);

    QString out = s.grouping ? groupThousands(integer) : integer;
    if (!decimals.isEmpty())
        out += u',' + decimals;
    return out;
}

} // namespace

double StrToMoney(const QString& text)
{
    // The common case in one pass without copying: up to 15 digits are exact in a double, and
    // one division of two exact integers is rounded as the text conversion rounds.
    qint64 digits = 0, scale = 1;
    int count = 0, commas = 0;
    bool negative = false, signOnly = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c >= u'0' && c <= u'9') {
            // Leading zeros count towards the 15 as well. The limit also keeps digits and scale
            // well inside qint64.
            if (++count > 15)
                return convert(keptCharacters(text, true), text);
            digits = digits * 10 + (c.unicode() - u'0');
            // "1.234,56" ends with digits 123456 and scale 100.
            if (commas > 0)
                scale *= 10;
        } else if (c == u',') {
            ++commas;
        } else if (i == 0 && (c == u'+' || c == u'-')) {
            negative = c == u'-';
            signOnly = true;
        }
    }
    // Text with no digit, comma or leading sign is 0; in the other cases here convert throws.
    if (count == 0 || commas > 1)
        return (count == 0 && commas == 0 && !signOnly) ? 0.0 : convert(keptCharacters(text, true), text);
    const double value = double(digits) / double(scale);
    return negative ? -value : value;
}

double StrToDigits(const QString& text)
{
    return convert(keptCharacters(text, false), text);
}

QString formatNumber(double value, const QString& pattern)
{
    const QStringList sections = splitSections(pattern);
    const Section positive = parseSection(sections.at(0));
    // The section is chosen by this rounded value, so -0.004 by "0.00;(0.00)" counts as zero and
    // shows "0,00".
    const double rounded = roundTo(value, positive.decimals);

    if (rounded == 0.0 && sections.size() >= 3 && !sections.at(2).isEmpty()) {
        const Section zero = parseSection(sections.at(2));
        return zero.prefix + formatDigits(0.0, zero) + zero.suffix;
    }
    if (rounded < 0.0 && sections.size() >= 2 && !sections.at(1).isEmpty()) {
        const Section negative = parseSection(sections.at(1));
        // Rounds the original value again, not the rounded one: by "0.00;(0)", -1.496 gives "(1)",
        // while going through -1.50 would give "(2)".
        return negative.prefix + formatDigits(roundTo(value, negative.decimals), negative) + negative.suffix;
    }
    const QString sign = rounded < 0.0 ? QStringLiteral("-") : QString();
    return positive.prefix + sign + formatDigits(rounded, positive) + positive.suffix;
}

QString numberText(const QVariant& value)
{
    // An empty string need not be a null variant; without its own test it would convert to 0 and
    // show as "0".
    if (value.isNull() || !value.isValid() || value.toString().isEmpty())
        return QString();
    return formatNumber(value.toDouble(), QStringLiteral("0.####"));
}

QString formatMoney(double value)
{
    return formatNumber(value, QStringLiteral("#,##0.00"));
}

} // namespace velmora
