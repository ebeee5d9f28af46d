/*
 * Holds the sheet's rows as records, with a totals record after the persons, and tells for each
 * row whether its cells still stand as they were last marked. A record keeps two snapshots in its
 * build: the texts and numbers of the row as saved, and the numbers of the row when it was last
 * made whole. Marking a row as saved takes both, and later questions compare the present cells
 * with them. Snapshots are replaced, never edited, so copied rows can share them.
 */
#include "attendance/sheet_grid.h"

#include "common/number_text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace velmora::attendance {

namespace {
struct Head {
    const char* top;
    const char* bottom;
    int width;
};
// Indexed by grid column number, so the order of the entries must follow the col:: numbering.
const Head kHeads[kColumnCount] = {
    {"Sıra", "No", 40}, {"Personel", "Kodu", 55}, {"Personelin", "Adı Soyadı", 140}, {"Günlük", "Ücreti", 60},
    {"Normal", "Gün", 45}, {"Tatil", "Günü", 45}, {"Resmi", "Tatil", 45}, {"Dini", "Bayram", 45},
    {"Ücretli", "İzin", 45}, {"Toplam", "Gün", 45}, {"Toplam", "Ücreti", 75}, {"Saat", "Ücreti", 50},
    {"Norm.Fazla", "Mesai Saat", 70}, {"Normal", "Çarpan", 45}, {"Normal", "Tutar", 75},
    {"Tatil Fazla", "Mesai Saat", 70}, {"Tatil", "Çarpan", 45}, {"Tatil", "Tutar", 75}, {"Ücret", "Hakedişi", 75},
    {"Eksik", "Gün", 45}, {"Eksik Gün", "Nedeni", 80}, {"Aydaki", "Gün", 45}, {"Prim-İkramiye", "Tutarı", 80},
    {"İlave", "Ücret", 75}, {"İlave", "Hakediş", 75}, {"İş Riski", "Ücreti", 75}, {"İş Riski", "Hakediş", 75},
    {"Yemek", "Parası", 75}, {"Aile", "Yardımı", 75}, {"Yol", "Parası", 75}, {"Yakacak", "Parası", 75},
    {"Kesinti", "Saat", 45}, {"Kesinti", "Tutar", 45}, {"HAKEDİŞ", "TOPLAMI", 75}, {"AYLIK", "GÜNÜ", 40},
};
} // namespace

QString columnHead(int column, int line)
{
    if (column < 0 || column >= kColumnCount)
        return {};
    return QString::fromUtf8(line == 0 ? kHeads[column].top : kHeads[column].bottom);
}

int columnWidth(int column) { return column >= 0 && column < kColumnCount ? kHeads[column].width : 40; }

void SheetGrid::reset(int persons)
{
    // An empty sheet still gets one blank data row; the extra record is the totals row, which must
    // stay last.
    const int n = persons < 1 ? 1 : persons;
    m_records.assign(size_t(n + 1), {});
    m_records.back().setText(col::Ad, kTotalCaption);
    m_currentRow = 0;
    m_currentColumn = 3;
}

void SheetGrid::takeRows(const SheetGrid& other)
{
    m_records = other.m_records;
    m_currentRow = std::clamp(m_currentRow, 0, rowCount() - 1);
}

double cellNumber(const QString& t)
{
    // StrToMoney's reading without its allocations: a leading sign, the digits and one
    // decimal comma; everything else is dropped. Up to 15 digits the mantissa and the power
    // of ten are exact, so the one division rounds as a parser would.
    bool negative = false;
    std::int64_t mantissa = 0;
    int digits = 0, decimals = 0, commas = 0;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar ch = t[i];
        if (i == 0 && (ch == QLatin1Char('-') || ch == QLatin1Char('+'))) {
            negative = ch == QLatin1Char('-');
        } else if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) {
            if (++digits > 15)
                break;
            mantissa = mantissa * 10 + (ch.unicode() - '0');
            if (commas)
                ++decimals;
        } else if (ch == QLatin1Char(',')) {
            ++commas;
        }
    }
    // "1.234,50" has mantissa 123450 and 2 decimals, giving 1234.5. A 16th digit or a second comma
    // goes to the full parser, and text it refuses counts as 0.
    if (digits > 15 || commas > 1) {
        try {
            return StrToMoney(t);
        } catch (const ConversionError&) {
            return 0.0;
        }
    }
    static const double powers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const double v = double(mantissa) / powers[decimals];
    return negative ? -v : v;
}

