/*
 * Supplies the pick lists of codes: column captions, rows, and a text search over them. Rows come
 * either from the shipped lists or from a file whose path codeTablePath gives, and both sources
 * yield the same list of text rows. The search works on such rows without knowing which table they
 * belong to.
 */
#include "declarations/code_tables.h"

#include "common/code_lists.h"
#include "common/cp1254.h"
#include "common/file_io.h"
#include "common/list_file.h"
#include "common/shipped_data.h"
#include "common/turkish_text.h"
#include "declarations/comma_text.h"

namespace velmora::declarations {

QStringList codeTableHeaders(CodeTable t)
{
    switch (t) {
    case CodeTable::IncomeTypes:
    case CodeTable::IncomeTypesFull:
        return {QStringLiteral("Tür Kodu"), QStringLiteral("Grup"), QStringLiteral("Açıklama")};
    case CodeTable::DocumentKinds: return {QStringLiteral("Belge Türü")};
    case CodeTable::VatWithholding: return {QStringLiteral("Kodu"), QStringLiteral("Adı")};
    case CodeTable::TaxOffices:
        return {QStringLiteral("Vergi Dairesi Adı"), QStringLiteral("Vergi Dairesi İli"), QStringLiteral("Vergi Dairesi Kodu")};
    case CodeTable::RegistryOffices: return {QStringLiteral("TCM Kodu"), QStringLiteral("Ticaret Sicil Müdürlüğü Adı")};
    case CodeTable::Countries: return {QStringLiteral("Ülke Kodu"), QStringLiteral("Ülke Adı")};
    }
    return {};
}

// The tables that get an empty list here are the ones codeTablePath has a file for.
QList<QStringList> builtInCodeTable(CodeTable t)
{
    switch (t) {
    case CodeTable::IncomeTypes:
        return shipped::codeList(QStringLiteral("withholding_income_types"),
                                 {QStringLiteral("code"), QStringLiteral("group"), QStringLiteral("explanation")});
    case CodeTable::DocumentKinds:
        return shipped::codeList(QStringLiteral("payment_document_kinds"), {QStringLiteral("kind")});
    case CodeTable::VatWithholding:
        return shipped::codeList(QStringLiteral("vat_withholding_codes"), {QStringLiteral("code"), QStringLiteral("name")});
    default:
        return {};
    }
}

// An unreadable file gives nullopt, which a caller can tell apart from a file without rows. The
// number of fields in a line is not checked, so rows may differ in length.
std::optional<QList<QStringList>> readCodeTableFile(const QString& path)
{
    const auto bytes = readWholeFile(path);
    if (!bytes)
        return std::nullopt;
    QList<QStringList> rows;
    for (const QString& line : splitLines(fromCp1254(*bytes)))
        rows.append(splitCommaText(line));
    return rows;
}

QString codeTablePath(CodeTable t)
{
    switch (t) {
    case CodeTable::IncomeTypesFull: return codeListPath(kTurKoduFile);
    case CodeTable::TaxOffices: return codeListPath(kVergiDaireleriFile);
    case CodeTable::RegistryOffices: return codeListPath(kTicaretSicilFile);
    case CodeTable::Countries: return codeListPath(kUlkeKodlariFile);
    default: return {};
    }
}

int searchCodeRows(const QList<QStringList>& rows, int column, int current, const QString& text)
{
    return searchCodeRows(rows, QList<int>{column}, current, text);
}

// Starts at the row after current and wraps round, testing current itself last, so repeated calls
// step through the matches and a sole match is found again. With 5 rows and current 4 the order is
// 0, 1, 2, 3, 4; current -1 also starts at row 0. Returns -1 for an empty text, no rows or no
// match.
int searchCodeRows(const QList<QStringList>& rows, const QList<int>& columns, int current, const QString& text)
{
    const QString needle = TrLowerCase(text);
    if (needle.isEmpty() || rows.isEmpty())
        return -1;
    const int n = static_cast<int>(rows.size());
    int r = current;
    for (int step = 0; step < n; ++step) {
        r = (r + 1) % n;
        // The remainder of a negative number is negative in C++, so a current below -1 is brought
        // back into range.
        if (r < 0)
            r += n;
        // value() gives an empty text for a column the row lacks, which cannot contain the
        // non-empty needle.
        for (int column : columns)
            if (TrLowerCase(rows[r].value(column)).contains(needle))
                return r;
    }
    return -1;
}

} // namespace velmora::declarations
