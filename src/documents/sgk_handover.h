#pragma once
#include <QString>
#include <functional>

namespace velmora {
class PersonRow;
}

namespace velmora::documents {

// Where the card hands the person over to the SGK web window from.
enum class HandoverEntry {
    EntryExitDocument,      // document 18 "SGK'ya Giriş-Çıkış e Bildirge"
    ServiceQueryDocument,   // document 23 "SGK Hizmet Sorgulama"
    EntryExitButton,        // `JvXPButton35` "SGK'ya Giriş Çıkışını Gönder"
    WorkplaceEntryExitButton, // `JvXPButton36` "İşyeri SGK'ya Giriş/Çıkış Gönder"
};

// The SGK window's page the hand-over ends on.
enum class SgkPage { Current, EntryExit, ServiceQuery, WorkplaceEntryExit };

struct HandoverPlan {
    QString addressLine; // `Edit1`
    QString personLine;  // `Edit2`
    SgkPage page = SgkPage::Current;
    QString workplace;   // the workplace whose credentials the workplace login uses
};

// The person header of the SGK window, one line each (line breaks of the fields become blanks).
QString sgkAddressLine(const PersonRow& person);
QString sgkPersonLine(const PersonRow& person);

// The hand-over of an entry. While the return flag is "Evet" (the card was opened from the SGK
// window, which stands on its page) only document 18 still opens a page.
HandoverPlan planHandover(const PersonRow& person, HandoverEntry entry, const QString& returnFlag);

// Runs a plan through the SGK window's hooks: the person header first, then the page.
void runHandover(const HandoverPlan& plan);

// The SGK window's return flag, as the card reads it; the SGK window supplies the reader.
void setReturnFlagReader(std::function<QString()> reader);
QString returnFlag();

} // namespace velmora::documents
