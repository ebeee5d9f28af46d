// Two instances never undo each other's saves, in every window that saves a record it loaded
// (every EditedRecord of the program as start-up assembles it): a save writes only the fields
// its user changed, and a field the other instance changed since the load is never written over.
#include "common/connections.h"
#include "common/database.h"
#include "common/edited_record.h"
#include "common/prompter.h"
#include "common/record_edit.h"
#include "common/row_store.h"
#include "common/schema.h"
#include "common/secrets.h"
#include "rates/Tgenelbilf.h"
#include "rates/payroll_options.h"
#include "rates/rates_store.h"
#include "rates/vergi_schema.h"
#include "shell/company_files.h"
#include "shell/login.h"
#include "shell/windows.h"

#include "assembled_program.h"
#include "second_process.h"
#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <iostream>
#include <thread>

namespace velmora::test {
namespace {

constexpr qint64 kHeldKey = 7;

// A row of every declared column: text columns "A-<column>", so that the edit showing a
// column is found by its text.
Row loadedRow(const TableDef& t)
{
    Row r;
    for (const ColumnDef& c : t.columns) {
        if (c.primaryKey) {
            r.set(c.name, kHeldKey);
            continue;
        }
        if (personCodeColumns().contains(c.name, Qt::CaseInsensitive)) {
            r.set(c.name, QStringLiteral("P0007"));
            continue;
        }
        switch (c.type) {
        case ColumnType::Text: r.set(c.name, QStringLiteral("A-") + c.name); break;
        case ColumnType::Integer: r.set(c.name, kHeldKey); break;
        case ColumnType::Money:
        case ColumnType::Real: r.set(c.name, 1234.5); break;
        case ColumnType::Date: r.set(c.name, QDate(2024, 1, 15)); break;
        case ColumnType::DateTime: r.set(c.name, QDateTime(QDate(2024, 1, 15), QTime(9, 30))); break;
        case ColumnType::Flag: r.set(c.name, QStringLiteral("E")); break;
        case ColumnType::Blob: break;
        }
    }
    return r;
}

class SavesOfTwoInstances : public ::testing::Test {
protected:
    void SetUp() override
    {
        startAssembledProgram(home.path());
        shell::CompanyFiles::create(QStringLiteral("A"), 2024);
        for (int k = 0; k < 4; ++k)
            prompts->queueAnswer(Answer::Yes); // the working year is made when missing
        ASSERT_TRUE(shell::Login::openCompany(QStringLiteral("A"), 2024, QStringLiteral("1")));
        prompts->clear();
        shell::WindowRegistry::createAll();
    }
    void TearDown() override { takeProgramApart(); }

    // The other instance: its own connection on the record's file.
    static void otherInstanceSets(const EditedRecord* r, const QString& column, const QString& value)
    {
        ScopedDatabase other(databasePath(r->db()), databaseKind(r->db()));
        RowStore store(other.db(), r->declaration().table);
        store.update(Row{{store.keyColumn().name, kHeldKey}, {column, value}});
    }
    void save(const EditedRecord* r)
    {
        prompts->clear();
        for (int k = 0; k < 8; ++k)
            prompts->queueAnswer(Answer::Yes);
        auto* button = r->window()->findChild<QPushButton*>(r->declaration().saveButton);
        ASSERT_NE(button, nullptr);
        button->setEnabled(true);
        button->click();
    }
    // A stored value as the program reads it (a password kept enciphered, deciphered).
    static QString stored(const EditedRecord* r, const QString& column)
    {
        const QString v = RowStore(r->db(), r->declaration().table).load(kHeldKey).value_or(Row{}).text(column);
        return isEncryptedSecret(v) ? decryptSecret(v).value_or(QStringLiteral("(okunamadı)")) : v;
    }

