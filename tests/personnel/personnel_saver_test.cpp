/*
 * Tests how a personnel card gets into the company database and changes there: numbering, identity
 * check digits, the rules run before posting, the questions of a full save, deletion and the
 * change of a code. Most tests take a row from person(), alter a few columns, hand it to post(),
 * save() or stored(), and then read it back through load() or a count in SQL. Questions are
 * answered from a queue in prompts, so an answer has to be queued before the call that asks. The
 * same object records the texts shown, and an empty record is how a test proves that a save was
 * silent.
 */
#include "personnel_fixture.h"
#include "test_support.h"

#include "common/rounding.h"
#include "personnel/identity_number.h"

using namespace velmora;
using velmora::test::PersonnelFixture;

// ---- numbering ----

struct CodeCase : velmora::test::NamedCase { int number; const char* code; };
class Numbering : public ::testing::TestWithParam<CodeCase> {};
// The number is padded with zeros up to three digits and is not cut beyond them: 7 becomes P007,
// 123 stays P123 and 1000 becomes P1000.
TEST_P(Numbering, CodeIsPAndAtLeastThreeDigits)
{
    EXPECT_EQ(PersonnelSaver::codeForNumber(GetParam().number), QString::fromLatin1(GetParam().code));
}
INSTANTIATE_TEST_SUITE_P(Codes, Numbering, ::testing::Values(
    CodeCase{"first", 1, "P001"}, CodeCase{"seven", 7, "P007"}, CodeCase{"nine", 9, "P009"},
    CodeCase{"twelve", 12, "P012"}, CodeCase{"ninety_nine", 99, "P099"}, CodeCase{"three_digits", 123, "P123"},
    CodeCase{"thousand", 1000, "P1000"}, CodeCase{"long", 1234, "P1234"}), ::velmora::test::CaseName{});

TEST_F(PersonnelFixture, EmptyTableStartsAtP001AndNumbersFollowTheHighest)
{
    // On an empty table numbering starts at 1, and the new row already carries its defaults, here
    // the 1.5 and the "E", before anyone types into it.
    PersonRow first = saver().newRow();
    EXPECT_EQ(first.pkod(), QStringLiteral("P001"));
    EXPECT_EQ(first.value(QStringLiteral("perno")).toInt(), 1);
    EXPECT_EQ(first.number(QStringLiteral("mesai_katsay_plan")), 1.5);
    EXPECT_EQ(first.text(QStringLiteral("diger")), QStringLiteral("E"));

    // The one stored person has number 6, so the next code is P007. Counting the rows instead of
    // taking the highest number would give P002.
    stored(person(QStringLiteral("Ali"), QStringLiteral("Veli"), 6));
    EXPECT_EQ(saver().newRow().pkod(), QStringLiteral("P007"));
    EXPECT_TRUE(saver().newRow(true).isEmpty(QStringLiteral("pkod"))); // the writer brings its own code
}

// ---- identity number ----

struct TcCase : velmora::test::NamedCase { const char* tc; IdentityCheck result; };
class IdentityNumber : public ::testing::TestWithParam<TcCase> {};
TEST_P(IdentityNumber, CheckDigits)
{
    EXPECT_EQ(checkIdentityNumber(QString::fromLatin1(GetParam().tc)), GetParam().result);
}
// In 10000000146 the odd places among the first nine digits add up to 2 and the even ones to 0, so
// the tenth digit is (2 * 7 - 0) mod 10 = 4, and the first ten digits add up to 6, the last digit.
// Ending in 7 breaks just that sum. In 10000000157 the sum is right, 1 + 1 + 5 = 7, but the tenth
// digit is 5 instead of 4. Input that is empty, too short, all zeros or not all digits gives
// NotTested, not an error in a digit.
INSTANTIATE_TEST_SUITE_P(Tc, IdentityNumber, ::testing::Values(
    TcCase{"valid", "10000000146", IdentityCheck::Valid},
    TcCase{"last_digit", "10000000147", IdentityCheck::LastDigit},
    TcCase{"seven_nine_rule", "10000000157", IdentityCheck::TenthDigit},
    TcCase{"empty", "", IdentityCheck::NotTested},
    TcCase{"ten_digits", "1000000014", IdentityCheck::NotTested},
    TcCase{"zeros", "00000000000", IdentityCheck::NotTested},
    TcCase{"letters", "1000000014a", IdentityCheck::NotTested}), ::velmora::test::CaseName{});

