#include "accounts/TavansF.h"
#include "accounts/TbireyselF.h"
#include "accounts/TcariexcelF.h"
#include "accounts/TizinucretF.h"
#include "accounts/accounts_shell.h"
#include "accounts/posting.h"
#include "common/amount_text.h"
#include "common/amount_edit.h"
#include "common/connections.h"
#include "common/edited_record.h"
#include "common/file_io.h"
#include "common/pasted_text.h"
#include "common/rounding.h"
#include "common/session.h"
#include "common/xlsx_writer.h"
#include "common/zip_archive.h"
#include "personnel/TozlukraporF.h"
#include "shell/hooks.h"
#include "shell/windows.h"

#include "payments_fixture.h"
#include "app/paste_ways.h"
#include "test_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>

using namespace velmora;
using namespace velmora::accounts;

namespace {

// The payment windows made by start-up on a company file of 2024, March the working month,
// with the shared personnel list beside them.
struct PaymentWindows : test::PaymentsFixture {
    // A payment window brought up by its hook and made active, P1 picked and the paid firm typed
    // where the window has one; `amount` its amount box.
    void openForP1(const QString& hook, const char* name, PaymentWindow*& w, AmountEdit*& amount)
    {
        ASSERT_EQ(shell::Hooks::run(hook), 1);
        w = window<PaymentWindow>(name);
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        pick(w, u"P1"_qs);
        amount = child<AmountEdit>(w, "islemTutariEdit");
        ASSERT_TRUE(amount);
        if (auto* firm = child<QLineEdit>(w, "odenenfirmaEdit"))
            QTest::keyClicks(firm, u"Sigorta AS"_qs);
    }
    std::unique_ptr<TozlukraporF> people;

    void SetUp() override
    {
        PaymentsFixture::SetUp();
        QFile::remove(ImportSettings::path());
        session().resetForTests();
        session().beginLogin(CompanyInfo{u"F1"_qs, u"Deneme"_qs, {}, false}, u"1"_qs, 2024);
        session().setPeriod(march);
        connections().open(Conn::Company, dir.filePath(u"F1.db"_qs), OpenMode::MustExist);
        shell::Hooks::clear();
        registerAccountWindows();
        shell::WindowRegistry::createAll();
        people = std::make_unique<TozlukraporF>(db);
        for (const char* name : {"avansF", "bireyselF", "izinucretF"})
            window<PaymentWindow>(name)->setPersonList(people.get());
        companyRow();
        person(u"P1"_qs, u"Ali"_qs, u"Veli"_qs, u"Merkez"_qs, u"Satış"_qs);
        person(u"P2"_qs, u"Zeynep"_qs, u"Kaya"_qs);
        exec(db, u"UPDATE pers SET aldigi_ucret_brut = 9000, aldigi_ucret_net = 7000.05, ucret_bruttenmi = 'E' WHERE pkod = 'P1'"_qs);
        exec(db, u"UPDATE pers SET aldigi_ucret_brut = 1000, aldigi_ucret_net = 800, ucret_bruttenmi = 'H' WHERE pkod = 'P2'"_qs);
    }
    void TearDown() override
    {
        people.reset();
        shell::WindowRegistry::destroyAll();
        shell::WindowRegistry::clear();
        shell::Hooks::clear();
        connections().close(Conn::Company);
        session().resetForTests();
        QFile::remove(ImportSettings::path());
    }
    template <class T> T* window(const char* name) { return shell::WindowRegistry::get<T>(QString::fromLatin1(name)); }
    template <class T> T* child(QWidget* w, const char* name) { return w->findChild<T*>(QString::fromLatin1(name)); }
    QString text(QWidget* w, const char* name) { return child<QLineEdit>(w, name)->text(); }
    // Moves the shared list to the person and picks from the window's person grid.
    void pick(PaymentWindow* w, const QString& code)
    {
        PersonnelList& list = people->list();
        for (int r = 0; r < list.rowCount(); ++r)
            if (list.record(r).value(u"pkod"_qs).toString() == code)
                list.setCurrentRow(r);
        w->pickPerson();
    }
    static void grab(QWidget* w, const char* name, QSize size = {1280, 760})
    {
        if (!qEnvironmentVariableIsEmpty("VELMORA_GRAB_DIR")) {
            w->resize(size);
            w->grab().save(qEnvironmentVariable("VELMORA_GRAB_DIR") + u'/' + QString::fromLatin1(name) + u".png"_qs);
        }
    }
    static QString grabPath(const char* name)
    {
        return qEnvironmentVariableIsEmpty("VELMORA_GRAB_DIR") ? QString()
                                                               : qEnvironmentVariable("VELMORA_GRAB_DIR") + u'/' + QString::fromLatin1(name);
    }
};

} // namespace

