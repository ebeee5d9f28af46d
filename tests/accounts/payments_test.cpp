/*
 * Runs the stores for advances, insurance and leave pay against a company database set up for
 * March 2024, and checks what reaches the account movements and the payroll sums. Cases about
 * movements save advances first, run postToAccounts, then read the movement back by its advance
 * id. Rows that a locked month has to hold are saved before the lock, because saves after it are
 * refused. Amounts are mostly compared in whole kuruş through toKurus, so binary fractions do not
 * decide a result. The form and proposal cases are parameterised and need no database.
 */
#include "accounts/payments.h"

#include "accounts/posting.h"
#include "common/rounding.h"
#include "payments_fixture.h"
#include "test_support.h"

using namespace velmora;
using namespace velmora::accounts;

namespace {

struct Payments : test::PaymentsFixture {
    Row movementOf(qint64 advanceId)
    {
        // The result is dereferenced unchecked, so the advance must have been posted already. The
        // filter uses the advance id without the marker, which suits only cases where no other
        // source's movement carries that id.
        return *AccountStore(db).rows().first(Where(cari::advanceId, advanceId));
    }
};

} // namespace

TEST_F(Payments, PostingTwiceLeavesOneMovementPerAdvanceAndFollowsCorrections)
{
    // The card has to exist before the first advance: onFile would otherwise add one of its own,
    // without this workplace and department.
    person(u"P1"_qs, u"Ali"_qs, u"Kaya"_qs, u"Merkez"_qs, u"Üretim"_qs);
    const qint64 a1 = advance(u"P1"_qs, 1000);
    const qint64 a2 = advance(u"P1"_qs, 500);
    AdvanceStore store(db);
    EXPECT_EQ(store.postToAccounts(march, u"AVANS"_qs), 2);
    // The second run also returns 2, so the result counts the advances handled, not the movements
    // added. The table count below is what proves that nothing doubled.
    EXPECT_EQ(store.postToAccounts(march, u"AVANS"_qs), 2);
    EXPECT_EQ(movements(), 2);
    const Row m1 = movementOf(a1);
    EXPECT_EQ(m1.integer(cari::marker), marker::Advance);
    EXPECT_EQ(m1.text(cari::workplace), u"Merkez"_qs);
    EXPECT_EQ(m1.text(cari::department), u"Üretim"_qs);
    EXPECT_EQ(m1.text(cari::kind), u"AVANS"_qs);
    EXPECT_EQ(m1.text(cari::description), u"Mart Ayı Avans Ödemesi"_qs);
    // The name comes from the advance row, which the fixture fills with "P1 Ad" and "Soyad"; the
    // card says Ali Kaya. Workplace and department are not in the advance row and come from the
    // card.
    EXPECT_EQ(m1.text(cari::name), u"P1 Ad Soyad"_qs);

    advance(u"P1"_qs, 1250.55, a1); // a correction
    store.postToAccounts(march, u"AVANS"_qs);
    EXPECT_EQ(movements(), 2);
    // 1250.55 becomes 125055 kuruş in the movement that held 1000, while the second advance keeps
    // its 500.00.
    EXPECT_EQ(toKurus(movementOf(a1).number(cari::debit)), 125055);
    EXPECT_EQ(toKurus(movementOf(a2).number(cari::debit)), 50000);
}

TEST_F(Payments, DeletingAnAdvanceRemovesItsMovementAndNothingElse)
{
    person(u"P1"_qs, u"Ali"_qs, u"Kaya"_qs);
    const qint64 a1 = advance(u"P1"_qs, 1000);
    const qint64 a2 = advance(u"P1"_qs, 500);
    AdvanceStore(db).postToAccounts(march, u"AVANS"_qs);
    // Neighbours: a manual movement and another source's movement carrying the same id.
    movement(u"P1"_qs, test::at(2024, 3, 1), 10, 0, u"202403"_qs);
    // Shares the advance id a1 but has a different marker. A removal by id alone would take this
    // row too and leave two movements instead of three.
    Row other{{cari::code, u"P1"_qs}, {cari::month, u"202403"_qs}, {cari::debit, 7.0}, {cari::advanceId, a1},
              {cari::marker, marker::BankPayment}};
    AccountStore(db).insert(other);
    // Two posted advances, the manual movement and the bank payment. The count after the removal
    // only means something if it starts from four.
    ASSERT_EQ(movements(), 4);

    EXPECT_TRUE(AdvanceStore(db).remove(a1));
    EXPECT_EQ(movements(), 3);
    EXPECT_FALSE(AccountStore(db).rows().exists(Where(cari::advanceId, a1).and_(cari::marker, marker::Advance)));
    EXPECT_TRUE(AccountStore(db).rows().exists(Where(cari::advanceId, a2)));
    EXPECT_FALSE(AdvanceStore(db).load(a1).has_value());
}

