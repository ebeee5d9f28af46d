/*
 * Tests registering, editing and deleting a company, where the row in the shared database, the
 * copy of it in the company's own file and the files on disk have to agree. CompanyEditor does the
 * work: append or loadCode picks the row, setField changes it, and save or remove asks its
 * questions before anything is stored or deleted. The answers must be queued before that call, in
 * the order of the questions, and the texts asked are checked afterwards. The main window's
 * company code follows along. The number tests at the start need no database.
 */
#include "common/company_code.h"
#include "shell/company_editor.h"
#include "shell/company_files.h"
#include "shell/company_registry.h"
#include "shell/working_year.h"
#include "shell_fixture.h"
#include "test_support.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QVBoxLayout>

using namespace velmora;
using namespace velmora::shell;

namespace {

class CompanyRegistryTest : public test::ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        registerCompanyTables();
        connections().refreshSchemas();
        // Several tests check the code shown in the main window, so a stub of it must exist before
        // an editor runs.
        addStubMainWindow();
        WindowRegistry::createAll();
    }

    static CompanyTable registry() { return CompanyTable(genel()); }

    // Registers a company through the editor, answering Yes to the save question.
    static CompanyEditor::Result addCompany(const QString& code, const QString& name, int year = 2024)
    {
        CompanyEditor e(genel());
        e.append(code);
        e.setField(QStringLiteral("firmaadi"), name);
        // These four fields come back as the company's credentials: aciklama as the user name,
        // sorumlu1 as the workplace code, sorumlu2 as the system password and sorumlu3 as the
        // workplace password.
        e.setField(QStringLiteral("aciklama"), QStringLiteral("kullanici1"));
        e.setField(QStringLiteral("sorumlu1"), QStringLiteral("12345"));
        e.setField(QStringLiteral("sorumlu2"), QStringLiteral("sistemSifre"));
        e.setField(QStringLiteral("sorumlu3"), QStringLiteral("isyeriSifre"));
        ScopedScriptedPrompter p;
        // One answer is enough because vergiozel is not set to "E" here, so the question about own
        // rates does not come up.
        p->queueAnswer(Answer::Yes);
        return e.save(year);
    }

    static bool exists(const QString& rel) { return QFile::exists(Paths::data(rel)); }
};

// ---- sskno ----

struct SskCase : velmora::test::NamedCase {
    QStringList parts; // M, iş kolu, ünite yeni, ünite eski, sıra, il, ilçe
    const char* expected;
};

class SskNo : public ::testing::TestWithParam<SskCase> {};

// Fills the part fields by position. QStringList::value gives an empty string past the end, so a
// short or empty list stands for empty parts. The control and intermediary fields are filled as
// well, to show that they stay out of the number.
TEST_P(SskNo, PartsJoinInLayoutOrder)
{
    const SskCase& c = GetParam();
    CompanyRow row;
    for (int i = 0; i < sskPartFields().size(); ++i)
        row.set(sskPartFields()[i], c.parts.value(i));
    row.set(QStringLiteral("sskKONTROL"), QStringLiteral("99"));
    row.set(QStringLiteral("sskARACI"), QStringLiteral("777"));
    EXPECT_EQ(composeSskNo(row), QString::fromLatin1(c.expected)) << c.name;
}

// The full case joins 2, 1234, 01, 02, 1234567, 034 and 01, which is 1+4+2+2+7+3+2 = 21 digits.
// Empty parts are not padded with zeros: 1, 01, 0000001 and 006 give the 13 digits 1010000001006,
// so a number can be shorter than 21.
INSTANTIATE_TEST_SUITE_P(
    Parts, SskNo,
    ::testing::Values(
        SskCase{"AllPartsGive21", {"2", "1234", "01", "02", "1234567", "034", "01"}, "212340102123456703401"},
        SskCase{"EmptyPartsAddNothing", {"1", "", "01", "", "0000001", "006", ""}, "1010000001006"},
        SskCase{"NoParts", {}, ""}),
    velmora::test::CaseName{});

TEST(SskNoLayout, WidthsAddUpTo21WithoutControlAndIntermediary)
{
    int total = 0;
    for (int w : sskPartWidths())
        total += w;
    // The same 21 as the length of the full number in AllPartsGive21; a changed part width has to
    // keep this sum.
    EXPECT_EQ(total, 21);
    EXPECT_FALSE(sskPartFields().contains(QStringLiteral("sskKONTROL")));
    EXPECT_FALSE(sskPartFields().contains(QStringLiteral("sskARACI")));
}

