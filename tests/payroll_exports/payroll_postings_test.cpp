/*
 * Tests how a month's net accruals and payments are posted into the perscari accounts, and how
 * those postings go when the payroll rows behind them go. The fixture runs the payroll first, so a
 * test starts from computed bordro rows; it then posts, changes an advance or deletes rows, posts
 * again and reads the accounts back by marker. Direct calls to postNetAccrual and postPayments
 * check the rows themselves, while runPayrollPosting adds the question, the completion text and
 * the error report, steered here by queued answers. The later fixtures build on the first one's
 * SetUp.
 */
#include "payroll_exports/payroll_postings.h"

#include "exports_fixture.h"
#include "test_support.h"

#include "accounts/posting.h"

using namespace velmora;
using payroll_exports::PostingPanel;

namespace {

class PayrollPostings : public ::testing::Test, public test::ExportsMonth {
protected:
    void SetUp() override
    {
        // The postings work from the bordro rows this run computes, so it comes before anything is
        // posted. The prompts are cleared only after it, because later tests count the records and
        // take the first one as the question.
        run();
        prompts->clear(); // the run's own messages
    }

    // Only the date differs from the panel's defaults. A test that wants a kind left out switches
    // it off on the returned copy, as second.advance and noAdvance.advance do.
    static PostingPanel panelOn(const QDate& date)
    {
        PostingPanel p;
        p.date = date;
        return p;
    }

    // Every movement of the file, in key order: what a failed run must leave untouched.
    QList<QVariantMap> everything() const
    {
        // Whole rows go into the maps, so a changed date or amount shows as well as a missing row,
        // and the fixed order lets two snapshots be compared with ==.
        QList<QVariantMap> out;
        for (const Row& r : RowStore(db, QStringLiteral("perscari")).list({}, {Order{QStringLiteral("bid")}}))
            out << r.toMap();
        return out;
    }
};

// The month is posted twice with different dates. Four rows at the end, not eight, show that the
// second run replaces the first one's movements instead of adding to them.
TEST_F(PayrollPostings, NetAccrualOnePerPersonReplacedByTheSecondRun)
{
    payroll_exports::postNetAccrual(month, db, panelOn(QDate(2025, 1, 31)));
    payroll_exports::postNetAccrual(month, db, panelOn(QDate(2025, 2, 3)));
    const std::vector<Row> rows = cari(db, accounts::marker::NetPay);
    ASSERT_EQ(rows.size(), 4u);
    // Kuruş amounts, one per person in the order cari returns them: 2210467 is 22,104.67. The loop
    // indexes this array by row number, so the size check above has to end the test when there are
    // more than four rows.
    const qint64 expected[] = {2210467, 3568403, 3000000, 2687288};
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        EXPECT_EQ(test::kurusOf(r, "alacak"), expected[i]) << r.text(QStringLiteral("personel_kodu")).toStdString();
        EXPECT_TRUE(r.isEmpty(QStringLiteral("borc")));
        EXPECT_EQ(r.text(QStringLiteral("aciklama")), QStringLiteral("Ocak Ayı Bordro Net Ücreti Tahakkuku"));
        EXPECT_EQ(r.text(QStringLiteral("muh_kodu")), QStringLiteral("Net Ücreti"));
        EXPECT_EQ(r.text(QStringLiteral("bordro_ay")), QStringLiteral("202501"));
        // The second panel's date: a row left over from the run of 31 January would fail here even
        // if its amount were right.
        EXPECT_EQ(r.dateTime(QStringLiteral("islem_tarihi")).date(), QDate(2025, 2, 3));
        EXPECT_EQ(r.text(QStringLiteral("para_cinsi")), QStringLiteral("TL"));
    }
    EXPECT_EQ(rows[1].text(QStringLiteral("personel_adi_soyadi")), QStringLiteral("AdP002 Soyad"));
    EXPECT_EQ(rows[1].text(QStringLiteral("isyeri")), QStringLiteral("Merkez"));
    EXPECT_EQ(rows[1].text(QStringLiteral("bolumu")), QStringLiteral("Yönetim"));
}

TEST_F(PayrollPostings, NetAccrualOfZeroIsPostedToo)
{
    // The computed net is overwritten with zero after the run. P004 must still get a movement, so
    // that the month keeps one accrual per person and four rows in all.
    setBordro(QStringLiteral("P004"), Row{{QStringLiteral("net_hakedis"), 0.0}});
    payroll_exports::postNetAccrual(month, db, panelOn(QDate(2025, 1, 31)));
    const std::vector<Row> rows = cari(db, accounts::marker::NetPay);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[3].text(QStringLiteral("personel_kodu")), QStringLiteral("P004"));
    EXPECT_EQ(test::kurusOf(rows[3], "alacak"), 0);
}

