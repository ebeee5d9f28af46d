/*
 * Keeps a window open while one of its boxes holds a text it refuses, unless the user lets the
 * work go. A filter on the application sees a close before the window does and looks for such a
 * box. If it finds one, the Yes/No/Cancel answer decides whether the event goes on or stops there.
 * Other callers can use the same question with their own save and drop steps.
 */
#include "common/unsaved_work.h"

#include "common/amount_text.h"
#include "common/checked_entry.h"
#include "common/prompter.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

namespace velmora {

QString unsavedWorkQuestion(const QString& where, const QString& before)
{
    return where + QStringLiteral(" kayıt edilmemiş değişiklikler var.\n\r") + before
           + QStringLiteral(" kayıt edilsin mi?\n\r(Hayır: yazılanlar kaybolur.)");
}

bool askAboutUnsavedWork(const QString& question, const std::function<bool()>& save, const std::function<void()>& drop)
{
    switch (prompter().yesNoCancel(question)) {
    case Answer::Yes:
        // An empty `save` counts as not saved, so Yes then keeps the window.
        return save && save();
    case Answer::No:
        if (drop)
            drop();
        return true;
    case Answer::Cancel:
        break;
    }
    return false;
}

namespace {

// A window that asks about its own unsaved work itself.
const char kAsksItself[] = "velmoraAsksAboutOwnWork";

// The window's name in the question: its caption after the program's name.
QString windowWhere(const QWidget* window)
{
    QString title = window->windowTitle();
    // "A - B - C" gives "C"; a title without " - " is used whole.
    if (const qsizetype dash = title.lastIndexOf(QStringLiteral(" - ")); dash >= 0)
        title = title.mid(dash + 3);
    title = title.simplified();
    return title.isEmpty() ? QStringLiteral("Bu pencerede") : u'"' + title + QStringLiteral("\" penceresinde");
}

// Every close of a window (its "Kapat", its title bar's) is seen here before the window's own.
class RefusedBoxCloseQuestion : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* ev) override
    {
        // An application filter gets the events of every object, so the cast below needs the
        // widget check first.
        if (ev->type() != QEvent::Close || !o->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(o);
        // The check that may open the question stands last, so hidden or marked windows never
        // reach it.
        if (!w->isWindow() || !w->isVisible() || w->property(kAsksItself).toBool() || mayCloseWithRefusedBoxes(w))
            return false;
        // Returning true alone would leave the event accepted, and Qt would still close the
        // window.
        ev->ignore();
        return true;
    }
};

} // namespace

QWidget* refusedBoxOf(const QWidget* window)
{
    if (!window)
        return nullptr;
    for (QWidget* box : window->findChildren<QWidget*>()) {
        // The search also descends into child dialogs, whose boxes report another window().
        if (box->window() != window || !box->isEnabled())
            continue;
        auto* line = qobject_cast<QLineEdit*>(box);
        if (!line && !qobject_cast<QComboBox*>(box))
            continue;
        if (line && line->isReadOnly())
            continue;
        if ((!checkedEntryPasses(box) || (line && !amountEntryPasses(line))) && windowSaves(box))
            return box;
    }
    return nullptr;
}

void asksAboutOwnWork(QWidget* window) { window->setProperty(kAsksItself, true); }

bool mayCloseWithRefusedBoxes(QWidget* window)
{
    if (!window || !refusedBoxOf(window))
        return true;
    // The window may be destroyed while the question or the save runs; the null pointer then
    // answers false.
    const QPointer<QWidget> guarded(window);
    return askAboutUnsavedWork(
        unsavedWorkQuestion(windowWhere(window)),
        // The save says the refusal again and writes nothing: the window stays for mending.
        [guarded] { return guarded && pressWindowSave(guarded) && !refusedBoxOf(guarded); }, {});
}

void installRefusedBoxCloseQuestion(QApplication& app)
{
    // A second filter would ask again after a No.
    if (app.property("velmoraRefusedBoxCloseQuestion").toBool())
        return;
    app.setProperty("velmoraRefusedBoxCloseQuestion", true);
    app.installEventFilter(new RefusedBoxCloseQuestion(&app));
}

} // namespace velmora
