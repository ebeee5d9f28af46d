#include <QApplication>
#include "common/ini_file.h"
#include "common/prompter.h"
#include "common/rounding.h"
#include "rates/Tgenelbilf.h"
#include "rates/month_params.h"
#include "rates_fixture.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

using namespace velmora;
using namespace velmora::rates;

namespace {

class RatesWindow : public velmora::rates::test::RatesFile {
protected:
    void SetUp() override
    {
        RatesFile::SetUp();
        QFile::remove(payrollOptionsPath());
        fillNewRatesTable(db);
    }

    template <class T> T* child(Tgenelbilf& w, const char* name)
    {
        T* c = w.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }

    // Typing into an edit and leaving it.
    void type(Tgenelbilf& w, const char* name, const QString& text)
    {
        QLineEdit* e = child<QLineEdit>(w, name);
        e->setText(text);
        emit e->textEdited(text);
        emit e->editingFinished();
    }

    ScopedScriptedPrompter prompts;
};

TEST_F(RatesWindow, ShowsTheRowsAndTheFirstStartOptions)
{
    Tgenelbilf w(db);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Velmora - Vergi ve SGK Oranları"));
    EXPECT_EQ(child<QLabel>(w, "Label102")->text(), kTitleShared);
    EXPECT_EQ(child<QTableWidget>(w, "DBGrid1")->rowCount(), 5); // before login every period shows
    EXPECT_EQ(child<QLineEdit>(w, "BESOranEdit")->text(), QStringLiteral("3,00"));
    EXPECT_EQ(child<QLineEdit>(w, "SGKMuhtsararDVBeyanEdit")->text(), QStringLiteral("0,00"));
    EXPECT_EQ(child<QLineEdit>(w, "mesaisaatEdit")->text(), QStringLiteral("0"));
    EXPECT_TRUE(child<QCheckBox>(w, "CheckBox5")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(w, "CheckBox7")->isChecked());
    for (const char* off : {"CheckBox1", "CheckBox2", "CheckBox3", "CheckBox4", "CheckBox6", "icraBESharicCheck",
                            "CocukParaAlCheck"})
        EXPECT_FALSE(child<QCheckBox>(w, off)->isChecked()) << off;
    EXPECT_EQ(child<QLineEdit>(w, "JvDBDateEdit3")->text(), QStringLiteral("01.01.2024"));
    EXPECT_EQ(child<QLineEdit>(w, "asgariucret")->text(), QStringLiteral("20.002,50"));
    EXPECT_EQ(child<QLineEdit>(w, "asgariucretUst")->text(), QStringLiteral("20.002,50"));
    EXPECT_TRUE(child<QCheckBox>(w, "sendika_yap")->isChecked());
    EXPECT_FALSE(child<QCheckBox>(w, "asgarigecimind")->isChecked());

    w.resize(1280, 760);
    const QString png = dir.filePath(QStringLiteral("genelbilf.png"));
    EXPECT_TRUE(w.grab().save(png));
    if (!qEnvironmentVariableIsEmpty("VELMORA_GRAB_DIR"))
        for (int tab = 0; tab < 4; ++tab) {
            w.findChild<QTabWidget*>(QStringLiteral("PageControl1"))->setCurrentIndex(tab);
            w.grab().save(qEnvironmentVariable("VELMORA_GRAB_DIR") + QStringLiteral("/genelbilf%1.png").arg(tab));
        }
}

TEST_F(RatesWindow, BracketEndSetsTheNextStartAndSaveStoresIt)
{
    Tgenelbilf w(db);
    type(w, "2oran", QStringLiteral("27"));
    type(w, "1oranbit", QStringLiteral("111000"));
    EXPECT_EQ(child<QLineEdit>(w, "2oranbas")->text(), QStringLiteral("111.000,01"));
    type(w, "sskhastaisci", QStringLiteral("6"));
    EXPECT_EQ(child<QLineEdit>(w, "sskisci")->text(), QStringLiteral("15"));
    child<QPushButton>(w, "JvXPButton1")->click();
    EXPECT_FALSE(w.editor().isEditing());
    const RatesRow stored = RatesStore(db).row(w.editor().rows().front().key);
    EXPECT_EQ(toKurus(stored.value(QStringLiteral("2oranbas")).toDouble()), toKurus(111000.01));
    EXPECT_EQ(stored.value(QStringLiteral("sskisci")).toDouble(), 15.0);
}

TEST_F(RatesWindow, AnOverlappingNewPeriodIsRefused)
{
    Tgenelbilf w(db);
    child<QPushButton>(w, "JvXPButton4")->click();
    type(w, "JvDBDateEdit3", QStringLiteral("01.03.2025"));
    ASSERT_EQ(prompts->records().size(), 3u); // both 2025 halves and 2026's first are touched by a year from March
    EXPECT_TRUE(prompts->records().front().text.startsWith(QStringLiteral("01.01.2025 ve 30.06.2025")));
    EXPECT_FALSE(w.editor().isEditing());
    EXPECT_EQ(RatesStore(db).periods().size(), 5);

    prompts->clear();
    child<QPushButton>(w, "JvXPButton4")->click();
    type(w, "JvDBDateEdit3", QStringLiteral("01.07.2026"));
    EXPECT_EQ(child<QLineEdit>(w, "JvDBDateEdit2")->text(), QStringLiteral("01.07.2027"));
    type(w, "JvDBDateEdit2", QStringLiteral("31.12.2026"));
    child<QPushButton>(w, "JvXPButton1")->click();
    EXPECT_TRUE(prompts->records().empty());
    EXPECT_EQ(RatesStore(db).periods().size(), 6);
}

TEST_F(RatesWindow, ProposedEndShowsWhenTheFocusMovedIntoItsBox)
{
    Tgenelbilf w(db);
    w.show();
    QApplication::setActiveWindow(&w);
    child<QPushButton>(w, "JvXPButton4")->click();
    QLineEdit* end = child<QLineEdit>(w, "JvDBDateEdit2");
    end->setFocus(); // Tab from the start box: the end box has the focus when the start is left
    ASSERT_TRUE(end->hasFocus());
    type(w, "JvDBDateEdit3", QStringLiteral("01.01.2030"));
    EXPECT_EQ(end->text(), QStringLiteral("01.01.2031"));
}

TEST_F(RatesWindow, OptionsAreSavedInKurusAndReadLive)
{
    {
        Tgenelbilf w(db);
        type(w, "SGKMuhtsararDVBeyanEdit", QStringLiteral("69,70"));
        EXPECT_EQ(child<QLineEdit>(w, "SGKMuhtsararDVBeyanEdit")->text(), QStringLiteral("69,70"));
        type(w, "BESOranEdit", QStringLiteral("60"));
        EXPECT_EQ(child<QLineEdit>(w, "BESOranEdit")->text(), QStringLiteral("3,00"));
        child<QCheckBox>(w, "CocukParaAlCheck")->setChecked(true);
        // Readers see the controls as they stand, before any save.
        EXPECT_TRUE(livePayrollOptions().cocukParaAl);
        child<QPushButton>(w, "JvXPButton1")->click();
    }
    EXPECT_EQ(IniFile(payrollOptionsPath()).readString(QStringLiteral("FBeyanSGKMuhDV"), QStringLiteral("BeyanSGKMuhDV")),
              QStringLiteral("6970"));
    Tgenelbilf again(db);
    EXPECT_EQ(child<QLineEdit>(again, "SGKMuhtsararDVBeyanEdit")->text(), QStringLiteral("69,70"));
    EXPECT_TRUE(child<QCheckBox>(again, "CocukParaAlCheck")->isChecked());
}

TEST_F(RatesWindow, DeleteAsksFirst)
{
    Tgenelbilf w(db);
    prompts->queueAnswer(Answer::No);
    child<QPushButton>(w, "JvXPButton6")->click();
    EXPECT_EQ(RatesStore(db).periods().size(), 5);
    prompts->queueAnswer(Answer::Yes);
    child<QPushButton>(w, "JvXPButton6")->click();
    EXPECT_EQ(RatesStore(db).periods().size(), 4);
    EXPECT_EQ(child<QTableWidget>(w, "DBGrid1")->rowCount(), 4);
}

} // namespace
