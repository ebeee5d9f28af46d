/*
 * Exercises the stores behind workplaces, departments, duties and unions on a fresh company file,
 * together with the functions that join the SGK number, work out a union due and caption a trade
 * registry office. Store tests write through the store and mostly read back with SQL, so they see
 * the stored form, such as an enciphered password or a NULL amount. Several refusals are checked
 * both by the returned value and by the last text shown. Two tests drive the department window
 * TbolumF over the same file.
 */
#include "personnel/TbolumF.h"
#include "personnel/definitions_schema.h"
#include "personnel/department.h"
#include "personnel/union_dues.h"
#include "personnel/workplace.h"

#include "common/database.h"
#include "common/edited_record.h"
#include "common/prompter.h"
#include "common/rounding.h"
#include "common/secrets.h"
#include "test_support.h"

#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTemporaryDir>

using namespace velmora;

namespace {

// Members are destroyed in reverse order, and the order here relies on it: the db handle goes
// before the ScopedDatabase that owns the connection, and the temporary folder goes last, after
// the file in it is closed.
struct DefinitionsFixture : ::testing::Test {
    QTemporaryDir dir;
    std::unique_ptr<ScopedDatabase> file;
    QSqlDatabase db;
    ScopedScriptedPrompter prompts;

    void SetUp() override
    {
        // Registration comes before the file is opened, because opening creates the missing file
        // with the registered tables.
        registerPersonnelDefinitionTables();
        file = std::make_unique<ScopedDatabase>(dir.filePath(QStringLiteral("F1.db")), DbKind::Company,
                                                OpenMode::CreateIfMissing);
        db = file->db();
    }
    int count(const QString& sql, const QVariantList& v = {}) { return scalar(db, sql, v).toInt(); }
};

// Pairs the values with sgkParts() by position, so their order matters and there may be no more
// values than parts. A shorter list leaves the later fields out of the map.
QVariantMap parts(std::initializer_list<const char*> values)
{
    QVariantMap w;
    int k = 0;
    for (const char* v : values)
        w.insert(sgkParts()[k++].field, QString::fromLatin1(v));
    return w;
}

} // namespace

// ---- workplaces ----

struct SgkCase : velmora::test::NamedCase {
    QVariantMap row;
    const char* number;
};
class SgkNumber : public ::testing::TestWithParam<SgkCase> {};
TEST_P(SgkNumber, SevenPartsJoined)
{
    const auto& c = GetParam();
    const QString n = sgkRegistrationNumber(c.row);
    EXPECT_EQ(n, QString::fromLatin1(c.number)) << c.name;
}
INSTANTIATE_TEST_SUITE_P(
    Parts, SgkNumber,
    ::testing::Values(SgkCase{"all seven parts: 21 characters, check and subcontractor left out",
                              parts({"2", "1234", "01", "02", "1234567", "034", "12", "55", "999"}),
                              "212340102123456703412"},
                      SgkCase{"no district code: 19 characters",
                              parts({"2", "1234", "01", "02", "1234567", "034", "", "55", "999"}),
                              "2123401021234567034"},
                      SgkCase{"nothing", QVariantMap{}, ""}),
    ::velmora::test::CaseName{});

// The lengths are 1+4+2+2+7+3+2 = 21. An empty district code is left out without padding, which
// gives 19.
TEST(SgkNumberLength, TwentyOneAndNineteen)
{
    EXPECT_EQ(sgkRegistrationNumber(parts({"2", "1234", "01", "02", "1234567", "034", "12"})).size(), 21);
    EXPECT_EQ(sgkRegistrationNumber(parts({"2", "1234", "01", "02", "1234567", "034", ""})).size(), 19);
}

