/*
 * Turns a month's wage split and its severance and notice totals into tab-separated text, then
 * takes the user through saving it. The offer runs in a fixed order: question, content, empty
 * check, folder, path, overwrite question, write. Each way of stopping has its own outcome, so a
 * caller can tell a declined question from a cancelled dialog. Amounts stay whole kuruş until they
 * are printed.
 */
#include "payroll_forms/transfer_file.h"

#include "common/cp1254.h"
#include "common/file_io.h"
#include "common/paths.h"
#include "common/prompter.h"
#include "common/rounding.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <cstdlib>

namespace velmora::payroll_forms {

// The sign is written apart from the digits because whole division would lose it: -5 kuruş gives 0
// lira, yet prints as "-0,05". The remainder is padded to two digits, so 2600505 becomes
// "26005,05".
QString transferAmount(std::int64_t kurus)
{
    const std::int64_t a = std::llabs(kurus);
    return QStringLiteral("%1%2,%3").arg(kurus < 0 ? QStringLiteral("-") : QString()).arg(a / 100).arg(a % 100, 2, 10, QLatin1Char('0'));
}

// Income tax goes on the line of its own payment type, while the stamp tax of these types is
// gathered on "302". A type with nothing paid is left out rather than written with zeros.
QByteArray transferFileBytes(const MonthlySplit& s, const payroll::SeveranceNoticeMonth& sn)
{
    QString out;
    const auto line = [&out](const char* code, std::int64_t a, std::int64_t b) {
        out += QLatin1String(code) + u'\t' + transferAmount(a) + u'\t' + transferAmount(b) + QStringLiteral("\r\n");
    };
    const std::int64_t severance = toKurus(sn.severance), notice = toKurus(sn.notice);
    if (s.minimum.earned > 0)
        line("011", s.minimum.earned, s.minimum.incomeTax);
    if (s.above.earned > 0)
        line("012", s.above.earned, s.above.incomeTax);
    if (severance > 0)
        line("013", severance, 0);
    if (notice > 0)
        line("015", notice, toKurus(sn.noticeIncomeTax));
    // With 1000,00 at the minimum, 500,00 above it and 200,00 notice pay, "302" carries 1700,00.
    const std::int64_t paid = s.minimum.earned + s.above.earned + severance + notice;
    if (paid > 0)
        line("302", paid, s.minimum.stampTax + s.above.stampTax + toKurus(sn.noticeStamp) + toKurus(sn.severanceStamp));
    return toCp1254(out);
}

QString transferFileName(const QString& companyCode, const WorkingPeriod& month)
{
    return QStringLiteral("MUHTASAR ") + companyCode + month.text() + QStringLiteral(".txt");
}

QString transferConfirmation(const QString& companyName, const WorkingPeriod& month, const QString& path)
{
    return companyName + QStringLiteral(" ünvanlı firmanın ") + QStringLiteral("\n\r") + QString::number(month.year())
           + QStringLiteral(" yılı ve ") + QStringLiteral("%1").arg(month.month(), 2, 10, QLatin1Char('0'))
           + QStringLiteral(" ayına ait muhtasar beyanname dosyası ") + QStringLiteral("\n\r") + QDir::toNativeSeparators(path)
           + QStringLiteral("\n\r") + QStringLiteral("adresine başarıyla kayıt edildi");
}

TransferPathChooser dialogTransferPathChooser()
{
    return [](const QString& title, const QString& proposed, const QString& filter, const QString& suffix) {
        QFileDialog dialog(dialogParent(nullptr), title, saveDialogStart(proposed), filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(suffix);
        // The program asks before replacing a file itself.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
        dialog.selectFile(QFileInfo(saveDialogStart(proposed)).fileName());
        // Either condition failing gives the empty text that offerTransferFile reads as cancelled.
        return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().first() : QString();
    };
}

QString transferQuestion(const QString& rows)
{
    if (rows.isEmpty())
        return kMsgTransferQuestion;
    return kMsgTransferQuestion + QStringLiteral("\n\rDosya yalnız şu bordro satırlarından hazırlanacaktır: ") + rows;
}

TransferOutcome offerTransferFile(const QString& companyCode, const QString& companyName, const WorkingPeriod& month,
                                  const std::function<QByteArray()>& bytes, const TransferPathChooser& choose, const QString& rows)
{
    if (prompter().yesNo(transferQuestion(rows)) != Answer::Yes)
        return TransferOutcome::Declined;
    // The content is made before the dialog, so an empty month ends here without asking for a path
    // or creating the folder.
    const QByteArray content = bytes();
    if (content.isEmpty()) {
        prompter().info(kMsgTransferNothing);
        return TransferOutcome::Nothing;
    }
    const QString folder = Paths::data(kTransferFolder);
    QDir().mkpath(folder);
    const QString path = choose(kTransferDialogTitle, QDir(folder).filePath(transferFileName(companyCode, month)),
                                QStringLiteral("Txt (*.txt)"), QStringLiteral("txt"));
    if (path.isEmpty())
        return TransferOutcome::Cancelled;
    // The program's dialog has its own overwrite question switched off, so this is the one that
    // protects an existing file.
    if (QFileInfo::exists(path) && prompter().yesNo(kMsgTransferOverwrite, Icon::Warning) != Answer::Yes) {
        prompter().info(kMsgTransferNotSaved);
        return TransferOutcome::Kept;
    }
    QString why;
    if (!writeFileAtomically(path, content, &why)) {
        // Both texts go in through one call: chained calls would take a "%2" inside the path as
        // the place for the reason.
        prompter().error(QStringLiteral("Muhtasar dosyası kayıt edilemedi:\n\r%1\n\r%2").arg(QDir::toNativeSeparators(path), why));
        return TransferOutcome::Failed;
    }
    prompter().info(transferConfirmation(companyName, month, path));
    return TransferOutcome::Written;
}

} // namespace velmora::payroll_forms
