#pragma once
#include "common/working_period.h"
#include "rates/payroll_options.h"
#include "rates/payroll_params.h"
#include "rates/rate_rules.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <variant>

namespace velmora::rates {

// Why a month has no parameters. A computation must never run on another month's rates.
struct RatesFailure {
    enum class Kind {
        NoDatabase,     // the rates file is not open
        NoPeriod,       // no row covers every day of the month
        SeveralPeriods, // more than one row covers it (rows stored before overlaps were refused)
    };
    Kind kind = Kind::NoPeriod;
    WorkingPeriod month;
    QList<RatesPeriod> periods; // the covering rows of SeveralPeriods

    // The Turkish text a caller shows when it refuses or warns.
    QString message() const;
};

// The month's parameters, or why there are none.
class MonthParams {
public:
    MonthParams(PayrollParams p) : m_value(std::move(p)) {}
    MonthParams(RatesFailure f) : m_value(std::move(f)) {}

    bool ok() const { return std::holds_alternative<PayrollParams>(m_value); }
    explicit operator bool() const { return ok(); }
    // Only when ok(); otherwise throws std::bad_variant_access.
    const PayrollParams& params() const { return std::get<PayrollParams>(m_value); }
    const PayrollParams& operator*() const { return params(); }
    const PayrollParams* operator->() const { return &params(); }
    // Only when !ok().
    const RatesFailure& failure() const { return std::get<RatesFailure>(m_value); }

private:
    std::variant<PayrollParams, RatesFailure> m_value;
};

// The parameters of `month` from one `vergi` row and the options, with the derived minimum-wage
// tax base and net minimum wage. An empty field loads as 0, an empty flag as its own default.
PayrollParams paramsFromRow(const RatesRow& row, const WorkingPeriod& month, const PayrollOptions& options);

// Loads the month's parameters from the rates table on `ratesDb`: the one row whose period
// covers every day of the month. Throws DbError only on a database failure.
MonthParams loadPayrollParams(const QSqlDatabase& ratesDb, const WorkingPeriod& month, const PayrollOptions& options);

// The own-rates rule: a company keeps its rates in its own file when its registry row says so
// (`vergiozel` "E") and that file is open; otherwise the shared rates file holds them.
bool keepsOwnRates(bool registryOwnRates, bool companyFileOpen);

// Where the open company's rates are, by the own-rates rule.
struct RatesSource {
    bool own = false; // the company's own file
    QSqlDatabase db;
};
RatesSource ratesSource();
// The connection of ratesSource().
QSqlDatabase ratesDatabase();

// The options as they stand on the rates window (saved or not); read from `Puantaj.pua` when
// the window does not exist.
PayrollOptions livePayrollOptions();
// The rates window registers where its options are read from (an empty function unregisters).
void setLivePayrollOptionsSource(std::function<PayrollOptions()> source);

// The working month's parameters from the open company's rates and the live options.
MonthParams loadPayrollParams(const WorkingPeriod& month);

} // namespace velmora::rates
