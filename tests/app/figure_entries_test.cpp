// Every box of every window whose text reaches a stored row, a file or a figure shown elsewhere
// (found by typing a figure into it and pressing the window's buttons) takes no garbage: a text
// that is no figure of the box is refused with a message naming it, the box keeping the text and
// nothing being written, or it is kept exactly as typed.
#include "common/amount_text.h"
#include "common/connections.h"
#include "common/database.h"
#include "common/date_text.h"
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
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <iostream>
#include <sys/stat.h>

namespace velmora::test {
namespace {

// Texts that are no figure, each read loosely as another one ("12,3a" as 12,30, "1e3" as 13,
// "--5" as -5, "35000.50" as 3.500.050,00, "1.2.3" as 123), a minus where no figure is below 0, and
// twenty nines (1e20 once stored).
const char* const kGarbage[] = {"12,3a", "1e3", "--5", "35000.50", "1.2.3", "-5", "99999999999999999999"};

// The figure typed into the n-th box of a round in the window walked as the `window`-th: far from
// any figure the program holds, no other window's first figures (so what one window stored is
// not taken for another's), and one the box takes (a box of at most 24 hours or 31 days gets a
// figure below that).
QString figureFor(const QLineEdit* e, int n, int round, int window)
{
    const AmountRule rule = amountRuleOf(e);
    if (e->property(kAmountEntryProperty).isValid() && rule.maximum)
        return rule.whole ? QStringLiteral("19") : QStringLiteral("19,37");
    return QString::number(86000 + 2000 * window + 7 * n + 100000 * round);
}

bool holdsFigure(const QString& text, const QString& figure)
{
    if (figure.contains(u','))
        return text.contains(figure) || text.contains(QString(figure).replace(u',', u'.'));
    const QString grouped = figure.left(figure.size() - 3) + u'.' + figure.right(3);
    return text.contains(figure) || text.contains(grouped);
}

// What was read of a file or a database, kept while the source is as it was then: the walk
// reads what is stored before and after every press.
struct Read {
    QString stamp;
    QStringList lines;
};
QHash<QString, Read>& readsKept()
{
    static QHash<QString, Read> kept;
    return kept;
}

// The file as it stands: its inode, size and time of change to the nanosecond (a file replaced,
// written in place or grown differs).
QString fileStamp(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return QStringLiteral("-");
    return QStringLiteral("%1/%2/%3.%4").arg(st.st_ino).arg(st.st_size).arg(st.st_mtim.tv_sec).arg(st.st_mtim.tv_nsec);
}

QString queried(QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    return q.exec(sql) && q.next() ? q.value(0).toString() : QString();
}

// Every row of every table of every open file, and every file of the data folders that is no
// database: what is stored.
QStringList storedNow()
{
    QStringList out;
    for (Conn c : {Conn::Company, Conn::Genel, Conn::Vergi, Conn::TimeClock, Conn::Leave, Conn::Meslek}) {
        if (!connections().isOpen(c))
            continue;
        QSqlDatabase db = connections().db(c);
        // Changes of this connection, of another one, of the tables, and the file itself.
        const QString file = db.databaseName();
        const QString stamp = file + u'|' + queried(db, QStringLiteral("SELECT total_changes()")) + u'|'
            + queried(db, QStringLiteral("PRAGMA data_version")) + u'|' + queried(db, QStringLiteral("PRAGMA schema_version"))
            + u'|' + fileStamp(file) + u'|' + fileStamp(file + QStringLiteral("-wal"));
        Read& read = readsKept()[connectionName(c)];
        if (read.stamp != stamp) {
            read.lines.clear();
            QStringList tables;
            QSqlQuery names(db);
            names.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
            while (names.next())
                tables << names.value(0).toString();
            for (const QString& t : std::as_const(tables)) {
                QSqlQuery q(db);
                if (!q.exec(QStringLiteral("SELECT * FROM ") + quoteIdent(t)))
                    continue;
                while (q.next()) {
                    QStringList cells;
                    for (int i = 0; i < q.record().count(); ++i)
                        cells << q.value(i).toString();
                    read.lines << connectionName(c) + u'.' + t + QStringLiteral(": ") + cells.join(u'|');
                }
            }
            read.stamp = stamp;
        }
        out << read.lines;
    }
    QDirIterator files(Paths::dataRoot(), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        if (path.endsWith(QLatin1String(".db")) || path.contains(QLatin1String(".db-")))
            continue;
        const QString stamp = fileStamp(path);
        Read& read = readsKept()[path];
        if (read.stamp != stamp) {
            read.lines.clear();
            QFile f(path);
            if (f.size() < 2'000'000 && f.open(QIODevice::ReadOnly))
                read.lines << path + QStringLiteral(": ") + QString::fromUtf8(f.readAll());
            read.stamp = stamp;
        }
        out << read.lines;
    }
    return out;
}

// What every window shows, the boxes typed into left out: labels, other boxes, lists and grids.
QStringList shownNow(const QSet<const QLineEdit*>& typedInto)
{
    QStringList out;
    for (QWidget* top : QApplication::topLevelWidgets())
        for (QWidget* c : top->findChildren<QWidget*>()) {
            if (auto* e = qobject_cast<QLineEdit*>(c)) {
                if (!typedInto.contains(e))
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

// The boxes of a window a clerk types into: its own enabled, writable line edits, dates and
// number spinners aside (their own walks go through them).
QList<QLineEdit*> typedBoxes(QWidget* w)
{
    QList<QLineEdit*> out;
    for (QLineEdit* e : w->findChildren<QLineEdit*>())
        if (e->window() == w && e->isEnabled() && !e->isReadOnly() && !qobject_cast<QAbstractSpinBox*>(e->parentWidget())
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
    // Every box gets its figure of the round, typed (as the window sees an edit) and left.
    static void typeFigures(const QList<QPointer<QLineEdit>>& boxes, int round, int window)
    {
        for (int n = 0; n < boxes.size(); ++n)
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
    for (const QString& name : shell::WindowRegistry::registered()) {
        // The SGK window's buttons go to the SGK's web pages.
        if (shell::WindowRegistry::isProgramWindow(name) || name == QLatin1String("ebeyannameF"))
            continue;

        QWidget* w = shell::WindowRegistry::find(name);
        ASSERT_TRUE(w) << name.toStdString();
        w->show();
        QList<QPointer<QLineEdit>> boxes;
        QSet<const QLineEdit*> typedInto;
        for (QLineEdit* e : typedBoxes(w)) {
            boxes << e;
            typedInto.insert(e);
        }
        if (boxes.isEmpty())
            continue;
        ++window;
        // Which boxes reach what: each button pressed with a figure of its own in every box.
        QList<QPointer<QAbstractButton>> buttons;
        for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
            if (b->isEnabled() && !b->text().isEmpty() && b->window() == w)
                buttons << b;
        QList<std::pair<int, QPointer<QAbstractButton>>> found;
        for (const QPointer<QAbstractButton>& b : std::as_const(buttons)) {
            if (!b || !shell::WindowRegistry::existing(name))
                break;
            w->show();
            typeFigures(boxes, 0, window);
            const QStringList before = storedNow() + shownNow(typedInto);
            printed.clear();
            press(b);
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
        // Each such box given garbage, the others a figure of their own, and its button pressed.
        int round = 1;
        for (const auto& [n, b] : std::as_const(found)) {
            for (const char* bad : kGarbage) {
                if (!b || !boxes[n] || !shell::WindowRegistry::existing(name))
                    break;
                QLineEdit* e = boxes[n];
                w->show();
                typeFigures(boxes, round++, window);
                prompts->clear();
                e->setText(QString::fromUtf8(bad));
                const QString typed = e->text();
                emit e->textEdited(typed);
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
                    + b->objectName().toStdString() + " typed " + bad;
                // Kept exactly as typed: a text stored or shown by the press (a row written, a
                // question asked about the figure) holds the text itself.
                const auto newlyHolding = [&typed](const QStringList& after, const QStringList& before) {
                    const QSet<QString> was(before.cbegin(), before.cend());
                    return std::any_of(after.cbegin(), after.cend(),
                                       [&](const QString& t) { return t.contains(typed) && !was.contains(t); });
                };
                QStringList asked;
                for (const QString& m : std::as_const(said))
                    if (!m.contains(QStringLiteral("alanına girilen ")))
                        asked << m;
                if (newlyHolding(storedAfter, storedBefore) || newlyHolding(shownAfter + asked, shownBefore))
                    continue;
                // Else refused: the message names the box and the text, the box keeps it, and
                // nothing is written.
                const QString quoted = u'"' + typed.trimmed() + u'"';
                const auto message = std::find_if(said.cbegin(), said.cend(), [&quoted](const QString& m) {
                    return m.contains(QStringLiteral("alanına girilen ") + quoted);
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
        }
        w->hide();
    }
    std::cout << "Boxes reaching a row or a figure:\n  " << reaching.join(QStringLiteral("\n  ")).toStdString() << std::endl;
    std::cout << "Presses that reached nothing:\n  " << otherwiseRefused.join(QStringLiteral("\n  ")).toStdString() << std::endl;
    EXPECT_TRUE(failures.isEmpty()) << failures.join(u'\n').toStdString();
    // The walk reached the rates and the union dues boxes.
    for (const char* expected : {"genelbilf.asgariucret", "genelbilf.ssktavan", "genelbilf.dv", "genelbilf.kidemtavan",
                                 "genelbilf.MuhbeyanDVEdit", "genelbilf.SGKbeyanDVEdit", "sendikaF.kesinti_tutari"})
        EXPECT_TRUE(std::any_of(reaching.cbegin(), reaching.cend(),
                                [expected](const QString& r) { return r.startsWith(QString::fromLatin1(expected)); }))
            << expected;
}

} // namespace
} // namespace velmora::test
