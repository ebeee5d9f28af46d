/*
 * Edits the usages of a person's annual leave and keeps the entitlement behind them in step, both
 * its used days and its usage text. The boxes are the shared state: startNew or load fills them,
 * findEnd and splitRange derive dates and day counts in them, and save checks them before
 * writeUsage turns them into rows. Removing a usage and the automatic usage start from stored rows
 * instead. Each operation that writes holds one BesideCompanyWrite from its first dependent read
 * to its commit, so a usage and its entitlement are committed together.
 */
#include "leave/annual_usage.h"

#include "common/database.h"
#include "common/date_text.h"
#include "common/number_text.h"
#include "common/edited_record.h"
#include "common/prompter.h"
#include "common/record_edit.h"
#include "leave/leave_register.h"

#include <algorithm>

namespace velmora::leave {

namespace {

int boxNumber(const QString& text) { return int(StrToDigits(text)); }
QString numberBox(int n) { return QString::number(n); }
// Zero and negative counts are stored as no value, which load later shows as an empty box.
std::optional<int> positiveOrEmpty(int n) { return n > 0 ? std::optional<int>(n) : std::nullopt; }

// With onlyGiven set, an empty value cannot wipe what the field already holds.
void copyGiven(QString& field, const QString& value, bool onlyGiven)
{
    if (!onlyGiven || !value.isEmpty())
        field = value;
}

// What a usage copies of the entitlement it consumes.
void copyEntitlement(AnnualRow& u, const AnnualRow& e, bool editing)
{
    // This link is how writeUsage and remove recognise the usages that belong to an entitlement.
    u.yitakipid = e.izid;
    u.perno = e.perno;
    u.pkod = e.pkod;
    u.adi = e.adi;
    u.soyadi = e.soyadi;
    u.izin_yili = e.izin_yili;
    u.izin_suresi = e.izin_suresi;
    u.izin_kazandigi_tarih = e.izin_kazandigi_tarih;
    // From here to the two dates, a correction keeps the usage's own value where the entitlement
    // has none. A new usage takes everything, empty values included.
    copyGiven(u.kizlik_soyadi, e.kizlik_soyadi, editing);
    copyGiven(u.cinsiyeti, e.cinsiyeti, editing);
    copyGiven(u.ev_telefon, e.ev_telefon, editing);
    copyGiven(u.cep_tel, e.cep_tel, editing);
    copyGiven(u.calistigi_bolum, e.calistigi_bolum, editing);
    copyGiven(u.gorevi, e.gorevi, editing);
    copyGiven(u.isyeri, e.isyeri, editing);
    if (!editing || e.giris_tarihi.isValid())
        u.giris_tarihi = e.giris_tarihi;
    if (!editing || e.cikis_tarihi.isValid())
        u.cikis_tarihi = e.cikis_tarihi;
    u.eksik_hastalik = e.eksik_hastalik;
    u.eksik_askerlik = e.eksik_askerlik;
    u.eksik_zorunluluk = e.eksik_zorunluluk;
    u.eksik_devamsizlik = e.eksik_devamsizlik;
    u.eksik_ara_verme = e.eksik_ara_verme;
    u.eksik_diger_neden = e.eksik_diger_neden;
    u.eksik_alinmayan_gun_top = e.eksik_alinmayan_gun_top;
    u.bir_onceki_izin_kazan_tarih = e.bir_onceki_izin_kazan_tarih;
    u.onceki_yillik_izin = e.onceki_yillik_izin;
    u.isyeri_kidemi = e.isyeri_kidemi;
    // The entitlement's note goes into a separate field because aciklama of a usage holds the
    // usage's own description.
    u.yenibostext1 = e.aciklama;
}

// Searches only the entitlements listed for this pkod, so an izid that is not among them gives
// nullopt even if it exists elsewhere.
std::optional<AnnualRow> findEntitlement(AnnualLeaveStore& store, const QString& pkod, qint64 izid)
{
    for (const AnnualRow& e : store.entitlements(pkod))
        if (e.izid == izid)
            return e;
    return std::nullopt;
}

} // namespace

QString deleteUsageQuestion(const AnnualRow& u)
{
    return QStringLiteral("Bu işlem ") + u.adi + QLatin1Char(' ') + u.soyadi + QStringLiteral(" adlı personelin ") +
           QStringLiteral("\n\r") + dateBoxText(u.izin_cikis_tarihi) + QLatin1Char('-') +
           dateBoxText(u.izin_bitis_tarihi) + QStringLiteral(" tarihleri arası iznini iptal edecektir. ") +
           QStringLiteral("\n\r") + QStringLiteral("Devam etmek istediğinize eminmisiniz?");
}

QString automaticUsageQuestion(int currentYear, bool everyPerson)
{
    return (everyPerson ? QStringLiteral("Personellerin ") : QStringLiteral("Personelin ")) +
           QString::number(currentYear) + QStringLiteral(" yılı öncesi kullanılmamış gözüken yıllık izinleri") +
           QStringLiteral("\n\r") + QStringLiteral("program tarafından otomatik tarihlendirilerek kullandırılacaktır!") +
           QStringLiteral("\n\r\n\r") +
           (everyPerson ? QStringLiteral("Bu işlem öncesi geri dönüş için programın yedeğini mutlaka alın!\n\r\n\r")
                        : QString()) +
           QStringLiteral("İşleme devam edilsinmi?");
}

// Sums the four parts only; the total box is left out, so it can be compared with or rebuilt from
// this sum.
int UsageBoxes::boxSum() const
{
    return leaveDaysOf(workdays) + leaveDaysOf(rest) + leaveDaysOf(official) + leaveDaysOf(religious);
}

// The parts are checked one by one, then the larger of their sum and the total box. Two parts that
// each just fit are therefore still refused when their sum does not. The first refusal found is
// returned.
QString UsageBoxes::daysRefusal() const
{
    for (const auto& [caption, days] : {std::pair{"İşgünü", leaveDaysOf(workdays)}, std::pair{"Hafta Tatili", leaveDaysOf(rest)},
                                        std::pair{"Resmi Tatil", leaveDaysOf(official)},
                                        std::pair{"Bayram Tat.", leaveDaysOf(religious)},
                                        std::pair{"Toplam Gün", std::max(boxSum(), leaveDaysOf(total))}})
        if (QString refusal = leaveDaysRefusal(QString::fromUtf8(caption), days); !refusal.isEmpty())
            return refusal;
    return {};
}

QString usageTextOf(const std::vector<AnnualRow>& usages)
{
    QStringList entries;
    for (const AnnualRow& u : usages)
        entries << usageEntry(u.izin_cikis_tarihi, u.izin_bitis_tarihi, u.used());
    return entries.join(kUsageSeparator);
}

UsageEditor::UsageEditor(AnnualLeaveStore& store, HolidayCalendar& calendar)
    : m_store(store), m_calendar(calendar)
{
    // The default initialiser of now has already run here; changing now afterwards does not move
    // these dates.
    const QDate today = now.date();
    boxes.first = today;
    boxes.transaction = today;
    // Both ends count: from 1 March the last day is 14 March, fourteen days in all, and the return
    // is on 15 March.
    boxes.last = today.addDays(13);
    boxes.returnDay = today.addDays(14);
}

// Leaves the total box alone, so a caller has to set it afterwards. Half days get no box of their
// own, as they are already inside the workdays.
void UsageEditor::setSplit(const DaySplit& s)
{
    boxes.workdays = numberBox(s.workdays);
    boxes.rest = numberBox(s.rest);
    boxes.official = numberBox(s.official);
    boxes.religious = numberBox(s.religious);
}

void UsageEditor::dayTotal() { boxes.total = numberBox(boxes.boxSum()); }

void UsageEditor::startNew(const AnnualRow& e)
{
    // An entitlement without a year or person number leaves the boxes as they were.
    if (e.izin_yili <= 0 || e.perno <= 0)
        return;
    // A usageId of 0 makes save insert a row instead of correcting one.
    boxes.usageId = 0;
    for (QString* b : {&boxes.workdays, &boxes.rest, &boxes.official, &boxes.religious, &boxes.total,
                       &boxes.description, &boxes.address, &boxes.phone})
        b->clear();
    boxes.entitlementId = e.izid;
    boxes.year = QString::number(e.izin_yili);
    boxes.entitlementDate = dateBoxText(e.izin_kazandigi_tarih);
    boxes.earned = QString::number(e.izin_suresi);
    boxes.used = e.izin_isgunu ? QString::number(*e.izin_isgunu) : QString();
    boxes.left = QString::number(e.kalan());
    // findEnd reads this box and counts from boxes.first, which is not reset here, so a new usage
    // starts on the day already shown.
    boxes.daysToUse = QString::number(e.kalan());
    findEnd();
}

void UsageEditor::findEnd()
{
    const int k = leaveDaysOf(boxes.daysToUse);
    if (const QString refusal = leaveDaysRefusal(QStringLiteral("Kullanılacak Gün"), k); !refusal.isEmpty()) {
        prompter().warning(refusal);
        return;
    }
    // With no days to use, the dates and the split stay as they are.
    if (k <= 0)
        return;
    const LeaveLength l = findLeaveLength(m_calendar, boxes.first, k, rest.mode(), rest.days());
    boxes.last = l.lastDay;
    boxes.returnDay = l.returnDay;
    setSplit(l.split);
    // The found length equals the sum of the four parts, because splitDays derives the workdays as
    // the remainder. The comparison of split and dates in save therefore holds for a result left
    // unchanged.
    boxes.total = numberBox(l.days);
    m_calendar.warnUnlisted(l.split.unlistedYears);
}

void UsageEditor::splitRange()
{
    // The namespace is needed: a bare splitRange would name this member function. Invalid or
    // reversed dates give no split, and then only the total is added up again from the boxes.
    if (const auto s = leave::splitRange(m_calendar, boxes.first, boxes.last, rest.mode(), rest.days())) {
        setSplit(*s);
        m_calendar.warnUnlisted(s->unlistedYears);
    }
    dayTotal();
}

QString UsageEditor::writeUsage(const QString& pkod, int year, int workdays, const std::function<QString(Row&)>& beforeWrite,
                                AnnualRow& u, bool& asError)
{
    // Runs inside the write opened by save, and each return with a refusal makes save skip the
    // commit. The person is checked first, before the leave rows are read.
    if (personGone)
        if (const QString refusal = personGone(pkod); !refusal.isEmpty())
            return refusal;
    int used = 0, edited = 0;
    QString text;
    for (const AnnualRow& had : m_store.usages(pkod, year)) {
        // A person can have more than one entitlement in a year; only usages of the selected one
        // may count against its days.
        if (had.yitakipid != boxes.entitlementId || had.izin_yili != year)
            continue;
        used += had.used();
        // The usage being corrected must not count twice. With 14 days earned and usages of 5 and
        // 6, changing the 6 to 8 gives 11 - 6 + 8 = 13, which fits. Its old entry is also left out
        // of the text, and the new one is appended at the end.
        if (boxes.usageId > 0 && had.izid == boxes.usageId)
            edited = had.used();
        else
            text += usageEntry(had.izin_cikis_tarihi, had.izin_bitis_tarihi, had.used()) + kUsageSeparator;
    }
    const int newUsed = used - edited + workdays;
    std::optional<AnnualRow> e = findEntitlement(m_store, pkod, boxes.entitlementId);
    if (!e)
        return QString::fromUtf8(kMsgUsageIncomplete);
    // The days earned as the file holds them now.
    if (e->izin_suresi < newUsed) {
        asError = true;
        return QString::fromUtf8(kMsgMoreThanEarned);
    }
    std::optional<AnnualRow> existing = m_store.usage(boxes.usageId);
    // The usage corrected is no longer in the open file: never a new one instead.
    if (boxes.usageId > 0 && !existing)
        return QString::fromUtf8(kMsgRecordGone);
    // A correction starts from the stored row, so fields that neither the boxes nor the
    // entitlement supply keep their values.
    u = existing.value_or(AnnualRow{});
    copyEntitlement(u, *e, existing.has_value());
    u.izin_cikis_tarihi = boxes.first;
    u.izin_bitis_tarihi = boxes.last;
    u.izin_ise_baslama_tarihi = boxes.returnDay;
    u.islemtarihi = boxes.transaction;
    u.izin_isgunu = positiveOrEmpty(workdays);
    u.izin_hafta_tatili = positiveOrEmpty(leaveDaysOf(boxes.rest));
    u.izin_resmi_tatil = positiveOrEmpty(leaveDaysOf(boxes.official));
    u.izin_bayram_tatili = positiveOrEmpty(leaveDaysOf(boxes.religious));
    u.gun_sayisi = positiveOrEmpty(leaveDaysOf(boxes.total));
    u.aciklama = boxes.description;
    u.izin_adres_genel = boxes.address;
    // Replaces the number copyEntitlement has just taken over: the phone box decides, and one
    // without a number above zero is stored as empty.
    u.cep_tel = StrToDigits(boxes.phone) > 0 ? boxes.phone : QString();

    // The usage and its entitlement's used days and text change together or not at all.
    if (existing) {
        // A refusal returns before the entitlement is touched, and save then leaves the write
        // uncommitted.
        if (const QString refusal = m_store.updateUsage(u, beforeWrite); !refusal.isEmpty())
            return refusal;
    } else {
        // The new key travels back through u to save, which puts it into the boxes.
        u.izid = m_store.insertUsage(u);
    }
    e->izin_isgunu = newUsed;
    // text already ends with a separator after each earlier entry, so the new entry follows
    // directly.
    e->setUsageText(text + usageEntry(boxes.first, boxes.last, workdays));
    m_store.updateEntitlementUse(*e);
    return {};
}

QString lastDayRefusal(const QString& given, const QDate& first, bool onSave)
{
    // The two-argument arg fills both places in one pass, so a percent sign and digit inside the
    // given text are not taken for a place marker.
    return QStringLiteral("\"İzin Bitiş Tarihi\" alanına girilen \"%1\" izin başlama tarihinden (%2) önce olamaz!\n\r"
                          "İzin bitiş tarihi, izin başlama tarihi veya sonrası olmalıdır.")
               .arg(given, dateShown(first))
        + (onSave ? QStringLiteral("\n\r\n\rİşlem kayıt edilmeyecektir.") : QString());
}

QString returnDayRefusal(const QString& given, const QDate& last, bool onSave)
{
    return QStringLiteral("\"İşe Başlama\" alanına girilen \"%1\" izin bitiş tarihinden (%2) önce olamaz!\n\r"
                          "İşe başlama tarihi, izin bitiş tarihi veya sonrası olmalıdır.")
               .arg(given, dateShown(last))
        + (onSave ? QStringLiteral("\n\r\n\rİşlem kayıt edilmeyecektir.") : QString());
}

// Equal dates pass: a leave from 5 May to 5 May is one day, and a return on the last day itself is
// accepted too.
QString UsageBoxes::datesRefusal() const
{
    if (last < first)
        return lastDayRefusal(dateShown(last), first, true);
    if (returnDay < last)
        return returnDayRefusal(dateShown(returnDay), last, true);
    return {};
}

bool UsageEditor::save(const QString& pkod, bool personListed, const std::function<QString(Row&)>& beforeWrite)
{
    if (!personListed) {
        prompter().warning(QString::fromUtf8(kMsgPersonNotListed));
        return false;
    }
    // Dates out of their order are refused as they stand, never moved.
    if (const QString refusal = boxes.datesRefusal(); !refusal.isEmpty()) {
        prompter().warning(refusal);
        return false;
    }
    // Four empty or zero parts are computed from the dates. Once any part is above zero, the boxes
    // are taken as typed. This has to follow the date check, since a reversed range yields no
    // split.
    if (boxes.boxSum() == 0)
        splitRange();
    // A day count its field cannot hold is refused, never stored cut or wrapped round.
    if (const QString refusal = boxes.daysRefusal(); !refusal.isEmpty()) {
        prompter().warning(refusal);
        return false;
    }
    // daysTo leaves out one end, hence the added 1: from 1 to 14 March it gives 13, so the parts
    // must add up to 14.
    if (boxes.boxSum() != boxes.first.daysTo(boxes.last) + 1) {
        prompter().error(QString::fromUtf8(kMsgSplitDiffers));
        return false;
    }
    const int year = boxNumber(boxes.year);
    const int workdays = leaveDaysOf(boxes.workdays);
    if (boxes.entitlementId <= 0 || year <= 0 || workdays <= 0) {
        prompter().warning(QString::fromUtf8(kMsgUsageIncomplete));
        return false;
    }
    // Every read the write depends on is made inside one write of the company file and the
    // leave file: the person's card as the company file holds it, a usage another copy saved
    // meanwhile counted, the entitlement keeping what another copy changed of it. What refuses
    // is shown once both files are free again.
    QString refusal;
    bool asError = false;
    AnnualRow u;
    {
        BesideCompanyWrite write(m_store.db(), company);
        refusal = writeUsage(pkod, year, workdays, beforeWrite, u, asError);
        // The commit depends on an empty refusal; the closing brace then ends the write before a
        // message can wait for the clerk.
        if (refusal.isEmpty())
            write.commit();
    }
    if (!refusal.isEmpty()) {
        if (asError)
            prompter().error(refusal);
        else
            prompter().warning(refusal);
        return false;
    }
    // From now on the boxes stand for a stored usage, so saving again corrects it instead of
    // adding a second one.
    boxes.usageId = u.izid;
    return true;
}

bool UsageEditor::remove(const AnnualRow& usage)
{
    // Asked before the write is opened, so the files are not held while the question waits.
    if (prompter().yesNo(deleteUsageQuestion(usage)) != Answer::Yes)
        return false;
    BesideCompanyWrite t(m_store.db(), company);
    m_store.removeUsage(usage.izid);
    std::vector<AnnualRow> left;
    // Read after the removal, so the list holds just the usages that remain.
    for (const AnnualRow& u : m_store.usages(usage.pkod, usage.izin_yili))
        if (u.yitakipid == usage.yitakipid && u.izin_yili == usage.izin_yili)
            left.push_back(u);
    if (auto e = m_store.entitlement(usage.yitakipid)) {
        // Used days are summed anew from the remaining rows, not reduced by the removed one: after
        // 6 is removed from 5, 6 and 3 the sum is 8, whatever the entitlement held before.
        int sum = 0;
        for (const AnnualRow& u : left)
            sum += u.used();
        e->izin_isgunu = sum;
        e->setUsageText(usageTextOf(left));
        m_store.updateEntitlementUse(*e);
    }
    t.commit();
    // If the removed usage is still in the boxes, saving them must insert a new row; its old key
    // would be refused as a record that is gone.
    if (boxes.usageId == usage.izid)
        boxes.usageId = 0;
    return true;
}

bool UsageEditor::load(const AnnualRow& u, const std::vector<AnnualRow>& entitlements)
{
    const AnnualRow* e = nullptr;
    for (const AnnualRow& r : entitlements)
        if (r.izid == u.yitakipid)
            e = &r;
    // Checked before any box is changed, so a false result leaves the editor as it was.
    if (!e)
        return false;
    const auto count = [](std::optional<int> n) { return n ? QString::number(*n) : QString(); };
    boxes.usageId = u.izid;
    boxes.entitlementId = u.yitakipid;
    boxes.year = QString::number(u.izin_yili);
    boxes.entitlementDate = dateBoxText(u.izin_kazandigi_tarih);
    boxes.earned = QString::number(u.izin_suresi);
    // A date missing from the row leaves the one already in its box.
    if (u.izin_cikis_tarihi.isValid())
        boxes.first = u.izin_cikis_tarihi;
    if (u.izin_bitis_tarihi.isValid())
        boxes.last = u.izin_bitis_tarihi;
    if (u.izin_ise_baslama_tarihi.isValid())
        boxes.returnDay = u.izin_ise_baslama_tarihi;
    if (u.islemtarihi.isValid())
        boxes.transaction = u.islemtarihi;
    // Shows the entitlement as if this usage had not been taken. With 11 days used, 3 left and a
    // usage of 6, the boxes read 5 used and 9 left, which is what the correction can draw on.
    boxes.used = QString::number(e->used() - u.used());
    boxes.left = QString::number(e->kalan() + u.used());
    boxes.workdays = count(u.izin_isgunu);
    boxes.rest = count(u.izin_hafta_tatili);
    boxes.official = count(u.izin_resmi_tatil);
    boxes.religious = count(u.izin_bayram_tatili);
    boxes.total = count(u.gun_sayisi);
    boxes.description = u.aciklama;
    boxes.address = u.izin_adres_genel;
    boxes.phone = u.cep_tel;
    return true;
}

// Writes one usage per qualifying entitlement, starting on the date the leave was earned, with a
// single commit after the loop.
int UsageEditor::automatic(const QString& pkod, int currentYear)
{
    int written = 0;
    BesideCompanyWrite t(m_store.db(), company);
    for (AnnualRow e : m_store.entitlements(pkod)) {
        if (e.izin_yili >= currentYear)
            continue;
        const int left = e.kalan();
        // The earned date becomes the first day of leave, so an entitlement without a valid one is
        // passed over.
        if (left <= 0 || !e.izin_kazandigi_tarih.isValid())
            continue;
        const QDate first = e.izin_kazandigi_tarih;
        // end is the day after the last day of leave, as automaticSplit expects.
        QDate end = first.addDays(left);
        DaySplit s = automaticSplit(m_calendar, first, end, rest.mode(), rest.days());
        // Each pass extends the run by the missing workdays. An added day brings at most one, so
        // the count reaches left without passing it. For 14 days from a Monday with Sunday as
        // rest, the first 14 days hold 12 workdays; two more days, a Monday and a Tuesday, make
        // 14.
        while (s.workdays < left) {
            end = end.addDays(left - s.workdays);
            s = automaticSplit(m_calendar, first, end, rest.mode(), rest.days());
        }
        AnnualRow u;
        copyEntitlement(u, e, false);
        u.izin_cikis_tarihi = first;
        u.izin_bitis_tarihi = end.addDays(-1);
        u.izin_ise_baslama_tarihi = end;
        u.islemtarihi = first.addDays(-1);
        u.izin_isgunu = positiveOrEmpty(s.workdays);
        u.izin_hafta_tatili = positiveOrEmpty(s.rest);
        u.izin_resmi_tatil = positiveOrEmpty(s.official);
        u.izin_bayram_tatili = positiveOrEmpty(s.religious);
        u.gun_sayisi = positiveOrEmpty(s.total());
        u.aciklama = kAutomaticUsageText;
        m_store.insertUsage(u);
        // Earlier usage text is kept and the new entry goes after it; the separator is added only
        // when there is something to separate.
        const QString stored = e.usageText();
        e.izin_isgunu = e.used() + s.workdays;
        e.setUsageText(stored + (stored.isEmpty() ? QString() : kUsageSeparator) +
                       usageEntry(first, end.addDays(-1), s.workdays));
        m_store.updateEntitlementUse(e);
        ++written;
    }
    t.commit();
    return written;
}

} // namespace velmora::leave
