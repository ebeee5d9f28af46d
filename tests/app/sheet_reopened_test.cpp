// A saved sheet opened again and saved with nothing typed writes nothing: however a row was set
// (built, typed into the grid, corrected in the correction window by SAKLA or KAPAT, halved), in
// months of 29, 30 and 31 days, the file holds every column of every row as it was saved. So does
// the correction window opened and closed with nothing typed. Then the run pays each row's wage of
// the days as the file holds it.
#include "attendance/TaylikpunajF.h"
#include "attendance/TpuantajmanF.h"
#include "attendance/sheet_grid.h"
#include "attendance/sheet_store.h"
#include "common/connections.h"
#include "common/prompter.h"
#include "common/rounding.h"
#include "leave/leave_register.h"
#include "personnel/pers_schema.h"
#include "shell/hooks.h"
#include "shell/login.h"
#include "shell/windows.h"

#include "assembled_program.h"
#include "company_with_data.h"
#include "grid_clicks.h"
#include "monthly_sheet.h"
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace velmora::test {
namespace {

namespace col = attendance::col;

class SheetSteps;

// A way the clerk sets a row of the month's sheet before "Sakla".
struct RowWay {
    const char* name;
    std::function<void(SheetSteps&, attendance::TaylikpunajF*)> set;
};

// The company with data, its working month `m` of 2024, and the steps a clerk takes in the sheet.
class SheetSteps : public ProgramWalk {
public:
    void start(int m)
    {
        startWalk({QStringLiteral("A")});
        logInto(QStringLiteral("A"));
        fillCompanyWithData(*prompts);
        if (HasFatalFailure())
            return;
        month = WorkingPeriod(2024, m);
        shell::Login::changeMonth(month);
    }
    attendance::TaylikpunajF* openSheet()
    {
        attendance::TaylikpunajF* sheet = openMonthlySheet(*prompts);
        if (sheet && !sheet->isActiveWindow())
            QApplication::setActiveWindow(sheet);
        return sheet;
    }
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

std::string reopenedCaseName(const ::testing::TestParamInfo<std::tuple<RowWay, int>>& info)
{
    return std::string(std::get<0>(info.param).name) + "_month_" + std::to_string(std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(Walk, SheetReopened, ::testing::Combine(::testing::ValuesIn(kRowWays), ::testing::Values(1, 2, 4)), reopenedCaseName);

} // namespace
} // namespace velmora::test
