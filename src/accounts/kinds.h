#pragma once
#include <QString>
#include <QStringList>

namespace velmora::accounts {

inline constexpr const char* kMsgKindExists = "Bu Tahakkuk/Ödeme türü mevcut!";
inline constexpr const char* kKindsFile = "Turler.pbr";

// The accrual and payment kinds: `Turler.pbr` in the data root (one kind a line,
// Windows-1254, CRLF), or the eleven built-in kinds while the file is missing.
class KindList {
public:
    // The file in the data root.
    static QString path();
    static QStringList builtIn();
    // The kinds in their order: the file's lines, or the built-in list without a file.
    static QStringList load();

    enum class AddResult { Empty, Exists, Added, WriteFailed };
    // Appends a kind and writes the whole list; a kind already there in any Turkish letter
    // case is refused and nothing is written.
    static AddResult add(const QString& kind, QString* error = nullptr);
    // Removes the kind at `index` and writes the whole list; false when there is none there
    // or the file cannot be written.
    static bool removeAt(int index, QString* error = nullptr);
};

} // namespace velmora::accounts
