/*
 * Turns a template and its data into pages of positioned items with final texts, and searches
 * those texts. The work runs in two passes: the first places bands on pages by their template
 * heights and stores with each one the dataset rows it was placed for, the second evaluates the
 * objects against those stored rows. Splitting them makes the total page count known before the
 * first text is evaluated. Lookups, row links and sums are cached for each design page, so the
 * template and the data must stay unchanged between the passes.
 */
#include "reporting/report_renderer.h"

#include "reporting/display_format.h"
#include "reporting/page_painter.h"

#include <QSet>
#include <algorithm>
#include <map>
#include <memory>

namespace velmora::reporting {

QStringList RenderedDocument::pageTexts(int page) const
{
    QStringList out;
    if (page < 0 || page >= int(pages.size()))
        return out;
    for (const RenderedBand& b : pages[size_t(page)].bands)
        for (const RenderedItem& i : b.items)
            if (i.kind == ReportObject::Kind::Memo)
                out << i.text;
    return out;
}

// The name is compared with its case, unlike dataset names.
QStringList RenderedDocument::memoTexts(const QString& name) const
{
    QStringList out;
    for (const RenderedPage& p : pages)
        for (const RenderedBand& b : p.bands)
            for (const RenderedItem& i : b.items)
                if (i.name == name)
                    out << i.text;
    return out;
}

int RenderedDocument::findPage(const QString& text, int from) const
{
    const int count = int(pages.size());
    if (text.isEmpty() || count == 0)
        return -1;
    for (int i = 0; i < count; ++i) {
        // The remainder is taken twice so that a start outside the range, even a negative one,
        // lands on a page: with three pages, 3 gives 0 and -1 gives 2.
        const int p = ((from % count) + count + i) % count;
        for (const QString& t : pageTexts(p))
            if (t.contains(text, Qt::CaseInsensitive))
                return p;
    }
    return -1;
}

namespace {

// Current row of every dataset a band instance reads, and its line number in its band.
struct RowState {
    // Keyed by the dataset name in lower case. A dataset without an entry is read at row 0.
    QHash<QString, int> rows;
    // Counts from 1 within the rows of a band, and is 0 for what is placed before the first data
    // row, such as the title.
    int line = 0;
    const Band* band = nullptr;  // the band being printed
};

// One band at its place on a page, `top` in millimetres from the page's upper edge. The state is a
// copy, because pagination goes on changing its own while the texts are evaluated later.
struct Placement {
    const Band* band;
    double top;
    RowState state;
};

// Lays out and evaluates one design page. layOut() must run once before render(), which walks the
// pages it made. The template and data are held by reference and the caches use the addresses of
// bands, so both must outlive this object.
class Renderer {
public:
    Renderer(const ReportTemplate& t, const ReportData& d) : m_t(t), m_d(d) {}

    // Lays the bands out; the number of pages this design page takes.
    int layOut()
    {
        paginate();
        return int(m_pages.size());
    }

    // Evaluates the laid-out pages into `doc`, numbered from `firstPage` of `total`.
    void render(RenderedDocument& doc, int firstPage, int total)
    {
        for (size_t p = 0; p < m_pages.size(); ++p) {
            RenderedPage page;
            // Numbers run on across design pages: if the ones before took 3 pages, firstPage is 4
            // and this one's second page prints as 5.
            for (const Placement& pl : m_pages[p])
                page.bands.push_back(renderBand(pl, firstPage + int(p), total));
            doc.pages.push_back(std::move(page));
        }
        // Merged only after the bands were evaluated, since evaluation adds warnings too. Several
        // design pages can raise the same one, so the document is checked first.
        for (const QString& w : m_warnings)
            if (!doc.warnings.contains(w))
                doc.warnings << w;
    }

