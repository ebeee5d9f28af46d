/*
 * Turns line edits into boxes for clock times or bounded whole numbers, through an event filter
 * object owned by the box. A typed character is checked against the text it would produce before
 * the box sees it. On leaving, the whole text is tidied, or the earlier text comes back with a
 * warning. Both kinds share one class, a digit count of 0 meaning a time. Reading a time is a free
 * function that the key handling and the leaving both use.
 */
#include "common/time_box.h"
#include "common/pasted_text.h"

#include "common/edited_record.h"
#include "common/prompter.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

namespace velmora {

namespace {

bool allDigits(const QString& s)
{
    // True for an empty text too, which lets readClockTime accept a missing part: ":30" becomes
    // 00:30.
    for (QChar ch : s)
        if (!ch.isDigit())
            return false;
    return true;
}

QString twoPlaces(int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }

// The box's name in a message: the caption given, else its label, else what stands around it.
QString boxCaption(const QLineEdit* box, const QString& given)
{
    QString c = given.isEmpty() ? EditedRecord::captionOf(box) : given;
    c = c.trimmed();
    while (c.endsWith(u':'))
        c.chop(1);
    // Qualified because the two-argument function here would otherwise hide the one declared
    // outside this unnamed namespace.
    return c.isEmpty() ? velmora::boxCaption(const_cast<QLineEdit*>(box)) : c;
}

// The keys, the clicks and the leaving of a time box or a whole-number box.
class TypedBox : public QObject {
public:
    // Being a child of the box ties the filter's life to it and lets settleTimeBox find it among
    // the box's children.
    TypedBox(QLineEdit* box, const QString& caption, int digits, int maximum)
        : QObject(box), m_box(box), m_caption(caption), m_digits(digits), m_maximum(maximum)
    {
        m_before = box->text();
        QObject::connect(box, &QLineEdit::textEdited, this, [this] {
            m_told = false;
            m_fresh = false;
        });
        QObject::connect(box, &QLineEdit::cursorPositionChanged, this, [this] { m_told = false; });
        QObject::connect(box, &QLineEdit::editingFinished, this, [this] { left(); });
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_box)
            return false;
        switch (event->type()) {
        case QEvent::FocusIn:
            m_before = m_box->text();
            m_told = false;
            m_fresh = true;
            return false;
        case QEvent::FocusOut:
            m_told = false;
            return false;
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && !m_box->isReadOnly()) {
                // The box handles the release first; then a click that selected nothing takes
                // the whole time, so that what is typed next replaces it wherever the click fell.
                passOn(event);
                if (!m_box->hasSelectedText() && !m_box->text().isEmpty())
                    m_box->selectAll();
                m_fresh = true;
                // Consumed, since the box already got this release through passOn and would
                // otherwise handle it twice.
                return true;
            }
            return false;
        case QEvent::KeyPress:
            return key(static_cast<QKeyEvent*>(event));
        default:
            return false;
        }
    }

private:
    bool clock() const { return m_digits == 0; }
    int longest() const { return clock() ? 5 : m_digits; }

    void passOn(QEvent* event)
    {
        // The filter comes off for the resend; left on, it would catch the same event again and
        // recurse without end.
        m_box->removeEventFilter(this);
        QCoreApplication::sendEvent(m_box, event);
        m_box->installEventFilter(this);
    }

