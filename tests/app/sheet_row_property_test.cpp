// One property of a person's row of the monthly sheet, over every way its days are set (typed
// into the grid, the correction window, the leave feed, the bulk entry, the hourly feed, the
// Excel import, the plain build), a change of the card between the save and the sheet opened
// again, months of 28 to 31 days, the kinds of card and from no missing day to the whole month:
// - the paid days and SGK days are a payroll office's count;
// - the sheet opened again and saved with nothing typed writes nothing, or, after a change of the
//   card, what its save says is true: every person it names had a real change in the file, and
//   every real change of a saved figure is named;
// - "BORDRO HESAPLA" pays the row: its days, its SGK days and the wage of its days.
// The cases are a covering design: every three values of three dimensions appear together in one
// case at least, chosen greedily in a fixed order; every other case opens the sheet again in a
// program started anew on the same files. Driven through the windows as a clerk works.
#include "attendance/TpuantajmanF.h"
#include "attendance/sheet_grid.h"
#include "common/record_edit.h"
#include "common/rounding.h"
#include "common/xlsx_writer.h"
#include "leave/day_split.h"
#include "leave/leave_register.h"
#include "leave/leave_shell.h"
#include "rates/payroll_params.h"
#include "timekeeping/hourly_sheet.h"
#include "timekeeping/hourly_store.h"

#include "grid_clicks.h"
#include "one_person_month.h"
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <array>
#include <map>
#include <random>

