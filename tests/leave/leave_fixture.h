/*
 * Opens two database files in a temporary directory for each test, fills the holiday table of the
 * Genel one and hands the tests a plain handle to each.
 */
#pragma once
#include "common/database.h"
#include "common/prompter.h"
#include "leave/holiday_calendar.h"
#include "leave/leave_schema.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace velmora::test {

// A shared Genel file filled with the shipped holidays, a leave file, and scripted messages.
struct LeaveFixture : ::testing::Test {
    // Members are destroyed in reverse order, so the handles go before the owners they came from,
    // and the directory is removed last.
    QTemporaryDir dir;
    std::unique_ptr<ScopedDatabase> genelFile;
    std::unique_ptr<ScopedDatabase> leaveFile;
    QSqlDatabase genel;
    QSqlDatabase leaveDb;
    ScopedScriptedPrompter prompts;

    void SetUp() override
    {
        leave::registerLeaveTables();
        genelFile = std::make_unique<ScopedDatabase>(dir.filePath(QStringLiteral("Genel.db")), DbKind::Genel,
                                                     OpenMode::CreateIfMissing);
        leaveFile = std::make_unique<ScopedDatabase>(dir.filePath(QStringLiteral("PTakipF1.db")), DbKind::Leave,
                                                     OpenMode::CreateIfMissing);
        genel = genelFile->db();
        leaveDb = leaveFile->db();
        leave::fillNewHolidayTable(genel);
    }
};

} // namespace velmora::test
