/*
 * Runs the personnel copy through the shell's hooks and checks what the user is asked and what
 * reaches the other company's file. Each test starts with F1 open, holding P001 at Merkez and P002
 * at Şube. Answers are queued before the hook runs, because the questions are asked inside it. The
 * chosen workplace outlives a test, so it is cleared at both ends.
 */
#include "../shell/shell_fixture.h"
#include "test_support.h"

#include "personnel/extras_shell.h"
#include "personnel/pers_schema.h"
#include "personnel/personnel_copy.h"
#include "personnel/personnel_saver.h"
#include "personnel/pictures.h"
#include "shell/TgirisRF.h"
#include "shell/company_list.h"
#include "shell/hooks.h"

#include <QFileInfo>

using namespace velmora;

namespace {

// Two registered companies, F1 open, its personnel copied to F2 through the hooks the shell
// and the workplace window call.
class CopyHooks : public test::ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        // The tables are registered before the company files are created, since the inserts below
        // need pers in F1.
        registerPersonnelTables();
        for (const char* code : {"F1", "F2"}) {
            shell::CompanyRow row = shell::CompanyRow::fresh(QString::fromLatin1(code));
            row.set(u"firmaadi"_qs, QStringLiteral("Firma %1").arg(QString::fromLatin1(code)));
            shell::CompanyTable(genel()).insert(row);
            createDatabaseFile(companyDbPath(QString::fromLatin1(code)), DbKind::Company);
        }
        session().beginLogin(CompanyInfo{u"F1"_qs, u"Firma F1"_qs, {}, false}, u"1"_qs, 2024);
        connections().openCompany(u"F1"_qs, 2024);
        const QSqlDatabase f1 = connections().db(Conn::Company);
        // The person's number is the last digit of the code, so P001 gets perno 1.
        for (const auto& [code, workplace] : {std::pair{"P001", "Merkez"}, std::pair{"P002", "Şube"}})
            exec(f1, u"INSERT INTO pers (perno, pkod, adi, soyadi, isyeri) VALUES (?, ?, 'Ad', 'Soyad', ?)"_qs,
                 {QString::fromLatin1(code).right(1).toInt(), QString::fromLatin1(code), QString::fromUtf8(workplace)});
        registerPersonnelExtraWindows();
        setCopyWorkplace({});
    }
    void TearDown() override
    {
        // A copy leaves F2 open, so it is closed here before the shell's own teardown.
        connections().close(Conn::OtherCompany);
        setCopyWorkplace({});
        ShellFixture::TearDown();
    }
    // Usable only after a confirmed copy, which is what opens the OtherCompany connection.
    int inF2(const QString& sql) { return scalar(connections().db(Conn::OtherCompany), sql).toInt(); }
    ScopedScriptedPrompter prompts;
};

TEST_F(CopyHooks, AskedTwiceThenCopiedAndDone)
{
    prompts->queueAnswer(Answer::Yes); // "... kodlu firmaya aktarılacaktır."
    prompts->queueAnswer(Answer::Yes); // the target named by its title
    shell::Hooks::run(shell::hook::CopyPersonnelToCompany, u"F2"_qs);
    ASSERT_TRUE(prompts->allAnswersUsed());
    EXPECT_EQ(prompts->records().front().text, transferQuestion(u"F1"_qs, u"F2"_qs));
    EXPECT_EQ(prompts->lastText().toStdString(), copymsg::TransferDone);
    EXPECT_EQ(inF2(u"SELECT count(*) FROM pers WHERE perno = pid"_qs), 2);
}

TEST_F(CopyHooks, DeclinedQuestionWritesNothing)
{
    // One No ends the run: F2 is not even opened, and neither the second question nor the closing
    // message follows.
    prompts->queueAnswer(Answer::No);
    shell::Hooks::run(shell::hook::CopyPersonnelToCompany, u"F2"_qs);
    EXPECT_FALSE(connections().isOpen(Conn::OtherCompany));
    EXPECT_EQ(prompts->records().size(), 1u);
}

TEST_F(CopyHooks, TheWorkplaceButtonCopiesOnlyItsPeopleTheMainItemAll)
{
    // This hook only remembers the workplace; the copy below reads it and takes P001 alone.
    shell::Hooks::run(shell::hook::CopyWorkplacePersonnel, u"Merkez"_qs);
    EXPECT_EQ(copyWorkplace(), u"Merkez"_qs);
    prompts->queueAnswer(Answer::Yes);
    prompts->queueAnswer(Answer::Yes);
    shell::Hooks::run(shell::hook::CopyPersonnelToCompany, u"F2"_qs);
    EXPECT_EQ(inF2(u"SELECT count(*) FROM pers"_qs), 1);
    EXPECT_EQ(inF2(u"SELECT count(*) FROM pers WHERE pkod = 'P001'"_qs), 1);

    // The main menu's hook forgets the workplace, so a later copy is not limited to Merkez.
    shell::Hooks::run(shell::hook::TransferPersonnel);
    EXPECT_TRUE(copyWorkplace().isEmpty());
}

TEST_F(CopyHooks, TheRunsPictureFolderGoesAtClose)
{
    const QString folder = pictureTempFolder();
    ASSERT_TRUE(QFileInfo::exists(folder));
    shell::Hooks::run(shell::hook::ReleaseDatasets);
    EXPECT_FALSE(QFileInfo::exists(folder));
}

} // namespace
