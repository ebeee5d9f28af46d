/*
 * Looks up texts in an ordered list of memo writes and puts the whole list into a report, where a
 * later write to a memo outranks an earlier one.
 */
#include "documents/memo_writes.h"

#include "reporting/report.h"

namespace velmora::documents {

const MemoWrite* lastWrite(const MemoWrites& writes, const QString& memo)
{
    for (auto it = writes.rbegin(); it != writes.rend(); ++it)
        if (it->memo == memo)
            return &*it;
    return nullptr;
}

QString writtenText(const MemoWrites& writes, const QString& memo)
{
    const MemoWrite* w = lastWrite(writes, memo);
    return w ? w->text : QString();
}

bool applyWrites(reporting::Report& report, const MemoWrites& writes, QString* missing)
{
    bool ok = true;
    for (const MemoWrite& w : writes) {
        const bool done = w.expression ? report.setMemoExpressionText(w.memo, w.text) : report.setMemoText(w.memo, w.text);
        // A failed write does not stop the loop; `ok` is still true only at the first failure, so
        // *missing names that one.
        if (!done) {
            if (missing && ok)
                *missing = w.memo;
            ok = false;
        }
    }
    return ok;
}

} // namespace velmora::documents
