/*
 * Checks reading, editing and saving of ini files, down to the bytes on disk. The tests start from
 * raw bytes or from a missing file in a temporary folder, work through IniFile, and then read the
 * result back as bytes or through a second IniFile. An instance works on the copy it loaded until
 * save() merges its changes into the file, so the order in which instances are opened and saved
 * decides what the later tests see. The last tests cover saves that are refused: a key changed by
 * two copies, or a value the Windows-1254 code page cannot hold.
 */
#include "common/ini_file.h"

#include "common/file_io.h"
#include "test_support.h"

#include <QFileInfo>
#include <QTemporaryDir>

using namespace velmora;

namespace {

// Writes the bytes without going through IniFile, so the reader is tested on input its own writer
// might not produce. A failed write is reported here but does not stop the calling test.
QString writeRaw(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    EXPECT_TRUE(writeFileAtomically(path, bytes));
    return path;
}

} // namespace

TEST(IniFile, WrittenFileHasExactBytes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Bordro.ini"));
    IniFile ini(path);
    // Opening a path without a file is allowed: existed() is false until a save has created the
    // file.
    EXPECT_FALSE(ini.existed());
    ini.writeInteger(QStringLiteral("aykesir"), QStringLiteral("yazayar_ItemIndex"), 3);
    ini.writeBool(QStringLiteral("aykesir"), QStringLiteral("CheckBox3_Checked"), true);
    ini.writeBool(QStringLiteral("aykesir"), QStringLiteral("CheckBox6_Checked"), false);
    ini.writeString(QStringLiteral("Firma2"), QStringLiteral("FirmaNe"), u"Şirket İğdır"_qs);
    EXPECT_TRUE(ini.isModified());
    QString error;
    ASSERT_TRUE(ini.save(&error)) << error.toStdString();
    EXPECT_FALSE(ini.isModified());
    EXPECT_TRUE(ini.existed());

    // The writer puts a blank line between sections, ends lines with CRLF and stores each Turkish
    // letter as one byte, for example DE for Ş and DD for İ. The literal is split after F0 because
    // the following d is a hex digit and would be taken into the escape.
    const QByteArray expected =
        "[aykesir]\r\n"
        "yazayar_ItemIndex=3\r\n"
        "CheckBox3_Checked=TRUE\r\n"
        "CheckBox6_Checked=FALSE\r\n"
        "\r\n"
        "[Firma2]\r\n"
        "FirmaNe=\xDEirket \xDD\xF0" "d\xFDr\r\n";
    EXPECT_EQ(readWholeFile(path).value_or(QByteArray()), expected);

    const IniFile back(path);
    EXPECT_TRUE(back.existed());
    // Here and in the next lines the default differs from the stored value, so a reader that fell
    // back to the default would fail the test.
    EXPECT_EQ(back.readInteger(QStringLiteral("aykesir"), QStringLiteral("yazayar_ItemIndex"), 0), 3);
    EXPECT_TRUE(back.readBool(QStringLiteral("aykesir"), QStringLiteral("CheckBox3_Checked"), false));
    EXPECT_FALSE(back.readBool(QStringLiteral("aykesir"), QStringLiteral("CheckBox6_Checked"), true));
    EXPECT_EQ(back.readString(QStringLiteral("Firma2"), QStringLiteral("FirmaNe")), u"Şirket İğdır"_qs);
    EXPECT_EQ(back.toBytes(), expected);
}

