#pragma once
#include "reporting/report_template.h"

#include <QImage>
#include <QRectF>
#include <QString>
#include <vector>

namespace velmora::reporting {

// A prepared report: every page with the objects of every printed band at their place on
// the page (millimetres from the page's top-left corner) and their final texts. The PDF,
// printer, preview, text and CSV outputs all draw from this one model.
struct RenderedItem {
    ReportObject::Kind kind = ReportObject::Kind::Memo;
    QString name;
    QRectF rect;
    QString text;  // memo: the printed text, line breaks as "\n"
    // memo under a digit mask (identity, telephone numbers): the value without the mask, as
    // data outputs write it; empty otherwise
    QString unmasked;
    bool columnCaption = false;  // memo: the caption of a list column
    FontSpec font;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop;
    bool wordWrap = false;
    Frame frame;
    QColor fill;
    QColor color = Qt::black;
    QImage picture;
    bool keepAspect = true;
    double lineWidth = 0.3;
};

struct RenderedBand {
    BandType type = BandType::MasterData;
    QString name;
    QRectF rect;
    std::vector<RenderedItem> items;
};

struct RenderedPage {
    std::vector<RenderedBand> bands;
};

struct RenderedDocument {
    QString title;
    // The period the document holds as a file name carries it (contentPeriodText) when it is
    // not the working month; empty: the working month.
    QString period;
    PageSetup page;
    std::vector<RenderedPage> pages;
    // Expressions that read a dataset or field that is not there, once each.
    QStringList warnings;

    // The texts of all memos on a page, in band order (for tests and the preview's search).
    QStringList pageTexts(int page) const;
    // Every text printed by the objects of that name, in page and band order.
    QStringList memoTexts(const QString& name) const;
    // The first page from `from` on (wrapping to the start) with a memo containing `text`,
    // without regard to case; -1 when none has it.
    int findPage(const QString& text, int from) const;
};

} // namespace velmora::reporting
