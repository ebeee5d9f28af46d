#pragma once
#include <QList>
#include <QString>
#include <QStringList>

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
class IniFile {
public:
    explicit IniFile(const QString& path);

    const QString& path() const { return m_path; }
    // The file was there when it was read (windows act differently on a missing file).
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

    // Writes the file (creating its folder); false with *error on failure.
    bool save(QString* error = nullptr);
    // The bytes save() writes.
    QByteArray toBytes() const;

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
    bool m_existed = false;
    bool m_modified = false;
    bool m_unreadable = false;
};

// The settings files of a folder (`*.ini`, `*.dan`, `*.apr`, `*.pua`) that are unreadable (see
// IniFile::unreadable), by full path.
QStringList unreadableSettingsFiles(const QString& folder);
// What the start says, once, of such files: their values are the defaults now, the backup
// password among them when `Yedekler.dan` is one.
QString unreadableSettingsText(const QStringList& files);

} // namespace velmora
