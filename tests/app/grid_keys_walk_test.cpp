// Enter and Shift+Enter pressed into the grids of the entry windows on a company with persons,
// payments, movements, children, documents, unions and leave: every grid where Enter moves is
// found by pressing it, and each must walk the columns in the order the screen shows them,
// passing hidden ones, and wrap to the next (or the same) row. The time clock's day grid keeps
// its own keys and lets the others through.
#include "common/amount_edit.h"
#include "common/prompter.h"
#include "common/session.h"
#include "shell/hooks.h"
#include "shell/windows.h"

#include "assembled_program.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <algorithm>
#include <gtest/gtest.h>

namespace velmora::test {
namespace {

// Sees whether an Enter reached the window the grid lies in.
class EnterSpy : public QObject {
public:
    bool reached = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            reached = reached || key == Qt::Key_Return || key == Qt::Key_Enter;
        }
        return false;
    }
};

constexpr int kPersons = 4;
constexpr int kRowsEach = 2; // rows of every person's table per person

const char* const kFirstNames[kPersons] = {"Ayşe", "Burak", "Cemile", "Derya"};
const char* const kSurnames[kPersons] = {"Kaya", "Demir", "Şahin", "Yıldız"};

bool personColumn(const QString& name)
{
    return name == u"pkod" || name == u"personel_kodu" || name == u"perkod" || name == u"sperkodu";
}

// A row of every declared column for the person `person` (0-based) under the key `key`: its
// code and names, texts naming the column, dates long before the working month, month
// columns in the working month.
Row rowOfWalk(const TableDef& t, qint64 key, int person)
{
    Row r;
    const QString month = session().period().text();
    for (const ColumnDef& c : t.columns) {
        const QString name = c.name.toLower();
        if (c.primaryKey)
            r.set(c.name, key);
        else if (personColumn(name))
            r.set(c.name, QStringLiteral("P%1").arg(person + 1, 3, 10, QLatin1Char('0')));
        else if (name == u"adi" || name == u"personel_adi" || name == u"sadi")
            r.set(c.name, QString::fromUtf8(kFirstNames[person]));
        else if (name == u"soyadi" || name == u"personel_soyadi" || name == u"ssoyadi")
            r.set(c.name, QString::fromUtf8(kSurnames[person]));
        else if (c.type == ColumnType::Text && (name.endsWith(u"_ay") || name == u"ay" || name == u"donem"))
            r.set(c.name, month);
        else if (name == u"cikis_tarihi" || name.startsWith(u"istencikis"))
            continue; // the person is employed
        else {
            switch (c.type) {
            case ColumnType::Text: r.set(c.name, QStringLiteral("%1 %2").arg(c.name).arg(key)); break;
            case ColumnType::Integer: r.set(c.name, key); break;
            case ColumnType::Money:
            case ColumnType::Real: r.set(c.name, 1000.0 * double(key)); break;
            case ColumnType::Date: r.set(c.name, QDate(2020, 1, int(key))); break;
            case ColumnType::DateTime: r.set(c.name, QDateTime(QDate(2020, 1, int(key)), QTime(9, 30))); break;
            case ColumnType::Flag: r.set(c.name, u"E"_qs); break;
            case ColumnType::Blob: break;
            }
        }
    }
    return r;
}

// Four persons, each with two rows in the tables the entry windows' grids show; eight unions.
void fillCompany()
{
    const QStringList perPerson{u"avans"_qs,  u"biremek"_qs,  u"izinucreti"_qs,   u"perscari"_qs,
                                u"cocuk"_qs,  u"evraklar"_qs, u"sendikalilar"_qs, u"yillik_izin_takip"_qs};
    for (Conn conn : {Conn::Company, Conn::Leave}) {
        for (const TableDef* t : SchemaRegistry::instance().tables(connectionKind(conn))) {
            const bool persons = t->name == u"pers";
            if (!persons && t->name != u"sendika" && !perPerson.contains(t->name))
                continue;
            RowStore store(connections().db(conn), *t);
            const int rows = persons ? kPersons : kPersons * kRowsEach;
            for (int k = 1; k <= rows; ++k)
                store.insert(rowOfWalk(*t, k, (k - 1) % kPersons));
        }
    }
}

