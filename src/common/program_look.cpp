#include "common/program_look.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>

namespace velmora {

QFont programFont()
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSize(9);
    return f;
}

void useTurkishLocale() { QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey)); }

namespace {

QDateTimeEdit* dateBoxOf(QObject* o)
{
    if (auto* d = qobject_cast<QDateTimeEdit*>(o))
        return d;
    if (auto* e = qobject_cast<QLineEdit*>(o))
        return qobject_cast<QDateTimeEdit*>(e->parent());
    return nullptr;
}

// Selects the first section or the one at the cursor, unless the user has selected a part
// of the text himself.
void selectSection(QDateTimeEdit* box, bool first)
{
    if (!box->hasFocus())
        return;
    const QLineEdit* edit = box->findChild<QLineEdit*>();
    if (edit && edit->hasSelectedText() && edit->selectedText() != edit->text())
        return;
    box->setSelectedSection(first ? box->sectionAt(0) : box->currentSection());
}

class DateTyping : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* ev) override
    {
        QDateTimeEdit* box = nullptr;
        switch (ev->type()) {
        case QEvent::FocusIn:
            // After the focus change is done (a click has placed the cursor by then).
            if ((box = qobject_cast<QDateTimeEdit*>(o))) {
                const bool first = static_cast<QFocusEvent*>(ev)->reason() != Qt::MouseFocusReason;
                QMetaObject::invokeMethod(box, [box, first] { selectSection(box, first); }, Qt::QueuedConnection);
            }
            break;
        case QEvent::MouseButtonRelease:
            if (!qobject_cast<QDateTimeEdit*>(o) && (box = dateBoxOf(o)))
                QMetaObject::invokeMethod(box, [box] { selectSection(box, false); }, Qt::QueuedConnection);
            break;
        case QEvent::KeyPress:
            if ((box = qobject_cast<QDateTimeEdit*>(o))) {
                const QString typed = static_cast<QKeyEvent*>(ev)->text();
                const QLineEdit* edit = box->findChild<QLineEdit*>();
                if (edit && typed.size() == 1 && typed[0].isPrint() && !typed[0].isLetterOrNumber() && !typed[0].isSpace()) {
                    const int at = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
                    if (at > 0 && at <= edit->text().size() && !edit->text()[at - 1].isDigit())
                        return true; // already at the start of the next section
                }
            }
            break;
        default:
            break;
        }
        return false;
    }
};

} // namespace

void installDateTyping(QApplication& app)
{
    static const char* const kInstalled = "velmoraDateTyping";
    if (app.property(kInstalled).toBool())
        return;
    app.setProperty(kInstalled, true);
    app.installEventFilter(new DateTyping(&app));
}

void applyProgramLook(QApplication& app)
{
    useTurkishLocale();
    QApplication::setFont(programFont());
    installDateTyping(app);
}

} // namespace velmora
