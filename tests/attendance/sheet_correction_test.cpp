#include "attendance/sheet_correction.h"
#include "attendance_fixture.h"
#include "common/rounding.h"
#include "test_support.h"

#include <functional>

namespace velmora::attendance {
namespace {

TEST(CorrectionDays, GeneralDaysNeverExceedTheMonth)
{
    SheetRow r;
    r.gun = 31;
    EXPECT_TRUE(clampGeneralDays(r, 30));
    EXPECT_EQ(r.gun, 30);
    EXPECT_FALSE(clampGeneralDays(r, 30));
}

TEST(CorrectionDays, LeavingGeneralDaysAndTotalDays)
{
    SheetRow r;
    r.gun = 30;
    r.tatil_gun = 4;
    r.ntoplam = 1;
    r.htoplam = 0;
    r.ucretsizizin = 2;
    leaveGeneralDays(r);
    EXPECT_EQ(r.normal_gun, 23);
    EXPECT_EQ(r.toplam_gun, 28);
    // Raising the total lowers the missing days; it never goes below 0.
    r.toplam_gun = 29;
    leaveTotalDays(r);
    EXPECT_EQ(r.ucretsizizin, 1);
    r.toplam_gun = 31;
    leaveTotalDays(r);
    EXPECT_EQ(r.ucretsizizin, 0);
}

struct CorrectionFixture : test::AttendanceFixture {
    const WorkingPeriod march{2023, 3};
    SheetRow saved;

