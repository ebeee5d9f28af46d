/*
 * Reads a settings file into a list of lines, looks up and changes values in that list by section
 * and key, and saves by merging the changes into what the file holds at that moment. A line keeps
 * its raw text beside the parsed name and value, so comments and lines it does not understand
 * survive a save. m_lines is the working copy and m_read the state last read or saved; their
 * difference is what a save has to write. A lock file, counted per path within the process, spans
 * the reading, comparing and writing.
 */
#include "common/ini_file.h"

#include "common/cp1254.h"
#include "common/file_io.h"
#include "common/list_file.h"
#include "common/record_edit.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>
#include <QMutex>
#include <algorithm>

namespace velmora {

namespace {

bool sameName(const QString& a, const QString& b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

QString unquoted(const QString& value)
{
    // A lone quote mark stays as it is, and one pair at most is taken off: ""x"" gives "x".
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == u'"' || first == u'\'') && value.back() == first)
            return value.mid(1, value.size() - 2);
    }
    return value;
}

} // namespace

IniFile::IniFile(const QString& path)
    : m_path(path)
{
    const auto bytes = readWholeFile(path);
    // A file with nothing in it holds no setting: it reads as a missing one.
    m_existed = bytes.has_value() && !bytes->trimmed().isEmpty();
    if (!bytes)
        return;
    static const QByteArray utf8Bom("\xEF\xBB\xBF");
    // The mark decides how the bytes are read; toBytes writes code page 1254 in either case.
    if (bytes->startsWith(utf8Bom))
        parse(QString::fromUtf8(bytes->mid(utf8Bom.size())));
    else
        parse(fromCp1254(*bytes));
    // The baseline for save, taken before a setter can touch m_lines.
    m_read = m_lines;
    const bool anySection = std::any_of(m_lines.cbegin(), m_lines.cend(), [](const Line& l) { return l.kind == Line::Section; });
    // Text with a zero byte or without a single section header counts as unreadable; a blank file
    // does not, it merely counts as missing.
    m_unreadable = !bytes->trimmed().isEmpty() && (bytes->contains('\0') || !anySection);
}

QStringList unreadableSettingsFiles(const QString& folder)
{
    QStringList out;
    const QDir dir(folder);
    for (const QString& name : dir.entryList({QStringLiteral("*.ini"), QStringLiteral("*.dan"), QStringLiteral("*.apr"),
                                              QStringLiteral("*.pua")},
                                             QDir::Files | QDir::NoSymLinks, QDir::Name))
        if (IniFile(dir.filePath(name)).unreadable())
            out << dir.filePath(name);
    return out;
}

QString unreadableSettingsText(const QStringList& files)
{
    QStringList shown;
    bool backups = false;
    for (const QString& f : files) {
        shown << QDir::toNativeSeparators(f);
        backups = backups || QFileInfo(f).fileName().compare(QLatin1String("Yedekler.dan"), Qt::CaseInsensitive) == 0;
    }
    QString text = QStringLiteral("Şu ayar dosyaları okunamadı; içlerinde programın okuyabileceği bir ayar yok (dosya bozuk "
                                  "ya da başka bir dosya):\n\r%1\n\rBu dosyaların ayarları yerine varsayılan ayarlar "
                                  "kullanılıyor.")
                       .arg(shown.join(QStringLiteral("\n\r")));
    if (backups)
        text += QStringLiteral(" Tek firma yedeklerinin şifresi de okunamadı: bir sonraki tek firma yedeği yeni bir şifre "
                               "isteyecek; eski yedekler eski şifreleriyle açılır.");
    return text + QStringLiteral(" Ayarları yeniden kaydedin ya da dosyaları bir yedekten geri koyun.");
}

