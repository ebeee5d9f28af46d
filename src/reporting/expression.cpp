/*
 * Turns the text of one expression into a tree of nodes and computes its value. Expression::parse
 * runs the Lexer over the text, gives the tokens to the recursive descent Parser and wraps the
 * root node that comes back. Expression::evaluate walks the tree through evaluateNode, asking the
 * EvalContext for fields, variables and band totals, so no row or page state is held here. A
 * syntax error ends parse with a message, while a failed calculation travels up the tree as an
 * invalid value. The nodes are const once built and shared by pointer, so copies of an Expression
 * use the same tree.
 */
#include "reporting/expression.h"

#include <QDate>
#include <cmath>
#include <vector>

namespace velmora::reporting {

// The kind decides which members count: a Unary node has one child, a Binary node two, a Call its
// arguments in written order. "a - 2 * b" becomes a Binary "-" whose children are the Name A and a
// Binary "*" over 2 and B.
struct Expression::Node {
    enum class Kind { Constant, Field, Name, Unary, Binary, Call };
    Kind kind = Kind::Constant;
    Value constant;
    QString dataset;  // Field: as written
    QString name;     // Field: field name; Name: upper-case identifier; Call: upper-case function; op text
    // Shared pointers let a new Expression be put on a subtree without copying it, which
    // evaluateNode does for the argument of SUM.
    std::vector<std::shared_ptr<const Node>> children;
};

namespace {

using NodePtr = std::shared_ptr<const Expression::Node>;
using Node = Expression::Node;

// For a Field token `text` holds the dataset and `field` the column. `pos` counts from zero and is
// only raised by one when a message is written.
struct Token {
    enum class Kind { End, Number, String, Ident, Field, Op, LParen, RParen, Comma };
    Kind kind = Kind::End;
    QString text;     // identifier, operator, string contents
    QString field;    // Field: the quoted field name
    double number = 0;
    int pos = 0;
};

bool identStart(QChar c) { return c.isLetter() || c == u'_'; }
// '#' may follow but not begin an identifier, so PAGE# and LINE# are each read as one name.
bool identPart(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'#'; }

class Lexer {
public:
    explicit Lexer(const QString& s) : m_s(s) {}

