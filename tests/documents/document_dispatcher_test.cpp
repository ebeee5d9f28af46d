/*
 * Checks how a document item number, taken with a person, company and workplace context and a set
 * of print options, becomes a plan: an action, an extra-information kind and grid, and a list of
 * texts for named memos. Nothing is rendered or stored here. The helpers build the context and
 * options, the tests ask the dispatcher for a plan, and the result is read back by memo name.
 * Texts in square brackets are report expressions that the plan passes on unresolved, so they show
 * which record a text would come from.
 */
#include "documents/document_dispatcher.h"

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::documents;

namespace {

// The company keeps its registration number in nine separate fields. Each piece has a different
// value, so a piece that lands in the wrong memo shows up; joined in order they read
// 4-1234-01-02-1234567-034-05-67-000.
QVariantMap dispatchCompany()
{
    return {{"firmaadi", "Deneme A.Ş."}, {"sskM", "4"},       {"sskISKOLU", "1234"}, {"sskUNITEY", "01"},
            {"sskUNITEE", "02"},         {"sskISYERISIRA", "1234567"}, {"sskILKODU", "034"},
            {"sskILCE", "05"},           {"sskKONTROL", "67"}, {"sskARACI", "000"}};
}

// The workplace name goes into the person's row, while the workplace record is passed separately.
// Tests can therefore make the two disagree: a record with no name on the person, or a name for
// which no record was found.
DocumentContext dispatchContext(const QString& workplaceName, std::optional<QVariantMap> workplace)
{
    DocumentContext c;
    c.person = PersonRow(Row{{"pkod", "P1"}, {"adi", "Ali"}, {"soyadi", "Kaya"}, {"isyeri", workplaceName}});
    c.company = dispatchCompany();
    c.workplace = std::move(workplace);
    return c;
}

// A workplace spreads its number over two fields: altisyeri1 holds the first 23 characters and
// aciklama the rest. altisyeri2 and altisyeri3 carry the address.
QVariantMap dispatchWorkplace(const QString& number, const QString& control)
{
    return {{"anaisyeri", "Şube"}, {"altisyeri1", number}, {"altisyeri2", "Cadde 1"}, {"altisyeri3", "Kat 2"},
            {"aciklama", control}};
}

// The two dates are set whatever the flags say and differ from each other, so an expected
// 14.03.2025 or 01.06.2025 tells which one the plan picked.
DocumentOptions dispatchOptions(bool documentDate, bool noDate, bool byWorkplace)
{
    DocumentOptions o;
    o.documentDate = QDate(2025, 3, 14);
    o.today = QDate(2025, 6, 1);
    o.printDocumentDate = documentDate;
    o.printNoDate = noDate;
    o.byWorkplace = byWorkplace;
    return o;
}

TEST(DocumentItems, ThirtySixCaptionsAndTheEndingItemsRunTheirOwn)
{
    const QStringList texts = DocumentDispatcher::itemTexts();
    ASSERT_EQ(texts.size(), 36);
    EXPECT_EQ(texts[0], QStringLiteral("İşe Giriş Bildirgesi (Ek 4)"));
    EXPECT_EQ(texts[35], QStringLiteral("Çalışma Belgesi"));
    // The second pair of braces makes an empty optional, meaning no workplace record at all, not a
    // record without fields.
    const DocumentContext c = dispatchContext({}, {});
    const DocumentOptions o = dispatchOptions(true, false, false);
    for (int item : {6, 7, 8, 12, 13, 20, 22, 34})
        EXPECT_EQ(DocumentDispatcher::plan(item, c, o).action, DocumentAction::Ending) << item;
    for (int item = 0; item < 36; ++item)
        EXPECT_NE(DocumentDispatcher::plan(item, c, o).action, DocumentAction::Disabled) << item;
    // Valid items run from 0 to 35. One past the end and -1 must both give None instead of reading
    // outside the item table.
    EXPECT_EQ(DocumentDispatcher::plan(36, c, o).action, DocumentAction::None);
    EXPECT_EQ(DocumentDispatcher::plan(-1, c, o).action, DocumentAction::None);
}

// One row of the date table: the two date flags, the expected text, and whether the report has to
// evaluate that text instead of printing it as it stands.
struct DateCase {
    const char* name;
    bool documentDate;
    bool noDate;
    const char* text;
    bool expression;
};
class StandardDateTable : public ::testing::TestWithParam<DateCase> {};

TEST_P(StandardDateTable, ServiceCertificateDate)
{
    const auto& c = GetParam();
    const DocumentPlan p = DocumentDispatcher::plan(14, dispatchContext({}, {}), dispatchOptions(c.documentDate, c.noDate, false));
    const MemoWrite* w = lastWrite(p.writes, QStringLiteral("Memo1"));
    // Must stop the test here, because the pointer is null when the plan has no write for the memo
    // and the next lines dereference it.
    ASSERT_NE(w, nullptr) << c.name;
    EXPECT_EQ(w->text, QString::fromUtf8(c.text)) << c.name;
    EXPECT_EQ(w->expression, c.expression) << c.name;
}

// The no-date flag wins over both other choices. With both flags off the plan writes [DATE] marked
// as an expression; with no-date on it writes an empty plain text. The lambda turns the case name
// into the test name, so names must be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Dates, StandardDateTable, ::testing::Values(
    DateCase{"document_date", true, false, "14.03.2025", false},
    DateCase{"date_of_printing", false, false, "[DATE]", true},
    DateCase{"no_date_over_document_date", true, true, "", false},
    DateCase{"no_date_over_printing", false, true, "", false}),
    [](const auto& info) { return std::string(info.param.name); });

