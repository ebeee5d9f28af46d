// The wages that follow from a card's wage, on the assembled program: a payroll run over a sheet
// saved before the cards' wages changed names every such person with both figures before it
// computes and pays what its rows say; a month earlier than one computed or saved never sets a
// minimum-wage card back; the wage-increase window tells which cards it left out and which
// computed months the changed wages left behind. Figures in whole kuruş.
#include "attendance/TaylikpunajF.h"
#include "attendance/sheet_store.h"
#include "common/connections.h"
#include "common/prompter.h"
#include "common/rounding.h"
#include "common/row_store.h"
#include "common/session.h"
#include "payroll/payroll_run.h"
#include "payroll_reports/payroll_prints.h"
#include "personnel/pers_schema.h"
#include "rates/payroll_params.h"
#include "shell/hooks.h"
#include "shell/login.h"
#include "shell/windows.h"

#include "assembled_program.h"
#include "company_with_data.h"
#include "monthly_sheet.h"
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace velmora::test {
namespace {

class CardWageFollowers : public ProgramWalk {
protected:
    void SetUp() override { startWalk({QStringLiteral("A")}); }

    static QSqlDatabase db() { return connections().db(Conn::Company); }

    static Row card(const char* code)
    {
        const auto c = RowStore(db(), pers::table).first(Where(QStringLiteral("pkod"), QString::fromLatin1(code)));
        EXPECT_TRUE(c.has_value()) << code;
        return c.value_or(Row{});
    }
    static qint64 cardGross(const char* code) { return toKurus(card(code).number(pers::brut)); }

    static std::vector<Row> monthRows(const WorkingPeriod& month)
    {
        return RowStore(db(), QStringLiteral("bordro")).list(Where(QStringLiteral("bordro_ay"), month.text()), {Order{QStringLiteral("bid")}});
    }
    static std::vector<std::string> monthTexts(const WorkingPeriod& month) { return payrollRowTexts(db(), month); }
    static Row monthRow(const WorkingPeriod& month, const char* code)
    {
        for (const Row& r : monthRows(month))
            if (r.text(QStringLiteral("personel_kodu")) == QLatin1String(code))
                return r;
        ADD_FAILURE() << "no row of " << code;
        return {};
    }

    // A box of a window typed into key by key, as a clerk does.
    static void typeInto(QWidget* window, const char* box, const QString& text)
    {
        auto* e = window->findChild<QLineEdit*>(QString::fromLatin1(box));
        ASSERT_NE(e, nullptr) << box;
        QTest::mouseClick(e, Qt::LeftButton);
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(e, text);
    }
    static void press(QWidget* window, const char* button)
    {
        auto* b = window->findChild<QPushButton*>(QString::fromLatin1(button));
        ASSERT_NE(b, nullptr) << button;
        QTest::mouseClick(b, Qt::LeftButton);
    }

    // The wage-increase window, opened from the main window's menu.
    static QWidget* wageWindow()
    {
        EXPECT_EQ(shell::Hooks::run(shell::hook::AutomaticRaise), 1);
        return shell::WindowRegistry::existing(QStringLiteral("ucretF"));
    }
    // "Artışı Yap ve Sakla" with the rate and the label typed (and "Baş.Tar." when given), the
    // question answered Yes.
    void raise(const QString& rate, const QString& label, const QString& start = {})
    {
        QWidget* w = wageWindow();
        ASSERT_NE(w, nullptr);
        typeInto(w, "oranE", rate);
        typeInto(w, "aciklamaE", label);
        if (!start.isEmpty()) {
            auto* d = w->findChild<QDateEdit*>(QStringLiteral("DateTimePicker1"));
            ASSERT_NE(d, nullptr);
            d->setFocus();
            QTest::keyClick(d, Qt::Key_Home);
            QTest::keyClicks(d, start);
            // The stock date box lets the keys of its day section go: the day is stepped there.
            QTest::keyClick(d, Qt::Key_Home);
            const int day = start.left(2).toInt();
            for (int k = 0; k < 31 && d->date().day() != day; ++k)
                QTest::keyClick(d, d->date().day() < day ? Qt::Key_Up : Qt::Key_Down);
            QTest::keyClick(d, Qt::Key_Tab);
            ASSERT_EQ(d->date().toString(QStringLiteral("dd.MM.yyyy")), start);
        }
        prompts->clear();
        prompts->queueAnswer(Answer::Yes);
        press(w, "artisBut");
    }
    // "Artış Öncesine Geri Yükle" on the last run, the question answered Yes.
    void undoLastRun()
    {
        QWidget* w = wageWindow();
        ASSERT_NE(w, nullptr);
        prompts->clear();
        prompts->queueAnswer(Answer::Yes);
        press(w, "geriyukleBut");
    }

    // "BORDRO HESAPLA" in the payroll window with the answers given in order.
    void computeInWindow(std::initializer_list<Answer> answers)
    {
        ASSERT_EQ(shell::Hooks::run(shell::hook::PayrollRun), 1);
        QWidget* w = shell::WindowRegistry::existing(QStringLiteral("BordroFor"));
        ASSERT_NE(w, nullptr);
        prompts->clear();
        for (Answer a : answers)
            prompts->queueAnswer(a);
        press(w, "yukle");
    }

    // The month computed as the fixture computes it (the run's own class, the legal rates).
    void compute(const WorkingPeriod& month)
    {
        payroll::RunSetup run;
        run.db = db();
        run.month = month;
        run.params = [](const WorkingPeriod& m) -> rates::MonthParams {
            if (auto p = PayrollParams::statutory(m))
                return *p;
            return rates::RatesFailure{rates::RatesFailure::Kind::NoPeriod, m, {}};
        };
        prompts->clear();
        for (int k = 0; k < 6; ++k)
            prompts->queueAnswer(Answer::Yes);
        const payroll::RunOutcome out = payroll::PayrollRun(std::move(run)).yukle();
        ASSERT_EQ(out.status, payroll::RunOutcome::Status::Done) << prompts->texts().join(u" / "_qs).toStdString();
    }

    // The sheet opened and "Sakla" pressed, Hayır answered: the computed month's question.
    QString computedMonthsSaveQuestion()
    {
        attendance::TaylikpunajF* sheet = openMonthlySheet(*prompts);
        EXPECT_TRUE(sheet);
        if (!sheet)
            return {};
        prompts->clear();
        prompts->queueAnswer(Answer::No);
        QTest::mouseClick(sheet->findChild<QPushButton*>(QStringLiteral("sakla")), Qt::LeftButton);
        return askedText(QStringLiteral("hesaplanmış"));
    }
    QString askedText(const QString& part)
    {
        for (const auto& r : prompts->records())
            if (r.text.contains(part))
                return r.text;
        return {};
    }
};

// January computed from a saved sheet, every wage raised by 10 %, then "BORDRO HESAPLA" without the
// sheet opened again: the run names each person whose sheet wage is not the card's, with both
// figures, and stops on No with nothing written; on Yes its rows pay the sheet's wage and say so,
// and no figure of the old net goes back on the card.
TEST_F(CardWageFollowers, ARunOverASheetOfOldWagesNamesThemAndPaysWhatItShows)
{
    logInto(QStringLiteral("A"));
    fillCompanyWithData(*prompts);
    ASSERT_FALSE(HasFatalFailure());
    const WorkingPeriod january(2024, 1);

    raise(QStringLiteral("10"), QStringLiteral("Zam"));
    ASSERT_EQ(cardGross("P001"), 4950000);
    ASSERT_EQ(toKurus(card("P002").number(pers::net)), 3300000);
    const qint64 raisedNetCardGross = cardGross("P002");

    const std::vector<std::string> before = monthTexts(january);
    ASSERT_FALSE(before.empty());

    // No: the month stays as it was, and so do the cards.
    computeInWindow({Answer::Yes, Answer::No});
    const QString asked = askedText(QStringLiteral("Ali Yılmaz (P001)"));
    EXPECT_TRUE(asked.contains(QStringLiteral("Ali Yılmaz (P001): puantajda brüt 45.000,00, kartta brüt 49.500,00"))) << asked.toStdString();
    EXPECT_TRUE(asked.contains(QStringLiteral("Ayşe Yılmaz (P002): puantajda net 30.000,00, kartta net 33.000,00"))) << asked.toStdString();
    EXPECT_EQ(monthTexts(january), before) << "the month was computed though the clerk stopped";
    EXPECT_EQ(cardGross("P002"), raisedNetCardGross);

    // Yes: computed from the sheet as saved; what the row shows is what it pays.
    computeInWindow({Answer::Yes, Answer::Yes});
    EXPECT_FALSE(askedText(QStringLiteral("tamamlandı")).isEmpty()) << prompts->texts().join(u" / "_qs).toStdString();
    const Row ali = monthRow(january, "P001");
    EXPECT_EQ(toKurus(ali.number(QStringLiteral("brut_hakedis"))), 4500000);
    EXPECT_EQ(toKurus(ali.number(QStringLiteral("brut_ucreti"))), 4500000) << "the monthly wage is not the one paid";
    EXPECT_EQ(toKurus(ali.number(QStringLiteral("ucretsizizin"))), 0);
    // His payslip prints the wage paid beside the gross earned, and nowhere the card's new wage.
    payroll_reports::PrintSettings print;
    print.db = db();
    print.companyCode = QStringLiteral("A");
    print.month = january;
    print.reportDate = january.lastDay();
    print.minimumWage = 20002.50;
    payroll_reports::PreparedPrint payslip = payroll_reports::prepareSinglePayslip(ali, print);
    ASSERT_TRUE(payslip.report) << payslip.message.toStdString();
    const auto doc = payslip.report->prepare();
    EXPECT_EQ(doc.findPage(QStringLiteral("45.000,00"), 0), 0);
    EXPECT_EQ(doc.findPage(QStringLiteral("49.500,00"), 0), -1) << "the payslip prints a wage that was not paid";
    const Row ayse = monthRow(january, "P002");
    EXPECT_EQ(toKurus(ayse.number(QStringLiteral("brut_ucreti"))), toKurus(R2(ayse.number(QStringLiteral("brut_hakedis")))));
    EXPECT_EQ(cardGross("P001"), 4950000);
    EXPECT_EQ(toKurus(card("P002").number(pers::net)), 3300000);
    EXPECT_EQ(cardGross("P002"), raisedNetCardGross) << "the gross of the sheet's old net was written back on the card";
}

// December 2025 and January 2026 computed, then December's sheet opened and saved: the
// minimum-wage card keeps January's minimum wage; a wage-increase run in December then keeps
// that wage as the one before the raise, and its undo leaves it.
TEST_F(CardWageFollowers, AnEarlierMonthNeverSetsTheMinimumWageCardBack)
{
    const WorkingPeriod december(2025, 12), january(2026, 1);
    logInto(QStringLiteral("A"), 2025);
    ASSERT_TRUE(shell::Login::changeMonth(december));
    RowStore(db(), pers::table)
        .insert(Row{{QStringLiteral("pkod"), QStringLiteral("P001")}, {QStringLiteral("perno"), 1},
                    {QStringLiteral("adi"), QStringLiteral("Ali")}, {QStringLiteral("soyadi"), QStringLiteral("Yılmaz")},
                    {QStringLiteral("tckimlik"), QStringLiteral("10000000146")}, {QStringLiteral("giris_tarihi"), QDate(2020, 3, 2)},
                    {QStringLiteral("ucret_bruttenmi"), QStringLiteral("B")}, {QStringLiteral("aldigi_ucret_brut"), 26005.50},
                    {QStringLiteral("gunluk_ucrettenmi"), QStringLiteral("H")}, {QStringLiteral("emekli"), QStringLiteral("H")},
                    {QStringLiteral("SSKbelgeturu"), QStringLiteral("01")}, {QStringLiteral("SSKkanunno"), QStringLiteral("05510")},
                    {QStringLiteral("isyeri"), QStringLiteral("Merkez")}});
    compute(december);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(cardGross("P001"), 2600550);

    logInto(QStringLiteral("A"), 2026);
    ASSERT_TRUE(shell::Login::changeMonth(january));
    compute(january);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(cardGross("P001"), 3303000);

    // Back in December: its sheet opened and saved.
    logInto(QStringLiteral("A"), 2025);
    ASSERT_TRUE(shell::Login::changeMonth(december));
    ASSERT_EQ(shell::Hooks::run(shell::hook::AttendanceSheet), 1);
    auto* sheet = shell::WindowRegistry::get<attendance::TaylikpunajF>(QStringLiteral("aylikpunajF"));
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->month(), december);
    prompts->clear();
    for (int k = 0; k < 6; ++k)
        prompts->queueAnswer(Answer::Yes);
    press(sheet, "sakla");
    EXPECT_EQ(RowStore(db(), QStringLiteral("aypuantaj")).list(Where(QStringLiteral("bordro_ay"), december.text())).size(), 1u)
        << prompts->texts().join(u" / "_qs).toStdString();
    EXPECT_EQ(cardGross("P001"), 3303000) << "December's sheet set the card back";

    // December computed again.
    compute(december);
    EXPECT_EQ(cardGross("P001"), 3303000);

    // A raise in December keeps January's wage as the one before it; its undo leaves it.
    raise(QStringLiteral("10"), QStringLiteral("Zam"));
    const std::vector<Row> kept = RowStore(db(), QStringLiteral("ucret")).list(Where(QStringLiteral("aciklama"), QStringLiteral("Zam")));
    ASSERT_EQ(kept.size(), 1u) << prompts->texts().join(u" / "_qs).toStdString();
    EXPECT_EQ(toKurus(kept[0].number(pers::brut)), 3303000);
    EXPECT_EQ(cardGross("P001"), 3303000);
    undoLastRun();
    EXPECT_EQ(cardGross("P001"), 3303000);
}

// A raise and its undo say how many wages changed, which cards they left as they were and why
// (a minimum-wage card, a person who left), and which computed months no longer match the cards.
TEST_F(CardWageFollowers, WageRunsNameTheCardsLeftOutAndTheMonthsLeftBehind)
{
    logInto(QStringLiteral("A"));
    fillCompanyWithData(*prompts);
    ASSERT_FALSE(HasFatalFailure());
    RowStore(db(), pers::table)
        .insert(Row{{QStringLiteral("pkod"), QStringLiteral("P005")}, {QStringLiteral("perno"), 5},
                    {QStringLiteral("adi"), QStringLiteral("Ece")}, {QStringLiteral("soyadi"), QStringLiteral("Yılmaz")},
                    {QStringLiteral("tckimlik"), QStringLiteral("10000000155")}, {QStringLiteral("giris_tarihi"), QDate(2020, 3, 2)},
                    {QStringLiteral("ucret_bruttenmi"), QStringLiteral("B")}, {QStringLiteral("aldigi_ucret_brut"), 20002.50},
                    {QStringLiteral("gunluk_ucrettenmi"), QStringLiteral("H")}});

    raise(QStringLiteral("10"), QStringLiteral("Zam"), QStringLiteral("31.01.2024"));
    EXPECT_EQ(cardGross("P005"), 2000250);
    const QString told = prompts->lastText();
    EXPECT_EQ(prompts->records().back().kind.toStdString(), "info") << told.toStdString();
    for (const char* part : {"Ücret artışı yapıldı: 3 personelin ücreti arttı.",
                             "Ece Yılmaz (P005): asgari ücretli; ücreti asgari ücret (20.002,50) olarak kaldı.",
                             "Deniz Yılmaz (P004): 31.01.2024 tarihinde işten çıkmış; artış yapılmadı.",
                             // P003 is paid by the hour: his month is paid from his hourly sheet,
                             // which holds the wage from before the raise; it is named, not counted.
                             "Ocak 2024 (2 personel)",
                             "Ocak 2024: Can Yılmaz (P003) saat ücreti 120,00, kartında 132,00"})
        EXPECT_TRUE(told.contains(QString::fromUtf8(part))) << part << "\n" << told.toStdString();

    // February computed on the raised wages, then the raise undone: February no longer matches
    // the cards, and January, computed on the wages now back, matches them again.
    compute(WorkingPeriod(2024, 2));
    ASSERT_FALSE(HasFatalFailure());
    undoLastRun();
    EXPECT_EQ(cardGross("P001"), 4500000);
    const QString undone = prompts->lastText();
    EXPECT_EQ(prompts->records().back().kind.toStdString(), "info") << undone.toStdString();
    for (const char* part : {"Ücretler artış öncesine geri yüklendi: 3 personelin ücreti değişti.", "Şubat 2024 (2 personel)"})
        EXPECT_TRUE(undone.contains(QString::fromUtf8(part))) << part << "\n" << undone.toStdString();
    EXPECT_FALSE(undone.contains(QStringLiteral("Ocak 2024"))) << undone.toStdString();
}

// P001 paid 1.500 a day: a 10 % raise from February makes it 1.650 a day, counted and paid by
// February's run for its days; the undo puts 1.500 back.
TEST_F(CardWageFollowers, AWageRunRaisesTheDailyWageTheRunPays)
{
    logInto(QStringLiteral("A"));
    fillCompanyWithData(*prompts);
    ASSERT_FALSE(HasFatalFailure());
    RowStore(db(), pers::table)
        .update(Row{{QStringLiteral("pid"), card("P001").integer(QStringLiteral("pid"))}, {pers::gunluktenmi, QStringLiteral("E")},
                    {pers::gunluk, 1500.0}});
    raise(QStringLiteral("10"), QStringLiteral("Zam"), QStringLiteral("01.02.2024"));
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(toKurus(card("P001").number(pers::gunluk)), 165000);
    EXPECT_TRUE(prompts->lastText().contains(QStringLiteral("Ücret artışı yapıldı: 3 personelin ücreti arttı."))) << prompts->lastText().toStdString();
    compute(WorkingPeriod(2024, 2));
    ASSERT_FALSE(HasFatalFailure());
    const Row paid = monthRow(WorkingPeriod(2024, 2), "P001");
    EXPECT_GT(paid.number(QStringLiteral("calis_gun")), 0);
    EXPECT_EQ(toKurus(paid.number(QStringLiteral("brut_hakedis"))), toKurus(1650 * paid.number(QStringLiteral("calis_gun"))));
    undoLastRun();
    EXPECT_EQ(toKurus(card("P001").number(pers::gunluk)), 150000);
}

// A raise from February with January computed: January paid the wages before it, so it is not
// named; the months from the raise's start are.
TEST_F(CardWageFollowers, AWageRunNamesOnlyTheMonthsFromItsStart)
{
    logInto(QStringLiteral("A"));
    fillCompanyWithData(*prompts);
    ASSERT_FALSE(HasFatalFailure());
    raise(QStringLiteral("10"), QStringLiteral("Subat Zammi"), QStringLiteral("01.02.2024"));
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(cardGross("P001"), 4950000);
    const QString told = prompts->lastText();
    EXPECT_TRUE(told.contains(QStringLiteral("Ücret artışı yapıldı"))) << told.toStdString();
    EXPECT_FALSE(told.contains(QStringLiteral("Ocak 2024"))) << told.toStdString();
}

// January computed, then every wage raised: January's sheet opened again shows the new wages, and
// its "Sakla" names each person whose wage it now shows otherwise than the payroll paid, with both
// figures, before anything is stored; No stores nothing.
TEST_F(CardWageFollowers, AComputedMonthsSheetNamesTheWagesItWouldChange)
{
    logInto(QStringLiteral("A"));
    fillCompanyWithData(*prompts);
    ASSERT_FALSE(HasFatalFailure());
    raise(QStringLiteral("10"), QStringLiteral("Zam"));
    ASSERT_EQ(cardGross("P001"), 4950000);
    const auto storedDaily = [] {
        const auto s = attendance::SheetStore(db()).person(WorkingPeriod(2024, 1), QStringLiteral("P001"));
        return s ? std::llround(s->gucret * 10000) : -1;
    };
    const qint64 before = storedDaily();
    ASSERT_EQ(before, 15000000);

    const QString asked = computedMonthsSaveQuestion();
    EXPECT_TRUE(asked.contains(QStringLiteral("Ali Yılmaz (P001): bordroda ödenen brüt 45.000,00, puantajda brüt 49.500,00"))) << asked.toStdString();
    EXPECT_EQ(storedDaily(), before) << "stored though the clerk said No";
    EXPECT_TRUE(asked.contains(QStringLiteral("Ayşe Yılmaz (P002): bordroda ödenen net 30.000,00, puantajda net 33.000,00"))) << asked.toStdString();
}

// January computed, then P001's card turned to 1.600 a day: the sheet's save names his wage of the
// days as the gross it is, with the daily wage it is made of; a month's figure is never "günlük".
TEST_F(CardWageFollowers, AComputedMonthsSheetNamesADayPaidWageByItsKind)
{
    logInto(QStringLiteral("A"));
    fillCompanyWithData(*prompts);
    ASSERT_FALSE(HasFatalFailure());
    Row day{{QStringLiteral("pid"), card("P001").integer(QStringLiteral("pid"))},
            {pers::gunluktenmi, QStringLiteral("E")},
            {pers::gunluk, 1600.0}};
    RowStore(db(), pers::table).update(day);
    const QString asked = computedMonthsSaveQuestion();
    EXPECT_TRUE(asked.contains(QStringLiteral("Ali Yılmaz (P001): bordroda ödenen brüt 45.000,00, puantajda brüt 49.600,00 (günlük 1.600,00)")))
        << asked.toStdString();
    EXPECT_FALSE(asked.contains(QStringLiteral("günlük 45.000,00"))) << asked.toStdString();
}

// The same month's sheet opened again with no card changed: its save names nobody, neither the
// person paid on an agreed net (whose payroll holds the gross of it) nor one whose daily wage the
// payroll keeps to three decimals.
TEST_F(CardWageFollowers, AComputedMonthsSheetOfUnchangedCardsNamesNobody)
{
    logInto(QStringLiteral("A"));
    fillCompanyWithData(*prompts);
    ASSERT_FALSE(HasFatalFailure());
    attendance::TaylikpunajF* sheet = openMonthlySheet(*prompts);
    ASSERT_TRUE(sheet);
    prompts->clear();
    prompts->queueAnswer(Answer::No);
    QTest::mouseClick(sheet->findChild<QPushButton*>(QStringLiteral("sakla")), Qt::LeftButton);
    ASSERT_FALSE(prompts->texts().isEmpty());
    EXPECT_TRUE(askedText(QStringLiteral("bordroda ödenen")).isEmpty()) << askedText(QStringLiteral("bordroda ödenen")).toStdString();
}

} // namespace
} // namespace velmora::test
