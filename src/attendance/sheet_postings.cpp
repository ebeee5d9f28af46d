#include "attendance/sheet_postings.h"

#include "accounts/perscari_table.h"
#include "accounts/posting.h"
#include "common/database.h"
#include "common/failure_text.h"
#include "common/maintenance.h"
#include "common/prompter.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

namespace velmora::attendance {

namespace {

// The item's writers and the grid column of its amount (item 3 adds column 17).
struct PostingItem {
    const char* accrualFlag;
    qint64 accrualMarker;
    const char* paymentFlag;
    qint64 paymentMarker;
    int column;
};

constexpr PostingItem kItems[kPostingItems] = {
    {"puantajilave", 98989898, "ilaveodeme", 96969697, col::Ilave},
    {"puantajisriski", 95959591, "isriskiodeme", 99919199, col::Risk},
    {"sadeucrettahakkuk", 95969197, "sadeucretodeme", 95969697, col::ToplamUcret},
    {"mesaitahakkuk", 95969144, "mesaiodeme", 95969155, col::NormalTutar},
    {"yemektahakkuk", 95969848, "yemekodeme", 95969757, col::Yemek},
    {"primtahakkuk", 94439748, "primodeme", 94477748, col::Prim},
    {"yolpara", 90431248, "yolparaodeme", 90998877, col::Yol},
    {"aileyardimi", 90567798, "aileyardimiodeme", 97865432, col::Aile},
    {"puantajucret", 93949596, "ucretodeme", 99444194, col::Hakedis},
};

bool validItem(int item) { return item >= 0 && item < kPostingItems; }

QString u(const char* s) { return QString::fromUtf8(s); }

const QString kGoOn = QStringLiteral("Devam etmek istediğinizden eminmisiniz?");

// The persons' workplace and department, read once per run.
QHash<QString, std::pair<QString, QString>> placesOf(QSqlDatabase db)
{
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
    for (const PostingItem& item : kItems)
        for (const auto& [flag, marker] : {std::pair{item.accrualFlag, item.accrualMarker}, std::pair{item.paymentFlag, item.paymentMarker}})
            if (const accounts::PostingSource* source = accounts::postingSource(QString::fromLatin1(flag), marker))
                sources.push_back(source);
    return sources;
}
} // namespace

void removeSheetPostings(const QSqlDatabase& company, const WorkingPeriod& month, const QStringList& codes)
{
    if (codes.isEmpty() || !presentTables(company).contains(accounts::perscariTable().name, Qt::CaseInsensitive))
        return;
    accounts::AccountPoster(company).removeFor(sheetSources(), month.text(), codes);
}

void registerSheetDeleteFollowers()
{
    setBulkDeleteFollower(QStringLiteral("aypuantaj"), QStringLiteral("puantaj"), [](const QSqlDatabase& db) {
        accounts::AccountPoster(db).removeForRowsOf(sheetSources(), QStringLiteral("aypuantaj"));
    });
}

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

double postingAmount(const SheetGrid& grid, int row, int item)
{
    if (!validItem(item))
        return 0;
    if (item == 3)
        return grid.number(row, col::NormalTutar) + grid.number(row, col::TatilTutar);
    return grid.number(row, kItems[item].column);
}

QString postingText(const SheetGrid& grid, int row, int item, PostingSide side, const PostingPanel& p)
{
    const bool accrual = side == PostingSide::Accrual;
    const QString ayi = p.monthName + u(" Ayı ");
    switch (item) {
    case 0: return ayi + p.extraWageName + (accrual ? u(" Ücret Tahakkuku") : u(" Ücret Ödemesi"));
    case 1: return ayi + p.workRiskName + (accrual ? u(" Ücret Tahakkuku") : u(" Ücret Ödeme"));
    case 2: return ayi + u("Ücret") + (accrual ? u(" Tahakkuku") : u(" Ödemesi"));
    case 3:
        return u("Normal:") + grid.text(row, col::NormalMesai) + u(" Saat, Tatil:") + grid.text(row, col::TatilMesai) +
               (accrual ? u(" Saat fazla mesai tahakkuku") : u(" Saat fazla mesai ödemesi"));
    case 4: return accrual ? u("Yemek Ücreti Tahakkuku") : u("Yemek Ücreti Ödeme");
    case 5: return accrual ? u("Prim/İkramiye Tahakkuku") : u("Prim/İkramiye Ödemesi");
    case 6: return accrual ? u("Yol Parası Tahakkuku") : u("Yol Parası Ödemesi");
    case 7: return accrual ? u("Aile Yardımı Tahakkuku") : u("Aile Yardımı Ödeme");
    case 8: return accrual ? p.monthName + u(" Ayı Ücret Tahakkuku") : p.monthName + u(" Ücret Ödeme");
    }
    return {};
}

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

QString postingNothingWritten(int removed)
{
    QString text = u("Aktarılacak tutar bulunamadı: bu ayın puantajında bu kalemde tutarı olan personel yok.\n\r"
                     "Cari hesaplara hiçbir kayıt yazılmadı.");
    if (removed > 0)
        text += u("\n\rÖnceki aktarımdan tutarı sıfıra düşen %1 hareket silindi.").arg(removed);
    return text;
}

SheetPostingResult postSheet(QSqlDatabase company, const SheetGrid& grid, const WorkingPeriod& month, int item,
                             PostingSide side, const PostingPanel& panel, bool ask)
{
    SheetPostingResult result;
    if (!validItem(item))
        return result;
    if (ask && prompter().yesNo(postingQuestion(item, side, panel) + QStringLiteral("\n\r") + kGoOn, Icon::None) != Answer::Yes)
        return result;
    using namespace accounts;
    const PostingSource* source = postingSource(postingFlag(item, side), postingMarker(item, side));
    const QString key = month.text();
    const bool accrual = side == PostingSide::Accrual;
    try {
        const auto places = placesOf(company);
        std::vector<Row> rows;
        for (int r = 0; r < grid.dataRows(); ++r) {
            const QString code = grid.text(r, col::Kod);
            if (code.isEmpty())
                continue;
            Row row{{cari::code, code},
                    {cari::name, grid.text(r, col::Ad)},
                    {cari::month, key},
                    {cari::year, key.left(4).toInt()},
                    {cari::description, postingText(grid, r, item, side, panel)},
                    {accrual ? cari::credit : cari::debit, postingAmount(grid, r, item)},
                    {cari::date, QDateTime(panel.date, QTime(0, 0))},
                    {cari::currency, panel.currency}};
            // The extra-wage accrual has always left the kind as it was.
            if (!(item == 0 && accrual))
                row.set(cari::kind, panel.kind);
            const auto place = places.constFind(code);
            if (place != places.constEnd()) {
                row.set(cari::workplace, place->first);
                row.set(cari::department, place->second);
            }
            rows.push_back(std::move(row));
        }
        PostingOptions options;
        options.removeFallenToZero = true;
        const PostingReport report = AccountPoster(company).post(*source, key, rows, options);
        result.ran = true;
        result.written = report.appended + report.updated;
        result.removed = report.removed;
    } catch (const DbError& e) {
        // A failure of the file: the file and the cause in Turkish, the driver's English text
        // only after them; the program's own refusal as it stands.
        const QString what = QStringLiteral("Cari hesaba aktarma yapılamadı, bu aktarımdan hiçbir kayıt yazılmadı");
        const QString said = caughtFailureText(what, e);
        prompter().error(said.startsWith(what) ? said : what + QStringLiteral(".\n\r") + said);
        return result;
    }
    if (ask)
        prompter().info(result.written > 0 ? postingDone(item, side, panel) : postingNothingWritten(result.removed));
    return result;
}

} // namespace velmora::attendance
