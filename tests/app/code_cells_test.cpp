// Code cells, pick cells, number boxes and identity numbers typed key by key as a clerk types
// them, on the program as start-up assembles it: what a cell or a box shows is what the file
// holds; a code its list does not hold, a text that is no number, or an identity number that is
// not eleven digits is refused naming the cell or the box, and the file keeps what it held.
#include "common/connections.h"
#include "common/database.h"
#include "common/pasted_text.h"
#include "common/prompter.h"
#include "common/session.h"
#include "personnel/Tozluk.h"
#include "shell/login.h"
#include "shell/windows.h"

#include "assembled_program.h"
#include "full_company.h"
#include "grid_clicks.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <QClipboard>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace velmora::test {
namespace code_cells {

QString stored(const QString& sql)
{
    QSqlQuery q(connections().db(Conn::Company));
    if (!q.exec(sql) || !q.next())
        return QStringLiteral("<none>");
    return q.value(0).toString();
}

void keys(const QString& typed)
{
    for (const QChar ch : typed)
        if (QWidget* to = QApplication::focusWidget())
            QTest::keyClick(to, ch.toLatin1());
    QCoreApplication::processEvents();
}

void key(Qt::Key k, Qt::KeyboardModifiers m = {})
{
    if (QWidget* to = QApplication::focusWidget())
        QTest::keyClick(to, k, m);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

int columnTitled(QTableWidget* grid, const QString& title)
{
    for (int c = 0; c < grid->columnCount(); ++c)
        if (grid->horizontalHeaderItem(c) && grid->horizontalHeaderItem(c)->text() == title)
            return c;
    return -1;
}

int rowHolding(QTableWidget* grid, const QString& text)
{
    for (int r = 0; r < grid->rowCount(); ++r)
        for (int c = 0; c < grid->columnCount(); ++c)
            if (grid->item(r, c) && grid->item(r, c)->text() == text)
                return r;
    return -1;
}

class CodeCells : public ProgramWalk {
protected:
    void SetUp() override
    {
        startLoggedInto(QStringLiteral("A"));
        shell::Login::changeMonth(WorkingPeriod(2024, 1));
        fillCompanyWithPersons(session().period());
        // The first person is retired: the save's rules make his document type "02".
        QSqlQuery q(connections().db(Conn::Company));
        ASSERT_TRUE(q.exec(QStringLiteral("UPDATE pers SET emekli = 'E', SSKbelgeturu = '02', SSKkanunno = '00000' WHERE pkod = 'P001'")));
        logInto(QStringLiteral("A"));
        shell::Login::changeMonth(WorkingPeriod(2024, 1));
        installPasteRule(*qApp);
    }
    void scriptNo()
    {
        prompts->clear();
        for (int k = 0; k < 20; ++k)
            prompts->queueAnswer(Answer::No);
    }
    QTableWidget* quickEntry()
    {
        auto* card = shell::WindowRegistry::get<Tozluk>(QStringLiteral("ozluk"));
        if (!card || !shell::WindowRegistry::prepared(QStringLiteral("ozluk")))
            return nullptr;
        card->showPage(Tozluk::Page::QuickEntry);
        shell::showWindow(card);
        makeActive(card);
        return card->findChild<QTableWidget*>(QStringLiteral("hizligir"));
    }
    QTableWidget* bulkMovements()
    {
        QWidget* accounts = shell::WindowRegistry::prepared(QStringLiteral("perscariF"));
        if (!accounts)
            return nullptr;
        shell::showWindow(accounts);
        accounts->findChild<QPushButton*>(QStringLiteral("JvXPButton1"))->click(); // "Toplu Değiştir/Sil/Yazdır"
        QCoreApplication::processEvents();
        QWidget* bulk = shell::WindowRegistry::find(QStringLiteral("caritumuF"));
        return bulk ? bulk->findChild<QTableWidget*>(QStringLiteral("hizligir")) : nullptr;
    }
};

// A typed text that a cell's list does not hold, or that is no identity number, ended with
// Enter and the row left: refused naming the column, the file and the cell keep what they held.
struct RefusedCell {
    const char* window; // "ozluk" (quick entry) or "caritumuF"
    const char* column; // the column's title
    const char* typed;
};

class RefusedCells : public CodeCells, public ::testing::WithParamInterface<RefusedCell> {};

TEST_P(RefusedCells, AreToldByNameAndTheFileAndTheCellKeepTheirValue)
{
    const RefusedCell& c = GetParam();
    const bool card = QLatin1String(c.window) == QLatin1String("ozluk");
    QTableWidget* grid = card ? quickEntry() : bulkMovements();
    ASSERT_TRUE(grid);
    const int column = columnTitled(grid, QString::fromUtf8(c.column));
    ASSERT_GE(column, 0) << c.column;
    const int row = card ? rowHolding(grid, QStringLiteral("P001")) : 0;
    ASSERT_GE(row, 0);
    // What the file holds: the person's field, or the kinds of all movements.
    const QString query = card ? QStringLiteral("SELECT %1 FROM pers WHERE pkod = 'P001'")
                                     .arg(column == columnTitled(grid, QStringLiteral("TC Kimlik No")) ? QStringLiteral("tckimlik")
                                                                                                      : QStringLiteral("SSKbelgeturu"))
                               : QStringLiteral("SELECT group_concat(coalesce(muh_kodu, '-'), '|') FROM (SELECT muh_kodu FROM perscari ORDER BY bid)");
    const QString heldBefore = stored(query);
    const QString shownBefore = grid->item(row, column)->text();
    clickCell(grid, row, column);
    scriptNo();
    keys(QString::fromLatin1(c.typed));
    key(Qt::Key_Return);
    // The row left (the quick entry posts a row when it is left).
    if (card)
        clickCell(grid, row + 1, columnTitled(grid, QStringLiteral("Adı")));
    QCoreApplication::processEvents();
    const QStringList said = prompts->texts();
    ASSERT_FALSE(said.isEmpty()) << c.column << " \"" << c.typed << "\" kept without a word: the cell shows "
                                 << grid->item(row, column)->text().toStdString() << ", the file holds "
                                 << stored(query).toStdString();
    EXPECT_TRUE(said.join(u' ').contains(QString::fromUtf8(c.column))) << said.join(u'\n').toStdString();
    EXPECT_EQ(stored(query).toStdString(), heldBefore.toStdString());
    // The cell shows what it held, or the refused text kept for mending (the row stays unsaved
    // until it is mended, as a refused amount does): never a third text.
    key(Qt::Key_Escape);
    const QString shown = grid->item(row, column)->text();
    EXPECT_TRUE(shown == shownBefore || shown == QString::fromLatin1(c.typed))
        << shown.toStdString() << ", " << shownBefore.toStdString() << " before";
}

INSTANTIATE_TEST_SUITE_P(
    Typed, RefusedCells,
    ::testing::Values(RefusedCell{"ozluk", "SSK Bel.Tür.", "0"}, RefusedCell{"ozluk", "SSK Bel.Tür.", "1.5"},
                      RefusedCell{"ozluk", "TC Kimlik No", "100000000011000000000"},
                      RefusedCell{"ozluk", "TC Kimlik No", "1000000000"}, RefusedCell{"caritumuF", "Türü", "199"},
                      RefusedCell{"caritumuF", "Türü", "1.5"}));

TEST_F(CodeCells, ADocumentTypeTheSaveChangesShowsWhatTheFileHolds)
{
    QTableWidget* grid = quickEntry();
    ASSERT_TRUE(grid);
    const int column = columnTitled(grid, QStringLiteral("SSK Bel.Tür."));
    const int row = rowHolding(grid, QStringLiteral("P001"));
    ASSERT_GE(column, 0);
    ASSERT_GE(row, 0);
    clickCell(grid, row, column);
    scriptNo();
    keys(QStringLiteral("01"));
    key(Qt::Key_Return);
    clickCell(grid, row + 1, columnTitled(grid, QStringLiteral("Adı")));
    QCoreApplication::processEvents();
    // A retired person's document type "01" becomes "02" when saved; the cell shows it.
    EXPECT_EQ(stored(QStringLiteral("SELECT SSKbelgeturu FROM pers WHERE pkod = 'P001'")).toStdString(), "02");
    EXPECT_EQ(grid->item(row, column)->text().toStdString(), "02");
}

TEST_F(CodeCells, AKindOfTheListTypedIntoTheBulkGridReplacesTheOldKind)
{
    QTableWidget* grid = bulkMovements();
    ASSERT_TRUE(grid);
    const int column = columnTitled(grid, QStringLiteral("Türü"));
    ASSERT_GE(column, 0);
    ASSERT_GT(grid->rowCount(), 0);
    auto* kinds = grid->window()->findChild<QComboBox*>(QStringLiteral("ComboBox5"));
    ASSERT_TRUE(kinds);
    QString kind;
    for (int k = 0; k < kinds->count() && kind.isEmpty(); ++k)
        if (!kinds->itemText(k).trimmed().isEmpty() && kinds->itemText(k) != grid->item(0, column)->text())
            kind = kinds->itemText(k);
    ASSERT_FALSE(kind.isEmpty());
    const QString before = stored(QStringLiteral("SELECT count(*) FROM perscari WHERE muh_kodu = '%1'").arg(kind));
    clickCell(grid, 0, column);
    scriptNo();
    keys(kind);
    key(Qt::Key_Return);
    EXPECT_TRUE(prompts->texts().isEmpty()) << prompts->texts().join(u'\n').toStdString();
    EXPECT_EQ(stored(QStringLiteral("SELECT count(*) FROM perscari WHERE muh_kodu = '%1'").arg(kind)).toInt(), before.toInt() + 1);
    EXPECT_EQ(grid->item(0, column)->text().toStdString(), kind.toStdString());
}

// Column and row numbers of the two import windows, and the card's identity number: typed key by
// key after a click, then the window's own button. A text that is no such number is refused
// naming the box, before anything is imported or saved.
struct TypedBox {
    const char* window;
    const char* box;
    const char* caption;
    const char* typed;
    const char* button;
};

class RefusedBoxes : public CodeCells, public ::testing::WithParamInterface<TypedBox> {};

TEST_P(RefusedBoxes, AreToldByNameBeforeTheWindowGoesOn)
{
    const TypedBox& c = GetParam();
    QWidget* w = shell::WindowRegistry::prepared(QString::fromLatin1(c.window));
    ASSERT_TRUE(w);
    shell::showWindow(w);
    makeActive(w);
    auto* e = w->findChild<QLineEdit*>(QString::fromLatin1(c.box));
    ASSERT_TRUE(e && e->isVisible()) << c.box;
    const QString before = e->text();
    QTest::mouseClick(e, Qt::LeftButton, {}, QPoint(4, e->height() / 2));
    QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
    scriptNo();
    keys(QString::fromLatin1(c.typed));
    // Kept as typed, for its rule to refuse it: no key dropped ("1.5" is no 15).
    EXPECT_EQ(e->text().toStdString(), c.typed);
    auto* button = w->findChild<QPushButton*>(QString::fromLatin1(c.button));
    ASSERT_TRUE(button);
    QTest::mouseClick(button, Qt::LeftButton);
    QCoreApplication::processEvents();
    const QStringList said = prompts->texts();
    ASSERT_FALSE(said.isEmpty()) << c.box << " \"" << c.typed << "\" taken without a word";
    EXPECT_TRUE(said.first().contains(QString::fromUtf8(c.caption))) << said.join(u'\n').toStdString();
    // Refused before the window's question: nothing is imported.
    EXPECT_TRUE(std::none_of(prompts->records().cbegin(), prompts->records().cend(),
                             [](const ScriptedPrompter::Record& r) { return r.kind == QLatin1String("yesNo"); }))
        << said.join(u'\n').toStdString();
    (void)before;
}

INSTANTIATE_TEST_SUITE_P(
    Typed, RefusedBoxes,
    ::testing::Values(TypedBox{"cariexcelF", "bassatirE", "Başlama Satırı", "1.5", "sicilaktarBut"},
                      TypedBox{"cariexcelF", "borcE", "Borç Tutarı", "-5", "sicilaktarBut"},
                      TypedBox{"puantajexcelalF", "koduEdit", "Personel Kodu", "1.5", "sicilaktarBut"},
                      TypedBox{"puantajexcelalF", "normalgunE", "Normal Günü", "-5", "sicilaktarBut"}));

// The card's identity number with "TC Kimlik No Geçerlilik Kontrolü Yap" ticked: End and eleven
// more digits, then "Sakla": the save refuses the 22 digits naming the box, and the file keeps
// its eleven-digit number.
TEST_F(CodeCells, TheCardKeepsAnIdentityNumberOfElevenDigits)
{
    auto* card = shell::WindowRegistry::get<Tozluk>(QStringLiteral("ozluk"));
    ASSERT_TRUE(card && shell::WindowRegistry::prepared(QStringLiteral("ozluk")));
    card->showPage(Tozluk::Page::Card);
    const int pid = stored(QStringLiteral("SELECT pid FROM pers WHERE pkod = 'P002'")).toInt();
    ASSERT_TRUE(card->showPerson(pid));
    shell::showWindow(card);
    makeActive(card);
    auto* validity = card->findChild<QCheckBox*>();
    for (QCheckBox* b : card->findChildren<QCheckBox*>())
        if (b->text() == QStringLiteral("TC Kimlik No Geçerlilik Kontrolü Yap"))
            validity = b;
    ASSERT_TRUE(validity && validity->isChecked());
    auto* tc = card->findChild<QLineEdit*>(QStringLiteral("tckimlik"));
    ASSERT_TRUE(tc);
    QWidget* tab = tc;
    while (tab && !tab->isVisible())
        tab = tab->parentWidget();
    const QString before = stored(QStringLiteral("SELECT tckimlik FROM pers WHERE pkod = 'P002'"));
    ASSERT_EQ(before.size(), 11);
    // The tab holding the box brought to the front as the clerk does.
    for (QTabWidget* t : card->findChildren<QTabWidget*>())
        for (int i = 0; i < t->count(); ++i)
            if (t->widget(i)->isAncestorOf(tc))
                QTest::mouseClick(t->tabBar(), Qt::LeftButton, {}, t->tabBar()->tabRect(i).center());
    ASSERT_TRUE(tc->isVisible());
    QTest::mouseClick(tc, Qt::LeftButton, {}, QPoint(4, tc->height() / 2));
    QTest::keyClick(tc, Qt::Key_End);
    scriptNo();
    keys(QStringLiteral("12345678901"));
    QTest::mouseClick(card->findChild<QPushButton*>(QStringLiteral("JvXPButton27")), Qt::LeftButton); // "Sakla"
    QCoreApplication::processEvents();
    EXPECT_TRUE(prompts->texts().join(u' ').contains(QStringLiteral("TC Kimlik No"))) << prompts->texts().join(u'\n').toStdString();
    EXPECT_EQ(stored(QStringLiteral("SELECT tckimlik FROM pers WHERE pkod = 'P002'")).toStdString(), before.toStdString());
}

} // namespace code_cells
} // namespace velmora::test
