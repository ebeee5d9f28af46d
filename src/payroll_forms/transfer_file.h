#pragma once
#include "common/working_period.h"
#include "payroll/severance_notice_totals.h"
#include "payroll_forms/withholding_split.h"

#include <QByteArray>
#include <QString>
#include <functional>

namespace velmora::payroll_forms {

inline const QString kMsgTransferQuestion = QStringLiteral(
    "Matrah ve vergi bildiriminin e Bildirgeye aktarımı için dosya oluştursun mu?\n\rOluşturulan bu dosya e Bildirge giriş "
    "ekranından ok tuşuyla bildirgeye aktarılabilir");
inline const QString kMsgTransferOverwrite = QStringLiteral("Dosya mevcut Üzerine kayıt edilsinmi?");
inline const QString kMsgTransferNotSaved = QStringLiteral("Kayıt işlemi yapılamadı.");
// A month with nothing paid has no line to write: no empty file is made.
inline const QString kMsgTransferNothing =
    QStringLiteral("Bu ayın bordrosunda muhtasar dosyasına yazılacak bir tutar yok. Dosya oluşturulmadı.");
inline const QString kTransferDialogTitle = QStringLiteral("Velmora Muhtasar Dosyası Hazırlama");
inline const QString kTransferFolder = QStringLiteral("Muhtasar");

// The withholding transfer file the e-declaration entry screen takes over: one line per
// payment type ("011", "012", "013", "015", "302"), tab-separated amounts "#0.00" with the
// decimal comma, Windows-1254, lines ended by CR LF. The rows below the minimum wage have no
// line. An empty month gives an empty file.
QByteArray transferFileBytes(const MonthlySplit& split, const payroll::SeveranceNoticeMonth& severance);
// An amount as the file writes it: "26005,50", "0,00", "-3,10".
QString transferAmount(std::int64_t kurus);
// "MUHTASAR DEMO202501.txt".
QString transferFileName(const QString& companyCode, const WorkingPeriod& month);
// The question before the file: kMsgTransferQuestion, and under a restriction a line naming
// the rows the file is made of (`rows`, e.g. "İşyeri: Merkez").
QString transferQuestion(const QString& rows);
// The success text naming the company, the month and the file.
QString transferConfirmation(const QString& companyName, const WorkingPeriod& month, const QString& path);

// The save dialog: title, proposed full path, filter and suffix in; the chosen path out, empty
// when cancelled.
using TransferPathChooser = std::function<QString(const QString& title, const QString& proposed, const QString& filter,
                                                  const QString& suffix)>;
// The program's dialog.
TransferPathChooser dialogTransferPathChooser();

enum class TransferOutcome { Declined, Nothing, Cancelled, Kept, Written, Failed };

// Asks whether to write the file, lets the user choose where (starting in the data root's
// `Muhtasar` folder), asks before replacing a file, and writes through a temporary file that
// replaces the old one only when complete; a failure says so and keeps any old file.
// `bytes` is called only when the user wants the file.
TransferOutcome offerTransferFile(const QString& companyCode, const QString& companyName, const WorkingPeriod& month,
                                  const std::function<QByteArray()>& bytes, const TransferPathChooser& choose,
                                  const QString& rows = {});

} // namespace velmora::payroll_forms