TEST(IniFile, RewriteKeepsCommentsBlankLinesAndOrder)
{
    QTemporaryDir dir;
    const QByteArray original =
        "; ayarlar\r\n"
        "\r\n"
        "[BORDRO]\r\n"
        "secenek=1\r\n"
        "  gun = 15  \r\n"
        "; bir not\r\n"
        "gunvar=E\r\n"
        "\r\n"
        "[Diger]\r\n"
        "x=1\r\n";
    const QString path = writeRaw(dir, QStringLiteral("gbayar.apr"), original);
    IniFile ini(path);
    EXPECT_EQ(ini.toBytes(), original);  // read and written unchanged, byte for byte

    // Names match without regard to case, and the file's own spelling stays: GUNVAR changes the
    // line gunvar. The unknown key ekyrd goes after the last entry of its section, before the
    // blank line, and the unknown section Yeni goes to the end of the file with a blank line ahead
    // of it.
    ini.writeString(QStringLiteral("bordro"), QStringLiteral("GUNVAR"), QStringLiteral("H"));
    ini.writeString(QStringLiteral("BORDRO"), QStringLiteral("ekyrd"), QStringLiteral("E"));
    ini.writeString(QStringLiteral("Yeni"), QStringLiteral("a"), QStringLiteral("b"));
    ASSERT_TRUE(ini.save());
    EXPECT_EQ(readWholeFile(path).value_or(QByteArray()),
              QByteArray("; ayarlar\r\n"
                         "\r\n"
                         "[BORDRO]\r\n"
                         "secenek=1\r\n"
                         "  gun = 15  \r\n"
                         "; bir not\r\n"
                         "gunvar=H\r\n"
                         "ekyrd=E\r\n"
                         "\r\n"
                         "[Diger]\r\n"
                         "x=1\r\n"
                         "\r\n"
                         "[Yeni]\r\n"
                         "a=b\r\n"));
}

