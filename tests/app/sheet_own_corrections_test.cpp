// The monthly sheet and its own correction window ("Manuel Puantajını Değiştir", opened by a
// double click on a row), on the assembled program, driven by clicks and keys: whatever the
// correction window writes (SAKLA, KAPAT after a typed figure, "Genel Gün", "BU PERSONELİN
// PUANTAJINI SİL"), the sheet's next "Sakla" is neither refused as another user's change nor
// told "başarıyla" over a file that holds something else than the sheet shows.
#include "attendance/TaylikpunajF.h"
#include "attendance/TpuantajmanF.h"
#include "attendance/sheet_correction.h"
#include "attendance/sheet_store.h"
#include "common/connections.h"
#include "common/database.h"
#include "common/loaded_rows.h"
#include "common/rounding.h"
#include "common/row_store.h"
#include "common/session.h"
#include "payroll/TBordroFor.h"
#include "shell/login.h"
#include "shell/windows.h"

#include "assembled_program.h"
#include "full_company.h"
#include "grid_clicks.h"
#include "monthly_sheet.h"
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTableView>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

namespace velmora::test {
namespace {

namespace col = attendance::col;

struct CorrectionStep {
    const char* name;
    const char* pkod;  // the row double-clicked
    const char* field; // the edit typed into (none: the row is deleted)
    const char* typed;
    const char* button; // the correction window's button pressed after the typing
    // Then typed into the sheet before its "Sakla".
    const char* sheetPkod;
    int sheetColumn;
    const char* sheetKeys;
};

class SheetAndItsCorrection : public ProgramWalk, public ::testing::WithParamInterface<CorrectionStep> {
protected:
    // January 2025 of the company full of data (filled in December 2024): four persons paid by
    // the month, no saved sheet.
    void SetUp() override
    {
        startLoggedInto(QStringLiteral("A"), 2025);
        shell::Login::changeMonth(WorkingPeriod(2025, 1));
        fillCompanyWithPersons(WorkingPeriod(2024, 12));
        logInto(QStringLiteral("A"), 2025);
        shell::Login::changeMonth(WorkingPeriod(2025, 1));
        sheet = openMonthlySheet(*prompts);
        ASSERT_TRUE(sheet);
        ASSERT_EQ(sheet->grid().dataRows(), 4);
    }
    // The sheet saved, the payroll window opened by its menu hook and the month computed there
    // (BORDRO HESAPLA); the window and its grid of persons.
    void savedAndComputed(payroll::TBordroFor*& payroll, QTableView*& rows)
    {
        pressSheetSave();
        ASSERT_EQ(prompts->lastText(), attendance::kMsgSheetSaved) << prompts->texts().join(u'\n').toStdString();
        answerYes();
        ASSERT_EQ(shell::Hooks::run(shell::hook::PayrollRun), 1);
        payroll = shell::WindowRegistry::getExisting<payroll::TBordroFor>(QStringLiteral("BordroFor"));
        ASSERT_TRUE(payroll);
        payroll->showNormal();
        press(payroll, "yukle"); // BORDRO HESAPLA
        rows = payroll->findChild<QTableView*>(QStringLiteral("hizligir"));
        ASSERT_TRUE(rows);
    }
    void answerYes()
    {
        prompts->clear();
        for (int k = 0; k < 10; ++k)
            prompts->queueAnswer(Answer::Yes);
    }
    void typeIntoSheet(const char* pkod, int column, const char* keys)
    {
        makeActive(sheet);
        const int row = sheet->grid().findRow(QString::fromLatin1(pkod));
        ASSERT_GE(row, 0) << pkod;
        clickCell(sheet->view(), row, column);
        ASSERT_EQ(sheet->grid().currentRow(), row);
        QTest::keyClicks(sheet->view(), QString::fromLatin1(keys));
    }
    void pressSheetSave()
    {
        answerYes();
        QTest::mouseClick(sheet->findChild<QPushButton*>(QStringLiteral("sakla")), Qt::LeftButton);
    }
    attendance::TpuantajmanF* openCorrection(const char* pkod)
    {
        const int row = sheet->grid().findRow(QString::fromLatin1(pkod));
        EXPECT_GE(row, 0) << pkod;
        doubleClickCell(sheet->view(), row, col::Prim);
        attendance::TpuantajmanF* c = sheet->correctionWindow();
        EXPECT_TRUE(c && c->isVisible());
        EXPECT_TRUE(c && c->row().personel_kodu == QString::fromLatin1(pkod));
        return c;
    }
    static void press(QWidget* window, const char* button)
    {
        auto* b = window->findChild<QPushButton*>(QString::fromLatin1(button));
        ASSERT_TRUE(b) << button;
        makeActive(b);
        QTest::mouseClick(b, Qt::LeftButton);
    }
    std::optional<attendance::SheetRow> stored(const char* pkod) const
    {
        return attendance::SheetStore(connections().db(Conn::Company)).person(WorkingPeriod(2025, 1), QString::fromLatin1(pkod));
    }
    // Every person the sheet shows, as its save would write him, against the file's row.
    QStringList differencesFromTheFile() const
    {
        QStringList out;
        const auto rows = attendance::savedRows(sheet->grid(), WorkingPeriod(2025, 1));
        if (!rows)
            return {QStringLiteral("the sheet holds no row a save takes")};
        for (const attendance::SheetRow& shown : *rows) {
            const std::optional<attendance::SheetRow> file = stored(qPrintable(shown.personel_kodu));
            if (!file) {
                out << shown.personel_kodu + QStringLiteral(": no row in the file");
                continue;
            }
            QStringList fields = changedColumns(attendance::sheetTable(), toRow(*file, attendance::savedFields()),
                                                toRow(shown, attendance::savedFields()));
            // The sheet shows the hourly wage to three decimals; the correction keeps five of it,
            // and the sheet's save leaves them.
            if (std::llround(file->saatucreti * 1000) == std::llround(shown.saatucreti * 1000))
                fields.removeAll(QStringLiteral("saatucreti"));
            if (!fields.isEmpty())
                out << shown.personel_kodu + QStringLiteral(": ") + fields.join(u',');
        }
        return out;
    }

