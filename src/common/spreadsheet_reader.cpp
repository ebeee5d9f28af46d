/*
 * Turns the first worksheet of an .xlsx or .xls file into a grid of display texts.
 * readFirstWorksheet picks the path by the file's leading bytes: .xlsx parts are unzipped and
 * parsed here, while .xls goes to a child process that sends its grid back through a pipe. Both
 * paths put their cells into a CellSink, which applies the row, column and cell limits and lays
 * out the grid at the end. Any step gives up by throwing ReadFailure, which readFirstWorksheet
 * turns into the error text of its result.
 */
#include "common/spreadsheet_reader.h"

#include <set>

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QXmlStreamReader>

#include <QDataStream>

#include <cerrno>
#include <cmath>
#include <freexl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

namespace velmora {

namespace {

// The messages a caller shows when a file cannot be read; one place each.
const char* const kMsgCannotOpen = "Dosya açılamadı: %1";
const char* const kMsgNotWorkbook =
    "Dosya bir Excel çalışma kitabı olarak okunamadı; dosya bozuk ya da başka türde olabilir.";
const char* const kMsgTooLarge = "Çalışma kitabı okunabilecek boyuttan büyük; okunmadı.";
const char* const kMsgDtd = "Çalışma kitabında DTD ya da varlık tanımı var; güvenlik gereği okunmadı.";
const char* const kMsgExternal = "Çalışma kitabının ilk sayfası dış bir bağlantıya işaret ediyor; bağlantı izlenmedi.";
const char* const kMsgNoSheet = "Çalışma kitabında okunacak sayfa bulunamadı.";
const char* const kMsgTooWide = "Sayfanın kullanılan alanı okunabilecek boyuttan geniş; okunmadı.";

// The size of an .xlsx sheet in Excel, whose last cell is XFD1048576. These bound what a reference
// may name; how much is kept is decided by SheetLimits.
constexpr int kExcelMaxRows = 1048576;
constexpr int kExcelMaxColumns = 16384;

// Carries the text for the user up to readFirstWorksheet or, inside the child process, to
// childResult. It has no standard base class, so a handler for std::exception does not catch it.
struct ReadFailure {
    QString message;
};

[[noreturn]] void fail(const char* message) { throw ReadFailure{QString::fromUtf8(message)}; }

// Cells found while reading, before the grid is laid out: only rows within the limit keep
// their text; the rest only move the used extent.
class CellSink {
public:
    explicit CellSink(const SheetLimits& limits) : m_limits(limits) {}

    // Empty texts return first, so blank cells that are merely formatted do not stretch the used
    // area. A cell that is too wide stops the read even in a row past the limit, because such rows
    // are still checked and counted. If a position comes twice, both entries are stored and the
    // later one wins in grid().
    void put(int row, int col, QString text)
    {
        if (text.isEmpty())
            return;
        if (col >= m_limits.maxColumns)
            fail(kMsgTooWide);
        if (text.size() > m_limits.maxTextLength)
            text.truncate(m_limits.maxTextLength);
        m_lastRow = std::max(m_lastRow, row);
        m_lastCol = std::max(m_lastCol, col);
        if (row < m_limits.maxRows) {
            m_cells.push_back({row, col, std::move(text)});
            if (qint64(m_cells.size()) > m_limits.maxCells)
                fail(kMsgTooLarge);
        }
    }

    // Callable on an rvalue only, because it moves the texts out and leaves the sink spent. With
    // maxRows 1000 and the last filled cell at row index 1199, usedRows is 1200, 1000 rows are
    // laid out and rowsLeftOut is 200. An empty sheet keeps m_lastRow at -1 and so gives 0 rows.
    SheetGrid grid() &&
    {
        SheetGrid g;
        g.rowLimit = m_limits.maxRows;
        g.usedRows = m_lastRow + 1;
        const int rows = std::min(g.usedRows, m_limits.maxRows);
        const int cols = m_lastCol + 1;
        g.rowsLeftOut = g.usedRows - rows;
        // The grid is dense, so two cells in opposite corners would be enough to demand a huge
        // one. The product is checked in 64 bits before anything is allocated; the count in put()
        // covers stored cells alone.
        if (qint64(rows) * cols > m_limits.maxCells)
            fail(kMsgTooLarge);
        QStringList empty;
        for (int c = 0; c < cols; ++c)
            empty << QString();
        g.rows.assign(rows, empty);
        for (auto& cell : m_cells)
            g.rows[cell.row][cell.col] = std::move(cell.text);
        for (const auto& [row, col] : m_unresolved)
            if (row < rows && col < cols)
                g.formulasWithoutResult.insert({row, col});
        return g;
    }

