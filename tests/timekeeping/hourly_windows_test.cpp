/*
 * Drives the hourly sheet window, the monthly sheet that takes its figures and the Excel import
 * window through their widgets and models, then checks the grid, the saved rows and the prompts.
 * Figures enter through the table model, through a cell's editor or directly into the sheet, and
 * the buttons then save them, post them to the current accounts or delete them. The prompts are
 * shared state: an answer has to be queued before the click that asks, because the click runs its
 * handler to the end before returning. The table model starts below the sheet's two heading rows,
 * so model row 0 and sheet row 2 are the same line of P1.
 */
#include "accounts/perscari_table.h"
#include "accounts/posting.h"
#include "attendance/TaylikpunajF.h"
#include "attendance/attendance_fixture.h"
#include "common/xlsx_writer.h"
#include "timekeeping/TpuantajexcelalF.h"
#include "timekeeping/TsaatPuantajF.h"
#include "timekeeping/hourly_shell.h"
#include "timekeeping/hourly_store.h"
#include "timekeeping/saatpuantaj_schema.h"

#include <QPushButton>
#include <QApplication>
#include <QKeyEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include "common/amount_text.h"
#include "common/frozen_columns.h"
#include <gtest/gtest.h>

namespace velmora::test {
namespace {

using timekeeping::TsaatPuantajF;

// A company file with the months of 2024 and two persons, P1 with a gross wage and P2 without one.
// Tests that need another person add him before calling hourly(), so that he is there when the
// month is opened.
struct HourlyWindowFixture : AttendanceFixture {
    const WorkingPeriod jan{2024, 1};
    void SetUp() override
    {
        accounts::registerAccountTables();
        timekeeping::registerHourlySheetTable();
        AttendanceFixture::SetUp();
        // Gives the year its rows in bordroay, January's 202401 among them; the test of a month
        // outside the working year takes that row away again.
        shell::WorkingYear(db).addMissingMonths(2024);
        // The wage is chosen to divide evenly: 22500 / 30 = 750 a day, the figure the wage checks
        // on the monthly sheet expect.
        addPerson(QStringLiteral("P1"), Row{{QStringLiteral("aldigi_ucret_brut"), 22500.0}});
        addPerson(QStringLiteral("P2"));
    }
    // The window comes back with January open but not shown; tests that need a cell editor, focus
    // or column widths call show() themselves. The caller owns it, so as a local of the test body
    // it is gone before the fixture is torn down.
    std::unique_ptr<TsaatPuantajF> hourly()
    {
        auto w = std::make_unique<TsaatPuantajF>(db);
        // Fixed rates are put in before openMonth, so the month is opened with them and not with
        // the window's own source.
        w->setRatesSource([](const WorkingPeriod&) { return attendance::RatesOutcome{plainRates(), {}}; });
        w->openMonth(jan);
        return w;
    }
    // Finds the button by its object name and does not check the result, so the name must exist.
    // QPushButton::click() works on a window that is not shown, but does nothing on a disabled
    // button and does not move the focus as a real mouse click can.
    static void click(QWidget* w, const char* name) { w->findChild<QPushButton*>(QString::fromLatin1(name))->click(); }
};

TEST_F(HourlyWindowFixture, TypeSaveReloadAndDeleteThroughTheButtons)
{
    auto w = hourly();
    EXPECT_EQ(w->windowTitle(), QString::fromUtf8("Velmora - Saat Puantaj ve Mesai Girişleri"));
    ASSERT_EQ(w->sheet().persons(), 2);
    auto* model = w->view()->model();
    const int day2 = w->sheet().dayColumn(2);
    EXPECT_FALSE(model->setData(model->index(0, day2), QStringLiteral("7a"), Qt::EditRole)) << "only digits and the comma";
    ASSERT_TRUE(model->setData(model->index(0, day2), QStringLiteral("7,30"), Qt::EditRole));
    // The model's setData also brings the totals up to date: one day of 7,30 gives a total of 7,30
    // with no separate recalculation.
    EXPECT_EQ(w->sheet().text(2, w->sheet().colAllTotal()), QStringLiteral("7,30"));
    EXPECT_FALSE(model->flags(model->index(0, w->sheet().colOtherAmount())) & Qt::ItemIsEditable);
    click(w.get(), "sakla");
    // Both persons get a row, P2 too, although nothing was typed for him.
    ASSERT_EQ(timekeeping::HourlyStore(db).saved(jan).size(), 2u);

    prompts->queueAnswer(Answer::Yes);
    click(w.get(), "JvXPButton7"); // "Cari Hesaba Aktar"
    EXPECT_EQ(RowStore(db, accounts::cari::table).count(), 1) << "a total of 0 posts nothing";

    // "Tamamen Sil": Yes, then No to "stop?" deletes; any other answer keeps the month.
    prompts->queueAnswer(Answer::Yes);
    prompts->queueAnswer(Answer::Yes);
    click(w.get(), "sil");
    EXPECT_TRUE(timekeeping::HourlyStore(db).hasSaved(jan));
    prompts->queueAnswer(Answer::Yes);
    prompts->queueAnswer(Answer::No);
    click(w.get(), "sil");
    EXPECT_FALSE(timekeeping::HourlyStore(db).hasSaved(jan));
    EXPECT_TRUE(w->sheet().text(2, day2).isEmpty()) << "the grid was built again";
}

TEST_F(HourlyWindowFixture, EveryColumnShowsItsWholeTextAndTheFixedOnesAreWidenedLikeTheOthers)
{
    // Long name, duty and wage texts make the widths depend on the contents; short ones could fit
    // a default width by chance.
    addPerson(QStringLiteral("P3"), Row{{QStringLiteral("adi"), QStringLiteral("Muhammed Abdurrahman")},
                                        {QStringLiteral("soyadi"), QStringLiteral("Karamustafaoğulları")},
                                        {QStringLiteral("gorevi"), QStringLiteral("Bilgi İşlem Sorumlusu")},
                                        {QStringLiteral("aldigi_ucret_brut"), 1234567.89}});
    auto w = hourly();
    w->show();
    QTableView* view = w->view();
    QAbstractItemModel* model = view->model();
    // A figure typed after the window is shown has to fit as well, so it goes in before the widths
    // are measured.
    ASSERT_TRUE(model->setData(model->index(4, w->sheet().dayColumn(3)), QStringLiteral("11,45"), Qt::EditRole));
    QApplication::processEvents();
    const QFontMetrics fm(view->font());
    for (int c = 0; c < model->columnCount(); ++c) {
        for (int r = 0; r < model->rowCount(); ++r) {
            const QString text = model->index(r, c).data().toString();
            // The 6 pixels are room beyond the bare text, so that a cell whose text fits exactly
            // still counts as too narrow.
            EXPECT_LE(fm.horizontalAdvance(text) + 6, view->columnWidth(c))
                << "row " << r << " column " << c << " \"" << text.toStdString() << "\"";
        }
        const QString head = model->headerData(c, Qt::Horizontal).toString();
        // A heading may run over several lines, and each of them has to fit by itself.
        for (const QString& line : head.split(u'\n'))
            EXPECT_LE(fm.horizontalAdvance(line), view->columnWidth(c)) << "heading of column " << c;
    }
    // The name stands on the fixed columns' overlay: widened there, the grid's column follows.
    auto* frozen = view->findChild<FrozenColumns*>();
    ASSERT_NE(frozen, nullptr);
    QHeaderView* fixedHeads = frozen->overlay()->horizontalHeader();
    EXPECT_EQ(fixedHeads->sectionResizeMode(2), QHeaderView::Interactive);
    // 40 pixels more than the present width, so the checks below cannot pass on a width that was
    // already there.
    const int wide = view->columnWidth(2) + 40;
    fixedHeads->resizeSection(2, wide);
    EXPECT_EQ(view->columnWidth(2), wide);
    EXPECT_EQ(frozen->overlay()->columnWidth(2), wide);
}

TEST_F(HourlyWindowFixture, TamamenSilTakesTheMonthsAccrualAlongAndNothingElse)
{
    auto w = hourly();
    auto* model = w->view()->model();
    ASSERT_TRUE(model->setData(model->index(0, w->sheet().dayColumn(2)), QStringLiteral("7,30"), Qt::EditRole));
    click(w.get(), "sakla");
    prompts->queueAnswer(Answer::Yes);
    click(w.get(), "JvXPButton7"); // "Cari Hesaba Aktar": the S.PUANTAJ accrual
    RowStore cari(db, accounts::cari::table);
    // Only P1 has hours, so there is one accrual and none for P2.
    ASSERT_EQ(cari.count(Where(accounts::cari::marker, accounts::marker::Hourly)), 1);
    // What is not the month's hourly accrual stays: a manual movement, February's accrual.
    cari.insert(Row{{accounts::cari::code, QStringLiteral("P1")}, {accounts::cari::month, jan.text()},
                    {accounts::cari::credit, 100.0}});
    // This row has the hourly marker but another month, while the one above has the month but no
    // marker. A deletion that looked at only one of the two would take one of them along.
    cari.insert(Row{{accounts::cari::code, QStringLiteral("P1")}, {accounts::cari::month, QStringLiteral("202402")},
                    {accounts::cari::marker, accounts::marker::Hourly}, {accounts::cari::credit, 200.0}});

    prompts->queueAnswer(Answer::Yes);
    prompts->queueAnswer(Answer::No);
    click(w.get(), "sil");
    EXPECT_FALSE(timekeeping::HourlyStore(db).hasSaved(jan));
    EXPECT_EQ(cari.count(Where(accounts::cari::marker, accounts::marker::Hourly).and_(accounts::cari::month, jan.text())), 0)
        << "the deleted month's accrual went with its rows";
    // Three movements less January's accrual leave the two put in by hand.
    EXPECT_EQ(cari.count(), 2);
    EXPECT_EQ(scalar(db, QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
}

TEST_F(HourlyWindowFixture, SaveOfAMonthOutsideTheWorkingYearWritesNothing)
{
    // Exactly one row must go, otherwise January would still be in the working year and the test
    // would prove nothing.
    ASSERT_EQ(RowStore(db, QStringLiteral("bordroay")).removeWhere(Where(QStringLiteral("byiliayi"), 202401)), 1);
    auto w = hourly();
    auto* model = w->view()->model();
    ASSERT_TRUE(model->setData(model->index(0, w->sheet().dayColumn(2)), QStringLiteral("7,30"), Qt::EditRole));
    // Drops whatever was said while opening and typing, so that the check for silence covers the
    // save alone.
    prompts->clear();
    click(w.get(), "sakla");
    EXPECT_FALSE(timekeeping::HourlyStore(db).hasSaved(jan));
    EXPECT_TRUE(prompts->records().empty()) << "silently";
}

TEST_F(HourlyWindowFixture, VeriAlSourcesAndThePopUpItemsOnTheMonthlySheet)
{
    auto hourlyWindow = hourly();
    hourlyWindow->sheet().setText(2, hourlyWindow->sheet().dayColumn(2), QStringLiteral("150,00"));
    // setText on the sheet goes past the model, and with it past the limit of 24 hours a day, so
    // the totals are recalculated explicitly before saving.
    hourlyWindow->sheet().recalcAll();
    click(hourlyWindow.get(), "sakla");

    attendance::TaylikpunajF sheet(db, QSqlDatabase(), shippedCalendar(), [](const Row&, const attendance::SheetRates&) { return true; });
    sheet.setRatesSource([](const WorkingPeriod&) { return attendance::RatesOutcome{plainRates(), {}}; });
    sheet.openMonth(jan);
    attendance::SheetGrid& g = sheet.grid();
    const int p1 = g.findRow(QStringLiteral("P1"));
    ASSERT_GE(p1, 0);

    prompts->queueAnswer(Answer::No);
    // The answer No is used up here; the second call below asks again and gets Yes.
    timekeeping::timekeepingSource(&sheet, db, attendance::SheetSource::Hourly);
    EXPECT_NE(g.text(p1, attendance::col::ToplamGun), QStringLiteral("20")) << "No leaves the sheet";
    prompts->queueAnswer(Answer::Yes);
    timekeeping::timekeepingSource(&sheet, db, attendance::SheetSource::Hourly);
    EXPECT_EQ(g.text(p1, attendance::col::EksikNeden), QStringLiteral("07"));
    // Days counted and days missing must add up to the days of the month, however the hours were
    // turned into days.
    EXPECT_EQ(g.number(p1, attendance::col::ToplamGun) + g.number(p1, attendance::col::EksikGun), g.number(p1, attendance::col::AydakiGun));

    // "%50 Ücret (Kısa Çalışma)" halves only reasons 18 and 27; "%50 Ücret Ayarla" the row.
    g.setText(p1, attendance::col::EksikNeden, QStringLiteral("12"));
    // The reason just set, 12, is neither 18 nor 27, so the hourly wage must come through the next
    // call unchanged.
    const QString before = g.text(p1, attendance::col::SaatUcreti);
    timekeeping::timekeepingSource(&sheet, db, attendance::SheetSource::ShortTime);
    EXPECT_EQ(g.text(p1, attendance::col::SaatUcreti), before);
    // Half of the card's daily wage: 22500 / 30 * 0.5 = 375.
    timekeeping::cardWage(&sheet, db, {p1}, 0.5);
    EXPECT_EQ(g.text(p1, attendance::col::Gucret), QStringLiteral("375,0000"));
    // Factor 1 brings back 750, which shows that the wage is worked out from the person's card
    // each time; multiplying the 375 in the cell by 1 would have left it at 375.
    timekeeping::cardWage(&sheet, db, {p1}, 1);
    EXPECT_EQ(g.text(p1, attendance::col::Gucret), QStringLiteral("750,0000"));
}

TEST_F(HourlyWindowFixture, ImportWindowWritesTheMonthlySheetAndKeepsItsSettings)
{
    // Points the program's home at the test's own directory, where the settings file is looked for
    // at the end.
    qputenv("VELMORA_HOME", dir.path().toLocal8Bit());
    attendance::SheetGrid g = buildMonth(2024, 1);
    int written = 0;
    // The window reaches the grid through a callback and reports a write through another. Both
    // capture locals by reference, so g and written are declared first and outlive it.
    timekeeping::TpuantajexcelalF w([&g] { return &g; }, [&written] { ++written; });
    XlsxWriter book;
    // Rows and columns count from 0 here: the code is in the first column and the 20 days in the
    // third.
    book.setText(0, 0, QStringLiteral("P1"));
    book.setNumber(0, 2, 20);
    ASSERT_TRUE(book.save(dir.filePath(QStringLiteral("a.xlsx"))));
    ASSERT_TRUE(w.readWorkbook(dir.filePath(QStringLiteral("a.xlsx"))));
    EXPECT_EQ(w.findChild<QLineEdit*>(QStringLiteral("bitsatirE"))->text(), QStringLiteral("2"));
    w.findChild<QPushButton*>(QStringLiteral("sicilaktarBut"))->click();
    EXPECT_EQ(written, 1);
    // 20 days listed of January's 31 leave 11 missing: a month paid monthly pays 30 less them.
    EXPECT_EQ(g.text(g.findRow(QStringLiteral("P1")), attendance::col::NormalGun), QStringLiteral("19"));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("ExcelPuantajAyar.ini"))));

