// Every writer a clerk can reach that writes rows of a person, run against another copy of the
// program in both orders: the other copy's change (the person's card deleted, the working
// month's payroll computed, a field of the loaded record changed) committed before the press,
// and the same change landing after every check the press makes before its write. The other
// copy is a real second process: it holds the company file's write lock with its change made
// and commits the moment this copy waits for that lock. The writers are found by effect: every
// button of every window that, pressed on the held person's records as loaded (a field typed),
// writes a row of that person in the company's files. Both orders must end alike: what a
// press writes never depends on whether the other copy's change came before or after its
// checks; and the other copy's field is never written back. Every writer waits for the company
// file's write lock (one writing only the leave or the time-clock file too).
#include "common/connections.h"
#include "common/database.h"
#include "common/edited_record.h"
#include "common/prompter.h"
#include "common/row_store.h"
#include "common/schema.h"
#include "common/session.h"
#include "shell/windows.h"
#include "shell/working_year.h"

#include "assembled_program.h"
#include "second_process.h"
#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QLineEdit>
#include <QPointer>
#include <gtest/gtest.h>
#include <iostream>

namespace velmora::test {
namespace {

constexpr qint64 kHeld = 7;
const QString kPerson = QStringLiteral("P0007");

// A row of every declared column for the held person in the working month: the person code
// columns the person, the month and year columns the working month, every text "A-<column>"
// (so the edit showing a column is found by its text).
Row heldRow(const TableDef& t)
{
    const WorkingPeriod month = session().period();
    Row r;
    for (const ColumnDef& c : t.columns) {
        if (c.primaryKey) {
            r.set(c.name, kHeld);
        } else if (personCodeColumns().contains(c.name, Qt::CaseInsensitive)) {
            r.set(c.name, kPerson);
        } else if (c.name == u"bordro_ay") {
            r.set(c.name, month.text());
        } else if (c.name == u"bordroyil") {
            r.set(c.name, month.year());
        } else {
            switch (c.type) {
            case ColumnType::Text: r.set(c.name, QStringLiteral("A-") + c.name); break;
            case ColumnType::Integer: r.set(c.name, kHeld); break;
            case ColumnType::Money:
            case ColumnType::Real: r.set(c.name, 1234.5); break;
            case ColumnType::Date: r.set(c.name, month.firstDay().addDays(9)); break;
            case ColumnType::DateTime: r.set(c.name, QDateTime(month.firstDay().addDays(9), QTime(9, 30))); break;
            case ColumnType::Flag: r.set(c.name, QStringLiteral("E")); break;
            case ColumnType::Blob: break;
            }
        }
    }
    return r;
}

// The other copy: on the company file (VELMORA_CHILD_DB) it makes its change (the statements of
// VELMORA_CHILD_SQL, one a line) inside a write it holds, says "holding", and commits when told.
TEST(WritersBothOrdersChild, HoldsAChange)
{
    if (!SecondProcess::isChild() || qEnvironmentVariable("VELMORA_CHILD_SQL").isEmpty())
        GTEST_SKIP() << "runs only as the other copy of the both-orders walk";
    ScopedDatabase file(qEnvironmentVariable("VELMORA_CHILD_DB"));
    Transaction tx(file.db());
    for (const QString& sql : qEnvironmentVariable("VELMORA_CHILD_SQL").split(u'\n', Qt::SkipEmptyParts))
        exec(file.db(), sql);
    if (qEnvironmentVariable("VELMORA_CHILD_MODE") != u"before") {
        SecondProcess::say("holding");
        SecondProcess::hear();
    }
    tx.commit();
    SecondProcess::say("committed");
}

// A writer found by pressing: the window, its button and the edit typed into first.
struct Writer {
    QString window, button, edit, column;
    QString table; // the table whose held row took the typed text (empty: none did)
    QString otherColumn; // another field of that row the window shows
};

// The other copy's change.
struct Change {
    const char* name;
    enum Kind { PersonDeleted, MonthComputed, FieldChanged } kind;
};

class WritersBothOrders : public ProgramWalk {
protected:
    void SetUp() override
    {
        startLoggedInto(QStringLiteral("A"));
    }
    static QSqlDatabase company() { return connections().db(Conn::Company); }
    static std::vector<std::pair<Conn, const TableDef*>> tables()
    {
        std::vector<std::pair<Conn, const TableDef*>> out;
        for (Conn c : {Conn::Company, Conn::Leave, Conn::TimeClock})
            if (connections().isOpen(c))
                for (const TableDef* t : SchemaRegistry::instance().tables(connectionKind(c)))
                    out.push_back({c, t});
        return out;
    }
    static QString personColumn(const TableDef& t)
    {
        for (const QString& c : personCodeColumns())
            if (t.column(c))
                return c;
        return {};
    }
    // The held records as loaded, nothing else of the person, the month open.
    static void storeHeld()
    {
        for (const auto& [c, t] : tables()) {
            const QString column = personColumn(*t);
            try {
                RowStore store(connections().db(c), *t);
                if (!column.isEmpty())
                    store.removeWhere(Where(column, kPerson));
            } catch (const DbError&) {
            }
        }
        fillEveryTable(kHeld, heldRow, true);
        shell::WorkingYear(company()).setClosed(session().period(), false);
    }
    // Every row of the held person in the company's files (the card itself aside), one text a
    // row without its number: what a press wrote for the person.
    static QStringList personRows()
    {
        QStringList out;
        for (const auto& [c, t] : tables()) {
            const QString column = personColumn(*t);
            if (column.isEmpty() || t->name == u"pers")
                continue;
            try {
                for (const Row& r : RowStore(connections().db(c), *t).list(Where(column, kPerson))) {
                    QStringList cells;
                    for (const ColumnDef& col : t->columns)
                        if (!col.primaryKey)
                            cells << col.name + u'=' + r.text(col.name);
                    out << t->name + QStringLiteral(": ") + cells.join(u'|');
                }
            } catch (const DbError&) {
            }
        }
        out.sort();
        return out;
    }
    // Shown, and in every list the row holding the loaded texts picked as a user picks it;
    // a window correcting stored records shows the held one for correcting.
    static void showAndLoad(QWidget* w)
    {
        w->show();
        for (EditedRecord* r : EditedRecord::of(w))
            if (r->db().isOpen())
                r->declaration().open(kHeld);
        for (QAbstractItemView* view : w->findChildren<QAbstractItemView*>()) {
            QAbstractItemModel* m = view->model();
            if (!m || view->window() != w)
                continue;
            for (int row = 0; row < m->rowCount(); ++row) {
                bool held = false;
                for (int col = 0; col < m->columnCount() && !held; ++col)
                    held = m->index(row, col).data().toString().startsWith(QLatin1String("A-"));
                if (held) {
                    const QModelIndex at = m->index(row, 0);
                    view->setCurrentIndex(QModelIndex());
                    view->setCurrentIndex(at);
                    emit view->clicked(at);
                    break;
                }
            }
        }
    }
    static std::vector<std::pair<QString, QLineEdit*>> loadedEdits(QWidget* w)
    {
        std::vector<std::pair<QString, QLineEdit*>> out;
        for (QLineEdit* e : w->findChildren<QLineEdit*>())
            if (e->window() == w && e->text().startsWith(QLatin1String("A-")) && e->text().size() > 2)
                out.push_back({e->text().mid(2), e});
        return out;
    }
    void answerYes()
    {
        prompts->clear();
        for (int k = 0; k < 30; ++k) {
            prompts->queueAnswer(Answer::Yes);
            prompts->queueText(std::nullopt);
        }
    }
    // The held records stored again, the window shown and loaded, the edit typed into:
    // the window as the clerk has it just before pressing.
    QPointer<QWidget> prepare(const QString& window, const QString& edit)
    {
        storeHeld();
        // Opened as from the task bar: prepared again, the held records read anew.
        QPointer<QWidget> w = shell::WindowRegistry::prepared(window);
        if (!w)
            return w;
        if (shell::WindowRegistry::isProgramWindow(window)) {
            answerYes();
            w->close();
        }
        showAndLoad(w);
        if (auto* e = w->findChild<QLineEdit*>(edit); e && e->isEnabled() && !e->isReadOnly()) {
            e->setText(QStringLiteral("Yeni-") + e->text().mid(2));
            emit e->textEdited(e->text());
            emit e->editingFinished();
        }
        return w;
    }
    void press(QWidget* w, const QString& button)
    {
        answerYes();
        if (auto* b = w ? w->findChild<QAbstractButton*>(button) : nullptr; b && b->isEnabled())
            b->click();
    }

