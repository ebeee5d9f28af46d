/*
 * Drives the report tab and the extra-information window on a card backed by a database, by
 * clicking their buttons as a user would. Choosing an item and pressing print leads to one of
 * three outcomes: a report is previewed, the extra window opens and previews after its own button,
 * or the work is handed to shell hooks. The fixture replaces both previews so that each report is
 * prepared and kept in one list in print order. Hooks, the return flag reader and the connections
 * are shared by the whole process, so what a test sets there has to be taken back.
 */
#include "personnel/card_fixture.h"

#include "documents/RaporS.h"
#include "documents/TekbilgiF.h"
#include "documents/document_printing.h"
#include "documents/ending_store.h"
#include "documents/severance_settings.h"
#include "common/connections.h"
#include "leave/leave_schema.h"
#include "documents/extra_info.h"
#include "common/rounding.h"
#include "payroll/bordro_schema.h"
#include "rates/payroll_params.h"
#include "shell/company_registry.h"
#include "shell/hooks.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>

using namespace velmora;
using namespace velmora::documents;

namespace {

// Returns the text of the first item with that name on the page. A missing page or memo gives a
// marker text instead of an empty string, so a test expecting a blank memo cannot pass because the
// memo is absent.
QString printedMemo(const reporting::RenderedDocument& d, const QString& memo, int page = 0)
{
    if (page >= int(d.pages.size()))
        return QStringLiteral("<no page>");
    for (const auto& band : d.pages[std::size_t(page)].bands)
        for (const auto& item : band.items)
            if (item.name == memo)
                return item.text;
    return QStringLiteral("<no memo>");
}

// Holds one company, one workplace, one person assigned to that workplace, and two payroll months.
// The extra window belongs to the fixture and is lent to the tab as a plain pointer.
struct DocsCard : test::Card {
    std::unique_ptr<TekbilgiF> extra;
    RaporS* tab = nullptr;
    std::vector<reporting::RenderedDocument> printed;
    int pid = 0;

