// The monthly sheet under a clerk's real mouse and keys: clicks on the fixed columns, double
// clicks, Ctrl+S, closing with typed cells, the bulk entries and figures typed with a
// thousands point, on a company with persons and a saved sheet.
#include "accounts/perscari_table.h"
#include "attendance/TaylikpunajF.h"
#include "attendance/TpuantajmanF.h"
#include "attendance/sheet_bulk.h"
#include "attendance_fixture.h"
#include "common/amount_edit.h"
#include "common/amount_text.h"
#include "common/checked_entry.h"
#include "common/frozen_columns.h"
#include "common/session.h"
#include "test_support.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QContextMenuEvent>

namespace velmora::attendance {
namespace {

struct SheetByMouseFixture : test::AttendanceFixture {
    std::unique_ptr<TaylikpunajF> w;
    const WorkingPeriod jan{2024, 1};
    int ali = 0, ipek = 1, mehmet = 2;

    void SetUp() override
    {
        accounts::registerAccountTables();
        AttendanceFixture::SetUp();
        shell::WorkingYear(db).addMissingMonths(2024);
        session().setPeriod(jan);
        addPerson(QStringLiteral("P001"), Row{{QStringLiteral("adi"), QStringLiteral("Ali")}, {QStringLiteral("soyadi"), QStringLiteral("Kaya")}});
        addPerson(QStringLiteral("P002"), Row{{QStringLiteral("adi"), QStringLiteral("İpek")}, {QStringLiteral("soyadi"), QStringLiteral("Yılmaz")}});
        // Employed from the 3rd: 29 days of January.
        addPerson(QStringLiteral("P003"), Row{{QStringLiteral("adi"), QStringLiteral("Mehmet")}, {QStringLiteral("soyadi"), QStringLiteral("Demir")},
                                              {QStringLiteral("giris_tarihi"), QDate(2024, 1, 3)}});
        w = std::make_unique<TaylikpunajF>(db, QSqlDatabase(), test::shippedCalendar(),
                                           [](const Row&, const SheetRates&) { return true; });
        w->setRatesSource([](const WorkingPeriod&) { return RatesOutcome{test::plainRates(), {}}; });
        w->openMonth(jan);
        ASSERT_EQ(w->grid().text(ipek, col::Ad), QStringLiteral("İpek Yılmaz"));
        w->resize(1366, 700);
        w->show();
        activate();
    }
    // The sheet is the window the clerk works in (after the correction window was shown).
    void activate()
    {
        QApplication::setActiveWindow(w.get());
        w->activateWindow();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        w.reset();
        session().resetForTests();
    }

