// Every box of every window whose text reaches a stored row, a file or a figure shown elsewhere
// (found by typing a figure into it and pressing the window's buttons) takes no garbage: a text
// that is no figure of the box is refused with a message naming it, the box keeping the text and
// nothing being written, or it is kept exactly as typed. The walk runs in a company holding
// persons, a computed month, a leave, both sheets, a severance case and a declaration: a minus
// is taken only where a figure may be below 0, a figure with thousands points typed key by key or
// pasted with blanks is stored as that figure, and an emptied box is never put back silently.
// A window none of whose boxes reached anything in the computed month (the payments write nothing
// there) is walked again in the next month, a person picked from its lists by a double click.
// Two ways in lie outside the list of windows: the sheet's correction, opened by a double click on
// a saved row of the sheet, and the card's severance settings, reaching only the severance
// computation printed for a person who has left.
#include "attendance/sheet_store.h"
#include "attendance/TaylikpunajF.h"
#include "attendance/TpuantajmanF.h"
#include "attendance/sheet_grid.h"
#include "common/amount_text.h"
#include "common/connections.h"
#include "common/database.h"
#include "common/date_text.h"
#include "common/number_text.h"
#include "common/desktop.h"
#include "common/paths.h"
#include "common/prompter.h"
#include "common/session.h"
#include "reporting/report.h"
#include "reporting/report_preview.h"
#include "shell/company_files.h"
#include "shell/hooks.h"
#include "shell/relabel.h"
#include "shell/windows.h"

#include "assembled_program.h"
#include "company_with_data.h"
#include "grid_clicks.h"
#include "stored_rows.h"
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDirIterator>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <iostream>
#include <sys/stat.h>

