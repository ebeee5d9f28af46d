/*
 * Turns a declaration held in memory into the comma text files of its period and company, and
 * reads those files back. Each file is built as a list of lines, one record a line, and the same
 * lines serve to write it, to compare it and to name a conflict. A load takes the stored lines and
 * fills the declaration in one locked read; remember() then notes the lines the window shows. A
 * save uses both as the base of a three-way merge with the files as they are by then, and writes
 * the seven files as one set. The order in paths(), linesOf() and the kinds table in save() must
 * agree, since they are matched by index.
 */
#include "declarations/work_files.h"

#include "common/company_code.h"
#include "common/cp1254.h"
#include "common/file_io.h"
#include "common/list_file.h"
#include "common/loaded_rows.h"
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

// readOdLines() compares with "E" alone, so "H" and any other text read back as false.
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

// Every line ends in CR LF, the last one too. save() checks the lines against the code page before
// it calls this, so the conversion has no letter to lose.
QByteArray fileBytes(const QStringList& lines)
{
    QString text;
    for (const QString& l : lines)
        text += l + QStringLiteral("\r\n");
    return toCp1254(text);
}

// Nothing is returned when the file cannot be read, which is different from a file without lines:
// the merge takes the first as every line being absent.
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
    // A file holding only its leading lines has no rows to give, and lines.last() below needs at
    // least one line.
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

// The caption of a column is spread over several header rows, so its non-empty parts are joined
// from top to bottom. A column with no caption is named by its number counted from one: index 2
// gives "3. sütun".
QString headerCaption(const QList<QStringList>& h, int column)
{
    QStringList parts;
    for (const QStringList& row : h)
        if (column < row.size() && !row[column].isEmpty())
            parts << row[column];
    return parts.isEmpty() ? QStringLiteral("%1. sütun").arg(column + 1) : parts.join(u' ');
}

// The order is that of the seven fields in a person's record, so a field's index in the file picks
// its caption.
const QStringList& personFieldCaptions()
{
    static const QStringList c{QStringLiteral("TC Kimlik No"), QStringLiteral("Vergi Kimlik No"),
                               QStringLiteral("Soyadı (Ünvanı)"), QStringLiteral("Adı (Ünvanı Devamı)"),
                               QStringLiteral("Ticaret Sicil No"), QStringLiteral("E-Posta Adresi"),
                               QStringLiteral("İrtibat Telefon No")};
    return c;
}

// The general information lines of a file holding them (an Od file, the company's preparer).
QString generalRowName(int line)
{
    static const QStringList names{QStringLiteral("Vergi Sorumlusunun"), QStringLiteral("Beyannameyi Düzenleyen"),
                                   QStringLiteral("Beyannameyi Düzenleyen - Vergi Sorumlusunun"),
                                   QStringLiteral("İdari Bilgiler")};
    return names.value(line);
}

QString generalFieldName(int line, int field)
{
    if (line <= 1)
        return personFieldCaptions().value(field);
    // The flag in front moves the person's fields by one: field 3 of this line is caption 2,
    // "Soyadı (Ünvanı)".
    if (line == 2)
        return field == 0 ? QStringLiteral("Vergi Sorumlusu / Diğer") : personFieldCaptions().value(field - 1);
    static const QStringList admin{QStringLiteral("Bundan Sonraki Ay/Aylarda Beyanım"), QStringLiteral("Vergi Dairesi"),
                                   QStringLiteral("Vergi D. Kodu"), QStringLiteral("İli"), QStringLiteral("Dönemi Tipi"),
                                   QStringLiteral("Ay"), QStringLiteral("Yılı"), QStringLiteral("Şube No")};
    return admin.value(field);
}

// Picks the given columns in the given order and passes over those that are absent or blank, so a
// short record gives a shorter name and never a stray space.
QString joinedName(const QStringList& f, std::initializer_list<int> columns)
{
    QStringList parts;
    for (int c : columns)
        if (c < f.size() && !f[c].trimmed().isEmpty())
            parts << f[c].trimmed();
    return parts.join(u' ');
}