namespace velmora::test {
namespace {

namespace pcol = attendance::col;

enum class DaysWay { Grid, Correction, LeaveFeed, Bulk, HourlyFeed, ExcelImport, PlainBuild };
enum class CardShift { None, Raise, MonthlyToByDay, ByDayToMonthly, NetToZero };
enum class RowCard { MonthlyGross, Net, ByDay, MinimumWage, Hired, Leaving, TimeClock };
enum class MissingDays { None, One, Two, Most, Whole };

const std::array<const char*, 7> kWayNames{"grid", "correction", "leave_feed", "bulk", "hourly_feed", "excel", "build"};
const std::array<const char*, 5> kChangeNames{"kept", "raised", "to_by_day", "to_monthly", "net_zero"};
const std::array<const char*, 7> kCardNames{"gross",      "net",          "by_day",    "minimum_wage",
                                            "hired_11th", "leaving_20th", "time_clock"};
const std::array<const char*, 5> kMissingNames{"none", "one", "two", "most", "whole"};
struct RowMonth {
    int year, month;
    const char* name;
};
const std::array<RowMonth, 4> kRowMonths{
    {{2025, 2, "February2025"}, {2024, 2, "February2024"}, {2024, 4, "April2024"}, {2024, 3, "March2024"}}};

struct RowCase {
    DaysWay way;
    CardShift change;
    int month; // into kRowMonths
    RowCard card;
    MissingDays missing;
    bool restarted = false; // the program started again before the sheet is opened again
    std::string name;
};

// A case in a failure's report: its name, not its bytes.
void PrintTo(const RowCase& c, std::ostream* out) { *out << c.name; }

// Why a combination cannot occur; null when it can.
const char* cannotOccur(DaysWay way, CardShift change, RowCard card, MissingDays missing)
{
    const bool monthly = card != RowCard::ByDay;
    if (change == CardShift::Raise && card == RowCard::MinimumWage)
        return "a minimum-wage card follows the month's minimum wage, not a raise";
    if (change == CardShift::MonthlyToByDay && (!monthly || card == RowCard::MinimumWage))
        return "only a card paid by the month switches to by-day, and a minimum-wage card is paid by the month";
    if (change == CardShift::ByDayToMonthly && card != RowCard::ByDay)
        return "only a card paid by the day switches to monthly";
    if (change == CardShift::NetToZero && card != RowCard::Net)
        return "only a net card has a net to set to 0";
    if (way == DaysWay::Bulk && missing == MissingDays::None)
        return "the bulk entry takes a count of at least one day";
    if (way == DaysWay::LeaveFeed && missing == MissingDays::None)
        return "a leave holds at least one day";
    if (way == DaysWay::PlainBuild && missing != MissingDays::None)
        return "the plain build sets no missing day";
    if (way == DaysWay::HourlyFeed && missing == MissingDays::Whole)
        return "an hourly sheet without hours feeds no day";
    return nullptr;
}

// The cases: every three values of three dimensions that can occur together are in one case at
// least. Greedy: of the combinations that can occur, in a fixed shuffled order, the one that
// covers the most triples not yet covered is taken, until every triple is.
std::vector<RowCase> rowCases()
{
    using Combo = std::array<int, 5>;
    constexpr Combo sizes{7, 5, 4, 7, 5};
    std::vector<Combo> combos;
    for (int a = 0; a < sizes[0]; ++a)
        for (int b = 0; b < sizes[1]; ++b)
            for (int c = 0; c < sizes[2]; ++c)
                for (int d = 0; d < sizes[3]; ++d)
                    for (int e = 0; e < sizes[4]; ++e)
                        if (!cannotOccur(DaysWay(a), CardShift(b), RowCard(d), MissingDays(e)))
                            combos.push_back({a, b, c, d, e});
    std::mt19937 rng(20240229);
    for (size_t i = combos.size() - 1; i > 0; --i)
        std::swap(combos[i], combos[size_t(rng() % (i + 1))]);
    // A triple as one number: which three dimensions (10 choices), then their values below 7 each.
    std::vector<std::array<int, 3>> dims;
    for (int i = 0; i < 5; ++i)
        for (int j = i + 1; j < 5; ++j)
            for (int k = j + 1; k < 5; ++k)
                dims.push_back({i, j, k});
    const auto triplesOf = [&dims](const Combo& c) {
        std::array<int, 10> out{};
        for (size_t g = 0; g < dims.size(); ++g)
            out[g] = int(g) * 343 + c[size_t(dims[g][0])] * 49 + c[size_t(dims[g][1])] * 7 + c[size_t(dims[g][2])];
        return out;
    };
    std::vector<std::array<int, 10>> triples;
    std::vector<char> open(10 * 343, 0);
    for (const Combo& c : combos) {
        triples.push_back(triplesOf(c));
        for (int t : triples.back())
            open[size_t(t)] = 1;
    }
    std::vector<RowCase> out;
    for (;;) {
        size_t best = 0;
        int most = 0;
        for (size_t k = 0; k < combos.size(); ++k) {
            int n = 0;
            for (int t : triples[k])
                n += open[size_t(t)];
            if (n > most) {
                most = n;
                best = k;
            }
        }
        if (most == 0)
            break;
        for (int t : triples[best])
            open[size_t(t)] = 0;
        const Combo& c = combos[best];
        // Every other case opens the sheet again in a program started anew on the same files.
        const bool restarted = out.size() % 2 == 1;
        RowCase rc{DaysWay(c[0]), CardShift(c[1]), c[2], RowCard(c[3]), MissingDays(c[4]), restarted, {}};
        rc.name = std::string(kWayNames[size_t(c[0])]) + "_" + kChangeNames[size_t(c[1])] + "_"
            + kRowMonths[size_t(c[2])].name + "_" + kCardNames[size_t(c[3])] + "_" + kMissingNames[size_t(c[4])]
            + (restarted ? "_restarted" : "");
        out.push_back(std::move(rc));
    }
    return out;
}

// A payroll office's count of a row's days, written out: a whole month paid monthly is 30 days
// less the missing ones, a day worked is paid, a month missing whole pays nothing; a row paid by
// the day, a part month and a time clock count the days worked (a time clock's whole month paid
// monthly is 30). SGK days: 30 for a month worked whole, else the paid days, never above 30.
struct OfficeCount {
    int paid, sgk;
};
OfficeCount officeCountOf(bool byDay, bool partMonth, bool timeClock, int employed, int missing)
{
    const int worked = employed - missing;
    if (worked <= 0)
        return {0, 0};
    const bool wholeMonth = missing == 0 && !partMonth;
    int paid = 0;
    if (partMonth || byDay)
        paid = worked;
    else if (timeClock)
        paid = wholeMonth ? 30 : worked;
    else
        paid = 30 - missing > 0 ? 30 - missing : worked;
    return {paid, wholeMonth ? 30 : std::min(paid, 30)};
}

class SheetRowProperty : public OnePersonMonth, public ::testing::WithParamInterface<RowCase> {
protected:
    void SetUp() override
    {
        const RowCase& c = GetParam();
        const RowMonth& m = kRowMonths[size_t(c.month)];
        const WorkingPeriod period(m.year, m.month);
        firstDay = c.card == RowCard::Hired ? 11 : 1;
        lastDay = c.card == RowCard::Leaving ? 20 : period.firstDay().daysInMonth();
        employed = lastDay - firstDay + 1;
        switch (c.missing) {
        case MissingDays::None: missing = 0; break;
        case MissingDays::One: missing = 1; break;
        case MissingDays::Two: missing = 2; break;
        case MissingDays::Most: missing = employed - 2; break;
        case MissingDays::Whole: missing = employed; break;
        }
        startWithCard(cardOf(c.card, period), period, 2);
    }

