// The program on a data root that is full to the last byte, or that holds a damaged file of
// the company (each of its files in turn): every window's buttons, the main window's task
// items and the backup panel are pressed, every question answered so that the work goes on and
// every file proposed accepted. Every message that tells of a failure names the file on the
// data root's disk and a cause in Turkish, any English text of a library only after a first
// Turkish line; a damaged file is the one named, never a healthy file beside it; and no press
// says a success beside a failure.
#include "common/connections.h"
#include "common/database.h"
#include "common/desktop.h"
#include "common/error_handler.h"
#include "common/ini_file.h"
#include "common/paths.h"
#include "common/prompter.h"
#include "common/session.h"
#include "shell/TfrmMain.h"
#include "shell/backup.h"
#include "shell/backup_actions.h"
#include "shell/backup_panel.h"
#include "shell/company_files.h"
#include "shell/hooks.h"
#include "shell/login.h"
#include "shell/task_bars.h"
#include "shell/windows.h"

#include "assembled_program.h"
#include "small_disk.h"
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QTimer>
#include <gtest/gtest.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif
#include <iostream>

namespace velmora::test {
namespace {

// Answers every question so that the work goes on: Yes, except to a last warning asking
// whether to stop ("İŞLEMİ KESMEK İSTERMİSİNİZ?"); every text asked for is given.
class GoingOnPrompter : public ScriptedPrompter {
public:
    Answer yesNo(const QString& text, Icon icon, const QString& title) override
    {
        queueAnswer(asksToStop(text) ? Answer::No : Answer::Yes);
        return ScriptedPrompter::yesNo(text, icon, title);
    }
    Answer yesNoCancel(const QString& text, Icon icon, const QString& title) override
    {
        queueAnswer(asksToStop(text) ? Answer::No : Answer::Yes);
        return ScriptedPrompter::yesNoCancel(text, icon, title);
    }
    std::optional<QString> askText(const QString& label, bool password, const QString& initial,
                                   const QString& title) override
    {
        queueText(QStringLiteral("yedek1"));
        return ScriptedPrompter::askText(label, password, initial, title);
    }

private:
    static bool asksToStop(const QString& text) { return text.contains(QStringLiteral("KESMEK İSTERMİSİNİZ")); }
};

// What a message tells when it tells of a failure of a file.
const QRegularExpression kFailureWords(QStringLiteral(
    "yazılamadı|okunamadı|açılamadı|kaydedilemedi|oluşturulamadı|hazırlanamadı|bozuk|silinemedi|yapılamadı|"
    "sıkıştırılamadı|alınamadı|saklanamadı|aktarılamadı|yüklenemedi|tamamlanamadı|başarısız|yer yok|"
    "\\b(error|unable|cannot|failed|failure|space|database|disk|malformed|denied|I/O)\\b"),
    QRegularExpression::CaseInsensitiveOption);
// English text of a library or of the system.
const QRegularExpression kEnglish(QStringLiteral(
    "\\b(error|unable|cannot|could not|failed|failure|no space|not a database|malformed|disk I/O|permission|"
    "denied|read-only|no such|write|open|file)\\b"),
    QRegularExpression::CaseInsensitiveOption);
// The causes the program gives, in Turkish.
const QStringList kTurkishCauses{QStringLiteral("Diskte yeterli yer yok"), QStringLiteral("bozuk"),
                                 QStringLiteral("yazma izn"),             QStringLiteral("salt okunur"),
                                 QStringLiteral("bulunamadı"),            QStringLiteral("Disk okuma/yazma hatası"),
                                 QStringLiteral("Başka bir kullanıcı/program")};
const QRegularExpression kSuccessWords(QStringLiteral("başarı|yapıldı|tamamlandı|kaydedildi|silindi|alındı!"),
                                       QRegularExpression::CaseInsensitiveOption);

// The state of the data root the walk runs on.
struct RootState {
    const char* name;
    bool full;         // the disk filled to the last byte
    QString damaged;   // else: the company file of this name damaged
};
class DataRootFailures : public ::testing::TestWithParam<RootState> {
protected:
    void SetUp() override
    {
        if (!disk.mounted())
            GTEST_SKIP() << disk.whyNot();
        m_previous = setPrompter(std::unique_ptr<Prompter>(prompts = new GoingOnPrompter));
        home = disk.filePath(QStringLiteral("veri"));
        chosen = disk.filePath(QStringLiteral("disari"));
        ASSERT_TRUE(QDir().mkpath(chosen));
#if defined(__SANITIZE_ADDRESS__)
        // Here, with the browser's sandbox on, Qt's accessibility keeps blocks of the main
        // window's items past the program's end; leaks are not looked for in this walk (every
        // other test looks for them), the sanitizer's other checks still run.
        __lsan_disable();
#endif
        startAssembledProgram(home);
        if (HasFatalFailure())
            return;
        shell::CompanyFiles::create(QStringLiteral("A"), 2024);
        createDatabaseFile(timeClockDbPath(QStringLiteral("A"), 2023), DbKind::TimeClock);
        setDesktopOpener([](const QUrl&) { return true; });
        for (const QString& id : {shell::hook::UpdateRates, shell::hook::UpdateProfessionCodes, shell::hook::UpdateProfessionList,
                                  shell::hook::UpdateDeclarationData, shell::hook::UpdateProgram,
                                  shell::hook::UpdateProgramAndRates, shell::hook::UpdateProgramArchive})
            shell::Hooks::remove(id);
        // The SGK's web pages reach no file of the data root: the walk runs as the super-user (it
        // mounts its disk), where the program, with the browser's sandbox on, opens none of them
        // and says why.
        qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
        shell::WindowRegistry::createProgramWindows();
        ASSERT_TRUE(logIntoCompany(*prompts, QStringLiteral("A"), 2024));
        // Archives to restore from, written while there is room; exports go beside them.
        oneArchive = QDir(chosen).filePath(QStringLiteral("A.ydk"));
        allArchive = QDir(chosen).filePath(QStringLiteral("Tumu.zip"));
        ASSERT_TRUE(shell::backup::storePassword(QStringLiteral("yedek1")));
        ASSERT_TRUE(shell::backup::writeDatabases(oneArchive, shell::backup::companyFiles(QStringLiteral("A")),
                                                  QStringLiteral("yedek1"))
                        .ok);
        ASSERT_TRUE(shell::backup::writeAllCompanies(allArchive).ok);
        IniFile excel(Paths::data(QStringLiteral("ExcelAktar.ini")));
        excel.writeString(QStringLiteral("Excel"), QStringLiteral("SonKlasor"), chosen);
        ASSERT_TRUE(excel.save());
        shell::backup::setFileChooser([this](const shell::backup::FileChoice& c) {
            switch (c.kind) {
            case shell::backup::FileChoice::Save: return QDir(chosen).filePath(c.proposedName);
            case shell::backup::FileChoice::Open:
                return c.suffix == QLatin1String("ydk") ? oneArchive : allArchive;
            case shell::backup::FileChoice::Folder: return chosen;
            }
            return QString();
        });
        // A dialog run modally (a preview, a print or file dialog) is closed as it opens.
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
    }
    void TearDown() override
    {
        closer.stop();
        shell::backup::setFileChooser({});
        setDesktopOpener({});
        takeProgramApart();
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        session().resetForTests();
        if (m_previous)
            setPrompter(std::move(m_previous));
#if defined(__SANITIZE_ADDRESS__)
        __lsan_enable();
#endif
    }

