#include "declarations/declarations_shell.h"

#include "declarations/TMuhtasarF.h"
#include "declarations/TMuhtasarKodlarF.h"
#include "declarations/declaration_tab.h"
#include "shell/windows.h"

namespace velmora::declarations {

void registerDeclarationWindows()
{
    shell::WindowRegistry::add(71, QStringLiteral("MuhtasarKodlarF"), [] { return new TMuhtasarKodlarF; });
    shell::WindowRegistry::add(72, QStringLiteral("MuhtasarF"), [] {
        return new TMuhtasarF(shell::WindowRegistry::get<TMuhtasarKodlarF>(QStringLiteral("MuhtasarKodlarF")));
    });
    // The declaration being prepared is the month's: leaving the program, the company or the
    // month asks about its edits not saved.
    shell::WindowRegistry::askBeforeClosing(
        QStringLiteral("MuhtasarF"),
        [](QWidget* w) {
            auto* editor = qobject_cast<TMuhtasarF*>(w);
            return !editor || editor->mayDropEdits();
        },
        true);
    registerDeclarationTab();
}

} // namespace velmora::declarations
