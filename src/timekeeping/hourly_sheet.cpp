/*
 * Keeps a month's hours as a grid of texts and calculates totals and wages from those same texts.
 * Two heading rows come first, then a Normal and an overtime row for each person, then two total
 * rows. Loading, filling and clearing write their cells and end in recalcAll, while recalcRow
 * serves a change in a single row. Cell texts go through setText, which also keeps running column
 * sums once recount has made them, so recalcTotals need not read every person again. At the end
 * rowsToSave reads the cells back into rows for storage.
 */
#include "timekeeping/hourly_sheet.h"

#include "common/hours_minutes.h"
#include "common/number_text.h"
#include "common/rounding.h"
#include "common/turkish_text.h"

#include <algorithm>
#include <cmath>

namespace velmora::timekeeping {

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }
const QString kNormal = QStringLiteral("Normal");
const QString kOvertime = QStringLiteral("Fazla");
// Entry and exit dates are written into cells in this format, and fillOvertime parses them back
// with it.
const QString kDate = QStringLiteral("dd.MM.yyyy");

// Shows minutes as hours,minutes: 975 becomes 16,15.
QString hmText(int minutes) { return formatNumber(minutesToHm(minutes), QStringLiteral("#,##0.00")); }
// Names a day's field in the saved row: g5 for the normal hours of day 5, g5ns for its overtime.
QString dayField(int day, bool overtime) { return QStringLiteral("g%1%2").arg(day).arg(overtime ? QStringLiteral("ns") : QString()); }

} // namespace

// The first source that applies wins: `bostutar1` as it is, then the daily wage when the card is
// flagged E, then the monthly wage, which is the net one for kinds H and A if it is above zero and
// the gross one otherwise. With 7.5 daily and 225 monthly hours, 900 a day and 27000 a month both
// give 120. Where the hours to divide by are zero or less the result is 0.
double cardHourlyWage(const Row& card, double dailyHours, double monthlyHours)
{
    const double own = card.number(QStringLiteral("bostutar1"));
    if (own > 0)
        return own;
    if (card.text(QStringLiteral("gunluk_ucrettenmi")) == QLatin1String("E"))
        return dailyHours > 0 ? card.number(QStringLiteral("gunluk_ucret")) / dailyHours : 0;
    if (monthlyHours <= 0)
        return 0;
    const QString kind = card.text(QStringLiteral("ucret_bruttenmi"));
    const double net = card.number(QStringLiteral("aldigi_ucret_net"));
    if ((kind == QLatin1String("H") || kind == QLatin1String("A")) && net > 0)
        return net / monthlyHours;
    return card.number(QStringLiteral("aldigi_ucret_brut")) / monthlyHours;
}

QString hourlyWeekdayHead(const QDate& day)
{
    // Qt counts weekdays from 1 for Monday to 7 for Sunday, hence the order of the list and the -
    // 1.
    static const QStringList heads{u("P.tesi"), u("Salı"), u("Çarş."), u("Perş."), u("Cuma"), u("C.tesi"), u("Pazar")};
    return day.isValid() ? heads[day.dayOfWeek() - 1] : QString();
}

// Shortens a full weekday name to the form hourlyWeekdayHead puts into row 0. The rest-day columns
// are found by comparing these two texts, so both functions must spell a day alike. Salı, Cuma and
// Pazar are the same in both and pass through. An empty name passes through too and equals no
// day's heading, so that person has no rest day.
QString restDayHead(const QString& weekdayName)
{
    if (weekdayName == u("Pazartesi"))
        return u("P.tesi");
    if (weekdayName == u("Çarşamba"))
        return u("Çarş.");
    if (weekdayName == u("Perşembe"))
        return u("Perş.");
    if (weekdayName == u("Cumartesi"))
        return u("C.tesi");
    return weekdayName;
}

// The digits after the decimal point are minutes, so the value is turned into minutes before it is
// divided. 20,00 at 7.5 hours a day is 2.67, which rounds to 3 days.
int workedDays(double hoursMinutes, double dailyHours)
{
    if (dailyHours <= 0)
        return 0;
    return int(roundTo(hmToMinutes(hoursMinutes) / 60.0 / dailyHours, 0));
}

