// The blank forms of the "Evraklar" bar: each fits its A4 page (no text clipped, no two texts on
// each other), carries its title and the Turkish letters into the PDF, and prints the employer
// from the company row where the row has it.
#include "documents/blank_forms.h"
#include "reporting/page_painter.h"
#include "reporting/pdf_text.h"
#include "test_support.h"

#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::documents;

namespace {

// A long name full of Turkish letters, which tests both the room on the form and the letters in
// the PDF.
QVariantMap company()
{
    return {{QStringLiteral("firmaadi"), QStringLiteral("Çorlu Örme Tekstil Sanayi ve Ticaret Limited Şirketi")},
            {QStringLiteral("adres"), QStringLiteral("Şehitler Cad. No: 14/2 Muhittin Mah.")},
            {QStringLiteral("ilce"), QStringLiteral("Çorlu")},
            {QStringLiteral("il"), QStringLiteral("Tekirdağ")}};
}

// The height and width a memo's text takes at its font, as the page painter lays it out
// (hundredths of a millimetre, the memo's padding of 0.6 and 0.2 mm).
QSizeF textNeeds(const reporting::RenderedItem& it)
{
    QFont f(it.font.family);
    // Points become hundredths of a millimetre, used as pixels: 10 pt * 25.4 / 72 * 100 is about
    // 353, or 3.53 mm. The floor of 1 is there because Qt does not accept a pixel size of zero.
    f.setPixelSize(std::max(1, int(std::lround(it.font.size * 25.4 / 72.0 * 100))));
    f.setBold(it.font.bold);
    f.setItalic(it.font.italic);
    // Hinting would snap glyph widths to whole pixels and make the measured width differ from the
    // printed one.
    f.setHintingPreference(QFont::PreferNoHinting);
    // The padding of 0.6 mm on both sides is taken off before wrapping and added back to the
    // result, so the returned size compares directly with the memo's rectangle.
    const double innerWidth = (it.rect.width() - 1.2) * 100;
    const QRectF r = QFontMetricsF(f).boundingRect(QRectF(0, 0, innerWidth, 1e7),
                                                   Qt::AlignLeft | Qt::AlignTop | (it.wordWrap ? Qt::TextWordWrap : 0), it.text);
    return QSizeF(r.width() / 100 + 1.2, r.height() / 100 + 0.4);
}

QString where(const reporting::RenderedItem& it)
{
    return QStringLiteral("%1 \"%2\"").arg(it.name, it.text.left(40));
}

// The parameter is an index into blankForms(), so each test runs once per form.
class BlankForms : public ::testing::TestWithParam<int> {
protected:
    const BlankForm& form() const { return blankForms()[std::size_t(GetParam())]; }
};

TEST_P(BlankForms, FitsItsA4PageWithNothingClippedOrOverlapping)
{
    const auto report = openBlankForm(form().key, company());
    ASSERT_TRUE(report) << form().key.toStdString();
    const reporting::RenderedDocument doc = report->prepare();
    EXPECT_TRUE(doc.warnings.isEmpty()) << doc.warnings.join(u'|').toStdString();
    // The code below reads pages[0], so the test has to stop here if there is no page.
    ASSERT_EQ(doc.pages.size(), 1u) << "one A4 page";
    EXPECT_EQ(doc.page.size, QPageSize::A4);
    EXPECT_EQ(doc.title, QStringLiteral("Rapor Önizleme - ") + form().caption);

    const QSizeF paper = doc.page.sizeMm();
    // The paper less its margins; items are held to this area and not to the sheet's edge.
    const QRectF printable(doc.page.left, doc.page.top, paper.width() - doc.page.left - doc.page.right,
                           paper.height() - doc.page.top - doc.page.bottom);
    std::vector<reporting::RenderedItem> items;
    for (const auto& band : doc.pages[0].bands)
        for (const auto& it : band.items)
            items.push_back(it);
    // Guards against an almost empty page, on which the loops below would pass with little to
    // check.
    ASSERT_GT(items.size(), 20u);
    constexpr double kSlack = 0.05; // mm: edges that meet are not on each other
    for (const auto& it : items) {
        // Items without text are checked for position too; only the measuring of text is skipped
        // for them.
        EXPECT_TRUE(printable.adjusted(-kSlack, -kSlack, kSlack, kSlack).contains(it.rect)) << where(it).toStdString();
        if (it.text.isEmpty())
            continue;
        const QSizeF needs = textNeeds(it);
        EXPECT_LE(needs.height(), it.rect.height() + kSlack) << "clipped below: " << where(it).toStdString();
        EXPECT_LE(needs.width(), it.rect.width() + kSlack) << "clipped at the side: " << where(it).toStdString();
    }
    // Compares each pair once. Two items count as overlapping only when they share more than the
    // slack in both directions, so neighbouring cells with a common edge pass.
    for (std::size_t a = 0; a < items.size(); ++a)
        for (std::size_t b = a + 1; b < items.size(); ++b) {
            const QRectF overlap = items[a].rect.intersected(items[b].rect);
            EXPECT_FALSE(overlap.width() > kSlack && overlap.height() > kSlack)
                << where(items[a]).toStdString() << " on " << where(items[b]).toStdString();
        }
}

// What a reader of the saved PDF sees: the form's heading and the dotted and cedilla capitals.
TEST_P(BlankForms, PdfCarriesItsHeadingAndTheTurkishLetters)
{
    const auto report = openBlankForm(form().key, company());
    ASSERT_TRUE(report);
    QTemporaryDir dir;
    const QString path = dir.filePath(form().key + QStringLiteral(".pdf"));
    ASSERT_TRUE(report->exportPdf(path));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = reporting::test::pdfPageTexts(f.readAll()).join(u'\n');
    // mid(0, 1) takes the first text on the page, the heading, and gives an empty list instead of
    // failing if there is none.
    for (const QString& expected : report->prepare().pageTexts(0).mid(0, 1))
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Çorlu Örme Tekstil Sanayi ve Ticaret Limited Şirketi")));
    // Every Turkish letter the form prints reaches the reader as that letter.
    const QString printed = report->prepare().pageTexts(0).join(u'\n');
    int letters = 0;
    // Letters the form does not print are passed over. The count afterwards demands at least 9 of
    // the 12, so a form that lost its Turkish text cannot pass by skipping them all.
    for (const QChar letter : QStringLiteral("İıŞşĞğÇçÖöÜü")) {
        if (!printed.contains(letter))
            continue;
        ++letters;
        EXPECT_TRUE(text.contains(letter)) << form().key.toStdString() << " " << QString(letter).toStdString();
    }
    EXPECT_GE(letters, 9) << form().key.toStdString();
}

// Covers indexes 0 to 5 and does not follow the list: a form added to blankForms() is tested only
// once the upper bound is raised, and a shorter list would be read past its end.
INSTANTIATE_TEST_SUITE_P(Evraklar, BlankForms, ::testing::Range(0, 6),
                         [](const ::testing::TestParamInfo<int>& i) {
                             // The form's key serves as the test name, so it may hold only
                             // letters, digits and underscores.
                             return blankForms()[std::size_t(i.param)].key.toStdString();
                         });

TEST(BlankFormsEmployer, LinesTakeTheCompanyRowOrStayBlank)
{
    const auto printed = [](const reporting::RenderedDocument& d, const char* memo) {
        const QStringList t = d.memoTexts(QString::fromLatin1(memo));
        return t.isEmpty() ? QStringLiteral("<none>") : t.first();
    };
    QVariantMap row = company();
    // The brackets look like a report field. The name must be printed as typed and not evaluated.
    row[QStringLiteral("firmaadi")] = QStringLiteral("[firmalar.\"kodu\"] Ltd");
    const auto filled = openBlankForm(QStringLiteral("BelirsizIsSozlesme"), row);
    ASSERT_TRUE(filled);
    const auto doc = filled->prepare();
    EXPECT_EQ(printed(doc, "IsverenUnvani"), QStringLiteral("[firmalar.\"kodu\"] Ltd")) << "typed text, not an expression";
    EXPECT_EQ(printed(doc, "IsverenAdresi"), QStringLiteral("Şehitler Cad. No: 14/2 Muhittin Mah. Çorlu / Tekirdağ"));

    // An empty company row must leave the employer's lines blank for filling in by hand, with no
    // stray separator in the address.
    const auto blank = openBlankForm(QStringLiteral("BelirsizIsSozlesme"), {});
    ASSERT_TRUE(blank);
    EXPECT_EQ(printed(blank->prepare(), "IsverenUnvani"), QString());
    EXPECT_EQ(printed(blank->prepare(), "IsverenAdresi"), QString());

    // The key is matched against the known forms and not used as a path, so a report elsewhere in
    // the tree cannot be opened through it.
    EXPECT_FALSE(openBlankForm(QStringLiteral("../Tozluk/frReport10"), row)) << "only the forms of the bar";
}

struct AddressCase : velmora::test::NamedCase { const char* street; const char* town; const char* city; const char* line; };
class EmployerAddress : public ::testing::TestWithParam<AddressCase> {};
TEST_P(EmployerAddress, OneLine)
{
    const auto& c = GetParam();
    const QVariantMap row{{QStringLiteral("adres"), QString::fromUtf8(c.street)},
                          {QStringLiteral("ilce"), QString::fromUtf8(c.town)},
                          {QStringLiteral("il"), QString::fromUtf8(c.city)}};
    EXPECT_EQ(employerAddress(row), QString::fromUtf8(c.line));
}
// The slash appears only between a town and a city; with one of them missing, the other follows
// the street after a space. Without a street the line starts at the town, with no leading space.
INSTANTIATE_TEST_SUITE_P(Parts, EmployerAddress, ::testing::Values(
    AddressCase{"all", "Atatürk Cad. 5", "Kadıköy", "İstanbul", "Atatürk Cad. 5 Kadıköy / İstanbul"},
    AddressCase{"no_town", "Atatürk Cad. 5", "", "İstanbul", "Atatürk Cad. 5 İstanbul"},
    AddressCase{"no_city", "Atatürk Cad. 5", "Kadıköy", "", "Atatürk Cad. 5 Kadıköy"},
    AddressCase{"place_only", "", "Kadıköy", "İstanbul", "Kadıköy / İstanbul"},
    AddressCase{"none", "", "", "", ""}), ::velmora::test::CaseName{});

} // namespace
