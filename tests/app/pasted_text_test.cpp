// Text put in by Ctrl+V follows the rule of typed text, in every box and every cell editor of
// every window, on a company full of data, found by effect: the box or cell keeps the text as it
// was pasted (a figure may be shown grouped, a name in capitals), or a refusal names the box or
// the column and the box or cell shows what it held before. A box never keeps a third text made
// of the paste without a word: cut to its length, the characters its keys drop left out, another
// figure made of it.
#include "common/amount_text.h"
#include "common/pasted_text.h"
#include "common/prompter.h"
#include "common/session.h"
#include "common/turkish_text.h"
#include "shell/TfrmMain.h"
#include "shell/login.h"
#include "shell/windows.h"

#include "assembled_program.h"
#include "full_company.h"
#include "grid_clicks.h"
#include "paste_ways.h"
#include "stored_rows.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>
#include <cmath>
#include <iostream>

namespace velmora::test {
namespace pasted {

// Not an amount in the Turkish form ("2.500,00"), and longer than any number box of the program.
const QStringList kPastedTexts{QStringLiteral("2500.00"), QStringLiteral("123456789012345678901234")};

// A name carrying a control character, as one comes in from a file or a web page: NUL, a tab,
// \x01, a right-to-left override. None of them has a place in a box of one line.
const QStringList kControlTexts{QStringLiteral("Ali") + QChar(0) + QStringLiteral("Veli"), QStringLiteral("Ali\tVeli"),
                                QStringLiteral("Ali\x01Veli"), QStringLiteral("Ali\u202EVeli")};

bool holdsControlCharacter(const QString& text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) {
        return c.category() == QChar::Other_Control || c.category() == QChar::Other_Format;
    });
}

// How the text comes in: Ctrl+V over all of the box, the box's right-click menu and its paste
// over all of it, dropped on the box (emptied by Delete first), or a key whose text it is (a
// keyboard layout or an input method writing it).
enum class Way { Keys, Menu, Drop, Typed };

QString wayName(Way way)
{
    return way == Way::Keys ? QStringLiteral("pasted")
        : way == Way::Menu  ? QStringLiteral("pasted by the menu")
        : way == Way::Drop  ? QStringLiteral("dropped")
                            : QStringLiteral("typed");
}

// Into the box in focus, all of its text selected. False when the way is not open there (the box
// takes no drop, its menu offers no paste).
bool paste(const QString& text, Way way = Way::Keys)
{
    bool done = true;
    if (way == Way::Keys) {
        QGuiApplication::clipboard()->setText(text);
        if (QWidget* to = QApplication::focusWidget())
            QTest::keyClick(to, Qt::Key_V, Qt::ControlModifier);
    } else if (way == Way::Menu) {
        done = pasteByMenu(text);
    } else if (way == Way::Typed) {
        if (QWidget* to = QApplication::focusWidget()) {
            QTest::sendKeyEvent(QTest::Press, to, Qt::Key_unknown, text, Qt::NoModifier);
            if (QWidget* still = QApplication::focusWidget())
                QTest::sendKeyEvent(QTest::Release, still, Qt::Key_unknown, text, Qt::NoModifier);
        }
    } else {
        done = dropOnFocus(text);
    }
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    return done;
}

void keyToFocus(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    if (QWidget* to = QApplication::focusWidget())
        QTest::keyClick(to, key, modifiers);
    QCoreApplication::processEvents();
}

// The cell editor that has the focus: a widget inside a grid that is no grid itself.
QWidget* openEditor()
{
    QWidget* f = QApplication::focusWidget();
    if (!f || qobject_cast<QAbstractItemView*>(f))
        return nullptr;
    for (QWidget* w = f->parentWidget(); w; w = w->parentWidget())
        if (qobject_cast<QAbstractItemView*>(w))
            return f;
    return nullptr;
}

// What the clerk copied of a spreadsheet's cell: its text less the line break that ends it.
QString cellFigure(const QString& text)
{
    if (text.endsWith(QStringLiteral("\r\n")))
        return text.chopped(2);
    return text.endsWith(u'\n') ? text.chopped(1) : text;
}

bool sameFigure(const QString& a, const QString& b)
{
    const auto x = moneyOf(a), y = moneyOf(b);
    return x && y && std::llround(*x * 100) == std::llround(*y * 100);
}

