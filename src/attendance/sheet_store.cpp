#include "attendance/sheet_store.h"

#include "attendance/sheet_postings.h"
#include "attendance/sheet_recalc.h"
#include "common/database.h"
#include "common/prompter.h"
#include "common/rounding.h"
#include "shell/working_year.h"

#include <QHash>
#include <cmath>
#include <variant>

namespace velmora::attendance {

namespace {
const QString kMonth = QStringLiteral("bordro_ay");
const QString kCode = QStringLiteral("personel_kodu");
const QString kPid = QStringLiteral("pid");
} // namespace

SheetStore::SheetStore(QSqlDatabase company) : m_db(std::move(company)), m_rows(m_db, aypuantajTable()) {}

std::vector<SheetRow> SheetStore::month(const WorkingPeriod& month, bool byName) const
{
    return readRows<SheetRow>(m_rows, sheetFields(), Where(kMonth, month.text()), {byName ? Order{QStringLiteral("aciklama")} : Order{kCode, false, true}});
}

std::optional<SheetRow> SheetStore::person(const WorkingPeriod& month, const QString& pkod) const
{
    const std::optional<Row> r = m_rows.first(Where(kMonth, month.text()).and_(kCode, pkod));
    if (!r)
        return std::nullopt;
    return fromRow<SheetRow>(*r, sheetFields());
}

bool SheetStore::hasMonth(const WorkingPeriod& month) const { return m_rows.exists(Where(kMonth, month.text())); }

namespace {
// Whether `value`, in the stored form the save would write, is what the file holds in the
// reader's column `i`: the save passes over a person's row it would write unchanged.
bool sameAsStored(const ColumnDef& c, const QVariant& value, const ColumnReader& r, int i)
{
    const QVariant now = RowStore::toStored(c, value);
    if (c.type == ColumnType::Text) {
        const QString was = r.text(i);
        return now.isNull() ? was.isNull() : !was.isNull() && now.toString() == was;
    }
    // A text in a number column reads as 0 but is no number: it is written over.
    if ((c.type != ColumnType::Integer && c.type != ColumnType::Money && c.type != ColumnType::Real) || now.isNull()
        || !r.holdsNumber(i))
        return false;
    if (r.number(i) != now.toDouble())
        return false;
    return c.type != ColumnType::Integer || r.integer(i) == now.toLongLong();
}
} // namespace

void SheetStore::write(std::vector<SheetRow>& rows)
{
    if (rows.empty())
        return;
    struct Saved {
        qint64 pid = 0;
        const SheetRow* same = nullptr; // the row found to hold exactly what the file holds
    };
    QHash<QString, QHash<QString, Saved>> keys; // month -> person -> its row
    const int pidAt = m_rows.column(kPid);
    const std::vector<Field<SheetRow>>& fields = savedFields();
    QStringList columns{kCode, kPid};
    std::vector<const ColumnDef*> defs;
    // Only SQLite itself tells a text in a number column from a number; the plain Qt SQL path
    // writes every row.
    if (m_rows.direct())
        for (const Field<SheetRow>& f : fields) {
            columns << f.column;
            defs.push_back(&m_rows.table().columns[size_t(m_rows.column(f.column))]);
        }
    Transaction tx(m_db);
    for (SheetRow& s : rows) {
        if (!keys.contains(s.bordro_ay)) {
            // The first row of each person of the month is compared with the file as it is
            // read: rows written before it in this save are other persons' rows.
            QHash<QString, const SheetRow*> first;
            if (!defs.empty())
                for (const SheetRow& x : rows)
                    if (x.bordro_ay == s.bordro_ay && !first.contains(x.personel_kodu))
                        first.insert(x.personel_kodu, &x);
            QHash<QString, Saved>& k = keys[s.bordro_ay];
            k.reserve(qsizetype(rows.size()));
            m_rows.read(columns, Where(kMonth, s.bordro_ay), {}, [&](const ColumnReader& r) {
                const QString code = r.text(0);
                Saved saved{r.integer(1), first.value(code, nullptr)};
                for (size_t i = 0; saved.same && i < fields.size(); ++i)
                    std::visit([&](auto member) {
                        if (!sameAsStored(*defs[i], detail::fieldVariant(saved.same->*member), r, int(i) + 2))
                            saved.same = nullptr;
                    }, fields[i].member);
                k.insert(code, saved);
                return true;
            });
        }
        Saved* saved = nullptr;
        if (const auto it = keys[s.bordro_ay].find(s.personel_kodu); it != keys[s.bordro_ay].end() && it->pid > 0)
            saved = &*it;
        if (saved && saved->same == &s) {
            s.pid = saved->pid;
            continue;
        }
        Row r = toRow(s, fields, m_rows); // by place in the table's columns
        if (saved) {
            r.setAt(pidAt, saved->pid);
            m_rows.update(r);
            s.pid = saved->pid;
            saved->same = nullptr;
        } else {
            s.pid = m_rows.insert(r);
            keys[s.bordro_ay].insert(s.personel_kodu, Saved{s.pid, nullptr});
        }
    }
    tx.commit();
}

void SheetStore::update(const SheetRow& row)
{
    Row r = toRow(row, savedFields());
    r.set(QStringLiteral("pid"), row.pid);
    m_rows.update(r);
}

// The movements the sheet's postings wrote for a deleted row go in the same transaction.
int SheetStore::removeMonth(const WorkingPeriod& month)
{
    Transaction tx(m_db);
    QStringList codes;
    for (const Row& r : m_rows.list(Where(kMonth, month.text())))
        codes << r.text(kCode);
    const int n = m_rows.removeWhere(Where(kMonth, month.text()));
    removeSheetPostings(m_db, month, codes);
    tx.commit();
    return n;
}

int SheetStore::removePersons(const WorkingPeriod& month, const QSet<QString>& pkods)
{
    int n = 0;
    Transaction tx(m_db);
    QStringList removed;
    for (const QString& pkod : pkods)
        if (!pkod.isEmpty()) {
            const int gone = m_rows.removeWhere(Where(kMonth, month.text()).and_(kCode, pkod));
            n += gone;
            if (gone > 0)
                removed << pkod;
        }
    removeSheetPostings(m_db, month, removed);
    tx.commit();
    return n;
}

bool SheetStore::removeRow(qint64 pid)
{
    Transaction tx(m_db);
    const std::optional<Row> row = m_rows.load(pid);
    if (!row || !m_rows.remove(pid))
        return false;
    if (const std::optional<WorkingPeriod> month = WorkingPeriod::fromText(row->text(kMonth)))
        removeSheetPostings(m_db, *month, {row->text(kCode)});
    tx.commit();
    return true;
}

bool rowHasNegative(const SheetGrid& g, int r)
{
    // A day count or a wage below zero is never a pay (a leave longer than the month once gave one).
    for (int c : {col::Gucret, col::NormalGun, col::TatilGun, col::ResmiTatil, col::DiniBayram, col::UcretliIzin,
                  col::ToplamGun, col::ToplamUcret, col::SaatUcreti, col::Hakedis, col::EksikGun, col::AydakiGun})
        if (g.number(r, c) < 0)
            return true;
    return false;
}

std::optional<std::vector<SheetRow>> savedRows(const SheetGrid& g, const WorkingPeriod& month)
{
    const QString monthText = month.text();
    std::vector<SheetRow> out;
    out.reserve(size_t(g.dataRows()));
    bool ok = true;
    auto wholeDays = [&](int r) {
        for (int c : {col::NormalGun, col::TatilGun, col::ResmiTatil, col::DiniBayram, col::UcretliIzin, col::ToplamGun,
                      col::EksikGun, col::AydakiGun}) {
            const double v = g.number(r, c);
            if (v != std::floor(v))
                return false;
        }
        return true;
    };
    auto negative = [&](int r) { return rowHasNegative(g, r); };
    for (int r = 0; r < g.dataRows(); ++r) {
        if (g.text(r, col::Kod).isEmpty())
            continue; // the empty row of a sheet without persons
        const QString name = g.text(r, col::Ad);
        if (!wholeDays(r)) {
            prompter().error(name + QString::fromUtf8(kMsgWholeDays));
            return std::nullopt;
        }
        if (negative(r)) {
            prompter().error(name + QString::fromUtf8(kMsgNegative));
            return std::nullopt;
        }
        auto n = [&](int c) { return g.number(r, c); };
        auto amount = [&](int c) { return R4(n(c)); };
        auto multiplier = [&](int c) { return n(c) < 0.01 ? 1.0 : R4(n(c)); };
        SheetRow s;
        s.bordro_ay = monthText;
        s.personel_kodu = g.text(r, col::Kod);
        s.aciklama = name;
        s.normal_gun = int(n(col::NormalGun));
        s.tatil_gun = int(n(col::TatilGun));
        s.ntoplam = n(col::ResmiTatil);
        s.htoplam = n(col::DiniBayram);
        s.ucizinli = int(n(col::UcretliIzin));
        s.toplam_gun = int(n(col::ToplamGun));
        s.ucretsizizin = int(n(col::EksikGun));
        s.gun = int(n(col::AydakiGun));
        s.gucret = amount(col::Gucret);
        s.normal_ucret = amount(col::ToplamUcret);
        s.saatucreti = amount(col::SaatUcreti);
        s.nmucret = amount(col::NormalTutar);
        s.hmucret = amount(col::TatilTutar);
        s.tmucret = R4(n(col::NormalTutar) + n(col::TatilTutar));
        s.toplam_ucret = amount(col::Hakedis);
        s.ikramiye = amount(col::Prim);
        s.ilaveucret = amount(col::Ilave);
        s.isriski = amount(col::Risk);
        s.yemekparasi = amount(col::Yemek);
        s.aileyardimi = amount(col::Aile);
        s.yolparasi = amount(col::Yol);
        s.yakacakparasi = amount(col::Yakacak);
        s.ncarpan = multiplier(col::NormalCarpan);
        s.hcarpan = multiplier(col::TatilCarpan);
        s.eksikgunnedeni = g.text(r, col::EksikNeden);
        s.ucretten_kesinti_saat = n(col::KesintiSaat);
        s.ucretten_kesinti_tutar = n(col::KesintiTutar);
        const double normalHours = roundTo(n(col::NormalMesai) * 100.0, 0);
        const double holidayHours = roundTo(n(col::TatilMesai) * 100.0, 0);
        if (normalHours > kMaxOvertimeHundredths || holidayHours > kMaxOvertimeHundredths) {
            // Every row is checked before anything is written, so no amount is saved beside old hours.
            prompter().error(name + QString::fromUtf8(kMsgOvertimeTooHigh));
            ok = false;
        }
        s.normal_mesai_saat = int(normalHours);
        s.tatil_mesai_saat = int(holidayHours);
        out.push_back(s);
    }
    if (!ok) {
        prompter().error(QString::fromUtf8(kMsgNotSaved));
        return std::nullopt;
    }
    return out;
}

bool lockedMonthAgreed(QSqlDatabase db, const WorkingPeriod& month)
{
    const std::optional<shell::MonthRow> m = shell::WorkingYear(std::move(db)).month(month);
    return !(m && m->closed()) || prompter().yesNo(m->name + QString::fromUtf8(kMsgLockedMonth), Icon::Question) == Answer::Yes;
}

SaveOutcome saveSheet(SheetStore& store, SheetGrid& grid, const WorkingPeriod& month)
{
    // A typed text that is no figure is refused before the recalculation rewrites it as another number.
    if (const QString m = firstCellFigureMessage(grid); !m.isEmpty()) {
        prompter().error(m);
        return SaveOutcome::Refused;
    }
    if (!lockedMonthAgreed(store.db(), month))
        return SaveOutcome::Declined;
    recalcSheet(grid);
    std::optional<std::vector<SheetRow>> rows = savedRows(grid, month);
    if (!rows)
        return SaveOutcome::Refused;
    store.write(*rows);
    return SaveOutcome::Saved;
}

bool deleteSheet(SheetStore& store, const SheetGrid& grid, const WorkingPeriod& month, const QString& workplace)
{
    const QString monthName = month.monthName();
    const bool oneWorkplace = !workplace.isEmpty() && workplace != QLatin1String("Hepsi");
    QString q = oneWorkplace ? monthName + QStringLiteral(" ayına ait \"") + workplace
            + QStringLiteral("\" işyerinin puantajını kalıcı olarak silmek istediğinizden emin misiniz?")
                             : monthName + QStringLiteral(" ayına ait tüm puantajı kalıcı olarak silmek istediğinizden emin misiniz?");
    q += QStringLiteral("\n\r\n\rSilinen bu verilere tekrar ulaşmanız mümkün olmayacaktır!\n\r\n\rPuantaj kalıcı olarak silinsin mi?");
    if (prompter().yesNoCancel(q, Icon::Question, QStringLiteral("Velmora")) != Answer::Yes)
        return false;
    if (!oneWorkplace) {
        store.removeMonth(month);
        return true;
    }
    // Only the persons of this build who work at the workplace; other rows stay.
    QSet<QString> pkods;
    for (int r = 0; r < grid.dataRows(); ++r)
        if (grid.build(r).isyeri == workplace)
            pkods.insert(grid.text(r, col::Kod));
    store.removePersons(month, pkods);
    return true;
}

std::optional<SheetRow> openCorrection(const SheetStore& store, const WorkingPeriod& month, const QString& pkod)
{
    if (!store.hasMonth(month)) {
        prompter().info(QString::fromUtf8(kMsgSaveFirst));
        return std::nullopt;
    }
    if (std::optional<SheetRow> r = store.person(month, pkod))
        return r;
    return store.month(month).front();
}

} // namespace velmora::attendance
