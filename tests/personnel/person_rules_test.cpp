/*
 * Checks the rules that tie a person's retirement mark, document type, workplace hazard and exit
 * fields together, and how the saver stores a person by those rules. The first tests call the rule
 * functions on rows built in memory, where the row is changed in place and a bool says whether
 * anything changed. The fixture tests send rows through the saver into a temporary company file
 * and read them back. The last ones take the month's rates away first, so that the saver has to
 * refuse a wage it cannot work out.
 */
#include "personnel_fixture.h"
#include "test_support.h"

#include "common/rounding.h"
#include "personnel/person_rules.h"

using namespace velmora;
using velmora::test::PersonnelFixture;

namespace {
// Builds a row in memory with just the given columns, so the rule functions can be tested without
// a company file. Columns left out stay unset, which the test with `emekli` alone relies on.
PersonRow personWith(std::initializer_list<std::pair<QString, QVariant>> values)
{
    PersonRow row;
    for (const auto& [k, v] : values)
        row.set(k, v);
    return row;
}
} // namespace

// `after` is the expected document type once the rule has run; where `changed` is false it equals
// `belge`.
struct RetiredRuleCase : ::velmora::test::NamedCase { const char* emekli; const char* belge; bool changed; const char* after; };
class RetiredRule : public ::testing::TestWithParam<RetiredRuleCase> {};
TEST_P(RetiredRule, PlainDocumentTypeMovesToSupportPremium)
{
    const auto& c = GetParam();
    PersonRow row = personWith({{u"emekli"_qs, QString::fromLatin1(c.emekli)}, {u"SSKbelgeturu"_qs, QString::fromLatin1(c.belge)}});
    // The rule edits `row` itself and returns whether it did, so the check of the column has to
    // follow this call.
    EXPECT_EQ(retiredDocumentType(row), c.changed);
    EXPECT_EQ(row.text(u"SSKbelgeturu"_qs), QString::fromLatin1(c.after));
}
// With "E", the types "01", "00" and empty all become "02", while "07" is left alone. With "H"
// even "01" stays.
INSTANTIATE_TEST_SUITE_P(Card, RetiredRule, ::testing::Values(
    RetiredRuleCase{"retired_01", "E", "01", true, "02"}, RetiredRuleCase{"retired_00", "E", "00", true, "02"},
    RetiredRuleCase{"retired_none_yet", "E", "", true, "02"},
    RetiredRuleCase{"retired_07_kept", "E", "07", false, "07"}, RetiredRuleCase{"not_retired", "H", "01", false, "01"}),
    ::velmora::test::CaseName{});

TEST(PersonRules, RetirementFollowsTheDocumentType)
{
    // The document type decides here and the mark follows: "H" with "02" turns to "E". The same
    // row then gets "07", so the second call starts from "E" and has to take it back to "H".
    PersonRow row = personWith({{u"emekli"_qs, u"H"_qs}, {u"SSKbelgeturu"_qs, u"02"_qs}});
    applyRetirement(row);
    EXPECT_EQ(row.text(u"emekli"_qs), u"E"_qs);
    row.set(u"SSKbelgeturu"_qs, u"07"_qs);
    applyRetirement(row);
    EXPECT_EQ(row.text(u"emekli"_qs), u"H"_qs);
}

TEST(PersonRules, NotRetiredLeavesTheSupportPremiumOnly)
{
    // The reverse of `retiredDocumentType`: "02" goes back to "01", and "07" is untouched in both
    // directions.
    PersonRow row = personWith({{u"emekli"_qs, u"H"_qs}, {u"SSKbelgeturu"_qs, u"02"_qs}});
    EXPECT_TRUE(notRetiredDocumentType(row));
    EXPECT_EQ(row.text(u"SSKbelgeturu"_qs), u"01"_qs);
    row.set(u"SSKbelgeturu"_qs, u"07"_qs);
    EXPECT_FALSE(notRetiredDocumentType(row));
    EXPECT_EQ(row.text(u"SSKbelgeturu"_qs), u"07"_qs);
}

