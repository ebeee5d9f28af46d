/*
 * Checks the box in which the extras for severance pay are typed. The free functions are tested
 * first: which keys a box takes, and how its text changes on entering and leaving. The widget is
 * then driven without being shown, by sent focus events and key clicks, and settings() is read to
 * see what the typed text became. The last test gives it a payroll and a leave database and lets
 * its buttons fill the missing days.
 */
#include "common/rounding.h"
#include "documents/severance_settings.h"

#include "ending_fixture.h"
#include "leave/leave_schema.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QTest>

using namespace velmora;
using namespace velmora::documents;

namespace {

QString ss(const char* s) { return QString::fromUtf8(s); }

// A box that is not found is reported by its name and comes back as null, so the caller can stop
// before using it.
QLineEdit* ssBox(SeveranceSettingsBox& g, const char* name)
{
    auto* e = g.findChild<QLineEdit*>(QString::fromLatin1(name));
    EXPECT_NE(e, nullptr) << name;
    return e;
}

// The widget is not shown, so focus is simulated by sending the event straight to the box.
// sendEvent returns after the event is handled, which lets the next line read the changed text.
void ssFocus(QLineEdit* e, QEvent::Type type)
{
    QFocusEvent ev(type, Qt::TabFocusReason);
    QCoreApplication::sendEvent(e, &ev);
}

} // namespace

TEST(SsTyping, KeysByKindOfBox)
{
    EXPECT_TRUE(severanceKeyAccepted(SeveranceBox::Amount, ss("12"), u'5'));
    EXPECT_TRUE(severanceKeyAccepted(SeveranceBox::Amount, ss("12"), u','));
    // Every other key too, kept as typed for the box's rule to refuse by its caption.
    EXPECT_TRUE(severanceKeyAccepted(SeveranceBox::Amount, ss("12,5"), u','));
    EXPECT_TRUE(severanceKeyAccepted(SeveranceBox::Amount, ss("12"), u'.'));
    EXPECT_TRUE(severanceKeyAccepted(SeveranceBox::Amount, ss("12"), u'a'));
    // The kind of box makes no difference to these keys: a comma in a count, a minus sign in the
    // days and the backspace character are all taken.
    EXPECT_TRUE(severanceKeyAccepted(SeveranceBox::Count, ss("1"), u','));
    EXPECT_TRUE(severanceKeyAccepted(SeveranceBox::Days, ss("1"), u','));
    EXPECT_TRUE(severanceKeyAccepted(SeveranceBox::Days, ss("1"), u'-'));
    EXPECT_TRUE(severanceKeyAccepted(SeveranceBox::Days, ss("1"), u'\b'));
}

// Entering removes the thousands dots and empties a zero, so typing starts in a clean box. Leaving
// puts the dots back and fills up to two decimals, turning "1234,5" into "1.234,50".
TEST(SsTyping, EnteringAndLeavingFormats)
{
    EXPECT_EQ(severanceEnterText(SeveranceBox::Amount, ss("1.234,50")), ss("1234,50"));
    EXPECT_EQ(severanceEnterText(SeveranceBox::Amount, ss("0,00")), QString());
    EXPECT_EQ(severanceLeaveText(SeveranceBox::Amount, ss("1234,5")), ss("1.234,50"));
    EXPECT_EQ(severanceEnterText(SeveranceBox::Days, ss("0")), QString());
    EXPECT_EQ(severanceEnterText(SeveranceBox::Count, ss("3")), ss("3"));
}

