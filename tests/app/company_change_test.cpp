// Every window the assembled program can show, opened in company A with A's rows selected and
// typed into, then company B logged into: nothing of A is shown, asked or written in B, whatever
// button of whatever window is pressed afterwards with every question answered Yes.
#include "common/connections.h"
#include "common/database.h"
#include "common/desktop.h"
#include "common/edited_record.h"
#include "common/paths.h"
#include "common/prompter.h"
#include "common/row_store.h"
#include "common/schema.h"
#include "common/session.h"
#include "personnel/personnel_copy.h"
#include "shell/TgirisRF.h"
#include "shell/company_registry.h"
#include "shell/company_files.h"
#include "shell/hooks.h"
#include "shell/login.h"
#include "shell/windows.h"

#include "assembled_program.h"
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSet>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <QPushButton>
#include <gtest/gtest.h>
#include <functional>
#include <iostream>

namespace velmora::test {
namespace {

// Company A's values: found anywhere in B, they came from A.
const QString kMarkOfA = u"ZQXA"_qs;
constexpr double kMoneyOfA = 97531.86;
const QString kMoneyATexts[] = {u"97531,86"_qs, u"97.531,86"_qs, u"97531.86"_qs};
// Company B's rows: the same keys, other values.
const QString kMarkOfB = u"BRTB"_qs;
constexpr double kMoneyOfB = 1234.5;
constexpr qint64 kSameKey = 7;
const QString kSamePerson = u"P0007"_qs;

const Conn kCompanyFiles[] = {Conn::Company, Conn::Leave, Conn::TimeClock};

bool showsA(const QString& text)
{
    if (text.contains(kMarkOfA, Qt::CaseInsensitive))
        return true;
    for (const QString& money : kMoneyATexts)
        if (text.contains(money))
            return true;
    return false;
}

// A row of every declared column: the key, the person and the month alike in both companies,
// every other value the company's own.
Row rowOfCompany(const TableDef& t, bool a)
{
    Row r;
    for (const ColumnDef& c : t.columns) {
        const QString name = c.name.toLower();
        if (c.primaryKey) {
            r.set(c.name, kSameKey);
        } else if (name == u"pkod" || name == u"personel_kodu" || name == u"perkod") {
            r.set(c.name, kSamePerson);
        } else if (c.type == ColumnType::Text && (name.endsWith(u"_ay") || name == u"ay" || name == u"donem")) {
            r.set(c.name, u"202401"_qs);
        } else {
            switch (c.type) {
            case ColumnType::Text: r.set(c.name, (a ? kMarkOfA : kMarkOfB) + u'-' + c.name); break;
            case ColumnType::Integer: r.set(c.name, kSameKey); break;
            case ColumnType::Money:
            case ColumnType::Real: r.set(c.name, a ? kMoneyOfA : kMoneyOfB); break;
            case ColumnType::Date: r.set(c.name, QDate(2024, 1, a ? 15 : 20)); break;
            case ColumnType::DateTime: r.set(c.name, QDateTime(QDate(2024, 1, a ? 15 : 20), QTime(9, 30))); break;
            case ColumnType::Flag: r.set(c.name, a ? u"E"_qs : u"H"_qs); break;
            case ColumnType::Blob: break;
            }
        }
    }
    return r;
}

// Every text a window shows: its title, labels, buttons, edits, lists and the cells of its grids.
QStringList shownTexts(QWidget* w)
{
    QStringList out{w->windowTitle()};
    QList<QWidget*> all = w->findChildren<QWidget*>();
    all.prepend(w);
    for (QWidget* c : all) {
        if (auto* e = qobject_cast<QLineEdit*>(c))
            out << e->text();
        else if (auto* l = qobject_cast<QLabel*>(c))
            out << l->text();
        else if (auto* b = qobject_cast<QAbstractButton*>(c))
            out << b->text();
        else if (auto* p = qobject_cast<QPlainTextEdit*>(c))
            out << p->toPlainText();
        else if (auto* t = qobject_cast<QTextEdit*>(c))
            out << t->toPlainText();
        else if (auto* box = qobject_cast<QComboBox*>(c)) {
            for (int i = 0; i < box->count(); ++i)
                out << box->itemText(i);
            out << box->currentText();
        } else if (auto* view = qobject_cast<QAbstractItemView*>(c); view && view->model()) {
            const QAbstractItemModel* m = view->model();
            for (int row = 0; row < std::min(m->rowCount(), 50); ++row)
                for (int col = 0; col < m->columnCount(); ++col)
                    out << m->index(row, col).data().toString();
        }
    }
    return out;
}

// What the user sees now: every visible window and every registered window that is made.
QList<QWidget*> windowsOnShow()
{
    QList<QWidget*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            out << w;
    for (const QString& name : shell::WindowRegistry::created())
        if (QWidget* w = shell::WindowRegistry::existing(name); w && !out.contains(w))
            out << w;
    return out;
}

void pickFirstRows(QWidget* w)
{
    for (auto* view : w->findChildren<QAbstractItemView*>())
        if (view->model() && view->model()->rowCount() > 0 && view->model()->columnCount() > 0)
            view->setCurrentIndex(view->model()->index(0, 0));
}

void typeMarker(QWidget* w)
{
    for (auto* e : w->findChildren<QLineEdit*>())
        if (e->isEnabled() && !e->isReadOnly())
            e->setText(kMarkOfA + u"-typed"_qs);
}

class CompanyChange : public ProgramWalk {
protected:
    void SetUp() override { startWalk({u"A"_qs, u"B"_qs}); }
    void login(const QString& code) { logInto(code); }
    void fill(bool a)
    {
        fillEveryTable(kSameKey, [a](const TableDef& t) { return rowOfCompany(t, a); });
    }
    // Presses every enabled button of the window, each with its rows picked and every question
    // answered Yes; returns the buttons pressed. `check` sees what each press asked and told.
    QStringList pressEveryButton(QWidget* w, const QString& name, const std::function<void(const QString&, const QString&)>& check)
    {
        QStringList pressed;
        const QPointer<QWidget> window = w;
        const QList<QAbstractButton*> buttons = w->findChildren<QAbstractButton*>();
        for (const QPointer<QAbstractButton> b : buttons) {
            if (!window)
                break; // a button dropped the window (none should)
            if (!b || !b->isEnabled() || b->text().isEmpty())
                continue;
            if (shell::WindowRegistry::isProgramWindow(name) && !window->isVisible())
                break; // a program window the user can no longer reach
            window->show();
            pickFirstRows(window);
            prompts->clear();
            for (int k = 0; k < 30; ++k) {
                prompts->queueAnswer(Answer::Yes);
                prompts->queueText(std::nullopt);
            }
            pressed << b->objectName();
            try {
                b->click();
            } catch (const std::exception& e) {
                ADD_FAILURE() << name.toStdString() << "/" << b->objectName().toStdString() << ": " << e.what();
            }
            for (const QString& text : prompts->texts())
                check(pressed.last(), text);
        }
        return pressed;
    }
};

TEST_F(CompanyChange, NothingOfTheEarlierCompanyIsShownAskedOrWrittenInTheNextOne)
{
    login(u"B"_qs);
    fill(false);
    login(u"A"_qs);
    fill(true);

    // In A: every action of every window taken on A's rows, so that the program windows they
    // open and the lists kept outside windows hold what A's actions left in them (nothing typed
    // yet: a text typed and saved into the program-wide lists belongs to every company).
    for (const QString& name : shell::WindowRegistry::registered()) {
        if (shell::WindowRegistry::isProgramWindow(name) || name == u"ebeyannameF")
            continue;
        QWidget* w = shell::WindowRegistry::find(name);
        ASSERT_TRUE(w) << name.toStdString();
        pressEveryButton(w, name, [](const QString&, const QString&) {});
    }
    // Then every window the program can show, opened, its first rows picked, its edits typed in.
    QList<QPointer<QWidget>> windowsOfA;
    for (const QString& name : shell::WindowRegistry::registered()) {
        if (shell::WindowRegistry::isProgramWindow(name))
            continue;
        QWidget* w = shell::WindowRegistry::find(name);
        ASSERT_TRUE(w) << name.toStdString();
        w->show();
        pickFirstRows(w);
        typeMarker(w);
    }
    for (QWidget* w : windowsOnShow())
        if (!shell::WindowRegistry::isProgramWindow(w->objectName()))
            windowsOfA << w;
    std::cout << "Windows opened in A: " << windowsOfA.size() << std::endl;

    login(u"B"_qs);
    // Nothing of A is left on screen, and A's windows are gone.
    for (const QPointer<QWidget>& w : windowsOfA)
        EXPECT_TRUE(w.isNull()) << (w ? w->objectName().toStdString() : std::string()) << " kept from A";
    for (QWidget* w : windowsOnShow())
        for (const QString& text : shownTexts(w))
            EXPECT_FALSE(showsA(text)) << w->objectName().toStdString() << " shows A's " << text.toStdString();

    // In B: every window made afresh, every program window still on show, every window those
    // open, every button pressed, every question answered Yes.
    const QStringList rowsBefore = rowsOfCompanyFiles();
    QStringList went;
    QSet<QWidget*> walked;
    const auto walk = [&](const QString& name, QWidget* w) {
        walked.insert(w);
        for (const QString& text : shownTexts(w))
            EXPECT_FALSE(showsA(text)) << name.toStdString() << " shows in B A's " << text.toStdString();
        const QStringList pressed = pressEveryButton(w, name, [&](const QString& button, const QString& text) {
            EXPECT_FALSE(showsA(text)) << name.toStdString() << "/" << button.toStdString() << " asked " << text.toStdString();
        });
        went << name + u" ["_qs + pressed.join(u' ') + u']';
    };
    for (const QString& name : shell::WindowRegistry::registered()) {
        // The SGK window's buttons go to the SGK's web pages.
        if (name == u"ebeyannameF")
            continue;
        if (shell::WindowRegistry::isProgramWindow(name)) {
            // The program windows the user has on show: what they do now is done in B.
            if (QWidget* w = shell::WindowRegistry::existing(name); w && w->isVisible())
                walk(name, w);
            continue;
        }
        QWidget* w = shell::WindowRegistry::find(name);
        ASSERT_TRUE(w) << name.toStdString();
        walk(name, w);
    }
    // The windows those actions opened, each once.
    for (const auto& [name, w] : everyWindowMade())
        if (!walked.contains(w) && w->isVisible() && !name.startsWith(u"ebeyannameF"))
            walk(name, w);
    std::cout << "Windows and buttons gone through in B:\n  " << went.join(u"\n  "_qs).toStdString() << std::endl;
    std::cout << "Dialogs closed as they opened: " << walkable.closedDialogs.join(u", "_qs).toStdString() << std::endl;

    // Nor on any window the buttons opened.
    for (QWidget* w : windowsOnShow())
        for (const QString& text : shownTexts(w))
            EXPECT_FALSE(showsA(text)) << w->objectName().toStdString() << " opened in B shows A's " << text.toStdString();

    // Nothing of A was written into B's files, and B's own rows of the same keys are there.
    for (const QString& row : rowsOfCompanyFiles())
        EXPECT_FALSE(showsA(row)) << "B's file holds A's " << row.toStdString();
    QDirIterator files(Paths::data(u"Muhtasar/B"_qs), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile f(files.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_FALSE(f.readAll().contains(kMarkOfA.toLatin1())) << f.fileName().toStdString();
    }
    EXPECT_FALSE(rowsBefore.isEmpty());
    for (Conn c : kCompanyFiles)
        if (connections().isOpen(c)) {
            EXPECT_EQ(scalar(connections().db(c), u"PRAGMA integrity_check"_qs).toString(), u"ok"_qs) << connectionName(c).toStdString();
        }
}

// The company picker opened in A to copy one workplace's personnel is not left to copy, in B,
// B's personnel under A's workplace: the change closes it. A copy that finds nobody says so.
TEST_F(CompanyChange, APickerOpenedForTheEarlierCompanyIsClosedAndACopyOfNobodySaysSo)
{
    const auto workplace = [](const QString& name) {
        RowStore(connections().db(Conn::Company), u"isyeri"_qs).insert(Row{{u"bid"_qs, 1}, {u"anaisyeri"_qs, name}});
    };
    // "Personel'lerini Başka Firmaya Kopyala" of a workplace's window, every question Yes.
    const auto copyFromWorkplaceWindow = [this] {
        QWidget* w = shell::WindowRegistry::find(u"isyeriF"_qs);
        ASSERT_TRUE(w);
        w->show();
        EditedRecord::of(w).value(0)->declaration().open(1);
        prompts->clear();
        prompts->queueAnswer(Answer::Yes);
        w->findChild<QPushButton*>(u"kopyalaBtn"_qs)->click();
    };
    // A in the company registry, to be picked as the copy's target.
    shell::CompanyRow registered;
    registered.set(u"kodu"_qs, u"A"_qs);
    registered.set(u"firmaadi"_qs, u"Firma A"_qs);
    shell::CompanyTable(connections().db(Conn::Genel)).insert(registered);
    login(u"B"_qs);
    workplace(u"BRTB-Bos"_qs);
    login(u"A"_qs);
    workplace(kMarkOfA + u"-Merkez"_qs);
    copyFromWorkplaceWindow();
    auto* picker = shell::WindowRegistry::get<TgirisRF>(u"girisRF"_qs);
    ASSERT_TRUE(picker);
    ASSERT_TRUE(picker->isVisible());
    ASSERT_EQ(picker->pickerMode(), shell::CompanyPickerMode::CopyPersonnel);

    login(u"B"_qs);
    EXPECT_FALSE(picker->isVisible()) << "the picker of A's copy is left open in B";
    EXPECT_EQ(picker->pickerMode(), shell::CompanyPickerMode::Login);
    EXPECT_TRUE(copyWorkplace().isEmpty()) << "A's workplace kept for the next copy: " << copyWorkplace().toStdString();

    // B's empty workplace copied to A: nobody goes, and the message says so.
    copyFromWorkplaceWindow();
    ASSERT_TRUE(picker->isVisible());
    ASSERT_TRUE(picker->moveTo(u"A"_qs));
    prompts->clear();
    for (int k = 0; k < 6; ++k)
        prompts->queueAnswer(Answer::Yes);
    picker->findChild<QPushButton*>(u"JvXPButton3"_qs)->click();
    const QStringList told = prompts->texts();
    EXPECT_FALSE(told.contains(QString::fromUtf8(copymsg::TransferDone))) << told.join(u" | "_qs).toStdString();
    EXPECT_TRUE(told.contains(QString::fromUtf8(copymsg::NobodyOfWorkplace).arg(u"BRTB-Bos"_qs, u"A"_qs)))
        << told.join(u" | "_qs).toStdString();
}

} // namespace
} // namespace velmora::test
