#pragma once
#include "reporting/rendered_document.h"

#include <QImage>
#include <QRectF>
#include <QString>

class QPainter;
class QPrinter;
class QWidget;

namespace velmora::reporting {

// Draws page `page` (0-based) of the document into `target`, in the painter's device
// coordinates, scaled to fill it. The one drawing routine of the preview, PDF and printer.
void paintPage(QPainter& painter, const RenderedDocument& doc, int page, const QRectF& target);

// The height in millimetres that a memo's text takes in its width, with its font, wrapping and
// the room between frame and text: what the drawing of the memo fills.
double memoTextHeight(const RenderedItem& memo);

// A page as an image at `dpi` dots per inch on a white ground (preview, tests).
QImage renderPageImage(const RenderedDocument& doc, int page, double dpi);

// Writes every page into a PDF file with the template's paper and orientation, whole or not
// at all. False, with the Turkish message naming the file in `error`, when it cannot be written.
bool writePdf(const RenderedDocument& doc, const QString& path, QString* error = nullptr);

// Prints onto a printer that is already set up, honouring its page range.
bool printDocument(const RenderedDocument& doc, QPrinter& printer);

// The name a saved copy of a document proposes, by the rule of every save dialog (the report's
// name with the company and the month, in the folder the last report was saved into, else the
// folder save dialogs open on; see lastExportFolder): the report's own
// name from its title ("Tenbul Rapor Önizleme - Aylık Bordro Raporu" gives "Aylık Bordro
// Raporu"), "Rapor" when the title names none; the month is the document's period when it has one.
QString documentFileName(const RenderedDocument& doc, const QString& suffix);

// The system's print dialog, preset to the template's paper; prints when the user accepts. Its
// PDF file is proposed as documentFileName gives it (the only output when no printer is set up;
// its folder is then kept for the next report).
bool printWithDialog(const RenderedDocument& doc, QWidget* parent = nullptr);

} // namespace velmora::reporting