    // The first 100 bytes (the header, the change counter with it) overwritten in place, as a
    // damaged disk leaves a file: every connection finds it no database at its next read.
    static void damage(const QString& path)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite)) << path.toStdString();
        f.write(QByteArray(100, '\x5a'));
        f.close();
    }

    // Presses the button with the questions answered to go on; an exception goes to the
    // program's own handler, as an event handler's does.
    void press(const QString& where, QAbstractButton* b)
    {
        prompts->clear();
        try {
            b->click();
        } catch (const std::exception& e) {
            reportUnhandledError(e);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        checkSaid(where + u'/' + (b->objectName().isEmpty() ? b->text() : b->objectName()));
        // A press that left the company (the maintenance, the bulk deletes) is followed by a login;
        // one refused (a damaged company file) leaves the walk on the login panel.
        logInAgain();
        ++pressed;
    }

    void logInAgain()
    {
        if (session().isLoggedIn())
            return;
        try {
            logIntoCompany(*prompts, QStringLiteral("A"), 2024);
        } catch (const std::exception&) {
        }
    }

    // A window made for the walk, as a press that opens it makes it: what fails is told by the
    // program's own handler.
    QWidget* made(const QString& name)
    {
        prompts->clear();
        QWidget* w = nullptr;
        try {
            w = shell::WindowRegistry::find(name);
        } catch (const std::exception& e) {
            reportUnhandledError(e);
        }
        checkSaid(name + QStringLiteral("/açılış"));
        return w;
    }

    void checkSaid(const QString& where)
    {
        // The healthy walk: what a press says there (a check of what was typed, a list that is
        // empty) is no failure of the disk or of a file.
        if (healthyWalk) {
            for (const ScriptedPrompter::Record& r : prompts->records())
                healthySaid.insert(where + u'\n' + r.text);
            return;
        }
        bool failed = false;
        bool succeeded = false;
        for (const ScriptedPrompter::Record& r : prompts->records()) {
            if (r.kind != QLatin1String("error") && r.kind != QLatin1String("warning") && r.kind != QLatin1String("info"))
                continue;
            if (healthySaid.contains(where + u'\n' + r.text))
                continue;
            // Paths are the user's names, not words of the message.
            QString words = r.text;
            words.replace(QRegularExpression(QRegularExpression::escape(QDir::toNativeSeparators(disk.path())) + QStringLiteral("\\S*")),
                          QStringLiteral("<dosya>"));
            if (r.kind == QLatin1String("info") && words.contains(kSuccessWords))
                succeeded = true;
            if (!words.contains(kFailureWords))
                continue;
            // A warning tells of a side step not done beside the work done (a setting not kept);
            // an error tells that the work itself was not done.
            failed = failed || r.kind == QLatin1String("error");
            ++failures;
            const std::string said = where.toStdString() + " said: " + r.text.toStdString();
            EXPECT_TRUE(r.text.contains(QDir::toNativeSeparators(disk.path()))) << "no file named; " << said;
            bool cause = false;
            for (const QString& c : kTurkishCauses)
                cause = cause || words.contains(c, Qt::CaseInsensitive);
            EXPECT_TRUE(cause) << "no Turkish cause; " << said;
            const QString first = words.section(QRegularExpression(QStringLiteral("[\\n\\r]")), 0, 0, QString::SectionSkipEmpty);
            EXPECT_FALSE(first.contains(kEnglish)) << "English first; " << said;
            const RootState& state = GetParam();
            if (!state.damaged.isEmpty())
                for (const QString& f : shell::backup::companyFiles(QStringLiteral("A")))
                    if (QFileInfo(f).fileName() != state.damaged && r.text.contains(QDir::toNativeSeparators(f) + u'.'))
                        ADD_FAILURE() << "a healthy file blamed; " << said;
            seen << r.text.section(u'\n', 0, 0);
        }
        EXPECT_FALSE(failed && succeeded) << where.toStdString() << " said a success beside a failure: "
                                          << prompts->texts().join(u'\n').toStdString();
    }

    velmora::test::SmallDisk disk{"8m"};
    GoingOnPrompter* prompts = nullptr;
    QString home;
    QString chosen;
    QString oneArchive;
    QString allArchive;
    QTimer closer;
    int pressed = 0;
    int failures = 0;
    QStringList seen;
    bool healthyWalk = false;
    QSet<QString> healthySaid; // "where\ntext" of the healthy walk


    // The walk: the main window's task items (backups, maintenance, the bulk deletes, every
    // window they open), the backup panel of the company list and, with `everyWindow`, every
    // button of every other window.
    void walk(bool everyWindow)
    {
        auto* main = shell::WindowRegistry::get<TfrmMain>(QStringLiteral("frmMain"));
        ASSERT_TRUE(main);
        for (const QPointer<shell::XpBar> bar : main->findChildren<shell::XpBar*>())
            for (const QPointer<QPushButton> item : bar->items())
                if (bar && item && item->isEnabled())
                    press(QStringLiteral("frmMain"), item);
        if (QWidget* list = shell::WindowRegistry::find(QStringLiteral("girisRF")))
            if (auto* panel = list->findChild<shell::BackupPanel*>())
                for (const QPointer<QAbstractButton> b : panel->findChildren<QAbstractButton*>())
                    if (b && b->isEnabled())
                        press(QStringLiteral("girisRF"), b);
        if (!everyWindow)
            return;
        logInAgain();
        for (const QString& name : shell::WindowRegistry::registered()) {
            // The SGK window's buttons go to the SGK's web pages.
            if (shell::WindowRegistry::isProgramWindow(name) || name == QLatin1String("ebeyannameF"))
                continue;
            QWidget* w = made(name);
            if (!w)
                continue;
            for (const QPointer<QAbstractButton> b : w->findChildren<QAbstractButton*>()) {
                if (!b || !b->isEnabled() || b->text().isEmpty() || !shell::WindowRegistry::existing(name))
                    continue;
                w->show();
                pickFirstRows(w);
                press(name, b);
            }
        }
    }

private:
    std::unique_ptr<Prompter> m_previous;
};

