/*
 * Tests the pictures of a personnel card, from the plain helpers up to the buttons. The first part
 * checks the size limit, the decoding of files, JPEG output, the temporary folder and the two
 * print templates without a card. The rest runs on CardPictures, which replaces the file dialogs
 * and the desktop opener with hooks, so that a test sets the file in chosen, clicks a button and
 * then looks at the row, the table, the prompts or the opened addresses.
 */
#include "card_fixture.h"

#include "common/desktop.h"
#include "personnel/card_documents_tab.h"
#include "personnel/card_photo.h"
#include "personnel/pictures.h"
#include "reporting/report.h"
#include "test_support.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTableWidget>
#include <QUrl>

using namespace velmora;

namespace {

// A small picture, as PNG bytes.
QByteArray pngBytes(QSize size = {40, 30}, QColor colour = Qt::darkGreen)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // QImage::save() needs a device that is already open. The buffer writes straight into bytes,
    // so nothing has to be copied out afterwards.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A PNG grown to `size` bytes; readers stop at its end mark, so it still decodes.
QString pictureFile(const QTemporaryDir& dir, const char* name, qint64 size)
{
    QByteArray bytes = pngBytes();
    // The padding is the difference to the wanted size, so size must not be smaller than the PNG
    // itself. The result has exactly that many bytes, which the tests compare with the limit and
    // with the stored length.
    bytes.append(QByteArray(size - bytes.size(), '\0'));
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    // The file is closed when f goes out of scope, so the bytes are on disk before the caller uses
    // the returned path.
    f.write(bytes);
    return path;
}

struct SizeCase : ::velmora::test::NamedCase {
    qint64 bytes;
    const char* refusal; // empty: accepted
};
class PhotoSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(PhotoSize, AtMost120KB)
{
    EXPECT_EQ(photoSizeRefusal(GetParam().bytes), QString::fromUtf8(GetParam().refusal)) << GetParam().name;
}

// The limit is 120 * 1024 = 122880 bytes, itself still accepted. The message divides by 1024 and
// shows up to two decimals with a comma: 125440 gives 122,5 and 130000 gives 126,95. One byte too
// many is 120.001, which is why that refusal reads 120 KB.
INSTANTIATE_TEST_SUITE_P(
    Sizes, PhotoSize,
    ::testing::Values(SizeCase{"exactly_120_kb", 122880, ""}, SizeCase{"small", 5000, ""},
                      SizeCase{"one_byte_more", 122881, "Resim Boyutu 120 KB 120 KB tan büyük resim yüklemesi yapamazsınız!"},
                      SizeCase{"half_kb_more", 125440, "Resim Boyutu 122,5 KB 120 KB tan büyük resim yüklemesi yapamazsınız!"},
                      SizeCase{"two_decimals", 130000, "Resim Boyutu 126,95 KB 120 KB tan büyük resim yüklemesi yapamazsınız!"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PictureFile, AFileThatIsNoPictureIsRefused)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"not.jpg"_qs);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write("this is a text, not a picture");
    // Closed by hand because f is still in scope when the file is read; without it the text might
    // not have been flushed yet.
    f.close();
    QString refusal;
    EXPECT_FALSE(readPictureFile(path, kPhotoLimitBytes, &refusal).has_value());
    EXPECT_EQ(refusal.toStdString(), picmsg::NotAPicture);
    EXPECT_TRUE(readPictureFile(pictureFile(dir, "ok.png", 2000), kPhotoLimitBytes, &refusal).has_value());
}

TEST(Jpeg, EncodedAtTheLibraryDefaultsAndReadBack)
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(QColor(200, 30, 30));
    const QByteArray jpeg = encodeJpeg(image);
    ASSERT_GT(jpeg.size(), 4);
    // FF D8 is the marker that starts a JPEG stream.
    EXPECT_EQ(jpeg.left(2), QByteArray("\xFF\xD8", 2));
    const QImage back = QImage::fromData(jpeg, "JPEG");
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back.size(), image.size());
    // JPEG loses detail, so the red of 200 is compared with a margin and not exactly.
    EXPECT_NEAR(qRed(back.pixel(10, 10)), 200, 8);
    QString error;
    // A null image gives empty bytes and a filled error text, so a caller can test either.
    EXPECT_TRUE(encodeJpeg(QImage(), &error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
}

TEST(Jpeg, NameGetsItsExtensionOnce)
{
    EXPECT_EQ(jpgFileName(u"/tmp/scan"_qs), u"/tmp/scan.jpg"_qs);
    EXPECT_EQ(jpgFileName(u"/tmp/scan.jpg"_qs), u"/tmp/scan.jpg"_qs);
}

TEST(PictureFolder, PrivateToTheRunAndRemovedAtClose)
{
    const QString folder = pictureTempFolder();
    ASSERT_FALSE(folder.isEmpty());
    // The mask keeps bits meant for the group and for others; none of them may be set on the
    // folder.
    EXPECT_EQ(QFile::permissions(folder) & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteOther |
                                            QFileDevice::ExeGroup | QFileDevice::ExeOther),
              QFileDevice::Permissions{});
    EXPECT_EQ(pictureTempFolder(), folder) << "one folder per run";
    removePictureTempFolder();
    EXPECT_FALSE(QFileInfo::exists(folder));
}

