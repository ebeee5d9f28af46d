/*
 * Turns report templates written as JSON into bands holding memos, lines and pictures, and finds
 * bands and objects by name afterwards. loadTemplateFile reads the bytes and hands them to
 * parseTemplate, which drives a single Reader through the page setup, the base font and then each
 * design page. That Reader carries the first error and the names already taken from page to page,
 * so a name clash is caught across design pages too. Within a design page the order matters: the
 * bands come first, the compact list then extends them, and detail bands are matched to their
 * masters last.
 */
#include "reporting/report_template.h"

#include "common/paths.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

namespace velmora::reporting {

// Qt defines the paper sizes that the parser accepts upright, so landscape only swaps the sides:
// A4 is 210 x 297 mm in portrait and 297 x 210 mm in landscape.
QSizeF PageSetup::sizeMm() const
{
    const QSizeF s = QPageSize(size).size(QPageSize::Millimeter);
    return orientation == QPageLayout::Landscape ? s.transposed() : s;
}

// Searches this page's own bands before going down into nextPages, so on equal names the earlier
// design page wins. The result points into the band list: adding a band can move the list and
// leave the pointer dangling. Null means that no page has the name.
Band* ReportTemplate::band(const QString& name)
{
    for (Band& b : bands)
        if (b.name.compare(name, Qt::CaseInsensitive) == 0)
            return &b;
    for (ReportTemplate& p : nextPages)
        if (Band* b = p.band(name))
            return b;
    return nullptr;
}

const Band* ReportTemplate::band(const QString& name) const
{
    // The non-const overload changes nothing while it searches, so casting const away only shares
    // its code, and the result is const again for the caller.
    return const_cast<ReportTemplate*>(this)->band(name);
}

// Looks at objects only, in the same order as band(): this page's bands from first to last, then
// the further pages. The pointer is valid until the object list or the band list that holds it
// changes.
ReportObject* ReportTemplate::object(const QString& name)
{
    for (Band& b : bands)
        for (ReportObject& o : b.objects)
            if (o.name.compare(name, Qt::CaseInsensitive) == 0)
                return &o;
    for (ReportTemplate& p : nextPages)
        if (ReportObject* o = p.object(name))
            return o;
    return nullptr;
}

const ReportObject* ReportTemplate::object(const QString& name) const
{
    return const_cast<ReportTemplate*>(this)->object(name);
}

// Walks the objects in the same order as object(), so both agree on which object a name means.
// Keep the two loops alike, or the band returned here may not be the one holding the object found
// there.
Band* ReportTemplate::bandOf(const QString& objectName)
{
    for (Band& b : bands)
        for (const ReportObject& o : b.objects)
            if (o.name.compare(objectName, Qt::CaseInsensitive) == 0)
                return &b;
    for (ReportTemplate& p : nextPages)
        if (Band* b = p.bandOf(objectName))
            return b;
    return nullptr;
}

QString templatePath(const QString& window, const QString& name)
{
    // Both values go into one arg() call, which replaces the two markers in a single pass, so a
    // percent sign in the window name is not taken for a marker.
    return Paths::shipped(QStringLiteral("reports/templates/%1/%2.json").arg(window, name));
}

namespace {

// The reading methods share one convention: they return false after recording an error, and most
// treat a missing key as success and leave the output as it was. A caller therefore sets its
// defaults in the output first and chains the calls with &&, which stops at the first failure.
struct Reader {
    QString error;
    // Lower-case names of bands and objects together, so a band and an object cannot share a name
    // either.
    QSet<QString> names;

    // Keeps only the first message, so a later failure cannot hide the cause. It returns false in
    // each case, which lets callers write "return fail(...)".
    bool fail(const QString& where, const QString& what)
    {
        if (error.isEmpty())
            error = where.isEmpty() ? what : QStringLiteral("%1: %2").arg(where, what);
        return false;
    }

    // A missing key keeps the value already in out, which is how defaults work. An explicit JSON
    // null is not a missing key: it fails like any other value that is not a number.
    bool number(const QJsonObject& o, const char* key, double& out, const QString& where)
    {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined())
            return true;
        if (!v.isDouble())
            return fail(where, QStringLiteral("'%1' sayı olmalı").arg(QLatin1String(key)));
        out = v.toDouble();
        return true;
    }