    // Each round reads one token and leaves m_i just behind it. On an unreadable character or an
    // unclosed quote the result is false and `out` has no End token, so the list must not be
    // parsed.
    bool run(std::vector<Token>& out, QString* error)
    {
        while (true) {
            skipSpace();
            Token t;
            t.pos = m_i;
            if (m_i >= m_s.size()) {
                // The End token is added even for an empty text, so the parser has a token to look
                // at in any case.
                out.push_back(t);
                return true;
            }
            const QChar c = m_s[m_i];
            // A dot starts a number only when a digit follows, so ".5" reads as 0.5. Signs and
            // exponents are not part of a number: "-3" is an operator and a number, and "1e3" is
            // the number 1 followed by the name e3, which the parser refuses.
            if (c.isDigit() || (c == u'.' && m_i + 1 < m_s.size() && m_s[m_i + 1].isDigit())) {
                const int start = m_i;
                while (m_i < m_s.size() && m_s[m_i].isDigit())
                    ++m_i;
                if (m_i < m_s.size() && m_s[m_i] == u'.') {
                    ++m_i;
                    while (m_i < m_s.size() && m_s[m_i].isDigit())
                        ++m_i;
                }
                t.kind = Token::Kind::Number;
                t.number = m_s.mid(start, m_i - start).toDouble();
            } else if (c == u'\'' || c == u'"') {
                t.kind = Token::Kind::String;
                if (!quoted(c, t.text))
                    return fail(error, t.pos, QStringLiteral("kapanmayan tırnak"));
            } else if (identStart(c)) {
                const int start = m_i;
                ++m_i;
                // Dotted dataset names (girisF.ffTable1) stay one identifier.
                while (m_i < m_s.size()
                       && (identPart(m_s[m_i])
                           || (m_s[m_i] == u'.' && m_i + 1 < m_s.size() && identStart(m_s[m_i + 1]))))
                    ++m_i;
                t.text = m_s.mid(start, m_i - start);
                t.kind = Token::Kind::Ident;
                // The loop above stops at a dot followed by a double quote, which marks a field:
                // girisF.ffTable1."Tutar" gives the dataset girisF.ffTable1 and the field Tutar.
                // The dot is stepped over because quoted() must start on the quote itself.
                if (m_i + 1 < m_s.size() && m_s[m_i] == u'.' && m_s[m_i + 1] == u'"') {
                    ++m_i;
                    t.kind = Token::Kind::Field;
                    if (!quoted(u'"', t.field))
                        return fail(error, t.pos, QStringLiteral("kapanmayan alan adı"));
                }
            } else if (c == u'(') {
                t.kind = Token::Kind::LParen;
                ++m_i;
            } else if (c == u')') {
                t.kind = Token::Kind::RParen;
                ++m_i;
            } else if (c == u',') {
                t.kind = Token::Kind::Comma;
                ++m_i;
            } else {
                // The two-character operators must stay ahead of the single ones, since the first
                // match is taken: otherwise "<=" would be read as "<" and then "=".
                static const QStringList ops = {QStringLiteral("<>"), QStringLiteral("<="), QStringLiteral(">="),
                                                QStringLiteral("+"),  QStringLiteral("-"),  QStringLiteral("*"),
                                                QStringLiteral("/"),  QStringLiteral("="),  QStringLiteral("<"),
                                                QStringLiteral(">")};
                bool found = false;
                for (const QString& op : ops) {
                    if (m_s.mid(m_i, op.size()) == op) {
                        t.kind = Token::Kind::Op;
                        t.text = op;
                        m_i += int(op.size());
                        found = true;
                        break;
                    }
                }
                if (!found)
                    return fail(error, t.pos, QStringLiteral("beklenmeyen karakter '%1'").arg(c));
            }
            out.push_back(t);
        }
    }

private:
    void skipSpace()
    {
        while (m_i < m_s.size() && m_s[m_i].isSpace())
            ++m_i;
    }
    // A quoted text; a doubled quote stands for one.
    bool quoted(QChar q, QString& out)
    {
        // Entered with m_i on the opening quote and left just behind the closing one, so 'a''b'
        // yields a'b. False means that the text ended before the quote was closed.
        ++m_i;
        while (m_i < m_s.size()) {
            if (m_s[m_i] == q) {
                if (m_i + 1 < m_s.size() && m_s[m_i + 1] == q) {
                    out += q;
                    m_i += 2;
                    continue;
                }
                ++m_i;
                return true;
            }
            out += m_s[m_i++];
        }
        return false;
    }
    // Returns false on every call so that run() can report and leave in one statement. The
    // position in the message counts from 1.
    static bool fail(QString* error, int pos, const QString& what)
    {
        if (error)
            *error = QStringLiteral("%1 (konum %2)").arg(what).arg(pos + 1);
        return false;
    }

    // Only a reference is kept, so the text must outlive the lexer, as it does in
    // Expression::parse.
    const QString& m_s;
    int m_i = 0;
};

// Each precedence level has its own method that calls the next tighter one: or, and, not,
// comparison, sums, products, sign, primary. A null NodePtr means failure and is handed up
// unchanged, so each caller has to test it before building a node.
class Parser {
public:
    // The list must end with the End token that Lexer::run adds, because peek() and take() index
    // it without a test for emptiness.
    Parser(std::vector<Token> tokens) : m_t(std::move(tokens)) {}

    // A complete expression followed by more tokens is an error: "1 2" parses the 1 and then fails
    // at the 2.
    NodePtr parseAll(QString* error)
    {
        NodePtr n = orExpr();
        if (n && peek().kind != Token::Kind::End)
            n = failAt(QStringLiteral("fazla ifade"));
        if (!n && error)
            *error = m_error;
        return n;
    }

private:
    const Token& peek() const { return m_t[m_i]; }
    // The position never moves past the last token, so peek() stays in range after End has been
    // taken.
    const Token& take() { return m_t[m_i < m_t.size() - 1 ? m_i++ : m_i]; }
    // Only identifiers are tested, so a quoted 'or' remains a text and does not act as an
    // operator.
    bool isWord(const char* w) const
    {
        return peek().kind == Token::Kind::Ident && peek().text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
    }
    bool isOp(const char* op) const { return peek().kind == Token::Kind::Op && peek().text == QLatin1String(op); }

