/*
 * Checks the printed personnel reports, the Excel workbooks and the list window's buttons that
 * produce them. People are inserted straight into pers, a PersonnelList is rebuilt with the wanted
 * filters, and its model is wrapped as the row source that a report or workbook reads, so output
 * follows the list's selection and order. Reports are checked on the rendered document, by bands
 * and items, and on its CSV or plain text; workbooks are checked cell by cell. The window cases
 * replace the desktop opener with one that records the file address, so no outside program starts.
 */
#include "personnel_fixture.h"
#include "test_support.h"

#include "common/export_open.h"
#include "common/session.h"
#include "common/turkish_text.h"
#include "personnel/TozlukraporF.h"
#include "personnel/personnel_exports.h"
#include "personnel/personnel_list.h"
#include "personnel/personnel_reports.h"
#include "reporting/report_renderer.h"
#include "reporting/text_export.h"
#include "shell/desktop.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QTableView>
#include <QTest>
#include <QDir>
#include <QSqlQueryModel>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QUrl>

using namespace velmora;
using reporting::BandType;
using reporting::RenderedDocument;
using velmora::test::PersonnelFixture;

namespace {

struct Person {
    const char* pkod;
    const char* adi;
    const char* soyadi;
    // A null pointer is stored as SQL NULL, meaning no maiden name; an empty string would be
    // stored as text.
    const char* kizlik;
    QDate hired;
    QDate left;
    double gross;
    const char* tckimlik;
    const char* mobile;
};

// Every person, leavers included.
ListFilters allPeople()
{
    ListFilters f;
    // Default filters hide leavers, so this has to be switched off to get everybody.
    f.hideLeavers = false;
    return f;
}

// Code, company name and year print as "001 - Çağlar Örnek Ltd. Şti. - 2024" in the report title;
// the user's name is the first text of the page header.
const ReportHeading kHeading{QStringLiteral("001"), QStringLiteral("Çağlar Örnek Ltd. Şti."), 2024,
                             QStringLiteral("Yönetici")};

struct PersonnelReports : PersonnelFixture {
    std::unique_ptr<PersonnelList> list;

    void SetUp() override
    {
        PersonnelFixture::SetUp();
        // No cutoff is set here; a case that hides leavers sets its own.
        list = std::make_unique<PersonnelList>(db);
    }