struct ReadCase : velmora::test::NamedCase { const char* section; const char* key; const char* expected; };
class IniRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(IniRead, LikeTheWindowsProfileFunctions)
{
    const auto& c = GetParam();
    QTemporaryDir dir;
    // The lines end with LF only, unlike what the writer produces. The key gun and the section
    // Tarih both occur twice, and for both the first one counts: gun reads as 5, not 99, and
    // ikinci is not found. The literal is split after E7 because the e that follows is a hex
    // digit.
    const QString path = writeRaw(dir, QStringLiteral("t.ini"),
        "ignored=before any section\n"
        "[Tarih]\n"
        "gun=5\n"
        "  ay =  7 \n"
        "yil=\"  2016  \"\n"
        "tek='x'\n"
        "yarim=\"x\n"
        "bos=\n"
        ";yorum=1\n"
        "satir olmadan esit\n"
        "gun=99\n"
        "[ Kacta ]\n"
        "kac=3\n"
        "[tarih]\n"
        "ikinci=bolum\n"
        "[T\xFCrk\xE7" "e]\n"
        "\xFC\xE7=\xE7\xFC\n");
    const IniFile ini(path);
    // The default is a text that stands nowhere in the file, so a missing key can be told from a
    // key with an empty value, which reads as an empty string.
    EXPECT_EQ(ini.readString(QString::fromUtf8(c.section), QString::fromUtf8(c.key), QStringLiteral("<yok>")),
              QString::fromUtf8(c.expected)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, IniRead, ::testing::Values(
    ReadCase{"plain", "Tarih", "gun", "5"},
    ReadCase{"case-insensitive names", "TARIH", "GUN", "5"},
    ReadCase{"blanks around", "Tarih", "ay", "7"},
    ReadCase{"double quotes removed, inside kept", "Tarih", "yil", "  2016  "},
    ReadCase{"single quotes removed", "Tarih", "tek", "x"},
    ReadCase{"one quote kept", "Tarih", "yarim", "\"x"},
    ReadCase{"empty value", "Tarih", "bos", ""},
    ReadCase{"comment is no key", "Tarih", ";yorum", "<yok>"},
    ReadCase{"missing key", "Tarih", "saat", "<yok>"},
    ReadCase{"before any section", "", "ignored", "<yok>"},
    ReadCase{"section name trimmed", "Kacta", "kac", "3"},
    ReadCase{"duplicate section not read", "Tarih", "ikinci", "<yok>"},
    ReadCase{"cp1254 names and values", "Türkçe", "üç", "çü"},
    ReadCase{"missing section", "Yok", "gun", "<yok>"}), ::velmora::test::CaseName());

TEST(IniFile, BooleansAndIntegers)
{
    QTemporaryDir dir;
    const QString path = writeRaw(dir, QStringLiteral("Puantaj.pua"),
        "[FMesSa]\r\nCheckBox2_Checked=TRUE\r\nCheckBox1_Checked=FALSE\r\n"
        "[IlaveDV]\r\nCheckBox7_Checked=true\r\n"
        "[Agi2016]\r\nCheckBox5_Checked=1\r\n"
        "[Sayi]\r\nn=-42\r\np=+7\r\nbad=12a\r\nempty=\r\n");
    const IniFile ini(path);
    const QString mesSa = QStringLiteral("FMesSa");
    // "checked only when TRUE" and "checked unless FALSE"
    EXPECT_TRUE(ini.readBool(mesSa, QStringLiteral("CheckBox2_Checked"), false));
    EXPECT_FALSE(ini.readBool(mesSa, QStringLiteral("CheckBox1_Checked"), true));
    EXPECT_FALSE(ini.readBool(mesSa, QStringLiteral("missing"), false));
    EXPECT_TRUE(ini.readBool(mesSa, QStringLiteral("missing"), true));
    // Anything but the exact texts is damaged and gives the default.
    EXPECT_FALSE(ini.readBool(QStringLiteral("IlaveDV"), QStringLiteral("CheckBox7_Checked"), false));
    // The same stored text now gives the opposite answer, following the default, which proves that
    // lowercase true is not taken for TRUE.
    EXPECT_TRUE(ini.readBool(QStringLiteral("IlaveDV"), QStringLiteral("CheckBox7_Checked"), true));
    EXPECT_FALSE(ini.readBool(QStringLiteral("Agi2016"), QStringLiteral("CheckBox5_Checked"), false));

    const QString sayi = QStringLiteral("Sayi");
    EXPECT_EQ(ini.readInteger(sayi, QStringLiteral("n"), 0), -42);
    EXPECT_EQ(ini.readInteger(sayi, QStringLiteral("p"), 0), 7);
    // A number must fill the whole value: 12a gives the default 5, not 12. An empty value also
    // gives the default.
    EXPECT_EQ(ini.readInteger(sayi, QStringLiteral("bad"), 5), 5);
    EXPECT_EQ(ini.readInteger(sayi, QStringLiteral("empty"), 5), 5);
    EXPECT_EQ(ini.readInteger(sayi, QStringLiteral("missing"), 1), 1);
}

TEST(IniFile, SectionAndKeyLists)
{
    QTemporaryDir dir;
    const QString path = writeRaw(dir, QStringLiteral("l.ini"),
        "[A]\r\nx=1\r\ny=2\r\nX=3\r\n[B]\r\n[a]\r\nz=4\r\n");
    const IniFile ini(path);
    // The section [a] repeats A in another case, so it is neither listed nor merged, and the name
    // keeps its first spelling. In the same way X=3 is a repeat of x and adds no key to the list.
    EXPECT_EQ(ini.sectionNames(), (QStringList{u"A"_qs, u"B"_qs}));
    EXPECT_EQ(ini.keys(u"a"_qs), (QStringList{u"x"_qs, u"y"_qs}));
    // B stands in the file without keys and C is not there at all: both give an empty key list,
    // and only sectionExists() tells them apart.
    EXPECT_TRUE(ini.keys(u"B"_qs).isEmpty());
    EXPECT_TRUE(ini.keys(u"C"_qs).isEmpty());
    EXPECT_TRUE(ini.sectionExists(u"b"_qs));
    EXPECT_FALSE(ini.sectionExists(u"C"_qs));
    EXPECT_TRUE(ini.valueExists(u"A"_qs, u"Y"_qs));
    // z stands only under the repeated [a], which is not read as part of A.
    EXPECT_FALSE(ini.valueExists(u"A"_qs, u"z"_qs));
}

TEST(IniFile, EraseSectionAndDeleteKey)
{
    QTemporaryDir dir;
    const QString path = writeRaw(dir, QStringLiteral("e.ini"),
        "[Keep]\r\na=1\r\n\r\n[Drop]\r\nb=2\r\n; note\r\n\r\n[keep2]\r\nc=3\r\nd=4\r\n[drop]\r\ne=5\r\n");
    IniFile ini(path);
    // Erasing takes out both [Drop] and [drop], unlike reading, which stops at the first. If the
    // second one stayed, it would become the section that is read. The comment and blank lines
    // inside the section go with it.
    ini.eraseSection(u"DROP"_qs);
    ini.deleteKey(u"Keep2"_qs, u"C"_qs);
    // Deleting from a section that is not there must do nothing, in particular not create the
    // section.
    ini.deleteKey(u"Missing"_qs, u"x"_qs);
    EXPECT_EQ(ini.sectionNames(), (QStringList{u"Keep"_qs, u"keep2"_qs}));
    EXPECT_EQ(ini.toBytes(), QByteArray("[Keep]\r\na=1\r\n\r\n[keep2]\r\nd=4\r\n"));
}

TEST(IniFile, AwkwardValuesSurviveARoundTrip)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("EkBilgi.ini"));
    IniFile ini(path);
    const QString s = QStringLiteral("Grid1Form2");
    // The reader strips outer blanks and one pair of quotes, so this value and the next come back
    // whole only if the writer protects them.
    ini.writeString(s, u"Hucre1"_qs, u"  kenar boşlukları  "_qs);
    ini.writeString(s, u"Hucre2"_qs, u"\"tırnaklı\""_qs);
    ini.writeString(s, u"Hucre3"_qs, u"a=b;c"_qs);
    // An entry is a single line, so a line break cannot be kept. CRLF and a lone LF each turn into
    // one blank.
    ini.writeString(s, u"Hucre4"_qs, u"iki\r\nsatır\nüç"_qs);
    ini.writeString(s, u"Hucre5"_qs, QString());
    ASSERT_TRUE(ini.save());
    const IniFile back(path);
    EXPECT_EQ(back.readString(s, u"Hucre1"_qs), u"  kenar boşlukları  "_qs);
    EXPECT_EQ(back.readString(s, u"Hucre2"_qs), u"\"tırnaklı\""_qs);
    EXPECT_EQ(back.readString(s, u"Hucre3"_qs), u"a=b;c"_qs);
    EXPECT_EQ(back.readString(s, u"Hucre4"_qs), u"iki satır üç"_qs);
    // An empty string is stored as a key with an empty value, so the default x is not used.
    EXPECT_EQ(back.readString(s, u"Hucre5"_qs, u"x"_qs), QString());
    EXPECT_EQ(ini.readString(s, u"Hucre4"_qs), u"iki satır üç"_qs);  // as it will read back
}

