#include "common/program_look.h"

#include "common/date_box.h"

#include "common/date_text.h"
#include "common/prompter.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QDateEdit>
#include <QFormLayout>
#include <QLineEdit>
#include <QLocale>
#include <QTest>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <gtest/gtest.h>

using namespace velmora;

namespace {

// How the clerk reaches the box before typing.
enum class Reach { Tab, ClickDay, ClickMonth, ClickYear, ClickDayWhenFocused, SelectAll };

struct TypingCase {
    const char* name;
    Reach reach;
    const char* typed;
    QDate expected;
};

class DateTypingTest : public ::testing::TestWithParam<TypingCase> {};

TEST_P(DateTypingTest, TypedDateIsTheDateShown)
{
    const auto& c = GetParam();
    installDateTyping(*qApp);
    ScopedScriptedPrompter prompts;
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* before = new QLineEdit(&window);
    auto* box = new DateBox(QDate(2026, 12, 14), &window);
    box->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    layout->addWidget(before);
    layout->addWidget(box);
    window.show();
    QApplication::setActiveWindow(&window);
    before->setFocus();
    QApplication::processEvents();
    auto* edit = box->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    const QPoint day(4, edit->height() / 2);
    const QPoint month(edit->fontMetrics().horizontalAdvance(QStringLiteral("14.1")) + 3, edit->height() / 2);
    switch (c.reach) {
    case Reach::Tab:
        QTest::keyClick(before, Qt::Key_Tab);
        break;
    case Reach::ClickDay:
        QTest::mouseClick(edit, Qt::LeftButton, {}, day);
        break;
    case Reach::ClickMonth:
        QTest::mouseClick(edit, Qt::LeftButton, {}, month);
        break;
    case Reach::ClickYear:
        QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(edit->fontMetrics().horizontalAdvance(QStringLiteral("14.12.20")) + 3, edit->height() / 2));
        break;
    case Reach::SelectAll:
        QTest::mouseClick(edit, Qt::LeftButton, {}, month);
        QApplication::processEvents();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        break;
    case Reach::ClickDayWhenFocused:
        QTest::mouseClick(edit, Qt::LeftButton, {}, month);
        QApplication::processEvents();
        QTest::mouseClick(edit, Qt::LeftButton, {}, day);
        break;
    }
    QApplication::processEvents();
    ASSERT_TRUE(box->hasFocus());
    QTest::keyClicks(box, QString::fromLatin1(c.typed));
    QApplication::processEvents();
    EXPECT_EQ(box->date(), c.expected) << c.name << ": " << qPrintable(edit->text());
    EXPECT_EQ(edit->text(), c.expected.toString(QStringLiteral("dd.MM.yyyy"))) << c.name;
    EXPECT_TRUE(prompts->records().empty()) << c.name << ": " << qPrintable(prompts->lastText());
}

INSTANTIATE_TEST_SUITE_P(Boxes, DateTypingTest, ::testing::Values(
    TypingCase{"whole_date_after_tab", Reach::Tab, "13.01.2025", QDate(2025, 1, 13)},
    TypingCase{"whole_date_after_click", Reach::ClickDay, "13.01.2025", QDate(2025, 1, 13)},
    TypingCase{"short_day_and_month", Reach::ClickDay, "7.2.2024", QDate(2024, 2, 7)},
    TypingCase{"other_month_after_click_in_month", Reach::ClickMonth, "15.02.2024", QDate(2024, 2, 15)},
    TypingCase{"april_after_click_in_day", Reach::ClickDay, "30.04.2024", QDate(2024, 4, 30)},
    TypingCase{"day_after_second_click", Reach::ClickDayWhenFocused, "01.06.2025", QDate(2025, 6, 1)},
    TypingCase{"whole_date_after_select_all", Reach::SelectAll, "01.02.2025", QDate(2025, 2, 1)},
    TypingCase{"short_date_after_select_all", Reach::SelectAll, "1.2.2025", QDate(2025, 2, 1)},
    TypingCase{"digits_only_after_select_all", Reach::SelectAll, "01022025", QDate(2025, 2, 1)},
    TypingCase{"whole_date_with_cursor_in_month", Reach::ClickMonth, "01.02.2025", QDate(2025, 2, 1)},
    TypingCase{"digits_only_with_cursor_in_year", Reach::ClickYear, "01022025", QDate(2025, 2, 1)},
    TypingCase{"short_date_with_cursor_in_year", Reach::ClickYear, "1.2.2025", QDate(2025, 2, 1)}),
    [](const auto& info) { return std::string(info.param.name); });

