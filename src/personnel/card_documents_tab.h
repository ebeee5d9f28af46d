#pragma once
#include "common/row_store.h"

#include <QSqlDatabase>
#include <QWidget>
#include <functional>
#include <vector>

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace velmora {

class PhotoBox;
namespace reporting {
class Report;
}

// "Özlük Dosyası": the scanned documents of the card's person, a grid of their names with the
// name edit and the picture beside it, and the outputs of the shown picture.
class DocumentsTab : public QWidget {
    Q_OBJECT
public:
    DocumentsTab(QSqlDatabase db, QWidget* parent);

    // The card's person (empty code: none saved yet). The list is read again, also for the
    // same person shown again (unless a document is being typed).
    void setPerson(const QString& pkod);
    // Drops the shown person and any pending document (another company or year).
    void forget();

    // "Yeni", "Sakla", "Sil" (after its question), "Evrak Yükle".
    void newDocument();
    bool saveDocument();
    void deleteDocument();
    void loadDocumentFile();
    // "Dikey Önizle Yazdır" / "Yatay Önizle Yazdır".
    void printPreview(bool landscape);
    // "JPG Olarak Sakla", "Windows'tan Aç".
    void saveAsJpeg();
    void openWithWindows();

    bool isEditing() const { return m_editing; }
    int documentCount() const { return int(m_documents.size()); }
    const Row& current() const { return m_current; }

    // Dialogs, replaced by tests: the picture to load, the JPEG file name to save (empty:
    // cancelled), and the preview of a prepared print.
    std::function<QString()> choosePicture;
    std::function<QString()> chooseJpegName;
    std::function<void(const reporting::Report&)> preview;

signals:
    // The grid shares the card list's handlers: its title click, double click and typed keys.
    void titleClicked();
    void gridDoubleClicked();
    void keyTyped(const QString& text, bool* used);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void reload(qint64 selectKid);
    void showRow(int index);
    void rowChosen();
    QImage shownPicture() const;

    QSqlDatabase m_db;
    QString m_pkod;
    std::vector<Row> m_documents;
    Row m_current;          // the shown document, with any pending changes
    bool m_editing = false; // the shown document holds unsaved changes or is new
    QTableWidget* m_grid = nullptr;
    QLineEdit* m_name = nullptr;
    PhotoBox* m_picture = nullptr;
};

} // namespace velmora
