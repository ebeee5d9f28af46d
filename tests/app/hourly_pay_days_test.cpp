// A person paid by the hour, through the program's own path: the hourly sheet typed and saved,
// "Saatlik Puantaj Veri Al" of the monthly sheet and its "Sakla", the payroll run, then the
// rows both declarations read and the two files themselves. The sheet, the payroll, the SGK
// monthly premium file and the withholding declaration agree to the kuruş on the paid days,
// the pay, the daily wage and the SGK base: a paid day is a day with pay, counted once.
#include "attendance/TaylikpunajF.h"
#include "attendance/attendance_fixture.h"
#include "attendance/sheet_store.h"
#include "common/connections.h"
#include "common/paths.h"
#include "common/prompter.h"
#include "common/rounding.h"
#include "common/row_store.h"
#include "common/session.h"
#include "declarations/declaration_xml.h"
#include "declarations/declarations_fixture.h"
#include "declarations/payroll_declaration_rows.h"
#include "declarations/payroll_prefill.h"
#include "declarations/sgk_premium_xml.h"
#include "payroll/payroll_run.h"
#include "rates/payroll_params.h"
#include "shell/hooks.h"
#include "shell/windows.h"
#include "shell/working_year.h"
#include "timekeeping/hourly_sheet.h"
#include "timekeeping/hourly_store.h"

#include "assembled_program.h"
#include <QComboBox>
#include <algorithm>
#include <QPushButton>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include <map>

namespace velmora::test {
namespace {

namespace hcol = attendance::col;

// Each case ties its figures to 7,5 hours at 120,00 an hour. Twenty days are 150 hours and
// 18.000,00, or 900,00 a day; thirty days are 225 hours and 27.000,00, again 900,00 a day. A new
// case must keep pay equal to paidDays times daily.
struct HourlyMonthCase {
    const char* name;
    int month;             // of 2025
    std::vector<int> days; // the days of the month with 7,30 hours
    int paidDays;
    // The SGK base is kept apart from the pay although the two are equal in the cases below: none
    // of them expects the base to be capped or raised.
    double pay, daily, sgkBase;
};

// The weekdays of a month of 2025 without the days given (Sundays are the card's rest day).
std::vector<int> weekdaysOf(int month, std::initializer_list<int> without)
{
    // Saturdays drop out as well as Sundays, since dayOfWeek() counts Monday as 1 and Saturday as
    // 6. April 2025 has 22 such weekdays; without the 1st and the 23rd 20 are left. May also has
    // 22, and 20 without the 1st and the 19th.
    std::vector<int> out;
    const QDate first(2025, month, 1);
    for (int d = 1; d <= first.daysInMonth(); ++d)
        if (QDate(2025, month, d).dayOfWeek() < 6 && std::find(without.begin(), without.end(), d) == without.end())
            out.push_back(d);
    return out;
}
std::vector<int> firstDays(int count)
{
    // Consecutive days, rest days and holidays included. With a count of 30, May stops before its
    // 31st and is still expected to pay 30 days.
    std::vector<int> out;
    for (int d = 1; d <= count; ++d)
        out.push_back(d);
    return out;
}
std::vector<int> firstOf(std::vector<int> days, size_t count)
{
    // The count must not exceed the days given, because resize would pad the list with zeros and 0
    // is no day of a month. For the 22 weekdays of April a count of 20 drops the 29th and the 30th
    // and keeps both holidays.
    days.resize(count);
    return days;
}

// The elements of the first insured person of the withholding declaration, by name.
std::map<QString, QString> firstInsured(const QByteArray& bytes)
{
    std::map<QString, QString> out;
    QXmlStreamReader r(bytes);
    bool inside = false;
    QString text;
    while (!r.atEnd()) {
        switch (r.readNext()) {
        case QXmlStreamReader::StartElement:
            // Only a person met while nothing has been collected yet opens the gate, so later
            // persons cannot overwrite the first one's values.
            if (r.name() == u"sgkCalisanBilgisi")
                inside = out.empty();
            // Cleared at every start tag, so the white space between elements does not end up in
            // front of the next value. The reader may hand over one value in several pieces, which
            // is why the characters are appended.
            text.clear();
            break;
        case QXmlStreamReader::Characters: text += r.text(); break;
        case QXmlStreamReader::EndElement:
            if (r.name() == u"sgkCalisanBilgisi")
                inside = false;
            else if (inside)
                out[r.name().toString()] = text.trimmed();
            break;
        default: break;
        }
    }
    return out;
}

// The attributes of the first SIGORTALI of the SGK monthly premium file.
std::map<QString, QString> firstSgkInsured(const QByteArray& bytes)
{
    // Latin-1 and ISO-8859-9 differ in six letters only, so day counts and amounts come out the
    // same. Do not compare Turkish names through this map.
    QString text = QString::fromLatin1(bytes);
    // The text is already decoded at this point, so the declaration must not name an encoding for
    // it any more. The match is case sensitive and expects exactly this spelling.
    text.replace(QStringLiteral("encoding=\"iSO-8859-9\""), QString());
    QXmlStreamReader r(text);
    while (!r.atEnd())
        if (r.readNext() == QXmlStreamReader::StartElement && r.name() == u"SIGORTALI") {
            std::map<QString, QString> out;
            for (const auto& a : r.attributes())
                out[a.name().toString()] = a.value().toString();
            return out;
        }
    // An empty map means that no insured person was found; the caller asserts on it before looking
    // up attributes.
    return {};
}

// An amount of a file ("18000.00", "18000,00") in kuruş.
qint64 fileKurus(const QString& amount)
{
    QString t = amount;
    t.replace(u',', u'.');
    return toKurus(t.toDouble());
}

// Runs the assembled program on fresh databases for each case. SetUp leaves one hourly-paid person
// and no hours; the test body types the hours and carries them through every later stage.
class HourlyPayDays : public ::testing::TestWithParam<HourlyMonthCase> {
protected:
    // Declared first and so destroyed last: the folder outlives the database handle and the
    // prompter declared after it.
    QTemporaryDir home;
    std::unique_ptr<ScopedScriptedPrompter> prompts;
    QSqlDatabase db;
    WorkingPeriod month{2025, 1};
    // January only fills the member until SetUp puts in the parameters of the case's month.
    // Statutory parameters must exist for that month, as the result is dereferenced at once.
    PayrollParams params = *PayrollParams::statutory(WorkingPeriod(2025, 1));