TEST(DocumentPrints, BothTemplatesTakeThePictureInMemory)
{
    QTemporaryDir dir;
    const QImage picture = handOverImage(pngBytes({300, 400}, Qt::darkBlue));
    for (bool landscape : {false, true}) {
        auto report = documentReport(landscape, picture);
        ASSERT_NE(report, nullptr);
        const reporting::RenderedDocument doc = report->prepare();
        ASSERT_EQ(doc.pages.size(), 1u) << landscape;
        const QString pdf = dir.filePath(landscape ? u"yatay.pdf"_qs : u"dikey.pdf"_qs);
        EXPECT_TRUE(report->exportPdf(pdf));
        EXPECT_GT(QFileInfo(pdf).size(), 1000);
        // With this variable set, the PDFs are kept for viewing. Its value is put directly in
        // front of the file name, so a folder needs its closing slash, and QFile::copy() does not
        // replace a file that already exists.
        if (const QByteArray keep = qgetenv("VELMORA_KEEP_PRINTS"); !keep.isEmpty())
            QFile::copy(pdf, QString::fromLocal8Bit(keep) + QFileInfo(pdf).fileName());
    }
}

// ---- on the card ----

struct CardPictures : test::Card {
    QTemporaryDir files;
    QString chosen;
    int pid = 0;
    QList<QUrl> opened;
    void SetUp() override
    {
        Card::SetUp();
        pid = stored(person());
        card->prepare();
        ASSERT_TRUE(card->showPerson(pid));
        // The hooks read chosen at the moment of the click, so a test can change it between two
        // clicks. The card and its documents tab have a hook each, and both need setting.
        card->choosePicture = [this] { return chosen; };
        card->documents()->choosePicture = [this] { return chosen; };
        // Keeps the address instead of starting a viewer, and returns true as if it had been
        // opened.
        setDesktopOpener([this](const QUrl& u) {
            opened << u;
            return true;
        });
    }
    void TearDown() override
    {
        // The opener holds a pointer to this fixture and is set outside the card, so it has to be
        // reset before the fixture is gone.
        setDesktopOpener({});
        removePictureTempFolder();
        Card::TearDown();
    }
    QPushButton* button(const char* name) { return child<QPushButton>(name); }
};

TEST_F(CardPictures, APhotoOfExactly120KBIsTakenOneByteMoreIsRefused)
{
    chosen = pictureFile(files, "big.png", 122881);
    button("fotoYukleBtn")->click();
    EXPECT_EQ(prompts->lastText(), u"Resim Boyutu 120 KB 120 KB tan büyük resim yüklemesi yapamazsınız!"_qs);
    EXPECT_FALSE(card->isEditing()) << "the row is not put in edit";

    chosen = pictureFile(files, "fits.png", 122880);
    button("fotoYukleBtn")->click();
    EXPECT_TRUE(card->isEditing());
    // The row holds as many bytes as the file, padding included, so the picture was taken as it is
    // and not encoded again. The length in the table below confirms the same after the save.
    EXPECT_EQ(card->row().value(u"foto"_qs).toByteArray().size(), 122880);
    EXPECT_TRUE(child<PhotoBox>("fotoResim2")->hasPicture());
    EXPECT_EQ(card->save(), SaveResult::Saved);
    EXPECT_EQ(scalar(db, u"SELECT length(foto) FROM pers WHERE pid = ?"_qs, {pid}).toInt(), 122880);
}

TEST_F(CardPictures, AFileThatIsNoPictureLeavesThePhotoAsItWas)
{
    chosen = files.filePath(u"notes.jpg"_qs);
    QFile f(chosen);
    f.open(QIODevice::WriteOnly);
    f.write("plain text");
    f.close();
    button("fotoYukleBtn")->click();
    EXPECT_EQ(prompts->lastText().toStdString(), picmsg::NotAPicture);
    EXPECT_FALSE(card->isEditing());
    EXPECT_TRUE(card->row().isEmpty(u"foto"_qs));
}

TEST_F(CardPictures, DocumentsAreLoadedSavedAndDeleted)
{
    chosen = pictureFile(files, "kimlik.png", 3000);
    button("evrakYukleBtn")->click(); // a new row, as the shown one has no key
    child<QLineEdit>("evrakAdiEdit")->setText(u"Kimlik"_qs);
    // setText() does not emit textEdited, which Qt sends for typing alone, so the signal is sent
    // by hand to make the change count as the user's.
    emit child<QLineEdit>("evrakAdiEdit")->textEdited(u"Kimlik"_qs);
    button("evrakYukleBtn")->click(); // the new row keeps being loaded into
    button("evrakSaklaBtn")->click();
    EXPECT_EQ(count(u"SELECT count(*) FROM evraklar"_qs), 1);
    EXPECT_EQ(count(u"SELECT count(*) FROM evraklar WHERE pkod = 'P001' AND evrak_adi = 'Kimlik' AND length(dosya) = 3000"_qs), 1);
    EXPECT_EQ(card->documents()->documentCount(), 1);

    // No must leave the document in place; the second click with Yes then removes it.
    prompts->queueAnswer(Answer::No);
    button("evrakSilBtn")->click();
    EXPECT_EQ(count(u"SELECT count(*) FROM evraklar"_qs), 1);
    prompts->queueAnswer(Answer::Yes);
    button("evrakSilBtn")->click();
    EXPECT_EQ(prompts->lastText(), u"Bu kayıt silinecek.\n\rDevam edilsinmi?"_qs);
    EXPECT_EQ(count(u"SELECT count(*) FROM evraklar"_qs), 0);
}

