/*
 * Keeps a template together with the data bound to it and turns the two into a finished document
 * whenever an output is asked for. Callers first bind datasets, set variables and alter objects,
 * which only changes stored state. Each output then starts from prepare(), which lays the report
 * out afresh, so it shows what was set up to that moment. File outputs share exportDocument with
 * the preview, which tells the user of a failure, while printing and the preview receive the
 * document itself.
 */
#include "reporting/report.h"

#include "common/prompter.h"
#include "reporting/page_painter.h"
#include "reporting/report_preview.h"
#include "reporting/text_export.h"

#include <QDir>

namespace velmora::reporting {

QString templateErrorMessage(const QString& reason)
{
    return QStringLiteral("Rapor şablonu okunamadı!\n\r%1").arg(reason);
}

// The two-argument arg fills both places in one pass, so a "%2" inside a path is not taken for the
// place of the reason.
QString fileWriteErrorMessage(const QString& path, const QString& reason)
{
    return QStringLiteral("%1 dosyası yazılamadı!\n\r%2").arg(path, reason);
}

bool exportDocument(const RenderedDocument& doc, ExportKind kind, const QString& path)
{
    QString why;
    bool ok = false;
    switch (kind) {
    case ExportKind::Pdf: ok = writePdf(doc, path, &why); break;
    case ExportKind::Text: ok = writeUtf8File(path, toPlainText(doc), false, &why); break;
    case ExportKind::Csv: ok = writeUtf8File(path, toCsv(doc), true, &why); break;
    }
    // The writer's message names the file, the reason and that the old file was kept.
    if (!ok)
        prompter().error(why.contains(QDir::toNativeSeparators(path)) ? why : fileWriteErrorMessage(path, why));
    return ok;
}

Report::Report(ReportTemplate t) : m_template(std::move(t)) {}

namespace {
// A local static is built on first use, so the captions can be set or read by start-up code
// whatever the order of initialisation.
Report::TemplateCaptions& templateCaptions()
{
    static Report::TemplateCaptions c;
    return c;
}
} // namespace

void Report::setTemplateCaptions(TemplateCaptions captions) { templateCaptions() = std::move(captions); }

std::unique_ptr<Report> Report::open(const QString& window, const QString& name)
{
    QString why;
    auto r = fromFile(templatePath(window, name), &why);
    if (!r) {
        prompter().error(templateErrorMessage(why));
        return r;
    }
    // An empty function skips the loop. Memos with expressions are not asked about. A null answer
    // leaves the text alone, while an empty but non-null one blanks the memo.
    if (templateCaptions())
        for (Band& band : r->reportTemplate().bands)
            for (ReportObject& o : band.objects)
                if (o.kind == ReportObject::Kind::Memo && !o.text.source().isEmpty() && o.text.isLiteral())
                    if (const QString caption = templateCaptions()(o.text.source()); !caption.isNull())
                        o.text = MemoText::literal(caption);
    return r;
}

std::unique_ptr<Report> Report::fromFile(const QString& path, QString* error)
{
    auto t = loadTemplateFile(path, error);
    if (!t)
        return nullptr;
    return std::make_unique<Report>(std::move(*t));
}

void Report::bindDataset(const QString& name, std::shared_ptr<const RowSource> rows)
{
    // Stored in lower case because the renderer looks datasets up that way. The shared pointer
    // keeps the rows alive while they are bound.
    m_data.datasets.insert(name.toLower(), std::move(rows));
}

void Report::unbindDataset(const QString& name)
{
    m_data.datasets.remove(name.toLower());
}

ReportObject* Report::objectOfKind(const QString& name, ReportObject::Kind kind)
{
    ReportObject* o = m_template.object(name);
    return o && o->kind == kind ? o : nullptr;
}

bool Report::setMemoText(const QString& memo, const QString& text)
{
    ReportObject* o = objectOfKind(memo, ReportObject::Kind::Memo);
    if (!o)
        return false;
    o->text = MemoText::literal(text);
    return true;
}

bool Report::setMemoExpressionText(const QString& memo, const QString& text, QString* error)
{
    ReportObject* o = objectOfKind(memo, ReportObject::Kind::Memo);
    if (!o) {
        if (error)
            *error = QStringLiteral("'%1' adlı not yok").arg(memo);
        return false;
    }
    // Compiled before the memo is touched, so a text that does not parse leaves the old one in
    // place.
    auto compiled = MemoText::compile(text, error);
    if (!compiled)
        return false;
    o->text = std::move(*compiled);
    return true;
}

void Report::setVariable(const QString& name, const QVariant& value)
{
    // Variables are keyed in upper case, unlike datasets; the renderer finds them by exact key.
    m_data.variables.insert(name.toUpper(), Value::fromVariant(value));
}

bool Report::setVisible(const QString& name, bool visible)
{
    // Objects are tried before bands, so when both bear the name only the object changes.
    if (ReportObject* o = m_template.object(name)) {
        o->visible = visible;
        return true;
    }
    if (Band* b = m_template.band(name)) {
        b->visible = visible;
        return true;
    }
    return false;
}

bool Report::setBandHeight(const QString& band, double heightMm)
{
    Band* b = m_template.band(band);
    if (!b || heightMm < 0)
        return false;
    b->height = heightMm;
    return true;
}

bool Report::setObjectRect(const QString& object, const QRectF& rectMm)
{
    ReportObject* o = m_template.object(object);
    if (!o)
        return false;
    o->rect = rectMm;
    return true;
}

bool Report::loadPicture(const QString& picture, const QString& file)
{
    QImage image(file);
    // An unreadable file is refused here, so the object keeps the picture it had.
    if (image.isNull())
        return false;
    return setPicture(picture, image);
}

bool Report::setPicture(const QString& picture, const QImage& image)
{
    ReportObject* o = objectOfKind(picture, ReportObject::Kind::Picture);
    if (!o)
        return false;
    o->picture = image;
    return true;
}

RenderedDocument Report::prepare() const
{
    // The print time goes into a copy, so the report stays unchanged and, with no time set, each
    // call reads the clock anew. One moment then serves the whole document.
    ReportData data = m_data;
    data.now = m_now.value_or(QDateTime::currentDateTime());
    RenderedDocument doc = renderReport(m_template, data);
    doc.period = m_period;
    return doc;
}

bool Report::exportPdf(const QString& path) const
{
    return exportDocument(prepare(), ExportKind::Pdf, path);
}

bool Report::exportText(const QString& path) const
{
    return exportDocument(prepare(), ExportKind::Text, path);
}

bool Report::exportCsv(const QString& path) const
{
    return exportDocument(prepare(), ExportKind::Csv, path);
}

bool Report::print(QWidget* parent) const
{
    return printWithDialog(prepare(), parent);
}

void Report::showPreview(QWidget* parent) const
{
    ReportPreview preview(prepare(), parent);
    preview.exec();
}

} // namespace velmora::reporting
