/*
 * Turns four grids of a declaration into tab-separated lines and saves such lines as a file. A
 * line builder for each kind picks the filled rows and the columns to export, listAmount formats
 * the money columns, and listLine joins the fields. writeList then takes finished lines, whatever
 * built them, asks for the path, checks that the code page can hold them, writes the file and
 * reports the result.
 */
#include "declarations/declaration_lists.h"

#include "common/cp1254.h"
#include "common/file_io.h"
#include "common/number_text.h"
#include "common/prompter.h"
#include "common/rounding.h"
#include "declarations/amounts.h"

#include <QDir>
#include <QFileInfo>

namespace velmora::declarations {

namespace {

QString field(const QString& text)
{
    QString out = text;
    // Replaces character for character, so a CR LF inside a cell becomes two blanks.
    for (QChar& c : out)
        if (c == u'\t' || c == u'\r' || c == u'\n')
            c = u' ';
    return out;
}

// The prefix begins the proposed file name; the middle is the part of the success message that
// names the list.
struct ListInfo {
    const char* prefix;
    const char* middle;
};

ListInfo info(ListKind kind)
{
    switch (kind) {
    case ListKind::Payments: return {"MUHODEME ", " ayına ait muhtasar ödemeler dosyası "};
    case ListKind::Taxable: return {"MUHVERGI ", " ayına ait muhtasar vergiye tabi işlemler dosyası "};
    case ListKind::Sgk: return {"MUHSGK ", " ayına ait muhtasar SGK dosyası "};
    case ListKind::Workplaces: return {"MUHSGKIsyeri ", " ayına ait muhtasar \"İşyeri Bilgileri\" dosyası "};
    }
    return {"", ""};
}

} // namespace

QString listLine(const QStringList& fields)
{
    QStringList f;
    f.reserve(fields.size());
    for (const QString& s : fields)
        f << field(s);
    return f.join(u'\t');
}

QString listAmount(double value) { return formatNumber(R2(value), QStringLiteral("#,###.00")); }

QByteArray listFileBytes(const QStringList& lines)
{
    QString text;
    // The last line gets its CR LF too: the lines a and b make six bytes.
    for (const QString& l : lines)
        text += l + QStringLiteral("\r\n");
    return toCp1254(text);
}

QStringList paymentListLines(const Declaration& d)
{
    const Grid& p = d.payments;
    QStringList out;
    for (int r = p.firstDataRow(); r < p.rowCount(); ++r) {
        // Column 1 decides whether a row counts: a row with amounts but nothing there is left out.
        if (p.cell(r, 1).isEmpty())
            continue;
        QStringList f;
        // Starts at 1 because column 0 is the row number. PayGross and PayTax are parsed and
        // formatted as amounts; the other columns, PayVat among them, go out as the cell's text.
        for (int c = 1; c <= 14; ++c)
            f << ((c == col::PayGross || c == col::PayTax) ? listAmount(amountOf(p.cell(r, c))) : p.cell(r, c));
        out << listLine(f);
    }
    return out;
}

QStringList taxableListLines(const Declaration& d)
{
    const Grid& t = d.taxable;
    QStringList out;
    for (int r = t.firstDataRow(); r < t.rowCount(); ++r)
        if (!t.cell(r, 0).isEmpty())
            out << listLine({t.cell(r, 0), listAmount(amountOf(t.cell(r, 1))), listAmount(amountOf(t.cell(r, 2)))});
    return out;
}

QStringList sgkListLines(const Declaration& d)
{
    const Grid& s = d.sgk;
    QStringList out;
    for (int r = s.firstDataRow(); r < s.rowCount(); ++r) {
        QStringList f;
        bool any = false;
        // Column 0 stays out of the test because numberRows fills it even in unused rows; counting
        // it would export the blank ones as well.
        for (int c = 1; c <= 36; ++c) {
            f << s.cell(r, c);
            any = any || !f.last().isEmpty();
        }
        if (any) // a row with nothing but its number is no employee
            out << listLine(f);
    }
    return out;
}

QStringList workplaceListLines(const Declaration& d)
{
    const Grid& w = d.workplaces;
    QStringList out;
    for (int r = w.firstDataRow(); r < w.rowCount(); ++r) {
        if (w.cell(r, 0).isEmpty())
            continue;
        QStringList f;
        // Takes the first 8 of the 17 columns, starting at 0 because workplace rows are not
        // numbered. The SGK number parts and wage totals from column 8 on are not exported.
        for (int c = 0; c <= 7; ++c)
            f << w.cell(r, c);
        out << listLine(f);
    }
    return out;
}

QStringList listLines(const Declaration& d, ListKind kind)
{
    switch (kind) {
    case ListKind::Payments: return paymentListLines(d);
    case ListKind::Taxable: return taxableListLines(d);
    case ListKind::Sgk: return sgkListLines(d);
    case ListKind::Workplaces: return workplaceListLines(d);
    }
    return {};
}

QString proposedListName(ListKind kind, const OutputContext& ctx)
{
    return QString::fromUtf8(info(kind).prefix) + ctx.companyCode + ctx.workingMonth;
}

bool writeList(const QStringList& lines, ListKind kind, const OutputContext& ctx, const SavePathChooser& choose)
{
    // An empty path means the user chose no file. That and a refused overwrite both end here with
    // false and without an error message.
    const QString path = choose(proposedListName(kind, ctx));
    if (path.isEmpty() || !mayWriteOver(path, kMsgListExists))
        return false;
    QString error;
    // A line the list's Turkish code page cannot hold refuses the list, naming the line.
    for (int n = 0; n < lines.size(); ++n)
        if (const QString r = notInCp1254Refusal(QStringLiteral("%1. satır").arg(n + 1), lines[n], QFileInfo(path).fileName());
            !r.isEmpty()) {
            prompter().error(r);
            return false;
        }
    if (!writeFileAtomically(path, listFileBytes(lines), &error)) {
        prompter().error(QStringLiteral("Dosya kayıt edilemedi:\n\r") + QDir::toNativeSeparators(path)
                         + QStringLiteral("\n\r") + error);
        return false;
    }
    const QString br = QStringLiteral("\n\r");
    // Reached once the file is written, so the message can name its path.
    prompter().info(ctx.companyName + QStringLiteral(" ünvanlı firmanın ") + br + ctx.yearText()
                    + QStringLiteral(" yılı ve ") + ctx.monthText() + QString::fromUtf8(info(kind).middle) + br
                    + QDir::toNativeSeparators(path) + br + kMsgSavedTail);
    return true;
}

} // namespace velmora::declarations