    void add(const Person& p, const QVariantMap& more = {})
    {
        // The net wage is derived as 0.8 of the gross, so 20002.50 gives 16002.00. Texts with
        // Turkish letters go through fromUtf8 because the struct holds plain char pointers.
        QVariantMap v{{"pkod", p.pkod},
                      {"adi", QString::fromUtf8(p.adi)},
                      {"soyadi", QString::fromUtf8(p.soyadi)},
                      {"kizlik_soyadi", p.kizlik ? QVariant(QString::fromUtf8(p.kizlik)) : QVariant()},
                      {"giris_tarihi", dateValue(p.hired)},
                      {"cikis_tarihi", dateValue(p.left)},
                      {"aldigi_ucret_brut", p.gross},
                      {"aldigi_ucret_net", p.gross * 0.8},
                      {"tckimlik", p.tckimlik},
                      {"cep_tel", p.mobile}};
        // Entries in more replace the defaults of the same name or add further columns. The long
        // list overrides pkod this way, and Ali gets his address parts.
        for (auto it = more.begin(); it != more.end(); ++it)
            v[it.key()] = it.value();
        // Column names and placeholders are collected in one pass over the same map, so they line
        // up by position. The keys become part of the SQL text and must be real columns of pers;
        // the values are bound by name.
        QStringList names, marks;
        for (auto it = v.begin(); it != v.end(); ++it) {
            names << it.key();
            marks << QStringLiteral(":") + it.key();
        }
        execNamed(db, QStringLiteral("INSERT INTO pers (%1) VALUES (%2)").arg(names.join(','), marks.join(',')), v);
    }
    void addThree()
    {
        // People are stored in the order 3, 1, 2, so a result in name order cannot come from
        // insertion order. The three cover a maiden name, a full address and a leaver with empty
        // identity and telephone numbers. Their gross wages add up to 75002.50.
        add({"00003", "Zeynep", "Öztürk", "Işık", QDate(2021, 3, 1), {}, 30000, "12345678901", "5321234567"});
        add({"00001", "Ali", "Veli", nullptr, QDate(2023, 5, 2), {}, 20002.50, "10000000146", "5301112233"},
            {{"adres_genel", "Atatürk Cad. 5"}, {"adres_ilce", "Çankaya"}, {"adres_il", "Ankara"}, {"adres_postakodu", "06100"}});
        add({"00002", "Çiğdem", "Şahin", nullptr, QDate(2022, 1, 10), QDate(2023, 12, 31), 25000, "", ""});
    }
    std::shared_ptr<const reporting::RowSource> rows(ListFilters filters = allPeople())
    {
        // Every call rebuilds the one shared list before wrapping its model, so the filters given
        // last decide what the model holds.
        list->rebuild(filters);
        return std::make_shared<reporting::ItemModelRows>(list->model());
    }
    RenderedDocument prepared(PersonnelReportChoice choice, ListFilters filters = allPeople())
    {
        auto report = personnelListReport(choice, rows(filters), kHeading);
        EXPECT_TRUE(report);
        // EXPECT_TRUE only records the failure and goes on, and the ASSERT macros cannot be used
        // in a function that returns a value. The early return keeps the null report from being
        // used.
        if (!report)
            return {};
        // A fixed print time makes the header text predictable: 17.05.2024 09:30.
        report->setPrintTime(QDateTime(QDate(2024, 5, 17), QTime(9, 30)));
        return report->prepare();
    }
    QStringList csvLines(PersonnelReportChoice choice, ListFilters filters = allPeople())
    {
        // Lines end in CRLF, so splitting leaves an empty piece at the end, which is removed
        // before the caption line is dropped. An empty document gives an empty list instead of
        // failing.
        QStringList lines = reporting::toCsv(prepared(choice, filters)).split(QStringLiteral("\r\n"));
        lines.removeAll(QString());
        if (!lines.isEmpty())
            lines.removeFirst(); // the column captions
        return lines;
    }
};

// Memo texts of a band type on a page, left to right as they were laid out.
QStringList bandTexts(const RenderedDocument& doc, int page, BandType type)
{
    QStringList out;
    for (const auto& b : doc.pages[page].bands)
        if (b.type == type)
            for (const auto& i : b.items)
                if (i.kind == reporting::ReportObject::Kind::Memo)
                    out << i.text;
    return out;
}

// The column captions under the page header's title line, left to right.
QStringList columnCaptions(const RenderedDocument& doc)
{
    // The pointers refer into doc, which outlives them here. Items less than 7.9 below the top of
    // the band belong to the title line and are left out. The rest are sorted by left edge because
    // the order within the band need not be the order on paper.
    std::vector<const reporting::RenderedItem*> items;
    for (const auto& b : doc.pages[0].bands)
        if (b.type == BandType::PageHeader)
            for (const auto& i : b.items)
                if (i.rect.top() - b.rect.top() >= 7.9)
                    items.push_back(&i);
    std::sort(items.begin(), items.end(), [](auto* a, auto* b) { return a->rect.left() < b->rect.left(); });
    QStringList out;
    for (const auto* i : items)
        out << i->text;
    return out;
}

} // namespace

// ---- layouts ----

struct LayoutCase : velmora::test::NamedCase {
    PersonnelReportChoice choice;
    const char* templateName;
    bool landscape;
    const char* title;
    const char* captions;  // after "SN|KODU|ADI SOYADI", '|' between columns
};

