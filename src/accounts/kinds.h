#pragma once
#include <QString>
#include <QStringList>

namespace velmora::accounts {

inline constexpr const char* kMsgKindExists = "Bu Tahakkuk/Ödeme türü mevcut!";
inline constexpr const char* kKindsFile = "Turler.pbr";
// %1: the letters the list file's code page (Windows-1254) cannot hold.
inline constexpr const char* kMsgKindLetters =
    "Tür adında kaydedilemeyen harf var: %1\n\rLütfen türün adını Türkçe harflerle yazın.";

// The accrual and payment kinds: `Turler.pbr` in the data root (one kind a line,
// Windows-1254, CRLF), or the eleven built-in kinds while the file is missing.
class KindList {
public:
    // The file in the data root.
    static QString path();
    static QStringList builtIn();
    // The kinds in their order: the file's lines, or the built-in list without a file.
    static QStringList load();

    enum class AddResult { Empty, Exists, Added, WriteFailed, BadLetters };
    // Appends a kind and writes the whole list; a kind already there in any Turkish letter
    // case, or one with a letter the file cannot hold (stored as '?', so it would never match
    // again), is refused and nothing is written (`error` then holds the message).
    static AddResult add(const QString& kind, QString* error = nullptr);
    // Removes the kind at `index` and writes the whole list; false when there is none there
    // or the file cannot be written.
    static bool removeAt(int index, QString* error = nullptr);
};

} // namespace velmora::accounts
