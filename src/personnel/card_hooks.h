#pragma once
#include <QString>

namespace velmora::cardhook {

// Calls of the personnel card that later subsystems answer; the argument is the card's
// person's code. Each button stays disabled until its subsystem has added the handler.
// "SGK'ya Giriş Çıkışını Gönder": the person's SGK entry or exit notice.
inline const QString SgkEntryExit = QStringLiteral("SGKGirisCikisGonder");
// "İşyeri SGK'ya Giriş/Çıkış Gönder": the notice through the workplace's own SGK login.
inline const QString WorkplaceSgkEntryExit = QStringLiteral("IsyeriSGKGirisCikisGonder");
// "Hesaplanmış Bordrolarına Bak": the payroll history window for the person.
inline const QString PayrollHistory = QStringLiteral("HesaplanmisBordrolarinaBak");

} // namespace velmora::cardhook
