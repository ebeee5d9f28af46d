#pragma once
#include "declarations/declaration.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <optional>

namespace velmora::declarations {

inline const QString kMsgCannotSave = QStringLiteral("Dosya Saklanamıyor:\r");

// What the work files held when the window loaded its declaration ("Kayıt'tan Aç", the prefill,
// a save), file by file in save order, and what the window would have written for each then.
struct LoadedWorkFiles {
    QStringList paths;
    QList<std::optional<QStringList>> stored; // nullopt: the file was not there
    QList<QStringList> shown;
    bool holds(const QStringList& now) const { return paths == now && stored.size() == paths.size() && shown.size() == paths.size(); }
};

// One file of a save set against the file as it is now: `stored` and `shown` as loaded, `mine`
// the lines the window would write now, `now` the file inside the save's lock. Line by line
// (the general information field by field, a grid row field by field): a field the window left
// as it showed it takes the other copy's change, one it changed is written; changed on both
// sides to different values it is refused, one line per row naming the row and the fields.
enum class WorkFileKind { Od, Taxable, Sgk, Workplaces, Preparer, SharedPreparer };
struct WorkFileMerge {
    QStringList lines;
    QStringList conflicts; // changedMeanwhileRowLine lines
    bool keptOthers = false; // a line written differs from the window's
};
WorkFileMerge mergeWorkFile(WorkFileKind kind, const std::optional<QStringList>& stored, const QStringList& shown,
                            const QStringList& mine, const std::optional<QStringList>& now);

// The declaration's work files of a company and working month, in `Muhtasar/<company code>/`
// under the data root: Windows-1254 comma-text lines ended by CR LF.
class WorkFiles {
public:
    // `period` is the working month as six digits (year and month).
    WorkFiles(const QString& companyCode, const QString& period);

    // False when the company code or the period could not safely name a file; every save then
    // fails with the save message and every reload finds nothing.
    bool usable() const { return m_usable; }

    QString folder() const;           // Muhtasar/<code>
    QString periodOd() const;         // <period>Od<code>.csm
    QString periodVt() const;
    QString periodSgk() const;
    QString periodIb() const;
    QString companyOd() const;        // Od<code>.csm, whatever the period
    QString companyPreparer() const;  // <code>/MuhDuzenleyen.csm
    QString sharedPreparer() const;   // Muhtasar/MuhDuzenleyen.csm
    QString journal() const;          // Muhtasar/.kaydediliyor: the save being put in place

    // "Kaydet": the check in save mode first (advice only), then every file rewritten whole.
    // The files are written as one set (see writeFileSet): a file that cannot be written is
    // reported with "Dosya Saklanamıyor:" and its name and then none is replaced, so the
    // files always hold one whole save. Returns the files not written (empty on success).
    // With `loaded` (what the window loaded), only what the window changed since is written and
    // never over another copy's change meanwhile (see mergeWorkFile): the files are read and
    // written under the set's lock, as one step. A save that meets a change on both sides is
    // refused with changedMeanwhileRowsMessage and nothing is written. After a save `loaded`
    // holds what was written; *keptOthers tells the files now hold other copies' changes the
    // window does not show (it is to read them back).
    QStringList save(const Declaration& d, LoadedWorkFiles* loaded = nullptr, bool* keptOthers = nullptr) const;
    // The files of a save in order, and the lines the declaration gives each.
    QStringList paths() const;
    QList<QStringList> linesOf(const Declaration& d) const;
    // What the window shows now, as what it loaded (after the reload filled `loaded`'s files).
    void remember(LoadedWorkFiles& loaded, const Declaration& d) const;

    using WorkplaceSource = std::function<QList<QVariantMap>()>;
    // "Kayıt'tan Aç": general information and payments emptied, then the saved files read in
    // order; the workplace rows come from the workplaces when the period has none saved.
    // `loaded`, when given, gets what each file held (read under the same lock).
    void reload(Declaration& d, const WorkplaceSource& workplaces, LoadedWorkFiles* loaded = nullptr) const;
    // The reload the payroll's prefill starts with: general information and payments only,
    // then always the workplaces.
    void reloadForPrefill(Declaration& d, const WorkplaceSource& workplaces, LoadedWorkFiles* loaded = nullptr) const;

private:
    void reloadGeneral(Declaration& d) const;
    void readStored(LoadedWorkFiles& loaded) const;
    QString m_code;
    QString m_period;
    bool m_usable = false;
};

// The lines of each file, and their reading back into a declaration (false when a header line
// lacks a field; what was read before stays).
QStringList odLines(const Declaration& d);
QStringList companyPreparerLines(const Declaration& d);
QStringList sharedPreparerLines(const Declaration& d);
QStringList taxableLines(const Declaration& d);
QStringList gridLines(const Grid& g);

bool readOdLines(Declaration& d, const QStringList& lines, bool withPayments);
bool readSharedPreparerLines(Declaration& d, const QStringList& lines);
bool readTaxableLines(Declaration& d, const QStringList& lines);
// Line k (from 0) into data row k; the grid grows to hold them; rows beyond are kept.
void readGridLines(Grid& g, const QStringList& lines);

} // namespace velmora::declarations
