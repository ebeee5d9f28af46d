// A saved sheet opened again and saved with nothing typed writes nothing: however a row was set
// (built, typed into the grid, corrected in the correction window by SAKLA or KAPAT, halved), in
// months of 29, 30 and 31 days, the file holds every column of every row as it was saved. So does
// the correction window opened and closed with nothing typed. Then the run pays each row's wage of
// the days as the file holds it.
#include "attendance/TaylikpunajF.h"
#include "attendance/TpuantajmanF.h"
#include "attendance/sheet_grid.h"
#include "attendance/sheet_sources.h"
#include "attendance/sheet_store.h"
#include "common/connections.h"
#include "common/prompter.h"
#include "common/number_text.h"
#include "common/rounding.h"
#include "leave/leave_register.h"
#include "personnel/pers_schema.h"
#include "timekeeping/hourly_sheet.h"
#include "timekeeping/hourly_store.h"
#include "timekeeping/saatpuantaj_schema.h"
#include "timekeeping/sheet_feeds.h"
#include "shell/hooks.h"
#include "shell/login.h"
#include "shell/windows.h"

#include "assembled_program.h"
#include "company_with_data.h"
#include "grid_clicks.h"
#include "monthly_sheet.h"
#include "second_process.h"
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>
#include <iostream>
#include <string_view>

namespace velmora::test {
namespace {

namespace col = attendance::col;

class SheetSteps;

// A way the clerk sets a row of the month's sheet before "Sakla".
struct RowWay {
    const char* name;
    std::function<void(SheetSteps&, attendance::TaylikpunajF*)> set;
};

// The bonus the other copy of the program saves.
constexpr const char* kOtherCopysBonus = "777";

// The company with data, its working month `m` of 2024, and the steps a clerk takes in the sheet.
class SheetSteps : public ProgramWalk {
public:
    void start(int m) { start(2024, m); }
    // The company with data in `year` (January of it saved and computed), its working month `m`.
    void start(int year, int m)
    {
        startWalk({QStringLiteral("A")});
        logInto(QStringLiteral("A"), year);
        fillCompanyWithData(*prompts, year);
        if (HasFatalFailure())
            return;
        month = WorkingPeriod(year, m);
        shell::Login::changeMonth(month);
    }
    // The month's sheet from its menu item, made active as the clerk's click makes it.
    attendance::TaylikpunajF* openSheet() { return openMonthlySheet(*prompts); }
    static QSqlDatabase db() { return connections().db(Conn::Company); }
    // Every column of every row of the month, by person: "P001 gun=30", one text per column.
    QStringList fileRows() const
    {
        QStringList out;
        QSqlQuery q(db());
        q.prepare(QStringLiteral("SELECT * FROM aypuantaj WHERE bordro_ay = ? ORDER BY personel_kodu"));
        q.addBindValue(month.text());
        EXPECT_TRUE(q.exec());
        while (q.next()) {
            const QSqlRecord r = q.record();
            const QString who = r.value(QStringLiteral("personel_kodu")).toString();
            for (int i = 0; i < r.count(); ++i)
                out << who + QLatin1Char(' ') + r.fieldName(i) + QLatin1Char('=') + r.value(i).toString();
        }
        return out;
    }
    static std::string differences(const QStringList& was, const QStringList& now)
    {
        QStringList d;
        for (const QString& l : was)
            if (!now.contains(l))
                d << QStringLiteral("was ") + l;
        for (const QString& l : now)
            if (!was.contains(l))
                d << QStringLiteral("now ") + l;
        return d.join(u", "_qs).toStdString();
    }
    void answerAll(Answer a)
    {
        prompts->clear();
        for (int k = 0; k < 12; ++k)
            prompts->queueAnswer(a);
    }
    QString told() { return prompts->texts().join(u" / "_qs); }
    static void typeInto(attendance::TaylikpunajF* sheet, const char* pkod, int column, const char* keys)
    {
        typeIntoSheetRow(sheet, pkod, column, keys);
    }
    static void popup(attendance::TaylikpunajF* sheet, const char* pkod, const char* item)
    {
        const int row = sheet->grid().findRow(QString::fromLatin1(pkod));
        ASSERT_GE(row, 0);
        ASSERT_TRUE(popupItemOnCell(sheet->view(), row, col::Prim, QString::fromUtf8(item)));
    }
    // The correction window of the person's row, opened by a double click.
    attendance::TpuantajmanF* correction(attendance::TaylikpunajF* sheet, const char* pkod)
    {
        const int row = sheet->grid().findRow(QString::fromLatin1(pkod));
        EXPECT_GE(row, 0);
        if (row < 0)
            return nullptr;
        answerAll(Answer::Yes);
        doubleClickCell(sheet->view(), row, col::Prim);
        attendance::TpuantajmanF* w = sheet->correctionWindow();
        EXPECT_TRUE(w && w->isVisible());
        return w && w->isVisible() ? w : nullptr;
    }
    static void typeIntoBox(QWidget* window, const char* field, const char* keys)
    {
        typeIntoCorrectionBox(window, field, keys);
        QTest::keyClick(window->findChild<QLineEdit*>(QString::fromLatin1(field)), Qt::Key_Tab);
    }
    // Typed into the correction window box by box, then SAKLA and KAPAT, or KAPAT alone.
    void correct(attendance::TaylikpunajF* sheet, const char* pkod, std::vector<std::pair<const char*, const char*>> typed,
                 bool saved)
    {
        attendance::TpuantajmanF* w = correction(sheet, pkod);
        ASSERT_TRUE(w);
        for (const auto& [field, keys] : typed)
            typeIntoBox(w, field, keys);
        answerAll(Answer::Yes);
        if (saved)
            pressNamedButton(w, "sakla");
        pressNamedButton(w, "JvXPButton1");
    }
    void save(attendance::TaylikpunajF* sheet)
    {
        answerAll(Answer::Yes);
        pressNamedButton(sheet, "sakla");
        EXPECT_TRUE(told().contains(QString(attendance::kMsgSheetSaved))) << told().toStdString();
    }

