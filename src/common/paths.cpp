/*
 * Resolves the two roots by looking at the environment, the binary's folder and the user's data
 * location afresh on each call; nothing is cached. The program root ends in a separator, so
 * relative names are appended directly, while the data root has none and gets one when joined.
 * Preparing the data folders sets the process's file mode mask first, then creates the root,
 * narrows what it already holds and adds the subfolders.
 */
#include "common/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QDebug>
#include <QFile>
#include <QStandardPaths>

#include <sys/stat.h>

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
    // applicationDirPath needs a living application object; before one exists the lookup falls
    // through to the compiled-in folder.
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
    // A variable set to empty counts as unset. cleanPath drops a trailing slash, so "/srv/v/"
    // becomes "/srv/v" and data("Data") gives "/srv/v/Data".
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

namespace {
// Salaries and identity numbers: the data root and everything in it are its owner's only.
// Gives the number of entries whose permissions were narrowed.
int tighten(const QString& folder)
{
    int changed = 0;
    struct stat st {};
    const QByteArray name = QFile::encodeName(folder);
    // lstat does not follow a link, whereas chmod would change the link's target.
    if (::lstat(name.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return 0;
    if ((st.st_mode & 0077) != 0 && ::chmod(name.constData(), st.st_mode & 0700) == 0)
        ++changed;
    const QDir dir(folder);
    for (const QFileInfo& fi : dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (fi.isSymLink())
            continue; // not the program's: left alone
        if (fi.isDir()) {
            changed += tighten(fi.filePath());
            continue;
        }
        const QByteArray f = QFile::encodeName(fi.filePath());
        // Masking with 0700 keeps the owner's bits and adds none: 0644 becomes 0600, 0755 becomes
        // 0700. A failed chmod is not counted and the walk goes on.
        if (::lstat(f.constData(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0077) != 0
            && ::chmod(f.constData(), st.st_mode & 0700) == 0)
            ++changed;
    }
    return changed;
}
} // namespace

bool ensureDataFolders()
{
    // Files and folders the program makes from now on are its owner's only (0600 / 0700).
    ::umask(0077);
    const QString root = dataRoot();
    if (!QDir().mkpath(root))
        return false;
    if (const int changed = tighten(root); changed > 0)
        qInfo().noquote() << QStringLiteral("Veri klasörü yalnız sahibinin okuyabileceği hale getirildi: %1 (%2 dosya/klasör)")
                                 .arg(QDir::toNativeSeparators(root))
                                 .arg(changed);
    QDir rootDir;
    // mkpath also succeeds for a folder that already exists, so repeated starts pass here.
    for (const char* sub : {"Data", "AnaData", "Yedek", "Muhtasar"})
        if (!rootDir.mkpath(data(QString::fromLatin1(sub))))
            return false;
    return true;
}

} // namespace velmora::Paths

namespace velmora {
QString GetPathPath() { return Paths::programFolder(); }
} // namespace velmora
