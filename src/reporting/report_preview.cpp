/*
 * Shows a prepared document one page at a time as an image, and offers search, printing and export
 * of that same document. Buttons, keys, the page box and the search end in showPage, the zoom
 * choices in setZoom or a fit mode, and both ways lead to refresh. That step draws the view again
 * from the current page, zoom and fit mode, so a change to one of these shows only after it has
 * run.
 */
#include "reporting/report_preview.h"

#include "common/export_open.h"
#include "common/paths.h"
#include "common/prompter.h"
#include "reporting/page_painter.h"
#include "reporting/report.h"

#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace velmora::reporting {

namespace {
// Zoom 1.0 maps to this resolution: a sheet 210 mm wide takes 210 / 25.4 * 96, about 794 pixels.
constexpr double kScreenDpi = 96.0;

QToolButton* button(QWidget* parent, const char* name, const QString& text)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(text);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}
} // namespace

ReportPreview::ReportPreview(RenderedDocument doc, QWidget* parent) : QDialog(parent), m_doc(std::move(doc))
{
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowTitle(m_doc.title);
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    resize(1000, 760);

    auto* bar = new QHBoxLayout;
    auto* first = button(this, "firstPageButton", QStringLiteral("|<"));
    auto* previous = button(this, "previousPageButton", QStringLiteral("<"));
    m_pageSpin = new QSpinBox(this);
    m_pageSpin->setObjectName(QStringLiteral("pageSpin"));
    m_pageSpin->setRange(1, std::max(1, int(m_doc.pages.size())));
    m_pageLabel = new QLabel(this);
    m_pageLabel->setObjectName(QStringLiteral("pageLabel"));
    auto* next = button(this, "nextPageButton", QStringLiteral(">"));
    auto* last = button(this, "lastPageButton", QStringLiteral(">|"));
    m_zoomCombo = new QComboBox(this);
    m_zoomCombo->setObjectName(QStringLiteral("zoomCombo"));
    for (int z : {50, 75, 100, 150, 200})
        m_zoomCombo->addItem(QStringLiteral("%%1").arg(z), z / 100.0);
    // Negative data mark the two fit modes, since a real zoom factor is positive; zoomChosen tells
    // them apart.
    m_zoomCombo->addItem(QStringLiteral("Sayfa Genişliği"), -1.0);
    m_zoomCombo->addItem(QStringLiteral("Tüm Sayfa"), -2.0);
    // Index 2 is 100 %, matching the initial m_zoom. It is chosen before the signal is connected,
    // so refresh does not run while the view is still missing.
    m_zoomCombo->setCurrentIndex(2);
    auto* print = button(this, "printButton", QStringLiteral("Yazdır"));
    auto* exportButton = button(this, "exportButton", QStringLiteral("Dışa Aktar"));
    auto* menu = new QMenu(exportButton);
    menu->setObjectName(QStringLiteral("exportMenu"));
    menu->addAction(QStringLiteral("PDF Dosyası"), this, [this] { exportAs(int(ExportKind::Pdf)); });
    menu->addAction(QStringLiteral("Metin Dosyası"), this, [this] { exportAs(int(ExportKind::Text)); });
    menu->addAction(QStringLiteral("CSV Dosyası"), this, [this] { exportAs(int(ExportKind::Csv)); });
    exportButton->setMenu(menu);
    exportButton->setPopupMode(QToolButton::InstantPopup);
    m_findEdit = new QLineEdit(this);
    m_findEdit->setObjectName(QStringLiteral("findEdit"));
    m_findEdit->setPlaceholderText(QStringLiteral("Aranacak metin"));
    m_findEdit->setMaximumWidth(180);
    auto* find = button(this, "findButton", QStringLiteral("Bul"));
    auto* close = button(this, "closeButton", QStringLiteral("Kapat"));

    for (QWidget* w : std::initializer_list<QWidget*>{first, previous, m_pageSpin, m_pageLabel, next, last, m_zoomCombo,
                                                      print, exportButton, m_findEdit, find})
        bar->addWidget(w);
    bar->addStretch();
    bar->addWidget(close);

    m_view = new QLabel;
    m_view->setObjectName(QStringLiteral("pageView"));
    m_view->setAlignment(Qt::AlignCenter);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("pageScroll"));
    m_scroll->setAlignment(Qt::AlignCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);
    // The scroll area takes ownership of the label, which was created without a parent.
    m_scroll->setWidget(m_view);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_scroll, 1);

    connect(first, &QToolButton::clicked, this, [this] { showPage(0); });
    connect(previous, &QToolButton::clicked, this, [this] { showPage(m_page - 1); });
    connect(next, &QToolButton::clicked, this, [this] { showPage(m_page + 1); });
    connect(last, &QToolButton::clicked, this, [this] { showPage(int(m_doc.pages.size()) - 1); });
    connect(m_pageSpin, &QSpinBox::valueChanged, this, [this](int v) { showPage(v - 1); });
    connect(m_zoomCombo, &QComboBox::currentIndexChanged, this, &ReportPreview::zoomChosen);
    connect(print, &QToolButton::clicked, this, [this] { printWithDialog(m_doc, this); });
    connect(find, &QToolButton::clicked, this, [this] { findNext(m_findEdit->text()); });
    connect(m_findEdit, &QLineEdit::returnPressed, this, [this] { findNext(m_findEdit->text()); });
    connect(close, &QToolButton::clicked, this, &QDialog::accept);
    refresh();
}

