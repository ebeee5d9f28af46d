/*
 * Fills a payroll table from a list of column descriptions and a stream of data rows. A SheetRow
 * answers by column name from one of three sources: a stored row, the current row of a reader, or
 * a probe that holds nothing and notes the names asked for. writeTable first runs the columns over
 * the probe to learn what to read, then lets the reading call back once per data row, writing
 * cells and adding sums as it goes. If a column later needs a name the probe did not see, the pass
 * is repeated with every column.
 */
#include "payroll_exports/sheet_columns.h"

#include "common/rounding.h"

#include <algorithm>
#include <cmath>

namespace velmora::payroll_exports {

// Without a name map the reader holds the whole table in its order, so the table's own index is
// the place. With a map, -1 is kept for names the table does not have. A real column that was not
// read has to throw: as -1 it would turn into a blank or a 0 in the sheet unnoticed.
int SheetRow::place(const QString& column) const
{
    if (!m_places)
        return m_columns->find(column);
    if (const auto it = m_places->constFind(column); it != m_places->cend())
        return *it;
    if (m_columns->find(column) < 0) // not a column of the table: empty, as in a row
        return -1;
    throw NotRead{};
}

QString SheetRow::text(const QString& column) const
{
    if (m_row)
        return m_row->text(column);
    // The probe answers with an empty value, so a column function that branches on what it reads
    // may not ask for all its names here.
    if (m_asked) {
        m_asked->append(column);
        return {};
    }
    const int i = place(column);
    return i < 0 ? QString() : m_reader->text(i);
}

double SheetRow::number(const QString& column) const
{
    if (m_row)
        return m_row->number(column);
    if (m_asked) {
        m_asked->append(column);
        return 0;
    }
    const int i = place(column);
    return i < 0 ? 0.0 : m_reader->number(i);
}

QDate SheetRow::date(const QString& column) const
{
    if (m_row)
        return m_row->date(column);
    if (m_asked) {
        m_asked->append(column);
        return {};
    }
    const int i = place(column);
    return i < 0 ? QDate() : m_reader->date(i);
}

namespace {
// One field as stored; two or more added in whole kuruş.
double sumOf(const SheetRow& row, const QStringList& fields)
{
    if (fields.size() == 1)
        return row.number(fields.front());
    // Adding whole kuruş keeps binary fractions out of the sum: 0.10 and 0.20 add as 10 + 20 = 30
    // and give 0.30.
    qint64 kurus = 0;
    for (const QString& f : fields)
        kurus += toKurus(row.number(f));
    return double(kurus) / 100.0;
}

QStringList namesOf(std::initializer_list<const char*> fields)
{
    QStringList out;
    for (const char* f : fields)
        out << QString::fromLatin1(f);
    return out;
}
} // namespace

double amountSum(const SheetRow& row, std::initializer_list<const char*> fields)
{
    return sumOf(row, namesOf(fields));
}

SheetColumn seqColumn(const char* header)
{
    return SheetColumn{QString::fromUtf8(header), SheetColumn::Kind::Sequence};
}

SheetColumn textColumn(const char* header, const char* field)
{
    // The name is copied into the lambda, which lives on in the returned column after this call
    // ends.
    const QString f = QString::fromLatin1(field);
    return textColumn(header, [f](const SheetRow& r) { return r.text(f); });
}

SheetColumn textColumn(const char* header, std::function<QString(const SheetRow&)> text)
{
    SheetColumn c{QString::fromUtf8(header), SheetColumn::Kind::Text};
    c.text = std::move(text);
    return c;
}

SheetColumn amountColumn(const char* header, std::initializer_list<const char*> fields, bool summed)
{
    const QStringList list = namesOf(fields);
    return amountColumn(
        header,
        [list](const SheetRow& r) { return sumOf(r, list); },
        summed);
}

SheetColumn amountColumn(const char* header, std::function<double(const SheetRow&)> value, bool summed)
{
    SheetColumn c{QString::fromUtf8(header), SheetColumn::Kind::Amount, summed};
    c.number = std::move(value);
    return c;
}

SheetColumn wholeColumn(const char* header, const char* field, bool summed)
{
    const QString f = QString::fromLatin1(field);
    SheetColumn c{QString::fromUtf8(header), SheetColumn::Kind::Whole, summed};
    c.number = [f](const SheetRow& r) { return r.number(f); };
    return c;
}

SheetColumn emptyColumn(const char* header)
{
    return SheetColumn{QString::fromUtf8(header), SheetColumn::Kind::Empty};
}

QString sumFormula(int col, int firstRow, int lastRow)
{
    const QString letter = XlsxWriter::columnName(col);
    return QStringLiteral("=SUM(%1%2:%1%3)").arg(letter).arg(firstRow + 1).arg(lastRow + 1);
}

int writeTable(XlsxWriter& book, int headRow, const std::vector<SheetColumn>& columns, const std::vector<Row>& rows)
{
    return writeTable(book, headRow, columns, [&rows](const QStringList&, const std::function<void(const SheetRow&)>& onRow) {
        for (const Row& r : rows)
            onRow(SheetRow(r));
    });
}

namespace {
// The columns the sheet's columns read: each asked once of a row that holds nothing.
QStringList askedColumns(const std::vector<SheetColumn>& columns)
{
    // The column functions run here without data, and may run twice for the same row later, so
    // they must depend on the row alone.
    QStringList asked;
    const SheetRow probe(&asked);
    for (const SheetColumn& col : columns) {
        if (col.text)
            col.text(probe);
        if (col.number)
            col.number(probe);
        if (col.date)
            col.date(probe);
    }
    asked.removeDuplicates();
    return asked;
}
} // namespace

int writeTable(XlsxWriter& book, int headRow, const std::vector<SheetColumn>& columns, const SheetReading& reading)
{
    const int first = headRow + 1;
    int n = 0;
    std::vector<qint64> kurus(columns.size(), 0);
    std::vector<double> plain(columns.size(), 0);
    for (int c = 0; c < int(columns.size()); ++c)
        book.setText(headRow, c, columns[size_t(c)].header, kSheetBold);
    std::vector<QString> lastText(columns.size());
    const auto fill = [&](const QStringList& read) {
        // Everything counted starts over because fill may run again after a pass that stopped
        // midway. Without this the second pass would continue below the first one's rows and count
        // their amounts twice.
        n = 0;
        std::fill(kurus.begin(), kurus.end(), 0);
        std::fill(plain.begin(), plain.end(), 0.0);
        reading(read, [&](const SheetRow& r) {
        const int i = n++;
        const int row = first + i;
        for (int c = 0; c < int(columns.size()); ++c) {
            const SheetColumn& col = columns[size_t(c)];
            switch (col.kind) {
            case SheetColumn::Kind::Sequence: book.setNumber(row, c, i + 1); break;
            case SheetColumn::Kind::Text: {
                QString t = col.text(r);
                // A text the row above has too (law, workplace, department) is held once for both.
                if (QString& above = lastText[size_t(c)]; t == above)
                    t = above;
                else
                    above = t;
                if (!t.isEmpty())
                    book.setText(row, c, t);
                break;
            }
            case SheetColumn::Kind::Amount: {
                const double v = col.number(r);
                kurus[size_t(c)] += toKurus(v);
                if (!(col.emptyWhenZero && v <= 0))
                    book.setNumber(row, c, v, kSheetMoney);
                break;
            }
            case SheetColumn::Kind::Number:
            case SheetColumn::Kind::Whole: {
                double v = col.number(r);
                // Cut before it is summed, so the total agrees with the cells: 7.9 and 7.9 are
                // written as 7 and 7 and sum to 14.
                if (col.kind == SheetColumn::Kind::Whole)
                    v = std::trunc(v);
                plain[size_t(c)] += v;
                if (!(col.emptyWhenZero && v <= 0))
                    book.setNumber(row, c, v);
                break;
            }
            case SheetColumn::Kind::Date:
                if (const QDate d = col.date(r); d.isValid())
                    book.setDate(row, c, d);
                break;
            case SheetColumn::Kind::Empty: break;
            }
        }
        });
    };
    try {
        fill(askedColumns(columns));
    } catch (const SheetRow::NotRead&) {
        // A column that reads another column only for some rows: every column, the same cells again.
        fill({});
    }
    // Two rows below the data; a month without rows sums the empty range above its total.
    const int total = first + n + 1;
    for (int c = 0; c < int(columns.size()); ++c) {
        const SheetColumn& col = columns[size_t(c)];
        if (!col.summed)
            continue;
        const bool money = col.kind == SheetColumn::Kind::Amount;
        // Rows are 0-based up to the formula. With headers in row 2 and four data rows, the data
        // fills 3 to 6 and the total lands in 8, so column 5 gets =SUM(F4:F7) in sheet row 9. With
        // no rows the range is F4:F3, where the header is the one filled cell, and SUM ignores
        // text.
        book.setFormula(total, c, sumFormula(c, first, first + n - 1),
                        money ? double(kurus[size_t(c)]) / 100.0 : plain[size_t(c)], money ? kSheetBoldMoney : kSheetBold);
    }
    return total;
}

} // namespace velmora::payroll_exports
