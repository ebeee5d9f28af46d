/*
 * Carries one person's annual leave entitlements between the stored rows and a set of edit boxes:
 * computing a new one, correcting one, saving, deleting and summing the days left. Data enters the
 * boxes through prepare() for a new entitlement or edit() for a stored row, and save() reads them
 * back into an AnnualRow. The box izid decides which of the two a save is: 0 inserts, a positive
 * one updates that row. Checks that depend on what another copy may have changed are repeated
 * inside the write, and their messages wait until that write has ended.
 */
#include "leave/annual_entitlements.h"

#include "common/database.h"
#include "common/number_text.h"
#include "common/edited_record.h"
#include "common/prompter.h"
#include "common/record_edit.h"
#include "leave/leave_register.h"

namespace velmora::leave {

namespace {

// The counts of an entitlement row are kept in 16-bit fields as a leave's days are.
int boxNumber(const QString& text) { return leaveDaysOf(text); }

// A stored 0 is shown as "0" while a null gives an empty box, so the two stay apart on screen.
QString countText(std::optional<int> n) { return n ? QString::number(*n) : QString(); }

// The reverse of countText for saving, but not an exact one: a count of 0 or less becomes null, so
// a row read with 0 is written back as null.
std::optional<int> positiveOrEmpty(const QString& box)
{
    const int n = boxNumber(box);
    return n > 0 ? std::optional<int>(n) : std::nullopt;
}

// A person's text copied into the row only when the person has one.
void copyGiven(QString& field, const Row& person, const char* column)
{
    const QString v = person.text(QString::fromLatin1(column));
    if (!v.isEmpty())
        field = v;
}

} // namespace

QString deleteLastQuestion(const AnnualRow& last)
{
    return QStringLiteral("Bu işlem ") + last.adi + QLatin1Char(' ') + last.soyadi + QStringLiteral(" adlı personelin ") +
           QStringLiteral("\n\r") + QString::number(last.izin_yili) +
           QStringLiteral(" yılı (son yıl) iznini iptal edecektir. ") + QStringLiteral("\n\r") +
           QStringLiteral("Devam etmek istediğinize eminmisiniz?");
}

// Added up as int, so the sum itself does not wrap even where it is too large for the 16-bit field
// it is saved in; daysRefusal() tests it for that.
int EntitlementBoxes::missingSum() const
{
    int s = 0;
    for (const QString* b : {&illness, &military, &breaks, &compelling, &absence, &other})
        s += boxNumber(*b);
    return s;
}

// The sum is checked besides its parts because it can be too large when each part fits: three
// boxes of 30000 make 90000, beyond 16 bits. The first refusal in list order is returned, so a bad
// single box is named before the sum.
QString EntitlementBoxes::daysRefusal() const
{
    for (const auto& [caption, count] :
         {std::pair{"İzin Günü", boxNumber(days)}, std::pair{"Hastalık", boxNumber(illness)},
          std::pair{"Askerlik", boxNumber(military)}, std::pair{"Ara Verme", boxNumber(breaks)},
          std::pair{"Zorunluluk", boxNumber(compelling)}, std::pair{"Devamsızlık", boxNumber(absence)},
          std::pair{"Diğer", boxNumber(other)}, std::pair{"Çalışma Dönemi Çalışmadığı Günler", missingSum()}})
        if (QString refusal = leaveDaysRefusal(QString::fromUtf8(caption), count); !refusal.isEmpty())
            return refusal;
    return {};
}

QDate birthDate(const Row& person) { return person.date(QStringLiteral("dogum_tarihi")); }

// The basis values "H" and "A" select the net wage; anything else, an empty basis included,
// selects the gross one. A person without that wage gets an empty text rather than a formatted
// zero, but still the matching label.
std::pair<QString, QString> wageText(const Row& person)
{
    const QString basis = person.text(QStringLiteral("ucret_bruttenmi"));
    const bool net = basis == QStringLiteral("H") || basis == QStringLiteral("A");
    const QString field = net ? QStringLiteral("aldigi_ucret_net") : QStringLiteral("aldigi_ucret_brut");
    return {person.isEmpty(field) ? QString() : formatMoney(person.number(field)),
            net ? QStringLiteral("Net Ücreti") : QStringLiteral("Brüt Ücreti")};
}

// The store is held by reference and must outlive the editor. clear() can already run here because
// `now`, which it reads for both dates, has been set by its member initializer.
EntitlementEditor::EntitlementEditor(AnnualLeaveStore& store, Brackets brackets)
    : m_store(store), m_brackets(std::move(brackets))
{
    clear();
}

void EntitlementEditor::clear()
{
    const bool same = sameTransactionDate;
    boxes = EntitlementBoxes{};
    boxes.entitlementDate = now.date();
    boxes.transactionDate = now.date();
    sameTransactionDate = same;
}

// With the option on, the date follows the entitlement date, so this has to be called again after
// that date changes.
void EntitlementEditor::setTransactionDate()
{
    boxes.transactionDate = sameTransactionDate ? boxes.entitlementDate : now.date();
}

// Touches only what describes the person; izid, the days and the entitlement dates are left to the
// caller. The hired and left texts set here are replaced by the row's own in edit().
void EntitlementEditor::fillPerson(const Row& p)
{
    boxes.pkod = p.text(QStringLiteral("pkod"));
    boxes.adi = p.text(QStringLiteral("adi"));
    boxes.soyadi = p.text(QStringLiteral("soyadi"));
    boxes.isyeri = p.text(QStringLiteral("isyeri"));
    boxes.bolum = p.text(QStringLiteral("calistigi_bolum"));
    boxes.gorev = p.text(QStringLiteral("gorevi"));
    boxes.cepTel = p.text(QStringLiteral("cep_tel"));
    boxes.perno = int(p.integer(QStringLiteral("perno")));
    boxes.hired = dateBoxText(p.date(QStringLiteral("giris_tarihi")));
    boxes.left = dateBoxText(p.date(QStringLiteral("cikis_tarihi")));
    std::tie(boxes.wage, boxes.wageLabel) = wageText(p);
}

bool EntitlementEditor::prepare(const Row& person)
{
    // Cleared before anything can fail, so even a refused preparation no longer points at a stored
    // row that a later save would overwrite.
    boxes.izid = 0;
    const BracketsOrMessage brackets = m_brackets();
    if (const auto* message = std::get_if<QString>(&brackets)) {
        prompter().error(*message);
        return false;
    }
    fillPerson(person);
    setTransactionDate();
    boxes.description.clear();
    for (QString* b : {&boxes.illness, &boxes.military, &boxes.breaks, &boxes.compelling, &boxes.absence, &boxes.other})
        b->clear();

    // The last element is taken as the newest entitlement, so this relies on the store returning
    // them oldest first.
    const std::vector<AnnualRow> rows = m_store.entitlements(boxes.pkod);
    QDate base;
    if (rows.empty()) {
        // A first entitlement counts from the day the person was hired, a later one from the date
        // the previous one was earned.
        base = person.date(QStringLiteral("giris_tarihi"));
        boxes.lastDays = QStringLiteral("0");
    } else {
        base = rows.back().izin_kazandigi_tarih;
        boxes.lastDays = QString::number(rows.back().izin_suresi);
    }
    boxes.base = dateBoxText(base);
    // One more than the entitlements stored: with three rows the new one is for seniority 4. The
    // count is of rows, not of calendar years, so a year that was never entered is not counted.
    boxes.seniority = QString::number(int(rows.size()) + 1);
    boxes.baseUnlocked = false;
    if (!base.isValid()) {
        // Without a base date no entitlement date exists; nothing is prepared to be saved.
        boxes.year.clear();
        boxes.days.clear();
        prompter().error(QString::fromUtf8(kMsgNoEntryDate));
        return false;
    }
    const int perno = boxes.perno;
    // The register is read through a callback because the window function chooses the date spans
    // it needs; the second date is exclusive, as its name `before` says. Both the missing days and
    // the resulting entitlement date come from this one result.
    const MissingWindow w = missingDayWindow(
        base, [this, perno](const QDate& from, const QDate& before) { return m_store.registerDays(perno, from, before); });
    const auto box = [](int n) { return n > 0 ? QString::number(n) : QString(); };
    boxes.illness = box(w.days.illness);
    boxes.military = box(w.days.military);
    boxes.compelling = box(w.days.compelling);
    boxes.absence = box(w.days.absence);
    boxes.breaks = box(w.days.breaks);
    boxes.other = box(w.days.other);
    boxes.entitlementDate = w.entitlementDate;
    boxes.year = QString::number(w.entitlementDate.year());
    // Must follow the seniority and entitlement date above: the first picks the bracket, the
    // second is the day on which the age is taken.
    applyBrackets(std::get<LeaveBrackets>(brackets), person);
    // Repeated because the entitlement date has changed since the first call; without it the
    // transaction date would keep following the old one.
    setTransactionDate();
    return true;
}

// Sets the days from the seniority bracket, then lets the age rule replace them. The result is
// true on every path; an age notice informs the user but does not stop the preparation.
bool EntitlementEditor::applyBrackets(const LeaveBrackets& b, const Row& person)
{
    if (const auto d = b.daysFor(boxNumber(boxes.seniority)))
        boxes.days = QString::number(*d);
    const AgeFloor f = applyAgeFloor(boxNumber(boxes.days), birthDate(person), boxes.entitlementDate);
    if (f.notice == AgeNotice::None)
        return true;
    // Without a birth date there is no age to judge, so the bracket's days stand.
    if (f.notice != AgeNotice::NoBirthDate)
        boxes.days = QString::number(f.days);
    // Tested after the days are set: the option silences the message only, the age rule still
    // applies.
    if (noAgeWarning)
        return true;
    switch (f.notice) {
    case AgeNotice::NoBirthDate:
        prompter().info(QString::fromUtf8(kMsgNoBirthDate));
        break;
    case AgeNotice::FiftyOrOlder:
        prompter().warning(QString::fromUtf8(kMsgFifty));
        break;
    case AgeNotice::EighteenOrYounger:
        prompter().warning(QString::fromUtf8(kMsgEighteen));
        break;
    case AgeNotice::None:
        break;
    }
    return true;
}

// Uses the base date and the six missing-day boxes as they now stand, edited or not. An unreadable
// base leaves the date and year untouched; save() then refuses on the same base.
void EntitlementEditor::recomputeFromBoxes()
{
    const QDate base = dateFromBox(boxes.base);
    if (!base.isValid())
        return;
    boxes.entitlementDate = pushedEntitlementDate(base, boxes.missingSum());
    boxes.year = QString::number(boxes.entitlementDate.year());
}

qint64 EntitlementEditor::save(const std::optional<Row>& person, const std::function<QString(Row&)>& beforeWrite)
{
    // A day count its field cannot hold is refused, never stored cut or wrapped round.
    if (const QString refusal = boxes.daysRefusal(); !refusal.isEmpty()) {
        prompter().warning(refusal);
        return 0;
    }
    // Done before the checks below so that they judge the very date and year that will be written,
    // not ones left from before the boxes were edited.
    recomputeFromBoxes();
    // A save that could not write is refused before any question is asked.
    const QDate base = dateFromBox(boxes.base);
    if (boxes.perno <= 0 || boxes.pkod.isEmpty() || boxNumber(boxes.year) <= 1950 || boxNumber(boxes.days) <= 0 ||
        !base.isValid()) {
        prompter().warning(QString::fromUtf8(kMsgEntitlementIncomplete));
        return 0;
    }
    const QDate left = dateFromBox(boxes.left);
    // Leaving on the entitlement date itself still earns the leave; only an entitlement date after
    // the exit is refused.
    if (left.isValid() && boxes.entitlementDate > left) {
        prompter().error(QString::fromUtf8(kMsgExitBeforeEntitlement));
        return 0;
    }
    // Asked for new entitlements only; a correction of a stored row goes through without the
    // question.
    if (boxes.entitlementDate > now.date() && boxes.izid < 1 &&
        prompter().yesNo(QString::fromUtf8(kMsgFutureEntitlement)) != Answer::Yes)
        return 0;
    if (!person) {
        prompter().warning(QString::fromUtf8(kMsgPersonNotListed));
        return 0;
    }
    const Row& p = *person;
    std::optional<AnnualRow> existing = m_store.entitlement(boxes.izid);
    if (boxes.izid > 0 && !existing) {
        // The entitlement corrected is no longer in the open file: never a new one instead.
        prompter().warning(QString::fromUtf8(kMsgRecordGone));
        return 0;
    }
    // The days earned never fall below the days already used of them.
    if (existing && boxNumber(boxes.days) < existing->used()) {
        prompter().error(QString::fromUtf8(kMsgBelowUsed));
        return 0;
    }
    // A correction starts from the stored row, so fields that no line below sets keep their
    // values.
    AnnualRow r = existing.value_or(AnnualRow{});
    r.perno = int(p.integer(QStringLiteral("perno")));
    r.pkod = p.text(QStringLiteral("pkod"));
    r.adi = p.text(QStringLiteral("adi"));
    r.soyadi = p.text(QStringLiteral("soyadi"));
    copyGiven(r.kizlik_soyadi, p, "kizlik_soyadi");
    copyGiven(r.cinsiyeti, p, "cinsiyeti");
    copyGiven(r.ev_telefon, p, "ev_telefon");
    copyGiven(r.cep_tel, p, "cep_tel");
    copyGiven(r.calistigi_bolum, p, "calistigi_bolum");
    copyGiven(r.gorevi, p, "gorevi");
    copyGiven(r.isyeri, p, "isyeri");
    // As with the copied texts, an invalid date in the person's row leaves the entitlement's own
    // date in place.
    if (const QDate d = p.date(QStringLiteral("giris_tarihi")); d.isValid())
        r.giris_tarihi = d;
    if (const QDate d = p.date(QStringLiteral("cikis_tarihi")); d.isValid())
        r.cikis_tarihi = d;
    r.izin_yili = boxNumber(boxes.year);
    r.izin_suresi = boxNumber(boxes.days);
    // Each reason is null when it has no days, while the total below is written as a number even
    // when it is 0.
    r.eksik_hastalik = positiveOrEmpty(boxes.illness);
    r.eksik_askerlik = positiveOrEmpty(boxes.military);
    r.eksik_ara_verme = positiveOrEmpty(boxes.breaks);
    r.eksik_zorunluluk = positiveOrEmpty(boxes.compelling);
    r.eksik_devamsizlik = positiveOrEmpty(boxes.absence);
    r.eksik_diger_neden = positiveOrEmpty(boxes.other);
    r.eksik_alinmayan_gun_top = boxes.missingSum();
    r.bir_onceki_izin_kazan_tarih = base;
    r.onceki_yillik_izin = boxNumber(boxes.lastDays);
    r.isyeri_kidemi = positiveOrEmpty(boxes.seniority);
    r.aciklama = boxes.description;
    r.izin_kazandigi_tarih = boxes.entitlementDate;
    r.islemtarihi = boxes.transactionDate;
    // Inside one write of the company file and the leave file: the person and the days used as
    // the files hold them now; the refusal is shown once both are free again.
    QString refusal;
    {
        BesideCompanyWrite write(m_store.db(), company);
        if (personGone)
            refusal = personGone(r.pkod);
        if (refusal.isEmpty() && existing) {
            // Handed to the update so the used days are read again within the write; `existing`
            // was read before it and may be out of date. `now` here is that fresh row, not the
            // editor's clock. The caller's beforeWrite comes last and may still change or refuse
            // the row.
            const auto checked = [&](Row& row) -> QString {
                if (const auto now = m_store.entitlement(r.izid); now && boxNumber(boxes.days) < now->used())
                    return QString::fromUtf8(kMsgBelowUsed);
                return beforeWrite ? beforeWrite(row) : QString();
            };
            refusal = m_store.updateEntitlement(r, checked);
        } else if (refusal.isEmpty()) {
            // A new row takes its key from the store; beforeWrite is not called on this path.
            r.izid = m_store.insertEntitlement(r);
        }
        if (refusal.isEmpty())
            write.commit();
    }
    if (!refusal.isEmpty()) {
        prompter().warning(refusal);
        return 0;
    }
    // The boxes now stand for the stored row, so pressing save again corrects it instead of
    // inserting a second one.
    boxes.izid = r.izid;
    boxes.baseUnlocked = false;
    return r.izid;
}

void EntitlementEditor::edit(const AnnualRow& row, const std::optional<Row>& person)
{
    boxes.perno = row.perno;
    boxes.izid = row.izid;
    if (person) {
        fillPerson(*person);
    } else {
        boxes.pkod = row.pkod;
        boxes.adi = row.adi;
        boxes.soyadi = row.soyadi;
    }
    // Set after fillPerson() on purpose of order: these two dates come from the entitlement row
    // and replace those of the person's row.
    boxes.hired = dateBoxText(row.giris_tarihi);
    boxes.left = dateBoxText(row.cikis_tarihi);
    boxes.base = dateBoxText(row.bir_onceki_izin_kazan_tarih);
    boxes.lastDays = countText(row.onceki_yillik_izin);
    boxes.year = QString::number(row.izin_yili);
    boxes.days = QString::number(row.izin_suresi);
    boxes.seniority = countText(row.isyeri_kidemi);
    boxes.entitlementDate = row.izin_kazandigi_tarih;
    boxes.transactionDate = row.islemtarihi;
    boxes.illness = countText(row.eksik_hastalik);
    boxes.military = countText(row.eksik_askerlik);
    boxes.breaks = countText(row.eksik_ara_verme);
    boxes.compelling = countText(row.eksik_zorunluluk);
    boxes.absence = countText(row.eksik_devamsizlik);
    boxes.other = countText(row.eksik_diger_neden);
    boxes.description = row.aciklama;
    boxes.baseUnlocked = true;
}

namespace {
// An entitlement counts as used when its own day counter says so or when usage records point to
// it. Either is enough, so a record with no days counted still blocks a delete.
bool anyUsed(AnnualLeaveStore& store, const std::vector<AnnualRow>& rows)
{
    for (const AnnualRow& r : rows)
        if (r.used() >= 1 || store.usageCount(r.izid) > 0)
            return true;
    return false;
}
} // namespace

// False covers several cases: no entitlement, a declined question, a usage found, or a row that
// was already gone when read again. Only the usage brings an error message.
bool EntitlementEditor::deleteLast(const QString& pkod)
{
    const std::vector<AnnualRow> rows = m_store.entitlements(pkod);
    if (rows.empty())
        return false;
    const AnnualRow& last = rows.back();
    if (prompter().yesNo(deleteLastQuestion(last)) != Answer::Yes)
        return false;
    // The usage check is read inside the delete's write: a usage another copy saved for the
    // entitlement meanwhile is seen, and the entitlement stays. Refused once the files are free.
    bool used = false, removed = false;
    {
        BesideCompanyWrite write(m_store.db(), company);
        const auto now = m_store.entitlement(last.izid);
        // A row that vanished meanwhile gives an empty `now`, and then nothing is removed or
        // committed.
        used = now && anyUsed(m_store, {*now});
        if (now && !used) {
            removed = m_store.removeEntitlement(last.izid);
            write.commit();
        }
    }
    if (used)
        prompter().error(QString::fromUtf8(kMsgEntitlementUsed));
    return removed;
}

// All or nothing: one used entitlement keeps every row. The first read only avoids asking about a
// person with no entitlements; the rows deleted are those read again inside the write, including
// any added while the question was open.
bool EntitlementEditor::deleteAll(const QString& pkod)
{
    if (m_store.entitlements(pkod).empty())
        return false;
    if (prompter().yesNo(QString::fromUtf8(kMsgDeleteAllEntitlements)) != Answer::Yes)
        return false;
    // Deleting a used entitlement would leave its usages without an owner: the entitlements and
    // their usages are read inside the delete's write, another copy's usage saved meanwhile seen.
    bool used = false, removed = false;
    {
        BesideCompanyWrite write(m_store.db(), company);
        const std::vector<AnnualRow> rows = m_store.entitlements(pkod);
        used = anyUsed(m_store, rows);
        if (!used && !rows.empty()) {
            for (const AnnualRow& r : rows)
                m_store.removeEntitlement(r.izid);
            write.commit();
            removed = true;
        }
    }
    if (used)
        prompter().error(QString::fromUtf8(kMsgEntitlementUsed));
    return removed;
}

// Gives 0 for a person without entitlements.
int EntitlementEditor::remaining(const QString& pkod) const
{
    int sum = 0;
    for (const AnnualRow& r : m_store.entitlements(pkod))
        sum += r.kalan();
    return sum;
}

} // namespace velmora::leave
