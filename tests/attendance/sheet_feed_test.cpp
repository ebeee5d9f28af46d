#include "attendance/sheet_feed.h"
#include "attendance/sheet_recalc.h"
#include "attendance/sheet_sources.h"
#include "attendance/sheet_store.h"
#include "attendance_fixture.h"
#include "test_support.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace velmora::attendance {
namespace {

using test::AttendanceFixture;

leave::LeaveSums person(const char* pkod, double days, double hours, double workdays, double rest)
{
    leave::LeaveSums s;
    s.pkod = QString::fromLatin1(pkod);
    s.days = days;
    s.hours = hours;
    s.workdays = workdays;
    s.rest = rest;
    return s;
}

leave::LeaveSums reason(const char* pkod, const char* text, double days)
{
    leave::LeaveSums s;
    s.pkod = QString::fromLatin1(pkod);
    s.sgkReason = QString::fromUtf8(text);
    s.days = days;
    return s;
}

TEST_F(AttendanceFixture, LeaveDaysBecomeMissingDaysAndComeOffTheRestDays)
{
    addPerson(QStringLiteral("P001"));
    SheetGrid g = buildMonth(2023, 3);
    leave::SheetLeave l;
    l.persons.push_back(person("P001", 4, 0, 3, 1));
    l.reasons.push_back(reason("P001", "21 Diğer Ücretsiz İzin", 4));
    leaveFeed(g, l);
    EXPECT_EQ(g.number(0, col::EksikGun), 4);
    EXPECT_EQ(g.number(0, col::TatilGun), 3);
    // The missing days come off the sheet's month of 30 days, as every reader of the row counts them.
    EXPECT_EQ(g.number(0, col::NormalGun), 23);
    EXPECT_EQ(g.number(0, col::AydakiGun), 30);
    EXPECT_EQ(g.number(0, col::ToplamGun), 26);
    EXPECT_EQ(g.text(0, col::EksikNeden), QStringLiteral("21"));
}

// The card's monthly extra wage and risk pay of a built row follow the leave's missing days, as
// after the same days typed: paid for the 26 days paid of the sheet's month of 30.
TEST_F(AttendanceFixture, TheExtraWageAndRiskPayFollowTheLeavesMissingDays)
{
    addPerson(QStringLiteral("P001"),
              Row{{QStringLiteral("ilavenetucret"), 3000.0}, {QStringLiteral("is_riski"), 600.0}});
    SheetGrid g = buildMonth(2023, 3);
    ASSERT_EQ(g.text(0, col::Ilave), QStringLiteral("3.000,00"));
    leave::SheetLeave l;
    l.persons.push_back(person("P001", 4, 0, 3, 1));
    l.reasons.push_back(reason("P001", "21 Diğer Ücretsiz İzin", 4));
    leaveFeed(g, l);
    EXPECT_EQ(g.number(0, col::ToplamGun), 26);
    EXPECT_EQ(g.text(0, col::Ilave), QStringLiteral("2.600,00"));
    EXPECT_EQ(g.text(0, col::Risk), QStringLiteral("520,00"));
    EXPECT_EQ(g.text(0, col::ToplamUcret), QStringLiteral("26.000,00"));
    EXPECT_EQ(g.text(0, col::HakedisToplami), QStringLiteral("29.120,00"));
}

// A leave over a whole month with a public holiday (January) or religious ones (April): the
// holidays give way to the missing days as the rest days do, so no count goes below zero, nothing
// is paid and the save takes the row.
struct WholeMonthLeave : test::NamedCase { int year, month; };
class LeaveOfAWholeMonth : public AttendanceFixture, public ::testing::WithParamInterface<WholeMonthLeave> {};
TEST_P(LeaveOfAWholeMonth, HolidaysGiveWayAndNothingIsPaid)
{
    const WholeMonthLeave& c = GetParam();
    addPerson(QStringLiteral("P001"));
    SheetGrid g = buildMonth(c.year, c.month);
    const int days = QDate(c.year, c.month, 1).daysInMonth();
    const int holidays = int(g.number(0, col::ResmiTatil) + g.number(0, col::DiniBayram));
    ASSERT_GT(holidays, 0) << c.name;
    // The register counts the holidays among the leave's working days: the cells keep them.
    leave::LeaveSums s = person("P001", days, 0, days - g.number(0, col::TatilGun), g.number(0, col::TatilGun));
    leave::SheetLeave l;
    l.persons.push_back(s);
    l.reasons.push_back(reason("P001", "01 İstirahat", days));
    leaveFeed(g, l);
    for (int column : {col::NormalGun, col::TatilGun, col::ResmiTatil, col::DiniBayram, col::ToplamGun})
        EXPECT_EQ(g.number(0, column), 0) << c.name << " " << columnHead(column, 0).toStdString();
    EXPECT_EQ(g.number(0, col::EksikGun), days) << c.name;
    EXPECT_FALSE(rowHasNegative(g, 0)) << c.name;
    EXPECT_TRUE(savedRows(g, WorkingPeriod(c.year, c.month)).has_value()) << c.name;
}
INSTANTIATE_TEST_SUITE_P(Months, LeaveOfAWholeMonth,
                         ::testing::Values(WholeMonthLeave{{"January"}, 2024, 1}, WholeMonthLeave{{"April"}, 2024, 4}),
                         test::CaseName());

// A reason code no list holds, stored in the register before its box refused such codes, is
// not stored by the sheet unasked: the save's check names the person and the column.
TEST_F(AttendanceFixture, AnUnknownReasonCodeOfALeaveIsRefusedBeforeTheSheetStoresIt)
{
    addPerson(QStringLiteral("P001"));
    SheetGrid g = buildMonth(2023, 3);
    leave::SheetLeave l;
    l.persons.push_back(person("P001", 4, 0, 4, 0));
    l.reasons.push_back(reason("P001", "99", 4));
    leaveFeed(g, l);
    const QString said = firstCellFigureMessage(g);
    EXPECT_TRUE(said.contains(QStringLiteral("\"99\""))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("Eksik Gün"))) << said.toStdString();
    // A code of the list passes.
    g.setText(0, col::EksikNeden, QStringLiteral("21"));
    EXPECT_EQ(firstCellFigureMessage(g), QString());
}

