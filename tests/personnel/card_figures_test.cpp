// Every figure box of the personnel card takes only a figure of its domain, typed key by key into
// the card of a person on file: a minus where nothing is below 0, a count with letters, decimals
// or fourteen nines, a month's days above 31 are refused by the box's caption, the box keeping
// what was typed and the person's row unchanged; a figure of the domain is stored as typed.
#include "card_fixture.h"

#include "common/amount_text.h"
#include "common/rounding.h"

#include <QPushButton>
#include <QTest>
#include <QSqlQuery>
#include <QSqlRecord>

namespace velmora::test {
namespace {

struct Refused {
    const char* name;
    const char* column;
    const char* caption;
    const char* typed;
};

class CardFigureRefused : public Card, public ::testing::WithParamInterface<Refused> {
protected:
    // The person on file: every wage box holding a figure of its own.
    int personOnFile()
    {
        PersonRow p = person();
        const std::pair<const char*, QVariant> held[] = {
            {"aldigi_ucret_net", 21000.0}, {"gunluk_ucret", 700.0},     {"bostutar1", 95.0},  {"ilavenetucret", 1000.0},
            {"is_riski", 500.0},           {"yol_parasi_tutar", 20.0},  {"yemek_yardimi_tutar", 30.0},
            {"bes_oran", 3.0},             {"bes_tutar", 250.0},        {"diger_tutar", 400.0}, {"bosint3", 12},
            {"aldigi_ikramiye_say", 2},    {"tesvik_toplam_ay", 12.0},  {"onceki_yillik_izin", 14}};
        for (const auto& [column, value] : held)
            p.set(QString::fromLatin1(column), value);
        return stored(p);
    }
    QStringList rowOnFile()
    {
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec(u"SELECT * FROM pers"_qs));
        QStringList cells;
        while (q.next())
            for (int i = 0; i < q.record().count(); ++i)
                cells << q.value(i).toString();
        return cells;
    }
    void pressSave()
    {
        auto* save = child<QPushButton>("JvXPButton27");
        save->setFocus();
        save->click();
    }
};

TEST_P(CardFigureRefused, RefusedByItsCaptionKeptAsTypedAndNothingStored)
{
    const Refused& c = GetParam();
    personOnFile();
    card->prepare();
    ASSERT_GT(card->row().pid(), 0);
    const QStringList before = rowOnFile();
    type(c.column, QString::fromUtf8(c.typed));
    auto* e = child<QLineEdit>(c.column);
    ASSERT_EQ(e->text(), QString::fromUtf8(c.typed)) << "the box dropped or changed keys";
    prompts->clear();
    pressSave();
    const QString message = amountRuleMessage(QString::fromUtf8(c.caption), QString::fromUtf8(c.typed), amountRuleOf(e));
    EXPECT_TRUE(prompts->texts().contains(message)) << prompts->texts().join(u'\n').toStdString();
    EXPECT_TRUE(message.startsWith(u'"' + QString::fromUtf8(c.caption) + u'"')) << message.toStdString();
    EXPECT_EQ(e->text(), QString::fromUtf8(c.typed));
    EXPECT_EQ(rowOnFile(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, CardFigureRefused,
    ::testing::Values(
        // A wage, an allowance, a rate or a deduction is never below 0.
        Refused{"gross_minus", "aldigi_ucret_brut", "Brüt Ücreti", "-5"},
        Refused{"net_minus", "aldigi_ucret_net", "Net Ücreti", "-5"},
        Refused{"daily_minus", "gunluk_ucret", "Günlük Ücret", "-5"},
        Refused{"hourly_minus", "bostutar1", "Saat Ücreti", "-5"},
        Refused{"extra_minus", "ilavenetucret", "İlave Ücret", "-5"},
        Refused{"risk_minus", "is_riski", "İş Riski Ücreti", "-5"},
        Refused{"travel_minus", "yol_parasi_tutar", "Yol Parası Tutarı", "-5"},
        Refused{"meal_minus", "yemek_yardimi_tutar", "Yemek Yardımı Tutarı", "-5"},
        Refused{"pension_rate_minus", "bes_oran", "BES Oranı", "-5"},
        Refused{"pension_rate_above_100", "bes_oran", "BES Oranı", "150"},
        Refused{"pension_amount_minus", "bes_tutar", "BES Tutarı", "-5"},
        Refused{"garnishment_minus", "diger_tutar", "Sabit İcra/Nafaka Kesintisi", "-5"},
        // Counts: whole numbers of their range, nothing stripped.
        Refused{"part_time_letters", "bosint3", "Ayda çalıştığı gün (Kısmi İstihdam)", "12,3a"},
        Refused{"part_time_exponent", "bosint3", "Ayda çalıştığı gün (Kısmi İstihdam)", "1e3"},
        Refused{"part_time_nines", "bosint3", "Ayda çalıştığı gün (Kısmi İstihdam)", "99999999999999"},
        Refused{"part_time_above_month", "bosint3", "Ayda çalıştığı gün (Kısmi İstihdam)", "32"},
        Refused{"part_time_decimals", "bosint3", "Ayda çalıştığı gün (Kısmi İstihdam)", "12,5"},
        Refused{"part_time_minus", "bosint3", "Ayda çalıştığı gün (Kısmi İstihdam)", "-5"},
        Refused{"bonuses_letters", "aldigi_ikramiye_say", "Yıllık İkramiye Sayısı", "12,3a"},
        Refused{"bonuses_exponent", "aldigi_ikramiye_say", "Yıllık İkramiye Sayısı", "1e3"},
        Refused{"bonuses_nines", "aldigi_ikramiye_say", "Yıllık İkramiye Sayısı", "99999999999999"},
        Refused{"bonuses_too_many", "aldigi_ikramiye_say", "Yıllık İkramiye Sayısı", "13"},
        Refused{"incentive_months_letters", "tesvik_toplam_ay", "Teşvik Toplam Ay", "1e3"},
        Refused{"previous_leave_letters", "onceki_yillik_izin", "Programa Girilmemiş Ücretli İzin Toplamı", "12,3a"}),
    ::velmora::test::CaseName{});

struct Taken {
    const char* name;
    const char* column;
    const char* typed;
    double stored;
};

class CardFigureTaken : public CardFigureRefused {};

// A figure of the domain, in the Turkish form, typed key by key or pasted with blanks around it,
// and an emptied box: stored as the figure typed.
TEST_F(CardFigureTaken, FiguresOfTheirDomainAreStoredAsTyped)
{
    const Taken cases[] = {{"net_grouped", "aldigi_ucret_net", "2.500,00", 2500},
                           {"hourly_grouped", "bostutar1", "1.500", 1500},
                           {"risk_emptied", "is_riski", "", 0},
                           {"part_time_days", "bosint3", "31", 31},
                           {"part_time_emptied", "bosint3", "", 0},
                           {"bonuses", "aldigi_ikramiye_say", "4", 4},
                           {"pension_rate", "bes_oran", "2,5", 2.5}};
    const int pid = personOnFile();
    for (const Taken& c : cases) {
        card->prepare();
        ASSERT_EQ(card->row().pid(), pid);
        type(c.column, QString::fromUtf8(c.typed));
        if (!*c.typed) { // emptied by keys: all selected, then Backspace
            auto* e = child<QLineEdit>(c.column);
            e->setText(u"9"_qs);
            e->selectAll();
            QTest::keyClick(e, Qt::Key_Backspace);
            ASSERT_TRUE(e->text().isEmpty());
        }
        prompts->clear();
        pressSave();
        EXPECT_TRUE(prompts->texts().filter(u"alanına girilen"_qs).isEmpty()) << c.name << prompts->texts().join(u'\n').toStdString();
        EXPECT_EQ(toKurus(saver().load(pid).number(QString::fromLatin1(c.column))), toKurus(c.stored)) << c.name;
    }
    // Pasted with blanks around it.
    card->prepare();
    auto* e = child<QLineEdit>("diger_tutar");
    e->setText(u" 1.234,56 "_qs);
    emit e->textEdited(e->text());
    emit e->editingFinished();
    prompts->clear();
    pressSave();
    EXPECT_EQ(toKurus(saver().load(pid).number(u"diger_tutar"_qs)), 123456) << prompts->texts().join(u'\n').toStdString();
}

} // namespace
} // namespace velmora::test