    SheetView* view() { return w->view(); }
    QTableView* overlay() { return view()->findChild<FrozenColumns*>()->overlay(); }
    template <class T> T* child(const char* name) { return w->findChild<T*>(QString::fromLatin1(name)); }
    QPoint cellAt(int row, int column)
    {
        const QModelIndex i = view()->model()->index(row, column);
        view()->scrollTo(i);
        QApplication::processEvents();
        return view()->visualRect(i).center();
    }
    void clickCell(int row, int column) { QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, cellAt(row, column)); }
    void clickFixed(int row, int column)
    {
        const QModelIndex i = overlay()->model()->index(row, column);
        QTest::mouseClick(overlay()->viewport(), Qt::LeftButton, {}, overlay()->visualRect(i).center());
    }
    // A double click as the window system delivers it: press, release, double click, release.
    static void doubleClick(QWidget* target, QPoint at)
    {
        QTest::mouseClick(target, Qt::LeftButton, {}, at);
        QTest::mouseDClick(target, Qt::LeftButton, {}, at);
        QTest::mouseRelease(target, Qt::LeftButton, {}, at);
    }
    // Keys typed where the focus is, as a clerk types them.
    void typeKeys(const QString& text)
    {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClicks(focus, text);
    }
    void save()
    {
        child<QPushButton>("sakla")->click();
        QApplication::processEvents();
    }
    std::optional<SheetRow> stored(const char* pkod) { return SheetStore(db).person(jan, QString::fromLatin1(pkod)); }
    int savedRows() { return RowStore(db, aypuantajTable()).count(); }
    QAction* popupItem(const char* caption)
    {
        for (QMenu* menu : w->findChildren<QMenu*>())
            for (QAction* a : menu->actions())
                if (a->text() == QString::fromUtf8(caption))
                    return a;
        return nullptr;
    }
};

// A click on the number, the code or the name of İpek, while Ali's bonus cell is current:
// İpek's row is the sheet's row, for a key typed next and for the pop-up's correction.
TEST_F(SheetByMouseFixture, AClickOnAFixedColumnMakesThatRowTheSheetsRow)
{
    save();
    for (const int fixed : {int(col::Sira), int(col::Kod), int(col::Ad)}) {
        SCOPED_TRACE(fixed);
        clickCell(ali, col::Prim);
        ASSERT_EQ(w->grid().currentRow(), ali);
        QList<int> clicked;
        const auto spy = QObject::connect(view(), &QAbstractItemView::clicked, view(), [&clicked](const QModelIndex& i) { clicked << i.row(); });
        clickFixed(ipek, fixed);
        QObject::disconnect(spy);
        EXPECT_EQ(clicked, QList<int>{ipek});
        EXPECT_EQ(w->grid().currentRow(), ipek);
        EXPECT_EQ(view()->currentIndex().row(), ipek);
        EXPECT_EQ(QApplication::focusWidget(), view());
        typeKeys(QStringLiteral("7"));
        EXPECT_TRUE(w->grid().text(ali, col::Prim).isEmpty()) << w->grid().text(ali, col::Prim).toStdString();
        QAction* correction = popupItem("Manuel Puantajını Değiştir");
        ASSERT_NE(correction, nullptr);
        correction->trigger();
        ASSERT_TRUE(w->correctionWindow()->isVisible());
        EXPECT_EQ(w->correctionWindow()->row().personel_kodu, QStringLiteral("P002"));
        w->correctionWindow()->hide();
        activate();
    }
}

// The right button on a fixed name picks that row for the pop-up, as on any other cell.
// A cell shown only in part at the right edge: the click brings it out whole and makes that
// cell current, not the one the scroll put under the mouse; a figure typed goes into it.
TEST_F(SheetByMouseFixture, AClickOnACellShownInPartMakesThatCellCurrent)
{
    QScrollBar* bar = view()->horizontalScrollBar();
    const int width = view()->viewport()->width();
    int cut = -1;
    for (int at = bar->minimum(); at <= bar->maximum() && cut < 0; ++at) {
        bar->setValue(at);
        for (int c : {int(col::Prim), int(col::Ilave), int(col::Yemek), int(col::Aile), int(col::Yol)}) {
            const QRect r = view()->visualRect(view()->model()->index(ipek, c));
            if (r.left() < width - 8 && r.right() > width + 8) {
                cut = c;
                break;
            }
        }
    }
    ASSERT_GE(cut, 0);
    const QRect shown = view()->visualRect(view()->model()->index(ipek, cut)) & view()->viewport()->rect();
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, shown.center());
    EXPECT_EQ(w->grid().currentRow(), ipek);
    EXPECT_EQ(w->grid().currentColumn(), cut);
    typeKeys(QStringLiteral("75"));
    EXPECT_EQ(w->grid().text(ipek, cut), QStringLiteral("75"));
}

TEST_F(SheetByMouseFixture, TheRightButtonOnAFixedNamePicksThatRowForThePopup)
{
    save();
    clickCell(ali, col::Prim);
    const QPoint at = overlay()->visualRect(overlay()->model()->index(mehmet, col::Ad)).center();
    bool shown = false;
    QTimer::singleShot(0, [&shown] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            shown = true;
            popup->close();
        }
    });
    QTest::mousePress(overlay()->viewport(), Qt::RightButton, {}, at);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, at, overlay()->viewport()->mapToGlobal(at));
    QApplication::sendEvent(overlay()->viewport(), &menu);
    QTest::mouseRelease(overlay()->viewport(), Qt::RightButton, {}, at);
    EXPECT_TRUE(shown) << "the sheet's pop-up";
    EXPECT_EQ(w->grid().currentRow(), mehmet);
    popupItem("Manuel Puantajını Değiştir")->trigger();
    EXPECT_EQ(w->correctionWindow()->row().personel_kodu, QStringLiteral("P003"));
}

