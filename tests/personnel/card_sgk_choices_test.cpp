// The card's SGK choices and its texts: what a box shows is what the save stores, and a new
// person reaches every declaration with the document type and law the card shows.
#include "card_fixture.h"

#include "common/database.h"
#include "personnel/pers_schema.h"
#include "test_support.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace velmora;
using velmora::test::Card;

namespace {
// Every bound choice box of the card (named after its column) with the value it shows.
QMap<QString, QString> shownChoices(Tozluk& card)
{
    const QStringList columns = declaredColumns(pers::table);
    QMap<QString, QString> shown;
    for (auto* c : card.findChildren<QComboBox*>())
        if (columns.contains(c->objectName()))
            shown.insert(c->objectName(), c->isEditable() ? c->currentText().trimmed() : c->currentData().toString());
    return shown;
}
} // namespace

TEST_F(Card, ANewCardStoresWhatEveryBoxShows)
{
    QTest::mouseClick(child<QPushButton>("JvXPButton26"), Qt::LeftButton);
    type("adi", u"Ece"_qs);
    type("soyadi", u"Su"_qs);
    type("giris_tarihi", u"17.01.2024"_qs);
    type("aldigi_ucret_brut", u"45.000,00"_qs);
    const QMap<QString, QString> before = shownChoices(*card);
    ASSERT_GT(before.size(), 20);
    EXPECT_EQ(before.value(u"SSKbelgeturu"_qs), u"01"_qs);
    EXPECT_EQ(before.value(u"SSKkanunno"_qs), u"05510"_qs);
    EXPECT_EQ(before.value(u"emekli"_qs), u"H"_qs);
    ASSERT_EQ(card->save(), SaveResult::Saved) << prompts->texts().join(u'|').toStdString();

    // The file holds what the boxes showed, and the boxes show the same again after the save.
    const Row stored = *RowStore(db, pers::table).first({});
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        QString held = stored.isEmpty(it.key()) ? QString() : stored.text(it.key());
        if (it.key().startsWith(u"mesai_katsay"_qs) || it.key() == u"sakatlik_derecesi"_qs)
            held = stored.isEmpty(it.key()) ? QString() : QString::number(stored.number(it.key()));
        EXPECT_EQ(held, it.value()) << it.key().toStdString();
    }
    EXPECT_EQ(shownChoices(*card), before);
}

// The retired flag and the document type move each other on the card; the save keeps both.
TEST_F(Card, RetiredFlagAndDocumentTypeStayTogether)
{
    QTest::mouseClick(child<QPushButton>("JvXPButton26"), Qt::LeftButton);
    type("adi", u"Emin"_qs);
    type("soyadi", u"Emekli"_qs);
    type("giris_tarihi", u"02.01.2024"_qs);
    type("aldigi_ucret_brut", u"30.000,00"_qs);
    const auto shown = [&](const char* box) { return child<QComboBox>(box)->currentData().toString(); };
    choose("emekli", u"E"_qs);
    EXPECT_EQ(shown("SSKbelgeturu"), u"02"_qs);
    choose("emekli", u"H"_qs);
    EXPECT_EQ(shown("SSKbelgeturu"), u"01"_qs);
    choose("SSKbelgeturu", u"02"_qs);
    EXPECT_EQ(shown("emekli"), u"E"_qs);
    choose("SSKbelgeturu", u"07"_qs);
    EXPECT_EQ(shown("emekli"), u"H"_qs);
    choose("emekli", u"E"_qs);
    EXPECT_EQ(shown("SSKbelgeturu"), u"07"_qs) << "an apprentice's document type is kept";
    EXPECT_EQ(shown("emekli"), u"H"_qs) << "and so is the flag the save stores with it";
    choose("SSKbelgeturu", u"02"_qs);
    prompts->queueAnswer(Answer::Yes); // the support premium takes law 00000
    ASSERT_EQ(card->save(), SaveResult::Saved) << prompts->texts().join(u'|').toStdString();
    EXPECT_EQ(shown("emekli"), u"E"_qs);
    EXPECT_EQ(shown("SSKbelgeturu"), u"02"_qs);
    EXPECT_EQ(shown("SSKkanunno"), u"00000"_qs);
    EXPECT_EQ(scalar(db, u"SELECT emekli || SSKbelgeturu || SSKkanunno FROM pers"_qs).toString(), u"E0200000"_qs);
}