// The grid brought to the screen: the pages and tabs holding it made current.
void bringIntoView(QWidget* grid)
{
    for (QWidget* w = grid; w && !w->isWindow(); w = w->parentWidget())
        if (auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget()))
            stack->setCurrentWidget(w);
    QApplication::processEvents();
}

// The grid's rows or columns as the screen shows them: by their place, none hidden or flat.
QList<int> shownOnScreen(const QTableView& g, Qt::Orientation o)
{
    const QHeaderView* h = o == Qt::Horizontal ? g.horizontalHeader() : g.verticalHeader();
    QList<std::pair<int, int>> at;
    for (int k = 0; k < h->count(); ++k)
        if (!h->isSectionHidden(k) && h->sectionSize(k) > 0)
            at << std::make_pair(h->sectionPosition(k), k);
    std::sort(at.begin(), at.end());
    QList<int> out;
    for (const auto& p : at)
        out << p.second;
    return out;
}

QString cellText(const QModelIndex& i) { return QStringLiteral("(%1,%2)").arg(i.row()).arg(i.column()); }

// A click on a cell, as a clerk picks the row and the column.
void clickCell(QTableView* g, int row, int column)
{
    const QModelIndex at = g->model()->index(row, column);
    g->scrollTo(at);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(at).center());
    QApplication::processEvents();
}

void press(QTableView* g, bool back)
{
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : g, Qt::Key_Return, back ? Qt::ShiftModifier : Qt::NoModifier);
    QApplication::processEvents();
}

class GridKeysWalk : public ProgramWalk {
protected:
    void SetUp() override
    {
        startWalk({u"A"_qs});
        if (HasFatalFailure())
            return;
        logInto(u"A"_qs);
        if (HasFatalFailure())
            return;
        fillCompany();
    }
    // The window the task-bar item shows, in front and active.
    QWidget* open(const QString& hook, const QString& window)
    {
        EXPECT_EQ(shell::Hooks::run(hook), 1) << hook.toStdString();
        QWidget* w = shell::WindowRegistry::find(window);
        if (!w)
            return nullptr;
        w->showNormal();
        w->resize(1200, 760);
        QApplication::setActiveWindow(w);
        QApplication::processEvents();
        return w;
    }
};

// Walks one grid: from the first cell shown, Enter through the row's columns as shown, on
// into the next row (or back to the row's first column); Shift+Enter back. Empty when all held.
QStringList walkGrid(QWidget* w, QTableView* g, bool sameRow)
{
    QStringList faults;
    const QString where = w->objectName() + u'.' + g->objectName();
    const QList<int> cols = shownOnScreen(*g, Qt::Horizontal);
    const QList<int> rows = shownOnScreen(*g, Qt::Vertical);
    if (rows.size() < 2 || cols.isEmpty())
        return {where + QStringLiteral(": %1 rows and %2 columns shown, too few to walk").arg(rows.size()).arg(cols.size())};
    EnterSpy spy;
    w->installEventFilter(&spy);
    const auto expect = [&](const char* step, int row, int column) {
        const QModelIndex now = g->currentIndex();
        if (now.row() != row || now.column() != column)
            faults << where + QStringLiteral(": %1 reached %2, the screen's next cell is (%3,%4)")
                                  .arg(QString::fromLatin1(step), cellText(now))
                                  .arg(row)
                                  .arg(column);
    };
    clickCell(g, rows[0], cols[0]);
    expect("the click", rows[0], cols[0]);
    for (qsizetype k = 1; k < cols.size() && faults.isEmpty(); ++k) {
        press(g, false);
        expect("Enter", rows[0], cols[k]);
    }
    if (faults.isEmpty()) {
        press(g, false);
        expect("Enter at the last column", sameRow ? rows[0] : rows[1], cols[0]);
    }
    if (faults.isEmpty()) {
        press(g, true);
        expect("Shift+Enter at the first column", rows[0], cols.last());
    }
    if (faults.isEmpty() && cols.size() > 1) {
        press(g, true);
        expect("Shift+Enter", rows[0], cols[cols.size() - 2]);
    }
    w->removeEventFilter(&spy);
    if (spy.reached)
        faults << where + QStringLiteral(": Enter reached the window");
    return faults;
}

