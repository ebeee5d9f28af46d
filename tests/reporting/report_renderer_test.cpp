/*
 * Checks the prepared document, the list of pages, bands and items with their final texts and
 * positions, before any output format is involved. The first tests use the sample personnel report
 * and cover page breaks, line numbers, totals, warnings and changes made by the calling window.
 * Later ones parse small templates written in the test, for master and detail bands, oversized
 * bands and growing memos. The helpers return pointers into the document, so a test keeps the
 * result of prepare() in a variable while it uses them.
 */
#include "report_fixture.h"
#include "reporting/page_painter.h"
#include "reporting/report_renderer.h"
#include "test_support.h"

using namespace velmora::reporting;
using namespace velmora::reporting::test;

namespace {

// Gives the first band of the type in page order, or null. `page` counts from 0, and -1 searches
// all pages.
const RenderedBand* bandOf(const RenderedDocument& doc, BandType type, int page = -1)
{
    for (int p = 0; p < int(doc.pages.size()); ++p) {
        if (page >= 0 && p != page)
            continue;
        for (const auto& b : doc.pages[size_t(p)].bands)
            if (b.type == type)
                return &b;
    }
    return nullptr;
}

// The pointers keep print order across the pages, so the index in the result is the row index of
// the table.
std::vector<const RenderedBand*> dataBands(const RenderedDocument& doc)
{
    std::vector<const RenderedBand*> out;
    for (const auto& p : doc.pages)
        for (const auto& b : p.bands)
            if (b.type == BandType::MasterData)
                out.push_back(&b);
    return out;
}

TEST(ReportRenderer, EmptyListStillPrintsTitleCaptionsAndTotal)
{
    auto r = sampleReport(0);
    ASSERT_TRUE(r);
    const RenderedDocument doc = r->prepare();
    ASSERT_EQ(doc.pages.size(), 1u);
    // The sample report must prepare without complaints; a dataset or field missing from the
    // fixture would show up here first.
    EXPECT_TRUE(doc.warnings.isEmpty()) << doc.warnings.join(u'\n').toStdString();
    const QStringList texts = doc.pageTexts(0);
    EXPECT_TRUE(texts.contains(QStringLiteral("001 - Çağlar Örnek Ltd. Şti. - 2024")));
    EXPECT_TRUE(texts.contains(QStringLiteral("PERSONEL RAPORU")));
    EXPECT_TRUE(texts.contains(QStringLiteral("ADI SOYADI")));
    EXPECT_TRUE(texts.contains(QStringLiteral("GİRİŞ\nTARİHİ")));
    EXPECT_TRUE(texts.contains(QStringLiteral("TOPLAM")));
    EXPECT_TRUE(texts.contains(QStringLiteral("0 Kişi")));
    EXPECT_TRUE(texts.contains(QStringLiteral("0,00")));  // the SUM of no rows
    EXPECT_TRUE(texts.contains(QStringLiteral("Sayfa 1 / 1")));
    EXPECT_TRUE(dataBands(doc).empty());
}

TEST(ReportRenderer, ThreePagesNumberedAndFilled)
{
    auto r = sampleReport(120);
    const RenderedDocument doc = r->prepare();
    ASSERT_EQ(doc.pages.size(), 3u);
    // The first page holds one row less than the second, because it also carries the title part.
    // The three counts add up to 120.
    EXPECT_EQ(rowsPerPage(doc), (std::vector<int>{49, 50, 21}));
    for (int p = 0; p < 3; ++p) {
        EXPECT_TRUE(doc.pageTexts(p).contains(QStringLiteral("Sayfa %1 / 3").arg(p + 1))) << p;
        // Captions on every page, the company line only on the first.
        EXPECT_TRUE(doc.pageTexts(p).contains(QStringLiteral("TC KİMLİK NO"))) << p;
        EXPECT_EQ(doc.pageTexts(p).contains(QStringLiteral("001 - Çağlar Örnek Ltd. Şti. - 2024")), p == 0) << p;
    }
    // The summary follows the last row on the last page and the footer sits at the page bottom.
    const RenderedBand* summary = bandOf(doc, BandType::Summary);
    ASSERT_TRUE(summary);
    // Searching page index 2 alone shows that the summary is on the last page; the search above
    // would accept it anywhere.
    EXPECT_TRUE(bandOf(doc, BandType::Summary, 2));
    const RenderedBand* footer = bandOf(doc, BandType::PageFooter, 1);
    ASSERT_TRUE(footer);
    // Measured from the top of the page in millimetres: the footer ends at 287, even though the
    // page is not the last one.
    EXPECT_DOUBLE_EQ(footer->rect.bottom(), 297.0 - 10.0);
    // Nothing prints under the footer's top.
    for (const auto& p : doc.pages) {
        for (const auto& b : p.bands) {
            if (b.type != BandType::PageFooter) {
                // The small allowance absorbs rounding in the sums of band heights.
                EXPECT_LE(b.rect.bottom(), footer->rect.top() + 1e-9) << b.name.toStdString();
            }
        }
    }
}

TEST(ReportRenderer, LinesCountThroughThePagesAndOddLinesAreGrey)
{
    auto r = sampleReport(60);
    const RenderedDocument doc = r->prepare();
    const auto rows = dataBands(doc);
    ASSERT_EQ(rows.size(), 60u);
    for (int i = 0; i < 60; ++i) {
        const RenderedItem* sn = findItem(*rows[size_t(i)], QStringLiteral("SnData"));
        ASSERT_TRUE(sn);
        EXPECT_EQ(sn->text, QString::number(i + 1));
        if ((i + 1) % 2 == 1)
            EXPECT_EQ(sn->fill, QColor(0xD9, 0xD9, 0xD9)) << "line " << i + 1;
        else
            EXPECT_FALSE(sn->fill.isValid()) << "line " << i + 1;
    }
}

TEST(ReportRenderer, FieldsFormatsAndTotals)
{
    auto r = sampleReport(3);
    const RenderedDocument doc = r->prepare();
    const auto rows = dataBands(doc);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(findItem(*rows[0], QStringLiteral("KoduData"))->text, QStringLiteral("P0001"));
    // An empty maiden name leaves only its blank.
    EXPECT_EQ(findItem(*rows[0], QStringLiteral("AdiSoyadiData"))->text, QStringLiteral("Şükrü1 Işık "));
    EXPECT_EQ(findItem(*rows[0], QStringLiteral("GirisData"))->text, QStringLiteral("02.01.2020"));
    // The printed form groups the digits; the CSV export writes the same number without blanks.
    EXPECT_EQ(findItem(*rows[0], QStringLiteral("TcKimlikData"))->text, QStringLiteral("1234 5678 901"));
    EXPECT_EQ(findItem(*rows[1], QStringLiteral("BrutData"))->text, QStringLiteral("2.000,00"));
    // A null amount prints empty and adds nothing to the total.
    EXPECT_EQ(findItem(*rows[2], QStringLiteral("NetData"))->text, QString());
    const RenderedBand* summary = bandOf(doc, BandType::Summary);
    EXPECT_EQ(findItem(*summary, QStringLiteral("BrutTotal"))->text, QStringLiteral("6.000,00"));
    // Persons 1 and 2 have 800.5 and 1601, and the third has none, which gives 2401.5.
    EXPECT_EQ(findItem(*summary, QStringLiteral("NetTotal"))->text, QStringLiteral("2.401,50"));
    EXPECT_EQ(findItem(*summary, QStringLiteral("AdiSoyadiTotal"))->text, QStringLiteral("3 Kişi"));
    EXPECT_EQ(findItem(*summary, QStringLiteral("SnTotal"))->text, QStringLiteral("TOPLAM"));
    EXPECT_EQ(doc.pageTexts(0).filter(QStringLiteral("17.05.2024 09:30")).size(), 1);
}

TEST(ReportRenderer, NameWithBracketsPrintsAsTyped)
{
    auto r = sampleReport(1);
    // Each bracket would mean something if evaluated: a code, a page number and an unknown name.
    // The text must come out unchanged by both routes.
    const QString typed = QStringLiteral("Ali [Veli] [liste.\"pkod\"] [PAGE#]");
    // As a memo text set by the window and as a value from the database.
    ASSERT_TRUE(r->setMemoText(QStringLiteral("KullaniciMemo"), typed));
    auto table = people(1);
    table->setValue(0, QStringLiteral("adi"), typed);
    r->bindDataset(QStringLiteral("liste"), table);
    const RenderedDocument doc = r->prepare();
    const QStringList texts = doc.pageTexts(0);
    EXPECT_TRUE(texts.contains(typed));
    // The name is joined with the surname and an empty maiden name, hence the blank at the end.
    EXPECT_TRUE(texts.contains(typed + QStringLiteral(" Işık ")));
}

TEST(ReportRenderer, WindowsShowHideAndResize)
{
    auto r = sampleReport(2);
    EXPECT_TRUE(r->setVisible(QStringLiteral("TarihMemo"), false));
    EXPECT_TRUE(r->setVisible(QStringLiteral("ReportTitle1"), false));
    EXPECT_TRUE(r->setBandHeight(QStringLiteral("MasterData1"), 10));
    // Unknown names are answered with false, so a caller can notice a misspelt one.
    EXPECT_FALSE(r->setVisible(QStringLiteral("Memo999"), true));
    EXPECT_FALSE(r->setMemoText(QStringLiteral("FooterLine"), QStringLiteral("x")));  // not a memo
    const RenderedDocument doc = r->prepare();
    EXPECT_FALSE(bandOf(doc, BandType::ReportTitle));
    EXPECT_TRUE(doc.pageTexts(0).filter(QStringLiteral("17.05.2024")).isEmpty());
    const auto rows = dataBands(doc);
    ASSERT_EQ(rows.size(), 2u);
    // Rows follow each other without a gap, so the distance between their tops is the new band
    // height.
    EXPECT_DOUBLE_EQ(rows[1]->rect.top() - rows[0]->rect.top(), 10.0);
}

TEST(ReportRenderer, ProgramWrittenExpressionsAndVariables)
{
    auto r = sampleReport(2);
    // The brackets are part of the value. They must survive, because the value of a variable is
    // inserted and not compiled.
    r->setVariable(QStringLiteral("Baslik"), QStringLiteral("AYLIK [RAPOR]"));
    QString error;
    ASSERT_TRUE(r->setMemoExpressionText(QStringLiteral("BaslikMemo"), QStringLiteral("[Baslik] - [SUM(liste.\"aldigi_ucret_brut\")/1000]"), &error))
        << error.toStdString();
    // A refused text leaves the earlier expression in place, which the next check relies on. The
    // sum of 1000 and 2000 divided by 1000 prints as 3.
    EXPECT_FALSE(r->setMemoExpressionText(QStringLiteral("BaslikMemo"), QStringLiteral("[1 +]"), &error));
    EXPECT_TRUE(r->prepare().pageTexts(0).contains(QStringLiteral("AYLIK [RAPOR] - 3")));
}

TEST(ReportRenderer, MissingDatasetsAndFieldsAreWarnedOnce)
{
    auto r = sampleReport(3);
    r->unbindDataset(QStringLiteral("firma"));
    QString error;
    ASSERT_TRUE(r->setMemoExpressionText(QStringLiteral("BaslikMemo"), QStringLiteral("[liste.\"yok\"]"), &error));
    const RenderedDocument doc = r->prepare();
    // One warning for the dataset and one for the field. The company line uses two fields of the
    // missing dataset, yet it is reported once.
    EXPECT_EQ(doc.warnings.size(), 2) << doc.warnings.join(u'\n').toStdString();
    // The missing values print as nothing, and the literal text between them stays.
    EXPECT_TRUE(doc.pageTexts(0).contains(QStringLiteral(" -  - 2024")));
}

// Gives a template with a master band, a detail band linked to it by a key, and a summary. The
// totals are asked for in different ways: COUNT names the band, one SUM leaves it out and the
// other names it. If parsing fails, the failure is recorded and an empty template is returned.
ReportTemplate masterDetail()
{
    QString error;
    auto t = parseTemplate(R"({
      "bands": [
        {"type": "masterData", "name": "Sendikalar", "dataset": "sendika", "height": 6, "objects": [
          {"name": "SendikaAdi", "rect": [0, 0, 60, 6], "text": "[sendika.\"sendika_adi\"]"},
          {"name": "UyeSayisi", "rect": [60, 0, 30, 6], "text": "[COUNT(Uyeler)] üye, [SUM(uye.\"aidat\")]"}
        ]},
        {"type": "detailData", "name": "Uyeler", "dataset": "uye", "master": "Sendikalar",
         "links": [["sendika_kodu", "sendika_kodu"]], "height": 5, "objects": [
          {"name": "UyeAdi", "rect": [5, 0, 60, 5], "text": "[LINE#]. [uye.\"sadi\"]"}
        ]},
        {"type": "summary", "name": "Ozet", "height": 5, "objects": [
          {"name": "Genel", "rect": [0, 0, 90, 5], "text": "[SUM(uye.\"aidat\", Uyeler)]"}
        ]}
      ]})", &error);
    EXPECT_TRUE(t) << error.toStdString();
    return t.value_or(ReportTemplate{});
}