TEST(IniFile, MissingFileIsEmptyAndUtf8BomIsRead)
{
    QTemporaryDir dir;
    const IniFile none(dir.filePath(QStringLiteral("Firma.ini")));
    EXPECT_FALSE(none.existed());
    EXPECT_TRUE(none.sectionNames().isEmpty());
    EXPECT_EQ(none.readString(u"Firma2"_qs, u"FirmaNe"_qs, u"Deneme"_qs), u"Deneme"_qs);

    const QString path = writeRaw(dir, QStringLiteral("bom.ini"), "\xEF\xBB\xBF[S]\r\nk=\xC5\x9F\r\n");
    IniFile bom(path);
    // The three leading bytes mark the file as UTF-8, so C5 9F is read as the single letter ş. In
    // the Turkish code page they would be two characters.
    EXPECT_EQ(bom.readString(u"S"_qs, u"k"_qs), u"ş"_qs);
    EXPECT_EQ(bom.toBytes(), QByteArray("[S]\r\nk=\xFE\r\n"));  // written back in Windows-1254
}

TEST(IniFile, SaveFailureIsReported)
{
    QTemporaryDir dir;
    // An ordinary file stands where the path needs a folder, so the save fails without any change
    // of permissions.
    const QString blocker = writeRaw(dir, QStringLiteral("file"), "x");
    IniFile ini(blocker + QStringLiteral("/Bordro.ini"));
    ini.writeBool(u"aykesir"_qs, u"CheckBox3_Checked"_qs, true);
    QString error;
    EXPECT_FALSE(ini.save(&error));
    EXPECT_FALSE(error.isEmpty());
    // The change is still pending after the failure, so the caller does not take it for stored.
    EXPECT_TRUE(ini.isModified());
}

