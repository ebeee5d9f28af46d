#include "common/xlsx_writer.h"

#include "common/failure_text.h"
#include "common/file_io.h"
#include "common/rounding.h"
#include <cerrno>
#include <cstring>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>
#include <xlsxwriter.h>

namespace velmora {

XlsxWriter::XlsxWriter(QString sheetName) : m_sheet(std::move(sheetName)) {}

XlsxWriter::Cell& XlsxWriter::place(int row, int col)
{
    // A sheet has no place before A1: such a cell is kept aside, and the workbook is refused
    // when saved (the library's "out of range").
    static thread_local Cell outside;
    if (row < 0 || col < 0) {
        m_outside = true;
        return outside = Cell();
    }
    if (size_t(row) >= m_rows.size())
        m_rows.resize(size_t(row) + 1);
    auto& line = m_rows[size_t(row)];
    if (line.empty() || line.back().first < col) { // the usual order: left to right
        if (line.empty() && row > 0)
            line.reserve(m_rows[size_t(row) - 1].size());
        return line.emplace_back(col, Cell()).second;
    }
    const auto at = std::lower_bound(line.begin(), line.end(), col, [](const auto& cell, int c) { return cell.first < c; });
    if (at != line.end() && at->first == col)
        return at->second = Cell();
    return line.insert(at, {col, Cell()})->second;
}

void XlsxWriter::setText(int row, int col, const QString& text, const XlsxStyle& style)
{
    Cell& c = place(row, col);
    c.text = text;
    c.style = style;
}

void XlsxWriter::setNumber(int row, int col, double value, const XlsxStyle& style)
{
    Cell& c = place(row, col);
    c.kind = Cell::Kind::Number;
    c.number = value;
    c.style = style;
}

void XlsxWriter::setDate(int row, int col, const QDate& date, const XlsxStyle& style)
{
    Cell& c = place(row, col);
    c.kind = Cell::Kind::Date;
    c.date = date;
    c.style = style;
    if (c.style.numberFormat.isEmpty())
        c.style.numberFormat = kXlsxDateFormat;
}

void XlsxWriter::setFormula(int row, int col, const QString& formula, double cachedValue, const XlsxStyle& style)
{
    Cell& c = place(row, col);
    c.kind = Cell::Kind::Formula;
    c.text = formula;
    c.number = cachedValue;
    c.style = style;
}

void XlsxWriter::setValue(int row, int col, const QVariant& value, const XlsxStyle& style)
{
    if (value.isNull())
        return;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        setNumber(row, col, value.toDouble(), style);
        return;
    case QMetaType::QDate:
        setDate(row, col, value.toDate(), style);
        return;
    case QMetaType::QDateTime:
        setDate(row, col, value.toDateTime().date(), style);
        return;
    default:
        setText(row, col, value.toString(), style);
    }
}

void XlsxWriter::styleRange(int firstRow, int firstCol, int lastRow, int lastCol, const XlsxStyle& style)
{
    for (int r = std::max(firstRow, 0); r <= lastRow && r < int(m_rows.size()); ++r) {
        for (auto& [c, cell] : m_rows[size_t(r)]) {
            if (c < firstCol || c > lastCol)
                continue;
            XlsxStyle& s = cell.style;
            s.bold = s.bold || style.bold;
            if (s.fontSize == 0)
                s.fontSize = style.fontSize;
            if (s.numberFormat.isEmpty())
                s.numberFormat = style.numberFormat;
        }
    }
}

void XlsxWriter::setColumnWidth(int col, double characters)
{
    m_widths[col] = characters;
}