// The row a line of a file holds, by its person where it names one.
QString lineRowName(WorkFileKind kind, int line, const QStringList& f)
{
    // Row numbers in messages count from one within the grid, not within the file; each case below
    // takes off the lines that stand before its grid.
    const auto numbered = [&](const QString& grid, int row, const QString& who) {
        QString name = QStringLiteral("%1 %2. satır").arg(grid).arg(row);
        if (!who.isEmpty())
            name += u' ' + who;
        return name;
    };
    switch (kind) {
    case WorkFileKind::Od:
        if (line < 4)
            return generalRowName(line);
        return numbered(QStringLiteral("Ödemeler"), line - 3, joinedName(f, {1, 2, 4}));
    case WorkFileKind::Preparer: return generalRowName(line);
    case WorkFileKind::SharedPreparer: return generalRowName(1);
    case WorkFileKind::Taxable:
        if (line == 0)
            return QStringLiteral("Vergiye Tabi İşlemler toplamları");
        return numbered(QStringLiteral("Vergiye Tabi İşlemler"), line, joinedName(f, {0}));
    case WorkFileKind::Sgk: return numbered(QStringLiteral("SGK Bildirimleri"), line + 1, joinedName(f, {10, 11, 12}));
    case WorkFileKind::Workplaces: return numbered(QStringLiteral("İşyeri Bilgileri"), line + 1, joinedName(f, {1, 5}));
    }
    return {};
}

// The counterpart of lineRowName(): both must split a file into general, summary and grid lines at
// the same places, or a conflict would name a field of the wrong table.
QString lineFieldName(WorkFileKind kind, int line, int field)
{
    switch (kind) {
    case WorkFileKind::Od:
        if (line < 4)
            return generalFieldName(line, field);
        return headerCaption(paymentHeaders(), field);
    case WorkFileKind::Preparer: return generalFieldName(line, field);
    case WorkFileKind::SharedPreparer: return generalFieldName(1, field);
    case WorkFileKind::Taxable:
        if (line == 0) {
            static const QStringList summary{
                QStringLiteral("Ödemelerin Gayrisafi Tutarı Toplamı"), QStringLiteral("Vergi Kesinti Tutarı Toplamı"),
                QStringLiteral("Mahsup Edilecek Tevkif Edilen Vergi"), QStringLiteral("Terkin Edilecek Vergi"),
                QStringLiteral("Net Gelir Vergisi"), QStringLiteral("Beyanname Damga Vergisi"),
                QStringLiteral("Toplam Muhtasar"), QStringLiteral("Ücret Damga Vergisi"),
                QStringLiteral("Tazminat Damga Vergisi")};
            return summary.value(field, QStringLiteral("%1. tutar").arg(field + 1));
        }
        return headerCaption(taxableHeaders(), field);
    case WorkFileKind::Sgk: return headerCaption(sgkHeaders(), field);
    case WorkFileKind::Workplaces: return headerCaption(workplaceHeaders(), field);
    }
    return {};
}

// Nothing is returned both when the file is absent and when it has fewer lines, so the merge
// treats the two alike: that side does not have the line.
std::optional<QStringList> lineFields(const std::optional<QStringList>& lines, int i)
{
    if (!lines || i >= lines->size())
        return std::nullopt;
    return splitCommaText((*lines)[i]);
}

// A field past the end reads as empty, so records of different length can be compared without
// padding them.
QString fieldAt(const QStringList& f, int j) { return j < f.size() ? f[j] : QString(); }

// Two records are equal when they differ only by empty fields at the end. An absent line equals
// only another absent line, not a blank one.
bool sameFields(const std::optional<QStringList>& a, const std::optional<QStringList>& b)
{
    if (a.has_value() != b.has_value())
        return false;
    if (!a)
        return true;
    const int n = static_cast<int>(std::max(a->size(), b->size()));
    for (int j = 0; j < n; ++j)
        if (fieldAt(*a, j) != fieldAt(*b, j))
            return false;
    return true;
}

} // namespace