TEST_F(PersonnelFixture, FailingSevenNineRuleWarnsOnceAndSaves)
{
    PersonRow row = person();
    row.set(QStringLiteral("tckimlik"), QStringLiteral("10000000157"));
    // Wrong check digits do not stop the save. The row also has its key afterwards, which is why
    // row.pid() can be used to load the stored card below.
    EXPECT_EQ(saver().save(row, true, true, SaveOptions{}), SaveResult::Saved);
    // Told once the save has ended: the person named, and that the card was saved.
    ASSERT_EQ(prompts->texts().size(), 1);
    const QString told = prompts->texts().front();
    EXPECT_TRUE(told.startsWith(QString::fromUtf8(kMsgTcHatali))) << told.toStdString();
    EXPECT_TRUE(told.contains(row.text(QStringLiteral("adi")) + u' ' + row.text(QStringLiteral("soyadi")))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("kaydedildi"))) << told.toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM pers WHERE tckimlik = '10000000157'")), 1);
    // The SGK number takes the identity number when none was typed.
    EXPECT_EQ(saver().load(row.pid()).text(QStringLiteral("sskno")), QStringLiteral("10000000157"));
}

TEST_F(PersonnelFixture, FailingCheckDigitsOfACardNotSavedSaySo)
{
    PersonRow row = person();
    row.set(QStringLiteral("tckimlik"), QStringLiteral("10000000157"));
    row.set(QStringLiteral("adi"), QString()); // refused by the before-post rules
    // The empty name is what stops this save; the identity number alone would have let it through,
    // as the test above shows.
    EXPECT_NE(saver().save(row, true, true, SaveOptions{}), SaveResult::Saved);
    const QStringList told = prompts->texts();
    ASSERT_FALSE(told.isEmpty());
    // The last text is checked, not the first, because the refusal of the empty name may show its
    // own message before the warning about the number.
    EXPECT_TRUE(told.back().startsWith(QString::fromUtf8(kMsgTcHatali))) << told.back().toStdString();
    // "kaydedilmedi" (not saved) does not contain "kaydedildi" (saved), nor the other way round,
    // so these two tests really tell the two endings of the message apart.
    EXPECT_TRUE(told.back().contains(QStringLiteral("kaydedilmedi"))) << told.back().toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM pers WHERE tckimlik = '10000000157'")), 0);
}

TEST_F(PersonnelFixture, ValidIdentityNumberSavesSilently)
{
    PersonRow row = person();
    row.set(QStringLiteral("tckimlik"), QStringLiteral("10000000146"));
    EXPECT_EQ(saver().save(row, true, true, SaveOptions{}), SaveResult::Saved);
    EXPECT_TRUE(prompts->records().empty());
}

TEST_F(PersonnelFixture, DuplicateIdentityListsOthersButSkipsAnEmptyNumber)
{
    PersonRow a = person(QStringLiteral("Ayşe"), QStringLiteral("Kaya"));
    a.set(QStringLiteral("tckimlik"), QStringLiteral("10000000146"));
    stored(a);
    // This card has no identity number, and neither has the next one saved. Comparing empty with
    // empty would report them as duplicates of one another.
    stored(person(QStringLiteral("Boş"), QStringLiteral("Numara")));

    SaveOptions options;
    options.identityDuplicate = true;
    PersonRow empty = person(QStringLiteral("Can"), QStringLiteral("Boş"), 3);
    EXPECT_EQ(saver().save(empty, true, true, options), SaveResult::Saved);
    EXPECT_TRUE(prompts->records().empty());

    PersonRow same = person(QStringLiteral("Deniz"), QStringLiteral("Ak"), 4);
    same.set(QStringLiteral("tckimlik"), QStringLiteral("10000000146"));
    // A duplicate is reported but not refused: the result is still Saved, with one message on the
    // way.
    EXPECT_EQ(saver().save(same, true, true, options), SaveResult::Saved);
    ASSERT_EQ(prompts->records().size(), 1u);
    // The text holds two lists, first the names and then the codes of the other cards. A separator
    // follows each entry, even a single one, hence "Ayşe Kaya - " and "P001 - ". The comparison is
    // exact, so the line breaks count too.
    EXPECT_EQ(prompts->lastText(),
              QStringLiteral("10000000146 TC kimlik numarası daha önce,\n\rAyşe Kaya - \n\risimleri ile ve\n\rP001 - "
                             "\n\rpersonel kodları ile\n\rsicil kayıtları yapılmıştır!"));
}