    // Every stored column of every row of the month, by person code.
    static QHash<QString, QVariantMap> monthInTheFile()
    {
        QHash<QString, QVariantMap> out;
        for (const Row& r : RowStore(connections().db(Conn::Company), QStringLiteral("aypuantaj"))
                                .list(Where(QStringLiteral("bordro_ay"), WorkingPeriod(2025, 1).text())))
            out.insert(r.text(QStringLiteral("personel_kodu")), r.toMap());
        return out;
    }
    // "P003.ikramiye" for every stored column that differs between two readings of the month.
    static QStringList differences(const QHash<QString, QVariantMap>& was, const QHash<QString, QVariantMap>& now)
    {
        QStringList out;
        QStringList codes = was.keys() + now.keys();
        codes.removeDuplicates();
        for (const QString& code : codes) {
            if (!was.contains(code) || !now.contains(code)) {
                out << code + (was.contains(code) ? QStringLiteral(" deleted") : QStringLiteral(" added"));
                continue;
            }
            const QVariantMap& a = was[code];
            const QVariantMap& b = now[code];
            for (auto it = a.cbegin(); it != a.cend(); ++it)
                if (it.value() != b.value(it.key()))
                    out << code + u'.' + it.key() + QStringLiteral(": ") + it.value().toString() + QStringLiteral(" -> ")
                            + b.value(it.key()).toString();
        }
        out.sort();
        return out;
    }
    // Picks a data source of the sheet by keys and presses "Veri Al".
    void fetchFrom(const char* caption)
    {
        makeActive(sheet);
        auto* sources = sheet->findChild<QComboBox*>(QStringLiteral("yazayar"));
        ASSERT_TRUE(sources);
        const int wanted = sources->findText(QString::fromUtf8(caption));
        ASSERT_GE(wanted, 0) << caption;
        sources->setFocus(Qt::TabFocusReason);
        QTest::keyClick(sources, Qt::Key_Home);
        for (int k = 0; k < wanted; ++k)
            QTest::keyClick(sources, Qt::Key_Down);
        ASSERT_EQ(sources->currentIndex(), wanted);
        answerYes();
        QTest::mouseClick(sheet->findChild<QPushButton*>(QStringLiteral("verialButton")), Qt::LeftButton);
    }
    // Replaces an edit's text by keys and leaves it with Enter.
    static void typeInto(QLineEdit* e, const QString& keys)
    {
        makeActive(e);
        QTest::mouseClick(e, Qt::LeftButton);
        QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(e, keys);
        QTest::keyClick(e, Qt::Key_Return);
    }

