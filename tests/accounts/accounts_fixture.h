/*
 * Gives each test its own company database in a temporary folder, plus helpers to fill and query
 * it. SetUp registers the table definitions, opens the file and keeps its handle in `db`, which
 * person, movement and count all use. A derived fixture that overrides SetUp therefore has to call
 * this one before touching the database.
 */
#pragma once
#include "accounts/account_store.h"
#include "accounts/perscari_table.h"
#include "common/database.h"
#include "common/prompter.h"
#include "personnel/pers_schema.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace velmora::test {

// A company file with the personnel and account tables in a temporary folder, and
// scripted message boxes.
struct AccountsFixture : ::testing::Test {
    // Members are destroyed in reverse order: the `db` handle goes first, then the holder of the
    // open file, then the folder. Another order could remove the folder under an open database.
    QTemporaryDir dir;
    std::unique_ptr<ScopedDatabase> file;
    QSqlDatabase db;
    ScopedScriptedPrompter prompts;

    void SetUp() override
    {
        // Both registrations come ahead of the open, as nothing later in SetUp creates tables.
        registerPersonnelTables();
        accounts::registerAccountTables();
        file = std::make_unique<ScopedDatabase>(dir.filePath(QStringLiteral("F1.db")), DbKind::Company,
                                                OpenMode::CreateIfMissing);
        db = file->db();
    }
    void person(const QString& code, const QString& adi, const QString& soyadi, const QString& isyeri = {},
                const QString& bolum = {}, const QString& gorev = {})
    {
        RowStore(db, pers::table)
            .insert(Row{{QStringLiteral("pkod"), code}, {QStringLiteral("adi"), adi}, {QStringLiteral("soyadi"), soyadi},
                        {QStringLiteral("isyeri"), isyeri}, {QStringLiteral("calistigi_bolum"), bolum},
                        {QStringLiteral("gorevi"), gorev}});
    }
    // A manual movement; `debit`/`credit` 0 leave the amount empty.
    qint64 movement(const QString& code, const QDateTime& when, double debit, double credit,
                    const QString& month = {}, const QString& kind = {}, qint64 marker = 0)
    {
        Row r{{accounts::cari::code, code}, {accounts::cari::date, when}, {accounts::cari::month, month},
              {accounts::cari::kind, kind}};
        if (debit != 0)
            r.set(accounts::cari::debit, debit);
        if (credit != 0)
            r.set(accounts::cari::credit, credit);
        // Like the amounts, a marker of 0 is not set at all.
        if (marker)
            r.set(accounts::cari::marker, marker);
        return accounts::AccountStore(db).insert(r);
    }
    int count(const QString& sql, const QVariantList& values = {}) { return scalar(db, sql, values).toInt(); }
};

inline QDateTime at(int y, int m, int d, int h = 0, int min = 0) { return QDateTime(QDate(y, m, d), QTime(h, min)); }

} // namespace velmora::test