// ---- registering ----

TEST_F(CompanyRegistryTest, NewCompanyMakesItsThreeFilesAndOneCopyRow)
{
    ASSERT_EQ(addCompany(QStringLiteral("ABC"), QStringLiteral("ABC Tekstil")), CompanyEditor::Result::Done);
    for (const char* f : {"Data/ABC.db", "Data/GTakipABC2024.db", "Data/PTakipABC.db"})
        EXPECT_TRUE(exists(QString::fromLatin1(f))) << f;

    const std::optional<CompanyRow> reg = registry().byCode(QStringLiteral("ABC"));
    ASSERT_TRUE(reg);
    // addCompany sets neither vergiozel nor bostext2, so "H" and "Aktif" are the values a new row
    // gets by itself.
    EXPECT_EQ(reg->text(QStringLiteral("vergiozel")), QStringLiteral("H"));
    EXPECT_EQ(reg->text(QStringLiteral("bostext2")), QStringLiteral("Aktif"));

    ScopedDatabase file(companyDbPath(QStringLiteral("ABC")), DbKind::Company);
    const CompanyTable copy(file.db());
    EXPECT_EQ(copy.count(), 1);
    CompanyRow copied = *copy.first();
    // Each database gives its row a key of its own, so the key is taken over before the two rows
    // are compared as a whole.
    copied.fid = reg->fid;
    EXPECT_EQ(copied, *reg); // every field but the key, by name
    EXPECT_EQ(mainCompanyCode(), QStringLiteral("ABC"));
}

TEST_F(CompanyRegistryTest, RegisteringTheSameCodeAgainSavesNothing)
{
    ASSERT_EQ(addCompany(QStringLiteral("ABC"), QStringLiteral("ABC Tekstil")), CompanyEditor::Result::Done);
    CompanyEditor e(genel());
    e.append(QStringLiteral("ABC"));
    e.setField(QStringLiteral("firmaadi"), QStringLiteral("Başka"));
    ScopedScriptedPrompter p;
    p->queueAnswer(Answer::Yes);
    // Yes is queued for the save question, so this result comes from the code being taken and not
    // from a declined save.
    EXPECT_EQ(e.save(2024), CompanyEditor::Result::Refused);
    EXPECT_EQ(p->lastText(), kMsgCompanyExists);
    EXPECT_TRUE(p->lastText().startsWith(QStringLiteral("Bu isimde kayıtlı firma mevcut!")));
    EXPECT_EQ(registry().count(), 1);
    EXPECT_EQ(e.state(), CompanyEditor::State::Insert); // the row stays new and unsaved
}

struct RefusalCase : velmora::test::NamedCase {
    const char* code;
    const char* title;
    QString message;
};

class NewCompanyRefusal : public CompanyRegistryTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(NewCompanyRefusal, NothingIsMade)
{
    const RefusalCase& c = GetParam();
    CompanyEditor e(genel());
    e.append(QString::fromUtf8(c.code));
    e.setField(QStringLiteral("firmaadi"), QString::fromUtf8(c.title));
    ScopedScriptedPrompter p;
    // With Yes ready for the save question, a refusal can only come from the check of the code or
    // the name.
    p->queueAnswer(Answer::Yes);
    EXPECT_EQ(e.save(2024), CompanyEditor::Result::Refused) << c.name;
    EXPECT_EQ(p->lastText(), c.message) << c.name;
    EXPECT_EQ(registry().count(), 0);
    EXPECT_TRUE(QDir(Paths::data(QStringLiteral("Data"))).entryList(QDir::Files).isEmpty()) << c.name;
}

// A name of one blank counts as empty. "../x" would lead out of the Data folder once it became
// part of a path. The prefix is reserved because company and time-clock files share that folder: a
// company with the code GTakipABC2024 would have the file Data/GTakipABC2024.db, which is also
// ABC's time-clock file for 2024.
INSTANTIATE_TEST_SUITE_P(
    Checks, NewCompanyRefusal,
    ::testing::Values(RefusalCase{"EmptyCode", "", "Ad", QString::fromUtf8(kMsgKodBos)},
                      RefusalCase{"EmptyName", "ABC", " ", kMsgNameEmpty},
                      RefusalCase{"Dot", "A.B", "Ad", QString::fromUtf8(kMsgKodKarakter)},
                      RefusalCase{"PathOut", "../x", "Ad", QString::fromUtf8(kMsgKodKarakter)},
                      RefusalCase{"TurkishLetter", "ŞİRKET", "Ad", QString::fromUtf8(kMsgKodKarakter)},
                      RefusalCase{"ReservedPrefix", "GTakipX", "Ad", QString::fromUtf8(kMsgKodOnek)}),
    velmora::test::CaseName{});

