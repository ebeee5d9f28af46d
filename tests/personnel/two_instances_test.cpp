#include "common/database.h"
#include "common/edited_record.h"
#include "common/record_edit.h"
#include "common/row_store.h"
#include "personnel/TisyeriF.h"
#include "personnel/definitions_schema.h"
#include "common/rounding.h"
#include "personnel_fixture.h"

#include "second_process.h"
#include "test_support.h"

#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>
#include <thread>

using namespace velmora;
using velmora::test::PersonnelFixture;
using velmora::test::SecondProcess;

namespace {

struct TwoInstancesOnACompany : PersonnelFixture {
    QString path() const { return dir.filePath(QStringLiteral("F1.db")); }
    QProcessEnvironment childEnv(const char* role, int holdMs = 0) const
    {
        QProcessEnvironment env;
        env.insert(QStringLiteral("VELMORA_CHILD_DB"), path());
        env.insert(QStringLiteral("VELMORA_CHILD_ROLE"), QString::fromLatin1(role));
        env.insert(QStringLiteral("VELMORA_CHILD_HOLD_MS"), QString::number(holdMs));
        return env;
    }
    // Fifty new cards saved one after the other as the card does it: each begun with the next
    // number and its code, saved with the card's checks. Every one must be saved.
    void addCards(const QString& name)
    {
        for (int i = 0; i < 50; ++i) {
            PersonRow card = person(name, QString::number(i));
            const SaveResult r = saver().save(card, true, true, SaveOptions{});
            EXPECT_EQ(r, SaveResult::Saved) << name.toStdString() << " " << i << ": " << prompts->texts().join(u'|').toStdString();
            prompts->clear();
        }
    }
    // Run in the second process: the company file of the first one.
    void useChildFile()
    {
        registerPersonnelDefinitionTables();
        file = std::make_unique<ScopedDatabase>(qEnvironmentVariable("VELMORA_CHILD_DB"), DbKind::Company);
        db = file->db();
    }
};

} // namespace

// The second instance: an import of three new persons held open for a while ("import"), or a
// card save that raises the first person's gross to 45,000 ("raise").
TEST_F(TwoInstancesOnACompany, SecondInstance)
{
    if (!SecondProcess::isChild())
        GTEST_SKIP() << "runs only as the second process of the two-instance tests";
    useChildFile();
    const QString role = qEnvironmentVariable("VELMORA_CHILD_ROLE");
    if (role == QLatin1String("import")) {
        Transaction tx(db);
        for (int i = 0; i < 3; ++i) {
            PersonRow row = person(QStringLiteral("Aktarılan"), QString::number(i));
            ASSERT_TRUE(saver().post(row, true)) << prompts->lastText().toStdString();
        }
        SecondProcess::say("writing");
        std::this_thread::sleep_for(std::chrono::milliseconds(qEnvironmentVariableIntValue("VELMORA_CHILD_HOLD_MS")));
        tx.commit();
    } else if (role == QLatin1String("workplace")) {
        // The workplaces window of the other instance: one field of workplace 1 typed and saved.
        TisyeriF w(db);
        w.show();
        EditedRecord::of(&w).value(0)->declaration().open(1);
        auto* edit = w.findChild<QLineEdit*>(qEnvironmentVariable("VELMORA_CHILD_FIELD"));
        ASSERT_NE(edit, nullptr);
        edit->setText(qEnvironmentVariable("VELMORA_CHILD_VALUE"));
        emit edit->textEdited(edit->text());
        w.findChild<QPushButton*>(QStringLiteral("saklaBtn"))->click();
        ASSERT_TRUE(prompts->records().empty()) << prompts->lastText().toStdString();
    } else if (role == QLatin1String("cards")) {
        SecondProcess::say("adding");
        addCards(QStringLiteral("Ikinci"));
    } else if (role == QLatin1String("raise")) {
        const int pid = scalar(db, QStringLiteral("SELECT MIN(pid) FROM pers")).toInt();
        const PersonRow loaded = saver().load(pid);
        PersonRow row = loaded;
        row.set(QStringLiteral("aldigi_ucret_brut"), 45000.0);
        ASSERT_TRUE(saver().post(row, false, &loaded)) << prompts->lastText().toStdString();
    }
    SecondProcess::say("done");
}