// ---- before-post rules ----

struct RetiredCase : velmora::test::NamedCase { const char* emekli; const char* belge; const char* savedBelge; const char* savedEmekli; };
class Retired : public PersonnelFixture, public ::testing::WithParamInterface<RetiredCase> {};
// The row is read back after storing, since the rules may rewrite both columns on the way to the
// table.
TEST_P(Retired, DocumentTypeDecidesRetirement)
{
    const auto& c = GetParam();
    PersonRow row = person();
    row.set(QStringLiteral("emekli"), QString::fromLatin1(c.emekli));
    row.set(QStringLiteral("SSKbelgeturu"), QString::fromLatin1(c.belge));
    row.set(QStringLiteral("SSKkanunno"), QStringLiteral("00000"));
    const int pid = stored(row);
    const PersonRow back = saver().load(pid);
    EXPECT_EQ(back.text(QStringLiteral("SSKbelgeturu")), QString::fromLatin1(c.savedBelge));
    EXPECT_EQ(back.text(QStringLiteral("emekli")), QString::fromLatin1(c.savedEmekli));
}
// A retired person with type 01 or 00 is moved to 02 and stays retired. Type 02 sets the retired
// flag even when it came in as "H", while type 07 is kept and takes the flag away. Type 01 without
// the flag passes unchanged.
INSTANTIATE_TEST_SUITE_P(Rules, Retired, ::testing::Values(
    RetiredCase{"retired_01", "E", "01", "02", "E"},
    RetiredCase{"retired_00", "E", "00", "02", "E"},
    RetiredCase{"type_02_unticked", "H", "02", "02", "E"},
    RetiredCase{"retired_07", "E", "07", "07", "H"},
    RetiredCase{"plain_01", "H", "01", "01", "H"}), ::velmora::test::CaseName{});

// The value is a QVariant so that one table can hold both emptied columns and dates.
struct RefusalCase : velmora::test::NamedCase { const char* column; QVariant value; const char* message; };
class Refusals : public PersonnelFixture, public ::testing::WithParamInterface<RefusalCase> {};
TEST_P(Refusals, RefuseWithTheirMessageAndWriteNothing)
{
    const auto& c = GetParam();
    PersonRow row = person();
    row.set(QString::fromLatin1(c.column), c.value);
    // Some columns matter together with a flag, so this case also marks the extra payment as daily
    // while its amount is missing.
    if (QString::fromLatin1(c.column) == QLatin1String("ilavenetucret"))
        row.set(QStringLiteral("ilevenetgunlukmu"), QStringLiteral("E"));
    if (QString::fromLatin1(c.column) == QLatin1String("gunluk_ucret")) {
        row.set(QStringLiteral("gunluk_ucrettenmi"), QStringLiteral("E"));
        // The daily wage is worked out from the gross, as DailyWageFollowsTheGross shows. A gross
        // left in the row could fill the empty column before the rule looks at it.
        row.set(QStringLiteral("aldigi_ucret_brut"), 0.0);
    }
    EXPECT_FALSE(saver().post(row, true));
    // The whole list is compared, so a refused row must show exactly one message and not a second
    // one from a later rule.
    EXPECT_EQ(prompts->texts(), QStringList{QString::fromUtf8(c.message)});
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM pers")), 0);
}
// The case names tell which rule each row breaks. For the leaving date, 1979-12-31 and 2050-01-01
// are the first days outside the range; the hire date is tried with 1975 and 2050.
INSTANTIATE_TEST_SUITE_P(Rules, Refusals, ::testing::Values(
    RefusalCase{"no_code", "pkod", QString(), persmsg::KodBos},
    RefusalCase{"no_name", "adi", QString(), persmsg::AdBos},
    RefusalCase{"no_surname", "soyadi", QString(), persmsg::SoyadBos},
    RefusalCase{"daily_without_wage", "gunluk_ucret", QVariant(), persmsg::GunlukBos},
    RefusalCase{"daily_extra_without_amount", "ilavenetucret", QVariant(), persmsg::IlaveBos},
    RefusalCase{"no_hire_date", "giris_tarihi", QVariant(), persmsg::GirisBos},
    RefusalCase{"hired_1975", "giris_tarihi", QDate(1975, 1, 1), persmsg::GirisHatali},
    RefusalCase{"hired_2050", "giris_tarihi", QDate(2050, 1, 1), persmsg::GirisHatali},
    RefusalCase{"left_1979", "cikis_tarihi", QDate(1979, 12, 31), persmsg::CikisHatali},
    RefusalCase{"left_2050", "cikis_tarihi", QDate(2050, 1, 1), persmsg::CikisHatali}), ::velmora::test::CaseName{});