    void SetUp() override
    {
        // The tables are registered before the base set-up because the inserts that follow it need
        // the company and payroll tables.
        shell::registerCompanyTables();
        payroll::registerBordroTable();
        test::Card::SetUp();
        exec(db, QStringLiteral("INSERT INTO firmalar (kodu, firmaadi, adres, ilce, il, vergino, sskM, sskISKOLU, "
                                "sskUNITEY, sskUNITEE, sskISYERISIRA, sskILKODU, sskILCE, sskKONTROL, sskARACI, "
                                "sorumlu3) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
             {"F1", "Deneme A.Ş.", "Atatürk Cad. 5", "Kadıköy", "İstanbul", "1234567890", "4", "1234", "01", "02",
              "1234567", "034", "05", "67", "000", "gizli"});
        // The workplace number is made of letters and the company number of digits, so a printed
        // box shows its source at once: EEEEEEE against 1234567.
        exec(db, QStringLiteral("INSERT INTO isyeri (anaisyeri, altisyeri1, altisyeri2, altisyeri3, aciklama) "
                                "VALUES (?,?,?,?,?)"),
             {"Şube", "ABBBBCCDDEEEEEEEFFFGGHH", "Şube Sok. 9", "Ümraniye", "III"});
        PersonRow p = person(QStringLiteral("Ali"), QStringLiteral("Kaya"));
        p.set("isyeri", "Şube");
        p.set("tckimlik", "10000000146");
        p.set("cinsiyeti", "E");
        p.set("medeni_hali", "Evli");
        p.set("adres_genel", "Gül Sok. 3");
        p.set("adres_ilce", "Üsküdar");
        p.set("adres_il", "İstanbul");
        pid = stored(p);
        // The payroll rows are keyed by the person's code, while storing the person returned the
        // pid, so the code is read back first.
        const QString pkod = scalar(db, QStringLiteral("SELECT pkod FROM pers WHERE pid = ?"), {pid}).toString();
        // The forms look back from the current month.
        const QString now = QDate::currentDate().toString(QStringLiteral("yyyyMM"));
        // One row falls in the current month and one in December 2023. The year column is cut from
        // the first four characters of the period, 202312 giving 2023.
        for (const auto& [ay, gun, matrah] : {std::tuple{now, 30, 1234.56}, std::tuple{QStringLiteral("202312"), 20, 800.0}})
            exec(db, QStringLiteral("INSERT INTO bordro (personel_kodu, bordro_ay, bordroyil, ssk_gun, ssk_matrahi, "
                                    "net_ucret) VALUES (?,?,?,?,?,?)"),
                 {pkod, ay, ay.left(4).toInt(), gun, matrah, matrah * 0.8});
        // The data is in place before the card loads it, and the card already shows the person
        // when the tab is created.
        card->prepare();
        card->showPerson(pid);
        extra = std::make_unique<TekbilgiF>();
        // The report arrives as a reference for the length of the call, so it is prepared at once
        // and the result is kept.
        extra->preview = [this](const reporting::Report& r) { printed.push_back(r.prepare()); };
        tab = new RaporS(card.get(), db, card->reportsPage());
        tab->extraInfoWindow = [this] { return extra.get(); };
        tab->preview = [this](const reporting::Report& r) { printed.push_back(r.prepare()); };
    }
    void TearDown() override
    {
        // The extra window goes before the base tears the card down. Clearing the hooks and the
        // reader keeps handlers that captured a test's local variables from being called in the
        // next test.
        extra.reset();
        shell::Hooks::clear();
        setReturnFlagReader({});
        test::Card::TearDown();
    }
    // Finds a control of the tab by its object name. A fatal assertion cannot be used in a
    // function that returns a value, so a wrong name records a failure and hands back null.
    template <class W> W* tabChild(const char* name)
    {
        W* w = tab->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Goes through the real print button, so the tab's own choice between printing, opening the
    // window and handing over is part of what is tested.
    void print(int item)
    {
        tab->setItem(item);
        tabChild<QPushButton>("yazBut")->click();
    }
};

// "Hesaplanmış Bordrolarına Bak" of the report tab does what the one on "Diğer Ayar/Ücret" does:
// the payroll history of the card's person, and it rests while that service is not there.
TEST_F(DocsCard, PayrollHistoryButtonOfTheReportTabIsTheCardsOwn)
{
    auto* here = tabChild<QPushButton>("raporBordrolarBtn");
    auto* other = card->findChild<QPushButton*>(QStringLiteral("bordrolarBtn"));
    ASSERT_TRUE(here && other);
    EXPECT_EQ(here->text(), other->text());
    // The button's state is worked out when the card is prepared, so a change to the hooks shows
    // only after another prepare. The same step is repeated once the handler is added.
    shell::Hooks::clear();
    card->prepare();
    EXPECT_FALSE(here->isEnabled());
    QStringList asked;
    shell::Hooks::add(shell::hook::CardPayrollHistory, shell::Hooks::Handler([&asked](const QString& code) { asked << code; }));
    card->prepare();
    card->showPerson(pid);
    ASSERT_TRUE(here->isEnabled());
    // The card's own button is clicked first, so the first entry is the reference that the tab's
    // button has to match.
    other->click();
    here->click();
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[1], asked[0]);
    EXPECT_EQ(asked[1], card->row().pkod());
}

TEST_F(DocsCard, TabControlsAndTheStandardDate)
{
    EXPECT_EQ(card->reportsPage()->objectName(), QStringLiteral("RaporS"));
    EXPECT_EQ(tab->findChildren<QRadioButton*>().size(), 36);
    EXPECT_TRUE(tabChild<QRadioButton>("yazayarItem6")->isEnabled());
    EXPECT_TRUE(tabChild<QCheckBox>("CheckBox6")->isChecked());
    EXPECT_FALSE(tabChild<QCheckBox>("CheckBox7")->isChecked());
    // Saves a picture of the tab when the environment variable names a folder. The tab is brought
    // to the front first because the card is grabbed as it is shown.
    if (const QString out = qEnvironmentVariable("VELMORA_DOCUMENT_PDFS"); !out.isEmpty()) {
        auto* tabs = card->findChild<QTabWidget*>(QStringLiteral("detaySekmeleri"));
        tabs->setCurrentWidget(card->reportsPage());
        card->grab().save(QDir(out).filePath(QStringLiteral("RaporS.png")));
    }
    // A date far from today, so that the printed text tells the picker's date from the current
    // one.
    tabChild<QDateEdit>("DateTimePicker1")->setDate(QDate(2024, 2, 5));
    print(14);
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printedMemo(printed[0], "Memo1"), QStringLiteral("05.02.2024"));
    EXPECT_TRUE(printed[0].warnings.isEmpty()) << printed[0].warnings.join(u'|').toStdString();
    // Without the document date the memo shows the current day: the date expression of the plan
    // has been evaluated by the time the page is prepared.
    tabChild<QCheckBox>("CheckBox6")->setChecked(false);
    print(14);
    EXPECT_EQ(printedMemo(printed[1], "Memo1"), QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    // The no-date box blanks the memo. The page is still printed, as the company number below
    // shows.
    tabChild<QCheckBox>("CheckBox7")->setChecked(true);
    print(14);
    EXPECT_EQ(printedMemo(printed[2], "Memo1"), QString());
    // The person does belong to a workplace, but printing by workplace was not switched on, so the
    // company's number appears.
    EXPECT_EQ(printedMemo(printed[2], "Memo18"), QStringLiteral("4-1234-01-02-1234567-034-05-67-000"));
    // A person's own text is never read as an expression.
    EXPECT_TRUE(printed[2].pageTexts(0).join(u'|').contains(QStringLiteral("Kadıköy / İstanbul")));
}

TEST_F(DocsCard, EntryDeclarationStartsFromTheStoredTemplate)
{
    // With the box ticked, the boxes come from the person's workplace: the fifth piece of the
    // number and, from the second field, the ninth.
    tabChild<QCheckBox>("isyeriCheck")->setChecked(true);
    print(0);
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printedMemo(printed[0], "Memo131"), QStringLiteral("III"));
    EXPECT_EQ(printedMemo(printed[0], "Memo123"), QStringLiteral("EEEEEEE"));
    EXPECT_TRUE(printedMemo(printed[0], "Memo158").contains(QStringLiteral("Şube Sok. 9 Ümraniye")));
    // Renaming the record leaves the person's workplace name without a match. The card is not
    // reloaded, so the second print shows that the workplace is looked up again, and that no box
    // keeps a value of the first print, such as III in Memo131.
    exec(db, QStringLiteral("UPDATE isyeri SET anaisyeri = 'Başka'"));
    print(0);
    ASSERT_EQ(printed.size(), 2u);
    EXPECT_EQ(printedMemo(printed[1], "Memo123"), QStringLiteral("1234567"));
    EXPECT_EQ(printedMemo(printed[1], "Memo131"), QStringLiteral("000"));
    EXPECT_TRUE(printedMemo(printed[1], "Memo158").contains(QStringLiteral("Atatürk Cad. 5")));
}

TEST_F(DocsCard, ViziteThroughTheExtraInformationWindow)
{
    // This item needs more input, so pressing print opens the window and produces no report yet.
    print(1);
    EXPECT_TRUE(printed.empty());
    ASSERT_TRUE(extra->isVisible());
    EXPECT_EQ(extra->kind(), ExtraKind::Vizite);
    QTableWidget* grid = extra->grid();
    EXPECT_EQ(grid->rowCount(), 26);
    EXPECT_FALSE(grid->item(4, 2)->flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(grid->item(5, 2)->flags() & Qt::ItemIsEditable);
    // A period of the payroll gets its words.
    int row = -1;
    // The payroll periods stand in rows 14 to 25. The current month depends on the day the test
    // runs, so its row is searched for by its period text.
    for (int r = 14; r <= 25; ++r)
        if (grid->item(r, 1)->text() == QDate::currentDate().toString(QStringLiteral("yyyyMM")))
            row = r;
    ASSERT_GT(row, 0);
    // The stored base is 1234.56. Its words cover the whole lira, 1234, and leave out the
    // fraction.
    EXPECT_EQ(grid->item(row, 4)->text(), QStringLiteral("BinİkiYüzOtuzDörtTL"));
    if (const QString out = qEnvironmentVariable("VELMORA_DOCUMENT_PDFS"); !out.isEmpty())
        extra->grab().save(QDir(out).filePath(QStringLiteral("TekbilgiF.png")));
    // Overwrites the first period by hand. On printing, 202403 is taken apart into the year 2024
    // and the month name Mart, and the days typed beside it go to their own memo.
    grid->item(14, 1)->setText(QStringLiteral("202403"));
    grid->item(14, 2)->setText(QStringLiteral("30"));
    // This button prints and closes the window, in contrast to the refused period in the next
    // test, which leaves it open.
    extra->findChild<QPushButton*>(QStringLiteral("saglikB"))->click();
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_FALSE(extra->isVisible());
    EXPECT_EQ(printedMemo(printed[0], "Memo88"), QStringLiteral("2024"));
    EXPECT_EQ(printedMemo(printed[0], "Memo89"), QStringLiteral("Mart"));
    EXPECT_EQ(printedMemo(printed[0], "Memo90"), QStringLiteral("30"));
    EXPECT_TRUE(printed[0].warnings.isEmpty()) << printed[0].warnings.join(u'|').toStdString();
}

TEST_F(DocsCard, BadPeriodKeepsTheWindowOpenAndPrintsNothing)
{
    print(4);
    ASSERT_TRUE(extra->isVisible());
    // The period has the right length but contains a letter. The message counts rows as the grid
    // index does, so index 12 is reported as row 12.
    extra->grid()->item(12, 1)->setText(QStringLiteral("20x402"));
    extra->findChild<QPushButton*>(QStringLiteral("saglikB"))->click();
    EXPECT_TRUE(printed.empty());
    EXPECT_TRUE(extra->isVisible());
    EXPECT_TRUE(prompts->lastText().contains(QStringLiteral("12. satır"))) << prompts->lastText().toStdString();
    extra->findChild<QPushButton*>(QStringLiteral("kapatB"))->click();
    EXPECT_FALSE(extra->isVisible());
}

TEST(DocsExtraWindow, HazirlaWithoutKindDoesNothing)
{
    // Created without the card fixture and given no kind, so pressing the button has nothing to
    // prepare and the preview must not be called.
    TekbilgiF w;
    int previews = 0;
    w.preview = [&previews](const reporting::Report&) { ++previews; };
    w.saglikBClick();
    EXPECT_EQ(previews, 0);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Velmora - Ek Bilgi Girişleri"));
}

TEST_F(DocsCard, Form2ValuesComeBackAndAllPersonnelPrintOnePageEach)
{
    // Values typed for this form are kept in a settings file. It is removed first so that an
    // earlier run cannot fill the boxes this test is about to check.
    QFile::remove(extraInfoIniPath());
    print(33);
    ASSERT_TRUE(extra->isVisible());
    EXPECT_EQ(extra->grid()->item(1, 2)->text(), QStringLiteral("Deneme A.Ş."));
    extra->grid()->item(15, 2)->setText(QStringLiteral("0216 111 22 33"));
    extra->grid()->item(22, 2)->setText(QStringLiteral("Hasan Er"));
    extra->findChild<QPushButton*>(QStringLiteral("saglikB"))->click();
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printedMemo(printed[0], "Memo75"), QStringLiteral("0216 111 22 33"));
    EXPECT_EQ(printedMemo(printed[0], "Memo89"), QStringLiteral("Hasan Er"));
    EXPECT_TRUE(QFile::exists(extraInfoIniPath()));

    // A second person is stored and the card prepared again, so that the list behind the
    // all-personnel print holds two people.
    stored(person(QStringLiteral("Veli"), QStringLiteral("Can")));
    card->prepare();
    tabChild<QPushButton>("JvXPButton41")->click();
    ASSERT_TRUE(extra->isVisible());
    EXPECT_EQ(extra->kind(), ExtraKind::Form2All);
    // The form for all personnel starts with the value typed for the single form, so the two kinds
    // share what is remembered.
    EXPECT_EQ(extra->grid()->item(22, 2)->text(), QStringLiteral("Hasan Er"));
    extra->findChild<QPushButton*>(QStringLiteral("saglikB"))->click();
    ASSERT_EQ(printed.size(), 2u);
    // One report with a page per listed person, rather than one report for each: two people give a
    // second entry of two pages.
    EXPECT_EQ(int(printed[1].pages.size()), card->listedPids().size());
    EXPECT_EQ(card->listedPids().size(), 2);
}

TEST_F(DocsCard, HandOverHonoursTheReturnFlag)
{
    QStringList calls;
    // Each handler logs its hook name and argument as name=argument. The name is captured by copy
    // because the loop variable is gone when the handler runs, while the log is shared by
    // reference.
    for (const QString& id : {shell::hook::SgkPersonHeader, shell::hook::SgkEntryExitPage,
                              shell::hook::SgkServiceRecordPage, shell::hook::SgkWorkplaceEntryExitPage,
                              shell::hook::SearchWorkRecord})
        shell::Hooks::add(id, [&calls, id](const QString& arg) { calls << id + QLatin1Char('=') + arg; });
    // Without a return flag two calls follow: first the person's header text, then the page, which
    // gets an empty argument. The header ends right after the exit date label because this person
    // has no exit date.
    print(23);
    ASSERT_EQ(calls.size(), 2);
    EXPECT_TRUE(calls[0].endsWith(QStringLiteral("TC: 10000000146 Giriş Tarihi:02.05.2023 Çıkış Tarihi:"))) << calls[0].toStdString();
    EXPECT_TRUE(calls[0].contains(QStringLiteral("=Adres:Gül Sok. 3 Üsküdar İstanbul\nAdı: Ali Kaya")));
    EXPECT_EQ(calls[1], shell::hook::SgkServiceRecordPage + QLatin1Char('='));

    calls.clear();
    // With the flag set to Evet the header is still sent but the page is held back. Three
    // hand-overs therefore leave three calls in the log, each of them a header.
    setReturnFlagReader([] { return QStringLiteral("Evet"); });
    print(23);
    tab->handOver(HandoverEntry::EntryExitButton);
    tab->handOver(HandoverEntry::WorkplaceEntryExitButton);
    EXPECT_EQ(calls.filter(shell::hook::SgkPersonHeader + QLatin1Char('=')).size(), 3);
    EXPECT_EQ(calls.size(), 3);
    // The entry and exit item of the list opens its page even under the flag, unlike the button
    // for the same page a few lines above.
    print(18);
    EXPECT_EQ(calls.last(), shell::hook::SgkEntryExitPage + QLatin1Char('='));

    // An empty reader takes the flag away again. The workplace page then opens and receives the
    // person's workplace name as its argument.
    setReturnFlagReader({});
    calls.clear();
    tab->handOver(HandoverEntry::WorkplaceEntryExitButton);
    EXPECT_EQ(calls.last(), shell::hook::SgkWorkplaceEntryExitPage + QStringLiteral("=Şube"));

    calls.clear();
    tabChild<QPushButton>("baskafirmalarBut")->click();
    EXPECT_EQ(calls, QStringList{shell::hook::SearchWorkRecord + QStringLiteral("=10000000146")});
    calls.clear();
    // The number is typed into the card and not saved. The search goes by the card's current row,
    // so the short number already stops it. The limit lies between five characters, refused, and
    // six, accepted.
    type("tckimlik", QStringLiteral("12345"));
    ASSERT_EQ(card->row().text(QStringLiteral("tckimlik")), QStringLiteral("12345"));
    tabChild<QPushButton>("baskafirmalarBut")->click();
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_FALSE(workRecordSearchable(QStringLiteral("12345")));
    EXPECT_TRUE(workRecordSearchable(QStringLiteral("123456")));
}

// Every card template renders with the card's three data sources and reads only their fields.
TEST_F(DocsCard, EveryTemplateRenders)
{
    // Uses the context the tab builds for its own prints, so the templates are tried with real
    // person, company and workplace data.
    const DocumentContext ctx = tab->context();
    const QString out = qEnvironmentVariable("VELMORA_DOCUMENT_PDFS");
    for (const char* name : {"frReport77", "frReport2", "frReport1", "frReport14", "frReport15", "Form2", "Form2_tum",
                             "frReport8", "frReport10", "frReport12", "frReport13", "frReport18", "frReport20",
                             "frReport22", "frReport23", "frReport24", "frReport25", "frReport26", "frReport27",
                             "frReport28", "frReport29", "frReport5", "CalismaBelgesiReport"}) {
        // The template is loaded on its own first because this call gives a reason on failure,
        // which the message can show before the document is opened with data.
        QString why;
        ASSERT_NE(reporting::Report::fromFile(reporting::templatePath(kCardWindow, QString::fromLatin1(name)), &why),
                  nullptr) << name << ": " << why.toStdString();
        const auto report = openDocument(QString::fromLatin1(name), {}, ctx);
        ASSERT_NE(report, nullptr) << name;
        const reporting::RenderedDocument d = report->prepare();
        EXPECT_EQ(d.pages.size(), 1u) << name;
        EXPECT_TRUE(d.warnings.isEmpty()) << name << ": " << d.warnings.join(u'|').toStdString();
        if (!out.isEmpty())
            report->exportPdf(QDir(out).filePath(QString::fromLatin1(name) + QStringLiteral(".pdf")));
    }
}

// The contract headings are printed with the dotted capital İ of Turkish.
TEST_F(DocsCard, ContractHeadingsPrintTheirTurkishCapitals)
{
    const DocumentContext ctx = tab->context();
    const struct { const char* name; const char* heading; } contracts[] = {
        {"frReport8", "BELİRSİZ SÜRELİ İŞ SÖZLEŞMESİ"}, {"frReport10", "BELİRLİ SÜRELİ İŞ SÖZLEŞMESİ"}};
    for (const auto& c : contracts) {
        const auto report = openDocument(QString::fromLatin1(c.name), {}, ctx);
        ASSERT_NE(report, nullptr) << c.name;
        const QStringList texts = report->prepare().pageTexts(0);
        // On a string list this looks for an entry equal to the heading, so the heading has to be
        // one item's entire text. The next check joins the entries and searches inside them for
        // the dotless spelling.
        EXPECT_TRUE(texts.contains(QString::fromUtf8(c.heading))) << c.name << ": " << texts.join(u'|').left(300).toStdString();
        EXPECT_FALSE(texts.join(u'|').contains(QStringLiteral("BELIR"))) << c.name;
    }
}

TEST_F(DocsCard, SeveranceFromTheTabStoresOnTheCardWithoutAnEdit)
{
    // The dates span two years and 11 days if the last day is counted. At a monthly wage of 30,000
    // that is 60,000 plus 30,000 × 11 / 365 = 904.11, together 60,904.11, or 6090411 in kuruş.
    exec(db, QStringLiteral("UPDATE pers SET giris_tarihi = ?, cikis_tarihi = ?, aldigi_ucret_brut = ? WHERE pid = ?"),
         {QStringLiteral("2021-03-10"), QStringLiteral("2023-03-20"), 30000.0, pid});
    // The update went straight to the database, so the card has to load the person again before
    // the tab can use the new dates and wage.
    card->showPerson(pid);
    // Replaces the rates lookup and ignores the month asked for, so the result does not depend on
    // which months have rates.
    tab->ratesSource = [](const WorkingPeriod&) -> rates::MonthParams {
        auto p = PayrollParams::statutory(WorkingPeriod(2024, 1));
        p->ssktavan = 1e9; // a ceiling not below the wage, for a month outside the shipped rates
        return *p;
    };
    // The question is asked while the print button is still being handled, so the answer must be
    // queued before the click.
    prompts->queueAnswer(Answer::Yes);
    print(6);
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(toKurus(card->row().number(QStringLiteral("odenen_kidem_tazminati"))), 6090411);
    EXPECT_FALSE(card->isEditing()) << "the stored amounts are no pending edit";
    // The database is read as well as the card's row, since a value set on the card alone would
    // satisfy the first check. Comparing whole kuruş avoids trouble with floating-point fractions.
    EXPECT_EQ(toKurus(scalar(db, QStringLiteral("SELECT odenen_kidem_tazminati FROM pers WHERE pid = ?"), {pid}).toDouble()), 6090411);
}

// The real tab: the amount is shown with the question before anything is printed or stored; No
// prints the form and stores nothing; Cancel prints nothing and stores nothing.
TEST_F(DocsCard, SeveranceShowsTheAmountFirstAndCancelPrintsNothing)
{
    exec(db, QStringLiteral("UPDATE pers SET giris_tarihi = ?, cikis_tarihi = ?, aldigi_ucret_brut = ? WHERE pid = ?"),
         {QStringLiteral("2021-03-10"), QStringLiteral("2023-03-20"), 30000.0, pid});
    card->showPerson(pid);
    tab->ratesSource = [](const WorkingPeriod&) -> rates::MonthParams {
        auto p = PayrollParams::statutory(WorkingPeriod(2024, 1));
        p->ssktavan = 1e9;
        return *p;
    };
    prompts->queueAnswer(Answer::Cancel);
    print(6);
    EXPECT_TRUE(printed.empty()) << "cancelled: nothing printed";
    ASSERT_FALSE(prompts->records().empty());
    EXPECT_TRUE(prompts->lastText().startsWith(QStringLiteral("Kıdem Tazminatı : 60.904,11 TL"))) << prompts->lastText().toStdString();
    // Amount and question belong to one prompt: the text begins with the figure and ends with the
    // question, so the user sees the result before answering.
    EXPECT_TRUE(prompts->lastText().endsWith(documents::kSeveranceStoreQuestion));
    prompts->queueAnswer(Answer::No);
    print(6);
    EXPECT_EQ(printed.size(), 1u) << "No prints the form";
    // The column is still NULL after both rounds, so neither Cancel nor No has written even a
    // zero.
    EXPECT_TRUE(scalar(db, QStringLiteral("SELECT odenen_kidem_tazminati FROM pers WHERE pid = ?"), {pid}).isNull());
}

// A severance setting that is no figure of its box ("1e3" read loosely is 13, "12,3a" 12,30) is
// refused with the message naming the box before anything is computed, printed or stored, and
// the box keeps what was typed (shown as used); a figure it takes goes into the computation.
TEST_F(DocsCard, SeveranceSettingsThatAreNoFigureAreRefusedBeforeTheComputation)
{
    exec(db, QStringLiteral("UPDATE pers SET giris_tarihi = ?, cikis_tarihi = ?, aldigi_ucret_brut = ? WHERE pid = ?"),
         {QStringLiteral("2021-03-10"), QStringLiteral("2023-03-20"), 30000.0, pid});
    card->showPerson(pid);
    tab->ratesSource = [](const WorkingPeriod&) -> rates::MonthParams {
        auto p = PayrollParams::statutory(WorkingPeriod(2024, 1));
        p->ssktavan = 1e9;
        return *p;
    };
    // Each box is paired with the caption that the refusal has to quote, which ties the message to
    // the control that caused it.
    const std::pair<const char*, const char*> boxes[] = {{"IkramiyeTutarEdit", "İkramiye Tutar"}, {"YemekBedeliEdit", "Yemek Bedeli"},
                                                         {"EksikGunleriEdit", "Eksik Günleri"}, {"IkramiyeAdetiEdit", "İkramiye Adeti"},
                                                         {"YemekGunEdit", "Yemek Bedeli Gün"}, {"DigerIlaveEdit", "Diğer İlave"},
                                                         {"DigerIlaveGunEdit", "Diğer İlave Gün"}};
    for (const auto& [name, caption] : boxes) {
        auto* box = tabChild<QLineEdit>(name);
        const QString before = box->text();
        // In the amounts shown by the prompts the dot groups thousands and the comma starts the
        // decimals, as in 60.904,11. That leaves 35000.50 and 1.2.3 as no figures, and negative
        // numbers are refused as well.
        for (const char* bad : {"1e3", "12,3a", "35000.50", "--5", "-5", "1.2.3"}) {
            box->setText(QString::fromUtf8(bad));
            // Entered and left again: the text stays as typed.
            QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason), out(QEvent::FocusOut, Qt::TabFocusReason);
            // The focus events are sent straight to the box, so the test does not depend on the
            // window being active.
            QCoreApplication::sendEvent(box, &in);
            QCoreApplication::sendEvent(box, &out);
            EXPECT_EQ(box->text(), QString::fromUtf8(bad)) << name;
            // Cleared on each round so that the first prompt and the printed list belong to this
            // input alone.
            prompts->clear();
            printed.clear();
            print(6);
            EXPECT_TRUE(printed.empty()) << name << " " << bad;
            ASSERT_FALSE(prompts->records().empty()) << name << " " << bad;
            EXPECT_TRUE(prompts->texts().first().startsWith(u'"' + QString::fromUtf8(caption) + QStringLiteral("\" alanına girilen \"")
                                                             + QString::fromUtf8(bad) + u'"'))
                << prompts->texts().join(u'\n').toStdString();
            EXPECT_FALSE(prompts->texts().join(u'\n').contains(QStringLiteral("Kıdem Tazminatı :"))) << name << " " << bad;
            EXPECT_TRUE(scalar(db, QStringLiteral("SELECT odenen_kidem_tazminati FROM pers WHERE pid = ?"), {pid}).isNull());
        }
        // Puts the old text back, otherwise this box would still be refused while the next one is
        // being tested.
        box->setText(before);
    }
    // Missing days typed as a figure are used as shown: fewer days of service, a smaller amount.
    tabChild<QLineEdit>("EksikGunleriEdit")->setText(QStringLiteral("13"));
    prompts->clear();
    prompts->queueAnswer(Answer::No);
    print(6);
    ASSERT_FALSE(prompts->records().empty());
    EXPECT_TRUE(prompts->lastText().startsWith(QStringLiteral("Kıdem Tazminatı :"))) << prompts->lastText().toStdString();
    EXPECT_FALSE(prompts->lastText().startsWith(QStringLiteral("Kıdem Tazminatı : 60.904,11 TL"))) << prompts->lastText().toStdString();
}

