#include "common/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#ifndef VELMORA_SOURCE_SHARE
#define VELMORA_SOURCE_SHARE ""
#endif

namespace velmora::Paths {

namespace {
QString withSeparator(QString folder)
{
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}
} // namespace

QString programFolder()
{
    if (const QByteArray env = qgetenv("VELMORA_PROGRAM"); !env.isEmpty())
        return withSeparator(QString::fromLocal8Bit(env));
    if (QCoreApplication::instance()) {
        const QString beside = QCoreApplication::applicationDirPath();
        if (QFileInfo(beside + QStringLiteral("/reports/templates")).isDir())
            return withSeparator(beside);
    }
    return withSeparator(QStringLiteral(VELMORA_SOURCE_SHARE));
}

QString shipped(const QString& relative)
{
    return programFolder() + relative;
}

QString dataRoot()
{
    if (const QByteArray env = qgetenv("VELMORA_HOME"); !env.isEmpty())
        return QDir::cleanPath(QString::fromLocal8Bit(env));
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(base + QStringLiteral("/velmora"));
}

QString data(const QString& relative)
{
    return dataRoot() + u'/' + relative;
}

bool ensureDataFolders()
{
    QDir root;
    for (const char* sub : {"Data", "AnaData", "Yedek", "Muhtasar"})
        if (!root.mkpath(data(QString::fromLatin1(sub))))
            return false;
    return true;
}

} // namespace velmora::Paths

namespace velmora {
QString GetPathPath() { return Paths::programFolder(); }
} // namespace velmora
