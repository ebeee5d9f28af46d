// "BORDRO HESAPLA" pays each saved sheet row as it stands, or asks first: walked over every kind
// of card a row is built from, every way the clerk sets the row's wage, every later change of the
// card, for a person with and without a row in the hourly sheet. Every figure paid is the row's,
// in the row's kind, or the one the question named, in the kind it named. A row the correction
// window deleted leaves nothing of it in the payroll, and a sheet whose rows are all deleted is
// asked about as one with some rows left. Driven through the windows' own buttons; figures in
// whole kuruş.
#include "attendance/TaylikpunajF.h"
#include "attendance/TpuantajmanF.h"
#include "attendance/sheet_grid.h"
#include "attendance/sheet_store.h"
#include "common/connections.h"
#include "common/number_text.h"
#include "common/prompter.h"
#include "common/rounding.h"
#include "common/row_store.h"
#include "payroll/sheet_wages.h"
#include "personnel/pers_schema.h"
#include "shell/hooks.h"
#include "shell/windows.h"

#include "assembled_program.h"
#include "company_with_data.h"
#include "grid_clicks.h"
#include "monthly_sheet.h"
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace velmora::test {
namespace {

namespace col = attendance::col;

class RunPaysTheRow : public ProgramWalk {
public:
    void SetUp() override
    {
        startWalk({QStringLiteral("A")});
        logInto(QStringLiteral("A"));
        fillCompanyWithData(*prompts);
        sheetMonth() = january();
    }
    static QSqlDatabase db() { return connections().db(Conn::Company); }
    static WorkingPeriod january() { return WorkingPeriod(2024, 1); }
    // The month whose sheet and payroll the steps below work on (January unless a test says).
    static WorkingPeriod& sheetMonth()
    {
        static WorkingPeriod m = january();
        return m;
    }
    static Row cardOf(const QString& code)
    {
        return RowStore(db(), pers::table).first(Where(QStringLiteral("pkod"), code)).value_or(Row{});
    }
    static void setCard(const QString& code, const Row& values)
    {
        RowStore(db(), pers::table).updateWhere(Where(QStringLiteral("pkod"), code), values);
    }
    // The card as the sheet and the run read its wage.
    static payroll::CardRecord cardRecord(const QString& code)
    {
        const Row c = cardOf(code);
        const payroll::CardWage w{c.text(pers::bruttenmi), c.number(pers::brut), c.number(pers::net), c.text(pers::gunluktenmi) == u"E"_qs,
                                  c.isEmpty(pers::gunluk) ? std::nullopt : std::optional<double>(c.number(pers::gunluk))};
        return payroll::cardRecordOf(w, 0);
    }
    static std::optional<attendance::SheetRow> saved(const QString& code)
    {
        return attendance::SheetStore(db()).person(sheetMonth(), code);
    }
    static Row paidRow(const QString& code)
    {
        return RowStore(db(), QStringLiteral("bordro"))
            .first(Where(QStringLiteral("bordro_ay"), sheetMonth().text()).and_(QStringLiteral("personel_kodu"), code))
            .value_or(Row{});
    }
    void answerAll(Answer a)
    {
        prompts->clear();
        for (int k = 0; k < 12; ++k)
            prompts->queueAnswer(a);
    }
    QString toldWith(const QString& part)
    {
        for (const auto& r : prompts->records())
            if (r.text.contains(part))
                return r.text;
        return {};
    }
    QString told() { return prompts->texts().join(u" / "_qs); }
    attendance::TaylikpunajF* openSheet()
    {
        attendance::TaylikpunajF* sheet = openMonthlySheet(*prompts);
        if (sheet && !sheet->isActiveWindow())
            QApplication::setActiveWindow(sheet);
        return sheet;
    }
    void fetch(attendance::TaylikpunajF* sheet, const char* typed)
    {
        ASSERT_TRUE(chooseSheetSource(sheet, typed));
        answerAll(Answer::Yes);
        pressNamedButton(sheet, "verialButton");
    }
    // The person's correction window, opened by a double click on his row.
    attendance::TpuantajmanF* openCorrection(attendance::TaylikpunajF* sheet, const QString& code)
    {
        const int row = sheet->grid().findRow(code);
        EXPECT_GE(row, 0) << code.toStdString();
        if (row < 0)
            return nullptr;
        doubleClickCell(sheet->view(), row, col::Prim);
        attendance::TpuantajmanF* w = sheet->correctionWindow();
        EXPECT_TRUE(w && w->isVisible()) << code.toStdString();
        return w && w->isVisible() ? w : nullptr;
    }
    // Typed into a box of the correction window, then SAKLA and KAPAT.
    void correct(attendance::TaylikpunajF* sheet, const QString& code, const char* field, const char* keys)
    {
        answerAll(Answer::Yes);
        attendance::TpuantajmanF* w = openCorrection(sheet, code);
        ASSERT_TRUE(w);
        typeIntoCorrectionBox(w, field, keys);
        pressNamedButton(w, "sakla");
        pressNamedButton(w, "JvXPButton1");
    }
    // "BU PERSONELİN PUANTAJINI SİL" in the person's correction window, Yes, and KAPAT.
    void deleteRow(attendance::TaylikpunajF* sheet, const QString& code)
    {
        answerAll(Answer::Yes);
        attendance::TpuantajmanF* w = openCorrection(sheet, code);
        ASSERT_TRUE(w);
        pressNamedButton(w, "silBut");
        ASSERT_FALSE(saved(code).has_value()) << code.toStdString() << ": " << told().toStdString();
        pressNamedButton(w, "JvXPButton1");
    }
    // "BORDRO HESAPLA" in the payroll window, every question answered `a`.
    void compute(Answer a = Answer::Yes)
    {
        ASSERT_EQ(shell::Hooks::run(shell::hook::PayrollRun), 1);
        QWidget* w = shell::WindowRegistry::existing(QStringLiteral("BordroFor"));
        ASSERT_NE(w, nullptr);
        answerAll(Answer::Yes);
        if (a != Answer::Yes) {
            // "yapılacaktır" answered Yes, every question after it `a`.
            prompts->clear();
            prompts->queueAnswer(Answer::Yes);
            for (int k = 0; k < 11; ++k)
                prompts->queueAnswer(a);
        }
        pressNamedButton(w, "yukle");
    }
    static std::vector<std::string> monthTexts() { return payrollRowTexts(db(), sheetMonth()); }
    // The program taken apart and started again on the same data root, logged into the company
    // on the month: nothing of the run before is left but the files.
    void restart() { restartOn(QStringLiteral("A"), sheetMonth()); }
};

// The kind of card the row is built from.
struct StartCard {
    const char* name;
    Row values;
};
// A way the clerk sets the person's wage in the sheet before "Sakla".
struct RowWay {
    const char* name;
    std::function<void(RunPaysTheRow&, attendance::TaylikpunajF*, const QString& code)> set;
    bool beforeTheKindColumn = false; // the row then stored as a file of before the kind column holds it
};
// A change of the card after the save.
struct CardChange {
    const char* name;
    std::function<Row(const Row& card)> values;
};

struct WalkCase {
    StartCard start;
    RowWay way;
    CardChange change;
    const char* person; // P003 has a row in the hourly sheet
    std::string name() const { return std::string(person) + "_" + start.name + "_" + way.name + "_" + change.name; }
};
void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.name(); }

class RowOrQuestion : public RunPaysTheRow, public ::testing::WithParamInterface<WalkCase> {};

// What the question said about one person: the figure Yes pays and its kind.
struct Named {
    QString kind;
    double figure = 0;
};
std::optional<Named> namedIn(const QString& question, const QString& code)
{
    const QString line = question.section(u'(' + code + u"): puantajda "_qs, 1).section(u'\n', 0, 0);
    if (line.isEmpty())
        return std::nullopt;
    const QString kind = line.section(u' ', 0, 0);
    static const QRegularExpression money(QStringLiteral("^-?\\d{1,3}(\\.\\d{3})*,\\d{2}"));
    const QRegularExpressionMatch m = money.match(line.section(u' ', 1, 1));
    if (!m.hasMatch() || (kind != u"brüt"_qs && kind != u"net"_qs && kind != u"günlük"_qs))
        return Named{kind, -1};
    return Named{kind, StrToMoney(m.captured(0))};
}

TEST_P(RowOrQuestion, EachFigurePaidIsTheRowsOrNamedByTheQuestion)
{
    const auto& [start, way, change, person] = GetParam();
    const QString code = QString::fromLatin1(person);
    setCard(code, start.values);
    attendance::TaylikpunajF* sheet = openSheet();
    ASSERT_TRUE(sheet);
    fetch(sheet, "Puantaj");
    way.set(*this, sheet, code);
    ASSERT_FALSE(HasFatalFailure());
    answerAll(Answer::Yes);
    pressNamedButton(sheet, "sakla");
    ASSERT_FALSE(toldWith(attendance::kMsgSheetSaved).isEmpty()) << told().toStdString();
    sheet->hide();
    if (way.beforeTheKindColumn)
        RowStore(db(), attendance::kTable)
            .updateWhere(Where(QStringLiteral("bordro_ay"), january().text()).and_(QStringLiteral("personel_kodu"), code),
                         Row{{QStringLiteral("ucret_bruttenmi"), QVariant()}, {QStringLiteral("ucret_kaynagi"), QVariant()},
                             {QStringLiteral("kart_ucreti"), QVariant()}, {QStringLiteral("kart_ucret_turu"), QVariant()}});
    const std::optional<attendance::SheetRow> row = saved(code);
    ASSERT_TRUE(row.has_value());
    // Whether the row's wage is the hourly sheet's pay: fed from it for a person who has one.
    const bool fromHours = std::string_view(way.name) == "hourly_sheet_fed" && code == u"P003"_qs;
    setCard(code, change.values(cardOf(code)));
    const payroll::CardRecord after = cardRecord(code);

    compute();
    ASSERT_FALSE(toldWith(QStringLiteral("tamamlandı")).isEmpty()) << told().toStdString();
    const Row paid = paidRow(code);
    const bool paidNet = paid.text(pers::bruttenmi) == u"H"_qs || paid.text(pers::bruttenmi) == u"A"_qs;
    const double paidWage = paidNet ? paid.number(QStringLiteral("sicil_net_ucret")) : paid.number(QStringLiteral("brut_hakedis"));
    const std::optional<Named> named = namedIn(toldWith(QStringLiteral("kartta")), code);
    if (named) {
        // Yes pays the figure named, in the kind named: the row's wage of its days.
        ASSERT_GE(named->figure, 0) << "a figure or a kind not named: " << toldWith(QStringLiteral("kartta")).toStdString();
        EXPECT_EQ(paidNet, named->kind == u"net"_qs) << named->kind.toStdString() << " named, paid as " << paid.text(pers::bruttenmi).toStdString();
        const double month = named->kind == u"günlük"_qs ? row->gucret * row->toplam_gun : row->gucret * 30;
        EXPECT_EQ(toKurus(named->figure), toKurus(named->kind == u"günlük"_qs ? row->gucret : month)) << "the question named another wage than the row's";
        EXPECT_EQ(toKurus(paidWage), toKurus(row->normal_ucret)) << "Yes paid another wage than the one named";
    } else {
        // Unasked: the row's own wage, in the kind it keeps, still what its source gives.
        EXPECT_FALSE(row->ucret_bruttenmi.isEmpty()) << "paid unasked in a kind the row does not keep";
        EXPECT_EQ(paidNet, row->ucret_bruttenmi == u"H"_qs) << "paid unasked in another kind than the row's";
        EXPECT_EQ(toKurus(paidWage), toKurus(row->normal_ucret)) << "paid unasked another wage than the row's";
        EXPECT_FALSE(row->gucret <= 0 && row->toplam_gun > 0) << "nothing paid for " << row->toplam_gun << " days, unasked";
        if (!fromHours) {
            EXPECT_EQ(row->kart_ucret_turu, after.kind) << "the card changed since the row was set, unasked";
            EXPECT_EQ(toKurus(row->kart_ucreti), toKurus(after.figure)) << "the card changed since the row was set, unasked";
        }
    }
}

const StartCard kStarts[] = {
    {"gross_card", Row{{pers::bruttenmi, u"E"_qs}, {pers::gunluktenmi, u"H"_qs}, {pers::brut, 45000.0}}},
    {"net_card", Row{{pers::bruttenmi, u"H"_qs}, {pers::gunluktenmi, u"H"_qs}, {pers::net, 30000.0}, {pers::brut, 30000.0}}},
    {"day_paid_card", Row{{pers::bruttenmi, u"E"_qs}, {pers::gunluktenmi, u"E"_qs}, {pers::gunluk, 1500.0}}},
};

const RowWay kWays[] = {
    {"built_from_the_card", [](RunPaysTheRow&, attendance::TaylikpunajF*, const QString&) {}},
    {"typed_daily_wage",
     [](RunPaysTheRow&, attendance::TaylikpunajF* s, const QString& c) { typeIntoSheetRow(s, c.toLatin1().constData(), col::Gucret, "1600"); }},
    {"yevmiye_typed", [](RunPaysTheRow& t, attendance::TaylikpunajF* s, const QString& c) { t.correct(s, c, "gucret", "1700"); }},
    {"yevmiye_of_zero", [](RunPaysTheRow& t, attendance::TaylikpunajF* s, const QString& c) { t.correct(s, c, "gucret", "0"); }},
    {"hourly_sheet_fed", [](RunPaysTheRow& t, attendance::TaylikpunajF* s, const QString&) { t.fetch(s, "Saatlik"); }},
    {"built_before_the_kind_column", [](RunPaysTheRow&, attendance::TaylikpunajF*, const QString&) {}, true},
};

const CardChange kChanges[] = {
    {"unchanged", [](const Row&) { return Row{}; }},
    {"raised",
     [](const Row& c) {
         if (c.text(pers::gunluktenmi) == u"E"_qs)
             return Row{{pers::gunluk, c.number(pers::gunluk) * 1.1}};
         if (c.text(pers::bruttenmi) == u"H"_qs)
             return Row{{pers::net, c.number(pers::net) * 1.1}};
         return Row{{pers::brut, c.number(pers::brut) * 1.1}};
     }},
    {"to_gross", [](const Row&) { return Row{{pers::bruttenmi, u"E"_qs}, {pers::gunluktenmi, u"H"_qs}, {pers::brut, 40000.0}}; }},
    {"to_net", [](const Row&) { return Row{{pers::bruttenmi, u"H"_qs}, {pers::gunluktenmi, u"H"_qs}, {pers::net, 40000.0}}; }},
    {"to_day_paid", [](const Row&) { return Row{{pers::bruttenmi, u"E"_qs}, {pers::gunluktenmi, u"E"_qs}, {pers::gunluk, 1600.0}}; }},
};

std::vector<WalkCase> walkCases()
{
    std::vector<WalkCase> cases;
    for (const char* person : {"P001", "P003"})
        for (const StartCard& s : kStarts)
            for (const RowWay& w : kWays)
                for (const CardChange& c : kChanges)
                    cases.push_back({s, w, c, person});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Walk, RowOrQuestion, ::testing::ValuesIn(walkCases()), [](const auto& info) { return info.param.name(); });

// The columns of a payroll row only the saved sheet fills: a row computed from the card alone
// holds none of them.
const char* const kSheetColumns[] = {"isgunu", "haftasonu", "yillik_izinli_gun", "bos_integ1", "bos_integ2", "ikramiye",
                                     "ilave_ucret", "is_riski", "ucretten_kesinti_saat", "ucretten_kesinti_tutar"};

// The sheet's rows deleted one by one with the correction window's delete, none left: the run
// names every person it would compute from the card alone before it writes, as it does while some
// rows are left; No writes nothing, Yes computes them from their cards alone.
TEST_F(RunPaysTheRow, ASheetWithEveryRowDeletedIsAskedAbout)
{
    attendance::TaylikpunajF* sheet = openSheet();
    ASSERT_TRUE(sheet);
    const QStringList codes{u"P001"_qs, u"P002"_qs, u"P003"_qs, u"P004"_qs};
    for (const QString& code : codes) {
        deleteRow(sheet, code);
        ASSERT_FALSE(HasFatalFailure());
    }
    sheet->hide();
    ASSERT_TRUE(attendance::SheetStore(db()).month(january()).empty());
    const std::vector<std::string> before = monthTexts();

    compute(Answer::No);
    const QString asked = toldWith(QStringLiteral("kayıtlı puantajı yok"));
    for (const QString& code : codes)
        EXPECT_TRUE(asked.contains(u'(' + code + u')')) << code.toStdString() << ": " << told().toStdString();
    EXPECT_TRUE(toldWith(QStringLiteral("tamamlandı")).isEmpty()) << told().toStdString();
    EXPECT_EQ(monthTexts(), before) << "computed though the clerk said No";

    compute();
    EXPECT_FALSE(toldWith(QStringLiteral("kayıtlı puantajı yok")).isEmpty()) << told().toStdString();
    EXPECT_FALSE(toldWith(QStringLiteral("tamamlandı")).isEmpty()) << told().toStdString();
    for (const QString& code : codes) {
        const Row r = paidRow(code);
        for (const char* f : kSheetColumns)
            EXPECT_EQ(toKurus(r.number(QString::fromLatin1(f))), 0) << code.toStdString() << " keeps " << f << " of a deleted sheet row";
    }
}

// A row deleted by the correction window after its bonus was paid: the run asks, and Yes pays
// exactly what it pays a person whose row was deleted before any bonus, from the card alone.
TEST_F(RunPaysTheRow, ADeletedRowLeavesNothingOfItInThePayroll)
{
    const QString code = u"P001"_qs;
    attendance::TaylikpunajF* sheet = openSheet();
    ASSERT_TRUE(sheet);
    deleteRow(sheet, code);
    ASSERT_FALSE(HasFatalFailure());
    sheet->hide();
    compute();
    ASSERT_FALSE(toldWith(QStringLiteral("tamamlandı")).isEmpty()) << told().toStdString();
    const QVariantMap fromTheCard = paidRow(code).toMap();

    // Written again with a bonus, and paid.
    sheet = openSheet();
    ASSERT_TRUE(sheet);
    typeIntoSheetRow(sheet, "P001", col::Prim, "555");
    answerAll(Answer::Yes);
    pressNamedButton(sheet, "sakla");
    ASSERT_FALSE(toldWith(attendance::kMsgSheetSaved).isEmpty()) << told().toStdString();
    ASSERT_TRUE(saved(code).has_value());
    sheet->hide();
    compute();
    ASSERT_EQ(toKurus(paidRow(code).number(QStringLiteral("ikramiye"))), 55500) << told().toStdString();

    // Deleted again: computed as the question says, from the card alone.
    sheet = openSheet();
    ASSERT_TRUE(sheet);
    deleteRow(sheet, code);
    ASSERT_FALSE(HasFatalFailure());
    sheet->hide();
    compute();
    EXPECT_TRUE(toldWith(QStringLiteral("kayıtlı puantajı yok")).contains(u"(P001)"_qs)) << told().toStdString();
    EXPECT_FALSE(toldWith(QStringLiteral("tamamlandı")).isEmpty()) << told().toStdString();
    const QVariantMap paid = paidRow(code).toMap();
    for (auto it = fromTheCard.cbegin(); it != fromTheCard.cend(); ++it)
        EXPECT_EQ(paid.value(it.key()).toString().toStdString(), it.value().toString().toStdString()) << it.key().toStdString();
}

// A month's sheet saved and never computed, its rows deleted one by one with the correction
// window's delete, none left: the run names every person it would compute from the card alone
// before it writes, as it does while some rows are left, also after the program is started
// again; No writes nothing, Yes computes them from their cards and the next run asks no more.
TEST_F(RunPaysTheRow, ASheetNeverComputedWithEveryRowDeletedIsAskedAboutAlsoAfterARestart)
{
    sheetMonth() = WorkingPeriod(2024, 2);
    ASSERT_TRUE(shell::Login::changeMonth(sheetMonth()));
    attendance::TaylikpunajF* sheet = openSheet();
    ASSERT_TRUE(sheet);
    answerAll(Answer::Yes);
    pressNamedButton(sheet, "sakla");
    ASSERT_FALSE(toldWith(attendance::kMsgSheetSaved).isEmpty()) << told().toStdString();
    QStringList codes;
    for (const attendance::SheetRow& r : attendance::SheetStore(db()).month(sheetMonth()))
        codes << r.personel_kodu;
    ASSERT_GE(codes.size(), 3);
    for (const QString& code : std::as_const(codes)) {
        deleteRow(sheet, code);
        ASSERT_FALSE(HasFatalFailure());
    }
    sheet->hide();
    ASSERT_TRUE(attendance::SheetStore(db()).month(sheetMonth()).empty());
    const std::vector<std::string> before = monthTexts();

    const auto askedAboutEveryone = [&](const char* when) {
        const QString asked = toldWith(QStringLiteral("kayıtlı puantajı yok"));
        for (const QString& code : std::as_const(codes))
            EXPECT_TRUE(asked.contains(u'(' + code + u')')) << when << " " << code.toStdString() << ": " << told().toStdString();
    };
    compute(Answer::No);
    askedAboutEveryone("before the restart");
    EXPECT_TRUE(toldWith(QStringLiteral("tamamlandı")).isEmpty()) << told().toStdString();
    EXPECT_EQ(monthTexts(), before) << "computed though the clerk said No";

    restart();
    ASSERT_FALSE(HasFatalFailure());
    compute(Answer::No);
    askedAboutEveryone("after the restart");
    EXPECT_EQ(monthTexts(), before) << "computed though the clerk said No";

    compute();
    askedAboutEveryone("answered Yes");
    EXPECT_FALSE(toldWith(QStringLiteral("tamamlandı")).isEmpty()) << told().toStdString();
    for (const QString& code : std::as_const(codes))
        EXPECT_EQ(paidRow(code).integer(QStringLiteral("isgunu")), 0) << code.toStdString() << " paid from a deleted row";

    compute();
    EXPECT_TRUE(toldWith(QStringLiteral("kayıtlı puantajı yok")).isEmpty()) << "asked again: " << told().toStdString();
    EXPECT_FALSE(toldWith(QStringLiteral("tamamlandı")).isEmpty()) << told().toStdString();
}

} // namespace
} // namespace velmora::test
