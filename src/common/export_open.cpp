#include "common/export_open.h"

#include "common/failure_text.h"

#include "common/desktop.h"
#include "common/ini_file.h"
#include "common/paths.h"
#include "common/prompter.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QWidget>

namespace velmora {

bool openOrSayWhere(const QString& path)
{
    if (openWithDesktop(QUrl::fromLocalFile(path)))
        return true;
    prompter().warning(QString::fromUtf8(kMsgNoProgramOpens).arg(QDir::toNativeSeparators(path)));
    return false;
}

bool openAddressOrSay(const QUrl& address)
{
    if (openWithDesktop(address))
        return true;
    prompter().warning(QString::fromUtf8(kMsgNoBrowserOpens).arg(address.toString()));
    return false;
}

namespace {
// The remembered folder of the saved reports (workbooks and documents), in the data root.
QString exportSettingsPath() { return Paths::data(QStringLiteral("ExcelAktar.ini")); }
const QString kSection = QStringLiteral("Excel");
const QString kLastFolder = QStringLiteral("SonKlasor");

// The title as a file name: characters no file system takes become '-'.
QString fileNameOf(const QString& title)
{
    QString name = title.trimmed();
    for (QChar& c : name)
        if (QStringLiteral("/\\:*?\"<>|").contains(c) || c.unicode() < 32)
            c = u'-';
    return name.isEmpty() ? QStringLiteral("Rapor") : name;
}
} // namespace

QString lastExportFolder()
{
    const QString last = IniFile(exportSettingsPath()).readString(kSection, kLastFolder);
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    // The documents folder (made when missing) by the rule of every save dialog.
    return QFileInfo(saveDialogStart(QStringLiteral("x"))).absolutePath();
}

void rememberExportFolder(const QString& written, const QString& what)
{
    IniFile settings(exportSettingsPath());
    settings.writeString(kSection, kLastFolder, QFileInfo(written).absolutePath());
    // A folder not remembered costs the user one step next time; the user is told so.
    if (QString why; !settings.save(&why))
        prompter().warning(what + QStringLiteral(" yazıldı, ama klasörü bir sonraki aktarım için saklanamadı.\n\r") + why);
}

QString contentPeriodOf(const std::vector<Row>& rows, const QString& monthColumn)
{
    QList<WorkingPeriod> months;
    for (const Row& r : rows)
        if (const std::optional<WorkingPeriod> m = WorkingPeriod::fromText(r.text(monthColumn).trimmed()))
            months << *m;
    return contentPeriodText(months);
}

QString openWorkbook(const XlsxWriter& book, const QString& title, QWidget* parent, bool sayDone, const QString& period)
{
    const QString proposed =
        QDir(lastExportFolder()).filePath(proposedFileName(fileNameOf(title), QStringLiteral(".xlsx"), period));
    const std::optional<QString> chosen = prompter().saveFileName(proposed, kExcelFilter, title);
    if (!chosen || chosen->trimmed().isEmpty())
        return {};
    QString path = *chosen;
    if (!path.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive))
        path += QStringLiteral(".xlsx");

    QApplication::setOverrideCursor(Qt::WaitCursor);
    QWidget* window = parent ? parent->window() : nullptr;
    if (window)
        window->setEnabled(false);
    // Only into a folder that is there and writable, by its whole path: a relative name would
    // put the workbook in whatever folder is current.
    const QFileInfo target(path);
    const QFileInfo folder(target.absolutePath());
    QString error;
    bool written = false;
    if (!target.isAbsolute() || !folder.isDir() || !folder.isWritable())
        error = chosenFileFailureMessage(QStringLiteral("Excel dosyası yazılamadı"), path,
                               folder.isDir() ? FailureCause::ReadOnly : FailureCause::Missing,
                               QStringLiteral("unusable folder"));
    else
        written = book.save(path, &error);
    if (window)
        window->setEnabled(true);
    QApplication::restoreOverrideCursor();
    if (!written) {
        // The workbook could not be written (Excel was never asked): the one failure form.
        prompter().error(error);
        return {};
    }
    rememberExportFolder(path, QStringLiteral("Excel dosyası"));
    // The book is written even when nothing opens it: the user is then told where it is.
    if (openOrSayWhere(path) && sayDone)
        prompter().info(QString::fromUtf8(kMsgReportDone));
    return path;
}

} // namespace velmora
