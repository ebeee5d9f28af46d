#include "personnel_fixture.h"
#include "test_support.h"

#include "personnel/Tozluk.h"
#include "personnel/personnel_shell.h"
#include "shell/hooks.h"
#include "shell/windows.h"
#include "personnel/incentive_dates.h"
#include "personnel/typing.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QTableView>
#include <QTest>

using namespace velmora;
using velmora::test::PersonnelFixture;

struct TypedCase { const char* name; const char* typed; const char* shown; };
class Capitals : public ::testing::TestWithParam<TypedCase> {};
TEST_P(Capitals, WordStartsBecomeTurkishCapitals)
{
    EXPECT_EQ(capitalizeWords(QString::fromUtf8(GetParam().typed)), QString::fromUtf8(GetParam().shown));
}
INSTANTIATE_TEST_SUITE_P(Typing, Capitals, ::testing::Values(
    TypedCase{"caliskan", "çalışkan", "Çalışkan"}, TypedCase{"ali_veli", "ali veli", "Ali Veli"},
    TypedCase{"dotted_i", "ismail ılgaz", "İsmail Ilgaz"}), test::CaseName{});

TEST(CodeTyping, WordStartsLoseTurkishLetters)
{
    EXPECT_EQ(latinWordStarts(QStringLiteral("Şube Çağ")), QStringLiteral("Sube Cağ"));
}

namespace {
struct Card : PersonnelFixture {
    std::unique_ptr<Tozluk> card;
    void SetUp() override
    {
        PersonnelFixture::SetUp();
        card = std::make_unique<Tozluk>(db);
        card->setParamsLoader([this] { return params; });
        card->resize(1400, 900);
        card->show();
        card->prepare();
    }
    template <class W> W* child(const char* name)
    {
        W* w = card->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    void type(const char* name, const QString& text)
    {
        auto* e = child<QLineEdit>(name);
        e->setFocus();
        e->clear();
        // Key by key, as typed; Turkish letters have no key code of their own.
        for (const QChar ch : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(e, &press);
            QApplication::sendEvent(e, &release);
        }
    }
    void choose(const char* name, const QString& value)
    {
        auto* c = child<QComboBox>(name);
        c->setCurrentIndex(c->findData(value));
        emit c->activated(c->currentIndex());
    }
};
} // namespace

TEST_F(Card, EnterSaveFindAndDeleteAPerson)
{
    EXPECT_EQ(card->objectName(), QStringLiteral("ozluk"));
    QTest::mouseClick(child<QPushButton>("JvXPButton26"), Qt::LeftButton);
    EXPECT_EQ(child<QLineEdit>("pkod")->text(), QStringLiteral("P001"));
    type("adi", QStringLiteral("çalışkan"));
    EXPECT_EQ(child<QLineEdit>("adi")->text(), QStringLiteral("Çalışkan"));
    type("soyadi", QStringLiteral("ali veli"));
    EXPECT_EQ(child<QLineEdit>("soyadi")->text(), QStringLiteral("Ali Veli"));
    type("giris_tarihi", QStringLiteral("02.05.2023"));
    type("tckimlik", QStringLiteral("10000000146"));
    choose("ucret_bruttenmi", QStringLiteral("E"));
    type("aldigi_ucret_brut", QStringLiteral("25.000,00"));
    choose("SSKbelgeturu", QStringLiteral("01"));
    choose("emekli", QStringLiteral("E")); // a retired person moves to document type "02"
    EXPECT_EQ(child<QComboBox>("SSKbelgeturu")->currentData().toString(), QStringLiteral("02"));
    prompts->queueAnswer(Answer::Yes);             // law question of "02": set "00000"
    QTest::mouseClick(child<QPushButton>("JvXPButton27"), Qt::LeftButton);
    EXPECT_FALSE(card->isEditing()) << prompts->lastText().toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM pers WHERE adi = 'Çalışkan' AND SSKbelgeturu = '02' "
                                   "AND SSKkanunno = '00000' AND aldigi_ucret_brut = 25000")), 1);
    EXPECT_EQ(child<QComboBox>("SSKbelgeturu")->currentData().toString(), QStringLiteral("02"));

    // A second person, then find the first by name in the list.
    QTest::mouseClick(child<QPushButton>("JvXPButton26"), Qt::LeftButton);
    EXPECT_EQ(child<QLineEdit>("pkod")->text(), QStringLiteral("P002"));
    type("adi", QStringLiteral("Zeynep"));
    type("soyadi", QStringLiteral("Kaya"));
    type("giris_tarihi", QStringLiteral("01.02.2024"));
    type("aldigi_ucret_brut", QStringLiteral("30.000"));
    QTest::mouseClick(child<QPushButton>("JvXPButton27"), Qt::LeftButton);
    EXPECT_EQ(card->listModel()->rowCount(), 2);

    type("araEdit", QStringLiteral("veli"));
    QTest::mouseClick(child<QPushButton>("araBtn"), Qt::LeftButton);
    auto* list = child<QTableView>("ozlukizle");
    const int found = list->currentIndex().row();
    ASSERT_GE(found, 0);
    EXPECT_EQ(card->listModel()->index(found, 1).data().toString(), QStringLiteral("P001"));
    emit list->doubleClicked(card->listModel()->index(found, 1)); // the offscreen platform delivers no double click
    EXPECT_EQ(child<QLineEdit>("adi")->text(), QStringLiteral("Çalışkan"));

    card->grab().save(QStringLiteral("/tmp/ozluk.png"));

    // Delete after the question.
    prompts->queueAnswer(Answer::Yes);
    QTest::mouseClick(child<QPushButton>("silBtn"), Qt::LeftButton);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM pers")), 1);
    EXPECT_EQ(card->listModel()->rowCount(), 1);
    EXPECT_EQ(child<QLineEdit>("pkod")->text(), QStringLiteral("P002"));
    EXPECT_TRUE(prompts->allAnswersUsed());
}

