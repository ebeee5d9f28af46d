#include "timekeeping/clock_box.h"

#include "common/widget_helpers.h"
#include "timekeeping/clock_time.h"

#include <QLineEdit>

namespace velmora::timekeeping {

QLineEdit* makeClockBox(const char* name, QWidget* parent, const QString& initial)
{
    QLineEdit* e = namedEdit(name, parent);
    e->setInputMask(QStringLiteral("00:00; "));
    e->setMaximumWidth(70);
    if (!initial.isEmpty())
        e->setText(initial);
    QObject::connect(e, &QLineEdit::editingFinished, e, [e] {
        const QString t = clockText(e);
        const QString tidy = tidyBox(t);
        if (tidy != t)
            e->setText(tidy);
    });
    return e;
}

QString clockText(const QLineEdit* box) { return box->displayText(); }

void setClockText(QLineEdit* box, const QString& text)
{
    if (text.isEmpty())
        box->clear();
    else
        box->setText(text);
}

} // namespace velmora::timekeeping