HourlySheet::HourlySheet(const WorkingPeriod& month) : m_month(month), m_days(month.firstDay().daysInMonth())
{
    build({});
}

// Both rows of a person carry his code. Stepping by two returns the Normal one, with the overtime
// row right below it, or -1 when the code is not on the sheet.
int HourlySheet::personRow(const QString& pkod) const
{
    for (int r = 2; r < firstTotalRow(); r += 2)
        if (text(r, 1) == pkod)
            return r;
    return -1;
}

// An empty cell counts as 0 and is not parsed. The calculations read their figures through here,
// so they work with values as rounded for display.
double HourlySheet::number(int row, int column) const
{
    const QString& t = text(row, column);
    return t.isEmpty() ? 0.0 : StrToMoney(t);
}

void HourlySheet::setText(int row, int column, const QString& text)
{
    QString& cell = m_cells[size_t(row)][column];
    if (!counted(row, column)) {
        cell = text;
        return;
    }
    long long& sum = sumOf(row, column);
    // The old value has to leave the sum before the text is replaced, because unitsOf reads the
    // cell itself. Changing 07,30 to 08,00 takes off 450 and adds 480.
    sum -= unitsOf(row, column);
    cell = text;
    sum += unitsOf(row, column);
}

// Sums cover the persons' cells from the wage column on, without the workplace and department
// texts. The total rows are outside, so recalcTotals can write them through setText without
// disturbing the sums.
bool HourlySheet::counted(int row, int column) const
{
    return m_counting && isPersonRow(row) && column >= 6 && column != colPlace();
}

// Whole units keep repeated adding and taking off free of floating-point drift. Hour columns count
// in minutes, since 7,30 and 8,45 make 16,15 and not 15,75 (450 + 525 = 975). The other columns
// count in millionths, fine enough for the five decimals of the wage.
long long HourlySheet::unitsOf(int row, int column) const
{
    if (column >= dayColumn(1) && column <= colAllTotal())
        return hmToMinutes(number(row, column));
    return std::llround(number(row, column) * 1e6);
}

void HourlySheet::recount()
{
    // Two sums for each column, one for the Normal rows and one for the overtime rows.
    m_sums.assign(size_t(2 * columnCount()), 0);
    // Has to be on before the loop: counted() refuses every cell while it is off, and the sums
    // would stay zero.
    m_counting = true;
    for (int r = 2; r < firstTotalRow(); ++r)
        for (int c = 6; c < columnCount(); ++c)
            if (counted(r, c))
                sumOf(r, c) += unitsOf(r, c);
}

