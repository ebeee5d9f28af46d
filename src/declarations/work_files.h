#pragma once
#include "declarations/declaration.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>

namespace velmora::declarations {

inline const QString kMsgCannotSave = QStringLiteral("Dosya Saklanamıyor:\r");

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
    QStringList save(const Declaration& d) const;

    using WorkplaceSource = std::function<QList<QVariantMap>()>;
    // "Kayıt'tan Aç": general information and payments emptied, then the saved files read in
    // order; the workplace rows come from the workplaces when the period has none saved.
    void reload(Declaration& d, const WorkplaceSource& workplaces) const;
    // The reload the payroll's prefill starts with: general information and payments only,
    // then always the workplaces.
    void reloadForPrefill(Declaration& d, const WorkplaceSource& workplaces) const;

private:
    void reloadGeneral(Declaration& d) const;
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
