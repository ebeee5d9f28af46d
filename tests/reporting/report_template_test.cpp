/*
 * Checks how report templates in JSON are parsed, refused and found on disk. Text goes through
 * parseTemplate or loadTemplateFile, which give back either a template or an empty result with a
 * message in the error string, and the tests then look up bands and objects by name. Another group
 * covers the "list" shorthand, which the parser turns into ordinary header, data and total memos.
 * The last tests leave the parser's inline JSON for the disk: opening a report that does not
 * exist, and loading the templates under the shipped folder.
 */
#include "common/paths.h"
#include "common/prompter.h"
#include "report_fixture.h"
#include "reporting/report_template.h"
#include "test_support.h"

#include <QDir>

using namespace velmora::reporting;
using namespace velmora::reporting::test;

namespace {

// An aggregate with a base: the first initialiser of each case fills NamedCase, the next two fill
// json and mentions. Adding a member in between shifts the cases below.
struct BadTemplate : velmora::test::NamedCase {
    const char* json;
    const char* mentions;  // a part of the error message
};

class RejectsTemplate : public ::testing::TestWithParam<BadTemplate> {};

TEST_P(RejectsTemplate, NamingWhereTheFaultIs)
{
    const auto& c = GetParam();
    QString error;
    // The explicit has_value() matters: the refusal must come back as an empty result, with the
    // reason in error.
    EXPECT_FALSE(parseTemplate(QByteArray(c.json), &error).has_value());
    // Matches a fragment, so the wording may change as long as the culprit stays named. For
    // badExpression that is the path "S/Memo1", band first and then object.
    EXPECT_TRUE(error.contains(QString::fromUtf8(c.mentions))) << error.toStdString();
}

// Each case carries one fault. In duplicateName, "Memo1" and "memo1" clash because names are
// compared without regard to case. In badHighlight, "[Line#] mod" lacks its right operand. In
// detailWithoutMaster, the master "Yok" is no band of the template.
INSTANTIATE_TEST_SUITE_P(
    Templates, RejectsTemplate,
    ::testing::Values(
        BadTemplate{"notJson", "{", "JSON"},
        BadTemplate{"unknownBand", R"({"bands": [{"type": "groupHeader", "name": "G"}]})", "groupHeader"},
        BadTemplate{"duplicateName",
                    R"({"bands": [{"type": "summary", "name": "S", "objects": [
                        {"name": "Memo1", "rect": [0,0,1,1]}, {"name": "memo1", "rect": [0,0,1,1]}]}]})",
                    "memo1"},
        BadTemplate{"badExpression",
                    R"({"bands": [{"type": "summary", "name": "S", "objects": [
                        {"name": "Memo1", "rect": [0,0,1,1], "text": "Toplam [1 +]"}]}]})",
                    "S/Memo1"},
        BadTemplate{"badHighlight",
                    R"({"bands": [{"type": "summary", "name": "S", "objects": [
                        {"name": "Memo1", "rect": [0,0,1,1], "highlight": {"condition": "[Line#] mod"}}]}]})",
                    "vurgulama"},
        BadTemplate{"missingRect", R"({"bands": [{"type": "summary", "name": "S", "objects": [{"name": "M"}]}]})", "rect"},
        BadTemplate{"badPaper", R"({"page": {"size": "A3"}})", "A4"},
        BadTemplate{"badColor",
                    R"({"bands": [{"type": "summary", "name": "S", "objects": [
                        {"name": "M", "rect": [0,0,1,1], "fill": "gri"}]}]})",
                    "gri"},
        BadTemplate{"detailWithoutMaster",
                    R"({"bands": [{"type": "detailData", "name": "D", "dataset": "d", "master": "Yok"}]})", "Yok"},
        BadTemplate{"listWithoutDataset", R"({"list": {"columns": []}})", "dataset"},
        BadTemplate{"sumWithoutField", R"({"list": {"dataset": "l", "columns": [{"caption": "A", "sum": true}]}})",
                    "field"}),
    velmora::test::CaseName{});

