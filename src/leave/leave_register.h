#pragma once
#include "common/row_store.h"
#include "common/working_period.h"
#include "leave/day_split.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace velmora::leave {

inline constexpr const char* kMsgNoDaysNoHours = "İzin ekleyebilmek için gün veya saat ekleyin!";
inline constexpr const char* kMsgPickPerson = "Kayıt için personel seçmelisiniz!";
inline constexpr const char* kMsgStartAfterEnd =
    "Baş. Tarihi, Bitiş Tarihi ve İşe Başlama tarihlerinden sonra olamaz!\n\rKayıt yapılmadı.";
inline constexpr const char* kMsgReturnBeforeEnd =
    "İşe Başlama tarihi, Bitiş Tarihi'nden önce olamaz!\n\rKayıt yapılmadı.";
inline constexpr const char* kMsgPersonNotListed = "Personel listede bulunamadı, kayıt yapılmadı.";
inline constexpr const char* kMsgMonthDiffers =
    "Bordro ayı iznin başlangıç ayından farklı olduğu için bu izin hiçbir ayın puantajına aktarılmayacaktır!\n\r"
    "Yine de kayıt edilsin mi?";
inline constexpr const char* kMsgDeleteLeave =
    "Bu kaydı silmek istediğinize eminmisiniz?\n\r\n\rSilmeniz halinde bu kayda tekrar ulaşmanız mümkün olmayacaktır!";

// What the register's editor holds when "Sakla" is pressed.
struct LeaveEntry {
    qint64 izid = 0; // the row being edited; 0 for a new leave
    int perno = 0;
    QDate processed, first, last, returnDay;
    int workdays = 0, rest = 0, official = 0, religious = 0; // as leaveDaysOf() reads the boxes
    QString startTime, endTime, hours; // "HH:MM" boxes
    double decimalHours = 0.0;
    QString phone, description, reason, sgkReason, address;
    bool deducted = false;
    QString payrollMonth; // a month name, "Ocak" .. "Aralık"
    int totalDays() const { return workdays + rest + official + religious; }
};

// The list's three filters.
struct LeaveFilter {
    bool singlePerson = false; // "Tek Personel İzinleri"
    int perno = 0;
    bool range = false;        // "İki Tarih Arası İzinler"
    QDate first = {};
    QDate last = {};
    bool restrictMonth = false; // "Kısıtla"
    QString month = {};
};

// Sums over a set of leaves; a sum over empty fields is 0.
struct LeaveSums {
    QString pkod, adi, soyadi;     // per-person sums only
    QString sgkReason;             // per-reason sums only
    double days = 0, hours = 0, deductedPay = 0;
    double workdays = 0, rest = 0, religious = 0, official = 0;
    double deductedDays = 0;       // per-person range totals: days of the leaves marked "Ücretten Düşülecek"
};

// What the month's attendance sheet takes of the register: the days inside the month of the
// deducted leaves that carry the name of the month they start in, per person and per person
// and SGK missing-day reason.
struct SheetLeave {
    std::vector<LeaveSums> persons;
    std::vector<LeaveSums> reasons;
};
// The rest weekdays of a person by `perno`, for the split of a leave's days inside a month.
using RestDaysOf = std::function<RestDays(int perno)>;

// The register `gunluk_izin_takip` in the company's leave file. Its writes hold the company
// file `company` (the program's when not given) from their checks to their commit
// (BesideCompanyWrite).
class LeaveRegister {
public:
    explicit LeaveRegister(QSqlDatabase leaveDb, QSqlDatabase company = {});

    // Saves the editor as a new row or over the edited row, with the person's snapshot from
    // their `pers` row (nothing when the person is not in the list). Messages and the payroll
    // month question go through the prompter. Returns the row's `izid`, 0 when nothing was saved.
    // `beforeWrite`, when given, sees the row of a correction about to be written and may change
    // it or refuse (its text shown, nothing written). A person whose card is no longer in the
    // company file is refused, named (personGoneRefusal).
    qint64 save(const LeaveEntry& entry, const std::optional<Row>& person,
                const std::function<QString(Row&)>& beforeWrite = {});
    std::optional<Row> load(qint64 izid) const;
    bool remove(qint64 izid);

    Where where(const LeaveFilter& f) const;
    std::vector<Row> list(const LeaveFilter& f) const;
    LeaveSums totals(const LeaveFilter& f) const; // over exactly the rows of list()

    // Per person, the leaves starting between two dates (deducted or not, any payroll month).
    std::vector<LeaveSums> rangeTotals(const QDate& first, const QDate& last) const;
    // Per person, exactly the rows of list(): the lines of "Toplam İzin Raporu" and of the
    // Excel export, whose sum is totals().
    std::vector<LeaveSums> personTotals(const LeaveFilter& f) const;
    // The total days and hours of a person, for the documents.
    LeaveSums personTotals(const QString& pkod) const;
    // The hand-over to the attendance sheet of a working month: a leave counts with its days
    // inside the month, a leave within the month with its stored split, the part of a longer
    // one split over the calendar with the person's rest days (Sunday without `restOf`).
    SheetLeave sheetLeave(const WorkingPeriod& month, const HolidayCalendar& calendar, const RestDaysOf& restOf = {}) const;

    RowStore& store() { return m_store; }

private:
    std::vector<LeaveSums> grouped(const Where& where, const QStringList& groupBy) const;
    // grouped() with the days of the leaves marked "Ücretten Düşülecek" of each group.
    std::vector<LeaveSums> withDeductedDays(const Where& where, const QStringList& groupBy) const;
    QSqlDatabase m_db;
    QSqlDatabase m_company;
    RowStore m_store;
};

// The time of day of an "HH:MM" box as the register stores it; invalid without a time.
QDateTime storedTime(const QString& box);
// "HH:MM" of a stored time; empty for an empty field.
QString timeText(const QVariant& stored);

} // namespace velmora::leave
