// Checks a writer makes before its write, read inside the write: another copy of the program
// writing the same file lands between this copy's press and its write (a real second process
// holding its write and committing the moment this copy waits for the file), and the check
// still sees it.
#include "common/connections.h"
#include "common/database.h"
#include "common/prompter.h"
#include "common/row_store.h"
#include "common/session.h"
#include "leave/annual_leave_schema.h"
#include "leave/annual_leave_store.h"
#include "leave/annual_entitlements.h"
#include "leave/annual_transfer.h"
#include "leave/TtatiltakvimiF.h"
#include "leave/holiday_calendar.h"
#include "personnel/pers_schema.h"
#include "personnel/personnel_copy.h"
#include "shell/company_registry.h"
#include "shell/hooks.h"
#include "shell/windows.h"
#include "timekeeping/shift_rules.h"

#include "assembled_program.h"
#include "grid_clicks.h"
#include "held_write.h"
#include <QAbstractButton>
#include <QAction>
#include <QDateEdit>
#include <QSpinBox>
#include <QLineEdit>
#include <QTableView>
#include <gtest/gtest.h>

namespace velmora::test {
namespace {

VELMORA_HELD_WRITE_CHILD(ChecksInsideWritesChild)

class ChecksInsideWrites : public ProgramWalk {
protected:
    void SetUp() override
    {
        startWalk({QStringLiteral("A"), QStringLiteral("B")});
        // Both registered, as the company list holds them.
        for (const char* code : {"A", "B"}) {
            shell::CompanyRow row = shell::CompanyRow::fresh(QString::fromLatin1(code));
            row.set(QStringLiteral("firmaadi"), QStringLiteral("Firma %1").arg(QString::fromLatin1(code)));
            shell::CompanyTable(connections().db(Conn::Genel)).insert(row);
        }
    }