TEST_F(PaymentWindows, AdvanceWindowSavesPostsAndPrints)
{
    ASSERT_EQ(shell::Hooks::run(shell::hook::Advances), 1);
    auto* w = window<TavansF>("avansF");
    ASSERT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), u"Velmora - Avans İşlemleri"_qs);
    pick(w, u"P1"_qs);
    EXPECT_EQ(text(w, "koduEdit"), u"P1"_qs);
    EXPECT_EQ(text(w, "NetEdit"), u"7.000,05"_qs);
    EXPECT_EQ(text(w, "aciklamaEdit"), u"Mart Ayı Avans Ödemesi"_qs);
    // Without a net wage only the description is set.
    child<QLineEdit>(w, "NetEdit")->setText(u"0,00"_qs);
    child<AmountEdit>(w, "islemTutariEdit")->setText(u"12,00"_qs);
    child<QLineEdit>(w, "aciklamaEdit")->clear();
    w->YarisiniOde();
    EXPECT_EQ(text(w, "islemTutariEdit"), u"12,00"_qs);
    EXPECT_EQ(text(w, "aciklamaEdit"), u"Mart Ayı Avans Ödemesi"_qs);
    child<QLineEdit>(w, "NetEdit")->setText(u"7.000,05"_qs);
    w->YarisiniOde();
    EXPECT_EQ(text(w, "islemTutariEdit"), u"3.500,02"_qs); // 3500.025 to the even kuruş
    prompts->queueAnswer(Answer::Yes);
    ASSERT_TRUE(w->Sakla());
    EXPECT_EQ(prompts->lastText(), u"Ali Veli isimli personele \n\r3.500,02 avans ödeme kaydı yapılacaktır.\n\rDevam edilsinmi?"_qs);
    EXPECT_EQ(child<QTableWidget>(w, "DBGrid1")->rowCount(), 1);
    EXPECT_EQ(text(w, "JvDotNetEdit2"), u"3.500,02"_qs);
    EXPECT_TRUE(text(w, "koduEdit").isEmpty());

    // An empty amount is no payment.
    pick(w, u"P2"_qs);
    child<AmountEdit>(w, "islemTutariEdit")->setText(u",00"_qs);
    EXPECT_FALSE(w->Sakla());
    EXPECT_EQ(prompts->lastText(), u"İşlem Tutarı Girmelisiniz!"_qs);

    prompts->queueAnswer(Answer::Yes);
    w->CariHesabaAktar();
    EXPECT_EQ(count(u"SELECT count(*) FROM perscari WHERE bordroid = 81119757 AND muh_kodu = 'AVANS'"_qs), 1);
    grab(w, "TavansF");

    w->setCurrentIndex(0);
    if (const QString pdf = grabPath("TavansF_frReport5.pdf"); !pdf.isEmpty()) {
        w->Yazdir(pdf);
        w->MakbuzYazdir(grabPath("TavansF_AvansOdemeReport.pdf"));
        EXPECT_TRUE(QFile::exists(pdf));
    }
}

TEST_F(PaymentWindows, LockedMonthRefusesChangesButStillPosts)
{
    const qint64 a = advance(u"P1"_qs, 100);
    shell::Hooks::run(shell::hook::Advances);
    auto* w = window<TavansF>("avansF");
    pick(w, u"P1"_qs);
    lock(march);
    prompts->clear();
    const QString lockText = u"Mart Ay'ı bordrosu hesaplanmış!\n\rİşleme devam etmeden önce Mart ayının kayıtlarını silin!"_qs;
    w->setCurrentIndex(0);
    w->Yeni();
    w->Duzelt();
    w->Sil();
    pick(w, u"P2"_qs);
    EXPECT_EQ(prompts->texts(), QStringList(4, lockText));
    EXPECT_EQ(text(w, "koduEdit"), u"P1"_qs); // the edits as they were
    EXPECT_TRUE(text(w, "kayitnoEdit").isEmpty());
    // A new advance is refused before the question.
    child<AmountEdit>(w, "islemTutariEdit")->setText(u"50,00"_qs);
    EXPECT_FALSE(w->Sakla());
    EXPECT_EQ(prompts->lastText(), lockText);
    EXPECT_EQ(count(u"SELECT count(*) FROM avans"_qs), 1);
    prompts->queueAnswer(Answer::Yes);
    w->CariHesabaAktar();
    EXPECT_EQ(count(u"SELECT count(*) FROM perscari WHERE avansid = ?"_qs, {a}), 1);
}

