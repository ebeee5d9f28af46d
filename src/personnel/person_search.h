#pragma once
#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace velmora {

// A registered company: its code (which names its file) and its name.
struct RegisteredCompany {
    QString code = {};
    QString name = {};
};
// Every company of the registry (`firmalar`), passive ones too, in code order.
QList<RegisteredCompany> registeredCompanies(const QSqlDatabase& genel);

// One employment of the searched person in one company.
struct WorkRecord {
    QString companyCode = {};
    QString companyName = {};
    QDate hired = {};
    QDate left = {}; // invalid while still employed
};

struct WorkRecordSearch {
    QList<WorkRecord> records;
    QStringList skippedCompanies; // codes whose file is missing or unreadable
};

// Looks the identity number up in `pers` of every company's file, each opened on its own and
// only read; a company whose file is missing or cannot be read is skipped. Numbers of five
// characters or fewer search nothing.
WorkRecordSearch searchWorkRecords(const QString& identityNumber, const QList<RegisteredCompany>& companies);

// The message of the search: the number, " TC Numaralı Personel,", the records one a line
// ("F1-Firma'de 02.05.2023 - ,") and "Arası çalışmıştır."; empty when nothing was found.
QString workRecordMessage(const QString& identityNumber, const QList<WorkRecord>& records);

// PersonelBul: searches every registered company and shows the message when anything was found.
void PersonelBul(const QString& identityNumber, const QSqlDatabase& genel);

} // namespace velmora