    bool color(const QJsonValue& v, QColor& out, const QString& where)
    {
        if (v.isUndefined())
            return true;
        // A value that is not a string reads as an empty string, which is no valid colour, so it
        // ends in the error below.
        const QColor c = QColor::fromString(v.toString());
        if (!c.isValid())
            return fail(where, QStringLiteral("geçersiz renk '%1'").arg(v.toString()));
        out = c;
        return true;
    }

    // Lays the given keys over the font passed in, so fonts cascade: with size 10 coming in,
    // {"bold": true} gives size 10 in bold. The caller must copy the parent font into f first.
    bool font(const QJsonValue& v, FontSpec& f, const QString& where)
    {
        if (v.isUndefined())
            return true;
        if (!v.isObject())
            return fail(where, QStringLiteral("'font' nesne olmalı"));
        const QJsonObject o = v.toObject();
        if (o.contains(QLatin1String("family")))
            f.family = o.value(QLatin1String("family")).toString();
        if (!number(o, "size", f.size, where))
            return false;
        f.bold = o.value(QLatin1String("bold")).toBool(f.bold);
        f.italic = o.value(QLatin1String("italic")).toBool(f.italic);
        f.underline = o.value(QLatin1String("underline")).toBool(f.underline);
        return true;
    }

    bool frame(const QJsonObject& o, Frame& f, const QString& where)
    {
        const QJsonValue v = o.value(QLatin1String("frame"));
        if (!v.isUndefined()) {
            // The words are compared before the letters because "ALL" would otherwise fail on its
            // A. Upper-casing lets "lt" work like "LT", and both switch left and top on and right
            // and bottom off, whatever the frame had before.
            const QString s = v.toString().toUpper();
            if (s == u"ALL") {
                f.left = f.top = f.right = f.bottom = true;
            } else if (s == u"NONE" || s.isEmpty()) {
                f = Frame{};
            } else {
                f.left = s.contains(u'L');
                f.top = s.contains(u'T');
                f.right = s.contains(u'R');
                f.bottom = s.contains(u'B');
                for (QChar c : s)
                    if (!QStringLiteral("LTRB").contains(c))
                        return fail(where, QStringLiteral("çerçeve 'all', 'none' ya da LTRB harfleri olmalı"));
            }
        }
        // Has to come after the sides: "none" resets the whole Frame, width included, and would
        // wipe out a width read earlier.
        return number(o, "frameWidth", f.width, where);
    }

    bool alignment(const QJsonObject& o, Qt::Alignment& a, const QString& where)
    {
        // Splits the current alignment in two so that each key replaces only its own half. With
        // left and vertically centred coming in, "align": "right" alone gives right and still
        // vertically centred.
        Qt::Alignment h = a & Qt::AlignHorizontal_Mask, vert = a & Qt::AlignVertical_Mask;
        if (o.contains(QLatin1String("align"))) {
            const QString s = o.value(QLatin1String("align")).toString();
            if (s == u"left")
                h = Qt::AlignLeft;
            else if (s == u"center")
                h = Qt::AlignHCenter;
            else if (s == u"right")
                h = Qt::AlignRight;
            else if (s == u"justify")
                h = Qt::AlignJustify;
            else
                return fail(where, QStringLiteral("'align' left, center, right ya da justify olmalı"));
        }
        if (o.contains(QLatin1String("valign"))) {
            const QString s = o.value(QLatin1String("valign")).toString();
            if (s == u"top")
                vert = Qt::AlignTop;
            else if (s == u"center")
                vert = Qt::AlignVCenter;
            else if (s == u"bottom")
                vert = Qt::AlignBottom;
            else
                return fail(where, QStringLiteral("'valign' top, center ya da bottom olmalı"));
        }
        a = h | vert;
        return true;
    }

    // Highlight conditions are written as the original wrote them, "[Line#] mod 2": the
    // brackets only mark a value, so they read as parentheses here.
    bool highlight(const QJsonValue& v, Highlight& h, const QString& where)
    {
        if (v.isUndefined())
            return true;
        const QJsonObject o = v.toObject();
        h.conditionText = o.value(QLatin1String("condition")).toString();
        QString expr = h.conditionText;
        // Holds the open quote character while inside a quoted string, where brackets are text and
        // must stay. So [Name] = '[x]' becomes (Name) = '[x]'. Only the same character closes the
        // string, so an apostrophe inside double quotes does not end it.
        QChar quote;
        for (QChar& c : expr) {
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
            } else if (c == u'\'' || c == u'"') {
                quote = c;
            } else if (c == u'[') {
                c = u'(';
            } else if (c == u']') {
                c = u')';
            }
        }
        QString why;
        // Parses the rewritten copy, while conditionText keeps the condition as the template
        // spells it. A condition that does not parse fails the whole template at load time instead
        // of surfacing during a print.
        h.condition = Expression::parse(expr, &why);
        if (!h.condition)
            return fail(where, QStringLiteral("vurgulama koşulu: %1").arg(why));
        h.bold = o.value(QLatin1String("bold")).toBool(false);
        return color(o.value(QLatin1String("fill")), h.fill, where) && color(o.value(QLatin1String("color")), h.color, where);
    }

