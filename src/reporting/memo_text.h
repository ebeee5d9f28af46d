#pragma once
#include "reporting/expression.h"

#include <QString>
#include <optional>
#include <vector>

namespace velmora::reporting {

// The text of a memo: literal parts and bracketed expressions, as in "Sayfa [PAGE#] / [TOTALPAGES]".
// Only template texts are ever compiled; a text handed in by a window, a user or the database
// is kept as one literal part, so a name such as "Ali [Veli]" prints as typed.
class MemoText {
public:
    struct Part {
        QString literal;
        std::optional<Expression> expression;
    };

    MemoText() = default;
    // A template text. A '[' without its closing ']' is plain text; an expression that does not
    // parse makes the whole text invalid (nullopt, message in `error`).
    static std::optional<MemoText> compile(const QString& text, QString* error = nullptr);
    static MemoText literal(const QString& text);

    // Each expression value is printed under `format`; the memo's line breaks ("\r", "\n\r",
    // "\r\n") come out as "\n".
    QString render(EvalContext& context, const QString& format) const;

    const QString& source() const { return m_source; }
    bool isLiteral() const;
    const std::vector<Part>& parts() const { return m_parts; }
    // Dataset names read by the expressions, lower case.
    QStringList datasets() const;

private:
    QString m_source;
    std::vector<Part> m_parts;
};

// "\r", "\n\r" and "\r\n" as one "\n".
QString normalizeLineBreaks(QString text);

} // namespace velmora::reporting
