#pragma once
#include "reporting/memo_text.h"

#include <QColor>
#include <QImage>
#include <QJsonObject>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QString>
#include <optional>
#include <vector>

namespace velmora::reporting {

// A report as data: one JSON file per report under reports/templates/<window>/<name>.json.
// Lengths are millimetres; an object's rectangle is relative to its band, whose left edge is
// the page's left margin.

struct PageSetup {
    QPageSize::PageSizeId size = QPageSize::A4;  // A4, Letter or C5E
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    double left = 10, top = 10, right = 10, bottom = 10;
    QSizeF sizeMm() const;  // oriented
    double printableWidth() const { return sizeMm().width() - left - right; }
};

struct FontSpec {
    QString family = QStringLiteral("DejaVu Sans");  // covers every Turkish letter
    double size = 8;                                  // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool operator==(const FontSpec&) const = default;
};

// Which sides of a memo carry a frame line.
struct Frame {
    bool left = false, top = false, right = false, bottom = false;
    double width = 0.2;
    bool any() const { return left || top || right || bottom; }
    bool operator==(const Frame&) const = default;
};

struct Highlight {
    std::optional<Expression> condition;  // holds on a line: the fill and colour below apply
    QString conditionText;
    QColor fill;
    QColor color;
    bool bold = false;
};

struct ReportObject {
    enum class Kind { Memo, Picture, Line };
    Kind kind = Kind::Memo;
    QString name;
    QRectF rect;  // Line: from the top-left to the bottom-right corner of rect
    bool visible = true;

    // Memo
    MemoText text;
    FontSpec font;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop;
    bool wordWrap = false;
    // The memo grows to hold all lines of its wrapped text, and the objects of its band that
    // begin below it move down by as much (the band keeps its height).
    bool grow = false;
    Frame frame;
    QColor fill;   // invalid: no fill
    QColor color = Qt::black;
    QString format;
    Highlight highlight;
    bool columnCaption = false;  // the caption of a list column, above its data memo

    // Picture
    QImage picture;
    bool keepAspect = true;

    // Line
    double lineWidth = 0.3;
};

enum class BandType { ReportTitle, PageHeader, MasterData, DetailData, Summary, PageFooter };

struct Band {
    BandType type = BandType::MasterData;
    QString name;
    double height = 5;
    bool visible = true;
    QString dataset;        // data bands; a master band without one prints once
    QString master;         // detail band: the name of its master band
    // Detail band: pairs of (master field, detail field) that must be equal.
    std::vector<std::pair<QString, QString>> links;
    std::vector<ReportObject> objects;
};

struct ReportTemplate {
    QString title;  // the preview window's caption
    PageSetup page;
    std::vector<Band> bands;
    // Further design pages over the same datasets: each prints whole (its own title, rows and
    // summary) after the one before, in the same document (JSON "pages"). They share the
    // first page's title and paper; names are unique across all pages, and the lookups
    // below search every page.
    std::vector<ReportTemplate> nextPages;

    Band* band(const QString& name);
    const Band* band(const QString& name) const;
    ReportObject* object(const QString& name);
    const ReportObject* object(const QString& name) const;
    // The band holding the named object; nullptr when there is none.
    Band* bandOf(const QString& objectName);
};

// Reads a template from its JSON text. Every error (syntax, an unknown band type, a duplicate
// name, an expression that does not parse) is returned in `error` naming where it is.
std::optional<ReportTemplate> parseTemplate(const QByteArray& json, QString* error);
std::optional<ReportTemplate> loadTemplateFile(const QString& path, QString* error);
// The shipped template reports/templates/<window>/<name>.json.
QString templatePath(const QString& window, const QString& name);

} // namespace velmora::reporting