    // The program taken apart and started again on the same data root, logged into the company
    // for the month's year, on the month: nothing of the run before is left but the files.
    void restart() { restartOn(QStringLiteral("A"), month); }
    // The company left for the login panel and logged into again, on the month.
    void logInAgain()
    {
        answerAll(Answer::Yes);
        ASSERT_TRUE(shell::Login::leaveCompany()) << told().toStdString();
        logInto(QStringLiteral("A"), month.year());
        ASSERT_TRUE(shell::Login::changeMonth(month));
    }
    // Another copy of the program, started on the same data root, opens the month's sheet, types
    // `pkod`'s bonus and saves; what it was told, one text per message (its questions left out).
    QStringList otherCopySavesBonus(const char* pkod)
    {
        QProcessEnvironment env;
        env.insert(QStringLiteral("VELMORA_CHILD_HOME"), home.path());
        env.insert(QStringLiteral("VELMORA_CHILD_YEAR"), QString::number(month.year()));
        env.insert(QStringLiteral("VELMORA_CHILD_MONTH"), QString::number(month.month()));
        env.insert(QStringLiteral("VELMORA_CHILD_PERSON"), QString::fromLatin1(pkod));
        env.insert(QStringLiteral("VELMORA_CHILD_FIGURE"), QString::fromLatin1(kOtherCopysBonus));
        SecondProcess other("SheetReopenedChild.SavesABonus", env);
        EXPECT_TRUE(other.finishedWell(120000)) << other.output().toStdString();
        QStringList said;
        for (const QByteArray& line : other.output().split('\n'))
            if (line.startsWith("VELMORA_CHILD said "))
                said << QString::fromUtf8(line.mid(19));
        EXPECT_TRUE(other.output().contains("VELMORA_CHILD done")) << other.output().toStdString();
        return said;
    }

