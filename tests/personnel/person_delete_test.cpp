/*
 * Checks that a person can be deleted only when no record in the company, leave or time-clock file
 * refers to him. The fixture creates the three files side by side with two persons, and the tests
 * add rows that hold one of them. A refused deletion must name the holders and leave the data as
 * it was; a permitted one takes the person's children and documents with it.
 */
#include "personnel_fixture.h"
#include "test_support.h"

#include "accounts/payment_tables.h"
#include "accounts/perscari_table.h"
#include "attendance/aypuantaj_schema.h"
#include "leave/annual_leave_schema.h"
#include "leave/leave_schema.h"
#include "payroll/bordro_schema.h"
#include "personnel/definitions_schema.h"
#include "personnel/wage_runs.h"
#include "timekeeping/saatpuantaj_schema.h"
#include "timekeeping/timeclock_schema.h"

using namespace velmora;

namespace {

// The company file F1.db with every table of the program, its leave file and a year's
// time-clock file beside it, and two persons: P001 (number 1) and P002 (number 2).
struct PersonDelete : velmora::test::PersonnelFixture {
    std::unique_ptr<ScopedDatabase> leaveFile;
    std::unique_ptr<ScopedDatabase> clockFile;
    int first = 0;
    int second = 0;

    void SetUp() override
    {
        // Everything is registered before the base set-up, so the tables of all three kinds of
        // file are known before any of them is created.
        registerPersonnelTables();
        registerPersonnelDefinitionTables();
        registerWageRunTable();
        accounts::registerPaymentTables();
        accounts::registerAccountTables();
        attendance::registerAttendanceTables();
        payroll::registerBordroTable();
        timekeeping::registerHourlySheetTable();
        timekeeping::registerTimekeepingTables();
        leave::registerLeaveTables();
        leave::registerAnnualLeaveTables();
        PersonnelFixture::SetUp();
        ensureSchema(db, DbKind::Company);
        // The leave and time-clock files lie in the folder of F1.db and carry F1 in their names,
        // the clock file with the year 2024 after it. The tests hand the saver no path to them, so
        // folder and names must stay as they are.
        leaveFile = std::make_unique<ScopedDatabase>(dir.filePath(QStringLiteral("PTakipF1.db")), DbKind::Leave,
                                                     OpenMode::CreateIfMissing);
        clockFile = std::make_unique<ScopedDatabase>(dir.filePath(QStringLiteral("GTakipF12024.db")), DbKind::TimeClock,
                                                     OpenMode::CreateIfMissing);
        first = stored(person(QStringLiteral("Ali"), QStringLiteral("Veli"), 1));
        second = stored(person(QStringLiteral("Ece"), QStringLiteral("Su"), 2));
    }
    // Any name other than "leave" or "clock" gives the company database, so a misspelt one in a
    // case does not fail by itself.
    QSqlDatabase fileOf(const char* which)
    {
        const QString w = QString::fromLatin1(which);
        return w == QLatin1String("leave") ? leaveFile->db() : w == QLatin1String("clock") ? clockFile->db() : db;
    }
    static QString integrity(const QSqlDatabase& d) { return scalar(d, QStringLiteral("PRAGMA integrity_check")).toString(); }
};

// The case's name belongs to the base struct and comes first in the braces, followed by these
// three members in order.
struct HolderCase : velmora::test::NamedCase {
    const char* file; // "company", "leave" or "clock"
    const char* insert; // a row of P002 / number 2
    const char* holder;  // how the refusal names it
};

class PersonDeleteHolders : public PersonDelete, public ::testing::WithParamInterface<HolderCase> {};

TEST_P(PersonDeleteHolders, RefusedNamingTheHolderAndNothingChanges)
{
    const HolderCase& c = GetParam();
    // A child row that does not hold the person. If the deletion removed it before noticing the
    // holder, the count below would show it.
    exec(db, QStringLiteral("INSERT INTO cocuk (perkod, cocuk_adi) VALUES ('P002', 'Can')"));
    exec(fileOf(c.file), QString::fromUtf8(c.insert));

    EXPECT_FALSE(saver().remove(second));
    // The list has one entry, so the refusal is the one prompt and no question comes before it.
    EXPECT_EQ(prompts->texts(), QStringList{personHeldMessage({QString::fromUtf8(c.holder)})});
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM pers WHERE pkod = 'P002'")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM cocuk WHERE perkod = 'P002'")), 1);
    for (const char* f : {"company", "leave", "clock"})
        EXPECT_EQ(integrity(fileOf(f)), QStringLiteral("ok")) << f;
}

