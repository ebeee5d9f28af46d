/*
 * Checks the two ways a person is copied: in bulk into another company's file, and singly on the
 * card. The bulk tests open a second company file beside the fixture's, run the copy, and count
 * persons and children in the target. The card tests click the real buttons and read the row the
 * card then holds, which stays unwritten until it is saved. One of them goes through a held person
 * that outlives the card's own row, so the fixture drops it before and after each test.
 */
#include "card_fixture.h"

#include "personnel/children.h"
#include "personnel/personnel_copy.h"

#include <QPushButton>

using namespace velmora;

namespace {

// A second company file beside the fixture's, the target of the copy.
struct CopyToCompany : test::PersonnelFixture {
    // Stands before `other` because members are destroyed in reverse order: the file closes first,
    // then its folder goes.
    QTemporaryDir otherDir;
    std::unique_ptr<ScopedDatabase> other;
    void SetUp() override
    {
        // Must come first: the base registers the personnel tables that the second file is created
        // with.
        PersonnelFixture::SetUp();
        other = std::make_unique<ScopedDatabase>(otherDir.filePath(u"F2.db"_qs), DbKind::Company, OpenMode::CreateIfMissing);
    }
    int otherCount(const QString& sql) { return scalar(other->db(), sql).toInt(); }
    // Children hang on the person's code, not on the pid, so they can follow a person whose pid
    // changes in the other file.
    void addChild(const QString& perkod, const QString& name)
    {
        exec(db, u"INSERT INTO cocuk (perkod, cocuk_adi) VALUES (?, ?)"_qs, {perkod, name});
    }
};

TEST_F(CopyToCompany, TheOnlyPersonGetsItsNewKeyAsNumberWithChildrenAndPhoto)
{
    PersonRow p = person(u"Ayşe"_qs, u"Kaya"_qs, 7);
    // The length is given so that exactly these 8 bytes are stored. The byte 0x89 is not valid
    // UTF-8 on its own, so a photo treated as text would come back altered.
    p.set(u"foto"_qs, QByteArray("\x89PNGfoto", 8));
    stored(p);
    addChild(u"P007"_qs, u"Can"_qs);

    // The empty workplace means no filter: everybody is copied.
    const TransferOutcome out = copyPersonnelToCompany(db, other->db(), {});
    ASSERT_TRUE(out.ok) << out.error.toStdString();
    EXPECT_EQ(out.copied, 1);
    EXPECT_EQ(out.childrenCopied, 1);
    QSqlQuery q = exec(other->db(), u"SELECT pid, perno, pkod, adi, aldigi_ucret_brut, foto FROM pers"_qs);
    ASSERT_TRUE(q.next());
    // The number 7 is not carried over: in the empty target the person gets pid 1, and `perno`
    // takes the same value. The code stays "P007", so the child still finds its person.
    EXPECT_EQ(q.value(1).toInt(), q.value(0).toInt());
    EXPECT_EQ(q.value(1).toInt(), 1);
    EXPECT_EQ(q.value(2).toString(), u"P007"_qs);
    EXPECT_EQ(q.value(3).toString(), u"Ayşe"_qs);
    EXPECT_EQ(qRound64(q.value(4).toDouble() * 100), 2000250);
    EXPECT_EQ(q.value(5).toByteArray(), QByteArray("\x89PNGfoto", 8));
    EXPECT_EQ(otherCount(u"SELECT count(*) FROM cocuk WHERE perkod = 'P007' AND cocuk_adi = 'Can'"_qs), 1);
}

TEST_F(CopyToCompany, ASecondRunCopiesNothingAndNamesEachPerson)
{
    stored(person(u"Ali"_qs, u"Veli"_qs, 1));
    stored(person(u"Can"_qs, u"Ak"_qs, 2));
    addChild(u"P001"_qs, u"Ece"_qs);
    ASSERT_TRUE(copyPersonnelToCompany(db, other->db(), {}).ok);
    // Drops anything the first run showed, so the exact list below belongs to the second run
    // alone.
    prompts->clear();

    const TransferOutcome again = copyPersonnelToCompany(db, other->db(), {});
    // People who are already there are skipped with a message each and do not make the run a
    // failure.
    EXPECT_TRUE(again.ok);
    EXPECT_EQ(again.copied, 0);
    EXPECT_EQ(again.skipped, (QStringList{u"P001"_qs, u"P002"_qs}));
    EXPECT_EQ(prompts->texts(), (QStringList{u"\"P001\" kodu ile kayıtlı personel mevcut. Bu kayıt aktarılmayacak!!!"_qs,
                                             u"\"P002\" kodu ile kayıtlı personel mevcut. Bu kayıt aktarılmayacak!!!"_qs}));
    EXPECT_EQ(otherCount(u"SELECT count(*) FROM pers"_qs), 2);
    EXPECT_EQ(otherCount(u"SELECT count(*) FROM cocuk"_qs), 1) << "a skipped person's children stay out";
}

TEST_F(CopyToCompany, AWorkplaceTakesOnlyItsPeople)
{
    PersonRow a = person(u"Ali"_qs, u"Veli"_qs, 1);
    a.set(u"isyeri"_qs, u"Merkez"_qs);
    PersonRow b = person(u"Can"_qs, u"Ak"_qs, 2);
    b.set(u"isyeri"_qs, u"Şube"_qs);
    stored(a);
    stored(b);
    // The child belongs to the person of the other workplace, so the count of 0 below shows that
    // the filter holds for children too.
    addChild(u"P002"_qs, u"Ece"_qs);

    const TransferOutcome out = copyPersonnelToCompany(db, other->db(), u"Merkez"_qs);
    EXPECT_TRUE(out.ok);
    EXPECT_EQ(out.copied, 1);
    EXPECT_EQ(otherCount(u"SELECT count(*) FROM pers WHERE pkod = 'P001'"_qs), 1);
    EXPECT_EQ(otherCount(u"SELECT count(*) FROM pers"_qs), 1);
    EXPECT_EQ(otherCount(u"SELECT count(*) FROM cocuk"_qs), 0);
}

TEST_F(CopyToCompany, AFailureHalfwayLeavesTheOtherCompanyAsItWas)
{
    stored(person(u"Ali"_qs, u"Veli"_qs, 1));
    stored(person(u"Can"_qs, u"Ak"_qs, 2));
    addChild(u"P001"_qs, u"Ece"_qs);
    // The second person's row cannot be written into the other company.
    exec(other->db(), u"CREATE TRIGGER stop BEFORE INSERT ON pers WHEN NEW.pkod = 'P002' "
                      "BEGIN SELECT RAISE(ABORT, 'yazılamadı'); END"_qs);

    const TransferOutcome out = copyPersonnelToCompany(db, other->db(), {});
    EXPECT_FALSE(out.ok);
    EXPECT_FALSE(out.error.isEmpty());
    // P001 and its child raise no error of their own, so empty tables here mean the copy is one
    // transaction that is undone as a whole.
    EXPECT_EQ(otherCount(u"SELECT count(*) FROM pers"_qs), 0);
    EXPECT_EQ(otherCount(u"SELECT count(*) FROM cocuk"_qs), 0);
}

TEST(CopyQuestion, NamesBothCompanies)
{
    // The company copied from comes first and the target second; swapping them would ask the user
    // about the wrong direction.
    EXPECT_EQ(transferQuestion(u"F1"_qs, u"F2"_qs),
              u"\"F1\" kodlu firmadaki bütün personel kayıtları \"F2\" kodlu firmaya aktarılacaktır.\n\rBu aktarımın "
              "geri dönüşü olmayacaktır. Devam edilsinmi?"_qs);
}

// ---- on the card ----

struct CardCopy : test::Card {
    // The pid of the stored person who has left, used to check which person the card shows.
    int leaver = 0;
    void SetUp() override
    {
        Card::SetUp();
        // The held person is not tied to one card and would otherwise reach the next test, where
        // "nothing held yet" is expected.
        HeldPerson::drop();
        PersonRow p = person(u"Ayşe"_qs, u"Kaya"_qs);
        p.set(u"cikis_tarihi"_qs, QDate(2024, 1, 15));
        p.set(u"istencikisnedeni"_qs, u"03"_qs);
        p.set(u"odenen_kidem_tazminati"_qs, 5000.0);
        p.set(u"foto"_qs, QByteArray("foto", 4));
        // Set away from the new-row default, so that a copy which fell back to the default would
        // show.
        p.set(u"mesai_katsay_plan"_qs, 2.0);
        leaver = stored(p);
        // The person has an exit date, so the card must be told not to hide leavers before it is
        // asked to show this one.
        card->setHideLeavers(false);
        card->prepare();
        ASSERT_TRUE(card->showPerson(leaver));
        prompts->clear();
    }
    void TearDown() override
    {
        HeldPerson::drop();
        Card::TearDown();
    }
};

TEST_F(CardCopy, CopyOfALeaverIsAnUnsavedPersonWithoutTheExit)
{
    child<QPushButton>("JvXPButton30")->click();
    EXPECT_EQ(prompts->lastText().toStdString(), copymsg::Completed);
    const PersonRow& r = card->row();
    EXPECT_TRUE(card->isEditing());
    // A pid of 0 marks a person not yet stored. The source took number 1, so the copy gets 2 and
    // "P002".
    EXPECT_EQ(r.pid(), 0);
    EXPECT_EQ(r.pkod(), u"P002"_qs);
    EXPECT_EQ(r.integer(u"perno"_qs), 2);
    EXPECT_TRUE(r.isEmpty(u"cikis_tarihi"_qs));
    EXPECT_TRUE(r.isEmpty(u"istencikisnedeni"_qs));
    EXPECT_TRUE(r.isEmpty(u"odenen_kidem_tazminati"_qs));
    EXPECT_EQ(r.value(u"foto"_qs).toByteArray(), QByteArray("foto", 4));
    EXPECT_EQ(qRound64(r.number(u"aldigi_ucret_brut"_qs) * 100), 2000250);
    EXPECT_EQ(r.number(u"mesai_katsay_plan"_qs), 2.0) << "the source's multiplier, not the new-row default";
    EXPECT_EQ(r.text(u"SSKbelgeturu"_qs), u"01"_qs);
    EXPECT_EQ(count(u"SELECT count(*) FROM pers"_qs), 1) << "nothing written until saved";

    prompts->clear();
    EXPECT_EQ(card->save(), SaveResult::Saved) << prompts->texts().join(u'|').toStdString();
    // One query checks code, number, missing exit date and the 4 photo bytes on the same stored
    // row.
    EXPECT_EQ(count(u"SELECT count(*) FROM pers WHERE pkod = 'P002' AND perno = 2 AND cikis_tarihi IS NULL "
                    "AND length(foto) = 4"_qs), 1);
}

TEST_F(CardCopy, CopyDuringAnEditAsksToFinishFirst)
{
    type("adi", u"Fatma"_qs);
    ASSERT_TRUE(card->isEditing());
    child<QPushButton>("JvXPButton30")->click();
    EXPECT_EQ(prompts->lastText().toStdString(), copymsg::FinishFirst);
    // The click must neither replace the person nor lose the edit, so the leaver is still on the
    // card.
    EXPECT_EQ(card->row().pid(), leaver);
}

TEST_F(CardCopy, TheHeldPersonIsAddedOnceAsANewPerson)
{
    // Adding with nothing held does nothing at all: no edit starts and no message appears.
    child<QPushButton>("JvXPButton34")->click();
    EXPECT_FALSE(card->isEditing()) << "nothing held yet";
    EXPECT_TRUE(prompts->records().empty());

    child<QPushButton>("JvXPButton33")->click();
    ASSERT_TRUE(HeldPerson::held().has_value());
    EXPECT_TRUE(prompts->records().empty()) << "holding says nothing";
    // Logging into another company drops the card's person but not the held one.
    emit session().recordsInvalidated();
    // The card's own row is now empty, so the name found after the next click can come only from
    // the held person.
    EXPECT_EQ(card->row().pid(), 0);
    ASSERT_TRUE(HeldPerson::held().has_value());

    child<QPushButton>("JvXPButton34")->click();
    EXPECT_EQ(prompts->lastText().toStdString(), copymsg::Completed);
    EXPECT_EQ(card->row().pid(), 0);
    EXPECT_EQ(card->row().text(u"adi"_qs), u"Ayşe"_qs);
    EXPECT_TRUE(card->row().isEmpty(u"cikis_tarihi"_qs));
    EXPECT_FALSE(HeldPerson::held().has_value()) << "the held mark is dropped";
}

} // namespace
