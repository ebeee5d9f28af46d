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

// The advice fits this system: printers are set up in the system's printer settings (CUPS),
// and the previews' PDF files need no printer at all.
inline constexpr const char* kMsgNoDefaultPrinter =
    "Sisteminizde varsayılan (default) yazıcı ayarlı değil.\n\r"
    "Program bununla da çalışır: raporları önizleyebilir ve PDF dosyası olarak kaydedebilirsiniz; "
    "PDF'e yazdırmak için yazıcı gerekmez.\n\r\n\r"
    "Kağıda yazdırmak için sisteminizin yazıcı ayarlarından (\"Ayarlar\" > \"Yazıcılar\" ya da CUPS: "
    "http://localhost:631) bir yazıcı ekleyip varsayılan yazıcı olarak seçin.";

} // namespace velmora::shell
