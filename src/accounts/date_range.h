#pragma once

class QDateEdit;
class QWidget;

namespace velmora::accounts {

// The current accounts' date range: from the first day of the working year to the last day of the
// working month, whatever today is; it follows the month when the month moves.
void followWorkingMonth(QWidget* window, QDateEdit* first, QDateEdit* last);

} // namespace velmora::accounts