// Sets some keys and leaves others out, so that both the values read and the defaults filled in
// are checked.
TEST(ReportTemplate, PageSetupAndDefaults)
{
    QString error;
    auto t = parseTemplate(R"({"title": "Tenbul Rapor Önizleme - Ücret Zarfı",
        "page": {"size": "C5", "orientation": "landscape", "margins": [5, 6, 7, 8]},
        "font": {"size": 9},
        "bands": [{"type": "summary", "name": "S", "height": 20, "objects": [
            {"name": "M", "rect": [1, 2, 3, 4], "text": "x", "align": "right", "valign": "bottom",
             "wrap": true, "frame": "LB", "format": "#,##0.00", "font": {"bold": true}},
            {"type": "picture", "name": "Picture1", "rect": [0, 0, 30, 15], "visible": false},
            {"type": "line", "name": "L", "from": [0, 1], "to": [100, 1]}]}]})",
                           &error);
    ASSERT_TRUE(t) << error.toStdString();
    EXPECT_EQ(t->title, QStringLiteral("Tenbul Rapor Önizleme - Ücret Zarfı"));
    EXPECT_EQ(t->page.size, QPageSize::C5E);
    // The paper's long side becomes the width in landscape, hence 229 mm; the tolerance absorbs
    // rounding in the page size.
    EXPECT_NEAR(t->page.sizeMm().width(), 229, 0.5);  // landscape C5 envelope
    // Fixes the order of the four margins: 12 is 5 + 7, the first and third of [5, 6, 7, 8], so
    // those are left and right. Reading them in another order, such as 6 + 8 = 14, would fail
    // here.
    EXPECT_NEAR(t->page.printableWidth(), 229 - 12, 0.5);
    // The object is named "M" in the JSON; finding it as "m" shows that lookup ignores case.
    const ReportObject* m = t->object(QStringLiteral("m"));
    ASSERT_TRUE(m);
    EXPECT_EQ(m->rect, QRectF(1, 2, 3, 4));
    // The two JSON keys align and valign end up in one Qt alignment value.
    EXPECT_EQ(m->align, Qt::AlignRight | Qt::AlignBottom);
    EXPECT_TRUE(m->wordWrap && m->frame.left && m->frame.bottom && !m->frame.top && !m->frame.right);
    EXPECT_EQ(m->font.family, QStringLiteral("DejaVu Sans"));
    // Fonts are merged key by key: the size 9 comes from the template's own font, bold from the
    // memo, and the family, which neither gives, from the default.
    EXPECT_EQ(m->font.size, 9);
    EXPECT_TRUE(m->font.bold);
    EXPECT_FALSE(t->object(QStringLiteral("Picture1"))->visible);
    // A line is placed by "from" and "to", so the missing "rect" is no error here as it is for a
    // memo.
    EXPECT_EQ(t->object(QStringLiteral("L"))->kind, ReportObject::Kind::Line);
    EXPECT_EQ(t->bandOf(QStringLiteral("L"))->name, QStringLiteral("S"));
}

