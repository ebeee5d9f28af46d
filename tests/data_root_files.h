#pragma once
// What the data root holds, for tests that check a refused or abandoned action wrote nothing.
#include "common/paths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QStringList>

namespace velmora::test {

// Every file of the data root and a hash of what it holds.
inline QMap<QString, QByteArray> dataRootFiles()
{
    QMap<QString, QByteArray> out;
    for (QDirIterator it(Paths::dataRoot(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
        const QString f = it.next();
        QFile file(f);
        if (file.open(QIODevice::ReadOnly))
            out.insert(f, QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1));
    }
    return out;
}

// The files (relative to the data root) that are new or hold otherwise in `after`.
inline QStringList changedDataRootFiles(const QMap<QString, QByteArray>& before, const QMap<QString, QByteArray>& after)
{
    QStringList out;
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        if (before.value(it.key()) != it.value())
            out << QDir(Paths::dataRoot()).relativeFilePath(it.key());
    return out;
}

} // namespace velmora::test
