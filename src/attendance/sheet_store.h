#pragma once
#include "attendance/aypuantaj_schema.h"
#include "attendance/sheet_grid.h"
#include "common/loaded_rows.h"
#include "common/row_store.h"
#include "common/working_period.h"

#include <QMap>
#include <QSet>
#include <QSqlDatabase>
#include <functional>
#include <optional>
#include <vector>

namespace velmora::attendance {

// Messages of the save and the delete.
inline constexpr const char* kMsgLockedMonth = " Ay'ı bordrosu hesaplanmış!\n\rBu işlem sonrası tekrar bordro hesaplaması "
                                               "yapmanız gerekmektedir!\n\rPuantajı kayıt etmeye devam etmek istiyormusunuz?";
inline constexpr const char* kMsgOvertimeTooHigh =
    " isimli personel için 300 saatten fazla mesai girişi yapılmış. Bu mesai kayıt edilmeyecek.";
inline constexpr const char* kMsgNotSaved = "Puantaj kayıt edilmedi.";
inline constexpr const char* kMsgWholeDays = " isimli personelin gün sayıları tam sayı olmalıdır. Puantaj kayıt edilmedi.";
// %1 the person, %2 the column's caption, %3 the figure.
inline constexpr const char* kMsgNegative = "%1 isimli personelin \"%2\" değeri (%3) eksi olamaz. Puantaj kayıt edilmedi.";
// %1 the person, %2 the missing days, %3 the days of his month they come off.
inline constexpr const char* kMsgMissingBeyondMonth =
    "%1 isimli personelin eksik günü (%2) bu aydaki gününden (%3) fazla olamaz. Puantaj kayıt edilmedi.";
inline constexpr const char* kMsgSaveFirst =
    "İşlem öncesi puantaj bilgileri kayıt edilmelidir!\n\rAynı zamanda bu aya ait çalışan personel bilgisi olmalıdır.";
inline constexpr int kMaxOvertimeHundredths = 30000; // 300,00 hours
// A line of the refusal of a save that holds a row for a person whose card another copy
// deleted meanwhile: "P010 Ali Veli: personel kartı silinmiş".
inline constexpr const char* kMsgPersonDeleted = "personel kartı silinmiş";

// What a save of a window's rows came to inside its write transaction.
struct RowsWrite {
    enum class Outcome {
        Written,
        LockedMeanwhile, // the month's payroll was computed and the user was not asked: nothing written
        Refused,         // rows changed or deleted meanwhile, or persons deleted: `refusal` names them
    };
    Outcome outcome = Outcome::Written;
    QString refusal;
};

// What a save of the sheet's rows left unwritten while it wrote the others.
struct SheetWriteNotes {
    // Given by the caller: the persons whose deletion the clerk answered for in this window (his
    // own "Sil" of the sheet, built again at once): their rows are written as any other.
    QSet<QString> deletionAnswered;
    // The person codes whose saved row was deleted (marked, see deletedSheetRows) and that the
    // sheet shows as built from the cards, nothing set for them since: a deletion stands until a
    // figure of the person is saved.
    QStringList keptDeleted;
    // The same persons as the save names them ("P004 Ad Soyad"), once after the sheet was built
    // or loaded (MonthSheet::save).
    QStringList keptDeletedNamed;
    // One line per person whose row the save held back, as changed or deleted by another copy in
    // the same figures the clerk changed (both figures named), or whose card is gone: his typed
    // figures stay in the sheet, and a next save writes them over the other copy's.
    QStringList heldBack;
    // One line per person fed from the hourly sheet whose card's kind of wage changed since
    // (RowBuild::fedKindChanged): his row keeps the days and pay it was fed.
    QStringList fedKindChanged;
};

// A row another copy changed or deleted since the sheet window loaded it, in what a save left
// as the file holds it: the columns (by field) and the file's row (none: deleted).
struct ChangedMeanwhile {
    QString pkod, name;
    QStringList columns;
    std::optional<Row> file;
};

// The one store of `aypuantaj`: the sheet window, the payroll run and time keeping's feeds
// read and write a month's rows, or one person's row, through it. Month and person codes are
// always bound.
class SheetStore {
public:
    explicit SheetStore(QSqlDatabase company);
    QSqlDatabase db() const { return m_db; }

