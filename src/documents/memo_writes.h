#pragma once
#include <QString>
#include <vector>

namespace velmora::reporting {
class Report;
}

namespace velmora::documents {

// One text a document writes into a memo of its template. Texts composed from person or
// company data are literal; only the program's fixed field texts are read as expressions.
struct MemoWrite {
    QString memo;
    QString text;
    bool expression = false;
    bool operator==(const MemoWrite&) const = default;
};
using MemoWrites = std::vector<MemoWrite>;

inline MemoWrite literal(const QString& memo, const QString& text) { return {memo, text, false}; }
inline MemoWrite fieldText(const QString& memo, const QString& text) { return {memo, text, true}; }

// The last text written into a memo (nullptr when none); later writes replace earlier ones.
const MemoWrite* lastWrite(const MemoWrites& writes, const QString& memo);
// Text of the last write into the memo, empty when none.
QString writtenText(const MemoWrites& writes, const QString& memo);

// Writes every text in order; false (memo named in *missing) when the template lacks a memo.
bool applyWrites(reporting::Report& report, const MemoWrites& writes, QString* missing = nullptr);

} // namespace velmora::documents