void XlsxWriter::fitColumns()
{
    QMap<int, double> widest;
    forEachCell([&widest](int, int col, const Cell& cell) {
        // The sheet title of a large font in A1 would widen the first column for nothing,
        // as Excel's own fitting leaves it overflowing into the empty cells beside it.
        if (cell.style.fontSize > 11)
            return;
        double chars = 0;
        switch (cell.kind) {
        case Cell::Kind::Text: chars = cell.text.size(); break;
        case Cell::Kind::Date: chars = 10; break;
        case Cell::Kind::Number:
        case Cell::Kind::Formula:
            // Grouped with two decimals: digits, separators and the decimals.
            chars = QString::number(qint64(std::fabs(cell.number))).size() * 4.0 / 3 + 4;
            break;
        }
        if (cell.style.bold)
            chars *= 1.1;
        widest[col] = std::max(widest.value(col), chars);
    });
    for (auto it = widest.cbegin(); it != widest.cend(); ++it)
        if (!m_widths.contains(it.key()))
            m_widths[it.key()] = std::min(it.value() + 2, 80.0);
}

const XlsxWriter::Cell* XlsxWriter::cell(int row, int col) const
{
    if (row < 0 || size_t(row) >= m_rows.size())
        return nullptr;
    const auto& line = m_rows[size_t(row)];
    const auto at = std::lower_bound(line.begin(), line.end(), col, [](const auto& cell, int c) { return cell.first < c; });
    return at != line.end() && at->first == col ? &at->second : nullptr;
}

QString XlsxWriter::textAt(int row, int col) const
{
    const Cell* c = cell(row, col);
    if (!c)
        return {};
    switch (c->kind) {
    case Cell::Kind::Text:
    case Cell::Kind::Formula: return c->text;
    case Cell::Kind::Number: return QString::number(c->number, 'f', 2);
    case Cell::Kind::Date: return c->date.toString(QStringLiteral("dd.MM.yyyy"));
    }
    return {};
}

int XlsxWriter::lastRow() const
{
    for (int r = int(m_rows.size()) - 1; r >= 0; --r)
        if (!m_rows[size_t(r)].empty())
            return r;
    return -1;
}

namespace {

// The decimals a number format shows: those of its first section (the one of positive
// numbers), two more for a percent; 4 without a decimal point.
int writtenDecimals(const QString& numberFormat)
{
    const QString format = numberFormat.section(u';', 0, 0);
    int decimals = 4;
    if (const qsizetype point = format.indexOf(u'.'); point >= 0) {
        decimals = 0;
        for (qsizetype i = point + 1; i < format.size() && (format[i] == u'0' || format[i] == u'#'); ++i)
            ++decimals;
        if (format.contains(u'%'))
            decimals += 2;
    }
    return decimals;
}

double writtenNumberOf(double value, int decimals)
{
    const double rounded = roundTo(value, decimals);
    // The double nearest to the rounded amount's decimal text, which the file then writes in
    // its shortest form. For an amount well inside a double's exact whole numbers that is the
    // whole count of the last decimal divided by the power of ten (both exact, and a division
    // is rounded to the nearest double as the text's conversion is); else through the text.
    static constexpr double kScale[] = {1.0, 10.0, 100.0, 1000.0, 10000.0, 100000.0, 1000000.0};
    if (decimals >= 0 && decimals <= 6 && std::isfinite(rounded) && std::fabs(rounded) * kScale[decimals] < 1.0e12) {
        const double units = std::nearbyint(rounded * kScale[decimals]);
        if (units != 0) // a zero keeps the sign its text has
            return units / kScale[decimals];
    }
    return QString::number(rounded, 'f', decimals).toDouble();
}

} // namespace

double XlsxWriter::writtenNumber(double value, const QString& numberFormat)
{
    return writtenNumberOf(value, writtenDecimals(numberFormat));
}

double XlsxWriter::columnWidth(int col) const
{
    return m_widths.value(col);
}

QString XlsxWriter::columnName(int col)
{
    QString name;
    for (int c = col + 1; c > 0; c = (c - 1) / 26)
        name.prepend(QChar(u'A' + (c - 1) % 26));
    return name;
}

