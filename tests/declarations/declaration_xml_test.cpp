/*
 * Checks the XML a declaration is turned into and the files it is saved as, by building
 * declarations in memory, exporting them and reading the result back. The DeclarationXml tests
 * compare raw bytes, for encoding and escaping, or element texts looked up by path. The
 * PackageTest tests save into a temporary folder through a callback that receives the proposed
 * name and returns the target path, where an empty path means cancel. They then examine the
 * written file and the recorded prompts. An answer to a question has to be queued before the save
 * that asks it.
 */
#include "common/cp1254.h"
#include "declarations/declaration_xml.h"

#include "declarations_fixture.h"

#include <QDirIterator>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <zip.h>

using namespace velmora;
using namespace velmora::declarations;

namespace {

// Every element's text by its path ("beyanname/genel/idari/vdKodu"), in file order; fails the
// test when the bytes are not well-formed XML.
QMultiMap<QString, QString> xmlTexts(const QByteArray& bytes)
{
    QMultiMap<QString, QString> out;
    QXmlStreamReader r(bytes);
    QStringList path;
    QString text;
    while (!r.atEnd()) {
        switch (r.readNext()) {
        case QXmlStreamReader::StartElement:
            path << r.name().toString();
            // Drops the line break and indentation between a parent's tag and its first child, so
            // they never count as the child's text.
            text.clear();
            break;
        // The reader may deliver one text in several pieces, so they are appended rather than
        // assigned.
        case QXmlStreamReader::Characters: text += r.text(); break;
        case QXmlStreamReader::EndElement:
            // Parents are inserted too, when they close. Their text was cleared by the last
            // child's end, so a container shows up with an empty value, and count() on its path
            // tells whether the element was written at all.
            out.insert(path.join(u'/'), text.trimmed());
            path.removeLast();
            text.clear();
            break;
        default: break;
        }
    }
    EXPECT_FALSE(r.hasError()) << r.errorString().toStdString();
    return out;
}

// Returns the text only if the path occurs exactly once. Otherwise the result is a marker such as
// "<0 values>" or "<2 values>", so a failed comparison also shows whether the element was missing
// or repeated.
QString one(const QMultiMap<QString, QString>& m, const char* path)
{
    const QStringList v = m.values(QString::fromLatin1(path));
    return v.size() == 1 ? v[0] : QStringLiteral("<%1 values>").arg(v.size());
}

// Starts from the clean declaration and adds values that must change on export: an overlong
// surname, a character outside ISO-8859-9, a phone number cut short, Turkish amounts and dotted
// dates. Several tests expect results from these exact cells, so changing one here means changing
// those expectations.
Declaration sampleDeclaration()
{
    Declaration d = velmora::test::cleanDeclaration();
    d.vs.soyadi = QString(40, u'ş');
    d.vs.adi = u"A & B’"_qs;
    d.bd.telefon = u"21612"_qs;
    d.vktt = u"150,00"_qs;
    d.ogst = u"1.234,50"_qs;
    d.payments.setCell(2, 1, u"Kaya"_qs);
    d.payments.setCell(2, 3, u"Adres"_qs);
    d.payments.setCell(2, 5, u"1234567890"_qs);
    // This code lets the payment into the XML; the schema test changes it to "02" and the whole
    // payment block disappears.
    d.payments.setCell(2, 6, u"022"_qs);
    d.payments.setCell(2, 7, u"1.000,00"_qs);
    d.payments.setCell(2, 8, u"S.M. Makbuz"_qs);
    d.payments.setCell(2, 9, u"07.03.2024"_qs);
    d.workplaces.setCell(2, 0, u"Merkez"_qs);
    d.workplaces.setCell(2, 1, u"0"_qs);
    d.workplaces.setCell(2, 2, u"12345"_qs);
    d.workplaces.setCell(2, 3, u"9999"_qs);
    d.workplaces.setCell(2, 7, u"Kira"_qs);
    d.workplaces.setCell(2, 8, u"01"_qs);
    d.workplaces.setCell(2, 13, u"1.000,00"_qs);
    d.sgk.setCell(2, 1, u"İptal"_qs);
    d.sgk.setCell(2, 3, u"05510"_qs);
    d.sgk.setCell(2, 13, u"03"_qs);
    d.sgk.setCell(2, 15, u"20.002,50"_qs);
    return d;
}

TEST(DeclarationXml, HeaderNamesPeriodAndAmounts)
{
    const QByteArray bytes = declarationXml(sampleDeclaration());
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-9\"?>\r\n<beyanname"));
    EXPECT_TRUE(bytes.endsWith("</beyanname>\r\n"));
    EXPECT_FALSE(bytes.contains("\n\n"));
    // In ISO-8859-9 ş is the single byte FE, so this checks the encoding and the cut from 40 to 30
    // characters together. The next check rules out a longer run.
    EXPECT_TRUE(bytes.contains(QByteArray(30, '\xFE') + "</soyadi>"));
    EXPECT_FALSE(bytes.contains(QByteArray(31, '\xFE')));
    // The ampersand becomes an entity, while the curly apostrophe, which ISO-8859-9 lacks, becomes
    // the numeric reference for code point 8217.
    EXPECT_TRUE(bytes.contains("<adi>A &amp; B&#8217;</adi>"));
    const auto m = xmlTexts(bytes);
    EXPECT_EQ(one(m, "beyanname/genel/mukellef/soyadi"), QString(30, u'ş'));
    EXPECT_EQ(one(m, "beyanname/genel/mukellef/alanKodu"), u"216"_qs);
    EXPECT_EQ(one(m, "beyanname/genel/mukellef/telNo"), u"1234567"_qs);
    // The preparer's phone is "21612": the first three digits still give the area code, but the
    // remaining "12" yields no telNo element. The taxpayer's full 2161234567 above splits into 216
    // and 1234567.
    EXPECT_EQ(one(m, "beyanname/genel/duzenleyen/alanKodu"), u"216"_qs);
    EXPECT_EQ(m.count(u"beyanname/genel/duzenleyen/telNo"_qs), 0);
    EXPECT_EQ(one(m, "beyanname/genel/idari/donem/tip"), u"aylik"_qs);
    EXPECT_EQ(one(m, "beyanname/genel/idari/donem/ay"), u"3"_qs);
    // The amount "1.234,50" loses its thousands dot, its comma becomes a decimal point and the
    // trailing zero goes.
    EXPECT_EQ(one(m, "beyanname/ozel/toplamGayrisafiTutar"), u"1234.5"_qs);
    EXPECT_EQ(one(m, "beyanname/ozel/odenecek"), u"150"_qs);
    EXPECT_EQ(one(m, "beyanname/ozel/iadeEdilecek"), u"0"_qs);
    EXPECT_EQ(m.count(u"beyanname/ozel/mahsuplar"_qs), 0);
    EXPECT_EQ(one(m, "beyanname/ozel/odemeBildirimleri/odemeBildirimi/odemeTur"), u"1"_qs);
    EXPECT_EQ(one(m, "beyanname/ozel/odemeBildirimleri/odemeBildirimi/odemeTarih"), u"07032024"_qs);
    EXPECT_EQ(one(m, "beyanname/ozel/odemeBildirimleri/odemeBildirimi/gayrisafiTutar"), u"1000"_qs);
    EXPECT_EQ(one(m, "beyanname/ozel/sgkBildirgeleri/sgkCalisanBilgileri/sgkCalisanBilgisi/belgeMahiyet"), u"I"_qs);
    EXPECT_EQ(one(m, "beyanname/ozel/sgkBildirgeleri/sgkCalisanBilgileri/sgkCalisanBilgisi/gun"), u"3"_qs);
    EXPECT_EQ(one(m, "beyanname/ozel/sgkBildirgeleri/sgkCalisanBilgileri/sgkCalisanBilgisi/hakEdilenUcret"),
              u"20002.5"_qs);
    const char* wp = "beyanname/ozel/ekler/isyeriCalisanSGKBilgileri/calisanlarinIsyeriBilgileri/calisanlarinIsyeriBilgisi/";
    // The "9999" typed in the sample comes out as sixteen nines. The joined path is a temporary
    // that lives until the call to one() has returned, so its pointer stays valid there.
    EXPECT_EQ(one(m, (QByteArray(wp) + "ticaretSicilNo").constData()), u"9999999999999999"_qs);
    EXPECT_EQ(one(m, (QByteArray(wp) + "isyeriMulkiyetDurum").constData()), u"0"_qs);
    // The sample does fill an amount and a unit code for this workplace; under the default schema
    // they are left out, and under MUH_36 the same cells are written.
    EXPECT_EQ(m.count(QString::fromLatin1(wp) + u"gvMatrah"_qs), 0); // MUHSGK_15
    EXPECT_EQ(m.count(QString::fromLatin1(wp) + u"yeniUnite"_qs), 0);
}