    // The first message stands. The null result makes the calling levels give up as well.
    NodePtr failAt(const QString& what)
    {
        if (m_error.isEmpty())
            m_error = QStringLiteral("%1 (konum %2)").arg(what).arg(peek().pos + 1);
        return nullptr;
    }

    static NodePtr binary(const QString& op, NodePtr a, NodePtr b)
    {
        auto n = std::make_shared<Node>();
        n->kind = Node::Kind::Binary;
        n->name = op;
        n->children = {std::move(a), std::move(b)};
        return n;
    }

    NodePtr orExpr()
    {
        NodePtr left = andExpr();
        while (left && isWord("or")) {
            take();
            NodePtr right = andExpr();
            if (!right)
                return nullptr;
            left = binary(QStringLiteral("OR"), left, right);
        }
        return left;
    }
    NodePtr andExpr()
    {
        NodePtr left = notExpr();
        while (left && isWord("and")) {
            take();
            NodePtr right = notExpr();
            if (!right)
                return nullptr;
            left = binary(QStringLiteral("AND"), left, right);
        }
        return left;
    }
    NodePtr notExpr()
    {
        // NOT binds more loosely than a comparison, so "not a = b" means not (a = b). The
        // recursion accepts a repeated "not not a".
        if (isWord("not")) {
            take();
            NodePtr inner = notExpr();
            if (!inner)
                return nullptr;
            auto n = std::make_shared<Node>();
            n->kind = Node::Kind::Unary;
            n->name = QStringLiteral("NOT");
            n->children = {inner};
            return n;
        }
        return comparison();
    }
    NodePtr comparison()
    {
        NodePtr left = additive();
        // At most one comparison is read per level. In "1 < 2 < 3" the second "<" is left over and
        // parseAll rejects it; a chain needs parentheses.
        if (left && peek().kind == Token::Kind::Op
            && (isOp("=") || isOp("<>") || isOp("<") || isOp(">") || isOp("<=") || isOp(">="))) {
            const QString op = take().text;
            NodePtr right = additive();
            if (!right)
                return nullptr;
            left = binary(op, left, right);
        }
        return left;
    }
    NodePtr additive()
    {
        // The loop groups from the left, as the other binary levels do: 10 - 4 - 3 becomes (10 -
        // 4) - 3, which is 3. Recursing for the right side would give 10 - (4 - 3), which is 9.
        NodePtr left = term();
        while (left && (isOp("+") || isOp("-"))) {
            const QString op = take().text;
            NodePtr right = term();
            if (!right)
                return nullptr;
            left = binary(op, left, right);
        }
        return left;
    }
    NodePtr term()
    {
        NodePtr left = unary();
        while (left && (isOp("*") || isOp("/") || isWord("mod") || isWord("div"))) {
            // Upper case turns "mod" and "div" into the MOD and DIV that arithmetic() compares
            // with; the symbols are unaffected.
            const QString op = take().text.toUpper();
            NodePtr right = unary();
            if (!right)
                return nullptr;
            left = binary(op, left, right);
        }
        return left;
    }
    NodePtr unary()
    {
        // A sign binds tighter than a product, and since term() calls this for its right side too,
        // "2 * -3" is accepted. A plus sign leaves no node behind.
        if (isOp("-") || isOp("+")) {
            const QString op = take().text;
            NodePtr inner = unary();
            if (!inner)
                return nullptr;
            if (op == u'+')
                return inner;
            auto n = std::make_shared<Node>();
            n->kind = Node::Kind::Unary;
            n->name = op;
            n->children = {inner};
            return n;
        }
        return primary();
    }
    NodePtr primary()
    {
        const Token t = peek();
        auto n = std::make_shared<Node>();
        switch (t.kind) {
        case Token::Kind::Number:
            take();
            n->constant = Value::number(t.number);
            return n;
        case Token::Kind::String:
            take();
            n->constant = Value::text(t.text);
            return n;
        case Token::Kind::Field:
            take();
            n->kind = Node::Kind::Field;
            n->dataset = t.text;
            n->name = t.field;
            return n;
        // Parentheses get no node of their own; the grouping survives in the shape of the tree.
        case Token::Kind::LParen: {
            take();
            NodePtr inner = orExpr();
            if (!inner)
                return nullptr;
            if (peek().kind != Token::Kind::RParen)
                return failAt(QStringLiteral("')' bekleniyor"));
            take();
            return inner;
        }
        case Token::Kind::Ident: {
            take();
            const QString upper = t.text.toUpper();
            // Operator words are refused as values, so "1 + and" is reported here and AND is not
            // taken for a variable.
            if (upper == u"MOD" || upper == u"DIV" || upper == u"AND" || upper == u"OR" || upper == u"NOT")
                return failAt(QStringLiteral("'%1' yerinde değer bekleniyor").arg(t.text));
            // The lexer drops spaces, so "SUM (x)" is a call just like "SUM(x)".
            if (peek().kind == Token::Kind::LParen)
                return call(upper);
            n->kind = Node::Kind::Name;
            n->name = upper;
            return n;
        }
        default: break;
        }
        return failAt(QStringLiteral("değer bekleniyor"));
    }
    // Entered with the '(' as the current token. The argument counts are checked here, once, so
    // that evaluateNode can index the children without testing; a new function needs its check
    // here and its branch there.
    NodePtr call(const QString& function)
    {
        take(); // (
        auto n = std::make_shared<Node>();
        n->kind = Node::Kind::Call;
        n->name = function;
        if (peek().kind != Token::Kind::RParen) {
            while (true) {
                NodePtr arg = orExpr();
                if (!arg)
                    return nullptr;
                n->children.push_back(arg);
                if (peek().kind == Token::Kind::Comma) {
                    take();
                    continue;
                }
                break;
            }
        }
        if (peek().kind != Token::Kind::RParen)
            return failAt(QStringLiteral("')' bekleniyor"));
        take();
        const int argc = int(n->children.size());
        // A band is written as a bare name, which primary() has already turned into a Name node.
        // Its name therefore reaches EvalContext::aggregate in upper case.
        auto bandArgument = [&](int i) {
            return n->children[i]->kind == Node::Kind::Name;
        };
        if (function == u"SUM") {
            if (argc < 1 || argc > 2 || (argc == 2 && !bandArgument(1)))
                return failAt(QStringLiteral("SUM(ifade [, Bant]) bekleniyor"));
        } else if (function == u"COUNT") {
            if (argc > 1 || (argc == 1 && !bandArgument(0)))
                return failAt(QStringLiteral("COUNT([Bant]) bekleniyor"));
        } else if (function == u"IIF") {
            if (argc != 3)
                return failAt(QStringLiteral("IIF(koşul, değer, değer) bekleniyor"));
        } else {
            return failAt(QStringLiteral("bilinmeyen işlev %1").arg(function));
        }
        return n;
    }

