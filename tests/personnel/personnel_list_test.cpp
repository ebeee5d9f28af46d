/*
 * Checks the personnel list and the window built on it, using people stored in the fixture's
 * database. A case stores its people with add(), runs rebuild() or search() on the list, then
 * reads first names back in row order, so one comparison covers both the selection and the
 * sorting. The window cases construct a TozlukraporF on the same database; it owns a separate
 * list, and they drive it through its methods and through child widgets found by object name.
 * People have to be stored before the list is rebuilt or searched.
 */
#include "common/frozen_columns.h"
#include "personnel/TozlukraporF.h"
#include "personnel/definitions_schema.h"
#include "personnel/personnel_list.h"
#include "personnel/picker.h"

#include "personnel_fixture.h"
#include "test_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QTableView>
#include <QTest>

using namespace velmora;

namespace {

struct ListFixture : test::PersonnelFixture {
    std::unique_ptr<PersonnelList> list;

    void SetUp() override
    {
        // The base set-up comes first because the steps below use its db. The definition tables
        // are registered before ensureSchema() runs, so that they are known when the schema is
        // built.
        PersonnelFixture::SetUp();
        registerPersonnelDefinitionTables();
        ensureSchema(db, DbKind::Company);
        list = std::make_unique<PersonnelList>(db);
        // The cutoff becomes 1 March 2024, so with leavers hidden an exit on 29 February drops out
        // and one on 1 March stays.
        list->setCutoff(leaverCutoff(WorkingPeriod(2024, 3)));
    }
    // A person with a workplace, department, exit date and rest day.
    int add(const QString& adi, const QString& soyadi, QDate left = {}, const QString& isyeri = {},
            const QString& bolum = {}, const QString& restDay = {})
    {
        PersonRow r = person(adi, soyadi);
        // A default QDate is invalid and means still employed. Exit date and exit reason are set
        // together, so no test person has one without the other.
        if (left.isValid()) {
            r.set(QStringLiteral("cikis_tarihi"), left);
            r.set(QStringLiteral("istencikisnedeni"), QStringLiteral("03"));
        }
        r.set(QStringLiteral("isyeri"), isyeri);
        r.set(QStringLiteral("calistigi_bolum"), bolum);
        r.set(QStringLiteral("izinlioldugugun"), restDay);
        return stored(r);
    }
    QStringList names() const
    {
        // Names come out in row order, so comparing this list with an expected one also checks the
        // sorting.
        QStringList out;
        for (int r = 0; r < list->rowCount(); ++r)
            out << list->record(r).value(QStringLiteral("adi")).toString();
        return out;
    }
};

} // namespace

// One rule for leavers: hidden when the exit date lies before the first day of the working month.
struct LeaverCase : velmora::test::NamedCase {
    QDate left;
    bool shown;
};
class LeaverCutoff : public ListFixture, public ::testing::WithParamInterface<LeaverCase> {};
TEST_P(LeaverCutoff, FirstDayOfTheWorkingMonth)
{
    const auto& c = GetParam();
    add(QStringLiteral("Ali"), QStringLiteral("Veli"), c.left);
    // Default filters hide leavers, which is why the case dated 29 February expects no rows
    // without setting anything.
    list->rebuild(ListFilters{});
    EXPECT_EQ(list->rowCount(), c.shown ? 1 : 0) << c.name;
}
// These dates sit on both sides of the boundary. 29 February 2024 is the day before the cutoff and
// is hidden; 1 March equals the cutoff and stays, so the comparison must be strictly "before".
INSTANTIATE_TEST_SUITE_P(March2024, LeaverCutoff,
                         ::testing::Values(LeaverCase{"still employed", {}, true},
                                           LeaverCase{"left on the first day", QDate(2024, 3, 1), true},
                                           LeaverCase{"left the day before", QDate(2024, 2, 29), false},
                                           LeaverCase{"left within the month", QDate(2024, 3, 20), true}),
                         ::velmora::test::CaseName{});

TEST(LeaverCutoffRule, IsTheFirstDayOfTheWorkingMonth)
{
    EXPECT_EQ(leaverCutoff(WorkingPeriod(2024, 3)), QDate(2024, 3, 1));
}