// Lays out the month with starting texts and no hours. The total rows get only their labels here,
// and their figures appear with the next recalculation.
void HourlySheet::build(const std::vector<HourlyPerson>& persons)
{
    // The old sums belong to cells about to be replaced. While this is off setText only stores the
    // text, and the next recalcTotals makes the sums afresh.
    m_counting = false;
    const int n = int(persons.size());
    // Two heading rows, two rows per person and two total rows: three persons make 10.
    m_cells.assign(size_t(2 * n + 4), QStringList());
    for (QStringList& r : m_cells)
        for (int c = 0; c < columnCount(); ++c)
            r << QString();
    const auto head = [&](int c, const QString& a, const QString& b) {
        setText(0, c, a);
        setText(1, c, b);
    };
    head(1, {}, QStringLiteral("Kodu"));
    head(2, {}, u("Adı Soyadı"));
    head(3, u("Mesleği"), u("Tatil Günü"));
    head(4, u("İşe Giriş"), u("İşten Çıkış"));
    head(5, QStringLiteral("Nor/"), QStringLiteral("Faz"));
    head(6, QStringLiteral("Saat"), u("Ücreti"));
    for (int d = 1; d <= m_days; ++d)
        head(dayColumn(d), hourlyWeekdayHead(QDate(m_month.year(), m_month.month(), d)), QString::number(d));
    head(colOtherTotal(), kNormal, QStringLiteral("Toplam"));
    head(colRestTotal(), QStringLiteral("Pazar"), u("Toplamı"));
    head(colAllTotal(), QStringLiteral("Genel"), QStringLiteral("Toplam"));
    head(colOtherFactor(), QStringLiteral("Nor."), u("Çarp."));
    head(colRestFactor(), QStringLiteral("Paz."), u("Çarp."));
    head(colPlace(), u("İşyeri"), u("Bölümü"));
    head(colOtherAmount(), kNormal, QStringLiteral("Tutar"));
    head(colRestAmount(), QStringLiteral("Pazar"), QStringLiteral("Tutar"));
    head(colPersonTotal(), QStringLiteral("Toplam"), QStringLiteral("Tutar"));
    for (int i = 0; i < n; ++i) {
        const HourlyPerson& p = persons[size_t(i)];
        const int r = normalRowOf(i);
        setText(r, 0, QString::number(i + 1));
        for (int row : {r, r + 1}) {
            setText(row, 1, p.pkod);
            setText(row, 2, p.name);
        }
        setText(r, 3, p.duty);
        setText(r, 4, p.entry.toString(kDate));
        setText(r, 5, kNormal);
        setText(r, 6, formatNumber(p.wage, QStringLiteral("#,##0.00000")));
        setText(r, colOtherFactor(), QStringLiteral("1,0"));
        setText(r, colRestFactor(), QStringLiteral("1,0"));
        setText(r, colOtherAmount(), QStringLiteral("0,00"));
        setText(r, colPersonTotal(), QStringLiteral("0,00"));
        setText(r, colPlace(), p.workplace);
        // This cell is an input as well as a label: restTotalsMinutes and fillOvertime compare it
        // with the day headings.
        setText(r + 1, 3, restDayHead(p.restDay));
        setText(r + 1, 4, p.exit.toString(kDate));
        setText(r + 1, 5, kOvertime);
        setText(r + 1, colOtherFactor(), formatNumber(p.overtimeOther, QStringLiteral("#,##0.000")));
        setText(r + 1, colRestFactor(), formatNumber(p.overtimeRest, QStringLiteral("#,##0.000")));
        setText(r + 1, colPlace(), p.department);
    }
    setText(firstTotalRow(), 4, QStringLiteral("TOPLAM"));
    setText(firstTotalRow(), 5, kNormal);
    setText(firstTotalRow() + 1, 4, QStringLiteral("TOPLAM"));
    setText(firstTotalRow() + 1, 5, kOvertime);
}

// Lays saved rows over the persons already on the sheet, matched by code. A person without a saved
// row keeps his cells, and saved rows of anyone else are ignored. Without `all` only the hours are
// taken, so the amounts follow the wage and factors already on the sheet. The closing recalcAll
// makes the totals again from the day cells, and saved totals stay only in a Normal row whose wage
// is 0.
void HourlySheet::loadSaved(const std::vector<Row>& saved, bool all)
{
    for (int r = 2; r < firstTotalRow(); r += 2) {
        const Row* row = nullptr;
        // The search runs on after a match, so the last of several saved rows with the same code
        // is used.
        for (const Row& s : saved)
            if (s.text(QStringLiteral("personel_kodu")) == text(r, 1))
                row = &s;
        if (!row)
            continue;
        const auto put = [&](int at, int column, const char* field) { setText(at, column, numberText(row->value(QString::fromLatin1(field)))); };
        put(r, colOtherTotal(), "ntoplam");
        put(r, colRestTotal(), "htoplam");
        put(r, colAllTotal(), "gtoplam");
        put(r + 1, colOtherTotal(), "fntoplam");
        put(r + 1, colRestTotal(), "fhtoplam");
        put(r + 1, colAllTotal(), "fgtoplam");
        for (int d = 1; d <= m_days; ++d) {
            setText(r, dayColumn(d), numberText(row->value(dayField(d, false))));
            setText(r + 1, dayColumn(d), numberText(row->value(dayField(d, true))));
        }
        if (all) {
            // The stored multipliers are shown with three decimals, so a saved 1,25 is read
            // back as 1,25 by the recalculation.
            setText(r, 6, formatNumber(row->number(QStringLiteral("sucret")), QStringLiteral("#,##0.00000")));
            const QString factor = QStringLiteral("#,##0.000");
            setText(r, colOtherFactor(), formatNumber(row->number(QStringLiteral("ncarpan")), factor));
            setText(r, colRestFactor(), formatNumber(row->number(QStringLiteral("hcarpan")), factor));
            setText(r + 1, colOtherFactor(), formatNumber(row->number(QStringLiteral("fncarpan")), factor));
            setText(r + 1, colRestFactor(), formatNumber(row->number(QStringLiteral("fhcarpan")), factor));
            setText(r, colOtherAmount(), formatMoney(row->number(QStringLiteral("nmucret"))));
            setText(r, colRestAmount(), formatMoney(row->number(QStringLiteral("hmucret"))));
            setText(r + 1, colOtherAmount(), formatMoney(row->number(QStringLiteral("fnmucret"))));
            setText(r + 1, colRestAmount(), formatMoney(row->number(QStringLiteral("fhmucret"))));
            setText(r, colPersonTotal(), formatMoney(row->number(QStringLiteral("tmucret"))));
        }
    }
    recalcAll();
}