// The three payment windows, each with the hook that opens it.
struct PaymentWindowCase {
    const char* name;
    const char* window;
    QString hook;
};
std::vector<PaymentWindowCase> paymentWindowCases()
{
    return {{"advances", "avansF", shell::hook::Advances},
            {"private insurance", "bireyselF", shell::hook::PrivatePensionPayments},
            {"leave pay", "izinucretF", shell::hook::LeavePayments}};
}

// A stored payment of 1,000 of person P1 in the window's table.
Row storedPayment(PaymentWindow* w)
{
    Row row{{pay::code, u"P1"_qs}, {pay::firstName, u"Ali"_qs}, {pay::surname, u"Veli"_qs}, {w->store().kind().amount, 1000.0}};
    if (w->store().kind().table().column(pay::pensionFirm))
        row.set(pay::pensionFirm, u"Sigorta A.Ş."_qs);
    if (w->store().kind().table().column(pay::days))
        row.set(pay::days, 3);
    return row;
}

// A correction begun in a month is never saved into another: with the working month moved
// meanwhile (to a computed month), "Sakla" is refused naming both months, also after the
// window was opened again with the old record still in its edits.
TEST_F(PaymentWindows, ACorrectionIsNeverSavedIntoAnotherMonth)
{
    for (const PaymentWindowCase& c : paymentWindowCases()) {
        SCOPED_TRACE(c.name);
        auto* w = window<PaymentWindow>(c.window);
        session().setPeriod(march);
        const qint64 key = w->store().save(storedPayment(w), 0, march).key;
        const Row before = *w->store().load(key);
        ASSERT_EQ(shell::Hooks::run(c.hook), 1);
        w->setCurrentIndex(0);
        w->Duzelt();
        ASSERT_EQ(text(w, "kayitnoEdit"), QString::number(key));
        child<AmountEdit>(w, "islemTutariEdit")->setText(u"2.500,00"_qs);
        // The next month, computed, becomes the working month in another window.
        const WorkingPeriod april(2024, 4);
        lock(april);
        session().setPeriod(april);
        prompts->clear();
        for (int k = 0; k < 3; ++k)
            prompts->queueAnswer(Answer::Yes);
        EXPECT_FALSE(w->Sakla());
        EXPECT_EQ(prompts->texts().value(0), ShownMonth::movedMessage(u"Mart 2024"_qs, april));
        EXPECT_EQ(w->store().load(key)->toMap(), before.toMap()) << "the payment stayed in March as it was";
        // Opened again on April with March's payment still in the edits: still refused.
        w->hide();
        shell::Hooks::run(c.hook);
        child<AmountEdit>(w, "islemTutariEdit")->setText(u"2.500,00"_qs);
        if (text(w, "kayitnoEdit").isEmpty())
            child<QLineEdit>(w, "kayitnoEdit")->setText(QString::number(key));
        prompts->clear();
        EXPECT_FALSE(w->Sakla());
        EXPECT_EQ(prompts->texts().value(0), ShownMonth::movedMessage(u"Mart 2024"_qs, april));
        EXPECT_EQ(w->store().load(key)->toMap(), before.toMap());
        shell::WorkingYear(db).setClosed(april, false);
        w->hide();
    }
    EXPECT_EQ(scalar(db, u"PRAGMA integrity_check"_qs).toString(), u"ok"_qs);
}