    // The card of a kind on the month's dates.
    static Row cardOf(RowCard kind, const WorkingPeriod& m)
    {
        Row card{{pers::bruttenmi, u"E"_qs}, {pers::brut, 45000.0}, {pers::gunluktenmi, u"H"_qs}};
        switch (kind) {
        case RowCard::MonthlyGross: break;
        case RowCard::Net:
            card.set(pers::bruttenmi, u"H"_qs);
            card.set(pers::brut, 30000.0);
            card.set(pers::net, 30000.0);
            break;
        case RowCard::ByDay:
            card.set(pers::gunluktenmi, u"E"_qs);
            card.set(pers::gunluk, 1500.0);
            break;
        case RowCard::MinimumWage:
            card.set(pers::bruttenmi, u"B"_qs);
            card.set(pers::brut, PayrollParams::statutory(m)->asgariucret);
            break;
        case RowCard::Hired: card.set(QStringLiteral("giris_tarihi"), QDate(m.year(), m.month(), 11)); break;
        case RowCard::Leaving: card.set(QStringLiteral("cikis_tarihi"), QDate(m.year(), m.month(), 20)); break;
        case RowCard::TimeClock:
            // Paid 120,00 an hour ("Saat Ücreti"), 225 hours a month: its row is a time clock's
            // when the hourly feed sets its days, else the month of its gross.
            card.set(pers::brut, 27000.0);
            card.set(pers::saatlik, 120.0);
            break;
        }
        return card;
    }
    static Row changeOf(CardShift change, RowCard kind)
    {
        switch (change) {
        case CardShift::None: return Row{};
        case CardShift::Raise:
            if (kind == RowCard::Net)
                return Row{{pers::net, 32000.0}};
            if (kind == RowCard::ByDay)
                return Row{{pers::gunluk, 1650.0}};
            if (kind == RowCard::TimeClock)
                return Row{{pers::brut, 28800.0}, {pers::saatlik, 128.0}};
            return Row{{pers::brut, 48000.0}};
        case CardShift::MonthlyToByDay: return Row{{pers::gunluktenmi, u"E"_qs}, {pers::gunluk, 1600.0}};
        case CardShift::ByDayToMonthly: return Row{{pers::gunluktenmi, u"H"_qs}, {pers::brut, 45000.0}};
        case CardShift::NetToZero: return Row{{pers::net, 0.0}};
        }
        return Row{};
    }

    // The office's count for the card as it stands before (`changed` false) or after the change.
    OfficeCount expected(bool changed) const
    {
        const RowCase& c = GetParam();
        bool byDay = c.card == RowCard::ByDay;
        // A row fed from the hourly sheet keeps the days it was fed until it is fed again; the
        // save says so (fedKindSaid). Every other way, the days follow the card's new kind.
        if (changed && c.change == CardShift::MonthlyToByDay && c.way != DaysWay::HourlyFeed)
            byDay = true;
        if (changed && c.change == CardShift::ByDayToMonthly && c.way != DaysWay::HourlyFeed)
            byDay = false;
        const bool part = c.card == RowCard::Hired || c.card == RowCard::Leaving;
        // A workbook listing as many days as a month paid monthly pays (30 of March's 31) lists
        // the month whole: the import reads no missing day of it.
        const bool listedWhole = c.way == DaysWay::ExcelImport && !part && c.card != RowCard::ByDay
            && employed - missing >= 30;
        return officeCountOf(byDay, part, c.way == DaysWay::HourlyFeed, employed, listedWhole ? 0 : missing);
    }

