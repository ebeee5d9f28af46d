// Clock times typed into the time boxes of the assembled program, key by key after a click, on a
// company full of data: what is typed is the time kept ("745" is 07:45, "0745" too, "9:30" is
// 09:30), or the box refuses it naming itself and the time it held comes back; a time that is no
// clock time ("0775", "1261", "2599", "1.5", "99") is never tidied into another one. A click
// anywhere in a box that holds a time and four digits replace that time. Each window saves
// through its own button and the stored row is read back. The automatic-overtime boxes of the
// time clock take a whole number as typed or refuse it. Every time box of every window, found
// by what typing does in it, follows the same rule.
#include "common/connections.h"
#include "common/edited_record.h"
#include "common/program_look.h"
#include "common/row_store.h"
#include "common/session.h"
#include "shell/hooks.h"
#include "shell/login.h"
#include "shell/windows.h"
#include "timekeeping/clock_time.h"

#include "assembled_program.h"
#include "full_company.h"
#include "grid_clicks.h"
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>

namespace velmora::test {
namespace {

QString s(const char* c) { return QString::fromUtf8(c); }

// A text typed into a time box and the time it must keep; nullptr: refused.
struct Typed {
    const char* keys;
    const char* kept;
};
const Typed kTyped[] = {
    {"745", "07:45"}, {"0745", "07:45"}, {"0775", nullptr}, {"1261", nullptr}, {"2599", nullptr},
    {"9:30", "09:30"}, {"1.5", nullptr},  {"123", "01:23"},  {"99", nullptr},
};

// Minutes of the day of "HH:MM".
int minutesOf(const char* hhmm) { return QString::fromLatin1(hhmm).left(2).toInt() * 60 + QString::fromLatin1(hhmm).mid(3).toInt(); }

class TimeEntries : public ProgramWalk {
protected:
    void SetUp() override
    {
        startWalk({s("A")});
        if (HasFatalFailure())
            return;
        installDateTyping(*qApp);
        logInto(s("A"), 2024);
        shell::Login::changeMonth(WorkingPeriod(2024, 1));
        fillCompanyWithPersons(WorkingPeriod(2024, 1));
        logInto(s("A"), 2024);
        shell::Login::changeMonth(WorkingPeriod(2024, 1));
    }
    void answerEveryQuestion(Answer answer)
    {
        prompts->clear();
        for (int k = 0; k < 30; ++k) {
            prompts->queueAnswer(answer);
            prompts->queueText(std::nullopt);
            prompts->queueSavePath(std::nullopt);
        }
    }
    // A window opened by its task-bar item, shown as a clerk has it.
    template <class T = QWidget> T* openWindow(const QString& hook, const char* name)
    {
        answerEveryQuestion(Answer::Yes);
        EXPECT_EQ(shell::Hooks::run(hook), 1) << name;
        auto* w = qobject_cast<T*>(shell::WindowRegistry::find(s(name)));
        EXPECT_TRUE(w) << name;
        if (!w)
            return nullptr;
        w->showNormal();
        w->resize(1366, 768);
        makeActive(w);
        prompts->clear();
        return w;
    }
    // A click at `share` of the box's width, the keys to the widget that has the focus then, Tab.
    static void typeInto(QLineEdit* box, const QString& keys, double share = 0.5)
    {
        makeActive(box);
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(int(box->width() * share), box->height() / 2));
        QWidget* focus = QApplication::focusWidget();
        ASSERT_EQ(focus, box) << box->objectName().toStdString();
        QTest::keyClicks(focus, keys);
        QTest::keyClick(focus, Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
    static void press(QWidget* window, const char* name)
    {
        auto* b = window->findChild<QPushButton*>(s(name));
        ASSERT_TRUE(b) << name;
        QTest::mouseClick(b, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    static QLineEdit* box(QWidget* window, const char* name)
    {
        auto* b = window->findChild<QLineEdit*>(s(name));
        EXPECT_TRUE(b) << name;
        return b;
    }
    // The refusal of `keys` in the box named `caption`: one warning naming both.
    void expectRefusal(const QString& caption, const char* keys)
    {
        ASSERT_FALSE(prompts->records().empty()) << keys << ": refused without a word";
        const QString t = prompts->records().front().text;
        EXPECT_TRUE(t.contains(caption)) << t.toStdString();
        EXPECT_TRUE(t.contains(QString::fromLatin1(keys).left(1))) << t.toStdString();
    }
    // The time clock opened on 10 January 2024, the day typed into its day box.
    QWidget* openClockOnTheTenth()
    {
        QWidget* clock = openWindow(shell::hook::DailyComingsAndGoings, "GelisGidisF");
        if (!clock)
            return nullptr;
        auto* day = clock->findChild<QDateEdit*>(s("puantajgunuDate"));
        QTest::mouseClick(day, Qt::LeftButton, {}, QPoint(8, day->height() / 2));
        QTest::keyClick(day, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(day, s("10.01.2024"));
        QTest::keyClick(day, Qt::Key_Return);
        QCoreApplication::processEvents();
        return clock;
    }
    static std::optional<int> storedMinutes(const std::optional<Row>& row, const char* field)
    {
        return row ? timekeeping::minutesFromStored(row->value(s(field))) : std::nullopt;
    }
};

// The time clock: the exit time typed over the saved one of P002's day, saved with "Sakla"; the
// stored exit and the day's worked hours (from 05:00 with a 01:00 meal) follow what was typed.
TEST_F(TimeEntries, TheTimeClocksExitTimeIsTheTimeTypedOrRefused)
{
    QWidget* clock = openClockOnTheTenth();
    ASSERT_TRUE(clock);
    auto* grid = clock->findChild<QTableWidget*>(s("StringGrid1"));
    int row = -1;
    for (int r = 0; r < grid->rowCount(); ++r)
        if (grid->item(r, 2) && grid->item(r, 2)->text() == s("P002"))
            row = r;
    ASSERT_GE(row, 0);
    doubleClickCell(grid, row, 3);
    ASSERT_EQ(box(clock, "koduEdit")->text(), s("P002"));
    typeInto(box(clock, "GelisSaatiEdit"), s("0500"));
    typeInto(box(clock, "yemekEdit"), s("0100"));
    typeInto(box(clock, "CikisSaatiEdit"), s("1500"));
    press(clock, "sakla");
    ASSERT_TRUE(prompts->records().empty()) << prompts->texts().join(u'\n').toStdString();
    const auto entry = [] {
        return RowStore(connections().db(Conn::TimeClock), s("gelis_gidis_takip"))
            .first(Where(s("perno"), 2).and_(s("ise_gelis_tarihi"), QDate(2024, 1, 10)));
    };
    ASSERT_EQ(storedMinutes(entry(), "isten_cikis_saati"), 15 * 60);

    QLineEdit* exit = box(clock, "CikisSaatiEdit");
    for (const Typed& c : kTyped) {
        SCOPED_TRACE(c.keys);
        const QString before = exit->text();
        const std::optional<int> stored = storedMinutes(entry(), "isten_cikis_saati");
        prompts->clear();
        typeInto(exit, s(c.keys), 0.7);
        press(clock, "sakla");
        const std::optional<int> now = storedMinutes(entry(), "isten_cikis_saati");
        if (c.kept) {
            EXPECT_TRUE(prompts->records().empty()) << prompts->texts().join(u'\n').toStdString();
            EXPECT_EQ(exit->text(), s(c.kept));
            EXPECT_EQ(now, minutesOf(c.kept));
        } else {
            expectRefusal(timekeeping::caption::Exit, c.keys);
            EXPECT_EQ(exit->text(), before);
            EXPECT_EQ(now, stored);
        }
        // Worked hours: from 05:00 to the stored exit, less the meal.
        ASSERT_TRUE(now);
        const int worked = (*now - 5 * 60 + 24 * 60) % (24 * 60) - 60;
        EXPECT_EQ(qRound(entry()->number(s("gunluk_calis_saat_number")) * 100), qRound(worked / 60.0 * 100));
    }
}

// The shifts window: each typed end time saved as a new shift with "Sakla".
TEST_F(TimeEntries, AShiftsEndTimeIsTheTimeTypedOrRefused)
{
    QWidget* shifts = openWindow(shell::hook::WorkingHours, "vardiyaF");
    ASSERT_TRUE(shifts);
    int n = 0;
    for (const Typed& c : kTyped) {
        SCOPED_TRACE(c.keys);
        const QString name = QStringLiteral("V%1").arg(++n);
        typeInto(box(shifts, "vardiyaadiEdit"), name);
        typeInto(box(shifts, "GelisSaatiEdit"), s("0500"));
        QLineEdit* end = box(shifts, "CikisSaatiEdit");
        prompts->clear();
        typeInto(end, s(c.keys), 0.3);
        if (c.kept) {
            EXPECT_TRUE(prompts->records().empty()) << prompts->texts().join(u'\n').toStdString();
            EXPECT_EQ(end->text(), s(c.kept));
        } else {
            expectRefusal(s("İşten Çıkış Saati"), c.keys);
            EXPECT_TRUE(end->text().isEmpty()) << end->text().toStdString();
        }
        answerEveryQuestion(Answer::Yes);
        press(shifts, "sakla");
        const std::optional<Row> shift =
            RowStore(connections().db(Conn::TimeClock), s("vardiya")).first(Where(s("vardiya_adi"), name));
        ASSERT_TRUE(shift);
        if (c.kept) {
            EXPECT_EQ(storedMinutes(shift, "gunluk_isten_cikis_saati"), minutesOf(c.kept));
            const int worked = (minutesOf(c.kept) - 5 * 60 + 24 * 60) % (24 * 60) - 60;
            EXPECT_EQ(qRound(shift->number(s("gunluk_cal_saat")) * 100), qRound(worked / 60.0 * 100));
        } else {
            EXPECT_EQ(storedMinutes(shift, "gunluk_isten_cikis_saati"), std::nullopt);
        }
    }
}

// The leave register: the end time of an hourly leave, corrected on a saved leave and saved.
TEST_F(TimeEntries, AnHourlyLeavesEndTimeIsTheTimeTypedOrRefused)
{
    QWidget* leave = openWindow(shell::hook::DailyLeave, "izintakipF");
    ASSERT_TRUE(leave);
    auto* list = leave->findChild<QTableView*>(s("DBGrid1"));
    ASSERT_TRUE(list && list->model()->rowCount() > 0);
    const auto stored = [](qint64 izid) {
        return RowStore(connections().db(Conn::Leave), s("gunluk_izin_takip")).first(Where(s("izid"), izid));
    };
    press(leave, "duzeltBut");
    const qint64 izid = box(leave, "kayitnoEdit") ? box(leave, "kayitnoEdit")->text().toLongLong() : 0;
    ASSERT_GT(izid, 0);
    typeInto(box(leave, "BasSaatiEdit"), s("0500"));
    typeInto(box(leave, "BitSaatiEdit"), s("1500"));
    answerEveryQuestion(Answer::Yes);
    press(leave, "saklaBut");
    ASSERT_EQ(storedMinutes(stored(izid), "izin_donus_saati"), 15 * 60) << prompts->texts().join(u'\n').toStdString();

    QLineEdit* end = box(leave, "BitSaatiEdit");
    for (const Typed& c : kTyped) {
        SCOPED_TRACE(c.keys);
        const QString before = end->text();
        const std::optional<int> was = storedMinutes(stored(izid), "izin_donus_saati");
        prompts->clear();
        typeInto(end, s(c.keys), 0.9);
        if (c.kept) {
            EXPECT_TRUE(prompts->records().empty()) << prompts->texts().join(u'\n').toStdString();
            EXPECT_EQ(end->text(), s(c.kept));
        } else {
            expectRefusal(s("Bitiş Saati"), c.keys);
            EXPECT_EQ(end->text(), before);
        }
        answerEveryQuestion(Answer::Yes);
        press(leave, "saklaBut");
        EXPECT_EQ(storedMinutes(stored(izid), "izin_donus_saati"), c.kept ? std::optional<int>(minutesOf(c.kept)) : was);
    }
}

// The automatic-overtime boxes of the time clock: two digits, typed after a click anywhere in
// them, are the hours and minutes the fill adds after the shift's end (18:00).
TEST_F(TimeEntries, TheAutomaticOvertimeBoxesTakeTheNumberTypedOrRefuseIt)
{
    QWidget* clock = openClockOnTheTenth();
    ASSERT_TRUE(clock);
    QLineEdit* hours = box(clock, "FazlaSaatEkleEdit");
    QLineEdit* minutes = box(clock, "FazlaDakikaEkleEdit");
    struct Case {
        QLineEdit* box;
        const char* keys;
        double share;
        const char* shown;
        bool refused;
    };
    const Case cases[] = {
        {hours, "2", 0.5, "2", false},   {minutes, "45", 0.5, "45", false}, {hours, "123", 0.5, "12", true},
        {hours, "3", 0.9, "3", false},   {minutes, "99", 0.1, "45", true},  {minutes, "1x", 0.5, "1", true},
        {minutes, "30", 0.5, "30", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.box->objectName().toStdString()) + " " + c.keys);
        prompts->clear();
        typeInto(c.box, s(c.keys), c.share);
        EXPECT_EQ(c.box->text(), s(c.shown));
        if (c.refused) {
            ASSERT_EQ(prompts->records().size(), 1u) << prompts->texts().join(u'\n').toStdString();
            EXPECT_TRUE(prompts->lastText().contains(c.box == hours ? s("Saat") : s("Dakika"))) << prompts->lastText().toStdString();
        } else {
            EXPECT_TRUE(prompts->records().empty()) << prompts->texts().join(u'\n').toStdString();
        }
    }
    answerEveryQuestion(Answer::Yes);
    press(clock, "TumuOtomatikBut");
    const std::optional<Row> filled = RowStore(connections().db(Conn::TimeClock), s("gelis_gidis_takip"))
                                          .first(Where(s("perno"), 2).and_(s("ise_gelis_tarihi"), QDate(2024, 1, 10)));
    ASSERT_TRUE(filled);
    EXPECT_EQ(storedMinutes(filled, "fazla_mesai_bit_saat"), 21 * 60 + 30);
    EXPECT_EQ(qRound(filled->number(s("fazla_mesai_saat_number")) * 100), 350);
}

// Every time box of every window, found by what typing a time does in it: three typed digits are
// H:MM, a time that is none is refused naming the box with its time back, and four digits typed
// after a click anywhere in a box that holds a time replace it.
TEST_F(TimeEntries, EveryTimeBoxKeepsTheTimeTypedOrRefusesIt)
{
    QStringList found;
    // Every window of the company, made as the task bar would make it.
    shell::WindowRegistry::createAll();
    for (const auto& [name, window] : everyWindowMade()) {
        if (!window || name == u"frmMain")
            continue;
        const QPointer<QWidget> w(window);
        w->showNormal();
        makeActive(w);
        for (QLineEdit* b : w->findChildren<QLineEdit*>()) {
            const QPointer<QLineEdit> e(b);
            if (!w || !e || !e->isVisible() || !e->isEnabled() || e->isReadOnly() || e->echoMode() != QLineEdit::Normal
                || qobject_cast<QAbstractSpinBox*>(e->parentWidget()) || qobject_cast<QComboBox*>(e->parentWidget()))
                continue;
            const bool masked = e->inputMask().contains(u':');
            answerEveryQuestion(Answer::No);
            QTest::mouseClick(e, Qt::LeftButton, {}, QPoint(e->width() / 2, e->height() / 2));
            if (!e || QApplication::focusWidget() != e)
                continue;
            QTest::keyClicks(e, s("0745"));
            QTest::keyClick(e, Qt::Key_Tab);
            QCoreApplication::processEvents();
            if (!e || (!masked && e->text() != u"07:45"))
                continue;
            const QString where = name + u'/' + e->objectName();
            found << where;
            SCOPED_TRACE(where.toStdString());
            QString caption = EditedRecord::captionOf(e);
            while (caption.endsWith(u':') || caption.endsWith(u' '))
                caption.chop(1);
            const struct {
                const char* keys;
                double share;
                const char* shown;
            } steps[] = {{"0745", 0.5, "07:45"}, {"745", 0.5, "07:45"}, {"2599", 0.9, nullptr}, {"1230", 0.1, "12:30"},
                         {"1261", 0.5, nullptr}, {"9:30", 0.95, "09:30"}};
            for (const auto& step : steps) {
                SCOPED_TRACE(step.keys);
                if (!e)
                    break;
                const QString before = e->text();
                prompts->clear();
                answerEveryQuestion(Answer::No);
                makeActive(e);
                QTest::mouseClick(e, Qt::LeftButton, {}, QPoint(int(e->width() * step.share), e->height() / 2));
                QTest::keyClicks(QApplication::focusWidget(), s(step.keys));
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                QCoreApplication::processEvents();
                if (!e)
                    break;
                if (step.shown) {
                    EXPECT_EQ(e->text(), s(step.shown));
                    for (const auto& r : prompts->records())
                        EXPECT_NE(r.kind, u"warning") << r.text.toStdString();
                } else {
                    EXPECT_EQ(e->text(), before);
                    bool named = false;
                    for (const auto& r : prompts->records())
                        named = named || (r.text.contains(caption) && r.text.contains(s(step.keys)));
                    EXPECT_TRUE(named) << caption.toStdString() << ": " << prompts->texts().join(u'\n').toStdString();
                }
            }
        }
        if (w)
            w->hide();
    }
    // The walk reached the time clock's, the shifts window's and the leave register's boxes.
    for (const char* must : {"GelisGidisF/CikisSaatiEdit", "vardiyaF/YGGelisSaatiEdit", "izintakipF/BitSaatiEdit"})
        EXPECT_TRUE(found.contains(s(must))) << must << " not reached; found: " << found.join(u", ").toStdString();
}

} // namespace
} // namespace velmora::test
