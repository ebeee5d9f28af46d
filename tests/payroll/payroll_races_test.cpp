// "BORDRO HESAPLA" and another copy of the program on the same company file, the other copy a
// real second process stopped exactly between its checks and its write (it says when it
// waits for the file's write lock). A save lands either before the run reads, and is in the
// payroll, or after the run, and meets the computed month's refusal; a lock the other copy
// takes meanwhile is seen by the run's own transaction; a card changed while the run's question
// over the sheet's wages is open is asked about before the run goes on.
#include "accounts/payments.h"
#include "attendance/sheet_store.h"
#include "four_person_month.h"
#include "second_process.h"
#include "test_support.h"

#include <iostream>

namespace velmora::test {
namespace {

using payroll::PayrollRun;
using payroll::RunOutcome;

const WorkingPeriod kJanuary(2025, 1);

// The other copy: VELMORA_RACE_ACT "advance" saves an advance of 3.000 for P001 in January,
// "run" runs January's payroll; it says what came of it.
TEST(PayrollRacesChild, Acts)
{
    if (!SecondProcess::isChild() || qEnvironmentVariable("VELMORA_RACE_FILE").isEmpty())
        GTEST_SKIP() << "runs only as the second process of the payroll races";
    registerPersonnelTables();
    registerPersonnelDefinitionTables();
    shell::WorkingYear::registerTables();
    attendance::registerAttendanceTables();
    payroll::registerBordroTable();
    accounts::registerPaymentTables();
    accounts::registerAccountTables();
    ScopedDatabase file(qEnvironmentVariable("VELMORA_RACE_FILE"), DbKind::Company);
    ScopedScriptedPrompter prompts;
    SecondProcess::sayWhenWaiting();
    const QString act = qEnvironmentVariable("VELMORA_RACE_ACT");
    if (act == u"advance") {
        using namespace accounts;
        const Row r{{pay::code, u"P001"_qs}, {pay::firstName, u"AdP001"_qs}, {pay::surname, u"Soyad"_qs}, {pay::wage, 20002.5},
                    {pay::advance, 3000.0}, {pay::advanceDate, QDateTime(QDate(2025, 1, 10), QTime(0, 0))}};
        const SaveOutcome out = AdvanceStore(file.db()).save(r, 0, kJanuary);
        SecondProcess::say(out.result == SaveResult::Saved ? "saved" : out.result == SaveResult::Locked ? "locked" : "refused");
    } else if (act == u"wage") {
        RowStore(file.db(), pers::table).updateWhere(Where(u"pkod"_qs, u"P004"_qs), Row{{pers::brut, 33000.0}});
        SecondProcess::say("saved");
    } else if (act == u"run") {
        prompts->queueAnswer(Answer::Yes);
        payroll::RunSetup s;
        s.db = file.db();
        s.month = kJanuary;
        s.params = [](const WorkingPeriod& m) -> rates::MonthParams {
            if (auto p = PayrollParams::statutory(m))
                return *p;
            return rates::RatesFailure{rates::RatesFailure::Kind::NoPeriod, m, {}};
        };
        const RunOutcome out = PayrollRun(s).yukle();
        std::cout << "told: " << prompts->texts().join(u" | "_qs).toStdString() << std::endl;
        SecondProcess::say(out.status == RunOutcome::Status::Done ? "done" : out.status == RunOutcome::Status::Refused ? "refused" : "other");
    }
}

struct PayrollRaces : ::testing::Test, FourPersonMonth {
    QProcessEnvironment env(const char* act) const
    {
        QProcessEnvironment e;
        e.insert(u"VELMORA_RACE_FILE"_qs, dir.filePath(u"F1.db"_qs));
        e.insert(u"VELMORA_RACE_ACT"_qs, QString::fromLatin1(act));
        return e;
    }
    qint64 deducted(const QString& code)
    {
        const auto r = RowStore(db, u"bordro"_qs).first(Where(u"bordro_ay"_qs, kJanuary.text()).and_(u"personel_kodu"_qs, code));
        return r ? toKurus(r->number(u"avans_kesintisi"_qs)) : -1;
    }
    int advances() { return RowStore(db, u"avans"_qs).count(); }
    bool locked(const WorkingPeriod& p) { return shell::WorkingYear(db).isClosed(p); }
};

// Saved before the run's transaction: in the payroll.
TEST_F(PayrollRaces, AnAdvanceSavedBeforeTheRunIsDeducted)
{
    {
        SecondProcess save("PayrollRacesChild.Acts", env("advance"));
        EXPECT_TRUE(save.waitFor(u"saved"_qs)) << save.output().toStdString();
        EXPECT_TRUE(save.finishedWell()) << save.output().toStdString();
    }
    ASSERT_EQ(run().status, RunOutcome::Status::Done);
    EXPECT_EQ(deducted(u"P001"_qs), 300000);
    EXPECT_EQ(advances(), 1);
}

// Saved while the run holds the file (its rows being stored): the save has made every check
// it makes before its write; the run then commits. The advance is refused as locked, never
// stored beside a payroll that deducted nothing.
TEST_F(PayrollRaces, AnAdvanceSavedDuringTheRunMeetsTheComputedMonth)
{
    std::unique_ptr<SecondProcess> save;
    payroll::RunSetup s = setup();
    s.afterStoredRow = [&](int stored) {
        if (stored != 1)
            return;
        save = std::make_unique<SecondProcess>("PayrollRacesChild.Acts", env("advance"));
        ASSERT_TRUE(save->waitFor(u"waiting"_qs)) << save->output().toStdString();
    };
    ASSERT_EQ(run(s).status, RunOutcome::Status::Done);
    ASSERT_TRUE(save);
    EXPECT_TRUE(save->waitFor(u"locked"_qs)) << save->output().toStdString();
    EXPECT_TRUE(save->finishedWell()) << save->output().toStdString();
    EXPECT_EQ(advances(), 0);
    EXPECT_EQ(deducted(u"P001"_qs), 0);
    EXPECT_TRUE(locked(kJanuary));
}

// February computed by the other copy after this run's question, before its transaction: the
// run reads the lock again inside and writes nothing.
TEST_F(PayrollRaces, AFollowingMonthComputedMeanwhileRefusesTheRun)
{
    std::optional<Transaction> other(std::in_place, db);
    shell::WorkingYear(db).setClosed(kJanuary.next(), true);
    SecondProcess runner("PayrollRacesChild.Acts", env("run"));
    ASSERT_TRUE(runner.waitFor(u"waiting"_qs)) << runner.output().toStdString();
    other->commit();
    EXPECT_TRUE(runner.waitFor(u"refused"_qs)) << runner.output().toStdString();
    EXPECT_TRUE(runner.finishedWell()) << runner.output().toStdString();
    EXPECT_TRUE(runner.output().contains("Şubat Ay'ı bordrosu hesaplanmış!")) << runner.output().toStdString();
    EXPECT_EQ(RowStore(db, u"bordro"_qs).count(), 0);
    EXPECT_FALSE(locked(kJanuary));
}

// A prompter that lets the other copy act when a question holding `part` is first shown.
class ActingPrompter : public ScriptedPrompter {
public:
    Answer yesNo(const QString& text, Icon icon, const QString& title) override
    {
        if (act && text.contains(part))
            std::exchange(act, nullptr)();
        return ScriptedPrompter::yesNo(text, icon, title);
    }
    QString part;
    std::function<void()> act;
};

// January's sheet saved with the wages of the day, then P002's card raised: the run names P002
// and, while that question is open, the other copy raises P004's card. Answered Yes, the run
// does not pay P004 the sheet's old wage unasked: it names both and asks again; answered Yes
// again it pays each the sheet's wage.
TEST_F(PayrollRaces, ACardChangedWhileTheWageQuestionIsOpenIsAskedAboutFirst)
{
    std::vector<attendance::SheetRow> sheet;
    for (const auto& [code, wage] : {std::pair{u"P002"_qs, 45000.0}, std::pair{u"P004"_qs, 30000.0}})
        sheet.push_back(sheetRowOf(code, 30, wage, kJanuary.month()));
    attendance::SheetStore(db).write(sheet);
    RowStore(db, pers::table).updateWhere(Where(u"pkod"_qs, u"P002"_qs), Row{{pers::brut, 49500.0}});

    auto acting = std::make_unique<ActingPrompter>();
    ActingPrompter* asks = acting.get();
    std::unique_ptr<Prompter> previous = setPrompter(std::move(acting));
    asks->part = u"puantajda"_qs;
    asks->act = [this] {
        SecondProcess other("PayrollRacesChild.Acts", env("wage"));
        EXPECT_TRUE(other.waitFor(u"saved"_qs)) << other.output().toStdString();
        EXPECT_TRUE(other.finishedWell()) << other.output().toStdString();
    };
    for (int k = 0; k < 4; ++k)
        asks->queueAnswer(Answer::Yes);
    const RunOutcome out = payroll::PayrollRun(setup()).yukle();
    QStringList questions;
    for (const auto& r : asks->records())
        if (r.text.contains(u"puantajda"_qs))
            questions << r.text;
    const QString told = asks->texts().join(u" / "_qs);
    setPrompter(std::move(previous));

    ASSERT_EQ(out.status, RunOutcome::Status::Done) << told.toStdString();
    ASSERT_EQ(questions.size(), 2) << told.toStdString();
    EXPECT_TRUE(questions[0].contains(u"AdP002 Soyad (P002): puantajda brüt 45.000,00, kartta brüt 49.500,00"_qs)) << questions[0].toStdString();
    EXPECT_FALSE(questions[0].contains(u"P004"_qs)) << questions[0].toStdString();
    EXPECT_TRUE(questions[1].contains(u"AdP002 Soyad (P002): puantajda brüt 45.000,00, kartta brüt 49.500,00"_qs)) << questions[1].toStdString();
    EXPECT_TRUE(questions[1].contains(u"AdP004 Soyad (P004): puantajda brüt 30.000,00, kartta brüt 33.000,00"_qs)) << questions[1].toStdString();
    const auto wage = [&](const QString& code) {
        const auto r = RowStore(db, u"bordro"_qs).first(Where(u"bordro_ay"_qs, kJanuary.text()).and_(u"personel_kodu"_qs, code));
        return r ? toKurus(r->number(u"brut_ucreti"_qs)) : -1;
    };
    EXPECT_EQ(wage(u"P002"_qs), 4500000);
    EXPECT_EQ(wage(u"P004"_qs), 3000000);
}

} // namespace
} // namespace velmora::test
