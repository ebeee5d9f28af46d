/*
 * Runs the bulk jobs on annual leave: it appends the entitlements a person does not have yet,
 * starts the automatic usage, and copies personnel data onto entitlement rows. The list runs pass
 * each person through overPersons, which holds one outer write guard around the work on the single
 * persons. An entitlement run reads the person's existing rows first, because the last row
 * supplies the start date and the previous days, and the number of rows supplies the seniority.
 */
#include "leave/annual_leave_runs.h"

#include "common/database.h"
#include "common/record_edit.h"
#include "personnel/personnel_list.h"

namespace velmora::leave {

int automaticEntitlements(AnnualLeaveStore& store, const Row& person, const LeaveBrackets& brackets,
                          const QDateTime& now, bool sameTransactionDate)
{
    const QString pkod = person.text(QStringLiteral("pkod"));
    const QDate hired = person.date(QStringLiteral("giris_tarihi"));
    const QDate left = person.date(QStringLiteral("cikis_tarihi"));
    const QDate birth = person.date(QStringLiteral("dogum_tarihi"));
    // The chain is read inside the write: entitlements another copy added meanwhile are
    // continued, never made twice; a person whose card another copy deleted gets none.
    BesideCompanyWrite t(store.db());
    if (!t.personGone(pkod).isEmpty())
        return 0;
    std::vector<AnnualRow> rows = store.entitlements(pkod);
    QDate base = rows.empty() ? hired : rows.back().izin_kazandigi_tarih;
    if (!base.isValid())
        return 0; // no entry date and no entitlement: no chain to continue
    const int firstYear = base.year() + 1;
    // With an entry on 10.05.2020 and a run in 2024 the years are 2021 to 2024, so four passes.
    // The current year counts whole: the row due on 10.05.2024 is written even in January. An exit
    // on 01.03.2024 also gives four passes, but the last one stops at the exit test and three rows
    // are written.
    const int lastYear = left.isValid() ? left.year() : now.date().year();
    int previousDays = rows.empty() ? 0 : rows.back().izin_suresi;
    // Counted from the rows on file, not from the entry date: three rows make the next one the
    // fourth service year.
    int seniority = int(rows.size());
    int written = 0;

    // When the last entitlement already lies in the last year the count is zero, so a repeated run
    // writes nothing.
    for (int pass = 0; pass < lastYear - firstYear + 1; ++pass) {
        const QDate due = oneYearLater(base);
        const std::optional<int> bracketDays = brackets.daysFor(seniority + 1);
        if (!bracketDays)
            break; // the rates give no days at all
        int days = *bracketDays;
        // Only the days of the floor are used and its notice is dropped; without a birth date the
        // bracket's days stand.
        if (birth.isValid())
            days = applyAgeFloor(days, birth, due).days;
        // An exit before the entitlement date ends the chain; so does a year after the last.
        if ((left.isValid() && left < due) || due.year() > lastYear)
            break;
        AnnualRow r;
        r.perno = int(person.integer(QStringLiteral("perno")));
        r.pkod = pkod;
        r.adi = person.text(QStringLiteral("adi"));
        r.soyadi = person.text(QStringLiteral("soyadi"));
        r.kizlik_soyadi = person.text(QStringLiteral("kizlik_soyadi"));
        r.cinsiyeti = person.text(QStringLiteral("cinsiyeti"));
        r.ev_telefon = person.text(QStringLiteral("ev_telefon"));
        r.cep_tel = person.text(QStringLiteral("cep_tel"));
        r.calistigi_bolum = person.text(QStringLiteral("calistigi_bolum"));
        r.gorevi = person.text(QStringLiteral("gorevi"));
        r.isyeri = person.text(QStringLiteral("isyeri"));
        r.giris_tarihi = hired;
        r.cikis_tarihi = left;
        r.izin_yili = due.year();
        r.izin_suresi = days;
        r.bir_onceki_izin_kazan_tarih = base;
        r.onceki_yillik_izin = previousDays;
        r.isyeri_kidemi = seniority + 1;
        r.aciklama = QString::number(due.year()) + QStringLiteral(" Yılı Yıllık İzin Hakedişi");
        r.izin_kazandigi_tarih = due;
        r.islemtarihi = sameTransactionDate ? due : now.date();
        store.insertEntitlement(r);
        ++written;
        // The next year starts from this row's date, not from the entry date: an entry on
        // 29.02.2020 gives 28.02.2021 and stays on the 28th afterwards, also in 2024.
        base = due;
        previousDays = days;
        ++seniority;
    }
    t.commit();
    return written;
}

namespace {
// Each person runs in its own nested guard; the outer guard commits the persons done, also
// when a later one fails.
template <class Each>
int overPersons(const QSqlDatabase& db, const std::vector<Row>& persons, Each each)
{
    int written = 0;
    BesideCompanyWrite outer(db);
    try {
        for (const Row& p : persons)
            written += each(p);
    } catch (...) {
        // The failed person's own guard has already been left without its commit when control gets
        // here. The exception then goes on, so the caller receives no count.
        outer.commit();
        throw;
    }
    outer.commit();
    return written;
}
} // namespace

int automaticEntitlementsForList(AnnualLeaveStore& store, const std::vector<Row>& persons,
                                 const LeaveBrackets& brackets, const QDateTime& now, bool sameTransactionDate)
{
    return overPersons(store.db(), persons, [&](const Row& p) {
        return automaticEntitlements(store, p, brackets, now, sameTransactionDate);
    });
}

int automaticUsageForList(UsageEditor& usage, const std::vector<Row>& persons, int currentYear)
{
    return overPersons(usage.store().db(), persons,
                       [&](const Row& p) { return automaticUsageOf(usage, p, currentYear); });
}

int automaticUsageOf(UsageEditor& usage, const Row& person, int currentYear)
{
    // The editor is shared by the whole list, so this person's rest days must replace the previous
    // person's before the automatic run starts.
    usage.rest.person = restDaysOf(person.text(kRestDayField), person.text(QStringLiteral("izinlioldugugun2")));
    return usage.automatic(person.text(QStringLiteral("pkod")), currentYear);
}

int updatePersonnelData(AnnualLeaveStore& store, const QSqlDatabase& companyDb)
{
    // The cards are read inside the write: none changes until the copies are written.
    BesideCompanyWrite t(store.db(), companyDb);
    RowStore pers(companyDb, QStringLiteral("pers"));
    // The loop below relies on these positions: 0 is the code that finds the rows, 1 to 6 are
    // copied as text and 7 is the exit date. A field added or moved here changes those numbers
    // too.
    const QStringList fields{QStringLiteral("pkod"),   QStringLiteral("calistigi_bolum"), QStringLiteral("gorevi"),
                             QStringLiteral("isyeri"), QStringLiteral("adi"),             QStringLiteral("soyadi"),
                             QStringLiteral("kizlik_soyadi"), QStringLiteral("cikis_tarihi")};
    QStringList columns;
    for (const QString& f : fields)
        columns << pers.columnSql(f);
    QSqlQuery q = exec(companyDb, QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) +
                                      QStringLiteral(" FROM ") + pers.tableSql());
    int changed = 0;
    while (q.next()) {
        const QString pkod = q.value(0).toString();
        // Without a code there is nothing to tie the card to its entitlement rows.
        if (pkod.isEmpty())
            continue;
        Row values;
        for (int k = 1; k < 7; ++k)
            values.set(fields[k], q.value(k).toString()); // an empty value is copied as empty text
        // A card without a valid exit date clears the date on the rows, so an exit that was
        // withdrawn does not live on in the copies.
        const QDate exit = dateFrom(q.value(7));
        if (exit.isValid())
            values.set(QStringLiteral("cikis_tarihi"), exit);
        else
            values.clear(QStringLiteral("cikis_tarihi"));
        // The code alone selects the rows, so entitlements of older years are changed as well;
        // usage rows are not touched.
        changed += store.entitlementStore().updateWhere(Where(QStringLiteral("pkod"), pkod), values);
    }
    t.commit();
    return changed;
}

} // namespace velmora::leave
