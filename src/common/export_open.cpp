#include "common/export_open.h"

#include "common/desktop.h"
#include "common/prompter.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QStandardPaths>
#include <QWidget>

namespace velmora {

QString openWorkbook(const XlsxWriter& book, const QString& title, QWidget* parent, bool sayDone)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QWidget* window = parent ? parent->window() : nullptr;
    if (window)
        window->setEnabled(false);
    const QString path = QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation))
                             .filePath(QStringLiteral("%1 %2.xlsx")
                                           .arg(title, QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss-zzz"))));
    QString error;
    bool ok = book.save(path, &error);
    if (ok && !openWithDesktop(QUrl::fromLocalFile(path))) {
        ok = false;
        error = QStringLiteral("%1 açılamadı").arg(QDir::toNativeSeparators(path));
    }
    if (window)
        window->setEnabled(true);
    QApplication::restoreOverrideCursor();
    if (!ok) {
        prompter().error(QString::fromUtf8(kMsgExcelFailed).arg(error));
        return {};
    }
    if (sayDone)
        prompter().info(QString::fromUtf8(kMsgReportDone));
    return path;
}

} // namespace velmora