// The two missing-day finders read the person the card shows now and the open leave file: moving
// from a person with seven unpaid days to one with none gives 0, and the leave finder works.
TEST_F(DocsCard, MissingDayFindersReadTheCardsPersonAndTheOpenLeaveFile)
{
    const QString ali = scalar(db, QStringLiteral("SELECT pkod FROM pers WHERE pid = ?"), {pid}).toString();
    // Seven unpaid days are put into the December 2023 row, so the payroll finder has to look
    // beyond the current month.
    exec(db, QStringLiteral("UPDATE bordro SET ucretsizizin = 7 WHERE personel_kodu = ? AND bordro_ay = '202312'"), {ali});
    const int other = stored(person(QStringLiteral("Veli"), QStringLiteral("Boş")));
    leave::registerLeaveTables();
    // The leave tables are registered before the file is opened, and the insert below relies on
    // them. The file lies in the fixture's own folder.
    connections().open(Conn::Leave, dir.filePath(QStringLiteral("PTakipF1.db")));
    exec(connections().db(Conn::Leave), QStringLiteral("INSERT INTO gunluk_izin_takip (pkod, izin_gun) VALUES (?, 5)"), {ali});
    auto* missing = tabChild<QLineEdit>("EksikGunleriEdit");
    auto* fromPayroll = tabChild<QPushButton>("PuantajdanEksikGunButton");
    auto* fromLeave = tabChild<QPushButton>("GunlukIzindenEksikGunButton");
    card->showPerson(pid);
    fromPayroll->click();
    EXPECT_EQ(missing->text(), QStringLiteral("7"));
    // The leave finder replaces the number in the box: the result is 5, not 7 + 5 = 12.
    fromLeave->click();
    EXPECT_EQ(missing->text(), QStringLiteral("5"));
    card->showPerson(other);
    fromPayroll->click();
    EXPECT_EQ(missing->text(), QStringLiteral("0"));
    // The box already shows 0 from the payroll finder. Setting it to 9 first proves that the leave
    // finder writes its own 0.
    missing->setText(QStringLiteral("9"));
    fromLeave->click();
    EXPECT_EQ(missing->text(), QStringLiteral("0"));
    for (const auto& r : prompts->records())
        EXPECT_NE(r.kind, QStringLiteral("error")) << r.text.toStdString();
    // The base fixture did not open this connection, so the test closes it itself before the
    // folder with its file is torn down.
    connections().close(Conn::Leave);
}

} // namespace