// A correction asks what a new payment asks: in a month computed meanwhile it is refused with
// the month's lock message and the payment keeps its amount.
TEST_F(PaymentWindows, ACorrectionInAMonthComputedMeanwhileIsRefusedLikeANewPayment)
{
    const QString lockText = u"Mart Ay'ı bordrosu hesaplanmış!\n\rİşleme devam etmeden önce Mart ayının kayıtlarını silin!"_qs;
    for (const PaymentWindowCase& c : paymentWindowCases()) {
        SCOPED_TRACE(c.name);
        auto* w = window<PaymentWindow>(c.window);
        const qint64 key = w->store().save(storedPayment(w), 0, march).key;
        const Row before = *w->store().load(key);
        ASSERT_EQ(shell::Hooks::run(c.hook), 1);
        w->setCurrentIndex(0);
        w->Duzelt();
        child<AmountEdit>(w, "islemTutariEdit")->setText(u"2.500,00"_qs);
        lock(march); // the payroll of March is computed meanwhile
        prompts->clear();
        for (int k = 0; k < 3; ++k)
            prompts->queueAnswer(Answer::Yes);
        EXPECT_FALSE(w->Sakla());
        EXPECT_EQ(prompts->texts().value(0), lockText);
        EXPECT_EQ(w->store().load(key)->toMap(), before.toMap());
        shell::WorkingYear(db).setClosed(march, false);
        w->hide();
    }
    EXPECT_EQ(scalar(db, u"PRAGMA integrity_check"_qs).toString(), u"ok"_qs);
}

// The window's own month combo moves the month it shows: a new payment typed there is saved
// into the month the window now shows, without a refusal.
TEST_F(PaymentWindows, ANewPaymentAfterTheWindowsOwnMonthChangeGoesIntoThatMonth)
{
    ASSERT_EQ(shell::Hooks::run(shell::hook::Advances), 1);
    auto* w = window<TavansF>("avansF");
    pick(w, u"P1"_qs);
    child<QComboBox>(w, "JvDBLookupCombo1")->setCurrentIndex(5); // Haziran
    ASSERT_EQ(session().period(), WorkingPeriod(2024, 6));
    child<AmountEdit>(w, "islemTutariEdit")->setText(u"40,00"_qs);
    prompts->clear();
    prompts->queueAnswer(Answer::Yes);
    EXPECT_TRUE(w->Sakla()) << prompts->lastText().toStdString();
    EXPECT_EQ(count(u"SELECT count(*) FROM avans WHERE bordro_ay = '202406'"_qs), 1);
}

TEST_F(PaymentWindows, MonthComboMovesTheProgramsWorkingMonth)
{
    shell::Hooks::run(shell::hook::LeavePayments);
    auto* w = window<TizinucretF>("izinucretF");
    auto* months = child<QComboBox>(w, "JvDBLookupCombo1");
    ASSERT_EQ(months->count(), 12);
    EXPECT_EQ(months->currentText(), u"Mart"_qs);
    months->setCurrentIndex(5);
    EXPECT_EQ(session().period(), WorkingPeriod(2024, 6));
    EXPECT_EQ(session().boundsEnd(), QDate(2024, 6, 30));
    // The other payment windows follow.
    EXPECT_EQ(child<QComboBox>(window<TavansF>("avansF"), "JvDBLookupCombo1")->currentText(), u"Haziran"_qs);
}

// The days of a leave pay are a whole number: a pasted text that is no such figure is refused by
// the box's caption on "Sakla", kept as typed, and nothing is stored.
TEST_F(PaymentWindows, LeavePayDaysTakeOnlyAWholeNumberOfDays)
{
    shell::Hooks::run(shell::hook::LeavePayments);
    auto* w = window<TizinucretF>("izinucretF");
    auto* days = child<QLineEdit>(w, "izingunEdit");
    auto* amount = child<AmountEdit>(w, "islemTutariEdit");
    for (const char* pasted : {"12,3a", "1e3", "2,5", "-5"}) {
        pick(w, u"P1"_qs);
        amount->setText(u"2.500,00"_qs);
        days->setText(QString::fromUtf8(pasted));
        prompts->clear();
        prompts->queueAnswer(Answer::Yes);
        EXPECT_FALSE(w->Sakla()) << pasted;
        EXPECT_EQ(prompts->lastText(), amountRuleMessage(u"İzin Ücret Ödeme Gün"_qs, QString::fromUtf8(pasted), countRule(9999))) << pasted;
        EXPECT_EQ(days->text(), QString::fromUtf8(pasted));
        EXPECT_EQ(count(u"SELECT count(*) FROM izinucreti"_qs), 0) << pasted;
    }
}