TEST_F(Payments, AdvanceOfAPersonNoLongerOnFileIsPostedWithEmptyWorkplace)
{
    const qint64 a = advance(u"GONE"_qs, 300);
    // The card goes after the advance is saved, since saving needs a person on file. Posting then
    // finds the advance but no card to take the workplace from.
    RowStore(db, pers::table).removeWhere(Where(u"pkod"_qs, u"GONE"_qs));
    AdvanceStore(db).postToAccounts(march, u"AVANS"_qs);
    const Row m = movementOf(a);
    EXPECT_TRUE(m.isEmpty(cari::workplace));
    EXPECT_TRUE(m.isEmpty(cari::department));
    EXPECT_EQ(toKurus(m.number(cari::debit)), 30000);
}

TEST_F(Payments, HalfOfNetIsRoundedToTheEvenKurusAndNothingForZero)
{
    // This case tells the rounding rules apart: rounding halves up would give 50003. The next one
    // gives 50004 under both rules, but truncation would give 50003.
    EXPECT_EQ(toKurus(*AdvanceStore::halfOfNet(1000.05)), 50002); // 500.025 -> even kuruş
    EXPECT_EQ(toKurus(*AdvanceStore::halfOfNet(1000.07)), 50004); // 500.035 -> even kuruş
    // Zero and negative pay give no value rather than 0, so a caller has to test the result before
    // dereferencing it.
    EXPECT_FALSE(AdvanceStore::halfOfNet(0).has_value());
    EXPECT_FALSE(AdvanceStore::halfOfNet(-10).has_value());
}

TEST_F(Payments, LockedMonthRefusesNewRowsAndCorrectionsAlike)
{
    const qint64 a = advance(u"P1"_qs, 100);
    // With P2 on file before the lock, the refusal below can only come from the locked month and
    // not from a missing card.
    onFile(u"P2"_qs);
    lock(march);
    EXPECT_EQ(monthState(db, march), MonthState::Locked);
    Row r{{pay::code, u"P2"_qs}, {pay::advance, 50.0}};
    // Record number 0 asks for a new row; the correction further down passes the id of the
    // existing advance instead.
    const SaveOutcome refused = AdvanceStore(db).save(r, 0, march);
    EXPECT_EQ(refused.result, SaveResult::Locked);
    EXPECT_EQ(count(u"SELECT count(*) FROM avans"_qs), 1);
    // The payroll of the month has read the advance: a correction would never reach it.
    const SaveOutcome corrected = AdvanceStore(db).save(Row{{pay::advance, 75.0}}, a, march);
    EXPECT_EQ(corrected.result, SaveResult::Locked);
    EXPECT_EQ(toKurus(AdvanceStore(db).load(a)->number(pay::advance)), 10000);
    // The other windows refuse a new row the same way.
    EXPECT_EQ(InsuranceStore(db).save(r, 0, march).result, SaveResult::Locked);
    EXPECT_EQ(LeavePayStore(db).save(r, 0, march).result, SaveResult::Locked);
    // Counts cannot be negative, so a sum of zero shows that both tables stayed empty.
    EXPECT_EQ(count(u"SELECT count(*) FROM biremek"_qs) + count(u"SELECT count(*) FROM izinucreti"_qs), 0);
}

TEST_F(Payments, LockTestShowsTheMessageOnlyForALockedMonth)
{
    EXPECT_TRUE(passesMonthLock(db, march));
    EXPECT_TRUE(prompts->records().empty());
    lock(march);
    EXPECT_FALSE(passesMonthLock(db, march));
    // The whole text is compared, including the line break written as \n before \r.
    EXPECT_EQ(prompts->lastText(),
              u"Mart Ay'ı bordrosu hesaplanmış!\n\rİşleme devam etmeden önce Mart ayının kayıtlarını silin!"_qs);
    // Emptied so that the last check sees only what the next call shows.
    prompts->clear();
    // The result is false here as well, so the return value alone does not tell a locked month
    // from one that is absent.
    EXPECT_FALSE(passesMonthLock(db, WorkingPeriod(2031, 1))); // not in the working year: silent
    EXPECT_TRUE(prompts->records().empty());
}