int HourlySheet::restTotalsMinutes(int row, int& other, int& rest) const
{
    // The pair's rest day is held in its overtime row, so a Normal row looks one row down. Minutes
    // under a heading equal to it go to `rest`, those of the other days to `other`.
    const QString restHead = isOvertimeRow(row) ? text(row, 3) : text(row + 1, 3);
    other = rest = 0;
    for (int d = 1; d <= m_days; ++d) {
        const int c = dayColumn(d);
        const int minutes = hmToMinutes(number(row, c));
        (text(0, c) == restHead ? rest : other) += minutes;
    }
    return other + rest;
}

// Recalculates this row only. Overtime amounts use the wage of the Normal row, so after a new wage
// the overtime row has to be recalculated too. The total rows are left alone when the row was not
// calculated.
void HourlySheet::recalcRow(int row)
{
    if (recalcRowCells(row))
        recalcTotals();
}

bool HourlySheet::recalcRowCells(int row)
{
    if (!isPersonRow(row) || persons() == 0)
        return false;
    // A "Normal" row without a wage keeps its totals until a wage is typed.
    if (isNormalRow(row) && number(row, 6) == 0)
        return false;
    int other = 0, rest = 0;
    const int all = restTotalsMinutes(row, other, rest);
    setText(row, colOtherTotal(), hmText(other));
    setText(row, colRestTotal(), hmText(rest));
    setText(row, colAllTotal(), hmText(all));
    const int normal = isNormalRow(row) ? row : row - 1;
    const double wage = number(normal, 6);
    // 450 minutes at factor 1,5 and a wage of 100 give 7.5 * 1.5 * 100 = 1125.
    const double otherAmount = R2(other / 60.0 * number(row, colOtherFactor()) * wage);
    const double restAmount = R2(rest / 60.0 * number(row, colRestFactor()) * wage);
    setText(row, colOtherAmount(), formatMoney(otherAmount));
    setText(row, colRestAmount(), formatMoney(restAmount));
    // Read back from the cells of both rows, so this row's amounts must be written first. The
    // other row counts with whatever amounts it last held.
    const double personTotal = number(normal, colOtherAmount()) + number(normal, colRestAmount())
                               + number(normal + 1, colOtherAmount()) + number(normal + 1, colRestAmount());
    // The person's total is kept in the Normal row alone, otherwise the column's total rows would
    // show part of it twice.
    if (isOvertimeRow(row))
        setText(row, colPersonTotal(), QString());
    setText(normal, colPersonTotal(), formatMoney(R2(personTotal)));
    return true;
}

