/*
 * Gives rates tests an empty rates database in a temporary folder, opened before and closed after
 * each test, with helpers that parse ISO dates and insert periods.
 */
#pragma once
#include "common/database.h"
#include "rates/rates_store.h"
#include "rates/vergi_schema.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace velmora::rates::test {

inline QDate d(const char* iso) { return QDate::fromString(QString::fromLatin1(iso), Qt::ISODate); }

// A fresh shared rates file in a temporary folder.
class RatesFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        registerRatesTables();
        db = openDatabase(QStringLiteral("rates_test"), dir.filePath(QStringLiteral("Vergi.db")), DbKind::Vergi);
    }
    void TearDown() override { closeDatabase(QStringLiteral("rates_test")); }

    qint64 addPeriod(const char* start, const char* end)
    {
        RatesRow r;
        r[kStart] = d(start);
        // An empty end string is stored as null, which makes a period without an end; it is not
        // parsed as a date.
        r[kEnd] = *end ? QVariant(d(end)) : QVariant();
        return RatesStore(db).insert(r);
    }

    // Declared before db, so it is destroyed after it and the folder outlives the handle.
    QTemporaryDir dir;
    QSqlDatabase db;
};

} // namespace velmora::rates::test