TEST(ReportRenderer, DetailRowsFollowTheirMaster)
{
    Report r(masterDetail());
    auto sendika = std::make_shared<MemoryTable>(QStringList{"sendika_kodu", "sendika_adi"});
    sendika->addRow({QStringLiteral("S1"), QStringLiteral("Birinci")});
    sendika->addRow({QStringLiteral("S2"), QStringLiteral("İkinci")});
    sendika->addRow({QStringLiteral("S3"), QStringLiteral("Üyesiz")});
    auto uye = std::make_shared<MemoryTable>(QStringList{"sendika_kodu", "sadi", "aidat"});
    // The members are not sorted by key, so the test also shows that rows are picked by their link
    // and not by position.
    uye->addRow({QStringLiteral("S2"), QStringLiteral("Ayşe"), 10});
    uye->addRow({QStringLiteral("S1"), QStringLiteral("Can"), 20});
    uye->addRow({QStringLiteral("S2"), QStringLiteral("Deniz"), 30});
    r.bindDataset(QStringLiteral("sendika"), sendika);
    r.bindDataset(QStringLiteral("uye"), uye);
    const QStringList texts = r.prepare().pageTexts(0);
    // S2 gets Ayşe and Deniz, in table order: two members and 10 + 30 = 40. Its line stands above
    // the two names, so the totals must be known before the detail rows print. LINE# starts again
    // at 1 for each master, a master without members still prints with zeros, and the summary adds
    // up all three amounts to 60.
    EXPECT_EQ(texts, (QStringList{"Birinci", "1 üye, 20", "1. Can", "İkinci", "2 üye, 40", "1. Ayşe", "2. Deniz",
                                  "Üyesiz", "0 üye, 0", "60"}));
}