// A stored retired card with law 05510, shown and saved with nothing typed: what the law
// question's answer shows is what the file holds, and an unsaved change is not forgotten.
TEST_F(Card, TheLawQuestionsAnswerIsStored)
{
    PersonRow p = person();
    p.set(pers::emekli, u"E"_qs);
    p.set(pers::belgeTuru, u"02"_qs);
    p.set(pers::kanunNo, u"05510"_qs);
    const int pid = stored(p);
    const auto shown = [&] { return child<QComboBox>("SSKkanunno")->currentData().toString(); };
    const auto inFile = [&] { return scalar(db, u"SELECT SSKkanunno FROM pers WHERE pid = ?"_qs, {pid}).toString(); };

    card->showPerson(pid);
    prompts->queueAnswer(Answer::No);
    card->save();
    EXPECT_EQ(shown(), u"05510"_qs);
    EXPECT_EQ(inFile(), u"05510"_qs);

    prompts->queueAnswer(Answer::Yes); // the law question
    prompts->queueAnswer(Answer::Yes); // any question after it
    prompts->queueAnswer(Answer::Yes);
    EXPECT_EQ(card->save(), SaveResult::Saved) << prompts->texts().join(u'|').toStdString();
    EXPECT_TRUE(prompts->texts().contains(QString::fromUtf8(persmsg::SgdpKanun)));
    EXPECT_EQ(shown(), u"00000"_qs);
    EXPECT_EQ(inFile(), u"00000"_qs);
}

// A person stored retired without a document type stays retired: the type becomes "02".
TEST_F(Card, RetiredPersonWithoutDocumentTypeStaysRetired)
{
    PersonRow p = person();
    p.set(pers::emekli, u"E"_qs);
    p.clear(pers::belgeTuru);
    p.set(pers::kanunNo, u"00000"_qs);
    const int pid = stored(p);
    EXPECT_EQ(scalar(db, u"SELECT emekli || SSKbelgeturu FROM pers"_qs).toString(), u"E02"_qs);
    // The same through the card: a person whose stored row lacks the type, saved again.
    exec(db, u"UPDATE pers SET SSKbelgeturu = NULL WHERE pid = ?"_qs, {pid});
    card->showPerson(pid);
    type("soyadi", u"Emekli"_qs);
    ASSERT_EQ(card->save(), SaveResult::Saved) << prompts->texts().join(u'|').toStdString();
    EXPECT_EQ(scalar(db, u"SELECT emekli || SSKbelgeturu FROM pers"_qs).toString(), u"E02"_qs);
    EXPECT_EQ(child<QComboBox>("emekli")->currentData().toString(), u"E"_qs);
}

// The texts of the card stand by the fields they explain, on the tab of those fields.
struct CardText : ::velmora::test::NamedCase { const char* label; const char* tab; const char* field; int offset; const char* text; };
class CardTexts : public Card, public ::testing::WithParamInterface<CardText> {};
TEST_P(CardTexts, StandByTheirField)
{
    const CardText& c = GetParam();
    auto* label = child<QLabel>(c.label);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), QString::fromUtf8(c.text));
    QWidget* field = card->findChild<QWidget*>(QString::fromLatin1(c.field));
    ASSERT_TRUE(field);
    auto* form = qobject_cast<QFormLayout*>(field->parentWidget()->layout());
    ASSERT_TRUE(form);
    int fieldRow = -1, labelRow = -1;
    QFormLayout::ItemRole role;
    form->getWidgetPosition(field, &fieldRow, &role);
    form->getWidgetPosition(label, &labelRow, &role);
    EXPECT_EQ(labelRow, fieldRow + c.offset);
    auto* tabs = child<QTabWidget>("detaySekmeleri");
    int tab = -1;
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->widget(i)->isAncestorOf(label))
            tab = i;
    ASSERT_GE(tab, 0);
    EXPECT_EQ(tabs->tabText(tab), QString::fromUtf8(c.tab));
}
INSTANTIATE_TEST_SUITE_P(Card, CardTexts, ::testing::Values(
    CardText{"allowances_heading", "ekOdemelerBaslik", "Diğer Ayar/Ücret", "DBCheckBox1", -1,
             "Ücrete ek olarak yapılan ödemeler"},
    CardText{"education_note", "egitimNot", "Diğer Ayar/Ücret", "egitim_yardimi_tutar", 1,
             "Tutar Girilirse Sadece bu tutar dikkate alınır. 7 ile 18 yaş arası okuyan çocuk girilmesi zorunludur."},
    CardText{"fixed_deduction_note", "sabitKesintiNot", "BES/İcra/Teşvik", "diger_tutar", 1,
             "Ücret ne olursa olsun sabit tutar kadar ücretten kesinti yapar."}),
    ::velmora::test::CaseName{});