// Two copies of one file, as two instances of the program hold them: a save writes only the keys
// its copy changed onto the file as it is then, and refuses, naming the key, one both changed.
TEST(IniFile, ASaveWritesOnlyItsChangesOntoTheFileAsItIsNow)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ayar.ini"));
    {
        IniFile first(path);
        first.writeString(QStringLiteral("A"), QStringLiteral("bir"), QStringLiteral("1"));
        first.writeString(QStringLiteral("A"), QStringLiteral("iki"), QStringLiteral("2"));
        first.writeString(QStringLiteral("A"), QStringLiteral("uc"), QStringLiteral("3"));
        ASSERT_TRUE(first.save());
    }
    // Both copies must be opened before either one saves, so that both start from bir=1, iki=2 and
    // uc=3.
    IniFile here(path), there(path);
    there.writeString(QStringLiteral("A"), QStringLiteral("bir"), QStringLiteral("B1"));
    there.deleteKey(QStringLiteral("A"), QStringLiteral("uc"));
    there.writeString(QStringLiteral("Yeni"), QStringLiteral("x"), QStringLiteral("y"));
    ASSERT_TRUE(there.save());

    // This copy changes another key, and writes one unchanged: the other's changes stay.
    here.writeString(QStringLiteral("A"), QStringLiteral("iki"), QStringLiteral("H2"));
    // The value equals the one loaded, so it does not count as a change. If it did, this save
    // would meet the other copy's B1 and be refused.
    here.writeString(QStringLiteral("A"), QStringLiteral("bir"), QStringLiteral("1"));
    QString error;
    ASSERT_TRUE(here.save(&error)) << error.toStdString();
    const IniFile stored(path);
    EXPECT_EQ(stored.readString(QStringLiteral("A"), QStringLiteral("bir")), QStringLiteral("B1"));
    EXPECT_EQ(stored.readString(QStringLiteral("A"), QStringLiteral("iki")), QStringLiteral("H2"));
    // A deletion by the other copy counts as a change as well: this copy still held uc=3 and must
    // not bring it back.
    EXPECT_FALSE(stored.valueExists(QStringLiteral("A"), QStringLiteral("uc")));
    EXPECT_EQ(stored.readString(QStringLiteral("Yeni"), QStringLiteral("x")), QStringLiteral("y"));
    // The saved copy holds the file as written.
    EXPECT_EQ(here.readString(QStringLiteral("A"), QStringLiteral("bir")), QStringLiteral("B1"));

    // Both change one key: refused, named by its caption, nothing written.
    IniFile later(path);
    // The file goes from H2 to L2 while the copy in here still has H2 as its starting point.
    later.writeString(QStringLiteral("A"), QStringLiteral("iki"), QStringLiteral("L2"));
    ASSERT_TRUE(later.save());
    here.writeString(QStringLiteral("A"), QStringLiteral("iki"), QStringLiteral("H22"));
    // Nobody else touched bir, so H1 alone could be saved. It is set to show that one conflicting
    // key holds back the whole save: bir stays B1 in the file.
    here.writeString(QStringLiteral("A"), QStringLiteral("bir"), QStringLiteral("H1"));
    // The caption appears only in the message; changedMeanwhile() still gives the section and key
    // as stored.
    here.setCaptions([](const QString&, const QString& key) { return key == u"iki" ? QStringLiteral("İkinci Alan") : key; });
    EXPECT_FALSE(here.save(&error));
    EXPECT_EQ(here.changedMeanwhile(), (QList<IniFile::Key>{{QStringLiteral("A"), QStringLiteral("iki")}}));
    EXPECT_TRUE(error.contains(QStringLiteral("İkinci Alan"))) << error.toStdString();
    EXPECT_EQ(IniFile(path).readString(QStringLiteral("A"), QStringLiteral("iki")), QStringLiteral("L2"));
    EXPECT_EQ(IniFile(path).readString(QStringLiteral("A"), QStringLiteral("bir")), QStringLiteral("B1"));
}