    // Used by the evaluation context below.
    Value field(const RowState& s, const QString& dataset, const QString& field)
    {
        const QString ds = dataset.toLower();
        const RowSource* src = source(ds);
        if (!src) {
            warn(QStringLiteral("'%1' veri kümesi bağlı değil").arg(dataset));
            return {};
        }
        // The separator keeps pairs apart that would otherwise join to the same key, such as "ab"
        // with "c" and "a" with "bc".
        const QString key = ds + u'\x1f' + field.toLower();
        auto it = m_fieldIndex.find(key);
        // A negative index is cached as well, so a missing field is looked up only once.
        if (it == m_fieldIndex.end())
            it = m_fieldIndex.insert(key, src->fieldIndex(field));
        if (*it < 0) {
            warn(QStringLiteral("'%1' veri kümesinde '%2' alanı yok").arg(dataset, field));
            return {};
        }
        // Row 0 is the default, so a title can print fields of a dataset that no band steps
        // through. When that dataset is empty the value is empty, without a warning.
        const int row = s.rows.value(ds, 0);
        if (row < 0 || row >= src->rowCount())
            return {};
        return Value::fromVariant(src->value(row, *it));
    }

    Value variable(const RowState& s, const QString& name, int page, int total)
    {
        // The built-in names come first, so a variable set under one of them is not reached. The
        // comparison heeds case and expects upper case, as Report::setVariable stores its names.
        if (name == u"DATE")
            return Value::date(m_d.now.date().startOfDay());
        if (name == u"TIME")
            return Value::text(m_d.now.time().toString(QStringLiteral("hh:mm")));
        if (name == u"PAGE#")
            return Value::number(page);
        if (name == u"TOTALPAGES")
            return Value::number(total);
        if (name == u"LINE#")
            return Value::number(s.line);
        auto it = m_d.variables.find(name);
        if (it == m_d.variables.end()) {
            warn(QStringLiteral("'%1' değişkeni tanımlı değil").arg(name));
            return {};
        }
        return *it;
    }

    // Defined after Context, which it needs to evaluate the inner expression for each row.
    Value aggregate(const RowState& s, EvalContext::Aggregate kind, const Expression& inner, const QString& bandName,
                    int page, int total);

private:
    const RowSource* source(const QString& lowerName) const
    {
        auto it = m_d.datasets.find(lowerName);
        // A name bound to a null pointer gives nullptr too and is treated as not bound.
        return it == m_d.datasets.end() ? nullptr : it->get();
    }

    void warn(const QString& w)
    {
        // The same expression is evaluated for many rows; the set stops repeats while the list
        // keeps the order of first appearance.
        if (!m_warningSet.contains(w)) {
            m_warningSet.insert(w);
            m_warnings << w;
        }
    }

    int rowCount(const Band& b)
    {
        // A band without a dataset prints once, one whose dataset is not bound not at all.
        if (b.dataset.isEmpty())
            return 1;
        const RowSource* src = source(b.dataset.toLower());
        if (!src) {
            warn(QStringLiteral("'%1' veri kümesi bağlı değil").arg(b.dataset));
            return 0;
        }
        return src->rowCount();
    }

    // Rows of a detail band that belong to the master row in `s`.
    const QVector<int>& linkedRows(const Band& detail, const RowState& s)
    {
        static const QVector<int> none;
        const RowSource* src = source(detail.dataset.toLower());
        const Band* master = m_t.band(detail.master);
        if (!src || !master)
            return none;
        auto& index = m_linkIndex[&detail];
        // The index of a detail band is built on the first request and then serves every master
        // row, instead of a scan of the dataset for each. The separate set tells an index that was
        // built but is empty from one not built yet.
        if (!m_indexed.contains(&detail)) {
            m_indexed.insert(&detail);
            for (int r = 0; r < src->rowCount(); ++r) {
                QString key;
                // The key joins the texts of the link fields, each closed by a separator: the
                // values 12 and 2024 give "12", separator, "2024", separator. A detail without
                // links has an empty key on both sides, so each master row gets all its rows.
                for (const auto& [mf, df] : detail.links)
                    key += src->value(r, df).toString() + u'\x1f';
                index[key].push_back(r);
            }
        }
        QString key;
        for (const auto& [mf, df] : detail.links)
            key += field(s, master->dataset, mf).toVariant().toString() + u'\x1f';
        auto it = index.find(key);
        return it == index.end() ? none : *it;
    }