TEST_F(ListFixture, FiltersAndRestrictions)
{
    add(QStringLiteral("Ayşe"), QStringLiteral("A"), {}, QStringLiteral("Merkez"), QStringLiteral("Üretim"));
    add(QStringLiteral("Can"), QStringLiteral("B"), {}, QStringLiteral("O'Brien Şube"), QStringLiteral("Üretim"));
    add(QStringLiteral("Deniz"), QStringLiteral("C"), QDate(2023, 1, 31), QStringLiteral("Merkez"), QStringLiteral("Satış"));

    struct Case { const char* name; ListFilters f; QStringList expected; };
    // The values are: hide leavers, only leavers, workplace switch and text, department switch and
    // text. With both leaver boxes ticked, Merkez and Satış alone would leave just Deniz, yet all
    // three are expected. The apostrophe case fails if the workplace is pasted unescaped into a
    // quoted SQL string.
    const Case cases[] = {
        {"hide leavers", {true, false, false, {}, false, {}}, {u"Ayşe"_qs, u"Can"_qs}},
        {"only leavers", {false, true, false, {}, false, {}}, {u"Deniz"_qs}},
        {"neither", {false, false, false, {}, false, {}}, {u"Ayşe"_qs, u"Can"_qs, u"Deniz"_qs}},
        {"both boxes ignore restrictions", {true, true, true, u"Merkez"_qs, true, u"Satış"_qs},
         {u"Ayşe"_qs, u"Can"_qs, u"Deniz"_qs}},
        {"workplace with an apostrophe", {true, false, true, u"O'Brien Şube"_qs, false, {}}, {u"Can"_qs}},
        {"workplace and department", {false, false, true, u"Merkez"_qs, true, u"Satış"_qs}, {u"Deniz"_qs}},
    };
    for (const auto& c : cases) {
        list->rebuild(c.f);
        EXPECT_EQ(names(), c.expected) << c.name;
    }
}

TEST_F(ListFixture, RebuildKeepsTheOrderAndATitleClickTogglesIt)
{
    add(QStringLiteral("Zeki"), QStringLiteral("A"));
    add(QStringLiteral("Çetin"), QStringLiteral("B"));
    add(QStringLiteral("Ali"), QStringLiteral("C"));
    // Turkish order puts Ç right after C. Plain code point order would put Çetin after Zeki, so
    // this list also proves the collation.
    const QStringList ascending{u"Ali"_qs, u"Çetin"_qs, u"Zeki"_qs};
    list->rebuild({});
    EXPECT_EQ(names(), ascending);
    list->rebuild({});
    EXPECT_EQ(names(), ascending) << "a rebuild must not flip the order";

    // The list is already sorted by adi, so choosing that field again reverses it. Only sortBy()
    // may do that; the rebuild that follows must leave the list descending.
    list->sortBy(QStringLiteral("adi"), {});
    EXPECT_EQ(names(), (QStringList{u"Zeki"_qs, u"Çetin"_qs, u"Ali"_qs}));
    list->rebuild({});
    EXPECT_TRUE(list->descending());
    list->sortBy(QStringLiteral("soyadi"), {});
    EXPECT_FALSE(list->descending()) << "a new column starts ascending";
    // Surnames A, B and C belong to Zeki, Çetin and Ali, so the names read the same as in the
    // descending sort before. The descending() check is what tells the two states apart.
    EXPECT_EQ(names(), (QStringList{u"Zeki"_qs, u"Çetin"_qs, u"Ali"_qs}));
    // A column name cannot be bound as an SQL parameter, so a field the list does not know has to
    // be refused. The previous sort field stays in force.
    list->sortBy(QStringLiteral("adi; DROP TABLE pers"), {});
    EXPECT_EQ(list->sortField(), u"soyadi"_qs) << "an unknown field changes nothing";
}