TEST_P(DataRootFailures, EveryFailureNamesItsFileAndItsCauseInTurkish)
{
    const RootState& state = GetParam();
    // The full disk is walked through every window's buttons too; a damaged file through the
    // operations on whole files (the task items, the backup panel), which read every file.
    healthyWalk = true;
    walk(state.full);
    healthyWalk = false;
    pressed = 0;
    if (HasFatalFailure())
        return;
    logInAgain();

    if (state.full) {
        disk.fill();
    } else {
        const QString path = Paths::data(QStringLiteral("Data/") + state.damaged);
        ASSERT_TRUE(QFileInfo::exists(path)) << path.toStdString();
        damage(path);
    }
    walk(state.full);
    std::cout << state.name << ": " << pressed << " presses, " << failures << " failures told:\n  "
              << seen.join(QStringLiteral("\n  ")).toStdString() << std::endl;
    if (state.full) {
        EXPECT_GT(pressed, 100);
        EXPECT_GT(failures, 0) << "nothing failed: the walk did not reach the disk";
    } else {
        EXPECT_GT(failures, 0) << "nothing failed: the walk did not reach the damaged file";
    }
}

INSTANTIATE_TEST_SUITE_P(
    FullOrDamaged, DataRootFailures,
    ::testing::Values(RootState{"FullDisk", true, {}}, RootState{"DamagedCompanyFile", false, QStringLiteral("A.db")},
                      RootState{"DamagedLeaveFile", false, QStringLiteral("PTakipA.db")},
                      RootState{"DamagedTimeClockFile", false, QStringLiteral("GTakipA2024.db")},
                      RootState{"DamagedEarlierTimeClockFile", false, QStringLiteral("GTakipA2023.db")}),
    [](const ::testing::TestParamInfo<RootState>& i) { return std::string(i.param.name); });

} // namespace
} // namespace velmora::test