// The counterpart of the date cases in Refusals: 1980-01-01 and 2049-12-31 are still inside, so
// both limits are inclusive.
TEST_F(PersonnelFixture, HireYearsAtTheEdgesAreKept)
{
    PersonRow row = person();
    row.set(QStringLiteral("giris_tarihi"), QDate(1980, 1, 1));
    row.set(QStringLiteral("cikis_tarihi"), QDate(2049, 12, 31));
    const int pid = stored(row);
    EXPECT_EQ(saver().load(pid).date(QStringLiteral("giris_tarihi")), QDate(1980, 1, 1));
    EXPECT_EQ(saver().load(pid).date(QStringLiteral("cikis_tarihi")), QDate(2049, 12, 31));
}

TEST_F(PersonnelFixture, MinimumWagePersonGetsTheMonthsMinimumWage)
{
    PersonRow row = person();
    row.set(QStringLiteral("ucret_bruttenmi"), QStringLiteral("B"));
    row.set(QStringLiteral("aldigi_ucret_brut"), 100.0);
    const int pid = stored(row);
    // The 100.0 set above is replaced by the minimum wage of 20002.50. Comparing in kurus,
    // 2000250, keeps the check free of floating point noise.
    EXPECT_EQ(toKurus(saver().load(pid).number(QStringLiteral("aldigi_ucret_brut"))), 2000250);
}

TEST_F(PersonnelFixture, DailyWageFollowsTheGross)
{
    PersonRow row = person();
    row.set(QStringLiteral("gunluk_ucrettenmi"), QStringLiteral("E"));
    row.set(QStringLiteral("aldigi_ucret_brut"), 30000.0);
    const int pid = stored(row);
    // The month counts as thirty days: 30000 / 30 = 1000.00, which is 100000 kurus.
    EXPECT_EQ(toKurus(saver().load(pid).number(QStringLiteral("gunluk_ucret"))), 100000);
}