bool keptAsPasted(const QString& pasted, const QString& kept)
{
    return kept == pasted || sameFigure(pasted, kept) || TrUpperCase(kept) == TrUpperCase(pasted);
}

bool names(const QStringList& said, const QString& caption)
{
    QStringList parts{caption.simplified()};
    for (const QString& line : caption.split(u' ', Qt::SkipEmptyParts))
        if (line.size() >= 4)
            parts << line;
    return std::any_of(said.cbegin(), said.cend(), [&parts](const QString& m) {
        return std::any_of(parts.cbegin(), parts.cend(), [&m](const QString& p) { return !p.isEmpty() && m.simplified().contains(p); });
    });
}

// The line a box is typed into: a line edit, or the line of an editable combo or a number box;
// none for a date box, a read-only or a hidden one.
QLineEdit* lineOfBox(QWidget* w)
{
    if (qobject_cast<QDateTimeEdit*>(w) || qobject_cast<QDateTimeEdit*>(w->parentWidget()))
        return nullptr;
    QLineEdit* line = nullptr;
    if (auto* e = qobject_cast<QLineEdit*>(w))
        line = qobject_cast<QComboBox*>(e->parentWidget()) || qobject_cast<QAbstractSpinBox*>(e->parentWidget()) ? nullptr : e;
    else if (auto* c = qobject_cast<QComboBox*>(w))
        line = c->isEditable() ? c->lineEdit() : nullptr;
    else if (auto* s = qobject_cast<QAbstractSpinBox*>(w))
        line = s->findChild<QLineEdit*>();
    if (!line || line->isReadOnly() || !w->isVisible() || !w->isEnabled())
        return nullptr;
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<QAbstractItemView*>(p))
            return nullptr; // a cell's editor: walked with its grid
    return line;
}

