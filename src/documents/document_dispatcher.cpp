/*
 * Turns a chosen document into a plan: which template, which action, which memo writes and, for
 * forms needing typed data, which grid. The plan is only data; nothing is printed, stored or
 * opened here. DocumentDispatcher::plan() looks the index up in kItems and calls that entry's
 * builder, which starts from base() and adds writes from the shared helpers for dates and employer
 * blocks. Those helpers choose between company and workplace from the same context and options, so
 * the builders hold no state of their own.
 */
#include "documents/document_dispatcher.h"

namespace velmora::documents {

namespace {

const QString kDateFormat = QStringLiteral("dd.MM.yyyy");
// The bracketed names are report expressions, filled from the tables when the template is
// rendered, not here. The carriage return puts town and city on a second line; the one-line
// variant uses a space instead.
const QString kCompanyAddress =
    QStringLiteral("[girisF.ffTable1.\"adres\"]\r[girisF.ffTable1.\"ilce\"] / [girisF.ffTable1.\"il\"]");
const QString kCompanyAddressOneLine =
    QStringLiteral("[girisF.ffTable1.\"adres\"] [girisF.ffTable1.\"ilce\"] / [girisF.ffTable1.\"il\"]");
const QString kWorkplaceAddress =
    QStringLiteral("[isyeriF.isyeriTable.\"altisyeri2\"] [isyeriF.isyeriTable.\"altisyeri3\"]");
const QString kWorkplaceNumber = QStringLiteral("[isyeriF.isyeriTable.\"altisyeri1\"][isyeriF.isyeriTable.\"aciklama\"]");
const QString kAddressHeading = QStringLiteral("İşverenin/İşyerinin/İlgili Kuruluşun Adresi\r");

// The company's SGK number parts in the order of the registration number.
const char* const kCompanyParts[9] = {"sskM",          "sskISKOLU", "sskUNITEY",  "sskUNITEE", "sskISYERISIRA",
                                      "sskILKODU",     "sskILCE",   "sskKONTROL", "sskARACI"};
// The SGK forms' nine number boxes in the same order.
const char* const kNumberMemos[9] = {"Memo98",  "Memo100", "Memo120", "Memo121", "Memo123",
                                     "Memo125", "Memo127", "Memo129", "Memo131"};
// A registration number joined with its control and intermediary number is longer than this.
constexpr int kShortNumber = 23;

// The index i is a position in the registration number and must stay below 9. It also picks the
// matching box in kNumberMemos, so the two arrays have to be reordered together.
QString companyPart(const DocumentContext& ctx, int i)
{
    return ctx.company.value(QString::fromLatin1(kCompanyParts[i])).toString();
}

// An invalid date becomes empty text, so the memo is printed blank.
QString dateText(const QDate& d) { return d.isValid() ? d.toString(kDateFormat) : QString(); }

// The document date when "Belge Tarihi" is ticked, else today.
QString documentOrToday(const DocumentOptions& o)
{
    return dateText(o.printDocumentDate ? o.documentDate : o.today);
}

// lit() is for finished values and expr() for text holding bracketed expressions. Values from a
// person or company row go through lit(), so that brackets typed in them are not evaluated.
MemoWrite lit(const char* memo, const QString& text) { return literal(QString::fromLatin1(memo), text); }
MemoWrite expr(const char* memo, const QString& text) { return fieldText(QString::fromLatin1(memo), text); }

// Indexes the item table without a check, so item must be a valid table position. Kind and grid
// keep their defaults until a builder sets them.
DocumentPlan base(int item, DocumentAction action)
{
    DocumentPlan p;
    p.item = item;
    p.templateName = QString::fromLatin1(DocumentDispatcher::items()[std::size_t(item)].templ);
    p.action = action;
    return p;
}

void append(MemoWrites& to, const MemoWrites& more) { to.insert(to.end(), more.begin(), more.end()); }

// Items 0 to 5: the SGK form with its employer block.
DocumentPlan sgkForm(int item, const DocumentContext& ctx, const DocumentOptions& o)
{
    // Only item 0 goes straight to the preview, and only it gets the address heading; items 1 to 5
    // first pass through the extra-information window.
    DocumentPlan p = base(item, item == 0 ? DocumentAction::Preview : DocumentAction::ExtraInfo);
    p.writes = sgkEmployerBlock(ctx, o, item == 0);
    // Indexed by item number. Spouse and child forms share a kind and differ only in grid: item 2
    // is RelativeVizite with Spouse, item 3 is RelativeVizite with Child.
    static const struct { ExtraKind kind; GridLayout grid; } kinds[6] = {
        {ExtraKind::None, GridLayout::None},           {ExtraKind::Vizite, GridLayout::Vizite},
        {ExtraKind::RelativeVizite, GridLayout::Spouse}, {ExtraKind::RelativeVizite, GridLayout::Child},
        {ExtraKind::RelativeHealth, GridLayout::Spouse}, {ExtraKind::RelativeHealth, GridLayout::Child}};
    p.kind = kinds[item].kind;
    p.grid = kinds[item].grid;
    return p;
}

// A table entry's builder takes only context and options, so each item needs its own function to
// fix its number. The number here must equal the entry's position in kItems, because base() reads
// the template name from that position.
DocumentPlan item0(const DocumentContext& c, const DocumentOptions& o) { return sgkForm(0, c, o); }
DocumentPlan item1(const DocumentContext& c, const DocumentOptions& o) { return sgkForm(1, c, o); }
DocumentPlan item2(const DocumentContext& c, const DocumentOptions& o) { return sgkForm(2, c, o); }
DocumentPlan item3(const DocumentContext& c, const DocumentOptions& o) { return sgkForm(3, c, o); }
DocumentPlan item4(const DocumentContext& c, const DocumentOptions& o) { return sgkForm(4, c, o); }
DocumentPlan item5(const DocumentContext& c, const DocumentOptions& o) { return sgkForm(5, c, o); }

DocumentPlan item9(const DocumentContext&, const DocumentOptions&) { return base(9, DocumentAction::AnnualLeave); }

// Contracts get only an address write; no date is written here, unlike the letters.
DocumentPlan contract(int item, const DocumentContext& c, const DocumentOptions& o)
{
    DocumentPlan p = base(item, DocumentAction::Preview);
    p.writes = contractAddress(c, o);
    return p;
}
DocumentPlan item10(const DocumentContext& c, const DocumentOptions& o) { return contract(10, c, o); }
DocumentPlan item11(const DocumentContext& c, const DocumentOptions& o) { return contract(11, c, o); }

// The letter-style forms: the standard date and the letter employer block.
DocumentPlan letter(int item, const DocumentContext& c, const DocumentOptions& o)
{
    DocumentPlan p = base(item, DocumentAction::Preview);
    p.writes.push_back(standardDate(o));
    append(p.writes, letterEmployerBlock(c, o));
    return p;
}
DocumentPlan item14(const DocumentContext& c, const DocumentOptions& o) { return letter(14, c, o); }
DocumentPlan item15(const DocumentContext& c, const DocumentOptions& o) { return letter(15, c, o); }
DocumentPlan item19(const DocumentContext& c, const DocumentOptions& o) { return letter(19, c, o); }
DocumentPlan item21(const DocumentContext& c, const DocumentOptions& o) { return letter(21, c, o); }
DocumentPlan item26(const DocumentContext& c, const DocumentOptions& o) { return letter(26, c, o); }
DocumentPlan item27(const DocumentContext& c, const DocumentOptions& o) { return letter(27, c, o); }
DocumentPlan item28(const DocumentContext& c, const DocumentOptions& o) { return letter(28, c, o); }
DocumentPlan item29(const DocumentContext& c, const DocumentOptions& o) { return letter(29, c, o); }
DocumentPlan item30(const DocumentContext& c, const DocumentOptions& o) { return letter(30, c, o); }
DocumentPlan item35(const DocumentContext& c, const DocumentOptions& o) { return letter(35, c, o); }

// The marks are worked out from the person now, while the remaining values come later from the Iab
// grid.
DocumentPlan item16(const DocumentContext& c, const DocumentOptions&)
{
    DocumentPlan p = base(16, DocumentAction::ExtraInfo);
    p.writes = iabMarks(c.person);
    p.kind = ExtraKind::Iab;
    p.grid = GridLayout::Iab;
    return p;
}

// Printed as the template stands.
DocumentPlan item17(const DocumentContext&, const DocumentOptions&) { return base(17, DocumentAction::Preview); }
DocumentPlan item25(const DocumentContext&, const DocumentOptions&) { return base(25, DocumentAction::Preview); }
DocumentPlan item31(const DocumentContext&, const DocumentOptions&) { return base(31, DocumentAction::Preview); }

DocumentPlan item18(const DocumentContext&, const DocumentOptions&) { return base(18, DocumentAction::SgkEntryExit); }
DocumentPlan item23(const DocumentContext&, const DocumentOptions&) { return base(23, DocumentAction::SgkServiceQuery); }

DocumentPlan item24(const DocumentContext&, const DocumentOptions& o)
{
    DocumentPlan p = base(24, DocumentAction::Preview);
    p.writes.push_back(lit("Memo16", documentOrToday(o)));
    // The year comes from documentDate whether or not the date is ticked for printing; the tick
    // affects only the date in Memo16.
    p.writes.push_back(expr("Memo17", overtimeConsentText(o.documentDate.year())));
    return p;
}

DocumentPlan item32(const DocumentContext& c, const DocumentOptions& o)
{
    DocumentPlan p = base(32, DocumentAction::Preview);
    p.writes = familyFormWrites(c, o);
    return p;
}

// The Form 2 date: the document date or the date of printing.
MemoWrite form2Date(const DocumentOptions& o)
{
    // An unticked date is left to the report as [DATE], so it is resolved at rendering instead of
    // being fixed when the plan is made.
    return o.printDocumentDate ? lit("Memo86", dateText(o.documentDate)) : expr("Memo86", QStringLiteral("[DATE]"));
}

DocumentPlan item33(const DocumentContext& c, const DocumentOptions& o)
{
    DocumentPlan p = base(33, DocumentAction::ExtraInfo);
    // Three outcomes: without the workplace option or a workplace name on the person, Memo101 is
    // not written and the template's own text remains; with both and a workplace row, it gets the
    // workplace address; with both but no row, the company address. This is why usedWorkplace() is
    // not used: it would merge the first and last cases.
    if (o.byWorkplace && !c.person.text(QStringLiteral("isyeri")).isEmpty())
        p.writes.push_back(expr("Memo101", c.workplace ? kWorkplaceAddress : kCompanyAddress));
    p.writes.push_back(form2Date(o));
    p.kind = ExtraKind::Form2;
    p.grid = GridLayout::Form2;
    return p;
}


// Severance, notice, release and termination documents compute and store their own values;
// the tab runs their item functions.
template <int Index>
DocumentPlan endingPlan(const DocumentContext&, const DocumentOptions&)
{
    // The template parameter plays the role of the itemN functions: it fixes the number while
    // keeping the builder signature. Only the action and template name matter here, with no
    // writes.
    return base(Index, DocumentAction::Ending);
}

// One builder per item of the tab, in its order.
const std::array<DocumentDispatcher::Item, DocumentDispatcher::kItemCount> kItems{{
    {"İşe Giriş Bildirgesi (Ek 4)", "frReport77", item0},
    {"Vizite Kağıdı - Sigortalı (Ek4)", "frReport2", item1},
    {"Vizite Kağıdı - Eş (Ek5)", "frReport1", item2},
    {"Vizite Kağıdı - Çocuk (Ek5)", "frReport1", item3},
    {"Sağlık Belgesi - Eş (Ek 6)", "frReport1", item4},
    {"Sağlık Belgesi - Çocuk (Ek 6)", "frReport1", item5},
    {"Kıdem Tazminatı Hesaplama", "frReport3", endingPlan<6>},
    {"İhbar Tazminatı Hesaplama", "frReport4", endingPlan<7>},
    {"İbraname", "frReport6", endingPlan<8>},
    {"Yıllık Ücretli İzin Durumu", "", item9},
    {"Belirsiz Süreli İş Sözleşmesi", "frReport8", item10},
    {"Belirli Süreli İş Sözleşmesi", "frReport10", item11},
    {"Fesih Bildirimi (Tebligat)", "frReport9", endingPlan<12>},
    {"Fesih Bildirimi (İhbarsız)", "frReport11", endingPlan<13>},
    {"Hizmet Belgesi", "frReport12", item14},
    {"Yıllık İzin Talep Formu", "frReport13", item15},
    {"İşten Ayrılma Bildirgesi (İAB)", "frReport14", item16},
    {"İAB Açıklama Sayfası", "frReport15", item17},
    {"SGK'ya Giriş-Çıkış e Bildirge", "", item18},
    {"Ücretsiz İzin Talep Formu", "frReport18", item19},
    {"İstifa Dilekçesi", "frReport19", endingPlan<20>},
    {"Günlük İzin Talep Formu", "frReport20", item21},
    {"İbraname (Yeni)", "frReport21", endingPlan<22>},
    {"SGK Hizmet Sorgulama", "", item23},
    {"Fazla Çalışma Saatleri Yazı", "frReport5", item24},
    {"İş Güvenliği Malzeme Teslim", "frReport22", item25},
    {"İşe Gelmeme Tutanak", "frReport23", item26},
    {"İşe Gelmeme İhtar", "frReport24", item27},
    {"İşe Geç Gelme Tutanak", "frReport25", item28},
    {"İşe Geç Gelme İhtar", "frReport26", item29},
    {"Mazeret İzni Talep Formu", "frReport27", item30},
    {"Aile Durumu Bildirimi", "frReport28", item31},
    {"Aile Durumu Bildirimi (Dolu)", "frReport29", item32},
    {"Kimlik Bildirimi (Form 2)", "Form2", item33},
    {"İbraname (Yeni2)", "yeniibraReport", endingPlan<34>},
    {"Çalışma Belgesi", "CalismaBelgesiReport", item35},
}};

} // namespace

// Positions in this array are the item numbers used by plan(), base() and the numbered builders,
// so inserting or moving an entry means renumbering them all.
const std::array<DocumentDispatcher::Item, DocumentDispatcher::kItemCount>& DocumentDispatcher::items()
{
    return kItems;
}

// Keeps table order, so a position in the list can be passed to plan() as the index.
QStringList DocumentDispatcher::itemTexts()
{
    QStringList out;
    for (const Item& i : kItems)
        out << QString::fromUtf8(i.text);
    return out;
}

DocumentPlan DocumentDispatcher::plan(int index, const DocumentContext& ctx, const DocumentOptions& options)
{
    // An index outside the table, such as -1 for no selection, gives a default plan that only
    // carries the index back, and the table is not read.
    if (index < 0 || index >= kItemCount) {
        DocumentPlan none;
        none.item = index;
        return none;
    }
    const Item& item = kItems[std::size_t(index)];
    // An entry without a builder yields a Disabled plan instead of a call through a null pointer.
    if (!item.build)
        return base(index, DocumentAction::Disabled);
    return item.build(ctx, options);
}

// Built outside the table because this document covers all persons and is no item of the tab,
// hence -1. It shares the Form 2 grid and date rule with item 33 but writes no address.
DocumentPlan DocumentDispatcher::form2AllPlan(const DocumentOptions& options)
{
    DocumentPlan p;
    p.item = -1;
    p.templateName = QStringLiteral("Form2_tum");
    p.action = DocumentAction::ExtraInfo;
    p.writes.push_back(form2Date(options));
    p.kind = ExtraKind::Form2All;
    p.grid = GridLayout::Form2;
    return p;
}

// The single rule for using a workplace: the option is on, the person names a workplace, and its
// row was found. Null means the company is used. The result points into ctx, so it must not
// outlive it.
const QVariantMap* usedWorkplace(const DocumentContext& ctx, const DocumentOptions& options)
{
    if (!options.byWorkplace || ctx.person.text(QStringLiteral("isyeri")).isEmpty() || !ctx.workplace)
        return nullptr;
    return &*ctx.workplace;
}

MemoWrite standardDate(const DocumentOptions& o)
{
    // Printing no date wins over a ticked document date. The empty write is needed, since leaving
    // the memo out of the plan would let the template's own text through.
    if (o.printNoDate)
        return lit("Memo1", QString());
    return o.printDocumentDate ? lit("Memo1", dateText(o.documentDate)) : expr("Memo1", QStringLiteral("[DATE]"));
}

MemoWrites letterEmployerBlock(const DocumentContext& ctx, const DocumentOptions& options)
{
    // Address and number are chosen together, so a letter does not mix the company's address with
    // a workplace's number.
    if (usedWorkplace(ctx, options))
        return {expr("Memo61", kWorkplaceAddress), expr("Memo18", kWorkplaceNumber)};
    // Empty parts are kept, so the text has eight hyphens however many columns are filled, and
    // each part stays in its place.
    QStringList parts;
    for (int i = 0; i < 9; ++i)
        parts << companyPart(ctx, i);
    return {expr("Memo61", kCompanyAddress), lit("Memo18", parts.join(QLatin1Char('-')))};
}

MemoWrites sgkEmployerBlock(const DocumentContext& ctx, const DocumentOptions& options, bool withHeading)
{
    const QString heading = withHeading ? kAddressHeading : QString();
    MemoWrites w;
    const QVariantMap* place = usedWorkplace(ctx, options);
    // The two columns are joined without a separator, since splitWorkplaceNumber() cuts by
    // position alone. Without a usable workplace the number is empty and the company branch below
    // is taken.
    const QString number = place ? place->value(QStringLiteral("altisyeri1")).toString()
                                       + place->value(QStringLiteral("aciklama")).toString()
                                 : QString();
    // A workplace number too short for the registration layout cannot fill the boxes: the
    // whole block is the company's then, so address and number never come from two places.
    if (place && number.size() > kShortNumber) {
        w.push_back(expr("Memo158", heading + kWorkplaceAddress));
        const auto parts = splitWorkplaceNumber(number);
        for (int i = 0; i < 9; ++i)
            w.push_back(lit(kNumberMemos[i], parts[std::size_t(i)]));
        return w;
    }
    // Reached without a workplace and also with one whose number has 23 characters or fewer. The
    // first eight boxes take 23 characters, so 24 is the least that puts something in the ninth.
    w.push_back(expr("Memo158", heading + kCompanyAddress));
    for (int i = 0; i < 9; ++i)
        w.push_back(lit(kNumberMemos[i], companyPart(ctx, i)));
    return w;
}

MemoWrites contractAddress(const DocumentContext& ctx, const DocumentOptions& options)
{
    // Unlike the SGK block, no number is printed here, so a short workplace number does not send
    // the address back to the company.
    return {expr("Memo7", usedWorkplace(ctx, options) ? kWorkplaceAddress : kCompanyAddressOneLine)};
}

// Cuts by fixed widths that add up to 26. For example, "12345678901234567890123456" gives 1, 2345,
// 67, 89, 0123456, 789, 01, 23 and 456. Text past position 26 is dropped, and parts beyond the end
// of a shorter number come out empty. Changing a width also means revisiting kShortNumber, which
// equals the sum of the first eight.
std::array<QString, 9> splitWorkplaceNumber(const QString& number)
{
    static const int widths[9] = {1, 4, 2, 2, 7, 3, 2, 2, 3};
    std::array<QString, 9> parts;
    int at = 0;
    for (int i = 0; i < 9; ++i) {
        parts[std::size_t(i)] = number.mid(at, widths[i]);
        at += widths[i];
    }
    return parts;
}

QString overtimeConsentText(int year)
{
    // The year is inserted twice to span a whole calendar year: 2024 gives 01/01/2024-31/12/2024.
    // The rest of the text keeps its bracketed fields, so it has to be written with expr().
    const QString y = QString::number(year).rightJustified(4, QLatin1Char('0'));
    return QStringLiteral("[girisF.ffTable1.\"adres\"] [girisF.ffTable1.\"ilce\"] / [girisF.ffTable1.\"il\"] adresinde "
                          "kurulu işyerinizde [ffTable1.\"isyeri\"] - [ffTable1.\"calistigi_bolum\"] bölümü ve "
                          "[ffTable1.\"gorevi\"] görevinde çalışmaktayım.")
           + QStringLiteral("\n\r\n\r")
           + QStringLiteral("İş Kanuna İlişkin Fazla Çalışma ve Fazla Sürelerle Çalışma Yönetmeliğinin 9 . maddesi "
                            "düzenlenen \"Fazla çalışma ve fazla sürelerle çalışma yaptırmak için işçinin yazılı onayının "
                            "alınması gerekir.Zorunlu nedenlerle veya olağan üstü durumlarda yapılan fazla çalışma için "
                            "onay aranamaz\" hükmüne istinaden 01/01/")
           + y + QStringLiteral("-31/12/") + y
           + QStringLiteral(" döneminde ihtiyaç duyulması ve işverenlikçe talep edilmesi halinde fazla sürelerle "
                            "çalışma yapmayı kabul ediyorum.");
}

MemoWrites familyFormWrites(const DocumentContext& ctx, const DocumentOptions& options)
{
    MemoWrites w{lit("Memo133", QStringLiteral("Tarih      : ") + documentOrToday(options))};
    const QString status = ctx.person.text(QStringLiteral("medeni_hali"));
    // All the boxes are blanked first and one is marked afterwards. The marked memo therefore
    // occurs twice in the list, and its X must stay behind its blank write.
    for (const char* m : {"Memo18", "Memo19", "Memo20"})
        w.push_back(lit(m, QString()));
    // Any status other than the two compared, including an empty one, marks Memo20.
    w.push_back(lit(status == QLatin1String("Bekar") ? "Memo18" : status == QLatin1String("Evli") ? "Memo19" : "Memo20",
                    QStringLiteral("X")));
    for (const char* m : {"Memo42", "Memo43", "Memo44", "Memo45"})
        w.push_back(lit(m, QString()));
    // The working-spouse mark is tested first, so a married person gets exactly one of Memo42 and
    // Memo43. Memo44 and Memo45 are only blanked.
    if (ctx.person.text(QStringLiteral("escalisiyor")) == QLatin1String("E"))
        w.push_back(lit("Memo42", QStringLiteral("X")));
    else if (status == QLatin1String("Evli"))
        w.push_back(lit("Memo43", QStringLiteral("X")));
    // Each child row: name, identity, birth date, sex, father, mother, then the kind, the
    // registration date, the school, the class and the note (only the school is written of these).
    static const int firstMemo[6] = {65, 76, 87, 98, 109, 120};
    // Blanks all 66 cells so that unused rows do not show template text. Each row owns 11
    // consecutive memos: row 1 starts at 76, so its third cell (k = 2) is Memo78, and the last row
    // ends at Memo130.
    for (int row = 0; row < 6; ++row)
        for (int k = 0; k < 11; ++k)
            w.push_back(literal(QStringLiteral("Memo%1").arg(firstMemo[row] + k), QString()));
    // The form has six rows; further children are left off. These writes must follow the blanking
    // above, which covers the same memos.
    for (std::size_t row = 0; row < ctx.children.size() && row < 6; ++row) {
        const ChildRow& c = ctx.children[row];
        const int f = firstMemo[row];
        auto memo = [f](int k) { return QStringLiteral("Memo%1").arg(f + k); };
        w.push_back(literal(memo(0), c.cocuk_adi));
        w.push_back(literal(memo(1), c.tckimlikno));
        w.push_back(literal(memo(2), dateText(c.dogumtarihi)));
        w.push_back(literal(memo(3), c.cinsiyeti));
        w.push_back(literal(memo(4), ctx.person.text(QStringLiteral("adi"))));
        w.push_back(literal(memo(5), ctx.person.text(QStringLiteral("es_adi"))));
        w.push_back(literal(memo(8), c.okul_adi));
    }
    return w;
}

} // namespace velmora::documents