class ListLayouts : public PersonnelReports, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(ListLayouts, TitleOrientationAndCaptions)
{
    const LayoutCase& c = GetParam();
    EXPECT_EQ(personnelReportTemplate(c.choice), QString::fromLatin1(c.templateName));
    addThree();
    const RenderedDocument doc = prepared(c.choice);
    // This has to stop the test on failure, because the checks below read page 0. It also fits the
    // footer, which expects page 1 of 1.
    ASSERT_EQ(doc.pages.size(), 1u);
    EXPECT_EQ(doc.page.orientation, c.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    EXPECT_EQ(doc.page.size, QPageSize::A4);
    const QStringList header = bandTexts(doc, 0, BandType::PageHeader);
    ASSERT_GE(header.size(), 3);
    EXPECT_EQ(header.mid(0, 3), (QStringList{"Yönetici", QString::fromUtf8(c.title), "17.05.2024 09:30"}));
    // Captions set on two lines contain a line break; turning it into a space lets the table below
    // hold each caption as one piece of text.
    const QString captions = columnCaptions(doc).join(u'|').replace(u'\n', u' ');
    EXPECT_EQ(captions, QStringLiteral("SN|KODU|ADI SOYADI|") + QString::fromUtf8(c.captions));
    EXPECT_EQ(bandTexts(doc, 0, BandType::ReportTitle), QStringList{"001 - Çağlar Örnek Ltd. Şti. - 2024"});
    EXPECT_EQ(bandTexts(doc, 0, BandType::PageFooter), QStringList{"Sayfa 1 / 1"});
}

// Template numbers do not follow the order of the choices: the first general report uses
// frReport2, while the address report uses frReport1. Only the first general report and the
// identity report are landscape.
INSTANTIATE_TEST_SUITE_P(
    Choices, ListLayouts,
    ::testing::Values(
        LayoutCase{"GenelRapor1", PersonnelReportChoice::General1, "frReport2", true, "PERSONEL RAPORU",
                   "GİRİŞ TARİHİ|ÇIKIŞ TARİHİ|BRÜT ÜC.|NET ÜC.|TC KİMLİK NO|DOĞUM TARİHİ|CEP TELEFONU|EV TELEFONU|MEDENİ HALİ"},
        LayoutCase{"GenelRapor2", PersonnelReportChoice::General2, "frReport3", false, "PERSONEL RAPORU",
                   "GİRİŞ TARİHİ|DOĞUM TARİHİ|TC KİMLİK NO|SAK.D.|TERÖR|E.HÜK.|EMEKLİ"},
        LayoutCase{"SskRaporu", PersonnelReportChoice::Sgk, "frReport4", false, "PERSONEL SSK RAPORU",
                   "GİRİŞ TARİHİ|DOĞUM TARİHİ|SSK NO|TEH.D.|SSK K.|BELGE |EMEKLİ"},
        LayoutCase{"AdresRaporu", PersonnelReportChoice::Address, "frReport1", false, "PERSONEL RAPORU",
                   "CEP TELEFONU|EV TELEFONU|ADRESİ"},
        LayoutCase{"KimlikBilgileri", PersonnelReportChoice::Identity, "frReport5", true, "PERSONEL KİMLİK RAPORU",
                   "DOĞUM TARİHİ|TC KİMLİK NO|DOĞUM YERİ|MEDENİ H.|BABA ADI|ANNE ADI|EŞ ADI|ÇOCUK ADI|ÇOCUK ADI|E / K"}),
    ::velmora::test::CaseName{});

TEST(PersonnelReportChoices, AsTheReportBoxOffersThem)
{
    EXPECT_EQ(personnelReportChoices(), (QStringList{"Genel Rapor 1", "Genel Rapor 2", "SSK Raporu", "Adres Raporu",
                                                     "Kimlik Bilgileri", "Detay Excel"}));
    // The last choice produces a workbook, not a printed page, so it has no template name.
    EXPECT_TRUE(personnelReportTemplate(PersonnelReportChoice::DetailExcel).isEmpty());
}

TEST_F(PersonnelReports, PreviewTitles)
{
    EXPECT_EQ(personnelListReport(PersonnelReportChoice::General1, rows(), kHeading)->title(),
              QStringLiteral("Tenbul Rapor Önizleme - Personel Raporu"));
    EXPECT_EQ(personnelListReport(PersonnelReportChoice::Address, rows(), kHeading)->title(),
              QStringLiteral("Tenbul Rapor Önizleme - Personel Raporu"));
    // The SSK report's preview title has no report name after it, unlike the two above.
    EXPECT_EQ(personnelListReport(PersonnelReportChoice::Sgk, rows(), kHeading)->title(),
              QStringLiteral("Tenbul Rapor Önizleme"));
}

// ---- rows ----

TEST_F(PersonnelReports, OneLinePerPersonInTheListsOrderWithItsFormats)
{
    addThree();
    // The list is ordered by first name; its summary band is empty, so no total line follows.
    // Identity and telephone numbers are written as stored, plain digits without the print mask.
    EXPECT_EQ(csvLines(PersonnelReportChoice::General1),
              (QStringList{"1;00001;Ali Veli ;02.05.2023;;20.002,50;16.002,00;10000000146;;5301112233;;",
                           "2;00002;Çiğdem Şahin ;10.01.2022;31.12.2023;25.000,00;20.000,00;;;;;",
                           "3;00003;Zeynep Öztürk Işık;01.03.2021;;30.000,00;24.000,00;12345678901;;5321234567;;"}));
}

TEST_F(PersonnelReports, PrintsTheListsSelection)
{
    addThree();
    list->setCutoff(QDate(2024, 1, 1));
    // "İşten Çıkanları Gösterme": Çiğdem left before the working month.
    const QStringList lines = csvLines(PersonnelReportChoice::General2, ListFilters{});
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("1;00001;Ali Veli ;02.05.2023;")));
    // Line numbers are counted on the printed rows, so Zeynep becomes 2 although her code is
    // 00003.
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("2;00003;Zeynep")));
}