TEST_F(Card, NavigationDuringAnEditAsksAndNoKeepsTheEdit)
{
    stored(person(QStringLiteral("Ali"), QStringLiteral("Veli"), 1));
    stored(person(QStringLiteral("Ece"), QStringLiteral("Su"), 2));
    card->prepare();
    QTest::mouseClick(child<QPushButton>("ilkBtn"), Qt::LeftButton);
    type("adi", QStringLiteral("Alican"));
    prompts->queueAnswer(Answer::No);
    QTest::mouseClick(child<QPushButton>("sonrakiBtn"), Qt::LeftButton);
    EXPECT_EQ(child<QLineEdit>("adi")->text(), QStringLiteral("Alican"));
    EXPECT_TRUE(card->isEditing());
    prompts->queueAnswer(Answer::Yes);
    QTest::mouseClick(child<QPushButton>("sonrakiBtn"), Qt::LeftButton);
    EXPECT_EQ(child<QLineEdit>("pkod")->text(), QStringLiteral("P002"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM pers WHERE adi = 'Alican'")), 0);
}

TEST_F(Card, SortBoxesExcludeEachOtherWithOneMessage)
{
    auto* surname = child<QCheckBox>("soyadaGoreCheck");
    auto* code = child<QCheckBox>("kodaGoreCheck");
    QTest::mouseClick(surname, Qt::LeftButton, {}, QPoint(6, surname->height() / 2));
    prompts->clear();
    QTest::mouseClick(code, Qt::LeftButton, {}, QPoint(6, code->height() / 2));
    EXPECT_TRUE(code->isChecked());
    EXPECT_FALSE(surname->isChecked());
    EXPECT_EQ(prompts->texts(), QStringList{QStringLiteral("Kayıtlı personel listesi koduna göre sıralanacaktır!")});
}

TEST_F(Card, IncentiveMonthsOnTheCard)
{
    QTest::mouseClick(child<QPushButton>("JvXPButton26"), Qt::LeftButton);
    type("tesvik_basla_yilay", QStringLiteral("202001"));
    emit child<QLineEdit>("tesvik_basla_yilay")->editingFinished();
    type("tesvik_toplam_ay", QStringLiteral("24"));
    emit child<QLineEdit>("tesvik_toplam_ay")->editingFinished();
    EXPECT_EQ(child<QLineEdit>("tesvik_bitis_yilay")->text(), QStringLiteral("202112"));
    type("tesvik_basla_yilay", QStringLiteral("202013"));
    emit child<QLineEdit>("tesvik_basla_yilay")->editingFinished();
    EXPECT_EQ(prompts->lastText(), QString::fromUtf8(kMsgTesvikAy));
    EXPECT_TRUE(child<QLineEdit>("tesvik_basla_yilay")->text().isEmpty());
    EXPECT_TRUE(child<QLineEdit>("tesvik_bitis_yilay")->text().isEmpty());
}

TEST(Wiring, TaskBarItemHasItsHandlerAndTheCardItsPlace)
{
    registerPersonnelWindows();
    EXPECT_TRUE(shell::Hooks::has(QStringLiteral("YeniPersonel")));
    shell::WindowRegistry::createAll();
    EXPECT_NE(shell::WindowRegistry::get<Tozluk>(QStringLiteral("ozluk")), nullptr);
    shell::WindowRegistry::destroyAll();
    shell::WindowRegistry::clear();
    shell::Hooks::clear();
}
