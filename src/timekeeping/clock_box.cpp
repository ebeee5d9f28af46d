/*
 * Builds the clock-time boxes and moves text in and out of them, leaving the time format to the
 * shared time box so that each window reads times the same way.
 */
#include "timekeeping/clock_box.h"

#include "common/time_box.h"
#include "common/widget_helpers.h"

#include <QLineEdit>

namespace velmora::timekeeping {

QLineEdit* makeClockBox(const char* name, QWidget* parent, const QString& initial)
{
    QLineEdit* e = namedEdit(name, parent);
    e->setMaximumWidth(70);
    if (!initial.isEmpty())
        e->setText(initial);
    makeTimeBox(e);
    return e;
}

QString clockText(const QLineEdit* box) { return clockTimeOf(box->text()); }

void setClockText(QLineEdit* box, const QString& text)
{
    if (text.isEmpty())
        box->clear();
    else
        box->setText(text);
}

} // namespace velmora::timekeeping