// Merges by line position, with a base for each side: "mine" is set against "shown", "now" against
// "stored". The two bases are needed because the window may write a value otherwise than the file
// had it. With stored "5", shown and mine "5,00" and now "6", only the file counts as changed and
// "6" is kept; with one base the window would seem changed too.
WorkFileMerge mergeWorkFile(WorkFileKind kind, const std::optional<QStringList>& stored, const QStringList& shown,
                            const QStringList& mine, const std::optional<QStringList>& now)
{
    WorkFileMerge out;
    // The longest of the four sets the count, so lines added at the end by either side are visited
    // as well.
    const qsizetype count = std::max({stored ? stored->size() : 0, shown.size(), mine.size(), now ? now->size() : 0});
    const std::optional<QStringList> shownLines(shown), mineLines(mine);
    for (int i = 0; i < count; ++i) {
        const auto s = lineFields(stored, i), sh = lineFields(shownLines, i), m = lineFields(mineLines, i),
                   n = lineFields(now, i);
        std::optional<QStringList> result;
        QStringList both;
        bool deleted = false;
        // Fields can be weighed one by one only when the line exists on all four sides; otherwise
        // one side has no base for it and the line is decided as a whole below.
        if (s && sh && m && n) {
            // Field by field.
            QStringList f;
            const int width = static_cast<int>(std::max(m->size(), n->size()));
            for (int j = 0; j < width; ++j) {
                const bool mineChanged = fieldAt(*m, j) != fieldAt(*sh, j);
                const bool theirsChanged = fieldAt(*n, j) != fieldAt(*s, j);
                // Only a change made by the others alone displaces the window's text. Shown 5,
                // mine 5, stored 5, now 6 gives 6; mine 7 against now 6 keeps 7 in the result and
                // reports the field.
                if (theirsChanged && !mineChanged) {
                    f << fieldAt(*n, j);
                } else {
                    // Both sides having typed the same new value is no conflict.
                    if (mineChanged && theirsChanged && fieldAt(*n, j) != fieldAt(*m, j))
                        both << lineFieldName(kind, i, j);
                    f << fieldAt(*m, j);
                }
            }
            result = f;
        } else {
            // A line one side added or took away: the line whole.
            const bool mineChanged = !sameFields(m, sh);
            const bool theirsChanged = !sameFields(n, s);
            // Here a change may be the line coming or going: when the others removed a line the
            // window left alone, the result is absent and the line falls out.
            if (theirsChanged && !mineChanged) {
                result = n;
            } else {
                result = m;
                if (mineChanged && theirsChanged && !sameFields(n, m)) {
                    // Reached with differing changes on both sides. If the file no longer has the
                    // line while the window edited it, the conflict is a deletion and has no
                    // fields to list.
                    deleted = !n;
                    if (m && n) {
                        const int width = static_cast<int>(std::max(m->size(), n->size()));
                        for (int j = 0; j < width; ++j)
                            if (fieldAt(*m, j) != fieldAt(*n, j))
                                both << lineFieldName(kind, i, j);
                    }
                    // This is left for a line the window removed while the others changed it:
                    // there is no pair of records to compare, so the word for the whole row stands
                    // in.
                    if (both.isEmpty() && !deleted)
                        both << QStringLiteral("satır");
                }
            }
        }
        if (!both.isEmpty() || deleted) {
            // The row is named by the person in the window's record, which the user can recognise
            // on the screen; the others' record serves only when the window no longer has the
            // line.
            const QStringList& named = m ? *m : (n ? *n : QStringList());
            out.conflicts << changedMeanwhileRowLine(lineRowName(kind, i, named), both, deleted);
        }
        // Tells the caller that the merged lines are not those the window shows.
        if (!sameFields(result, m))
            out.keptOthers = true;
        // An absent result is not written as a blank line, so the lines after it move up in the
        // output.
        if (result)
            out.lines << record(*result);
    }
    return out;
}

// Blank rows are written too, which keeps a line's position in the file tied to its row in the
// grid; the merge and the row numbers in messages rely on that.
QStringList gridLines(const Grid& g)
{
    QStringList out;
    for (int r = g.firstDataRow(); r < g.rowCount(); ++r)
        out << record(g.rowCells(r));
    return out;
}

// Four lines in the order readOdLines() expects and generalRowName() and generalFieldName()
// describe. A field added or moved here must be changed in all of them.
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
    // savedSummary() gives pointers to the declaration's own members for reading and writing
    // alike, hence the cast; here they are only read.
    for (QString* s : const_cast<Declaration&>(d).savedSummary())
        summary << *s;
    return QStringList{record(summary)} + gridLines(d.taxable);
}

