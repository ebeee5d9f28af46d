#pragma once
#include <QString>

namespace velmora::shell {

// Declares the shell's tables (`bordroay` in company files; `sifreli` and `mast` in the
// general database).
void registerShellTables();

// Adds the shell's windows to the start-up order: the main window first, then the users,
// report text, about and help windows at their places.
void registerShellWindows();

// The program's start-up after the windows exist: on the first start, the first user and
// the master password are asked. False when the user cancelled them (the program ends).
bool firstStartSetup();

// Start-up with no default printer (`defaultPrinter` empty): the one message saying how to set
// one; the program starts all the same. True when the message was shown.
bool warnWhenNoDefaultPrinter(const QString& defaultPrinter);

inline constexpr const char* kMsgNoDefaultPrinter =
    "Default yazıcı ayarı olmadığı için çalışmayacaktır.\n\rProgramı çalıştırmak için \"Denetim Masası\" ve "
    "\"Yazıcılar\"\n\rseçeneğinden bir yazıcıyı default olarak ayarladıktan sonra\n\rprogramı çalıştırın.\n\r\n\r"
    "Sisteminize bağlı yazıcı yoksa \"Microsoft Print to PDF\" veya\n\r\"Microsoft XPS Document Writer\" ı default "
    "yazıcı olarak ayarlayabilirsiniz.";

} // namespace velmora::shell