// A window's settings in a struct, saved over the ones it showed through their own reader and
// writer: a key missing from the file counts as the reader's default, never as a change.
TEST(IniFile, ChangedSettingsAreComparedAsTheirWriterWritesThem)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ayar.ini"));
    struct S {
        bool box = false;
        QString name = QStringLiteral("Varsayılan");
    };
    const auto read = [](const IniFile& f) {
        S s;
        s.box = f.readBool(QStringLiteral("A"), QStringLiteral("kutu"), false);
        // The struct's own initial value serves as the default, so a file without the key reads as
        // Varsayılan.
        s.name = f.readString(QStringLiteral("A"), QStringLiteral("ad"), s.name);
        return s;
    };
    const auto write = [](const S& s, IniFile& f) {
        f.writeBool(QStringLiteral("A"), QStringLiteral("kutu"), s.box);
        f.writeString(QStringLiteral("A"), QStringLiteral("ad"), s.name);
    };
    // Shown from a missing file; the other instance then stores a name.
    const S shown = read(IniFile(path));
    {
        IniFile other(path);
        other.writeString(QStringLiteral("A"), QStringLiteral("ad"), QStringLiteral("Diğeri"));
        ASSERT_TRUE(other.save());
    }
    S mine = shown;
    // Only the box differs from what was shown. The name still holds the default Varsayılan, and
    // as that is unchanged, the Diğeri stored in between must survive the save.
    mine.box = true;
    QString error;
    // Set to true beforehand, so the check below passes only if the call clears it.
    bool meanwhile = true;
    ASSERT_TRUE(saveChangedSettings<S>(path, shown, mine, read, write, {}, &error, &meanwhile)) << error.toStdString();
    EXPECT_FALSE(meanwhile);
    EXPECT_EQ(IniFile(path).readString(QStringLiteral("A"), QStringLiteral("ad")), QStringLiteral("Diğeri"));
    EXPECT_TRUE(IniFile(path).readBool(QStringLiteral("A"), QStringLiteral("kutu"), false));
    // Both change the name: refused.
    mine.name = QStringLiteral("Benimki");
    // Three values now meet for one key: Varsayılan was shown, Diğeri is in the file and Benimki
    // is wanted. The first save did not update shown, so the call still compares with the old
    // state.
    EXPECT_FALSE(saveChangedSettings<S>(path, shown, mine, read, write, {}, &error, &meanwhile));
    EXPECT_TRUE(meanwhile);
    EXPECT_EQ(IniFile(path).readString(QStringLiteral("A"), QStringLiteral("ad")), QStringLiteral("Diğeri"));
}

// A window closed without a change on a missing file writes its settings whole (never an empty
// file); a change writes every setting of the writer, not only the changed one; a file with nothing in
// it reads as missing, so the window's own defaults show.
TEST(IniFile, SettingsAreNeverWrittenEmptyOrInPart)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ayar.ini"));
    struct S {
        bool shown = true; // ticked at design
        bool other = false;
    };
    const auto read = [](const IniFile& f) {
        S s;
        if (!f.existed())
            return s;
        // The default for a key missing from an existing file is false, while the design value is
        // true. A file holding only diger would therefore untick the box, which is why the writer
        // has to store both keys.
        s.shown = f.readBool(QStringLiteral("A"), QStringLiteral("goster"), false);
        s.other = f.readBool(QStringLiteral("A"), QStringLiteral("diger"), false);
        return s;
    };
    const auto write = [](const S& s, IniFile& f) {
        f.writeBool(QStringLiteral("A"), QStringLiteral("goster"), s.shown);
        f.writeBool(QStringLiteral("A"), QStringLiteral("diger"), s.other);
    };
    QString error;
    const S shown = read(IniFile(path));
    // Passing the same struct as the old and the new state stands for a window closed without a
    // change.
    ASSERT_TRUE(saveChangedSettings<S>(path, shown, shown, read, write, {}, &error)) << error.toStdString();
    // Written whole: the design state reads back.
    EXPECT_TRUE(IniFile(path).valueExists(QStringLiteral("A"), QStringLiteral("goster"))) << QFileInfo(path).size() << " bytes";
    EXPECT_TRUE(read(IniFile(path)).shown);
    // The file must be missing again, since a goster left from the save above would hide a partial
    // write.
    ASSERT_TRUE(QFile::remove(path));
    S mine = shown;
    mine.other = true;
    ASSERT_TRUE(saveChangedSettings<S>(path, shown, mine, read, write, {}, &error)) << error.toStdString();
    EXPECT_TRUE(read(IniFile(path)).shown) << "the unchanged setting was left out of the file";
    EXPECT_TRUE(read(IniFile(path)).other);
    // An empty file, as a faulty earlier write left it, is no file of settings.
    writeRaw(dir, QStringLiteral("bos.ini"), QByteArray());
    EXPECT_FALSE(IniFile(dir.filePath(QStringLiteral("bos.ini"))).existed());
    // The reader takes its early return for the empty file and keeps the design value true, where
    // the per-key default would give false.
    EXPECT_TRUE(read(IniFile(dir.filePath(QStringLiteral("bos.ini")))).shown);
}

