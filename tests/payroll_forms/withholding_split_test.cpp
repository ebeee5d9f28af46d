/*
 * Covers the way from payroll rows to the withholding declaration and its text file. The split
 * functions sort the rows by daily wage into minimum, above and below groups, whose amounts are
 * whole kuruş. Severance and notice are then added, either to the report rows or to the lines of
 * the transfer file. The last tests go through the offer itself: question, file dialog, possible
 * overwrite question and writing, each with its own outcome. Its prompts take their answers from a
 * queue, so the answers must be queued in the order of the questions.
 */
#include "forms_fixture.h"

#include "common/cp1254.h"
#include "common/paths.h"
#include "payroll_forms/transfer_file.h"
#include "payroll_forms/withholding_split.h"

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::payroll_forms;
using velmora::test::kurus;

namespace {

// Monthly gross amounts; the split compares daily wages with a thirtieth of them. For 2025 that is
// 26.005,50 / 30 = 866,85, held as the key 86685, and for 2024 it is 666,75, held as 66675.
constexpr double kMinimumWage2025 = 26005.50;
constexpr double kMinimumWage2024 = 20002.50;

// The marker keeps a file that could not be opened apart from one that was written empty.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A chooser that records what the dialog was given and answers with `answer`.
struct SplitChooser {
    // Read when the dialog would open, so it can be set after the chooser is created. Left empty,
    // it acts as a cancelled dialog.
    QString answer;
    QString proposed, filter, suffix;
    // The returned function refers to this object, which therefore has to outlive the offer it is
    // passed to. The dialog's first argument is not recorded.
    TransferPathChooser fn()
    {
        return [this](const QString&, const QString& p, const QString& f, const QString& s) {
            proposed = p;
            filter = f;
            suffix = s;
            return answer;
        };
    }
};

} // namespace

// One person earns exactly the minimum and falls in its own group with no income tax; the other
// three are above. The below group counts its people in `workers`, not in `count`.
TEST(MonthlySplit, FourPersonJanuaryFigures)
{
    test::FormsMonth m;
    const MonthlySplit s = grupRAP(m.db, WorkingPeriod(2025, 1), {}, kMinimumWage2025);
    EXPECT_EQ(s.key, 86685);
    EXPECT_EQ(s.minimum.count, 1);
    EXPECT_EQ(s.minimum.earned, kurus(26005.50));
    EXPECT_EQ(s.minimum.incomeTax, 0);
    EXPECT_EQ(s.above.count, 3);
    EXPECT_EQ(s.above.earned, kurus(112049.30));
    EXPECT_EQ(s.above.incomeTax, kurus(4676.69));
    EXPECT_EQ(s.below.workers, 0);
    EXPECT_EQ(s.below.earned, 0);
}

// Guards the rule that no row is lost or counted twice: for each column, the three groups together
// must equal the month's totals. The added daily wage of 500 is under 866,85 and so lands in the
// below group. Its gross of 15.000 and earned amount of 5.000 differ on purpose, so that mixing up
// the two columns would show.
TEST(MonthlySplit, RowsAddUpToTheTotal)
{
    test::FormsMonth m;
    // A part-month row below the minimum daily wage joins the company's four.
    m.addBordro(QStringLiteral("202501"), QStringLiteral("P009"),
                {{QStringLiteral("yevmiye"), 500.0}, {QStringLiteral("brut_ucreti"), 15000.0}, {QStringLiteral("toplam_brut_ucret"), 5000.0},
                 {QStringLiteral("gv_matrahi"), 4250.0}, {QStringLiteral("gelir_vergisi"), 12.34}, {QStringLiteral("damga_vergisi"), 1.11}});
    const MonthlySplit s = grupRAP(m.db, WorkingPeriod(2025, 1), {}, kMinimumWage2025);
    EXPECT_EQ(s.below.workers, 1);
    EXPECT_EQ(s.below.earned, kurus(5000));
    EXPECT_EQ(s.below.incomeTax, kurus(12.34));
    const auto& t = s.totals;
    // The totals are doubles in lira while the groups are integers in kuruş, so the totals are
    // converted before they are compared.
    EXPECT_EQ(s.minimum.count + s.above.count + int(s.below.workers), int(t.sayitop));
    EXPECT_EQ(s.minimum.gross + s.above.gross + s.below.gross, kurus(t.brutto));
    EXPECT_EQ(s.minimum.earned + s.above.earned + s.below.earned, kurus(t.tbrutto));
    EXPECT_EQ(s.minimum.taxBase + s.above.taxBase + s.below.taxBase, kurus(t.gvmatrto));
    EXPECT_EQ(s.minimum.incomeTax + s.above.incomeTax + s.below.incomeTax, kurus(t.gvto));
    EXPECT_EQ(s.minimum.stampTax + s.above.stampTax + s.below.stampTax, kurus(t.dvto));
}

