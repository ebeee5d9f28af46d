// Two instances never undo each other's saves, in every window that saves a record it loaded
// (every EditedRecord of the program as start-up assembles it): a save writes only the fields
// its user changed, and a field the other instance changed since the load is never written over.
#include "common/connections.h"
#include "common/database.h"
#include "common/edited_record.h"
#include "common/prompter.h"
#include "common/record_edit.h"
#include "common/row_store.h"
#include "common/secrets.h"
#include "shell/company_files.h"
#include "shell/login.h"
#include "shell/windows.h"

#include "assembled_program.h"
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <iostream>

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

} // namespace
} // namespace velmora::test