bool SheetRecord::showsSaved() const
{
    const auto& shown = build.shownAsSaved;
    if (!shown)
        return false;
    if (m_showsSaved >= 0) // nothing was set since it was last found
        return m_showsSaved == 1;
    // Set before the loop so that an early return leaves "no" as the remembered answer. Column 0
    // is not compared, so renumbering a row after a removal does not end its saved state.
    m_showsSaved = 0;
    for (int c = 1; c < kColumnCount; ++c) {
        if (m_numbers[size_t(c)] != shown->numbers[size_t(c)])
            return false;
        const QString& now = m_texts[size_t(c)];
        const QString& then = shown->texts[size_t(c)];
        // A cell left alone still shares the text it was marked with: no characters to compare.
        if (now.constData() == then.constData() && now.size() == then.size())
            continue;
        if (now != then)
            return false;
    }
    m_showsSaved = 1;
    return true;
}

bool SheetRecord::stillShowsSaved()
{
    if (showsSaved())
        return true;
    // Dropping the snapshot makes the change final: typing the old value back does not make the
    // row show as saved again.
    build.shownAsSaved.reset();
    return false;
}

void SheetRecord::markShownAsSaved()
{
    build.shownAsSaved = std::make_shared<const RowBuild::Shown>(RowBuild::Shown{m_texts, m_numbers});
    m_showsSaved = 1;
    markWhole();
}

void SheetRecord::markWhole()
{
    RowBuild::Whole now;
    for (int c = col::Gucret; c < kColumnCount; ++c)
        now.numbers[size_t(c)] = number(c);
    now.byDay = paidByDay();
    auto& held = build.whole;
    if (!held || !(*held == now)) // a row left alone shares what it held
        held = std::make_shared<const RowBuild::Whole>(now);
    // The marks count from the newest snapshot, so they are cleared even when the numbers did not
    // change.
    m_setMarks = 0;
}

void SheetRecord::setGiven(int column, const QString& text, double number)
{
    setText(column, text, number);
    // The mark makes the column count as set even if the given number equals the one in the
    // snapshot.
    markSet(column);
}

bool SheetRecord::setSinceWhole(std::initializer_list<int> columns) const
{
    const RowBuild::Whole* w = build.whole.get();
    // A row never made whole has nothing to compare with, so it counts as set. Ask only for
    // columns from Gucret on, as markWhole fills no others.
    if (!w)
        return true;
    for (int c : columns)
        if (number(c) != w->numbers[size_t(c)] || (m_setMarks >> c) & 1)
            return true;
    return false;
}

void SheetGrid::markWhole()
{
    for (int r = 0; r < dataRows(); ++r)
        markWhole(r);
}

void SheetGrid::copyRow(const SheetGrid& from, int fromRow, int toRow)
{
    if (fromRow < 0 || fromRow >= from.dataRows() || toRow < 0 || toRow >= dataRows())
        return;
    m_records[size_t(toRow)] = from.m_records[size_t(fromRow)];
}

void SheetGrid::removeRow(int row)
{
    if (row < 0 || row >= dataRows())
        return;
    // The last person's row is blanked, not erased, so a data row always remains before the
    // totals.
    if (dataRows() == 1) {
        m_records[0] = {};
        return;
    }
    m_records.erase(m_records.begin() + row);
    // The number before the day-wage marker ("4N") follows the row's place.
    for (int r = row; r < dataRows(); ++r) {
        const QString& was = text(r, col::Sira);
        qsizetype digits = 0;
        while (digits < was.size() && was[digits].isDigit())
            ++digits;
        // With the second row gone, "3N" becomes "2N". The totals row moves up with its old
        // figures.
        setText(r, col::Sira, QString::number(r + 1) + was.mid(digits));
    }
    if (m_currentRow > row || m_currentRow >= dataRows())
        m_currentRow = std::max(0, m_currentRow - 1);
}

int SheetGrid::findRow(const QString& pkod) const
{
    // Without this an empty code would match the first row that has no code.
    if (pkod.isEmpty())
        return -1;
    for (int r = 0; r < dataRows(); ++r)
        if (text(r, col::Kod) == pkod)
            return r;
    return -1;
}

} // namespace velmora::attendance

namespace velmora::attendance {

bool holdsCardWage(const SheetRecord& rec)
{
    const RowBuild::CardWage& c = rec.build.card;
    if (!c.held)
        return false;
    return rec.holdsWage(c.daily, c.hourly) && rec.build.wageKind == c.kind;
}

bool SheetRecord::holdsWage(double daily, double hourly) const
{
    // Compared as whole units of 4 decimals for the daily wage and 3 for the hourly: 8.8889 and
    // 8.889 both round to 8889 and count as the same hourly wage.
    return std::llround(number(col::Gucret) * 10000) == std::llround(daily * 10000)
        && std::llround(number(col::SaatUcreti) * 1000) == std::llround(hourly * 1000);
}

bool holdsCardWage(const SheetGrid& g, int r) { return holdsCardWage(g.record(r)); }

} // namespace velmora::attendance
