// Every save dialog the assembled program opens, found by pressing every button of every window
// (program windows too) of a company with a row in every table, the print dialog of every preview
// opened so with them: the name it proposes carries the company's code and the working year, so
// that the files of companies and months never take each other's names, and it never opens in the
// home folder.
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
#include <QDir>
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

class SaveDialogNames : public ProgramWalk {
protected:
    void SetUp() override { startWalk({kCode}); }
};

TEST_F(SaveDialogNames, EverySaveDialogProposesANameWithTheCompanyAndTheYear)
{
    logInto(kCode);
    ASSERT_FALSE(HasFatalFailure());
    fillEveryTable(1, rowOf);

    QStringList proposed, unnamed;
    for (const QString& name : shell::WindowRegistry::registered()) {
        // The SGK window's buttons go to the SGK's web pages; the main window's items open the
        // other windows, which the walk visits itself. The other program windows are walked too.
        if (name == u"frmMain" || name == u"ebeyannameF")
            continue;
        QWidget* w = shell::WindowRegistry::find(name);
        ASSERT_TRUE(w) << name.toStdString();
        const QList<QAbstractButton*> buttons = w->findChildren<QAbstractButton*>();
        for (const QPointer<QAbstractButton> b : buttons) {
            if (!b || !b->isEnabled() || b->text().isEmpty() || !shell::WindowRegistry::existing(name))
                continue;
            w->show();
            pickFirstRows(w);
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
            // Through the prompter, and the dialogs opened past it (a print dialog's PDF file,
            // a file dialog of its own), found as the walk closes them.
            QStringList files;
            for (const auto& r : prompts->records())
                if (r.kind == u"saveFile")
                    files << r.text;
            files << walkable.proposedFiles;
            walkable.proposedFiles.clear();
            for (const QString& path : std::as_const(files)) {
                const QString file = QFileInfo(path).fileName();
                const QString where = name + u'/' + (b ? b->objectName() : QString()) + u": "_qs + file;
                proposed << where;
                // The backup of every company holds no one company and no one month: it is
                // named by its day.
                if (b && b->objectName() == u"TumFirmaYedekBtn")
                    continue;
                if (!file.contains(kCode) || !file.contains(u"2024"_qs))
                    unnamed << where;
                if (QDir::cleanPath(QFileInfo(path).absolutePath()) == QDir::cleanPath(QDir::homePath()))
                    unnamed << where + u" (in the home folder)"_qs;
            }
        }
        w->hide();
    }
    std::cout << "Save dialogs opened:\n  " << proposed.join(u"\n  "_qs).toStdString() << std::endl;
    EXPECT_GE(proposed.size(), 5);
    EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(u"\n"_qs).toStdString();
}

} // namespace
} // namespace velmora::test