    // The month's hourly sheet: P001 (at `p001Hours`) and P003 at 7,30 on the weekdays, saved; or
    // none at all.
    void hourlySheet(bool held, const char* p001Hours = "7,30")
    {
        timekeeping::HourlyStore store(db());
        store.removeMonth(month);
        if (!held)
            return;
        const int days = month.firstDay().daysInMonth();
        const timekeeping::HourlyHours hours{days, 7.5, 225};
        timekeeping::HourlySheet sheet(month);
        sheet.build(store.persons(month, {}, {}, hours));
        for (const char* code : {"P001", "P003"}) {
            const int row = sheet.personRow(QString::fromLatin1(code));
            ASSERT_GE(row, 0) << code;
            for (int d = 1; d <= days; ++d)
                if (month.firstDay().addDays(d - 1).dayOfWeek() < 6)
                    sheet.setText(row, sheet.dayColumn(d), QString::fromLatin1(code == std::string_view("P001") ? p001Hours : "7,30"));
        }
        sheet.recalcAll();
        store.save(sheet.rowsToSave(hours.monthDays, hours.dailyHours));
    }
    WorkingPeriod month;
};

class SheetReopened : public SheetSteps, public ::testing::WithParamInterface<std::tuple<RowWay, int /* month */>> {
public:
    void SetUp() override { start(std::get<1>(GetParam())); }
};

TEST_P(SheetReopened, SavedWithNothingTypedWritesNothing)
{
    const RowWay& way = std::get<0>(GetParam());
    attendance::TaylikpunajF* sheet = openSheet();
    ASSERT_TRUE(sheet);
    save(sheet);
    way.set(*this, sheet);
    ASSERT_FALSE(HasFatalFailure());
    save(sheet);
    const QStringList set = fileRows();
    ASSERT_FALSE(set.isEmpty());
    sheet->hide();

    // Opened again, and saved with nothing typed.
    sheet = openSheet();
    ASSERT_TRUE(sheet);
    save(sheet);
    EXPECT_EQ(differences(set, fileRows()), std::string()) << "opened again and saved; told: " << told().toStdString();

    // The correction window of every row opened and closed with nothing typed.
    const QStringList before = fileRows();
    for (const char* pkod : {"P001", "P002", "P003"}) {
        attendance::TpuantajmanF* w = correction(sheet, pkod);
        ASSERT_TRUE(w);
        answerAll(Answer::Yes);
        pressNamedButton(w, "JvXPButton1");
        EXPECT_EQ(differences(before, fileRows()), std::string()) << pkod << "'s correction closed; told: " << told().toStdString();
    }
    save(sheet);
    EXPECT_EQ(differences(before, fileRows()), std::string()) << "saved after the corrections; told: " << told().toStdString();

    // The saved sheet loaded again by its source, and saved.
    ASSERT_TRUE(chooseSheetSource(sheet, "Kayıtlı Puantajı Yükle"));
    answerAll(Answer::Yes);
    pressNamedButton(sheet, "verialButton");
    save(sheet);
    EXPECT_EQ(differences(before, fileRows()), std::string()) << "loaded and saved; told: " << told().toStdString();
}

// Missing days typed in the grid and in the correction window come off the sheet's month of 30
// days alike, in months of 29, 30 and 31 days; the run pays the days and the wage the file holds.
class MissingDaysOneRule : public SheetSteps, public ::testing::WithParamInterface<int /* month */> {
public:
    void SetUp() override { start(GetParam()); }
};

TEST_P(MissingDaysOneRule, TheGridAndTheCorrectionCountThemAlikeAndTheRunPaysThem)
{
    attendance::TaylikpunajF* sheet = openSheet();
    ASSERT_TRUE(sheet);
    save(sheet);
    typeInto(sheet, "P001", col::EksikGun, "2");
    correct(sheet, "P002", {{"ucretsizizin", "2"}, {"eksikgunnedeni", "01"}}, false);
    ASSERT_FALSE(HasFatalFailure());
    save(sheet);
    struct Want {
        const char* pkod;
        double wageOfTheDays;
    };
    for (const Want& w : {Want{"P001", 42000}, Want{"P002", 28000}}) {
        const auto r = RowStore(db(), attendance::kTable)
                           .first(Where(QStringLiteral("bordro_ay"), month.text()).and_(QStringLiteral("personel_kodu"), QString::fromLatin1(w.pkod)));
        ASSERT_TRUE(r.has_value()) << w.pkod;
        EXPECT_EQ(r->integer(QStringLiteral("gun")), 30) << w.pkod;
        EXPECT_EQ(r->integer(QStringLiteral("toplam_gun")), 28) << w.pkod;
        EXPECT_EQ(toKurus(r->number(QStringLiteral("normal_ucret"))), toKurus(w.wageOfTheDays)) << w.pkod;
    }
    ASSERT_EQ(shell::Hooks::run(shell::hook::PayrollRun), 1);
    QWidget* payroll = shell::WindowRegistry::existing(QStringLiteral("BordroFor"));
    ASSERT_NE(payroll, nullptr);
    answerAll(Answer::Yes);
    pressNamedButton(payroll, "yukle");
    ASSERT_TRUE(told().contains(QStringLiteral("tamamlandı"))) << told().toStdString();
    for (const char* pkod : {"P001", "P002"}) {
        const auto paid = RowStore(db(), QStringLiteral("bordro"))
                              .first(Where(QStringLiteral("bordro_ay"), month.text()).and_(QStringLiteral("personel_kodu"), QString::fromLatin1(pkod)));
        ASSERT_TRUE(paid.has_value()) << pkod;
        EXPECT_EQ(std::llround(paid->number(QStringLiteral("calis_gun"))), 28) << pkod;
    }
    const auto ali = RowStore(db(), QStringLiteral("bordro"))
                         .first(Where(QStringLiteral("bordro_ay"), month.text()).and_(QStringLiteral("personel_kodu"), QStringLiteral("P001")));
    EXPECT_EQ(toKurus(ali->number(QStringLiteral("brut_hakedis"))), toKurus(42000));
}

INSTANTIATE_TEST_SUITE_P(Months, MissingDaysOneRule, ::testing::Values(1, 2, 4));

const RowWay kRowWays[] = {
    {"built", [](SheetSteps&, attendance::TaylikpunajF*) {}},
    {"grid_daily_wage", [](SheetSteps&, attendance::TaylikpunajF* s) { SheetSteps::typeInto(s, "P001", col::Gucret, "1600"); }},
    {"grid_wage_of_the_days",
     [](SheetSteps&, attendance::TaylikpunajF* s) { SheetSteps::typeInto(s, "P001", col::ToplamUcret, "44000"); }},
    {"grid_overtime_hours",
     [](SheetSteps&, attendance::TaylikpunajF* s) { SheetSteps::typeInto(s, "P001", col::NormalMesai, "7,20"); }},
    {"grid_paid_leave", [](SheetSteps&, attendance::TaylikpunajF* s) { SheetSteps::typeInto(s, "P002", col::UcretliIzin, "3"); }},
    {"grid_missing_days", [](SheetSteps&, attendance::TaylikpunajF* s) { SheetSteps::typeInto(s, "P003", col::EksikGun, "2"); }},
    {"half_wage", [](SheetSteps&, attendance::TaylikpunajF* s) { SheetSteps::popup(s, "P001", "%50 Ücret Ayarla"); }},
    {"correction_wage_of_the_days",
     [](SheetSteps& t, attendance::TaylikpunajF* s) { t.correct(s, "P001", {{"normal_ucret", "44000"}}, false); }},
    {"correction_daily_wage", [](SheetSteps& t, attendance::TaylikpunajF* s) { t.correct(s, "P001", {{"gucret", "1700"}}, true); }},
    {"correction_overtime_amount",
     [](SheetSteps& t, attendance::TaylikpunajF* s) { t.correct(s, "P001", {{"nmucret", "3000"}}, true); }},
    {"correction_days", [](SheetSteps& t, attendance::TaylikpunajF* s) {
         t.correct(s, "P002", {{"tatil_gun", "4"}, {"ucretsizizin", "2"}, {"eksikgunnedeni", "01"}}, true);
     }},
    {"correction_missing_day_closed", [](SheetSteps& t, attendance::TaylikpunajF* s) {
         t.correct(s, "P003", {{"ucretsizizin", "1"}, {"eksikgunnedeni", "01"}}, false);
     }},
};

// A deducted leave entered after the month was saved: the sheet opened again keeps the saved days,
// and its save names the person with the days then, now and kept, once.
class SheetSourcesChanged : public SheetSteps {
public:
    void SetUp() override { start(1); }
};

TEST_F(SheetSourcesChanged, DaysKeptAsSavedAreNamedOnceBesideTheSourcesNewDays)
{
    attendance::TaylikpunajF* sheet = openSheet();
    ASSERT_TRUE(sheet);
    save(sheet);
    const QStringList set = fileRows();
    sheet->hide();

    leave::LeaveEntry leave;
    leave.perno = 2;
    leave.processed = QDate(2024, 1, 12);
    leave.first = QDate(2024, 1, 15);
    leave.last = QDate(2024, 1, 16);
    leave.returnDay = QDate(2024, 1, 17);
    leave.workdays = 2;
    leave.reason = QStringLiteral("Ücretsiz İzin");
    leave.sgkReason = QStringLiteral("21 Diğer Ücretsiz İzin");
    leave.deducted = true;
    leave.payrollMonth = QStringLiteral("Ocak");
    answerAll(Answer::Yes);
    ASSERT_GT(leave::LeaveRegister(connections().db(Conn::Leave)).save(leave, RowStore(db(), pers::table).first(Where(QStringLiteral("perno"), 2))), 0)
        << told().toStdString();

    sheet = openSheet();
    ASSERT_TRUE(sheet);
    save(sheet);
    const QString said = told();
    EXPECT_TRUE(said.contains(QStringLiteral("P002")) && said.contains(QStringLiteral("şimdi Normal Gün")) && said.contains(QStringLiteral("Eksik Gün 2")))
        << said.toStdString();
    EXPECT_FALSE(said.section(QStringLiteral("kurulan günleri"), 1).contains(QStringLiteral("P001"))) << said.toStdString();
    // Only the sources' days written beside the kept row.
    const std::string moved = differences(set, fileRows());
    EXPECT_NE(moved.find("P002 kaynak_gunleri"), std::string::npos) << moved;
    EXPECT_EQ(moved.find("P002 normal_gun"), std::string::npos) << moved;
    EXPECT_EQ(moved.find("P001"), std::string::npos) << moved;
    sheet->hide();

    const QStringList after = fileRows();
    sheet = openSheet();
    ASSERT_TRUE(sheet);
    save(sheet);
    EXPECT_FALSE(told().contains(QStringLiteral("kurulan günleri"))) << told().toStdString();
    EXPECT_EQ(differences(after, fileRows()), std::string());
}

// The hourly sheet changed after the month's sheet took P001's and P003's hours from it and was
// saved: P001's hours lowered, or his hourly row deleted (or nothing changed). Opened again (in
// the same run, after the program was started again, or by another copy of the program) and saved
// with nothing typed, the save names P001 once with the figures his row was fed from and those of
// now, keeps his days and wages as saved and stores the figures of now, so the next save says
// nothing; unchanged, it says nothing and writes nothing.
enum class HourlyTurn { Kept, Lowered, Deleted };
enum class HourlyReopening { InProgram, Restarted, OtherCopy };
struct HourlyCase {
    const char* name;
    HourlyTurn turn;
    HourlyReopening reopening;
};

class SheetHourlyChanged : public SheetSteps, public ::testing::WithParamInterface<HourlyCase> {
public:
    void SetUp() override { start(1); }
    // P001's hourly-sheet figures as the month's sheet keeps them now.
    QString p001HourlyNow()
    {
        for (const Row& r : timekeeping::HourlyStore(db()).saved(month))
            if (r.text(QStringLiteral("personel_kodu")) == QLatin1String("P001"))
                return timekeeping::hourlyFedText(r);
        return attendance::kHourlyRowGone;
    }
    static QString p001Stored(const QStringList& rows)
    {
        for (const QString& l : rows)
            if (l.startsWith(QStringLiteral("P001 saatlik_puantaj=")))
                return l.section(QLatin1Char('='), 1);
        return {};
    }
};

TEST_P(SheetHourlyChanged, NamedOnceAtTheSaveWithTheFiguresThenAndNow)
{
    const HourlyCase& c = GetParam();
    hourlySheet(true);
    ASSERT_FALSE(HasFatalFailure());
    attendance::TaylikpunajF* sheet = openSheet();
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(chooseSheetSource(sheet, "Saatlik"));
    answerAll(Answer::Yes);
    pressNamedButton(sheet, "verialButton");
    save(sheet);
    const QStringList set = fileRows();
    const QString fed = p001Stored(set);
    ASSERT_EQ(fed, p001HourlyNow()) << "the row keeps what it was fed from";
    sheet->hide();

    if (c.turn == HourlyTurn::Lowered)
        hourlySheet(true, "6,00");
    else if (c.turn == HourlyTurn::Deleted)
        RowStore(db(), timekeeping::kHourlyTable)
            .removeWhere(Where(QStringLiteral("bordro_ay"), month.text()).and_(QStringLiteral("personel_kodu"), QStringLiteral("P001")));
    ASSERT_FALSE(HasFatalFailure());
    const QString now = p001HourlyNow();
    ASSERT_EQ(now == fed, c.turn == HourlyTurn::Kept) << now.toStdString();
    const QString line = QStringLiteral(": saatlik puantaj kayıtta ") + fed + QStringLiteral("; şimdi ") + now;

    QString said;
    if (c.reopening == HourlyReopening::OtherCopy) {
        // Its save names P001 as this copy's would; the bonus of P002 is its own change.
        said = otherCopySavesBonus("P002").join(u" / "_qs);
    } else {
        if (c.reopening == HourlyReopening::Restarted)
            restart();
        ASSERT_FALSE(HasFatalFailure());
        sheet = openSheet();
        ASSERT_TRUE(sheet);
        save(sheet);
        said = told();
    }
    QStringList expectedMoves;
    if (c.turn == HourlyTurn::Kept) {
        EXPECT_FALSE(said.contains(QStringLiteral("saatlik puantaj kayıtta"))) << said.toStdString();
    } else {
        EXPECT_EQ(said.count(line), 1) << said.toStdString();
        EXPECT_EQ(said.count(QStringLiteral("saatlik puantaj kayıtta")), 1) << "P003's hours did not change: " << said.toStdString();
        EXPECT_TRUE(said.contains(QRegularExpression(QStringLiteral("P001 [^:/]+") + QRegularExpression::escape(line)))) << said.toStdString();
        expectedMoves << QStringLiteral("was P001 saatlik_puantaj=") + fed << QStringLiteral("now P001 saatlik_puantaj=") + now;
    }
    if (c.reopening == HourlyReopening::OtherCopy)
        expectedMoves << QStringLiteral("was P002 ikramiye=0") << QStringLiteral("now P002 ikramiye=") + QString::fromLatin1(kOtherCopysBonus);
    if (c.reopening == HourlyReopening::OtherCopy && c.turn == HourlyTurn::Kept) {
        EXPECT_EQ(said.toStdString(), attendance::kMsgSheetSaved.toStdString());
    }
    if (c.reopening == HourlyReopening::Restarted && c.turn == HourlyTurn::Kept) {
        QStringList told;
        for (const auto& r : prompts->records())
            if (!r.kind.startsWith(QLatin1String("yesNo")))
                told << r.text;
        EXPECT_EQ(told.join(u" / "_qs).toStdString(), attendance::kMsgSheetSaved.toStdString());
    }
    // The days and wages stay as saved: only the figures of now are written beside them.
    const QStringList moved = [&] {
        QStringList m;
        const QStringList nowRows = fileRows();
        for (const QString& l : set)
            if (!nowRows.contains(l))
                m << QStringLiteral("was ") + l;
        for (const QString& l : nowRows)
            if (!set.contains(l))
                m << QStringLiteral("now ") + l;
        return m;
    }();
    QStringList sortedMoves = moved, sortedExpected = expectedMoves;
    sortedMoves.sort();
    sortedExpected.sort();
    EXPECT_EQ(sortedMoves.join(u", "_qs).toStdString(), sortedExpected.join(u", "_qs).toStdString()) << said.toStdString();

    // Opened again and saved: nothing more to say, nothing written.
    if (sheet)
        sheet->hide();
    const QStringList after = fileRows();
    sheet = openSheet();
    ASSERT_TRUE(sheet);
    save(sheet);
    EXPECT_FALSE(told().contains(QStringLiteral("saatlik puantaj kayıtta"))) << told().toStdString();
    EXPECT_EQ(differences(after, fileRows()), std::string());
}

INSTANTIATE_TEST_SUITE_P(
    Walk, SheetHourlyChanged,
    ::testing::Values(HourlyCase{"kept", HourlyTurn::Kept, HourlyReopening::InProgram},
                      HourlyCase{"lowered", HourlyTurn::Lowered, HourlyReopening::InProgram},
                      HourlyCase{"deleted", HourlyTurn::Deleted, HourlyReopening::InProgram},
                      HourlyCase{"kept_restarted", HourlyTurn::Kept, HourlyReopening::Restarted},
                      HourlyCase{"lowered_restarted", HourlyTurn::Lowered, HourlyReopening::Restarted},
                      HourlyCase{"deleted_restarted", HourlyTurn::Deleted, HourlyReopening::Restarted},
                      HourlyCase{"kept_other_copy", HourlyTurn::Kept, HourlyReopening::OtherCopy},
                      HourlyCase{"lowered_other_copy", HourlyTurn::Lowered, HourlyReopening::OtherCopy}),
    [](const ::testing::TestParamInfo<HourlyCase>& info) { return std::string(info.param.name); });

// The hourly sheet changed while the month's sheet, fed from it and saved, stays open (as another
// copy of the program changes it): the open sheet's "Sakla" names P001 with the figures then and
// now. Changed once more and the sheet not saved again: the run asks about P001 before it computes,
// as it asks about a changed card; No computes nothing, Yes computes and asks no more.
class HourlyChangedWhileOpen : public SheetHourlyChanged {};

TEST_F(HourlyChangedWhileOpen, TheOpenSheetsSaveNamesItAndTheRunAsks)
{
    hourlySheet(true);
    ASSERT_FALSE(HasFatalFailure());
    attendance::TaylikpunajF* sheet = openSheet();
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(chooseSheetSource(sheet, "Saatlik"));
    answerAll(Answer::Yes);
    pressNamedButton(sheet, "verialButton");
    save(sheet);
    const QString fed = p001Stored(fileRows());
    ASSERT_FALSE(fed.isEmpty());

    hourlySheet(true, "6,00");
    ASSERT_FALSE(HasFatalFailure());
    const QString now = p001HourlyNow();
    ASSERT_NE(now, fed);
    save(sheet);
    EXPECT_EQ(told().count(QStringLiteral(": saatlik puantaj kayıtta ") + fed + QStringLiteral("; şimdi ") + now), 1)
        << told().toStdString();
    EXPECT_EQ(p001Stored(fileRows()), now);
    sheet->hide();

    hourlySheet(true, "5,00");
    ASSERT_FALSE(HasFatalFailure());
    const QString later = p001HourlyNow();
    ASSERT_EQ(shell::Hooks::run(shell::hook::PayrollRun), 1);
    QWidget* payroll = shell::WindowRegistry::existing(QStringLiteral("BordroFor"));
    ASSERT_NE(payroll, nullptr);
    const QString line = QStringLiteral("saatlik puantaj kayıtta ") + now + QStringLiteral("; şimdi ") + later;
    prompts->clear();
    prompts->queueAnswer(Answer::Yes); // "yapılacaktır"
    for (int k = 0; k < 11; ++k)
        prompts->queueAnswer(Answer::No);
    pressNamedButton(payroll, "yukle");
    EXPECT_TRUE(told().contains(line)) << told().toStdString();
    EXPECT_FALSE(told().contains(QStringLiteral("tamamlandı"))) << told().toStdString();

    answerAll(Answer::Yes);
    pressNamedButton(payroll, "yukle");
    EXPECT_TRUE(told().contains(QStringLiteral("tamamlandı"))) << told().toStdString();
    answerAll(Answer::Yes);
    pressNamedButton(payroll, "yukle");
    EXPECT_FALSE(told().contains(QStringLiteral("saatlik puantaj kayıtta"))) << "asked again: " << told().toStdString();
}

// The card of a person changed after the step's save, before the sheet is opened again.
struct CardTurn {
    const char* name;
    const char* pkod; // null: no card changed
    std::function<Row()> values;
};

const CardTurn kCardTurns[] = {
    {"card_kept", nullptr, {}},
    {"raise", "P001", [] { return Row{{pers::brut, 49500.0}}; }},
    {"halving", "P001", [] { return Row{{pers::brut, 22500.0}}; }},
    {"gross_to_net", "P001", [] { return Row{{pers::bruttenmi, QStringLiteral("H")}, {pers::net, 40000.0}}; }},
    {"net_to_gross", "P002", [] { return Row{{pers::bruttenmi, QStringLiteral("E")}, {pers::brut, 40000.0}}; }},
    {"to_day_paid", "P001", [] { return Row{{pers::gunluktenmi, QStringLiteral("E")}, {pers::gunluk, 1600.0}}; }},
    {"to_hourly", "P001", [] { return Row{{pers::saatlik, 200.0}, {pers::brut, 0.0}}; }},
    {"net_0", "P002", [] { return Row{{pers::net, 0.0}}; }},
    // A monthly gross whose daily wage has four decimals (1.895,6667).
    {"odd_gross", "P001", [] { return Row{{pers::brut, 56870.0}}; }},
};

// How the saved sheet comes to be opened again: closed and opened inside the running program; after
// the program was started again on the same data root; after leaving the company for the login
// panel and logging in again; or closed and opened here while another copy of the program (a
// second process on the same data root) saves a bonus for another person of the month.
enum class Reopening { InProgram, Restarted, LoggedInAgain, OtherCopySaves };

// One way through the walk: the month, the way the row is set, the card changed after it, and
// whether the month's hourly sheet holds rows (P001's and P003's hours, taken into the sheet by
// "Saatlik Puantaj") and P001 misses two days (typed into the grid before the step).
struct RowWalkCase {
    std::string name;
    int year = 2024, month = 1;
    const RowWay* way = nullptr;
    const CardTurn* card = nullptr;
    bool hourly = false, missing = false;
    // The card as it stands when the sheet is first built (the month has no saved sheet yet).
    const CardTurn* builtOn = nullptr;
    Reopening reopening = Reopening::InProgram;
    // The person whose bonus the other copy saves (Reopening::OtherCopySaves).
    const char* otherPerson = nullptr;
};

void PrintTo(const RowWalkCase& c, std::ostream* os) { *os << c.name; }

// The ways in which the clerk typed P001's wage of the days: its daily wage is then that wage
// over the paid days, not the other way round.
bool typesTheWageOfTheDays(const RowWay& way)
{
    return std::string_view(way.name).find("wage_of_the_days") != std::string_view::npos;
}

class SheetRowWalk : public SheetSteps, public ::testing::WithParamInterface<RowWalkCase> {
public:
    void SetUp() override { start(GetParam().year, GetParam().month); }

