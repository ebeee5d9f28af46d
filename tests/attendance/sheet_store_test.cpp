#include "attendance/month_sheet.h"
#include "attendance/sheet_store.h"
#include "attendance_fixture.h"
#include "common/rounding.h"
#include "personnel/pers_schema.h"
#include "personnel/personnel_saver.h"
#include "test_support.h"

namespace velmora::attendance {
namespace {

struct StoreFixture : test::AttendanceFixture {
    const WorkingPeriod march{2023, 3};
    LoadedRows loaded{sheetTable()}; // what the window saved last

    void SetUp() override
    {
        AttendanceFixture::SetUp();
        shell::WorkingYear(db).addMissingMonths(2023);
        addPerson(QStringLiteral("P001"));
        addPerson(QStringLiteral("P002"), Row{{QStringLiteral("isyeri"), QStringLiteral("Şube")}});
    }
    SheetGrid grid() { return buildMonth(2023, 3); }
    SheetRow stored(const char* pkod) { return *SheetStore(db).person(march, QString::fromLatin1(pkod)); }
    int rowCount() { return RowStore(db, aypuantajTable()).count(); }
};

TEST_F(StoreFixture, SavingTwiceKeepsOneRowPerPerson)
{
    SheetStore store(db);
    SheetGrid g = grid();
    EXPECT_EQ(saveSheet(store, g, march, loaded), SaveOutcome::Saved);
    EXPECT_EQ(saveSheet(store, g, march, loaded), SaveOutcome::Saved);
    EXPECT_EQ(rowCount(), 2);
    const SheetRow r = stored("P001");
    EXPECT_EQ(r.gun, 30);
    EXPECT_EQ(r.normal_gun, 26);
    EXPECT_EQ(r.tatil_gun, 4);
    EXPECT_EQ(r.toplam_gun, 30);
    EXPECT_EQ(toKurus(r.gucret), toKurus(1000));
    EXPECT_EQ(toKurus(r.normal_ucret), toKurus(30000));
    EXPECT_EQ(r.aciklama, QStringLiteral("AdP001 Soyad"));
    EXPECT_EQ(r.perno, 0);
}

// Saving again writes only the rows that differ from what the file holds: an unchanged row is
// passed over, a changed cell and a value the file holds in another form (a text in a number
// column, an unrounded amount) are written.
TEST_F(StoreFixture, SavingAgainWritesOnlyTheRowsThatDiffer)
{
    SheetStore store(db);
    SheetGrid g = grid();
    ASSERT_EQ(saveSheet(store, g, march, loaded), SaveOutcome::Saved);
    exec(db, QStringLiteral("CREATE TEMP TABLE written (pid INTEGER)"));
    exec(db, QStringLiteral("CREATE TEMP TRIGGER count_written AFTER UPDATE ON aypuantaj BEGIN "
                            "INSERT INTO written VALUES (NEW.pid); END"));
    const auto written = [&] { return scalar(db, QStringLiteral("SELECT count(*) FROM written")).toInt(); };
    const SheetRow first = stored("P001");

    ASSERT_EQ(saveSheet(store, g, march, loaded), SaveOutcome::Saved);
    const bool direct = RowStore(db, aypuantajTable()).direct(); // the plain Qt SQL path writes every row
    EXPECT_EQ(written(), direct ? 0 : 2);
    EXPECT_EQ(rowCount(), 2);
    exec(db, QStringLiteral("DELETE FROM written"));

    g.setText(1, col::Prim, QStringLiteral("250,5"));
    ASSERT_EQ(saveSheet(store, g, march, loaded), SaveOutcome::Saved);
    EXPECT_EQ(written(), direct ? 1 : 2);
    EXPECT_EQ(toKurus(stored("P002").ikramiye), toKurus(250.5));

    exec(db, QStringLiteral("UPDATE aypuantaj SET ucretsizizin = 'yok' WHERE personel_kodu = 'P001'"));
    exec(db, QStringLiteral("DELETE FROM written"));
    ASSERT_EQ(saveSheet(store, g, march, loaded), SaveOutcome::Saved);
    EXPECT_EQ(written(), direct ? 1 : 2) << "a text where the row writes 0";
    exec(db, QStringLiteral("UPDATE aypuantaj SET gun = 'otuz', gucret = 1000.00001 WHERE personel_kodu = 'P001'"));
    exec(db, QStringLiteral("DELETE FROM written"));
    ASSERT_EQ(saveSheet(store, g, march, loaded), SaveOutcome::Saved);
    EXPECT_EQ(written(), direct ? 1 : 2);
    EXPECT_EQ(scalar(db, QStringLiteral("SELECT typeof(gun) || gun FROM aypuantaj WHERE personel_kodu = 'P001'")).toString(),
              QStringLiteral("integer%1").arg(first.gun));
    EXPECT_EQ(scalar(db, QStringLiteral("SELECT typeof(ucretsizizin) || ucretsizizin FROM aypuantaj WHERE personel_kodu = 'P001'"))
                  .toString(),
              QStringLiteral("integer0"));
    EXPECT_EQ(scalar(db, QStringLiteral("SELECT gucret FROM aypuantaj WHERE personel_kodu = 'P001'")).toDouble(), first.gucret);
}

// The same when the file held such figures before the sheet was built: the save, nothing
// typed, writes them as a save writes them (the sheet looks at the file then, not at the rows
// it remembered).
TEST_F(StoreFixture, FiguresHeldInAnotherFormAtTheBuildAreWrittenAsASaveWritesThem)
{
    MonthSheet sheet(db, QSqlDatabase(), test::shippedCalendar());
    const auto build = [&](SheetGrid& g) {
        MonthSheet::applyRates(g, calendarMonth(2023, 3), test::plainRates());
        return sheet.build(g, calendarMonth(2023, 3), {}, RatesOutcome{test::plainRates(), {}});
    };
    SheetGrid g;
    ASSERT_TRUE(build(g));
    ASSERT_EQ(sheet.save(g, march), SaveOutcome::Saved);
    const SheetRow first = stored("P001");
    exec(db, QStringLiteral("UPDATE aypuantaj SET ucretsizizin = 'yok', gucret = gucret + 0.00001 WHERE personel_kodu = 'P001'"));

    SheetGrid again;
    ASSERT_TRUE(build(again));
    ASSERT_EQ(sheet.save(again, march), SaveOutcome::Saved);
    EXPECT_EQ(scalar(db, QStringLiteral("SELECT typeof(ucretsizizin) || ucretsizizin FROM aypuantaj WHERE personel_kodu = 'P001'"))
                  .toString(),
              QStringLiteral("integer0"));
    EXPECT_EQ(scalar(db, QStringLiteral("SELECT gucret FROM aypuantaj WHERE personel_kodu = 'P001'")).toDouble(), first.gucret);
}

struct CellCase : ::velmora::test::NamedCase {
    int column;
    const char* text;
    int hundredths; // normal_mesai_saat, or -1
    double amount;  // the amount field checked, or -1
};
class SavedCells : public StoreFixture, public ::testing::WithParamInterface<CellCase> {};

TEST_P(SavedCells, CellToField)
{
    const CellCase& c = GetParam();
    SheetStore store(db);
    SheetGrid g = grid();
    g.setText(0, c.column, QString::fromUtf8(c.text));
    ASSERT_EQ(saveSheet(store, g, march, loaded), SaveOutcome::Saved);
    const SheetRow r = stored("P001");
    if (c.hundredths >= 0) {
        EXPECT_EQ(r.normal_mesai_saat, c.hundredths);
    }
    if (c.column == col::NormalCarpan) {
        EXPECT_EQ(toKurus(r.ncarpan), toKurus(c.amount));
    }
    if (c.column == col::Prim) {
        EXPECT_EQ(toKurus(r.ikramiye), toKurus(c.amount));
    }
}

INSTANTIATE_TEST_SUITE_P(Map, SavedCells, ::testing::Values(
    CellCase{"overtime_300_00", col::NormalMesai, "300,00", 30000, -1},
    CellCase{"overtime_1_30", col::NormalMesai, "1,30", 130, -1},
    CellCase{"empty_multiplier_is_1", col::NormalCarpan, "", -1, 1},
    CellCase{"grouped_amount", col::Prim, "1.234,56", -1, 1234.56}),
    ::velmora::test::CaseName());

// Every saved column a message about another copy's changes can name reads as a caption, never
// as the file's own name of the column.
TEST(SheetFieldCaptions, EverySavedColumnHasOne)
{
    for (const Field<SheetRow>& f : savedFields()) {
        if (f.column != QLatin1String("personel_kodu") && f.column != QLatin1String("bordro_ay")) {
            EXPECT_NE(sheetFieldCaption(f.column), f.column);
        }
    }
}

TEST_F(StoreFixture, OvertimeAbove300HoursWritesNothing)
{
    SheetStore store(db);
    SheetGrid g = grid();
    g.setText(0, col::NormalMesai, QStringLiteral("10,00"));
    ASSERT_EQ(saveSheet(store, g, march, loaded), SaveOutcome::Saved);
    g.setText(0, col::NormalMesai, QStringLiteral("300,01"));
    g.setText(1, col::Prim, QStringLiteral("700"));
    EXPECT_EQ(saveSheet(store, g, march, loaded), SaveOutcome::Refused);
    const QStringList texts = prompts->texts();
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts[0], QStringLiteral("AdP001 Soyad") + QString::fromUtf8(kMsgOvertimeTooHigh));
    EXPECT_EQ(texts[1], QString::fromUtf8(kMsgNotSaved));
    EXPECT_EQ(stored("P001").normal_mesai_saat, 1000);
    EXPECT_EQ(toKurus(stored("P001").nmucret), toKurus(2000.00)); // 1.999,995 shown as 2.000,00
    EXPECT_EQ(toKurus(stored("P002").ikramiye), 0);
}

TEST_F(StoreFixture, FractionalDaysStopTheSave)
{
    SheetStore store(db);
    SheetGrid g = grid();
    g.setText(1, col::UcretliIzin, QStringLiteral("2,5"));
    EXPECT_EQ(saveSheet(store, g, march, loaded), SaveOutcome::Refused);
    EXPECT_EQ(prompts->lastText(), QStringLiteral("AdP002 Soyad") + QString::fromUtf8(kMsgWholeDays));
    EXPECT_EQ(rowCount(), 0);
}

// More missing days than the month has (a leave longer than its month) would give a negative
// pay: the save says so and writes nothing.
TEST_F(StoreFixture, NegativeDaysOrWagesStopTheSave)
{
    SheetStore store(db);
    SheetGrid g = grid();
    g.setText(0, col::EksikGun, QStringLiteral("35"));
    g.setText(0, col::EksikNeden, QStringLiteral("21"));
    EXPECT_EQ(saveSheet(store, g, march, loaded), SaveOutcome::Refused);
    // The refusal names the person and the cell below zero.
    EXPECT_EQ(prompts->lastText(), QString::fromUtf8(kMsgNegative).arg(u"AdP001 Soyad"_qs, u"Normal Gün"_qs, u"-4"_qs));
    EXPECT_EQ(rowCount(), 0);
}

TEST_F(StoreFixture, RowsWithoutAPersonAreNotSaved)
{
    SheetStore store(db);
    SheetGrid g; // a sheet without persons: one empty row
    EXPECT_EQ(saveSheet(store, g, march, loaded), SaveOutcome::Saved);
    EXPECT_EQ(rowCount(), 0);
}

TEST_F(StoreFixture, LockedMonthAsksFirst)
{
    shell::WorkingYear(db).setClosed(march, true);
    SheetStore store(db);
    SheetGrid g = grid();
    prompts->queueAnswer(Answer::No);
    EXPECT_EQ(saveSheet(store, g, march, loaded), SaveOutcome::Declined);
    EXPECT_EQ(prompts->lastText(), QStringLiteral("Mart") + QString::fromUtf8(kMsgLockedMonth));
    EXPECT_EQ(rowCount(), 0);
    prompts->queueAnswer(Answer::Yes);
    EXPECT_EQ(saveSheet(store, g, march, loaded), SaveOutcome::Saved);
    EXPECT_EQ(rowCount(), 2);
}

TEST_F(StoreFixture, DeletingOneWorkplaceKeepsTheOtherRows)
{
    SheetStore store(db);
    SheetGrid g = grid();
    ASSERT_EQ(saveSheet(store, g, march, loaded), SaveOutcome::Saved);
    // A saved row of a person not in the build stays too.
    SheetRow other;
    other.bordro_ay = march.text();
    other.personel_kodu = QStringLiteral("P009");
    std::vector<SheetRow> extra{other};
    store.write(extra);
    prompts->queueAnswer(Answer::Cancel);
    EXPECT_FALSE(deleteSheet(store, g, march, QStringLiteral("Merkez")));
    EXPECT_EQ(rowCount(), 3);
    prompts->queueAnswer(Answer::Yes);
    EXPECT_TRUE(deleteSheet(store, g, march, QStringLiteral("Merkez")));
    EXPECT_EQ(prompts->lastText(),
              QStringLiteral("Mart ayına ait \"Merkez\" işyerinin puantajını kalıcı olarak silmek istediğinizden emin misiniz?"
                             "\n\r\n\rSilinen bu verilere tekrar ulaşmanız mümkün olmayacaktır!\n\r\n\rPuantaj kalıcı olarak silinsin mi?"));
    EXPECT_FALSE(store.person(march, QStringLiteral("P001")));
    EXPECT_TRUE(store.person(march, QStringLiteral("P002")));
    EXPECT_TRUE(store.person(march, QStringLiteral("P009")));
    prompts->queueAnswer(Answer::Yes);
    EXPECT_TRUE(deleteSheet(store, g, march, QStringLiteral("Hepsi")));
    EXPECT_EQ(rowCount(), 0);
}

// A deleted row is marked, by each way of deleting it, until a row of the person is saved again;
// the mark is a note about the person alone: it goes with his card and never keeps the card from
// being deleted.
TEST_F(StoreFixture, ADeletedRowIsMarkedUntilSavedAgainAndGoesWithTheCard)
{
    SheetStore store(db);
    SheetGrid g = grid();
    ASSERT_EQ(saveSheet(store, g, march, loaded), SaveOutcome::Saved);
    ASSERT_TRUE(store.removeRow(stored("P001").pid));
    ASSERT_EQ(store.removePersons(march, {QStringLiteral("P002")}), 1);
    const QMap<QString, QString> both{{QStringLiteral("P001"), QStringLiteral("AdP001 Soyad")},
                                      {QStringLiteral("P002"), QStringLiteral("AdP002 Soyad")}};
    EXPECT_EQ(deletedSheetRows(db, march), both);
    EXPECT_TRUE(deletedSheetRows(db, WorkingPeriod(2023, 4)).isEmpty());

    // The sheet built again (from the cards) and saved with nothing set for them: neither row
    // written, both still marked. A figure set for P001: his row written, his mark gone.
    SheetGrid again = grid();
    LoadedRows fresh{sheetTable()};
    rememberLoaded(fresh, again, march, store.month(march));
    SheetWriteNotes notes;
    ASSERT_EQ(saveSheet(store, again, march, fresh, nullptr, nullptr, &notes), SaveOutcome::Saved);
    EXPECT_EQ(notes.keptDeleted, (QStringList{QStringLiteral("P001"), QStringLiteral("P002")}));
    EXPECT_FALSE(SheetStore(db).person(march, QStringLiteral("P001")));
    EXPECT_EQ(deletedSheetRows(db, march), both);
    again.setText(again.findRow(QStringLiteral("P001")), col::Prim, QStringLiteral("100"));
    ASSERT_EQ(saveSheet(store, again, march, fresh, nullptr, nullptr, &notes), SaveOutcome::Saved);
    EXPECT_EQ(notes.keptDeleted, QStringList{QStringLiteral("P002")});
    EXPECT_EQ(toKurus(stored("P001").ikramiye), 10000);
    EXPECT_EQ(deletedSheetRows(db, march).keys(), QStringList{QStringLiteral("P002")});
    again.setText(again.findRow(QStringLiteral("P002")), col::Prim, QStringLiteral("200"));
    ASSERT_EQ(saveSheet(store, again, march, fresh), SaveOutcome::Saved);
    EXPECT_TRUE(deletedSheetRows(db, march).isEmpty());

    // The whole month deleted, then one row saved again by a writer of its own.
    const SheetRow p1 = stored("P001");
    EXPECT_EQ(store.removeMonth(march), 2);
    EXPECT_EQ(deletedSheetRows(db, march), both);
    std::vector<SheetRow> one{p1};
    store.write(one);
    EXPECT_EQ(deletedSheetRows(db, march).keys(), QStringList{QStringLiteral("P002")});

    // P002's card deleted: not refused by the mark, which goes with it.
    const std::optional<Row> card = RowStore(db, pers::table).first(Where(QStringLiteral("pkod"), QStringLiteral("P002")));
    ASSERT_TRUE(card);
    EXPECT_TRUE(PersonnelSaver(db).remove(int(card->integer(QStringLiteral("pid"))))) << prompts->lastText().toStdString();
    EXPECT_TRUE(deletedSheetRows(db, march).isEmpty());
}

TEST_F(StoreFixture, CorrectionOpenerNeedsASavedMonth)
{
    SheetStore store(db);
    EXPECT_FALSE(openCorrection(store, march, QStringLiteral("P001")));
    EXPECT_EQ(prompts->lastText(), QString::fromUtf8(kMsgSaveFirst));
    SheetGrid g = grid();
    ASSERT_EQ(saveSheet(store, g, march, loaded), SaveOutcome::Saved);
    EXPECT_EQ(openCorrection(store, march, QStringLiteral("P002"))->personel_kodu, QStringLiteral("P002"));
}

} // namespace
} // namespace velmora::attendance