TEST_F(CompanyRegistryTest, LeftoverTimeClockFileRefusesBeforeAnythingIsMade)
{
    // Only the time-clock file for 2024 exists, with no company registered as XYZ. The save for
    // the same year must find it before it makes Data/XYZ.db or the row, or a half-made company
    // would be left behind.
    createDatabaseFile(timeClockDbPath(QStringLiteral("XYZ"), 2024), DbKind::TimeClock);
    CompanyEditor e(genel());
    e.append(QStringLiteral("XYZ"));
    e.setField(QStringLiteral("firmaadi"), QStringLiteral("XYZ"));
    ScopedScriptedPrompter p;
    p->queueAnswer(Answer::Yes);
    EXPECT_EQ(e.save(2024), CompanyEditor::Result::Refused);
    EXPECT_EQ(p->lastText(), kMsgTimeClockExists);
    EXPECT_FALSE(exists(QStringLiteral("Data/XYZ.db")));
    EXPECT_EQ(registry().count(), 0);
}

TEST_F(CompanyRegistryTest, DecliningTheSaveQuestionStoresNothing)
{
    CompanyEditor e(genel());
    e.append(QStringLiteral("ABC"));
    e.setField(QStringLiteral("firmaadi"), QStringLiteral("ABC"));
    // "E" marks the company as having its own rates, and this brings up an extra question ahead of
    // the save question. The two answers below are used in that order.
    e.setField(QStringLiteral("vergiozel"), QStringLiteral("E"));
    ScopedScriptedPrompter p;
    p->queueAnswer(Answer::No); // keep the own rates
    p->queueAnswer(Answer::No); // do not save
    EXPECT_EQ(e.save(2024), CompanyEditor::Result::Declined);
    EXPECT_EQ(p->texts(), (QStringList{kMsgOwnRatesQuestion, kMsgSaveQuestion}));
    EXPECT_EQ(registry().count(), 0);
    EXPECT_FALSE(exists(QStringLiteral("Data/ABC.db")));
}

TEST_F(CompanyRegistryTest, OwnRatesQuestionYesGoesBackToTheSharedRates)
{
    CompanyEditor e(genel());
    e.append(QStringLiteral("ABC"));
    e.setField(QStringLiteral("firmaadi"), QStringLiteral("ABC"));
    e.setField(QStringLiteral("vergiozel"), QStringLiteral("E"));
    ScopedScriptedPrompter p;
    // The first Yes drops the own rates and turns vergiozel from "E" back to "H"; the second one
    // saves the row.
    p->queueAnswer(Answer::Yes);
    p->queueAnswer(Answer::Yes);
    ASSERT_EQ(e.save(2024), CompanyEditor::Result::Done);
    EXPECT_EQ(registry().byCode(QStringLiteral("ABC"))->text(QStringLiteral("vergiozel")), QStringLiteral("H"));
}

TEST_F(CompanyRegistryTest, CredentialsAreEncipheredInBothFilesAndReadBack)
{
    ASSERT_EQ(addCompany(QStringLiteral("ABC"), QStringLiteral("ABC")), CompanyEditor::Result::Done);
    ScopedDatabase file(companyDbPath(QStringLiteral("ABC")), DbKind::Company);
    for (const QSqlDatabase& db : {genel(), file.db()}) {
        // The three columns expected to be enciphered, read as stored and not through
        // CompanyTable, which gives them back in readable form. The workplace code in sorumlu1 is
        // not among them.
        QSqlQuery q = exec(db, QStringLiteral("SELECT aciklama, sorumlu2, sorumlu3 FROM firmalar"));
        ASSERT_TRUE(q.next());
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(isEncryptedSecret(q.value(i).toString())) << i;
            // Both passwords contain this word, so a password stored as typed would be noticed
            // here.
            EXPECT_FALSE(q.value(i).toString().contains(QStringLiteral("Sifre")));
        }
    }
    const std::optional<CompanyCredentials> c = CompanyTable(file.db()).credentials();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->userName, QStringLiteral("kullanici1"));
    EXPECT_EQ(c->workplaceCode, QStringLiteral("12345"));
    EXPECT_EQ(c->systemPassword, QStringLiteral("sistemSifre"));
    EXPECT_EQ(c->workplacePassword, QStringLiteral("isyeriSifre"));
}

