#include "attendance/sheet_correction.h"
#include "attendance/row_rule.h"
#include "attendance/sheet_feed.h"
#include "attendance/sheet_recalc.h"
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

// Missing days typed over a whole calendar month pay no day, as the sheet counts them, also where
// the month counts 30 days ("Genel Gün" 30 of a 28-day February); part-time work's missing days
// come off the 30 days.
TEST_F(CorrectionFixture, AWholeCalendarMonthMissingPaysNoDay)
{
    struct Case {
        const char* name;
        int calendar, missing;
        const char* reason;
        int general, paid;
    };
    for (const Case& c : {Case{"february", 28, 28, "01", 28, 0}, Case{"march_of_30_days", 31, 31, "01", 31, 0},
                          Case{"february_part_time", 28, 28, "06", 30, 2}}) {
        SheetStore store(db);
        const SheetRow loaded = *store.person(march, QStringLiteral("P001"));
        SheetRow edited = loaded;
        edited.tatil_gun = 0;
        edited.ucretsizizin = c.missing;
        edited.eksikgunnedeni = QString::fromLatin1(c.reason);
        EXPECT_EQ(closeCorrection(store, edited, loaded, {30, 8, false, c.calendar}, nullptr), CorrectionOutcome::Saved)
            << c.name << prompts->lastText().toStdString();
        const SheetRow r = *store.person(march, QStringLiteral("P001"));
        EXPECT_EQ(r.gun, c.general) << c.name;
        EXPECT_EQ(r.toplam_gun, c.paid) << c.name;
        EXPECT_EQ(toKurus(r.normal_ucret), toKurus(80 * c.paid)) << c.name;
        SheetRow back = r;
        back.gun = 30;
        back.ucretsizizin = 0;
        back.tatil_gun = 4;
        back.eksikgunnedeni.clear();
        ASSERT_EQ(closeCorrection(store, back, r, {30, 8, false, c.calendar}, nullptr), CorrectionOutcome::Saved) << c.name;
    }
}

