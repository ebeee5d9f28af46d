/*
 * These GoogleTest cases drive the tax and social security rates window through its own controls
 * and compare the outcome with the database, the payroll options file and the recorded prompts.
 * Before each case the fixture removes the options file and fills the rates table, then the case
 * builds a Tgenelbilf on that database. Text goes in either by emitting the edit's signals
 * directly or by real key events, which need a shown, active window with the focus in the box. A
 * save is a click on JvXPButton1, after which results are read back through a new RatesStore, the
 * options file or a second window.
 */
#include "common/amount_text.h"
#include "common/checked_entry.h"
#include "common/ini_file.h"
#include "common/number_text.h"
#include "common/prompter.h"
#include "common/rounding.h"
#include "rates/Tgenelbilf.h"
#include "rates/month_params.h"
#include "rates/payroll_options.h"
#include "rates/rate_rules.h"
#include "rates_fixture.h"
#include "window_fit.h"
#include <QApplication>

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <cmath>
#include <QTableWidget>
#include <QTest>

using namespace velmora;
using namespace velmora::rates;

namespace {

class RatesWindow : public velmora::rates::test::RatesFile {
protected:
    // The base runs first because the table is filled through its db. Both steps happen before a
    // test body builds its window, so the window opens on first-start options and the five periods
    // that the row counts below rely on.
    void SetUp() override
    {
        RatesFile::SetUp();
        QFile::remove(payrollOptionsPath());
        fillNewRatesTable(db);
    }

    // EXPECT_NE reports a missing control by name but does not end the test, and the null pointer
    // is still returned. Callers dereference the result directly, so the name must match the
    // object name in the window exactly, and T must match its class.
    template <class T> T* child(Tgenelbilf& w, const char* name)
    {
        T* c = w.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }

    // Typing into an edit and leaving it.
    void type(Tgenelbilf& w, const char* name, const QString& text)
    {
        QLineEdit* e = child<QLineEdit>(w, name);
        e->setText(text);
        // QLineEdit emits textEdited for user typing and not for setText, so both signals are sent
        // by hand, in the order a user would cause them. No focus moves here, which lets a test
        // leave one box while another holds the focus.
        emit e->textEdited(text);
        emit e->editingFinished();
    }

