/*
 * Turns a filled-in declaration into the XML the tax office takes, saved either as a plain file or
 * inside an archive. declarationXml walks the declaration's grids and fields once, in a fixed
 * element order, and the row helpers decide cell by cell which elements appear; a cell of the
 * wrong length is usually left out, not reported. writeXmlFile and writePackage both ask for a
 * path, produce the XML through declarationXml and report the result through the prompter. The
 * schema code steers which sections are written, and xmlPeriod supplies the period for both the
 * XML body and the package name.
 */
#include "declarations/declaration_xml.h"

#include "common/failure_text.h"

#include "common/file_io.h"
#include "common/latin5_xml.h"
#include "common/paths.h"
#include "common/prompter.h"
#include "common/zip_archive.h"
#include "declarations/amounts.h"
#include "declarations/editing.h"

#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamWriter>

namespace velmora::declarations {

namespace {

// Element text on one line: control characters (TAB, line breaks included) as blanks.
QString oneLine(const QString& text)
{
    // Both kinds of line break count as control characters here, so a value can't spread over two
    // lines. The final CR LF pass in declarationXml relies on this, since it treats each line feed
    // in the text as the end of an element line.
    QString out = xmlSafeText(text);
    for (QChar& c : out)
        if (c.unicode() < 0x20)
            c = u' ';
    return out;
}

// A thin layer over the stream writer that sends element values through oneLine. Attributes go
// straight to w, so their callers apply oneLine themselves, and they must be written directly
// after the start tag, before a child element or text.
class XmlOut {
public:
    // Keeps writing into the caller's string, which must outlive this object.
    explicit XmlOut(QString* text) : w(text)
    {
        w.setAutoFormatting(true); // one element a line
        w.setAutoFormattingIndent(0);
    }
    void leaf(const QString& name, const QString& value) { w.writeTextElement(name, oneLine(value)); }
    // The value is an ordinary argument, so it is computed even when the condition is false.
    // Expressions passed here must therefore cope with empty cells.
    void leafIf(bool condition, const QString& name, const QString& value)
    {
        if (condition)
            leaf(name, value);
    }
    // Each open needs its own close; close takes no name and ends whichever element was opened
    // last, so a missing one shifts the nesting of what follows.
    void open(const QString& name) { w.writeStartElement(name); }
    void close() { w.writeEndElement(); }
    QXmlStreamWriter w;
};

// Shared by the mukellef, hsv and duzenleyen elements. Empty fields leave their element out, so a
// person with nothing filled in gives an empty block.
void personBlock(XmlOut& x, const PersonGroup& p)
{
    x.leafIf(!p.vergi.isEmpty(), QStringLiteral("vergiNo"), p.vergi);
    x.leafIf(!p.soyadi.isEmpty(), QStringLiteral("soyadi"), leftCharacters(p.soyadi, 30));
    x.leafIf(!p.adi.isEmpty(), QStringLiteral("adi"), leftCharacters(p.adi, 30));
    x.leafIf(!p.tc.isEmpty(), QStringLiteral("tcKimlikNo"), p.tc);
    x.leafIf(!p.ticaretSicil.isEmpty(), QStringLiteral("ticSicilNo"), p.ticaretSicil);
    x.leafIf(!p.eposta.isEmpty(), QStringLiteral("eposta"), p.eposta);
    // Area code and subscriber number of the ten-digit number, whatever its trunk 0; any other
    // text as it stands (the check refuses such a number before the XML is written).
    if (const std::optional<TelephoneParts> phone = telephoneParts(p.telefon)) {
        x.leaf(QStringLiteral("alanKodu"), phone->area);
        x.leaf(QStringLiteral("telNo"), phone->number);
    } else {
        x.leafIf(p.telefon.size() >= 3, QStringLiteral("alanKodu"), p.telefon.left(3));
        x.leafIf(p.telefon.size() >= 7, QStringLiteral("telNo"), p.telefon.right(7));
    }
}

// Passes the cell through a number, so what reaches the XML is the figure countOf reads, not the
// text as typed.
QString count(const QString& text) { return QString::number(countOf(text)); }

// Decides whether a payment row is complete enough to declare: a surname or first name, an
// address, an 11-character identity number or a 10-character tax number, a three-character type
// code and a gross amount above zero. Lacking one of these, the row is dropped without a message.
// declarationXml uses the same test to decide whether the enclosing element is opened, so both
// must keep using this function.
bool paymentQualifies(const Grid& p, int r)
{
    return (!p.cell(r, 1).isEmpty() || !p.cell(r, 2).isEmpty()) && !p.cell(r, 3).isEmpty()
           && (p.cell(r, 4).size() == 11 || p.cell(r, 5).size() == 10) && p.cell(r, 6).size() == 3
           && amountOf(p.cell(r, 7)) > 0;
}

// Only the first letter counts and it must be a capital; a text starting with S gives 1, one
// starting with D gives 5, and other texts give 0.
QString paymentDocumentKind(const QString& kind)
{
    // The empty test comes first because kind[0] on an empty string is out of range, and
    // paymentRow calls this even for rows without a document kind.
    switch (kind.isEmpty() ? u'\0' : kind[0].unicode()) {
    case u'S': return QStringLiteral("1");
    case u'M': return QStringLiteral("2");
    case u'G': return QStringLiteral("3");
    case u'F': return QStringLiteral("4");
    case u'D': return QStringLiteral("5");
    default: return QStringLiteral("0");
    }
}

// Writes only the contents; the caller opens and closes the odemeBildirimi element. Columns 7 and
// 11, the gross and withheld amounts, are written even when empty, while the other columns depend
// on their content.
void paymentRow(XmlOut& x, const Grid& p, int r)
{
    const auto c = [&](int column) { return p.cell(r, column); };
    x.leafIf(!c(1).isEmpty(), QStringLiteral("soyadi"), c(1));
    x.leafIf(!c(2).isEmpty(), QStringLiteral("adi"), c(2));
    x.leafIf(!c(3).isEmpty(), QStringLiteral("adres"), c(3));
    x.leafIf(!c(4).isEmpty(), QStringLiteral("tcKimlikNo"), c(4));
    x.leafIf(!c(5).isEmpty(), QStringLiteral("vkno"), c(5));
    x.leafIf(!c(6).isEmpty(), QStringLiteral("turKodu"), c(6));
    x.leaf(QStringLiteral("gayrisafiTutar"), xmlAmount(c(7)));
    x.leafIf(!c(8).isEmpty(), QStringLiteral("odemeTur"), paymentDocumentKind(c(8)));
    // The date is rebuilt without separators by position: "31.01.2024" gives "31", "01" and
    // "2024", hence 31012024. Day and month must have two digits each for the positions to fit.
    x.leafIf(countOf(c(9)) > 1970, QStringLiteral("odemeTarih"), c(9).mid(0, 2) + c(9).mid(3, 2) + c(9).right(4));
    x.leafIf(!c(10).isEmpty(), QStringLiteral("odemeSeriSiraNo"), c(10));
    x.leaf(QStringLiteral("kesintiTutari"), xmlAmount(c(11)));
    x.leafIf(countOf(c(12)) > 0, QStringLiteral("kdvTevkifati"), count(c(12)));
    x.leafIf(c(13).size() == 10, QStringLiteral("adresNo"), count(c(13)));
    x.leafIf(!c(14).isEmpty(), QStringLiteral("ulkeKodu"), c(14));
}

// The kind is the code that tells the two employee groups apart. The headcount and the five
// amounts are written even when zero, but the two exemption counts appear only when positive.
void employeeRow(XmlOut& x, const Grid& n, int r, const QString& kind)
{
    const auto c = [&](int column) { return n.cell(r, column); };
    x.open(QStringLiteral("calisanBilgileri"));
    x.leaf(QStringLiteral("calisanBilgisi"), kind);
    x.leaf(QStringLiteral("toplamCalisan"), count(c(1)));
    x.leafIf(countOf(c(2)) > 0, QStringLiteral("gelirVergisiMuaf"), count(c(2)));
    x.leafIf(countOf(c(3)) > 0, QStringLiteral("sgkMuaf"), count(c(3)));
    x.leaf(QStringLiteral("gelirVergisiMatrahi"), xmlAmount(c(4)));
    x.leaf(QStringLiteral("auIstisnaGV"), xmlAmount(c(5)));
    x.leaf(QStringLiteral("gelirVergisiKesintisi"), xmlAmount(c(6)));
    x.leaf(QStringLiteral("auIstisnaDV"), xmlAmount(c(7)));
    x.leaf(QStringLiteral("damgaVergisiKesintisi"), xmlAmount(c(8)));
    x.close();
}

// Writes one insured employee's row. Codes of fixed width are written only when the cell has
// exactly that length: a law number "05510" passes the five-character test, while "5510" leaves
// the kanun element out. Amounts and the day count have no such test and are written for each row.
void sgkRow(XmlOut& x, const Grid& s, int r)
{
    const auto c = [&](int column) { return s.cell(r, column); };
    const auto len = [&](int column, int l) { return c(column).size() == l; };
    const QString nature = c(1);
    QString mahiyet;
    if (nature.startsWith(u'A'))
        mahiyet = QStringLiteral("A");
    else if (nature.startsWith(u'E'))
        mahiyet = QStringLiteral("E");
    else if (nature.startsWith(u'İ'))
        mahiyet = QStringLiteral("I");
    // The nature has been cut down to one letter by now, with the dotted İ turned into a plain I.
    // A text starting with another letter leaves mahiyet empty and the element out.
    x.open(QStringLiteral("sgkCalisanBilgisi"));
    x.leafIf(!mahiyet.isEmpty(), QStringLiteral("belgeMahiyet"), mahiyet);
    x.leafIf(len(2, 2), QStringLiteral("belgeTuru"), c(2));
    x.leafIf(len(3, 5), QStringLiteral("kanun"), c(3));
    x.leafIf(len(4, 2), QStringLiteral("isyeriYeniSubeKod"), c(4));
    x.leafIf(len(5, 2), QStringLiteral("isyeriEskiSubeKod"), c(5));
    x.leafIf(len(6, 7), QStringLiteral("isyeriSiraNo"), c(6));
    x.leafIf(len(7, 3), QStringLiteral("isyeriIlKod"), c(7));
    x.leafIf(len(8, 3), QStringLiteral("isyeriAraciSiraNo"), c(8));
    x.leafIf(c(9).size() > 3, QStringLiteral("sigortaliSicil"), c(9));
    x.leafIf(len(10, 11), QStringLiteral("tckno"), c(10));
    x.leafIf(!c(11).isEmpty(), QStringLiteral("ad"), c(11));
    x.leafIf(!c(12).isEmpty(), QStringLiteral("soyad"), c(12));
    x.leaf(QStringLiteral("gun"), count(c(13)));
    x.leafIf(!c(14).isEmpty(), QStringLiteral("uzakCalismaGun"), c(14));
    x.leaf(QStringLiteral("hakEdilenUcret"), xmlAmount(c(15)));
    x.leaf(QStringLiteral("primIkramiye"), xmlAmount(c(16)));
    x.leafIf(len(17, 2), QStringLiteral("iseGirisGun"), c(17));
    x.leafIf(len(18, 2), QStringLiteral("iseGirisAy"), c(18));
    x.leafIf(len(19, 2), QStringLiteral("istenCikisGun"), c(19));
    x.leafIf(len(20, 2), QStringLiteral("istenCikisAy"), c(20));
    x.leafIf(countOf(c(21)) > 0, QStringLiteral("istenCikisNedeni"), count(c(21)));
    x.leafIf(countOf(c(22)) > 0, QStringLiteral("eksikGunSayisi"), count(c(22)));
    x.leafIf(countOf(c(23)) > 0, QStringLiteral("eksikGunNedeni"), count(c(23)));
    x.leafIf(!c(24).isEmpty(), QStringLiteral("meslekKod"), c(24));
    // The two yes/no columns use different codes: here "Evet" gives 2 and anything else 0, whereas
    // gvMuafMi below gives 1 for "Evet" and 2 otherwise. The comparison is exact, so "evet" counts
    // as no.
    x.leaf(QStringLiteral("rapCalisti"), c(25) == u"Evet" ? QStringLiteral("2") : QStringLiteral("0"));
    x.leafIf(!c(26).isEmpty(), QStringLiteral("tahakkukNeden"), c(26));
    x.leafIf(len(27, 2), QStringLiteral("hizmetAy"), c(27));
    x.leafIf(len(28, 4), QStringLiteral("hizmetYil"), c(28));
    x.leaf(QStringLiteral("gvMuafMi"), c(29) == u"Evet" ? QStringLiteral("1") : QStringLiteral("2"));
    x.leaf(QStringLiteral("ilgiliDonemGvMatrah"), xmlAmount(c(30)));
    x.leafIf(amountOf(c(31)) > 0, QStringLiteral("gvEngellilikOran"), xmlAmount(c(31)));
    x.leaf(QStringLiteral("hgv"), xmlAmount(c(32)));
    x.leaf(QStringLiteral("aUIstisnaGV"), xmlAmount(c(33)));
    x.leaf(QStringLiteral("gvKesinti"), xmlAmount(c(34)));
    x.leaf(QStringLiteral("aUIstisnaDV"), xmlAmount(c(35)));
    x.leaf(QStringLiteral("damgaVKesinti"), xmlAmount(c(36)));
    x.close();
}

// Writes one workplace. With combined set, the registry number parts, the worker count and the
// workplace's own tax figures are left out; otherwise they follow the ownership.
void workplaceRow(XmlOut& x, const Grid& w, int r, bool combined)
{
    const auto c = [&](int column) { return w.cell(r, column); };
    const auto len = [&](int column, int l) { return c(column).size() == l; };
    x.open(QStringLiteral("calisanlarinIsyeriBilgisi"));
    // Only the beginning "Mük" selects type 2; other texts fall to type 1. The caller has already
    // skipped rows whose type cell is empty.
    x.leaf(QStringLiteral("isyeriTur"), c(0).startsWith(QStringLiteral("Mük")) ? QStringLiteral("2") : QStringLiteral("1"));
    x.leafIf(!c(1).isEmpty(), QStringLiteral("isyeriKod"), c(1));
    // The registry office "DİĞER" (9999) takes sixteen nines for the registry number.
    x.leafIf(!c(2).isEmpty(), QStringLiteral("ticaretSicilNo"),
             c(3) == u"9999" ? QStringLiteral("9999999999999999") : c(2));
    x.leafIf(!c(3).isEmpty(), QStringLiteral("ticaretSicilMudurluk"), c(3));
    x.leafIf(!c(4).isEmpty(), QStringLiteral("isyeriFaaliyetKod"), c(4));
    x.leafIf(!c(5).isEmpty(), QStringLiteral("isyeriAdi"), c(5));
    x.leafIf(len(6, 10), QStringLiteral("isyeriAdresNo"), c(6));
    // The first letter picks the ownership code: K gives 0, M gives 1, D gives 2. Other texts
    // leave the element out, so an unknown ownership isn't declared as 0.
    const QString own = c(7);
    const QString ownership = own.startsWith(u'K') ? QStringLiteral("0")
                              : own.startsWith(u'M') ? QStringLiteral("1")
                              : own.startsWith(u'D') ? QStringLiteral("2")
                                                     : QString();
    x.leafIf(!ownership.isEmpty(), QStringLiteral("isyeriMulkiyetDurum"), ownership);
    if (!combined) {
        x.leafIf(len(8, 2), QStringLiteral("yeniUnite"), c(8));
        x.leafIf(len(9, 2), QStringLiteral("eskiUnite"), c(9));
        x.leafIf(len(10, 7), QStringLiteral("isyeriSiraNo"), c(10));
        x.leafIf(len(11, 5), QStringLiteral("ilIlce"), c(11));
        x.leafIf(len(12, 3), QStringLiteral("altIsveren"), c(12));
        x.leafIf(amountOf(c(16)) > 0, QStringLiteral("toplamIsci"), c(16));
        x.leaf(QStringLiteral("gvMatrah"), xmlAmount(c(13)));
        x.leaf(QStringLiteral("gvKesinti"), xmlAmount(c(14)));
        x.leaf(QStringLiteral("agi"), xmlAmount(c(15)));
    }
    x.close();
}

// An empty text fails too, as the pattern asks for at least one digit. packageXmlName relies on
// this to refuse a declaration without a tax office code or identity number.
bool digitsOnly(const QString& s)
{
    static const QRegularExpression re(QStringLiteral("^[0-9]+$"));
    return re.match(s).hasMatch();
}

// The middle part is a ready phrase with its own blanks at both ends, because the Turkish ending
// on the month depends on the words around it.
QString successMessage(const OutputContext& ctx, const QString& middle, const QString& path)
{
    const QString br = QStringLiteral("\n\r");
    return ctx.companyCode + QStringLiteral(" kodlu firmanın ") + br + ctx.yearText() + QStringLiteral(" yılı ve ")
           + ctx.monthText() + middle + br + QDir::toNativeSeparators(path) + br + kMsgSavedTail;
}

} // namespace

// Gives the period's first month. A monthly declaration keeps its month; a quarterly one names its
// last month and is moved back two.
XmlPeriod xmlPeriod(const Declaration& d)
{
    XmlPeriod p;
    // indexOf gives -1 for a text not in the list. The type then stays empty, and declarationXml
    // leaves the donem element without children.
    const int typeIndex = static_cast<int>(kPeriodTypes.indexOf(d.periodType));
    if (typeIndex == 0)
        p.type = QStringLiteral("aylik");
    else if (typeIndex == 1)
        p.type = QStringLiteral("3aylik");
    p.month = static_cast<int>(kMonthNames.indexOf(d.month)) + 1;
    p.year = static_cast<int>(countOf(d.year));
    // Quarterly March 2024 becomes month 1 of 2024. Quarterly February 2024 gives 2 - 2 = 0, which
    // is below 1, so it becomes month 12 of 2023.
    if (typeIndex == 1) {
        p.month -= 2;
        if (p.month < 1) {
            p.month += 12;
            p.year -= 1;
        }
    }
    return p;
}

// Builds the period part of the package name as first day, hyphen, last day. The start comes from
// the declaration and the end from the working month, given as year and month in six digits. For
// quarterly March 2024 and "202403" the result is 01012024-31032024.
QString packagePeriodText(const Declaration& d, const QString& workingMonth)
{
    const XmlPeriod p = xmlPeriod(d);
    const int wy = workingMonth.left(4).toInt();
    const int wm = workingMonth.mid(4, 2).toInt();
    // The calendar gives the last day, so February 2024 ends on 29. A working month that makes no
    // valid date falls back to 30 instead of passing on the zero that Qt returns for it.
    const int lastDay = QDate(wy, wm, 1).isValid() ? QDate(wy, wm, 1).daysInMonth() : 30;
    return QStringLiteral("01") + QStringLiteral("%1").arg(p.month, 2, 10, QChar(u'0')) + QString::number(p.year)
           + u'-' + QString::number(lastDay) + workingMonth.mid(4, 2) + workingMonth.left(4);
}

// Returns the finished bytes, line ends and encoding included, so callers must write them
// unchanged. It checks nothing and shows no message; incomplete rows are simply skipped.
QByteArray declarationXml(const Declaration& d)
{
    const QString schema = d.schemaCode();
    // Two separate switches: combined covers every schema whose code starts with MUHSGK and
    // shortens the workplace rows, while v2_4 matches one code exactly and drops the payment and
    // workplace sections.
    const bool combined = schema.startsWith(QStringLiteral("MUHSGK"));
    const bool v2_4 = schema == u"MUHSGK2_4";
    QString text;
    // An estimate to spare repeated reallocation, not a limit. With 1000 SGK rows and no payment
    // rows it reserves 65536 + 1100000 = 1165536 characters.
    text.reserve(65536 + qsizetype(d.sgk.rowCount()) * 1100 + qsizetype(d.payments.rowCount()) * 400);
    {
        // The inner block ends the writer's life before text is read and trimmed below.
        XmlOut x(&text);
        x.w.writeStartElement(QStringLiteral("beyanname"));
        x.w.writeAttribute(QStringLiteral("xsi:noNamespaceSchemaLocation"), oneLine(schema) + QStringLiteral(".xsd"));
        x.w.writeAttribute(QStringLiteral("xmlns:xsi"), QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"));
        x.w.writeAttribute(QStringLiteral("kodVer"), oneLine(schema));

        x.open(QStringLiteral("genel"));
        x.open(QStringLiteral("idari"));
        x.leaf(QStringLiteral("vdKodu"), d.taxOfficeCode);
        const XmlPeriod period = xmlPeriod(d);
        // Opened even when the period type is unknown, so the element is there but empty in that
        // case.
        x.open(QStringLiteral("donem"));
        if (!period.type.isEmpty()) {
            x.leaf(QStringLiteral("tip"), period.type);
            x.leaf(QStringLiteral("yil"), QString::number(period.year));
            x.leaf(QStringLiteral("ay"), QString::number(period.month));
        }
        x.close();
        x.close();
        x.open(QStringLiteral("mukellef"));
        personBlock(x, d.vs);
        x.close();
        x.open(QStringLiteral("hsv"));
        // Has to stay between open and personBlock, because an attribute can't be added once the
        // element has content.
        x.w.writeAttribute(QStringLiteral("sifat"), QStringLiteral("kendisi"));
        personBlock(x, d.bdvs);
        x.close();
        x.open(QStringLiteral("duzenleyen"));
        personBlock(x, d.bd);
        x.close();
        x.close(); // genel

        x.open(QStringLiteral("ozel"));
        x.leaf(QStringLiteral("subeNo"), d.branch);
        x.leaf(QStringLiteral("beyanimVarYok"), QStringLiteral("1"));
        const Grid& t = d.taxable;
        x.open(QStringLiteral("matrahBildirimleri"));
        for (int r = t.firstDataRow(); r < t.rowCount(); ++r) {
            // A row needs a three-character code and an amount above zero. The totals written
            // after the loop come from the declaration's own fields and aren't summed here, so a
            // skipped row doesn't lower them.
            if (t.cell(r, 0).size() != 3 || amountOf(t.cell(r, 1)) <= 0)
                continue;
            x.open(QStringLiteral("matrahBildirimi"));
            x.leaf(QStringLiteral("turKodu"), t.cell(r, 0));
            x.leaf(QStringLiteral("gayrisafiTutar"), xmlAmount(t.cell(r, 1)));
            x.leaf(QStringLiteral("kesintiTutari"), xmlAmount(t.cell(r, 2)));
            x.close();
        }
        x.close();
        x.leaf(QStringLiteral("toplamGayrisafiTutar"), xmlAmount(d.ogst));
        x.leaf(QStringLiteral("toplamKesintiTutari"), xmlAmount(d.vktt));
        x.leaf(QStringLiteral("terkinSonrasiTutar"), xmlAmount(d.terkinSonrasi));
        // The section appears only for a positive offset, but the mahsup element further down
        // repeats the figure in every case, zero included.
        if (amountOf(d.metv) > 0) {
            x.open(QStringLiteral("mahsuplar"));
            x.leaf(QStringLiteral("mahsupToplami"), xmlAmount(d.metv));
            x.close();
        }
        x.open(QStringLiteral("damgaVergileri"));
        x.leaf(QStringLiteral("tevkifatDamgaVergisi"), xmlAmount(d.tidv));
        x.close();

        const Grid& p = d.payments;
        bool anyPayment = false;
        // Looks ahead for one qualifying row, stopping at the first, so that odemeBildirimleri is
        // never written without a child.
        for (int r = p.firstDataRow(); r < p.rowCount() && !anyPayment; ++r)
            anyPayment = paymentQualifies(p, r);
        if (!v2_4 && anyPayment) {
            x.open(QStringLiteral("odemeBildirimleri"));
            for (int r = p.firstDataRow(); r < p.rowCount(); ++r) {
                if (!paymentQualifies(p, r))
                    continue;
                x.open(QStringLiteral("odemeBildirimi"));
                paymentRow(x, p, r);
                x.close();
            }
            x.close();
        }

        const Grid& n = d.taxNotice;
        // The two employee groups sit in fixed rows, 2 and 3, with the headcount in column 1. A
        // group without employees is left out, and calisanIsciler is opened only if at least one
        // of them has some.
        const bool minimumRow = countOf(n.cell(2, 1)) > 0, otherRow = countOf(n.cell(3, 1)) > 0;
        if (minimumRow || otherRow) {
            x.open(QStringLiteral("calisanIsciler"));
            if (minimumRow)
                employeeRow(x, n, 2, QStringLiteral("000"));
            if (otherRow)
                employeeRow(x, n, 3, QStringLiteral("001"));
            x.close();
        }

        // Subtracts in whole kuruş, so no floating-point remainder can make equal totals look
        // different. With 1000.00 withheld and 250.00 offset, due is 75000 and goes to odenecek,
        // while iadeEdilecek is 0. Swapped, due is -75000 and its positive value goes to
        // iadeEdilecek. Equal totals give 0 in both.
        const std::int64_t due = kurusOf(d.vktt) - kurusOf(d.metv);
        x.leaf(QStringLiteral("matrah"), xmlAmount(d.ogst));
        x.leaf(QStringLiteral("tahakkukEden"), xmlAmount(d.terkinSonrasi));
        x.leaf(QStringLiteral("mahsup"), xmlAmount(d.metv));
        x.leaf(QStringLiteral("odenecek"), due > 0 ? xmlKurus(due) : QStringLiteral("0"));
        x.leaf(QStringLiteral("iadeEdilecek"), due < 0 ? xmlKurus(-due) : QStringLiteral("0"));
        x.leaf(QStringLiteral("odenecekDamgaVergisi"), xmlAmount(d.tidv));

        if (d.includeSgk) {
            x.open(QStringLiteral("sgkBildirgeleri"));
            if (d.sgkSameAsBefore)
                x.leaf(QStringLiteral("sgkOncekiniKapsar"), QStringLiteral("1"));
            x.open(QStringLiteral("sgkCalisanBilgileri"));
            const Grid& s = d.sgk;
            // Takes only rows whose nature and law cells hold at least two characters.
            // sgkCalisanBilgileri is opened regardless, so it may stay empty.
            for (int r = s.firstDataRow(); r < s.rowCount(); ++r)
                if (s.cell(r, 1).size() > 1 && s.cell(r, 3).size() > 1)
                    sgkRow(x, s, r);
            x.close();
            x.close();
        }

        // ekler is written for every schema and stays empty for MUHSGK2_4.
        x.open(QStringLiteral("ekler"));
        if (!v2_4) {
            x.open(QStringLiteral("isyeriCalisanSGKBilgileri"));
            x.open(QStringLiteral("calisanlarinIsyeriBilgileri"));
            const Grid& w = d.workplaces;
            // The workplace type and code must both be filled in for a row to be written.
            for (int r = w.firstDataRow(); r < w.rowCount(); ++r)
                if (!w.cell(r, 0).isEmpty() && !w.cell(r, 1).isEmpty())
                    workplaceRow(x, w, r, combined);
            x.close();
            x.close();
        }
        x.close(); // ekler
        x.close(); // ozel
        x.w.writeEndElement();
    }
    // Lines end in CR LF; one pass, as the file may hold hundreds of thousands of lines.
    const QString body = QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-9\"?>\n") + text.trimmed() + u'\n';
    // The size has to be exact because the memory starts uninitialized: one extra character for
    // each line feed. "a\nb\n" has 4 characters and 2 line feeds, so 6 places are filled. A change
    // to the loop below needs the same change here.
    QString out(body.size() + body.count(u'\n'), Qt::Uninitialized);
    QChar* o = out.data();
    for (const QChar c : body) {
        if (c == u'\n')
            *o++ = u'\r';
        *o++ = c;
    }
    // The encoding must match the ISO-8859-9 named in the XML declaration above.
    return toLatin5Xml(out);
}

// An empty result means no valid name can be built; writePackage takes it as a refusal. With
// office 034, identity number 11111111111, schema MUHSGK2_4 and monthly March 2024, the name is
// 034_11111111111_MUHSGK2_4_01032024-31032024.xml.
QString packageXmlName(const Declaration& d, const QString& workingMonth)
{
    // The identity number wins when both are filled in; the tax number is used only without it. A
    // malformed identity number therefore isn't replaced by a good tax number.
    const QString id = !d.vs.tc.isEmpty() ? d.vs.tc : d.vs.vergi;
    if (!digitsOnly(d.taxOfficeCode) || !digitsOnly(id))
        return {};
    return d.taxOfficeCode + u'_' + id + u'_' + d.schemaCode() + u'_' + packagePeriodText(d, workingMonth)
           + QStringLiteral(".xml");
}

// Returns true only once the file is written. An empty path from the chooser ends the save without
// a message, whereas a missing folder or a failed write is reported first.
bool writeXmlFile(const Declaration& d, const OutputContext& ctx, const SavePathChooser& choose)
{
    const QString path = choose(ctx.workingMonth + u'_' + ctx.companyCode + u'_' + d.schemaCode());
    if (path.isEmpty())
        return false;
    // The folder is the one the user chose: one that is not there is a slip, not made silently.
    if (!QFileInfo(path).absoluteDir().exists()) {
        prompter().error(failureMessage(QStringLiteral("XML dosyası kayıt edilemedi"), path, FailureCause::Missing,
                                        QStringLiteral("folder does not exist")));
        return false;
    }
    if (!mayWriteOver(path, kMsgXmlExists))
        return false;
    QString error;
    if (!writeFileAtomically(path, declarationXml(d), &error)) {
        prompter().error(QStringLiteral("XML dosyası kayıt edilemedi:\n\r") + QDir::toNativeSeparators(path)
                         + QStringLiteral("\n\r") + error);
        return false;
    }
    prompter().info(successMessage(ctx, QStringLiteral(" ayına ait XML dosyası "), path));
    return true;
}

QString beyannameInfFolder() { return Paths::shipped(QStringLiteral("beyanname-inf")); }

namespace {
// What the folder may hold that no declaration needs: notes to whoever fills it ("README",
// in any case, with any extension), empty files, the one-line note that earlier versions
// shipped as `beyanname.inf` (still on disk where they were installed), and what file managers
// leave in folders. None of it goes to the tax office.
bool notForTheTaxOffice(const QFileInfo& fi)
{
    const QString name = fi.fileName();
    // The second test looks only at the part before the first dot, which also catches names with
    // several extensions: "README.tr.txt" has the complete base name "README.tr" but the base name
    // "README".
    if (fi.completeBaseName().compare(QStringLiteral("README"), Qt::CaseInsensitive) == 0
        || fi.baseName().compare(QStringLiteral("README"), Qt::CaseInsensitive) == 0)
        return true;
    for (const char* dropping : {".DS_Store", "Thumbs.db", "desktop.ini"})
        if (name.compare(QString::fromLatin1(dropping), Qt::CaseInsensitive) == 0)
            return true;
    if (fi.size() == 0)
        return true;
    // The size limit keeps larger files from being read just for this comparison. A small file
    // that can't be opened isn't filtered out here and stays in the list for the archive.
    if (fi.size() < 256) {
        QFile f(fi.filePath());
        if (f.open(QIODevice::ReadOnly)) {
            // Trimming lets the note match whether or not it ends in a line break. The comparison
            // is on raw bytes, as the last letter is one byte in one encoding and two in the
            // other.
            const QByteArray text = f.readAll().trimmed();
            // "Beyanname paketi bilgi dosyası" in the code page the note was written in, or in UTF-8.
            if (text == QByteArray("Beyanname paketi bilgi dosyas\xFD")
                || text == QByteArray("Beyanname paketi bilgi dosyas\xC4\xB1"))
                return true;
        }
    }
    return false;
}
} // namespace

// Builds an archive with the declaration XML first and the folder's files after it. The XML name
// is checked before the path is asked for, so the user doesn't choose a file for a package that
// can't be named.
bool writePackage(const Declaration& d, const OutputContext& ctx, const SavePathChooser& choose,
                  const QString& infFolder)
{
    const QString xmlName = packageXmlName(d, ctx.workingMonth);
    if (xmlName.isEmpty()) {
        prompter().error(kMsgPackageDigits);
        return false;
    }
    const QString path = choose(ctx.workingMonth + u'_' + ctx.companyCode + u'_' + d.schemaCode()
                                + QStringLiteral("_PAKET"));
    if (path.isEmpty() || !mayWriteOver(path, kMsgXmlExists))
        return false;
    const auto fail = [&](const QString& why) {
        prompter().error(QStringLiteral("Beyanname paketi hazırlanamadı:\n\r") + why);
        return false;
    };
    // The directory and the XML in it are deleted when this object goes out of scope. The entries
    // hold only paths into it, so the archive has to be written before the function returns.
    QTemporaryDir work;
    if (!work.isValid())
        return fail(work.errorString());
    const QString xmlPath = work.filePath(xmlName);
    QString error;
    if (!writeFileAtomically(xmlPath, declarationXml(d), &error))
        return fail(error);
    QList<archive::Entry> entries{{xmlName, xmlPath}};
    // Only regular files of the shipped folder, under their relative names; links are skipped.
    const QDir inf(infFolder);
    // Without the folder the package is still made and holds the XML alone.
    if (inf.exists()) {
        QDirIterator it(infFolder, QDir::Files | QDir::NoSymLinks | QDir::Hidden, QDirIterator::Subdirectories);
        QList<archive::Entry> infEntries;
        while (it.hasNext()) {
            const QFileInfo fi(it.next());
            if (!fi.isFile() || fi.isSymLink())
                continue;
            const QString rel = inf.relativeFilePath(fi.filePath());
            if (rel.startsWith(QStringLiteral("..")) || QDir::isAbsolutePath(rel) || notForTheTaxOffice(fi))
                continue;
            infEntries.append({QStringLiteral("beyanname-inf/") + rel, fi.filePath()});
        }
        // The directory iterator promises no order, so sorting by name keeps the archive's
        // sequence the same from one run to the next.
        std::sort(infEntries.begin(), infEntries.end(),
                  [](const archive::Entry& a, const archive::Entry& b) { return a.name < b.name; });
        entries += infEntries;
    }
    if (!archive::writeArchive(path, entries, {}, &error))
        return fail(error);
    prompter().info(successMessage(ctx, QStringLiteral(" ayına ait beyanname dosyası "), path));
    return true;
}

} // namespace velmora::declarations
