// "BORDRO HESAPLA" over the month's saved sheet, on the assembled program and through the
// windows' own buttons: the run asks about a person's wage only where the card no longer gives
// the sheet's wage through the sheet's own source, names the kinds and the figures as the month
// pays them, and names the persons it would compute without a saved sheet row before it writes.
// Figures in whole kuruş.
#include "attendance/TaylikpunajF.h"
#include "attendance/TpuantajmanF.h"
#include "attendance/sheet_grid.h"
#include "attendance/sheet_store.h"
#include "common/connections.h"
#include "common/prompter.h"
#include "common/rounding.h"
#include "common/row_store.h"
#include "personnel/pers_schema.h"
#include "shell/hooks.h"
#include "shell/windows.h"

#include "assembled_program.h"
#include "company_with_data.h"
#include "grid_clicks.h"
#include "monthly_sheet.h"
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <string_view>

namespace velmora::test {
namespace {

namespace col = attendance::col;

class RunOverTheSheet : public ProgramWalk {
public:
    void SetUp() override
    {
        startWalk({QStringLiteral("A")});
        logInto(QStringLiteral("A"));
        fillCompanyWithData(*prompts);
    }

    static QSqlDatabase db() { return connections().db(Conn::Company); }
    static const WorkingPeriod& january()
    {
        static const WorkingPeriod m(2024, 1);
        return m;
    }
    static void setCard(const char* code, const Row& values)
    {
        RowStore(db(), pers::table).updateWhere(Where(QStringLiteral("pkod"), QString::fromLatin1(code)), values);
    }
    static std::vector<std::string> monthTexts() { return payrollRowTexts(db(), january()); }
    static Row monthRow(const char* code)
    {
        const auto r = RowStore(db(), QStringLiteral("bordro"))
                           .first(Where(QStringLiteral("bordro_ay"), january().text()).and_(QStringLiteral("personel_kodu"), QString::fromLatin1(code)));
        EXPECT_TRUE(r.has_value()) << code;
        return r.value_or(Row{});
    }
    void answer(std::initializer_list<Answer> answers)
    {
        prompts->clear();
        for (Answer a : answers)
            prompts->queueAnswer(a);
    }
    void answerYes()
    {
        prompts->clear();
        for (int k = 0; k < 10; ++k)
            prompts->queueAnswer(Answer::Yes);
    }
    static void press(QWidget* window, const char* button)
    {
        auto* b = window->findChild<QPushButton*>(QString::fromLatin1(button));
        ASSERT_TRUE(b) << button;
        makeActive(b);
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // "BORDRO HESAPLA" in the payroll window with the answers given in order.
    void computeInWindow(std::initializer_list<Answer> answers)
    {
        ASSERT_EQ(shell::Hooks::run(shell::hook::PayrollRun), 1);
        QWidget* w = shell::WindowRegistry::existing(QStringLiteral("BordroFor"));
        ASSERT_NE(w, nullptr);
        answer(answers);
        press(w, "yukle");
    }
    QString askedText(const QString& part)
    {
        for (const auto& r : prompts->records())
            if (r.text.contains(part))
                return r.text;
        return {};
    }
    QString told() { return prompts->texts().join(u" / "_qs); }

    // A "Veri Al" item chosen in the list by the arrow keys, then "Veri Al" pressed.
    void fetch(attendance::TaylikpunajF* sheet, const char* typed)
    {
        ASSERT_TRUE(chooseSheetSource(sheet, typed));
        answerYes();
        press(sheet, "verialButton");
    }
    void typeIntoSheet(attendance::TaylikpunajF* sheet, const char* pkod, int column, const char* keys)
    {
        typeIntoSheetRow(sheet, pkod, column, keys);
    }
};

// What the clerk did to the month before "BORDRO HESAPLA", the advice of the wage question
// followed: the card as it stands, the sheet built from it again ("Puantajı Tekrar Yükle"),
// what the case does in the sheet, and "Sakla".
struct UnchangedWage {
    const char* name;
    std::function<void()> card;                                                // the card before the sheet is built
    std::function<void(RunOverTheSheet&, attendance::TaylikpunajF*)> inSheet; // after the build, before "Sakla"
};

class SheetOfTheCards : public RunOverTheSheet, public ::testing::WithParamInterface<UnchangedWage> {
public:
    void shortTime(attendance::TaylikpunajF* sheet)
    {
        typeIntoSheet(sheet, "P001", col::EksikGun, "2");
        typeIntoSheet(sheet, "P001", col::EksikNeden, "18");
        fetch(sheet, "%50");
    }
};

// Whatever source gave the sheet its wage, a sheet built from the cards as they stand is paid
// without a question about the wage, and the question's advice never brings it back.
TEST_P(SheetOfTheCards, AskNothingAboutAWageNobodyChanged)
{
    const UnchangedWage& c = GetParam();
    if (c.card)
        c.card();
    attendance::TaylikpunajF* sheet = openMonthlySheet(*prompts);
    ASSERT_TRUE(sheet);
    fetch(sheet, "Puantaj");
    if (c.inSheet)
        c.inSheet(*this, sheet);
    ASSERT_FALSE(HasFatalFailure());
    answerYes();
    press(sheet, "sakla");
    ASSERT_TRUE(askedText(attendance::kMsgSheetSaved).size() > 0) << c.name << ": " << told().toStdString();
    sheet->hide();

    computeInWindow({Answer::Yes, Answer::Yes, Answer::Yes});
    EXPECT_TRUE(askedText(QStringLiteral("kartta")).isEmpty()) << c.name << ": " << askedText(QStringLiteral("kartta")).toStdString();
    EXPECT_FALSE(askedText(QStringLiteral("tamamlandı")).isEmpty()) << c.name << ": " << told().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Sources, SheetOfTheCards,
    ::testing::Values(
        UnchangedWage{"monthly_cards", {}, {}},
        // A daily wage of four decimals: the card's month is a rounded figure of it.
        UnchangedWage{"four_decimal_daily_wage",
                      [] {
                          RunOverTheSheet::setCard("P003", Row{{pers::gunluktenmi, QStringLiteral("E")}, {pers::gunluk, 1000.0015}});
                      },
                      {}},
        UnchangedWage{"half_wage_of_short_time_work", {},
                      [](RunOverTheSheet& t, attendance::TaylikpunajF* sheet) { static_cast<SheetOfTheCards&>(t).shortTime(sheet); }},
        // "%50 Ücret Ayarla" from the pop-up, on a row of no short-time work.
        UnchangedWage{"half_wage_set_on_a_row", {},
                      [](RunOverTheSheet&, attendance::TaylikpunajF* sheet) {
                          const int row = sheet->grid().findRow(QStringLiteral("P001"));
                          ASSERT_GE(row, 0);
                          ASSERT_TRUE(popupItemOnCell(sheet->view(), row, col::Prim, QStringLiteral("%50 Ücret Ayarla")));
                      }},
        // The card turned to an agreed net after the build, and "Tam Ücreti Tekrar Ayarla" taking
        // its wage into the row: the row stands for the net now.
        UnchangedWage{"card_wage_set_again_after_a_change_of_kind", {},
                      [](RunOverTheSheet&, attendance::TaylikpunajF* sheet) {
                          RunOverTheSheet::setCard("P001", Row{{pers::bruttenmi, QStringLiteral("H")}, {pers::net, 40000.0}});
                          const int row = sheet->grid().findRow(QStringLiteral("P001"));
                          ASSERT_GE(row, 0);
                          ASSERT_TRUE(popupItemOnCell(sheet->view(), row, col::Prim, QStringLiteral("Tam Ücreti Tekrar Ayarla")));
                      }},
        // The hourly sheet's wage of the hours, taken into the month's sheet.
        UnchangedWage{"wage_of_the_hourly_sheet", {},
                      [](RunOverTheSheet& t, attendance::TaylikpunajF* sheet) { t.fetch(sheet, "Saatlik"); }}),
    [](const auto& info) { return std::string(info.param.name); });

// A card paid by the day whose daily wage changed after the sheet was saved: the question shows
// both as the month pays them, 31 days of January, and the kind of each.
TEST_F(RunOverTheSheet, ADayPaidCardIsShownAsTheMonthPaysIt)
{
    setCard("P001", Row{{pers::gunluktenmi, QStringLiteral("E")}, {pers::gunluk, 1000.0}});
    attendance::TaylikpunajF* sheet = openMonthlySheet(*prompts);
    ASSERT_TRUE(sheet);
    fetch(sheet, "Puantaj");
    answerYes();
    press(sheet, "sakla");
    sheet->hide();
    setCard("P001", Row{{pers::gunluk, 1100.0}});

    computeInWindow({Answer::Yes, Answer::No});
    const QString asked = askedText(QStringLiteral("kartta"));
    EXPECT_TRUE(asked.contains(QStringLiteral("Ali Yılmaz (P001): puantajda günlük 1.000,00, kartta günlük 1.100,00"))) << told().toStdString();
    EXPECT_FALSE(asked.contains(QStringLiteral("(P002)"))) << asked.toStdString();
}

// Cards changed between gross and net after the month's sheet was saved: the question names the
// sheet's kind and the card's, also where the figure stayed the same, and Yes pays the sheet's
// figure in the sheet's own kind (a gross as that gross, a net grossed up); No writes nothing,
// and no figure goes back on a card.
TEST_F(RunOverTheSheet, ASheetOfAnotherKindOfWageIsPaidInItsOwnKind)
{
    setCard("P001", Row{{pers::bruttenmi, QStringLiteral("H")}, {pers::net, 40000.0}});
    setCard("P002", Row{{pers::bruttenmi, QStringLiteral("E")}, {pers::brut, 30000.0}});
    // A card of the net kind without a net: the sheet built it on its gross, and so it is paid.
    const qint64 denizEarned = toKurus(monthRow("P004").number(QStringLiteral("brut_hakedis")));
    setCard("P004", Row{{pers::bruttenmi, QStringLiteral("H")}, {pers::net, 0.0}});
    const std::vector<std::string> before = monthTexts();

    computeInWindow({Answer::Yes, Answer::No});
    const QString asked = askedText(QStringLiteral("kartta"));
    EXPECT_TRUE(asked.contains(QStringLiteral("Ali Yılmaz (P001): puantajda brüt 45.000,00, kartta net 40.000,00"))) << told().toStdString();
    EXPECT_TRUE(asked.contains(QStringLiteral("Ayşe Yılmaz (P002): puantajda net 30.000,00, kartta brüt 30.000,00"))) << told().toStdString();
    EXPECT_FALSE(asked.contains(QStringLiteral("(P003)"))) << asked.toStdString();
    EXPECT_FALSE(asked.contains(QStringLiteral("(P004)"))) << asked.toStdString();
    EXPECT_EQ(monthTexts(), before) << "computed though the clerk said No";

    computeInWindow({Answer::Yes, Answer::Yes});
    EXPECT_FALSE(askedText(QStringLiteral("tamamlandı")).isEmpty()) << told().toStdString();
    const Row ali = monthRow("P001");
    EXPECT_EQ(ali.text(pers::bruttenmi), QStringLiteral("E"));
    EXPECT_EQ(toKurus(ali.number(QStringLiteral("brut_ucreti"))), 4500000) << "the sheet's gross was read as a net";
    EXPECT_EQ(toKurus(ali.number(QStringLiteral("brut_hakedis"))), 4500000);
    const Row ayse = monthRow("P002");
    EXPECT_EQ(ayse.text(pers::bruttenmi), QStringLiteral("H"));
    EXPECT_EQ(toKurus(ayse.number(QStringLiteral("sicil_net_ucret"))), 3000000);
    EXPECT_EQ(toKurus(monthRow("P004").number(QStringLiteral("brut_hakedis"))), denizEarned) << "the sheet's gross was grossed up";
    EXPECT_EQ(toKurus(ayse.number(QStringLiteral("net_ucret"))), 3000000) << "the sheet's net was paid as a gross";
    EXPECT_GT(toKurus(ayse.number(QStringLiteral("brut_hakedis"))), 3500000);
    const auto cardOf = [](const char* code) {
        return RowStore(db(), pers::table).first(Where(QStringLiteral("pkod"), QString::fromLatin1(code))).value_or(Row{});
    };
    EXPECT_EQ(toKurus(cardOf("P001").number(pers::net)), 4000000);
    EXPECT_EQ(toKurus(cardOf("P002").number(pers::brut)), 3000000) << "a gross of the sheet's net went back on the card";

    // The wages kept by Yes are the clerk's from now on: the sheet opened again shows them as
    // they were paid, in their own kind; its save names no difference from what was paid and
    // keeps them; the run pays them again unasked, as long as the cards stay as they were.
    const auto savedRow = [](const char* code) {
        return attendance::SheetStore(db()).person(WorkingPeriod(2024, 1), QString::fromLatin1(code)).value_or(attendance::SheetRow{});
    };
    EXPECT_EQ(savedRow("P001").ucret_kaynagi, attendance::kWageChosen);
    EXPECT_EQ(savedRow("P002").ucret_kaynagi, attendance::kWageChosen);
    attendance::TaylikpunajF* sheet = openMonthlySheet(*prompts);
    ASSERT_TRUE(sheet);
    typeIntoSheet(sheet, "P003", col::Prim, "100");
    answerYes();
    press(sheet, "sakla");
    ASSERT_FALSE(askedText(attendance::kMsgSheetSaved).isEmpty()) << told().toStdString();
    EXPECT_TRUE(askedText(QStringLiteral("bordroda ödenen")).isEmpty()) << told().toStdString();
    EXPECT_TRUE(askedText(QStringLiteral(" yerine ")).isEmpty()) << told().toStdString();
    for (const char* code : {"P001", "P002"}) {
        const attendance::SheetRow r = savedRow(code);
        EXPECT_EQ(r.ucret_kaynagi, attendance::kWageChosen) << code;
        EXPECT_EQ(toKurus(R2(r.normal_ucret)), code == std::string_view("P001") ? 4500000 : 3000000) << code << " the kept wage was replaced";
    }
    EXPECT_EQ(savedRow("P001").ucret_bruttenmi, QStringLiteral("E"));
    EXPECT_EQ(savedRow("P002").ucret_bruttenmi, QStringLiteral("H"));
    sheet->hide();
    computeInWindow({Answer::Yes, Answer::Yes, Answer::Yes});
    EXPECT_TRUE(askedText(QStringLiteral("kartta")).isEmpty()) << askedText(QStringLiteral("kartta")).toStdString();
    EXPECT_FALSE(askedText(QStringLiteral("tamamlandı")).isEmpty()) << told().toStdString();
    EXPECT_EQ(monthRow("P001").text(pers::bruttenmi), QStringLiteral("E"));
    EXPECT_EQ(toKurus(monthRow("P001").number(QStringLiteral("brut_hakedis"))), 4500000);
    EXPECT_EQ(monthRow("P002").text(pers::bruttenmi), QStringLiteral("H"));
    EXPECT_EQ(toKurus(monthRow("P002").number(QStringLiteral("sicil_net_ucret"))), 3000000);
}

// The correction window deletes a person's saved row and the sheet is left unsaved: the run
// names him before it computes; No writes nothing, Yes computes him from his card and says no more.
TEST_F(RunOverTheSheet, APersonWithoutASavedRowIsNamedBeforeTheRun)
{
    attendance::TaylikpunajF* sheet = openMonthlySheet(*prompts);
    ASSERT_TRUE(sheet);
    const int row = sheet->grid().findRow(QStringLiteral("P004"));
    ASSERT_GE(row, 0);
    doubleClickCell(sheet->view(), row, col::Prim);
    attendance::TpuantajmanF* correction = sheet->correctionWindow();
    ASSERT_TRUE(correction && correction->isVisible());
    answerYes();
    press(correction, "silBut");
    ASSERT_FALSE(attendance::SheetStore(db()).person(january(), QStringLiteral("P004")).has_value()) << told().toStdString();
    press(correction, "JvXPButton1");
    sheet->hide();
    const std::vector<std::string> before = monthTexts();

    computeInWindow({Answer::Yes, Answer::No});
    const QString asked = askedText(QStringLiteral("kayıtlı puantajı yok"));
    EXPECT_TRUE(asked.contains(QStringLiteral("Deniz Yılmaz (P004)"))) << told().toStdString();
    EXPECT_FALSE(asked.contains(QStringLiteral("(P001)"))) << asked.toStdString();
    EXPECT_TRUE(askedText(QStringLiteral("tamamlandı")).isEmpty()) << told().toStdString();
    EXPECT_EQ(monthTexts(), before) << "computed though the clerk said No";

    computeInWindow({Answer::Yes, Answer::Yes});
    EXPECT_FALSE(askedText(QStringLiteral("tamamlandı")).isEmpty()) << told().toStdString();
    EXPECT_TRUE(askedText(QStringLiteral("Puantajda bulunamadı")).isEmpty()) << told().toStdString();
    EXPECT_GT(toKurus(monthRow("P004").number(QStringLiteral("brut_hakedis"))), 0);
}

} // namespace
} // namespace velmora::test