// Retired with no document type yet: the save keeps the person retired under "02".
TEST(PersonRules, RetiredWithoutDocumentTypeStaysRetired)
{
    // With no type to go by, the mark decides: "E" survives and fills in "02". With "07" in the
    // test above, the same "E" was lost.
    PersonRow row = personWith({{u"emekli"_qs, u"E"_qs}});
    applyRetirement(row);
    EXPECT_EQ(row.text(u"emekli"_qs), u"E"_qs);
    EXPECT_EQ(row.text(u"SSKbelgeturu"_qs), u"02"_qs);
}

// A new person starts with the choices the card shows: not retired, "01", law "05510".
TEST_F(PersonnelFixture, NewPersonStartsWithTheCardsSgkChoices)
{
    // Reads `newRow()` directly, because the fixture's `person()` sets `ucret_bruttenmi`,
    // `SSKbelgeturu` and `SSKkanunno` itself and would hide a changed default.
    const PersonRow row = saver().newRow();
    EXPECT_EQ(row.text(u"emekli"_qs), u"H"_qs);
    EXPECT_EQ(row.text(u"SSKbelgeturu"_qs), u"01"_qs);
    EXPECT_EQ(row.text(u"SSKkanunno"_qs), u"05510"_qs);
    EXPECT_EQ(row.text(u"ucret_bruttenmi"_qs), u"E"_qs);
    EXPECT_EQ(row.text(u"gunluk_ucrettenmi"_qs), u"H"_qs);
}

TEST(PersonRules, WorkplaceHazardIsCopiedUnlessEmpty)
{
    PersonRow row = personWith({{u"tehlike_derecesi"_qs, u"2"_qs}});
    // An empty workplace value must not wipe out the person's own "2".
    EXPECT_FALSE(copyWorkplaceHazard(row, QString()));
    EXPECT_EQ(row.text(u"tehlike_derecesi"_qs), u"2"_qs);
    EXPECT_TRUE(copyWorkplaceHazard(row, u"4"_qs));
    EXPECT_EQ(row.text(u"tehlike_derecesi"_qs), u"4"_qs);
    // The result means "changed", not "accepted": copying "4" over "4" is false.
    EXPECT_FALSE(copyWorkplaceHazard(row, u"4"_qs));
}

TEST(PersonRules, ExitDateAndReasonAreClearedTogether)
{
    PersonRow row = personWith({{u"cikis_tarihi"_qs, QDate(2024, 3, 31)}, {u"istencikisnedeni"_qs, u"03"_qs}});
    EXPECT_TRUE(clearExit(row));
    EXPECT_TRUE(row.isEmpty(u"cikis_tarihi"_qs));
    EXPECT_TRUE(row.isEmpty(u"istencikisnedeni"_qs));
    // With both columns already empty there is nothing to clear, so the second call reports no
    // change.
    EXPECT_FALSE(clearExit(row));
}

// The row keeps one typed form from load to store: what is loaded saves back unchanged.
TEST_F(PersonnelFixture, LoadedRowSavesBackInTheSameForm)
{
    PersonRow row = person();
    row.set(u"gunluk_ucret"_qs, 666.75);
    row.set(u"cocuksayisi"_qs, 2);
    // `stored()` posts a copy, so `row` never learns its pid and the returned number is needed for
    // loading.
    const int pid = stored(row);
    PersonRow back = saver().load(pid);
    EXPECT_EQ(back.date(u"giris_tarihi"_qs), QDate(2023, 5, 2));
    // Text in ISO form can also be read as a date, so the equality above is not enough; the stored
    // value itself must be a QDate.
    EXPECT_EQ(back.value(u"giris_tarihi"_qs).typeId(), QMetaType::QDate);
    // Money is compared in whole kuruş, 20002.50 as 2000250, to keep floating-point noise out.
    EXPECT_EQ(toKurus(back.number(u"aldigi_ucret_brut"_qs)), 2000250);
    EXPECT_EQ(back.integer(u"cocuksayisi"_qs), 2);
    EXPECT_TRUE(saver().post(back, false));
    EXPECT_EQ(saver().load(pid).toMap(), back.toMap());
}

