#pragma once
#include "accounts/posting_notes.h"
#include "payroll_exports/payroll_month_rows.h"

#include <QDate>
#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <optional>
#include <vector>

namespace velmora::payroll_exports {

// Questions and messages of the postings tab.
inline constexpr const char* kAskNetAccrual = "Personel tutarları cari hesaba aktarılacaktır, devam edilsinmi?";
inline constexpr const char* kDoneNetAccrual = "Bordro tutarının personel cari hesabına aktarma işlemi tamamlandı.";
inline constexpr const char* kAskPayments = "Net ücretler banka ödemesi olarak cari hesaba aktarılacak, devam edilsinmi?";
inline constexpr const char* kDonePayments = "Bankadan ödeme işleminin cari hesabına aktarımı tamamlandı.";
inline constexpr const char* kMsgNothingToPost = "Bu ayın bordrosunda cari hesaba aktarılacak kayıt yok. Hiçbir kayıt yazılmadı.";
inline constexpr const char* kMsgPostingFailed = "Cari hesaba aktarma yapılamadı, bu aktarımdan hiçbir kayıt yazılmadı.";

// What the postings tab adds to every movement, and which payment kinds are posted.
struct PostingPanel {
    QDate date = QDate::currentDate();  // `DateTimePicker2`
    QString currency = QStringLiteral("TL"); // `dovizBox`
    bool bank = true;                   // `NetUcretCheck`
    bool advance = true;                // `AvansCheck`
    bool pension = true;                // `BESCheck`
    bool quarterEnforcement = true;     // `IcraKes1Check`
    bool fixedEnforcement = true;       // `IcraKes2Check`
};

// A person whose advance of the month the advance window ("Cari Hesaba Aktar") has already
// debited: the payment posting debits only what of the payroll's advance deduction is left.
struct AdvanceAlreadyPosted {
    QString person;       // code and name
    double deducted = 0;  // `avans_kesintisi` of the payroll row
    double posted = 0;    // debited from the advance window for the month
};

struct PayrollPostingResult {
    int written = 0;
    int removed = 0;
    std::vector<AdvanceAlreadyPosted> advances; // the payment posting's persons of the above
};

// The net accrual of each shown payroll row (`net_hakedis`, 0 included) as a credit under
// marker 91919191. The rows are read from the month's file; the movements go into `target`
// (the month's own file or another company's). In the month's own file the accruals of persons
// no longer in the month's rows are removed. One transaction: a failure throws DbError and
// leaves the target's accounts as they were.
PayrollPostingResult postNetAccrual(const PayrollMonth& m, const QSqlDatabase& target, const PostingPanel& panel);

// The month's payments of each shown row as debits: bank payment, advance, private pension,
// fixed and quarter enforcement, each kind when its box is checked. An advance the advance
// window has already posted for the month is in the account once: the payroll's advance
// movement holds only the deduction not debited from there (none when all was), and the
// persons are given back in `advances`. A checked kind whose
// amount is 0 now removes that person's earlier movement of the kind for the month, so a
// repeated run never leaves a stale payment; in the month's own file every kind's movements of
// persons no longer in the month's rows are removed. One transaction, as above.
PayrollPostingResult postPayments(const PayrollMonth& m, const QSqlDatabase& target, const PostingPanel& panel);

// A posting of the month in the month's own accounts that does not hold what the payroll row
// holds now (the month was computed again after it was posted): its kind, the person, what was
// posted (none: others were posted, this person was not) and what the row holds.
using StalePosting = accounts::StalePosting;
// The net accruals and payments of the month's payroll that differ from the month's rows; none
// in a file without accounts. Postings into another company's accounts are not seen here.
std::vector<StalePosting> stalePayrollPostings(const QSqlDatabase& db, const WorkingPeriod& month);
// The lines of the payment posting's completion naming each person whose advance was already
// posted from the advance window; empty when there is none.
QString advancesAlreadyPostedText(const std::vector<AdvanceAlreadyPosted>& advances);

// What the clerk is told of them, naming the month and each person; empty when there are none.
QString stalePostingsText(const QString& monthName, const std::vector<StalePosting>& stale);

// Where a posting goes: the open company, or (`digerfirmaCheck`) the company whose code stands
// in `digerfirmaEdit`.
struct PostingTarget {
    bool otherCompany = false;
    QString code;
};

enum class PayrollPosting { NetAccrual, Payments };

// The two buttons: another company only through the program's rule for writing into another
// company (registered, not the open one, confirmed by name), then the posting's question,
// the posting in one transaction and its completion message; a failure says that nothing
// was written. True when the posting ran.
bool runPayrollPosting(PayrollPosting which, const PayrollMonth& m, const PostingPanel& panel, const PostingTarget& target);

// The seven lines shown before posting into another company.
QString otherCompanyWarning(const QString& ownCode, const QString& targetCode);

} // namespace velmora::payroll_exports