struct SplitKeyCase {
    const char* name;
    double yevmiye;
    // Expected number of people in each group; with a single row per case, exactly one of the
    // three is 1.
    int minimum, above, below;
};
class SplitAtTheKey : public ::testing::TestWithParam<SplitKeyCase> {};

// The same row goes through the monthly and the three-month split, which must agree on its group.
// In the three-month result the requested month is the last one, index 2; for March 2024 the
// indexes 0 and 1 are January and February.
TEST_P(SplitAtTheKey, DailyWageComparedInKurus)
{
    const auto& c = GetParam();
    test::FormsMonth m(false);
    m.addBordro(QStringLiteral("202403"), QStringLiteral("P001"),
                {{QStringLiteral("yevmiye"), c.yevmiye}, {QStringLiteral("brut_ucreti"), 20002.50}, {QStringLiteral("toplam_brut_ucret"), 20002.50}});
    const MonthlySplit s = grupRAP(m.db, WorkingPeriod(2024, 3), {}, kMinimumWage2024);
    EXPECT_EQ(s.key, 66675) << c.name;
    EXPECT_EQ(s.minimum.count, c.minimum) << c.name;
    EXPECT_EQ(s.above.count, c.above) << c.name;
    EXPECT_EQ(int(s.below.workers), c.below) << c.name;
    const ThreeMonthSplit q = grupRAP3(m.db, WorkingPeriod(2024, 3), {}, kMinimumWage2024);
    EXPECT_EQ(q.months[2].minimum.count, c.minimum) << c.name;
    EXPECT_EQ(q.months[2].above.count, c.above) << c.name;
    EXPECT_EQ(q.months[2].below.count, c.below) << c.name;
}

// A kuruş either way changes the group. The wage is rounded before it is compared: 666.749 becomes
// 66675, equal to the key, and counts as the minimum, although as a plain double it is smaller.
INSTANTIATE_TEST_SUITE_P(Key2024, SplitAtTheKey,
                         ::testing::Values(SplitKeyCase{"at_the_minimum", 666.75, 1, 0, 0},
                                           SplitKeyCase{"one_kurus_above", 666.76, 0, 1, 0},
                                           SplitKeyCase{"one_kurus_below", 666.74, 0, 0, 1},
                                           SplitKeyCase{"three_decimals_rounding_to_the_minimum", 666.749, 1, 0, 0}),
                         [](const auto& i) { return std::string(i.param.name); });

// The person on the minimum wage does not work at Şube, so that group becomes empty and two people
// remain above. The three-month split gets the same restriction and must find the same two.
TEST(MonthlySplit, FollowsTheReportRestrictions)
{
    test::FormsMonth m;
    payroll::BordroRestriction r;
    r.workplaceChecked = true;
    r.workplace = QStringLiteral("Şube");
    const MonthlySplit s = grupRAP(m.db, WorkingPeriod(2025, 1), r, kMinimumWage2025);
    EXPECT_EQ(s.minimum.count, 0);
    EXPECT_EQ(s.above.count, 2);
    const ThreeMonthSplit q = grupRAP3(m.db, WorkingPeriod(2025, 1), r, kMinimumWage2025);
    EXPECT_EQ(q.minimum.count + q.above.count, 2);
}