// A card begun before another instance imported persons takes, at its save, the next number
// still free: no code and no number is stored twice.
TEST_F(TwoInstancesOnACompany, ANewCardTakesItsNumberInsideTheWrite)
{
    for (int i = 1; i <= 4; ++i)
        stored(person(QStringLiteral("Kayıtlı"), QString::number(i)));
    PersonRow card = person(QStringLiteral("Yeni"), QStringLiteral("Kart"));
    ASSERT_EQ(card.pkod(), QStringLiteral("P005"));

    SecondProcess other("TwoInstancesOnACompany.SecondInstance", childEnv("import", 700));
    ASSERT_TRUE(other.waitFor(QStringLiteral("writing"))) << other.output().toStdString();
    SaveOptions options;
    options.duplicateCheck = false; // the rule of the card's box runs before the write, outside it
    EXPECT_EQ(saver().save(card, true, true, options), SaveResult::Saved) << prompts->lastText().toStdString();
    EXPECT_TRUE(other.finishedWell()) << other.output().toStdString();

    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM pers")), 8);
    EXPECT_EQ(count(QStringLiteral("SELECT count(DISTINCT pkod) FROM pers")), 8);
    EXPECT_EQ(count(QStringLiteral("SELECT count(DISTINCT perno) FROM pers")), 8);
    EXPECT_EQ(card.pkod(), QStringLiteral("P008"));
    EXPECT_EQ(count(QStringLiteral("SELECT perno FROM pers WHERE adi = 'Yeni'")), 8);
}

// Two instances adding fifty cards each at the same time: every card is saved, each under a
// number and code of its own; an automatic number taken meanwhile gives way to the next free one.
TEST_F(TwoInstancesOnACompany, TwoInstancesAddingCardsAtOnceSaveEveryCard)
{
    stored(person(QStringLiteral("Kayıtlı"), QStringLiteral("1")));
    SecondProcess other("TwoInstancesOnACompany.SecondInstance", childEnv("cards"));
    ASSERT_TRUE(other.waitFor(QStringLiteral("adding"))) << other.output().toStdString();
    addCards(QStringLiteral("Birinci"));
    EXPECT_TRUE(other.finishedWell(60000)) << other.output().toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM pers")), 101);
    EXPECT_EQ(count(QStringLiteral("SELECT count(DISTINCT pkod) FROM pers")), 101);
    EXPECT_EQ(count(QStringLiteral("SELECT count(DISTINCT perno) FROM pers")), 101);
    // Every automatic code is its number's own.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM pers WHERE pkod <> printf('P%03d', perno)")), 0);
}

// A code the user typed that another instance stored meanwhile is refused, nothing written.
TEST_F(TwoInstancesOnACompany, ATypedCodeTakenMeanwhileIsRefused)
{
    PersonRow card = person(QStringLiteral("Yeni"), QStringLiteral("Kart"));
    card.set(QStringLiteral("pkod"), QStringLiteral("P002"));
    SecondProcess other("TwoInstancesOnACompany.SecondInstance", childEnv("import", 300));
    ASSERT_TRUE(other.waitFor(QStringLiteral("writing"))) << other.output().toStdString();
    SaveOptions options;
    options.duplicateCheck = false;
    EXPECT_EQ(saver().save(card, true, true, options), SaveResult::Refused);
    EXPECT_EQ(prompts->lastText(), QStringLiteral("P002 personel kodu başka personelde kullanılmış!\n\r"
                                                  "Lütfen personel kodunu değiştirerek kayıt edin!"));
    EXPECT_TRUE(other.finishedWell()) << other.output().toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM pers")), 3);
}

// Two cards open on one person: one instance raises the gross, this one changes the mobile
// number. Both changes stay.
TEST_F(TwoInstancesOnACompany, ASaveWritesOnlyTheFieldsTheUserChanged)
{
    const int pid = stored(person());
    const PersonRow loaded = saver().load(pid);
    PersonRow card = loaded;
    card.set(QStringLiteral("cep_tel"), QStringLiteral("5321234567"));

    SecondProcess other("TwoInstancesOnACompany.SecondInstance", childEnv("raise"));
    ASSERT_TRUE(other.finishedWell()) << other.output().toStdString();
    EXPECT_EQ(saver().save(card, false, true, SaveOptions{}, &loaded), SaveResult::Saved)
        << prompts->lastText().toStdString();

    const PersonRow now = saver().load(pid);
    EXPECT_EQ(toKurus(now.number(QStringLiteral("aldigi_ucret_brut"))), 4500000);
    EXPECT_EQ(now.text(QStringLiteral("cep_tel")), QStringLiteral("5321234567"));
}

