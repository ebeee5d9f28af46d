#pragma once
#include <QString>

class QWidget;

namespace velmora::shell {

// The windows whose caption ends with the open company's name: set at every login and when
// a new company is registered. Windows not made yet are skipped.
void setCompanyCaptions(const QString& companyName);
// A window just made takes the caption of the session's company.
void applyCompanyCaption(const QString& instance, QWidget* w);

} // namespace velmora::shell