    bool rect(const QJsonObject& o, QRectF& r, const QString& where)
    {
        // A missing or wrongly typed 'rect' reads as an empty array and fails on the count. An
        // entry that is not a number reads as 0.
        const QJsonArray a = o.value(QLatin1String("rect")).toArray();
        if (a.size() != 4)
            return fail(where, QStringLiteral("'rect' [sol, üst, genişlik, yükseklik] olmalı"));
        r = QRectF(a[0].toDouble(), a[1].toDouble(), a[2].toDouble(), a[3].toDouble());
        return true;
    }

    // Registers a name or fails if it is empty or taken. Names are folded to lower case because
    // the lookups ignore case: "Memo1" and "MEMO1" would otherwise both be accepted, and only the
    // first could be found.
    bool claim(const QString& name, const QString& where)
    {
        if (name.isEmpty())
            return fail(where, QStringLiteral("adsız nesne"));
        if (names.contains(name.toLower()))
            return fail(where, QStringLiteral("'%1' adı iki kez kullanılmış").arg(name));
        names.insert(name.toLower());
        return true;
    }

    bool memoText(const QString& text, ReportObject& m, const QString& where)
    {
        QString why;
        auto t = MemoText::compile(text, &why);
        if (!t)
            return fail(where, why);
        m.text = std::move(*t);
        return true;
    }

    // Reads what the kinds have in common, then branches: a line returns before 'rect' is asked
    // for, since it has 'from' and 'to' instead, and a picture returns before the text settings.
    // An object without a type is a memo.
    bool object(const QJsonObject& o, const FontSpec& baseFont, ReportObject& out, const QString& bandWhere)
    {
        out.name = o.value(QLatin1String("name")).toString();
        const QString where = QStringLiteral("%1/%2").arg(bandWhere, out.name);
        if (!claim(out.name, where))
            return false;
        const QString type = o.value(QLatin1String("type")).toString(QStringLiteral("memo"));
        out.visible = o.value(QLatin1String("visible")).toBool(true);
        if (type == u"line") {
            out.kind = ReportObject::Kind::Line;
            const QJsonArray from = o.value(QLatin1String("from")).toArray();
            const QJsonArray to = o.value(QLatin1String("to")).toArray();
            if (from.size() != 2 || to.size() != 2)
                return fail(where, QStringLiteral("çizgi 'from' ve 'to' [x, y] ister"));
            // The rectangle spans the two end points as given: from [10, 20] to [60, 20] is 50
            // wide and 0 high. A line running left or up gets a negative width or height, and
            // normalizing the rectangle would lose its direction.
            out.rect = QRectF(QPointF(from[0].toDouble(), from[1].toDouble()), QPointF(to[0].toDouble(), to[1].toDouble()));
            return number(o, "lineWidth", out.lineWidth, where) && color(o.value(QLatin1String("color")), out.color, where);
        }
        if (!rect(o, out.rect, where))
            return false;
        if (type == u"picture") {
            out.kind = ReportObject::Kind::Picture;
            out.keepAspect = o.value(QLatin1String("keepAspect")).toBool(true);
            const QString file = o.value(QLatin1String("file")).toString();
            // The image is loaded while parsing, so the template holds the pixels and not the
            // path. A file that Qt cannot read gives a null image and does not fail the template.
            if (!file.isEmpty())
                out.picture = QImage(Paths::shipped(file));
            return frame(o, out.frame, where);
        }
        if (type != u"memo")
            return fail(where, QStringLiteral("bilinmeyen nesne türü '%1'").arg(type));
        // Must be set before font() runs below, which overrides only the keys the memo gives.
        out.font = baseFont;
        out.wordWrap = o.value(QLatin1String("wrap")).toBool(false);
        out.grow = o.value(QLatin1String("grow")).toBool(false);
        out.format = o.value(QLatin1String("format")).toString();
        return memoText(o.value(QLatin1String("text")).toString(), out, where) && font(o.value(QLatin1String("font")), out.font, where)
               && alignment(o, out.align, where) && frame(o, out.frame, where)
               && color(o.value(QLatin1String("fill")), out.fill, where) && color(o.value(QLatin1String("color")), out.color, where)
               && highlight(o.value(QLatin1String("highlight")), out.highlight, where);
    }

