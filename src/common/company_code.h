#pragma once
#include <QString>
#include <QStringList>

namespace velmora {

// A company code names the company's database files, so it is checked in this one place.
enum class CompanyCodeProblem {
    None,
    Empty,
    TooLong,        // more than kCompanyCodeMaxLength characters
    BadCharacter,   // anything but A-Z, a-z, 0-9
    ReservedPrefix, // starts with "PTakip" or "GTakip": would collide with another company's files
    Duplicate,      // an existing code, regardless of case
};

inline constexpr int kCompanyCodeMaxLength = 30;

// Letters A-Z, a-z and digits only, 1 to 30 characters: safe as part of a file name.
bool isWellFormedCompanyCode(const QString& code);
// True for the characters the code edit lets through.
bool isCompanyCodeChar(QChar c);

// The full check of a new code against the codes already registered.
CompanyCodeProblem checkCompanyCode(const QString& code, const QStringList& existingCodes = {});

// Messages of the check ("\n\r" is a line break).
inline constexpr const char* kMsgKodBos = "Firma kodunu boş geçemezsiniz.";
inline constexpr const char* kMsgKodUzun = "Firma kodu en fazla 30 karakter olabilir.";
inline constexpr const char* kMsgKodKarakter = "Firma kodunda yalnızca harf (A-Z, a-z) ve rakam kullanılabilir.";
inline constexpr const char* kMsgKodOnek = "Firma kodu \"PTakip\" veya \"GTakip\" ile başlayamaz.";
inline constexpr const char* kMsgKodMevcut = "Bu kodla kayıtlı bir firma var!\n\rBüyük/küçük harf farkı ayrı kod sayılmaz.";

// The message shown for a problem (empty for None).
QString companyCodeMessage(CompanyCodeProblem problem);

} // namespace velmora