    std::vector<Token> m_t;
    size_t m_i = 0;
    QString m_error;
};

// The order of the cases matters: joining texts comes first, then moving a date by days, then
// plain numbers. Text is joined only by '+'; the other operators need operands that read as
// numbers.
Value arithmetic(const QString& op, const Value& a, const Value& b)
{
    if (a.isInvalid() || b.isInvalid())
        return Value::invalid();
    using K = Value::Kind;
    if (op == u'+' && (a.kind() == K::Text || b.kind() == K::Text)) {
        // Text joins text; a text that reads as a number adds to a number, as variants do.
        if (a.kind() == K::Text && b.kind() == K::Text)
            return Value::text(a.textValue() + b.textValue());
        const Value& textSide = a.kind() == K::Text ? a : b;
        const Value& other = a.kind() == K::Text ? b : a;
        bool numeric = false;
        textSide.toNumber(&numeric);
        // '12' + 3 gives the number 15, while 'A' + 3 gives the text "A3". A blank text is joined,
        // not counted as zero, and a date beside a text is joined as well.
        if (numeric && !textSide.textValue().trimmed().isEmpty() && other.kind() != K::Date)
            return Value::number(a.toNumber() + b.toNumber());
        const auto asText = [](const Value& v) {
            // Fifteen significant digits hide binary rounding: the sum of 0.1 and 0.2 joins as
            // "0,3".
            if (v.kind() == K::Number)
                return QString::number(v.toNumber(), 'g', 15).replace(u'.', u',');
            return v.textValue();
        };
        return Value::text(asText(a) + asText(b));
    }
    // A date plus or minus days stays a date; two dates give the days between them.
    if (a.kind() == K::Date && (op == u'+' || op == u'-') && b.kind() != K::Date) {
        bool ok = true;
        const double days = b.toNumber(&ok);
        if (!ok)
            return Value::invalid();
        // A day has 86,400,000 milliseconds, so fractions of a day move the time: adding 0.5 moves
        // the date by 43,200,000 ms, which is 12 hours.
        const qint64 ms = qint64(std::llround((op == u'+' ? days : -days) * 86400000.0));
        return Value::date(a.dateValue().addMSecs(ms));
    }
    bool okA = true, okB = true;
    // Two dates get here because the branch above leaves them out; their difference is taken
    // between their numeric values.
    const double x = a.toNumber(&okA), y = b.toNumber(&okB);
    if (!okA || !okB)
        return Value::invalid();
    if (op == u'+')
        return Value::number(x + y);
    if (op == u'-')
        return Value::number(x - y);
    if (op == u'*')
        return Value::number(x * y);
    // Division by zero gives an invalid value, not an infinity, and any arithmetic built on it
    // becomes invalid too.
    if (op == u'/')
        return y == 0 ? Value::invalid() : Value::number(x / y);
    // mod and div work on whole numbers, as in the original's Pascal arithmetic.
    const double ix = std::trunc(x), iy = std::trunc(y);
    // The test is on the truncated divisor, so 7 mod 0.5 is invalid: 0.5 has become 0.
    if (iy == 0)
        return Value::invalid();
    // The remainder takes the sign of the left operand, which matches the truncating DIV: -7 div 3
    // is -2 and -7 mod 3 is -1, and -2 * 3 - 1 gives -7 again.
    if (op == u"MOD")
        return Value::number(std::fmod(ix, iy));
    if (op == u"DIV")
        return Value::number(std::trunc(ix / iy));
    return Value::invalid();
}

// The result is negative, zero or positive. When `ok` comes back false the values have no order,
// and the returned 0 must not be read as equality. Two texts compare character by character with
// case, so '10' sorts before '9'.
int compareValues(const Value& a, const Value& b, bool* ok)
{
    using K = Value::Kind;
    *ok = true;
    if (a.kind() == K::Text && b.kind() == K::Text)
        return a.textValue().compare(b.textValue());
    if (a.kind() == K::Text || b.kind() == K::Text) {
        // With only one text the numeric reading is tried first, so '10' is greater than the
        // number 9.
        bool okA = true, okB = true;
        const double x = a.toNumber(&okA), y = b.toNumber(&okB);
        if (okA && okB)
            return x < y ? -1 : (x > y ? 1 : 0);
        // Null against text compares as the empty text.
        const QString ta = a.kind() == K::Text ? a.textValue() : QString();
        const QString tb = b.kind() == K::Text ? b.textValue() : QString();
        // Reached when a side does not read as a number. Only a null can stand in for a text here;
        // a word against a number or a date has no order.
        if ((a.kind() == K::Text || a.isNull()) && (b.kind() == K::Text || b.isNull()))
            return ta.compare(tb);
        *ok = false;
        return 0;
    }
    bool okA = true, okB = true;
    const double x = a.toNumber(&okA), y = b.toNumber(&okB);
    if (!okA || !okB) {
        *ok = false;
        return 0;
    }
    return x < y ? -1 : (x > y ? 1 : 0);
}

// The node must not be null. Children are evaluated only where they are needed, so the context may
// be asked for fewer fields than the expression names.
Value evaluateNode(const NodePtr& n, EvalContext& ctx)
{
    switch (n->kind) {
    case Node::Kind::Constant: return n->constant;
    case Node::Kind::Field: return ctx.field(n->dataset, n->name);
    case Node::Kind::Name: return ctx.variable(n->name);
    case Node::Kind::Unary: {
        const Value v = evaluateNode(n->children[0], ctx);
        // NOT hands an invalid operand on, whereas AND and OR below reduce their operands to a
        // boolean.
        if (n->name == u"NOT")
            return v.isInvalid() ? Value::invalid() : Value::boolean(!v.truthy());
        bool ok = true;
        const double d = v.toNumber(&ok);
        return ok ? Value::number(-d) : Value::invalid();
    }
    case Node::Kind::Binary: {
        const QString& op = n->name;
        // The right side is left unevaluated when the left side is not true, and OR skips it when
        // the left side is true.
        if (op == u"AND") {
            const Value a = evaluateNode(n->children[0], ctx);
            if (!a.truthy())
                return Value::boolean(false);
            return Value::boolean(evaluateNode(n->children[1], ctx).truthy());
        }
        if (op == u"OR") {
            if (evaluateNode(n->children[0], ctx).truthy())
                return Value::boolean(true);
            return Value::boolean(evaluateNode(n->children[1], ctx).truthy());
        }
        const Value a = evaluateNode(n->children[0], ctx);
        const Value b = evaluateNode(n->children[1], ctx);
        if (op == u'=' || op == u"<>" || op == u'<' || op == u'>' || op == u"<=" || op == u">=") {
            // An invalid side makes each comparison false, "<>" included. So "not (a = b)" and "a
            // <> b" differ for such values: the first is true, the second false.
            if (a.isInvalid() || b.isInvalid())
                return Value::boolean(false);
            bool ok = true;
            const int c = compareValues(a, b, &ok);
            if (!ok)
                return Value::boolean(false);
            if (op == u'=')
                return Value::boolean(c == 0);
            if (op == u"<>")
                return Value::boolean(c != 0);
            if (op == u'<')
                return Value::boolean(c < 0);
            if (op == u'>')
                return Value::boolean(c > 0);
            if (op == u"<=")
                return Value::boolean(c <= 0);
            return Value::boolean(c >= 0);
        }
        return arithmetic(op, a, b);
    }
    case Node::Kind::Call: {
        // Child 0 is the condition, 1 and 2 are the two results. Only the chosen one is evaluated,
        // so IIF(x = 0, 0, 5 / x) does not divide when x is 0.
        if (n->name == u"IIF")
            return evaluateNode(n->children[evaluateNode(n->children[0], ctx).truthy() ? 1 : 2], ctx);
        if (n->name == u"SUM") {
            // The argument is not evaluated here but handed over as an expression for the context
            // to work through the band's rows. The new Expression shares the child node, so its
            // identity() is the same on each evaluation. An empty band name means that none was
            // written.
            const QString band = n->children.size() > 1 ? n->children[1]->name : QString();
            return ctx.aggregate(EvalContext::Aggregate::Sum, Expression(n->children[0]), band);
        }
        const QString band = n->children.empty() ? QString() : n->children[0]->name;
        // COUNT passes the constant 1 as its inner expression. The node is static, so all COUNT
        // calls share one identity() and differ only in the band; it also reads no dataset from
        // which a band could be found.
        static const NodePtr one = [] {
            auto c = std::make_shared<Node>();
            c->constant = Value::number(1);
            return c;
        }();
        return ctx.aggregate(EvalContext::Aggregate::Count, Expression(one), band);
    }
    }
    return Value::invalid();
}

// Visits a node before its children and those from left to right, which gives the order of first
// appearance. Lower-casing makes "Giris" and "GIRIS" one entry. SUM arguments are searched too,
// but a band name is a Name node and is not listed.
void collectDatasets(const NodePtr& n, QStringList& out)
{
    if (n->kind == Node::Kind::Field) {
        const QString d = n->dataset.toLower();
        if (!out.contains(d))
            out << d;
    }
    for (const NodePtr& c : n->children)
        collectDatasets(c, out);
}

} // namespace

// The root must not be null, since evaluate() and datasets() follow it without a test. An
// expression built on a subtree has an empty source.
Expression::Expression(std::shared_ptr<const Node> root, QString source)
    : m_root(std::move(root)), m_source(std::move(source))
{
}

// `error` is written only on failure and may be null. An empty text fails as well, because the
// parser finds only the End token where it needs a value.
std::optional<Expression> Expression::parse(const QString& text, QString* error)
{
    std::vector<Token> tokens;
    if (!Lexer(text).run(tokens, error))
        return std::nullopt;
    NodePtr root = Parser(std::move(tokens)).parseAll(error);
    if (!root)
        return std::nullopt;
    return Expression(root, text);
}

Value Expression::evaluate(EvalContext& context) const
{
    return evaluateNode(m_root, context);
}

QStringList Expression::datasets() const
{
    QStringList out;
    collectDatasets(m_root, out);
    return out;
}

} // namespace velmora::reporting
