/*
 * Checks formatValue, which turns a report value and a format string into printed text, by running
 * one table of cases through a single test. The format strings are written with a comma for
 * grouping and a point for decimals, but the output is Turkish: 1.234,50 for money and Mart for
 * March. Besides numbers and dates, the cases cover digit masks, text and blanks.
 */
#include "reporting/display_format.h"
#include "test_support.h"

#include <QDate>

using namespace velmora::reporting;

namespace {

struct FormatCase : velmora::test::NamedCase {
    Value value;
    // An empty format asks for the plain form of the value.
    const char* format;
    const char* printed;
};

class Formats : public ::testing::TestWithParam<FormatCase> {};

TEST_P(Formats, AsTheTemplatesPrint)
{
    const auto& c = GetParam();
    // Compared as UTF-8 std::string, which GoogleTest prints readably when a case fails.
    EXPECT_EQ(formatValue(c.value, QString::fromUtf8(c.format)).toStdString(), std::string(c.printed));
}

// Midnight counts as having no time: with an empty format this prints 07.03.2024, while the value
// below also prints 14:05:09.
const QDateTime kDate(QDate(2024, 3, 7), QTime(0, 0));
const QDateTime kDateTime(QDate(2024, 3, 7), QTime(14, 5, 9));

// A 0 in the format forces a digit and a # does not, so zero prints as 0,00, as ,00 or as nothing,
// depending on the format. Text that reads as a number or date is formatted like one; other words
// pass through unchanged, under masks too. The phone mask brings its own leading 0, so 5321234567
// and 05321234567 print alike.
INSTANTIATE_TEST_SUITE_P(
    Display, Formats,
    ::testing::Values(
        FormatCase{"money", Value::number(1234.5), "#,##0.00", "1.234,50"},
        FormatCase{"moneyZero", Value::number(0), "#,##0.00", "0,00"},
        FormatCase{"handlerZero", Value::number(0), "#,###.00", ",00"},
        FormatCase{"handlerMillion", Value::number(1234567.891), "#,###.00", "1.234.567,89"},
        FormatCase{"countZeroBlank", Value::number(0), "#,###", ""},
        FormatCase{"count", Value::number(12345), "#,###", "12.345"},
        FormatCase{"noGrouping", Value::number(1234.5), "#0.00", "1234,50"},
        FormatCase{"negative", Value::number(-1234.5), "#,##0.00", "-1.234,50"},
        FormatCase{"numericText", Value::text(QStringLiteral("1234.5")), "#,##0.00", "1.234,50"},
        FormatCase{"wordText", Value::text(QStringLiteral("TOPLAM")), "#,##0.00", "TOPLAM"},
        FormatCase{"nullBlank", Value::null(), "#,##0.00", ""},
        FormatCase{"invalidBlank", Value::invalid(), "#,##0.00", ""},
        FormatCase{"plainWhole", Value::number(42), "", "42"},
        FormatCase{"plainDecimalComma", Value::number(3.25), "", "3,25"},
        FormatCase{"date", Value::date(kDate), "dd.mm.yyyy", "07.03.2024"},
        FormatCase{"dateUpper", Value::date(kDate), "DD.MM.YYYY", "07.03.2024"},
        FormatCase{"datePlain", Value::date(kDate), "", "07.03.2024"},
        FormatCase{"dateTimePlain", Value::date(kDateTime), "", "07.03.2024 14:05:09"},
        FormatCase{"timeMinutes", Value::date(kDateTime), "hh:nn", "14:05"},
        FormatCase{"monthName", Value::date(kDate), "d mmmm yyyy", "7 Mart 2024"},
        FormatCase{"isoTextDate", Value::text(QStringLiteral("2024-03-07")), "dd.mm.yyyy", "07.03.2024"},
        FormatCase{"notADateText", Value::text(QStringLiteral("yok")), "dd.mm.yyyy", "yok"},
        FormatCase{"tcMask", Value::text(QStringLiteral("12345678901")), "#### #### ###", "1234 5678 901"},
        FormatCase{"tcMaskNumber", Value::number(12345678901.0), "#### #### ###", "1234 5678 901"},
        FormatCase{"phoneMask", Value::text(QStringLiteral("5321234567")), "0 (###) ### ## ##", "0 (532) 123 45 67"},
        FormatCase{"phoneMaskWithZero", Value::text(QStringLiteral("05321234567")), "0 (###) ### ## ##", "0 (532) 123 45 67"},
        FormatCase{"maskLeavesWordsAlone", Value::text(QStringLiteral("yok")), "#### #### ###", "yok"},
        FormatCase{"boolean", Value::boolean(true), "", "True"}),
    velmora::test::CaseName{});

} // namespace
