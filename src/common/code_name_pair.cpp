/*
 * Decides what happens when one of several edits describing the same list entry is left.
 * leaveCodeName looks the typed code and name up separately, then branches on the edit left and
 * weighs its text against the others. The result holds an entry to fill in, a refusal message, or
 * neither, in which case the typed texts stand. It keeps no state and touches no widget, so the
 * caller applies the result.
 */
#include "common/code_name_pair.h"

#include "common/turkish_text.h"

namespace velmora {

namespace {

bool sameText(const QString& a, const QString& b) { return TrLowerCase(a.trimmed()) == TrLowerCase(b.trimmed()); }

// Entries are handed on trimmed, so codes taken from two lookups can be compared with a plain ==.
CodeNameEntry trimmedEntry(const CodeNameEntry& e)
{
    CodeNameEntry out{e.code.trimmed(), e.name.trimmed(), {}};
    for (const QString& o : e.others)
        out.others << o.trimmed();
    return out;
}

std::optional<CodeNameEntry> entryByCode(const QList<CodeNameEntry>& entries, const QString& code)
{
    // A blank code names nothing, even if the list holds an entry without a code.
    if (code.trimmed().isEmpty())
        return std::nullopt;
    for (const CodeNameEntry& e : entries)
        if (e.code.trimmed() == code.trimmed())
            return trimmedEntry(e);
    return std::nullopt;
}

// Gives every entry of that name in list order, since a name, unlike a code here, may belong to
// several.
QList<CodeNameEntry> entriesByName(const QList<CodeNameEntry>& entries, const QString& name)
{
    QList<CodeNameEntry> out;
    if (name.trimmed().isEmpty())
        return out;
    for (const CodeNameEntry& e : entries)
        if (sameText(e.name, name))
            out << trimmedEntry(e);
    return out;
}

// Some further text is typed, and every one typed is the entry's.
bool othersMatch(const CodeNameEntry& e, const CodeNameEntry& typed)
{
    bool any = false;
    for (int i = 0; i < typed.others.size(); ++i) {
        if (typed.others[i].trimmed().isEmpty())
            continue;
        any = true;
        // value(i) gives an empty text past the end, so a further text typed where the entry has
        // none counts as a mismatch.
        if (!sameText(e.others.value(i), typed.others[i]))
            return false;
    }
    return any;
}

QString quoted(const QString& text) { return u'"' + text.trimmed() + u'"'; }

} // namespace

CodeNameLeave leaveCodeName(const QList<CodeNameEntry>& entries, const CodeNameWords& words, CodeNameEdit left,
                            const CodeNameEntry& typed)
{
    CodeNameLeave r;
    // With no list there is nothing to check against, so any text passes.
    if (entries.isEmpty())
        return r;
    const std::optional<CodeNameEntry> ofCode = entryByCode(entries, typed.code);
    const QList<CodeNameEntry> ofName = entriesByName(entries, typed.name);
    const QString pick = words.pickTogether.isEmpty() ? QString() : u'\n' + words.pickTogether;
    switch (left.kind) {
    case CodeNameEdit::Code:
        if (typed.code.trimmed().isEmpty())
            return r;
        // The code just left decides alone: a listed code brings its own name and further texts,
        // replacing a different name typed earlier.
        if (ofCode) {
            r.entry = ofCode;
        } else if (!ofName.isEmpty()) {
            // The code is unlisted but the name is known, so the message offers each code that
            // name has. With both unlisted, the result stays empty and the new pair is accepted.
            QStringList codes;
            for (const CodeNameEntry& e : ofName)
                codes << e.code;
            r.message = words.codeCaption + u' ' + quoted(typed.code) + u' ' + words.listed + QStringLiteral(" yok; ")
                        + quoted(ofName.first().name) + u' ' + words.entryOf + QStringLiteral(" kodu ")
                        + codes.join(QStringLiteral(" ya da ")) + u'.' + pick;
        }
        return r;
    case CodeNameEdit::Name:
        if (typed.name.trimmed().isEmpty())
            return r;
        // A name carried by one entry settles it, whatever code stands beside it.
        if (ofName.size() == 1) {
            r.entry = ofName.first();
        } else if (ofName.size() > 1) {
            // A listed code takes precedence in telling namesakes apart; further texts count only
            // without one. With namesakes coded 10 and 20, a typed 20 picks the second, while a
            // listed 30 of another name picks neither, even if the further texts fit.
            for (const CodeNameEntry& e : ofName)
                if ((ofCode && e.code == ofCode->code) || (!ofCode && othersMatch(e, typed)))
                    r.entry = e;
            if (!r.entry) {
                // Each candidate is shown as its further texts followed by its code, so the clerk
                // can see what sets them apart.
                QStringList places;
                for (const CodeNameEntry& e : ofName)
                    places << (e.others + QStringList{e.code}).join(u' ');
                r.message = words.nameCaption + u' ' + quoted(typed.name) + QStringLiteral(" adını birden çok ") + words.entry
                            + QStringLiteral(" taşıyor (") + places.join(QStringLiteral(", "))
                            + QStringLiteral("); hangisi olduğu belli değil.") + pick;
            }
        } else if (ofCode) {
            r.message = words.nameCaption + u' ' + quoted(typed.name) + u' ' + words.listed + QStringLiteral(" yok; ")
                        + words.codeCaption + u' ' + ofCode->code + u' ' + quoted(ofCode->name) + u' ' + words.entryOf
                        + QStringLiteral(" kodu.") + pick;
        }
        return r;
    case CodeNameEdit::Other: {
        // The entry the code and the name name: by the code, else by a name only one entry carries.
        const std::optional<CodeNameEntry> named = ofCode ? ofCode : ofName.size() == 1 ? std::optional(ofName.first()) : std::nullopt;
        // Neither code nor name settles on one entry, so there is nothing to hold the further text
        // against and it stays as typed.
        if (!named)
            return r;
        const int i = left.other;
        // An emptied further text is the entry's again.
        if (typed.others.value(i).trimmed().isEmpty() || sameText(named->others.value(i), typed.others.value(i)))
            r.entry = named;
        else
            r.message = words.otherCaptions.value(i) + u' ' + quoted(typed.others.value(i)) + QStringLiteral(" olamaz: ")
                        + quoted(named->name) + u' ' + words.entry + QStringLiteral(" (") + named->code + QStringLiteral(") ")
                        + words.otherPlaces.value(i).arg(named->others.value(i)) + u'.';
        return r;
    }
    }
    return r;
}

} // namespace velmora
