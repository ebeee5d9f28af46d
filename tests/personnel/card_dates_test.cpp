// Dates typed on the personnel card reach the file as the card shows them, and the list marks
// the person the card shows.
#include "card_fixture.h"

#include "common/date_text.h"
#include "common/prompter.h"
#include "personnel/personnel_list.h"

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace velmora::test {
namespace {

// Each form a clerk types the exit date in is stored as that date; the card then shows it.
TEST_F(Card, ExitDateTypedInAnyFormIsStored)
{
    const int pid = stored(person(u"Ali"_qs, u"Veli"_qs, 1));
    for (const char* typed : {"1.2.2025", "01022025", "01.02.2025", "1/2/2025"}) {
        exec(db, u"UPDATE pers SET cikis_tarihi = NULL, istencikisnedeni = NULL"_qs);
        card->prepare();
        ASSERT_TRUE(card->showPerson(pid));
        type("cikis_tarihi", QString::fromLatin1(typed));
        emit child<QLineEdit>("cikis_tarihi")->editingFinished();
        choose("JvDBComboBox11", u"03"_qs);
        prompts->clear();
        QTest::mouseClick(child<QPushButton>("JvXPButton27"), Qt::LeftButton);
        EXPECT_FALSE(card->isEditing()) << typed << ": " << prompts->lastText().toStdString();
        EXPECT_EQ(count(u"SELECT count(*) FROM pers WHERE pid = ? AND cikis_tarihi = '2025-02-01'"_qs, {pid}), 1) << typed;
        EXPECT_EQ(child<QLineEdit>("cikis_tarihi")->text(), u"01.02.2025"_qs) << typed;
    }
}

// A date that cannot be read stops the save with the message; the box keeps what was typed and
// the file keeps the person employed.
TEST_F(Card, UnreadableExitDateIsRefusedAndKept)
{
    const int pid = stored(person(u"Ali"_qs, u"Veli"_qs, 1));
    card->prepare();
    ASSERT_TRUE(card->showPerson(pid));
    for (const char* typed : {"31.02.2025", "1.2.25", "şubat"}) {
        type("cikis_tarihi", QString::fromUtf8(typed));
        prompts->clear();
        QTest::mouseClick(child<QPushButton>("JvXPButton27"), Qt::LeftButton);
        EXPECT_EQ(prompts->lastText(), dateTextMessage(u"Çıkış Tarihi"_qs, QString::fromUtf8(typed))) << typed;
        EXPECT_TRUE(card->isEditing()) << typed;
        EXPECT_EQ(child<QLineEdit>("cikis_tarihi")->text(), QString::fromUtf8(typed));
        EXPECT_EQ(count(u"SELECT count(*) FROM pers WHERE pid = ? AND cikis_tarihi IS NULL"_qs, {pid}), 1) << typed;
    }
}

// A leaver saved with an exit date before the working month drops out of the list: the list
// then marks nobody rather than another person beside the leaver's card.
TEST_F(Card, ListMarksThePersonOnTheCardOrNobody)
{
    session().setPeriod(WorkingPeriod(2025, 2));
    stored(person(u"Ali"_qs, u"Veli"_qs, 1));
    const int leaver = stored(person(u"Banu"_qs, u"Kaya"_qs, 2));
    stored(person(u"Cem"_qs, u"Er"_qs, 3));
    card->prepare();
    ASSERT_TRUE(card->showPerson(leaver));
    ASSERT_EQ(list().currentRecord().value(u"pid"_qs).toInt(), leaver);
    type("cikis_tarihi", u"15.01.2025"_qs);
    choose("JvDBComboBox11", u"03"_qs);
    QTest::mouseClick(child<QPushButton>("JvXPButton27"), Qt::LeftButton);
    ASSERT_FALSE(card->isEditing()) << prompts->lastText().toStdString();
    EXPECT_EQ(list().rowCount(), 2);
    EXPECT_EQ(child<QLineEdit>("adi")->text(), u"Banu"_qs);
    EXPECT_EQ(list().currentRow(), -1) << "marked: " << list().currentRecord().value(u"adi"_qs).toString().toStdString();
    // A person the list holds is marked in it.
    QTest::mouseClick(child<QPushButton>("ilkBtn"), Qt::LeftButton);
    EXPECT_EQ(list().currentRecord().value(u"adi"_qs).toString(), child<QLineEdit>("adi")->text());
}

} // namespace
} // namespace velmora::test
