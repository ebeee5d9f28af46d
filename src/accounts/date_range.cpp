#include "accounts/date_range.h"

#include "common/session.h"

#include <QDateEdit>

namespace velmora::accounts {

void followWorkingMonth(QWidget* window, QDateEdit* first, QDateEdit* last)
{
    const auto follow = [first, last](const WorkingPeriod& month) {
        if (!month.isValid())
            return;
        first->setDate(QDate(month.year(), 1, 1));
        last->setDate(month.lastDay());
    };
    QObject::connect(&session(), &Session::periodChanged, window, follow);
    follow(session().period());
}

} // namespace velmora::accounts