TEST(SsGroup, BoxesTypeAndFormatOffscreen)
{
    SeveranceSettingsBox g;
    EXPECT_EQ(g.title(), ss("Kıdem Tazminatı Ayarları"));
    auto* bonus = ssBox(g, "IkramiyeTutarEdit");
    auto* days = ssBox(g, "YemekGunEdit");
    ASSERT_TRUE(bonus && days);
    EXPECT_EQ(bonus->text(), ss("0,00"));
    ssFocus(bonus, QEvent::FocusIn);
    EXPECT_EQ(bonus->text(), QString());
    // Every key kept as typed (the box's rule refuses what is no figure, by its caption).
    QTest::keyClicks(bonus, ss("12a"));
    EXPECT_EQ(bonus->text(), ss("12a"));
    bonus->clear();
    QTest::keyClicks(bonus, ss("12500,50"));
    EXPECT_EQ(bonus->text(), ss("12500,50"));
    ssFocus(bonus, QEvent::FocusOut);
    EXPECT_EQ(bonus->text(), ss("12.500,50"));
    // Entering again must give back the plain form, so that a second edit does not start among
    // thousands dots.
    ssFocus(bonus, QEvent::FocusIn);
    EXPECT_EQ(bonus->text(), ss("12500,50"));

    ssFocus(days, QEvent::FocusIn);
    EXPECT_EQ(days->text(), QString());
    QTest::keyClicks(days, ss("22"));
    EXPECT_EQ(days->text(), ss("22"));
    QTest::keyClick(days, Qt::Key_Backspace);
    EXPECT_EQ(days->text(), ss("2"));
    ssFocus(days, QEvent::FocusOut);

    // The bonus box still has the focus and holds "12500,50", while the days box has been left
    // with "2". Both have to be read correctly, and the boxes not touched keep their starting
    // values.
    const SeveranceSettings s = g.settings();
    EXPECT_EQ(toKurus(s.bonusAmount), toKurus(12500.50));
    EXPECT_EQ(s.mealDays, 2);
    EXPECT_EQ(s.otherName, ss("Diğer İlave"));
    EXPECT_EQ(s.missingDaysText, ss("0"));
}

// The payroll button adds up the unpaid leave of both months, 3 + 4 = 7, although they lie in
// different years. The leave button then replaces this with the 5 days of the register instead of
// adding to it.
TEST(SsGroup, FindersFillTheMissingDays)
{
    test::EndingFile f;
    f.addPayroll(ss("P1"), ss("202401"), {{ss("ucretsizizin"), 3}});
    f.addPayroll(ss("P1"), ss("202302"), {{ss("ucretsizizin"), 4}});
    leave::registerLeaveTables();
    ScopedDatabase leaveFile(f.dir.filePath(ss("PTakipF1.db")), DbKind::Leave, OpenMode::CreateIfMissing);
    RowStore(leaveFile.db(), leave::kRegisterTable).insert(Row{{ss("pkod"), ss("P1")}, {ss("izin_gun"), 5}});
    SeveranceSettingsBox g;
    // The databases and the person have to be set before the buttons are clicked, as the search
    // needs both.
    g.setDatabases(f.db, leaveFile.db());
    g.setPerson(ss("P1"));
    g.findChild<QPushButton*>(ss("PuantajdanEksikGunButton"))->click();
    EXPECT_EQ(ssBox(g, "EksikGunleriEdit")->text(), ss("7"));
    EXPECT_EQ(g.settings().missingDays, 7);
    g.findChild<QPushButton*>(ss("GunlukIzindenEksikGunButton"))->click();
    EXPECT_EQ(ssBox(g, "EksikGunleriEdit")->text(), ss("5"));
    // P9 has no payroll rows. The search must write 0, or the 5 days of P1 would stay in the box.
    g.setPerson(ss("P9"));
    g.missingDaysFromPayroll();
    EXPECT_EQ(ssBox(g, "EksikGunleriEdit")->text(), ss("0"));
    // Nothing has laid the box out on a screen, so it is given its preferred size before the
    // picture is taken.
    g.resize(g.sizeHint());
    const QString keep = qEnvironmentVariable("VELMORA_KEEP_PDF");
    if (!keep.isEmpty())
        g.grab().save(keep + ss("/settings.png"));
}
