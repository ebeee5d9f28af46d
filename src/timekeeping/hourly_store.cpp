/*
 * Reads and writes the month's hourly rows in the company database and posts their totals to the
 * current accounts. For the window, rememberLoaded records what was loaded and shown, and
 * saveChanged sets that record against the database before it writes. post works from the stored
 * rows, so figures still unsaved in the window are not posted. removeMonth and the bulk-delete
 * follower take the postings away along with the rows. A row is identified by month and person
 * code, held in bordro_ay and personel_kodu.
 */
#include "timekeeping/hourly_store.h"

#include "accounts/perscari_table.h"
#include "accounts/posting_notes.h"
#include "attendance/sheet_build.h"
#include "common/database.h"
#include "common/maintenance.h"
#include "personnel/pers_schema.h"
#include "timekeeping/saatpuantaj_schema.h"
#include "timekeeping/timeclock_schema.h"

namespace velmora::timekeeping {

// Negative hours count as missing, like 0. The monthly hours are tested first, so when both values
// are missing the message names the monthly ones.
QString missingHoursMessage(const HourlyHours& hours)
{
    if (hours.monthlyHours <= 0)
        return QString::fromUtf8(kMsgNoMonthlyHours);
    if (hours.dailyHours <= 0)
        return QString::fromUtf8(kMsgNoDailyHours);
    return {};
}

std::vector<ClockDay> clockDaysOfMonth(const QSqlDatabase& timeClock, const WorkingPeriod& month)
{
    std::vector<ClockDay> out;
    // A time-clock database that is not open gives an empty list, which the caller cannot tell
    // from a month without entries.
    if (!timeClock.isOpen())
        return out;
    // The register stores a duration as a time of day, so 07:30 becomes 7 * 60 + 30 = 450 minutes.
    // Seconds are dropped, and an invalid time counts as 0.
    const auto minutes = [](const Row& r, const QString& field) {
        const QTime t = r.dateTime(field).time();
        return t.isValid() ? t.hour() * 60 + t.minute() : 0;
    };
    Where w;
    w.between(QStringLiteral("ise_gelis_tarihi"), month.firstDay(), month.lastDay());
    for (const Row& r : RowStore(timeClock, kRegisterTable).list(w, {Order{QStringLiteral("pkod")}, Order{QStringLiteral("ise_gelis_tarihi")}}))
        out.push_back(ClockDay{r.text(QStringLiteral("pkod")), r.date(QStringLiteral("ise_gelis_tarihi")),
                               minutes(r, QStringLiteral("gunluk_calis_saat")), minutes(r, QStringLiteral("fazla_mesai_saat"))});
    return out;
}

// An empty workplace or department switches that part of the filter off, so it means no
// restriction, not persons whose field is blank.
std::vector<HourlyPerson> HourlyStore::persons(const WorkingPeriod& month, const QString& workplace, const QString& department,
                                               const HourlyHours& hours) const
{
    attendance::BuildFilter filter;
    filter.workplace = workplace;
    filter.workplaceOn = !workplace.isEmpty();
    filter.department = department;
    filter.departmentOn = !department.isEmpty();
    std::vector<HourlyPerson> out;
    for (const Row& c : attendance::employedPersons(m_db, month.firstDay(), month.lastDay(), filter)) {
        const QDate exit = c.date(QStringLiteral("cikis_tarihi"));
        HourlyPerson p;
        p.pkod = c.text(QStringLiteral("pkod"));
        p.name = c.text(QStringLiteral("adi")) + QLatin1Char(' ') + c.text(QStringLiteral("soyadi"));
        p.duty = c.text(QStringLiteral("gorevi"));
        p.restDay = c.text(QStringLiteral("izinlioldugugun"));
        p.workplace = c.text(QStringLiteral("isyeri"));
        p.department = c.text(QStringLiteral("calistigi_bolum"));
        p.entry = c.date(QStringLiteral("giris_tarihi"));
        p.exit = exit;
        // The wage is worked out here from the card and the given hours, so a change of daily or
        // monthly hours reaches the persons only when the list is read again.
        p.wage = cardHourlyWage(c, hours.dailyHours, hours.monthlyHours);
        p.overtimeOther = c.number(QStringLiteral("mesai_katsay_plan"));
        p.overtimeRest = c.number(QStringLiteral("mesai_katsay_pazar"));
        out.push_back(std::move(p));
    }
    return out;
}

std::vector<Row> HourlyStore::saved(const WorkingPeriod& month) const
{
    return RowStore(m_db, saatpuantajTable()).list(Where(QStringLiteral("bordro_ay"), month.text()), {Order{QStringLiteral("personel_kodu")}});
}

bool HourlyStore::hasSaved(const WorkingPeriod& month) const
{
    return RowStore(m_db, saatpuantajTable()).exists(Where(QStringLiteral("bordro_ay"), month.text()));
}

// Looks each row up by month and code and overwrites it when found, without comparing it with an
// earlier state. The single commit after the loop makes the rows take effect together.
void HourlyStore::save(const std::vector<Row>& rows)
{
    RowStore store(m_db, saatpuantajTable());
    Transaction tx(m_db);
    for (Row row : rows) {
        const auto existing = store.first(Where(QStringLiteral("bordro_ay"), row.value(QStringLiteral("bordro_ay")))
                                              .and_(QStringLiteral("personel_kodu"), row.value(QStringLiteral("personel_kodu"))));
        if (existing) {
            // The incoming row does not carry the key of the stored one, so pid is copied over to
            // make the update hit that row. This is why the loop works on a copy of each row.
            row.set(QStringLiteral("pid"), existing->value(QStringLiteral("pid")));
            store.update(row);
        } else {
            store.insert(row);
        }
    }
    tx.commit();
}

namespace {
const QString kCodeField = QStringLiteral("personel_kodu");

// A field of `saatpuantaj` as the clerk knows it from the sheet.
QString hourlyFieldCaption(const QString& column)
{
    // Built once, on the first call. The day columns are left out because their captions follow
    // from their names below.
    static const QHash<QString, QString> captions{
        {QStringLiteral("ad_soyad"), QStringLiteral("Adı Soyadı")}, {QStringLiteral("gorevi"), QStringLiteral("Mesleği")},
        {QStringLiteral("isyeri"), QStringLiteral("İşyeri")}, {QStringLiteral("bolumu"), QStringLiteral("Bölümü")},
        {QStringLiteral("gun"), QStringLiteral("Çalışılan Gün")}, {QStringLiteral("sucret"), QStringLiteral("Saat Ücreti")},
        {QStringLiteral("ncarpan"), QStringLiteral("Normal Diğer Gün Çarpanı")},
        {QStringLiteral("hcarpan"), QStringLiteral("Normal Tatil Günü Çarpanı")},
        {QStringLiteral("fncarpan"), QStringLiteral("Fazla Mesai Diğer Gün Çarpanı")},
        {QStringLiteral("fhcarpan"), QStringLiteral("Fazla Mesai Tatil Günü Çarpanı")},
        {QStringLiteral("ntoplam"), QStringLiteral("Normal Diğer Gün Saatleri")},
        {QStringLiteral("htoplam"), QStringLiteral("Normal Tatil Günü Saatleri")},
        {QStringLiteral("gtoplam"), QStringLiteral("Normal Saat Toplamı")},
        {QStringLiteral("fntoplam"), QStringLiteral("Fazla Mesai Diğer Gün Saatleri")},
        {QStringLiteral("fhtoplam"), QStringLiteral("Fazla Mesai Tatil Günü Saatleri")},
        {QStringLiteral("fgtoplam"), QStringLiteral("Fazla Mesai Saat Toplamı")},
        {QStringLiteral("nmucret"), QStringLiteral("Normal Diğer Gün Tutarı")},
        {QStringLiteral("hmucret"), QStringLiteral("Normal Tatil Günü Tutarı")},
        {QStringLiteral("mucret"), QStringLiteral("Normal Tutar")},
        {QStringLiteral("fnmucret"), QStringLiteral("Fazla Mesai Diğer Gün Tutarı")},
        {QStringLiteral("fhmucret"), QStringLiteral("Fazla Mesai Tatil Günü Tutarı")},
        {QStringLiteral("fmucret"), QStringLiteral("Fazla Mesai Tutarı")},
        {QStringLiteral("tmucret"), QStringLiteral("Toplam Tutar")},
        {QStringLiteral("aydakigun"), QStringLiteral("Aydaki Gün")},
        {QStringLiteral("calismasaati"), QStringLiteral("Günlük Çalışma Saati")}};
    if (const auto it = captions.constFind(column); it != captions.constEnd())
        return *it;
    // g5: the 5th day's normal hours; g5ns: its overtime.
    if (column.size() > 1 && column.front() == QLatin1Char('g') && column.at(1).isDigit()) {
        // For g12ns the length is 5, so mid(1, 5 - 1 - 2) gives 12 and the caption is "12. gün
        // Fazla Mesai"; g5 gives "5. gün Normal". The digit test keeps names such as gtoplam out
        // of this branch.
        const bool overtime = column.endsWith(QLatin1String("ns"));
        const QString day = column.mid(1, column.size() - 1 - (overtime ? 2 : 0));
        return day + (overtime ? QStringLiteral(". gün Fazla Mesai") : QStringLiteral(". gün Normal"));
    }
    // A column without a caption appears under its own name, so a conflict on it can still be
    // reported.
    return column;
}
} // namespace

// Starts from an empty record, so nothing of a month loaded before stays in it. Persons are taken
// from the shown rows; a saved row whose person is not shown is not remembered.
void HourlyStore::rememberLoaded(LoadedRows& loaded, const std::vector<Row>& saved, const std::vector<Row>& shown)
{
    loaded.clear();
    // Holds pointers into `saved` to avoid copying rows, which is sound because the map does not
    // outlive this call.
    QHash<QString, const Row*> stored;
    for (const Row& r : saved)
        stored.insert(r.text(kCodeField), &r);
    for (const Row& r : shown) {
        // A person shown without a saved row is remembered with no stored state, which is how a
        // later save can tell a new row from one that was deleted meanwhile.
        const Row* s = stored.value(r.text(kCodeField), nullptr);
        loaded.remember(r.text(kCodeField), s ? std::optional<Row>(*s) : std::nullopt, r);
    }
}

// Works in two passes: the first decides the fate of each row and collects refusals, the second
// writes. Nothing is written until the whole plan is known, so one refused person holds back the
// entire save and the clerk's cells stay as they are for another try.
attendance::RowsWrite HourlyStore::saveChanged(const std::vector<Row>& rows, const WorkingPeriod& month, LoadedRows& loaded,
                                               bool lockAgreed)
{
    using attendance::RowsWrite;
    RowStore store(m_db, saatpuantajTable());
    Transaction tx(m_db); // a writer from here: what is read below stays so until the commit
    // The month's lock is read after the transaction has begun, so it cannot change between this
    // test and the writes. With lockAgreed set, the computed month is not looked up at all.
    if (!lockAgreed && attendance::monthComputed(m_db, month))
        return RowsWrite{RowsWrite::Outcome::LockedMeanwhile, {}};
    QHash<QString, Row> now;
    // The code is taken out before the row is moved into the map. Should a code occur twice, its
    // first row stays.
    for (Row& r : store.list(Where(QStringLiteral("bordro_ay"), month.text())))
        if (const QString code = r.text(kCodeField); !now.contains(code))
            now.insert(code, std::move(r));
    QSet<QString> persons;
    // Codes of the existing personnel cards, read in one pass so that the loop below needs no
    // query per person. Index 0 is pkod, the one column asked for.
    RowStore(m_db, pers::table).read({QStringLiteral("pkod")}, {}, {}, [&](const ColumnReader& r) {
        persons.insert(r.text(0));
        return true;
    });

    struct Planned {
        // Points into `rows`, which the caller keeps alive for the whole call.
        const Row* mine;
        LoadedRows::Merge merge;
    };
    std::vector<Planned> plan;
    QStringList refused;
    for (const Row& mine : rows) {
        const QString code = mine.text(kCodeField);
        const auto found = now.constFind(code);
        // An empty optional tells the merge that the person has no row in the database now,
        // whether it was never saved or has been deleted since the load.
        const std::optional<Row> stored = found != now.constEnd() ? std::optional<Row>(*found) : std::nullopt;
        LoadedRows::Merge m = loaded.merge(code, mine, stored);
        const QString name = code + QLatin1Char(' ') + mine.text(QStringLiteral("ad_soyad"));
        if (m.kind == LoadedRows::Merge::Kind::Conflict) {
            // The loop goes on after a refusal, so the message can name all the persons concerned
            // at once.
            refused << m.line(name, hourlyFieldCaption);
            continue;
        }
        const bool writes = m.kind == LoadedRows::Merge::Kind::Insert || m.kind == LoadedRows::Merge::Kind::Update;
        // The card is needed only for a row that will be written. A row without changes passes
        // even when its person has been deleted, so it does not block the save of the others.
        if (writes && !persons.contains(code)) {
            refused << changedMeanwhileRowLine(name, {QString::fromUtf8(attendance::kMsgPersonDeleted)});
            continue;
        }
        if (m.kind == LoadedRows::Merge::Kind::Skip && !stored)
            continue; // deleted meanwhile and left alone here: stays deleted, remembered as loaded
        plan.push_back(Planned{&mine, std::move(m)});
    }
    // Returning here leaves the transaction uncommitted and `loaded` as it was, so a second
    // attempt is compared with the same loaded state.
    if (!refused.isEmpty())
        return RowsWrite{RowsWrite::Outcome::Refused, changedMeanwhileRowsMessage(refused)};
    // Writes the merged values, not the window's row, so columns changed elsewhere keep their
    // stored content. Skipped rows stay in the plan without a write because they too are
    // remembered after the commit.
    for (const Planned& p : plan) {
        if (p.merge.kind == LoadedRows::Merge::Kind::Insert)
            store.insert(p.merge.values);
        else if (p.merge.kind == LoadedRows::Merge::Kind::Update)
            store.update(p.merge.values);
    }
    // The commit comes before `loaded` is updated: if it throws, the record still describes the
    // last state known to be stored, and the changes count as unsaved.
    tx.commit();
    // Every column this window changed now holds what it shows; the others stay as loaded, so
    // another copy's change of them is never taken for this window's.
    for (const Planned& p : plan)
        loaded.remember(p.mine->text(kCodeField), *p.mine, *p.mine);
    return RowsWrite{};
}

namespace {
// Posting, removal of a month and the bulk delete share this one source, so the removals look for
// the same movements that post creates.
const accounts::PostingSource& hourlySource()
{
    return *accounts::postingSource(QStringLiteral("saat"), accounts::marker::Hourly);
}
} // namespace

int HourlyStore::removeMonth(const WorkingPeriod& month)
{
    Transaction tx(m_db);
    // The S.PUANTAJ accrual posted from the month's rows goes with them.
    QStringList codes;
    // The codes must be collected before the rows are deleted, since they are what the postings
    // are found by.
    for (const Row& r : saved(month))
        codes << r.text(QStringLiteral("personel_kodu"));
    // A company database may lack the current accounts table; the postings are then skipped and
    // the rows are still removed.
    if (!codes.isEmpty() && presentTables(m_db).contains(accounts::perscariTable().name, Qt::CaseInsensitive))
        accounts::AccountPoster(m_db).removeFor({&hourlySource()}, month.text(), codes);
    // The returned count is of hourly rows and does not include the removed postings.
    const int n = RowStore(m_db, saatpuantajTable()).removeWhere(Where(QStringLiteral("bordro_ay"), month.text()));
    tx.commit();
    return n;
}

// Bulk deletion does not go through removeMonth, so this callback removes the postings belonging
// to the table's rows and returns the lines that describe them.
void registerHourlyDeleteFollowers()
{
    setBulkDeleteFollower(QStringLiteral("saatpuantaj"), QStringLiteral("saat"), [](const QSqlDatabase& db) {
        std::vector<accounts::AccountPoster::Removed> removed;
        accounts::AccountPoster(db).removeForRowsOf({&hourlySource()}, QStringLiteral("saatpuantaj"), &removed);
        return accounts::removedPostingLines(removed);
    });
}

// Turns each saved row into one credit of its tmucret, dated the last day of the month, and leaves
// matching with earlier movements to AccountPoster.
accounts::PostingReport HourlyStore::post(const WorkingPeriod& month, const QString& currency)
{
    using namespace accounts;
    std::vector<Row> rows;
    for (const Row& s : saved(month)) {
        Row r;
        r.set(cari::code, s.value(QStringLiteral("personel_kodu")));
        r.set(cari::name, s.value(QStringLiteral("ad_soyad")));
        r.set(cari::workplace, s.value(QStringLiteral("isyeri")));
        r.set(cari::department, s.value(QStringLiteral("bolumu")));
        r.set(cari::month, month.text());
        r.set(cari::year, month.year());
        r.set(cari::description, month.monthName() + QString::fromUtf8(" Ayı Saat Ücreti ve Fazla Mesai Tahakkuku"));
        r.set(cari::credit, s.number(QStringLiteral("tmucret")));
        // The row's pid goes into the movement, which ties the posting to the hourly row it came
        // from.
        r.set(cari::hourlyId, s.value(QStringLiteral("pid")));
        r.set(cari::date, month.lastDay());
        r.set(cari::currency, currency);
        r.set(cari::kind, QStringLiteral("S.PUANTAJ"));
        rows.push_back(std::move(r));
    }
    PostingOptions options;
    // Without this option, a person whose total was posted earlier and is now 0 would keep the old
    // credit.
    options.removeFallenToZero = true;
    return AccountPoster(m_db).post(hourlySource(), month.text(), rows, options);
}

} // namespace velmora::timekeeping