// A workplace record and the by-workplace option are both present, but the person names no
// workplace, so the company must be used. The record carries the same digits as the company; what
// reveals the source is the dashed form of the number and the girisF expressions in the address.
TEST(DocumentEmployerBlocks, EmptyWorkplaceUsesTheCompanyEverywhere)
{
    const DocumentContext c = dispatchContext({}, dispatchWorkplace("41234010212345670340567", "000"));
    const DocumentOptions o = dispatchOptions(true, false, true);
    const DocumentPlan letter = DocumentDispatcher::plan(14, c, o);
    EXPECT_EQ(writtenText(letter.writes, "Memo18"), QStringLiteral("4-1234-01-02-1234567-034-05-67-000"));
    EXPECT_TRUE(writtenText(letter.writes, "Memo61").startsWith(QStringLiteral("[girisF.ffTable1.\"adres\"]")));
    const DocumentPlan sgk = DocumentDispatcher::plan(1, c, o);
    EXPECT_EQ(writtenText(sgk.writes, "Memo158"),
              QStringLiteral("[girisF.ffTable1.\"adres\"]\r[girisF.ffTable1.\"ilce\"] / [girisF.ffTable1.\"il\"]"));
    EXPECT_EQ(writtenText(sgk.writes, "Memo123"), QStringLiteral("1234567"));
    // The contract puts the whole address on one line with a space where the form above has a
    // carriage return.
    const DocumentPlan contract = DocumentDispatcher::plan(10, c, o);
    EXPECT_EQ(writtenText(contract.writes, "Memo7"),
              QStringLiteral("[girisF.ffTable1.\"adres\"] [girisF.ffTable1.\"ilce\"] / [girisF.ffTable1.\"il\"]"));
    const DocumentPlan form2 = DocumentDispatcher::plan(33, c, o);
    // With no workplace name this form gets no write for Memo101, which is different from writing
    // an empty text. A name without a record does write the company address there, as the Form2
    // test shows.
    EXPECT_EQ(lastWrite(form2.writes, "Memo101"), nullptr);
}

TEST(DocumentEmployerBlocks, WorkplaceBlocksUseItsFields)
{
    const DocumentContext c = dispatchContext("Şube", dispatchWorkplace("41234010212345670340567", "000"));
    const DocumentOptions o = dispatchOptions(true, false, true);
    const DocumentPlan letter = DocumentDispatcher::plan(15, c, o);
    EXPECT_EQ(writtenText(letter.writes, "Memo18"),
              QStringLiteral("[isyeriF.isyeriTable.\"altisyeri1\"][isyeriF.isyeriTable.\"aciklama\"]"));
    // The letter prints the workplace number through two field expressions set side by side
    // without dashes, so the write has to be flagged for evaluation or the brackets would be
    // printed.
    EXPECT_TRUE(lastWrite(letter.writes, "Memo18")->expression);
    EXPECT_EQ(writtenText(DocumentDispatcher::plan(0, c, o).writes, "Memo158"),
              QStringLiteral("İşverenin/İşyerinin/İlgili Kuruluşun Adresi\r[isyeriF.isyeriTable.\"altisyeri2\"] "
                             "[isyeriF.isyeriTable.\"altisyeri3\"]"));
}

struct SplitCase {
    const char* name;
    const char* number;
    std::array<const char*, 9> parts;
};
class WorkplaceNumberTable : public ::testing::TestWithParam<SplitCase> {};