TEST_F(CompanyRegistryTest, EditedCompanyWithoutItsFileMakesItOnYesAndWritesTheCopy)
{
    ASSERT_EQ(addCompany(QStringLiteral("ABC"), QStringLiteral("ABC")), CompanyEditor::Result::Done);
    // The row stays in the shared database while its file is gone, which is the state the second
    // question of the save is about.
    QFile::remove(companyDbPath(QStringLiteral("ABC")));
    CompanyEditor e(genel());
    ASSERT_TRUE(e.loadCode(QStringLiteral("ABC")));
    e.edit(true); // the login's missing-files case
    e.setField(QStringLiteral("kodu"), QStringLiteral("ZZZ")); // fixed once stored
    ScopedScriptedPrompter p;
    p->queueAnswer(Answer::Yes); // save
    p->queueAnswer(Answer::Yes); // make the company file
    ASSERT_EQ(e.save(2024), CompanyEditor::Result::Done);
    EXPECT_EQ(p->texts(), (QStringList{kMsgSaveQuestion, kMsgCreateMissingFile}));
    ScopedDatabase file(companyDbPath(QStringLiteral("ABC")), DbKind::Company);
    // The new file carries ABC although ZZZ was set above: the code names the company's files, so
    // changing it would part the row from them.
    EXPECT_EQ(CompanyTable(file.db()).first()->code(), QStringLiteral("ABC"));
}

TEST_F(CompanyRegistryTest, UnchangedRowHasNothingToSave)
{
    ASSERT_EQ(addCompany(QStringLiteral("ABC"), QStringLiteral("ABC")), CompanyEditor::Result::Done);
    CompanyEditor e(genel());
    e.loadCode(QStringLiteral("ABC"));
    ScopedScriptedPrompter p;
    // The row is loaded but neither edited nor changed, so save returns before its first question.
    // That is why no answer is queued.
    EXPECT_EQ(e.save(2024), CompanyEditor::Result::NothingToDo);
    EXPECT_TRUE(p->records().empty());
}

// ---- deleting ----

TEST_F(CompanyRegistryTest, DeletingLeavesNoneOfItsFilesAndSparesOtherCompanies)
{
    ASSERT_EQ(addCompany(QStringLiteral("ABC"), QStringLiteral("ABC")), CompanyEditor::Result::Done);
    // ABC1 begins with the deleted code, so a search by prefix alone would take its files too. Its
    // time-clock file GTakipABC12024.db can even be read as ABC followed by 12024, so the year has
    // to be exactly the last four digits.
    ASSERT_EQ(addCompany(QStringLiteral("ABC1"), QStringLiteral("ABC bir")), CompanyEditor::Result::Done);
    // Time-clock files are made one per year. With the 2024 file from registration ABC now has
    // three of them, and the deletion must find every year, not just the working one.
    createDatabaseFile(timeClockDbPath(QStringLiteral("ABC"), 2023), DbKind::TimeClock);
    createDatabaseFile(timeClockDbPath(QStringLiteral("ABC"), 2025), DbKind::TimeClock);

    CompanyEditor e(genel());
    ASSERT_TRUE(e.loadCode(QStringLiteral("ABC")));
    ScopedScriptedPrompter p;
    p->queueAnswer(Answer::Yes); // delete
    p->queueAnswer(Answer::No);  // do not stop
    EXPECT_EQ(e.remove(), CompanyEditor::Result::Done);
    EXPECT_EQ(p->texts(), (QStringList{kMsgDeleteQuestion, kMsgDeleteDataQuestion}));
    EXPECT_TRUE(CompanyFiles::existing(QStringLiteral("ABC")).isEmpty());
    EXPECT_EQ(CompanyFiles::existing(QStringLiteral("ABC1")).size(), 3);
    EXPECT_FALSE(registry().byCode(QStringLiteral("ABC")));
    // The row after the deleted one is current, and its code in the main window.
    EXPECT_EQ(e.row().code(), QStringLiteral("ABC1"));
    EXPECT_EQ(mainCompanyCode(), QStringLiteral("ABC1"));
}

