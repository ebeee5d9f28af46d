#pragma once
#include "common/working_period.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

namespace velmora {

// One child as the counts need it.
struct ChildFacts {
    QDate birth;
    bool inSchool = false; // `okuyormu` "E"
    bool working = false;  // `calisiyormu` "E"
};

// Full years of a child at the working month; the day of birth plays no part, the birth
// month counts as reached. None when the child is born after the month.
std::optional<int> childAge(const QDate& birth, const WorkingPeriod& month);

// The three counts stored on the person.
struct ChildCounts {
    int children = 0;     // `cocuksayisi`: under 18, or 18..24 in school and not working
    int underSix = 0;     // `cocuk3_adi`
    int educationAid = 0; // `bosint1`: 7..17, or 18..24 in school and not working
    bool adultStudent = false; // a child of 18..24 in school and not working was counted
    friend bool operator==(const ChildCounts&, const ChildCounts&) = default;
};

// The one counting rule, the payroll run's, used by the card as well. `periodStartDay` is the
// attendance period start day: above 0 every birth date is moved that many days later.
ChildCounts countChildren(const std::vector<ChildFacts>& children, const WorkingPeriod& month,
                          int periodStartDay = 0);

inline constexpr const char* kMsgCocukAdi = "Çocuk Adı Girmelisiniz!";
inline constexpr const char* kMsgPersonelOnceKayit = "Personeli ilk önce kayıt etmelisiniz!";

// A child row of `cocuk`; `aileid` 0 for a new child.
struct ChildRow {
    int aileid = 0;
    QString perkod;
    QString cocuk_adi;
    QString cinsiyeti = QStringLiteral("K");
    QDate dogumtarihi;
    QString okuyormu = QStringLiteral("E");
    QString okul_adi;
    QString okulturu = QStringLiteral("Okulöncesi");
    QString evlimi = QStringLiteral("H");
    QString calisiyormu = QStringLiteral("H");
    QString tckimlikno;
    QString uyrugu = QStringLiteral("T.C.");
    QString dogumyeri;
};

// The `cocuk` rows of one person and the counts stored on `pers`.
class ChildrenStore {
public:
    explicit ChildrenStore(QSqlDatabase db) : m_db(std::move(db)) {}

    std::vector<ChildRow> childrenOf(const QString& pkod) const;
    // Inserts or updates (by `aileid` when that child exists); returns the child's `aileid`.
    // Refuses with "Çocuk Adı Girmelisiniz!" (shown) and returns 0 for a name of one
    // character or none.
    int saveChild(ChildRow& child);
    void deleteChild(int aileid);

    // Counts one person from the table and stores them (0 stored empty). Returns the counts.
    ChildCounts recountPerson(const QString& pkod, const WorkingPeriod& month, int periodStartDay = 0);
    // Every person without an exit date or leaving after the first day of the month, in one
    // transaction. Returns the names text ("Adı Soyadı, " per person with an adult student).
    QString recountAll(const WorkingPeriod& month, int periodStartDay = 0);

private:
    ChildCounts countFor(const QString& pkod, const WorkingPeriod& month, int periodStartDay) const;
    void storeCounts(const QString& pkod, const ChildCounts& c);
    QSqlDatabase m_db;
};

} // namespace velmora