// Severance raises only the earned and stamp tax columns, while notice also raises the tax base
// and income tax. So earned is 90.000 + 50.000 + 10.000 = 150.000, but the tax base is 80.000 +
// 10.000 = 90.000. Stamp tax adds all three: 500 + 379,50 + 75,90 = 955,40. Gross stays at the
// payroll's 100.000.
TEST(MonthlyReportRows, NoticeAddsToTheTaxColumnsSeveranceDoesNot)
{
    payroll_reports::MonthTotals t;
    t.sayitop = 4;
    t.brutto = 100000;
    t.tbrutto = 90000;
    t.gvmatrto = 80000;
    t.gvto = 7000;
    t.dvto = 500;
    payroll::SeveranceNoticeMonth sn;
    sn.severance = 50000;
    sn.severanceStamp = 379.50;
    sn.severanceCount = 1;
    sn.notice = 10000;
    sn.noticeStamp = 75.90;
    sn.noticeIncomeTax = 1500;
    sn.noticeCount = 1;
    const MonthlyReportRows r = monthlyReportRows(t, sn);
    // Each payment counts as a worker of its own: 4 on the payroll, 1 severance and 1 notice make
    // 6.
    EXPECT_EQ(r.total.workers, 6);
    EXPECT_EQ(r.total.gross, kurus(100000));
    EXPECT_EQ(r.total.earned, kurus(150000));
    EXPECT_EQ(r.total.taxBase, kurus(90000));
    EXPECT_EQ(r.total.incomeTax, kurus(8500));
    EXPECT_EQ(r.total.stampTax, kurus(955.40));
    // The payments row joins severance and notice into one printed line, and its tax base stays
    // zero even though the notice row carries one.
    EXPECT_EQ(r.payments.taxBase, 0);
    EXPECT_EQ(r.severance.taxBase, 0);
    EXPECT_EQ(r.notice.taxBase, kurus(10000));
}

struct SplitYearsCase {
    const char* name;
    int year, month;
    const char* months;
    const char* years;
};
class DeclarationTexts : public ::testing::TestWithParam<SplitYearsCase> {};

// The expected texts hold Turkish letters in plain char literals, so they are decoded as UTF-8
// before the comparison.
TEST_P(DeclarationTexts, MonthsAndYears)
{
    const auto& c = GetParam();
    EXPECT_EQ(declarationMonthsText(WorkingPeriod(c.year, c.month)), QString::fromUtf8(c.months)) << c.name;
    EXPECT_EQ(declarationYearsText(WorkingPeriod(c.year, c.month)), QString::fromUtf8(c.years)) << c.name;
}

// The period is the given month and the two before it. January and February therefore reach back
// into the previous year and name two years, while March stays within one and uses the singular
// form.
INSTANTIATE_TEST_SUITE_P(ThreeMonths, DeclarationTexts,
                         ::testing::Values(SplitYearsCase{"january_2025", 2025, 1, "Kasım-Aralık-Ocak Aylarına ait", "2024 ve 2025 yılları"},
                                           SplitYearsCase{"february_2024", 2024, 2, "Aralık-Ocak-Şubat Aylarına ait", "2023 ve 2024 yılları"},
                                           SplitYearsCase{"march_2025", 2025, 3, "Ocak-Şubat-Mart Aylarına ait", "2025 yılı"}),
                         [](const auto& i) { return std::string(i.param.name); });

// The same restriction is filled step by step. Nothing checked gives an empty line, and a checked
// department without a name stands for all workplaces and departments. Once named, the parts are
// joined in the fixed order workplace, department, retired, no matter which was set first.
TEST(DeclarationPlaceLine, FromTheRestrictions)
{
    payroll::BordroRestriction r;
    EXPECT_EQ(declarationPlaceLine(r), QString());
    r.departmentChecked = true;
    EXPECT_EQ(declarationPlaceLine(r), QStringLiteral("TÜM İŞYERİ VE BÖLÜMLER"));
    r.department = QStringLiteral("Satış");
    EXPECT_EQ(declarationPlaceLine(r), QStringLiteral("Satış"));
    r.workplaceChecked = true;
    r.workplace = QStringLiteral("Şube");
    r.retiredChecked = true;
    r.retired = QStringLiteral("Emekli");
    EXPECT_EQ(declarationPlaceLine(r), QStringLiteral("Şube - Satış - Emekli"));
}

// Puts a low-paid row in December 2024, the middle month of the period ending in January 2025. Its
// daily wage of 400 is below the key, so the below row must consist of exactly this row's 12.000.
TEST(ThreeMonthSplit, RunningTotalLessAAndBIsTheBelowRow)
{
    test::FormsMonth m;
    m.addBordro(QStringLiteral("202412"), QStringLiteral("P001"),
                {{QStringLiteral("yevmiye"), 400.0}, {QStringLiteral("brut_ucreti"), 12000.0}, {QStringLiteral("toplam_brut_ucret"), 12000.0},
                 {QStringLiteral("damga_vergisi"), 2.5}});
    const ThreeMonthSplit q = grupRAP3(m.db, WorkingPeriod(2025, 1), {}, kMinimumWage2025);
    EXPECT_EQ(q.months[1].below.count, 1);
    EXPECT_EQ(q.below.earned, kurus(12000));
    EXPECT_EQ(q.below.stampTax, kurus(2.5));
    // January's two groups and the December row: 26.005,50 + 112.049,30 + 12.000 = 150.054,80.
    EXPECT_EQ(q.total.earned, kurus(26005.50 + 112049.30 + 12000));
}