TEST_F(CompanyRegistryTest, StoppingAtTheSecondQuestionDeletesNothing)
{
    ASSERT_EQ(addCompany(QStringLiteral("ABC"), QStringLiteral("ABC")), CompanyEditor::Result::Done);
    CompanyEditor e(genel());
    e.loadCode(QStringLiteral("ABC"));
    ScopedScriptedPrompter p;
    p->queueAnswer(Answer::Yes);
    p->queueAnswer(Answer::Yes); // "İşlemi kesmek istermisiniz?" Yes stops
    EXPECT_EQ(e.remove(), CompanyEditor::Result::Declined);
    // The company file, the time-clock file and the leave file are all still there: the second
    // question comes before the first file is deleted.
    EXPECT_EQ(CompanyFiles::existing(QStringLiteral("ABC")).size(), 3);
    EXPECT_EQ(registry().count(), 1);
}

TEST_F(CompanyRegistryTest, DeletingTheOpenCompanyReturnsToTheLoginPanel)
{
    ASSERT_EQ(addCompany(QStringLiteral("ABC"), QStringLiteral("ABC")), CompanyEditor::Result::Done);
    ASSERT_EQ(addCompany(QStringLiteral("DEF"), QStringLiteral("DEF")), CompanyEditor::Result::Done);
    {
        ScopedScriptedPrompter p;
        p->queueAnswer(Answer::Yes); // the new working year
        ASSERT_TRUE(Login::openCompany(QStringLiteral("ABC"), 2024, QStringLiteral("ali")));
    }
    // ABC is now open twice, as the working company and as the other company. Both must be closed
    // before its files are deleted, since a system such as Windows does not delete a file that is
    // held open.
    connections().otherCompanyCode = QStringLiteral("ABC");
    connections().DigerFirmaBaglan();
    ASSERT_TRUE(session().isLoggedIn());
    // The spy counts only signals sent after it is made, so it has to stand between the login and
    // the deletion.
    QSignalSpy loggedOut(&session(), &Session::loggedOut);

    CompanyEditor e(genel());
    e.loadCode(QStringLiteral("ABC"));
    ScopedScriptedPrompter p;
    p->queueAnswer(Answer::Yes);
    p->queueAnswer(Answer::No);
    EXPECT_EQ(e.remove(), CompanyEditor::Result::Done);
    EXPECT_EQ(loggedOut.count(), 1);
    EXPECT_FALSE(session().isLoggedIn());
    for (Conn c : {Conn::Company, Conn::TimeClock, Conn::Leave, Conn::OtherCompany})
        EXPECT_FALSE(connections().isOpen(c));
    EXPECT_TRUE(CompanyFiles::existing(QStringLiteral("ABC")).isEmpty());
    // With ABC gone, DEF is the row left, and the main window takes its code.
    EXPECT_EQ(mainCompanyCode(), QStringLiteral("DEF"));
}

TEST_F(CompanyRegistryTest, DeletingANewRowOnlyGivesItUp)
{
    CompanyEditor e(genel());
    e.append(QStringLiteral("NEW"));
    ScopedScriptedPrompter p;
    p->queueAnswer(Answer::Yes);
    // The row was never saved, so there is nothing to delete in the database or on disk. Giving it
    // up still ends the insert, and the editor goes back to Browse.
    EXPECT_EQ(e.remove(), CompanyEditor::Result::NothingToDo);
    EXPECT_EQ(e.state(), CompanyEditor::State::Browse);
}

// Yes here means leaving without saving, the reverse of the save question. After No the new row
// stays in Insert and can still be saved; after Yes it is dropped and the window may hide. One
// prompter serves both rounds, so the second answer is queued only after the first is used.
TEST_F(CompanyRegistryTest, HidingWithUnsavedEntriesAsks)
{
    CompanyEditor e(genel());
    e.append(QStringLiteral("NEW"));
    ScopedScriptedPrompter p;
    p->queueAnswer(Answer::No);
    EXPECT_FALSE(e.confirmHide());
    EXPECT_EQ(e.state(), CompanyEditor::State::Insert);
    p->queueAnswer(Answer::Yes);
    EXPECT_TRUE(e.confirmHide());
    EXPECT_EQ(e.state(), CompanyEditor::State::Browse);
    EXPECT_EQ(p->lastText(), kMsgLeaveUnsaved);
}

} // namespace