// A row showing the file's row is checked only for what the file can bring that no rule wrote:
// its reason code. A figure typed into such a row makes it an ordinary row, checked in full.
TEST_F(AttendanceFixture, ARowShownAsSavedIsCheckedForItsReasonAndATypedCellInFull)
{
    addPerson(QStringLiteral("P001"));
    SheetGrid g = buildMonth(2023, 3);
    std::optional<std::vector<SheetRow>> rows = savedRows(g, WorkingPeriod(2023, 3));
    ASSERT_TRUE(rows && rows->size() == 1);
    SheetRow saved = rows->front();
    saved.eksikgunnedeni = QStringLiteral("99");
    saved.ucretsizizin = 1;
    showSavedRow(g, 0, saved);
    ASSERT_TRUE(g.showsSaved(0));
    const QString said = firstCellFigureMessage(g);
    EXPECT_TRUE(said.contains(QStringLiteral("\"99\""))) << said.toStdString();
    saved.eksikgunnedeni = QStringLiteral("21");
    showSavedRow(g, 0, saved);
    EXPECT_EQ(firstCellFigureMessage(g), QString());
    g.setText(0, col::Prim, QStringLiteral("12a"));
    EXPECT_FALSE(firstCellFigureMessage(g).isEmpty());
}

struct HoursCase : ::velmora::test::NamedCase {
    double hours;
    int missingDays;
    const char* deductionHours;
    const char* deduction; // at the hourly wage 133,333
};
class LeaveHours : public AttendanceFixture, public ::testing::WithParamInterface<HoursCase> {};

TEST_P(LeaveHours, WholeDaysAndHoursMinutesRemainder)
{
    const HoursCase& c = GetParam();
    addPerson(QStringLiteral("P001"));
    SheetGrid g = buildMonth(2023, 3);
    leave::SheetLeave l;
    l.persons.push_back(person("P001", 0, c.hours, 0, 0));
    leaveFeed(g, l);
    EXPECT_EQ(g.number(0, col::EksikGun), c.missingDays);
    EXPECT_EQ(g.text(0, col::KesintiSaat), QString::fromLatin1(c.deductionHours));
    // The remainder is a deduction whatever column was current.
    EXPECT_EQ(g.text(0, col::KesintiTutar), QString::fromUtf8(c.deduction));
}