    attendance::TaylikpunajF* sheet = nullptr;
};

// The month saved with 10 missing days for P004; a correction of a row; then a figure typed
// into the sheet (into what the correction wrote, where it wrote a figure) and "Sakla": saved,
// with what was typed, and the file holds every row as the sheet shows it.
TEST_P(SheetAndItsCorrection, TheSheetsNextSaveKeepsWhatItShowsAndWhatTheCorrectionWrote)
{
    const CorrectionStep& step = GetParam();
    typeIntoSheet("P004", col::EksikGun, "10");
    pressSheetSave();
    ASSERT_EQ(prompts->lastText(), attendance::kMsgSheetSaved) << prompts->texts().join(u'\n').toStdString();
    ASSERT_EQ(stored("P004")->ucretsizizin, 10);

    attendance::TpuantajmanF* c = openCorrection(step.pkod);
    ASSERT_TRUE(c && c->isVisible());
    answerYes();
    if (step.field) {
        QLineEdit* e = c->edit(QString::fromLatin1(step.field));
        ASSERT_TRUE(e);
        makeActive(e);
        QTest::mouseClick(e, Qt::LeftButton);
        QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(e, QString::fromLatin1(step.typed));
        QTest::keyClick(e, Qt::Key_Return);
    }
    press(c, step.button);
    if (c->isVisible())
        press(c, "JvXPButton1"); // KAPAT
    ASSERT_FALSE(c->isVisible()) << prompts->texts().join(u'\n').toStdString();
    const std::optional<attendance::SheetRow> corrected = stored(step.pkod);
    ASSERT_EQ(corrected.has_value(), step.field != nullptr) << "the correction wrote";

    typeIntoSheet(step.sheetPkod, step.sheetColumn, step.sheetKeys);
    pressSheetSave();
    EXPECT_EQ(prompts->lastText().toStdString(), attendance::kMsgSheetSaved.toStdString());
    EXPECT_FALSE(sheet->unsaved());
    EXPECT_EQ(differencesFromTheFile().join(u'\n').toStdString(), "") << "the sheet shows what the file holds";
    const int row = sheet->grid().findRow(QString::fromLatin1(step.sheetPkod));
    ASSERT_TRUE(stored(step.sheetPkod));
    EXPECT_EQ(sheet->grid().number(row, step.sheetColumn), QString::fromLatin1(step.sheetKeys).toDouble()) << "the typed figure";
    if (step.field && QByteArray(step.field) == "normal_ucret") {
        ASSERT_TRUE(stored(step.pkod));
        EXPECT_EQ(stored(step.pkod)->normal_ucret, 31000) << "the clerk's typed wage stays";
    }
}

// The same correction opened from the payroll window's "Manuel Puantajını Değiştir" while the
// sheet shows the month: a bonus typed there and KAPAT, then another bonus typed for the same
// person in the sheet and "Sakla": saved, never refused as another user's change.
TEST_F(SheetAndItsCorrection, ACorrectionFromThePayrollWindowIsWhatTheSheetComparesAgainst)
{
    payroll::TBordroFor* payroll = nullptr;
    QTableView* rows = nullptr;
    savedAndComputed(payroll, rows);
    if (HasFatalFailure())
        return;
    const int row = rowOf(rows, QStringLiteral("P002"));
    ASSERT_GE(row, 0) << prompts->texts().join(u'\n').toStdString();
    clickCell(rows, row, firstShownColumn(rows));
    answerYes();
    payroll->findChild<QAction*>(QStringLiteral("PuantajnDeitir1"))->trigger();
    attendance::TpuantajmanF* c = payroll->correctionWindow();
    ASSERT_TRUE(c && c->isVisible());
    ASSERT_EQ(c->row().personel_kodu, QStringLiteral("P002"));
    QLineEdit* e = c->edit(QStringLiteral("ikramiye"));
    makeActive(e);
    QTest::mouseClick(e, Qt::LeftButton);
    QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(e, QStringLiteral("750"));
    press(c, "JvXPButton1"); // KAPAT
    ASSERT_FALSE(c->isVisible());
    ASSERT_EQ(stored("P002")->ikramiye, 750);
    payroll->hide();

    typeIntoSheet("P002", col::Prim, "900");
    pressSheetSave();
    EXPECT_EQ(prompts->lastText().toStdString(), attendance::kMsgSheetSaved.toStdString());
    EXPECT_EQ(stored("P002")->ikramiye, 900);
    EXPECT_EQ(differencesFromTheFile().join(u'\n').toStdString(), "") << "the sheet shows what the file holds";
}

// A bonus typed into the sheet's grid and not saved, then the person's correction opened from the
// payroll window: asked first, Hayır keeps the typed bonus in the grid and opens nothing; Evet saves
// the sheet and the window shows the bonus as the file holds it.
TEST_F(SheetAndItsCorrection, TheCorrectionFromThePayrollWindowNeverDropsTheGridsTypedWork)
{
    payroll::TBordroFor* payroll = nullptr;
    QTableView* rows = nullptr;
    savedAndComputed(payroll, rows);
    if (HasFatalFailure())
        return;
    for (const Answer answer : {Answer::No, Answer::Yes}) {
        SCOPED_TRACE(answer == Answer::Yes ? "Evet" : "Hayır");
        const char* typed = answer == Answer::Yes ? "812" : "811";
        typeIntoSheet("P002", col::Prim, typed);
        const int row = rowOf(rows, QStringLiteral("P002"));
        ASSERT_GE(row, 0) << prompts->texts().join(u'\n').toStdString();
        clickCell(rows, row, firstShownColumn(rows));
        prompts->clear();
        for (int k = 0; k < 8; ++k)
            prompts->queueAnswer(answer);
        payroll->findChild<QAction*>(QStringLiteral("PuantajnDeitir1"))->trigger();
        EXPECT_TRUE(prompts->texts().join(u'\n').contains(QString::fromUtf8(attendance::kMsgCorrectionOfTypedRow).mid(3, 40)))
            << "nothing asked: " << prompts->texts().join(u'\n').toStdString();
        attendance::TpuantajmanF* c = payroll->correctionWindow();
        const int sheetRow = sheet->grid().findRow(QStringLiteral("P002"));
        EXPECT_EQ(sheet->grid().number(sheetRow, col::Prim), QString::fromLatin1(typed).toDouble()) << "the typed bonus is gone";
        if (answer == Answer::No) {
            EXPECT_FALSE(c && c->isVisible());
            continue;
        }
        ASSERT_TRUE(c && c->isVisible());
        EXPECT_EQ(c->edit(QStringLiteral("ikramiye"))->text(), QStringLiteral("812"));
        EXPECT_EQ(stored("P002")->ikramiye, 812);
        press(c, "JvXPButton1"); // KAPAT
    }
    payroll->hide();
}

// A row with 8 hours of wage deduction: a bonus typed in the correction window and SAKLA write the
// bonus alone; the daily wage, the wage of the days and the deduction stay, and the run pays the
// card's wage without asking about it.
TEST_F(SheetAndItsCorrection, ABonusTypedInTheCorrectionLeavesTheWageAndItsDeduction)
{
    typeIntoSheet("P001", col::KesintiSaat, "8");
    pressSheetSave();
    ASSERT_EQ(prompts->lastText(), attendance::kMsgSheetSaved) << prompts->texts().join(u'\n').toStdString();
    const std::optional<attendance::SheetRow> saved = stored("P001");
    ASSERT_TRUE(saved);
    ASSERT_GT(saved->ucretten_kesinti_tutar, 0);
    const QHash<QString, QVariantMap> before = monthInTheFile();

    attendance::TpuantajmanF* c = openCorrection("P001");
    ASSERT_TRUE(c);
    answerYes();
    typeInto(c->edit(QStringLiteral("ikramiye")), QStringLiteral("500"));
    press(c, "sakla");
    press(c, "JvXPButton1"); // KAPAT
    ASSERT_FALSE(c->isVisible()) << prompts->texts().join(u'\n').toStdString();
    EXPECT_EQ(differences(before, monthInTheFile()).join(u'\n').toStdString(), "P001.ikramiye: 0 -> 500");

    answerYes();
    ASSERT_EQ(shell::Hooks::run(shell::hook::PayrollRun), 1);
    auto* payroll = shell::WindowRegistry::getExisting<payroll::TBordroFor>(QStringLiteral("BordroFor"));
    ASSERT_TRUE(payroll);
    payroll->showNormal();
    answerYes();
    press(payroll, "yukle"); // BORDRO HESAPLA
    for (const QString& t : prompts->texts())
        EXPECT_FALSE(t.contains(QStringLiteral("(P001): puantajda"))) << t.toStdString();
    const std::optional<Row> paid = RowStore(connections().db(Conn::Company), QStringLiteral("bordro"))
                                        .first(Where(QStringLiteral("bordro_ay"), WorkingPeriod(2025, 1).text())
                                                   .and_(QStringLiteral("personel_kodu"), QStringLiteral("P001")));
    ASSERT_TRUE(paid) << prompts->texts().join(u'\n').toStdString();
    EXPECT_EQ(toKurus(paid->number(QStringLiteral("brut_ucreti"))), 2500000) << "the card's wage";
}

// "BU PERSONELİN PUANTAJINI SİL" takes the row out of the sheet: a bonus typed for another person
// and "Sakla" leave it deleted, saying nothing of it; built again from the cards it is shown, and
// the save leaves it deleted while nothing is set for him, naming it; a figure typed for him is
// saved with his row.
TEST_F(SheetAndItsCorrection, ARowTheCorrectionDeletedLeavesTheSheetAndStaysDeleted)
{
    typeIntoSheet("P004", col::EksikGun, "10");
    pressSheetSave();
    ASSERT_EQ(prompts->lastText(), attendance::kMsgSheetSaved) << prompts->texts().join(u'\n').toStdString();
    ASSERT_EQ(stored("P004")->ucretsizizin, 10);

    attendance::TpuantajmanF* c = openCorrection("P004");
    ASSERT_TRUE(c);
    answerYes();
    press(c, "silBut");
    press(c, "JvXPButton1"); // KAPAT
    ASSERT_FALSE(c->isVisible());
    ASSERT_FALSE(stored("P004"));
    EXPECT_LT(sheet->grid().findRow(QStringLiteral("P004")), 0) << "the deleted row is still shown";
    EXPECT_EQ(sheet->grid().dataRows(), 3);
    double missing = 0;
    for (int r = 0; r < sheet->grid().dataRows(); ++r)
        missing += sheet->grid().number(r, col::EksikGun);
    EXPECT_EQ(sheet->grid().number(sheet->grid().totalRow(), col::EksikGun), missing) << "TOPLAM counts the rows shown";
    EXPECT_FALSE(sheet->unsaved());

    typeIntoSheet("P003", col::Prim, "50");
    pressSheetSave();
    EXPECT_EQ(prompts->lastText().toStdString(), attendance::kMsgSheetSaved.toStdString());
    EXPECT_FALSE(stored("P004")) << "the sheet's save wrote the deleted row back";
    EXPECT_EQ(stored("P003")->ikramiye, 50);

    fetchFrom("Puantajı Tekrar Yükle");
    ASSERT_GE(sheet->grid().findRow(QStringLiteral("P004")), 0) << prompts->texts().join(u'\n').toStdString();
    pressSheetSave();
    EXPECT_FALSE(stored("P004")) << prompts->texts().join(u'\n').toStdString();
    EXPECT_TRUE(prompts->lastText().startsWith(attendance::kMsgSheetSaved)) << prompts->lastText().toStdString();
    EXPECT_TRUE(prompts->lastText().contains(QStringLiteral("P004"))) << "the row kept deleted is named: "
                                                                       << prompts->lastText().toStdString();
    typeIntoSheet("P004", col::Prim, "40");
    pressSheetSave();
    ASSERT_TRUE(stored("P004")) << prompts->texts().join(u'\n').toStdString();
    EXPECT_EQ(stored("P004")->ikramiye, 40);
}

// Typed cells given up after the correction window deleted a row (Kapat, Hayır) go back to what
// the sheet last held, which no longer has that row: it stays out of the grid and out of the file.
TEST_F(SheetAndItsCorrection, TypedCellsGivenUpAfterACorrectionsDeleteLeaveTheRowDeleted)
{
    typeIntoSheet("P004", col::EksikGun, "10");
    pressSheetSave();
    ASSERT_TRUE(stored("P004"));
    attendance::TpuantajmanF* c = openCorrection("P004");
    ASSERT_TRUE(c);
    answerYes();
    press(c, "silBut");
    press(c, "JvXPButton1"); // KAPAT
    ASSERT_FALSE(stored("P004"));

    typeIntoSheet("P003", col::Prim, "50");
    ASSERT_TRUE(sheet->unsaved());
    prompts->clear();
    for (int k = 0; k < 10; ++k)
        prompts->queueAnswer(Answer::No);
    press(sheet, "JvXPButton3"); // Kapat: the typed bonus is given up
    ASSERT_FALSE(sheet->unsaved());
    EXPECT_LT(sheet->grid().findRow(QStringLiteral("P004")), 0) << "giving up the typed cells brought the deleted row back";
    shell::showWindow(sheet);
    typeIntoSheet("P002", col::Prim, "20");
    pressSheetSave();
    EXPECT_FALSE(stored("P004")) << "the save wrote the deleted row back: " << prompts->texts().join(u'\n').toStdString();
    EXPECT_EQ(stored("P002")->ikramiye, 20);
}

// Another copy deletes the month's saved sheet, or one person's row: the next "Sakla" with nothing
// typed names the rows and takes them out of the sheet, so that it shows what the file holds (no
// figure, no total of them), and the save after it writes none of them back.
TEST_F(SheetAndItsCorrection, RowsAnotherCopyDeletedLeaveTheSheetAtItsNextSave)
{
    typeIntoSheet("P004", col::EksikGun, "10");
    pressSheetSave();
    ASSERT_EQ(prompts->lastText(), attendance::kMsgSheetSaved) << prompts->texts().join(u'\n').toStdString();
    {
        ScopedDatabase other(databasePath(connections().db(Conn::Company)));
        attendance::SheetStore(other.db()).removeRow(stored("P004")->pid);
    }
    pressSheetSave();
    EXPECT_TRUE(prompts->lastText().contains(QStringLiteral("P004"))) << prompts->lastText().toStdString();
    EXPECT_LT(sheet->grid().findRow(QStringLiteral("P004")), 0) << "the row deleted meanwhile is still shown";
    EXPECT_EQ(sheet->grid().number(sheet->grid().totalRow(), col::EksikGun), 0) << "TOPLAM counts the deleted row";
    EXPECT_EQ(differencesFromTheFile().join(u'\n').toStdString(), "");

    {
        ScopedDatabase other(databasePath(connections().db(Conn::Company)));
        attendance::SheetStore(other.db()).removeMonth(WorkingPeriod(2025, 1));
    }
    pressSheetSave();
    for (const char* pkod : {"P001", "P002", "P003"})
        EXPECT_TRUE(prompts->lastText().contains(QString::fromLatin1(pkod))) << pkod << prompts->lastText().toStdString();
    EXPECT_TRUE(sheet->grid().findRow(QStringLiteral("P001")) < 0 && sheet->grid().findRow(QStringLiteral("P003")) < 0)
        << "the rows deleted meanwhile are still shown";
    EXPECT_EQ(sheet->grid().number(sheet->grid().totalRow(), col::Hakedis), 0) << "TOPLAM counts the deleted rows";
    pressSheetSave();
    EXPECT_TRUE(monthInTheFile().isEmpty()) << "a save wrote a deleted row back";
}

// Every edit of the correction window, typed and left by SAKLA or by KAPAT: the correction writes
// the typed field and what is computed from it, nothing else; then a bonus typed for another person
// and the sheet's "Sakla" write that bonus alone: every other stored column keeps its value.
TEST_F(SheetAndItsCorrection, EverySaveAfterACorrectionWritesOnlyWhatWasTyped)
{
    typeIntoSheet("P004", col::EksikGun, "2");
    typeIntoSheet("P001", col::KesintiSaat, "4");
    pressSheetSave();
    ASSERT_EQ(prompts->lastText(), attendance::kMsgSheetSaved) << prompts->texts().join(u'\n').toStdString();

    // What a correction computes from a typed field besides it.
    // Changed paid days are paid at the daily wage: the wage of the days and the total follow them.
    const QStringList paidDays{QStringLiteral("normal_gun"), QStringLiteral("toplam_gun"), QStringLiteral("ucretsizizin"),
                               QStringLiteral("normal_ucret"), QStringLiteral("toplam_ucret")};
    // A wage changed here is the clerk's: the row says so.
    const QString kOrigin = QStringLiteral("ucret_kaynagi");
    const QHash<QString, QStringList> follows{
        {QStringLiteral("gun"), paidDays},
        {QStringLiteral("toplam_gun"), paidDays},
        {QStringLiteral("ucretsizizin"), paidDays},
        {QStringLiteral("tatil_gun"), {QStringLiteral("normal_gun")}},
        {QStringLiteral("ntoplam"), {QStringLiteral("normal_gun")}},
        {QStringLiteral("htoplam"), {QStringLiteral("normal_gun")}},
        {QStringLiteral("ucizinli"), {QStringLiteral("normal_gun")}},
        // A new hourly wage pays the overtime hours and makes the deduction at it: the amounts and
        // their totals follow.
        {QStringLiteral("normal_ucret"), {QStringLiteral("gucret"), QStringLiteral("saatucreti"), QStringLiteral("toplam_ucret"), kOrigin,
                                          QStringLiteral("nmucret"), QStringLiteral("hmucret"), QStringLiteral("tmucret"),
                                          QStringLiteral("ucretten_kesinti_tutar")}},
        // A typed daily wage pays the paid days: the wage of the days and the total follow it, and its
        // hourly wage makes the deduction and the overtime amounts.
        {QStringLiteral("gucret"), {QStringLiteral("saatucreti"), kOrigin, QStringLiteral("ucretten_kesinti_tutar"),
                                    QStringLiteral("nmucret"), QStringLiteral("hmucret"), QStringLiteral("tmucret"),
                                    QStringLiteral("normal_ucret"), QStringLiteral("toplam_ucret")}},
        {QStringLiteral("nmucret"), {QStringLiteral("toplam_ucret"), QStringLiteral("tmucret"), QStringLiteral("normal_mesai_saat")}},
        {QStringLiteral("hmucret"), {QStringLiteral("toplam_ucret"), QStringLiteral("tmucret"), QStringLiteral("tatil_mesai_saat")}},
        {QStringLiteral("normal_mesai_saat"), {QStringLiteral("nmucret"), QStringLiteral("tmucret"), QStringLiteral("toplam_ucret")}},
        {QStringLiteral("tatil_mesai_saat"), {QStringLiteral("hmucret"), QStringLiteral("tmucret"), QStringLiteral("toplam_ucret")}},
        {QStringLiteral("ncarpan"), {QStringLiteral("nmucret"), QStringLiteral("tmucret"), QStringLiteral("toplam_ucret")}},
        {QStringLiteral("hcarpan"), {QStringLiteral("hmucret"), QStringLiteral("tmucret"), QStringLiteral("toplam_ucret")}},
        {QStringLiteral("ucretten_kesinti_saat"), {QStringLiteral("ucretten_kesinti_tutar"), QStringLiteral("normal_ucret"),
                                                   QStringLiteral("toplam_ucret")}},
        {QStringLiteral("ucretten_kesinti_tutar"), {QStringLiteral("normal_ucret"), QStringLiteral("toplam_ucret")}},
        {QStringLiteral("saatucreti"), {QStringLiteral("ucretten_kesinti_tutar"), QStringLiteral("normal_ucret"), QStringLiteral("nmucret"),
                                        QStringLiteral("hmucret"), QStringLiteral("tmucret"), QStringLiteral("toplam_ucret"), kOrigin}}};
    const QStringList days{QStringLiteral("gun"), QStringLiteral("normal_gun"), QStringLiteral("tatil_gun"),
                           QStringLiteral("ntoplam"), QStringLiteral("htoplam"), QStringLiteral("ucizinli"),
                           QStringLiteral("ucretsizizin"), QStringLiteral("toplam_gun")};
    int bonus = 100, written = 0, walked = 0;
    for (const char* button : {"sakla", "JvXPButton1"}) {
        for (const char* pkod : {"P001", "P004"}) {
            QStringList fields;
            {
                attendance::TpuantajmanF* c = openCorrection(pkod);
                ASSERT_TRUE(c);
                for (QLineEdit* e : c->findChildren<QLineEdit*>())
                    if (e->isVisible() && !e->isReadOnly() && !e->objectName().isEmpty())
                        fields << e->objectName();
                press(c, "JvXPButton1");
            }
            for (const QString& field : fields) {
                SCOPED_TRACE((QString::fromLatin1(button) + u' ' + QString::fromLatin1(pkod) + u' ' + field).toStdString());
                const QHash<QString, QVariantMap> before = monthInTheFile();
                attendance::TpuantajmanF* c = openCorrection(pkod);
                ASSERT_TRUE(c);
                QLineEdit* e = c->edit(field);
                ASSERT_TRUE(e);
                // Another figure than shown, one the window takes.
                QString typed;
                if (field == QLatin1String("eksikgunnedeni"))
                    typed = e->text() == QLatin1String("01") ? QStringLiteral("03") : QStringLiteral("01");
                else if (days.contains(field)) {
                    // One day more or less, the month staying a month.
                    const int shown = e->text().toInt();
                    const int least = field == QLatin1String("gun") ? 26 : field == QLatin1String("toplam_gun") ? 2 : 1;
                    typed = QString::number(field == QLatin1String("ucretsizizin") ? (shown < 3 ? shown + 1 : shown - 1)
                                                                                     : (shown >= least ? shown - 1 : shown + 1));
                }
                else if (field.endsWith(QLatin1String("mesai_saat")))
                    typed = QString::number(e->text().toInt() + 130);
                else if (field.endsWith(QLatin1String("carpan")))
                    typed = QStringLiteral("2");
                else
                    typed = QStringLiteral("1234,5");
                answerYes();
                typeInto(e, typed);
                press(c, button);
                if (c->isVisible()) {
                    // Days the counts do not give were refused: KAPAT gives them up.
                    prompts->clear();
                    for (int k = 0; k < 5; ++k)
                        prompts->queueAnswer(Answer::No);
                    press(c, "JvXPButton1");
                }
                ASSERT_FALSE(c->isVisible()) << prompts->texts().join(u'\n').toStdString();
                const QHash<QString, QVariantMap> corrected = monthInTheFile();
                const QStringList byCorrection = differences(before, corrected);
                if (!byCorrection.isEmpty())
                    ++written;
                for (const QString& d : byCorrection) {
                    const QString column = d.section(u'.', 1).section(u':', 0, 0);
                    EXPECT_TRUE(d.startsWith(QString::fromLatin1(pkod)) && (column == field || follows.value(field).contains(column)))
                        << "the correction wrote what was not typed: " << d.toStdString();
                }

                typeIntoSheet("P003", col::Prim, qPrintable(QString::number(++bonus)));
                pressSheetSave();
                EXPECT_TRUE(prompts->lastText().startsWith(attendance::kMsgSheetSaved)) << prompts->texts().join(u'\n').toStdString();
                const QStringList bySheet = differences(corrected, monthInTheFile());
                for (const QString& d : bySheet)
                    EXPECT_TRUE(d.startsWith(QStringLiteral("P003.ikramiye"))) << "the sheet's save wrote what was not typed: "
                                                                               << d.toStdString();
                EXPECT_EQ(bySheet.size(), 1) << bySheet.join(u'\n').toStdString();
                ++walked;
            }
        }
    }
    EXPECT_GE(walked, 100);
    EXPECT_GE(written, 70) << "typing into the correction window wrote too seldom for the walk to tell anything";
}

INSTANTIATE_TEST_SUITE_P(
    Writes, SheetAndItsCorrection,
    ::testing::Values(CorrectionStep{"SaklaATypedWage", "P002", "normal_ucret", "31000", "sakla", "P003", col::Prim, "50"},
                      CorrectionStep{"KapatATypedBonus", "P002", "ikramiye", "750", "JvXPButton1", "P002", col::Prim, "900"},
                      CorrectionStep{"GenelGun", "P001", "gun", "20", "JvXPButton1", "P001", col::EksikGun, "2"},
                      CorrectionStep{"Sil", "P004", nullptr, nullptr, "silBut", "P003", col::Prim, "50"}),
    [](const auto& info) { return std::string(info.param.name); });


// ---- January 2025 of the company full of data, the sheet built from the cards and saved ----
// The days typed into the correction window are the days stored and paid (or the save is refused
// naming them), a row the window deleted is never written or blamed on another user, a rebuilt
// row is named at the save, and "%50 Ücret Ayarla" halves the row's wage wherever the cursor stands.


const WorkingPeriod kFullCompanyMonth{2025, 1};

class CorrectionOnTheFullCompany : public ProgramWalk {
protected:
    // The month's sheet built from the cards and saved once.
    void SetUp() override
    {
        startLoggedInto(QStringLiteral("A"), 2025);
        ASSERT_FALSE(HasFatalFailure());
        shell::Login::changeMonth(kFullCompanyMonth);
        fillCompanyWithPersons(WorkingPeriod(2024, 12));
        logInto(QStringLiteral("A"), 2025);
        shell::Login::changeMonth(kFullCompanyMonth);
        sheet = openMonthlySheet(*prompts);
        ASSERT_TRUE(sheet);
        ASSERT_GE(sheet->grid().dataRows(), 4);
        pressSheetSave();
        ASSERT_TRUE(prompts->lastText().startsWith(attendance::kMsgSheetSaved)) << told();
        ASSERT_TRUE(stored("P001"));
    }
    std::string told() { return prompts->texts().join(QStringLiteral("\n--\n")).toStdString(); }
    void answerYes()
    {
        prompts->clear();
        for (int k = 0; k < 10; ++k)
            prompts->queueAnswer(Answer::Yes);
    }
    void pressSheetSave()
    {
        answerYes();
        makeActive(sheet);
        QTest::mouseClick(sheet->findChild<QPushButton*>(QStringLiteral("sakla")), Qt::LeftButton);
    }
    static void press(QWidget* window, const char* button)
    {
        auto* b = window->findChild<QPushButton*>(QString::fromLatin1(button));
        ASSERT_TRUE(b) << button;
        makeActive(b);
        QTest::mouseClick(b, Qt::LeftButton);
    }
    attendance::TpuantajmanF* openCorrection(const char* pkod)
    {
        makeActive(sheet);
        const int row = sheet->grid().findRow(QString::fromLatin1(pkod));
        EXPECT_GE(row, 0) << pkod;
        if (row < 0)
            return nullptr;
        doubleClickCell(sheet->view(), row, col::Prim);
        attendance::TpuantajmanF* c = sheet->correctionWindow();
        EXPECT_TRUE(c && c->isVisible() && c->row().personel_kodu == QString::fromLatin1(pkod)) << pkod;
        return c && c->isVisible() ? c : nullptr;
    }
    // Replaces an edit's text by keys and leaves it with Tab.
    static void typeInto(QLineEdit* e, const QString& keys)
    {
        makeActive(e);
        QTest::mouseClick(e, Qt::LeftButton);
        QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(e, keys);
        QTest::keyClick(e, Qt::Key_Tab);
    }
    static std::optional<attendance::SheetRow> stored(const char* pkod)
    {
        return attendance::SheetStore(connections().db(Conn::Company)).person(kFullCompanyMonth, QString::fromLatin1(pkod));
    }
    bool saidAny(const QString& part)
    {
        for (const QString& t : prompts->texts())
            if (t.contains(part))
                return true;
        return false;
    }