TEST_F(PaymentWindows, LeavePayProposalAndNetPaidPersons)
{
    shell::Hooks::run(shell::hook::LeavePayments);
    auto* w = window<TizinucretF>("izinucretF");
    auto* days = child<QLineEdit>(w, "izingunEdit");
    auto* amount = child<AmountEdit>(w, "islemTutariEdit");
    pick(w, u"P1"_qs);
    EXPECT_EQ(child<QLabel>(w, "Label6")->text(), u"Brüt Ücreti"_qs);
    days->setText(u"10"_qs);
    w->propose();
    EXPECT_EQ(amount->text(), u"3.000,00"_qs);
    // A typed amount stays.
    amount->setText(u"2.500,00"_qs);
    w->propose();
    EXPECT_EQ(amount->text(), u"2.500,00"_qs);

    pick(w, u"P2"_qs);
    EXPECT_EQ(child<QLabel>(w, "Label6")->text(), u"Net Ücreti"_qs);
    EXPECT_EQ(text(w, "brutEdit"), u"800,00"_qs);
    days->setText(u"1"_qs);
    w->propose();
    EXPECT_EQ(amount->text(), u"26,67"_qs);
    prompts->queueAnswer(Answer::Yes);
    ASSERT_TRUE(w->Sakla());
    const Row stored = *RowStore(db, izinucretiTable()).first(Where(pay::code, u"P2"_qs));
    EXPECT_EQ(toKurus(stored.number(pay::wage)), 80000);
    EXPECT_EQ(toKurus(stored.number(pay::leaveAmount)), 2667);
    EXPECT_EQ(stored.integer(pay::days), 1);

    // A stored row without leave pay is completed when the window is prepared.
    RowStore(db, izinucretiTable()).insert(Row{{pay::month, u"202403"_qs}, {pay::code, u"P1"_qs}, {pay::firstName, u"Ali"_qs},
                                               {pay::wage, 1000.0}, {pay::days, 1}});
    w->prepare();
    EXPECT_EQ(count(u"SELECT count(*) FROM izinucreti WHERE ucretli_izin_tutari = 33.33"_qs), 1);
    EXPECT_EQ(text(w, "JvDotNetEdit2"), u"60,00"_qs);
    grab(w, "TizinucretF");
    w->setCurrentIndex(0);
    if (const QString pdf = grabPath("TizinucretF_frReport5.pdf"); !pdf.isEmpty()) {
        w->Yazdir(pdf);
        w->MakbuzYazdir(grabPath("TizinucretF_AvansOdemeReport.pdf"));
    }
}

TEST_F(PaymentWindows, InsuranceWindowSavesInsuranceOnly)
{
    ASSERT_EQ(shell::Hooks::run(shell::hook::PrivatePensionPayments), 1);
    auto* w = window<TbireyselF>("bireyselF");
    EXPECT_TRUE(w->isVisible());
    pick(w, u"P1"_qs);
    child<AmountEdit>(w, "islemTutariEdit")->setText(u"250,00"_qs);
    child<QLineEdit>(w, "odenenfirmaEdit")->setText(u"Sigorta A.Ş."_qs);
    prompts->queueAnswer(Answer::Yes);
    ASSERT_TRUE(w->Sakla());
    const Row r = *RowStore(db, biremekTable()).first(Where(pay::code, u"P1"_qs));
    EXPECT_EQ(toKurus(r.number(pay::insuranceAmount)), 25000);
    EXPECT_TRUE(r.isEmpty(pay::pension));
    EXPECT_EQ(r.text(pay::month), u"202403"_qs);
    EXPECT_EQ(r.text(pay::pensionFirm), u"Sigorta A.Ş."_qs);
    grab(w, "TbireyselF");
}

