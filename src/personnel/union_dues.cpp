/*
 * Works out a month's union due from a rule and keeps the two tables behind it, the unions and
 * their members. Saving a member writes the union's code and name and the deduction rule into the
 * member's own row, and memberRule later reads the rule from that row alone, ready for unionDue. A
 * window that edits members calls rememberMembers first and hands the same LoadedRows to
 * saveMember, which then merges against that snapshot instead of overwriting the row. The save
 * methods return the key of the row, or 0 or -1 when the save was refused.
 */
#include "personnel/union_dues.h"

#include "common/database.h"
#include "common/edited_record.h"
#include "common/loaded_rows.h"
#include "common/number_text.h"
#include "common/prompter.h"
#include "common/rounding.h"
#include "common/turkish_text.h"
#include "common/row_fields.h"
#include "personnel/definitions_schema.h"
#include "personnel/pers_schema.h"

namespace velmora {

double unionDue(const UnionRule& rule, double grossEarned, double dailyWage)
{
    if (rule.form == kDueRate)
        return R2(grossEarned * rule.rate / 100.0);
    // Rounded once, at the end: 1000 a day over 7.5 hours for 2 hours gives 266.67, where an
    // hourly wage rounded first (133.33) would give 266.66.
    if (rule.form == kDueHours)
        return rule.dailyHours > 0 ? R2(dailyWage / rule.dailyHours * rule.hours) : 0.0;
    if (rule.form == kDueAmount)
        return R2(rule.amount);
    return 0.0;
}

namespace {

// The columns saveUnion copies from the window's map. A key the map lacks is still set, to an
// invalid QVariant, so a caller passes the full set even when it corrects a single field.
const QStringList kUnionFields{QStringLiteral("sendika_kodu"),   QStringLiteral("sendika_adi"),
                               QStringLiteral("kesinti_tutari"), QStringLiteral("kesinti_orani"),
                               QStringLiteral("kesinti_saat"),   QStringLiteral("kesinti_cal_saati"),
                               QStringLiteral("kesinti_sekli"),  QStringLiteral("vergi_muaf")};

// A member's rule in `sendikalilar`.
const Field<UnionRule> kMemberRuleFields[] = {{"skesinti_sekli", &UnionRule::form},
                                              {"kesinti_tutari", &UnionRule::amount},
                                              {"kesinti_oran", &UnionRule::rate},
                                              {"kesinti_saat", &UnionRule::hours},
                                              {"kesinti_yap_saat", &UnionRule::dailyHours}};

// Text that StrToMoney rejects becomes 0, which saveMember takes as "not given"; the conversion
// error does not reach the window.
double amountOf(const QString& text)
{
    try {
        return StrToMoney(text);
    } catch (const ConversionError&) {
        return 0.0;
    }
}

} // namespace

int UnionStore::saveUnion(const QVariantMap& row) const
{
    if (row.value(QStringLiteral("sendika_kodu")).toString().isEmpty())
        return 0;
    // The window's fields are written whole; the spare columns keep what they hold.
    Row r;
    for (const QString& f : kUnionFields)
        r.set(f, row.value(f));
    // A missing or non-numeric `sid` reads as 0 and so counts as a new union.
    const int sid = row.value(QStringLiteral("sid")).toInt();
    r.set(QStringLiteral("sid"), sid);
    RowStore store(m_db, unionTable());
    if (sid > 0 && !store.load(sid)) {
        // The union corrected is no longer in the open file: never a new union instead.
        prompter().warning(QString::fromUtf8(kMsgRecordGone));
        return -1;
    }
    const QString name = TrUpperCase(r.text(QStringLiteral("sendika_adi")).trimmed());
    // Only a new union is checked by name: a positive `sid` that got past the load above makes
    // this condition false, so a correction may keep a name another union has. Both sides are
    // trimmed and upper-cased, which makes " Kaya Sen" and "KAYA SEN" the same name.
    if (!name.isEmpty() && !(sid > 0 && store.load(sid)))
        for (const Row& other : store.list())
            if (TrUpperCase(other.text(QStringLiteral("sendika_adi")).trimmed()) == name) {
                prompter().info(QString::fromUtf8(kMsgUnionExists));
                return -1;
            }
    return int(store.upsert(r));
}

void UnionStore::removeUnion(int sid) const
{
    // Members keep the rule they copied.
    RowStore(m_db, unionTable()).remove(sid);
}

// Sorted by `ssid` so that the first row of a repeated code is the one remembered. saveMember and
// memberRule pick their row by the same order; with another order here the merge would compare two
// different rows.
void UnionStore::rememberMembers(LoadedRows& rows) const
{
    rows.clear();
    for (const Row& r : RowStore(m_db, unionMemberTable()).list({}, {Order{QStringLiteral("ssid")}})) {
        const QString code = r.text(QStringLiteral("sperkodu"));
        if (!rows.holds(code))
            rows.remember(code, r, r);
    }
}

int UnionStore::saveMember(const MemberInput& in, const LoadedRows* loaded,
                           const std::function<QString(const QString&)>& caption) const
{
    if (in.personCode.trimmed().isEmpty()) {
        prompter().info(QString::fromUtf8(kMsgPickPersonFirst));
        return 0;
    }
    // Opened before the stored row is read, so the check, the merge and the write see one state.
    // The refusals below return without a commit.
    Transaction t(m_db);
    RowStore store(m_db, unionMemberTable());
    Row r{{QStringLiteral("sadi"), in.name},           {QStringLiteral("ssoyadi"), in.surname},
          {QStringLiteral("sendika_kodu"), in.unionCode}, {QStringLiteral("sendika_adi"), in.unionName},
          {QStringLiteral("skesinti_sekli"), in.form},  {QStringLiteral("vergi_muaf"), in.taxExempt}};
    // An amount left empty (or 0) keeps what the member had.
    const struct { const char* field; const QString& text; } amounts[] = {
        {"kesinti_oran", in.rateText}, {"kesinti_tutari", in.amountText},
        {"kesinti_saat", in.hoursText}, {"kesinti_yap_saat", in.dailyHoursText}};
    // A column not set in `r` is not part of the write, which is how the stored amount survives; a
    // new member simply gets no value for it.
    for (const auto& a : amounts)
        if (const double v = amountOf(a.text); v > 0)
            r.set(QString::fromLatin1(a.field), v);
    const QString kKey = QStringLiteral("ssid");
    const std::optional<Row> existing = store.first(Where(QStringLiteral("sperkodu"), in.personCode), {Order{kKey}});
    int ssid = 0;
    if (loaded) {
        const QString name = in.personCode + u' ' + in.name + u' ' + in.surname;
        // Read inside the write: a person deleted by another copy gets no member row.
        if (!RowStore(m_db, pers::table).exists(Where(QStringLiteral("pkod"), in.personCode))) {
            prompter().warning(personDeletedMeanwhileMessage(name.trimmed()));
            return 0;
        }
        Row mine = r;
        mine.set(QStringLiteral("sperkodu"), in.personCode);
        const LoadedRows::Merge m = loaded->merge(in.personCode, mine, existing);
        switch (m.kind) {
        case LoadedRows::Merge::Kind::Conflict: {
            QStringList names;
            // Without a caption function the message shows the raw column name.
            for (const QString& c : m.conflicts)
                names << (caption ? caption(c) : c);
            prompter().warning(changedMeanwhileRowsMessage({changedMeanwhileRowLine(name.trimmed(), names, m.deleted)}));
            return 0;
        }
        case LoadedRows::Merge::Kind::Update:
            store.update(m.values);
            // Counts on merge giving Update only when there is a stored row, as `existing` is read
            // without a test.
            ssid = int(existing->integer(kKey));
            break;
        case LoadedRows::Merge::Kind::Insert:
            ssid = int(store.insert(mine));
            break;
        case LoadedRows::Merge::Kind::Skip:
            // Skip means the window changed nothing: a stored member still returns its key, though
            // no row is written.
            if (!existing)
                return 0; // deleted meanwhile, nothing changed here
            ssid = int(existing->integer(kKey));
            break;
        }
    } else if (existing) {
        ssid = int(existing->integer(kKey));
        // The update finds its row by this key. The code is not written again, since the row was
        // found by it.
        r.set(kKey, ssid);
        store.update(r);
    } else {
        r.set(QStringLiteral("sperkodu"), in.personCode);
        ssid = int(store.insert(r));
    }
    t.commit();
    return ssid;
}

void UnionStore::removeMember(int ssid) const { RowStore(m_db, unionMemberTable()).remove(ssid); }

UnionRule UnionStore::memberRule(const QString& personCode) const
{
    const std::optional<Row> r = RowStore(m_db, unionMemberTable())
                                     .first(Where(QStringLiteral("sperkodu"), personCode), {Order{QStringLiteral("ssid")}});
    // A person without a member row gets the default rule, whose empty form matches none of
    // unionDue's cases and gives a due of 0.
    return r ? fromRow<UnionRule>(*r, kMemberRuleFields) : UnionRule{};
}

} // namespace velmora
