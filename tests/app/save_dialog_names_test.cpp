// Every save dialog the assembled program opens, found by pressing every button of every window
// of a company with a row in every table: the name it proposes carries the company's code and the
// working year, so that the files of companies and months never take each other's names.
#include "common/connections.h"
#include "common/database.h"
#include "common/desktop.h"
#include "common/prompter.h"
#include "common/row_store.h"
#include "common/schema.h"
#include "shell/company_files.h"

#include "assembled_program.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <iostream>

namespace velmora::test {
namespace {

const QString kCode = u"KOD7"_qs;

// One row of every declared column: numbers 1, texts of their own, dates in the working year.
Row rowOf(const TableDef& t)
{
    Row r;
    for (const ColumnDef& c : t.columns) {
        const QString name = c.name.toLower();
        if (c.primaryKey) {
            r.set(c.name, 1);
        } else if (name == u"pkod" || name == u"personel_kodu" || name == u"perkod") {
            r.set(c.name, u"P0001"_qs);
        } else if (c.type == ColumnType::Text && (name.endsWith(u"_ay") || name == u"ay" || name == u"donem")) {
            r.set(c.name, u"202401"_qs);
        } else {
            switch (c.type) {
            case ColumnType::Text: r.set(c.name, u"Değer"_qs); break;
            case ColumnType::Integer: r.set(c.name, 1); break;
            case ColumnType::Money:
            case ColumnType::Real: r.set(c.name, 1500.0); break;
            case ColumnType::Date: r.set(c.name, QDate(2024, 1, 15)); break;
            case ColumnType::DateTime: r.set(c.name, QDateTime(QDate(2024, 1, 15), QTime(9, 30))); break;
            case ColumnType::Flag: r.set(c.name, u"E"_qs); break;
            case ColumnType::Blob: break;
            }
        }
    }
    return r;
}

TEST(SaveDialogNames, EverySaveDialogProposesANameWithTheCompanyAndTheYear)
{
    QTemporaryDir home;
    ScopedScriptedPrompter prompts;
    startAssembledProgram(home.path());
    ASSERT_FALSE(HasFatalFailure());
    shell::CompanyFiles::create(kCode, 2024);
    setDesktopOpener([](const QUrl&) { return true; });
    // The downloads of the update items: no network in a test.
    for (const QString& id : {shell::hook::UpdateRates, shell::hook::UpdateProfessionCodes, shell::hook::UpdateProfessionList,
                              shell::hook::UpdateDeclarationData, shell::hook::UpdateProgram,
                              shell::hook::UpdateProgramAndRates, shell::hook::UpdateProgramArchive})
        shell::Hooks::remove(id);
    shell::WindowRegistry::createProgramWindows();
    ASSERT_TRUE(logIntoCompany(*prompts, kCode, 2024));
    for (Conn c : {Conn::Company, Conn::Leave, Conn::TimeClock}) {
        if (!connections().isOpen(c))
            continue;
        for (const TableDef* t : SchemaRegistry::instance().tables(connectionKind(c))) {
            if (t->name == u"firmalar")
                continue;
            try {
                RowStore store(connections().db(c), *t);
                if (!store.load(1))
                    store.insert(rowOf(*t));
            } catch (const DbError&) {
            }
        }
    }
    // A dialog run modally (a preview, a print or file dialog) is closed as it opens.
    QTimer closer;
    closer.setInterval(0);
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            if (auto* d = qobject_cast<QDialog*>(modal))
                d->reject();
            else
                modal->close();
        }
    });
    closer.start();

    QStringList proposed, unnamed;
    for (const QString& name : shell::WindowRegistry::registered()) {
        // The SGK window's buttons go to the SGK's web pages.
        if (shell::WindowRegistry::isProgramWindow(name) || name == u"ebeyannameF")
            continue;
        QWidget* w = shell::WindowRegistry::find(name);
        ASSERT_TRUE(w) << name.toStdString();
        const QList<QAbstractButton*> buttons = w->findChildren<QAbstractButton*>();
        for (const QPointer<QAbstractButton> b : buttons) {
            if (!b || !b->isEnabled() || b->text().isEmpty() || !shell::WindowRegistry::existing(name))
                continue;
            w->show();
            for (auto* view : w->findChildren<QAbstractItemView*>())
                if (view->model() && view->model()->rowCount() > 0 && view->model()->columnCount() > 0)
                    view->setCurrentIndex(view->model()->index(0, 0));
            prompts->clear();
            for (int k = 0; k < 30; ++k) {
                prompts->queueAnswer(Answer::Yes);
                prompts->queueText(std::nullopt);
                prompts->queueSavePath(std::nullopt); // nothing is written outside the test's folder
            }
            try {
                b->click();
            } catch (const std::exception&) {
                // a question beyond the answers given: the walk goes on
            }
            for (const auto& r : prompts->records())
                if (r.kind == u"saveFile") {
                    const QString file = QFileInfo(r.text).fileName();
                    const QString where = name + u'/' + b->objectName() + u": "_qs + file;
                    proposed << where;
                    if (!file.contains(kCode) || !file.contains(u"2024"_qs))
                        unnamed << where;
                }
        }
        w->hide();
    }
    closer.stop();
    std::cout << "Save dialogs opened:\n  " << proposed.join(u"\n  "_qs).toStdString() << std::endl;
    EXPECT_GE(proposed.size(), 5);
    EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(u"\n"_qs).toStdString();
    setDesktopOpener({});
    takeProgramApart();
    session().resetForTests();
}

} // namespace
} // namespace velmora::test
