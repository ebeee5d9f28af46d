#pragma once
#include <functional>
#include "common/row_store.h"
#include "timekeeping/clock_time.h"
#include "timekeeping/shift_rules.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <optional>
#include <vector>

namespace velmora::timekeeping {

// The three filters of the time clock's lower panel.
struct DayFilter {
    bool workplaceOn = false;
    QString workplace;
    bool departmentOn = false;
    QString department;
    bool shiftOn = false;
    QString shift;

    bool byWorkplace() const;
    bool byDepartment() const;
    bool byShift() const { return shiftOn && !shift.isEmpty(); }
};

// The grid's header: "Geliş/Gidiş Takip" with " - " and the text of each filter applied.
QString dayHeader(const DayFilter& f);

// One line of the day's list: the person and his entry of the day, when he has one.
struct DayLine {
    Row person;
    std::optional<Row> entry;
};

// The editor of the time clock, as texts of its boxes.
struct DayEditor {
    int perno = 0;         // pernoEdit; 0: no person
    qint64 izid = 0;       // kayitnoEdit; 0: a new entry
    QString department;    // KayitBolumCombo's text
    DayBoxes boxes;        // actual, shift and overtime boxes
    QString worked, workedDecimal, overtime, overtimeDecimal;
    QString arrivalDiff, exitDiff, mealDiff, workedDiff;
};
// The result of "Saat Bul" written into the editor.
void applyResult(DayEditor& e, const DayResult& r);
// Empties the editor and sets the shift column to the standard day ("Sil").
void clearDayEditor(DayEditor& e);
// The shift column from a day's shift times.
void setShiftColumn(DayEditor& e, const ShiftDay& d);

inline const QString kMsgNoArrival = QStringLiteral("Çalışma ekleyebilmek için işe geliş saati ekleyin!");
// The day moved while the editor holds times typed and not saved (%1: the person).
inline const QString kMsgDayDropsTimes = QStringLiteral(
    "%1 için girilen saatler kayıt edilmedi.\n\rGün değiştirilirse bu saatler kaybolacak. Devam edilsin mi?\n\r"
    "(Hayır: gün değişmez, saatler kalır.)");
inline const QString kMsgNoPerson = QStringLiteral("Kayıt için personel seçmelisiniz!");
inline const QString kMsgNotListed =
    QStringLiteral("Personel bu tarihte çalışanlar listesinde değil, kayıt yapılmadı!");
inline const QString kMsgDeleteEntry = QStringLiteral(
    "Bu kaydı silmek istediğinizden eminmisiniz?\n\r\n\rBu kayda tekrar ulaşmanız mümkün olmayacaktır!");
inline const QString kMsgAutoFill = QStringLiteral(
    "Bu işlem \"Otomatik Olarak\" personellerin vardiyalarına göre\n\rişe geliş/gidiş saatlerini dolduracaktır.\n\r\n\r"
    "Bu işlem sonrası tüm personeller geliş/gidişleri zamanında\n\ryapılmış gibi gözükecektir. Devam edilsin mi?");
inline const QString kMsgDeleteDay = QStringLiteral(
    "Bu güne ait işe geliş/gidiş/fazla mesai saatlerini silinecektir!\n\r\n\rSilme sonucu silinen verilerin geri alma "
    "işlemi yapılamayacaktır!\n\r\n\rDevam edilsin mi?");
inline const QString kMsgUpdateNames = QStringLiteral(
    "Kayıttaki personelin güncel Adı ve Soyadı tüm kayıtlarda düzeltilecektir.!\n\r\n\rDüzeltme sonucu düzeltilen "
    "verilerin geri alma işlemi yapılamayacaktır!\n\r\n\rDevam edilsin mi?");
inline const QString kMsgUpdateNoPerson = QStringLiteral(
    "Düzeltme yapılamadı. Düzeltme yapılabilmesi için bir personelin seçilmesi gerekmektedir.");
inline const QString kMsgUpdateDone = QStringLiteral("Düzeltme işlemi tamamlandı.");

// The time-clock file holds the days of its own working year: a day of another year is
// written (saved, filled, deleted) only after logging into that year.
inline const QString kMsgDayOfAnotherYear = QStringLiteral(
    "%1 günü %2 yılına aittir; açık olan %3 yılının geliş/gidiş dosyasına kayıt yapılmadı.\n\r"
    "Bu günün kaydı için %2 yılına giriş yapınız.");
// The refusal for writing `day` into the time-clock file of `fileYear`; empty when the day is of
// that year (or no year is open).
QString dayOfAnotherYear(const QDate& day, int fileYear);

// The daily register over the company file (persons) and the time-clock file (entries).
class DayRegister {
public:
    DayRegister(const QSqlDatabase& company, const QSqlDatabase& timeClock);
    RowStore& entries() { return m_entries; }
    ShiftStore& shifts() { return m_shifts; }

    // Persons employed on the day (hired on or before it, no exit or an exit on or after
    // it), filtered, in code order.
    std::vector<Row> personsOfDay(const QDate& day, const DayFilter& f) const;
    // The day's entries, filtered by their own workplace and department, in number order.
    std::vector<Row> entriesOfDay(const QDate& day, const DayFilter& f) const;
    // Both joined by `perno`, one line per person.
    std::vector<DayLine> loadDay(const QDate& day, const DayFilter& f) const;

    // Opening a person: his card into the editor, the shift column of the day, and his entry
    // of the day when there is one (its shift times too, unless `keepShiftTimes`).
    // Returns the person's row (nullopt when he is not among the persons of the day).
    std::optional<Row> openPerson(DayEditor& e, int perno, const QDate& day, const DayFilter& f,
                                  bool keepShiftTimes = false) const;

    // "Sakla": the refusal shown (nothing stored), or empty with the editor's `izid` set.
    // Throws ClockTimeError for a box that is no time of day (nothing stored).
    // `beforeWrite`, when given, sees the row about to be written and may change it or refuse
    // (its text returned, nothing written).
    QString save(DayEditor& e, const QDate& day, const DayFilter& f, const std::function<QString(Row&)>& beforeWrite = {});
    bool remove(qint64 izid);

    // "Tüm Personelleri Otomatik Doldur" over the lines of the day, with H hours and M minutes
    // of overtime for everybody; one transaction, the cards read inside a write of the company
    // file. In a listed entry only the fields the fill changes are written; a person whose entry
    // of the day the list does not show is passed over. A field another copy changed since the
    // list was loaded that the fill would change too, a listed entry deleted meanwhile or a card
    // deleted meanwhile refuses the whole fill (`refusal` names the persons; nothing written).
    // Returns how many entries were filled.
    int autoFill(const QDate& day, const std::vector<DayLine>& lines, int hours, int minutes, QString* refusal = nullptr);
    // "Bugünkü Tüm Girişleri Sil": the entries of the listed persons of the day; one transaction.
    // An entry another copy changed since the list was loaded refuses the whole delete
    // (`refusal` names it; nothing deleted).
    int deleteDay(const QDate& day, const std::vector<DayLine>& lines, QString* refusal = nullptr);
    // "Personelin Adı Soyadı Güncelle": every entry of the code gets the names; one transaction.
    int updateNames(const QString& code, const QString& adi, const QString& soyadi);

    // The person row of a number, on the company file.
    std::optional<Row> person(int perno) const;

private:
    void writePerson(Row& entry, const Row& p, const QDate& day, bool departmentFromCard) const;

    QSqlDatabase m_company;
    RowStore m_persons;
    RowStore m_entries;
    ShiftStore m_shifts;
};

} // namespace velmora::timekeeping