namespace velmora::test {
namespace {

// What a clerk types into a box, and what the box must make of it.
enum class Expect {
    NoFigure, // refused with a message naming the box, or kept exactly as typed (a text box)
    Minus,    // refused, or kept as typed by a text box or a box whose figures may be below 0
    Figure,   // stored or shown as the figure `value`, or refused with a message naming the box
    Emptied,  // refused with a message, or the box stays empty (or 0): never refilled silently
};
struct Typed {
    const char* text;
    Expect expect;
    bool byKeys = false; // typed key by key, through the box's own key rule, else put in whole (pasted)
    double value = 0;
};
// Texts that are no figure, each read loosely as another one ("12,3a" as 12,30, "1e3" as 13,
// "--5" as -5, "35000.50" as 3.500.050,00, "1.2.3" as 123), twenty nines (1e20 once stored), a
// minus where no figure is below 0, figures with thousands points typed key by key, an emptied
// box and a figure pasted with blanks around it. "12,3a" goes first: a box that keeps it as typed
// is a text box.
const Typed kGarbage[] = {{"12,3a", Expect::NoFigure},
                          {"1e3", Expect::NoFigure},
                          {"--5", Expect::NoFigure},
                          {"35000.50", Expect::NoFigure},
                          {"1.2.3", Expect::NoFigure},
                          {"99999999999999999999", Expect::NoFigure},
                          {"-5", Expect::Minus},
                          {"2.500,00", Expect::Figure, true, 2500},
                          {"1.500", Expect::Figure, true, 1500},
                          {"", Expect::Emptied},
                          {" 1.234,56 ", Expect::Figure, false, 1234.56}};

// The forms a stored or shown figure takes.
QStringList figureForms(double value)
{
    // Kept in kuruş too (the payroll options file).
    QStringList out{formatMoney(value), QString::number(value, 'f', 2), QString::number(value, 'f', 2).replace(u'.', u','),
                    QString::number(std::llround(value * 100))};
    if (value == std::floor(value))
        out << QString::number(qint64(value)) << formatNumber(value, QStringLiteral("#,##0"));
    return out;
}

// The figure typed into the n-th box of a round in the window walked as the `window`-th: far from
// any figure the program holds, no other window's first figures (so what one window stored is
// not taken for another's), and one the box takes (a box of at most 24 hours or 31 days gets a
// figure below that). Boxes of a percentage, a per-mille rate or a month's hours get figures of
// their own from 10,01 to 18,99 (no decimal ending in 0, so a stored "12.5" is none of them):
// one figure for all of them would tell none of them apart.
QString figureFor(const QLineEdit* e, int n, int round, int window)
{
    const AmountRule rule = amountRuleOf(e);
    if (e->property(kAmountEntryProperty).isValid() && rule.minimum)
        return QString::number(qint64(*rule.minimum) + 7);
    if (e->property(kAmountEntryProperty).isValid() && rule.maximum && *rule.maximum < 19)
        return QString::number(qint64(*rule.maximum) - 1);
    // Overtime hours,minutes x 100 (up to 300 hours) get a figure of their own near the top: 19 is
    // found in too many places to tell where it went; other whole counts get 19.
    if (e->property(kAmountEntryProperty).isValid() && rule.maximum && rule.whole
        && *rule.maximum == double(attendance::kMaxOvertimeHundredths))
        return QString::number(qint64(*rule.maximum) - 1 - (7 * n + 131 * window + 277 * round) % 5000);
    if (e->property(kAmountEntryProperty).isValid() && rule.maximum && rule.whole)
        return QStringLiteral("19");
    if (e->property(kAmountEntryProperty).isValid() && rule.maximum) {
        const int k = (n + 131 * window + 277 * round) % 810; // 9 whole parts of 90 decimals each
        const int decimals = k % 90 + k % 90 / 9 + 1;          // 01..99 but 10, 20, .., 90
        return QStringLiteral("%1,%2").arg(10 + k / 90).arg(decimals, 2, 10, QLatin1Char('0'));
    }
    return QString::number(86000 + 2000 * window + 7 * n + 100000 * round);
}

// The round of the figures a box is tried with alone: none of the walk's other rounds.
constexpr int kAloneRound = 9000;

bool holdsFigure(const QString& text, const QString& figure)
{
    if (figure.contains(u','))
        return text.contains(figure) || text.contains(QString(figure).replace(u',', u'.'));
    const QString grouped = figure.left(figure.size() - 3) + u'.' + figure.right(3);
    return text.contains(figure) || text.contains(grouped);
}

// What every window shows, the boxes typed into left out: labels, other boxes, lists and grids.
// `computedToo` false: a read-only box (a total the window computes live from the typed
// figures, as the sheet's correction shows its "Top. Ücret") is left out too.
QStringList shownNow(const QSet<const QLineEdit*>& typedInto, bool computedToo = true)
{
    QStringList out;
    for (QWidget* top : QApplication::topLevelWidgets())
        for (QWidget* c : top->findChildren<QWidget*>()) {
            if (auto* e = qobject_cast<QLineEdit*>(c)) {
                if (!typedInto.contains(e) && (computedToo || !e->isReadOnly()))
                    out << e->text();
            } else if (auto* l = qobject_cast<QLabel*>(c)) {
                out << l->text();
            } else if (auto* view = qobject_cast<QAbstractItemView*>(c); view && view->model()) {
                const QAbstractItemModel* m = view->model();
                for (int row = 0; row < std::min(m->rowCount(), 60); ++row)
                    for (int col = 0; col < m->columnCount(); ++col)
                        out << m->index(row, col).data().toString();
            }
        }
    return out;
}

// The boxes of a window a clerk types into: its own enabled, writable line edits not hidden
// (a payment window's record number is kept in a hidden box), dates and number spinners aside
// (their own walks go through them).
QList<QLineEdit*> typedBoxes(QWidget* w)
{
    QList<QLineEdit*> out;
    for (QLineEdit* e : w->findChildren<QLineEdit*>())
        if (e->window() == w && e->isEnabled() && !e->isReadOnly() && !e->isHidden() && !qobject_cast<QAbstractSpinBox*>(e->parentWidget())
            && !e->property(kDateEntryProperty).isValid() && !e->objectName().isEmpty())
            out << e;
    return out;
}

class FigureEntries : public ::testing::Test {
protected:
    void SetUp() override
    {
        readsKept().clear();
        shell::RelabelService::resetForTests();
        startAssembledProgram(home.path());
        if (HasFatalFailure())
            return;
        shell::CompanyFiles::create(QStringLiteral("A"), 2024);
        setDesktopOpener([](const QUrl&) { return true; });
        for (const QString& id : {shell::hook::UpdateRates, shell::hook::UpdateProfessionCodes, shell::hook::UpdateProfessionList,
                                  shell::hook::UpdateDeclarationData, shell::hook::UpdateProgram,
                                  shell::hook::UpdateProgramAndRates, shell::hook::UpdateProgramArchive,
                                  // What goes to the SGK's web pages (their window is left out below).
                                  shell::hook::CardSgkEntryExit, shell::hook::CardWorkplaceSgkEntryExit,
                                  shell::hook::SgkPersonHeader, shell::hook::SgkEntryExitPage,
                                  shell::hook::SgkServiceRecordPage, shell::hook::SgkWorkplaceEntryExitPage})
            shell::Hooks::remove(id);
        shell::WindowRegistry::createProgramWindows();
        ASSERT_TRUE(logIntoCompany(*prompts, QStringLiteral("A"), 2024));
        fillCompanyWithData(*prompts);
        // A dialog run modally is closed as it opens; what a preview prints is kept.
        closer.setInterval(0);
        QObject::connect(&closer, &QTimer::timeout, [this] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                if (auto* p = qobject_cast<reporting::ReportPreview*>(modal))
                    for (int i = 0; i < int(p->document().pages.size()); ++i)
                        printed << p->document().pageTexts(i);
                if (auto* d = qobject_cast<QDialog*>(modal))
                    d->reject();
                else
                    modal->close();
            }
        });
        closer.start();
    }
    void TearDown() override
    {
        closer.stop();
        setDesktopOpener({});
        takeProgramApart();
        reporting::Report::setTemplateCaptions({});
        shell::RelabelService::resetForTests();
        session().resetForTests();
    }
    // Every box gets its figure of the round, typed (as the window sees an edit) and left; a box
    // whose own rule refused its figure by name (an identity number) gets back what it showed at
    // first, so that it does not hold back the presses of the others.
    struct Kept {
        QSet<int> refused;
        QStringList shown;
    };
    static void typeFigures(const QList<QPointer<QLineEdit>>& boxes, int round, int window, const Kept& kept = {})
    {
        for (int n = 0; n < boxes.size(); ++n)
            if (QLineEdit* e = boxes[n]) {
                e->setText(kept.refused.contains(n) ? kept.shown.value(n) : figureFor(e, n, round, window));
                emit e->textEdited(e->text());
                emit e->editingFinished();
            }
    }
    // The first row of every list of the window shown clicked, as a clerk picks a person, and
    // double-clicked too when `twice` (the payment windows pick a person so).
    static void clickFirstRows(QWidget* w, bool twice = false)
    {
        for (auto* view : w->findChildren<QAbstractItemView*>())
            if (view->isVisible() && view->model() && view->model()->rowCount() > 0 && view->model()->columnCount() > 0) {
                QModelIndex first = view->model()->index(0, 0);
                for (int c = 0; c < view->model()->columnCount() && view->visualRect(first).isEmpty(); ++c)
                    first = view->model()->index(0, c);
                if (view->visualRect(first).isEmpty())
                    continue;
                QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(first).center());
                if (!twice)
                    continue;
                QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(first).center());
                QApplication::processEvents();
            }
    }
    static void doubleClickFirstRows(QWidget* w) { clickFirstRows(w, true); }
    // One box gets its figure of the round, the others keep what they show (a box refused by its
    // own rule what it showed at first).
    static void typeFigureAlone(const QList<QPointer<QLineEdit>>& boxes, int n, int round, int window, const Kept& kept)
    {
        for (int k : kept.refused)
            if (QLineEdit* e = boxes.value(k); e && k != n && e->text() != kept.shown.value(k)) {
                e->setText(kept.shown.value(k));
                emit e->textEdited(e->text());
                emit e->editingFinished();
            }
        if (QLineEdit* e = boxes[n]) {
            e->setText(figureFor(e, n, round, window));
            emit e->textEdited(e->text());
            emit e->editingFinished();
        }
    }
    void press(QAbstractButton* b)
    {
        prompts->clear();
        for (int k = 0; k < 30; ++k) {
            prompts->queueAnswer(Answer::Yes);
            prompts->queueText(std::nullopt);
        }
        try {
            b->click();
        } catch (const std::exception& e) {
            ADD_FAILURE() << b->objectName().toStdString() << ": " << e.what();
        }
        QApplication::processEvents();
    }

    QTemporaryDir home;
    ScopedScriptedPrompter prompts;
    QTimer closer;
    QStringList printed;
};

