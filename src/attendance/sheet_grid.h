#pragma once
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace velmora::attendance {

// The columns of the attendance grid, by number; time keeping's feeds write the same numbers.
namespace col {
enum : int {
    Sira = 0,          // row number and day-wage marker ("4N")
    Kod = 1,           // person code
    Ad = 2,            // name
    Gucret = 3,        // daily wage
    NormalGun = 4,
    TatilGun = 5,      // weekly rest days
    ResmiTatil = 6,    // public holidays
    DiniBayram = 7,    // religious holidays
    UcretliIzin = 8,   // paid-leave days
    ToplamGun = 9,     // paid days
    ToplamUcret = 10,  // wage of the days
    SaatUcreti = 11,
    NormalMesai = 12,  // hours,minutes
    NormalCarpan = 13,
    NormalTutar = 14,
    TatilMesai = 15,   // hours,minutes
    TatilCarpan = 16,
    TatilTutar = 17,
    Hakedis = 18,
    EksikGun = 19,
    EksikNeden = 20,
    AydakiGun = 21,
    Prim = 22,
    IlaveAylik = 23,
    Ilave = 24,
    RiskAylik = 25,
    Risk = 26,
    Yemek = 27,
    Aile = 28,
    Yol = 29,
    Yakacak = 30,
    KesintiSaat = 31,  // hours,minutes
    KesintiTutar = 32,
    HakedisToplami = 33,
    AylikGun = 34,     // days of the person's month and the day-wage marker ("31N", "28G")
};
}
inline constexpr int kColumnCount = 35;
static_assert(kColumnCount <= 64, "a row's read numbers are marked in one 64-bit word");
inline const QString kTotalCaption = QStringLiteral("TOPLAM");

// A cell's text as a number, as StrToMoney reads it; 0 for a text that is no number.
double cellNumber(const QString& text);

// The two head lines and the width of a column.
QString columnHead(int column, int line);
int columnWidth(int column);

// What the month build counted for a row (the feed takes leave days off these counts only
// while the cells still hold them), and the kind of wage it was built from.
struct RowBuild {
    int rest = 0, official = 0, religious = 0;
    QString isyeri;
    // The kind of wage the daily wage stands for, as `aypuantaj.ucret_bruttenmi` keeps it: "E"
    // gross, "H" an agreed net, empty for a saved row that does not say.
    QString wageKind;
    // The wage the card gives the row (the build's, or "Tam Ücreti Tekrar Ayarla"'s): the daily
    // and hourly wage as the cells showed them, the kind as in wageKind, and the card's figure
    // and kind (`aypuantaj.kart_ucreti`, `kart_ucret_turu`). A row whose cells hold another
    // wage is saved as one the clerk chose.
    struct CardWage {
        bool held = false;
        double daily = 0, hourly = 0;
        QString kind;
        double figure = 0;
        QString cardKind;
        bool operator==(const CardWage&) const = default;
    } card;
    // What the merge of the saved values found about the row's saved wage, for the next save.
    enum class SavedWage {
        AsCard,        // the saved wage is the card's of now (or the row had none saved)
        FollowedCard,  // built from the card, which has changed since: the row follows the card
        ChosenCardChanged, // chosen by the clerk, and the card has changed since: kept, the save asks
        CannotTell,    // saved before the wage's origin was kept, and not the card's: kept, the save asks
    } saved = SavedWage::AsCard;
    // The saved wage where `saved` is not AsCard: daily and hourly wage, kind ("E", "H", "G" by
    // the day, anything else: not known) and the card's figure and kind it was saved beside.
    double savedDaily = 0, savedHourly = 0;
    QString savedKind;
    double savedCardFigure = 0;
    QString savedCardKind;
    // The saved row's `ucret_kaynagi` (empty: saved before it was kept).
    QString savedOrigin;
    // The day counts the month's sources gave the row at the last build (sourceDaysText), and
    // those the saved row was saved beside (`kaynak_gunleri`).
    QString sourceDays, savedSourceDays;
    // The hourly sheet's figures the row was fed from (`aypuantaj.saatlik_puantaj`; empty: never
    // fed), and the person's figures in the hourly sheet as last read (kHourlyRowGone: he has no
    // hourly row now; empty: not read).
    QString hourlyFed, hourlyNow;
    // The row's cells as they showed the file's row (the merge after a build, the load of the
    // saved sheet, a correction copied in). While they read so, no rule computes the row again
    // and a save writes it as the file holds it; a cell changed by any way (typed, fed, a bulk
    // entry, a menu item) makes it an ordinary row again. The row number (column 0) is left out:
    // it changes when a row above leaves. Held apart and never changed once marked (a mark is
    // replaced or dropped), so a row of two thousand keeps the sheet small and a copied grid shares it.
    std::shared_ptr<const std::array<QString, kColumnCount>> shownAsSaved;
    // The row's figures as they stood when it was last made whole (at the end of a recalculation,
    // or shown as the file's row), and whether it was paid by the day then. A figure changed since
    // was set (typed, fed, corrected): the recalculation makes again only what a changed figure
    // is made of, and keeps a figure none of whose parts changed (a "Genel Gün", a wage of the
    // days or an overtime amount the clerk set). A row never made whole has every figure made.
    struct Whole {
        std::array<double, kColumnCount> numbers{};
        bool byDay = false;
        bool operator==(const Whole&) const = default;
    };
    std::shared_ptr<const Whole> whole;
};

// Whether the row's cells hold the wage its card gives it (daily and hourly wage and kind).
bool holdsCardWage(const class SheetGrid& grid, int row);

// The sheet: one row of 35 texts per person, then the "TOPLAM" row. Every number is held as
// the text the sheet shows and read back with StrToMoney ("30N" reads 30, "1.234,56" 1234,56).
// Rows here count from 0 (the grid's row 2); the last row is the "TOPLAM" row.
class SheetGrid {
public:
    SheetGrid() { reset(0); }

    // Unit values of the sheet.
    int calendarDays = 30;  // days of the working month (both first members)
    int monthLength = 30;   // "Aydaki Gün" of the sheet (third member)
    double dailyHours = 7.5; // "G.Çalış.Saati"
    struct Counters {
        int sundays = 0, religious = 0, official = 0;
    } counters;             // the month's full counts of a Sunday-rest full month
    bool workplaceRestricted = false, departmentRestricted = false, singlePersonRestricted = false;
    int singlePerno = 0;    // single-person filter
    QString singlePkod;

    // Empties the sheet to `persons` data rows (at least one) and the "TOPLAM" row.
    void reset(int persons);
    // The rows of `other` (their cells and what each was built from) in place of these; the
    // unit values stay, and the current cell stays within the rows.
    void takeRows(const SheetGrid& other);
    int dataRows() const { return int(m_rows.size()) - 1; }
    int totalRow() const { return dataRows(); }
    int rowCount() const { return int(m_rows.size()); }
    bool isTotal(int row) const { return row == totalRow(); }

    const QString& text(int row, int column) const { return m_rows[size_t(row)][size_t(column)]; }
    void setText(int row, int column, const QString& text)
    {
        m_rows[size_t(row)][size_t(column)] = text;
        m_read[size_t(row)] &= ~(quint64(1) << column);
    }
    // The same with the number the text reads as, kept so the recalculation reads its own
    // figures back without parsing them; a saved figure shown rounded (a daily wage of six
    // decimals shown with four) keeps its whole value here.
    void setText(int row, int column, const QString& text, double number)
    {
        m_rows[size_t(row)][size_t(column)] = text;
        m_numbers[size_t(row)][size_t(column)] = number;
        m_read[size_t(row)] |= quint64(1) << column;
    }
    // The cell as a number: StrToMoney, 0 for a text that is no number.
    double number(int row, int column) const
    {
        return (m_read[size_t(row)] >> column) & 1 ? m_numbers[size_t(row)][size_t(column)] : cellNumber(text(row, column));
    }
    // Column 34 ends with "G": a person paid by the day.
    bool paidByDay(int row) const { return text(row, col::AylikGun).endsWith(QLatin1Char('G')); }

    // Whether the row's cells still show the file's row as it was put there (RowBuild::shownAsSaved);
    // the non-const form forgets it once a cell was changed.
    bool showsSaved(int row) const;
    bool stillShowsSaved(int row);
    // Marks the row's cells as showing the file's row (and the row as whole).
    void markShownAsSaved(int row);
    // Marks every data row as whole as it now stands (RowBuild::whole).
    void markWhole();
    void markWhole(int row);

    RowBuild& build(int row) { return m_build[size_t(row)]; }
    const RowBuild& build(int row) const { return m_build[size_t(row)]; }

    // The data row of a person code; -1 when none.
    int findRow(const QString& pkod) const;
    // Takes data row `row` out of the sheet (its file row is gone): the rows below move up and
    // are numbered again; the last person's row leaves the one empty row of a sheet without persons.
    void removeRow(int row);
    // Row fromRow of another grid of the same columns put in place of row toRow.
    void copyRow(const SheetGrid& from, int fromRow, int toRow);

    int currentRow() const { return m_currentRow; }
    int currentColumn() const { return m_currentColumn; }
    // Moves the current cell without any recalculation (see SheetRecalc::moveTo for the rule
    // that runs one).
    void setCurrent(int row, int column) { m_currentRow = row; m_currentColumn = column; }

private:
    std::vector<std::array<QString, kColumnCount>> m_rows;
    std::vector<std::array<double, kColumnCount>> m_numbers; // where m_read has the column's bit
    std::vector<quint64> m_read;
    std::vector<RowBuild> m_build;
    int m_currentRow = 0;
    int m_currentColumn = 3;
};

} // namespace velmora::attendance