// The row is saved without an sskno: the store joins it from the parts. Credentials are enciphered
// in the file and come back readable through both credentials() and load().
TEST_F(DefinitionsFixture, WorkplaceSavedWithItsNumberAndCredentialsEnciphered)
{
    WorkplaceStore store(db);
    QVariantMap w = parts({"2", "1234", "01", "02", "1234567", "034", "12", "55", "999"});
    w.insert(QStringLiteral("anaisyeri"), QStringLiteral("Merkez"));
    w.insert(QStringLiteral("eBeyanKullaniciKodu"), QStringLiteral("kullanici1"));
    w.insert(QStringLiteral("eBeyanIsyeriKod"), QStringLiteral("K7"));
    w.insert(QStringLiteral("eBeyanSistemSifresi"), QStringLiteral("gizli-sistem"));
    w.insert(QStringLiteral("eBeyanIsyeriSifre"), QStringLiteral("gizli-isyeri"));
    const int bid = store.save(w);
    EXPECT_EQ(scalar(db, QStringLiteral("SELECT sskno FROM isyeri WHERE bid = ?"), {bid}).toString(),
              u"212340102123456703412"_qs);
    for (const QString& f : credentialFields()) {
        // A column name cannot be bound as a parameter, so it is put into the SQL text.
        const QString stored = scalar(db, QStringLiteral("SELECT %1 FROM isyeri").arg(f)).toString();
        EXPECT_TRUE(isEncryptedSecret(stored)) << f.toStdString();
        EXPECT_FALSE(stored.contains(QStringLiteral("gizli")));
    }
    const auto cred = store.credentials(QStringLiteral("Merkez"));
    ASSERT_TRUE(cred.has_value());
    EXPECT_EQ(cred->systemPassword, u"gizli-sistem"_qs);
    EXPECT_EQ(cred->workplacePassword, u"gizli-isyeri"_qs);
    EXPECT_EQ(store.load(bid).value(QStringLiteral("eBeyanKullaniciKodu")).toString(), u"kullanici1"_qs);
    // An unknown workplace gives no value at all, so a caller can tell it from a workplace with
    // empty credentials.
    EXPECT_FALSE(store.credentials(QStringLiteral("Şube")).has_value());
}

TEST_F(DefinitionsFixture, PlainCredentialsOfOlderFilesReadAsTheyAreAndAreEncipheredAtTheNextSave)
{
    // Written by SQL, past the store, so that the password lies in the file as plain text.
    exec(db, QStringLiteral("INSERT INTO isyeri (anaisyeri, eBeyanIsyeriSifre) VALUES ('Eski', 'acik')"));
    WorkplaceStore store(db);
    EXPECT_EQ(store.credentials(QStringLiteral("Eski"))->workplacePassword, u"acik"_qs);
    const int bid = scalar(db, QStringLiteral("SELECT bid FROM isyeri")).toInt();
    // Nothing is edited between load and save, so the save by itself must encipher the old value,
    // and the password read afterwards must be unchanged.
    QVariantMap row = store.load(bid);
    store.save(row);
    EXPECT_TRUE(isEncryptedSecret(scalar(db, QStringLiteral("SELECT eBeyanIsyeriSifre FROM isyeri")).toString()));
    EXPECT_EQ(store.credentials(QStringLiteral("Eski"))->workplacePassword, u"acik"_qs);
}

TEST(TradeRegistry, TwoHundredThirtyNineOffices)
{
    ASSERT_EQ(tradeRegistryOffices().size(), 239);
    EXPECT_EQ(tradeRegistryCaption(tradeRegistryOffices()[1]), u"ADANA TİCARET SİCİLİ MÜDÜRLÜĞÜ\t"_qs);
    const auto other = std::find_if(tradeRegistryOffices().begin(), tradeRegistryOffices().end(),
                                     [](const RegistryOffice& o) { return o.code == u"9999"_qs; });
    // The office with code 9999 gets its bare name, without the registry words the Adana caption
    // carries. The closing tab belongs to both captions.
    EXPECT_EQ(tradeRegistryCaption(*other), u"DİĞER\t"_qs);
}

// ---- departments and duties ----

TEST_F(DefinitionsFixture, DepartmentSaveRules)
{
    // The first argument of save is the row's key: empty means a new row, and the check for a
    // taken name applies to that case. The later saves with a key show the correction path.
    NameListStore store(db, departmentList());
    EXPECT_EQ(store.save({}, QStringLiteral("Üretim"), QStringLiteral("ana")), NameSave::Saved);
    EXPECT_EQ(store.save({}, QStringLiteral("Üretim"), {}), NameSave::Duplicate);
    EXPECT_EQ(prompts->lastText(), u"Bu isimle kayıtlı bölüm mevcut!"_qs);
    // The space at the end is ignored too, so it cannot make a second "Üretim".
    EXPECT_EQ(store.save({}, QStringLiteral("ÜRETİM "), {}), NameSave::Duplicate); // Turkish case folding
    EXPECT_EQ(store.save({}, QStringLiteral("üretim"), {}), NameSave::Duplicate);
    EXPECT_EQ(store.save({}, {}, QStringLiteral("yalnız açıklama")), NameSave::EmptyName);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM bolum")), 1);

    EXPECT_EQ(store.save({}, QStringLiteral("Satış"), {}), NameSave::Saved);
    // The key is read as text because save takes it in that form.
    const QString satis = scalar(db, QStringLiteral("SELECT bid FROM bolum WHERE anabolum = 'Satış'")).toString();
    // A correction may take another row's name.
    EXPECT_EQ(store.save(satis, QStringLiteral("Üretim"), {}), NameSave::Saved);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM bolum WHERE anabolum = 'Üretim'")), 2);
    // A key no longer there is refused: never a new row instead of the one corrected.
    EXPECT_EQ(store.save(QStringLiteral("999"), QStringLiteral("Depo"), {}), NameSave::Gone);
    EXPECT_EQ(prompts->lastText(), QString::fromUtf8(kMsgRecordGone));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM bolum")), 2);
}