TEST_F(PersonnelFixture, NewRowWithNumberOrCodeInUseIsRefused)
{
    stored(person());
    PersonRow sameNumber = person(QStringLiteral("Ece"), QStringLiteral("Su"));
    sameNumber.set(QStringLiteral("perno"), 1);
    sameNumber.set(QStringLiteral("pkod"), QStringLiteral("P050"));
    EXPECT_FALSE(saver().post(sameNumber, true));
    EXPECT_EQ(prompts->lastText(), QStringLiteral("1 personel numarası başka personelde kullanılmış!\n\r"
                                                  "Lütfen personel numarasını değiştirerek kayıt edin!"));
    // Though the row is refused, post() has already moved its number on to the next free one. With
    // 1 taken, the caller's row now holds 2.
    EXPECT_EQ(sameNumber.value(QStringLiteral("perno")).toInt(), 2);

    PersonRow sameCode = person(QStringLiteral("Ece"), QStringLiteral("Su"));
    // Number 9 is free, so the refusal can come from the code alone.
    sameCode.set(QStringLiteral("perno"), 9);
    sameCode.set(QStringLiteral("pkod"), QStringLiteral("p001")); // case does not make a new code
    EXPECT_FALSE(saver().post(sameCode, true));
    EXPECT_EQ(prompts->lastText(), QStringLiteral("p001 personel kodu başka personelde kullanılmış!\n\r"
                                                  "Lütfen personel kodunu değiştirerek kayıt edin!"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM pers")), 1);
}

// ---- the card's save ----

TEST_F(PersonnelFixture, SaveRaisesANumberInUseSilently)
{
    stored(person());
    PersonRow row = person(QStringLiteral("Ece"), QStringLiteral("Su"));
    row.set(QStringLiteral("perno"), 1); // taken, while the code is free
    row.set(QStringLiteral("pkod"), QStringLiteral("P050"));
    // post() refuses a row with a taken number and says so, as tested above. save() moves the
    // number from 1 to 2 by itself and goes on without a word, leaving the code P050 as it was.
    EXPECT_EQ(saver().save(row, true, true, SaveOptions{}), SaveResult::Saved);
    EXPECT_EQ(row.value(QStringLiteral("perno")).toInt(), 2);
    EXPECT_TRUE(prompts->records().empty());
}

TEST_F(PersonnelFixture, SaveWithCodeInUseAsksForTheReportAndFails)
{
    stored(person());
    PersonRow row = person(QStringLiteral("Ece"), QStringLiteral("Su"));
    row.set(QStringLiteral("perno"), 5);
    row.set(QStringLiteral("pkod"), QStringLiteral("P001"));
    QString reported;
    // The report hook belongs to one saver object, so the save has to run on this same object; a
    // hook set on one result of saver() need not reach the next.
    PersonnelSaver s = saver();
    s.showClashReport = [&](const QString& code, int) { reported = code; };
    // Yes accepts the offered report, which runs the hook with the clashing code. The save fails
    // all the same, and a second message says so.
    prompts->queueAnswer(Answer::Yes);
    EXPECT_EQ(s.save(row, true, true, SaveOptions{}), SaveResult::Refused);
    EXPECT_EQ(reported, QStringLiteral("P001"));
    EXPECT_EQ(prompts->texts(), (QStringList{QString::fromUtf8(persmsg::KodNoKullanimda), QString::fromUtf8(persmsg::KayitBasarisiz)}));
}

TEST_F(PersonnelFixture, SupportPremiumAsksForLawZeroUnless15510)
{
    PersonRow asked = person();
    asked.set(QStringLiteral("SSKbelgeturu"), QStringLiteral("02"));
    // Document type 02 with a law other than 15510 brings up a question. Yes lets the save go on
    // and writes law 00000 into the card.
    prompts->queueAnswer(Answer::Yes);
    EXPECT_EQ(saver().save(asked, true, true, SaveOptions{}), SaveResult::Saved);
    EXPECT_EQ(prompts->texts(), QStringList{QString::fromUtf8(persmsg::SgdpKanun)});
    EXPECT_EQ(saver().load(asked.pid()).text(QStringLiteral("SSKkanunno")), QStringLiteral("00000"));

    // Clears the texts of the first save, or the check for silence at the end would find the
    // question just answered.
    prompts->clear();
    PersonRow quiet = person(QStringLiteral("Ece"), QStringLiteral("Su"), 2);
    quiet.set(QStringLiteral("SSKbelgeturu"), QStringLiteral("02"));
    quiet.set(QStringLiteral("SSKkanunno"), QStringLiteral("15510"));
    EXPECT_EQ(saver().save(quiet, true, true, SaveOptions{}), SaveResult::Saved);
    EXPECT_TRUE(prompts->records().empty());
}

TEST_F(PersonnelFixture, DailyNetPersonGetsThirtyDaysAsGrossAndNet)
{
    PersonRow row = person();
    // With the gross emptied, the amounts checked below have to come from the daily wage: 700 * 30
    // = 21000.00, or 2100000 kurus, for gross and net alike.
    row.clear(QStringLiteral("aldigi_ucret_brut"));
    row.set(QStringLiteral("ucret_bruttenmi"), QStringLiteral("H"));
    row.set(QStringLiteral("gunluk_ucrettenmi"), QStringLiteral("E"));
    row.set(QStringLiteral("gunluk_ucret"), 700.0);
    EXPECT_EQ(saver().save(row, true, true, SaveOptions{}), SaveResult::Saved);
    const PersonRow back = saver().load(row.pid());
    EXPECT_EQ(toKurus(back.number(QStringLiteral("aldigi_ucret_brut"))), 2100000);
    EXPECT_EQ(toKurus(back.number(QStringLiteral("aldigi_ucret_net"))), 2100000);
}

TEST_F(PersonnelFixture, NetWageWithoutNetIsRefused)
{
    PersonRow row = person();
    // With "A" the card is paid by its net wage, and this row has none, so the save is refused
    // even though nothing else is wrong with it.
    row.set(QStringLiteral("ucret_bruttenmi"), QStringLiteral("A"));
    EXPECT_EQ(saver().save(row, true, true, SaveOptions{}), SaveResult::Refused);
    EXPECT_EQ(prompts->texts(), QStringList{QString::fromUtf8(persmsg::NetBos)});
}

TEST_F(PersonnelFixture, NetMinimumWageGivesTheGrossMinimumWage)
{
    PersonRow row = person();
    row.clear(QStringLiteral("aldigi_ucret_brut"));
    row.set(QStringLiteral("ucret_bruttenmi"), QStringLiteral("H"));
    row.set(QStringLiteral("aldigi_ucret_net"), 17002.12);
    EXPECT_EQ(saver().save(row, true, true, SaveOptions{}), SaveResult::Saved);
    // The gross found from the net has to meet the minimum wage of 20002.50 to the kurus. A result
    // slightly below it could bring up the low wage question tested in LowGross, which the empty
    // record afterwards rules out.
    EXPECT_EQ(toKurus(saver().load(row.pid()).number(QStringLiteral("aldigi_ucret_brut"))), 2000250);
    EXPECT_TRUE(prompts->records().empty());
}

struct LowCase : velmora::test::NamedCase { double gross; const char* question; };
class LowGross : public PersonnelFixture, public ::testing::WithParamInterface<LowCase> {};
TEST_P(LowGross, OnlyYesSaves)
{
    // No and Cancel both give Declined, a result apart from Refused: the user stopped the save,
    // not a rule. Yes comes last, so the declined rounds run while the table is still empty.
    for (Answer a : {Answer::No, Answer::Cancel, Answer::Yes}) {
        PersonRow row = person();
        row.set(QStringLiteral("aldigi_ucret_brut"), GetParam().gross);
        prompts->clear();
        prompts->queueAnswer(a);
        EXPECT_EQ(saver().save(row, true, true, SaveOptions{}), a == Answer::Yes ? SaveResult::Saved : SaveResult::Declined);
        EXPECT_EQ(prompts->lastText(), QString::fromUtf8(GetParam().question));
    }
    // Three rounds leave a single row, so the two declined ones wrote nothing.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM pers")), 1);
}
INSTANTIATE_TEST_SUITE_P(Wage, LowGross, ::testing::Values(
    LowCase{"below_both", 15000.0, "Brüt ücret asgari ücret ve SSK Taban ücretten düşüktür.\n\rDevam edilsinmi?"}),
    ::velmora::test::CaseName{});

// ---- delete and code change ----

namespace {
// Adding the definition changes just the registry; ensureSchema() then creates the table in the
// open database. Both have to happen before a test inserts into perscari.
void declareAccounts(QSqlDatabase& db)
{
    SchemaRegistry::instance().add(DbKind::Company, TableDef{QStringLiteral("perscari"),
        {col::autoKey(QStringLiteral("bid")), col::text(QStringLiteral("personel_kodu"), 30)}, {}, {}});
    ensureSchema(db, DbKind::Company);
}
} // namespace

TEST_F(PersonnelFixture, DeleteTakesChildrenAndDocumentsAlong)
{
    const int pid = stored(person());
    stored(person(QStringLiteral("Ece"), QStringLiteral("Su"), 2));
    // Children and documents hang on the person's code, not on pid, and the column is perkod in
    // one table and pkod in the other. Both persons get the same rows, so a delete without the
    // right condition would show up in the totals below.
    for (const char* code : {"P001", "P002"}) {
        exec(db, QStringLiteral("INSERT INTO cocuk (perkod, cocuk_adi) VALUES (?, 'Can')"), {QString::fromLatin1(code)});
        exec(db, QStringLiteral("INSERT INTO evraklar (pkod, evrak_adi) VALUES (?, 'Diploma')"), {QString::fromLatin1(code)});
    }
    EXPECT_TRUE(saver().remove(pid));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM pers")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM cocuk WHERE perkod = 'P001'")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM evraklar WHERE pkod = 'P001'")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM cocuk")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM evraklar")), 1);
}

