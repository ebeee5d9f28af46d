/*
 * Checks how the extra information forms turn an edited grid into texts for named memos. Each form
 * is first prepared from a date, a person or a company, then single cells are overwritten as a
 * user would do, and the writes are read back by memo name. The Form 2 cases also save the grid to
 * an ini file and load it into a fresh one. Cell addresses are row first, then column, and the
 * expected memo names tie the tests to the printed layouts.
 */
#include "documents/extra_info.h"
#include "personnel/person_row.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::documents;

namespace {

// Period rows start at grid row 15 with December 2025 and go back one month per row. Entry i of
// the list lands in row 15 + i: its day count in column 2, with 0 written as an empty cell, and
// the marker "E" plus i in column 3. The marker shows in the output which row a memo was filled
// from.
FormGrid iabGrid(const std::vector<int>& days)
{
    FormGrid g;
    prepareIab(g, PersonRow(), QString(), QDate(2025, 12, 15), {});
    for (std::size_t i = 0; i < days.size(); ++i) {
        g.setCell(15 + int(i), 2, days[i] ? QString::number(days[i]) : QString());
        g.setCell(15 + int(i), 3, QStringLiteral("E%1").arg(i));
    }
    return g;
}

// The filled entries are 0, 2, 4, 5, 7, 9 and 10. The fifth is entry 7, seven months before
// December 2025, which is May. Entry 9 is the sixth, so its marker must not appear in any memo.
TEST(ExtraInfoIab, FirstFiveFilledPeriodsNewestFirst)
{
    const MemoWrites w = iabWrites(iabGrid({30, 0, 30, 0, 30, 30, 0, 30, 0, 30, 30, 0}));
    EXPECT_EQ(writtenText(w, "Memo46"), QStringLiteral("2025"));
    EXPECT_EQ(writtenText(w, "Memo48"), QStringLiteral("Aralık"));
    EXPECT_EQ(writtenText(w, "Memo49"), QStringLiteral("E0"));
    EXPECT_EQ(writtenText(w, "Memo53"), QStringLiteral("Ekim"));
    EXPECT_EQ(writtenText(w, "Memo68"), QStringLiteral("Mayıs")); // fifth filled row: 202505
    EXPECT_EQ(writtenText(w, "Memo69"), QStringLiteral("E7"));
    for (const MemoWrite& m : w)
        EXPECT_NE(m.text, QStringLiteral("E9"));
}

// Entries 1 and 3 are filled, giving November and September, so the second printed period is
// September. The three remaining places must come out blank.
TEST(ExtraInfoIab, TwoPeriodsAfterFiveLeaveThreeEmpty)
{
    const MemoWrites five = iabWrites(iabGrid({30, 30, 30, 30, 30}));
    EXPECT_EQ(writtenText(five, "Memo66"), QStringLiteral("2025"));
    const MemoWrites two = iabWrites(iabGrid({0, 30, 0, 30}));
    EXPECT_EQ(writtenText(two, "Memo53"), QStringLiteral("Eylül"));
    for (const char* m : {"Memo56", "Memo58", "Memo59", "Memo60", "Memo57", "Memo66", "Memo67", "Memo68", "Memo69", "Memo70"})
        EXPECT_EQ(writtenText(two, QString::fromLatin1(m)), QString()) << m;
    // An empty text alone could also mean that nothing was written. The write itself has to exist,
    // so that the memo is set to blank.
    EXPECT_NE(lastWrite(two, "Memo66"), nullptr);
    EXPECT_EQ(writtenText(two, "Memo73"), QStringLiteral("Bildirgenin verileceği İŞKUR birimi:"));
}

TEST(ExtraInfoVizite, PeriodYearAndMonthName)
{
    FormGrid g;
    prepareVizite(g, QDate(2024, 3, 1), QDate(2024, 3, 1), QTime(9, 0), {});
    const MemoWrites w = viziteWrites(g);
    EXPECT_EQ(writtenText(w, "Memo88"), QStringLiteral("2024"));
    EXPECT_EQ(writtenText(w, "Memo89"), QStringLiteral("Mart"));
    EXPECT_EQ(writtenText(w, "Memo20"), QStringLiteral("01.03.2024"));
    EXPECT_EQ(writtenText(w, "Memo51"), QStringLiteral("01.03.2024"));
    // The twelve periods end with the month of the form. Counting back eleven months from March
    // 2024 gives April 2023, so the year has to change along with the month.
    EXPECT_EQ(writtenText(w, "Memo154"), QStringLiteral("2023"));
    EXPECT_EQ(writtenText(w, "Memo161"), QStringLiteral("Nisan"));
}

TEST(ExtraInfoVizite, PeriodThatIsNoNumberNamesItsRow)
{
    FormGrid g;
    prepareVizite(g, QDate(2024, 3, 1), QDate(2024, 3, 1), QTime(9, 0), {});
    // The year half is good and the month half is not; "abcd03" further down is the reverse. Both
    // have to be refused as a whole.
    g.setCell(17, 1, QStringLiteral("2023xx"));
    try {
        viziteWrites(g);
        // Reached when no error was thrown. FAIL records the failure and returns, so the catch
        // below does not see it.
        FAIL() << "no error";
    } catch (const PeriodCellError& e) {
        EXPECT_EQ(e.row(), 17);
        EXPECT_TRUE(e.message().contains(QStringLiteral("17. satır"))) << e.message().toStdString();
    }
    FormGrid r;
    prepareSpouse(r, PersonRow(), QDate(2024, 3, 1), {});
    r.setCell(20, 1, QStringLiteral("abcd03"));
    EXPECT_THROW(relativeWrites(r, ExtraKind::RelativeHealth, QDate(2024, 3, 1)), PeriodCellError);
}

// The grid is prepared for 1 March, while the writes are asked for with 9 and 10 February. Memo20
// therefore has to follow the date passed to relativeWrites, and two different days show a mix-up
// between the forms.
TEST(ExtraInfoRelative, BothFormsPrintTheDocumentDate)
{
    FormGrid g;
    prepareSpouse(g, PersonRow(Row{{"es_adi", "Ayşe"}, {"soyadi", "Kaya"}}), QDate(2024, 3, 1), {});
    const MemoWrites vizite = relativeWrites(g, ExtraKind::RelativeVizite, QDate(2024, 2, 9));
    const MemoWrites health = relativeWrites(g, ExtraKind::RelativeHealth, QDate(2024, 2, 10));
    EXPECT_EQ(writtenText(vizite, "Memo20"), QStringLiteral("09.02.2024"));
    EXPECT_EQ(writtenText(health, "Memo20"), QStringLiteral("10.02.2024"));
    EXPECT_EQ(writtenText(vizite, "Memo23"), QStringLiteral("EK 5"));
    EXPECT_EQ(writtenText(health, "Memo1"), QStringLiteral("SAĞLIK BELGESİ"));
    // The line feed comes before the carriage return in this text, and the comparison holds that
    // order.
    EXPECT_TRUE(writtenText(health, "Memo159").endsWith(QStringLiteral("\n\rTarih : 10.02.2024")));
    EXPECT_EQ(writtenText(health, "Memo51"), QStringLiteral("Ayşe Kaya"));
}

// The expected line joins address and telephone with one space when both are there. With one of
// them empty no stray space may remain, so "Cadde 5" alone stays "Cadde 5".
struct Form2Case {
    const char* name;
    const char* address;
    const char* phone;
    const char* line;
};
class ExtraInfoForm2Line : public ::testing::TestWithParam<Form2Case> {};

TEST_P(ExtraInfoForm2Line, AddressAndTelephoneShareOneMemo)
{
    const auto& c = GetParam();
    FormGrid g;
    prepareForm2(g, QStringLiteral("Firma"));
    g.setCell(14, 2, QString::fromUtf8(c.address));
    g.setCell(15, 2, QString::fromUtf8(c.phone));
    EXPECT_EQ(writtenText(form2Writes(g), "Memo75"), QString::fromUtf8(c.line)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Form2, ExtraInfoForm2Line, ::testing::Values(
    Form2Case{"telephone_only", "", "0212 555", "0212 555"},
    Form2Case{"address_only", "Cadde 5", "", "Cadde 5"},
    Form2Case{"both", "Cadde 5", "0212 555", "Cadde 5 0212 555"},
    Form2Case{"neither", "", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ExtraInfoForm2, ValuesComeBackWithTheCurrentCompany)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("EkBilgi.ini"));
    FormGrid g;
    prepareForm2(g, QStringLiteral("Eski Firma"));
    g.setCell(2, 2, QStringLiteral("Konut"));
    g.setCell(24, 2, QStringLiteral("Memur"));
    ASSERT_TRUE(saveForm2Values(g, path));
    // Reading and writing by the group and by others must both be off, so the masked permissions
    // come out empty.
    EXPECT_EQ(QFile::permissions(path) & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup
                                          | QFileDevice::WriteOther),
              QFileDevice::Permissions());
    FormGrid again; // a new run
    prepareForm2(again, QStringLiteral("Yeni Firma"));
    loadForm2Values(again, path);
    // The company is the exception among the loaded values: the file was saved under "Eski Firma",
    // yet the name set by prepareForm2 has to survive the load. Row 3 was left empty before the
    // save and comes back empty.
    EXPECT_EQ(again.cell(1, 2), QStringLiteral("Yeni Firma"));
    EXPECT_EQ(again.cell(2, 2), QStringLiteral("Konut"));
    EXPECT_EQ(again.cell(24, 2), QStringLiteral("Memur"));
    EXPECT_EQ(again.cell(3, 2), QString());
    EXPECT_TRUE(extraInfoIniPath().endsWith(QStringLiteral("EkBilgi.ini")));
}

// A Form 2 cell the file's code page cannot hold refuses the save, naming the row; the values
// saved before stay.
TEST(ExtraInfoForm2, ACellTheFileCannotHoldIsRefusedByItsRow)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("EkBilgi.ini"));
    FormGrid g;
    prepareForm2(g, QStringLiteral("Firma"));
    g.setCell(10, 2, QStringLiteral("Ayşe Kaya"));
    ASSERT_TRUE(saveForm2Values(g, path));
    // The earlier save shows that the file can hold "ş", so the Greek letter is what causes the
    // refusal. The message has to quote both the row's caption and that character.
    g.setCell(10, 2, QStringLiteral("Ayşe α"));
    QString error;
    EXPECT_FALSE(saveForm2Values(g, path, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("\"BD Soyadı Adı\""))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("\"α\""))) << error.toStdString();
    // A fresh grid is needed because g still holds the refused text; what is loaded here can come
    // from the file alone.
    FormGrid again;
    prepareForm2(again, QStringLiteral("Firma"));
    loadForm2Values(again, path);
    EXPECT_EQ(again.cell(10, 2), QStringLiteral("Ayşe Kaya"));
}

// Whether a cell can be typed in depends on the kind as well as on its place: row 13, column 2 is
// locked for Vizite and open for Iab. Within one row the column decides too, as row 5 of Vizite is
// open in column 2 and locked in column 3.
TEST(ExtraInfoTyping, LockedCellsByKind)
{
    EXPECT_FALSE(cellTypable(ExtraKind::Vizite, 4, 2));
    EXPECT_FALSE(cellTypable(ExtraKind::Vizite, 13, 2));
    EXPECT_FALSE(cellTypable(ExtraKind::Vizite, 5, 3));
    EXPECT_TRUE(cellTypable(ExtraKind::Vizite, 5, 2));
    EXPECT_TRUE(cellTypable(ExtraKind::Vizite, 14, 4));
    EXPECT_FALSE(cellTypable(ExtraKind::RelativeVizite, 8, 2));
    EXPECT_TRUE(cellTypable(ExtraKind::RelativeHealth, 9, 2));
    EXPECT_TRUE(cellTypable(ExtraKind::Iab, 13, 2));
    // With no kind chosen there is nothing to write, even for an empty grid and a null date.
    EXPECT_TRUE(extraInfoWrites(FormGrid(), ExtraKind::None, QDate()).empty());
}

} // namespace