    // Every button of every window whose press writes a row of the held person.
    std::vector<Writer> findWriters()
    {
        std::vector<Writer> found;
        for (const QString& name : shell::WindowRegistry::registered()) {
            // The main window's items open the other windows (visited themselves) and run the
            // whole-file operations; the SGK pages are a web site.
            if (name == u"frmMain" || name == u"ebeyannameF")
                continue;
            // (a run on some windows only, when looking into one)
            if (const QString only = qEnvironmentVariable("VELMORA_WALK_ONLY"); !only.isEmpty() && !only.split(u',').contains(name))
                continue;
            storeHeld();
            QPointer<QWidget> w = shell::WindowRegistry::find(name);
            if (!w)
                continue;
            showAndLoad(w);
            QString edit, column;
            for (const auto& [c, e] : loadedEdits(w))
                if (edit.isEmpty() && e->isEnabled() && !e->isReadOnly()) {
                    edit = e->objectName();
                    column = c;
                }
            QStringList buttons;
            for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
                if (b->window() == w && !b->text().isEmpty() && !b->objectName().isEmpty())
                    buttons << b->objectName();
            w->hide();
            for (const QString& button : std::as_const(buttons)) {
                if (!session().isLoggedIn())
                    break;
                w = prepare(name, edit);
                if (!w)
                    break;
                const QStringList before = personRows();
                press(w, button);
                const QStringList after = personRows();
                if (w)
                    w->hide();
                if (after == before)
                    continue;
                Writer f{name, button, edit, column, {}, {}};
                // The table whose held row took the typed text, and another field of it shown.
                for (const auto& [c, t] : tables())
                    if (!column.isEmpty() && t->column(column))
                        try {
                            if (const auto r = RowStore(connections().db(c), *t).load(kHeld);
                                r && r->text(column).startsWith(QLatin1String("Yeni-")) && c == Conn::Company)
                                f.table = t->name;
                        } catch (const DbError&) {
                        }
                if (!f.table.isEmpty()) {
                    const TableDef* t = SchemaRegistry::instance().find(DbKind::Company, f.table);
                    if (QPointer<QWidget> again = prepare(name, edit))
                        for (const auto& [c, e] : loadedEdits(again))
                            if (f.otherColumn.isEmpty() && c != column && t && t->column(c)
                                && t->column(c)->type == ColumnType::Text)
                                f.otherColumn = c;
                    if (QWidget* again = shell::WindowRegistry::find(name))
                        again->hide();
                }
                found.push_back(f);
            }
        }
        return found;
    }

