#pragma once
// The program put together as start-up does it (every subsystem registered, the shared files
// open) and taken apart again, for the tests of the assembled program.
#include "app/program.h"
#include "attendance/sheet_store.h"
#include "common/connections.h"
#include "common/database.h"
#include "common/desktop.h"
#include "common/paths.h"
#include "common/prompter.h"
#include "common/row_store.h"
#include "common/schema.h"
#include "common/secrets.h"
#include "common/session.h"
#include "payroll/bordro_window_parts.h"
#include "reporting/report_preview.h"
#include "shell/company_files.h"
#include "shell/hooks.h"
#include "shell/TfrmMain.h"
#include "shell/login.h"
#include "shell/windows.h"

#include "full_company.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCoreApplication>
#include <QDate>
#include <QAbstractButton>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QEvent>
#include <QList>
#include <QMap>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace velmora::test {

inline void assembleProgram()
{
    shell::Hooks::clear();
    shell::WindowRegistry::clear();
    payroll::clearBordroWindowParts();
    // As start-up opens the files, saying what it mended.
    if (const QString mended = openProgramFiles(); !mended.isEmpty())
        prompter().warning(mended);
}

// A fresh start on the data root `home`: no session, no login run yet, the program assembled.
inline void startAssembledProgram(const QString& home)
{
    qputenv("VELMORA_HOME", home.toLocal8Bit());
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    ASSERT_TRUE(Paths::ensureDataFolders());
    setFastPasswordHashing(true);
    session().resetForTests();
    shell::Login::resetRunState();
    assembleProgram();
}

// Logs into `code` for `year` (user password "1") as the login panel does, answering Yes to the
// questions that open a missing working year; true when the company is open.
inline bool logIntoCompany(ScriptedPrompter& prompts, const QString& code, int year)
{
    prompts.clear();
    for (int k = 0; k < 4; ++k)
        prompts.queueAnswer(Answer::Yes); // the working year is opened when missing
    const bool open = shell::Login::openCompany(code, year, QStringLiteral("1"));
    prompts.clear();
    return open;
}

// Company "A" made and logged into for 2024, filled with the full company's persons, and logged
// into again on January so that every window is made on the full files; true when both logins
// opened the company.
inline bool logIntoFullCompany(ScriptedPrompter& prompts)
{
    shell::CompanyFiles::create(QStringLiteral("A"), 2024);
    if (!logIntoCompany(prompts, QStringLiteral("A"), 2024))
        return false;
    shell::Login::changeMonth(WorkingPeriod(2024, 1));
    fillCompanyWithPersons(session().period());
    if (!logIntoCompany(prompts, QStringLiteral("A"), 2024))
        return false;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    shell::Login::changeMonth(WorkingPeriod(2024, 1));
    return true;
}

// Clicks a task bar item as a clerk does. An item that leaves the company (the maintenance, the
// backups' header) puts him at the login panel, and nothing of the company stays open there; a
// walk that goes on to the next item logs into the same company and month again, as he would.
inline void clickStayingInTheCompany(QAbstractButton* item, ScriptedPrompter& prompts)
{
    const QString code = session().companyCode();
    const int year = session().workingYear();
    const WorkingPeriod month = session().period();
    const bool wasIn = session().isLoggedIn();
    item->click();
    QCoreApplication::processEvents();
    if (!wasIn || session().isLoggedIn())
        return;
    if (QWidget* modal = QApplication::activeModalWidget())
        modal->close();
    ASSERT_TRUE(logIntoCompany(prompts, code, year)) << "after " << item->text().toStdString();
    if (session().period() != month)
        shell::Login::changeMonth(month);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Every window the program has made, each once, named as start-up names it: the registered
// windows made so far, any other top-level window, and the windows inside those (a window one
// opens), named after the window that opens it.
inline QList<std::pair<QString, QWidget*>> everyWindowMade()
{
    QList<std::pair<QString, QWidget*>> windows;
    QSet<QWidget*> seen;
    for (const QString& name : shell::WindowRegistry::created())
        if (QWidget* w = shell::WindowRegistry::find(name); w && !seen.contains(w)) {
            seen.insert(w);
            windows << std::make_pair(name, w);
        }
    // The other top-level windows by name: QApplication keeps them in a set, whose order
    // changes from run to run with the windows' addresses, and a walk in that order would press
    // them in another order each run.
    QList<QWidget*> others;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!seen.contains(w) && !w->objectName().isEmpty())
            others << w;
    std::stable_sort(others.begin(), others.end(),
                     [](const QWidget* a, const QWidget* b) { return a->objectName() < b->objectName(); });
    for (QWidget* w : std::as_const(others)) {
        seen.insert(w);
        windows << std::make_pair(w->objectName(), w);
    }
    for (qsizetype i = 0; i < windows.size(); ++i)
        for (QWidget* child : windows[i].second->findChildren<QWidget*>())
            if (child->isWindow() && !seen.contains(child) && !child->objectName().isEmpty()) {
                seen.insert(child);
                windows << std::make_pair(windows[i].first + u'/' + child->objectName(), child);
            }
    return windows;
}

