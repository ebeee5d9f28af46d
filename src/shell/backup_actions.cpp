#include "shell/backup_actions.h"

#include "common/connections.h"
#include "common/prompter.h"
#include "shell/TgirisRF.h"
#include "shell/company_list.h"
#include "shell/login.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QProgressDialog>
#include <memory>

namespace velmora::shell::backup {

namespace {
FileChooser g_chooser;
QDate g_today;

QString folderWithSeparator(const QString& path)
{
    QString f = QFileInfo(path).absolutePath();
    if (!f.endsWith(u'/'))
        f += u'/';
    return f;
}

// A progress window over long work; nothing when no window can be shown.
class ProgressWindow {
public:
    explicit ProgressWindow(QWidget* parent, const QString& text) : m_parent(parent), m_text(text) { open(); }
    Progress callback()
    {
        return [this](int done, int total) {
            if (!m_dialog)
                return;
            m_dialog->setMaximum(total);
            m_dialog->setValue(done);
        };
    }
    // The work ended: the box goes before any message, so no message opens under it.
    void close() { m_dialog.reset(); }
    // A question of the work itself (the archive's password): the box goes before it, so it can
    // neither stand over the question nor show itself while the question waits, and comes back
    // when the work goes on.
    template <class Question> auto aside(Question&& question)
    {
        close();
        auto answer = question();
        open();
        return answer;
    }

private:
    void open()
    {
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            return;
        m_dialog = std::make_unique<QProgressDialog>(m_text, QString(), 0, 1, m_parent);
        m_dialog->setObjectName(QStringLiteral("YedekIlerleme"));
        m_dialog->setWindowTitle(kDialogTitle);
        m_dialog->setWindowModality(Qt::ApplicationModal);
        m_dialog->setMinimumDuration(400);
        m_dialog->setValue(0);
    }