class PastedTextWalk : public ProgramWalk {
protected:
    void SetUp() override
    {
        startOnFullCompany();
        ASSERT_FALSE(HasFatalFailure());
        installPasteRule(*qApp);
        main = shell::WindowRegistry::get<TfrmMain>(QStringLiteral("frmMain"));
        ASSERT_TRUE(main);
        main->showMaximized();
    }
    void scriptNo()
    {
        prompts->clear();
        for (int k = 0; k < 40; ++k) {
            prompts->queueAnswer(Answer::No);
            prompts->queueText(std::nullopt);
            prompts->queueSavePath(std::nullopt);
        }
    }
    static QString columnTitle(QAbstractItemView* view, int column)
    {
        auto* table = qobject_cast<QTableView*>(view);
        if (table && table->horizontalHeader()->isHidden()) {
            // A grid whose titles are its first rows (the declaration's grids).
            QStringList rows;
            for (int r = 0; r < 2 && r < view->model()->rowCount(); ++r)
                rows << view->model()->index(r, column).data().toString();
            return rows.join(u' ').simplified();
        }
        return view->model()->headerData(column, Qt::Horizontal).toString().simplified();
    }
    void hideOthers(QWidget* w, const QSet<QWidget*>& shownBefore)
    {
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top != w && top->isVisible() && !shownBefore.contains(top))
                top->hide();
        if (w && w->isVisible())
            makeActive(w);
    }
    static QSet<QWidget*> shownNow()
    {
        QSet<QWidget*> out;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible())
                out.insert(top);
        return out;
    }

    // Every box of the window in sight: clicked, all selected, the text pasted.
    void walkBoxes(QWidget* w, QSet<QWidget*>& done)
    {
        const QPointer<QWidget> window(w);
        QList<QPointer<QWidget>> boxes;
        for (QWidget* b : w->findChildren<QWidget*>())
            if (b->window() == w && !done.contains(b) && lineOfBox(b))
                boxes << b;
        for (const QPointer<QWidget>& b : std::as_const(boxes)) {
            for (const QString& text : texts) {
                if (!window || !b || !window->isVisible())
                    return;
                QLineEdit* line = lineOfBox(b);
                if (!line)
                    break;
                done.insert(b);
                const QSet<QWidget*> shown = shownNow();
                makeActive(b);
                QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(4, line->height() / 2));
                if (!b || !line->hasFocus()) {
                    hideOthers(window, shown);
                    break;
                }
                QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
                if (way == Way::Drop)
                    QTest::keyClick(line, Qt::Key_Delete); // the box emptied for the drop
                const QString before = line->text();
                const QString caption = boxCaption(b);
                scriptNo();
                const QString where = w->objectName() + u'.' + b->objectName() + QStringLiteral(" (%1) %2 \"%3\"").arg(caption, wayName(way), text);
                if (!paste(text, way)) {
                    if (way == Way::Menu)
                        faults << where + QStringLiteral(": the box's menu offers no paste");
                    hideOthers(window, shown);
                    break;
                }
                ++pastes;
                if (!b)
                    break;
                const QString kept = line->text();
                const QStringList said = prompts->texts();
                // A copied spreadsheet cell's line break is no part of the paste.
                if (text != cellFigure(text) && said.join(u' ').contains(QStringLiteral("satır sonu")))
                    faults << where + QStringLiteral(": refused for the line break ending it: ") + said.join(u' ').simplified();
                if (holdsControlCharacter(cellFigure(text))) {
                    // Refused by name, the box showing what it held.
                    if (holdsControlCharacter(kept))
                        faults << where + QStringLiteral(": the box holds the control character (\"%1\")").arg(kept.toHtmlEscaped());
                    else if (kept != before)
                        faults << where + QStringLiteral(": the box shows \"%1\" (\"%2\" before)").arg(kept, before);
                    else if (!names(said, caption))
                        faults << where + QStringLiteral(": not refused by the box's name: ") + said.join(u' ').simplified();
                    // (What a box took stays in it for the window's save.)
                } else if (!keptAsPasted(cellFigure(text), kept)) {
                    if (said.isEmpty())
                        faults << where + QStringLiteral(": the box shows \"%1\" without a word (\"%2\" before)").arg(kept, before);
                    else if (kept != before)
                        faults << where + QStringLiteral(": refused, yet the box shows \"%1\" (\"%2\" before)").arg(kept, before);
                    else if (!names(said, caption))
                        faults << where + QStringLiteral(": told without naming the box: ") + said.join(u' ').simplified();
                } else if (b) {
                    QTest::keyClick(line, Qt::Key_Z, Qt::ControlModifier); // taken back
                }
                if (b && way == Way::Drop)
                    QTest::keyClick(line, Qt::Key_Z, Qt::ControlModifier); // the Delete before the drop
                boxesPasted.insert(w->objectName() + u'.' + b->objectName());
                hideOthers(window, shown);
            }
        }
    }

    // The first cell of each column, in the first rows, whose editor is a line: F2 opens it on
    // the cell's text, Ctrl+A, Ctrl+V and Enter hand the paste over.
    void walkCells(QWidget* w, QSet<QAbstractItemView*>& done)
    {
        eachGridToWalk(w, done, [&](const QPointer<QAbstractItemView>& view) {
            auto* table = qobject_cast<QTableView*>(view.data());
            for (int c = 0; view && c < view->model()->columnCount(); ++c) {
                if (table && (table->isColumnHidden(c) || table->columnWidth(c) == 0))
                    continue;
                for (int r = 0; view && r < std::min(view->model()->rowCount(), 5); ++r) {
                    if (pasteIntoCell(view, r, c))
                        break;
                }
            }
        });
    }

    // True when the cell opened a line editor (and so was pasted into).
    bool pasteIntoCell(QAbstractItemView* view, int row, int column)
    {
        const QPointer<QAbstractItemView> guard(view);
        const QModelIndex at = view->model()->index(row, column);
        for (const QString& text : texts) {
            const QSet<QWidget*> shown = shownNow();
            clickCell(view, row, column);
            QCoreApplication::processEvents();
            if (!guard || !view->isVisible())
                return true;
            const QString before = at.data(Qt::DisplayRole).toString();
            scriptNo();
            keyToFocus(Qt::Key_F2);
            if (!guard)
                return true;
            if (!qobject_cast<QLineEdit*>(openEditor())) {
                keyToFocus(Qt::Key_Escape);
                hideOthers(view->window(), shown);
                return false;
            }
            keyToFocus(Qt::Key_A, Qt::ControlModifier);
            if (way == Way::Drop)
                keyToFocus(Qt::Key_Delete); // the editor emptied for the drop
            const QString title = columnTitle(view, column);
            const QString where = view->window()->objectName() + u'.' + view->objectName()
                + QStringLiteral(" row %1 column %2 (%3) %4 \"%5\"").arg(row).arg(column).arg(title, wayName(way), text);
            if (!paste(text, way)) {
                if (way == Way::Menu)
                    faults << where + QStringLiteral(": the editor's menu offers no paste");
                if (guard)
                    keyToFocus(Qt::Key_Escape);
                hideOthers(view->window(), shown);
                return true;
            }
            ++pastes;
            keyToFocus(Qt::Key_Return);
            QCoreApplication::processEvents();
            if (!guard)
                return true;
            const QString kept = at.data(Qt::DisplayRole).toString();
            const QStringList said = prompts->texts();
            if (text != cellFigure(text) && said.join(u' ').contains(QStringLiteral("satır sonu")))
                faults << where + QStringLiteral(": refused for the line break ending it: ") + said.join(u' ').simplified();
            if (holdsControlCharacter(cellFigure(text))) {
                if (holdsControlCharacter(kept))
                    faults << where + QStringLiteral(": the cell holds the control character");
                else if (kept != before)
                    faults << where + QStringLiteral(": the cell shows \"%1\" (\"%2\" before)").arg(kept, before);
                else if (!names(said, title))
                    faults << where + QStringLiteral(": not refused by the column's name: ") + said.join(u' ').simplified();
            } else if (!keptAsPasted(cellFigure(text), kept)) {
                if (said.isEmpty())
                    faults << where + QStringLiteral(": the cell shows \"%1\" without a word (\"%2\" before)").arg(kept, before);
                else if (kept != before)
                    faults << where + QStringLiteral(": refused, yet the cell shows \"%1\" (\"%2\" before): %3").arg(kept, before, said.join(u' ').simplified());
                else if (!names(said, title))
                    faults << where + QStringLiteral(": told without naming the column: ") + said.join(u' ').simplified();
            }
            if (guard)
                keyToFocus(Qt::Key_Escape);
            if (guard)
                cellsPasted.insert(view->window()->objectName() + u'.' + view->objectName());
            hideOthers(view->window(), shown);
        }
        return true;
    }

    // The window's boxes and cells, then those of each page of its tabs, clicked as the clerk clicks.
    void walkWindow(QWidget* w)
    {
        const QPointer<QWidget> window(w);
        QSet<QAbstractItemView*> views;
        QSet<QWidget*> boxes;
        walkBoxes(w, boxes);
        if (window)
            walkCells(w, views);
        if (window)
            eachTabPage(w, [&] {
                walkBoxes(w, boxes);
                walkCells(w, views);
            });
        if (window && pressSaves)
            pressWindowSaves(window);
    }

    // The window's saves (its buttons captioned "Sakla" or "Kaydet") pressed, every question
    // answered Yes: nothing they write holds a control character.
    void pressWindowSaves(QWidget* w)
    {
        const QPointer<QWidget> window(w);
        QList<QPointer<QAbstractButton>> saves;
        for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
            const QString caption = TrUpperCase(b->text().remove(u'&'));
            if (b->window() == w && !b->isCheckable() && (caption.contains(QStringLiteral("SAKLA")) || caption.contains(QStringLiteral("KAYDET"))))
                saves << b;
        }
        for (const QPointer<QAbstractButton>& b : std::as_const(saves)) {
            if (!window || !b || !window->isVisible() || !b->isVisible() || !b->isEnabled())
                continue;
            const QSet<QWidget*> shown = shownNow();
            const QStringList before = storedNow();
            prompts->clear();
            for (int k = 0; k < 20; ++k) {
                prompts->queueAnswer(Answer::Yes);
                prompts->queueText(std::nullopt);
                prompts->queueSavePath(std::nullopt);
            }
            makeActive(window);
            QTest::mouseClick(b, Qt::LeftButton);
            QCoreApplication::processEvents();
            ++savesPressed;
            // (A file written may hold its own tabs and line ends: the pasted ones are looked for.)
            for (const QString& value : writtenValues(before, storedNow()))
                if (std::any_of(kControlTexts.cbegin(), kControlTexts.cend(), [&value](const QString& t) { return value.contains(t); })
                    || value.contains(QChar(0)) || value.contains(QChar(1)) || value.contains(QChar(0x202E)))
                    faults << w->objectName() + u'.' + b->objectName() + QStringLiteral(": the save wrote a control character: ")
                            + QString(value).replace(QChar(0), QStringLiteral("\\0")).toHtmlEscaped();
            hideOthers(window, shown);
        }
    }

    // Every window of the program and the bulk correction of the movements, walked.
    void walkProgram()
    {
        for (const QString& name : shell::WindowRegistry::registered()) {
            // The program's own windows are walked too (the login panel, the company editor, the
            // settings, the company list with its backup panel, the users).
            if (name == u"ebeyannameF")
                continue;
            scriptNo();
            const QPointer<QWidget> w = shell::WindowRegistry::prepared(name);
            if (!w)
                continue;
            shell::showWindow(w);
            if (w)
                makeActive(w);
            QCoreApplication::processEvents();
            if (w && w->isVisible())
                walkWindow(w);
            if (w)
                w->hide();
        }
        // The bulk correction of the movements, as the accounts window's button opens it.
        if (QWidget* accounts = shell::WindowRegistry::prepared(QStringLiteral("perscariF"))) {
            shell::showWindow(accounts);
            scriptNo();
            accounts->findChild<QPushButton*>(QStringLiteral("JvXPButton1"))->click(); // "Toplu Değiştir/Sil/Yazdır"
            QCoreApplication::processEvents();
            accounts->hide();
            if (const QPointer<QWidget> bulk = shell::WindowRegistry::find(QStringLiteral("caritumuF")); bulk && bulk->isVisible()) {
                makeActive(bulk);
                walkWindow(bulk);
                if (bulk)
                    bulk->hide();
            }
        }
    }
    void report()
    {
        QStringList boxes(boxesPasted.cbegin(), boxesPasted.cend()), cells(cellsPasted.cbegin(), cellsPasted.cend());
        boxes.sort();
        cells.sort();
        std::cout << "Pastes (" << wayName(way).toStdString() << "): " << pastes << "; boxes: " << boxes.size()
                  << ", grids: " << cells.size() << "\n  " << cells.join(QStringLiteral("\n  ")).toStdString() << std::endl;
        EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n  " << faults.join(QStringLiteral("\n  ")).toStdString();
    }

    Way way = Way::Keys;
    QStringList texts = kPastedTexts;
    bool pressSaves = false;
    int savesPressed = 0;
    TfrmMain* main = nullptr;
    QStringList faults;
    QSet<QString> boxesPasted, cellsPasted;
    int pastes = 0;
};

