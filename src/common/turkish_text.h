#pragma once
#include <QString>
#include <string_view>

namespace velmora {

// Turkish case mapping. Both first trim leading and trailing blanks and control characters
// (every character up to U+0020), then map I/ı/İ/i and Ç Ğ Ö Ş Ü by the Turkish rule; any
// other letter goes only through the plain A-Z/a-z mapping, every other character is left
// as it is.
QString TrLowerCase(const QString& text);
QString TrUpperCase(const QString& text);

// Trimmed, the first character made capital and every other small, by the two mappings above.
QString TrCapitalize(const QString& text);

// True when TrLowerCase(needle) occurs in TrLowerCase(haystack). An empty needle (after
// trimming) never matches, as the list searches need (Delphi's Pos of an empty text is 0).
bool trContains(const QString& haystack, const QString& needle);

// A total order for sorting names in Turkish (usable as an SQLite collation):
//  1. letters by the Turkish alphabet a b c ç d e f g ğ h ı i j k l m n o ö p (q) r s ş t u ü v
//     (w x) y z, case-insensitively by the Turkish rule (I~ı, İ~i); â î û count as a i u there.
//     Other letters follow z, by their small form's UTF-16 code; every non-letter (blank,
//     digit, punctuation, characters outside the BMP) sorts before all letters, by UTF-16
//     code. Shorter prefix first.
//  2. ties: plain letter before its circumflexed form (a < â);
//  3. then small before capital (ali < Ali);
//  4. then UTF-16 code units, so only identical texts compare equal.
// No trimming. Returns a negative number, 0 or a positive number.
int turkishCompare(const QString& a, const QString& b);
// The same order for two UTF-8 texts (as SQLite hands them), without converting plain ASCII.
int turkishCompareUtf8(std::string_view a, std::string_view b);

// True when the text holds a control character (U+0000-U+001F, U+007F-U+009F) other than those
// in `allowed` (e.g. "\n\r" for a text of several lines). Such a character cuts a workbook cell
// short (NUL) or makes a spreadsheet read a field as a formula (tab, carriage return).
bool hasControlCharacters(const QString& text, const QString& allowed = {});

// turkishCompare(a, b) < 0, for std::sort and friends.
struct TurkishLess {
    bool operator()(const QString& a, const QString& b) const { return turkishCompare(a, b) < 0; }
};

} // namespace velmora