// A double click on any cell of a row, fixed or not, opens that row's correction.
TEST_F(SheetByMouseFixture, ADoubleClickOnAnyCellOpensThatRowsCorrection)
{
    save();
    const struct {
        int row, column;
        const char* pkod;
    } cases[] = {{ipek, col::Gucret, "P002"}, {mehmet, col::Prim, "P003"}, {ipek, col::Yakacak, "P002"},
                 {mehmet, col::AydakiGun, "P003"}, {ali, col::EksikNeden, "P001"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        w->correctionWindow()->hide();
        activate();
        clickCell(c.row == ali ? ipek : ali, col::NormalGun);
        doubleClick(view()->viewport(), cellAt(c.row, c.column));
        EXPECT_TRUE(w->correctionWindow()->isVisible());
        EXPECT_EQ(w->correctionWindow()->row().personel_kodu, QString::fromLatin1(c.pkod));
    }
    // On the fixed name too.
    w->correctionWindow()->hide();
    activate();
    clickCell(ali, col::NormalGun);
    doubleClick(overlay()->viewport(), overlay()->visualRect(overlay()->model()->index(mehmet, col::Ad)).center());
    EXPECT_TRUE(w->correctionWindow()->isVisible());
    EXPECT_EQ(w->correctionWindow()->row().personel_kodu, QStringLiteral("P003"));
}

TEST_F(SheetByMouseFixture, CtrlSSavesTheSheet)
{
    ASSERT_EQ(savedRows(), 0);
    clickCell(ipek, col::Prim);
    typeKeys(QStringLiteral("250"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(savedRows(), 3);
    EXPECT_EQ(prompts->lastText(), kMsgSheetSaved);
    EXPECT_EQ(stored("P002")->ikramiye, 250);
}

// "Kapat" or the title bar's X with typed cells asks: Cancel stays, No leaves them, Yes saves.
TEST_F(SheetByMouseFixture, ClosingWithTypedCellsAsksFirst)
{
    // Nothing typed: nothing asked.
    child<QPushButton>("JvXPButton3")->click();
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(prompts->records().empty());
    w->show();
    activate();
    clickCell(ipek, col::Prim);
    typeKeys(QStringLiteral("300"));
    prompts->queueAnswer(Answer::Cancel);
    child<QPushButton>("JvXPButton3")->click();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(prompts->lastText(), kMsgSheetNotSaved);
    prompts->queueAnswer(Answer::Cancel);
    w->close();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(savedRows(), 0);
    prompts->queueAnswer(Answer::Yes);
    w->close();
    EXPECT_FALSE(w->isVisible());
    ASSERT_EQ(savedRows(), 3);
    EXPECT_EQ(stored("P002")->ikramiye, 300);
    EXPECT_TRUE(prompts->allAnswersUsed());
    // Saved: closing again asks nothing.
    prompts->clear();
    w->show();
    child<QPushButton>("JvXPButton3")->click();
    EXPECT_TRUE(prompts->records().empty());
    // No: the window goes without saving.
    w->show();
    activate();
    clickCell(ali, col::Prim);
    typeKeys(QStringLiteral("9"));
    prompts->queueAnswer(Answer::No);
    child<QPushButton>("JvXPButton3")->click();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(stored("P001")->ikramiye, 0);
}

// "Eksik Gün Gir" over the whole month: Mehmet's month has 29 days, so nobody's row changes
// and he is named; every row stays savable. A count beyond the month is refused by its caption.
TEST_F(SheetByMouseFixture, BulkMissingDaysBeyondARowsDaysAreRefusedNamingThePerson)
{
    auto* days = child<QLineEdit>("JvDotNetEdit3");
    const auto enter = [&](const QString& text) {
        days->selectAll();
        QTest::keyClicks(days, text);
        QTest::mouseClick(child<QPushButton>("eksikgunButton"), Qt::LeftButton);
    };
    const QString before = w->grid().text(mehmet, col::NormalGun);
    prompts->queueAnswer(Answer::Yes);
    enter(QStringLiteral("31"));
    EXPECT_EQ(prompts->lastText(), bulkMissingDaysRefusal(31, {QStringLiteral("Mehmet Demir")}));
    EXPECT_TRUE(w->grid().text(ali, col::EksikGun).isEmpty());
    EXPECT_EQ(w->grid().text(mehmet, col::NormalGun), before);
    save();
    EXPECT_EQ(savedRows(), 3);
    prompts->clear();
    enter(QStringLiteral("40"));
    EXPECT_EQ(days->text(), QStringLiteral("40")) << "what was typed stays";
    // The bulk command saves nothing: its refusal does not say that nothing was saved.
    EXPECT_EQ(prompts->lastText(),
              leftBoxRefusal(amountRuleMessage(QStringLiteral("Tüm Pers. Eksik Gün"), QStringLiteral("40"),
                                               unsignedRule(31, true))));
    EXPECT_EQ(prompts->records().size(), 1u) << "nothing asked";
    // Days every row holds go in, and the sheet saves.
    prompts->clear();
    prompts->queueAnswer(Answer::Yes);
    enter(QStringLiteral("20"));
    for (int r : {ali, ipek, mehmet})
        EXPECT_EQ(w->grid().number(r, col::EksikGun), 20) << r;
    save();
    EXPECT_EQ(prompts->lastText(), kMsgSheetSaved);
    EXPECT_EQ(stored("P003")->ucretsizizin, 20);
}

// The bulk boxes take their figures as typed and refuse what lies outside their domain by
// caption, before any question.
TEST_F(SheetByMouseFixture, BulkBoxesRefuseOutsideTheirDomainKeepingTheText)
{
    const struct {
        const char* box;
        const char* button;
        const char* typed;
        const char* caption;
        AmountRule rule;
    } cases[] = {
        {"JvDotNetEdit4", "primikramiyeBut", "-5", "Prim/İkramiye", unsignedRule()},
        // The days box takes two digits only (its keys drop the rest): a count past the month.
        {"JvDotNetEdit3", "eksikgunButton", "45", "Tüm Pers. Eksik Gün", unsignedRule(31, true)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        prompts->clear();
        auto* box = child<QLineEdit>(c.box);
        box->clear();
        // Typed key by key, or pasted where the box's keys take no minus.
        if (QString::fromUtf8(c.typed).startsWith(u'-') && qobject_cast<AmountEdit*>(box)) {
            QApplication::clipboard()->setText(QString::fromUtf8(c.typed));
            box->setFocus();
            box->paste(); // what Ctrl+V does (QTest gives the key a printable text)
        } else {
            QTest::keyClicks(box, QString::fromUtf8(c.typed));
        }
        EXPECT_EQ(box->text(), QString::fromUtf8(c.typed)) << "nothing stripped";
        QTest::mouseClick(child<QPushButton>(c.button), Qt::LeftButton);
        ASSERT_FALSE(prompts->records().empty());
        EXPECT_EQ(prompts->lastText(),
                  leftBoxRefusal(amountRuleMessage(QString::fromUtf8(c.caption), QString::fromUtf8(c.typed), c.rule)));
        for (const auto& r : prompts->records())
            EXPECT_NE(r.kind, QStringLiteral("yesNo")) << r.text.toStdString();
        EXPECT_EQ(box->text(), QString::fromUtf8(c.typed));
        for (int r : {ali, ipek, mehmet}) {
            EXPECT_TRUE(w->grid().text(r, col::Prim).isEmpty());
            EXPECT_TRUE(w->grid().text(r, col::EksikGun).isEmpty());
        }
    }
}

// A figure typed key by key into a cell is read as a Turkish amount or refused, never as 0:
// the point is a thousands point, shown as typed.
TEST_F(SheetByMouseFixture, AFigureTypedIntoACellIsATurkishAmountOrRefused)
{
    save();
    const struct {
        int column;
        const char* typed;
        double stored; // -1: refused
    } cases[] = {
        {col::Prim, "2.500,00", 2500},     {col::Prim, "1.500", 1500},     {col::Yemek, "1.234,56", 1234.56},
        {col::NormalMesai, "2,30", 230},   {col::Prim, "1.5", -1},         {col::Prim, "1,2,3", -1},
        {col::NormalMesai, "2.50", -1},    {col::Yol, "12.34.5", -1},
    };
    const auto storedValue = [&](int column) {
        const SheetRow r = *stored("P002");
        return column == col::Prim ? r.ikramiye
             : column == col::Yemek ? r.yemekparasi
             : column == col::Yol ? r.yolparasi
                                  : double(r.normal_mesai_saat);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        prompts->clear();
        const double before = storedValue(c.column);
        clickCell(ipek, c.column);
        typeKeys(QString::fromUtf8(c.typed));
        EXPECT_EQ(w->grid().text(ipek, c.column), QString::fromUtf8(c.typed)) << "shown as typed";
        const QString caption = columnHead(c.column, 0) + u' ' + columnHead(c.column, 1);
        const QString refusal = QStringLiteral("İpek Yılmaz isimli personelin satırında: ") + moneyTextMessage(caption, QString::fromUtf8(c.typed));
        // Leaving the cell.
        clickCell(ali, col::NormalGun);
        if (c.stored < 0) {
            EXPECT_EQ(prompts->lastText(), refusal);
            EXPECT_EQ(w->grid().currentRow(), ipek) << "the cell is not left";
            EXPECT_EQ(w->grid().text(ipek, c.column), QString::fromUtf8(c.typed));
        }
        save();
        if (c.stored < 0) {
            EXPECT_EQ(prompts->lastText(), refusal);
            EXPECT_NE(prompts->lastText(), kMsgSheetSaved);
            EXPECT_EQ(storedValue(c.column), before) << "nothing stored";
            // Put right by the clerk.
            for (int i = 0; i < QString::fromUtf8(c.typed).size(); ++i)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
            save();
        } else {
            EXPECT_EQ(prompts->lastText(), kMsgSheetSaved);
            EXPECT_EQ(qRound64(storedValue(c.column) * 100), qRound64(c.stored * 100));
        }
    }
}

// "Genel Gün" of the correction is stored as soon as it is changed: closed by the title bar's
// X, the window keeps it, and the sheet shows it.
TEST_F(SheetByMouseFixture, TheCorrectionStoresGenelGunAtOnceAndTheXClosesAsKapat)
{
    save();
    doubleClick(view()->viewport(), cellAt(ipek, col::Prim));
    TpuantajmanF* c = w->correctionWindow();
    ASSERT_TRUE(c->isVisible());
    QApplication::setActiveWindow(c);
    QLineEdit* general = c->edit(QStringLiteral("gun"));
    general->setFocus();
    QApplication::processEvents();
    general->selectAll();
    QTest::keyClicks(general, QStringLiteral("25"));
    QTest::keyClick(general, Qt::Key_Tab);
    EXPECT_EQ(stored("P002")->gun, 25) << "stored on leaving the box";
    // A bonus typed and the window closed by its X: kept as KAPAT keeps it.
    QLineEdit* bonus = c->edit(QStringLiteral("ikramiye"));
    bonus->setFocus();
    bonus->selectAll();
    QTest::keyClicks(bonus, QStringLiteral("1.250,50"));
    c->close();
    EXPECT_FALSE(c->isVisible());
    const SheetRow r = *stored("P002");
    EXPECT_EQ(r.gun, 25);
    EXPECT_EQ(qRound64(r.ikramiye * 100), 125050);
    EXPECT_EQ(w->grid().number(ipek, col::AydakiGun), 25);
}

} // namespace
} // namespace velmora::attendance
