#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QLockFile;

namespace velmora {

// A settings file in the classic Windows ini format (Firma.ini, Bordro.ini, Puantaj.pua,
// gbayar.apr, ...), as the Windows profile functions read and write it:
// - "[section]" lines and "key=value" lines; blanks around names and values are ignored,
//   and a value in matching double or single quotes is read without them;
// - section and key names are found case-insensitively; the first section of a name and
//   the first key of a name within it count (later duplicates are kept but not read);
// - lines starting with ';', blank lines, lines without '=' and lines before the first
//   section are kept as they are but never read;
// - Windows-1254 text with CRLF line ends (a file starting with a UTF-8 byte-order mark is
//   read as UTF-8, and written back in Windows-1254).
//
// The file is read once by the constructor (a missing file is empty). Writes change the
// copy in memory only; save() writes the whole file at once, atomically, keeping every line
// it did not change byte for byte. Nothing is saved implicitly, so a caller that writes
// several keys writes the file once and learns whether it worked.
//
// Two instances of the program never undo each other's settings: save() writes, under the
// file's lock, only the keys this copy changed since it was read (or last saved), onto the
// file as it is on the disk then; a key another program changed meanwhile and this copy did
// not stays as that program wrote it. A key both changed (to different values) refuses the
// save: nothing is written and changedMeanwhile() names the keys. A window that shows a
// settings file keeps the copy it showed and saves through it, so that only what its user
// changed is written.
class IniFile {
public:
    explicit IniFile(const QString& path);
    // A copy of no file: what a writer writes, to be compared (it is never saved).
    IniFile() = default;

    const QString& path() const { return m_path; }
    // The file was there when it was read (windows act differently on a missing file); a file
    // with nothing in it counts as missing.
    bool existed() const { return m_existed; }
    // Unsaved writes.
    bool isModified() const { return m_modified; }
    // The file was there and held something, but nothing the program can read as settings (no
    // section at all, or the bytes of no text file): every value then reads as its default.
    bool unreadable() const { return m_unreadable; }

    bool sectionExists(const QString& section) const;
    bool valueExists(const QString& section, const QString& key) const;
    // Section names in file order, each once.
    QStringList sectionNames() const;
    // Key names of a section in file order, each once.
    QStringList keys(const QString& section) const;

    QString readString(const QString& section, const QString& key, const QString& defaultValue = {}) const;
    // The value, none when the key is missing.
    std::optional<QString> valueOf(const QString& section, const QString& key) const;
    // "TRUE" gives true, "FALSE" false (exact capitals, as the program writes them); a missing
    // or any other value gives the default. So "checked only when TRUE" is readBool(s, k, false)
    // and "checked unless FALSE" is readBool(s, k, true).
    bool readBool(const QString& section, const QString& key, bool defaultValue) const;
    // A whole decimal number (a leading sign allowed); a missing or other value gives the default.
    int readInteger(const QString& section, const QString& key, int defaultValue) const;

    // Line breaks in a value would split the line: they are written as blanks. Blanks at
    // either end of a value would be lost on reading, so such a value is written in quotes.
    void writeString(const QString& section, const QString& key, const QString& value);
    void writeBool(const QString& section, const QString& key, bool value);   // "TRUE"/"FALSE"
    void writeInteger(const QString& section, const QString& key, int value);

    // Removes the key (every copy of it in the section).
    void deleteKey(const QString& section, const QString& key);
    // Removes the section (every section of that name) with all its lines.
    void eraseSection(const QString& section);

    // Writes this copy's changes onto the file as it is now, under the file's lock (creating
    // its folder); nothing to write into a missing or empty file writes nothing (no empty file
    // is made); false with *error on failure. Afterwards the copy holds the file as written.
    // Refused when another program changed a key this copy changed too: *error is then the
    // message naming the keys by their captions (record_edit's changedMeanwhileMessage).
    bool save(QString* error = nullptr);
    // The bytes of this copy as it stands.
    QByteArray toBytes() const;

    struct Key {
        QString section;
        QString key;
        bool operator==(const Key&) const = default;
    };
    // The keys a refused save() found changed both here and by another program; empty otherwise.
    const QList<Key>& changedMeanwhile() const { return m_changedMeanwhile; }
    // The caption a window shows for a key, for the refusal (the key's name when unset).
    void setCaptions(std::function<QString(const QString& section, const QString& key)> caption)
    {
        m_caption = std::move(caption);
    }

private:
    struct Line {
        enum Kind { Other, Section, Entry };
        Kind kind = Other;
        QString raw;    // the line as read or written
        QString name;   // section name or key name, trimmed
        QString value;  // entry value as read (trimmed, quotes removed)
    };

