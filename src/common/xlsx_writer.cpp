#include "common/xlsx_writer.h"

#include "common/failure_text.h"
#include "common/rounding.h"
#include <cerrno>
#include <cstring>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <xlsxwriter.h>

namespace velmora {

XlsxWriter::XlsxWriter(QString sheetName) : m_sheet(std::move(sheetName)) {}

void XlsxWriter::setText(int row, int col, const QString& text, const XlsxStyle& style)
{
    Cell c;
    c.text = text;
    c.style = style;
    m_cells[{row, col}] = c;
}

void XlsxWriter::setNumber(int row, int col, double value, const XlsxStyle& style)
{
    Cell c;
    c.kind = Cell::Kind::Number;
    c.number = value;
    c.style = style;
    m_cells[{row, col}] = c;
}

void XlsxWriter::setDate(int row, int col, const QDate& date, const XlsxStyle& style)
{
    Cell c;
    c.kind = Cell::Kind::Date;
    c.date = date;
    c.style = style;
    if (c.style.numberFormat.isEmpty())
        c.style.numberFormat = kXlsxDateFormat;
    m_cells[{row, col}] = c;
}

void XlsxWriter::setFormula(int row, int col, const QString& formula, double cachedValue, const XlsxStyle& style)
{
    Cell c;
    c.kind = Cell::Kind::Formula;
    c.text = formula;
    c.number = cachedValue;
    c.style = style;
    m_cells[{row, col}] = c;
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
    for (auto it = m_cells.begin(); it != m_cells.end(); ++it) {
        const auto [r, c] = it.key();
        if (r < firstRow || r > lastRow || c < firstCol || c > lastCol)
            continue;
        XlsxStyle& s = it->style;
        s.bold = s.bold || style.bold;
        if (s.fontSize == 0)
            s.fontSize = style.fontSize;
        if (s.numberFormat.isEmpty())
            s.numberFormat = style.numberFormat;
    }
}

void XlsxWriter::setColumnWidth(int col, double characters)
{
    m_widths[col] = characters;
}

void XlsxWriter::fitColumns()
{
    QMap<int, double> widest;
    for (auto it = m_cells.cbegin(); it != m_cells.cend(); ++it) {
        // The sheet title of a large font in A1 would widen the first column for nothing,
        // as Excel's own fitting leaves it overflowing into the empty cells beside it.
        if (it->style.fontSize > 11)
            continue;
        double chars = 0;
        switch (it->kind) {
        case Cell::Kind::Text: chars = it->text.size(); break;
        case Cell::Kind::Date: chars = 10; break;
        case Cell::Kind::Number:
        case Cell::Kind::Formula:
            // Grouped with two decimals: digits, separators and the decimals.
            chars = QString::number(qint64(std::fabs(it->number))).size() * 4.0 / 3 + 4;
            break;
        }
        if (it->style.bold)
            chars *= 1.1;
        const int col = it.key().second;
        widest[col] = std::max(widest.value(col), chars);
    }
    for (auto it = widest.cbegin(); it != widest.cend(); ++it)
        if (!m_widths.contains(it.key()))
            m_widths[it.key()] = std::min(it.value() + 2, 80.0);
}

const XlsxWriter::Cell* XlsxWriter::cell(int row, int col) const
{
    const auto it = m_cells.constFind({row, col});
    return it == m_cells.cend() ? nullptr : &*it;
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
    int last = -1;
    for (auto it = m_cells.cbegin(); it != m_cells.cend(); ++it)
        last = std::max(last, it.key().first);
    return last;
}

double XlsxWriter::writtenNumber(double value, const QString& numberFormat)
{
    // The first section of the format is the one of positive numbers.
    const QString format = numberFormat.section(u';', 0, 0);
    int decimals = 4;
    if (const qsizetype point = format.indexOf(u'.'); point >= 0) {
        decimals = 0;
        for (qsizetype i = point + 1; i < format.size() && (format[i] == u'0' || format[i] == u'#'); ++i)
            ++decimals;
        if (format.contains(u'%'))
            decimals += 2;
    }
    // Through its decimal text: the double nearest to the rounded amount, which the file
    // then writes in its shortest form.
    return QString::number(roundTo(value, decimals), 'f', decimals).toDouble();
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
            *error = failureMessage(QStringLiteral("Excel dosyası yazılamadı"), path, cause, detail);
        return false;
    };
    const QFileInfo target(path);
    errno = 0;
    if (!QDir().mkpath(target.absolutePath())) {
        const int why = errno;
        return fail(failureCauseOfErrno(why), QStringLiteral("cannot create folder %1").arg(target.absolutePath()));
    }
    // The library writes the file itself; it goes to a fresh name in the same folder first.
    QString temp;
    {
        QTemporaryFile t(target.absoluteFilePath() + QStringLiteral(".XXXXXX"));
        if (!t.open()) {
            const int why = errno;
            const FailureCause cause = failureCauseOfErrno(why);
            return fail(cause != FailureCause::Other ? cause : failureCauseOfText(t.errorString()), t.errorString());
        }
        temp = t.fileName();
    }
    const QByteArray tempName = QFile::encodeName(temp);
    errno = 0;
    lxw_workbook* book = workbook_new(tempName.constData());
    if (!book) {
        const int why = errno;
        QFile::remove(temp);
        return fail(failureCauseOfErrno(why), QStringLiteral("cannot create the workbook"));
    }
    lxw_worksheet* sheet = workbook_add_worksheet(book, m_sheet.toUtf8().constData());

