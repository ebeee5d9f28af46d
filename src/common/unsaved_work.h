#pragma once
#include <QString>
#include <functional>

class QApplication;
class QWidget;

namespace velmora {

// The question a window holding typed work not saved asks before that work would go (its
// "Kapat", its title bar's close, the program's close, another company or month): Evet saves
// it first, Hayır drops it, İptal keeps the window as it is. `where` names the window's work
// and whose it is ("Personel kartında (P001 Ali Yılmaz)").
// `before` says what is about to happen ("Kapatmadan önce").
QString unsavedWorkQuestion(const QString& where, const QString& before = QStringLiteral("Kapatmadan önce"));

// Asks `question` (Yes/No/Cancel). Yes runs `save`, which returns true once the work is written
// (a refusal says its own message and keeps the window); No runs `drop`. True when the window
// may go on (saved or dropped), false when it stays with the work as typed.
bool askAboutUnsavedWork(const QString& question, const std::function<bool()>& save,
                         const std::function<void()>& drop);

// ---- A box left holding a text it refuses is unsaved work of its window.
// The first box of `window` itself (not of a window it opens) whose window saves what it holds
// and which holds a text it refuses: a checked box or an amount box; null when none.
QWidget* refusedBoxOf(const QWidget* window);
// A window whose close asks about all its unsaved work itself, refused boxes included.
void asksAboutOwnWork(QWidget* window);
// The close of `window` (its "Kapat", its title bar's, the program's): while a box of it holds a
// refused text, asks the question above. Evet presses the window's save, which says the refusal
// again and writes nothing, so the window stays for mending; Hayır lets it go; İptal keeps it.
// True when the window may go.
bool mayCloseWithRefusedBoxes(QWidget* window);
// Every window's close of the application asks so, but a window marked asksAboutOwnWork: its
// own close asks.
void installRefusedBoxCloseQuestion(QApplication& app);

} // namespace velmora