TEST(ReportTemplate, ListExpandsIntoCaptionDataAndTotalMemos)
{
    QString error;
    auto t = loadTemplateFile(sampleTemplatePath(), &error);
    ASSERT_TRUE(t) << error.toStdString();
    const Band* header = t->band(QStringLiteral("PageHeader1"));
    const Band* data = t->band(QStringLiteral("MasterData1"));
    const Band* summary = t->band(QStringLiteral("ReportSummary1"));
    // Checked with ASSERT because the pointers are dereferenced below.
    ASSERT_TRUE(header && data && summary);
    EXPECT_EQ(data->dataset, QStringLiteral("liste"));
    // 17 is 8 + 9: the captions start at 8 mm, as the caption's rect below shows, and are 9 mm
    // high. The band grows to hold them.
    EXPECT_DOUBLE_EQ(header->height, 17);  // the captions go below the header's own memos
    EXPECT_DOUBLE_EQ(data->height, 5);
    const ReportObject* caption = t->object(QStringLiteral("GirisHeader"));
    ASSERT_TRUE(caption);
    EXPECT_EQ(caption->text.source(), QStringLiteral("GİRİŞ\nTARİHİ"));
    EXPECT_TRUE(caption->text.isLiteral());
    // The left edge is the sum of the widths of the columns before this one: 9 + 16 + 55 = 80.
    EXPECT_EQ(caption->rect, QRectF(9 + 16 + 55, 8, 20, 9));
    const ReportObject* cell = t->object(QStringLiteral("BrutData"));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->text.source(), QStringLiteral("[liste.\"aldigi_ucret_brut\"]"));
    EXPECT_EQ(cell->format, QStringLiteral("#,##0.00"));
    // Masked because align also holds the vertical part, which is not under test here.
    EXPECT_EQ(cell->align & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(cell->highlight.conditionText, QStringLiteral("[Line#] mod 2"));
    // The total memo wraps the same field reference as the data memo in SUM, so both must name the
    // dataset alike.
    EXPECT_EQ(t->object(QStringLiteral("BrutTotal"))->text.source(), QStringLiteral("[SUM(liste.\"aldigi_ucret_brut\")]"));
    // "TOPLAM" runs over the line number and code columns, which then have no total memo.
    EXPECT_EQ(t->object(QStringLiteral("SnTotal"))->rect.width(), 25);
    EXPECT_FALSE(t->object(QStringLiteral("KoduTotal")));
    // A column that is not summed still has a total memo, but one without text parts. It differs
    // from KoduTotal above, which does not exist at all.
    EXPECT_FALSE(t->object(QStringLiteral("GirisTotal"))->text.parts().size());
}

TEST(ReportTemplate, ListWithoutTotalsHasNoTotalLine)
{
    QString error;
    auto t = parseTemplate(R"({"list": {"dataset": "l", "columns": [
        {"caption": "A", "field": "a", "dataName": "Memo5", "headerName": "Memo4"}]}})", &error);
    ASSERT_TRUE(t) << error.toStdString();
    // Neither "total" nor "sum" appears in the column, so no summary band is made.
    EXPECT_FALSE(t->band(QStringLiteral("ReportSummary1")));
    // headerName and dataName set the names of the generated memos, so that code can reach them
    // under names of its own choosing.
    EXPECT_TRUE(t->object(QStringLiteral("Memo4")));
    EXPECT_TRUE(t->object(QStringLiteral("Memo5")));
}

TEST(ReportTemplate, OpenReportsAMissingTemplateThroughThePrompter)
{
    // Must stand before the call to open, so that the message is recorded by this prompter.
    velmora::ScopedScriptedPrompter prompts;
    EXPECT_FALSE(Report::open(QStringLiteral("yok"), QStringLiteral("yok")));
    // Stops the test here unless there is exactly one message, since records()[0] is read next.
    ASSERT_EQ(prompts->records().size(), 1u);
    EXPECT_EQ(prompts->records()[0].kind, QStringLiteral("error"));
    EXPECT_TRUE(prompts->lastText().startsWith(QStringLiteral("Rapor şablonu okunamadı!")));
    // Just the end of the path is compared, because the root depends on where the program is
    // installed. The window is the folder and the report is the file.
    EXPECT_TRUE(templatePath(QStringLiteral("TozlukraporF"), QStringLiteral("frReport2"))
                    .endsWith(QStringLiteral("reports/templates/TozlukraporF/frReport2.json")));
}

// Every shipped template must load.
TEST(ReportTemplate, ShippedTemplatesLoad)
{
    const QString root = velmora::Paths::shipped(QStringLiteral("reports/templates"));
    int count = 0;
    // Goes one folder deep, the same window/report.json layout that templatePath builds.
    for (const QString& window : QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        for (const QString& file : QDir(root + u'/' + window).entryList({QStringLiteral("*.json")})) {
            QString error;
            // EXPECT rather than ASSERT, so one bad template does not hide the others behind it.
            EXPECT_TRUE(loadTemplateFile(root + u'/' + window + u'/' + file, &error)) << error.toStdString();
            ++count;
        }
    }
    // Without this, a wrong or empty folder would run the loops zero times and pass.
    EXPECT_GT(count, 0) << "no template found under " << root.toStdString();
}

} // namespace