TEST(ReportRenderer, BandTallerThanAPageDoesNotLoop)
{
    QString error;
    auto t = parseTemplate(R"({"bands": [{"type": "masterData", "name": "M", "dataset": "d", "height": 400}]})", &error);
    ASSERT_TRUE(t) << error.toStdString();
    Report r(*t);
    auto d = std::make_shared<MemoryTable>(QStringList{"x"});
    d->addRow({1});
    d->addRow({2});
    r.bindDataset(QStringLiteral("d"), d);
    // Each row gets a page of its own. Starting a new page until the band fits would never end, as
    // no page is high enough.
    EXPECT_EQ(r.prepare().pages.size(), 2u);
}

// Finds the first item with exactly this name, or null; the pointer is valid as long as the band.
const RenderedItem* itemOf(const RenderedBand& band, const QString& name)
{
    for (const auto& it : band.items)
        if (it.name == name)
            return &it;
    return nullptr;
}

// A growing memo takes the lines of its text; what begins below it moves down by the growth,
// what stands beside it stays. A text that fits leaves the design as it is.
TEST(ReportRenderer, GrowingMemoHoldsItsLinesAndMovesWhatIsBelow)
{
    QString error;
    // "Neden" and "Sabit" show the same text in memos of equal size, but only the first may grow,
    // so the second tells whether the text would have fitted. "Etiket" starts at the same height
    // as the growing memo, and the others start below it.
    auto t = parseTemplate(R"({"font": {"family": "DejaVu Serif", "size": 9}, "bands": [
        {"type": "reportTitle", "name": "Baslik", "height": 100, "objects": [
          {"name": "Etiket", "rect": [0, 10, 50, 5.5], "text": "İşten Ayrılış Nedeni"},
          {"name": "Neden", "rect": [54, 10, 60, 5.5], "text": "[neden]", "wrap": true, "grow": true},
          {"name": "Sabit", "rect": [54, 20, 60, 5.5], "text": "[neden]", "wrap": true},
          {"name": "Beyan", "rect": [0, 30, 180, 20], "text": "Beyan ederim.", "wrap": true},
          {"name": "Imza", "rect": [110, 55, 70, 5.5], "text": "İ m z a"}
        ]}]})", &error);
    ASSERT_TRUE(t) << error.toStdString();
    ASSERT_TRUE(t->bands[0].objects[1].grow);
    EXPECT_FALSE(t->bands[0].objects[2].grow);
    struct Case {
        const char* reason;
        bool grows;
    };
    for (const Case c : {Case{"10- Ölüm", false},
                         Case{"31- Borçlar Kanunu, Sendikalar Kanunu, Grev ve Lokavt Kanunu kapsamında kendi istek ve "
                              "kusuru dışında fesih", true}}) {
        // A new report for each case, made from the same parsed template, so the growth of one
        // case cannot carry over to the next.
        Report r(*t);
        r.setVariable(QStringLiteral("neden"), QString::fromUtf8(c.reason));
        const RenderedDocument doc = r.prepare();
        const RenderedBand* band = bandOf(doc, BandType::ReportTitle);
        ASSERT_TRUE(band);
        const RenderedItem* label = itemOf(*band, QStringLiteral("Etiket"));
        const RenderedItem* reason = itemOf(*band, QStringLiteral("Neden"));
        const RenderedItem* fixed = itemOf(*band, QStringLiteral("Sabit"));
        const RenderedItem* statement = itemOf(*band, QStringLiteral("Beyan"));
        const RenderedItem* sign = itemOf(*band, QStringLiteral("Imza"));
        ASSERT_TRUE(label && reason && fixed && statement && sign);
        const double growth = reason->rect.height() - 5.5;
        EXPECT_LE(memoTextHeight(*reason), reason->rect.height() + 1e-9) << c.reason;
        // A difference of more than 1 mm counts as growth. The short reason needs one line and
        // keeps the design height, and the long one needs further lines.
        EXPECT_EQ(growth > 1, c.grows) << c.reason << ": " << growth;
        EXPECT_GE(growth, 0) << c.reason;
        // Starts level with the growing memo and not below it, so it must not move.
        EXPECT_DOUBLE_EQ(label->rect.top(), band->rect.top() + 10);
        // All that begins below moves by the same amount, so the designed distances between these
        // items are kept.
        EXPECT_DOUBLE_EQ(fixed->rect.top(), band->rect.top() + 20 + growth);
        EXPECT_DOUBLE_EQ(statement->rect.top(), band->rect.top() + 30 + growth);
        EXPECT_DOUBLE_EQ(sign->rect.top(), band->rect.top() + 55 + growth);
        // The design leaves 4.5 mm between the two memos (20 - 10 - 5.5). Without the shift, a
        // long reason would run into the next one.
        EXPECT_LE(reason->rect.bottom(), fixed->rect.top());
        // Without growing, the same text does not fit its memo.
        EXPECT_EQ(memoTextHeight(*fixed) > fixed->rect.height(), c.grows) << c.reason;
    }
}

} // namespace