    QTemporaryDir home;
    ScopedScriptedPrompter prompts;
};

TEST_F(SavesOfTwoInstances, EveryWindowSavingALoadedRecordKeepsTheOtherInstancesChanges)
{
    QStringList went;
    for (EditedRecord* r : EditedRecord::all()) {
        if (r->declaration().saveButton.isEmpty() || !r->db().isOpen())
            continue;
        const QString window = r->window()->objectName();
        SCOPED_TRACE(window.toStdString());
        RowStore store(r->db(), r->declaration().table);
        store.remove(kHeldKey);
        store.insert(loadedRow(store.table()));
        r->declaration().open(kHeldKey);
        ASSERT_EQ(r->key().toLongLong(), kHeldKey);
        // The fields the window shows in its edits, found by the loaded texts.
        std::vector<std::pair<QString, QLineEdit*>> shown;
        for (QLineEdit* e : r->window()->findChildren<QLineEdit*>())
            if (e->text().startsWith(QLatin1String("A-")) && store.table().column(e->text().mid(2)))
                shown.push_back({e->text().mid(2), e});
        if (shown.empty())
            continue;
        went << window + u'(' + r->declaration().table + u':' + QString::number(shown.size()) + u')';

        // The other instance changes every shown field; this one saves without changing any.
        for (const auto& [column, edit] : shown)
            otherInstanceSets(r, column, QStringLiteral("B-") + column);
        r->markEdited();
        save(r);
        for (const auto& [column, edit] : shown)
            EXPECT_EQ(stored(r, column), QStringLiteral("B-") + column) << column.toStdString() << " was written over";

        // Both change the same field: the save is refused and the other's value stays.
        r->declaration().open(kHeldKey);
        QLineEdit* edit = nullptr;
        QString column;
        for (QLineEdit* e : r->window()->findChildren<QLineEdit*>())
            if (!edit && e->text().startsWith(QLatin1String("B-")) && store.table().column(e->text().mid(2)) && !e->isReadOnly()) {
                edit = e;
                column = e->text().mid(2);
            }
        if (!edit)
            continue;
        edit->setText(QStringLiteral("Burada-") + column);
        emit edit->textEdited(edit->text());
        r->markEdited();
        otherInstanceSets(r, column, QStringLiteral("Orada-") + column);
        save(r);
        EXPECT_EQ(stored(r, column), QStringLiteral("Orada-") + column) << column.toStdString() << " was written over";
        EXPECT_FALSE(prompts->texts().isEmpty()) << column.toStdString() << ": nobody was told";
        r->declaration().drop();
    }
    std::cout << "Windows and fields gone through: " << went.join(QStringLiteral(", ")).toStdString() << std::endl;
    EXPECT_TRUE(went.join(u' ').contains(QLatin1String("isyeriF"))) << went.join(u' ').toStdString();
    for (Conn c : {Conn::Company, Conn::Leave, Conn::TimeClock})
        EXPECT_EQ(scalar(connections().db(c), QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
}

// The other instance as a second process: on the record's file it changes one field of the
// held record inside a write it holds open for a while, then commits.
TEST(SavesOfTwoInstancesChild, ChangesAFieldInsideAHeldWrite)
{
    if (!SecondProcess::isChild())
        GTEST_SKIP() << "runs only as the second process of the two-instance walk";
    ScopedDatabase file(qEnvironmentVariable("VELMORA_CHILD_DB"));
    Transaction tx(file.db());
    exec(file.db(), QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                        .arg(quoteIdent(qEnvironmentVariable("VELMORA_CHILD_TABLE")), quoteIdent(qEnvironmentVariable("VELMORA_CHILD_COLUMN")),
                             quoteIdent(qEnvironmentVariable("VELMORA_CHILD_KEY"))),
         {qEnvironmentVariable("VELMORA_CHILD_VALUE"), kHeldKey});
    SecondProcess::say("writing");
    std::this_thread::sleep_for(std::chrono::milliseconds(qEnvironmentVariableIntValue("VELMORA_CHILD_HOLD_MS")));
    tx.commit();
    SecondProcess::say("committed");
}

// Every window that saves a loaded record, with the other instance a real second process that
// writes one field of the same record while this one is saving another: the check of the other
// instance's change is made inside this save's own transaction, so the other's field is never
// written back with the value this window loaded.
TEST_F(SavesOfTwoInstances, AChangeMadeByAnotherProcessDuringTheSaveIsNeverUndone)
{
    QStringList went;
    for (EditedRecord* r : EditedRecord::all()) {
        if (r->declaration().saveButton.isEmpty() || !r->db().isOpen())
            continue;
        const QString window = r->window()->objectName();
        SCOPED_TRACE(window.toStdString());
        RowStore store(r->db(), r->declaration().table);
        store.remove(kHeldKey);
        store.insert(loadedRow(store.table()));
        r->declaration().open(kHeldKey);
        ASSERT_EQ(r->key().toLongLong(), kHeldKey);
        // Two fields the window shows, found by their loaded texts: this one edits the first,
        // the other process the second.
        QLineEdit* mine = nullptr;
        QString mineColumn, othersColumn;
        for (QLineEdit* e : r->window()->findChildren<QLineEdit*>()) {
            if (!e->text().startsWith(QLatin1String("A-")) || !store.table().column(e->text().mid(2)))
                continue;
            if (!mine && !e->isReadOnly() && e->isEnabled()) {
                mine = e;
                mineColumn = e->text().mid(2);
            } else if (othersColumn.isEmpty()) {
                othersColumn = e->text().mid(2);
            }
        }
        if (!mine || othersColumn.isEmpty() || othersColumn == mineColumn)
            continue;
        went << window + u'(' + mineColumn + u'/' + othersColumn + u')';
        mine->setText(QStringLiteral("Burada-") + mineColumn);
        emit mine->textEdited(mine->text());
        r->markEdited();
        const QString typed = mine->text(); // as the edit holds it (some take fewer letters)

        QProcessEnvironment env;
        env.insert(QStringLiteral("VELMORA_CHILD_DB"), databasePath(r->db()));
        env.insert(QStringLiteral("VELMORA_CHILD_TABLE"), store.table().name);
        env.insert(QStringLiteral("VELMORA_CHILD_KEY"), store.keyColumn().name);
        env.insert(QStringLiteral("VELMORA_CHILD_COLUMN"), othersColumn);
        env.insert(QStringLiteral("VELMORA_CHILD_VALUE"), QStringLiteral("Orada-") + othersColumn);
        env.insert(QStringLiteral("VELMORA_CHILD_HOLD_MS"), QStringLiteral("600"));
        SecondProcess other("SavesOfTwoInstancesChild.ChangesAFieldInsideAHeldWrite", env);
        ASSERT_TRUE(other.waitFor(QStringLiteral("writing"))) << other.output().toStdString();
        save(r);
        EXPECT_TRUE(other.finishedWell()) << other.output().toStdString();
        EXPECT_EQ(stored(r, othersColumn), QStringLiteral("Orada-") + othersColumn)
            << othersColumn.toStdString() << ", changed by the other process during the save, was written back; told: "
            << prompts->texts().join(u" | ").toStdString();
        const QString own = stored(r, mineColumn);
        EXPECT_TRUE(own == typed || !prompts->texts().isEmpty())
            << mineColumn.toStdString() << " neither saved nor refused with a word: " << own.toStdString();
        r->declaration().drop();
    }
    std::cout << "Windows and fields gone through: " << went.join(QStringLiteral(", ")).toStdString() << std::endl;
    EXPECT_TRUE(went.join(u' ').contains(QLatin1String("isyeriF"))) << went.join(u' ').toStdString();
    EXPECT_TRUE(went.join(u' ').contains(QLatin1String("bolumF"))) << went.join(u' ').toStdString();
}

// A window that saves a record it loaded, found by pressing: the button whose press wrote the
// field typed into the loaded record's stored row, the row's file and table, the field typed
// and another field of the same record the window shows.
struct SaveFoundByPressing {
    QString window, button;
    Conn file;
    QString table, typedColumn, otherColumn;
    QString typedEdit; // the edit typed into
};

class SavesOfTwoInstancesFoundByPressing : public ProgramWalk {
protected:
    void SetUp() override
    {
        startLoggedInto(QStringLiteral("A"));
    }
    // The record every table holds under kHeldKey, as loaded: written again; the registry of
    // the companies (which the company window shows) holds one too.
    static void storeHeldRecords()
    {
        fillEveryTable(kHeldKey, loadedRow, true);
        RowStore registry(connections().db(Conn::Genel), QStringLiteral("firmalar"));
        registry.remove(kHeldKey);
        registry.insert(loadedRow(registry.table()));
    }
    // The held record's value of `column` in every table that has one, "file/table" -> value.
    static QMap<QString, QString> heldValues(const QString& column)
    {
        QMap<QString, QString> out;
        for (Conn c : {Conn::Company, Conn::Leave, Conn::TimeClock, Conn::Genel}) {
            if (!connections().isOpen(c))
                continue;
            for (const TableDef* t : SchemaRegistry::instance().tables(connectionKind(c)))
                if (t->column(column) && (c != Conn::Genel || t->name == u"firmalar")) {
                    try {
                        if (const auto row = RowStore(connections().db(c), *t).load(kHeldKey))
                            out.insert(QString::number(int(c)) + u'/' + t->name, row->text(column));
                    } catch (const DbError&) {
                    }
                }
        }
        return out;
    }
    // Shown and its record loaded as a user loads it: in every list the row holding the loaded
    // texts is picked (and clicked).
    static void showAndLoad(QWidget* w)
    {
        w->show();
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
                    view->setCurrentIndex(QModelIndex()); // picked again, as a user picks it
                    view->setCurrentIndex(at);
                    emit view->clicked(at);
                    break;
                }
            }
        }
    }
    // The edits showing a field of the loaded record ("A-<column>"), by column.
    static std::vector<std::pair<QString, QLineEdit*>> loadedEdits(QWidget* w)
    {
        std::vector<std::pair<QString, QLineEdit*>> out;
        for (QLineEdit* e : w->findChildren<QLineEdit*>())
            if (e->window() == w && e->text().startsWith(QLatin1String("A-")) && e->text().size() > 2)
                out.push_back({e->text().mid(2), e});
        return out;
    }
    static QLineEdit* typeable(const std::vector<std::pair<QString, QLineEdit*>>& edits, QString* column)
    {
        for (const auto& [c, e] : edits)
            if (e->isEnabled() && !e->isReadOnly() && !heldValues(c).isEmpty()) {
                *column = c;
                return e;
            }
        return nullptr;
    }
    static void type(QLineEdit* e, const QString& text)
    {
        e->setText(text);
        emit e->textEdited(e->text());
        emit e->editingFinished();
    }
    void answerYes()
    {
        prompts->clear();
        for (int k = 0; k < 30; ++k) {
            prompts->queueAnswer(Answer::Yes);
            prompts->queueText(std::nullopt);
        }
    }
    // Every window the program can show whose buttons save a record it loaded, found by typing
    // into a loaded field and pressing each button until the stored row holds what was typed.
    std::vector<SaveFoundByPressing> findSavesByPressing(QStringList* looked)
    {
        std::vector<SaveFoundByPressing> found;
        for (const QString& name : shell::WindowRegistry::registered()) {
            // Program windows too (the company window saves the registry); the main window's
            // items open the other windows, which the walk visits itself, and run the whole-file
            // operations (backups, maintenance, bulk deletes).
            if (name == u"frmMain" || name == u"ebeyannameF")
                continue;
            storeHeldRecords();
            QPointer<QWidget> w = shell::WindowRegistry::find(name);
            if (!w)
                continue;
            showAndLoad(w);
            QString column;
            QLineEdit* mine = typeable(loadedEdits(w), &column);
            if (!mine) {
                w->hide();
                continue;
            }
            const QString editName = mine->objectName();
            QStringList buttons;
            for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
                if (b->window() == w && !b->text().isEmpty() && !b->objectName().isEmpty())
                    buttons << b->objectName();
            *looked << name + u'(' + column + u')';
            for (const QString& buttonName : std::as_const(buttons)) {
                if (!w || !session().isLoggedIn())
                    break;
                // Every press starts from the loaded record with the field typed; a program
                // window, which lives for the whole run, is closed and opened again for it.
                storeHeldRecords();
                if (shell::WindowRegistry::isProgramWindow(name)) {
                    answerYes();
                    w->close();
                }
                showAndLoad(w);
                const auto edits = loadedEdits(w);
                mine = w->findChild<QLineEdit*>(editName);
                auto* b = w->findChild<QAbstractButton*>(buttonName);
                // (a window may keep an edit not saved yet across the pick: typed again)
                if (!mine || !mine->isEnabled() || mine->isReadOnly() || !b || !b->isEnabled())
                    continue;
                type(mine, QStringLiteral("Yeni-") + column);
                const QString typed = mine->text();
                answerYes();
                b->click();
                for (auto [where, value] : heldValues(column).asKeyValueRange()) {
                    if (value != typed)
                        continue;
                    SaveFoundByPressing f{name,
                                          buttonName,
                                          Conn(where.section(u'/', 0, 0).toInt()),
                                          where.section(u'/', 1),
                                          column,
                                          {},
                                          mine->objectName()};
                    const TableDef* t = SchemaRegistry::instance().find(connectionKind(f.file), f.table);
                    for (const auto& [other, e] : edits)
                        if (other != column && t && t->column(other) && f.otherColumn.isEmpty())
                            f.otherColumn = other;
                    found.push_back(f);
                }
                if (!found.empty() && found.back().window == name)
                    break;
            }
            if (w)
                w->hide();
        }
        return found;
    }
};

// Every window that saves a record it loaded, found by pressing its buttons (not by what it
// registers), with the other instance a second process changing another field of the same
// record inside a write it holds while this one saves: the other's change is never undone.
TEST_F(SavesOfTwoInstancesFoundByPressing, EveryWindowFoundSavingALoadedRecordKeepsTheOtherProcesssChange)
{
    QStringList looked;
    const std::vector<SaveFoundByPressing> found = findSavesByPressing(&looked);
    QStringList went;
    for (const SaveFoundByPressing& f : found) {
        SCOPED_TRACE((f.window + u'/' + f.button).toStdString());
        went << f.window + u'/' + f.button + u'(' + f.table + u':' + f.typedColumn + u'/' + f.otherColumn + u')';
        if (f.otherColumn.isEmpty())
            continue;
        // The record as the search left it (the field typed saved), loaded again.
        QPointer<QWidget> w = shell::WindowRegistry::find(f.window);
        ASSERT_TRUE(w);
        if (shell::WindowRegistry::isProgramWindow(f.window)) {
            answerYes();
            w->close();
        }
        showAndLoad(w);
        auto* mine = w->findChild<QLineEdit*>(f.typedEdit);
        ASSERT_NE(mine, nullptr) << f.typedEdit.toStdString();
        type(mine, QStringLiteral("Burada-") + f.typedColumn);
        const QSqlDatabase db = connections().db(f.file);
        RowStore store(db, f.table);
        QProcessEnvironment env;
        env.insert(QStringLiteral("VELMORA_CHILD_DB"), databasePath(db));
        env.insert(QStringLiteral("VELMORA_CHILD_TABLE"), f.table);
        env.insert(QStringLiteral("VELMORA_CHILD_KEY"), store.keyColumn().name);
        env.insert(QStringLiteral("VELMORA_CHILD_COLUMN"), f.otherColumn);
        env.insert(QStringLiteral("VELMORA_CHILD_VALUE"), QStringLiteral("Orada-") + f.otherColumn);
        env.insert(QStringLiteral("VELMORA_CHILD_HOLD_MS"), QStringLiteral("600"));
        SecondProcess other("SavesOfTwoInstancesChild.ChangesAFieldInsideAHeldWrite", env);
        ASSERT_TRUE(other.waitFor(QStringLiteral("writing"))) << other.output().toStdString();
        answerYes();
        if (auto* b = w->findChild<QAbstractButton*>(f.button))
            b->click();
        EXPECT_TRUE(other.finishedWell()) << other.output().toStdString();
        EXPECT_EQ(store.load(kHeldKey).value_or(Row{}).text(f.otherColumn), QStringLiteral("Orada-") + f.otherColumn)
            << f.otherColumn.toStdString() << ", changed by the other process during the save, was written back; told: "
            << prompts->texts().join(u" | ").toStdString();
        if (w)
            w->hide();
    }
    // For the reader: the windows that declare a save of a loaded record but were not found so.
    QStringList notFound;
    for (EditedRecord* r : EditedRecord::all())
        if (!r->declaration().saveButton.isEmpty() && !went.join(u' ').contains(r->window()->objectName() + u'/'))
            notFound << r->window()->objectName() + u'/' + r->declaration().saveButton;
    std::cout << "Windows with a loaded record typed into: " << looked.join(u", "_qs).toStdString() << "\n"
              << "Saves found by pressing: " << went.join(u", "_qs).toStdString() << "\n"
              << "Saves declared but not found by pressing: " << notFound.join(u", "_qs).toStdString() << std::endl;
    for (const char* window : {"ozluk/", "isyeriF/", "bolumF/", "gorevF/", "sendikaF/", "girisF/"})
        EXPECT_TRUE(went.join(u' ').contains(QLatin1String(window)))
            << window << " not found: " << went.join(u' ').toStdString();
}

// Types `text` into the edit named `name` of the rates window as a user does.
void typeInto(QWidget* w, const QString& name, const QString& text)
{
    auto* e = w->findChild<QLineEdit*>(name);
    ASSERT_NE(e, nullptr) << name.toStdString();
    e->setText(text);
    emit e->textEdited(text);
    emit e->editingFinished();
}

// The rates window of the program logged into company A, on the working month's row.
Tgenelbilf* ratesWindow()
{
    auto* w = shell::WindowRegistry::get<Tgenelbilf>(QStringLiteral("genelbilf"));
    if (w) {
        w->showLastRow();
        w->show();
    }
    return w;
}

// The other instance of the rates window: the whole program started on the same data root,
// logged into A, the fields of VELMORA_CHILD_SET ("edit=text;edit=text") typed and "Sakla"
// pressed; what it was told is printed.
TEST(RatesOfTwoInstancesChild, TypesAndSaves)
{
    if (!SecondProcess::isChild())
        GTEST_SKIP() << "runs only as the second process of the rates two-instance test";
    startAssembledProgram(qEnvironmentVariable("VELMORA_CHILD_HOME"));
    ScopedScriptedPrompter prompts;
    ASSERT_TRUE(logIntoCompany(*prompts, QStringLiteral("A"), 2024));
    Tgenelbilf* w = ratesWindow();
    ASSERT_NE(w, nullptr);
    prompts->clear();
    for (const QString& pair : qEnvironmentVariable("VELMORA_CHILD_SET").split(u';', Qt::SkipEmptyParts))
        typeInto(w, pair.section(u'=', 0, 0), pair.section(u'=', 1));
    for (int k = 0; k < 8; ++k)
        prompts->queueAnswer(Answer::Yes);
    w->findChild<QPushButton*>(QStringLiteral("JvXPButton1"))->click();
    std::cout << "told: " << prompts->texts().join(u" | ").toStdString() << std::endl;
    EXPECT_TRUE(prompts->texts().isEmpty());
    takeProgramApart();
    SecondProcess::say("done");
}

// Two instances on the rates window: each writes only the fields and options it changed, and
// one both changed is refused naming it, whichever instance saved first.
TEST_F(SavesOfTwoInstances, TheRatesWindowNeverUndoesTheOtherInstance)
{
    Tgenelbilf* w = ratesWindow();
    ASSERT_NE(w, nullptr);
    const qint64 key = w->editor().current().value(rates::kKey).toLongLong();
    ASSERT_GT(key, 0);
    const auto other = [this](const QString& set) {
        QProcessEnvironment env;
        env.insert(QStringLiteral("VELMORA_CHILD_HOME"), home.path());
        env.insert(QStringLiteral("VELMORA_CHILD_SET"), set);
        SecondProcess child("RatesOfTwoInstancesChild.TypesAndSaves", env);
        EXPECT_TRUE(child.finishedWell(60000)) << child.output().toStdString();
    };
    const auto row = [key] { return rates::RatesStore(connections().db(Conn::Vergi)).row(key); };
    const auto pressSave = [&] {
        prompts->clear();
        for (int k = 0; k < 8; ++k)
            prompts->queueAnswer(Answer::Yes);
        w->findChild<QPushButton*>(QStringLiteral("JvXPButton1"))->click();
    };

    // The other instance sets the meal allowance and the yearly overtime hours; this one,
    // opened before, saves its severance ceiling.
    other(QStringLiteral("yemekgunluk=333,00;mesaisaatEdit=200"));
    typeInto(w, QStringLiteral("kidemtavan"), QStringLiteral("55555,55"));
    pressSave();
    EXPECT_TRUE(prompts->texts().isEmpty()) << prompts->texts().join(u" | ").toStdString();
    EXPECT_DOUBLE_EQ(row().value(QStringLiteral("yemekgunluk")).toDouble(), 333.0) << "the other's meal allowance was undone";
    EXPECT_DOUBLE_EQ(row().value(QStringLiteral("kidemtavan")).toDouble(), 55555.55);
    EXPECT_EQ(rates::readPayrollOptions().yillikMesSaatValue(), 200) << "the other's overtime hours were undone";
    // The window shows both instances' values now.
    EXPECT_EQ(w->findChild<QLineEdit*>(QStringLiteral("mesaisaatEdit"))->text(), QStringLiteral("200"));

    // Both change the meal allowance: this save is refused naming it, the other's value stays.
    typeInto(w, QStringLiteral("yemekgunluk"), QStringLiteral("444,00"));
    other(QStringLiteral("yemekgunluk=555,00"));
    pressSave();
    ASSERT_FALSE(prompts->texts().isEmpty()) << "a field both changed was written over without a word";
    EXPECT_EQ(prompts->texts().last(), changedMeanwhileMessage({QStringLiteral("Günlük Yemek Bedeli")}));
    EXPECT_DOUBLE_EQ(row().value(QStringLiteral("yemekgunluk")).toDouble(), 555.0);
    w->editor().setDatabase(connections().db(Conn::Vergi)); // the refused edit given up
    w->showLastRow();

    // Both change the overtime hours: refused naming the option, the other's hours stay.
    typeInto(w, QStringLiteral("mesaisaatEdit"), QStringLiteral("300"));
    other(QStringLiteral("mesaisaatEdit=250"));
    pressSave();
    ASSERT_FALSE(prompts->texts().isEmpty()) << "an option both changed was written over without a word";
    EXPECT_EQ(prompts->texts().last(), changedMeanwhileMessage({QStringLiteral("Yıllık Fazla Mesai Saat")}));
    EXPECT_EQ(rates::readPayrollOptions().yillikMesSaatValue(), 250);
    EXPECT_EQ(scalar(connections().db(Conn::Vergi), QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
}

} // namespace
} // namespace velmora::test
