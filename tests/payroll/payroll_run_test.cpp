/*
 * Runs the monthly payroll against a real company database file holding four persons and checks
 * what it leaves behind: bordro rows, the wage on the pers cards, the month's lock and the texts
 * shown to the clerk. A test first changes cards, sheet rows or the RunSetup, then starts the run,
 * then reads the result back from the database through the fixture's helpers. The scripted
 * prompter is shared state: answers must be queued before the run that asks for them, and its
 * recorded texts are read afterwards. The tests that kill a process or delete from another one
 * close the file first and open it again. Amounts are compared as whole kuruş, so 22,104.67 is
 * written 2210467.
 */
#include "four_person_month.h"
#include "accounts/payment_tables.h"
#include "accounts/perscari_table.h"
#include "attendance/aypuantaj_schema.h"
#include "attendance/sheet_sources.h"
#include "attendance/sheet_store.h"
#include "common/database.h"
#include "common/prompter.h"
#include "common/rounding.h"
#include "common/row_store.h"
#include "payroll/bordro_schema.h"
#include "payroll/payroll_run.h"
#include "personnel/definitions_schema.h"
#include "personnel/children.h"
#include "personnel/pers_schema.h"
#include "rates/payroll_params.h"
#include "shell/working_year.h"

#include <QDir>
#include <QTemporaryDir>
#include <cmath>
#include <csignal>
#include <gtest/gtest.h>
#include <memory>

namespace velmora::test {
namespace {

using payroll::PayrollRun;
using payroll::RunOutcome;
using payroll::RunSetup;

// The four-person January 2025 company file, with the run's own checks.
struct PayrunFixture : ::testing::Test, FourPersonMonth {
    using FourPersonMonth::run;

    // Puts the person in the workplace Merkez and passes the extra columns on unchanged. This name
    // hides the base's addPerson, so the call has to be qualified; unqualified it would find just
    // this two-argument version and not compile.
    Row addPerson(const QString& pkod, std::initializer_list<std::pair<QString, QVariant>> extra)
    {
        return FourPersonMonth::addPerson(pkod, QStringLiteral("Merkez"), QString(), extra);
    }

    // Looks the row up by month and person code, with the year fixed to 2025; a row of another
    // year has to be read directly, as the December 2024 test does.
    Row row(const QString& pkod, int month = 1)
    {
        auto r = RowStore(db, QStringLiteral("bordro"))
                     .first(Where(QStringLiteral("bordro_ay"), WorkingPeriod(2025, month).text()).and_(QStringLiteral("personel_kodu"), pkod));
        // An EXPECT and not an ASSERT, since fatal assertions can stand only in functions
        // returning void. When the row is missing an empty Row goes back, the test runs on, and
        // the message already names the person.
        EXPECT_TRUE(r.has_value()) << pkod.toStdString();
        return r.value_or(Row{});
    }
    // Converts the stored number to an integer before comparing, so a test states an exact kuruş
    // figure and no floating-point tolerance is needed.
    qint64 kurus(const QString& pkod, const char* field, int month = 1) { return toKurus(row(pkod, month).number(QString::fromLatin1(field))); }
    int rowCount(int month = 1) { return RowStore(db, QStringLiteral("bordro")).count(Where(QStringLiteral("bordro_ay"), WorkingPeriod(2025, month).text())); }
    bool locked(int month) { return shell::WorkingYear(db).isClosed(WorkingPeriod(2025, month)); }
    // Takes the rows of every month, not of one, and sorts them by bid so that two snapshots can
    // be compared position by position.
    std::vector<Row> allRows() { return RowStore(db, QStringLiteral("bordro")).list({}, {Order{QStringLiteral("bid")}}); }

