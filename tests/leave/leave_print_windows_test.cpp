/*
 * Drives the leave windows as a user would, finding widgets by name, setting and clicking them,
 * and checks what they print, export or say. A capturing sink takes the place of the preview, a
 * recording opener that of the desktop, and scripted prompts that of message boxes. The steps
 * within a test build on each other: captured prints pile up, so an expected count or index
 * includes the earlier prints. The opener, the session and the transfer mark outlive a test, so
 * the fixture resets them after each one.
 */
#include "annual_fixture.h"
#include "leave/TizintakipF.h"
#include "leave/TyillikizinF.h"
#include "leave/TyillikizinkullanimF.h"
#include "leave/TyillikizinraporF.h"
#include "leave/annual_transfer.h"
#include "leave/leave_prints.h"

#include "common/desktop.h"
#include "common/spreadsheet_reader.h"
#include "common/session.h"
#include "personnel/TozlukraporF.h"
#include "personnel/definitions_schema.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QUrl>
#include <map>

using namespace velmora;
using namespace velmora::leave;

namespace {

// Every print a window would preview, kept with its printed texts.
struct PrintCapture {
    std::vector<QStringList> texts;
    std::vector<QString> memo61;
    // The returned function keeps a pointer to this object, so the capture must outlive every
    // window that was given it. It prepares the report itself and reads the laid-out texts from
    // the result.
    std::function<void(const reporting::Report&)> sink()
    {
        return [this](const reporting::Report& r) {
            const auto doc = r.prepare();
            QStringList all;
            QString address;
            for (int p = 0; p < int(doc.pages.size()); ++p)
                all << doc.pageTexts(p);
            // The last item named Memo61 wins when several pages carry one. A print with none adds
            // an empty text, which keeps texts and memo61 in step: the same index means the same
            // print.
            for (const auto& page : doc.pages)
                for (const auto& band : page.bands)
                    for (const auto& item : band.items)
                        if (item.name == QLatin1String("Memo61"))
                            address = item.text;
            texts.push_back(all);
            memo61.push_back(address);
        };
    }
};

struct PrintWindows : test::AnnualFixture {
    PrintCapture captured;
    std::vector<QUrl> opened;

