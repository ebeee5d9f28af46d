/*
 * Copies personnel records in two ways. Within a company, one person's values are laid over a
 * fresh numbered row; between companies, persons and their children go from one database to
 * another in a single transaction on the target. The held person and the chosen workplace sit in
 * function-local statics shared by the whole program. The bulk copy does not read that workplace
 * slot itself: its caller passes the workplace in.
 */
#include "personnel/personnel_copy.h"

#include "common/database.h"
#include "common/prompter.h"
#include "common/row_store.h"
#include "personnel/pers_schema.h"

namespace velmora {

namespace {

const QString kPid = QStringLiteral("pid");
const QString kPerno = QStringLiteral("perno");
const QString kPkod = QStringLiteral("pkod");

// Returns a reference to one static, built on the first call, so hold(), held() and drop() work on
// the same object; held() hands out a copy.
std::optional<PersonRow>& heldSlot()
{
    static std::optional<PersonRow> held;
    return held;
}

// The values of `from` that `table` declares, without the columns named in `except`.
Row byColumnName(const Row& from, const TableDef& table, const QStringList& except)
{
    Row to;
    from.forEach([&](const QString& name, const QVariant& v) {
        // Columns the target table does not declare are dropped, so the two tables may differ. The
        // name set below is the target's own spelling.
        if (except.contains(name, Qt::CaseInsensitive) || !table.column(name))
            return;
        to.set(table.column(name)->name, v);
    });
    return to;
}

} // namespace

const QStringList& copyClearedColumns()
{
    static const QStringList columns{QStringLiteral("cikis_tarihi"),          QStringLiteral("istencikisnedeni"),
                                     QStringLiteral("cocuksayisi"),           QStringLiteral("odenen_ihbar_tutari"),
                                     QStringLiteral("odenen_kidem_tazminati"), QStringLiteral("kidem_tazminati_dv"),
                                     QStringLiteral("ihbar_tazminati_dv"),    QStringLiteral("ihbar_tazminati_gv")};
    return columns;
}

PersonRow copiedPerson(const PersonRow& source, PersonRow fresh)
{
    source.forEach([&fresh](const QString& name, const QVariant& v) {
        // These three keep the values of `fresh`; copying them would give the new person the
        // identity of the source.
        if (name == kPid || name == kPerno || name == kPkod)
            return;
        fresh.set(name, v);
    });
    // Must follow the copy above, which would otherwise bring the old values back.
    for (const QString& c : copyClearedColumns())
        fresh.clear(c);
    return fresh;
}

QString& copyWorkplaceSlot()
{
    static QString workplace;
    return workplace;
}

void setCopyWorkplace(const QString& workplace) { copyWorkplaceSlot() = workplace; }
QString copyWorkplace() { return copyWorkplaceSlot(); }

void HeldPerson::hold(const PersonRow& row) { heldSlot() = row; }
std::optional<PersonRow> HeldPerson::held() { return heldSlot(); }
void HeldPerson::drop() { heldSlot().reset(); }

QString transferQuestion(const QString& ownCode, const QString& otherCode)
{
    return u'"' + ownCode + QStringLiteral("\" kodlu firmadaki bütün personel kayıtları \"") + otherCode
           + QStringLiteral("\" kodlu firmaya aktarılacaktır.") + QStringLiteral("\n\r")
           + QStringLiteral("Bu aktarımın geri dönüşü olmayacaktır. Devam edilsinmi?");
}

TransferOutcome copyPersonnelToCompany(const QSqlDatabase& source, const QSqlDatabase& target, const QString& workplace)
{
    TransferOutcome out;
    try {
        RowStore fromPers(source, pers::table);
        RowStore fromChildren(source, pers::children);
        RowStore toPers(target, pers::table);
        RowStore toChildren(target, pers::children);
        const std::vector<Row> persons =
            fromPers.list(workplace.isEmpty() ? Where{} : Where{QStringLiteral("isyeri"), workplace}, {{kPid}});

        // Who goes: a code the other company already has stays out, with its children. Read
        // inside the write: a person another copy put there meanwhile is seen, never doubled.
        Transaction tx(target);
        // Points into `persons`, which is const and outlives both loops below, so the pointers
        // stay valid.
        std::vector<const Row*> going;
        for (const Row& p : persons) {
            const QString code = p.text(kPkod);
            if (toPers.exists(Where{kPkod, code}))
                out.skipped << code;
            else
                going.push_back(&p);
        }
        // Children first, as the persons' own rows would otherwise already claim their codes.
        for (const Row* p : going)
            for (const Row& c : fromChildren.list(Where{QStringLiteral("perkod"), p->text(kPkod)}, {{QStringLiteral("aileid")}})) {
                // Without `aileid` the target gives the child its own key. The link to the person
                // is `perkod`, a code and not a `pid`, so it holds although the person is inserted
                // later.
                toChildren.insert(byColumnName(c, toChildren.table(), {QStringLiteral("aileid")}));
                ++out.childrenCopied;
            }
        for (const Row* p : going) {
            // The new key is known only after the insert, hence the second write: if the insert
            // returns 57, `perno` becomes 57 too.
            const qint64 pid = toPers.insert(byColumnName(*p, toPers.table(), {kPid, kPerno}));
            // The copy is numbered by its own key in the other company.
            toPers.update(Row{{kPid, pid}, {kPerno, pid}});
            ++out.copied;
        }
        tx.commit();
        out.ok = true;
    } catch (const DbError& e) {
        out.ok = false;
        // The counts may already have risen before the error, but nothing was kept. `skipped` is
        // left filled, so its messages are shown after a failure as well.
        out.copied = out.childrenCopied = 0;
        out.error = e.text();
    }
    // Told once the other company's file is free again.
    for (const QString& code : std::as_const(out.skipped))
        prompter().info(u'"' + code + u'"' + QString::fromUtf8(copymsg::CodeExists));
    return out;
}

} // namespace velmora