TEST_F(PersonnelFixture, DeleteIsRefusedWhileMonthlyRowsExist)
{
    declareAccounts(db);
    const int pid = stored(person());
    exec(db, QStringLiteral("INSERT INTO perscari (personel_kodu) VALUES ('P001')"));
    EXPECT_FALSE(saver().remove(pid));
    // The message names the kind of record that holds the person, here the account row, and the
    // person stays in the table.
    EXPECT_EQ(prompts->texts(), QStringList{personHeldMessage({QStringLiteral("cari hesap")})});
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM pers")), 1);
}

TEST_F(PersonnelFixture, CodeChangeCarriesEveryRowAlong)
{
    declareAccounts(db);
    const int pid = stored(person());
    exec(db, QStringLiteral("INSERT INTO cocuk (perkod, cocuk_adi) VALUES ('P001', 'Can')"));
    exec(db, QStringLiteral("INSERT INTO evraklar (pkod, evrak_adi) VALUES ('P001', 'Diploma')"));
    exec(db, QStringLiteral("INSERT INTO perscari (personel_kodu) VALUES ('P001')"));
    // The code is repeated in four tables under three column names. A table left out of the change
    // would keep rows under P001 that no longer belong to anyone.
    EXPECT_TRUE(saver().changeCode(pid, QStringLiteral("A100")));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM pers WHERE pkod = 'A100'")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM cocuk WHERE perkod = 'A100'")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM evraklar WHERE pkod = 'A100'")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM perscari WHERE personel_kodu = 'A100'")), 1);
}

