/*
 * Keeps the scanned documents of one person: a list of names, the picture of the chosen one, and
 * the actions to add, save, delete, print and export. m_documents mirrors the grid row for row,
 * and m_current is a copy of the shown record that takes the typed name and the loaded picture
 * until saveDocument stores it. m_editing says that this copy holds unsaved work. Selecting a row,
 * rereading the list or changing the person goes through showRow, which replaces the copy and ends
 * editing. Printing and export work on the copy, so they also serve a picture not yet saved.
 */
#include "personnel/card_documents_tab.h"

#include "common/checked_entry.h"
#include "common/enter_moves.h"
#include "common/export_open.h"
#include "common/prompter.h"
#include "common/widget_helpers.h"
#include "personnel/card_photo.h"
#include "personnel/children.h"
#include "personnel/documents.h"
#include "personnel/pictures.h"
#include "reporting/report.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace velmora {

namespace {
const char* kMsgSil = "Bu kayıt silinecek.\n\rDevam edilsinmi?";
const QString kName = QStringLiteral("evrak_adi");
const QString kFile = QStringLiteral("dosya");
const QString kKid = QStringLiteral("kid");

// Every picture type the image readers know.
QString pictureFilter()
{
    // Gives a filter such as "Resim Dosyaları (*.png *.jpg)", built from the formats the running
    // program can read, so it grows with the installed image plugins.
    QStringList patterns;
    for (const QByteArray& f : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(f);
    return QStringLiteral("Resim Dosyaları (") + patterns.join(u' ') + u')';
}
} // namespace

DocumentsTab::DocumentsTab(QSqlDatabase db, QWidget* parent) : QWidget(parent), m_db(std::move(db))
{
    setObjectName(QStringLiteral("ozlukDosyasiSekmesi"));
    // The file choice, the JPEG name and the preview are function members with these defaults, so
    // they can be replaced without touching the actions. The actions test them before the call.
    choosePicture = [this] {
        return QFileDialog::getOpenFileName(this, QStringLiteral("Velmora"), QString(), pictureFilter());
    };
    // Person and document are read when the name is asked for, not when the tab is built, so the
    // proposal fits the document shown at that moment.
    chooseJpegName = [this] {
        // Named after the person and the document, with the company.
        const QString what = QStringLiteral("Evrak ") + m_pkod + u' ' + m_current.value(kName).toString();
        return prompter()
            .saveFileName(proposedFileName(what, QStringLiteral(".jpg")), QStringLiteral("JPEG Resim Dosyası (*.jpg)"),
                          QStringLiteral("Velmora - JPG'e Aktarma"))
            .value_or(QString());
    };
    preview = [this](const reporting::Report& r) { r.showPreview(this); };

    auto* outer = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    m_grid = new QTableWidget(0, 1, this);
    m_grid->setObjectName(QStringLiteral("evrakGrid"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Evrak Adı")});
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    enterMovesInGrid(m_grid);
    left->addWidget(m_grid, 1);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(QStringLiteral("Evrak Adı"), this));
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("evrakAdiEdit"));
    // The name's field holds 30 characters: a longer name is refused by the caption, never cut.
    markTextEntry(m_name, QStringLiteral("Evrak Adı"), 30);
    enterMovesOn(m_name);
    nameRow->addWidget(m_name, 1);
    left->addLayout(nameRow);

    auto* buttons = new QGridLayout;
    const auto add = [&](const char* caption, const char* name, int r, int c, auto slot) {
        auto* b = namedButton(QString::fromUtf8(caption), QString::fromLatin1(name), this);
        connect(b, &QPushButton::clicked, this, slot);
        buttons->addWidget(b, r, c);
    };
    add("Yeni", "evrakYeniBtn", 0, 0, [this] { newDocument(); });
    add("Sakla", "evrakSaklaBtn", 0, 1, [this] { saveDocument(); });
    // The question is asked here and not in deleteDocument, which deletes at once when called
    // directly. A document never saved has no key, so there is nothing to ask.
    add("Sil", "evrakSilBtn", 0, 2, [this] {
        if (m_current.integer(kKid) > 0 && prompter().yesNoCancel(QString::fromUtf8(kMsgSil)) == Answer::Yes)
            deleteDocument();
    });
    add("Evrak Yükle", "evrakYukleBtn", 0, 3, [this] { loadDocumentFile(); });
    add("Dikey Önizle Yazdır", "dikeyYazdirBtn", 1, 0, [this] { printPreview(false); });
    add("Yatay Önizle Yazdır", "yatayYazdirBtn", 1, 1, [this] { printPreview(true); });
    add("JPG Olarak Sakla", "jpgSaklaBtn", 1, 2, [this] { saveAsJpeg(); });
    add("Windows'tan Aç", "windowsAcBtn", 1, 3, [this] { openWithWindows(); });
    left->addLayout(buttons);
    outer->addLayout(left, 1);

    m_picture = new PhotoBox(QStringLiteral("evrakResim"), this, {200, 240});
    outer->addWidget(m_picture, 2);
    connect(m_picture, &PhotoBox::loadRequested, this, &DocumentsTab::loadDocumentFile);
    // Each change of selection by the user shows that row. Code that changes the selection itself
    // blocks the grid's signals to keep this from running.
    connect(m_grid, &QTableWidget::itemSelectionChanged, this, &DocumentsTab::rowChosen);
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this, &DocumentsTab::titleClicked);
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, &DocumentsTab::gridDoubleClicked);
    m_grid->installEventFilter(this);
    // textEdited comes only from the user's typing, not from setText; with textChanged, merely
    // showing a row would mark it as edited.
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_current.set(kName, text);
        m_editing = true;
    });
}

