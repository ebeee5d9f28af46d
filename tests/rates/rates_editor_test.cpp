/*
 * Drives the rates editor against a throwaway database and checks what it holds, what it stores
 * and which prompts it raises. A test opens an editor on the fixture's database, sets fields,
 * leaves a field where a rule depends on leaving it, and then saves, cancels or removes. Stored
 * results are read back through a separate RatesStore, so they show the table and not the editor's
 * own copy. The prompter is scripted: answers are queued beforehand and the texts it was asked to
 * show are read afterwards.
 */
#include "common/prompter.h"
#include "common/rounding.h"
#include "rates/rates_editor.h"
#include "rates_fixture.h"

using namespace velmora;
using namespace velmora::rates;
using velmora::rates::test::d;

namespace {

class RatesEditorTest : public velmora::rates::test::RatesFile {
protected:
    ScopedScriptedPrompter prompts;
};

TEST_F(RatesEditorTest, BracketStartFollowsTheEndWhenTheEditIsLeft)
{
    addPeriod("2024-01-01", "2024-12-31");
    RatesEditor e(db);
    e.setValue(QStringLiteral("2oran"), 27);
    e.setValue(QStringLiteral("1oranbit"), 110000.0);
    EXPECT_EQ(e.state(), RatesEditor::State::Edit);
    EXPECT_TRUE(e.leave(QStringLiteral("1oranbit")));
    // The next bracket starts 0.01 above the end just typed: 110000 gives 110000.01. Both sides go
    // through toKurus, so the comparison is between whole kuruş and not binary fractions.
    EXPECT_EQ(toKurus(e.value(QStringLiteral("2oranbas")).toDouble()), toKurus(110000.01));
    ASSERT_EQ(e.save(), RatesEditor::SaveResult::Saved);
    EXPECT_EQ(toKurus(RatesStore(db).row(e.rows().front().key).value(QStringLiteral("2oranbas")).toDouble()),
              toKurus(110000.01));
}

TEST_F(RatesEditorTest, NewPeriodWithoutEndLastsAYear)
{
    RatesEditor e(db);
    e.append();
    e.setValue(kStart, d("2024-01-01"));
    EXPECT_TRUE(e.leaveDate(kStart).isEmpty());
    // The end day belongs to the period, so a year from 1 January ends on 31 December and not on
    // the next 1 January.
    EXPECT_EQ(e.value(kEnd).toDate(), d("2024-12-31"));
    EXPECT_EQ(e.save(), RatesEditor::SaveResult::Saved);
    EXPECT_TRUE(prompts->records().empty());
}

TEST_F(RatesEditorTest, AnOverlappingThirdRowIsRefused)
{
    addPeriod("2024-01-01", "2024-06-30");
    addPeriod("2024-07-01", "2024-12-31");
    RatesEditor e(db);
    e.showAll();
    e.append();
    e.setValue(kStart, d("2024-05-01"));
    e.setValue(kEnd, d("2024-05-31"));
    const QList<RatesPeriod> found = e.leaveDate(kEnd);
    // May lies wholly inside the January to June row, and the other row starts on 1 July, so one
    // period is reported.
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(prompts->lastText(), overlapMessage(found.front()));
    EXPECT_FALSE(e.isEditing()); // the edit is dropped
    EXPECT_EQ(RatesStore(db).periods().size(), 2);

    // Saving straight away is refused as well, and the typed row is kept for correction.
    prompts->clear();
    e.append();
    e.setValue(kStart, d("2024-06-15"));
    // This span runs across both stored periods, yet a single prompt is expected below.
    e.setValue(kEnd, d("2025-06-14"));
    EXPECT_EQ(e.save(), RatesEditor::SaveResult::Refused);
    EXPECT_EQ(prompts->records().size(), 1u);
    EXPECT_TRUE(e.isEditing());
    EXPECT_EQ(RatesStore(db).periods().size(), 2);
}

TEST_F(RatesEditorTest, SaveSetsTotalsAndRefusesAnEndBeforeTheStart)
{
    RatesEditor e(db);
    e.append();
    e.setValue(kStart, d("2026-01-01"));
    e.setValue(kEnd, d("2025-12-31"));
    e.setValue(QStringLiteral("sskyasliisci"), 9.0);
    e.setValue(QStringLiteral("sskhastaisci"), 5.0);
    EXPECT_EQ(e.save(), RatesEditor::SaveResult::Refused);
    EXPECT_EQ(prompts->lastText(), endBeforeStartMessage());
    // The refused row is still being edited, so correcting the end is enough; the start and the
    // shares need not be set again.
    e.setValue(kEnd, d("2026-12-31"));
    ASSERT_EQ(e.save(), RatesEditor::SaveResult::Saved);
    // 9 + 5 = 14, a total the test never sets itself.
    EXPECT_EQ(e.value(kEmployeeTotal).toDouble(), 14.0);
}

TEST_F(RatesEditorTest, ViewShowsOnlyTheRowsCoveringTheMonth)
{
    const qint64 first = addPeriod("2024-01-01", "2024-06-30");
    const qint64 second = addPeriod("2024-07-01", "2024-12-31");
    RatesEditor e(db);
    for (int m = 1; m <= 12; ++m) {
        const WorkingPeriod month(2024, m);
        e.filterTo(month.firstDay(), month.lastDay());
        ASSERT_EQ(e.rows().size(), 1);
        EXPECT_EQ(e.rows().front().key, m <= 6 ? first : second);
        EXPECT_EQ(e.value(kKey).toLongLong(), e.rows().front().key);
    }
    e.showAll();
    EXPECT_EQ(e.rows().size(), 2);
    EXPECT_EQ(e.currentIndex(), 1);
}

TEST_F(RatesEditorTest, CancelAndDeleteNeedYes)
{
    addPeriod("2024-01-01", "2024-12-31");
    RatesEditor e(db);
    e.setValue(QStringLiteral("dv"), 9.0);
    // The answer has to be queued before the call, because cancel() asks while it runs.
    prompts->queueAnswer(Answer::No);
    EXPECT_FALSE(e.cancel());
    EXPECT_TRUE(e.isEditing());
    prompts->queueAnswer(Answer::Yes);
    EXPECT_TRUE(e.cancel());
    // The inserted period held dates alone, so dropping the edit brings back null and not 9.
    EXPECT_TRUE(e.value(QStringLiteral("dv")).isNull());
    EXPECT_EQ(prompts->lastText(), kAskCancel);

    // Here the refusing answer is Cancel and not No; the row must survive it as well.
    prompts->queueAnswer(Answer::Cancel);
    EXPECT_FALSE(e.remove());
    EXPECT_EQ(RatesStore(db).periods().size(), 1);
    prompts->queueAnswer(Answer::Yes);
    EXPECT_TRUE(e.remove());
    EXPECT_EQ(prompts->lastText(), kAskDelete);
    EXPECT_TRUE(RatesStore(db).periods().isEmpty());
}

} // namespace