namespace {
// An empty message means that the form is accepted.
struct FormCase : ::velmora::test::NamedCase {
    PaymentForm form;
    const char* message;
};
void PrintTo(const FormCase& c, std::ostream* os) { *os << c.name; }
class FormRefusal : public ::testing::TestWithParam<FormCase> {};
} // namespace

TEST_P(FormRefusal, FirstRefusalInTheWindowsOrder)
{
    EXPECT_EQ(paymentFormError(GetParam().form), QString::fromUtf8(GetParam().message)) << GetParam().name;
}

// The last form field holds the leave days. Left as {} it is not asked for, but an empty string is
// refused as days not entered. An amount of 0.004 is above zero yet rounds to 0 kuruş, so it
// counts as no amount.
INSTANTIATE_TEST_SUITE_P(
    Forms, FormRefusal,
    ::testing::Values(FormCase{"complete", {u"P1"_qs, u"Ali"_qs, u"Kaya"_qs, u"100,00"_qs, 100, {}}, ""},
                      FormCase{"one_letter_code", {u"P"_qs, u"Ali"_qs, u"Kaya"_qs, u"100,00"_qs, 100, {}}, "Personel Kodu Girmelisiniz!"},
                      FormCase{"no_name", {u"P1"_qs, u""_qs, u"Kaya"_qs, u"100,00"_qs, 100, {}}, "Personel Adı Girmelisiniz!"},
                      FormCase{"empty_amount_shown_as_comma", {u"P1"_qs, u"Ali"_qs, u"Kaya"_qs, u",00"_qs, 0, {}}, "İşlem Tutarı Girmelisiniz!"},
                      FormCase{"half_kurus", {u"P1"_qs, u"Ali"_qs, u"Kaya"_qs, u"0,004"_qs, 0.004, {}}, "İşlem Tutarı Girmelisiniz!"},
                      FormCase{"leave_without_days", {u"P1"_qs, u"Ali"_qs, u"Kaya"_qs, u"100,00"_qs, 100, u""_qs}, "İzin Ücret Ödeme Gün Girmelisiniz!"},
                      FormCase{"leave_with_days", {u"P1"_qs, u"Ali"_qs, u"Kaya"_qs, u"100,00"_qs, 100, u"3"_qs}, ""}),
    ::velmora::test::CaseName{});

TEST_F(Payments, InsuranceCorrectionClearsThePensionAmount)
{
    // Writing through the plain row store gives the row a pension amount without passing
    // InsuranceStore's own rules.
    RowStore raw(db, biremekTable());
    onFile(u"P1"_qs);
    const qint64 id = raw.insert(Row{{pay::month, u"202403"_qs}, {pay::code, u"P1"_qs}, {pay::pension, 400.0}});
    // The correction does not mention the pension, yet the stored 400 is cleared: fields left out
    // are not simply kept.
    InsuranceStore(db).save(Row{{pay::code, u"P1"_qs}, {pay::insuranceAmount, 250.0}}, id, march);
    const Row r = *raw.load(id);
    EXPECT_TRUE(r.isEmpty(pay::pension));
    EXPECT_EQ(toKurus(r.number(pay::insuranceAmount)), 25000);
}

namespace {
struct ProposalCase : ::velmora::test::NamedCase {
    double wage;
    int days;
    qint64 kurus;
};
void PrintTo(const ProposalCase& c, std::ostream* os) { *os << c.name; }
class LeaveProposal : public ::testing::TestWithParam<ProposalCase> {};
} // namespace

TEST_P(LeaveProposal, WageOverThirtyTimesDaysToTheKurus)
{
    EXPECT_EQ(toKurus(LeavePayStore::proposal(GetParam().wage, GetParam().days)), GetParam().kurus);
}

// 1000 / 30 * 2 is 66.667 and gives 6667, not twice the 3333 of one day. The rounding therefore
// comes after the multiplication, not on the daily wage.
INSTANTIATE_TEST_SUITE_P(Proposals, LeaveProposal,
                         ::testing::Values(ProposalCase{"ninethousand_ten_days", 9000, 10, 300000},
                                           ProposalCase{"thousand_one_day", 1000, 1, 3333},
                                           ProposalCase{"thousand_two_days", 1000, 2, 6667},
                                           ProposalCase{"no_days", 1000, 0, 0}),
                         ::velmora::test::CaseName{});