TEST_F(PastedTextWalk, EveryBoxAndCellKeepsAPastedTextAsItStandsOrRefusesItByName)
{
    walkProgram();
    report();
    for (const char* expected : {"MuhtasarF.SGKGrid", "MuhtasarF.odemelerGrid", "caritumuF.hizligir", "saatPuantajF.StringGrid1"})
        EXPECT_TRUE(cellsPasted.contains(QString::fromLatin1(expected))) << expected;
    for (const char* expected : {"MuhtasarF.VS_TC_Edit", "MuhtasarF.VS_Vergi_Edit", "ozluk.tckimlik", "avansF.islemTutariEdit",
                                 "cariexcelF.bassatirE", "puantajexcelalF.koduEdit", "ayarlarF.ilaveadEdit",
                                 "ayarlarF.NafakaDigerEdit", "girisRF.Edit1", "girisRF.yedekgunEdit", "sifreF.JvDotNetDBEdit1"})
        EXPECT_TRUE(boxesPasted.contains(QString::fromLatin1(expected))) << expected;
}

// The box's own right-click menu and its "Yapıştır" follow the same rule as Ctrl+V, and opening
// the menu leaves the box as it was (its text, its selection).
TEST_F(PastedTextWalk, EveryBoxAndCellKeepsATextPastedByItsMenuAsItStandsOrRefusesItByName)
{
    way = Way::Menu;
    walkProgram();
    report();
    for (const char* expected : {"MuhtasarF.SGKGrid", "MuhtasarF.odemelerGrid", "caritumuF.hizligir", "saatPuantajF.StringGrid1"})
        EXPECT_TRUE(cellsPasted.contains(QString::fromLatin1(expected))) << expected;
    for (const char* expected : {"MuhtasarF.VS_TC_Edit", "MuhtasarF.VS_Vergi_Edit", "ozluk.tckimlik", "avansF.islemTutariEdit",
                                 "cariexcelF.bassatirE", "puantajexcelalF.koduEdit", "ayarlarF.isriskiadEdit", "girisRF.Edit1",
                                 "girisRF.yedekgunEdit"})
        EXPECT_TRUE(boxesPasted.contains(QString::fromLatin1(expected))) << expected;
}

