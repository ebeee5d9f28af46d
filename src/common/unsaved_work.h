#pragma once
#include <QString>
#include <functional>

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

} // namespace velmora
