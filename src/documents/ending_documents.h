#pragma once
#include "common/row_store.h"
#include "common/working_period.h"
#include "documents/ending_store.h"
#include "documents/notice.h"
#include "documents/severance.h"
#include "rates/month_params.h"

#include <QDate>
#include <QSqlDatabase>
#include <functional>
#include <memory>
#include <optional>

namespace velmora::reporting {
class Report;
}

namespace velmora::documents {

// The employer lines of a letter: the address and the SGK number, as literal texts.
struct EndingEmployerBlock {
    QString address;
    QString sgkNumber;
};

// What the documents tab hands to each of the ending documents.
struct EndingDocumentInput {
    QSqlDatabase db;                // the company file (pers, bordro, aypuantaj, isyeri)
    Row person;                     // the card's person as shown, pending edits included
    Row company;                    // the company's own row
    std::optional<Row> workplace;   // the person's workplace row; looked up when not given
    QDate documentDate;             // "Rapor Tarihi"
    bool printDocumentDate = true;  // "Belge Tarihi"
    bool printNoDate = false;       // "Belge Tarihini Yazdırma"
    bool workplaceBased = false;    // "İşyeri Bazında Rapor Al"
    std::optional<EndingEmployerBlock> employer; // the tab's letter block; composed here when not given
    QString exitReasonText;         // the text the card's exit-reason box shows
    SeveranceSettings settings;     // "Kıdem Tazminatı Ayarları"
    // The legal rates of a month; the open company's rates when not set.
    std::function<rates::MonthParams(const WorkingPeriod&)> rates;
};

// A prepared document: the report to preview (none when the document was refused or could
// not be made; the reason was told through the prompter) and what was stored on the person.
struct EndingDocumentResult {
    std::unique_ptr<reporting::Report> report;
    StoreOutcome stored = StoreOutcome::NotAsked;
    Row storedValues; // the fields written on the person, for the card to show
    std::optional<SeveranceResult> severance;
    std::optional<NoticeResult> notice;
    EndingDocumentResult();
    EndingDocumentResult(EndingDocumentResult&&) noexcept;
    EndingDocumentResult& operator=(EndingDocumentResult&&) noexcept;
    ~EndingDocumentResult();
};

// The documents tab's items, one function each.
EndingDocumentResult severanceItem(const EndingDocumentInput& in);        // 6 "Kıdem Tazminatı Hesaplama"
EndingDocumentResult noticeItem(const EndingDocumentInput& in);           // 7 "İhbar Tazminatı Hesaplama"
EndingDocumentResult releaseItem(const EndingDocumentInput& in);          // 8 "İbraname"
EndingDocumentResult noticeLetterItem(const EndingDocumentInput& in);     // 12 "Fesih Bildirimi (Tebligat)"
EndingDocumentResult dismissalItem(const EndingDocumentInput& in);        // 13 "Fesih Bildirimi (İhbarsız)"
EndingDocumentResult resignationItem(const EndingDocumentInput& in);      // 20 "İstifa Dilekçesi"
EndingDocumentResult releaseTotalItem(const EndingDocumentInput& in);     // 22 "İbraname (Yeni)"
EndingDocumentResult releasePaymentsItem(const EndingDocumentInput& in);  // 34 "İbraname (Yeni2)"

// The item's function for a documents-tab index, or none for the other items.
using EndingItem = EndingDocumentResult (*)(const EndingDocumentInput&);
EndingItem endingItem(int index);

// The letter employer block: the company's address and SGK number parts, or the workplace's
// when the document is workplace based, the person has a workplace and its row is known.
EndingEmployerBlock endingEmployerBlock(const EndingDocumentInput& in);

// The exit month's payments of the newer release (item 34), as the memo texts they print.
struct ReleasePayments {
    bool payrollFound = false;
    QString wage, deductions, net, allowance, overtime, restDays, holidays, leavePay; // Memo66..
    double total = 0; // net severance and notice pay, plus the month's net paid
};
ReleasePayments releasePayments(const QSqlDatabase& db, const Row& person);

inline const QString kEndingNoEntryDate =
    QStringLiteral("Personelin işe giriş tarihi girilmemiş! Hesaplama yapılamaz.");

} // namespace velmora::documents