// Both change the gross: the second save is refused, naming the field, and writes nothing.
TEST_F(TwoInstancesOnACompany, ASaveOverAFieldChangedMeanwhileIsRefused)
{
    const int pid = stored(person());
    const PersonRow loaded = saver().load(pid);
    PersonRow card = loaded;
    card.set(QStringLiteral("aldigi_ucret_brut"), 30000.0);
    card.set(QStringLiteral("cep_tel"), QStringLiteral("5321234567"));

    SecondProcess other("TwoInstancesOnACompany.SecondInstance", childEnv("raise"));
    ASSERT_TRUE(other.finishedWell()) << other.output().toStdString();
    PersonnelSaver s = saver();
    s.fieldCaption = [](const QString& c) { return c == QLatin1String("aldigi_ucret_brut") ? QStringLiteral("Brüt Ücreti") : c; };
    EXPECT_EQ(s.save(card, false, true, SaveOptions{}, &loaded), SaveResult::Refused);
    EXPECT_EQ(prompts->lastText(), changedMeanwhileMessage({QStringLiteral("Brüt Ücreti")}));
    EXPECT_TRUE(prompts->lastText().contains(QStringLiteral("Brüt Ücreti")));

    const PersonRow now = saver().load(pid);
    EXPECT_EQ(toKurus(now.number(QStringLiteral("aldigi_ucret_brut"))), 4500000);
    EXPECT_TRUE(now.isEmpty(QStringLiteral("cep_tel")));
}