    static void addPerson(const QString& pkod, int perno, const QString& adi)
    {
        RowStore(connections().db(Conn::Company), pers::table)
            .insert(Row{{QStringLiteral("pkod"), pkod},
                        {QStringLiteral("perno"), perno},
                        {QStringLiteral("adi"), adi},
                        {QStringLiteral("soyadi"), QStringLiteral("Kaya")},
                        {QStringLiteral("giris_tarihi"), QDate(2019, 2, 1)},
                        {QStringLiteral("isyeri"), QStringLiteral("Merkez")}});
    }
    // The annual leave window on the person, as the task bar opens it and a clerk clicks him.
    QWidget* annualLeaveOn(const QString& name)
    {
        shell::Hooks::run(shell::hook::AnnualLeave);
        QWidget* w = shell::WindowRegistry::find(QStringLiteral("yillikizinF"));
        if (!w)
            return nullptr;
        auto* people = w->findChild<QTableView*>(QStringLiteral("ozlukizle"));
        if (!people)
            return nullptr;
        const int column = firstShownColumn(people);
        for (int r = 0; r < people->model()->rowCount(); ++r)
            if (people->model()->index(r, column).data().toString().trimmed() == name) {
                clickCell(people, r, column);
                return w;
            }
        return nullptr;
    }
    // An item of the person list's menu.
    static void listMenu(QWidget* w, const QString& caption)
    {
        for (QAction* a : w->findChild<QTableView*>(QStringLiteral("ozlukizle"))->actions())
            if (a->text() == caption)
                a->trigger();
    }
    void answerYes()
    {
        prompts->clear();
        for (int k = 0; k < 8; ++k)
            prompts->queueAnswer(Answer::Yes);
    }
};

// Two copies move one person's annual leave into company B at once: the second finds the first's
// entitlements there, and refuses, whether they landed before its press or while it waited.
TEST_F(ChecksInsideWrites, AnnualLeaveMovedToAnotherCompanyByTwoCopiesIsWrittenOnce)
{
    // In B, the person who receives the history is marked.
    logInto(QStringLiteral("B"));
    addPerson(QStringLiteral("T001"), 1, QStringLiteral("Selin"));
    QWidget* target = annualLeaveOn(QStringLiteral("Selin Kaya"));
    ASSERT_TRUE(target);
    answerYes();
    listMenu(target, QStringLiteral("Başka Firmadan Transfer Et"));
    ASSERT_EQ(prompts->lastText(), QString::fromUtf8(leave::kMsgTransferPicked));

    // In A, the person with four years of leave, 14 days each.
    logInto(QStringLiteral("A"));
    addPerson(QStringLiteral("P001"), 1, QStringLiteral("Selin"));
    leave::AnnualLeaveStore source(connections().db(Conn::Leave));
    for (int year = 2020; year <= 2023; ++year) {
        leave::AnnualRow e;
        e.perno = 1;
        e.pkod = QStringLiteral("P001");
        e.adi = QStringLiteral("Selin");
        e.soyadi = QStringLiteral("Kaya");
        e.izin_yili = year;
        e.izin_suresi = 14;
        source.insertEntitlement(e);
    }
    QWidget* annual = annualLeaveOn(QStringLiteral("Selin Kaya"));
    ASSERT_TRUE(annual);
    listMenu(annual, QStringLiteral("İzin Kullanım Ekle"));
    QWidget* usage = shell::WindowRegistry::find(QStringLiteral("yillikizinkullanimF"));
    ASSERT_TRUE(usage && usage->isVisible());

    // The other copy's transfer of the same person, held at its write in B's leave file.
    const QString targetFile = leaveDbPath(QStringLiteral("B"));
    QStringList others;
    for (int year = 2020; year <= 2023; ++year)
        others << QStringLiteral("INSERT INTO yillik_izin_takip (perno, pkod, adi, soyadi, izin_yili, izin_suresi) "
                                 "VALUES (1, 'T001', 'Selin', 'Kaya', %1, 14)")
                      .arg(year);
    {
        HeldWrite other("ChecksInsideWritesChild.HeldWriteChild", targetFile, others);
        ASSERT_TRUE(other.holding()) << other.output().toStdString();
        answerYes();
        QTest::mouseClick(usage->findChild<QAbstractButton*>(QStringLiteral("DigerFirmaAktarBut")), Qt::LeftButton);
        EXPECT_GT(other.waits(), 0) << "the transfer never waited for the other copy's write";
        EXPECT_TRUE(other.finishedWell()) << other.output().toStdString();
    }
    EXPECT_EQ(prompts->lastText(), QString::fromUtf8(leave::kMsgTransferTargetHasLeave)) << prompts->texts().join(u" | ").toStdString();
    ScopedDatabase b(targetFile, DbKind::Leave);
    const RowStore entitlements(b.db(), leave::entitlementTableDef());
    const auto rows = entitlements.list(Where(QStringLiteral("pkod"), QStringLiteral("T001")));
    int days = 0;
    for (const Row& r : rows)
        days += int(r.integer(QStringLiteral("izin_suresi")));
    EXPECT_EQ(rows.size(), 4u);
    EXPECT_EQ(days, 56);
}

// The card of a person another copy deleted, saved after a field was typed: refused naming the
// person by code and name, whether the other copy's delete came before the press or while the
// save waited for the file; nothing is written, no card comes back.
TEST_F(ChecksInsideWrites, ACardOfAPersonDeletedMeanwhileIsRefusedNamingHim)
{
    logInto(QStringLiteral("A"));
    for (const bool meanwhile : {false, true}) {
        SCOPED_TRACE(meanwhile ? "while the save waits" : "before the press");
        RowStore(connections().db(Conn::Company), pers::table).removeWhere(Where(QStringLiteral("pkod"), QStringLiteral("P001")));
        addPerson(QStringLiteral("P001"), 1, QStringLiteral("Selin"));
        // The personnel list opened from the task bar reads the cards again.
        shell::Hooks::run(shell::hook::PersonnelReport);
        if (QWidget* report = shell::WindowRegistry::existing(QStringLiteral("ozlukraporF")))
            report->hide();
        shell::Hooks::run(shell::hook::PersonnelCard);
        QWidget* card = shell::WindowRegistry::find(QStringLiteral("ozluk"));
        ASSERT_TRUE(card);
        auto* list = card->findChild<QTableView*>(QStringLiteral("ozlukizle"));
        ASSERT_TRUE(list);
        const int column = firstShownColumn(list);
        const int row = rowOf(list, QStringLiteral("P001"));
        ASSERT_GE(row, 0);
        clickCell(list, row, column);
        auto* phone = card->findChild<QLineEdit*>(QStringLiteral("cep_tel"));
        ASSERT_TRUE(phone);
        QTest::mouseClick(phone, Qt::LeftButton);
        QTest::keyClicks(phone, QStringLiteral("5321234567"));
        {
            HeldWrite other("ChecksInsideWritesChild.HeldWriteChild", databasePath(connections().db(Conn::Company)),
                            {QStringLiteral("DELETE FROM pers WHERE pkod = 'P001'")}, !meanwhile);
            ASSERT_TRUE(meanwhile ? other.holding() : other.committed()) << other.output().toStdString();
            answerYes();
            QTest::mouseClick(card->findChild<QAbstractButton*>(QStringLiteral("JvXPButton27")), Qt::LeftButton);
            if (meanwhile) {
                EXPECT_GT(other.waits(), 0) << "the save never waited for the other copy's delete";
            }
            EXPECT_TRUE(other.finishedWell()) << other.output().toStdString();
        }
        const QString told = prompts->texts().join(u" | ");
        EXPECT_TRUE(told.contains(QStringLiteral("P001 Selin Kaya"))) << told.toStdString();
        EXPECT_EQ(RowStore(connections().db(Conn::Company), pers::table).count(Where(QStringLiteral("pkod"), QStringLiteral("P001"))), 0);
        card->hide();
    }
}

// The leave file's own check: an entitlement is deleted only while no usage hangs on it. Another
// copy saves a usage of the person's last entitlement while "İzni Sil" waits for the file: the
// entitlement stays and the clerk is told why, as when the usage was there before.
TEST_F(ChecksInsideWrites, AnEntitlementIsNotDeletedUnderAUsageAnotherCopySavedMeanwhile)
{
    logInto(QStringLiteral("A"));
    addPerson(QStringLiteral("P001"), 1, QStringLiteral("Selin"));
    leave::AnnualRow e;
    e.perno = 1;
    e.pkod = QStringLiteral("P001");
    e.adi = QStringLiteral("Selin");
    e.soyadi = QStringLiteral("Kaya");
    e.izin_yili = 2023;
    e.izin_suresi = 14;
    const qint64 izid = leave::AnnualLeaveStore(connections().db(Conn::Leave)).insertEntitlement(e);
    QWidget* annual = annualLeaveOn(QStringLiteral("Selin Kaya"));
    ASSERT_TRUE(annual);
    {
        HeldWrite other("ChecksInsideWritesChild.HeldWriteChild", databasePath(connections().db(Conn::Leave)),
                        {QStringLiteral("INSERT INTO yillik_izin_kullanim (perno, pkod, adi, soyadi, izin_yili, yitakipid, izin_isgunu) "
                                        "VALUES (1, 'P001', 'Selin', 'Kaya', 2023, %1, 3)")
                             .arg(izid)});
        ASSERT_TRUE(other.holding()) << other.output().toStdString();
        answerYes();
        QTest::mouseClick(annual->findChild<QAbstractButton*>(QStringLiteral("KaydiSilBut")), Qt::LeftButton);
        EXPECT_GT(other.waits(), 0) << "the delete never waited for the other copy's usage";
        EXPECT_TRUE(other.finishedWell()) << other.output().toStdString();
    }
    EXPECT_EQ(prompts->lastText(), QString::fromUtf8(leave::kMsgEntitlementUsed)) << prompts->texts().join(u" | ").toStdString();
    EXPECT_TRUE(leave::AnnualLeaveStore(connections().db(Conn::Leave)).entitlement(izid).has_value())
        << "the usage was left without its entitlement";
}

// The holiday calendar's own checks: a year, or a date, another copy added while this copy's
// "Yıl Ekle" / "Ekle" waited for the file is taken, not added a second time.
TEST_F(ChecksInsideWrites, AHolidayYearOrDateAnotherCopyAddedMeanwhileIsNotAddedTwice)
{
    logInto(QStringLiteral("A"));
    shell::Hooks::run(shell::hook::HolidayCalendar);
    QWidget* calendar = shell::WindowRegistry::existing(QStringLiteral("tatiltakvimiF"));
    ASSERT_TRUE(calendar);
    const QString genel = databasePath(connections().db(Conn::Genel));
    const auto days = [](const QString& from, const QString& to) {
        return scalar(connections().db(Conn::Genel), QStringLiteral("SELECT count(*) FROM tatil_takvimi WHERE tarih BETWEEN ? AND ?"), {from, to})
            .toInt();
    };
    const struct {
        const char* name;
        const char* button;
        QString told;
    } cases[] = {{"Yıl Ekle", "yilEkleBut", QString::fromUtf8(leave::kMsgYearTaken).arg(2031)},
                 {"Ekle", "ekleBut", QString::fromUtf8(leave::kMsgDateTaken)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        scalar(connections().db(Conn::Genel), QStringLiteral("DELETE FROM tatil_takvimi WHERE tarih BETWEEN '2031-01-01' AND '2031-12-31'"));
        auto* year = calendar->findChild<QSpinBox*>(QStringLiteral("yilEdit"));
        ASSERT_TRUE(year);
        QTest::keyClick(year, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(year, QStringLiteral("2031"));
        ASSERT_EQ(year->value(), 2031);
        // "Yıl Ekle" adds the year typed; "Ekle" the date its editor shows.
        QDate day(2031, 1, 1);
        if (QString::fromLatin1(c.button) == u"ekleBut") {
            auto* date = calendar->findChild<QDateEdit*>(QStringLiteral("tarihDate"));
            ASSERT_TRUE(date);
            day = date->date();
            scalar(connections().db(Conn::Genel), QStringLiteral("DELETE FROM tatil_takvimi WHERE tarih = ?"), {day.toString(Qt::ISODate)});
        }
        {
            HeldWrite other("ChecksInsideWritesChild.HeldWriteChild", genel,
                            {QStringLiteral("INSERT INTO tatil_takvimi (tarih, tatil_turu, yarim_gun, aciklama) "
                                            "VALUES ('%1', 'Resmi Tatil', 0, 'Başka kopya')")
                                 .arg(day.toString(Qt::ISODate))});
            ASSERT_TRUE(other.holding()) << other.output().toStdString();
            answerYes();
            QTest::mouseClick(calendar->findChild<QAbstractButton*>(QString::fromLatin1(c.button)), Qt::LeftButton);
            EXPECT_GT(other.waits(), 0) << "the press never waited for the other copy's write";
            EXPECT_TRUE(other.finishedWell()) << other.output().toStdString();
        }
        EXPECT_TRUE(prompts->texts().contains(c.told)) << prompts->texts().join(u" | ").toStdString();
        EXPECT_EQ(days(day.toString(Qt::ISODate), day.toString(Qt::ISODate)), 1) << "the same day twice";
        if (day.year() == 2031) {
            EXPECT_EQ(days(QStringLiteral("2031-01-01"), QStringLiteral("2031-12-31")), 1) << "the year was added over the other copy's";
        }
    }
}

// The time-clock file's own check: a shift's name is taken once. Another copy saves a shift of
// the same name while this copy's "Sakla" waits for the file: refused, one shift of the name.
TEST_F(ChecksInsideWrites, AShiftNameAnotherCopySavedMeanwhileIsNotSavedTwice)
{
    logInto(QStringLiteral("A"));
    shell::Hooks::run(shell::hook::WorkingHours);
    QWidget* shifts = shell::WindowRegistry::existing(QStringLiteral("vardiyaF"));
    ASSERT_TRUE(shifts);
    for (const auto& [box, text] : {std::pair{"vardiyaadiEdit", "Sabah"}, std::pair{"GelisSaatiEdit", "0800"}, std::pair{"CikisSaatiEdit", "1700"}}) {
        auto* e = shifts->findChild<QLineEdit*>(QString::fromLatin1(box));
        ASSERT_TRUE(e) << box;
        QTest::mouseClick(e, Qt::LeftButton);
        QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(e, QString::fromLatin1(text));
    }
    const QSqlDatabase clock = connections().db(Conn::TimeClock);
    {
        HeldWrite other("ChecksInsideWritesChild.HeldWriteChild", databasePath(clock),
                        {QStringLiteral("INSERT INTO vardiya (vardiya_adi) VALUES ('Sabah')")});
        ASSERT_TRUE(other.holding()) << other.output().toStdString();
        answerYes();
        QTest::mouseClick(shifts->findChild<QAbstractButton*>(QStringLiteral("sakla")), Qt::LeftButton);
        EXPECT_GT(other.waits(), 0) << "the save never waited for the other copy's shift";
        EXPECT_TRUE(other.finishedWell()) << other.output().toStdString();
    }
    EXPECT_TRUE(prompts->texts().contains(timekeeping::kMsgShiftNameTaken)) << prompts->texts().join(u" | ").toStdString();
    EXPECT_EQ(scalar(clock, QStringLiteral("SELECT count(*) FROM vardiya WHERE vardiya_adi = 'Sabah'")).toInt(), 1);
}

// The personnel copied into another company: a code the other company holds stays out. Another
// copy puts the same person there while this copy's copy waits for the file: he is not doubled,
// and the clerk is told he was there.
TEST_F(ChecksInsideWrites, APersonAnotherCopyPutIntoTheOtherCompanyMeanwhileIsNotCopiedTwice)
{
    logInto(QStringLiteral("A"));
    addPerson(QStringLiteral("P001"), 1, QStringLiteral("Selin"));
    {
        HeldWrite other("ChecksInsideWritesChild.HeldWriteChild", companyDbPath(QStringLiteral("B")),
                        {QStringLiteral("INSERT INTO pers (pkod, perno, adi, soyadi) VALUES ('P001', 1, 'Selin', 'Kaya')")});
        ASSERT_TRUE(other.holding()) << other.output().toStdString();
        answerYes();
        // As the company list does when B is picked for "Personelleri Başka Firmaya Kopyala".
        shell::Hooks::run(shell::hook::CopyPersonnelToCompany, QStringLiteral("B"));
        EXPECT_GT(other.waits(), 0) << "the copy never waited for the other copy's write";
        EXPECT_TRUE(other.finishedWell()) << other.output().toStdString();
    }
    EXPECT_TRUE(prompts->texts().contains(u"\"P001\""_qs + QString::fromUtf8(copymsg::CodeExists))) << prompts->texts().join(u" | ").toStdString();
    ScopedDatabase b(companyDbPath(QStringLiteral("B")));
    EXPECT_EQ(scalar(b.db(), QStringLiteral("SELECT count(*) FROM pers WHERE pkod = 'P001'")).toInt(), 1);
}

} // namespace
} // namespace velmora::test
