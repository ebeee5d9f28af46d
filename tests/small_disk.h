#pragma once
// A real small file system for tests of full and read-only disks: a tmpfs mounted on a fresh
// temporary folder for the test's lifetime. Mounting needs the right to mount (the super-user
// in most containers); without it the test is skipped with the reason.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <string>

#include <sys/mount.h>

namespace velmora::test {

class SmallDisk {
public:
    enum class Access { Writable, ReadOnly };
    // `size` as tmpfs takes it, e.g. "8m".
    explicit SmallDisk(const char* size, Access access = Access::Writable)
    {
        if (!m_dir.isValid()) {
            m_reason = "no temporary folder";
            return;
        }
        m_path = m_dir.path();
        const QByteArray where = QFile::encodeName(m_path);
        const std::string data = std::string("size=") + size + ",mode=0700";
        const unsigned long flags = access == Access::ReadOnly ? MS_RDONLY : 0;
        if (::mount("tmpfs", where.constData(), "tmpfs", flags, data.c_str()) != 0) {
            m_reason = std::string("a small file system cannot be mounted here: ") + std::strerror(errno);
            m_path.clear();
        }
    }
    ~SmallDisk()
    {
        if (!m_path.isEmpty())
            ::umount2(QFile::encodeName(m_path).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return !m_path.isEmpty(); }
    const std::string& whyNot() const { return m_reason; }
    QString path() const { return m_path; }
    QString filePath(const QString& name) const { return QDir(m_path).filePath(name); }

    // Fills the disk to the last byte with a file of its own.
    void fill() const
    {
        QFile f(filePath(QStringLiteral("dolgu")));
        if (!f.open(QIODevice::WriteOnly))
            return;
        const QByteArray block(64 * 1024, 'x');
        while (f.write(block) == block.size() && f.flush()) {
        }
        const QByteArray byte(1, 'x');
        while (f.write(byte) == 1 && f.flush()) {
        }
    }

private:
    QTemporaryDir m_dir;
    QString m_path;
    std::string m_reason;
};

} // namespace velmora::test
