#pragma once
#include "common/connections.h"

#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace velmora::shell {

// Messages of writing into another company's file.
inline constexpr const char* kMsgOtherIsOpenCompany = "Açık olan firmanın kendisine aktarım yapılamaz!\n\rBaşka bir firma seçiniz.";
// %1: what is written, %2: the company's name, %3: its code.
inline constexpr const char* kMsgConfirmOtherCompany = "%1\n\rHedef firma: %2 (%3)\n\rBu firmanın dosyasına yazılacaktır, devam edilsinmi?";

// The one rule for writing into another company's file (the payroll's account transfer,
// copying personnel, the leave transfer): the target is a registered company other than the
// open one, named by a code that passes the company-code check, and the user confirms it by
// name before the file is even opened. Opens the other-company connection on it and returns
// it; nullopt (with the reason shown) otherwise. `what` says what will be written. `target` is
// the other company's database or (Conn::OtherCompanyLeave) its leave file.
std::optional<QSqlDatabase> openOtherCompanyForWriting(const QString& code, const QString& what,
                                                       Conn target = Conn::OtherCompany);

} // namespace velmora::shell
