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
    // The month's rows, each as one text of its columns and values.
    static std::vector<std::string> monthTexts()
    {
        std::vector<std::string> out;
        for (const Row& r : RowStore(db(), QStringLiteral("bordro")).list(Where(QStringLiteral("bordro_ay"), january().text()), {Order{QStringLiteral("bid")}})) {
            QStringList parts;
            const QVariantMap m = r.toMap();
            for (auto it = m.cbegin(); it != m.cend(); ++it)
                parts << it.key() + u'=' + it.value().toString();
            out.push_back(parts.join(u'|').toStdString());
        }
        return out;
    }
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
        auto* sources = sheet->findChild<QComboBox*>(QStringLiteral("yazayar"));
        ASSERT_TRUE(sources);
        makeActive(sources);
        sources->setFocus();
        QTest::keyClick(sources, Qt::Key_Home);
        for (int k = 0; k < sources->count() && !sources->currentText().startsWith(QString::fromUtf8(typed)); ++k)
            QTest::keyClick(sources, Qt::Key_Down);
        ASSERT_TRUE(sources->currentText().startsWith(QString::fromUtf8(typed))) << sources->currentText().toStdString();
        answerYes();
        press(sheet, "verialButton");
    }
    void typeIntoSheet(attendance::TaylikpunajF* sheet, const char* pkod, int column, const char* keys)
    {
        makeActive(sheet);
        const int row = sheet->grid().findRow(QString::fromLatin1(pkod));
        ASSERT_GE(row, 0) << pkod;
        clickCell(sheet->view(), row, column);
        QTest::keyClicks(sheet->view(), QString::fromLatin1(keys));
        QTest::keyClick(sheet->view(), Qt::Key_Return);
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
    EXPECT_TRUE(asked.contains(QStringLiteral("Ali Yılmaz (P001): puantajda günlük 31.000,00, kartta günlük 34.100,00"))) << told().toStdString();
    EXPECT_FALSE(asked.contains(QStringLiteral("(P002)"))) << asked.toStdString();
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
