// The payments of a month and another copy of the program on the same company file: the
// month's lock, the corrected row and the person are read inside the save's own write, so a
// payroll run or a delete of the other copy either comes before the save (and is seen) or
// after it. The other copy is this process holding the file's write lock with its change
// made; the save runs in a real second process, which says when it waits for that lock.
#include "accounts/payments.h"
#include "common/record_edit.h"
#include "payments_fixture.h"
#include "second_process.h"
#include "test_support.h"

#include <iostream>

namespace velmora::test {
namespace {

using namespace accounts;

enum class Change { LockMonth, DeletePerson };
enum class Order { Before, Meanwhile };
enum class Kind { Advance, Insurance, LeavePay };

struct RaceCase : NamedCase {
    Kind kind;
    Change change;
    Order order;
    bool correction; // the save corrects a stored payment (else a new one)
};
void PrintTo(const RaceCase& c, std::ostream* os) { *os << c.name; }

std::unique_ptr<PaymentStore> storeOf(Kind k, const QSqlDatabase& db)
{
    switch (k) {
    case Kind::Advance: return std::make_unique<AdvanceStore>(db);
    case Kind::Insurance: return std::make_unique<InsuranceStore>(db);
    case Kind::LeavePay: return std::make_unique<LeavePayStore>(db);
    }
    return nullptr;
}

const PaymentKind& kindOf(Kind k)
{
    switch (k) {
    case Kind::Advance: return PaymentKind::advances();
    case Kind::Insurance: return PaymentKind::insurance();
    case Kind::LeavePay: break;
    }
    return PaymentKind::leavePay();
}

Row paymentOf(Kind k, double amount)
{
    Row r{{pay::code, u"P1"_qs}, {pay::firstName, u"Ali"_qs}, {pay::surname, u"Kaya"_qs}, {pay::wage, 30000.0}};
    r.set(kindOf(k).amount, amount);
    if (k == Kind::LeavePay)
        r.set(pay::days, 2);
    return r;
}

const char* resultWord(SaveResult r)
{
    switch (r) {
    case SaveResult::Saved: return "saved";
    case SaveResult::Locked: return "locked";
    case SaveResult::Gone: return "gone";
    case SaveResult::PersonGone: return "persongone";
    }
    return "?";
}

// The save of the second process: the store of VELMORA_RACE_KIND on the file, March 2024.
TEST(PaymentRacesChild, Saves)
{
    if (!SecondProcess::isChild() || qEnvironmentVariable("VELMORA_RACE_FILE").isEmpty())
        GTEST_SKIP() << "runs only as the second process of the payment races";
    registerPersonnelTables();
    accounts::registerAccountTables();
    shell::WorkingYear::registerTables();
    shell::registerCompanyTables();
    ScopedDatabase file(qEnvironmentVariable("VELMORA_RACE_FILE"), DbKind::Company);
    ScopedScriptedPrompter prompts;
    SecondProcess::sayWhenWaiting();
    const Kind kind = Kind(qEnvironmentVariableIntValue("VELMORA_RACE_KIND"));
    const SaveOutcome out = storeOf(kind, file.db())->save(paymentOf(kind, 3000), qEnvironmentVariableIntValue("VELMORA_RACE_KEY"),
                                                         WorkingPeriod(2024, 3));
    std::cout << "message: " << out.message.toStdString() << std::endl;
    SecondProcess::say(resultWord(out.result));
}

class PaymentRaces : public PaymentsFixture, public ::testing::WithParamInterface<RaceCase> {};

TEST_P(PaymentRaces, ASaveMeetsTheOtherCopysLockOrDeleteWhicheverCameFirst)
{
    const RaceCase& c = GetParam();
    person(u"P1"_qs, u"Ali"_qs, u"Kaya"_qs);
    const auto store = storeOf(c.kind, db);
    qint64 key = 0;
    if (c.correction)
        key = store->save(paymentOf(c.kind, 1000), 0, march).key;
    ASSERT_EQ(c.correction, key > 0);
    const auto rows = [&] { return count(u"SELECT count(*) FROM "_qs + store->kind().table().name); };
    const auto amount = [&] { return key ? toKurus(store->load(key)->number(store->kind().amount)) : 0; };
    const int rowsBefore = rows();
    const qint64 amountBefore = amount();

    // The other copy's change: inside its write, held open until the save waits for it.
    std::optional<Transaction> other(std::in_place, db);
    if (c.change == Change::LockMonth)
        lock(march);
    else
        RowStore(db, pers::table).removeWhere(Where(u"pkod"_qs, u"P1"_qs));
    if (c.order == Order::Before)
        other->commit();

    QProcessEnvironment env;
    env.insert(u"VELMORA_RACE_FILE"_qs, dir.filePath(u"F1.db"_qs));
    env.insert(u"VELMORA_RACE_KIND"_qs, QString::number(int(c.kind)));
    env.insert(u"VELMORA_RACE_KEY"_qs, QString::number(key));
    SecondProcess save("PaymentRacesChild.Saves", env);
    if (c.order == Order::Meanwhile) {
        // The save stands at its write, every check before it made: the change lands now.
        ASSERT_TRUE(save.waitFor(u"waiting"_qs)) << save.output().toStdString();
        other->commit();
    }
    const char* expected = c.change == Change::LockMonth ? "locked" : "persongone";
    EXPECT_TRUE(save.waitFor(QString::fromLatin1(expected))) << save.output().toStdString();
    EXPECT_TRUE(save.finishedWell()) << save.output().toStdString();
    if (c.change == Change::DeletePerson) {
        EXPECT_TRUE(save.output().contains(personGoneMessage(u"P1"_qs, u"Ali Kaya"_qs).toUtf8())) << save.output().toStdString();
    }
    EXPECT_EQ(rows(), rowsBefore);
    EXPECT_EQ(amount(), amountBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Payments, PaymentRaces,
    ::testing::Values(RaceCase{"advance_new_month_locked_meanwhile", Kind::Advance, Change::LockMonth, Order::Meanwhile, false},
                      RaceCase{"advance_new_month_locked_before", Kind::Advance, Change::LockMonth, Order::Before, false},
                      RaceCase{"advance_corrected_month_locked_meanwhile", Kind::Advance, Change::LockMonth, Order::Meanwhile, true},
                      RaceCase{"advance_new_person_deleted_meanwhile", Kind::Advance, Change::DeletePerson, Order::Meanwhile, false},
                      RaceCase{"advance_new_person_deleted_before", Kind::Advance, Change::DeletePerson, Order::Before, false},
                      RaceCase{"advance_corrected_person_deleted_meanwhile", Kind::Advance, Change::DeletePerson, Order::Meanwhile, true},
                      RaceCase{"insurance_new_month_locked_meanwhile", Kind::Insurance, Change::LockMonth, Order::Meanwhile, false},
                      RaceCase{"insurance_new_person_deleted_meanwhile", Kind::Insurance, Change::DeletePerson, Order::Meanwhile, false},
                      RaceCase{"leave_pay_new_month_locked_meanwhile", Kind::LeavePay, Change::LockMonth, Order::Meanwhile, false},
                      RaceCase{"leave_pay_corrected_person_deleted_meanwhile", Kind::LeavePay, Change::DeletePerson, Order::Meanwhile, true}),
    CaseName{});

// A delete of a payment meets the month's lock inside its own transaction too.
TEST_F(PaymentsFixture, ADeleteInAComputedMonthIsRefused)
{
    const qint64 a = advance(u"P1"_qs, 100);
    lock(march);
    bool locked = false;
    EXPECT_FALSE(AdvanceStore(db).removeUnlocked(a, march, &locked));
    EXPECT_TRUE(locked);
    EXPECT_TRUE(AdvanceStore(db).load(a).has_value());
}

} // namespace
} // namespace velmora::test