    // The other copy's change as statements on the company file.
    static QString changeSql(const Change& change, const Writer& w)
    {
        const QSqlDatabase db = company();
        switch (change.kind) {
        case Change::PersonDeleted:
            return u"DELETE FROM %1 WHERE %2 = '%3'"_qs.arg(tableName(db, u"pers"_qs), columnName(db, u"pers"_qs, u"pkod"_qs), kPerson);
        case Change::MonthComputed:
            return u"UPDATE %1 SET %2 = '%3' WHERE %4 = %5"_qs.arg(tableName(db, u"bordroay"_qs),
                                                               columnName(db, u"bordroay"_qs, u"aciklama"_qs),
                                                               QString::fromLatin1(shell::MonthRow::kClosedMark),
                                                               columnName(db, u"bordroay"_qs, u"byiliayi"_qs))
                .arg(session().period().number());
        case Change::FieldChanged: {
            RowStore store(db, w.table);
            return u"UPDATE %1 SET %2 = 'Orada-%3' WHERE %4 = %5"_qs.arg(store.tableSql(), store.columnSql(w.otherColumn), w.otherColumn,
                                                                    store.columnSql(store.keyColumn().name))
                .arg(kHeld);
        }
        }
        return {};
    }

    struct Outcome {
        QStringList rows;  // the person's rows after the press
        QStringList told;  // what the clerk was told
        QString otherField; // the other copy's field as stored after the press
        bool waited = true; // the press waited for the other copy's write
    };
    // One press with the other copy's change landing `before` it or while it waits to write.
    Outcome pressWith(const Writer& w, const Change& change, bool before)
    {
        Outcome out;
        QPointer<QWidget> window = prepare(w.window, w.edit);
        const QString sql = changeSql(change, w);
        QProcessEnvironment env;
        env.insert(u"VELMORA_CHILD_DB"_qs, databasePath(company()));
        env.insert(u"VELMORA_CHILD_SQL"_qs, sql);
        if (before) {
            env.insert(u"VELMORA_CHILD_MODE"_qs, u"before"_qs);
            SecondProcess other("WritersBothOrdersChild.HoldsAChange", env);
            EXPECT_TRUE(other.waitFor(u"committed"_qs)) << other.output().toStdString();
            EXPECT_TRUE(other.finishedWell()) << other.output().toStdString();
            press(window, w.button);
        } else {
            SecondProcess other("WritersBothOrdersChild.HoldsAChange", env);
            EXPECT_TRUE(other.waitFor(u"holding"_qs)) << other.output().toStdString();
            bool landed = false;
            const auto land = [&] {
                if (landed)
                    return;
                landed = true;
                other.tell(u"commit"_qs);
                EXPECT_TRUE(other.waitFor(u"committed"_qs)) << other.output().toStdString();
            };
            const BusyWait wait = busyWait();
            setBusyWait(BusyWait{0, 60000});
            BusyWaitObserver previous = setBusyWaitObserver([&](qint64, int) {
                land();
                return true;
            });
            press(window, w.button);
            out.waited = landed;
            land(); // a press that never wrote the company file: the change lands after it
            setBusyWaitObserver(std::move(previous));
            setBusyWait(wait);
            EXPECT_TRUE(other.finishedWell()) << other.output().toStdString();
        }
        out.rows = personRows();
        out.told = prompts->texts();
        if (change.kind == Change::FieldChanged)
            out.otherField = RowStore(company(), w.table).load(kHeld).value_or(Row{}).text(w.otherColumn);
        if (window)
            window->hide();
        return out;
    }
};

// The lines of `a` not in `b`, one a line.
QString onlyIn(const QStringList& a, const QStringList& b)
{
    QStringList out;
    for (const QString& line : a)
        if (!b.contains(line))
            out << line;
    return out.join(u'\n');
}

TEST_F(WritersBothOrders, EveryWriterOfAPersonEndsAlikeWhetherTheOtherCopysChangeCameBeforeOrAfterItsChecks)
{
    const std::vector<Writer> writers = findWriters();
    QStringList found, withoutWait, checksPerson, checksMonth;
    const Change changes[] = {{"kişi silindi", Change::PersonDeleted},
                              {"ay hesaplandı", Change::MonthComputed},
                              {"alan değişti", Change::FieldChanged}};
    for (const Writer& w : writers) {
        const QString name = w.window + u'/' + w.button;
        std::cout << "writer " << name.toStdString() << std::endl;
        found << name + (w.table.isEmpty() ? QString() : u'(' + w.table + u':' + w.otherColumn + u')');
        for (const Change& change : changes) {
            if (change.kind == Change::FieldChanged && w.otherColumn.isEmpty())
                continue;
            SCOPED_TRACE((name + QStringLiteral(" / ") + QString::fromUtf8(change.name)).toStdString());
            storeHeld();
            const QStringList untouched = personRows();
            const Outcome first = pressWith(w, change, true);
            const Outcome meanwhile = pressWith(w, change, false);
            if (!meanwhile.waited) {
                if (!withoutWait.contains(name))
                    withoutWait << name;
                continue;
            }
            // The computed month: in both orders the clerk is asked the same question and, on
            // Yes, the press writes. What it writes is what its window held when pressed (a sheet
            // may hold figures taken in by an earlier press of the walk), so only the question and
            // the write are compared then.
            const bool askedAndWroteAlike = change.kind == Change::MonthComputed && first.told == meanwhile.told
                && !first.told.isEmpty() && first.rows != untouched && meanwhile.rows != untouched;
            EXPECT_TRUE(first.rows == meanwhile.rows || askedAndWroteAlike)
                << "the press wrote otherwise when the change came after its checks\nonly when before: "
                << onlyIn(first.rows, meanwhile.rows).toStdString() << "\nonly when meanwhile: "
                << onlyIn(meanwhile.rows, first.rows).toStdString() << "\nbefore told: " << first.told.join(u" | ").toStdString()
                << "\nmeanwhile told: " << meanwhile.told.join(u" | ").toStdString();
            // A refusal that names the person names him in both orders.
            if (first.told.join(u' ').contains(kPerson)) {
                EXPECT_TRUE(meanwhile.told.join(u' ').contains(kPerson))
                    << "refused without naming the person: " << meanwhile.told.join(u" | ").toStdString();
            }
            if (change.kind == Change::PersonDeleted && first.rows == untouched && first.told.join(u' ').contains(kPerson))
                checksPerson << name;
            if (change.kind == Change::MonthComputed && first.rows == untouched)
                checksMonth << name;
            if (change.kind == Change::FieldChanged) {
                EXPECT_EQ(first.otherField, u"Orada-"_qs + w.otherColumn) << "the other copy's field was written back";
                EXPECT_EQ(meanwhile.otherField, u"Orada-"_qs + w.otherColumn) << "the other copy's field was written back";
            }
        }
    }
    std::cout << "Writers of the person found by pressing: " << found.join(u", ").toStdString() << "\n"
              << "Refusing a deleted person: " << checksPerson.join(u", ").toStdString() << "\n"
              << "Refusing a computed month: " << checksMonth.join(u", ").toStdString() << "\n"
              << "Writing without the company file's write lock (the change could only land after them): "
              << withoutWait.join(u", ").toStdString() << std::endl;
    // A writer of a person's rows holds the company file from its checks to its write, also when
    // it writes only the leave or the time-clock file: the card and the month's lock it depends
    // on are there, and a change of them by another copy must land before the checks or after
    // the write.
    EXPECT_TRUE(withoutWait.isEmpty()) << "writers that never waited for the company file's write lock: "
                                       << withoutWait.join(u", ").toStdString();
    // The payment windows are among the writers found, and refuse both changes.
    for (const char* window : {"avansF/", "bireyselF/", "izinucretF/"}) {
        EXPECT_TRUE(found.join(u' ').contains(QLatin1String(window))) << window << " not found: " << found.join(u' ').toStdString();
        EXPECT_TRUE(checksPerson.join(u' ').contains(QLatin1String(window))) << window;
        EXPECT_TRUE(checksMonth.join(u' ').contains(QLatin1String(window))) << window;
    }
}

} // namespace
} // namespace velmora::test