TEST_F(PersonnelFixture, CodeChangeReachesTheLeaveFileInTheSameCommit)
{
    // The leave file beside the company file, with a leave of the person.
    SchemaRegistry::instance().add(DbKind::Leave, TableDef{QStringLiteral("gunluk_izin_takip"),
                                                           {col::autoKey(QStringLiteral("gitid")),
                                                            col::text(QStringLiteral("pkod"), 30)}});
    {
        // The inner block closes the leave file before the code change needs it. The file has to
        // lie in the same folder as the company file to be found.
        ScopedDatabase leave(dir.filePath(QStringLiteral("PTakipF1.db")), DbKind::Leave, OpenMode::CreateIfMissing);
        exec(leave.db(), QStringLiteral("INSERT INTO gunluk_izin_takip (pkod) VALUES ('P001'), ('P002')"));
    }
    const int pid = stored(person());
    EXPECT_TRUE(saver().changeCode(pid, QStringLiteral("A100")));
    ScopedDatabase leave(dir.filePath(QStringLiteral("PTakipF1.db")), DbKind::Leave);
    // Ordered by key, the first row is the one inserted for P001, so it must now read A100. The
    // row of P002 is there to show that other people's leave is not touched.
    EXPECT_EQ(scalar(leave.db(), QStringLiteral("SELECT pkod FROM gunluk_izin_takip ORDER BY gitid")).toString(),
              QStringLiteral("A100"));
    EXPECT_EQ(scalar(leave.db(), QStringLiteral("SELECT count(*) FROM gunluk_izin_takip WHERE pkod = 'P002'")).toInt(), 1);
    EXPECT_EQ(presentTables(db).contains(QStringLiteral("gunluk_izin_takip")), false); // detached again
}

TEST_F(PersonnelFixture, CodeChangeToACodeInUseChangesNothing)
{
    stored(person());
    const int pid = stored(person(QStringLiteral("Ece"), QStringLiteral("Su"), 2));
    exec(db, QStringLiteral("INSERT INTO cocuk (perkod, cocuk_adi) VALUES ('P002', 'Can')"));
    // The lower case p001 clashes with the stored P001, since codes are compared without regard to
    // case. The refusal must leave both the person and the child row under P002.
    EXPECT_FALSE(saver().changeCode(pid, QStringLiteral("p001")));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM cocuk WHERE perkod = 'P002'")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM pers WHERE pkod = 'P002'")), 1);
}

// A control character in a name (a NUL pasted with it) is refused at entry, nothing stored;
// an address may still hold line breaks.
TEST_F(PersonnelFixture, ANameHoldingAControlCharacterIsRefused)
{
    // The character sits in the middle, at the start and at the end in turn. Trimming the name
    // first would hide the tab and the carriage return, so the name has to be checked as typed.
    for (const QString& bad : {QStringLiteral("Ali") + QChar(0) + QStringLiteral("Veli"), QStringLiteral("\tAli"),
                               QStringLiteral("Ali\r"), QStringLiteral("Ali") + QChar(0x1b)}) {
        PersonRow row = person(bad);
        EXPECT_FALSE(saver().post(row, true));
        EXPECT_EQ(prompts->lastText(), QString::fromUtf8(persmsg::DenetimKarakteri).arg(QStringLiteral("adi")));
    }
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM pers")), 0);
    PersonRow row = person();
    row.set(QStringLiteral("adres_genel"), QStringLiteral("Atatürk Cad. 5\r\nKadıköy"));
    EXPECT_TRUE(saver().post(row, true)) << prompts->lastText().toStdString();
}