// The assembled program made ready for a walk over its windows and buttons: nothing leaves the
// machine (a link opened on the desktop, the download items), the program windows are made,
// and a dialog run modally (a preview, a print or file dialog) is closed as it opens. Call
// start() after startAssembledProgram and stop() before the program is taken apart.
class WalkableProgram {
public:
    void start()
    {
        setDesktopOpener([](const QUrl&) { return true; });
        for (const QString& id :
             {shell::hook::UpdateRates, shell::hook::UpdateProfessionCodes, shell::hook::UpdateProfessionList,
              shell::hook::UpdateDeclarationData, shell::hook::UpdateProgram, shell::hook::UpdateProgramAndRates,
              shell::hook::UpdateProgramArchive})
            shell::Hooks::remove(id);
        shell::WindowRegistry::createProgramWindows();
        m_closer.setInterval(0);
        QObject::connect(&m_closer, &QTimer::timeout, [this] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                closedDialogs << QString::fromLatin1(modal->metaObject()->className());
                noteProposedFile(modal);
                // A print preview has its print dialog opened first, which is closed (and its
                // file noted) by a timer of its own: this one is not run again inside it.
                if (auto* print = modal->findChild<QAbstractButton*>(QStringLiteral("printButton"));
                    print && modal->inherits("velmora::reporting::ReportPreview")) {
                    QStringList texts;
                    const reporting::RenderedDocument& doc = static_cast<reporting::ReportPreview*>(modal)->document();
                    for (int page = 0; page < int(doc.pages.size()); ++page)
                        texts << doc.pageTexts(page);
                    const QString content = texts.join(u'\n');
                    QTimer::singleShot(0, [this, content] {
                        if (QWidget* inner = QApplication::activeModalWidget(); inner && inner->inherits("QPrintDialog")) {
                            closedDialogs << QString::fromLatin1(inner->metaObject()->className());
                            noteProposedFile(inner, content);
                            if (auto* d = qobject_cast<QDialog*>(inner))
                                d->reject();
                        }
                    });
                    // Without a printer the print is a PDF file proposed by the prompter's save
                    // dialog: what it holds is the previewed document.
                    const size_t before = scripted ? scripted->records().size() : 0;
                    print->click();
                    if (scripted)
                        for (size_t i = before; i < scripted->records().size(); ++i)
                            if (scripted->records()[i].kind == u"saveFile")
                                printedContents[i] = content;
                }
                if (auto* d = qobject_cast<QDialog*>(modal))
                    d->reject();
                else
                    modal->close();
            }
        });
        m_closer.start();
    }
    void stop()
    {
        m_closer.stop();
        setDesktopOpener({});
    }

    // The classes of the dialogs closed as they opened, in order.
    QStringList closedDialogs;
    // The files the save dialogs and print dialogs closed so proposed (a print dialog's PDF file).
    QStringList proposedFiles;
    // What each of them would have held, by the same index: the texts of the previewed document
    // a print dialog prints; empty when not known.
    QStringList proposedContents;
    // The texts of the previewed document a print wrote, by the index of the prompter's save
    // dialog record that proposed its file.
    QMap<size_t, QString> printedContents;
    // The scripted prompter of the test, when it has one: whose save dialog records those are.
    ScriptedPrompter* scripted = nullptr;