void ReportPreview::showPage(int page)
{
    // The clamp lets callers pass m_page - 1 or m_page + 1 at either end; a document without pages
    // gives 0.
    page = std::clamp(page, 0, std::max(0, int(m_doc.pages.size()) - 1));
    if (page == m_page && m_view->pixmap().isNull() == false)
        return;
    m_page = page;
    refresh();
}

void ReportPreview::setZoom(double factor)
{
    m_fitMode = 0;
    m_zoom = std::clamp(factor, 0.1, 5.0);
    refresh();
}

void ReportPreview::zoomChosen(int index)
{
    const double v = m_zoomCombo->itemData(index).toDouble();
    if (v > 0) {
        setZoom(v);
        return;
    }
    // The data are -1.0 for the page width and -2.0 for the whole page, so -1.5 separates them
    // without comparing doubles for equality.
    m_fitMode = v < -1.5 ? 2 : 1;
    refresh();
}

void ReportPreview::refresh()
{
    const QSizeF mm = m_doc.page.sizeMm();
    if (m_fitMode != 0) {
        // Leaves 24 pixels free in each direction. A viewport 818 pixels wide has room for 794,
        // which gives a 210 mm sheet a width factor of about 1.0. The whole-page mode takes the
        // smaller of the two factors, so that neither side overflows.
        const QSize room = m_scroll->viewport()->size() - QSize(24, 24);
        const double byWidth = room.width() / (mm.width() / 25.4 * kScreenDpi);
        const double byHeight = room.height() / (mm.height() / 25.4 * kScreenDpi);
        m_zoom = std::clamp(m_fitMode == 1 ? byWidth : std::min(byWidth, byHeight), 0.1, 5.0);
    }
    const double ratio = devicePixelRatioF();
    // With a device ratio of 2 and zoom 1.0 the page is drawn at 192 dpi; the ratio set on the
    // image then shows it at its 96 dpi size, only sharper.
    QImage img = renderPageImage(m_doc, m_page, kScreenDpi * m_zoom * ratio);
    img.setDevicePixelRatio(ratio);
    m_view->setPixmap(QPixmap::fromImage(img));
    // The image size counts device pixels, hence the division. The label is sized by hand because
    // the scroll area does not resize its widget by default.
    m_view->resize(img.size() / ratio);
    // Keeps setValue from calling showPage through valueChanged while the view is being refreshed.
    const QSignalBlocker block(m_pageSpin);
    m_pageSpin->setValue(m_page + 1);
    m_pageLabel->setText(QStringLiteral("/ %1").arg(m_doc.pages.size()));
}

bool ReportPreview::findNext(const QString& text)
{
    if (text.trimmed().isEmpty())
        return false;
    // The search starts after the current page and wraps, so the current page comes last: from the
    // second of three pages the order is 3, 1, 2.
    const int page = m_doc.findPage(text, m_page + 1);
    if (page < 0) {
        prompter().info(QStringLiteral("Aranan metin bulunamadı!"));
        return false;
    }
    showPage(page);
    return true;
}

// The kind is an ExportKind value and also the index into the three tables below, so their order
// must follow the enum.
void ReportPreview::exportAs(int kind)
{
    static const char* filters[] = {"PDF (*.pdf)", "Metin (*.txt)", "CSV (*.csv)"};
    static const char* suffixes[] = {".pdf", ".txt", ".csv"};
    // The report's own name from its title, with the company and the month.
    const QString path = prompter()
                             .saveFileName(documentFileName(m_doc, QLatin1String(suffixes[kind])), QLatin1String(filters[kind]),
                                           QStringLiteral("Dışa Aktar"))
                             .value_or(QString());
    if (path.isEmpty())
        return;
    QString target = path;
    // The case of the ending does not matter: "Rapor.PDF" stays as it is, while "Rapor.txt" chosen
    // for a PDF becomes "Rapor.txt.pdf".
    if (!target.endsWith(QLatin1String(suffixes[kind]), Qt::CaseInsensitive))
        target += QLatin1String(suffixes[kind]);
    static const char* names[] = {"PDF dosyası", "Metin dosyası", "CSV dosyası"};
    // The folder is remembered only after the file was written; exportDocument has already
    // reported a failure.
    if (exportDocument(m_doc, ExportKind(kind), target))
        rememberExportFolder(target, QString::fromUtf8(names[kind]));
}

void ReportPreview::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_PageDown: showPage(m_page + 1); return;
    case Qt::Key_PageUp: showPage(m_page - 1); return;
    case Qt::Key_Home:
        if (e->modifiers() & Qt::ControlModifier) {
            showPage(0);
            return;
        }
        break;
    case Qt::Key_End:
        if (e->modifiers() & Qt::ControlModifier) {
            showPage(int(m_doc.pages.size()) - 1);
            return;
        }
        break;
    default: break;
    }
    // Keys not handled above, plain Home and End among them, go on to the dialog, which closes on
    // Escape.
    QDialog::keyPressEvent(e);
}

void ReportPreview::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    if (m_fitMode != 0)
        refresh();
}

} // namespace velmora::reporting