void HourlySheet::recalcTotals()
{
    if (!m_counting)
        recount();
    const int first = firstTotalRow();
    const int n = persons();
    for (int c = 6; c < columnCount(); ++c) {
        if (c == colPlace())
            continue;
        const bool hours = (c >= dayColumn(1) && c <= colAllTotal());
        for (int t = 0; t < 2; ++t) {
            // Rows 2 and 3 stand here for all Normal and all overtime rows, as the sums tell only
            // these two kinds apart.
            const long long units = sumOf(2 + t, c);
            const double sum = double(units) / 1e6;
            QString shown;
            // The wage column shows the average instead of the sum: wages of 100 and 120 give 110.
            // Its overtime side shows 0, and so does a sheet without persons.
            if (c == 6)
                shown = formatMoney(t == 0 && n > 0 ? sum / n : 0);
            else if (hours)
                shown = hmText(int(units));
            else if (c == colOtherFactor() || c == colRestFactor())
                shown = formatNumber(sum, QStringLiteral("#,##0.0"));
            else
                shown = formatMoney(R2(sum));
            setText(first + t, c, shown);
        }
    }
}

void HourlySheet::recalcAll()
{
    // Every row changes: the sums are made again once, after.
    m_counting = false;
    // Each Normal row comes before its overtime row, so the overtime pass finds the fresh Normal
    // amounts and leaves the person's final total.
    for (int r = 2; r < firstTotalRow(); ++r)
        recalcRowCells(r);
    recalcTotals();
}

// The given factors go to the overtime rows. Normal rows return to 1, even where loadSaved had put
// another factor.
void HourlySheet::setOvertimeFactors(double other, double rest)
{
    for (int r = 2; r < firstTotalRow(); ++r) {
        const bool normal = isNormalRow(r);
        setText(r, colOtherFactor(), normal ? QStringLiteral("1") : numberText(other));
        setText(r, colRestFactor(), normal ? QStringLiteral("1") : numberText(rest));
    }
    recalcAll();
}

void HourlySheet::clearEntries()
{
    for (int r = 2; r < firstTotalRow(); ++r)
        for (int d = 1; d <= m_days; ++d)
            setText(r, dayColumn(d), QString());
    recalcAll();
}

// Writes the same overtime into the days of each person, leaving his rest days as they are and
// replacing what the other cells held. An entry on the 10th and an exit on the 20th of this month
// limit the fill to 10 through 20, both included. A missing date, or one in another month, sets no
// limit: 0 and 32 lie outside every month.
void HourlySheet::fillOvertime(const QString& hoursMinutes)
{
    for (int r = 2; r < firstTotalRow(); r += 2) {
        int after = 0, before = 32;
        const QDate entry = QDate::fromString(text(r, 4), kDate);
        const QDate exit = QDate::fromString(text(r + 1, 4), kDate);
        if (entry.isValid() && WorkingPeriod::fromDate(entry) == m_month)
            after = entry.day() - 1;
        if (exit.isValid() && WorkingPeriod::fromDate(exit) == m_month)
            before = exit.day() + 1;
        const QString restHead = text(r + 1, 3);
        for (int d = 1; d <= m_days; ++d)
            if (d > after && d < before && text(0, dayColumn(d)) != restHead)
                setText(r + 1, dayColumn(d), hoursMinutes);
    }
    recalcAll();
}

// Takes over the clock's days of this month for persons on the sheet and passes over the rest.
// Zero minutes leave a cell unchanged, and a later item for the same person and day replaces an
// earlier one.
void HourlySheet::takeClockDays(const std::vector<ClockDay>& days)
{
    const auto hm = [](int minutes) {
        // The minutes need both digits: 65 becomes 01,05, whereas 1,5 would be read as 1 hour 50
        // minutes.
        return QStringLiteral("%1,%2").arg(minutes / 60, 2, 10, QLatin1Char('0')).arg(minutes % 60, 2, 10, QLatin1Char('0'));
    };
    for (const ClockDay& d : days) {
        if (WorkingPeriod::fromDate(d.day) != m_month)
            continue;
        const int r = personRow(d.pkod);
        if (r < 0)
            continue;
        if (d.workedMinutes > 0)
            setText(r, dayColumn(d.day.day()), hm(d.workedMinutes));
        if (d.overtimeMinutes > 0)
            setText(r + 1, dayColumn(d.day.day()), hm(d.overtimeMinutes));
    }
    recalcAll();
}

