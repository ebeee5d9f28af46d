#include "timekeeping/clock_box.h"

#include "common/edited_record.h"
#include "common/prompter.h"
#include "common/widget_helpers.h"
#include "timekeeping/clock_time.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

namespace velmora::timekeeping {

QString clockKeyRefusal(const QString& caption, const QString& key, const QString& boxText)
{
    return QStringLiteral("\"%1\" kutusuna yazılan \"%2\" alınmadı: saat, saat ve dakika olarak dört rakamla "
                          "yazılır (örnek: 07:45).\n\rKutuda kalan saat: %3")
        .arg(caption, key, boxText);
}

namespace {

// The keys of a clock box, as a clerk types a time: a click into a box that holds no time starts
// the time at its first place, wherever the box was hit ("0745" is 07:45, never 00:07); a point
// or a comma is the separator ("7.45" is 07:45); a typed character that would land nowhere (a
// fifth digit, a letter, a minus) is refused with a word, once for the keys that follow it
// until the box's text or caret moves.
class ClockBoxKeys : public QObject {
public:
    explicit ClockBoxKeys(QLineEdit* box) : QObject(box), m_box(box)
    {
        QObject::connect(box, &QLineEdit::textEdited, this, [this] { m_told = false; });
        QObject::connect(box, &QLineEdit::cursorPositionChanged, this, [this] { m_told = false; });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_box)
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && !m_box->isReadOnly()) {
                // The box handles the release first; then a box without a time is taken whole,
                // so that the first key starts the time at its first place.
                m_box->removeEventFilter(this);
                QCoreApplication::sendEvent(m_box, event);
                m_box->installEventFilter(this);
                if (!m_box->hasSelectedText() && !holdsTime(clockText(m_box)))
                    m_box->selectAll();
                return true;
            }
            return false;
        case QEvent::FocusOut:
            m_told = false;
            return false;
        case QEvent::KeyPress:
            return key(static_cast<QKeyEvent*>(event));
        default:
            return false;
        }
    }

private:
    bool key(QKeyEvent* k)
    {
        const QString t = k->text();
        if (m_box->isReadOnly() || t.size() != 1 || !t.at(0).isPrint() || (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return false;
        QChar ch = t.at(0);
        if (ch == u'.' || ch == u',')
            ch = u':';
        bool landed = false;
        // A digit, the separator or a blank (which empties a place) is the box's to take.
        if (ch.isDigit() || ch == u':' || ch == u' ') {
            const QString before = m_box->text();
            const int at = m_box->cursorPosition();
            const bool selected = m_box->hasSelectedText();
            QKeyEvent typed(QEvent::KeyPress, ch == u':' ? int(Qt::Key_Colon) : k->key(), k->modifiers(), QString(ch));
            // Sent to the box past this filter: the box takes the key as its mask allows.
            m_box->removeEventFilter(this);
            QCoreApplication::sendEvent(m_box, &typed);
            m_box->installEventFilter(this);
            landed = selected || m_box->text() != before || m_box->cursorPosition() != at;
        }
        if (!landed && !m_told) {
            m_told = true;
            QString caption = EditedRecord::captionOf(m_box);
            if (caption.isEmpty())
                caption = m_box->objectName();
            prompter().warning(clockKeyRefusal(caption, t, clockText(m_box)));
        }
        return true;
    }

    QLineEdit* m_box;
    bool m_told = false;
};

} // namespace

QLineEdit* makeClockBox(const char* name, QWidget* parent, const QString& initial)
{
    QLineEdit* e = namedEdit(name, parent);
    e->setInputMask(QStringLiteral("00:00; "));
    e->setMaximumWidth(70);
    if (!initial.isEmpty())
        e->setText(initial);
    e->installEventFilter(new ClockBoxKeys(e));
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