    // Walks the master bands row by row, each row followed by its linked detail rows, and breaks
    // pages as the room runs out. Heights are those of the template, as no text has been evaluated
    // yet. Footers come last, when the final band of every page is known.
    void paginate()
    {
        const Band* title = firstOf(BandType::ReportTitle);
        const Band* header = firstOf(BandType::PageHeader);
        const Band* footer = firstOf(BandType::PageFooter);
        const Band* summary = firstOf(BandType::Summary);
        const double pageHeight = m_t.page.sizeMm().height();
        // The lowest edge body bands may reach: a page 297 mm high with a bottom margin of 10 and
        // a footer of 15 gives 272.
        const double limit = pageHeight - m_t.page.bottom - (footer ? footer->height : 0);
        double y = 0, bodyStart = 0;

        auto place = [&](const Band* b, RowState s) {
            s.band = b;
            m_pages.back().push_back({b, y, s});
            y += b->height;
        };
        // The title stands above the header on the first page only. Both take the state of the
        // band that caused the break, so a header shows the row its page begins with.
        auto newPage = [&](const RowState& s) {
            m_pages.emplace_back();
            y = m_t.page.top;
            if (m_pages.size() == 1 && title)
                place(title, s);
            if (header)
                place(header, s);
            bodyStart = y;
        };
        // A band taller than the room left starts a new page, unless the page has nothing yet.
        auto fit = [&](const Band* b, const RowState& s) {
            // With a limit of 272, a band 5 mm high at 268 moves to the next page. The second test
            // places a band taller than the whole body on a fresh page at once, instead of leaving
            // an empty page before it. The small tolerance absorbs rounding in the added heights.
            if (y + b->height > limit + 1e-6 && y > bodyStart + 1e-6)
                newPage(s);
            place(b, s);
        };

        // Shared by all master bands and not reset between them, so later bands and the summary
        // read the last row of the datasets already stepped through.
        RowState state;
        newPage(state);
        for (const Band& master : m_t.bands) {
            if (master.type != BandType::MasterData || !master.visible)
                continue;
            const QString ds = master.dataset.toLower();
            const int n = rowCount(master);
            for (int r = 0; r < n; ++r) {
                if (!ds.isEmpty())
                    state.rows[ds] = r;
                state.line = r + 1;
                fit(&master, state);
                for (const Band& detail : m_t.bands) {
                    if (detail.type != BandType::DetailData || !detail.visible
                        || detail.master.compare(master.name, Qt::CaseInsensitive) != 0)
                        continue;
                    const QVector<int> rows = linkedRows(detail, state);
                    // A copy, so the detail's row and line number do not leak into the next master
                    // row or the summary.
                    RowState ds2 = state;
                    for (int i = 0; i < rows.size(); ++i) {
                        ds2.rows[detail.dataset.toLower()] = rows[i];
                        ds2.line = i + 1;
                        fit(&detail, ds2);
                    }
                }
            }
        }
        if (summary)
            fit(summary, state);
        if (footer) {
            // The footer takes the state of the last band on its page, so its fields show the row
            // the page ends with. Its place depends on the page height alone, not on where the
            // body stopped.
            for (auto& page : m_pages) {
                RowState last = page.empty() ? RowState{} : page.back().state;
                last.band = footer;
                page.push_back({footer, pageHeight - m_t.page.bottom - footer->height, last});
            }
        }
    }

    // Only the first visible band of a type counts; hiding it lets the next one of that type take
    // its place.
    const Band* firstOf(BandType type) const
    {
        for (const Band& b : m_t.bands)
            if (b.type == type && b.visible)
                return &b;
        return nullptr;
    }

    RenderedBand renderBand(const Placement& pl, int page, int total);

    const ReportTemplate& m_t;
    const ReportData& m_d;
    std::vector<std::vector<Placement>> m_pages;
    QHash<QString, int> m_fieldIndex;
    std::map<const Band*, QHash<QString, QVector<int>>> m_linkIndex;
    QSet<const Band*> m_indexed;
    // Keyed by expression, band, master row (-1 when the sum is not bound to one) and kind, so a
    // sum repeated in other bands or on other pages is computed once.
    std::map<std::tuple<const void*, const Band*, int, int>, Value> m_aggregates;
    QStringList m_warnings;
    QSet<QString> m_warningSet;

