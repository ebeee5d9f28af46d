#pragma once
#include "leave/annual_leave_store.h"
#include "leave/day_split.h"

#include <QDateTime>
#include <optional>
#include <vector>

namespace velmora::leave {

inline constexpr const char* kMsgNoEntitlementForUsage =
    "Bu personele ait yıllık izin eklenmediğinden \n\rkullanım ekleyemezsiniz!\n\r\n\rİlk önce izin hakedişi oluşturun. ";
inline constexpr const char* kMsgSplitDiffers = "İzin başlama ve bitiş tarihleri ile \n\rgün dağılımları farklıdır!\n\r\n\r"
                                                "İşlem kayıt edilmeyecektir. Kayıtlarınızı kontrol ediniz.";
inline constexpr const char* kMsgMoreThanEarned =
    "Kullandırtmaya çalıştığınız izin günü sayısı \n\rbu yıla ait izin hakedişinden fazladır!\n\r\n\rİşlem kayıt "
    "edilmeyecektir. Kayıtlarınızı kontrol ediniz.";
inline constexpr const char* kMsgUsageIncomplete = "Kullanım için izin hakedişi seçilmeli ve işgünü girilmelidir!";
inline const QString kAutomaticUsageText = QStringLiteral("Otomatik işlem");
QString deleteUsageQuestion(const AnnualRow& usage);
// The refusal of a last day before the first day, or of a return-to-work date before the last
// day, naming the box and the rule; `given` is the date as the clerk gave it, `onSave` adds that
// nothing is saved.
QString lastDayRefusal(const QString& given, const QDate& first, bool onSave = false);
QString returnDayRefusal(const QString& given, const QDate& last, bool onSave = false);
QString automaticUsageQuestion(int currentYear, bool everyPerson);

// The usage editor's boxes.
struct UsageBoxes {
    qint64 entitlementId = 0; // izinkayitEdit
    qint64 usageId = 0;       // kullanilankayitnoEdit: 0 for a new usage
    QString year, entitlementDate, earned, used, left;
    QString daysToUse;        // "Kullanılacak Gün"
    QDate first, last, returnDay, transaction;
    QString workdays, rest, official, religious, total;
    QString description, address, phone;
    int boxSum() const;
    // The refusal of dates out of their order (a last day before the first, a return before the
    // last day), naming the box; empty when in order.
    QString datesRefusal() const;
    // The refusal of a day count its field cannot hold, naming its box; empty when all fit.
    QString daysRefusal() const;
};

// The rest days of the usage window's splits.
struct UsageRest {
    bool twoRestDays = false;   // "Cumartesi-Pazar Tatil"
    bool fromPerson = false;    // "Hafta Tatili Personel Kayıttan"
    RestDays person;            // the pair of the person picked last
    RestMode mode() const { return twoRestDays ? RestMode::Two : RestMode::One; }
    // Without "Hafta Tatili Personel Kayıttan" every split counts Sunday (and Saturday).
    RestDays days() const { return fromPerson ? person : RestDays{1, 7}; }
};

// The usages of one person's entitlements: the editor and its operations over the store.
class UsageEditor {
public:
    UsageEditor(AnnualLeaveStore& store, HolidayCalendar& calendar);

    UsageBoxes boxes;
    UsageRest rest;
    // Inside a save's write: the refusal naming the person when the company file no longer
    // holds him (another copy deleted him since the window listed him); empty otherwise.
    std::function<QString(const QString& pkod)> personGone;
    // The company file, held from a write's checks to its commit (BesideCompanyWrite); the
    // program's when not set.
    QSqlDatabase company;
    QDateTime now = QDateTime::currentDateTime();

    // "Yeni" on the selected entitlement: clears the usage, fills the entitlement's boxes and
    // finds the end for its remaining days.
    void startNew(const AnnualRow& entitlement);
    void findEnd();     // "Bul"
    void splitRange();  // "Gün Bul"
    void dayTotal();    // GunTopla
    // "Sakla": false when nothing was written. `personListed`: the person is still in the list.
    // `beforeWrite`, when given, sees the row of a correction about to be written and may change
    // it or refuse (its text shown, nothing written).
    bool save(const QString& pkod, bool personListed, const std::function<QString(Row&)>& beforeWrite = {});
    // "İzni Sil" of a usage, after the question.
    bool remove(const AnnualRow& usage);
    // "Düzelt": false when its entitlement is not among the person's.
    bool load(const AnnualRow& usage, const std::vector<AnnualRow>& entitlements);
    // The automatic usage of every entitlement of a year before `currentYear` with days left;
    // returns how many usages were written (one transaction for the person).
    int automatic(const QString& pkod, int currentYear);
    AnnualLeaveStore& store() { return m_store; }

private:
    void setSplit(const DaySplit& s);
    // The checks and the write of save() inside its write: the refusal (an error when
    // `asError`), empty when `u` was written.
    QString writeUsage(const QString& pkod, int year, int workdays, const std::function<QString(Row&)>& beforeWrite,
                       AnnualRow& u, bool& asError);
    AnnualLeaveStore& m_store;
    HolidayCalendar& m_calendar;
};

// The usage text of an entitlement rebuilt from its usages in their order.
QString usageTextOf(const std::vector<AnnualRow>& usages);

} // namespace velmora::leave
