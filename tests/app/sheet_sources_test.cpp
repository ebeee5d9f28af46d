// "Veri Al" of the monthly sheet in the program as start-up assembles it: each item of the list
// runs the feed its caption names, whichever subsystem handles it.
#include "app/program.h"
#include "attendance/TaylikpunajF.h"
#include "attendance/attendance_fixture.h"
#include "attendance/sheet_store.h"
#include "common/connections.h"
#include "common/paths.h"
#include "common/prompter.h"
#include "common/row_store.h"
#include "common/session.h"
#include "leave/leave_register.h"
#include "payroll/bordro_window_parts.h"
#include "shell/hooks.h"
#include "shell/windows.h"
#include "shell/working_year.h"
#include "timekeeping/saatpuantaj_schema.h"

#include "assembled_program.h"
#include <QComboBox>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace velmora::test {
namespace {

namespace col = attendance::col;

// Runs the whole assembled program on a temporary home with one person, P1, in March 2024. SetUp
// leaves the sheet built from the card, and the test then works through the same window the
// buttons belong to.
struct AssembledSheet : ::testing::Test {
    // Declared first, so it is destroyed last: the folder holding both database files outlives the
    // other members.
    QTemporaryDir home;
    std::unique_ptr<ScopedScriptedPrompter> prompts;
    attendance::TaylikpunajF* sheet = nullptr;

    void SetUp() override
    {
        // The variables are set before the data folders are made and before anything of the
        // program is assembled, so that the run starts on the temporary folder.
        qputenv("VELMORA_HOME", home.path().toLocal8Bit());
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        ASSERT_TRUE(Paths::ensureDataFolders());
        prompts = std::make_unique<ScopedScriptedPrompter>();
        assembleProgram();
        session().resetForTests();
        // The session is reset first, so nothing of an earlier test's login carries over; the
        // period then set is the month the sheet is built for.
        session().beginLogin(CompanyInfo{QStringLiteral("F1"), QStringLiteral("Deneme"), {}, false}, QStringLiteral("1"), 2024);
        session().setPeriod(WorkingPeriod(2024, 3));
        // The temporary folder starts empty, so both files have to be created here. Cards and
        // sheets go into the company file, leaves into the other one.
        connections().open(Conn::Company, home.filePath(QStringLiteral("F1.db")), OpenMode::CreateIfMissing);
        connections().open(Conn::Leave, home.filePath(QStringLiteral("PTakipF1.db")), OpenMode::CreateIfMissing);
        const QSqlDatabase db = connections().db(Conn::Company);
        shell::WorkingYear(db).addMissingMonths(2024);
        // Paid monthly from a gross of 22.500,00: over 30 days that is 750,00 a day, the wage the
        // test expects in the grid after each build.
        RowStore(db, QStringLiteral("pers"))
            .insert(Row{{QStringLiteral("pkod"), QStringLiteral("P1")},
                        {QStringLiteral("perno"), 1},
                        {QStringLiteral("adi"), QStringLiteral("Ali")},
                        {QStringLiteral("soyadi"), QStringLiteral("Veli")},
                        {QStringLiteral("giris_tarihi"), QDate(2020, 1, 1)},
                        {QStringLiteral("ucret_bruttenmi"), QStringLiteral("E")},
                        {QStringLiteral("aldigi_ucret_brut"), 22500.0},
                        {QStringLiteral("gunluk_ucrettenmi"), QStringLiteral("H")},
                        {QStringLiteral("mesai_katsay_plan"), 1.5},
                        {QStringLiteral("mesai_katsay_pazar"), 2.0}});
        // The previous month's saved sheet: overtime 1 h 30 min and a bonus.
        attendance::SheetRow feb;
        feb.bordro_ay = QStringLiteral("202402");
        feb.personel_kodu = QStringLiteral("P1");
        // Hours and minutes written as one number, hours times 100 plus minutes: 130 is 1 h 30
        // min, not 130 minutes.
        feb.normal_mesai_saat = 130;
        feb.ikramiye = 500;
        std::vector<attendance::SheetRow> rows{feb};
        attendance::SheetStore(db).write(rows);
        // The hourly sheet of March: 150 hours, 2.000,00.
        RowStore(db, timekeeping::saatpuantajTable())
            .insert(Row{{QStringLiteral("bordro_ay"), QStringLiteral("202403")},
                        {QStringLiteral("personel_kodu"), QStringLiteral("P1")},
                        {QStringLiteral("gtoplam"), 150.0},
                        {QStringLiteral("ntoplam"), 150.0},
                        {QStringLiteral("htoplam"), 0.0},
                        {QStringLiteral("mucret"), 2000.0},
                        {QStringLiteral("sucret"), 13.3333}});

        // The windows are made only once the databases are open and the rows are in them; the
        // sheet pointer belongs to the registry, not to this struct.
        shell::WindowRegistry::createAll();
        sheet = shell::WindowRegistry::get<attendance::TaylikpunajF>(QStringLiteral("aylikpunajF"));
        ASSERT_TRUE(sheet);
        // Fixed rates stand in before the hook builds the sheet, so the expected wages do not hang
        // on rate data in the temporary home.
        sheet->setRatesSource([](const WorkingPeriod&) { return attendance::RatesOutcome{plainRates(), {}}; });
        // The result 1 and the row found at 0 are both preconditions of the test: cell() reads row
        // 0 without looking for P1 again.
        ASSERT_EQ(shell::Hooks::run(shell::hook::AttendanceSheet), 1);
        ASSERT_EQ(sheet->grid().findRow(QStringLiteral("P1")), 0);
    }
    void TearDown() override
    {
        // The program goes first, while the session and the scripted prompter still exist; the
        // prompter is dropped last. GoogleTest calls this even when an ASSERT in SetUp failed.
        takeProgramApart();
        session().resetForTests();
        prompts.reset();
    }