private:
    void noteProposedFile(QWidget* dialog, const QString& content = {})
    {
        if (auto* files = qobject_cast<QFileDialog*>(dialog); files && files->acceptMode() == QFileDialog::AcceptSave) {
            proposedFiles << files->selectedFiles().value(0);
            proposedContents << content;
        } else if (dialog->inherits("QPrintDialog")) {
            if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("filename"))) {
                proposedFiles << name->text();
                proposedContents << content;
            }
        }
    }

    QTimer m_closer;
};

// A row `rowOf` makes under `key` in every table of the company's open files that has none, or
// in every table, replacing the one there, when `replace` (the company's own registry row is
// kept as made; a table whose key is not a plain number keeps the rows of the program).
inline void fillEveryTable(qint64 key, const std::function<Row(const TableDef&)>& rowOf, bool replace = false)
{
    for (Conn c : {Conn::Company, Conn::Leave, Conn::TimeClock}) {
        if (!connections().isOpen(c))
            continue;
        for (const TableDef* t : SchemaRegistry::instance().tables(connectionKind(c))) {
            if (t->name == u"firmalar")
                continue;
            try {
                RowStore store(connections().db(c), *t);
                if (replace)
                    store.remove(key);
                if (replace || !store.load(key))
                    store.insert(rowOf(*t));
            } catch (const DbError&) {
            }
        }
    }
}

// Every row of every table of the company's open files, one text per row ("table: a|b|c").
inline QStringList rowsOfCompanyFiles()
{
    QStringList out;
    for (Conn c : {Conn::Company, Conn::Leave, Conn::TimeClock}) {
        if (!connections().isOpen(c))
            continue;
        for (const TableDef* t : SchemaRegistry::instance().tables(connectionKind(c))) {
            QSqlQuery q(connections().db(c));
            if (!q.exec(u"SELECT * FROM "_qs + quoteIdent(t->name)))
                continue;
            while (q.next()) {
                QStringList cells;
                for (int i = 0; i < q.record().count(); ++i)
                    cells << q.value(i).toString();
                out << t->name + u": "_qs + cells.join(u'|');
            }
        }
    }
    return out;
}

// The first row of every list and grid of `w` made current, as a clerk picks one before
// pressing a button that acts on it.
inline void pickFirstRows(QWidget* w)
{
    for (auto* view : w->findChildren<QAbstractItemView*>())
        if (view->model() && view->model()->rowCount() > 0 && view->model()->columnCount() > 0)
            view->setCurrentIndex(view->model()->index(0, 0));
}

inline void takeProgramApart()
{
    shell::WindowRegistry::destroyAll();
    shell::WindowRegistry::clear();
    connections().closeAll();
    payroll::clearBordroWindowParts();
    shell::Hooks::clear();
}

// Persons P1, P2, ... named `names`, surname Yılmaz, paid a monthly gross wage of 23.500,
// 24.500, ... on the card since 2020.
inline void addPersons(const QSqlDatabase& db, std::initializer_list<const char*> names)
{
    RowStore pers(db, QStringLiteral("pers"));
    int no = 0;
    for (const char* name : names)
        pers.insert(Row{{QStringLiteral("pkod"), QStringLiteral("P%1").arg(++no)},
                        {QStringLiteral("perno"), no},
                        {QStringLiteral("adi"), QString::fromUtf8(name)},
                        {QStringLiteral("soyadi"), QStringLiteral("Yılmaz")},
                        {QStringLiteral("giris_tarihi"), QDate(2020, 1, 1)},
                        {QStringLiteral("ucret_bruttenmi"), QStringLiteral("E")},
                        {QStringLiteral("aldigi_ucret_brut"), 22500.0 + 1000 * no},
                        {QStringLiteral("gunluk_ucrettenmi"), QStringLiteral("H")}});
}
// P1 Ali Yılmaz (23.500) and P2 İpek Yılmaz (24.500): the small company of the tests about
// typed and unsaved work.
inline void addTwoPersons(const QSqlDatabase& db) { addPersons(db, {"Ali", "İpek"}); }