// A value the Turkish code page has no byte for is refused by the caption of its box, naming the
// characters and the file; nothing of the save is written, and the file keeps what it held.
struct CodePageCase : ::velmora::test::NamedCase {
    const char* value;
    const char* missing; // the characters named, empty when the value is written
};

class IniCodePage : public ::testing::TestWithParam<CodePageCase> {};

TEST_P(IniCodePage, AValueTheFileCannotHoldIsRefusedByItsCaption)
{
    const CodePageCase& c = GetParam();
    QTemporaryDir dir;
    const QString path = writeRaw(dir, QStringLiteral("gbayar.apr"), "[BORDRO]\r\nilaveucret=Prim\r\nisriski=Risk\r\n");
    IniFile ini(path);
    ini.setCaptions([](const QString&, const QString& key) { return key == u"ilaveucret" ? QStringLiteral("İlave Ücret Yeni Adı") : key; });
    // This value fits the code page and is written first. It must still not reach the file when
    // the other value is refused, so isriski has to read Risk afterwards.
    ini.writeString(QStringLiteral("BORDRO"), QStringLiteral("isriski"), QStringLiteral("Tehlike"));
    ini.writeString(QStringLiteral("BORDRO"), QStringLiteral("ilaveucret"), QString::fromUtf8(c.value));
    QString error;
    const bool saved = ini.save(&error);
    const IniFile again(path);
    // An empty list of missing characters marks the cases that must succeed, and those end here.
    if (!*c.missing) {
        EXPECT_TRUE(saved) << c.name << ": " << error.toStdString();
        EXPECT_EQ(again.readString(QStringLiteral("BORDRO"), QStringLiteral("ilaveucret")), QString::fromUtf8(c.value)) << c.name;
        return;
    }
    EXPECT_FALSE(saved) << c.name;
    // A character that cannot be stored is a different refusal from a key changed by another copy,
    // so no key may be listed as a conflict.
    EXPECT_TRUE(ini.changedMeanwhile().isEmpty()) << c.name;
    // The message has to carry the quoted caption instead of the key, the file name, the
    // characters, and the statement that nothing was saved.
    for (const QString& part : {QStringLiteral("\"İlave Ücret Yeni Adı\""), QStringLiteral("gbayar.apr"), QString::fromUtf8(c.missing),
                                QStringLiteral("Kayıt yapılmadı")})
        EXPECT_TRUE(error.contains(part)) << c.name << ": " << part.toStdString() << " in " << error.toStdString();
    EXPECT_EQ(again.readString(QStringLiteral("BORDRO"), QStringLiteral("ilaveucret")), QStringLiteral("Prim")) << c.name;
    EXPECT_EQ(again.readString(QStringLiteral("BORDRO"), QStringLiteral("isriski")), QStringLiteral("Risk")) << c.name;
}

// Each character outside the code page is named in its own quotes, separated by a comma. The emoji
// takes two UTF-16 units and must still be named as one character, not as two halves.
INSTANTIATE_TEST_SUITE_P(Values, IniCodePage, ::testing::Values(
    CodePageCase{"turkish_letters", "Ayşe Çağrı İnce", ""},
    CodePageCase{"greek_letter", "Ayşe α", "\"α\""},
    CodePageCase{"folder_with_a_greek_letter", "/home/ik/yedek α/", "\"α\""},
    CodePageCase{"two_letters_outside", "Дж", "\"Д\", \"ж\""},
    CodePageCase{"outside_the_bmp", "Ali 😀", "\"😀\""}),
    velmora::test::CaseName{});
