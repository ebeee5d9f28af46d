/*
 * Applies the rules of the declaration editor when an edit or grid cell is left, a key grows or
 * moves through a grid, or the payments are carried over. The functions work on texts, lists and
 * grids without touching a window, and an empty message or problem list means there is nothing to
 * report. Telephone numbers are reduced to their digits before the length is judged, and the tax
 * office edits go through the shared code and name check. The transfer places the payment codes in
 * the taxable operations first, then writes the sums, and ends with the totals.
 */
#include "declarations/editing.h"

#include "common/code_name_pair.h"
#include "common/number_text.h"
#include "common/turkish_text.h"
#include "declarations/amounts.h"
#include "declarations/checks.h"

#include <QDate>
#include <QRegularExpression>

namespace velmora::declarations {

QString identityEditProblem(const QString& text)
{
    // Only the length is judged, and an empty edit passes: 11 characters give no message, 10 or 12
    // do.
    return (!text.isEmpty() && text.size() != 11) ? kMsgTcEdit : QString();
}

QString taxNumberEditProblem(const QString& text)
{
    return (!text.isEmpty() && text.size() != 10) ? kMsgVergiEdit : QString();
}

QString telephoneDigits(const QString& text)
{
    // Only ASCII digits are kept, so brackets, spaces, the plus sign and digits of other scripts
    // drop out.
    QString digits;
    for (const QChar c : text)
        if (c.isDigit() && c.unicode() < 128)
            digits += c;
    // Zeros go first, so that "0090 212 ..." and "+90 212 ..." both reach the country code test as
    // twelve digits starting with 90. The last digit is kept, so "0" stays "0" and does not turn
    // into an empty number.
    while (digits.size() > 1 && digits.startsWith(u'0'))
        digits.remove(0, 1);
    // "+90 212 ..." or "0090 212 ...": the country code before a ten-digit number.
    if (digits.size() == 12 && digits.startsWith(QStringLiteral("90")))
        digits.remove(0, 2);
    return digits;
}

std::optional<TelephoneParts> telephoneParts(const QString& text)
{
    const QString digits = telephoneDigits(text);
    if (digits.size() != 10)
        return std::nullopt;
    return TelephoneParts{digits.left(3), digits.right(7)};
}

TelephoneLeave leaveTelephone(const QString& text)
{
    if (text.isEmpty())
        return {};
    // The cleaned digits are returned even when the count is wrong, so the text and the message
    // can both be set: "0212 123" gives "212123" with the message.
    TelephoneLeave r{telephoneDigits(text), {}};
    if (r.text.size() != 10)
        r.message = kMsgTelefonEdit;
    return r;
}

std::optional<TaxOffice> findTaxOffice(const QList<QStringList>& offices, const QString& nameOrCode)
{
    // Names are compared in Turkish lower case, codes exactly apart from outer spaces. The first
    // matching row of the list wins when several offices share a name.
    const QString wanted = TrLowerCase(nameOrCode.trimmed());
    if (wanted.isEmpty())
        return std::nullopt;
    for (const QStringList& row : offices)
        if (TrLowerCase(row.value(0).trimmed()) == wanted || row.value(2).trimmed() == nameOrCode.trimmed())
            return TaxOffice{row.value(0), row.value(1), row.value(2)};
    return std::nullopt;
}

namespace {

const CodeNameWords kTaxOfficeWords{
    QStringLiteral("Vergi D. Kodu"), QStringLiteral("Vergi Dairesi"), {QStringLiteral("İli")}, {QStringLiteral("%1 ilindedir")},
    QStringLiteral("vergi daireleri listesinde"), QStringLiteral("vergi dairesi"), QStringLiteral("vergi dairesinin"),
    QStringLiteral("Vergi dairesinin adını ve kodunu birlikte \"Vergi Dairesi Bul\" ile seçebilirsiniz.")};

} // namespace

TaxOfficeLeave leaveTaxOffice(const QList<QStringList>& offices, TaxOfficeEdit left, const TaxOffice& typed)
{
    // List rows hold name, province, code, while the shared check takes code, name, others; the
    // order is turned here and turned back below. The province travels as the only "other" value,
    // so leaving its edit counts as Other.
    QList<CodeNameEntry> entries;
    for (const QStringList& row : offices)
        entries << CodeNameEntry{row.value(2), row.value(0), {row.value(1)}};
    const CodeNameEdit edit{left == TaxOfficeEdit::Code ? CodeNameEdit::Code
                            : left == TaxOfficeEdit::Name ? CodeNameEdit::Name : CodeNameEdit::Other};
    const CodeNameLeave r = leaveCodeName(entries, kTaxOfficeWords, edit, CodeNameEntry{typed.code, typed.name, {typed.province}});
    TaxOfficeLeave out;
    out.message = r.message;
    // The office is set only when the check yields an entry; otherwise the caller gets just the
    // message, which may be empty.
    if (r.entry)
        out.office = TaxOffice{r.entry->name, r.entry->others.value(0), r.entry->code};
    return out;
}

namespace {

// The digits of a part as a number, 0 for none.
int partNumber(const QString& part) { return static_cast<int>(countOf(part)); }

} // namespace

DateLeave normalisePaymentDate(const QString& text, const QDate& today)
{
    DateLeave r;
    static const QRegularExpression digit(QStringLiteral("[0-9]"));
    // An edit mask can leave its separators in an empty cell, so emptiness is judged by the
    // absence of digits.
    if (!text.contains(digit))
        return r;
    QString dayPart, monthPart, yearPart;
    const QStringList parts = QString(text).replace(u'/', u'.').split(u'.');
    if (parts.size() >= 3) {
        dayPart = parts[0];
        monthPart = parts[1];
        yearPart = parts[2];
    } else { // positions of the mask's text
        // With fewer than two separators the parts are taken by position: "07-03-2024" gives 07,
        // 03 and 2024.
        dayPart = text.mid(0, 2);
        monthPart = text.mid(3, 2);
        yearPart = text.mid(6, 4);
    }
    const int dayN = partNumber(dayPart);
    QString day = dayN < 10 ? u'0' + QString::number(dayN) : dayPart.trimmed();
    int monthN = partNumber(monthPart);
    QString month = QString::number(monthN);
    if (month.size() < 2)
        month = u'0' + month;
    int yearN = partNumber(yearPart);
    // The year is filled in only when a month was given; without one it stays 0 and the date is
    // refused below.
    if (yearN == 0 && monthN > 0)
        yearN = today.year();
    QString year = QString::number(yearN);
    // Short years are completed by length: 5 gives 2005, 24 gives 2024 and 999 gives 1999. A year
    // of 0 is left alone so that it fails the range test and does not become 2000.
    if (yearN != 0 && year.size() == 1)
        year = QStringLiteral("200") + year;
    else if (year.size() == 2)
        year = QStringLiteral("20") + year;
    else if (year.size() == 3)
        year = u'1' + year;
    // The completed year exists only as text so far, and the calendar check needs its number.
    yearN = year.toInt();
    r.changed = true;
    r.text = day + u'.' + month + u'.' + year;
    // A day the month has not ("31.02.2025") is no document date either.
    if (!(QDate(yearN, monthN, dayN).isValid() && yearN >= 1905 && yearN <= 2999)) {
        // The message quotes the rebuilt date, so it has to be put together before the text is
        // cleared. For "0" it quotes "00.00.0". `changed` stays true, which tells a refused date
        // from an empty cell.
        r.message = u'"' + r.text + u'"' + kMsgBadDate;
        r.text.clear();
    }
    return r;
}

QStringList paymentCellProblems(const Grid& p, int row, int column)
{
    // Each length is checked on leaving its own column and one further column, so leaving PayVkn
    // can report both the TC and the tax number. Empty cells are never reported.
    QStringList out;
    const auto wrongLength = [&](int c, int len) {
        const QString t = p.cell(row, c);
        return !t.isEmpty() && t.size() != len;
    };
    if ((column == col::PayTc || column == col::PayVkn) && wrongLength(col::PayTc, 11))
        out << kMsgPayTc;
    if ((column == col::PayVkn || column == col::PayCode) && wrongLength(col::PayVkn, 10))
        out << kMsgPayVkn;
    if ((column == col::PayAddressNo || column == col::PayCountry) && wrongLength(col::PayAddressNo, 10))
        out << kMsgPayAddress;
    return out;
}

QString digitsCellMessage(const QString& caption, const QString& text, int digits)
{
    return QStringLiteral("\"%1\" alanına girilen \"%2\" kabul edilemez: bu alana yalnızca rakam, en çok %3 hane girilir.\n\r"
                          "Kayıt yapılmadı.")
        .arg(caption, text.trimmed())
        .arg(digits);
}

QString codeCellMessage(const QString& caption, const QString& text)
{
    return QStringLiteral("\"%1\" alanına girilen \"%2\" kabul edilemez: bu alana yalnızca rakam ve nokta girilir.\n\rKayıt yapılmadı.")
        .arg(caption, text.trimmed());
}

QString dateCellMessage(const QString& caption, const QString& text)
{
    return QStringLiteral("\"%1\" alanına girilen \"%2\" kabul edilemez: tarihi gün, ay ve yıl olarak rakamla giriniz "
                          "(örnek: 07.03.2024).\n\rKayıt yapılmadı.")
        .arg(caption, text.trimmed());
}

QString cellRowMessage(const QString& rowName, bool insured, const QString& message)
{
    // A name of nothing but spaces counts as none, and the message then goes out without a row in
    // front.
    const QString name = rowName.simplified();
    if (name.isEmpty())
        return message;
    return (insured ? name + QStringLiteral(" isimli sigortalının satırında: ") : name + QStringLiteral(" satırında: ")) + message;
}

bool isAccrualLetter(QChar c)
{
    return QStringLiteral("ABFGHI").contains(c);
}

QString accrualCellOnLeave(const QString& text) { return text.size() > 1 ? text.left(1) : text; }

bool growPaymentsOnKey(Grid& p, int row, int column)
{
    // Column 1 must already hold two characters, so an untouched last row does not produce another
    // empty one.
    if (row != p.rowCount() - 1 || column < 2 || column > 4 || p.cell(row, 1).size() < 2)
        return false;
    p.appendRow();
    // The number is taken after the append, so it counts the new row: one header and three data
    // rows become five rows, and the new one is number 4.
    p.setCell(p.rowCount() - 1, 0, QString::number(p.rowCount() - p.headerRows()));
    return true;
}

bool growTaxableOnKey(Grid& t, int row)
{
    if (row != t.rowCount() - 1 || t.cell(row, 0).isEmpty())
        return false;
    t.appendRow();
    return true;
}

bool growSgkOnKey(Grid& s, int row)
{
    if (row != s.rowCount() - 1 || s.cell(row, 1).size() < 2)
        return false;
    s.appendRow();
    s.setCell(s.rowCount() - 1, 0, QString::number(s.rowCount() - s.headerRows()));
    return true;
}

CellPos enterMove(const Grid& g, int row, int column, int firstColumn)
{
    if (column < g.columnCount() - 1)
        return {row, column + 1};
    if (row + 1 < g.rowCount())
        return {row + 1, firstColumn};
    // In the last cell of the last row the position stays where it is; no row is added here.
    return {row, column};
}

void transferPayments(Declaration& d, const QString& declarationStampDuty)
{
    Grid& p = d.payments;
    Grid& t = d.taxable;
    // Codes already placed, one to a line, so that several payments of one code claim a single
    // row.
    QString taken;
    for (int r = p.firstDataRow(); r < p.rowCount(); ++r) {
        const QString code = p.cell(r, col::PayCode);
        if (code.isEmpty() || taken.contains(code))
            continue;
        taken += code + u'\n';
        // A row already carrying the code is preferred over a free one, so the whole grid is
        // searched before choosing. A row counts as free while its code is shorter than three
        // characters, which includes a half-typed code.
        int match = -1, free = -1;
        for (int tr = t.firstDataRow(); tr < t.rowCount(); ++tr) {
            if (t.cell(tr, 0) == code)
                match = tr;
            if (free < 0 && t.cell(tr, 0).size() < 3)
                free = tr;
        }
        int target = match >= 0 ? match : free;
        if (target < 0) { // no free row: one more, so no code is dropped
            t.appendRow();
            target = t.rowCount() - 1;
        }
        t.setCell(target, 0, code);
    }
    // The sums come in a second pass over all rows, once every code has its place. Rows whose code
    // is not exactly three characters are skipped.
    for (int tr = t.firstDataRow(); tr < t.rowCount(); ++tr) {
        const QString code = t.cell(tr, 0);
        if (code.size() != 3)
            continue;
        const auto [gross, tax] = paymentSums(p, code);
        // A sum of 0 leaves the cell as it is, so an amount already there is not blanked when the
        // payments have none for that code.
        if (gross > 0)
            t.setCell(tr, 1, formatKurus(gross, QStringLiteral("#,###.00")));
        if (tax > 0)
            t.setCell(tr, 2, formatKurus(tax, QStringLiteral("#,###.00")));
    }
    computeTaxTotals(d, declarationStampDuty);
}

QString stampEditOnEnter(const QString& text) { return formatNumber(amountOf(text), QStringLiteral("#.00")); }
QString stampEditOnLeave(const QString& text) { return formatNumber(amountOf(text), QStringLiteral("#,###.00")); }

} // namespace velmora::declarations