INSTANTIATE_TEST_SUITE_P(DailyHours75, LeaveHours, ::testing::Values(
    HoursCase{"twelve_hours_is_a_day_and_four_thirty", 12, 1, "4,30", "600,00"},
    HoursCase{"four_hours_is_no_day", 4, 0, "4,00", "533,33"},
    HoursCase{"ten_hours_is_a_day_and_two_thirty", 10, 1, "2,30", "333,33"},
    HoursCase{"fifteen_hours_is_two_days", 15, 2, "", ""}),
    ::velmora::test::CaseName());

struct ReasonCase : ::velmora::test::NamedCase {
    std::vector<std::pair<const char*, double>> reasons;
    const char* code;
};
class Reason : public ::testing::TestWithParam<ReasonCase> {};

TEST_P(Reason, DistinctCodesOfTheMonth)
{
    std::vector<leave::LeaveSums> rs;
    for (const auto& [text, days] : GetParam().reasons)
        rs.push_back(reason("P001", text, days));
    rs.push_back(reason("P002", "05 Tutukluluk", 3));
    EXPECT_EQ(missingDayReason(rs, QStringLiteral("P001")), QString::fromLatin1(GetParam().code));
}

INSTANTIATE_TEST_SUITE_P(Register, Reason, ::testing::Values(
    ReasonCase{"rising_totals", {{"01 İstirahat", 2}, {"21 Diğer Ücretsiz İzin", 5}}, "12"},
    // Mended: falling totals give "12" too (they gave "01").
    ReasonCase{"falling_totals", {{"01 İstirahat", 5}, {"21 Diğer Ücretsiz İzin", 2}}, "12"},
    ReasonCase{"one_reason_twice", {{"01 İstirahat", 5}, {"01 İstirahat", 2}}, "01"},
    ReasonCase{"no_reason_text", {{"", 5}}, ""}),
    ::velmora::test::CaseName());

TEST_F(AttendanceFixture, BuildFeedsTheRegisterAndMergesSavedValues)
{
    addPerson(QStringLiteral("P001"));
    addPerson(QStringLiteral("P002"));
    RowStore reg(leaveDb, QStringLiteral("gunluk_izin_takip"));
    auto leaveRow = [&](const char* pkod, const char* reasonText, int days) {
        reg.insert(Row{{QStringLiteral("pkod"), QString::fromLatin1(pkod)},
                       {QStringLiteral("izin_cikis_tarihi"), QDate(2023, 3, 6)},
                       {QStringLiteral("ucretten_dusulecek"), true},
                       {QStringLiteral("bordro_ay"), QStringLiteral("Mart")},
                       {QStringLiteral("izin_gun"), days},
                       {QStringLiteral("izin_isgunu"), days},
                       {QStringLiteral("sgk_eksik_gun"), QString::fromUtf8(reasonText)}});
    };
    leaveRow("P001", "01 İstirahat", 5);
    leaveRow("P001", "21 Diğer Ücretsiz İzin", 2);
    // A saved overtime and bonus survive the rebuild.
    SheetRow saved;
    saved.bordro_ay = QStringLiteral("202303");
    saved.personel_kodu = QStringLiteral("P002");
    saved.normal_mesai_saat = 130;
    saved.nmucret = 300; // 1,5 h x 133,333 x 1,5
    saved.ikramiye = 500;
    // Its wage as the build wrote it from the card.
    saved.gucret = 1000;
    saved.saatucreti = 133.333;
    saved.ucret_bruttenmi = QStringLiteral("E");
    saved.ucret_kaynagi = kWageFromCard;
    saved.kart_ucreti = 30000;
    saved.kart_ucret_turu = QStringLiteral("E");
    std::vector<SheetRow> rows{saved};
    SheetStore(db).write(rows);

    MonthSheet sheet(db, leaveDb, test::shippedCalendar(), [](const Row&, const SheetRates&) { return true; });
    SheetGrid g;
    const SheetPeriod p = calendarMonth(2023, 3);
    MonthSheet::applyRates(g, p, test::plainRates());
    ASSERT_TRUE(sheet.build(g, p, {}, RatesOutcome{test::plainRates(), {}}));
    EXPECT_EQ(g.number(0, col::EksikGun), 7);
    EXPECT_EQ(g.text(0, col::EksikNeden), QStringLiteral("12"));
    EXPECT_EQ(g.text(1, col::NormalMesai), QStringLiteral("1,3"));
    EXPECT_EQ(g.text(1, col::Prim), QStringLiteral("500,00"));
    EXPECT_EQ(g.text(1, col::NormalTutar), QStringLiteral("300,00")); // 1,5 h x 133,333 x 1,5
    EXPECT_EQ(g.text(g.totalRow(), col::Prim), QStringLiteral("500,00"));
}