// A text put into a date box (pasted, or set by a window) is read by the one date reading when
// the box is finished with Enter; a text that is no date is refused with the message and the box
// shows the date it holds.
TEST(DateTyping, TextPutIntoTheBoxIsReadOrRefused)
{
    installDateTyping(*qApp);
    ScopedScriptedPrompter prompts;
    QWidget window;
    auto* layout = new QFormLayout(&window);
    auto* box = new DateBox(QDate(2026, 12, 14), &window);
    box->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    layout->addRow(QStringLiteral("Çıkış Tarihi"), box);
    window.show();
    QApplication::setActiveWindow(&window);
    box->setFocus();
    QApplication::processEvents();
    auto* edit = box->findChild<QLineEdit*>();
    for (const char* text : {"1.2.2025", "01022025", "01.02.2025"}) {
        box->setDate(QDate(2026, 12, 14));
        edit->setText(QString::fromLatin1(text));
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_EQ(box->date(), QDate(2025, 2, 1)) << text;
        EXPECT_EQ(edit->text(), QStringLiteral("01.02.2025")) << text;
    }
    EXPECT_TRUE(prompts->records().empty());
    edit->setText(QStringLiteral("31.02.2025"));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(box->date(), QDate(2025, 2, 1));
    EXPECT_EQ(edit->text(), QStringLiteral("01.02.2025"));
    EXPECT_EQ(prompts->lastText(), dateTextMessage(QStringLiteral("Çıkış Tarihi"), QStringLiteral("31.02.2025")));

    // Typed key by key, a day the month has not is refused the same way.
    prompts->clear();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, QStringLiteral("31.02.2025"));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(box->date(), QDate(2025, 2, 1));
    EXPECT_EQ(edit->text(), QStringLiteral("01.02.2025"));
    EXPECT_EQ(prompts->lastText(), dateTextMessage(QStringLiteral("Çıkış Tarihi"), QStringLiteral("31.02.2025")));
}