    // A formula cell the workbook keeps no result of: it reads empty, and is told apart.
    void formulaWithoutResult(int row, int col)
    {
        if (col >= m_limits.maxColumns)
            fail(kMsgTooWide);
        m_lastRow = std::max(m_lastRow, row);
        m_lastCol = std::max(m_lastCol, col);
        if (row < m_limits.maxRows && m_unresolved.size() < size_t(m_limits.maxCells))
            m_unresolved.insert({row, col});
    }

private:
    struct Cell {
        int row;
        int col;
        QString text;
    };
    // Held by reference, so the limits must outlive the sink; the same goes for ZipArchive.
    const SheetLimits& m_limits;
    std::vector<Cell> m_cells;
    std::set<std::pair<int, int>> m_unresolved;
    int m_lastRow = -1;
    int m_lastCol = -1;
};

// ---------------------------------------------------------------- .xlsx

class ZipArchive {
public:
    ZipArchive(const QString& path, const SheetLimits& limits) : m_limits(limits)
    {
        int err = 0;
        m_zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &err);
        if (!m_zip)
            fail(kMsgNotWorkbook);
    }
    ~ZipArchive()
    {
        // Closes the archive without writing anything back.
        if (m_zip)
            zip_discard(m_zip);
    }
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    bool has(const QString& name) const { return zip_name_locate(m_zip, name.toUtf8().constData(), 0) >= 0; }

    // The unpacked part, read in pieces and never past the limit whatever the header claims.
    QByteArray read(const QString& name) const
    {
        const zip_int64_t index = zip_name_locate(m_zip, name.toUtf8().constData(), 0);
        if (index < 0)
            fail(kMsgNotWorkbook);
        // A part whose stated unpacked size is past the limit is refused before anything is
        // unpacked; otherwise its room is taken once, so the buffer never doubles past it.
        zip_stat_t st;
        zip_stat_init(&st);
        // -1 means that the archive states no size. In that case maxPartBytes alone bounds the
        // loop below.
        qint64 stated = -1;
        if (zip_stat_index(m_zip, zip_uint64_t(index), 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE))
            stated = qint64(st.size);
        if (stated > m_limits.maxPartBytes)
            fail(kMsgTooLarge);
        zip_file_t* f = zip_fopen_index(m_zip, zip_uint64_t(index), 0);
        if (!f)
            fail(kMsgNotWorkbook);
        QByteArray out;
        if (stated > 0)
            out.reserve(qsizetype(stated));
        char buffer[65536];
        for (;;) {
            const zip_int64_t n = zip_fread(f, buffer, sizeof buffer);
            if (n < 0) {
                zip_fclose(f);
                fail(kMsgNotWorkbook);
            }
            if (n == 0)
                break;
            // Checked before the append, so the buffer never holds more than allowed. A part that
            // unpacks to more than its stated size is refused too, even when it is far below the
            // limit.
            if (out.size() + n > m_limits.maxPartBytes || (stated >= 0 && out.size() + n > stated)) {
                zip_fclose(f);
                fail(kMsgTooLarge);
            }
            out.append(buffer, qsizetype(n));
        }
        zip_fclose(f);
        return out;
    }

private:
    const SheetLimits& m_limits;
    zip_t* m_zip = nullptr;
};

// A reader over one part that refuses any document type declaration, so no entity is ever
// declared or expanded.
class PartReader : public QXmlStreamReader {
public:
    explicit PartReader(const QByteArray& data) : QXmlStreamReader(data) {}

