/*
 * Checks the working-year box at three moments: a key as it is typed, the whole text when the box
 * is left, and its length at login. The key rules look only at the text before the key, so the
 * range 1950-2059 is enforced by yearOnLeave.
 */
#include "shell/year_box.h"

namespace velmora::shell {

bool yearKeyAccepted(const QString& current, QChar key)
{
    if (current.isEmpty())
        return key == u'1' || key == u'2' || key == kBackspace;
    if (current == QStringLiteral("1"))
        return key == u'9' || key == kBackspace;
    // QChar::isDigit also accepts digits of other scripts; the bound of 128 leaves 0 to 9.
    if (key.isDigit() && key.unicode() < 128)
        return current.size() < 4;
    return key == kBackspace || key == kEnter;
}

bool yearKeyTold(const QString& current, QChar key)
{
    return key != kBackspace && key != kEnter && key.isPrint() && !yearKeyAccepted(current, key);
}

QString yearKeyRefusal(const QString& caption, QChar key, const QString& current)
{
    return QStringLiteral("\"%1\" alanına \"%2\" yazılamaz (alanda \"%3\" var): bu alana 1950-2059 arasında dört haneli bir yıl yazılır.")
        .arg(caption, QString(key), current);
}

QString yearLeaveMessage(const QString& caption, const QString& typed, int kept)
{
    return QStringLiteral("\"%1\" alanına girilen \"%2\" 1950-2059 arasında bir yıl değil: yerine %3 yazıldı.")
        .arg(caption, typed, QString::number(kept));
}

int yearOnLeave(const QString& text, int currentYear)
{
    bool ok = false;
    // toInt clears ok on empty text, so a blank box gives currentYear.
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
