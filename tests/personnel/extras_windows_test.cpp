/*
 * Tests the window that imports persons from a spreadsheet and the one that raises wages, through
 * their named child widgets. Import tests write a small workbook, load it into the grid and press
 * the transfer button. The wage test follows one run from the raise through its report and undo to
 * its removal, so its steps depend on their order. Both windows ask before they write, so an
 * answer is queued ahead of each such click.
 */
#include "personnel/TaktarF.h"
#include "personnel/TucretF.h"
#include "personnel/wage_runs.h"

#include "common/row_store.h"
#include "common/rounding.h"
#include "common/xlsx_writer.h"
#include "personnel_fixture.h"
#include "shell/relabel.h"
#include "test_support.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

using namespace velmora;

namespace {

struct ExtrasWindows : test::PersonnelFixture {
    void SetUp() override
    {
        // Registered before the base set-up, so that the wage run table is known when the database
        // is prepared.
        registerWageRunTable();
        PersonnelFixture::SetUp();
        // The relabel service is one instance for the process. It is reset before and after each
        // test, so a renamed label cannot reach another one.
        shell::RelabelService::resetForTests();
    }
    void TearDown() override { shell::RelabelService::resetForTests(); }
    // Offscreen pictures of the windows, for looking at them by eye.
    static void grab(QWidget& w, const char* name)
    {
        if (!qEnvironmentVariableIsEmpty("VELMORA_GRAB_DIR")) {
            w.resize(1200, 700);
            w.grab().save(qEnvironmentVariable("VELMORA_GRAB_DIR") + u'/' + QString::fromLatin1(name) + u".png"_qs);
        }
    }
    // Writes the rows as text cells to a workbook in the fixture's folder and returns its path.
    // The file name is fixed, so a second call in one test overwrites the first workbook.
    QString sheet(const std::vector<QStringList>& rows)
    {
        XlsxWriter w;
        for (int r = 0; r < int(rows.size()); ++r)
            for (int c = 0; c < rows[size_t(r)].size(); ++c)
                w.setText(r, c, rows[size_t(r)].at(c));
        const QString path = dir.filePath(QStringLiteral("liste.xlsx"));
        // EXPECT is used because ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(w.save(path));
        return path;
    }
    // Finds a child widget by its object name. A missing one is reported with that name and comes
    // back as null, so a caller that goes on to use it should stop first.
    template <class T> static T* child(QWidget& w, const char* name)
    {
        T* c = w.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
};

// ------------------------------------------------------------ TaktarF

TEST_F(ExtrasWindows, ImportWindowHasEveryBoxWithItsDefault)
{
    TaktarF w(db);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Velmora - Excelden Personel Listesi Aktarımı"));
    for (const ImportField& f : importFields()) {
        auto* box = child<QLineEdit>(w, f.box);
        ASSERT_NE(box, nullptr);
        // A field without a default column has 0 or less there, and its box starts empty.
        EXPECT_EQ(box->text(), f.defaultColumn > 0 ? QString::number(f.defaultColumn) : QString()) << f.box;
    }
    EXPECT_EQ(child<QLineEdit>(w, "bassatirE")->text(), QStringLiteral("2"));
    EXPECT_EQ(child<QLineEdit>(w, "bitsatirE")->text(), QStringLiteral("999"));
    for (const char* name : {"adsoyadCheck", "nettenmiCheck", "TCCheck"})
        EXPECT_FALSE(child<QCheckBox>(w, name)->isChecked()) << name;
    EXPECT_EQ(child<QLabel>(w, "Label3")->text(), QStringLiteral("İlave Ücreti"));
    // The window is already open at this point, so its label has to follow the service while it is
    // shown.
    shell::RelabelService::instance().ilaveAyarla(QStringLiteral("Prim"), true, QStringLiteral("Tehlike"), false);
    EXPECT_EQ(child<QLabel>(w, "Label3")->text(), QStringLiteral("Prim Ücret"));
}

TEST_F(ExtrasWindows, LoadingFillsTheGridOneRowAndColumnPastTheLastUsedCell)
{
    TaktarF w(db);
    w.show();
    w.loadFile(sheet({{"Adı", "Soyadı", "TC", "Brüt", "Giriş"}, {"Ayşe", "Kaya", "10000000146", "17002,5", "01.02.2024"}}));
    auto* grid = child<QTableWidget>(w, "StringGrid1");
    EXPECT_EQ(grid->rowCount(), 4); // rows 1-2, the extra row 3 and the grid's last row
    // The five used columns plus one extra.
    EXPECT_EQ(grid->columnCount(), 6);
    // Grid indexes start at 0: row 1, column 3 is the fourth cell of the sheet's second row.
    EXPECT_EQ(grid->item(1, 3)->text(), QStringLiteral("17002,5"));
    // The last row to import is the two used rows plus the extra one.
    EXPECT_EQ(child<QLineEdit>(w, "bitsatirE")->text(), QStringLiteral("3"));
    EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), QStringLiteral("1"));
    grab(w, "TaktarF");
}