TEST_F(ListFixture, SearchByPrefixInThreeCasesAndRestDayExactly)
{
    add(QStringLiteral("Ali"), QStringLiteral("A"), {}, {}, {}, QStringLiteral("Pazar"));
    add(QStringLiteral("ALİ"), QStringLiteral("B"), {}, {}, {}, QStringLiteral("PAZARTESİ"));
    add(QStringLiteral("ali"), QStringLiteral("C"));
    add(QStringLiteral("Alim"), QStringLiteral("D"), QDate(2020, 1, 1));
    add(QStringLiteral("Veli"), QStringLiteral("E"), {}, {}, {}, QStringLiteral("pazar"));

    QList<SearchRow> rows{{u"adi"_qs, u"Ali"_qs}};
    list->search(rows);
    // The four are Ali, ALİ, ali and Alim. The first three cover the text as typed, in Turkish
    // capitals and in small letters; Alim matches by prefix although that person left in 2020.
    EXPECT_EQ(names().size(), 4) << "leavers are searched too";
    EXPECT_FALSE(names().contains(u"Veli"_qs));

    rows = {{u"izinlioldugugun"_qs, u"pazar"_qs}};
    list->search(rows);
    // search() takes the rows by reference and writes the corrected spelling back, here "pazar" to
    // "Pazar".
    EXPECT_EQ(rows[0].text, u"Pazar"_qs);
    QStringList restDay = names();
    restDay.sort();
    EXPECT_EQ(restDay, (QStringList{u"Ali"_qs, u"Veli"_qs})) << "PAZARTESİ is not Pazar";

    // Several rows narrow the result together: of the four prefix matches only the one with
    // surname C remains.
    rows = {{u"adi"_qs, u"Ali"_qs}, {u"soyadi"_qs, u"C"_qs}};
    list->search(rows);
    EXPECT_EQ(names(), (QStringList{u"ali"_qs}));

    // A row with empty text restricts nothing, so all five people come back.
    rows = {{u"adi"_qs, QString()}};
    list->search(rows);
    EXPECT_EQ(list->rowCount(), 5);
}

TEST_F(ListFixture, FullNameAndCurrentRowSharedByEveryGrid)
{
    PersonRow r = person(QStringLiteral("Ayşe"), QStringLiteral("Kaya"));
    r.set(QStringLiteral("kizlik_soyadi"), QStringLiteral("Demir"));
    stored(r);
    add(QStringLiteral("Burak"), QStringLiteral("Yıldız"));
    list->rebuild({});
    // The full name joins first name, surname and maiden name with single spaces.
    EXPECT_EQ(list->record(0).value(QStringLiteral("adsoyad")).toString(), u"Ayşe Kaya Demir"_qs);
    QTableView one, two;
    list->bind(&one);
    list->bind(&two);
    // The current row belongs to the list, not to one view, so both bound grids have to follow it.
    list->setCurrentRow(1);
    EXPECT_EQ(one.currentIndex().row(), 1);
    EXPECT_EQ(two.currentIndex().row(), 1);
    EXPECT_EQ(list->currentValue(QStringLiteral("adi")).toString(), u"Burak"_qs);
}

TEST(SearchKey, CapitalAtTheStartOfAWord)
{
    // The second argument is the text already typed. A letter becomes a capital when that text is
    // empty or ends in a space, by Turkish rules: i gives İ and ı gives I. Inside a word, and for
    // digits, the key stays as it is.
    EXPECT_EQ(searchKeyText(u"i"_qs, QString()), u"İ"_qs);
    EXPECT_EQ(searchKeyText(u"ı"_qs, u"Ali "_qs), u"I"_qs);
    EXPECT_EQ(searchKeyText(u"ş"_qs, u"Ali"_qs), u"ş"_qs);
    EXPECT_EQ(searchKeyText(u"5"_qs, QString()), u"5"_qs);
}