    bool key(QKeyEvent* k)
    {
        // Backspace, the arrows and shortcuts go to the box untouched: their text is empty or
        // unprintable, or they come with Ctrl or Alt.
        const QString t = k->text();
        if (m_box->isReadOnly() || t.size() != 1 || !t.at(0).isPrint()
            || (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return false;
        // The first character typed after the box was entered or clicked starts a new time,
        // wherever the caret was put (Home, End, the arrows): never digits pushed into the old one.
        if (m_fresh && !m_box->hasSelectedText())
            m_box->selectAll();
        QChar ch = t.at(0);
        if (clock() && (ch == u'.' || ch == u','))
            ch = u':';
        const bool mayStand = ch.isDigit() || (clock() && ch == u':');
        // The text as it would stand after the key, so a replaced selection does not count towards
        // the length. With 07:45 selected, typing 8 gives one character and is taken; with the
        // caret merely inside it, six characters would result and the key is refused.
        QString after = m_box->text();
        if (m_box->hasSelectedText())
            after.replace(m_box->selectionStart(), m_box->selectedText().size(), ch);
        else
            after.insert(m_box->cursorPosition(), ch);
        if (!mayStand || after.size() > longest()) {
            if (!m_told) {
                m_told = true;
                const QString name = boxCaption(m_box, m_caption);
                prompter().warning(clock() ? clockKeyRefusal(name, t, m_box->text())
                                           : wholeNumberRefusal(name, t, m_maximum, m_box->text()));
            }
            return true;
        }
        // A new event is built because a typed point or comma has to reach the box as a colon.
        QKeyEvent typed(QEvent::KeyPress, ch == u':' ? int(Qt::Key_Colon) : k->key(), k->modifiers(), QString(ch));
        passOn(&typed);
        // Four digits are a whole time: shown as the box keeps it at once.
        if (clock() && m_box->text().size() == 4 && allDigits(m_box->text()))
            if (const auto shown = readClockTime(m_box->text()); shown && !shown->isEmpty())
                m_box->setText(*shown);
        // Four digits that are no time, such as 2575, stay as typed here and are refused when the
        // box is left.
        return true;
    }

public:
    // True when the text was kept (tidied), false when it was refused.
    bool left()
    {
        const QString typed = m_box->text();
        std::optional<QString> kept;
        if (clock()) {
            kept = readClockTime(typed);
        } else {
            // The digit count is tested before the value, and converting back drops leading zeros:
            // 007 becomes 7 where three digits are allowed.
            const QString n = typed.trimmed();
            if (n.isEmpty())
                kept = QStringLiteral("0");
            else if (allDigits(n) && n.size() <= m_digits && n.toInt() <= m_maximum)
                kept = QString::number(n.toInt());
        }
        if (!kept) {
            const QString name = boxCaption(m_box, m_caption);
            // Put back before the warning, so the box already holds the earlier text if the
            // message takes the focus and the leaving runs again.
            m_box->setText(m_before);
            prompter().warning(clock() ? clockTimeRefusal(name, typed, m_before)
                                       : wholeNumberRefusal(name, typed, m_maximum, m_before));
        } else if (*kept != typed) {
            m_box->setText(*kept);
        }
        m_before = m_box->text();
        return kept.has_value();
    }

private:

    QLineEdit* m_box;
    QString m_caption;
    int m_digits;  // 0 for a time box
    int m_maximum;
    // What a refusal brings back: taken at construction, on gaining focus and at the end of
    // left().
    QString m_before;
    // Set once a refused key has been reported; cleared by an edit, a caret move, or focus coming
    // or going.
    bool m_told = false;
    bool m_fresh = true; // nothing typed since the box was entered or clicked
};

} // namespace

std::optional<QString> readClockTime(const QString& typed)
{
    // Blanks are dropped inside the text as well as around it, so "7 45" reads as 745.
    QString s;
    for (QChar ch : typed)
        if (ch == u'.' || ch == u',')
            s += u':';
        else if (!ch.isSpace())
            s += ch;
    if (s.isEmpty() || s == u":")
        return QString();
    QString hours, minutes;
    if (const int colon = s.indexOf(u':'); colon >= 0) {
        // Splits at the first colon; a second one stays in the minutes and fails the digit test
        // below, as in "1:2:".
        hours = s.left(colon);
        minutes = s.mid(colon + 1);
        // One minute digit is not read as a time: "9:5" may be 09:05 or 09:50.
        if (hours.size() > 2 || (minutes.size() != 0 && minutes.size() != 2))
            return std::nullopt;
    } else if (s.size() <= 2) {
        hours = s;
    } else if (s.size() <= 4) {
        // The last two digits are the minutes: 745 splits into 7 and 45, 1230 into 12 and 30.
        hours = s.left(s.size() - 2);
        minutes = s.right(2);
    } else {
        return std::nullopt;
    }
    if (!allDigits(hours) || !allDigits(minutes))
        return std::nullopt;
    // Each part has at most two digits by now, so toInt cannot overflow; an empty part counts as
    // zero, making "9:" 09:00.
    const int h = hours.isEmpty() ? 0 : hours.toInt();
    const int m = minutes.isEmpty() ? 0 : minutes.toInt();
    if (h > 23 || m > 59)
        return std::nullopt;
    return twoPlaces(h) + u':' + twoPlaces(m);
}

QString clockTimeOf(const QString& typed) { return readClockTime(typed).value_or(typed); }

QString clockTimeRefusal(const QString& caption, const QString& typed, const QString& kept)
{
    // One arg call with all the strings fills the places in a single pass, so a "%2" typed into
    // the box is not taken for a place to fill.
    return QStringLiteral("\"%1\" kutusuna yazılan \"%2\" bir saat değil: saat 00-23, dakika 00-59 arasında, "
                          "saat ve dakika olarak yazılır (örnek: 07:45, 0745 veya 745).\n\r%3")
        .arg(caption, typed.trimmed(),
             kept.trimmed().isEmpty() ? QStringLiteral("Kutu önceki gibi boş kaldı.")
                                      : QStringLiteral("Kutuda önceki saat kaldı: %1").arg(kept));
}

QString clockKeyRefusal(const QString& caption, const QString& key, const QString& boxText)
{
    return QStringLiteral("\"%1\" kutusuna yazılan \"%2\" alınmadı: saat, saat ve dakika olarak yazılır "
                          "(örnek: 07:45, 0745 veya 745).\n\rKutuda kalan: %3")
        .arg(caption, key, boxText);
}

QString wholeNumberRefusal(const QString& caption, const QString& typed, int maximum, const QString& kept)
{
    return QStringLiteral("\"%1\" kutusuna yazılan \"%2\" alınmadı: bu kutuya 0 ile %3 arasında bir tam sayı "
                          "yazılır.\n\rKutuda kalan: %4")
        .arg(caption, typed.trimmed(), QString::number(maximum), kept);
}

bool settleTimeBox(QLineEdit* box)
{
    // Uses dynamic_cast because TypedBox has no Q_OBJECT macro, which qobject_cast would need.
    for (QObject* child : box->children())
        if (auto* rule = dynamic_cast<TypedBox*>(child))
            return rule->left();
    return true;
}

void makeTimeBox(QLineEdit* box, const QString& caption)
{
    // An input mask would put its own separators into the text and filter keys alongside TypedBox,
    // which judges the plain text.
    box->setInputMask(QString());
    new TypedBox(box, caption, 0, 0);
}

void makeWholeNumberBox(QLineEdit* box, int digits, int maximum, const QString& caption)
{
    box->setInputMask(QString());
    // A digits value of 0 would select the clock rules, so it must be at least 1 here.
    new TypedBox(box, caption, digits, maximum);
}

} // namespace velmora