// A year typed over the year alone ("9999") is no whole date: it is refused when the box is left;
// the arrows stop at the last year the program keeps; a box showing its special text instead of a
// date, or read-only, says nothing.
TEST(DateTyping, AYearAloneIsRefusedTheArrowsStopAtTheYearsKeptAndABoxWithoutADateSaysNothing)
{
    installDateTyping(*qApp);
    ScopedScriptedPrompter prompts;
    QWidget window;
    auto* layout = new QFormLayout(&window);
    auto* box = new DateBox(QDate(2025, 2, 1), &window);
    layout->addRow(QStringLiteral("Rapor Tarihi"), box);
    auto* last = new DateBox(&window);
    last->setReadOnly(true);
    last->setMinimumDate(QDate(2000, 1, 1));
    last->setSpecialValueText(QStringLiteral("Alınmadı"));
    last->setDate(QDate(2000, 1, 1));
    layout->addRow(QStringLiteral("Son Yedekleme Tarihi"), last);
    auto* other = new QLineEdit(&window);
    layout->addRow(QStringLiteral("Açıklama"), other);
    window.show();
    QApplication::setActiveWindow(&window);
    box->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    box->setSelectedSection(QDateTimeEdit::YearSection);
    QTest::keyClicks(box, QStringLiteral("9999"));
    QTest::mouseClick(other, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(box->date(), QDate(2025, 2, 1));
    EXPECT_EQ(prompts->texts(), QStringList{dateTextMessage(QStringLiteral("Rapor Tarihi"), QStringLiteral("9999"))});

    // Stepped with the arrow keys, the year stops at the last one kept.
    prompts->clear();
    box->setDate(QDate(2025, 2, 1));
    box->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    box->setSelectedSection(QDateTimeEdit::YearSection);
    for (int k = 0; k < 40; ++k)
        QTest::keyClick(box, Qt::Key_Up);
    EXPECT_EQ(box->date(), QDate(dateYears().last, 2, 1));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(box->date(), QDate(dateYears().last, 2, 1));
    EXPECT_TRUE(prompts->records().empty()) << prompts->texts().join(u'|').toStdString();

    prompts->clear();
    last->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    QTest::keyClicks(last, QStringLiteral("01.02.2025"));
    QTest::mouseClick(other, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(last->findChild<QLineEdit*>()->text(), QStringLiteral("Alınmadı"));
    EXPECT_TRUE(prompts->records().empty()) << prompts->texts().join(u'|').toStdString();
}

TEST(ProgramLook, TurkishDatesWhateverTheSystemLocale)
{
    const QLocale was;
    QLocale::setDefault(QLocale::c());
    useTurkishLocale();
    EXPECT_EQ(QLocale().toString(QDate(2026, 12, 14), QStringLiteral("d MMMM yyyy")), QStringLiteral("14 Aralık 2026"));
    EXPECT_EQ(QLocale().toString(1234.5, 'f', 2), QStringLiteral("1.234,50"));
    QLocale::setDefault(was);
}

TEST(ProgramLook, FontHasTheTurkishCapitals)
{
    const QFontMetrics m(programFont());
    for (const QChar c : QStringLiteral("İÜÖÇŞĞıüöçşğ"))
        EXPECT_TRUE(m.inFont(c)) << QString(c).toStdString();
}

// The rows of drop-down lists and lists are tall enough for the dots of İ, Ö, Ü, the breve of Ğ
// and the cedillas of Ş and Ç: text centred in a row keeps them inside it.
TEST(ProgramLook, ListRowsHoldTheMarksOfTheTurkishCapitals)
{
    const QFont was = QApplication::font();
    QApplication::setFont(programFont());
    installProgramStyle(*qApp);
    const QFontMetrics m(programFont());
    const QRect marks = m.tightBoundingRect(QStringLiteral("İÖÜĞŞÇ"));
    const auto holds = [&](int rowHeight) {
        const int baseline = (rowHeight - m.height()) / 2 + m.ascent();
        return baseline + marks.top() >= 0 && baseline + marks.bottom() < rowHeight;
    };
    EXPECT_TRUE(holds(listRowHeight(m)));
    const QStringList items{QStringLiteral("Ücretsiz İzin"), QStringLiteral("Yıllık İzin"), QStringLiteral("İŞÇİ ÖĞÜT")};
    for (const bool editable : {true, false}) {
        QComboBox box;
        box.setEditable(editable);
        box.addItems(items);
        for (int row = 0; row < items.size(); ++row)
            EXPECT_TRUE(holds(box.view()->sizeHintForRow(row)))
                << (editable ? "editable " : "") << "row " << row << ": " << box.view()->sizeHintForRow(row);
    }
    QListWidget list;
    list.addItems(items);
    EXPECT_TRUE(holds(list.sizeHintForRow(0))) << list.sizeHintForRow(0);
    QApplication::setFont(was);
}

} // namespace

namespace {

struct FitCase {
    const char* name;
    QRect window;
    QRect expected;
};

class WindowFittingTest : public ::testing::TestWithParam<FitCase> {};

// A 1366x768 screen with a 40 pixel task bar at the bottom; windows with a 4 pixel frame and a
// 28 pixel title bar.
TEST_P(WindowFittingTest, WindowLiesInsideTheFreeArea)
{
    const auto& c = GetParam();
    EXPECT_EQ(fittedToScreen(c.window, QMargins(4, 28, 4, 4), QRect(0, 0, 1366, 728)), c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Screens, WindowFittingTest, ::testing::Values(
    FitCase{"fits_already", QRect(100, 100, 800, 500), QRect(100, 100, 800, 500)},
    FitCase{"preview_too_tall", QRect(183, 28, 1000, 760), QRect(183, 28, 1000, 696)},
    FitCase{"too_wide_and_tall", QRect(0, 0, 1585, 800), QRect(4, 28, 1358, 696)},
    FitCase{"off_the_right", QRect(900, 200, 600, 400), QRect(762, 200, 600, 400)}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

void turnWheelOver(QWidget* box, int notches)
{
    const QPointF at(box->width() / 2.0, box->height() / 2.0);
    QWheelEvent wheel(at, box->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(box, &wheel);
}

// On a form taller than its window the wheel over an unfocused box scrolls the form and leaves
// the box's value; the box with the focus still turns.
TEST(WheelGuard, UnfocusedBoxScrollsTheFormFocusedBoxTurns)
{
    installWheelGuard(*qApp);
    QScrollArea area;
    auto* form = new QWidget;
    auto* layout = new QVBoxLayout(form);
    auto* other = new QLineEdit(form);
    auto* retired = new QComboBox(form);
    retired->addItems({QStringLiteral("H"), QStringLiteral("E")});
    auto* spin = new QSpinBox(form);
    layout->addWidget(other);
    layout->addWidget(retired);
    layout->addWidget(spin);
    layout->addSpacing(2000);
    area.setWidget(form);
    area.setWidgetResizable(true);
    area.resize(300, 200);
    area.show();
    QApplication::setActiveWindow(&area);
    other->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(retired->focusPolicy(), Qt::StrongFocus) << "the wheel gives no focus";
    turnWheelOver(retired, -1);
    turnWheelOver(spin, -1);
    EXPECT_EQ(retired->currentText(), QStringLiteral("H"));
    EXPECT_EQ(spin->value(), 0);
    EXPECT_GT(area.verticalScrollBar()->value(), 0) << "the form scrolled instead; range " << area.verticalScrollBar()->maximum();
    retired->setFocus();
    turnWheelOver(retired, -1);
    EXPECT_EQ(retired->currentText(), QStringLiteral("E"));
}

} // namespace

// Every test program starts its application by the program's own start-up step: the paste rule,
// the date typing, the wheel guard, the window fitting and the program's font are there before any
// test installs anything (each test runs in a process of its own).
TEST(ProgramStart, TheTestsApplicationIsPreparedAsTheProgramsOwn)
{
    for (const char* mark : {"velmoraPasteRule", "velmoraDateBoxes", "velmoraWheelGuard", "velmoraWindowFitting"})
        EXPECT_TRUE(qApp->property(mark).toBool()) << mark;
    EXPECT_EQ(QApplication::font().family(), programFont().family());
}
