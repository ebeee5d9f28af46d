// Two copies of the program on one company file, each with the month's hourly sheet open: the
// other copy is a real second process whose "Sakla" is held exactly between its checks and its
// write by the company file's write lock, which this process holds in a transaction that saves
// its own hours, computes the month or deletes a person. The second copy tells, through the
// busy-wait observer, that its save is waiting on the lock.
#include "accounts/perscari_table.h"
#include "attendance/attendance_fixture.h"
#include "attendance/sheet_store.h"
#include "common/database.h"
#include "second_process.h"
#include "timekeeping/TsaatPuantajF.h"
#include "timekeeping/hourly_store.h"
#include "timekeeping/saatpuantaj_schema.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace velmora::test {
namespace {

using timekeeping::TsaatPuantajF;

struct TwoCopiesOfTheHourlySheet : AttendanceFixture {
    const WorkingPeriod jan{2024, 1};
    std::unique_ptr<TsaatPuantajF> w;

    void SetUp() override
    {
        accounts::registerAccountTables();
        timekeeping::registerHourlySheetTable();
        AttendanceFixture::SetUp();
        if (SecondProcess::isChild()) {
            companyFile = std::make_unique<ScopedDatabase>(qEnvironmentVariable("VELMORA_CHILD_DB"), DbKind::Company);
            db = companyFile->db();
            return;
        }
        shell::WorkingYear(db).addMissingMonths(2024);
        addPerson(QStringLiteral("P010"), Row{{QStringLiteral("adi"), QStringLiteral("Ali")}, {QStringLiteral("soyadi"), QStringLiteral("Veli")}});
        addPerson(QStringLiteral("P020"), Row{{QStringLiteral("adi"), QStringLiteral("Ayşe")}, {QStringLiteral("soyadi"), QStringLiteral("Kara")}});
        addPerson(QStringLiteral("P030"), Row{{QStringLiteral("adi"), QStringLiteral("Cem")}, {QStringLiteral("soyadi"), QStringLiteral("Ak")}});
    }
    void TearDown() override { w.reset(); }
    QString path() const { return dir.filePath(QStringLiteral("F1.db")); }

    void openSheet()
    {
        w = std::make_unique<TsaatPuantajF>(db);
        w->setRatesSource([](const WorkingPeriod&) { return attendance::RatesOutcome{plainRates(), {}}; });
        w->openMonth(jan);
        w->resize(1200, 700);
        w->show();
        QApplication::setActiveWindow(w.get());
        w->view()->setFocus();
        QApplication::processEvents();
    }
    // The person's hours of the 5th typed into the grid as a clerk types them, Enter to hand over.
    void typeDay5(const QString& pkod, const QString& hours)
    {
        QTableView* view = w->view();
        // The model starts below the two heading rows.
        const QModelIndex i = view->model()->index(w->sheet().personRow(pkod) - 2, w->sheet().dayColumn(5));
        view->scrollTo(i);
        QApplication::processEvents();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(i).center());
        QApplication::processEvents();
        for (const QChar ch : hours)
            QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
    }
    void clickSave()
    {
        auto* save = w->findChild<QPushButton*>(QStringLiteral("sakla"));
        QTest::mouseClick(save, Qt::LeftButton);
        QApplication::processEvents();
    }
    // The person's saved hours of the 5th in hundredths; -1: no row.
    int day5(const char* pkod)
    {
        const std::optional<Row> r = RowStore(db, timekeeping::saatpuantajTable())
                                         .first(Where(QStringLiteral("bordro_ay"), jan.text())
                                                    .and_(QStringLiteral("personel_kodu"), QString::fromLatin1(pkod)));
        return r ? int(std::lround(r->number(QStringLiteral("g5")) * 100)) : -1;
    }
    int savedRows() { return RowStore(db, timekeeping::saatpuantajTable()).count(); }

    QProcessEnvironment otherCopy(const char* pkod, const char* hours, const char* answer = "")
    {
        QProcessEnvironment env;
        env.insert(QStringLiteral("VELMORA_CHILD_DB"), path());
        env.insert(QStringLiteral("VELMORA_CHILD_PERSON"), QString::fromLatin1(pkod));
        env.insert(QStringLiteral("VELMORA_CHILD_HOURS"), QString::fromLatin1(hours));
        env.insert(QStringLiteral("VELMORA_CHILD_ANSWER"), QString::fromLatin1(answer));
        return env;
    }
    static QString told(const SecondProcess& other)
    {
        QStringList out;
        for (const QByteArray& line : other.output().split('\n'))
            if (line.startsWith("VELMORA_CHILD said "))
                out << QString::fromUtf8(line.mid(19));
        return out.join(QStringLiteral(" || "));
    }
};

QString oneLine(QString text) { return text.replace(QStringLiteral("\n\r"), QStringLiteral(" ")).replace(u'\n', u' '); }

} // namespace