TEST_F(PaymentWindows, ImportWindowReadsTheSheetUpToItsLimitAndPosts)
{
    ASSERT_EQ(shell::Hooks::run(shell::hook::ImportAccountMovements), 1);
    auto* w = window<TcariexcelF>("cariexcelF");
    ASSERT_TRUE(w->isVisible());
    EXPECT_EQ(text(w, "koduEdit"), u"1"_qs);
    EXPECT_EQ(text(w, "bassatirE"), u"3"_qs);
    EXPECT_EQ(text(w, "bitsatirE"), u"999"_qs);
    EXPECT_FALSE(child<QCheckBox>(w, "mukerrerCheck")->isChecked());

    XlsxWriter sheet;
    sheet.setText(0, 0, u"Kodu"_qs);
    sheet.setText(0, 1, u"Borç"_qs);
    for (int r = 2; r < 6600; ++r) {
        sheet.setText(r, 0, r % 2 ? u"P1"_qs : u"P2"_qs);
        sheet.setNumber(r, 1, 10);
    }
    const QString path = dir.filePath(u"hareket.xlsx"_qs);
    ASSERT_TRUE(sheet.save(path));
    ASSERT_TRUE(w->loadFile(path));
    EXPECT_EQ(prompts->lastText(), u"Sayfada 6500 satırdan fazla veri var; yalnızca ilk 6500 satır alındı."_qs);
    EXPECT_EQ(text(w, "bitsatirE"), u"6500"_qs);
    grab(w, "TcariexcelF");

    prompts->queueAnswer(Answer::Yes);
    w->sicilaktarButClick();
    EXPECT_TRUE(prompts->lastText().contains(u"Aktarılan satır sayısı: 6498"_qs)) << prompts->lastText().toStdString();
    EXPECT_EQ(count(u"SELECT count(*) FROM perscari WHERE bordroid = 95669655 AND bordro_ay = '202401'"_qs), 6498);
    EXPECT_TRUE(QFile::exists(ImportSettings::path()));
}

// An amount cell whose formula shows an error (#DIV/0!) or has no result kept in the workbook
// (never calculated and saved) is no missing amount: the row is passed over saying which.
TEST_F(PaymentWindows, ImportWindowTellsFormulaCellsWithoutAnAmount)
{
    ASSERT_EQ(shell::Hooks::run(shell::hook::ImportAccountMovements), 1);
    auto* w = window<TcariexcelF>("cariexcelF");
    const QString ns = u"xmlns=\"http://schemas.openxmlformats.org/"_qs;
    const QString rel = u"http://schemas.openxmlformats.org/officeDocument/2006/relationships"_qs;
    const QList<std::pair<QString, QString>> parts{
        {u"_rels/.rels"_qs, u"<Relationships "_qs + ns + u"package/2006/relationships\"><Relationship Id=\"rId1\" Type=\""_qs
                                + rel + u"/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"_qs},
        {u"xl/workbook.xml"_qs, u"<workbook "_qs + ns + u"spreadsheetml/2006/main\" xmlns:r=\""_qs + rel
                                    + u"\"><sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"_qs},
        {u"xl/_rels/workbook.xml.rels"_qs, u"<Relationships "_qs + ns + u"package/2006/relationships\"><Relationship Id=\"rId1\" Type=\""_qs
                                               + rel + u"/worksheet\" Target=\"worksheets/sheet1.xml\"/></Relationships>"_qs},
        {u"xl/worksheets/sheet1.xml"_qs,
         u"<worksheet "_qs + ns + u"spreadsheetml/2006/main\"><sheetData>"
            u"<row r=\"3\"><c r=\"A3\" t=\"inlineStr\"><is><t>P1</t></is></c><c r=\"B3\" t=\"e\"><f>1/0</f><v>#DIV/0!</v></c></row>"
            u"<row r=\"4\"><c r=\"A4\" t=\"inlineStr\"><is><t>P2</t></is></c><c r=\"C4\"><f>SUM(Z1:Z2)</f></c></row>"
            u"<row r=\"5\"><c r=\"A5\" t=\"inlineStr\"><is><t>P1</t></is></c><c r=\"B5\"><v>10</v></c></row>"
            u"</sheetData></worksheet>"_qs}};
    QList<archive::Entry> entries;
    for (const auto& [name, xml] : parts) {
        const QString file = dir.filePath(u"parca-"_qs + QString::number(entries.size()));
        ASSERT_TRUE(writeFileAtomically(file, xml.toUtf8()));
        entries.append({name, file});
    }
    const QString path = dir.filePath(u"formuller.xlsx"_qs);
    ASSERT_TRUE(archive::writeArchive(path, entries));
    ASSERT_TRUE(w->loadFile(path));

    prompts->queueAnswer(Answer::Yes);
    w->sicilaktarButClick();
    const QString said = prompts->lastText();
    EXPECT_TRUE(said.contains(u"Aktarılan satır sayısı: 1"_qs)) << said.toStdString();
    EXPECT_TRUE(said.contains(u"3. satır: Borç hücresinde formül hata veriyor (#DIV/0!)"_qs)) << said.toStdString();
    EXPECT_TRUE(said.contains(u"4. satır: Alacak hücresindeki formülün kayıtlı bir sonucu yok"_qs)) << said.toStdString();
    EXPECT_FALSE(said.contains(u"tutarı yok"_qs)) << said.toStdString();
}

