// "Çıkış tarihi ve nedeni sil" on the personnel card clears what the boxes show, whatever was
// typed into them: after an exit date the save refused, the next "Sakla" goes through.
#include "card_fixture.h"

#include "common/date_text.h"
#include "common/prompter.h"

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace velmora::test {
namespace {

TEST_F(Card, ClearingTheExitAfterARefusedDateClearsTheBoxAndTheSaveGoesThrough)
{
    // An impossible day, a thirteenth month and a two-digit year are all refused. The first person
    // has no exit in the file, so only the box needs clearing; for the other two the stored date
    // must go as well.
    const struct {
        const char* storedExit; // empty: still employed
        const char* typed;
    } cases[] = {{"", "31.02.2025"}, {"2025-01-15", "15.13.2025"}, {"2025-01-15", "1.2.25"}};
    for (const auto& c : cases) {
        PersonRow p = person(u"Ali"_qs, u"Veli"_qs, 1);
        p.set(u"aldigi_ucret_brut"_qs, 30000.0);
        p.set(u"giris_tarihi"_qs, QDate(2023, 5, 2));
        if (*c.storedExit) {
            p.set(u"cikis_tarihi"_qs, QDate::fromString(QString::fromLatin1(c.storedExit), Qt::ISODate));
            p.set(u"istencikisnedeni"_qs, u"03"_qs);
        }
        // The cases share one database, so each starts from an empty table.
        exec(db, u"DELETE FROM pers"_qs);
        const int pid = stored(p);
        stored(person(u"Banu"_qs, u"Kaya"_qs, 2));
        card->prepare();
        ASSERT_TRUE(card->showPerson(pid));
        // Without an active window the box would not get the focus that the check below requires.
        QApplication::setActiveWindow(card.get());
        auto* exit = child<QLineEdit>("cikis_tarihi");
        QTest::mouseClick(exit, Qt::LeftButton);
        // Selects the text already there, so that typing replaces a stored date instead of adding
        // to it.
        QTest::keyClick(exit, Qt::Key_A, Qt::ControlModifier);
        ASSERT_EQ(QApplication::focusWidget(), exit);
        // Real key presses emit textEdited, which setText does not, so the card sees the input as
        // a user's.
        QTest::keyClicks(exit, QString::fromLatin1(c.typed));
        prompts->clear();
        QTest::mouseClick(child<QPushButton>("JvXPButton27"), Qt::LeftButton); // "Sakla"
        // The rest only means something after a refusal, hence ASSERT.
        ASSERT_EQ(prompts->lastText(), dateTextMessage(u"Çıkış Tarihi"_qs, QString::fromLatin1(c.typed))) << c.typed;

        QTest::mouseClick(child<QPushButton>("cikisSilBtn"), Qt::LeftButton);
        EXPECT_EQ(exit->text(), QString()) << c.typed;
        // Drops the refusal message, so that the empty records below speak for the second save
        // alone.
        prompts->clear();
        QTest::mouseClick(child<QPushButton>("JvXPButton27"), Qt::LeftButton);
        EXPECT_TRUE(prompts->records().empty()) << c.typed << ": " << prompts->lastText().toStdString();
        EXPECT_FALSE(card->isEditing()) << c.typed;
        // The date must be NULL, while the reason may be NULL or an empty text.
        EXPECT_EQ(count(u"SELECT count(*) FROM pers WHERE pid = ? AND cikis_tarihi IS NULL AND (istencikisnedeni IS NULL OR istencikisnedeni = '')"_qs, {pid}), 1)
            << c.typed;
        EXPECT_EQ(count(u"SELECT count(*) FROM pers WHERE pid = ? AND aldigi_ucret_brut = 30000"_qs, {pid}), 1) << "the rest of the card kept";
    }
}

} // namespace
} // namespace velmora::test