    // The month's run in a second process on the same file, killed once it has stored that many
    // rows inside its transaction; the file is open again afterwards.
    void runKilledAfterStoredRows(int rows)
    {
        // The path is taken before the file is closed. Both this process and the child open the
        // same file in turn, not at the same time, because an SQLite connection must not be
        // carried over into a forked process.
        const QString path = dir.filePath(QStringLiteral("F1.db"));
        // The fixture's copy of the handle goes before the object that holds the connection, so
        // nothing still refers to the connection when it is closed.
        db = QSqlDatabase();
        file.reset();
        // The block runs in a child process: whatever it changes in memory is lost, and just its
        // writes to the file can be seen here. Should the run end before storing that many rows,
        // the child reaches exit(0) and the expectation fails, so a kill that did not happen
        // cannot pass unnoticed.
        EXPECT_EXIT(
            {
                ScopedDatabase child(path, DbKind::Company);
                ScopedScriptedPrompter answers;
                answers->queueAnswer(Answer::Yes);
                RunSetup s = setup();
                s.db = child.db();
                s.afterStoredRow = [rows](int stored) {
                    // SIGKILL cannot be caught, so no destructor and no rollback runs in the
                    // child. What becomes of the half-written month is then up to SQLite's own
                    // recovery when the file is next opened.
                    if (stored == rows)
                        std::raise(SIGKILL);
                };
                PayrollRun(s).yukle();
                std::exit(0);
            },
            ::testing::KilledBySignal(SIGKILL), "");
        // Both members are set again, since the fixture's helpers read through db; a test can go
        // on with rowCount() or row() straight after the kill.
        file = std::make_unique<ScopedDatabase>(path, DbKind::Company);
        db = file->db();
    }
};

// The columns in which two stored rows differ.
QStringList payrunDiff(const Row& a, const Row& b)
{
    // Returns an empty list for equal rows, otherwise entries such as "calis_gun=30/27", with a's
    // value first. The walk goes over a's columns, so the row whose columns must all be matched
    // belongs in the first place. Returning the texts instead of a bool lets a failing test show
    // which figure moved.
    QStringList out;
    const QVariantMap held = a.toMap();
    for (auto it = held.cbegin(); it != held.cend(); ++it)
        if (it.value() != b.value(it.key()))
            out << it.key() + QLatin1Char('=') + it.value().toString() + QLatin1Char('/') + b.value(it.key()).toString();
    return out;
}

// The expected figures of one person, in kuruş.
struct PayrunCase {
    const char* name;
    const char* pkod;
    qint64 net, incomeTax, stampTax;
};

// The reference month: net, income tax and stamp tax of each person, then the totals over the
// month, the lock and the run's own check. A change to a rate or a rounding step shows up here
// first.
TEST_F(PayrunFixture, JanuaryTwentyTwentyFiveToTheKurus)
{
    RunSetup s = setup();
    std::vector<int> progress;
    // Packs both arguments into one number: 304 means 3 done of 4. This reads back unambiguously
    // while the total stays below 100.
    s.progress = [&](int done, int total) { progress.push_back(done * 100 + total); };
    const RunOutcome out = run(s);
    // Progress is reported once for each person, counting from 1, and the last report has done
    // equal to total.
    EXPECT_EQ(progress, (std::vector<int>{104, 204, 304, 404}));
    ASSERT_EQ(out.status, RunOutcome::Status::Done) << out.message.toStdString();
    // Covers a minimum-wage earner with no tax at all, a gross wage, an agreed net and a retired
    // person. For the agreed net the expected net is the round 30,000.00, and the gross is what
    // the run has to find.
    const PayrunCase cases[] = {
        {"minimum_wage", "P001", 2210467, 0, 0},
        {"gross", "P002", 3568403, 242180, 14417},
        {"agreed_net", "P003", 3000000, 140809, 8382},
        {"retired", "P004", 2687288, 84680, 3032},
    };
    for (const PayrunCase& c : cases) {
        const QString code = QString::fromLatin1(c.pkod);
        EXPECT_EQ(kurus(code, "net_hakedis"), c.net) << c.name;
        EXPECT_EQ(kurus(code, "net_gelir_vergisi") , c.incomeTax) << c.name;
        EXPECT_EQ(kurus(code, "damga_vergisi"), c.stampTax) << c.name;
    }
    // An agreed net of 30,000.00 needs a gross of 37,049.30 this month.
    EXPECT_EQ(kurus(QStringLiteral("P003"), "brut_ucreti"), 3704930);
    // The run writes the gross it found back to the person's card as well, so the card and the
    // payroll row have to show the same figure.
    EXPECT_EQ(toKurus(RowStore(db, pers::table).first(Where(QStringLiteral("pkod"), QStringLiteral("P003")))->number(pers::brut)), 3704930);
    // Adds up after converting each row to kuruş, so the totals are sums of the figures as paid,
    // without the rounding drift of adding floating-point amounts.
    qint64 gross = 0, net = 0;
    for (const Row& r : allRows()) {
        gross += toKurus(r.number(QStringLiteral("toplam_brut_ucret")));
        net += toKurus(r.number(QStringLiteral("net_hakedis")));
    }
    EXPECT_EQ(gross, 13805480);
    // The sum of the four nets above: 2210467 + 3568403 + 3000000 + 2687288 = 11466158. When one
    // of those is changed on purpose, this total has to follow.
    EXPECT_EQ(net, 11466158);
    // A finished run closes its own month. That lock is what later refuses the run of an earlier
    // month in the same year.
    EXPECT_TRUE(locked(1));
    EXPECT_TRUE(out.check.passes());
}

// The second run starts with the month already locked by the first. A month's own lock does not
// refuse its rerun, and the rows are replaced, not appended: the count stays 4.
TEST_F(PayrunFixture, RunningAgainGivesTheSameRows)
{
    run();
    const std::vector<Row> first = allRows();
    run();
    const std::vector<Row> second = allRows();
    // Fatal, because the loop below uses first's positions to index second.
    ASSERT_EQ(second.size(), 4u);
    for (size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(payrunDiff(first[i], second[i]), QStringList{}) << i;
}

// February's row takes over the totals of the months before it. They must be set afresh on each
// run: adding them to what the row already holds would give 7650000 instead of 3825000 after the
// second February run.
TEST_F(PayrunFixture, FebruaryCarriesJanuaryAssignedNotAdded)
{
    run(1);
    const RunOutcome feb = run(2);
    ASSERT_EQ(feb.status, RunOutcome::Status::Done) << prompts->texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(kurus(QStringLiteral("P002"), "onceki_aylarGVmatrahi", 2), 3825000);
    // Despite the column's name this is not P002's own January net, which is 3568403. The figure
    // carried equals the net of the minimum-wage earner, 2210467.
    EXPECT_EQ(kurus(QStringLiteral("P002"), "onceki_aylarNETtoplami", 2), 2210467);
    run(2);
    EXPECT_EQ(kurus(QStringLiteral("P002"), "onceki_aylarGVmatrahi", 2), 3825000);
    EXPECT_EQ(kurus(QStringLiteral("P002"), "onceki_aylarNETtoplami", 2), 2210467);
    // A row kept from an earlier run, its person no longer due, is not rebuilt: still the same totals.
    RowStore(db, pers::table).updateWhere(Where(QStringLiteral("pkod"), QStringLiteral("P002")),
                                          Row{{QStringLiteral("cikis_tarihi"), QDate(2025, 1, 31)}});
    run(2);
    EXPECT_EQ(kurus(QStringLiteral("P002"), "onceki_aylarGVmatrahi", 2), 3825000);
    EXPECT_EQ(kurus(QStringLiteral("P002"), "onceki_aylarNETtoplami", 2), 2210467);
}

// Both ends of an employment count as worked days: 17 to 31 January gives 31 - 17 + 1 = 15 days,
// and 1 to 10 January gives 10.
TEST_F(PayrunFixture, HireAndExitInsideTheMonth)
{
    addPerson(QStringLiteral("P005"), {{QStringLiteral("giris_tarihi"), QDate(2025, 1, 17)}, {QStringLiteral("aldigi_ucret_brut"), 31000.0}});
    addPerson(QStringLiteral("P006"), {{QStringLiteral("cikis_tarihi"), QDate(2025, 1, 10)}, {QStringLiteral("aldigi_ucret_brut"), 31000.0},
                                       {QStringLiteral("istencikisnedeni"), QStringLiteral("03")}});
    run();
    EXPECT_EQ(row(QStringLiteral("P005")).number(QStringLiteral("calis_gun")), 15);
    // A month's wage is divided by 30 and not by January's 31 days: 31000 / 30 * 15 = 15500.00.
    // With 31 as divisor it would be 15000.00.
    EXPECT_EQ(kurus(QStringLiteral("P005"), "brut_hakedis"), 1550000);
    EXPECT_EQ(row(QStringLiteral("P006")).number(QStringLiteral("calis_gun")), 10);
    // The exit reason is copied from the card to the payroll row with its leading zero, so it has
    // to stay text.
    EXPECT_EQ(row(QStringLiteral("P006")).text(QStringLiteral("istencikisnedeni")), QStringLiteral("03"));
}

// A card paid the minimum wage ("B") is brought to the month's minimum wage by the run, its
// other fields kept; the row is computed on the same wage.
TEST_F(PayrunFixture, MinimumWageCardFollowsTheMonthsMinimumWage)
{
    run();
    const std::optional<Row> card = RowStore(db, pers::table).first(Where(QStringLiteral("pkod"), QStringLiteral("P001")));
    ASSERT_TRUE(card.has_value());
    // Needed beside the equality that follows: if the run had left both the card and the row on
    // 20,002.50, comparing the two with each other would still pass.
    EXPECT_NE(toKurus(card->number(pers::brut)), 2000250);
    EXPECT_EQ(toKurus(card->number(pers::brut)), kurus(QStringLiteral("P001"), "brut_ucreti"));
    EXPECT_EQ(card->text(pers::bruttenmi), QStringLiteral("B"));
    // The run writes to the card, so a column it has no business with is checked as well; an
    // update that replaced the whole card would lose it.
    EXPECT_EQ(card->text(QStringLiteral("isyeri")), QStringLiteral("Merkez"));
}

// December computed again after January of the next year: the minimum-wage card keeps the
// later month's minimum wage, and an agreed net's card the later month's gross; December's row
// is computed on December's.
TEST_F(PayrunFixture, ADecemberComputedAgainAfterJanuaryLeavesTheCardOnTheLaterMinimumWage)
{
    shell::WorkingYear(db).addMissingMonths(2024);
    RunSetup december = setup();
    december.month = WorkingPeriod(2024, 12);
    // Reads the wage from the card, not from a payroll row, since the card is the one place that
    // December's and January's runs both write to.
    const auto card = [this](const char* code = "P001") {
        return toKurus(RowStore(db, pers::table).first(Where(QStringLiteral("pkod"), QString::fromLatin1(code)))->number(pers::brut));
    };
    // December is computed first to learn its own wage figures, which the last checks need. Its
    // second run then happens when January's figures are already on the cards.
    ASSERT_EQ(run(december).status, RunOutcome::Status::Done);
    const qint64 decemberWage = card();
    const qint64 decemberGross = card("P003");
    ASSERT_EQ(run(1).status, RunOutcome::Status::Done);
    const qint64 januaryWage = card();
    const qint64 januaryGross = card("P003");
    // If the two months had the same figures, the later checks could not tell whether December had
    // overwritten the card, so the test stops here in that case.
    ASSERT_NE(januaryWage, decemberWage);
    ASSERT_NE(januaryGross, decemberGross);
    // January 2025 is locked by now and December 2024 still computes: a computed month of the next
    // year does not refuse the run as a later month of the same year does.
    ASSERT_EQ(run(december).status, RunOutcome::Status::Done);
    EXPECT_EQ(card(), januaryWage) << "December's run put the earlier year's minimum wage back on the card";
    EXPECT_EQ(card("P003"), januaryGross) << "December's run put its gross back on the agreed net's card";
    // Read directly with the key 202412, because row() looks in 2025. The payroll row must hold
    // December's wage even though the card already shows January's.
    EXPECT_EQ(toKurus(RowStore(db, QStringLiteral("bordro"))
                          .first(Where(QStringLiteral("bordro_ay"), QStringLiteral("202412")).and_(QStringLiteral("personel_kodu"), QStringLiteral("P001")))
                          ->number(QStringLiteral("brut_ucreti"))),
              decemberWage);
}

// With a saved sheet the days and the wage of the days come from the sheet and not from the card:
// 27 days and 40500, which is 45000 / 30 * 27.
TEST_F(PayrunFixture, SavedSheetDaysAndMissingReason)
{
    std::vector<attendance::SheetRow> rows;
    // The other three get full sheet rows too, because persons missing from a sheet that exists
    // are asked about before the run.
    for (const auto& [code, normal] : {std::pair{"P001", 20002.50}, std::pair{"P003", 30000.0}, std::pair{"P004", 30000.0}})
        rows.push_back(sheetRowOf(QString::fromLatin1(code), 30, normal));
    attendance::SheetRow p2 = sheetRowOf(QStringLiteral("P002"), 27, 40500);
    p2.ucretsizizin = 3;
    // The sheet keeps the reason as code and text, while the payroll row gets the code alone:
    // "01".
    p2.eksikgunnedeni = QStringLiteral("01 İstirahat");
    rows.push_back(p2);
    attendance::SheetStore(db).write(rows);
    run();
    const Row r = row(QStringLiteral("P002"));
    EXPECT_EQ(r.number(QStringLiteral("calis_gun")), 27);
    EXPECT_EQ(r.integer(QStringLiteral("ssk_gun")), 27);
    EXPECT_EQ(r.integer(QStringLiteral("ucretsizizin")), 3);
    EXPECT_EQ(r.text(QStringLiteral("eksikgunnedeni")), QStringLiteral("01"));
    EXPECT_EQ(toKurus(r.number(QStringLiteral("brut_hakedis"))), 4050000);
    // An agreed net person with a full sheet row is still paid exactly the net agreed.
    EXPECT_EQ(kurus(QStringLiteral("P003"), "net_hakedis"), 3000000);
}

// A gross row's daily wage is paid with the four decimals the sheet keeps it with; a row whose
// wage of the days is not its daily wage times its days gets the gross earned over its days.
TEST_F(PayrunFixture, DailyWageKeepsTheSheetsFourDecimals)
{
    // One sheet row for P002: its daily wage, its days, a deduction from the wage, and the daily
    // wage expected on the payroll row.
    struct Case {
        const char* name;
        double daily;
        int days;
        double deduction, paid;
    };
    // The part month shows why the daily wage is taken as stored: 1234.5678 * 17 is kept as
    // 20987.65, and dividing that by 17 gives 1234.5676. With a deduction the two no longer belong
    // together, so the gross decides: 1500 * 30 - 100 = 44900, and 44900 / 30 = 1496.6667.
    for (const Case& c :
         {Case{"third_of_88000", 2933.3333, 30, 0, 2933.3333}, Case{"four_decimals", 1234.5678, 30, 0, 1234.5678},
          Case{"part_month", 1234.5678, 17, 0, 1234.5678}, Case{"wage_deduction", 1500, 30, 100, 1496.6667}}) {
        std::vector<attendance::SheetRow> rows;
        for (const char* code : {"P001", "P003", "P004"})
            rows.push_back(sheetRowOf(QString::fromLatin1(code), 30, 30000));
        // The wage of the days is rounded to two decimals before the deduction comes off:
        // 2933.3333 * 30 = 87999.999 becomes 88000.00.
        attendance::SheetRow s = sheetRowOf(QStringLiteral("P002"), c.days, R2(c.daily * c.days) - c.deduction);
        s.gucret = c.daily;
        s.ucretten_kesinti_tutar = c.deduction;
        rows.push_back(s);
        attendance::SheetStore(db).write(rows);
        for (int k = 0; k < 4; ++k)
            prompts->queueAnswer(Answer::Yes);
        const RunOutcome out = run();
        ASSERT_EQ(out.status, RunOutcome::Status::Done) << c.name << ": " << out.message.toStdString();
        // Compared as whole ten-thousandths, so 2933.3333 becomes 29333333 and the fourth decimal
        // counts exactly.
        EXPECT_EQ(std::llround(row(QStringLiteral("P002")).number(QStringLiteral("yevmiye")) * 10000),
                  std::llround(c.paid * 10000))
            << c.name;
        // The cases share one prompter, so it is emptied before the next one queues its answers.
        prompts->clear();
    }
}

// A pay kind that is neither H nor A counts as gross. P005 has none, so his 30000 is taken as the
// gross earned and not grossed up as a net.
TEST_F(PayrunFixture, OnlyHAndAAreNetOnTheSheet)
{
    addPerson(QStringLiteral("P005"), {{QStringLiteral("ucret_bruttenmi"), QString()}, {QStringLiteral("aldigi_ucret_brut"), 30000.0}});
    std::vector<attendance::SheetRow> rows;
    for (const char* code : {"P001", "P002", "P003", "P004", "P005"})
        rows.push_back(sheetRowOf(QString::fromLatin1(code), 30, 30000));
    // A net-paid person without a paid day: the sheet's wage update is skipped, the agreed
    // net's gross-up of the card stands.
    rows[2] = sheetRowOf(QStringLiteral("P003"), 0, 1000);
    attendance::SheetStore(db).write(rows);
    // Turns the empty pay kind into a null after the card is written, so the run meets a card
    // without a value in that column.
    RowStore(db, pers::table).updateWhere(Where(QStringLiteral("pkod"), QStringLiteral("P005")), Row{{pers::bruttenmi, QVariant()}});
    run();
    EXPECT_EQ(kurus(QStringLiteral("P005"), "brut_hakedis"), 3000000);
    // The sheet's 1000 for no paid day does not reach the card: it ends on 37,049.30, the gross of
    // the agreed 30,000.00.
    EXPECT_EQ(toKurus(RowStore(db, pers::table).first(Where(QStringLiteral("pkod"), QStringLiteral("P003")))->number(pers::brut)), 3704930);
}

// A row fed from the hourly sheet, which holds other figures now than the row was saved beside
// (changed by another copy after the sheet's last save): the run names the person with both and
// asks before anything is computed, as for a changed card. No writes nothing; Yes computes the row
// as saved and takes it as saved beside the figures of now, so the next run asks nothing.
TEST_F(PayrunFixture, ARowFedFromAnHourlySheetChangedSinceIsAskedAbout)
{
    std::vector<attendance::SheetRow> rows;
    for (const char* code : {"P001", "P002", "P003", "P004"})
        rows.push_back(sheetRowOf(QString::fromLatin1(code), 30, 30000));
    // P001's saved text differs from the hourly figures given below (165,00 against 166,30 hours),
    // while P003's is the same. So P001 has to be named, and P003 shows that an unchanged row is
    // left alone.
    rows[0].saatlik_puantaj = QStringLiteral("normal 165,00 saat, tutar 20.700,00");
    rows[2].saatlik_puantaj = QStringLiteral("normal 150,00 saat, tutar 18.000,00");
    attendance::SheetStore(db).write(rows);
    attendance::HourlyFigures hourly{{QStringLiteral("P001"), QStringLiteral("normal 166,30 saat, tutar 20.880,00")},
                                     {QStringLiteral("P003"), QStringLiteral("normal 150,00 saat, tutar 18.000,00")}};
    // Installs a process-wide reader that refers to the local variable hourly, so it must not stay
    // in place after this test.
    attendance::setHourlyFiguresReader([&hourly](const QSqlDatabase&, const WorkingPeriod&) { return hourly; });
    // Takes the reader out again on every way out of the test, including the early return of a
    // failed ASSERT. It is declared after hourly and therefore destroyed before it, so the reader
    // is gone while the variable still exists.
    struct ReaderGone {
        ~ReaderGone() { attendance::setHourlyFiguresReader({}); }
    } gone;
    // Picks out the questions about changed hourly figures by their wording, so other prompts of
    // the run do not disturb the count.
    const auto hourlyAsked = [&] {
        QStringList asked;
        for (const auto& rec : prompts->records())
            if (rec.text.contains(QStringLiteral("saatlik puantaj kayıtta")))
                asked << rec.text;
        return asked;
    };

    // Answers are used in the order they are queued: Yes starts the run, No turns down the
    // question about the hourly sheet.
    prompts->queueAnswer(Answer::Yes);
    prompts->queueAnswer(Answer::No);
    EXPECT_EQ(PayrollRun(setup()).yukle().status, RunOutcome::Status::Declined);
    EXPECT_EQ(rowCount(), 0);
    ASSERT_EQ(hourlyAsked().size(), 1) << prompts->texts().join(u'\n').toStdString();
    const QString asked = hourlyAsked().front();
    EXPECT_TRUE(asked.contains(QStringLiteral("(P001): saatlik puantaj kayıtta normal 165,00 saat, tutar 20.700,00; şimdi "
                                              "normal 166,30 saat, tutar 20.880,00")))
        << asked.toStdString();
    EXPECT_FALSE(asked.contains(QStringLiteral("(P003)"))) << asked.toStdString();

    // Without this the first run's question would still be among the records, and the count of one
    // below would come out as two.
    prompts->clear();
    prompts->queueAnswer(Answer::Yes);
    run();
    EXPECT_EQ(hourlyAsked().size(), 1) << prompts->texts().join(u'\n').toStdString();
    EXPECT_TRUE(prompts->texts().join(u'\n').contains(QStringLiteral("tamamlandı"))) << prompts->texts().join(u'\n').toStdString();
    EXPECT_EQ(rowCount(), 4);
    // The 30,000.00 is the wage the sheet row was saved with; the 20.880,00 of the hourly figures
    // does not enter the pay.
    EXPECT_EQ(kurus(QStringLiteral("P001"), "brut_hakedis"), 3000000) << "the row as saved";
    // The row's remembered text is replaced by the present one. That is what keeps the third run
    // from asking again.
    EXPECT_EQ(attendance::SheetStore(db).person(WorkingPeriod(2025, 1), QStringLiteral("P001"))->saatlik_puantaj, hourly.value(QStringLiteral("P001")));

    prompts->clear();
    run();
    EXPECT_TRUE(hourlyAsked().isEmpty()) << "asked again: " << prompts->texts().join(u'\n').toStdString();
}

// Persons without a saved sheet row in a month that has one are named and asked about before
// anything is computed: No writes nothing, Yes computes them from their cards, told no more.
TEST_F(PayrunFixture, PersonsMissingFromTheSheetAreAskedAboutBeforeTheRun)
{
    // P002 alone has a sheet row, so the month has a sheet and the three others are missing from
    // it.
    std::vector<attendance::SheetRow> rows{sheetRowOf(QStringLiteral("P002"), 30, 45000)};
    attendance::SheetStore(db).write(rows);
    prompts->queueAnswer(Answer::Yes);
    prompts->queueAnswer(Answer::No);
    EXPECT_EQ(PayrollRun(setup()).yukle().status, RunOutcome::Status::Declined);
    EXPECT_EQ(rowCount(), 0);
    // The run stops at the No, so the last text shown is the question itself.
    const QString asked = prompts->lastText();
    // QString::arg replaces both places of %1, which gives "AdP001 Soyad (P001)".
    for (const char* code : {"P001", "P003", "P004"})
        EXPECT_TRUE(asked.contains(QStringLiteral("Ad%1 Soyad (%1)").arg(QString::fromLatin1(code)))) << code << "\n" << asked.toStdString();
    EXPECT_FALSE(asked.contains(QStringLiteral("(P002)"))) << asked.toStdString();
    EXPECT_FALSE(asked.contains(QStringLiteral("tamamlandı")));

    prompts->clear();
    prompts->queueAnswer(Answer::Yes);
    const RunOutcome out = run();
    // The outcome still lists the three persons. They are just not told to the clerk a second
    // time, as the count of messages below shows.
    EXPECT_EQ(out.notInSheet.size(), 3);
    int told = 0;
    for (const auto& rec : prompts->records())
        if (rec.text.contains(QStringLiteral("Puantajda bulunamadı")))
            ++told;
    EXPECT_EQ(told, 0) << "named again after the run";
    EXPECT_EQ(rowCount(), 4);
}

// A month's saved sheet (never computed) whose rows were deleted, some or all, by each way of
// deleting them: the run names each person it would compute from the card alone in one question,
// also when no row is left, after a restart and when another copy deleted them. No writes nothing;
// Yes computes them from their cards, and the next run asks nothing more about them.
class DeletedSheetRows;
// One way of deleting sheet rows and what the run must then ask. The fixture class is declared
// ahead of it because each needs the other: remove takes the fixture, and the fixture takes this
// struct as its parameter.
struct DeletedRowsCase {
    const char* name;
    // Runs in the test's own process on the fixture; a deletion by another copy goes through
    // reopen(true).
    std::function<void(DeletedSheetRows&)> remove;
    QStringList named;    // the persons the question names
    bool otherCopy;       // asked by the question of a sheet another copy deleted
    bool askedAgain;      // the month still has rows: the next run names the others again
};
// GoogleTest finds this overload by the argument's namespace and prints the case's name; without
// it the report would show the struct's raw bytes.
void PrintTo(const DeletedRowsCase& c, std::ostream* os) { *os << c.name; }
class DeletedSheetRows : public PayrunFixture, public ::testing::WithParamInterface<DeletedRowsCase> {
public:
    // Closes the file and opens it again, as after a restart. With otherCopyDeletes, a child
    // process removes the month while the file is closed here, so this process takes no part in
    // the deletion and finds the rows gone.
    void reopen(bool otherCopyDeletes)
    {
        const QString path = dir.filePath(QStringLiteral("F1.db"));
        db = QSqlDatabase();
        file.reset();
        if (otherCopyDeletes) {
            // The month is removed in a separate process that ends normally. Exit code 0 is
            // checked, since a child that failed would leave the rows in place and the test would
            // examine a sheet nobody had deleted.
            EXPECT_EXIT(
                {
                    ScopedDatabase child(path, DbKind::Company);
                    attendance::SheetStore(child.db()).removeMonth(WorkingPeriod(2025, 1));
                    std::exit(0);
                },
                ::testing::ExitedWithCode(0), "");
        }
        file = std::make_unique<ScopedDatabase>(path, DbKind::Company);
        db = file->db();
    }
    // Counts both wordings, the one for rows deleted here and the one for rows deleted by another
    // copy, so that being asked once in each way would count as two.
    int questionsAsked()
    {
        int n = 0;
        for (const auto& rec : prompts->records())
            if (rec.text.contains(QStringLiteral("kayıtlı puantajı yok")) || rec.text.contains(QStringLiteral("silinmiş")))
                ++n;
        return n;
    }
};
const QStringList kFour{QStringLiteral("P001"), QStringLiteral("P002"), QStringLiteral("P003"), QStringLiteral("P004")};
// Three runs follow the deletion: a declined one that must write nothing, one that computes from
// the cards, and a rerun that shows whether the question has been settled.
TEST_P(DeletedSheetRows, AreAskedAboutOnceThenComputedFromTheCards)
{
    const DeletedRowsCase& c = GetParam();
    std::vector<attendance::SheetRow> rows;
    for (const QString& code : kFour)
        rows.push_back(sheetRowOf(code, 30, 30000));
    attendance::SheetStore(db).write(rows);
    c.remove(*this);
    // A fatal failure inside remove leaves just that function, so it has to be looked for here
    // before the runs start from a half-prepared sheet.
    ASSERT_FALSE(HasFatalFailure());

    prompts->clear();
    prompts->queueAnswer(Answer::Yes);
    prompts->queueAnswer(Answer::No);
    EXPECT_EQ(PayrollRun(setup()).yukle().status, RunOutcome::Status::Declined) << c.name;
    EXPECT_EQ(rowCount(), 0) << c.name;
    EXPECT_FALSE(locked(1)) << c.name;
    const QString asked = prompts->lastText();
    EXPECT_TRUE(asked.contains(c.otherCopy ? QStringLiteral("silinmiş") : QStringLiteral("kayıtlı puantajı yok"))) << asked.toStdString();
    // Checks both directions for each of the four: a person to be named is in the question, and
    // one whose sheet row still exists is not.
    for (const QString& code : kFour)
        EXPECT_EQ(asked.contains(u'(' + code + u')'), c.named.contains(code)) << c.name << " " << code.toStdString() << "\n"
                                                                              << asked.toStdString();

    prompts->clear();
    // Answers are queued generously, so a question asked once too often is answered as well and
    // then shows in questionsAsked().
    for (int k = 0; k < 4; ++k)
        prompts->queueAnswer(Answer::Yes);
    EXPECT_EQ(PayrollRun(setup()).yukle().status, RunOutcome::Status::Done) << c.name;
    EXPECT_EQ(rowCount(), 4) << c.name;
    EXPECT_EQ(questionsAsked(), 1) << c.name << ": " << prompts->texts().join(u" / ").toStdString();
    // The deleted sheet rows had 30 days. A zero here shows that the row was computed from the
    // card and not from figures left over from the deletion.
    for (const QString& code : c.named)
        EXPECT_EQ(row(code).integer(QStringLiteral("isgunu")), 0) << c.name << " " << code.toStdString() << " paid from a deleted row";
    // After a Yes the run clears the record of the deleted rows for the month; if it stayed, the
    // rerun below would ask again.
    EXPECT_TRUE(attendance::deletedSheetRows(db, WorkingPeriod(2025, 1)).isEmpty()) << c.name;

    prompts->clear();
    for (int k = 0; k < 4; ++k)
        prompts->queueAnswer(Answer::Yes);
    EXPECT_EQ(PayrollRun(setup()).yukle().status, RunOutcome::Status::Done) << c.name;
    // Where the sheet is empty the rerun asks nothing. Where P002 was saved again the month still
    // has a sheet, so the other three count as missing from it once more.
    EXPECT_EQ(questionsAsked(), c.askedAgain ? 1 : 0) << c.name << ": " << prompts->texts().join(u" / ").toStdString();
}
// Each way of deleting takes its own path through SheetStore: by person, by row id, by whole
// month, and by month from another process. The last case saves one person again after the
// deletion.
INSTANTIATE_TEST_SUITE_P(
    January2025, DeletedSheetRows,
    ::testing::Values(
        DeletedRowsCase{"one_by_one", [](DeletedSheetRows& f) {
                            // Removes one person at a time, so the month loses its last row by a
                            // personal deletion and not by removeMonth.
                            for (const QString& code : kFour)
                                attendance::SheetStore(f.db).removePersons(WorkingPeriod(2025, 1), {code});
                        }, kFour, false, false},
        DeletedRowsCase{"correction_window", [](DeletedSheetRows& f) {
                            // The row id is looked up by person just before its deletion.
                            for (const QString& code : kFour)
                                attendance::SheetStore(f.db).removeRow(attendance::SheetStore(f.db).person(WorkingPeriod(2025, 1), code)->pid);
                        }, kFour, false, false},
        DeletedRowsCase{"whole_month", [](DeletedSheetRows& f) { attendance::SheetStore(f.db).removeMonth(WorkingPeriod(2025, 1)); },
                        kFour, false, false},
        DeletedRowsCase{"whole_month_restarted", [](DeletedSheetRows& f) {
                            attendance::SheetStore(f.db).removeMonth(WorkingPeriod(2025, 1));
                            f.reopen(false);
                            // Reopening the file does not end this process, so what it remembers
                            // of the rows has to be dropped by hand to stand for a restart.
                            attendance::forgetEverySheetRowSeen(f.db); // a new process has seen nothing
                        }, kFour, false, false},
        DeletedRowsCase{"whole_month_by_another_copy", [](DeletedSheetRows& f) { f.reopen(true); },
                        kFour, true, false},
        DeletedRowsCase{"one_saved_again", [](DeletedSheetRows& f) {
                            attendance::SheetStore(f.db).removeMonth(WorkingPeriod(2025, 1));
                            std::vector<attendance::SheetRow> again{f.sheetRowOf(QStringLiteral("P002"), 30, 30000)};
                            attendance::SheetStore(f.db).write(again);
                            // Saving P002 again takes him off the record of deleted rows, while
                            // the other three stay on it.
                            EXPECT_EQ(attendance::deletedSheetRows(f.db, WorkingPeriod(2025, 1)).keys(),
                                      (QStringList{QStringLiteral("P001"), QStringLiteral("P003"), QStringLiteral("P004")}));
                        }, {QStringLiteral("P001"), QStringLiteral("P003"), QStringLiteral("P004")}, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Both P002 and P004 get a new wage on their cards, but the run is restricted to P002. P004's
// change is what makes the test sharp: a run over everybody would alter his row too.
TEST_F(PayrunFixture, SinglePersonRunTouchesOnlyThatRow)
{
    run();
    const std::vector<Row> before = allRows();
    RowStore(db, pers::table).updateWhere(Where(QStringLiteral("pkod"), QStringLiteral("P002")), Row{{pers::brut, 50000.0}});
    RowStore(db, pers::table).updateWhere(Where(QStringLiteral("pkod"), QStringLiteral("P004")), Row{{pers::brut, 50000.0}});
    RunSetup s = setup();
    s.restriction.singleOn = true;
    s.restriction.singlePerno = 2;
    s.restriction.singlePkod = QStringLiteral("P002");
    s.restriction.singleName = QStringLiteral("AdP002 Soyad");
    run(s);
    const std::vector<Row> after = allRows();
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
        // The restricted person's row follows the new wage of 50,000.00; each other row must be
        // equal in its columns to the one stored before.
        if (after[i].text(QStringLiteral("personel_kodu")) == QLatin1String("P002"))
            EXPECT_EQ(toKurus(after[i].number(QStringLiteral("brut_hakedis"))), 5000000);
        else
            EXPECT_EQ(payrunDiff(after[i], before[i]), QStringList{}) << i;
    }
}

// Each deduction or payment is fed from its own table, keyed by person, and ends on that person's
// payroll row: 100 of dues for P002, 2,000 for 2 days of leave for P004, 5,000 of advance for
// P001.
TEST_F(PayrunFixture, UnionDuesLeavePayAndAdvancesOfTheMonth)
{
    RowStore(db, QStringLiteral("sendikalilar"))
        .insert(Row{{QStringLiteral("sperkodu"), QStringLiteral("P002")}, {QStringLiteral("skesinti_sekli"), QStringLiteral("Tutar")},
                    {QStringLiteral("kesinti_tutari"), 100.0}, {QStringLiteral("vergi_muaf"), QStringLiteral("H")}});
    RowStore(db, QStringLiteral("izinucreti"))
        .insert(Row{{QStringLiteral("personel_kodu"), QStringLiteral("P004")}, {QStringLiteral("bordro_ay"), QStringLiteral("202501")},
                    {QStringLiteral("bordroyil"), 2025.0}, {QStringLiteral("ucretli_izin_tutari"), 2000.0}, {QStringLiteral("izingun"), 2}});
    RowStore(db, QStringLiteral("avans"))
        .insert(Row{{QStringLiteral("personel_kodu"), QStringLiteral("P001")}, {QStringLiteral("bordro_ay"), QStringLiteral("202501")},
                    {QStringLiteral("bordroyil"), 2025.0}, {QStringLiteral("verilen_avans"), 5000.0}});
    run();
    EXPECT_EQ(kurus(QStringLiteral("P002"), "sendika_aidati"), 10000);
    EXPECT_EQ(row(QStringLiteral("P002")).text(QStringLiteral("sendika_yap")), QStringLiteral("1"));
    EXPECT_EQ(kurus(QStringLiteral("P004"), "izinodemesi"), 200000);
    EXPECT_EQ(row(QStringLiteral("P004")).integer(QStringLiteral("izinodemegun")), 2);
    EXPECT_EQ(kurus(QStringLiteral("P001"), "avans_kesintisi"), 500000);
    // The leave pay taken back: the row's leave pay goes with it.
    RowStore(db, QStringLiteral("izinucreti")).removeWhere(Where(QStringLiteral("personel_kodu"), QStringLiteral("P004")));
    run();
    // The column has to be empty after the rerun. A run that set just the payments it found,
    // without resetting the others, would leave the earlier 2,000 in place.
    EXPECT_TRUE(row(QStringLiteral("P004")).isEmpty(QStringLiteral("izinodemesi")));
}

// The lock alone refuses the run: February is closed here without holding any payroll row. The
// refusal names the month whose records have to be deleted first.
TEST_F(PayrunFixture, FollowingMonthLockedRefusesAndWritesNothing)
{
    shell::WorkingYear(db).setClosed(WorkingPeriod(2025, 2), true);
    const RunOutcome out = PayrollRun(setup()).yukle();
    EXPECT_EQ(out.status, RunOutcome::Status::Refused);
    EXPECT_EQ(prompts->lastText(), QStringLiteral("Şubat Ay'ı bordrosu hesaplanmış!\n\rİşleme devam etmeden önce Şubat ayının kayıtlarını silin!"));
    EXPECT_EQ(rowCount(), 0);
    EXPECT_FALSE(locked(1));
}

TEST_F(PayrunFixture, NoWritesNothing)
{
    prompts->queueAnswer(Answer::No);
    EXPECT_EQ(PayrollRun(setup()).yukle().status, RunOutcome::Status::Declined);
    EXPECT_EQ(rowCount(), 0);
    EXPECT_FALSE(locked(1));
}

TEST_F(PayrunFixture, NoStillRemindsOfTheAdultStudentsOfTheLastRecountBefore2022)
{
    ChildRow child;
    child.perkod = QStringLiteral("P002");
    child.cocuk_adi = QStringLiteral("Ali");
    child.dogumtarihi = QDate(2004, 5, 1); // 20, in school, not working
    ASSERT_GT(ChildrenStore(db).saveChild(child), 0);
    // This run comes first because it recounts the children and so produces the names that the
    // later declined runs remind of.
    ASSERT_EQ(run(1).status, RunOutcome::Status::Done);
    EXPECT_FALSE(prompts->texts().join(QString()).contains(QStringLiteral("okuyor gözüküyor"))) << "not from 2022 on";

    RunSetup older = setup();
    // The reminder depends on the month being run, not on today's date: December 2021 shows it,
    // January 2025 does not.
    older.month = WorkingPeriod(2021, 12);
    prompts->clear();
    prompts->queueAnswer(Answer::No);
    EXPECT_EQ(PayrollRun(older).yukle().status, RunOutcome::Status::Declined);
    // The names are passed on as a list with a separator after each, so the expected text has ", "
    // after a single name too.
    EXPECT_EQ(prompts->lastText(), payroll::childrenMessage(QStringLiteral("AdP002 Soyad, ")));

    prompts->clear();
    prompts->queueAnswer(Answer::No);
    EXPECT_EQ(PayrollRun(setup()).yukle().status, RunOutcome::Status::Declined);
    EXPECT_EQ(prompts->records().size(), 1u) << "2025: the question alone";
}

// The names of the last recount belong to the company file they were counted in: a run
// declined in another company's file names nobody of the first one.
TEST_F(PayrunFixture, NoInAnotherCompanyNamesNobodyOfTheCompanyCountedBefore)
{
    ChildRow child;
    child.perkod = QStringLiteral("P002");
    child.cocuk_adi = QStringLiteral("Ali");
    child.dogumtarihi = QDate(2004, 5, 1); // 20, in school, not working
    ASSERT_GT(ChildrenStore(db).saveChild(child), 0);
    ASSERT_EQ(run(1).status, RunOutcome::Status::Done);

    // Another company's file: its run declined for December 2021.
    QTemporaryDir otherDir;
    // The directory is declared before the database in it, so the file is closed before its
    // directory is removed.
    const std::unique_ptr<ScopedDatabase> other = payrollCompanyFile(otherDir);
    RunSetup declined = setup();
    declined.month = WorkingPeriod(2021, 12);
    // Just the database is swapped, in the same process. Names remembered for the process and not
    // for the file would turn up in this run.
    declined.db = other->db();
    prompts->clear();
    prompts->queueAnswer(Answer::No);
    EXPECT_EQ(PayrollRun(declined).yukle().status, RunOutcome::Status::Declined);
    for (const QString& text : prompts->texts())
        EXPECT_FALSE(text.contains(QStringLiteral("AdP002"))) << "the other company's employee named: " << text.toStdString();

    // In the first company's file the reminder stays.
    declined.db = db;
    prompts->clear();
    prompts->queueAnswer(Answer::No);
    EXPECT_EQ(PayrollRun(declined).yukle().status, RunOutcome::Status::Declined);
    EXPECT_EQ(prompts->lastText(), payroll::childrenMessage(QStringLiteral("AdP002 Soyad, ")));
}

TEST_F(PayrunFixture, NoRatesPeriodShowsTheLoadersMessage)
{
    RunSetup s = setup();
    const rates::RatesFailure failure{rates::RatesFailure::Kind::NoPeriod, WorkingPeriod(2025, 1), {}};
    // Stands in for the rates loader and returns a failure instead of a month's rates. The run
    // must show that failure's own message and stop before writing.
    s.params = [failure](const WorkingPeriod&) -> rates::MonthParams { return failure; };
    EXPECT_EQ(run(s).status, RunOutcome::Status::NoRates);
    EXPECT_EQ(prompts->lastText(), failure.message());
    EXPECT_EQ(rowCount(), 0);
}

// Rows, card and lock are written together or not at all: an exception after the third stored row
// must leave the finished month as it was.
TEST_F(PayrunFixture, FailureWhileStoringKeepsTheOldMonth)
{
    run();
    const std::vector<Row> before = allRows();
    // The month is opened by hand so that the last check means something; otherwise the lock of
    // the first run would still be there and hide one set by the failed run.
    shell::WorkingYear(db).setClosed(WorkingPeriod(2025, 1), false);
    // A new agreed net makes the rerun compute other figures. With unchanged cards, rows written
    // by mistake would look the same as the old ones.
    RowStore(db, pers::table).updateWhere(Where(QStringLiteral("pkod"), QStringLiteral("P003")), Row{{QStringLiteral("aldigi_ucret_net"), 40000.0}});
    RunSetup s = setup();
    s.afterStoredRow = [](int stored) {
        if (stored == 3)
            throw DbError(QStringLiteral("disk dolu"));
    };
    EXPECT_EQ(run(s).status, RunOutcome::Status::Failed);
    const std::vector<Row> after = allRows();
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i)
        EXPECT_EQ(payrunDiff(after[i], before[i]), QStringList{}) << i;
    // The gross belonging to the new net of 40,000 must not stay on the card either, so the card
    // still shows the gross for 30,000.
    EXPECT_EQ(toKurus(RowStore(db, pers::table).first(Where(QStringLiteral("pkod"), QStringLiteral("P003")))->number(pers::brut)), 3704930);
    EXPECT_FALSE(locked(1));
}

// A write of the run that fails as a full disk fails it in the row layer: the clerk reads
// which file, why, what to do and that nothing of the month was changed, not a bare
// "Veritabanına yazılamadı.".
TEST_F(PayrunFixture, AFailedWriteSaysWhichFileWhyAndThatTheMonthIsUnchanged)
{
    RunSetup s = setup();
    // This local path hides the fixture's member of the same name, which is the open database. The
    // hook below captures it by value.
    const QString file = databasePath(db);
    s.afterStoredRow = [file](int stored) {
        // Unlike the plain error of the test before, this one carries the driver's text, SQLite's
        // code 13 for a full disk, and the path. The message to the clerk is built from these.
        if (stored == 2)
            throw DbError(QStringLiteral("Veritabanına yazılamadı."), QStringLiteral("database or disk is full (13)"), 13, file);
    };
    const RunOutcome out = run(s);
    EXPECT_EQ(out.status, RunOutcome::Status::Failed);
    EXPECT_EQ(rowCount(), 0);
    const QString said = prompts->lastText();
    EXPECT_EQ(out.message, said);
    // The message shows the path with the platform's separators, so the expected path is converted
    // before it is searched for.
    EXPECT_TRUE(said.contains(QDir::toNativeSeparators(file))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("Diskte yeterli yer yok"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("hiçbir kaydı değiştirilmedi"))) << said.toStdString();
}

// The month is killed on its first run, so the old state is an empty, open month: neither the two
// stored rows nor the lock may be there after reopening.
TEST_F(PayrunFixture, KilledInsideTheTransactionLeavesTheOldMonth)
{
    runKilledAfterStoredRows(2);
    EXPECT_EQ(rowCount(), 0);
    EXPECT_FALSE(locked(1));
}

// The same with a month of 10,000 persons, killed half-way through a rerun that changes every row.
TEST_F(PayrunFixture, KilledHalfWayThroughTenThousandPersonsLeavesTheMonthAsItWas)
{
    {
        RowStore pers(db, pers::table);
        // One transaction for all the inserts; ten thousand separate commits would take far
        // longer. The block around it ends both objects before the run starts.
        Transaction tx(db);
        for (int i = 1; i <= 10000; ++i) {
            // Pads the number to five digits, so 42 becomes K00042. The codes and the perno values
            // from 101 upwards keep clear of the four persons already there.
            const QString code = QStringLiteral("K%1").arg(i, 5, 10, QLatin1Char('0'));
            pers.insert(Row{{QStringLiteral("pkod"), code}, {QStringLiteral("perno"), 100 + i}, {QStringLiteral("adi"), QStringLiteral("Ad")},
                            {QStringLiteral("soyadi"), code}, {QStringLiteral("giris_tarihi"), QDate(2020, 1, 1)},
                            {QStringLiteral("emekli"), QStringLiteral("H")},
                            {QStringLiteral("ucret_bruttenmi"), i % 10 == 0 ? QStringLiteral("H") : QStringLiteral("E")},
                            {QStringLiteral("aldigi_ucret_brut"), 30000.0 + i}, {QStringLiteral("aldigi_ucret_net"), 25000.0 + i}});
        }
        tx.commit();
    }
    ASSERT_EQ(run().status, RunOutcome::Status::Done);
    // Boils the month down to one text: the number of rows and three totals. Each amount is
    // rounded to whole kuruş before summing, so the order in which SQLite adds the rows cannot
    // change the result.
    const auto figures = [&] {
        return scalar(db, QStringLiteral("SELECT count(*) || '/' || sum(round(brut_hakedis * 100)) || '/' || sum(round(net_hakedis * 100)) "
                                         "|| '/' || sum(round(gelir_vergisi * 100)) FROM bordro WHERE bordro_ay = '202501'")).toString();
    };
    const QString before = figures();
    // The cards are watched apart from the payroll rows, because the run also writes the gross of
    // an agreed net to the card, and every tenth person here has one.
    const QString cards = scalar(db, QStringLiteral("SELECT sum(round(aldigi_ucret_brut * 100)) FROM pers")).toString();
    // Every wage changes, so the rerun writes every row.
    exec(db, QStringLiteral("UPDATE pers SET aldigi_ucret_brut = aldigi_ucret_brut + 1000, aldigi_ucret_net = aldigi_ucret_net + 1000"));
    const QString changedCards = scalar(db, QStringLiteral("SELECT sum(round(aldigi_ucret_brut * 100)) FROM pers")).toString();
    ASSERT_NE(changedCards, cards);
    runKilledAfterStoredRows(5000);
    EXPECT_EQ(figures(), before);
    // The raise of 1000 was made before the run and must survive, while none of the gross figures
    // the killed run wrote to the cards may remain.
    EXPECT_EQ(scalar(db, QStringLiteral("SELECT sum(round(aldigi_ucret_brut * 100)) FROM pers")).toString(), changedCards);
    // The lock set by the first run has to be there still; a rerun that opened the month at its
    // start and died would otherwise leave it open.
    EXPECT_TRUE(locked(1));
    EXPECT_EQ(scalar(db, QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    // The same rerun, not killed, then changes the month.
    ASSERT_EQ(run().status, RunOutcome::Status::Done);
    EXPECT_NE(figures(), before);
}

TEST_F(PayrunFixture, MonthCheckComparesPersonsNotCounts)
{
    run();
    // A stale row of a person no longer due, and a due person without a row: same counts.
    Row stale = row(QStringLiteral("P004"));
    // The copied row must not bring its old key with it, so that the insert gets a bid of its own.
    stale.drop(QStringLiteral("bid"));
    stale.set(QStringLiteral("personel_kodu"), QStringLiteral("P999"));
    stale.set(QStringLiteral("personel_adi"), QStringLiteral("Eski"));
    stale.set(QStringLiteral("perno"), 999);
    RowStore(db, QStringLiteral("bordro")).insert(stale);
    RowStore(db, QStringLiteral("bordro")).removeWhere(Where(QStringLiteral("personel_kodu"), QStringLiteral("P004")));
    const payroll::MonthCheck c = payroll::BordroKontrol(db, WorkingPeriod(2025, 1), payroll::runPeriod(WorkingPeriod(2025, 1), true, 0));
    // One row too many and one too few cancel out: four due, four rows. Comparing the counts would
    // pass, so the check has to compare the persons.
    EXPECT_EQ(c.due, c.rows);
    EXPECT_FALSE(c.passes());
    EXPECT_EQ(c.missing, QStringList{QStringLiteral("AdP004 Soyad")});
    // The surname comes from P004's copied row and just the first name was changed, hence "Eski
    // Soyad".
    EXPECT_EQ(c.stale, QStringList{QStringLiteral("Eski Soyad")});
}

// A person computed in January is given an exit date before the month: his row is no longer
// rebuilt, and reruns must neither change it (its stored exemption once flipped the net on every
// rerun) nor report a negative count; the check names the row for the user to delete.
TEST_F(PayrunFixture, RowNotRebuiltKeepsEveryFigureAndIsReported)
{
    run();
    const Row before = row(QStringLiteral("P002"));
    RowStore(db, pers::table).updateWhere(Where(QStringLiteral("pkod"), QStringLiteral("P002")),
                                          Row{{QStringLiteral("cikis_tarihi"), QDate(2024, 12, 20)}});
    // Each rerun is compared with the row stored before the first. A figure that flips each time
    // is back to its old value after two runs, so looking just at the end could miss it.
    for (int rerun = 1; rerun <= 3; ++rerun) {
        prompts->clear();
        const RunOutcome out = run();
        ASSERT_EQ(out.status, RunOutcome::Status::Done) << rerun;
        // Three persons are rebuilt although four rows are stored, since the count leaves out the
        // row that was merely kept.
        EXPECT_EQ(out.rows, 3) << rerun;
        EXPECT_EQ(payrunDiff(before, row(QStringLiteral("P002"))), QStringList{}) << rerun;
        EXPECT_EQ(out.check.stale, QStringList{QStringLiteral("AdP002 Soyad")});
        const QString warning = out.check.message(QStringLiteral("Ocak"));
        EXPECT_TRUE(prompts->texts().contains(warning));
        // Taking the four stored rows from the three persons due would give -1; the number of
        // persons not computed has to read 0.
        EXPECT_TRUE(warning.contains(QStringLiteral("Hesaplanmamış toplam personel sayısı           : 0"))) << warning.toStdString();
        EXPECT_FALSE(warning.contains(QStringLiteral(": -"))) << warning.toStdString();
        EXPECT_TRUE(warning.contains(QStringLiteral("AdP002 Soyad"))) << warning.toStdString();
    }
    EXPECT_EQ(scalar(db, QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
}

// A restriction nobody matches (a typo in the workplace box) computes nobody and locks nothing:
// the month before can still be computed again and deleted.
TEST_F(PayrunFixture, RunWithNobodyToComputeChangesNothing)
{
    run(1);
    const std::vector<Row> january = allRows();
    RunSetup s = setup(2);
    s.restriction.workplace = QStringLiteral("Merkz");
    s.restriction.workplaceOn = true;
    prompts->clear();
    const RunOutcome out = run(s);
    EXPECT_EQ(out.status, RunOutcome::Status::Nobody);
    EXPECT_EQ(prompts->lastText(), QString::fromUtf8(payroll::kNobodyToCompute));
    for (const QString& t : prompts->texts())
        EXPECT_FALSE(t.contains(QStringLiteral("tamamlandı"))) << t.toStdString();
    EXPECT_EQ(rowCount(2), 0);
    EXPECT_FALSE(locked(2));
    // allRows() covers every month, so an equal size shows both that January is whole and that
    // nothing was added for February.
    EXPECT_EQ(allRows().size(), january.size());
    EXPECT_EQ(run(1).status, RunOutcome::Status::Done); // not refused by a locked February
    // The deletion asks for a confirmation of its own, and the empty restriction makes it cover
    // the whole month.
    prompts->queueAnswer(Answer::Yes);
    EXPECT_TRUE(payroll::tabloyusil(db, WorkingPeriod(2025, 1), {}));
    EXPECT_EQ(scalar(db, QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
}

// A period that closes on day 15 runs from the 16th of the month before: 16 to 28 February is 13
// days, 1 to 15 March is 15, together 28. The days for proration are March's 31.
TEST_F(PayrunFixture, PeriodDayCountsThePeriodInclusively)
{
    const auto p = payroll::runPeriod(WorkingPeriod(2025, 3), false, 15);
    EXPECT_EQ(p.first, QDate(2025, 2, 16));
    EXPECT_EQ(p.last, QDate(2025, 3, 15));
    EXPECT_EQ(p.length, 28);
    EXPECT_EQ(p.prorationDays, 31);
    addPerson(QStringLiteral("P005"), {{QStringLiteral("giris_tarihi"), QDate(2025, 3, 6)}, {QStringLiteral("aldigi_ucret_brut"), 30000.0}});
    RunSetup s = setup(3);
    s.periodDay = 15;
    run(s);
    // A person there for the whole period gets 30 days, although the period itself is 28 days
    // long.
    EXPECT_EQ(row(QStringLiteral("P002"), 3).number(QStringLiteral("calis_gun")), 30);
    EXPECT_EQ(row(QStringLiteral("P002"), 3).integer(QStringLiteral("ssk_gun")), 30);
    // Hired on 6 March, with the period ending on the 15th: 15 - 6 + 1 = 10 days.
    EXPECT_EQ(row(QStringLiteral("P005"), 3).number(QStringLiteral("calis_gun")), 10);
}

// The day count is checked before anything is stored: 33 days for one person stop the run for the
// whole month, and the message names him with his days.
TEST_F(PayrunFixture, TooManyPaidDaysStopBeforeWriting)
{
    std::vector<attendance::SheetRow> rows{sheetRowOf(QStringLiteral("P002"), 33, 45000)};
    attendance::SheetStore(db).write(rows);
    EXPECT_EQ(run().status, RunOutcome::Status::TooManyDays);
    EXPECT_TRUE(prompts->lastText().contains(QStringLiteral("AdP002 Soyad (33 gün)")));
    EXPECT_EQ(rowCount(), 0);
    EXPECT_FALSE(locked(1));
}

// The agreed net is prorated and the allowance comes on top: 30000 / 30 * 15 = 15000, plus 500,
// gives 15,500.00. The gross-up has to aim at that amount and not at the full month's net.
TEST_F(PayrunFixture, PartMonthExtraAimsAtTheProratedNet)
{
    addPerson(QStringLiteral("P005"), {{QStringLiteral("giris_tarihi"), QDate(2025, 1, 17)},
                                       {QStringLiteral("ucret_bruttenmi"), QStringLiteral("H")},
                                       {QStringLiteral("aldigi_ucret_net"), 30000.0},
                                       {QStringLiteral("aldigi_ucret_brut"), 30000.0},
                                       {QStringLiteral("yol_parasi"), QStringLiteral("E")}});
    // Travel allowance 1,000 a month, liable to SGK and tax: 500 for the 15 days.
    RunSetup s = setup();
    // The original loader is copied first and captured by value. The new one calls it, so taking
    // s.params itself by reference would make it call itself without end.
    auto base = s.params;
    s.params = [base](const WorkingPeriod& m) -> rates::MonthParams {
        PayrollParams p = base(m).params();
        p.yol_parasi = 1000;
        p.yol_parasi_ssk = p.yol_parasi_vergi = true;
        return p;
    };
    run(s);
    EXPECT_EQ(kurus(QStringLiteral("P005"), "net_hakedis"), 1550000);
}

// Follows January's lock through the deletions: refused while February is closed, then one person,
// then one workplace, then the rest. The lock goes with the last row and not before.
TEST_F(PayrunFixture, DeletionsRefuseUnderALockedFollowingMonth)
{
    run();
    // February is closed without having rows, which is enough to refuse both the month's deletion
    // and a single person's.
    shell::WorkingYear(db).setClosed(WorkingPeriod(2025, 2), true);
    EXPECT_FALSE(payroll::tabloyusil(db, WorkingPeriod(2025, 1), {}));
    EXPECT_FALSE(payroll::BuKiininBordrosunuSil(db, WorkingPeriod(2025, 1), row(QStringLiteral("P002")).integer(QStringLiteral("bid"))));
    EXPECT_EQ(rowCount(), 4);
    shell::WorkingYear(db).setClosed(WorkingPeriod(2025, 2), false);
    prompts->queueAnswer(Answer::Yes);
    EXPECT_TRUE(payroll::BuKiininBordrosunuSil(db, WorkingPeriod(2025, 1), row(QStringLiteral("P002")).integer(QStringLiteral("bid"))));
    EXPECT_EQ(rowCount(), 3);
    EXPECT_TRUE(locked(1));
    payroll::RunRestriction merkez;
    merkez.workplace = QStringLiteral("Merkez");
    merkez.workplaceOn = true;
    prompts->queueAnswer(Answer::Yes);
    // P002 is already gone, so this takes one more row and leaves two of the three.
    EXPECT_TRUE(payroll::tabloyusil(db, WorkingPeriod(2025, 1), merkez));
    EXPECT_EQ(rowCount(), 2); // the "Şube" rows stay, and keep the month locked
    EXPECT_TRUE(locked(1));
    payroll::RunRestriction sube;
    sube.workplace = QStringLiteral("Şube");
    sube.workplaceOn = true;
    prompts->queueAnswer(Answer::Yes);
    EXPECT_TRUE(payroll::tabloyusil(db, WorkingPeriod(2025, 1), sube));
    EXPECT_EQ(rowCount(), 0);
    // With no row left January is open again, as if it had not been computed.
    EXPECT_FALSE(locked(1));
}

// A later month that is locked or still holds rows refuses the run of an earlier month, named
// as the last such month; a month whose later months are open and empty computes.
struct LaterMonthCase {
    const char* name;
    int lockedMonth;   // 0: none
    int rowsMonth;     // a month given a row without its lock; 0: none
    const char* named; // empty: the run computes
};
class LaterMonths : public PayrunFixture, public ::testing::WithParamInterface<LaterMonthCase> {};
TEST_P(LaterMonths, RefuseTheRunOfAnEarlierMonth)
{
    // The lock and the stray row are set up independently, and 0 leaves either out, so one body
    // serves the cases for lock, rows, both and neither.
    const LaterMonthCase& c = GetParam();
    if (c.lockedMonth)
        shell::WorkingYear(db).setClosed(WorkingPeriod(2025, c.lockedMonth), true);
    if (c.rowsMonth)
        RowStore(db, QStringLiteral("bordro"))
            .insert(Row{{QStringLiteral("bordroyil"), 2025}, {QStringLiteral("bordro_ay"), WorkingPeriod(2025, c.rowsMonth).text()},
                        {QStringLiteral("personel_kodu"), QStringLiteral("P003")}, {QStringLiteral("onceki_aylarGVmatrahi"), 30600.0}});
    // March is the month run in every case, so months 4 to 7 lie after it and month 2 before it.
    const RunOutcome out = run(3);
    const QString named = QString::fromUtf8(c.named);
    if (named.isEmpty()) {
        EXPECT_EQ(out.status, RunOutcome::Status::Done) << c.name;
        return;
    }
    EXPECT_EQ(out.status, RunOutcome::Status::Refused) << c.name;
    // The message has the month's name in two places, and both have to be the last month that
    // stands in the way.
    EXPECT_EQ(prompts->lastText(), named + QStringLiteral(" Ay'ı bordrosu hesaplanmış!\n\rİşleme devam etmeden önce ") + named
                                       + QStringLiteral(" ayının kayıtlarını silin!")) << c.name;
    EXPECT_EQ(rowCount(3), 0) << c.name;
    EXPECT_FALSE(locked(3)) << c.name;
}
// With April locked and rows in July the clerk is told July, as deletion has to start from the
// end. Rows in June count although April and May are empty, and rows in February do not hinder
// March.
INSTANTIATE_TEST_SUITE_P(
    March2025, LaterMonths,
    ::testing::Values(LaterMonthCase{"following_locked", 4, 0, "Nisan"},
                      LaterMonthCase{"following_rows_without_lock", 0, 4, "Nisan"},
                      LaterMonthCase{"later_rows_after_an_empty_month", 0, 6, "Haziran"},
                      LaterMonthCase{"last_of_locked_and_rows", 4, 7, "Temmuz"},
                      LaterMonthCase{"earlier_month_rows_only", 0, 2, ""},
                      LaterMonthCase{"nothing_later", 0, 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace velmora::test