TEST_F(PersonnelReports, AddressJoinsItsParts)
{
    addThree();
    const QStringList lines = csvLines(PersonnelReportChoice::Address);
    ASSERT_EQ(lines.size(), 3);
    // Street, district, province and postcode are joined with single spaces into one field. The
    // empty field before it is the home telephone.
    EXPECT_EQ(lines[0], QStringLiteral("1;00001;Ali Veli ;5301112233;;Atatürk Cad. 5 Çankaya Ankara 06100"));
}

TEST_F(PersonnelReports, BracketsInNamesPrintAsTyped)
{
    // These names look like report variables. They have to come out letter for letter; if the
    // report evaluated them, [DATE] would print as a date and the user [TOTALPAGES] as a page
    // count.
    add({"00007", "Ali [Veli]", "Kaya [1+1]", "[DATE]", QDate(2020, 1, 1), {}, 1, "", ""});
    ReportHeading heading = kHeading;
    heading.companyName = QStringLiteral("Firma [PAGE#]");
    heading.user = QStringLiteral("[TOTALPAGES]");
    auto report = personnelListReport(PersonnelReportChoice::Identity, rows(), heading);
    ASSERT_TRUE(report);
    const RenderedDocument doc = report->prepare();
    // Piece 0 is the caption line, so piece 1 is the only person.
    EXPECT_TRUE(reporting::toCsv(doc).split(QStringLiteral("\r\n")).value(1).startsWith(
        QStringLiteral("1;00007;Ali [Veli] Kaya [1+1] [DATE];")));
    EXPECT_EQ(bandTexts(doc, 0, BandType::ReportTitle), QStringList{"001 - Firma [PAGE#] - 2024"});
    EXPECT_EQ(bandTexts(doc, 0, BandType::PageHeader).first(), QStringLiteral("[TOTALPAGES]"));
    // A clean warning list shows that no bracketed text was taken for an expression that could not
    // be worked out.
    EXPECT_TRUE(doc.warnings.isEmpty()) << doc.warnings.join(u'\n').toStdString();
}

