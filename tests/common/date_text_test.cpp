/*
 * Checks how typed text is read as a date and what a marked entry field does with it. dateOf has
 * three outcomes: no value for text that does not pass, a null date for blank text, and a valid
 * date otherwise. The entry test drives a QLineEdit by hand while a scripted prompter records the
 * messages instead of showing them.
 */
#include "common/date_text.h"
#include "common/prompter.h"

#include <QLineEdit>
#include <gtest/gtest.h>

using namespace velmora;

namespace {

struct DateCase {
    const char* text;
    QDate expected; // invalid: the text does not pass
};

class DateReading : public ::testing::TestWithParam<DateCase> {};

TEST_P(DateReading, TextGivesTheDayMonthAndYearTyped)
{
    const auto& c = GetParam();
    const std::optional<QDate> d = dateOf(QString::fromUtf8(c.text));
    if (c.expected.isValid()) {
        // Must be an ASSERT, because the next line dereferences the optional.
        ASSERT_TRUE(d.has_value()) << c.text;
        EXPECT_EQ(*d, c.expected) << c.text;
    } else {
        EXPECT_FALSE(d.has_value()) << c.text;
        EXPECT_FALSE(isDateText(QString::fromUtf8(c.text))) << c.text;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, DateReading,
    ::testing::Values(DateCase{"01.02.2025", QDate(2025, 2, 1)}, DateCase{"1.2.2025", QDate(2025, 2, 1)},
                      DateCase{"01022025", QDate(2025, 2, 1)}, DateCase{" 1/2/2025 ", QDate(2025, 2, 1)},
                      DateCase{"1-12-2025", QDate(2025, 12, 1)}, DateCase{"29.02.2024", QDate(2024, 2, 29)},
                      DateCase{"31.02.2025", {}}, DateCase{"29.02.2025", {}}, DateCase{"1.2.25", {}},
                      DateCase{"010225", {}}, DateCase{"2025-02-01", {}}, DateCase{"1.2/2025", {}},
                      DateCase{"bir şubat", {}}, DateCase{"00.01.2025", {}}, DateCase{"1.13.2025", {}},
                      DateCase{"0102202", {}}, DateCase{"31.12.9999", {}}, DateCase{"31129999", {}},
                      DateCase{"01.01.1800", {}}, DateCase{"01.01.0001", {}}));

// Before any login the years are those around this year: a hundred back, ten ahead.
TEST(DateReading, AYearOutsideTheYearsKeptIsRefusedWithTheYearsNamed)
{
    // Taken from the clock because the range moves with it. Both ends are included: if the year is
    // 2025, 01.01.1925 and 31.12.2035 pass, while 31.12.1924 and 01.01.2036, one day further out,
    // fail.
    const int year = QDate::currentDate().year();
    EXPECT_EQ(dateYears().first, year - 100);
    EXPECT_EQ(dateYears().last, year + 10);
    EXPECT_TRUE(isDateText(QStringLiteral("01.01.%1").arg(year - 100)));
    EXPECT_TRUE(isDateText(QStringLiteral("31.12.%1").arg(year + 10)));
    EXPECT_FALSE(isDateText(QStringLiteral("31.12.%1").arg(year - 101)));
    EXPECT_FALSE(isDateText(QStringLiteral("01.01.%1").arg(year + 11)));
    // The text is given with spaces around it and quoted without them.
    EXPECT_EQ(dateTextMessage(QStringLiteral("Rapor Tarihi"), QStringLiteral(" 31.12.9999 ")),
              QStringLiteral("\"Rapor Tarihi\" alanına girilen \"31.12.9999\" geçerli bir tarih değildir!\n\r"
                             "Yıl %1 ile %2 arasında olmalıdır.")
                  .arg(year - 100)
                  .arg(year + 10));
    EXPECT_TRUE(dateTextMessage(QStringLiteral("Rapor Tarihi"), QString())
                    .startsWith(QStringLiteral("\"Rapor Tarihi\" alanı boş bırakılamaz!")));
}

TEST(DateReading, EmptyTextPassesAsNoDate)
{
    ASSERT_TRUE(dateOf(QStringLiteral("  ")).has_value());
    // Callers must tell this null date apart from a missing value, which means unreadable text.
    EXPECT_TRUE(dateOf(QString())->isNull());
}

// A marked entry shows a readable date as the program shows dates when it is left, and keeps a
// text that is no date, with the message once.
TEST(DateEntry, LeftEntryShowsTheDateItKeepsOrKeepsTheTextWithTheMessage)
{
    ScopedScriptedPrompter prompts;
    QLineEdit edit;
    markDateEntry(&edit, QStringLiteral("Çıkış Tarihi"));
    edit.setText(QStringLiteral("1.2.2025"));
    // setText does not emit editingFinished, so emitting it plays the part of leaving the field.
    emit edit.editingFinished();
    EXPECT_EQ(edit.text(), QStringLiteral("01.02.2025"));
    EXPECT_TRUE(prompts->records().empty());
    edit.setText(QStringLiteral("31.02.2025"));
    emit edit.editingFinished();
    // Leaving again with the same text must not repeat the message.
    emit edit.editingFinished();
    EXPECT_EQ(edit.text(), QStringLiteral("31.02.2025"));
    ASSERT_EQ(prompts->records().size(), 1u);
    EXPECT_EQ(prompts->lastText(), dateTextMessage(QStringLiteral("Çıkış Tarihi"), QStringLiteral("31.02.2025")));
    prompts->clear();
    // The check before use does report the text again, although the field has already done so.
    EXPECT_FALSE(dateEntriesReadable({&edit}));
    EXPECT_EQ(prompts->lastText(), dateTextMessage(QStringLiteral("Çıkış Tarihi"), QStringLiteral("31.02.2025")));
    edit.setText(QStringLiteral("01022025"));
    EXPECT_TRUE(dateEntriesReadable({&edit}));
}

} // namespace
