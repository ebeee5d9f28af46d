/*
 * Checks templates made of two design pages over one dataset. The JSON above the tests describes
 * both pages, twoPageReport parses it and binds a given number of people, and prepare() lays out
 * the document whose pages and bands are inspected. The first design page runs through all rows
 * before the second starts over from the first row, yet names and page numbers belong to the
 * report as a whole. The dataset must be bound before prepare() is called.
 */
#include "report_fixture.h"
#include "reporting/report_renderer.h"
#include "reporting/report_template.h"

using namespace velmora::reporting;
using namespace velmora::reporting::test;

namespace {

// A list of two design pages over one dataset: names and wages first, then identity numbers.
const char* kTwoPageJson = R"({
 "title": "İki Sayfa",
 "page": {"size": "A4", "orientation": "landscape"},
 "bands": [
  {"type": "reportTitle", "name": "Title1", "height": 10, "objects": [{"name": "Memo1", "rect": [0,0,100,5], "text": "BİRİNCİ"}]},
  {"type": "summary", "name": "Band8", "height": 6, "objects": []},
  {"type": "pageFooter", "name": "Footer1", "height": 6, "objects": [{"name": "PageNo1", "rect": [0,0,60,5], "text": "Sayfa [PAGE#] / [TOTALPAGES]"}]}
 ],
 "list": {"dataset": "liste", "rowHeight": 5, "columns": [
  {"caption": "ADI", "field": "adi", "width": 40, "total": "TOPLAM"},
  {"caption": "ÜCRET", "field": "aldigi_ucret_brut", "width": 30, "format": "#,##0.00", "sum": true}]},
 "pages": [{
  "bands": [
   {"type": "reportTitle", "name": "Title2", "height": 10, "objects": [{"name": "Memo57", "rect": [0,0,100,5], "text": "İKİNCİ"}]},
   {"type": "pageHeader", "name": "PageHeader2", "height": 0, "objects": []},
   {"type": "masterData", "name": "MasterData2", "dataset": "liste", "height": 0, "objects": []},
   {"type": "summary", "name": "ReportSummary1", "height": 6, "objects": [{"name": "Memo19", "rect": [0,0,60,5], "text": "HAZIRLAYAN"}]},
   {"type": "pageFooter", "name": "Footer2", "height": 6, "objects": [{"name": "PageNo2", "rect": [0,0,60,5], "text": "Sayfa [PAGE#] / [TOTALPAGES]"}]}
  ],
  "list": {"dataset": "liste", "rowHeight": 5, "columns": [
   {"caption": "TC NO", "field": "tckimlik", "width": 40}]}
 }]
})";

// Returns null when the template does not parse, so callers check the pointer before using it.
std::unique_ptr<Report> twoPageReport(int count)
{
    QString error;
    auto t = parseTemplate(QByteArray(kTwoPageJson), &error);
    // EXPECT and a plain return, because gtest's ASSERT macros work only in functions returning
    // void.
    EXPECT_TRUE(t) << error.toStdString();
    if (!t)
        return nullptr;
    // The template is moved into the report; t must not be read after this.
    auto r = std::make_unique<Report>(std::move(*t));
    // Both lists name "liste", so one binding serves both design pages.
    r->bindDataset(QStringLiteral("liste"), people(count));
    return r;
}

// Which design page each printed data line came from, in print order.
QStringList lineKinds(const RenderedDocument& doc)
{
    QStringList out;
    for (const auto& p : doc.pages)
        for (const auto& b : p.bands)
            if (b.type == BandType::MasterData)
                out << b.name;
    // Gives one entry per printed data band, so a repeated name counts rows: four rows on two
    // design pages make eight entries.
    return out;
}

