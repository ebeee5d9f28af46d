#pragma once
#include "attendance/sheet_grid.h"
#include "common/working_period.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace velmora::attendance {

// "Cari Hesaplara Aktar": the nine money items of the sheet, each with an accrual (credit) and
// a payment (debit) writer of its own marker.
inline constexpr int kPostingItems = 9;
enum class PostingSide { Accrual, Payment };

// What one run writes besides the amounts: the panel's date, kind and currency, and the names
// the user gave the extra-wage and work-risk items.
struct PostingPanel {
    QDate date;
    QString kind;
    QString currency = QStringLiteral("TL");
    QString monthName;                             // "Ocak" .. "Aralık" of the working month
    QString extraWageName = QStringLiteral("İlave");
    QString workRiskName = QStringLiteral("İş Riski");
};

// The flag word and marker of an item's writer.
QString postingFlag(int item, PostingSide side);
qint64 postingMarker(int item, PostingSide side);
// The amount of a grid row for an item (item 3: both overtime amounts).
double postingAmount(const SheetGrid& grid, int row, int item);
// The movement text of a row.
QString postingText(const SheetGrid& grid, int row, int item, PostingSide side, const PostingPanel& panel);
// The question (before "Devam etmek istediğinizden eminmisiniz?") and the completion message.
QString postingQuestion(int item, PostingSide side, const PostingPanel& panel);
QString postingDone(int item, PostingSide side, const PostingPanel& panel);
// What a run that wrote no movement says instead (no person has an amount of the item this
// month), with the movements of an earlier run it removed, if any.
QString postingNothingWritten(int removed);

// The movements the sheet's writers posted for `codes` in the month, removed with the persons'
// sheet rows, in the caller's transaction. A file without accounts has none.
void removeSheetPostings(const QSqlDatabase& company, const WorkingPeriod& month, const QStringList& codes);
// The sheet's postings go with the rows when "Tüm Bordro/Puantajı Sil" empties the table.
void registerSheetDeleteFollowers();

struct SheetPostingResult {
    bool ran = false;      // the question was answered Yes and the run committed
    int written = 0;
    int removed = 0;
};

// One writer for every person of the grid, through the current accounts' posting routine in
// one transaction: a person whose amount is now 0 loses the movement an earlier run posted.
// Without `ask` the question and completion message are left out. An index outside 0..8 does
// nothing. A database error leaves nothing of the run and shows the reason.
SheetPostingResult postSheet(QSqlDatabase company, const SheetGrid& grid, const WorkingPeriod& month, int item,
                             PostingSide side, const PostingPanel& panel, bool ask = true);

} // namespace velmora::attendance
