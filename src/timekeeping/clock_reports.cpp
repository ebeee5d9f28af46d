/*
 * Produces the time-clock reports: hours per person and day over a date range, and the entries of
 * a single person, both also as Excel workbooks. A range is first tested by reportRangeRefusal;
 * buildDayReport then sums the register into one line per person, and dayReportWorkbook lays out
 * that result without going back to the database. The single-person report runs from
 * personReportRows to personReportWorkbook, with personReportColumns fixing its columns. Both
 * workbooks put the company in the first row, the title in the second, captions in the third and
 * data from the fourth.
 */
#include "timekeeping/clock_reports.h"

#include "common/database.h"
#include "personnel/personnel_list.h"
#include "rates/rates_store.h"
#include "timekeeping/timeclock_schema.h"

#include <QHash>
#include <map>
#include <tuple>

namespace velmora::timekeeping {

namespace {
QString s(const char* c) { return QString::fromLatin1(c); }
} // namespace

QString reportRangeRefusal(const QDate& first, const QDate& last)
{
    // Both end days count, so the 1st to the 31st is 31 days and a single day is 1. A reversed
    // range gives a count of 0 or less, passes this test and is caught by the next one.
    if (first.daysTo(last) + 1 > kMaxReportDays)
        return kMsgRangeTooLong;
    if (first > last)
        return kMsgStartAfterEnd;
    return {};
}

QString dayReportTitle(ReportMode mode, const DayFilter& f)
{
    QString t = mode == ReportMode::Overtime ? QStringLiteral("GÜNLÜK FAZLA MESAİ RAPORU")
                                             : QStringLiteral("GÜNLÜK GELİŞ/GİDİŞ RAPORU");
    if (f.byWorkplace())
        t += QStringLiteral(" - ") + f.workplace;
    if (f.byDepartment())
        t += QStringLiteral(" - ") + f.department;
    return t;
}

// Expects a range that reportRangeRefusal accepts, because the day count sizes each line's array.
// The register is read once and summed in memory.
DayReport buildDayReport(const QSqlDatabase& timeClock, const QDate& first, const QDate& last, ReportMode mode,
                         const DayFilter& f, double monthlyHours)
{
    DayReport r;
    r.first = first;
    r.last = last;
    r.title = dayReportTitle(mode, f);
    const int days = int(first.daysTo(last)) + 1;
    r.columns << s("perno") << s("pkod") << s("Adi_Soyadi");
    // Day columns are named by the program from the dates, never from typed text.
    QHash<QString, int> dayIndex;
    for (int d = 0; d < days; ++d) {
        const QDate day = first.addDays(d);
        r.columns << day.toString(QStringLiteral("dd_MM_yyyy"));
        // The lookup key uses the stored date format, while the column name uses underscores. The
        // two texts of a day are separate and must not be exchanged.
        dayIndex.insert(day.toString(QString::fromLatin1(kDateFormat)), d);
    }
    r.columns << s("Toplam_Saat") << s("Toplam_Gun");

    RowStore store(timeClock, registerTableDef());
    Where w;
    if (f.byWorkplace())
        w.and_(s("isyeri"), f.workplace);
    if (f.byDepartment())
        w.and_(s("calistigi_bolum"), f.department);
    QVariantList values;
    const QString valueColumn = mode == ReportMode::Overtime ? s("fazla_mesai_saat_number") : s("gunluk_calis_saat_number");
    // The order of the selected columns is what the q.value(0) to q.value(5) reads below rely on.
    // whereSql fills `values` while the text is built, so binding has to come afterwards.
    const QString sql = QStringLiteral("SELECT %1, %2, %3, %4, %5, %6 FROM %7")
                            .arg(store.columnSql(s("perno")), store.columnSql(s("pkod")), store.columnSql(s("adi")),
                                 store.columnSql(s("soyadi")), store.columnSql(s("ise_gelis_tarihi")),
                                 store.columnSql(valueColumn), store.tableSql()) +
                        store.whereSql(w, values);
    QSqlQuery q(timeClock);
    // The result is walked once from start to end, so the driver need not keep rows already read.
    // This has to be set before the query runs.
    q.setForwardOnly(true);
    q.prepare(sql);
    for (const QVariant& v : values)
        q.addBindValue(v);
    exec(q);
    // One line per distinct number, code, first name and surname, as the register stores them.
    using Key = std::tuple<qint64, QString, QString, QString>;
    // Holds positions and not pointers, because `lines` may move its elements as it grows. A
    // person whose name is stored in two spellings gets two lines.
    std::map<Key, size_t> index;
    while (q.next()) {
        Key key{q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()};
        auto it = index.find(key);
        // The line is made before the date is looked at, so a person whose entries all lie outside
        // the range still appears, with zeros.
        if (it == index.end()) {
            DayReport::Line line;
            line.perno = std::get<0>(key);
            line.pkod = std::get<1>(key);
            line.name = std::get<2>(key) + u' ' + std::get<3>(key);
            line.days.assign(size_t(days), 0.0);
            r.lines.push_back(std::move(line));
            // The key is moved only here, after its parts have been copied into the line.
            it = index.emplace(std::move(key), r.lines.size() - 1).first;
        }
        // The query sets no date limits; entries outside the range are dropped by this lookup. The
        // first ten characters are compared, so a time stored behind the date does not matter.
        const auto d = dayIndex.constFind(q.value(4).toString().left(10));
        if (d == dayIndex.constEnd() || q.value(5).isNull())
            continue;
        const double v = q.value(5).toDouble();
        // Adds instead of assigning, so several entries of one day are summed: 4 and 3,5 hours
        // show as 7,5.
        r.lines[it->second].days[size_t(*d)] += v;
        r.lines[it->second].total += v;
    }
    // Puts the lines in the map's order: number, then code, first name and surname. Each position
    // occurs once in the map, so moving the lines out is sound.
    std::vector<DayReport::Line> ordered;
    ordered.reserve(r.lines.size());
    for (const auto& [key, at] : index)
        ordered.push_back(std::move(r.lines[at]));
    r.lines = std::move(ordered);
    // A day is a thirtieth of the monthly hours: with 225 a month it is 7,5 hours, and a total of
    // 45 gives 6 days. Without monthly hours the value stays unset, which is different from 0.
    for (DayReport::Line& l : r.lines)
        if (monthlyHours > 0)
            l.dayEquivalent = l.total / (monthlyHours / 30.0);
    return r;
}

std::vector<Row> personReportRows(const QSqlDatabase& timeClock, const QString& pkod, const QDate& first,
                                  const QDate& last)
{
    RowStore store(timeClock, registerTableDef());
    // Entries of the same date are ordered by izid, so their sequence does not vary between runs.
    return store.list(Where(s("pkod"), pkod).between(s("ise_gelis_tarihi"), first, last),
                      {{s("ise_gelis_tarihi")}, {s("izid")}});
}

// Needs both times; if either cannot be read, the entry is not late. Equal times are on time: for
// a shift at 08:30, 08:31 is the first late minute.
bool lateArrival(const Row& r)
{
    const auto actual = minutesFromStored(r.value(s("ise_gelis_saati")));
    const auto shift = minutesFromStored(r.value(s("nor_ise_gelis_saati")));
    return actual && shift && *actual > *shift;
}

// The mirror of lateArrival: leaving at the shift's exact end is not early, and a missing time
// gives false.
bool earlyExit(const Row& r)
{
    const auto actual = minutesFromStored(r.value(s("isten_cikis_saati")));
    const auto shift = minutesFromStored(r.value(s("nor_isten_cikis_saati")));
    return actual && shift && *shift > *actual;
}

// The leaver cutoff is worked out from `month` and passed only when leavers are hidden; otherwise
// the list query gets no cutoff. Each result column is copied under its own field name.
std::vector<Row> reportPersons(const QSqlDatabase& company, bool bySurname, bool hideLeavers, const WorkingPeriod& month)
{
    const SqlText sql = listOrderedSql(bySurname ? s("soyadi") : s("adi"), false,
                                       hideLeavers ? std::optional<QDate>(leaverCutoff(month)) : std::nullopt);
    QSqlQuery q = exec(company, sql.sql, sql.values);
    std::vector<Row> out;
    while (q.next()) {
        Row r;
        const QSqlRecord rec = q.record();
        for (int i = 0; i < rec.count(); ++i)
            r.set(rec.fieldName(i), q.value(i));
        out.push_back(std::move(r));
    }
    return out;
}

QStringList dayReportTitles(const DayReport& r)
{
    QStringList titles = r.columns;
    const QString fixed[] = {QStringLiteral("Pers. No"), QStringLiteral("Kodu"), QStringLiteral("Adı ve Soyadı")};
    // Only the three leading columns get readable captions, by position; the day and total columns
    // keep their names. The size test guards a report that was never built and has no columns.
    for (int c = 0; c < 3 && c < titles.size(); ++c)
        titles[c] = fixed[c];
    return titles;
}

XlsxWriter dayReportWorkbook(const DayReport& r, const QString& company)
{
    XlsxWriter book;
    const XlsxStyle bold{true, 0, {}};
    const XlsxStyle number{false, 0, kXlsxMoneyFormat};
    const XlsxStyle heading{true, 14, {}};
    book.setText(0, 0, company, heading);
    book.setText(1, 0, r.title, heading);
    const QStringList titles = dayReportTitles(r);
    for (int c = 0; c < titles.size(); ++c)
        book.setText(2, c, titles[c], bold);
    const int n = int(r.lines.size());
    // One running sum per column, written along with the formulas as their value. The text columns
    // stay at 0.
    std::vector<double> sums(size_t(r.columns.size()), 0.0);
    for (int i = 0; i < n; ++i) {
        const DayReport::Line& l = r.lines[size_t(i)];
        const int row = 3 + i;
        book.setNumber(row, 0, double(l.perno));
        book.setText(row, 1, l.pkod, {});
        book.setText(row, 2, l.name, {});
        sums[0] += double(l.perno);
        int c = 3;
        for (double v : l.days) {
            book.setNumber(row, c, v, number);
            sums[size_t(c++)] += v;
        }
        book.setNumber(row, c, l.total, number);
        sums[size_t(c++)] += l.total;
        // After the total, `c` stands on the last column. An unset day equivalent leaves its cell
        // blank and adds nothing to the sum.
        if (l.dayEquivalent) {
            book.setNumber(row, c, *l.dayEquivalent, number);
            sums[size_t(c)] += *l.dayEquivalent;
        }
    }
    // The total row two rows under the last line, one SUM per column.
    for (int c = 0; c < r.columns.size(); ++c) {
        const QString col = XlsxWriter::columnName(c);
        // Cells are addressed from 0 but formulas from 1: data starts at index 3, which is Excel
        // row 4, and ends at Excel row n + 3. With 2 lines the first day column gets =SUM(D4:D5),
        // placed in Excel row 7.
        book.setFormula(n + 4, c, QStringLiteral("=SUM(%1%2:%1%3)").arg(col).arg(4).arg(n + 3), sums[size_t(c)],
                        c == 0 ? XlsxStyle{} : number);
    }
    book.fitColumns();
    return book;
}

// The list's order is the workbook's column order, and `kind` decides how a cell is written.
// Worked and overtime hours appear twice under the same caption, once as a clock time and once as
// a number.
const std::vector<PersonColumn>& personReportColumns()
{
    using K = PersonColumn::Kind;
    static const std::vector<PersonColumn> c{
        {s("adi"), QStringLiteral("Adı"), true, K::Text},
        {s("soyadi"), QStringLiteral("Soyadı"), true, K::Text},
        {s("gunluk_calisma_saati"), QStringLiteral("G.Ç.S."), false, K::Number},
        {s("ise_gelis_tarihi"), QStringLiteral("Gel.Tarihi"), false, K::Date},
        {s("nor_ise_gelis_saati"), QStringLiteral("N.Gel S."), false, K::Time},
        {s("ise_gelis_saati"), QStringLiteral("Geliş S."), false, K::Time},
        {s("isten_cikis_tarihi"), QStringLiteral("Çık.Tarihi"), false, K::Date},
        {s("nor_isten_cikis_saati"), QStringLiteral("N.Çıkış S."), false, K::Time},
        {s("isten_cikis_saati"), QStringLiteral("Çıkış S."), false, K::Time},
        {s("gunluk_calis_saat"), QStringLiteral("Çalış. S."), false, K::Time},
        {s("gunluk_calis_saat_number"), QStringLiteral("Çalış. S."), false, K::Number},
        {s("fazla_mesai_bas_saat"), QStringLiteral("F.M. Bas.S."), false, K::Time},
        {s("fazla_mesai_bit_saat"), QStringLiteral("F. M. Bit.S."), false, K::Time},
        {s("fazla_mesai_saat"), QStringLiteral("F.M.S."), false, K::Time},
        {s("fazla_mesai_saat_number"), QStringLiteral("F.M.S."), false, K::Number},
        {s("calistigi_bolum"), QStringLiteral("Çalıştığı Bölümü"), false, K::Text},
        {s("vardiya"), QStringLiteral("Vardiya"), false, K::Text},
    };
    return c;
}

XlsxWriter personReportWorkbook(const std::vector<Row>& rows, const QString& company, const QString& title)
{
    XlsxWriter book;
    const XlsxStyle bold{true, 0, {}};
    const XlsxStyle heading{true, 14, {}};
    book.setText(0, 0, company, heading);
    book.setText(1, 0, title, heading);
    const auto& cols = personReportColumns();
    for (int c = 0; c < int(cols.size()); ++c)
        book.setText(2, c, cols[size_t(c)].caption, bold);
    for (int i = 0; i < int(rows.size()); ++i) {
        const Row& r = rows[size_t(i)];
        for (int c = 0; c < int(cols.size()); ++c) {
            const PersonColumn& pc = cols[size_t(c)];
            // Skipping an empty field leaves a blank cell, where converting it could show a zero
            // or an invalid date.
            if (r.isEmpty(pc.field))
                continue;
            // Dates and numbers go in as real values that Excel can sort and calculate with; times
            // go in as text, formatted by boxFromStored.
            switch (pc.kind) {
            case PersonColumn::Kind::Date: book.setDate(3 + i, c, r.date(pc.field)); break;
            case PersonColumn::Kind::Time: book.setText(3 + i, c, boxFromStored(r.value(pc.field))); break;
            case PersonColumn::Kind::Number: book.setNumber(3 + i, c, r.number(pc.field)); break;
            case PersonColumn::Kind::Text: book.setText(3 + i, c, r.text(pc.field)); break;
            }
        }
    }
    book.fitColumns();
    return book;
}

} // namespace velmora::timekeeping
