/*
 * Builds the Excel books of the account windows from rows already read by the queries, and reads
 * the attendance figures for one of them. The builders share one layout: headings() fills the
 * heading row, a loop writes one row per record from kFirstRow on and adds up the amounts in whole
 * kuruş, and sumCell() puts the sums under the data as formulas. Rows and columns are passed to
 * the writer zero-based, so a column added in the middle shifts the headings, the cell numbers and
 * the sumCell() columns together.
 */
#include "accounts/account_exports.h"

#include "accounts/perscari_table.h"
#include "common/database.h"
#include "common/rounding.h"
#include "common/working_period.h"

#include <QSqlQuery>

namespace velmora::accounts {

namespace {

const XlsxStyle kBold{true, 0, {}};
const XlsxStyle kTitle{true, 14, {}};
const XlsxStyle kMoney{false, 0, kXlsxMoneyFormat};
const XlsxStyle kBoldMoney{true, 0, kXlsxMoneyFormat};
constexpr int kHeadRow = 2;  // row 3
constexpr int kFirstRow = 3; // row 4

void headings(XlsxWriter& book, const QStringList& titles)
{
    for (int c = 0; c < titles.size(); ++c)
        book.setText(kHeadRow, c, titles[c], kBold);
}

// Row n + 5: "=SUM(X4:X(n+3))" with the value the column adds up to.
void sumCell(XlsxWriter& book, int n, int col, qint64 kurus)
{
    // With n = 2 the data fills rows 4 and 5, so column 3 gets =SUM(D4:D5) in row 7, one empty row
    // below the data. With n = 0 the range reads D4:D3, which holds nothing but the heading text
    // and sums to 0. The cached value is what a reader that does not recalculate shows, so it must
    // equal the sum of the cells written.
    const QString letter = XlsxWriter::columnName(col);
    book.setFormula(n + 4, col, QStringLiteral("=SUM(%1%2:%1%3)").arg(letter).arg(kFirstRow + 1).arg(n + 3),
                    double(kurus) / 100.0, kBoldMoney);
}

void money(XlsxWriter& book, int row, int col, double v)
{
    book.setNumber(row, col, v, kMoney);
}

QString nowText(const QDateTime& now)
{
    return now.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
}

} // namespace

// Tests the table and then its columns before the query, so a file that lacks one of them gives
// nullopt rather than a failed statement. A table without rows for the month gives an empty hash
// instead, and pivotWorkbook then still writes the attendance headings.
std::optional<QHash<QString, AttendanceRow>> monthAttendance(const QSqlDatabase& db, const QString& month)
{
    const QString table = QStringLiteral("aypuantaj");
    if (!presentTables(db).contains(table, Qt::CaseInsensitive))
        return std::nullopt;
    // The order matters: the first seven are selected and read below by position, the eighth is
    // used in the WHERE alone. A new figure has to go before bordro_ay, and the 7 in mid() and in
    // fields[7] moves with it.
    const QStringList fields{QStringLiteral("personel_kodu"),    QStringLiteral("normal_mesai_saat"), QStringLiteral("tatil_mesai_saat"),
                             QStringLiteral("toplam_gun"),       QStringLiteral("ucretsizizin"),      QStringLiteral("eksikgunnedeni"),
                             QStringLiteral("gucret"),           QStringLiteral("bordro_ay")};
    const QStringList present = presentColumns(db, table);
    for (const QString& f : fields)
        if (!present.contains(f, Qt::CaseInsensitive))
            return std::nullopt;
    QStringList quoted;
    for (const QString& f : fields)
        quoted << quoteIdent(f);
    // Fixed names only; the month is bound.
    QSqlQuery q = exec(db, QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY %4")
                               .arg(quoted.mid(0, 7).join(u", "), quoteIdent(table), quoteIdent(fields[7]), quoteIdent(fields[0])),
                       {month});
    QHash<QString, AttendanceRow> out;
    while (q.next()) {
        const QString code = q.value(0).toString();
        if (out.contains(code))
            continue; // the first row of a code, as a search by code finds it
        out.insert(code, AttendanceRow{q.value(1).toDouble(), q.value(2).toDouble(), q.value(3), q.value(4).toDouble(),
                                       q.value(5).toString(), q.value(6).toDouble()});
    }
    return out;
}

// The three sums take in negative amounts too, because they have to match what SUM makes of the
// column; balanceTotals, by contrast, skips sums below 0.
XlsxWriter balanceWorkbook(const std::vector<BalanceRow>& rows, const WorkbookHeading& h, const QString& monthText,
                           const QString& yearText)
{
    XlsxWriter book;
    headings(book, {QStringLiteral("SN"), QStringLiteral("Kodu"), QStringLiteral("Adı Soyadı"), QStringLiteral("Borç"),
                    QStringLiteral("Alacak"), QStringLiteral("Bakiye"), QStringLiteral("İşyeri"), QStringLiteral("Bölümü")});
    const int n = int(rows.size());
    qint64 d = 0, c = 0, b = 0;
    for (int i = 0; i < n; ++i) {
        const BalanceRow& r = rows[size_t(i)];
        const int row = kFirstRow + i;
        book.setNumber(row, 0, i + 1);
        book.setText(row, 1, r.code);
        book.setText(row, 2, r.name());
        money(book, row, 3, r.debit);
        money(book, row, 4, r.credit);
        money(book, row, 5, r.balance());
        book.setText(row, 6, r.workplace);
        book.setText(row, 7, r.department);
        d += toKurus(r.debit);
        c += toKurus(r.credit);
        // Taken from the rounded debit and credit of the row, so the balance sum equals d - c to
        // the kuruş.
        b += r.balanceKurus();
    }
    book.setText(0, 0, h.companyName, kTitle);
    book.setText(1, 0, QStringLiteral("Yılı/Ayı:") + monthText + QStringLiteral(" Yılı:") + yearText, kTitle);
    book.setText(1, 7, nowText(h.now), kTitle);
    book.setText(n + 4, 2, QStringLiteral("TOPLAM TUTARLAR"), kBold);
    sumCell(book, n, 3, d);
    sumCell(book, n, 4, c);
    sumCell(book, n, 5, b);
    book.fitColumns();
    return book;
}

XlsxWriter pivotWorkbook(const Pivot& pivot, const std::optional<QHash<QString, AttendanceRow>>& attendance,
                         const WorkbookHeading& h, const QString& monthText, const QString& yearText)
{
    XlsxWriter book;
    QStringList titles{QStringLiteral("Kodu"), QStringLiteral("Adı Soyadı")};
    titles << pivot.kinds << QStringLiteral("KALAN BAKİYE") << QStringLiteral("Bölümü") << QStringLiteral("İşyeri");
    if (attendance)
        titles << QStringLiteral("N.F.M.S.") << QStringLiteral("T.F.M.S.") << QStringLiteral("Toplam Gün")
               << QStringLiteral("Eksik Gün") << QStringLiteral("Eksik Gün Nedeni") << QStringLiteral("Aylık Maaşı");
    headings(book, titles);
    const int k = int(pivot.kinds.size());
    const int n = int(pivot.rows.size());
    std::vector<qint64> sums(size_t(k + 1), 0);
    for (int i = 0; i < n; ++i) {
        const PivotRow& r = pivot.rows[size_t(i)];
        const int row = kFirstRow + i;
        book.setText(row, 0, r.code);
        book.setText(row, 1, r.name);
        for (int j = 0; j < k; ++j) {
            money(book, row, 2 + j, r.balances[size_t(j)]);
            sums[size_t(j)] += toKurus(r.balances[size_t(j)]);
        }
        money(book, row, 2 + k, r.total);
        // Summed from r.total and not from the kinds, because a total from kindPivot can include a
        // kind that has no column.
        sums[size_t(k)] += toKurus(r.total);
        book.setText(row, 3 + k, r.department);
        book.setText(row, 4 + k, r.workplace);
        // The row is complete without attendance, so continue may end it here; a cell meant for
        // every person has to be written above this line.
        if (!attendance)
            continue;
        const auto a = attendance->constFind(r.code);
        if (a == attendance->constEnd())
            continue; // no attendance row: the cells stay empty
        const int at = 5 + k;
        // Stored as hours times 100, so 750 is written as 7.5. Zero leaves the cell empty, as with
        // the unpaid days below.
        if (a->normalOvertime > 0)
            book.setNumber(row, at, a->normalOvertime / 100.0);
        if (a->holidayOvertime > 0)
            book.setNumber(row, at + 1, a->holidayOvertime / 100.0);
        book.setValue(row, at + 2, a->days);
        if (a->unpaidDays > 0)
            book.setNumber(row, at + 3, a->unpaidDays);
        book.setText(row, at + 4, a->missingReason);
        // A month is taken as 30 daily wages: 850.55 a day gives 25516.50.
        money(book, row, at + 5, R2(a->dailyWage * 30));
    }
    book.setText(0, 0, h.companyName, kTitle);
    const auto period = WorkingPeriod::fromText(monthText);
    // The first four characters, the year, are kept and the month is replaced by its name. A text
    // that is no period goes into the title as it stands.
    const QString monthPart = period ? monthText.left(4) + u'/' + period->monthName() : monthText;
    book.setText(1, 0, QStringLiteral("Yılı/Ayı:") + monthPart + QStringLiteral(" - Yılı:") + yearText, kTitle);
    for (int j = 0; j <= k; ++j)
        sumCell(book, n, 2 + j, sums[size_t(j)]);
    book.setText(n + 4, 1, QStringLiteral("TOPLAM"), kBold);
    book.fitColumns();
    return book;
}

// The balance column is counted again from the first row given and does not use the balance held
// in Movement. Debit 100.00 followed by credit 30.00 shows 100.00 and then 70.00.
XlsxWriter movementWorkbook(const std::vector<Movement>& movements, const WorkbookHeading& h, const QString& person,
                            const QString& monthText, const QString& kindText)
{
    XlsxWriter book;
    headings(book, {QStringLiteral("SN"), QStringLiteral("İşlem Tarihi"), QStringLiteral("Yılı"), QStringLiteral("Bordro Ay"),
                    QStringLiteral("Borç"), QStringLiteral("Alacak"), QStringLiteral("Bakiye"), QStringLiteral("PB"),
                    QStringLiteral("Türü"), QStringLiteral("Açıklama")});
    const int n = int(movements.size());
    qint64 d = 0, c = 0, running = 0;
    for (int i = 0; i < n; ++i) {
        const Row& r = movements[size_t(i)].row;
        const int row = kFirstRow + i;
        book.setNumber(row, 0, i + 1);
        if (r.date(cari::date).isValid())
            book.setDate(row, 1, r.date(cari::date));
        book.setValue(row, 2, r.value(cari::year));
        book.setText(row, 3, r.text(cari::month));
        if (!r.isEmpty(cari::debit))
            money(book, row, 4, r.number(cari::debit));
        if (!r.isEmpty(cari::credit))
            money(book, row, 5, r.number(cari::credit));
        running += toKurus(r.number(cari::debit)) - toKurus(r.number(cari::credit));
        money(book, row, 6, double(running) / 100.0);
        book.setText(row, 7, r.text(cari::currency));
        book.setText(row, 8, r.text(cari::kind));
        book.setText(row, 9, r.text(cari::description));
        d += toKurus(r.number(cari::debit));
        c += toKurus(r.number(cari::credit));
    }
    book.setText(0, 0, h.companyName, kTitle);
    book.setText(1, 0, person + QStringLiteral(" - Yılı/Ayı:") + monthText + QStringLiteral(" Türü:") + kindText, kTitle);
    book.setText(1, 9, nowText(h.now), kTitle);
    book.setText(n + 4, 3, QStringLiteral("TOPLAM"), kBold);
    sumCell(book, n, 4, d);
    sumCell(book, n, 5, c);
    // A plain number, since a SUM over running balances would mean nothing. It equals d - c, the
    // last balance of the list, or 0 without rows.
    book.setNumber(n + 4, 6, double(running) / 100.0, kBoldMoney);
    book.fitColumns();
    return book;
}

// The rows can belong to several persons, so there is no running balance, only the sums of debit
// and credit.
XlsxWriter bulkWorkbook(const std::vector<Row>& rows, const WorkbookHeading& h)
{
    XlsxWriter book;
    headings(book, {QStringLiteral("SN"), QStringLiteral("Kodu"), QStringLiteral("Adı Soyadı"), QStringLiteral("Yılı"),
                    QStringLiteral("Ayı"), QStringLiteral("Türü"), QStringLiteral("Tarih"), QStringLiteral("Borç"),
                    QStringLiteral("Alacak"), QStringLiteral("Açıklama"), QStringLiteral("İşyeri"), QStringLiteral("Bölümü")});
    const int n = int(rows.size());
    qint64 d = 0, c = 0;
    for (int i = 0; i < n; ++i) {
        const Row& r = rows[size_t(i)];
        const int row = kFirstRow + i;
        book.setNumber(row, 0, i + 1);
        book.setText(row, 1, r.text(cari::code));
        book.setText(row, 2, r.text(cari::name));
        book.setValue(row, 3, r.value(cari::year));
        book.setText(row, 4, monthNameOf(r.text(cari::month)));
        book.setText(row, 5, r.text(cari::kind));
        if (r.date(cari::date).isValid())
            book.setDate(row, 6, r.date(cari::date));
        if (!r.isEmpty(cari::debit))
            money(book, row, 7, r.number(cari::debit));
        if (!r.isEmpty(cari::credit))
            money(book, row, 8, r.number(cari::credit));
        book.setText(row, 9, r.text(cari::description));
        book.setText(row, 10, r.text(cari::workplace));
        book.setText(row, 11, r.text(cari::department));
        d += toKurus(r.number(cari::debit));
        c += toKurus(r.number(cari::credit));
    }
    book.setText(0, 0, h.companyName, kTitle);
    book.setText(1, 9, nowText(h.now), kTitle);
    book.setText(n + 4, 2, QStringLiteral("TOPLAM TUTARLAR"), kBold);
    sumCell(book, n, 7, d);
    sumCell(book, n, 8, c);
    book.fitColumns();
    return book;
}

} // namespace velmora::accounts
