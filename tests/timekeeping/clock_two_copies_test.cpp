// Two copies of the program on one company, each with the time clock's day open: the other
// copy is a real second process whose "Tüm Personelleri Otomatik Doldur" or "Bugünkü Tüm
// Girişleri Sil" is held exactly between its checks and its write by a file's write lock, which
// this process holds in a transaction that corrects an entry (the time-clock file) or deletes a
// person (the company file). The second copy tells, through the busy-wait observer, that its
// write is waiting on the lock.
#include "timekeeping/TGelisGidisF.h"
#include "timekeeping/day_register.h"
#include "attendance/sheet_store.h"
#include "common/database.h"
#include "second_process.h"
#include "timekeeping_fixture.h"

#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace velmora::test {
namespace {

using timekeeping::TGelisGidisF;
const QDate kDay(2024, 6, 12);

struct TwoCopiesOfTheClock : TimekeepingFixture {
    void SetUp() override
    {
        TimekeepingFixture::SetUp();
        if (SecondProcess::isChild()) {
            file = std::make_unique<ScopedDatabase>(qEnvironmentVariable("VELMORA_CHILD_DB"), DbKind::Company);
            db = file->db();
            clockFile = std::make_unique<ScopedDatabase>(qEnvironmentVariable("VELMORA_CHILD_CLOCK"), DbKind::TimeClock);
            clockDb = clockFile->db();
            return;
        }
        employ(1, QStringLiteral("Ali"), QStringLiteral("Kaya"), QDate(2024, 1, 1));
        employ(2, QStringLiteral("Veli"), QStringLiteral("Can"), QDate(2024, 1, 1));
    }
    // The entry of a person of the day as the file holds it.
    std::optional<Row> entry(int perno)
    {
        return RowStore(clockDb, timekeeping::kRegisterTable)
            .first(Where(QStringLiteral("perno"), perno).and_(QStringLiteral("ise_gelis_tarihi"), kDay));
    }
    // Another copy's correction of a field of the person's entry.
    void correct(int perno, const char* field, const QVariant& value)
    {
        RowStore(clockDb, timekeeping::kRegisterTable)
            .update(Row{{QStringLiteral("izid"), entry(perno)->value(QStringLiteral("izid"))}, {QString::fromLatin1(field), value}});
    }
    QProcessEnvironment otherCopy(const char* button)
    {
        QProcessEnvironment env;
        env.insert(QStringLiteral("VELMORA_CHILD_DB"), dir.filePath(QStringLiteral("F1.db")));
        env.insert(QStringLiteral("VELMORA_CHILD_CLOCK"), dir.filePath(QStringLiteral("GTakipF12024.db")));
        env.insert(QStringLiteral("VELMORA_CHILD_BUTTON"), QString::fromLatin1(button));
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
    static constexpr const char* kFill = "TumuOtomatikBut";
    static constexpr const char* kDeleteDay = "JvXPButton9";
};

QString oneLine(QString text) { return text.replace(QStringLiteral("\n\r"), QStringLiteral(" ")).replace(u'\n', u' '); }

} // namespace

// The other copy: the day shown, 1 hour 30 minutes of overtime typed for everybody, the button
// pressed and its question answered Yes.
TEST_F(TwoCopiesOfTheClock, OtherCopy)
{
    if (!SecondProcess::isChild())
        GTEST_SKIP() << "runs only as the second copy of the two-copies tests";
    TGelisGidisF w([this] { return db; }, [this] { return clockDb; });
    w.resize(1280, 760);
    w.show();
    QApplication::setActiveWindow(&w);
    w.findChild<QDateEdit*>(QStringLiteral("puantajgunuDate"))->setDate(kDay);
    for (const auto& [box, typed] : {std::pair{"FazlaSaatEkleEdit", "1"}, std::pair{"FazlaDakikaEkleEdit", "30"}}) {
        auto* edit = w.findChild<QLineEdit*>(QString::fromLatin1(box));
        edit->clear();
        QTest::keyClicks(edit, QString::fromLatin1(typed));
    }
    prompts->queueAnswer(Answer::Yes);
    const BusyWait before = busyWait();
    setBusyWait(BusyWait{0, 60000});
    bool said = false;
    const BusyWaitObserver previous = setBusyWaitObserver([&said](qint64, int) {
        if (!said)
            SecondProcess::say("waiting");
        said = true;
        return true;
    });
    QTest::mouseClick(w.findChild<QPushButton*>(qEnvironmentVariable("VELMORA_CHILD_BUTTON")), Qt::LeftButton);
    setBusyWaitObserver(previous);
    setBusyWait(before);
    for (const auto& r : prompts->records())
        std::printf("VELMORA_CHILD said %s\n", qPrintable(oneLine(r.text)));
    std::fflush(stdout);
    SecondProcess::say("done");
}

namespace {
struct FillCase {
    const char* name;
    const char* field; // what the other copy corrects in Ali's entry meanwhile
    int hours, minutes;
    bool refused;      // the fill changes that field too
};
class TwoCopiesFillingTheDay : public TwoCopiesOfTheClock, public ::testing::WithParamInterface<FillCase> {};
} // namespace

// Both have the day's entries on screen (the standard shift, no overtime). This copy corrects
// a field of Ali's entry while the other's fill waits on the file: a field the fill leaves as
// it was stays corrected and the rest is filled; a field the fill changes too refuses the fill,
// naming Ali and the field, and nothing is written.
TEST_P(TwoCopiesFillingTheDay, TheFillNeverWritesOverAnotherCopysCorrection)
{
    const FillCase& c = GetParam();
    timekeeping::DayRegister reg(db, clockDb);
    ASSERT_EQ(reg.autoFill(kDay, reg.loadDay(kDay, {}), 0, 0), 2);
    Transaction hold(clockDb);
    SecondProcess b("TwoCopiesOfTheClock.OtherCopy", otherCopy(kFill));
    ASSERT_TRUE(b.waitFor(QStringLiteral("waiting"))) << b.output().toStdString();
    correct(1, c.field, timekeeping::storedTime(c.hours * 60 + c.minutes));
    hold.commit();
    ASSERT_TRUE(b.finishedWell()) << b.output().toStdString();
    const QString said = told(b);
    EXPECT_EQ(entry(1)->value(QString::fromLatin1(c.field)), timekeeping::storedTime(c.hours * 60 + c.minutes)) << said.toStdString();
    EXPECT_EQ(said.contains(QStringLiteral("P001 Ali Kaya: ")), c.refused) << said.toStdString();
    // Veli's overtime: filled by the other copy unless its fill was refused.
    EXPECT_EQ(entry(2)->isEmpty(QStringLiteral("fazla_mesai_saat")), c.refused) << said.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Fields, TwoCopiesFillingTheDay,
                         ::testing::Values(FillCase{"arrival", "ise_gelis_saati", 9, 20, false},
                                           FillCase{"overtime", "fazla_mesai_saat", 2, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The other copy deletes the day's entries while this copy corrects one of them: the delete is
// refused naming the person, and nothing is deleted.
TEST_F(TwoCopiesOfTheClock, DeletingTheDayNeverTakesAnEntryCorrectedMeanwhile)
{
    timekeeping::DayRegister reg(db, clockDb);
    ASSERT_EQ(reg.autoFill(kDay, reg.loadDay(kDay, {}), 0, 0), 2);
    Transaction hold(clockDb);
    SecondProcess b("TwoCopiesOfTheClock.OtherCopy", otherCopy(kDeleteDay));
    ASSERT_TRUE(b.waitFor(QStringLiteral("waiting"))) << b.output().toStdString();
    correct(1, "ise_gelis_saati", timekeeping::storedTime(9 * 60 + 20));
    hold.commit();
    ASSERT_TRUE(b.finishedWell()) << b.output().toStdString();
    EXPECT_TRUE(told(b).contains(QStringLiteral("P001 Ali Kaya: ") + timekeeping::caption::Arrival)) << told(b).toStdString();
    EXPECT_EQ(entries(), 2);
}

// A person deleted by this copy while the other's fill waits on the company file: the fill is
// refused naming him, and no entry is written for anybody.
TEST_F(TwoCopiesOfTheClock, TheFillRefusesAPersonDeletedMeanwhile)
{
    Transaction deletion(db);
    SecondProcess b("TwoCopiesOfTheClock.OtherCopy", otherCopy(kFill));
    ASSERT_TRUE(b.waitFor(QStringLiteral("waiting"))) << b.output().toStdString();
    RowStore(db, QStringLiteral("pers")).removeWhere(Where(QStringLiteral("perno"), 2));
    deletion.commit();
    ASSERT_TRUE(b.finishedWell()) << b.output().toStdString();
    EXPECT_TRUE(told(b).contains(QStringLiteral("P002 Veli Can: ") + QString::fromUtf8(attendance::kMsgPersonDeleted)))
        << told(b).toStdString();
    EXPECT_EQ(entries(), 0);
}

} // namespace velmora::test
