#pragma once
#include "accounts/posting_notes.h"
#include "attendance/aypuantaj_schema.h"
#include "attendance/sheet_grid.h"
#include "common/working_period.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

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
// The same of a saved row.
double postingAmount(const SheetRow& saved, int item);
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

// While one lives, the movements removeSheetPostings takes out are kept, so that the deletion
// that caused them names them to the clerk (the sheet's "Sil", the correction's delete).
class SheetPostingsRemoved {
public:
    SheetPostingsRemoved();
    ~SheetPostingsRemoved();
    SheetPostingsRemoved(const SheetPostingsRemoved&) = delete;
    SheetPostingsRemoved& operator=(const SheetPostingsRemoved&) = delete;
    void add(std::vector<accounts::AccountPoster::Removed>&& removed);
    static SheetPostingsRemoved* current();
    // What went, with the way back; empty when nothing did.
    QString text() const;

private:
    std::vector<accounts::AccountPoster::Removed> m_removed;
    SheetPostingsRemoved* m_outer = nullptr;
};

struct SheetPostingResult {
    bool ran = false;      // the question was answered Yes and the run committed
    int written = 0;
    int removed = 0;
};

// What the window tells the posting of itself: whether cells were typed since its last save,
// load or build, and its save ("Sakla"), true when the cells were saved.
struct SheetPostingWindow {
    bool typed = false;
    std::function<bool()> saveFirst;
};

// A person whose amount of the item the grid shows otherwise than the file holds it.
struct GridDifference {
    QString code, name;
    double shown = 0;
    std::optional<double> stored; // none: the file holds no row of him
};
std::vector<GridDifference> gridDifferences(const SheetGrid& grid, const std::vector<SheetRow>& saved, int item);

// One writer for the month's saved rows (`aypuantaj`), read inside the posting's own
// transaction, through the current accounts' posting routine: what is posted is what the file
// holds, whatever another copy saved or deleted meanwhile. A sheet narrowed by workplace,
// department or person posts only the persons it shows. A movement of the writer goes when
// the saved row no longer backs it: its amount is now 0, or the row is gone. Amounts the grid
// shows and the file does not hold (cells typed and not saved, rows never saved) are named in
// a question first: Yes saves the sheet through the window and posts, No posts what is saved,
// Cancel does nothing. Without `ask` the questions and messages are left out. An index outside
// 0..8 does nothing. A database error leaves nothing of the run and shows the reason.
SheetPostingResult postSheet(QSqlDatabase company, const SheetGrid& grid, const WorkingPeriod& month, int item,
                             PostingSide side, const PostingPanel& panel, bool ask = true,
                             const SheetPostingWindow& window = {});

// The sheet's postings of the month (every item, accrual and payment) whose amounts the saved
// rows no longer hold; none in a file without accounts.
std::vector<accounts::StalePosting> staleSheetPostings(const QSqlDatabase& company, const WorkingPeriod& month);
// What the clerk is told of them, naming the month and each person; empty when there are none.
QString staleSheetPostingsText(const QString& monthName, const std::vector<accounts::StalePosting>& stale);

} // namespace velmora::attendance