    // Moves to the next start tag at whatever depth, so callers pick elements by name and need not
    // follow the nesting. False means that the document ended properly; broken XML throws, so a
    // truncated part is not mistaken for a short one.
    bool nextStart()
    {
        while (!atEnd()) {
            const TokenType t = readNext();
            if (t == DTD || t == EntityReference)
                fail(kMsgDtd);
            if (t == StartElement)
                return true;
        }
        if (hasError())
            fail(kMsgNotWorkbook);
        return false;
    }
    // The text of the current element, refusing the same as above.
    QString text()
    {
        QString out;
        while (!atEnd()) {
            const TokenType t = readNext();
            if (t == DTD || t == EntityReference)
                fail(kMsgDtd);
            if (t == Characters)
                out += this->QXmlStreamReader::text();
            else if (t == StartElement)
                skipCurrentElement();
            else if (t == EndElement)
                return out;
        }
        fail(kMsgNotWorkbook);
    }
    // Text of every <t> within the current element, leaving out phonetic runs (<rPh>).
    QString runs()
    {
        QString out;
        // Counts the open elements, starting with the current one. text() and skipCurrentElement()
        // consume their own end tags, so those two branches leave the depth alone; counting them
        // would make the loop run past the current element.
        int depth = 1;
        while (depth > 0 && !atEnd()) {
            const TokenType t = readNext();
            if (t == DTD || t == EntityReference)
                fail(kMsgDtd);
            if (t == StartElement) {
                if (name() == QLatin1String("t"))
                    out += text();
                else if (name() == QLatin1String("rPh"))
                    skipCurrentElement();
                else
                    ++depth;
            } else if (t == EndElement) {
                --depth;
            }
        }
        if (hasError())
            fail(kMsgNotWorkbook);
        return out;
    }
    // Compares the local name without its prefix, so "id" finds r:id on a sheet element and does
    // not match sheetId. A missing attribute gives an empty string.
    QString attr(const char* local) const
    {
        // Held const: iterating the returned list directly would copy it.
        const QXmlStreamAttributes all = attributes();
        for (const auto& a : all)
            if (a.name() == QLatin1String(local))
                return a.value().toString();
        return {};
    }
};

QString partFolder(const QString& part)
{
    const int slash = part.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : part.left(slash + 1);
}

// A relationship target against the folder of its source part; nothing outside the package.
QString resolveTarget(const QString& folder, const QString& target)
{
    QString path = target.startsWith(QLatin1Char('/')) ? target.mid(1) : folder + target;
    QStringList parts;
    for (const QString& p : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (p == QLatin1String("."))
            continue;
        if (p == QLatin1String("..")) {
            if (parts.isEmpty())
                fail(kMsgNotWorkbook);
            parts.removeLast();
        } else {
            parts << p;
        }
    }
    return parts.join(QLatin1Char('/'));
}

struct Relationship {
    QString type;
    QString target;
    bool external = false;
};

QHash<QString, Relationship> readRelationships(const ZipArchive& zip, const QString& part)
{
    QHash<QString, Relationship> out;
    // The relationships of "xl/workbook.xml" lie in "xl/_rels/workbook.xml.rels"; an empty part
    // name gives "_rels/.rels", those of the package itself. A part without such a file has no
    // relationships, which is no error here.
    const QString relsPart = partFolder(part) + QStringLiteral("_rels/") + part.mid(partFolder(part).size()) + QStringLiteral(".rels");
    if (!zip.has(relsPart))
        return out;
    PartReader xml(zip.read(relsPart));
    while (xml.nextStart()) {
        if (xml.name() != QLatin1String("Relationship"))
            continue;
        Relationship r;
        r.type = xml.attr("Type");
        r.external = xml.attr("TargetMode").compare(QLatin1String("External"), Qt::CaseInsensitive) == 0;
        // An external target stays as written, since it is an address and not a path in the
        // package. It is kept so that readXlsx can tell a linked sheet from a missing one.
        r.target = r.external ? xml.attr("Target") : resolveTarget(partFolder(part), xml.attr("Target"));
        out.insert(xml.attr("Id"), r);
    }
    return out;
}

// Whether a number format shows a date and whether it shows a time. Quoted texts, escaped
// characters and bracketed colours or conditions are no format letters; elapsed [h] is time.
struct DateShape {
    bool date = false;
    bool time = false;
};

// Walks the format code once and notes which letters it meets. In "dd.mm.yyyy hh:mm" the first mm
// falls before any hour and counts as month, the second comes after time is set and changes
// nothing, so both flags end up true. "General" holds none of these letters and stays a plain
// number.
DateShape shapeOfFormat(const QString& code)
{
    DateShape s;
    bool quoted = false;
    for (int i = 0; i < code.size(); ++i) {
        const QChar ch = code.at(i);
        if (quoted) {
            quoted = ch != QLatin1Char('"');
            continue;
        }
        if (ch == QLatin1Char('"')) {
            quoted = true;
        } else if (ch == QLatin1Char('\\') || ch == QLatin1Char('_') || ch == QLatin1Char('*')) {
            // These three take the next character as a literal, a padding width or a fill, so it
            // is skipped: the d in "_d" is no day.
            ++i;
        } else if (ch == QLatin1Char('[')) {
            const int end = code.indexOf(QLatin1Char(']'), i);
            if (end < 0)
                break;
            const QString inner = code.mid(i + 1, end - i - 1).toLower();
            // Elapsed time is a run of one letter, as in [h] or [mm]. [Magenta] also begins with m
            // but has other letters, so it is passed over as a colour.
            if (!inner.isEmpty() && (inner.at(0) == QLatin1Char('h') || inner.at(0) == QLatin1Char('m') || inner.at(0) == QLatin1Char('s'))
                && inner.count(inner.at(0)) == inner.size())
                s.time = true;
            i = end;
        } else if (ch == QLatin1Char(';')) {
            break; // the first section decides, as for a positive value
        } else {
            const QChar l = ch.toLower();
            if (l == QLatin1Char('d') || l == QLatin1Char('y'))
                s.date = true;
            else if (l == QLatin1Char('h') || l == QLatin1Char('s'))
                s.time = true;
            else if (l == QLatin1Char('m') && !s.time)
                s.date = true; // a lone month; after an hour it is minutes
        }
    }
    // Corrects minutes that came before the seconds: in "mm:ss" the m first sets date, then the s
    // sets time. With no d or y in the code the date is dropped again and the cell shows a time.
    if (s.time && !code.contains(QLatin1Char('d'), Qt::CaseInsensitive) && !code.contains(QLatin1Char('y'), Qt::CaseInsensitive))
        s.date = false;
    return s;
}

// A workbook can use these format ids without storing their codes, so they are recognised by
// number. An id outside the ranges is treated as a plain number.
DateShape shapeOfBuiltIn(int id)
{
    if ((id >= 14 && id <= 17) || (id >= 27 && id <= 36) || (id >= 50 && id <= 58))
        return {true, false};
    if ((id >= 18 && id <= 21) || (id >= 45 && id <= 47))
        return {false, true};
    if (id == 22)
        return {true, true};
    return {};
}

// The result is indexed by a cell's s attribute, so every xf in cellXfs must add exactly one
// entry. The custom formats have to be known by then, which holds because numFmts comes before
// cellXfs in a styles part. It reads tokens itself instead of using nextStart because it needs the
// end tag of cellXfs: xf elements also stand in cellStyleXfs, and counting those would shift every
// index.
std::vector<DateShape> readStyles(const ZipArchive& zip, const QString& part)
{
    std::vector<DateShape> xfs;
    if (part.isEmpty() || !zip.has(part))
        return xfs;
    QHash<int, DateShape> custom;
    PartReader xml(zip.read(part));
    bool inCellXfs = false;
    while (!xml.atEnd()) {
        const auto t = xml.readNext();
        if (t == QXmlStreamReader::DTD || t == QXmlStreamReader::EntityReference)
            fail(kMsgDtd);
        if (t == QXmlStreamReader::EndElement && xml.name() == QLatin1String("cellXfs"))
            inCellXfs = false;
        if (t != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("numFmt")) {
            custom.insert(xml.attr("numFmtId").toInt(), shapeOfFormat(xml.attr("formatCode")));
        } else if (xml.name() == QLatin1String("cellXfs")) {
            inCellXfs = true;
        } else if (inCellXfs && xml.name() == QLatin1String("xf")) {
            const int id = xml.attr("numFmtId").toInt();
            xfs.push_back(custom.contains(id) ? custom.value(id) : shapeOfBuiltIn(id));
            if (xfs.size() > 1'000'000)
                fail(kMsgTooLarge);
        }
    }
    if (xml.hasError())
        fail(kMsgNotWorkbook);
    return xfs;
}

QStringList readSharedStrings(const ZipArchive& zip, const QString& part, const SheetLimits& limits)
{
    QStringList out;
    if (part.isEmpty() || !zip.has(part))
        return out;
    PartReader xml(zip.read(part));
    while (xml.nextStart()) {
        if (xml.name() != QLatin1String("si"))
            continue;
        QString s = xml.runs();
        if (s.size() > limits.maxTextLength)
            s.truncate(limits.maxTextLength);
        // Cells name a shared string by its position, so empty strings are added as well. Skipping
        // one would move all later texts to the wrong cells.
        out << s;
        if (out.size() > limits.maxSharedStrings)
            fail(kMsgTooLarge);
    }
    return out;
}

// "AB12" -> row 11, column 27 (0-based); false for anything else.
bool parseReference(QStringView ref, int& row, int& col)
{
    int i = 0;
    int c = 0;
    while (i < ref.size() && ref[i].isLetter() && ref[i].unicode() < 128) {
        // Letters count in base 26 with A as 1: "AB" gives 1 * 26 + 2 = 28, which is column 27
        // from zero. The limit is tested at every letter, and likewise at every digit below, so a
        // long reference stops before the int can overflow. Row 0 is refused, and row and col are
        // written on success alone.
        c = c * 26 + (ref[i].toUpper().unicode() - 'A' + 1);
        if (c > kExcelMaxColumns)
            return false;
        ++i;
    }
    if (i == 0 || i == ref.size())
        return false;
    int r = 0;
    for (; i < ref.size(); ++i) {
        if (!ref[i].isDigit())
            return false;
        r = r * 10 + (ref[i].unicode() - '0');
        if (r > kExcelMaxRows)
            return false;
    }
    if (r == 0)
        return false;
    row = r - 1;
    col = c - 1;
    return true;
}

// A value that does not parse as a number is returned as stored. The shape decides between a date
// text and a number text; both helpers put a decimal comma or dots in place without asking the
// system's locale.
QString numberCell(const QString& v, const DateShape& shape, bool date1904)
{
    bool ok = false;
    const double d = v.trimmed().toDouble(&ok);
    if (!ok)
        return v;
    if (shape.date || shape.time)
        return excelDateText(d, date1904, shape.date, shape.time);
    return excelNumberText(d);
}

void readSheet(const ZipArchive& zip, const QString& part, const QStringList& shared,
               const std::vector<DateShape>& styles, bool date1904, CellSink& sink)
{
    PartReader xml(zip.read(part));
    int rowIndex = -1;
    int colIndex = -1;
    while (xml.nextStart()) {
        if (xml.name() == QLatin1String("row")) {
            const QString r = xml.attr("r");
            // A row may leave out its number and then follows the one before. rowIndex counts from
            // 0 and n from 1, hence the 2: the first such row gets -1 + 2 = 1. Text that is no
            // number parses as 0 and is refused.
            const int n = r.isEmpty() ? rowIndex + 2 : r.toInt();
            if (n < 1 || n > kExcelMaxRows)
                fail(kMsgNotWorkbook);
            rowIndex = n - 1;
            colIndex = -1;
            continue;
        }
        if (xml.name() != QLatin1String("c"))
            continue;
        const QString ref = xml.attr("r");
        // A cell without a reference stands right of the previous one, so after D5 it is E5. The
        // position is stored back below for the next cell, and a reference may also move it to
        // another row.
        int row = rowIndex, col = colIndex + 1;
        if (!ref.isEmpty() && !parseReference(ref, row, col))
            fail(kMsgNotWorkbook);
        if (row < 0 || col >= kExcelMaxColumns)
            fail(kMsgNotWorkbook);
        rowIndex = row;
        colIndex = col;
        const QString type = xml.attr("t");
        const QString styleText = xml.attr("s");
        const int style = styleText.isEmpty() ? 0 : styleText.toInt();
        // A style index outside the table, or a workbook without styles, gives the plain number
        // shape instead of a failure.
        const DateShape shape = style >= 0 && size_t(style) < styles.size() ? styles[size_t(style)] : DateShape{};
        QString value;
        bool inlineText = false;
        bool formula = false, stored = false;
        // The cell's children: the formula is passed over, only its stored result is read.
        while (!xml.atEnd()) {
            const auto t = xml.readNext();
            if (t == QXmlStreamReader::DTD || t == QXmlStreamReader::EntityReference)
                fail(kMsgDtd);
            if (t == QXmlStreamReader::EndElement && xml.name() == QLatin1String("c"))
                break;
            if (t != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == QLatin1String("v")) {
                value = xml.text();
                stored = true;
            } else if (xml.name() == QLatin1String("is")) {
                value = xml.runs();
                inlineText = true;
            } else {
                formula = formula || xml.name() == QLatin1String("f");
                xml.skipCurrentElement();
            }
        }
        if (xml.hasError())
            fail(kMsgNotWorkbook);
        QString text;
        // These types carry their text directly: "str" is the text result of a formula and "e" an
        // error such as #DIV/0!, shown as it stands.
        if (inlineText || type == QLatin1String("inlineStr") || type == QLatin1String("str") || type == QLatin1String("e")) {
            text = value;
        } else if (type == QLatin1String("s")) {
            bool ok = false;
            const int k = value.trimmed().toInt(&ok);
            // An index outside the shared strings fails the whole read, since any other text in
            // its place would be wrong data.
            if (!ok || k < 0 || k >= shared.size())
                fail(kMsgNotWorkbook);
            text = shared.at(k);
        } else if (type == QLatin1String("b")) {
            text = value.trimmed() == QLatin1String("1") ? QStringLiteral("DOĞRU") : value.isEmpty() ? QString() : QStringLiteral("YANLIŞ");
        } else if (type == QLatin1String("d")) {
            const QDateTime dt = QDateTime::fromString(value.trimmed(), Qt::ISODate);
            // The output holds the date alone, whatever time the value carries. A value that
            // cannot be read as an ISO date is shown as stored.
            const QDate d = dt.isValid() ? dt.date() : QDate::fromString(value.trimmed(), Qt::ISODate);
            text = d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : value;
        } else if (!value.isEmpty()) {
            text = numberCell(value, shape, date1904);
        }
        if (formula && !stored && text.isEmpty())
            sink.formulaWithoutResult(row, col);
        sink.put(row, col, std::move(text));
    }
}

SheetGrid readXlsx(const QString& path, const SheetLimits& limits)
{
    ZipArchive zip(path, limits);
    // The usual place of the workbook part, used unless the package's own relationships name
    // another.
    QString workbook = QStringLiteral("xl/workbook.xml");
    for (const Relationship& r : readRelationships(zip, QStringLiteral("")).values())
        if (r.type.endsWith(QLatin1String("/officeDocument")) && !r.external)
            workbook = r.target;
    if (!zip.has(workbook))
        fail(kMsgNotWorkbook);
    const auto rels = readRelationships(zip, workbook);
    QString firstSheetId;
    bool date1904 = false;
    {
        PartReader xml(zip.read(workbook));
        while (xml.nextStart()) {
            if (xml.name() == QLatin1String("workbookPr")) {
                const QString v = xml.attr("date1904");
                date1904 = v == QLatin1String("1") || v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
            } else if (xml.name() == QLatin1String("sheet") && firstSheetId.isEmpty()) {
                // Takes the first sheet in the order of the workbook, which is that of the tabs;
                // the name of the part says nothing about the order. What is kept is the
                // relationship id, to be looked up in rels.
                firstSheetId = xml.attr("id");
            }
        }
    }
    if (firstSheetId.isEmpty() || !rels.contains(firstSheetId))
        fail(kMsgNoSheet);
    const Relationship sheet = rels.value(firstSheetId);
    if (sheet.external)
        fail(kMsgExternal);
    if (!zip.has(sheet.target))
        fail(kMsgNoSheet);
    QString sharedPart, stylesPart;
    for (const Relationship& r : rels) {
        if (r.external)
            continue;
        // Matching the end of the type covers both the transitional and the strict form of the
        // namespace.
        if (r.type.endsWith(QLatin1String("/sharedStrings")))
            sharedPart = r.target;
        else if (r.type.endsWith(QLatin1String("/styles")))
            stylesPart = r.target;
    }
    // Strings and styles must be loaded before the sheet, because its cells refer to both by
    // index. A workbook without either part gives empty tables.
    const QStringList shared = readSharedStrings(zip, sharedPart, limits);
    const std::vector<DateShape> styles = readStyles(zip, stylesPart);
    CellSink sink(limits);
    readSheet(zip, sheet.target, shared, styles, date1904, sink);
    return std::move(sink).grid();
}

// ---------------------------------------------------------------- .xls

QString xlsDateText(const char* text, bool withTime)
{
    const QString s = QString::fromUtf8(text);
    if (withTime) {
        const QDateTime dt = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        return dt.isValid() ? dt.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")) : s;
    }
    const QDate d = QDate::fromString(s, QStringLiteral("yyyy-MM-dd"));
    return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : s;
}

// Runs inside the child process, called through childResult. Formulas are not told apart here, so
// formulasWithoutResult stays empty for an .xls file.
SheetGrid readXls(const QString& path, const SheetLimits& limits)
{
    const void* handle = nullptr;
    if (freexl_open(QFile::encodeName(path).constData(), &handle) != FREEXL_OK) {
        // FreeXL can leave a handle behind even when opening fails, so it is released here; after
        // a success the Closer below does that on every way out, exceptions included.
        if (handle)
            freexl_close(handle);
        fail(kMsgNotWorkbook);
    }
    struct Closer {
        const void* h;
        ~Closer() { freexl_close(h); }
    } closer{handle};
    unsigned int sheets = 0;
    if (freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK || sheets == 0)
        fail(kMsgNoSheet);
    if (freexl_select_active_worksheet(handle, 0) != FREEXL_OK)
        fail(kMsgNotWorkbook);
    unsigned int rows = 0;
    unsigned short cols = 0;
    if (freexl_worksheet_dimensions(handle, &rows, &cols) != FREEXL_OK)
        fail(kMsgNotWorkbook);
    if (rows > unsigned(kExcelMaxRows))
        fail(kMsgNotWorkbook);
    CellSink sink(limits);
    // Goes through all rows, including those past maxRows: the sink drops their texts but needs to
    // see them for usedRows and for the warning about rows left out.
    for (unsigned int r = 0; r < rows; ++r) {
        for (unsigned short c = 0; c < cols; ++c) {
            FreeXL_CellValue v;
            if (freexl_get_cell_value(handle, r, c, &v) != FREEXL_OK)
                fail(kMsgNotWorkbook);
            QString text;
            switch (v.type) {
            case FREEXL_CELL_INT: text = excelNumberText(v.value.int_value); break;
            case FREEXL_CELL_DOUBLE: text = excelNumberText(v.value.double_value); break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT: text = QString::fromUtf8(v.value.text_value); break;
            case FREEXL_CELL_DATE: text = xlsDateText(v.value.text_value, false); break;
            case FREEXL_CELL_DATETIME: text = xlsDateText(v.value.text_value, true); break;
            case FREEXL_CELL_TIME: text = QString::fromUtf8(v.value.text_value); break;
            default: break;
            }
            sink.put(int(r), int(c), std::move(text));
        }
    }
    return std::move(sink).grid();
}

// FreeXL has read past its buffers on damaged files, so a BIFF file is parsed in a child
// process of its own with bounded memory and time; only the texts come back, through a pipe.
// A child that crashes, overruns or hangs is a file that cannot be read.
constexpr int kChildSeconds = 30;

// Packs the grid as a flag of 1, the used rows, the rows left out, the row limit, the row count
// and then the rows. readXlsIsolated reads the fields in this same order and with these same
// widths, so both must change together. A ReadFailure is sent as a flag of 0 and its message,
// which lets the parent show the exact reason.
QByteArray childResult(const QString& path, const SheetLimits& limits)
{
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    try {
        const SheetGrid g = readXls(path, limits);
        s << quint8(1) << qint32(g.usedRows) << qint32(g.rowsLeftOut) << qint32(g.rowLimit) << quint32(g.rows.size());
        for (const QStringList& row : g.rows)
            s << row;
    } catch (const ReadFailure& e) {
        out.clear();
        QDataStream f(&out, QIODevice::WriteOnly);
        f << quint8(0) << e.message;
    }
    return out;
}

SheetGrid readXlsIsolated(const QString& path, const SheetLimits& limits)
{
    int fds[2];
    if (pipe(fds) != 0)
        fail(kMsgNotWorkbook);
    const pid_t child = fork();
    if (child < 0) {
        close(fds[0]);
        close(fds[1]);
        fail(kMsgNotWorkbook);
    }
    if (child == 0) {
        close(fds[0]);
#if !defined(__SANITIZE_ADDRESS__)
        // 2 GiB of address space, after which allocations fail. AddressSanitizer reserves far more
        // than that for itself, so a build with it goes without this limit.
        const rlim_t memory = rlim_t(2048) * 1024 * 1024;
        const rlimit as{memory, memory};
        setrlimit(RLIMIT_AS, &as);
#endif
        // Bounds computing time and so ends a parser stuck in a loop. A child that merely sleeps
        // uses none of it and is caught by the parent's deadline instead.
        const rlimit cpu{kChildSeconds, kChildSeconds};
        setrlimit(RLIMIT_CPU, &cpu);
        QByteArray out;
        try {
            out = childResult(path, limits);
        } catch (...) {
            // _exit leaves without running the exit handlers and without flushing the stdio
            // buffers that were copied from the parent by fork. Any status other than 0 makes the
            // parent report an unreadable file.
            _exit(2);
        }
        const char* p = out.constData();
        qsizetype left = out.size();
        while (left > 0) {
            // A pipe may accept less than was offered, so the loop carries on from where the last
            // write stopped.
            const ssize_t n = write(fds[1], p, size_t(left));
            if (n <= 0)
                _exit(3);
            p += n;
            left -= n;
        }
        close(fds[1]);
        _exit(0);
    }
    // The parent's copy of the write end has to go: while it is open, read() never reports the end
    // of the data and the loop would wait until the deadline.
    close(fds[1]);
    QByteArray data;
    bool timedOut = false, tooLarge = false;
        const qint64 deadline = QDateTime::currentMSecsSinceEpoch() + qint64(kChildSeconds) * 1000;
    char buffer[65536];
    for (;;) {
        const qint64 wait = deadline - QDateTime::currentMSecsSinceEpoch();
        if (wait <= 0) {
            timedOut = true;
            break;
        }
        pollfd pfd{fds[0], POLLIN, 0};
        // Waits at most a second at a time and then looks at the deadline again. A timeout or an
        // interrupting signal just starts another round; when the child closes its end, poll
        // reports that and read() returns 0.
        const int ready = poll(&pfd, 1, int(std::min<qint64>(wait, 1000)));
        if (ready < 0 && errno != EINTR)
            break;
        if (ready <= 0)
            continue;
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        data.append(buffer, qsizetype(n));
        if (data.size() > limits.maxPartBytes) {
            tooLarge = true;
            break;
        }
    }
    // Closed before waiting, so a child still writing gets an error instead of blocking on a full
    // pipe, which would leave waitpid below waiting with it.
    close(fds[0]);
    if (timedOut || tooLarge)
        kill(child, SIGKILL);
    int status = 0;
    // Collects the child so that it does not stay behind as a zombie, trying again when a signal
    // interrupts the wait.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // Comes before the check of the exit status: a child killed for its size did not exit normally
    // and would otherwise be reported as unreadable.
    if (tooLarge)
        fail(kMsgTooLarge);
    if (timedOut || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        fail(kMsgNotWorkbook);
    QDataStream in(data);
    quint8 ok = 0;
    in >> ok;
    // An empty reply also lands here, because reading past the end leaves the flag at 0. The
    // message is then empty too and the general one takes its place.
    if (ok == 0) {
        QString message;
        in >> message;
        throw ReadFailure{message.isEmpty() ? QString::fromUtf8(kMsgNotWorkbook) : message};
    }
    SheetGrid g;
    qint32 used = 0, left = 0, limit = 0;
    quint32 rows = 0;
    in >> used >> left >> limit >> rows;
    // The row count comes from a process that has parsed a possibly damaged file, so it is held
    // against maxRows before memory is reserved for it.
    if (in.status() != QDataStream::Ok || rows > quint32(limits.maxRows))
        fail(kMsgNotWorkbook);
    g.usedRows = used;
    g.rowsLeftOut = left;
    g.rowLimit = limit;
    g.rows.reserve(rows);
    for (quint32 r = 0; r < rows; ++r) {
        QStringList row;
        in >> row;
        g.rows.push_back(std::move(row));
    }
    // One check after the loop is enough, as QDataStream keeps its first error: a reply cut short
    // anywhere in the rows shows up here.
    if (in.status() != QDataStream::Ok)
        fail(kMsgNotWorkbook);
    return g;
}

} // namespace

// Any position outside the grid reads as empty, so callers can ask for optional columns without
// testing the width first.
QString SheetGrid::cell(int row, int col) const
{
    if (row < 0 || row >= rowCount() || col < 0 || col >= int(rows[size_t(row)].size()))
        return {};
    return rows[size_t(row)].at(col);
}

QString SheetGrid::cutWarning() const
{
    if (rowsLeftOut <= 0)
        return {};
    // arg() replaces both places marked %1 with the same row limit.
    return QStringLiteral("Sayfada %1 satırdan fazla veri var; yalnızca ilk %1 satır alındı.").arg(rowLimit);
}

// Fifteen significant digits hide binary rounding: 0.1 + 0.2 gives "0,3". Very large values take
// an exponent, so 1e20 becomes "1E+20". Infinity and NaN give an empty text, and the test for 0
// also keeps a negative zero from showing as "-0".
QString excelNumberText(double value)
{
    if (!std::isfinite(value))
        return {};
    if (value == 0)
        return QStringLiteral("0");
    QString s = QString::number(value, 'g', 15);
    s.replace(QLatin1Char('e'), QLatin1Char('E'));
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    return s;
}

// The whole part counts days and the fraction is the share of a day: 45000.5 gives 15.03.2023 and
// 12:00:00 in the 1900 system. A value outside the accepted range is shown as a plain number. With
// both flags false the date is returned.
QString excelDateText(double serial, bool date1904, bool withDate, bool withTime)
{
    if (!std::isfinite(serial) || serial < 0 || serial > 2958466)
        return excelNumberText(serial);
    qint64 whole = qint64(std::floor(serial));
    qint64 seconds = qint64(std::llround((serial - double(whole)) * 86400.0));
    // Rounding can fill up the day: 44999.999999 gives 86400 seconds, which must become midnight
    // of day 45000. Without the carry the time would wrap to 00:00:00 on the day before.
    if (seconds >= 86400) {
        ++whole;
        seconds -= 86400;
    }
    QString dateText;
    if (date1904) {
        dateText = QDate(1904, 1, 1).addDays(whole).toString(QStringLiteral("dd.MM.yyyy"));
    } else if (whole == 60) {
        dateText = QStringLiteral("29.02.1900"); // the 1900 system's day that never was
    } else {
        // Serials before the false leap day count from 31.12.1899, later ones from 30.12.1899.
        const QDate base = whole < 60 ? QDate(1899, 12, 31) : QDate(1899, 12, 30);
        dateText = base.addDays(whole).toString(QStringLiteral("dd.MM.yyyy"));
    }
    const QString timeText = QTime(0, 0).addSecs(int(seconds)).toString(QStringLiteral("HH:mm:ss"));
    if (withDate && withTime)
        return dateText + QLatin1Char(' ') + timeText;
    if (withTime)
        return timeText;
    return dateText;
}

// No ReadFailure leaves this function: it ends in the error text, and the grid is emptied so that
// no partial data goes with it. Running out of memory is reported as a workbook that is too large.
SheetReadResult readFirstWorksheet(const QString& path, const SheetLimits& limits)
{
    SheetReadResult out;
    try {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            throw ReadFailure{QString::fromUtf8(kMsgCannotOpen).arg(QFileInfo(path).fileName())};
        if (f.size() > limits.maxFileBytes)
            fail(kMsgTooLarge);
        // The content decides and not the file name, so a workbook with the wrong extension is
        // still read. The file is closed again because both readers open it by path themselves.
        const QByteArray magic = f.read(8);
        f.close();
        if (magic.startsWith("PK\x03\x04"))
            out.grid = readXlsx(path, limits);
        else if (magic.startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1")))
            out.grid = readXlsIsolated(path, limits);
        else
            fail(kMsgNotWorkbook);
    } catch (const ReadFailure& e) {
        out.grid = {};
        out.error = e.message;
    } catch (const std::bad_alloc&) {
        out.grid = {};
        out.error = QString::fromUtf8(kMsgTooLarge);
    }
    return out;
}

} // namespace velmora