    std::vector<Row> fileRecords() const
    {
        return RowStore(db(), attendance::kTable).list(Where(QStringLiteral("bordro_ay"), month.text()));
    }
    // The columns of the month's stored rows that disagree with each other, one text each.
    QStringList disagreements() const
    {
        QStringList out;
        const bool typed = typesTheWageOfTheDays(*GetParam().way);
        for (const Row& r : fileRecords()) {
            const QString who = r.text(QStringLiteral("personel_kodu"));
            const auto n = [&r](const char* f) { return r.number(QString::fromLatin1(f)); };
            const auto say = [&](const char* what, double found, double expected) {
                out << QStringLiteral("%1 %2: found %3, expected %4").arg(who, QString::fromLatin1(what)).arg(found, 0, 'f', 4).arg(expected, 0, 'f', 4);
            };
            const double days = n("normal_gun") + n("tatil_gun") + n("ntoplam") + n("htoplam") + n("ucizinli");
            if (std::llround(n("toplam_gun")) != std::llround(days))
                say("toplam_gun", n("toplam_gun"), days);
            const double paidDays = n("toplam_gun");
            if (typed && who == QLatin1String("P001")) {
                const double daily = paidDays > 0 ? R4(n("normal_ucret") / paidDays) : n("gucret");
                if (std::llround(n("gucret") * 10000) != std::llround(daily * 10000))
                    say("gucret", n("gucret"), daily);
            } else if (const double wage = R2(n("gucret") * paidDays - n("ucretten_kesinti_tutar"));
                       std::llabs(toKurus(n("normal_ucret")) - toKurus(wage)) > 1) {
                say("normal_ucret", n("normal_ucret"), wage);
            }
            const double total = n("normal_ucret") + n("nmucret") + n("hmucret");
            if (std::llabs(toKurus(n("toplam_ucret")) - toKurus(total)) > 1)
                say("toplam_ucret", n("toplam_ucret"), total);
            if (std::llabs(toKurus(n("tmucret")) - toKurus(n("nmucret") + n("hmucret"))) > 1)
                say("tmucret", n("tmucret"), n("nmucret") + n("hmucret"));
        }
        return out;
    }
    // The differences of the file, less those of the persons the texts name ("(P001)" or "P001").
    static std::string differencesNotNamed(const QStringList& was, const QStringList& now, const QString& said)
    {
        const auto named = [&said](const QString& line) { return said.contains(line.section(QLatin1Char(' '), 0, 0)); };
        QStringList a, b;
        for (const QString& l : was)
            if (!named(l))
                a << l;
        for (const QString& l : now)
            if (!named(l))
                b << l;
        return differences(a, b);
    }
    // The wages a save names as written ("P001 Ali Yılmaz: brüt 45.000,00 yerine günlük 1.600,00")
    // that the file does not hold as the card's figure (and as the daily wage, for one by the day).
    QStringList untrueWages(const QString& said) const
    {
        QStringList out;
        static const QRegularExpression written(QStringLiteral("(P\\d{3})[^\\n]*yerine (günlük|brüt|net) ([\\d.]+,\\d\\d)"));
        for (auto m = written.globalMatch(said); m.hasNext();) {
            const QRegularExpressionMatch w = m.next();
            const auto r = RowStore(db(), attendance::kTable)
                               .first(Where(QStringLiteral("bordro_ay"), month.text()).and_(QStringLiteral("personel_kodu"), w.captured(1)));
            if (!r) {
                out << w.captured(1) + QStringLiteral(": no row");
                continue;
            }
            const QString card = formatMoney(r->number(QStringLiteral("kart_ucreti")));
            const QString daily = formatMoney(r->number(QStringLiteral("gucret")));
            if (card != w.captured(3) || (w.captured(2) == QStringLiteral("günlük") && daily != w.captured(3)))
                out << QStringLiteral("%1 said %2 %3, file kart_ucreti %4 gucret %5").arg(w.captured(1), w.captured(2), w.captured(3), card, daily);
        }
        return out;
    }
    // "BORDRO HESAPLA" in the payroll window, every question answered Evet; then each person's
    // paid figures are his stored row's, or the person was named in a question.
    void computeAndCheck()
    {
        const QStringList sheetBefore = fileRows();
        const std::vector<Row> rows = fileRecords();
        ASSERT_EQ(shell::Hooks::run(shell::hook::PayrollRun), 1);
        QWidget* w = shell::WindowRegistry::existing(QStringLiteral("BordroFor"));
        ASSERT_NE(w, nullptr);
        answerAll(Answer::Yes);
        pressNamedButton(w, "yukle");
        const QString said = told();
        ASSERT_TRUE(said.contains(QStringLiteral("tamamlandı"))) << said.toStdString();
        QString asked;
        for (const auto& r : prompts->records())
            if (r.kind.startsWith(QLatin1String("yesNo")))
                asked += r.text + QLatin1Char('\n');
        EXPECT_EQ(differencesNotNamed(sheetBefore, fileRows(), asked), std::string()) << "the run changed a row nobody was asked about";
        for (const Row& s : rows) {
            const QString code = s.text(QStringLiteral("personel_kodu"));
            const auto paid = RowStore(db(), QStringLiteral("bordro"))
                                  .first(Where(QStringLiteral("bordro_ay"), month.text()).and_(QStringLiteral("personel_kodu"), code));
            ASSERT_TRUE(paid.has_value()) << code.toStdString();
            const bool net = paid->text(pers::bruttenmi) == QLatin1String("H") && paid->number(QStringLiteral("sicil_net_ucret")) > 0;
            const char* wageColumn = net ? "sicil_net_ucret" : "brut_hakedis";
            const double wage = paid->number(QString::fromLatin1(wageColumn));
            if (asked.contains(QStringLiteral("(%1)").arg(code))) {
                // Evet pays a figure the question named.
                bool namedFigure = false;
                for (const char* f : {"brut_hakedis", "brut_ucreti", "sicil_net_ucret", "yevmiye"})
                    namedFigure = namedFigure || asked.contains(formatMoney(paid->number(QString::fromLatin1(f))));
                EXPECT_TRUE(namedFigure) << code.toStdString() << " paid " << wageColumn << " " << wage << " not named in: " << asked.toStdString();
                continue;
            }
            const auto n = [&s](const char* f) { return s.number(QString::fromLatin1(f)); };
            const auto same = [&](const char* paidColumn, double figure) {
                EXPECT_EQ(toKurus(paid->number(QString::fromLatin1(paidColumn))), toKurus(figure))
                    << code.toStdString() << " paid " << paidColumn << " beside the row's " << figure;
            };
            // A net row's daily wage is paid grossed up; a gross row's as it stands.
            if (!net)
                same("yevmiye", n("gucret"));
            EXPECT_EQ(std::llround(paid->number(QStringLiteral("calis_gun"))), std::llround(n("toplam_gun"))) << code.toStdString() << " calis_gun";
            same(wageColumn, n("normal_ucret"));
            const double overtime = n("nmucret") > 0 || n("hmucret") > 0 ? n("nmucret") + n("hmucret") : n("tmucret");
            same("mesai_tutari", overtime);
        }
    }
};

// However a row was set, whatever card it met, in months of 28 and 31 days, with and without the
// time clock's hours and missing days: every save leaves each stored row's columns agreeing with
// each other; opened again and saved with nothing typed, the file is unchanged but for the persons
// the save names; the correction window opened and closed writes nothing; a typed bonus changes
// that column alone; and the run pays each row as stored, or what its question named.
TEST_P(SheetRowWalk, EveryRowIsWholeKeptAndPaidAsStored)
{
    const RowWalkCase& c = GetParam();
    if (c.builtOn)
        RowStore(db(), pers::table).updateWhere(Where(QStringLiteral("pkod"), QString::fromLatin1(c.builtOn->pkod)), c.builtOn->values());
    hourlySheet(c.hourly);
    ASSERT_FALSE(HasFatalFailure());
    attendance::TaylikpunajF* sheet = openSheet();
    ASSERT_TRUE(sheet);
    if (c.hourly) {
        ASSERT_TRUE(chooseSheetSource(sheet, "Saatlik"));
        answerAll(Answer::Yes);
        pressNamedButton(sheet, "verialButton");
    }
    if (c.missing) {
        typeInto(sheet, "P001", col::EksikGun, "2");
        typeInto(sheet, "P001", col::EksikNeden, "01");
    }
    save(sheet);
    EXPECT_EQ(disagreements().join(u"; "_qs).toStdString(), std::string()) << "after the first save";
    c.way->set(*this, sheet);
    ASSERT_FALSE(HasFatalFailure());
    save(sheet);
    EXPECT_EQ(disagreements().join(u"; "_qs).toStdString(), std::string()) << "after " << c.way->name;
    QStringList set = fileRows();
    sheet->hide();
    if (c.card->pkod)
        RowStore(db(), pers::table).updateWhere(Where(QStringLiteral("pkod"), QString::fromLatin1(c.card->pkod)), c.card->values());

    if (c.reopening == Reopening::Restarted)
        restart();
    else if (c.reopening == Reopening::LoggedInAgain)
        logInAgain();
    ASSERT_FALSE(HasFatalFailure());

    // Opened again, and saved with nothing typed: only a person the save names may change.
    sheet = openSheet();
    ASSERT_TRUE(sheet);
    if (c.reopening == Reopening::OtherCopySaves) {
        // Another copy saves a bonus of another person while this sheet is open; this copy's
        // save with nothing typed then keeps it, changes nothing of its own rows, and says so.
        const QStringList otherSaid = otherCopySavesBonus(c.otherPerson);
        EXPECT_EQ(otherSaid.join(u" / "_qs).toStdString(), attendance::kMsgSheetSaved.toStdString()) << "the other copy was told";
        const QStringList withOthers = fileRows();
        const QString bonus = QString::fromLatin1(c.otherPerson) + QStringLiteral(" ikramiye=");
        EXPECT_EQ(differences(set, withOthers), (u"was "_qs + bonus + u"0, now "_qs + bonus + QString::fromLatin1(kOtherCopysBonus)).toStdString())
            << "the other copy's save; it was told: " << otherSaid.join(u" / "_qs).toStdString();
        save(sheet);
        EXPECT_EQ(differences(withOthers, fileRows()), std::string()) << "saved beside the other copy's save; told: " << told().toStdString();
        // Whatever the save said of changes by others names the other copy's person alone, and
        // the sheet shows what the file holds.
        const QString said = told();
        for (const char* code : {"P001", "P002", "P003", "P004"})
            if (std::string_view(code) != c.otherPerson) {
                EXPECT_FALSE(said.contains(QString::fromLatin1(code))) << code << " named: " << said.toStdString();
            }
        const int row = sheet->grid().findRow(QString::fromLatin1(c.otherPerson));
        ASSERT_GE(row, 0);
        EXPECT_EQ(toKurus(sheet->grid().number(row, col::Prim)), toKurus(QString::fromLatin1(kOtherCopysBonus).toDouble()))
            << "the sheet shows " << sheet->grid().text(row, col::Prim).toStdString() << " as " << c.otherPerson << "'s bonus; told: "
            << said.toStdString();
        set = withOthers;
    } else {
        save(sheet);
        // Started or logged in again beside unchanged cards, sources and files: nothing to tell
        // but the success (a computed month's questions are asked as they are in one run).
        if (c.reopening != Reopening::InProgram && !c.card->pkod) {
            QStringList said;
            for (const auto& r : prompts->records())
                if (!r.kind.startsWith(QLatin1String("yesNo")))
                    said << r.text;
            EXPECT_EQ(said.join(u" / "_qs).toStdString(), attendance::kMsgSheetSaved.toStdString());
        }
    }
    EXPECT_EQ(differencesNotNamed(set, fileRows(), told()), std::string()) << "opened again and saved; told: " << told().toStdString();
    EXPECT_EQ(untrueWages(told()).join(u"; "_qs).toStdString(), std::string()) << told().toStdString();
    EXPECT_EQ(disagreements().join(u"; "_qs).toStdString(), std::string()) << "opened again and saved";
    sheet->hide();
    computeAndCheck();
    ASSERT_FALSE(HasFatalFailure());
    sheet = openSheet();
    ASSERT_TRUE(sheet);

    // Every row's correction window opened and closed with nothing typed.
    QStringList before = fileRows();
    for (int r = 0; r < sheet->grid().dataRows(); ++r) {
        const QString code = sheet->grid().text(r, col::Kod);
        if (code.isEmpty() || code == attendance::kTotalCaption)
            continue;
        attendance::TpuantajmanF* w = correction(sheet, qPrintable(code));
        ASSERT_TRUE(w);
        answerAll(Answer::Yes);
        pressNamedButton(w, "JvXPButton1");
        EXPECT_EQ(differences(before, fileRows()), std::string()) << code.toStdString() << "'s correction closed; told: " << told().toStdString();
    }
    save(sheet);
    EXPECT_EQ(differences(before, fileRows()), std::string()) << "saved after the corrections; told: " << told().toStdString();

    // A bonus typed into every row and saved: that column alone changes.
    before = fileRows();
    QStringList typedRows;
    for (const char* code : {"P001", "P002", "P003"})
        if (sheet->grid().findRow(QString::fromLatin1(code)) >= 0) {
            typeInto(sheet, code, col::Prim, "250");
            typedRows << QString::fromLatin1(code);
        }
    save(sheet);
    QStringList now = fileRows();
    for (const QString& code : std::as_const(typedRows)) {
        const QString bonus = code + QStringLiteral(" ikramiye=");
        EXPECT_TRUE(now.contains(bonus + QStringLiteral("250"))) << code.toStdString() << " bonus not stored";
        now.erase(std::remove_if(now.begin(), now.end(), [&](const QString& l) { return l.startsWith(bonus); }), now.end());
        before.erase(std::remove_if(before.begin(), before.end(), [&](const QString& l) { return l.startsWith(bonus); }), before.end());
    }
    EXPECT_EQ(differences(before, now), std::string()) << "a typed bonus moved other columns; told: " << told().toStdString();
    EXPECT_EQ(disagreements().join(u"; "_qs).toStdString(), std::string()) << "after the bonus";
    sheet->hide();

    computeAndCheck();
}

// The other copy of the walk's reopening: the program started on the parent's data root
// (VELMORA_CHILD_HOME), logged into A for VELMORA_CHILD_YEAR on VELMORA_CHILD_MONTH, the month's
// sheet opened from its task bar item, VELMORA_CHILD_FIGURE typed as VELMORA_CHILD_PERSON's bonus
// and "Sakla" pressed, every question answered Evet. Prints what it was told ("said ...") and asked ("asked ...").
TEST(SheetReopenedChild, SavesABonus)
{
    if (!SecondProcess::isChild() || qEnvironmentVariable("VELMORA_CHILD_PERSON").isEmpty())
        GTEST_SKIP() << "runs only as the other copy of the sheet's walk";
    startAssembledProgram(qEnvironmentVariable("VELMORA_CHILD_HOME"));
    ScopedScriptedPrompter prompts;
    shell::WindowRegistry::createProgramWindows();
    const WorkingPeriod month(qEnvironmentVariable("VELMORA_CHILD_YEAR").toInt(), qEnvironmentVariable("VELMORA_CHILD_MONTH").toInt());
    ASSERT_TRUE(logIntoCompany(*prompts, QStringLiteral("A"), month.year()));
    ASSERT_TRUE(shell::Login::changeMonth(month));
    attendance::TaylikpunajF* sheet = openMonthlySheet(*prompts);
    ASSERT_TRUE(sheet);
    typeIntoSheetRow(sheet, qPrintable(qEnvironmentVariable("VELMORA_CHILD_PERSON")), col::Prim,
                     qPrintable(qEnvironmentVariable("VELMORA_CHILD_FIGURE")));
    prompts->clear();
    for (int k = 0; k < 8; ++k)
        prompts->queueAnswer(Answer::Yes);
    pressNamedButton(sheet, "sakla");
    for (const auto& r : prompts->records()) {
        QString t = r.text;
        std::cout << "VELMORA_CHILD " << (r.kind.startsWith(QLatin1String("yesNo")) ? "asked " : "said ")
                  << t.replace(QStringLiteral("\n\r"), QStringLiteral(" ")).replace(u'\n', u' ').toStdString() << std::endl;
    }
    takeProgramApart();
    SecondProcess::say("done");
}

const RowWay& reopenedRowWay(std::string_view name)
{
    for (const RowWay& w : kRowWays)
        if (name == w.name)
            return w;
    ADD_FAILURE() << "no way " << name;
    return kRowWays[0];
}

const CardTurn& cardTurn(std::string_view name)
{
    for (const CardTurn& c : kCardTurns)
        if (name == c.name)
            return c;
    ADD_FAILURE() << "no card change " << name;
    return kCardTurns[0];
}

// A table of ways, not their whole product: every way in February 2025; the time clock's hours
// and missing days over the wage-setting ways; every card change over the build, a typed daily
// wage and a typed wage of the days; cards paid by the day, by a net and by a net of 0 when the
// sheet is built, under the wage-setting ways.
std::vector<RowWalkCase> rowRowWalkCases()
{
    std::vector<RowWalkCase> out;
    const auto add = [&out](int year, int m, std::string_view way, std::string_view card, bool hourly, bool missing,
                            const char* builtOn = nullptr) {
        RowWalkCase c;
        c.year = year;
        c.month = m;
        c.way = &reopenedRowWay(way);
        c.card = &cardTurn(card);
        c.hourly = hourly;
        c.missing = missing;
        c.builtOn = builtOn ? &cardTurn(builtOn) : nullptr;
        c.name = std::string(c.way->name) + "_" + c.card->name + "_" + std::to_string(year) + "_" + std::to_string(m) +
                 (hourly ? "_hourly" : "") + (missing ? "_missing" : "") + (builtOn ? std::string("_built_on_") + builtOn : "");
        out.push_back(std::move(c));
    };
    for (const RowWay& w : kRowWays)
        add(2025, 2, w.name, "card_kept", false, false);
    for (const char* way : {"built", "grid_daily_wage", "correction_wage_of_the_days", "correction_daily_wage"})
        for (const auto& [hourly, missing] : {std::pair{true, false}, {false, true}, {true, true}})
            add(2025, 2, way, "card_kept", hourly, missing);
    add(2025, 2, "correction_missing_day_closed", "card_kept", true, false);
    add(2024, 1, "built", "card_kept", true, true);
    add(2024, 1, "correction_missing_day_closed", "card_kept", true, false);
    for (const CardTurn& card : kCardTurns) {
        if (!card.pkod || card.name == std::string_view("odd_gross"))
            continue;
        for (const char* way : {"built", "grid_daily_wage", "correction_wage_of_the_days"})
            if (card.name != std::string_view("halving") || way == std::string_view("built"))
                add(2024, 1, way, card.name, false, false);
        add(2025, 2, "built", card.name, false, false);
    }
    add(2025, 2, "built", "raise", true, false);
    add(2025, 2, "built", "to_day_paid", true, false);
    // Cards of another kind when the sheet is built: by the day, an agreed net, a net of 0.
    for (const char* kind : {"to_day_paid", "gross_to_net", "net_0"})
        for (const char* way : {"grid_daily_wage", "correction_wage_of_the_days", "correction_daily_wage", "half_wage"})
            add(2025, 2, way, "card_kept", false, false, kind);
    add(2025, 2, "built", "raise", false, true, "to_day_paid");
    // Missing days beside a daily wage of four decimals.
    add(2025, 2, "built", "card_kept", false, true, "odd_gross");
    add(2025, 2, "correction_missing_day_closed", "card_kept", true, true, "odd_gross");
    // The sheet opened again after the program was started again, after logging in again, and
    // while another copy saves another person's bonus.
    const auto reopened = [&](int year, int m, std::string_view way, Reopening how, bool hourly = false, bool missing = false,
                              std::string_view card = "card_kept") {
        add(year, m, way, card, hourly, missing);
        RowWalkCase& c = out.back();
        c.reopening = how;
        if (how == Reopening::Restarted)
            c.name += "_restarted";
        else if (how == Reopening::LoggedInAgain)
            c.name += "_logged_in_again";
        else {
            // A person the way leaves alone.
            c.otherPerson = way == std::string_view("correction_days") || way == std::string_view("grid_paid_leave") ? "P003" : "P002";
            c.name += std::string("_other_copy_saves_") + c.otherPerson;
        }
    };
    for (const char* way : {"built", "grid_daily_wage", "correction_wage_of_the_days", "correction_overtime_amount", "correction_days"})
        for (Reopening how : {Reopening::Restarted, Reopening::OtherCopySaves})
            reopened(2025, 2, way, how);
    reopened(2025, 2, "built", Reopening::Restarted, true, true);
    reopened(2025, 2, "correction_wage_of_the_days", Reopening::OtherCopySaves, true, true);
    reopened(2024, 1, "grid_daily_wage", Reopening::Restarted);
    reopened(2024, 1, "correction_overtime_amount", Reopening::OtherCopySaves);
    reopened(2025, 2, "correction_days", Reopening::LoggedInAgain);
    reopened(2025, 2, "correction_wage_of_the_days", Reopening::LoggedInAgain);
    // A card changed before the restart: what the saved row was built from is the file's alone.
    reopened(2024, 1, "built", Reopening::Restarted, false, false, "raise");
    reopened(2024, 1, "grid_daily_wage", Reopening::Restarted, false, false, "gross_to_net");
    reopened(2025, 2, "correction_wage_of_the_days", Reopening::Restarted, false, false, "to_day_paid");
    reopened(2025, 2, "built", Reopening::Restarted, true, false, "to_hourly");
    return out;
}

INSTANTIATE_TEST_SUITE_P(Walk, SheetRowWalk, ::testing::ValuesIn(rowRowWalkCases()),
                         [](const ::testing::TestParamInfo<RowWalkCase>& info) { return info.param.name; });

std::string reopenedCaseName(const ::testing::TestParamInfo<std::tuple<RowWay, int>>& info)
{
    return std::string(std::get<0>(info.param).name) + "_month_" + std::to_string(std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(Walk, SheetReopened, ::testing::Combine(::testing::ValuesIn(kRowWays), ::testing::Values(1, 2, 4)), reopenedCaseName);

} // namespace
} // namespace velmora::test
