#pragma once
#include "reporting/rendered_document.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QLabel;
class QScrollArea;
class QSpinBox;
class QToolButton;

namespace velmora::reporting {

// The preview window of a prepared report, titled with the template's title ("Tenbul Rapor
// Önizleme ..."): page navigation, zoom, print, export to PDF, text or CSV, close.
class ReportPreview : public QDialog {
    Q_OBJECT
public:
    explicit ReportPreview(RenderedDocument doc, QWidget* parent = nullptr);

    const RenderedDocument& document() const { return m_doc; }
    int currentPage() const { return m_page; }  // 0-based
    void showPage(int page);
    // Zoom as a factor of the page's real size (1.0 = 100 %).
    void setZoom(double factor);
    double zoom() const { return m_zoom; }
    // Shows the next page, after the current one, whose text holds `text`; says so when none does.
    bool findNext(const QString& text);

private:
    void exportAs(int kind);
    void refresh();
    void zoomChosen(int index);
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

    RenderedDocument m_doc;
    int m_page = 0;
    double m_zoom = 1.0;
    int m_fitMode = 0;  // 0 fixed zoom, 1 page width, 2 whole page
    QScrollArea* m_scroll = nullptr;
    QLabel* m_view = nullptr;
    QSpinBox* m_pageSpin = nullptr;
    QLabel* m_pageLabel = nullptr;
    QComboBox* m_zoomCombo = nullptr;
    QLineEdit* m_findEdit = nullptr;
};

} // namespace velmora::reporting
