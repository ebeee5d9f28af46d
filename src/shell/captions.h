#pragma once
#include <QString>

namespace velmora::shell {

// The windows whose caption ends with the open company's name: set at every login and when
// a new company is registered. Windows not made yet are skipped.
void setCompanyCaptions(const QString& companyName);

} // namespace velmora::shell