TEST_F(PayrollPostings, PaymentsThenAStaleAdvanceIsRemovedOnTheNextRun)
{
    payroll_exports::postPayments(month, db, panelOn(QDate(2025, 1, 31)));
    // Picks P002's rows under one marker. It reads the accounts anew at each call, so the same
    // lambda serves before and after the second posting.
    const auto p002 = [this](qint64 marker) {
        std::vector<Row> out;
        for (Row& r : cari(db, marker))
            if (r.text(QStringLiteral("personel_kodu")) == QLatin1String("P002"))
                out.push_back(r);
        return out;
    };
    auto bank = p002(accounts::marker::BankPayment);
    auto advance = p002(accounts::marker::PayrollAdvance);
    ASSERT_EQ(bank.size(), 1u);
    ASSERT_EQ(advance.size(), 1u);
    // The net pay of 35,684.03 less the advance of 5,000.00 leaves 30,684.03 for the bank, so the
    // two payments together equal the accrual.
    EXPECT_EQ(test::kurusOf(bank[0], "borc"), 3068403);
    EXPECT_EQ(bank[0].text(QStringLiteral("muh_kodu")), QStringLiteral("Banka Ödemesi"));
    EXPECT_EQ(bank[0].text(QStringLiteral("aciklama")), QStringLiteral("Ocak Ayı Bordro Net Ücreti Banka Ödemesi"));
    EXPECT_EQ(test::kurusOf(advance[0], "borc"), 500000);
    EXPECT_EQ(advance[0].text(QStringLiteral("aciklama")), QStringLiteral("Ocak Ayı Bordro Avans Ödemesi"));
    EXPECT_EQ(advance[0].text(QStringLiteral("muh_kodu")), QStringLiteral("Avans"));
    EXPECT_EQ(cari(db, accounts::marker::BankPayment).size(), 4u);

    // Without an advance the bank owes the full 35,684.03. The payroll has to run again first so
    // that the bordro row holds the new figures; the next posting must then raise the bank row in
    // place and drop the advance row, which no longer has an amount behind it.
    setAdvance(QStringLiteral("P002"), 0);
    run();
    payroll_exports::postPayments(month, db, panelOn(QDate(2025, 2, 1)));
    bank = p002(accounts::marker::BankPayment);
    ASSERT_EQ(bank.size(), 1u);
    EXPECT_EQ(test::kurusOf(bank[0], "borc"), 3568403);
    EXPECT_TRUE(p002(accounts::marker::PayrollAdvance).empty());
    EXPECT_EQ(cari(db, accounts::marker::BankPayment).size(), 4u);
}

// One way of posting a second time after P002's advance has become zero. The old advance row may
// go only if the second run covers both its kind and its person.
struct KeptCase : test::NamedCase {
    bool advanceChecked;
    bool restrictedToSube; // P002 falls outside the restriction
    bool advanceKept;
};

class PayrollPostingsKept : public PayrollPostings, public ::testing::WithParamInterface<KeptCase> {};

