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
static_assert(kColumnCount <= 64, "a row's figures set are marked in one 64-bit word");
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
    // Fed from the hourly sheet and saved so, and the card's kind of wage (monthly or by the day)
    // changed since: the row keeps the days and pay it was fed; the next save names it.
    bool fedKindChanged = false;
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
    // The row's figures and texts as they showed the file's row (the merge after a build, the load
    // of the saved sheet, a correction copied in). While it holds them, no rule computes the row
    // again and a save writes it as the file holds it; a figure or text changed by any way (typed,
    // fed, a bulk entry, a menu item) makes it an ordinary row again. The row number (column 0) is
    // left out: it changes when a row above leaves. Held apart and never changed once marked (a
    // mark is replaced or dropped), so a row of two thousand keeps the sheet small and a copied
    // grid shares it.
    struct Shown {
        std::array<QString, kColumnCount> texts;
        std::array<double, kColumnCount> numbers{};
    };
    std::shared_ptr<const Shown> shownAsSaved;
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

// The month's facts a sheet row is made whole by: the calendar's days, the sheet's month ("Aydaki
// Gün": 30 under the 30-day rule) and the daily working hours.
struct SheetMonthFacts {
    int calendarDays = 30;
    int monthLength = 30;
    double dailyHours = 7.5;
};

// One sheet row: a record of the person's figures by column, as numbers, each with the text the
// grid shows for it; its kinds (paid by the day, fed from the hourly sheet), the wage's origin and
// card, what the month's sources gave it, and the figures as they stood when it was last made
// whole, against which the figures set since (typed, fed, corrected) are told. A figure is never
// read back from the text shown: a text typed into a cell is read once, as it is typed.
class SheetRecord {
public:
    const QString& text(int column) const { return m_texts[size_t(column)]; }
    double number(int column) const { return m_numbers[size_t(column)]; }
    // A text typed or written into the cell: its figure is what the text reads as (StrToMoney, 0
    // for a text that is no number).
    void setText(int column, const QString& text) { setText(column, text, cellNumber(text)); }
    // A figure with the text that shows it; a figure shown rounded (a daily wage of six decimals
    // shown with four) keeps its whole value.
    void setText(int column, const QString& text, double number)
    {
        m_texts[size_t(column)] = text;
        m_numbers[size_t(column)] = number;
        m_showsSaved = -1;
        if (column == col::AylikGun) // the month's days with the kind's marker: "31N", "28G"
            m_byDay = text.endsWith(QLatin1Char('G'));
    }
    // A figure a source gives the row (a feed, the import, a bulk entry, the build): set since the
    // row was last made whole even where it equals the figure it replaces, so the one rule takes it
    // as given and makes what follows from it (a wage of the days fed equal to the one shown still
    // gives the daily wage over the new paid days).
    void setGiven(int column, const QString& text, double number);
    // A person paid by the day (column 34's marker "G").
    bool paidByDay() const { return m_byDay; }
    // Its days were fed from the hourly sheet.
    bool timeClock() const { return !build.hourlyFed.isEmpty(); }
    // Whether the row still shows the file's row as it was put there (RowBuild::shownAsSaved): its
    // figures and texts as they were; the non-const form forgets it once one was changed.
    bool showsSaved() const;
    bool stillShowsSaved();
    void markShownAsSaved();
    // The row is whole as it now stands (RowBuild::whole).
    void markWhole();
    // Whether any figure of `columns` was set since the row was last made whole (a row never made
    // whole has every figure to make): changed, or marked set with the figure it held.
    bool setSinceWhole(std::initializer_list<int> columns) const;
    // The figure is the one a way in set, though it holds what it held (a wage of the days kept
    // as the hours' pay while the days change): the one rule makes what it is made of again, never it.
    void markSet(int column) { m_setMarks |= quint64(1) << column; }
    bool madeWhole() const { return build.whole != nullptr; }
    // Whether the row's daily and hourly wage are these, as the cells keep them (four decimals of
    // the daily wage, three of the hourly).
    bool holdsWage(double daily, double hourly) const;

    RowBuild build;

private:
    std::array<QString, kColumnCount> m_texts;
    std::array<double, kColumnCount> m_numbers{};
    bool m_byDay = false;
    quint64 m_setMarks = 0; // markSet since the row was last made whole
    // showsSaved() as last found, until a figure or text is set again (-1: not known).
    mutable signed char m_showsSaved = -1;
};

// Whether the row's cells hold the wage its card gives it (daily and hourly wage and kind).
bool holdsCardWage(const SheetRecord& record);
bool holdsCardWage(const class SheetGrid& grid, int row);

// The sheet: one record per person, then the "TOPLAM" row.
// Rows here count from 0 (the grid's row 2); the last row is the "TOPLAM" row.
class SheetGrid {
public:
    SheetGrid() { reset(0); }

    // Unit values of the sheet.
    int calendarDays = 30;  // days of the working month (both first members)
    int monthLength = 30;   // "Aydaki Gün" of the sheet (third member)
    double dailyHours = 7.5; // "G.Çalış.Saati"
    SheetMonthFacts facts() const { return {calendarDays, monthLength, dailyHours}; }
    struct Counters {
        int sundays = 0, religious = 0, official = 0;
    } counters;             // the month's full counts of a Sunday-rest full month
    bool workplaceRestricted = false, departmentRestricted = false, singlePersonRestricted = false;
    int singlePerno = 0;    // single-person filter
    QString singlePkod;

    // Empties the sheet to `persons` data rows (at least one) and the "TOPLAM" row.
    void reset(int persons);
    // The rows of `other` (their records) in place of these; the unit values stay, and the
    // current cell stays within the rows.
    void takeRows(const SheetGrid& other);
    int dataRows() const { return int(m_records.size()) - 1; }
    int totalRow() const { return dataRows(); }
    int rowCount() const { return int(m_records.size()); }
    bool isTotal(int row) const { return row == totalRow(); }

    SheetRecord& record(int row) { return m_records[size_t(row)]; }
    const SheetRecord& record(int row) const { return m_records[size_t(row)]; }

    const QString& text(int row, int column) const { return record(row).text(column); }
    void setText(int row, int column, const QString& text) { record(row).setText(column, text); }
    void setText(int row, int column, const QString& text, double number) { record(row).setText(column, text, number); }
    double number(int row, int column) const { return record(row).number(column); }
    bool paidByDay(int row) const { return record(row).paidByDay(); }

    bool showsSaved(int row) const { return record(row).showsSaved(); }
    bool stillShowsSaved(int row) { return record(row).stillShowsSaved(); }
    void markShownAsSaved(int row) { record(row).markShownAsSaved(); }
    // Marks every data row as whole as it now stands (RowBuild::whole).
    void markWhole();
    void markWhole(int row) { record(row).markWhole(); }

    RowBuild& build(int row) { return record(row).build; }
    const RowBuild& build(int row) const { return record(row).build; }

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
    std::vector<SheetRecord> m_records;
    int m_currentRow = 0;
    int m_currentColumn = 3;
};

} // namespace velmora::attendance