TEST_F(GridKeysWalk, EnterWalksEveryEntryGridInTheOrderShownAndWraps)
{
    // The task-bar items of the windows whose grids take Enter; the bulk movements window is
    // opened by its button in the accounts window.
    const std::pair<QString, QString> windows[] = {
        {shell::hook::Advances, u"avansF"_qs},          {shell::hook::PrivatePensionPayments, u"bireyselF"_qs},
        {shell::hook::LeavePayments, u"izinucretF"_qs}, {shell::hook::PersonnelCard, u"ozluk"_qs},
        {shell::hook::Unions, u"sendikaF"_qs},          {shell::hook::AnnualLeave, u"yillikizinF"_qs},
        {shell::hook::PersonnelAccounts, u"perscariF"_qs}};
    // Grids whose Enter comes back to the row's first column.
    const QStringList sameRow{u"caritumuF.hizligir"_qs};
    QList<QPointer<QWidget>> toWalk;
    for (const auto& [hook, name] : windows) {
        QWidget* w = open(hook, name);
        ASSERT_NE(w, nullptr) << name.toStdString();
        toWalk << w;
    }
    auto* bulk = toWalk.last()->findChild<QAbstractButton*>(u"JvXPButton1"_qs);
    ASSERT_NE(bulk, nullptr);
    QTest::mouseClick(bulk, Qt::LeftButton);
    QApplication::processEvents();
    toWalk << shell::WindowRegistry::find(u"caritumuF"_qs);
    ASSERT_NE(toWalk.last(), nullptr);

    QStringList walking, still, faults;
    for (const QPointer<QWidget>& w : toWalk) {
        w->show();
        QApplication::setActiveWindow(w);
        for (QTableView* g : w->findChildren<QTableView*>()) {
            // The fixed columns' overlay of a grid is the grid's own part.
            if (qobject_cast<QAbstractItemView*>(g->parentWidget()) || !g->model())
                continue;
            bringIntoView(g);
            if (!g->isVisible() || g->model()->rowCount() == 0)
                continue;
            const QString where = w->objectName() + u'.' + g->objectName();
            // Found by its effect: a grid where Enter moves the current cell.
            const QList<int> cols = shownOnScreen(*g, Qt::Horizontal);
            const QList<int> rows = shownOnScreen(*g, Qt::Vertical);
            if (cols.isEmpty() || rows.isEmpty())
                continue;
            clickCell(g, rows[0], cols[0]);
            const QModelIndex before = g->currentIndex();
            press(g, false);
            if (g->currentIndex() == before) {
                still << where;
                continue;
            }
            walking << where;
            faults << walkGrid(w, g, sameRow.contains(where));
        }
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    for (const char* grid : {"avansF.ozlukizle", "avansF.DBGrid1", "bireyselF.ozlukizle", "bireyselF.DBGrid1",
                             "izinucretF.ozlukizle", "izinucretF.DBGrid1", "caritumuF.hizligir", "ozluk.ozlukizle",
                             "ozluk.cocukGrid", "ozluk.evrakGrid", "yillikizinF.ozlukizle", "yillikizinF.DBGrid1",
                             "sendikaF.ozlukizle", "sendikaF.JvDBGrid2", "sendikaF.DBGrid1"})
        EXPECT_TRUE(walking.contains(QString::fromLatin1(grid)))
            << grid << "\nwalking: " << walking.join(u' ').toStdString() << "\nstill: " << still.join(u' ').toStdString();
}

// A movement's description typed into the bulk grid and ended with Enter is stored, and the
// cursor goes on to the next column shown.
TEST_F(GridKeysWalk, AMovementTypedIntoTheBulkGridIsStoredByEnterWhichMovesOn)
{
    QWidget* accounts = open(shell::hook::PersonnelAccounts, u"perscariF"_qs);
    ASSERT_NE(accounts, nullptr);
    QTest::mouseClick(accounts->findChild<QAbstractButton*>(u"JvXPButton1"_qs), Qt::LeftButton);
    QApplication::processEvents();
    QWidget* w = shell::WindowRegistry::find(u"caritumuF"_qs);
    ASSERT_NE(w, nullptr);
    QApplication::setActiveWindow(w);
    auto* g = w->findChild<QTableView*>(u"hizligir"_qs);
    ASSERT_NE(g, nullptr);
    const QList<int> cols = shownOnScreen(*g, Qt::Horizontal);
    int description = -1;
    for (int c = 0; c < g->model()->columnCount(); ++c)
        if (g->model()->headerData(c, Qt::Horizontal).toString() == u"Açıklama")
            description = c;
    ASSERT_GE(description, 0);
    const qsizetype at = cols.indexOf(description);
    ASSERT_TRUE(at >= 0 && at + 1 < cols.size());
    for (const bool back : {false, true}) {
        const QString typed = back ? u"geri"_qs : u"ileri"_qs;
        clickCell(g, 1, description);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
        QApplication::processEvents();
        QWidget* editor = QApplication::focusWidget();
        ASSERT_TRUE(editor && editor != g && g->isAncestorOf(editor));
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, typed);
        press(g, back);
        EXPECT_EQ(g->currentIndex().row(), 1);
        EXPECT_EQ(g->currentIndex().column(), cols[back ? at - 1 : at + 1]) << typed.toStdString();
        EXPECT_EQ(QApplication::focusWidget(), g) << "the editor is closed";
        QSqlQuery q(connections().db(Conn::Company));
        ASSERT_TRUE(q.exec(u"SELECT COUNT(*) FROM perscari WHERE aciklama = '"_qs + typed + u'\''));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), 1) << typed.toStdString() << " is stored";
    }
}