// An update of a person that is not in the file writes nothing and is no success.
TEST_F(PersonnelFixture, UpdateOfAMissingPersonFailsAndWritesNothing)
{
    PersonRow row = person();
    const int pid = stored(row);
    PersonRow ghost = saver().load(pid);
    // The file holds one person, so pid + 10 belongs to nobody. The name "Hayalet" marks the row:
    // it must turn up neither as a new person nor written over the existing one.
    ghost.set(u"pid"_qs, pid + 10);
    ghost.set(u"adi"_qs, u"Hayalet"_qs);
    EXPECT_FALSE(saver().post(ghost, false));
    EXPECT_TRUE(prompts->lastText().endsWith(QString::fromUtf8(persmsg::KayitBulunamadi))) << prompts->lastText().toStdString();
    EXPECT_EQ(count(u"SELECT count(*) FROM pers"_qs), 1);
    EXPECT_EQ(count(u"SELECT count(*) FROM pers WHERE adi = 'Hayalet'"_qs), 0);
}

// ---- a month without rates ----

struct NoRatesCase : ::velmora::test::NamedCase { const char* wage; double gross; double net; SaveResult result; int stored; };
// Uses WithParamInterface because PersonnelFixture already derives from ::testing::Test;
// TestWithParam would bring in a second Test base.
class NoRates : public PersonnelFixture, public ::testing::WithParamInterface<NoRatesCase> {};
TEST_P(NoRates, MessageOnceAndNothingDerivedOrHalfSaved)
{
    const auto& c = GetParam();
    // The loader looks at `params` each time it is called, so from here on it answers with the
    // NoPeriod failure.
    params.reset();
    PersonRow row = person();
    row.set(u"ucret_bruttenmi"_qs, QString::fromLatin1(c.wage));
    // A 0 in the case stands for an empty column, so the row gets a null value and not the number
    // 0.
    row.set(u"aldigi_ucret_brut"_qs, c.gross > 0 ? QVariant(c.gross) : QVariant());
    row.set(u"aldigi_ucret_net"_qs, c.net > 0 ? QVariant(c.net) : QVariant());
    const QString message = loader()().failure().message();
    EXPECT_EQ(saver().save(row, true, true, SaveOptions{}), c.result);
    // Counted rather than searched for, since showing the same message twice in one save would
    // also be wrong.
    EXPECT_EQ(prompts->texts().count(message), 1) << prompts->texts().join(u'|').toStdString();
    EXPECT_EQ(count(u"SELECT count(*) FROM pers"_qs), c.stored);
    if (c.stored) {
        // `save` has put the new pid into `row`. The typed gross must come back as entered, 30000
        // as 3000000 kuruş.
        EXPECT_EQ(toKurus(saver().load(row.pid()).number(u"aldigi_ucret_brut"_qs)), toKurus(c.gross));
    }
}
// Three cases have no gross, and without rates none can be derived, so nothing is stored. With
// 30000 typed as gross the person is saved, though the message still appears once.
INSTANTIATE_TEST_SUITE_P(Saver, NoRates, ::testing::Values(
    NoRatesCase{"net_wage", "H", 0, 30000, SaveResult::Refused, 0},
    NoRatesCase{"minimum_wage", "B", 0, 0, SaveResult::Refused, 0},
    NoRatesCase{"gross_without_gross", "E", 0, 0, SaveResult::Refused, 0},
    NoRatesCase{"gross_typed", "E", 30000, 0, SaveResult::Saved, 1}), ::velmora::test::CaseName{});

TEST_F(PersonnelFixture, PostOfAMinimumWagePersonWithoutRatesIsRefused)
{
    params.reset();
    PersonRow row = person();
    row.set(u"ucret_bruttenmi"_qs, u"B"_qs);
    EXPECT_FALSE(saver().post(row, true));
    // Comparing the whole list shows that this message came once and no other came with it.
    EXPECT_EQ(prompts->texts(), QStringList{loader()().failure().message()});
    EXPECT_EQ(count(u"SELECT count(*) FROM pers"_qs), 0);
}
