// The hourly sheet's grid under the clerk's keys, in a company of many persons with their wages
// and a saved month: Enter and Shift+Enter while typing, and what a typed cell costs in
// measuring the columns.
#include "accounts/perscari_table.h"
#include "attendance/attendance_fixture.h"
#include "timekeeping/TsaatPuantajF.h"
#include "timekeeping/hourly_store.h"
#include "timekeeping/saatpuantaj_schema.h"
#include "common/hours_minutes.h"
#include "common/number_text.h"
#include "common/rounding.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace velmora::test {
namespace {

using timekeeping::TsaatPuantajF;

constexpr int kPersons = 30;

struct HourlyGridFixture : AttendanceFixture {
    const WorkingPeriod jan{2024, 1};
    std::unique_ptr<TsaatPuantajF> w;
    QTableView* view = nullptr;

    void SetUp() override
    {
        accounts::registerAccountTables();
        timekeeping::registerHourlySheetTable();
        AttendanceFixture::SetUp();
        shell::WorkingYear(db).addMissingMonths(2024);
        for (int i = 1; i <= kPersons; ++i)
            addPerson(QStringLiteral("P%1").arg(i, 3, 10, QLatin1Char('0')),
                      Row{{QStringLiteral("aldigi_ucret_brut"), 22500.0 + 100 * i}});
        // A saved month: the sheet opens with hours in it.
        {
            TsaatPuantajF first(db);
            first.setRatesSource([](const WorkingPeriod&) { return attendance::RatesOutcome{plainRates(), {}}; });
            first.openMonth(jan);
            for (int r = 2; r < first.sheet().firstTotalRow(); r += 2)
                first.sheet().setText(r, first.sheet().dayColumn(2), QStringLiteral("7,30"));
            first.save();
        }
        w = std::make_unique<TsaatPuantajF>(db);
        w->setRatesSource([](const WorkingPeriod&) { return attendance::RatesOutcome{plainRates(), {}}; });
        w->openMonth(jan);
        w->resize(1200, 700);
        w->show();
        QApplication::setActiveWindow(w.get());
        view = w->view();
        view->setFocus();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        w.reset();
        AttendanceFixture::TearDown();
    }
    QModelIndex at(int row, int column) const { return view->model()->index(row, column); }
    // Clicks a cell of the grid as the clerk does.
    void click(const QModelIndex& i)
    {
        view->scrollTo(i);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(i).center());
        QApplication::processEvents();
    }
    // Types into the focused widget (the grid, then the cell's editor it opens) key by key.
    static void type(const QString& text)
    {
        for (const QChar ch : text)
            QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
    }
    static void press(Qt::Key key, Qt::KeyboardModifiers mods = {})
    {
        QTest::keyClick(QApplication::focusWidget(), key, mods);
        QApplication::processEvents();
        QApplication::processEvents();
    }
    bool editing() const { return qobject_cast<QLineEdit*>(QApplication::focusWidget()) != nullptr; }
};

