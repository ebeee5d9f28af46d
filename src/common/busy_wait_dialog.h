#pragma once
#include <QtGlobal>

namespace velmora {

// The text shown while the program waits for another program's write to the same file.
inline constexpr const char* kMsgBaskaProgramYaziyor =
    "Başka bir kullanıcı/program kayıt yapıyor, işinin bitmesi bekleniyor...";

// Makes the program's wait for another program's lock visible: after a moment of waiting a
// progress dialog with the text above and a "Vazgeç" button, gone again when the wait ends.
// "Vazgeç" ends the wait at once (the operation then fails and writes nothing).
void installBusyWaitDialog();

// The dialog's answer to one step of a wait (for tests: false once the user gave up).
bool showBusyWaitStep(qint64 waitedMs, int limitMs);

} // namespace velmora
