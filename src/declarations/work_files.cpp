#include "declarations/work_files.h"

#include "common/company_code.h"
#include "common/cp1254.h"
#include "common/file_io.h"
#include "common/list_file.h"
#include "common/paths.h"
#include "common/prompter.h"
#include "declarations/checks.h"
#include "declarations/comma_text.h"
#include "declarations/workplace_rows.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace velmora::declarations {

namespace {

QString yesNo(bool on) { return on ? QStringLiteral("E") : QStringLiteral("H"); }

// One record a line: a line break typed into a field would split the record, so it is
// written as a blank.
QString record(const QStringList& fields)
{
    QStringList f = fields;
    for (QString& s : f)
        for (QChar& c : s)
            if (c == u'\r' || c == u'\n')
                c = u' ';
    return joinCommaText(f);
}

QByteArray fileBytes(const QStringList& lines)
{
    QString text;
    for (const QString& l : lines)
        text += l + QStringLiteral("\r\n");
    return toCp1254(text);
}

std::optional<QStringList> fileLines(const QString& path)
{
    const auto bytes = readWholeFile(path);
    if (!bytes)
        return std::nullopt;
    return splitLines(fromCp1254(*bytes));
}

void gridRowsInto(Grid& g, const QStringList& lines, qsizetype firstLine, int firstRow)
{
    const qsizetype count = lines.size() - firstLine;
    if (count <= 0)
        return;
    if (g.rowCount() < firstRow + count)
        g.setRowCount(static_cast<int>(firstRow + count));
    const int lastFields = static_cast<int>(splitCommaText(lines.last()).size());
    if (g.columnCount() < lastFields)
        g.setColumnCount(lastFields);
    for (qsizetype k = 0; k < count; ++k) {
        const QStringList f = splitCommaText(lines[firstLine + k]);
        for (int c = 0; c < f.size() && c < g.columnCount(); ++c)
            g.setCell(static_cast<int>(firstRow + k), c, f[c]);
    }
}

} // namespace

QStringList gridLines(const Grid& g)
{
    QStringList out;
    for (int r = g.firstDataRow(); r < g.rowCount(); ++r)
        out << record(g.rowCells(r));
    return out;
}

QStringList companyPreparerLines(const Declaration& d)
{
    return {record(d.vs.fields()), record(d.bd.fields()), record(QStringList{yesNo(d.filerOther)} + d.bdvs.fields()),
            record({yesNo(d.noFurther), d.taxOfficeName, d.taxOfficeCode, d.taxOfficeProvince, d.periodType,
                           d.month, d.year, d.branch})};
}

QStringList odLines(const Declaration& d) { return companyPreparerLines(d) + gridLines(d.payments); }

QStringList sharedPreparerLines(const Declaration& d) { return {record(d.bd.fields())}; }

QStringList taxableLines(const Declaration& d)
{
    QStringList summary;
    for (QString* s : const_cast<Declaration&>(d).savedSummary())
        summary << *s;
    return QStringList{record(summary)} + gridLines(d.taxable);
}

bool readOdLines(Declaration& d, const QStringList& lines, bool withPayments)
{
    const int need[] = {7, 7, 8, 8};
    QList<QStringList> head;
    for (int i = 0; i < 4; ++i) {
        if (i >= lines.size())
            return false;
        const QStringList f = splitCommaText(lines[i]);
        if (f.size() < need[i])
            return false;
        switch (i) {
        case 0: d.vs.setFields(f); break;
        case 1: d.bd.setFields(f); break;
        case 2:
            d.filerOther = f[0] == u"E";
            d.bdvs.setFields(f, 1);
            break;
        case 3:
            d.noFurther = f[0] == u"E";
            d.taxOfficeName = f[1];
            d.taxOfficeCode = f[2];
            d.taxOfficeProvince = f[3];
            d.periodType = f[4];
            d.month = f[5];
            d.year = f[6];
            d.branch = f[7];
            break;
        }
    }
    if (withPayments)
        gridRowsInto(d.payments, lines, 4, d.payments.firstDataRow());
    return true;
}

bool readSharedPreparerLines(Declaration& d, const QStringList& lines)
{
    if (lines.isEmpty())
        return false;
    const QStringList f = splitCommaText(lines[0]);
    if (f.size() < 7)
        return false;
    d.bd.setFields(f);
    return true;
}

bool readTaxableLines(Declaration& d, const QStringList& lines)
{
    if (lines.isEmpty())
        return false;
    const QStringList f = splitCommaText(lines[0]);
    const auto summary = d.savedSummary();
    if (f.size() < summary.size())
        return false;
    for (int i = 0; i < summary.size(); ++i)
        *summary[i] = f[i];
    gridRowsInto(d.taxable, lines, 1, d.taxable.firstDataRow());
    return true;
}

void readGridLines(Grid& g, const QStringList& lines) { gridRowsInto(g, lines, 0, g.firstDataRow()); }