    bool band(const QJsonObject& o, const FontSpec& baseFont, Band& b)
    {
        static const std::pair<const char*, BandType> types[] = {
            {"reportTitle", BandType::ReportTitle}, {"pageHeader", BandType::PageHeader},
            {"masterData", BandType::MasterData},   {"detailData", BandType::DetailData},
            {"summary", BandType::Summary},         {"pageFooter", BandType::PageFooter}};
        b.name = o.value(QLatin1String("name")).toString();
        const QString where = b.name;
        if (!claim(b.name, where))
            return false;
        const QString type = o.value(QLatin1String("type")).toString();
        bool known = false;
        for (const auto& [key, t] : types)
            if (type == QLatin1String(key)) {
                b.type = t;
                known = true;
            }
        // An unknown type has to stop here, because b.type would otherwise keep its default and
        // the band would be laid out as some other kind.
        if (!known)
            return fail(where, QStringLiteral("bilinmeyen bant türü '%1'").arg(type));
        if (!number(o, "height", b.height, where))
            return false;
        b.visible = o.value(QLatin1String("visible")).toBool(true);
        b.dataset = o.value(QLatin1String("dataset")).toString();
        b.master = o.value(QLatin1String("master")).toString();
        // Each link pairs a master field with a detail field, in that order.
        for (const QJsonValue& l : o.value(QLatin1String("links")).toArray()) {
            const QJsonArray pair = l.toArray();
            if (pair.size() != 2)
                return fail(where, QStringLiteral("'links' [ana alan, alt alan] çiftleri olmalı"));
            b.links.emplace_back(pair[0].toString(), pair[1].toString());
        }
        // Only checks that a master is named. Whether it exists is left to links(), since the
        // master may stand further down in the array or be created by the list.
        if (b.type == BandType::DetailData && (b.master.isEmpty() || b.dataset.isEmpty()))
            return fail(where, QStringLiteral("alt veri bandı 'master' ve 'dataset' ister"));
        for (const QJsonValue& v : o.value(QLatin1String("objects")).toArray()) {
            ReportObject obj;
            if (!object(v.toObject(), baseFont, obj, where))
                return false;
            b.objects.push_back(std::move(obj));
        }
        return true;
    }

    // Finds the first band of the type, or adds an empty one; an empty dataset matches any. The
    // returned reference points into t.bands, so the next call that adds a band can invalidate it.
    // The default name goes straight into names: with claim(), a second design page whose list
    // also needs "PageHeader1" would fail.
    Band& bandOfType(ReportTemplate& t, BandType type, const QString& defaultName, const QString& dataset = {})
    {
        for (Band& b : t.bands)
            if (b.type == type && (dataset.isEmpty() || b.dataset.compare(dataset, Qt::CaseInsensitive) == 0))
                return b;
        Band b;
        b.type = type;
        b.name = defaultName;
        b.dataset = dataset;
        // Starts at zero so that list() can raise the height to exactly what its cells need.
        b.height = 0;
        names.insert(defaultName.toLower());
        t.bands.push_back(std::move(b));
        return t.bands.back();
    }

    // The compact form of the tabular lists: one entry per column, expanded into a caption memo
    // in the page header, a data memo in the master band and a total memo in the summary.
    int designPage = 0; // which design page is being read

