/*
 * Checks a tax declaration for findings, shows them as one text, and fills in its computed totals.
 * KontrolEt takes its text from checkReport, which starts with the findings of rejectedFindings
 * and appends comparisons between the payments, the taxable operations and the employee counts.
 * sgkRowFindings adds the insured persons' rows when the declaration includes them. Findings are
 * plain text joined in check order, so an empty string is the sign of a clean result. The checks
 * take the declaration as const, while computeTaxTotals writes into it. Amounts are compared and
 * summed as whole kuruş, which keeps floating-point remainders out of the equality tests.
 */
#include "declarations/checks.h"

#include "common/prompter.h"
#include "declarations/amounts.h"
#include "personnel/identity_number.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>

namespace velmora::declarations {

// Codes are matched as exact text, and each cell is turned into kuruş before it is added. A code
// without payments gives zero for both sums.
PaymentSums paymentSums(const Grid& payments, const QString& code)
{
    PaymentSums sums;
    for (int r = payments.firstDataRow(); r < payments.rowCount(); ++r)
        if (payments.cell(r, col::PayCode) == code) {
            sums.gross += kurusOf(payments.cell(r, col::PayGross));
            sums.tax += kurusOf(payments.cell(r, col::PayTax));
        }
    return sums;
}

bool TCBak(const QString& text)
{
    return checkIdentityNumber(text) == IdentityCheck::Valid;
}

namespace {

// Ends with a space, unlike the quoted group names, so the texts that follow a group name begin
// with their own space.
const QString kGenel = QStringLiteral("\"Genel Bilgilerdeki\" ");

// Holds a pointer into the declaration being checked, so an entry must not outlive that
// declaration.
struct GroupNames {
    const PersonGroup* group;
    QString quoted;   // the group as the messages name it
    QString surname;  // the group as the surname messages name it
    QString firstName; // ... and the first-name messages
};

// Rebuilds the text from the parsed value, so the lengths tested later are those of the number,
// not of what the cell shows. A cell without a number gives "0", one character long.
QString shortestNumberText(const QString& cell)
{
    return xmlNumber(amountOf(cell)).replace(u'.', u',');
}

} // namespace

// Each check runs over all three groups before the next check starts, so messages are ordered by
// check first and by group second.
QString rejectedFindings(const Declaration& d)
{
    QString report;
    const auto add = [&](const QString& m) { report += m + QStringLiteral("\n\r"); };
    const std::array<GroupNames, 3> groups{{
        {&d.vs, QStringLiteral("\"Vergi Sorumlusunun\""), QStringLiteral("\"Vergi Sorumlusunun Soyadı/Ünvanı\""),
         QStringLiteral("\"Vergi Sorumlusunun Adı/Ünvanı Devamı\"")},
        {&d.bdvs, QStringLiteral("\"Beyannameyi Düzenleyen Vergi Sorumlusunun\""),
         QStringLiteral("\"Beyannameyi Düzenleyen Vergi Sorumlusunun\""),
         QStringLiteral("\"Beyannameyi Düzenleyen Vergi Sorumlusunun\"")},
        {&d.bd, QStringLiteral("\"Beyannameyi Düzenleyenin\""), QStringLiteral("\"Beyannameyi Düzenleyen\""),
         QStringLiteral("\"Beyannameyi Düzenleyen\"")},
    }};
    const QString idari = QStringLiteral("\"İdari Bilgilerin\" ");
    if (d.taxOfficeName.size() < 2)
        add(kGenel + idari + QStringLiteral("Vergi dairesi adı eksiktir."));
    if (d.taxOfficeCode.size() < 2)
        add(kGenel + idari + QStringLiteral("Vergi dairesi kodu eksiktir."));
    if (d.year.size() < 2)
        add(kGenel + idari + QStringLiteral("Beyannemenin yılı eksiktir."));
    for (const auto& g : groups)
        if (g.group->telefon.size() != 10)
            add(kGenel + g.quoted + QStringLiteral(" Telefon numarası eksiktir."));
    for (const auto& g : groups) {
        const PersonGroup& p = *g.group;
        // With an 11-character identity number only the surname is still needed; otherwise a
        // 10-character tax number and a surname are both required. An empty identity number with a
        // 10-character tax number and the surname "AB" passes, but the same group with the surname
        // "A" does not.
        const bool missing = p.tc.size() != 11 ? (p.vergi.size() != 10 || p.soyadi.size() < 2) : p.soyadi.size() < 2;
        if (missing)
            add(kGenel + g.quoted + QStringLiteral(" Vergi Kimlik nosu ve TC Kimlik numarası veya adı eksiktir."));
    }
    for (const auto& g : groups) {
        const QString& tc = g.group->tc;
        // The check digits are tested only at the right length, so one number gets either this
        // message or the length message, not both. An empty number gets neither, since the check
        // above already covers it.
        if (tc.size() == 11 && !TCBak(tc))
            add(kGenel + g.quoted + QStringLiteral(" TC Kimlik numarası hatalıdır."));
        if (!tc.isEmpty() && tc.size() != 11)
            add(kGenel + g.quoted + QStringLiteral(" TC Kimlik numarası 11 haneli olmalıdır."));
    }
    for (const auto& g : groups) {
        const QString& vkn = g.group->vergi;
        if (!vkn.isEmpty() && vkn.size() != 10)
            add(kGenel + g.quoted + QStringLiteral(" Vergi Kimlik numarası 10 haneli olmalıdır."));
        // A tax number of ten characters with a letter among them (an older company record) is
        // no tax number either: the e-declaration rejects it.
        if (std::any_of(vkn.cbegin(), vkn.cend(), [](QChar c) { return c < u'0' || c > u'9'; }))
            add(kGenel + g.quoted + QStringLiteral(" Vergi Kimlik numarası yalnız rakamlardan oluşmalıdır (\"%1\").").arg(vkn));
    }
    // An empty surname also fails the two-character test above, so such a group gets two messages.
    for (const auto& g : groups)
        if (g.group->soyadi.isEmpty())
            add(kGenel + g.surname + QStringLiteral(" boş geçilemez."));
    for (const auto& g : groups)
        if (g.group->soyadi.size() > 30)
            add(kGenel + g.surname + QStringLiteral(" 30 haneden büyük olamaz."));
    for (const auto& g : groups)
        if (g.group->adi.size() > 30)
            add(kGenel + g.firstName + QStringLiteral(" 30 haneden büyük olamaz."));

    const Grid& p = d.payments;
    const QString odemeler = QStringLiteral("\"Ödemeler\" tablosunun ");
    for (int r = p.firstDataRow(); r < p.rowCount(); ++r) {
        // Rows are numbered from 1 at the first data row, leaving the header rows out of the
        // count.
        const QString n = QString::number(r - p.firstDataRow() + 1);
        // An empty cell becomes "0" here; its length is not 11, but the test for an amount above
        // zero keeps it from being reported.
        const QString tc = shortestNumberText(p.cell(r, col::PayTc));
        if (tc.size() == 11 && !TCBak(tc))
            add(odemeler + n + QStringLiteral(".Satırındaki TC Kimlik numarası hatalıdır."));
        else if (tc.size() != 11 && amountOf(p.cell(r, col::PayTc)) > 0)
            add(odemeler + n + QStringLiteral(".Satırındaki TC Kimlik numarası 11 haneli olmalıdır."));
        if (amountOf(p.cell(r, col::PayVkn)) > 0 && shortestNumberText(p.cell(r, col::PayVkn)).size() != 10)
            add(odemeler + n + QStringLiteral(".Satırındaki Vergi Kimlik numarası 10 haneli olmalıdır."));
    }
    // The insured persons' rows matter only when the declaration carries them, and their findings
    // come last.
    if (d.includeSgk)
        report += sgkRowFindings(d.sgk);
    return report;
}

QString sgkRowFindings(const Grid& s)
{
    QString report;
    const auto add = [&](const QString& m) { report += m + QStringLiteral("\n\r"); };
    for (int r = s.firstDataRow(); r < s.rowCount(); ++r) {
        // Trimming removes the joining space, so a row with both names empty gives an empty name.
        const QString name = (s.cell(r, col::SgkFirstName) + QLatin1Char(' ') + s.cell(r, col::SgkSurname)).trimmed();
        // A name, registry number or identity number makes the row a person. A row with only other
        // cells filled is skipped, yet it still counts in the row numbers of the messages.
        const bool person = !name.isEmpty() || !s.cell(r, col::SgkSicil).isEmpty() || !s.cell(r, col::SgkTc).isEmpty();
        if (!person)
            continue;
        // The name is inserted last, so a percent sign inside it cannot be taken for a
        // placeholder.
        const QString at = QStringLiteral("\"SGK Bildirimleri\" tablosunun %1.Satırındaki \"%2\" için ")
                               .arg(r - s.firstDataRow() + 1)
                               .arg(name);
        // The XML leaves out a row without its nature or law, and writes no document type that
        // is not two digits: such a person would silently be missing from the declaration.
        if (s.cell(r, col::SgkNature).size() <= 1)
            add(at + QStringLiteral("belge mahiyeti (Asıl/Ek/İptal) eksiktir."));
        if (s.cell(r, col::SgkDocumentType).size() != 2)
            add(at + QStringLiteral("belge türü eksiktir (2 haneli olmalıdır)."));
        if (s.cell(r, col::SgkLaw).size() != 5)
            add(at + QStringLiteral("kanun numarası eksiktir (5 haneli olmalıdır)."));
        // The identity number is the insured person's key at SGK: another length names nobody.
        static const QRegularExpression eleven(QStringLiteral("^[0-9]{11}$"));
        // Tests for eleven digits after trimming; the check digits are not tested here.
        if (const QString tc = s.cell(r, col::SgkTc).trimmed(); !eleven.match(tc).hasMatch())
            add(at + QStringLiteral("TC Kimlik numarası 11 haneli olmalıdır (\"%1\").").arg(tc));
    }
    return report;
}

QString checkReport(const Declaration& d)
{
    // The rejected findings lead the report, and the comparisons below are appended to them.
    QString report = rejectedFindings(d);
    const auto add = [&](const QString& m) { report += m + QStringLiteral("\n\r"); };
    const Grid& p = d.payments;

    // Employee counts compared in whole units (kuruş of the counts, so a stray decimal counts).
    const Grid& v = d.taxNotice;
    // Adds one column over fixed rows of the notice grid, in hundredths. A count of "12" gives
    // 1200, which is why the declaration's counts are multiplied by 100; "12,5" gives 1250 and so
    // differs from 12.
    const auto sumRows = [&](std::initializer_list<int> rows, int c) {
        std::int64_t s = 0;
        for (int r : rows)
            s += kurusOf(v.cell(r, c));
        return s;
    };
    if (sumRows({2, 4, 6}, 1) != std::int64_t(d.minimumWageCount) * 100)
        add(QStringLiteral("\"SGK Bildirimleri\" tablosundaki asgari ücretli çalışanlar ile \"Çalışan ve İşyeri "
                           "Bilgileri\" tablosundaki asgari ücretli çalışan sayıları farklıdır."));
    if (sumRows({3, 5, 7}, 1) != std::int64_t(d.otherWageCount) * 100)
        add(QStringLiteral("\"SGK Bildirimleri\" tablosundaki diğer ücretli çalışanlar ile \"Çalışan ve İşyeri "
                           "Bilgileri\" tablosundaki diğer ücretli çalışan sayıları farklıdır."));

    const Grid& t = d.taxable;
    for (int r = p.firstDataRow(); r < p.rowCount(); ++r) {
        const QString code = p.cell(r, col::PayCode);
        if (code.isEmpty())
            continue;
        // Payment rows are not grouped by code, so an unknown code used in three rows is reported
        // three times.
        bool found = false;
        for (int tr = t.firstDataRow(); tr < t.rowCount() && !found; ++tr)
            found = t.cell(tr, 0) == code;
        if (!found)
            add(QStringLiteral("\"Ödemeler\" tablosunun \"%1\" tür kodu \"Vergiye Tabi İşlemler\" tablosunda bulunamadı.")
                    .arg(code));
    }
    bool wageExemptCode = false;
    for (int tr = t.firstDataRow(); tr < t.rowCount(); ++tr) {
        const QString code = t.cell(tr, 0);
        // Must come before the range test below, which skips these codes because 13, 14 and 15 are
        // not above 20.
        if (code == u"013" || code == u"014" || code == u"015")
            wageExemptCode = true;
        const auto number = countOf(code);
        // Only codes 21 to 299 are compared with the payments: "021" is, while "013" and "302" are
        // not.
        if (!(number > 20 && number < 300))
            continue;
        const auto [gross, tax] = paymentSums(p, code);
        if (gross != kurusOf(t.cell(tr, 1)))
            add(QStringLiteral("\"Ödemeler\" tablosundaki \"%1\" tür kodu \"Tutarı\" ile \"Vergiye Tabi İşlemler\" "
                               "\"Tutarı\" farklıdır.").arg(code));
        if (kurusOf(t.cell(tr, 2)) != tax)
            add(QStringLiteral("\"Ödemeler\" tablosundaki \"%1\" tür kodu \"Vergi\" ile \"Vergiye Tabi İşlemler\" "
                               "\"Vergi\" farklıdır.").arg(code));
    }
    // Exempt counts of all six employee rows. The two tests below check both directions: a wage
    // exemption code without exempt employees, and exempt employees without such a code.
    const std::int64_t sgkExempt = sumRows({2, 3, 4, 5, 6, 7}, 3);
    if (wageExemptCode && sgkExempt == 0)
        add(QStringLiteral("\"Vergiye Tabi İşlemler\" tablosundaki \"013\"/\"014\"/\"015\" tür kodu olmasına rağmen "
                           "\"Çalışan ve İşyeri Bilgileri\" nin \"SGK Muaf/İstisna\" bölümünde bildirim yoktur."));
    if (!wageExemptCode && sgkExempt > 0)
        add(QStringLiteral("\"Vergiye Tabi İşlemler\" tablosundaki \"013\"/\"014\"/\"015\" tür kodu olmamasına rağmen "
                           "\"Çalışan ve İşyeri Bilgileri\" nin \"SGK Muaf/İstisna\" bölümünde bildirim vardır."));
    return report;
}

QString KontrolEt(const Declaration& d, CheckMode mode)
{
    const QString report = checkReport(d);
    // Each finding ends with two characters, so a single finding already passes this test.
    if (report.size() > 1)
        prompter().error(report);
    else if (mode == CheckMode::Report)
        prompter().info(kMsgNoFindings);
    return report;
}

// Sums the taxable rows first, then writes the 302 rows and the summary edits.
void computeTaxTotals(Declaration& d, const QString& declarationStampDuty)
{
    Grid& t = d.taxable;
    std::int64_t gross = 0, tax = 0, wageBase = 0;
    for (int r = t.firstDataRow(); r < t.rowCount(); ++r) {
        const QString code = t.cell(r, 0);
        // Leaving out 301 and 302 keeps the stamp-duty row written below from entering the totals
        // when this runs again.
        if (code.size() != 3 || code == u"301" || code == u"302")
            continue;
        gross += kurusOf(t.cell(r, 1));
        tax += kurusOf(t.cell(r, 2));
        if (code == u"011" || code == u"012" || code == u"013" || code == u"014" || code == u"015")
            wageBase += kurusOf(t.cell(r, 1));
    }
    const QString pattern = QStringLiteral("#,##0.00");
    const std::int64_t stamp = kurusOf(d.ucretDv) + kurusOf(d.tazminatDv);
    // Updates every existing 302 row but adds none; the summary edits are filled either way.
    for (int r = t.firstDataRow(); r < t.rowCount(); ++r)
        if (t.cell(r, 0) == u"302") {
            t.setCell(r, 1, formatKurus(wageBase, pattern));
            t.setCell(r, 2, formatKurus(stamp, pattern));
        }
    d.ogst = formatKurus(gross, pattern);
    d.vktt = formatKurus(tax, pattern);
    d.tidv = formatKurus(stamp, pattern);
    d.terkinSonrasi = formatKurus(tax, pattern);
    d.beyanDv = declarationStampDuty;
    // The next two lines read back edits set just above, so the order matters. With a tax of
    // 1.000,00 and metv of 200,00, netGv is 800,00; adding tidv of 50,00 and beyanDv of 10,00
    // gives toplamMuh 860,00.
    d.netGv = formatKurus(kurusOf(d.terkinSonrasi) - kurusOf(d.metv), pattern);
    d.toplamMuh = formatKurus(kurusOf(d.netGv) + kurusOf(d.tidv) + kurusOf(d.beyanDv), pattern);
}

} // namespace velmora::declarations