void IniFile::parse(const QString& text)
{
    for (const QString& raw : splitLines(text)) {
        Line line;
        // The raw text is kept for every line, since toBytes writes the file back from it.
        line.raw = raw;
        const QString trimmed = raw.trimmed();
        if (trimmed.startsWith(u'[')) {
            const qsizetype close = trimmed.indexOf(u']');
            line.kind = Line::Section;
            // A header without its closing bracket takes the rest of the line as its name, and
            // text after the bracket is ignored.
            line.name = (close < 0 ? trimmed.mid(1) : trimmed.mid(1, close - 1)).trimmed();
        } else if (!trimmed.startsWith(u';')) {
            const qsizetype eq = trimmed.indexOf(u'=');
            // A line starting with '=' has no name and is kept as plain text. The first '='
            // splits, so a=b=c has the value b=c.
            if (eq > 0) {
                line.kind = Line::Entry;
                line.name = trimmed.left(eq).trimmed();
                // Trimming comes before unquoting, so blanks inside quotes stay part of the value.
                line.value = unquoted(trimmed.mid(eq + 1).trimmed());
            }
        }
        m_lines.append(line);
    }
}

// Gives the first header of that name, or -1. Lookups and writes work in that section alone, even
// when the file repeats the name further down.
qsizetype IniFile::sectionLine(const QString& section) const
{
    const QString name = section.trimmed();
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i].kind == Line::Section && sameName(m_lines[i].name, name))
            return i;
    }
    return -1;
}

// One past the section's last line: the index of the next header, or the size of the list for the
// last section. Comments ahead of the next header belong to this section.
qsizetype IniFile::sectionEnd(qsizetype header) const
{
    qsizetype i = header + 1;
    while (i < m_lines.size() && m_lines[i].kind != Line::Section)
        ++i;
    return i;
}

qsizetype IniFile::entryLine(const QString& section, const QString& key) const
{
    const qsizetype header = sectionLine(section);
    if (header < 0)
        return -1;
    const QString name = key.trimmed();
    const qsizetype end = sectionEnd(header);
    for (qsizetype i = header + 1; i < end; ++i) {
        if (m_lines[i].kind == Line::Entry && sameName(m_lines[i].name, name))
            return i;
    }
    return -1;
}

bool IniFile::sectionExists(const QString& section) const
{
    return sectionLine(section) >= 0;
}

bool IniFile::valueExists(const QString& section, const QString& key) const
{
    return entryLine(section, key) >= 0;
}

QStringList IniFile::sectionNames() const
{
    QStringList names;
    for (const Line& line : m_lines) {
        if (line.kind != Line::Section)
            continue;
        const bool seen = std::any_of(names.cbegin(), names.cend(),
                                      [&](const QString& n) { return sameName(n, line.name); });
        if (!seen)
            names.append(line.name);
    }
    return names;
}

QStringList IniFile::keys(const QString& section) const
{
    QStringList names;
    const qsizetype header = sectionLine(section);
    if (header < 0)
        return names;
    const qsizetype end = sectionEnd(header);
    for (qsizetype i = header + 1; i < end; ++i) {
        const Line& line = m_lines[i];
        if (line.kind != Line::Entry)
            continue;
        const bool seen = std::any_of(names.cbegin(), names.cend(),
                                      [&](const QString& n) { return sameName(n, line.name); });
        if (!seen)
            names.append(line.name);
    }
    return names;
}

QString IniFile::readString(const QString& section, const QString& key, const QString& defaultValue) const
{
    const qsizetype i = entryLine(section, key);
    return i < 0 ? defaultValue : m_lines[i].value;
}

// The match is exact and in capitals: "true" or "1" gives the default, as a missing key does.
bool IniFile::readBool(const QString& section, const QString& key, bool defaultValue) const
{
    const QString value = readString(section, key);
    if (value == QLatin1String("TRUE"))
        return true;
    if (value == QLatin1String("FALSE"))
        return false;
    return defaultValue;
}

