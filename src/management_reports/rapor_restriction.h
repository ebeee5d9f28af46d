#pragma once
#include <QString>
#include <QVariantList>

namespace velmora::management {

// The reporting window's filter of the leave and severance lists: "İşten Çıkanlara Hesaplama
// Yapma" and the workplace and department pairs of a combo and its "Seç" box.
struct RaporRestriction {
    bool leaversOff = true; // CheckBox1
    bool workplaceChecked = false;
    QString workplace; // `isyeri`
    bool departmentChecked = false;
    QString department; // `calistigi_bolum`

    // A pair is set when its box is checked and its combo holds text, unset when its box is
    // not checked. A checked box over an empty combo is neither: then no rule of the filter
    // holds and every record passes, leavers included.
    enum class Pair { Unset, Set, Neither };
    Pair workplacePair() const;
    Pair departmentPair() const;

    // The record test: exact text comparisons; `hasExit` is a filled `cikis_tarihi`.
    bool passes(const QString& isyeri, const QString& bolum, bool hasExit) const;
    // The same as an SQL condition over `pers` (prefix such as "p."), values appended to
    // `values` in order; empty when every record passes.
    QString sql(QVariantList& values, const QString& prefix = {}) const;
};

} // namespace velmora::management