// The rows refer to P002 in different ways: by code, by number, or by both. The bordro and
// gunluk_izin_takip rows carry the number alone, so a search by code would miss them.
INSTANTIATE_TEST_SUITE_P(Files, PersonDeleteHolders, ::testing::Values(
    HolderCase{"private insurance", "company",
               "INSERT INTO biremek (bordro_ay, personel_kodu, sahis_sig_odeme_tutari) VALUES ('202401', 'P002', 750)",
               "bireysel emeklilik/şahıs sigortası"},
    HolderCase{"leave pay", "company", "INSERT INTO izinucreti (bordro_ay, personel_kodu) VALUES ('202401', 'P002')",
               "izin ücreti"},
    HolderCase{"advance", "company", "INSERT INTO avans (bordro_ay, personel_kodu) VALUES ('202401', 'P002')", "avans"},
    HolderCase{"hourly sheet", "company", "INSERT INTO saatpuantaj (bordro_ay, personel_kodu) VALUES ('202401', 'P002')",
               "saatlik puantaj"},
    HolderCase{"payroll by number only", "company", "INSERT INTO bordro (bordro_ay, perno) VALUES ('202401', 2)", "bordro"},
    HolderCase{"account", "company", "INSERT INTO perscari (personel_kodu) VALUES ('P002')", "cari hesap"},
    HolderCase{"daily leave by number", "leave", "INSERT INTO gunluk_izin_takip (perno) VALUES (2)", "günlük izin"},
    HolderCase{"annual leave", "leave", "INSERT INTO yillik_izin_takip (perno, pkod) VALUES (2, 'P002')",
               "yıllık izin hakediş"},
    HolderCase{"time clock", "clock", "INSERT INTO gelis_gidis_takip (perno, pkod) VALUES (2, 'P002')", "işe geliş/gidiş"}),
    ::velmora::test::CaseName{});

// The fault as a user met it: P002's insurance row stayed, the next person hired got P002 back
// and the payroll paid him the old 750.
TEST_F(PersonDelete, NextHiredPersonNeverInheritsTheDeletedPersonsRows)
{
    exec(db, QStringLiteral("INSERT INTO biremek (bordro_ay, personel_kodu, sahis_sig_odeme_tutari) VALUES ('202401', 'P002', 750)"));
    exec(leaveFile->db(), QStringLiteral("INSERT INTO gunluk_izin_takip (perno, pkod) VALUES (2, 'P002')"));
    EXPECT_FALSE(saver().remove(second));
    // One message names the holders from both files, the company file's first.
    EXPECT_EQ(prompts->texts(),
              QStringList{QStringLiteral("Personelin bireysel emeklilik/şahıs sigortası, günlük izin kayıtları bulunduğu için kaydı silinemez!")});
    // P002 is still taken, so the next free code is P003. Had he been deleted, his code would have
    // been given out again.
    EXPECT_EQ(saver().newRow().pkod(), QStringLiteral("P003"));
}

TEST_F(PersonDelete, PersonWithoutRowsGoesWithChildrenAndDocuments)
{
    // Both persons get the same rows, so a deletion that reached too far would also remove those
    // of P001.
    for (const char* code : {"P001", "P002"}) {
        exec(db, QStringLiteral("INSERT INTO cocuk (perkod, cocuk_adi) VALUES (?, 'Can')"), {QString::fromLatin1(code)});
        exec(db, QStringLiteral("INSERT INTO evraklar (pkod, evrak_adi) VALUES (?, 'Diploma')"), {QString::fromLatin1(code)});
    }
    // The other person's rows in every file hold only him.
    exec(db, QStringLiteral("INSERT INTO bordro (bordro_ay, personel_kodu, perno) VALUES ('202401', 'P001', 1)"));
    exec(leaveFile->db(), QStringLiteral("INSERT INTO gunluk_izin_takip (perno, pkod) VALUES (1, 'P001')"));
    exec(clockFile->db(), QStringLiteral("INSERT INTO gelis_gidis_takip (perno, pkod) VALUES (1, 'P001')"));

    EXPECT_TRUE(saver().remove(second));
    // The saver deletes without asking or reporting anything itself.
    EXPECT_TRUE(prompts->records().empty());
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM pers")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM cocuk WHERE perkod = 'P002'")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM evraklar WHERE pkod = 'P002'")), 0);
    // The remaining child and document are those of P001.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM cocuk")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM evraklar")), 1);
    EXPECT_FALSE(saver().remove(first)); // P001 is held by his payroll, leave and time-clock rows
    // The holders are listed in the order company, leave, time clock. His child and document are
    // not named, because they do not hold a person.
    EXPECT_EQ(prompts->lastText(), personHeldMessage({QStringLiteral("bordro"), QStringLiteral("günlük izin"),
                                                      QStringLiteral("işe geliş/gidiş")}));
    EXPECT_EQ(integrity(db), QStringLiteral("ok"));
}

} // namespace
