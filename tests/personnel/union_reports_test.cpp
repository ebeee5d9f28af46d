/*
 * Prints the union list and the union member list from rows inserted straight into the company
 * file and compares the prepared documents with exact texts. The fixture registers the definition
 * tables, fills them on request and turns a document into its data lines, while a free function
 * collects the page header texts. Each test inserts its rows first, since the row source handed to
 * a report is read from the database, and then prepares and inspects the document. The tests cover
 * row order, empty cells, names with brackets, lists without rows and line shading.
 */
#include "personnel_fixture.h"

#include "personnel/definitions_schema.h"
#include "personnel/union_reports.h"
#include "reporting/text_export.h"

using namespace velmora;
using reporting::BandType;
using reporting::RenderedDocument;
using velmora::test::PersonnelFixture;

namespace {

// Printed in two places: "Yönetici" is the first page header text, and the other three parts are
// joined as "001 - Çağlar Örnek Ltd. Şti. - 2024".
const ReportHeading kUnionHeading{QStringLiteral("001"), QStringLiteral("Çağlar Örnek Ltd. Şti."), 2024,
                             QStringLiteral("Yönetici")};

struct UnionReports : PersonnelFixture {
    void SetUp() override
    {
        // Registered before the base SetUp opens the company file, so that its schema includes
        // these tables. Registered later, they would need an ensureSchema call of their own.
        registerPersonnelDefinitionTables();
        PersonnelFixture::SetUp();
    }
    // Builds an INSERT with named marks from the map's keys, so {a: 1, b: 2} gives "(a,b) VALUES
    // (:a,:b)". Columns missing from the map are not named in the statement, which is how the
    // tests get empty cells. Keys go into the SQL as they are and must be real column names.
    void insert(const QString& table, const QVariantMap& v)
    {
        QStringList names, marks;
        for (auto it = v.begin(); it != v.end(); ++it) {
            names << it.key();
            marks << QStringLiteral(":") + it.key();
        }
        execNamed(db, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, names.join(','), marks.join(',')), v);
    }
    // TEKSİF goes in before DİSK, against the alphabet, so a list sorted by code or name would
    // fail the entry order test. One union has an amount, the other a rate and hours, so both
    // leave cells empty.
    void addUnions()
    {
        insert(defs::unions, {{"sendika_kodu", "TEKSİF"}, {"sendika_adi", "Tekstil İşçileri Sendikası"},
                              {"kesinti_tutari", 1250.5}, {"kesinti_sekli", "Tutar"}, {"vergi_muaf", "E"}});
        insert(defs::unions, {{"sendika_kodu", "DİSK"}, {"sendika_adi", "Birleşik Metal-İş"}, {"kesinti_orani", 1.5},
                              {"kesinti_saat", 8}, {"kesinti_cal_saati", 7.5}, {"kesinti_sekli", "Oran"}, {"vergi_muaf", "H"}});
    }
    // Code 00002 is stored before 00001 so that entry order differs from code order. The second
    // name carries square brackets and "[DATE]", which must reach the page as typed and not be
    // replaced by a value.
    void addMembers()
    {
        insert(defs::unionMembers, {{"sperkodu", "00002"}, {"sadi", "Zeynep"}, {"ssoyadi", "Öztürk"},
                                    {"sendika_kodu", "DİSK"}, {"sendika_adi", "Birleşik Metal-İş"},
                                    {"skesinti_sekli", "Saat"}, {"kesinti_saat", 8}, {"kesinti_yap_saat", 7.5},
                                    {"vergi_muaf", "H"}});
        insert(defs::unionMembers, {{"sperkodu", "00001"}, {"sadi", "Ali [Veli]"}, {"ssoyadi", "[DATE]"},
                                    {"sendika_kodu", "TEKSİF"}, {"sendika_adi", "Tekstil İşçileri Sendikası"},
                                    {"skesinti_sekli", "Oran"}, {"kesinti_oran", 1}, {"vergi_muaf", "E"}});
    }
    // Gives the data lines alone: the empty string left by a trailing line break is dropped, then
    // the caption line. A report without rows therefore yields an empty list.
    static QStringList csv(const RenderedDocument& doc)
    {
        QStringList lines = reporting::toCsv(doc).split(QStringLiteral("\r\n"));
        lines.removeAll(QString());
        if (!lines.isEmpty())
            lines.removeFirst(); // the column captions
        return lines;
    }
};

