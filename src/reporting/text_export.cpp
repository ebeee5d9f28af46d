#include "reporting/text_export.h"

#include "common/file_io.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <map>

namespace velmora::reporting {

namespace {

constexpr double kCharWidth = 1.6;    // mm per column
constexpr double kLineHeight = 4.23;  // mm per line: six lines to the inch, as line printers
constexpr double kSameLine = 2.0;     // memo tops closer than this share a line

// Words of a text broken into lines of at most `width` characters.
QStringList wrapLine(const QString& line, int width)
{
    QStringList out;
    QString current;
    for (const QString& word : line.split(u' ', Qt::SkipEmptyParts)) {
        QString w = word;
        while (w.size() > width) {
            if (!current.isEmpty()) {
                out << current;
                current.clear();
            }
            out << w.left(width);
            w = w.mid(width);
        }
        if (current.isEmpty())
            current = w;
        else if (current.size() + 1 + w.size() <= width)
            current += u' ' + w;
        else {
            out << current;
            current = w;
        }
    }
    if (!current.isEmpty() || out.isEmpty())
        out << current;
    return out;
}

QString pageText(const RenderedPage& page)
{
    // Lines for every memo top, in order, never two tops on one line.
    std::map<long, int> lineOf;
    for (const RenderedBand& b : page.bands)
        for (const RenderedItem& it : b.items)
            if (it.kind == ReportObject::Kind::Memo && !it.text.isEmpty())
                lineOf.emplace(std::lround(it.rect.top() * 10), 0);
    // Lines follow the gaps between tops, so that rows of one height stay evenly spaced.
    int line = -1;
    double lineTop = 0;
    for (auto& [top, assigned] : lineOf) {
        const double mm = top / 10.0;
        if (line < 0)
            line = int(std::floor(mm / kLineHeight));
        else if (mm - lineTop >= kSameLine)
            line += std::max(1, int(std::floor((mm - lineTop) / kLineHeight + 0.35)));
        else {
            assigned = line;
            continue;
        }
        lineTop = mm;
        assigned = line;
    }

    std::vector<QString> grid;
    auto put = [&](int row, int col, const QString& s) {
        if (row >= int(grid.size()))
            grid.resize(size_t(row) + 1);
        QString& line = grid[size_t(row)];
        if (line.size() < col + s.size())
            line = line.leftJustified(col + int(s.size()), u' ');
        line.replace(col, int(s.size()), s);
    };

    for (const RenderedBand& b : page.bands) {
        for (const RenderedItem& it : b.items) {
            if (it.kind != ReportObject::Kind::Memo || it.text.isEmpty())
                continue;
            // Neighbouring memos meet at the same column; the last column of each stays blank,
            // in place of the room the printed page keeps between frame and text.
            const int col = std::max(0, int(std::lround(it.rect.left() / kCharWidth)));
            const int width = std::max(1, int(std::lround(it.rect.right() / kCharWidth)) - col - 1);
            const int height = std::max(1, int(std::lround(it.rect.height() / kLineHeight)));
            const int row = lineOf[std::lround(it.rect.top() * 10)];
            QStringList lines;
            for (const QString& l : it.text.split(u'\n'))
                lines += it.wordWrap ? wrapLine(l, width) : QStringList{l.left(width)};
            while (lines.size() > height)
                lines.removeLast();
            int offset = 0;
            if (it.align & Qt::AlignVCenter)
                offset = (height - int(lines.size())) / 2;
            else if (it.align & Qt::AlignBottom)
                offset = height - int(lines.size());
            for (int i = 0; i < lines.size(); ++i) {
                const QString l = lines[i].trimmed().left(width);
                int pad = 0;
                if (it.align & Qt::AlignRight)
                    pad = width - int(l.size());
                else if (it.align & Qt::AlignHCenter)
                    pad = (width - int(l.size())) / 2;
                put(row + offset + i, col + pad, l);
            }
        }
    }
    while (!grid.empty() && grid.back().trimmed().isEmpty())
        grid.pop_back();
    QString out;
    for (const QString& l : grid) {
        QString t = l;
        while (t.endsWith(u' '))
            t.chop(1);
        out += t + u'\n';
    }
    return out;
}

} // namespace

QString csvField(QString s)
{
    // A spreadsheet takes a field starting with one of these for a formula (which may run a
    // command); a leading apostrophe makes it show the text. A number ("-1.234,50") stays one.
    static const QRegularExpression number(QStringLiteral("^[+-]?[0-9][0-9.,]*%?$"));
    bool quote = false;
    if (!s.isEmpty() && QStringLiteral("=+-@\t\r").contains(s.front()) && !number.match(s).hasMatch()) {
        s.prepend(u'\'');
        quote = true;
    }
    if (quote || s.contains(u';') || s.contains(u'"') || s.contains(u'\n') || s.contains(u'\r')) {
        s.replace(QStringLiteral("\""), QStringLiteral("\"\""));
        return u'"' + s + u'"';
    }
    return s;
}


QString toPlainText(const RenderedDocument& doc)
{
    QStringList pages;
    for (const RenderedPage& p : doc.pages)
        pages << pageText(p);
    return pages.join(u'\f');
}

QString toCsv(const RenderedDocument& doc)
{
    // The memos of a band that `take` accepts, left to right, as one CSV line; empty when none.
    const auto line = [](const RenderedBand& b, auto take, auto textOf) {
        std::vector<const RenderedItem*> memos;
        for (const RenderedItem& it : b.items)
            if (it.kind == ReportObject::Kind::Memo && take(it))
                memos.push_back(&it);
        if (memos.empty())
            return QString();
        std::stable_sort(memos.begin(), memos.end(), [](const RenderedItem* a, const RenderedItem* c) {
            if (std::abs(a->rect.left() - c->rect.left()) > 0.05)
                return a->rect.left() < c->rect.left();
            return a->rect.top() < c->rect.top();
        });
        QStringList fields;
        for (const RenderedItem* m : memos)
            fields << csvField(textOf(*m));
        return fields.join(u';') + QStringLiteral("\r\n");
    };
    QString out;
    bool headed = false;
    for (const RenderedPage& p : doc.pages) {
        for (const RenderedBand& b : p.bands) {
            if (b.type == BandType::PageHeader && !headed) {
                const QString header = line(
                    b, [](const RenderedItem& it) { return it.columnCaption; },
                    [](const RenderedItem& it) { return it.text.simplified(); });
                headed = !header.isEmpty();
                out += header;
                continue;
            }
            if (b.type != BandType::MasterData && b.type != BandType::DetailData && b.type != BandType::Summary)
                continue;
            out += line(
                b, [](const RenderedItem&) { return true; },
                [](const RenderedItem& it) { return it.unmasked.isNull() ? it.text : it.unmasked; });
        }
    }
    return out;
}

bool writeUtf8File(const QString& path, const QString& text, bool byteOrderMark, QString* error)
{
    QByteArray bytes = byteOrderMark ? QByteArray("\xEF\xBB\xBF") : QByteArray();
    bytes += text.toUtf8();
    return writeFileAtomically(path, bytes, error);
}

} // namespace velmora::reporting