// Every box of a control of the entry windows (edits, combos, date and number boxes) passes the
// focus on with Enter and takes it back with Shift+Enter, the window staying open; a box whose
// own key runs something else (a search, an addition) keeps it.
struct FormWindow {
    const char* window;
    const char* hook;   // the task-bar item that opens it; none: found among the program's windows
    const char* opener; // a button of the window `hook` opens that shows it
};

TEST_F(GridKeysWalk, EnterInTheBoxesOfTheEntryWindowsMovesToTheNextControl)
{
    const FormWindow windows[] = {
        {"caritumuF", "PersonelCariRapor", "JvXPButton1"},
        {"isyeriF", "IsyerleriGir", nullptr},
        {"yillikizinF", "YillikIzinTakip", nullptr},
        {"yillikizinkullanimF", nullptr, nullptr},
        {"izintakipF", "GunlukizinTakip", nullptr},
        {"sendikaF", "SendikaIslemleri", nullptr},
        {"GelisGidisF", "GunlukGelisGidisTakip", nullptr},
        {"ozluk", "YeniPersonel", nullptr},
        {"avansF", "AvanslarGit", nullptr},
        {"bireyselF", "BireyselEmeklilikOdeme", nullptr},
        {"izinucretF", "IzinUcretOdemeleri", nullptr},
        {"vardiyaF", "dxWinXPBar1Items19Click", nullptr},
        {"girisF", "dxWinXPBar2Items0Click", nullptr},
        {"saatPuantajF", "SaatUcretPuantajlama", nullptr},
        {"ucretF", "OtomatikUcretArtisi", nullptr},
        {"cariexcelF", "CariExcelVeriAl", nullptr},
        {"genelbilf", "VergiSSK", nullptr},
        {"puantajexcelalF", nullptr, nullptr},
        {"MuhtasarF", nullptr, nullptr},
        {"ekbilgiF", nullptr, nullptr},
        {"cocukF", nullptr, nullptr},
    };
    // Boxes whose Enter is a command of their own: the searches and the new entry of a list.
    const QStringList ownEnter{u"AraEdit"_qs, u"araEdit"_qs};
    QStringList faults, checked;
    for (const FormWindow& f : windows) {
        const QString name = QString::fromLatin1(f.window);
        QWidget* w = nullptr;
        if (f.hook && f.opener) {
            QWidget* from = open(QString::fromLatin1(f.hook), u"perscariF"_qs);
            ASSERT_NE(from, nullptr);
            QTest::mouseClick(from->findChild<QAbstractButton*>(QString::fromLatin1(f.opener)), Qt::LeftButton);
            QApplication::processEvents();
            w = shell::WindowRegistry::find(name);
        } else if (f.hook) {
            w = open(QString::fromLatin1(f.hook), name);
        } else {
            w = shell::WindowRegistry::find(name);
            // A dialog of the card.
            if (QWidget* card = shell::WindowRegistry::find(u"ozluk"_qs); !w && card)
                w = card->findChild<QWidget*>(name);
        }
        ASSERT_NE(w, nullptr) << f.window;
        w->showNormal();
        w->resize(1200, 760);
        QApplication::setActiveWindow(w);
        QApplication::processEvents();
        QList<QWidget*> boxes;
        for (QWidget* b : w->findChildren<QWidget*>()) {
            const bool box = (qobject_cast<QLineEdit*>(b) && !static_cast<QLineEdit*>(b)->isReadOnly()) ||
                             qobject_cast<QComboBox*>(b) || qobject_cast<QAbstractSpinBox*>(b);
            if (!box || qobject_cast<QComboBox*>(b->parentWidget()) || qobject_cast<QAbstractSpinBox*>(b->parentWidget()))
                continue; // the edit inside a combo or a spin box is the box's
            bool inView = false;
            for (QWidget* p = b->parentWidget(); p && p != w; p = p->parentWidget())
                inView = inView || qobject_cast<QAbstractItemView*>(p);
            if (inView || ownEnter.contains(b->objectName()) || b->isHidden() || !b->isEnabled() ||
                !(b->focusPolicy() & Qt::TabFocus))
                continue;
            boxes << b;
        }
    const auto nameOf = [](const QWidget* x) {
        return !x ? u"nothing"_qs : x->objectName().isEmpty() ? QString::fromLatin1(x->metaObject()->className()) : x->objectName();
    };
        for (QWidget* b : boxes) {
            const QString where = name + u'.' + (b->objectName().isEmpty() ? QString::fromLatin1(b->metaObject()->className()) : b->objectName());
            bringIntoView(b);
            if (!b->isVisible())
                continue;
            b->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
            if (QApplication::focusWidget() != b) {
                faults << where + u": takes no focus"_qs;
                continue;
            }
            checked << where;
            QTest::keyClick(b, Qt::Key_Return);
            QApplication::processEvents();
            QWidget* next = QApplication::focusWidget();
            if (!w->isVisible()) {
                faults << where + u": Enter closed the window"_qs;
                w->show();
                continue;
            }
            if (!next || next == b || next->window() != w) {
                faults << where + u": Enter left the focus on "_qs + nameOf(next);
                continue;
            }
            // The amount boxes pass the focus on with their own key; a button's Enter is its own, a
            // memo's a line break.
            if (qobject_cast<AmountEdit*>(b) || qobject_cast<AmountEdit*>(next) || qobject_cast<QAbstractButton*>(next) ||
                qobject_cast<QPlainTextEdit*>(next) || qobject_cast<QTextEdit*>(next))
                continue;
            QTest::keyClick(next, Qt::Key_Return, Qt::ShiftModifier);
            QApplication::processEvents();
            if (QApplication::focusWidget() != b)
                faults << where + u": Shift+Enter from "_qs + nameOf(next) + u" went to "_qs + nameOf(QApplication::focusWidget());
        }
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString() << "\nchecked: " << checked.join(u' ').toStdString();
    for (const char* box : {"caritumuF.ComboBox2", "caritumuF.ComboBox4", "caritumuF.ilktarihDate", "isyeriF.altisyeri3",
                            "izintakipF.izinnedenBox", "GelisGidisF.puantajgunuDate", "avansF.ComboBox1",
                            "ozluk.IkramiyeTutarEdit", "ozluk.YemekGunEdit", "girisF.bostext1", "saatPuantajF.normalEdit",
                            "ucretF.oranE", "cariexcelF.koduEdit", "yillikizinkullanimF.KullanilicakGunEdit",
                            "cocukF.cocuk_adi", "cocukF.cinsiyeti", "MuhtasarF.vergidairesikoduEdit", "genelbilf.1oran",
                            "puantajexcelalF.koduEdit"})
        EXPECT_TRUE(checked.contains(QString::fromLatin1(box))) << box << "\nchecked: " << checked.join(u' ').toStdString();
}

// The time clock's day grid: Enter walks the persons, a typed character is dropped (back to the
// first person), every other key is the grid's or the window's.
struct ClockKey {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int startRow, startColumn; // data rows counted from the first person
    bool leaves;               // the focus goes on to another control
    int row, column;           // the current cell after the key (when the focus stays)
    int scrolled;              // 1: scrolled to the right, 0: to the far left, -1: not checked
};

class TimeClockKeys : public GridKeysWalk, public ::testing::WithParamInterface<ClockKey> {};

TEST_P(TimeClockKeys, TheDayGridKeepsItsOwnKeysAndLetsTheOthersThrough)
{
    const ClockKey& c = GetParam();
    QWidget* w = open(shell::hook::DailyComingsAndGoings, u"GelisGidisF"_qs);
    ASSERT_NE(w, nullptr);
    w->resize(760, 700); // narrower than the day's columns
    QApplication::processEvents();
    auto* g = w->findChild<QTableView*>(u"StringGrid1"_qs);
    ASSERT_NE(g, nullptr);
    constexpr int kTitleRows = 2;
    ASSERT_EQ(g->model()->rowCount(), kTitleRows + kPersons);
    clickCell(g, kTitleRows + c.startRow, c.startColumn);
    ASSERT_EQ(QApplication::focusWidget(), g);
    QTest::keyClick(QApplication::focusWidget(), c.key, c.modifiers);
    QApplication::processEvents();
    QWidget* focus = QApplication::focusWidget();
    const bool left = focus != g && !(focus && g->isAncestorOf(focus));
    EXPECT_EQ(left, c.leaves) << (focus ? focus->objectName().toStdString() : "no focus");
    if (!c.leaves) {
        EXPECT_EQ(g->currentIndex().row(), kTitleRows + c.row);
        EXPECT_EQ(g->currentIndex().column(), c.column);
    }
    if (c.scrolled >= 0) {
        EXPECT_EQ(g->horizontalScrollBar()->value() > 0, c.scrolled == 1) << g->horizontalScrollBar()->value();
    }
}

// Columns shown: 0, 2, 3, 4, 6, 8, 10, 12..18 (1, 5, 7, 9, 11 and 19..24 are hidden).
INSTANTIATE_TEST_SUITE_P(
    Keys, TimeClockKeys,
    ::testing::Values(ClockKey{"tab_leaves", Qt::Key_Tab, Qt::NoModifier, 1, 3, true, 0, 0, -1},
                      ClockKey{"shift_tab_leaves", Qt::Key_Backtab, Qt::ShiftModifier, 1, 3, true, 0, 0, -1},
                      ClockKey{"right_passes_hidden", Qt::Key_Right, Qt::NoModifier, 1, 4, false, 1, 6, -1},
                      ClockKey{"left_passes_hidden", Qt::Key_Left, Qt::NoModifier, 1, 2, false, 1, 0, -1},
                      ClockKey{"end_goes_to_the_last_column", Qt::Key_End, Qt::NoModifier, 1, 3, false, 1, 18, 1},
                      ClockKey{"home_comes_back", Qt::Key_Home, Qt::NoModifier, 1, 18, false, 1, 0, 0},
                      ClockKey{"down_is_the_grids", Qt::Key_Down, Qt::NoModifier, 1, 3, false, 2, 3, -1},
                      ClockKey{"enter_next_person", Qt::Key_Return, Qt::NoModifier, 1, 3, false, 2, 3, -1},
                      ClockKey{"enter_last_to_first", Qt::Key_Return, Qt::NoModifier, kPersons - 1, 3, false, 0, 3, -1},
                      ClockKey{"letter_dropped", Qt::Key_A, Qt::NoModifier, 2, 6, false, 0, 6, -1},
                      ClockKey{"digit_dropped", Qt::Key_5, Qt::NoModifier, 2, 6, false, 0, 6, -1}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace velmora::test