    void SetUp() override
    {
        month = WorkingPeriod(2025, GetParam().month);
        params = *PayrollParams::statutory(month);
        // Set before the data folders are made and the program is assembled, so that both start
        // with the temporary folder as home.
        qputenv("VELMORA_HOME", home.path().toLocal8Bit());
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        ASSERT_TRUE(Paths::ensureDataFolders());
        // The scripted prompter is in place before the program is assembled and goes only after it
        // is taken apart, so questions asked in between meet the script.
        prompts = std::make_unique<ScopedScriptedPrompter>();
        assembleProgram();
        session().resetForTests();
        session().beginLogin(CompanyInfo{QStringLiteral("F1"), QStringLiteral("Deneme"), {}, false}, QStringLiteral("1"), 2025);
        session().setPeriod(month);
        connections().open(Conn::Company, home.filePath(QStringLiteral("F1.db")), OpenMode::CreateIfMissing);
        connections().open(Conn::Leave, home.filePath(QStringLiteral("PTakipF1.db")), OpenMode::CreateIfMissing);
        db = connections().db(Conn::Company);
        shell::WorkingYear(db).addMissingMonths(2025);
        // Paid 120,00 an hour ("Saat Ücreti"), Sunday off.
        RowStore(db, QStringLiteral("pers"))
            .insert(Row{{QStringLiteral("pkod"), QStringLiteral("P1")},
                        {QStringLiteral("perno"), 1},
                        {QStringLiteral("adi"), QStringLiteral("Ali")},
                        {QStringLiteral("soyadi"), QStringLiteral("Saatli")},
                        {QStringLiteral("tckimlik"), QStringLiteral("10000000146")},
                        {QStringLiteral("sskno"), QStringLiteral("1234567890")},
                        {QStringLiteral("giris_tarihi"), QDate(2020, 1, 1)},
                        {QStringLiteral("ucret_bruttenmi"), QStringLiteral("E")},
                        {QStringLiteral("aldigi_ucret_brut"), 27000.0},
                        {QStringLiteral("bostutar1"), 120.0},
                        {QStringLiteral("gunluk_ucrettenmi"), QStringLiteral("H")},
                        {QStringLiteral("izinlioldugugun"), QStringLiteral("Pazar")},
                        {QStringLiteral("SSKbelgeturu"), QStringLiteral("01")},
                        {QStringLiteral("SSKkanunno"), QStringLiteral("05510")},
                        {QStringLiteral("mesai_katsay_plan"), 1.5},
                        {QStringLiteral("mesai_katsay_pazar"), 2.0}});
    }
    void TearDown() override
    {
        takeProgramApart();
        session().resetForTests();
        prompts.reset();
    }

