#pragma once
#include "common/connections.h"
#include "common/database.h"
#include "common/paths.h"
#include "common/prompter.h"
#include "common/schema.h"
#include "common/secrets.h"
#include "common/session.h"
#include "shell/company_registry.h"
#include "shell/hooks.h"
#include "shell/login.h"
#include "shell/main_boxes.h"
#include "shell/shell_start.h"
#include "shell/users.h"
#include "shell/windows.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace velmora::test {

// A clean data root with the shared databases open, an empty session and no hooks.
class ShellFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        setFastPasswordHashing(true);
        // Registered before openShared(), so the databases are opened with these tables known. A
        // derived fixture that registers more tables afterwards has to call refreshSchemas().
        shell::registerShellTables();
        shell::registerCompanyTables();
        // Has to come before the folders are deleted, since Windows does not let an open database
        // file be removed.
        connections().closeAll();
        for (const char* sub : {"Data", "AnaData"})
            QDir(Paths::data(QString::fromLatin1(sub))).removeRecursively();
        QFile::remove(Paths::data(QStringLiteral("Firma.ini")));
        connections().openShared();
        session().resetForTests();
        shell::Hooks::clear();
        shell::Login::resetRunState();
    }

    void TearDown() override
    {
        // Comes before closeAll(), so that a window still finds its connections while it is being
        // taken down.
        shell::WindowRegistry::clear();
        shell::MainBoxes::clear();
        connections().closeAll();
        shell::Hooks::clear();
        session().resetForTests();
    }

    static QSqlDatabase genel() { return connections().db(Conn::Genel); }

    // A stand-in main window with only the company code and year boxes the company windows
    // fill, handed to them as the main window does.
    static void addStubMainWindow()
    {
        shell::WindowRegistry::add(1, QStringLiteral("frmMain"), [] {
            auto* w = new QWidget;
            auto* l = new QVBoxLayout(w);
            // A QPointer turns null when its widget is destroyed, so the functions handed over
            // below give empty text or do nothing once the window is gone.
            QPointer<QLineEdit> boxes[2];
            int i = 0;
            for (const char* name : {"firmaedit", "yiliedit"}) {
                auto* e = new QLineEdit(w);
                e->setObjectName(QString::fromLatin1(name));
                l->addWidget(e);
                boxes[i++] = e;
            }
            // The functions copy the pointers, so they do not depend on the local array. The code
            // box can be read and written, the year box only read.
            shell::MainBoxes::install({
                [code = boxes[0]] { return code ? code->text() : QString(); },
                [code = boxes[0]](const QString& text) {
                    if (code)
                        code->setText(text);
                },
                [year = boxes[1]] { return year ? year->text() : QString(); },
            });
            return w;
        });
    }

    // A registered company; with `withFile` its database with its own copy of the row.
    static void registerCompany(const QString& code, const QString& name, bool withFile = true,
                                const QString& ownRates = QStringLiteral("H"))
    {
        exec(genel(), QStringLiteral("INSERT INTO firmalar (kodu, firmaadi, tel1, vergiozel) VALUES (?, ?, ?, ?)"),
             {code, name, QStringLiteral("0212 555 00 00"), ownRates});
        if (!withFile)
            return;
        // The company's own file gets the same row as the shared list. It is opened under a
        // connection name used only here and closed again, which leaves the file free for the code
        // under test.
        createDatabaseFile(companyDbPath(code), DbKind::Company);
        QSqlDatabase db = openDatabase(QStringLiteral("fixture"), companyDbPath(code), DbKind::Company, OpenMode::MustExist);
        exec(db, QStringLiteral("INSERT INTO firmalar (kodu, firmaadi, tel1, vergiozel) VALUES (?, ?, ?, ?)"),
             {code, name, QStringLiteral("0212 555 00 00"), ownRates});
        closeDatabase(QStringLiteral("fixture"));
    }

    static void addUser(const QString& code, const QString& password)
    {
        shell::UserStore(genel()).addUser(code, password);
    }

    static void setMaster(const QString& password) { shell::UserStore(genel()).setMaster(password); }
};

} // namespace velmora::test
