/*
 * Stores one register row with the same old code in three time clock files, changes the person's
 * code once, then reads all three back. The two files of this company must carry the new code, and
 * the one of another company must keep the old.
 */
#include "common/leave_code_change.h"
#include "timekeeping/day_register.h"

#include "timekeeping_fixture.h"

using namespace velmora;
using namespace velmora::timekeeping;

namespace {

struct CodeChangeIntoClockFiles : test::TimekeepingFixture {};

TEST_F(CodeChangeIntoClockFiles, EveryYearsFileFollowsTheNewCode)
{
    const int pid = employ(1, u"Ali"_qs, u"Kaya"_qs, QDate(2023, 1, 1));
    const QString old = saver().load(pid).pkod();
    ScopedDatabase lastYear(dir.filePath(u"GTakipF12023.db"_qs), DbKind::TimeClock, OpenMode::CreateIfMissing);
    // Another company's file whose name only starts like this company's.
    ScopedDatabase other(dir.filePath(u"GTakipF102024.db"_qs), DbKind::TimeClock, OpenMode::CreateIfMissing);
    for (QSqlDatabase target : {clockDb, lastYear.db(), other.db()})
        RowStore(target, registerTableDef()).insert(Row{{u"perno"_qs, 1}, {u"pkod"_qs, old}});

    ASSERT_TRUE(saver().changeCode(pid, u"X9"_qs)) << prompts->lastText().toStdString();
    EXPECT_EQ(scalar(clockDb, u"SELECT pkod FROM gelis_gidis_takip"_qs).toString(), u"X9"_qs);
    EXPECT_EQ(scalar(lastYear.db(), u"SELECT pkod FROM gelis_gidis_takip"_qs).toString(), u"X9"_qs);
    EXPECT_EQ(scalar(other.db(), u"SELECT pkod FROM gelis_gidis_takip"_qs).toString(), old) << "another company's file";
    // GTakipF102024.db also begins with GTakipF1, so matching on that prefix alone would give 3
    // here.
    EXPECT_EQ(timeClockFilesBeside(db).size(), 2);
}

} // namespace