// ---- the transfer file

TEST(TransferFile, FourPersonJanuaryBytes)
{
    // A line is a code, an amount and a tax, separated by tabs and ended by CR LF, with a decimal
    // comma and no thousands separator. On the 302 line the amount is the sum of the lines above,
    // 26.005,50 + 112.049,30 = 138.054,80, and the tax is the stamp tax. With no severance or
    // notice paid, the 013 and 015 lines are left out.
    test::FormsMonth m;
    const MonthlySplit s = grupRAP(m.db, WorkingPeriod(2025, 1), {}, kMinimumWage2025);
    const auto sn = payroll::KidemIhbarBul(m.db, WorkingPeriod(2025, 1), false, kMinimumWage2025);
    EXPECT_EQ(transferFileBytes(s, sn.months[0]),
              QByteArray("011\t26005,50\t0,00\r\n012\t112049,30\t4676,69\r\n302\t138054,80\t258,31\r\n"));
}

TEST(TransferFile, SeveranceAndNoticeLines)
{
    MonthlySplit s;
    s.minimum.earned = kurus(1000);
    s.minimum.stampTax = kurus(1);
    payroll::SeveranceNoticeMonth sn;
    sn.severance = 5000;
    sn.severanceStamp = 37.95;
    sn.notice = 2000.5;
    sn.noticeIncomeTax = 300.25;
    sn.noticeStamp = 15.18;
    EXPECT_EQ(fromCp1254(transferFileBytes(s, sn)),
              QStringLiteral("011\t1000,00\t0,00\r\n013\t5000,00\t0,00\r\n015\t2000,50\t300,25\r\n302\t8000,50\t54,13\r\n"));
    // The amount is passed in kuruş; the sign comes first and the last two digits follow the
    // comma.
    EXPECT_EQ(transferAmount(-310), QStringLiteral("-3,10"));
}

// Takes the offer through to success: the question is answered Yes, the dialog is given the
// proposed path, and the bytes go to the path it returns. The two differ here, so the test shows
// that the user's choice wins over the proposal.
TEST(TransferFile, WrittenUnderTheDataRootsMuhtasarFolder)
{
    test::FormsMonth m;
    const MonthlySplit s = grupRAP(m.db, WorkingPeriod(2025, 1), {}, kMinimumWage2025);
    const auto sn = payroll::KidemIhbarBul(m.db, WorkingPeriod(2025, 1), false, kMinimumWage2025);
    SplitChooser chooser;
    QTemporaryDir out;
    chooser.answer = out.filePath(QStringLiteral("MUHTASAR DEMO202501.txt"));
    m.prompts->clear();
    m.prompts->queueAnswer(Answer::Yes);
    const auto outcome = offerTransferFile(QStringLiteral("DEMO"), QStringLiteral("Örnek Tekstil A.Ş."), WorkingPeriod(2025, 1),
                                           [&] { return transferFileBytes(s, sn.months[0]); }, chooser.fn());
    EXPECT_EQ(outcome, TransferOutcome::Written);
    EXPECT_EQ(chooser.proposed, Paths::data(QStringLiteral("Muhtasar/MUHTASAR DEMO202501.txt")));
    EXPECT_EQ(chooser.filter, QStringLiteral("Txt (*.txt)"));
    EXPECT_EQ(chooser.suffix, QStringLiteral("txt"));
    EXPECT_EQ(readAll(chooser.answer), QByteArray("011\t26005,50\t0,00\r\n012\t112049,30\t4676,69\r\n302\t138054,80\t258,31\r\n"));
    // Exactly two prompts are allowed, the question and the success message. The chosen file does
    // not exist yet, so nothing is asked about overwriting.
    ASSERT_EQ(m.prompts->records().size(), 2u);
    EXPECT_EQ(m.prompts->records()[0].text, kMsgTransferQuestion);
    EXPECT_TRUE(m.prompts->lastText().endsWith(QStringLiteral("adresine başarıyla kayıt edildi")));
    EXPECT_TRUE(m.prompts->lastText().startsWith(QStringLiteral("Örnek Tekstil A.Ş. ünvanlı firmanın \n\r2025 yılı ve 01 ayına ait")));
}