    void SetUp() override
    {
        AnnualFixture::SetUp();
        registerPersonnelDefinitionTables();
        ensureSchema(db, DbKind::Company);
        session().resetForTests();
        session().setPeriod(WorkingPeriod(2024, 6));
        // Only notes the URL and returns true, so nothing is launched on the desktop. The lambda
        // holds a pointer to this fixture, which is why TearDown must replace it.
        setDesktopOpener([this](const QUrl& u) {
            opened.push_back(u);
            return true;
        });
    }
    void TearDown() override
    {
        setDesktopOpener({});
        TyillikizinkullanimF::markTransfer({});
        session().resetForTests();
    }
    // A wrong name fails the test through EXPECT_NE, as the ASSERT forms cannot be used in a
    // function that returns a value. The null pointer is still returned and callers use it
    // unchecked, so the name must match the widget's object name exactly.
    template <class T> T* child(QWidget* in, const char* name)
    {
        T* c = in->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    void click(QWidget* in, const char* name) { child<QPushButton>(in, name)->click(); }
    static void grab(QWidget& win, const char* name)
    {
        if (!qEnvironmentVariableIsEmpty("VELMORA_GRAB_DIR")) {
            win.resize(1280, 760);
            win.grab().save(qEnvironmentVariable("VELMORA_GRAB_DIR") + u'/' + QString::fromLatin1(name) +
                            QStringLiteral(".png"));
        }
    }
};

TEST_F(PrintWindows, RegisterPrintsAndExcel)
{
    PersonRow a = person(QStringLiteral("Ayşe"), QStringLiteral("Kaya"));
    a.set(QStringLiteral("cikis_tarihi"), QDate(2024, 5, 31)); // a leaver is still found
    a.set(QStringLiteral("isyeri"), QStringLiteral("Merkez"));
    const int perno = int(RowStore(db, QStringLiteral("pers")).load(stored(a))->integer(QStringLiteral("perno")));
    // The person's isyeri text "Merkez" must equal anaisyeri here; the two altisyeri texts then
    // make up the address "Sanayi Sit. No 9" expected in the first form.
    RowStore(db, QStringLiteral("isyeri"))
        .insert(Row{{QStringLiteral("anaisyeri"), QStringLiteral("Merkez")},
                    {QStringLiteral("altisyeri2"), QStringLiteral("Sanayi Sit.")},
                    {QStringLiteral("altisyeri3"), QStringLiteral("No 9")}});
    TozlukraporF list(db);
    TizintakipF w(leaveDb, &list, calendar.get());
    w.setCompanyDb(db);
    w.setPreview(captured.sink());
    w.prepare();
    w.show();
    child<QDateEdit>(&w, "ilktarihDate")->setDate(QDate(2024, 3, 1));
    child<QDateEdit>(&w, "sontarihDate")->setDate(QDate(2024, 3, 31));

    // No saved row: the form asks for a save first.
    click(&w, "yazdirBut");
    EXPECT_EQ(prompts->lastText(), QString::fromUtf8(kMsgSaveFirst));
    EXPECT_TRUE(captured.texts.empty());

    // Excel of a range without leaves: titles and the totals row only.
    const QString empty = w.exportExcel();
    EXPECT_TRUE(QFileInfo(empty).isFile());

    RowStore(leaveDb, kRegisterTable)
        .insert(Row{{QStringLiteral("perno"), perno}, {QStringLiteral("pkod"), QStringLiteral("P%1").arg(perno)},
                    {QStringLiteral("adi"), QStringLiteral("Ayşe")}, {QStringLiteral("soyadi"), QStringLiteral("Kaya")},
                    {QStringLiteral("isyeri"), QStringLiteral("Merkez")},
                    {QStringLiteral("izin_cikis_tarihi"), QDate(2024, 3, 4)},
                    {QStringLiteral("izin_donus_tarihi"), QDate(2024, 3, 6)}, {QStringLiteral("izin_gun"), 3},
                    {QStringLiteral("izin_saat"), 2.5}, {QStringLiteral("izin_isgunu"), 3},
                    {QStringLiteral("ucretten_dusulecek"), true}});
    // The row went straight into the table, so the window's list has to be reloaded before there
    // is a saved row to print.
    w.refreshList();
    grab(w, "TizintakipF_prints");

    // The hourly form with the workplace, then without: the company's address the second time.
    qobject_cast<QRadioButton*>(child<QWidget>(&w, "JvRadioGroup1")->findChildren<QRadioButton*>()[2])->setChecked(true);
    child<QCheckBox>(&w, "isyeriCheck")->setChecked(true);
    click(&w, "yazdirBut");
    child<QCheckBox>(&w, "isyeriCheck")->setChecked(false);
    click(&w, "yazdirBut");
    ASSERT_EQ(captured.memo61.size(), 2u);
    EXPECT_EQ(captured.memo61[0], QStringLiteral("Sanayi Sit. No 9"));
    EXPECT_EQ(captured.memo61[1], PrintCompany::current().addressMemo());
    EXPECT_TRUE(captured.texts[1].contains(QStringLiteral("GÜNLÜK İZİN TALEP FORMU")));

    // The total report of the range.
    child<QWidget>(&w, "JvRadioGroup1")->findChildren<QRadioButton*>()[4]->setChecked(true);
    click(&w, "yazdirBut");
    ASSERT_EQ(captured.texts.size(), 3u);
    EXPECT_TRUE(captured.texts[2].contains(QStringLiteral("(01.03.2024 - 31.03.2024) İZİN RAPORU")));
    // The list report.
    child<QWidget>(&w, "JvRadioGroup1")->findChildren<QRadioButton*>()[3]->setChecked(true);
    click(&w, "yazdirBut");
    ASSERT_EQ(captured.texts.size(), 4u);
    EXPECT_TRUE(captured.texts[3].contains(QStringLiteral("İZİN TAKİP RAPORU")));

    opened.clear();
    click(&w, "ExcelBut");
    ASSERT_EQ(opened.size(), 1u);
}

// "Toplam İzin Raporu" and the Excel export count the leaves the list shows: a leave over the
// whole range counts in the person's line as in the TOPLAM line, with its deducted days.
TEST_F(PrintWindows, TotalReportAndExcelCountTheLeavesOfTheList)
{
    PersonRow a = person(QStringLiteral("Ayşe"), QStringLiteral("Kaya"));
    const int perno = int(RowStore(db, QStringLiteral("pers")).load(stored(a))->integer(QStringLiteral("perno")));
    const auto leave = [&](QDate first, QDate last, int days) {
        RowStore(leaveDb, kRegisterTable)
            .insert(Row{{QStringLiteral("perno"), perno}, {QStringLiteral("pkod"), QStringLiteral("P%1").arg(perno)},
                        {QStringLiteral("adi"), QStringLiteral("Ayşe")}, {QStringLiteral("soyadi"), QStringLiteral("Kaya")},
                        {QStringLiteral("izin_cikis_tarihi"), first}, {QStringLiteral("izin_donus_tarihi"), last},
                        {QStringLiteral("izin_gun"), days}, {QStringLiteral("izin_isgunu"), days},
                        {QStringLiteral("ucretten_dusulecek"), true}});
    };
    leave(QDate(2024, 3, 5), QDate(2024, 3, 6), 2);
    leave(QDate(2024, 2, 1), QDate(2024, 4, 30), 89); // over the whole of March
    TozlukraporF list(db);
    TizintakipF w(leaveDb, &list, calendar.get());
    w.setCompanyDb(db);
    // Texts gather under their item name over all pages, so a name printed twice gives a
    // two-element list. Comparing with a one-element list below therefore also checks that there
    // is just one person line and one total line.
    std::map<QString, QStringList> items;
    w.setPreview([&items](const reporting::Report& r) {
        for (const auto& page : r.prepare().pages)
            for (const auto& band : page.bands)
                for (const auto& item : band.items)
                    items[item.name] << item.text;
    });
    w.prepare();
    child<QDateEdit>(&w, "ilktarihDate")->setDate(QDate(2024, 3, 1));
    child<QDateEdit>(&w, "sontarihDate")->setDate(QDate(2024, 3, 31));
    w.refreshList();
    // 2 + 89 = 91: the long leave counts with its full 89 days, not just with the part that falls
    // in March.
    EXPECT_EQ(child<QLineEdit>(&w, "izin_gun_top")->text(), QStringLiteral("91"));

    child<QWidget>(&w, "JvRadioGroup1")->findChildren<QRadioButton*>()[4]->setChecked(true);
    click(&w, "yazdirBut");
    EXPECT_EQ(items[QStringLiteral("GunData")], QStringList{QStringLiteral("91")});
    EXPECT_EQ(items[QStringLiteral("DusData")], QStringList{QStringLiteral("91")});
    EXPECT_EQ(items[QStringLiteral("GunToplam")], QStringList{QStringLiteral("91")});
    EXPECT_EQ(items[QStringLiteral("DusToplam")], QStringList{QStringLiteral("91")});

    const SheetReadResult book = readFirstWorksheet(w.exportExcel());
    ASSERT_TRUE(book.ok()) << book.error.toStdString();
    EXPECT_EQ(book.grid.cell(3, 3), QStringLiteral("91")) << "İzin Gün Toplamı";
    EXPECT_EQ(book.grid.cell(3, 5), QStringLiteral("91")) << "Ücretten Düşülecek Gün";
}

TEST_F(PrintWindows, AnnualPrintsReportAndTransferMessages)
{
    PersonRow a = person(QStringLiteral("Ayşe"), QStringLiteral("Kaya"));
    a.set(QStringLiteral("giris_tarihi"), QDate(2022, 3, 15));
    a.set(QStringLiteral("dogum_tarihi"), QDate(1990, 1, 1));
    stored(a);
    TyillikizinF w(db, leaveDb, [this] { return BracketsOrMessage(brackets); });
    // The two windows refer to each other. u is declared second, so it is destroyed before w, to
    // which it points.
    TyillikizinkullanimF u(&w, *calendar);
    w.setUsageWindow(&u);
    w.setNow(now);
    w.setPreview(captured.sink());
    u.setPreview(captured.sink());
    w.prepare();
    w.show();

    // "Talep" before any usage list was opened.
    u.print();
    EXPECT_EQ(prompts->lastText(), QString::fromUtf8(kMsgNoUsageToPrint));

    click(&w, "hesaplaBut");
    click(&w, "saklaBut");
    click(&w, "yazdirBut");
    ASSERT_EQ(captured.texts.size(), 1u);
    EXPECT_TRUE(captured.texts[0].contains(QStringLiteral("YILLIK İZİN TAKİP DEFTERİ")));
    EXPECT_TRUE(captured.texts[0].contains(QStringLiteral("İşveren Ünvanı")));

    click(&w, "kullanimButton");
    ASSERT_TRUE(u.isVisible());
    // An opened but empty usage list prints nothing, silently.
    const QString before = prompts->lastText();
    click(&u, "yazdirBut");
    EXPECT_EQ(captured.texts.size(), 1u);
    EXPECT_EQ(prompts->lastText(), before);

    // A usage is entered in a fixed order: new row, start date, number of days, end date worked
    // out by BitisBulBut, then saved, and only then printed.
    click(&u, "yeniBut");
    child<QDateEdit>(&u, "baslamaDate")->setDate(QDate(2023, 7, 3));
    child<QLineEdit>(&u, "KullanilicakGunEdit")->setText(QStringLiteral("10"));
    click(&u, "BitisBulBut");
    click(&u, "saklaBut");
    click(&u, "yazdirBut");
    ASSERT_EQ(captured.texts.size(), 2u);
    const QStringList& form = captured.texts[1];
    // indexOf gives -1 for a missing caption, and index + 1 would then read the first text of the
    // form instead of a value, so both positions are checked before use.
    const int beforeAt = int(form.indexOf(QStringLiteral("Kalan İzni (Kullanım Öncesi)")));
    const int afterAt = int(form.indexOf(QStringLiteral("Kalan İzni (Kullanım Sonrası)")));
    ASSERT_GE(beforeAt, 0);
    ASSERT_GE(afterAt, 0);
    // The value follows its caption in the printed texts. 14 days are left before this usage of
    // 10, and 14 - 10 = 4 after it.
    EXPECT_EQ(form[beforeAt + 1], QStringLiteral("14"));
    EXPECT_EQ(form[afterAt + 1], QStringLiteral("4"));
    grab(u, "yillikizinkullanimF_prints");
    // "İşyeri Bazında Yazdır" for a person without a workplace: the company's own address.
    child<QCheckBox>(&u, "isyeriCheck")->setChecked(true);
    click(&u, "yazdirBut");
    // Third print overall: the leave book, the form, then the form again with the box checked.
    ASSERT_EQ(captured.memo61.size(), 3u);
    EXPECT_EQ(captured.memo61[2], PrintCompany::current().addressMemo());

    // The report window.
    click(&w, "raporBut");
    TyillikizinraporF* r = w.reportWindow();
    ASSERT_NE(r, nullptr);
    r->setPreview(captured.sink());
    child<QCheckBox>(r, "CheckBox1")->setChecked(false);
    // click() also emits clicked, which setChecked alone would not, so a handler tied to either
    // signal runs.
    child<QRadioButton>(r, "RadioButton3")->click();
    EXPECT_EQ(child<QTableView>(r, "DBGrid1")->model()->rowCount(), 1);
    EXPECT_EQ(child<QLabel>(r, "Label5")->text(), QStringLiteral("Yıllık İzin Takip Raporu "));
    child<QCheckBox>(r, "CheckBox2")->setChecked(true);
    click(r, "yenileButton");
    // CheckBox2 adds a total row for the person ahead of the detail rows: one person with one
    // entitlement goes from 1 row to 2, and the bold font on row 0 marks the total.
    EXPECT_EQ(child<QTableView>(r, "DBGrid1")->model()->rowCount(), 2);
    EXPECT_TRUE(child<QTableView>(r, "DBGrid1")->model()->index(0, 0).data(Qt::FontRole).value<QFont>().bold());
    // The last year on offer follows the real current date plus one, not the now passed to w, so
    // the expected value is computed here.
    EXPECT_EQ(child<QComboBox>(r, "sonyilCombo")->itemText(child<QComboBox>(r, "sonyilCombo")->count() - 1),
              QString::number(QDate::currentDate().year() + 1));
    click(r, "yazdirButton");
    ASSERT_EQ(captured.texts.size(), 4u);
    EXPECT_TRUE(captured.texts[3].contains(QStringLiteral("Yıllık İzin Takip Raporu ")));
    opened.clear();
    click(r, "ExcelButton");
    EXPECT_EQ(opened.size(), 1u);
    grab(*r, "TyillikizinraporF");

    // The transfer: marking fills the boxes; with the mark's company empty the transfer stops.
    prompts->queueAnswer(Answer::Yes);
    w.markForTransfer();
    EXPECT_EQ(prompts->lastText(), QString::fromUtf8(kMsgTransferPicked));
    EXPECT_EQ(child<QLineEdit>(&u, "DigerFirmaPersonelKoduEdit")->text(), w.currentPerson()->text(QStringLiteral("pkod")));
    click(&u, "DigerFirmaAktarBut");
    EXPECT_EQ(prompts->lastText(), QString::fromUtf8(kMsgTransferTargetCompany));
    // markTransfer is static and needs no window. Once the mark is emptied, the same click stops
    // at the missing person instead of the missing company.
    TyillikizinkullanimF::markTransfer({});
    click(&u, "DigerFirmaAktarBut");
    EXPECT_EQ(prompts->lastText(), QString::fromUtf8(kMsgTransferTargetPerson));
}

} // namespace