TEST_F(DefinitionsFixture, DutyMessages)
{
    // Duties go through the same store as departments; dutyList() supplies their table and
    // wording, so the message names the duty and not the department.
    NameListStore store(db, dutyList());
    store.save({}, {}, {});
    EXPECT_EQ(prompts->lastText(), u"Görev Adını Boş geçemezsiniz!"_qs);
    store.save({}, QStringLiteral("Şoför"), {});
    EXPECT_EQ(store.save({}, QStringLiteral("Şoför"), {}), NameSave::Duplicate);
    EXPECT_EQ(store.save({}, QStringLiteral("ŞOFÖR"), {}), NameSave::Duplicate);
}

TEST_F(DefinitionsFixture, DepartmentWindowDeletesOnlyOnYes)
{
    NameListStore(db, departmentList()).save({}, QStringLiteral("Üretim"), {});
    TbolumF window(db);
    window.refresh();
    // The row selected here serves both deletions: after No it must still be there and still be
    // the one SatirSil acts on.
    window.grid()->selectRow(0);
    prompts->queueAnswer(Answer::No);
    window.SatirSil();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM bolum")), 1);
    prompts->queueAnswer(Answer::Yes);
    window.SatirSil();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM bolum")), 0);
}

// ---- unions ----

struct DueCase : velmora::test::NamedCase {
    UnionRule rule;
    double gross;
    double dailyWage;
    double due;
};
// Each form uses its own fields and ignores the rest. The rate form gives 20,000 × 1 / 100 =
// 200.00 and does not look at the 500. The hours form gives 800 / 7.5 × 2 = 213.33; rounding the
// hourly wage to 106.67 first would give 213.34. Zero daily hours give 0 instead of a division by
// zero, and a rule without a form gives 0 although it holds an amount.
class UnionDue : public ::testing::TestWithParam<DueCase> {};
TEST_P(UnionDue, ToTheKurus)
{
    const auto& c = GetParam();
    EXPECT_EQ(toKurus(unionDue(c.rule, c.gross, c.dailyWage)), toKurus(c.due)) << c.name;
}
INSTANTIATE_TEST_SUITE_P(
    Forms, UnionDue,
    ::testing::Values(DueCase{"Oran 1 % of 20,000", {kDueRate, 500, 1, 0, 0}, 20000, 800, 200.00},
                      DueCase{"Saat 2 hours of 800 a 7.5-hour day", {kDueHours, 500, 1, 2, 7.5}, 20000, 800, 213.33},
                      DueCase{"Tutar fixed", {kDueAmount, 350.5, 1, 2, 7.5}, 20000, 800, 350.50},
                      DueCase{"Saat without daily hours", {kDueHours, 0, 0, 2, 0}, 20000, 800, 0},
                      DueCase{"no form", {QString(), 350, 1, 2, 7.5}, 20000, 800, 0}),
    ::velmora::test::CaseName{});

TEST_F(DefinitionsFixture, MemberSaveReplacesTheRowAndKeepsEmptyAmounts)
{
    UnionStore store(db);
    // The amounts arrive as typed text with a decimal comma, so "7,5" must be read back as 7.5
    // daily hours. The empty text is the fixed amount, stored as NULL.
    MemberInput in{QStringLiteral("P001"), QStringLiteral("Ali"), QStringLiteral("Veli"), QStringLiteral("S1"),
                   QStringLiteral("Birlik Sen"), kDueRate, QStringLiteral("E"), QStringLiteral("1"), QString(),
                   QStringLiteral("2"), QStringLiteral("7,5")};
    const int ssid = store.saveMember(in);
    EXPECT_GT(ssid, 0);
    EXPECT_TRUE(scalar(db, QStringLiteral("SELECT kesinti_tutari FROM sendikalilar")).isNull())
        << "Oran with rate 1 stores no fixed amount";

    in.unionCode = QStringLiteral("S2");
    in.form = kDueHours;
    in.rateText.clear();
    in.hoursText = QStringLiteral("3");
    // The person's code decides which row is written: a new union and form for P001 update the
    // same row and return the same key.
    EXPECT_EQ(store.saveMember(in), ssid);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM sendikalilar")), 1);
    const UnionRule r = store.memberRule(QStringLiteral("P001"));
    EXPECT_EQ(r.form, kDueHours);
    EXPECT_EQ(r.rate, 1.0) << "an empty rate keeps the stored one";
    EXPECT_EQ(r.hours, 3.0);
    EXPECT_EQ(r.dailyHours, 7.5);

    // Without a person there is no row to find or add, so the save returns 0 and asks for one.
    in.personCode.clear();
    EXPECT_EQ(store.saveMember(in), 0);
    EXPECT_EQ(prompts->lastText(), QString::fromUtf8(kMsgPickPersonFirst));
}