TEST_F(FigureEntries, EveryBoxWhoseFigureReachesARowOrAComputationTakesNoGarbage)
{
    QStringList reaching; // window.box by button, as found
    QStringList failures;
    QStringList otherwiseRefused; // presses that wrote nothing and put the text nowhere
    int window = 0; // the windows walked so far
    QStringList unreached; // windows none of whose boxes reached anything
    // One window walked; `openMonth`: in a month not yet computed, a person picked from its
    // lists by a double click (as the payment windows take a person) before every press.
    // `way.own`: a window of no list (the sheet's correction), `way.open` bringing it up as a
    // clerk does whenever it is not shown. `way.scope`: only the boxes and the buttons (no ticks
    // or choices) of that part of the window, on the person and the choices the clerk made there
    // (the card's documents, for a severance case), every button of it a saving one.
    struct Way {
        QWidget* own = nullptr;
        std::function<void()> open;
        QWidget* scope = nullptr;
    };
    const auto walk = [&](const QString& name, bool openMonth, const Way& way = {}) {
        QWidget* const own = way.own;
        QWidget* const scope = way.scope;
        const std::function<void()>& open = way.open;
        QWidget* w = own ? own : shell::WindowRegistry::find(name);
        ASSERT_TRUE(w) << name.toStdString();
        const QPointer<QWidget> ownWindow(own);
        const auto alive = [&] { return own ? !ownWindow.isNull() : shell::WindowRegistry::existing(name) != nullptr; };
        const auto bringUp = [&] {
            if (!own)
                w->show();
            else if (ownWindow && !ownWindow->isVisible())
                open();
        };
        bringUp();
        QList<QPointer<QLineEdit>> boxes;
        QSet<const QLineEdit*> typedInto;
        for (QLineEdit* e : typedBoxes(w)) {
            if (scope && !scope->isAncestorOf(e))
                continue;
            boxes << e;
            typedInto.insert(e);
        }
        if (boxes.isEmpty())
            return;
        ++window;
        Kept kept;
        for (const QPointer<QLineEdit>& e : std::as_const(boxes))
            kept.shown << (e ? e->text() : QString());
        // In the open month the boxes are emptied first, as a clerk starts an entry: what a
        // search box held would hide the person to pick.
        const auto pick = [this, w, openMonth, scope, own, &open, &boxes] {
            if (own) {
                // The window's row brought up afresh: the window closed by its title bar's X, what
                // was typed into it and cannot be written given up (Hayır) as a clerk does at the
                // question (another row double-clicked keeps it, saying why it cannot be written),
                // and the row opened again.
                prompts->clear();
                prompts->queueAnswer(Answer::No);
                if (own->isVisible())
                    own->close();
                prompts->clear();
                open();
                prompts->clear();
            }
            if (own || scope)
                return;
            pickFirstRows(w);
            if (!openMonth)
                return;
            for (QLineEdit* e : boxes)
                if (e) {
                    e->selectAll();
                    QTest::keyClick(e, Qt::Key_Backspace);
                }
            QApplication::processEvents();
            doubleClickFirstRows(w);
        };
        // Which boxes reach what: each button pressed with a figure of its own in every box.
        QList<QPointer<QAbstractButton>> buttons;
        for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
            if (b->isEnabled() && !b->text().isEmpty() && b->window() == w && (!scope || (scope->isAncestorOf(b) && !b->isCheckable())))
                buttons << b;
        QList<std::pair<int, QPointer<QAbstractButton>>> found;
        for (const QPointer<QAbstractButton>& b : std::as_const(buttons)) {
            if (!b || !alive())
                break;
            bringUp();
            pick();
            typeFigures(boxes, 0, window, kept);
            const QStringList before = storedNow() + shownNow(typedInto);
            printed.clear();
            press(b);
            for (int n = 0; n < boxes.size(); ++n)
                if (boxes[n] && !kept.refused.contains(n)) {
                    const QString refusal = QStringLiteral("alanına girilen \"") + figureFor(boxes[n], n, 0, window) + u'"';
                    const QStringList said = prompts->texts();
                    if (std::any_of(said.cbegin(), said.cend(), [&refusal](const QString& m) { return m.contains(refusal); }))
                        kept.refused.insert(n);
                }
            const QStringList after = storedNow() + shownNow(typedInto) + printed;
            for (int n = 0; n < boxes.size(); ++n) {
                if (!boxes[n])
                    continue;
                const QString figure = figureFor(boxes[n], n, 0, window);
                const auto holds = [&figure](const QStringList& texts) {
                    return std::any_of(texts.cbegin(), texts.cend(), [&figure](const QString& t) { return holdsFigure(t, figure); });
                };
                if (holds(after) && !holds(before)) {
                    found << std::make_pair(n, b);
                    reaching << name + u'.' + boxes[n]->objectName() + QStringLiteral(" by ") + b->objectName();
                }
            }
        }
        // A box whose figure reached nothing with every box typed is tried alone, the others as the
        // first row of the window's list shows them (a person's card whose other boxes hold what
        // the person has), with the window's saving buttons.
        QSet<int> alone;
        for (const QPointer<QAbstractButton>& b : std::as_const(buttons)) {
            // (The sheet's correction saves by "SAKLA": every box typed at once gives it day
            // counts that disagree, which it refuses, so its boxes reach a row alone.)
            if (!b
                || !(scope || b->text().contains(QStringLiteral("Sakla"), Qt::CaseInsensitive)
                     || b->text().contains(QStringLiteral("Kaydet"), Qt::CaseInsensitive)))
                continue;
            for (int n = 0; n < boxes.size(); ++n) {
                if (!b || !boxes[n] || !alive()
                    || std::any_of(found.cbegin(), found.cend(), [n](const auto& f) { return f.first == n; }))
                    continue;
                bringUp();
                if (!scope)
                    clickFirstRows(w);
                // A window of no list (the sheet's correction) shows its row afresh: the figures
                // typed into its other boxes before are not the row's.
                if (openMonth || own)
                    pick();
                typeFigureAlone(boxes, n, kAloneRound, window, kept);
                const QString figure = figureFor(boxes[n], n, kAloneRound, window);
                const auto holds = [&figure](const QStringList& texts) {
                    return std::any_of(texts.cbegin(), texts.cend(), [&figure](const QString& t) { return holdsFigure(t, figure); });
                };
                // (A total shown live from the typed figure is not yet the figure reaching a row.)
                if (holds(storedNow() + shownNow(typedInto, false)))
                    continue;
                printed.clear();
                press(b);
                if (boxes[n] && holds(storedNow() + shownNow(typedInto) + printed)) {
                    found << std::make_pair(n, b);
                    alone.insert(n);
                    reaching << name + u'.' + boxes[n]->objectName() + QStringLiteral(" alone by ") + b->objectName();
                }
            }
        }
        // Each such box given garbage, the others a figure of their own (or as the first row shows
        // them), and its button pressed.
        int round = 1;
        for (const auto& [n, b] : std::as_const(found)) {
            bool textBox = false; // keeps a text that is no figure as typed
            for (const Typed& bad : kGarbage) {
                if (!b || !boxes[n] || !alive())
                    break;
                QLineEdit* e = boxes[n];
                bringUp();
                pick();
                if (alone.contains(n) && !scope)
                    clickFirstRows(w);
                const QString loaded = e->text(); // what the window showed in the box
                const QString roundFigure = figureFor(e, n, round, window);
                if (alone.contains(n))
                    typeFigureAlone(boxes, n, round++, window, kept);
                else
                    typeFigures(boxes, round++, window, kept);
                prompts->clear();
                if (bad.byKeys) {
                    e->selectAll();
                    QTest::keyClick(e, Qt::Key_Backspace);
                    QTest::keyClicks(e, QString::fromUtf8(bad.text));
                } else if (bad.expect == Expect::Emptied) {
                    e->selectAll();
                    QTest::keyClick(e, Qt::Key_Backspace);
                } else if (!e->validator() && e->inputMask().isEmpty()) {
                    // Put in as a paste puts it: the clerk's text, never one the window loaded.
                    e->selectAll();
                    e->insert(QString::fromUtf8(bad.text));
                } else {
                    e->setText(QString::fromUtf8(bad.text));
                    emit e->textEdited(e->text());
                }
                const QString typed = e->text();
                emit e->editingFinished();
                QStringList said = prompts->texts();
                const QStringList storedBefore = storedNow();
                const QStringList shownBefore = shownNow(typedInto);
                printed.clear();
                press(b);
                said << prompts->texts();
                const QStringList storedAfter = storedNow();
                const QStringList windowsAfter = shownNow(typedInto);
                const QStringList shownAfter = windowsAfter + printed;
                const std::string where = name.toStdString() + "." + e->objectName().toStdString() + " by "
                    + b->objectName().toStdString() + " typed \"" + bad.text + "\" (the box showing \"" + typed.toStdString() + "\")";
                // Kept exactly as typed: a text stored or shown by the press (a row written, a
                // question asked about the figure) holds the text itself.
                // (In any letter case: a box that writes its letters in capitals keeps "12,3a" as "12,3A".)
                const auto newlyHolding = [&typed](const QStringList& after, const QStringList& before) {
                    const QSet<QString> was(before.cbegin(), before.cend());
                    return std::any_of(after.cbegin(), after.cend(),
                                       [&](const QString& t) { return t.contains(typed, Qt::CaseInsensitive) && !was.contains(t); });
                };
                QStringList asked;
                for (const QString& m : std::as_const(said))
                    if (!m.contains(QStringLiteral("alanına girilen ")))
                        asked << m;
                const QString quotedTyped = u'"' + typed.trimmed() + u'"';
                const bool refusedByName = std::any_of(said.cbegin(), said.cend(), [&quotedTyped](const QString& m) {
                    return m.contains(QStringLiteral("alanına girilen ") + quotedTyped);
                });
                const bool keptAsTyped = !typed.trimmed().isEmpty()
                    && (newlyHolding(storedAfter, storedBefore) || newlyHolding(shownAfter + asked, shownBefore));
                if (bad.expect == Expect::NoFigure && keptAsTyped) {
                    textBox = textBox || QLatin1String(bad.text) == QLatin1String("12,3a");
                    continue;
                }
                if (bad.expect == Expect::Minus && keptAsTyped && !refusedByName) {
                    const bool signedBox = e->property(kAmountEntryProperty).isValid() && amountRuleOf(e).negative;
                    if (!textBox && !signedBox)
                        failures << QString::fromStdString(where) + QStringLiteral(": a figure below 0 taken where none has a meaning");
                    continue;
                }
                if (bad.expect == Expect::Figure && !refusedByName) {
                    const QStringList forms = figureForms(bad.value);
                    const auto newlyFigure = [&forms](const QStringList& after, const QStringList& before) {
                        const QSet<QString> was(before.cbegin(), before.cend());
                        return std::any_of(after.cbegin(), after.cend(), [&](const QString& t) {
                            return !was.contains(t) && std::any_of(forms.cbegin(), forms.cend(), [&t](const QString& f) { return t.contains(f); });
                        });
                    };
                    if (keptAsTyped || newlyFigure(storedAfter, storedBefore) || newlyFigure(shownAfter + asked, shownBefore))
                        continue;
                    if (storedAfter != storedBefore || windowsAfter != shownBefore) {
                        failures << QString::fromStdString(where) + QStringLiteral(": written or shown as another figure than ")
                                + formatMoney(bad.value) + QStringLiteral("; said: ") + said.join(u' ').simplified();
                        continue;
                    }
                }
                if (bad.expect == Expect::Emptied && !refusedByName) {
                    // Still empty, or read as 0, or a figure the window derives from others (a
                    // net wage's gross): the box was not put back to what it held.
                    const auto same = [](const QString& a, const QString& b) {
                        return moneyOf(a) && moneyOf(b) && std::llround(*moneyOf(a) * 100) == std::llround(*moneyOf(b) * 100);
                    };
                    if (!e || e->text().trimmed().isEmpty() || moneyOf(e->text()).value_or(1) == 0
                        || (!same(e->text(), loaded) && !same(e->text(), roundFigure)))
                        continue;
                    failures << QString::fromStdString(where) + QStringLiteral(": emptied, refilled with \"") + e->text()
                            + QStringLiteral("\" without a word; said: ") + said.join(u' ').simplified();
                    continue;
                }
                // Else refused: the message names the box and the text, the box keeps it, and
                // nothing is written.
                const auto message = std::find_if(said.cbegin(), said.cend(), [&quotedTyped](const QString& m) {
                    return m.contains(QStringLiteral("alanına girilen ") + quotedTyped);
                });
                if (message == said.cend() && storedAfter == storedBefore && windowsAfter == shownBefore) {
                    // Nothing written, no window changed and the text in nothing printed: the
                    // window refused the press for a reason of its own ("Bu tarih tatil takviminde
                    // zaten kayıtlı!") or printed without it. The text reached nothing.
                    otherwiseRefused << QString::fromStdString(where) + QStringLiteral(": ") + asked.join(u' ').simplified();
                    continue;
                }
                if (message == said.cend()) {
                    failures << QString::fromStdString(where) + QStringLiteral(": neither refused nor kept as typed; said: ") + said.join(u' ').simplified();
                    continue;
                }
                const QString caption = message->section(u'"', 1, 1);
                EXPECT_EQ(e->text(), typed) << where;
                EXPECT_EQ(storedAfter, storedBefore) << where << " wrote while refusing";
                EXPECT_NE(caption, e->objectName()) << where << " names the box by its object name";
            }
            // The box mended with a figure it takes, as a clerk does after the message: a window
            // that saves nothing while a box holds a text it refused would refuse the next box's
            // presses for this one's text, and its message be taken for the next box's.
            if (QLineEdit* e = boxes[n]; e && alive()) {
                e->setText(figureFor(e, n, round++, window));
                emit e->textEdited(e->text());
                emit e->editingFinished();
            }
        }
        if (!own && !scope && !openMonth && found.isEmpty())
            unreached << name;
        if (alive())
            w->hide();
    };
    for (const QString& name : shell::WindowRegistry::registered()) {
        // The SGK window's buttons go to the SGK's web pages.
        if (shell::WindowRegistry::isProgramWindow(name) || name == QLatin1String("ebeyannameF"))
            continue;
        walk(name, false);
        if (HasFatalFailure())
            return;
    }
    // The sheet's correction window, in no list of windows: the month's sheet opened from its
    // menu, saved again where the walk left no saved row, and a saved row double-clicked.
    ASSERT_EQ(shell::Hooks::run(shell::hook::AttendanceSheet), 1);
    const QPointer<attendance::TaylikpunajF> sheet = shell::WindowRegistry::getExisting<attendance::TaylikpunajF>(QStringLiteral("aylikpunajF"));
    ASSERT_TRUE(sheet);
    const QPointer<attendance::TpuantajmanF> correction = sheet->correctionWindow();
    ASSERT_TRUE(correction);
    // The first row of the sheet that opens a correction (a row whose saved line was deleted
    // opens none), double-clicked also while the window is open: it then shows that row afresh.
    const auto openCorrection = [&sheet, &correction] {
        bool opened = false;
        const auto spy = QObject::connect(sheet, &attendance::TaylikpunajF::correctionRequested, [&opened] { opened = true; });
        for (int row = 0; sheet && correction && !opened && row < sheet->view()->model()->rowCount(); ++row)
            doubleClickCell(sheet->view(), row, attendance::col::Prim);
        QObject::disconnect(spy);
        QApplication::processEvents();
    };
    openCorrection();
    if (!correction->isVisible()) {
        prompts->clear();
        for (int k = 0; k < 6; ++k)
            prompts->queueAnswer(Answer::Yes);
        QTest::mouseClick(sheet->findChild<QPushButton*>(QStringLiteral("sakla")), Qt::LeftButton);
        openCorrection();
    }
    ASSERT_TRUE(correction->isVisible()) << prompts->texts().join(u' ').toStdString();
    walk(correction->objectName(), false, {correction, openCorrection});
    if (HasFatalFailure())
        return;
    // The sheet closed by its button, what the corrections copied into it thrown away (they are
    // written already).
    if (sheet && sheet->isVisible()) {
        prompts->clear();
        prompts->queueAnswer(Answer::No);
        QTest::mouseClick(sheet->findChild<QAbstractButton*>(QStringLiteral("JvXPButton3")), Qt::LeftButton);
        ASSERT_FALSE(sheet && sheet->isVisible()) << prompts->texts().join(u' ').toStdString();
    }
    // The severance settings of the card's documents, reaching only the computation printed for
    // a person who has left: the severance case picked in the card's list by a double click, the
    // documents' tab and its severance computation chosen by clicks.
    {
        QWidget* card = shell::WindowRegistry::find(QStringLiteral("ozluk"));
        ASSERT_TRUE(card);
        shell::showWindow(card);
        auto* list = card->findChild<QTableView*>(QStringLiteral("ozlukizle"));
        ASSERT_TRUE(list && list->model());
        int gone = -1, codeColumn = -1;
        for (int r = 0; r < list->model()->rowCount() && gone < 0; ++r)
            for (int c = 0; c < list->model()->columnCount(); ++c)
                if (list->model()->index(r, c).data().toString() == QLatin1String("P004")) {
                    gone = r;
                    codeColumn = c;
                }
        ASSERT_GE(gone, 0);
        doubleClickCell(list, gone, codeColumn);
        auto* tabs = card->findChild<QTabWidget*>(QStringLiteral("detaySekmeleri"));
        QWidget* documents = card->findChild<QWidget*>(QStringLiteral("raporSekmesi"));
        ASSERT_TRUE(tabs && documents);
        const int page = tabs->indexOf(documents->parentWidget());
        ASSERT_GE(page, 0);
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(page).center());
        QAbstractButton* severance = nullptr;
        for (QAbstractButton* b : documents->findChildren<QAbstractButton*>())
            if (b->text() == QStringLiteral("Kıdem Tazminatı Hesaplama"))
                severance = b;
        ASSERT_TRUE(severance);
        QTest::mouseClick(severance, Qt::LeftButton, {}, QPoint(8, severance->height() / 2));
        ASSERT_TRUE(severance->isChecked());
        walk(QStringLiteral("ozluk"), false, {nullptr, {}, documents});
        if (HasFatalFailure())
            return;
    }
    // The company's month is computed, and a window that writes nothing into a computed month
    // (the payments) is walked again in the next month, moved to in the main window's month box.
    auto* months = shell::WindowRegistry::find(QStringLiteral("frmMain"))->findChild<QComboBox*>(QStringLiteral("JvDBLookupCombo1"));
    ASSERT_TRUE(months);
    months->setCurrentIndex(months->findData(WorkingPeriod(2024, 2).number()));
    QApplication::processEvents();
    ASSERT_EQ(session().period(), WorkingPeriod(2024, 2));
    std::cout << "Walked again in February: " << unreached.join(u' ').toStdString() << std::endl;
    for (const QString& name : std::as_const(unreached)) {
        walk(name, true);
        if (HasFatalFailure())
            return;
    }
    std::cout << "Boxes reaching a row or a figure:\n  " << reaching.join(QStringLiteral("\n  ")).toStdString() << std::endl;
    std::cout << "Presses that reached nothing:\n  " << otherwiseRefused.join(QStringLiteral("\n  ")).toStdString() << std::endl;
    EXPECT_TRUE(failures.isEmpty()) << failures.join(u'\n').toStdString();
    // The walk reached the rates (percentages, per-mille stamp taxes and hours among them), the
    // union dues, the card's wages, the amounts of the advance, leave-pay and private insurance windows,
    // the severance settings, and the sheet's correction.
    for (const char* expected : {"genelbilf.asgariucret", "genelbilf.ssktavan", "genelbilf.dv", "genelbilf.kidemtavan",
                                 "genelbilf.ktdv", "genelbilf.sskiskazaisci", "genelbilf.gunluk_calisma_saati",
                                 "genelbilf.MuhbeyanDVEdit", "genelbilf.SGKbeyanDVEdit", "sendikaF.kesinti_tutari",
                                 "ozluk.aldigi_ucret_brut", "ozluk.aldigi_ucret_net", "ozluk.gunluk_ucret", "ozluk.bostutar1",
                                 "ozluk.ilavenetucret", "ozluk.is_riski", "ozluk.yol_parasi_tutar", "ozluk.yemek_yardimi_tutar",
                                 "ozluk.bes_tutar", "ozluk.diger_tutar", "avansF.islemTutariEdit",
                                 "izinucretF.islemTutariEdit", "bireyselF.islemTutariEdit", "ozluk.IkramiyeAdetiEdit", "puantajmanF.ikramiye",
                                 "puantajmanF.normal_ucret", "puantajmanF.gucret", "puantajmanF.normal_mesai_saat"})
        EXPECT_TRUE(std::any_of(reaching.cbegin(), reaching.cend(),
                                [expected](const QString& r) { return r.startsWith(QString::fromLatin1(expected)); }))
            << expected;
}

} // namespace
} // namespace velmora::test