    // Works in two steps: the column loop builds the memos in separate vectors, and only then are
    // they moved into the header, data and summary bands. This keeps references into the band list
    // from being held while bands are still being added.
    bool list(const QJsonObject& o, const FontSpec& baseFont, ReportTemplate& t)
    {
        const QString where = QStringLiteral("list");
        const QString dataset = o.value(QLatin1String("dataset")).toString();
        if (dataset.isEmpty())
            return fail(where, QStringLiteral("'dataset' gerekli"));
        double left = 0, headerHeight = 8, rowHeight = 5, totalHeight = 5, totalTop = 0;
        if (!number(o, "left", left, where) || !number(o, "headerHeight", headerHeight, where)
            || !number(o, "rowHeight", rowHeight, where) || !number(o, "totalHeight", totalHeight, where)
            || !number(o, "totalTop", totalTop, where))
            return false;
        FontSpec dataFont = baseFont;
        if (!font(o.value(QLatin1String("font")), dataFont, where))
            return false;
        // Headers and totals start from the list font in bold, so "font": {"size": 8} reaches all
        // three while "headerFont": {"bold": false} takes the bold off the header alone.
        FontSpec headerFont = dataFont, totalFont = dataFont;
        headerFont.bold = totalFont.bold = true;
        if (!font(o.value(QLatin1String("headerFont")), headerFont, where) || !font(o.value(QLatin1String("totalFont")), totalFont, where))
            return false;
        Frame cellFrame;
        cellFrame.left = cellFrame.top = cellFrame.right = cellFrame.bottom = true;
        if (!frame(o, cellFrame, where))
            return false;
        QColor headerFill;
        Highlight rowHighlight;
        if (!color(o.value(QLatin1String("headerFill")), headerFill, where) || !highlight(o.value(QLatin1String("highlight")), rowHighlight, where))
            return false;

        Band& header = bandOfType(t, BandType::PageHeader, QStringLiteral("PageHeader1"));
        // By default the captions go below what the page header already holds: a header 20 high
        // with captions 8 high puts them at 20 and grows the band to 28. The height must be read
        // here, before the next bandOfType() call can move the header band.
        double headerTop = header.height;
        if (!number(o, "headerTop", headerTop, where))
            return false;
        Band& data = bandOfType(t, BandType::MasterData, QStringLiteral("MasterData1"), dataset);
        data.height = std::max(data.height, rowHeight);
        // Decided over all columns before the loop, because one column with a total gives the
        // whole row total cells, including columns to its left that have none of their own.
        bool anyTotal = false;
        const QJsonArray columns = o.value(QLatin1String("columns")).toArray();
        for (const QJsonValue& cv : columns)
            anyTotal = anyTotal || cv.toObject().contains(QLatin1String("total")) || cv.toObject().value(QLatin1String("sum")).toBool();
        // Find the summary only after the data band exists: pointers into the band list move.
        std::vector<ReportObject> headerMemos, dataMemos, totalMemos;

        double x = left;
        int index = 0;
        int spanned = 0;  // columns still covered by a total memo to their left
        for (int ci = 0; ci < columns.size(); ++ci) {
            const QJsonValue cv = columns[ci];
            ++index;
            const QJsonObject c = cv.toObject();
            // Columns of a further design page get default names of their own ("Page2Column1").
            const QString defaultBase = designPage == 0 ? QStringLiteral("Column%1").arg(index)
                                                        : QStringLiteral("Page%1Column%2").arg(designPage + 1).arg(index);
            const QString base = c.value(QLatin1String("name")).toString(defaultBase);
            const QString cwhere = QStringLiteral("list/%1").arg(base);
            // The same default of 20 is used below when a total adds up the widths it covers.
            // Change both together, or spanning totals no longer end on a column edge.
            double width = 20;
            if (!number(c, "width", width, cwhere))
                return false;
            const QString field = c.value(QLatin1String("field")).toString();
            QString text = c.value(QLatin1String("text")).toString();
            // An explicit text wins. Otherwise the field becomes a memo expression: dataset Sales
            // with field Code gives [Sales."Code"].
            if (text.isEmpty() && !field.isEmpty())
                text = QStringLiteral("[%1.\"%2\"]").arg(dataset, field);

            ReportObject h;
            h.name = c.value(QLatin1String("headerName")).toString(base + QStringLiteral("Header"));
            h.rect = QRectF(x, headerTop, width, headerHeight);
            h.text = MemoText::literal(c.value(QLatin1String("caption")).toString());
            h.font = headerFont;
            h.align = Qt::AlignHCenter | Qt::AlignVCenter;
            h.wordWrap = true;
            h.frame = cellFrame;
            h.fill = headerFill;
            h.columnCaption = true;

            ReportObject d;
            d.name = c.value(QLatin1String("dataName")).toString(base + QStringLiteral("Data"));
            d.rect = QRectF(x, 0, width, rowHeight);
            d.font = dataFont;
            d.align = Qt::AlignLeft | Qt::AlignVCenter;
            d.frame = cellFrame;
            d.format = c.value(QLatin1String("format")).toString();
            d.highlight = rowHighlight;
            // The data alignment is settled here, before the total memo copies it. Captions do not
            // take it and stay centred.
            if (!memoText(text, d, cwhere) || !alignment(c, d.align, cwhere) || !claim(h.name, cwhere) || !claim(d.name, cwhere))
                return false;

            // This column lies under a total that began further left, so it gets no total memo and
            // uses up one covered column.
            if (anyTotal && spanned > 0) {
                --spanned;
            } else if (anyTotal) {
                // A total may run over the next columns ("TOPLAM" under the line number and code).
                double span = 1, totalWidth = width;
                if (!number(c, "totalSpan", span, cwhere))
                    return false;
                // With widths 10, 20 and 30 and a totalSpan of 2 on the first column, the total is
                // 30 wide and spanned becomes 1; the second column is then skipped and the third
                // starts its own total. A span past the last column is cut off there, and a
                // fraction is dropped.
                for (int k = 1; k < int(span) && ci + k < columns.size(); ++k, ++spanned)
                    totalWidth += columns[ci + k].toObject().value(QLatin1String("width")).toDouble(20);
                ReportObject s;
                s.name = c.value(QLatin1String("totalName")).toString(base + QStringLiteral("Total"));
                s.rect = QRectF(x, totalTop, totalWidth, totalHeight);
                s.font = totalFont;
                s.align = d.align;
                // Wraps the value in a small object under the key "align" so that alignment() can
                // check it. The vertical half stays as copied from the data memo.
                if (c.contains(QLatin1String("totalAlign"))
                    && !alignment(QJsonObject{{QStringLiteral("align"), c.value(QLatin1String("totalAlign"))}}, s.align, cwhere))
                    return false;
                s.frame = cellFrame;
                s.format = d.format;
                // A written total wins over 'sum'. With 'sum' alone, field Amount of dataset Sales
                // gives [SUM(Sales."Amount")]. With neither, the total text is empty, but the
                // framed cell is still added to keep the row closed.
                QString total = c.value(QLatin1String("total")).toString();
                if (total.isEmpty() && c.value(QLatin1String("sum")).toBool()) {
                    if (field.isEmpty())
                        return fail(cwhere, QStringLiteral("'sum' bir 'field' ister"));
                    total = QStringLiteral("[SUM(%1.\"%2\")]").arg(dataset, field);
                }
                if (!memoText(total, s, cwhere) || !claim(s.name, cwhere))
                    return false;
                totalMemos.push_back(std::move(s));
            }
            headerMemos.push_back(std::move(h));
            dataMemos.push_back(std::move(d));
            x += width;
        }
        // The header is looked up again because creating the master band may have moved the list.
        // It cannot be missing: the bandOfType() call above found or added it, and this loop picks
        // the same first match.
        Band* headerBand = nullptr;
        for (Band& b : t.bands)
            if (b.type == BandType::PageHeader) {
                headerBand = &b;
                break;
            }
        headerBand->height = std::max(headerBand->height, headerTop + headerHeight);
        for (auto& m : headerMemos)
            headerBand->objects.push_back(std::move(m));
        Band& dataBand = bandOfType(t, BandType::MasterData, QStringLiteral("MasterData1"), dataset);
        for (auto& m : dataMemos)
            dataBand.objects.push_back(std::move(m));
        if (anyTotal) {
            // May add a band, so it must come after the last use of dataBand.
            Band& summary = bandOfType(t, BandType::Summary, QStringLiteral("ReportSummary1"));
            summary.height = std::max(summary.height, totalTop + totalHeight);
            for (auto& m : totalMemos)
                summary.objects.push_back(std::move(m));
        }
        return true;
    }

