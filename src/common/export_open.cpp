#include "common/export_open.h"

#include "common/failure_text.h"

#include "common/desktop.h"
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

QString openWorkbook(const XlsxWriter& book, const QString& title, QWidget* parent, bool sayDone)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QWidget* window = parent ? parent->window() : nullptr;
    if (window)
        window->setEnabled(false);
    // Only into a temporary folder that is there and writable: an empty or unusable one would
    // put the workbook under a relative name in whatever folder is current.
    const QString tempFolder = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    const QFileInfo folder(tempFolder);
    const QString path = QDir(tempFolder).filePath(
        QStringLiteral("%1 %2.xlsx").arg(title, QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss-zzz"))));
    QString error;
    bool written = false;
    if (tempFolder.isEmpty() || !folder.isAbsolute() || !folder.isDir() || !folder.isWritable())
        error = failureMessage(QStringLiteral("Excel dosyası yazılamadı"), tempFolder,
                               folder.isDir() ? FailureCause::ReadOnly : FailureCause::Missing,
                               QStringLiteral("unusable temporary folder"));
    else
        written = book.save(path, &error);
    if (window)
        window->setEnabled(true);
    QApplication::restoreOverrideCursor();
    if (!written) {
        prompter().error(QString::fromUtf8(kMsgExcelFailed).arg(error));
        return {};
    }
    // The book is written even when nothing opens it: the user is then told where it is.
    if (openOrSayWhere(path) && sayDone)
        prompter().info(QString::fromUtf8(kMsgReportDone));
    return path;
}

} // namespace velmora
