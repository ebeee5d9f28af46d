#include "shell/year_box.h"

namespace velmora::shell {

bool yearKeyAccepted(const QString& current, QChar key)
{
    if (current.isEmpty())
        return key == u'1' || key == u'2' || key == kBackspace;
    if (current == QStringLiteral("1"))
        return key == u'9' || key == kBackspace;
    return key.isDigit() && key.unicode() < 128 ? true : key == kBackspace || key == kEnter;
}

int yearOnLeave(const QString& text, int currentYear)
{
    bool ok = false;
    const int year = text.trimmed().toInt(&ok);
    if (!ok || year < 1950 || year >= 2060)
        return currentYear;
    return year;
}

QString yearForLogin(const QString& text, int currentYear)
{
    return text.size() < 4 ? QString::number(currentYear) : text;
}

} // namespace velmora::shell