// Reads the first page only, in the order of the band's items. A line break inside a caption
// becomes "/", so a two-line caption shows as "KESİNTİ/ORAN".
QStringList headerTexts(const RenderedDocument& doc)
{
    QStringList out;
    for (const auto& b : doc.pages.front().bands)
        if (b.type == BandType::PageHeader)
            for (const auto& i : b.items)
                out << QString(i.text).replace(u'\n', u'/');
    return out;
}

} // namespace

TEST_F(UnionReports, UnionListInEntryOrder)
{
    addUnions();
    auto report = unionListReport(unionRows(db), kUnionHeading);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->title(), QStringLiteral("Tenbul Rapor Önizleme"));
    // A fixed print time makes the third header text predictable; without it the exact comparison
    // below could not hold.
    report->setPrintTime(QDateTime(QDate(2024, 5, 17), QTime(9, 30)));
    const RenderedDocument doc = report->prepare();
    EXPECT_EQ(doc.page.orientation, QPageLayout::Portrait);
    EXPECT_EQ(headerTexts(doc),
              (QStringList{"Yönetici", "SENDİKA RAPORU", "17.05.2024 09:30", "SN", "SENDİKA ADI", "SENDİKA/KODU",
                           "KESİNTİ/TUTARI", "KESİNTİ/ŞEKLİ", "KESİNTİ/ORAN", "KESİNTİ/SAAT", "KESİNTİ ÇALIŞ./SAAT",
                           "VERGİ/MUAF"}));
    // The summary band is empty: one line per union and nothing after.
    EXPECT_EQ(csv(doc), (QStringList{"1;Tekstil İşçileri Sendikası;TEKSİF;1.250,50;Tutar;;;;E",
                                     "2;Birleşik Metal-İş;DİSK;;Oran;1,5;8;7,5;H"}));
    // These two lines are not among the page header texts compared above, so they are looked up on
    // the whole page.
    EXPECT_TRUE(doc.pageTexts(0).contains(QStringLiteral("001 - Çağlar Örnek Ltd. Şti. - 2024")));
    EXPECT_TRUE(doc.pageTexts(0).contains(QStringLiteral("Sayfa 1 / 1")));
}

TEST_F(UnionReports, MemberListPrintsNamesAsTyped)
{
    addMembers();
    auto report = unionMemberReport(unionMemberRows(db), kUnionHeading);
    ASSERT_TRUE(report);
    const RenderedDocument doc = report->prepare();
    const QStringList header = headerTexts(doc);
    // No print time is set here, so header[2] is the time of the run and is compared with itself.
    // mid(1) leaves out the user name.
    EXPECT_EQ(header.mid(1), (QStringList{"SENDİKA ÜYESİ PERSONEL LİSTESİ", header[2], "SN", "ADI SOYADI", "SENDİKASI",
                                          "KESİNTİ/ŞEKLİ", "KESİNTİ/ORAN", "KESİNTİ/SAAT", "KESİNTİ ÇALIŞ./SAAT", "VERGİ/MUAF"}));
    EXPECT_EQ(csv(doc), (QStringList{"1;Zeynep Öztürk;Birleşik Metal-İş;Saat;;8;7,5;H",
                                     "2;Ali [Veli] [DATE];Tekstil İşçileri Sendikası;Oran;1;;;E"}));
    EXPECT_TRUE(doc.warnings.isEmpty());
}

TEST_F(UnionReports, EmptyListsStillPrintTheirHeadings)
{
    std::unique_ptr<reporting::Report> reports[] = {unionListReport(unionRows(db), kUnionHeading),
                                                    unionMemberReport(unionMemberRows(db), kUnionHeading)};
    for (const auto& report : reports) {
        ASSERT_TRUE(report);
        const RenderedDocument doc = report->prepare();
        ASSERT_EQ(doc.pages.size(), 1u);
        EXPECT_TRUE(doc.pageTexts(0).contains(QStringLiteral("SN")));
        EXPECT_TRUE(doc.pageTexts(0).contains(QStringLiteral("Sayfa 1 / 1")));
        // The caption line is removed by csv(), so nothing may remain.
        EXPECT_TRUE(csv(doc).isEmpty());
    }
}

TEST_F(UnionReports, ShadingOnEveryOtherLine)
{
    addUnions();
    const RenderedDocument doc = unionListReport(unionRows(db), kUnionHeading)->prepare();
    std::vector<bool> grey;
    // The fill of a line's first item stands for the whole line; an invalid colour means no
    // shading. With two unions the first line is shaded and the second is not.
    for (const auto& b : doc.pages.front().bands)
        if (b.type == BandType::MasterData)
            grey.push_back(b.items.front().fill.isValid());
    EXPECT_EQ(grey, (std::vector<bool>{true, false}));
}