// The nine boxes take 1, 4, 2, 2, 7, 3, 2, 2 and up to 3 characters. The first eight add up to 23,
// which is why the test number is cut there into its two fields.
TEST_P(WorkplaceNumberTable, SplitsIntoTheNineBoxes)
{
    const auto& c = GetParam();
    const QString n = QString::fromLatin1(c.number);
    const DocumentContext ctx = dispatchContext("Şube", dispatchWorkplace(n.left(23), n.mid(23)));
    const DocumentPlan p = DocumentDispatcher::plan(2, ctx, dispatchOptions(true, false, true));
    // The memo numbers have gaps, so the boxes are listed in the order of the pieces.
    const char* memos[9] = {"Memo98", "Memo100", "Memo120", "Memo121", "Memo123", "Memo125", "Memo127", "Memo129", "Memo131"};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(writtenText(p.writes, QString::fromLatin1(memos[i])), QString::fromLatin1(c.parts[std::size_t(i)]))
            << c.name << " part " << i;
}

// A 24-character number is already split, its last box taking the single character left. At 23 the
// second field is empty and all nine boxes fall back to the company's pieces.
INSTANTIATE_TEST_SUITE_P(Numbers, WorkplaceNumberTable, ::testing::Values(
    SplitCase{"full_26", "ABBBBCCDDEEEEEEEFFFGGHHIII", {"A", "BBBB", "CC", "DD", "EEEEEEE", "FFF", "GG", "HH", "III"}},
    SplitCase{"intermediary_one_character", "ABBBBCCDDEEEEEEEFFFGGHHI", {"A", "BBBB", "CC", "DD", "EEEEEEE", "FFF", "GG", "HH", "I"}},
    SplitCase{"short_23_prints_company", "ABBBBCCDDEEEEEEEFFFGGHH",
              {"4", "1234", "01", "02", "1234567", "034", "05", "67", "000"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Two plans are made in a row to show that nothing of the first workplace is carried into the
// second, whose person names a workplace without a record.
TEST(DocumentEmployerBlocks, UnknownWorkplaceAfterAnotherPrintGetsTheCompanyBlock)
{
    const DocumentOptions o = dispatchOptions(true, false, true);
    const DocumentPlan first = DocumentDispatcher::plan(
        0, dispatchContext("Şube", dispatchWorkplace("99999999999999999999999", "999")), o);
    EXPECT_EQ(writtenText(first.writes, "Memo123"), QStringLiteral("9999999"));
    const DocumentPlan second = DocumentDispatcher::plan(0, dispatchContext("Yok", std::nullopt), o);
    EXPECT_EQ(writtenText(second.writes, "Memo123"), QStringLiteral("1234567"));
    EXPECT_EQ(writtenText(second.writes, "Memo158"),
              QStringLiteral("İşverenin/İşyerinin/İlgili Kuruluşun Adresi\r[girisF.ffTable1.\"adres\"]\r"
                             "[girisF.ffTable1.\"ilce\"] / [girisF.ffTable1.\"il\"]"));
}

// The no-date flag is on, yet Memo16 still gets a date: this document does not follow the rule of
// the date table above. With the document date switched off it takes today's date.
TEST(DocumentOvertimeConsent, YearOfTheDocumentDateAlsoWithoutItsBox)
{
    const DocumentPlan p = DocumentDispatcher::plan(24, dispatchContext({}, {}), dispatchOptions(false, true, false));
    EXPECT_EQ(writtenText(p.writes, "Memo16"), QStringLiteral("01.06.2025")); // today
    const QString text = writtenText(p.writes, "Memo17");
    EXPECT_TRUE(text.contains(QStringLiteral(" hükmüne istinaden 01/01/2025-31/12/2025 döneminde "))) << text.toStdString();
    // The break is matched character by character, line feed before carriage return, twice.
    EXPECT_TRUE(text.contains(QStringLiteral("çalışmaktayım.\n\r\n\rİş Kanuna")));
}


TEST(DocumentFamilyForm, SixOfEightChildrenAndTheSpouseMarks)
{
    DocumentContext c = dispatchContext({}, {});
    c.person.set("medeni_hali", "Evli");
    c.person.set("escalisiyor", "H");
    c.person.set("es_adi", "Ayşe");
    // Eight children are offered and the form takes six. Each gets its own name, school and birth
    // year, the first being born in 2011, so a shifted row is noticed.
    for (int i = 1; i <= 8; ++i) {
        ChildRow k;
        k.cocuk_adi = QStringLiteral("Çocuk%1").arg(i);
        k.okul_adi = QStringLiteral("Okul%1").arg(i);
        k.dogumtarihi = QDate(2010 + i, 1, 2);
        c.children.push_back(k);
    }
    const DocumentPlan p = DocumentDispatcher::plan(32, c, dispatchOptions(true, false, false));
    EXPECT_EQ(writtenText(p.writes, "Memo133"), QStringLiteral("Tarih      : 14.03.2025"));
    EXPECT_EQ(writtenText(p.writes, "Memo19"), QStringLiteral("X"));
    EXPECT_EQ(writtenText(p.writes, "Memo18"), QString());
    EXPECT_EQ(writtenText(p.writes, "Memo43"), QStringLiteral("X"));
    EXPECT_EQ(writtenText(p.writes, "Memo42"), QString());
    EXPECT_EQ(writtenText(p.writes, "Memo65"), QStringLiteral("Çocuk1"));
    EXPECT_EQ(writtenText(p.writes, "Memo67"), QStringLiteral("02.01.2011"));
    EXPECT_EQ(writtenText(p.writes, "Memo69"), QStringLiteral("Ali"));
    EXPECT_EQ(writtenText(p.writes, "Memo70"), QStringLiteral("Ayşe"));
    EXPECT_EQ(writtenText(p.writes, "Memo120"), QStringLiteral("Çocuk6"));
    EXPECT_EQ(writtenText(p.writes, "Memo128"), QStringLiteral("Okul6"));
    // Searches every write instead of chosen memos, so a seventh or eighth child cannot turn up in
    // some other box.
    for (const MemoWrite& w : p.writes)
        EXPECT_FALSE(w.text.contains(QStringLiteral("Çocuk7")) || w.text.contains(QStringLiteral("Çocuk8")));
}

// The two pairs of marks are set independently: a single person whose spouse flag says E still
// gets the X in Memo42. Without the document date the line carries today's date as plain text, not
// [DATE].
TEST(DocumentFamilyForm, SingleWithWorkingSpouseFlag)
{
    DocumentContext c = dispatchContext({}, {});
    c.person.set("medeni_hali", "Bekar");
    c.person.set("escalisiyor", "E");
    const DocumentPlan p = DocumentDispatcher::plan(32, c, dispatchOptions(false, false, false));
    EXPECT_EQ(writtenText(p.writes, "Memo18"), QStringLiteral("X"));
    EXPECT_EQ(writtenText(p.writes, "Memo42"), QStringLiteral("X"));
    EXPECT_EQ(writtenText(p.writes, "Memo43"), QString());
    EXPECT_EQ(writtenText(p.writes, "Memo133"), QStringLiteral("Tarih      : 01.06.2025"));
}

TEST(DocumentForm2, DateAndKinds)
{
    const DocumentPlan one = DocumentDispatcher::plan(33, dispatchContext({}, {}), dispatchOptions(false, false, false));
    EXPECT_EQ(one.kind, ExtraKind::Form2);
    EXPECT_EQ(writtenText(one.writes, "Memo86"), QStringLiteral("[DATE]"));
    // The plan for all personnel is made from the options alone; it takes no person context.
    const DocumentPlan all = DocumentDispatcher::form2AllPlan(dispatchOptions(true, false, false));
    EXPECT_EQ(all.kind, ExtraKind::Form2All);
    EXPECT_EQ(all.templateName, QStringLiteral("Form2_tum"));
    EXPECT_EQ(writtenText(all.writes, "Memo86"), QStringLiteral("14.03.2025"));
    const DocumentPlan missing =
        DocumentDispatcher::plan(33, dispatchContext("Yok", std::nullopt), dispatchOptions(true, false, true));
    EXPECT_TRUE(writtenText(missing.writes, "Memo101").startsWith(QStringLiteral("[girisF.ffTable1.\"adres\"]\r")));
}

TEST(DocumentKinds, ExtraInformationDocuments)
{
    const DocumentContext c = dispatchContext({}, {});
    const DocumentOptions o = dispatchOptions(true, false, false);
    // Items 2 and 3 share one kind, as do 4 and 5, and differ only in the grid layout, so both
    // values are compared for each row.
    struct K { int item; ExtraKind kind; GridLayout grid; };
    for (const K& k : {K{1, ExtraKind::Vizite, GridLayout::Vizite}, K{2, ExtraKind::RelativeVizite, GridLayout::Spouse},
                       K{3, ExtraKind::RelativeVizite, GridLayout::Child}, K{4, ExtraKind::RelativeHealth, GridLayout::Spouse},
                       K{5, ExtraKind::RelativeHealth, GridLayout::Child}, K{16, ExtraKind::Iab, GridLayout::Iab}}) {
        const DocumentPlan p = DocumentDispatcher::plan(k.item, c, o);
        EXPECT_EQ(p.action, DocumentAction::ExtraInfo) << k.item;
        EXPECT_EQ(p.kind, k.kind) << k.item;
        EXPECT_EQ(p.grid, k.grid) << k.item;
    }
    EXPECT_EQ(DocumentDispatcher::plan(9, c, o).action, DocumentAction::AnnualLeave);
    EXPECT_EQ(DocumentDispatcher::plan(18, c, o).action, DocumentAction::SgkEntryExit);
    EXPECT_EQ(DocumentDispatcher::plan(23, c, o).action, DocumentAction::SgkServiceQuery);
}

} // namespace