TEST_F(TwoCopiesOfTheHourlySheet, OtherCopy)
{
    if (!SecondProcess::isChild())
        GTEST_SKIP() << "runs only as the second copy of the two-copies tests";
    openSheet();
    typeDay5(qEnvironmentVariable("VELMORA_CHILD_PERSON"), qEnvironmentVariable("VELMORA_CHILD_HOURS"));
    const QString answer = qEnvironmentVariable("VELMORA_CHILD_ANSWER");
    if (!answer.isEmpty())
        prompts->queueAnswer(answer == QLatin1String("Yes") ? Answer::Yes : Answer::No);
    const BusyWait before = busyWait();
    setBusyWait(BusyWait{0, 60000});
    bool said = false;
    const BusyWaitObserver previous = setBusyWaitObserver([&said](qint64, int) {
        if (!said)
            SecondProcess::say("waiting");
        said = true;
        return true;
    });
    clickSave();
    setBusyWaitObserver(previous);
    setBusyWait(before);
    for (const QString& t : prompts->texts())
        std::printf("VELMORA_CHILD said %s\n", qPrintable(oneLine(t)));
    std::fflush(stdout);
    SecondProcess::say("done");
}

// A types 7,30 for P010 and saves while B, opened before, has 8 typed for P020 and saves right
// after: each keeps the other's hours; A saving again unchanged takes nothing back.
TEST_F(TwoCopiesOfTheHourlySheet, NeitherCopyWritesOverTheOthersHours)
{
    openSheet();
    {
        Transaction hold(db);
        SecondProcess b("TwoCopiesOfTheHourlySheet.OtherCopy", otherCopy("P020", "8"));
        ASSERT_TRUE(b.waitFor(QStringLiteral("waiting"))) << b.output().toStdString();
        typeDay5(QStringLiteral("P010"), QStringLiteral("7,30"));
        clickSave();
        hold.commit();
        ASSERT_TRUE(b.finishedWell()) << b.output().toStdString();
        EXPECT_EQ(told(b), QString()) << told(b).toStdString();
    }
    EXPECT_EQ(day5("P010"), 730);
    EXPECT_EQ(day5("P020"), 800);
    EXPECT_EQ(savedRows(), 3);
    clickSave(); // A again, nothing typed
    EXPECT_EQ(day5("P010"), 730);
    EXPECT_EQ(day5("P020"), 800);
}

// Both type the same day of one person: the later save is refused naming him and the day.
TEST_F(TwoCopiesOfTheHourlySheet, BothTypingOneDayRefusesTheLaterSaveNamingPersonAndDay)
{
    openSheet();
    Transaction hold(db);
    SecondProcess b("TwoCopiesOfTheHourlySheet.OtherCopy", otherCopy("P010", "8"));
    ASSERT_TRUE(b.waitFor(QStringLiteral("waiting"))) << b.output().toStdString();
    typeDay5(QStringLiteral("P010"), QStringLiteral("7,30"));
    clickSave();
    hold.commit();
    ASSERT_TRUE(b.finishedWell()) << b.output().toStdString();
    EXPECT_TRUE(told(b).contains(QStringLiteral("P010 Ali Veli: 5. gün Normal"))) << told(b).toStdString();
    EXPECT_EQ(day5("P010"), 730);
}

// The month is computed while the other copy's save waits on the file: it asks before writing.
TEST_F(TwoCopiesOfTheHourlySheet, ASaveHeldBehindTheRunAsksBeforeItWrites)
{
    Transaction run(db);
    SecondProcess b("TwoCopiesOfTheHourlySheet.OtherCopy", otherCopy("P010", "8", "No"));
    ASSERT_TRUE(b.waitFor(QStringLiteral("waiting"))) << b.output().toStdString();
    shell::WorkingYear(db).setClosed(jan, true);
    run.commit();
    ASSERT_TRUE(b.finishedWell()) << b.output().toStdString();
    EXPECT_EQ(told(b), oneLine(QStringLiteral("Ocak") + QString::fromUtf8(attendance::kMsgLockedMonth)));
    EXPECT_EQ(savedRows(), 0);
}

// A person deleted by the other copy while this sheet holds his hours: refused, nothing written.
TEST_F(TwoCopiesOfTheHourlySheet, ARowForAPersonDeletedMeanwhileIsRefusedNamingHim)
{
    Transaction deletion(db);
    SecondProcess b("TwoCopiesOfTheHourlySheet.OtherCopy", otherCopy("P030", "8"));
    ASSERT_TRUE(b.waitFor(QStringLiteral("waiting"))) << b.output().toStdString();
    RowStore(db, QStringLiteral("pers")).removeWhere(Where(QStringLiteral("pkod"), QStringLiteral("P030")));
    deletion.commit();
    ASSERT_TRUE(b.finishedWell()) << b.output().toStdString();
    EXPECT_TRUE(told(b).contains(QStringLiteral("P030 Cem Ak: ") + QString::fromUtf8(attendance::kMsgPersonDeleted)))
        << told(b).toStdString();
    EXPECT_EQ(savedRows(), 0);
}

} // namespace velmora::test
