/*
 * Draws finished report pages into an image, a PDF file or a printer. renderPageImage, writePdf
 * and printDocument each set up their device and then call paintPage, which scales a page onto the
 * target rectangle it is given, so one set of drawing code serves them all. printWithDialog picks
 * between a printer and a PDF file. memoTextHeight measures with the same fonts, padding and
 * wrapping that drawItem uses, so a change to one of these affects both measuring and painting.
 */
#include "reporting/page_painter.h"

#include "common/export_open.h"
#include "common/file_io.h"
#include "common/prompter.h"
#include "reporting/report.h"

#include <QFile>
#include <QFontMetricsF>
#include <QPainter>
#include <QBuffer>
#include <QPdfWriter>
#include <QDir>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <cmath>

namespace velmora::reporting {

namespace {

// Drawing works in hundredths of a millimetre, so that font sizes stay exact when they
// become whole pixel sizes.
constexpr double kUnits = 100.0;
// Room between a memo's frame and its text.
constexpr double kPadX = 0.6, kPadY = 0.2;

QRectF toUnits(const QRectF& mm)
{
    return QRectF(mm.x() * kUnits, mm.y() * kUnits, mm.width() * kUnits, mm.height() * kUnits);
}

class FontCache {
public:
    // The returned reference holds only until the next call, because adding a font can move the
    // vector's contents.
    const QFont& get(const FontSpec& spec)
    {
        for (const auto& [s, f] : m_fonts)
            if (s == spec)
                return f;
        QFont f(spec.family);
        // A 10 point font becomes 10 * 25.4 / 72 * 100 = 353 units, or 3.53 mm. A pixel size
        // follows the painter's scale, whereas a point size would also depend on the device's
        // resolution. Qt needs a pixel size above zero, hence the lower bound.
        f.setPixelSize(std::max(1, int(std::lround(spec.size * 25.4 / 72.0 * kUnits))));
        f.setBold(spec.bold);
        f.setItalic(spec.italic);
        f.setUnderline(spec.underline);
        // Hinting fits glyphs to the device's pixels, which could change text widths, and with
        // them the line breaks, from one device to another.
        f.setHintingPreference(QFont::PreferNoHinting);
        m_fonts.emplace_back(spec, f);
        return m_fonts.back().second;
    }

private:
    std::vector<std::pair<FontSpec, QFont>> m_fonts;
};

void drawFrame(QPainter& p, const QRectF& r, const Frame& f, const QColor& color)
{
    if (!f.any())
        return;
    QPen pen(color.isValid() ? color : QColor(Qt::black));
    // At least one unit, 0.01 mm, because Qt draws a pen of width 0 one pixel wide whatever the
    // scale.
    pen.setWidthF(std::max(1.0, f.width * kUnits));
    // Square caps reach half a pen width past the ends, so two sides that meet fill their corner.
    pen.setCapStyle(Qt::SquareCap);
    p.setPen(pen);
    if (f.left)
        p.drawLine(r.topLeft(), r.bottomLeft());
    if (f.top)
        p.drawLine(r.topLeft(), r.topRight());
    if (f.right)
        p.drawLine(r.topRight(), r.bottomRight());
    if (f.bottom)
        p.drawLine(r.bottomLeft(), r.bottomRight());
}

QRectF textRect(const QRectF& units) { return units.adjusted(kPadX * kUnits, kPadY * kUnits, -kPadX * kUnits, -kPadY * kUnits); }

int textFlags(const RenderedItem& it) { return int(it.align) | (it.wordWrap ? Qt::TextWordWrap : 0); }

void drawItem(QPainter& p, const RenderedItem& it, FontCache& fonts)
{
    const QRectF r = toUnits(it.rect);
    switch (it.kind) {
    case ReportObject::Kind::Memo: {
        if (it.fill.isValid())
            p.fillRect(r, it.fill);
        if (!it.text.isEmpty()) {
            p.setFont(fonts.get(it.font));
            p.setPen(it.color);
            p.drawText(textRect(r), textFlags(it), it.text);
        }
        // The frame comes last so that the fill cannot cover the inner half of its lines.
        drawFrame(p, r, it.frame, Qt::black);
        break;
    }
    case ReportObject::Kind::Picture: {
        if (!it.picture.isNull()) {
            QRectF place = r;
            if (it.keepAspect) {
                // Fits the picture inside the rectangle and centres it: 200 x 100 pixels in 3000 x
                // 3000 units become 3000 x 1500, placed 750 units down. Without keepAspect the
                // picture is stretched to the full rectangle.
                const QSizeF s = QSizeF(it.picture.size()).scaled(r.size(), Qt::KeepAspectRatio);
                place = QRectF(r.topLeft() + QPointF((r.width() - s.width()) / 2, (r.height() - s.height()) / 2), s);
            }
            p.drawImage(place, it.picture);
        }
        drawFrame(p, r, it.frame, Qt::black);
        break;
    }
    case ReportObject::Kind::Line: {
        QPen pen(it.color);
        pen.setWidthF(std::max(1.0, it.lineWidth * kUnits));
        p.setPen(pen);
        // The rectangle's diagonal is the line, so a height of zero gives a horizontal line and a
        // width of zero a vertical one.
        p.drawLine(r.topLeft(), r.bottomRight());
        break;
    }
    }
}

} // namespace

// The height is in millimetres and includes the padding above and below the text; an empty text
// gives 0 without padding.
double memoTextHeight(const RenderedItem& memo)
{
    if (memo.text.isEmpty())
        return 0;
    FontCache fonts;
    const QFontMetricsF metrics(fonts.get(memo.font));
    QRectF room = textRect(toUnits(memo.rect));
    // Only the memo's width may limit the text, since it decides the wrapping; the height is made
    // practically endless.
    room.setHeight(1e9);
    // Measured from the top, whatever the memo's vertical alignment.
    const int flags = (textFlags(memo) & ~int(Qt::AlignVertical_Mask)) | Qt::AlignTop;
    return metrics.boundingRect(room, flags, memo.text).height() / kUnits + 2 * kPadY;
}

// `page` counts from zero. A number out of range draws nothing, which writePdf relies on for a
// document without pages.
void paintPage(QPainter& painter, const RenderedDocument& doc, int page, const QRectF& target)
{
    if (page < 0 || page >= int(doc.pages.size()))
        return;
    const QSizeF size = doc.page.sizeMm();
    painter.save();
    painter.translate(target.topLeft());
    // Maps page units to the target's pixels. A4 portrait is 21000 x 29700 units; on a 96 dpi
    // image of 794 x 1123 pixels both factors are about 0.0378. The translation comes first so
    // that the target's offset is not scaled.
    painter.scale(target.width() / (size.width() * kUnits), target.height() / (size.height() * kUnits));
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    FontCache fonts;
    for (const RenderedBand& b : doc.pages[size_t(page)].bands)
        for (const RenderedItem& it : b.items)
            drawItem(painter, it, fonts);
    painter.restore();
}

QImage renderPageImage(const RenderedDocument& doc, int page, double dpi)
{
    const QSizeF mm = doc.page.sizeMm();
    const QSize px(int(std::lround(mm.width() / 25.4 * dpi)), int(std::lround(mm.height() / 25.4 * dpi)));
    QImage img(px, QImage::Format_RGB32);
    // Qt stores the resolution in dots per metre: 96 dpi becomes 96 / 0.0254, rounded to 3780.
    img.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
    img.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
    // A new QImage has undefined contents, so it must be filled before anything is drawn.
    img.fill(Qt::white);
    QPainter p(&img);
    paintPage(p, doc, page, QRectF(QPointF(0, 0), QSizeF(px)));
    return img;
}

bool writePdf(const RenderedDocument& doc, const QString& path, QString* error)
{
    // The whole document is made in memory and written in one piece, so the old file stays
    // until the new one is complete.
    QByteArray bytes;
    // The declaration order matters: the painter is destroyed before the writer, and the writer
    // before the buffer and the bytes it writes to, on the early returns too.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(600);
    writer.setTitle(doc.title);
    writer.setCreator(QStringLiteral("Velmora"));
    // Set before the target is computed, as width() and height() depend on it. With zero margins
    // they span the whole sheet, so item positions count from the paper's edge.
    writer.setPageLayout(QPageLayout(QPageSize(doc.page.size), doc.page.orientation, QMarginsF(0, 0, 0, 0)));
    QPainter p;
    if (!p.begin(&writer)) {
        if (error)
            *error = fileWriteFailureText(path, QStringLiteral("PDF yazıcısı başlatılamadı."));
        return false;
    }
    const QRectF target(QPointF(0, 0), QSizeF(writer.width(), writer.height()));
    // A document without pages still gives a PDF with one blank page.
    const int count = std::max(1, int(doc.pages.size()));
    for (int i = 0; i < count; ++i) {
        // begin() has already opened the first page, so a new one is needed only between pages.
        if (i > 0)
            writer.newPage();
        paintPage(p, doc, i, target);
    }
    // The painter must be ended before the bytes are used, because the closing parts of the PDF
    // are written at that point.
    if (!p.end()) {
        if (error)
            *error = fileWriteFailureText(path, QStringLiteral("PDF belgesi oluşturulamadı."));
        return false;
    }
    buffer.close();
    return writeFileAtomically(path, bytes, error);
}

bool printDocument(const RenderedDocument& doc, QPrinter& printer)
{
    const int count = int(doc.pages.size());
    int from = printer.fromPage(), to = printer.toPage();
    // QPrinter reports 0 when no range was chosen, which means all pages. Ranges count from 1 and
    // include both ends: 2 to 9 of a 5-page document prints 2 to 5.
    if (from <= 0 || to <= 0) {
        from = 1;
        to = count;
    }
    to = std::min(to, count);
    QPainter p;
    if (!p.begin(&printer))
        return false;
    // The target is the whole sheet from its corner, which fits the painter's origin only when the
    // printer is in full-page mode, as printWithDialog sets it.
    const QRectF target(QPointF(0, 0), printer.paperRect(QPrinter::DevicePixel).size());
    for (int i = from; i <= to; ++i) {
        if (i > from)
            printer.newPage();
        paintPage(p, doc, i - 1, target);
    }
    return p.end();
}

QString documentFileName(const RenderedDocument& doc, const QString& suffix)
{
    // "Tenbul Rapor Önizleme - Aylık Bordro Raporu": the words after the preview's own name.
    QString what = doc.title.simplified();
    // Everything after the first " - " is kept, so "Önizleme - Aylık - Mart" gives "Aylık - Mart".
    // Such a title without a " - " gives nothing and falls back to "Rapor" below.
    if (what.contains(QStringLiteral("Önizleme"), Qt::CaseInsensitive) || what.startsWith(QLatin1String("Tenbul Rapor")))
        what = what.contains(QStringLiteral(" - ")) ? what.section(QStringLiteral(" - "), 1).trimmed() : QString();
    if (what.isEmpty())
        what = QStringLiteral("Rapor");
    // In the folder the last report was saved into, by the rule of every save dialog.
    return saveDialogStart(QDir(lastExportFolder()).filePath(proposedFileName(what, suffix, doc.period)));
}

bool printWithDialog(const RenderedDocument& doc, QWidget* parent)
{
    // Without a printer the only print is a PDF file: it is proposed as documentFileName proposes
    // a report (the folder the last report was saved into, the report, the company and the
    // period), written whole by the one writer, never by the printer itself, and its folder kept.
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        QString path = prompter()
                           .saveFileName(documentFileName(doc, QStringLiteral(".pdf")), QStringLiteral("PDF (*.pdf)"),
                                         QStringLiteral("Yazdır"))
                           .value_or(QString());
        // A cancelled dialog arrives here as an empty path. The caller gets false for this as for
        // a failed export.
        if (path.isEmpty())
            return false;
        if (!path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
            path += QStringLiteral(".pdf");
        if (!exportDocument(doc, ExportKind::Pdf, path))
            return false;
        // Reached only after a successful export, so a failed one does not change the remembered
        // folder.
        rememberExportFolder(path, QStringLiteral("PDF dosyası"));
        return true;
    }
    QPrinter printer(QPrinter::HighResolution);
    // Puts the origin at the corner of the paper instead of the printable area, as printDocument
    // expects.
    printer.setFullPage(true);
    printer.setPageLayout(QPageLayout(QPageSize(doc.page.size), doc.page.orientation, QMarginsF(0, 0, 0, 0)));
    // Takes the folder and the ".pdf" off the proposed file name, so the print job carries the
    // same name as a saved report.
    printer.setDocName(QFileInfo(documentFileName(doc, QStringLiteral(".pdf"))).completeBaseName());
    QPrintDialog dialog(&printer, parent);
    // The upper bound is at least 1, which keeps the range valid for a document without pages.
    dialog.setMinMax(1, std::max(1, int(doc.pages.size())));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    return printDocument(doc, printer);
}

} // namespace velmora::reporting
