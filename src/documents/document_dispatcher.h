#pragma once
#include "documents/memo_writes.h"
#include "documents/sgk_forms.h"
#include "personnel/children.h"
#include "personnel/person_row.h"

#include <QDate>
#include <QStringList>
#include <QVariantMap>
#include <array>
#include <optional>
#include <vector>

namespace velmora::documents {

// The settings of the documents tab that the documents read.
struct DocumentOptions {
    QDate documentDate;              // `DateTimePicker1`
    bool printDocumentDate = true;   // `CheckBox6` "Belge Tarihi"
    bool printNoDate = false;        // `CheckBox7` "Belge Tarihini Yazdırma"
    bool byWorkplace = false;        // `isyeriCheck` "İşyeri Bazında Rapor Al"
    QDate today = QDate::currentDate();
};

// What a document reads: the card's person, the company row, the person's workplace row
// (when one of that exact name exists), the person's children in the card's order and the
// text of the card's exit-reason box.
struct DocumentContext {
    PersonRow person;
    QVariantMap company;
    std::optional<QVariantMap> workplace;
    std::vector<ChildRow> children;
    std::optional<ChildRow> chosenChild; // the child selected on the card
    QString exitReasonText;
};

// What follows the memo writes of a document.
enum class DocumentAction {
    None,            // no such item
    Disabled,        // the item is not available yet
    Preview,         // show the template
    ExtraInfo,       // lay out the extra-information grid, which fills and prints the template
    AnnualLeave,     // show the person in the annual-leave window
    SgkEntryExit,    // hand the person over to the SGK window's entry/exit page
    SgkServiceQuery, // hand the person over to the SGK window's service-record query
    Ending,          // severance, notice, release and termination documents: computed and printed by their own items
};

// The grid layout an extra-information document starts from.
enum class GridLayout { None, Vizite, Spouse, Child, Iab, Form2 };

struct DocumentPlan {
    int item = -1;
    QString templateName;
    MemoWrites writes;
    DocumentAction action = DocumentAction::None;
    ExtraKind kind = ExtraKind::None;
    GridLayout grid = GridLayout::None;
};

// The documents tab's dispatcher: one entry point per item of `yazayar`, each building the
// plan of its document from the person, the company and the tab's options.
class DocumentDispatcher {
public:
    using Builder = DocumentPlan (*)(const DocumentContext&, const DocumentOptions&);
    struct Item {
        const char* text;     // the item's caption
        const char* templ;    // the template, empty for documents shown in other windows
        Builder build;        // nullptr: the item is not available yet
    };
    static constexpr int kItemCount = 36;
    static const std::array<Item, kItemCount>& items();
    static QStringList itemTexts();

    // The plan of item `index` (0..35); an index outside gives DocumentAction::None.
    static DocumentPlan plan(int index, const DocumentContext& ctx, const DocumentOptions& options);
    // "Kimlik Bildirimi Tüm Personeller": Form 2 of every listed person.
    static DocumentPlan form2AllPlan(const DocumentOptions& options);
};

// The blocks the documents share, also for the documents built elsewhere.
// The standard date text of `Memo1` (literal date, "[DATE]" or nothing).
MemoWrite standardDate(const DocumentOptions& options);
// The letter employer block (`Memo61`, `Memo18`).
MemoWrites letterEmployerBlock(const DocumentContext& ctx, const DocumentOptions& options);
// The SGK-form employer block of items 0 to 5 (`Memo158` and the nine number memos).
MemoWrites sgkEmployerBlock(const DocumentContext& ctx, const DocumentOptions& options, bool withHeading);
// The contract address (`Memo7`).
MemoWrites contractAddress(const DocumentContext& ctx, const DocumentOptions& options);
// The nine parts of a workplace number (registration number followed by control and
// intermediary number): 1/4/2/2/7/3/2/2/3 characters; parts beyond the end are empty.
std::array<QString, 9> splitWorkplaceNumber(const QString& number);
// The overtime consent of a year and the filled family form.
QString overtimeConsentText(int year);
MemoWrites familyFormWrites(const DocumentContext& ctx, const DocumentOptions& options);

// The workplace row the documents use: only with "İşyeri Bazında Rapor Al" and a workplace named
// on the person.
const QVariantMap* usedWorkplace(const DocumentContext& ctx, const DocumentOptions& options);

} // namespace velmora::documents