    attendance::TaylikpunajF* sheet = nullptr;
};

// The days a stored row pays, by the window's day rule: the paid days are "Genel Gün" less the
// missing days, made of rest days, holidays, paid leave and normal days, and each is paid at the
// daily wage. Empty when the row agrees; else what disagrees.
QString paidDaysDisagreement(const attendance::SheetRow& r)
{
    QStringList out;
    const long normal = std::lround(r.gun - r.tatil_gun - r.ntoplam - r.htoplam - r.ucizinli - r.ucretsizizin);
    if (r.normal_gun != normal)
        out << QStringLiteral("normal_gun %1, the days give %2").arg(r.normal_gun).arg(normal);
    if (r.toplam_gun != r.gun - r.ucretsizizin)
        out << QStringLiteral("toplam_gun %1, Genel Gün less the missing days %2").arg(r.toplam_gun).arg(r.gun - r.ucretsizizin);
    if (toKurus(r.normal_ucret) != toKurus(r.toplam_gun * r.gucret - r.ucretten_kesinti_tutar))
        out << QStringLiteral("normal_ucret %1 for %2 days at %3").arg(r.normal_ucret).arg(r.toplam_gun).arg(r.gucret);
    return out.join(QStringLiteral("; "));
}

// The boxes of the correction window that take a month's day count, found by what they do: each
// refuses a fraction of a day and a 32nd day. What was typed is taken back with Escape.
QStringList correctionDayBoxes(attendance::TpuantajmanF* c, ScriptedPrompter& prompts)
{
    QStringList out;
    for (QLineEdit* e : c->findChildren<QLineEdit*>()) {
        if (!e->isVisible() || !e->isEnabled() || e->isReadOnly() || e->objectName().isEmpty())
            continue;
        bool refusedBoth = true;
        for (const char* text : {"1,5", "32"}) {
            prompts.clear();
            makeActive(e);
            QTest::mouseClick(e, Qt::LeftButton);
            QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(e, QString::fromLatin1(text));
            QTest::keyClick(e, Qt::Key_Tab);
            const bool refused = !prompts.texts().isEmpty();
            makeActive(e);
            QTest::mouseClick(e, Qt::LeftButton);
            QTest::keyClick(e, Qt::Key_Escape);
            refusedBoth = refusedBoth && refused;
        }
        if (refusedBoth)
            out << e->objectName();
    }
    prompts.clear();
    return out;
}

// Every day-count box of the window × figures a clerk types, with and without a wage of the days
// typed beside them, then SAKLA: the row stored pays the days the window's rule makes of the
// counts (normal and paid days, and the days' wage at the daily wage, or the daily wage from the
// wage typed), or the save is refused naming the counts and the file keeps the row as it was.
TEST_F(CorrectionOnTheFullCompany, EveryDayCountTypedIsPaidOrRefusedByName)
{
    QStringList boxes;
    {
        attendance::TpuantajmanF* c = openCorrection("P001");
        ASSERT_TRUE(c);
        boxes = correctionDayBoxes(c, *prompts);
        prompts->clear();
        for (int k = 0; k < 5; ++k)
            prompts->queueAnswer(Answer::No);
        press(c, "JvXPButton1"); // KAPAT
        ASSERT_FALSE(c->isVisible()) << told();
    }
    ASSERT_GE(boxes.size(), 7) << boxes.join(u',').toStdString();
    ASSERT_FALSE(boxes.contains(QStringLiteral("gucret"))) << "a wage box taken for a day count";

    const attendance::SheetRow original = *stored("P001");
    ASSERT_EQ(paidDaysDisagreement(original).toStdString(), "") << "the row as built";
    attendance::SheetStore store(connections().db(Conn::Company));
    int paid = 0, refused = 0;
    for (const QString& box : boxes) {
        for (const char* wage : {"", "2800"}) {
            QList<int> figures{0, 1, 2, 4, 7, 30};
            const int shown = int(std::lround(toRow(original, attendance::sheetFields()).number(box)));
            figures << shown + 1;
            if (shown > 0)
                figures << shown - 1;
            for (int figure : figures) {
                if (figure == shown)
                    continue;
                SCOPED_TRACE((box + u' ' + QString::number(figure) + QStringLiteral(" wage ") + QString::fromLatin1(wage)).toStdString());
                store.update(original);
                attendance::TpuantajmanF* c = openCorrection("P001");
                ASSERT_TRUE(c);
                answerYes();
                if (*wage)
                    typeInto(c->edit(QStringLiteral("normal_ucret")), QString::fromLatin1(wage));
                typeInto(c->edit(box), QString::number(figure));
                press(c, "sakla");
                const attendance::SheetRow now = *stored("P001");
                QString refusal;
                for (const QString& t : prompts->texts())
                    if (t.contains(QStringLiteral("birbirini tutmuyor")) || t == QString::fromUtf8(attendance::kMsgNoWageBasis))
                        refusal = t;
                if (!refusal.isEmpty()) {
                    ++refused;
                    if (refusal.contains(QStringLiteral("birbirini tutmuyor"))) {
                        EXPECT_TRUE(refusal.contains(QStringLiteral("P001")) && refusal.contains(QStringLiteral("Gün ")))
                            << "the refusal names the person and the counts: " << refusal.toStdString();
                        EXPECT_TRUE(refusal.contains(QStringLiteral(" olmalı")) || refusal.contains(QStringLiteral("aşılıyor")))
                            << "the refusal says what the counts make: " << refusal.toStdString();
                    }
                    // Genel Gün is stored as soon as it is left, when its days agree.
                    EXPECT_EQ(paidDaysDisagreement(now).toStdString(), "") << "the file after a refusal";
                } else {
                    ++paid;
                    EXPECT_EQ(paidDaysDisagreement(now).toStdString(), "") << "stored: " << told();
                    const double typed = toRow(now, attendance::sheetFields()).number(box);
                    if (box != QLatin1String("normal_gun") && box != QLatin1String("toplam_gun")) {
                        EXPECT_EQ(typed, figure) << "the count typed is the count stored";
                    }
                    if (*wage) {
                        EXPECT_EQ(toKurus(now.normal_ucret), toKurus(2800));
                        if (now.toplam_gun > 0) {
                            EXPECT_EQ(std::llround(now.gucret * 1e4), std::llround((2800 + now.ucretten_kesinti_tutar) / now.toplam_gun * 1e4))
                                << "the daily wage of the wage typed over the paid days";
                        }
                    } else {
                        EXPECT_EQ(std::llround(now.gucret * 1e4), std::llround(original.gucret * 1e4)) << "the daily wage stays";
                    }
                }
                // What is left typed (a refusal) is given up.
                prompts->clear();
                for (int k = 0; k < 5; ++k)
                    prompts->queueAnswer(Answer::No);
                press(c, "JvXPButton1"); // KAPAT
                ASSERT_FALSE(c->isVisible()) << told();
                EXPECT_EQ(paidDaysDisagreement(*stored("P001")).toStdString(), "") << "after KAPAT: " << told();
            }
        }
    }
    EXPECT_GE(paid, 30);
    EXPECT_GE(refused, 1);
    store.update(original);
}

// The counts of the example, typed into their boxes one after the other, "Genel Gün"
// typed as it stood and left with Tab, then SAKLA: 23 normal and 28 paid days, paid at the daily
// wage; with a wage of 2.800 typed too, a daily wage of 100.
struct CorrectionTypedDays {
    const char* name;
    const char* wage; // typed into "Normal Ücr." first, or empty
};

class CorrectionDaysOfTheExample : public CorrectionOnTheFullCompany, public ::testing::WithParamInterface<CorrectionTypedDays> {};

TEST_P(CorrectionDaysOfTheExample, AreTheDaysStoredAndPaid)
{
    attendance::SheetStore store(connections().db(Conn::Company));
    attendance::SheetRow start = *stored("P001");
    start.gun = 30;
    start.tatil_gun = 8;
    start.ntoplam = 1;
    start.htoplam = 0;
    start.ucizinli = 0;
    start.ucretsizizin = 0;
    start.normal_gun = 21;
    start.toplam_gun = 30;
    start.normal_ucret = R2(30 * start.gucret - start.ucretten_kesinti_tutar);
    store.update(start);
    attendance::TpuantajmanF* c = openCorrection("P001");
    ASSERT_TRUE(c);
    answerYes();
    if (*GetParam().wage)
        typeInto(c->edit(QStringLiteral("normal_ucret")), QString::fromLatin1(GetParam().wage));
    for (const auto& [box, figure] : {std::pair{"tatil_gun", "4"}, {"ntoplam", "1"}, {"htoplam", "0"}, {"ucretsizizin", "2"}, {"gun", "30"}})
        typeInto(c->edit(QString::fromLatin1(box)), QString::fromLatin1(figure));
    press(c, "sakla");
    const attendance::SheetRow now = *stored("P001");
    EXPECT_EQ(now.normal_gun, 23) << told();
    EXPECT_EQ(now.toplam_gun, 28);
    EXPECT_EQ(now.ucretsizizin, 2);
    if (*GetParam().wage) {
        EXPECT_EQ(toKurus(now.gucret), toKurus(100));
        EXPECT_EQ(toKurus(now.normal_ucret), toKurus(2800));
    } else {
        EXPECT_EQ(toKurus(now.gucret), toKurus(start.gucret));
        EXPECT_EQ(toKurus(now.normal_ucret), toKurus(28 * start.gucret - start.ucretten_kesinti_tutar)) << "the two missing days are not paid";
    }
    press(c, "JvXPButton1");
}

INSTANTIATE_TEST_SUITE_P(Typed, CorrectionDaysOfTheExample,
                         ::testing::Values(CorrectionTypedDays{"DaysAlone", ""}, CorrectionTypedDays{"WithAWage", "2800"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A normal day count typed that the other counts do not give: SAKLA refuses naming it and what
// the counts make, and KAPAT asks before the typing goes (Hayır gives it up, the file unchanged).
TEST_F(CorrectionOnTheFullCompany, DaysThatDisagreeAreRefusedByName)
{
    const attendance::SheetRow before = *stored("P001");
    attendance::TpuantajmanF* c = openCorrection("P001");
    ASSERT_TRUE(c);
    answerYes();
    typeInto(c->edit(QStringLiteral("normal_gun")), QString::number(before.normal_gun > 3 ? before.normal_gun - 3 : before.normal_gun + 3));
    press(c, "sakla");
    ASSERT_TRUE(saidAny(QStringLiteral("birbirini tutmuyor"))) << told();
    EXPECT_TRUE(saidAny(QStringLiteral("Normal Gün"))) << told();
    EXPECT_EQ(stored("P001")->normal_gun, before.normal_gun);
    prompts->clear();
    prompts->queueAnswer(Answer::No);
    press(c, "JvXPButton1");
    EXPECT_FALSE(c->isVisible()) << told();
    EXPECT_EQ(stored("P001")->normal_gun, before.normal_gun);
}

// "BU PERSONELİN PUANTAJINI SİL": the window then shows no row. A figure typed after it goes
// nowhere; SAKLA and KAPAT never blame another user, never write the row back, and say the truth;
// a row chosen in the list is shown and corrected again.
TEST_F(CorrectionOnTheFullCompany, AfterItsOwnDeleteTheWindowSaysTheRowIsGone)
{
    attendance::TpuantajmanF* c = openCorrection("P004");
    ASSERT_TRUE(c);
    answerYes();
    press(c, "silBut");
    ASSERT_FALSE(stored("P004")) << told();
    ASSERT_TRUE(c->isVisible());
    prompts->clear();
    QLineEdit* bonus = c->edit(QStringLiteral("ikramiye"));
    makeActive(bonus);
    QTest::mouseClick(bonus, Qt::LeftButton);
    QTest::keyClicks(bonus, QStringLiteral("500"));
    EXPECT_NE(bonus->text(), QStringLiteral("500")) << "the form takes figures for a row that is gone";
    for (const char* button : {"sakla", "JvXPButton1"}) {
        SCOPED_TRACE(button);
        for (int k = 0; k < 5; ++k)
            prompts->queueAnswer(Answer::Yes);
        press(c, button);
        EXPECT_FALSE(saidAny(QStringLiteral("başka bir kullanıcı"))) << told();
        EXPECT_FALSE(stored("P004")) << "the deleted row was written back";
    }
    EXPECT_TRUE(saidAny(QStringLiteral("P004"))) << "SAKLA says the row was deleted here: " << told();
    EXPECT_FALSE(c->isVisible()) << "KAPAT closes";

    // Opened again from the sheet, on another row: corrected as usual.
    c = openCorrection("P003");
    ASSERT_TRUE(c);
    answerYes();
    typeInto(c->edit(QStringLiteral("ikramiye")), QStringLiteral("75"));
    press(c, "sakla");
    EXPECT_EQ(toKurus(stored("P003")->ikramiye), toKurus(75)) << told();
    // Deleted, then another row chosen in the window's list: shown and written again.
    answerYes();
    press(c, "silBut");
    ASSERT_FALSE(stored("P003"));
    auto* list = c->findChild<QTableWidget*>(QStringLiteral("hizligir"));
    ASSERT_TRUE(list);
    int p002 = -1;
    for (int r = 0; r < list->rowCount(); ++r)
        if (list->item(r, 0) && list->item(r, 0)->text() == QLatin1String("P002"))
            p002 = r;
    ASSERT_GE(p002, 0);
    clickCell(list, p002, 1);
    ASSERT_EQ(c->row().personel_kodu, QStringLiteral("P002"));
    answerYes();
    typeInto(c->edit(QStringLiteral("ikramiye")), QStringLiteral("65"));
    press(c, "sakla");
    EXPECT_EQ(toKurus(stored("P002")->ikramiye), toKurus(65)) << told();
    EXPECT_FALSE(saidAny(QStringLiteral("başka bir kullanıcı"))) << told();
    press(c, "JvXPButton1");
}

// A row the window deleted is shown again when the sheet is built again; a save with nothing set
// for him leaves it deleted and names it once, whether the sheet was closed and opened again or
// the program logged in anew; a figure typed for him writes it.
struct SheetReopening {
    const char* name;
    bool logInAgain;
};

class CorrectionRebuiltRow : public CorrectionOnTheFullCompany, public ::testing::WithParamInterface<SheetReopening> {};

TEST_P(CorrectionRebuiltRow, IsNamedAtTheSave)
{
    attendance::TpuantajmanF* c = openCorrection("P004");
    ASSERT_TRUE(c);
    answerYes();
    press(c, "silBut");
    press(c, "JvXPButton1");
    ASSERT_FALSE(stored("P004"));
    answerYes();
    press(sheet, "JvXPButton3"); // Kapat
    ASSERT_FALSE(sheet->isVisible());
    if (GetParam().logInAgain) {
        logInto(QStringLiteral("A"), 2025);
        shell::Login::changeMonth(kFullCompanyMonth);
    }
    sheet = openMonthlySheet(*prompts);
    ASSERT_TRUE(sheet);
    const int row = sheet->grid().findRow(QStringLiteral("P004"));
    ASSERT_GE(row, 0) << "built from the card";
    makeActive(sheet);
    clickCell(sheet->view(), sheet->grid().findRow(QStringLiteral("P003")), col::Prim);
    QTest::keyClicks(sheet->view(), QStringLiteral("50"));
    pressSheetSave();
    EXPECT_FALSE(stored("P004")) << told();
    EXPECT_TRUE(prompts->lastText().startsWith(attendance::kMsgSheetSaved)) << told();
    EXPECT_TRUE(prompts->lastText().contains(QStringLiteral("P004"))) << "the row kept deleted is named: " << told();
    EXPECT_FALSE(prompts->lastText().contains(QStringLiteral("P003"))) << told();
    // Named once: the next save names nobody, and still leaves it deleted.
    clickCell(sheet->view(), sheet->grid().findRow(QStringLiteral("P003")), col::Prim);
    QTest::keyClicks(sheet->view(), QStringLiteral("60"));
    pressSheetSave();
    EXPECT_EQ(prompts->lastText().toStdString(), attendance::kMsgSheetSaved.toStdString());
    EXPECT_FALSE(stored("P004")) << told();
    // A figure typed for him: his row is written.
    clickCell(sheet->view(), sheet->grid().findRow(QStringLiteral("P004")), col::Prim);
    QTest::keyClicks(sheet->view(), QStringLiteral("70"));
    pressSheetSave();
    ASSERT_TRUE(stored("P004")) << told();
    EXPECT_EQ(stored("P004")->ikramiye, 70);
}

INSTANTIATE_TEST_SUITE_P(Opened, CorrectionRebuiltRow,
                         ::testing::Values(SheetReopening{"SheetClosedAndOpened", false}, SheetReopening{"LoggedInAgain", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// "%50 Ücret Ayarla" with the cursor on every column of a row: the daily and hourly wage are half
// the card's and the wage of the days follows them, on the grid and in the file after "Sakla";
// the other rows keep theirs. "Tam Ücreti Tekrar Ayarla" gives the card's wage back the same way.
TEST_F(CorrectionOnTheFullCompany, HalfWageWhereverTheCursorStands)
{
    const int row = sheet->grid().findRow(QStringLiteral("P001"));
    ASSERT_GE(row, 0);
    attendance::SheetGrid& g = sheet->grid();
    const double fullDaily = g.number(row, col::Gucret), fullHourly = g.number(row, col::SaatUcreti);
    ASSERT_GT(fullDaily, 0);
    const auto others = [&] {
        QStringList out;
        for (int r = 0; r < g.dataRows(); ++r)
            if (r != row)
                out << g.text(r, col::Gucret) + u'|' + g.text(r, col::ToplamUcret) + u'|' + g.text(r, col::SaatUcreti);
        return out;
    };
    const QStringList othersBefore = others();
    int walked = 0;
    for (int column = 0; column < attendance::kColumnCount; ++column) {
        SCOPED_TRACE(column);
        for (const auto& [item, factor] : {std::pair{"%50 Ücret Ayarla", 0.5}, std::pair{"Tam Ücreti Tekrar Ayarla", 1.0}}) {
            SCOPED_TRACE(item);
            answerYes();
            if (!popupItemOnCell(sheet->view(), row, column, QString::fromUtf8(item)))
                continue;
            EXPECT_EQ(std::llround(g.number(row, col::Gucret) * 1e4), std::llround(fullDaily * factor * 1e4)) << told();
            EXPECT_EQ(std::llround(g.number(row, col::SaatUcreti) * 1e3), std::llround(fullHourly * factor * 1e3));
            EXPECT_EQ(toKurus(g.number(row, col::ToplamUcret)),
                      toKurus(g.number(row, col::ToplamGun) * g.number(row, col::Gucret) - g.number(row, col::KesintiTutar)))
                << "the wage of the days follows the daily wage";
            EXPECT_EQ(others(), othersBefore) << "another row's wage changed";
            if (column == col::ToplamUcret || column == col::Gucret || column == col::Prim) {
                pressSheetSave();
                ASSERT_TRUE(prompts->lastText().startsWith(attendance::kMsgSheetSaved)) << told();
                const attendance::SheetRow s = *stored("P001");
                EXPECT_EQ(std::llround(s.gucret * 1e4), std::llround(fullDaily * factor * 1e4));
                EXPECT_EQ(toKurus(s.normal_ucret), toKurus(s.toplam_gun * s.gucret - s.ucretten_kesinti_tutar));
            }
            ++walked;
        }
    }
    EXPECT_GE(walked, 40);
}

} // namespace
} // namespace velmora::test