    // Without a 'page' object the setup keeps its own defaults. With one, a missing size means A4
    // and a missing orientation means portrait, whatever p held before.
    bool page(const QJsonValue& v, PageSetup& p)
    {
        if (v.isUndefined())
            return true;
        const QJsonObject o = v.toObject();
        const QString size = o.value(QLatin1String("size")).toString(QStringLiteral("A4"));
        if (size == u"A4")
            p.size = QPageSize::A4;
        else if (size == u"Letter")
            p.size = QPageSize::Letter;
        else if (size == u"C5")
            p.size = QPageSize::C5E;
        else
            return fail(QStringLiteral("page"), QStringLiteral("kağıt A4, Letter ya da C5 olmalı"));
        const QString orientation = o.value(QLatin1String("orientation")).toString(QStringLiteral("portrait"));
        if (orientation != u"portrait" && orientation != u"landscape")
            return fail(QStringLiteral("page"), QStringLiteral("yön portrait ya da landscape olmalı"));
        p.orientation = orientation == u"landscape" ? QPageLayout::Landscape : QPageLayout::Portrait;
        if (o.contains(QLatin1String("margins"))) {
            const QJsonArray m = o.value(QLatin1String("margins")).toArray();
            if (m.size() != 4)
                return fail(QStringLiteral("page"), QStringLiteral("'margins' [sol, üst, sağ, alt] olmalı"));
            p.left = m[0].toDouble();
            p.top = m[1].toDouble();
            p.right = m[2].toDouble();
            p.bottom = m[3].toDouble();
        }
        return true;
    }

