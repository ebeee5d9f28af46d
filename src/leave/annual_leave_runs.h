#pragma once
#include "common/row_store.h"
#include "leave/annual_leave_store.h"
#include "leave/annual_usage.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <vector>

namespace velmora::leave {

inline constexpr const char* kMsgAutoEntitlementsAll =
    "Bu işlem personellere hakettikleri yıllık izinlerini toplu olarak\n\rhesaplayıp yıllık izin hakedişi olarak "
    "girecektir.\n\rDevam etmek istediğinize eminmisiniz?";
inline constexpr const char* kMsgAutoEntitlementsOne =
    "Bu işlem bu personele hakettiği yıllık izinlerini toplu olarak\n\rhesaplayıp yıllık izin hakedişi olarak "
    "girecektir.\n\rDevam etmek istediğinize eminmisiniz?";
inline constexpr const char* kMsgUpdatePersonnelData =
    "Bu işlem tüm personellere İşyeri/Bölüm/Görev tanımlarını\n\rgüncelleyecek veya tanımlayacaktır.\n\r\n\rDevam "
    "etmek istediğinize eminmisiniz?";

// The automatic entitlements of one person (a `pers` row): every missing year from the last
// entitlement (or the entry date) up to the exit year or the current year, by the brackets and
// the age floor, without the missing-day push. One transaction; returns the rows written.
int automaticEntitlements(AnnualLeaveStore& store, const Row& person, const LeaveBrackets& brackets,
                          const QDateTime& now, bool sameTransactionDate);

// The automatic usage of a listed person: the usage rest days take the person's rest weekdays
// first. Returns the usages written.
int automaticUsageOf(UsageEditor& usage, const Row& person, int currentYear);

// "Personel Bilgileri Güncelle": names, workplace, department, duty and exit date of every
// entitlement row whose person is in `pers`, in one transaction. Returns the rows changed.
int updatePersonnelData(AnnualLeaveStore& store, const QSqlDatabase& companyDb);

} // namespace velmora::leave
