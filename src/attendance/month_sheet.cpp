#include "attendance/month_sheet.h"

#include "attendance/sheet_feed.h"
#include "attendance/sheet_recalc.h"
#include "attendance/sheet_sources.h"
#include "common/prompter.h"
#include "common/record_edit.h"
#include "common/rounding.h"

#include <array>
#include <cmath>
#include "leave/leave_register.h"
#include "personnel/pers_schema.h"
#include "personnel/personnel_list.h"

namespace velmora::attendance {

MonthSheet::MonthSheet(QSqlDatabase company, QSqlDatabase leaveDb, const leave::HolidayCalendar& calendar,
                       SheetBuilder::CardUpdate cardUpdate)
    : m_company(company), m_leave(std::move(leaveDb)), m_calendar(calendar),
      m_builder(company, calendar, std::move(cardUpdate)), m_store(company)
{
}

void MonthSheet::applyRates(SheetGrid& grid, const SheetPeriod& period, const SheetRates& rates)
{
    grid.calendarDays = period.month.firstDay().daysInMonth();
    grid.monthLength = monthLengthFromRates(rates, grid.calendarDays, grid.calendarDays);
    grid.dailyHours = dailyHoursFromRates(rates);
}

bool MonthSheet::build(SheetGrid& grid, const SheetPeriod& period, const BuildFilter& filter, const RatesOutcome& rates)
{
    if (!rates.rates) {
        prompter().warning(rates.refusal);
        return false;
    }
    if (period.periodDay > 0)
        prompter().info(periodNotice(period.periodDay));
    if (period.month != m_loadedMonth)
        m_deleted.clear();
    // The rows remembered from the last build or load belong to the grid being replaced: they
    // go before the new one is built, so the new sheet takes their room.
    m_loaded.clear();
    m_keptNamed.clear();
    m_rebuiltBySil.clear();
    m_builder.build(grid, period, filter, *rates.rates);
    feedLeave(grid, period.month);
    for (int r = 0; r < grid.dataRows(); ++r)
        grid.build(r).sourceDays = sourceDaysText(grid, r);
    // The file's mark before the month is read: a save that finds it unchanged compares with
    // these rows instead of reading the month again.
    const FileMark mark = fileMark(m_company);
    bool asWritten = false;
    const std::vector<SheetRow> saved = m_store.month(period.month, filter.byName, &asWritten);
    mergeSaved(grid, saved);
    readHourly(grid, period.month);
    rememberLoaded(m_loaded, grid, period.month, saved, asWritten ? mark : FileMark{});
    m_loadedMonth = period.month;
    m_fromCards.clear();
    if (!saved.empty()) {
        QSet<QString> savedCodes;
        for (const SheetRow& s : saved)
            savedCodes.insert(s.personel_kodu);
        for (int r = 0; r < grid.dataRows(); ++r)
            if (!savedCodes.contains(grid.text(r, col::Kod)))
                m_fromCards.insert(grid.text(r, col::Kod));
    }
    return true;
}

void MonthSheet::feedLeave(SheetGrid& grid, const WorkingPeriod& month)
{
    if (!m_leave.isValid()) {
        recalcSheet(grid);
        return;
    }
    RowStore persons(m_company, pers::table);
    const leave::RestDaysOf restOf = [&persons](int perno) {
        const std::optional<Row> p = persons.first(Where(QStringLiteral("perno"), perno));
        return p ? leave::restDaysOf(p->text(kRestDayField), p->text(QStringLiteral("izinlioldugugun2"))) : leave::RestDays{};
    };
    // The days of each row before the feed (the counts the sources' days text is made of): a row
    // it changes holds the register's days now.
    const auto counts = [&grid](int r) {
        std::array<double, 6> c{};
        int k = 0;
        for (int column : {col::NormalGun, col::TatilGun, col::ResmiTatil, col::DiniBayram, col::EksikGun, col::ToplamGun})
            c[size_t(k++)] = grid.number(r, column);
        return c;
    };
    std::vector<std::array<double, 6>> before;
    before.reserve(size_t(grid.dataRows()));
    for (int r = 0; r < grid.dataRows(); ++r)
        before.push_back(counts(r));
    leaveFeed(grid, leave::LeaveRegister(m_leave).sheetLeave(month, m_calendar, restOf));
    for (int r = 0; r < grid.dataRows() && r < int(before.size()); ++r)
        if (counts(r) != before[size_t(r)])
            grid.build(r).sourceDays = sourceDaysText(grid, r);
}

void MonthSheet::readHourly(SheetGrid& grid, const WorkingPeriod& month)
{
    bool fed = false;
    for (int r = 0; r < grid.dataRows() && !fed; ++r)
        fed = !grid.build(r).hourlyFed.isEmpty();
    if (!fed)
        return; // no row of the month came from the hourly sheet: nothing to read
    const std::optional<HourlyFigures> now = hourlyFigures(m_company, month);
    if (!now)
        return;
    for (int r = 0; r < grid.dataRows(); ++r)
        if (RowBuild& b = grid.build(r); !b.hourlyFed.isEmpty())
            b.hourlyNow = now->value(grid.text(r, col::Kod), kHourlyRowGone);
}

bool MonthSheet::loadSaved(SheetGrid& grid, const WorkingPeriod& month, bool byName)
{
    const FileMark mark = fileMark(m_company);
    bool asWritten = false;
    const std::vector<SheetRow> saved = m_store.month(month, byName, &asWritten);
    if (!attendance::loadSaved(grid, saved))
        return false;
    readHourly(grid, month);
    rememberLoaded(m_loaded, grid, month, saved, asWritten ? mark : FileMark{});
    m_loadedMonth = month;
    m_fromCards.clear();
    m_keptNamed.clear();
    m_rebuiltBySil.clear();
    return true;
}

QString MonthSheet::otherFiguresChanged(const SheetGrid& grid, int r, const WorkingPeriod& month) const
{
    // The wage and what names the wage's origin follow the card; every other saved figure the
    // new wage made otherwise is named beside it, as the file held it and as it is written now.
    static const QSet<QString> wage{QStringLiteral("gucret"),          QStringLiteral("saatucreti"),
                                    QStringLiteral("normal_ucret"),    QStringLiteral("toplam_ucret"),
                                    QStringLiteral("ucret_bruttenmi"), QStringLiteral("ucret_kaynagi"),
                                    QStringLiteral("kart_ucreti"),     QStringLiteral("kart_ucret_turu"),
                                    QStringLiteral("kaynak_gunleri"),  QStringLiteral("saatlik_puantaj")};
    const QString code = grid.text(r, col::Kod);
    const Row* stored = month == m_loadedMonth ? m_loaded.storedRow(code) : nullptr;
    const std::optional<Row> mine = rowAsSaved(grid, month, code);
    if (!stored || !mine)
        return {};
    QStringList parts;
    for (const QString& c : changedColumns(sheetTable(), *stored, *mine)) {
        if (wage.contains(c))
            continue;
        // Overtime hours are kept as hours,minutes x 100 and shown as the grid shows them.
        const bool hours = c == QLatin1String("normal_mesai_saat") || c == QLatin1String("tatil_mesai_saat");
        const auto shown = [hours](const QVariant& v) {
            const double d = hours ? R2(v.toDouble() / 100) : v.toDouble();
            return hours || d == std::floor(d) ? plainNumber(d) : sheetFormat(d, QStringLiteral("#,##0.00"));
        };
        parts << sheetFieldCaption(c).simplified() + QLatin1Char(' ') + shown(stored->value(c)) + QStringLiteral(" yerine ")
                + shown(mine->value(c));
    }
    return parts.isEmpty() ? QString() : QStringLiteral("; ") + parts.join(QStringLiteral(", "));
}

SaveOutcome MonthSheet::save(SheetGrid& grid, const WorkingPeriod& month, QStringList* changedByOthers,
                             QStringList* writtenAgain, QStringList* followedCard, QStringList* sourcesChanged,
                             SheetWriteNotes* notes)
{
    if (month != m_loadedMonth) {
        // Rows of another month than the one loaded: none of them was seen in the file.
        m_loaded.clear();
        m_deleted.clear();
        m_fromCards.clear();
        m_keptNamed.clear();
        m_rebuiltBySil.clear();
        m_loadedMonth = month;
    }
    // The hourly sheet as it is now: another copy may have changed it since the sheet was opened.
    readHourly(grid, month);
    // Rows deleted since, or missing from the saved month when the sheet was built, that the
    // sheet shows (built from the cards): the save writes them, and says so; a deleted one only
    // once a figure of his was set (or his deletion answered for), else it stays deleted.
    QStringList again;
    for (int r = 0; r < grid.dataRows(); ++r)
        if (m_deleted.contains(grid.text(r, col::Kod)) || m_fromCards.contains(grid.text(r, col::Kod)))
            again << grid.text(r, col::Kod);
    // Wages the merge kept beside a card changed since (or whose origin the row cannot tell),
    // still shown as saved: the clerk chooses before anything is written.
    const auto sameWage = [&](int r) { return grid.record(r).holdsWage(grid.build(r).savedDaily, grid.build(r).savedHourly); };
    std::vector<int> asked;
    QStringList lines;
    QStringList followed;
    for (int r = 0; r < grid.dataRows(); ++r) {
        const RowBuild& b = grid.build(r);
        // The person as a line names him (only for a row that is named).
        const auto who = [&] { return grid.text(r, col::Kod) + QLatin1Char(' ') + grid.text(r, col::Ad) + QStringLiteral(": "); };
        if ((b.saved == RowBuild::SavedWage::ChosenCardChanged || b.saved == RowBuild::SavedWage::CannotTell) && sameWage(r)
            && !holdsCardWage(grid, r)) {
            asked.push_back(r);
            // A wage of the same figure beside another hourly wage (the overtime's) names both.
            const bool otherHourly = b.card.held && std::llround(b.savedHourly * 1000) != std::llround(b.card.hourly * 1000);
            const auto hourly = [otherHourly](double h) {
                return otherHourly ? QStringLiteral(" (saat ücreti ") + sheetFormat(h, QStringLiteral("#,##0.000")) + u')' : QString();
            };
            lines << who() + QStringLiteral("puantajda ") + sheetWageText(b.savedDaily, b.savedKind, grid.monthLength)
                    + hourly(b.savedHourly) + QStringLiteral(", kartta ") + cardWageText(b.card.figure, b.card.cardKind)
                    + hourly(b.card.hourly);
        } else if (b.saved == RowBuild::SavedWage::FollowedCard && holdsCardWage(grid, r)) {
            const QString was = b.savedCardKind.isEmpty() ? sheetWageText(b.savedDaily, b.savedKind, grid.monthLength)
                                                          : cardWageText(b.savedCardFigure, b.savedCardKind);
            followed << who() + was + QStringLiteral(" yerine ") + cardWageText(b.card.figure, b.card.cardKind)
                    + otherFiguresChanged(grid, r, month);
        }
    }
    if (!asked.empty()) {
        switch (prompter().yesNoCancel(QString::fromUtf8(kMsgChosenWages).arg(lines.join(QStringLiteral("\n\r"))), Icon::Warning)) {
        case Answer::Yes:
            for (int r : asked) {
                RowBuild& b = grid.build(r);
                if (b.wageKind != QLatin1String("E") && b.wageKind != QLatin1String("H"))
                    b.wageKind = b.card.held ? b.card.kind : QStringLiteral("E");
                b.savedOrigin = kWageChosen; // answered for: the clerk's from now on
            }
            break;
        case Answer::No:
            for (int r : asked) {
                RowBuild& b = grid.build(r);
                if (b.card.held) {
                    setGivenWage(grid.record(r), col::Gucret, b.card.daily);
                    setGivenWage(grid.record(r), col::SaatUcreti, b.card.hourly);
                } else {
                    grid.setText(r, col::Gucret, QString(), 0.0);
                    grid.setText(r, col::SaatUcreti, QString(), 0.0);
                }
                b.wageKind = b.card.held ? b.card.kind : QStringLiteral("E");
                // The card's wage of another kind (by the day where the row paid by the month, or
                // the other way) pays the days that kind counts.
                if ((b.savedKind == kCardPaidByDay) != grid.paidByDay(r))
                    daysFollowKind(grid, r);
                b.saved = RowBuild::SavedWage::AsCard;
            }
            recalcSheet(grid);
            break;
        default:
            return SaveOutcome::Declined;
        }
    }
    // Days kept as saved beside sources that give other ones now: named once, at the save that
    // writes the sources' new days beside them.
    QStringList sources, kindChanged;
    for (int r = 0; r < grid.dataRows(); ++r) {
        const RowBuild& b = grid.build(r);
        const auto named = [&](const QString& what, const QString& then, const QString& now) {
            sources << grid.text(r, col::Kod) + QLatin1Char(' ') + grid.text(r, col::Ad) + QStringLiteral(": ") + what
                    + QStringLiteral("kayıtta ") + then + QStringLiteral("; şimdi ") + now;
        };
        if (!b.savedSourceDays.isEmpty() && !b.sourceDays.isEmpty() && b.sourceDays != b.savedSourceDays
            && sourceDaysText(grid, r) != b.sourceDays)
            named(QString(), b.savedSourceDays, b.sourceDays);
        // Figures fed from the hourly sheet, which holds others now: the row keeps what it was fed
        // (the clerk takes the new ones by "Saatlik Puantaj Veri Al"), the save names both once.
        if (!b.hourlyFed.isEmpty() && !b.hourlyNow.isEmpty() && b.hourlyNow != b.hourlyFed)
            named(QStringLiteral("saatlik puantaj "), b.hourlyFed, b.hourlyNow);
        if (b.fedKindChanged && grid.showsSaved(r))
            kindChanged << grid.text(r, col::Kod) + QLatin1Char(' ') + grid.text(r, col::Ad) + QStringLiteral(": kartta ")
                    + cardWageText(b.card.figure, b.card.cardKind) + QStringLiteral(", puantajda saatlik puantajdan ")
                    + sheetFormat(grid.number(r, col::ToplamGun), QStringLiteral("#,##0")) + QStringLiteral(" gün");
    }
    QStringList deleted;
    SheetWriteNotes own;
    SheetWriteNotes& left = notes ? *notes : own;
    left.deletionAnswered = m_rebuiltBySil;
    const SaveOutcome out = saveSheet(m_store, grid, month, m_loaded, changedByOthers, &deleted, &left);
    if (out != SaveOutcome::Saved)
        return out;
    for (const QString& code : std::as_const(left.keptDeleted)) {
        again.removeAll(code); // not written: still deleted
        if (const int r = grid.findRow(code); r >= 0 && !m_keptNamed.contains(code)) {
            left.keptDeletedNamed << code + QLatin1Char(' ') + grid.text(r, col::Ad);
            m_keptNamed.insert(code);
        }
    }
    if (sourcesChanged)
        *sourcesChanged = sources;
    left.fedKindChanged = kindChanged;
    for (int r = 0; r < grid.dataRows(); ++r)
        grid.build(r).fedKindChanged = false;
    for (int r = 0; r < grid.dataRows(); ++r) { // the file holds the sources' figures of now
        RowBuild& b = grid.build(r);
        if (!b.savedSourceDays.isEmpty())
            b.savedSourceDays = b.sourceDays;
        if (!b.hourlyFed.isEmpty() && !b.hourlyNow.isEmpty())
            b.hourlyFed = b.hourlyNow;
    }
    // What the merge found is said once: the file now holds the wages as saved.
    for (int r = 0; r < grid.dataRows(); ++r)
        grid.build(r).saved = RowBuild::SavedWage::AsCard;
    if (followedCard)
        *followedCard = followed;
    m_rebuiltBySil.clear(); // written: rows of the month like the others
    for (const QString& code : std::as_const(again)) {
        const bool wasDeleted = m_deleted.remove(code);
        m_fromCards.remove(code);
        const int r = grid.findRow(code);
        if (writtenAgain && r >= 0)
            *writtenAgain << code + QLatin1Char(' ') + grid.text(r, col::Ad)
                    + (wasDeleted ? QString::fromUtf8(kWrittenAgainDeleted) : QString());
    }
    for (const QString& code : std::as_const(deleted))
        m_deleted.insert(code);
    return out;
}

bool MonthSheet::rowUnsaved(const SheetGrid& grid, const WorkingPeriod& month, const QString& pkod) const
{
    const std::optional<Row> mine = rowAsSaved(grid, month, pkod);
    if (!mine)
        return false;
    const Row* shown = month == m_loadedMonth ? m_loaded.shownRow(pkod) : nullptr;
    const Row* stored = month == m_loadedMonth ? m_loaded.storedRow(pkod) : nullptr;
    if (!shown || !stored)
        return true;
    // As the save's merge counts it: a figure changed since it was shown that the file does not hold.
    const TableDef& table = sheetTable();
    for (const QString& c : changedColumns(table, *shown, *mine))
        if (!changedSince(table, *mine, *stored, {c}).isEmpty())
            return true;
    return false;
}

void MonthSheet::correcting(const SheetGrid& grid, const SheetRow& row)
{
    m_correcting = row.personel_kodu;
    m_beforeCorrection = row.bordro_ay == m_loadedMonth.text() ? rowAsSaved(grid, m_loadedMonth, row.personel_kodu)
                                                             : std::nullopt;
}

void MonthSheet::corrected(SheetGrid& grid, const SheetRow& before, const std::optional<SheetRow>& after)
{
    const std::optional<Row> wouldHaveWritten = m_correcting == before.personel_kodu ? m_beforeCorrection : std::nullopt;
    m_correcting.clear();
    m_beforeCorrection.reset();
    if (before.bordro_ay != m_loadedMonth.text())
        return;
    const QString& code = before.personel_kodu;
    if (!after) {
        // The row leaves the sheet: no save writes it back unless it is built again.
        m_loaded.forget(code);
        m_deleted.insert(code);
        grid.removeRow(grid.findRow(code));
        return;
    }
    // The correction wrote every field it changed (a refusal writes nothing), in the file's form.
    const TableDef& table = sheetTable();
    const Row was = toRow(before, savedFields()), now = toRow(*after, savedFields());
    const QStringList written = changedColumns(table, was, now);
    Row values;
    for (const QString& c : written)
        values.set(c, RowStore::toStored(*table.column(c), now.value(c)));
    // What the sheet shows for the row as the correction left it: the written fields, and
    // whatever the correction's copy into the grid changed there, are not the clerk's changes.
    const Row* shownBefore = m_loaded.shownRow(code);
    std::optional<Row> shown = shownBefore ? std::optional<Row>(*shownBefore) : std::nullopt;
    m_loaded.wrote(code, values);
    const std::optional<Row> nowShown = rowAsSaved(grid, m_loadedMonth, code);
    if (!shown || !nowShown)
        return;
    for (const Field<SheetRow>& f : savedFields()) {
        const QString& c = f.column;
        const bool moved = wouldHaveWritten && changedSince(table, *wouldHaveWritten, *nowShown, {c}).size() > 0;
        if (written.contains(c) || moved)
            shown->set(c, nowShown->value(c));
    }
    m_loaded.setShown(code, *shown);
}

bool MonthSheet::remove(SheetGrid& grid, const SheetPeriod& period, const BuildFilter& filter, const RatesOutcome& rates)
{
    const QString workplace = filter.workplaceOn ? filter.workplace : QString();
    QSet<QString> savedBefore;
    for (const SheetRow& s : m_store.month(period.month))
        savedBefore.insert(s.personel_kodu);
    if (!deleteSheet(m_store, grid, period.month, workplace))
        return false;
    m_deleted.clear(); // deleted by the clerk himself, and built again at once
    build(grid, period, filter, rates);
    for (const SheetRow& s : m_store.month(period.month))
        savedBefore.remove(s.personel_kodu);
    m_rebuiltBySil = savedBefore;
    return true;
}

} // namespace velmora::attendance