// The fixture of a walk over the assembled program: a fresh data root with the companies a test
// starts (each with its 2024 files), the program made walkable, questions scripted; all undone
// after the test.
// The payroll rows of `month` in the order they were made, each as one text of its columns and
// values: what a run that was declined must leave as it found.
inline std::vector<std::string> payrollRowTexts(const QSqlDatabase& db, const WorkingPeriod& month)
{
    std::vector<std::string> out;
    for (const Row& r : RowStore(db, QStringLiteral("bordro")).list(Where(QStringLiteral("bordro_ay"), month.text()), {Order{QStringLiteral("bid")}})) {
        QStringList parts;
        const QVariantMap m = r.toMap();
        for (auto it = m.cbegin(); it != m.cend(); ++it)
            parts << it.key() + u'=' + it.value().toString();
        out.push_back(parts.join(u'|').toStdString());
    }
    return out;
}

class ProgramWalk : public ::testing::Test {
protected:
    // For a fixture's SetUp: the program on a fresh data root holding `companies`.
    void startWalk(std::initializer_list<QString> companies)
    {
        startAssembledProgram(home.path());
        if (::testing::Test::HasFatalFailure())
            return;
        for (const QString& code : companies)
            shell::CompanyFiles::create(code, 2024);
        walkable.scripted = &*prompts;
        walkable.start();
    }
    // For a fixture's SetUp: the program holding `code` alone, logged into it for `year`.
    void startLoggedInto(const QString& code, int year = 2024)
    {
        startWalk({code});
        if (::testing::Test::HasFatalFailure())
            return;
        logInto(code, year);
    }
    // For a fixture's SetUp: logged into "A" in January 2024, the company filled with the full
    // set of persons and their month, then logged in again so that every window is made on the
    // full files.
    void startOnFullCompany()
    {
        startLoggedInto(QStringLiteral("A"));
        if (::testing::Test::HasFatalFailure())
            return;
        shell::Login::changeMonth(WorkingPeriod(2024, 1));
        fillCompanyWithPersons(session().period());
        logInto(QStringLiteral("A"));
        shell::Login::changeMonth(WorkingPeriod(2024, 1));
    }
    // For a fixture's SetUp: the program holding `code` alone, its main window shown, logged
    // into it for 2024, with the two persons of the typed-work tests. The main window, or null
    // after a failure.
    TfrmMain* startWithTwoPersons(const QString& code)
    {
        startWalk({code});
        if (::testing::Test::HasFatalFailure())
            return nullptr;
        auto* main = shell::WindowRegistry::get<TfrmMain>(QStringLiteral("frmMain"));
        if (!main) {
            ADD_FAILURE() << "no main window";
            return nullptr;
        }
        main->show();
        logInto(code);
        if (::testing::Test::HasFatalFailure() || !session().isLoggedIn()) {
            ADD_FAILURE() << "not logged into " << code.toStdString();
            return nullptr;
        }
        addTwoPersons(connections().db(Conn::Company));
        return main;
    }
    void TearDown() override
    {
        walkable.stop();
        takeProgramApart();
        session().resetForTests();
    }
    // The program taken apart and started again on the same data root, logged into `code` for
    // `year` on `month`: nothing of the run before is left but the files.
    void restartOn(const QString& code, const WorkingPeriod& month)
    {
        walkable.stop();
        takeProgramApart();
        session().resetForTests();
        startAssembledProgram(home.path());
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        walkable.start();
        logInto(code, month.year());
        // A new process knows no rows of the month seen before, as this one does.
        attendance::forgetEverySheetRowSeen(connections().db(Conn::Company));
        ASSERT_TRUE(shell::Login::changeMonth(month));
    }
    // Logs into `code` for `year`; back in the event loop, what the change dropped is deleted.
    void logInto(const QString& code, int year = 2024)
    {
        ASSERT_TRUE(logIntoCompany(*prompts, code, year)) << code.toStdString() << " " << year;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QTemporaryDir home;
    ScopedScriptedPrompter prompts;
    WalkableProgram walkable;
};

} // namespace velmora::test
