/*
 * Runs the checks that stand before a write into another company's file and opens the connection
 * only after the user has agreed. A failed check, a declined question or a failed connection gives
 * nullopt, and up to the user's yes the other-company connection is left as it was.
 */
#include "shell/other_company.h"

#include "common/company_code.h"
#include "common/connections.h"
#include "common/prompter.h"
#include "common/session.h"
#include "shell/company_registry.h"

namespace velmora::shell {

std::optional<QSqlDatabase> openOtherCompanyForWriting(const QString& code, const QString& what, Conn target)
{
    if (code.trimmed().isEmpty()) {
        prompter().info(QString::fromUtf8(kMsgFirmaAdiGirin));
        return std::nullopt;
    }
    // Only a well-formed code can name a file, so nothing typed can lead elsewhere.
    if (const auto problem = checkCompanyCode(code); problem != CompanyCodeProblem::None) {
        prompter().info(companyCodeMessage(problem));
        return std::nullopt;
    }
    // Session and connections are filled and emptied at different moments, so either one may still
    // name the open company.
    if (code.compare(session().companyCode(), Qt::CaseInsensitive) == 0 ||
        code.compare(connections().companyCode(), Qt::CaseInsensitive) == 0) {
        prompter().info(QString::fromUtf8(kMsgOtherIsOpenCompany));
        return std::nullopt;
    }
    const auto row = CompanyTable(connections().db(Conn::Genel)).byCode(code);
    if (!row) {
        prompter().info(u'"' + code + u'"' + QString::fromUtf8(kMsgFirmaMevcutDegil));
        return std::nullopt;
    }
    if (prompter().yesNo(QString::fromUtf8(kMsgConfirmOtherCompany).arg(what, row->name(), row->code())) != Answer::Yes)
        return std::nullopt;
    // The connect routines take no argument, so the code is stored first, in its registered form
    // rather than as typed. Both branches are then judged by the same flag.
    auto& c = connections();
    if (target == Conn::OtherCompanyLeave) {
        c.otherCompanyLeaveCode = row->code();
        c.DigerFirmaYillikIzinBaglan();
    } else {
        c.otherCompanyCode = row->code();
        c.DigerFirmaBaglan();
    }
    if (c.otherCompanyConnected != QLatin1String("E"))
        return std::nullopt;
    return c.db(target == Conn::OtherCompanyLeave ? Conn::OtherCompanyLeave : Conn::OtherCompany);
}

} // namespace velmora::shell