// A month with nothing paid: told so, no file written, no success text.
TEST(TransferFile, AnEmptyPayrollWritesNoFile)
{
    // Without the run there are no payroll rows, and the severance and notice passed below are
    // empty too, so no line can be built. The queued Yes makes sure that the missing content ends
    // the offer, not a refusal.
    test::FormsMonth m(false);
    const MonthlySplit s = grupRAP(m.db, WorkingPeriod(2025, 1), {}, kMinimumWage2025);
    SplitChooser chooser;
    QTemporaryDir out;
    chooser.answer = out.filePath(QStringLiteral("bos.txt"));
    m.prompts->clear();
    m.prompts->queueAnswer(Answer::Yes);
    EXPECT_EQ(offerTransferFile(QStringLiteral("DEMO"), {}, WorkingPeriod(2025, 1), [&] { return transferFileBytes(s, {}); }, chooser.fn()),
              TransferOutcome::Nothing);
    EXPECT_FALSE(QFileInfo::exists(chooser.answer));
    EXPECT_EQ(m.prompts->lastText(), kMsgTransferNothing);
    for (const auto& r : m.prompts->records())
        EXPECT_FALSE(r.text.contains(QStringLiteral("başarıyla")));
}

// The first queued answer accepts the offer and the second refuses to replace the file. The old
// content must survive, and the last message must say that nothing was saved.
TEST(TransferFile, ExistingFileKeptOnNo)
{
    test::FormsMonth m(false);
    SplitChooser chooser;
    QTemporaryDir out;
    chooser.answer = out.filePath(QStringLiteral("eski.txt"));
    {
        // The inner block closes the file, so its content is on disk before the offer looks at it.
        QFile f(chooser.answer);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("eski");
    }
    m.prompts->clear();
    m.prompts->queueAnswer(Answer::Yes);
    m.prompts->queueAnswer(Answer::No);
    EXPECT_EQ(offerTransferFile(QStringLiteral("DEMO"), {}, WorkingPeriod(2025, 1), [] { return QByteArray("yeni"); }, chooser.fn()),
              TransferOutcome::Kept);
    EXPECT_EQ(m.prompts->records()[1].text, kMsgTransferOverwrite);
    EXPECT_EQ(m.prompts->lastText(), kMsgTransferNotSaved);
    EXPECT_EQ(readAll(chooser.answer), QByteArray("eski"));
}

// A path below a regular file cannot be created, which makes the write fail without relying on
// access rights. The offered content is not empty, so the outcome cannot be the one for nothing to
// write.
TEST(TransferFile, WriteFailureSaysSoWithoutSuccessText)
{
    test::FormsMonth m(false);
    QTemporaryDir out;
    const QString blocker = out.filePath(QStringLiteral("dosya"));
    {
        QFile f(blocker);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    SplitChooser chooser;
    chooser.answer = blocker + QStringLiteral("/MUHTASAR.txt"); // a folder that is a file
    m.prompts->clear();
    m.prompts->queueAnswer(Answer::Yes);
    EXPECT_EQ(offerTransferFile(QStringLiteral("DEMO"), {}, WorkingPeriod(2025, 1), [] { return QByteArray("x"); }, chooser.fn()),
              TransferOutcome::Failed);
    EXPECT_EQ(m.prompts->records().back().kind, QStringLiteral("error"));
    for (const auto& r : m.prompts->records())
        EXPECT_FALSE(r.text.contains(QStringLiteral("başarıyla")));
}

// The content is passed as a function so that it is built only after a Yes; `built` staying false
// proves that a refusal costs no work. In the second half the question is accepted, but the
// chooser's empty answer ends the offer as cancelled.
TEST(TransferFile, DeclinedOrCancelledWritesNothing)
{
    test::FormsMonth m(false);
    SplitChooser chooser;
    bool built = false;
    m.prompts->clear();
    m.prompts->queueAnswer(Answer::No);
    EXPECT_EQ(offerTransferFile(QStringLiteral("DEMO"), {}, WorkingPeriod(2025, 1), [&] { built = true; return QByteArray(); }, chooser.fn()),
              TransferOutcome::Declined);
    EXPECT_FALSE(built);
    m.prompts->queueAnswer(Answer::Yes);
    EXPECT_EQ(offerTransferFile(QStringLiteral("DEMO"), {}, WorkingPeriod(2025, 1), [] { return QByteArray("x"); }, chooser.fn()),
              TransferOutcome::Cancelled);
}

