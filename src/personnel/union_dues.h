#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QVariantMap>
#include <functional>

namespace velmora {

class LoadedRows;

// The deduction forms of a union due.
inline const QString kDueAmount = QStringLiteral("Tutar"); // a fixed monthly amount
inline const QString kDueRate = QStringLiteral("Oran");    // a percentage of the gross earned
inline const QString kDueHours = QStringLiteral("Saat");   // the wage of a number of hours

// A member's due rule (a row of `sendikalilar`).
struct UnionRule {
    QString form = {};          // `skesinti_sekli`
    double amount = 0;     // `kesinti_tutari`
    double rate = 0;       // `kesinti_oran`, percent
    double hours = 0;      // `kesinti_saat`
    double dailyHours = 0; // `kesinti_yap_saat`: working hours of a day
};

// The month's due, to the kuruş: "Oran" the rate's percentage of the gross earned, "Saat" the
// hours at a day's wage divided by the daily hours (nothing without daily hours), "Tutar" the
// amount; any other form gives nothing. Only the amount that belongs to the form is read.
double unionDue(const UnionRule& rule, double grossEarned, double dailyWage);

// What the member part of the unions window holds when "Kaydet" is pressed.
struct MemberInput {
    QString personCode = {}; // koduEdit -> `sperkodu`
    QString name = {};       // adiEdit
    QString surname = {};    // soyadiEdit
    QString unionCode = {};
    QString unionName = {};
    QString form = {};       // kessekliEdit
    QString taxExempt = {};  // vergimuafiyetiEdit
    QString rateText = {};   // the four amounts as typed
    QString amountText = {};
    QString hoursText = {};
    QString dailyHoursText = {};
};

inline constexpr const char* kMsgPickPersonFirst = "Sendika üyesi için önce personel seçmelisiniz!";
inline constexpr const char* kMsgUnionExists = "Bu isimle kayıtlı sendika mevcut!";
// A union is saved under its code: without one nothing is written.
inline constexpr const char* kMsgUnionNoCode = "Sendika Kodu girilmeden kayıt yapılamaz!\n\rKayıt yapılmadı.";
inline constexpr const char* kMsgDeleteRecord =
    "Üzerinde bulunulan kayıt geri dönülemez şekilde silinecek!\n\rSilme işlemine devam etmek istiyormusunuz?";

// The tables `sendika` and `sendikalilar`.
class UnionStore {
public:
    explicit UnionStore(QSqlDatabase db) : m_db(std::move(db)) {}

    // A union row (new when `sid` is missing or 0); a row without `sendika_kodu` is not written.
    // A new union named like a stored one, in any letter case, is refused with a message (-1).
    // Returns the row's `sid`, 0 when nothing was written.
    int saveUnion(const QVariantMap& row) const;
    void removeUnion(int sid) const;

    // A member: the row of that personnel code is replaced, else one is added. An amount
    // written as 0 or less keeps the stored value. A member without a person is refused with
    // a message. Returns the row's `ssid`, 0 when refused.
    // With `loaded` (the member rows as the window loaded them, see rememberMembers), inside
    // the write: a person the company file no longer holds is refused naming him; only the
    // fields that differ from the loaded row are written, and a field another copy changed
    // meanwhile to another value refuses the save, naming the person and the field (`caption`
    // gives the window's name of a column).
    int saveMember(const MemberInput& in, const LoadedRows* loaded = nullptr,
                   const std::function<QString(const QString&)>& caption = {}) const;
    // The member rows by personnel code (the first of a code), as the file holds them now.
    void rememberMembers(LoadedRows& rows) const;
    void removeMember(int ssid) const;
    // The rule of a member by personnel code (the payroll's lookup); form empty when none.
    UnionRule memberRule(const QString& personCode) const;

private:
    QSqlDatabase m_db;
};

} // namespace velmora
