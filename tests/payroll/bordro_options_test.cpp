/*
 * Checks how the payroll window's options are read from and written to Bordro.ini. What matters is
 * the difference between no file, which keeps the states handed in, and a file with its section
 * but without keys, which reads as unticked and 0. Each test works in its own temporary folder,
 * except the last, which looks only at the path.
 */
#include "payroll/bordro_options.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace velmora::test {
namespace {

using payroll::BordroOptions;

// Returns void because ASSERT_TRUE can only leave such a function. The file is closed on return,
// so the bytes are complete before they are read.
void writeOptionsFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST(BordroOptionsFile, MissingFileKeepsTheDesignStates)
{
    QTemporaryDir dir;
    BordroOptions design;
    EXPECT_EQ(payroll::readBordroOptions(dir.filePath(QStringLiteral("Bordro.ini")), design), design);
}

TEST(BordroOptionsFile, SectionAloneUnchecksTheBoxesCheckedAtDesign)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Bordro.ini"));
    writeOptionsFile(path, "[aykesir]\r\n");
    const BordroOptions o = payroll::readBordroOptions(path, BordroOptions{});
    EXPECT_FALSE(o.checkBox6);
    EXPECT_FALSE(o.checkBox7);
    EXPECT_EQ(o.yazayar, 0);
}

TEST(BordroOptionsFile, DamagedValuesReadUncheckedAndZero)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Bordro.ini"));
    // Of these only TRUE counts as ticked; "yes" does not, and "x3" is no number and becomes 0.
    writeOptionsFile(path, "[aykesir]\r\nCheckBox7_Checked=yes\r\nCheckBox6_Checked=TRUE\r\nyazayar_ItemIndex=x3\r\n");
    const BordroOptions o = payroll::readBordroOptions(path, BordroOptions{});
    EXPECT_FALSE(o.checkBox7);
    EXPECT_TRUE(o.checkBox6);
    EXPECT_EQ(o.yazayar, 0);
}

TEST(BordroOptionsFile, WrittenFifteenKeysReadBack)
{
    QTemporaryDir dir;
    // The folder sub does not exist yet, so writing has to create it.
    const QString path = dir.filePath(QStringLiteral("sub/Bordro.ini"));
    BordroOptions o;
    o.yazayar = 7;
    o.bankRadio = 2;
    o.checkBox6 = false;
    o.netKusurat = true;
    o.tesvikTarihKontrol = true;
    ASSERT_TRUE(payroll::writeBordroOptions(path, o));
    EXPECT_EQ(payroll::readBordroOptions(path, BordroOptions{}), o);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.contains("NetKusurat_Checked=TRUE"));
    EXPECT_TRUE(bytes.contains("CheckBox6_Checked=FALSE"));
    EXPECT_TRUE(bytes.contains("JvRadioGroup1_ItemIndex=2"));
    // One equals sign per key, so the count gives the number of keys written.
    EXPECT_EQ(bytes.count('='), 15);
}

TEST(BordroOptionsFile, LivesInTheDataRoot)
{
    EXPECT_TRUE(payroll::bordroIniPath().startsWith(qEnvironmentVariable("VELMORA_HOME")));
    EXPECT_TRUE(payroll::bordroIniPath().endsWith(QStringLiteral("/Bordro.ini")));
}

} // namespace
} // namespace velmora::test