    friend class Context;
};

// Ties an expression to one row state and page number and passes each request to the renderer. The
// state is held by reference, so it must outlive the context.
class Context : public EvalContext {
public:
    Context(Renderer& r, const RowState& s, int page, int total) : m_r(r), m_s(s), m_page(page), m_total(total) {}
    Value field(const QString& dataset, const QString& field) override { return m_r.field(m_s, dataset, field); }
    Value variable(const QString& name) override { return m_r.variable(m_s, name, m_page, m_total); }
    Value aggregate(Aggregate kind, const Expression& inner, const QString& band) override
    {
        return m_r.aggregate(m_s, kind, inner, band, m_page, m_total);
    }

private:
    Renderer& m_r;
    const RowState& m_s;
    int m_page;
    int m_total;
};

// Sums or counts an expression over the rows of a data band in three steps: find the band, collect
// its rows, then evaluate the expression for each of them unless the result is already cached.
Value Renderer::aggregate(const RowState& s, EvalContext::Aggregate kind, const Expression& inner,
                          const QString& bandName, int page, int total)
{
    const Band* band = nullptr;
    if (!bandName.isEmpty()) {
        band = m_t.band(bandName);
    } else {
        // Without a band name, the first dataset of the expression that has a data band decides.
        // An expression that names no such dataset falls back to the first master band.
        const QStringList used = inner.datasets();
        for (const QString& ds : used) {
            for (const Band& b : m_t.bands)
                if ((b.type == BandType::MasterData || b.type == BandType::DetailData)
                    && b.dataset.compare(ds, Qt::CaseInsensitive) == 0) {
                    band = &b;
                    break;
                }
            if (band)
                break;
        }
        if (!band)
            for (const Band& b : m_t.bands)
                if (b.type == BandType::MasterData) {
                    band = &b;
                    break;
                }
    }
    if (!band || (band->type != BandType::MasterData && band->type != BandType::DetailData)) {
        warn(QStringLiteral("toplanacak veri bandı bulunamadı: %1").arg(bandName.isEmpty() ? inner.source() : bandName));
        return Value::invalid();
    }
    QVector<int> rows;
    int masterRow = -1;
    if (band->type == BandType::DetailData) {
        const Band* master = m_t.band(band->master);
        // Inside its master's row a detail sum covers that row's details; elsewhere (summary,
        // footers) it covers the details of every master row.
        const bool withinMaster = s.band && master
                                  && (s.band == master || (s.band->type == BandType::DetailData
                                                           && s.band->master.compare(master->name, Qt::CaseInsensitive) == 0));
        if (withinMaster) {
            rows = linkedRows(*band, s);
            masterRow = s.rows.value(master->dataset.toLower(), 0);
        } else if (master) {
            // Steps a copy through the master rows and joins their details: two master rows with 2
            // and 3 details give 5 rows.
            RowState ms = s;
            const QString mds = master->dataset.toLower();
            for (int m = 0, n = rowCount(*master); m < n; ++m) {
                ms.rows[mds] = m;
                rows += linkedRows(*band, ms);
            }
        }
    } else {
        const int n = rowCount(*band);
        rows.reserve(n);
        for (int r = 0; r < n; ++r)
            rows.push_back(r);
    }
    const auto key = std::make_tuple(inner.identity(), band, masterRow, int(kind));
    if (auto it = m_aggregates.find(key); it != m_aggregates.end())
        return it->second;
    double sum = 0;
    bool valid = true;
    // Counting takes the number of rows and does not evaluate the expression.
    if (kind == EvalContext::Aggregate::Count) {
        sum = rows.size();
    } else {
        // Starts from the caller's rows, so the expression can also read other datasets, such as
        // the master's current row.
        RowState rs = s;
        const QString ds = band->dataset.toLower();
        for (int i = 0; i < rows.size() && valid; ++i) {
            rs.rows[ds] = rows[i];
            rs.line = i + 1;
            Context c(*this, rs, page, total);
            bool ok = true;
            const Value v = inner.evaluate(c);
            sum += v.toNumber(&ok);
            // The first value that is not a number ends the loop and makes the whole result
            // invalid, rather than a sum over part of the rows.
            valid = ok;
        }
    }
    const Value result = valid ? Value::number(sum) : Value::invalid();
    m_aggregates.emplace(key, result);
    return result;
}

// Each growing memo, from the top down, takes the height its text needs; what begins below its
// former bottom moves down by the growth.
void growMemos(RenderedBand& band, std::vector<size_t> growing)
{
    auto& items = band.items;
    // Sorted by position, since the list arrives in template order and growth has to pass
    // downwards.
    std::sort(growing.begin(), growing.end(), [&](size_t a, size_t b) { return items[a].rect.top() < items[b].rect.top(); });
    for (const size_t g : growing) {
        const double growth = memoTextHeight(items[g]) - items[g].rect.height();
        // A memo only grows; one with room to spare keeps its height.
        if (growth <= 0)
            continue;
        // Taken before the height changes. If a memo from 0 to 5 mm needs 9, an object starting at
        // 5 moves to 9 and one starting at 3 stays. The tolerance includes objects that touch the
        // bottom edge.
        const double below = items[g].rect.bottom() - 1e-6;
        items[g].rect.setHeight(items[g].rect.height() + growth);
        for (size_t i = 0; i < items.size(); ++i)
            if (i != g && items[i].rect.top() >= below)
                items[i].rect.translate(0, growth);
    }
}

RenderedBand Renderer::renderBand(const Placement& pl, int page, int total)
{
    const Band& b = *pl.band;
    RenderedBand rb;
    rb.type = b.type;
    rb.name = b.name;
    rb.rect = QRectF(m_t.page.left, pl.top, m_t.page.printableWidth(), b.height);
    // Object rectangles are relative to their band: with a left margin of 10 and the band at 40,
    // an object at (5, 2) lands at (15, 42).
    const QPointF origin(m_t.page.left, pl.top);
    Context ctx(*this, pl.state, page, total);
    rb.items.reserve(b.objects.size());
    std::vector<size_t> growing;
    for (const ReportObject& o : b.objects) {
        if (!o.visible)
            continue;
        if (o.kind == ReportObject::Kind::Memo && o.grow)
            growing.push_back(rb.items.size());
        RenderedItem it;
        it.kind = o.kind;
        it.name = o.name;
        it.rect = o.rect.translated(origin);
        it.color = o.color;
        it.frame = o.frame;
        switch (o.kind) {
        case ReportObject::Kind::Memo:
            it.text = o.text.render(ctx, o.format);
            if (isDigitMask(o.format))
                it.unmasked = o.text.render(ctx, QString());
            it.columnCaption = o.columnCaption;
            it.font = o.font;
            it.align = o.align;
            it.wordWrap = o.wordWrap;
            it.fill = o.fill;
            // A highlight replaces only what it defines: a colour that is not valid keeps the
            // memo's own, and bold can be added but not taken away.
            if (o.highlight.condition && o.highlight.condition->evaluate(ctx).truthy()) {
                if (o.highlight.fill.isValid())
                    it.fill = o.highlight.fill;
                if (o.highlight.color.isValid())
                    it.color = o.highlight.color;
                if (o.highlight.bold)
                    it.font.bold = true;
            }
            break;
        case ReportObject::Kind::Picture:
            it.picture = o.picture;
            it.keepAspect = o.keepAspect;
            break;
        case ReportObject::Kind::Line:
            it.lineWidth = o.lineWidth;
            break;
        }
        rb.items.push_back(std::move(it));
    }
    // Runs once all items are in place, because objects added after a growing memo may have to
    // move as well. The band's own rectangle keeps the template height.
    growMemos(rb, growing);
    return rb;
}

} // namespace

RenderedDocument renderReport(const ReportTemplate& report, const ReportData& data)
{
    // Every design page is laid out first, so [TOTALPAGES] counts the pages of all of them.
    std::vector<std::unique_ptr<Renderer>> parts;
    parts.push_back(std::make_unique<Renderer>(report, data));
    for (const ReportTemplate& next : report.nextPages)
        parts.push_back(std::make_unique<Renderer>(next, data));
    std::vector<int> counts;
    int total = 0;
    for (auto& r : parts)
        total += counts.emplace_back(r->layOut());
    RenderedDocument doc;
    // Title and paper come from the first design page.
    doc.title = report.title;
    doc.page = report.page;
    int first = 1;
    for (size_t i = 0; i < parts.size(); ++i) {
        parts[i]->render(doc, first, total);
        // With 3 and 2 pages the total is 5, and the parts start at pages 1 and 4.
        first += counts[i];
    }
    return doc;
}

} // namespace velmora::reporting
