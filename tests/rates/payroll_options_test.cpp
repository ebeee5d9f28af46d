/*
 * Checks how the payroll options travel between a PayrollOptions value and the ini file
 * Puantaj.pua. readPayrollOptions supplies defaults for what the file lacks and repairs what it
 * can't use, while writePayrollOptions stores a whole set. writeChangedPayrollOptions compares the
 * set as loaded, the set as edited and the file's present content, and writes only the differences
 * or refuses. Several tests go through IniFile directly, to check the stored text or to plant
 * values the writer wouldn't produce.
 */
#include "common/ini_file.h"
#include "common/number_text.h"
#include "common/rounding.h"
#include "rates/payroll_options.h"
#include "test_support.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::rates;

namespace {

TEST(PayrollOptions, FirstStartDefaults)
{
    QTemporaryDir dir;
    // The file does not exist in the new directory, so what comes back is purely the defaults.
    const PayrollOptions o = readPayrollOptions(dir.filePath(QStringLiteral("Puantaj.pua")));
    EXPECT_EQ(o.yillikMesSaat, QStringLiteral("0"));
    for (double v : {o.beyanMuhDV, o.beyanSGKDV, o.beyanSGKMuhDV, o.cocukIstisna6, o.cocukIstisnaDiger})
        EXPECT_EQ(toKurus(v), 0);
    EXPECT_EQ(toKurus(o.besOran), 300);
    EXPECT_TRUE(o.agiTamamla);
    EXPECT_TRUE(o.ilaveUcretDv);
    for (bool b : {o.mesaiAylikSaattenAl, o.icraAgiDahil, o.ilaveUcretSgk, o.ilaveUcretVergi, o.isRiskiDv,
                   o.icraBesHaric, o.cocukParaAl})
        EXPECT_FALSE(b);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("Puantaj.pua")))); // reading writes nothing
}

TEST(PayrollOptions, AmountsAreStoredInKurus)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Puantaj.pua"));
    PayrollOptions o;
    o.yillikMesSaat = QStringLiteral("270");
    o.beyanSGKMuhDV = 69.70;
    o.beyanMuhDV = 1234.565; // half a kuruş: to the even kuruş
    o.besOran = 4;
    o.ilaveUcretDv = false;
    o.cocukParaAl = true;
    ASSERT_TRUE(writePayrollOptions(o, path));

    // The raw text is checked apart from the reader. If writer and reader both used lira, the
    // round trip below would still pass, but files already stored in kuruş would be misread by a
    // factor of 100.
    const IniFile ini(path);
    EXPECT_EQ(ini.readString(QStringLiteral("FBeyanSGKMuhDV"), QStringLiteral("BeyanSGKMuhDV")), QStringLiteral("6970"));
    EXPECT_EQ(ini.readString(QStringLiteral("FBeyanMuhDV"), QStringLiteral("BeyanMuhDV")), QStringLiteral("123456"));
    EXPECT_EQ(ini.readString(QStringLiteral("FYillikMesSaat"), QStringLiteral("YillikMesSaat")), QStringLiteral("270"));
    EXPECT_EQ(ini.readString(QStringLiteral("IlaveDV"), QStringLiteral("CheckBox7_Checked")), QStringLiteral("FALSE"));
    EXPECT_EQ(ini.sectionNames().first(), QStringLiteral("FYillikMesSaat"));

    const PayrollOptions back = readPayrollOptions(path);
    EXPECT_EQ(toKurus(back.beyanSGKMuhDV), 6970);
    // The half kuruş of 1234.565 is lost in storing, so the value read back is 1234.56.
    EXPECT_EQ(toKurus(back.beyanMuhDV), 123456);
    EXPECT_EQ(toKurus(back.besOran), 400);
    EXPECT_EQ(back.yillikMesSaat, QStringLiteral("270"));
    EXPECT_FALSE(back.ilaveUcretDv);
    EXPECT_TRUE(back.cocukParaAl);
    EXPECT_TRUE(back.agiTamamla);
}

// The same stored text goes to two switches with opposite fallbacks, so one row shows both
// readings.
struct SwitchCase : velmora::test::NamedCase {
    const char* stored;
    bool checkBox5; // on unless "FALSE"
    bool checkBox2; // on only when "TRUE"
};

class StoredSwitch : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(StoredSwitch, ReadsAsThePartSays)
{
    const auto& c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Puantaj.pua"));
    IniFile ini(path);
    // Section and key are spelled out as they stand in the file. Renaming either in the options
    // code would make stored settings fall back to their defaults.
    ini.writeString(QStringLiteral("Agi2016"), QStringLiteral("CheckBox5_Checked"), QString::fromLatin1(c.stored));
    ini.writeString(QStringLiteral("FMesSa"), QStringLiteral("CheckBox2_Checked"), QString::fromLatin1(c.stored));
    ASSERT_TRUE(ini.save());
    const PayrollOptions o = readPayrollOptions(path);
    EXPECT_EQ(o.agiTamamla, c.checkBox5) << c.name;
    EXPECT_EQ(o.mesaiAylikSaattenAl, c.checkBox2) << c.name;
}

// "EVET" and the empty text match neither word, so each switch takes its own default: on for
// CheckBox5, off for CheckBox2.
INSTANTIATE_TEST_SUITE_P(Values, StoredSwitch,
                         ::testing::Values(SwitchCase{"TRUE", "TRUE", true, true}, SwitchCase{"FALSE", "FALSE", false, false},
                                           SwitchCase{"other", "EVET", true, false}, SwitchCase{"empty", "", true, false}),
                         velmora::test::CaseName{});

