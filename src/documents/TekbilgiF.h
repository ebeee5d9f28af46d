#pragma once
#include "documents/sgk_forms.h"
#include "reporting/report.h"

#include <QDate>
#include <QWidget>
#include <functional>
#include <memory>

class QPushButton;
class QTableWidget;

namespace velmora::documents {

// The extra-information window `ekbilgiF`: the card lays out its grid for an SGK form and
// hands it the form's template with the employer block written; "Hazırla" copies the grid
// into the template, shows the preview and hides the window.
class TekbilgiF : public QWidget {
    Q_OBJECT
public:
    explicit TekbilgiF(QWidget* parent = nullptr);

    // Shows the grid for `kind` on top of the other windows; `report` is the form's template.
    void present(const FormGrid& grid, ExtraKind kind, std::unique_ptr<reporting::Report> report,
                 const QDate& documentDate);
    // Rows 2 to 24 of a Form 2 grid from `EkBilgi.ini`.
    void Form2Yukle();

    void saglikBClick(); // "Hazırla"
    void kapatBClick();  // "Kapat"

    ExtraKind kind() const { return m_kind; }
    // The grid as the user left it.
    FormGrid currentGrid() const;
    QTableWidget* grid() const { return m_table; }
    // The preview, replaced by tests.
    std::function<void(const reporting::Report&)> preview;

protected:
    void hideEvent(QHideEvent* e) override;

private:
    void show(const FormGrid& grid);
    void setStayOnTop(bool on);

    QTableWidget* m_table = nullptr;
    ExtraKind m_kind = ExtraKind::None;
    std::unique_ptr<reporting::Report> m_report;
    QDate m_documentDate;
};

} // namespace velmora::documents