// The declaration's month is the last of the three, and the XML names the first. February 2024
// minus two months is December 2023, so the year must step back too; March gives January of the
// same year.
TEST(DeclarationXml, QuarterlyPeriodStartsTwoMonthsBefore)
{
    Declaration d = velmora::test::cleanDeclaration();
    d.periodType = u"3 Aylık"_qs;
    d.month = u"Şubat"_qs;
    auto m = xmlTexts(declarationXml(d));
    EXPECT_EQ(one(m, "beyanname/genel/idari/donem/tip"), u"3aylik"_qs);
    EXPECT_EQ(one(m, "beyanname/genel/idari/donem/yil"), u"2023"_qs);
    EXPECT_EQ(one(m, "beyanname/genel/idari/donem/ay"), u"12"_qs);
    d.month = u"Mart"_qs;
    m = xmlTexts(declarationXml(d));
    EXPECT_EQ(one(m, "beyanname/genel/idari/donem/ay"), u"1"_qs);
    EXPECT_EQ(one(m, "beyanname/genel/idari/donem/yil"), u"2024"_qs);
}

TEST(DeclarationXml, SchemaDecidesPaymentsAndWorkplaceFigures)
{
    Declaration d = sampleDeclaration();
    d.schema = Schema::Other;
    d.otherSchema = u"MUHSGK2_4"_qs;
    auto m = xmlTexts(declarationXml(d));
    EXPECT_EQ(m.count(u"beyanname/ozel/odemeBildirimleri"_qs), 0);
    // An empty text here proves only that the element is there once, since containers always read
    // as empty. The next check shows that it has no workplace block inside.
    EXPECT_EQ(one(m, "beyanname/ozel/ekler"), QString());
    EXPECT_EQ(m.count(u"beyanname/ozel/ekler/isyeriCalisanSGKBilgileri"_qs), 0);

    d.schema = Schema::Muh36;
    const QByteArray bytes = declarationXml(d);
    // otherSchema is still set from the first half, so this also shows that it has no effect once
    // schema is Muh36.
    EXPECT_TRUE(bytes.contains("kodVer=\"MUH_36\""));
    m = xmlTexts(bytes);
    const QString wp = u"beyanname/ozel/ekler/isyeriCalisanSGKBilgileri/calisanlarinIsyeriBilgileri/calisanlarinIsyeriBilgisi/"_qs;
    // Unlike one(), value() does not notice repeats: it returns the value inserted last, or an
    // empty string if the path is missing.
    EXPECT_EQ(m.value(wp + u"yeniUnite"_qs), u"01"_qs);
    EXPECT_EQ(m.value(wp + u"gvMatrah"_qs), u"1000"_qs);
    // The sample sets no figure for these two; under this schema they are written as 0 rather than
    // omitted.
    EXPECT_EQ(m.value(wp + u"gvKesinti"_qs), u"0"_qs);
    EXPECT_EQ(m.value(wp + u"agi"_qs), u"0"_qs);

    d.payments.setCell(2, 6, u"02"_qs); // no payment qualifies any more
    EXPECT_EQ(xmlTexts(declarationXml(d)).count(u"beyanname/ozel/odemeBildirimleri"_qs), 0);
}