WorkFiles::WorkFiles(const QString& companyCode, const QString& period) : m_code(companyCode), m_period(period)
{
    // The code and the month name files: only a checked login code and six digits may.
    static const QRegularExpression sixDigits(QStringLiteral("^[0-9]{6}$"));
    m_usable = isWellFormedCompanyCode(companyCode) && sixDigits.match(period).hasMatch();
}

QString WorkFiles::folder() const { return Paths::data(QStringLiteral("Muhtasar/") + m_code); }
QString WorkFiles::periodOd() const { return folder() + QStringLiteral("/%1Od%2.csm").arg(m_period, m_code); }
QString WorkFiles::periodVt() const { return folder() + QStringLiteral("/%1VT%2.csm").arg(m_period, m_code); }
QString WorkFiles::periodSgk() const { return folder() + QStringLiteral("/%1SGK%2.csm").arg(m_period, m_code); }
QString WorkFiles::periodIb() const { return folder() + QStringLiteral("/%1IB%2.csm").arg(m_period, m_code); }
QString WorkFiles::companyOd() const { return folder() + QStringLiteral("/Od%1.csm").arg(m_code); }
QString WorkFiles::companyPreparer() const { return folder() + QStringLiteral("/MuhDuzenleyen.csm"); }
QString WorkFiles::sharedPreparer() const { return Paths::data(QStringLiteral("Muhtasar/MuhDuzenleyen.csm")); }

QString WorkFiles::journal() const { return Paths::data(QStringLiteral("Muhtasar/")) + kFileSetJournalName; }

QStringList WorkFiles::save(const Declaration& d) const
{
    KontrolEt(d, CheckMode::Save);
    const QList<std::pair<QString, QStringList>> files{
        {periodOd(), odLines(d)},
        {periodVt(), taxableLines(d)},
        {periodSgk(), gridLines(d.sgk)},
        {periodIb(), gridLines(d.workplaces)},
        {companyPreparer(), companyPreparerLines(d)},
        {sharedPreparer(), sharedPreparerLines(d)},
        {companyOd(), odLines(d)},
    };
    QStringList all;
    QList<FileContent> set;
    for (const auto& [path, lines] : files) {
        all << path;
        set.append({path, fileBytes(lines)});
    }
    if (!m_usable) {
        for (const QString& path : std::as_const(all))
            prompter().error(kMsgCannotSave + QFileInfo(path).fileName());
        return all;
    }
    // The files are one save: written together, so a reader never finds a mix of two saves.
    QString error;
    QString failed;
    if (!writeFileSet(set, journal(), &error, &failed)) {
        prompter().error(kMsgCannotSave + QDir::toNativeSeparators(failed) + QStringLiteral("\n\r") + error);
        return all;
    }
    return {};
}

void WorkFiles::reloadGeneral(Declaration& d) const
{
    d.vs.clear();
    d.bd.clear();
    d.bdvs.clear();
    d.taxOfficeName.clear();
    d.taxOfficeCode.clear();
    d.taxOfficeProvince.clear();
    d.filerOther = false;
    d.noFurther = false;
    d.clearPayments();
    d.taxable.clearData();
    if (!m_usable)
        return;
    QDir().mkpath(folder());
    if (auto lines = fileLines(sharedPreparer()))
        readSharedPreparerLines(d, *lines);
    if (auto lines = fileLines(companyPreparer()))
        readOdLines(d, *lines, false);
    if (auto lines = fileLines(periodOd()))
        readOdLines(d, *lines, true);
    else if (auto company = fileLines(companyOd()))
        readOdLines(d, *company, true);
}

void WorkFiles::reload(Declaration& d, const WorkplaceSource& workplaces) const
{
    bool savedWorkplaces = false;
    QString refusal;
    readFileSet(journal(), [&] {
        reloadGeneral(d);
        if (!m_usable)
            return;
        if (auto lines = fileLines(periodVt()))
            readTaxableLines(d, *lines);
        if (auto lines = fileLines(periodSgk()))
            readGridLines(d.sgk, *lines);
        if (auto lines = fileLines(periodIb())) {
            readGridLines(d.workplaces, *lines);
            savedWorkplaces = true;
        }
    }, &refusal);
    if (!refusal.isEmpty())
        prompter().error(refusal);
    if (!savedWorkplaces)
        fillWorkplaceRows(d, workplaces ? workplaces() : QList<QVariantMap>{});
}

void WorkFiles::reloadForPrefill(Declaration& d, const WorkplaceSource& workplaces) const
{
    QString refusal;
    readFileSet(journal(), [&] { reloadGeneral(d); }, &refusal);
    if (!refusal.isEmpty())
        prompter().error(refusal);
    fillWorkplaceRows(d, workplaces ? workplaces() : QList<QVariantMap>{});
}

} // namespace velmora::declarations