    QWidget* m_parent;
    QString m_text;
    std::unique_ptr<QProgressDialog> m_dialog;
};

// The question about the company files the chosen backup lacks, asked with the progress box away.
StayingAsker stayingAsker(ProgressWindow& progress)
{
    return [&progress](const QStringList& staying) {
        return progress.aside([&] { return prompter().yesNo(stayingQuestion(staying), Icon::Warning) == Answer::Yes; });
    };
}

// Back at the login panel after company files were replaced, the list rebuilt, the picker shown.
void afterRestore()
{
    Login::logOut();
    TgirisRF::openPicker(CompanyPickerMode::Login);
}
} // namespace

void setFileChooser(FileChooser chooser) { g_chooser = std::move(chooser); }

QString chooseFile(const FileChoice& c, QWidget* parent)
{
    if (g_chooser)
        return g_chooser(c);
    switch (c.kind) {
    case FileChoice::Save: {
        QFileDialog d(parent, kDialogTitle, saveDialogStart(c.folder + c.proposedName), c.filter);
        d.setAcceptMode(QFileDialog::AcceptSave);
        d.setDefaultSuffix(c.suffix);
        return d.exec() == QDialog::Accepted ? d.selectedFiles().value(0) : QString();
    }
    case FileChoice::Open:
        return QFileDialog::getOpenFileName(parent, kDialogTitle, c.folder, c.filter);
    case FileChoice::Folder:
        return QFileDialog::getExistingDirectory(parent, kDialogTitle, c.folder);
    }
    return {};
}

QDate today() { return g_today.isValid() ? g_today : QDate::currentDate(); }
void setTodayForTests(const QDate& day) { g_today = day; }

QString startFolder(const QString& remembered)
{
    return remembered.size() < 2 ? backupFolder() : remembered;
}

bool Actions::backupCompany(const QString& code, QWidget* parent)
{
    if (code.isEmpty() || companyFiles(code).isEmpty())
        return false;
    const Settings s = readSettings();
    const QString target = chooseFile({FileChoice::Save, startFolder(s.lastOne), oneCompanyName(code, today()),
                                       kFilterYdk, QStringLiteral("ydk")},
                                      parent);
    if (target.isEmpty())
        return false;
    // No password is built in: the first one-company backup asks for one, typed twice.
    QString password = storedPassword();
    if (password.isEmpty()) {
        const std::optional<QString> first = prompter().askText(kMsgPasswordNew, true);
        if (!first || first->isEmpty())
            return false;
        const std::optional<QString> again = prompter().askText(kMsgPasswordAgain, true);
        if (!again)
            return false;
        if (*again != *first) {
            prompter().warning(kMsgPasswordsDiffer);
            return false;
        }
        if (QString why; !storePassword(*first, &why)) {
            prompter().error(backupFailedText({false, why, {target}, {}, {}}));
            return false;
        }
        password = *first;
    }
    ProgressWindow progress(parent, QStringLiteral("Yedek alınıyor..."));
    const Outcome out = writeDatabases(target, companyFiles(code), password, progress.callback());
    progress.close();
    if (!out.ok) {
        prompter().error(backupFailedText(out));
        return false;
    }
    prompter().info(u'"' + code + u'"' + kMsgOneDoneTail);
    // The backup is written; only the folder the next one proposes is not kept.
    if (QString why; !saveLastFolder(QStringLiteral("SonTekYedek"), folderWithSeparator(target), &why))
        prompter().warning(kMsgFolderNotKept + why);
    return true;
}

bool Actions::backupAll(QWidget* parent)
{
    const Settings s = readSettings();
    const QString target = chooseFile(
        {FileChoice::Save, startFolder(s.lastAll), allCompaniesName(today()), kFilterZip, QStringLiteral("zip")}, parent);
    if (target.isEmpty())
        return false;
    ProgressWindow progress(parent, QStringLiteral("Yedek alınıyor..."));
    const Outcome out = writeAllCompanies(target, progress.callback());
    progress.close();
    if (!out.ok) {
        prompter().error(backupFailedText(out));
        return false;
    }
    // Every company is in it, as in the automatic one: the last backup date is today's, and the
    // automatic one is next due from today.
    const bool dateKept = savePeriodicDate(today());
    prompter().info(kMsgAllDone);
    // The backup is written; only the folder the next one proposes is not kept.
    if (QString why; !saveLastFolder(QStringLiteral("SonTumYedek"), folderWithSeparator(target), &why))
        prompter().warning(kMsgFolderNotKept + why);
    if (!dateKept)
        prompter().warning(kMsgPeriodicDateNotKept);
    return true;
}

bool Actions::finishRestore(const RestoreOutcome& r)
{
    if (r.status == RestoreStatus::Cancelled && !r.connectionsClosed)
        return false;
    if (r.connectionsClosed)
        afterRestore();
    if (r.status == RestoreStatus::Restored) {
        prompter().info(kMsgRestoreDone);
        return true;
    }
    prompter().error(kMsgRestoreFailed + r.error);
    return false;
}

bool Actions::restoreCompany(QWidget* parent)
{
    // The backup is chosen first, so that the question names the company it puts back.
    const Settings s = readSettings();
    const QString file = chooseFile({FileChoice::Open, startFolder(s.lastOne), {}, kFilterYdk, QStringLiteral("ydk")}, parent);
    if (file.isEmpty())
        return false;
    const QString code = archiveCompany(file);
    const std::optional<CompanyInfo> registered = code.isEmpty() ? std::nullopt : findRegisteredCompany(code);
    if (prompter().yesNo(restoreQuestion(code, registered ? registered->name : QString()), Icon::Warning) != Answer::Yes)
        return false;
    // The restore leaves the company open now: typed work not saved is asked about first.
    if (!Login::mayLeaveCompany())
        return false;
    ProgressWindow progress(parent, QStringLiteral("Yedekten yükleniyor..."));
    const RestoreOutcome r = backup::restoreCompany(
        file, storedPassword(), [&progress] { return progress.aside([] { return prompter().askText(kMsgPasswordAsk, true); }); },
        stayingAsker(progress));
    progress.close();
    return finishRestore(r);
}

// The archive chosen is read before the question: a missing or unreadable one is told, and
// nothing is asked about deleting the data it could never replace.
bool Actions::mayRestoreFrom(const QString& file, bool withGen)
{
    if (const QString why = archiveRefusal(file, withGen); !why.isEmpty()) {
        prompter().error(kMsgRestoreFailed + why);
        return false;
    }
    return prompter().yesNo(kMsgRestoreQuestion, Icon::Warning) == Answer::Yes;
}

bool Actions::restoreAll(QWidget* parent)
{
    const Settings s = readSettings();
    const QString start = s.lastAll.size() >= 2 ? s.lastAll : startFolder(s.autoFolder);
    const QString file = chooseFile({FileChoice::Open, start, {}, kFilterZip, QStringLiteral("zip")}, parent);
    if (file.isEmpty() || !mayRestoreFrom(file, true) || !Login::mayLeaveCompany())
        return false;
    ProgressWindow progress(parent, QStringLiteral("Yedekten yükleniyor..."));
    const RestoreOutcome r = backup::restoreAll(file, true, stayingAsker(progress));
    progress.close();
    return finishRestore(r);
}

bool Actions::restoreDaily(QWidget* parent)
{
    const QString file = chooseFile({FileChoice::Open, backupFolder(), {}, kFilterZip, QStringLiteral("zip")}, parent);
    if (file.isEmpty() || !mayRestoreFrom(file, false) || !Login::mayLeaveCompany())
        return false;
    ProgressWindow progress(parent, QStringLiteral("Yedekten yükleniyor..."));
    const RestoreOutcome r = backup::restoreAll(file, false, stayingAsker(progress));
    progress.close();
    return finishRestore(r);
}

void Actions::atClose(const Settings& s)
{
    if (periodicDue(s, today())) {
        const Outcome out = periodicBackup(s, today());
        // An archive written whose date could not be kept is no failed backup: said as it is.
        if (!out.ok && !out.written.isEmpty())
            prompter().warning(backupDateNotKeptText(out));
        else if (!out.ok)
            prompter().error(out.error == kMsgAutoFolderMissing ? out.error : backupFailedText(out));
    }
    if (s.daily) {
        const Outcome out = dailyBackup(today());
        if (!out.ok && !out.written.isEmpty())
            prompter().warning(backupDateNotKeptText(out));
        else if (!out.ok)
            prompter().error(backupFailedText(out));
    }
}

} // namespace velmora::shell::backup