TEST_F(CardPictures, JpegSavedUnderTheNameAndOpenedThroughTheRunsFolder)
{
    chosen = pictureFile(files, "sozlesme.png", 3000);
    button("evrakYukleBtn")->click();
    button("evrakSaklaBtn")->click();
    const QString scan = files.filePath(u"scan"_qs);
    card->documents()->chooseJpegName = [&] { return scan; };
    prompts->queueAnswer(Answer::No); // "Dosyayı açmak istermisiniz?"
    button("jpgSaklaBtn")->click();
    const QString written = scan + u".jpg"_qs;
    ASSERT_TRUE(QFileInfo::exists(written));
    EXPECT_EQ(QImage(written).size(), QSize(40, 30));
    EXPECT_TRUE(opened.isEmpty());

    // The same name again: asked before it is overwritten; No keeps the file.
    card->documents()->chooseJpegName = [&] { return written; };
    // Cutting the file to 10 bytes marks it: had the picture been written over it despite the No,
    // the size would be different.
    QFile(written).resize(10);
    prompts->queueAnswer(Answer::No);
    button("jpgSaklaBtn")->click();
    EXPECT_EQ(prompts->lastText().toStdString(), picmsg::FileExists);
    EXPECT_EQ(QFileInfo(written).size(), 10);
    EXPECT_TRUE(prompts->allAnswersUsed());

    // Viewing goes through a copy named RaporR.jpg in the run's own folder, not through the file
    // saved above.
    button("windowsAcBtn")->click();
    ASSERT_EQ(opened.size(), 1);
    const QString viewed = opened.first().toLocalFile();
    EXPECT_EQ(QFileInfo(viewed).fileName(), u"RaporR.jpg"_qs);
    EXPECT_EQ(QFileInfo(viewed).absolutePath(), pictureTempFolder());
    EXPECT_FALSE(QImage(viewed).isNull());
}

TEST_F(CardPictures, PrintsGetTheShownPicture)
{
    chosen = pictureFile(files, "diploma.png", 3000);
    button("evrakYukleBtn")->click();
    QList<QSizeF> pages;
    QList<QImage> pictures;
    // Stands in for the preview window: it lays the report out and collects the page size and
    // whatever Picture1 holds, once per print button.
    card->documents()->preview = [&](const reporting::Report& r) {
        const reporting::RenderedDocument doc = r.prepare();
        pages << doc.page.sizeMm();
        for (const auto& band : doc.pages.front().bands)
            for (const auto& item : band.items)
                if (item.name == u"Picture1"_qs)
                    pictures << item.picture;
    };
    button("dikeyYazdirBtn")->click();
    button("yatayYazdirBtn")->click();
    ASSERT_EQ(pages.size(), 2);
    EXPECT_LT(pages[0].width(), pages[0].height());
    EXPECT_GT(pages[1].width(), pages[1].height());
    ASSERT_EQ(pictures.size(), 2);
    EXPECT_EQ(pictures[0].size(), QSize(40, 30));
    // The PNG is lossless and the picture is neither scaled nor encoded again for the report, so
    // the colour can be compared exactly.
    EXPECT_EQ(QColor(pictures[1].pixel(5, 5)), QColor(Qt::darkGreen));
}

} // namespace

namespace {

TEST_F(CardPictures, TheDocumentsGridSharesTheListsHandlers)
{
    const int other = stored(person(u"Zeynep"_qs, u"Ak"_qs));
    card->prepare();
    ASSERT_TRUE(card->showPerson(pid));
    auto* grid = child<QTableWidget>("evrakGrid");
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Z, Qt::NoModifier, u"Z"_qs);
    // sendEvent() delivers the key before it returns, so the list can be checked on the next line.
    // The key goes to the documents grid, yet it is the personnel list that moves to Zeynep.
    QApplication::sendEvent(grid, &press);
    EXPECT_EQ(list().currentValue(u"pid"_qs).toInt(), other) << "a letter searches the personnel list";
    // The list's current row and the card's person stay the same: the person found is shown.
    EXPECT_EQ(card->row().pid(), other);
    emit grid->cellDoubleClicked(0, 0);
    EXPECT_EQ(card->row().pid(), other) << "a double click keeps the card on the list's person";
}

} // namespace