bool readOdLines(Declaration& d, const QStringList& lines, bool withPayments)
{
    // The least number of fields for each line: seven for a person, eight for a person behind the
    // flag, eight for the administrative line. It guards the fixed indexes used below.
    const int need[] = {7, 7, 8, 8};
    QList<QStringList> head;
    for (int i = 0; i < 4; ++i) {
        if (i >= lines.size())
            return false;
        const QStringList f = splitCommaText(lines[i]);
        // The lines before this one have already been set in the declaration: a false result does
        // not mean that it is unchanged.
        if (f.size() < need[i])
            return false;
        switch (i) {
        case 0: d.vs.setFields(f); break;
        case 1: d.bd.setFields(f); break;
        case 2:
            d.filerOther = f[0] == u"E";
            // Starts at field 1, since field 0 is the flag.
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
    // The company's preparer file has the same four lines and no payments, so its reader passes
    // false here.
    if (withPayments)
        gridRowsInto(d.payments, lines, 4, d.payments.firstDataRow());
    return true;
}

// The length is checked before anything is set, so a false result leaves the declaration as it
// was.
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
    // The summary must be complete before the first total is stored; the pointers are filled in
    // the order taxableLines() wrote them.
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
    // With this false, no work file is read or written: the readers leave the stored lines absent
    // and save() refuses.
    m_usable = isWellFormedCompanyCode(companyCode) && sixDigits.match(period).hasMatch();
}

QString WorkFiles::folder() const { return Paths::data(QStringLiteral("Muhtasar/") + m_code); }
// The two-argument form of arg() replaces both places at once, so a text put in is not searched
// for place marks again. Period 202401 and code ABC give "202401OdABC.csm" in the company's
// folder.
QString WorkFiles::periodOd() const { return folder() + QStringLiteral("/%1Od%2.csm").arg(m_period, m_code); }
QString WorkFiles::periodVt() const { return folder() + QStringLiteral("/%1VT%2.csm").arg(m_period, m_code); }
QString WorkFiles::periodSgk() const { return folder() + QStringLiteral("/%1SGK%2.csm").arg(m_period, m_code); }
QString WorkFiles::periodIb() const { return folder() + QStringLiteral("/%1IB%2.csm").arg(m_period, m_code); }
QString WorkFiles::companyOd() const { return folder() + QStringLiteral("/Od%1.csm").arg(m_code); }
QString WorkFiles::companyPreparer() const { return folder() + QStringLiteral("/MuhDuzenleyen.csm"); }
// Has the same file name as the company's own preparer file but lies one folder higher, and
// belongs to no single company.
QString WorkFiles::sharedPreparer() const { return Paths::data(QStringLiteral("Muhtasar/MuhDuzenleyen.csm")); }

// The path depends on neither company nor period: all saves go through one journal, as each set
// includes the shared preparer file.
QString WorkFiles::journal() const { return Paths::data(QStringLiteral("Muhtasar/")) + kFileSetJournalName; }

QStringList WorkFiles::paths() const
{
    return {periodOd(), periodVt(), periodSgk(), periodIb(), companyPreparer(), sharedPreparer(), companyOd()};
}

// One entry for each path in paths(), in the same order. The period's Od file and the company's
// get the same lines; the company's copy is what reloadGeneral() turns to when the period has
// none.
QList<QStringList> WorkFiles::linesOf(const Declaration& d) const
{
    return {odLines(d), taxableLines(d), gridLines(d.sgk), gridLines(d.workplaces), companyPreparerLines(d),
            sharedPreparerLines(d), odLines(d)};
}

// Meant to run inside readFileSet(), so that the stored lines come from one state of the set. The
// shown lines are dropped because they belonged to the earlier load; remember() supplies them
// anew.
void WorkFiles::readStored(LoadedWorkFiles& loaded) const
{
    loaded.paths = paths();
    loaded.stored.clear();
    loaded.shown.clear();
    for (const QString& path : std::as_const(loaded.paths))
        loaded.stored.append(m_usable ? fileLines(path) : std::nullopt);
}

void WorkFiles::remember(LoadedWorkFiles& loaded, const Declaration& d) const
{
    // After a reload for the same company and period the stored lines are already there. Reading
    // them again would move the base forward and hide a save made by another copy since the load.
    if (loaded.paths != paths())
        readFileSet(journal(), [&] { readStored(loaded); });
    loaded.shown = linesOf(d);
}

// Returns the paths that were not saved: none on success, all seven on any failure, as the set is
// written whole or refused.
QStringList WorkFiles::save(const Declaration& d, LoadedWorkFiles* loaded, bool* keptOthers) const
{
    if (keptOthers)
        *keptOthers = false;
    KontrolEt(d, CheckMode::Save);
    const QStringList all = paths();
    const QList<QStringList> mine = linesOf(d);
    if (!m_usable) {
        for (const QString& path : std::as_const(all))
            prompter().error(kMsgCannotSave + QFileInfo(path).fileName());
        return all;
    }
    // Matched by index with paths(); the kind decides how a conflicting line and its fields are
    // named.
    static const WorkFileKind kinds[] = {WorkFileKind::Od, WorkFileKind::Taxable, WorkFileKind::Sgk,
                                         WorkFileKind::Workplaces, WorkFileKind::Preparer,
                                         WorkFileKind::SharedPreparer, WorkFileKind::Od};
    // Without lines loaded for exactly these paths there is no base to compare with, and the
    // window's lines are written as they are.
    const bool merging = loaded && loaded->holds(all);
    QList<QStringList> written = mine;
    bool kept = false;
    // The files are one save: read, set against what the window loaded and written under the
    // set's lock, so no other copy's save comes between, and a reader never finds a mix.
    const auto compose = [&](QString* refusal) -> std::optional<QList<FileContent>> {
        QStringList conflicts;
        if (merging) {
            for (int k = 0; k < all.size(); ++k) {
                const WorkFileMerge m = mergeWorkFile(kinds[k], loaded->stored[k], loaded->shown[k], mine[k],
                                                      fileLines(all[k]));
                // The general information stands in three of the files, so one changed field would
                // be reported once for each; equal lines are listed once.
                for (const QString& c : m.conflicts)
                    if (!conflicts.contains(c))
                        conflicts << c;
                written[k] = m.lines;
                kept = kept || m.keptOthers;
            }
        }
        if (!conflicts.isEmpty()) {
            *refusal = changedMeanwhileRowsMessage(conflicts);
            return std::nullopt;
        }
        // A line the files' Turkish code page cannot hold is refused by its file and line: the
        // declaration is never kept with a '?' in place of a letter.
        for (int k = 0; k < all.size(); ++k)
            for (int n = 0; n < written[k].size(); ++n) {
                const QString name = QFileInfo(all[k]).fileName();
                *refusal = notInCp1254Refusal(QStringLiteral("%1 dosyasının %2. satırı").arg(name).arg(n + 1), written[k][n], name);
                if (!refusal->isEmpty())
                    return std::nullopt;
            }
        QList<FileContent> set;
        for (int k = 0; k < all.size(); ++k)
            set.append({all[k], fileBytes(written[k])});
        return set;
    };
    QString error;
    QString failed;
    bool refused = false;
    if (!writeFileSet(journal(), compose, &error, &failed, &refused)) {
        // A refusal from compose is a full message already; a write failure needs the file's name
        // in front of it.
        if (refused)
            prompter().error(error);
        else
            prompter().error(kMsgCannotSave + QDir::toNativeSeparators(failed) + QStringLiteral("\n\r") + error);
        return all;
    }
    if (loaded) {
        // What the files hold now is what the window loaded; it shows its own lines.
        loaded->paths = all;
        loaded->stored.clear();
        for (const QStringList& lines : std::as_const(written))
            loaded->stored.append(lines);
        loaded->shown = mine;
    }
    if (keptOthers)
        *keptOthers = kept;
    return {};
}

// Blanks the general fields, payments and taxable rows, then reads from the most general file to
// the most particular, each overwriting the one before. The order matters: reading the shared
// preparer last would replace the company's own.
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
    // The period's own file wins; the company's last saved one is used only when the period's
    // cannot be read.
    if (auto lines = fileLines(periodOd()))
        readOdLines(d, *lines, true);
    else if (auto company = fileLines(companyOd()))
        readOdLines(d, *company, true);
}