// A figure copied from a spreadsheet's cell ends with a line break ("\n", or "\r\n" from Windows):
// pasted by Ctrl+V or by the box's menu into every box and cell editor, it is taken as the figure
// (or refused by name for what the figure is), never for the line break.
TEST_F(PastedTextWalk, EveryBoxAndCellTakesASpreadsheetCellLessItsLineBreak)
{
    texts = {QStringLiteral("2500,00\r\n"), QStringLiteral("12345678901\n")};
    for (const Way w : {Way::Keys, Way::Menu}) {
        way = w;
        walkProgram();
    }
    report();
    for (const char* expected : {"saatPuantajF.StringGrid1", "caritumuF.hizligir"})
        EXPECT_TRUE(cellsPasted.contains(QString::fromLatin1(expected))) << expected;
    for (const char* expected : {"ozluk.tckimlik", "avansF.islemTutariEdit", "MuhtasarF.VS_TC_Edit"})
        EXPECT_TRUE(boxesPasted.contains(QString::fromLatin1(expected))) << expected;
}

// A text dragged in and dropped on a box or a cell editor that takes drops follows the same rule.
TEST_F(PastedTextWalk, EveryBoxAndCellKeepsADroppedTextAsItStandsOrRefusesItByName)
{
    way = Way::Drop;
    walkProgram();
    report();
    for (const char* expected : {"MuhtasarF.SGKGrid", "caritumuF.hizligir"})
        EXPECT_TRUE(cellsPasted.contains(QString::fromLatin1(expected))) << expected;
    for (const char* expected : {"MuhtasarF.VS_TC_Edit", "MuhtasarF.VS_Vergi_Edit", "ozluk.tckimlik", "avansF.islemTutariEdit"})
        EXPECT_TRUE(boxesPasted.contains(QString::fromLatin1(expected))) << expected;
}