    QDate day(int d) const { return QDate(month.year(), month.month(), d); }

    // The deducted leave of the last `missing` employed days (of the last ones before a Sunday
    // for one or two), its days found as the leave window's "Gün Bul" finds them.
    void putLeaveInRegister()
    {
        leave::LeaveEntry e;
        e.perno = 1;
        // A leave of a day or two ends on a workday: a leave of rest days alone holds no leave.
        int last = lastDay;
        while (missing <= 2 && day(last).dayOfWeek() == Qt::Sunday)
            --last;
        e.first = day(last - missing + 1);
        e.last = day(last);
        e.processed = e.first;
        e.returnDay = e.last.addDays(1);
        const std::optional<leave::DaySplit> split =
            leave::splitRange(leave::programCalendar(), e.first, e.last, leave::RestMode::One, leave::RestDays{});
        ASSERT_TRUE(split.has_value());
        e.workdays = split->workdays;
        e.rest = split->rest;
        e.official = split->official;
        e.religious = split->religious;
        e.deducted = true;
        e.payrollMonth = WorkingPeriod::monthName(e.first.month());
        e.sgkReason = QStringLiteral("01 İstirahat");
        const std::optional<Row> card = RowStore(db(), pers::table).first(Where(QStringLiteral("pkod"), u"P001"_qs));
        ASSERT_TRUE(card.has_value());
        ASSERT_GT(leave::LeaveRegister(connections().db(Conn::Leave)).save(e, card), 0);
    }

    // The hourly sheet of the month as typed: 7,30 on each employed day but the last `missing`.
    void putHourlySheet()
    {
        timekeeping::HourlyStore store(db());
        const timekeeping::HourlyHours hours{30, 7.5, 225};
        timekeeping::HourlySheet hourly(month);
        hourly.build(store.persons(month, {}, {}, hours));
        const int row = hourly.personRow(u"P001"_qs);
        ASSERT_GE(row, 0);
        for (int d = firstDay; d <= lastDay - missing; ++d)
            hourly.setText(row, hourly.dayColumn(d), QStringLiteral("7,30"));
        hourly.recalcAll();
        store.save(hourly.rowsToSave(hours.monthDays, hours.dailyHours));
    }

    // A time keeping workbook: P001's days at work (all employed days but the last `missing`)
    // as normal days and Sundays as rest days.
    QString workbook() const
    {
        int normal = 0, rest = 0;
        for (int d = firstDay; d <= lastDay - missing; ++d)
            ++(day(d).dayOfWeek() == Qt::Sunday ? rest : normal);
        XlsxWriter w;
        w.setText(0, 0, QStringLiteral("P001"));
        w.setText(0, 1, QStringLiteral("Ali Yılmaz"));
        const double days[] = {double(normal), double(rest), 0, 0, 0};
        for (int c = 0; c < 5; ++c)
            w.setNumber(0, 2 + c, days[c]);
        const QString path = home.filePath(QStringLiteral("puantaj.xlsx"));
        EXPECT_TRUE(w.save(path));
        return path;
    }

    // "Excel'den Veri Al" of the sheet: the import window, its own "Excel'den Veri Al" with the
    // workbook typed into the file dialog, then "Puantaja Aktar".
    void importWorkbook(attendance::TaylikpunajF* sheet, const QString& path)
    {
        pressNamedButton(sheet, "excelalButton");
        QWidget* w = shell::WindowRegistry::existing(QStringLiteral("puantajexcelalF"));
        ASSERT_TRUE(w && w->isVisible());
        walkable.stop(); // whose closer would shut the file dialog the workbook is picked in
        QTimer picker;
        picker.setInterval(0);
        bool picked = false;
        QObject::connect(&picker, &QTimer::timeout, [&] {
            auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!d || picked)
                return;
            picked = true;
            auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (name) {
                makeActive(name);
                QTest::mouseClick(name, Qt::LeftButton);
                typeKeysIntoFocus(path);
                if (QWidget* at = QApplication::focusWidget())
                    QTest::keyClick(at, Qt::Key_Return);
            }
            if (d->isVisible())
                if (auto* box = d->findChild<QDialogButtonBox*>())
                    if (QPushButton* open = box->button(QDialogButtonBox::Open))
                        QTest::mouseClick(open, Qt::LeftButton);
            if (d->isVisible()) {
                ADD_FAILURE() << "the file dialog did not take " << path.toStdString();
                d->reject();
            }
        });
        picker.start();
        pressNamedButton(w, "excelBut");
        picker.stop();
        walkable.start();
        ASSERT_TRUE(picked) << "no file dialog";
        answerAll();
        pressNamedButton(w, "sicilaktarBut");
        w->hide();
    }