// A deducted leave of 35 days from 11 May takes May's 21 days from May's row and June's 14 from
// June's: no row is left with negative days or wages.
TEST_F(AttendanceFixture, ALeaveLongerThanItsMonthTakesOnlyItsDaysInEachMonth)
{
    addPerson(QStringLiteral("P001"));
    RowStore(leaveDb, QStringLiteral("gunluk_izin_takip"))
        .insert(Row{{QStringLiteral("pkod"), QStringLiteral("P001")},
                    {QStringLiteral("perno"), 1},
                    {QStringLiteral("izin_cikis_tarihi"), QDate(2026, 5, 11)},
                    {QStringLiteral("izin_donus_tarihi"), QDate(2026, 6, 14)},
                    {QStringLiteral("ucretten_dusulecek"), true},
                    {QStringLiteral("bordro_ay"), QStringLiteral("Mayıs")},
                    {QStringLiteral("izin_gun"), 35},
                    {QStringLiteral("izin_isgunu"), 35},
                    {QStringLiteral("sgk_eksik_gun"), QStringLiteral("21 Diğer Ücretsiz İzin")}});
    MonthSheet sheet(db, leaveDb, test::shippedCalendar(), [](const Row&, const SheetRates&) { return true; });
    struct Expect {
        int month, missing;
    };
    for (const Expect& x : {Expect{5, 21}, Expect{6, 14}}) {
        SheetGrid g;
        SheetPeriod p;
        p.month = WorkingPeriod(2026, x.month);
        p.first = p.month.firstDay();
        p.last = p.month.lastDay();
        p.length = p.first.daysInMonth();
        MonthSheet::applyRates(g, p, test::plainRates());
        ASSERT_TRUE(sheet.build(g, p, {}, RatesOutcome{test::plainRates(), {}}));
        EXPECT_EQ(g.number(0, col::EksikGun), x.missing) << x.month;
        EXPECT_EQ(g.number(0, col::ToplamGun), 30 - x.missing) << x.month; // the sheet's month of 30 days
        EXPECT_GE(g.number(0, col::ToplamUcret), 0) << x.month;
        EXPECT_EQ(g.text(0, col::EksikNeden), QStringLiteral("21")) << x.month;
    }
}

TEST_F(AttendanceFixture, LoadingTheSavedSheetKeepsAnUnsavedPersonAsBuilt)
{
    addPerson(QStringLiteral("P001"));
    addPerson(QStringLiteral("P002"));
    SheetGrid g = buildMonth(2023, 3);
    SheetRow saved;
    saved.bordro_ay = QStringLiteral("202303");
    saved.personel_kodu = QStringLiteral("P001");
    saved.gucret = 90;
    saved.normal_gun = 20;
    saved.tatil_gun = 4;
    saved.toplam_gun = 24;
    saved.ucretsizizin = 6;
    saved.eksikgunnedeni = QStringLiteral("15");
    saved.gun = 30;
    saved.ncarpan = 1.5;
    saved.hcarpan = 2;
    const SheetGrid built = g;
    EXPECT_FALSE(loadSaved(g, {}));
    EXPECT_TRUE(loadSaved(g, {saved}));
    EXPECT_EQ(g.text(0, col::Gucret), QStringLiteral("90,0000"));
    EXPECT_EQ(g.number(0, col::EksikGun), 6);
    EXPECT_EQ(g.text(0, col::EksikNeden), QStringLiteral("15"));
    EXPECT_EQ(g.text(1, col::NormalGun), built.text(1, col::NormalGun));
    EXPECT_EQ(g.text(1, col::Gucret), built.text(1, col::Gucret));
}