    // The hourly sheet of the month as typed: 7,30 on the case's days, then "Sakla".
    void typeHourlySheet(const std::vector<int>& days)
    {
        timekeeping::HourlyStore store(db);
        // The three figures belong together: 30 days of 7,5 hours make 225. rates() repeats the
        // 7,5 and the 225 for the monthly sheet, so change them in both places.
        const timekeeping::HourlyHours hours{30, 7.5, 225};
        timekeeping::HourlySheet sheet(month);
        sheet.build(store.persons(month, {}, {}, hours));
        const int row = sheet.personRow(QStringLiteral("P1"));
        // A fatal assertion leaves only this helper, not the test that called it; the test
        // therefore checks HasFatalFailure afterwards.
        ASSERT_GE(row, 0);
        for (int d : days)
            sheet.setText(row, sheet.dayColumn(d), QStringLiteral("7,30"));
        // "7,30" is seven hours and thirty minutes, 7,5 in decimal hours. The sheet is
        // recalculated after the last cell is typed and before its rows are taken for saving.
        sheet.recalcAll();
        store.save(sheet.rowsToSave(hours.monthDays, hours.dailyHours));
    }

    attendance::SheetRates rates() const
    {
        attendance::SheetRates r;
        r.cumartesi_cal_saati = 7.5;
        r.gunluk_calisma_saati = 7.5;
        r.aylik_calisma_saati = 225;
        // Differs on purpose of the check from the 20 paid days of four cases: if this 22 slipped
        // into the day count, those cases would fail.
        r.yemekgun = 22;
        r.asgariucret = params.asgariucret;
        r.aydakigunuygula = QStringLiteral("E");
        r.params = params;
        return r;
    }

