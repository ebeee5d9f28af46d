/*
 * Tests the formula language of report memos in two layers: Expression parses and evaluates one
 * formula, and MemoText splits a memo into literal text and bracketed expressions. The
 * parameterized cases parse a string, evaluate it against FakeContext, a row with fixed answers,
 * and compare the text that formatValue() makes of the result, so number formatting is checked
 * together with the arithmetic. A second table lists inputs the parser must refuse with a message.
 * The memo tests render through the same FakeContext and mainly check which text is evaluated and
 * which is kept as typed.
 */
#include "reporting/display_format.h"
#include "reporting/expression.h"
#include "reporting/memo_text.h"
#include "test_support.h"

#include <QHash>

using namespace velmora::reporting;

namespace {

// Fields of one row and a few variables; SUM gives 100, COUNT 4.
class FakeContext : public EvalContext {
public:
    // Both names are lower-cased before the lookup, so the keys of `fields` must be in lower case
    // or they are never found. A name without an entry gives null, which the unboundFieldIsNull
    // case rests on.
    Value field(const QString& dataset, const QString& field) override
    {
        return fields.value(dataset.toLower() + u'.' + field.toLower(), Value::null());
    }
    // Names are compared as they arrive, with no case folding here, unlike field(). An unknown
    // name gives null and so prints empty.
    Value variable(const QString& name) override
    {
        if (name == u"LINE#")
            return Value::number(line);
        if (name == u"PAGE#")
            return Value::number(2);
        if (name == u"TOTALPAGES")
            return Value::number(3);
        return variables.value(name, Value::null());
    }
    // Ignores the expression to be totalled but keeps the band name, so a test can see which band
    // argument the evaluator passed on. Every kind other than Sum gets 4.
    Value aggregate(Aggregate kind, const Expression&, const QString& band) override
    {
        lastBand = band;
        return Value::number(kind == Aggregate::Sum ? 100 : 4);
    }
    QHash<QString, Value> fields{
        {QStringLiteral("bordrotable.net_ucret"), Value::number(1234.5)},
        {QStringLiteral("bordrotable.ucretsizizin"), Value::number(3)},
        {QStringLiteral("bordrotable.bos"), Value::null()},
        {QStringLiteral("bordrotable.adi"), Value::text(QStringLiteral("Ayşe"))},
        {QStringLiteral("bordrotable.kod"), Value::text(QStringLiteral("12"))},
        {QStringLiteral("girisf.fftable1.il"), Value::text(QStringLiteral("İzmir"))},
        {QStringLiteral("bordrotable.emekli"), Value::text(QStringLiteral("E"))},
    };
    QHash<QString, Value> variables{{QStringLiteral("BASLIK"), Value::text(QStringLiteral("[Ali]"))}};
    // Odd, so `LINE# mod 2` gives 1 and the iif case takes its 'tek' branch.
    int line = 3;
    QString lastBand;
};

// The first string of each initializer goes to the NamedCase base; the others fill the members in
// order, and a case without a format uses the empty one.
struct ExprCase : velmora::test::NamedCase {
    const char* expr;
    const char* printed;  // formatValue of the result with `format`
    const char* format = "";
};

class Evaluates : public ::testing::TestWithParam<ExprCase> {};

TEST_P(Evaluates, ToThePrintedText)
{
    const auto& c = GetParam();
    QString error;
    auto e = Expression::parse(QString::fromUtf8(c.expr), &error);
    // Stops on a parse failure, because the result is dereferenced below; the parser's own message
    // goes into the failure text.
    ASSERT_TRUE(e.has_value()) << c.expr << ": " << error.toStdString();
    FakeContext ctx;
    EXPECT_EQ(formatValue(e->evaluate(ctx), QString::fromUtf8(c.format)).toStdString(), std::string(c.printed)) << c.expr;
}

// Null and invalid are kept apart here. Null counts as zero in arithmetic (null+5 gives 5) but
// prints empty on its own, and dividing by it is a division by zero. That gives an invalid value,
// which spreads (1/0+5 prints empty) and makes a comparison False, even 1/0 = 1/0. Plus adds when
// a text reads as a number ("12"+1 gives 13) and joins otherwise. In the last case the five
// unknown fields count as zero, leaving 12345/100, printed as 123,45.
INSTANTIATE_TEST_SUITE_P(
    Expressions, Evaluates,
    ::testing::Values(
        ExprCase{"field", "bordroTable.\"net_ucret\"", "1.234,50", "#,##0.00"},
        ExprCase{"fieldCaseInsensitive", "BORDROTABLE.\"NET_UCRET\"", "1234,5"},
        ExprCase{"dottedDataset", "girisF.ffTable1.\"il\"", "İzmir"},
        ExprCase{"fieldMinusOne", "bordroTable.\"ucretsizizin\"-1", "2"},
        ExprCase{"precedence", "2+3*4", "14"},
        ExprCase{"parentheses", "(2+3)*4", "20"},
        ExprCase{"unaryMinus", "-2*-3", "6"},
        ExprCase{"division", "7/2", "3,5"},
        ExprCase{"mod", "7 mod 2", "1"},
        ExprCase{"modUpperCase", "8 MOD 2", "0"},
        ExprCase{"div", "7 div 2", "3"},
        ExprCase{"lineOddGivesOne", "LINE# mod 2", "1"},
        ExprCase{"nullCountsZero", "bordroTable.\"bos\"+5", "5"},
        ExprCase{"nullPrintsEmpty", "bordroTable.\"bos\"", ""},
        ExprCase{"unboundFieldIsNull", "yok.\"alan\"", ""},
        ExprCase{"divisionByZeroEmpty", "bordroTable.\"net_ucret\"/0", ""},
        ExprCase{"divisionByNullEmpty", "1/bordroTable.\"bos\"", ""},
        ExprCase{"invalidPropagates", "1/0+5", ""},
        ExprCase{"modByZeroEmpty", "5 mod 0", ""},
        ExprCase{"textJoin", "'Sayın ' + bordroTable.\"adi\"", "Sayın Ayşe"},
        ExprCase{"textNumberJoin", "'Sayfa ' + PAGE#", "Sayfa 2"},
        ExprCase{"numericTextAdds", "bordroTable.\"kod\" + 1", "13"},
        ExprCase{"textTimesTextInvalid", "bordroTable.\"adi\" * 2", ""},
        ExprCase{"quoteInString", "'O''Brien'", "O'Brien"},
        ExprCase{"compareEq", "bordroTable.\"emekli\" = 'E'", "True"},
        ExprCase{"compareNe", "bordroTable.\"emekli\" <> 'E'", "False"},
        ExprCase{"compareNumbers", "bordroTable.\"net_ucret\" >= 1000", "True"},
        ExprCase{"andOr", "(1 > 2) or (3 > 2 and 2 > 1)", "True"},
        ExprCase{"notOp", "not (1 > 2)", "True"},
        ExprCase{"compareWithInvalidFalse", "1/0 = 1/0", "False"},
        ExprCase{"iif", "IIF(LINE# mod 2 = 1, 'tek', 'çift')", "tek"},
        ExprCase{"variableValueNotEvaluated", "BASLIK", "[Ali]"},
        ExprCase{"unknownVariableEmpty", "Tanimsiz", ""},
        ExprCase{"sum", "SUM(bordroTable.\"net_ucret\")", "100,00", "#,###.00"},
        ExprCase{"count", "COUNT()", "4"},
        ExprCase{"totalPages", "TOTALPAGES", "3"},
        ExprCase{"decimalPoint", "0.5 + .25", "0,75"},
        ExprCase{"nestedTotalsWithNulls",
                 "(rapor2Query.\"gvto\"-(rapor2Query.\"agi\"+rapor2Query.\"tesvik\"))+(rapor2Query.\"dvto\"-rapor2Query.\"tdv\")+(12345/100)",
                 "123,45", "#,###.00"}),
    velmora::test::CaseName{});

TEST(Expression, SumTakesItsBandArgument)
{
    auto e = Expression::parse(QStringLiteral("SUM(a.\"x\", MasterData1)"));
    ASSERT_TRUE(e);
    FakeContext ctx;
    e->evaluate(ctx);
    // The band name reaches the context in upper case, so a context that looks bands up by name
    // has to allow for that.
    EXPECT_EQ(ctx.lastBand, QStringLiteral("MASTERDATA1"));
    // Only the dataset of the summed field is listed; the band argument is not taken for a
    // dataset.
    EXPECT_EQ(e->datasets(), QStringList{QStringLiteral("a")});
}

struct BadCase : velmora::test::NamedCase {
    const char* expr;
};
class Rejects : public ::testing::TestWithParam<BadCase> {};

TEST_P(Rejects, WithAMessage)
{
    QString error;
    EXPECT_FALSE(Expression::parse(QString::fromUtf8(GetParam().expr), &error).has_value());
    EXPECT_FALSE(error.isEmpty());
}

// These fail while parsing, before any context exists. An unknown function such as EXEC is refused
// here too, and SUM needs an argument although COUNT() above does without one.
INSTANTIATE_TEST_SUITE_P(
    Expressions, Rejects,
    ::testing::Values(BadCase{"empty", ""}, BadCase{"dangling", "1 +"}, BadCase{"unclosedParen", "(1+2"},
                      BadCase{"extraParen", "1+2)"}, BadCase{"unclosedString", "'abc"},
                      BadCase{"unclosedField", "a.\"b"}, BadCase{"unknownFunction", "EXEC('x')"},
                      BadCase{"sumWithoutArg", "SUM()"}, BadCase{"strayChar", "1 ; 2"},
                      BadCase{"twoValues", "1 2"}, BadCase{"keywordAsValue", "mod 2"}),
    velmora::test::CaseName{});

TEST(MemoText, MixesLiteralAndExpressionParts)
{
    auto m = MemoText::compile(QStringLiteral("Sayfa [PAGE#] / [TOTALPAGES]"));
    ASSERT_TRUE(m);
    FakeContext ctx;
    EXPECT_EQ(m->render(ctx, {}), QStringLiteral("Sayfa 2 / 3"));
    EXPECT_FALSE(m->isLiteral());
}

TEST(MemoText, FormatAppliesToEveryExpression)
{
    auto m = MemoText::compile(QStringLiteral("Net: [bordroTable.\"net_ucret\"] TL"));
    ASSERT_TRUE(m);
    FakeContext ctx;
    // The format changes the number but not the literal text around it: 1234.5 becomes 1.234,50
    // between "Net: " and " TL".
    EXPECT_EQ(m->render(ctx, QStringLiteral("#,###.00")), QStringLiteral("Net: 1.234,50 TL"));
}

TEST(MemoText, BracketInsideQuotesDoesNotCloseTheExpression)
{
    // Ending the expression at the first closing bracket would leave `IIF(1=1, 'a`, which has an
    // unclosed string.
    auto m = MemoText::compile(QStringLiteral("[IIF(1=1, 'a]b', 'c')]"));
    ASSERT_TRUE(m);
    FakeContext ctx;
    EXPECT_EQ(m->render(ctx, {}), QStringLiteral("a]b"));
}

TEST(MemoText, UnclosedBracketIsPlainText)
{
    auto m = MemoText::compile(QStringLiteral("Toplam [ 5"));
    ASSERT_TRUE(m);
    EXPECT_TRUE(m->isLiteral());
    FakeContext ctx;
    EXPECT_EQ(m->render(ctx, {}), QStringLiteral("Toplam [ 5"));
}

TEST(MemoText, BadExpressionIsAnError)
{
    QString error;
    EXPECT_FALSE(MemoText::compile(QStringLiteral("x [1 +] y"), &error));
    // The message quotes the failing expression, so it can be found in a long memo.
    EXPECT_TRUE(error.contains(QStringLiteral("1 +")));
}

TEST(MemoText, LineBreaksOfTheOriginalBecomeNewlines)
{
    // A lone \r, the pair \n\r and the pair \r\n each count as one break, so three breaks come out
    // between the four letters and no empty lines.
    auto m = MemoText::compile(QStringLiteral("a\rb\n\rc\r\nd"));
    ASSERT_TRUE(m);
    FakeContext ctx;
    EXPECT_EQ(m->render(ctx, {}), QStringLiteral("a\nb\nc\nd"));
}

TEST(MemoText, LiteralKeepsBracketsAsTyped)
{
    // If this were compiled, the field would print as 1.234,50 and [1/0] as nothing; literal()
    // must skip the bracket search altogether.
    const QString name = QStringLiteral("Ali [Veli] [bordroTable.\"net_ucret\"] [1/0]");
    const MemoText m = MemoText::literal(name);
    EXPECT_TRUE(m.isLiteral());
    FakeContext ctx;
    EXPECT_EQ(m.render(ctx, QStringLiteral("#,##0.00")), name);
}

TEST(MemoText, FieldValuesAreNotEvaluatedAgain)
{
    auto m = MemoText::compile(QStringLiteral("[bordroTable.\"adi\"]"));
    ASSERT_TRUE(m);
    FakeContext ctx;
    // Replaces the name with text that looks like two expressions. A second evaluation would print
    // "2 2".
    ctx.fields[QStringLiteral("bordrotable.adi")] = Value::text(QStringLiteral("[PAGE#] [1+1]"));
    EXPECT_EQ(m->render(ctx, {}), QStringLiteral("[PAGE#] [1+1]"));
}

} // namespace
