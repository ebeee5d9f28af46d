#pragma once
#include "declarations/declaration.h"

#include <QChar>
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace velmora::declarations {

// Messages of the editor ("\n\r" is a line break).
inline const QString kMsgTcEdit = QStringLiteral("TC Kimlik Numarasını 11 hane olarak giriniz.\n\rEksik giriş yaptınız!");
inline const QString kMsgVergiEdit = QStringLiteral("Vergi Kimlik Numarasını 10 hane olarak giriniz.\n\rEksik giriş yaptınız!");
inline const QString kMsgTelefonEdit =
    QStringLiteral("Telefon numarasını başına 0 koymadan alan\n\rkoduyla beraber 10 hane olarak yazın.");
inline const QString kMsgPayTc = QStringLiteral("TC Kimlik numarası 11 haneli olmalıdır.");
inline const QString kMsgPayVkn = QStringLiteral("Vergi Kimlik numarası 10 haneli olmalıdır.");
inline const QString kMsgPayAddress = QStringLiteral("Adres numarası 10 haneli olmalıdır.");
inline const QString kMsgBadDate = QStringLiteral(" tarih girişiniz uygun değil!");
inline const QString kMsgAccrualLetter = QStringLiteral(
    "->Yasal süresinde verilme için \"A\" harfini,\n\r->Yasal süresi dışında verilme için \"B\" harfini,\n\r"
    "->Toplu sözleşmelerle ilgili verilme için \"F\",\"G\",\"H\",\"I\" harflerinden birini  \n\r\n\r"
    "--------> tek BÜYÜK harf olarak kullanınız.");
inline const QString kMsgDeleteRow = QStringLiteral("Kaydı Silmek istediğinizden eminmisiniz?");

// Leaving a general-information edit: the error text, or empty when the edit is acceptable.
QString identityEditProblem(const QString& text); // `TC_Edit`
QString taxNumberEditProblem(const QString& text); // `Vergi_Edit`

// Leaving a telephone edit: the number it spells (leading zeros drop) and the message when
// that is not ten digits; an empty edit stays empty without a message.
struct TelephoneLeave {
    QString text;
    QString message;
};
TelephoneLeave leaveTelephone(const QString& text);

// A telephone number as the declarations take it: its digits without the trunk 0 or the country
// code 90 in front ("0282 654 00 00", "(0282) 654 00 00", "+90 282 654 00 00" and "02826540000"
// give "2826540000").
QString telephoneDigits(const QString& text);
// The area code and the subscriber number of a ten-digit number (trunk 0 dropped): "282" and
// "6540000"; nullopt for any other count of digits.
struct TelephoneParts {
    QString area;
    QString number;
};
std::optional<TelephoneParts> telephoneParts(const QString& text);

// The tax office list row (name, province, code) whose name (in Turkish case) or code is the
// text; nullopt when none is.
struct TaxOffice {
    QString name, province, code;
};
std::optional<TaxOffice> findTaxOffice(const QList<QStringList>& offices, const QString& nameOrCode);

// The tax office's three edits ("Vergi Dairesi", "İli", "Vergi D. Kodu") name one office. When
// one of them is left after typing: an office of the list found by the typed code, or by the
// typed name (with the code or province telling apart offices of the same name), fills the
// three; a text that names another office than the other edits do (a code missing from the list
// beside a listed name, a name missing from the list beside a listed code, a province that is
// not the office's, a name several offices carry) is refused with a message naming the edit,
// and the edit goes back to its earlier text. An office missing from the list, typed in every
// edit, is taken as typed; so is everything when the list is empty.
enum class TaxOfficeEdit { Name, Province, Code };
struct TaxOfficeLeave {
    std::optional<TaxOffice> office; // the three edits take it
    QString message;                 // refused
};
TaxOfficeLeave leaveTaxOffice(const QList<QStringList>& offices, TaxOfficeEdit left, const TaxOffice& typed);

// A payment document date (day, month, year by the date separator, or by position as the
// edit mask keeps them) rebuilt as dd.mm.yyyy: one-digit parts get a leading 0, a missing
// year takes `today`'s, a two-digit year gets "20" in front. `changed` is false when the text
// holds no digit (an empty cell: nothing happens); `message` is set when the text is no day of
// the calendar ("31.02.2025", "0") or its year is not plausible, and the cell is then to be emptied.
struct DateLeave {
    bool changed = false;
    QString text;
    QString message;
};
DateLeave normalisePaymentDate(const QString& text, const QDate& today);

// The length messages of a payments row for the column being left, in order.
QStringList paymentCellProblems(const Grid& payments, int row, int column);

// Keys of SGK column 26: the accrual reason is one capital letter of these.
bool isAccrualLetter(QChar c);
// On leaving column 26 the text is cut to its first character.
QString accrualCellOnLeave(const QString& text);

// A text typed into a grid cell that its column does not take, refused with these messages
// naming the column by `caption` (the key rules would have dropped a sign, a point or a letter,
// turning "1.5" into 15 and "-5" into 5): a column of at most `digits` digits, a code of digits
// and points, a date typed as day, month and year.
QString digitsCellMessage(const QString& caption, const QString& text, int digits);
QString codeCellMessage(const QString& caption, const QString& text);
QString dateCellMessage(const QString& caption, const QString& text);
// The message of a refused cell told with the row it stands in: the insured person's name in
// the SGK grid (`insured`), else what names the row (a payee, a workplace, a month's class).
QString cellRowMessage(const QString& rowName, bool insured, const QString& message);

// Row growth on a key in the last row: payments (columns 2-4, surname of two characters or
// more), taxable operations (a code), SGK (column 1 of two characters or more). True when a
// row was appended (payments and SGK numbered).
bool growPaymentsOnKey(Grid& payments, int row, int column);
bool growTaxableOnKey(Grid& taxable, int row);
bool growSgkOnKey(Grid& sgk, int row);

// Enter in a grid: the next column, or from the last column the first typed column of the
// next row when there is one (column 1, column 0 in the taxable operations).
struct CellPos {
    int row;
    int column;
};
CellPos enterMove(const Grid& grid, int row, int column, int firstColumn);

// Transfer of the payments to the taxable operations by type code, then the totals: one row per
// code (an existing row of that code, else the first free one; a new row when none is free),
// its gross and tax replaced by the payments' sums when above 0.
void transferPayments(Declaration& d, const QString& declarationStampDuty);

// The summary edits' display: while edited, "#.00"; after, "#,###.00".
QString stampEditOnEnter(const QString& text);
QString stampEditOnLeave(const QString& text);

} // namespace velmora::declarations