// The window counts a row's days as the sheet does, by the row's kind: a whole month missing and
// then set back to none is the month of 30 again; a day-paid February is its 28 days; 30 days
// missing of January leave the day worked paid.
TEST_F(CorrectionFixture, TheDaysOfEveryKindOfRowAsTheSheetCountsThem)
{
    struct Step {
        int missing, rest, official;
        int general, paid;
    };
    struct Case {
        const char* name;
        int calendar;
        bool byDay;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        // The rest days left as loaded give way to a whole month missing.
        {"february_whole_month_and_back", 28, false, {{28, -1, -1, 28, 0}, {0, 8, 0, 30, 30}}},
        {"february_day_paid_two_unpaid", 28, true, {{2, -1, -1, 28, 26}}},
        {"january_thirty_missing", 31, false, {{30, 0, 0, 31, 1}}},
    };
    // A "Genel Gün" the clerk set (29 of a month of 30) stays when missing days are typed later.
    {
        SheetStore store(db);
        const SheetRow loaded = *store.person(march, QStringLiteral("P001"));
        const CorrectionContext ctx{correctionMonthDays(31, 30), 8, false, 31, 30, 0, false};
        SheetRow set = loaded;
        set.gun = 29;
        set.ucretsizizin = 0;
        set.eksikgunnedeni.clear();
        ASSERT_EQ(closeCorrection(store, set, loaded, ctx, nullptr), CorrectionOutcome::Saved) << prompts->lastText().toStdString();
        const SheetRow clerks = *store.person(march, QStringLiteral("P001"));
        SheetRow edited = clerks;
        edited.ucretsizizin = 1;
        edited.eksikgunnedeni = QStringLiteral("01");
        ASSERT_EQ(closeCorrection(store, edited, clerks, ctx, nullptr), CorrectionOutcome::Saved) << prompts->lastText().toStdString();
        EXPECT_EQ(store.person(march, QStringLiteral("P001"))->gun, 29);
    }
    for (const Case& c : cases) {
        SheetStore store(db);
        SheetRow loaded = *store.person(march, QStringLiteral("P001"));
        const CorrectionContext ctx{correctionMonthDays(c.calendar, 30), 8, false, c.calendar, 30, 0, c.byDay};
        {   // the row of a whole month as the sheet saved it: a month of 30 paid monthly, a
            // day-paid February's 28 days
            SheetRow built = loaded;
            built.gun = built.toplam_gun = c.byDay ? 28 : 30;
            built.tatil_gun = 8;
            built.ntoplam = built.htoplam = 0;
            built.ucizinli = built.ucretsizizin = 0;
            built.eksikgunnedeni.clear();
            built.normal_gun = built.gun - 8;
            ASSERT_EQ(closeCorrection(store, built, loaded, ctx, nullptr), CorrectionOutcome::Saved) << c.name;
            loaded = *store.person(march, QStringLiteral("P001"));
        }
        for (const Step& s : c.steps) {
            SheetRow edited = loaded;
            edited.ucretsizizin = s.missing;
            edited.eksikgunnedeni = s.missing > 0 ? QStringLiteral("01") : QString();
            if (s.rest >= 0)
                edited.tatil_gun = s.rest;
            if (s.official >= 0)
                edited.ntoplam = s.official;
            ASSERT_EQ(closeCorrection(store, edited, loaded, ctx, nullptr), CorrectionOutcome::Saved)
                << c.name << " " << prompts->lastText().toStdString();
            loaded = *store.person(march, QStringLiteral("P001"));
            EXPECT_EQ(loaded.gun, s.general) << c.name << " missing " << s.missing;
            EXPECT_EQ(loaded.toplam_gun, s.paid) << c.name << " missing " << s.missing;
            EXPECT_EQ(toKurus(loaded.normal_ucret), toKurus(loaded.gucret * s.paid)) << c.name << " missing " << s.missing;
        }
    }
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

// The row written is whole as the grid makes it: overtime hours typed with an amount are what the
// amount pays for (12 hours typed, 150,00 at 10,00 x 1,5 pays for 10); a total the stored row held
// apart from its parts is its parts again once the row is corrected.
TEST_F(CorrectionFixture, TheRowWrittenIsWholeAsTheGridMakesIt)
{
    struct Case {
        const char* name;
        void (*type)(SheetRow&);
        int hours;
        double overtime, total;
    };
    for (const Case& c : {Case{"hours_and_amount",
                               [](SheetRow& r) {
        r.normal_mesai_saat = 1200;
        r.nmucret = 150;
                               },
                               1000, 150, 2550},
                          Case{"a_bonus", [](SheetRow& r) { r.yolparasi = 55; }, 2000, 300, 2700}}) {
        SheetStore store(db);
        const SheetRow loaded = *store.person(march, QStringLiteral("P001"));
        SheetRow edited = loaded;
        c.type(edited);
        ASSERT_EQ(saveCorrection(store, edited, loaded, {30, 8, false}, nullptr), CorrectionOutcome::Saved) << c.name;
        const SheetRow r = *store.person(march, QStringLiteral("P001"));
        EXPECT_EQ(r.normal_mesai_saat, c.hours) << c.name;
        EXPECT_EQ(toKurus(r.nmucret), toKurus(c.overtime)) << c.name;
        EXPECT_EQ(toKurus(r.tmucret), toKurus(c.overtime)) << c.name;
        EXPECT_EQ(toKurus(r.toplam_ucret), toKurus(c.total)) << c.name;
        SheetRow back = r;
        back.normal_mesai_saat = saved.normal_mesai_saat;
        back.nmucret = saved.nmucret;
        back.yolparasi = 0;
        back.tmucret = 0;
        back.toplam_ucret = 0;
        store.updateChanged(back, r, true);
    }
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

namespace velmora::attendance {
namespace {

// One figure set on a saved row, in the grid (typed into its cell) or in the correction window
// (typed into its box): both make the same row of it.
struct SetFigure : ::velmora::test::NamedCase {
    int column;                 // the grid's cell
    double SheetRow::*amount;   // the window's box, a figure
    int SheetRow::*hours;       // or hours,minutes x 100
    const char* typed;          // as the grid's cell takes it
    double value;               // as the window's box stores it
    int calendarDays = 31;      // of the month, counted as 30 (January, or February of 28 days)
};
class OneRowRule : public ::testing::TestWithParam<SetFigure> {};

SheetRow wholeRow()
{
    SheetRow s;
    s.bordro_ay = QStringLiteral("202401");
    s.personel_kodu = QStringLiteral("P001");
    s.aciklama = QStringLiteral("Ali Veli");
    s.gun = 30;
    s.normal_gun = 24;
    s.tatil_gun = 4;
    s.ntoplam = 1;
    s.ucizinli = 1;
    s.toplam_gun = 30;
    s.gucret = 1500;
    s.saatucreti = 200;
    s.normal_ucret = 44400; // 1.500 x 30 less the deduction of 3 hours
    s.ucretten_kesinti_saat = 3;
    s.ucretten_kesinti_tutar = 600;
    s.ncarpan = 1.5;
    s.hcarpan = 2;
    s.normal_mesai_saat = 1030; // 10,30
    s.nmucret = 3150;
    s.tatil_mesai_saat = 200;
    s.hmucret = 800;
    s.tmucret = 3950;
    s.toplam_ucret = 48350;
    return s;
}

// A January 2024 sheet (31 days, counted as 30) showing the saved row of a full month.
SheetGrid januaryGridShowing(const SheetRow& saved)
{
    SheetGrid g;
    g.reset(1);
    g.dailyHours = 7.5;
    g.calendarDays = 31;
    g.monthLength = 30;
    g.setText(0, col::AylikGun, QStringLiteral("31N"));
    g.setText(0, col::Ad, saved.aciklama);
    showSavedRow(g, 0, saved);
    return g;
}

TEST_P(OneRowRule, TheGridAndTheCorrectionMakeTheSameRowOfOneSetFigure)
{
    const SetFigure& f = GetParam();
    const SheetRow base = wholeRow();
    SheetGrid g = januaryGridShowing(base);
    if (f.calendarDays != 31) {
        g.calendarDays = f.calendarDays;
        g.setText(0, col::AylikGun, QString::number(f.calendarDays) + QLatin1Char('N'));
    }
    g.setCurrent(0, f.column);
    g.setText(0, f.column, QString::fromUtf8(f.typed));
    rowRecalculation(g);
    const std::optional<std::vector<SheetRow>> rows = savedRows(g, WorkingPeriod(2024, 1));
    ASSERT_TRUE(rows && rows->size() == 1);
    const SheetRow& byGrid = rows->front();

    SheetRow byWindow = base;
    if (f.amount)
        byWindow.*f.amount = f.value;
    else
        byWindow.*f.hours = int(f.value);
    const CorrectionContext ctx = correctionContext(g, 0);
    ASSERT_TRUE(correctionShown(byWindow, base, ctx).isEmpty());

    const std::pair<const char*, double SheetRow::*> figures[] = {
        {"gucret", &SheetRow::gucret}, {"saatucreti", &SheetRow::saatucreti}, {"normal_ucret", &SheetRow::normal_ucret},
        {"ucretten_kesinti_tutar", &SheetRow::ucretten_kesinti_tutar}, {"nmucret", &SheetRow::nmucret},
        {"hmucret", &SheetRow::hmucret}, {"tmucret", &SheetRow::tmucret}, {"toplam_ucret", &SheetRow::toplam_ucret},
        {"ucretten_kesinti_saat", &SheetRow::ucretten_kesinti_saat}, {"ncarpan", &SheetRow::ncarpan},
        {"hcarpan", &SheetRow::hcarpan}};
    for (const auto& [name, member] : figures)
        EXPECT_EQ(std::llround(byGrid.*member * 10000), std::llround(byWindow.*member * 10000)) << name;
    const std::pair<const char*, int SheetRow::*> counts[] = {
        {"normal_mesai_saat", &SheetRow::normal_mesai_saat}, {"tatil_mesai_saat", &SheetRow::tatil_mesai_saat},
        {"normal_gun", &SheetRow::normal_gun}, {"tatil_gun", &SheetRow::tatil_gun}, {"ucizinli", &SheetRow::ucizinli},
        {"toplam_gun", &SheetRow::toplam_gun}, {"gun", &SheetRow::gun}, {"ucretsizizin", &SheetRow::ucretsizizin}};
    for (const auto& [name, member] : counts)
        EXPECT_EQ(byGrid.*member, byWindow.*member) << name;
    // And the row is whole: its wage of the days is made of its daily wage, its total of its parts.
    EXPECT_EQ(toKurus(byGrid.toplam_ucret), toKurus(byGrid.normal_ucret + byGrid.nmucret + byGrid.hmucret));
    EXPECT_EQ(toKurus(byGrid.normal_ucret), toKurus(byGrid.gucret * byGrid.toplam_gun - byGrid.ucretten_kesinti_tutar));
    // Its deduction is its hours at its hourly wage.
    EXPECT_EQ(toKurus(byGrid.ucretten_kesinti_tutar), toKurus(byGrid.ucretten_kesinti_saat * byGrid.saatucreti));
}

// A row the correction window set ("Genel Gün" 30 with a missing day in a 31-day month, an overtime
// amount of its own) keeps every figure when another cell of it is typed into in the grid.
TEST(OneRowRuleKeeps, WhatTheCorrectionSetWhenAnotherCellIsTyped)
{
    SheetRow base = wholeRow();
    base.ucretsizizin = 1;
    base.eksikgunnedeni = QStringLiteral("01");
    base.normal_gun = 23;
    base.toplam_gun = 29;
    base.normal_ucret = 42900;
    base.nmucret = 3000; // set: 10,30 hours would make 3.150
    base.tmucret = 3800;
    base.toplam_ucret = 46700;
    SheetGrid g = januaryGridShowing(base);
    for (int column : {int(col::Prim), int(col::Yemek)}) {
        g.setCurrent(0, column);
        g.setText(0, column, QStringLiteral("250"));
        rowRecalculation(g);
        g.setCurrent(0, col::Gucret);
        rowRecalculation(g);
    }
    const std::optional<std::vector<SheetRow>> rows = savedRows(g, WorkingPeriod(2024, 1));
    ASSERT_TRUE(rows && rows->size() == 1);
    SheetRow expected = base;
    expected.ikramiye = 250;
    expected.yemekparasi = 250;
    const QVariantMap now = toRow(rows->front(), savedFields()).toMap(), was = toRow(expected, savedFields()).toMap();
    for (auto it = was.cbegin(); it != was.cend(); ++it) {
        if (it.key() != QLatin1String("ucret_kaynagi") && it.key() != QLatin1String("kaynak_gunleri")) {
            EXPECT_EQ(now.value(it.key()), it.value()) << it.key().toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, OneRowRule, ::testing::Values(
    SetFigure{{"daily_wage"}, col::Gucret, &SheetRow::gucret, nullptr, "1600", 1600},
    SetFigure{{"hourly_wage"}, col::SaatUcreti, &SheetRow::saatucreti, nullptr, "250", 250},
    SetFigure{{"wage_of_the_days"}, col::ToplamUcret, &SheetRow::normal_ucret, nullptr, "45000", 45000},
    SetFigure{{"overtime_hours"}, col::NormalMesai, nullptr, &SheetRow::normal_mesai_saat, "12,15", 1215},
    SetFigure{{"overtime_amount"}, col::NormalTutar, &SheetRow::nmucret, nullptr, "3000", 3000},
    SetFigure{{"overtime_multiplier"}, col::NormalCarpan, &SheetRow::ncarpan, nullptr, "2", 2},
    SetFigure{{"holiday_overtime_hours"}, col::TatilMesai, nullptr, &SheetRow::tatil_mesai_saat, "3,45", 345},
    SetFigure{{"holiday_overtime_amount"}, col::TatilTutar, &SheetRow::hmucret, nullptr, "1000", 1000},
    SetFigure{{"deduction_hours"}, col::KesintiSaat, &SheetRow::ucretten_kesinti_saat, nullptr, "5", 5},
    SetFigure{{"paid_leave"}, col::UcretliIzin, nullptr, &SheetRow::ucizinli, "3", 3},
    SetFigure{{"rest_days"}, col::TatilGun, nullptr, &SheetRow::tatil_gun, "5", 5},
    SetFigure{{"bonus"}, col::Prim, &SheetRow::ikramiye, nullptr, "750", 750},
    SetFigure{{"missing_days"}, col::EksikGun, nullptr, &SheetRow::ucretsizizin, "2", 2},
    SetFigure{{"missing_days_february"}, col::EksikGun, nullptr, &SheetRow::ucretsizizin, "2", 2, 28},
    SetFigure{{"wage_of_the_days_february"}, col::ToplamUcret, &SheetRow::normal_ucret, nullptr, "45000", 45000, 28}),
    ::velmora::test::CaseName());

} // namespace
} // namespace velmora::attendance
