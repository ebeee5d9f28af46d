/*
 * Carries the amounts of the saved attendance sheet into the personnel accounts, one item and one
 * side (accrual or payment) at a time. kItems ties an item number to its writers, its grid column
 * and its saved field, and the amounts, texts and checks all go by that number. postSheet first
 * compares the grid with the file and asks the clerk, then posts the saved amounts, not the shown
 * ones, in one transaction. staleSheetPostings later finds movements that no longer match the
 * saved rows, and the removal functions take movements away with their rows. Removals are gathered
 * in the innermost living SheetPostingsRemoved, so such notes must end in the reverse order of
 * their making.
 */
#include "attendance/sheet_postings.h"

#include "accounts/perscari_table.h"
#include "accounts/posting.h"
#include "accounts/posting_notes.h"
#include "attendance/sheet_store.h"
#include "common/database.h"
#include "common/failure_text.h"
#include "common/hours_minutes.h"
#include "common/maintenance.h"
#include "common/number_text.h"
#include "common/prompter.h"
#include "common/rounding.h"

#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

namespace velmora::attendance {

namespace {

// The item's writers, the grid column of its amount (item 3 adds column 17) and the saved
// field that column is stored in (item 3 adds `hmucret`).
struct PostingItem {
    // Flag and marker together find the writer through accounts::postingSource, so the two belong
    // to each other and are changed as a pair.
    const char* accrualFlag;
    qint64 accrualMarker;
    const char* paymentFlag;
    qint64 paymentMarker;
    int column;
    // A pointer to the member, so that postingAmount can read the right field of any saved row
    // without a switch.
    double SheetRow::*saved;
};

// The position in this table is the item number. The switches in itemText, postingQuestion and
// postingDone, and the tests for items 0 and 3, rely on it: a reordered line would post one item's
// amount under another's text. Item 8, for example, is the Hakedis column, saved as toplam_ucret.
constexpr PostingItem kItems[kPostingItems] = {
    {"puantajilave", 98989898, "ilaveodeme", 96969697, col::Ilave, &SheetRow::ilaveucret},
    {"puantajisriski", 95959591, "isriskiodeme", 99919199, col::Risk, &SheetRow::isriski},
    {"sadeucrettahakkuk", 95969197, "sadeucretodeme", 95969697, col::ToplamUcret, &SheetRow::normal_ucret},
    {"mesaitahakkuk", 95969144, "mesaiodeme", 95969155, col::NormalTutar, &SheetRow::nmucret},
    {"yemektahakkuk", 95969848, "yemekodeme", 95969757, col::Yemek, &SheetRow::yemekparasi},
    {"primtahakkuk", 94439748, "primodeme", 94477748, col::Prim, &SheetRow::ikramiye},
    {"yolpara", 90431248, "yolparaodeme", 90998877, col::Yol, &SheetRow::yolparasi},
    {"aileyardimi", 90567798, "aileyardimiodeme", 97865432, col::Aile, &SheetRow::aileyardimi},
    {"puantajucret", 93949596, "ucretodeme", 99444194, col::Hakedis, &SheetRow::toplam_ucret},
};

// Guards every index into kItems; the functions that use it answer an unknown item with an empty
// text, 0 or an empty result instead of reading past the table.
bool validItem(int item) { return item >= 0 && item < kPostingItems; }

QString u(const char* s) { return QString::fromUtf8(s); }

const QString kGoOn = QStringLiteral("Devam etmek istediğinizden eminmisiniz?");

// The persons' workplace and department, read once per run.
QHash<QString, std::pair<QString, QString>> placesOf(QSqlDatabase db)
{
    // A person missing from `pers` has no entry here, and postSheet then leaves workplace and
    // department out of his movement. A failed read throws, which ends the posting before anything
    // is written.
    QHash<QString, std::pair<QString, QString>> places;
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT pkod, isyeri, calistigi_bolum FROM pers")))
        throw DbError(QStringLiteral("pers okunamadı"), q.lastError().text());
    while (q.next())
        places.insert(q.value(0).toString(), {q.value(1).toString(), q.value(2).toString()});
    return places;
}

} // namespace

namespace {
// The writers of every item, accrual and payment.
std::vector<const accounts::PostingSource*> sheetSources()
{
    std::vector<const accounts::PostingSource*> sources;
    // Both sides of each item are looked up; a pair that gives no writer is left out, so the
    // callers can use every pointer in the list.
    for (const PostingItem& item : kItems)
        for (const auto& [flag, marker] : {std::pair{item.accrualFlag, item.accrualMarker}, std::pair{item.paymentFlag, item.paymentMarker}})
            if (const accounts::PostingSource* source = accounts::postingSource(QString::fromLatin1(flag), marker))
                sources.push_back(source);
    return sources;
}
} // namespace

// Takes away the month's movements made from the sheet for these persons, whichever item or side
// they came from.
void removeSheetPostings(const QSqlDatabase& company, const WorkingPeriod& month, const QStringList& codes)
{
    // An empty list of codes means nobody, not everybody. A company file without the movements
    // table has nothing to remove, and the delete would fail on it.
    if (codes.isEmpty() || !presentTables(company).contains(accounts::perscariTable().name, Qt::CaseInsensitive))
        return;
    std::vector<accounts::AccountPoster::Removed> removed;
    accounts::AccountPoster(company).removeFor(sheetSources(), month.text(), codes, &removed);
    // The movements are gone either way; without a living note the list of them is simply dropped.
    if (SheetPostingsRemoved* note = SheetPostingsRemoved::current())
        note->add(std::move(removed));
}

namespace {
// The innermost living note, or null. It is a plain pointer without a lock, so notes and the
// removals they gather belong on one thread.
SheetPostingsRemoved* g_removedNote = nullptr;
} // namespace

// A note made while another lives takes its place and remembers it; the destructor puts the outer
// one back. Removals made meanwhile go to the inner note alone and are not handed on. Notes ended
// out of order would leave the pointer at one that is gone.
SheetPostingsRemoved::SheetPostingsRemoved() : m_outer(g_removedNote) { g_removedNote = this; }
SheetPostingsRemoved::~SheetPostingsRemoved() { g_removedNote = m_outer; }
SheetPostingsRemoved* SheetPostingsRemoved::current() { return g_removedNote; }

void SheetPostingsRemoved::add(std::vector<accounts::AccountPoster::Removed>&& removed)
{
    // Appended, not replaced: several removals under one note are told together.
    for (auto& r : removed)
        m_removed.push_back(std::move(r));
}

QString SheetPostingsRemoved::text() const
{
    const QString gone = accounts::removedPostingsText(m_removed);
    // Empty when there is nothing to tell, so the advice to post again never stands alone.
    if (gone.isEmpty())
        return {};
    return gone + u("\n\rPuantaj yeniden kayıt edildikten sonra bu aktarımları \"Cari Hesaplara Aktar\" bölümünden kalemi "
                    "seçip \"Tahakkuk Et\" veya \"Ödeme Yap\" ile yeniden yapın.");
}

// Ties the sheet's movements to a bulk delete of `aypuantaj`. The function registered holds no
// state and works on the database it is handed. It returns its lines to the bulk delete directly
// and does not go through SheetPostingsRemoved.
void registerSheetDeleteFollowers()
{
    setBulkDeleteFollower(QStringLiteral("aypuantaj"), QStringLiteral("puantaj"), [](const QSqlDatabase& db) {
        forgetEverySheetRowSeen(db); // deleted by this copy: no month is taken as deleted by another
        // Nor is any person asked about as one whose row was deleted: the months go with them.
        if (presentTables(db).contains(kDeletedRowsTable, Qt::CaseInsensitive))
            RowStore(db, deletedSheetRowsTable()).removeWhere({});
        std::vector<accounts::AccountPoster::Removed> removed;
        // Goes by the rows of the table instead of a month and a list of codes, unlike
        // removeSheetPostings, as a bulk delete is not bound to one month.
        accounts::AccountPoster(db).removeForRowsOf(sheetSources(), QStringLiteral("aypuantaj"), &removed);
        return accounts::removedPostingLines(removed);
    });
}

// With postingMarker this gives the pair that postingSource looks a writer up by; an unknown item
// gives an empty flag and a marker of 0.
QString postingFlag(int item, PostingSide side)
{
    if (!validItem(item))
        return {};
    const PostingItem& i = kItems[item];
    return QString::fromLatin1(side == PostingSide::Accrual ? i.accrualFlag : i.paymentFlag);
}

qint64 postingMarker(int item, PostingSide side)
{
    if (!validItem(item))
        return 0;
    const PostingItem& i = kItems[item];
    return side == PostingSide::Accrual ? i.accrualMarker : i.paymentMarker;
}

// Reads the figure the record holds and not the text shown, so a figure shown rounded counts with
// its whole value.
double postingAmount(const SheetGrid& grid, int row, int item)
{
    if (!validItem(item))
        return 0;
    // Overtime is one movement made of two columns: 300 for normal and 150 for holiday overtime
    // post as 450.
    if (item == 3)
        return grid.number(row, col::NormalTutar) + grid.number(row, col::TatilTutar);
    return grid.number(row, kItems[item].column);
}

// The saved counterpart of the grid's amount. gridDifferences compares the two, so an item must be
// made of the same parts in both; otherwise every person would show a difference.
double postingAmount(const SheetRow& saved, int item)
{
    if (!validItem(item))
        return 0;
    if (item == 3)
        return saved.nmucret + saved.hmucret;
    return saved.*kItems[item].saved;
}

namespace {
// The movement text; item 3 carries the overtime hours as the sheet shows them.
QString itemText(int item, PostingSide side, const PostingPanel& p, const QString& normalHours, const QString& holidayHours)
{
    const bool accrual = side == PostingSide::Accrual;
    const QString ayi = p.monthName + u(" Ayı ");
    switch (item) {
    case 0: return ayi + p.extraWageName + (accrual ? u(" Ücret Tahakkuku") : u(" Ücret Ödemesi"));
    case 1: return ayi + p.workRiskName + (accrual ? u(" Ücret Tahakkuku") : u(" Ücret Ödeme"));
    case 2: return ayi + u("Ücret") + (accrual ? u(" Tahakkuku") : u(" Ödemesi"));
    case 3:
        // The hours come in as ready texts, since the grid and the saved rows keep them
        // differently. With "1,30" and "0" an accrual reads "Normal:1,30 Saat, Tatil:0 Saat fazla
        // mesai tahakkuku".
        return u("Normal:") + normalHours + u(" Saat, Tatil:") + holidayHours +
               (accrual ? u(" Saat fazla mesai tahakkuku") : u(" Saat fazla mesai ödemesi"));
    case 4: return accrual ? u("Yemek Ücreti Tahakkuku") : u("Yemek Ücreti Ödeme");
    case 5: return accrual ? u("Prim/İkramiye Tahakkuku") : u("Prim/İkramiye Ödemesi");
    case 6: return accrual ? u("Yol Parası Tahakkuku") : u("Yol Parası Ödemesi");
    case 7: return accrual ? u("Aile Yardımı Tahakkuku") : u("Aile Yardımı Ödeme");
    case 8: return accrual ? p.monthName + u(" Ayı Ücret Tahakkuku") : p.monthName + u(" Ücret Ödeme");
    }
    // Reached only by an item number without a case, which gets an empty text.
    return {};
}

// Saved hours (hours,minutes x 100) as hours,minutes: "1,30", "0" for none.
QString savedHours(int hundredths)
{
    // Zero is written straight as "0", the same text postSheet gives a person without a saved row.
    return hundredths == 0 ? QStringLiteral("0") : minutesText(hmToMinutes(hundredthsToHm(hundredths)));
}
} // namespace

QString postingText(const SheetGrid& grid, int row, int item, PostingSide side, const PostingPanel& p)
{
    // Uses the hours as the grid shows them now. postSheet builds its texts from the saved hours
    // instead, so the two can differ while the sheet holds unsaved changes.
    return itemText(item, side, p, grid.text(row, col::NormalMesai), grid.text(row, col::TatilMesai));
}

// Only the statement of what will be posted; postSheet adds the line that asks whether to go on.
QString postingQuestion(int item, PostingSide side, const PostingPanel& p)
{
    const bool accrual = side == PostingSide::Accrual;
    switch (item) {
    case 0: return p.extraWageName + (accrual ? u(" ücret hakedişleri cari hesaba aktarılacak") : u(" ücret ödemeleri cari hesaba aktarılacak"));
    case 1: return p.workRiskName + (accrual ? u(" ücret hakedişleri cari hesaba aktarılacak") : u(" ücret ödemeleri cari hesaba aktarılacak"));
    case 2: return accrual ? u("Sade ücret tahakkukları cari hesaba aktarılacak") : u("Sade ücret ödemeleri cari hesaba aktarılacak");
    case 3: return accrual ? u("Mesai ücret tahakkukları cari hesaba aktarılacak") : u("Mesai ücret ödeme cari hesaba aktarılacak");
    case 4: return accrual ? u("Yemek ücreti tahakkukları cari hesaba aktarılacak") : u("Yemek ücreti ödeme cari hesaba aktarılacak");
    case 5: return accrual ? u("Prim/İkramiye tahakkukları cari hesaba aktarılacak") : u("Prim/İkramiye ödemeleri cari hesaba aktarılacak");
    case 6: return accrual ? u("Yol parası tahakkukları cari hesaba aktarılacak") : u("Yol parası ödemesi cari hesaba aktarılacak");
    case 7: return accrual ? u("Aile yardımı tahakkukları cari hesaba aktarılacak") : u("Aile yardımı ödemeleri cari hesaba aktarılacak");
    case 8: return accrual ? u("Ücret hakedişleri cari hesaba aktarılacak") : u("Ücret ödemeleri cari hesaba aktarılacak");
    }
    return {};
}

QString postingDone(int item, PostingSide side, const PostingPanel& p)
{
    const bool accrual = side == PostingSide::Accrual;
    // Items 0 to 3 have one text for both sides; from item 4 on, accrual and payment are told
    // apart.
    switch (item) {
    case 0: return p.extraWageName + u(" ücret tutarının personel cari hesabına aktarma işlemi tamamlandı.");
    case 1: return p.workRiskName + u(" ücret tutarının personel cari hesabına aktarma işlemi tamamlandı.");
    case 2: return u("Sade ücret tutarının personel cari hesabına aktarma işlemi tamamlandı.");
    case 3: return u("Mesai ücret tutarının personel cari hesabına aktarma işlemi tamamlandı.");
    case 4: return accrual ? u("Yemek ücreti tahakkuku personel cari hesabına aktarma işlemi tamamlandı.")
                           : u("Yemek ücreti ödemesi personel cari hesabına aktarma işlemi tamamlandı.");
    case 5: return accrual ? u("Prim/İkramiye tahakkuku personel cari hesabına aktarma işlemi tamamlandı.")
                           : u("Prim/İkramiye ödemeleri personel cari hesabına aktarma işlemi tamamlandı.");
    case 6: return accrual ? u("Yol parası tahakkuku personel cari hesabına aktarma işlemi tamamlandı.")
                           : u("Yol parası ödemesi personel cari hesabına aktarma işlemi tamamlandı.");
    case 7: return accrual ? u("Aile yardımı tahakkuku personel cari hesabına aktarma işlemi tamamlandı.")
                           : u("Aile yardımı ödemesi personel cari hesabına aktarma işlemi tamamlandı.");
    case 8: return accrual ? u("Ücret tutarının personel cari hesabına aktarma işlemi tamamlandı.")
                           : u("Ücret ödeme tutarının personel cari hesabına aktarma işlemi tamamlandı.");
    }
    return {};
}

// Told in place of postingDone when no movement was added or updated. Movements may still have
// been removed, so their number is given when there are some.
QString postingNothingWritten(int removed)
{
    QString text = u("Aktarılacak tutar bulunamadı: bu ayın kayıtlı puantajında bu kalemde tutarı olan personel yok.\n\r"
                     "Cari hesaplara hiçbir kayıt yazılmadı.");
    if (removed > 0)
        text += u("\n\rÖnceki aktarımdan tutarı sıfıra düşen %1 hareket silindi.").arg(removed);
    return text;
}

std::vector<GridDifference> gridDifferences(const SheetGrid& grid, const std::vector<SheetRow>& saved, int item)
{
    std::vector<GridDifference> out;
    if (!validItem(item))
        return out;
    // The first saved row of a code counts, as in postSheet, so the grid is compared with the very
    // amount that would be posted. The hash points into `saved` and is used only within this call.
    QHash<QString, const SheetRow*> byCode;
    for (const SheetRow& r : saved)
        if (!byCode.contains(r.personel_kodu))
            byCode.insert(r.personel_kodu, &r);
    QSet<QString> seen;
    for (int r = 0; r < grid.dataRows(); ++r) {
        const QString code = grid.text(r, col::Kod);
        // The empty row of a sheet without persons has no code and is passed over; of two grid
        // rows with one code the first counts.
        if (code.isEmpty() || seen.contains(code))
            continue;
        seen.insert(code);
        const double shown = postingAmount(grid, r, item);
        const SheetRow* s = byCode.value(code);
        // Compared as toKurus gives them, not as raw doubles. A person without a saved row counts
        // as 0: shown with 0 he is no difference, shown with 1250 he is one. Persons saved but not
        // in the grid are not looked at.
        if (toKurus(shown) == toKurus(s ? postingAmount(*s, item) : 0.0))
            continue;
        // An empty `stored` means no saved row, which differs from a saved amount of 0;
        // differenceLines words the two differently. Everything is copied, so the result stays
        // good after `saved` is gone, as when postSheet passes a temporary.
        out.push_back({code, grid.text(r, col::Ad), shown, s ? std::optional<double>(postingAmount(*s, item)) : std::nullopt});
    }
    return out;
}

namespace {

QString differenceLines(const std::vector<GridDifference>& differences)
{
    // One line per person, with the amount on the screen first and then the saved one, or the
    // remark that his sheet is not saved.
    QStringList lines;
    for (const GridDifference& d : differences)
        lines << d.code + u' ' + d.name + u(": ekranda ") + formatMoney(d.shown) + u(", ")
                     + (d.stored ? u("kayıtlı ") + formatMoney(*d.stored) : u("puantajı kayıtlı değil"));
    return lines.join(QStringLiteral("\n\r"));
}

// The question before a posting over amounts the file does not hold.
QString unsavedQuestion(const std::vector<GridDifference>& differences)
{
    // The three answers are acted on in postSheet: yes saves the sheet first, no goes on with the
    // saved amounts, cancel ends the posting.
    return u("Puantajda kayıt edilmemiş değişiklikler var; şu tutarlar kayıtlı puantajdan farklı. Cari hesaba yalnız kayıtlı "
             "puantajın tutarları aktarılır:\n\r")
           + differenceLines(differences)
           + u("\n\r\n\rAktarmadan önce puantaj kayıt edilsin mi?\n\r(Hayır: kayıtlı tutarlar aktarılır, ekrandaki bu "
               "tutarlar aktarılmaz.)");
}

// The grid's persons, or every saved row's when the sheet shows the whole month.
bool narrowed(const SheetGrid& g) { return g.workplaceRestricted || g.departmentRestricted || g.singlePersonRestricted; }

} // namespace

SheetPostingResult postSheet(QSqlDatabase company, const SheetGrid& grid, const WorkingPeriod& month, int item,
                             PostingSide side, const PostingPanel& panel, bool ask, const SheetPostingWindow& window)
{
    // `ran` is set only after the commit, so each earlier return, whether by the clerk's refusal
    // or by a failure, hands back a result that does not claim a run.
    SheetPostingResult result;
    if (!validItem(item))
        return result;
    using namespace accounts;
    // Filled only when the clerk chose to go on without saving; the closing message leaves these
    // persons out, as he has already seen their amounts.
    QSet<QString> named; // the persons the clerk was asked about
    if (ask) {
        // Amounts shown and not in the file: typed since the last save, or rows never saved.
        std::vector<GridDifference> unsaved;
        try {
            // When nothing was typed, a difference from a stored row is not the clerk's unsaved
            // work and is not asked about here; it is told after the posting instead. A person
            // without any saved row is asked about in either case.
            for (GridDifference& d : gridDifferences(grid, SheetStore(company).month(month), item))
                if (window.typed || !d.stored)
                    unsaved.push_back(std::move(d));
        } catch (const DbError&) {
            // Not readable now: the posting's own transaction below says why.
        }
        if (!unsaved.empty()) {
            switch (prompter().yesNoCancel(unsavedQuestion(unsaved))) {
            case Answer::Yes:
                // No way to save, or a save that did not succeed, ends the posting, so the older
                // amounts are not posted against the clerk's wish.
                if (!window.saveFirst || !window.saveFirst())
                    return result;
                break;
            case Answer::No:
                for (const GridDifference& d : unsaved)
                    named.insert(d.code);
                break;
            case Answer::Cancel:
                return result;
            }
        }
        // Asked after a save as well. Refusing here posts nothing, but a sheet saved a moment ago
        // stays saved.
        if (prompter().yesNo(postingQuestion(item, side, panel) + QStringLiteral("\n\r") + kGoOn, Icon::None) != Answer::Yes)
            return result;
    }
    const PostingSource* source = postingSource(postingFlag(item, side), postingMarker(item, side));
    const QString key = month.text();
    const bool accrual = side == PostingSide::Accrual;
    std::vector<GridDifference> meanwhile; // what another copy saved since the grid was loaded
    try {
        // The saved rows and the movements are read and written in one transaction: nothing
        // another copy saves or deletes meanwhile comes between them.
        Transaction tx(company);
        // Read afresh, as the save above or another copy may have changed the rows since the
        // question was put.
        const std::vector<SheetRow> saved = SheetStore(company).month(month);
        const auto places = placesOf(company);
        // The pointers reach into `saved`, which must stay unchanged until the rows are built.
        QHash<QString, const SheetRow*> byCode;
        for (const SheetRow& r : saved)
            if (!byCode.contains(r.personel_kodu))
                byCode.insert(r.personel_kodu, &r);
        // The persons posted: the sheet's own when it is narrowed, else every saved row.
        std::vector<std::pair<QString, QString>> persons; // code, name
        QSet<QString> codes;
        // A narrowed sheet posts for the persons in the grid, including those without a saved row,
        // whose amount is then 0. A whole month goes by the saved rows alone, so a grid row never
        // saved is not posted at all.
        if (narrowed(grid)) {
            for (int r = 0; r < grid.dataRows(); ++r)
                if (const QString code = grid.text(r, col::Kod); !code.isEmpty() && !codes.contains(code)) {
                    codes.insert(code);
                    persons.emplace_back(code, grid.text(r, col::Ad));
                }
        } else {
            for (const SheetRow& r : saved)
                if (!codes.contains(r.personel_kodu)) {
                    codes.insert(r.personel_kodu);
                    persons.emplace_back(r.personel_kodu, r.aciklama);
                }
        }
        std::vector<Row> rows;
        rows.reserve(persons.size());
        for (const auto& [code, shownName] : persons) {
            // Null for a person without a saved row; name, amount and text below each allow for
            // it.
            const SheetRow* s = byCode.value(code);
            // A person without a saved row has nothing to post: an earlier movement of his goes.
            const double amount = s ? postingAmount(*s, item) : 0.0;
            // The hours come from the saved row, like the amount, so the text and the figure of
            // one movement always agree.
            const QString text = s ? itemText(item, side, panel, savedHours(s->normal_mesai_saat), savedHours(s->tatil_mesai_saat))
                                   : itemText(item, side, panel, QStringLiteral("0"), QStringLiteral("0"));
            // An accrual is a credit to the person and a payment a debit; only one of the two is
            // set. The saved name goes before the one in the grid. The year is taken from the
            // first four characters of the month's text, which therefore has to begin with it.
            Row row{{cari::code, code},
                    {cari::name, s && !s->aciklama.isEmpty() ? s->aciklama : shownName},
                    {cari::month, key},
                    {cari::year, key.left(4).toInt()},
                    {cari::description, text},
                    {accrual ? cari::credit : cari::debit, amount},
                    {cari::date, QDateTime(panel.date, QTime(0, 0))},
                    {cari::currency, panel.currency}};
            // The extra-wage accrual has always left the kind as it was.
            if (!(item == 0 && accrual))
                row.set(cari::kind, panel.kind);
            const auto place = places.constFind(code);
            // Workplace and department are set together or not at all.
            if (place != places.constEnd()) {
                row.set(cari::workplace, place->first);
                row.set(cari::department, place->second);
            }
            rows.push_back(std::move(row));
        }
        PostingOptions options;
        // An amount that has become 0 takes its earlier movement away: a bonus posted as 500 and
        // since saved as 0 is removed and counted in `removed`.
        options.removeFallenToZero = true;
        // A narrowed sheet must not hand over its codes: they are only part of the month's
        // persons, and the movements of everybody outside the grid would be taken for those of
        // vanished rows.
        if (!narrowed(grid))
            options.persons = codes; // a movement of a person whose row is gone goes with it
        const PostingReport report = AccountPoster(company).post(*source, key, rows, options);
        // Everything that can still fail in the file comes before this line; an exception thrown
        // earlier leaves the transaction uncommitted.
        tx.commit();
        result.ran = true;
        result.written = report.appended + report.updated;
        result.removed = report.removed;
        // Compared with the same rows the amounts were posted from, so the message names exactly
        // where the screen and the posting part. After a "yes" nobody is in `named`, and any
        // difference still left is told.
        for (GridDifference& d : gridDifferences(grid, saved, item))
            if (!named.contains(d.code))
                meanwhile.push_back(std::move(d));
    } catch (const DbError& e) {
        // A failure of the file: the file and the cause in Turkish, the driver's English text
        // only after them; the program's own refusal as it stands.
        const QString what = QStringLiteral("Cari hesaba aktarma yapılamadı, bu aktarımdan hiçbir kayıt yazılmadı");
        const QString said = caughtFailureText(what, e);
        // Shown even when `ask` is false, which silences only the questions and the closing
        // message. The failure text may already open with `what`, so it is put in front only when
        // missing.
        prompter().error(said.startsWith(what) ? said : what + QStringLiteral(".\n\r") + said);
        return result;
    }
    if (ask) {
        // Goes by movements added or updated; a run that only removed some gets the other text
        // with their number.
        QString told = result.written > 0 ? postingDone(item, side, panel) : postingNothingWritten(result.removed);
        if (!meanwhile.empty())
            told += u("\n\r\n\rEkrandaki puantaj şu tutarlarda kayıtlı puantajdan farklı; aktarım kayıtlı tutarlardan yapıldı:\n\r")
                    + differenceLines(meanwhile);
        prompter().info(told);
    }
    return result;
}

std::vector<accounts::StalePosting> staleSheetPostings(const QSqlDatabase& company, const WorkingPeriod& month)
{
    std::vector<accounts::StalePosting> out;
    // Either table may be absent from a company file; without both there is nothing to compare,
    // and the queries below would fail.
    if (!presentTables(company).contains(accounts::perscariTable().name, Qt::CaseInsensitive)
        || !presentTables(company).contains(kTable, Qt::CaseInsensitive))
        return out;
    // Most months hold no posting of the sheet: the month's rows are read only when one does.
    QStringList markers;
    // These are the table's own numbers, so they can be joined straight into the IN list; the
    // month is bound as a value.
    for (const PostingItem& i : kItems)
        markers << QString::number(i.accrualMarker) << QString::number(i.paymentMarker);
    if (!scalar(company,
                QStringLiteral("SELECT EXISTS(SELECT 1 FROM perscari WHERE bordro_ay = ? AND bordroid IN (%1))").arg(markers.join(u',')),
                {month.text()})
             .toBool())
        return out;
    const std::vector<SheetRow> saved = SheetStore(company).month(month);
    // Each item's figures are built once and serve both sides, as accrual and payment are made
    // from the same saved amount.
    for (int item = 0; item < kPostingItems; ++item) {
        std::vector<accounts::PostedFigure> figures;
        figures.reserve(saved.size());
        // The code stands in for a name that was saved empty, so each line told later still points
        // to a person.
        for (const SheetRow& r : saved)
            figures.push_back({r.personel_kodu, r.aciklama.isEmpty() ? r.personel_kodu : r.aciklama, postingAmount(r, item)});
        for (PostingSide side : {PostingSide::Accrual, PostingSide::Payment})
            if (const accounts::PostingSource* source = accounts::postingSource(postingFlag(item, side), postingMarker(item, side)))
                accounts::findStalePostings(company, *source, month.text(), source->label, [&figures] { return figures; }, out);
    }
    return out;
}

QString staleSheetPostingsText(const QString& monthName, const std::vector<accounts::StalePosting>& stale)
{
    // An empty text means there is nothing to tell, so a caller can pass the list on without
    // looking at it first.
    if (stale.empty())
        return {};
    return monthName + u(" ayının puantajdan yapılmış cari hesap aktarımları puantajın önceki tutarlarından yapılmıştı. "
                         "Aşağıdaki aktarımlar kayıtlı puantajın şimdiki tutarlarını tutmuyor:\n\r")
           + accounts::stalePostingLines(stale, u("puantajda"))
           + u("\n\r\n\rBu aktarımları puantaj penceresinin \"Cari Hesaplara Aktar\" bölümünden kalemi seçip \"Tahakkuk Et\" "
               "veya \"Ödeme Yap\" ile yeniden yapın: önceki kayıtlar yerinde düzeltilir.");
}

} // namespace velmora::attendance
