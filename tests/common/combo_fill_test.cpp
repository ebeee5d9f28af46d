/*
 * Fills combo boxes from small SQLite tables and checks their items, their selection and the
 * returned result. Each test gets a new in-memory database under one connection name, creates just
 * the table it needs with run, calls a fill function and reads the combo back through items. The
 * last argument of the fill functions decides whether "Hepsi" stands first and is selected, or
 * nothing is selected.
 */
#include "common/combo_fill.h"

#include "test_support.h"

#include <QComboBox>
#include <QSqlDatabase>
#include <QSqlQuery>

using namespace velmora;

namespace {

// A database with only the columns the combos read; the real tables come with the schema.
class ComboFill : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An in-memory database lives only as long as its connection, so tables made through run
        // are visible to the fill functions because both use this name.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kName);
        db.setDatabaseName(QStringLiteral(":memory:"));
        ASSERT_TRUE(db.open());
    }
    // Qt wants no handle or query in use when a connection is removed; here they are all locals or
    // temporaries, gone by this point.
    void TearDown() override { QSqlDatabase::removeDatabase(kName); }

    QSqlDatabase db() const { return QSqlDatabase::database(kName); }
    void run(const QString& sql) const
    {
        QSqlQuery q(db());
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(q.exec(sql)) << sql.toStdString();
    }
    static QStringList items(const QComboBox& combo)
    {
        QStringList out;
        for (int i = 0; i < combo.count(); ++i)
            out.append(combo.itemText(i));
        return out;
    }

    static inline const QString kName = QStringLiteral("combo_fill_test");
};

} // namespace

TEST_F(ComboFill, WorkplacesInTableOrderWithAll)
{
    run(QStringLiteral("CREATE TABLE isyeri (anaisyeri TEXT)"));
    // Inserted out of alphabetical order: the combo keeps the table's order.
    run(QStringLiteral("INSERT INTO isyeri VALUES ('Merkez'), ('Şube İzmir'), ('Ankara')"));
    QComboBox combo;
    combo.addItem(QStringLiteral("eski"));
    EXPECT_TRUE(fillWorkplaceCombo(&combo, db(), true));
    EXPECT_EQ(items(combo), (QStringList{u"Hepsi"_qs, u"Merkez"_qs, u"Şube İzmir"_qs, u"Ankara"_qs}));
    EXPECT_EQ(combo.currentIndex(), 0);
    EXPECT_EQ(combo.currentText(), u"Hepsi"_qs);
}

TEST_F(ComboFill, DepartmentsNamesOnlyNothingSelected)
{
    run(QStringLiteral("CREATE TABLE bolum (anabolum TEXT, other INTEGER)"));
    // The row without a name is not skipped: it becomes an empty item, so three rows give three
    // items.
    run(QStringLiteral("INSERT INTO bolum VALUES ('Üretim', 1), ('Muhasebe', 2), (NULL, 3)"));
    QComboBox combo;
    EXPECT_TRUE(fillDepartmentCombo(&combo, db(), false));
    EXPECT_EQ(items(combo), (QStringList{u"Üretim"_qs, u"Muhasebe"_qs, u""_qs}));
    EXPECT_EQ(combo.currentIndex(), -1);
}

TEST_F(ComboFill, DutiesNamesOnlyInTableOrder)
{
    run(QStringLiteral("CREATE TABLE gorev (gorev TEXT)"));
    run(QStringLiteral("INSERT INTO gorev VALUES ('Usta'), ('Çırak'), ('Şoför')"));
    QComboBox combo;
    combo.addItem(QStringLiteral("eski"));
    EXPECT_TRUE(fillDutyCombo(&combo, db(), false));
    EXPECT_EQ(items(combo), (QStringList{u"Usta"_qs, u"Çırak"_qs, u"Şoför"_qs}));
    EXPECT_EQ(combo.currentIndex(), -1);
    // Filling the same combo again with the flag set moves it from no selection to "Hepsi".
    EXPECT_TRUE(fillDutyCombo(&combo, db(), true));
    EXPECT_EQ(combo.currentText(), u"Hepsi"_qs);
}

TEST_F(ComboFill, RefillReplacesTheItems)
{
    run(QStringLiteral("CREATE TABLE bolum (anabolum TEXT)"));
    run(QStringLiteral("INSERT INTO bolum VALUES ('A')"));
    QComboBox combo;
    fillDepartmentCombo(&combo, db(), true);
    // The row is added between two fills; the second must read the table again and must not repeat
    // "Hepsi" or "A".
    run(QStringLiteral("INSERT INTO bolum VALUES ('B')"));
    fillDepartmentCombo(&combo, db(), true);
    EXPECT_EQ(items(combo), (QStringList{u"Hepsi"_qs, u"A"_qs, u"B"_qs}));
}

TEST_F(ComboFill, MissingTableLeavesOnlyHepsi)
{
    QComboBox combo;
    combo.addItem(QStringLiteral("eski"));
    // A failed read still clears the old item and puts "Hepsi" in, so the combo stays usable while
    // false reports the failure.
    EXPECT_FALSE(fillWorkplaceCombo(&combo, db(), true));
    EXPECT_EQ(items(combo), QStringList{u"Hepsi"_qs});
    EXPECT_EQ(combo.currentIndex(), 0);
    EXPECT_FALSE(fillDepartmentCombo(&combo, db(), false));
    EXPECT_EQ(combo.count(), 0);
}

TEST_F(ComboFill, ClosedDatabaseAndNoCombo)
{
    QComboBox combo;
    // A default-constructed QSqlDatabase is invalid, which must end like a missing table. A null
    // combo gives false as well, even with a good database.
    EXPECT_FALSE(fillWorkplaceCombo(&combo, QSqlDatabase(), true));
    EXPECT_EQ(items(combo), QStringList{u"Hepsi"_qs});
    EXPECT_FALSE(fillWorkplaceCombo(nullptr, db(), true));
}