    QList<std::pair<XlsxStyle, lxw_format*>> formats;
    const auto formatOf = [&](const XlsxStyle& s) -> lxw_format* {
        if (s == XlsxStyle{})
            return nullptr;
        for (const auto& [style, f] : formats)
            if (style == s)
                return f;
        lxw_format* f = workbook_add_format(book);
        if (s.bold)
            format_set_bold(f);
        if (s.fontSize > 0)
            format_set_font_size(f, s.fontSize);
        if (!s.numberFormat.isEmpty())
            format_set_num_format(f, s.numberFormat.toUtf8().constData());
        formats.push_back({s, f});
        return f;
    };

    lxw_error status = LXW_NO_ERROR;
    for (auto it = m_widths.cbegin(); it != m_widths.cend() && status == LXW_NO_ERROR; ++it)
        status = worksheet_set_column(sheet, lxw_col_t(it.key()), lxw_col_t(it.key()), it.value(), nullptr);
    for (auto it = m_cells.cbegin(); it != m_cells.cend() && status == LXW_NO_ERROR; ++it) {
        const auto row = lxw_row_t(it.key().first);
        const auto col = lxw_col_t(it.key().second);
        lxw_format* f = formatOf(it->style);
        switch (it->kind) {
        case Cell::Kind::Text:
            status = worksheet_write_string(sheet, row, col, it->text.toUtf8().constData(), f);
            break;
        case Cell::Kind::Number:
            status = worksheet_write_number(sheet, row, col, writtenNumber(it->number, it->style.numberFormat), f);
            break;
        case Cell::Kind::Date: {
            lxw_datetime d{it->date.year(), it->date.month(), it->date.day(), 0, 0, 0};
            status = worksheet_write_datetime(sheet, row, col, &d, f);
            break;
        }
        case Cell::Kind::Formula:
            status = worksheet_write_formula_num(sheet, row, col, it->text.toUtf8().constData(), f,
                                                 writtenNumber(it->number, it->style.numberFormat));
            break;
        }
    }
    errno = 0;
    const lxw_error closed = workbook_close(book);  // frees the workbook whatever happened
    const int closeErrno = errno;
    if (status == LXW_NO_ERROR)
        status = closed;
    if (status != LXW_NO_ERROR) {
        QFile::remove(temp);
        // The zip writer says only "Error in ZIP file operation"; the system's reason tells why.
        return fail(failureCauseOfErrno(closeErrno), QString::fromUtf8(lxw_strerror(status)));
    }
    // rename(2) replaces an existing file in one step.
    if (std::rename(tempName.constData(), QFile::encodeName(target.absoluteFilePath()).constData()) != 0) {
        const int why = errno;
        QFile::remove(temp);
        return fail(failureCauseOfErrno(why), QString::fromLocal8Bit(std::strerror(why)));
    }
    return true;
}

} // namespace velmora