// A row fed from the hourly sheet and saved, then the sheet built again beside the hourly sheet's
// figures of now and saved with nothing typed: figures changed since (or a row gone) are named once
// with both, the row's days and wages stay as saved and the figures of now are kept, so the next
// save says nothing; a row never fed, or a program without time keeping, says nothing.
struct HourlyNowCase : test::NamedCase {
    const char* fed;   // what P001's row was fed from; empty: never fed
    bool reader;       // time keeping gives the figures of now
    const char* now;   // P001's figures now; null: he has no hourly row
    const char* named; // what the save says after the person; empty: nothing
    const char* kept;  // `saatlik_puantaj` after that save
};

class HourlyFiguresAtTheSave : public AttendanceFixture, public ::testing::WithParamInterface<HourlyNowCase> {
public:
    void TearDown() override
    {
        setHourlyFiguresReader({});
        AttendanceFixture::TearDown();
    }
    // Every column of every row of the month: "P001 gun=30".
    QStringList fileRows()
    {
        QStringList out;
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT * FROM aypuantaj ORDER BY personel_kodu")));
        while (q.next())
            for (int i = 0; i < q.record().count(); ++i)
                out << q.value(QStringLiteral("personel_kodu")).toString() + u' ' + q.record().fieldName(i) + u'='
                        + q.value(i).toString();
        return out;
    }
};

TEST_P(HourlyFiguresAtTheSave, ANewFigureIsNamedOnceAndTheRowKeptAsSaved)
{
    const HourlyNowCase& c = GetParam();
    shell::WorkingYear(db).addMissingMonths(2023);
    addPerson(QStringLiteral("P001"));
    addPerson(QStringLiteral("P002"));
    const WorkingPeriod march(2023, 3);
    MonthSheet sheet(db, leaveDb, test::shippedCalendar(), [](const Row&, const SheetRates&) { return true; });
    const auto build = [&](SheetGrid& g) {
        MonthSheet::applyRates(g, calendarMonth(2023, 3), test::plainRates());
        return sheet.build(g, calendarMonth(2023, 3), {}, RatesOutcome{test::plainRates(), {}});
    };
    SheetGrid g;
    ASSERT_TRUE(build(g));
    const int p001 = g.findRow(QStringLiteral("P001"));
    ASSERT_GE(p001, 0);
    // Fed as "Saatlik Puantaj Veri Al" leaves a row.
    g.build(p001).hourlyFed = g.build(p001).hourlyNow = QString::fromUtf8(c.fed);
    ASSERT_EQ(sheet.save(g, march), SaveOutcome::Saved);
    const QStringList saved = fileRows();
    ASSERT_TRUE(saved.contains(QStringLiteral("P001 saatlik_puantaj=") + QString::fromUtf8(c.fed))) << saved.join(u", ").toStdString();

    if (c.reader)
        setHourlyFiguresReader([&c](const QSqlDatabase&, const WorkingPeriod& month) {
            EXPECT_EQ(month, WorkingPeriod(2023, 3));
            HourlyFigures f;
            if (c.now)
                f.insert(QStringLiteral("P001"), QString::fromUtf8(c.now));
            f.insert(QStringLiteral("P002"), QStringLiteral("P002'nin saatleri"));
            return f;
        });
    SheetGrid again;
    ASSERT_TRUE(build(again));
    QStringList said;
    ASSERT_EQ(sheet.save(again, march, nullptr, nullptr, nullptr, &said), SaveOutcome::Saved);
    const QStringList expected = *c.named ? QStringList{QStringLiteral("P001 ") + again.text(again.findRow(QStringLiteral("P001")), col::Ad)
                                                        + QStringLiteral(": ") + QString::fromUtf8(c.named)}
                                          : QStringList{};
    EXPECT_EQ(said, expected);
    QStringList was = saved, now = fileRows();
    const QString column = QStringLiteral("P001 saatlik_puantaj=");
    EXPECT_TRUE(now.contains(column + QString::fromUtf8(c.kept))) << now.join(u", ").toStdString();
    was.removeIf([&](const QString& l) { return l.startsWith(column); });
    now.removeIf([&](const QString& l) { return l.startsWith(column); });
    EXPECT_EQ(now, was) << "only the hourly figures may be written";

    // Built and saved once more: nothing to name, nothing written.
    const QStringList after = fileRows();
    SheetGrid third;
    ASSERT_TRUE(build(third));
    said.clear();
    ASSERT_EQ(sheet.save(third, march, nullptr, nullptr, nullptr, &said), SaveOutcome::Saved);
    EXPECT_EQ(said, QStringList{});
    EXPECT_EQ(fileRows(), after);
}