TEST_P(PayrollPostingsKept, UncheckedKindsAndPersonsOutsideTheRestrictionKeepTheirRows)
{
    const KeptCase& c = GetParam();
    payroll_exports::postPayments(month, db, panelOn(QDate(2025, 1, 31)));
    // From here P002's advance row is stale, so whether it survives depends only on the panel and
    // restriction of the second posting.
    setAdvance(QStringLiteral("P002"), 0);
    run();
    PostingPanel second = panelOn(QDate(2025, 2, 1));
    second.advance = c.advanceChecked;
    // Narrowed only after the first posting, which had to cover everyone. P002 works at "Merkez",
    // so "Şube" leaves that person out of the second run.
    if (c.restrictedToSube) {
        month.restriction.workplaceChecked = true;
        month.restriction.workplace = QStringLiteral("Şube");
    }
    payroll_exports::postPayments(month, db, second);
    // No filter on the person is needed, since P002 has the only advance of the month: one row
    // means kept, none means removed.
    EXPECT_EQ(cari(db, accounts::marker::PayrollAdvance).size(), c.advanceKept ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PayrollPostingsKept,
                         ::testing::Values(KeptCase{"checked_and_shown", true, false, false},
                                           KeptCase{"advance_unchecked", false, false, true},
                                           KeptCase{"person_outside_restriction", true, true, true}),
                         test::CaseName{});

// A posting together with the point at which it is made to break. The condition is pasted into the
// trigger's WHEN clause, so it must be an SQL expression over the NEW row.
struct FailCase : test::NamedCase {
    payroll_exports::PayrollPosting posting;
    const char* failsWhen; // the movement whose update the file refuses
};

class PayrollPostingsFailure : public PayrollPostings, public ::testing::WithParamInterface<FailCase> {};

// A failure after the second person leaves the accounts as they were and says so.
TEST_P(PayrollPostingsFailure, NothingOfAFailedRunRemains)
{
    // Both kinds are posted beforehand because the trigger watches UPDATE only. On empty accounts
    // the run under test would insert its rows and never meet the refusal.
    payroll_exports::postNetAccrual(month, db, panelOn(QDate(2025, 1, 15)));
    payroll_exports::postPayments(month, db, panelOn(QDate(2025, 1, 15)));
    // A new advance and a later date make the second run write different values before it reaches
    // the refused row. With unchanged values, a write that was not rolled back could go unnoticed
    // in the comparison.
    setAdvance(QStringLiteral("P002"), 1000.0);
    run();
    const QList<QVariantMap> before = everything();
    exec(db, QStringLiteral("CREATE TRIGGER fail_one BEFORE UPDATE ON perscari WHEN %1 "
                            "BEGIN SELECT RAISE(ABORT, 'disk dolu'); END")
                 .arg(QString::fromLatin1(GetParam().failsWhen)));
    // The posting asks before it writes, so without a Yes it would stop early and the trigger
    // would never fire.
    prompts->queueAnswer(Answer::Yes);
    EXPECT_FALSE(payroll_exports::runPayrollPosting(GetParam().posting, month, panelOn(QDate(2025, 2, 20)), {}));
    EXPECT_EQ(everything(), before);
    // The question is recorded too, so the error is looked for at the end of the list. Only the
    // start of the text is compared, which leaves room for details after the fixed message.
    EXPECT_EQ(prompts->records().back().kind, QStringLiteral("error"));
    EXPECT_TRUE(prompts->lastText().startsWith(QString::fromUtf8(payroll_exports::kMsgPostingFailed)));
}

// The first two cases break in the middle of one kind, the third after another kind is already
// complete. Together they require the rollback to span the whole run, not one person or one kind.
INSTANTIATE_TEST_SUITE_P(Postings, PayrollPostingsFailure,
                         ::testing::Values(FailCase{"net_accrual_third_person", payroll_exports::PayrollPosting::NetAccrual,
                                                    "NEW.personel_kodu = 'P003'"},
                                           FailCase{"payments_third_person", payroll_exports::PayrollPosting::Payments,
                                                    "NEW.personel_kodu = 'P003'"},
                                           // after every bank row of the month was written
                                           FailCase{"payments_later_kind", payroll_exports::PayrollPosting::Payments,
                                                    "NEW.bordroid = 93807061"}),
                         test::CaseName{});

// A month without payroll rows: told there is nothing to post, nothing asked or written,
// never "tamamlandı".
TEST_F(PayrollPostings, AMonthWithoutPayrollRowsHasNothingToPost)
{
    exec(db, QStringLiteral("DELETE FROM bordro"));
    for (const auto which : {payroll_exports::PayrollPosting::NetAccrual, payroll_exports::PayrollPosting::Payments}) {
        // Cleared on each turn so that the single record expected below belongs to this posting
        // alone. No answer is queued, because no question may come.
        prompts->clear();
        EXPECT_FALSE(payroll_exports::runPayrollPosting(which, month, panelOn(QDate(2025, 1, 31)), {}));
        ASSERT_EQ(prompts->records().size(), 1u);
        EXPECT_EQ(prompts->lastText(), QString::fromUtf8(payroll_exports::kMsgNothingToPost));
    }
    EXPECT_EQ(RowStore(db, QStringLiteral("perscari")).count(), 0);
}

// One button press: which posting, what the user answers and which texts must appear.
struct AskCase : test::NamedCase {
    payroll_exports::PayrollPosting posting;
    Answer answer;
    const char* question;
    const char* done; // nullptr: nothing posted, no message
    // The marker whose rows are counted after a Yes. After a No it is not consulted, as the whole
    // table must then be empty.
    qint64 marker;
};

class PayrollPostingsAsk : public PayrollPostings, public ::testing::WithParamInterface<AskCase> {};

TEST_P(PayrollPostingsAsk, QuestionThenCompletionMessage)
{
    const AskCase& c = GetParam();
    prompts->queueAnswer(c.answer);
    // The expected return value follows from done: a completion text means that something was
    // posted and true comes back, nullptr means false.
    EXPECT_EQ(payroll_exports::runPayrollPosting(c.posting, month, panelOn(QDate(2025, 1, 31)), {}), c.done != nullptr);
    ASSERT_GE(prompts->records().size(), 1u);
    // The question is the first record and the completion text, if there is one, the last. A Yes
    // therefore leaves exactly two records and a No leaves one.
    const auto& question = prompts->records().front();
    EXPECT_EQ(question.text, QString::fromUtf8(c.question));
    EXPECT_EQ(question.icon, Icon::None);
    if (c.done) {
        ASSERT_EQ(prompts->records().size(), 2u);
        EXPECT_EQ(prompts->lastText(), QString::fromUtf8(c.done));
        EXPECT_EQ(cari(db, c.marker).size(), 4u);
    } else {
        EXPECT_EQ(prompts->records().size(), 1u);
        EXPECT_EQ(RowStore(db, QStringLiteral("perscari")).count(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, PayrollPostingsAsk,
    ::testing::Values(AskCase{"net_yes", payroll_exports::PayrollPosting::NetAccrual, Answer::Yes, payroll_exports::kAskNetAccrual,
                              payroll_exports::kDoneNetAccrual, accounts::marker::NetPay},
                      AskCase{"net_no", payroll_exports::PayrollPosting::NetAccrual, Answer::No, payroll_exports::kAskNetAccrual,
                              nullptr, accounts::marker::NetPay},
                      AskCase{"payments_yes", payroll_exports::PayrollPosting::Payments, Answer::Yes,
                              payroll_exports::kAskPayments, payroll_exports::kDonePayments, accounts::marker::BankPayment},
                      AskCase{"payments_no", payroll_exports::PayrollPosting::Payments, Answer::No,
                              payroll_exports::kAskPayments, nullptr, accounts::marker::BankPayment}),
    test::CaseName{});

} // namespace

// ---- postings follow the payroll rows they came from ----

namespace {

class PostingsFollowThePayroll : public PayrollPostings {
protected:
    void SetUp() override
    {
        // The base SetUp runs the payroll and must come first, since without its bordro rows the
        // two postings below would have nothing to post.
        PayrollPostings::SetUp();
        payroll_exports::postNetAccrual(month, db, panelOn(QDate(2025, 1, 31)));
        payroll_exports::postPayments(month, db, panelOn(QDate(2025, 1, 31)));
        // A manual movement of the person and a posting of another month: never the payroll's to remove.
        RowStore accounts(db, QStringLiteral("perscari"));
        // This movement has P002's person and month but no bordroid; the next has the person and
        // the NetPay marker but December's month. A removal that ignored either the marker or the
        // month would take one of them and show up in all().
        accounts.insert(Row{{QStringLiteral("personel_kodu"), QStringLiteral("P002")},
                            {QStringLiteral("bordro_ay"), QStringLiteral("202501")},
                            {QStringLiteral("borc"), 100.0}});
        accounts.insert(Row{{QStringLiteral("personel_kodu"), QStringLiteral("P002")},
                            {QStringLiteral("bordro_ay"), QStringLiteral("202412")},
                            {QStringLiteral("bordroid"), accounts::marker::NetPay},
                            {QStringLiteral("alacak"), 100.0}});
    }
    // P002's movements of January under the payroll's markers.
    int postedFor(const QString& code)
    {
        // Month and markers are fixed in the SQL and only the person is bound. The two extra
        // movements of SetUp fall outside it, so P002 starts with 3 and not 5.
        return scalar(db,
                      QStringLiteral("SELECT count(*) FROM perscari WHERE personel_kodu = ? AND bordro_ay = '202501' AND "
                                     "bordroid IN (91919191, 99999999, 93807061, 11112222, 11113333, 11114444)"),
                      {code})
            .toInt();
    }
    // Counts across persons, months and markers, so that comparing it before and after shows
    // whether a removal took more than it should.
    int all() { return scalar(db, QStringLiteral("SELECT count(*) FROM perscari")).toInt(); }
    // The person must still have a January row, because the result is used at once. Call this
    // before the row is deleted.
    qint64 bidOf(const QString& code)
    {
        return RowStore(db, QStringLiteral("bordro"))
            .first(Where(QStringLiteral("bordro_ay"), QStringLiteral("202501")).and_(QStringLiteral("personel_kodu"), code))
            ->integer(QStringLiteral("bid"));
    }
    // SQLite answers with the single word "ok" when it finds nothing wrong in the database file.
    QString integrity() { return scalar(db, QStringLiteral("PRAGMA integrity_check")).toString(); }
};

// Refuses first and accepts second. The refusal must leave the bordro row in place as well, or
// bidOf could not find it for the second call.
TEST_F(PostingsFollowThePayroll, DeletingAPersonsRowRemovesHisAccrualAndPaymentsAfterTheQuestion)
{
    ASSERT_EQ(postedFor(QStringLiteral("P002")), 3); // net accrual, bank payment, advance
    const int before = all();
    prompts->queueAnswer(Answer::No);
    EXPECT_FALSE(payroll::BuKiininBordrosunuSil(db, WorkingPeriod(2025, 1), bidOf(QStringLiteral("P002"))));
    EXPECT_EQ(all(), before);

    prompts->queueAnswer(Answer::Yes);
    EXPECT_TRUE(payroll::BuKiininBordrosunuSil(db, WorkingPeriod(2025, 1), bidOf(QStringLiteral("P002"))));
    EXPECT_EQ(postedFor(QStringLiteral("P002")), 0);
    // Exactly three movements fewer in total, so nothing went besides P002's accrual, bank payment
    // and advance.
    EXPECT_EQ(all(), before - 3);
    EXPECT_EQ(postedFor(QStringLiteral("P001")), 2);
    // Posting again leaves the deleted person out.
    payroll_exports::postNetAccrual(month, db, panelOn(QDate(2025, 2, 1)));
    payroll_exports::postPayments(month, db, panelOn(QDate(2025, 2, 1)));
    EXPECT_EQ(postedFor(QStringLiteral("P002")), 0);
    EXPECT_EQ(integrity(), QStringLiteral("ok"));
}

// Deletes the month in two steps: first "Şube", where P003 and P004 work, then the rest with an
// empty restriction. Each deletion asks its own question and needs its own queued Yes.
TEST_F(PostingsFollowThePayroll, DeletingTheMonthRemovesOnlyTheDeletedRowsPostings)
{
    payroll::RunRestriction sube;
    sube.workplace = QStringLiteral("Şube");
    sube.workplaceOn = true;
    prompts->queueAnswer(Answer::Yes);
    EXPECT_TRUE(payroll::tabloyusil(db, WorkingPeriod(2025, 1), sube));
    EXPECT_EQ(postedFor(QStringLiteral("P003")), 0);
    EXPECT_EQ(postedFor(QStringLiteral("P004")), 0);
    EXPECT_EQ(postedFor(QStringLiteral("P002")), 3); // "Merkez" stays with its postings
    prompts->queueAnswer(Answer::Yes);
    EXPECT_TRUE(payroll::tabloyusil(db, WorkingPeriod(2025, 1), {}));
    for (const char* code : {"P001", "P002", "P003", "P004"})
        EXPECT_EQ(postedFor(QString::fromLatin1(code)), 0) << code;
    EXPECT_EQ(all(), 2); // the manual movement and December's accrual
    EXPECT_EQ(integrity(), QStringLiteral("ok"));
}

// A row removed by other means (an earlier version of the program): the next posting tidies the
// month, the unchecked kinds included.
TEST_F(PostingsFollowThePayroll, RepostingRemovesPersonsNoLongerInTheMonth)
{
    // Taken straight out of the table, so the payroll's own deletion does not run and P002's three
    // postings stay behind without a payroll row.
    RowStore(db, QStringLiteral("bordro")).remove(bidOf(QStringLiteral("P002")));
    payroll_exports::postNetAccrual(month, db, panelOn(QDate(2025, 2, 1)));
    // Posting the accruals tidies only the accruals: P002 goes from three movements to two, the
    // bank payment and the advance.
    EXPECT_EQ(postedFor(QStringLiteral("P002")), 2);
    PostingPanel noAdvance = panelOn(QDate(2025, 2, 1));
    noAdvance.advance = false;
    // The advance is switched off, yet P002's advance goes along with the bank payment. An
    // unchecked kind keeps its rows only for persons who still have a payroll row in the month,
    // which is the difference from the kept cases above.
    payroll_exports::postPayments(month, db, noAdvance);
    EXPECT_EQ(postedFor(QStringLiteral("P002")), 0);
    EXPECT_EQ(postedFor(QStringLiteral("P001")), 2);
    EXPECT_EQ(integrity(), QStringLiteral("ok"));
}

} // namespace