TEST_F(PersonnelReports, EmptyListStillPrintsItsHeadings)
{
    const RenderedDocument doc = prepared(PersonnelReportChoice::General1);
    ASSERT_EQ(doc.pages.size(), 1u);
    const QStringList texts = doc.pageTexts(0);
    EXPECT_TRUE(texts.contains(QStringLiteral("PERSONEL RAPORU")));
    EXPECT_TRUE(texts.contains(QStringLiteral("ADI SOYADI")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Sayfa 1 / 1")));
    // Each CSV line ends in CRLF, so a single one means a single line.
    EXPECT_EQ(reporting::toCsv(doc).count(QStringLiteral("\r\n")), 1); // the column captions only
}

TEST_F(PersonnelReports, LongListPagesAndShading)
{
    {
        // One transaction covers all hundred inserts, which spares a commit for each row. It is
        // committed and its block closed before the list reads the table.
        Transaction t(db);
        // The empty code in the struct is overridden by a five-digit one, from 00001 to 00100.
        for (int i = 1; i <= 100; ++i)
            add({"", "Ad", "Soyad", nullptr, QDate(2020, 1, 1), {}, 1000, "", ""},
                {{"pkod", QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0'))}});
        t.commit();
    }
    const RenderedDocument doc = prepared(PersonnelReportChoice::General1);
    ASSERT_GE(doc.pages.size(), 3u);
    const QString total = QString::number(doc.pages.size());
    const QString text = reporting::toPlainText(doc);
    EXPECT_TRUE(text.contains(QStringLiteral("Sayfa 2 / ") + total));
    // Plain text puts a form feed between pages, so there is one fewer than there are pages.
    EXPECT_EQ(text.count(u'\f'), int(doc.pages.size()) - 1);
    // Every second line grey, counted over the whole list.
    std::vector<const reporting::RenderedBand*> lines;
    for (const auto& p : doc.pages)
        for (const auto& b : p.bands)
            if (b.type == BandType::MasterData)
                lines.push_back(&b);
    ASSERT_EQ(lines.size(), 100u);
    for (int n : {0, 1, 40, 41, 99})
        EXPECT_EQ(lines[n]->items.front().fill.isValid(), n % 2 == 0) << "line " << n + 1;
    // One caption line plus 100 people makes 101; captions repeated on each page would raise the
    // count.
    EXPECT_EQ(reporting::toCsv(doc).count(QStringLiteral("\r\n")), 101); // the captions once, then the rows
}

// ---- Excel ----

TEST_F(PersonnelReports, ShortWorkbook)
{
    addThree();
    // The row source is a temporary that is released at the end of this statement, so the finished
    // workbook must not depend on it.
    const XlsxWriter book = personnelWorkbook(PersonnelExcelLayout::Short, *rows(), kHeading.companyName);
    EXPECT_EQ(book.textAt(0, 0), kHeading.companyName);
    EXPECT_EQ(book.textAt(1, 0), QStringLiteral("Personel Raporu"));
    EXPECT_TRUE(book.cell(0, 0)->style.bold);
    EXPECT_EQ(book.cell(1, 0)->style.fontSize, 14);
    QStringList captions;
    // Row indexes start at 0: company name in row 0, report title in row 1, captions in row 2 and
    // the first person in row 3.
    for (int c = 0; c < 10; ++c) {
        captions << book.textAt(2, c);
        EXPECT_TRUE(book.cell(2, c)->style.bold);
    }
    EXPECT_EQ(captions, (QStringList{"Per. Kodu", "Adı", "Soyadı", "Giriş Tarihi", "Çıkış Tarihi", "Çalıştığı Bölüm",
                                     "Aldığı Net Ücret", "Aldığı Brüt Ücret", "TC Kimlik No", "İşkur Meslek Adı"}));
    EXPECT_EQ(book.textAt(3, 0), QStringLiteral("00001"));
    EXPECT_EQ(book.textAt(4, 4), QStringLiteral("31.12.2023"));
    // The short layout writes dates as text, unlike the detailed one, which uses real date cells.
    EXPECT_EQ(book.cell(4, 4)->kind, XlsxWriter::Cell::Kind::Text);
    EXPECT_EQ(book.cell(3, 7)->kind, XlsxWriter::Cell::Kind::Number);
    EXPECT_EQ(book.cell(3, 7)->style.numberFormat, kXlsxMoneyFormat);
    EXPECT_EQ(book.textAt(5, 8), QStringLiteral("12345678901"));
    // Three people on rows 4 to 6; the sums two rows below, over rows 1 to 6.
    EXPECT_EQ(book.lastRow(), 7);
    // Formulas count rows from 1, so index 7 is Excel row 8. The range starts at row 1 and takes
    // in the heading rows, which does no harm because SUM skips text.
    EXPECT_EQ(book.textAt(7, 6), QStringLiteral("=SUM(G1:G6)"));
    EXPECT_EQ(book.textAt(7, 7), QStringLiteral("=SUM(H1:H6)"));
    // The cell holds the computed sum beside its formula: 20002.50 + 25000 + 30000 = 75002.50.
    // Comparing whole hundredths, 7500250, avoids floating-point differences.
    EXPECT_EQ(qRound64(book.cell(7, 7)->number * 100), 7500250);
    // Index 6 is the gap between the last person and the sums; no cell may exist there at all, not
    // even an empty one.
    EXPECT_EQ(book.cell(6, 6), nullptr);
    EXPECT_GT(book.columnWidth(1), 0);
}

TEST_F(PersonnelReports, EmptyListWorkbook)
{
    const XlsxWriter book = personnelWorkbook(PersonnelExcelLayout::Short, *rows(), kHeading.companyName);
    EXPECT_EQ(book.textAt(2, 0), QStringLiteral("Per. Kodu"));
    // The same rule as with people: the captions are the last used row, Excel row 3, so the sums
    // go to row 5, index 4, and cover rows 1 to 3.
    EXPECT_EQ(book.lastRow(), 4);
    EXPECT_EQ(book.textAt(4, 6), QStringLiteral("=SUM(G1:G3)"));
    EXPECT_EQ(book.textAt(4, 7), QStringLiteral("=SUM(H1:H3)"));
}

TEST_F(PersonnelReports, DetailedWorkbookHasEveryGridColumn)
{
    addThree();
    const XlsxWriter book = personnelWorkbook(PersonnelExcelLayout::Detailed, *rows(), kHeading.companyName);
    const auto& cols = personnelListColumns();
    // Workbook column c is grid column c, so adding or moving a grid column shifts the fixed
    // positions checked below.
    for (int c = 0; c < cols.size(); ++c)
        EXPECT_EQ(book.textAt(2, c), cols[c].title) << c;
    // Hidden columns too: the code in B, the net and gross wages in N and O.
    EXPECT_EQ(book.textAt(2, 1), QStringLiteral("Per. Kodu"));
    EXPECT_EQ(book.textAt(3, 1), QStringLiteral("00001"));
    // Letters follow from the zero-based index: 13 is N and 14 is O, which the sum formulas below
    // have to match.
    EXPECT_EQ(book.textAt(2, 13), QStringLiteral("Aldığı Net Ücret"));
    EXPECT_EQ(book.textAt(2, 14), QStringLiteral("Aldığı Brüt Ücret"));
    EXPECT_EQ(book.cell(3, 8)->kind, XlsxWriter::Cell::Kind::Date);
    EXPECT_EQ(book.textAt(3, 8), QStringLiteral("02.05.2023"));
    EXPECT_EQ(book.textAt(7, 13), QStringLiteral("=SUM(N1:N6)"));
    EXPECT_EQ(book.textAt(7, 14), QStringLiteral("=SUM(O1:O6)"));
    EXPECT_EQ(qRound64(book.cell(7, 14)->number * 100), 7500250);
    EXPECT_EQ(book.cell(3, 14)->style.numberFormat, kXlsxMoneyFormat);
}

TEST_F(PersonnelReports, WorkbookFileIsWrittenWhole)
{
    addThree();
    const XlsxWriter book = personnelWorkbook(PersonnelExcelLayout::Detailed, *rows(), kHeading.companyName);
    const QString path = dir.filePath(QStringLiteral("out/liste.xlsx"));
    // Nothing in this test creates the "out" folder, so save() has to do it.
    ASSERT_TRUE(book.save(path));
    ASSERT_TRUE(book.save(path));  // a second save replaces the first
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // An xlsx file is a ZIP archive, and those begin with the letters PK.
    EXPECT_EQ(f.read(2), QByteArray("PK"));
    // After two saves only the finished file may be there; a leftover temporary file would show up
    // in this listing.
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("out"))).entryList(QDir::Files), QStringList{"liste.xlsx"});
    QString error;
    // No folder can be created under /proc on Linux, which makes this a dependable failing path.
    // The failure must be returned together with a message.
    EXPECT_FALSE(book.save(QStringLiteral("/proc/velmora/liste.xlsx"), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(XlsxColumns, Names)
{
    EXPECT_EQ(XlsxWriter::columnName(0), QStringLiteral("A"));
    EXPECT_EQ(XlsxWriter::columnName(25), QStringLiteral("Z"));
    EXPECT_EQ(XlsxWriter::columnName(26), QStringLiteral("AA"));
    // 255 = 9 × 26 + 21. The 9 gives the ninth letter, I, because the leading letter counts from
    // 1; the 21 gives V, because the last letter counts from 0.
    EXPECT_EQ(XlsxWriter::columnName(255), QStringLiteral("IV"));
}

// ---- the list window's buttons ----

struct ListWindow : PersonnelReports {
    QList<QUrl> opened;
    // Read at each call of the opener, so a test can still change it after SetUp().
    bool openerWorks = true;
    void SetUp() override
    {
        PersonnelReports::SetUp();
        shell::setDesktopOpener([this](const QUrl& u) {
            // The address is recorded before the result is returned, so an opening that fails is
            // listed too.
            opened << u;
            return openerWorks;
        });
    }
    // The opener holds a pointer to this fixture, so it has to be replaced before the fixture is
    // destroyed.
    void TearDown() override { shell::setDesktopOpener({}); }
};

TEST_F(ListWindow, ReportBoxAndExcelButton)
{
    addThree();
    TozlukraporF window(db);
    window.YenidenRaporla();
    auto* box = window.findChild<QComboBox*>(QStringLiteral("yazayar"));
    ASSERT_TRUE(box);
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    EXPECT_EQ(items, personnelReportChoices());
    EXPECT_EQ(box->currentIndex(), 0);
    EXPECT_TRUE(window.findChild<QPushButton*>(QStringLiteral("JvXPButton7"))->isEnabled());

    // The current row is moved off the first one so that the later check for row 0 shows the
    // export really reset it.
    window.list().setCurrentRow(2);
    window.findChild<QPushButton*>(QStringLiteral("JvXPButton6"))->click();
    ASSERT_EQ(opened.size(), 1);
    const QString file = opened.front().toLocalFile();
    EXPECT_TRUE(QFileInfo(file).isFile());
    EXPECT_TRUE(file.endsWith(QStringLiteral(".xlsx")));
    // The exported file would otherwise remain after the test.
    QFile::remove(file);
    EXPECT_EQ(prompts->lastText(), QStringLiteral("Raporlama tamamlandı!"));
    EXPECT_EQ(window.list().currentRow(), 0);
    // The window has to accept input again once the export is over.
    EXPECT_TRUE(window.isEnabled());
}

TEST_F(ListWindow, ExcelThatNoProgramOpensSaysWhereItIs)
{
    openerWorks = false;
    // The null argument means there is no parent window; the export is called directly, without a
    // TozlukraporF.
    exportPersonnelListToExcel(PersonnelExcelLayout::Short, *list, nullptr);
    ASSERT_EQ(opened.size(), 1);
    const QString file = opened.front().toLocalFile();
    EXPECT_TRUE(QFileInfo(file).isFile()); // written, kept for the user
    // Exactly two prompts are expected, the question for the file name and then the warning, so no
    // success message may appear in between.
    ASSERT_EQ(prompts->records().size(), 2u);
    EXPECT_EQ(prompts->records().front().kind, QStringLiteral("saveFile")); // where to write it
    EXPECT_EQ(prompts->records().back().kind, QStringLiteral("warning"));
    EXPECT_EQ(prompts->lastText(), QString::fromUtf8(kMsgNoProgramOpens).arg(QDir::toNativeSeparators(file)));
    QFile::remove(file);
}

// With "Adı/Soyadı Başa Kilitle" ticked (as the window opens), the name titles lie on the locked
// columns over the grid: a click on the "Soyadı" title sorts the list by surname all the same.
TEST_F(ListWindow, LockedNameTitlesSortOnAClick)
{
    addThree();
    TozlukraporF window(db);
    window.YenidenRaporla();
    window.resize(1100, 500);
    window.show();
    // The click further down depends on real section positions, which are settled once the window
    // has been laid out and shown.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(window.findChild<QCheckBox*>(QStringLiteral("CheckBox3"))->isChecked());
    auto* locked = window.findChild<QTableView*>(QStringLiteral("ozlukizle_frozen"));
    ASSERT_TRUE(locked && locked->isVisible());
    // Reads the window's list afresh on each call, so it can be used before and after the click.
    const auto surnames = [&window] {
        QStringList out;
        for (int r = 0; r < window.list().rowCount(); ++r)
            out << window.list().record(r).value(QStringLiteral("soyadi")).toString();
        return out;
    };
    QStringList sorted = surnames();
    // The expected order comes from turkishCompare(): Öztürk, Şahin, Veli. The list opens by first
    // name, giving Veli, Şahin, Öztürk, so the inequality check below ensures that the click has
    // something to change.
    std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) { return turkishCompare(a, b) < 0; });
    ASSERT_GE(sorted.size(), 2);
    ASSERT_NE(surnames(), sorted) << "the list opens in another order";
    QHeaderView* titles = locked->horizontalHeader();
    const int surname = window.list().column(QStringLiteral("soyadi"));
    ASSERT_FALSE(titles->isSectionHidden(surname));
    // The point is the middle of the surname title, in the coordinates of the header's viewport.
    // The click is sent to that viewport because it is the widget that receives a header's mouse
    // events.
    const QPoint at(titles->sectionViewportPosition(surname) + titles->sectionSize(surname) / 2, titles->height() / 2);
    QTest::mouseClick(titles->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(surnames(), sorted);
}
