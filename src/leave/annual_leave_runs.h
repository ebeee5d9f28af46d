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

// The run over every listed person: each person's rows are written together or not at all; one
// commit at the end keeps a run over thousands of persons fast. On a database error the persons
// done before it stay written and the error goes on to the caller.
int automaticEntitlementsForList(AnnualLeaveStore& store, const std::vector<Row>& persons,
                                 const LeaveBrackets& brackets, const QDateTime& now, bool sameTransactionDate);

// The automatic usage of a listed person: the usage rest days take the person's rest weekdays
// first. Returns the usages written.
int automaticUsageOf(UsageEditor& usage, const Row& person, int currentYear);

// "Personel Bilgileri Güncelle": names, workplace, department, duty and exit date of every
// entitlement row whose person is in `pers`, in one transaction. Returns the rows changed.
// The automatic usage over every listed person, with the same grouping as the entitlement run.
int automaticUsageForList(UsageEditor& usage, const std::vector<Row>& persons, int currentYear);

int updatePersonnelData(AnnualLeaveStore& store, const QSqlDatabase& companyDb);

} // namespace velmora::leave
