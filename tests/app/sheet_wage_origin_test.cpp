// A sheet row's wage, however it was set, against every change of the card after it: the sheet
// closed and opened again, "Sakla", and "BORDRO HESAPLA" (before the sheet is opened again, or
// after). After each step the wage the file holds, the wage the payroll pays and what the clerk
// was told agree: a wage the clerk chose stays as he chose it; one built from the card follows
// the card and the save names it; no figure changes without a word. Figures in whole kuruş.
#include "attendance/TaylikpunajF.h"
#include "attendance/TpuantajmanF.h"
#include "attendance/sheet_grid.h"
#include "attendance/sheet_store.h"
#include "common/connections.h"
#include "common/prompter.h"
#include "common/rounding.h"
#include "common/row_store.h"
#include "payroll/sheet_wages.h"
#include "personnel/pers_schema.h"
#include "shell/hooks.h"
#include "shell/windows.h"

#include "assembled_program.h"
#include "company_with_data.h"
#include "grid_clicks.h"
#include "monthly_sheet.h"
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <string_view>

namespace velmora::test {
namespace {

namespace col = attendance::col;

// A way the clerk sets P001's wage in January's sheet before "Sakla".
struct WageWay {
    const char* name;
    bool chosen; // the clerk's own wage, not the card's
    std::function<void(class SheetWageOrigin&, attendance::TaylikpunajF*)> set;
};

// A change of P001's card after the sheet was saved (the card as it then stands).
struct CardChange {
    const char* name;
    std::vector<std::pair<QString, QVariant>> values;
};

class SheetWageOrigin : public ProgramWalk,
                        public ::testing::WithParamInterface<std::tuple<WageWay, CardChange, bool /* run first */>> {
public:
    void SetUp() override
    {
        startWalk({QStringLiteral("A")});
        logInto(QStringLiteral("A"));
        fillCompanyWithData(*prompts);
    }
    // The month's sheet from its menu item, made active as the clerk's click makes it.
    attendance::TaylikpunajF* openSheet() { return openMonthlySheet(*prompts); }
    static QSqlDatabase db() { return connections().db(Conn::Company); }
    static WorkingPeriod january() { return WorkingPeriod(2024, 1); }
    static void setCard(const std::vector<std::pair<QString, QVariant>>& values)
    {
        Row r;
        for (const auto& [k, v] : values)
            r.set(k, v);
        if (!r.names().isEmpty())
            RowStore(db(), pers::table).updateWhere(Where(QStringLiteral("pkod"), QStringLiteral("P001")), r);
    }
    // P001's card as the sheet and the run read its wage.
    static payroll::CardRecord card()
    {
        const Row c = RowStore(db(), pers::table).first(Where(QStringLiteral("pkod"), QStringLiteral("P001"))).value_or(Row{});
        const payroll::CardWage w{c.text(pers::bruttenmi), c.number(pers::brut), c.number(pers::net), c.text(pers::gunluktenmi) == u"E"_qs,
                                  c.isEmpty(pers::gunluk) ? std::nullopt : std::optional<double>(c.number(pers::gunluk))};
        return payroll::cardRecordOf(w, 0);
    }
    static attendance::SheetRow saved()
    {
        const auto s = attendance::SheetStore(db()).person(january(), QStringLiteral("P001"));
        EXPECT_TRUE(s.has_value());
        return s.value_or(attendance::SheetRow{});
    }
    static Row paidRow()
    {
        return RowStore(db(), QStringLiteral("bordro"))
            .first(Where(QStringLiteral("bordro_ay"), january().text()).and_(QStringLiteral("personel_kodu"), QStringLiteral("P001")))
            .value_or(Row{});
    }
    void answerAll(Answer a)
    {
        prompts->clear();
        for (int k = 0; k < 12; ++k)
            prompts->queueAnswer(a);
    }
    QString toldWith(const QString& part)
    {
        for (const auto& r : prompts->records())
            if (r.text.contains(part))
                return r.text;
        return {};
    }
    QString told() { return prompts->texts().join(u" / "_qs); }
    void fetch(attendance::TaylikpunajF* sheet, const char* typed)
    {
        ASSERT_TRUE(chooseSheetSource(sheet, typed));
        answerAll(Answer::Yes);
        pressNamedButton(sheet, "verialButton");
    }
    static void typeIntoSheet(attendance::TaylikpunajF* sheet, const char* pkod, int column, const char* keys)
    {
        typeIntoSheetRow(sheet, pkod, column, keys);
    }
    static void popup(attendance::TaylikpunajF* sheet, const char* item)
    {
        const int row = sheet->grid().findRow(QStringLiteral("P001"));
        ASSERT_GE(row, 0);
        ASSERT_TRUE(popupItemOnCell(sheet->view(), row, col::Prim, QString::fromUtf8(item)));
    }
    // Typed into the correction window, then SAKLA and KAPAT, or KAPAT alone (`saved` false).
    void correct(attendance::TaylikpunajF* sheet, const char* field, const char* keys, bool saved = true)
    {
        const int row = sheet->grid().findRow(QStringLiteral("P001"));
        ASSERT_GE(row, 0);
        answerAll(Answer::Yes);
        doubleClickCell(sheet->view(), row, col::Prim);
        attendance::TpuantajmanF* w = sheet->correctionWindow();
        ASSERT_TRUE(w && w->isVisible());
        typeIntoCorrectionBox(w, field, keys);
        if (saved)
            pressNamedButton(w, "sakla");
        pressNamedButton(w, "JvXPButton1");
    }
    // "BORDRO HESAPLA" with every question answered Yes.
    void compute()
    {
        ASSERT_EQ(shell::Hooks::run(shell::hook::PayrollRun), 1);
        QWidget* w = shell::WindowRegistry::existing(QStringLiteral("BordroFor"));
        ASSERT_NE(w, nullptr);
        answerAll(Answer::Yes);
        pressNamedButton(w, "yukle");
    }
    // The payroll pays the file's wage of the days in the file's kind, and says it finished.
    void paysTheFile(const std::string& step)
    {
        EXPECT_FALSE(toldWith(QStringLiteral("tamamlandı")).isEmpty()) << step << ": " << told().toStdString();
        const attendance::SheetRow s = saved();
        const Row r = paidRow();
        if (s.ucret_bruttenmi == u"H"_qs) {
            EXPECT_EQ(r.text(pers::bruttenmi), u"H"_qs) << step;
            EXPECT_EQ(toKurus(r.number(QStringLiteral("sicil_net_ucret"))), toKurus(s.normal_ucret)) << step;
        } else {
            EXPECT_NE(r.text(pers::bruttenmi), u"H"_qs) << step;
            EXPECT_EQ(toKurus(r.number(QStringLiteral("brut_hakedis"))), toKurus(s.normal_ucret)) << step;
        }
        EXPECT_GT(s.gucret, 0) << step;
    }
};

bool sameCard(const payroll::CardRecord& a, const payroll::CardRecord& b)
{
    return a.kind == b.kind && toKurus(a.figure) == toKurus(b.figure);
}

TEST_P(SheetWageOrigin, TheWageStoredPaidAndToldAgree)
{
    const auto& [way, change, runFirst] = GetParam();
    attendance::TaylikpunajF* sheet = openSheet();
    ASSERT_TRUE(sheet);
    fetch(sheet, "Puantaj");
    way.set(*this, sheet);
    ASSERT_FALSE(HasFatalFailure());
    answerAll(Answer::Yes);
    pressNamedButton(sheet, "sakla");
    ASSERT_FALSE(toldWith(attendance::kMsgSheetSaved).isEmpty()) << told().toStdString();
    const attendance::SheetRow set = saved();
    EXPECT_EQ(set.ucret_kaynagi, way.chosen ? attendance::kWageChosen : attendance::kWageFromCard);
    sheet->hide();

    const payroll::CardRecord before = card();
    setCard(change.values);
    const payroll::CardRecord after = card();
    const bool cardChanged = !sameCard(before, after);
    bool kept = way.chosen; // the sheet's wage stays the clerk's

    if (runFirst) {
        compute();
        const QString asked = toldWith(QStringLiteral("kartta"));
        EXPECT_EQ(asked.contains(u"(P001)"_qs), cardChanged) << told().toStdString();
        paysTheFile("the run before the sheet is opened again");
        EXPECT_EQ(toKurus(saved().gucret), toKurus(set.gucret));
        kept = kept || cardChanged; // kept by the Yes
    }

    // The sheet closed and opened again, another person's bonus typed, and "Sakla" (every
    // question answered Yes: the chosen wages kept).
    sheet = openSheet();
    ASSERT_TRUE(sheet);
    typeIntoSheet(sheet, "P002", col::Prim, "100");
    answerAll(Answer::Yes);
    pressNamedButton(sheet, "sakla");
    ASSERT_FALSE(toldWith(attendance::kMsgSheetSaved).isEmpty()) << told().toStdString();
    const attendance::SheetRow again = saved();
    const QString asked = toldWith(QStringLiteral("Puantajdaki ücretler korunsunmu?"));
    const QString followed = toldWith(QStringLiteral(" yerine "));
    const double daily = after.kind == attendance::kCardPaidByDay ? after.figure : after.figure / 30;
    if (kept) {
        EXPECT_EQ(toKurus(R2(again.gucret * 10000)), toKurus(R2(set.gucret * 10000))) << "the clerk's wage was replaced";
        EXPECT_EQ(again.ucret_bruttenmi, set.ucret_bruttenmi);
        // Told only where the card changed since the clerk last saw it beside his wage, to
        // another wage than his.
        const bool another = toKurus(R2(set.gucret * 10000)) != toKurus(R2(R4(daily) * 10000))
            || (after.kind == u"H"_qs) != (set.ucret_bruttenmi == u"H"_qs) || after.kind == attendance::kCardPaidByDay;
        // (Where the two figures agree, the overtime's hourly wages may differ: the question
        // then names them, and never asks about wages it shows alike.)
        const QString line = asked.section(u"P001"_qs, 1).section(u'\n', 0, 0);
        if (asked.contains(u"P001"_qs)) {
            EXPECT_NE(line.section(u"puantajda "_qs, 1).section(u", kartta "_qs, 0, 0), line.section(u", kartta "_qs, 1).trimmed())
                << "asked about wages shown alike: " << told().toStdString();
        }
        EXPECT_EQ(asked.contains(u"P001"_qs), cardChanged && !runFirst && (another || line.contains(u"saat ücreti"_qs)))
            << told().toStdString();
    } else {
        EXPECT_EQ(toKurus(R2(again.gucret * 10000)), toKurus(R2(R4(daily) * 10000))) << "the card's wage was not followed";
        EXPECT_EQ(again.ucret_kaynagi, attendance::kWageFromCard);
        EXPECT_EQ(followed.contains(u"P001"_qs), cardChanged) << told().toStdString();
    }
    EXPECT_EQ(again.kart_ucret_turu, after.kind);
    EXPECT_EQ(toKurus(again.kart_ucreti), toKurus(after.figure));
    sheet->hide();

    compute();
    EXPECT_TRUE(toldWith(QStringLiteral("kartta")).isEmpty()) << "asked again about what the save said: " << told().toStdString();
    paysTheFile("the run after the save");
}

std::string caseName(const ::testing::TestParamInfo<std::tuple<WageWay, CardChange, bool>>& info)
{
    return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name
         + (std::get<2>(info.param) ? "_run_first" : "_opened_first");
}

const WageWay kWays[] = {
    {"built_from_the_card", false, [](SheetWageOrigin&, attendance::TaylikpunajF*) {}},
    {"typed_daily_wage", true,
     [](SheetWageOrigin&, attendance::TaylikpunajF* s) { SheetWageOrigin::typeIntoSheet(s, "P001", col::Gucret, "1600"); }},
    {"typed_wage_of_the_days", true,
     [](SheetWageOrigin&, attendance::TaylikpunajF* s) { SheetWageOrigin::typeIntoSheet(s, "P001", col::ToplamUcret, "50000"); }},
    {"correction_window", true, [](SheetWageOrigin& t, attendance::TaylikpunajF* s) { t.correct(s, "normal_ucret", "50000"); }},
    {"correction_window_closed", true,
     [](SheetWageOrigin& t, attendance::TaylikpunajF* s) { t.correct(s, "normal_ucret", "50000", false); }},
    {"correction_daily_wage_closed", true,
     [](SheetWageOrigin& t, attendance::TaylikpunajF* s) { t.correct(s, "gucret", "1700", false); }},
    {"correction_daily_wage", true, [](SheetWageOrigin& t, attendance::TaylikpunajF* s) { t.correct(s, "gucret", "1700"); }},
    {"half_wage", true, [](SheetWageOrigin&, attendance::TaylikpunajF* s) { SheetWageOrigin::popup(s, "%50 Ücret Ayarla"); }},
    // Cards of the other kinds, their wage taken in again: built from them.
    {"built_from_a_day_paid_card", false, [](SheetWageOrigin&, attendance::TaylikpunajF* s) {
         SheetWageOrigin::setCard({{pers::bruttenmi, u"E"_qs}, {pers::gunluktenmi, u"E"_qs}, {pers::gunluk, 1600.0}});
         SheetWageOrigin::popup(s, "Tam Ücreti Tekrar Ayarla");
     }},
    {"built_from_a_net_card", false, [](SheetWageOrigin&, attendance::TaylikpunajF* s) {
         SheetWageOrigin::setCard({{pers::bruttenmi, u"H"_qs}, {pers::net, 30000.0}});
         SheetWageOrigin::popup(s, "Tam Ücreti Tekrar Ayarla");
     }},
    // A card of the net kind without a net, its wage taken in again: its gross, never 0.
    {"full_wage_again_of_a_net_card_without_a_net", false, [](SheetWageOrigin&, attendance::TaylikpunajF* s) {
         SheetWageOrigin::setCard({{pers::bruttenmi, u"H"_qs}, {pers::net, 0.0}, {pers::brut, 38000.0}});
         SheetWageOrigin::popup(s, "Tam Ücreti Tekrar Ayarla");
     }},
};

const CardChange kChanges[] = {
    {"none", {}},
    {"raise", {{pers::bruttenmi, u"E"_qs}, {pers::gunluktenmi, u"H"_qs}, {pers::brut, 50000.0}}},
    {"halved", {{pers::bruttenmi, u"E"_qs}, {pers::gunluktenmi, u"H"_qs}, {pers::brut, 22500.0}}},
    {"doubled", {{pers::bruttenmi, u"E"_qs}, {pers::gunluktenmi, u"H"_qs}, {pers::brut, 90000.0}}},
    {"to_net", {{pers::bruttenmi, u"H"_qs}, {pers::gunluktenmi, u"H"_qs}, {pers::net, 40000.0}}},
    {"to_day_paid", {{pers::bruttenmi, u"E"_qs}, {pers::gunluktenmi, u"E"_qs}, {pers::gunluk, 1500.0}}},
    {"net_of_zero", {{pers::bruttenmi, u"H"_qs}, {pers::gunluktenmi, u"H"_qs}, {pers::net, 0.0}, {pers::brut, 38000.0}}},
};

using WalkCase = std::tuple<WageWay, CardChange, bool>;

// Every way of setting the wage against every change of the card, the sheet opened again
// before the run or the run's question answered first.
std::vector<WalkCase> walkCases()
{
    std::vector<WalkCase> cases;
    for (bool runFirst : {false, true})
        for (const WageWay& w : kWays)
            for (const CardChange& c : kChanges)
                cases.emplace_back(w, c, runFirst);
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Walk, SheetWageOrigin, ::testing::ValuesIn(walkCases()), caseName);

} // namespace
} // namespace velmora::test
