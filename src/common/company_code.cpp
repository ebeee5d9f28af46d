/*
 * Checks a company code and turns the outcome into a message. checkCompanyCode returns the first
 * problem it meets, which companyCodeMessage maps to text. isWellFormedCompanyCode judges form
 * alone, so a reserved prefix or a duplicate still passes it.
 */
#include "common/company_code.h"

namespace velmora {

bool isCompanyCodeChar(QChar c)
{
    const char16_t u = c.unicode();
    // Explicit ranges keep out letters such as 'ş', which QChar::isLetter would accept.
    return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9');
}

bool isWellFormedCompanyCode(const QString& code)
{
    // The loop below would accept an empty code, so it is refused here.
    if (code.isEmpty() || code.size() > kCompanyCodeMaxLength)
        return false;
    for (const QChar c : code)
        if (!isCompanyCodeChar(c))
            return false;
    return true;
}

CompanyCodeProblem checkCompanyCode(const QString& code, const QStringList& existingCodes)
{
    if (code.isEmpty())
        return CompanyCodeProblem::Empty;
    // Characters are tested before length: a 31-character code containing a space gives
    // BadCharacter, not TooLong.
    for (const QChar c : code)
        if (!isCompanyCodeChar(c))
            return CompanyCodeProblem::BadCharacter;
    if (code.size() > kCompanyCodeMaxLength)
        return CompanyCodeProblem::TooLong;
    // The leave and time-clock files are "PTakip"/"GTakip" + code in the same folder.
    for (const char* prefix : {"PTakip", "GTakip"})
        if (code.startsWith(QLatin1String(prefix), Qt::CaseInsensitive))
            return CompanyCodeProblem::ReservedPrefix;
    // File names differ only by case on some file systems, so codes must too.
    if (existingCodes.contains(code, Qt::CaseInsensitive))
        return CompanyCodeProblem::Duplicate;
    return CompanyCodeProblem::None;
}

QString companyCodeMessage(CompanyCodeProblem problem)
{
    switch (problem) {
    case CompanyCodeProblem::None: break;
    case CompanyCodeProblem::Empty: return QString::fromUtf8(kMsgKodBos);
    case CompanyCodeProblem::TooLong: return QString::fromUtf8(kMsgKodUzun);
    case CompanyCodeProblem::BadCharacter: return QString::fromUtf8(kMsgKodKarakter);
    case CompanyCodeProblem::ReservedPrefix: return QString::fromUtf8(kMsgKodOnek);
    case CompanyCodeProblem::Duplicate: return QString::fromUtf8(kMsgKodMevcut);
    }
    return {};
}

} // namespace velmora