    // Runs after the list has been read, so a detail band may name the "MasterData1" that the list
    // created. The further pages are not attached yet at this point, so a master has to be on the
    // same design page as its detail band.
    bool links(ReportTemplate& t)
    {
        for (const Band& b : t.bands) {
            if (b.type != BandType::DetailData)
                continue;
            const Band* m = t.band(b.master);
            if (!m || m->type != BandType::MasterData)
                return fail(b.name, QStringLiteral("ana bant '%1' yok").arg(b.master));
        }
        return true;
    }
};

} // namespace

std::optional<ReportTemplate> parseTemplate(const QByteArray& json, QString* error)
{
    QJsonParseError pe;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &pe);
    if (pe.error != QJsonParseError::NoError || !doc.isObject()) {
        if (error)
            *error = QStringLiteral("JSON hatası (konum %1): %2").arg(pe.offset).arg(pe.errorString());
        return std::nullopt;
    }
    const QJsonObject root = doc.object();
    ReportTemplate t;
    // One Reader serves all design pages; a new one per page would let the same object name be
    // used twice in a template.
    Reader r;
    t.title = root.value(QLatin1String("title")).toString(QStringLiteral("Tenbul Rapor Önizleme"));
    FontSpec baseFont;
    // The page and the base font come first, because the base font is handed to the memos and
    // lists of each design page.
    bool ok = r.page(root.value(QLatin1String("page")), t.page) && r.font(root.value(QLatin1String("font")), baseFont, QStringLiteral("font"));
    // One design page: its bands, then its compact list.
    auto designPage = [&](const QJsonObject& o, ReportTemplate& into) {
        for (const QJsonValue& v : o.value(QLatin1String("bands")).toArray()) {
            Band b;
            if (!r.band(v.toObject(), baseFont, b))
                return false;
            into.bands.push_back(std::move(b));
        }
        // Read after the bands so that the list fills a page header, master band or summary
        // already defined there instead of adding a second one.
        if (o.contains(QLatin1String("list")) && !r.list(o.value(QLatin1String("list")).toObject(), baseFont, into))
            return false;
        return r.links(into);
    };
    ok = ok && designPage(root, t);
    for (const QJsonValue& v : root.value(QLatin1String("pages")).toArray()) {
        if (!ok)
            break;
        ReportTemplate next;
        // Raised before the page is read, so the first entry of 'pages' has the number 1 and its
        // unnamed columns become Page2Column1, Page2Column2 and so on.
        ++r.designPage;
        next.title = t.title;
        // Further pages share the title, paper and margins of the first; a 'page' key inside an
        // entry of 'pages' is not read.
        next.page = t.page;
        ok = designPage(v.toObject(), next);
        t.nextPages.push_back(std::move(next));
    }
    if (!ok) {
        // The caller may pass null for error when only success or failure matters. A template that
        // failed halfway is dropped, so no partly read one gets out.
        if (error)
            *error = r.error;
        return std::nullopt;
    }
    return t;
}

std::optional<ReportTemplate> loadTemplateFile(const QString& path, QString* error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("%1 açılamadı").arg(path);
        return std::nullopt;
    }
    // Collected locally so the path can be put in front of the parser's message, which names only
    // the place inside the template.
    QString why;
    auto t = parseTemplate(f.readAll(), &why);
    if (!t && error)
        *error = QStringLiteral("%1: %2").arg(path, why);
    return t;
}

} // namespace velmora::reporting
