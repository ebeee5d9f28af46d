/*
 * Checks three lookups: a person's work records across company files, the SQL that lists people
 * for a transfer, and the profession filter. For the first, the fixture writes small company files
 * into the data root, and the search opens them again by the codes in a registry list. The
 * transfer list is tested as pure text plus a count of bound values, without a database. The
 * profession tests check the matching function on its own and then on a list read from a database
 * file.
 */
#include "personnel/definitions_schema.h"
#include "personnel/pers_schema.h"
#include "personnel/person_search.h"
#include "personnel/profession.h"
#include "personnel/transfer.h"

#include "common/database.h"
#include "common/paths.h"
#include "common/prompter.h"
#include "test_support.h"

#include <QFile>
#include <QTemporaryDir>
#include <QSqlQuery>

using namespace velmora;

namespace {

// Company files in the test's data root, each with a few persons.
struct CompaniesFixture : ::testing::Test {
    ScopedScriptedPrompter prompts;

    void SetUp() override
    {
        // The table definitions have to be registered before `company()` creates a file, or its
        // INSERT would find no `pers` table.
        registerPersonnelTables();
        Paths::ensureDataFolders();
        // `company()` adds to whatever file is there, and both tests fill SRCA, so leftovers would
        // pile up. SRCGONE has to be absent for the missing-file case.
        for (const char* code : {"SRCA", "SRCB", "SRCGONE"})
            QFile::remove(companyDbPath(QString::fromLatin1(code)));
    }
    void company(const QString& code, const QList<std::tuple<QString, QDate, QDate>>& people)
    {
        // `f` closes the file at the end of this method, before the search opens it. An invalid
        // `out` date stands for a person who has not left.
        ScopedDatabase f(companyDbPath(code), DbKind::Company, OpenMode::CreateIfMissing);
        for (const auto& [tc, in, out] : people)
            exec(f.db(), QStringLiteral("INSERT INTO pers (adi, tckimlik, giris_tarihi, cikis_tarihi) VALUES ('X', ?, ?, ?)"),
                 {tc, dateValue(in), dateValue(out)});
    }
};

// Its last two digits are proper check digits of a Turkish identity number: (1 + 1) * 7 = 14 gives
// the 4, and 1 + 1 + 4 gives the 6.
const QString kTc = QStringLiteral("10000000146");

} // namespace

TEST_F(CompaniesFixture, FindsThePersonInASecondCompanyAndSkipsOneWhoseFileIsGone)
{
    company(QStringLiteral("SRCA"), {{QStringLiteral("22222222222"), QDate(2020, 1, 1), QDate()}});
    company(QStringLiteral("SRCB"), {{kTc, QDate(2019, 3, 4), QDate(2021, 6, 30)}, {kTc, QDate(2023, 5, 2), QDate()}});
    // The registry mixes the two real files with a code that has no file and one that is no plain
    // code. Both of these must end up in `skippedCompanies`, in registry order, without stopping
    // the search before SRCB.
    const QList<RegisteredCompany> registry{{QStringLiteral("SRCA"), QStringLiteral("Alfa")},
                                            {QStringLiteral("SRCGONE"), QStringLiteral("Kayıp")},
                                            {QStringLiteral("SRCB"), QStringLiteral("Beta")},
                                            {QStringLiteral("../x"), QStringLiteral("Bozuk kod")}};
    const auto found = searchWorkRecords(kTc, registry);
    // ASSERT rather than EXPECT, because the lines below index both records.
    ASSERT_EQ(found.records.size(), 2) << "worked twice in the second company";
    EXPECT_EQ(found.records[0].companyCode, u"SRCB"_qs);
    EXPECT_EQ(found.records[0].left, QDate(2021, 6, 30));
    EXPECT_FALSE(found.records[1].left.isValid());
    EXPECT_EQ(found.skippedCompanies, (QStringList{u"SRCGONE"_qs, u"../x"_qs}));
    EXPECT_FALSE(QFile::exists(companyDbPath(QStringLiteral("SRCGONE")))) << "nothing is made for a missing file";

    const QString text = workRecordMessage(kTc, found.records);
    EXPECT_TRUE(text.startsWith(kTc + u" TC Numaralı Personel,\n\nSRCB-Beta'de "_qs));
    // The last record has no exit date, and the text still closes with these words.
    EXPECT_TRUE(text.endsWith(u"Arası çalışmıştır."_qs));
}

TEST_F(CompaniesFixture, NothingFoundShowsNothing)
{
    company(QStringLiteral("SRCA"), {{QStringLiteral("22222222222"), QDate(2020, 1, 1), QDate()}});
    const auto found = searchWorkRecords(kTc, {{QStringLiteral("SRCA"), QStringLiteral("Alfa")}});
    EXPECT_TRUE(found.records.isEmpty());
    EXPECT_TRUE(workRecordMessage(kTc, found.records).isEmpty());
    // A number that is too short finds nothing, and the empty company name does no harm.
    EXPECT_TRUE(searchWorkRecords(QStringLiteral("12345"), {{QStringLiteral("SRCA"), {}}}).records.isEmpty());
}