    // The days set the case's way, on the sheet opened and built.
    void setDays(attendance::TaylikpunajF* sheet)
    {
        const RowCase& c = GetParam();
        const QByteArray typed = QByteArray::number(missing);
        switch (c.way) {
        case DaysWay::Grid:
            typeIntoSheetRow(sheet, "P001", pcol::EksikGun, typed.constData());
            if (missing > 0)
                typeIntoSheetRow(sheet, "P001", pcol::EksikNeden, "01");
            break;
        case DaysWay::Correction: correctMissingDays(sheet, typed); break;
        case DaysWay::LeaveFeed:
            ASSERT_TRUE(chooseSheetSource(sheet, "Eksik"));
            answerAll();
            pressNamedButton(sheet, "verialButton");
            break;
        case DaysWay::Bulk: bulkMissingDays(sheet, typed); break;
        case DaysWay::HourlyFeed:
            ASSERT_TRUE(chooseSheetSource(sheet, "Saatlik"));
            answerAll();
            pressNamedButton(sheet, "verialButton");
            break;
        case DaysWay::ExcelImport: importWorkbook(sheet, workbook()); break;
        case DaysWay::PlainBuild: break;
        }
    }

    std::vector<attendance::SheetRow> monthRows() const { return attendance::SheetStore(db()).month(month); }
    std::vector<std::string> monthTexts() const
    {
        std::vector<std::string> out;
        for (const Row& r : RowStore(db(), attendance::kTable).list(Where(QStringLiteral("bordro_ay"), month.text()))) {
            const QVariantMap values = r.toMap();
            for (auto it = values.cbegin(); it != values.cend(); ++it)
                out.push_back(it.key().toStdString() + "=" + it.value().toString().toStdString());
        }
        return out;
    }
    // What the last save said (its message, without the questions asked before it).
    QString saveMessage()
    {
        for (const auto& r : prompts->records())
            if (r.text.contains(attendance::kMsgSheetSaved))
                return r.text;
        return {};
    }
    // The row as stored and the office's count agree, and the row's wage is its days'.
    void expectCounted(const attendance::SheetRow& row, const OfficeCount& want, const char* when)
    {
        EXPECT_EQ(row.toplam_gun, want.paid) << "paid days " << when << "; " << told().toStdString();
        EXPECT_EQ(toKurus(row.normal_ucret), toKurus(row.gucret * row.toplam_gun))
            << "the wage is not the paid days' " << when;
    }