// Enter while typing hands the cell over and moves one column to the right, so each day takes
// one press; Shift+Enter hands it over and moves back; past the last column shown the cursor
// goes on in the next row, and back from the first column into the previous row.
TEST_F(HourlyGridFixture, EnterWhileTypingHandsTheCellOverAndMovesOnShiftEnterBack)
{
    const timekeeping::HourlySheet& s = w->sheet();
    const int person = 4, row = 2 * person; // P005's "Normal" row
    click(at(row, s.dayColumn(5)));
    type(QStringLiteral("8"));
    ASSERT_TRUE(editing());
    press(Qt::Key_Return);
    EXPECT_EQ(s.text(row + 2, s.dayColumn(5)), QStringLiteral("8"));
    EXPECT_EQ(view->currentIndex(), at(row, s.dayColumn(6))) << "one press per day";
    EXPECT_FALSE(editing());
    // Days typed in a run, one Enter each.
    for (const char* hours : {"7,30", "6,15", "9"}) {
        type(QString::fromLatin1(hours));
        press(Qt::Key_Enter, Qt::KeypadModifier);
    }
    EXPECT_EQ(s.text(row + 2, s.dayColumn(6)), QStringLiteral("7,30"));
    EXPECT_EQ(s.text(row + 2, s.dayColumn(7)), QStringLiteral("6,15"));
    EXPECT_EQ(s.text(row + 2, s.dayColumn(8)), QStringLiteral("9"));
    EXPECT_EQ(s.text(row + 2, s.colAllTotal()), QStringLiteral("38,15")) << "7,30 saved on day 2 and the four typed";
    EXPECT_EQ(view->currentIndex(), at(row, s.dayColumn(9)));
    // Shift+Enter while typing: handed over, one column back.
    type(QStringLiteral("5"));
    press(Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(s.text(row + 2, s.dayColumn(9)), QStringLiteral("5"));
    EXPECT_EQ(view->currentIndex(), at(row, s.dayColumn(8)));
    EXPECT_EQ(s.text(s.firstTotalRow(), s.dayColumn(9)), QStringLiteral("5,00")) << "the total row follows";

    // The columns after the rest-day multiplier hidden: typing it and Enter goes on at the first
    // column of the person's "Fazla" row; Shift+Enter there comes back to the multiplier.
    for (int c = s.colRestFactor() + 1; c < s.columnCount(); ++c)
        view->setColumnHidden(c, true);
    click(at(row, s.colRestFactor()));
    type(QStringLiteral("2"));
    ASSERT_TRUE(editing());
    press(Qt::Key_Return);
    EXPECT_EQ(s.text(row + 2, s.colRestFactor()), QStringLiteral("2"));
    EXPECT_EQ(view->currentIndex(), at(row + 1, 0)) << "hidden columns skipped, next row";
    press(Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(view->currentIndex(), at(row, s.colRestFactor())) << "back into the row above";
    // A figure that is none is refused and the cell keeps its hours.
    click(at(row, s.dayColumn(6)));
    prompts->clear();
    type(QStringLiteral("1,2,3"));
    press(Qt::Key_Return);
    EXPECT_EQ(s.text(row + 2, s.dayColumn(6)), QStringLiteral("7,30"));
    EXPECT_FALSE(prompts->records().empty());
}

// The width of the columns is measured over the cells a change touched, not over the sheet: a
// typed hour measures the person's rows and the total rows; a bulk of changes made in one go
// measures each row once; a load measures every row.
struct CountingDelegate : timekeeping::HourlyCellDelegate {
    using HourlyCellDelegate::HourlyCellDelegate;
    mutable int measured = 0;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        ++measured;
        return HourlyCellDelegate::sizeHint(option, index);
    }
};

TEST_F(HourlyGridFixture, ATypedCellMeasuresTheCellsItChangedNotTheWholeSheet)
{
    const timekeeping::HourlySheet& s = w->sheet();
    auto* counting = new CountingDelegate(view);
    view->setItemDelegate(counting);
    const int columns = s.columnCount();
    const int changedPerCell = 2 * (1 + columns - s.colOtherTotal()) * 2; // the cell, the totals; two rows each

    click(at(10, s.dayColumn(12)));
    counting->measured = 0;
    type(QStringLiteral("11,45"));
    press(Qt::Key_Return);
    EXPECT_EQ(s.text(12, s.dayColumn(12)), QStringLiteral("11,45"));
    EXPECT_GT(counting->measured, 0) << "the typed hour was measured";
    EXPECT_LE(counting->measured, changedPerCell) << "not " << view->model()->rowCount() << " rows of " << columns << " columns";

    // Thirty persons' hours set in one go (an import, a fill): each changed cell measured once.
    counting->measured = 0;
    QAbstractItemModel* model = view->model();
    for (int p = 0; p < kPersons; ++p)
        for (int d = 20; d <= 22; ++d)
            ASSERT_TRUE(model->setData(at(2 * p, s.dayColumn(d)), QStringLiteral("8"), Qt::EditRole));
    QApplication::processEvents();
    const int changedCells = kPersons * 3 + 3 * 2 + 2 * kPersons * (columns - s.colOtherTotal()) + 2 * (columns - s.colOtherTotal());
    EXPECT_LE(counting->measured, changedCells);
    EXPECT_GT(counting->measured, 0);

    // A name longer than its column, loaded: the load widens the column to it.
    const int nameWidth = view->columnWidth(2);
    addPerson(QStringLiteral("P999"), Row{{QStringLiteral("adi"), QStringLiteral("Muhammed Abdurrahman Nureddin")},
                                          {QStringLiteral("soyadi"), QStringLiteral("Karamustafaoğulları")},
                                          {QStringLiteral("aldigi_ucret_brut"), 30000.0}});
    w->findChild<QPushButton*>(QStringLiteral("JvXPButton8"))->click(); // "Ücretleri Yenile"
    EXPECT_GT(view->columnWidth(2), nameWidth);
    const QString name = QStringLiteral("Muhammed Abdurrahman Nureddin Karamustafaoğulları");
    EXPECT_LE(view->fontMetrics().horizontalAdvance(name), view->columnWidth(2));
}

// The total rows kept as running sums while cells are typed read as the totals made afresh over
// every row: hours, wages, multipliers and amounts, changed, emptied and typed again.
TEST(HourlySheetTotals, RunningSumsReadAsTheTotalsMadeAfresh)
{
    std::vector<timekeeping::HourlyPerson> persons(6);
    for (int i = 0; i < 6; ++i) {
        persons[size_t(i)].pkod = QStringLiteral("P%1").arg(i);
        persons[size_t(i)].wage = 87.12345 + i;
        persons[size_t(i)].restDay = i % 2 ? QStringLiteral("Pazar") : QStringLiteral("Cumartesi");
        persons[size_t(i)].overtimeOther = 1.5;
        persons[size_t(i)].overtimeRest = 2;
    }
    timekeeping::HourlySheet s(WorkingPeriod(2025, 3));
    s.build(persons);
    s.recalcAll();
    const struct {
        int row, column;
        const char* text;
    } typed[] = {{2, 8, "7,30"}, {3, 8, "1,45"}, {4, 12, "23,59"}, {2, 8, "8"}, {5, 14, "0,15"}, {6, 6, "120,5"},
                 {7, 38 + 3, "1,25"}, {2, 8, ""}, {13, 9, "10,10"}, {12, 6, "0"}, {12, 9, "3"}, {8, 37 + 3, "2"}};
    for (const auto& t : typed) {
        s.setText(t.row, t.column, QString::fromLatin1(t.text));
        s.recalcRow(t.row);
        if (s.isNormalRow(t.row) && s.number(t.row, 6) == 0)
            continue; // a "Normal" row without a wage leaves the totals as they were, until the next row
        // The totals added up afresh over the person rows, as they stand.
        const int n = s.persons();
        for (int c = 6; c < s.columnCount(); ++c) {
            if (c == s.colPlace())
                continue;
            const bool hours = c >= s.dayColumn(1) && c <= s.colAllTotal();
            for (int k = 0; k < 2; ++k) {
                double sum = 0;
                int minutes = 0;
                for (int r = 2 + k; r < s.firstTotalRow(); r += 2) {
                    if (hours)
                        minutes += hmToMinutes(s.number(r, c));
                    else
                        sum += s.number(r, c);
                }
                const QString want = c == 6 ? formatMoney(k == 0 ? sum / n : 0)
                                     : hours ? formatNumber(minutesToHm(minutes), QStringLiteral("#,##0.00"))
                                     : (c == s.colOtherFactor() || c == s.colRestFactor()) ? formatNumber(sum, QStringLiteral("#,##0.0"))
                                                                                          : formatMoney(R2(sum));
                const int r = s.firstTotalRow() + k;
                ASSERT_EQ(s.text(r, c), want) << "after \"" << t.text << "\" in row " << t.row << " column " << t.column
                                              << ": total row " << r << " column " << c;
            }
        }
    }
}

} // namespace
} // namespace velmora::test