TEST_F(Payments, RowsWithoutLeavePayAreCompletedRoundedAndTypedAmountsKept)
{
    RowStore raw(db, izinucretiTable());
    const qint64 empty = raw.insert(Row{{pay::month, u"202403"_qs}, {pay::code, u"P1"_qs}, {pay::wage, 1000.0}, {pay::days, 1}});
    const qint64 typed = raw.insert(
        Row{{pay::month, u"202403"_qs}, {pay::code, u"P2"_qs}, {pay::wage, 1000.0}, {pay::days, 1}, {pay::leaveAmount, 40.0}});
    // Returns the number of rows completed. P2's typed 40.00 stays although its wage and days
    // would give 33.33.
    EXPECT_EQ(LeavePayStore(db).completeMissing(u"202403"_qs), 1);
    EXPECT_EQ(toKurus(raw.load(empty)->number(pay::leaveAmount)), 3333);
    // Compared as a plain double on purpose: toKurus would give 3333 for an unrounded 33.3333 too.
    EXPECT_EQ(raw.load(empty)->number(pay::leaveAmount), 33.33); // stored rounded, not 33.3333
    EXPECT_EQ(toKurus(raw.load(typed)->number(pay::leaveAmount)), 4000);
}

TEST_F(Payments, PayrollReadSumsEveryPaymentOfThePersonAndMonth)
{
    advance(u"P1"_qs, 100.10);
    advance(u"P1"_qs, 200.20);
    advance(u"P2"_qs, 999);
    RowStore(db, biremekTable()).insert(Row{{pay::month, u"202403"_qs}, {pay::code, u"P1"_qs}, {pay::insuranceAmount, 50.0},
                                            {pay::pension, 70.0}});
    RowStore(db, biremekTable()).insert(Row{{pay::month, u"202403"_qs}, {pay::code, u"P1"_qs}, {pay::insuranceAmount, 25.5}});
    RowStore leave(db, izinucretiTable());
    leave.insert(Row{{pay::month, u"202403"_qs}, {pay::code, u"P1"_qs}, {pay::days, 2}, {pay::leaveAmount, 600.0}});
    leave.insert(Row{{pay::month, u"202403"_qs}, {pay::code, u"P1"_qs}, {pay::days, 1}, {pay::wage, 1000.0}});
    // A February row: counting it would add 999.00 to the leave pay and 5 to the days.
    leave.insert(Row{{pay::month, u"202402"_qs}, {pay::code, u"P1"_qs}, {pay::days, 5}, {pay::leaveAmount, 999.0}});

    const PayrollPayments p = payrollPayments(db, u"P1"_qs, u"202403"_qs);
    EXPECT_EQ(toKurus(p.advances), 30030);
    // 50.00 + 25.50; the pension of 70 in the first row is not part of this sum.
    EXPECT_EQ(toKurus(p.insurance), 7550);
    // 600.00 plus 33.33 for the row without an amount, worked out from its wage as 1000 / 30 * 1.
    // The payroll read does not depend on completeMissing having run.
    EXPECT_EQ(toKurus(p.leavePay), 63333);
    EXPECT_EQ(p.leaveDays, 3);
    EXPECT_TRUE(p.hasLeavePay);
    // The month read is keyed by person code and has to agree with the single read above.
    const auto month = payrollPaymentsOfMonth(db, u"202403"_qs);
    EXPECT_EQ(toKurus(month.value(u"P1"_qs).leavePay), 63333);
    EXPECT_EQ(toKurus(month.value(u"P2"_qs).advances), 99900);
    EXPECT_FALSE(month.value(u"P2"_qs).hasLeavePay);
}

TEST_F(Payments, TotalsOfTheMonthInWholeKurus)
{
    advance(u"P1"_qs, 0.1);
    advance(u"P2"_qs, 0.2);
    const PaymentTotals t = AdvanceStore(db).totals(u"202403"_qs);
    // 0.1 + 0.2 is slightly more than 0.3 in binary; in kuruş it is exactly 30.
    EXPECT_EQ(toKurus(t.paid), 30);
    // The fixture stores a wage of 20000 with each advance, so two rows make 40000.00.
    EXPECT_EQ(toKurus(t.wage), 4000000);
}