// Starts at the row after `fromRow` and wraps round, trying `fromRow` itself last. With 8 rows the
// span is 6, so from row 7 the first index is (5 + 1 + 6) % 6 = 0, which is row 2.
int HourlySheet::search(const QString& needle, int fromRow) const
{
    const int span = rowCount() - 2;
    if (span <= 0)
        return -1;
    const int start = std::clamp(fromRow, 1, rowCount() - 1) - 2; // from a heading row: row 2 first
    for (int i = 1; i <= span; ++i) {
        const int r = 2 + (start + i + span) % span;
        if (trContains(text(r, 2), needle))
            return r;
    }
    return -1;
}

// Makes one row per person out of his two grid rows. Totals and amounts are taken from the cells
// without a new calculation, so the sheet has to be recalculated beforehand.
std::vector<Row> HourlySheet::rowsToSave(int monthDays, double dailyHours) const
{
    std::vector<Row> out;
    for (int r = 2; r < firstTotalRow(); r += 2) {
        Row row;
        const auto put = [&](const char* field, const QVariant& v) { row.set(QString::fromLatin1(field), v); };
        const auto num = [&](int at, int column) { return number(at, column); };
        put("bordro_ay", m_month.text());
        put("personel_kodu", text(r, 1));
        put("ad_soyad", text(r, 2));
        // Empty duty, workplace and department texts are left out of the row instead of being set
        // to an empty text.
        if (!text(r, 3).isEmpty())
            put("gorevi", text(r, 3));
        if (!text(r, colPlace()).isEmpty())
            put("isyeri", text(r, colPlace()));
        if (!text(r + 1, colPlace()).isEmpty())
            put("bolumu", text(r + 1, colPlace()));
        // Days are derived from the Normal hours alone, so overtime never adds a day.
        put("gun", workedDays(num(r, colAllTotal()), dailyHours));
        put("ntoplam", num(r, colOtherTotal()));
        put("htoplam", num(r, colRestTotal()));
        put("gtoplam", num(r, colAllTotal()));
        put("fntoplam", num(r + 1, colOtherTotal()));
        put("fhtoplam", num(r + 1, colRestTotal()));
        put("fgtoplam", num(r + 1, colAllTotal()));
        put("ncarpan", num(r, colOtherFactor()));
        put("hcarpan", num(r, colRestFactor()));
        put("fncarpan", num(r + 1, colOtherFactor()));
        put("fhcarpan", num(r + 1, colRestFactor()));
        put("sucret", num(r, 6));
        put("nmucret", num(r, colOtherAmount()));
        put("hmucret", num(r, colRestAmount()));
        put("mucret", R2(num(r, colOtherAmount()) + num(r, colRestAmount())));
        put("fnmucret", num(r + 1, colOtherAmount()));
        put("fhmucret", num(r + 1, colRestAmount()));
        put("fmucret", R2(num(r + 1, colOtherAmount()) + num(r + 1, colRestAmount())));
        put("tmucret", num(r, colPersonTotal()));
        put("aydakigun", monthDays);
        put("calismasaati", dailyHours);
        for (int d = 1; d <= m_days; ++d) {
            const double normal = num(r, dayColumn(d)), overtime = num(r + 1, dayColumn(d));
            // A day without hours is set to null, so the row still carries its field. Days past
            // the end of the month get no field at all: in a 30-day month g31 and g31ns are not
            // set.
            row.set(dayField(d, false), normal > 0 ? QVariant(normal) : QVariant());
            row.set(dayField(d, true), overtime > 0 ? QVariant(overtime) : QVariant());
        }
        out.push_back(std::move(row));
    }
    return out;
}

} // namespace velmora::timekeeping