    // The month's rows, by name (`aciklama`) or by person code. `asWritten` (when given): true
    // when every figure a save writes is held as a save writes it (a number, an amount rounded
    // to 4 decimals, a whole number; no text in a number column) and no person has two rows.
    std::vector<SheetRow> month(const WorkingPeriod& month, bool byName = false, bool* asWritten = nullptr) const;
    // The month's rows by person code with only the members of `fields` read (every other empty).
    std::vector<SheetRow> monthFields(const WorkingPeriod& month, FieldList<SheetRow> fields) const;
    std::optional<SheetRow> person(const WorkingPeriod& month, const QString& pkod) const;
    bool hasMonth(const WorkingPeriod& month) const;

    // Writes the rows in one transaction: each updates the person's row of its month or adds one;
    // a row that would be written with exactly what the file holds is passed over. For a writer
    // that owns the rows it writes; the sheet window saves through writeChanged.
    void write(std::vector<SheetRow>& rows);
    // The sheet window's save of the month's rows, in one write transaction: the month's lock
    // is read inside it (computed and not `lockAgreed`: nothing written, LockedMeanwhile); each
    // row is set against the file as it is now through `loaded` (what the window loaded), so only
    // the fields the clerk changed are written and never over another copy's change; a row for a
    // person whose card is gone is refused. After the commit `loaded` holds the rows as the file
    // holds them, and `meanwhile` (when given) gets the rows another copy changed meanwhile.
    // A row another copy changed in a figure the clerk changed too (or deleted, where he changed
    // it), and one whose card is gone, is held back (`notes`) while the others are written; a row
    // the file holds none of whose person's saved row was deleted, and that the clerk set nothing
    // for since it was shown, is not written (`notes`).
    RowsWrite writeChanged(std::vector<SheetRow>& rows, const WorkingPeriod& month, LoadedRows& loaded, bool lockAgreed,
                           std::vector<ChangedMeanwhile>* meanwhile = nullptr, SheetWriteNotes* notes = nullptr);
    // Writes one row's saved columns as they stand.
    void update(const SheetRow& row);
    // The correction window's write of one saved row, in one write transaction: the month's
    // lock (computed and not `lockAgreed`: nothing written, LockedMeanwhile) and the person's
    // card are read inside it, and only the fields changed since `loaded` (the row as the window
    // loaded it) are written, never over another copy's change of them.
    RowsWrite updateChanged(const SheetRow& row, const SheetRow& loaded, bool lockAgreed);
    int removeMonth(const WorkingPeriod& month);
    // The month's rows of the given persons, in one transaction.
    int removePersons(const WorkingPeriod& month, const QSet<QString>& pkods);
    bool removeRow(qint64 pid);

private:
    QSqlDatabase m_db;
    mutable RowStore m_rows;
};

// The saved rows of the month this copy of the program has seen in the company file (read or
// written since it started), person code -> name; the rows it deleted itself are not among them.
// A month whose rows were all seen and are all gone now was deleted by another copy.
QMap<QString, QString> sheetRowsSeen(const QSqlDatabase& db, const WorkingPeriod& month);
// The month's deletion was answered for (or made here): its rows are no longer taken as seen.
void forgetSheetRowsSeen(const QSqlDatabase& db, const WorkingPeriod& month);
// Every month of the file (the bulk delete of the payroll and sheets made here).
void forgetEverySheetRowSeen(const QSqlDatabase& db);

// The persons whose saved row of the month was deleted and not saved again since (see
// kDeletedRowsTable), person code -> name, read at once.
QMap<QString, QString> deletedSheetRows(const QSqlDatabase& db, const WorkingPeriod& month);
// Their marks gone, in the caller's transaction: a run computed them from their cards with the
// clerk's Yes, or rows of theirs were saved again.
void forgetDeletedSheetRows(const QSqlDatabase& db, const WorkingPeriod& month, const QStringList& codes);

// A field of `aypuantaj` by the caption of the grid column it is saved from (or its own), as a
// message about another copy's changes names it.
QString sheetFieldCaption(const QString& column);

enum class SaveOutcome { Saved, Declined, Refused };

// Said after the sheet was written.
inline const QString kMsgSheetSaved = QStringLiteral("Puantaj başarıyla kayıt edildi.");
// Said with it when the save met rows another copy changed since the sheet was loaded: the
// sheet shows them now as the file holds them. One line per person ("P010 Ali Veli").
inline constexpr const char* kMsgChangedByOthers =
    "Siz puantajı açtıktan sonra başka bir kullanıcı/program şu personelin puantajını değiştirmiş; "
    "puantajda artık dosyadaki halleri gösteriliyor:\n\r%1";
inline constexpr const char* kMsgRowDeletedByOthers = " (puantaj satırı silinmiş, puantajdan çıkarıldı)";
// Said with it when the save wrote rows that the month's saved sheet did not hold and that the
// sheet was built with from the cards (rows deleted by the correction window or by another copy,
// and built again). One line per person; a row known deleted says so (kWrittenAgainDeleted).
inline constexpr const char* kMsgWrittenAgain =
    "Kayıtlı puantajda satırı olmayan şu personelin puantaj satırı, puantaj yeniden oluşturulurken "
    "kartından oluşturuldu ve kayıt edildi:\n\r%1";
inline constexpr const char* kWrittenAgainDeleted = " (puantaj satırı silinmişti)";
// kMsgSheetSaved, with kMsgChangedByOthers naming `persons` and kMsgWrittenAgain naming
// `writtenAgain` when there are any.
// Said with it for the rows whose wage, built from the card, follows a card changed since the
// last save: "P001 Ad Soyad: brüt 45.000,00 yerine brüt 48.000,00".
inline constexpr const char* kMsgFollowedCard =
    "Şu personelin puantajdaki ücreti personel kartından kurulmuştu; kartı o zamandan beri değiştiği için ücreti "
    "kartın yeni ücretiyle kayıt edildi:\n\r%1";
// Said with it for the rows whose sources give other figures than when the row was saved: days
// kept as saved beside the calendar, the dates of employment or the leave register ("P001 Ad
// Soyad: kayıtta ...; şimdi ..."), and a row fed from the hourly sheet beside that sheet's figures
// of now ("P001 Ad Soyad: saatlik puantaj kayıtta ...; şimdi ..."). One line per person and source.
inline constexpr const char* kMsgSourcesChanged =
    "Şu personelin tatil takvimi, giriş-çıkış tarihleri ve izin kaydına göre kurulan günleri ya da saatlik "
    "puantajdan alınan saat ve ücretleri puantaj kayıt edildikten sonra değişmiş. Puantajdaki günler ve ücretler "
    "kayıtlı halleriyle korundu; kaynaklardaki günleri almak için bu günleri puantajda düzeltin, saatlik "
    "puantajdakileri almak için \"Saatlik Puantaj Veri Al\" ile yeniden alın:\n\r%1";
// Said with it for the rows not written because their saved row was deleted and nothing was set
// for them since (SheetWriteNotes::keptDeleted). One line per person.
inline constexpr const char* kMsgKeptDeleted =
    "Şu personelin kayıtlı puantaj satırı silinmişti; puantajda kartından yeniden oluşturuldu, ancak satırına bir "
    "değer girilmediği için kayıt edilmedi ve silinmiş olarak kaldı (bordroda kartından hesaplanması sorulur). "
    "Satırı kayıt etmek için bir değerini girip Sakla'ya basın:\n\r%1";
// Said with it for the rows of SheetWriteNotes::fedKindChanged. One line per person.
inline constexpr const char* kMsgFedKindChanged =
    "Şu personelin puantajı saatlik puantajdan alınmıştı; kartındaki ücret türü (aylık ya da günlük) o zamandan beri "
    "değişti. Puantajdaki günler ve ücretler saatlik puantajdan alındığı haliyle korundu; günleri yeni türe göre "
    "saymak için \"Saatlik Puantaj Veri Al\" ile yeniden alın:\n\r%1";
// Said with it for the rows held back (SheetWriteNotes::heldBack). One line per person.
inline constexpr const char* kMsgHeldBack =
    "Siz puantajı açtıktan sonra başka bir kullanıcı/program şu personelin sizin de değiştirdiğiniz değerlerini "
    "değiştirdi ya da satırını sildi; bu personelin satırı kayıt edilmedi, diğerleri kayıt edildi. Yazdıklarınız "
    "puantajda duruyor: dosyadakinin üzerine yazmak için yeniden Sakla'ya basın, dosyadakini almak için değeri "
    "düzeltin. Kartı silinmiş personelin satırı kayıt edilemez:\n\r%1";
QString sheetSavedMessage(const QStringList& persons, const QStringList& writtenAgain = {},
                          const QStringList& followedCard = {}, const QStringList& sourcesChanged = {},
                          const SheetWriteNotes& notes = {});
// The question of a save over rows whose wage the clerk chose (or whose origin the row cannot
// tell) while the card's wage has changed: one line per person with both wages. Yes keeps the
// sheet's wages, No takes the cards', Cancel saves nothing.
inline constexpr const char* kMsgChosenWages =
    "DİKKAT! Şu personelin puantajdaki ücreti personel kartındaki ücretinden farklı:\n\r%1\n\r\n\r"
    "Evet: puantajdaki ücretler korunur (türü kayıtlı olmayan ücret kartın şimdiki türüyle kayıt edilir).\n\r"
    "Hayır: kartlardaki ücretler alınır.\n\rİptal: puantaj kayıt edilmez.\n\r\n\rPuantajdaki ücretler korunsunmu?";
// A wage as the clerk reads it: a daily wage of the sheet in its kind ("E" gross, "H" net, "G"
// by the day: the month's figure, or the day's; any other: the daily figure, its kind not known),
// and a card's figure in its kind.
QString sheetWageText(double daily, const QString& kind, int monthLength);
QString cardWageText(double figure, const QString& cardKind);

// A sheet record as the `aypuantaj` row a save writes (no checks): its figures, kinds and the
// wage's origin found by effect (the card's wage, or one the clerk chose). The other way, a stored
// row shown as a record: showSaved (sheet_feed.h).
SheetRow sheetRowOf(const SheetRecord& record, const QString& monthText);
SheetRow sheetRowOf(const SheetGrid& grid, int row, const QString& monthText);

// The grid's rows as `aypuantaj` rows of the month (rows without a person code left out), after
// the checks: a day cell with a fraction, a negative day count or wage, or overtime above
// 300,00 hours shows its message(s) and gives none. Amounts are rounded to 4 decimals, hours stored x 100.
std::optional<std::vector<SheetRow>> savedRows(const SheetGrid& grid, const WorkingPeriod& month);
// A day count or a wage of the data row below zero: the save refuses such a row.
bool rowHasNegative(const SheetGrid& grid, int row);
// The first column of the row below zero; -1 when none.
int negativeColumn(const SheetGrid& grid, int row);
// The save's refusal of a row with a figure below zero, naming the person and the cell.
QString negativeRefusal(const SheetGrid& grid, int row);

// Before anything of a computed (locked) month is written: the question of kMsgLockedMonth;
// true when the month is open or the user answers Yes.
bool lockedMonthAgreed(QSqlDatabase db, const WorkingPeriod& month);
// Whether the month's payroll is computed, as the connection reads it now (inside a write
// transaction: as it stays until the commit).
bool monthComputed(QSqlDatabase db, const WorkingPeriod& month);
// A save of rows that a computed month's payroll no longer holds: the question first when the
// month is computed, then `write(agreed)`, whose transaction reads the lock again; when the
// month turned computed in between (LockedMeanwhile) the question is asked and the write tried
// again. A refusal is shown.
// `paidOtherwise`, when given, adds to the question what the save would change in what the
// computed month paid (the persons whose wage the sheet now shows otherwise).
SaveOutcome saveUnderMonthLock(QSqlDatabase db, const WorkingPeriod& month,
                               const std::function<RowsWrite(bool lockAgreed)>& write,
                               const std::function<QString()>& paidOtherwise = {});
// The persons of a computed month whose daily wage in the grid, or its kind (gross or net), is
// not the one of the saved row its payroll paid from (a raise since, taken in by a build of the
// sheet), each with both as monthly figures and kinds; empty when there is none or the month is
// not computed.
QString wagesPaidOtherwiseText(QSqlDatabase db, const SheetGrid& grid, const WorkingPeriod& month);

// `aypuantaj` as the loaded rows of the sheet compare it.
const TableDef& sheetTable();
// What the window shows after a build or a load: the grid's rows (as a save would write them)
// and the month's saved rows, remembered by person code. `mark`: the file's mark taken before
// `saved` was read (invalid when unknown, or when the rows were not held as a save writes them):
// a save that finds the file's mark unchanged compares with them instead of reading the month.
void rememberLoaded(LoadedRows& loaded, const SheetGrid& grid, const WorkingPeriod& month,
                    const std::vector<SheetRow>& saved, const FileMark& mark = {});

// The person's row as a save of the sheet would write it now (after the save's recalculation,
// made on a copy of the grid), as saved columns; none when the sheet does not show him.
std::optional<Row> rowAsSaved(const SheetGrid& grid, const WorkingPeriod& month, const QString& pkod);

// "Sakla": the locked-month question, the whole-sheet recalculation, the checks of every row
// before anything is written, then one transaction that writes what the clerk changed since
// `loaded` (see SheetStore::writeChanged). After the write the grid shows what another copy
// changed meanwhile as the file holds it, and a row another copy deleted meanwhile (that the
// clerk left alone) leaves the grid; `changedByOthers` gets those persons' lines, `deleted`
// (when given) the person codes of the rows that left.
SaveOutcome saveSheet(SheetStore& store, SheetGrid& grid, const WorkingPeriod& month, LoadedRows& loaded,
                      QStringList* changedByOthers = nullptr, QStringList* deleted = nullptr,
                      SheetWriteNotes* notes = nullptr);

// "Sil": the question, then the month's rows, or those of the workplace's persons in the
// current build when a workplace is chosen. True when rows were deleted (the caller rebuilds).
bool deleteSheet(SheetStore& store, const SheetGrid& grid, const WorkingPeriod& month, const QString& workplace);

// Said when the correction is asked for a person whose month holds no saved row of his (never
// saved, or deleted since): the window never opens on another person's row.
inline constexpr const char* kMsgNoSavedRowOfPerson = "Bu personelin bu aya ait kayıtlı puantajı bulunamadı!\n\r"
                                                      "Manuel puantaj değişikliği için önce personelin puantajını kayıt ediniz.";
// The manual edit opener: the person's saved row; nothing, after the message, when the month
// has no saved row or none of the person (`who`, "P004 Ad Soyad", named first when given).
std::optional<SheetRow> openCorrection(const SheetStore& store, const WorkingPeriod& month, const QString& pkod,
                                       const QString& who = {});

} // namespace velmora::attendance
