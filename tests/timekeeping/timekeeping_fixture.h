/*
 * Gives the timekeeping tests a company file and a time-clock file, with helpers that store
 * persons and count clock entries. SetUp() builds on the personnel fixture, adds the further
 * tables, then opens the clock file that the tests reach through clockDb.
 */
#pragma once
#include "personnel/personnel_fixture.h"
#include "personnel/definitions_schema.h"
#include "timekeeping/clock_time.h"
#include "timekeeping/timeclock_schema.h"

#include <gtest/gtest.h>
#include <memory>

namespace velmora::test {

// A company file with persons and a time-clock file of the year, in a temporary folder.
struct TimekeepingFixture : PersonnelFixture {
    // Declared before clockDb, so the handle is released before the ScopedDatabase that owns the
    // connection.
    std::unique_ptr<ScopedDatabase> clockFile;
    QSqlDatabase clockDb;

    void SetUp() override
    {
        PersonnelFixture::SetUp();
        registerPersonnelDefinitionTables();
        // The base has already opened this database, so the tables registered just now need a
        // second pass over its schema.
        ensureSchema(db, DbKind::Company);
        timekeeping::registerTimekeepingTables();
        clockFile = std::make_unique<ScopedDatabase>(dir.filePath(QStringLiteral("GTakipF12024.db")), DbKind::TimeClock,
                                                     OpenMode::CreateIfMissing);
        clockDb = clockFile->db();
    }
    // A stored person with number and code, hired and leaving on the given days.
    int employ(int number, const QString& adi, const QString& soyadi, const QDate& hired, const QDate& left = {},
               const QString& workplace = {}, const QString& shift = {})
    {
        PersonRow r = person(adi, soyadi, number);
        r.set(QStringLiteral("giris_tarihi"), hired);
        if (left.isValid()) {
            r.set(QStringLiteral("cikis_tarihi"), left);
            r.set(QStringLiteral("istencikisnedeni"), QStringLiteral("03"));
        }
        if (!workplace.isEmpty())
            r.set(QStringLiteral("isyeri"), workplace);
        // The shift's name is kept in this column, whatever the column is called.
        if (!shift.isEmpty())
            r.set(QStringLiteral("izinlioldugugun2"), shift);
        return stored(r);
    }
    // The condition is appended right after the table name, so it must begin with a space; its
    // values are bound, not pasted in.
    int entries(const QString& where = {}, const QVariantList& values = {})
    {
        return scalar(clockDb, QStringLiteral("SELECT count(*) FROM gelis_gidis_takip") + where, values).toInt();
    }
    static QVariant at(int h, int m) { return timekeeping::storedTime(h * 60 + m); }
};

} // namespace velmora::test