// ---- transfer list ----

TEST(TransferList, Conditions)
{
    // The flags in `o` are, in order, hired, left and without leavers. `values` is how many values
    // must be bound, one for each question mark in `where`: two date ranges need 4.
    struct Case { const char* name; TransferOptions o; const char* where; int values; };
    const QDate l(2024, 3, 1), s(2024, 3, 31);
    // The third flag counts only together with the second: "hired only" has it set and still gets
    // no exit condition. With both set, the exit date range gives way to "no exit date", which
    // binds nothing.
    const Case cases[] = {
        {"hired or left", {true, true, false, l, s},
         " WHERE (giris_tarihi <= ? AND giris_tarihi >= ?) OR (cikis_tarihi <= ? AND cikis_tarihi >= ?)", 4},
        {"hired without exit", {true, true, true, l, s},
         " WHERE (giris_tarihi <= ? AND giris_tarihi >= ?) AND (cikis_tarihi IS NULL OR cikis_tarihi = '')", 2},
        {"hired only", {true, false, true, l, s}, " WHERE (giris_tarihi <= ? AND giris_tarihi >= ?)", 2},
        {"leavers box with no-leavers", {false, true, true, l, s}, " WHERE (cikis_tarihi IS NULL OR cikis_tarihi = '')", 0},
        {"left only", {false, true, false, l, s}, " WHERE (cikis_tarihi <= ? AND cikis_tarihi >= ?)", 2},
        {"everyone", {false, false, false, l, s}, "", 0},
    };
    for (const auto& c : cases) {
        const SqlText t = transferListSql(c.o);
        // The full text is compared, so the order by pid is required even where no WHERE is added.
        EXPECT_EQ(t.sql, u"SELECT * FROM pers"_qs + QString::fromLatin1(c.where) + u" ORDER BY pid"_qs) << c.name;
        EXPECT_EQ(t.values.size(), c.values) << c.name;
    }
}

// ---- professions ----

TEST(ProfessionFilter, Cases)
{
    // The three bools are the expected answers for the three professions listed below, in that
    // order.
    struct Case { const char* name; const char* w1; const char* w2; Connective con; bool kaynakUstasi; bool kaynakci; bool usta; };
    // Rows: "Kaynak Ustası" 7212.05, "Kaynakçı" 7212.01, "Aşçı Ustası" 5120.04.
    const Case cases[] = {
        {"one word", "kaynak", "", Connective::Ve, true, true, false},
        {"VE needs both", "kaynak", "usta", Connective::Ve, true, false, false},
        {"VEYA takes either", "kaynak", "usta", Connective::Veya, true, true, true},
        {"digits find codes", "7212", "", Connective::Ve, true, true, false},
        {"capitals in the word", "KAYNAK", "", Connective::Ve, true, true, false},
    };
    // "Kaynakçı" contains "kaynak" but not "usta", so VE rejects it and VEYA takes it. An empty
    // second word is ignored, otherwise "one word" would match nothing under VE. "7212" is found
    // in the codes 7212.05 and 7212.01, not in 5120.04.
    for (const auto& c : cases) {
        const QString w1 = QString::fromUtf8(c.w1), w2 = QString::fromUtf8(c.w2);
        EXPECT_EQ(professionMatches(u"Kaynak Ustası"_qs, u"7212.05"_qs, w1, w2, c.con), c.kaynakUstasi) << c.name;
        EXPECT_EQ(professionMatches(u"Kaynakçı"_qs, u"7212.01"_qs, w1, w2, c.con), c.kaynakci) << c.name;
        EXPECT_EQ(professionMatches(u"Aşçı Ustası"_qs, u"5120.04"_qs, w1, w2, c.con), c.usta) << c.name;
    }
}

TEST(ProfessionList, ReadsMeslekAnaInBothOrders)
{
    registerPersonnelDefinitionTables();
    // Declared before `f`, so that the database is closed before the folder is deleted.
    QTemporaryDir dir;
    ScopedDatabase f(dir.filePath(QStringLiteral("MeslekAna.db")), DbKind::Meslek, OpenMode::CreateIfMissing);
    exec(f.db(), QStringLiteral("INSERT INTO meslekler (meslek_kodu, meslek_adi) VALUES ('7212.05', 'Kaynak Ustası'), "
                                "('5120.04', 'Aşçı Ustası')"));
    ProfessionList list(f.db());
    // "Aşçı Ustası" comes first both by name and by code in rising order, so the next call asks
    // for falling codes to see the order turn.
    EXPECT_EQ(list.all().first().code, u"5120.04"_qs);
    EXPECT_EQ(list.all(QStringLiteral("meslek_kodu"), true).first().code, u"7212.05"_qs);
    // `filtered` works on rows already read, so changing the search words needs no new query.
    EXPECT_EQ(ProfessionList::filtered(list.all(), u"kaynak"_qs, {}, Connective::Ve).size(), 1);
}