    int firstDay = 1, lastDay = 30, employed = 30, missing = 0;
};

TEST_P(SheetRowProperty, CountedKeptTruthfullyAndPaid)
{
    const RowCase& c = GetParam();
    if (c.way == DaysWay::LeaveFeed)
        putLeaveInRegister();
    if (c.way == DaysWay::HourlyFeed)
        putHourlySheet();
    ASSERT_FALSE(HasFatalFailure());
    attendance::TaylikpunajF* sheet = openAndBuild();
    ASSERT_TRUE(sheet);
    setDays(sheet);
    ASSERT_FALSE(HasFatalFailure());
    save(sheet);
    ASSERT_FALSE(HasFatalFailure());
    const std::optional<attendance::SheetRow> first = stored();
    ASSERT_TRUE(first.has_value());
    expectCounted(*first, expected(false), "as saved");

    // The card changed (or not), the sheet opened again and saved with nothing typed.
    const std::vector<std::string> beforeTexts = monthTexts();
    const std::vector<attendance::SheetRow> beforeRows = monthRows();
    sheet->hide();
    if (c.change != CardShift::None)
        setCard(changeOf(c.change, c.card));
    if (c.restarted)
        restartOn(QStringLiteral("A"), month);
    ASSERT_FALSE(HasFatalFailure());
    sheet = openAndBuild();
    ASSERT_TRUE(sheet);
    save(sheet);
    ASSERT_FALSE(HasFatalFailure());
    const QString said = saveMessage();
    if (c.change == CardShift::None) {
        EXPECT_EQ(monthTexts(), beforeTexts)
            << "written with nothing typed and no card changed: " << told().toStdString();
    } else {
        // Anything said is true, and every real change is said.
        const std::vector<attendance::SheetRow> afterRows = monthRows();
        for (const char* code : {"P001", "P002"}) {
            const auto of = [code](const std::vector<attendance::SheetRow>& rows) {
                for (const attendance::SheetRow& r : rows)
                    if (r.personel_kodu == QLatin1String(code))
                        return toRow(r, attendance::savedFields());
                return Row{};
            };
            const Row before = of(beforeRows), after = of(afterRows);
            const QStringList changed = changedColumns(attendance::sheetTable(), before, after);
            // The notice of a fed row kept as fed beside a card of another kind names a row the
            // save did not change, and says so.
            const bool keptAsFed = c.way == DaysWay::HourlyFeed
                && (c.change == CardShift::MonthlyToByDay || c.change == CardShift::ByDayToMonthly)
                && QLatin1String(code) == QLatin1String("P001");
            if (keptAsFed) {
                EXPECT_TRUE(said.contains(QString::fromUtf8(attendance::kMsgFedKindChanged).section(u'%', 0, 0)))
                    << "a fed row kept beside a card of another kind, unsaid: " << said.toStdString();
                // The sources' days are recorded as they stand at the save.
                QStringList written = changed;
                written.removeAll(u"kaynak_gunleri"_qs);
                EXPECT_TRUE(written.isEmpty()) << "a fed row kept as fed was written: " << written.join(u", "_qs).toStdString();
                continue;
            }
            const bool named = said.contains(QLatin1String(code));
            QStringList changes;
            for (const QString& column : changed)
                changes << column + u" \""_qs + before.text(column) + u"\" -> \""_qs + after.text(column) + u'"';
            EXPECT_EQ(named, !changed.isEmpty()) << code << (named ? " named without a change" : " changed unnamed: ")
                                                 << changes.join(u", "_qs).toStdString() << "\n"
                                                 << said.toStdString();
            for (const QString& column : changed)
                if (!wageFollowingColumns().contains(column)) {
                    EXPECT_TRUE(said.contains(attendance::sheetFieldCaption(column).simplified()))
                        << code << " " << column.toStdString() << " changed from \""
                        << before.text(column).toStdString() << "\" to \"" << after.text(column).toStdString()
                        << "\", its caption unnamed: " << said.toStdString();
                }
        }
    }
    const std::optional<attendance::SheetRow> now = stored();
    ASSERT_TRUE(now.has_value());
    const OfficeCount want = expected(true);
    expectCounted(*now, want, "after the sheet was opened again");
    sheet->hide();

    // The run pays the row: its days, its SGK days and the wage of its days.
    const Row paid = computedRow();
    EXPECT_EQ(paid.number(QStringLiteral("calis_gun")), now->toplam_gun) << told().toStdString();
    EXPECT_EQ(paid.number(QStringLiteral("calis_gun")), want.paid) << told().toStdString();
    EXPECT_EQ(paid.integer(QStringLiteral("ssk_gun")), want.sgk) << told().toStdString();
    if (c.card != RowCard::Net) {
        EXPECT_EQ(toKurus(paid.number(QStringLiteral("brut_hakedis"))), toKurus(now->normal_ucret))
            << told().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Covering, SheetRowProperty, ::testing::ValuesIn(rowCases()),
                         [](const ::testing::TestParamInfo<RowCase>& i) { return i.param.name; });

} // namespace
} // namespace velmora::test