    // Both files are built from this same row, so the employer's data cannot make them differ.
    Row company() const
    {
        return Row{{QStringLiteral("kodu"), QStringLiteral("F1")},
                   {QStringLiteral("firmaadi"), QStringLiteral("Deneme Tekstil")},
                   {QStringLiteral("adres"), QStringLiteral("Merkez Caddesi")},
                   {QStringLiteral("ilce"), QStringLiteral("Kadikoy")},
                   {QStringLiteral("il"), QStringLiteral("Istanbul")},
                   {QStringLiteral("sskno"), QStringLiteral("212340101234567034010")},
                   {QStringLiteral("sskKONTROL"), QStringLiteral("12")},
                   {QStringLiteral("sskARACI"), QStringLiteral("000")},
                   {QStringLiteral("vergino"), QStringLiteral("1234567890")},
                   {QStringLiteral("sskUNITEY"), QStringLiteral("01")},
                   {QStringLiteral("sskUNITEE"), QStringLiteral("02")},
                   {QStringLiteral("sskISYERISIRA"), QStringLiteral("1234567")},
                   {QStringLiteral("sskILKODU"), QStringLiteral("034")}};
    }
};

// Each stage reads what the one before it stored, and the expected figures are checked at every
// stage. The first failing check therefore shows where the days or the pay went astray. Amounts
// are compared as whole kuruş, not as floating-point values.
TEST_P(HourlyPayDays, SheetPayrollAndBothDeclarationsAgree)
{
    const HourlyMonthCase& c = GetParam();
    typeHourlySheet(c.days);
    if (HasFatalFailure())
        return;

    // The monthly sheet: built for the month, fed from the hourly sheet, saved.
    shell::WindowRegistry::createAll();
    auto* sheet = shell::WindowRegistry::get<attendance::TaylikpunajF>(QStringLiteral("aylikpunajF"));
    ASSERT_TRUE(sheet);
    // The rates must be given before the hook opens the sheet for the month, so that it is built
    // with them.
    sheet->setRatesSource([this](const WorkingPeriod&) { return attendance::RatesOutcome{rates(), {}}; });
    ASSERT_EQ(shell::Hooks::run(shell::hook::AttendanceSheet), 1);
    ASSERT_EQ(sheet->grid().findRow(QStringLiteral("P1")), 0);
    // The source is chosen and the answer queued before the click, because click() runs the
    // button's handler, with its question, before it returns.
    auto* sources = sheet->findChild<QComboBox*>(QStringLiteral("yazayar"));
    sources->setCurrentIndex(sources->findText(QStringLiteral("Saatlik Puantaj Veri Al")));
    (*prompts)->queueAnswer(Answer::Yes);
    sheet->findChild<QPushButton*>(QStringLiteral("verialButton"))->click();
    // Reads row 0, which the assertion on findRow has just shown to be the person's row.
    const auto cell = [&](int column) { return sheet->grid().number(0, column); };
    EXPECT_EQ(cell(hcol::ToplamGun), c.paidDays) << c.name;
    EXPECT_EQ(toKurus(cell(hcol::ToplamUcret)), toKurus(c.pay)) << c.name;
    // The daily wage is compared as shown text, with four decimals and a comma: 900 becomes
    // "900,0000".
    EXPECT_EQ(sheet->grid().text(0, hcol::Gucret), QString::number(c.daily, 'f', 4).replace(u'.', u',')) << c.name;
    // The answers are queued ahead of the save, and those left over are cleared after it, so that
    // they cannot answer a question of the payroll run.
    for (int k = 0; k < 4; ++k)
        (*prompts)->queueAnswer(Answer::Yes);
    sheet->findChild<QPushButton*>(QStringLiteral("sakla"))->click();
    (*prompts)->clear();
    // Read back through a store of its own, so the check covers what reached the database and not
    // what the grid shows.
    const auto saved = attendance::SheetStore(db).month(month);
    ASSERT_EQ(saved.size(), 1u) << c.name;
    EXPECT_EQ(saved[0].toplam_gun, c.paidDays) << c.name;
    EXPECT_EQ(toKurus(saved[0].normal_ucret), toKurus(c.pay)) << c.name;

    // The payroll run.
    payroll::RunSetup s;
    s.db = db;
    s.month = month;
    // The run gets the same parameters as the monthly sheet, whichever month it asks for.
    s.params = [this](const WorkingPeriod&) -> rates::MonthParams { return params; };
    for (int k = 0; k < 4; ++k)
        (*prompts)->queueAnswer(Answer::Yes);
    const payroll::RunOutcome out = payroll::PayrollRun(std::move(s)).yukle();
    ASSERT_EQ(out.status, payroll::RunOutcome::Status::Done) << out.message.toStdString();
    (*prompts)->clear();
    const Row bordro = *RowStore(db, QStringLiteral("bordro")).first(Where(QStringLiteral("bordro_ay"), month.text()));
    EXPECT_EQ(bordro.integer(QStringLiteral("ssk_gun")), c.paidDays) << c.name;
    EXPECT_EQ(toKurus(bordro.number(QStringLiteral("toplam_brut_ucret"))), toKurus(c.pay)) << c.name;
    EXPECT_EQ(toKurus(bordro.number(QStringLiteral("ssk_matrahi"))), toKurus(c.sgkBase)) << c.name;
    EXPECT_EQ(toKurus(bordro.number(QStringLiteral("yevmiye"))), toKurus(c.daily)) << c.name;

    // The rows both declarations read, and the two files.
    const auto rows = declarations::declarationRows(db, {month}, {}, false, declarations::RowOrder::ByDocumentAndLaw);
    ASSERT_EQ(rows.size(), 1u) << c.name;
    // A missing day count becomes -1, which no case expects, so it fails the check.
    EXPECT_EQ(rows[0].ssk_gun.value_or(-1), c.paidDays) << c.name;
    EXPECT_EQ(toKurus(rows[0].ssk_matrahi), toKurus(c.sgkBase)) << c.name;

    // The SGK file is built from the rows just checked, with the month's ceiling for the base.
    const declarations::SgkXmlResult sgk =
        declarations::buildSgkXml(declarations::companyEmployer(company()), rows, month, QStringLiteral("A"), params.ssktavan);
    ASSERT_TRUE(sgk.ok()) << sgk.refusal.toStdString();
    const auto insured = firstSgkInsured(sgk.bytes);
    ASSERT_FALSE(insured.empty()) << c.name;
    EXPECT_EQ(insured.at(QStringLiteral("GUN")).toInt(), c.paidDays) << c.name;
    EXPECT_EQ(fileKurus(insured.at(QStringLiteral("PEK"))), toKurus(c.sgkBase)) << c.name;

    // The withholding declaration is not handed those rows: its prefill gets the database and the
    // month, so this is a second path from the saved payroll to a file.
    declarations::PayrollDeclarationSetup setup;
    setup.db = db;
    setup.month = month;
    setup.company = company();
    setup.ceiling = params.ssktavan;
    setup.asgariucret = params.asgariucret;
    setup.dv = params.dv;
    declarations::Declaration d = cleanDeclaration();
    declarations::prefillDeclaration(d, setup, 1, {});
    d.year = QStringLiteral("2025");
    const auto muhsgk = firstInsured(declarations::declarationXml(d));
    ASSERT_FALSE(muhsgk.empty()) << c.name;
    EXPECT_EQ(muhsgk.at(QStringLiteral("gun")).toInt(), c.paidDays) << c.name;
    // The earned wage in this file is held against the SGK base, the same figure that PEK carries
    // in the SGK file.
    EXPECT_EQ(fileKurus(muhsgk.at(QStringLiteral("hakEdilenUcret"))), toKurus(c.sgkBase)) << c.name;
}

// 1 and 23 April, 1 and 19 May 2025 are holidays; Sundays the person's rest day.
INSTANTIATE_TEST_SUITE_P(
    Months, HourlyPayDays,
    ::testing::Values(
        // 150 h on the 20 working days: 18.000,00 over 20 days, not 22, and no floor of 22 days.
        HourlyMonthCase{"April2025WorkingDays", 4, weekdaysOf(4, {1, 23}), 20, 18000, 900, 18000},
        // The two holidays among the 20 days worked: each counts once.
        HourlyMonthCase{"April2025HolidaysWorked", 4, firstOf(weekdaysOf(4, {}), 20), 20, 18000, 900, 18000},
        HourlyMonthCase{"May2025WorkingDays", 5, weekdaysOf(5, {1, 19}), 20, 18000, 900, 18000},
        HourlyMonthCase{"May2025HolidaysWorked", 5, firstOf(weekdaysOf(5, {}), 20), 20, 18000, 900, 18000},
        // 225 h: a whole month.
        HourlyMonthCase{"April2025WholeMonth", 4, firstDays(30), 30, 27000, 900, 27000},
        HourlyMonthCase{"May2025WholeMonth", 5, firstDays(30), 30, 27000, 900, 27000}),
    [](const ::testing::TestParamInfo<HourlyMonthCase>& i) { return std::string(i.param.name); });

} // namespace
} // namespace velmora::test
