#pragma once
#include "accounts/account_store.h"
#include "common/database.h"

#include <QSqlDatabase>
#include <QString>
#include <QSet>
#include <QStringList>
#include <optional>
#include <vector>

namespace velmora::accounts {

// Which amount field a source fills.
enum class Side { Debit, Credit, Both };

// One automatic writer of the current accounts: the name it posts under, the marker that
// tags its movements in `bordroid`, the amount side and the fields by which it finds the
// movement it posted before. The reserved pair of the living allowance has no writer.
struct PostingSource {
    QString flag;             // "bordro", "banka", "avans", ...
    qint64 marker = 0;        // `bordroid`
    Side side = Side::Credit;
    QStringList key;          // fields matched against the source row, in the writer's order
    QString kind;             // the kind the writer puts into `muh_kodu`, when fixed
    bool byAdvance = false;   // advances: every movement with an advance id of the month is theirs
    bool reserved = false;    // known to the readers, never posted
    QString label;            // what the clerk reads for the posting in a list of postings
};

// The marker table: every source of the program, in one place.
const std::vector<PostingSource>& postingSources();
// The source of a flag and marker (the flag alone when it has one marker); nullptr when none.
const PostingSource* postingSource(const QString& flag, qint64 marker = 0);

// The sources of the given flags ("bordro", "banka": the payroll's postings), in table order.
std::vector<const PostingSource*> postingSourcesOf(const QStringList& flags);

// Markers the shared names refer to.
namespace marker {
inline constexpr qint64 NetPay = 91919191;
inline constexpr qint64 BankPayment = 99999999;
inline constexpr qint64 PayrollAdvance = 93807061;
inline constexpr qint64 Pension = 11112222;
inline constexpr qint64 Enforcement1 = 11113333;
inline constexpr qint64 Enforcement2 = 11114444;
inline constexpr qint64 Hourly = 95959292;
inline constexpr qint64 Advance = 81119757;
inline constexpr qint64 Import = 95669655;
} // namespace marker

struct PostingOptions {
    // The import without its duplicate check: every row becomes a new movement.
    bool appendOnly = false;
    // Adds `muh_kodu` to the key (the import's duplicate check: one movement per month and kind).
    bool keyWithKind = false;
    // A row whose amount has fallen to 0 removes the person's earlier movement of the source
    // and month instead of being passed over.
    bool removeFallenToZero = false;
    // Every row is written, an amount of 0 too (the payroll's net accrual keeps a movement for
    // each person of the month).
    bool postZero = false;
    // The persons whose rows the source posts from (all rows of the month, whatever is shown):
    // a movement of the source and month of anybody else came from a row since deleted and is
    // removed. Not set: movements of persons without a row given stay.
    std::optional<QSet<QString>> persons = std::nullopt;
};

// What one run did, movement by movement.
struct PostingReport {
    int appended = 0;
    int updated = 0;
    int removed = 0;
    int skipped = 0;                 // rows without an amount to post
    std::vector<qint64> bids;        // the movements written, in the order of the rows
};

// A write of the posting routine that failed: the database's error as it came, with the place
// (0-based, in the rows given to post()) of the row being written, so that a caller can name
// the line of its own source the run stopped at.
class PostingError : public DbError {
public:
    PostingError(const DbError& cause, int row) : DbError(cause), m_row(row) {}
    int row() const { return m_row; }

private:
    int m_row = 0;
};

// The one posting routine of every automatic writer. A run posts the rows of one source for
// one month into the target file (the open company's, or for the payroll's transfer another
// company's): for each row it finds the movement the source posted before by the source's
// key among that source's movements of the month, overwrites it field by field or appends
// one. Manual movements, other months and other sources are never touched. The whole run is
// one transaction: a failure leaves the table as it was and throws DbError (a PostingError
// when a row's write failed).
class AccountPoster {
public:
    explicit AccountPoster(const QSqlDatabase& target);

    // `rows` hold the fields to write (code, name, workplace, department, month, year, kind,
    // description, the amount on the source's side, date, currency, and `avansid` or
    // `saatid`); the marker is written by the routine. `month` is the month whose movements
    // the source owns (the working month; the import's chosen month).
    PostingReport post(const PostingSource& source, const QString& month, const std::vector<Row>& rows,
                       const PostingOptions& options = {});

    // Removes the movements the sources own in the month for the persons `codes`, whose source
    // rows are being deleted; in the caller's transaction when one is open. Returns how many;
    // `removed` gets each movement as it stood, with the source that owned it.
    struct Removed {
        const PostingSource* source = nullptr;
        Row movement;
    };
    int removeFor(const std::vector<const PostingSource*>& sources, const QString& month, const QStringList& codes,
                  std::vector<Removed>* removed = nullptr);

    // Removes the movements of `source` that `which` selects among those carrying its marker (an
    // advance's own movement, by its advance id); in the caller's transaction when one is open.
    int removeOwned(const PostingSource& source, const Where& which, std::vector<Removed>* removed = nullptr);

    // The same for every row of a source table (`bordro_ay`, `personel_kodu`), month by month:
    // the table is about to be emptied. In the caller's transaction when one is open.
    int removeForRowsOf(const std::vector<const PostingSource*>& sources, const QString& table,
                        std::vector<Removed>* removed = nullptr);

    // The condition that selects the movements a source owns in a month.
    static Where ownedBy(const PostingSource& source, const QString& month);

private:
    AccountStore m_store;
};

} // namespace velmora::accounts
