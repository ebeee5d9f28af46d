/*
 * Splits a memo's text into literal and expression parts once, so that it can be rendered many
 * times against changing rows. MemoText::compile finds the bracketed stretches with closingBracket
 * and has Expression::parse read each; MemoText::literal skips both. MemoText::render joins the
 * parts in order, passing values through formatValue.
 */
#include "reporting/memo_text.h"

#include "reporting/display_format.h"

namespace velmora::reporting {

namespace {
// Index of the ']' closing the '[' at `open`, skipping quoted texts and nested brackets; -1 if none.
int closingBracket(const QString& s, int open)
{
    int depth = 0;
    // Holds the quote character while inside a quoted text and is null outside, so the ']' in
    // 'a]b' does not count. A doubled quote closes and reopens the text, which comes to the same.
    QChar quote;
    for (int i = open; i < s.size(); ++i) {
        const QChar c = s[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"')
            quote = c;
        else if (c == u'[')
            ++depth;
        else if (c == u']' && --depth == 0)
            return i;
    }
    return -1;
}
} // namespace

QString normalizeLineBreaks(QString text)
{
    // The pairs must go before the single '\r', or "\r\n" would end up as two line breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

std::optional<MemoText> MemoText::compile(const QString& text, QString* error)
{
    MemoText m;
    m.m_source = text;
    QString pending;
    int i = 0;
    while (i < text.size()) {
        const int open = int(text.indexOf(u'[', i));
        const int close = open < 0 ? -1 : closingBracket(text, open);
        if (open < 0 || close < 0) {
            // An unclosed '[' makes the whole rest literal, later brackets included: "[a [b]"
            // prints as typed.
            pending += text.mid(i);
            break;
        }
        pending += text.mid(i, open - i);
        QString why;
        auto expr = Expression::parse(text.mid(open + 1, close - open - 1), &why);
        if (!expr) {
            if (error)
                *error = QStringLiteral("[%1]: %2").arg(text.mid(open + 1, close - open - 1), why);
            return std::nullopt;
        }
        // The text before the bracket goes in first to keep the printing order; empty stretches
        // get no part.
        if (!pending.isEmpty())
            m.m_parts.push_back({pending, std::nullopt});
        pending.clear();
        m.m_parts.push_back({QString(), std::move(expr)});
        i = close + 1;
    }
    if (!pending.isEmpty())
        m.m_parts.push_back({pending, std::nullopt});
    return m;
}

MemoText MemoText::literal(const QString& text)
{
    MemoText m;
    m.m_source = text;
    if (!text.isEmpty())
        m.m_parts.push_back({text, std::nullopt});
    return m;
}

QString MemoText::render(EvalContext& context, const QString& format) const
{
    QString out;
    for (const Part& p : m_parts)
        out += p.expression ? formatValue(p.expression->evaluate(context), format) : p.literal;
    // Done after joining, so line breaks inside field values are evened out too.
    return normalizeLineBreaks(out);
}

bool MemoText::isLiteral() const
{
    for (const Part& p : m_parts)
        if (p.expression)
            return false;
    return true;
}

QStringList MemoText::datasets() const
{
    QStringList out;
    for (const Part& p : m_parts)
        if (p.expression)
            for (const QString& d : p.expression->datasets())
                if (!out.contains(d))
                    out << d;
    return out;
}

} // namespace velmora::reporting
