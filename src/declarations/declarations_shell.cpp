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
    registerDeclarationTab();
}

} // namespace velmora::declarations