    void SetUp() override
    {
        AttendanceFixture::SetUp();
        addPerson(QStringLiteral("P001"));
        saved.bordro_ay = march.text();
        saved.personel_kodu = QStringLiteral("P001");
        saved.aciklama = QStringLiteral("Ali Veli");
        saved.gun = 30;
        saved.normal_gun = 26;
        saved.tatil_gun = 4;
        saved.toplam_gun = 30;
        saved.normal_ucret = 2400;
        saved.gucret = 80;
        saved.saatucreti = 10;
        saved.ncarpan = 1.5;
        saved.hcarpan = 2;
        saved.nmucret = 300;
        saved.normal_mesai_saat = 2000;
        std::vector<SheetRow> rows{saved};
        SheetStore(db).write(rows);
        saved = rows.front();
    }
};

TEST_F(CorrectionFixture, SaveRecomputesTheWagesFromTheAmounts)
{
    SheetStore store(db);
    SheetRow edited = saved;
    edited.normal_ucret = 3000;
    edited.nmucret = 18.75; // 1,5 h at 12,5 x 1
    edited.ncarpan = 0;
    SheetGrid g;
    g.reset(1);
    g.setText(0, col::Kod, QStringLiteral("P001"));
    g.setText(0, col::NormalTutar, QStringLiteral("9,99"));
    EXPECT_EQ(saveCorrection(store, edited, saved, {30, 8, true}, &g), CorrectionOutcome::Saved);
    const SheetRow r = *store.person(march, QStringLiteral("P001"));
    EXPECT_EQ(toKurus(r.gucret), toKurus(100));
    EXPECT_EQ(r.saatucreti, 12.5);
    EXPECT_EQ(toKurus(r.ncarpan), toKurus(1));
    EXPECT_EQ(toKurus(r.toplam_ucret), toKurus(3018.75));
    EXPECT_EQ(toKurus(r.tmucret), toKurus(18.75)) << "the overtime total follows its amounts";
    // Mended: 1,5 decimal hours are stored as 1 h 30 min (130), not 150.
    EXPECT_EQ(r.normal_mesai_saat, 130);
    EXPECT_EQ(g.text(0, col::NormalMesai), QStringLiteral("1,3"));
    EXPECT_EQ(g.text(0, col::NormalTutar), QStringLiteral("18,75"));
    EXPECT_EQ(g.text(0, col::ToplamUcret), QStringLiteral("3.000,00"));
}

// Another copy changed the row after this window loaded it: its figure in a field this window
// left alone stays; the same field changed on both sides, the row deleted or the card deleted
// meanwhile refuse the save, naming the person and the field, and write nothing.
TEST_F(CorrectionFixture, SaveKeepsAnotherCopysChangeAndRefusesOverIt)
{
    SheetStore store(db);
    const auto otherCopy = [&](const char* column, double v) {
        exec(db, QStringLiteral("UPDATE aypuantaj SET %1 = ? WHERE pid = ?").arg(QLatin1String(column)), {v, saved.pid});
    };
    otherCopy("ikramiye", 1010);
    SheetRow edited = saved;
    edited.yolparasi = 55;
    ScopedScriptedPrompter answers;
    EXPECT_EQ(saveCorrection(store, edited, saved, {30, 8, false}, nullptr), CorrectionOutcome::Saved);
    SheetRow r = *store.person(march, QStringLiteral("P001"));
    EXPECT_EQ(toKurus(r.ikramiye), toKurus(1010));
    EXPECT_EQ(toKurus(r.yolparasi), toKurus(55));

    const SheetRow loaded = r;
    otherCopy("yolparasi", 66);
    edited = loaded;
    edited.yolparasi = 77;
    EXPECT_EQ(saveCorrection(store, edited, loaded, {30, 8, false}, nullptr), CorrectionOutcome::Refused);
    ASSERT_EQ(answers->texts().size(), 1);
    EXPECT_TRUE(answers->texts().front().contains(QStringLiteral("P001 Ali Veli: ")));
    EXPECT_TRUE(answers->texts().front().contains(QStringLiteral("Yol")));
    EXPECT_EQ(toKurus(store.person(march, QStringLiteral("P001"))->yolparasi), toKurus(66));

    exec(db, QStringLiteral("DELETE FROM pers WHERE pkod = 'P001'"));
    edited = *store.person(march, QStringLiteral("P001"));
    const SheetRow again = edited;
    edited.isriski = 5;
    EXPECT_EQ(closeCorrection(store, edited, again, {30, 8, false}, nullptr), CorrectionOutcome::Refused);
    EXPECT_TRUE(answers->lastText().contains(QString::fromUtf8(kMsgPersonDeleted)));
    EXPECT_EQ(toKurus(store.person(march, QStringLiteral("P001"))->isriski), 0);
}

TEST_F(CorrectionFixture, ZeroTotalDaysOrHoursChangeNothing)
{
    SheetStore store(db);
    SheetRow edited = saved;
    edited.normal_ucret = 3000;
    // The whole month missing: no paid day to divide the wage by.
    edited.tatil_gun = 0;
    edited.normal_gun = 0;
    edited.ucretsizizin = 30;
    edited.toplam_gun = 0;
    EXPECT_EQ(saveCorrection(store, edited, saved, {30, 8, false}, nullptr), CorrectionOutcome::Refused);
    EXPECT_EQ(prompts->lastText(), QString::fromUtf8(kMsgNoWageBasis));
    edited = saved;
    edited.normal_ucret = 3000;
    EXPECT_EQ(saveCorrection(store, edited, saved, {30, 0, false}, nullptr), CorrectionOutcome::Refused);
    EXPECT_EQ(prompts->lastText(), QString::fromUtf8(kMsgNoWageBasis));
    EXPECT_EQ(toKurus(store.person(march, QStringLiteral("P001"))->normal_ucret), toKurus(2400));
}

// The day counts a clerk changes, against the stored row of 30 days (4 rest days, 26 normal days,
// a daily wage of 80): what is stored, or the counts named in the refusal.
struct DayEdit {
    const char* name;
    std::function<void(SheetRow&)> type;
    int normal, paid, missing; // as stored (when not refused)
    double wageOfDays;
    const char* refusalNames; // the counts the refusal names, or nullptr when stored
};

class CorrectionDayEdits : public CorrectionFixture, public ::testing::WithParamInterface<DayEdit> {};

TEST_P(CorrectionDayEdits, ThePaidDaysFollowEveryCountOrTheSaveIsRefused)
{
    const DayEdit& c = GetParam();
    SheetStore store(db);
    SheetRow edited = saved;
    c.type(edited);
    const auto out = saveCorrection(store, edited, saved, {31, 8, false}, nullptr);
    const SheetRow r = *store.person(march, QStringLiteral("P001"));
    if (c.refusalNames) {
        EXPECT_EQ(out, CorrectionOutcome::Refused);
        const QString said = prompts->lastText();
        EXPECT_TRUE(said.contains(QStringLiteral("P001 Ali Veli")) && said.contains(QString::fromUtf8(c.refusalNames)))
            << said.toStdString();
        EXPECT_EQ(r.normal_gun, 26);
        EXPECT_EQ(r.toplam_gun, 30);
        return;
    }
    EXPECT_EQ(out, CorrectionOutcome::Saved) << prompts->lastText().toStdString();
    EXPECT_EQ(r.normal_gun, c.normal);
    EXPECT_EQ(r.toplam_gun, c.paid);
    EXPECT_EQ(r.ucretsizizin, c.missing);
    EXPECT_EQ(toKurus(r.normal_ucret), toKurus(c.wageOfDays));
    if (c.paid != saved.toplam_gun || c.wageOfDays != saved.normal_ucret) {
        EXPECT_EQ(toKurus(r.toplam_ucret), toKurus(c.wageOfDays + r.nmucret + r.hmucret)) << "the total wage follows";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Counts, CorrectionDayEdits,
    ::testing::Values(
        DayEdit{"MissingDays", [](SheetRow& r) { r.ucretsizizin = 2; }, 24, 28, 2, 2240, nullptr},
        DayEdit{"RestDaysHolidaysAndMissingDays",
                [](SheetRow& r) {
                    r.tatil_gun = 4;
                    r.ntoplam = 1;
                    r.ucretsizizin = 2;
                },
                23, 28, 2, 2240, nullptr},
        // Paid leave is part of the paid days, as the sheet counts it: never paid twice.
        DayEdit{"PaidLeave", [](SheetRow& r) { r.ucizinli = 3; }, 23, 30, 0, 2400, nullptr},
        DayEdit{"GeneralDays", [](SheetRow& r) { r.gun = 28; }, 24, 28, 0, 2240, nullptr},
        // A typed total sets the missing days as leaving its box does.
        DayEdit{"PaidDays", [](SheetRow& r) { r.toplam_gun = 27; }, 23, 27, 3, 2160, nullptr},
        DayEdit{"NormalDaysAndMissingDaysThatAgree",
                [](SheetRow& r) {
                    r.normal_gun = 25;
                    r.ucretsizizin = 1;
                },
                25, 29, 1, 2320, nullptr},
        DayEdit{"AWageOfTheDaysTyped",
                [](SheetRow& r) {
                    r.ucretsizizin = 2;
                    r.normal_ucret = 2800;
                },
                24, 28, 2, 2800, nullptr},
        DayEdit{"NormalDaysTheCountsDoNotGive", [](SheetRow& r) { r.normal_gun = 20; }, 0, 0, 0, 0, "Normal Gün 20 girildi"},
        DayEdit{"PaidDaysAboveTheMonth", [](SheetRow& r) { r.toplam_gun = 31; }, 0, 0, 0, 0, "Toplam Gün 31 girildi"},
        DayEdit{"CountsBeyondTheMonth", [](SheetRow& r) { r.ucretsizizin = 27; }, 0, 0, 0, 0, "Eksik Gün 27"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CorrectionFixture, TheDailyWageOfATypedWageIsOverThePaidDaysTheCountsMake)
{
    SheetStore store(db);
    SheetRow edited = saved;
    edited.tatil_gun = 4;
    edited.ntoplam = 1;
    edited.ucretsizizin = 2;
    edited.normal_ucret = 2800;
    EXPECT_EQ(saveCorrection(store, edited, saved, {31, 8, false}, nullptr), CorrectionOutcome::Saved);
    const SheetRow r = *store.person(march, QStringLiteral("P001"));
    EXPECT_EQ(r.toplam_gun, 28);
    EXPECT_EQ(toKurus(r.gucret), toKurus(100));
    EXPECT_EQ(r.saatucreti, 12.5);
}

// KAPAT writes the row as it stands, but never days that the counts do not give.
TEST_F(CorrectionFixture, CloseTakesTheDayRuleToo)
{
    SheetStore store(db);
    SheetRow edited = saved;
    edited.ucretsizizin = 2;
    EXPECT_EQ(closeCorrection(store, edited, saved, {31, 8, false}, nullptr), CorrectionOutcome::Saved);
    SheetRow r = *store.person(march, QStringLiteral("P001"));
    EXPECT_EQ(r.toplam_gun, 28);
    EXPECT_EQ(toKurus(r.normal_ucret), toKurus(2240));
    SheetRow again = r;
    again.normal_gun = 10;
    EXPECT_EQ(closeCorrection(store, again, r, {31, 8, false}, nullptr), CorrectionOutcome::Refused);
    EXPECT_TRUE(prompts->lastText().contains(QStringLiteral("Normal Gün 10"))) << prompts->lastText().toStdString();
    EXPECT_EQ(store.person(march, QStringLiteral("P001"))->normal_gun, 24);
}

TEST_F(CorrectionFixture, SavingWithoutAChangeDoesNothing)
{
    SheetStore store(db);
    SheetRow edited = saved;
    SheetGrid g;
    g.reset(1);
    g.setText(0, col::Kod, QStringLiteral("P001"));
    EXPECT_EQ(saveCorrection(store, edited, saved, {30, 8, true}, &g), CorrectionOutcome::Unchanged);
    EXPECT_TRUE(g.text(0, col::Gucret).isEmpty());
    EXPECT_EQ(toKurus(store.person(march, QStringLiteral("P001"))->gucret), toKurus(80));
}

// KAPAT and SAKLA alike leave the grid showing what the file holds: an overtime amount set to 0
// is no longer shown.
TEST_F(CorrectionFixture, CloseAndSaveLeaveTheGridShowingTheFile)
{
    SheetStore store(db);
    SheetGrid g;
    g.reset(1);
    g.setText(0, col::Kod, QStringLiteral("P001"));
    g.setText(0, col::NormalTutar, QStringLiteral("300,00"));
    SheetRow edited = saved;
    edited.nmucret = 0;
    EXPECT_EQ(closeCorrection(store, edited, saved, {30, 8, true}, &g), CorrectionOutcome::Saved);
    EXPECT_TRUE(g.text(0, col::NormalTutar).isEmpty());
    const SheetRow now = *store.person(march, QStringLiteral("P001"));
    SheetRow again = now;
    again.normal_ucret = 2500;
    EXPECT_EQ(saveCorrection(store, again, now, {30, 8, true}, &g), CorrectionOutcome::Saved);
    EXPECT_TRUE(g.text(0, col::NormalTutar).isEmpty());
}

TEST_F(CorrectionFixture, DeleteAsksFirst)
{
    SheetStore store(db);
    prompts->queueAnswer(Answer::No);
    EXPECT_FALSE(deleteCorrection(store, saved));
    EXPECT_EQ(prompts->lastText(), QStringLiteral("Ali Veli adlı Personele ait puantaj silinecektir. \n\rDevam edilsinmi?"));
    prompts->queueAnswer(Answer::Yes);
    EXPECT_TRUE(deleteCorrection(store, saved));
    EXPECT_FALSE(store.person(march, QStringLiteral("P001")));
}

} // namespace
} // namespace velmora::attendance