// Tax of 100,00 less an offset of 150,10 is -50,10. The payable amount stops at 0 and the
// difference appears as a positive refund of 50.1.
TEST(DeclarationXml, RefundWhenOffsetExceedsTax)
{
    Declaration d = velmora::test::cleanDeclaration();
    d.vktt = u"100,00"_qs;
    d.metv = u"150,10"_qs;
    const auto m = xmlTexts(declarationXml(d));
    EXPECT_EQ(one(m, "beyanname/ozel/odenecek"), u"0"_qs);
    EXPECT_EQ(one(m, "beyanname/ozel/iadeEdilecek"), u"50.1"_qs);
    EXPECT_EQ(one(m, "beyanname/ozel/mahsuplar/mahsupToplami"), u"150.1"_qs);
}

class PackageTest : public velmora::test::DeclarationTest {
protected:
    QTemporaryDir out;
    OutputContext ctx{u"F1"_qs, u"Deneme A.Ş."_qs, u"202403"_qs};
    // Only names a path; nothing exists there until a test or a save creates it.
    QString target() const { return out.filePath(u"paket"_qs); }
};

// Lists entry names in archive order and, on request, unpacks the first entry, which must then
// exist. An archive that cannot be opened gives a single marker name, so the list is not empty but
// fails any comparison of names.
QStringList zipNames(const QString& path, QByteArray* firstEntry = nullptr)
{
    int err = 0;
    zip_t* za = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &err);
    if (!za)
        return {u"<cannot open>"_qs};
    QStringList names;
    for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i)
        names << QString::fromUtf8(zip_get_name(za, static_cast<zip_uint64_t>(i), 0));
    if (firstEntry) {
        zip_stat_t st;
        zip_stat_index(za, 0, 0, &st);
        zip_file_t* f = zip_fopen_index(za, 0, 0);
        // The size is that of the unpacked data, so one read fills the buffer.
        firstEntry->resize(static_cast<qsizetype>(st.size));
        zip_fread(f, firstEntry->data(), st.size);
        zip_fclose(f);
    }
    zip_close(za);
    return names;
}