int IniFile::readInteger(const QString& section, const QString& key, int defaultValue) const
{
    bool ok = false;
    // A missing key reads as an empty string, which toInt refuses, so it ends in the default like
    // any text that is no number.
    const int value = readString(section, key).toInt(&ok, 10);
    return ok ? value : defaultValue;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    QString stored = value;
    // The pair is replaced first, so that a Windows line end becomes one space and not two. A line
    // break left in the value would split the entry in two when the file is read again.
    stored.replace(QLatin1String("\r\n"), QLatin1String(" "));
    stored.replace(u'\r', u' ');
    stored.replace(u'\n', u' ');
    QString written = stored;
    // Quotes are added when reading back would change the value: one with blanks at its ends would
    // be trimmed, and "x" would lose its own quotes, so it is written as ""x"".
    if (written != written.trimmed() || unquoted(written) != written)
        written = u'"' + written + u'"';

    m_modified = true;
    const qsizetype existing = entryLine(section, key);
    if (existing >= 0) {
        Line& line = m_lines[existing];
        line.value = stored;
        // The name keeps the spelling it has in the file, not that of the caller's key.
        line.raw = line.name + u'=' + written;
        return;
    }

    Line entry;
    entry.kind = Line::Entry;
    entry.name = key.trimmed();
    entry.value = stored;
    entry.raw = entry.name + u'=' + written;

    qsizetype header = sectionLine(section);
    if (header < 0) {
        // A new section goes at the end, after one blank line when the file has text.
        if (!m_lines.isEmpty() && !m_lines.back().raw.trimmed().isEmpty())
            m_lines.append(Line{});
        Line head;
        head.kind = Line::Section;
        head.name = section.trimmed();
        head.raw = u'[' + head.name + u']';
        m_lines.append(head);
        m_lines.append(entry);
        return;
    }
    // A new key goes after the section's last key, before the blank lines and comments
    // that separate it from the next section.
    qsizetype at = header + 1;
    const qsizetype end = sectionEnd(header);
    // In a section without entries the new key goes right below the header.
    for (qsizetype i = header + 1; i < end; ++i) {
        if (m_lines[i].kind == Line::Entry)
            at = i + 1;
    }
    m_lines.insert(at, entry);
}

