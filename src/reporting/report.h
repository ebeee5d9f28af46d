#pragma once
#include "reporting/rendered_document.h"
#include "reporting/report_renderer.h"
#include "reporting/report_template.h"
#include "reporting/row_source.h"

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace velmora::reporting {

// One report of a window, as the window prints it: load the template once, and before each
// print bind the datasets, write memo texts, set variables, show or hide objects and size
// bands; then preview, print or export. Changes stay in the report until the next print
// overwrites them, as they did in the original's templates.
class Report {
public:
    explicit Report(ReportTemplate t);

    // The shipped template reports/templates/<window>/<name>.json. A template that cannot be
    // read is reported through the prompter and gives nullptr.
    static std::unique_ptr<Report> open(const QString& window, const QString& name);
    // Captions a shipped template takes from the program's settings when it is opened: object
    // What a memo of plain text prints instead of its own text `caption` (the allowance and item
    // names the working settings give every template); a null text keeps the template's own.
    // Asked for every such memo of a template opened with open(). Set once at start-up; empty: none.
    using TemplateCaptions = std::function<QString(const QString& caption)>;
    static void setTemplateCaptions(TemplateCaptions captions);
    // As open() from any file, without a message; the reason goes to `error`.
    static std::unique_ptr<Report> fromFile(const QString& path, QString* error = nullptr);

    const ReportTemplate& reportTemplate() const { return m_template; }
    ReportTemplate& reportTemplate() { return m_template; }
    QString title() const { return m_template.title; }
    void setTitle(const QString& title) { m_template.title = title; }

    // Named datasets, matched without regard to case. Binding a name again replaces it.
    void bindDataset(const QString& name, std::shared_ptr<const RowSource> rows);
    void unbindDataset(const QString& name);

    // The memo prints `text` exactly as given: brackets in a person's name, an address or
    // anything typed by a user are never read as expressions. False when there is no such memo.
    bool setMemoText(const QString& memo, const QString& text);
    // For texts written by the program itself that carry expressions, as a template would
    // ("[rapor2Query."gvto"-rapor2Query."Tesvik_Vergi_TO"]"). Never pass text that came from a
    // user or the database here: put such values in a variable and name the variable instead.
    // False (reason in `error`) when there is no such memo or the text does not parse.
    bool setMemoExpressionText(const QString& memo, const QString& text, QString* error = nullptr);
    // Variables are read by expressions by name ([Baslik]); values print as they are.
    void setVariable(const QString& name, const QVariant& value);
    // Shows or hides an object or a band by name. False when there is none.
    bool setVisible(const QString& name, bool visible);
    // Band height in millimetres. False when there is no such band.
    bool setBandHeight(const QString& band, double heightMm);
    // Object rectangle relative to its band, in millimetres. False when there is none.
    bool setObjectRect(const QString& object, const QRectF& rectMm);
    // Loads a picture object from an image file; false when the object or the image is missing.
    bool loadPicture(const QString& picture, const QString& file);
    bool setPicture(const QString& picture, const QImage& image);
    // The moment [DATE] and [TIME] print; the current time unless set.
    void setPrintTime(const QDateTime& when) { m_now = when; }

    // The period the report holds when it is not the working month (contentPeriodText): the
    // file its PDF or export proposes is named after it. Empty: the working month.
    void setFilePeriod(const QString& period) { m_period = period; }
    QString filePeriod() const { return m_period; }

    // Lays out and evaluates the report.
    RenderedDocument prepare() const;

    // Outputs. A file that cannot be written is reported through the prompter; false then.
    bool exportPdf(const QString& path) const;
    bool exportText(const QString& path) const;
    bool exportCsv(const QString& path) const;
    // The system's print dialog; false when cancelled.
    bool print(QWidget* parent = nullptr) const;
    // The preview window, modal, titled with the template's title.
    void showPreview(QWidget* parent = nullptr) const;

private:
    ReportObject* objectOfKind(const QString& name, ReportObject::Kind kind);

    ReportTemplate m_template;
    ReportData m_data;
    std::optional<QDateTime> m_now;
    QString m_period;
};

// Messages of the outputs, shown through the prompter.
QString templateErrorMessage(const QString& reason);
QString fileWriteErrorMessage(const QString& path, const QString& reason);

// Writes one of the outputs of a prepared document to a file, reporting a failure through the
// prompter; the preview's export uses the same.
enum class ExportKind { Pdf, Text, Csv };
bool exportDocument(const RenderedDocument& doc, ExportKind kind, const QString& path);

} // namespace velmora::reporting