// A name carrying a control character (NUL, a tab, \x01, a right-to-left override), pasted or
// typed by a key that writes it, is refused naming the box or the column in every box and cell
// editor of one line, which keeps what it held; the window's save then writes none of it.
TEST_F(PastedTextWalk, EveryLineBoxRefusesAControlCharacterByNameAndItsSaveWritesNoneOfIt)
{
    texts = kControlTexts;
    pressSaves = true;
    walkProgram();
    pressSaves = false;
    way = Way::Typed;
    walkProgram();
    report();
    std::cout << "Saves pressed: " << savesPressed << std::endl;
    EXPECT_GT(savesPressed, 10);
    for (const char* expected : {"MuhtasarF.SGKGrid", "caritumuF.hizligir", "saatPuantajF.StringGrid1"})
        EXPECT_TRUE(cellsPasted.contains(QString::fromLatin1(expected))) << expected;
    for (const char* expected : {"ozluk.adi", "ozluk.tckimlik", "bolumF.aciklamaEdit", "turuF.islemTuruEdit", "avansF.islemTutariEdit"})
        EXPECT_TRUE(boxesPasted.contains(QString::fromLatin1(expected))) << expected;
}

// A memo box of many lines (a company's address) keeps the tabs and line ends pasted into it.
TEST_F(PastedTextWalk, AMemoBoxKeepsPastedTabsAndLineEnds)
{
    const QString text = QStringLiteral("Atatürk Cad. No 5\tKat 2\nKadıköy");
    QStringList memos;
    for (const QString& name : shell::WindowRegistry::registered()) {
        const QPointer<QWidget> w = shell::WindowRegistry::prepared(name);
        if (!w)
            continue;
        shell::showWindow(w);
        QCoreApplication::processEvents();
        for (QPlainTextEdit* memo : w->findChildren<QPlainTextEdit*>()) {
            if (!w || memo->isReadOnly() || !memo->isVisible() || !memo->isEnabled())
                continue;
            makeActive(memo);
            QTest::mouseClick(memo->viewport(), Qt::LeftButton, {}, QPoint(4, 4));
            QTest::keyClick(memo, Qt::Key_A, Qt::ControlModifier);
            scriptNo();
            paste(text);
            EXPECT_EQ(memo->toPlainText(), text) << (name + u'.' + memo->objectName()).toStdString() << ": " << prompts->texts().join(u' ').toStdString();
            memos << name + u'.' + memo->objectName();
        }
        if (w)
            w->hide();
    }
    EXPECT_TRUE(memos.contains(QStringLiteral("girisF.adres"))) << memos.join(u' ').toStdString();
}

} // namespace pasted
} // namespace velmora::test
