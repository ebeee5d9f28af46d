/*
 * Checks that showAnnualLeave opens the annual leave window on a given person and reports whether
 * that person was found. The fixture stores one employee and builds the window on the test
 * databases; each test then compares the return value with the personnel number in the editor.
 */
#include "leave/annual_fixture.h"

#include "common/session.h"
#include "documents/RaporS.h"
#include "leave/TyillikizinF.h"
#include "personnel/definitions_schema.h"

using namespace velmora;

namespace {

struct DocsAnnualLeave : test::AnnualFixture {
    std::unique_ptr<leave::TyillikizinF> w;
    int pid = 0;
    void SetUp() override
    {
        // Runs first because the databases and the date used below belong to the base fixture.
        AnnualFixture::SetUp();
        registerPersonnelDefinitionTables();
        ensureSchema(db, DbKind::Company);
        session().resetForTests();
        session().setPeriod(WorkingPeriod(2024, 6));
        PersonRow a = person(QStringLiteral("Ayşe"), QStringLiteral("Kaya"));
        a.set(QStringLiteral("giris_tarihi"), QDate(2022, 3, 15));
        a.set(QStringLiteral("dogum_tarihi"), QDate(1990, 1, 1));
        pid = stored(a);
        w = std::make_unique<leave::TyillikizinF>(db, leaveDb, [this] { return leave::BracketsOrMessage(brackets); });
        w->setNow(now);
    }
    // The session is shared by the whole process, so the period set here must not reach the next
    // test.
    void TearDown() override { session().resetForTests(); }
};

TEST_F(DocsAnnualLeave, ListedPersonIsComputed)
{
    EXPECT_TRUE(documents::showAnnualLeave(*w, pid));
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->editor().boxes.perno, w->currentPerson()->integer(QStringLiteral("perno")));
}

TEST_F(DocsAnnualLeave, MissingPersonShowsTheWindowWithoutComputing)
{
    // Only one person is stored, so this id matches nobody. The window still opens, and the number
    // 0 shows that no one was loaded into the editor.
    EXPECT_FALSE(documents::showAnnualLeave(*w, pid + 1000));
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->editor().boxes.perno, 0);
}

} // namespace