    void parse(const QString& text);
    // Index of the header of the first section of that name, or -1.
    qsizetype sectionLine(const QString& section) const;
    // Past the last line of the section whose header is at `header`.
    qsizetype sectionEnd(qsizetype header) const;
    qsizetype entryLine(const QString& section, const QString& key) const;


    QString m_path;
    QList<Line> m_lines;
    QList<Line> m_read; // the lines as read or last saved
    bool m_existed = false;
    bool m_modified = false;
    bool m_unreadable = false;
    QList<Key> m_changedMeanwhile;
    std::function<QString(const QString&, const QString&)> m_caption;
};

// A window's settings saved over the ones it showed, through their own writer: `loaded` writes
// the settings as the window read them, `current` as it holds them now, `stored` (given the file
// as it is at the save) what is stored now, each into a copy of no file. The keys whose texts
// differ between `loaded` and `current` are written onto the file as it is now, under its lock,
// and so is every key of `current` the file lacks (a file never holds a part of its settings);
// the rest stays as another instance may have left it. A key whose stored text changed since
// `loaded` to another text than `current`'s refuses the save: nothing is written, *meanwhile
// names the keys and *error is the message naming them by `caption` (changedMeanwhileMessage).
// Texts are compared as the writer writes them, so a missing key counts as the reader's default.
struct SettingsWriter {
    std::function<void(IniFile&)> loaded;
    std::function<void(IniFile&)> current;
    std::function<void(const IniFile& stored, IniFile&)> stored;
    std::function<QString(const QString& section, const QString& key)> caption;
};
bool saveChangedSettings(const QString& path, const SettingsWriter& writer, QString* error = nullptr,
                         QList<IniFile::Key>* meanwhile = nullptr);

// The same for settings kept in a struct `S` with its reader and writer: `loaded` as the window
// showed them, `current` as it holds them; *changedMeanwhile tells a refusal of a key both changed.
template <class S>
bool saveChangedSettings(const QString& path, const S& loaded, const S& current,
                         const std::function<S(const IniFile&)>& read, const std::function<void(const S&, IniFile&)>& write,
                         const std::function<QString(const QString& key)>& caption, QString* error,
                         bool* changedMeanwhile = nullptr)
{
    QList<IniFile::Key> meanwhile;
    const bool saved = saveChangedSettings(
        path,
        {[&](IniFile& f) { write(loaded, f); }, [&](IniFile& f) { write(current, f); },
         [&](const IniFile& stored, IniFile& f) { write(read(stored), f); },
         [&](const QString&, const QString& key) { return caption ? caption(key) : key; }},
        error, &meanwhile);
    if (changedMeanwhile)
        *changedMeanwhile = !meanwhile.isEmpty();
    return saved;
}

// The lock of a settings file (`<file>.lock` beside it), held by every save of the file and
// by a caller that reads the file and writes it again as one step. Taken again inside the same
// program it is held at once (the outer holder keeps it). When the lock file cannot be made
// (a folder that cannot be written) the lock counts as not needed: the write that follows
// fails with its own cause.
class IniFileLock {
public:
    explicit IniFileLock(const QString& path, int waitMs = 10000);
    ~IniFileLock();
    IniFileLock(const IniFileLock&) = delete;
    IniFileLock& operator=(const IniFileLock&) = delete;

    // False only while another program holds the lock.
    bool held() const { return m_held; }
    // Why it was not taken, in Turkish, naming the file.
    QString failureText() const { return m_failure; }

private:
    QString m_key;
    std::unique_ptr<QLockFile> m_lock;
    bool m_held = false;
    QString m_failure;
};

// The settings files of a folder (`*.ini`, `*.dan`, `*.apr`, `*.pua`) that are unreadable (see
// IniFile::unreadable), by full path.
QStringList unreadableSettingsFiles(const QString& folder);
// What the start says, once, of such files: their values are the defaults now, the backup
// password among them when `Yedekler.dan` is one.
QString unreadableSettingsText(const QStringList& files);

} // namespace velmora