// A card begun before another instance saved new persons, saved with the card's own checks
// ("Mükerrer Kayıt Kontrol" on): its automatic number and code were taken meanwhile, so it
// takes the next free ones instead of failing at every "Sakla".
TEST_F(TwoInstancesOnACompany, ANewCardBegunBeforeAnotherSavedTakesTheNextFreeNumber)
{
    stored(person(QStringLiteral("Kayıtlı"), QStringLiteral("1")));
    PersonRow card = person(QStringLiteral("Yeni"), QStringLiteral("Kart"));
    ASSERT_EQ(card.pkod(), QStringLiteral("P002"));
    SecondProcess other("TwoInstancesOnACompany.SecondInstance", childEnv("import"));
    ASSERT_TRUE(other.finishedWell()) << other.output().toStdString();

    EXPECT_EQ(saver().save(card, true, true, SaveOptions{}), SaveResult::Saved) << prompts->texts().join(u'|').toStdString();
    EXPECT_FALSE(prompts->texts().contains(QString::fromUtf8(persmsg::KayitBasarisiz)));
    EXPECT_EQ(card.pkod(), QStringLiteral("P005"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(DISTINCT pkod) FROM pers")), 5);
    EXPECT_EQ(count(QStringLiteral("SELECT count(DISTINCT perno) FROM pers")), 5);

    // A code the user typed that the other instance stored is still refused.
    PersonRow typed = person(QStringLiteral("Elle"), QStringLiteral("Yazılan"));
    typed.set(QStringLiteral("pkod"), QStringLiteral("P003"));
    prompts->queueAnswer(Answer::No); // "Rapora bakılsın mı?"
    EXPECT_EQ(saver().save(typed, true, true, SaveOptions{}), SaveResult::Refused);
    EXPECT_TRUE(prompts->texts().contains(QString::fromUtf8(persmsg::KayitBasarisiz)));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM pers")), 5);
    EXPECT_EQ(scalar(db, QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
}

namespace {
struct WorkplaceCase {
    const char* name;
    const char* otherField; // what the other instance types and saves meanwhile
    bool refused;           // this one changed the same field
};
class TwoInstancesOnAWorkplace : public TwoInstancesOnACompany, public ::testing::WithParamInterface<WorkplaceCase> {};
} // namespace

// The workplaces window here shows workplace 1 and changes its NACE code; the other instance
// meanwhile saves one field of it. A different field: both changes stay. The same field: this
// save is refused naming the field by its caption, and the other's value stays.
TEST_P(TwoInstancesOnAWorkplace, NeverUndoesTheOthersSave)
{
    registerPersonnelDefinitionTables();
    ensureSchema(db, DbKind::Company);
    RowStore(db, QStringLiteral("isyeri"))
        .insert(Row{{QStringLiteral("bid"), 1}, {QStringLiteral("anaisyeri"), QStringLiteral("Merkez")},
                    {QStringLiteral("Adres"), QStringLiteral("Eski Adres 1")}, {QStringLiteral("NACE_Faaliyet_Kodu"), QStringLiteral("10.11")}});
    TisyeriF w(db);
    w.show();
    EditedRecord::of(&w).value(0)->declaration().open(1);
    auto* nace = w.findChild<QLineEdit*>(QStringLiteral("NACE_Faaliyet_Kodu"));
    ASSERT_NE(nace, nullptr);
    nace->setText(QStringLiteral("20.22"));
    emit nace->textEdited(nace->text());

    QProcessEnvironment env = childEnv("workplace");
    env.insert(QStringLiteral("VELMORA_CHILD_FIELD"), QString::fromLatin1(GetParam().otherField));
    env.insert(QStringLiteral("VELMORA_CHILD_VALUE"), QStringLiteral("Başkasının Değeri"));
    SecondProcess other("TwoInstancesOnACompany.SecondInstance", env);
    ASSERT_TRUE(other.finishedWell()) << other.output().toStdString();

    prompts->clear();
    w.findChild<QPushButton*>(QStringLiteral("saklaBtn"))->click();
    const Row now = *RowStore(db, QStringLiteral("isyeri")).load(1);
    const QString others = QString::fromLatin1(GetParam().otherField);
    EXPECT_EQ(now.text(others), QStringLiteral("Başkasının Değeri")) << "the other instance's save stays";
    if (GetParam().refused) {
        const QString caption = EditedRecord::captionOf(nace);
        ASSERT_FALSE(caption.isEmpty());
        EXPECT_EQ(prompts->lastText(), changedMeanwhileMessage({caption}));
    } else {
        EXPECT_TRUE(prompts->records().empty()) << prompts->lastText().toStdString();
        EXPECT_EQ(now.text(QStringLiteral("NACE_Faaliyet_Kodu")), QStringLiteral("20.22"));
        EXPECT_EQ(now.text(QStringLiteral("anaisyeri")), QStringLiteral("Merkez"));
    }
    EXPECT_EQ(scalar(db, QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
}

INSTANTIATE_TEST_SUITE_P(Fields, TwoInstancesOnAWorkplace,
                         ::testing::Values(WorkplaceCase{"another field", "Adres", false},
                                           WorkplaceCase{"the same field", "NACE_Faaliyet_Kodu", true}),
                         [](const ::testing::TestParamInfo<WorkplaceCase>& i) { return velmora::test::testNameOf(i.param.name); });

// The file keeps a code and a number unique by itself, whatever writes into it.
TEST_F(PersonnelFixture, TheFileRefusesASecondPersonUnderOneCodeOrNumber)
{
    stored(person());
    EXPECT_THROW(exec(db, QStringLiteral("INSERT INTO pers (perno, pkod, adi) VALUES (7, 'P001', 'X')")), DbError);
    EXPECT_THROW(exec(db, QStringLiteral("INSERT INTO pers (perno, pkod, adi) VALUES (1, 'P777', 'X')")), DbError);
}

// A file written before the rule that holds one code twice still opens, and says so.
TEST(OlderCompanyFile, HoldingOneCodeTwiceOpensAndSaysSo)
{
    registerPersonnelTables();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ESKI.db"));
    {
        ScopedDatabase raw(path, std::nullopt, OpenMode::CreateIfMissing);
        exec(raw.db(), QStringLiteral("CREATE TABLE pers (pid INTEGER PRIMARY KEY AUTOINCREMENT, perno INTEGER, pkod TEXT)"));
        exec(raw.db(), QStringLiteral("INSERT INTO pers (perno, pkod) VALUES (1, 'P001'), (2, 'P001'), (3, 'P003')"));
    }
    ScopedDatabase company(path, DbKind::Company);
    const QStringList notes = schemaNotes(company.db());
    ASSERT_EQ(notes.size(), 1);
    EXPECT_TRUE(notes[0].contains(QStringLiteral("P001"))) << notes[0].toStdString();
    EXPECT_TRUE(notes[0].contains(QStringLiteral("birden fazla kayıt var"))) << notes[0].toStdString();
    // The number, held once each, is made unique at once.
    EXPECT_THROW(exec(company.db(), QStringLiteral("INSERT INTO pers (perno, pkod) VALUES (3, 'P009')")), DbError);
}