TEST(TwoPageTemplate, EveryRowWithTheFirstColumnsThenEveryRowWithTheSecond)
{
    auto r = twoPageReport(4);
    ASSERT_TRUE(r);
    const RenderedDocument doc = r->prepare();
    EXPECT_TRUE(doc.warnings.isEmpty()) << doc.warnings.join(u'\n').toStdString();
    // The first design page declares no data band, so MasterData1 is the one made from its list.
    // The second declares MasterData2 with height 0, and its list fills that band instead of
    // adding another.
    EXPECT_EQ(lineKinds(doc), (QStringList{"MasterData1", "MasterData1", "MasterData1", "MasterData1", "MasterData2",
                                           "MasterData2", "MasterData2", "MasterData2"}));
    ASSERT_EQ(doc.pages.size(), 2u);
    const QStringList first = doc.pageTexts(0), second = doc.pageTexts(1);
    EXPECT_TRUE(first.contains(QStringLiteral("BİRİNCİ")));
    EXPECT_TRUE(first.contains(QStringLiteral("Şükrü4")));
    EXPECT_TRUE(first.contains(QStringLiteral("10.000,00")));
    // This memo sits in the second design page's summary and must not show up at the end of the
    // first.
    EXPECT_FALSE(first.contains(QStringLiteral("HAZIRLAYAN")));
    // Numbering runs on across design pages: the first shows 1 of 2 here, and the second 2 of 2
    // below.
    EXPECT_TRUE(first.contains(QStringLiteral("Sayfa 1 / 2")));
    EXPECT_TRUE(second.contains(QStringLiteral("İKİNCİ")));
    EXPECT_TRUE(second.contains(QStringLiteral("12345678904")));
    // The second list has the identity number as its sole column, so the name must be absent
    // although the same row is printed.
    EXPECT_FALSE(second.contains(QStringLiteral("Şükrü4")));
    EXPECT_TRUE(second.contains(QStringLiteral("HAZIRLAYAN")));
    EXPECT_TRUE(second.contains(QStringLiteral("Sayfa 2 / 2")));
}

// Memos and bands of the second design page are reached by name like those of the first.
TEST(TwoPageTemplate, SecondPageObjectsByName)
{
    auto r = twoPageReport(1);
    ASSERT_TRUE(r);
    // The setters return whether the name was found, and are called before prepare() so that the
    // layout picks up the changes.
    EXPECT_TRUE(r->setMemoText(QStringLiteral("Memo57"), QStringLiteral("01.02.2025")));
    EXPECT_TRUE(r->setVisible(QStringLiteral("Memo19"), false));
    EXPECT_TRUE(r->setBandHeight(QStringLiteral("ReportSummary1"), 20));
    // Band8 is on the first design page and ReportSummary1 above on the second; one call reaches
    // either.
    EXPECT_TRUE(r->setBandHeight(QStringLiteral("Band8"), 20));
    const RenderedDocument doc = r->prepare();
    // The second design page is printed last, so its title is looked for on the last page.
    const QStringList texts = doc.pageTexts(int(doc.pages.size()) - 1);
    EXPECT_TRUE(texts.contains(QStringLiteral("01.02.2025")));
    EXPECT_FALSE(texts.contains(QStringLiteral("HAZIRLAYAN")));
}

// A name used on both design pages is refused, as within one page.
TEST(TwoPageTemplate, DuplicateNameAcrossPagesRefused)
{
    QByteArray json(kTwoPageJson);
    // The quotes are part of the search text, so exactly the name is replaced; it now equals the
    // memo in Title1.
    json.replace("\"Memo57\"", "\"Memo1\"");
    QString error;
    EXPECT_FALSE(parseTemplate(json, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("Memo1"))) << error.toStdString();
}

// Many rows: the second design page starts on a fresh page and the count covers both.
TEST(TwoPageTemplate, PageCountCoversBothDesignPages)
{
    auto r = twoPageReport(60);
    ASSERT_TRUE(r);
    const RenderedDocument doc = r->prepare();
    // Sixty rows of 5 mm need 300 mm, more than the 210 mm height of landscape A4, so each design
    // page takes at least two sheets.
    ASSERT_GE(doc.pages.size(), 4u);
    const int n = int(doc.pages.size());
    // arg() fills both %1 marks with the same number: with n = 4 the text is "Sayfa 4 / 4".
    EXPECT_TRUE(doc.pageTexts(n - 1).contains(QStringLiteral("Sayfa %1 / %1").arg(n)));
    int secondStart = -1;
    // Stops at the first sheet carrying the second title; -1 stays if there is none.
    for (int p = 0; p < n && secondStart < 0; ++p)
        if (doc.pageTexts(p).contains(QStringLiteral("İKİNCİ")))
            secondStart = p;
    // Also guards the secondStart - 1 below against a negative page index.
    ASSERT_GT(secondStart, 0);
    EXPECT_FALSE(doc.pageTexts(secondStart).contains(QStringLiteral("Şükrü60")));
    // The last row of the first pass sits on the sheet just before, so no blank or shared sheet
    // lies between the two design pages.
    EXPECT_TRUE(doc.pageTexts(secondStart - 1).contains(QStringLiteral("Şükrü60")));
}

} // namespace