// The picker hands the person to whichever window asked; with nobody waiting the card gets it.
TEST_F(ListFixture, PickerReturnsThePersonToTheWindowThatAsked)
{
    add(QStringLiteral("Ayşe"), QStringLiteral("Kaya"));
    add(QStringLiteral("Burak"), QStringLiteral("Yıldız"));
    TozlukraporF window(db);
    // The window has its own list, so it needs the same cutoff set separately.
    window.list().setCutoff(list->cutoff());

    QString advanceCode, unionName, cardPid;
    int advanceCalls = 0, unionCalls = 0;
    window.picker().setDefaultRoute([&](const QSqlRecord& p) { cardPid = p.value(QStringLiteral("pid")).toString(); });

    window.askForPerson(pickmode::Advance, [&](const QSqlRecord& p) {
        ++advanceCalls;
        advanceCode = p.value(QStringLiteral("pkod")).toString();
    });
    EXPECT_TRUE(window.isVisible());
    window.list().setCurrentRow(1);
    window.findChild<QPushButton*>(QStringLiteral("JvXPButton3"))->click();
    EXPECT_EQ(advanceCode, window.list().record(1).value(QStringLiteral("pkod")).toString());
    EXPECT_FALSE(window.isVisible());
    // A request is answered once: handing over the person hides the window and clears the waiting
    // request.
    EXPECT_FALSE(window.picker().waiting());

    window.askForPerson(pickmode::Union, [&](const QSqlRecord& p) {
        ++unionCalls;
        unionName = p.value(QStringLiteral("adi")).toString();
    });
    window.list().setCurrentRow(0);
    window.Sec();
    EXPECT_EQ(unionName, u"Ayşe"_qs);
    // The advance count stays at 1 after the union pick, which shows that the first callback was
    // dropped once answered.
    EXPECT_EQ(advanceCalls, 1);
    EXPECT_EQ(unionCalls, 1);

    // Asked, then closed: the asker gets nothing and a later pick opens the card.
    window.askForPerson(pickmode::Advance, [&](const QSqlRecord&) { ++advanceCalls; });
    window.findChild<QPushButton*>(QStringLiteral("JvXPButton8"))->click();
    window.show();
    window.Sec();
    EXPECT_EQ(advanceCalls, 1);
    EXPECT_EQ(cardPid, window.list().record(0).value(QStringLiteral("pid")).toString());
}

TEST_F(ListFixture, NamesLockedAtTheStartUntilTheBoxIsCleared)
{
    add(QStringLiteral("Ali"), QStringLiteral("Kaya"));
    TozlukraporF window(db);
    auto* frozen = window.findChild<FrozenColumns*>();
    ASSERT_NE(frozen, nullptr);
    auto* lock = window.findChild<QCheckBox*>(QStringLiteral("CheckBox3"));
    EXPECT_EQ(lock->text(), u"Adı/Soyadı Başa Kilitle"_qs);
    EXPECT_TRUE(lock->isChecked());
    // Four columns are locked because adi and soyadi stand at positions 2 and 3, as checked below;
    // the count has to reach past the surname.
    EXPECT_EQ(frozen->count(), 4);
    window.YenidenRaporla();
    const QSqlRecord fields = window.list().model()->record();
    EXPECT_EQ(fields.fieldName(2), u"adi"_qs);
    EXPECT_EQ(fields.fieldName(3), u"soyadi"_qs);
    EXPECT_EQ(frozen->count(), 4);
    lock->click();
    EXPECT_EQ(frozen->count(), 0);
    lock->click();
    EXPECT_EQ(frozen->count(), 4);
}

TEST_F(ListFixture, WindowSearchAndColumnBoxes)
{
    add(QStringLiteral("Ali"), QStringLiteral("Kaya"));
    add(QStringLiteral("Veli"), QStringLiteral("Demir"));
    TozlukraporF window(db);
    window.ComboDoldur();
    auto* col1 = window.findChild<QComboBox*>(QStringLiteral("JvHTComboBox1"));
    auto* col3 = window.findChild<QComboBox*>(QStringLiteral("JvHTComboBox3"));
    EXPECT_EQ(col1->currentText(), u"Adı"_qs);
    EXPECT_EQ(col3->currentText(), u"Cep Telefonu"_qs);
    auto* word = window.findChild<QLineEdit*>(QStringLiteral("JvDotNetEdit1"));
    // Real key events are needed here, since the capital is applied while typing and setText()
    // would bypass it.
    QTest::keyClicks(word, u"veli"_qs);
    EXPECT_EQ(word->text(), u"Veli"_qs) << "a word starts with its capital";
    window.Ara();
    ASSERT_EQ(window.list().rowCount(), 1);
    EXPECT_EQ(window.list().currentValue(QStringLiteral("soyadi")).toString(), u"Demir"_qs);
    // Yeni() empties the search word and brings back both people.
    window.Yeni();
    EXPECT_EQ(window.list().rowCount(), 2);
    EXPECT_TRUE(word->text().isEmpty());
}