TEST_F(PaymentWindows, AnotherCompanyOrABulkDeleteDropsTheRecordInTheEdits)
{
    advance(u"P1"_qs, 100);
    shell::Hooks::run(shell::hook::Advances);
    auto* w = window<TavansF>("avansF");
    w->setCurrentIndex(0);
    w->Duzelt();
    EXPECT_FALSE(text(w, "kayitnoEdit").isEmpty());
    emit session().recordsInvalidated();
    // The window of the other company is gone; the one made afresh holds nothing.
    EXPECT_FALSE(w->isVisible());
    auto* fresh = window<TavansF>("avansF");
    ASSERT_NE(fresh, w);
    w = fresh;
    EXPECT_TRUE(text(w, "kayitnoEdit").isEmpty());
    w->setPersonList(people.get());
    shell::Hooks::run(shell::hook::Advances);
    w->setCurrentIndex(0);
    w->Duzelt();
    shell::Hooks::run(shell::hook::CloseTable, u"avans"_qs);
    EXPECT_TRUE(text(w, "kayitnoEdit").isEmpty());
    EXPECT_EQ(child<QTableWidget>(w, "DBGrid1")->rowCount(), 0);
}

// A database failure while deleting an advance is told in Turkish inside the window (the
// driver's text only as detail), and the advance and its movement both stay.
TEST_F(PaymentWindows, AFailedAdvanceDeleteIsToldInTurkishAndDeletesNothing)
{
    const qint64 a = advance(u"P1"_qs, 100);
    shell::Hooks::run(shell::hook::Advances);
    auto* w = window<TavansF>("avansF");
    pick(w, u"P1"_qs);
    prompts->queueAnswer(Answer::Yes);
    w->CariHesabaAktar();
    ASSERT_EQ(count(u"SELECT count(*) FROM perscari WHERE avansid = ?"_qs, {a}), 1);
    exec(db, u"CREATE TRIGGER engel BEFORE DELETE ON perscari BEGIN SELECT RAISE(ABORT, 'x'); END"_qs);
    w->setCurrentIndex(0);
    prompts->clear();
    prompts->queueAnswer(Answer::Yes);
    EXPECT_NO_THROW(w->Sil());
    ASSERT_FALSE(prompts->records().empty());
    const QString shown = prompts->records().back().text;
    EXPECT_EQ(prompts->records().back().kind, u"error"_qs);
    EXPECT_TRUE(shown.startsWith(u"Kayıt silinemedi, hiçbir şey silinmedi."_qs)) << shown.toStdString();
    EXPECT_TRUE(shown.contains(u"F1.db"_qs)) << shown.toStdString();
    EXPECT_LE(shown.count(u'\n'), 1) << shown.toStdString();
    EXPECT_EQ(count(u"SELECT count(*) FROM avans"_qs), 1);
    EXPECT_EQ(count(u"SELECT count(*) FROM perscari WHERE avansid = ?"_qs, {a}), 1);
}