void IniFile::writeBool(const QString& section, const QString& key, bool value)
{
    writeString(section, key, value ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
}

void IniFile::writeInteger(const QString& section, const QString& key, int value)
{
    writeString(section, key, QString::number(value));
}

void IniFile::deleteKey(const QString& section, const QString& key)
{
    const qsizetype header = sectionLine(section);
    if (header < 0)
        return;
    const QString name = key.trimmed();
    qsizetype end = sectionEnd(header);
    // Walks backwards so that a removal does not shift lines still to be visited. Every repeat of
    // the key goes, otherwise entryLine would find the next one and the key would seem to come
    // back.
    for (qsizetype i = end - 1; i > header; --i) {
        if (m_lines[i].kind == Line::Entry && sameName(m_lines[i].name, name)) {
            m_lines.removeAt(i);
            m_modified = true;
        }
    }
}

void IniFile::eraseSection(const QString& section)
{
    // The header is looked up again after each removal, since indexes have moved and the name may
    // occur more than once. Each turn removes at least the header, so the loop ends.
    for (qsizetype header = sectionLine(section); header >= 0; header = sectionLine(section)) {
        m_lines.remove(header, sectionEnd(header) - header);
        m_modified = true;
    }
}

// Tells a missing key (no value) from an empty one, which readString with its default cannot. In
// save a missing value stands for a deletion.
std::optional<QString> IniFile::valueOf(const QString& section, const QString& key) const
{
    const qsizetype i = entryLine(section, key);
    if (i < 0)
        return std::nullopt;
    return m_lines[i].value;
}

QByteArray IniFile::toBytes() const
{
    QString text;
    for (const Line& line : m_lines) {
        text += line.raw;
        text += QStringLiteral("\r\n");
    }
    return toCp1254(text);
}

namespace {

// Names of either list, each once, found case-insensitively, in the order met.
QStringList iniNamesOfBoth(const QStringList& a, const QStringList& b)
{
    QStringList out = a;
    for (const QString& n : b)
        if (!std::any_of(out.cbegin(), out.cend(), [&](const QString& o) { return sameName(o, n); }))
            out << n;
    return out;
}

} // namespace

// Merges three states key by key: m_read, m_lines and the file as it is now. With 5 read and 7 set
// here, a file still holding 5, or already 7, is fine; one holding 6 is a clash. A single clash or
// refused text stops the save before anything is written.
bool IniFile::save(QString* error)
{
    m_changedMeanwhile.clear();
    const IniFileLock lock(m_path);
    if (!lock.held()) {
        if (error)
            *error = lock.failureText();
        return false;
    }
    // An IniFile over the baseline lines, so that old values are found by the same rules as the
    // present ones.
    IniFile before;
    before.m_lines = m_read;
    // Read after the lock is taken, so another program using the same lock cannot write between
    // this read and the write below.
    IniFile now(m_path);

    struct Change {
        QString section, key;
        std::optional<QString> value;
    };
    QList<Change> mine;
    QStringList captions;
    for (const QString& section : iniNamesOfBoth(before.sectionNames(), sectionNames())) {
        for (const QString& key : iniNamesOfBoth(before.keys(section), keys(section))) {
            const std::optional<QString> was = before.valueOf(section, key);
            const std::optional<QString> is = valueOf(section, key);
            if (was == is)
                continue;
            const std::optional<QString> there = now.valueOf(section, key);
            // A key deleted from the file meanwhile has no value here and clashes too, unless this
            // copy deleted it as well.
            if (there != was && there != is) {
                m_changedMeanwhile.append({section, key});
                captions << (m_caption ? m_caption(section, key) : key);
                continue;
            }
            mine.append({section, key, is});
        }
    }
    if (!m_changedMeanwhile.isEmpty()) {
        // Several keys may share one caption; the message names it once.
        captions.removeDuplicates();
        if (error)
            *error = changedMeanwhileMessage(captions);
        return false;
    }
    // A value the file's code page cannot hold is refused by its caption: never a '?' stored.
    QStringList refused;
    for (const Change& c : std::as_const(mine))
        if (c.value)
            if (const QString r = notInCp1254Refusal(m_caption ? m_caption(c.section, c.key) : c.key, *c.value,
                                                     QFileInfo(m_path).fileName());
                !r.isEmpty())
                refused << r;
    if (!refused.isEmpty()) {
        if (error)
            *error = refused.join(QStringLiteral("\n\r"));
        return false;
    }
    // The changes go into the fresh read, not the other way round, so keys that others changed and
    // this copy left alone keep their new values.
    for (const Change& c : std::as_const(mine)) {
        if (c.value)
            now.writeString(c.section, c.key, *c.value);
        else
            now.deleteKey(c.section, c.key);
    }
    // A section this copy erased goes once nothing of it is left.
    for (const QString& section : before.sectionNames())
        if (!sectionExists(section) && now.sectionExists(section) && now.keys(section).isEmpty())
            now.eraseSection(section);
    // Nothing to write into a file that holds nothing: no empty file is made.
    if (!now.isModified() && !now.existed()) {
        m_lines = now.m_lines;
        m_read = m_lines;
        m_modified = false;
        return true;
    }
    // An existing file is written even when the merge changed nothing. The members below change
    // only after the write succeeded, so after a failure the same changes are still there to be
    // saved again.
    if (!writeFileAtomically(m_path, now.toBytes(), error))
        return false;
    // Takes over what others wrote as well, and makes it the baseline of the next save.
    m_lines = now.m_lines;
    m_read = m_lines;
    m_existed = true;
    m_modified = false;
    return true;
}

// The same comparison for settings kept outside an IniFile: the writer's callbacks supply the
// values as loaded, as they are now and as the file holds them, and these are compared as text.
// The loop walks the current keys alone, so a key found just among the loaded ones is not deleted
// from the file.
bool saveChangedSettings(const QString& path, const SettingsWriter& writer, QString* error, QList<IniFile::Key>* meanwhile)
{
    if (meanwhile)
        meanwhile->clear();
    // Held until the function returns, so nothing slips in between the comparison here and
    // file.save, whose own lock on the path is counted as a nested one.
    const IniFileLock lock(path);
    if (!lock.held()) {
        if (error)
            *error = lock.failureText();
        return false;
    }
    IniFile file(path);
    IniFile loaded, current, stored;
    writer.loaded(loaded);
    writer.current(current);
    writer.stored(file, stored);
    QList<IniFile::Key> both;
    QStringList captions;
    QList<std::pair<IniFile::Key, QString>> mine;
    for (const QString& section : current.sectionNames())
        for (const QString& key : current.keys(section)) {
            const std::optional<QString> was = loaded.valueOf(section, key);
            const std::optional<QString> is = current.valueOf(section, key);
            if (was == is) {
                // A key the file lacks is written as the window holds it: the file always
                // holds every setting of its writer, never a part of them.
                if (!file.valueExists(section, key))
                    mine.append({{section, key}, *is});
                continue;
            }
            const std::optional<QString> there = stored.valueOf(section, key);
            if (there != was && there != is) {
                both.append({section, key});
                captions << (writer.caption ? writer.caption(section, key) : key);
            }
            // A clashing key is added too, without effect: the check after the loop returns before
            // mine is used.
            mine.append({{section, key}, *is});
        }
    if (!both.isEmpty()) {
        captions.removeDuplicates();
        if (meanwhile)
            *meanwhile = both;
        if (error)
            *error = changedMeanwhileMessage(captions);
        return false;
    }
    for (const auto& [key, text] : std::as_const(mine))
        file.writeString(key.section, key.key, text);
    if (writer.caption)
        file.setCaptions(writer.caption);
    // The file was read under this lock, so save finds its baseline unchanged on disk and writes
    // just what was set above.
    return file.save(error);
}

namespace {

// How many IniFileLock objects of this process hold each path; the mutex guards the table, which
// all threads share.
struct HeldIniLocks {
    QMutex mutex;
    QHash<QString, int> count;
};

HeldIniLocks& heldIniLocks()
{
    static HeldIniLocks held;
    return held;
}

} // namespace

// A lock file cannot be taken twice, so a path already held in this process is only counted up.
// From saveChangedSettings the count goes 0, 1, then 2 inside save, and back. The absolute path as
// key lets a relative and a full spelling meet.
IniFileLock::IniFileLock(const QString& path, int waitMs)
    : m_key(QFileInfo(path).absoluteFilePath())
{
    HeldIniLocks& held = heldIniLocks();
    {
        // The mutex is let go at the end of this block, before tryLock, which may wait up to
        // waitMs.
        QMutexLocker guard(&held.mutex);
        if (held.count.value(m_key) > 0) {
            ++held.count[m_key];
            m_held = true;
            return;
        }
    }
    // The lock file lies beside the settings file, so the folder must exist before it.
    QDir().mkpath(QFileInfo(m_key).absolutePath());
    m_lock = std::make_unique<QLockFile>(m_key + QStringLiteral(".lock"));
    // A save takes a moment: a lock older than that, or of a program no longer running, is
    // taken over.
    m_lock->setStaleLockTime(30000);
    if (m_lock->tryLock(waitMs)) {
        // taken
    } else if (m_lock->error() == QLockFile::LockFailedError) {
        // Another holder did not let go in time. This is the one way out that leaves m_held unset,
        // and callers must ask held() before they go on.
        m_failure = fileWriteFailureText(path, lockFailureReason(*m_lock, path));
        m_lock.reset();
        return;
    } else {
        m_lock.reset(); // no lock file can be made there: the write tells why it fails too
    }
    // Also reached without a lock file when none could be made; that counts as held, and m_lock is
    // then null.
    m_held = true;
    QMutexLocker guard(&held.mutex);
    ++held.count[m_key];
}

IniFileLock::~IniFileLock()
{
    // A lock that was not obtained added nothing to the count and must take nothing off.
    if (!m_held)
        return;
    HeldIniLocks& held = heldIniLocks();
    QMutexLocker guard(&held.mutex);
    if (--held.count[m_key] <= 0)
        held.count.remove(m_key);
    guard.unlock();
    // Nested objects have no m_lock and just lower the count. The object that took the file
    // releases it whatever the count, so it has to outlive the nested ones.
    if (m_lock)
        m_lock->unlock();
}

} // namespace velmora