// A union without a code is refused with 0. Removing a union deletes only its own row: the
// member's rule is read from the member's row, so the amount of 100 is still found.
TEST_F(DefinitionsFixture, UnionWithoutCodeIsNotSavedAndDeletingLeavesMembers)
{
    UnionStore store(db);
    EXPECT_EQ(store.saveUnion({{QStringLiteral("sendika_adi"), QStringLiteral("Adsız")}}), 0);
    const int sid = store.saveUnion({{QStringLiteral("sendika_kodu"), QStringLiteral("S1")},
                                     {QStringLiteral("kesinti_sekli"), kDueAmount}});
    EXPECT_GT(sid, 0);
    store.saveMember({QStringLiteral("P001"), {}, {}, QStringLiteral("S1"), {}, kDueAmount, QStringLiteral("H"), {},
                      QStringLiteral("100"), {}, {}});
    store.removeUnion(sid);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM sendika")), 0);
    EXPECT_EQ(store.memberRule(QStringLiteral("P001")).amount, 100.0);
}

// saveUnion returns the row's key, or -1 when another union has the name. A sid of 0 asks for a
// new row; with a real sid the row is not compared with itself, so S1 may change "Türk Metal" to
// capitals. S2 is refused, which leaves S1 and S3, two rows.
TEST_F(DefinitionsFixture, UnionNamesAreUniqueInAnyLetterCase)
{
    UnionStore store(db);
    const auto save = [&](int sid, const char* code, const char* name) {
        return store.saveUnion({{QStringLiteral("sid"), sid},
                                {QStringLiteral("sendika_kodu"), QString::fromUtf8(code)},
                                {QStringLiteral("sendika_adi"), QString::fromUtf8(name)}});
    };
    const int sid = save(0, "S1", "Türk Metal");
    ASSERT_GT(sid, 0);
    EXPECT_EQ(save(0, "S2", "TÜRK METAL"), -1);
    EXPECT_EQ(prompts->lastText(), QString::fromUtf8(kMsgUnionExists));
    EXPECT_EQ(save(sid, "S1", "TÜRK METAL"), sid); // the row itself may change its letters
    EXPECT_GT(save(0, "S3", "Birleşik Metal-İş"), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM sendika")), 2);
}

// A department or duty row clicked is loaded for correction, as a double click loads it.
TEST_F(DefinitionsFixture, ClickedDepartmentRowIsLoaded)
{
    NameListStore(db, departmentList()).save({}, QStringLiteral("Üretim"), QStringLiteral("Fabrika"));
    NameListStore(db, departmentList()).save({}, QStringLiteral("Muhasebe"), {});
    TbolumF window(db);
    // The window needs a size and must be shown, because the click position comes from visualRect,
    // which depends on the laid-out grid.
    window.resize(420, 420);
    window.show();
    window.refresh();
    QTableView* grid = window.grid();
    auto* name = window.findChild<QLineEdit*>(QStringLiteral("FirmaAdiEdit"));
    // The first pass clicks each row and the second emits the double-click signal. The first ends
    // on the last row, so the second must load row 0 anew; with two different names, a step that
    // loads nothing leaves the wrong text in the edit.
    for (const bool twice : {false, true}) {
        for (int row = 0; row < grid->model()->rowCount(); ++row) {
            // Column 1 holds the name, the text the edit must show once the row is loaded.
            const QModelIndex at = grid->model()->index(row, 1);
            const QPoint centre = grid->visualRect(at).center();
            if (twice)
                emit grid->doubleClicked(at); // the offscreen platform delivers no double click
            else
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, centre);
            EXPECT_EQ(name->text(), at.data().toString()) << row << (twice ? " double" : " single") << " current " << grid->currentIndex().row() << " rect " << grid->visualRect(at).y();
        }
    }
}
