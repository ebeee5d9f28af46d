/*
 * Carries days, overtime and missing days from an Excel worksheet into the monthly attendance
 * grid, led by a map of column numbers that is kept as text in an ini file. The settings come
 * first, from the defaults or the file; readImportSheet then copies the worksheet's cells, and
 * transferToSheet matches its rows to persons by code or name and writes their figures. Reading
 * and writing the settings walk the same list of kept edits, so the two stay in step. The grid is
 * changed in place, and the transfer tests its settings before it touches a record.
 */
#include "timekeeping/attendance_import.h"

#include "attendance/sheet_recalc.h"
#include "common/ini_file.h"
#include "common/number_text.h"
#include "common/paths.h"
#include "common/rounding.h"

#include <QFileInfo>

namespace velmora::timekeeping {

namespace {

const QString kSection = QStringLiteral("ExcelAyar");
// The daily hours are stored in the file under a key that differs from the edit's name in the map,
// so they are read and written apart from the kept list.
const QString kDailyHoursKey = QStringLiteral("calismasaatiE.Text");
const QString kDailyHoursEdit = QStringLiteral("calismasaatiE");
const QString kReason07 = QStringLiteral("07");

using attendance::col::EksikGun;
using attendance::col::EksikNeden;
using attendance::col::KesintiSaat;
using attendance::col::NormalGun;
using attendance::col::NormalMesai;
using attendance::col::TatilMesai;
using attendance::col::ToplamGun;

} // namespace

// Day and hour edits point at the same columns, 3 to 7, because a transfer reads just one of the
// two sets, chosen by byHours. Values are texts as typed, so the daily hours carry a decimal
// comma.
ImportSettings ImportSettings::defaults()
{
    ImportSettings s;
    const std::pair<const char*, const char*> values[] = {
        {"koduEdit", "1"},         {"adsoyadE", "2"},          {"normalgunE", "3"},         {"tatilgunE", "4"},
        {"RtatilgunuE", "5"},      {"bayramgunuE", "6"},       {"ucretliizingunuE", "7"},   {"normalsaatE", "3"},
        {"tatilsaatE", "4"},       {"RtatilsaatiE", "5"},      {"bayramsaatiE", "6"},       {"ucretliizinsaatiE", "7"},
        {"normalfazlamesaiE", "8"}, {"tatilfazlamesaiE", "9"}, {"EksikGunEdit", "10"},      {"EksikGunEditNed", "11"},
        {"EksikSaatEdit", "12"},   {"bassatirE", "1"},         {"bitsatirE", "999"},        {"calismasaatiE", "7,5"}};
    for (const auto& [k, v] : values)
        s.edits.insert(QString::fromLatin1(k), QString::fromLatin1(v));
    return s;
}

// The cast drops decimals, and an edit missing from the map counts as empty. Callers take 0 or
// less as "no column given".
int ImportSettings::column(const QString& edit) const { return int(StrToMoney(edits.value(edit))); }

const QStringList& keptImportEdits()
{
    static const QStringList kept{
        QStringLiteral("koduEdit"),          QStringLiteral("adsoyadE"),         QStringLiteral("normalgunE"),
        QStringLiteral("tatilgunE"),         QStringLiteral("RtatilgunuE"),      QStringLiteral("bayramgunuE"),
        QStringLiteral("ucretliizingunuE"),  QStringLiteral("normalsaatE"),      QStringLiteral("tatilsaatE"),
        QStringLiteral("RtatilsaatiE"),      QStringLiteral("bayramsaatiE"),     QStringLiteral("ucretliizinsaatiE"),
        QStringLiteral("normalfazlamesaiE"), QStringLiteral("tatilfazlamesaiE"), QStringLiteral("bassatirE"),
        QStringLiteral("bitsatirE")};
    return kept;
}

QString importSettingsPath() { return Paths::data(QStringLiteral("ExcelPuantajAyar.ini")); }

ImportSettings readImportSettings(const QString& path, ImportSettings base) { return readImportSettings(IniFile(path), base); }

// Works on a copy of the base, so what the file does not hold (the missing-day edits, onlyOvertime
// and onlyMissing) keeps the base's value. When the file exists, a kept key absent from it
// replaces the base text as well.
ImportSettings readImportSettings(const IniFile& ini, ImportSettings base)
{
    if (!ini.existed())
        return base;
    for (const QString& edit : keptImportEdits())
        base.edits.insert(edit, ini.readString(kSection, edit));
    base.edits.insert(kDailyHoursEdit, ini.readString(kSection, kDailyHoursKey));
    // Just the text "1" switches a choice on; another text, or none, switches it off.
    base.byHours = ini.readString(kSection, QStringLiteral("gunsaatsec")) == QLatin1String("1");
    base.byName = ini.readString(kSection, QStringLiteral("kodadsec")) == QLatin1String("1");
    return base;
}

bool writeImportSettings(const ImportSettings& settings, const QString& path, QString* error)
{
    IniFile ini(path);
    writeImportSettings(settings, ini);
    return ini.save(error);
}

// The stored file is read over `loaded`, so fields the file does not keep are equal on both sides
// and cannot look like a change made elsewhere.
bool saveChangedImportSettings(const ImportSettings& loaded, const ImportSettings& current,
                               const std::function<QString(const QString& key)>& caption, QString* error,
                               bool* changedMeanwhile, const QString& path)
{
    // A missing file leaves the settings as the window showed them.
    return saveChangedSettings<ImportSettings>(
        path, loaded, current, [&](const IniFile& stored) { return readImportSettings(stored, loaded); },
        [](const ImportSettings& s, IniFile& f) { writeImportSettings(s, f); }, caption, error, changedMeanwhile);
}

// Must write the same keys as readImportSettings reads: an edit added to one side alone would come
// back empty or never be stored.
void writeImportSettings(const ImportSettings& settings, IniFile& ini)
{
    for (const QString& edit : keptImportEdits())
        ini.writeString(kSection, edit, settings.edits.value(edit));
    ini.writeString(kSection, kDailyHoursKey, settings.edits.value(kDailyHoursEdit));
    ini.writeString(kSection, QStringLiteral("gunsaatsec"), settings.byHours ? QStringLiteral("1") : QStringLiteral("0"));
    ini.writeString(kSection, QStringLiteral("kodadsec"), settings.byName ? QStringLiteral("1") : QStringLiteral("0"));
}

// On failure the sheet returned has 0 rows, so a transfer from it runs over no row.
ImportSheet readImportSheet(const QString& path, QString* error)
{
    ImportSheet out;
    SheetReadResult read = readFirstWorksheet(path);
    if (!read.ok()) {
        if (error)
            *error = QString::fromUtf8("Excel dosyası okunamadı: ") + QFileInfo(path).fileName() + QLatin1Char('\n') + read.error;
        return out;
    }
    // The cells are moved out, so the sizes below are taken from `out` and not from `read`. With
    // 40 used rows, `rows` becomes 41; the extra row has no key and matches nobody.
    out.cells = std::move(read.grid);
    // One empty row and column past the used range, as the window shows them; rows cut at 6,500.
    out.rows = std::min(out.cells.usedRows + 1, 6500);
    out.columns = out.cells.columnCount() + 1;
    return out;
}

// Returns a message before any record is changed, or an empty text once the loop has run, even
// when no person matched. Days, overtime and missing days are chosen by byHours, onlyOvertime and
// onlyMissing together.
QString transferToSheet(const ImportSheet& sheet, const ImportSettings& s, attendance::SheetGrid& grid)
{
    const int codeCol = s.column(QStringLiteral("koduEdit")), nameCol = s.column(QStringLiteral("adsoyadE"));
    // One of the two columns is enough to pass here. If the one that byName asks for is the one
    // left out, the keys below are empty and no row is taken.
    if (codeCol <= 0 && nameCol <= 0)
        return QString::fromUtf8(kMsgImportNoKeyColumn);
    const int first = s.column(QStringLiteral("bassatirE"));
    int last = s.column(QStringLiteral("bitsatirE"));
    if (first < 1 || last < 1)
        return QString::fromUtf8(kMsgImportNoRows);
    const double dailyHours = StrToMoney(s.edits.value(kDailyHoursEdit));
    // The daily hours serve as a divisor only when hours are turned into days, so a zero is
    // refused in that case alone.
    const bool daysFromHours = s.byHours && !s.onlyOvertime && !s.onlyMissing;
    if (daysFromHours && dailyHours <= 0)
        return QString::fromUtf8(kMsgImportNoDailyHours);
    // The end row may lie far past the data: 999 on a sheet of 41 rows ends at 41. A start row
    // beyond that gives an empty loop.
    last = std::min(last, sheet.rows);

    // Columns count from 1, so an edit without a column must give 0 here and not reach the cell
    // lookup.
    const auto cellNumber = [&](int row, const char* edit) {
        const int c = s.column(QString::fromLatin1(edit));
        return c > 0 ? StrToMoney(sheet.cell(row, c)) : 0.0;
    };
    // The order of both lists is fixed: entry i is written to the grid column NormalGun + i.
    const char* dayEdits[] = {"normalgunE", "tatilgunE", "RtatilgunuE", "bayramgunuE", "ucretliizingunuE"};
    const char* hourEdits[] = {"normalsaatE", "tatilsaatE", "RtatilsaatiE", "bayramsaatiE", "ucretliizinsaatiE"};

    for (int wsRow = first; wsRow <= last; ++wsRow) {
        const QString key = s.byName ? (nameCol > 0 ? sheet.cell(wsRow, nameCol) : QString())
                                     : (codeCol > 0 ? sheet.cell(wsRow, codeCol) : QString());
        // The search goes on after a match, so grid rows with the same code or name all receive
        // the figures. If the workbook lists a key twice, the later row is written over the
        // earlier one. The comparison is exact, without trimming or folding case.
        for (int r = 0; r < grid.dataRows(); ++r) {
            if (grid.text(r, s.byName ? attendance::col::Ad : attendance::col::Kod) != key || key.isEmpty())
                continue;
            attendance::SheetRecord& x = grid.record(r);
            // What the row held is told from what the workbook gives: a row never made whole is
            // taken as it stands. The workbook gives days, overtime hours or missing days; the one
            // rule makes the row of them, as for the same figures typed.
            if (!x.madeWhole())
                x.markWhole();
            // Taken before any figure is written, since days() overwrites both the day columns and
            // the missing days this total is made of.
            const double before = x.number(ToplamGun) + x.number(EksikGun);
            // A negative cell counts as 0, and an overtime column not mapped writes 0 over what
            // the row held.
            const auto overtime = [&] {
                for (const auto& [edit, column] :
                     {std::pair{"normalfazlamesaiE", int(NormalMesai)}, std::pair{"tatilfazlamesaiE", int(TatilMesai)}})
                    attendance::setGivenFigure(x, column, std::max(cellNumber(wsRow, edit), 0.0));
            };
            // The divisor is 1 for day columns and the daily hours for hour columns. Each kind is
            // rounded to whole days before it is added: 187,5 hours at 7,5 a day give 25, and 100
            // hours give 13.
            const auto days = [&](const char* const* edits, double divisor) {
                double sum = 0;
                for (int i = 0; i < 5; ++i) {
                    const double d = roundTo(cellNumber(wsRow, edits[i]) / divisor, 0);
                    attendance::setGivenFigure(x, NormalGun + i, d);
                    sum += d;
                }
                // Fewer days listed than the row paid: the days of the person's month the workbook
                // does not list are missing (25 days listed of January's 31 leave 6), and the one
                // count of a row's days pays the rest (a month paid monthly: 30 less the 6). As many
                // days as the row paid (30 of a 31-day month paid monthly) are the month whole.
                const double missing = before - sum > 0 ? std::max(x.number(attendance::col::AylikGun) - sum, 0.0) : 0;
                // The missing days and their reason change together, so a row without missing days
                // does not keep an old reason.
                attendance::setGivenFigure(x, EksikGun, missing);
                x.setText(EksikNeden, missing > 0 ? kReason07 : QString());
            };
            // By days, overtime is read only when onlyOvertime is set. With onlyOvertime and
            // onlyMissing both set, both blocks below run and the day columns are left alone.
            if (!s.byHours) {
                if (!s.onlyOvertime && !s.onlyMissing)
                    days(dayEdits, 1);
                if (s.onlyOvertime)
                    overtime();
                if (s.onlyMissing) {
                    // Whole days only: 2,9 is taken as 2, and anything under 1 as none.
                    const int missing = int(cellNumber(wsRow, "EksikGunEdit"));
                    attendance::setGivenFigure(x, EksikGun, missing >= 1 ? missing : 0);
                    const int reasonCol = s.column(QStringLiteral("EksikGunEditNed"));
                    // Without a reason column the row's reason is emptied, not kept.
                    const QString reason = reasonCol > 0 ? sheet.cell(wsRow, reasonCol) : QString();
                    x.setText(EksikNeden, reason);
                    const int hoursCol = s.column(QStringLiteral("EksikSaatEdit"));
                    const QString hours = hoursCol > 0 ? sheet.cell(wsRow, hoursCol) : QString();
                    // Stores the workbook's text beside its number. Zero, negative or empty hours
                    // clear the text, so text and number agree.
                    x.setGiven(KesintiSaat, StrToMoney(hours) > 0 ? hours : QString(),
                               std::max(StrToMoney(hours), 0.0));
                }
            } else {
                // By hours, overtime is taken in each case, while onlyOvertime or onlyMissing just
                // holds back the conversion to days.
                if (daysFromHours)
                    days(hourEdits, dailyHours);
                overtime();
            }
            // Overtime hours alone are made into amounts by the window's recalculation that
            // follows the import; days given make the row whole now.
            if (!s.onlyOvertime && (!s.byHours || daysFromHours))
                attendance::makeRowWhole(x, grid.facts());
        }
    }
    return {};
}

} // namespace velmora::timekeeping