TEST_F(ExtrasWindows, UnreadableWorkbookIsReportedAndLeavesTheGridEmpty)
{
    TaktarF w(db);
    w.loadFile(QStringLiteral(COMMON_FIXTURES "/dtd.xlsx"));
    EXPECT_EQ(prompts->records().back().kind, QStringLiteral("error"));
    // The same sum with no used rows: the extra row and the grid's last row make 2, and the last
    // row to import is 1.
    EXPECT_EQ(child<QTableWidget>(w, "StringGrid1")->rowCount(), 2);
    EXPECT_EQ(child<QLineEdit>(w, "bitsatirE")->text(), QStringLiteral("1"));
}

TEST_F(ExtrasWindows, LongSheetIsCutAndTheCutIsShown)
{
    XlsxWriter x;
    // 100 rows more than the 6500 the window takes.
    for (int r = 0; r < 6600; ++r)
        x.setNumber(r, 0, r);
    const QString path = dir.filePath(QStringLiteral("uzun.xlsx"));
    ASSERT_TRUE(x.save(path));
    TaktarF w(db);
    w.loadFile(path);
    EXPECT_EQ(prompts->lastText(), QStringLiteral("Sayfada 6500 satırdan fazla veri var; yalnızca ilk 6500 satır alındı."));
    // A cut sheet ends exactly at the limit, with no extra row added.
    EXPECT_EQ(child<QLineEdit>(w, "bitsatirE")->text(), QStringLiteral("6500"));
}

TEST_F(ExtrasWindows, TransferAsksThenWritesAndRefreshesOnce)
{
    TaktarF w(db);
    w.setParamsLoader(loader());
    int refreshed = 0;
    w.afterTransfer = [&] { ++refreshed; };
    // Ayşe is complete, while Ali has a gross wage of 0 and must be skipped with that reason.
    w.loadFile(sheet({{"Adı", "Soyadı", "TC", "Brüt", "Giriş"}, {"Ayşe", "Kaya", "10000000146", "17002,5", "01.02.2024"},
                      {"Ali", "Can", "", "0", ""}}));
    prompts->queueAnswer(Answer::No);
    child<QPushButton>(w, "sicilaktarBut")->click();
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM pers")), 0);
    // After No the question is still the last record, so no result message followed it.
    EXPECT_TRUE(prompts->records().back().text.startsWith(QStringLiteral("Girmiş olduğunuz değerlere göre excelden aktarım yapılacaktır!\n\rPersonel kayıtları")));
    prompts->queueAnswer(Answer::Yes);
    child<QPushButton>(w, "sicilaktarBut")->click();
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM pers WHERE pkod = 'P001'")), 1);
    // Two clicks but one refresh: the refused transfer does not call afterTransfer.
    EXPECT_EQ(refreshed, 1);
    // Rows are counted as in the sheet with the header as row 1, so Ali is row 3.
    EXPECT_EQ(prompts->lastText(), QStringLiteral("Excelden aktarma işlemi tamamlandı.\n\rAktarılan satır sayısı: 1\n\r"
                                                  "Atlanan satır sayısı: 1\n\r3. satır: brüt ücreti 0"));
}