INSTANTIATE_TEST_SUITE_P(
    Sheet, HourlyFiguresAtTheSave,
    ::testing::Values(
        HourlyNowCase{{"unchanged"}, "normal 150,00 saat", true, "normal 150,00 saat", "", "normal 150,00 saat"},
        HourlyNowCase{{"changed"}, "normal 150,00 saat", true, "normal 120,00 saat",
                      "saatlik puantaj kayıtta normal 150,00 saat; şimdi normal 120,00 saat", "normal 120,00 saat"},
        HourlyNowCase{{"row_deleted"}, "normal 150,00 saat", true, nullptr,
                      "saatlik puantaj kayıtta normal 150,00 saat; şimdi satırı yok",
                      "satırı yok"},
        HourlyNowCase{{"never_fed"}, "", true, "normal 120,00 saat", "", ""},
        HourlyNowCase{{"without_time_keeping"}, "normal 150,00 saat", false, "normal 120,00 saat", "", "normal 150,00 saat"}),
    [](const auto& info) { return std::string(info.param.name); });

// The hourly sheet changed (by another copy) while this sheet is open on a row fed from it: this
// sheet's save names the change with the figures then and now, and keeps the figures of now.
TEST_F(AttendanceFixture, AnHourlyChangeMadeWhileTheSheetIsOpenIsNamedAtItsSave)
{
    shell::WorkingYear(db).addMissingMonths(2023);
    addPerson(QStringLiteral("P001"));
    const WorkingPeriod march(2023, 3);
    QString hourlyNow = QStringLiteral("normal 165,00 saat, tutar 20.700,00");
    setHourlyFiguresReader([&hourlyNow](const QSqlDatabase&, const WorkingPeriod&) {
        return HourlyFigures{{QStringLiteral("P001"), hourlyNow}};
    });
    struct ReaderGone {
        ~ReaderGone() { setHourlyFiguresReader({}); }
    } gone;
    MonthSheet sheet(db, leaveDb, test::shippedCalendar(), [](const Row&, const SheetRates&) { return true; });
    const auto build = [&](SheetGrid& g) {
        MonthSheet::applyRates(g, calendarMonth(2023, 3), test::plainRates());
        return sheet.build(g, calendarMonth(2023, 3), {}, RatesOutcome{test::plainRates(), {}});
    };
    SheetGrid g;
    ASSERT_TRUE(build(g));
    g.build(0).hourlyFed = g.build(0).hourlyNow = hourlyNow; // fed as "Saatlik Puantaj Veri Al" leaves it
    ASSERT_EQ(sheet.save(g, march), SaveOutcome::Saved);

    SheetGrid open;
    ASSERT_TRUE(build(open));
    const QString then = hourlyNow;
    hourlyNow = QStringLiteral("normal 166,30 saat, tutar 20.880,00"); // another copy's save of the hourly sheet
    QStringList said;
    ASSERT_EQ(sheet.save(open, march, nullptr, nullptr, nullptr, &said), SaveOutcome::Saved);
    EXPECT_EQ(said, QStringList{QStringLiteral("P001 ") + open.text(0, col::Ad) + QStringLiteral(": saatlik puantaj kayıtta ") + then
                                + QStringLiteral("; şimdi ") + hourlyNow});
    EXPECT_EQ(SheetStore(db).person(march, QStringLiteral("P001"))->saatlik_puantaj, hourlyNow);
}