// One typed text is judged twice: by the edit box's domain, and by the correction applied to a
// rate coming from the file.
struct PensionCase : velmora::test::NamedCase {
    const char* typed;
    bool taken;        // by the box: never replaced, refused when outside 0 to 50
    double onReading;  // from the file
};

class PensionRate : public ::testing::TestWithParam<PensionCase> {};

TEST_P(PensionRate, TypedIsTakenOrRefusedAndReadFallsBackToThree)
{
    const auto& c = GetParam();
    const QString typed = QString::fromLatin1(c.typed);
    EXPECT_EQ(isAmountFor(typed, payrollOptionDomain(QStringLiteral("BESOranEdit"))), c.taken) << c.name;
    // StrToMoney reads the comma as the decimal sign, so "2,5" is 2.5 before the rate is checked.
    EXPECT_EQ(toKurus(checkedPensionRate(StrToMoney(typed))), toKurus(c.onReading)) << c.name;
}

// 50 is still accepted and 50,01 is not. Zero is where the two paths part: the box takes it, but
// reading turns it into 3, so it lasts only until the options are next read.
INSTANTIATE_TEST_SUITE_P(Values, PensionRate,
                         ::testing::Values(PensionCase{"sixty", "60", false, 3}, PensionCase{"zero until the next start", "0", true, 3},
                                           PensionCase{"fifty", "50", true, 50}, PensionCase{"two and a half", "2,5", true, 2.5},
                                           PensionCase{"just above fifty", "50,01", false, 3}),
                         velmora::test::CaseName{});

TEST(PayrollOptions, SpoiledNumbersReadAsZero)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Puantaj.pua"));
    IniFile ini(path);
    // With two commas the text is no number. It must give 0 rather than a part of it such as 1.2.
    ini.writeString(QStringLiteral("CocukYardimi"), QStringLiteral("AltiYas"), QStringLiteral("1,2,3"));
    ASSERT_TRUE(ini.save());
    EXPECT_EQ(toKurus(readPayrollOptions(path).cocukIstisna6), 0);
}

// Two windows opened on the same options, each saving what it changed: the file keeps both
// changes; one option changed on both sides refuses the later save, naming its control, and the
// file keeps the earlier one's value.
TEST(PayrollOptions, ASaveWritesOnlyWhatItChangedIntoTheFileAsItIsNow)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Puantaj.pua"));
    PayrollOptions start;
    start.yillikMesSaat = QStringLiteral("270");
    ASSERT_TRUE(writePayrollOptions(start, path));
    // The common starting point of the three saves below. It is deliberately not refreshed, so the
    // later ones work from an outdated copy.
    const PayrollOptions loaded = readPayrollOptions(path);

    PayrollOptions first = loaded;
    first.yillikMesSaat = QStringLiteral("200");
    first.cocukParaAl = true;
    EXPECT_EQ(writeChangedPayrollOptions(loaded, first, path).outcome, OptionsSave::Outcome::Written);

    // second still carries 270 hours while the file has 200. Since 270 equals its own starting
    // value it is not a change, and the 200 must survive.
    PayrollOptions second = loaded;
    second.beyanSGKDV = 12.5;
    const OptionsSave other = writeChangedPayrollOptions(loaded, second, path);
    EXPECT_EQ(other.outcome, OptionsSave::Outcome::Written);
    const PayrollOptions now = readPayrollOptions(path);
    EXPECT_EQ(now.yillikMesSaat, QStringLiteral("200"));
    EXPECT_TRUE(now.cocukParaAl);
    EXPECT_EQ(toKurus(now.beyanSGKDV), 1250);
    EXPECT_EQ(other.stored.yillikMesSaat, QStringLiteral("200")) << "the saver is given the file as it is now";

    PayrollOptions third = loaded;
    third.yillikMesSaat = QStringLiteral("300");
    third.beyanMuhDV = 5;
    // Hours went from 270 to 300 here while the file moved to 200, so the save is refused as a
    // whole: beyanMuhDV, which nobody else touched, is not written either.
    const OptionsSave refused = writeChangedPayrollOptions(loaded, third, path);
    EXPECT_EQ(refused.outcome, OptionsSave::Outcome::ChangedMeanwhile);
    // The list holds the name of the edit control, not the ini section or key, so that the window
    // can point to the field.
    EXPECT_EQ(refused.fields, QStringList{QStringLiteral("mesaisaatEdit")});
    EXPECT_EQ(readPayrollOptions(path).yillikMesSaat, QStringLiteral("200"));
    EXPECT_EQ(toKurus(readPayrollOptions(path).beyanMuhDV), 0) << "a refused save writes nothing";

    // The same value typed on both sides is no conflict; nothing changed writes nothing.
    PayrollOptions same = loaded;
    same.yillikMesSaat = QStringLiteral("200");
    // The file already holds 200, the value wanted, so the difference from the loaded 270 is no
    // conflict.
    EXPECT_EQ(writeChangedPayrollOptions(loaded, same, path).outcome, OptionsSave::Outcome::Written);
    EXPECT_EQ(writeChangedPayrollOptions(now, now, path).outcome, OptionsSave::Outcome::Unchanged);
}

} // namespace