    // A book that cannot be read returns false and leaves what the previous one had put into the
    // window.
    EXPECT_FALSE(w.readWorkbook(dir.filePath(QStringLiteral("missing.xlsx"))));
    EXPECT_EQ(w.findChild<QLineEdit*>(QStringLiteral("bitsatirE"))->text(), QStringLiteral("2")) << "the grid stays";
}


// Qt's warnings while a block runs (an editor committed after the view lost it says so).
struct QtWarnings {
    // Static because Qt takes the message handler as a plain function pointer: the lambda cannot
    // capture anything and needs a place it can reach without an object. The list is emptied by
    // each new QtWarnings, so only one should be alive at a time.
    static inline QStringList said;
    QtMessageHandler before;
    // While this handler is installed, messages are not passed on to the earlier one; warnings and
    // critical messages are kept and the rest are dropped.
    QtWarnings() : before(qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& m) {
        if (type == QtWarningMsg || type == QtCriticalMsg)
            said << m;
    })) { said.clear(); }
    ~QtWarnings() { qInstallMessageHandler(before); }
};

TEST_F(HourlyWindowFixture, ACellTypedIsCommittedByItsOwnEditorAndAFigureThatIsNoneIsRefused)
{
    auto w = hourly();
    w->show();
    QTableView* view = w->view();
    const QModelIndex day2 = view->model()->index(0, w->sheet().dayColumn(2));
    // Declared after the window, so it is destroyed first and the window's own destruction is not
    // recorded.
    QtWarnings warnings;
    // The rounds build on each other: 7,30 is taken first and must still stand after the text with
    // two commas and after the Arabic-Indic digits, which are digits to Unicode but not ASCII
    // ones.
    for (const auto& [typed, stored] : {std::pair{"7,30", "7,30"}, std::pair{"1,2,3", "7,30"}, std::pair{"\u0661\u0662", ""}}) {
        view->setCurrentIndex(day2);
        view->edit(day2);
        // The open editor is normally found as the cell's index widget, otherwise as the widget
        // with the focus. Anything but a line edit becomes null and stops the test at the
        // assertion.
        auto* editor = qobject_cast<QLineEdit*>(view->indexWidget(day2) ? view->indexWidget(day2) : QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        for (const QChar ch : QString::fromUtf8(typed)) {
            // A character outside ASCII has no matching key code here, so it is sent as key 0; the
            // line edit takes the character from the event's text.
            QKeyEvent press(QEvent::KeyPress, ch.unicode() < 128 ? ch.unicode() : 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(editor, &press);
        }
        // setText puts the text in whatever the single keys let through, so the commit itself has
        // to do the refusing.
        editor->setText(QString::fromUtf8(typed)); // pasted whole as well
        prompts->clear();
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(editor, &enter);
        QApplication::processEvents();
        QApplication::processEvents(); // a refusal is told once the editor's commit has returned
        const bool figure = isMoneyText(QString::fromUtf8(typed));
        EXPECT_EQ(w->sheet().text(2, w->sheet().dayColumn(2)), QString::fromUtf8(figure ? typed : "7,30")) << typed;
        if (!figure) {
            // The heading's line breaks are turned into single spaces by simplified(), as the
            // message names the day on one line.
            EXPECT_EQ(prompts->lastText(), hourlyCellRefusal(w->sheet(), 2, view->model()->headerData(day2.column(), Qt::Horizontal).toString().simplified(),
                                                             QString::fromUtf8(typed), unsignedRule(24)));
        }
        (void)stored;
    }
    // Only Qt's complaint about an editor that does not belong to the view counts; other warnings
    // do not fail the test.
    EXPECT_TRUE(warnings.said.filter(QStringLiteral("does not belong")).isEmpty()) << warnings.said.join(u'\n').toStdString();
}

// Keys typed one by one into a day: a day holds at most 24 hours, so "9999999" is refused with
// the message naming the day, and the row's hours and overtime stay as they were.
TEST_F(HourlyWindowFixture, ADayCellTakesAtMostADaysHours)
{
    auto w = hourly();
    w->show();
    QTableView* view = w->view();
    const QModelIndex day2 = view->model()->index(0, w->sheet().dayColumn(2));
    const QString caption = view->model()->headerData(day2.column(), Qt::Horizontal).toString().simplified();
    // A pair whose two texts are equal is accepted, any other is refused and keeps the earlier
    // figure: 24 is the highest allowed, 9999999 and 24,30 leave it standing, and 7,30 replaces
    // it.
    for (const auto& [typed, kept] : {std::pair{"24", "24"}, std::pair{"9999999", "24"}, std::pair{"24,30", "24"}, std::pair{"7,30", "7,30"}}) {
        view->setCurrentIndex(day2);
        view->edit(day2);
        auto* editor = qobject_cast<QLineEdit*>(view->indexWidget(day2) ? view->indexWidget(day2) : QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        for (const QChar ch : QString::fromUtf8(typed)) {
            QKeyEvent press(QEvent::KeyPress, ch.unicode(), Qt::NoModifier, QString(ch));
            QApplication::sendEvent(editor, &press);
        }
        // The editor lets every one of these keys in, so a refusal can only come from the commit.
        ASSERT_EQ(editor->text(), QString::fromUtf8(typed));
        // Read after typing but before Return, so it is the total a refused commit has to leave
        // alone.
        const QString totalBefore = w->sheet().text(2, w->sheet().colAllTotal());
        prompts->clear();
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(editor, &enter);
        QApplication::processEvents();
        QApplication::processEvents(); // a refusal is told once the editor's commit has returned
        EXPECT_EQ(w->sheet().text(2, w->sheet().dayColumn(2)), QString::fromUtf8(kept)) << typed;
        if (QString::fromUtf8(typed) != QString::fromUtf8(kept)) {
            // The whole list of prompts is compared, so a second message would fail as much as a
            // missing one.
            EXPECT_EQ(prompts->texts(), QStringList{hourlyCellRefusal(w->sheet(), 2, caption, QString::fromUtf8(typed), unsignedRule(24))}) << typed;
            EXPECT_EQ(w->sheet().text(2, w->sheet().colAllTotal()), totalBefore) << typed;
        } else {
            EXPECT_TRUE(prompts->records().empty()) << typed;
        }
    }
}

// "Fazla Mesai Ekle" clicked with a text in its box that is no figure: refused, said once.
TEST_F(HourlyWindowFixture, FazlaMesaiEkleSaysItsRefusalOnce)
{
    auto w = hourly();
    w->show();
    // The box can take the focus only in an active window.
    QApplication::setActiveWindow(w.get());
    auto* box = w->findChild<QLineEdit*>(QStringLiteral("FazlaEkleEdit"));
    auto* add = w->findChild<QPushButton*>(QStringLiteral("FazlaMesaiEkleButton"));
    ASSERT_TRUE(box && add);
    const QString dayBefore = w->sheet().text(2, w->sheet().dayColumn(2));
    // An exponent, a trailing letter, and a proper figure above the 24 hours of a day.
    for (const char* bad : {"1e3", "2,3a", "25"}) {
        box->setFocus();
        QApplication::processEvents();
        box->setText(QString::fromUtf8(bad));
        prompts->clear();
        // A real mouse click, since it can take the focus from the box before the button acts.
        // Leaving the box and pressing the button are two occasions to complain, and only one
        // message may come of them.
        QTest::mouseClick(add, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(prompts->texts(), QStringList{amountRuleMessage(QStringLiteral("Fazla Mesai"), QString::fromUtf8(bad), unsignedRule(24))}) << bad;
        // The refused text stays in the box for the clerk to correct.
        EXPECT_EQ(box->text(), QString::fromUtf8(bad));
        EXPECT_EQ(w->sheet().text(2, w->sheet().dayColumn(2)), dayBefore) << bad;
    }
}

TEST_F(HourlyWindowFixture, HeadingsAndFixedCellsInTheirColourAndSixColumnsStay)
{
    auto w = hourly();
    const QColor fixed(0x9C, 0xD8, 0xFA);
    auto* model = w->view()->model();
    for (int c = 0; c < model->columnCount(); ++c)
        EXPECT_EQ(model->headerData(c, Qt::Horizontal, Qt::BackgroundRole).value<QBrush>().color(), fixed) << c;
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(model->index(0, c).data(Qt::BackgroundRole).value<QBrush>().color(), fixed) << c;
    // Column 6 is the first that scrolls. A cell with no background of its own passes too, because
    // a default brush is black.
    EXPECT_NE(model->index(0, 6).data(Qt::BackgroundRole).value<QBrush>().color(), fixed);
    auto* frozen = w->view()->findChild<FrozenColumns*>();
    ASSERT_NE(frozen, nullptr);
    EXPECT_EQ(frozen->count(), 6);
}

// The program's exit destroys the window still shown, a cell being edited.
TEST_F(HourlyWindowFixture, DestroyedShownWithACellBeingEdited)
{
    auto w = hourly();
    w->show();
    const QModelIndex day2 = w->view()->model()->index(0, w->sheet().dayColumn(2));
    w->view()->setCurrentIndex(day2);
    w->view()->edit(day2);
    QApplication::processEvents();
    // No Return was sent, so the editor is still open when the window goes. The test passes if the
    // destruction gets through without a crash.
    w.reset();
    SUCCEED();
}

} // namespace
} // namespace velmora::test