void WorkFiles::reload(Declaration& d, const WorkplaceSource& workplaces, LoadedWorkFiles* loaded) const
{
    bool savedWorkplaces = false;
    QString refusal;
    // The base for a later merge and the values put into the declaration are read under one lock.
    // Were they read apart, a save in between would leave the window showing something other than
    // its base.
    readFileSet(journal(), [&] {
        if (loaded)
            readStored(*loaded);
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
    // Workplace rows saved for the period take precedence, so the source is asked only when there
    // is no such file. An unset source counts as an empty list.
    if (!savedWorkplaces)
        fillWorkplaceRows(d, workplaces ? workplaces() : QList<QVariantMap>{});
}

// Unlike reload(), puts only the general information and payments into the declaration and always
// takes the workplaces from the source. The lines of all seven files are still noted in "loaded",
// so a later save can compare against them.
void WorkFiles::reloadForPrefill(Declaration& d, const WorkplaceSource& workplaces, LoadedWorkFiles* loaded) const
{
    QString refusal;
    readFileSet(journal(), [&] {
        if (loaded)
            readStored(*loaded);
        reloadGeneral(d);
    }, &refusal);
    if (!refusal.isEmpty())
        prompter().error(refusal);
    fillWorkplaceRows(d, workplaces ? workplaces() : QList<QVariantMap>{});
}

} // namespace velmora::declarations