// A leave taken in by "Eksik Gün Verilerini Al" while the sheet is open: the save records the days
// the feed left as the sources' days, so that the sheet built again and saved says nothing and
// writes nothing, and a missing day typed over the fed leave is no change of the sources.
TEST_F(AttendanceFixture, TheSourcesDaysAreRecordedAsTheLeaveFeedLeftThemAndNamedOnlyWhenTheyChange)
{
    shell::WorkingYear(db).addMissingMonths(2023);
    addPerson(QStringLiteral("P001"));
    addPerson(QStringLiteral("P002"));
    const WorkingPeriod march(2023, 3);
    MonthSheet sheet(db, leaveDb, test::shippedCalendar(), [](const Row&, const SheetRates&) { return true; });
    const auto build = [&](SheetGrid& g) {
        MonthSheet::applyRates(g, calendarMonth(2023, 3), test::plainRates());
        return sheet.build(g, calendarMonth(2023, 3), {}, RatesOutcome{test::plainRates(), {}});
    };
    const auto fileRows = [&] {
        QStringList out;
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT * FROM aypuantaj ORDER BY personel_kodu")));
        while (q.next())
            for (int i = 0; i < q.record().count(); ++i)
                out << q.value(QStringLiteral("personel_kodu")).toString() + u' ' + q.record().fieldName(i) + u'='
                        + q.value(i).toString();
        return out;
    };
    SheetGrid g;
    ASSERT_TRUE(build(g));
    ASSERT_EQ(sheet.save(g, march), SaveOutcome::Saved);

    RowStore(leaveDb, QStringLiteral("gunluk_izin_takip"))
        .insert(Row{{QStringLiteral("pkod"), QStringLiteral("P001")},
                    {QStringLiteral("perno"), 1},
                    {QStringLiteral("izin_cikis_tarihi"), QDate(2023, 3, 15)},
                    {QStringLiteral("ucretten_dusulecek"), true},
                    {QStringLiteral("bordro_ay"), QStringLiteral("Mart")},
                    {QStringLiteral("izin_gun"), 2},
                    {QStringLiteral("izin_isgunu"), 2},
                    {QStringLiteral("sgk_eksik_gun"), QStringLiteral("21 Diğer Ücretsiz İzin")}});
    sheet.feedLeave(g, march);
    const int p001 = g.findRow(QStringLiteral("P001"));
    ASSERT_EQ(g.number(p001, col::EksikGun), 2);
    const QString fed = sourceDaysText(g, p001);
    QStringList said;
    ASSERT_EQ(sheet.save(g, march, nullptr, nullptr, nullptr, &said), SaveOutcome::Saved);
    EXPECT_EQ(said, QStringList{});
    EXPECT_EQ(SheetStore(db).person(march, QStringLiteral("P001"))->kaynak_gunleri, fed);

    const QStringList saved = fileRows();
    SheetGrid again;
    ASSERT_TRUE(build(again));
    ASSERT_EQ(sheet.save(again, march, nullptr, nullptr, nullptr, &said), SaveOutcome::Saved);
    EXPECT_EQ(said, QStringList{});
    EXPECT_EQ(fileRows(), saved);

    // One missing day more typed over the fed leave.
    again.setCurrent(again.findRow(QStringLiteral("P001")), col::EksikGun);
    again.setText(again.currentRow(), col::EksikGun, QStringLiteral("3"));
    rowRecalculation(again);
    ASSERT_EQ(sheet.save(again, march, nullptr, nullptr, nullptr, &said), SaveOutcome::Saved);
    EXPECT_EQ(said, QStringList{});
    EXPECT_EQ(SheetStore(db).person(march, QStringLiteral("P001"))->ucretsizizin, 3);
    EXPECT_EQ(SheetStore(db).person(march, QStringLiteral("P001"))->kaynak_gunleri, fed);
}

} // namespace
} // namespace velmora::attendance
