// January 2025 as a clerk enters it: two workplaces, each with its own SGK registration, and
// five persons entered with the personnel card's defaults (through the card's own saver),
// computed by the payroll run and declared in both files: the withholding declaration (MUHSGK)
// and the SGK monthly premium declaration. Nobody is left out or declared without a document
// type and law, and each person goes under his own workplace's registration.
#include "accounts/payment_tables.h"
#include "accounts/perscari_table.h"
#include "attendance/aypuantaj_schema.h"
#include "common/database.h"
#include "common/prompter.h"
#include "common/row_store.h"
#include "declarations/checks.h"
#include "declarations/declaration_xml.h"
#include "declarations/payroll_prefill.h"
#include "declarations/sgk_premium_xml.h"
#include "payroll/bordro_schema.h"
#include "payroll/four_person_month.h"
#include "payroll/payroll_run.h"
#include "personnel/definitions_schema.h"
#include "personnel/pers_schema.h"
#include "personnel/person_rules.h"
#include "personnel/personnel_saver.h"
#include "rates/payroll_params.h"
#include "shell/working_year.h"

#include "declarations_fixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace velmora::test {
namespace {

using declarations::Declaration;
using declarations::PayrollDeclarationSetup;
using declarations::SgkDeclarationRun;

const WorkingPeriod kJanuary(2025, 1);
const QString kMerkezSicil = QStringLiteral("212340101234567034010");
const QString kTuzlaSicil = QStringLiteral("212340107654321034010");

// One insured person of the MUHSGK file: every element's text by its name.
using InsuredLine = std::map<QString, QString>;

std::vector<InsuredLine> muhsgkInsured(const QByteArray& bytes)
{
    std::vector<InsuredLine> out;
    QXmlStreamReader r(bytes);
    bool inside = false;
    QString element, text;
    while (!r.atEnd()) {
        switch (r.readNext()) {
        case QXmlStreamReader::StartElement:
            if (r.name() == u"sgkCalisanBilgisi") {
                inside = true;
                out.emplace_back();
            }
            element = r.name().toString();
            text.clear();
            break;
        case QXmlStreamReader::Characters: text += r.text(); break;
        case QXmlStreamReader::EndElement:
            if (r.name() == u"sgkCalisanBilgisi")
                inside = false;
            else if (inside)
                out.back()[element] = text.trimmed();
            break;
        default: break;
        }
    }
    EXPECT_FALSE(r.hasError()) << r.errorString().toStdString();
    return out;
}

// The SIGORTALI elements of an SGK monthly file with the group (BELGETURU, KANUN) around them,
// and the ISYERI registration.
struct SgkFile {
    QString isyeriSicil;
    std::vector<InsuredLine> insured; // attributes, plus "BELGETURU" and "KANUN" of the group
};
SgkFile sgkFile(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    // The test data is ASCII; the bytes are ISO-8859-9.
    QString text = QString::fromLatin1(f.readAll());
    text.replace(QStringLiteral("encoding=\"iSO-8859-9\""), QString());
    QXmlStreamReader r(text);
    SgkFile out;
    QString type, law;
    while (!r.atEnd()) {
        if (r.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto a = r.attributes();
        if (r.name() == u"ISYERI")
            out.isyeriSicil = a.value(QStringLiteral("ISYERISICIL")).toString();
        if (r.name() == u"BILDIRGELER") {
            type = a.value(QStringLiteral("BELGETURU")).toString();
            law = a.value(QStringLiteral("KANUN")).toString();
        }
        if (r.name() == u"SIGORTALI") {
            InsuredLine line{{QStringLiteral("BELGETURU"), type}, {QStringLiteral("KANUN"), law}};
            for (const auto& at : a)
                line[at.name().toString()] = at.value().toString();
            out.insured.push_back(line);
        }
    }
    EXPECT_FALSE(r.hasError()) << r.errorString().toStdString();
    return out;
}

class CardMonth : public ::testing::Test {
protected:
    QTemporaryDir dir;
    std::unique_ptr<ScopedDatabase> file;
    QSqlDatabase db;
    ScopedScriptedPrompter prompts;
    const PayrollParams params = *PayrollParams::statutory(kJanuary);
    int nextTc = 1;

    void SetUp() override
    {
        file = payrollCompanyFile(dir);
        db = file->db();
        workplace(QStringLiteral("Merkez"), kMerkezSicil, QStringLiteral("1234567"));
        workplace(QStringLiteral("Tuzla"), kTuzlaSicil, QStringLiteral("7654321"));
    }

    void workplace(const QString& name, const QString& sicil, const QString& sira)
    {
        RowStore(db, QStringLiteral("isyeri"))
            .insert(Row{{QStringLiteral("anaisyeri"), name},
                        {QStringLiteral("sskno"), sicil},
                        {QStringLiteral("sskKONTROL"), QStringLiteral("12")},
                        {QStringLiteral("sskARACI"), QStringLiteral("000")},
                        {QStringLiteral("Adres"), name + QStringLiteral(" Caddesi")},
                        {QStringLiteral("sskUNITEY"), QStringLiteral("01")},
                        {QStringLiteral("sskUNITEE"), QStringLiteral("02")},
                        {QStringLiteral("sskISYERISIRA"), sira},
                        {QStringLiteral("sskILKODU"), QStringLiteral("034")},
                        {QStringLiteral("sskARACI"), QStringLiteral("000")}});
    }

    // The company is registered as its head office.
    Row company() const
    {
        return Row{{QStringLiteral("kodu"), QStringLiteral("F1")},
                   {QStringLiteral("firmaadi"), QStringLiteral("Deneme Tekstil")},
                   {QStringLiteral("adres"), QStringLiteral("Merkez Caddesi")},
                   {QStringLiteral("ilce"), QStringLiteral("Kadikoy")},
                   {QStringLiteral("il"), QStringLiteral("Istanbul")},
                   {QStringLiteral("sskno"), kMerkezSicil},
                   {QStringLiteral("sskKONTROL"), QStringLiteral("12")},
                   {QStringLiteral("sskARACI"), QStringLiteral("000")},
                   {QStringLiteral("vergino"), QStringLiteral("1234567890")},
                   {QStringLiteral("sskUNITEY"), QStringLiteral("01")},
                   {QStringLiteral("sskUNITEE"), QStringLiteral("02")},
                   {QStringLiteral("sskISYERISIRA"), QStringLiteral("1234567")},
                   {QStringLiteral("sskILKODU"), QStringLiteral("034")}};
    }

    PersonnelSaver saver()
    {
        return PersonnelSaver(db, [this]() -> rates::MonthParams { return params; });
    }

    // A person entered as the card's "Yeni Personel" starts it: only the typed fields are set,
    // the retired box through the card's own rule, then "Sakla" (every question answered Yes).
    QString enter(const QString& surname, const QString& workplace, std::initializer_list<std::pair<QString, QVariant>> typed,
                  bool retired = false)
    {
        PersonnelSaver s = saver();
        PersonRow row = s.newRow();
        const QString tc = QStringLiteral("1000000%1").arg(nextTc++, 4, 10, QLatin1Char('0'));
        row.set(QStringLiteral("adi"), QStringLiteral("Ayse"));
        row.set(QStringLiteral("soyadi"), surname);
        row.set(QStringLiteral("tckimlik"), tc);
        row.set(QStringLiteral("giris_tarihi"), QDate(2024, 6, 3));
        row.set(QStringLiteral("isyeri"), workplace);
        for (const auto& [k, v] : typed)
            row.set(k, v);
        if (retired) {
            row.set(pers::emekli, QStringLiteral("E"));
            retiredDocumentType(row);
        }
        for (int i = 0; i < 4; ++i)
            prompts->queueAnswer(Answer::Yes);
        EXPECT_EQ(s.save(row, true, true, SaveOptions{true, false, false}), SaveResult::Saved)
            << surname.toStdString() << ": " << prompts->texts().join(u'|').toStdString();
        prompts->clear();
        return tc;
    }

    void enterTheMonth()
    {
        enter(QStringLiteral("Asgari"), QStringLiteral("Merkez"), {{pers::bruttenmi, QStringLiteral("B")}});
        enter(QStringLiteral("Brut"), QStringLiteral("Merkez"), {{pers::brut, 45000.0}});
        enter(QStringLiteral("Net"), QStringLiteral("Tuzla"), {{pers::bruttenmi, QStringLiteral("H")}, {pers::net, 30000.0}});
        enter(QStringLiteral("Emekli"), QStringLiteral("Tuzla"), {{pers::brut, 30000.0}}, true);
        enter(QStringLiteral("Yeni"), QStringLiteral("Merkez"), {{pers::brut, 30000.0}, {QStringLiteral("giris_tarihi"), QDate(2025, 1, 17)}});
    }

    void runPayroll()
    {
        payroll::RunSetup s;
        s.db = db;
        s.month = kJanuary;
        s.params = [this](const WorkingPeriod&) -> rates::MonthParams { return params; };
        prompts->queueAnswer(Answer::Yes);
        const payroll::RunOutcome out = payroll::PayrollRun(std::move(s)).yukle();
        ASSERT_EQ(out.status, payroll::RunOutcome::Status::Done) << out.message.toStdString();
        prompts->clear();
    }

    // "SGK/Muhtasar Hazırla": the editor filled from the payroll, its general data completed.
    PayrollDeclarationSetup setup() const
    {
        PayrollDeclarationSetup s;
        s.db = db;
        s.month = kJanuary;
        s.company = company();
        s.ceiling = params.ssktavan;
        s.asgariucret = params.asgariucret;
        s.dv = params.dv;
        return s;
    }
    Declaration prefilled()
    {
        Declaration d = cleanDeclaration();
        declarations::prefillDeclaration(d, setup(), 1, {});
        d.year = QStringLiteral("2025");
        return d;
    }

    // "SGK Beyanname Hazırla" (no workplace) or "İşyeri SGK Beyan. Hazırla": the written path, or
    // empty when nothing was written.
    QString writeSgk(const std::optional<QString>& workplace)
    {
        SgkDeclarationRun run;
        run.db = db;
        run.month = kJanuary;
        run.company = company();
        run.ceiling = params.ssktavan;
        run.workplace = workplace;
        const QString path = dir.filePath(QStringLiteral("SGK%1.xml").arg(workplace.value_or(QStringLiteral("Firma"))));
        QFile::remove(path);
        const bool written = declarations::writeSgkDeclaration(run, [&](const QString&) { return path; });
        return written && QFile::exists(path) ? path : QString();
    }
};

TEST_F(CardMonth, EveryPersonOfTheCardsDefaultsIsDeclaredInBothFilesUnderHisOwnWorkplace)
{
    enterTheMonth();
    runPayroll();
    const std::map<QString, QString> siraOf{{QStringLiteral("Merkez"), QStringLiteral("1234567")},
                                            {QStringLiteral("Tuzla"), QStringLiteral("7654321")}};
    std::map<QString, QString> workplaceOf; // by identity number
    for (const Row& p : RowStore(db, pers::table).list({}))
        workplaceOf[p.text(QStringLiteral("tckimlik"))] = p.text(QStringLiteral("isyeri"));
    ASSERT_EQ(workplaceOf.size(), 5u);

    // The withholding declaration: clean for the check and the XML buttons, all five written.
    Declaration d = prefilled();
    EXPECT_EQ(declarations::rejectedFindings(d), QString());
    EXPECT_EQ(declarations::checkReport(d), QString());
    const auto insured = muhsgkInsured(declarations::declarationXml(d));
    ASSERT_EQ(insured.size(), 5u);
    for (const InsuredLine& line : insured) {
        const QString tc = line.at(QStringLiteral("tckno"));
        SCOPED_TRACE(tc.toStdString());
        const bool retired = line.at(QStringLiteral("soyad")) == u"Emekli";
        EXPECT_EQ(line.count(QStringLiteral("belgeTuru")) ? line.at(QStringLiteral("belgeTuru")) : QString(),
                  retired ? QStringLiteral("02") : QStringLiteral("01"));
        EXPECT_EQ(line.count(QStringLiteral("kanun")) ? line.at(QStringLiteral("kanun")) : QString(),
                  retired ? QStringLiteral("00000") : QStringLiteral("05510"));
        EXPECT_EQ(line.at(QStringLiteral("isyeriSiraNo")), siraOf.at(workplaceOf.at(tc)));
    }

    // The MUHSGK list straight from the payroll ("Muhtasar'a SGK Hazırla") likewise.
    const QStringList lines = declarations::payrollSgkListLines(setup(), false);
    ASSERT_EQ(lines.size(), 5);
    for (const QString& line : lines) {
        const QStringList f = line.split(u'\t');
        ASSERT_EQ(f.size(), 36);
        EXPECT_EQ(f[5], siraOf.at(workplaceOf.at(f[9]))) << f[9].toStdString();
        EXPECT_EQ(f[1].size() + f[2].size(), 7) << f[9].toStdString();
    }

    // The SGK monthly declaration: the whole company's file cannot hold Tuzla's staff; each
    // workplace's own file holds its persons, none under an empty document type or law.
    EXPECT_TRUE(writeSgk(std::nullopt).isEmpty());
    EXPECT_TRUE(prompts->texts().join(u'|').contains(QStringLiteral("Tuzla")));
    prompts->clear();
    int declared = 0;
    for (const auto& [name, sicil] : {std::pair{QStringLiteral("Merkez"), kMerkezSicil}, std::pair{QStringLiteral("Tuzla"), kTuzlaSicil}}) {
        const QString path = writeSgk(name);
        ASSERT_FALSE(path.isEmpty()) << name.toStdString() << ": " << prompts->texts().join(u'|').toStdString();
        const SgkFile f = sgkFile(path);
        EXPECT_EQ(f.isyeriSicil, sicil);
        for (const InsuredLine& line : f.insured) {
            const QString tc = line.at(QStringLiteral("TCKNO"));
            EXPECT_EQ(workplaceOf.at(tc), name) << tc.toStdString();
            const bool retired = line.at(QStringLiteral("SOYAD")) == u"Emekli";
            EXPECT_EQ(line.at(QStringLiteral("BELGETURU")), retired ? QStringLiteral("02") : QStringLiteral("01"));
            EXPECT_EQ(line.at(QStringLiteral("KANUN")), retired ? QStringLiteral("00000") : QStringLiteral("05510"));
            ++declared;
        }
    }
    EXPECT_EQ(declared, 5);
}

// A retired card stored with law 05510 ("Hayır" to the law question) and saved again unchanged,
// as the card's "Sakla" does it: the answer to "...Kanun numarasının 00000 olarak
// değiştirilmesini istermisiniz?" is what the file, the payroll and both declarations hold.
TEST_F(CardMonth, TheLawQuestionsAnswerIsStoredAndDeclared)
{
    const QString lawQuestion = QString::fromUtf8(persmsg::SgdpKanun);
    const auto storedLaw = [&](const QString& surname) {
        return RowStore(db, pers::table).first(Where(QStringLiteral("soyadi"), surname))->text(pers::kanunNo);
    };
    const std::pair<Answer, QString> cases[] = {{Answer::Yes, QStringLiteral("00000")}, {Answer::No, QStringLiteral("05510")}};
    for (const auto& [answer, law] : cases) {
        const QString surname = answer == Answer::Yes ? QStringLiteral("Evet") : QStringLiteral("Hayir");
        PersonnelSaver s = saver();
        PersonRow row = s.newRow();
        row.set(QStringLiteral("adi"), QStringLiteral("Ayse"));
        row.set(QStringLiteral("soyadi"), surname);
        row.set(QStringLiteral("tckimlik"), QStringLiteral("1000000%1").arg(nextTc++, 4, 10, QLatin1Char('0')));
        row.set(QStringLiteral("giris_tarihi"), QDate(2024, 6, 3));
        row.set(QStringLiteral("isyeri"), QStringLiteral("Merkez"));
        row.set(pers::brut, 30000.0);
        row.set(pers::emekli, QStringLiteral("E"));
        retiredDocumentType(row);
        row.set(pers::kanunNo, QStringLiteral("05510"));
        prompts->queueAnswer(Answer::No); // the law stays 05510
        for (int i = 0; i < 3; ++i)
            prompts->queueAnswer(Answer::Yes);
        ASSERT_EQ(s.save(row, true, true, SaveOptions{true, false, false}), SaveResult::Saved)
            << prompts->texts().join(u'|').toStdString();
        prompts->clear();
        ASSERT_EQ(storedLaw(surname), QStringLiteral("05510"));

        // "Sakla" on the card as loaded, nothing typed.
        const Row loaded = *RowStore(db, pers::table).load(row.pid());
        PersonRow shown = loaded;
        prompts->queueAnswer(answer);
        for (int i = 0; i < 3; ++i)
            prompts->queueAnswer(Answer::Yes);
        const SaveResult r = s.save(shown, false, false, SaveOptions{true, false, false}, &loaded);
        ASSERT_TRUE(prompts->texts().contains(lawQuestion)) << prompts->texts().join(u'|').toStdString();
        prompts->clear();
        EXPECT_EQ(shown.text(pers::kanunNo), law) << "shown";
        EXPECT_EQ(r, answer == Answer::Yes ? SaveResult::Saved : SaveResult::Unchanged);
        EXPECT_EQ(storedLaw(surname), law) << "stored";
    }
    runPayroll();
    for (const auto& [answer, law] : cases) {
        const QString surname = answer == Answer::Yes ? QStringLiteral("Evet") : QStringLiteral("Hayir");
        EXPECT_EQ(RowStore(db, QStringLiteral("bordro")).first(Where(QStringLiteral("personel_soyadi"), surname))->text(QStringLiteral("SSKkanunno")),
                  law)
            << surname.toStdString();
    }

    // The withholding declaration and the SGK monthly premium file.
    int declared = 0;
    for (const InsuredLine& line : muhsgkInsured(declarations::declarationXml(prefilled()))) {
        const QString surname = line.at(QStringLiteral("soyad"));
        EXPECT_EQ(line.at(QStringLiteral("belgeTuru")), QStringLiteral("02")) << surname.toStdString();
        EXPECT_EQ(line.at(QStringLiteral("kanun")), surname == u"Evet" ? QStringLiteral("00000") : QStringLiteral("05510"))
            << surname.toStdString();
        ++declared;
    }
    EXPECT_EQ(declared, 2);
    const QString path = writeSgk(QStringLiteral("Merkez"));
    ASSERT_FALSE(path.isEmpty()) << prompts->texts().join(u'|').toStdString();
    declared = 0;
    for (const InsuredLine& line : sgkFile(path).insured) {
        const QString surname = line.at(QStringLiteral("SOYAD"));
        EXPECT_EQ(line.at(QStringLiteral("BELGETURU")), QStringLiteral("02")) << surname.toStdString();
        EXPECT_EQ(line.at(QStringLiteral("KANUN")), surname == u"Evet" ? QStringLiteral("00000") : QStringLiteral("05510"))
            << surname.toStdString();
        ++declared;
    }
    EXPECT_EQ(declared, 2);
}

// Cards stored before without a document type or law (an old file, an import) are named by the
// check and refused by both XML writers: never declared empty, never skipped.
TEST_F(CardMonth, StoredCardsWithoutDocumentTypeOrLawAreNamedAndRefused)
{
    enterTheMonth();
    exec(db, QStringLiteral("UPDATE pers SET SSKbelgeturu = NULL WHERE soyadi = 'Brut'"));
    exec(db, QStringLiteral("UPDATE pers SET SSKkanunno = NULL WHERE soyadi = 'Net'"));
    runPayroll();

    Declaration d = prefilled();
    const QString rejected = declarations::rejectedFindings(d);
    EXPECT_TRUE(rejected.contains(QStringLiteral("\"Ayse Brut\" için belge türü eksiktir"))) << rejected.toStdString();
    EXPECT_TRUE(rejected.contains(QStringLiteral("\"Ayse Net\" için kanun numarası eksiktir"))) << rejected.toStdString();
    EXPECT_FALSE(rejected.contains(QStringLiteral("Asgari")));
    EXPECT_TRUE(declarations::checkReport(d).contains(rejected)); // "Kontrol Raporu" names them too
    EXPECT_EQ(declarations::KontrolEt(d, declarations::CheckMode::Report), declarations::checkReport(d));
    EXPECT_NE(prompts->lastText(), declarations::kMsgNoFindings);

    // Each workplace's SGK file is refused, naming its person; nothing is written.
    for (const auto& [name, surname] : {std::pair{QStringLiteral("Merkez"), QStringLiteral("Brut")}, std::pair{QStringLiteral("Tuzla"), QStringLiteral("Net")}}) {
        prompts->clear();
        EXPECT_TRUE(writeSgk(name).isEmpty()) << name.toStdString();
        EXPECT_TRUE(prompts->lastText().startsWith(declarations::kMsgDocumentLaw)) << prompts->lastText().toStdString();
        EXPECT_TRUE(prompts->lastText().contains(QStringLiteral("\"Ayse ") + surname + u'"')) << prompts->lastText().toStdString();
    }
}

} // namespace
} // namespace velmora::test