TEST_F(PackageTest, XmlAtTheRootAndTheShippedFolder)
{
    const Declaration d = velmora::test::cleanDeclaration();
    QString proposed;
    ASSERT_TRUE(writePackage(d, ctx, [&](const QString& p) { proposed = p; return target(); }, beyannameInfFolder()));
    EXPECT_EQ(proposed, u"202403_F1_MUHSGK_15_PAKET"_qs);
    QByteArray xml;
    const QStringList names = zipNames(target(), &xml);
    ASSERT_FALSE(names.isEmpty());
    // The name joins the tax office code, the identity number, the schema and the first and last
    // day of the period, here 1 to 31 March 2024.
    EXPECT_EQ(names[0], u"034252_10000000146_MUHSGK_15_01032024-31032024.xml"_qs);
    EXPECT_EQ(xml, declarationXml(d));
    // The program ships no placeholders: the package sent to the tax office holds the XML alone.
    EXPECT_EQ(names.size(), 1) << names.join(u' ').toStdString();
    EXPECT_TRUE(prompts->lastText().contains(u" ayına ait beyanname dosyası "_qs));
    EXPECT_TRUE(prompts->lastText().startsWith(u"F1 kodlu firmanın \n\r2024 yılı ve 03"_qs));
}

// Creates missing parent folders first, so callers can write straight to "ek/..." or "xsd/...". A
// failed ASSERT here leaves only this helper; the calling test records the failure and carries on.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The folder as an earlier version installed it (its placeholders stay on disk after an update)
// and with files an installation put there for the declaration: only those go into the package.
TEST_F(PackageTest, NotesAndPlaceholdersOfTheFolderStayOutOfThePackage)
{
    QTemporaryDir inf;
    // The content matters, not only the name: in the links test a beyanname.inf holding a kodVer
    // line does go into the package.
    writeBytes(inf.filePath(u"beyanname.inf"_qs), "Beyanname paketi bilgi dosyas\xFD\r\n");
    writeBytes(inf.filePath(u"ek/README.txt"_qs), "Attachments of the declaration package are placed here.\n");
    writeBytes(inf.filePath(u"xsd/README.txt"_qs), "The e-declaration schemas of the code-list update are placed here.\n");
    writeBytes(inf.filePath(u"xsd/readme.md"_qs), "notes\n");
    writeBytes(inf.filePath(u"ek/bos.pdf"_qs), "");
    writeBytes(inf.filePath(u"ek/Thumbs.db"_qs), "x");
    writeBytes(inf.filePath(u"xsd/MUHSGK_15.xsd"_qs), "<?xml version=\"1.0\"?><xs:schema/>\n");
    writeBytes(inf.filePath(u"ek/kira_sozlesmesi.pdf"_qs), "%PDF-1.4 ek\n");
    ASSERT_TRUE(writePackage(velmora::test::cleanDeclaration(), ctx, [&](const QString&) { return target(); }, inf.path()));
    QStringList names = zipNames(target());
    ASSERT_FALSE(names.isEmpty());
    names.removeFirst(); // the XML
    // Of the eight files only two remain, and the comparison fixes their order as well: ek before
    // xsd.
    EXPECT_EQ(names, QStringList({u"beyanname-inf/ek/kira_sozlesmesi.pdf"_qs, u"beyanname-inf/xsd/MUHSGK_15.xsd"_qs}));
}

