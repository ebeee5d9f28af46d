#pragma once
#include "attendance/sheet_build.h"
#include "attendance/sheet_store.h"

#include <QSqlDatabase>

namespace velmora::attendance {

// The sheet's month operations over one company: what the window, the payroll window and
// time keeping's data sources call.
class MonthSheet {
public:
    MonthSheet(QSqlDatabase company, QSqlDatabase leaveDb, const leave::HolidayCalendar& calendar,
               SheetBuilder::CardUpdate cardUpdate = {});

    SheetStore& store() { return m_store; }

    // Opening the sheet: calendar days, then "Aydaki Gün" and "G.Çalış.Saati" from the rates.
    static void applyRates(SheetGrid& grid, const SheetPeriod& period, const SheetRates& rates);

    // "Puantajı Tekrar Yükle": the build, the leave feed, the merge of the saved values and the
    // recalculation. Without rates for the month it shows the rates loader's message and leaves
    // the grid as it was.
    bool build(SheetGrid& grid, const SheetPeriod& period, const BuildFilter& filter, const RatesOutcome& rates);
    // "Eksik Gün Verilerini Al": the rows it changes hold the sources' days from then on
    // (RowBuild::sourceDays), as a save records them.
    void feedLeave(SheetGrid& grid, const WorkingPeriod& month);
    // "Kayıtlı Puantajı Yükle"; false when the month has no saved row.
    bool loadSaved(SheetGrid& grid, const WorkingPeriod& month, bool byName);
    // "Sakla": writes what the clerk changed since the last build, load or save, never over
    // another copy's change (see SheetStore::writeChanged).
    // `changedByOthers`: see saveSheet. `writtenAgain`: the persons ("P004 Ad Soyad") whose rows
    // the save wrote from the cards into a month whose saved sheet did not hold them: deleted
    // since (by the correction window or another copy, said so; written only once a figure of
    // theirs was set), whether the sheet was built again in this window or opened anew.
    // A wage the merge kept as the clerk chose it (or that the row cannot tell the origin of)
    // beside a card changed since is put to the clerk first (kMsgChosenWages); `followedCard`:
    // the persons whose wage, built from the card, now follows a card changed since (one line each,
    // with the old and new wage).
    // `sourcesChanged`: the persons whose row shows as saved while the month's sources give other
    // days than when it was saved (one line each, the days then, now and kept), and those whose
    // row was fed from hourly-sheet figures that differ now (one line each, the figures then and now).
    // The hourly sheet's figures are read again at the save: a change another copy made since the
    // sheet was opened is named too.
    // `notes`: the rows the save left unwritten (see SheetStore::writeChanged); a row kept deleted
    // is named once after each build or load.
    SaveOutcome save(SheetGrid& grid, const WorkingPeriod& month, QStringList* changedByOthers = nullptr,
                     QStringList* writtenAgain = nullptr, QStringList* followedCard = nullptr,
                     QStringList* sourcesChanged = nullptr, SheetWriteNotes* notes = nullptr);
    // Whether "Sakla" would write a figure of the person's row now: the clerk changed it in the
    // grid since the last build, load or save of `month`, or the file holds no row seen for him.
    bool rowUnsaved(const SheetGrid& grid, const WorkingPeriod& month, const QString& pkod) const;
    // The correction window is about to write the person's row, which the grid may get back.
    void correcting(const SheetGrid& grid, const SheetRow& row);
    // The correction window wrote the person's row (`before` as it loaded it, `after` as it
    // wrote it; none: it deleted the row, and the row leaves the grid): what the save compares
    // against follows the file, and what the correction changed in the grid is not the clerk's
    // change there.
    void corrected(SheetGrid& grid, const SheetRow& before, const std::optional<SheetRow>& after);
    // "Sil", then the build again.
    bool remove(SheetGrid& grid, const SheetPeriod& period, const BuildFilter& filter, const RatesOutcome& rates);

private:
    // The saved figures of row `r` other than the wage that differ from the file's row (a wage
    // that followed a changed card makes its overtime amounts anew): "; N.M.Ücreti 2.000,00 yerine
    // 2.133,33", empty when none.
    QString otherFiguresChanged(const SheetGrid& grid, int r, const WorkingPeriod& month) const;
    // The hourly sheet's figures of now beside the rows fed from it (RowBuild::hourlyNow).
    void readHourly(SheetGrid& grid, const WorkingPeriod& month);

    QSqlDatabase m_company;
    QSqlDatabase m_leave;
    const leave::HolidayCalendar& m_calendar;
    SheetBuilder m_builder;
    SheetStore m_store;
    // What the grid showed and the file held at the last build, load or save, of m_loadedMonth.
    LoadedRows m_loaded{sheetTable()};
    WorkingPeriod m_loadedMonth;
    // The person codes of m_loadedMonth whose rows were deleted while the sheet showed them.
    QSet<QString> m_deleted;
    // The person codes of m_loadedMonth the last build took from the cards alone, the month's
    // saved sheet holding rows but none of theirs.
    QSet<QString> m_fromCards;
    // The persons of m_loadedMonth a save kept deleted and named since the last build or load.
    QSet<QString> m_keptNamed;
    // The persons whose saved rows the clerk's own "Sil" deleted and built again at once: the
    // fresh sheet he asked for, written by his next save.
    QSet<QString> m_rebuiltBySil;
    // The row as the sheet's save would have written it before the correction being written.
    QString m_correcting;
    std::optional<Row> m_beforeCorrection;
};

} // namespace velmora::attendance