    QComboBox* sources() const { return sheet->findChild<QComboBox*>(QStringLiteral("yazayar")); }
    // Choosing the item and clicking the button are both needed to run a feed. The click is
    // handled before it returns, so a question's answer must be queued before this call and the
    // cells can be read right after it. A failed ASSERT here leaves only this function, not the
    // test.
    void fetch(const char* caption)
    {
        const int i = sources()->findText(QString::fromUtf8(caption));
        ASSERT_GE(i, 0) << caption;
        sources()->setCurrentIndex(i);
        sheet->findChild<QPushButton*>(QStringLiteral("verialButton"))->click();
    }
    const QString& cell(int column) const { return sheet->grid().text(0, column); }
};

// The steps share one sheet and build on each other's cells, so their order matters: several
// expectations check that a feed left the previous feed's values alone.
TEST_F(AssembledSheet, EveryVeriAlItemRunsTheFeedItNames)
{
    const QStringList captions{QStringLiteral("Kayıtlı Puantajı Yükle"),  QStringLiteral("Puantajı Tekrar Yükle"),
                               QStringLiteral("Eksik Gün Verilerini Al"), QStringLiteral("Saatlik Puantaj Veri Al"),
                               QStringLiteral("Önceki Ay Fazla Mesai Al"), QStringLiteral("%50 Ücret (Kısa Çalışma)"),
                               QStringLiteral("Önceki Ay Ek Ödemeler Al")};
    // A wrong count ends the test here, before the loop uses these positions to index the model's
    // items.
    ASSERT_EQ(sources()->count(), captions.size());
    auto* items = qobject_cast<QStandardItemModel*>(sources()->model());
    for (int i = 0; i < captions.size(); ++i) {
        EXPECT_EQ(sources()->itemText(i), captions[i]) << i;
        // Checked apart from the feeds: fetch() picks items from code, which Qt allows for a
        // disabled item too, so it would not notice one a clerk cannot choose.
        EXPECT_TRUE(items->item(i)->isEnabled()) << i;
    }
    EXPECT_EQ(cell(col::Gucret), QStringLiteral("750,0000"));

    // "Önceki Ay Ek Ödemeler Al": February's bonus, the wages untouched.
    fetch("Önceki Ay Ek Ödemeler Al");
    EXPECT_EQ(cell(col::Prim), QStringLiteral("500,00"));
    EXPECT_EQ(cell(col::Gucret), QStringLiteral("750,0000"));
    // February also holds overtime; the cell staying empty shows that this feed brings the extra
    // payments alone.
    EXPECT_TRUE(cell(col::NormalMesai).isEmpty());

    // "Önceki Ay Fazla Mesai Al": February's overtime hours.
    fetch("Önceki Ay Fazla Mesai Al");
    EXPECT_EQ(cell(col::NormalMesai), QStringLiteral("1,3"));
    EXPECT_EQ(cell(col::Gucret), QStringLiteral("750,0000"));

    // "%50 Ücret (Kısa Çalışma)": half wage on a short-time row only.
    fetch("%50 Ücret (Kısa Çalışma)");
    EXPECT_EQ(cell(col::Gucret), QStringLiteral("750,0000")) << "no row of reason 18 or 27";
    // One missing day with reason 18 makes the row qualify, and the same feed now halves the wage:
    // 750 / 2 = 375.
    sheet->grid().setText(0, col::EksikGun, QStringLiteral("1"));
    sheet->grid().setText(0, col::EksikNeden, QStringLiteral("18"));
    fetch("%50 Ücret (Kısa Çalışma)");
    EXPECT_EQ(cell(col::Gucret), QStringLiteral("375,0000"));
    EXPECT_EQ(cell(col::Prim), QStringLiteral("500,00")) << "no extra payment written";

    // "Puantajı Tekrar Yükle": the build from the card again, over the cells the feeds wrote
    // (after its question: No throws them away).
    (*prompts)->queueAnswer(Answer::No);
    fetch("Puantajı Tekrar Yükle");
    EXPECT_EQ((*prompts)->lastText(), attendance::kMsgSheetRebuildNotSaved);
    EXPECT_EQ(cell(col::Gucret), QStringLiteral("750,0000"));
    // Back to a whole month: the missing day typed above is gone along with the halved wage.
    EXPECT_EQ(cell(col::ToplamGun), QStringLiteral("30"));
    EXPECT_TRUE(cell(col::EksikGun).isEmpty());

    // "Eksik Gün Verilerini Al": a deducted leave recorded after the build.
    leave::LeaveEntry e;
    // Ties the leave to P1's card, which has the same number. The two days, 4 and 5 March, are a
    // Monday and a Tuesday, so both count as workdays.
    e.perno = 1;
    e.processed = e.first = QDate(2024, 3, 4);
    e.last = QDate(2024, 3, 5);
    e.returnDay = QDate(2024, 3, 6);
    e.workdays = 2;
    e.deducted = true;
    e.payrollMonth = QStringLiteral("Mart");
    e.sgkReason = QStringLiteral("01 İstirahat");
    ASSERT_GT(leave::LeaveRegister(connections().db(Conn::Leave))
                  .save(e, RowStore(connections().db(Conn::Company), QStringLiteral("pers")).first(Where(QStringLiteral("pkod"), QStringLiteral("P1")))),
              0);
    fetch("Eksik Gün Verilerini Al");
    EXPECT_EQ(cell(col::EksikGun), QStringLiteral("2"));
    EXPECT_EQ(cell(col::EksikNeden), QStringLiteral("01"));

    // "Saatlik Puantaj Veri Al": after its question, March's hours: 20 days and 2.000,00 that
    // the recalculation keeps.
    (*prompts)->queueAnswer(Answer::Yes);
    fetch("Saatlik Puantaj Veri Al");
    EXPECT_EQ(cell(col::ToplamGun), QStringLiteral("20"));
    // Not the card's wage, which would be 20 x 750 = 15.000,00: the hourly sheet's own amount
    // stands.
    EXPECT_EQ(cell(col::ToplamUcret), QStringLiteral("2.000,00"));
    // 30 - 20 = 10, where March's 31 calendar days would give 11. The leave's 2 days and reason 01
    // are replaced.
    EXPECT_EQ(cell(col::EksikGun), QStringLiteral("10")); // off the sheet's month of 30 days
    EXPECT_EQ(cell(col::EksikNeden), QStringLiteral("07"));

    // "Kayıtlı Puantajı Yükle": the month's saved row.
    attendance::SheetRow mar;
    // Written straight to the store, behind the open grid, with figures unlike those now shown, so
    // a load that did nothing would fail. They add up: 13 + 4 = 17 paid days, 17 + 14 missing =
    // 31, and 17 x 750 = 12.750.
    mar.bordro_ay = QStringLiteral("202403");
    mar.personel_kodu = QStringLiteral("P1");
    mar.aciklama = QStringLiteral("Ali Veli");
    mar.normal_gun = 13;
    mar.tatil_gun = 4;
    mar.toplam_gun = 17;
    mar.ucretsizizin = 14;
    mar.eksikgunnedeni = QStringLiteral("15");
    mar.gun = 31;
    mar.gucret = 750;
    mar.normal_ucret = 12750;
    std::vector<attendance::SheetRow> saved{mar};
    attendance::SheetStore(connections().db(Conn::Company)).write(saved);
    (*prompts)->queueAnswer(Answer::No);
    fetch("Kayıtlı Puantajı Yükle");
    EXPECT_EQ((*prompts)->lastText(), attendance::kMsgSheetRebuildNotSaved);
    EXPECT_EQ(cell(col::ToplamGun), QStringLiteral("17"));
    EXPECT_EQ(cell(col::ToplamUcret), QStringLiteral("12.750,00"));
}

} // namespace
} // namespace velmora::test
