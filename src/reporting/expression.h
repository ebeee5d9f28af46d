#pragma once
#include "reporting/value.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace velmora::reporting {

class Expression;

// What an expression reads while it is evaluated: fields of the bound datasets at their
// current rows, the report's variables and system values, and sums over a data band.
class EvalContext {
public:
    virtual ~EvalContext() = default;
    // `dataset` and `field` as written in the template; matched without regard to case.
    virtual Value field(const QString& dataset, const QString& field) = 0;
    // DATE, TIME, PAGE#, TOTALPAGES, LINE# and the variables set by the printing window;
    // `name` is upper-cased.
    virtual Value variable(const QString& name) = 0;
    // SUM / COUNT of `inner` over the rows of a data band: `band` when named, else the band
    // that prints the first dataset the inner expression reads.
    enum class Aggregate { Sum, Count };
    virtual Value aggregate(Aggregate kind, const Expression& inner, const QString& band) = 0;
};

// One bracketed expression of a memo: field references `dataset."field"`, numbers, texts in
// single quotes, + - * /, `mod`, `div`, parentheses, comparisons, and / or / not, the system
// values, variables, SUM(expr [, Band]), COUNT(Band) and IIF(condition, a, b).
class Expression {
public:
    struct Node;

    // nullopt and a message in `error` when the text is not a valid expression.
    static std::optional<Expression> parse(const QString& text, QString* error = nullptr);

    Value evaluate(EvalContext& context) const;
    const QString& source() const { return m_source; }
    // Two expressions sharing one parsed tree (a SUM's argument on every line) share this.
    const void* identity() const { return m_root.get(); }
    // Dataset names the expression reads, lower case, in order of first appearance.
    QStringList datasets() const;

    explicit Expression(std::shared_ptr<const Node> root, QString source = {});

private:
    std::shared_ptr<const Node> m_root;
    QString m_source;
};

} // namespace velmora::reporting