TEST_F(PackageTest, LinksInTheFolderAreNotFollowed)
{
    QTemporaryDir inf;
    writeBytes(inf.filePath(u"beyanname.inf"_qs), "kodVer=MUHSGK_15\r\n");
    QTemporaryDir secret;
    QFile s(secret.filePath(u"secret.txt"_qs));
    ASSERT_TRUE(s.open(QIODevice::WriteOnly));
    s.write("x");
    s.close();
    // The link's target really exists outside the folder, so its absence from the package cannot
    // be put down to a broken link.
    ASSERT_TRUE(QFile::link(secret.filePath(u"secret.txt"_qs), inf.filePath(u"link.txt"_qs)));
    ASSERT_TRUE(QFile::link(secret.path(), inf.filePath(u"dir"_qs)));
    ASSERT_TRUE(writePackage(velmora::test::cleanDeclaration(), ctx, [&](const QString&) { return target(); }, inf.path()));
    const QStringList names = zipNames(target());
    // The two entries are the XML and beyanname.inf; neither the linked file nor anything below
    // the linked folder is added.
    EXPECT_EQ(names.size(), 2) << names.join(u' ').toStdString();
    EXPECT_TRUE(names.contains(u"beyanname-inf/beyanname.inf"_qs));
}

TEST_F(PackageTest, RefusedOrCancelledLeavesNoFile)
{
    Declaration d = velmora::test::cleanDeclaration();
    // The tax office code becomes part of the file name, and this one contains a slash. The
    // refusal has to come before the callback is asked for a path.
    d.taxOfficeCode = u"03/25"_qs;
    bool asked = false;
    EXPECT_FALSE(writePackage(d, ctx, [&](const QString&) { asked = true; return target(); }, beyannameInfFolder()));
    EXPECT_FALSE(asked);
    EXPECT_EQ(prompts->lastText(), kMsgPackageDigits);
    d.taxOfficeCode = u"034252"_qs;
    EXPECT_FALSE(writePackage(d, ctx, [](const QString&) { return QString(); }, beyannameInfFolder()));
    EXPECT_TRUE(QDir(out.path()).isEmpty());
    // Looks in the system's shared temporary folder for work files left by the refused and the
    // cancelled save.
    EXPECT_EQ(QDir(QDir::tempPath()).entryList({u"*MUHSGK*"_qs}), QStringList());

    QFile existing(target());
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("old");
    existing.close();
    prompts->queueAnswer(Answer::No);
    EXPECT_FALSE(writePackage(d, ctx, [&](const QString&) { return target(); }, beyannameInfFolder()));
    EXPECT_EQ(prompts->lastText(), kMsgNotSaved);
    // Three bytes is the length of "old": after the answer No the existing file is still in place.
    EXPECT_EQ(QFileInfo(target()).size(), 3);
}

TEST_F(PackageTest, PlainXmlFileWithItsQuestionAndMessage)
{
    const Declaration d = sampleDeclaration();
    QString proposed;
    const QString path = out.filePath(u"a.xml"_qs);
    ASSERT_TRUE(writeXmlFile(d, ctx, [&](const QString& p) { proposed = p; return path; }));
    EXPECT_EQ(proposed, u"202403_F1_MUHSGK_15"_qs);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), declarationXml(d));
    EXPECT_TRUE(prompts->lastText().contains(u" ayına ait XML dosyası \n\r"_qs));
    prompts->queueAnswer(Answer::Yes);
    EXPECT_TRUE(writeXmlFile(d, ctx, [&](const QString&) { return path; }));
    // Record 0 is the message of the first save, which found no file and asked nothing. Record 1
    // is therefore the overwrite question of the second.
    EXPECT_EQ(prompts->records()[1].text, kMsgXmlExists);
}

// A folder that is not there is not made: the save says so and writes nothing.
TEST_F(PackageTest, XmlFileIntoAMissingFolderIsRefused)
{
    const Declaration d = sampleDeclaration();
    const QString path = out.filePath(u"yok/klasor/a.xml"_qs);
    EXPECT_FALSE(writeXmlFile(d, ctx, [&](const QString&) { return path; }));
    // Checks the topmost missing folder, so a partly created path would be noticed too.
    EXPECT_FALSE(QDir(out.filePath(u"yok"_qs)).exists());
    ASSERT_FALSE(prompts->records().empty());
    EXPECT_EQ(prompts->records().back().kind, u"error"_qs);
    EXPECT_TRUE(prompts->lastText().startsWith(u"XML dosyası kayıt edilemedi."_qs)) << prompts->lastText().toStdString();
    EXPECT_FALSE(prompts->lastText().contains(u"başarıyla"_qs));
}

} // namespace
