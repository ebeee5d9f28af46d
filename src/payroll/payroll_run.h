#pragma once
#include "payroll/payroll_month.h"
#include "rates/month_params.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>

namespace velmora::payroll {

// The boxes of the payroll tab the run reads (the window fills them from `Bordro.ini`).
struct RunOptions {
    bool ilaveucret = false;      // "İlave Ücreti Dahil Et"
    bool isriski = false;         // "İş Riski Ücretini Dahil Et"
    bool cocukTam = false;        // "Çocuk Yardımı Tam Al"
    bool ekYardimBrut = false;    // "Ek Yardımlar Brütten"
    bool primBrut = false;        // "Prim/İkramiye Brütten"
    bool tesvikTarihYok = false;  // "Teşvik Tarih Kontrolü Yok"
    bool netKusurat = false;      // "Net Ücret Küsürat Yuvarla"
};

// What the run needs besides the company file.
struct RunSetup {
    QSqlDatabase db;
    WorkingPeriod month;
    RunRestriction restriction;
    RunOptions options;
    int periodDay = 0; // the attendance period day (0: calendar month)
    // The month's parameters; the program's default reads the open company's rates.
    std::function<rates::MonthParams(const WorkingPeriod&)> params;
    std::function<void(int done, int total)> progress;
    // Tests: called inside the transaction after each stored row (a throw rolls the run back).
    std::function<void(int stored)> afterStoredRow;
};

struct RunOutcome {
    enum class Status {
        Done,
        Refused,   // the following month is locked
        Declined,  // the question was not answered Yes
        NoRates,   // no parameters for the month (the loader's message shown)
        TooManyDays, // a person would be paid more days than the month has
        Nobody,    // no person is due under the restriction; nothing was written
        Failed,    // a database or computation error; nothing was written
    };
    Status status = Status::Done;
    QString message;            // the error's text when Failed
    int rows = 0;               // rows written
    QStringList belowMinimumWage;
    QStringList notInSheet;     // computed without a saved sheet row (asked about before)
    QStringList notRounded;
    MonthCheck check;
    QString childrenNames;
    QString stalePostings;      // the postings of the month the new figures left behind (told)
};

// "BORDRO HESAPLA" without the window: the questions, then the whole month in one transaction
// (rows, cards, children counts and the lock), then the messages.
class PayrollRun {
public:
    explicit PayrollRun(RunSetup setup);
    RunOutcome yukle();

private:
    RunSetup m_s;
};

// A run whose selection holds no person.
inline constexpr const char* kNobodyToCompute = "Hesaplanacak personel bulunamadı";

// The "Aşağıdaki çalışan personelin çocukları ..." message with the names.
QString childrenMessage(const QString& names);
// The first clause of the message of a run whose write failed (failureMessage adds the file,
// the cause and what to do): the month was left as it was.
QString runFailedText(const WorkingPeriod& month, const QString& monthName);

} // namespace velmora::payroll