// In each payment window the clerk types 1000 into the amount box, selects it all with Ctrl+A and
// pastes "2500,00" by the box's right-click menu: the menu leaves the box as it was (not
// formatted as left, the selection kept), the paste replaces the selection, and "Sakla" asks
// about and stores 2.500,00, never the two joined (10.002.500,00).
TEST_F(PaymentWindows, AFigurePastedByTheMenuOverTheSelectedAmountReplacesIt)
{
    installPasteRule(*qApp);
    const struct {
        const char* window;
        QString hook;
    } windows[] = {{"avansF", shell::hook::Advances}, {"bireyselF", shell::hook::PrivatePensionPayments}, {"izinucretF", shell::hook::LeavePayments}};
    for (const auto& c : windows) {
        SCOPED_TRACE(c.window);
        PaymentWindow* w = nullptr;
        AmountEdit* amount = nullptr;
        openForP1(c.hook, c.window, w, amount);
        if (HasFatalFailure())
            return;
        if (auto* days = child<QLineEdit>(w, "izingunEdit")) {
            days->setFocus();
            QTest::keyClicks(days, u"17"_qs);
        }
        QTest::mouseClick(amount, Qt::LeftButton);
        QTest::keyClick(amount, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(amount, Qt::Key_Backspace);
        QTest::keyClicks(amount, u"1000"_qs);
        ASSERT_EQ(amount->text(), u"1.000"_qs);
        QTest::keyClick(amount, Qt::Key_A, Qt::ControlModifier);
        prompts->clear();
        ASSERT_TRUE(test::openAndCloseMenu());
        EXPECT_EQ(amount->text(), u"1.000"_qs);
        EXPECT_EQ(amount->selectedText(), u"1.000"_qs);
        ASSERT_TRUE(test::pasteByMenu(u"2500,00"_qs));
        EXPECT_EQ(moneyOf(amount->text()), 2500) << amount->text().toStdString();
        EXPECT_TRUE(prompts->texts().isEmpty()) << prompts->texts().join(u' ').toStdString();
        prompts->clear();
        prompts->queueAnswer(Answer::Yes);
        QTest::mouseClick(child<QPushButton>(w, "SaklaBut") ? child<QPushButton>(w, "SaklaBut") : child<QPushButton>(w, "JvXPButton4"),
                          Qt::LeftButton);
        ASSERT_FALSE(prompts->texts().isEmpty());
        EXPECT_TRUE(prompts->texts().first().contains(u"2.500,00"_qs)) << prompts->texts().join(u' ').toStdString();
        w->hide();
    }
    EXPECT_EQ(count(u"SELECT count(*) FROM avans WHERE verilen_avans = 2500"_qs), 1);
    EXPECT_EQ(count(u"SELECT count(*) FROM biremek WHERE personel_kodu = 'P1' AND (bireysel_odeme_tutari = 2500 OR sahis_sig_odeme_tutari = 2500)"_qs), 1);
    EXPECT_EQ(count(u"SELECT count(*) FROM izinucreti WHERE personel_kodu = 'P1' AND ucretli_izin_tutari = 2500"_qs), 1);
}

// In each payment window the amount box shows a figure (typed, or the leave pay's proposal); the
// clerk selects it all with Ctrl+A and types another: the box and the question of "Sakla" hold
// the figure typed, never the two joined ("25.003.000,00 avans ödeme kaydı yapılacaktır").
TEST_F(PaymentWindows, AFigureTypedOverTheSelectedAmountReplacesIt)
{
    const struct {
        const char* window;
        QString hook;
        const char* shown; // what the box shows before Ctrl+A (the proposal of 5.100,00 plainly while typed in)
    } windows[] = {{"avansF", shell::hook::Advances, "2.500"},
                   {"bireyselF", shell::hook::PrivatePensionPayments, "2.500"},
                   {"izinucretF", shell::hook::LeavePayments, "5100"}};
    for (const auto& c : windows) {
        SCOPED_TRACE(c.window);
        PaymentWindow* w = nullptr;
        AmountEdit* amount = nullptr;
        openForP1(c.hook, c.window, w, amount);
        if (HasFatalFailure())
            return;
        if (auto* days = child<QLineEdit>(w, "izingunEdit")) {
            // 17 days of a 9.000,00 wage: the window proposes 5.100,00 when the days box is left.
            days->setFocus();
            QTest::keyClicks(days, u"17"_qs);
            QTest::mouseClick(amount, Qt::LeftButton);
            QApplication::processEvents();
        } else {
            amount->setFocus();
            QTest::keyClicks(amount, u"2500"_qs);
        }
        ASSERT_EQ(amount->text(), QString::fromUtf8(c.shown));
        QTest::keyClick(amount, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(amount, u"3000"_qs);
        EXPECT_EQ(amount->text(), u"3.000"_qs);
        prompts->clear();
        prompts->queueAnswer(Answer::Yes);
        QTest::mouseClick(child<QPushButton>(w, "SaklaBut") ? child<QPushButton>(w, "SaklaBut") : child<QPushButton>(w, "JvXPButton4"),
                          Qt::LeftButton);
        ASSERT_FALSE(prompts->texts().isEmpty());
        EXPECT_TRUE(prompts->texts().first().contains(u"3.000,00"_qs)) << prompts->texts().join(u' ').toStdString();
        w->hide();
    }
    EXPECT_EQ(count(u"SELECT count(*) FROM avans WHERE verilen_avans = 3000"_qs), 1);
    EXPECT_EQ(count(u"SELECT count(*) FROM biremek WHERE personel_kodu = 'P1'"_qs), 1);
    EXPECT_EQ(count(u"SELECT count(*) FROM izinucreti WHERE personel_kodu = 'P1'"_qs), 1);
}