// ------------------------------------------------------------ TucretF

TEST_F(ExtrasWindows, WageRunWindowRunsUndoesReportsAndForgets)
{
    PersonRow p = person(QStringLiteral("Ayşe"), QStringLiteral("Kaya"));
    p.set(pers::brut, 26005.50);
    const int pid = stored(p);
    TucretF w(db);
    w.setParamsLoader(loader());
    w.setMonthParamsSource([this] { return rates::MonthParams(*params); });
    int changed = 0;
    w.afterChange = [&] { ++changed; };
    w.prepare();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Velmora - Ücret Artışları Takibi"));
    EXPECT_TRUE(child<QCheckBox>(w, "asgariCheck")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(w, "cikanCheck")->isChecked());
    EXPECT_EQ(child<QLineEdit>(w, "yuvarlaE")->text(), QStringLiteral("0"));

    // Pressed with the description still empty, which is refused before any wage changes.
    child<QPushButton>(w, "artisBut")->click();
    EXPECT_EQ(prompts->lastText(), QString::fromUtf8(wagerun::LabelEmpty));

    child<QLineEdit>(w, "oranE")->setText(QStringLiteral("12,5"));
    child<QLineEdit>(w, "aciklamaE")->setText(QStringLiteral("Ocak Artışı"));
    child<QLineEdit>(w, "yuvarlaE")->setText(QStringLiteral("3"));
    prompts->queueAnswer(Answer::Yes);
    child<QPushButton>(w, "artisBut")->click();
    // Guards the index below: with fewer than two records, size() - 2 would wrap around to a huge
    // number.
    ASSERT_GE(prompts->records().size(), 2u);
    // The question comes before the result message, so it is the last record but one.
    EXPECT_EQ(prompts->records()[prompts->records().size() - 2].text,
              QStringLiteral("Tüm ücretlere \"Ocak Artışı\" açıklamasıyla eski ücretler kayıt edilerek, \"0\" sabit artışla,\n\r\" %12,5 \" oranında artış yapılacaktır. Devam edilsinmi?"));
    EXPECT_EQ(prompts->lastText(), QStringLiteral("Ücret artışı yapıldı: 1 personelin ücreti arttı."));
    // 26005.50 raised by 12.5% is 29256.1875, and with 3 in the rounding box it is stored as
    // 29260.00. Comparing whole kuruş avoids comparing doubles.
    EXPECT_EQ(toKurus(RowStore(db, pers::table).load(pid)->number(pers::brut)), 2926000);
    auto* runs = child<QTableWidget>(w, "DBGrid1");
    ASSERT_EQ(runs->rowCount(), 1);
    // The new run is selected at once; the report, undo and delete below rely on that.
    EXPECT_EQ(w.selectedLabel(), QStringLiteral("Ocak Artışı"));
    EXPECT_EQ(changed, 1);
    grab(w, "TucretF");

    auto report = w.runReport();
    ASSERT_TRUE(report);
    EXPECT_GE(report->prepare().pages.size(), 1u);
    if (!qEnvironmentVariableIsEmpty("VELMORA_GRAB_DIR"))
        report->exportPdf(qEnvironmentVariable("VELMORA_GRAB_DIR") + u"/frReport4.pdf"_qs);

    prompts->queueAnswer(Answer::Yes);
    child<QPushButton>(w, "geriyukleBut")->click();
    // The undo brings back the exact old wage, 26005.50, which could not be worked out from the
    // rounded one.
    EXPECT_EQ(toKurus(RowStore(db, pers::table).load(pid)->number(pers::brut)), 2600550);

    prompts->queueAnswer(Answer::Yes);
    child<QPushButton>(w, "silBut")->click();
    EXPECT_EQ(runs->rowCount(), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM ucret")), 0);
}

} // namespace