bool XlsxWriter::save(const QString& path, QString* error) const
{
    // Every failure in the one Turkish form: the workbook, the file, what to do; the
    // library's or the system's English text as its detail.
    const auto fail = [error, &path](FailureCause cause, const QString& detail) {
        if (error)
            *error = chosenFileFailureMessage(QStringLiteral("Excel dosyası yazılamadı"), path, cause, detail);
        return false;
    };
    // The library writes the file itself, by name: to the atomic writer's temporary file,
    // which is put in place only when the whole workbook is written.
    StagedFile staged(path);
    if (!staged.isValid())
        return fail(failureCauseOfErrno(staged.errorNumber()), QString::fromLocal8Bit(std::strerror(staged.errorNumber())));
    errno = 0;
    lxw_workbook* book = workbook_new(staged.libraryPath().constData());
    if (!book) {
        const int why = errno;
        return fail(failureCauseOfErrno(why), QStringLiteral("cannot create the workbook"));
    }
    lxw_worksheet* sheet = workbook_add_worksheet(book, m_sheet.toUtf8().constData());

    // The formats made so far, in the order of their first use, with the decimals each shows.
    struct Known {
        XlsxStyle style;
        lxw_format* format = nullptr;
        int decimals = 4;
    };
    std::vector<Known> formats;
    formats.reserve(16);
    const Known* last = nullptr;
    const auto same = [](const XlsxStyle& a, const XlsxStyle& b) {
        return a.bold == b.bold && a.fontSize == b.fontSize
               && (a.numberFormat.isSharedWith(b.numberFormat) || a.numberFormat == b.numberFormat);
    };
    const auto formatOf = [&](const XlsxStyle& s) -> const Known& {
        if (last && same(last->style, s)) // cells of a column in a row share their style
            return *last;
        for (const Known& k : formats)
            if (same(k.style, s))
                return *(last = &k);
        Known k{s, nullptr, writtenDecimals(s.numberFormat)};
        if (!(s == XlsxStyle{})) {
            k.format = workbook_add_format(book);
            if (s.bold)
                format_set_bold(k.format);
            if (s.fontSize > 0)
                format_set_font_size(k.format, s.fontSize);
            if (!s.numberFormat.isEmpty())
                format_set_num_format(k.format, s.numberFormat.toUtf8().constData());
        }
        last = nullptr; // the list may move as it grows
        formats.push_back(std::move(k));
        return *(last = &formats.back());
    };

    lxw_error status = m_outside ? LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE : LXW_NO_ERROR;
    for (auto it = m_widths.cbegin(); it != m_widths.cend() && status == LXW_NO_ERROR; ++it)
        status = worksheet_set_column(sheet, lxw_col_t(it.key()), lxw_col_t(it.key()), it.value(), nullptr);
    forEachCell([&](int r, int c, const Cell& cell) {
        if (status != LXW_NO_ERROR)
            return;
        const auto row = lxw_row_t(r);
        const auto col = lxw_col_t(c);
        const Cell* it = &cell;
        const Known& k = formatOf(it->style);
        lxw_format* f = k.format;
        switch (it->kind) {
        case Cell::Kind::Text:
            status = worksheet_write_string(sheet, row, col, it->text.toUtf8().constData(), f);
            break;
        case Cell::Kind::Number:
            status = worksheet_write_number(sheet, row, col, writtenNumberOf(it->number, k.decimals), f);
            break;
        case Cell::Kind::Date: {
            lxw_datetime d{it->date.year(), it->date.month(), it->date.day(), 0, 0, 0};
            status = worksheet_write_datetime(sheet, row, col, &d, f);
            break;
        }
        case Cell::Kind::Formula:
            status = worksheet_write_formula_num(sheet, row, col, it->text.toUtf8().constData(), f,
                                                 writtenNumberOf(it->number, k.decimals));
            break;
        }
    });
    errno = 0;
    const lxw_error closed = workbook_close(book);  // frees the workbook whatever happened
    const int closeErrno = errno;
    if (status == LXW_NO_ERROR)
        status = closed;
    if (status != LXW_NO_ERROR) {
        // The zip writer says only "Error in ZIP file operation"; the system's reason tells why.
        return fail(failureCauseOfErrno(closeErrno), QString::fromUtf8(lxw_strerror(status)));
    }
    if (QString why; !staged.commit(&why))
        return fail(failureCauseOfErrno(staged.errorNumber()), QString::fromLocal8Bit(std::strerror(staged.errorNumber())));
    return true;
}

} // namespace velmora