    // Messages raised by the window are recorded here for the tests to read. Records pile up
    // within a test, so a test clears them before a step whose messages it counts. Answers to
    // questions are queued here as well.
    ScopedScriptedPrompter prompts;
};

// With no options file present, the option boxes must show their defaults: 3,00 for the BES rate,
// 0,00 for an amount, 0 for a count of hours. The period boxes show the row that starts on
// 01.01.2024, with amounts in the Turkish form, dot for thousands and comma for decimals.
TEST_F(RatesWindow, ShowsTheRowsAndTheFirstStartOptions)
{
    Tgenelbilf w(db);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Velmora - Vergi ve SGK Oranları"));
    EXPECT_EQ(child<QLabel>(w, "Label102")->text(), kTitleShared);
    EXPECT_EQ(child<QTableWidget>(w, "DBGrid1")->rowCount(), 5); // before login every period shows
    EXPECT_EQ(child<QLineEdit>(w, "BESOranEdit")->text(), QStringLiteral("3,00"));
    EXPECT_EQ(child<QLineEdit>(w, "SGKMuhtsararDVBeyanEdit")->text(), QStringLiteral("0,00"));
    EXPECT_EQ(child<QLineEdit>(w, "mesaisaatEdit")->text(), QStringLiteral("0"));
    EXPECT_TRUE(child<QCheckBox>(w, "CheckBox5")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(w, "CheckBox7")->isChecked());
    for (const char* off : {"CheckBox1", "CheckBox2", "CheckBox3", "CheckBox4", "CheckBox6", "icraBESharicCheck",
                            "CocukParaAlCheck"})
        EXPECT_FALSE(child<QCheckBox>(w, off)->isChecked()) << off;
    EXPECT_EQ(child<QLineEdit>(w, "JvDBDateEdit3")->text(), QStringLiteral("01.01.2024"));
    EXPECT_EQ(child<QLineEdit>(w, "asgariucret")->text(), QStringLiteral("20.002,50"));
    EXPECT_EQ(child<QLineEdit>(w, "asgariucretUst")->text(), QStringLiteral("20.002,50"));
    EXPECT_TRUE(child<QCheckBox>(w, "sendika_yap")->isChecked());
    EXPECT_FALSE(child<QCheckBox>(w, "asgarigecimind")->isChecked());

    // grab renders the window without showing it, so the size has to be set first for the picture
    // to be that of a 1280 by 760 window.
    w.resize(1280, 760);
    const QString png = dir.filePath(QStringLiteral("genelbilf.png"));
    EXPECT_TRUE(w.grab().save(png));
    // With the variable set, a picture of each of the four tabs is also written to that folder for
    // viewing. The result of these saves is not checked, so they do not affect the outcome of the
    // test.
    if (!qEnvironmentVariableIsEmpty("VELMORA_GRAB_DIR"))
        for (int tab = 0; tab < 4; ++tab) {
            w.findChild<QTabWidget*>(QStringLiteral("PageControl1"))->setCurrentIndex(tab);
            w.grab().save(qEnvironmentVariable("VELMORA_GRAB_DIR") + QStringLiteral("/genelbilf%1.png").arg(tab));
        }
}

TEST_F(RatesWindow, BracketEndSetsTheNextStartAndSaveStoresIt)
{
    Tgenelbilf w(db);
    type(w, "2oran", QStringLiteral("27"));
    // Neither 2oranbas nor sskisci is typed in this test; the window derives both. Ending the
    // first bracket at 111000 must start the second one kuruş higher, at 111.000,01, and entering
    // 6 in sskhastaisci must bring sskisci to 15.
    type(w, "1oranbit", QStringLiteral("111000"));
    EXPECT_EQ(child<QLineEdit>(w, "2oranbas")->text(), QStringLiteral("111.000,01"));
    type(w, "sskhastaisci", QStringLiteral("6"));
    EXPECT_EQ(child<QLineEdit>(w, "sskisci")->text(), QStringLiteral("15"));
    child<QPushButton>(w, "JvXPButton1")->click();
    EXPECT_FALSE(w.editor().isEditing());
    // The window opens on the first row of its list, so the front key is that of the period just
    // edited. Reading through a new store checks what was written and not what the window still
    // holds.
    const RatesRow stored = RatesStore(db).row(w.editor().rows().front().key);
    // Amounts are compared in kuruş, because 111000.01 has no exact binary form and a direct
    // comparison of doubles could fail on the last bits.
    EXPECT_EQ(toKurus(stored.value(QStringLiteral("2oranbas")).toDouble()), toKurus(111000.01));
    EXPECT_EQ(stored.value(QStringLiteral("sskisci")).toDouble(), 15.0);
}

// The points of the employer's pension-share reduction are edited and stored with the period.
TEST_F(RatesWindow, IncentivePointsAreEditedAndSaved)
{
    Tgenelbilf w(db);
    EXPECT_EQ(child<QLineEdit>(w, "tesvikpuan")->text(), QStringLiteral("5")); // 2024: five points
    EXPECT_EQ(child<QLineEdit>(w, "tesvikpuanimalat")->text(), QStringLiteral("5"));
    // Typing a figure puts the row into editing, and the click that follows saves it; no separate
    // edit button is pressed.
    type(w, "tesvikpuan", QStringLiteral("2"));
    child<QPushButton>(w, "JvXPButton1")->click();
    const RatesRow stored = RatesStore(db).row(w.editor().rows().front().key);
    EXPECT_EQ(stored.value(QStringLiteral("tesvikpuan")).toDouble(), 2.0);
}

TEST_F(RatesWindow, AnOverlappingNewPeriodIsRefused)
{
    Tgenelbilf w(db);
    child<QPushButton>(w, "JvXPButton4")->click();
    // The end is not typed: a year from 01.03.2025 reaches 01.03.2026. That span meets the first
    // half of 2025, in which it starts, the whole second half, and the first half of 2026, in
    // which it ends.
    type(w, "JvDBDateEdit3", QStringLiteral("01.03.2025"));
    // One message names the box and lists both 2025 halves and 2026's first, touched by a year
    // from March, with the advice once.
    ASSERT_EQ(prompts->records().size(), 1u);
    // The size check above has to be an ASSERT, since front() on an empty list is undefined.
    const QString said = prompts->records().front().text;
    EXPECT_TRUE(said.startsWith(QStringLiteral("\"Başlangıç Tarihi\"")));
    for (const char* period : {"01.01.2025 ve 30.06.2025", "01.07.2025 ve 31.12.2025", "01.01.2026 ve 30.06.2026"})
        EXPECT_EQ(said.count(QString::fromLatin1(period)), 1) << period;
    EXPECT_EQ(said.count(QStringLiteral("Giriş yaptığınız tarihler arasına giriş yapamazsınız!")), 1);
    // The refusal also drops the new period: editing is over and the table still has its five
    // rows, so the next attempt must press JvXPButton4 again.
    EXPECT_FALSE(w.editor().isEditing());
    EXPECT_EQ(RatesStore(db).periods().size(), 5);

    prompts->clear();
    child<QPushButton>(w, "JvXPButton4")->click();
    // This start is the day after the period ending 30.06.2026, so nothing overlaps. The proposed
    // end is the same day a year later, 01.07.2027, and it can be shortened before saving. No
    // message may appear in the whole sequence, and the sixth period must be stored.
    type(w, "JvDBDateEdit3", QStringLiteral("01.07.2026"));
    EXPECT_EQ(child<QLineEdit>(w, "JvDBDateEdit2")->text(), QStringLiteral("01.07.2027"));
    type(w, "JvDBDateEdit2", QStringLiteral("31.12.2026"));
    child<QPushButton>(w, "JvXPButton1")->click();
    EXPECT_TRUE(prompts->records().empty());
    EXPECT_EQ(RatesStore(db).periods().size(), 6);
}

TEST_F(RatesWindow, ProposedEndShowsWhenTheFocusMovedIntoItsBox)
{
    Tgenelbilf w(db);
    w.show();
    // hasFocus is true only inside the active window, so the window is shown and activated before
    // the focus is set.
    QApplication::setActiveWindow(&w);
    child<QPushButton>(w, "JvXPButton4")->click();
    QLineEdit* end = child<QLineEdit>(w, "JvDBDateEdit2");
    end->setFocus(); // Tab from the start box: the end box has the focus when the start is left
    // Without the focus in the end box the test would pass without trying its case, hence an
    // ASSERT.
    ASSERT_TRUE(end->hasFocus());
    // The signals are sent to the start box while the end box keeps the focus. The proposed end,
    // 01.01.2031, must still reach the focused box and not be held back as if the user were typing
    // there.
    type(w, "JvDBDateEdit3", QStringLiteral("01.01.2030"));
    EXPECT_EQ(end->text(), QStringLiteral("01.01.2031"));
}

TEST_F(RatesWindow, OptionsAreSavedInKurusAndReadLive)
{
    {
        // The inner block destroys this window before the second one is built, so what the second
        // one shows has to come from the saved file.
        Tgenelbilf w(db);
        type(w, "SGKMuhtsararDVBeyanEdit", QStringLiteral("69,70"));
        EXPECT_EQ(child<QLineEdit>(w, "SGKMuhtsararDVBeyanEdit")->text(), QStringLiteral("69,70"));
        // A rate above 50 is refused by its caption and stays as typed until mended.
        type(w, "BESOranEdit", QStringLiteral("60"));
        EXPECT_EQ(child<QLineEdit>(w, "BESOranEdit")->text(), QStringLiteral("60"));
        // The expected text is built with the same helpers and the option's own domain, so this
        // checks the caption, the typed figure, the limits and the wrapping for a box being left,
        // and not the exact wording.
        EXPECT_EQ(prompts->texts(),
                  QStringList{leftBoxRefusal(amountRuleMessage(QStringLiteral("BES Standart Kesinti Oranı"),
                                                               QStringLiteral("60"),
                                                               payrollOptionDomain(QStringLiteral("BESOranEdit"))))});
        // An accepted figure is rewritten in the box's format, 3 becoming 3,00, whereas the
        // refused 60 stayed as typed.
        type(w, "BESOranEdit", QStringLiteral("3"));
        EXPECT_EQ(child<QLineEdit>(w, "BESOranEdit")->text(), QStringLiteral("3,00"));
        child<QCheckBox>(w, "CocukParaAlCheck")->setChecked(true);
        // Readers see the controls as they stand, before any save.
        EXPECT_TRUE(livePayrollOptions().cocukParaAl);
        child<QPushButton>(w, "JvXPButton1")->click();
    }
    // The file holds the amount as whole kuruş without a separator: 69,70 is written as 6970.
    // Reading it back must divide by a hundred, which the second window confirms by showing 69,70.
    EXPECT_EQ(IniFile(payrollOptionsPath()).readString(QStringLiteral("FBeyanSGKMuhDV"), QStringLiteral("BeyanSGKMuhDV")),
              QStringLiteral("6970"));
    Tgenelbilf again(db);
    EXPECT_EQ(child<QLineEdit>(again, "SGKMuhtsararDVBeyanEdit")->text(), QStringLiteral("69,70"));
    EXPECT_TRUE(child<QCheckBox>(again, "CocukParaAlCheck")->isChecked());
}

// A figure pasted that is not one ("35000.50", "12,3a", "1e3", "--5", "1.2.3", a minus, twenty
// nines) into a rate, an amount or an option: the message names the box, the box keeps the text,
// "Sakla" writes neither the row nor the options, and the payroll reads the figure shown before.
TEST_F(RatesWindow, AFigurePastedThatIsNoneIsRefusedAndNothingIsWritten)
{
    Tgenelbilf w(db);
    const qint64 key = w.editor().current().value(kKey).toLongLong();
    // Each pair is a box's object name and the caption its message must carry. The last two are
    // payroll options, and their live values are the ones compared after each attempt.
    const std::pair<const char*, const char*> boxes[] = {{"asgariucret", "Asgari Ücret"},
                                                         {"ssktavan", "SGK TAVAN"},
                                                         {"dv", "DAMGA VERGİSİ (Binde)"},
                                                         {"kidemtavan", "KIDEM TAZMİNATI TAVANI"},
                                                         {"sakat1", "1.Derece"},
                                                         {"MuhbeyanDVEdit", "Muhtasar Beyanname D.V."},
                                                         {"BESOranEdit", "BES Standart Kesinti Oranı"}};
    for (const auto& [name, caption] : boxes) {
        // Kept so that the box can be mended once the refused figures have been tried. Between
        // those attempts the box goes on holding the previous bad text.
        const QString shown = child<QLineEdit>(w, name)->text();
        for (const char* bad : {"35000.50", "12,3a", "1e3", "--5", "1.2.3", "-5", "99999999999999999999"}) {
            const RatesRow stored = RatesStore(db).row(key);
            // Removed on each pass, so that finding no file after the click proves that this very
            // save wrote none.
            QFile::remove(payrollOptionsPath());
            // Read before the new text goes in. From the second pass on, the box already holds a
            // refused figure, so this is the value that readers get in spite of it.
            const PayrollOptions live = livePayrollOptions();
            prompts->clear();
            type(w, name, QString::fromUtf8(bad));
            const QString message = amountRuleMessage(QString::fromUtf8(caption), QString::fromUtf8(bad),
                                                      amountRuleOf(child<QLineEdit>(w, name)));
            // Left, the box says it without saying that a save was refused; "Sakla" says that too.
            EXPECT_EQ(prompts->texts(), QStringList{leftBoxRefusal(message)}) << name << " " << bad;
            EXPECT_EQ(child<QLineEdit>(w, name)->text(), QString::fromUtf8(bad)) << name << " " << bad;
            prompts->clear();
            // click() does not move the focus, so the message comes from the save alone. It is the
            // bare message, without the leftBoxRefusal wrapping expected a few lines above.
            child<QPushButton>(w, "JvXPButton1")->click();
            EXPECT_EQ(prompts->texts(), QStringList{message}) << name << " " << bad;
            EXPECT_EQ(child<QLineEdit>(w, name)->text(), QString::fromUtf8(bad)) << name << " " << bad;
            // The whole row is compared, so a change to another column, such as a derived one,
            // would show too.
            EXPECT_EQ(RatesStore(db).row(key), stored) << name << " " << bad;
            EXPECT_FALSE(QFile::exists(payrollOptionsPath())) << name << " " << bad;
            EXPECT_EQ(toKurus(livePayrollOptions().beyanMuhDV), toKurus(live.beyanMuhDV)) << name << " " << bad;
            EXPECT_EQ(toKurus(livePayrollOptions().besOran), toKurus(live.besOran)) << name << " " << bad;
        }
        // Mended, the box reads as before.
        prompts->clear();
        type(w, name, shown);
        EXPECT_TRUE(prompts->records().empty()) << name;
    }
}

// Every decimal the window shows is in the Turkish form ("7,5", "1.234,56") and reads back
// through StrToMoney to the same value: showing a row and saving it changes nothing.
TEST_F(RatesWindow, EveryDecimalRoundTripsThroughShowAndSave)
{
    RatesStore store(db);
    int k = 0;
    QStringList decimals;
    for (const RatesPeriod& p : store.periods()) {
        RatesRow row = store.row(p.key);
        // The counter restarts for each period, so a column gets the same figure in each of them,
        // while columns within a row differ and a mix-up between two boxes would be noticed.
        k = 0;
        for (const ColumnDef& c : vergiTable().columns) {
            // Money and Real columns share the counter. A first column gets 1234.56 + 1000 =
            // 2234.56 if it is Money, or 7.5 + 0.0625 = 7.5625 if it is Real. The latter uses four
            // decimals, as many as the display format below can show.
            if (c.type == ColumnType::Money)
                row[c.name] = R2(1234.56 + 1000 * ++k);
            else if (c.type == ColumnType::Real)
                row[c.name] = R4(7.5 + 0.0625 * ++k);
            else
                continue;
            // Columns repeat for each period, so the name is added once; a duplicate would be
            // typed and counted twice below.
            if (!decimals.contains(c.name))
                decimals << c.name;
        }
        // A bracket's start follows from the end of the one before, so the arbitrary figures just
        // filled in are replaced by consistent ones. Otherwise the window could rightly change
        // them and the round trip would fail. Where no start can be derived, the column keeps its
        // figure.
        for (int b = 2; b <= kBrackets; ++b)
            if (const auto start = nextBracketStart(row, b))
                row[bracketStart(b)] = *start;
        applySaveRules(row);
        store.update(p.key, row);
    }
    // Read back from the store, so the reference is what the file holds and not the row built in
    // memory.
    const RatesRow before = store.row(store.periods().front().key);

    Tgenelbilf w(db);
    // The comparisons below are with the first period, so the window must have opened on it.
    ASSERT_EQ(w.editor().current().value(kKey).toLongLong(), store.periods().front().key);
    int shownEdits = 0;
    for (const QString& field : decimals) {
        auto* e = w.findChild<QLineEdit*>(field);
        if (!e)
            continue; // a field the window does not show
        ++shownEdits;
        const double v = before.value(field).toDouble();
        const ColumnDef* c = vergiColumn(field);
        // A null column is expected as an empty box, not as zero. Real columns show up to four
        // decimals without trailing zeros: 7.5625 reads 7,5625 and 7.625 reads 7,625.
        const QString expected = before.value(field).isNull()     ? QString()
                                 : c->type == ColumnType::Money ? formatMoney(v)
                                                                : formatNumber(v, QStringLiteral("0.####"));
        EXPECT_EQ(e->text(), expected) << field.toStdString();
        if (v != std::floor(v)) {
            EXPECT_TRUE(e->text().contains(u',')) << field.toStdString() << " " << e->text().toStdString();
        }
        // Typed again as shown and left: the row is edited with what the box says.
        emit e->textEdited(e->text());
        emit e->editingFinished();
    }
    // Fields without a box are skipped silently in the loop, so this lower bound keeps the test
    // from passing when boxes are no longer found by their column names.
    EXPECT_GT(shownEdits, 40);
    // Typed as shown, a figure is the one the file holds: the save writes it unchanged, or
    // nothing where every figure reads back exactly.
    child<QPushButton>(w, "JvXPButton1")->click();
    ASSERT_FALSE(w.editor().isEditing());
    const RatesRow after = store.row(store.periods().front().key);
    // This runs over the columns without a box as well: saving must leave those unchanged too.
    // Money is compared in kuruş and Real in ten-thousandths, 7.5625 as 75625, which matches the
    // precision they were filled with.
    for (const QString& field : decimals) {
        if (vergiColumn(field)->type == ColumnType::Money)
            EXPECT_EQ(toKurus(after.value(field).toDouble()), toKurus(before.value(field).toDouble())) << field.toStdString();
        else
            EXPECT_EQ(qRound64(after.value(field).toDouble() * 10000), qRound64(before.value(field).toDouble() * 10000))
                << field.toStdString();
    }
}

// The payroll options in their boxes: shown with the decimal comma and saved to the kuruş.
TEST_F(RatesWindow, OptionDecimalsRoundTripThroughShowAndSave)
{
    const char* boxes[] = {"MuhbeyanDVEdit", "SGKbeyanDVEdit", "SGKMuhtsararDVBeyanEdit", "yas6GVistisnaEdit",
                           "digeryasGVistisnaEdit"};
    {
        Tgenelbilf w(db);
        int k = 0;
        // The five boxes get 2234.5, 3234.5 and so on up to 6234.5, each different so that two
        // swapped options would be noticed. The first is typed as 2.234,50.
        for (const char* b : boxes)
            type(w, b, formatMoney(1234.5 + 1000 * ++k));
        type(w, "BESOranEdit", QStringLiteral("7,5"));
        child<QPushButton>(w, "JvXPButton1")->click();
    }
    Tgenelbilf again(db);
    // The counter starts again and the boxes are visited in the same order, which is what gives
    // each one its own expected figure.
    int k = 0;
    for (const char* b : boxes)
        EXPECT_EQ(child<QLineEdit>(again, b)->text(), formatMoney(1234.5 + 1000 * ++k)) << b;
    EXPECT_EQ(child<QLineEdit>(again, "BESOranEdit")->text(), QStringLiteral("7,50"));
    const PayrollOptions o = again.options();
    // beyanMuhDV belongs to the first box, 1234.5 + 1000, and cocukIstisnaDiger to the fifth,
    // 1234.5 + 5000. This checks the values handed to readers besides the text in the boxes.
    EXPECT_EQ(toKurus(o.beyanMuhDV), toKurus(2234.5));
    EXPECT_EQ(toKurus(o.cocukIstisnaDiger), toKurus(6234.5));
    EXPECT_EQ(toKurus(o.besOran), toKurus(7.5));
}

// Every figure box of the window takes a figure of its domain and refuses any other, typed key
// by key: the message names the box, the box keeps what was typed (nothing goes back to a
// default), and neither the period's row nor the payroll options change.
TEST_F(RatesWindow, EveryFigureBoxRefusesWhatIsOutsideItsDomainAsTyped)
{
    struct Case {
        const char* box;
        const char* keys;
        bool taken;
        const char* shown; // after leaving, when taken
    };
    // Cases sit near a limit or differ only in form. 50,01 is just over the BES limit of 50; 2oran
    // takes 27 and refuses 27,5, and sskgun takes 30 and refuses 30,5, because they want whole
    // numbers, while gunluk_calisma_saati takes 7,5. For refused figures the last field stays
    // empty and is not read.
    const Case cases[] = {
        {"BESOranEdit", "60", false, ""},         {"BESOranEdit", "50,01", false, ""},
        {"BESOranEdit", "12,5", true, "12,50"},   {"mesaisaatEdit", "9999", false, ""},
        {"mesaisaatEdit", "270", true, "270"},    {"MuhbeyanDVEdit", "1.234,56", true, "1.234,56"},
        {"2oran", "150", false, ""},              {"2oran", "27", true, "27"},
        {"2oran", "27,5", false, ""},             {"sskhastaisci", "-5", false, ""},
        {"sskhastaisci", "101", false, ""},       {"ssktehlike3", "100,5", false, ""},
        {"dv", "1001", false, ""},                {"dv", "7,59", true, "7,59"},
        {"sskgun", "32", false, ""},              {"sskgun", "30,5", false, ""},
        {"sskgun", "30", true, "30"},             {"yemekgun", "40", false, ""},
        {"gunluk_calisma_saati", "25", false, ""}, {"gunluk_calisma_saati", "7,5", true, "7,5"},
        {"aylik_calisma_saati", "745", false, ""}, {"aylik_calisma_saati", "225", true, "225"},
        {"yillik_izin1gun", "366", false, ""},    {"yillik_izin1yil", "100", false, ""},
        {"agicocuk1say", "100", false, ""},       {"agimukkendisi", "150", false, ""},
        {"asgariucret", "-5", false, ""},         {"tesvikpuan", "101", false, ""},
        {"kidemtavan", "41.828,42", true, "41.828,42"},
    };
    Tgenelbilf w(db);
    w.show();
    QApplication::setActiveWindow(&w);
    auto* tabs = child<QTabWidget>(w, "PageControl1");
    const qint64 key = w.editor().current().value(kKey).toLongLong();
    for (const Case& c : cases) {
        const QString keys = QString::fromUtf8(c.keys);
        QLineEdit* e = child<QLineEdit>(w, c.box);
        // A box on a hidden tab cannot take the focus, so the tab that contains it is brought to
        // the front first.
        for (int t = 0; t < tabs->count(); ++t)
            if (tabs->widget(t)->isAncestorOf(e))
                tabs->setCurrentIndex(t);
        const QString before = e->text();
        const PayrollOptions live = livePayrollOptions();
        const RatesRow storedRow = RatesStore(db).row(key);
        e->setFocus();
        ASSERT_TRUE(e->hasFocus()) << c.box;
        // Real key events pass through whatever checks the box makes on each key, which setText
        // would bypass. Selecting the content and deleting it first keeps the new figure from
        // being appended to the old one.
        QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClicks(e, keys);
        // Cleared after the typing, so that just the messages caused by leaving the box are
        // counted.
        prompts->clear();
        // Return makes QLineEdit emit editingFinished while the focus stays where it is, which
        // stands in for leaving the box.
        QTest::keyClick(e, Qt::Key_Return);
        if (c.taken) {
            EXPECT_TRUE(prompts->texts().isEmpty()) << c.box << " " << c.keys;
            EXPECT_EQ(e->text(), QString::fromUtf8(c.shown)) << c.box << " " << c.keys;
            // Put back as it was, so that the next case starts from the shown value.
            e->setFocus();
            QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(e, Qt::Key_Backspace);
            QTest::keyClicks(e, before);
            QTest::keyClick(e, Qt::Key_Return);
            continue;
        }
        // The caption comes from the property the window set on the box, so the message is checked
        // against the window's own name for it.
        EXPECT_EQ(prompts->texts(),
                  QStringList{leftBoxRefusal(
                      amountRuleMessage(e->property(kAmountEntryProperty).toString(), keys, amountRuleOf(e)))})
            << c.box << " " << c.keys;
        // value(0) gives an empty string when no message came, so a missing message is reported as
        // a failure instead of ending the run.
        EXPECT_TRUE(prompts->texts().value(0).contains(e->property(kAmountEntryProperty).toString())) << c.box;
        EXPECT_EQ(e->text(), keys) << c.box << " " << c.keys;
        EXPECT_EQ(toKurus(livePayrollOptions().besOran), toKurus(live.besOran)) << c.box << " " << c.keys;
        EXPECT_EQ(livePayrollOptions().yillikMesSaat, live.yillikMesSaat) << c.box << " " << c.keys;
        // "Sakla" writes nothing while the box holds it.
        prompts->clear();
        // The box was already refused once on leaving, yet the click on save must bring exactly
        // one more message, not one for the box and another for the save.
        QTest::mouseClick(child<QPushButton>(w, "JvXPButton1"), Qt::LeftButton);
        EXPECT_EQ(prompts->texts().size(), 1) << c.box << " " << c.keys;
        EXPECT_EQ(RatesStore(db).row(key), storedRow) << c.box << " " << c.keys;
        EXPECT_EQ(e->text(), keys) << c.box << " " << c.keys;
        // Mended to what it showed.
        e->setFocus();
        QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(e, Qt::Key_Backspace);
        // The text shown before is typed back key by key and must be accepted without a message.
        // This also proves that the window's own display form is valid input, and it leaves the
        // row as it was for the next case.
        QTest::keyClicks(e, before);
        prompts->clear();
        QTest::keyClick(e, Qt::Key_Return);
        EXPECT_TRUE(prompts->texts().isEmpty()) << c.box << " " << before.toStdString();
    }
}

// A 1280x800 screen less its task bar: every button and box of every tab can be reached.
TEST_F(RatesWindow, EveryButtonFitsA1280By800Screen)
{
    Tgenelbilf w(db);
    // The height of 760 is the 800 of the screen less 40 for the task bar. The helper returns the
    // controls that cannot be reached, and their names are printed if the list is not empty.
    const QStringList out = velmora::test::buttonsOutOfReach(w, QSize(1280, 760));
    EXPECT_TRUE(out.isEmpty()) << out.join(u", ").toStdString();
    if (!qEnvironmentVariableIsEmpty("VELMORA_GRAB_DIR"))
        for (int tab = 0; tab < 4; ++tab) {
            w.findChild<QTabWidget*>(QStringLiteral("PageControl1"))->setCurrentIndex(tab);
            w.grab().save(qEnvironmentVariable("VELMORA_GRAB_DIR") + QStringLiteral("/genelbilf-1280-%1.png").arg(tab));
        }
}

TEST_F(RatesWindow, DeleteAsksFirst)
{
    Tgenelbilf w(db);
    // The answer is queued before the click because the question is asked and answered while
    // click() runs. After No the five periods remain; after Yes both the table and the grid must
    // drop to four.
    prompts->queueAnswer(Answer::No);
    child<QPushButton>(w, "JvXPButton6")->click();
    EXPECT_EQ(RatesStore(db).periods().size(), 5);
    prompts->queueAnswer(Answer::Yes);
    child<QPushButton>(w, "JvXPButton6")->click();
    EXPECT_EQ(RatesStore(db).periods().size(), 4);
    EXPECT_EQ(child<QTableWidget>(w, "DBGrid1")->rowCount(), 4);
}

} // namespace