// Offers keys typed on the grid to whoever listens to keyTyped. The listener sets the flag when it
// has used the key, and the grid then does not get it; otherwise the key goes on as usual.
bool DocumentsTab::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        bool used = false;
        // Combinations with Ctrl or Alt stay with the grid. Shift is let through, as capital
        // letters need it.
        if (!(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            emit keyTyped(key->text(), &used);
        if (used)
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

void DocumentsTab::setPerson(const QString& pkod)
{
    // The same person shown again: a document being typed stays; otherwise the list is read
    // again (what another copy added or deleted since), the shown document kept chosen.
    if (pkod == m_pkod && !m_pkod.isEmpty()) {
        if (!m_editing)
            reload(m_current.integer(kKid));
        return;
    }
    // Another person: what was typed for the one before and not saved is dropped.
    m_pkod = pkod;
    m_editing = false;
    reload(0);
}

// Leaves the tab without a person: the empty code makes reload show an empty list, and new, save
// and load refuse until setPerson is called again.
void DocumentsTab::forget()
{
    m_pkod.clear();
    m_editing = false;
    reload(0);
}

// Rereads the person's documents and shows the one whose key is selectKid. Unsaved changes are
// lost, as showRow ends editing, so a caller that must keep them has to check m_editing first.
void DocumentsTab::reload(qint64 selectKid)
{
    m_documents = m_pkod.isEmpty() ? std::vector<Row>{} : DocumentStore(m_db).documentsOf(m_pkod);
    // Without the block, selectRow would fire rowChosen while the list is being rebuilt; showRow
    // is called once at the end instead.
    const QSignalBlocker block(m_grid);
    m_grid->setRowCount(int(m_documents.size()));
    // Starts at the first row, the fallback when the key is not found. With keys 11, 12 and 13,
    // selectKid 12 gives row 1, 0 gives row 0, and an empty list gives -1.
    int at = m_documents.empty() ? -1 : 0;
    for (int r = 0; r < int(m_documents.size()); ++r) {
        auto* item = new QTableWidgetItem(m_documents[r].text(kName));
        // Banded rows, as every list of the card.
        item->setBackground(r % 2 == 0 ? QColor(255, 255, 192) : QColor(Qt::white));
        m_grid->setItem(r, 0, item);
        if (m_documents[r].integer(kKid) == selectKid)
            at = r;
    }
    if (at >= 0)
        m_grid->selectRow(at);
    showRow(at);
}

// An index outside the list, such as -1, shows an empty record: no name, no picture and no key.
void DocumentsTab::showRow(int index)
{
    m_current = index >= 0 && index < int(m_documents.size()) ? m_documents[index] : Row{};
    m_editing = false;
    m_name->setText(m_current.text(kName));
    m_picture->showPicture(m_current.value(kFile).toByteArray());
}

void DocumentsTab::rowChosen()
{
    const auto rows = m_grid->selectionModel()->selectedRows();
    showRow(rows.isEmpty() ? -1 : rows.first().row());
}

// Opens a blank record for typing. It is not in the grid or the database until saveDocument stores
// it.
void DocumentsTab::newDocument()
{
    if (m_pkod.isEmpty()) {
        prompter().info(QString::fromUtf8(kMsgPersonelOnceKayit));
        return;
    }
    {
        // Keeps rowChosen from answering the cleared selection; the blank record is set up below.
        const QSignalBlocker block(m_grid);
        m_grid->clearSelection();
    }
    m_current = Row{};
    m_editing = true;
    m_name->clear();
    m_picture->showPicture({});
    m_name->setFocus();
}

// Returns false when nothing was stored: no person, nothing edited, or a name the box does not
// accept. In the last case the typed work stays as it is.
bool DocumentsTab::saveDocument()
{
    if (m_pkod.isEmpty() || !m_editing || !checkedEntriesReadable({m_name}))
        return false;
    m_current.set(kName, m_name->text());
    const qint64 kid = DocumentStore(m_db).save(m_current, m_pkod);
    m_editing = false;
    // save gives back the key of the stored record, so a new document is also the chosen one after
    // the reread.
    reload(kid);
    return true;
}

// Works by the key of the shown record; a blank or unsaved one is left alone. The first remaining
// document is shown afterwards.
void DocumentsTab::deleteDocument()
{
    const qint64 kid = m_current.integer(kKid);
    if (kid <= 0)
        return;
    DocumentStore(m_db).remove(kid);
    reload(0);
}

void DocumentsTab::loadDocumentFile()
{
    if (m_pkod.isEmpty()) {
        prompter().info(QString::fromUtf8(kMsgPersonelOnceKayit));
        return;
    }
    // A row not yet in edit: a new one when the shown row has no key, else the shown one;
    // a new row being typed keeps being that row.
    if (!m_editing && m_current.integer(kKid) < 1)
        newDocument();
    // If the choice is cancelled, a blank record opened just above stays open for typing.
    const QString path = choosePicture ? choosePicture() : QString();
    if (path.isEmpty())
        return;
    QString refusal;
    const auto bytes = readPictureFile(path, 0, &refusal);
    // A refused file leaves the record and the shown picture as they were.
    if (!bytes) {
        prompter().warning(refusal);
        return;
    }
    // The bytes go only into the copy; the database gets them when the user saves.
    m_current.set(kFile, *bytes);
    m_editing = true;
    m_picture->showPicture(*bytes);
}

// Decodes the picture of the shown record anew at each call. The actions below take a null image
// to mean that there is nothing to print or export.
QImage DocumentsTab::shownPicture() const
{
    return handOverImage(m_current.value(kFile).toByteArray());
}

void DocumentsTab::printPreview(bool landscape)
{
    const QImage picture = shownPicture();
    if (picture.isNull()) {
        prompter().info(QString::fromUtf8(picmsg::NoPicture));
        return;
    }
    // Nothing is shown when no report could be made or no preview function is set.
    if (auto report = documentReport(landscape, picture); report && preview)
        preview(*report);
}

void DocumentsTab::saveAsJpeg()
{
    const QImage picture = shownPicture();
    if (picture.isNull()) {
        prompter().info(QString::fromUtf8(picmsg::NoPicture));
        return;
    }
    const QString chosen = chooseJpegName ? chooseJpegName() : QString();
    if (chosen.isEmpty())
        return;
    // The name is settled before the test for an existing file, so the question is about the very
    // file that will be written.
    const QString path = jpgFileName(chosen);
    if (QFileInfo::exists(path) && prompter().yesNo(QString::fromUtf8(picmsg::FileExists)) != Answer::Yes)
        return;
    QString error;
    if (!writeJpeg(picture, path, &error)) {
        prompter().error(QString::fromUtf8(picmsg::WriteFailed).arg(path, error));
        return;
    }
    if (prompter().yesNo(QString::fromUtf8(picmsg::OpenFile)) == Answer::Yes)
        openOrSayWhere(path);
}

void DocumentsTab::openWithWindows()
{
    const QImage picture = shownPicture();
    if (picture.isNull()) {
        prompter().info(QString::fromUtf8(picmsg::NoPicture));
        return;
    }
    // Never in the program folder: the run's own folder, removed at close.
    const QString folder = pictureTempFolder();
    // The name is fixed, so every document opened this way goes to the same path in that folder.
    const QString path = QDir(folder).filePath(QStringLiteral("RaporR.jpg"));
    QString error;
    // The empty folder is tested first: a path built on it would be relative and the picture would
    // land in the current directory.
    if (folder.isEmpty() || !writeJpeg(picture, path, &error)) {
        prompter().error(QString::fromUtf8(picmsg::WriteFailed).arg(path, error));
        return;
    }
    openOrSayWhere(path);
}

} // namespace velmora
