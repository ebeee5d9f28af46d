#pragma once
#include "common/xlsx_writer.h"
#include "personnel/personnel_saver.h"
#include "common/working_period.h"
#include "rates/month_params.h"
#include "reporting/row_source.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace velmora {

// Declares `ucret`, the wages kept before each wage-increase run. Harmless to run again.
void registerWageRunTable();

namespace wagerun {
inline const QString table = QStringLiteral("ucret");
inline constexpr const char* LabelEmpty =
    "Açıklama alanına giriş yapmalısınız!\n\rGirilecek açıklama önceki açıklamalardan farklı olmalıdır.";
inline constexpr const char* LabelUsed =
    "Aynı açıklama mevcut, yeni açıklama giriniz!\n\rGirilecek açıklama önceki açıklamalardan farklı olmalıdır.";
} // namespace wagerun

// What "Artışı Yap ve Sakla" is given.
struct WageRunInput {
    QString label;                  // "Açıklama", unique per run
    double rate = 0;                // percent
    double fixed = 0;               // "Sabit Artış"
    int yuvarla = 0;                // rounding step 10^(Yuvarla-2)
    QDate start, end;               // "Baş.Tar.", "Bit.Tar."
    bool fixedOnGross = false;      // "Brüt Ücreti Sabit Artır"
    bool fixedOnNet = false;        // "Net Ücreti Sabit Artır"
    bool completeToMinimum = true;  // "Asgari Ücrete Tamamla"
    bool skipLeavers = true;        // "İşten Çıkanlara Artış Yapma"
};

// One line of the list of runs.
struct WageRunSummary {
    QString label;
    QDate start, end;
    double rate = 0;
    double fixed = 0;
    QString completed; // "E" / "H"
};

struct WageRunResult {
    bool ok = false;
    int raised = 0;
    QString message; // why nothing was written (shown by the caller); empty when a rule's own message was shown
    QStringList leftOut; // the persons whose wage the run or undo left as it was, each with the reason
    QStringList changed; // the codes of the persons whose paid wage changed
    QStringList raisedCodes; // of a run: the codes of the persons whose paid wage rose (none lowered)
    QStringList rateOnly; // the persons paid by the hour whose hourly wage took the rate but not the fixed amount
};

// The sums of a run's report, in kuruş.
struct WageRunTotals {
    qint64 kept = 0, current = 0, difference = 0;
};

// Raises every wage by a rate and a fixed amount, keeping the wages from before in `ucret`
// under the run's label; puts them back (undo) and forgets runs. Every change runs in one
// transaction and posts persons through PersonnelSaver, so a refused person leaves every
// wage and `ucret` as they were.
class WageRuns {
public:
    using MonthParamsSource = std::function<rates::MonthParams()>;

    WageRuns(QSqlDatabase db, PersonnelSaver& saver);

    // amount x factor + fixed, rounded to 10^(yuvarla-2) with halves to the even multiple.
    static double raised(double amount, double ratePercent, double fixed, int yuvarla);
    // A daily or hourly rate raised the same way, but never below the raise asked for: a step
    // that would round it below (an hourly 132 to 100 at tens of liras) leaves it at the kuruş.
    static double raisedRate(double amount, double ratePercent, double fixed, int yuvarla);

    // The label's refusal message, or empty when the label may be used.
    QString labelRefusal(const QString& label) const;
    // `monthParams` is asked only when wages are completed to the minimum wage.
    WageRunResult run(const WageRunInput& input, const MonthParamsSource& monthParams);
    // Puts back the wages kept by the run; persons deleted since are passed over.
    WageRunResult undo(const QString& label);
    // Deletes the run's rows; the wages on the cards stay.
    int forget(const QString& label);

    // What a run or an undo leaves for the clerk to know, told after it: how many wages changed,
    // the persons left out and why, and the computed months (from `from` on) holding rows of the
    // persons whose wage changed that no longer match their cards.
    QString outcomeText(const WageRunResult& result, bool undo, const WorkingPeriod& from) const;

    // Distinct runs, by end date.
    std::vector<WageRunSummary> runs() const;

    // The report's rows: pid, ppid, adi, soyadi, aldigi_ucret_brut (kept), BBrut (current),
    // Fark and Artis (empty when the kept gross is 0).
    std::shared_ptr<reporting::MemoryTable> reportRows(const QString& label) const;
    static WageRunTotals totals(const reporting::RowSource& rows);
    // The Excel workbook of a run: heads in row 3, one row per person from row 4, sums below.
    static XlsxWriter excel(const reporting::RowSource& rows, const QString& companyName, int year,
                            const QString& monthName, const QString& label);

private:
    QSqlDatabase m_db;
    PersonnelSaver& m_saver;
};

} // namespace velmora

#include "personnel/personnel_reports.h"
#include "reporting/report.h"

namespace velmora {

// The run's report `frReport4` over `rows`, with the three sums, the company line, the user
// and the month name; nullptr when the template cannot be read (already reported).
std::unique_ptr<reporting::Report> wageRunReport(std::shared_ptr<const reporting::RowSource> rows,
                                                 const ReportHeading& heading, const QString& monthName);

} // namespace velmora
